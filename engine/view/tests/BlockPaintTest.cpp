// The block painter: which entities a pass paints and how, the selected
// pass with its grips and vertex numbers, giving way to navigation input,
// printing, the SVG picture and viewports.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "ViewTestSupport.h"
#include "database/aids/DrSelSettings.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbCustom.h"
#include "database/drawing/DrDrawing.h"
#include "database/props/Color.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/tables/DrDbLayer.h"
#include "database/styles/DrDbLinetype.h"
#include "database/styles/DrDbLinetypeTable.h"
#include "database/tables/DrDbLayerTable.h"
#include "edit/selection/DrSelection.h"
#include "entities/EntityClasses.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrRefTextCreate.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/create/DrViewCreate.h"
#include "entities/refs/DrDbBlockRef.h"
#include "entities/shapes/DrDbPoint.h"
#include "entities/viewport/DrActVport.h"
#include "entities/viewport/DrDbViewport.h"
#include "entities/viewport/DrVpLayer.h"
#include "gdi/recorder.h"
#include "gdi/tests/canvas.h"
#include "view/DrPaintContext.h"
#include "database/entity/DrEntityCreate.h"
#include "view/DrWindowHooks.h"
#include "view/tests/WindowTestAccess.h"

namespace {

// An entity of a given size whose drawing can make time pass.
class TimedEntity : public DrDbCustom {
public:
    TimedEntity(DrDbBlock* block, const CGeRect& extents, uint64_t advanceMs)
        : DrDbCustom(block, 0), m_extents(extents), m_advance(advanceMs) {}
    // Adds nothing to the buffer, so this entity makes no drawing calls of its own. Its one effect
    // during a pass is to move the headless clock forward, which lets a test make a pass look slow
    // without waiting.
    void Tessellate(CDispBuffer&) override {
        if (m_advance) os::headless::AdvanceClock(m_advance);
    }
    // Sets the extents from the stored rectangle instead of working them out from geometry, so a
    // test picks the size by which the painter judges the entity.
    double Regen() override {
        SetFlag(kEntFlagRegen, false);
        return SetExtents(m_extents);
    }

private:
    CGeRect m_extents;
    // Milliseconds added to the clock per drawing; zero leaves the clock alone.
    uint64_t m_advance;
};

// Gives the tests an empty model space shown in a 200 by 100 window, with a recorder on the canvas
// so that they can check drawing calls instead of pixels.
class BlockPaintTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        RegisterEntityClasses();
        drawing.Reset();
        model = drawing.GetModelSpace();
        window = DrWindow::Create(host, 0, 0, 0, 200, 100, 0);
        window->SetBlock(model, false);
        // The view is as large as the window, so one drawing unit is one pixel and expected
        // coordinates can be read straight off the geometry. Only y turns over: a point at y 10 is
        // painted at 100 - 10 = 90.
        window->SetView({0, 0, 200, 100}, true);
        DrWindowTestAccess::PaintOptions(*window).showBasePoint = false;
        DrWindowTestAccess::PaintOptions(*window).foregroundColor = 0x00FF00;
        canvas.dc->SetRecorder(&calls);
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so the recording goes before the canvas.
        // Detaching it here keeps the canvas from holding a pointer to a dead recorder.
        canvas.dc->SetRecorder(nullptr);
        DrWindow::Delete(window);
        // The settings are shared by the whole program, so they go back to their defaults before
        // the next test.
        SelSettings() = DrSelSettings{};
        ViewTest::TearDown();
    }

    // Adds the entity to the block first and regenerates it afterwards, so its extents are set
    // before anything paints it. The pointer returned is for looking at; the tests don't delete
    // it.
    DrDbEntity* AddTimed(DrDbBlock* block, const CGeRect& extents, uint64_t advance = 0) {
        auto* e = new TimedEntity(block, extents, advance);
        AddEntityToBlock(block, e);
        e->Regen();
        return e;
    }
    // Empties the recording before painting, so the counts that follow belong to this paint alone.
    // Use what Of() returned before calling this again, since it holds pointers to recorded calls.
    void PaintGdi() {
        calls.Clear();
        window->PaintGdi(canvas.dc, 0);
    }

    DrDrawing drawing;
    DrDbBlock* model = nullptr;
    DrWindow* window = nullptr;
    os::testing::Canvas canvas{200, 100, 0x000000};
    os::DcRecording calls;
};

}  // namespace

