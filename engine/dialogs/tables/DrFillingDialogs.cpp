// The fill style dialog and the hatch styles manager: the list of fillings,
// the two line entries on their tabs, storing the edits, add, delete and
// rename, and the templates.
#include "dialogs/tables/DrFillingDialogs.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrDialogEntries.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/entity/DrEntPropIds.h"
#include "database/entity/DrSelSet.h"
#include "database/styles/DrDbFilling.h"
#include "database/styles/DrDbFillingTable.h"
#include "database/tables/DrTableType.h"
#include "database/tables/RecordCompare.h"
#include "database/undo/DrEvents.h"
#include "database/undo/DrUndoList.h"
#include "database/props/DrPropValue.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "edit/selection/DrSelection.h"
#include "entities/basic/DrPropText.h"
#include "gdi/dc.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"

using namespace os;

namespace {

// Fill style dialog.
constexpr int kStyleLabel = 101, kStyleCombo = 102;
// Hatch styles manager.
constexpr int kList = 101, kTabs = 102, kEnable = 106, kRelative = 107, kAdd = 123, kDelete = 124, kRename = 125,
              kRefs = 150;
// EnableEntry walks the ids from kDistLabel to kEndEdit as one range, so these ten stay
// consecutive and no control outside the line entry takes an id between 132 and 141.
constexpr int kDistLabel = 132, kDistEdit = 133, kAngleLabel = 134, kAngleEdit = 135, kGapLabel = 136, kGapEdit = 137,
              kStartLabel = 138, kStartEdit = 139, kEndLabel = 140, kEndEdit = 141;
constexpr int kFillStyleTopic = 74, kManagerTopic = 19;
// Flag bit of a table record; FillList leaves records that carry it out of the list.
constexpr uint32_t kHidden = 0x80000000u;
// The most characters read back from an edit. The buffers are one longer for the terminating zero.
constexpr size_t kEditChars = 12;

// Both dialog procedures work on this one state, since DialogBoxParam hands them no pointer.
// RunFillingsDialog sets the window and drawing before a dialog starts and clears the pointers
// when it ends; the two remembered places stay for the next run. The records belong to the
// drawing's table, so the pointers here own nothing.
struct FillingState {
    DrWindow* window = nullptr;
    DrDrawing* drawing = nullptr;
    DrDbFilling* chosen = nullptr;  // the fill style dialog's choice
    DrDbFilling* current = nullptr;  // the manager's filling
    // Index of the line entry on screen, 0 or 1. The edits hold this line's values until
    // StoreEntry writes them back.
    int tab = 0;
    // Set while code fills the controls. The manager then ignores WM_COMMAND, so notifications
    // caused by its own writes don't store half-filled edits.
    bool filling = false;
    DrDialogGeometry stylePlace;
    DrDialogGeometry managerPlace;
};
FillingState g_fill;

// The drawing's table of fillings, or null while no dialog has a drawing. Callers test the result
// before they walk the table.
DrDbFillingTable* Fillings() {
    return g_fill.drawing ? static_cast<DrDbFillingTable*>(g_fill.drawing->GetTable(kTableFilling)) : nullptr;
}

// ---- fill style dialog ------------------------------------------------------------

INT_PTR FillStyleDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            PlaceRemembered(dialog, g_fill.stylePlace, false);
            SetDialogIcons(dialog);
            HWND combo = GetDlgItem(dialog, kStyleCombo);
            // Item 0 means no filling. The records follow in table order, so the first record is
            // item 1; the selection handler counts the same way, and both must change together.
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"None"));
            int chosen = 0, index = 0;
            if (DrDbFillingTable* table = Fillings())
                for (DrDbTableRecord* r = table->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r)) {
                    ++index;
                    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(r->GetName()));
                    // Stays 0, the None item, when the first selected entity has no filling.
                    if (r == g_fill.chosen) chosen = index;
                }
            SendMessage(combo, CB_SETCURSEL, WPARAM(chosen), 0);
            SetDialogTexts(dialog, u"DG_ENTLINFILL",
                           {{kDlgManagerOk, u"DG_OK"}, {kDlgCancel, u"DG_CANCEL"}, {kDlgHelp, u"DG_HELP"}});
            return 1;
        }
        case WM_MOVE: RememberPosition(dialog, g_fill.stylePlace); return 1;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kStyleCombo:
                    if (HIWORD(wParam) == CBN_SELCHANGE) {
                        // The position is turned back into a record by walking the table. For item
                        // 3 the loop starts at the first record and steps twice, for i = 1 and i =
                        // 2. Item 0 and CB_ERR (-1) skip the walk and leave r null, which stands
                        // for None.
                        const int index = int(SendDlgItemMessage(dialog, kStyleCombo, CB_GETCURSEL, 0, 0));
                        DrDbTableRecord* r = nullptr;
                        if (DrDbFillingTable* table = Fillings(); table && index > 0) {
                            r = table->GetFirstRecord();
                            for (int i = 1; r && i < index; ++i) r = DrDbSymbolTable::NextRecord(r);
                        }
                        // Changes the pending choice and no entity. RunFillStyle applies it after
                        // OK and drops it on another result.
                        g_fill.chosen = static_cast<DrDbFilling*>(r);
                    }
                    return 1;
                case kDlgManagerOk: EndDialog(dialog, kDlgManagerOk); return 1;
                case kDlgCancel: EndDialog(dialog, kDlgCancel); return 1;
                case kDlgHelp: RaiseDialogHelpEvent(g_fill.window, kFillStyleTopic); return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 0); return 1;
        default: return 0;
    }
}

