// The linetype and font pickers: their rows, sorting, the font row buffer,
// layout and templates.
#include "dialogs/tables/DrPickerDialogs.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "base/win32/CWvCtrlGrid.h"
#include "commands/framework/DrCommandContext.h"
#include "core/constants.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbLinetype.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrTableType.h"
#include "dialogs/frame/DrDialogBitmaps.h"
#include "database/tables/RecordCompare.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/frame/DrTableManager.h"
#include "entities/basic/DrDbLine.h"
#include "entities/fonts/DrFontCatalogue.h"
#include "environment/DrEnvFolders.h"
#include "gdi/dc.h"
#include "ui/controls.h"
#include "ui/dialog.h"

using namespace os;

namespace {

// Both pickers run as modal dialogs around a grid that outlives them, with their state in one
// file-level struct each, because the dialog procedures and grid callbacks reach it without being
// passed a pointer. A Run function fills that state, declares the columns and callbacks, and
// blocks in DialogBoxParam; WM_INITDIALOG then creates the grid window and adds the rows. The
// linetype picker records the choice on a click and hands it to the caller after the dialog ends,
// while the font picker writes the caller's buffer just before ending it. Result 1 means OK, and
// other results leave the caller's values alone. Column widths and window places stay in the state
// for the next run.
constexpr int kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

// The capacity leaves out the terminator, so the buffer must hold capacity + 1 characters. With
// capacity 4, "Continuous" becomes "Cont" and the zero goes into the fifth element. A negative
// capacity counts as 0 and writes just the zero.
void CopyCell(const std::u16string_view text, char16_t* buffer, int32_t capacity) {
    const size_t n = std::min(text.size(), size_t(std::max(capacity, 0)));
    std::copy_n(text.data(), n, buffer);
    buffer[n] = 0;
}

// ---- linetype picker --------------------------------------------------------------

constexpr int kLinetypeGridId = 102;
constexpr int kLinetypePreview = 103;

// The widths and place last from run to run; the other fields are set up by
// RunSelectLinetypeDialog. The sample line sits in the model space of the preview drawing, so the
// pointer must not be used once that drawing is reset.
struct LinetypeState {
    DrWindow* window = nullptr;
    DrDrawing* drawing = nullptr;
    DrDbTableRecord* chosen = nullptr;
    // Read back from the grid after each run and given to DeclareGridColumns at the next.
    int32_t widths[2] = {};
    DrDialogGeometry place;
    std::unique_ptr<DrDrawing> preview;  // the sample line's private drawing
    DrDbLine* sample = nullptr;
    DrWindow* previewWindow = nullptr;
};
LinetypeState g_linetype;

// Built on first use and kept, so the columns can still be read after the dialog window is gone.
CWvCtrlGrid& LinetypeGrid() {
    static CWvCtrlGrid grid;
    return grid;
}

// A row borrows its table record and reads the texts from it on demand. Compare casts the other
// row without a check, so this grid must hold no other row type.
class CSltRow : public CWvTRow {
public:
    explicit CSltRow(DrDbTableRecord* linetype) : m_linetype(linetype) {}
    bool GetText(CWvCtrlGrid*, int32_t column, char16_t* buffer, int32_t capacity) override {
        CopyCell(column == 0 ? m_linetype->GetName() : m_linetype->GetDescription(), buffer, capacity);
        return true;
    }
    bool SetText(CWvCtrlGrid*, int32_t, const char16_t*) override { return false; }
    int32_t Compare(CWvTRow* other, int32_t column, bool ascending) override {
        const DrDbTableRecord* b = static_cast<CSltRow*>(other)->m_linetype;
        const std::u16string_view x = column == 0 ? m_linetype->GetName() : m_linetype->GetDescription();
        const std::u16string_view y = column == 0 ? b->GetName() : b->GetDescription();
        // The comparison goes by character code, so upper and lower case sort apart, unlike the
        // font picker's names.
        return SortOrder(x.compare(y), ascending);
    }
    DrDbTableRecord* m_linetype;
};

// This is where the choice is recorded; LinetypeSelection changes only the sample. A click outside
// the two columns, or on no row, keeps the earlier choice.
void LinetypeClick(CWvCtrlGrid*, CWvTRow* row, int32_t column, uint8_t*) {
    if (row && (column == 0 || column == 1)) g_linetype.chosen = static_cast<CSltRow*>(row)->m_linetype;
}
void LinetypeRightClick(CWvCtrlGrid* grid, CWvTRow* row, int32_t column) { LinetypeClick(grid, row, column, nullptr); }

// Fits the sample line to the newly selected linetype, then invalidates the owner-drawn preview
// control, which brings a WM_DRAWITEM to the dialog. With no row the linetype is null and the line
// gets length 1.
void LinetypeSelection(CWvCtrlGrid* grid, CWvTRow* row) {
    DrDbTableRecord* linetype = row ? static_cast<CSltRow*>(row)->m_linetype : nullptr;
    if (DrDbLine* line = g_linetype.sample) {
        line->SetEnd({dlg::LinetypeSampleLength(linetype), 0.0});
        line->SetLinetype(linetype);
        line->Regen();
    }
    if (grid->m_hwnd) InvalidateRect(GetDlgItem(GetParent(grid->m_hwnd), kLinetypePreview), nullptr, true);
}

// ByLayer and ByBlock have no pattern of their own to show. If the caller passes one of them, no
// row is preselected, and OK without a click returns that same record.
bool Listable(const DrDbTableRecord& linetype) {
    const auto* lt = static_cast<const DrDbLinetype*>(&linetype);
    return !lt->IsByLayer() && !lt->IsByBlock();
}

INT_PTR LinetypeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            PlaceRemembered(dialog, g_linetype.place, false);
            SetDialogIcons(dialog);
            Rect preview, client, ok;
            GetWindowRect(GetDlgItem(dialog, kLinetypePreview), &preview);
            GetWindowRect(GetDlgItem(dialog, kDlgManagerOk), &ok);
            Point corner{preview.left, ok.top};
            ScreenToClient(dialog, &corner);
            Point okTop{ok.left, ok.top};
            ScreenToClient(dialog, &okTop);
            GetClientRect(dialog, &client);
            // The preview control's left edge serves as the margin for the grid on both sides.
            // With a margin of 10, a client width of 400, OK at y 300 and a preview 70 high, the
            // grid is 380 wide and 210 high.
            const int a = corner.x;
            if (g_linetype.preview) {
                // The window shows the private drawing's model space. It is kept in the state
                // because WM_DRAWITEM fits it to the control and RunSelectLinetypeDialog deletes
                // it.
                DrWindow* w = CreatePreviewWindow(GetDlgItem(dialog, kLinetypePreview), nullptr);
                DrCommandContext(*w).SetBlock(g_linetype.preview->GetModelSpace(), true);
                g_linetype.previewWindow = w;
            }
            CWvCtrlGrid& grid = LinetypeGrid();
            grid.Create(a, a + 1, client.right - 2 * a, okTop.y - preview.Height() - a - 10, dialog,
                        kLinetypeGridId, EngineModule());
            grid.Clear();
            CWvTRow* chosen = nullptr;
            if (DrDbSymbolTable* table = g_linetype.drawing->GetTable(kTableLinetype))
                for (DrDbTableRecord* r = table->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r)) {
                    if (!Listable(*r)) continue;
                    auto* row = new CSltRow(r);
                    grid.AddRow(row);
                    // Matched by record address, not by name, so the caller must pass a record of
                    // this drawing's table to have it preselected.
                    if (r == g_linetype.chosen) chosen = row;
                }
            grid.Refresh();
            if (chosen) grid.SelectRow(chosen);
            SetDialogTexts(dialog, u"DG_SELLTYPE",
                           {{kDlgManagerOk, u"DG_OK"}, {kDlgCancel, u"DG_CANCEL"}, {kDlgHelp, u"DG_HELP"}});
            if (!HasHelpProcedure()) HideHelpButton(dialog, {kDlgManagerOk, kDlgCancel});
            return 1;
        }
        case WM_MOVE: RememberPosition(dialog, g_linetype.place); return 0;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item && item->CtlID == kLinetypePreview) FitPreviewWindow(g_linetype.previewWindow, item->rcItem);
            return 1;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                // Only 1 is taken as acceptance by RunSelectLinetypeDialog; 2 and the 16 of
                // WM_CLOSE both leave the caller's linetype unchanged.
                case kDlgManagerOk: EndDialog(dialog, 1); return 1;
                case kDlgCancel: EndDialog(dialog, 2); return 1;
                case kDlgHelp: RaiseDialogHelpEvent(g_linetype.window, DialogHelpTopic(kSelectLinetypeTemplate)); return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 16); return 1;
        default: return 0;
    }
}

