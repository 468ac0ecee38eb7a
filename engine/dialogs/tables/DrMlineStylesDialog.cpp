// The multiline styles dialog: the style and line lists, the controls of the
// selected style, editing a line's offset, colour or linetype by the column
// clicked, the preview multiline, undo copies on Cancel and the template.
#include "dialogs/tables/DrMlineStylesDialog.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrDialogEntries.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbMlineStyle.h"
#include "database/styles/DrDbMlineStyleTable.h"
#include "database/tables/DrTableType.h"
#include "database/tables/RecordCompare.h"
#include "dialogs/tables/DrColorDialog.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/tables/DrPickerDialogs.h"
#include "dialogs/frame/DrPreviewBlock.h"
#include "entities/basic/DrPropText.h"
#include "entities/shapes/DrDbMline.h"
#include "gdi/dc.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowPaintOptions.h"

using namespace os;

namespace {

// Edits the drawing's multiline styles in place while the dialog is open and takes the changes
// back unless it ends with OK. RunMlineStylesDialog has the table save backups, builds a preview
// multiline in a block of its own, runs MlineDlgProc and then restores the backups or writes scale
// and justification to the settings. The handlers share g_ml, above all the selected style: they
// change that style, and then Refresh refills the controls or RefreshMlineStylePreview redraws the
// sample. FillStyles must run before Refresh, since it chooses the selected style. Both lists are
// owner-drawn straight from the records.
constexpr int kCurrent = 101, kStyles = 102, kNameLabel = 103, kName = 104, kJoints = 105, kCaps = 106,
              kStartLabel = 107, kEndLabel = 108, kLineLabel = 109, kArcLabel = 110, kStartLine = 111,
              kStartArc = 112, kEndLine = 113, kEndArc = 114, kPreviewLabel = 121, kPreview = 122, kElements = 123,
              kOffsetLabel = 124, kColorLabel = 125, kLinetypeLabel = 126, kLines = 127, kAddLine = 128,
              kDelLine = 129, kNew = 133, kDelete = 134, kMakeCurrent = 135, kScale = 141, kJustification = 142,
              kScaleLabel = 151, kJustLabel = 152;
constexpr int kHelpTopic = 18;
constexpr int32_t kForegroundColor = int32_t(0x80000007u);
// Longest scale text read on OK. Longer input is cut: "1234567890123" is read as 1234567890, which
// the range check in RunMlineStylesDialog then turns down.
constexpr size_t kScaleChars = 10;

// State shared by the window procedure and its helpers. The pointers belong to one run and are
// cleared at its end; selected points into the style table and is not owned. The place is kept, so
// the dialog reopens where it was left.
struct MlineState {
    DrWindow* window = nullptr;
    DrDrawing* drawing = nullptr;
    DrDbMlineStyle* selected = nullptr;
    double scale = 1.0;
    int32_t justification = 1;
    DrPreviewBlock block;
    DrDbMline* mline = nullptr;
    DrWindow* preview = nullptr;
    // Set while code fills the controls; WM_COMMAND is ignored during that time.
    bool filling = false;
    // The line of the previous list notice, which OnLines compares with the new one to tell
    // selecting from editing.
    int lastLine = -1;
    DrDialogGeometry place;
};
MlineState g_ml;

// Null outside a run, when g_ml has no drawing, so callers test the result.
DrDbMlineStyleTable* Styles() { return g_ml.drawing ? g_ml.drawing->GetMlineStyleTable() : nullptr; }

bool ReadOnly() { return g_ml.drawing && g_ml.drawing->IsReadOnly(); }

// List rows keep a record's serial instead of a pointer, so a row whose style cannot be found
// gives null here and not a stale address.
DrDbMlineStyle* StyleBySerial(int64_t serial) {
    DrDbMlineStyleTable* table = Styles();
    return table ? static_cast<DrDbMlineStyle*>(table->FindBySerial(serial)) : nullptr;
}

// Shared by the scale field, the offset column and the offset prompt, so a value reads the same in
// each.
void Number(double value, char16_t* out, size_t capacity) { FormatNumber(value, out, capacity, 5, false); }

// The styles by status (larger first) and name; the selected style becomes
// the current one's.
void FillStyles(HWND dialog) {
    DrDbMlineStyleTable* table = Styles();
    if (!table) return;
    std::vector<DrDbTableRecord*> styles;
    for (DrDbTableRecord* r = table->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r)) styles.push_back(r);
    std::stable_sort(styles.begin(), styles.end(),
                     [](const DrDbTableRecord* a, const DrDbTableRecord* b) { return CompareRecordsForIndex(a, b) < 0; });
    // Taken from the table on each fill, so a refill drops what the user had selected and goes
    // back to the current style.
    g_ml.selected = table->GetCurrentStyle();
    HWND list = GetDlgItem(dialog, kStyles);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    // Stays -1 when the current style is not among the rows, and LB_SETCURSEL with -1 clears the
    // selection.
    int selected = -1;
    for (DrDbTableRecord* r : styles) {
        if (r->IsDeleted()) continue;
        // The list has no sorting style, so strings are appended and the order of the vector is
        // kept.
        const int index = int(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(r->GetDisplayName())));
        SendMessage(list, LB_SETITEMDATA, WPARAM(index), LPARAM(r->GetSerial()));
        if (r == g_ml.selected) selected = index;
    }
    SendMessage(list, LB_SETCURSEL, WPARAM(selected), 0);
}

