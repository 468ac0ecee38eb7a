// The display buffer painters, the entity pens and fills, the entity
// painter's dispatch and the raster and text painters, by their device
// calls and pixels.
#include <algorithm>

#include "CoordSpaceTestAccess.h"
#include "ViewTestSupport.h"
#include "database/aids/DrSelSettings.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/drawing/DrDrawing.h"
#include "database/props/Color.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "entities/EntityClasses.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/shapes/DrDbPoint.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/create/DrRefTextCreate.h"
#include "entities/curves/DrDbXline.h"
#include "entities/refs/DrDbXref.h"
#include "entities/create/DrViewCreate.h"
#include "entities/viewport/DrDbViewport.h"
#include "entities/viewport/DrVpLayer.h"
#include "database/styles/DrDbFilling.h"
#include "database/styles/DrDbFillingTable.h"
#include "database/styles/DrDbLinetype.h"
#include "database/styles/DrDbLinetypeTable.h"
#include "entities/raster/CWvDib.h"
#include "entities/raster/DrDbImageRef.h"
#include "entities/raster/RasterCreate.h"
#include "entities/refs/DrDbBlockRef.h"
#include "database/styles/DrFontLink.h"
#include "entities/fonts/CWvFont.h"
#include "entities/shapes/DrDbRect.h"
#include "entities/tests/fonts/FontImageBuilder.h"
#include "entities/text/DrDbMText.h"
#include "entities/text/DrDbText.h"
#include "entities/text/DrDbTextWin.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/styles/DrDbTextStyleTable.h"
#include "gdi/recorder.h"
#include "gdi/tests/canvas.h"
#include "geometry/CGePolyline.h"
#include "view/DrAaRenderer.h"
#include "view/DrPaintContext.h"
#include "view/tests/WindowTestAccess.h"

namespace {

// Paints entities and display buffers into a picture in memory and checks the recorded device
// calls, the chosen pens and brushes and the resulting pixels. Each test gets a fresh drawing
// whose model space is shown in a 200 x 100 window at one unit per pixel, so drawing (x, y) lands
// on pixel (x, 100 - y). A test adds its entities, makes a Paint, which lends its canvas and
// recorder to the window for one scope, and then calls the window's painters. Window options,
// paint state and selection settings are shared by what runs in a test, so a test that needs
// special values sets them before it draws.
class EntityPaintTest : public ViewTest {
protected:
    // The block and the foreground colour are set before the caches are emptied, so the first pen
    // and brush are made from these options. Colours are COLORREFs with red in the lowest byte:
    // 0x00FF00 is green and 0x0000FF is red.
    void SetUp() override {
        ViewTest::SetUp();
        RegisterEntityClasses();
        drawing.Reset();
        model = drawing.GetModelSpace();
        window = DrWindow::Create(host, 0, 0, 0, 200, 100, 0);
        window->SetView({0, 0, 200, 100}, true);  // one unit per pixel, y up from 0
        DrWindowTestAccess::View(*window).block = model;
        DrWindowTestAccess::PaintOptions(*window).foregroundColor = 0x00FF00;
        window->Pens().ResetPenCache();
        window->Pens().ResetFillCache();
    }
    // The view lets go of the block before the window is deleted; the drawing that holds the block
    // is a fixture member and lives longer. The selection settings are global, so a grip size set
    // by one test would otherwise reach the next.
    void TearDown() override {
        DrWindowTestAccess::View(*window).block = nullptr;
        DrWindow::Delete(window);
        SelSettings() = DrSelSettings{};
        ViewTest::TearDown();
    }

    // A canvas with a recorder attached, as a paint would have it.
    struct Paint {
        // The paint context is built before the canvas becomes the window's paint dc. Options
        // changed later in a test may therefore call for a new context from MakePaintContext.
        explicit Paint(DrWindow* w) : window(w), canvas(200, 100, 0x000000), pc(w->MakePaintContext()) {
            canvas.dc->SetRecorder(&calls);
            DrWindowTestAccess::Paint(*window).dc = canvas.dc;
        }
        // The pen and brush caches are emptied while the dc is still in place, then the dc is
        // taken from the window and the recorder from the dc. All this happens before the members
        // go: the recording is destroyed ahead of the canvas, so the canvas must not point to it
        // any more.
        ~Paint() {
            window->Pens().ResetPenCache();
            window->Pens().ResetFillCache();
            DrWindowTestAccess::Paint(*window).dc = nullptr;
            canvas.dc->SetRecorder(nullptr);
        }
        // The order of these members counts: they are built from top to bottom and destroyed from
        // bottom to top.
        DrWindow* window;
        os::testing::Canvas canvas;
        os::DcRecording calls;
        DrPaintContext pc;
    };

    // The kind is a set of bits. In the tests below 0 is a plain polyline, 0x1 belongs to a filled
    // contour, 0x2 marks the first contour of a fill, 0x4 the last and 0x8 asks for an outline. A
    // fill of a single contour is thus 0x7.
    static void Part(CDispPartBuffer& list, std::initializer_list<CGePoint> points, uint8_t kind) {
        std::vector<CGePoint> p(points);
        list.AddPoints(p.data(), p.size(), kind);
    }

    // Reads the attributes back from the pen handle the painter left in the window's paint state,
    // so a test can check a pen without drawing with it.
    os::LOGPEN CachedPen() const {
        os::LOGPEN lp;
        os::GetObject(window->Paint().cachePen, sizeof lp, &lp);
        return lp;
    }

    DrDrawing drawing;
    DrDbBlock* model = nullptr;
    DrWindow* window = nullptr;
};

}  // namespace

// ---- Display buffer ----

