/*
 * Runs two modal dialogs: one edits the parameters of a regular polygon, the other scales the
 * contents of the current block. Both keep their values in file-level state that the dialog
 * procedures read and write, and the Run functions act on it when the dialog ends with 1. The
 * polygon dialog just hands the parameters back to its caller, while the scale dialog's Run
 * function changes the block itself and then refreshes the view. Some state lasts between runs on
 * purpose, namely the polygon dialog's position and the last scale, until ResetPolygonDialogsState
 * clears it.
 */
#include "dialogs/params/DrPolygonDialogs.h"

#include <string>

#include "base/TextHelpers.h"
#include "base/win32/Win32Helpers.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrPolygonParams.h"
#include "core/message.h"
#include "core/window.h"
#include "database/entity/DrDbBlock.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "geometry/CGeRect.h"
#include "geometry/GeAngle.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/menu.h"
#include "view/CCoordSpace.h"

using namespace os;

namespace {

// Plain degrees, whatever the drawing's angular units.

// ---- regular polygon ----

enum : int {
    // The two circle options need neighbouring numbers, because CheckRadioButton treats them as
    // the first and last of a range.
    kVertices = 101, kInscribed, kCircumscribed, kCentreOnScreen, kCentreX, kCentreY,
    kRadiusOnScreen = 108, kRadius, kAngleOnScreen, kAngle,
};
constexpr int kVerticesLimit = 6;  // 5 characters
constexpr int kNumberLimit = 13;   // 12 characters
constexpr int kPolygonHelpTopic = 69;

// params is a working copy that receives clicks at once and typed numbers on OK; the caller's
// record is written after OK. place is not part of a run: it carries the window position over to
// the next one.
struct PolygonState {
    DrPolygonParams params;
    DrWindow* window = nullptr;
    bool filling = false;
    DrDialogGeometry place;
} g_polygon;

// A value that is to be picked on screen can't be typed, so its field is greyed. The flags come
// from params and not from the check boxes, so params has to be updated before this is called.
void EnablePolygonFields(HWND dialog) {
    const DrPolygonParams& p = g_polygon.params;
    EnableWindow(GetDlgItem(dialog, kCentreX), !p.centreOnScreen);
    EnableWindow(GetDlgItem(dialog, kCentreY), !p.centreOnScreen);
    EnableWindow(GetDlgItem(dialog, kRadius), !p.radiusOnScreen);
    EnableWindow(GetDlgItem(dialog, kAngle), !p.angleOnScreen);
}

// Takes the typed numbers into params when OK is pressed. A vertex count out of range or a radius
// below the minimum is dropped without a message, and the previous value stays. Greyed fields are
// read as well, since disabling a field doesn't remove its text.
void ReadPolygon(HWND dialog) {
    DrPolygonParams& p = g_polygon.params;
    const int32_t vertices = GetDlgItemLeadingInt(dialog, kVertices, kVerticesLimit);
    if (vertices >= DrPolygonParams::kMinVertices && vertices <= DrPolygonParams::kMaxVertices) p.vertices = vertices;
    GetDlgItemDouble(dialog, kCentreX, kNumberLimit, &p.centre.x);
    GetDlgItemDouble(dialog, kCentreY, kNumberLimit, &p.centre.y);
    // Read into a local first, so that a radius that is too small never reaches params.
    double radius = 0.0;
    GetDlgItemDouble(dialog, kRadius, kNumberLimit, &radius);
    if (radius >= DrPolygonParams::kMinRadius) p.radius = radius;
    double degrees = 0.0;
    GetDlgItemDouble(dialog, kAngle, kNumberLimit, &degrees);
    // The field holds degrees and params holds radians, so 90 becomes pi/2; WM_INITDIALOG converts
    // the other way. No range is enforced on the angle.
    p.angle = degrees * kGeDegToRad;
}

// Ends with 1 for OK, 2 for Cancel and 16 for the close box; RunPolygonDialog treats the last two
// alike.
INT_PTR PolygonDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    DrPolygonParams& p = g_polygon.params;
    switch (message) {
        case WM_INITDIALOG: {
            PlaceRemembered(dialog, g_polygon.place, false);
            SetDialogIcons(dialog);
            {
                // While the fields are filled, WM_COMMAND is ignored. That matters because the
                // check box cases flip a flag instead of reading the box, so a stray notification
                // would turn a setting around.
                DrFillingScope filling(g_polygon.filling);
                SetDlgItemTextF(dialog, kVertices, u"%d", int(p.vertices));
                SetDlgItemDecimals(dialog, kCentreX, p.centre.x, 5, true);
                SetDlgItemDecimals(dialog, kCentreY, p.centre.y, 5, true);
                SetDlgItemDecimals(dialog, kRadius, p.radius, 5, true);
                SetDlgItemDecimals(dialog, kAngle, p.angle * kGeRadToDeg, 5, true);
                CheckRadioButton(dialog, kInscribed, kCircumscribed, p.inscribed ? kInscribed : kCircumscribed);
                CheckDlgButton(dialog, kCentreOnScreen, p.centreOnScreen ? BST_CHECKED : BST_UNCHECKED);
                CheckDlgButton(dialog, kRadiusOnScreen, p.radiusOnScreen ? BST_CHECKED : BST_UNCHECKED);
                CheckDlgButton(dialog, kAngleOnScreen, p.angleOnScreen ? BST_CHECKED : BST_UNCHECKED);
                EnablePolygonFields(dialog);
            }
            SetDialogTexts(dialog, u"DG_POLYGON",
                           {{131, u"DG_PGON_NVERS"}, {kInscribed, u"DG_PGON_IN"}, {kCircumscribed, u"DG_PGON_ABOUT"},
                            {132, u"DG_PGON_CENTER"}, {kCentreOnScreen, u"DG_PGON_ONSCR"}, {133, u"DG_PGON_RADIUSGR"},
                            {kRadiusOnScreen, u"DG_PGON_ONSCR"}, {134, u"DG_PGON_RADIUS"}, {135, u"DG_PGON_ROTATION"},
                            {kAngleOnScreen, u"DG_PGON_ONSCR"}, {136, u"DG_PGON_ANGLE"}, {kDlgOk, u"DG_OK"},
                            {kDlgCancel, u"DG_CANCEL"}, {kDlgHelp, u"DG_HELP"}});
            return 1;
        }
        // The position is stored on every move, so it is kept however the dialog is closed.
        case WM_MOVE: RememberPosition(dialog, g_polygon.place); return 0;
        case WM_COMMAND:
            if (g_polygon.filling) return 0;
            switch (LOWORD(wParam)) {
                case kInscribed: p.inscribed = true; return 1;
                case kCircumscribed: p.inscribed = false; return 1;
                // The box changes its own mark, and the flag is flipped alongside it. The two
                // agree because WM_INITDIALOG sets the mark from the same flag.
                case kCentreOnScreen: p.centreOnScreen = !p.centreOnScreen; EnablePolygonFields(dialog); return 1;
                case kRadiusOnScreen: p.radiusOnScreen = !p.radiusOnScreen; EnablePolygonFields(dialog); return 1;
                case kAngleOnScreen: p.angleOnScreen = !p.angleOnScreen; EnablePolygonFields(dialog); return 1;
                case kDlgOk: ReadPolygon(dialog); EndDialog(dialog, 1); return 1;
                case kDlgCancel: EndDialog(dialog, 2); return 1;
                case kDlgHelp: RaiseDialogHelpEvent(g_polygon.window, kPolygonHelpTopic); return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 16); return 1;
        default: return 0;
    }
}

