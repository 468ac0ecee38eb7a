// Off-screen pictures (bitmaps, BMP images, the host's pixel buffer), the
// block export, printing to PDF files, and cursor tracking of the
// anti-aliased and host-buffer modes.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "ViewTestSupport.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbLayerTable.h"
#include "entities/EntityClasses.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/raster/CWvDib.h"
#include "entities/raster/DrDbImageRef.h"
#include "entities/raster/RasterCreate.h"
#include "gdi/tests/canvas.h"
#include "sys/print.h"
#include "ui/commdlg.h"
#include "view/DrBlockExport.h"
#include "view/DrAaRenderer.h"
#include "view/DrPrinter.h"
#include "view/tests/WindowTestAccess.h"

namespace {

constexpr os::COLORREF kRed = 0x0000FF;

uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Pixel (x, y from the top) of a 24-bit bottom-up picture as 0xBBGGRR.
os::COLORREF PixelOf(const CWvDib& dib, int x, int y) {
    const uint8_t* p = dib.GetBits() + size_t(dib.GetRowCount() - 1 - y) * dib.m_stride + size_t(x) * 3;
    return os::RGB(p[2], p[1], p[0]);
}

class RenderTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        RegisterEntityClasses();
        drawing.Reset();
        model = drawing.GetModelSpace();
        window = DrWindow::Create(host, 0, 0, 0, 200, 100, 0);
        window->SetBlock(model, false);
        DrWindowTestAccess::PaintOptions(*window).showBasePoint = false;
        DrWindowTestAccess::PaintOptions(*window).backgroundColor = 0;
        window->SetView({0, 0, 200, 100}, true);
    }
    void TearDown() override {
        DrWindow::Delete(window);
        InitPrinterSettings();
        ViewTest::TearDown();
    }
    DrDbLine* RedLine(const CGePoint& a, const CGePoint& b) {
        DrDbLine* line = AddLine(model, a, b);
        line->SetColor(kRed);
        return line;
    }

    DrDrawing drawing;
    DrDbBlock* model = nullptr;
    DrWindow* window = nullptr;
};

}  // namespace

// ---- A paint cut short ----

namespace {

// A picture's pixels as 0xRRGGBB, row by row from the top.
std::vector<uint32_t> PixelsOf(const os::Surface& s) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) pixels.push_back(s.Get(x, y) & 0xFFFFFFu);
    return pixels;
}

// What the window shows: its drawing area's pixels.
std::vector<uint32_t> Shown(os::HWND hwnd) {
    os::HDC dc = os::GetDC(hwnd);
    std::vector<uint32_t> pixels = PixelsOf(*dc->GetSurface());
    os::ReleaseDC(hwnd, dc);
    return pixels;
}

// A host picture whose drawing takes a second of the test clock, so that a
// pass that draws it and more entities than it draws between looks for
// input finds its time gone.
int32_t SlowHostPicture(DrEventRecord*) {
    os::headless::AdvanceClock(1000);
    return 0;
}

}  // namespace