TEST_F(BlockPaintTest, SmallEntitiesBecomeOnePixelAndHiddenOnesStayAway) {
    // Three units long, which is three pixels in this view: small enough for the painter to set
    // one pixel in the line's colour in place of a polyline.
    DrDbLine* tiny = AddLine(model, {10, 10}, {13, 10});
    tiny->SetColor(0x0000FF);
    tiny->Regen();
    ASSERT_DOUBLE_EQ(tiny->GetSize(), 3.0);
    PaintGdi();
    ASSERT_EQ(calls.Of(os::DcOp::SetPixel).size(), 1u);
    EXPECT_EQ(calls.Of(os::DcOp::SetPixel)[0]->color, 0x0000FFu);

    // Five units along both axes is over the limit, so the same line now comes out as a polyline
    // and no pixel is set. Regen() must follow the change, because the painter goes by the stored
    // size.
    tiny->SetEnd({15, 15});
    tiny->Regen();
    PaintGdi();
    EXPECT_EQ(calls.Of(os::DcOp::SetPixel).size(), 0u);
    EXPECT_EQ(calls.Of(os::DcOp::Polyline).size(), 1u);

    // Erased and hidden entities are not painted; a layer that is off is
    // shown only with the show-hidden switch.
    auto* layer = static_cast<DrDbLayer*>(tiny->GetLayer());
    layer->SetFlags(layer->GetFlags() | kLayerFlagOff);
    PaintGdi();
    EXPECT_EQ(calls.Of(os::DcOp::Polyline).size(), 0u);
    // The switch stays on for the rest of the test, so the last check shows that an erased entity
    // is left out even when hidden ones are shown.
    DrWindowTestAccess::PaintOptions(*window).showHidden = true;
    PaintGdi();
    EXPECT_EQ(calls.Of(os::DcOp::Polyline).size(), 1u);
    tiny->SetFlag(kEntFlagErased, true);
    PaintGdi();
    EXPECT_EQ(calls.Of(os::DcOp::Polyline).size(), 0u);
}

TEST_F(BlockPaintTest, OneSelectedLineShowsItsVertexNumbers) {
    DrWindowPainters painters;
    // Stands in for the grip painter and draws nothing, so the text calls recorded below are the
    // vertex numbers.
    painters.selectionGrips = [](DrWindow&, os::HDC) { return true; };
    ViewHooks().painters = painters;
    DrDbLine* a = AddLine(model, {20, 20}, {80, 60});
    DrDbLine* b = AddLine(model, {120, 20}, {180, 60});
    SelectEntity(*model, a, true);
    PaintGdi();
    auto texts = calls.Of(os::DcOp::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, u"0");
    EXPECT_EQ(texts[1]->text, u"1");
    // The number stands to the right of its vertex, clear of the grip. With a grip size of 5, s
    // would be 7 and the label of the vertex at x 20 would start at 20 + 7 + 2 = 29.
    const int s = SelSettings().gripSize + 2;
    EXPECT_EQ(texts[0]->points[0].x, 20 + s + 2);
    // The selected line is drawn in the selection's dotted pen.
    bool dotted = false;
    for (const os::DcCall* c : calls.Of(os::DcOp::Polyline))
        dotted = dotted || (c->pen.lopnStyle == os::UINT(os::PS_DOT) && c->pen.lopnColor == os::COLORREF(SelSettings().lineColor1));
    EXPECT_TRUE(dotted);
    // With a second line selected the numbers go away altogether, for the first line too.
    SelectEntity(*model, b, true);
    PaintGdi();
    EXPECT_TRUE(calls.Of(os::DcOp::TextOut).empty());
}

