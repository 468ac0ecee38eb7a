// The open and save dialogs of drawing files, with the open dialog's preview
// pane, answered through the script driver in a folder of their own.
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/DialogTestSupport.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/frame/DrDrawingFileDialogs.h"
#include "entities/raster/CWvDib.h"
#include "environment/DrEngineSettings.h"
#include "environment/DrEnvironment.h"
#include "environment/DrPlugHost.h"
#include "gdi/recorder.h"
#include "gdi/tests/canvas.h"
#include "ui/commdlg.h"
#include "sys/tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs the open and save dialogs over small files written to a temporary folder, and checks the
// returned path, the remembered position and the painting of the preview. Before each test the
// fixture empties the folder, makes it the last used directory, and resets the native extension,
// the plug host and the open dialog's state, because a run changes some of these. Preview tests
// pack a generated BMP into a native file header and count the recorded drawing calls. U16 widens
// one byte at a time, so it suits ASCII paths only.
std::u16string U16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// The child of a window with a text.
os::HWND ChildWithText(os::HWND parent, const std::u16string& text) {
    struct Search {
        std::u16string text;
        os::HWND found = nullptr;
    } search{text};
    // The callback captures nothing so that it can be passed as a plain function pointer; the
    // wanted text and the result travel through the LPARAM. Returning 0 stops at the first match,
    // and without a match found stays null.
    os::EnumChildWindows(
        parent,
        [](os::HWND child, os::LPARAM data) -> os::BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (os::GetWindowTextString(child) != s->text) return 1;
            s->found = child;
            return 0;
        },
        reinterpret_cast<os::LPARAM>(&search));
    return search.found;
}

// A BMP file image of a w x h 24-bit picture.
std::string BmpImage(int w, int h) {
    CWvDib dib;
    EXPECT_TRUE(dib.Create(w, h, 24, nullptr, false));
    // Called with a null buffer, SaveBmpMemory reports the size needed; the second call then fills
    // a string of that length.
    std::string bytes(dib.SaveBmpMemory(nullptr, false), '\0');
    dib.SaveBmpMemory(reinterpret_cast<uint8_t*>(bytes.data()), false);
    return bytes;
}

// A native drawing file whose header holds the packed picture.
std::string NativeFileWithPreview(const std::string& picture) {
    // compressBound gives the worst-case size for the buffer, and compress2 replaces n with the
    // size really used. The string is cut to that n, so the length field written below agrees with
    // the data after it.
    uLongf n = compressBound(picture.size());
    std::string packed(n, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &n, reinterpret_cast<const Bytef*>(picture.data()),
              picture.size(), 6);
    packed.resize(n);
    // Seven characters and a zero byte make an 8-byte tag. The packed length follows as four
    // bytes, lowest first: 300 would be stored as 2C 01 00 00. The text after the packed picture
    // shows that the reader goes by this length and not by the end of the file.
    std::string b("DRD0157", 7);
    b += '\0';
    for (int i = 0; i < 4; ++i) b += char((uint32_t(n) >> (8 * i)) & 0xFF);
    return b + packed + "rest of the drawing";
}

class DrawingFileDialogsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        folder = temp.path();
        fs::remove_all(folder);
        fs::create_directories(folder);
        EngineSettings().lastDir = U16(folder.string());
        Environment().nativeExtension = u"qdt";
        PlugHost().Reset();
        dlg::ResetOpenDialogState();
    }
    void TearDown() override {
        fs::remove_all(folder);
        DialogTest::TearDown();
    }
    std::u16string Write(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // a dialog reads the file.
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return U16((folder / name).string());
    }
    std::u16string Folder() const { return U16(folder.string()); }
    os::testing::TempFolder temp;
    fs::path folder;
};

}  // namespace

