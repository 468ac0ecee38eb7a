#include <cmath>
#include <vector>

#include "CivilTestSupport.h"
#include "database/entity/CDispBuffer.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/aids/DrSelSettings.h"
#include "database/tests/ReportRecorder.h"
#include "entities/civil/DrDbFace.h"
#include "geometry/GeAngle.h"

namespace {

class ChangeSpy : public ReportRecorder {
public:
    std::vector<int> ids;
    int added = 0;

protected:
    void Heard(const DrEntReported& r) override {
        if (r.kind == 'a') ++added;
        else if (r.kind != 't') ids.push_back(r.id);
    }
};

class FaceTest : public CivilFixture {
protected:
    void SetUp() override {
        CivilFixture::SetUp();
        SelSettings() = DrSelSettings{};
    }
    void TearDown() override {
        SelSettings() = DrSelSettings{};
        CivilFixture::TearDown();
    }
    DrDbFace* Triangle(int flags = 0) {
        const DrFaceCorner c[3] = {{0, 0, 1}, {10, 0, 2}, {0, 10, 3}};
        return AddFace(block.get(), flags, c);
    }
    DrDbFace* ReadBack(DrDbFace& face) {
        auto bytes = CivilWrite([&](CWvStream& s) { face.WriteToStream(s); });
        auto* copy = new DrDbFace(block.get(), 0);
        block->AppendEntity(copy);
        CWvStream in;
        CivilOpenRead(in, bytes);
        EXPECT_TRUE(copy->ReadFromStream(in));
        return copy;
    }

    ChangeSpy spy;
};

TEST_F(FaceTest, CreateDefaults) {
    DrDbFace face(block.get(), 0);
    EXPECT_EQ(face.GetType(), kEntFace3D);
    EXPECT_EQ(std::u16string(face.GetTypeName()), u"3D Face");
    EXPECT_EQ(face.GetCornerCount(), 0);
    EXPECT_EQ(face.GetEdgeFlags(), 0);
    EXPECT_TRUE(face.HasFlag(kEntFlagClosed));
}

TEST_F(FaceTest, TrianglesStoreTheirThirdCornerTwiceAndReadBackAsTriangles) {
    DrDbFace* face = Triangle(0x12);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetCornerCount(), 3);
    EXPECT_EQ(face->GetEdgeFlags(), 0x2);
    EXPECT_EQ(face->GetCorner(3).y, 10.0);
    EXPECT_EQ(face->GetCorner(3).z, 3.0);

    const auto bytes = CivilWrite([&](CWvStream& s) { face->WriteToStream(s); });
    std::vector<uint8_t> expected{0x2};
    for (double d : {0.0, 0.0, 1.0, 10.0, 0.0, 2.0, 0.0, 10.0, 3.0, 0.0, 10.0, 3.0}) CivilAppendDouble(expected, d);
    const size_t base = CivilBaseSize(*face);
    ASSERT_EQ(bytes.size(), base + expected.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + long(base), bytes.end()), expected);
    EXPECT_EQ(ReadBack(*face)->GetCornerCount(), 3);

    // Four corners whose last equals the third read back as a triangle; a
    // fourth corner differing only in z keeps four.
    DrFaceCorner c[4] = {{0, 0, 0}, {5, 0, 0}, {5, 5, 1}, {5, 5, 1}};
    DrDbFace* quad = AddFace4(block.get(), 0, c);
    EXPECT_EQ(quad->GetCornerCount(), 4);
    EXPECT_EQ(ReadBack(*quad)->GetCornerCount(), 3);
    c[3].z = 2;
    EXPECT_EQ(ReadBack(*AddFace4(block.get(), 0, c))->GetCornerCount(), 4);

    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 4);
    DrDbFace damaged(block.get(), 0);
    CWvStream in;
    CivilOpenRead(in, cut);
    EXPECT_FALSE(damaged.ReadFromStream(in));
}

TEST_F(FaceTest, HiddenEdgesAreLeftOutAndTheFillIgnoresThem) {
    DrDbFace* face = Triangle();
    face->SetEdgeVisible(1, false);
    CDispBuffer b;
    b.Alloc(0, 0);
    face->Tessellate(b);
    ASSERT_EQ(b.m_partCount, 2);
    EXPECT_EQ(b.m_points[0].x, 0.0);   // edge 0: corner 0 to 1
    EXPECT_EQ(b.m_points[1].x, 10.0);
    EXPECT_EQ(b.m_points[2].y, 10.0);  // edge 2: corner 2 back to corner 0
    EXPECT_EQ(b.m_points[3].y, 0.0);

    face->SetEdgeFlags(0x7);
    face->SetFlag(kEntFlagFilled, true);
    face->Tessellate(b);
    ASSERT_EQ(b.m_partCount, 1);
    EXPECT_EQ(b.m_partKinds[0], 7);
    EXPECT_EQ(b.m_partSizes[0], 3u);

    // Four corners: four edges; a repeated corner is left out of the fill.
    const DrFaceCorner c[4] = {{0, 0, 0}, {0, 0, 0}, {5, 5, 0}, {0, 5, 0}};
    DrDbFace* quad = AddFace4(block.get(), 0, c);
    quad->SetFlag(kEntFlagFilled, true);
    quad->Tessellate(b);
    ASSERT_EQ(b.m_partCount, 5);
    EXPECT_EQ(b.m_partSizes[4], 3u);
    EXPECT_EQ(b.m_points[6].x, 0.0);   // edge 3: corner 3 to corner 0
    EXPECT_EQ(b.m_points[6].y, 5.0);
}