void Check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }

// Writes the whole state of the selected style into the controls, preview included. It is called
// after changes to the selection, the current style or the number of lines. It leaves no line
// selected, so a caller that wants one must select it afterwards.
void Refresh(HWND dialog) {
    // Setting an edit's text sends EN_CHANGE. Without the guard, filling the name field would
    // reach OnName as if the user had typed.
    DrFillingScope guard(g_ml.filling);
    DrDbMlineStyleTable* table = Styles();
    const DrDbMlineStyle* current = table ? table->GetCurrentStyle() : nullptr;
    char16_t text[400];
    FormatText(text, std::size(text), DlgText(u"DG_MLS_CURRENT"), current ? current->GetDisplayName() : u"");
    SetDlgItemText(dialog, kCurrent, text);
    Number(g_ml.scale, text, std::size(text));
    SetDlgItemText(dialog, kScale, text);
    DrDbMlineStyle* s = g_ml.selected;
    SetDlgItemText(dialog, kName, s ? s->GetDisplayName() : u"");
    const uint32_t flags = s ? s->GetFlags() : 0;
    Check(dialog, kJoints, flags & DrDbMlineStyle::kFlagJoints);
    Check(dialog, kStartLine, flags & DrDbMlineStyle::kFlagStartLine);
    Check(dialog, kStartArc, flags & DrDbMlineStyle::kFlagStartArc);
    Check(dialog, kEndLine, flags & DrDbMlineStyle::kFlagEndLine);
    Check(dialog, kEndArc, flags & DrDbMlineStyle::kFlagEndArc);
    HWND lines = GetDlgItem(dialog, kLines);
    SendMessage(lines, LB_RESETCONTENT, 0, 0);
    if (s) {
        // Sorting comes before the rows are added, since row i of the list stands for line i of
        // the style in drawing, editing and deleting.
        s->SortLines();
        // The blank strings just create the rows; DrawLineItem takes the contents from the style.
        for (int i = 0; i < s->GetLineCount(); ++i) SendMessage(lines, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u" "));
    }
    SendMessage(lines, LB_SETCURSEL, WPARAM(-1), 0);
    // With the selection cleared there is no line to delete. OnLines turns the button on again.
    EnableWindow(GetDlgItem(dialog, kDelLine), false);
    // The standard style keeps its name, and OnName refuses it as well.
    const bool editable = s && !s->IsStandard();
    EnableWindow(GetDlgItem(dialog, kName), editable);
    EnableWindow(GetDlgItem(dialog, kDelete), editable);
    dlg::RefreshMlineStylePreview(dialog);
}

void DrawStyleItem(const DRAWITEMSTRUCT& item) {
    if (!BeginListItem(item, nullptr)) return;
    const LRESULT serial = SendMessage(item.hwndItem, LB_GETITEMDATA, item.itemID, 0);
    // The name is read from the record on each paint, so a rename needs a repaint and no refill.
    if (const DrDbMlineStyle* s = StyleBySerial(serial)) {
        const char16_t* name = s->GetDisplayName();
        item.hDC->TextOut(item.rcItem.left + 1, item.rcItem.top + 2, name, int(std::char_traits<char16_t>::length(name)));
    }
}

