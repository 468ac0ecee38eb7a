// The angular dimension: arcs from three points and from two lines, the
// text position, arrowheads outside, the arc's points, records and rows.
#include <cmath>

#include "DimTestSupport.h"
#include "database/props/DrPropRowDef.h"
#include "entities/dims/DrDbDimAng.h"
#include "geometry/GeAngle.h"

namespace {

// One tolerance bounds the straight-line distance, not each coordinate apart. The strict
// comparison means a tolerance of 0 would match nothing.
bool Near(CGePoint a, CGePoint b, double tol = 1e-9) { return std::hypot(a.x - b.x, a.y - b.y) < tol; }

}  // namespace

// Both builders set the mode first, then the points, run Regen so that the derived arc is ready,
// and clear the reporter's log last. A test therefore sees only the reports of its own later
// edits.
class DimAngTest : public DimFixture {
protected:
    // The position is a fraction of the arc length counted from the arc's start: 0.5 is the
    // middle, below 0 or above 1 lies beyond an end. Tests that must keep the text away from the
    // arc pass -5.
    DrDbDimAng* ThreePoint(CGePoint c, CGePoint a, CGePoint b, CGePoint arc, double pos = 0.5) {
        auto* d = AddDim<DrDbDimAng>();
        d->SetThreePointMode(true);
        d->SetCenter(c);
        d->SetDefPoint1(a);
        d->SetDefPoint2(b);
        d->SetArcPoint(arc);
        d->SetTextPosition(pos);
        d->Regen();
        reporter.log.clear();
        return d;
    }
    // The start points go in as definition points 1 and 2, the far ends separately. The arc point
    // picks the sector and gives the radius.
    DrDbDimAng* TwoLines(CGePoint s1, CGePoint e1, CGePoint s2, CGePoint e2, CGePoint arc) {
        auto* d = AddDim<DrDbDimAng>();
        d->SetThreePointMode(false);
        d->SetLine1End(e1);
        d->SetDefPoint1(s1);
        d->SetLine2End(e2);
        d->SetDefPoint2(s2);
        d->SetArcPoint(arc);
        d->Regen();
        reporter.log.clear();
        return d;
    }
    // The longest open part on the arc's circle.
    static std::vector<CGePoint> ArcPart(DrDbDimAng* d) {
        CDispBuffer& b = TestBuffer();
        d->Tessellate(b);
        std::vector<CGePoint> best;
        for (int64_t i = 0; i < b.m_partCount; ++i) {
            std::vector<CGePoint> p = Part(b, i);
            const double r = PointDistance(d->GetCenter(), p.front());
            // Both end points must lie on the circle, which drops extension lines and the tail
            // pieces of outside arrowheads. The result is empty when no part passes.
            if (b.m_partKinds[i] == 0 && p.size() > best.size() && std::fabs(r - d->GetRadius()) < 1e-9 &&
                std::fabs(PointDistance(d->GetCenter(), p.back()) - r) < 1e-9)
                best = p;
        }
        return best;
    }
};