TEST_F(BlockPaintTest, ALongPassGivesWayToAWaitingWheel) {
    EXPECT_FALSE(window->BlockPaintMayGiveWay());
    // This entity is 50 units wide, too large to become a pixel, and drawing it moves the clock on
    // by 200 ms. It is added first so that the time has passed before the small ones are painted.
    AddTimed(model, {10, 10, 60, 60}, 200);
    // The answer kept for the small block does not outlive the entities added.
    EXPECT_FALSE(window->BlockPaintMayGiveWay());
    // Half a unit wide, so each becomes one SetPixel call and the number of pixels tells how far a
    // pass got. The count also makes the block large enough for giving way to be allowed.
    for (int i = 0; i < 120000; ++i) AddTimed(model, {50, 50, 50.5, 50.5});
    EXPECT_TRUE(window->BlockPaintMayGiveWay());
    // Leaves a wheel message waiting in the queue; nothing takes it out until the PeekMessage loop
    // further down.
    os::PostMessage(window->Frame().hwnd, os::WM_MOUSEWHEEL, 0, 0);
    canvas.dc->SetRecorder(nullptr);
    int64_t count = 0;
    os::DcRecording pixels;
    canvas.dc->SetRecorder(&pixels);
    // Outside the window's own paint (a picture of the drawing, a print) a
    // pass never gives way.
    EXPECT_TRUE(window->PaintEntityPass(canvas.dc, false, &count));
    EXPECT_EQ(pixels.Of(os::DcOp::SetPixel).size(), 120000u);
    pixels.Clear();
    DrWindowTestAccess::Paint(*window).mayGiveWay = true;
    // False reports that the pass was cut short, true that it reached the end of the block.
    EXPECT_FALSE(window->PaintEntityPass(canvas.dc, false, &count));
    // The timed entity and 50000 pixels: the 50001st drawn entity ends it.
    EXPECT_EQ(pixels.Of(os::DcOp::SetPixel).size(), 50000u);
    os::Msg m;
    // Takes out the waiting wheel messages but leaves mayGiveWay set. The full pass that follows
    // shows that a large block and elapsed time don't stop a pass when no input is waiting.
    while (os::PeekMessage(&m, nullptr, os::WM_MOUSEWHEEL, os::WM_MOUSEWHEEL, os::PM_REMOVE)) {}
    pixels.Clear();
    EXPECT_TRUE(window->PaintEntityPass(canvas.dc, false, &count));
    EXPECT_EQ(pixels.Of(os::DcOp::SetPixel).size(), 120000u);
    DrWindowTestAccess::Paint(*window).mayGiveWay = false;
}

TEST_F(BlockPaintTest, PrintingDropsNonPrintingLayersAndDrawsByBlockBlack) {
    DrDbLine* line = AddLine(model, {10, 10}, {90, 10});
    // On screen this colour would follow the window's foreground, which the fixture sets to
    // 0x00FF00. The check for pen colour 0 below therefore proves that printing replaces it with
    // black.
    line->SetColor(kColorByBlock);
    DrDbLine* hidden = AddLine(model, {10, 50}, {90, 50});
    DrDbLayer* layer = drawing.GetLayerTable()->AddLayer(u"NOPRINT", 0x00FFFF, nullptr, -3);
    ASSERT_NE(layer, nullptr);
    // The layer stays on and only its print flag is cleared, so the missing second line is due to
    // printing and not to a hidden layer.
    layer->SetPrint(false);
    hidden->SetLayer(layer);
    DrWindowTestAccess::Paint(*window).printing = true;
    PaintGdi();
    const auto lines = calls.Of(os::DcOp::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->pen.lopnColor, 0u);
    DrWindowTestAccess::Paint(*window).printing = false;
}

