// The dimension style manager and its pages. The preview block carries a
// name with a control character, which no typed name can hold, and is kept
// and removed by pointer, so a user's block is never taken for it.
#include "dialogs/tables/DrDimStyleDialogs.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "base/win32/Win32Helpers.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrDialogEntries.h"
#include "core/constants.h"
#include "core/message.h"
#include "core/platform.h"
#include "core/window.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DimStylePreview.h"
#include "database/styles/DrDbDimStyle.h"
#include "database/styles/DrDbDimStyleTable.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrEvents.h"
#include "dialogs/frame/DrDialogBitmaps.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"

using namespace os;

namespace {

// ---- the manager ----

enum : int {
    // Ids of the manager's controls; the template and DimStyleDlgProc must use the same ones. The
    // label 105 has no name here and is addressed by its number.
    kList = 102, kCurrentName = 106, kKind = 107, kPreview = 109, kNew = 110, kDelete, kSetCurrent, kRename,
    kGeometry, kText, kUnits,
};
constexpr int kHelpTopic = 17;
constexpr uint32_t kFlagKeep = 0x800;  // a style that may not be deleted
// NewStyle tries the names Style1 to Style99 and gives up after that.
constexpr int kMaxStyleNumber = 99;
constexpr int kRenameCapacity = 256;   // 255 characters
constexpr char16_t kPreviewBlockName[] = u"\x01DimStyle preview";
// The position in this list is the preview kind passed to BuildDimStylePreview: 0 is the mix, 3
// the radius. The order must stay in step with that function.
constexpr const char16_t* kKindTexts[] = {u"Preview: Mix",     u"Preview: Linear",   u"Preview: Angular",
                                          u"Preview: Radius",  u"Preview: Ordinate", u"Preview: Leader"};

// State of one run, cleared as a whole when RunDimStyleDialog ends. The styles belong to the
// drawing; the preview block is added to it for the run and taken out again afterwards. The
// procedures of the manager and of its pages share this record.
struct DimState {
    DrWindow* window = nullptr;
    DrDrawing* drawing = nullptr;
    // The style the buttons and pages act on. Change it through SetEdited, which keeps the dialog
    // style of DrDbDimStyle equal to it.
    DrDbDimStyle* edited = nullptr;
    // Null when there is no preview block; the dialog then works without a preview.
    DrDbBlock* preview = nullptr;
    DrWindow* previewWindow = nullptr;
    bool filling = false;
} g_dim;
// Position and preview kind are kept outside DimState so that they outlast a run: the next dialog
// opens in the same place with the same kind.
DrDialogGeometry g_place;
int g_kind = 0;

// Looks the table up anew on each call and returns null without a drawing, which callers have to
// test.
DrDbDimStyleTable* Styles() {
    return g_dim.drawing ? static_cast<DrDbDimStyleTable*>(g_dim.drawing->GetTable(kTableDimStyle)) : nullptr;
}
// No drawing counts as read-only, so the editing functions need only this one test.
bool ReadOnly() { return !g_dim.drawing || g_dim.drawing->IsReadOnly(); }

void SetEdited(DrDbDimStyle* style) {
    g_dim.edited = style;
    DrDbDimStyle::SetDialogStyle(style);
}

// Rebuilds the sample dimensions in the edited style, then fits the view to them. The order
// matters, as the extents come from the block just rebuilt. The repaint of the preview control
// goes on to FitPreviewWindow through WM_DRAWITEM.
void UpdatePreview(HWND dialog) {
    if (!g_dim.preview) return;
    BuildDimStylePreview(g_dim.preview, g_dim.edited, g_kind);
    if (g_dim.previewWindow)
        DrCommandContext(*g_dim.previewWindow).SetExtents(g_dim.preview->GetExtentsOrDefault(), true);
    InvalidateRect(GetDlgItem(dialog, kPreview), nullptr, true);
}

// Shows the name of the current style and switches the buttons. Delete and Rename are off for the
// standard style and when no style is edited; DeleteStyle makes further tests of its own, so an
// enabled button does not promise a deletion.
void Refresh(HWND dialog) {
    const DrDbDimStyleTable* table = Styles();
    const DrDbTableRecord* current = table ? table->GetCurrentRecord() : nullptr;
    SetDlgItemText(dialog, kCurrentName, current ? current->GetDisplayName() : u"");
    const bool other = g_dim.edited && !g_dim.edited->IsStandard();
    EnableWindow(GetDlgItem(dialog, kDelete), other);
    EnableWindow(GetDlgItem(dialog, kRename), other);
}

// Makes the selected list entry the edited style. Entries carry the style's serial number, not a
// pointer, so the record is looked up in the table each time. If there is no selection or no such
// record, a message appears and the edited style stays as it was.
void ApplySelection(HWND dialog) {
    const LRESULT at = SendDlgItemMessage(dialog, kList, LB_GETCURSEL, 0, 0);
    const int64_t serial = at >= 0 ? int64_t(SendDlgItemMessage(dialog, kList, LB_GETITEMDATA, WPARAM(at), 0)) : -1;
    DrDbDimStyleTable* table = Styles();
    DrDbTableRecord* style = table && at >= 0 ? table->FindBySerial(serial) : nullptr;
    if (style) SetEdited(static_cast<DrDbDimStyle*>(style));
    else MessageBox(dialog, u"Can't get Dim style", u"ERROR", MB_OK | MB_ICONEXCLAMATION);
    Refresh(dialog);
}

// Lists the styles that are not marked deleted, by status and name, and
// selects select (the table's current style when null).
void FillList(HWND dialog, const DrDbTableRecord* select) {
    DrDbDimStyleTable* table = Styles();
    if (!table) return;
    {
        // The inner block ends the guard before ApplySelection runs; list messages sent up to
        // there are not taken for a choice of the user.
        DrFillingScope filling(g_dim.filling);
        // Starts from the current style, so the edited pointer no longer refers to a style that
        // has just been marked deleted.
        SetEdited(table->GetCurrentStyle());
        if (!select) select = table->GetCurrentRecord();
        SendDlgItemMessage(dialog, kList, LB_RESETCONTENT, 0, 0);
        std::vector<DrDbTableRecord*> sorted(size_t(table->GetCount()));
        // Cuts the array down to the number of records actually written.
        sorted.resize(table->FillSortedArray(sorted.data(), sorted.size()));
        // The first entry is chosen when the wanted style is not in the list.
        LRESULT chosen = 0;
        for (DrDbTableRecord* r : sorted) {
            // Deleting only marks a record, so marked ones still turn up in the table and have to
            // be passed over here.
            if (r->IsDeleted()) continue;
            // The list box does not sort, so entries keep the order of the array. The text is
            // stored with the entry, but DrawListEntry paints the name from the record itself.
            const LRESULT at = SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(r->GetName()));
            SendDlgItemMessage(dialog, kList, LB_SETITEMDATA, WPARAM(at), LPARAM(r->GetSerial()));
            if (r == select) chosen = at;
        }
        SendDlgItemMessage(dialog, kList, LB_SETCURSEL, WPARAM(chosen), 0);
    }
    ApplySelection(dialog);
}