TEST_F(RenderTest, APaintCutShortByInputLeavesTheLastWholePictureShown) {
    GetEventRecord(kEventHostImage)->SetProc(&SlowHostPicture, 0, nullptr);
    DrDbImageRef* slow = NewImageRef(model);
    slow->SetFrameRaw({90, 45}, 20, 10, false);
    slow->SetHostPictureRaw(1);
    slow->Regen();
    uint32_t seed = 3;
    auto next = [&seed](double range) {
        seed = seed * 1664525u + 1013904223u;
        return range * double(seed >> 8) / double(1u << 24);
    };
    for (int i = 0; i < 60000; ++i) {
        const double x = next(200), y = next(100);
        AddLine(model, {x, y}, {x + next(6) - 3, y + next(6) - 3})->SetColor(int32_t(0x10101 * (1 + i % 200)));
    }
    const os::HWND area = window->Frame().hwnd;
    for (const int mode : {0, 10}) {
        window->SetRenderingParameters(mode, false);
        window->SetView({0, 0, 200, 100}, true);
        os::InvalidateRect(area, nullptr, false);
        os::UpdateWindow(area);
        const std::vector<uint32_t> before = Shown(area);
        // A zoom out, and a wheel step waiting while its picture is painted.
        window->SetView({-20, -10, 220, 110}, true);
        os::InvalidateRect(area, nullptr, false);
        os::headless::Wheel(area, 100, 50, 120);
        os::UpdateWindow(area);
        EXPECT_TRUE(Shown(area) == before) << "mode " << mode << ": a part of the new picture is shown";
        // The cursor overlays start from the last whole picture too.
        EXPECT_TRUE(PixelsOf(*os::GetBitmapSurface(window->Buffers().back)) == before) << "mode " << mode;
        if (mode == 10) {
            EXPECT_TRUE(PixelsOf(*os::GetBitmapSurface(window->Buffers().aaDib)) == before);
        }
        os::Rect update{};
        EXPECT_TRUE(os::GetUpdateRect(area, &update, false)) << "mode " << mode << ": no new picture asked for";
        // A picture of the drawing is never cut short: the same with the
        // step waiting as without.
        CWvDib waiting, handled;
        ASSERT_TRUE(window->Pictures().RenderAtScale({-20, -10, 220, 110}, 1.0, waiting));

        // Once the step is handled, its picture is shown whole: that of a
        // window painting the same view with no input waiting.
        os::headless::PumpMessages();
        ASSERT_TRUE(window->Pictures().RenderAtScale({-20, -10, 220, 110}, 1.0, handled));
        ASSERT_EQ(waiting.m_stride * waiting.GetRowCount(), handled.m_stride * handled.GetRowCount());
        EXPECT_EQ(std::memcmp(waiting.GetBits(), handled.GetBits(), size_t(waiting.m_stride) * waiting.GetRowCount()),
                  0)
            << "mode " << mode;
        DrWindow* other = DrWindow::Create(host, 0, 0, 0, 200, 100, 0);
        other->SetBlock(model, false);
        DrWindowTestAccess::PaintOptions(*other) = DrWindowTestAccess::PaintOptions(*window);
        other->SetView(window->ViewRect(), true);
        os::UpdateWindow(other->Frame().hwnd);
        EXPECT_TRUE(Shown(area) == Shown(other->Frame().hwnd)) << "mode " << mode;
        EXPECT_FALSE(Shown(area) == before) << "mode " << mode;
        other->SetBlock(nullptr, false);
        DrWindow::Delete(other);
    }
    GetEventRecord(kEventHostImage)->SetProc(nullptr, 0, nullptr);
}

// ---- Off-screen pictures ----

TEST_F(RenderTest, APictureAtAScaleShowsTheRectangleAndLeavesTheViewAlone) {
    RedLine({10, 0}, {10, 40});
    for (int32_t mode : {0, 10}) {
        window->SetRenderingParameters(mode, false);
        const CGeRect before = window->VisibleRect();
        CWvDib picture;
        ASSERT_TRUE(window->Pictures().RenderAtScale({0, 0, 40, 20}, 0.5, picture)) << mode;
        EXPECT_EQ(picture.GetWidth(), 80);
        EXPECT_EQ(picture.GetRowCount(), 40u);
        EXPECT_EQ(picture.GetBitCount(), 24);
        // x = 10 is column 20; the background elsewhere.
        EXPECT_EQ(PixelOf(picture, 20, 20) & 0xFF, 0xFFu) << mode;
        EXPECT_EQ(PixelOf(picture, 60, 20), 0u) << mode;
        EXPECT_EQ(window->VisibleRect().xmax, before.xmax);
        EXPECT_EQ(window->PixelWidth(), 200u);
        EXPECT_EQ(window->Paint().rasterRender, 0);
    }
    CWvDib none;
    EXPECT_FALSE(window->Pictures().RenderAtScale({0, 0, 0.5, 20}, 0.5, none));  // one column
    EXPECT_FALSE(window->Pictures().RenderAtScale({0, 0, 40, 20}, 0.0, none));
}