// ---- font picker ------------------------------------------------------------------

constexpr int kFontGridId = 101;
constexpr int kSeparate = 102;
// Upper limit for the list once the available fonts are added, and the room reserved for it up
// front.
constexpr int kMaxFontRows = 1000;
constexpr size_t kFontNameChars = 159;
constexpr size_t kFontFileChars = 64;
constexpr int kMinFontSize = 299;

// Plain copies of the font data, so the list doesn't depend on the font objects after
// FillFontRows. Registered entries come from the loaded catalogue and keep file size 0, which
// shows as "0K".
struct FontEntry {
    bool registered = false;
    bool windowsFont = false;
    std::array<char16_t, kFontNameChars + 1> name{};
    std::array<char16_t, kFontFileChars + 1> file{};
    int32_t fileSize = 0;
    int32_t cachedSize = 0;
    int32_t cachedCount = 0;
};

// Copies at most the field's characters; longer texts are cut.
template <size_t N>
void CopyField(std::array<char16_t, N>& field, std::u16string_view text) {
    // One element is held back for the terminator: the 160-element name field takes at most 159
    // characters.
    const size_t n = std::min(text.size(), N - 1);
    std::copy_n(text.data(), n, field.data());
    field[n] = 0;
}

// The name, flag and row pointers are borrowed from the caller of RunSelectFontDialog or from its
// locals, and are cleared when it ends. The widths, place and separate flag carry over to the next
// run.
struct FontState {
    DrWindow* window = nullptr;
    char16_t* name = nullptr;
    size_t capacity = 0;
    bool* windowsFont = nullptr;
    std::vector<FontEntry>* rows = nullptr;
    int32_t widths[3] = {};
    DrDialogGeometry place{-1, -1, 550, 500};
    bool separate = true;
    // True only once the remembered place has been applied; until then size messages neither lay
    // out the controls nor overwrite the remembered size.
    bool sized = false;
};
FontState g_font;