TEST_F(BlockPaintTest, TheSvgPictureIsKeptAndWrittenOnlyToRealNames) {
    AddLine(model, {10, 10}, {90, 10})->SetColor(0x0000FF);
    DrWindowTestAccess::PaintOptions(*window).renderMode = 10;
    DrWindowTestAccess::PaintOptions(*window).svgRequest = true;
    DrWindowTestAccess::PaintOptions(*window).svg.width = 200;
    DrWindowTestAccess::PaintOptions(*window).svg.height = 100;
    // Neither name leads to a file, yet the picture's text is kept in svgText both times. The line
    // at y 10 appears there at 100 - 10 = 90, and colour 0x0000FF as rgb(255,0,0), since red is
    // the low byte.
    for (const char* name : {"Do_Not_Save", "a.svg"}) {
        DrWindowTestAccess::PaintOptions(*window).svg.fileName = name;
        window->RenderTo(canvas.dc, 1);
        EXPECT_NE(window->Paint().svgText.find("<polyline points=\"10,90 90,90 \" fill=\"none\" stroke-width=\"0.5\" "
                                               "stroke=\"rgb(255,0,0)\" />"),
                  std::string::npos)
            << window->Paint().svgText;
        // Looks in the working directory, so an a.svg already lying there would make this fail.
        EXPECT_FALSE(std::ifstream(name).good());
    }
    // A full path does get written. The file is removed again after the check so that nothing is
    // left in the temporary folder.
    const std::string path = ::testing::TempDir() + "block_paint.svg";
    DrWindowTestAccess::PaintOptions(*window).svg.fileName = path;
    window->RenderTo(canvas.dc, 1);
    EXPECT_TRUE(std::ifstream(path).good());
    std::remove(path.c_str());
    DrWindowTestAccess::PaintOptions(*window).svgRequest = false;
    DrWindowTestAccess::PaintOptions(*window).renderMode = 0;
}

TEST_F(BlockPaintTest, TheEditFrameAndCaptionOfABlockBeingEdited) {
    DrDbBlock* def = drawing.GetBlockTable()->AddBlock(u"DOOR", nullptr);
    window->SetBlock(def, false);
    PaintGdi();
    const auto texts = calls.Of(os::DcOp::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, u"  DOOR  ");
    EXPECT_EQ(texts[0]->textColor, os::RGB(128, 0, 0));
    // With this input state the caption is left out, though the window still shows the same block.
    DrWindowTestAccess::Commands(*window).inputState = 2;
    PaintGdi();
    EXPECT_TRUE(calls.Of(os::DcOp::TextOut).empty());
}

// ---- Viewports ----

TEST_F(BlockPaintTest, AViewportShowsModelSpaceByItsOwnLayerStates) {
    DrDbLine* line = AddLine(model, {0, 0}, {10, 0});
    auto* layer = static_cast<DrDbLayer*>(line->GetLayer());
    // Turns the layer off for the whole drawing. It stays off to the end of the test, so the line
    // can appear later only through the viewport's own layer state.
    layer->SetFlags(layer->GetFlags() | kLayerFlagOff);
    DrDbBlock layout(&drawing, kBlockLayout);
    DrDbViewport* vp = NewViewport(&layout);
    vp->SetRect({20, 20}, {80, 80});
    vp->SetView({5, 0}, 1.0, 0.0);
    os::DcRecording r;
    canvas.dc->SetRecorder(&r);
    window->Viewports().DrawViewportEntity(window->MakePaintContext(), canvas.dc, *vp, false);
    // Picks out the two-point polylines, which leaves the viewport's frame aside. It reads the
    // recording afresh at each call, so it serves both before and after r.Clear().
    auto lines2 = [&] {
        std::vector<const os::DcCall*> out;
        for (const os::DcCall* c : r.Of(os::DcOp::Polyline))
            if (c->points.size() == 2) out.push_back(c);
        return out;
    };
    EXPECT_EQ(lines2().size(), 0u);  // only the viewport's frame
    // Gives this viewport its own state for the layer. Its on flag and colour take the place of
    // the layer's own, so the line now shows and is painted in 0x0000FF.
    DrVpLayer* state = vp->AddVpLayer(layer);
    state->SetOn(true);
    state->SetColor(0x0000FF);
    r.Clear();
    window->Viewports().DrawViewportEntity(window->MakePaintContext(), canvas.dc, *vp, false);
    const auto lines = lines2();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->pen.lopnColor, 0x0000FFu);
    // The line's centre (5, 0) lands on the viewport's centre (50, 50).
    EXPECT_EQ(lines[0]->points[0].x, 45);
    EXPECT_EQ(lines[0]->points[0].y, 50);
    // The viewport is noted in the paint state only while it is being drawn; afterwards the state
    // must be back to none.
    EXPECT_EQ(window->Paint().viewport, nullptr);
}