// Paints one row: the style's display name on the left and its number of uses on the right, both
// read from the record found by the row's serial number.
void DrawListEntry(const DRAWITEMSTRUCT& item) {
    // An empty list asks for its focus to be drawn with item -1; there is no row to paint.
    if (item.itemID == UINT(-1)) return;
    // When only the focus moved, the frame is all that changes and the row is not painted again.
    if (item.itemAction == ODA_FOCUS) {
        FrameItemFocus(item);
        return;
    }
    if (!BeginListItem(item, nullptr)) return;
    HDC dc = item.hDC;
    Rect client;
    GetClientRect(item.hwndItem, &client);
    DrDbDimStyleTable* table = Styles();
    const DrDbTableRecord* style = table ? table->FindBySerial(int64_t(item.itemData)) : nullptr;
    const int right = std::min(item.rcItem.right - 1, client.right);
    // Leaves before SaveDC when the style is missing or at most five pixels remain, so each SaveDC
    // below is met by its RestoreDC.
    if (!style || right - item.rcItem.left <= 5) return;
    const int saved = dc->SaveDC();
    // A long name is cut at the row's edge instead of running out of the list.
    dc->IntersectClipRect(item.rcItem.left, item.rcItem.top, right, std::min(item.rcItem.bottom, client.bottom));
    const std::u16string name = style->GetDisplayName();
    dc->SetTextAlign(TA_LEFT);
    dc->TextOut(item.rcItem.left + 1, item.rcItem.top + 2, name.c_str(), int(name.size()));
    char16_t uses[24];
    // The leading blank keeps the number apart from a name that reaches up to it: three uses are
    // drawn as " 3", aligned to the right edge.
    const int n = FormatText(uses, std::size(uses), u" %d", int(style->GetUsageCount()));
    dc->SetTextAlign(TA_RIGHT);
    dc->TextOut(right - 1, item.rcItem.top + 2, uses, n);
    dc->RestoreDC(saved);
}

// Adds a style under the first free numbered name: with Style1 and Style2 present the new one is
// Style3. Nothing happens in a read-only drawing or when all 99 names are taken.
void NewStyle(HWND dialog) {
    DrDbDimStyleTable* table = Styles();
    if (ReadOnly() || !table) return;
    char16_t name[DrDbTableRecord::kNameCapacity] = {};
    int n = 1;
    for (; n <= kMaxStyleNumber; ++n) {
        FormatText(name, std::size(name), u"Style%d", n);
        if (!table->FindByName(name)) break;
    }
    // The loop leaves n at 100 when no name was free.
    if (n > kMaxStyleNumber) return;
    DrDbDimStyle* style = table->AddStyle(name);
    if (!style) return;
    // A table without a current record takes the new style as its current one.
    if (!table->GetCurrentRecord()) table->SetCurrentRecord(style);
    // FillList selects the new style and so makes it the edited one; only then can the preview
    // show it.
    FillList(dialog, style);
    UpdatePreview(dialog);
}

// Marks the edited style as deleted and fills the list again. The standard style, the current one,
// one with the keep flag and one in use are refused without a message.
void DeleteStyle(HWND dialog) {
    DrDbDimStyleTable* table = Styles();
    DrDbDimStyle* style = g_dim.edited;
    if (ReadOnly() || !table || !style) return;
    if (style->IsStandard() || style == table->GetCurrentRecord() || (style->GetFlags() & kFlagKeep) ||
        style->GetUsageCount() != 0)
        return;
    style->SetDeleted(true);
    // Passing null selects the current style, which is sure to be left because it cannot be
    // deleted.
    FillList(dialog, nullptr);
    UpdatePreview(dialog);
}

// Asks for a name until it is free or the user cancels. The input box starts with the present
// name, and after a duplicate with the text just typed, since the same buffer is used again.
void RenameStyle(HWND dialog) {
    DrDbDimStyleTable* table = Styles();
    DrDbDimStyle* style = g_dim.edited;
    if (ReadOnly() || !table || !style) return;
    char16_t name[kRenameCapacity] = {};
    FormatText(name, std::size(name), u"%s", style->GetName());
    const std::u16string title = DlgText(u"DG_DS_RENAME");
    for (;;) {
        if (!RunInputDialog(dialog, {-1, -1}, title.c_str(), DlgText(u"DG_DS_NEWNAME"), name, std::size(name))) return;
        if (!table->FindByName(name)) break;
        MessageBox(dialog, DlgText(u"DG_DS_DUPNAME"), title.c_str(), MB_OK | MB_ICONEXCLAMATION);
    }
    // An empty name leaves the style as it is. The standard style is refused here as well, not
    // only through its disabled button.
    if (!style->IsStandard() && name[0]) style->SetName(name);
    // Repainting is enough, because the rows take their names from the records. The order of the
    // list stays until it is filled again.
    InvalidateRect(GetDlgItem(dialog, kList), nullptr, true);
}

