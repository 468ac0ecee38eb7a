// The paint primitives inside and outside a paint pass, pens and brushes,
// the text painter's detail levels and layouts, paint fonts and paint images.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "ApiTestSupport.h"
#include "database/aids/DrSelSettings.h"
#include "api/DrPaintOptions.h"
#include "api/paint/CMpgon.h"
#include "api/paint/CPtsBuffer.h"
#include "entities/fonts/CWvFont.h"
#include "entities/fonts/CWvGlyph.h"
#include "entities/fonts/DrFontCatalogue.h"
#include "entities/raster/CWvDib.h"
#include "gdi/recorder.h"
#include "gdi/tests/canvas.h"
#include "geometry/CGePolyline.h"
#include "geometry/GeAngle.h"
#include "tin/CTinModel.h"
#include "view/CPaintObjects.h"
#include "view/DrViewOptions.h"
#include "view/tests/WindowTestAccess.h"

namespace {

// Fixture for drawing into an in-memory canvas while a recorder keeps each device call. A test
// hands its drawing code to Paint(), which runs it in the middle of a real window paint, and then
// checks return values, recorded calls or canvas pixels. The view of 100 x 80 units on 500 x 400
// pixels makes one unit 5 pixels both ways, which is the scale behind the pixel numbers in the
// tests.
class PaintPassTest : public ApiWindowTest {
protected:
    // The base class goes first because the window used below comes from it. Options and fonts are
    // shared by the whole program, so they are put into a known state before each test.
    void SetUp() override {
        ApiWindowTest::SetUp();
        ResetViewOptions();
        PaintOptions() = DrPaintOptions{};
        DrFontCatalogue::Get().Init();
        // A failure here leaves SetUp early. GoogleTest then skips the test body but still calls
        // TearDown.
        ASSERT_TRUE(LoadBuiltInFonts());
        window->SetView({0, 0, 100, 80}, true);
        canvas.dc->SetRecorder(&rec);
    }
    void TearDown() override {
        // The recorder has to be detached before the members go: rec is declared after canvas and
        // so is destroyed first, which would leave the device context pointing at a dead object.
        canvas.dc->SetRecorder(nullptr);
        drEventSetProc(102, nullptr, 0, nullptr);
        // Tests may leave images behind, as PrimitivesWorkOnlyInsideAPaint does, because the whole
        // list is emptied here.
        DeleteAllPaintImages();
        DrFontCatalogue::Get().Destroy();
        ResetViewOptions();
        ApiWindowTest::TearDown();
    }

    // Runs body once, inside the first raise of event 102 of one paint.
    void Paint(std::function<void()> body) {
        // The event procedure is a lambda without captures, so it cannot carry the body itself.
        // The body travels through the static slot of Body() instead.
        Body() = std::move(body);
        drEventSetProc(102, [](DrHandle) -> int32_t {
            if (Body()) {
                // The slot is emptied before the body runs, so a further raise of the event, even
                // one from within the body, finds nothing to call. The explicit nullptr is needed
                // because a moved-from std::function is in an unspecified state.
                auto b = std::move(Body());
                Body() = nullptr;
                b();
            }
            return 0;
        }, 0, nullptr);
        // Clearing here limits the recording to one paint. It still holds what the window draws by
        // itself as well as what the body draws, so tests that need the body's calls alone note
        // the call count first.
        rec.Clear();
        window->PaintGdi(canvas.dc, 0);
        // Once the procedure is gone, a body that was not reached cannot run later with dangling
        // references to the test's locals. Such a body shows up through result variables that keep
        // their starting values.
        drEventSetProc(102, nullptr, 0, nullptr);
    }
    // One slot serves all tests, so Paint() must not be called from inside a body.
    static std::function<void()>& Body() {
        static std::function<void()> body;
        return body;
    }
    // The polylines drawn since the paint began (point runs of Polyline calls).
    std::vector<std::vector<os::Point>> Polylines() const {
        std::vector<std::vector<os::Point>> out;
        // The points are copied, so a returned list stays valid after the next Paint() clears the
        // recorder.
        for (const os::DcCall* c : rec.Of(os::DcOp::Polyline)) out.push_back(c->points);
        return out;
    }