void DrawLineItem(const DRAWITEMSTRUCT& item) {
    const DrDbMlineStyle* s = g_ml.selected;
    COLORREF text = 0;
    if (!s || !BeginListItem(item, &text)) return;
    const int i = int(item.itemID);
    // An empty list box asks for item -1 to draw its focus, and a repaint can come while rows and
    // lines differ in number.
    if (i < 0 || i >= s->GetLineCount()) return;
    char16_t offset[64];
    Number(s->GetLineOffset(i), offset, std::size(offset));
    item.hDC->TextOut(item.rcItem.left + 2, item.rcItem.top + 2, offset, int(std::char_traits<char16_t>::length(offset)));
    // The colour cell spans 52 to 131, with the offset before it and the linetype name from 135.
    // EditLine tests the same columns, so the two must change together.
    const Rect cell{item.rcItem.left + 52, item.rcItem.top, item.rcItem.left + 131, item.rcItem.bottom};
    const int32_t foreground = int32_t(text);
    DrawColorCell(item.hDC, cell, s->GetLineColor(i), &foreground);
    // Set again after the colour cell, so that the linetype name gets the row's text colour
    // whatever the cell drawing left selected.
    item.hDC->SetTextColor(text);
    const DrDbTableRecord* linetype = s->GetLineLinetype(i);
    const char16_t* name = linetype ? linetype->GetDisplayName() : u"";
    item.hDC->TextOut(item.rcItem.left + 135, item.rcItem.top + 2, name, int(std::char_traits<char16_t>::length(name)));
}

// The line under the cursor's column: offset, colour or linetype.
void EditLine(HWND dialog, int line) {
    DrDbMlineStyle* s = g_ml.selected;
    HWND list = GetDlgItem(dialog, kLines);
    Point at;
    GetCursorPos(&at);
    ScreenToClient(list, &at);
    bool changed = false;
    if (at.x >= 3 && at.x <= 51) {
        // Room for 30 characters and the terminator; the prompt starts with the present offset and
        // writes its answer into the same buffer.
        char16_t value[31];
        Number(s->GetLineOffset(line), value, std::size(value));
        if (RunInputDialog(list, at, DlgText(u"MLS_OFF_TITLE"), DlgText(u"MLS_OFF_PROMPT"), value, std::size(value))) {
            s->SetLineOffset(line, PropParseNumber(value));
            changed = true;
        }
    } else if (at.x >= 53 && at.x <= 131) {
        uint32_t color = uint32_t(s->GetLineColor(line));
        if (RunColorDialog(dialog, g_ml.window, &color, false)) {
            s->SetLineColor(line, int32_t(color));
            changed = true;
        }
    } else if (at.x >= 133) {
        DrDbTableRecord* linetype = s->GetLineLinetype(line);
        if (dlg::RunSelectLinetypeDialog(dialog, g_ml.window, &linetype)) {
            s->SetLineLinetype(line, linetype);
            changed = true;
        }
    }
    if (!changed) return;
    // A repaint is enough, as the number of rows is unchanged. Sorting by a new offset is left to
    // the next Refresh or to SortAllLines on OK.
    InvalidateRect(list, nullptr, true);
    dlg::RefreshMlineStylePreview(dialog);
}

// Selects on the first notice and edits on a repeated one: a click on row 2 stores 2, and a
// further click or a double click there finds lastLine equal and calls EditLine.
void OnLines(HWND dialog) {
    DrDbMlineStyle* s = g_ml.selected;
    const int line = int(SendDlgItemMessage(dialog, kLines, LB_GETCURSEL, 0, 0));
    if (!s || line < 0) return;
    // Deleting is offered from three lines up, so the button does not take a style below two.
    EnableWindow(GetDlgItem(dialog, kDelLine), s->GetLineCount() > 2);
    const bool again = line == g_ml.lastLine;
    g_ml.lastLine = line;
    if (again) EditLine(dialog, line);
}

// The boxes are automatic and flip themselves; the flag is flipped along with them. Refresh has
// set both to the same state before, so they stay in step.
void ToggleFlag(HWND dialog, uint32_t flag) {
    if (DrDbMlineStyle* s = g_ml.selected) s->SetFlags(s->GetFlags() ^ flag);
    dlg::RefreshMlineStylePreview(dialog);
}