// Declared ahead because the manager opens the pages, whose procedure comes further down.
INT_PTR PageDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// New, Delete, Rename and Set Current work on the drawing's style table at once. OK and Cancel
// therefore differ only in the result, 1 or 0; Cancel takes nothing back.
INT_PTR DimStyleDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            PlaceRemembered(dialog, g_place, false);
            SetDialogIcons(dialog);
            {
                DrFillingScope filling(g_dim.filling);
                // Created inside the preview control, on the block RunDimStyleDialog has prepared.
                // It has to exist before UpdatePreview can fit a view.
                g_dim.previewWindow = CreatePreviewWindow(GetDlgItem(dialog, kPreview), g_dim.preview);
                for (const char16_t* text : kKindTexts)
                    SendDlgItemMessage(dialog, kKind, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
                SendDlgItemMessage(dialog, kKind, CB_SETCURSEL, WPARAM(g_kind), 0);
                FillList(dialog, nullptr);
            }
            SetDialogTexts(dialog, u"DG_DIMSTYLE",
                           {{105, u"DG_DS_CURRENT"}, {kNew, u"DG_NEW"}, {kDelete, u"DG_DELETE"},
                            {kRename, u"DG_RENAME"}, {kSetCurrent, u"DG_DS_SETCUR"}, {kDlgOk, u"DG_OK"},
                            {kDlgCancel, u"DG_CANCEL"}, {kDlgHelp, u"DG_HELP"}});
            if (!HasHelpProcedure()) HideHelpButton(dialog, {kDlgOk, kDlgCancel});
            return 1;
        }
        case WM_MOVE: RememberPosition(dialog, g_place); return 0;
        // For a list box with fixed row height this arrives before WM_INITDIALOG, so the answer
        // must not depend on anything set up there.
        case WM_MEASUREITEM: {
            auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            if (item) item->itemHeight = 16;
            return 1;
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (!item) return 0;
            if (item->CtlID == kList) DrawListEntry(*item);
            else if (item->CtlID == kPreview) FitPreviewWindow(g_dim.previewWindow, item->rcItem);
            return 1;
        }
        case WM_COMMAND: {
            // Drops the notifications raised while WM_INITDIALOG and FillList set the controls.
            if (g_dim.filling) return 0;
            const int id = LOWORD(wParam);
            switch (id) {
                case kList:
                    // Other list notifications, such as a focus change, are answered but ignored.
                    if (HIWORD(wParam) == LBN_SELCHANGE) {
                        ApplySelection(dialog);
                        UpdatePreview(dialog);
                    }
                    return 1;
                case kKind:
                    // In a read-only drawing the preview kind stays as it is.
                    if (HIWORD(wParam) == CBN_SELCHANGE && !ReadOnly()) {
                        const LRESULT at = SendDlgItemMessage(dialog, kKind, CB_GETCURSEL, 0, 0);
                        if (at >= 0) g_kind = int(at);
                        UpdatePreview(dialog);
                    }
                    return 1;
                case kNew: NewStyle(dialog); return 1;
                case kDelete: DeleteStyle(dialog); return 1;
                case kRename: RenameStyle(dialog); return 1;
                case kSetCurrent:
                    // Only the choice of the current style changes here, so the name and the
                    // buttons are refreshed while the list and the preview stay.
                    if (!ReadOnly() && Styles() && g_dim.edited) {
                        Styles()->SetCurrentRecord(g_dim.edited);
                        Refresh(dialog);
                    }
                    return 1;
                case kGeometry:
                case kText:
                case kUnits: {
                    const int page = id == kGeometry ? kDimGeometryTemplate : id == kText ? kDimTextTemplate
                                                                                        : kDimUnitsTemplate;
                    // The template id is passed twice, once to pick the template and once as the
                    // parameter that tells PageDlgProc which page it serves. The preview is
                    // rebuilt when a page ends with OK.
                    if (g_dim.edited && DialogBoxParam(nullptr, page, dialog, PageDlgProc, page) == 1)
                        UpdatePreview(dialog);
                    return 1;
                }
                case kDlgOk: EndDialog(dialog, 1); return 1;
                case kDlgCancel: EndDialog(dialog, 0); return 1;
                case kDlgHelp: RaiseDialogHelpEvent(g_dim.window, kHelpTopic); return 1;
                default: return 0;
            }
        }
        case WM_CLOSE: EndDialog(dialog, 0); return 1;
        default: return 0;
    }
}

// ---- the pages ----

enum : int {
    // The ids of the three pages do not overlap: 2xx for geometry, 3xx for text, 4xx for units.
    // OnPageChoice depends on this, as it switches on the id without asking for the page.
    kExtBeyond = 217, kExtOffset = 219, kArrow1 = 243, kArrow2 = 245, kArrowLeader = 247, kArrowSize = 249,
    kMarkKind = 233, kMarkSize = 235,
    kTextStyle = 303, kTextHeight = 307, kFrame = 308, kVertical = 313, kAlignment = 315, kTextOffset = 317,
    kLinearFormat = 403, kLinearPrecision = 405, kSeparator = 407, kRound = 409, kPrefix = 411, kSuffix = 413,
    kMeasureScale = 415, kLinearZeros = 416, kAngularFormat = 423, kAngularPrecision = 425, kAngularZeros = 426,
    kOverallScale = 452,
};
constexpr int kPageNumberLimit = 12;  // 11 characters
// Two affixes of 11 characters and the "<>" between them come to 24, more than a text template
// takes; StoreUnits cuts the joined text.
constexpr int kAffixLimit = 12;       // 11 characters each
constexpr size_t kTemplateLength = 15;
// Bits within the style's linear and angular flags. The other bits are not shown on the page and
// must be kept when storing.
constexpr int32_t kSuppressLinearZeros = 8;
constexpr int32_t kSuppressAngularZeros = 2;

// Texts of the precision boxes. The row comes from LinearPrecisionRow or AngularPrecisionRow, and
// the column is the precision itself, 0 to 8: precision 2 reads "0.00" in row 0 and "0 1/4" in row
// 4. A new row needs all nine texts and a matching change in those functions.
constexpr const char16_t* kPrecisionTexts[][9] = {
    // decimal (and every unknown format)
    {u"0", u"0.0", u"0.00", u"0.000", u"0.0000", u"0.00000", u"0.000000", u"0.0000000", u"0.00000000"},
    {u"0E+01", u"0.0E+01", u"0.00E+01", u"0.000E+01", u"0.0000E+01", u"0.00000E+01", u"0.000000E+01",
     u"0.0000000E+01", u"0.00000000E+01"},
    {u"0'-0\" ", u"0'-0.0\" ", u"0'-0.00\" ", u"0'-0.000\" ", u"0'-0.0000\" ", u"0'-0.00000\" ", u"0'-0.000000\" ",
     u"0'-0.0000000\" ", u"0'-0.00000000\" "},
    {u"0'-0\" ", u"0'-0 1/2\"  ", u"0'-0 1/4\"  ", u"0'-0 1/8\"  ", u"0'-0 1/16\" ", u"0'-0 1/32\" ",
     u"0'-0 1/64\" ", u"0'-0 1/128\"", u"0'-0 1/256\""},
    {u"0", u"0 1/2  ", u"0 1/4  ", u"0 1/8  ", u"0 1/16 ", u"0 1/32 ", u"0 1/64 ", u"0 1/128", u"0 1/256"},
    // angular: degrees/minutes/seconds, grads, radians
    {u"0d", u"0d00'", u"0d00'00\" ", u"0d00'00.0\" ", u"0d00'00.00\" ", u"0d00'00.000\" ", u"0d00'00.0000\" ",
     u"0d00'00.00000\" ", u"0d00'00.000000\" "},
    {u"0g", u"0.0g", u"0.00g", u"0.000g", u"0.0000g", u"0.00000g", u"0.000000g", u"0.0000000g", u"0.00000000g"},
    {u"0r", u"0.0r", u"0.00r", u"0.000r", u"0.0000r", u"0.00000r", u"0.000000r", u"0.0000000r", u"0.00000000r"},
};

