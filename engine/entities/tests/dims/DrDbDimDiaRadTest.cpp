// The diametric and radial dimensions: creation road, text snapping, the
// text's distance from the circle point, drawing inside and outside,
// records, transforms and rows.
#include <cmath>

#include "DimTestSupport.h"
#include "database/props/DrPropRowDef.h"
#include "entities/dims/DrDbDimDia.h"
#include "entities/dims/DrDbDimRad.h"
#include "geometry/GeAngle.h"

namespace {

bool Near(CGePoint a, CGePoint b, double tol = 1e-9) { return std::hypot(a.x - b.x, a.y - b.y) < tol; }

// The two-point parts of kind 0 longer than the tiny glyphs of the tests.
std::vector<std::pair<CGePoint, CGePoint>> Segments(const CDispBuffer& b) {
    std::vector<std::pair<CGePoint, CGePoint>> out;
    int64_t first = 0;
    // The parts share one point array and store only their sizes, so the start of a part is the
    // sum of the sizes before it. The offset must advance for parts that fail the test as well.
    for (int64_t i = 0; i < b.m_partCount; first += int64_t(b.m_partSizes[i]), ++i)
        if (b.m_partSizes[i] == 2 && b.m_partKinds[i] == 0 &&
            PointDistance(b.m_points[size_t(first)], b.m_points[size_t(first + 1)]) > 0.01)
            out.push_back({b.m_points[size_t(first)], b.m_points[size_t(first + 1)]});
    return out;
}

}  // namespace

// One builder serves both kinds of dimension. The order of its calls matters: centre and chord
// point fix the radius, then the text point turns the chord point into its own direction. Events
// are suppressed meanwhile, and the log is cleared after Regen.
class DimCircTest : public DimFixture {
protected:
    template <class D>
    D* Dim(CGePoint c, CGePoint p, CGePoint t) {
        auto* d = AddDim<D>();
        block.SetEventsSuppressed(true);
        d->SetCenter(c);
        d->SetChordPoint(p);
        d->SetTextPoint(t, 0.0);
        block.SetEventsSuppressed(false);
        d->Regen();
        reporter.log.clear();
        return d;
    }
};

TEST_F(DimCircTest, CreationTakesTheTextDirection) {
    auto* d = Dim<DrDbDimDia>({0, 0}, {5, 0}, {0, 10});
    auto* r = Dim<DrDbDimRad>({0, 0}, {5, 0}, {0, 10});
    for (DrDbDimCircular* x : {static_cast<DrDbDimCircular*>(d), static_cast<DrDbDimCircular*>(r)}) {
        // The chord point was given as (5, 0), but the text lies straight up, so it turns to (0,
        // 5). The radius stays 5, and the text at distance 10 is outside.
        EXPECT_TRUE(Near(x->GetChordPoint(), {0, 5}));
        EXPECT_DOUBLE_EQ(x->GetAngle(), kGePi / 2);
        EXPECT_FALSE(x->IsTextInside());
    }
    EXPECT_DOUBLE_EQ(d->GetMeasurement(), 10.0);
    EXPECT_DOUBLE_EQ(r->GetMeasurement(), 5.0);
    // The diametric text begins with the diameter sign and the radial one with R, although neither
    // has an override.
    EXPECT_EQ(d->GetDisplayText(), u"\u220510");
    EXPECT_EQ(r->GetDisplayText(), u"R5");
    EXPECT_TRUE(Near(d->GetFarChordPoint(), {0, -5}));
    EXPECT_EQ(std::u16string(d->GetTypeName()), u"Diametric Dimension");
    EXPECT_EQ(std::u16string(r->GetTypeName()), u"Radial Dimension");

    // A text point exactly on the circle is outside.
    d->SetTextPoint({5, 0}, 0.0);
    EXPECT_FALSE(d->IsTextInside());
    // The inside test is strict: 4.999 is inside a radius of 5, while 5 itself is not.
    d->SetTextPoint({4.999, 0}, 0.0);
    EXPECT_TRUE(d->IsTextInside());
}

