// The status bar: cells and their widths, the paint, sizes, texts and the
// handle's life.
#include <gtest/gtest.h>

#include "core/headless.h"
#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "gdi/recorder.h"
#include "view/panels/CStbText.h"
#include "view/panels/DrStatbar.h"

namespace {

// The session is the first member, so it exists before any window or picture is made and is
// destroyed after the other members. TearDown frees only what PaintInto made.
class StatbarTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::WNDCLASSEX wc;
        wc.lpfnWndProc = &os::DefWindowProc;
        wc.lpszClassName = u"StatbarTestHost";
        os::RegisterClassEx(&wc);
        host = os::CreateWindowEx(0, u"StatbarTestHost", u"Host", os::WS_OVERLAPPEDWINDOW | os::WS_VISIBLE, 0, 0,
                                  600, 400, nullptr, nullptr, nullptr, nullptr);
    }

    // Paints the bar into a memory picture of its size, recording the calls.
    void PaintInto(DrStatbar& bar) {
        // Frees the picture of an earlier call, so a test may paint several times; the last
        // picture is freed by the regular TearDown.
        TearDown();
        os::HDC screen = os::GetDC(nullptr);
        picture = os::CreateCompatibleDC(screen);
        // Made from the screen and not from the new memory picture, which by the GDI rules starts
        // out monochrome and would give a monochrome bitmap.
        bitmap = os::CreateCompatibleBitmap(screen, bar.m_nWidth, bar.m_nHeight);
        picture->SelectObject(bitmap);
        os::ReleaseDC(nullptr, screen);
        // The recorder applies to pictures created while it is set. The target picture already
        // exists, so the recording holds what the bar draws in pictures it creates inside Paint,
        // while pixels are read from the target. Setting it back to null keeps later pictures out.
        os::SetRecorderForNewDcs(&recording);
        bar.Paint(picture);
        os::SetRecorderForNewDcs(nullptr);
    }
    // The picture is deleted before its bitmap, because GDI does not delete a bitmap that is still
    // selected. The pointers are cleared since this runs both from PaintInto and at the end of the
    // test.
    void TearDown() override {
        if (picture) os::DeleteDC(picture);
        if (bitmap) os::DeleteObject(bitmap);
        picture = nullptr;
        bitmap = nullptr;
    }

    os::headless::Session session;
    os::HWND host = nullptr;
    os::HDC picture = nullptr;
    os::HBITMAP bitmap = nullptr;
    os::DcRecording recording;
};

TEST(StbTextTest, KeepsTextAndWidthByItsRules) {
    // A left edge below 2 is raised to 2; the cell added at 0 in the paint test ends up there as
    // well.
    CStbText cell(7, -5);
    EXPECT_EQ(cell.GetLeft(), 2);
    EXPECT_EQ(cell.m_id, 7u);
    ASSERT_NE(cell.GetText(), nullptr);
    EXPECT_EQ(std::u16string(cell.GetText()), u"");

    cell.SetText(u"X=12.5");
    EXPECT_EQ(std::u16string(cell.GetText()), u"X=12.5");
    // An empty text and null both remove the text, but GetText then still returns a pointer to an
    // empty string, so callers need no null check.
    cell.SetText(u"");
    EXPECT_FALSE(cell.HasText());
    ASSERT_NE(cell.GetText(), nullptr);
    EXPECT_EQ(cell.GetText()[0], 0);
    cell.SetText(nullptr);
    EXPECT_EQ(cell.GetText()[0], 0);

    // Widths from 0 to 1999 are taken. A value outside is ignored and not clamped: after 2000 and
    // -1 the width is still 1999.
    cell.SetWidth(1999);
    EXPECT_EQ(cell.GetWidth(), 1999);
    cell.SetWidth(2000);
    EXPECT_EQ(cell.GetWidth(), 1999);
    cell.SetWidth(-1);
    EXPECT_EQ(cell.GetWidth(), 1999);
    cell.SetWidth(0);
    EXPECT_EQ(cell.GetWidth(), 0);
}