TEST_F(DimAngTest, ThreePointArcAndItsOtherSide) {
    // The definition points give only directions here; the radius is the arc point's distance from
    // the centre, hypot(5, 5) = 7.07, so the arc starts at (7.07, 0) and not at (10, 0).
    DrDbDimAng* d = ThreePoint({0, 0}, {10, 0}, {0, 10}, {5, 5});
    ASSERT_TRUE(d->HasArc());
    EXPECT_NEAR(d->GetMeasurement(), kGePi / 2, 1e-12);
    EXPECT_NEAR(d->GetRadius(), std::sqrt(50.0), 1e-12);
    EXPECT_TRUE(Near(d->GetArcStart(), {std::sqrt(50.0), 0}));
    EXPECT_TRUE(Near(d->GetArcEnd(), {0, std::sqrt(50.0)}));
    EXPECT_TRUE(Near(d->GetExtOrigin1(), {10, 0}));
    // The arc point moves to the quarter of the arc; the text to its middle.
    EXPECT_TRUE(Near(d->GetArcPoint(), GetPolarPoint({0, 0}, kGePi / 8, std::sqrt(50.0))));
    EXPECT_TRUE(Near(d->GetTextPoint(), {5, 5}));
    EXPECT_TRUE(d->GetDimFlags() & DrDbDimAng::kFlagTextOnArc);
    EXPECT_EQ(d->GetDisplayText(), u"90\u00b0");

    // The arc point at 225 degrees is outside the sweep from 0 to 90, so the dimension takes the
    // other 270 degrees. The arc still runs counterclockwise, now from 90 degrees round to 0, and
    // the extension origins change places to stay with its ends.
    DrDbDimAng* o = ThreePoint({0, 0}, {10, 0}, {0, 10}, {-5, -5});
    EXPECT_NEAR(o->GetMeasurement(), 1.5 * kGePi, 1e-12);
    EXPECT_TRUE(Near(o->GetArcStart(), {0, std::sqrt(50.0)}));
    EXPECT_TRUE(Near(o->GetExtOrigin1(), {0, 10}));
    EXPECT_TRUE(Near(o->GetExtOrigin2(), {10, 0}));

    // No arc: equal directions, or a zero radius; the flag says so.
    DrDbDimAng* f = ThreePoint({0, 0}, {10, 0}, {20, 0}, {5, 5});
    EXPECT_FALSE(f->HasArc());
    DrDbDimAng* z = ThreePoint({0, 0}, {10, 0}, {0, 10}, {0, 0});
    EXPECT_FALSE(z->HasArc());
    // The missing arc is not a lasting state: a radius above zero and a Regen bring it back.
    z->SetArcPoint({3, 3});
    z->Regen();
    EXPECT_TRUE(z->HasArc());
}

TEST_F(DimAngTest, TwoLinesChooseTheSector) {
    // The lines lie on the axes and do not touch; their extensions meet at (0, 0), which becomes
    // the centre. The arc point at 225 degrees picks the sector from 180 to 270 degrees, opposite
    // to the lines themselves.
    DrDbDimAng* d = TwoLines({10, 0}, {20, 0}, {0, 10}, {0, 20}, {-3, -3});
    ASSERT_TRUE(d->HasArc());
    EXPECT_TRUE(Near(d->GetCenter(), {0, 0}));
    EXPECT_NEAR(d->GetMeasurement(), kGePi / 2, 1e-12);
    EXPECT_NEAR(d->GetRadius(), std::sqrt(18.0), 1e-12);
    EXPECT_TRUE(Near(d->GetArcStart(), {-std::sqrt(18.0), 0}));
    EXPECT_TRUE(Near(d->GetArcEnd(), {0, -std::sqrt(18.0)}));
    // With the arc on the other side of the centre, the extension lines start at the line points
    // nearer to the centre, 10 and not 20 units away.
    EXPECT_TRUE(Near(d->GetExtOrigin1(), {10, 0}));
    EXPECT_TRUE(Near(d->GetExtOrigin2(), {0, 10}));

    // The sector between the lines' own rays: origins at their far points.
    DrDbDimAng* in = TwoLines({10, 0}, {20, 0}, {0, 10}, {0, 20}, {3, 3});
    EXPECT_TRUE(Near(in->GetExtOrigin1(), {20, 0}));
    EXPECT_TRUE(Near(in->GetExtOrigin2(), {0, 20}));

    // Collinear lines sharing the first line's end: a straight angle.
    DrDbDimAng* s = TwoLines({-10, 0}, {0, 0}, {10, 0}, {0, 0}, {0, 5});
    // The extensions of collinear lines have no single crossing, so the shared end (0, 0) serves
    // as the centre, with rays to (-10, 0) and (10, 0).
    ASSERT_TRUE(s->HasArc());
    EXPECT_NEAR(s->GetMeasurement(), kGePi, 1e-12);
    // Collinear without a shared point, and parallel lines: no arc.
    EXPECT_FALSE(TwoLines({-10, 0}, {-5, 0}, {5, 0}, {10, 0}, {0, 5})->HasArc());
    EXPECT_FALSE(TwoLines({0, 0}, {10, 0}, {0, 5}, {10, 5}, {0, 5})->HasArc());
}