    os::testing::Canvas canvas{500, 400};
    os::DcRecording rec;
};

// Runs one table of calls twice, first outside a paint, where they must return 0, and then inside
// one, where they must return 1. Wrong handles are tried afterwards in a paint of their own.
TEST_F(PaintPassTest, PrimitivesWorkOnlyInsideAPaint) {
    void* buffer = drPaint_CreatePtbuf();
    drPaint_PtbufAddLine(buffer, 10, 10, 20, 20);
    void* mpgon = drPaint_CreateMpgon();
    drPaint_MpgonAddPgon(mpgon, buffer);
    void* image = drPaint_ImageAdd(1);
    // The last entry selects a pen id that was never created, which gives 0 both inside and
    // outside a paint. Adding 1 turns that into 1, so it fits the check for 1 inside and needs its
    // own expected value outside.
    const std::vector<std::function<int32_t()>> calls = {
        [&] { return drPaint_DrawLine(window, 0, 0, 10, 10); },
        [&] { return drPaint_DrawRect2(window, 0, 0, 10, 10); },
        [&] { return drPaint_DrawRect(window, 5, 5, 0, 0); },
        [&] { return drPaint_DrawXline(window, 50, 40, 0.3, 0); },
        [&] { return drPaint_DrawPoint(window, 50, 40, 1, 2); },
        [&] { return drPaint_DrawCPrompt(window, 10, 10, 0, u"prompt"); },
        [&] { return drPaint_DrawPickBox(window); },
        [&] { return drPaint_DrawPtbuf(window, buffer, 0); },
        [&] { return drPaint_DrawMpgon(window, mpgon, 1, 1); },
        [&] { return drPaint_DrawHatch(window, mpgon); },
        [&] { return drPaint_DrawImage(window, image, 10, 10, 0.1, 0, 0, nullptr); },
        [&] { return drPaint_DrawText(window, 10, 10, u"AB"); },
        [&] { return drPaint_DrawTextBC(window, 0, 0.5, 3, 0, u"12"); },
        [&] { return drPaint_PenSelectID(window, 3) + 1; },
    };
    // 77 is a marker. It must still be there after both rounds, which shows that these calls
    // neither set nor clear the error code, even when they return 0.
    DrApiError::SetCode(77);
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i](), i + 1 == calls.size() ? 1 : 0) << i;
    EXPECT_EQ(drPaint_PenCreate(window, 1, 0, 1, 0), nullptr);
    std::vector<int32_t> inside;
    Paint([&] {
        for (const auto& call : calls) inside.push_back(call());
    });
    // This also proves that the body ran, and it guards the indexing in the next loop.
    ASSERT_EQ(inside.size(), calls.size());
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(inside[i], 1) << i;
    EXPECT_EQ(DrApiError::Code(), 77);

    // A deleted or foreign window, and bad objects, fail inside the paint too.
    std::vector<int32_t> bad;
    Paint([&] {
        // Handles are checked by kind: a multipolygon is refused as a point buffer, and a point
        // buffer is refused as a multipolygon or an image. Null grids and terrains and an image
        // with all-zero placement are refused too.
        bad = {drPaint_DrawLine(host, 0, 0, 1, 1), drPaint_DrawPtbuf(window, mpgon, 0),
               drPaint_DrawMpgon(window, buffer, 0, 0), drPaint_DrawImage(window, buffer, 0, 0, 1, 0, 0, nullptr),
               drPaint_DrawImage2(window, image, 0, 0, 0, 0, 0, 0, nullptr), drPaint_DrawGrid(window, nullptr, 0, 0, 0),
               drPaint_DrawTIN(window, nullptr),
               // Exactly on the edge of the view.
               drPaint_DrawPoint(window, window->VisibleRect().xmin, 40, 1, 2)};
    });
    for (size_t i = 0; i < bad.size(); ++i) EXPECT_EQ(bad[i], 0) << i;
    drPaint_DeletePtbuf(buffer);
    drPaint_DeleteMpgon(mpgon);
}

