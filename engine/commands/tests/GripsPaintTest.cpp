// The selection's grips as the block painter draws them through the
// commands layer: visible grips only, nearly coincident ones once.
#include "CommandTestSupport.h"

#include "commands/input/DrGrips.h"
#include "database/aids/DrSelSettings.h"
#include "edit/selection/DrSelection.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"
#include "gdi/recorder.h"
#include "gdi/tests/canvas.h"

namespace {

class GripsPaintTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        SelSettings() = DrSelSettings{};
    }
    DrDbLine* Line(CGePoint a, CGePoint b) {
        DrDbLine* line = AddLine(model, a, b);
        line->Regen();
        model->UpdateExtents(line);
        return line;
    }
    size_t GripsDrawn() {
        os::testing::Canvas canvas(kWidth, kHeight);
        os::DcRecording rec;
        canvas.dc->SetRecorder(&rec);
        drawn = DrawGrips(*window, canvas.dc);
        canvas.dc->SetRecorder(nullptr);
        return rec.Of(os::DcOp::Polygon).size();
    }
    bool drawn = false;
};

}  // namespace

TEST_F(GripsPaintTest, VisibleGripsAreDrawnOnceEach) {
    EXPECT_EQ(GripsDrawn(), 0u);
    EXPECT_FALSE(drawn);
    DrDbLine* a = Line({50, 50}, {150, 50});
    SelectEntity(*model, a, true);
    const size_t one = GripsDrawn();
    EXPECT_TRUE(drawn);
    ASSERT_EQ(one, 3u);  // start, end, middle
    // A second line whose first grip lies 5 pixels from the last one drawn
    // (the first line's middle) adds its middle grip only: its end lies
    // outside the view.
    DrDbLine* b = Line({105, 50}, {105, 500});
    SelectEntity(*model, b, true);
    EXPECT_EQ(GripsDrawn(), 4u);

    // The block painter draws them in the grip fill colour.
    os::testing::Canvas picture(kWidth, kHeight);
    window->RenderTo(picture.dc, 1);
    const os::Point end = PixelOf(50, 50);
    EXPECT_EQ(picture.Raw(end.x, end.y), picture.Bgrx(os::COLORREF(SelSettings().gripColorF)));
}
