// The array dialogs: values of the copy command's array record into the
// edits, read back on OK and before a pick button ends the dialog. Reading
// never refuses: text that is no number reads 0 and falls under the ranges
// (counts below their minimum and negative fill angles keep the old value).
#include "dialogs/params/DrArrayDialogs.h"

#include <cmath>
#include <cstdlib>

#include "base/TextHelpers.h"
#include "base/win32/Win32Helpers.h"
#include "commands/framework/DrCommandContext.h"
#include "core/constants.h"
#include "core/message.h"
#include "core/window.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/props/UnitText.h"
#include "dialogs/frame/DrDialogBitmaps.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "edit/selection/DrCopyArray.h"
#include "geometry/GeAngle.h"
#include "ui/controls.h"
#include "ui/dialog.h"

using namespace os;

namespace {

constexpr int kCountLimit = 6;   // 5 characters
constexpr int kNumberLimit = 13;
// Buffer size with the terminator, so 10 characters of an angle are read.
constexpr int kAngleLimit = 11;

// What a running dialog works on. The pointers are borrowed for the length of one run, and Run
// puts the whole structure back to empty afterwards.
struct ArrayState {
    DrWindow* window = nullptr;
    DrDrawing* drawing = nullptr;
    DrArrayParams* params = nullptr;
    bool filling = false;
};
// Each dialog has its own state, so the two do not disturb each other.
ArrayState g_rect, g_polar;
// The positions are kept outside ArrayState because Run clears that structure after each run, and
// the position has to last until the next opening.
DrDialogGeometry g_rectPlace, g_polarPlace;

// Gives the angle helpers settings to work with even without a drawing. The defaults are static
// because a reference to them is returned and must stay valid after the call.
const DrDrawingSettings& Settings(const ArrayState& s) {
    static const DrDrawingSettings defaults;
    return s.drawing ? s.drawing->GetSettings() : defaults;
}

// The caller's buffer must hold at least kAngleLimit characters, since the size is not passed in.
void ReadAngleText(HWND dialog, int id, char16_t* text) {
    GetDlgItemText(dialog, id, text, kAngleLimit);
}

// ---- rectangular ----

enum : int {
    kColumns = 103, kRows = 105, kColumnSpacing = 108, kRowSpacing = 110, kPickSpacing = 111,
    kGridAngle = 113, kPickGridAngle = 114, kRectRotate = 115, kOrder0 = 121,
};
constexpr int kRectHelpTopic = 52;
constexpr int kOrderPictureWidth = 81, kOrderPictureHeight = 75;

// Stores the typed values in the caller's record. The rotate box and the order buttons are left
// out because their handlers write to the record on each click.
void ReadRect(HWND dialog) {
    DrArrayParams& p = *g_rect.params;
    const int32_t columns = GetDlgItemLeadingInt(dialog, kColumns, kCountLimit);
    // A count of 1 is accepted, while 0 or less leaves the previous count in the record.
    if (columns > 0) p.columns = columns;
    const int32_t rows = GetDlgItemLeadingInt(dialog, kRows, kCountLimit);
    if (rows > 0) p.rows = rows;
    // The spacings go straight into the record with no range applied here, so a negative distance
    // is kept with its sign.
    GetDlgItemDouble(dialog, kColumnSpacing, kNumberLimit, &p.columnSpacing);
    GetDlgItemDouble(dialog, kRowSpacing, kNumberLimit, &p.rowSpacing);
    char16_t text[kAngleLimit] = {};
    ReadAngleText(dialog, kGridAngle, text);
    // Parsed with the same settings that FillRect formats with, so an untouched angle is read in
    // the units it was shown in.
    p.gridAngle = ParseAngleText(text, Settings(g_rect));
}

void FillRect(HWND dialog) {
    DrFillingScope filling(g_rect.filling);
    const DrArrayParams& p = *g_rect.params;
    SetDlgItemTextF(dialog, kColumns, u"%d", int(p.columns));
    SetDlgItemTextF(dialog, kRows, u"%d", int(p.rows));
    SetDlgItemNumber(dialog, kColumnSpacing, p.columnSpacing);
    SetDlgItemNumber(dialog, kRowSpacing, p.rowSpacing);
    char16_t angle[kUnitTextCapacity];
    FormatAngleText(p.gridAngle, Settings(g_rect), angle, kUnitTextCapacity);
    SetDlgItemText(dialog, kGridAngle, angle);
    CheckDlgButton(dialog, kRectRotate, p.rotateItems ? BST_CHECKED : BST_UNCHECKED);
    // A mode outside 0 to 3 has no button, so the first one is shown instead.
    const int order = p.orderMode >= 0 && p.orderMode <= 3 ? p.orderMode : 0;
    // The buttons have every second number because the pictures lie between them. Order 2 selects
    // 121 + 4 = 125. The range from 121 to 127 clears the other three.
    CheckRadioButton(dialog, kOrder0, kOrder0 + 6, kOrder0 + 2 * order);
}

INT_PTR RectArrayDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            PlaceRemembered(dialog, g_rectPlace, false);
            SetDialogIcons(dialog);
            FillRect(dialog);
            SetDialogTexts(dialog, u"DG_ARRAY",
                           {{101, u"DG_ARR_DIMS"}, {102, u"DG_ARR_COLS"}, {104, u"DG_ARR_ROWS"}, {106, u"DG_ARR_DIST"},
                            {107, u"DG_ARR_COLS"}, {109, u"DG_ARR_ROWS"}, {112, u"DG_ARR_ANG"},
                            {kRectRotate, u"DG_ARR_ROT"}, {120, u"DG_ARR_ORDER"}, {121, u"DG_ARR_ORD1"},
                            {123, u"DG_ARR_ORD2"}, {125, u"DG_ARR_ORD3"}, {127, u"DG_ARR_ORD4"}, {kDlgOk, u"DG_OK"},
                            {kDlgCancel, u"DG_CANCEL"}, {kDlgHelp, u"DG_HELP"}});
            return 1;
        case WM_MOVE: RememberPosition(dialog, g_rectPlace); return 0;
        // Paints the four order pictures, which are owner-drawn and stay blank without this
        // branch.
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // The pictures are the even numbers 122, 124, 126 and 128. An odd number in that range
            // is a radio button and is turned away.
            if (!item || item->CtlID < 122 || item->CtlID > 128 || item->CtlID % 2) return 0;
            // Turns a control number into the order it shows, so 126 gives 2. The bitmap numbers
            // must follow kBitmapArrayOrder0 in the same order as the buttons.
            const int order = int(item->CtlID - 122) / 2;
            // The picture is copied at its own size to the control's corner.
            DrawDialogBitmap(item->hDC, kBitmapArrayOrder0 + order, item->rcItem.left, item->rcItem.top);
            return 1;
        }
        case WM_COMMAND: {
            // Drops the notifications that FillRect causes by writing to the edits, so they are
            // not handled as user input.
            if (g_rect.filling) return 0;
            const int id = LOWORD(wParam);
            switch (id) {
                case kDlgOk: ReadRect(dialog); EndDialog(dialog, 1); return 1;
                case kDlgCancel: EndDialog(dialog, 2); return 1;
                // The edits vanish with the dialog, so their values are stored first. The next
                // opening fills from the record and shows what was typed before the pick. The
                // result tells the caller which pick was asked for.
                case kPickSpacing: ReadRect(dialog); EndDialog(dialog, kArrayPickDistances); return 1;
                case kPickGridAngle: ReadRect(dialog); EndDialog(dialog, kArrayPickAngle); return 1;
                case kRectRotate: g_rect.params->rotateItems = IsDlgButtonChecked(dialog, id) ? 1 : 0; return 1;
                case kOrder0:
                case kOrder0 + 2:
                case kOrder0 + 4:
                case kOrder0 + 6:
                    // The inverse of the mapping in FillRect: 125 gives (125 - 121) / 2 = 2. The
                    // mode is taken only from a button that is really checked.
                    if (IsDlgButtonChecked(dialog, id)) g_rect.params->orderMode = (id - kOrder0) / 2;
                    return 1;
                case kDlgHelp: RaiseDialogHelpEvent(g_rect.window, kRectHelpTopic); return 1;
                default: return 0;
            }
        }
        case WM_CLOSE: EndDialog(dialog, 0); return 1;
        default: return 0;
    }
}

