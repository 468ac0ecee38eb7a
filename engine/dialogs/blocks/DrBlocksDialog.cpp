// The block manager: the owner-drawn list of ordinary blocks, the preview
// window, comments stored on a change of selection, rename with the
// duplicate check, delete (one or every unused block); and the select-blocks
// dialog with its checked entries and the copy on OK.
#include "dialogs/blocks/DrBlocksDialog.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "base/win32/Win32Helpers.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrDialogEntries.h"
#include "core/constants.h"
#include "core/os.h"
#include "core/platform.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/undo/DrEvents.h"
#include "dialogs/frame/DrDialogBitmaps.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/frame/DrQuestionDialogs.h"
#include "entities/refs/DrDbBlockRef.h"
#include "environment/DrEnvironment.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"
#include "view/DrWindowBlockEdit.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowPaintOptions.h"
#include "database/entity/DrEntityTraits.h"

using namespace os;

namespace {

// Ids count on from 101, which makes kList 103, kShowBase 109 and kInsert 116; the comment
// controls restart at 123. A value inserted in the middle shifts those after it, which is harmless
// as long as the template and the procedure both use the names.
enum : int {
    kNameHeader = 101, kObjRefHeader, kList, kRefsLabel, kRefs, kEntsLabel, kEnts, kViewLabel, kShowBase,
    kShowHidden, kClose, kRename, kEdit, kAdd, kDelete, kInsert, kCommentLabel = 123, kComment, kPreview = 211
};
constexpr int kHelpTopic = 20;
// The size of the comment buffer including its end mark, so a stored comment holds at most 500
// characters.
constexpr int kCommentLimit = 501;
constexpr size_t kLongName = 39;

// State of the one block manager that can run at a time. The current block follows the list
// selection, is what the buttons act on, and becomes the drawing's current block afterwards. The
// nested flag means that another dialog opened this one. The two places and showHidden survive a
// run, while the pointers are cleared at its end.
struct BlocksState {
    DrWindow* window = nullptr;
    DrDrawing* drawing = nullptr;
    DrDbBlock* current = nullptr;
    bool nested = false;
    DrWindow* preview = nullptr;
    bool filling = false;
    bool showHidden = false;
    bool deleteUnused = false;
    DrDialogGeometry place;
    DrDialogGeometry deletePlace;
    HWND dialog = nullptr;
} g_blocks;

DrDbBlockTable* Blocks() { return g_blocks.drawing ? g_blocks.drawing->GetBlockTable() : nullptr; }

// The blocks by status word (larger first), then by name ignoring case.
std::vector<DrDbBlock*> SortedBlocks(DrDbBlockTable* table) {
    std::vector<DrDbBlock*> blocks;
    if (!table) return blocks;
    // The array is first made large enough for every record, then cut to the number that
    // FillSortedArray reports, so no null entries are left for the loop below. A null table has
    // already returned an empty list.
    std::vector<DrDbTableRecord*> sorted(size_t(table->GetCount()));
    sorted.resize(table->FillSortedArray(sorted.data(), sorted.size()));
    for (DrDbTableRecord* r : sorted) blocks.push_back(static_cast<DrDbBlock*>(r));
    return blocks;
}

// List entries carry ids and not pointers, so a block is looked up each time it is drawn or
// selected. An id that is no longer in the table gives null, which callers treat as no block. The
// search is linear over all records.
DrDbBlock* BlockById(DrDbBlockTable* table, uint64_t id) {
    for (DrDbTableRecord* r = table ? table->GetFirstRecord() : nullptr; r; r = DrDbSymbolTable::NextRecord(r))
        if (r->SameId(id)) return static_cast<DrDbBlock*>(r);
    return nullptr;
}

// The one test for what the manager shows, offers and deletes. It accepts null, so callers can
// pass a block they have not checked.
bool Listed(const DrDbBlock* b) { return b && b->IsOrdinary() && !b->IsDeleted(); }

// Writes the comment field to the current block, so it has to run while current is still the block
// whose comment is on screen. With no current block it does nothing.
void StoreComment(HWND dialog) {
    if (!g_blocks.current) return;
    char16_t text[kCommentLimit] = {};
    GetDlgItemText(dialog, kComment, text, kCommentLimit);
    g_blocks.current->SetDescription(text);
}

// Makes the block selected in the list the current one and brings the preview, counts, comment and
// buttons into line with it. The order matters: the old comment is stored first, because once
// current has moved on, the typed text would go to the wrong block. FillList passes false, since
// after a delete or a copy the text on screen may belong to a different block.
void ShowSelection(HWND dialog, bool storeComment) {
    if (storeComment) StoreComment(dialog);
    const LRESULT at = SendDlgItemMessage(dialog, kList, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives -1 when nothing is selected, and the block is then null. The rest of the
    // function handles that as an empty display with the block's controls disabled.
    DrDbBlock* block =
        at >= 0 ? BlockById(Blocks(), uint64_t(SendDlgItemMessage(dialog, kList, LB_GETITEMDATA, WPARAM(at), 0))) : nullptr;
    g_blocks.current = block;
    DrFillingScope filling(g_blocks.filling);
    if (g_blocks.preview && block) DrCommandContext(*g_blocks.preview).SetBlock(block, false);
    SetDlgItemTextF(dialog, kEnts, u"%d", block ? block->CountEntities() : 0);
    SetDlgItemTextF(dialog, kRefs, u"%d", block ? block->GetUsageCount() : 0);
    const char16_t* comment = u"";
    if (block) {
        comment = block->GetDescription();
        // A block without a comment shows its name here when the name has more than 39 characters,
        // so one of 40 characters can be read in full in the wider field while one of 39 leaves
        // the field empty.
        if (!comment[0] && std::char_traits<char16_t>::length(block->GetName()) > kLongName) comment = block->GetName();
    }
    SetDlgItemText(dialog, kComment, comment);
    InvalidateRect(GetDlgItem(dialog, kPreview), nullptr, true);
    const bool on = block != nullptr;
    for (int id : {kShowBase, kRefsLabel, kRefs, kEntsLabel, kEnts, kCommentLabel, kComment, kRename})
        EnableWindow(GetDlgItem(dialog, id), on);
    // Delete needs a usage count of 0, Insert needs at least one entity, and both Insert and Edit
    // are off in a nested run. The test of on comes first in each expression because block is null
    // when it is false. The usage count is as fresh as the last CountRecordUses, which runs before
    // the dialog opens and again before unused blocks are deleted.
    EnableWindow(GetDlgItem(dialog, kDelete), on && block->GetUsageCount() == 0);
    EnableWindow(GetDlgItem(dialog, kInsert), on && block->CountEntities() > 0 && !g_blocks.nested);
    EnableWindow(GetDlgItem(dialog, kEdit), on && !g_blocks.nested);
}

// Rebuilds the list from the table, and is called after any action that can change which blocks
// exist or what they are called. The filling flag is held for the rebuild alone, and ShowSelection
// then reads the new selection and sets current from it.
void FillList(HWND dialog) {
    {
        DrFillingScope filling(g_blocks.filling);
        SendDlgItemMessage(dialog, kList, LB_RESETCONTENT, 0, 0);
        int count = 0;
        LRESULT select = -1;
        for (DrDbBlock* b : SortedBlocks(Blocks())) {
            if (!Listed(b)) continue;
            const LRESULT at = SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(b->GetName()));
            SendDlgItemMessage(dialog, kList, LB_SETITEMDATA, WPARAM(at), LPARAM(b->m_id));
            // The index stays valid while more entries are added because the list box has no
            // LBS_SORT style: entries keep the order in which SortedBlocks delivers them. With
            // sorting turned on, a later entry could push this one down.
            if (b == g_blocks.current) select = at;
            ++count;
        }
        // If the current block is gone or not listed, the first entry is taken. With no entries
        // select stays -1, and LB_SETCURSEL with -1 leaves nothing selected, so ShowSelection
        // clears the display.
        if (select < 0 && count > 0) select = 0;
        SendDlgItemMessage(dialog, kList, LB_SETCURSEL, WPARAM(select), 0);
        char16_t caption[200];
        // The number counts the listed blocks and not all the records in the table, so twelve
        // ordinary blocks give a caption ending in "(12)".
        FormatText(caption, std::size(caption), u"%s  (%d)", DlgText(u"DG_BLOCKS"), count);
        SetWindowText(dialog, caption);
    }
    ShowSelection(dialog, false);
}

void DrawEntry(const DRAWITEMSTRUCT& item) {
    HGDIOBJ oldFont = nullptr;
    // Windows asks for item -1 when an empty list has the focus, and there is no block to look up
    // then. BeginListItem hands back the previous font, which is selected again at the end so the
    // device context is returned as it was received.
    if (item.itemID == UINT(-1) || !BeginListItem(item, nullptr, &oldFont)) return;
    const DrDbBlock* block = BlockById(Blocks(), uint64_t(item.itemData));
    HDC dc = item.hDC;
    if (block)
        dc->TextOut(item.rcItem.left + 1, item.rcItem.top + 2, block->GetName(),
                    int(std::char_traits<char16_t>::length(block->GetName())));
    dc->SelectObject(oldFont);
}

// Asks until the user cancels or enters a name that is not taken. The buffer is not refilled
// between rounds, so after the duplicate message the dialog opens with the rejected name ready to
// be edited. The caller fills the list again, since a new name can change the sort order.
void Rename(HWND dialog) {
    DrDbBlock* block = g_blocks.current;
    DrDbBlockTable* table = Blocks();
    if (!block || !table) return;
    char16_t name[256];
    FormatText(name, std::size(name), u"%s", block->GetName());
    for (;;) {
        if (!RunInputDialog(dialog, {-1, -1}, DlgText(u"DG_BLKS_RENAMEBLK"), DlgText(u"DG_BLKS_NEWNAME"), name,
                            std::size(name)))
            return;
        if (name[0] && table->FindByName(name)) {
            MessageBox(dialog, DlgText(u"DG_BLKS_DUPNAME"), DlgText(u"DG_BLKS_RENAMEBLK"), MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        table->SetBlockName(block, name);
        return;
    }
}

// Ends with 1 for Delete, 2 for Cancel and 16 for the close box; Delete() goes on only for 1.
INT_PTR DeleteDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            PlaceRemembered(dialog, g_blocks.deletePlace, false);
            SetDialogIcons(dialog);
            // The flag is cleared each time the dialog opens because its check box also starts
            // unchecked. The box is an automatic one that changes its own mark, so the handler
            // below flips the flag at each click to keep the two in step.
            g_blocks.deleteUnused = false;
            SetDlgItemTextF(dialog, 102, u"%c%s%c ?", u'"', g_blocks.current ? g_blocks.current->GetName() : u"", u'"');
            SetDialogTexts(dialog, u"DG_DELBLOCK",
                           {{101, u"DG_BLKS_ASKDELETE"}, {103, u"DG_BLKS_DELUNUSED"}, {kDlgOk, u"DG_DELETE"},
                            {kDlgCancel, u"DG_CANCEL"}});
            return 1;
        case WM_MOVE: RememberPosition(dialog, g_blocks.deletePlace); return 0;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case 103: g_blocks.deleteUnused = !g_blocks.deleteUnused; return 1;
                case kDlgOk: EndDialog(dialog, 1); return 1;
                case kDlgCancel: EndDialog(dialog, 2); return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 16); return 1;
        default: return 0;
    }
}