TEST_F(RenderTest, ABmpImageWidensTheViewToItsAspectAroundTheCentre) {
    window->SetView({0, 0, 100, 100}, true);
    window->SetPixelSize(100, 100, true);
    window->SetView({0, 0, 100, 100}, true);
    RedLine({0, 0}, {0, 100});  // the left edge of the square view
    const std::vector<uint8_t> bmp = window->Pictures().RenderToBmp(100, 50);
    ASSERT_EQ(bmp.size(), 54u + 50u * 300u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(Le32(bmp.data() + 2), bmp.size());
    EXPECT_EQ(Le32(bmp.data() + 10), 54u);
    EXPECT_EQ(Le32(bmp.data() + 18), 100u);
    EXPECT_EQ(Le32(bmp.data() + 22), 50u);
    CWvDib back;
    ASSERT_TRUE(back.LoadBmpMemory(bmp.data(), bmp.size(), true, true));
    // Twice as wide as high about the same centre: x = 0 lies a quarter in.
    int reddest = -1, best = 0;
    for (int x = 0; x < 100; ++x) {
        const int r = int(PixelOf(back, x, 25) & 0xFF);
        if (r > best) best = r, reddest = x;
    }
    EXPECT_NEAR(reddest, 25, 1);
    EXPECT_EQ(window->Pictures().RenderToBmp(10, 10).size(), 374u);

    // The render is no view change: the stored view rectangle stays, and
    // the host hears of none.
    Listen({kEventViewChanged});
    model->SetViewRect({1, 2, 3, 4});
    window->Pictures().RenderToBmp(10, 10);
    window->Pictures().RenderToBmpKeepView(10, 10);
    EXPECT_EQ(model->GetViewRect().xmax, 3.0);
    EXPECT_EQ(Count(kEventViewChanged), 0);
    EXPECT_TRUE(window->Pictures().RenderToBmp(0, 10).empty());
}

TEST_F(RenderTest, TheHostPixelBufferTakesOnlyTheDrawingAreasSize) {
    window->SetRenderingParameters(100, false);
    std::vector<uint8_t> pixels(200 * 100 * 4, 0x5A), out(200 * 100 * 4, 0);
    EXPECT_FALSE(window->Pictures().SetDisplayBuffer(pixels.data(), 201, 100));
    EXPECT_FALSE(window->Pictures().SetDisplayBuffer(pixels.data(), 200, 101));
    EXPECT_FALSE(window->Pictures().GetDisplayBuffer(out.data(), 100, 100));
    ASSERT_TRUE(window->Pictures().SetDisplayBuffer(pixels.data(), 200, 100));
    ASSERT_TRUE(window->Pictures().GetDisplayBuffer(out.data(), 200, 100));
    EXPECT_EQ(out, pixels);
    EXPECT_EQ(os::GetBitmapSurface(window->Buffers().back)->Get(3, 3), 0x5A5A5Au);  // what mode 100 shows

    // Resized to nothing, the buffers keep their default size.
    window->Resize(0, 0, 0, 0);
    EXPECT_EQ(os::GetBitmapSurface(window->Buffers().aaDib)->Width(), 320);
    EXPECT_EQ(os::GetBitmapSurface(window->Buffers().aaDib)->Height(), 240);
}

// A window in the GDI mode keeps its back buffer only: the 32-bit picture
// comes with a mode that draws or shows it (or the host's pixels), the
// overlay buffer with the first cursor overlay.
TEST_F(RenderTest, TheGdiModeKeepsOnlyTheBackBuffer) {
    os::UpdateWindow(window->Frame().hwnd);
    EXPECT_NE(window->Buffers().back, nullptr);
    EXPECT_EQ(window->Buffers().aaDib, nullptr);
    EXPECT_EQ(window->Buffers().back2, nullptr);
    window->Overlays().ShowCursorOverlays(10, 10, 0);
    EXPECT_NE(window->Buffers().back2, nullptr);

    std::vector<uint8_t> pixels(200 * 100 * 4, 0x5A), out(200 * 100 * 4, 0);
    ASSERT_TRUE(window->Pictures().SetDisplayBuffer(pixels.data(), 200, 100));
    EXPECT_NE(window->Buffers().aaDib, nullptr);
    ASSERT_TRUE(window->Pictures().GetDisplayBuffer(out.data(), 200, 100));
    EXPECT_EQ(out[0], 0x5A);  // the GDI mode's display buffer is the back buffer
    window->Resize(0, 0, 200, 100);
    EXPECT_EQ(window->Buffers().aaDib, nullptr);
    window->SetRenderingParameters(10, false);
    EXPECT_NE(window->Buffers().aaDib, nullptr);
}

TEST_F(RenderTest, TheAntiAliasedModePaintsIntoItsOwnPictureAndShowsIt) {
    RedLine({0, 50.5}, {200, 50.5});
    DrWindowTestAccess::PaintOptions(*window).backgroundColor = 0x302010;
    window->SetRenderingParameters(10, false);
    os::UpdateWindow(window->Frame().hwnd);
    os::InvalidateRect(window->Frame().hwnd, nullptr, false);
    os::UpdateWindow(window->Frame().hwnd);
    const auto aa = os::GetBitmapSurface(window->Buffers().aaDib);
    ASSERT_TRUE(aa);
    EXPECT_GT((aa->Get(100, 50) >> 16) & 0xFF, 0x80u);
    EXPECT_EQ(aa->Get(100, 10), 0x102030u);
    // The back buffer keeps the copy the cursor overlays start from.
    EXPECT_EQ(os::GetBitmapSurface(window->Buffers().back)->Get(100, 50), aa->Get(100, 50));
}

// The rendering option outlines anti-aliased polylines one pixel red over a
// green fill and draws nothing else: the right half, where a sample text
// would go, stays background.
TEST_F(RenderTest, TheRenderingOptionOutlinesPolylinesRedOverGreenAndDrawsNoSample) {
    const CGePoint points[] = {{10, 10}, {80, 10}, {45, 90}};
    DrDbPolyline* triangle = AddPolylineFromPoints(model, points, 3, false);
    ASSERT_NE(triangle, nullptr);
    triangle->SetColor(0xFF0000);
    DrWindowTestAccess::PaintOptions(*window).backgroundColor = 0x302010;
    window->SetRenderingParameters(10, true);
    os::InvalidateRect(window->Frame().hwnd, nullptr, false);
    os::UpdateWindow(window->Frame().hwnd);
    const auto aa = os::GetBitmapSurface(window->Buffers().aaDib);
    ASSERT_TRUE(aa);
    // World y up: (45, 40) lies inside the triangle, pixel row 100 - 40.
    EXPECT_EQ(aa->Get(45, 60) & 0xFFFFFF, 0x00FF00u);
    // The bottom side at world y 10 (pixel row 90): red, no blue pen.
    const uint32_t side = aa->Get(45, 90) & 0xFFFFFF;
    EXPECT_GT((side >> 16) & 0xFF, 0x80u) << std::hex << side;
    EXPECT_EQ(side & 0xFF, 0u) << std::hex << side;
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x) ASSERT_EQ(aa->Get(x, y) & 0xFFFFFF, 0x102030u) << x << ", " << y;

    // Without the option the polyline is its pen's colour and nothing fills it.
    window->SetRenderingParameters(10, false);
    os::InvalidateRect(window->Frame().hwnd, nullptr, false);
    os::UpdateWindow(window->Frame().hwnd);
    EXPECT_EQ(aa->Get(45, 60) & 0xFFFFFF, 0x102030u);
    EXPECT_GT(aa->Get(45, 90) & 0xFF, 0x80u);
}