TEST_F(StatbarTest, CreatesOneChildWindowWithTheObject) {
    DrStatbar bar;
    EXPECT_EQ(bar.m_nWidth, 0);
    os::HWND hwnd = bar.Create(host);
    ASSERT_NE(hwnd, nullptr);
    // A second Create returns the existing window instead of making another.
    EXPECT_EQ(bar.Create(host), hwnd);
    EXPECT_EQ(bar.m_nWidth, 100);
    EXPECT_EQ(bar.m_nHeight, 27);
    EXPECT_EQ(os::GetParent(hwnd), host);
    // The window finds its object through this stored pointer, so the object must stay at its
    // address while the window lives.
    EXPECT_EQ(reinterpret_cast<DrStatbar*>(os::GetWindowLongPtr(hwnd, os::GWLP_USERDATA)), &bar);
    char16_t name[32] = {};
    os::GetClassName(hwnd, name, 32);
    EXPECT_EQ(std::u16string(name), u"WVStatusBar");
}

// Widths are worked out during the paint from the next cell's left edge: 65 - 2 - 1 = 62, 130 - 65
// - 1 = 64, 250 - 130 - 1 = 119. The last cell has no neighbour and stays at 0.
TEST_F(StatbarTest, WidthsSeparatorsAndTextsAtTheFirstPaint) {
    DrStatbar bar;
    bar.Create(host);
    bar.Resize(0, 0, 400, 27);
    for (int32_t x : {0, 65, 130, 250}) bar.AddCell(x + 1, x);
    EXPECT_TRUE(bar.SetText(1, u"one"));
    EXPECT_TRUE(bar.SetText(251, u"last"));
    EXPECT_FALSE(bar.SetText(99, u"nobody"));

    PaintInto(bar);
    const int32_t lefts[] = {2, 65, 130, 250}, widths[] = {62, 64, 119, 0};
    int i = 0;
    for (CWvObject* o = bar.Cells().GetHead(); o; o = o->m_next, ++i) {
        auto* cell = static_cast<CStbText*>(o);
        EXPECT_EQ(cell->GetLeft(), lefts[i]);
        EXPECT_EQ(cell->GetWidth(), widths[i]);
    }
    // The outline, then one separator per cell of known width.
    std::vector<int> separators;
    for (const os::DcCall* c : recording.Of(os::DcOp::MoveToEx))
        separators.push_back(c->points[0].x);
    // Each separator stands at left + width: 2 + 62 = 64, 65 + 64 = 129, 130 + 119 = 249. The last
    // cell, with width 0, gets none.
    EXPECT_EQ(separators, (std::vector<int>{64, 129, 249}));
    EXPECT_EQ(picture->GetPixel(64, 10), os::RGB(128, 128, 180));
    EXPECT_EQ(picture->GetPixel(249, 10), os::RGB(128, 128, 180));
    EXPECT_EQ(picture->GetPixel(398, 10), os::RGB(128, 128, 180));
    // This point lies in the last cell to the right of its short text, which starts at 255, so it
    // shows the plain background.
    EXPECT_EQ(picture->GetPixel(300, 10), os::GetSysColor(os::COLOR_BTNFACE));

    // Texts at left + 5, row 5 with the default font; an empty cell draws "".
    auto texts = recording.Of(os::DcOp::TextOut);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0]->text, u"one");
    EXPECT_EQ(texts[0]->points[0], (os::Point{7, 5}));
    EXPECT_EQ(texts[1]->text, u"");
    EXPECT_EQ(texts[3]->text, u"last");
    EXPECT_EQ(texts[3]->points[0], (os::Point{255, 5}));

    // Widths once set are kept when the cells move on.
    bar.AddCell(500, 390);
    // The recording would otherwise still hold the calls of the first paint.
    recording.Clear();
    PaintInto(bar);
    auto* last = static_cast<CStbText*>(bar.Cells().GetTail()->m_prev);
    // The cell at 250 had width 0, meaning not yet known, and now gets 390 - 250 - 1 = 139 from
    // its new neighbour. The first cell keeps the 62 it already had.
    EXPECT_EQ(last->GetWidth(), 139);
    EXPECT_EQ(static_cast<CStbText*>(bar.Cells().GetHead())->GetWidth(), 62);
}

