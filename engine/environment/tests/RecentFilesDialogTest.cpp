// The recent-files dialog answered headless by the script driver.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/headless.h"
#include "core/os.h"
#include "database/undo/DrEvents.h"
#include "environment/DrDefaultStrings.h"
#include "environment/DrEngineResources.h"
#include "environment/DrMruList.h"
#include "environment/DrRecentFilesDialog.h"
#include "gdi/dc.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"
#include "ui/script.h"
#include "EnvTestSupport.h"

namespace {

// Drives the recent-files dialog through scripted answers and checks what it shows, returns and
// leaves in the shared MRU list. Each test fills that list, queues answers with os::script::on for
// the dialog and its message boxes, and only then calls RunRecentFilesDialog, which consumes them
// while it runs. Values seen inside the dialog are captured by reference in run steps and compared
// after the call returns. SetUp and TearDown reset the list and the script around each test,
// because both are global state.
class RecentFilesDialogTest : public EnvFolderTest {
protected:
    void SetUp() override {
        EnvFolderTest::SetUp();
        ResetEventRecords();
        SetDefaultStrings();
        MruList().Reset();
        os::script::Reset();
        os::script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    }
    void TearDown() override {
        // An answer still queued means an expected dialog or message box never opened, so it fails
        // the test. The check has to come before Reset.
        EXPECT_TRUE(os::script::Unused().empty());
        os::script::Reset();
        MruList().Reset();
        EnvFolderTest::TearDown();
    }
    // Loads a list of an existing drawing, a missing one and a file of a type
    // that is not shown (most recent first).
    void LoadThreeEntries() {
        // AddFile puts the newest entry first, so the files are added in reverse: plan.qdt ends up
        // in row 0, gone.qdt in row 1 and photo.png in row 2. The tests select by these row
        // numbers.
        existing = Write("plan.qdt", "x");
        other = Write("photo.png", "x");
        MruList().Load(Path("Draft.mru").c_str());
        MruList().AddFile(other.c_str(), 0);
        MruList().AddFile(u"/nowhere/gone.qdt", 0);
        MruList().AddFile(existing.c_str(), 0);
        ASSERT_TRUE(MruList().Save());
        ASSERT_TRUE(MruList().Load(Path("Draft.mru").c_str()));
        MruList().EnableFileExt(u"qdt");
    }
    static std::u16string ItemText(os::HWND d, int id) { return os::GetDlgItemTextString(d, id); }