// Deletes either the current block or every listed block without uses, after asking. Blocks are
// marked as deleted and stay in the table, which is why Listed tests that mark and the loop can
// walk on from a block it has just deleted.
void Delete(HWND dialog) {
    if (!g_blocks.current) return;
    if (DialogBoxParam(nullptr, kDeleteBlockTemplate, dialog, DeleteDlgProc, 0) != 1) return;
    if (g_blocks.deleteUnused) {
        // Uses are counted afresh because blocks may have been added from a file since the count
        // taken before the dialog opened. The loop below relies on these numbers to leave used
        // blocks alone.
        g_blocks.drawing->CountRecordUses();
        int deleted = 0;
        for (DrDbBlock* b = Blocks()->FirstBlock(); b; b = DrDbBlockTable::Next(b))
            if (Listed(b) && b->GetUsageCount() == 0) {
                b->SetDeleted(true);
                ++deleted;
            }
        char16_t text[200];
        FormatText(text, std::size(text), DlgText(u"DG_BLKS_NUMDELETED"), deleted);
        DialogMessageBox(dialog, text, MB_OK | MB_ICONINFORMATION);
    } else {
        g_blocks.current->SetDeleted(true);
    }
    // The block just deleted must not stay current, as its comment could still be stored and the
    // name shown. FillList, which the caller runs next, picks the first remaining entry instead.
    g_blocks.current = nullptr;
}