TEST_F(EntityPaintTest, ABandOnOnePixelFillsAOnePixelTriangle) {
    Paint p(window);
    CDispBuffer& b = window->EntityPainter().PaintBuffer();
    b.Clear();
    // Both points round to pixel (10, 10): 10.2 and 10.3 across, 9.8 and 9.9 down. An area without
    // extent would fill nothing, so the painter is expected to make it the triangle (10, 10), (11,
    // 10), (10, 11). The kind 23 is the single-contour fill 0x7 with the bit 0x10 added.
    Part(b, {{10.2, 90.2}, {10.3, 90.1}}, 23);
    window->EntityPainter().DrawBufferGdi(p.pc, p.canvas.dc, nullptr);
    const auto lines = p.calls.Of(os::DcOp::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0]->inPath);
    ASSERT_EQ(lines[0]->points.size(), 3u);
    EXPECT_EQ(lines[0]->points[1].x, lines[0]->points[0].x + 1);
    EXPECT_EQ(lines[0]->points[2].y, lines[0]->points[0].y + 1);
    EXPECT_EQ(p.calls.Of(os::DcOp::FillPath).size(), 1u);
}

TEST_F(EntityPaintTest, FilledPathsOutlineWithThePatternOrOnlyWhenAsked) {
    // A square with a square hole, kinds first/last; the outline bit decides
    // the plain outlines, a pattern outlines every contour.
    auto fill = [&](uint8_t lastKind, DrDbLinetype* lt, os::DcRecording& calls, os::HDC dc) {
        // The painter's own buffer is reused, so it is cleared before each fill; the calls are
        // cleared too, and the counts below belong to the latest fill alone.
        CDispBuffer& b = window->EntityPainter().PaintBuffer();
        b.Clear();
        Part(b, {{10, 10}, {90, 10}, {90, 90}, {10, 90}}, 0x3);
        Part(b, {{30, 30}, {60, 30}, {60, 60}, {30, 60}}, lastKind);
        calls.Clear();
        window->EntityPainter().DrawBufferGdi(window->MakePaintContext(), dc, lt);
    };
    Paint p(window);
    // Polylines drawn outside the path that reach another pixel.
    auto outside = [&] {
        int n = 0;
        // Contours that build the path are recorded as polylines as well, so those are left out by
        // the inPath flag.
        for (const os::DcCall* c : p.calls.Of(os::DcOp::Polyline))
            n += !c->inPath && std::any_of(c->points.begin(), c->points.end(),
                                           [&](const os::Point& q) { return !(q == c->points.front()); });
        return n;
    };
    fill(0x5, nullptr, p.calls, p.canvas.dc);
    // Two contours but one fill call: both go into one path, which is what makes the inner square
    // a hole.
    EXPECT_EQ(p.calls.Of(os::DcOp::FillPath).size(), 1u);
    EXPECT_EQ(outside(), 0);
    // The outline bit is set on the last part only, yet both contours get their outline.
    fill(0x5 | 0x8, nullptr, p.calls, p.canvas.dc);
    EXPECT_EQ(outside(), 2);

    DrLtPattern pattern;
    pattern.AddDash(5);
    pattern.AddGap(5);
    // The total is brought up to date after the last element; a dash of 5 and a gap of 5 make a
    // period of 10 units, which is 10 pixels here.
    pattern.UpdateTotal();
    DrDbLinetype* lt = static_cast<DrDbLinetype*>(drawing.GetLinetypeTable()->GetFirstRecord());
    // The linetype only points to the pattern, which is a local of this test, so the pointer is
    // taken back at the end before the pattern goes out of scope.
    lt->m_rendererPattern = &pattern;
    fill(0x5, lt, p.calls, p.canvas.dc);
    EXPECT_EQ(p.calls.Of(os::DcOp::FillPath).size(), 1u);
    // 320 + 120 units of outline in 10-unit steps: one dash each.
    EXPECT_EQ(outside(), 32 + 12);
    lt->m_rendererPattern = nullptr;
}

TEST_F(EntityPaintTest, AlphaFillsBlendOnlyWithTransparencyOn) {
    Paint p(window);
    // The fill colour and alpha are put straight into the paint state, because a bare buffer has
    // no entity to take them from.
    DrWindowTestAccess::Paint(*window).fillKeyAlpha = 128;
    DrWindowTestAccess::Paint(*window).fillKeyColor = 0x0000FF;
    CDispBuffer& b = window->EntityPainter().PaintBuffer();
    b.Clear();
    Part(b, {{10, 10}, {50, 10}, {50, 50}}, 0x7);
    // With the option off, alpha 128 has no effect and the path is filled as if opaque.
    DrWindowTestAccess::PaintOptions(*window).rasterImageDib = false;
    window->EntityPainter().DrawBufferGdi(p.pc, p.canvas.dc, nullptr);
    EXPECT_EQ(p.calls.Of(os::DcOp::FillPath).size(), 1u);
    EXPECT_EQ(p.calls.Of(os::DcOp::AlphaBlend).size(), 0u);

    p.calls.Clear();
    DrWindowTestAccess::PaintOptions(*window).rasterImageDib = true;
    // The blended fill is drawn with a raster dc made for the canvas; it has to exist before the
    // buffer is drawn and is freed right after. AlphaBlend then takes the place of FillPath, it
    // does not come on top of it.
    ASSERT_TRUE(window->Primitives().CreateRasterDC(p.canvas.dc));
    window->EntityPainter().DrawBufferGdi(p.pc, p.canvas.dc, nullptr);
    window->Primitives().FreeRasterDC();
    EXPECT_EQ(p.calls.Of(os::DcOp::FillPath).size(), 0u);
    EXPECT_EQ(p.calls.Of(os::DcOp::AlphaBlend).size(), 1u);
}

