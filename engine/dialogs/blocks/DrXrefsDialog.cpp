// The external references manager: cache rows, the popup's actions and the
// resizable layout.
#include "dialogs/blocks/DrXrefsDialog.h"

#include <algorithm>
#include <string>

#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "base/win32/CWvCtrlGrid.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrDialogEntries.h"
#include "core/constants.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrTableType.h"
#include "database/tables/RecordCompare.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/frame/DrTableManager.h"
#include "entities/refs/DrDbXref.h"
#include "entities/refs/DrXrefDrw.h"
#include "environment/DrEnvFolders.h"
#include "ui/commdlg.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/menu.h"
#include "database/entity/DrEntityTraits.h"

using namespace os;

namespace {

constexpr int kGridId = 101;
constexpr int kPathText = 102;
// Smallest window width and height in pixels; the WM_SIZING case holds the frame to it while the
// user drags.
constexpr int kMinSize = 399;
constexpr DrManagerColumn kColumns[4] = {{0, u"DG_XRE_H_NAME", 170, 0},
                                         {1, u"DG_XRE_H_STATUS", 75, 0},
                                         {2, u"DG_XRE_H_REFS", 75, 0},
                                         {3, u"DG_XRE_H_PATH", 350, 0}};

// Ids start at 1 because TrackPopupMenu with TPM_RETURNCMD answers 0 when the menu is dismissed,
// and OnPopup takes 0 as "do nothing".
enum : UINT { kReload = 1, kReloadFolder, kUnload, kDelete, kExit };

// State shared by the grid callbacks and the dialog procedure, which receive no context of their
// own. The place and the column widths outlive a run, so the dialog reopens as it was left; the
// handles, the drawing and the placed flag are cleared by RunXrefsDialog at the end.
struct XrefsState {
    // The corner of -1, -1 makes PlaceRemembered centre the window on first use.
    DrDialogGeometry place{-1, -1, 600, 400};
    int32_t widths[4] = {};
    HWND dialog = nullptr;
    DrWindow* window = nullptr;
    DrDrawing* drawing = nullptr;
    // Set once the first placement is done; until then WM_SIZE and WM_MOVE neither lay out nor
    // overwrite the remembered place.
    bool placed = false;
} g_xrefs;

CWvCtrlGrid& Grid() {
    static CWvCtrlGrid grid;
    return grid;
}

// Copies: the path helpers answer in shared buffers.
std::u16string FolderOf(const DrXrefDrw& entry) { return GetDirPart(entry.GetPath(), false); }
std::u16string NameOf(const DrXrefDrw& entry) { return GetFileNamePart(entry.GetPath(), true); }

// One grid row for one cache entry. It holds a plain pointer and does not own the entry, so a row
// can outlive what it points to until the next Fill.
class CXreRow : public CWvTRow {
public:
    explicit CXreRow(DrXrefDrw* entry) : m_entry(entry) {}
    bool GetText(CWvCtrlGrid*, int32_t column, char16_t* buffer, int32_t capacity) override {
        // The capacity is read as leaving out the terminator, hence the extra 1; a negative
        // capacity counts as 0.
        const size_t cap = size_t(std::max(capacity, 0)) + 1;
        buffer[0] = 0;
        // The membership test must come before any use of m_entry, because the entry may have left
        // the cache since the row was made. Such a row shows empty cells.
        if (!DrXrefDrw::IsInCache(m_entry)) return true;
        switch (column) {
            case 0: FormatText(buffer, cap, u"%s", NameOf(*m_entry).c_str()); break;
            case 1: FormatText(buffer, cap, u"%s", DlgText(m_entry->GetStatusKey())); break;
            case 2: FormatText(buffer, cap, u"%d", m_entry->GetUseCount()); break;
            case 3: FormatText(buffer, cap, u"%s", FolderOf(*m_entry).c_str()); break;
            default: break;
        }
        return true;
    }
    bool SetText(CWvCtrlGrid*, int32_t, const char16_t*) override { return false; }
    // The cast relies on Fill putting nothing but CXreRow objects in this grid.
    int32_t Compare(CWvTRow* otherRow, int32_t column, bool ascending) override {
        const DrXrefDrw& a = *m_entry;
        const DrXrefDrw& b = *static_cast<CXreRow*>(otherRow)->m_entry;
        switch (column) {
            case 0:
                return SortOrder(CompareNamesNoCase(NameOf(a).c_str(), NameOf(b).c_str()), ascending);
            // Sorts by the loaded flag, not by the translated status text, so the order does not
            // depend on the language.
            case 1: return SortOrder(int(a.IsLoaded()) - int(b.IsLoaded()), ascending);
            // Widened to 64 bits so that the difference of two counts cannot overflow.
            case 2: return SortOrder(int64_t(a.GetUseCount()) - b.GetUseCount(), ascending);
            case 3: return SortOrder(CompareNamesNoCase(FolderOf(a).c_str(), FolderOf(b).c_str()), ascending);
            default: return 0;
        }
    }
    DrXrefDrw* m_entry;
};

// The cache's selected entry while it is still in the cache; a stale one
// is cleared.
DrXrefDrw* SelectedEntry() {
    DrXrefDrw* entry = DrXrefDrw::GetCurrent();
    if (entry && !DrXrefDrw::IsInCache(entry)) {
        DrXrefDrw::SetCurrent(nullptr);
        return nullptr;
    }
    return entry;
}

void ShowPath(DrXrefDrw* entry) {
    SetDlgItemText(g_xrefs.dialog, kPathText, entry ? entry->GetPath() : u"");
}

// Makes the entry current for the whole cache and shows its path. A null or stale entry leaves
// both the selection and the path text as they were.
void SelectEntry(DrXrefDrw* entry) {
    if (!entry || !DrXrefDrw::IsInCache(entry)) return;
    DrXrefDrw::SetCurrent(entry);
    ShowPath(entry);
}

// Rebuilds the grid from the cache and restores the selection by comparing entry pointers, since
// the old row objects are gone after Clear. With no surviving selection the path text is emptied.
// The caption gets the number of cache entries, for example "(3)" after the title.
void Fill() {
    CWvCtrlGrid& grid = Grid();
    grid.Clear();
    DrXrefDrw* selected = SelectedEntry();
    CWvTRow* chosen = nullptr;
    int count = 0;
    for (CWvObject* o = DrXrefDrw::Cache().GetHead(); o; o = o->m_next, ++count) {
        auto* row = new CXreRow(static_cast<DrXrefDrw*>(o));
        grid.AddRow(row);
        if (row->m_entry == selected) chosen = row;
    }
    if (grid.m_columnCount > 0) {
        grid.SetCurrentColumn(0);
        grid.SetSortColumn(0);
    }
    grid.Refresh();
    if (chosen) {
        grid.SelectRow(chosen);
        SelectEntry(static_cast<CXreRow*>(chosen)->m_entry);
    } else {
        ShowPath(nullptr);
    }
    char16_t caption[300];
    FormatText(caption, std::size(caption), u"%s  (%d)", DlgText(u"DG_XREFS"), count);
    SetWindowText(g_xrefs.dialog, caption);
}

// Every live external reference of the drawing to the entry.
template <typename Visit>
void ForEachReference(DrXrefDrw* entry, Visit visit) {
    // Without a drawing or a block table nothing is visited. The trait test comes before the cast
    // to DrDbXref, which holds only for entities with that trait. The next entity is read after
    // the visit, so a visitor may mark an entity erased but must leave it linked in its block.
    DrDbSymbolTable* blocks = g_xrefs.drawing ? g_xrefs.drawing->GetTable(kTableBlock) : nullptr;
    if (!blocks) return;
    for (DrDbTableRecord* r = blocks->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r)) {
        auto* block = static_cast<DrDbBlock*>(r);
        for (DrDbEntity* e = block->GetFirstEntity(); e; e = e->Next())
            if (EntityTypeHas(e->GetType(), kTraitXref) && !e->IsErased() && static_cast<DrDbXref*>(e)->GetXrefDrw() == entry)
                visit(*block, *static_cast<DrDbXref*>(e));
    }
}

