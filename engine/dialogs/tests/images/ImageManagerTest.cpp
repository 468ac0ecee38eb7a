// The image manager: deleting a used image, pictures pasted from the
// clipboard (embedded or saved), a bad clipboard picture, unload and reload
// with the refit on close, renames, the insert code, the minimum size, the
// scanner loop with a fake binding and the missing scanner library.
#include <filesystem>
#include <vector>

#include "tests/DialogTestSupport.h"
#include "base/win32/tests/GridTestDriver.h"
#include "core/message.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbImageTable.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/images/DrImageManager.h"
#include "entities/EntityClasses.h"
#include "entities/raster/CWvDib.h"
#include "entities/raster/DrDbImage.h"
#include "entities/raster/DrDbImageRef.h"
#include "entities/raster/DrImageRecordMaker.h"
#include "entities/raster/ImageLibrary.h"
#include "entities/raster/RasterCreate.h"
#include "sys/clipboard.h"
#include "sys/tests/temp_folder.h"
#include "ui/commdlg.h"
#include "ui/menu.h"
#include "view/DrWindow.h"

namespace {

constexpr int kDelete = 106, kReload = 107, kUnload = 108, kClose = 8, kPathText = 110;
constexpr int kMenuFile = 1, kMenuScanner = 2, kMenuClipboard = 3;

// A packed DIB (no file header) of a w x h 24-bit picture.
std::vector<uint8_t> PackedDib(int32_t w, int32_t h) {
    CWvDib dib;
    dib.Create(w, h, 24, nullptr, false);
    std::vector<uint8_t> file(dib.SaveBmpMemory(nullptr, false));
    dib.SaveBmpMemory(file.data(), false);
    return {file.begin() + 14, file.end()};
}

void PutOnClipboard(const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(os::OpenClipboard(nullptr));
    os::EmptyClipboard();
    os::SetClipboardData(os::CF_DIB, bytes.data(), bytes.size());
    os::CloseClipboard();
}

class ImageManagerTest : public DrawingDialogTest {
protected:
    void SetUp() override {
        DrawingDialogTest::SetUp();
        dlg::ResetImageManagerState();
        UnloadImageLibrary();
        RegisterEntityClasses();
        RegisterImageRecordMaker();
        OpenWindow();
    }
    DrDbImageTable* Images() { return drawing.GetImageTable(); }
    DrDbImage* Image(const char16_t* name) { return static_cast<DrDbImage*>(Images()->FindByName(name)); }
    DrDbImage* AddPicture(const char16_t* name, int32_t w, int32_t h) {
        std::vector<uint8_t> pixels(size_t((w * 3 + 3) / 4 * 4) * size_t(h), 9);
        return static_cast<DrDbImage*>(Images()->AddImageFromPixels(name, w, h, 24, pixels.data(), false));
    }
    // A BMP file of w x h pixels in the test's folder.
    std::u16string BmpFile(const char* name, int32_t w, int32_t h) {
        CWvDib dib;
        dib.Create(w, h, 24, nullptr, false);
        const std::u16string path = (temp.path() / name).u16string();
        EXPECT_TRUE(dib.SaveFile(path.c_str()));
        return path;
    }
    int ImageRefCount() {
        int n = 0;
        for (DrDbEntity* e = drawing.GetModelSpace()->GetFirstEntity(); e; e = e->Next())
            n += e->GetType() == kEntImageRef && !e->IsErased();
        return n;
    }

    os::testing::TempFolder temp;
};

}  // namespace