// The path for a selection. The first selected entity sets the initial choice, even if the others
// have different fillings. After OK the choice goes to the closed entities of the selection, which
// is then cleared. Returns false without touching an entity when the dialog ends in another way.
bool RunFillStyle(const DrCommandContext& c, DrDbBlock& block) {
    DrSelSet& selection = block.GetSelSet();
    const DrEntPtr* first = selection.GetFirst();
    // The selection may be empty or its first entry may have no entity; both start the dialog at
    // None.
    g_fill.chosen = first && first->entity ? static_cast<DrDbFilling*>(first->entity->GetFilling()) : nullptr;
    const INT_PTR result = DialogBoxParam(nullptr, kFillStyleTemplate, c.Hwnd(), FillStyleDlgProc, 0);
    c.Invalidate();
    c.TakeFocus();
    if (result != kDlgManagerOk) return false;
    {
        // One undo step; each change goes through the reported filling property.
        DrUndoGroupScope group(block.GetDrawing());
        // Passes over entries without an entity, entities without the closed flag, and those that
        // already have the chosen filling, so the undo group gets no needless property writes.
        for (const DrEntPtr* p = selection.GetFirst(); p; p = p->Next()) {
            DrDbEntity* e = p->entity;
            if (!e || !(e->GetFlags() & kEntFlagClosed) || e->GetFilling() == g_fill.chosen) continue;
            // For None the handle is null.
            e->SetBaseProp(kEntPropFilling, DrPropValue::Handle(g_fill.chosen));
        }
    }
    // Runs after OK even if the loop changed nothing, and outside the undo group's scope.
    UnselectAll(block);
    return true;
}

// ---- hatch styles manager ---------------------------------------------------------

DrDbFilling* FillingOfItem(HWND list, int index) {
    // The item data is the record's serial number and not its address, so a lookup goes through
    // the table again. Index -1, meaning no selection, gives null whatever the list box answers.
    const LRESULT serial = SendMessage(list, LB_GETITEMDATA, WPARAM(index), 0);
    DrDbFillingTable* table = Fillings();
    return table && index >= 0 ? static_cast<DrDbFilling*>(table->FindBySerial(int64_t(serial))) : nullptr;
}