// Loads a file picked by the user into the existing entry, so the references keep pointing at the
// same object and need only a regeneration. Cancelling the picker changes nothing; a failed load
// is reported and skips the regeneration and the refill.
void ReloadFile(DrXrefDrw* entry) {
    char16_t path[DrXrefDrw::kPathMax + 1] = {};
    if (!RunOpenDrawingDialog(g_xrefs.dialog, path, std::size(path))) return;
    if (!entry->Load(path)) {
        char16_t text[600];
        FormatText(text, std::size(text), DlgText(u"CANT_FILE_LOAD"), path);
        DialogMessageBox(g_xrefs.dialog, text, MB_OK | MB_ICONERROR);
        return;
    }
    ForEachReference(entry, [](DrDbBlock&, DrDbXref& x) { x.Regen(); });
    Fill();
}

// Asks for a new folder to replace the one this entry lies in. The change is handed to the cache
// by folder, not by entry, and the drawing and grid are renewed only when ChangeFolder answers a
// positive number.
void ReloadFolder(DrXrefDrw* entry) {
    const std::u16string folder = FolderOf(*entry);
    char16_t chosen[kMaxPath] = {};
    BROWSEINFO info;
    info.hwndOwner = g_xrefs.dialog;
    // The shell needs this buffer for the display name, but the result is taken from the item list
    // below, which yields the full path.
    info.pszDisplayName = chosen;
    info.lpszTitle = folder.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    PIDLIST_ABSOLUTE pidl = SHBrowseForFolder(&info);
    if (!pidl) return;
    char16_t path[kMaxPath] = {};
    const bool got = SHGetPathFromIDList(pidl, path);
    // Freed before the result is tested, so that both outcomes release the list.
    FreeIDList(pidl);
    if (!got) return;
    if (DrXrefDrw::ChangeFolder(folder.c_str(), path) > 0) {
        RegenXrefsOf(g_xrefs.drawing);
        Fill();
    }
}