CWvCtrlGrid& FontGrid() {
    static CWvCtrlGrid grid;
    return grid;
}

// A row points at its FontEntry in the vector of RunSelectFontDialog, so that vector must neither
// grow nor die while the grid holds rows.
class CFontRow : public CWvTRow {
public:
    explicit CFontRow(FontEntry* entry) : m_entry(entry) {}
    bool GetText(CWvCtrlGrid*, int32_t column, char16_t* buffer, int32_t capacity) override {
        // The formatting calls are given the whole buffer size, terminator included, while
        // CopyCell takes the count without it.
        const size_t cap = size_t(std::max(capacity, 0)) + 1;
        switch (column) {
            case 0: CopyCell(m_entry->name.data(), buffer, capacity); break;
            case 1: CopyCell(m_entry->file.data(), buffer, capacity); break;
            case 2: dlg::FormatFontFileSize(m_entry->fileSize, buffer, cap); break;
            case 3:
                if (m_entry->cachedCount == 0) FormatText(buffer, cap, u"0K");
                else FormatText(buffer, cap, u"%dK (%d)", m_entry->cachedSize / 1024, m_entry->cachedCount);
                break;
            default: buffer[0] = 0; break;
        }
        return true;
    }
    bool SetText(CWvCtrlGrid*, int32_t, const char16_t*) override { return false; }
    // Grouping comes before the column: registered fonts against the others, then stroke against
    // Windows fonts if the separate flag is set. Only rows of the same group are compared by the
    // column, so a registered font ranks ahead of a file font in the raw comparison whatever their
    // sizes.
    int32_t Compare(CWvTRow* otherRow, int32_t column, bool ascending) override {
        const FontEntry& a = *m_entry;
        const FontEntry& b = *static_cast<CFontRow*>(otherRow)->m_entry;
        if (a.registered != b.registered) return SortOrder(a.registered ? -1 : 1, ascending);
        if (g_font.separate && a.windowsFont != b.windowsFont) return SortOrder(a.windowsFont ? 1 : -1, ascending);
        const auto byName = [&] { return CompareNamesNoCase(a.name.data(), b.name.data()); };
        switch (column) {
            case 0: return SortOrder(byName(), ascending);
            case 1: return SortOrder(CompareNamesNoCase(a.file.data(), b.file.data()), ascending);
            // Equal sizes fall back to the name, which gives a steady order. The subtraction is
            // done in 64 bits so that it can't overflow.
            case 2: return SortOrder(a.fileSize != b.fileSize ? int64_t(a.fileSize) - b.fileSize : byName(), ascending);
            case 3:
                return SortOrder(a.cachedSize != b.cachedSize ? int64_t(a.cachedSize) - b.cachedSize : byName(), ascending);
            default: return 0;
        }
    }
    FontEntry* m_entry;
};