// Runs on each notice of the name field, so a rename takes effect while typing. If "Wall" exists,
// typing "Wall2" is refused at "Wall" and accepted at the next key.
void OnName(HWND dialog) {
    DrDbMlineStyle* s = g_ml.selected;
    DrDbMlineStyleTable* table = Styles();
    if (!s || !table || s->IsStandard()) return;
    char16_t name[257] = {};
    GetDlgItemText(dialog, kName, name, int(std::size(name)));
    // The style's own present name is found too, so unchanged text ends here without a rename.
    if (!name[0] || table->FindByName(name)) return;
    s->SetName(name);
    InvalidateRect(GetDlgItem(dialog, kStyles), nullptr, true);
}

// Adds a line modelled on the last one, so the style needs at least one line and must be below
// kMaxLines.
void AddLine(HWND dialog) {
    DrDbMlineStyle* s = g_ml.selected;
    if (!s || ReadOnly()) return;
    const int n = s->GetLineCount();
    if (n < 1 || n >= DrDbMlineStyle::kMaxLines || !s->AddLineLikeLast()) return;
    // Refresh sorts and refills the list, so the place of the new line can be looked up only after
    // it.
    Refresh(dialog);
    // The new line is the one at offset 0 that sorting placed.
    int added = -1;
    // With several lines at offset 0 the last of them is taken.
    for (int i = 0; i < s->GetLineCount(); ++i)
        if (s->GetLineOffset(i) == 0.0) added = i;
    SendDlgItemMessage(dialog, kLines, LB_SETCURSEL, WPARAM(added), 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so OnLines does not run and the button has to be set
    // here.
    EnableWindow(GetDlgItem(dialog, kDelLine), s->GetLineCount() > 2);
}

// Makes the clicked row's style the selected one; a double click also makes it the drawing's
// current style.
void SelectStyle(HWND dialog, bool makeCurrent) {
    const int index = int(SendDlgItemMessage(dialog, kStyles, LB_GETCURSEL, 0, 0));
    if (index < 0) return;
    DrDbMlineStyle* s = StyleBySerial(SendDlgItemMessage(dialog, kStyles, LB_GETITEMDATA, WPARAM(index), 0));
    if (!s) {
        MessageBox(dialog, u"Can't get multiline style", u"ERROR", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    g_ml.selected = s;
    Refresh(dialog);
    if (!makeCurrent) return;
    if (DrDbMlineStyleTable* table = Styles()) table->SetCurrentRecord(s);
    // The second Refresh updates the current style's name at the top, which the first one wrote
    // before the change.
    Refresh(dialog);
}

INT_PTR MlineDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            PlaceRemembered(dialog, g_ml.place, false);
            SetDialogIcons(dialog);
            // Held through the whole set-up, so notices from the controls being filled change
            // neither the style nor the justification.
            g_ml.filling = true;
            // The preview window is made before the first Refresh, which already fits the sample
            // multiline into it.
            if (DrDbBlock* block = g_ml.block.Get()) {
                g_ml.preview = CreatePreviewWindow(GetDlgItem(dialog, kPreview), block);
                DrCommandContext(*g_ml.preview).Change().SetOption(&DrWindowPaintOptions::showHidden, true);
            }
            FillStyles(dialog);
            HWND just = GetDlgItem(dialog, kJustification);
            // The order of the entries is the stored value: 0 top, 1 centre, 2 bottom. The box is
            // unsorted, so index and value stay equal.
            for (const char16_t* key : {u"DG_MLS_TOP", u"DG_MLS_CENTER", u"DG_MLS_BOTTOM"})
                SendMessage(just, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DlgText(key)));
            SendMessage(just, CB_SETCURSEL, WPARAM(g_ml.justification), 0);
            Refresh(dialog);
            g_ml.filling = false;
            SetDialogTexts(dialog, u"DG_MLSTYLES",
                           {{kScaleLabel, u"DG_MLS_CSCALE"}, {kJustLabel, u"DG_MLS_CJUST"}, {kNameLabel, u"DG_MLS_NAME"},
                            {kJoints, u"DG_MLS_JOINTS"}, {kCaps, u"DG_MLS_CAPS"}, {kStartLabel, u"DG_MLS_START"},
                            {kEndLabel, u"DG_MLS_END"}, {kLineLabel, u"DG_MLS_LINE"}, {kArcLabel, u"DG_MLS_OUTARC"},
                            {kNew, u"DG_MLS_ADD"}, {kDelete, u"DG_MLS_DELETE"}, {kMakeCurrent, u"DG_MLS_BTNCUR"},
                            {kPreviewLabel, u"DG_MLS_PREVIEW"}, {kElements, u"DG_MLS_ELEMENTS"},
                            {kOffsetLabel, u"DG_MLS_OFFSET"}, {kColorLabel, u"DG_MLS_COLOR"},
                            {kLinetypeLabel, u"DG_MLS_LINETYPE"}, {kAddLine, u"DG_MLS_ADDLINE"},
                            {kDelLine, u"DG_MLS_DELLINE"}, {kDlgOk, u"DG_OK"}, {kDlgCancel, u"DG_CANCEL"},
                            {kDlgHelp, u"DG_HELP"}});
            return 1;
        }
        case WM_MOVE: RememberPosition(dialog, g_ml.place); return 1;
        case WM_DRAWITEM: {
            // Three controls ask their parent to draw them: the preview and the two lists, told
            // apart by id.
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (!item) return 1;
            if (item->CtlID == kPreview) FitPreviewWindow(g_ml.preview, item->rcItem, 0.9);
            else if (item->CtlID == kStyles) DrawStyleItem(*item);
            else if (item->CtlID == kLines) DrawLineItem(*item);
            return 1;
        }
        case WM_COMMAND: {
            if (g_ml.filling) return 0;
            const int code = HIWORD(wParam);
            switch (LOWORD(wParam)) {
                case kStyles:
                    if (code == LBN_SELCHANGE) SelectStyle(dialog, false);
                    else if (code == LBN_DBLCLK) SelectStyle(dialog, true);
                    return 1;
                case kName: OnName(dialog); return 1;
                case kJoints: ToggleFlag(dialog, DrDbMlineStyle::kFlagJoints); return 1;
                case kStartLine: ToggleFlag(dialog, DrDbMlineStyle::kFlagStartLine); return 1;
                case kStartArc: ToggleFlag(dialog, DrDbMlineStyle::kFlagStartArc); return 1;
                case kEndLine: ToggleFlag(dialog, DrDbMlineStyle::kFlagEndLine); return 1;
                case kEndArc: ToggleFlag(dialog, DrDbMlineStyle::kFlagEndArc); return 1;
                case kLines:
                    if (code == LBN_SELCHANGE || code == LBN_DBLCLK) OnLines(dialog);
                    return 1;
                case kAddLine: AddLine(dialog); return 1;
                case kDelLine: {
                    DrDbMlineStyle* s = g_ml.selected;
                    const int line = int(SendDlgItemMessage(dialog, kLines, LB_GETCURSEL, 0, 0));
                    // DelLine may refuse; Refresh runs just when the line is gone, and renumbers
                    // the rows.
                    if (s && !ReadOnly() && line >= 0 && s->DelLine(line)) Refresh(dialog);
                    return 1;
                }
                case kNew:
                    if (DrDbMlineStyleTable* table = Styles(); table && !ReadOnly() && table->AddStyle(u"")) {
                        // FillStyles lists the new style and sets the selected one, which Refresh
                        // then shows, so the order matters.
                        FillStyles(dialog);
                        Refresh(dialog);
                    }
                    return 1;
                case kDelete: return 1;
                case kMakeCurrent:
                    if (DrDbMlineStyleTable* table = Styles(); table && !ReadOnly() && g_ml.selected) {
                        table->SetCurrentRecord(g_ml.selected);
                        Refresh(dialog);
                    }
                    return 1;
                case kJustification:
                    if (code == CBN_SELCHANGE) {
                        const int index = int(SendDlgItemMessage(dialog, kJustification, CB_GETCURSEL, 0, 0));
                        // CB_GETCURSEL gives -1 when nothing is chosen, and the former value is
                        // then kept.
                        if (index >= 0) g_ml.justification = index;
                    }
                    return 1;
                // The scale is read here and not while typing. RunMlineStylesDialog checks its
                // range before storing it.
                case kDlgOk: {
                    char16_t text[kScaleChars + 1] = {};
                    GetDlgItemText(dialog, kScale, text, int(std::size(text)));
                    g_ml.scale = PropParseNumber(text);
                    EndDialog(dialog, 1);
                    return 1;
                }
                // Cancel gives 2 and closing the window 16; for both, RunMlineStylesDialog
                // restores the backups.
                case kDlgCancel: EndDialog(dialog, 2); return 1;
                case kDlgHelp: RaiseDialogHelpEvent(g_ml.window, kHelpTopic); return 1;
                default: return 0;
            }
        }
        case WM_CLOSE: EndDialog(dialog, 16); return 1;
        default: return 0;
    }
}

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
// Owner-drawn rows arrive as WM_DRAWITEM. LBS_HASSTRINGS makes the list store the strings itself,
// which leaves the item data free for the serial. There is no LBS_SORT, so rows stay in the order
// they were added.
constexpr DWORD kOwnerList = LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

}  // namespace