TEST_F(DrawingFileDialogsTest, OpenCentredFirstThenWhereItWas) {
    const std::u16string plan = Write("plan.qdt", "x");
    Environment().nativeExtension = u"QDT";  // upper case still preselects the native type
    os::Point first;
    os::script::on(os::kOpenFileTemplate)
        .run([&](os::HWND d) {
            EXPECT_EQ(os::GetWindowTextString(d), u"Open File");
            EXPECT_EQ(os::SendDlgItemMessage(d, os::kFileTypeCombo, os::CB_GETCURSEL, 0, 0), 0);
            const os::Rect r = WindowRect(d);
            EXPECT_EQ(r.left, (os::GetSystemMetrics(os::SM_CXSCREEN) - r.Width()) / 2);
            // The pane: a square frame 8 pixels right of the file list, as high as it plus one.
            const os::Rect list = ItemRect(d, os::kFileList);
            os::HWND frame = ChildWithText(d, u"Preview");
            ASSERT_NE(frame, nullptr);
            const os::Rect f = WindowRect(frame);
            EXPECT_EQ(f.left, list.right + 8);
            EXPECT_EQ(f.top, list.top);
            EXPECT_EQ(f.Width(), list.Height() + 1);
            EXPECT_EQ(f.Height(), list.Height() + 1);
            // Moved before OK is clicked, so that the accepted run has a new position to remember.
            os::MoveWindow(d, 21, 32, r.Width(), r.Height(), 1);
            first = {21, 32};
        })
        .select(os::kFileList, u"plan.qdt")
        .click(os::IDOK);
    char16_t name[256] = u"junk";
    ASSERT_TRUE(DialogEntries().RunOpenDrawingDialog(host, name, 256));
    EXPECT_EQ(std::u16string(name), plan);
    // The directory comes back with a trailing slash, which the fixture's value did not have.
    EXPECT_EQ(EngineSettings().lastDir, Folder() + u"/");
    // The run also leaves the extension in lower case, although it was set to QDT above.
    EXPECT_EQ(Environment().nativeExtension, u"qdt");
    EXPECT_EQ(dlg::OpenDialogPosition(), first);

    os::script::on(os::kOpenFileTemplate)
        .run([&](os::HWND d) {
            EXPECT_EQ(WindowRect(d).left, 21);
            EXPECT_EQ(WindowRect(d).top, 32);
            os::MoveWindow(d, 50, 60, WindowRect(d).Width(), WindowRect(d).Height(), 1);
        })
        .click(os::IDCANCEL);
    EXPECT_FALSE(DialogEntries().RunOpenDrawingDialog(host, name, 256));
    // A cancelled open empties the caller's name; a cancelled save leaves it as it was.
    EXPECT_EQ(name[0], 0);
    EXPECT_EQ(dlg::OpenDialogPosition(), first);  // a cancelled open remembers nothing
}

TEST_F(DrawingFileDialogsTest, OpenPreviewPaintsTheStoredPicture) {
    Write("picture.qdt", NativeFileWithPreview(BmpImage(40, 20)));
    Write("junk.qdt", "not a drawing");
    os::DcRecording rec;
    int stretched = 0;
    // The recorder is switched on from inside the dialog, so it collects the calls of device
    // contexts made from then on, including those that paint the pane after a selection.
    os::script::on(os::kOpenFileTemplate)
        .run([&](os::HWND) { os::SetRecorderForNewDcs(&rec); })
        .select(os::kFileList, u"picture.qdt")
        .run([&](os::HWND) {
            const auto blits = rec.Of(os::DcOp::StretchDIBits);
            ASSERT_EQ(blits.size(), 1u);
            // Checked again after the dialog has closed: if the step were skipped or its ASSERT
            // failed, this would still be 0.
            stretched = int(blits.size());
            // A wide picture in a square pane: full width, centred vertically.
            const os::Rect to = blits[0]->rect;
            EXPECT_EQ(to.left, 0);
            // The picture is 40 x 20, so its 2 to 1 shape must survive the scaling.
            EXPECT_EQ(to.Height() * 2, to.Width());
            // Cleared so that the next selection is judged by its own calls.
            rec.Clear();
        })
        .select(os::kFileList, u"junk.qdt")
        .run([&](os::HWND) {
            EXPECT_TRUE(rec.Of(os::DcOp::StretchDIBits).empty());
            EXPECT_FALSE(rec.Of(os::DcOp::FillRect).empty());  // the pane is cleared
            // rec is local to this test, so new device contexts must stop recording into it before
            // it is destroyed.
            os::SetRecorderForNewDcs(nullptr);
        })
        .click(os::IDCANCEL);
    char16_t name[256];
    EXPECT_FALSE(DialogEntries().RunOpenDrawingDialog(host, name, 256));
    EXPECT_EQ(stretched, 1);
}