TEST_F(DimAngTest, TextPosition) {
    DrDbDimAng* d = ThreePoint({0, 0}, {10, 0}, {0, 10}, {10, 0}, 1.25);
    // A quarter of the arc length beyond the end along the tangent.
    const double len = 10 * kGePi / 2;
    EXPECT_NEAR(d->GetArcLength(), len, 1e-12);
    // The arc has radius 10 and length 5 pi = 15.71. The tangent at its end (0, 10) points towards
    // negative x, so position 1.25 puts the text 3.93 to the left of the end.
    EXPECT_TRUE(Near(d->GetTextPoint(), {-len / 4, 10}, 1e-9));
    EXPECT_FALSE(d->GetDimFlags() & DrDbDimAng::kFlagTextOnArc);
    // A position of 12 is refused outright, not clamped: the old 1.25 stays and nothing is
    // reported.
    d->SetTextPosition(12.0);
    EXPECT_EQ(d->GetTextPosition(), 1.25);
    EXPECT_TRUE(reporter.log.empty());
    d->SetTextPosition(-0.5);
    d->Regen();
    // Negative positions go backwards along the tangent at the start: half of 15.71 below (10, 0).
    EXPECT_TRUE(Near(d->GetTextPoint(), {10, -len / 2}, 1e-9));
    EXPECT_EQ(reporter.Ids(), (std::vector<int32_t>{6034}));

    // From a point: on the arc its fraction, near the middle the middle,
    // beyond the ends the distance in arc lengths.
    d->SetTextPositionFromPoint(GetPolarPoint({0, 0}, kGePi / 8, 10), 0.0);
    EXPECT_NEAR(d->GetTextPosition(), 0.25, 1e-12);
    // The point is 0.05 radians past the middle, about half a unit at radius 10, and would read as
    // 0.532. The negative snap distance leaves the choice of distance to the dimension, and the
    // result is exactly 0.5.
    d->SetTextPositionFromPoint(GetPolarPoint({0, 0}, kGePi / 4 + 0.05, 10), -1.0);
    EXPECT_EQ(d->GetTextPosition(), 0.5);
    // One full arc length back from the start gives -1; the next point, half a length past the
    // end, gives 1.5.
    d->SetTextPositionFromPoint({10, -len}, 0.0);
    EXPECT_NEAR(d->GetTextPosition(), -1.0, 1e-12);
    d->SetTextPositionFromPoint({-len / 2, 10}, 0.0);
    EXPECT_NEAR(d->GetTextPosition(), 1.5, 1e-12);
    // Grip 4 carries the text. It was left beyond the end at 1.5, so this also shows the way back
    // onto the arc.
    ASSERT_TRUE(d->MoveGrip(4, GetPolarPoint({0, 0}, kGePi / 4, 10), 0));
    EXPECT_TRUE(Near(d->GetTextPoint(), GetPolarPoint({0, 0}, kGePi / 4, 10)));
}

