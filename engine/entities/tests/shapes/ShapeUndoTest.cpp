// Undo and redo of point, rectangle and Bezier curve property changes in a
// real drawing.
#include <gtest/gtest.h>

#include "database/styles/DrDbPntStyle.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrTableType.h"
#include "entities/shapes/DrDbBezier.h"
#include "entities/shapes/DrDbPoint.h"
#include "entities/shapes/DrDbRect.h"
#include "entities/tests/UndoCaseSupport.h"

using namespace undotest;

namespace {

// Checks that one changed property at a time can be undone and redone on points, rectangles and
// Bezier curves. A case passed to RunAll joins a label and a property id to a function that builds
// the entity, a lambda that makes the change and a function that turns the entity's state into
// text. The state text covers more than the changed property, so a side effect of a setter shows
// up in it as well. The casts are unchecked, so a point or rectangle lambda has to be paired with
// the builder of the same class.
DrDbPoint* Pt(DrDbEntity* e) { return static_cast<DrDbPoint*>(e); }
DrDbRect* Rc(DrDbEntity* e) { return static_cast<DrDbRect*>(e); }

// The style enters as its id, or 0 without a style, so a style change alters the text although no
// coordinate moves.
std::string PointState(DrDbEntity* e) {
    const DrDbPoint* p = Pt(e);
    return Nums({p->GetPosition().x, p->GetPosition().y, p->GetBlockAngle(), p->GetLabelOffset().x,
                 p->GetLabelOffset().y, p->GetTextAngle(), double(p->GetStyle() ? p->GetStyle()->m_id : 0)}) +
           Utf8(p->GetText());
}

std::string RectState(DrDbEntity* e) {
    const DrDbRect* r = Rc(e);
    return Nums({r->GetCenter().x, r->GetCenter().y, r->GetWidth(), r->GetHeight(), r->GetAngle(),
                 r->GetCornerRadius(), r->GetChamfer() ? 1.0 : 0.0});
}

DrDbEntity* NewPoint(DrDbBlock* b) {
    DrDbPoint* p = AddTo<DrDbPoint>(b);
    p->SetPosition({2, 3});
    p->SetText(u"P1");
    return p;
}

// The size is set before the radius because the size limits it. At 10 by 8 a radius of 3 fits,
// which leaves room for the width case to force it down later.
DrDbEntity* NewRect(DrDbBlock* b) {
    DrDbRect* r = AddTo<DrDbRect>(b);
    r->SetWidth(10);
    r->SetHeight(8);
    r->SetCornerRadius(3);
    return r;
}

DrDbEntity* NewBezier(DrDbBlock* b) {
    DrDbBezier* c = AddTo<DrDbBezier>(b);
    c->AddVertex({0, 0}, 0, 0, 1, 0.5);
    c->AddVertex({5, 2}, 1, 3.5, 1, 0.3);
    c->AddVertex({9, 0}, 1, 2.8, 0, 0);
    return c;
}

// A point style of the drawing other than the point's own.
DrDbPntStyle* OtherStyle(DrDbEntity* e) {
    // Walks the table in record order and takes the first style that differs. With a single style
    // the result is null, and the style case would then pass null to SetStyle.
    DrDbSymbolTable* t = e->GetDrawing()->GetTable(kTablePntStyle);
    for (DrDbTableRecord* r = t->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
        if (r != Pt(e)->GetStyle()) return static_cast<DrDbPntStyle*>(r);
    return nullptr;
}

class ShapeUndoTest : public UndoCaseTest {};

TEST_F(ShapeUndoTest, PointPropertiesUndoAndRedo) {
    RunAll({
        {"x", 5102, NewPoint, [](DrDbEntity* e) { Pt(e)->SetX(7); }, PointState},
        {"y", 5103, NewPoint, [](DrDbEntity* e) { Pt(e)->SetY(-1); }, PointState},
        {"block angle", 5106, NewPoint, [](DrDbEntity* e) { Pt(e)->SetBlockAngle(0.8); }, PointState},
        {"label dx", 5107, NewPoint, [](DrDbEntity* e) { Pt(e)->SetLabelDX(1.5); }, PointState},
        {"label dy", 5108, NewPoint, [](DrDbEntity* e) { Pt(e)->SetLabelDY(-0.5); }, PointState},
        {"text angle", 5109, NewPoint, [](DrDbEntity* e) { Pt(e)->SetTextAngle(1.1); }, PointState},
        {"text", 5110, NewPoint, [](DrDbEntity* e) { Pt(e)->SetText(u"Manhole 7"); }, PointState},
        {"style", 5101, NewPoint, [](DrDbEntity* e) { Pt(e)->SetStyle(OtherStyle(e)); }, PointState},
    });
}

TEST_F(ShapeUndoTest, RectanglePropertiesUndoAndRedo) {
    RunAll({
        {"centre x", 5371, NewRect, [](DrDbEntity* e) { Rc(e)->SetCenterX(4); }, RectState},
        {"height", 5375, NewRect, [](DrDbEntity* e) { Rc(e)->SetHeight(12); }, RectState},
        {"angle", 5376, NewRect, [](DrDbEntity* e) { Rc(e)->SetAngle(0.3); }, RectState},
        {"corner radius", 5377, NewRect, [](DrDbEntity* e) { Rc(e)->SetCornerRadius(1); }, RectState},
        {"chamfer", 5378, NewRect, [](DrDbEntity* e) { Rc(e)->SetChamfer(true); }, RectState},
        // A narrower rectangle clamps the corner radius (3 to 1); undo gives
        // both back, the radius although it was recorded after the width.
        {"width clamping the radius", 5374, NewRect, [](DrDbEntity* e) { Rc(e)->SetWidth(2); }, RectState},
    });
}

TEST_F(ShapeUndoTest, BezierVertexMovesUndoAndRedo) {
    // The ids are 10000 plus the grip number. Grip 1 goes from (5, 2) to (6, 2) and grip 2 from
    // (9, 0) to (9, -3), so each case changes one coordinate.
    RunAll({
        {"grip x", 10001, NewBezier, [](DrDbEntity* e) { e->MoveGrip(1, {6, 2}, 0); }, Geometry},
        {"grip y of the last", 10002, NewBezier, [](DrDbEntity* e) { e->MoveGrip(2, {9, -3}, 0); }, Geometry},
    });
    // Values that do not fit the curve are refused: 3 is one past its vertices 0 to 2, and 5371 is
    // the id the rectangle cases use for the centre's x.
    DrDbEntity* c = NewBezier(model);
    EXPECT_FALSE(c->RestoreUndoProp(10001, DrUndoValue::Double(1), 3));
    EXPECT_FALSE(c->RestoreUndoProp(5371, DrUndoValue::Double(1), 0));
}

}  // namespace