// ---- polar ----

enum : int {
    // These numbers belong to the circular template alone. Several equal those of the rectangular
    // one, such as 103, which is harmless because each procedure sees only its own dialog.
    kObjectX = 103, kObjectY = 105, kPickObject = 106, kCentreX = 109, kCentreY = 111, kPickCentre = 112,
    kMethod = 122, kItems = 124, kFill = 126, kPickFill = 127, kStep = 129, kPickStep = 130, kClockwise = 131,
    kPolarRotate = 132,
};
constexpr int kPolarHelpTopic = 53;

// The sweep angles are written relative to the drawing's base and direction
// without bringing them into one turn: a full turn shows 360 degrees.
void SetSweepText(HWND dialog, int id, double angle) {
    char16_t text[kUnitTextCapacity];
    AngleToText(Settings(g_polar), angle, kAngleDrawingUnit, false, text, kUnitTextCapacity);
    SetDlgItemText(dialog, id, text);
}

// An array is fixed by two of the three values count, fill angle and step angle. The method names
// the two that are typed, and the edit of the third is disabled together with its pick button.
// With kPolarCountStep, for example, the fill angle is disabled.
void EnableByMethod(HWND dialog) {
    const int32_t method = g_polar.params->polarMode;
    const bool items = method != kPolarStepFill, fill = method != kPolarCountStep, step = method != kPolarCountFill;
    EnableWindow(GetDlgItem(dialog, kItems), items);
    EnableWindow(GetDlgItem(dialog, kFill), fill);
    EnableWindow(GetDlgItem(dialog, kPickFill), fill);
    EnableWindow(GetDlgItem(dialog, kStep), step);
    EnableWindow(GetDlgItem(dialog, kPickStep), step);
}