void EnableEntry(HWND dialog) {
    const bool on = g_fill.current && g_fill.current->GetEnabled(g_fill.tab);
    for (int id = kDistLabel; id <= kEndEdit; ++id) EnableWindow(GetDlgItem(dialog, id), on);
    const bool any = g_fill.current != nullptr;
    for (int id : {kTabs, kEnable, kRelative, kDelete, kRename}) EnableWindow(GetDlgItem(dialog, id), any);
}

void SetLength(HWND dialog, int id, double value) {
    char16_t text[64];
    // Lengths are shown with the drawing's own linear precision, or four decimals without a
    // drawing.
    const int decimals = g_fill.drawing ? g_fill.drawing->GetSettings().linearPrecision : 4;
    FormatNumber(value, text, std::size(text), decimals, true);
    SetDlgItemText(dialog, id, text);
}

// Loads the controls from the current filling and tab; StoreEntry is the way back. Call it after
// changing either of the two, and call StoreEntry before changing them. Without a filling the
// edits keep their old text, which does no harm because EnableEntry greys them and StoreEntry
// returns at once.
void ShowEntry(HWND dialog) {
    DrFillingScope guard(g_fill.filling);
    SendDlgItemMessage(dialog, kTabs, TCM_SETCURSEL, WPARAM(g_fill.tab), 0);
    const DrDbFilling* f = g_fill.current;
    CheckDlgButton(dialog, kEnable, f && f->GetEnabled(g_fill.tab) ? BST_CHECKED : BST_UNCHECKED);
    // The relative angle takes no tab, as it belongs to the filling and is the same for both
    // lines.
    CheckDlgButton(dialog, kRelative, f && f->GetRelativeAngle() ? BST_CHECKED : BST_UNCHECKED);
    if (f) {
        SetLength(dialog, kDistEdit, f->GetDistance(g_fill.tab));
        char16_t angle[64];
        FormatAngleText(f->GetAngle(g_fill.tab), g_fill.drawing, angle, std::size(angle));
        SetDlgItemText(dialog, kAngleEdit, angle);
        SetLength(dialog, kGapEdit, f->GetBorderGap(g_fill.tab));
        SetLength(dialog, kStartEdit, f->GetStartOffset(g_fill.tab));
        SetLength(dialog, kEndEdit, f->GetEndOffset(g_fill.tab));
    }
    char16_t refs[160];
    // The number comes from GetUsageCount; RunManager has the drawing count its record uses before
    // the dialog opens.
    FormatText(refs, std::size(refs), u"%s  %d", DlgText(u"DG_HAT_REFS"), f ? f->GetUsageCount() : 0);
    SetDlgItemText(dialog, kRefs, refs);
    EnableEntry(dialog);
}

// Reads at most kEditChars characters of the edit and parses them. The buffer starts zeroed, so a
// failed read is parsed as an empty text.
double EditNumber(HWND dialog, int id) {
    char16_t text[kEditChars + 1] = {};
    GetDlgItemText(dialog, id, text, int(std::size(text)));
    return PropParseNumber(text);
}

// The edits into the current entry; out-of-range values keep the old ones.
void StoreEntry(HWND dialog) {
    // Writes the edits to the line given by g_fill.tab of g_fill.current. It must therefore run
    // before a handler changes one of these two, or the values of the old line would land in the
    // new one.
    DrDbFilling* f = g_fill.current;
    if (!f) return;
    const int t = g_fill.tab;
    const double distance = EditNumber(dialog, kDistEdit), gap = EditNumber(dialog, kGapEdit);
    const double start = EditNumber(dialog, kStartEdit), end = EditNumber(dialog, kEndEdit);
    char16_t angleText[kEditChars + 1] = {};
    GetDlgItemText(dialog, kAngleEdit, angleText, int(std::size(angleText)));
    // The angle has no range test: what ParseAngleText returns is stored, unlike the four lengths.
    const double angle = ParseAngleText(angleText, g_fill.drawing);
    // SetLine has no parameter for the line, so the line is picked by this static call first.
    // Without it the values could go to the line picked earlier.
    DrDbFilling::SelectLine(t);
    // The distance must be above zero, while the gap and both offsets may be zero. With an old
    // distance of 5, a parsed distance of 0 keeps 5, but a parsed gap of 0 is stored. A negative
    // value keeps the old one in these four fields.
    f->SetLine(distance > 0.0 ? distance : f->GetDistance(t), angle, gap >= 0.0 ? gap : f->GetBorderGap(t),
               start >= 0.0 ? start : f->GetStartOffset(t), end >= 0.0 ? end : f->GetEndOffset(t));
}