TEST_F(BlockPaintTest, ActivatingAndSwitchingViewportsAtTheCursor) {
    DrDbBlock* layout = drawing.GetBlockTable()->AddLayout(u"Layout1");
    ASSERT_NE(layout, nullptr);
    DrDbViewport* vp = AddViewport(layout, {20, 20, 80, 60}, {0, 0}, 1.0, 0.0);
    ASSERT_NE(vp, nullptr);
    window->SetBlock(layout, false);
    // A point inside the viewport's paper rectangle, which runs from (20, 20) to (80, 60). The
    // cursor is what picks the viewport here.
    DrWindowTestAccess::View(*window).cursor = {50, 40};
    window->Viewports().SetViewportActiveAtCursor(true);
    // Activating a viewport moves the window from the layout into model space.
    EXPECT_EQ(window->GetBlock(), model);
    EXPECT_TRUE(vp->IsActive());
    EXPECT_TRUE(window->Viewports().HasViewportViews());

    // A double click inside the frame goes back to the layout, showing the
    // viewport's paper rectangle enlarged by 1.5.
    CGeRect frame;
    vp->GetFrame(frame);
    // The window now shows model space, so the cursor has to be given in model coordinates, taken
    // from the viewport's frame there.
    DrWindowTestAccess::View(*window).cursor = frame.GetCenter();
    window->Viewports().SwitchViewportAtCursor();
    EXPECT_EQ(window->GetBlock(), layout);
    // The paper rectangle is 60 by 40, so the view becomes 60 * 1.5 = 90 by 40 * 1.5 = 60. It is
    // not widened to the window's own 2 to 1 shape.
    EXPECT_NEAR(window->ViewRect().GetWidth(), 90.0, 1e-9);
    EXPECT_NEAR(window->ViewRect().GetHeight(), 60.0, 1e-9);

    // Deactivating removes the frame from model space.
    DrWindowTestAccess::View(*window).cursor = {50, 40};
    window->Viewports().SetViewportActiveAtCursor(false);
    EXPECT_FALSE(vp->IsActive());
    EXPECT_FALSE(HasActVports(*model));
}

TEST_F(BlockPaintTest, SvgPicturesHoldCircleMarksAsRingsAndFilledCircles) {
    ViewOptions().pointSizeInPixels = true;
    // The size of -6 gives a circle 6 pixels across, hence the radius of 3 expected below. The two
    // styles share the circle bit, 32 being 0x20; 0x120 adds 0x100, which fills it.
    AddPoint2(model, {50, 50}, 32, -6)->SetColor(0x0000FF);         // dot with circle
    AddPoint2(model, {120, 50}, 0x120, -6)->SetColor(0x00FF00);     // filled circle and dot
    DrWindowTestAccess::PaintOptions(*window).renderMode = 10;
    DrWindowTestAccess::PaintOptions(*window).svgRequest = true;
    DrWindowTestAccess::PaintOptions(*window).svg.width = 200;
    DrWindowTestAccess::PaintOptions(*window).svg.height = 100;
    DrWindowTestAccess::PaintOptions(*window).svg.fileName = "Do_Not_Save";
    window->RenderTo(canvas.dc, 1);
    DrWindowTestAccess::PaintOptions(*window).svgRequest = false;
    DrWindowTestAccess::PaintOptions(*window).renderMode = 0;
    const std::string& svg = window->Paint().svgText;
    // The hollow circle of radius 3 about (50, 50): a ring from its right end
    // back to it, in the pen colour.
    const size_t ring = svg.find("<polyline points=\"53,50 ");
    ASSERT_NE(ring, std::string::npos) << svg;
    const size_t end = svg.find("\" fill=\"none\" stroke-width=\"0.5\" stroke=\"rgb(255,0,0)\" />", ring);
    ASSERT_NE(end, std::string::npos);
    // The six characters before the closing quote are the last point. It must equal the first one,
    // or the ring would be left open.
    EXPECT_EQ(svg.compare(end - 6, 6, "53,50 "), 0) << svg.substr(ring, end - ring);
    // Each point holds one comma, so more than eight commas means at least nine points: a rounded
    // ring and not a coarse polygon.
    EXPECT_GT(std::count(svg.begin() + std::ptrdiff_t(ring), svg.begin() + std::ptrdiff_t(end), ','), 8);
    // The filled one: a closed even-odd path about (120, 50).
    const size_t disc = svg.find("<path d=\"M123,50 ");
    ASSERT_NE(disc, std::string::npos) << svg;
    EXPECT_NE(svg.find("z \" fill-rule=\"evenodd\" fill=\"rgb(", disc), std::string::npos);
}

