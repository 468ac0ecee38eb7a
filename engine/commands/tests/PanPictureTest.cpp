// Pans as a user makes them (a middle-button drag, the scroll bars, the arrow
// keys) over a drawing of many kinds: the picture after each pan is byte for
// byte the one a whole paint of the same view gives, whether the window moved
// its last picture and painted the strips that came into view or painted it
// all.
#include "CommandTestSupport.h"

#include <cmath>

#include "database/aids/DrSelSettings.h"
#include "edit/selection/DrSelection.h"
#include "entities/basic/DrDbLine.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/create/DrRefTextCreate.h"
#include "entities/fonts/DrFontCatalogue.h"
#include "entities/hatch/DrDbHatch.h"
#include "entities/text/DrDbText.h"
#include "commands/framework/DrDialogEntries.h"
#include "commands/draw/CCmd_HATCH.h"
#include "database/styles/DrDbTextStyleTable.h"
#include "sys/tests/temp_folder.h"
#include "view/tests/WindowTestAccess.h"
#include "view/DrWindowDefs.h"
#include "commands/framework/DrCommandsHooks.h"
#include "view/DrWindowHooks.h"

namespace {

// The clip boxes of the paints of one window, as its host's paint event sees
// them: the whole window for a whole paint, a strip for a moved one.
std::vector<os::Rect>& PaintedBoxes() {
    static std::vector<os::Rect> boxes;
    return boxes;
}

int32_t NotePaint(DrEventRecord* r) {
    os::Rect box{};
    if (r->data.ints[1] == 0 && r->data.dc) static_cast<os::HDC>(r->data.dc)->GetClipBox(&box);
    if (r->data.ints[1] == 0) PaintedBoxes().push_back(box);
    return 0;
}

// Steps of a drag in every direction.
constexpr os::Point kDragSteps[] = {{37, 11}, {-5, 0}, {0, -23}, {-61, 40}, {9, -9}, {120, 0}, {0, 90}, {-4, -7}};

// The hatch dialog's answer: a pattern of two line families from a file.
struct PatternAnswer {
    static inline std::u16string file;
    static bool Run(DrWindow*, DrHatchParams* params) {
        params->scale = 3.0;
        params->patternFile = file;
        std::u16string(u"STEEL").copy(params->pattern, DrHatchParams::kPatternCapacity - 1);
        return true;
    }
};

class PanPictureTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        SelSettings() = DrSelSettings{};
        DrFontCatalogue::Get().Init();
        ASSERT_TRUE(LoadBuiltInFonts());
        drawing.GetTextStyleTable()->UpdateAllFonts();
        BuildDrawing();
        // A view whose corner and scale are no round numbers, as after a zoom.
        window->SetView({-13.37, -7.21, -13.37 + kWidth * 0.731, -7.21 + kHeight * 0.731}, true);
        GetEventRecord(kEventPaint)->SetProc(&NotePaint, 0, nullptr);
        os::headless::PumpMessages();
    }
    void TearDown() override {
        GetEventRecord(kEventPaint)->SetProc(nullptr, 0, nullptr);
        DrFontCatalogue::Get().Destroy();
        CommandTest::TearDown();
    }

    template <class E>
    E* Done(E* e) {
        e->Regen();
        model->UpdateExtents(e);
        return e;
    }

    void BuildDrawing() {
        // Lines of every direction, long ones across the whole view, some
        // coloured, some with a line weight of several pixels.
        for (int i = 0; i < 60; ++i) {
            const double a = i * 0.377, r = 40.0 + 3.1 * i;
            DrDbLine* line = Done(AddLine(model, {150 + r * std::cos(a), 110 + r * std::sin(a)},
                                          {150 - 0.6 * r * std::cos(a + 0.4), 110 - 0.6 * r * std::sin(a + 0.4)}));
            line->SetColor(int32_t(0x102030 * (i % 7) & 0xFFFFFF));
            if (i % 9 == 0) line->SetWidth(1000);
        }
        for (int i = 0; i < 12; ++i) {
            Done(AddCircle(model, {20.0 + 23.7 * i, 40.0 + 11.3 * (i % 4)}, 3.0 + i));
            Done(AddArc(model, {30.0 + 21.3 * i, 180.0 - 7.7 * (i % 5)}, 9.0 + 2 * i, 0.3 * i, 2.5));
        }
        for (int i = 0; i < 8; ++i)
            if (DrDbText* text = AddText(model, u"Pan 0123 AbcXyz", {10.0 + 31.0 * i, 60.0 + 17.0 * i})) {
                text->SetHeight(6.0 + i);
                Done(text);
            }
        // A hatch of two line families in a circle.
        os::testing::TempFolder folder;
        PatternAnswer::file = folder.Write("lines.pat", "*STEEL,Steel\n45, 0,0, 0,3\n135, 0,0, 0,3\n").u16string();
        DrDialogEntries entries;
        entries.RunHatchDialog = &PatternAnswer::Run;
        CommandsHooks().dialogEntries = entries;
        DrDbEntity* ring = Done(AddCircle(model, {160, 120}, 35));
        model->GetSelSet().SetSelected(ring, true);
        ExecuteCommand(*window, CCmd_HATCH::kId, 0);
        CommandsHooks().dialogEntries = {};
        ClearSelection();
        // The selection is drawn in its own pass and pen.
        SelectEntity(*model, model->GetFirstEntity()->Next(), true);
    }
    void ClearSelection() {
        for (DrDbEntity* e = model->GetFirstEntity(); e; e = e->Next()) model->GetSelSet().SetSelected(e, false);
    }

    std::vector<uint8_t> Pixels(DrWindow& w) {
        std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
        EXPECT_TRUE(w.Pictures().GetDisplayBuffer(pixels.data(), kWidth, kHeight));
        return pixels;
    }

    // The whole paint of the window's view, in a second window of its size.
    std::vector<uint8_t> WholePaint() {
        DrWindow* other = DrWindow::Create(host, 0, 0, 0, kWidth, kHeight, 0);
        other->SetBlock(model, true);
        other->Change().Grid()->SetGridOn(false);
        DrWindowTestAccess::PaintOptions(*other) = DrWindowTestAccess::PaintOptions(*window);
        DrWindowTestAccess::Cursor(*other).panning = DrWindowTestAccess::Cursor(*window).panning;
        other->SetView(window->ViewRect(), true);
        EXPECT_EQ(other->Left(), window->Left());
        EXPECT_EQ(other->Top(), window->Top());
        os::headless::PumpMessages();
        std::vector<uint8_t> pixels = Pixels(*other);
        DrWindow::Delete(other);
        // A new window takes the focus; the user's stays on the drawing.
        os::SetFocus(View());
        os::headless::PumpMessages();
        return pixels;
    }

    // The window's picture now against the whole paint; whether it was
    // moved (painted in strips) since the last look.
    bool CheckPicture(const char* what) {
        bool strips = false;
        for (const os::Rect& box : PaintedBoxes())
            strips = strips || !(box.left == 0 && box.top == 0 && box.right == kWidth && box.bottom == kHeight);
        PaintedBoxes().clear();
        const std::vector<uint8_t> moved = Pixels(*window), whole = WholePaint();
        size_t differ = 0;
        for (size_t i = 0; i < moved.size(); i += 4)
            differ += moved[i] != whole[i] || moved[i + 1] != whole[i + 1] || moved[i + 2] != whole[i + 2];
        EXPECT_EQ(differ, 0u) << what;
        PaintedBoxes().clear();
        return strips;
    }

    // A middle-button drag of kDragSteps from a whole paint, each picture
    // checked (a drag paints with thin pens; past the threshold each step
    // pans), and the picture after the release: how many steps moved the
    // picture, and whether the release painted.
    std::pair<int, bool> Drag(const char* what) {
        window->Invalidate();
        os::headless::PumpMessages();
        PaintedBoxes().clear();
        int x = 200, y = 150;
        os::headless::MouseDown(View(), x, y, os::input::Button::Middle);
        os::headless::PumpMessages();
        int moved = 0;
        for (const os::Point& d : kDragSteps) {
            x += d.x;
            y += d.y;
            os::headless::MouseMove(View(), x, y);
            os::headless::PumpMessages();
            moved += CheckPicture(what);
        }
        os::headless::MouseUp(View(), x, y, os::input::Button::Middle);
        os::headless::PumpMessages();
        const bool painted = !PaintedBoxes().empty();
        EXPECT_FALSE(CheckPicture(what));
        return {moved, painted};
    }

    os::HWND View() const { return window->Frame().hwnd; }
};

}  // namespace

