// The snap search of a window step by step, object snap over the entities
// under the aperture, polar tracking, ortho, limits and grid, and the marks
// the overlay draws for them.
#include "CommandTestSupport.h"

#include "commands/input/DrObjectSnap.h"
#include "database/aids/DrRectSnap.h"
#include "database/aids/DrSelSettings.h"
#include "database/tables/DrDbBlockTable.h"
#include "edit/intersect/EntityIntersect.h"
#include "edit/selection/DrSelection.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/create/DrViewCreate.h"
#include "entities/viewport/DrActVport.h"
#include "entities/viewport/DrDbViewport.h"
#include "gdi/recorder.h"
#include "geometry/CGePointSet.h"
#include "gdi/tests/canvas.h"
#include "view/DrViewOptions.h"
#include "view/tests/WindowTestAccess.h"

namespace {

class ObjectSnapTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        RegisterEditIntersector();
        SelSettings() = DrSelSettings{};
        // Snapping as while a grip is dragged, from the last point (0, 0).
        DrWindowTestAccess::Cursor(*window).gripDrag = true;
        DrWindowTestAccess::View(*window).basePoint = {0, 0};
        DrWindowTestAccess::View(*window).hasBasePoint = true;
    }
    void TearDown() override {
        SelSettings() = DrSelSettings{};
        CommandTest::TearDown();
    }
    DrDbLine* Line(CGePoint a, CGePoint b) {
        DrDbLine* line = AddLine(model, a, b);
        line->Regen();
        return line;
    }
    // The search at p with the cursor there; ok is its answer.
    CGePoint Snap(CGePoint p, bool click, bool& ok) {
        DrWindowTestAccess::View(*window).cursor = p;
        CGePoint out{-1, -1};
        ok = SnapPoint(*window, p, out, click);
        return out;
    }
};

}  // namespace

