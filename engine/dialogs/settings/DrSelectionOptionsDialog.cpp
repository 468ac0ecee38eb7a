/*
 * Runs the modal dialog that edits the engine-wide selection settings. RunSelectionOptionsDialog
 * copies SelSettings() into the shared state g_sel, the dialog procedure and its helpers work on
 * that copy, and it is assigned back when the dialog ends with 1. Check boxes, sliders and colour
 * buttons change the copy at once, while the text of the limit box is read on OK. Previews and
 * swatches are owner-drawn from the copy, so a change shows once the control is invalidated.
 * RegisterSelectionOptionsTemplate has to supply the layout before the first run.
 */
#include "dialogs/settings/DrSelectionOptionsDialog.h"

#include "base/win32/Win32Helpers.h"
#include "commands/framework/DrCommandContext.h"
#include "core/constants.h"
#include "core/message.h"
#include "core/window.h"
#include "database/aids/DrSelSettings.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "view/DrWindowPaintOptions.h"
#include "view/DrWindowPaper.h"

using namespace os;

namespace {

// The id of a colour button is the id of its swatch plus one (144 and 145, 164 and 165, and so
// on). The WM_COMMAND code finds the swatch by subtracting one, so a renumbering has to keep these
// pairs together.
enum : int {
    kPickPreview = 102, kPickBar = 103, kGripPreview = 112, kGripBar = 113, kNounVerb = 122, kByRect = 123,
    kDrag = 124, kShiftAdds = 125, kUnselect = 126, kInner = 127, kInnerFilled = 128, kImages = 129,
    kCurrentLayer = 130, kGrips = 142, kGripFill = 144, kGripFillPick = 145, kGripBorder = 146,
    kGripBorderPick = 147, kLimit = 149, kGripNumbers = 150, kLine1 = 164, kLine1Pick = 165, kLine2 = 166,
    kLine2Pick = 167, kFill = 168, kFillPick = 169, kHatchFill = 170, kEnable = 201,
};
constexpr int kHelpTopic = 67;
constexpr int kLimitRead = 6;  // 5 characters
// Both sliders share the size range. The limit range is tested on OK, and both of its ends are
// allowed.
constexpr int32_t kMinSize = 2, kMaxSize = 15, kMinLimit = 1, kMaxLimit = 50;

// One static state is enough because the dialog is modal, and the dialog procedure looks here
// because DialogBoxParam is given 0 as its parameter. A run renews the copy and the window but
// leaves the place alone, so the position carries over to the next run.
struct SelectionState {
    DrSelSettings copy;
    DrWindow* window = nullptr;
    // True while Fill writes to the controls, so that WM_COMMAND messages caused by this, such as
    // the change notice of the edit box, are not taken for user input.
    bool filling = false;
    DrDialogGeometry place;
} g_sel;

void Check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }

// Greys a dependent box while its parent option is off. The dependent value stays in the copy, so
// turning the parent on again brings back the earlier choice.
void EnableDependants(HWND dialog) {
    EnableWindow(GetDlgItem(dialog, kDrag), g_sel.copy.pickByRect);
    EnableWindow(GetDlgItem(dialog, kInnerFilled), g_sel.copy.pickInPolygon);
}

void Fill(HWND dialog) {
    DrFillingScope filling(g_sel.filling);
    const DrSelSettings& s = g_sel.copy;
    Check(dialog, kByRect, s.pickByRect);
    Check(dialog, kDrag, s.pickDrag);
    // This box shows the opposite of its field: pickAdd true leaves it unchecked. Toggle can still
    // just flip the field, since box and field then change together and stay opposite.
    Check(dialog, kShiftAdds, !s.pickAdd);
    Check(dialog, kCurrentLayer, s.pickByLayer);
    Check(dialog, kInner, s.pickInPolygon);
    Check(dialog, kInnerFilled, s.pickInFilledPolygonOnly);
    Check(dialog, kImages, s.pickInImage);
    Check(dialog, kHatchFill, s.hatchFill);
    Check(dialog, kGrips, s.enableGrips);
    Check(dialog, kGripNumbers, s.gripNumbers);
    SendDlgItemMessage(dialog, kPickBar, TBM_SETPOS, 1, s.pickBoxSize);
    SendDlgItemMessage(dialog, kGripBar, TBM_SETPOS, 1, s.gripSize);
    SetDlgItemTextF(dialog, kLimit, u"%d", int(s.gripEntityLimit));
    EnableDependants(dialog);
}