TEST_F(StatbarTest, CellTextIsClippedToItsCell) {
    DrStatbar bar;
    bar.Create(host);
    bar.Resize(0, 0, 200, 27);
    // Pure red is used by nothing else in the bar, so a red pixel must belong to a text.
    bar.m_clrText = os::RGB(255, 0, 0);
    bar.AddCell(1, 2);
    bar.AddCell(2, 20);
    bar.SetText(1, u"WWWWWWWWWWWWWWWWWWWW");
    PaintInto(bar);
    // The first cell ends at 2 + 17 - 2: nothing red lands beyond it.
    for (int x = 17; x < 20; ++x)
        for (int y = 0; y < 27; ++y) ASSERT_NE(picture->GetPixel(x, y), os::RGB(255, 0, 0)) << x << "," << y;
    // The check above would also pass if no text were drawn at all, so some red must be found
    // between the text start at 2 + 5 = 7 and the clip edge at 17.
    bool red = false;
    for (int x = 7; x < 17 && !red; ++x)
        for (int y = 2; y < 25 && !red; ++y) red = picture->GetPixel(x, y) == os::RGB(255, 0, 0);
    EXPECT_TRUE(red);
}

TEST_F(StatbarTest, OwnFontRowAndResize) {
    DrStatbar bar;
    bar.Resize(0, 0, 300, 30);  // no window: nothing
    EXPECT_EQ(bar.m_nWidth, 0);
    bar.Create(host);
    // A height of 0 selects the default of 27, for the field and for the real window.
    bar.Resize(10, 20, 300, 0);
    EXPECT_EQ(bar.m_nHeight, 27);
    EXPECT_EQ(bar.m_nWidth, 300);
    os::Rect r;
    os::GetWindowRect(bar.GetWindow(), &r);
    EXPECT_EQ(r.bottom - r.top, 27);

    bar.SetFontFace(u"DejaVu Sans");
    bar.m_nTextTop = 8;
    bar.AddCell(1, 2);
    PaintInto(bar);
    auto texts = recording.Of(os::DcOp::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->points[0].y, 8);
    // Only the face was chosen; the height of 15 comes from the bar itself.
    EXPECT_EQ(texts[0]->font.lfHeight, 15);
    EXPECT_EQ(std::u16string(texts[0]->font.lfFaceName), u"DejaVu Sans");

    // A bar too low for the text top writes at row 0.
    bar.Resize(10, 20, 300, 12);
    recording.Clear();
    PaintInto(bar);
    EXPECT_EQ(recording.Of(os::DcOp::TextOut)[0]->points[0].y, 0);
}

TEST_F(StatbarTest, DeletingDestroysTheWindowAndTheHandle) {
    // Allocated on the heap because the delete itself is under test; the window handle is kept
    // aside to ask about it afterwards.
    auto* bar = new DrStatbar;
    os::HWND hwnd = bar->Create(host);
    bar->AddCell(1, 2);
    EXPECT_TRUE(DrStatbar::IsValid(bar));
    delete bar;
    EXPECT_FALSE(os::IsWindow(hwnd));
    EXPECT_FALSE(DrStatbar::IsValid(bar));  // the set is asked before the magic
    // An int is smaller than a status bar, so its address must be turned down without reading any
    // field of the object.
    int local = 0;
    EXPECT_FALSE(DrStatbar::IsValid(&local));
    EXPECT_FALSE(DrStatbar::IsValid(nullptr));

    // Destroyed with its parent first: the object forgets the window.
    DrStatbar other;
    other.Create(host);
    // Destroying the host destroys its child windows too. The bar must drop its handle then, or
    // the following Resize and its destructor would use a dead window.
    os::DestroyWindow(host);
    EXPECT_EQ(other.GetWindow(), nullptr);
    other.Resize(0, 0, 100, 27);
}

TEST_F(StatbarTest, RepaintsThroughItsWindow) {
    DrStatbar bar;
    bar.Create(host);
    bar.Resize(0, 0, 200, 27);
    bar.AddCell(1, 2);
    bar.SetText(1, u"ready");
    os::SetRecorderForNewDcs(&recording);
    bar.Invalidate();
    // UpdateWindow paints at once, so the recording is complete before the recorder is removed.
    os::UpdateWindow(bar.GetWindow());
    os::SetRecorderForNewDcs(nullptr);
    auto texts = recording.Of(os::DcOp::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, u"ready");
    // The bar draws into a picture of its own first and then copies it to the window, which leaves
    // a BitBlt in the recording.
    EXPECT_FALSE(recording.Of(os::DcOp::BitBlt).empty());
}

}  // namespace