TEST_F(EntityPaintTest, SubBuffersInUseArePaintedInsteadOfTheMainList) {
    Paint p(window);
    CDispBuffer& b = window->EntityPainter().PaintBuffer();
    b.Clear();
    Part(b, {{1, 1}, {100, 1}}, 0);
    Part(b.SubBuffer(0), {{1, 10}, {100, 10}}, 0);
    Part(b.SubBuffer(1), {{1, 20}, {100, 20}}, 0);
    Part(b.SubBuffer(2), {{1, 30}, {100, 30}}, 0);
    // The count decides, not the contents: the third sub-buffer holds a line but is not drawn, and
    // neither is the main list. The two lines left are at y 10 and 20, so on pixel rows 90 and 80.
    b.m_subBuffersUsed = 2;
    window->EntityPainter().DrawBufferGdi(p.pc, p.canvas.dc, nullptr);
    const auto lines = p.calls.Of(os::DcOp::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->points[0].y, 90);
    EXPECT_EQ(lines[1]->points[0].y, 80);
}

TEST_F(EntityPaintTest, GdiKeeps64000PixelsOfAPart) {
    Paint p(window);
    // The large view is set first for its visible rectangle. The scale and corner are then
    // replaced directly, which leaves that rectangle as it is, so points up to x 984 stay inside
    // it although the window is only 200 pixels wide.
    window->SetView({0, 0, 2000000, 1000000}, true);
    CCoordSpaceTestAccess::SetScale(*window, 1.0 / 128);  // every unit step is a new pixel
    CCoordSpaceTestAccess::SetCorner(*window, 0, 100);
    CDispBuffer& b = window->EntityPainter().PaintBuffer();
    b.Clear();
    std::vector<CGePoint> pts;
    // Steps of 1/64 unit at 1/128 unit per pixel are two pixels each, so no neighbouring points
    // share a pixel and none can be merged. All 63000 must come out in a single call.
    for (int i = 0; i < 63000; ++i) pts.push_back({i / 64.0, 50});
    b.AddPoints(pts.data(), pts.size(), 0);
    window->EntityPainter().DrawBufferGdi(p.pc, p.canvas.dc, nullptr);
    const auto lines = p.calls.Of(os::DcOp::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->points.size(), 63000u);
}

// ---- Pens and fills ----

TEST_F(EntityPaintTest, LineWeightsBecomePixelWidthsByTheWidthMode) {
    DrDbLine* line = AddLine(model, {1, 1}, {50, 50});
    line->SetColor(0x123456);
    struct Case {
        int32_t mode;
        double scale;
        int16_t weight;
        int pixels;
    };
    // The default weight is the drawing's, also through a layer set to it.
    drawing.SetDefaultLineWidth(600);
    // The layer has the value for the default weight, -3. A line of weight -1 takes its layer's,
    // so it goes from -1 to -3 to the drawing's 600.
    static_cast<DrDbLayer*>(line->GetLayer())->SetLineWeight(-3);
    // The weights act as thousandths of a unit. Mode 2 divides by the width unit: 350 / 1000 / 0.2
    // = 1.75 gives 2 pixels, and 250 gives 1.25, so 1. Mode 1 divides by the scale: 0.25 / 0.1 =
    // 2.5 gives 3. Mode 0 stays at one pixel whatever the weight.
    const Case cases[] = {{2, 1.0, 250, 1}, {2, 1.0, 350, 2}, {2, 1.0, 600, 3}, {1, 0.1, 250, 3},
                          {0, 1.0, 600, 1}, {2, 1.0, -3, 3},  {2, 1.0, -1, 3}};
    for (const Case& c : cases) {
        // The Paint of the case before emptied the pen cache when its scope ended, so each case
        // has its pen made anew.
        Paint p(window);
        DrWindowTestAccess::PaintOptions(*window).penWidthMode = c.mode;
        DrWindowTestAccess::PaintOptions(*window).penWidthUnit = 0.2;
        CCoordSpaceTestAccess::SetScaleX(*window, c.scale);
        line->SetWidthRaw(c.weight);
        window->EntityPainter().SelectEntityPen(p.pc, p.canvas.dc, *line);
        EXPECT_EQ(CachedPen().lopnWidth.x, c.pixels) << c.weight << " mode " << c.mode;
        EXPECT_EQ(CachedPen().lopnColor, 0x123456u);
    }
}

TEST_F(EntityPaintTest, ASelectedPenIsDottedWithGapsOfThePaperOrTheBackground) {
    DrDbLine* line = AddLine(model, {1, 1}, {50, 50});
    Paint p(window);
    DrWindowTestAccess::PaintOptions(*window).paperColor = 0xABCDEF;
    DrWindowTestAccess::PaintOptions(*window).backgroundColor = 0x111111;
    // The highlight comes from the paint context here; the line itself is not flagged as selected.
    p.pc.highlight = true;
    DrWindowTestAccess::Paint(*window).paperDrawn = true;
    window->EntityPainter().SelectEntityPen(p.pc, p.canvas.dc, *line);
    EXPECT_EQ(CachedPen().lopnStyle, os::UINT(os::PS_DOT));
    // A dotted pen fills its gaps with the dc's background colour, so that colour is what shows
    // between the dots.
    EXPECT_EQ(p.canvas.dc->GetBkColor(), 0xABCDEFu);
    DrWindowTestAccess::Paint(*window).paperDrawn = false;
    // The line and its pen attributes have not changed, only the surface behind them. The emptied
    // cache makes the next selection set up the pen and the gap colour again.
    window->Pens().ResetPenCache();
    window->EntityPainter().SelectEntityPen(p.pc, p.canvas.dc, *line);
    EXPECT_EQ(p.canvas.dc->GetBkColor(), 0x111111u);
    // While dragging copies the pen is solid.
    p.pc.dragPreview = true;
    window->Pens().ResetPenCache();
    window->EntityPainter().SelectEntityPen(p.pc, p.canvas.dc, *line);
    EXPECT_EQ(CachedPen().lopnStyle, os::UINT(os::PS_SOLID));
}