// Maps the stored linear format, counted from 1, to a row of kPrecisionTexts. Format 2 is decimal
// and takes row 0 through the default, as does any unknown value.
int LinearPrecisionRow(int32_t format) {
    switch (format) {
        case 1: return 1;
        case 3: return 2;
        case 4: return 3;
        case 5: return 4;
        default: return 0;
    }
}
// Formats 1, 2 and 3 take rows 5, 6 and 7. Format 0, degrees, uses the plain decimal texts of row
// 0, and so does any value out of range.
int AngularPrecisionRow(int32_t format) { return format >= 1 && format <= 3 ? 4 + format : 0; }

// Replaces the texts but keeps the precision number: after a change from decimal to fractional,
// precision 3 goes from "0.000" to "0 1/8". A precision outside 0 to 8 leaves the box without a
// selection.
void FillPrecision(HWND dialog, int id, int row, int32_t precision) {
    SendDlgItemMessage(dialog, id, CB_RESETCONTENT, 0, 0);
    for (const char16_t* text : kPrecisionTexts[row])
        SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendDlgItemMessage(dialog, id, CB_SETCURSEL, WPARAM(precision), 0);
}

// Adds the translated texts in the order given. The positions are what the page stores, so the
// order of the keys in a call is part of the data format.
void AddKeys(HWND dialog, int id, std::initializer_list<const char16_t*> keys) {
    for (const char16_t* key : keys)
        SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DlgText(key)));
}

// Gives -1 when nothing is selected; callers test for that before storing.
LRESULT Selection(HWND dialog, int id) { return SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0); }

// Reads at most 11 characters. The result of the read is not tested: v starts at 0, which is the
// answer if the call leaves it alone.
double ReadPageNumber(HWND dialog, int id) {
    double v = 0.0;
    GetDlgItemDouble(dialog, id, kPageNumberLimit, &v);
    return v;
}

// Paints one entry of an arrow box, a small picture followed by its translated name. It serves the
// closed box as well as the open list, and the entry's position is the arrow kind.
void DrawArrowEntry(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    const bool focus = (item.itemState & ODS_FOCUS) != 0;
    if (item.itemAction == ODA_FOCUS) {
        FrameItemFocus(item);
        return;
    }
    if (!(item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) || item.itemID == UINT(-1)) return;
    // A position beyond the known kinds is painted as kind 0, the same fallback FillGeometry uses
    // for the selection.
    const int kind = int(item.itemID) < kDimArrowKinds ? int(item.itemID) : 0;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    // Saves the font, colours and clipping, which are all changed below and must not reach the
    // next entry.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom);
    HBRUSH brush = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc->FillRect(&item.rcItem, brush);
    DeleteObject(brush);
    // Centres a height of 10 pixels in the row: a row 15 high at top 30 puts the picture at 30 + 5
    // / 2 = 32.
    DrawDialogBitmap(dc, kBitmapDimArrow0 + kind, 7, item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - 10) / 2);
    dc->SelectObject(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    char16_t key[24];
    FormatText(key, std::size(key), u"DIMS_ARR_%d", kind);
    // Translated while painting, since the box itself holds only the keys.
    const char16_t* text = DlgText(key);
    dc->TextOut(item.rcItem.left + 23, item.rcItem.top + 2, text, int(std::char_traits<char16_t>::length(text)));
    dc->RestoreDC(saved);
    // Comes last, after the saved state is back, so the background fill cannot cover the frame.
    if (focus) FrameItemFocus(item);
}

// Loads the geometry page from the style: the three arrow boxes, the centre mark and the sizes.
void FillGeometry(HWND dialog, const DrDbDimStyle& s) {
    for (int id : {kArrow1, kArrow2, kArrowLeader}) {
        char16_t key[24];
        for (int kind = 0; kind < kDimArrowKinds; ++kind) {
            FormatText(key, std::size(key), u"DIMS_ARR_%d", kind);
            // Adds the bare key as the entry's text. It is never shown, because DrawArrowEntry
            // builds the visible text from the entry's position.
            SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(key));
        }
        const int32_t kind = id == kArrow1 ? s.GetFirstArrow() : id == kArrow2 ? s.GetSecondArrow() : s.GetLeaderArrow();
        SendDlgItemMessage(dialog, id, CB_SETCURSEL, WPARAM(kind >= 0 && kind < kDimArrowKinds ? kind : 0), 0);
    }
    AddKeys(dialog, kMarkKind, {u"DIMS_NONE", u"DIMS_MARK", u"DIMS_LINE"});
    const double mark = s.GetCenterMark();
    // One signed number holds both the type and the size of the centre mark: above zero is a mark,
    // below zero lines, zero none. A value of -2.5 selects "line" and shows the size 2.5.
    SendDlgItemMessage(dialog, kMarkKind, CB_SETCURSEL, mark > 0 ? 1 : mark < 0 ? 2 : 0, 0);
    SetDlgItemNumber(dialog, kMarkSize, std::fabs(mark));
    SetDlgItemNumber(dialog, kExtBeyond, s.GetExtensionBeyond());
    SetDlgItemNumber(dialog, kExtOffset, s.GetExtensionOffset());
    SetDlgItemNumber(dialog, kArrowSize, s.GetArrowSize());
    SetDialogTexts(dialog, u"DG_DS_CAPGEOM",
                   {{211, u"DG_DS_EXT"}, {216, u"DG_DS_EXTEXT"}, {218, u"DG_DS_EXTOFF"}, {241, u"DG_DS_ARROW"},
                    {242, u"DG_DS_ARR1"}, {244, u"DG_DS_ARR2"}, {246, u"DG_DS_ARRLEADER"}, {248, u"DG_DS_ARRSIZE"},
                    {231, u"DG_DS_CMARK"}, {232, u"DG_DS_CMARKTYPE"}, {234, u"DG_DS_CMARKSIZE"}});
}

