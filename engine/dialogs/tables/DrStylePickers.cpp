// The block, text style and point type pickers: the sorted record lists
// with their " " entry for none, the previews and the point type's bits and
// relative size.
#include "dialogs/tables/DrStylePickers.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "commands/framework/DrCommandContext.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbPntStyle.h"
#include "database/styles/DrDbPntStyleTable.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/tables/DrTableType.h"
#include "database/tables/RecordCompare.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "entities/basic/DrPropText.h"
#include "entities/shapes/DrDbPoint.h"
#include "entities/text/DrDbText.h"
#include "gdi/gdi.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "view/CCoordSpace.h"

using namespace os;

namespace {

// Runs three modal pickers: a block list, a text style list and an editor for a point's type and
// size. Their Run functions check the arguments, load g_pick, open the dialog and copy the result
// to the caller only when the dialog ends with 1; EndPicker then drops the preview. ListDlgProc
// serves both lists and switches on g_pick.textStyles, while PointDlgProc serves the point type.
// Since they share g_pick, one picker must finish before the next starts, and the templates must
// be registered before any of them opens.
constexpr int kList = 102, kListGroup = 103, kListPreview = 104;
// Numbers such as 102 to 104 repeat those of the list dialogs; this works because the ids are
// looked up within one dialog only.
constexpr int kShapeLabel = 101, kShape = 102, kOptions = 103, kCircle = 104, kSquare = 105, kRhomb = 106,
              kFilled = 107, kSizeLabel = 109, kSize = 110, kUnit = 111, kPointGroup = 112, kPointPreview = 113;
constexpr int kBlockTopic = 30, kTextStyleTopic = 31, kPointTypeTopic = 32;
// A block flag bit; Listed keeps blocks that carry it out of the list.
constexpr uint32_t kTopFlag = 0x80000000u;
// A longer sample text is cut to this many units when the text style picker starts.
constexpr size_t kPreviewTextMax = 64;
// The low five bits of a point type hold the shape, which is also the combo index; the option
// flags are kept apart from them. For type 35, 35 & 0x1F is 3, the fourth entry.
constexpr int32_t kShapeMask = 0x1F;

// One picker's state while it runs.
struct PickerState {
    DrWindow* window = nullptr;
    // Source of the listed records. The point type picker leaves it null, as it lists none.
    DrDrawing* drawing = nullptr;
    // Follows the list selection; null stands for the " " entry. It starts as the caller's record,
    // so OK without a new selection hands that one back.
    DrDbTableRecord* chosen = nullptr;
    std::unique_ptr<DrDrawing> preview;  // text style and point type pickers
    // An entity in the model space of preview, set only by the text style picker and not to be
    // used once that drawing is gone.
    DrDbText* text = nullptr;
    std::u16string previewText;
    int32_t type = 0;
    // The sign carries the unit: above zero is an absolute size, zero or below is shown as
    // relative.
    double size = 0.0;
    // Created while the dialog initialises, destroyed by EndPicker.
    DrWindow* previewWindow = nullptr;
    // Selects table, sample, texts, help topic and remembered position in the code that both lists
    // share.
    bool textStyles = false;
};
PickerState g_pick;
// Separate places, kept for as long as the program runs, so the two lists do not move each other
// although they share a dialog procedure.
DrDialogGeometry g_blockPlace, g_textStylePlace, g_pointPlace;

// Gives a sample drawing with a white foreground on black, independent of the colours in the
// user's drawing.
std::unique_ptr<DrDrawing> NewPreviewDrawing() {
    auto drawing = std::make_unique<DrDrawing>();
    drawing->Reset();
    drawing->Settings().modelForegroundColor = 0xFFFFFF;
    drawing->Settings().modelBackgroundColor = 0;
    return drawing;
}

// Null without a drawing or table; FillRecords then shows just the " " entry and RecordById finds
// nothing.
DrDbSymbolTable* PickerTable() {
    if (!g_pick.drawing) return nullptr;
    return g_pick.textStyles ? g_pick.drawing->GetTable(kTableTextStyle) : g_pick.drawing->GetBlockTable();
}

// Text styles are all listed. The cast to a block is valid because with textStyles off the records
// come from the block table.
bool Listed(const DrDbTableRecord& r) {
    if (g_pick.textStyles) return true;
    const auto& block = static_cast<const DrDbBlock&>(r);
    return block.IsOrdinary() && (block.GetFlags() & kTopFlag) == 0;
}

// Turns a list item's data back into a record by walking the table. Id 0 belongs to the " " entry
// and gives null.
DrDbTableRecord* RecordById(uint64_t id) {
    DrDbSymbolTable* table = PickerTable();
    if (!table || id == 0) return nullptr;
    for (DrDbTableRecord* r = table->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
        if (r->SameId(id)) return r;
    return nullptr;
}

// Shows g_pick.chosen in the preview. Text styles are applied to a sample text in the private
// drawing, whereas a block is shown directly from the caller's drawing.
void ShowChoice(HWND dialog) {
    if (g_pick.textStyles) {
        DrDbText* text = g_pick.text;
        auto* style = static_cast<DrDbTextStyle*>(g_pick.chosen);
        if (text && style) {
            // The width factor, slant and mirroring are copied from the style one by one, because
            // the text entity has its own setters for them.
            text->SetTextStyle(style);
            text->SetWidthFactor(style->GetWidthFactor());
            text->SetOblique(style->GetOblique());
            text->SetBackward((style->GetFlags() & kTextStyleBackward) != 0);
            text->SetUpsideDown((style->GetFlags() & kTextStyleUpsideDown) != 0);
            text->SetText(g_pick.previewText.c_str());
        } else if (text) {
            // With no style chosen the sample is emptied, so the former style does not stay on
            // view.
            text->SetText(u"");
        }
        // The extents below are taken from the regenerated text.
        if (text) text->Regen();
        if (g_pick.preview) SetPreviewExtents(g_pick.previewWindow, g_pick.preview->GetModelSpace());
    } else if (g_pick.previewWindow) {
        // For the " " entry chosen is null, so the window is given no block.
        DrCommandContext(*g_pick.previewWindow).SetBlock(static_cast<DrDbBlock*>(g_pick.chosen), false);
    }
    InvalidateRect(GetDlgItem(dialog, kListPreview), nullptr, true);
}

void FillRecords(HWND dialog) {
    HWND list = GetDlgItem(dialog, kList);
    std::vector<DrDbTableRecord*> records;
    if (DrDbSymbolTable* table = PickerTable())
        for (DrDbTableRecord* r = table->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
            if (Listed(*r)) records.push_back(r);
    // The list box has no LBS_SORT style and appends in the order given, so the sorting has to
    // happen here. Records that compare equal keep their table order.
    std::stable_sort(records.begin(), records.end(),
                     [](const DrDbTableRecord* a, const DrDbTableRecord* b) { return CompareRecordsForIndex(a, b) < 0; });
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    // The entry for "none" goes in first, at index 0 with data 0, and the sorted records follow
    // it.
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u" "));
    SendMessage(list, LB_SETITEMDATA, 0, 0);
    // Without a chosen record the " " entry is selected. A chosen record that Listed rejects
    // leaves -1, which clears the selection, yet the record stays in g_pick.chosen.
    int selected = g_pick.chosen ? -1 : 0;
    for (DrDbTableRecord* r : records) {
        const int index = int(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(r->GetName())));
        // The id is stored rather than the pointer, and RecordById looks it up again on selection.
        SendMessage(list, LB_SETITEMDATA, WPARAM(index), LPARAM(r->m_id));
        if (r == g_pick.chosen) selected = index;
    }
    SendMessage(list, LB_SETCURSEL, WPARAM(selected), 0);
}

