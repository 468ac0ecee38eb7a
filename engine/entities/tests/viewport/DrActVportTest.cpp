/*
 * Checks the record that an active viewport keeps in the model block: seven handle points and
 * extents worked out from the viewport's paper size, view centre, scale and angle. Switching a
 * viewport on creates the record. Handle drags then write back to the viewport, while viewport
 * setters refresh the record, so the tests look at both sides after each step. The last tests
 * cover lookup by point and the lifetime of records when a viewport, a model block or a whole
 * drawing goes away.
 */
#include <cmath>
#include <memory>

#include "entities/tests/viewport/ViewportTestSupport.h"
#include "entities/viewport/DrActVport.h"
#include "geometry/GeAngle.h"

namespace {


// At scale 2 the 10 x 5 paper rectangle shows 20 x 10 model units, so the frame in the model is
// (90, 95)-(110, 105). The numbers in the tests start from there.
struct ActVportTest : VportFixture {
    // Paper (0, 0)-(10, 5) showing (100, 100) at scale 2, active.
    DrActVport* Activate(double angle = 0.0) {
        viewport = AddViewport(0, 0, 10, 5, {100, 100}, 2.0, angle);
        SetVportActive(*model, viewport, true);
        return viewport->GetActVport();
    }
    // Belongs to the layout's entity list, so no test frees it directly; null until Activate has
    // run.
    DrDbViewport* viewport = nullptr;
};

TEST_F(ActVportTest, FrameHandlesAndExtentsFollowTheView) {
    DrActVport* r = Activate();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(viewport->IsActive());
    EXPECT_EQ(r->GetViewport(), viewport);
    EXPECT_EQ(r->GetActiveHandle(), -1);
    // Order of the handles: centre, rotation handle a quarter of the width (20 / 4 = 5) to the
    // right, corners from (left, bottom) through (left, top), then a point an eighth of the height
    // (10 / 8 = 1.25) above the centre.
    const CGePoint expected[7] = {{100, 100}, {105, 100}, {90, 95}, {90, 105}, {110, 105}, {110, 95}, {100, 101.25}};
    for (int i = 0; i < 7; ++i) ExpectPoint(r->GetPoint(i), expected[i].x, expected[i].y);
    EXPECT_EQ(r->GetExtents().xmin, 90.0);
    EXPECT_EQ(r->GetExtents().ymin, 95.0);
    EXPECT_EQ(r->GetExtents().xmax, 110.0);
    EXPECT_EQ(r->GetExtents().ymax, 105.0);

    // A quarter turn turns the corners by -pi/2 about the centre.
    viewport->SetViewAngle(kGePi / 2.0, true);
    // The offset (5, 0) turned by -pi/2 is (0, -5), and the corner offset (-10, -5) becomes (-5,
    // 10).
    ExpectPoint(r->GetPoint(1), 100, 95);
    ExpectPoint(r->GetPoint(2), 95, 110);
    ExpectPoint(r->GetPoint(4), 105, 90);
    EXPECT_NEAR(r->GetExtents().xmax, 105.0, 1e-9);
    EXPECT_NEAR(r->GetExtents().ymax, 110.0, 1e-9);

    // The setters recompute the record, SetViewCenter does not.
    viewport->SetWidth(20);
    // Width 20 at scale 2 gives a frame 40 wide, so the corner offset (20, 5) turns into (5, -20).
    ExpectPoint(r->GetPoint(4), 105, 80);
    viewport->SetViewCenter({0, 0});
    ExpectPoint(r->GetPoint(0), 100, 100);
    UpdateActVport(*model, viewport);
    ExpectPoint(r->GetPoint(0), 0, 0);
}

TEST_F(ActVportTest, CornerDragScalesOrMovesWithFixedScale) {
    DrActVport* r = Activate();
    r->SetActiveHandle(4);  // the corner (110, 105)
    // The corner offset grows from (10, 5) to (20, 10), a factor of 2, so the scale goes from 2 to
    // 4 while the centre stays put.
    ASSERT_TRUE(r->DragHandle({120, 110}));
    EXPECT_NEAR(viewport->GetViewScale(), 4.0, 1e-12);
    ExpectPoint(r->GetPoint(4), 120, 110);
    ExpectPoint(r->GetPoint(2), 80, 90);
    ExpectPoint(viewport->GetViewCenter(), 100, 100);

    // The comma operator puts the scale back to 2 before the record is fetched.
    DrActVport* f = (viewport->SetViewScale(2.0, true), viewport->GetActVport());
    viewport->SetFixedScale(true);
    f->SetActiveHandle(4);
    ASSERT_TRUE(f->DragHandle({120, 110}));
    EXPECT_EQ(viewport->GetViewScale(), 2.0);
    // With a fixed scale the drag offset (10, 5) moves the centre instead, and the frame keeps its
    // 20 x 10 size.
    ExpectPoint(viewport->GetViewCenter(), 110, 105);
    ExpectPoint(f->GetPoint(4), 120, 110);
    EXPECT_EQ(f->GetExtents().xmin, 100.0);
}

TEST_F(ActVportTest, RotationHandleSetsTheNegatedDirection) {
    DrActVport* r = Activate();
    r->SetActiveHandle(1);
    // Only the direction from the centre counts: the pointer is 20 away at +pi/2, yet the handle
    // stays 5 from the centre.
    ASSERT_TRUE(r->DragHandle({100, 120}));
    EXPECT_NEAR(viewport->GetViewAngle(), -kGePi / 2.0, 1e-12);
    ExpectPoint(r->GetPoint(1), 100, 105);
    ExpectPoint(r->GetPoint(2), 105, 90);

    r->SetActiveHandle(0);
    ASSERT_TRUE(r->DragHandle({0, 0}));
    ExpectPoint(viewport->GetViewCenter(), 0, 0);
    ExpectPoint(r->GetPoint(1), 0, 5);
    // Neither handle 6 nor -1, which stands for no active handle, can be dragged.
    r->SetActiveHandle(6);
    EXPECT_FALSE(r->DragHandle({1, 1}));
    r->SetActiveHandle(-1);
    EXPECT_FALSE(r->DragHandle({1, 1}));
}

TEST_F(ActVportTest, PreviewsWriteHandlesAndChangeNothing) {
    DrActVport* r = Activate();
    spy.reports.clear();
    CGePoint preview[7];
    // With an output array the call fills in the seven handles and leaves viewport and record
    // alone; without one it applies the change.
    r->ScaleTo({120, 110}, preview);
    ExpectPoint(preview[4], 120, 110);
    r->RotateTo({100, 120}, preview);
    ExpectPoint(preview[1], 100, 105);
    r->MoveTo({0, 0}, preview);
    ExpectPoint(preview[6], 0, 1.25);
    // The centre as target gives no factor: the preview is the frame itself.
    r->ScaleTo({100, 100}, preview);
    ExpectPoint(preview[2], 90, 95);
    // The applying form must also do nothing here, since a zero distance from the centre would
    // give a zero scale.
    r->ScaleTo({100, 100});
    ExpectPoint(r->GetPoint(2), 90, 95);
    EXPECT_EQ(viewport->GetViewScale(), 2.0);
    EXPECT_EQ(viewport->GetViewAngle(), 0.0);
    ExpectPoint(viewport->GetViewCenter(), 100, 100);
    EXPECT_TRUE(spy.reports.empty());
}

TEST_F(ActVportTest, FindingFramesViewportsAndHandles) {
    DrActVport* r = Activate();
    DrDbBlock& model = *this->model;
    EXPECT_EQ(FindActVportAt(model, {100, 100}), r);
    // Points on the edge do not count as inside: x = 90 is the left edge and y = 105 the top edge.
    EXPECT_EQ(FindActVportAt(model, {90, 100}), nullptr);
    EXPECT_EQ(FindActVportAt(model, {100, 105}), nullptr);
    EXPECT_EQ(FindActVportAt(model, {89, 100}), nullptr);
    viewport->SetViewAngle(0.3, true);
    EXPECT_EQ(FindActVportAt(model, {100, 100}), r);

    EXPECT_EQ(FindViewportAt(*layout, {5, 2}), viewport);
    EXPECT_EQ(FindViewportAt(*layout, {0, 2}), nullptr);
    EXPECT_EQ(FindViewportAt(*layout, {5, 5}), nullptr);
    // An erased viewport stays in the layout but is skipped by the search.
    viewport->SetErased(true);
    EXPECT_EQ(FindViewportAt(*layout, {5, 2}), nullptr);
    viewport->SetErased(false);

    viewport->SetViewAngle(0.0, true);
    CGePoint p{105.5, 100.4};
    // The point is 0.5 off in x from the rotation handle at (105, 100), so a tolerance of 0.3
    // misses and 1.0 hits. A hit moves the point onto the handle and makes that handle active.
    EXPECT_FALSE(HitActVportHandle(model, p, 0.3, true));
    ASSERT_TRUE(HitActVportHandle(model, p, 1.0, true));
    ExpectPoint(p, 105, 100);
    EXPECT_EQ(r->GetActiveHandle(), 1);
    EXPECT_EQ(FindDraggedActVport(model), r);
    // The active handle keeps the point; no second handle becomes active.
    CGePoint q{105.2, 100};
    ASSERT_TRUE(HitActVportHandle(model, q, 1.0, true));
    ExpectPoint(q, 105.2, 100);
    CGePoint corner{90.1, 95};
    // Another handle still attracts the point while handle 1 is active, but handle 1 stays the
    // active one.
    ASSERT_TRUE(HitActVportHandle(model, corner, 1.0, true));
    ExpectPoint(corner, 90, 95);
    EXPECT_EQ(r->GetActiveHandle(), 1);
}

TEST_F(ActVportTest, SwitchingOnTwiceKeepsOneRecordAndAllOffClearsFlags) {
    DrDbBlock& model = *this->model;
    DrDbViewport* a = AddViewport(0, 0, 10, 10);
    DrDbViewport* b = AddViewport(20, 0, 30, 10);
    SetVportActive(model, a, true);
    SetVportActive(model, a, true);
    SetVportActive(model, b, true);
    EXPECT_EQ(model.GetActVportList().GetCount(), 2);
    EXPECT_EQ(FindActVport(model, a), a->GetActVport());
    EXPECT_TRUE(HasActVports(model));

    SetVportActive(model, a, false);
    EXPECT_FALSE(a->IsActive());
    EXPECT_EQ(a->GetActVport(), nullptr);
    EXPECT_EQ(FindActVport(model, a), nullptr);
    SetVportActive(model, a, false);
    // A null viewport means all viewports, but only for switching off; switching on with null does
    // nothing.
    SetVportActive(model, nullptr, true);
    EXPECT_EQ(model.GetActVportList().GetCount(), 1);

    SetVportActive(model, a, true);
    SetVportActive(model, nullptr, false);
    EXPECT_FALSE(HasActVports(model));
    EXPECT_FALSE(a->IsActive());
    EXPECT_FALSE(b->IsActive());
    EXPECT_EQ(FindModelBlock(*a), &model);
}

TEST_F(ActVportTest, RecordsNeverOutliveTheirViewportOrList) {
    DrDbBlock& model = *this->model;
    DrActVport* r = Activate();
    ASSERT_NE(r, nullptr);
    // Deleting the viewport must take its record out of the model's list, or the list would hold a
    // record with a dead viewport.
    layout->GetEntityList().Delete(viewport);
    EXPECT_FALSE(HasActVports(model));

    // The model block going first leaves the viewport inactive.
    auto other = std::make_unique<DrDrawing>();
    DrDbBlock* otherModel = NewBlock(*other, kBlockModel);
    DrDbBlock* otherLayout = NewBlock(*other, kBlockLayout);
    auto* v = static_cast<DrDbViewport*>(otherLayout->AddEntity(DrDbViewport::Create(otherLayout)));
    auto blocks = other->GetTable(kTableBlock);
    SetVportActive(*otherModel, v, true);
    blocks->Delete(otherModel);
    EXPECT_FALSE(v->IsActive());
    EXPECT_EQ(v->GetActVport(), nullptr);
    // A setter that normally refreshes the record has to work after the record has gone.
    v->SetWidth(3);
    // Destroys the layout and with it the viewport, whose record went earlier with the model
    // block.
    other.reset();
}

TEST_F(ActVportTest, ResetClearsTheRecord) {
    DrActVport* r = Activate();
    r->SetActiveHandle(2);
    // Reset unlinks both sides, yet the record itself stays readable.
    r->Reset();
    EXPECT_EQ(r->GetViewport(), nullptr);
    EXPECT_EQ(r->GetActiveHandle(), -1);
    ExpectPoint(r->GetPoint(4), 0, 0);
    EXPECT_FALSE(viewport->IsActive());
    SetVportActive(*model, nullptr, false);
}

}  // namespace