TEST_F(DrawingFileDialogsTest, PreviewPictureFitsThePane) {
    struct Case {
        int w, h;
        os::Rect expected;
    };
    // The longer side fills the pane and the other is centred: 200 x 100 shrinks to 100 x 50,
    // leaving (100 - 50) / 2 = 25 above and below. A small picture is enlarged, as 50 x 50 shows.
    const Case cases[] = {
        {200, 100, {0, 25, 100, 75}},
        {100, 200, {25, 0, 75, 100}},
        {50, 50, {0, 0, 100, 100}},
    };
    for (const Case& c : cases) EXPECT_EQ(dlg::PreviewPictureRect(100, 100, c.w, c.h), c.expected) << c.w;

    // A picture whose pixels are not all in the block is not drawn.
    const std::string bmp = BmpImage(30, 10);
    os::testing::Canvas canvas(100, 100);
    // The cuts are the whole file, one byte short of it, a point just past the usual 54 bytes of
    // BMP headers, and a point inside the 14-byte file header.
    for (size_t cut : {bmp.size(), bmp.size() - 1, size_t(60), size_t(10)}) {
        os::DcRecording rec;
        canvas.dc->SetRecorder(&rec);
        const bool drawn = dlg::PaintDrawingPreview(canvas.dc, {0, 0, 100, 100}, bmp.data(), cut);
        canvas.dc->SetRecorder(nullptr);
        EXPECT_EQ(drawn, cut == bmp.size()) << cut;
        EXPECT_EQ(rec.Of(os::DcOp::StretchDIBits).size(), cut == bmp.size() ? 1u : 0u) << cut;
        // The pane is filled once whether or not a picture follows, so a bad file leaves it empty.
        EXPECT_EQ(rec.Of(os::DcOp::FillRect).size(), 1u);
    }
}

TEST_F(DrawingFileDialogsTest, SaveCompletesTheNameWithTheChosenType) {
    struct Case {
        const char16_t* typed;
        std::u16string expected;
    };
    // An ending that is not the chosen type's is kept as part of the name, giving plan.xyz.qdt.
    // The comparison ignores case, so plan.QDT gets no second ending and keeps its capitals.
    const Case cases[] = {
        {u"plan", u"plan.qdt"},
        {u"plan.xyz", u"plan.xyz.qdt"},
        {u"plan.QDT", u"plan.QDT"},
    };
    for (const Case& c : cases) {
        os::script::on(os::kSaveFileTemplate)
            .run([](os::HWND d) {
                EXPECT_EQ(os::GetWindowTextString(d), u"Save File As");
                EXPECT_EQ(os::SendDlgItemMessage(d, os::kFileTypeCombo, os::CB_GETCURSEL, 0, 0), 0);
            })
            .type(os::kFileNameEdit, c.typed)
            .click(os::IDOK);
        char16_t name[256] = u"";
        // The suggested old.qdt is replaced by the typed text and must not show in the result.
        ASSERT_TRUE(DialogEntries().RunSaveDrawingDialog(host, name, 256, u"old.qdt"));
        EXPECT_EQ(std::u16string(name), Folder() + u"/" + c.expected);
    }
    char16_t name[256] = u"keep";
    os::script::on(os::kSaveFileTemplate).click(os::IDCANCEL);
    EXPECT_FALSE(DialogEntries().RunSaveDrawingDialog(host, name, 256, u""));
    EXPECT_EQ(std::u16string(name), u"keep");
}