// Stores the fields of the geometry page on OK. The first and second arrow are missing here
// because OnPageChoice stores them as soon as they are picked; the leader arrow is stored only
// here.
void StoreGeometry(HWND dialog, DrDbDimStyle& s) {
    s.SetExtensionBeyond(ReadPageNumber(dialog, kExtBeyond));
    s.SetExtensionOffset(ReadPageNumber(dialog, kExtOffset));
    s.SetArrowSize(ReadPageNumber(dialog, kArrowSize));
    const double size = std::fabs(ReadPageNumber(dialog, kMarkSize));
    const LRESULT kind = Selection(dialog, kMarkKind);
    // Puts type and size back into one signed number: lines with size 2.5 give -2.5. With type
    // none the size is dropped and 0 is stored.
    s.SetCenterMark(kind == 1 ? size : kind == 2 ? -size : 0.0);
    const LRESULT leader = Selection(dialog, kArrowLeader);
    if (leader >= 0) s.SetLeaderArrowKind(int32_t(leader));
}

// Loads the text page. The text styles are listed in the table's own order, and the style's own
// one is found by its display name.
void FillText(HWND dialog, const DrDbDimStyle& s) {
    DrDbSymbolTable* styles = g_dim.drawing ? g_dim.drawing->GetTable(kTableTextStyle) : nullptr;
    const std::u16string own = s.GetTextStyle() ? s.GetTextStyle()->GetDisplayName() : u"";
    // The first entry stands in when the dimension style has no text style or its name is not
    // found.
    LRESULT chosen = 0;
    for (DrDbTableRecord* r = styles ? styles->GetFirstRecord() : nullptr; r; r = DrDbSymbolTable::NextRecord(r)) {
        const std::u16string name = r->GetDisplayName();
        const LRESULT at = SendDlgItemMessage(dialog, kTextStyle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        if (s.GetTextStyle() && name == own) chosen = at;
    }
    SendDlgItemMessage(dialog, kTextStyle, CB_SETCURSEL, WPARAM(chosen), 0);
    AddKeys(dialog, kVertical, {u"DIMS_CENTERED", u"DIMS_ABOVE"});
    SendDlgItemMessage(dialog, kVertical, CB_SETCURSEL, s.GetVerticalPlacement() ? 1 : 0, 0);
    AddKeys(dialog, kAlignment, {u"DIMS_HORIZ", u"DIMS_ALIGNED"});
    // The list order is the reverse of the stored value: a nonzero alignment is horizontal, entry
    // 0, and zero is aligned, entry 1. StoreText turns it round in the same way.
    SendDlgItemMessage(dialog, kAlignment, CB_SETCURSEL, s.GetTextAlignment() ? 0 : 1, 0);
    SetDlgItemNumber(dialog, kTextHeight, s.GetTextHeight());
    SetDlgItemNumber(dialog, kTextOffset, std::fabs(s.GetTextOffset()));
    // The sign of the offset holds the frame: -0.6 shows as 0.6 with the frame box checked.
    CheckDlgButton(dialog, kFrame, s.GetTextOffset() < 0 ? BST_CHECKED : BST_UNCHECKED);
    SetDialogTexts(dialog, u"DG_DS_CAPTEXT",
                   {{301, u"DG_DS_TEXT"}, {302, u"DG_DS_TSTYLE"}, {306, u"DG_DS_TH"}, {kFrame, u"DG_DS_TRECT"},
                    {311, u"DG_DS_TPLACE"}, {312, u"DG_DS_TVERT"}, {314, u"DG_DS_TALIGN"}, {316, u"DG_DS_TOFF"}});
}

// Stores the text page on OK. A drop-down without a selection leaves its setting as it was.
void StoreText(HWND dialog, DrDbDimStyle& s) {
    s.SetTextHeight(ReadPageNumber(dialog, kTextHeight));
    const double offset = std::fabs(ReadPageNumber(dialog, kTextOffset));
    // Puts the frame back into the sign, after fabs has removed any minus the user typed: 0.6 with
    // a frame is stored as -0.6.
    s.SetTextOffset(IsDlgButtonChecked(dialog, kFrame) == BST_CHECKED ? -offset : offset);
    const LRESULT at = Selection(dialog, kTextStyle);
    if (at >= 0) {
        // CB_GETLBTEXT takes no length, so the buffer has to be larger than any entry; the 64
        // extra places allow for display names longer than the plain name.
        char16_t name[DrDbTableRecord::kNameCapacity + 64] = {};
        SendDlgItemMessage(dialog, kTextStyle, CB_GETLBTEXT, WPARAM(at), reinterpret_cast<LPARAM>(name));
        DrDbSymbolTable* styles = g_dim.drawing ? g_dim.drawing->GetTable(kTableTextStyle) : nullptr;
        // A name that is no longer found leaves the text style unchanged.
        if (DrDbTableRecord* r = styles ? styles->FindByName(name) : nullptr) s.SetTextStyle(r);
    }
    if (const LRESULT v = Selection(dialog, kVertical); v >= 0) s.SetVerticalPlacement(v != 0 ? 1 : 0);
    if (const LRESULT h = Selection(dialog, kAlignment); h >= 0) s.SetTextAlignment(h == 0 ? 1 : 0);
}

// A separator other than a point or a comma is shown as a space, the third entry. kSeparators is
// the way back and must keep the same order.
int SeparatorEntry(int32_t c) { return c == u'.' ? 0 : c == u',' ? 1 : 2; }
constexpr char16_t kSeparators[] = {u'.', u',', u' '};

// Loads the units page. The formats are selected first and the precision boxes filled to match,
// since their texts depend on the format.
void FillUnits(HWND dialog, const DrDbDimStyle& s) {
    AddKeys(dialog, kLinearFormat, {u"DIMS_SCIENTIFIC", u"DIMS_DECIMAL", u"DIMS_ENGINEER", u"DIMS_ARCHITEC",
                                    u"DIMS_FRACTION"});
    // The linear format counts from 1 and the list from 0, so decimal, format 2, is entry 1. The
    // angular format below counts from 0 and needs no shift.
    SendDlgItemMessage(dialog, kLinearFormat, CB_SETCURSEL, WPARAM(s.GetLinearFormat() - 1), 0);
    FillPrecision(dialog, kLinearPrecision, LinearPrecisionRow(s.GetLinearFormat()), s.GetLinearPrecision());
    AddKeys(dialog, kSeparator, {u"DIMS_PERIOD", u"DIMS_COMMA", u"DIMS_SPACE"});
    SendDlgItemMessage(dialog, kSeparator, CB_SETCURSEL, WPARAM(SeparatorEntry(s.GetDecimalSeparator())), 0);
    AddKeys(dialog, kAngularFormat, {u"AUNIT_DEGREE", u"AUNIT_DMS", u"AUNIT_GRAD", u"AUNIT_RADIAN"});
    SendDlgItemMessage(dialog, kAngularFormat, CB_SETCURSEL, WPARAM(s.GetAngularFormat()), 0);
    FillPrecision(dialog, kAngularPrecision, AngularPrecisionRow(s.GetAngularFormat()), s.GetAngularPrecision());
    SetDlgItemNumber(dialog, kRound, s.GetRounding());
    SetDlgItemNumber(dialog, kMeasureScale, s.GetMeasurementScale());
    SetDlgItemNumber(dialog, kOverallScale, s.GetOverallScale());
    char16_t prefix[DrDbDimStyle::kTemplateCapacity] = {}, suffix[DrDbDimStyle::kTemplateCapacity] = {};
    // Splits the stored template into the part before the measured value and the part after it;
    // StoreUnits joins them again.
    s.SplitTextTemplate(prefix, suffix);
    SetDlgItemText(dialog, kPrefix, prefix);
    SetDlgItemText(dialog, kSuffix, suffix);
    CheckDlgButton(dialog, kLinearZeros, (s.GetLinearFlags() & kSuppressLinearZeros) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kAngularZeros, (s.GetAngularFlags() & kSuppressAngularZeros) ? BST_CHECKED : BST_UNCHECKED);
    SetDialogTexts(dialog, u"DG_DS_CAPUNIT",
                   {{401, u"DG_DS_LUNIT"}, {402, u"DG_DS_LUFMT"}, {404, u"DG_DS_LUPREC"}, {406, u"DG_DS_LUDEC"},
                    {408, u"DG_DS_ROUND"}, {410, u"DG_DS_PREFIX"}, {412, u"DG_DS_SUFFIX"}, {414, u"DG_DS_MSCALE"},
                    {kLinearZeros, u"DG_DS_SUPZERO"}, {421, u"DG_DS_AUNITS"}, {422, u"DG_DS_AUFMT"},
                    {424, u"DG_DS_AUPREC"}, {kAngularZeros, u"DG_DS_SUPZERO"}, {451, u"DG_DS_SCALE"}});
}

// Stores the numbers, the affixes and the check boxes on OK. Formats, precisions and the separator
// are not read here, because OnPageChoice has stored them already.
void StoreUnits(HWND dialog, DrDbDimStyle& s) {
    s.SetRounding(ReadPageNumber(dialog, kRound));
    char16_t prefix[kAffixLimit] = {}, suffix[kAffixLimit] = {};
    GetDlgItemText(dialog, kPrefix, prefix, kAffixLimit);
    GetDlgItemText(dialog, kSuffix, suffix, kAffixLimit);
    // The "<>" marks the place of the measured value: prefix "R" and suffix " mm" give "R<> mm".
    std::u16string text = std::u16string(prefix) + u"<>" + suffix;
    // The cut takes from the end, so the suffix suffers and the "<>" survives: the longest prefix,
    // 11 characters, plus 2 makes 13 and leaves two for the suffix.
    if (text.size() > kTemplateLength) text.resize(kTemplateLength);
    s.SetTextTemplate(text.c_str());
    s.SetMeasurementScale(ReadPageNumber(dialog, kMeasureScale));
    s.SetOverallScale(ReadPageNumber(dialog, kOverallScale));
    const bool linear = IsDlgButtonChecked(dialog, kLinearZeros) == BST_CHECKED;
    const bool angular = IsDlgButtonChecked(dialog, kAngularZeros) == BST_CHECKED;
    // Sets or clears the one bit and keeps the rest: flags of 12 with the box cleared become 12 &
    // ~8 = 4.
    s.SetLinearFlags(linear ? s.GetLinearFlags() | kSuppressLinearZeros : s.GetLinearFlags() & ~kSuppressLinearZeros);
    s.SetAngularFlags(angular ? s.GetAngularFlags() | kSuppressAngularZeros
                              : s.GetAngularFlags() & ~kSuppressAngularZeros);
}

// A drop-down change of a page, stored at once.
void OnPageChoice(HWND dialog, int id, DrDbDimStyle& s) {
    const LRESULT at = Selection(dialog, id);
    // Nothing selected, so nothing to store.
    if (at < 0) return;
    switch (id) {
        case kArrow1:
            // The second arrow follows the first as long as the two are equal: with 2 and 2,
            // picking 5 sets both to 5; with 2 and 3, the second stays 3. The comparison has to
            // come before the first arrow is stored, or the old equality would be lost.
            if (s.GetFirstArrow() == s.GetSecondArrow()) {
                s.SetSecondArrowKind(int32_t(at));
                // Selecting an entry by message sends no CBN_SELCHANGE, so this does not call the
                // function again.
                SendDlgItemMessage(dialog, kArrow2, CB_SETCURSEL, WPARAM(at), 0);
            }
            s.SetFirstArrowKind(int32_t(at));
            break;
        case kArrow2: s.SetSecondArrowKind(int32_t(at)); break;
        case kLinearFormat:
            // Back from the list position to the format counted from 1. The precision texts are
            // then replaced, as they belong to the format.
            s.SetLinearFormat(int32_t(at) + 1);
            FillPrecision(dialog, kLinearPrecision, LinearPrecisionRow(s.GetLinearFormat()), s.GetLinearPrecision());
            break;
        case kLinearPrecision: s.SetLinearPrecision(int32_t(at)); break;
        // The limit of 2 keeps the position inside kSeparators.
        case kSeparator: s.SetDecimalSeparator(kSeparators[std::min<LRESULT>(at, 2)]); break;
        case kAngularFormat:
            s.SetAngularFormat(int32_t(at));
            FillPrecision(dialog, kAngularPrecision, AngularPrecisionRow(s.GetAngularFormat()), s.GetAngularPrecision());
            break;
        case kAngularPrecision: s.SetAngularPrecision(int32_t(at)); break;
        // The other boxes, such as the leader arrow, the mark type and the text placement, wait
        // for OK and are read by the Store functions.
        default: break;
    }
}

// The page is the template id, given as the dialog's parameter.
INT_PTR PageDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Static because later messages do not carry the page. One variable is enough, since the pages
    // are modal and only one can be open; WM_INITDIALOG sets it before OK can use it.
    static int page = 0;
    DrDbDimStyle* style = g_dim.edited;
    switch (message) {
        case WM_INITDIALOG:
            page = int(lParam);
            // Without an edited style the page opens empty, and the later steps skip it too.
            if (!style) return 1;
            if (page == kDimGeometryTemplate) FillGeometry(dialog, *style);
            else if (page == kDimTextTemplate) FillText(dialog, *style);
            else FillUnits(dialog, *style);
            return 1;
        // Asked for before WM_INITDIALOG for the arrow boxes, so the height is fixed and does not
        // depend on the page.
        case WM_MEASUREITEM: {
            auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            if (item) item->itemHeight = 15;
            return 1;
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (!item || (item->CtlID != kArrow1 && item->CtlID != kArrow2 && item->CtlID != kArrowLeader)) return 0;
            DrawArrowEntry(*item);
            return 1;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            if (id == kDlgOk) {
                // In a read-only drawing nothing is stored, but the page still closes with 1.
                if (style && !ReadOnly()) {
                    if (page == kDimGeometryTemplate) StoreGeometry(dialog, *style);
                    else if (page == kDimTextTemplate) StoreText(dialog, *style);
                    else StoreUnits(dialog, *style);
                }
                EndDialog(dialog, 1);
                return 1;
            }
            if (id == kDlgCancel) {
                EndDialog(dialog, 0);
                return 1;
            }
            // A drop-down choice goes into the style right away and stays there even if the page
            // is then closed without OK.
            if (HIWORD(wParam) == CBN_SELCHANGE && style && !ReadOnly()) OnPageChoice(dialog, id, *style);
            return 0;
        }
        case WM_CLOSE: EndDialog(dialog, 0); return 1;
        default: return 0;
    }
}

}  // namespace