TEST(LineFlags, DecodeIntoTwoFields) {
    int32_t a = -1, b = -1;
    DecodeLineFlags(0x1F, &a, b);
    EXPECT_EQ(a, 3 + 4);
    EXPECT_EQ(b, 3);
    DecodeLineFlags(0x09, nullptr, b);
    EXPECT_EQ(b, 2);
}

// ---- Block export ----

TEST_F(RenderTest, ThePackedBitmapFollowsTheRequestedSizes) {
    RedLine({0, 0}, {100, 50});
    int32_t error = -1;
    // The bitmap's size in pixels, its row of W x 3 bytes padded to a
    // multiple of 4 and the packed size 40 + rows x row, as written out.
    struct Case {
        int32_t width, height;
        int32_t w, h, row, size;
    };
    const Case cases[] = {{2000, 0, 2000, 1000, 6000, 40 + 1000 * 6000},
                          {300, 300, 300, 150, 900, 40 + 150 * 900},
                          {0, 25, 50, 25, 152, 40 + 25 * 152},
                          {101, 7, 101, 51, 304, 40 + 51 * 304}};
    for (const Case& c : cases) {
        const DrBlockExportRect r{0, 0, 100, 50, c.width, c.height};
        const int32_t size = BlockRasterizeToMemory(model, nullptr, r, error);
        ASSERT_EQ(size, c.size) << c.width << " x " << c.height;
        EXPECT_EQ(error, 0);
        std::vector<uint8_t> packed(static_cast<size_t>(size));
        ASSERT_EQ(BlockRasterizeToMemory(model, packed.data(), r, error), size);
        EXPECT_EQ(Le32(&packed[0]), 40u);
        EXPECT_EQ(int32_t(Le32(&packed[4])), c.w);
        EXPECT_EQ(int32_t(Le32(&packed[8])), c.h);
        EXPECT_EQ(packed[12] | packed[13] << 8, 1);
        EXPECT_EQ(packed[14] | packed[15] << 8, 24);
        EXPECT_EQ(Le32(&packed[16]), 0u);
        EXPECT_EQ(int32_t(Le32(&packed[20])), c.h * c.row);
        EXPECT_EQ(Le32(&packed[24]), 5905u);
        EXPECT_EQ(Le32(&packed[28]), 5905u);
        EXPECT_EQ(Le32(&packed[32]), 0u);
        EXPECT_EQ(Le32(&packed[36]), 0u);
    }

    // Swapped corners give the same picture.
    std::vector<uint8_t> a(40 + 50 * 300), b(a.size());
    ASSERT_EQ(BlockRasterizeToMemory(model, a.data(), {0, 0, 100, 50, 100, 0}, error), int32_t(a.size()));
    ASSERT_EQ(BlockRasterizeToMemory(model, b.data(), {100, 50, 0, 0, 100, 0}, error), int32_t(b.size()));
    EXPECT_EQ(a, b);
}