TEST_F(FaceTest, CornerSnapsMeasureInThreeDimensions) {
    const DrFaceCorner c[3] = {{0, 0, 1000}, {10, 0, 1000}, {0, 10, 1000}};
    DrDbFace* face = AddFace(block.get(), 0, c);
    DrSnapRequest q;
    q.modes = kSnapEnd;
    q.cursor = {9, 1};
    ASSERT_TRUE(face->GetSnap(q));
    EXPECT_EQ(q.resultMode, kSnapEnd);
    EXPECT_EQ(q.resultPoint.x, 10.0);
    EXPECT_NEAR(q.resultDistance, std::sqrt(2.0 + 1e6), 1e-9);

    const DrFaceCorner flat[3] = {{-1, 0, 0}, {1, 0, 0}, {0, 5, 0}};
    DrDbFace* tie = AddFace(block.get(), 0, flat);
    q.cursor = {0, 0};
    ASSERT_TRUE(tie->GetSnap(q));
    EXPECT_EQ(q.resultPoint.x, -1.0);  // of equal distances the first corner
    q.modes = kSnapMiddle | kSnapCentre;
    EXPECT_FALSE(tie->GetSnap(q));
    DrDbFace empty(block.get(), 0);
    q.modes = kSnapEnd;
    EXPECT_FALSE(empty.GetSnap(q));
    EXPECT_EQ(q.resultDistance, 1e15);
}

TEST_F(FaceTest, TriangleGripTwoCarriesCornerThreeInAFinalDrag) {
    DrDbFace* face = Triangle();
    DrGrip grip;
    EXPECT_TRUE(face->GetGripPoint(2, grip));
    EXPECT_FALSE(face->GetGripPoint(3, grip));
    EXPECT_FALSE(face->MoveGrip(3, {1, 1}, 0));

    // The rubber-band preview moves corner 2 alone.
    block->SetEventsSuppressed(true);
    EXPECT_TRUE(face->MoveGrip(2, {3, 7}, 0));
    EXPECT_EQ(face->GetCorner(3).x, 0.0);
    block->SetEventsSuppressed(false);

    EXPECT_TRUE(face->MoveGrip(2, {4, 8}, 0));
    EXPECT_EQ(face->GetCorner(2).x, 4.0);
    EXPECT_EQ(face->GetCorner(2).z, 3.0);
    EXPECT_EQ(face->GetCorner(3).x, 4.0);
    EXPECT_EQ(face->GetCorner(3).y, 8.0);
    EXPECT_EQ(ReadBack(*face)->GetCornerCount(), 3);
    EXPECT_FALSE(face->MoveGrip(4, {0, 0}, 0));
}

TEST_F(FaceTest, InsidePicksNeedTheCallerAndTheSetting) {
    const DrFaceCorner c[4] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    DrDbFace* face = AddFace4(block.get(), 0, c);
    face->Regen();
    const CGeRect inner{40, 40, 60, 60};
    EXPECT_FALSE(face->HitRect(inner, true, false));
    EXPECT_FALSE(face->HitRect(inner, true, true));
    SelSettings().pickInPolygon = true;
    EXPECT_FALSE(face->HitRect(inner, true, false));
    EXPECT_TRUE(face->HitRect(inner, true, true));
    EXPECT_FALSE(face->HitRect(inner, false, true));
    // A rectangle over a side, and one holding the whole face.
    EXPECT_TRUE(face->HitRect({95, 40, 105, 60}, true, false));
    EXPECT_TRUE(face->HitRect({-1, -1, 101, 101}, false, false));
    // Outside a triangle's slanted side, inside its extents.
    DrDbFace* tri = Triangle();
    tri->Regen();
    EXPECT_FALSE(tri->HitRect({7, 7, 8, 8}, true, true));
    EXPECT_TRUE(tri->HitRect({2, 2, 3, 3}, true, true));
}