// Stores the points, the count and both angles, including those whose edits are disabled. The
// method, the direction and the rotate box are missing because their handlers write them at once.
// The fill angle has to be settled before the step, which is limited by it.
void ReadPolar(HWND dialog) {
    DrArrayParams& p = *g_polar.params;
    GetDlgItemDouble(dialog, kObjectX, kNumberLimit, &p.basePoint.x);
    GetDlgItemDouble(dialog, kObjectY, kNumberLimit, &p.basePoint.y);
    GetDlgItemDouble(dialog, kCentreX, kNumberLimit, &p.centre.x);
    GetDlgItemDouble(dialog, kCentreY, kNumberLimit, &p.centre.y);
    const int32_t items = GetDlgItemLeadingInt(dialog, kItems, kCountLimit);
    // A circular array needs at least two items, so a typed 1 leaves the previous count in place.
    if (items > 1) p.count = items;
    char16_t text[kAngleLimit] = {};
    ReadAngleText(dialog, kFill, text);
    const double fill = ParseAngleText(text, Settings(g_polar));
    // Zero and anything above one turn both become a full turn, and a negative angle keeps the
    // stored one. A parsed quarter turn is stored as it is, while 0 is stored as two pi.
    if (fill >= 0) p.fillAngle = fill == 0 || fill > kGeTwoPi ? kGeTwoPi : fill;
    ReadAngleText(dialog, kStep, text);
    const double step = ParseAngleText(text, Settings(g_polar));
    // The step may not exceed the fill angle now in the record. With a fill of 90 degrees, a typed
    // step of 120 becomes 90 and one of 30 stays 30.
    p.stepAngle = std::min(step, std::fabs(p.fillAngle));
}

