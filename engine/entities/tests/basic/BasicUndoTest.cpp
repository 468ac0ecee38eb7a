// Undo and redo of line and polyline property changes in a real drawing.
#include <gtest/gtest.h>

#include "database/styles/DrDbDimStyle.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrTableType.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/tests/UndoCaseSupport.h"

using namespace undotest;

namespace {

// The casts are unchecked; each helper must be given the entity kind its name states.
DrDbLine* Line(DrDbEntity* e) { return static_cast<DrDbLine*>(e); }
DrDbPolyline* Pline(DrDbEntity* e) { return static_cast<DrDbPolyline*>(e); }

// Writes the values the cases change into one string, so states can be compared as text. A
// property that isn't listed here could change unnoticed. No arrow is written as 0.
std::string LineState(DrDbEntity* e) {
    DrDbLine* l = Line(e);
    const DrDbDimStyle* arrow = l->GetArrow(1);
    return Nums({l->x1, l->y1, l->GetStartZ(), l->x2, l->y2, l->GetStartWidth(), l->IsSolid() ? 1.0 : 0.0,
                 double(arrow ? arrow->m_id : 0)});
}

// A bar after each vertex keeps the vertices apart, so a change in their number shows as well.
std::string PlineState(DrDbEntity* e) {
    std::string s;
    for (DrVertex* v = Pline(e)->GetFirstVertex(); v; v = v->Next()) s += Nums({v->x, v->y, v->z, v->arc}) + "| ";
    return s;
}

// The two ends differ in both coordinates, so a mix-up of x and y or of the ends changes the state
// text.
DrDbEntity* NewLine(DrDbBlock* b) {
    DrDbLine* l = AddTo<DrDbLine>(b);
    l->SetStart({1, 2});
    l->SetEnd({5, 6});
    return l;
}

// Three vertices, two of them with arc values of opposite sign, give the mirror case something to
// turn.
DrDbEntity* NewPline(DrDbBlock* b) {
    auto* pl = static_cast<DrDbPolyline*>(b->AddEntity(new DrDbPolyline(b, 0)));
    pl->AddVertex({0, 0}, 0.25, 0, 0);
    pl->AddVertex({10, 0}, 0, 0, 0);
    pl->AddVertex({10, 5}, -0.5, 0, 0);
    return pl;
}

class BasicUndoTest : public UndoCaseTest {};

TEST_F(BasicUndoTest, LinePropertiesUndoAndRedo) {
    DrDbSymbolTable* dimStyles = drawing.GetTable(kTableDimStyle);
    // The end arrow case needs a real style, so an empty table stops the test before the record is
    // used.
    ASSERT_NE(dimStyles->GetFirstRecord(), nullptr);
    auto* arrow = static_cast<DrDbDimStyle*>(dimStyles->GetFirstRecord());
    // Each row holds a name, a property id, a function that makes the entity, the change to make
    // and the function that writes its state. The move row names one id though both ends shift;
    // the state text covers the other coordinates.
    RunAll({
        {"start x", kPropLineStartX, NewLine, [](DrDbEntity* e) { Line(e)->SetStartX(-3); }, LineState},
        {"end y", kPropLineEndY, NewLine, [](DrDbEntity* e) { Line(e)->SetEndY(9.5); }, LineState},
        {"start z", kPropLineStartZ, NewLine, [](DrDbEntity* e) { Line(e)->SetStartZ(4); }, LineState},
        {"start width", kPropLineStartWidth, NewLine, [](DrDbEntity* e) { Line(e)->SetStartWidth(0.7); }, LineState},
        {"solid", kPropLineSolid, NewLine, [](DrDbEntity* e) { Line(e)->SetSolid(true); }, LineState},
        {"end arrow", kPropLineEndArrow, NewLine, [arrow](DrDbEntity* e) { Line(e)->SetArrow(1, arrow); }, LineState},
        {"move", kPropLineEndX, NewLine, [](DrDbEntity* e) { e->Move(3, -4); }, LineState},
    });
}

TEST_F(BasicUndoTest, PolylineVertexPropertiesUndoAndRedo) {
    // The vertex setters take the vertex and its index, and the two must agree because the index
    // tells undo which vertex to restore.
    RunAll({
        {"vertex x", 10001, NewPline,
         [](DrDbEntity* e) { Pline(e)->SetVertexX(Pline(e)->GetVertex(1), 12, 1); }, PlineState},
        {"vertex y", 10002, NewPline,
         [](DrDbEntity* e) { Pline(e)->SetVertexY(Pline(e)->GetVertex(2), 7, 2); }, PlineState},
        {"vertex z", 10003, NewPline,
         [](DrDbEntity* e) { Pline(e)->SetVertexZ(Pline(e)->GetVertex(0), 3, 0); }, PlineState},
        // The mirror turns every bulge and moves the vertices off the axis.
        {"mirror", 10021, NewPline, [](DrDbEntity* e) { e->Mirror(CGeLine{0, 1, 1, 1}); }, PlineState},
    });
}

TEST_F(BasicUndoTest, MissingStylesAndVerticesChangeNothingAndTheClosedStateIsRestored) {
    DrDbLine* l = Line(NewLine(model));
    // No style has this id, so the restore is refused and the arrow stays unset.
    EXPECT_FALSE(l->RestoreUndoProp(kPropLineStartArrow, DrUndoValue::Int(999999), 0));
    EXPECT_EQ(l->GetArrow(0), nullptr);
    DrDbPolyline* pl = Pline(NewPline(model));
    // The polyline has vertices 0 to 2; an index on either side of that range is refused.
    EXPECT_FALSE(pl->RestoreUndoProp(10001, DrUndoValue::Double(1), 3));  // no vertex 3
    EXPECT_FALSE(pl->RestoreUndoProp(10001, DrUndoValue::Double(1), -1));
    // The closed state has no report of its own but is restored when recorded.
    EXPECT_TRUE(pl->RestoreUndoProp(5302, DrUndoValue::Int(1), 0));
    EXPECT_TRUE(pl->IsClosed());
    // Restoring 0 must open the polyline again, which shows that the recorded value is used and
    // not just toggled on.
    EXPECT_TRUE(pl->RestoreUndoProp(5302, DrUndoValue::Int(0), 0));
    EXPECT_FALSE(pl->IsClosed());
}

}  // namespace