// Draws four terrain points and their boundary through the API and counts the recorded shapes. The
// terrain model is shared, so it is reset both before and after.
TEST_F(PaintPassTest, TheTerrainIsDrawnAsTheWindowDrawsIt) {
    ResetTinModel();
    CTinModel& model = TinModel();
    // With every switch off except the two set below, the model has just points and boundary to
    // draw, which makes the counts exact.
    for (uint8_t& sw : model.m_switches) sw = 0;
    model.m_switches[kTinShowPoints] = 1;
    model.m_switches[kTinShowBoundary] = 1;
    CGePolyline outline;
    for (const CGePoint& p : {CGePoint{10, 10}, CGePoint{10, 70}, CGePoint{90, 70}, CGePoint{90, 10}}) {
        CTinPoint* point = model.AddPoint(p.x, p.y, 0);
        // The vertex carries the index of the terrain point just added, so the point has to exist
        // before its vertex.
        outline.AddVertex(p, int32_t(point->m_index), 0.0, nullptr);
    }
    ASSERT_TRUE(model.BndSetFromPline(outline));
    // The starting values are the opposite of the expected ones, so the test fails if the body
    // never runs.
    int32_t drawn = 0, foreign = 1;
    size_t squares = 0, boundaries = 0;
    Paint([&] {
        // The window may have drawn something before the event was raised. Counting from here
        // leaves that out.
        const size_t before = rec.calls.size();
        drawn = drPaint_DrawTIN(window, &model);
        foreign = drPaint_DrawTIN(window, window);
        for (size_t i = before; i < rec.calls.size(); ++i) {
            const os::DcCall& c = rec.calls[i];
            if (c.op == os::DcOp::Rectangle) ++squares;
            // The boundary is told apart from other polylines by its pen: 2 wide and in the
            // model's boundary colour.
            if (c.op == os::DcOp::Polyline && c.pen.lopnWidth.x == 2 &&
                c.pen.lopnColor == model.m_colours[kTinColBoundary])
                ++boundaries;
        }
    });
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(foreign, 0);
    EXPECT_EQ(squares, 4u);  // the points
    EXPECT_EQ(boundaries, 1u);
    ResetTinModel();
}

TEST_F(PaintPassTest, ThePickBoxSurroundsTheCursorPixelOrMarksIt) {
    // The fixture's own SetUp and TearDown do not touch this setting, so the test saves it and
    // puts it back.
    const int savedSize = SelSettings().pickBoxSize;
    DrWindowTestAccess::View(*window).cursorPx = 50;
    DrWindowTestAccess::View(*window).cursorPy = 40;
    SelSettings().pickBoxSize = 3;
    Paint([&] { EXPECT_EQ(drPaint_DrawPickBox(window), 1); });
    ASSERT_EQ(Polylines().size(), 1u);
    // The box reaches pickBoxSize pixels to each side of the cursor: 50 - 3 = 47 to 50 + 3 = 53
    // across, and 37 to 43 down. The first corner is repeated to close it.
    EXPECT_EQ(Polylines()[0], (std::vector<os::Point>{{47, 37}, {53, 37}, {53, 43}, {47, 43}, {47, 37}}));
    // A pick box of size 0 is a single pixel.
    SelSettings().pickBoxSize = 0;
    Paint([&] { EXPECT_EQ(drPaint_DrawPickBox(window), 1); });
    EXPECT_TRUE(Polylines().empty());
    const auto pixels = rec.Of(os::DcOp::SetPixel);
    ASSERT_EQ(pixels.size(), 1u);
    EXPECT_EQ(pixels[0]->points.at(0), (os::Point{50, 40}));
    SelSettings().pickBoxSize = savedSize;
}

// Objects are created and selected in one paint and asked for again in a second, where both the
// old pen pointer and the old brush id must be unknown.
TEST_F(PaintPassTest, PensAndBrushesLiveForOnePaint) {
    void* pen = nullptr;
    CPaintBrush* solid = nullptr;
    CPaintBrush* hatched = nullptr;
    Paint([&] {
        pen = drPaint_PenCreate(window, 9, 0xFF, 0, 1);
        solid = static_cast<CPaintBrush*>(drPaint_BrushCreate(window, 4, 0x00FF00, 0, 128));
        hatched = static_cast<CPaintBrush*>(drPaint_BrushCreate(window, 5, 0x00FF00, 3, 128));
        // Inside a body a failed ASSERT leaves just the lambda; the rest of the test goes on.
        ASSERT_NE(pen, nullptr);
        EXPECT_EQ(drPaint_PenSelect(window, pen), 1);
        EXPECT_EQ(drPaint_PenSelectID(window, 9), 1);
        EXPECT_EQ(drPaint_PenSelectID(window, 10), 0);
        ASSERT_TRUE(solid && hatched);
        EXPECT_EQ(solid->m_nAlpha, 128);
        // Both brushes ask for an alpha of 128, but only the solid one, with hatch 0, keeps it. A
        // hatched brush is made opaque.
        EXPECT_EQ(hatched->m_nAlpha, 255);
        EXPECT_EQ(hatched->m_nHatch, 3);
        EXPECT_EQ(drPaint_BrushSelectID(window, 4), 1);
        // Selecting a brush shows in the window's paint state, by id here and by pointer below.
        EXPECT_EQ(window->Paint().fillAlpha, 128);
        EXPECT_EQ(drPaint_BrushSelect(window, hatched), 1);
        EXPECT_EQ(window->Paint().fillHatch, 3);
    });
    // Starting at -1 separates "refused" (0) from "the body did not run".
    int32_t again = -1, againBrush = -1;
    Paint([&] {
        again = drPaint_PenSelect(window, pen);
        againBrush = drPaint_BrushSelectID(window, 4);
    });
    EXPECT_EQ(again, 0);
    EXPECT_EQ(againBrush, 0);
}

