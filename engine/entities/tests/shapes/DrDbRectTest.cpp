/*
 * Checks a rectangle entity: its size and corner rules, outline points, measures, editing by grips
 * and transforms, drawing, picking, explosion and stored record. Most tests take a rectangle
 * centred on the origin from MakeRect, change it through its setters and compare the result with
 * values worked out by hand. The sink records change reports, and several tests check their order
 * or that there are none. Tests that draw, snap or pick call Regen or Tessellate first, and those
 * on the record patch or cut the written bytes before reading them again.
 */
#include <cmath>
#include <string>

#include "ShapesTestSupport.h"
#include "base/CWvList.h"
#include "database/entity/CDispBuffer.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/aids/DrSelSettings.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/basic/DrPropText.h"
#include "entities/shapes/DrDbRect.h"
#include "geometry/CGePolyline.h"
#include "geometry/GeAngle.h"

namespace {

class RectTest : public ShapesFixture {
protected:
    // Puts a rectangle centred on the origin into the block and returns it for the test to change.
    // This leaves no change reports behind, which the test of equal widths relies on, and the
    // direction stays at its clockwise default.
    DrDbRect* MakeRect(double w, double h, double r = 0.0) {
        auto* rect = new DrDbRect(block.get(), 0);
        block->AppendEntity(rect);
        rect->SetParams({0, 0}, w, h, r, 0.0, false, false);
        return rect;
    }
};

TEST_F(RectTest, NewRectangleDefaults) {
    DrDbRect rect(block.get(), 0);
    EXPECT_EQ(rect.GetWidth(), 1.0);
    EXPECT_EQ(rect.GetHeight(), 1.0);
    EXPECT_EQ(rect.GetAngle(), 0.0);
    EXPECT_EQ(rect.GetCornerRadius(), 0.0);
    EXPECT_TRUE(rect.GetClockwise());
    EXPECT_EQ(rect.GetStartCorner(), 0);
    EXPECT_FALSE(rect.GetGridShown());
    EXPECT_EQ(rect.GetCellsAcross(), 3);
    EXPECT_EQ(rect.GetCellsUp(), 3);
    EXPECT_TRUE(rect.HasFlag(kEntFlagClosed));
    EXPECT_EQ(std::u16string(rect.GetTypeName()), u"Rectangle");
}

// A refused width returns false and keeps the old value. Setting the width it already has returns
// true but sends no report.
TEST_F(RectTest, WidthIsRefusedAtTheMinimumAndEqualValuesReportNothing) {
    DrDbRect* rect = MakeRect(10, 4);
    EXPECT_FALSE(rect->SetWidth(1e-5));
    EXPECT_EQ(rect->GetWidth(), 10.0);
    EXPECT_TRUE(rect->SetWidth(10.0));
    EXPECT_TRUE(sink.reports.empty());
}

TEST_F(RectTest, RadiusClampsToHalfTheSmallerSideAndReportsAfterTheSide) {
    DrDbRect* rect = MakeRect(10, 4);
    // The smaller side is 4, so a radius of 3 is cut to 2. When the height drops to 2, the limit
    // becomes 1 and the radius follows.
    EXPECT_TRUE(rect->SetCornerRadius(3.0));
    EXPECT_EQ(rect->GetCornerRadius(), 2.0);
    sink.reports.clear();
    EXPECT_TRUE(rect->SetHeight(2.0));
    EXPECT_EQ(rect->GetCornerRadius(), 1.0);
    // The side is reported first and the radius it forced second, so a listener sees the cause
    // before the effect.
    EXPECT_EQ(sink.Ids(), (std::vector<int32_t>{5375, 5377}));
    EXPECT_EQ(sink.reports[1].oldValue, 2.0);
    EXPECT_EQ(sink.reports[1].newValue, 1.0);
    // A radius this small is stored as 0, and then even a chamfered rectangle has four plain
    // corners instead of eight points.
    EXPECT_TRUE(rect->SetCornerRadius(0.000001));
    EXPECT_EQ(rect->GetCornerRadius(), 0.0);
    CGePoint pts[DrDbRect::kOutlineCapacity];
    rect->SetChamfer(true);
    EXPECT_EQ(rect->ComputeOutline(pts, false, 128), 4);
}

TEST_F(RectTest, OutlinePointCountsByResolution) {
    DrDbRect* rect = MakeRect(10, 4, 1.0);
    CGePoint pts[DrDbRect::kOutlineCapacity];
    // Each rounded corner takes a quarter of the resolution in segments plus one point, so 128
    // gives 4 * (32 + 1) = 132. Above 256 the count stays at 260, and values of 8 or less in this
    // table draw as 64 does, with 68 points.
    const struct { int resolution; int count; } cases[] = {
        {128, 132}, {256, 260}, {512, 260}, {64, 68}, {-1, 68}, {0, 68}, {8, 68}, {16, 20}, {32, 36}};
    for (const auto& c : cases) EXPECT_EQ(rect->ComputeOutline(pts, false, c.resolution), c.count) << c.resolution;

    // The list repeats the first point at its end, 132 + 1 = 133, and is therefore not marked
    // closed.
    CGePolyline list;
    ASSERT_TRUE(rect->GetOutline(list, 128));
    EXPECT_EQ(list.m_count, 133u);
    EXPECT_FALSE(list.m_closed);
    EXPECT_EQ(list.GetFirst()->x, list.GetLast()->x);
    EXPECT_EQ(list.GetFirst()->y, list.GetLast()->y);

    // Every corner arc runs from the arriving edge's tangent point to the
    // leaving edge's: clockwise from the lower-left corner, the first corner
    // starts on the bottom edge and ends on the left edge.
    rect->ComputeOutline(pts, false, 64);
    // At resolution 64 each corner has 17 points, so index 16 ends the first arc and index 17
    // starts the next. The first arc is centred on (-4, -1) with radius 1.
    EXPECT_NEAR(pts[0].x, -4.0, 1e-12);
    EXPECT_NEAR(pts[0].y, -2.0, 1e-12);
    EXPECT_NEAR(pts[16].x, -5.0, 1e-12);
    EXPECT_NEAR(pts[16].y, -1.0, 1e-12);
    EXPECT_NEAR(pts[17].x, -5.0, 1e-12);  // upper-left corner starts on the left edge
    EXPECT_NEAR(pts[17].y, 1.0, 1e-12);
    // The index wraps at 68, so the step from the last point back to the first is checked too.
    for (int i = 0; i < 68; ++i) {
        const CGePoint& a = pts[i];
        const CGePoint& b = pts[(i + 1) % 68];
        // Clockwise outline: the cross product of successive points from the
        // centre never turns left.
        EXPECT_LE(a.x * b.y - a.y * b.x, 1e-9) << i;
    }

    // A chamfer has just two points per corner, so the resolution does not matter.
    rect->SetChamfer(true);
    for (int res : {0, 128, 256}) EXPECT_EQ(rect->ComputeOutline(pts, false, res), 8);
}

// Corners count clockwise from the lower left, so corner 2 is the upper right one at (2, 1). Going
// counter-clockwise from there reaches the upper left next. An index of 4 is refused and the
// stored corner stays 2.
TEST_F(RectTest, StartCornerAndDirectionOrderTheCorners) {
    DrDbRect* rect = MakeRect(4, 2);
    rect->SetStartCorner(2);
    rect->SetClockwise(false);
    CGePoint pts[8];
    ASSERT_EQ(rect->ComputeOutline(pts, false, 0), 4);
    const double expect[4][2] = {{2, 1}, {-2, 1}, {-2, -1}, {2, -1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pts[i].x, expect[i][0]);
        EXPECT_EQ(pts[i].y, expect[i][1]);
    }
    EXPECT_FALSE(rect->SetStartCorner(4));
    EXPECT_EQ(rect->GetStartCorner(), 2);
}

TEST_F(RectTest, PerimeterAndArea) {
    DrDbRect* rect = MakeRect(10, 4, 1.0);
    // Each rounded corner replaces two straight pieces of length 1 with a quarter circle of length
    // pi / 2.
    EXPECT_NEAR(rect->GetPerimeter(), 28 - 4 * (2 - kGePi / 2), 1e-12);
    EXPECT_NEAR(rect->GetPerimeter(), 26.2832, 1e-4);
    // The four corner squares cover 4 and the quarter circles left in them cover pi, so 4 - pi is
    // lost.
    EXPECT_NEAR(rect->GetArea(), 40 - (4 - kGePi), 1e-12);
    rect->SetChamfer(true);
    // A chamfer replaces 2 with the square root of 2, saving 0.5857864376 at each corner, and cuts
    // off four triangles of 0.5, so the area is 38.
    EXPECT_NEAR(rect->GetPerimeter(), 28 - 4 * 0.5857864376, 1e-12);
    EXPECT_NEAR(rect->GetArea(), 38.0, 1e-12);
    rect->SetCornerRadius(0);
    EXPECT_EQ(rect->GetPerimeter(), 28.0);
    EXPECT_EQ(rect->GetArea(), 40.0);
}

// A rounded corner gives two vertices, the first carrying the bulge of the arc and the second
// starting a straight side. A quarter arc has bulge tan(pi / 8), negative when clockwise; the
// exact comparison needs the constant rounded to eight digits, not a computed tangent.
TEST_F(RectTest, ExplodeVerticesCarryQuarterBulgesOfRoundedCorners) {
    DrDbRect* rect = MakeRect(10, 4, 1.0);
    const struct { bool clockwise; bool chamfer; double bulge; } cases[] = {
        {false, false, 0.41421356}, {true, false, -0.41421356}, {true, true, 0.0}};
    for (const auto& c : cases) {
        rect->SetClockwise(c.clockwise);
        rect->SetChamfer(c.chamfer);
        CGePolyline list;
        ASSERT_TRUE(rect->GetExplodeVertices(list));
        ASSERT_EQ(list.m_count, 8u);
        EXPECT_TRUE(list.m_closed);
        int i = 0;
        for (CGeVertex* v = list.GetFirst(); v; v = static_cast<CGeVertex*>(v->m_next), ++i)
            EXPECT_EQ(v->value, i % 2 == 0 ? c.bulge : 0.0) << i;
    }
    rect->SetCornerRadius(0);
    CGePolyline sharp;
    ASSERT_TRUE(rect->GetExplodeVertices(sharp));
    EXPECT_EQ(sharp.m_count, 4u);
}

TEST_F(RectTest, OffsetRulesAndTheNewRectangle) {
    DrDbRect* rect = MakeRect(4, 10);
    int count = 0;
    DrDbEntity* made = nullptr;
    // Each side moves by the distance, so the width would be 4 - 2 * 3 = -2. The call fails and
    // makes nothing.
    EXPECT_FALSE(rect->Offset(-3, count, made));
    EXPECT_EQ(count, 0);
    rect->SetCornerRadius(0.5);
    sink.reports.clear();
    // The size becomes 4 - 2 by 10 - 2. The radius would be 0.5 - 1, below zero, so the new
    // rectangle has sharp corners.
    ASSERT_TRUE(rect->Offset(-1, count, made));
    EXPECT_EQ(count, 1);
    auto* r = static_cast<DrDbRect*>(made);
    EXPECT_EQ(r->GetWidth(), 2.0);
    EXPECT_EQ(r->GetHeight(), 8.0);
    EXPECT_EQ(r->GetCornerRadius(), 0.0);
    // The new rectangle already belongs to the block, as its last entity, and its adding is the
    // single report.
    EXPECT_EQ(block->GetLastEntity(), made);
    EXPECT_EQ(sink.Ids(), (std::vector<int32_t>{0}));
    // A drawing set to read-only refuses an offset whose size would be fine.
    drawing.SetReadOnly(true);
    EXPECT_FALSE(rect->Offset(1, count, made));
}

TEST_F(RectTest, ScaleKeepsProportions) {
    DrDbRect* rect = MakeRect(2, 1, 0.5);
    rect->SetCenter({1, 1});
    // The size and radius take the first factor alone, since a rectangle with round corners cannot
    // stretch unevenly. The centre takes both factors and goes from (1, 1) to (2, 3).
    rect->Scale(nullptr, 2, 3);
    EXPECT_EQ(rect->GetWidth(), 4.0);
    EXPECT_EQ(rect->GetHeight(), 2.0);
    EXPECT_EQ(rect->GetCornerRadius(), 1.0);
    EXPECT_EQ(rect->GetCenter().x, 2.0);
    EXPECT_EQ(rect->GetCenter().y, 3.0);
}

// Mirrored in the x axis, the centre changes the sign of its y and the angle pi / 4 becomes -pi /
// 4, which is kept as 7 * pi / 4.
TEST_F(RectTest, MirrorTurnsTheAngle) {
    DrDbRect* rect = MakeRect(4, 2);
    rect->SetAngle(kGePi / 4);
    rect->SetCenter({2, 1});
    rect->Mirror(CGeLine{0, 0, 1, 0});
    EXPECT_NEAR(rect->GetCenter().y, -1.0, 1e-12);
    EXPECT_NEAR(rect->GetAngle(), 7 * kGePi / 4, 1e-9);
}

TEST_F(RectTest, CornerGripWithCtrlKeepsProportions) {
    DrDbRect* rect = MakeRect(4, 2);
    // Upper-right corner (2, 1) stays; the lower-left grip goes 6 from the
    // right edge and 2 from the top edge.
    ASSERT_TRUE(rect->MoveGrip(2, {-4, -1}, kGripKeyCtrl));
    EXPECT_NEAR(rect->GetWidth(), 6.0, 1e-12);
    EXPECT_NEAR(rect->GetHeight(), 3.0, 1e-12);
    EXPECT_NEAR(rect->GetCenter().x + rect->GetWidth() / 2, 2.0, 1e-12);
    EXPECT_NEAR(rect->GetCenter().y + rect->GetHeight() / 2, 1.0, 1e-12);
}

TEST_F(RectTest, EdgeGripOntoTheOppositeEdgeChangesNothing) {
    DrDbRect* rect = MakeRect(4, 2);
    rect->SetCenter({5, 5});
    sink.reports.clear();
    // The left-edge grip dragged onto the right edge: width 0 is refused
    // before the centre moves.
    EXPECT_TRUE(rect->MoveGrip(3, {7, 5}, 0));
    EXPECT_EQ(rect->GetCenter().x, 5.0);
    EXPECT_EQ(rect->GetWidth(), 4.0);
    EXPECT_TRUE(sink.reports.empty());
    // The right edge goes from 7 to 8 while the left stays at 3, so the width is 5 and the centre
    // 5.5.
    EXPECT_TRUE(rect->MoveGrip(7, {8, 5}, 0));
    EXPECT_NEAR(rect->GetWidth(), 5.0, 1e-12);
    EXPECT_NEAR(rect->GetCenter().x, 5.5, 1e-12);
}

TEST_F(RectTest, GridNodesAndNodeSnap) {
    DrDbRect* rect = MakeRect(4, 2);
    CWvList nodes;
    EXPECT_EQ(rect->GetGridPoints(nodes), 0);
    rect->SetGridShown(true);
    rect->SetCellsAcross(2);
    rect->SetCellsUp(2);
    // Two cells each way have three lines each way, hence 3 * 3 nodes. While the grid is hidden
    // there are none.
    EXPECT_EQ(rect->GetGridPoints(nodes), 9);
    rect->Regen();
    DrSnapRequest q;
    q.modes = kRectSnapNode;
    // The nearest node is the centre, about 0.141 away: inside an aperture of 0.5 but outside one
    // of 0.1.
    q.cursor = {0.1, 0.1};
    q.aperture = 0.5;
    ASSERT_TRUE(rect->GetSnap(q));
    EXPECT_EQ(q.resultMode, kRectSnapNode);
    EXPECT_EQ(q.resultPoint.x, 0.0);
    q.aperture = 0.1;
    EXPECT_FALSE(rect->GetSnap(q));
}

// Counts of 1 and 101 are both refused. The value call shows this by returning 0, whereas the text
// call returns true because it handled the property, so the stored count has to be checked.
TEST_F(RectTest, CellCountsThroughValuesAndText) {
    DrDbRect* rect = MakeRect(4, 2);
    for (int n : {1, 101}) {
        EXPECT_EQ(rect->SetPropValue(5385, DrPropValue::Int(n)), 0);
        EXPECT_TRUE(rect->SetPropText(5385, n == 1 ? u"1" : u"101"));
    }
    EXPECT_EQ(rect->GetCellsAcross(), 3);
    EXPECT_TRUE(rect->SetPropText(5385, u"7"));
    EXPECT_EQ(rect->GetCellsAcross(), 7);
}

TEST_F(RectTest, TessellatedPartKinds) {
    DrDbRect* rect = MakeRect(4, 2, 0.5);
    CDispBuffer buffer;
    buffer.Init();
    buffer.m_curveResolution = 64;
    rect->Tessellate(buffer);
    EXPECT_EQ(buffer.m_partCount, 1);
    // The buffer's resolution sets the outline: 64 gives the same 68 points as ComputeOutline.
    EXPECT_EQ(buffer.m_pointCount, 68);
    EXPECT_EQ(buffer.m_partKinds[0], 1);
    // Filling turns kind 1 into 7, and a width of 25 adds 8 to make 15. The buffer is not cleared
    // between the calls, so part 0 must be the latest drawing.
    rect->SetFlag(kEntFlagFilled, true);
    rect->SetWidthRaw(0);
    rect->Tessellate(buffer);
    EXPECT_EQ(buffer.m_partKinds[0], 7);
    rect->SetWidthRaw(25);
    rect->Tessellate(buffer);
    EXPECT_EQ(buffer.m_partKinds[0], 15);
}

TEST_F(RectTest, RecordRoundTripAndOlderFiles) {
    DrDbRect* rect = MakeRect(4, 2, 0.5);
    rect->SetCenter({3, -1});
    rect->SetGridShown(true);
    rect->SetCellsAcross(5);
    rect->SetStartCorner(3);
    rect->SetClockwise(false);
    auto bytes = ShapesWrite([&](CWvStream& s) { rect->WriteToStream(s); });
    {
        DrDbRect back(block.get(), 0);
        CWvStream s;
        s.OpenMemory(bytes.data(), bytes.size());
        s.m_fileVersion = 157;
        ASSERT_TRUE(back.ReadFromStream(s));
        EXPECT_EQ(back.GetCenter().x, 3.0);
        EXPECT_EQ(back.GetCornerRadius(), 0.5);
        EXPECT_TRUE(back.GetGridShown());
        EXPECT_EQ(back.GetCellsAcross(), 5);
        EXPECT_EQ(back.GetStartCorner(), 3);
        EXPECT_FALSE(back.GetClockwise());
    }
    // The rectangle's own fields follow the common record: 6 doubles,
    // chamfer, grid, two int16 counts, clockwise, start corner.
    const size_t own = 6 * 8 + 1 + 1 + 2 + 2 + 1 + 1;
    ASSERT_GT(bytes.size(), own);
    // The fields are counted back from the end, because the length of the common record is not
    // fixed here.
    const size_t base = bytes.size() - own;
    EXPECT_EQ(bytes[base + 48], 0);      // chamfer
    EXPECT_EQ(bytes[base + 49], 1);      // grid
    EXPECT_EQ(bytes[base + 50], 5);      // cells across
    EXPECT_EQ(bytes[base + 52], 3);      // cells up
    EXPECT_EQ(bytes[base + 54], 0);      // counter-clockwise
    EXPECT_EQ(bytes[base + 55], 3);      // start corner

    // Version 130: no grid and direction fields.
    std::vector<uint8_t> old(bytes.begin(), bytes.begin() + long(base + 49));
    {
        DrDbRect back(block.get(), 0);
        CWvStream s;
        s.OpenMemory(old.data(), old.size());
        s.m_fileVersion = 130;
        ASSERT_TRUE(back.ReadFromStream(s));
        EXPECT_FALSE(back.GetGridShown());
        EXPECT_EQ(back.GetCellsAcross(), 3);
        EXPECT_TRUE(back.GetClockwise());
        EXPECT_EQ(back.GetStartCorner(), 0);
    }
    // A start corner above 3 from a damaged file starts at the first corner.
    bytes[base + 55] = 200;
    DrDbRect damaged(block.get(), 0);
    CWvStream s;
    s.OpenMemory(bytes.data(), bytes.size());
    s.m_fileVersion = 157;
    ASSERT_TRUE(damaged.ReadFromStream(s));
    EXPECT_EQ(damaged.GetStartCorner(), 0);
    // A cut record fails.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 3);
    DrDbRect shortRead(block.get(), 0);
    CWvStream c;
    c.OpenMemory(cut.data(), cut.size());
    c.m_fileVersion = 157;
    EXPECT_FALSE(shortRead.ReadFromStream(c));
}

// A small box at the centre touches no edge, so it hits just when picking inside is on and not
// limited to filled shapes. A box across the right edge at x 5 hits either way.
TEST_F(RectTest, PickInsideAndCrossing) {
    DrDbRect* rect = MakeRect(10, 10);
    rect->Regen();
    SelSettings().pickInPolygon = true;
    SelSettings().pickInFilledPolygonOnly = false;
    EXPECT_TRUE(rect->HitRect(CGeRect{-0.1, -0.1, 0.1, 0.1}, false, false));
    SelSettings().pickInFilledPolygonOnly = true;
    EXPECT_FALSE(rect->HitRect(CGeRect{-0.1, -0.1, 0.1, 0.1}, false, false));
    EXPECT_TRUE(rect->HitRect(CGeRect{4.9, -0.1, 5.1, 0.1}, true, false));
    // These settings are shared beyond this test, so the defaults are put back.
    SelSettings() = DrSelSettings{};
}
}  // namespace