INT_PTR BlocksDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            g_blocks.dialog = dialog;
            PlaceRemembered(dialog, g_blocks.place, false);
            SetDialogIcons(dialog);
            DrFillingScope filling(g_blocks.filling);
            // The preview window has to exist before FillList runs, because ShowSelection puts the
            // selected block into it.
            g_blocks.preview = CreateDialogWindow(GetDlgItem(dialog, kPreview), 100, 50, true);
            const DrCommandContext preview(*g_blocks.preview);
            // The preview starts with the base-point setting of the drawing window.
            // RunBlocksDialog copies it back from the preview afterwards, so a change made in the
            // dialog carries over to the drawing.
            preview.Change().SetOption(&DrWindowPaintOptions::showBasePoint, DrCommandContext(*g_blocks.window).PaintOptions().showBasePoint);
            if (g_blocks.current) preview.SetBlock(g_blocks.current, true);
            FillList(dialog);
            CheckDlgButton(dialog, kShowBase, preview.PaintOptions().showBasePoint ? BST_CHECKED : BST_UNCHECKED);
            CheckDlgButton(dialog, kShowHidden, g_blocks.showHidden ? BST_CHECKED : BST_UNCHECKED);
            SetDialogTexts(dialog, nullptr,
                           {{kNameHeader, u"DG_BLKS_NAME2"}, {kObjRefHeader, u"DG_BLKS_OBJREF"}, {kViewLabel, u"DG_BLKS_VIEW"},
                            {kShowBase, u"DG_BLKS_SHOWBASE"}, {kShowHidden, u"DG_BLKS_HIDDEN"}, {kEntsLabel, u"DG_BLKS_NENTS"},
                            {kRefsLabel, u"DG_BLKS_NREFS"}, {kCommentLabel, u"DG_BLKS_COMMENT"}, {kRename, u"DG_BLKS_RENAME"},
                            {kEdit, u"DG_BLKS_EDIT"}, {kAdd, u"DG_BLKS_ADD"}, {kDelete, u"DG_DELETE"},
                            {kInsert, u"DG_BLKS_INSERT"}, {kClose, u"DG_CLOSE"}, {kDlgHelp, u"DG_HELP"}});
            if (!HasHelpProcedure()) HideHelpButton(dialog, {});
            return 1;
        }
        case WM_MOVE: RememberPosition(dialog, g_blocks.place); return 0;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // Two controls are owner-drawn: the list, drawn entry by entry, and the preview, where
            // the request is used to fit the preview window to the control's rectangle.
            if (item && item->CtlID == kList) DrawEntry(*item);
            else if (item && item->CtlID == kPreview) FitPreviewWindow(g_blocks.preview, item->rcItem);
            return 1;
        }
        case WM_COMMAND:
            // Messages sent while the code itself fills controls stop here; otherwise adding
            // entries or setting the comment would be handled as the user's input.
            if (g_blocks.filling) return 0;
            switch (LOWORD(wParam)) {
                case kList:
                    if (HIWORD(wParam) == LBN_SELCHANGE) ShowSelection(dialog, true);
                    return 1;
                case kShowBase: {
                    const DrCommandContext preview(*g_blocks.preview);
                    // The check box is a plain BS_CHECKBOX, which does not change its mark by
                    // itself. The option is flipped first and the mark then set from it, so the
                    // box shows what the preview really uses.
                    preview.Change().SetOption(&DrWindowPaintOptions::showBasePoint, !preview.PaintOptions().showBasePoint);
                    CheckDlgButton(dialog, kShowBase, preview.PaintOptions().showBasePoint ? BST_CHECKED : BST_UNCHECKED);
                    InvalidateRect(GetDlgItem(dialog, kPreview), nullptr, true);
                    return 1;
                }
                case kShowHidden: g_blocks.showHidden = !g_blocks.showHidden; FillList(dialog); return 1;
                // Close and Edit store the comment being typed, while Cancel and the close box
                // leave without it. Comments stored earlier, on a change of selection, stay in
                // either case.
                case kClose: StoreComment(dialog); EndDialog(dialog, 0); return 1;
                case kDlgCancel: EndDialog(dialog, 0); return 1;
                case kRename: Rename(dialog); FillList(dialog); return 1;
                // Result 1 asks for block editing. It begins in RunBlocksDialog after the dialog
                // has been taken down, not from inside this handler.
                case kEdit: StoreComment(dialog); EndDialog(dialog, 1); return 1;
                case kAdd: dlg::RunAddBlocksFromFileDialog(dialog); FillList(dialog); return 1;
                case kDelete: Delete(dialog); FillList(dialog); return 1;
                case kInsert:
                    if (g_blocks.current) EndDialog(dialog, kBlocksInsert);
                    return 1;
                case kDlgHelp: RaiseDialogHelpEvent(g_blocks.window, kHelpTopic); return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 0); return 1;
        default: return 0;
    }
}