// Collects the loaded catalogue fonts first and the available font files after them. The pending
// built-in fonts are loaded beforehand so that they are in the catalogue when it is read.
void FillFontRows(std::vector<FontEntry>& rows) {
    rows.clear();
    LoadPendingBuiltInFonts();
    DrFontCatalogue& catalogue = DrFontCatalogue::Get();
    // The count is also held to the number of slots, and empty slots are skipped.
    for (int i = 0; i < catalogue.m_loadedCount && i < DrFontCatalogue::kLoadedSlots; ++i) {
        const CWvFont* font = catalogue.m_loaded[i].get();
        if (!font) continue;
        FontEntry& e = rows.emplace_back();
        e.registered = true;
        CopyField(e.name, font->m_name);
        CopyField(e.file, u"<embedded>");
    }
    // The limit covers the whole list: after 40 catalogue fonts, at most 960 available ones are
    // added.
    for (DrAvaFont* f = GetFirstAvailableFont(); f && rows.size() < size_t(kMaxFontRows); f = GetNextAvailableFont(f)) {
        FontEntry& e = rows.emplace_back();
        e.windowsFont = f->m_kind == 1;
        CopyField(e.name, f->m_fontName);
        CopyField(e.file, f->m_fileName);
        e.fileSize = f->m_fileSize;
    }
}

// Runs after the vector is complete, because each row keeps the address of its entry. The grid is
// refreshed before the search, which walks the rows by their shown position.
void FillFontGrid() {
    CWvCtrlGrid& grid = FontGrid();
    grid.Clear();
    for (FontEntry& e : *g_font.rows) {
        auto* row = new CFontRow(&e);
        if (e.registered) row->m_background = int32_t(RGB(230, 255, 230));
        grid.AddRow(row);
    }
    grid.SetCurrentColumn(0);
    grid.SetSortColumn(0);
    grid.Refresh();
    grid.Focus();
    // The first shown row of the caller's name, a Windows font's when the
    // caller asks for one; else the first row.
    const std::u16string_view wanted = g_font.name ? g_font.name : u"";
    const bool wantWindows = g_font.windowsFont && *g_font.windowsFont;
    CWvTRow* chosen = nullptr;
    CWvTRow* byName = nullptr;
    for (int32_t i = 0; i < grid.m_rowCount && !chosen; ++i) {
        CWvTRow* row = grid.GetRowOfItem(i);
        const FontEntry& e = *static_cast<CFontRow*>(row)->m_entry;
        if (!SameTextIgnoringCase(e.name.data(), wanted)) continue;
        // Remembers the first name match as a fallback. If a stroke font and a Windows font share
        // the wanted name and the caller wants the Windows one, the stroke row lands here and the
        // search goes on to the Windows row; without such a row the stroke row is selected.
        if (!byName) byName = row;
        if (!wantWindows || e.windowsFont) chosen = row;
    }
    if (!chosen) chosen = byName ? byName : grid.GetRowOfItem(0);
    // Still null when the list is empty, in which case nothing is selected.
    if (chosen) grid.SelectRow(chosen);
}

// Draws only the name column, as an icon at 2 pixels and the text at 18, which leaves 16 pixels
// for the icon.
void PaintFontCell(HDC dc, const Rect* cell, CWvCtrlGrid*, CWvTRow* row, int32_t column) {
    if (column != 0 || !row || !cell) return;
    const FontEntry& e = *static_cast<CFontRow*>(row)->m_entry;
    DrawDialogBitmap(dc, e.windowsFont ? kBitmapWindowsFont : kBitmapStrokeFont, cell->left + 2, cell->top + 1);
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    dc->TextOut(cell->left + 18, cell->top + 1, e.name.data(), int(std::char_traits<char16_t>::length(e.name.data())));
}