TEST_F(PanPictureTest, DragsMoveThePictureWithTheWholePaintsPixels) {
    SelSettings().enableGrips = false;
    SelSettings().hatchFill = false;
    // Steps whose new edge cuts long lines that reach far into the view
    // paint whole; the others move the picture.
    EXPECT_GE(Drag("drag").first, 2);
}

TEST_F(PanPictureTest, ScrollBarsAndArrowKeysGiveTheWholePaintsPixels) {
    struct Case {
        const char* what;
        std::function<void()> pan;
    };
    const Case cases[] = {
        {"line right", [&] { os::SendMessage(View(), os::WM_HSCROLL, os::SB_LINEDOWN, 0); }},
        {"line up", [&] { os::SendMessage(View(), os::WM_VSCROLL, os::SB_LINEUP, 0); }},
        {"page down", [&] { os::SendMessage(View(), os::WM_VSCROLL, os::SB_PAGEDOWN, 0); }},
        {"page left", [&] { os::SendMessage(View(), os::WM_HSCROLL, os::SB_PAGEUP, 0); }},
        {"line left", [&] { os::SendMessage(View(), os::WM_HSCROLL, os::SB_LINEUP, 0); }},
        {"arrow right", [&] { os::headless::KeyPress(os::VK_RIGHT); }},
        {"arrow up", [&] { os::headless::KeyPress(os::VK_UP); }},
    };
    // As by default (grips, the hatched selection fill, line weights of
    // several pixels), then with none of them.
    int moved = 0;
    for (bool plain : {false, true}) {
        SelSettings().enableGrips = SelSettings().hatchFill = !plain;
        DrWindowTestAccess::PaintOptions(*window).penWidthMode = plain ? 0 : 2;
        window->Invalidate();
        os::headless::PumpMessages();
        PaintedBoxes().clear();
        for (const Case& c : cases) {
            c.pan();
            os::headless::PumpMessages();
            const bool strips = CheckPicture(c.what);
            EXPECT_TRUE(plain || !strips) << c.what;
            moved += strips;
        }
    }
    // Scroll steps are whole pixels (16 and 64); a third of the view is not.
    EXPECT_GE(moved, 2);
}