TEST_F(ImageManagerTest, DeletingAUsedImageAsksAndTakesItsReferences) {
    DrDbImage* photo = AddPicture(u"Photo", 8, 4);
    AddPicture(u"Other", 8, 4);
    AddImageRef(drawing.GetModelSpace(), photo, {0, 0}, 8, 4, false);
    AddImageRef(drawing.GetModelSpace(), photo, {10, 0}, 8, 4, false);
    Images()->SetCurrent(photo);

    os::script::on(kImageManagerTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(os::GetWindowTextString(d), u"Images  (2)");
            GridTestDriver grid(dlg::ImageManagerGrid());
            const int item = grid.FindItem(0, u"Photo");
            EXPECT_EQ(grid.CellText(item, 1), u"Created");
            EXPECT_EQ(grid.CellText(item, 3), u"8 x 4 x 24");
            EXPECT_EQ(grid.CellText(item, 4), u"2");
        })
        .click(kDelete)  // answered No
        .run([](os::HWND d) { EXPECT_EQ(os::GetWindowTextString(d), u"Images  (2)"); })
        .click(kDelete)  // answered Yes
        .run([](os::HWND d) {
            EXPECT_EQ(os::GetWindowTextString(d), u"Images  (1)");
            EXPECT_EQ(GridTestDriver(dlg::ImageManagerGrid()).FindItem(0, u"Photo"), -1);
        })
        .click(kClose);
    os::script::on(os::kMessageBoxTemplate)
        .run([](os::HWND box) {
            EXPECT_EQ(ItemText(box, os::kMessageBoxText), u"The image is used,\ndelete all references?");
        })
        .click(os::IDNO);
    os::script::on(os::kMessageBoxTemplate).click(os::IDYES);
    EXPECT_EQ(DialogEntries().RunImageManager(window), kImageManagerClosed);
    EXPECT_EQ(Image(u"Photo"), nullptr);
    EXPECT_EQ(ImageRefCount(), 0);
    EXPECT_EQ(Images()->GetCurrentRecord(), Image(u"Other"));
}

TEST_F(ImageManagerTest, PastedPicturesAreEmbeddedUnderNumberedNames) {
    PutOnClipboard(PackedDib(6, 3));
    os::script::on(kImageManagerTemplate)
        .run([](os::HWND) { os::script::ChooseFromNextMenu(kMenuClipboard); })
        .click(104)
        .run([](os::HWND) { os::script::ChooseFromNextMenu(kMenuClipboard); })
        .click(104)
        .run([](os::HWND d) {
            GridTestDriver grid(dlg::ImageManagerGrid());
            EXPECT_EQ(grid.CellText(grid.FindItem(0, u"Clipboard_02"), 5), u"Embedded");
            EXPECT_EQ(os::GetWindowTextString(d), u"Images  (2)");
        })
        .close();
    os::script::on(os::kMessageBoxTemplate).click(os::IDNO);
    os::script::on(os::kMessageBoxTemplate).click(os::IDNO);
    EXPECT_EQ(dlg::RunImageManager(window), kImageManagerExit);
    for (const char16_t* name : {u"Clipboard_01", u"Clipboard_02"}) {
        ASSERT_NE(Image(name), nullptr);
        EXPECT_TRUE(Image(name)->HasFlag(kImageEmbedded));
    }
    EXPECT_EQ(Images()->GetCurrentRecord(), Image(u"Clipboard_02"));
}

TEST_F(ImageManagerTest, APastedPictureSavedIntoAFileIsLinkedUnderTheFileName) {
    PutOnClipboard(PackedDib(6, 3));
    const std::u16string file = (temp.path() / "pasted.bmp").u16string();
    os::script::on(kImageManagerTemplate)
        .run([](os::HWND) { os::script::ChooseFromNextMenu(kMenuClipboard); })
        .click(104)
        .run([&](os::HWND d) { EXPECT_EQ(ItemText(d, kPathText), file); })
        .click(kClose);
    os::script::on(os::kMessageBoxTemplate).click(os::IDYES);
    os::script::on(os::kSaveFileTemplate).type(os::kFileNameEdit, file).click(kDlgOk);
    EXPECT_EQ(dlg::RunImageManager(window), kImageManagerClosed);
    DrDbImage* pasted = Image(u"pasted");
    ASSERT_NE(pasted, nullptr);
    EXPECT_FALSE(pasted->HasFlag(kImageEmbedded));
    EXPECT_TRUE(pasted->HasFlag(kImageLoaded));
    EXPECT_TRUE(std::filesystem::exists(temp.path() / "pasted.bmp"));
}

