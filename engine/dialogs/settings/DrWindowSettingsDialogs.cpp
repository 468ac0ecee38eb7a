/*
 * Runs three modal dialogs over file-level state. Each Run function loads that state,
 * DialogBoxParam hands control to the matching procedure, and only a result of 1 counts as OK. The
 * keyboard and magnifier dialogs edit a copy of the window's settings, so closing them any other
 * way leaves the window as it was, while the array of lines only reports how it was closed. There
 * is one state record per dialog, so a dialog must not be started again while it is open. The
 * templates have to be registered before a Run function asks for them by id.
 */
#include "commands/input/DrWindowInput.h"
#include "dialogs/settings/DrWindowSettingsDialogs.h"

#include "base/TextHelpers.h"
#include "base/win32/Win32Helpers.h"
#include "core/constants.h"
#include "core/message.h"
#include "core/window.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/props/UnitText.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "entities/basic/DrPropText.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "view/DrWindow.h"
#include "view/DrWindowFrame.h"
#include "view/panels/DrWindowNavigation.h"

using namespace os;

namespace {

// ---- keyboard move ----

enum : int { kEnable = 101, kDistance = 104, kAngle = 106, kScale = 108 };
constexpr int kKeyLimit = 16;  // 15 characters
constexpr int kKeyHelpTopic = 64;
// In radians, as the stored rotation step is: pi / 4 = 0.7854. The limit itself is still accepted.
constexpr double kMaxAngleStep = 0.7853981633974483;  // 45 degrees
// Upper limit of the scale step, itself accepted. The lower limit, 1, is not, because a factor of
// 1 would change nothing.
constexpr double kMaxScaleStep = 2.0;

// Working copy for one run of the keyboard dialog. The window and drawing pointers are borrowed
// and cleared when the dialog ends; the numbers stay behind until the next run loads them afresh.
struct KeyMoveState {
    DrWindow* window = nullptr;
    Rect windowRect;
    DrDrawing* drawing = nullptr;
    bool enabled = false;
    double distance = 0.0, angle = 0.0, scale = 0.0;
    // Raised while the procedure sets its own controls, so that the notifications this causes are
    // not taken for input.
    bool filling = false;
} g_key;

// Decimal places for the distance and scale fields; 4 when there is no drawing to ask.
int LinearPrecision() { return g_key.drawing ? g_key.drawing->GetSettings().linearPrecision : 4; }

// Parses at most 15 characters, as the buffer needs one place for the terminator:
// "1234567890.123456" is parsed as 1234567890.1234. The zeroed buffer makes an empty field an
// empty string.
double ReadLeadingNumber(HWND dialog, int id) {
    char16_t text[kKeyLimit] = {};
    GetDlgItemText(dialog, id, text, kKeyLimit);
    return PropParseNumber(text);
}

// Ends with 1 for OK and 2 for Cancel or the close box. It checks no ranges: on OK it only moves
// the field values into g_key, and RunKeyboardMoveDialog decides which of them the window takes.
INT_PTR KeyMoveDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            Rect r;
            GetWindowRect(dialog, &r);
            const Rect& w = g_key.windowRect;
            // Centres the dialog on the CAD window rather than on the screen. With a window at
            // left 100 that is 800 wide and a dialog 300 wide, the new left is 100 + 400 - 150 =
            // 350.
            MoveWindow(dialog, w.left + w.Width() / 2 - r.Width() / 2, w.top + w.Height() / 2 - r.Height() / 2,
                       r.Width(), r.Height(), 0);
            SetDialogIcons(dialog);
            // Lives to the end of this case, so it also covers the label texts set further down.
            DrFillingScope filling(g_key.filling);
            CheckDlgButton(dialog, kEnable, g_key.enabled ? BST_CHECKED : BST_UNCHECKED);
            char16_t text[kUnitTextCapacity];
            // OK reads these fields back as text, so the precision used here also bounds the
            // digits a step keeps.
            FormatNumber(g_key.distance, text, std::size(text), LinearPrecision(), false);
            SetDlgItemText(dialog, kDistance, text);
            // Written in the drawing's angle format. ParseAngleText must be given the same drawing
            // on OK, or the text would be read in another unit.
            FormatAngleText(g_key.angle, g_key.drawing, text, std::size(text));
            SetDlgItemText(dialog, kAngle, text);
            FormatNumber(g_key.scale, text, std::size(text), LinearPrecision(), false);
            SetDlgItemText(dialog, kScale, text);
            SetDialogTexts(dialog, u"DG_KBMOVE",
                           {{kEnable, u"DG_KBM_ENABLE"}, {102, u"DG_KBM_STEP"}, {103, u"DG_KBM_DIST"},
                            {105, u"DG_KBM_ANGLE"}, {107, u"DG_KBM_SCALE"}, {kDlgOk, u"DG_OK"},
                            {kDlgCancel, u"DG_CANCEL"}, {kDlgHelp, u"DG_HELP"}});
            if (!HasHelpProcedure()) HideHelpButton(dialog, nullptr, 0);
            return 1;
        }
        case WM_COMMAND:
            if (g_key.filling) return 0;
            switch (LOWORD(wParam)) {
                // The check box is an automatic one and flips itself; this flag flips along with
                // it. The two agree only because WM_INITDIALOG set the box from the flag, so the
                // box must not be set elsewhere without the flag.
                case kEnable: g_key.enabled = !g_key.enabled; return 1;
                case kDlgOk: {
                    g_key.distance = ReadLeadingNumber(dialog, kDistance);
                    char16_t text[kKeyLimit] = {};
                    GetDlgItemText(dialog, kAngle, text, kKeyLimit);
                    g_key.angle = ParseAngleText(text, g_key.drawing);
                    g_key.scale = ReadLeadingNumber(dialog, kScale);
                    EndDialog(dialog, 1);
                    return 1;
                }
                case kDlgCancel: EndDialog(dialog, 2); return 1;
                // Help leaves the dialog open; the event goes to the window the dialog was started
                // for.
                case kDlgHelp: RaiseDialogHelpEvent(g_key.window, kKeyHelpTopic); return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 2); return 1;
        default: return 0;
    }
}