TEST_F(PanPictureTest, AnythingButAPanPaintsWhole) {
    SelSettings().enableGrips = false;
    SelSettings().hatchFill = false;
    DrWindowTestAccess::PaintOptions(*window).penWidthMode = 0;
    window->Invalidate();
    os::headless::PumpMessages();
    // A pan and an edit before the paint: the edit's request is no pan's.
    os::SendMessage(View(), os::WM_VSCROLL, os::SB_LINEDOWN, 0);
    DrDbLine* line = Done(AddLine(model, {150, 0}, {155, 40}));
    line->SetColor(0x0000FF);
    window->Invalidate();
    os::headless::PumpMessages();
    EXPECT_FALSE(CheckPicture("pan and edit"));
    // A pan alone moves it; a zoom does not.
    os::SendMessage(View(), os::WM_VSCROLL, os::SB_LINEDOWN, 0);
    os::headless::PumpMessages();
    EXPECT_TRUE(CheckPicture("pan"));
    os::headless::Wheel(View(), 200, 150, 120);
    os::headless::PumpMessages();
    EXPECT_FALSE(CheckPicture("wheel zoom"));
    // A change of selection with a pan.
    os::SendMessage(View(), os::WM_VSCROLL, os::SB_LINEDOWN, 0);
    SelectEntity(*model, line, true);
    window->Invalidate();
    os::headless::PumpMessages();
    EXPECT_FALSE(CheckPicture("pan and selection"));
}

TEST_F(PanPictureTest, ADragOverLinesEndsOnItsLastPicture) {
    SelSettings().enableGrips = false;
    SelSettings().hatchFill = false;
    DrWindowTestAccess::PaintOptions(*window).penWidthMode = 0;
    // A terrain link that paints nothing lets the picture move; one that
    // paints, or anything drawn in the panning form (the texts as frames),
    // paints the settled view whole.
    struct Terrain : DrTinModelLink {
        bool draws = false;
        uint32_t GetTag() const override { return kTag; }
        CGeRect GetExtents() const override { return {}; }
        bool Draws() const override { return draws; }
    } terrain;
    DrWindowTestAccess::Aids(*window).tin = &terrain;
    const auto [textsMoved, textsPainted] = Drag("texts");
    EXPECT_GE(textsMoved, 1);
    EXPECT_TRUE(textsPainted);
    for (DrDbEntity* e = model->GetFirstEntity(); e; e = e->Next())
        if (e->GetType() != kEntLine) e->SetErased(true);
    const auto [linesMoved, linesPainted] = Drag("lines");
    EXPECT_GE(linesMoved, 1);
    EXPECT_FALSE(linesPainted);
    terrain.draws = true;
    const auto [terrainMoved, terrainPainted] = Drag("terrain");
    EXPECT_EQ(terrainMoved, 0);
    EXPECT_TRUE(terrainPainted);
    DrWindowTestAccess::Aids(*window).tin = nullptr;
}