namespace {

// Takes every call and keeps none: a DC with a recorder draws call by call.
struct IgnoredCalls : os::DcRecorder {
    void Record(const os::DcCall&) override {}
};

}  // namespace

TEST_F(BlockPaintTest, BatchedLinesPaintThePixelsOfTheOneByOnePainter) {
    // A drawing of every kind the batch takes or leaves: lines in explicit,
    // layer, palette and ByBlock colours, on layers that are off or have a
    // linetype or weight, with widths, arrows-free widths bands, linetypes,
    // selection, hidden and tiny ones, circles between them, many crossing
    // one another and the picture's edges. Painted with a recorder attached
    // (call by call) and without (segments in bands): the same bytes.
    DrDbLinetype* dashed = drawing.GetLinetypeTable()->AddLinetype(u"Dash8", u"A,5,-3", nullptr);
    ASSERT_NE(dashed, nullptr);
    DrDbLayerTable* layers = drawing.GetLayerTable();
    DrDbLayer* red = layers->AddLayer(u"RED", 0x0000FF, nullptr, -3);
    DrDbLayer* off = layers->AddLayer(u"OFF", 0x00FFFF, nullptr, -3);
    DrDbLayer* dashes = layers->AddLayer(u"DASHES", 0xFF00FF, dashed, -3);
    DrDbLayer* heavy = layers->AddLayer(u"HEAVY", 0x808080, nullptr, 100);
    ASSERT_TRUE(red && off && dashes && heavy);
    off->SetOn(false);
    DrDbLayer* const onLayers[] = {red, off, dashes, heavy};
    const int32_t colours[] = {0x0000FF, 0x00FF00, kColorByLayer, kColorByBlock, kColorForeground, -5, 0xFFFFFF};
    // A fixed seed gives the same drawing on every run, so a difference in the bytes can be
    // reproduced.
    uint32_t seed = 99;
    // A small linear congruential generator whose unsigned arithmetic wraps by design. The low 8
    // bits, the weakest in such a generator, are dropped, and the remaining 24 are scaled to a
    // value from 0 up to, but not including, range.
    auto next = [&](double range) {
        seed = seed * 1664525u + 1013904223u;
        return range * double(seed >> 8) / double(1u << 24);
    };
    std::vector<DrDbEntity*> made;
    for (int i = 0; i < 12000; ++i) {
        // Positions run from 20 units outside the 600 by 400 picture to 20 beyond its far edges,
        // so some entities are cut by the border or miss the picture.
        const double x = next(640) - 20, y = next(440) - 20;
        // Every 11th line is at most 3 long and may shrink to a pixel; every 89th may reach across
        // the whole picture. Where both apply, as at 979, the short length wins because it is
        // tested first.
        const double len = i % 11 == 0 ? next(3) : i % 89 == 0 ? next(2000) : next(40);
        const double a = next(6.2832);
        DrDbEntity* e = nullptr;
        if (i % 53 == 0) {
            e = AddCircle(model, {x, y}, 2 + next(30));
        } else {
            DrDbLine* l = AddLine(model, {x, y}, {x + len * std::cos(a), y + len * std::sin(a)});
            if (i % 211 == 0) l->SetStartWidth(2 + next(4));
            if (i % 223 == 0) l->SetLinetype(dashed);
            e = l;
        }
        e->SetColor(colours[i % 7]);
        // The layers take turns in steps of five: entity 0 goes on RED, 5 on OFF, 10 on DASHES, 15
        // on HEAVY and 20 on RED again.
        if (i % 5 == 0) e->SetLayer(onLayers[(i / 5) % 4]);
        // Even multiples of 13 get 25 and odd ones 200, so entity 13 has the larger width and
        // entity 26 the smaller.
        if (i % 13 == 0) e->SetWidthRaw(int16_t(i % 26 == 0 ? 25 : 200));
        if (i % 307 == 0) e->SetHidden(true);
        e->Regen();
        made.push_back(e);
    }
    // Selects entities 0, 401, 802 and so on up to 11629, thirty in all, spread through the
    // drawing order so that they break up the runs of plain lines.
    for (size_t i = 0; i < made.size(); i += 401) SelectEntity(*model, made[i], true);

    DrWindow* big = DrWindow::Create(host, 0, 0, 0, 600, 400, 0);
    big->SetBlock(model, false);
    big->SetView({0, 0, 600, 400}, true);
    DrWindowTestAccess::PaintOptions(*big).showBasePoint = false;
    IgnoredCalls ignored;
    // One way of painting the same drawing; what names it in the failure message.
    struct Case {
        const char* what;
        bool twoPass, panning, weights, clip;
    };
    const Case cases[] = {{"plain", true, false, false, false},
                          {"one pass", false, false, false, false},
                          {"panning", true, true, false, false},
                          {"weights", true, false, true, false},
                          {"clipped", true, false, false, true}};
    for (const Case& c : cases) {
        DrWindowTestAccess::Commands(*big).twoPassSelection = c.twoPass;
        DrWindowTestAccess::Cursor(*big).panning = c.panning;
        DrWindowTestAccess::PaintOptions(*big).penWidthMode = c.weights ? 2 : 0;
        DrWindowTestAccess::PaintOptions(*big).penWidthUnit = 0.1;
        // Fresh canvases for each case, so both paints start from the same black picture and
        // nothing of the case before shows through.
        os::testing::Canvas batched(600, 400, 0x000000), single(600, 400, 0x000000);
        // Both canvases need the same clip, or the comparison would fail for a reason that has
        // nothing to do with batching.
        if (c.clip)
            for (os::testing::Canvas* d : {&batched, &single}) d->dc->IntersectClipRect(37, 21, 571, 383);
        // The recorder is the only difference between the two paints: it forces call by call
        // drawing here, while the other canvas is left free to batch.
        single.dc->SetRecorder(&ignored);
        big->PaintGdi(batched.dc, 0);
        big->PaintGdi(single.dc, 0);
        single.dc->SetRecorder(nullptr);
        EXPECT_EQ(std::memcmp(batched.surface().Bits(), single.surface().Bits(), batched.surface().ByteSize()), 0)
            << c.what;
    }
    DrWindowTestAccess::Cursor(*big).panning = false;
    big->SetBlock(nullptr, false);
    DrWindow::Delete(big);
}