TEST_F(DimCircTest, TextSnapsToTheCurrentDirection) {
    auto* d = Dim<DrDbDimDia>({0, 0}, {10, 0}, {20, 0});
    // 0.3 off the line at distance 20 (within 0.5): on the line, angle kept.
    const double a = std::asin(0.3 / 20);
    d->SetTextPoint({20 * std::cos(a), 0.3}, 0.5);
    EXPECT_DOUBLE_EQ(d->GetAngle(), 0.0);
    EXPECT_TRUE(Near(d->GetTextPoint(), {20, 0}));
    // 0.6 off: the dimension turns to the point; the circle point follows.
    const double b = std::asin(0.6 / 20);
    d->SetTextPoint({20 * std::cos(b), 0.6}, 0.5);
    // The new angle is asin(0.6 / 20), about 0.03 radians. Only the direction changes; the radius
    // stays 10.
    EXPECT_NEAR(d->GetAngle(), b, 1e-12);
    EXPECT_TRUE(Near(d->GetChordPoint(), {10 * std::cos(b), 10 * std::sin(b)}));
    EXPECT_DOUBLE_EQ(d->GetMeasurement(), 20.0);
}

TEST_F(DimCircTest, TextKeepsItsDistanceFromTheCirclePoint) {
    auto* d = Dim<DrDbDimDia>({0, 0}, {10, 0}, {14, 0});
    // The text stood 4 beyond the circle point. With the new radius of 20 along the y axis it
    // keeps that 4 and lands at 24.
    d->SetChordPoint({0, 20});
    EXPECT_TRUE(Near(d->GetTextPoint(), {0, 24}));
    EXPECT_DOUBLE_EQ(d->GetMeasurement(), 40.0);
    // Only the chord point and text rows are reported, not 6071 and 6072 for the centre, which did
    // not move.
    EXPECT_EQ(reporter.Ids(), (std::vector<int32_t>{6073, 6074, 6077, 6078}));

    auto* r = Dim<DrDbDimRad>({0, 0}, {10, 0}, {6, 0});
    EXPECT_TRUE(r->IsTextInside());
    // For an inside text the kept distance points inwards: 6 is 4 short of 10, so it becomes 20 -
    // 4 = 16.
    r->SetChordPoint({0, 20});
    EXPECT_TRUE(Near(r->GetTextPoint(), {0, 16}));
    EXPECT_TRUE(r->IsTextInside());
    // The chord point stays at (0, 20) when the centre moves, so the radius shrinks to 10 and the
    // text, still 4 inside the circle point, does not move.
    r->SetCenter({0, 10});
    EXPECT_TRUE(Near(r->GetTextPoint(), {0, 16}));
    EXPECT_DOUBLE_EQ(r->GetMeasurement(), 10.0);
    // The first four ids come from the new chord point, the last one from the centre. Its x stayed
    // 0, so 6086 is absent.
    EXPECT_EQ(reporter.Ids(), (std::vector<int32_t>{6088, 6089, 6090, 6091, 6087}));

    // The far grip of the diametric dimension moves the chord point opposite.
    ASSERT_TRUE(d->MoveGrip(2, {0, 15}, 0));
    EXPECT_TRUE(Near(d->GetChordPoint(), {0, -15}));
    DrGrip g;
    EXPECT_TRUE(d->GetGripPoint(3, g));
    // The diametric dimension has one grip more, its far chord point, so its numbers end at 3 and
    // the radial ones at 2.
    EXPECT_FALSE(d->GetGripPoint(4, g));
    EXPECT_TRUE(r->GetGripPoint(2, g));
    EXPECT_FALSE(r->GetGripPoint(3, g));
    EXPECT_FALSE(r->MoveGrip(3, {0, 0}, 0));
}