TEST_F(PaintPassTest, SmallTextsDrawBoxesLargerOnesTheirGlyphs) {
    CWvFont* font = GetLoadedFont(0);
    const uint32_t contours = font->GetGlyph(u'A', true)->m_contourCount + font->GetGlyph(u'B', true)->m_contourCount;
    // The box version gives two polylines, so the glyphs must have more than two contours between
    // them for the two outcomes to differ.
    ASSERT_GT(contours, 2u);
    const double pixel = window->ScaleX();
    for (int pixels : {8, 9}) {
        // The height property is in drawing units, so the pixel height is multiplied by the units
        // per pixel: 8 pixels are 1.6 units and 9 are 1.8. The switch from boxes to glyphs lies
        // between these two.
        drPropPutFloat(nullptr, 142, pixels * pixel);
        Paint([&] { drPaint_DrawText(window, 10, 10, u"A B"); });
        const auto lines = Polylines();
        if (pixels == 8) {
            ASSERT_EQ(lines.size(), 2u);  // one closed box per visible character
            for (const auto& l : lines) {
                ASSERT_EQ(l.size(), 5u);
                EXPECT_EQ(l.front(), l.back());
            }
        } else {
            EXPECT_EQ(lines.size(), contours);
        }
    }
    // A text outside the view is culled glyph by glyph.
    drPropPutFloat(nullptr, 142, 3.0);
    Paint([&] { drPaint_DrawText(window, 500, 500, u"AB"); });
    EXPECT_TRUE(Polylines().empty());
}

// Mode 11 stretches the text from the first point to the second. It has to work with its own
// height for that, yet properties 141 and 142 must read the same afterwards.
TEST_F(PaintPassTest, FittedTextSpansThePointsAndKeepsTheSettings) {
    drPropPutFloat(nullptr, 142, 2.0);
    drPropPutInt(nullptr, 141, 4);
    int32_t result = -1;
    Paint([&] { result = drPaint_DrawText2(window, 0, 0, 100, 0, 11, u"HI"); });
    // Unlike the primitives in the first test, this function returns 0 although it has drawn; the
    // polylines are the proof of drawing.
    EXPECT_EQ(result, 0);
    // If nothing is drawn, this value stays and the comparison below fails.
    int right = -1000000;
    for (const auto& l : Polylines())
        for (const os::Point& p : l) right = std::max(right, p.x);
    EXPECT_NEAR(right, window->ToPixel(100, 0).x, 1);
    EXPECT_DOUBLE_EQ(drPropGetFloat(nullptr, 142), 2.0);
    EXPECT_EQ(drPropGetInt(nullptr, 141), 4);
    // Another mode or coinciding points draw nothing.
    Paint([&] {
        // The first call differs in its mode, 13. The second uses mode 12 with both points at (5,
        // 5), which leaves no direction or length to fit to.
        drPaint_DrawText2(window, 0, 0, 100, 0, 13, u"HI");
        drPaint_DrawText2(window, 5, 5, 5, 5, 12, u"HI");
    });
    EXPECT_TRUE(Polylines().empty());
}

