// The image manager: image rows, the preview, the add menu (file, scanner,
// clipboard), the actions on the current image and the resizable layout.
#include "dialogs/images/DrImageManager.h"

#include <algorithm>
#include <memory>
#include <string>

#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "base/win32/CWvCtrlGrid.h"
#include "base/win32/Win32Helpers.h"
#include "commands/framework/DrCommandContext.h"
#include "core/constants.h"
#include "core/message.h"
#include "core/window.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbImageTable.h"
#include "database/tables/RecordCompare.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/frame/DrTableManager.h"
#include "entities/raster/CWvDib.h"
#include "entities/raster/CWvDibDraw.h"
#include "entities/raster/DrDbImage.h"
#include "entities/raster/ImageLibrary.h"
#include "environment/DrEngineSettings.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "sys/clipboard.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/menu.h"
#include "ui/msgbox.h"

using namespace os;

namespace {

// These ids tie the template items to the moves in Layout and to the WM_COMMAND cases, so a new
// button has to be added in all three. The grid has no template item; its id goes to the base
// class in the ImageManager constructor.
enum : int {
    kGridId = 101,
    kPreview = 102,
    kAdd = 104,
    kDelete = 106,
    kReload = 107,
    kUnload = 108,
    kInsert = 109,
    kClose = 8,
    kPathText = 110,
};

// Entries of the row popup and of the add menu.
enum : UINT { kMenuEmbed = 1, kMenuInsert, kMenuReload, kMenuUnload, kMenuDelete, kMenuExit };
enum : UINT { kAddFile = 1, kAddScanner, kAddClipboard };

// Used for both the width and the height limit that the dialog procedure hands to OnGeometry.
constexpr int kMinSize = 399;
constexpr int kMargin = 6;
// An image carrying this flag bit is left alone by UnloadCurrent.
constexpr uint32_t kImageKeepLoaded = 0x4;

// The first number of each entry is the column number that GetText, SetText and Compare switch on,
// so reordering columns means changing those cases too.
constexpr DrManagerColumn kColumns[6] = {
    {0, u"DG_IMG_H_NAME", 150, 0},  {1, u"DG_IMG_H_STATUS", 100, 0}, {2, u"DG_IMG_H_FSIZE", 100, 0},
    {3, u"DG_IMG_H_ISIZE", 100, 0}, {4, u"DG_IMG_H_REFS", 50, 0},    {5, u"DG_IMG_H_PATH", 250, 0},
};

constexpr DrManagerKeys kKeys{u"DG_IMAGES", nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr,      nullptr, nullptr, nullptr};

// The cast is unchecked. It holds because MakeRow builds rows of this grid over image records.
DrDbImage* ImageOf(CWvTRow* row) { return static_cast<DrDbImage*>(DrTableManager::RecordOf(row)); }

// An uncompressed DIB may carry an image size of 0, so the size is then worked out from the rows:
// a stride of 1920 with 480 rows gives 921600 bytes, shown as 900 Kb.
uint32_t PictureBytes(const CWvDib& dib) {
    return dib.GetImageSize() ? dib.GetImageSize() : dib.m_stride * dib.GetRowCount();
}

// A row stores no texts of its own: each cell is read from the record when asked for. After a flag
// or path changes, invalidating the grid is therefore enough to show the new state.
class CImgRow : public DrRecordRow {
public:
    explicit CImgRow(DrDbImage* image) : DrRecordRow(image) {}
    DrDbImage* Image() const { return static_cast<DrDbImage*>(m_record); }