// ---- block scale ----

enum : int { kBlockName = 101, kScale = 103, kBaseX = 106, kMenuX = 107, kBaseY = 109, kMenuY = 110 };
constexpr int kScaleLimit = 15;  // 14 characters
// Starts at 1 because TrackPopupMenu returns 0 when the menu is closed without a choice.
enum : UINT { kChooseMin = 1, kChooseCentre, kChooseMax, kChooseBasePoint };

// block is set just while the dialog runs. extents and base are taken anew from the block at each
// run, unlike scale.
struct ScaleState {
    DrDbBlock* block = nullptr;
    CGeRect extents;
    CGePoint base;
    double scale = 1.0;  // kept between runs
} g_scale;

// Offers ready-made base coordinates for one axis, chosen by y, and puts the choice into both the
// state and the field. With xmin 10 and xmax 30 the entries give 10, 20 and 30, and the last entry
// gives the block's own base point.
void BasePointMenu(HWND dialog, bool y) {
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, kChooseMin, DlgText(y ? u"DG_SCD_YMIN" : u"DG_SCD_XMIN"));
    AppendMenu(menu, MF_STRING, kChooseCentre, DlgText(u"DG_SCD_CENTER"));
    AppendMenu(menu, MF_STRING, kChooseMax, DlgText(y ? u"DG_SCD_YMAX" : u"DG_SCD_XMAX"));
    AppendMenu(menu, MF_STRING, kChooseBasePoint, DlgText(u"DG_SCD_BPT"));
    // The menu opens at the mouse pointer; GetCursorPos gives screen coordinates, which is what
    // TrackPopupMenu expects.
    Point at;
    GetCursorPos(&at);
    // TPM_RETURNCMD makes the call return the chosen entry instead of sending WM_COMMAND. Without
    // it the entry numbers would arrive in ScaleBlockDlgProc, which has no case for them.
    const UINT chosen = UINT(TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0, dialog, nullptr));
    DestroyMenu(menu);
    const CGeRect& e = g_scale.extents;
    const double low = y ? e.ymin : e.xmin, high = y ? e.ymax : e.xmax;
    const CGePoint blockBase = g_scale.block ? g_scale.block->GetBasePoint() : CGePoint{};
    // A reference, so the switch below writes straight into the state for the chosen axis; with no
    // choice the value stays as it is.
    double& value = y ? g_scale.base.y : g_scale.base.x;
    switch (chosen) {
        case kChooseMin: value = low; break;
        case kChooseCentre: value = (low + high) / 2; break;
        case kChooseMax: value = high; break;
        case kChooseBasePoint: value = y ? blockBase.y : blockBase.x; break;
        default: break;
    }
    SetDlgItemDecimals(dialog, y ? kBaseY : kBaseX, value, 7, true);
}

