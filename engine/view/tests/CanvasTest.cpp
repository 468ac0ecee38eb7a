// The raster writer of the canvas: even-odd fills, opaque and translucent,
// with and without an outline.
#include <gtest/gtest.h>

#include "core/headless.h"
#include "gdi/recorder.h"
#include "gdi/tests/canvas.h"
#include "view/DrCanvas.h"

// Fills a square with a square hole into a white picture through the canvas, first opaque and
// bare, then translucent and outlined, and checks pixels on the ring, in the hole and outside
// together with the fill mode of the recorded calls.
TEST(DcCanvas, PathsOfSeveralContoursFillEvenOdd) {
    os::headless::Session session;
    // Both contours run the same way round, so a winding fill would paint the hole too.
    const os::Point pts[8] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}, {20, 20}, {40, 20}, {40, 40}, {20, 40}};
    const int contours[2] = {4, 4};
    struct Case {
        int alpha;
        bool outline;
        os::COLORREF ring;
    };
    // Red at alpha 128 over white leaves 255 - 128 = 127 of green and blue.
    for (const Case& c : {Case{255, false, os::RGB(255, 0, 0)}, Case{128, true, os::RGB(255, 127, 127)}}) {
        os::testing::Canvas picture(60, 60, 0xFFFFFF);
        os::DcRecording rec;
        picture.dc->SetRecorder(&rec);
        {
            DrDcCanvas canvas(picture.dc);
            canvas.SetPen(0x00FF00, 1, os::PS_SOLID);
            canvas.FillPath(pts, contours, 2, os::RGB(255, 0, 0), c.alpha, c.outline);
        }
        picture.dc->SetRecorder(nullptr);
        EXPECT_EQ(picture.dc->GetPixel(15, 30), c.ring) << c.alpha;
        EXPECT_EQ(picture.dc->GetPixel(30, 30), 0xFFFFFFu) << c.alpha;  // the hole
        EXPECT_EQ(picture.dc->GetPixel(5, 5), 0xFFFFFFu) << c.alpha;
        // This pixel is on the left edge of the outer contour.
        EXPECT_EQ(picture.dc->GetPixel(10, 30) == 0x00FF00, c.outline) << c.alpha;
        for (const os::DcCall& call : rec.calls) {
            if (call.op == os::DcOp::PolyPolygon) {
                EXPECT_EQ(call.polyFillMode, os::ALTERNATE);
            }
        }
    }
}