TEST_F(ImageManagerTest, ABadClipboardPictureIsRefusedLikeAnEmptyClipboard) {
    std::vector<uint8_t> bad = PackedDib(6, 3);
    bad[4] = 0xFF;  // a width far beyond the bytes given
    bad[5] = 0xFF;
    bad[6] = 0x0F;
    PutOnClipboard(bad);
    os::script::on(kImageManagerTemplate)
        .run([](os::HWND) { os::script::ChooseFromNextMenu(kMenuClipboard); })
        .click(104)
        .click(kClose);
    os::script::on(os::kMessageBoxTemplate)
        .run([](os::HWND box) { EXPECT_EQ(ItemText(box, os::kMessageBoxText), u"Clipboard don't contain raster image"); })
        .click(os::IDOK);
    EXPECT_EQ(dlg::RunImageManager(window), kImageManagerClosed);
    EXPECT_EQ(Images()->GetFirstRecord(), nullptr);
}

TEST_F(ImageManagerTest, UnloadShowsUnloadedAndAReloadedPictureRefitsItsReferencesOnClose) {
    const std::u16string wide = BmpFile("wide.bmp", 40, 20);
    auto* image = static_cast<DrDbImage*>(Images()->AddImage(nullptr, wide.c_str()));
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->LoadFile());
    DrDbImageRef* ref = AddImageRef(drawing.GetModelSpace(), image, {0, 0}, 10, 10, false);
    ASSERT_NE(ref, nullptr);
    ref->SetSize(10, 10);
    Images()->SetCurrent(image);
    os::script::on(kImageManagerTemplate)
        .click(kUnload)
        .run([](os::HWND) { EXPECT_EQ(GridTestDriver(dlg::ImageManagerGrid()).CellText(0, 1), u"Unloaded"); })
        .click(kReload)  // not loaded: asks for the file
        .run([](os::HWND) { EXPECT_EQ(GridTestDriver(dlg::ImageManagerGrid()).CellText(0, 1), u"Loaded"); })
        .click(kClose);
    os::script::on(os::kOpenFileTemplate)
        .run([&](os::HWND d) { EXPECT_EQ(ItemText(d, os::kFileNameEdit), u"wide.bmp"); })
        .type(os::kFileNameEdit, wide)
        .click(kDlgOk);
    EXPECT_EQ(dlg::RunImageManager(window), kImageManagerClosed);
    EXPECT_DOUBLE_EQ(ref->GetWidth(), 20.0);
    EXPECT_DOUBLE_EQ(ref->GetHeight(), 10.0);
    EXPECT_FALSE(image->HasFlag(kImageChanged));
}

TEST_F(ImageManagerTest, RenamingToAnotherImagesNameInAnyCaseIsRefused) {
    AddPicture(u"Photo", 4, 4);
    AddPicture(u"Plan", 4, 4);
    os::script::on(kImageManagerTemplate)
        .run([](os::HWND) {
            CWvCtrlGrid& g = dlg::ImageManagerGrid();
            GridTestDriver grid(g);
            const int item = grid.FindItem(0, u"Plan");
            grid.Click(item, 0);
            grid.Click(item, 0);
            ASSERT_TRUE(g.IsEditing());
            grid.TypeInEditor(u"PHOTO");
            EXPECT_NE(grid.FindItem(0, u"Plan"), -1);
            grid.Click(item, 0);
            grid.TypeInEditor(u"Survey");
            EXPECT_NE(grid.FindItem(0, u"Survey"), -1);
        })
        .click(kClose);
    EXPECT_EQ(dlg::RunImageManager(window), kImageManagerClosed);
    EXPECT_NE(Image(u"Survey"), nullptr);
}