// ---- select blocks from a file ----------------------------------------------------

enum : int { kCountText = 102, kPosition = 103, kEntries = 104, kEntryPreview = 105, kSelectAll = 106, kUnselectAll };
// The width of the check mark column. A click at x from 1 to 13 changes the mark, and names are
// drawn from x = 14.
constexpr int kCheckColumn = 13;

// State of the dialog that picks blocks from another drawing. The entries point into source, so
// source must outlive them. Slots run parallel to entries: slot i is 0 while entry i is unchecked
// and holds the block's id while it is checked. The place and the last answer are not cleared with
// the lists, and the answer is also used when the database code asks about a block outside this
// dialog.
struct AddState {
    std::unique_ptr<DrDrawing> source;
    std::u16string fileName;
    std::vector<uint64_t> slots;
    std::vector<DrDbBlock*> entries;
    DrWindow* preview = nullptr;
    DrDialogGeometry place;
    int lastAnswer = 0;
} g_add;

// A slot counts as checked when it is not 0, which works as long as no block has the id 0.
int CheckedCount() {
    return int(std::count_if(g_add.slots.begin(), g_add.slots.end(), [](uint64_t id) { return id != 0; }));
}

// An index outside the entries changes nothing. The position is shown from 1, so index 0 of 12
// entries reads "1/12".
void ShowEntry(HWND dialog, int index) {
    if (index < 0 || index >= int(g_add.entries.size())) return;
    if (g_add.preview) DrCommandContext(*g_add.preview).SetBlock(g_add.entries[size_t(index)], false);
    InvalidateRect(GetDlgItem(dialog, kEntryPreview), nullptr, true);
    SetDlgItemTextF(dialog, kPosition, u"%d/%d", index + 1, int(g_add.entries.size()));
}

