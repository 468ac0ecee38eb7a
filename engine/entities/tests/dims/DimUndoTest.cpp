// Undo and redo of dimension and leader property changes in a real drawing.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "database/styles/DrDbDimStyle.h"
#include "database/styles/DrDbDimStyleTable.h"
#include "entities/dims/DrDbDimAli.h"
#include "entities/dims/DrDbDimAng.h"
#include "entities/dims/DrDbDimDia.h"
#include "entities/dims/DrDbDimLin.h"
#include "entities/dims/DrDbDimOrd.h"
#include "entities/dims/DrDbDimRad.h"
#include "entities/dims/DrDbLeader.h"
#include "entities/tests/UndoCaseSupport.h"

using namespace undotest;

namespace {

// Changes one property of a dimension or leader at a time and checks that undo and redo bring back
// the matching state. A case names the property, a function that builds the entity, the change to
// make and a function that turns the entity into a string; RunAll from the shared undo support
// takes the list. The builders give each entity the drawing's first dimension style and fixed
// points. The state strings cover geometry, flags, style, override and shown text, so side effects
// of a change are compared along with the property itself.
template <class E>
E* As(DrDbEntity* e) { return static_cast<E*>(e); }

// The geometry snapshot as numbers to 12 digits: the values a dimension
// derives from its points (line ends, direction, the arc of an angular
// dimension) are computed again after undo, from the points restored.
std::string RoundedGeometry(DrDbEntity* e) {
    std::vector<uint8_t> bytes(size_t(e->GetGeometrySize()));
    e->GetGeometry(bytes.data());
    std::string s;
    char buf[40];
    // Reads the snapshot as consecutive eight-byte doubles; a shorter rest at the end would be
    // ignored.
    for (size_t i = 0; i + 8 <= bytes.size(); i += 8) {
        double v;
        // Copied out because the byte buffer cannot portably be read through a double pointer.
        std::memcpy(&v, bytes.data() + i, 8);
        // Values below 1e-12, negative zero among them, print as 0, so rounding residue such as
        // 1e-17 does not make two equal states differ.
        std::snprintf(buf, sizeof buf, "%.12g ", std::fabs(v) < 1e-12 ? 0.0 : v);
        s += buf;
    }
    return s;
}

// Geometry, flags, style, override and the text shown. The text placement
// bit (centred or aligned, 0x1) is no recorded property: a text move sets it
// and undo leaves it so.
std::string DimState(DrDbEntity* e) {
    const auto* d = As<DrDbDim>(e);
    const int32_t flags = d->GetDimFlags() & ~int32_t(0x1);
    // The style enters by its id, with 0 standing for no style.
    return RoundedGeometry(e) + Nums({double(flags), double(d->GetDimStyle() ? d->GetDimStyle()->m_id : 0)}) +
           Utf8(d->GetTextOverride()) + "|" + Utf8(d->GetDisplayText());
}

// Adds what DimState leaves out for a leader: its own text, and the justification read through its
// property id.
std::string LeaderState(DrDbEntity* e) {
    return DimState(e) + "|" + Utf8(As<DrDbLeader>(e)->GetText()) + "|" + PropText(e, DrDbLeader::kIdJustify);
}

// Uses the first record of the style table, so the style cases have to switch to a different style
// to change anything.
template <class D>
D* AddStyled(DrDbBlock* b) {
    D* d = AddTo<D>(b);
    auto* table = static_cast<DrDbDimStyleTable*>(b->GetDrawing()->GetTable(kTableDimStyle));
    d->SetDimStyle(static_cast<DrDbDimStyle*>(table->GetFirstRecord()));
    return d;
}

DrDbEntity* NewLin(DrDbBlock* b) {
    auto* d = AddStyled<DrDbDimLin>(b);
    d->SetDefPoint1({0, 0});
    d->SetDefPoint2({10, 2});
    // Snap distance 0 takes the text point as given, although x 5 is the middle between the
    // definition points.
    d->SetTextPoint({5, 4}, 0.0, false);
    return d;
}

DrDbEntity* NewAli(DrDbBlock* b) {
    auto* d = AddStyled<DrDbDimAli>(b);
    d->SetDefPoint1({0, 0});
    d->SetDefPoint2({8, 6});
    d->SetTextPoint({2, 5}, 0.0, false);
    return d;
}

DrDbEntity* NewOrd(DrDbBlock* b) {
    auto* d = AddStyled<DrDbDimOrd>(b);
    d->SetXAxis(true);
    d->SetDefPoint({4, 1});
    d->SetTextPoint({6, 9}, 0.0);
    return d;
}

DrDbEntity* NewAng(DrDbBlock* b) {
    auto* d = AddStyled<DrDbDimAng>(b);
    // Puts the dimension into centre-and-two-points mode before the points are set. They span 90
    // degrees, and the arc point (5, 5) lies between them.
    d->SetThreePointMode(true);
    d->SetCenter({0, 0});
    d->SetDefPoint1({10, 0});
    d->SetDefPoint2({0, 10});
    d->SetArcPoint({5, 5});
    return d;
}

// Serves both the diametric and the radial dimension, which offer the same three setters. The
// chord point is 5 from the centre, and the text lies on the same horizontal line.
template <class D>
DrDbEntity* NewCircular(DrDbBlock* b) {
    auto* d = AddStyled<D>(b);
    d->SetCenter({1, 1});
    d->SetChordPoint({6, 1});
    d->SetTextPoint({9, 1}, 0.0);
    return d;
}

DrDbEntity* NewLeader(DrDbBlock* b) {
    auto* l = AddStyled<DrDbLeader>(b);
    l->SetText(u"Note");
    l->SetOriginPoint({0, 0});
    l->SetTextPoint({5, 3});
    l->SetLandingDist(1);
    return l;
}

class DimUndoTest : public UndoCaseTest {
protected:
    // The second style has to be in the drawing's own table, because undo refuses a style id that
    // the drawing lacks, as the last test shows. It is added after the base setup.
    void SetUp() override {
        UndoCaseTest::SetUp();
        auto* table = static_cast<DrDbDimStyleTable*>(drawing.GetTable(kTableDimStyle));
        other = table->AddStyle(u"Other");
        ASSERT_NE(other, nullptr);
    }
    DrDbDimStyle* other = nullptr;
};

TEST_F(DimUndoTest, LinearAlignedAndOrdinatePropertiesUndoAndRedo) {
    // A lambda cannot capture a member by value directly, so the pointer is copied into a local
    // first.
    DrDbDimStyle* s = other;
    RunAll({
        {"linear style", DrDbDim::kIdStyle, NewLin, [s](DrDbEntity* e) { As<DrDbDim>(e)->SetDimStyle(s); }, DimState},
        {"linear override", DrDbDim::kIdOverride, NewLin,
         [](DrDbEntity* e) { As<DrDbDim>(e)->SetTextOverride(u"%%c <>"); }, DimState},
        {"linear def point", DrDbDimLin::kIdDp1X, NewLin, [](DrDbEntity* e) { As<DrDbDimLin>(e)->SetDefPoint1X(-2); },
         DimState},
        // Snapped to the middle of the line: undo must not snap again.
        {"linear text point", DrDbDimLin::kIdTpX, NewLin,
         [](DrDbEntity* e) { As<DrDbDimLin>(e)->SetTextPoint({5.01, 7}, 0.5, false); }, DimState},
        {"linear angle", DrDbDimLin::kIdAngle, NewLin, [](DrDbEntity* e) { As<DrDbDimLin>(e)->SetAngle(0.5); },
         DimState},
        {"aligned def point", DrDbDimAli::kIdDp2Y, NewAli, [](DrDbEntity* e) { As<DrDbDimAli>(e)->SetDefPoint2Y(1); },
         DimState},
        {"aligned rotate", DrDbDimAli::kIdDp1X, NewAli,
         [](DrDbEntity* e) {
             // The base lies away from both definition points, so the turn moves them both; the
             // property id names just one of the coordinates that change.
             const CGePoint base{3, 3};
             e->Rotate(&base, 0.7);
         },
         DimState},
        {"ordinate axis", DrDbDimOrd::kIdXDatum, NewOrd, [](DrDbEntity* e) { As<DrDbDimOrd>(e)->SetXAxis(false); },
         DimState},
        {"ordinate feature", DrDbDimOrd::kIdDpY, NewOrd, [](DrDbEntity* e) { As<DrDbDimOrd>(e)->SetDefPointY(-3); },
         DimState},
        {"ordinate text", DrDbDimOrd::kIdTpX, NewOrd, [](DrDbEntity* e) { As<DrDbDimOrd>(e)->SetTextPointX(4.05); },
         DimState},
    });
}

TEST_F(DimUndoTest, AngularAndCircularPropertiesUndoAndRedo) {
    // Most changes also alter the measured value or its place. Chord point (1, 7) is 6 from the
    // centre (1, 1), so the diameter goes from 10 to 12. The mirror line is the diagonal y = x,
    // which leaves the centre in place and takes the text from (9, 1) to (1, 9).
    RunAll({
        {"angular def point", DrDbDimAng::kIdDp2X, NewAng,
         [](DrDbEntity* e) { As<DrDbDimAng>(e)->SetDefPoint2X(-4); }, DimState},
        {"angular text position", DrDbDimAng::kIdTextPos, NewAng,
         [](DrDbEntity* e) { As<DrDbDimAng>(e)->SetTextPosition(0.2); }, DimState},
        {"angular extension line", DrDbDimAng::kIdExt1, NewAng,
         [](DrDbEntity* e) { As<DrDbDimAng>(e)->SetExtLine1Visible(false); }, DimState},
        {"diametric chord point", DrDbDimDia::kIdRpY, NewCircular<DrDbDimDia>,
         [](DrDbEntity* e) { As<DrDbDimDia>(e)->SetChordPoint({1, 7}); }, DimState},
        {"diametric text point", DrDbDimDia::kIdTpX, NewCircular<DrDbDimDia>,
         [](DrDbEntity* e) { As<DrDbDimDia>(e)->SetTextPoint({-4, 5}, 0.0); }, DimState},
        {"radial centre", DrDbDimRad::kIdCpX, NewCircular<DrDbDimRad>,
         [](DrDbEntity* e) { As<DrDbDimRad>(e)->SetCenter({-2, 3}); }, DimState},
        {"radial mirror", DrDbDimRad::kIdTpY, NewCircular<DrDbDimRad>,
         [](DrDbEntity* e) { e->Mirror(CGeLine{0, 0, 1, 1}); }, DimState},
    });
}

TEST_F(DimUndoTest, LeaderPropertiesUndoAndRedo) {
    DrDbDimStyle* s = other;
    // The leader's style is recorded under an id of its own, not under the one the linear
    // dimension uses.
    RunAll({
        {"style", DrDbDim::kIdLeaderStyle, NewLeader, [s](DrDbEntity* e) { As<DrDbDim>(e)->SetDimStyle(s); },
         LeaderState},
        {"text", DrDbLeader::kIdText, NewLeader, [](DrDbEntity* e) { As<DrDbLeader>(e)->SetText(u"Beam B2"); },
         LeaderState},
        {"justify", DrDbLeader::kIdJustify, NewLeader, [](DrDbEntity* e) { As<DrDbLeader>(e)->SetJustify(2); },
         LeaderState},
        {"origin", DrDbLeader::kIdOriginY, NewLeader,
         [](DrDbEntity* e) { As<DrDbLeader>(e)->SetOriginPointY(-2); }, LeaderState},
        {"text point", DrDbLeader::kIdTpX, NewLeader, [](DrDbEntity* e) { As<DrDbLeader>(e)->SetTextPointX(8); },
         LeaderState},
        {"landing distance", DrDbLeader::kIdLandingDist, NewLeader,
         [](DrDbEntity* e) { As<DrDbLeader>(e)->SetLandingDist(3); }, LeaderState},
        {"landing vertical", DrDbLeader::kIdLandingDir, NewLeader,
         [](DrDbEntity* e) { As<DrDbLeader>(e)->SetLandingVertical(true); }, LeaderState},
        {"corner attach", DrDbLeader::kIdAttachment, NewLeader,
         [](DrDbEntity* e) { As<DrDbLeader>(e)->SetCornerAttach(true); }, LeaderState},
    });
}

TEST_F(DimUndoTest, AStyleTheDrawingLacksStaysAsItIs) {
    DrDbEntity* d = NewLin(model);
    const DrDbDimStyle* style = As<DrDbDim>(d)->GetDimStyle();
    // Calls the restore step directly with ids that lead to no style. Both the unknown id and 0
    // have to be refused, and the refusal must not clear the style the dimension already has.
    EXPECT_FALSE(d->RestoreUndoProp(DrDbDim::kIdStyle, DrUndoValue::Int(999999), 0));
    EXPECT_FALSE(d->RestoreUndoProp(DrDbDim::kIdStyle, DrUndoValue::Int(0), 0));
    EXPECT_EQ(As<DrDbDim>(d)->GetDimStyle(), style);
}

}  // namespace