// Shared by OK and a double click. Without a current row it returns early and the dialog stays
// open. The caller's name and flag are written here and nowhere else, so Cancel and closing leave
// them as they were.
void ChooseFont(HWND dialog) {
    CWvTRow* row = FontGrid().m_currentRow;
    if (!row) return;
    const FontEntry& e = *static_cast<CFontRow*>(row)->m_entry;
    // The name goes in as an argument and not as the format, so a percent sign in a font name
    // stays plain text. The capacity counts the caller's whole buffer.
    if (g_font.name && g_font.capacity > 0) FormatText(g_font.name, g_font.capacity, u"%s", e.name.data());
    if (g_font.windowsFont) *g_font.windowsFont = e.windowsFont;
    EndDialog(dialog, 1);
}

// Takes the grid's current row through ChooseFont, not the row passed in; the grid's parent is the
// dialog to end.
void FontDoubleClick(CWvCtrlGrid* grid, CWvTRow*, int32_t, uint8_t*) {
    ChooseFont(GetParent(grid->m_hwnd));
}

// Places the controls for a client area of r by b; 0 by 0 means to ask the window for its size.
// The button size is taken from Help and used for all three. At 500 by 400 with buttons of 75 by
// 23, Help is at x 419, Cancel at 339 and OK at 259, 5 pixels apart, all at y 371.
void LayoutFont(HWND dialog, int r, int b) {
    if (r == 0 && b == 0) {
        Rect client;
        GetClientRect(dialog, &client);
        r = client.right;
        b = client.bottom;
    }
    HWND help = GetDlgItem(dialog, kDlgHelp);
    Rect hr;
    GetWindowRect(help, &hr);
    const int w = hr.Width(), h = hr.Height();
    MoveWindow(help, r - w - 6, b - h - 6, w, h, 1);
    MoveWindow(GetDlgItem(dialog, kDlgCancel), r - 2 * w - 11, b - h - 6, w, h, 1);
    MoveWindow(GetDlgItem(dialog, kDlgManagerOk), r - 3 * w - 16, b - h - 6, w, h, 1);
    HWND check = GetDlgItem(dialog, kSeparate);
    Rect cr;
    GetWindowRect(check, &cr);
    MoveWindow(check, 6, b - h - 3, cr.Width(), cr.Height(), 1);
    // The grid fills what is left above the buttons, in that example 488 by 359. The window may
    // not exist yet, and a very small dialog would give negative sizes, hence the test and the
    // clamping.
    if (FontGrid().m_hwnd) FontGrid().Move(6, 6, std::max(0, r - 12), std::max(0, b - h - 18));
    InvalidateRect(dialog, nullptr, true);
    if (g_font.sized) RememberSize(dialog, g_font.place);
}

INT_PTR FontDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            PlaceRemembered(dialog, g_font.place, true);
            // Set after PlaceRemembered, so that size messages sent while the dialog is created
            // and placed are ignored; the explicit LayoutFont call below does the first layout.
            g_font.sized = true;
            SetDialogIcons(dialog);
            Rect client;
            GetClientRect(dialog, &client);
            // The height is provisional. The grid must exist before LayoutFont, which moves it to
            // its final size.
            FontGrid().Create(6, 6, client.right - 12, client.bottom - 40, dialog, kFontGridId, EngineModule());
            LayoutFont(dialog, 0, 0);
            FillFontGrid();
            CheckDlgButton(dialog, kSeparate, g_font.separate ? BST_CHECKED : BST_UNCHECKED);
            SetDialogTexts(dialog, u"DG_SELFONT",
                           {{kSeparate, u"DG_SF_SEPARATE"}, {kDlgManagerOk, u"DG_OK"}, {kDlgCancel, u"DG_CANCEL"},
                            {kDlgHelp, u"DG_HELP"}});
            return 1;
        }
        case WM_SIZE:
            // The words of lParam are the new client width and height, which LayoutFont takes as
            // they are.
            if (g_font.sized) LayoutFont(dialog, LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_SIZING: KeepMinimumSize(wParam, reinterpret_cast<Rect*>(lParam), kMinFontSize, kMinFontSize); return 1;
        case WM_MOVE: RememberPosition(dialog, g_font.place); return 0;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kDlgManagerOk: ChooseFont(dialog); return 1;
                case kSeparate: {
                    // Compare reads this flag, so the grid is refreshed to take up the new order.
                    // The row that was current is noted first and selected again afterwards, as
                    // its position may have changed.
                    g_font.separate = !g_font.separate;
                    CWvTRow* current = FontGrid().m_currentRow;
                    FontGrid().Refresh();
                    if (current) FontGrid().SelectRow(current);
                    FontGrid().Focus();
                    FontGrid().Invalidate();
                    return 1;
                }
                case kDlgCancel: EndDialog(dialog, 2); return 1;
                case kDlgHelp: RaiseDialogHelpEvent(g_font.window, DialogHelpTopic(kSelectFontTemplate)); return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 16); return 1;
        default: return 0;
    }
}

}  // namespace