TEST_F(PaintPassTest, ArcTextAndBarcodeCaptions) {
    std::vector<int32_t> results;
    // Centred on the top of the circle of radius 10 about (50, 40), height
    // 3. Outside: clockwise, standing on the circle (glyph tops outwards),
    // A left of the top. Inside: counter-clockwise, hanging from it (tops
    // to the centre, base line on the circle of 13), A right of the top.
    struct Case {
        int32_t outside;
        int firstSide;  // -1 left of the top, +1 right of it
    };
    for (const Case& k : {Case{1, -1}, Case{0, 1}}) {
        SCOPED_TRACE(k.outside);
        Paint([&] { results.push_back(drPaint_DrawArcText(window, u"ARC", 50, 40, 10, kGePi / 2, k.outside, 3, 1, 1)); });
        const os::Point c = window->ToPixel(50, 40);
        // Pixels per drawing unit, measured over 10 units, so that distances below can be compared
        // with the radius and height passed in.
        const double unit = (window->ToPixel(60, 40).x - c.x) / 10.0;
        const auto lines = Polylines();
        // Three letters give at least three polylines. Stopping here also protects the use of
        // lines[0] and lines[1] below.
        ASSERT_GE(lines.size(), 3u);
        int left = 1000000, right = -1000000;
        double nearest = 1e9, farthest = 0;
        for (const auto& l : lines)
            for (const os::Point& p : l) {
                const double d = std::hypot(p.x - c.x, p.y - c.y) / unit;
                nearest = std::min(nearest, d);
                farthest = std::max(farthest, d);
                // Pixel y grows downwards, so a smaller y is higher up. All ink must lie more than
                // 5 units above the centre, that is, around the top of the circle.
                EXPECT_LT(p.y, c.y - 5 * unit);
                left = std::min(left, p.x);
                right = std::max(right, p.x);
            }
        // Ink between the circles of 10 and 13, a pixel of rounding aside.
        EXPECT_GE(nearest, 10 - 0.3);
        EXPECT_LE(farthest, 13 + 0.3);
        EXPECT_GE(farthest, 12);  // the glyphs reach most of the height
        // Polylines come in text order, so the first belongs to the A and the last to the C. They
        // must lie on opposite sides of the centre, and the sides swap between the two cases.
        for (const os::Point& p : lines.front()) EXPECT_EQ(p.x < c.x, k.firstSide < 0) << p.x;
        for (const os::Point& p : lines.back()) EXPECT_EQ(p.x > c.x, k.firstSide < 0) << p.x;
        EXPECT_NEAR((left + right) / 2.0, c.x, 0.5 * unit);
        // Near the circle of 10 stand the A's feet outside (wide apart) and
        // its apex inside (one narrow tip).
        int nearLeft = 1000000, nearRight = -1000000;
        // The first two polylines are taken as the A. Of these, points less than 0.8 units beyond
        // the circle of 10 are measured for width: at least 1.5 units (7.5 pixels) for the feet,
        // at most 0.8 units (4 pixels) for the tip.
        for (const auto& l : {lines[0], lines[1]})
            for (const os::Point& p : l)
                if (std::hypot(p.x - c.x, p.y - c.y) / unit < 10.8) {
                    nearLeft = std::min(nearLeft, p.x);
                    nearRight = std::max(nearRight, p.x);
                }
        // Fails if no point was near the circle, since the two starting values are then still
        // crossed over.
        ASSERT_LE(nearLeft, nearRight);
        if (k.outside) EXPECT_GE(nearRight - nearLeft, 1.5 * unit);
        else EXPECT_LE(nearRight - nearLeft, 0.8 * unit);
    }
    // A working radius of 0 or less draws nothing.
    Paint([&] {
        results.push_back(drPaint_DrawArcText(window, u"ARC", 50, 40, 0, 0, 1, 3, 1, 0));
        results.push_back(drPaint_DrawArcText(window, u"ARC", 50, 40, -5, 0, 0, 3, 1, 0));
    });
    EXPECT_TRUE(Polylines().empty());
    // Covers the two drawn texts and the two refused ones: the return value is 0 in each case and
    // says nothing about drawing.
    for (int32_t r : results) EXPECT_EQ(r, 0);

    void* mpgon = drPaint_CreateMpgon();
    // The multipolygon is not drawn in this test, so its bars do not mix with the caption's
    // polylines.
    ASSERT_EQ(drPaint_MpgonAddBarcode(mpgon, 7, 20, 30, 40, 15, u"4006381333931"), 1);
    std::vector<int32_t> caption;
    Paint([&] {
        // The third call is the good one. The first differs from it in the last number (3 instead
        // of 0) and the second in the one before it (0 instead of 3), and each change alone makes
        // the call return 0.
        caption = {drPaint_DrawTextBC(window, 0, 0.2, 3, 3, u"4006381333931"),
                   drPaint_DrawTextBC(window, 0, 0.2, 0, 0, u"4006381333931"),
                   drPaint_DrawTextBC(window, 0, 0.2, 3, 0, u"4006381333931")};
    });
    EXPECT_EQ(caption, (std::vector<int32_t>{0, 0, 1}));
    // The first digit ends left of A0; all glyphs hang below the base line.
    const PaintBarcodeCaption& a = BarcodeCaption();
    const os::Point anchor = window->ToPixel(a.anchors[0].x, a.anchors[0].y);
    const auto lines = Polylines();
    ASSERT_FALSE(lines.empty());
    int firstRight = -1000000;
    for (const os::Point& p : lines.front()) {
        firstRight = std::max(firstRight, p.x);
        EXPECT_GT(p.y, anchor.y);
    }
    // The one pixel allows for rounding to whole pixels.
    EXPECT_LE(firstRight, anchor.x + 1);
    drPaint_DeleteMpgon(mpgon);
}