TEST_F(DimAngTest, ArrowsOutsideOnShortArcsAndArcPoints) {
    style->SetTextHeight(0.0001);
    // (2.5 + 2.5) * 2.5 = 12.5 of arc length.
    DrDbDimAng* s = ThreePoint({0, 0}, {10, 0}, {0, 10}, {7.9, 0}, -5);  // 12.41
    EXPECT_TRUE(s->AreArrowsOutside());
    // An outside arrowhead lies on the tangent, 2.5 before the start. An inside one has its base
    // on the arc itself, 2.5 of arc length in, which at radius 8 is an angle of 2.5 / 8.
    EXPECT_TRUE(Near(s->GetArrowBase1(), {7.9, -2.5}));
    DrDbDimAng* l = ThreePoint({0, 0}, {10, 0}, {0, 10}, {8, 0}, -5);  // 12.57
    EXPECT_FALSE(l->AreArrowsOutside());
    EXPECT_TRUE(Near(l->GetArrowBase1(), GetPolarPoint({0, 0}, 2.5 / 8, 8)));
    // Inside the arc runs between the bases, outside from end to end.
    std::vector<CGePoint> arc = ArcPart(l);
    ASSERT_EQ(arc.size(), 30u);  // 90 degrees
    EXPECT_TRUE(Near(arc.front(), l->GetArrowBase1()));
    EXPECT_TRUE(Near(arc.back(), l->GetArrowBase2()));
    arc = ArcPart(s);
    EXPECT_TRUE(Near(arc.front(), s->GetArcStart()));
    EXPECT_TRUE(Near(arc.back(), s->GetArcEnd()));

    // At a radius of about 100 even 9 degrees make an arc 15.7 long, so the arrowheads stay
    // inside. A tenth of the angle still gets 5 points, not 3.
    DrDbDimAng* nine = ThreePoint({0, 0}, {10, 0}, GetPolarPoint({0, 0}, 9 * kGePi / 180, 10), {100, 1}, -5);
    EXPECT_EQ(ArcPart(nine).size(), 5u);
}

TEST_F(DimAngTest, ArcIsCutAtTheText) {
    // Placement 0 centres the text on the line, so its box covers the arc and forces the cut.
    style->SetVerticalPlacement(0);
    DrDbDimAng* d = ThreePoint({0, 0}, {100, 0}, {0, 100}, {50, 0});
    CDispBuffer& b = TestBuffer();
    d->Tessellate(b);
    DrDimTextLayout t;
    // The layout is made again from the dimension's own text, point and angle to obtain the box
    // that the arc has to avoid.
    d->TessellateText(d->GetDisplayText(), d->GetTextPoint(), d->GetTextAngle(), nullptr, 0.0, -1, t);
    // Two arc pieces, neither inside the text box.
    int pieces = 0;
    int64_t first = 0;
    // The offset advances in the loop header, so the parts skipped by continue are still counted
    // and the later points are found in the right place.
    for (int64_t i = 0; i < b.m_partCount; first += int64_t(b.m_partSizes[i]), ++i) {
        if (b.m_partSizes[i] < 3) continue;
        if (b.m_partKinds[i] != 0) continue;
        const CGePoint& p = b.m_points[size_t(first)];
        if (std::fabs(std::hypot(p.x, p.y) - 50) > 0.05) continue;  // cuts lie on chords
        ++pieces;
        // The first and last points of a piece are left out because a cut end lies on the edge of
        // the box, where the inside test could go either way.
        for (uint32_t k = 1; k + 1 < b.m_partSizes[i]; ++k)
            EXPECT_FALSE(DimPointInBox(t.box, 4, b.m_points[size_t(first + k)]));
    }
    EXPECT_EQ(pieces, 2);
}

TEST_F(DimAngTest, ExtensionLinesAndMirror) {
    DrDbDimAng* d = TwoLines({10, 0}, {20, 0}, {0, 10}, {0, 20}, {-3, -3});
    d->SetExtLine2Visible(false);
    EXPECT_EQ(reporter.Ids(), (std::vector<int32_t>{6032}));
    reporter.log.clear();
    // Mirroring across the line y = x exchanges the two sides, and the hidden extension line moves
    // from the second to the first. Both visibility rows are reported, ahead of anything else.
    d->Mirror(CGeLine{0, 0, 1, 1});
    EXPECT_FALSE(d->IsExtLine1Visible());
    EXPECT_TRUE(d->IsExtLine2Visible());
    const std::vector<int32_t> ids = reporter.Ids();
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(ids[0], 6031);
    EXPECT_EQ(ids[1], 6032);
    d->Regen();
    EXPECT_TRUE(d->HasArc());
    EXPECT_NEAR(d->GetMeasurement(), kGePi / 2, 1e-12);

    // The extension line runs from the origin through the centre to the arc.
    DrDbDimAng* e = TwoLines({10, 0}, {20, 0}, {0, 10}, {0, 20}, {-3, -3});
    CDispBuffer& b = TestBuffer();
    // The first extension line starts 0.625 from its origin, at x = 9.375, passes through the
    // centre and ends 1.25 beyond the arc, at x = -4.24 - 1.25 = -5.49.
    e->Tessellate(b);
    bool found = false;
    int64_t first = 0;
    for (int64_t i = 0; i < b.m_partCount; first += int64_t(b.m_partSizes[i]), ++i)
        if (b.m_partSizes[i] == 2 && Near(b.m_points[size_t(first)], {10 - 0.625, 0}) &&
            Near(b.m_points[size_t(first + 1)], {-std::sqrt(18.0) - 1.25, 0}))
            found = true;
    EXPECT_TRUE(found);
}