TEST_F(EntityPaintTest, TheColourRuleResolvesLayersBlocksAndSpecialValues) {
    DrDbLine* line = AddLine(model, {1, 1}, {50, 50});
    auto* layer = static_cast<DrDbLayer*>(line->GetLayer());
    ASSERT_NE(layer, nullptr);
    // By-block colour, layer colour and foreground all differ, so each result below shows which
    // source it came from.
    DrWindowTestAccess::Paint(*window).byBlockColor = 0x0000FF;
    layer->SetColor(0x00AA00);
    EXPECT_EQ(window->EntityPainter().ResolveEntityColor(kColorByLayer, *line, false), 0x00AA00u);
    EXPECT_EQ(window->EntityPainter().ResolveEntityColor(kColorByBlock, *line, false), 0x0000FFu);
    EXPECT_EQ(window->EntityPainter().ResolveEntityColor(kColorForeground, *line, false), 0x00FF00u);
    EXPECT_EQ(window->EntityPainter().ResolveEntityColor(kColorBackground, *line, false), 0xFFFFFFu);
    // With the top bit set, the low part is an index into the palette and not a colour.
    EXPECT_EQ(window->EntityPainter().ResolveEntityColor(int32_t(0x80000000u | 1), *line, false),
              os::COLORREF(GetPaletteEntry(1)));
    // A viewport's layer state overrides the layer; a state coloured by
    // block makes the entities white.
    DrDbBlock layout(&drawing, kBlockLayout);
    DrDbViewport* viewport = NewViewport(&layout);
    // The layer state belongs to the viewport and is tied to this one layer. It counts only while
    // the viewport is in the paint state.
    DrVpLayer* state = viewport->AddVpLayer(layer);
    ASSERT_NE(state, nullptr);
    DrWindowTestAccess::Paint(*window).viewport = viewport;
    state->SetColor(0x000077);
    EXPECT_EQ(window->EntityPainter().ResolveEntityColor(kColorByLayer, *line, false), 0x000077u);
    state->SetColor(kColorByBlock);
    // White, and not the by-block colour 0x0000FF set above.
    EXPECT_EQ(window->EntityPainter().ResolveEntityColor(kColorByLayer, *line, false), 0xFFFFFFu);
    // The viewport lives in a block local to this test, so the paint state must not keep pointing
    // to it.
    DrWindowTestAccess::Paint(*window).viewport = nullptr;
}

TEST_F(EntityPaintTest, ABackgroundFillTakesThePaperInALayoutAndIsWhiteForPoints) {
    DrDbLine* line = AddLine(model, {1, 1}, {50, 50});
    // The fill flag and the fill colour are both needed: the colour says what to fill with, the
    // flag that the entity is filled at all.
    line->SetFlag(kEntFlagFilled, true);
    line->SetFillColor(kColorBackground);
    DrWindowTestAccess::PaintOptions(*window).paperColor = 0x00EEEE;
    DrWindowTestAccess::PaintOptions(*window).backgroundColor = 0x222222;
    Paint p(window);
    // Reads the colour back from the brush handle in the paint state, as CachedPen does for pens.
    auto brushColor = [&] {
        os::LOGBRUSH lb;
        os::GetObject(window->Paint().fillBrush, sizeof lb, &lb);
        return lb.lbColor;
    };
    window->EntityPainter().SelectEntityFill(p.canvas.dc, *line);
    EXPECT_EQ(brushColor(), 0x222222u);
    DrDbBlock layout(&drawing, kBlockLayout);
    // Showing a layout block is enough to switch the background from the window's colour to the
    // paper's; the entity stays the same and still belongs to model space.
    DrWindowTestAccess::View(*window).block = &layout;
    window->EntityPainter().SelectEntityFill(p.canvas.dc, *line);
    EXPECT_EQ(brushColor(), 0x00EEEEu);
    DrWindowTestAccess::View(*window).block = model;
    // A point's background fill goes through the colour rule: white.
    DrDbEntity* point = AddPoint(model, {5, 5});
    ASSERT_NE(point, nullptr);
    point->SetFlag(kEntFlagFilled, true);
    point->SetFillColor(kColorBackground);
    window->EntityPainter().SelectEntityFill(p.canvas.dc, *point);
    EXPECT_EQ(brushColor(), 0xFFFFFFu);
    // Only a changed alpha makes a new brush of the same colour.
    window->EntityPainter().SelectEntityFill(p.canvas.dc, *line);
    // The same handle after a second selection shows that the brush was reused.
    const os::HBRUSH before = window->Paint().fillBrush;
    window->EntityPainter().SelectEntityFill(p.canvas.dc, *line);
    EXPECT_EQ(window->Paint().fillBrush, before);
    // A brush carries no alpha of its own, so its colour is unchanged here; the new handle shows
    // that the alpha is part of what the cache compares.
    line->SetFillAlpha(100);
    window->EntityPainter().SelectEntityFill(p.canvas.dc, *line);
    EXPECT_NE(window->Paint().fillBrush, before);
}

TEST_F(EntityPaintTest, EntitiesOfOneLookShareOnePen) {
    Paint p(window);
    std::vector<DrDbLine*> lines;
    for (int i = 0; i < 50; ++i) {
        lines.push_back(AddLine(model, {1.0 + i, 1}, {1.0 + i, 50}));
        lines.back()->SetColor(0x445566);
    }
    // The first line is drawn once ahead of the loop to fix the pen, and again inside it, hence 51
    // polylines for 50 lines.
    window->EntityPainter().DrawEntity(p.canvas.dc, lines[0], false, nullptr);
    const os::HPEN pen = window->Paint().cachePen;
    for (DrDbLine* l : lines) window->EntityPainter().DrawEntity(p.canvas.dc, l, false, nullptr);
    // The handle is compared after all the lines are drawn, so the pen must have survived them.
    EXPECT_EQ(window->Paint().cachePen, pen);
    EXPECT_EQ(p.calls.Of(os::DcOp::Polyline).size(), 51u);
}