// ---- magnifier ----

enum : int { kShown = 101, kWidth = 103, kHeight = 105, kZoom = 107, kCentreMarker = 108 };
// With the terminator taken off, a side can be at most 99999.
constexpr int kSideLimit = 6;  // 5 characters
// The position in this list is what gets stored as the magnifier's mode, not the factor: entry 0
// is "x 4" and entry 3 is "x 10". Reordering the list would change the meaning of stored modes.
constexpr const char16_t* kZoomKeys[] = {u"x 4", u"x 6", u"x 8", u"x 10", u"x 12", u"x 14"};

// Working copy for one run of the magnifier dialog. The zoom is a position in kZoomKeys, so the
// default 1 means "x 6".
struct MagnifierState {
    bool shown = false;
    bool centreMarker = false;
    int32_t zoom = 1;
    int32_t width = 0, height = 0;
} g_mag;

// Needs no filling flag, since it reacts to no command but OK and Cancel. The controls are read
// only on OK.
INT_PTR MagnifierDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            CentreOnScreen(dialog);
            SetDialogIcons(dialog);
            SendDlgItemMessage(dialog, kZoom, CB_RESETCONTENT, 0, 0);
            // The combo box is created without sorting, which keeps its positions equal to those
            // in kZoomKeys.
            for (const char16_t* key : kZoomKeys)
                SendDlgItemMessage(dialog, kZoom, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DlgText(key)));
            // A mode outside the list leaves the box without a selection.
            SendDlgItemMessage(dialog, kZoom, CB_SETCURSEL, WPARAM(g_mag.zoom), 0);
            CheckDlgButton(dialog, kShown, g_mag.shown ? BST_CHECKED : BST_UNCHECKED);
            CheckDlgButton(dialog, kCentreMarker, g_mag.centreMarker ? BST_CHECKED : BST_UNCHECKED);
            SetDlgItemTextF(dialog, kWidth, u"%d", int(g_mag.width));
            SetDlgItemTextF(dialog, kHeight, u"%d", int(g_mag.height));
            SetDialogTexts(dialog, u"DG_MAGPRM",
                           {{102, u"DG_MAG_W"}, {104, u"DG_MAG_H"}, {kDlgOk, u"DG_OK"}, {kDlgCancel, u"DG_CANCEL"}});
            return 1;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kDlgOk: {
                    const LRESULT at = SendDlgItemMessage(dialog, kZoom, CB_GETCURSEL, 0, 0);
                    // Without a selection the answer is -1, and the mode the window had is kept.
                    if (at >= 0) g_mag.zoom = int32_t(at);
                    g_mag.shown = IsDlgButtonChecked(dialog, kShown) == BST_CHECKED;
                    g_mag.centreMarker = IsDlgButtonChecked(dialog, kCentreMarker) == BST_CHECKED;
                    g_mag.width = GetDlgItemLeadingInt(dialog, kWidth, kSideLimit);
                    g_mag.height = GetDlgItemLeadingInt(dialog, kHeight, kSideLimit);
                    EndDialog(dialog, 1);
                    return 1;
                }
                case kDlgCancel: EndDialog(dialog, 2); return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 2); return 1;
        default: return 0;
    }
}

// ---- array of lines ----

constexpr int kLineArrayHelpTopic = 72;
// Receiver of the help event while the dialog runs; null when the dialog was started without a
// window.
DrWindow* g_lineArrayOwner = nullptr;