TEST_F(DimCircTest, DrawingOutsideAndInside) {
    // With tiny text and no offset the line ends can be compared with plain numbers, and the glyph
    // strokes fall below the 0.01 limit of Segments.
    style->SetTextHeight(0.0001);
    style->SetTextOffset(0.0);
    // Outside: the tail beyond the far arrowhead, the diameter, and the
    // leader from beyond the arrowhead's set-back to the text.
    auto* d = Dim<DrDbDimDia>({0, 0}, {10, 0}, {20, 0});
    CDispBuffer& b = TestBuffer();
    d->Tessellate(b);
    auto segs = Segments(b);
    ASSERT_EQ(segs.size(), 3u);
    // An arrowhead is 2.5 long. The far one fills -10 to -12.5, and the tail runs one more arrow
    // length to -15; the near one moves the leader's start to 12.5.
    EXPECT_TRUE(Near(segs[0].first, {-15, 0}) && Near(segs[0].second, {-12.5, 0}));
    EXPECT_TRUE(Near(segs[1].first, {-10, 0}) && Near(segs[1].second, {10, 0}));
    EXPECT_TRUE(Near(segs[2].first, {12.5, 0}));
    EXPECT_NEAR(segs[2].second.x, 20.0, 1e-3);  // a gap of 0: at the glyph box

    // Dot arrowheads set back half an arrow; oblique ones not at all.
    for (int kind : {3, 5}) {
        style->SetSecondArrowKind(kind);
        auto* r = Dim<DrDbDimRad>({0, 0}, {10, 0}, {20, 0});
        CDispBuffer& c = TestBuffer();
        r->Tessellate(c);
        segs = Segments(c);
        ASSERT_GE(segs.size(), 2u);  // the oblique stroke is one more
        EXPECT_TRUE(Near(segs[0].first, {0, 0}) && Near(segs[0].second, {10, 0}));
        // Kind 3 starts the leader at 10 + 1.25 and kind 5 at the circle point itself.
        EXPECT_TRUE(Near(segs[1].first, {kind == 3 ? 11.25 : 10.0, 0}));
    }
    // The inside case below expects the full set-back of 2.5, so the arrow kind is put back first.
    style->SetSecondArrowKind(0);

    // Inside: a point at the centre, the leader from inside the arrowhead.
    auto* r = Dim<DrDbDimRad>({0, 0}, {10, 0}, {4, 0});
    CDispBuffer& c = TestBuffer();
    r->Tessellate(c);
    EXPECT_EQ(c.m_partSizes[0], 1u);
    EXPECT_TRUE(Near(c.m_points[0], {0, 0}));
    segs = Segments(c);
    ASSERT_EQ(segs.size(), 1u);
    // Inside, the arrowhead reaches from 10 back to 7.5, and the leader goes on from there to the
    // text at 4. No line joins the centre to the circle.
    EXPECT_TRUE(Near(segs[0].first, {7.5, 0}));
    EXPECT_NEAR(segs[0].second.x, 4.0, 1e-3);

    // A negative gap frames the text.
    style->SetTextOffset(-0.5);
    r->Regen();
    CDispBuffer& f = TestBuffer();
    r->Tessellate(f);
    bool framed = false;
    // The frame shows up as a part of kind 1 with four corners, which no line of the dimension
    // produces.
    for (int64_t i = 0; i < f.m_partCount; ++i) framed = framed || (f.m_partKinds[i] == 1 && f.m_partSizes[i] == 4);
    EXPECT_TRUE(framed);
}

TEST_F(DimCircTest, TransformsAndReports) {
    auto* d = Dim<DrDbDimDia>({0, 0}, {10, 0}, {20, 0});
    // Both steps are nonzero, so all six coordinates change and are reported in row order. A move
    // by nothing reports nothing.
    d->Move(1, 2);
    EXPECT_EQ(reporter.Ids(), (std::vector<int32_t>{6071, 6072, 6073, 6074, 6077, 6078}));
    reporter.log.clear();
    d->Move(0, 0);
    EXPECT_TRUE(reporter.log.empty());
    auto* r = Dim<DrDbDimRad>({0, 0}, {10, 0}, {20, 0});
    const CGePoint centre{0, 0};
    r->Rotate(&centre, kGePi / 2);
    EXPECT_TRUE(Near(r->GetChordPoint(), {0, 10}));
    EXPECT_TRUE(Near(r->GetTextPoint(), {0, 20}));
    EXPECT_DOUBLE_EQ(r->GetAngle(), kGePi / 2);
    // The factors differ per axis. The chord point is at (0, 10), so the 2 in x has no effect and
    // the -1 in y turns it to (0, -10): radius 10 as before, angle 270 degrees.
    r->Scale(nullptr, 2, -1);
    EXPECT_DOUBLE_EQ(r->GetMeasurement(), 10.0);
    EXPECT_DOUBLE_EQ(r->GetAngle(), 1.5 * kGePi);
    r->Mirror(CGeLine{0, 0, 1, 0});
    EXPECT_DOUBLE_EQ(r->GetAngle(), kGePi / 2);
}