TEST_F(DimAngTest, RecordsOfBothLayouts) {
    DrDbDimAng* d = ThreePoint({1, 2}, {3, 4}, {5, 6}, {7, 8}, 0.25);
    Bytes want;
    want.U64(style->m_id).I32(d->GetDimFlags()).F64(1).F64(2).F64(3).F64(4).F64(5).F64(6);
    // Regen has moved the arc point to the quarter of the arc, so the expected bytes take it from
    // the dimension and not from the (7, 8) passed in.
    want.F64(d->GetArcPoint().x).F64(d->GetArcPoint().y).F64(0.25).Str(u"");
    EXPECT_EQ(ClassBytes(*d), want.v);

    DrDbDimAng* t = TwoLines({10, 0}, {20, 0}, {0, 10}, {0, 20}, {-3, -3});
    DrDbDimAng back(&block, 0);
    ASSERT_TRUE(ReadBytes(back, RecordBytes(*t), 130));
    // The mode has to survive the record, since without it the line ends would not be used for the
    // centre.
    EXPECT_TRUE(back.IsTwoLineMode());
    EXPECT_TRUE(Near(back.GetLine2End(), {0, 20}));
    back.Regen();
    EXPECT_NEAR(back.GetMeasurement(), kGePi / 2, 1e-12);

    for (int32_t version : {53, 54}) {
        Bytes b = BaseRecord(version);
        b.U64(style->m_id).I32(0).F64(0).F64(0).F64(10).F64(0).F64(0).F64(10).F64(5).F64(5).F64(0.5);
        // Up to version 53 one more double stands before the override text and becomes the
        // elevation; from 54 on it is gone and the elevation is 0. Reading it in the wrong version
        // would shift the text after it.
        if (version < 54) b.F64(3.0);
        b.Str(u"");
        DrDbDimAng r(&block, 0);
        ASSERT_TRUE(ReadBytes(r, b.v, version));
        EXPECT_EQ(r.GetElevation(), version < 54 ? 3.0 : 0.0);
        // The arc point is still the stored one, as no Regen has run since the read.
        EXPECT_TRUE(Near(r.GetArcPoint(), {5, 5}));
    }
    // The older layout: eight doubles, the arc choice and the radius.
    for (uint8_t choice : {0, 1}) {
        Bytes b = BaseRecord(52);
        // The pair (99, 99) must not turn up as a definition point: the second one is read from
        // the seventh and eighth doubles, (0, 10).
        b.U64(style->m_id).I32(0).F64(0).F64(0).F64(10).F64(0).F64(99).F64(99).F64(0).F64(10);
        b.U8(choice).F64(20).F64(0).F64(0).F64(0.5).F64(0).Str(u"");
        DrDbDimAng r(&block, 0);
        ASSERT_TRUE(ReadBytes(r, b.v, 52));
        EXPECT_TRUE(Near(r.GetDefPoint2(), {0, 10}));
        // This layout stores no arc point, so the reader makes one at radius 20 in the middle of
        // the chosen arc: 45 degrees for choice 0, and 90 + 135 = 225 degrees for the 270-degree
        // arc of choice 1.
        EXPECT_TRUE(Near(r.GetArcPoint(), GetPolarPoint({0, 0}, choice ? 1.25 * kGePi : kGePi / 4, 20), 1e-9));
    }
    Bytes bad = BaseRecord(54);
    bad.U64(777).I32(0);
    DrDbDimAng r(&block, 0);
    EXPECT_FALSE(ReadBytes(r, bad.v, 54));
}