namespace dlg {

CWvCtrlGrid& SelectLinetypeGrid() { return LinetypeGrid(); }
DrDbLine* SelectLinetypeSample() { return g_linetype.sample; }
CWvCtrlGrid& SelectFontGrid() { return FontGrid(); }

// Long enough for eight repeats of the scaled pattern: a total length of 0.75 at scale 2 gives 12.
// A null record, or a linetype without a pattern length, gives 1, so the sample never has zero
// length. The record must be a linetype, as the cast is unchecked.
double LinetypeSampleLength(const DrDbTableRecord* record) {
    const auto* linetype = static_cast<const DrDbLinetype*>(record);
    const double length = linetype ? 8.0 * linetype->GetTotalLength() * linetype->GetScale() : 0.0;
    return length == 0.0 ? 1.0 : length;
}

// Rounds to the nearest kilobyte, halves upwards: 511 bytes give "0K", 512 give "1K" and 1536 give
// "2K". The division is in floating point, since whole-number division would drop the fraction
// before the rounding.
void FormatFontFileSize(int32_t bytes, char16_t* out, size_t capacity) {
    FormatText(out, capacity, u"%dK", int32_t(bytes / 1024.0 + 0.5));
}

// The linetype argument is both the row to preselect and the result, and is written only on OK.
// Without a drawing or without that pointer it returns false and shows nothing.
bool RunSelectLinetypeDialog(HWND owner, DrWindow* window, DrDbTableRecord** linetype) {
    DrDrawing* drawing = DrCommandContext(window).GetDrawing();
    if (!drawing || !linetype) return false;
    drawing->CountRecordUses();
    g_linetype.window = window;
    g_linetype.drawing = drawing;
    g_linetype.chosen = *linetype;
    CWvCtrlGrid& grid = LinetypeGrid();
    static constexpr DrManagerColumn kColumns[2] = {{0, u"DG_SLT_H_NAME", 150, 0}, {1, u"DG_SLT_H_DESCR", 350, 0}};
    DeclareGridColumns(grid, kColumns, g_linetype.widths);
    grid.SetCellClick(&LinetypeClick);
    grid.SetCellRightClick(&LinetypeRightClick);
    grid.SetSelectionChanged(&LinetypeSelection);
    // A fresh private drawing for each run, so the sample line never enters the user's drawing. It
    // must exist before the dialog opens, because WM_INITDIALOG attaches the preview window to its
    // model space.
    g_linetype.preview = std::make_unique<DrDrawing>();
    g_linetype.preview->Reset();
    g_linetype.preview->Settings().modelForegroundColor = 0xFFFFFF;
    g_linetype.preview->Settings().modelBackgroundColor = 0;
    DrDbBlock* model = g_linetype.preview->GetModelSpace();
    g_linetype.sample = static_cast<DrDbLine*>(model->AddEntity(new DrDbLine(model, 0)));
    if (g_linetype.sample) g_linetype.sample->SetEnd({100.0, 0.0});
    const INT_PTR result = DialogBoxParam(nullptr, kSelectLinetypeTemplate, owner, LinetypeDlgProc, 0);
    // The preview window shows the private drawing's model space, so it goes first, and the sample
    // pointer is cleared before the drawing that holds the line is released.
    DeletePreviewWindow(g_linetype.previewWindow);
    g_linetype.previewWindow = nullptr;
    g_linetype.sample = nullptr;
    g_linetype.preview.reset();
    if (result == 1) *linetype = g_linetype.chosen;
    for (int i = 0; i < 2; ++i) g_linetype.widths[i] = grid.GetColumn(i)->m_width;
    grid.Clear();
    if (owner) InvalidateRect(owner, nullptr, true);
    g_linetype.window = nullptr;
    g_linetype.drawing = nullptr;
    return result == 1;
}

// The caller's name selects the starting row and is overwritten on OK; the flag likewise says
// whether a Windows font is preferred and receives the kind chosen. Either pointer may be null,
// and a null window just means a dialog without an owner.
bool RunSelectFontDialog(DrWindow* window, char16_t* fontName, size_t capacity, bool* windowsFont) {
    std::vector<FontEntry> rows;
    // Reserved so that collecting the fonts seldom has to move the entries; the grid rows take
    // their addresses only after the list is complete.
    rows.reserve(kMaxFontRows);
    FillFontRows(rows);
    g_font.window = window;
    g_font.name = fontName;
    g_font.capacity = capacity;
    g_font.windowsFont = windowsFont;
    g_font.rows = &rows;
    static constexpr DrManagerColumn kColumns[3] = {
        {0, u"DG_SF_H_NAME", 200, 3}, {1, u"DG_SF_H_FILE", 160, 0}, {2, u"DG_SF_H_FSIZE", 85, 1}};
    CWvCtrlGrid& grid = FontGrid();
    DeclareGridColumns(grid, kColumns, g_font.widths);
    grid.SetCellPainter(&PaintFontCell);
    grid.SetCellDoubleClick(&FontDoubleClick);
    const HWND owner = window ? DrCommandContext(*window).Hwnd() : nullptr;
    const INT_PTR result = DialogBoxParam(nullptr, kSelectFontTemplate, owner, FontDlgProc, 0);
    // The rows point into the local vector, so they must leave the grid before this function
    // returns.
    grid.Clear();
    // Makes the next run ignore size messages again until its place has been applied.
    g_font.sized = false;
    g_font.rows = nullptr;
    g_font.name = nullptr;
    g_font.windowsFont = nullptr;
    if (owner) InvalidateRect(owner, nullptr, true);
    for (int i = 0; i < 3; ++i) g_font.widths[i] = grid.GetColumn(i)->m_width;
    g_font.window = nullptr;
    return result == 1;
}

// Also forgets the remembered widths, places and the separate flag. It drops the preview drawing
// and the borrowed pointers, so it must not be called while a picker is open.
void ResetPickerState() {
    g_linetype = LinetypeState{};
    g_font = FontState{};
}

// Registers both layouts under the ids that the Run functions pass to DialogBoxParam, so it has to
// run before either picker opens. The grids are absent from the templates because WM_INITDIALOG
// creates them.
void RegisterPickerTemplates() {
    constexpr DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    {
        // The owner-drawn static is what makes the dialog receive WM_DRAWITEM for the preview. Its
        // left edge and height, and the top of OK, also decide the grid's size.
        DialogTemplate t;
        t.style = kDialogStyle;
        t.cx = 290;
        t.cy = 200;
        t.caption = u"Select Linetype";
        t.items = {
            {kLinetypePreview, u"STATIC", SS_OWNERDRAW | SS_SUNKEN, 7, 132, 276, 40, u""},
            {kDlgManagerOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 124, 179, 50, 14, u"OK"},
            {kDlgCancel, u"BUTTON", push, 178, 179, 50, 14, u"Cancel"},
            {kDlgHelp, u"BUTTON", push, 233, 179, 50, 14, u"Help"},
        };
        RegisterDialogTemplate(kSelectLinetypeTemplate, std::move(t));
    }
    {
        DialogTemplate t;
        // The thick frame makes this dialog resizable, unlike the linetype picker. LayoutFont
        // moves the controls below at once, so only their sizes matter in the end, not their
        // positions.
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;
        t.cx = 360;
        t.cy = 300;
        t.caption = u"Select Font";
        t.items = {
            {kSeparate, u"BUTTON", BS_CHECKBOX | WS_TABSTOP, 4, 284, 140, 10, u"Separate font types in the list"},
            {kDlgManagerOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 194, 282, 50, 14, u"OK"},
            {kDlgCancel, u"BUTTON", push, 250, 282, 50, 14, u"Cancel"},
            {kDlgHelp, u"BUTTON", push, 306, 282, 50, 14, u"Help"},
        };
        RegisterDialogTemplate(kSelectFontTemplate, std::move(t));
    }
}

}  // namespace dlg