TEST_F(PaintPassTest, PaintFontsAndTheWatermark) {
    void* font = drPaint_FontOpenDR(u"COMPLEX");
    ASSERT_NE(font, nullptr);
    // The name was asked for in capitals, so the lookup ignores case.
    EXPECT_EQ(static_cast<CWvFont*>(font)->m_name, u"complex");
    EXPECT_EQ(drPaint_FontSelect(window, font), 0);  // outside a paint
    Paint([&] { EXPECT_EQ(drPaint_FontSelect(window, font), 1); });
    // The selected font is still set after the paint has ended, unlike pens and brushes, so
    // closing the font has to clear this pointer.
    EXPECT_EQ(window->Paint().font, font);
    // Closing it takes it off the window; table fonts are not the host's.
    EXPECT_EQ(drPaint_FontClose(GetLoadedFont(0)), 0);
    EXPECT_EQ(drPaint_FontClose(font), 1);
    EXPECT_EQ(window->Paint().font, nullptr);
    EXPECT_EQ(drPaint_FontClose(font), 0);
    // An unknown name still yields a font, with as many glyphs as the first loaded one. It belongs
    // to the caller and must be closed like any other.
    void* fallback = drPaint_FontOpenDR(u"no such font");
    EXPECT_EQ(static_cast<CWvFont*>(fallback)->m_glyphCount, GetLoadedFont(0)->m_glyphCount);
    EXPECT_EQ(drPaint_FontClose(fallback), 1);

    // The watermark leaves its settings behind and the window without a font.
    drPropPutInt(nullptr, 141, 2);
    drPropPutFloat(nullptr, 143, 2.0);
    ViewOptions().watermarkText[0] = u'W';
    // The body is empty because the window draws the watermark by itself during the paint.
    Paint([] {});
    // "W" of 50 pixels, centred on the view's middle (250, 200) both ways,
    // with a 1-pixel pen of the watermark colour (red by default).
    int left = 1000000, right = -1000000, top = 1000000, bottom = -1000000;
    int strokes = 0;
    for (const os::DcCall* c : rec.Of(os::DcOp::Polyline)) {
        EXPECT_EQ(c->pen.lopnColor, os::RGB(255, 0, 0));
        // Width 0 passes as well, since GDI draws such a pen one pixel wide.
        EXPECT_LE(c->pen.lopnWidth.x, 1);
        ++strokes;
        for (const os::Point& p : c->points) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
    }
    ASSERT_GT(strokes, 0);
    EXPECT_NEAR((left + right) / 2.0, 250, 3);
    EXPECT_NEAR((top + bottom) / 2.0, 200, 3);
    // The 50 pixels get one more for rounding. The lower limit of 25 accepts a letter that does
    // not fill the full text height.
    EXPECT_LE(bottom - top, 51);
    EXPECT_GE(bottom - top, 25);
    bool red = false;
    // Walks along the middle row, which the strokes of the W must cross, to show that the colour
    // reached the canvas and not just the recorder.
    for (int x = left; x <= right && !red; ++x) red = canvas.Raw(x, (top + bottom) / 2) == canvas.Bgrx(os::RGB(255, 0, 0));
    EXPECT_TRUE(red);
    EXPECT_EQ(drPropGetInt(nullptr, 141), 4);
    EXPECT_DOUBLE_EQ(drPropGetFloat(nullptr, 143), 1.0);
    // The height setting: 50 pixels of 0.2 drawing units (100 units over
    // 500 pixels).
    EXPECT_DOUBLE_EQ(drPropGetFloat(nullptr, 142), 10.0);
    EXPECT_EQ(window->Paint().font, nullptr);
}

// With properties 132 and 133 on, drawing empties the point buffer and the multipolygon. The shape
// lies outside the view, so this must happen, and the calls must return 1, even when nothing is
// visible.
TEST_F(PaintPassTest, PointBuffersAndMultipolygonsClearAfterDrawingWhenAsked) {
    drPropPutBool(nullptr, 132, 1);
    drPropPutBool(nullptr, 133, 1);
    void* buffer = drPaint_CreatePtbuf();
    drPaint_PtbufAddLine(buffer, 1000, 1000, 1010, 1010);  // outside the view
    void* mpgon = drPaint_CreateMpgon();
    drPaint_MpgonAddPgon(mpgon, buffer);
    Paint([&] {
        EXPECT_EQ(drPaint_DrawPtbuf(window, buffer, 0), 1);
        EXPECT_EQ(drPaint_DrawMpgon(window, mpgon, 0, 0), 1);
    });
    EXPECT_TRUE(Polylines().empty());
    EXPECT_EQ(PtbufFromHandle(buffer)->m_points.m_count, 0u);
    EXPECT_EQ(drPropGetInt(mpgon, 631), 0);
    drPaint_DeletePtbuf(buffer);
    drPaint_DeleteMpgon(mpgon);
}