// Erases every live reference the current drawing has to the entry, after a confirmation, then
// reports how many there were. Blocks are regenerated after the walk, once each, instead of once
// per reference.
void DeleteReferences(DrXrefDrw* entry) {
    char16_t question[600];
    FormatText(question, std::size(question), DlgText(u"DG_XREF_ASKDEL"), entry->GetPath());
    if (DialogMessageBox(g_xrefs.dialog, question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    int deleted = 0;
    DrDbBlock* lastBlock = nullptr;
    std::vector<DrDbBlock*> touched;
    ForEachReference(entry, [&](DrDbBlock& block, DrDbXref& x) {
        x.SetErased(true);
        x.ReleaseXrefDrw();
        ++deleted;
        // The walk finishes one block before the next, so comparing with the last block is enough
        // to avoid duplicates: references in A, A, B give the list A, B.
        if (&block != lastBlock) touched.push_back(lastBlock = &block);
    });
    for (DrDbBlock* block : touched) block->Regen();
    // The cache is engine-wide, so the entry may still be in use after this drawing has let go of
    // it; it leaves the cache only at a count of 0. The current selection is cleared first so that
    // it does not point at a removed entry. The entry must not be touched after Remove.
    if (entry->GetUseCount() == 0) {
        if (DrXrefDrw::IsCurrent(entry)) DrXrefDrw::SetCurrent(nullptr);
        DrXrefDrw::Remove(entry);
    }
    Fill();
    char16_t report[200];
    FormatText(report, std::size(report), DlgText(u"DG_XREF_NDELS"), deleted);
    DialogMessageBox(g_xrefs.dialog, report, MB_OK | MB_ICONINFORMATION);
}

void OnClick(CWvCtrlGrid*, CWvTRow* row, int32_t, uint8_t*) {
    if (row) SelectEntry(static_cast<CXreRow*>(row)->m_entry);
}

// Selects the row under the click first, so the menu commands act on that row and not on an
// earlier selection.
void OnPopup(CWvCtrlGrid*, CWvTRow* row, int32_t) {
    if (row) SelectEntry(static_cast<CXreRow*>(row)->m_entry);
    HMENU menu = dlg::BuildXrefsPopup(row != nullptr);
    Point at;
    GetCursorPos(&at);
    // TPM_RETURNCMD hands the chosen id back here instead of sending WM_COMMAND to the dialog.
    const UINT entry = UINT(TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0, g_xrefs.dialog, nullptr));
    DestroyMenu(menu);
    if (entry == kExit) {
        EndDialog(g_xrefs.dialog, 16);
        return;
    }
    // Read again after the menu closes, through the check that drops an entry no longer in the
    // cache.
    DrXrefDrw* selected = entry ? SelectedEntry() : nullptr;
    if (!selected) return;
    switch (entry) {
        case kReload: ReloadFile(selected); break;
        case kReloadFolder: ReloadFolder(selected); break;
        case kUnload:
            if (selected->IsLoaded()) selected->Unload();
            // The rows stay the same and GetText reads the status afresh, so a repaint is enough
            // and no Fill is needed.
            Grid().Invalidate();
            break;
        case kDelete: DeleteReferences(selected); break;
        default: break;
    }
}

// Keeps the path strip at the bottom with its own height and gives the rest to the grid. With a
// client area of 600 x 400 and a strip 20 high, the strip starts at 374 and the grid is 357 high
// from 6 to 363, 11 above the strip. Sizes are held at 0 or more for very small windows.
void Layout(HWND dialog, int width, int height) {
    HWND path = GetDlgItem(dialog, kPathText);
    Rect r;
    GetWindowRect(path, &r);
    const int h = r.Height(), top = height - 6 - h;
    MoveWindow(path, 6, top, std::max(0, width - 12), h, 1);
    if (Grid().m_hwnd) Grid().Move(6, 6, std::max(0, width - 12), std::max(0, top - 11 - 6));
}

INT_PTR XrefsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            g_xrefs.dialog = dialog;
            PlaceRemembered(dialog, g_xrefs.place, true);
            // Must follow PlaceRemembered: its MoveWindow sends WM_SIZE and WM_MOVE, which would
            // otherwise be handled before the grid exists.
            g_xrefs.placed = true;
            SetDialogIcons(dialog);
            Rect client;
            GetClientRect(dialog, &client);
            // A provisional size; Layout sets the final one right after, once the strip's height
            // can be measured.
            Grid().Create(6, 6, client.right - 12, client.bottom - 40, dialog, kGridId, EngineModule());
            Layout(dialog, client.right, client.bottom);
            Fill();
            return 1;
        }
        case WM_SIZE:
            if (g_xrefs.placed) {
                Layout(dialog, LOWORD(lParam), HIWORD(lParam));
                RememberSize(dialog, g_xrefs.place);
            }
            return 0;
        case WM_MOVE:
            if (g_xrefs.placed) RememberPosition(dialog, g_xrefs.place);
            return 0;
        case WM_SIZING: KeepMinimumSize(wParam, reinterpret_cast<Rect*>(lParam), kMinSize, kMinSize); return 1;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kDlgCancel:
                case 8: EndDialog(dialog, 2); return 1;
                case kDlgManagerOk: EndDialog(dialog, 1); return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 16); return 1;
        default: return 0;
    }
}

}  // namespace