// Draws from the entries by index, since the list box itself holds no useful text. Background,
// mark and name are redrawn when the whole item or its selection changes; a mere change of focus
// adds only the frame. Checked names are red unless the row is selected, when the system's
// highlight colour is used.
void DrawAddEntry(const DRAWITEMSTRUCT& item) {
    if (item.itemID == UINT(-1) || item.itemID >= g_add.entries.size()) return;
    HDC dc = item.hDC;
    if (item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        const bool selected = (item.itemState & ODS_SELECTED) != 0;
        const bool checked = g_add.slots[item.itemID] != 0;
        HBRUSH brush = CreateSolidBrush(selected ? GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255));
        dc->FillRect(&item.rcItem, brush);
        DeleteObject(brush);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : checked ? RGB(255, 0, 0) : RGB(0, 0, 0));
        // Centres a bitmap 14 units high in the row and moves it down by one: a row of height 16
        // gives (16 - 14) / 2 + 1 = 2 below its top.
        DrawDialogBitmap(dc, checked ? 108 : 109, 0, item.rcItem.top + (item.rcItem.Height() - 14) / 2 + 1);
        const char16_t* name = g_add.entries[item.itemID]->GetName();
        dc->TextOut(14, item.rcItem.top + 1, name, int(std::char_traits<char16_t>::length(name)));
    }
    if (item.itemState & ODS_FOCUS) {
        HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
        HGDIOBJ old = dc->SelectObject(pen);
        const Rect& r = item.rcItem;
        // Five points close the rectangle by returning to the first. The right and bottom edges of
        // a rectangle lie just outside it, so 1 is taken off to keep the frame within the row.
        const Point frame[5] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1},
                                {r.left, r.top}};
        dc->Polyline(frame, 5);
        // The pen must be out of the device context before it is deleted, because GDI does not
        // delete an object that is still selected.
        dc->SelectObject(old);
        DeleteObject(pen);
    }
}

// LBN_SELCHANGE does not say where the click fell, so the cursor position is read and turned into
// list coordinates. At x = 13 the mark changes and the count is updated; at x = 14 the entry is
// only shown. Both cases end by showing the entry.
void OnEntrySelected(HWND dialog) {
    const int index = int(SendDlgItemMessage(dialog, kEntries, LB_GETCURSEL, 0, 0));
    if (index < 0 || index >= int(g_add.entries.size())) return;
    Point cursor;
    GetCursorPos(&cursor);
    ScreenToClient(GetDlgItem(dialog, kEntries), &cursor);
    if (cursor.x >= 1 && cursor.x <= kCheckColumn) {
        uint64_t& slot = g_add.slots[size_t(index)];
        slot = slot ? 0 : g_add.entries[size_t(index)]->m_id;
        SetDlgItemTextF(dialog, kCountText, u"%d", CheckedCount());
        InvalidateRect(GetDlgItem(dialog, kEntries), nullptr, true);
    }
    ShowEntry(dialog, index);
}

void CheckAll(HWND dialog, bool checked) {
    // Starts at 1 because entry 0 is the model space when the file has one. Checking it would make
    // CopyChecked bring in the whole drawing as one block instead of the blocks chosen. With five
    // entries, Select All therefore sets slots 1 to 4.
    for (size_t i = 1; i < g_add.slots.size(); ++i) g_add.slots[i] = checked ? g_add.entries[i]->m_id : 0;
    SetDlgItemTextF(dialog, kCountText, u"%d", CheckedCount());
    InvalidateRect(GetDlgItem(dialog, kEntries), nullptr, true);
}