// Follows two images through their life: list order, pixels, size changes, copying and deletion.
// Calls on a deleted image must return 0.
TEST_F(PaintPassTest, PaintImages) {
    void* image = drPaint_ImageAdd(7);
    void* second = drPaint_ImageAdd(7);
    // Two images may share an id. The search by id gives the one added first, and the list keeps
    // the order of adding.
    EXPECT_EQ(drPaint_ImageGetByID(7), image);
    EXPECT_EQ(drPaint_ImageGetFirst(), image);
    EXPECT_EQ(drPaint_ImageGetNext(image), second);
    EXPECT_EQ(drPaint_ImageGetNext(second), nullptr);
    // A reference to the image's own bitmap, so each later check through it sees the current state
    // of image, including what is copied into it.
    const CWvDib& dib = static_cast<CPaintImage*>(image)->m_dib;
    EXPECT_EQ(dib.GetWidth(), 100);
    EXPECT_EQ(dib.GetRowCount(), 100u);
    EXPECT_EQ(dib.GetBitCount(), 24);
    // ASSERT stops at the first wrong byte instead of reporting thousands of them.
    for (uint32_t i = 0; i < dib.GetImageSize(); ++i) ASSERT_EQ(dib.GetBits()[i], 0) << i;

    EXPECT_EQ(drPaint_ImageSetPixel(image, 99, 99, 1, 2, 3), 1);
    // A pixel takes 3 bytes, so column 99 starts at 99 * 3 = 297. Blue (3) is stored there and red
    // (1) two bytes later, at 299.
    EXPECT_EQ(dib.GetBits()[99 * dib.m_stride + 297], 3);  // blue first
    EXPECT_EQ(dib.GetBits()[99 * dib.m_stride + 299], 1);
    // Valid columns are 0 to 99, so 100 is the first one outside.
    EXPECT_EQ(drPaint_ImageSetPixel(image, 100, 0, 1, 2, 3), 0);
    EXPECT_EQ(drPaint_ImageSetPixel(image, 0, -1, 1, 2, 3), 0);
    EXPECT_EQ(drPaint_ImageRotate(image, 0.0), 0);
    // Mode 9 is accepted but changes nothing, as the width stays 100. A width of 1 is refused
    // below, even with mode 1.
    EXPECT_EQ(drPaint_ImageResize(image, 50, 50, 9), 1);
    EXPECT_EQ(dib.GetWidth(), 100);
    EXPECT_EQ(drPaint_ImageResize(image, 1, 50, 1), 0);
    // Copying an image onto itself must succeed without losing the picture; the pixel set above is
    // checked again.
    EXPECT_EQ(drPaint_ImageCopy(image, image), 1);
    EXPECT_EQ(dib.GetBits()[99 * dib.m_stride + 299], 1);

    ASSERT_EQ(drPaint_ImageCreate(second, 200, 100), 1);
    void* outline = drPaint_ImageGetPtbuf(second, kGePi / 2);
    ASSERT_NE(outline, nullptr);
    // The corners (0,0), (0,1), (1,1), (1,0) of the unit square, turned a quarter
    // counter-clockwise about its centre: (0,0) goes to (1,0). The outline is in these unit
    // coordinates, not in the 200 x 100 pixels of the image.
    const double expected[4][2] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
    int k = 0;
    for (const CGeVertex* v = PtbufFromHandle(outline)->m_points.GetFirst(); v; v = v->Next(), ++k) {
        // Keeps k inside the table if there are too many vertices; the check after the loop
        // catches too few.
        ASSERT_LT(k, 4);
        EXPECT_NEAR(v->x, expected[k][0], 1e-9);
        EXPECT_NEAR(v->y, expected[k][1], 1e-9);
    }
    EXPECT_EQ(k, 4);
    // Another kind of object is no image.
    EXPECT_EQ(drPaint_ImageGray(outline), 0);
    // The outline is a point buffer of the caller's own and is released like one.
    EXPECT_EQ(drPaint_DeletePtbuf(outline), 1);
    EXPECT_EQ(drPaint_ImageGetPtbuf(second, 0.0), nullptr);

    // The copy takes the picture and the name; a failed create leaves no picture.
    static_cast<CPaintImage*>(second)->m_szName[0] = u'n';
    // The source comes first and the target second: image takes over the 200-pixel width of
    // second.
    EXPECT_EQ(drPaint_ImageCopy(second, image), 1);
    EXPECT_EQ(dib.GetWidth(), 200);
    EXPECT_EQ(static_cast<CPaintImage*>(image)->m_szName[0], u'n');
    EXPECT_EQ(drPaint_ImageCreate(second, 1, 100), 0);
    EXPECT_FALSE(static_cast<CPaintImage*>(second)->m_dib.HasPixels());

    // A missing file keeps the picture.
    EXPECT_EQ(drPaint_ImageLoad(image, u"/no/such/picture.bmp"), 0);
    EXPECT_EQ(dib.GetWidth(), 200);

    EXPECT_EQ(drPaint_ImageDelete(second), 1);
    // The old handle is used on purpose after deletion, both as the object itself and, in the last
    // call, as the target of a copy.
    for (int32_t r : {drPaint_ImageDelete(second), drPaint_ImageFlip(second, 1, 1), drPaint_ImageGray(second),
                      drPaint_ImageCreate(second, 10, 10), drPaint_ImageCopy(image, second)})
        EXPECT_EQ(r, 0);
    EXPECT_EQ(drPaint_ImageGetNext(second), nullptr);
    EXPECT_EQ(drPaint_ImageGray(image), 1);
    // Converting to grey changes the format from 24 to 8 bits per pixel, so the 3-byte offsets
    // used above no longer apply.
    EXPECT_EQ(dib.GetBitCount(), 8);
}