namespace {
// The polyline takes over the colour and the bulges but not the selection. Counter-clockwise
// corners have positive bulges, on the even vertices.
TEST_F(RectTest, ExplodeAddsOneClosedPolylineWithTheBulges) {
    DrDbRect* rect = MakeRect(10, 4, 1.0);
    rect->SetClockwise(false);
    rect->SetFlag(kEntFlagSelected, true);
    rect->SetColor(0x123456);
    sink.reports.clear();
    ASSERT_TRUE(rect->Explode());
    auto* pl = static_cast<DrDbPolyline*>(block->GetLastEntity());
    ASSERT_EQ(pl->GetType(), kEntPolyline);
    EXPECT_TRUE(pl->HasFlag(kEntFlagClosed));
    EXPECT_FALSE(pl->HasFlag(kEntFlagSelected));
    EXPECT_EQ(pl->GetColor(), 0x123456);
    int i = 0;
    for (DrVertex* v = pl->GetFirstVertex(); v; v = v->Next(), ++i) EXPECT_EQ(v->arc, i % 2 == 0 ? 0.41421356 : 0.0);
    EXPECT_EQ(i, 8);
    EXPECT_EQ(sink.Ids(), (std::vector<int32_t>{0}));  // reported once, as added
}
}  // namespace

namespace {
TEST_F(RectTest, PropertyTextsRoundTrip) {
    DrDbRect* rect = MakeRect(10, 4);
    EXPECT_TRUE(rect->SetPropText(5374, u"12.5"));
    EXPECT_EQ(rect->GetWidth(), 12.5);
    EXPECT_TRUE(rect->SetPropText(5374, u"0"));  // refused, still handled
    EXPECT_EQ(rect->GetWidth(), 12.5);
    char16_t text[64];
    // The perimeter after the change of width is 2 * (12.5 + 4) = 33.
    ASSERT_TRUE(rect->GetPropText(5381, text, 64));
    EXPECT_EQ(PropParseNumber(text), 33.0);
    EXPECT_FALSE(rect->GetPropText(5379, text, 64));
    EXPECT_FALSE(rect->SetPropText(5383, u"1"));
}
}  // namespace