INT_PTR AddDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            PlaceRemembered(dialog, g_add.place, false);
            SetDialogIcons(dialog);
            g_add.preview = CreateDialogWindow(GetDlgItem(dialog, kEntryPreview), 100, 50, true);
            // The text is a placeholder: the list needs the right number of rows, and DrawAddEntry
            // takes each name from the entries. Rows and entries must therefore keep the same
            // order and count.
            for (size_t i = 0; i < g_add.entries.size(); ++i)
                SendDlgItemMessage(dialog, kEntries, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"!"));
            SetDlgItemText(dialog, kCountText, u"0");
            SendDlgItemMessage(dialog, kEntries, LB_SETCURSEL, 0, 0);
            // LB_SETCURSEL sends no selection message, so the first entry is shown by a direct
            // call.
            ShowEntry(dialog, 0);
            char16_t caption[400];
            FormatText(caption, std::size(caption), u"%s:  %s", DlgText(u"DG_ADDBLOCKF"),
                       GetFileNamePart(g_add.fileName.c_str(), true));
            SetWindowText(dialog, caption);
            SetDialogTexts(dialog, nullptr,
                           {{101, u"DG_BLF_NSEL"}, {kSelectAll, u"DG_BLF_SELALL"}, {kUnselectAll, u"DG_BLF_UNSELALL"},
                            {kDlgOk, u"DG_OK"}, {kDlgCancel, u"DG_CANCEL"}});
            return 1;
        }
        case WM_MOVE: RememberPosition(dialog, g_add.place); return 0;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item && item->CtlID == kEntries) DrawAddEntry(*item);
            else if (item && item->CtlID == kEntryPreview) FitPreviewWindow(g_add.preview, item->rcItem);
            return 1;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kEntries:
                    if (HIWORD(wParam) == LBN_SELCHANGE) OnEntrySelected(dialog);
                    return 1;
                case kSelectAll: CheckAll(dialog, true); return 1;
                case kUnselectAll: CheckAll(dialog, false); return 1;
                case kDlgOk: EndDialog(dialog, 1); return 1;
                case kDlgCancel: EndDialog(dialog, 2); return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 16); return 1;
        default: return 0;
    }
}

// Clears the bits with the values 2 and 4 in the flags of every record and leaves the others, so
// flags of 7 become 1.
void ClearCopyMarks(DrDbBlockTable* table) {
    for (DrDbTableRecord* r = table->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
        r->SetFlags(r->GetFlags() & ~6u);
}

// Copies what is checked into the drawing of the running block manager; without one, Blocks() is
// null and nothing happens. The marks are cleared before the copying, so that leftovers cannot
// affect it, and again afterwards, so that none stay in the drawing.
void CopyChecked(HWND dialog) {
    DrDbBlockTable* target = Blocks();
    if (!target) return;
    // Forgets an earlier "to all" answer, so each OK in the dialog asks again about blocks that
    // already exist.
    dlg::BeginBlockCopyBatch();
    ClearCopyMarks(target);
    std::vector<DrDbBlock*> copied;
    bool modelChecked = false;
    for (size_t i = 0; i < g_add.entries.size(); ++i)
        modelChecked = modelChecked || (g_add.slots[i] != 0 && g_add.entries[i]->IsModelSpace());
    // A checked model space takes over: the whole source drawing comes in as one block named after
    // the file, and other checked entries are not copied one by one. Without it each checked block
    // is copied separately. A null result adds nothing to the list of copies.
    if (modelChecked) {
        const std::u16string title = GetFileNamePart(g_add.fileName.c_str(), false);
        if (DrDbBlock* b = target->AddDrawingAsBlock(*g_add.source, title.c_str(), 2, dialog)) copied.push_back(b);
    } else {
        for (size_t i = 0; i < g_add.entries.size(); ++i)
            if (g_add.slots[i])
                if (DrDbBlock* b = target->CopyBlockFrom(g_add.entries[i], 2, dialog)) copied.push_back(b);
    }
    // The last block copied becomes current, and the FillList that follows in the block manager
    // selects it.
    if (!copied.empty()) g_blocks.current = copied.back();
    // References to the blocks copied show their new content.
    for (DrDbBlock* b = target->FirstBlock(); b; b = DrDbBlockTable::Next(b))
        for (DrDbEntity* e = b->GetFirstEntity(); e; e = e->Next())
            if (EntityTypeHas(e->GetType(), kTraitBlockRef) && !e->IsErased() &&
                std::find(copied.begin(), copied.end(), static_cast<DrDbBlockRef*>(e)->GetRefBlock()) != copied.end())
                e->Regen();
    ClearCopyMarks(target);
}

}  // namespace