// Loads the controls from the record, once per opening. The method rows are added without clearing
// the list first, so the function is not meant to be called twice on one dialog.
void FillPolar(HWND dialog) {
    DrFillingScope filling(g_polar.filling);
    const DrArrayParams& p = *g_polar.params;
    SetDlgItemNumber(dialog, kObjectX, p.basePoint.x);
    SetDlgItemNumber(dialog, kObjectY, p.basePoint.y);
    SetDlgItemNumber(dialog, kCentreX, p.centre.x);
    SetDlgItemNumber(dialog, kCentreY, p.centre.y);
    for (const char16_t* key : {u"DG_ARR_METHOD0", u"DG_ARR_METHOD1", u"DG_ARR_METHOD2"})
        SendDlgItemMessage(dialog, kMethod, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DlgText(key)));
    // The row index is the method value, so the three texts must stay in the order of the method
    // constants. The selection handler stores the index back in the same way.
    SendDlgItemMessage(dialog, kMethod, CB_SETCURSEL, WPARAM(p.polarMode), 0);
    SetDlgItemTextF(dialog, kItems, u"%d", int(p.count));
    SetSweepText(dialog, kFill, p.fillAngle);
    SetSweepText(dialog, kStep, p.stepAngle);
    CheckDlgButton(dialog, kClockwise, p.clockwise ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kPolarRotate, p.rotateItems ? BST_CHECKED : BST_UNCHECKED);
    // Comes last and takes the method from the record, so the right edits are enabled before the
    // user sees the dialog.
    EnableByMethod(dialog);
}

INT_PTR PolarArrayDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            PlaceRemembered(dialog, g_polarPlace, false);
            SetDialogIcons(dialog);
            FillPolar(dialog);
            SetDialogTexts(dialog, u"DG_ARRAYARC",
                           {{101, u"DG_ARR_OBJPT"}, {107, u"DG_ARR_CENPT"}, {121, u"DG_ARR_METHOD"},
                            {123, u"DG_ARR_ITEMS"}, {125, u"DG_ARR_ANGFILL"}, {kClockwise, u"DG_ARR_ANGCW"},
                            {kPolarRotate, u"DG_ARR_ROT"}, {kDlgOk, u"DG_OK"}, {kDlgCancel, u"DG_CANCEL"},
                            {kDlgHelp, u"DG_HELP"}});
            return 1;
        case WM_MOVE: RememberPosition(dialog, g_polarPlace); return 0;
        case WM_COMMAND: {
            if (g_polar.filling) return 0;
            const int id = LOWORD(wParam);
            DrArrayParams& p = *g_polar.params;
            // Shared by OK and the four pick buttons: the values are stored while the controls
            // still exist, then the dialog ends with the given code. It returns 1 so that a case
            // can hand the result on as "handled".
            auto pick = [dialog](int32_t code) {
                ReadPolar(dialog);
                EndDialog(dialog, code);
                return 1;
            };
            switch (id) {
                case kDlgOk: return pick(1);
                case kDlgCancel: EndDialog(dialog, 2); return 1;
                case kPickObject: return pick(kArrayPickObjectPoint);
                case kPickCentre: return pick(kArrayPickCentre);
                case kPickFill: return pick(kArrayPickFillAngle);
                case kPickStep: return pick(kArrayPickStepAngle);
                case kMethod:
                    // A combo box also reports opening, closing and focus changes through
                    // WM_COMMAND. Only a changed selection may alter the method.
                    if (HIWORD(wParam) == CBN_SELCHANGE) {
                        const LRESULT at = SendDlgItemMessage(dialog, kMethod, CB_GETCURSEL, 0, 0);
                        if (at >= 0) p.polarMode = int32_t(at);
                        // The enabled edits follow the new method at once. Their texts are not
                        // touched, so switching back shows the earlier values.
                        EnableByMethod(dialog);
                    }
                    return 1;
                case kClockwise: p.clockwise = IsDlgButtonChecked(dialog, id) ? 1 : 0; return 1;
                case kPolarRotate: p.rotateItems = IsDlgButtonChecked(dialog, id) ? 1 : 0; return 1;
                case kDlgHelp: RaiseDialogHelpEvent(g_polar.window, kPolarHelpTopic); return 1;
                default: return 0;
            }
        }
        case WM_CLOSE: EndDialog(dialog, 0); return 1;
        default: return 0;
    }
}