INT_PTR ListDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DrDialogGeometry& place = g_pick.textStyles ? g_textStylePlace : g_blockPlace;
    switch (message) {
        case WM_INITDIALOG: {
            PlaceRemembered(dialog, place, false);
            SetDialogIcons(dialog);
            HWND frame = GetDlgItem(dialog, kListPreview);
            // The block picker has no drawing of its own and starts with a null model space;
            // ShowChoice supplies the block afterwards, so the window must exist by then.
            g_pick.previewWindow = CreatePreviewWindow(frame, g_pick.preview ? g_pick.preview->GetModelSpace() : nullptr);
            if (g_pick.textStyles)
                SendDlgItemMessage(dialog, kList, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
            FillRecords(dialog);
            ShowChoice(dialog);
            if (g_pick.textStyles)
                SetDialogTexts(dialog, u"DG_SELTSTYLE",
                               {{kListGroup, u"DG_STS_PREVIEW"}, {kDlgOk, u"DG_OK"}, {kDlgCancel, u"DG_CANCEL"},
                                {kDlgHelp, u"DG_HELP"}});
            else
                SetDialogTexts(dialog, u"DG_SELBLOCK",
                               {{kListGroup, u"DG_SBL_PREVIEW"}, {kDlgOk, u"DG_OK"}, {kDlgCancel, u"DG_CANCEL"},
                                {kDlgHelp, u"DG_HELP"}});
            return 1;
        }
        // Stored on each move, so the place is known however the dialog is closed.
        case WM_MOVE: RememberPosition(dialog, place); return 1;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item && item->CtlID == kListPreview)
                FitPreviewWindow(g_pick.previewWindow, item->rcItem, g_pick.textStyles ? 0.8 : 0.95);
            return 1;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kList: {
                    const int index = int(SendDlgItemMessage(dialog, kList, LB_GETCURSEL, 0, 0));
                    // The first click of the pair has already sent LBN_SELCHANGE, so chosen is up
                    // to date and the dialog can end as with OK.
                    if (HIWORD(wParam) == LBN_DBLCLK) {
                        EndDialog(dialog, 1);
                        return 1;
                    }
                    // Drops the other notifications and an empty selection, for which the index is
                    // -1.
                    if (HIWORD(wParam) != LBN_SELCHANGE || index < 0) return 1;
                    g_pick.chosen = RecordById(uint64_t(SendDlgItemMessage(dialog, kList, LB_GETITEMDATA, WPARAM(index), 0)));
                    ShowChoice(dialog);
                    return 1;
                }
                case kDlgOk: EndDialog(dialog, 1); return 1;
                case kDlgCancel: EndDialog(dialog, 2); return 1;
                case kDlgHelp:
                    RaiseDialogHelpEvent(g_pick.window, g_pick.textStyles ? kTextStyleTopic : kBlockTopic);
                    return 1;
                default: return 0;
            }
        // The callers compare with 1 only, so 16 counts as a cancel just as 2 does.
        case WM_CLOSE: EndDialog(dialog, 16); return 1;
        default: return 0;
    }
}