TEST_F(EntityPaintTest, FillingLinesKeepTheBorderGapFromTheOutline) {
    // A 40 x 40 square from 30 to 70 with one family: distance 10, angle 0,
    // border gap 5; the start offset (3) is not what the lines are laid by.
    const CGePoint square[4] = {{30, 30}, {70, 30}, {70, 70}, {30, 70}};
    DrDbPolyline* outline = AddPolylineFromPoints(model, square, 4, true);
    ASSERT_NE(outline, nullptr);
    outline->SetColor(0xFFFFFF);
    DrDbFilling* filling = drawing.GetFillingTable()->AddFilling(u"Gap", DrDbFilling::kKindApi);
    ASSERT_NE(filling, nullptr);
    // The chosen line family is static state, not part of the filling. It has to be selected
    // before SetLine, which takes no index.
    ASSERT_TRUE(DrDbFilling::SelectLine(0));
    filling->SetEnabled(0, true);
    // Distance, angle, border gap and start offset, in this order. The gap leaves the area from 35
    // to 65, and the first row lies one distance inside it: 30 + 5 + 10 = 45, then 55 and 65.
    filling->SetLine(10.0, 0.0, 5.0, 3.0, 0.0);
    outline->SetFilling(filling);
    Paint p(window);
    window->EntityPainter().DrawEntity(p.canvas.dc, outline, false, nullptr);
    // Rows at y 45, 55 and 65 (pixel rows 55, 45, 35), each from x 35 to 65.
    auto lit = [&](int x, int y) { return p.canvas.dc->GetPixel(x, y) == os::COLORREF(0xFFFFFF); };
    // x 36 and 64 are just inside the ends of a row at 35 and 65, while x 33 and 67 are between
    // those ends and the outline at 30 and 70.
    for (int row : {55, 45, 35}) {
        EXPECT_TRUE(lit(36, row)) << row;
        EXPECT_TRUE(lit(50, row)) << row;
        EXPECT_TRUE(lit(64, row)) << row;
        EXPECT_FALSE(lit(33, row)) << row;  // inside the gap
        EXPECT_FALSE(lit(67, row)) << row;
    }
    EXPECT_TRUE(lit(30, 50));  // the outline itself
    // These pixel rows are y 33, 38, 50, 60 and 68. The first is where a row would lie if only the
    // start offset of 3 were used.
    for (int row : {67, 62, 50, 40, 32}) EXPECT_FALSE(lit(50, row)) << row;  // between the rows
}

// ---- Vertex numbers ----

TEST_F(EntityPaintTest, VertexNumbersAreThinnedAndTheCurrentVertexBoxed) {
    std::vector<CGePoint> points;
    // The vertices are one pixel apart, far too close for a number at each.
    for (int i = 0; i < 100; ++i) points.push_back({10.0 + i, 50});
    DrDbPolyline* pl = AddPolylineFromPoints(model, points.data(), points.size(), false);
    ASSERT_NE(pl, nullptr);
    Paint p(window);
    SelSettings().gripSize = 0;
    window->EntityPainter().DrawPolylineVertexNumbers(p.canvas.dc, *pl);
    const auto texts = p.calls.Of(os::DcOp::TextOut);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0]->text, u"0");
    // The numbers that remain are 12 vertices apart, which is 12 pixels at this scale; each still
    // shows its own vertex index and not a running count.
    EXPECT_EQ(texts[1]->text, u"12");
    EXPECT_EQ(texts[2]->text, u"24");

    struct Case {
        int grip;
        size_t points;
        int half;
    };
    // Both cases fit half a box of grip size plus 2. Grip size 0 gives half 2, a closed square of
    // five points and 4 pixels across; -2 gives half 0, and a mark of two points takes the place
    // of the box.
    for (const Case c : {Case{-2, 2, 0}, Case{0, 5, 2}}) {
        p.calls.Clear();
        SelSettings().gripSize = c.grip;
        pl->SetCurrentVertex(pl->GetVertex(3));
        window->EntityPainter().DrawPolylineVertexNumbers(p.canvas.dc, *pl);
        // Numbers are recorded as text output, so the first polyline is the mark of the current
        // vertex.
        const auto marks = p.calls.Of(os::DcOp::Polyline);
        ASSERT_FALSE(marks.empty());
        EXPECT_EQ(marks[0]->points.size(), c.points);
        if (c.half) {
            // Points 0 and 2 are opposite corners of the square, so their distance in x is its
            // full width.
            EXPECT_EQ(marks[0]->points[2].x - marks[0]->points[0].x, 2 * c.half);
        }
    }
}

// ---- Image references ----