TEST_F(RenderTest, TheExportRefusesBadHandlesAndSizes) {
    int32_t error = -1;
    auto* layer = drawing.GetLayerTable()->AddLayer(u"L1", 1, nullptr, -3);
    EXPECT_EQ(BlockRasterizeToMemory(layer, nullptr, {0, 0, 100, 50, 100, 0}, error), 0);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(BlockRasterizeToMemory(model, nullptr, {0, 0, 100, 50, 0, 0}, error), 0);
    EXPECT_EQ(error, 0);
    // A flat rectangle without a width: no picture of a thousand million pixels.
    EXPECT_EQ(BlockRasterizeToMemory(model, nullptr, {0, 5, 100, 5, 0, 10}, error), 0);
    EXPECT_EQ(BlockRasterizeToMemory(model, nullptr, {5, 0, 5, 100, 100, 100}, error), 0);  // no width
    // All zero: the extents widened by 1 %, (0, 0)-(100, 100) for an empty block.
    EXPECT_EQ(BlockRasterizeToMemory(model, nullptr, {0, 0, 0, 0, 100, 0}, error), 40 + 100 * 300);
    // The stored view rectangle and the event switch are as they were.
    model->SetViewRect({1, 2, 3, 4});
    BlockRasterizeToMemory(model, nullptr, {0, 0, 100, 50, 100, 0}, error);
    EXPECT_EQ(model->GetViewRect().ymax, 4.0);
    EXPECT_TRUE(EventsEnabled());
}