// Releases what a picker built. The window goes first because it displays the drawing, and the
// text pointer is cleared because the text lives in that drawing. The chosen record, type and size
// stay behind until the next run overwrites them.
void EndPicker() {
    DeletePreviewWindow(g_pick.previewWindow);
    g_pick.previewWindow = nullptr;
    g_pick.text = nullptr;
    g_pick.preview.reset();
    g_pick.window = nullptr;
    g_pick.drawing = nullptr;
}

// Falls back to the CAD window's handle. The window is dereferenced in that case, so callers check
// it for null beforehand.
HWND OwnerOf(HWND owner, DrWindow* window) { return owner ? owner : DrCommandContext(*window).Hwnd(); }

// ---- point type -------------------------------------------------------------------

INT_PTR PointDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            PlaceRemembered(dialog, g_pointPlace, false);
            SetDialogIcons(dialog);
            HWND shape = GetDlgItem(dialog, kShape);
            // The order is fixed: an entry's index is stored as the shape bits, so pixel is 0 and
            // tick is 4.
            for (const char16_t* key : {u"DG_SPT_PIXEL", u"DG_SPT_NONE", u"DG_SPT_PLUS", u"DG_SPT_X", u"DG_SPT_TICK"})
                SendMessage(shape, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DlgText(key)));
            // Shape bits above 4 have no entry, which leaves the combo without a selection and the
            // type unchanged until the user picks a shape.
            SendMessage(shape, CB_SETCURSEL, WPARAM(g_pick.type & kShapeMask), 0);
            HWND unit = GetDlgItem(dialog, kUnit);
            for (const char16_t* key : {u"DG_SPT_ABSSIZE", u"DG_SPT_RELSIZE"})
                SendMessage(unit, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DlgText(key)));
            // A size of -5 selects the relative unit and the edit shows 5, since the sign is
            // dropped from the text. A size of 0 also comes up as relative.
            SendMessage(unit, CB_SETCURSEL, g_pick.size > 0.0 ? 0 : 1, 0);
            CheckDlgButton(dialog, kCircle, (g_pick.type & kPointCircle) ? BST_CHECKED : BST_UNCHECKED);
            CheckDlgButton(dialog, kSquare, (g_pick.type & kPointSquare) ? BST_CHECKED : BST_UNCHECKED);
            CheckDlgButton(dialog, kRhomb, (g_pick.type & kPointRhomb) ? BST_CHECKED : BST_UNCHECKED);
            CheckDlgButton(dialog, kFilled, (g_pick.type & kPointFilled) ? BST_CHECKED : BST_UNCHECKED);
            char16_t text[64];
            FormatDouble(std::fabs(g_pick.size), text, std::size(text), 4, true, true, u'.', 'f');
            SetDlgItemText(dialog, kSize, text);
            if (g_pick.preview)
                g_pick.previewWindow = CreatePreviewWindow(GetDlgItem(dialog, kPointPreview), g_pick.preview->GetModelSpace());
            SetDialogTexts(dialog, u"DG_SELPTYPE",
                           {{kShapeLabel, u"DG_SPT_POINT"}, {kOptions, u"DG_SPT_OPTIONS"}, {kCircle, u"DG_SPT_CIRCLE"},
                            {kSquare, u"DG_SPT_SQUARE"}, {kRhomb, u"DG_SPT_RHOMB"}, {kFilled, u"DG_SPT_FILLED"},
                            {kSizeLabel, u"DG_SPT_SIZE"}, {kDlgOk, u"DG_OK"}, {kDlgCancel, u"DG_CANCEL"},
                            {kDlgHelp, u"DG_HELP"}});
            return 1;
        }
        case WM_MOVE: RememberPosition(dialog, g_pointPlace); return 1;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (!item || item->CtlID != kPointPreview || !g_pick.previewWindow || !g_pick.preview) return 1;
            // The type is copied into the sample's style at each paint, so the handlers below need
            // only change g_pick.type and invalidate the preview.
            if (auto* style = static_cast<DrDbPntStyle*>(g_pick.preview->GetTable(kTablePntStyle)->GetCurrentRecord())) {
                style->SetKind(g_pick.type);
                // A fixed absolute size for a view that spans -1 to 1, so the symbol fills it
                // whatever real size is being edited.
                style->SetSize(0.9);
            }
            ResizePreviewWindow(g_pick.previewWindow, item->rcItem);
            const DrCommandContext preview(*g_pick.previewWindow);
            if (!preview.Space().IsViewLocked()) preview.ZoomRect(-1, -1, 1, 1);
            return 1;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const auto toggle = [&](int32_t bit) {
                // The check boxes flip by themselves and started out equal to their bits, so
                // flipping the bit keeps the two in step without reading the box.
                g_pick.type ^= bit;
                InvalidateRect(GetDlgItem(dialog, kPointPreview), nullptr, true);
                return INT_PTR(1);
            };
            switch (id) {
                case kShape: {
                    const int index = int(SendDlgItemMessage(dialog, kShape, CB_GETCURSEL, 0, 0));
                    // Replaces the shape and keeps the option bits: type 0x23 with index 4 becomes
                    // 0x24. An index of -1 would set all bits, hence the test.
                    if (index >= 0) g_pick.type = (g_pick.type & ~kShapeMask) | index;
                    InvalidateRect(GetDlgItem(dialog, kPointPreview), nullptr, true);
                    return 1;
                }
                case kCircle: return toggle(kPointCircle);
                case kSquare: return toggle(kPointSquare);
                case kRhomb: return toggle(kPointRhomb);
                case kFilled: return toggle(kPointFilled);
                // The type has been kept current by the other handlers; size and unit are read
                // only now, so changing them does not affect the preview.
                case kDlgOk: {
                    // Holds 11 characters and the terminator; longer input is cut there.
                    char16_t text[12] = {};
                    GetDlgItemText(dialog, kSize, text, int(std::size(text)));
                    // A typed minus sign is ignored, because the unit combo decides between
                    // absolute and relative: "-5" gives 5 as absolute and -5 as relative.
                    const double value = std::fabs(PropParseNumber(text));
                    const bool relative = SendDlgItemMessage(dialog, kUnit, CB_GETCURSEL, 0, 0) == 1;
                    g_pick.size = relative ? -value : value;
                    EndDialog(dialog, 1);
                    return 1;
                }
                case kDlgCancel: EndDialog(dialog, 2); return 1;
                case kDlgHelp: RaiseDialogHelpEvent(g_pick.window, kPointTypeTopic); return 1;
                default: return 0;
            }
        }
        // A different code from the list dialogs, with the same outcome: anything but 1 leaves the
        // caller's values alone.
        case WM_CLOSE: EndDialog(dialog, 2); return 1;
        default: return 0;
    }
}

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;