TEST_F(EntityPaintTest, AHostImageRaisesItsEventThenTheBorder) {
    Listen({kEventHostImage});
    DrDbImageRef* ref = NewImageRef(model);
    // The frame is given by its centre and size: (50, 50) with 40 x 20 reaches from (30, 40) to
    // (70, 60).
    ref->SetFrameRaw({50, 50}, 40, 20, false);
    ref->SetHostPictureRaw(7);
    ref->SetBorder(true);
    ref->Regen();
    Paint p(window);
    window->EntityPainter().DrawEntity(p.canvas.dc, ref, false, nullptr);
    ASSERT_EQ(Count(kEventHostImage), 1);
    // The event carries the host's picture number, the entity and the width of the frame, so a
    // listener knows what to draw and how wide.
    EXPECT_EQ(Log()[0].data.ints[6], 7);
    EXPECT_EQ(Log()[0].data.entity, ref);
    EXPECT_DOUBLE_EQ(Log()[0].data.doubles[1], 40.0);
    // Then the border: the frame (30, 40)-(70, 60) as a closed outline.
    const auto lines = p.calls.Of(os::DcOp::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    // World y grows upwards, so the lower left corner lo is on pixel row 60 and the upper right hi
    // on row 40.
    const os::Point lo = window->ToPixel(30, 40), hi = window->ToPixel(70, 60);
    // The corners in the frame's order: lower left, upper left, upper right,
    // lower right.
    EXPECT_EQ(lines[0]->points, (std::vector<os::Point>{lo, {lo.x, hi.y}, hi, {hi.x, lo.y}, lo}));
    // The middle of the lower edge, read from the picture's memory, shows that the border was
    // really drawn in the recorded pen colour.
    EXPECT_EQ(p.canvas.Raw(50, lo.y), os::testing::Canvas::Bgrx(lines[0]->pen.lopnColor));
}

TEST_F(EntityPaintTest, AntiAliasedPicturesKeepInsideTheirClipPolygonAndDrawItsFrame) {
    // Pixels of a 24-bit picture are stored as blue, green, red, so each is pure red. A row of two
    // takes 6 bytes and is padded to 8, since DIB rows end on a multiple of four.
    const uint8_t rows[2][8] = {{0, 0, 255, 0, 0, 255, 0, 0}, {0, 0, 255, 0, 0, 255, 0, 0}};
    CWvDib dib;
    ASSERT_TRUE(dib.Create(2, 2, 24, rows, false));
    dib.m_frame = 1;
    Paint p(window);
    // The renderer is one shared engine. It draws into the surface it is attached to, so it is
    // attached before the picture is drawn and detached while the canvas still exists.
    ASSERT_TRUE(DrAaRenderer::Engine().Attach(p.canvas.dc->GetSurface()));
    // The picture over (20, 20)-(80, 80); a triangle clips its upper left.
    CGePolyline triangle;
    for (const CGePoint& v : {CGePoint{20, 20}, CGePoint{80, 20}, CGePoint{80, 80}}) triangle.AddVertex(v, 0, 0, nullptr);
    triangle.m_closed = true;
    DrWindowTestAccess::PaintOptions(*window).renderMode = 10;
    // The context is made here because the one in the Paint was built before the render mode was
    // changed.
    window->Primitives().DrawImageByMode(window->MakePaintContext(), p.canvas.dc, &dib, {20, 20}, 60, 60, &triangle,
                                         nullptr);
    DrWindowTestAccess::PaintOptions(*window).renderMode = 0;
    DrAaRenderer::Engine().Detach();
    // The triangle keeps what lies below the diagonal from (20, 20) to (80, 80), where y is less
    // than x: (70, 30) is inside, (30, 70) is outside and keeps the black background.
    EXPECT_EQ(p.canvas.Raw(70, 70), os::testing::Canvas::Bgrx(0x0000FF));  // drawing (70, 30)
    EXPECT_EQ(p.canvas.Raw(30, 30), os::testing::Canvas::Bgrx(0x000000));  // drawing (30, 70): clipped
    // The frame flag draws the placeholder grid, a line every 20 pixels
    // across the 60 x 60 picture (drawing 40 and 60 both ways), and the
    // clip polygon's outline.
    std::vector<std::vector<os::Point>> lines;
    for (const os::DcCall* c : p.calls.Of(os::DcOp::Polyline)) lines.push_back(c->points);
    const auto px = [&](double x, double y) { return window->ToPixel(x, y); };
    // The grid lines run across the whole picture and are not cut at the triangle, unlike the
    // picture's pixels. The horizontal ones come first, then the vertical ones, and the clip
    // polygon closes with its first point repeated.
    EXPECT_EQ(lines, (std::vector<std::vector<os::Point>>{{px(20, 40), px(80, 40)},
                                                          {px(20, 60), px(80, 60)},
                                                          {px(40, 20), px(40, 80)},
                                                          {px(60, 20), px(60, 80)},
                                                          {px(20, 20), px(80, 20), px(80, 80), px(20, 20)}}));
}

// ---- The entity painter ----

TEST_F(EntityPaintTest, HiddenEntitiesDrawOnlyAsPreviews) {
    DrDbLine* line = AddLine(model, {1, 1}, {50, 50});
    line->SetHidden(true);
    Paint p(window);
    window->EntityPainter().DrawEntity(p.canvas.dc, line, false, nullptr);
    EXPECT_TRUE(p.calls.Of(os::DcOp::Polyline).empty());
    // The third argument draws the entity as a preview, and that overrides the hidden flag.
    window->EntityPainter().DrawEntity(p.canvas.dc, line, true, nullptr);
    EXPECT_EQ(p.calls.Of(os::DcOp::Polyline).size(), 1u);
}

TEST_F(EntityPaintTest, AConstructionLineIsDashDottedAndDottedWhenSelected) {
    DrDbXline* x = NewXline(model);
    x->SetBasePoint({100, 50});
    x->Regen();
    Paint p(window);
    window->EntityPainter().DrawEntity(p.canvas.dc, x, false, nullptr);
    ASSERT_EQ(p.calls.Of(os::DcOp::Polyline).size(), 1u);
    EXPECT_EQ(p.calls.Of(os::DcOp::Polyline)[0]->pen.lopnStyle, os::UINT(os::PS_DASHDOT));
    p.calls.Clear();
    // No cache reset is needed in between: the flag alone must lead to another pen.
    x->SetFlag(kEntFlagSelected, true);
    window->EntityPainter().DrawEntity(p.canvas.dc, x, false, nullptr);
    EXPECT_EQ(p.calls.Of(os::DcOp::Polyline)[0]->pen.lopnStyle, os::UINT(os::PS_DOT));
}

TEST_F(EntityPaintTest, AnArrayReferenceDrawsEveryCellAndANestedOneOnce) {
    DrDbBlock* def = drawing.GetBlockTable()->AddBlock(u"CELL", nullptr);
    AddLine(def, {0, 0}, {5, 0});
    DrDbBlockRef* ref = AddBlockRef(model, def, {10, 10}, 1, 1, 0);
    // Two rows of three columns make 6 cells, each with the single line of the block.
    ref->SetArrayRows(2);
    ref->SetArrayCols(3);
    ref->SetArrayRowStep(20);
    ref->SetArrayColStep(20);
    ref->Regen();
    Paint p(window);
    window->EntityPainter().DrawEntity(p.canvas.dc, ref, false, nullptr);
    EXPECT_EQ(p.calls.Of(os::DcOp::Polyline).size(), 6u);

    DrDbBlock* outer = drawing.GetBlockTable()->AddBlock(u"OUTER", nullptr);
    DrDbBlockRef* inner = AddBlockRef(outer, def, {0, 0}, 1, 1, 0);
    // The same 2 x 3 array, but on a reference inside another block. Reached through the outer
    // reference it is drawn as one cell, so one line is recorded and not six.
    inner->SetArrayRows(2);
    inner->SetArrayCols(3);
    DrDbBlockRef* top = AddBlockRef(model, outer, {50, 50}, 1, 1, 0);
    top->Regen();
    p.calls.Clear();
    window->EntityPainter().DrawEntity(p.canvas.dc, top, false, nullptr);
    EXPECT_EQ(p.calls.Of(os::DcOp::Polyline).size(), 1u);
}

TEST_F(EntityPaintTest, ByBlockColoursServeOnlyTheReferenceThatSetThem) {
    DrDbBlock* def = drawing.GetBlockTable()->AddBlock(u"RED", nullptr);
    // The line has no colour of its own and takes the one of the reference it is drawn through.
    AddLine(def, {0, 0}, {5, 0})->SetColor(kColorByBlock);
    DrDbBlockRef* ref = AddBlockRef(model, def, {10, 10}, 1, 1, 0);
    ref->SetColor(0x0000FF);
    ref->Regen();
    DrDbLine* later = AddLine(model, {60, 60}, {90, 60});
    later->SetColor(kColorByBlock);
    Paint p(window);
    // Drawn before and after the reference, the same line shows that the by-block colour is put
    // back. Outside any reference, by-block gives the foreground, which SetUp made green.
    window->EntityPainter().DrawEntity(p.canvas.dc, later, false, nullptr);
    window->EntityPainter().DrawEntity(p.canvas.dc, ref, false, nullptr);
    window->EntityPainter().DrawEntity(p.canvas.dc, later, false, nullptr);
    const auto lines = p.calls.Of(os::DcOp::Polyline);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->pen.lopnColor, 0x00FF00u);
    EXPECT_EQ(lines[1]->pen.lopnColor, 0x0000FFu);
    EXPECT_EQ(lines[2]->pen.lopnColor, 0x00FF00u);  // not the reference's red
}