TEST_F(DimAngTest, PropertyRowsOfBothModes) {
    DrPropValue pv;
    DrDbDimAng* d = ThreePoint({0, 0}, {10, 0}, {0, 10}, {5, 5});
    EXPECT_EQ(d->GetPropCount(), 16);
    DrPropRowDef def;
    ASSERT_TRUE(d->GetPropRow(2, def));
    EXPECT_EQ(def.id, 6013);
    ASSERT_TRUE(d->GetPropRow(10, def));
    // The row number of a property depends on the mode: 6031 is row 10 here but row 12 with two
    // lines. Code that needs a certain property should go by its id.
    EXPECT_EQ(def.id, 6031);
    EXPECT_EQ(def.kind, DrPropRowDef::kChoice);
    ASSERT_TRUE(d->GetPropRow(12, def));
    EXPECT_EQ(def.readOnly, 1);
    EXPECT_FALSE(d->GetPropRow(16, def));
    char16_t text[64];
    ASSERT_TRUE(d->GetPropText(6003, text, 64));
    EXPECT_EQ(std::u16string(text), d->GetDisplayText());
    ASSERT_TRUE(d->GetPropText(6031, text, 64));
    EXPECT_EQ(std::u16string(text), u"1");
    EXPECT_TRUE(d->SetPropText(6032, u"0"));
    EXPECT_FALSE(d->IsExtLine2Visible());
    EXPECT_FALSE(d->GetPropText(6023, text, 64));  // a two-line row
    pv.doubleValue = 4.0;
    EXPECT_EQ(d->SetPropValue(6021, AsPut(pv, kPropDouble)), 1);  // the alias of 6015
    EXPECT_EQ(d->GetDefPoint1().x, 4.0);
    // Row 6033 is read-only, so the write returns 0.
    EXPECT_EQ(d->SetPropValue(6033, AsPut(pv, kPropDouble)), 0);
    ASSERT_TRUE(d->GetPropValue(6011, pv));
    EXPECT_TRUE(pv.boolValue);

    DrDbDimAng* t = TwoLines({10, 0}, {20, 0}, {0, 10}, {0, 20}, {-3, -3});
    EXPECT_EQ(t->GetPropCount(), 18);
    // Entry 0 only fills the place of row 0, which the loop does not check.
    const int ids[18] = {0, 6001, 6015, 6016, 6023, 6024, 6017, 6018, 6027, 6028, 6029, 6030, 6031, 6032, 6033, 6034,
                         6003, 6004};
    for (int row = 1; row < 18; ++row) {
        ASSERT_TRUE(t->GetPropRow(row, def));
        EXPECT_EQ(def.id, ids[row]) << row;
    }
    EXPECT_TRUE(t->SetPropText(6028, u"30"));
    EXPECT_EQ(t->GetLine2End().y, 30.0);
    // One report for one changed coordinate; the builder cleared what came before.
    EXPECT_EQ(reporter.Ids(), (std::vector<int32_t>{6028}));
    // The centre is computed in two-line mode.
    t->SetCenter({5, 5});
    EXPECT_TRUE(Near(t->GetCenter(), {0, 0}));
    DrGrip g;
    // Valid grip numbers end at 5 with two lines and at 4 with three points.
    EXPECT_TRUE(t->GetGripPoint(5, g));
    EXPECT_FALSE(t->GetGripPoint(6, g));
    EXPECT_FALSE(d->GetGripPoint(5, g));
}