// Both lists use the same control ids, which lets ListDlgProc serve them. The English texts are
// defaults that SetDialogTexts replaces while the dialog initialises.
DialogTemplate ListTemplate(const char16_t* caption) {
    DialogTemplate t;
    t.style = kDialogStyle;
    t.cx = 250;
    t.cy = 150;
    t.caption = caption;
    t.items = {
        {kList, u"LISTBOX", LBS_NOTIFY | LBS_HASSTRINGS | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 6, 6, 100, 118, u""},
        {kListGroup, u"BUTTON", BS_GROUPBOX, 112, 2, 132, 122, u"Preview"},
        {kListPreview, u"STATIC", SS_OWNERDRAW | SS_SUNKEN, 118, 14, 120, 104, u""},
        {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 82, 130, 50, 14, u"OK"},
        {kDlgCancel, u"BUTTON", kPush, 138, 130, 50, 14, u"Cancel"},
        {kDlgHelp, u"BUTTON", kPush, 194, 130, 50, 14, u"Help"},
    };
    return t;
}

}  // namespace

namespace dlg {

// Null unless a picker is running and its dialog has created the preview.
DrWindow* PickerPreviewWindow() { return g_pick.previewWindow; }
DrDbText* TextStylePickerText() { return g_pick.text; }

bool RunSelectBlockDialog(HWND owner, DrWindow* window, DrDbTableRecord** block) {
    const DrCommandContext c(window);
    // The pointer to the record must be given, but the record itself may be null, meaning that
    // none is set yet.
    if (!window || !c.GetDrawing() || !block) return false;
    g_pick.window = window;
    g_pick.drawing = c.GetDrawing();
    g_pick.chosen = *block;
    // Has to be set before the dialog opens, since ListDlgProc reads it from the first message on.
    // The former value may come from the other list.
    g_pick.textStyles = false;
    const INT_PTR result = DialogBoxParam(nullptr, kSelectBlockTemplate, OwnerOf(owner, window), ListDlgProc, 0);
    // Written only on OK; after a cancel or a failure to open the dialog the caller's record is
    // unchanged.
    if (result == 1) *block = g_pick.chosen;
    EndPicker();
    return result == 1;
}

bool RunSelectTextStyleDialog(HWND owner, DrWindow* window, DrDbTableRecord** textStyle, const char16_t* previewText) {
    const DrCommandContext c(window);
    if (!window || !c.GetDrawing() || !textStyle) return false;
    g_pick.window = window;
    g_pick.drawing = c.GetDrawing();
    g_pick.chosen = *textStyle;
    g_pick.textStyles = true;
    // Copied and cut to 64 units, with null taken as empty, so the picker does not depend on the
    // caller's string while it runs.
    g_pick.previewText = std::u16string(previewText ? previewText : u"").substr(0, kPreviewTextMax);
    // Must exist before the dialog opens, because the preview window is created on its model space
    // during initialisation.
    g_pick.preview = NewPreviewDrawing();
    DrDbBlock* model = g_pick.preview->GetModelSpace();
    g_pick.text = static_cast<DrDbText*>(model->AddEntity(DrDbText::Create(model)));
    if (g_pick.text) {
        // A height of one unit is enough, as the view is fitted to the text's extents.
        g_pick.text->SetHeight(1.0);
        g_pick.text->SetText(g_pick.previewText.c_str());
    }
    const INT_PTR result = DialogBoxParam(nullptr, kSelectTextStyleTemplate, OwnerOf(owner, window), ListDlgProc, 0);
    if (result == 1) *textStyle = g_pick.chosen;
    EndPicker();
    return result == 1;
}

// Edits copies of the type and size in g_pick, so the caller's values stay as they were until OK.
// No drawing is needed, only a window to own the dialog and receive help requests.
bool RunPointTypeDialog(HWND owner, DrWindow* window, int32_t* type, double* size) {
    if (!window || !type || !size) return false;
    g_pick.window = window;
    g_pick.type = *type;
    g_pick.size = *size;
    g_pick.preview = NewPreviewDrawing();
    DrDrawingSettings& settings = g_pick.preview->Settings();
    // The values go both into the drawing's settings and into its current point style, before the
    // sample point is created.
    settings.pointDisplayMode = *type;
    settings.pointSize = *size;
    if (auto* style = static_cast<DrDbPntStyle*>(g_pick.preview->GetTable(kTablePntStyle)->GetCurrentRecord())) {
        style->SetKind(*type);
        style->SetSize(*size);
    }
    DrDbBlock* model = g_pick.preview->GetModelSpace();
    // The pointer is not kept: painting changes the point's look through the current style
    // instead.
    model->AddEntity(DrDbPoint::Create(model));
    const INT_PTR result = DialogBoxParam(nullptr, kPointTypeTemplate, OwnerOf(owner, window), PointDlgProc, 0);
    if (result == 1) {
        *type = g_pick.type;
        *size = g_pick.size;
    }
    EndPicker();
    return result == 1;
}

void RegisterStylePickerTemplates() {
    RegisterDialogTemplate(kSelectBlockTemplate, ListTemplate(u"Select Block"));
    RegisterDialogTemplate(kSelectTextStyleTemplate, ListTemplate(u"Select Text Style"));

    DialogTemplate t;
    t.style = kDialogStyle;
    t.cx = 250;
    t.cy = 150;
    t.caption = u"Point Style";
    // Automatic check boxes change their own mark, which the toggle in PointDlgProc counts on.
    constexpr DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
    // For the two combo boxes the heights of 80 and 60 include the dropped-down list, not just the
    // closed field.
    t.items = {
        {kShapeLabel, u"STATIC", SS_LEFT, 6, 8, 30, 8, u"Point "},
        {kShape, u"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 38, 6, 130, 80, u""},
        {kOptions, u"BUTTON", BS_GROUPBOX, 6, 24, 100, 66, u"Options"},
        {kCircle, u"BUTTON", check, 12, 36, 80, 10, u"Circle"},
        {kSquare, u"BUTTON", check, 12, 49, 80, 10, u"Square"},
        {kRhomb, u"BUTTON", check, 12, 62, 80, 10, u"Rhomb"},
        {kFilled, u"BUTTON", check, 12, 75, 80, 10, u"Filled"},
        {kSizeLabel, u"STATIC", SS_LEFT, 6, 100, 30, 8, u"Size :"},
        {kSize, u"EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 38, 98, 50, 12, u""},
        {kUnit, u"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 94, 98, 90, 60, u""},
        {kPointGroup, u"BUTTON", BS_GROUPBOX, 112, 24, 132, 66, u"Preview"},
        {kPointPreview, u"STATIC", SS_OWNERDRAW | SS_SUNKEN, 118, 36, 120, 48, u""},
        {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 82, 130, 50, 14, u"OK"},
        {kDlgCancel, u"BUTTON", kPush, 138, 130, 50, 14, u"Cancel"},
        {kDlgHelp, u"BUTTON", kPush, 194, 130, 50, 14, u"Help"},
    };
    RegisterDialogTemplate(kPointTypeTemplate, std::move(t));
}

}  // namespace dlg
