
/*
 * Checks the camera entity, a rectangle in a block that moves, resizes with a kept aspect ratio,
 * and reports each changed property under its id. The fixture puts one default camera, (0,
 * 0)-(100, 70), into the model block and empties the spy, so each test sees only its own reports.
 * Setters, grips, transforms, undo, record and property routes are all judged by the four frame
 * edges they leave behind.
 */
#include "base/CWvStream.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/aids/DrSelSettings.h"
#include "entities/tests/viewport/ViewportTestSupport.h"
#include "entities/viewport/DrDbCamera.h"
#include "geometry/GeAngle.h"

namespace {


struct CameraTest : VportFixture {
    void SetUp() override {
        camera = static_cast<DrDbCamera*>(model->AddEntity(DrDbCamera::Create(model)));
        camera->Regen();
        // Adding the camera may report too; clearing here lets tests compare the whole list of
        // ids.
        spy.reports.clear();
    }
    void TearDown() override {
        // The selection settings are shared between tests, so a test that switches the option off
        // must not affect the next one, even when it stops early at a failed assertion.
        SelSettings().pickInImage = true;
        VportFixture::TearDown();
    }
    void ExpectFrame(double l, double b, double r, double t, double tol = 1e-9) {
        EXPECT_NEAR(camera->GetLeft(), l, tol);
        EXPECT_NEAR(camera->GetBottom(), b, tol);
        EXPECT_NEAR(camera->GetRight(), r, tol);
        EXPECT_NEAR(camera->GetTop(), t, tol);
    }
    DrDbCamera* camera = nullptr;
};

TEST_F(CameraTest, NewCameraAndItsSetters) {
    EXPECT_EQ(camera->GetType(), kEntCameraView);
    EXPECT_EQ(std::u16string(camera->GetTypeName()), u"Camera");
    EXPECT_FALSE(camera->HasFlag(kEntFlagClosed));
    EXPECT_EQ(camera->GetWidth(), 100.0);
    EXPECT_EQ(camera->GetHeight(), 70.0);

    // Setting the left edge moves the whole frame and keeps its width of 100. The second call with
    // the same value reports nothing, so one id is left in the list.
    camera->SetLeft(50);
    ExpectFrame(50, 0, 150, 70);
    camera->SetLeft(50);
    EXPECT_EQ(spy.Ids(), (std::vector<int>{5601}));
    EXPECT_FALSE(camera->SetWidth(0));
    // An unchanged width returns false just like a refused one.
    EXPECT_FALSE(camera->SetWidth(100));
    EXPECT_FALSE(camera->SetHeight(-1));
    ExpectFrame(50, 0, 150, 70);
    EXPECT_TRUE(camera->SetHeight(20));
    camera->SetBottom(5);
    ExpectFrame(50, 5, 150, 25);

    spy.reports.clear();
    // A frame without size is refused and the old one stays.
    camera->SetFrame({0, 0, 0, 0});
    ExpectFrame(50, 5, 150, 25);
    // Left goes from 50 to 10 and width from 100 to 2; bottom and height keep their values and are
    // not reported.
    camera->SetFrame({10, 5, 12, 25});
    EXPECT_EQ(spy.Ids(), (std::vector<int>{5601, 5603}));
    EXPECT_EQ(spy.reports[1].oldValue, 100.0);
    EXPECT_EQ(spy.reports[1].newValue, 2.0);
    // The frame is kept in the order given.
    camera->SetFrame({20, 30, 10, 0});
    EXPECT_EQ(camera->GetLeft(), 20.0);
    EXPECT_EQ(camera->GetTop(), 0.0);
}

TEST_F(CameraTest, UndoPutsTheFrameBack) {
    Undo().BeginGroup();
    // Both changes lie in one group, so a single undo has to take back the resize as well as the
    // move.
    camera->MoveGrip(2, {120, 150}, 0);
    camera->Move(-7, 3);
    Undo().EndGroup();
    ASSERT_TRUE(Undo().Undo(model));
    ExpectFrame(0, 0, 100, 70);
}

TEST_F(CameraTest, CornerDragsKeepTheAspectRatio) {
    // The larger of the two ratios, measured from the opposite corner, scales both sides. For
    // (120, 150) they are 1.2 and 150 / 70 = 2.142857, so the width becomes 214.2857. A drag past
    // an opposite edge, such as to x = -10, leaves the frame alone. Grip 4 moves the centre.
    struct Case {
        int grip;
        CGePoint to;
        double l, b, r, t;
    } cases[] = {
        {2, {200, 100}, 0, 0, 200, 140},
        {2, {120, 150}, 0, 0, 214.28571428571428, 150},
        {2, {-10, 100}, 0, 0, 100, 70},
        {0, {-100, -10}, -100, -70, 100, 70},
        {1, {150, 140}, 0, 0, 100, 70},
        {4, {0, 0}, -50, -35, 50, 35},
    };
    for (const Case& c : cases) {
        camera->SetFrame({0, 0, 100, 70});
        // A known grip returns true even when the drag leaves the frame as it was; only an index
        // out of range gives false.
        EXPECT_TRUE(camera->MoveGrip(c.grip, c.to, 0));
        ExpectFrame(c.l, c.b, c.r, c.t);
    }
    EXPECT_FALSE(camera->MoveGrip(5, {0, 0}, 0));
    // The last case left the frame at (-50, -35)-(50, 35). The corners come first and the centre
    // last.
    const CGePoint grips[5] = {{-50, -35}, {-50, 35}, {50, 35}, {50, -35}, {0, 0}};
    for (int i = 0; i < 5; ++i) {
        DrGrip g;
        ASSERT_TRUE(camera->GetGripPoint(i, g));
        ExpectPoint(g.point, grips[i].x, grips[i].y);
    }
    DrGrip g;
    EXPECT_FALSE(camera->GetGripPoint(5, g));
}

TEST_F(CameraTest, TransformsGoThroughTheFrame) {
    camera->Scale(nullptr, 2, 2);
    ExpectFrame(0, 0, 200, 140);
    // A zero factor would flatten the frame, so the whole scaling is refused, the valid factor 2
    // included.
    camera->Scale(nullptr, 0, 2);
    ExpectFrame(0, 0, 200, 140);
    camera->SetFrame({0, 0, 100, 70});
    camera->Rotate(nullptr, 0.0);
    ExpectFrame(0, 0, 100, 70);
    camera->Rotate(nullptr, kGePi / 2.0);
    // Only the centre turns: (50, 35) goes to (-35, 50) about the origin, and the 100 x 70 size
    // stays upright around it.
    ExpectFrame(-85, 15, 15, 85);
    spy.reports.clear();
    camera->Move(5, 0);
    EXPECT_EQ(spy.Ids(), (std::vector<int>{5601}));
    ExpectFrame(-80, 15, 20, 85);
    camera->MoveUnused(0, 1);
    EXPECT_NEAR(camera->GetBottom(), 16, 1e-12);
}

TEST_F(CameraTest, RecordIsTheNormalisedFrame) {
    camera->SetFrame({1, 2, 3, 4});
    const std::vector<uint8_t> bytes = ClassBytes(*camera);
    Bytes expected;
    expected.F64(1).F64(2).F64(3).F64(4);
    EXPECT_EQ(bytes, expected.v);

    Bytes b = BaseRecord(140);
    // The corners are stored in reverse order here; reading sorts them so that left is 0 and right
    // is 100.
    b.F64(100).F64(70).F64(0).F64(0);
    DrDbCamera read(model, 0);
    // Set beforehand so that the check below proves that reading clears the flag.
    read.SetFlag(kEntFlagClosed, true);
    ASSERT_TRUE(ReadBytes(read, b, 140));
    EXPECT_EQ(read.GetLeft(), 0.0);
    EXPECT_EQ(read.GetRight(), 100.0);
    EXPECT_EQ(read.GetTop(), 70.0);
    EXPECT_FALSE(read.HasFlag(kEntFlagClosed));

    Bytes shortRecord = BaseRecord(140);
    // Two of the four coordinates are missing, so the read fails and the right edge keeps its
    // default of 100.
    shortRecord.F64(1).F64(2);
    DrDbCamera damaged(model, 0);
    EXPECT_FALSE(ReadBytes(damaged, shortRecord, 140));
    EXPECT_EQ(damaged.GetRight(), 100.0);

    auto* copy = static_cast<DrDbCamera*>(camera->CloneInto(layout));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTop(), 4.0);
}