TEST_F(RenderTest, TheSvgExportKeepsItsTextUntilItIsTaken) {
    RedLine({0, 0}, {100, 50});
    int32_t error = -1;
    const int32_t size = BlockRasterizeSvg(model, "Do_Not_Save", {0, 0, 100, 50, 200, 0}, 10, 1, 1.0, error);
    EXPECT_EQ(size, 40 + 100 * 600);
    const int32_t need = BlockGetSvgText(nullptr);
    ASSERT_GT(need, 1);
    EXPECT_EQ(BlockGetSvgText(nullptr), need);  // asking keeps the text
    std::string text(size_t(need), '\0');
    EXPECT_EQ(BlockGetSvgText(text.data()), 1);
    EXPECT_EQ(text.back(), '\0');
    // The line starts at the picture's left edge: the first corner is not
    // taken off the pixels again.
    EXPECT_NE(text.find("<polyline points=\"0,"), std::string::npos) << text;
    EXPECT_EQ(BlockGetSvgText(nullptr), 1);  // emptied

    BlockRasterizeSvg(model, "Do_Not_Save", {0, 0, 100, 50, 200, 0}, 10, 1, 1.0, error);
    const int32_t kept = BlockGetSvgText(nullptr);
    auto* layer = drawing.GetLayerTable()->AddLayer(u"L1", 1, nullptr, -3);
    EXPECT_EQ(BlockRasterizeSvg(layer, "Do_Not_Save", {0, 0, 100, 50, 200, 0}, 10, 1, 1.0, error), 0);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(BlockGetSvgText(nullptr), kept);
}

TEST_F(RenderTest, TheRasterExportWritesABitmapFile) {
    RedLine({0, 0}, {100, 50});
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "export_block.bmp";
    int32_t error = -1;
    EXPECT_EQ(BlockRasterizeToFile(model, file.u16string().c_str(), {0, 0, 100, 50, 50, 0}, error), 1);
    CWvDib back;
    ASSERT_TRUE(back.LoadFile(file.u16string().c_str()));
    EXPECT_EQ(back.GetWidth(), 50);
    EXPECT_EQ(back.GetRowCount(), 25u);
    std::filesystem::remove(file);
    EXPECT_EQ(BlockRasterizeToFile(model, u"/no/such/folder/x.bmp", {0, 0, 100, 50, 50, 0}, error), 0);
}

// ---- Bulge arcs in every paint route ----