// Passes the shared model, a separate model and a window to the same call. Only the first may
// draw, which is checked by return value, by call count and by pixels.
TEST_F(PaintPassTest, OnlyTheEnginesTerrainModelIsDrawn) {
    ResetTinModel();
    CTinModel& engine = TinModel();
    CTinPoint* a = engine.AddPoint(10, 10, 0);
    CTinPoint* b = engine.AddPoint(60, 10, 0);
    CTinPoint* c = engine.AddPoint(10, 50, 0);
    ASSERT_NE(engine.AddTrian(a, b, c), nullptr);
    // A model of its own (as a file reader makes) is not the engine's.
    CTinModel other;
    std::vector<int32_t> results;
    size_t before = 0, afterEngine = 0, afterOthers = 0;
    Paint([&] {
        // Positions are kept as indexes because the list of calls grows during the paint, which
        // could invalidate iterators.
        before = rec.calls.size();
        results = {drPaint_DrawTIN(window, &engine)};
        afterEngine = rec.calls.size();
        results.push_back(drPaint_DrawTIN(window, &other));
        results.push_back(drPaint_DrawTIN(window, window));
        afterOthers = rec.calls.size();
    });
    EXPECT_EQ(results, (std::vector<int32_t>{1, 0, 0}));
    EXPECT_GT(afterEngine, before);        // the triangle was drawn
    // The triangle's closed outline through the corners' pixels, in the
    // model's triangle colour; each point a 3 x 3 square in its colour.
    const os::Point pa = window->ToPixel(10, 10), pb = window->ToPixel(60, 10), pc = window->ToPixel(10, 50);
    const auto outline = std::find_if(rec.calls.begin() + before, rec.calls.begin() + afterEngine,
                                      [](const os::DcCall& c) { return c.op == os::DcOp::Polyline; });
    ASSERT_NE(outline, rec.calls.begin() + afterEngine);
    EXPECT_EQ(outline->points, (std::vector<os::Point>{pa, pb, pc, pa}));
    EXPECT_EQ(outline->pen.lopnColor, os::COLORREF(engine.m_colours[kTinColTrian]));
    // The middle of the level edge from a to b is far from the corner squares, so the triangle's
    // colour must show there.
    EXPECT_EQ(canvas.Raw((pa.x + pb.x) / 2, pa.y), canvas.Bgrx(os::COLORREF(engine.m_colours[kTinColTrian])));
    for (const os::Point& p : {pa, pb, pc}) {
        // The outline passes through these corners too, so finding the point colour here means
        // that the points are painted over the triangle.
        EXPECT_EQ(canvas.Raw(p.x, p.y), canvas.Bgrx(os::COLORREF(engine.m_pointColours[0]))) << p.x << ", " << p.y;
        // One pixel right and one up is a corner of the 3 x 3 square.
        EXPECT_EQ(canvas.Raw(p.x + 1, p.y - 1), canvas.Bgrx(os::COLORREF(engine.m_pointColours[0])));
    }    EXPECT_EQ(afterOthers, afterEngine);   // nothing for the others
    ResetTinModel();
}

}  // namespace