// The list again, ordered by status (higher first) and name; the current
// filling's entry selected and shown.
void FillList(HWND dialog) {
    // Rebuilds the list and then calls ShowEntry, which overwrites the edits from the current
    // filling. A caller that wants to keep typed values stores them first, as kAdd does.
    HWND list = GetDlgItem(dialog, kList);
    DrDbFillingTable* table = Fillings();
    std::vector<DrDbTableRecord*> records;
    if (table)
        for (DrDbTableRecord* r = table->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r)) records.push_back(r);
    // The stable sort leaves records that compare equal in table order, so their places don't jump
    // between two refills.
    std::stable_sort(records.begin(), records.end(),
                     [](const DrDbTableRecord* a, const DrDbTableRecord* b) { return CompareRecordsForIndex(a, b) < 0; });
    {
        DrFillingScope guard(g_fill.filling);
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        int selected = -1;
        for (DrDbTableRecord* r : records) {
            if (r->GetFlags() & kHidden) continue;
            // Without a current filling, the first visible record in sorted order becomes current.
            // A current filling that is hidden is not replaced here: selected stays -1, current
            // becomes null below and the entry controls go grey.
            if (!g_fill.current) g_fill.current = static_cast<DrDbFilling*>(r);
            const int index = int(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(r->GetName())));
            // The serial is what FillingOfItem reads back to find the record.
            SendMessage(list, LB_SETITEMDATA, WPARAM(index), LPARAM(r->GetSerial()));
            if (r == g_fill.current) selected = index;
        }
        SendMessage(list, LB_SETCURSEL, WPARAM(selected), 0);
        // Read back from the selected item, so that the current filling and the selection in the
        // list agree.
        g_fill.current = selected >= 0 ? FillingOfItem(list, selected) : nullptr;
    }
    // A refill returns to the first line, since the filling shown may be another one.
    g_fill.tab = 0;
    ShowEntry(dialog);
}

