// The window object: its child windows and layout, handles, the message
// seam, commands, cursors, hints, cancelling, the ortho switch and the
// scroll bars.
#include <new>
#include <string>

#include "ViewTestSupport.h"
#include "entities/raster/CWvDib.h"
#include "view/DrWindowGuard.h"
#include "view/DrWindowHooks.h"
#include "view/tests/WindowTestAccess.h"

namespace {

// Takes the window's screen rectangle and maps its two corners separately into the client area of
// its parent, so the result can be compared directly with the position and size handed to
// DrWindow::Create.
os::Rect RectInParent(os::HWND child) {
    os::Rect r;
    os::GetWindowRect(child, &r);
    os::Point a{r.left, r.top}, b{r.right, r.bottom};
    os::ScreenToClient(os::GetParent(child), &a);
    os::ScreenToClient(os::GetParent(child), &b);
    return {a.x, a.y, b.x, b.y};
}

// Records how a command is ended. CutShort copies the finishing mark as it stands at that moment,
// so a test can still tell that the mark was set during the call after the window has cleared it
// again. finishCode stays -1 until CutShort runs.
struct FakeCommand : DrWindowCommand {
    explicit FakeCommand(int32_t id) : id(id) {}
    int32_t GetCommandId() const override { return id; }
    void SetFinishing(bool on) override { finishing = on; }
    bool TakesSnap() const override { return true; }
    void CutShort(int32_t code) override {
        finishedWhileMarked = finishing;
        finishCode = code;
    }
    void OnMouseMove(os::HDC, const CGePoint&, os::Point, bool, bool, os::COLORREF) override {}
    bool AdjustPoint(const CGePoint&, CGePoint&, int32_t) override { return false; }

    int32_t id;
    bool finishing = false;
    bool finishedWhileMarked = false;
    int32_t finishCode = -1;
};

// Counts factory calls across the whole test program, so a test that reads it sets it to 0 first.
int g_created = 0;
DrWindowCommand* MakeFake(DrWindow&, const DrCommandTableEntry& e) {
    ++g_created;
    return new FakeCommand(e.id);
}

}  // namespace

using WindowTest = ViewTest;

TEST_F(WindowTest, FlagsOfTheProgramGiveRulerFramesAndAnInsetDrawingArea) {
    // Listening starts before the window is made, because the event is raised during Create and
    // would otherwise be missed.
    Listen({kEventWindowCreated});
    DrWindow* w = DrWindow::Create(host, 519, 10, 20, 400, 300, 0);
    ASSERT_TRUE(os::IsWindow(w->Frame().hwnd));
    // The outer area is 10..410 by 20..320. Each ruler takes 19 pixels, so the drawing window
    // starts at 10 + 19 = 29 and 20 + 19 = 39 and keeps the outer right and bottom edges.
    EXPECT_EQ(RectInParent(w->Frame().hwnd), (os::Rect{29, 39, 410, 320}));
    ASSERT_TRUE(w->Frame().frames[0] && w->Frame().frames[1]);
    EXPECT_EQ(w->Frame().frames[2], nullptr);
    // The left ruler runs the full height from 20 to 320 and so owns the corner; the top ruler
    // begins beside it, at x = 29.
    EXPECT_EQ(RectInParent(w->Frame().frames[0]), (os::Rect{10, 20, 29, 320}));
    EXPECT_EQ(RectInParent(w->Frame().frames[1]), (os::Rect{29, 20, 410, 39}));
    const os::LONG_PTR style = os::GetWindowLongPtr(w->Frame().hwnd, os::GWL_STYLE);
    EXPECT_TRUE(style & os::WS_CHILD);
    EXPECT_TRUE(style & os::WS_HSCROLL);
    EXPECT_TRUE(style & os::WS_VSCROLL);
    EXPECT_TRUE(style & os::WS_BORDER);
    // The coordinate space covers the client area inside the border and bars.
    os::Rect client;
    // The window measures 381 by 281 outside (410 - 29, 320 - 39). Its pixel size must be the
    // smaller client size, so the expected values are read from the system rather than worked out
    // from the Create arguments.
    os::GetClientRect(w->Frame().hwnd, &client);
    EXPECT_EQ(w->PixelWidth(), uint32_t(client.right));
    EXPECT_EQ(w->PixelHeight(), uint32_t(client.bottom));
    EXPECT_EQ(Count(kEventWindowCreated), 1);
    EXPECT_EQ(os::GetFocus(), w->Frame().hwnd);
    EXPECT_TRUE(DrWindow::Delete(w));
}

