/*
 * Checks a multiline entity, a path of vertices drawn as several parallel element lines whose
 * offsets come from a style. The fixture registers a style with lines at 0.5 and -0.5 and attaches
 * it to an empty multiline. Most drawing tests add vertices, call Draw to tessellate into the
 * fixture's buffer and take single parts out with Part. Other tests cover vertex editing, property
 * rows, cloning and stored records, including damaged ones.
 */
#include <cmath>
#include <vector>

#include "ShapesTestSupport.h"
#include "database/entity/CDispBuffer.h"
#include "database/styles/DrDbMlineStyle.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "entities/basic/DrPropText.h"
#include "database/tables/DrTableType.h"
#include "entities/shapes/DrDbMline.h"
#include "geometry/GeAngle.h"

namespace {
class MlineTest : public ShapesFixture {
protected:
    // The style gets an id and joins the drawing's table because a stored multiline refers to it
    // by id, and reading looks it up there. The lines are sorted after the last one is added,
    // before anything draws with them.
    void SetUp() override {
        ShapesFixture::SetUp();
        style = new DrDbMlineStyle(&drawing);
        style->SetId(drawing.NewId());
        style->SetName(u"Wall");
        style->Clear();
        style->AddLine(0.5);
        style->AddLine(-0.5);
        style->SortLines();
        drawing.GetTable(kTableMlineStyle)->Add(style);
        ml = new DrDbMline(block.get(), 0);
        block->AppendEntity(ml);
        ml->SetStyle(style);
    }
    // Init runs before each tessellation, so part numbers start at 0 again. The next Draw replaces
    // what the returned reference shows.
    CDispBuffer& Draw() {
        buffer.Init();
        ml->Tessellate(buffer);
        return buffer;
    }
    // The points of the parts lie one after another in a single array, so a part starts at the sum
    // of the sizes before it: with sizes 3 and 3, part 1 starts at point 3. The result is a copy
    // and stays valid after another Draw. Part i must exist.
    std::vector<CGePoint> Part(int i) {
        int64_t at = 0;
        for (int k = 0; k < i; ++k) at += int64_t(buffer.m_partSizes[k]);
        return {buffer.m_points.get() + at, buffer.m_points.get() + at + int64_t(buffer.m_partSizes[i])};
    }
    // The size is asserted first so that the loop cannot index past a shorter result. A failed
    // ASSERT leaves this helper, while the calling test goes on.
    static void ExpectPoints(const std::vector<CGePoint>& got, std::vector<CGePoint> want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << i;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << i;
        }
    }

    DrDbMlineStyle* style = nullptr;
    DrDbMline* ml = nullptr;
    CDispBuffer buffer;
};

TEST_F(MlineTest, NewMultilineDefaults) {
    DrDbMline fresh(block.get(), 0);
    EXPECT_EQ(fresh.GetStyle(), nullptr);
    EXPECT_EQ(fresh.GetJustification(), 1);
    EXPECT_EQ(fresh.GetScale(), 1.0);
    EXPECT_EQ(fresh.GetFitType(), 0);
    EXPECT_FALSE(fresh.IsClosed());
    EXPECT_EQ(fresh.GetVertexCount(), 0u);
    EXPECT_EQ(std::u16string(fresh.GetTypeName()), u"MLine");
}

TEST_F(MlineTest, MitredElementLinesByJustification) {
    ml->AddVertex({0, 0}, 0);
    ml->AddVertex({10, 0}, 0);
    ml->AddVertex({10, 10}, 0);
    // Scale 2 turns the style offsets of 0.5 and -0.5 into 1 and -1. At the left turn in (10, 0)
    // the mitre moves the upper line's corner to (9, 1) and the lower one's to (11, -1).
    ASSERT_EQ(ml->SetPropValue(5353, DrPropValue::Double(2.0)), 1);
    Draw();
    ASSERT_EQ(buffer.m_partCount, 2);
    EXPECT_EQ(buffer.m_partKinds[0], 0);
    ExpectPoints(Part(0), {{0, 1}, {9, 1}, {9, 10}});
    ExpectPoints(Part(1), {{0, -1}, {11, -1}, {11, 10}});

    // Justification 1 centres the lines on the path. With 0 the first line runs through the
    // vertices and the other lies the full scaled width of 2 below it. A value of 3 is refused.
    ASSERT_EQ(ml->SetPropValue(5352, DrPropValue::Int(0)), 1);
    Draw();
    ExpectPoints(Part(0), {{0, 0}, {10, 0}, {10, 10}});
    ExpectPoints(Part(1), {{0, -2}, {12, -2}, {12, 10}});
    EXPECT_EQ(ml->SetPropValue(5352, DrPropValue::Int(3)), 0);
}