    bool GetText(CWvCtrlGrid*, int32_t column, char16_t* buffer, int32_t capacity) override {
        // The capacity is taken without the terminator, so one is added; a negative capacity
        // counts as 0 and leaves room for the terminator alone.
        const size_t cap = size_t(std::max(capacity, 0)) + 1;
        const DrDbImage& image = *Image();
        const CWvDib* dib = image.GetDib();
        const bool picture = dib && dib->HasPixels();
        // Cleared first so that an unknown column gives an empty text and not old buffer contents.
        buffer[0] = 0;
        switch (column) {
            case 0: FormatText(buffer, cap, u"%s", image.GetName()); break;
            case 1: FormatText(buffer, cap, u"%s", DlgText(StatusKey(image))); break;
            case 2: {
                const uint32_t bytes = picture ? PictureBytes(*dib) : 0;
                // Whole kilobytes, rounded down, but a picture below 1024 bytes still shows 1: 500
                // gives 1, 2047 gives 1, 2048 gives 2. Only a missing or zero-sized picture shows
                // 0.
                FormatText(buffer, cap, u"%d Kb", int(bytes >= 1024 ? bytes / 1024 : bytes > 0 ? 1 : 0));
                break;
            }
            case 3:
                if (picture)
                    FormatText(buffer, cap, u"%d x %d x %d", int(dib->GetWidth()), int(dib->GetRowCount()),
                               int(dib->GetBitCount()));
                else
                    FormatText(buffer, cap, u"0");
                break;
            case 4: FormatText(buffer, cap, u"%d", int(image.GetUsageCount())); break;
            case 5:
                // An embedded image shows a fixed text here although its record may still hold a
                // path; the path line under the grid keeps showing that path.
                FormatText(buffer, cap, u"%s",
                           image.HasFlag(kImageEmbedded) ? DlgText(u"DG_IMG_EMBEDDED") : image.GetPath());
                break;
            default: break;
        }
        return true;
    }
    // Defined below Manager(), because renaming goes through the manager's image table.
    bool SetText(CWvCtrlGrid*, int32_t column, const char16_t* text) override;
    // Only the name, the use count and the path are ordered; the status and the two size columns
    // compare as equal. The other row must also be a CImgRow, as the cast does not check it.
    int32_t Compare(CWvTRow* other, int32_t column, bool ascending) override {
        const DrDbImage& a = *Image();
        const DrDbImage& b = *static_cast<CImgRow*>(other)->Image();
        switch (column) {
            case 0: return SortOrder(CompareNamesNoCase(a.GetName(), b.GetName()), ascending);
            // Widened to 64 bits before subtracting so that the difference of two counts cannot
            // wrap and turn the order round.
            case 4: return SortOrder(int64_t(a.GetUsageCount()) - b.GetUsageCount(), ascending);
            // Paths compare by character code, unlike names, so "B" sorts before "a".
            case 5: return SortOrder(std::u16string_view(a.GetPath()).compare(b.GetPath()), ascending);
            default: return 0;
        }
    }

private:
    // The order of the tests decides the status. A created image shows as created whatever its
    // other flags, and the loaded flag counts only for an image whose file was found.
    static const char16_t* StatusKey(const DrDbImage& image) {
        if (image.HasFlag(kImageCreated)) return u"DG_IMG_CREATED";
        if (image.HasFlag(kImageFound)) return image.HasFlag(kImageLoaded) ? u"DG_IMG_LOADED" : u"DG_IMG_UNLOADED";
        return u"DG_IMG_NOTFOUND";
    }
};

// Ties the grid, the path line and the preview to the drawing's image table. The current image
// lives in that table: clicks set it through Choose, the actions read it back through Current, and
// the preview is painted from it. Code that changes the current image therefore also has to
// refresh the path line and the preview.
class ImageManager : public DrTableManager {
public:
    ImageManager() : DrTableManager(kKeys, kPathText, kGridId) { m_nameColumn = 0; }

    DrDbSymbolTable* Table() const override { return Images(); }
    // Null while no drawing is set, so callers test the result before adding, renaming or reading
    // the current image.
    DrDbImageTable* Images() const { return m_drawing ? m_drawing->GetImageTable() : nullptr; }
    DrRecordRow* MakeRow(DrDbTableRecord* record) override { return new CImgRow(static_cast<DrDbImage*>(record)); }
    // Images need a file or a picture, which this call does not supply; they are added through
    // AddMenu instead.
    DrDbTableRecord* AddRecord() override { return nullptr; }
    void SetCurrent(DrDbTableRecord* record) override {
        if (DrDbImageTable* table = Images()) table->SetCurrent(record);
    }
    // The path line shows the current image's path; the preview follows it.
    void UpdateCurrentText() override {
        const DrDbImage* image = Current();
        SetDlgItemText(m_dialog, kPathText, image ? image->GetPath() : u"");
        RepaintPreview();
    }