TEST_F(RenderTest, BulgedSegmentsAreArcsInEveryPaintRoute) {
    // From (20, 60) to (180, 60) with bulge 0.5: the arc sags 40 below the
    // chord, through (100, 20), which is pixel (100, 80) of the window.
    DrDbPolyline* pl = NewPolyline(model, 0, false, nullptr);
    pl->AddVertex({20, 60}, 0.5, 0, 0);
    pl->AddVertex({180, 60}, 0, 0, 0);
    pl->SetBuilding(false);
    pl->SetColor(kRed);

    // Red within a pixel of (x, y) of the picture.
    auto red = [](const os::Surface& s, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (((s.Get(x + dx, y + dy) >> 16) & 0xFF) > 0x80) return true;
        return false;
    };
    struct Route {
        const char* name;
        std::function<void(os::Surface*&, CWvDib&, os::testing::Canvas&)> paint;
        int x, y;  // the pixel of (100, 20)
    };
    auto window = this->window;
    auto paintWindow = [window](int32_t mode) {
        return [window, mode](os::Surface*& shown, CWvDib&, os::testing::Canvas&) {
            window->SetRenderingParameters(mode, false);
            os::InvalidateRect(window->Frame().hwnd, nullptr, false);
            os::UpdateWindow(window->Frame().hwnd);
            shown = os::GetBitmapSurface(mode == 10 ? window->Buffers().aaDib : window->Buffers().back).get();
        };
    };
    auto offScreen = [window](int32_t mode) {
        return [window, mode](os::Surface*& shown, CWvDib& picture, os::testing::Canvas&) {
            window->SetRenderingParameters(mode, false);
            ASSERT_TRUE(window->Pictures().RenderAtScale({0, 0, 200, 100}, 1.0, picture));
            static std::shared_ptr<os::Surface> wrapped;
            wrapped = os::Surface::Wrap(picture.GetBits(), picture.GetWidth(), int(picture.GetRowCount()), 24, true);
            shown = wrapped.get();
        };
    };
    // The magnifier box (100 x 100, four times larger) sits at the right
    // of the 200 x 100 picture with the cursor at its centre.
    auto magnifier = [window](int32_t mode) {
        return [window, mode](os::Surface*& shown, CWvDib&, os::testing::Canvas& canvas) {
            DrWindowTestAccess::PaintOptions(*window).renderMode = mode;
            DrWindowTestAccess::View(*window).cursor = {100, 20};
            window->Navigation().SetMagnifier(true, 100, 100, 0, 0);
            DrAaRenderer& aa = DrAaRenderer::Engine();
            if (mode == 10) aa.Attach(&canvas.surface());
            window->Navigation().PaintMagnifier(canvas.dc);
            if (mode == 10) aa.Detach();
            window->Navigation().SetMagnifier(false, 100, 100, 0, 0);
            DrWindowTestAccess::PaintOptions(*window).renderMode = 0;
            shown = &canvas.surface();
        };
    };
    const Route routes[] = {
        {"window GDI", paintWindow(0), 100, 80},       {"window anti-aliased", paintWindow(10), 100, 80},
        {"off-screen GDI", offScreen(0), 100, 80},     {"off-screen anti-aliased", offScreen(10), 100, 80},
        {"magnifier GDI", magnifier(0), 150, 50},      {"magnifier anti-aliased", magnifier(10), 150, 50},
    };
    for (const Route& r : routes) {
        os::Surface* shown = nullptr;
        CWvDib picture;
        os::testing::Canvas canvas(200, 100, 0);
        r.paint(shown, picture, canvas);
        ASSERT_NE(shown, nullptr) << r.name;
        EXPECT_TRUE(red(*shown, r.x, r.y)) << r.name;
        if (r.x == 100) {
            EXPECT_FALSE(red(*shown, 100, 40)) << r.name;  // no chord
        }
    }
}

// ---- Wide segments ----

TEST_F(RenderTest, WideSegmentsAreFilledBandsInEveryWidthMode) {
    // Copied from a vertex list, as the creators build polylines: widths of
    // 10 about y = 70, and a taper from 0 to 20 about y = 25.
    DrDbPolyline source(model, 0);
    source.AddVertex({20, 70}, 0, 10, 10);
    source.AddVertex({180, 70}, 0, 10, 10);
    NewPolyline(model, 0, false, &source)->SetColor(kRed);
    DrDbPolyline taper(model, 0);
    taper.AddVertex({20, 25}, 0, 0, 20);
    taper.AddVertex({180, 25}, 0, 0, 0);
    NewPolyline(model, 0, false, &taper)->SetColor(kRed);

    for (int32_t widthMode : {0, 1, 2}) {
        for (int32_t mode : {0, 10}) {
            DrWindowTestAccess::PaintOptions(*window).penWidthMode = widthMode;
            window->SetRenderingParameters(mode, false);
            CWvDib picture;
            ASSERT_TRUE(window->Pictures().RenderAtScale({0, 0, 200, 100}, 1.0, picture));
            auto red = [&](int x, int y) { return (PixelOf(picture, x, 100 - y) & 0xFF) > 0x80; };
            const std::string what = std::to_string(widthMode) + "/" + std::to_string(mode);
            EXPECT_TRUE(red(100, 74)) << what;
            EXPECT_TRUE(red(100, 66)) << what;
            EXPECT_FALSE(red(100, 77)) << what;
            EXPECT_FALSE(red(100, 63)) << what;
            EXPECT_TRUE(red(160, 32)) << what;   // 17.5 wide at x = 160
            EXPECT_FALSE(red(40, 32)) << what;   // 2.5 wide at x = 40
        }
    }
}