TEST_F(MlineTest, SharpCornersLimitTheMitre) {
    // Legs meeting at about 1.1 degrees: 1/sin(half angle) above 100 gives
    // the plain offset of the incoming leg.
    ml->AddVertex({0, 0}, 0);
    ml->AddVertex({10, 0}, 0);
    // The angle is atan(0.2 / 10), about 1.146 degrees, and 1 / sin(0.573 degrees) is about
    // 100.02, just over the limit. The corner therefore sits at (10, 0.5), straight above the
    // vertex.
    ml->AddVertex({0, 0.2}, 0);
    Draw();
    std::vector<CGePoint> top = Part(0);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_NEAR(top[1].x, 10.0, 1e-9);
    EXPECT_NEAR(top[1].y, 0.5, 1e-9);
    // About 8 degrees: between 10 and 100 the mitre is 10 * d long.
    ml->GetLastVertex()->y = 1.4;
    Draw();
    top = Part(0);
    const double dist = std::hypot(top[1].x - 10.0, top[1].y);
    EXPECT_NEAR(dist, 5.0, 1e-9);
}

TEST_F(MlineTest, OuterArcCapsAndJoints) {
    for (int i = 0; i < 4; ++i) ml->AddVertex({10.0 * i, 0}, 0);
    style->SetStartArc(true);
    style->SetEndArc(true);
    style->SetJoints(true);
    Draw();
    // Two element lines, two caps, joints at the two inner vertices.
    ASSERT_EQ(buffer.m_partCount, 6);
    // Parts come in a fixed order: the two element lines, the start cap, the end cap, then the
    // joints. Each cap is an arc of radius 0.5 about its end vertex, which is half the distance
    // between the outer lines.
    const std::vector<CGePoint> start = Part(2), end = Part(3);
    double minX = 1e9, maxX = -1e9;
    for (const CGePoint& p : start) {
        minX = std::min(minX, p.x);
        EXPECT_NEAR(std::hypot(p.x, p.y), 0.5, 1e-9);
    }
    for (const CGePoint& p : end) maxX = std::max(maxX, p.x);
    EXPECT_NEAR(minX, -0.5, 1e-9);  // bulges backwards
    EXPECT_NEAR(maxX, 30.5, 1e-9);  // and forwards
    ExpectPoints(Part(4), {{10, 0.5}, {10, -0.5}});
    ml->SetClosed(true);
    Draw();
    EXPECT_EQ(buffer.m_partCount, 2 + 4);  // closed: no caps, 4 joints
    EXPECT_EQ(buffer.m_partKinds[0], 1);

    // One element line draws no arcs.
    style->Clear();
    style->AddLine(0.0);
    style->SortLines();
    ml->SetClosed(false);
    style->SetJoints(false);
    Draw();
    EXPECT_EQ(buffer.m_partCount, 1);
}

// Falling to one vertex opens the multiline and makes the remaining vertex current, and that
// vertex cannot be deleted.
TEST_F(MlineTest, VertexDeletionAndClosing) {
    DrVertex* a = ml->AddVertex({0, 0}, 0);
    DrVertex* b = ml->AddVertex({1, 0}, 0);
    ml->SetClosed(true);
    ASSERT_TRUE(ml->DeleteVertex(b));
    EXPECT_FALSE(ml->IsClosed());
    EXPECT_EQ(ml->GetCurrent(), a);
    EXPECT_FALSE(ml->DeleteVertex(a));
    // The closed property has no such vertex check: it can be switched on with a single vertex
    // left.
    EXPECT_EQ(ml->SetPropValue(5355, DrPropValue::Bool(true)), 1);
    EXPECT_TRUE(ml->IsClosed());
}

TEST_F(MlineTest, OffsetMakesNothingAndSaysSo) {
    ml->AddVertex({0, 0}, 0);
    ml->AddVertex({1, 0}, 0);
    // Both outputs start with values that differ from the expected ones, so the test sees whether
    // Offset really resets them.
    int count = 5;
    DrDbEntity* made = ml;
    EXPECT_FALSE(ml->Offset(1.0, count, made));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(made, nullptr);
}