// Common run of both dialogs: fills the state that the procedure reads, blocks until the dialog
// ends, then clears the state so that no borrowed pointer remains. The result is 1 for OK, 2 for
// Cancel, 0 for the close box or one of the pick codes, which therefore must differ from these.
int32_t Run(ArrayState& state, int templateId, DLGPROC proc, DrWindow* window, DrArrayParams* params) {
    // A missing window or record counts as Cancel, and no dialog is opened.
    if (!window || !params) return 2;
    const DrCommandContext c(*window);
    state.window = window;
    state.drawing = c.GetDrawing();
    state.params = params;
    const INT_PTR result = DialogBoxParam(nullptr, templateId, c.Hwnd(), proc, 0);
    state = ArrayState{};
    return int32_t(result);
}

}  // namespace

namespace dlg {

int32_t RunRectArrayDialog(DrWindow* window, DrArrayParams* params) {
    return Run(g_rect, kRectArrayTemplate, RectArrayDlgProc, window, params);
}

int32_t RunPolarArrayDialog(DrWindow* window, DrArrayParams* params) {
    return Run(g_polar, kPolarArrayTemplate, PolarArrayDlgProc, window, params);
}

// Also forgets both dialog positions, which the clearing at the end of Run leaves alone.
void ResetArrayDialogState() {
    g_rect = g_polar = ArrayState{};
    g_rectPlace = g_polarPlace = DrDialogGeometry{};
}

// Both templates must be registered before the matching Run function is called, since the dialogs
// are created by template number.
void RegisterArrayTemplates() {
    constexpr DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    constexpr DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    constexpr DWORD label = SS_LEFT;
    constexpr DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
    constexpr DWORD radio = BS_AUTORADIOBUTTON | WS_TABSTOP;
    // With this style Windows asks the dialog to paint the control through WM_DRAWITEM.
    constexpr DWORD picture = SS_OWNERDRAW;
    {
        DialogTemplate t;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
        t.cx = 320;
        t.cy = 167;
        t.caption = u"Array";
        // WS_GROUP on button 121 opens the radio group and the one on OK closes it, so the
        // automatic unchecking and the arrow keys stay within the four order buttons.
        t.items = {
            {101, u"BUTTON", BS_GROUPBOX, 7, 7, 140, 44, u"Dimension"},
            {102, u"STATIC", label, 14, 20, 62, 8, u"Columns :"},
            {kColumns, u"EDIT", edit, 80, 18, 60, 12, u""},
            {104, u"STATIC", label, 14, 36, 62, 8, u"Rows :"},
            {kRows, u"EDIT", edit, 80, 34, 60, 12, u""},
            {106, u"BUTTON", BS_GROUPBOX, 7, 55, 140, 80, u"Distance between"},
            {107, u"STATIC", label, 14, 68, 62, 8, u"Columns :"},
            {kColumnSpacing, u"EDIT", edit, 80, 66, 42, 12, u""},
            {109, u"STATIC", label, 14, 84, 62, 8, u"Rows :"},
            {kRowSpacing, u"EDIT", edit, 80, 82, 42, 12, u""},
            {kPickSpacing, u"BUTTON", push, 126, 73, 16, 14, u"<<"},
            {112, u"STATIC", label, 14, 102, 62, 8, u"Rotation Angle :"},
            {kGridAngle, u"EDIT", edit, 80, 100, 42, 12, u""},
            {kPickGridAngle, u"BUTTON", push, 126, 99, 16, 14, u"<<"},
            {kRectRotate, u"BUTTON", check, 14, 119, 128, 10, u"Rotate items as copied"},
            {120, u"BUTTON", BS_GROUPBOX, 154, 7, 159, 128, u"Palette Path"},
            {121, u"BUTTON", radio | WS_GROUP, 158, 20, 18, 10, u"1"},
            {122, u"STATIC", picture, 177, 18, 54, 46, u""},
            {123, u"BUTTON", radio, 234, 20, 18, 10, u"2"},
            {124, u"STATIC", picture, 253, 18, 54, 46, u""},
            {125, u"BUTTON", radio, 158, 72, 18, 10, u"3"},
            {126, u"STATIC", picture, 177, 70, 54, 46, u""},
            {127, u"BUTTON", radio, 234, 72, 18, 10, u"4"},
            {128, u"STATIC", picture, 253, 70, 54, 46, u""},
            {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 153, 146, 50, 14, u"OK"},
            {kDlgCancel, u"BUTTON", push, 208, 146, 50, 14, u"Cancel"},
            {kDlgHelp, u"BUTTON", push, 263, 146, 50, 14, u"Help"},
        };
        RegisterDialogTemplate(kRectArrayTemplate, std::move(t));
    }
    {
        DialogTemplate t;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
        t.cx = 260;
        t.cy = 197;
        t.caption = u"Circular Array";
        // Labels numbered -1 keep their fixed text, since nothing looks them up. The method list
        // has no CBS_SORT, because sorted rows would no longer match the method values.
        t.items = {
            {101, u"STATIC", label, 7, 9, 60, 8, u"Object Point :"},
            {-1, u"STATIC", label, 70, 9, 12, 8, u"X :"},
            {kObjectX, u"EDIT", edit, 84, 7, 55, 12, u""},
            {-1, u"STATIC", label, 145, 9, 12, 8, u"Y :"},
            {kObjectY, u"EDIT", edit, 159, 7, 55, 12, u""},
            {kPickObject, u"BUTTON", push, 220, 6, 18, 14, u"<-"},
            {107, u"STATIC", label, 7, 27, 60, 8, u"Center Point :"},
            {-1, u"STATIC", label, 70, 27, 12, 8, u"X :"},
            {kCentreX, u"EDIT", edit, 84, 25, 55, 12, u""},
            {-1, u"STATIC", label, 145, 27, 12, 8, u"Y :"},
            {kCentreY, u"EDIT", edit, 159, 25, 55, 12, u""},
            {kPickCentre, u"BUTTON", push, 220, 24, 18, 14, u"<-"},
            {121, u"BUTTON", BS_GROUPBOX, 7, 44, 246, 86, u"Method and values"},
            {kMethod, u"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 14, 56, 232, 60, u""},
            {123, u"STATIC", label, 14, 76, 100, 8, u"Number of items :"},
            {kItems, u"EDIT", edit, 120, 74, 60, 12, u""},
            {125, u"STATIC", label, 14, 94, 100, 8, u"Angle to fill :"},
            {kFill, u"EDIT", edit, 120, 92, 60, 12, u""},
            {kPickFill, u"BUTTON", push, 184, 91, 18, 14, u"<-"},
            {128, u"STATIC", label, 14, 112, 100, 8, u"Angle between items :"},
            {kStep, u"EDIT", edit, 120, 110, 60, 12, u""},
            {kPickStep, u"BUTTON", push, 184, 109, 18, 14, u"<-"},
            {kClockwise, u"BUTTON", check, 14, 138, 150, 10, u"Clockwise direction"},
            {kPolarRotate, u"BUTTON", check, 14, 154, 150, 10, u"Rotate items as copied"},
            {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 93, 176, 50, 14, u"OK"},
            {kDlgCancel, u"BUTTON", push, 148, 176, 50, 14, u"Cancel"},
            {kDlgHelp, u"BUTTON", push, 203, 176, 50, 14, u"Help"},
        };
        RegisterDialogTemplate(kPolarArrayTemplate, std::move(t));
    }
}

}  // namespace dlg