TEST_F(BlockPaintTest, RunsPaintedWhileTheNextIsGatheredKeepTheirOrder) {
    // More plain lines and dots than one run holds, in two colours over the
    // same few pixels, each run's last ones crossing the next run's first:
    // a run painted before the one before it had finished shows in the bytes.
    const int32_t colours[] = {0x0000FF, 0x00FF00, 0xFF0000};
    for (int i = 0; i < 150000; ++i) {
        const double x = 5 + (i * 7) % 90, y = 5 + (i * 13) % 60;
        DrDbLine* l =
            i % 3 == 2 ? AddLine(model, {x, y}, {x + 0.2, y + 0.2}) : AddLine(model, {x, y}, {100 - x, 70 - y});
        l->SetColor(colours[(i / 7) % 3]);
        l->Regen();
    }
    IgnoredCalls ignored;
    os::testing::Canvas batched(110, 80, 0x000000), single(110, 80, 0x000000);
    single.dc->SetRecorder(&ignored);
    window->PaintGdi(batched.dc, 0);
    window->PaintGdi(single.dc, 0);
    single.dc->SetRecorder(nullptr);
    // Runs painted out of order would leave a different colour on top where lines cross, so equal
    // bytes show that the drawing order was kept.
    EXPECT_EQ(std::memcmp(batched.surface().Bits(), single.surface().Bits(), batched.surface().ByteSize()), 0);
}