TEST_F(FaceTest, TransformsMoveXAndYAndKeepZ) {
    const DrFaceCorner c[3] = {{3, 2, 5}, {10, 0, 2}, {0, 10, 3}};
    DrDbFace* face = AddFace(block.get(), 0, c);
    spy.ids.clear();
    face->Mirror(CGeLine{0, 0, 0, 1});
    EXPECT_EQ(face->GetCorner(0).x, -3.0);
    EXPECT_EQ(face->GetCorner(0).y, 2.0);
    EXPECT_EQ(face->GetCorner(0).z, 5.0);
    EXPECT_EQ(face->GetCorner(3).x, 0.0);
    EXPECT_EQ(spy.ids, (std::vector<int>{6281, 6284}));

    face->Mirror(CGeLine{0, 0, 1, 1});  // x and y swap
    EXPECT_NEAR(face->GetCorner(0).x, 2.0, 1e-12);
    EXPECT_NEAR(face->GetCorner(0).y, -3.0, 1e-12);

    const CGePoint base{1, 1};
    face->Scale(&base, 2, 3);
    EXPECT_NEAR(face->GetCorner(0).x, 3.0, 1e-12);
    EXPECT_NEAR(face->GetCorner(0).y, -11.0, 1e-12);
    face->Rotate(nullptr, kGePi);
    EXPECT_NEAR(face->GetCorner(0).x, -3.0, 1e-9);
    EXPECT_NEAR(face->GetCorner(0).y, 11.0, 1e-9);
    face->Move(1, 1);
    EXPECT_NEAR(face->GetCorner(0).x, -2.0, 1e-9);
    EXPECT_EQ(face->GetCorner(0).z, 5.0);
    EXPECT_EQ(face->GetCorner(2).x, face->GetCorner(3).x);

    std::vector<uint8_t> snap(DrDbFace::kGeometrySize);
    face->GetGeometry(snap.data());
    face->Move(50, 0);
    face->SetGeometry(snap.data());
    EXPECT_NEAR(face->GetCorner(0).x, -2.0, 1e-9);
}

TEST_F(FaceTest, PropertyRowsAndValues) {
    DrPropValue pv;
    DrDbFace* face = Triangle();
    EXPECT_EQ(face->GetPropCount(), 13);
    DrPropRowDef def;
    ASSERT_TRUE(face->GetPropRow(9, def));
    EXPECT_EQ(def.id, 6289);
    ASSERT_TRUE(face->GetPropRow(12, def));
    EXPECT_EQ(def.id, 6295);
    EXPECT_EQ(def.kind, DrPropRowDef::kChoice);
    EXPECT_FALSE(face->GetPropRow(13, def));

    // Corner 2 of a triangle carries corner 3; corner 3 itself is not there.
    pv.doubleValue = 42.0;
    EXPECT_EQ(face->SetPropValue(6288, AsPut(pv, kPropDouble)), 1);
    EXPECT_EQ(face->GetCorner(3).y, 42.0);
    EXPECT_EQ(face->SetPropValue(6290, AsPut(pv, kPropDouble)), 0);
    EXPECT_TRUE(face->SetPropText(6289, u"7.5"));
    EXPECT_EQ(face->GetCorner(3).z, 7.5);
    EXPECT_FALSE(face->SetPropText(6291, u"1"));

    EXPECT_TRUE(face->SetPropText(6294, u"3"));
    EXPECT_FALSE(face->IsEdgeVisible(1));
    char16_t text[32];
    ASSERT_TRUE(face->GetPropText(6294, text, 32));
    EXPECT_EQ(std::u16string(text), u"1");
    EXPECT_TRUE(face->SetPropText(6294, u"0"));
    EXPECT_TRUE(face->IsEdgeVisible(1));
    pv.intValue = 0x3A;
    EXPECT_EQ(face->SetPropValue(6297, AsPut(pv, kPropInt)), 1);
    EXPECT_EQ(face->GetEdgeFlags(), 0xA);
    ASSERT_TRUE(face->GetPropValue(6293, pv));
    EXPECT_TRUE(pv.boolValue);
    ASSERT_TRUE(face->GetPropValue(6294, pv));
    EXPECT_FALSE(pv.boolValue);
    // These slots neither report nor mark the face for regeneration.
    face->Regen();
    spy.ids.clear();
    EXPECT_TRUE(face->SetPropText(6281, u"1"));
    EXPECT_TRUE(spy.ids.empty());
    EXPECT_FALSE(face->NeedsRegen());

    const DrFaceCorner c[4] = {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 5, 0}};
    DrDbFace* quad = AddFace4(block.get(), 0, c);
    EXPECT_EQ(quad->GetPropCount(), 17);
    ASSERT_TRUE(quad->GetPropRow(16, def));
    EXPECT_EQ(def.id, 6296);
    EXPECT_EQ(quad->SetPropValue(6290, AsPut(pv, kPropDouble)), 1);
}

TEST_F(FaceTest, CloneCopiesCornersFlagsAndCount) {
    DrDbFace* face = Triangle(0x5);
    auto* copy = static_cast<DrDbFace*>(face->CloneInto(block.get()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetCornerCount(), 3);
    EXPECT_EQ(copy->GetEdgeFlags(), 0x5);
    EXPECT_EQ(copy->GetCorner(2).z, 3.0);
    EXPECT_EQ(block->CountEntities(), 2);
}

}  // namespace