INT_PTR ScaleBlockDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            CentreOnScreen(dialog);
            SetDialogIcons(dialog);
            SetDlgItemDecimals(dialog, kScale, g_scale.scale, 4, true);
            SetDlgItemDecimals(dialog, kBaseX, g_scale.base.x, 7, true);
            SetDlgItemDecimals(dialog, kBaseY, g_scale.base.y, 7, true);
            SetDialogTexts(dialog, u"DG_SCALEBLK",
                           {{102, u"DG_SCD_VALUE"}, {104, u"DG_SCD_BASEPT"}, {kDlgOk, u"DG_OK"},
                            {kDlgCancel, u"DG_CANCEL"}});
            // The block can be used without a test here, because RunScaleBlockDialog opens the
            // dialog only after it has found one.
            const std::u16string which =
                std::u16string(DlgText(u"DG_SCD_BLOCK")) + u" \"" + g_scale.block->GetName() + u"\"";
            SetDlgItemText(dialog, kBlockName, which.c_str());
            return 1;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kDlgOk:
                    // The numbers go into the state unchecked; RunScaleBlockDialog judges the
                    // scale after the dialog has closed.
                    GetDlgItemDouble(dialog, kScale, kScaleLimit, &g_scale.scale);
                    GetDlgItemDouble(dialog, kBaseX, kScaleLimit, &g_scale.base.x);
                    GetDlgItemDouble(dialog, kBaseY, kScaleLimit, &g_scale.base.y);
                    EndDialog(dialog, 1);
                    return 1;
                case kDlgCancel: EndDialog(dialog, 2); return 1;
                case kMenuX: BasePointMenu(dialog, false); return 1;
                case kMenuY: BasePointMenu(dialog, true); return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 2); return 1;
        default: return 0;
    }
}

}  // namespace