// Reads none of the fields. Its only outcome is the result, 1 for OK and 0 otherwise.
INT_PTR LineArrayDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            CentreOnScreen(dialog);
            SetDialogIcons(dialog);
            SetDialogTexts(dialog, u"DG_LMESH", {{kDlgOk, u"DG_OK"}, {kDlgCancel, u"DG_CANCEL"}, {kDlgHelp, u"DG_HELP"}});
            return 1;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kDlgOk: EndDialog(dialog, 1); return 1;
                case kDlgCancel: EndDialog(dialog, 0); return 1;
                case kDlgHelp: RaiseDialogHelpEvent(g_lineArrayOwner, kLineArrayHelpTopic); return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 0); return 1;
        default: return 0;
    }
}

}  // namespace

namespace dlg {

// Returns true on OK even if some of the values were refused, so true does not mean that every
// step changed.
bool RunKeyboardMoveDialog(DrWindow* window) {
    if (!window) return false;
    g_key.window = window;
    GetWindowRect(window->Frame().hwnd, &g_key.windowRect);
    // The drawing of the block shown in the window comes first; the window's own drawing is used
    // only when no block is set.
    g_key.drawing = window->GetBlock() ? window->GetBlock()->GetDrawing() : window->GetDrawing();
    g_key.enabled = InputOf(*window).keyEdit;
    g_key.distance = InputOf(*window).keyMoveStep;
    g_key.angle = InputOf(*window).keyRotateStep;
    g_key.scale = InputOf(*window).keyScaleStep;
    const INT_PTR result = DialogBoxParam(nullptr, kKeyboardMoveTemplate, window->Frame().hwnd, KeyMoveDlgProc, 0);
    // Runs before the result is tested, so the window gets the focus back after Cancel too.
    window->TakeFocus();
    g_key.window = nullptr;
    g_key.drawing = nullptr;
    if (result != 1) return false;
    InputOf(*window).keyEdit = g_key.enabled;
    // Each step is tested on its own. Distance 5, angle 60 degrees and scale 1.5 store the
    // distance and the scale, while the angle, above 45 degrees, keeps its old value. A zero or
    // negative entry is refused in the same way.
    if (g_key.distance > 0) InputOf(*window).keyMoveStep = g_key.distance;
    if (g_key.angle > 0 && g_key.angle <= kMaxAngleStep) InputOf(*window).keyRotateStep = g_key.angle;
    if (g_key.scale > 1 && g_key.scale <= kMaxScaleStep) InputOf(*window).keyScaleStep = g_key.scale;
    return true;
}

// Loads g_mag from the window, runs the dialog and hands all settings back in one call.
bool RunMagnifierDialog(DrWindow* window) {
    if (!window) return false;
    g_mag.width = window->Magnifier().width;
    g_mag.height = window->Magnifier().height;
    g_mag.zoom = window->Magnifier().mode;
    g_mag.shown = window->Magnifier().shown;
    // Bit 0 of the options is the centre marker.
    g_mag.centreMarker = (window->Magnifier().options & 1) != 0;
    const INT_PTR result = DialogBoxParam(nullptr, kMagnifierTemplate, window->Frame().hwnd, MagnifierDlgProc, 0);
    window->TakeFocus();
    if (result != 1) return false;
    // Changes bit 0 alone and keeps the other option bits: 5 with the marker switched off becomes
    // 4, and 4 with it switched on becomes 5.
    const int options = g_mag.centreMarker ? (window->Magnifier().options | 1) : (window->Magnifier().options & ~1);
    window->Navigation().SetMagnifier(g_mag.shown, g_mag.width, g_mag.height, g_mag.zoom, options);
    return true;
}

// Accepts a null window: the dialog then has no owner.
bool RunLineArrayDialog(DrWindow* window) {
    g_lineArrayOwner = window;
    const INT_PTR result =
        DialogBoxParam(nullptr, kLineArrayTemplate, window ? window->Frame().hwnd : nullptr, LineArrayDlgProc, 0);
    g_lineArrayOwner = nullptr;
    return result == 1;
}

// Puts the state back to its defaults and drops the window and drawing pointers. It must not run
// while one of the dialogs is open, since the procedures read this state.
void ResetWindowSettingsDialogsState() {
    g_key = KeyMoveState{};
    g_mag = MagnifierState{};
    g_lineArrayOwner = nullptr;
}

// Builds the three templates in code. The control ids must match the enums above, as the
// procedures find their controls by them. The English captions are the starting texts;
// SetDialogTexts runs over the labels when a dialog opens.
void RegisterWindowSettingsTemplates() {
    constexpr DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    constexpr DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    constexpr DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
    constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    {
        DialogTemplate t;
        t.style = style;
        t.cx = 210;
        t.cy = 99;
        t.caption = u"Move by keyboard";
        t.items = {
            {kEnable, u"BUTTON", check, 10, 8, 130, 10, u"Enable"},
            {102, u"BUTTON", BS_GROUPBOX, 10, 24, 130, 68, u"Increment"},
            {103, u"STATIC", SS_RIGHT, 20, 40, 60, 8, u"Dist :"},
            {kDistance, u"EDIT", edit, 86, 38, 41, 12, u""},
            {105, u"STATIC", SS_RIGHT, 20, 57, 60, 8, u"Angle :"},
            {kAngle, u"EDIT", edit, 86, 55, 41, 12, u""},
            {107, u"STATIC", SS_RIGHT, 20, 74, 60, 8, u"Scale :"},
            {kScale, u"EDIT", edit, 86, 72, 41, 12, u""},
            {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 150, 42, 50, 14, u"OK"},
            {kDlgCancel, u"BUTTON", push, 150, 60, 50, 14, u"Cancel"},
            {kDlgHelp, u"BUTTON", push, 150, 78, 50, 14, u"Help"},
        };
        RegisterDialogTemplate(kKeyboardMoveTemplate, std::move(t));
    }
    {
        DialogTemplate t;
        t.style = style;
        t.cx = 180;
        t.cy = 112;
        t.caption = u"Magnifier Parameters";
        t.items = {
            {kShown, u"BUTTON", check, 10, 8, 160, 10, u"Display magnifier window"},
            {kCentreMarker, u"BUTTON", check, 10, 22, 160, 10, u"Display center marker"},
            {102, u"STATIC", SS_LEFT, 10, 40, 60, 8, u"Width :"},
            {kWidth, u"EDIT", edit, 74, 38, 50, 12, u""},
            {104, u"STATIC", SS_LEFT, 10, 56, 60, 8, u"Height :"},
            {kHeight, u"EDIT", edit, 74, 54, 50, 12, u""},
            {106, u"STATIC", SS_LEFT, 10, 72, 60, 8, u"Zoom value :"},
            {kZoom, u"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 74, 70, 50, 80, u""},
            {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 35, 92, 50, 14, u"OK"},
            {kDlgCancel, u"BUTTON", push, 95, 92, 50, 14, u"Cancel"},
        };
        RegisterDialogTemplate(kMagnifierTemplate, std::move(t));
    }
    {
        // The fields carry plain numbers because the procedure addresses only the buttons; -1
        // marks labels that nothing looks up.
        DialogTemplate t;
        t.style = style;
        t.cx = 220;
        t.cy = 160;
        t.caption = u"Array of Lines";
        t.items = {
            {101, u"BUTTON", BS_GROUPBOX, 7, 7, 206, 74, u"Basic Line"},
            {-1, u"STATIC", SS_LEFT, 14, 22, 24, 8, u"X1 :"},
            {102, u"EDIT", edit, 40, 20, 60, 12, u""},
            {-1, u"STATIC", SS_LEFT, 112, 22, 24, 8, u"Y1 :"},
            {103, u"EDIT", edit, 138, 20, 60, 12, u""},
            {-1, u"STATIC", SS_LEFT, 14, 38, 24, 8, u"X1 :"},
            {104, u"EDIT", edit, 40, 36, 60, 12, u""},
            {-1, u"STATIC", SS_LEFT, 112, 38, 24, 8, u"Y1 :"},
            {105, u"EDIT", edit, 138, 36, 60, 12, u""},
            {106, u"STATIC", SS_LEFT, 14, 54, 60, 8, u"Offset Left :"},
            {107, u"EDIT", edit, 78, 52, 60, 12, u""},
            {108, u"STATIC", SS_LEFT, 14, 68, 60, 8, u"Offset Right :"},
            {109, u"EDIT", edit, 78, 66, 60, 12, u""},
            {110, u"BUTTON", BS_GROUPBOX, 7, 85, 206, 52, u"Array"},
            {111, u"STATIC", SS_LEFT, 14, 98, 62, 8, u"Number of lines :"},
            {112, u"EDIT", edit, 78, 96, 40, 12, u""},
            {113, u"STATIC", SS_LEFT, 124, 98, 30, 8, u"Angle :"},
            {114, u"EDIT", edit, 156, 96, 50, 12, u""},
            {115, u"STATIC", SS_LEFT, 14, 116, 62, 8, u"Distance :"},
            {116, u"EDIT", edit, 78, 114, 40, 12, u""},
            {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 53, 141, 50, 14, u"OK"},
            {kDlgCancel, u"BUTTON", push, 108, 141, 50, 14, u"Cancel"},
            {kDlgHelp, u"BUTTON", push, 163, 141, 50, 14, u"Help"},
        };
        RegisterDialogTemplate(kLineArrayTemplate, std::move(t));
    }
}

}  // namespace dlg