    os::headless::Session session;
    std::u16string existing, other;
    // Starts non-empty so that a check for buffer[0] == 0 proves the dialog cleared it.
    char16_t buffer[300] = u"junk";
};

TEST_F(RecentFilesDialogTest, EmptyListShowsAMessageInstead) {
    std::u16string text;
    os::script::on(u"MRU Files").run([&](os::HWND box) { text = ItemText(box, os::kMessageBoxText); }).click(os::IDOK);
    EXPECT_EQ(RunRecentFilesDialog(nullptr, 0, buffer, 300), false);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(text, u"MRU files list is empty");
}

TEST_F(RecentFilesDialogTest, PicksAnExistingDrawing) {
    LoadThreeEntries();
    std::u16string title, path, opened, size;
    int count = 0;
    std::pair<os::HICON, os::HICON> icons;
    os::script::on(kRecentFilesTemplate)
        .run([&](os::HWND d) {
            icons = WindowIcons(d);
            title = os::GetWindowTextString(d);
            path = ItemText(d, kRecentPath);
            size = ItemText(d, kRecentSize);
            opened = ItemText(d, kRecentOpened);
            count = int(os::SendDlgItemMessage(d, kRecentList, os::LB_GETCOUNT, 0, 0));
        })
        .click(os::IDOK);
    ASSERT_EQ(RunRecentFilesDialog(nullptr, 0, buffer, 300), true);
    EXPECT_EQ(std::u16string(buffer), existing);
    EXPECT_EQ(title, u"Recent Files List");
    EXPECT_EQ(path, existing);
    // The file holds one byte, and 1/1024 Kb shows as 0.0.
    EXPECT_EQ(size, u"0.0 Kb");
    // 10 characters of date, 2 spaces and 5 of time make 17.
    EXPECT_EQ(opened.size(), 17u);  // dd/mm/yyyy  hh:mm
    EXPECT_EQ(count, 3);
    EXPECT_EQ(icons, std::make_pair(EngineIcon(false), EngineIcon(true)));

    // A buffer too small for the path gives nothing.
    os::script::on(kRecentFilesTemplate).click(os::IDOK);
    // The file name plan.qdt alone takes 8 units, so a capacity of 5 cannot hold the path even
    // though OK was clicked on a valid row.
    EXPECT_EQ(RunRecentFilesDialog(nullptr, 0, buffer, 5), false);
    EXPECT_EQ(buffer[0], 0);
    os::script::on(kRecentFilesTemplate).click(os::IDCANCEL);
    EXPECT_EQ(RunRecentFilesDialog(nullptr, 0, buffer, 300), false);
    EXPECT_EQ(buffer[0], 0);
}

TEST_F(RecentFilesDialogTest, MissingFilesAreOfferedForRemoval) {
    LoadThreeEntries();
    std::u16string question, told, details;
    int countAfterNo = 0, countAfterYes = 0, selectedAfterYes = -1;
    // Row 1 is the missing file. The first OK is answered No and the list keeps its 3 rows; the
    // second is answered Yes and 2 remain, with row 0 selected. The dialog stays open through
    // both, so it needs the final Cancel.
    os::script::on(kRecentFilesTemplate)
        .select(kRecentList, 1)
        .run([&](os::HWND d) { details = ItemText(d, kRecentSize); })
        .click(os::IDOK)
        .run([&](os::HWND d) { countAfterNo = int(os::SendDlgItemMessage(d, kRecentList, os::LB_GETCOUNT, 0, 0)); })
        .select(kRecentList, 1)
        .click(os::IDOK)
        .run([&](os::HWND d) {
            countAfterYes = int(os::SendDlgItemMessage(d, kRecentList, os::LB_GETCOUNT, 0, 0));
            selectedAfterYes = int(os::SendDlgItemMessage(d, kRecentList, os::LB_GETCURSEL, 0, 0));
        })
        .click(os::IDCANCEL);
    // The three boxes share one title, so their answers are used in the order queued: No, Yes,
    // then OK for the report of the removal.
    os::script::on(u"MRU Files").run([&](os::HWND box) { question = ItemText(box, os::kMessageBoxText); }).click(os::IDNO);
    os::script::on(u"MRU Files").click(os::IDYES);
    os::script::on(u"MRU Files").run([&](os::HWND box) { told = ItemText(box, os::kMessageBoxText); }).click(os::IDOK);
    EXPECT_EQ(RunRecentFilesDialog(nullptr, 0, buffer, 300), false);
    EXPECT_EQ(details, u"File do not exist.");
    // The sentence has 18 characters and the line break makes 19; the rest of the question is not
    // compared.
    EXPECT_EQ(question.substr(0, 19), u"File do not exist.\n");
    EXPECT_EQ(countAfterNo, 3);
    EXPECT_EQ(told, u"1 records have been removed");
    EXPECT_EQ(countAfterYes, 2);
    EXPECT_EQ(selectedAfterYes, 0);
    EXPECT_EQ(MruList().Find(u"/nowhere/gone.qdt"), nullptr);
}

// A drawing deleted since it went into the list says it is missing (no size
// of 0.0 Kb, no modification in 1970), is drawn as missing, and OK offers to
// remove it instead of ending the dialog with a file that is not there.
TEST_F(RecentFilesDialogTest, ADrawingGoneSinceItWasListedSaysItIsMissing) {
    const std::u16string gone = Write("gone.qdt", "x");
    MruList().Load(Path("Draft.mru").c_str());
    MruList().AddFile(gone.c_str(), 0);
    MruList().EnableFileExt(u"qdt");
    // The file must exist while it is added and vanish only afterwards, so that the dialog meets
    // an entry whose file has gone in the meantime.
    ASSERT_TRUE(std::filesystem::remove(dir / "gone.qdt"));
    std::u16string size, modified, question;
    os::script::on(kRecentFilesTemplate)
        .run([&](os::HWND d) {
            size = ItemText(d, kRecentSize);
            modified = ItemText(d, kRecentModified);
        })
        .click(os::IDOK)
        .click(os::IDCANCEL);
    os::script::on(u"MRU Files")
        .run([&](os::HWND box) { question = ItemText(box, os::kMessageBoxText); })
        .click(os::IDNO);
    EXPECT_EQ(RunRecentFilesDialog(nullptr, 0, buffer, 300), false);
    EXPECT_EQ(size, u"File do not exist.");
    EXPECT_EQ(modified, u" ");
    EXPECT_EQ(question.substr(0, 19), u"File do not exist.\n");
    // Answering No keeps the entry, so Find still returns it, now marked as missing.
    EXPECT_EQ(MruList().Find(gone.c_str())->exists, 0);
}

TEST_F(RecentFilesDialogTest, UnsupportedTypesAreOfferedForRemoval) {
    LoadThreeEntries();
    std::u16string question;
    // Row 2 is photo.png: the file exists, but only qdt was enabled. Yes removes it and the second
    // box reports that, leaving 3 - 1 = 2 entries.
    os::script::on(kRecentFilesTemplate).select(kRecentList, 2).click(os::IDOK).click(os::IDCANCEL);
    os::script::on(u"MRU Files").run([&](os::HWND box) { question = ItemText(box, os::kMessageBoxText); }).click(os::IDYES);
    os::script::on(u"MRU Files").click(os::IDOK);
    EXPECT_EQ(RunRecentFilesDialog(nullptr, 0, buffer, 300), false);
    EXPECT_EQ(question.substr(0, 22), u"Unsupported filetype.\n");
    EXPECT_EQ(MruList().Find(other.c_str()), nullptr);
    EXPECT_EQ(MruList().Count(), 2);
}

// A small 24-bit BMP file of one colour.
std::vector<uint8_t> BmpFile(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint32_t pixelOffset = 54) {
    // BMP rows are padded to a multiple of 4 bytes: a width of 8 gives 24 with no padding, a width
    // of 5 gives 15 rounded up to 16.
    const uint32_t stride = (uint32_t(w) * 3 + 3) / 4 * 4;
    std::vector<uint8_t> f(54 + stride * uint32_t(h), 0);
    // Stores the value with its lowest byte first, as BMP headers require.
    auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) f[at + i] = uint8_t(v >> (8 * i)); };
    f[0] = 'B';
    f[1] = 'M';
    put32(2, uint32_t(f.size()));
    // Only the header field follows pixelOffset; the pixels are always written at byte 54, after
    // the 14-byte file header and the 40-byte info header. Another value therefore yields a header
    // that disagrees with the data.
    put32(10, pixelOffset);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    f[26] = 1;
    f[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &f[54 + y * stride + x * 3];
            // BMP stores a pixel as blue, green, red.
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
    return f;
}