TEST_F(EntityPaintTest, AMissingExternalReferenceShowsItsMarker) {
    // The file does not exist, so the reference has no contents to draw, but it is still created
    // and placed.
    DrDbXref* x = AddXref(model, u"/nonexistent/missing.drw", {100, 50}, 1, 1, 0);
    ASSERT_NE(x, nullptr);
    Paint p(window);
    window->EntityPainter().DrawEntity(p.canvas.dc, x, false, nullptr);
    const auto texts = p.calls.Of(os::DcOp::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, u"XREF");
    // The text begins 4 pixels to the right of the insertion point at x 100.
    EXPECT_EQ(texts[0]->points[0].x, 104);
    const auto marks = p.calls.Of(os::DcOp::LineTo);
    ASSERT_EQ(marks.size(), 2u);
    // LineTo leaves out its end pixel, so a length of 9 covers the centre and 4 pixels to each
    // side of it.
    EXPECT_EQ(marks[0]->points[0].x - marks[0]->position.x, 9);  // 2 x 4 + 1
}

TEST_F(EntityPaintTest, PixelTextsUseTheGuiFontUpToFivePixels) {
    // A negative height is in pixels and not in drawing units: this text is 4 pixels high, the
    // next one 12.
    DrDbText* small = AddText2(model, u"ab", {20, 20}, 0, -4, 1, 0, 0);
    DrDbText* big = AddText2(model, u"cd", {20, 60}, 0, -12, 1, 0, 0);
    ASSERT_TRUE(small && big);
    Paint p(window);
    window->EntityPainter().DrawEntity(p.canvas.dc, small, false, nullptr);
    window->EntityPainter().DrawEntity(p.canvas.dc, big, false, nullptr);
    const auto texts = p.calls.Of(os::DcOp::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    os::LOGFONT gui;
    os::GetObject(os::GetStockObject(os::DEFAULT_GUI_FONT), sizeof gui, &gui);
    // The small text has the height of the stock font and not its own 4 pixels; the large one
    // passes its height on to the font unchanged.
    EXPECT_EQ(texts[0]->font.lfHeight, gui.lfHeight);
    EXPECT_EQ(texts[1]->font.lfHeight, -12);
    EXPECT_EQ(texts[0]->textAlign, os::UINT(os::TA_BOTTOM | os::TA_LEFT));
}

TEST_F(EntityPaintTest, WindowTextFontsTakeTheStyleMetricsAndDefaults) {
    auto* style = static_cast<DrDbTextStyle*>(drawing.GetTextStyleTable()->GetFirstRecord());
    ASSERT_NE(style, nullptr);
    // The two metrics turn a text height into a font height, by dividing by 0.7, and a font height
    // into a character width, by multiplying by 0.45.
    style->SetFontMetrics(0.7, 0.45);
    style->SetHeight(3.5);
    // The three texts cover the three sources of a height: positive in drawing units, negative in
    // pixels, and zero, which takes the style's height.
    DrDbTextWin* sized = AddTextWin2(model, u"ab", {20, 20}, 0, 10, 2, 0);
    DrDbTextWin* pixels = AddTextWin2(model, u"cd", {20, 40}, 0, -7, 1, 0);
    DrDbTextWin* plain = AddTextWin2(model, u"ef", {20, 60}, 0, 0, 1, 0);
    ASSERT_TRUE(sized && pixels && plain);
    for (DrDbTextWin* t : {sized, pixels, plain}) t->SetTextStyle(style);
    Paint p(window);
    for (DrDbTextWin* t : {sized, pixels, plain}) window->EntityPainter().DrawEntity(p.canvas.dc, t, false, nullptr);
    const auto texts = p.calls.Of(os::DcOp::TextOut);
    ASSERT_EQ(texts.size(), 3u);
    // At one unit per pixel 10 / 0.7 = 14.3, rounded to 14; the width 14 x 0.45 x 2 = 12.6 is
    // rounded to 13.
    EXPECT_EQ(texts[0]->font.lfHeight, 14);  // 10 / 0.7
    EXPECT_EQ(texts[0]->font.lfWidth, 13);   // 14 x 0.45 x 2
    EXPECT_EQ(texts[1]->font.lfHeight, 10);  // 7 pixels / 0.7
    // A width of 0 leaves the proportions of the font as designed.
    EXPECT_EQ(texts[1]->font.lfWidth, 0);    // width factor 1
    EXPECT_EQ(texts[2]->font.lfHeight, 5);   // the style's 3.5 / 0.7
}

TEST_F(EntityPaintTest, MultilineColourCodesPickTheCharacterPens) {
    auto* layer = static_cast<DrDbLayer*>(drawing.GetLayerTable()->GetFirstRecord());
    ASSERT_NE(layer, nullptr);
    layer->SetColor(0x00AA00);
    // The by-block fill colour is set and not the by-block pen colour, since filled characters go
    // by the former.
    DrWindowTestAccess::Paint(*window).byBlockFillColor = 0x0000CC;
    // A font whose letters are squares, so every character has ink.
    TestFontImage squares;
    for (uint16_t c = 'A'; c <= 'F'; ++c) {
        TestGlyph g;
        g.code = c;
        g.ink = 600;
        g.advance = 800;
        // The outline repeats its first point to close the square; it is 600 wide in an advance of
        // 800, so neighbouring letters do not touch.
        g.contours = {{{0, 0}, {600, 0}, {600, 1000}, {0, 1000}, {0, 0}}};
        squares.glyphs.push_back(g);
    }
    const std::vector<uint8_t> image = squares.Build();
    auto* style = static_cast<DrDbTextStyle*>(drawing.GetTextStyleTable()->GetFirstRecord());
    ASSERT_NE(style, nullptr);
    auto* font = static_cast<CWvFont*>(style->GetFont().GetHandle());
    // The image replaces the font of the drawing's first text style, and this must be done before
    // the text is created and laid out from it.
    ASSERT_TRUE(font && font->LoadFromMemory(image.data(), image.size()));
    // Each code colours the letter after it: 256 takes the layer's colour, 1 the palette entry, 7
    // white, 0 the by-block fill colour, 300 black and 257 the text's own colour.
    DrDbMText* text = AddMText(model, u"\\C256;A\\C1;B\\C7;C\\C0;D\\C300;E\\C257;F", {10, 50}, 0, 0, 0, 20, 1, 0);
    ASSERT_NE(text, nullptr);
    text->SetColor(0x123456);
    text->Regen();
    Paint p(window);
    window->EntityPainter().DrawEntity(p.canvas.dc, text, false, nullptr);
    // The pen colour of each character's first polyline, in order.
    std::vector<os::COLORREF> colours;
    // A character may give several polylines, so equal neighbours are counted once; the six
    // expected colours all have to differ from the one before for this to work.
    for (const os::DcCall* c : p.calls.Of(os::DcOp::Polyline))
        if (colours.empty() || colours.back() != c->pen.lopnColor) colours.push_back(c->pen.lopnColor);
    // The mask keeps the three colour bytes of the palette entry, as a pen colour has no more.
    const std::vector<os::COLORREF> expected = {0x00AA00, os::COLORREF(GetPaletteEntry(1) & 0xFFFFFF), 0xFFFFFF,
                                                0x0000CC, 0x000000, 0x123456};
    EXPECT_EQ(colours, expected);
}

TEST_F(EntityPaintTest, RectangleGridNodesInsideTheViewGetDotsWithCircles) {
    DrDbRect* rect = AddRect(model, {50, 50}, 100, 60, 0, 0, false);
    ASSERT_NE(rect, nullptr);
    // Two cells each way make three nodes each way, 9 in all. The rectangle is centred on (50,
    // 50), so it reaches from x 0 to 100 and from y 20 to 80.
    rect->SetCellsAcross(2);
    rect->SetCellsUp(2);
    Paint p(window);
    window->EntityPainter().DrawEntity(p.canvas.dc, rect, false, nullptr);
    // The cell counts alone draw no marks; the grid also has to be switched on.
    EXPECT_TRUE(p.calls.Of(os::DcOp::Arc).empty());

    rect->SetGridShown(true);
    p.calls.Clear();
    window->EntityPainter().DrawEntity(p.canvas.dc, rect, false, nullptr);
    // Nodes at x 0, 50, 100 and y 20, 50, 80: those on the view's left edge
    // are not strictly inside it.
    const auto circles = p.calls.Of(os::DcOp::Arc);
    // The three nodes at x 0 drop out, which leaves the 6 at x 50 and 100.
    ASSERT_EQ(circles.size(), 6u);
    EXPECT_EQ(circles[0]->rect.right - circles[0]->rect.left, 3);  // 3 pixels whatever the size option
    EXPECT_FALSE(ViewOptions().pointSizeInPixels);
    EXPECT_FALSE(p.calls.Of(os::DcOp::Polyline).empty());  // the outline after the marks
}