void Rename(HWND dialog) {
    DrDbFilling* f = g_fill.current;
    DrDbFillingTable* table = Fillings();
    if (!f || !table) return;
    char16_t name[DrDbTableRecord::kNameCapacity];
    // The input dialog opens with the present name; the buffer has the capacity of a record name.
    FormatText(name, std::size(name), u"%s", f->GetName());
    for (;;) {
        if (!RunInputDialog(dialog, {-1, -1}, DlgText(u"DG_HAT_RENAMEDG"), DlgText(u"DG_HAT_NEWNAME"), name,
                            std::size(name)))
            return;
        // A name that is already in the table brings the message and the question again;
        // cancelling the input is the way out of the loop without a new name.
        if (table->FindByName(name)) {
            MessageBox(dialog, DlgText(u"DG_HAT_DUPNAME"), DlgText(u"DG_HAT_RENAMEDG"), MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        // The standard filling and an empty input keep the old name without a message; the list is
        // still refilled and the rename ends.
        if (!f->IsStandard() && name[0]) f->SetName(name);
        // The order depends on the name, so the renamed filling may move to another row.
        FillList(dialog);
        InvalidateRect(GetDlgItem(dialog, kList), nullptr, true);
        return;
    }
}

void DrawItem(const DRAWITEMSTRUCT& item) {
    COLORREF text = 0;
    if (!BeginListItem(item, &text)) return;
    // Windows sends itemID as -1 for an empty list box that has the focus; FillingOfItem gives
    // null for it and no text is drawn. The name is taken from the record and not from the string
    // kept in the list.
    const DrDbFilling* f = FillingOfItem(item.hwndItem, int(item.itemID));
    if (!f) return;
    const char16_t* name = f->GetName();
    item.hDC->TextOut(item.rcItem.left + 1, item.rcItem.top + 2, name, int(std::char_traits<char16_t>::length(name)));
}

INT_PTR ManagerDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            // Held through the whole setup, so commands sent by the controls while they are filled
            // don't reach the handlers.
            DrFillingScope guard(g_fill.filling);
            PlaceRemembered(dialog, g_fill.managerPlace, false);
            SetDialogIcons(dialog);
            HWND tabs = GetDlgItem(dialog, kTabs);
            const char16_t* keys[2] = {u"DG_HAT_LINE1", u"DG_HAT_LINE2"};
            for (int i = 0; i < 2; ++i) {
                // The text is copied because TCITEM wants a pointer to writable characters. The
                // mask tells the control to read just the text field.
                char16_t text[64];
                FormatText(text, std::size(text), u"%s", DlgText(keys[i]));
                TCITEM tab;
                tab.mask = TCIF_TEXT;
                tab.pszText = text;
                SendMessage(tabs, TCM_INSERTITEM, WPARAM(i), reinterpret_cast<LPARAM>(&tab));
            }
            FillList(dialog);
            SetDialogTexts(dialog, u"DG_HATSYLES",
                           {{kEnable, u"DG_HAT_ENABLE"}, {kDistLabel, u"DG_HAT_DIST"}, {kAngleLabel, u"DG_HAT_ANG"},
                            {kGapLabel, u"DG_HAT_BEAM"}, {kStartLabel, u"DG_HAT_STARTOFF"}, {kEndLabel, u"DG_HAT_ENDOFF"},
                            {kRelative, u"DG_HAT_RELANG"}, {kAdd, u"DG_HAT_ADD"}, {kDelete, u"DG_HAT_DELETE"},
                            {kRename, u"DG_HAT_RENAME"}, {kDlgManagerOk, u"DG_OK"}, {kDlgCancel, u"DG_CANCEL"},
                            {kDlgHelp, u"DG_HELP"}});
            // Without a help procedure the Help button would do nothing, so it is hidden.
            if (!HasHelpProcedure()) ShowWindow(GetDlgItem(dialog, kDlgHelp), SW_HIDE);
            return 1;
        }
        case WM_MOVE: RememberPosition(dialog, g_fill.managerPlace); return 1;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item && item->CtlID == kList) DrawItem(*item);
            return 1;
        }
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            // This branch doesn't look at the filling flag. It needs no such test for ShowEntry,
            // because TCM_SETCURSEL sends no TCN_SELCHANGE.
            if (!header || header->idFrom != UINT_PTR(kTabs) || header->code != TCN_SELCHANGE) return 0;
            const int tab = int(SendDlgItemMessage(dialog, kTabs, TCM_GETCURSEL, 0, 0));
            if (tab < 0) return 0;
            StoreEntry(dialog);
            g_fill.tab = tab;
            ShowEntry(dialog);
            return 1;
        }
        case WM_COMMAND: {
            if (g_fill.filling) return 0;
            switch (LOWORD(wParam)) {
                case kList: {
                    if (HIWORD(wParam) != LBN_SELCHANGE) return 1;
                    // Same order as for the tabs: store to the old filling, then change the
                    // current one and load it.
                    StoreEntry(dialog);
                    const int index = int(SendDlgItemMessage(dialog, kList, LB_GETCURSEL, 0, 0));
                    g_fill.current = FillingOfItem(GetDlgItem(dialog, kList), index);
                    g_fill.tab = 0;
                    ShowEntry(dialog);
                    return 1;
                }
                case kEnable:
                    // The auto check box flips its mark by itself and the handler flips the flag
                    // to match. The two stay in step because ShowEntry sets the mark from the
                    // flag. The change acts on the filling at once.
                    if (DrDbFilling* f = g_fill.current) f->SetEnabled(g_fill.tab, !f->GetEnabled(g_fill.tab));
                    EnableEntry(dialog);
                    return 1;
                case kRelative:
                    if (DrDbFilling* f = g_fill.current) f->SetRelativeAngle(!f->GetRelativeAngle());
                    return 1;
                case kAdd: {
                    // Saves the edits of the old filling before FillList loads the new one. The
                    // added filling becomes current in the dialog and in the table; if none could
                    // be added, the dialog stays as it is.
                    StoreEntry(dialog);
                    DrDbFillingTable* table = Fillings();
                    if (DrDbFilling* added = table ? table->AddFilling(u"", 0) : nullptr) {
                        g_fill.current = added;
                        table->SetCurrent(added);
                        FillList(dialog);
                    }
                    return 1;
                }
                case kDelete: {
                    DrDbFilling* f = g_fill.current;
                    DrDbFillingTable* table = Fillings();
                    if (!f || !table) return 1;
                    // A filling in use is not removed; the user gets a message and the list stays
                    // unchanged.
                    if (f->GetUsageCount() != 0) {
                        DrCommandContext(*g_fill.window).MessageBox(DlgText(u"DG_HAT_NODEL"), MB_OK | MB_ICONERROR);
                        return 1;
                    }
                    table->RemoveCurrentFirst(f);
                    // Taken after the removal, so the state no longer points to the removed
                    // record. If the table has no current record, FillList picks the first visible
                    // one.
                    g_fill.current = static_cast<DrDbFilling*>(table->GetCurrentRecord());
                    FillList(dialog);
                    return 1;
                }
                case kRename: Rename(dialog); return 1;
                case kDlgManagerOk:
                    // The entry on screen has not been stored since its last change of tab or
                    // filling. Cancel and closing the window skip this step, so just these last
                    // edits are dropped and earlier stored ones remain.
                    StoreEntry(dialog);
                    if (DrDbFillingTable* table = Fillings()) table->SetCurrent(g_fill.current);
                    EndDialog(dialog, kDlgManagerOk);
                    return 1;
                case kDlgCancel: EndDialog(dialog, kDlgCancel); return 1;
                case kDlgHelp: RaiseDialogHelpEvent(g_fill.window, kManagerTopic); return 1;
                default: return 0;
            }
        }
        case WM_CLOSE: EndDialog(dialog, 0); return 1;
        default: return 0;
    }
}