TEST_F(ObjectSnapTest, HostGripsSnapAtTheirMarkersExceptTheDraggedOnes) {
    DrWindowTestAccess::Cursor(*window).gripDrag = false;
    DrWindowTestAccess::View(*window).hasBasePoint = false;
    DrHostGrip g;
    g.point = g.base = {100, 100};
    g.kind = 2;  // drawn away from its point along the angle
    DrWindowTestAccess::HostOptions(*window).hostGrips.push_back(g);
    const CGePoint marker = g.GetMarkerPos(window->ScaleX(), SelSettings().gripSize);
    ASSERT_GT(marker.x, 110.0);
    bool ok = false;
    Snap({101, 100}, false, ok);
    EXPECT_FALSE(ok);
    const CGePoint got = Snap({marker.x - 1, marker.y + 1}, false, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(got.x, marker.x);
    EXPECT_EQ(got.y, marker.y);
    DrWindowTestAccess::HostOptions(*window).hostGrips[0].hot = true;
    Snap({marker.x - 1, marker.y + 1}, false, ok);
    EXPECT_FALSE(ok);
    DrWindowTestAccess::HostOptions(*window).hostGrips.clear();
}

TEST_F(ObjectSnapTest, TheApertureBorderCatchesFrameHandlesButNotPointsOrGrips) {
    // e = (pick box 4 + 1) pixel widths = 5 units.
    DrWindowTestAccess::Cursor(*window).gripDrag = false;
    DrWindowTestAccess::View(*window).hasBasePoint = false;
    bool ok = false;
    drawing.GetPointSet().AddPoint({105, 100});
    Snap({100, 100}, false, ok);
    EXPECT_FALSE(ok);
    Snap({100.5, 100}, false, ok);
    EXPECT_TRUE(ok);
    drawing.GetPointSet().Clear();

    DrWindowTestAccess::HostOptions(*window).hostGrips.push_back({0, 0, {100, 95}, {}, 0, 0.0});
    Snap({100, 100}, false, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Snap({100, 99}, false, ok).y, 95.0);
    DrWindowTestAccess::HostOptions(*window).hostGrips.clear();

    // A line's end grip (its marker sits on the end).
    DrDbLine* line = Line({200, 100}, {250, 100});
    SelectEntity(*model, line, true);
    Snap({195, 100}, false, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Snap({196, 100}, false, ok).x, 200.0);
    UnselectAll(*model);

    // Active viewport frames: a handle exactly e away still snaps, and
    // missing every handle ends the search (the grid is not asked).
    DrDbBlock* layout = drawing.GetBlockTable()->AddLayout(u"Sheet");
    DrDbViewport* vp = AddViewport(layout, {10, 10, 110, 110}, {50, 50}, 1.0, 0.0);
    ASSERT_NE(vp, nullptr);
    SetVportActive(*model, vp, true);
    DrActVport* frame = FindActVport(*model, vp);
    ASSERT_NE(frame, nullptr);
    const CGePoint h = frame->GetPoint(0);
    const CGePoint p = Snap({h.x + 5, h.y - 5}, false, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(p.x, h.x);
    EXPECT_EQ(p.y, h.y);
    EXPECT_EQ(frame->GetActiveHandle(), -1);
    Snap({h.x + 5, h.y}, true, ok);
    EXPECT_EQ(frame->GetActiveHandle(), 0);
    window->Change().Grid()->SetSnapOn(true);
    Snap({h.x + 5.5, h.y}, true, ok);
    EXPECT_FALSE(ok);
}

TEST_F(ObjectSnapTest, AnIntersectionUnderTheApertureWinsOverANearerEnd) {
    Line({6, 6}, {14, 14});
    Line({6, 14}, {14, 6});
    window->Change().Osnap()->SetModes(DrOsnap::kEndpoint | DrOsnap::kIntersection);
    window->Change().Osnap()->SetOn(true);
    bool ok = false;
    const CGePoint p = Snap({13, 13}, true, ok);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(p.x, 10.0, 1e-9);
    EXPECT_NEAR(p.y, 10.0, 1e-9);
    EXPECT_EQ(window->Cursor().lastSnapKind, DrOsnap::kIntersection);

    // Ends alone: the nearer end.
    window->Change().Osnap()->SetModes(DrOsnap::kEndpoint);
    const CGePoint q = Snap({13, 13}, true, ok);
    EXPECT_EQ(q.x, 14.0);
    EXPECT_EQ(window->Cursor().lastSnapKind, DrOsnap::kEndpoint);
}

TEST_F(ObjectSnapTest, ACandidateOutsideTheApertureIsMarkedOnAMoveAndTakenOnAPress) {
    Line({0, 0}, {100, 0});
    DrWindowTestAccess::View(*window).basePoint = {0, 50};  // no tracking or ortho in the way
    window->Change().Osnap()->SetModes(DrOsnap::kEndpoint);
    window->Change().Osnap()->SetOn(true);
    bool ok = false;
    Snap({88, 2}, false, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(window->Cursor().lastSnap.x, 100.0);
    EXPECT_EQ(Snap({88, 2}, true, ok).x, 100.0);
    EXPECT_TRUE(ok);

    // "None" for the next point: no object snap, but ortho still applies.
    window->Change().Osnap()->SetOverride(DrOsnap::kOverrideNone);
    DrWindowTestAccess::View(*window).basePoint = {0, 0};
    window->SetOrtho(true);
    const CGePoint p = Snap({97, 3}, true, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(p.x, 97.0);
    EXPECT_EQ(p.y, 0.0);
}

// The marker follows the snap: where nothing is in reach any more the
// overlay draws no marker, not the last one again.
TEST_F(ObjectSnapTest, TheMarkerGoesWhenNothingIsInReach) {
    Line({0, 0}, {100, 0});
    DrWindowTestAccess::View(*window).basePoint = {0, 50};
    window->Change().Osnap()->SetModes(DrOsnap::kEndpoint);
    window->Change().Osnap()->SetOn(true);
    DrWindowTestAccess::Commands(*window).pickMode = 0;  // pointing: the overlay draws the cursor marks
    auto markerPixels = [&](CGePoint p) {
        bool ok = false;
        Snap(p, false, ok);
        os::testing::Canvas canvas(int(window->PixelWidth()), int(window->PixelHeight()));
        const os::Point px = window->ToPixel(p.x, p.y);
        window->Overlays().DrawOverlays(canvas.dc, px.x, px.y, 0, 0);
        return canvas.Count(ViewOptions().snapMarkerColor);
    };
    EXPECT_GT(markerPixels({98, 1}), 0);
    EXPECT_EQ(markerPixels({50, 40}), 0);
    EXPECT_GT(markerPixels({98, 1}), 0);
}

TEST_F(ObjectSnapTest, OrthoConstrainsByTheLargerOffset) {
    window->SetOrtho(true);
    DrWindowTestAccess::View(*window).basePoint = {10, 20};
    struct Case {
        CGePoint cursor, expected;
    };
    for (const Case& c : {Case{{40, 50}, {40, 20}}, Case{{13, 60}, {10, 60}}, Case{{-30, 24}, {-30, 20}}}) {
        bool ok = false;
        const CGePoint p = Snap(c.cursor, true, ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
    }
    // With the distance step the free offset is rounded to it, both ways.
    window->Change().Polar()->SetDistanceStep(5.0);
    window->Change().Polar()->SetDistanceStepOn(true);
    bool ok = false;
    EXPECT_EQ(Snap({32.4, 21}, true, ok).x, 30.0);
    EXPECT_EQ(Snap({-3, 21}, true, ok).x, -5.0);
    EXPECT_EQ(Snap({-1, 21}, true, ok).x, 0.0);
}

TEST_F(ObjectSnapTest, PolarTrackingFollowsTheAnglesAheadOfTheBase) {
    window->Change().Polar()->SetOn(true);
    bool ok = false;
    // Near the 90-degree ray: on it, and the tracking line is stored.
    CGePoint p = Snap({3, 40}, false, ok);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(p.x, 0.0, 1e-9);
    EXPECT_NEAR(p.y, 40.0, 1e-9);
    CGePoint a, b;
    ASSERT_TRUE(window->Aids().polar->GetSegment(a, b));
    EXPECT_NEAR(b.y, 40.0, 1e-9);
    // Far from every ray (tolerance 2 x 5 units): nothing.
    Snap({20, 40}, false, ok);
    EXPECT_FALSE(ok);
    // With the distance step the distance is rounded.
    window->Change().Polar()->SetDistanceStep(10.0);
    window->Change().Polar()->SetDistanceStepOn(true);
    p = Snap({44, -2}, false, ok);
    EXPECT_NEAR(p.x, 40.0, 1e-9);
    EXPECT_NEAR(p.y, 0.0, 1e-9);
}

TEST_F(ObjectSnapTest, LimitsAndGrid) {
    DrWindowTestAccess::Cursor(*window).gripDrag = false;
    DrRectSnap& limits = *window->Change().Limits();
    limits.SetRect({0, 0}, {100, 100});
    limits.SetSnapOn(true);
    bool ok = false;
    CGePoint p = Snap({-20, 130}, false, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 100.0);
    Snap({-60, 50}, false, ok);  // beyond the 50 pixel widths
    EXPECT_FALSE(ok);
    Snap({50, 50}, false, ok);  // inside
    EXPECT_FALSE(ok);
    limits.SetSnapOn(false);

    // The view is 400 wide: a spacing of 100 (a quarter) is passed over.
    DrGridSnap& grid = *window->Change().Grid();
    grid.SetSpacingX(100);
    grid.SetSpacingY(10);
    grid.SetSnapOn(true);
    p = Snap({-14, -16}, false, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(p.x, -14.0);
    EXPECT_EQ(p.y, -20.0);
    grid.SetSpacingX(10);
    EXPECT_EQ(Snap({-14, 3}, false, ok).x, -10.0);
    EXPECT_EQ(Snap({26, 3}, false, ok).x, 30.0);
}

TEST_F(ObjectSnapTest, TheHostAnswersFirstAfterTheFrames) {
    Listen({kEventSnapPoint});
    Answers()[kEventSnapPoint] = 1;
    GetEventRecord(kEventSnapPoint)->SetProc(
        [](DrEventRecord* r) {
            Log().push_back({r->eventId, r->data});
            r->data.doubles[1] = 7;
            r->data.doubles[2] = 8;
            SetEventAnswer(1);
            return 0;
        },
        0, nullptr);
    bool ok = false;
    const CGePoint p = Snap({30, 40}, true, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(p.x, 7.0);
    EXPECT_EQ(p.y, 8.0);
    const DrEventRecord::Data& d = Log().back().data;
    EXPECT_EQ(d.ints[3], 1);
    EXPECT_EQ(d.doubles[3], 5.0);
}

TEST_F(ObjectSnapTest, MarkersAndCornerMarks) {
    os::testing::Canvas canvas(100, 100);
    os::DcRecording rec;
    canvas.dc->SetRecorder(&rec);
    DrawSnapMarker(canvas.dc, {50, 50}, DrOsnap::kEndpoint, 6, os::RGB(255, 0, 0), false);
    canvas.dc->SetRecorder(nullptr);
    ASSERT_EQ(rec.Of(os::DcOp::Polyline).size(), 1u);
    EXPECT_EQ(rec.Of(os::DcOp::Polyline)[0]->points,
              (std::vector<os::Point>{{44, 44}, {56, 44}, {56, 56}, {44, 56}, {44, 44}}));
    EXPECT_EQ(rec.Of(os::DcOp::SetPixel).size(), 5u);
    EXPECT_EQ(canvas.Raw(50, 50), canvas.Bgrx(os::RGB(255, 0, 0)));

    // Previews: thin and black, no centre dot.
    os::testing::Canvas preview(100, 100);
    DrawSnapMarker(preview.dc, {50, 50}, DrOsnap::kEndpoint, 6, os::RGB(255, 0, 0), true);
    EXPECT_EQ(preview.Count(os::RGB(255, 0, 0)), 0);
    EXPECT_EQ(preview.Raw(50, 50), preview.Bgrx(os::RGB(255, 255, 255)));
    EXPECT_EQ(preview.Raw(44, 50), preview.Bgrx(0));

    // The aperture box: 2-pixel and 3-pixel arms at each corner.
    os::testing::Canvas box(100, 100);
    os::HPEN pen = os::CreatePen(os::PS_SOLID, 1, 0);
    os::HPEN old = box.dc->SelectObject(pen);
    DrawCornerMarks(box.dc, {50, 50}, 8);
    box.dc->SelectObject(old);
    os::DeleteObject(pen);
    EXPECT_EQ(box.Count(0), 4 * 4);
    EXPECT_EQ(box.Raw(42, 42), box.Bgrx(0));
    EXPECT_EQ(box.Raw(40, 40), box.Bgrx(os::RGB(255, 255, 255)));
}