TEST_F(RecentFilesDialogTest, DrawsItemsAndThePreview) {
    LoadThreeEntries();
    const std::vector<uint8_t> bmp = BmpFile(8, 6, 250, 10, 20);
    ASSERT_EQ(MruList().SetImage(existing.c_str(), bmp.data(), int32_t(bmp.size())), 1);
    // The header claims pixels at byte 4000000 of a file of 54 + 24 * 6 = 198 bytes. SetImage
    // still accepts it, so the bad offset first matters when the preview is drawn.
    const std::vector<uint8_t> bad = BmpFile(8, 6, 250, 10, 20, 4000000);
    ASSERT_EQ(MruList().SetImage(u"/nowhere/gone.qdt", bad.data(), int32_t(bad.size())), 1);

    struct Drawn {
        os::COLORREF first = 0, previewPixel = 0, badPreviewPixel = 0;
    } seen;
    // Sends the dialog an owner-draw request aimed at a memory bitmap and returns one pixel of the
    // result, so painting can be checked without a screen.
    auto draw = [](os::HWND d, int id, int item, os::UINT state) {
        os::HWND control = os::GetDlgItem(d, id);
        os::HBITMAP bitmap = os::CreateCompatibleBitmap(nullptr, 200, 200);
        os::HDC dc = os::CreateCompatibleDC(nullptr);
        dc->SelectObject(bitmap);
        os::DRAWITEMSTRUCT di;
        di.CtlID = os::UINT(id);
        di.itemID = os::UINT(item);
        di.itemAction = 1;  // draw entire
        di.itemState = state;
        di.hwndItem = control;
        di.hDC = dc;
        di.rcItem = {0, 0, 100, 16};
        // The preview is drawn with item -1 and has no list row to ask, so its item data is 0.
        di.itemData = item < 0 ? 0 : std::uintptr_t(os::SendMessage(control, os::LB_GETITEMDATA, os::WPARAM(item), 0));
        os::SendMessage(d, os::WM_DRAWITEM, os::WPARAM(id), os::LPARAM(&di));
        // Both pixels are read before the DC and bitmap are destroyed. For a list row the point
        // (50, 14) lies near the bottom of the 16-high item; for the preview (2, 2) lies just
        // inside its corner.
        const os::COLORREF pixel = dc->GetPixel(50, 14);
        const os::COLORREF corner = dc->GetPixel(2, 2);
        // The DC goes first because GDI does not delete a bitmap that is still selected into one.
        os::DeleteDC(dc);
        os::DeleteObject(bitmap);
        return id == kRecentList ? pixel : corner;
    };
    os::script::on(kRecentFilesTemplate)
        .run([&](os::HWND d) {
            seen.first = draw(d, kRecentList, 0, os::ODS_SELECTED);
            // Row 0 is current when the dialog opens, so this draws the good picture; selecting
            // row 1 afterwards switches to the bad one.
            seen.previewPixel = draw(d, kRecentPreview, -1, 0);
        })
        .select(kRecentList, 1)
        .run([&](os::HWND d) { seen.badPreviewPixel = draw(d, kRecentPreview, -1, 0); })
        .click(os::IDCANCEL);
    EXPECT_EQ(RunRecentFilesDialog(nullptr, 0, buffer, 300), false);
    EXPECT_EQ(seen.first, os::RGB(51, 153, 255));
    EXPECT_EQ(seen.previewPixel, os::RGB(250, 10, 20));
    // An undecodable picture leaves the plain button-face background.
    EXPECT_EQ(seen.badPreviewPixel, os::GetSysColor(os::COLOR_BTNFACE));
}

}  // namespace