namespace dlg {

// Prepares the shared state and the preview block, runs the manager and takes everything down in
// reverse. Without a drawing it returns false before anything is changed. The result tells only
// whether OK closed the dialog.
bool RunDimStyleDialog(DrWindow* window) {
    const DrCommandContext c(window);
    DrDrawing* drawing = c.GetDrawing();
    if (!drawing) return false;
    // Events stay off for the whole run; the former setting is put back at the end rather than
    // simply switched on, in case the caller had them off already.
    const bool eventsWere = SetEventsEnabled(false);
    g_dim.window = window;
    g_dim.drawing = drawing;
    // Done before the dialog opens, as the list shows the use counts and DeleteStyle refuses a
    // style with any. The drawing has to be set in g_dim before Styles is called below.
    drawing->CountRecordUses();
    DrDbDimStyleTable* table = Styles();
    SetEdited(table ? table->GetCurrentStyle() : nullptr);
    DrDbBlockTable* blocks = drawing->GetBlockTable();
    // The preview's sample dimensions are no change of the user's: the
    // drawing keeps the modified mark it had.
    const bool wasModified = drawing->IsModified();
    bool existed = false;
    g_dim.preview = blocks ? blocks->AddBlock(kPreviewBlockName, &existed) : nullptr;
    // A block that was there before is not this dialog's own. Dropping the pointer means it is
    // neither filled with samples nor removed at the end.
    if (existed) g_dim.preview = nullptr;
    // Built before the dialog so that the preview window has something to show when it is created;
    // it needs the edited style set above.
    if (g_dim.preview) BuildDimStylePreview(g_dim.preview, g_dim.edited, g_kind);
    const INT_PTR result = DialogBoxParam(nullptr, kDimStyleTemplate, c.Hwnd(), DimStyleDlgProc, 0);
    // The window goes first, because it shows the block removed next.
    DeletePreviewWindow(g_dim.previewWindow);
    if (g_dim.preview) {
        blocks->RemoveBlock(g_dim.preview);
        drawing->SetModified(wasModified);
    }
    g_dim = DimState{};
    // DrDbDimStyle keeps its own pointer to the edited style, which clearing g_dim does not reach.
    DrDbDimStyle::SetDialogStyle(nullptr);
    // The window's dimensions may look different now, as style changes take effect even after
    // Cancel.
    c.Invalidate();
    c.TakeFocus();
    SetEventsEnabled(eventsWere);
    return result == 1;
}

int DimStylePreviewKind() { return g_kind; }

// Unlike the clean-up after a run, this also forgets the position and the preview kind.
void ResetDimStyleDialogState() {
    g_dim = DimState{};
    g_place = DrDialogGeometry{};
    g_kind = 0;
}

// Registers the manager and its three pages. The ids must match the enums, and the list and combo
// boxes must stay unsorted, because their positions are used as values or set by the code that
// fills them.
void RegisterDimStyleTemplates() {
    constexpr DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    constexpr DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    constexpr DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
    constexpr DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    // The arrow boxes are owner-drawn but keep strings, so the keys added by FillGeometry are
    // copied into the box and its local buffer can be used again for the next one.
    constexpr DWORD arrows = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP;
    constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    {
        DialogTemplate t;
        t.style = style;
        t.cx = 330;
        t.cy = 221;
        t.caption = u"Dimension Styles";
        t.items = {
            {kList, u"LISTBOX", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
             7, 7, 140, 150, u""},
            {kKind, u"COMBOBOX", list, 154, 7, 169, 80, u""},
            {kPreview, u"STATIC", SS_OWNERDRAW | SS_SUNKEN, 154, 25, 169, 132, u""},
            {105, u"STATIC", SS_LEFT, 7, 164, 70, 8, u"Current Dimstyle:"},
            {kCurrentName, u"STATIC", SS_LEFT, 80, 164, 67, 8, u""},
            {kGeometry, u"BUTTON", push, 154, 162, 53, 14, u"Geometry"},
            {kText, u"BUTTON", push, 212, 162, 53, 14, u"Text"},
            {kUnits, u"BUTTON", push, 270, 162, 53, 14, u"Units"},
            {kNew, u"BUTTON", push, 7, 180, 44, 14, u"New"},
            {kDelete, u"BUTTON", push, 55, 180, 44, 14, u"Delete"},
            {kRename, u"BUTTON", push, 103, 180, 44, 14, u"Rename"},
            {kSetCurrent, u"BUTTON", push, 154, 180, 60, 14, u"Set Current"},
            {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 163, 200, 50, 14, u"OK"},
            {kDlgCancel, u"BUTTON", push, 218, 200, 50, 14, u"Cancel"},
            {kDlgHelp, u"BUTTON", push, 273, 200, 50, 14, u"Help"},
        };
        RegisterDialogTemplate(kDimStyleTemplate, std::move(t));
    }
    {
        // The pages open at a fixed offset of 30 by 20 units. The manager has none, since its
        // place is remembered from run to run.
        DialogTemplate t;
        t.style = style;
        t.x = 30;
        t.y = 20;
        t.cx = 250;
        t.cy = 188;
        t.caption = u"Geometry";
        t.items = {
            {211, u"BUTTON", BS_GROUPBOX, 7, 7, 236, 44, u"Extention Lines"},
            {216, u"STATIC", SS_LEFT, 14, 20, 150, 8, u"Extend beyond dim lines :"},
            {kExtBeyond, u"EDIT", edit, 170, 18, 66, 12, u""},
            {218, u"STATIC", SS_LEFT, 14, 35, 150, 8, u"Offset from origin :"},
            {kExtOffset, u"EDIT", edit, 170, 33, 66, 12, u""},
            {241, u"BUTTON", BS_GROUPBOX, 7, 55, 236, 76, u"Arrowheads"},
            {242, u"STATIC", SS_LEFT, 14, 68, 42, 8, u"1st :"},
            {kArrow1, u"COMBOBOX", arrows, 60, 66, 176, 120, u""},
            {244, u"STATIC", SS_LEFT, 14, 84, 42, 8, u"2nd :"},
            {kArrow2, u"COMBOBOX", arrows, 60, 82, 176, 120, u""},
            {246, u"STATIC", SS_LEFT, 14, 100, 42, 8, u"Leader :"},
            {kArrowLeader, u"COMBOBOX", arrows, 60, 98, 176, 120, u""},
            {248, u"STATIC", SS_LEFT, 14, 116, 150, 8, u"Arrow size :"},
            {kArrowSize, u"EDIT", edit, 170, 114, 66, 12, u""},
            {231, u"BUTTON", BS_GROUPBOX, 7, 135, 236, 28, u"Center Marks for Circles"},
            {232, u"STATIC", SS_LEFT, 14, 147, 30, 8, u"Type :"},
            {kMarkKind, u"COMBOBOX", list, 46, 145, 70, 60, u""},
            {234, u"STATIC", SS_LEFT, 124, 147, 40, 8, u"Size :"},
            {kMarkSize, u"EDIT", edit, 170, 145, 66, 12, u""},
            {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 193, 168, 50, 14, u"OK"},
        };
        RegisterDialogTemplate(kDimGeometryTemplate, std::move(t));
    }
    {
        // The labels use numbers that FillText addresses directly when it sets their texts, so
        // both places have to change together.
        DialogTemplate t;
        t.style = style;
        t.x = 30;
        t.y = 20;
        t.cx = 250;
        t.cy = 156;
        t.caption = u"Text";
        t.items = {
            {301, u"BUTTON", BS_GROUPBOX, 7, 7, 236, 60, u"Text Appearance"},
            {302, u"STATIC", SS_LEFT, 14, 20, 84, 8, u"Text style :"},
            {kTextStyle, u"COMBOBOX", list, 100, 18, 136, 80, u""},
            {306, u"STATIC", SS_LEFT, 14, 36, 84, 8, u"Text height :"},
            {kTextHeight, u"EDIT", edit, 100, 34, 60, 12, u""},
            {kFrame, u"BUTTON", check, 14, 51, 180, 10, u"Draw frame around text"},
            {311, u"BUTTON", BS_GROUPBOX, 7, 71, 236, 60, u"Text Placement"},
            {312, u"STATIC", SS_LEFT, 14, 84, 84, 8, u"Vertical :"},
            {kVertical, u"COMBOBOX", list, 100, 82, 136, 50, u""},
            {314, u"STATIC", SS_LEFT, 14, 100, 84, 8, u"Alignment :"},
            {kAlignment, u"COMBOBOX", list, 100, 98, 136, 50, u""},
            {316, u"STATIC", SS_LEFT, 14, 116, 84, 8, u"Offset from dim line :"},
            {kTextOffset, u"EDIT", edit, 100, 114, 60, 12, u""},
            {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 193, 136, 50, 14, u"OK"},
        };
        RegisterDialogTemplate(kDimTextTemplate, std::move(t));
    }
    {
        // The tallest page, with separate groups for linear and angular dimensions. The overall
        // scale stands below both because it belongs to neither.
        DialogTemplate t;
        t.style = style;
        t.x = 30;
        t.y = 20;
        t.cx = 250;
        t.cy = 253;
        t.caption = u"Units";
        t.items = {
            {401, u"BUTTON", BS_GROUPBOX, 7, 7, 236, 136, u"Linear Dimensions"},
            {402, u"STATIC", SS_LEFT, 14, 20, 84, 8, u"Unit format :"},
            {kLinearFormat, u"COMBOBOX", list, 100, 18, 136, 80, u""},
            {404, u"STATIC", SS_LEFT, 14, 36, 84, 8, u"Precision :"},
            {kLinearPrecision, u"COMBOBOX", list, 100, 34, 136, 100, u""},
            {406, u"STATIC", SS_LEFT, 14, 52, 84, 8, u"Decimal separator :"},
            {kSeparator, u"COMBOBOX", list, 100, 50, 136, 60, u""},
            {408, u"STATIC", SS_LEFT, 14, 68, 84, 8, u"Round off :"},
            {kRound, u"EDIT", edit, 100, 66, 60, 12, u""},
            {410, u"STATIC", SS_LEFT, 14, 84, 84, 8, u"Prefix :"},
            {kPrefix, u"EDIT", edit, 100, 82, 60, 12, u""},
            {412, u"STATIC", SS_LEFT, 14, 100, 84, 8, u"Suffix :"},
            {kSuffix, u"EDIT", edit, 100, 98, 60, 12, u""},
            {414, u"STATIC", SS_LEFT, 14, 116, 84, 8, u"Measurement Scale :"},
            {kMeasureScale, u"EDIT", edit, 100, 114, 60, 12, u""},
            {kLinearZeros, u"BUTTON", check, 14, 130, 180, 10, u"Supress trailing zeros"},
            {421, u"BUTTON", BS_GROUPBOX, 7, 147, 236, 60, u"Angular Dimensions"},
            {422, u"STATIC", SS_LEFT, 14, 160, 84, 8, u"Unit format :"},
            {kAngularFormat, u"COMBOBOX", list, 100, 158, 136, 80, u""},
            {424, u"STATIC", SS_LEFT, 14, 176, 84, 8, u"Precision :"},
            {kAngularPrecision, u"COMBOBOX", list, 100, 174, 136, 100, u""},
            {kAngularZeros, u"BUTTON", check, 14, 192, 180, 10, u"Supress trailing zeros"},
            {451, u"STATIC", SS_LEFT, 7, 215, 130, 8, u"Overall scale for dim. features :"},
            {kOverallScale, u"EDIT", edit, 140, 213, 60, 12, u""},
            {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 193, 233, 50, 14, u"OK"},
        };
        RegisterDialogTemplate(kDimUnitsTemplate, std::move(t));
    }
}

}  // namespace dlg