// Gives a pointer into the working copy, through which the drawing code reads a colour and
// ChooseDialogColor changes it. The null result for other ids tells WM_DRAWITEM that there is no
// swatch to fill.
int32_t* SwatchColor(int id) {
    DrSelSettings& s = g_sel.copy;
    switch (id) {
        case kGripFill: return &s.gripColorF;
        case kGripBorder: return &s.gripColorB;
        case kLine1: return &s.lineColor1;
        case kLine2: return &s.lineColor2;
        case kFill: return &s.fillColor;
        default: return nullptr;
    }
}

void DrawPreview(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    const DrCommandContext c(g_sel.window);
    // The marker is shown on the colour it would have behind it in the drawing: the paper colour
    // when the sheet is on, otherwise the background colour. Without a window the colour is 0,
    // which is black.
    const COLORREF back = !c.HasWindow()       ? 0
                          : c.Paper().sheetOn ? c.PaintOptions().paperColor
                                              : c.PaintOptions().backgroundColor;
    FillItemColor(dc, item.rcItem, int32_t(back));
    const Point centre{(item.rcItem.left + item.rcItem.right) / 2, (item.rcItem.top + item.rcItem.bottom) / 2};
    const bool grip = item.CtlID == kGripPreview;
    const DrSelSettings& s = g_sel.copy;
    HPEN pen = CreatePen(PS_SOLID, 1, grip ? COLORREF(s.gripColorB) : (c.HasWindow() ? c.PaintOptions().cursorColor : 0));
    HBRUSH brush = grip ? CreateSolidBrush(COLORREF(s.gripColorF)) : nullptr;
    HPEN oldPen = dc->SelectObject(pen);
    // The pick box has no brush of its own, so the stock hollow brush lets the background show
    // through. The variable brush stays null in that case, which keeps the stock object out of the
    // delete below.
    HBRUSH oldBrush = dc->SelectObject(brush ? brush : static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    DrawSquareMarker(dc, centre, grip ? s.gripSize : s.pickBoxSize, grip);
    // The earlier objects go back into the device context first, because a GDI pen or brush must
    // not be deleted while it is selected.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    DeleteObject(pen);
    if (brush) DeleteObject(brush);
}

// Reached from both WM_HSCROLL and WM_NOTIFY, so it takes the id from the sending window and
// ignores other senders. It asks the bar for its position instead of decoding the message, so two
// messages for one movement give the same result.
void OnBar(HWND dialog, HWND bar) {
    const int id = GetDlgCtrlID(bar);
    if (id != kPickBar && id != kGripBar) return;
    const int32_t position = int32_t(SendMessage(bar, TBM_GETPOS, 0, 0));
    (id == kPickBar ? g_sel.copy.pickBoxSize : g_sel.copy.gripSize) = position;
    InvalidateRect(GetDlgItem(dialog, id == kPickBar ? kPickPreview : kGripPreview), nullptr, true);
}

// Flips the field behind a check box and returns false for an id that has none. The boxes are
// BS_AUTOCHECKBOX and change their own mark, so this relies on Fill having brought box and field
// into step beforehand.
bool Toggle(HWND dialog, int id) {
    DrSelSettings& s = g_sel.copy;
    bool* field = nullptr;
    switch (id) {
        case kByRect: field = &s.pickByRect; break;
        case kDrag: field = &s.pickDrag; break;
        case kShiftAdds: field = &s.pickAdd; break;
        case kCurrentLayer: field = &s.pickByLayer; break;
        case kInner: field = &s.pickInPolygon; break;
        case kInnerFilled: field = &s.pickInFilledPolygonOnly; break;
        case kImages: field = &s.pickInImage; break;
        case kGrips: field = &s.enableGrips; break;
        case kGripNumbers: field = &s.gripNumbers; break;
        case kHatchFill: field = &s.hatchFill; break;
        default: return false;
    }
    *field = !*field;
    EnableDependants(dialog);
    return true;
}

INT_PTR SelectionDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            PlaceRemembered(dialog, g_sel.place, false);
            SetDialogIcons(dialog);
            // The range is set before Fill sets the positions, since a trackbar holds a position
            // within its current range. MAKELPARAM puts the minimum 2 in the low word and the
            // maximum 15 in the high word.
            for (int bar : {kPickBar, kGripBar}) SendDlgItemMessage(dialog, bar, TBM_SETRANGE, 1, MAKELPARAM(kMinSize, kMaxSize));
            for (int hidden : {kNounVerb, kUnselect, kEnable}) ShowWindow(GetDlgItem(dialog, hidden), SW_HIDE);
            Fill(dialog);
            SetDialogTexts(dialog, u"DG_OPTSEL",
                           {{101, u"DG_SEL_BOXSIZE"}, {111, u"DG_SEL_GRIPSIZE"}, {121, u"DG_SEL_MODES"},
                            {kNounVerb, u"DG_SEL_PICKFIRST"}, {kByRect, u"DG_SEL_PICKAUTO"}, {kDrag, u"DG_SEL_PICKDRAG"},
                            {kShiftAdds, u"DG_SEL_PICKADD"}, {kCurrentLayer, u"DG_SEL_CURLAYER"},
                            {kInner, u"DG_SEL_INNER"}, {kInnerFilled, u"DG_SEL_INNERF"}, {kImages, u"DG_SEL_IMGINNER"},
                            {141, u"DG_SEL_GRIPS"}, {kGrips, u"DG_SEL_SHOWGRIPS"}, {143, u"DG_SEL_GRIPCOLOR"},
                            {148, u"DG_SEL_GRIPLIM"}, {kGripNumbers, u"DG_SEL_GRIPNUM"}, {161, u"DG_SEL_ENTS"},
                            {162, u"DG_SEL_COLORL"}, {163, u"DG_SEL_COLORF"}, {kHatchFill, u"DG_SEL_HATFILL"},
                            {kUnselect, u"DG_SEL_UNSELECT"}, {kEnable, u"DG_SEL_ENABLE"}, {kDlgOk, u"DG_OK"},
                            {kDlgCancel, u"DG_CANCEL"}, {kDlgHelp, u"DG_HELP"}});
            if (!HasHelpProcedure()) HideHelpButton(dialog, {kDlgOk, kDlgCancel});
            return 1;
        case WM_MOVE: RememberPosition(dialog, g_sel.place); return 0;
        case WM_HSCROLL: OnBar(dialog, reinterpret_cast<HWND>(lParam)); return 1;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header) OnBar(dialog, header->hwndFrom);
            return 1;
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (!item) return 0;
            if (item->CtlID == kPickPreview || item->CtlID == kGripPreview) DrawPreview(*item);
            else if (const int32_t* color = SwatchColor(int(item->CtlID))) FillItemColor(item->hDC, item->rcItem, *color);
            return 1;
        }
        case WM_COMMAND: {
            if (g_sel.filling) return 0;
            const int id = LOWORD(wParam);
            // Check boxes are tried first; an id unknown to Toggle goes on to the buttons below.
            if (Toggle(dialog, id)) return 1;
            switch (id) {
                case kGripFillPick:
                case kGripBorderPick:
                case kLine1Pick:
                case kLine2Pick:
                case kFillPick: {
                    // For example, 145 - 1 = 144 is the grip fill swatch. SwatchColor then points
                    // at the field in the copy, so the chosen colour needs no further assignment.
                    const int swatch = id - 1;
                    if (ChooseDialogColor(dialog, SwatchColor(swatch))) {
                        InvalidateRect(GetDlgItem(dialog, swatch), nullptr, true);
                        // The grip preview is painted with both of these colours, so it has to be
                        // redrawn along with the swatch.
                        if (swatch == kGripFill || swatch == kGripBorder)
                            InvalidateRect(GetDlgItem(dialog, kGripPreview), nullptr, true);
                    }
                    return 1;
                }
                case kDlgOk: {
                    const int32_t limit = GetDlgItemLeadingInt(dialog, kLimit, kLimitRead);
                    // A number outside 1 to 50 is dropped while the dialog still closes with OK:
                    // typing 75 over 20 leaves the limit at 20, and the other edits are kept.
                    if (limit >= kMinLimit && limit <= kMaxLimit) g_sel.copy.gripEntityLimit = limit;
                    EndDialog(dialog, 1);
                    return 1;
                }
                case kDlgCancel: EndDialog(dialog, 0); return 1;
                case kDlgHelp: RaiseDialogHelpEvent(g_sel.window, kHelpTopic); return 1;
                default: return 0;
            }
        }
        case WM_CLOSE: EndDialog(dialog, 0); return 1;
        default: return 0;
    }
}

}  // namespace