// The copy shares the style but has its own vertices, and its current vertex is its last.
TEST_F(MlineTest, CloneKeepsItsSettings) {
    ml->AddVertex({0, 0}, 0.5);
    ml->AddVertex({1, 0}, 0);
    ml->SetPropValue(5352, DrPropValue::Int(2));
    ml->SetFitType(5);
    auto* copy = static_cast<DrDbMline*>(ml->CloneInto(block.get()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetJustification(), 2);
    EXPECT_EQ(copy->GetFitType(), 5);
    EXPECT_EQ(copy->GetScale(), 1.0);
    EXPECT_EQ(copy->GetVertexCount(), 2u);
    EXPECT_EQ(copy->GetStyle(), style);
    EXPECT_EQ(copy->GetCurrent(), copy->GetLastVertex());
}

// SetFitType answers false both for an unknown kind and for the kind already set. The reader is
// more lenient: it keeps a stored kind of 7, and the multiline then has no rows and draws no
// parts.
TEST_F(MlineTest, FitKindsOutsideTheSetDrawNothing) {
    ml->AddVertex({0, 0}, 0);
    ml->AddVertex({1, 0}, 0);
    EXPECT_FALSE(ml->SetFitType(7));
    EXPECT_FALSE(ml->SetFitType(0));  // already 0
    auto bytes = ShapesWrite([&](CWvStream& s) { ml->WriteToStream(s); });
    // The size of the base part alone tells where the multiline's own fields begin. They open with
    // the 8-byte style id, and the fit kind lies 12 bytes in.
    const size_t common = ShapesWrite([&](CWvStream& s) { ml->WriteBase(s); }).size();
    bytes[common + 12] = 7;  // the fit kind byte
    DrDbMline back(block.get(), 0);
    CWvStream s;
    s.OpenMemory(bytes.data(), bytes.size());
    s.m_fileVersion = 157;
    ASSERT_TRUE(back.ReadFromStream(s));
    EXPECT_EQ(back.GetFitType(), 7);
    EXPECT_EQ(back.GetPropCount(), 0);
    buffer.Init();
    back.Tessellate(buffer);
    EXPECT_EQ(buffer.m_partCount, 0);
}

TEST_F(MlineTest, RecordByVersionAndDamage) {
    ml->AddVertex({0, 0}, 0.25);
    ml->AddVertex({4, 1}, 0);
    auto bytes = ShapesWrite([&](CWvStream& s) { ml->WriteToStream(s); });
    auto read = [&](std::vector<uint8_t>& b, DrDbMline& into) {
        CWvStream s;
        s.OpenMemory(b.data(), b.size());
        s.m_fileVersion = 157;
        return into.ReadFromStream(s);
    };
    {
        DrDbMline back(block.get(), 0);
        ASSERT_TRUE(read(bytes, back));
        EXPECT_EQ(back.GetVertexCount(), 2u);
        EXPECT_EQ(back.GetFirstVertex()->arc, 0.25);
        EXPECT_EQ(back.GetStyle(), style);
    }
    const size_t common = ShapesWrite([&](CWvStream& s) { ml->WriteBase(s); }).size();
    // The vertex count follows 30 bytes of fixed fields after the base part, so a change to the
    // record layout has to be carried over here.
    const size_t countAt = common + 8 + 4 + 2 + 16;
    // Covers a negative count, one vertex more than the two stored, and a count far beyond the
    // data.
    for (int32_t n : {-1, 3, 1000000}) {
        std::vector<uint8_t> b = bytes;
        for (int i = 0; i < 4; ++i) b[countAt + i] = uint8_t(uint32_t(n) >> (8 * i));
        DrDbMline back(block.get(), 0);
        EXPECT_FALSE(read(b, back)) << n;
    }
    std::vector<uint8_t> b = bytes;
    // Changing the first byte of the style id makes the lookup miss. A multiline cannot be read
    // without its style, so the whole read fails.
    b[common] ^= 0x55;  // a style id the drawing does not hold
    DrDbMline orphan(block.get(), 0);
    EXPECT_FALSE(read(b, orphan));
}
}  // namespace