namespace dlg {

// Null unless RunMlineStylesDialog is running and has been able to create the sample.
DrDbMline* MlineStylePreview() { return g_ml.mline; }
DrDbMlineStyle* MlineStyleSelected() { return g_ml.selected; }

// Rebuilds the sample for the selected style; it does nothing until the style, the multiline and
// the block are all there. A null dialog updates the sample without asking for a repaint.
void RefreshMlineStylePreview(HWND dialog) {
    DrDbMlineStyle* s = g_ml.selected;
    DrDbMline* m = g_ml.mline;
    DrDbBlock* block = g_ml.block.Get();
    if (!s || !m || !block) return;
    m->SetStyle(s);
    while (DrVertex* v = m->GetFirstVertex())
        if (!m->DeleteVertex(v)) break;
    // The half length is three times the style's width, so the sample keeps its proportions at
    // different scales. Offsets from -0.5 to 0.5 give a = 3 and vertices at -3, 0 and 3.
    const double a = 3.0 * (s->GetHighestOffset() - s->GetLowestOffset());
    m->AddVertex({-a, 0.0}, 0.0);
    // The middle vertex lies on the straight line and gives the joints flag an inner corner to
    // show.
    m->AddVertex({0.0, 0.0}, 0.0);
    m->AddVertex({a, 0.0}, 0.0);
    // Regenerated before the extents are set, so that they are taken from the new geometry.
    m->Regen();
    SetPreviewExtents(g_ml.preview, block);
    if (dialog) InvalidateRect(GetDlgItem(dialog, kPreview), nullptr, true);
}

// Returns true when the dialog was closed with OK, and false for a missing drawing or table.
bool RunMlineStylesDialog(DrWindow* window) {
    const DrCommandContext c(window);
    DrDrawing* drawing = c.GetDrawing();
    DrDbMlineStyleTable* table = drawing ? drawing->GetMlineStyleTable() : nullptr;
    if (!table) return false;
    g_ml.window = window;
    g_ml.drawing = drawing;
    g_ml.scale = drawing->GetSettings().mlineScale;
    g_ml.justification = drawing->GetSettings().mlineJustification;
    // The handlers change the table's own records, so the copies must be made before the dialog
    // can touch them.
    table->SaveAllBackups(true);
    if (DrDbBlock* block = g_ml.block.Make(drawing, u"Multiline preview")) {
        // The block is the sample's owner: g_ml.mline is a plain pointer that is void once the
        // block is removed.
        g_ml.mline = static_cast<DrDbMline*>(block->AddEntity(DrDbMline::Create(block)));
        if (g_ml.mline) g_ml.mline->SetColor(kForegroundColor);
    }
    const INT_PTR result = DialogBoxParam(nullptr, kMlineStylesTemplate, c.Hwnd(), MlineDlgProc, 0);
    // The window shows the block, so it goes first, then the pointer to the multiline, and the
    // block last.
    DeletePreviewWindow(g_ml.preview);
    g_ml.preview = nullptr;
    g_ml.mline = nullptr;
    g_ml.block.Remove();
    // A read-only drawing is put back even after OK, and its scale and justification are not
    // written.
    if (result != 1 || drawing->IsReadOnly()) {
        table->RestoreAllBackups();
    } else {
        DrDrawingSettings& settings = drawing->Settings();
        // Scale must lie strictly between 0 and 100000 and justification within 0 to 2. A value
        // outside is dropped on its own: with scale 0 and justification 2, the justification alone
        // is stored.
        if (g_ml.scale > 0.0 && g_ml.scale < 100000.0) settings.mlineScale = g_ml.scale;
        if (g_ml.justification >= 0 && g_ml.justification <= 2) settings.mlineJustification = g_ml.justification;
        // Covers styles whose offsets were edited without a later Refresh, which sorts just the
        // selected one.
        table->SortAllLines();
        table->SaveAllBackups(false);
    }
    c.Invalidate();
    c.TakeFocus();
    g_ml.window = nullptr;
    g_ml.drawing = nullptr;
    g_ml.selected = nullptr;
    return result == 1;
}

void RegisterMlineStylesTemplate() {
    DialogTemplate t;
    // No sizing border, so the window procedure has no WM_SIZE case and keeps the position alone.
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 360;
    t.cy = 230;
    t.caption = u"Multiline styles";
    constexpr DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    // The ids tie each entry to MlineDlgProc. The preview is an owner-drawn static control, which
    // is why it arrives in WM_DRAWITEM with the two lists.
    t.items = {
        {kCurrent, u"STATIC", SS_LEFT, 6, 6, 200, 8, u"Current Style:"},
        {kScaleLabel, u"STATIC", SS_LEFT, 6, 20, 70, 8, u"Current scale :"},
        {kScale, u"EDIT", edit, 78, 18, 50, 12, u""},
        {kJustLabel, u"STATIC", SS_LEFT, 140, 20, 80, 8, u"Current justification :"},
        {kJustification, u"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 222, 18, 70, 60, u""},
        {kStyles, u"LISTBOX", kOwnerList, 6, 36, 110, 150, u""},
        {kNameLabel, u"STATIC", SS_LEFT, 122, 38, 30, 8, u"Name :"},
        {kName, u"EDIT", edit, 154, 36, 120, 12, u""},
        {kJoints, u"BUTTON", kCheck, 122, 53, 100, 10, u"Display joints"},
        {kCaps, u"BUTTON", BS_GROUPBOX, 122, 66, 120, 46, u"Caps"},
        {kStartLabel, u"STATIC", SS_LEFT, 170, 76, 30, 8, u"Start"},
        {kEndLabel, u"STATIC", SS_LEFT, 206, 76, 30, 8, u"End"},
        {kLineLabel, u"STATIC", SS_LEFT, 128, 88, 40, 8, u"Line"},
        {kArcLabel, u"STATIC", SS_LEFT, 128, 99, 40, 8, u"Outer arc"},
        {kStartLine, u"BUTTON", kCheck, 174, 87, 10, 10, u""},
        {kStartArc, u"BUTTON", kCheck, 174, 98, 10, 10, u""},
        {kEndLine, u"BUTTON", kCheck, 210, 87, 10, 10, u""},
        {kEndArc, u"BUTTON", kCheck, 210, 98, 10, 10, u""},
        {kPreviewLabel, u"STATIC", SS_LEFT, 248, 66, 100, 8, u"Preview"},
        {kPreview, u"STATIC", SS_OWNERDRAW | SS_SUNKEN, 248, 76, 106, 36, u""},
        {kElements, u"BUTTON", BS_GROUPBOX, 122, 114, 232, 86, u"Elements"},
        {kOffsetLabel, u"STATIC", SS_LEFT, 128, 124, 30, 8, u"Offset"},
        {kColorLabel, u"STATIC", SS_LEFT, 162, 124, 40, 8, u"Color"},
        {kLinetypeLabel, u"STATIC", SS_LEFT, 218, 124, 50, 8, u"Linetype"},
        {kLines, u"LISTBOX", kOwnerList, 128, 134, 220, 44, u""},
        {kAddLine, u"BUTTON", kPush, 128, 181, 50, 14, u"Add line"},
        {kDelLine, u"BUTTON", kPush, 182, 181, 50, 14, u"Delete line"},
        {kNew, u"BUTTON", kPush, 6, 190, 34, 14, u"New"},
        {kDelete, u"BUTTON", kPush, 42, 190, 34, 14, u"Delete"},
        {kMakeCurrent, u"BUTTON", kPush, 78, 190, 38, 14, u"Current"},
        {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 192, 210, 50, 14, u"OK"},
        {kDlgCancel, u"BUTTON", kPush, 248, 210, 50, 14, u"Cancel"},
        {kDlgHelp, u"BUTTON", kPush, 304, 210, 50, 14, u"Help"},
    };
    RegisterDialogTemplate(kMlineStylesTemplate, std::move(t));
}

}  // namespace dlg