namespace dlg {

bool RunSelectionOptionsDialog(DrWindow* window) {
    if (!window) return false;
    const DrCommandContext c(*window);
    // A fresh copy for this run also discards whatever a cancelled run left behind.
    g_sel.copy = SelSettings();
    g_sel.window = window;
    const INT_PTR result = DialogBoxParam(nullptr, kSelectionOptionsTemplate, c.Hwnd(), SelectionDlgProc, 0);
    // Only 1 commits. Cancel and closing the window end with 0, and a dialog that could not be
    // created does not return 1 either, so the live settings then stay as they were.
    if (result == 1) SelSettings() = g_sel.copy;
    c.TakeFocus();
    g_sel.window = nullptr;
    return result == 1;
}

// Clears the remembered place as well as the copy. Calling this while the dialog is open would
// replace the settings being edited with default ones.
void ResetSelectionOptionsState() { g_sel = SelectionState{}; }

void RegisterSelectionOptionsTemplate() {
    constexpr DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    constexpr DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
    constexpr DWORD bar = TBS_HORZ | TBS_AUTOTICKS | WS_TABSTOP;
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 310;
    t.cy = 224;
    t.caption = u"Selection Options";
    // The boxes for dragging and for filled polygons are indented to x = 24 under the boxes at x =
    // 14 that enable them in EnableDependants. SS_OWNERDRAW items have no text because WM_DRAWITEM
    // paints them.
    t.items = {
        {101, u"BUTTON", BS_GROUPBOX, 7, 7, 150, 36, u"Pickbox Size"},
        {kPickPreview, u"STATIC", SS_OWNERDRAW, 14, 18, 20, 20, u""},
        {kPickBar, TRACKBAR_CLASS, bar, 38, 20, 114, 16, u""},
        {111, u"BUTTON", BS_GROUPBOX, 163, 7, 140, 36, u"Grip Size"},
        {kGripPreview, u"STATIC", SS_OWNERDRAW, 170, 18, 20, 20, u""},
        {kGripBar, TRACKBAR_CLASS, bar, 194, 20, 104, 16, u""},
        {121, u"BUTTON", BS_GROUPBOX, 7, 47, 150, 124, u"Selection Modes"},
        {kByRect, u"BUTTON", check, 14, 59, 136, 10, u"Implied windowing"},
        {kDrag, u"BUTTON", check, 24, 71, 126, 10, u"Press and drag"},
        {kShiftAdds, u"BUTTON", check, 14, 83, 136, 10, u"Use <Shift> to add to selection"},
        {kCurrentLayer, u"BUTTON", check, 14, 95, 136, 10, u"Select only on active layer"},
        {kInner, u"BUTTON", check, 14, 107, 136, 10, u"Select polygons by click on inner area"},
        {kInnerFilled, u"BUTTON", check, 24, 119, 126, 10, u"Only filled polygons"},
        {kImages, u"BUTTON", check, 14, 131, 136, 10, u"Select images by click on inner area"},
        {kNounVerb, u"BUTTON", check, 14, 143, 136, 10, u"Noun/Verb selection"},
        {kUnselect, u"BUTTON", check, 14, 155, 136, 10, u"Unselect entities after edit"},
        {141, u"BUTTON", BS_GROUPBOX, 163, 47, 140, 82, u"Grips"},
        {kGrips, u"BUTTON", check, 170, 59, 126, 10, u"Enable grips"},
        {143, u"STATIC", SS_LEFT, 170, 74, 30, 8, u"Color :"},
        {kGripFill, u"STATIC", SS_OWNERDRAW, 202, 72, 24, 12, u""},
        {kGripFillPick, u"BUTTON", push, 228, 71, 14, 13, u"<"},
        {kGripBorder, u"STATIC", SS_OWNERDRAW, 250, 72, 24, 12, u""},
        {kGripBorderPick, u"BUTTON", push, 276, 71, 14, 13, u"<"},
        {148, u"STATIC", SS_LEFT, 170, 90, 126, 8, u"Max. number of selected entities"},
        {kLimit, u"EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 170, 101, 40, 12, u""},
        {kGripNumbers, u"BUTTON", check, 170, 116, 126, 10, u"Numbers for polyline grips"},
        {161, u"BUTTON", BS_GROUPBOX, 163, 131, 140, 64, u"Selected entities"},
        {162, u"STATIC", SS_LEFT, 170, 144, 40, 8, u"Line Color :"},
        {kLine1, u"STATIC", SS_OWNERDRAW, 212, 142, 24, 12, u""},
        {kLine1Pick, u"BUTTON", push, 238, 141, 14, 13, u"<"},
        {kLine2, u"STATIC", SS_OWNERDRAW, 258, 142, 24, 12, u""},
        {kLine2Pick, u"BUTTON", push, 284, 141, 14, 13, u"<"},
        {163, u"STATIC", SS_LEFT, 170, 160, 40, 8, u"Fill Color :"},
        {kFill, u"STATIC", SS_OWNERDRAW, 212, 158, 24, 12, u""},
        {kFillPick, u"BUTTON", push, 238, 157, 14, 13, u"<"},
        {kHatchFill, u"BUTTON", check, 170, 176, 126, 10, u"Draw a hatch for filled entities"},
        {kEnable, u"BUTTON", check, 7, 177, 100, 10, u"Enable selection"},
        {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 143, 203, 50, 14, u"OK"},
        {kDlgCancel, u"BUTTON", push, 198, 203, 50, 14, u"Cancel"},
        {kDlgHelp, u"BUTTON", push, 253, 203, 50, 14, u"Help"},
    };
    RegisterDialogTemplate(kSelectionOptionsTemplate, std::move(t));
}

}  // namespace dlg