TEST_F(ImageManagerTest, ADoubleClickEndsWithInsertAndTheDialogKeepsItsMinimumSize) {
    DrDbImage* photo = AddPicture(u"Photo", 4, 4);
    AddPicture(u"Plan", 4, 4);
    os::script::on(kImageManagerTemplate).run([](os::HWND d) {
        os::Rect r{100, 100, 200, 150};
        os::SendMessage(d, os::WM_SIZING, os::WMSZ_BOTTOMRIGHT, reinterpret_cast<os::LPARAM>(&r));
        EXPECT_EQ(r.Width(), 399);
        EXPECT_EQ(r.Height(), 399);
        GridTestDriver grid(dlg::ImageManagerGrid());
        grid.DoubleClick(grid.FindItem(0, u"Photo"), 2);
    });
    EXPECT_EQ(dlg::RunImageManager(window), kImageManagerInsert);
    EXPECT_EQ(Images()->GetCurrentRecord(), photo);
}

TEST_F(ImageManagerTest, PreviewKeepsThePictureProportionsCentred) {
    const os::Rect wide = dlg::ImagePreviewRect(100, 100, 200, 50);
    EXPECT_EQ(wide.left, 0);
    EXPECT_EQ(wide.top, 37);
    EXPECT_EQ(wide.Height(), 25);
    const os::Rect tall = dlg::ImagePreviewRect(100, 80, 30, 60);
    EXPECT_EQ(tall.left, 30);
    EXPECT_EQ(tall.Width(), 40);
    EXPECT_EQ(tall.Height(), 80);
}

namespace {

// A scanner that delivers one picture through the manager's own loop.
struct FakeScanner {
    static constexpr os::UINT kStart = 0x0400 + 77;
    static inline bool open = false;
    static inline int acquired = 0;
    static void Acquire(os::HWND window) {
        ++acquired;
        open = true;
        os::PostMessage(window, kStart, 0, 0);
    }
    static bool Process(os::Msg* msg, os::HWND window) {
        if (msg->message != kStart) return false;
        const std::vector<uint8_t> dib = PackedDib(5, 5);
        auto* picture = new DrScannedPicture{new uint8_t[dib.size()], dib.size()};
        std::copy(dib.begin(), dib.end(), picture->bytes);
        open = false;
        os::SendMessage(window, kScannedPictureMessage, reinterpret_cast<os::WPARAM>(picture), 0);
        return true;
    }
    static bool Active() { return open; }
};

}  // namespace

TEST_F(ImageManagerTest, ScannedPicturesArriveThroughTheManagersLoop) {
    DialogsHooks().imageScanner = {&FakeScanner::Acquire, &FakeScanner::Process, &FakeScanner::Active};
    FakeScanner::acquired = 0;
    os::script::on(kImageManagerTemplate)
        .run([](os::HWND) { os::script::ChooseFromNextMenu(kMenuScanner); })
        .click(104)
        .click(kClose);
    os::script::on(os::kMessageBoxTemplate).click(os::IDNO);
    EXPECT_EQ(dlg::RunImageManager(window), kImageManagerClosed);
    EXPECT_EQ(FakeScanner::acquired, 1);
    ASSERT_NE(Image(u"Scan_01"), nullptr);
    EXPECT_EQ(Image(u"Scan_01")->GetDib()->GetWidth(), 5);
}

TEST_F(ImageManagerTest, WithoutAScannerLibraryTheManagerGoesOn) {
    os::script::on(kImageManagerTemplate)
        .run([](os::HWND) { os::script::ChooseFromNextMenu(kMenuScanner); })
        .click(104)
        .run([](os::HWND) { os::script::ChooseFromNextMenu(kMenuFile); })
        .click(104)
        .click(kClose);
    os::script::on(os::kMessageBoxTemplate)
        .run([](os::HWND box) { EXPECT_EQ(ItemText(box, os::kMessageBoxText), u"The file TWAIN_32.DLL is not found"); })
        .click(os::IDOK);
    const std::u16string file = BmpFile("site.bmp", 4, 4);
    os::script::on(os::kOpenFileTemplate).type(os::kFileNameEdit, file).click(kDlgOk);
    EXPECT_EQ(dlg::RunImageManager(window), kImageManagerClosed);
    EXPECT_NE(Image(u"site"), nullptr);
}