TEST_F(WindowTest, ASideOfZeroGivesDefaultBackBuffers) {
    // Only the width is zero, yet both sides fall back: the buffer is 320 by 240, and the valid
    // height of 200 is not kept.
    DrWindow* w = DrWindow::Create(host, 0, 0, 0, 0, 200, 0);
    os::BITMAP bm;
    ASSERT_TRUE(os::GetObject(w->Buffers().back, sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, 320);
    EXPECT_EQ(bm.bmHeight, 240);
    EXPECT_TRUE(DrWindow::Delete(w));
}

TEST_F(WindowTest, ADeletedHandleFailsUntouched) {
    DrWindow* w = DrWindow::Create(host, 0, 0, 0, 300, 200, 0);
    // Keeps the address after the window is gone. From the deletion on it may only be looked up,
    // never dereferenced.
    void* handle = w;
    EXPECT_EQ(DrWindow::FromHandle(handle), w);
    ASSERT_TRUE(DrWindow::Delete(handle));
    // The handle is no live window: it is refused without being read.
    EXPECT_FALSE(DrWindow::Delete(handle));
    EXPECT_EQ(DrWindow::FromHandle(handle), nullptr);
    EXPECT_FALSE(DrWindow::IsValid(handle));
    int notAWindow = 7;
    EXPECT_FALSE(DrWindow::Delete(&notAWindow));

    DrWindow* orphan = DrWindow::Create(host, 0, 0, 0, 300, 200, 0);
    // Destroying the system window leaves the object registered. FromHandle then gives null, since
    // it wants a usable window, while IsValid still holds and Delete is still needed to free the
    // object.
    os::DestroyWindow(orphan->Frame().hwnd);
    EXPECT_EQ(DrWindow::FromHandle(orphan), nullptr);
    EXPECT_TRUE(DrWindow::IsValid(orphan));
    EXPECT_TRUE(DrWindow::Delete(orphan));
}

TEST_F(WindowTest, AGuardGivesTheWindowOnlyWhileItLives) {
    DrWindow* w = DrWindow::Create(host, 0, 0, 0, 300, 200, 0);
    const DrWindowGuard guard(*w);
    EXPECT_TRUE(guard.Alive());
    EXPECT_EQ(guard.Window(), w);
    ASSERT_TRUE(DrWindow::Delete(w));
    EXPECT_FALSE(guard.Alive());
    EXPECT_EQ(guard.Window(), nullptr);

    // A window made where a destroyed one lived is not the one guarded.
    alignas(DrWindow) unsigned char place[sizeof(DrWindow)];
    // Placement new forces the second window onto the address of the first, which two Create calls
    // could not promise. The storage is a local array, so each window is ended by calling its
    // destructor and not by DrWindow::Delete.
    auto* first = new (place) DrWindow(nullptr, host, 0, 0, 0, 300, 200, 0, false);
    const DrWindowGuard old(*first);
    first->~DrWindow();
    auto* second = new (place) DrWindow(nullptr, host, 0, 0, 0, 300, 200, 0, false);
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    EXPECT_TRUE(DrWindow::IsValid(second));
    // IsValid accepts this address because a live window is there again. The guard must therefore
    // tell windows apart by more than their address.
    EXPECT_FALSE(old.Alive());
    EXPECT_EQ(old.Window(), nullptr);
    EXPECT_TRUE(DrWindowGuard(*second).Alive());
    second->~DrWindow();
}

TEST_F(WindowTest, WithoutAHandlerThePaintFillsTheBackground) {
    DrWindow* w = DrWindow::Create(host, 0, 0, 0, 300, 200, 0);
    // The first paint is a queued message; until it is pumped there is no picture to read.
    os::headless::PumpMessages();
    os::HDC dc = os::GetDC(w->Frame().hwnd);
    EXPECT_EQ(dc->GetPixel(5, 5), os::COLORREF(0x646464));
    // The last pixel of the 300 by 200 area: made without flags, the window has no border, bars or
    // rulers to take space away. The three colour bytes are equal, so the check does not depend on
    // their order.
    EXPECT_EQ(dc->GetPixel(299, 199), os::COLORREF(0x646464));
    os::ReleaseDC(w->Frame().hwnd, dc);
    // The display buffer holds the painted picture.
    std::vector<uint8_t> pixels(size_t(300) * 200 * 4);
    ASSERT_TRUE(w->Pictures().GetDisplayBuffer(pixels.data(), 300, 200));
    EXPECT_EQ(pixels[0], 0x64);
    EXPECT_TRUE(DrWindow::Delete(w));
}

TEST_F(WindowTest, AnInstalledHandlerGetsTheMessagesButThePaint) {
    // Static because the handler is a lambda without captures, and cleared because a static keeps
    // its contents if the test is run again.
    static std::vector<os::UINT> seen;
    seen.clear();
    DrWindowCommandHooks hooks;
    hooks.handleMessage = [](DrWindow& w, os::UINT m, os::WPARAM wp, os::LPARAM lp) {
        seen.push_back(m);
        // Passing the message on keeps the window's own handling running, so the handler observes
        // messages without replacing their effect.
        return w.HandleOwnMessage(m, wp, lp);
    };
    ViewHooks().commands = hooks;
    static int tracked = 0;
    tracked = 0;
    // Starts from the standard painters and replaces one, so the background is still filled and
    // the pixel check below can hold.
    DrWindowPainters painters = WindowPainters();
    painters.tracking = [](DrWindow&) { ++tracked; };
    ViewHooks().painters = painters;
    DrWindow* w = DrWindow::Create(host, 0, 0, 0, 300, 200, 0);
    os::headless::PumpMessages();
    os::headless::Click(w->Frame().hwnd, 10, 10);
    os::headless::PumpMessages();
    // The window paints itself and ends the paint with the tracking painter.
    EXPECT_EQ(std::find(seen.begin(), seen.end(), os::WM_PAINT), seen.end());
    std::vector<uint8_t> pixels(size_t(300) * 200 * 4);
    ASSERT_TRUE(w->Pictures().GetDisplayBuffer(pixels.data(), 300, 200));
    EXPECT_EQ(pixels[0], 0x64);
    EXPECT_GE(tracked, 1);
    EXPECT_NE(std::find(seen.begin(), seen.end(), os::WM_LBUTTONDOWN), seen.end());
    EXPECT_TRUE(DrWindow::Delete(w));
}

TEST_F(WindowTest, CommandsComeFromTheTableOncePerId) {
    g_created = 0;
    // Four rows with three ids: 111 appears twice and 202 has no factory. Two commands result, 111
    // and 112.
    const DrCommandTableEntry table[] = {
        {111, u"DIST", u"CMD_DIST", &MakeFake},
        {112, u"AREA", u"CMD_AREA", &MakeFake},
        {111, u"DIST", u"CMD_DIST", &MakeFake},
        {202, u"LINE", u"CMD_LINE", nullptr},
    };
    // The table is filled before Create, since the window builds its commands from it while it is
    // being made.
    ViewHooks().commandTable.assign(table, table + 4);
    DrWindow* w = DrWindow::Create(host, 0, 0, 0, 300, 200, 0);
    EXPECT_EQ(w->CountCommands(), 2);
    // The count also shows that the repeated 111 is turned away before its factory is called, not
    // created and then dropped.
    EXPECT_EQ(g_created, 2);
    EXPECT_EQ(w->Commands().distance, w->FindCommand(111));
    EXPECT_EQ(w->Commands().area, w->FindCommand(112));
    // An id that is already taken is refused with null, just as for a repeated table row.
    EXPECT_EQ(w->AddCommand(new FakeCommand(112)), nullptr);
    // What the commands draw over a paint comes from their registered
    // painter, given the picture before it is shown.
    static DrWindow* overlaid = nullptr;
    overlaid = nullptr;
    DrWindowPainters painters = WindowPainters();
    painters.commandOverlay = [](DrWindow& window, os::HDC) { overlaid = &window; };
    ViewHooks().painters = painters;
    w->Invalidate();
    os::headless::PumpMessages();
    EXPECT_EQ(overlaid, w);
    EXPECT_TRUE(DrWindow::Delete(w));

    // Clearing the table shows that a window has no commands of its own beyond those listed there.
    ViewHooks().commandTable.clear();
    DrWindow* bare = DrWindow::Create(host, 0, 0, 0, 300, 200, 0);
    EXPECT_EQ(bare->CountCommands(), 0);
    EXPECT_TRUE(DrWindow::Delete(bare));
}

TEST_F(WindowTest, CancellingEndsTheCommandAndStopsTheBlink) {
    DrWindow* w = DrWindow::Create(host, 0, 0, 0, 300, 200, 0);
    auto* c = new FakeCommand(202);
    w->AddCommand(c);
    // The command is made current directly, without starting it, and the next lines set the other
    // state that cancelling has to reset.
    DrWindowTestAccess::Commands(*w).current = c;
    DrWindowTestAccess::View(*w).hasBasePoint = true;
    DrWindowTestAccess::Commands(*w).prompt[0] = u'x';
    DrWindowTestAccess::Paper(*w).printPreview = true;
    // A real timer is started so that the KillTimer check below means something: it returns false
    // only because CancelCommand has already removed the timer.
    os::SetTimer(w->Frame().hwnd, kTimerPrintPreview, 500, nullptr);
    w->CancelCommand(true);
    // Together these two checks fix the order: the finishing mark is set, CutShort runs, then the
    // mark is cleared.
    EXPECT_TRUE(c->finishedWhileMarked);
    EXPECT_FALSE(c->finishing);
    EXPECT_EQ(w->Commands().current, nullptr);
    EXPECT_FALSE(w->View().hasBasePoint);
    EXPECT_EQ(w->Commands().prompt[0], 0);
    EXPECT_FALSE(w->Paper().printPreview);
    EXPECT_TRUE(w->Commands().selectMode);
    EXPECT_EQ(w->Commands().pickMode, 1);
    EXPECT_FALSE(os::KillTimer(w->Frame().hwnd, kTimerPrintPreview));

    // Escape ends a command through the commands layer.
    static int ended = -1;
    DrWindowCommandHooks hooks;
    hooks.endCommand = [](DrWindow&, int32_t code) { ended = code; };
    ViewHooks().commands = hooks;
    // No command is current any more, yet the hook is still called and receives the code 4
    // unchanged.
    w->Escape(4, true);
    EXPECT_EQ(ended, 4);
    EXPECT_TRUE(DrWindow::Delete(w));
}

// A host that deletes the window again while its running command is cut
// short by the deletion is refused: the window is freed once.
TEST_F(WindowTest, ADeleteFromInsideTheWindowsOwnDeletionIsRefused) {
    DrWindow* w = DrWindow::Create(host, 0, 0, 0, 300, 200, 0);
    auto* c = new FakeCommand(203);
    w->AddCommand(c);
    // The running command is what makes the deletion call endCommand, and with it the nested
    // Delete.
    DrWindowTestAccess::Commands(*w).current = c;
    static int deletesInside = 0;
    static int refused = 0;
    DrWindowCommandHooks hooks;
    hooks.endCommand = [](DrWindow& window, int32_t) {
        ++deletesInside;
        if (!DrWindow::Delete(&window)) ++refused;
    };
    ViewHooks().commands = hooks;
    EXPECT_TRUE(DrWindow::Delete(w));
    ViewHooks().commands = DrWindowCommandHooks{};
    // Shows that the hook really ran, and ran once; without this the refusal count could be
    // misread.
    EXPECT_EQ(deletesInside, 1);
    EXPECT_EQ(refused, 1);
    EXPECT_FALSE(DrWindow::IsValid(w));
}

TEST_F(WindowTest, CursorsByIdAndHintTexts) {
    DrWindow* w = DrWindow::Create(host, 0, 0, 0, 300, 200, 0);
    // An unknown small number is refused and leaves the cursor as it was, here the arrow a new
    // window starts with. Zero, below, is accepted and means no cursor at all.
    EXPECT_FALSE(w->Pointer().SetCursorById(12));
    EXPECT_EQ(w->Frame().cursor, os::LoadCursor(nullptr, os::IDC_ARROW));
    EXPECT_TRUE(w->Pointer().SetCursorById(3));
    EXPECT_EQ(w->Frame().cursor, os::LoadCursor(nullptr, os::IDC_HAND));
    EXPECT_TRUE(w->Pointer().SetCursorById(0));
    EXPECT_EQ(w->Frame().cursor, nullptr);
    const os::HCURSOR cross = os::LoadCursor(nullptr, os::IDC_CROSS);
    // The same argument also takes a cursor handle cast to an integer, which is then used as it
    // is.
    EXPECT_TRUE(w->Pointer().SetCursorById(reinterpret_cast<intptr_t>(cross)));
    EXPECT_EQ(w->Frame().cursor, cross);
    // The engine's own cursors, whatever instance the host made the window with.
    EXPECT_TRUE(w->Pointer().SetCursorById(7));
    EXPECT_EQ(os::CursorStandardId(w->Frame().cursor), os::IDC_SIZEALL);
    EXPECT_TRUE(w->Pointer().SetCursorById(8));
    EXPECT_EQ(os::CursorStandardId(w->Frame().cursor), os::IDC_CROSS);
    // While panning is set, RestoreCursor shows the panning cursor instead of the one chosen last
    // (id 8, the cross).
    DrWindowTestAccess::Cursor(*w).panning = true;
    w->Pointer().RestoreCursor();
    EXPECT_EQ(os::CursorStandardId(os::GetCursor()), os::IDC_SIZEALL);
    DrWindowTestAccess::Cursor(*w).panning = false;

    w->SetHintText(u"NO_SUCH_KEY");
    // A key without a text is shown as itself, with one space on either side.
    EXPECT_EQ(std::u16string(w->Commands().prompt), u" NO_SUCH_KEY ");
    const std::u16string longKey(300, u'k');
    w->SetHintText(longKey.c_str());
    // The 300 characters are cut to 253; with the two spaces that makes 255, or 256 with the
    // terminator.
    EXPECT_EQ(std::u16string(w->Commands().prompt), u" " + std::u16string(253, u'k') + u" ");
    w->SetHintText(nullptr);
    EXPECT_EQ(w->Commands().prompt[0], 0);
    EXPECT_TRUE(DrWindow::Delete(w));
}

TEST_F(WindowTest, OrthoSwitchRaisesOnlyOnAChange) {
    Listen({kEventOrtho});
    DrWindow* w = DrWindow::Create(host, 0, 0, 0, 300, 200, 0);
    // SetOrtho returns whether the state changed. A new window starts with ortho off, so switching
    // it off does nothing and raises no event.
    EXPECT_FALSE(w->SetOrtho(false));
    EXPECT_EQ(Count(kEventOrtho), 0);
    EXPECT_TRUE(w->SetOrtho(true));
    ASSERT_EQ(Count(kEventOrtho), 1);
    // This reference stays with the record of the first change, so the check after the next change
    // takes Log().back() afresh.
    const DrEventRecord::Data& d = Log().back().data;
    EXPECT_EQ(d.window, w);
    EXPECT_EQ(d.drawing, nullptr);
    EXPECT_EQ(d.block, nullptr);
    EXPECT_EQ(d.ints[1], 1);
    EXPECT_FALSE(w->SetOrtho(true));
    EXPECT_TRUE(w->SetOrtho(false));
    EXPECT_EQ(Log().back().data.ints[1], 0);
    EXPECT_TRUE(DrWindow::Delete(w));
}

TEST_F(WindowTest, ScrollRangesAboveTheLimitAreHalvedWithPageAndPosition) {
    DrWindow* w = DrWindow::Create(host, kWndHScroll | kWndVScroll, 0, 0, 517, 517, 0);
    // Each scroll bar takes 17 pixels of the 517, which leaves a round 500 for the sums below.
    ASSERT_EQ(w->PixelWidth(), 500u);
    w->SetExtents(CGeRect{0, 0, 40000, 100});
    // 100 units across 500 pixels give 5 pixels per unit: the extents are 40000 * 5 = 200000 wide
    // and the view starts at 20000 * 5 = 100000.
    w->SetView({20000, 0, 20100, 100}, true);
    w->UpdateScrollBars();
    // 200000 pixels wide with a 500-pixel page at 100000: halved twice.
    EXPECT_EQ(w->View().scrollInfo[0], 50000);
    EXPECT_EQ(w->View().scrollInfo[2], 125);
    EXPECT_EQ(w->View().scrollInfo[4], 25000);
    // All visible vertically: the position is the middle.
    EXPECT_EQ(w->View().scrollInfo[1], 500);
    EXPECT_EQ(w->View().scrollInfo[3], 500);
    // The extents are 100 * 5 = 500 pixels high, equal to the page, so the position is 500 / 2 =
    // 250.
    EXPECT_EQ(w->View().scrollInfo[5], 250);
    os::SCROLLINFO si;
    si.fMask = os::SIF_ALL;
    ASSERT_TRUE(os::GetScrollInfo(w->Frame().hwnd, os::SB_HORZ, &si));
    EXPECT_EQ(si.nMax, 50000);
    EXPECT_EQ(si.nPos, 25000);
    EXPECT_TRUE(DrWindow::Delete(w));
}

TEST_F(WindowTest, ABackgroundImageTakesThePlaceOfTheBackgroundColour) {
    CWvDib red;
    ASSERT_TRUE(red.Create(8, 8, 24, nullptr, false));
    for (uint32_t row = 0; row < 8; ++row)
        for (int x = 0; x < 8; ++x) {
            // Rows are stepped by the stride and not by 8 * 3, as bitmap rows may be padded. The
            // bytes of a pixel are blue, green, red, so setting the third gives red.
            uint8_t* p = red.GetBits() + row * red.m_stride + x * 3;
            p[0] = 0;
            p[1] = 0;
            p[2] = 255;
        }
    const std::string file = ::testing::TempDir() + "view_back.bmp";
    // Widens the path one char at a time, which is correct only for ASCII paths.
    const std::u16string path(file.begin(), file.end());
    ASSERT_TRUE(red.SaveFile(path.c_str()));

    DrWindow* w = DrWindow::Create(host, 0, 0, 0, 300, 200, 0);
    EXPECT_FALSE(w->Pictures().SetBackImageFile(u"/no/such/picture.bmp"));
    // With no picture loaded the request to show one has no effect, so it is made again after the
    // file has been set.
    w->Pictures().ShowBackImage(true);
    EXPECT_FALSE(w->Pictures().IsBackImageShown());
    ASSERT_TRUE(w->Pictures().SetBackImageFile(path.c_str()));
    EXPECT_EQ(std::u16string(w->Pictures().GetBackImagePath()), path);
    w->Pictures().ShowBackImage(true);
    EXPECT_TRUE(w->Pictures().IsBackImageShown());
    // The new background appears only with a repaint, so one is requested and pumped before the
    // pixel is read.
    w->Invalidate();
    os::headless::PumpMessages();
    os::HDC dc = os::GetDC(w->Frame().hwnd);
    EXPECT_EQ(dc->GetPixel(2, 2), os::RGB(255, 0, 0));
    os::ReleaseDC(w->Frame().hwnd, dc);
    EXPECT_TRUE(DrWindow::Delete(w));
}