TEST_F(CameraTest, PickingInsideFollowsThePickInImagesOption) {
    camera->Regen();
    const CGeRect middle{49, 34, 51, 36};
    EXPECT_TRUE(camera->HitRect(middle, true, true));
    // With the option off only the outline can be picked: the small rectangle in the middle
    // touches no edge, while the one around x = 100 crosses the right edge.
    SelSettings().pickInImage = false;
    EXPECT_FALSE(camera->HitRect(middle, true, true));
    EXPECT_TRUE(camera->HitRect({99, 34, 101, 36}, true, true));
    // Without crossing selection the rectangle must enclose the whole frame.
    EXPECT_FALSE(camera->HitRect({99, 34, 101, 36}, false, false));
    EXPECT_TRUE(camera->HitRect({-1, -1, 101, 71}, false, false));

    CDispBuffer buffer;
    buffer.Alloc(100, 10);
    camera->Tessellate(buffer);
    ASSERT_EQ(buffer.m_partCount, 1);
    EXPECT_EQ(buffer.m_partKinds[0], 1);
    ExpectPoint(buffer.m_points[2], 100, 70);
}

TEST_F(CameraTest, PropertiesAndTheBlockAdder) {
    DrPropValue pv;
    char16_t text[64];
    ASSERT_TRUE(camera->GetPropText(5603, text, 64));
    EXPECT_EQ(std::u16string(text), u"100");
    ASSERT_TRUE(camera->SetPropText(5604, u"35"));
    EXPECT_EQ(camera->GetHeight(), 35.0);
    // The text route returns true for a known id even if the value is refused.
    ASSERT_TRUE(camera->SetPropText(5604, u"0"));
    EXPECT_FALSE(camera->SetPropText(5605, u"1"));
    DrPropValue& s = pv;
    s.doubleValue = 35.0;
    // Returns 0 because the height is already 35, which also shows that the text "0" before
    // changed nothing.
    EXPECT_EQ(camera->SetPropValue(5604, AsPut(pv, kPropDouble)), 0);
    s.doubleValue = 10.0;
    EXPECT_EQ(camera->SetPropValue(5601, AsPut(pv, kPropDouble)), 1);
    ASSERT_TRUE(camera->GetPropValue(5601, pv));
    EXPECT_EQ(s.doubleValue, 10.0);
    EXPECT_EQ(camera->GetPropCount(), 5);
    DrPropRowDef def;
    ASSERT_TRUE(camera->GetPropRow(4, def));
    EXPECT_EQ(def.id, 5604);
    EXPECT_FALSE(camera->GetPropRow(5, def));

    // The owner must be a block, and width and height must be above zero.
    EXPECT_EQ(BlockAddCamview(camera, 0, 0, 10, 10), nullptr);
    EXPECT_EQ(BlockAddCamview(model, 0, 0, 0, 10), nullptr);
    EXPECT_EQ(BlockAddCamview(model, 0, 0, 10, -1), nullptr);
    DrDbCamera* added = BlockAddCamview(model, 5, 6, 10, 20);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetBlock(), model);
    EXPECT_EQ(added->GetRight(), 15.0);
    EXPECT_EQ(added->GetTop(), 26.0);
    // The extents are ready without a call to Regen by the test.
    EXPECT_EQ(added->GetExtents().xmax, 15.0);
}

TEST_F(CameraTest, BlockReaderKnowsBothClasses) {
    RegisterViewportEntities();
    ASSERT_NE(FindEntityClass(kEntCameraView), nullptr);
    ASSERT_NE(FindEntityClass(kEntViewport), nullptr);
    // The entity is not added to a block, so the test has to own it.
    std::unique_ptr<DrDbEntity> made(FindEntityClass(kEntCameraView)(model));
    EXPECT_EQ(made->GetType(), kEntCameraView);
}

}  // namespace