namespace dlg {

bool RunPolygonDialog(DrWindow* window, DrPolygonParams* params) {
    if (!window || !params) return false;
    const DrCommandContext c(*window);
    g_polygon.params = *params;
    g_polygon.window = window;
    const INT_PTR result = DialogBoxParam(nullptr, kPolygonTemplate, c.Hwnd(), PolygonDlgProc, 0);
    g_polygon.window = nullptr;
    // Anything but OK, including a dialog that could not be opened, leaves *params as it was, even
    // though clicks have already changed the working copy.
    if (result != 1) return false;
    *params = g_polygon.params;
    return true;
}

// Returns true only if the block was really scaled. False can mean that there is no current block,
// that the dialog was cancelled, or that the scale was of no use.
bool RunScaleBlockDialog(DrWindow* window) {
    const DrCommandContext c(window);
    DrDbBlock* block = c.GetBlock();
    if (!block) return false;
    g_scale.block = block;
    // Taken once before the dialog opens, for the minimum, centre and maximum entries of the base
    // point menu.
    g_scale.extents = block->GetExtentsOrDefault();
    g_scale.base = block->GetBasePoint();
    const INT_PTR result = DialogBoxParam(nullptr, kScaleBlockTemplate, c.Hwnd(), ScaleBlockDlgProc, 0);
    g_scale.block = nullptr;
    c.TakeFocus();
    const double s = g_scale.scale;
    // Written as !(s > 0) so that a value that is not a number is refused along with 0 and
    // negative ones. A scale of exactly 1 would change nothing, so the rebuild is skipped.
    if (result != 1 || !(s > 0) || s == 1.0) return false;
    // The same factor goes to both axes, so shapes keep their proportions. The steps after it
    // follow in order: the block is rebuilt, its extents are updated, and the zoom comes last so
    // that it follows the new size.
    block->ScaleEntities(g_scale.base, s, s);
    block->Regen();
    block->UpdateExtents(nullptr);
    c.ApplyBlockSettings();
    c.Space().ZoomExtents();
    return true;
}

// Also forgets the polygon dialog's position and sets the kept scale back to 1.
void ResetPolygonDialogsState() {
    g_polygon = PolygonState{};
    g_scale = ScaleState{};
}

void RegisterPolygonTemplates() {
    constexpr DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    constexpr DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    // The automatic button styles let the controls change their own marks; PolygonDlgProc then has
    // just the parameters to update. With the plain styles a click would no longer show.
    constexpr DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
    constexpr DWORD radio = BS_AUTORADIOBUTTON | WS_TABSTOP;
    {
        DialogTemplate t;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
        t.cx = 220;
        t.cy = 177;
        t.caption = u"Regular Polygon";
        // WS_GROUP on the first circle option starts the radio group, and WS_GROUP on the first
        // check box ends it. Within the group a click on one option clears the other. The labels
        // use ids from 131 up, clear of the field ids, and PolygonDlgProc sets their texts by
        // those ids.
        t.items = {
            {131, u"STATIC", SS_LEFT, 7, 9, 90, 8, u"Number of vertices :"},
            {kVertices, u"EDIT", edit, 100, 7, 40, 12, u""},
            {kInscribed, u"BUTTON", radio | WS_GROUP, 7, 25, 150, 10, u"Inscribed to circle"},
            {kCircumscribed, u"BUTTON", radio, 7, 37, 150, 10, u"Circumscribed about circle"},
            {132, u"BUTTON", BS_GROUPBOX, 7, 51, 100, 62, u"Center point"},
            {kCentreOnScreen, u"BUTTON", check | WS_GROUP, 13, 63, 88, 10, u"Specify on-screen"},
            {-1, u"STATIC", SS_LEFT, 13, 80, 10, 8, u"X:"},
            {kCentreX, u"EDIT", edit, 26, 78, 74, 12, u""},
            {-1, u"STATIC", SS_LEFT, 13, 96, 10, 8, u"Y:"},
            {kCentreY, u"EDIT", edit, 26, 94, 74, 12, u""},
            {133, u"BUTTON", BS_GROUPBOX, 113, 51, 100, 62, u"Radius"},
            {kRadiusOnScreen, u"BUTTON", check, 119, 63, 88, 10, u"Specify on-screen"},
            {134, u"STATIC", SS_LEFT, 119, 80, 34, 8, u"Radius :"},
            {kRadius, u"EDIT", edit, 155, 78, 52, 12, u""},
            {135, u"BUTTON", BS_GROUPBOX, 7, 117, 206, 32, u"Rotation"},
            {kAngleOnScreen, u"BUTTON", check, 13, 130, 88, 10, u"Specify on-screen"},
            {136, u"STATIC", SS_LEFT, 105, 131, 30, 8, u"Angle :"},
            {kAngle, u"EDIT", edit, 137, 129, 70, 12, u""},
            {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 53, 156, 50, 14, u"OK"},
            {kDlgCancel, u"BUTTON", push, 108, 156, 50, 14, u"Cancel"},
            {kDlgHelp, u"BUTTON", push, 163, 156, 50, 14, u"Help"},
        };
        RegisterDialogTemplate(kPolygonTemplate, std::move(t));
    }
    {
        DialogTemplate t;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
        t.cx = 200;
        t.cy = 115;
        t.caption = u"Scale block";
        // The text of the first item is a placeholder that WM_INITDIALOG replaces with the block's
        // name. The two narrow buttons open the base point menu for the field to their left.
        t.items = {
            {kBlockName, u"STATIC", SS_LEFT, 7, 7, 186, 8, u"Block"},
            {102, u"STATIC", SS_LEFT, 7, 23, 60, 8, u"Scale value :"},
            {kScale, u"EDIT", edit, 70, 21, 60, 12, u""},
            {104, u"BUTTON", BS_GROUPBOX, 7, 39, 186, 48, u"Base point"},
            {-1, u"STATIC", SS_LEFT, 14, 53, 14, 8, u"X :"},
            {kBaseX, u"EDIT", edit, 30, 51, 80, 12, u""},
            {kMenuX, u"BUTTON", push, 114, 50, 16, 14, u"<"},
            {-1, u"STATIC", SS_LEFT, 14, 69, 14, 8, u"Y :"},
            {kBaseY, u"EDIT", edit, 30, 67, 80, 12, u""},
            {kMenuY, u"BUTTON", push, 114, 66, 16, 14, u"<"},
            {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 88, 94, 50, 14, u"OK"},
            {kDlgCancel, u"BUTTON", push, 143, 94, 50, 14, u"Cancel"},
        };
        RegisterDialogTemplate(kScaleBlockTemplate, std::move(t));
    }
}

}  // namespace dlg
