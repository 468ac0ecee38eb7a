/*
 * Runs a modal dialog that edits the spiral settings of a drawing. RunSpiralDialog copies the
 * settings into g_spiral, SpiralDlgProc fills the controls from that copy and collects the user's
 * changes in it, and after OK the values in range go back to the drawing. The copy is one object
 * for the whole file, so two of these dialogs must not be open at once. RegisterSpiralTemplate
 * supplies the layout under the id that RunSpiralDialog opens.
 */
#include "dialogs/params/DrSpiralDialog.h"

#include "core/message.h"
#include "core/window.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "ui/controls.h"
#include "ui/dialog.h"

using namespace os;

namespace {

enum : int { kRadius = 102, kRadiusOnScreen = 103, kTurns = 105, kClockwise = 108, kOuterCircle = 109 };
constexpr int kNumberLimit = 13;
constexpr double kMaxTurns = 100.0;

// Working copy of the settings. The drawing stays untouched while the dialog is open, so Cancel
// needs no undo step.
struct SpiralState {
    double radius = 0.0;
    double turns = 0.0;
    bool radiusOnScreen = false;
    bool clockwise = false;
    bool outerCircle = false;
    Point at;
} g_spiral;

INT_PTR SpiralDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            Rect r;
            GetWindowRect(dialog, &r);
            // Moves the window to the requested screen point and keeps its size; the final 0 skips
            // the repaint, as the dialog is not visible yet.
            MoveWindow(dialog, g_spiral.at.x, g_spiral.at.y, r.Width(), r.Height(), 0);
            SetDialogIcons(dialog);
            SetDlgItemNumber(dialog, kRadius, g_spiral.radius);
            SetDlgItemNumber(dialog, kTurns, g_spiral.turns);
            CheckDlgButton(dialog, kClockwise, g_spiral.clockwise ? BST_CHECKED : BST_UNCHECKED);
            CheckDlgButton(dialog, kRadiusOnScreen, g_spiral.radiusOnScreen ? BST_CHECKED : BST_UNCHECKED);
            CheckDlgButton(dialog, kOuterCircle, g_spiral.outerCircle ? BST_CHECKED : BST_UNCHECKED);
            SetDialogTexts(dialog, u"DG_SPIRALPRM",
                           {{101, u"DG_SPIR_R"}, {kRadiusOnScreen, u"DG_SPIR_RSCR"}, {104, u"DG_SPIR_TURNS"},
                            {kClockwise, u"DG_SPIR_DIRCW"}, {kOuterCircle, u"DG_SPIR_CLOSED"}, {kDlgOk, u"DG_OK"},
                            {kDlgCancel, u"DG_CANCEL"}});
            return 1;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kDlgOk:
                    // The numbers are read on OK only, while the check boxes are tracked click by
                    // click.
                    GetDlgItemDouble(dialog, kRadius, kNumberLimit, &g_spiral.radius);
                    GetDlgItemDouble(dialog, kTurns, kNumberLimit, &g_spiral.turns);
                    EndDialog(dialog, 1);
                    return 1;
                case kDlgCancel: EndDialog(dialog, 2); return 1;
                // The box is an auto check box and flips its own tick. The flag flips with it, and
                // the two agree because WM_INITDIALOG set the tick from the same flag.
                case kRadiusOnScreen: g_spiral.radiusOnScreen = !g_spiral.radiusOnScreen; return 1;
                case kClockwise: g_spiral.clockwise = !g_spiral.clockwise; return 1;
                case kOuterCircle: g_spiral.outerCircle = !g_spiral.outerCircle; return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 2); return 1;
        default: return 0;
    }
}

}  // namespace

namespace dlg {

bool RunSpiralDialog(HWND owner, Point screenPoint, DrDrawing* drawing) {
    if (!drawing) return false;
    DrDrawingSettings& s = drawing->Settings();
    g_spiral = SpiralState{s.spiralRadius, s.spiralTurns, s.spiralRadiusOnScreen != 0, s.spiralClockwise != 0,
                           s.spiralOuterCircle != 0, screenPoint};
    if (DialogBoxParam(nullptr, kSpiralTemplate, owner, SpiralDlgProc, 0) != 1) return false;
    // Values out of range are dropped without a message: a radius of 0 or -5 leaves the old
    // radius, yet the call still returns true.
    if (g_spiral.radius > 0) s.spiralRadius = g_spiral.radius;
    s.spiralRadiusOnScreen = g_spiral.radiusOnScreen ? 1 : 0;
    // Both ends are allowed, so 0 and 100 turns are stored while 100.5 keeps the former number.
    if (g_spiral.turns >= 0 && g_spiral.turns <= kMaxTurns) s.spiralTurns = g_spiral.turns;
    s.spiralClockwise = g_spiral.clockwise ? 1 : 0;
    s.spiralOuterCircle = g_spiral.outerCircle ? 1 : 0;
    return true;
}

void RegisterSpiralTemplate() {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 140;
    t.cy = 122;
    t.caption = u"Spiral Parameters";
    constexpr DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
    t.items = {
        {101, u"STATIC", SS_LEFT, 12, 10, 56, 8, u"Radius :"},
        {kRadius, u"EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 72, 8, 56, 12, u""},
        {kRadiusOnScreen, u"BUTTON", check, 12, 24, 121, 10, u"Specify radius on-screen"},
        {104, u"STATIC", SS_LEFT, 12, 44, 56, 8, u"Number of turns :"},
        {kTurns, u"EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 72, 42, 56, 12, u""},
        {kClockwise, u"BUTTON", check, 12, 62, 110, 10, u"Clockwise"},
        {kOuterCircle, u"BUTTON", check, 12, 78, 110, 10, u"Outer circle"},
        {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 13, 100, 54, 14, u"OK"},
        {kDlgCancel, u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 72, 100, 54, 14, u"Cancel"},
    };
    RegisterDialogTemplate(kSpiralTemplate, std::move(t));
}

}  // namespace dlg