namespace dlg {

// Runs the block manager and returns the dialog's result, or 0 without a window or drawing. A
// non-null owner makes the run nested, which turns off Insert and Edit. After the dialog the order
// is: set the drawing's current block, copy back the preview option, clear the state, restore
// events and then, for result 1, begin editing the block.
int32_t RunBlocksDialog(DrWindow* window, HWND owner) {
    const DrCommandContext c(window);
    if (!window || !c.GetDrawing()) return 0;
    const bool eventsWere = SetEventsEnabled(false);
    g_blocks.window = window;
    g_blocks.drawing = c.GetDrawing();
    g_blocks.nested = owner != nullptr;
    DrDbBlockTable* table = Blocks();
    auto* current = static_cast<DrDbBlock*>(table->GetCurrentRecord());
    g_blocks.current = Listed(current) ? current : nullptr;
    // The counts have to be ready before the dialog opens, because ShowSelection shows them and
    // enables Delete by them while the list is first filled.
    g_blocks.drawing->CountRecordUses();
    const INT_PTR result = DialogBoxParam(nullptr, kBlocksTemplate, owner ? owner : c.Hwnd(), BlocksDlgProc, 0);
    if (g_blocks.current) {
        // A block that is still listed becomes the drawing's current one. One that is no longer in
        // the table must not stay behind as a dangling choice, so the current record is cleared. A
        // block that is in the table but marked as deleted leaves the current record as it was.
        if (table->Contains(g_blocks.current) && Listed(g_blocks.current)) table->SetCurrent(g_blocks.current);
        else if (!table->Contains(g_blocks.current)) table->SetCurrentRecord(nullptr);
    }
    if (g_blocks.preview) {
        // The option is read from the preview's own window, so this must come before that window
        // is deleted.
        c.Change().SetOption(&DrWindowPaintOptions::showBasePoint, DrCommandContext(*g_blocks.preview).PaintOptions().showBasePoint);
        DeletePreviewWindow(g_blocks.preview);
        g_blocks.preview = nullptr;
    }
    // Kept in a local because the shared state is cleared before editing begins. Block editing
    // then starts with events restored and no pointers left over from this dialog.
    DrDbBlock* chosen = g_blocks.current;
    g_blocks.window = nullptr;
    g_blocks.drawing = nullptr;
    g_blocks.current = nullptr;
    g_blocks.dialog = nullptr;
    c.Invalidate();
    c.TakeFocus();
    SetEventsEnabled(eventsWere);
    if (result == 1 && chosen && chosen->IsOrdinary()) c.BlockEdit().BeginBlockEdit(chosen);
    return int32_t(result);
}

// Loads the chosen file into a drawing of its own, offers its blocks and copies the checked ones
// on OK. The target is the drawing of the running block manager, so this is meant to be called
// from within it. Cancelling the file dialog returns quietly, and a failed load shows a message.
void RunAddBlocksFromFileDialog(HWND owner) {
    char16_t file[256] = {};
    if (!RunOpenDrawingDialog(owner, file, std::size(file))) return;
    auto source = std::make_unique<DrDrawing>();
    char16_t error[512] = {};
    if (!source->LoadFile(file, error, nullptr, false)) {
        char16_t text[600];
        FormatText(text, std::size(text), DlgText(u"APP_CANT_OPEN_FILE"), file);
        MessageBox(owner, text, Environment().appName.c_str(), MB_OK | MB_ICONERROR);
        return;
    }
    // The source is handed over only after a successful load. On failure the local pointer frees
    // the drawing and the shared state is left alone.
    g_add.source = std::move(source);
    g_add.fileName = file;
    g_add.entries.clear();
    DrDbBlockTable* blocks = g_add.source->GetBlockTable();
    // The model space goes in first, ahead of the sorted blocks, as CheckAll relies on its being
    // entry 0. Listed is not applied to it, because that test lets only ordinary blocks through.
    if (DrDbBlock* model = g_add.source->GetModelSpace()) g_add.entries.push_back(model);
    for (DrDbBlock* b : SortedBlocks(blocks))
        if (Listed(b)) g_add.entries.push_back(b);
    g_add.slots.assign(g_add.entries.size(), 0);
    const INT_PTR result = DialogBoxParam(nullptr, kAddBlocksTemplate, owner, AddDlgProc, 0);
    // The copy must happen while the source drawing is still loaded, since the entries point to
    // blocks inside it. The preview window and the lists then go before the drawing they refer to.
    if (result == 1) CopyChecked(owner);
    DeletePreviewWindow(g_add.preview);
    g_add.preview = nullptr;
    g_add.slots.clear();
    g_add.entries.clear();
    g_add.source.reset();
}

// Asks whether to replace a block that already exists, and answers by itself once the user has
// chosen "to all". If the first question gets Yes and the second Yes to All, the third block is
// replaced without a question; after No to All later calls return false. A null name is shown as
// empty quotes.
bool AskReloadExistingBlock(void* owner, const char16_t* name) {
    if (g_add.lastAnswer == kAnswerYesToAll) return true;
    if (g_add.lastAnswer == kAnswerNoToAll) return false;
    char16_t question[600];
    FormatText(question, std::size(question), DlgText(u"BLK_EXIST"), (u"\"" + std::u16string(name ? name : u"") + u"\"").c_str());
    g_add.lastAnswer = AskYesNoAll(DialogOwnerOf(owner), DlgText(u"DG_BLF_RELOAD"), question);
    // Yes and Yes to All replace the block. Any other answer, such as a dialog that was closed,
    // keeps the existing one.
    return g_add.lastAnswer == kAnswerYes || g_add.lastAnswer == kAnswerYesToAll;
}

void BeginBlockCopyBatch() { g_add.lastAnswer = 0; }

// Resets the remembered places and answers. The lists, preview and source of the add dialog are
// not touched here because RunAddBlocksFromFileDialog clears them at the end of each run.
void ResetBlocksDialogState() {
    g_blocks = BlocksState{};
    g_add.place = DrDialogGeometry{};
    g_add.lastAnswer = 0;
}

// Registers three templates: the manager, the delete question and the add dialog. The texts are
// defaults that SetDialogTexts replaces for the ids it lists, while counts and names are filled in
// at run time.
void RegisterBlocksTemplates() {
    constexpr DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    {
        DialogTemplate t;
        t.style = style;
        t.cx = 330;
        t.cy = 204;
        t.caption = u"Blocks";
        t.items = {
            {kNameHeader, u"STATIC", SS_LEFT, 7, 7, 80, 8, u"Name"},
            {kObjRefHeader, u"STATIC", SS_LEFT, 90, 7, 60, 8, u"Obj     Ref", 0, true},
            {kList, u"LISTBOX", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7,
             18, 150, 120, u""},
            {kViewLabel, u"STATIC", SS_LEFT, 165, 7, 60, 8, u"View"},
            {kPreview, u"STATIC", SS_OWNERDRAW | SS_SUNKEN, 165, 18, 158, 100, u""},
            {kShowBase, u"BUTTON", BS_CHECKBOX | WS_TABSTOP, 165, 122, 100, 10, u"Display base point"},
            {kShowHidden, u"BUTTON", BS_CHECKBOX | WS_TABSTOP, 165, 134, 100, 10, u"Display hidden blocks", 0, true},
            {kInsert, u"BUTTON", push, 270, 122, 53, 14, u"Insert into this drawing", 0, true},
            {kEntsLabel, u"STATIC", SS_LEFT, 7, 144, 50, 8, u"Objects:"},
            {kEnts, u"STATIC", SS_LEFT, 60, 144, 40, 8, u"0"},
            {kRefsLabel, u"STATIC", SS_LEFT, 7, 156, 50, 8, u"References:"},
            {kRefs, u"STATIC", SS_LEFT, 60, 156, 40, 8, u"0"},
            {kCommentLabel, u"STATIC", SS_LEFT, 7, 170, 50, 8, u"Comment :"},
            {kComment, u"EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 60, 168, 263, 12, u""},
            {kRename, u"BUTTON", push, 7, 186, 50, 14, u"Rename"},
            {kEdit, u"BUTTON", push, 61, 186, 40, 14, u"Edit"},
            {kAdd, u"BUTTON", push, 105, 186, 80, 14, u"Add from other file"},
            {kDelete, u"BUTTON", push, 189, 186, 45, 14, u"Delete"},
            {kClose, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 238, 186, 40, 14, u"Close"},
            {kDlgHelp, u"BUTTON", push, 282, 186, 41, 14, u"Help"},
        };
        RegisterDialogTemplate(kBlocksTemplate, std::move(t));
    }
    {
        DialogTemplate t;
        t.style = style;
        t.cx = 240;
        t.cy = 70;
        t.caption = u"Delete Block";
        // Control 102 is empty because the quoted block name is put in when the dialog opens.
        // Control 103 must stay an automatic check box, as its handler flips a flag and never sets
        // the mark.
        t.items = {
            {101, u"STATIC", SS_LEFT, 7, 7, 226, 8, u"Are you sure to delete block with name"},
            {102, u"STATIC", SS_LEFT, 7, 19, 226, 8, u""},
            {103, u"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 33, 150, 10, u"Delete all unused blocks"},
            {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 128, 50, 50, 14, u"Delete"},
            {kDlgCancel, u"BUTTON", push, 183, 50, 50, 14, u"Cancel"},
        };
        RegisterDialogTemplate(kDeleteBlockTemplate, std::move(t));
    }
    {
        DialogTemplate t;
        t.style = style;
        t.cx = 300;
        t.cy = 180;
        t.caption = u"Add Blocks from File";
        // The entry list is owner-drawn without LBS_HASSTRINGS, so it keeps no text of its own,
        // unlike the manager's list. Neither has LBS_SORT; here that keeps row numbers equal to
        // the indexes of entries and slots.
        t.items = {
            {101, u"STATIC", SS_LEFT, 7, 7, 40, 8, u"Selected:"},
            {kCountText, u"STATIC", SS_LEFT, 48, 7, 40, 8, u"0"},
            {kPosition, u"STATIC", SS_RIGHT, 92, 7, 40, 8, u""},
            {kEntries, u"LISTBOX", LBS_OWNERDRAWFIXED | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 18, 125,
             136, u""},
            {kEntryPreview, u"STATIC", SS_OWNERDRAW | SS_SUNKEN, 140, 18, 153, 136, u""},
            {kSelectAll, u"BUTTON", push, 7, 160, 60, 14, u"Select All"},
            {kUnselectAll, u"BUTTON", push, 72, 160, 60, 14, u"Unselect All"},
            {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 188, 160, 50, 14, u"OK"},
            {kDlgCancel, u"BUTTON", push, 243, 160, 50, 14, u"Cancel"},
        };
        RegisterDialogTemplate(kAddBlocksTemplate, std::move(t));
    }
}

}  // namespace dlg