    // Asks the table on each call and keeps no pointer here, so after a deletion the next call
    // cannot return a pointer remembered from before it.
    DrDbImage* Current() const {
        DrDbImageTable* table = Images();
        return table ? static_cast<DrDbImage*>(table->GetCurrentRecord()) : nullptr;
    }
    // A null image leaves the current one as it is; it does not clear the choice.
    void Choose(DrDbImage* image) {
        if (!image) return;
        SetCurrent(image);
        UpdateCurrentText();
    }
    // Only marks the control as dirty. The drawing happens later in PaintPreview, on WM_DRAWITEM,
    // with whatever image is current by then.
    void RepaintPreview() const {
        if (HWND preview = m_dialog ? GetDlgItem(m_dialog, kPreview) : nullptr) InvalidateRect(preview, nullptr, 1);
    }

    // Set by UnloadCurrent and when ReloadCurrent takes a new file. RunImageManager reads it after
    // the dialog closes, so the references are refreshed once and not after each action.
    bool changed = false;
    std::u16string pictureFolder;  // where scanned and pasted pictures were saved last
};

// The dialog procedure and the grid callbacks are plain functions and reach their state through
// this one object. It is built on first use and outlives the dialog, which is how pictureFolder
// carries over to the next run.
ImageManager& Manager() {
    static ImageManager manager;
    return manager;
}

bool CImgRow::SetText(CWvCtrlGrid*, int32_t column, const char16_t* text) {
    DrDbImageTable* table = Manager().Images();
    // Only the name can be edited. False refuses the edit, and RenameImage's own answer is passed
    // on for the name column.
    if (column != 0 || !table) return false;
    return table->RenameImage(Image(), text);
}

void ShowError(const char16_t* text) { DialogMessageBox(Manager().m_dialog, text, MB_OK | MB_ICONERROR); }

// ---- adding ---------------------------------------------------------------------------

// A record added for a file, its picture read by the engine's own readers
// when the table's adder did not read it.
DrDbImage* LoadedFromFile(DrDbTableRecord* record) {
    auto* image = static_cast<DrDbImage*>(record);
    // The result of the read is not checked: a file that cannot be read still leaves its record in
    // the table, and the status column tells the user. A null record passes through as null.
    if (image && !image->HasFlag(kImageLoaded)) image->LoadFile();
    return image;
}

// Returns null when the save dialog is cancelled, the file cannot be written or the table refuses
// the image. The caller must have checked that the image table exists.
DrDbImage* AddSavedPicture(const CWvDib& picture) {
    ImageManager& m = Manager();
    char16_t folder[kFileDialogFolderCapacity] = {};
    const std::u16string& start = m.pictureFolder.empty() ? EngineSettings().lastDir : m.pictureFolder;
    // copy() writes no terminator. Stopping one short of the capacity keeps the last zero of the
    // cleared buffer as the end of the string.
    start.copy(folder, std::min(start.size(), kFileDialogFolderCapacity - 1));
    char16_t file[kFileDialogFileCapacity] = {};
    if (!AskSaveFileName(m.m_dialog, nullptr, GetImageSaveFilter(), u"bmp", folder, file, nullptr)) return nullptr;
    // Remembered before the write, so the folder is offered again next time even if saving fails.
    m.pictureFolder = GetDirPart(file, false);
    if (!picture.SaveFile(file)) return nullptr;
    // Named after the file; refused when an image of that name exists.
    return LoadedFromFile(m.Images()->AddImage(nullptr, file));
}

DrDbImage* AddEmbeddedPicture(const CWvDib& picture, const char16_t* base) {
    char16_t name[256] = {};
    DrDbImageTable* table = Manager().Images();
    if (!table->MakeUniqueName(base, name)) return nullptr;
    auto* image = static_cast<DrDbImage*>(table->AddCameraImage(name, &picture));
    // Only an image whose picture was really taken over is marked as embedded; the record is
    // returned in either case.
    if (image && image->HasFlag(kImageLoaded)) image->SetEmbedded(true);
    return image;
}

// A picture from the scanner or the clipboard: saved into a file and linked,
// or kept in the drawing under "<base>_NN".
void AddPictureFromMemory(const CWvDib& picture, const char16_t* base) {
    ImageManager& m = Manager();
    // Tested before the question is asked, and also what lets both helpers below use the table
    // without a check.
    if (!m.Images()) return;
    const int answer = DialogMessageBox(m.m_dialog, DlgText(u"DG_IMG_SAVEFILE"), MB_YESNO | MB_ICONQUESTION);
    // Any answer other than Yes keeps the picture in the drawing; there is no way to cancel at
    // this point.
    DrDbImage* image = answer == IDYES ? AddSavedPicture(picture) : AddEmbeddedPicture(picture, base);
    if (!image) {
        ShowError(u"Error AddImage");
        return;
    }
    m.SetCurrent(image);
    m.Fill(image);
}

void AddFromFile() {
    ImageManager& m = Manager();
    char16_t file[kFileDialogFileCapacity] = {};
    // The table is tested first, so without a drawing the file dialog does not open and the call
    // below has a table to work on.
    if (!m.Images() || !AskOpenFileName(m.m_dialog, GetImageOpenFilter(), u"bmp", nullptr, file, nullptr)) return;
    DrDbImage* image = LoadedFromFile(m.Images()->AddImage(nullptr, file));
    if (!image) return;
    m.SetCurrent(image);
    m.Fill(image);
}

// The clipboard's packed DIB is outside input: LoadBmpMemory bounds its
// header, palette and bits by the size the clipboard gives, and a picture
// that does not read is refused like an empty clipboard.
void AddFromClipboard() {
    HWND dialog = Manager().m_dialog;
    CWvDib picture;
    bool read = false;
    if (OpenClipboard(dialog)) {
        if (IsClipboardFormatAvailable(CF_DIB))
            if (auto bytes = GetClipboardData(CF_DIB); bytes && !bytes->empty())
                read = picture.LoadBmpMemory(bytes->data(), bytes->size(), false, false);
        // The picture is decoded while the clipboard is still open, and the clipboard is closed
        // before any message box, since other programs cannot open it while this one holds it.
        CloseClipboard();
    }
    // One message covers all the failures: the clipboard did not open, held no DIB, held an empty
    // one, or held one that could not be read.
    if (!read) {
        ShowError(DlgText(u"DG_IMG_NOCB"));
        return;
    }
    AddPictureFromMemory(picture, u"Clipboard");
}

// Keeps the dialog alive while the scanner works by running a message loop of its own until
// active() turns false. No picture is returned here: the dialog procedure receives it as
// kScannedPictureMessage and passes it to OnScannedPicture.
void AddFromScanner() {
    HWND dialog = Manager().m_dialog;
    const DrImageScanner& scanner = DialogsHooks().imageScanner;
    // Both hooks are required: one starts the scan and the other ends the loop. processMessage is
    // optional and tested at each use.
    if (!scanner.acquire || !scanner.active) {
        ShowError(u"The file TWAIN_32.DLL is not found");
        return;
    }
    scanner.acquire(dialog);
    Msg msg;
    while (scanner.active()) {
        if (!GetMessage(&msg, nullptr, 0, 0)) break;  // WM_QUIT stays posted
        // The scanner sees each message first, then the dialog's keyboard handling, and only what
        // neither takes is dispatched normally.
        if (scanner.processMessage && scanner.processMessage(&msg, dialog)) continue;
        if (IsDialogMessage(dialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void OnScannedPicture(WPARAM wParam) {
    // The message hands over ownership: the structure must come from new and its bytes from new[],
    // and the sender must not touch them afterwards. Holding both in unique_ptr frees them on each
    // early return.
    std::unique_ptr<DrScannedPicture> handed(reinterpret_cast<DrScannedPicture*>(wParam));
    if (!handed) return;
    std::unique_ptr<uint8_t[]> bytes(handed->bytes);
    CWvDib picture;
    if (!bytes || !picture.LoadGlobalMemory(bytes.get(), handed->size)) return;
    // Frees the raw bytes now, so they do not stay allocated while the question and the save
    // dialog wait for the user.
    bytes.reset();
    AddPictureFromMemory(picture, u"Scan");
}

void AddMenu() {
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, kAddFile, DlgText(u"DG_IMG_FILE"));
    AppendMenu(menu, MF_STRING, kAddScanner, DlgText(u"DG_IMG_SCAN"));
    AppendMenu(menu, MF_STRING, kAddClipboard, DlgText(u"DG_IMG_CB"));
    // The chosen id comes back as the return value, so the action runs right here and not through
    // WM_COMMAND.
    switch (Manager().TrackPopup(menu)) {
        case kAddFile: AddFromFile(); break;
        case kAddScanner: AddFromScanner(); break;
        case kAddClipboard: AddFromClipboard(); break;
        default: break;
    }
}

// ---- actions on the current image -------------------------------------------------------

void DeleteCurrent() {
    ImageManager& m = Manager();
    DrDbImage* image = m.Current();
    if (!image) return;
    // Only an image in use asks for confirmation; one with a count of 0 is deleted at once.
    if (image->GetUsageCount() > 0 &&
        DialogMessageBox(m.m_dialog, DlgText(u"DG_IMG_CANT_DEL"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The references go with the record (erased, reported, then destroyed).
    m.m_drawing->DeleteImage(image);
    // The record is gone after DeleteImage, so image must not be used from here on. The grid is
    // refilled first, and the next current image is then asked from the table.
    m.Fill(nullptr);
    if (DrDbImage* current = m.Current()) current->MakeCurrent();
    m.RepaintPreview();
}

void ReloadCurrent() {
    ImageManager& m = Manager();
    DrDbImage* image = m.Current();
    if (!image) return;
    // A linked image that is loaded is simply read again from its path. An embedded or unloaded
    // image, or a read that fails, goes on to the file dialog, which starts from the stored path.
    if (!image->HasFlag(kImageEmbedded) && image->HasFlag(kImageLoaded) && image->LoadFile()) {
        m.RepaintPreview();
    } else {
        // A local copy, because AskImageFileName writes the answer into its buffer; on cancel the
        // record keeps its path and flags.
        char16_t path[DrDbImage::kPathCapacity] = {};
        FormatText(path, std::size(path), u"%s", image->GetPath());
        if (dlg::AskImageFileName(m.m_dialog, path, std::size(path))) {
            image->SetPath(path);
            image->SetEmbedded(false);
            // The picture now comes from the file.
            image->SetFlags(image->GetFlags() & ~uint32_t(kImageCreated));
            const bool loaded = image->LoadFile();
            // Set even when the read fails, because the path and the flags of the record have
            // already been replaced.
            m.changed = true;
            if (loaded) m.RepaintPreview();
        }
    }
    m.m_grid.Invalidate();
}

void UnloadCurrent() {
    ImageManager& m = Manager();
    DrDbImage* image = m.Current();
    // Needs an image whose file was found, so that the picture can be read again later, and one
    // without the keep-loaded bit.
    if (image && image->HasFlag(kImageFound) && image->HasFlag(kImageLoaded) && !image->HasFlag(kImageKeepLoaded)) {
        image->Unload();
        m.RepaintPreview();
    }
    m.m_grid.Invalidate();
    m.changed = true;
}

// ---- grid callbacks ----------------------------------------------------------------------

void OnClick(CWvCtrlGrid*, CWvTRow* row, int32_t column, uint8_t* startEdit) {
    ImageManager& m = Manager();
    // A click outside the rows changes neither the current image nor the click memory.
    if (!row) return;
    m.Choose(ImageOf(row));
    if (column == 0) {
        // The second click on the name of the same row starts renaming. A click in another column
        // breaks the sequence, so name, path, name does not open the editor.
        if (m.SecondClick(0, row) && startEdit) *startEdit = 1;
    } else {
        m.ForgetClicks();
    }
}

void OnDoubleClick(CWvCtrlGrid*, CWvTRow* row, int32_t, uint8_t*) {
    // Nothing is inserted here: the result code closes the dialog, and RunImageManager returns it
    // to its caller, which acts on it.
    if (row) EndDialog(Manager().m_dialog, kImageManagerInsert);
}

void OnPopup(CWvCtrlGrid*, CWvTRow* row, int32_t) {
    ImageManager& m = Manager();
    HMENU menu = CreatePopupMenu();
    if (row) {
        DrDbImage* image = ImageOf(row);
        // Must come before the menu runs, because the entries below act on Current() and not on
        // the row that was clicked.
        m.Choose(image);
        if (!image->HasFlag(kImageEmbedded)) {
            AppendMenu(menu, MF_STRING, kMenuEmbed, DlgText(u"DG_IMG_M_EMBED"));
            AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        }
        AppendMenu(menu, MF_STRING, kMenuInsert, DlgText(u"DG_IMG_M_INSERT"));
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenu(menu, MF_STRING, kMenuReload, DlgText(u"DG_IMG_M_RELOAD"));
        AppendMenu(menu, MF_STRING, kMenuUnload, DlgText(u"DG_IMG_M_UNLOAD"));
        AppendMenu(menu, MF_STRING, kMenuDelete, DlgText(u"DG_IMG_M_DELETE"));
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    }
    // The only entry when the click was outside the rows.
    AppendMenu(menu, MF_STRING, kMenuExit, DlgText(u"DG_IMG_M_EXIT"));
    switch (m.TrackPopup(menu)) {
        case kMenuEmbed:
            if (DrDbImage* image = m.Current()) image->SetEmbedded(true);
            m.m_grid.Invalidate();
            break;
        case kMenuInsert: EndDialog(m.m_dialog, kImageManagerInsert); break;
        case kMenuReload: ReloadCurrent(); break;
        case kMenuUnload: UnloadCurrent(); break;
        case kMenuDelete: DeleteCurrent(); break;
        case kMenuExit: EndDialog(m.m_dialog, kImageManagerExit); break;
        default: break;
    }
}

// ---- dialog --------------------------------------------------------------------------------

Rect ChildRect(HWND dialog, int id) {
    Rect r;
    HWND child = GetDlgItem(dialog, id);
    // A missing child gives an empty rectangle, so Layout sees a size of 0 for it.
    if (!child || !GetWindowRect(child, &r)) return {};
    Point corner{r.left, r.top};
    ScreenToClient(dialog, &corner);
    return {corner.x, corner.y, corner.x + r.Width(), corner.y + r.Height()};
}

// Keeps the preview and the buttons at their present size in a column on the right and gives the
// rest of the width to the grid. Runs once at start and again through OnGeometry.
void Layout(HWND dialog, int width, int height) {
    const Rect preview = ChildRect(dialog, kPreview);
    const int pw = preview.Width(), ph = preview.Height();
    const int px = width - pw - kMargin;
    MoveWindow(GetDlgItem(dialog, kPreview), px, kMargin, pw, ph, 1);
    const int pathHeight = ChildRect(dialog, kPathText).Height();
    // The 18 is three margins. With a width of 600 and a preview of 160, the preview starts at 434
    // and the grid takes 422, from 6 to 428, leaving one margin between them.
    const int gridWidth = std::max(0, width - pw - 18);
    if (Manager().m_grid.m_hwnd)
        Manager().m_grid.Move(kMargin, kMargin, gridWidth, std::max(0, height - pathHeight - 17));

    // The Add button sets the size of all the buttons.
    const Rect sample = ChildRect(dialog, kAdd);
    const int bw = sample.Width(), bh = sample.Height(), step = bh + 2;
    const int bx = px + (pw - bw) / 2;
    const int add = kMargin + ph + 16;
    // The four upper buttons start at ph + 22 and end at ph + 4 * bh + 28, so this leaves 8 pixels
    // below them; Close follows after another 8.
    const int insert = ph + 4 * bh + 36;
    const int close = insert + bh + 8;
    const struct {
        int id;
        int y;
    } buttons[] = {{kAdd, add},       {kDelete, add + step}, {kReload, add + 2 * step}, {kUnload, add + 3 * step},
                   {kInsert, insert}, {kClose, close},       {kDlgHelp, close + step}};
    for (const auto& b : buttons) MoveWindow(GetDlgItem(dialog, b.id), bx, b.y, bw, bh, 1);
    const bool help = HasHelpProcedure();
    ShowWindow(GetDlgItem(dialog, kDlgHelp), help ? SW_SHOW : SW_HIDE);

    const int pathTop = height - kMargin - pathHeight;
    // The bottom of the last visible button. If it ends above the path line, the line may run the
    // full width; otherwise it stops at the grid's width to keep clear of the buttons. With ph
    // 128, bh 28, a path height of 16 and a height of 380, pathTop is 358: Close ends at 340 and
    // gives full width, while Help ends at 370 and does not.
    const int columnEnd = (help ? close + step : close) + bh;
    const int pathWidth = columnEnd < pathTop ? width - 2 * kMargin : gridWidth;
    MoveWindow(GetDlgItem(dialog, kPathText), kMargin, pathTop, std::max(0, pathWidth), pathHeight, 1);
}

void PaintPreview(const DRAWITEMSTRUCT& item) {
    const Rect& r = item.rcItem;
    // Filled before any test, so an unloaded or missing image leaves a blank area and no remains
    // of the previous picture.
    item.hDC->FillRect(&r, GetSysColorBrush(COLOR_BTNFACE));
    const DrDbImage* image = Manager().Current();
    const CWvDib* dib = image ? image->GetDib() : nullptr;
    if (!dib || !dib->HasPixels()) return;
    const Rect fit = dlg::ImagePreviewRect(r.right + 1, r.bottom + 1, dib->GetWidth(), int32_t(dib->GetRowCount()));
    CWvDibDrawParams params;
    params.dc = item.hDC;
    params.x = fit.left;
    // Draw is given the bottom edge of the fitted rectangle, not its top.
    params.y = fit.bottom;
    params.width = fit.Width();
    params.height = fit.Height();
    dib->Draw(params);
}

INT_PTR ImageManagerDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    ImageManager& m = Manager();
    // Size and placement messages are handled first and end here. TRUE goes back only for
    // WM_SIZING, which uses it to say that the rectangle was processed.
    if (m.OnGeometry(message, wParam, lParam, kMinSize, kMinSize, &Layout)) return message == WM_SIZING;
    switch (message) {
        case WM_INITDIALOG: {
            m.PlaceFromSettings(dialog, EngineSettings().images);
            SetDialogIcons(dialog);
            Rect client;
            GetClientRect(dialog, &client);
            // The 100 by 100 rectangle is only a placeholder. The grid has to exist before Layout
            // can size it and before Fill can add rows.
            m.CreateControls(dialog, {kMargin, kMargin, kMargin + 100, kMargin + 100});
            Layout(dialog, client.right, client.bottom);
            m.Fill(nullptr);
            // Writes the path line and marks the preview for the image that was already current
            // when the dialog opened.
            if (DrDbImage* current = m.Current()) m.Choose(current);
            SetDialogTexts(dialog, nullptr,
                           {{kAdd, u"DG_IMG_ADD"},
                            {kDelete, u"DG_IMG_DELETE"},
                            {kReload, u"DG_IMG_RELOAD"},
                            {kUnload, u"DG_IMG_UNLOAD"},
                            {kInsert, u"DG_IMG_INSERT"},
                            {kClose, u"DG_CLOSE"},
                            {kDlgHelp, u"DG_HELP"}});
            return 1;
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item && item->CtlID == kPreview) PaintPreview(*item);
            return 1;
        }
        case kScannedPictureMessage: OnScannedPicture(wParam); return 1;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kAdd: AddMenu(); return 1;
                case kDelete: DeleteCurrent(); return 1;
                case kReload: ReloadCurrent(); return 1;
                case kUnload: UnloadCurrent(); return 1;
                case kInsert: EndDialog(dialog, kImageManagerInsert); return 1;
                // Close and cancel return kImageManagerClosed, while WM_CLOSE and the popup's exit
                // entry return kImageManagerExit, so the caller can tell them apart.
                case kClose:
                case kDlgCancel: EndDialog(dialog, kImageManagerClosed); return 1;
                case kDlgManagerOk: EndDialog(dialog, kImageManagerOk); return 1;
                case kDlgHelp: RaiseDialogHelpEvent(m.m_window, DialogHelpTopic(kImageManagerTemplate)); return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, kImageManagerExit); return 1;
        default: return 0;
    }
}

}  // namespace


namespace dlg {

// Fits a picture into the area with its proportions kept, centred on the axis with room left;
// small pictures are enlarged too. A zero or negative size gives an empty rectangle, which also
// keeps the divisions below from dividing by zero.
Rect ImagePreviewRect(int width, int height, int32_t pictureWidth, int32_t pictureHeight) {
    if (width <= 0 || height <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return {};
    const double w = width, h = height, pw = pictureWidth, ph = pictureHeight;
    // The width is the tighter limit here. A 640 x 480 picture in 160 x 128 compares 0.267 with
    // 0.25, gets a height of 120 and a top of 4, and fills {0, 4, 160, 124}.
    if (h / ph > w / pw) {
        const int fitted = int(ph * w / pw + 0.5);
        const int top = (height - fitted) / 2;
        return {0, top, width, top + fitted};
    }
    // The height is the limit: 300 x 600 in 160 x 128 gives a width of 64 and {48, 0, 112, 128}. A
    // very narrow picture can round to a width of 0.
    const int fitted = int(pw * h / ph + 0.5);
    const int left = (width - fitted) / 2;
    return {left, 0, left + fitted, height};
}

int32_t RunImageManager(DrWindow* window) {
    if (!window) return kImageManagerClosed;
    const DrCommandContext c(*window);
    ImageManager& m = Manager();
    m.Begin(window, kColumns, EngineSettings().imagesColumns, {});
    // The drawing of the current block, when there is one, replaces whatever Begin has set.
    if (DrDbBlock* block = c.GetBlock(); block && block->GetDrawing()) m.m_drawing = block->GetDrawing();
    m.m_grid.SetCellClick(&OnClick);
    m.m_grid.SetCellRightClick(&OnPopup);
    m.m_grid.SetCellDoubleClick(&OnDoubleClick);
    m.changed = false;
    INT_PTR result = DialogBoxParam(nullptr, kImageManagerTemplate, c.Hwnd(), ImageManagerDlgProc, 0);
    // DialogBoxParam reports failure with a negative value; callers see that as a plain close.
    if (result < 0) result = kImageManagerClosed;
    // Unloaded and reloaded pictures: their references take the pictures'
    // proportions again.
    if (m.changed && m.m_drawing) m.m_drawing->RefreshImageRefs();
    m.changed = false;
    m.End(false);
    return int32_t(result);
}

// fileName is both input and output: it gives the starting folder and name, and is overwritten
// only when the user confirms.
bool AskImageFileName(HWND owner, char16_t* fileName, size_t capacity) {
    if (!fileName || capacity == 0) return false;
    char16_t folder[kFileDialogFolderCapacity] = {};
    char16_t file[kFileDialogFileCapacity] = {};
    FormatText(folder, std::size(folder), u"%s", GetDirPart(fileName, false));
    FormatText(file, std::size(file), u"%s", GetFileNamePart(fileName, true));
    int filter = 1;
    if (!AskOpenFileName(owner, GetImageOpenFilter(), u"bmp", folder, file, &filter)) return false;
    FormatText(fileName, capacity, u"%s", file);
    return true;
}

CWvCtrlGrid& ImageManagerGrid() { return Manager().m_grid; }

void ResetImageManagerState() {
    Manager().pictureFolder.clear();
    Manager().changed = false;
    // Without its hooks AddFromScanner stops at its error message until they are set again.
    DialogsHooks().imageScanner = DrImageScanner{};
}

// The positions here last only until Layout runs, but the sizes stay: Layout reads back the
// preview's size, the path line's height and the Add button's size. The English captions are
// replaced in WM_INITDIALOG.
void RegisterImageManagerTemplate() {
    constexpr DWORD tab = WS_TABSTOP;
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;
    t.cx = 300;
    t.cy = 200;
    t.caption = u"Images";
    t.items = {
        {kPreview, u"STATIC", SS_OWNERDRAW, 214, 4, 80, 64, u""},
        {kAdd, u"BUTTON", BS_PUSHBUTTON | tab, 224, 76, 60, 14, u"Add"},
        {kDelete, u"BUTTON", BS_PUSHBUTTON | tab, 224, 92, 60, 14, u"Delete"},
        {kReload, u"BUTTON", BS_PUSHBUTTON | tab, 224, 108, 60, 14, u"Reload"},
        {kUnload, u"BUTTON", BS_PUSHBUTTON | tab, 224, 124, 60, 14, u"Unload"},
        {kInsert, u"BUTTON", BS_PUSHBUTTON | tab, 224, 146, 60, 14, u"Insert"},
        {kClose, u"BUTTON", BS_PUSHBUTTON | tab, 224, 164, 60, 14, u"Close"},
        {kDlgHelp, u"BUTTON", BS_PUSHBUTTON | tab, 224, 180, 60, 14, u"Help"},
        {kPathText, u"STATIC", SS_LEFTNOWORDWRAP, 4, 188, 204, 8, u""},
    };
    RegisterDialogTemplate(kImageManagerTemplate, std::move(t));
}

}  // namespace dlg