namespace dlg {

CWvCtrlGrid& XrefsGrid() { return Grid(); }

// Forgets place and widths too, so the next run is centred at 600 x 400 again.
void ResetXrefsDialogState() { g_xrefs = XrefsState{}; }

// The caller owns the menu and must destroy it, as OnPopup does.
HMENU BuildXrefsPopup(bool onRow) {
    HMENU menu = CreatePopupMenu();
    if (onRow) {
        AppendMenu(menu, MF_STRING, kReload, DlgText(u"DG_XREF_M_RELOAD"));
        AppendMenu(menu, MF_STRING, kReloadFolder, DlgText(u"DG_XREF_M_DIR"));
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenu(menu, MF_STRING, kUnload, DlgText(u"DG_XREF_M_UNLOAD"));
        AppendMenu(menu, MF_STRING, kDelete, DlgText(u"DG_XREF_M_DELETE"));
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    }
    AppendMenu(menu, MF_STRING, kExit, DlgText(u"DG_XREF_M_EXIT"));
    return menu;
}

bool RunXrefsDialog(DrWindow* window) {
    if (!window) return false;
    const DrCommandContext c(*window);
    DrDbBlock* block = c.GetBlock();
    g_xrefs.window = window;
    // The drawing of the block being edited goes first; the context's drawing serves when there is
    // no block.
    g_xrefs.drawing = block ? block->GetDrawing() : c.GetDrawing();
    CWvCtrlGrid& grid = Grid();
    DeclareGridColumns(grid, kColumns, g_xrefs.widths);
    grid.SetCellClick(&OnClick);
    grid.SetCellRightClick(&OnPopup);
    const INT_PTR result = DialogBoxParam(nullptr, kXrefsTemplate, c.Hwnd(), XrefsDlgProc, 0);
    // Read back before the next run declares the columns again, so widths dragged by the user are
    // kept.
    for (int i = 0; i < 4; ++i) g_xrefs.widths[i] = grid.GetColumn(i)->m_width;
    // The rows point into the cache, which can change while the dialog is closed, so none are
    // kept.
    grid.Clear();
    g_xrefs.drawing = nullptr;
    g_xrefs.window = nullptr;
    g_xrefs.dialog = nullptr;
    g_xrefs.placed = false;
    c.TakeFocus();
    // Only OK ends the dialog with 1; Cancel, the close box and the popup's Exit give other codes
    // and so false. The actions already carried out stay in any case.
    return result == 1;
}

void RegisterXrefsTemplate() {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;
    t.cx = 400;
    t.cy = 228;
    t.caption = u"Xrefs";
    // Only the height of the strip matters here, since Layout replaces its position and width. The
    // grid is missing from the items because WM_INITDIALOG creates it.
    t.items = {{kPathText, u"STATIC", SS_SUNKEN | SS_LEFTNOWORDWRAP, 5, 202, 308, 12, u""}};
    RegisterDialogTemplate(kXrefsTemplate, std::move(t));
}

}  // namespace dlg