namespace {
// A bulge belongs to the segment that starts at its vertex, so reversing must move it to the other
// end and change its sign.
TEST_F(MlineTest, ReverseCarriesBulgesAndInsertNearPlacesVertices) {
    ml->AddVertex({0, 0}, 0.5);
    ml->AddVertex({10, 0}, 0.0);
    ml->AddVertex({10, 10}, -0.25);
    ml->SetClosed(true);
    ml->Reverse();
    std::vector<double> arcs;
    std::vector<double> xs;
    for (DrVertex* v = ml->GetFirstVertex(); v; v = v->Next()) {
        arcs.push_back(v->arc);
        xs.push_back(v->x);
    }
    EXPECT_EQ(xs, (std::vector<double>{10, 10, 0}));
    // The segment from (0, 0) to (10, 0) had 0.5; reversed it starts at (10, 0) with -0.5. The
    // closing segment's -0.25 moves to (0, 0) as 0.25. Comparing doubles treats -0.0 and 0.0 as
    // equal.
    EXPECT_EQ(arcs, (std::vector<double>{-0.0, -0.5, 0.25}));

    DrDbMline open(block.get(), 0);
    DrVertex* a = open.AddVertex({0, 0}, 0);
    DrVertex* b = open.AddVertex({1, 0}, 0);
    // The segment is 1 long, so the 5 units do not fit and the vertex lands at 0.5. Past either
    // end nothing limits the step, which gives 1 + 5 = 6 and 0 - 5 = -5 below.
    DrVertex* mid = open.InsertVertexNear(a, 0.1, true);  // 5 units wanted, half the segment given
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(mid->x, 0.5);
    EXPECT_EQ(mid->Next(), b);
    DrVertex* end = open.InsertVertexNear(b, 0.1, true);  // beyond the last vertex
    EXPECT_EQ(end->x, 6.0);
    DrVertex* first = open.InsertVertexNear(a, 0.1, false);  // before the first: backwards
    EXPECT_EQ(first->x, -5.0);
    EXPECT_EQ(open.GetFirstVertex(), first);
}
}  // namespace

namespace {
TEST_F(MlineTest, SplineKindsDrawAndCacheLengthAndArea) {
    ml->AddVertex({0, 0}, 0);
    ml->AddVertex({10, 0}, 0);
    ml->AddVertex({10, 10}, 0);
    ml->AddVertex({0, 10}, 0);
    ml->SetClosed(true);
    ASSERT_TRUE(ml->SetFitType(6));
    // The cached length and area are filled by Regen, so it has to follow the change of the fit
    // kind.
    ml->Regen();
    EXPECT_GT(ml->GetCachedLength(), 0.0);
    EXPECT_GT(ml->GetCachedArea(), 0.0);
    Draw();
    EXPECT_EQ(buffer.m_partCount, 2);
    EXPECT_EQ(buffer.m_partKinds[0], 1);
    ASSERT_TRUE(ml->SetFitType(101));
    // The bulge is written straight to the vertex. An element line must then have more points than
    // the four vertices.
    ml->GetFirstVertex()->Next()->arc = 2.0;
    Draw();
    EXPECT_EQ(buffer.m_partCount, 2);
    EXPECT_GT(buffer.m_partSizes[0], 4u);
}
}  // namespace

namespace {
TEST_F(MlineTest, VertexAndSegmentRows) {
    ml->AddVertex({0, 0}, 0);
    ml->AddVertex({4, 3}, 0);
    // Two vertices give 25 rows, so index 24 is the last valid one.
    EXPECT_EQ(ml->GetPropCount(), 25);
    DrPropRowDef def;
    ASSERT_TRUE(ml->GetPropRow(24, def));
    EXPECT_FALSE(ml->GetPropRow(25, def));
    char16_t text[64];
    // Row 1 picks the vertex that the vertex and segment rows refer to; with 0 chosen, the segment
    // is shown as "0 - 1".
    ASSERT_TRUE(ml->SetPropText(1, u"0"));
    ASSERT_TRUE(ml->GetPropText(11, text, 64));
    EXPECT_EQ(std::u16string(text), u"0 - 1");
    ASSERT_TRUE(ml->GetPropText(10017, text, 64));
    EXPECT_EQ(PropParseNumber(text), 5.0);
    // Row 10017 is the segment length, 5 for the step (4, 3). Typing 10 keeps the start and the
    // direction and moves the end vertex to (8, 6).
    ASSERT_TRUE(ml->SetPropText(10017, u"10"));
    EXPECT_NEAR(ml->GetLastVertex()->x, 8.0, 1e-12);
    EXPECT_NEAR(ml->GetLastVertex()->y, 6.0, 1e-12);
    // An arc angle of a full turn (360 degrees) gives a straight segment.
    ml->GetFirstVertex()->arc = 0.5;
    ASSERT_TRUE(ml->SetPropText(10022, u"360"));
    EXPECT_EQ(ml->GetFirstVertex()->arc, 0.0);
    // A bulge is the tangent of a quarter of the arc angle, so 90 degrees gives tan(22.5 degrees),
    // about 0.414.
    ASSERT_TRUE(ml->SetPropText(10022, u"90"));
    EXPECT_NEAR(ml->GetFirstVertex()->arc, std::tan(kGePi / 8), 1e-9);
    ASSERT_TRUE(ml->SetPropText(10023, u"0"));
    EXPECT_EQ(ml->GetFirstVertex()->arc, 0.0);
    // Fit kind 5 has a shorter set of rows, and the count drops from 25 to 14.
    ml->SetFitType(5);
    EXPECT_EQ(ml->GetPropCount(), 14);
}
}  // namespace