// The path for an empty selection. Events are off while the dialog runs, and the old setting is
// put back afterwards instead of simply switching them on, in case the caller had them off. It
// starts at the table's current filling, or its first record if there is none.
bool RunManager(const DrCommandContext& c) {
    const bool eventsWere = SetEventsEnabled(false);
    if (g_fill.drawing) g_fill.drawing->CountRecordUses();
    DrDbFillingTable* table = Fillings();
    g_fill.current = table ? static_cast<DrDbFilling*>(table->GetCurrentRecord()) : nullptr;
    if (!g_fill.current && table) g_fill.current = static_cast<DrDbFilling*>(table->GetFirstRecord());
    g_fill.tab = 0;
    const INT_PTR result = DialogBoxParam(nullptr, kHatchStylesTemplate, c.Hwnd(), ManagerDlgProc, 0);
    c.Invalidate();
    c.TakeFocus();
    SetEventsEnabled(eventsWere);
    return result == kDlgManagerOk;
}

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

}  // namespace

namespace dlg {

// The selection decides the dialog: with entities selected their filling is changed, otherwise the
// drawing's fillings are edited. Returns false without a block or a drawing. The dialogs are
// modal, so the shared state is valid exactly from the two assignments below to the clearing after
// the call.
bool RunFillingsDialog(DrWindow* window) {
    const DrCommandContext c(window);
    DrDbBlock* block = c.GetBlock();
    if (!block || !c.GetDrawing()) return false;
    g_fill.window = window;
    g_fill.drawing = c.GetDrawing();
    const bool ok = block->GetSelSet().GetCount() > 0 ? RunFillStyle(c, *block) : RunManager(c);
    // Cleared so that no pointer to this drawing or its records outlives the dialog; Fillings()
    // then gives null.
    g_fill.window = nullptr;
    g_fill.drawing = nullptr;
    g_fill.chosen = g_fill.current = nullptr;
    return ok;
}

// Makes both templates known under their numbers; it must run before DialogBoxParam is called with
// them. Most English texts are replaced when SetDialogTexts runs at the start of a dialog.
void RegisterFillingTemplates() {
    DialogTemplate style;
    style.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    style.cx = 186;
    style.cy = 52;
    style.caption = u"Fill style";
    // The combo box has no CBS_SORT, because the dialog procedure finds the record by the position
    // of the item.
    style.items = {
        {kStyleLabel, u"STATIC", SS_LEFT, 6, 10, 44, 8, u"Fill style :"},
        {kStyleCombo, u"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 52, 8, 128, 100, u""},
        {kDlgManagerOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 18, 32, 50, 14, u"OK"},
        {kDlgCancel, u"BUTTON", kPush, 74, 32, 50, 14, u"Cancel"},
        {kDlgHelp, u"BUTTON", kPush, 130, 32, 50, 14, u"Help"},
    };
    RegisterDialogTemplate(kFillStyleTemplate, std::move(style));

    DialogTemplate manager;
    manager.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    manager.cx = 300;
    manager.cy = 178;
    manager.caption = u"Styles of Linear Fillings";
    // LBS_OWNERDRAWFIXED brings the WM_DRAWITEM that DrawItem answers, and LBS_NOTIFY the
    // LBN_SELCHANGE that changes the filling. LBS_SORT is left out so that the order made by
    // FillList stays.
    manager.items = {
        {kList, u"LISTBOX", LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 6, 6,
         100, 130, u""},
        {kTabs, u"SysTabControl32", WS_TABSTOP, 112, 6, 182, 14, u""},
        {kEnable, u"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 120, 24, 100, 10, u"Enable"},
        {kDistLabel, u"STATIC", SS_RIGHT, 120, 42, 60, 8, u"Distance :"},
        {kDistEdit, u"EDIT", kEdit, 184, 40, 60, 12, u""},
        {kAngleLabel, u"STATIC", SS_RIGHT, 120, 58, 60, 8, u"Angle :"},
        {kAngleEdit, u"EDIT", kEdit, 184, 56, 60, 12, u""},
        {kGapLabel, u"STATIC", SS_RIGHT, 120, 74, 60, 8, u"Border Gap :"},
        {kGapEdit, u"EDIT", kEdit, 184, 72, 60, 12, u""},
        {kStartLabel, u"STATIC", SS_RIGHT, 120, 90, 60, 8, u"Start offset :", 0, true},
        {kStartEdit, u"EDIT", kEdit, 184, 88, 40, 12, u"", 0, true},
        {kEndLabel, u"STATIC", SS_RIGHT, 120, 106, 60, 8, u"End offset :", 0, true},
        {kEndEdit, u"EDIT", kEdit, 184, 104, 40, 12, u"", 0, true},
        {kRelative, u"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 112, 122, 100, 10, u"Relative Angle"},
        {kAdd, u"BUTTON", kPush, 6, 140, 32, 14, u"Add"},
        {kDelete, u"BUTTON", kPush, 40, 140, 32, 14, u"Delete"},
        {kRename, u"BUTTON", kPush, 74, 140, 32, 14, u"Rename"},
        {kRefs, u"STATIC", SS_LEFT, 112, 140, 182, 8, u"References:"},
        {kDlgManagerOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 132, 158, 50, 14, u"OK"},
        {kDlgCancel, u"BUTTON", kPush, 188, 158, 50, 14, u"Cancel"},
        {kDlgHelp, u"BUTTON", kPush, 244, 158, 50, 14, u"Help"},
    };
    RegisterDialogTemplate(kHatchStylesTemplate, std::move(manager));
}

}  // namespace dlg