TEST_F(DimCircTest, RecordAndRows) {
    DrPropValue pv;
    auto* d = Dim<DrDbDimDia>({1, 2}, {4, 6}, {7, 10});
    Bytes want;
    // From (1, 2), the steps (3, 4) and (6, 8) have the same direction, so the text does not turn
    // the chord point and the record holds the points as they were given.
    want.U64(style->m_id).I32(0).F64(1).F64(2).F64(4).F64(6).F64(7).F64(10).Str(u"");
    EXPECT_EQ(ClassBytes(*d), want.v);
    for (int32_t version : {53, 54}) {
        Bytes b = BaseRecord(version);
        // The stored chord point (3, 4) gives the radius 5, but the text point (0, 1) decides the
        // direction, so the read dimension points straight up.
        b.U64(style->m_id).I32(4).F64(0).F64(0).F64(3).F64(4).F64(0).F64(1);
        if (version < 54) b.F64(2.0);
        b.Str(u"%%c<>");
        DrDbDimRad r(&block, 0);
        ASSERT_TRUE(ReadBytes(r, b.v, version));
        EXPECT_DOUBLE_EQ(r.GetMeasurement(), 5.0);
        EXPECT_DOUBLE_EQ(r.GetAngle(), kGePi / 2);  // towards the text point
        EXPECT_TRUE(r.IsTextInside());
        EXPECT_EQ(r.GetElevation(), version < 54 ? 2.0 : 0.0);
        // The code %%c is turned into the diameter sign on reading too, not only when an override
        // is set.
        EXPECT_EQ(r.GetTextOverride(), u"\u2205<>");
    }
    DrDbDimDia bad(&block, 0);
    Bytes b = BaseRecord(54);
    // This record has its full length; what fails is the style id, which must name a style of the
    // drawing.
    b.U64(4242).I32(0).F64(0).F64(0).F64(3).F64(4).F64(0).F64(1).Str(u"");
    EXPECT_FALSE(ReadBytes(bad, b.v, 54));

    auto* r = Dim<DrDbDimRad>({0, 0}, {10, 0}, {20, 0});
    EXPECT_EQ(d->GetPropCount(), 11);
    EXPECT_EQ(r->GetPropCount(), 10);
    const int diaIds[11] = {0, 6001, 6071, 6072, 6073, 6074, 6077, 6078, 5051, 6003, 6004};
    const int radIds[10] = {0, 6001, 6086, 6087, 6088, 6089, 6090, 6091, 6003, 6004};
    DrPropRowDef def;
    for (int row = 1; row < 11; ++row) {
        ASSERT_TRUE(d->GetPropRow(row, def));
        EXPECT_EQ(def.id, diaIds[row]);
        EXPECT_EQ(def.readOnly, diaIds[row] == 6003 ? 1 : 0);
    }
    for (int row = 1; row < 10; ++row) {
        ASSERT_TRUE(r->GetPropRow(row, def));
        EXPECT_EQ(def.id, radIds[row]);
    }
    EXPECT_FALSE(d->GetPropRow(11, def));
    EXPECT_FALSE(r->GetPropRow(10, def));
    EXPECT_EQ(r->SetPropValue(6003, AsPut(pv, kPropDouble)), 0);
    // Ids 6075 and up are not only rows: 6075 is not listed but can be read as the far chord
    // point's x. It is computed, so writing it returns 0, and the radial dimension does not know
    // it.
    ASSERT_TRUE(d->GetPropValue(6075, pv));
    EXPECT_DOUBLE_EQ(pv.doubleValue, d->GetFarChordPoint().x);
    EXPECT_EQ(d->SetPropValue(6075, AsPut(pv, kPropDouble)), 0);
    // Setting x to 0 puts the chord point on the centre. The edit is accepted, so a radius of zero
    // is a state the class has to bear.
    EXPECT_TRUE(r->SetPropText(6088, u"0"));
    EXPECT_TRUE(Near(r->GetChordPoint(), {0, 0}));
    EXPECT_FALSE(r->GetPropValue(6075, pv));
}
