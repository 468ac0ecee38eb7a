/*
 * Runs three modal dialogs that edit numbers: a point, the current vertex of a road plan, and the
 * distance and angle of hatch lines. A Run function copies the caller's values into a file-level
 * state struct, opens the dialog, and writes the result back when the dialog ends with 1; with
 * another result the caller's values stay as they were. Dialog and Run function exchange values
 * through that struct, so a second run of the same dialog nested inside the first would overwrite
 * it. In the coordinate dialog an edit goes from the text to the stored point, and from the point
 * to the other group of fields.
 */
#include "dialogs/params/DrCoordinateDialogs.h"

#include <cmath>
#include <numbers>

#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "base/win32/Win32Helpers.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrHatchLineSettings.h"
#include "core/constants.h"
#include "core/message.h"
#include "core/window.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/props/UnitText.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "entities/civil/DrDbRPlan.h"
#include "geometry/CGePoint.h"
#include "geometry/GeAngle.h"
#include "ui/controls.h"
#include "ui/dialog.h"

using namespace os;

namespace {


// The value starts at 0, so a field from which the helper stores nothing counts as 0.
double ReadNumber(HWND dialog, int id, int limit) {
    double v = 0.0;
    GetDlgItemDouble(dialog, id, limit, &v);
    return v;
}

// ---- coordinate input ----

enum : int { kMode = 102, kCartGroup = 103, kX, kY, kPolarGroup = 107, kAngleLabel, kAngle, kDistLabel, kDist,
             kBaseText };
constexpr int kCoordLimit = 13;  // 12 characters
constexpr int kCoordsHelpTopic = 42;
// The position in this list is the mode number that ApplyMode decodes: 0 and 1 are Cartesian, 2
// and 3 polar, and the odd ones are relative. Reordering the keys means changing ApplyMode too.
constexpr const char16_t* kModeKeys[] = {u"DG_COORD_CARTABS", u"DG_COORD_CARTREL", u"DG_COORD_POLABS",
                                         u"DG_COORD_POLREL"};
// Names the group of fields that Refresh rewrites.
enum class Part { kAll, kPolar, kCartesian };
// Names what caused a Compute: the OK button, or an edit in one of the two groups.
enum class From { kAccept, kCartesian, kPolar };

// The point is held in absolute drawing coordinates in all four modes; absolute and polar just
// decide how the fields show and read it. Both flags are derived from g_mode by ApplyMode, so they
// are not to be set on their own.
struct CoordsState {
    DrWindow* window = nullptr;
    DrDrawing* drawing = nullptr;
    CGePoint base;
    CGePoint point;
    bool absolute = true;
    bool polar = false;
    bool filling = false;
} g_coords;
// A choice in the mode list is stored here at once, so it is offered again next time even after
// Cancel.
int g_mode = 0;  // kept for the process

// The point from which the shown numbers are measured. Refresh subtracts it and Compute adds it
// back, so both have to use this same function for the fields and the point to agree.
CGePoint Reference() { return g_coords.absolute ? CGePoint{} : g_coords.base; }

// Angle of the vector in radians, counted from the positive x axis and brought into the range from
// 0 to 2 pi. The axes are handled first because dy / dx can't be formed for dx = 0; a zero vector
// has no direction and gives 0.
double Direction(double dx, double dy) {
    if (dx == 0 && dy == 0) return 0.0;
    if (dx == 0) return dy > 0 ? kGePi / 2 : 3 * kGePi / 2;
    if (dy == 0) return dx > 0 ? 0.0 : kGePi;
    // The arctangent covers just the right half-plane, so the quadrant is put right below. For
    // (-1, -1) it gives pi/4, and adding pi makes 5 pi/4; for (1, -1) it gives -pi/4, and adding 2
    // pi makes 7 pi/4.
    double a = std::atan(dy / dx);
    if (dx < 0) a += kGePi;
    else if (dy < 0) a += 2 * kGePi;
    return a;
}

// Writes the stored point into the fields, as an offset from the reference point. With base (10,
// 10) and point (13, 14) the absolute modes show X 13 and Y 14, while the relative ones show X 3,
// Y 4 and distance 5. The group being typed in is left out by the caller, as rewriting it would
// disturb the user's text and caret.
void Refresh(HWND dialog, Part part) {
    // Setting the text of an edit field sends a change notification, just as typing does. The flag
    // makes WM_COMMAND ignore those, otherwise a refresh would start a further Compute and
    // Refresh.
    DrFillingScope filling(g_coords.filling);
    const CGePoint ref = Reference();
    const double dx = g_coords.point.x - ref.x, dy = g_coords.point.y - ref.y;
    if (part != Part::kPolar) {
        SetDlgItemDecimals(dialog, kX, dx, 5, false);
        SetDlgItemDecimals(dialog, kY, dy, 5, false);
    }
    if (part != Part::kCartesian) {
        SetDlgItemDecimals(dialog, kDist, std::hypot(dx, dy), 5, false);
        char16_t angle[kUnitTextCapacity];
        FormatAngleText(Direction(dx, dy), g_coords.drawing, angle, std::size(angle));
        SetDlgItemText(dialog, kAngle, angle);
    }
    // The base point line is rewritten whichever part was asked for, and it shows the base in the
    // absolute modes too, where it is merely greyed.
    char16_t bx[64], by[64], text[200];
    FormatNumber(g_coords.base.x, bx, std::size(bx), 5, false);
    FormatNumber(g_coords.base.y, by, std::size(by), 5, false);
    FormatText(text, std::size(text), u"%s : %s, %s", DlgText(u"DG_COORD_BASEPT"), bx, by);
    SetDlgItemText(dialog, kBaseText, text);
}

// Takes over the selected mode, enables the fields that belong to it and shows the unchanged point
// in the new form. Switching modes thus converts the numbers and doesn't move the point.
void ApplyMode(HWND dialog) {
    const LRESULT at = SendDlgItemMessage(dialog, kMode, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives -1 when nothing is selected; the current mode then stays.
    if (at < 0 || at > 3) return;
    g_mode = int(at);
    g_coords.absolute = g_mode == 0 || g_mode == 2;
    g_coords.polar = g_mode >= 2;
    for (int id : {kCartGroup, kX, kY}) EnableWindow(GetDlgItem(dialog, id), !g_coords.polar);
    for (int id : {kPolarGroup, kAngleLabel, kAngle, kDistLabel, kDist}) EnableWindow(GetDlgItem(dialog, id), g_coords.polar);
    EnableWindow(GetDlgItem(dialog, kBaseText), !g_coords.absolute);
    Refresh(dialog, Part::kAll);
}

// Reads the point back from the group that the mode makes active. An edit reported by the inactive
// group changes nothing, and OK reads whichever group is active. The point takes on the precision
// of the text, since it is built from what the field says.
void Compute(HWND dialog, From from) {
    const CGePoint start = Reference();
    if (g_coords.polar && from != From::kCartesian) {
        const double distance = ReadNumber(dialog, kDist, kCoordLimit);
        char16_t text[kCoordLimit] = {};
        GetDlgItemText(dialog, kAngle, text, kCoordLimit);
        const double angle = ParseAngleText(text, g_coords.drawing);
        // Polar to Cartesian around the reference: distance 5 at 90 degrees from (10, 10) gives
        // (10, 15). A negative distance goes the opposite way.
        g_coords.point = {start.x + distance * std::cos(angle), start.y + distance * std::sin(angle)};
    } else if (!g_coords.polar && from != From::kPolar) {
        g_coords.point = {start.x + ReadNumber(dialog, kX, kCoordLimit), start.y + ReadNumber(dialog, kY, kCoordLimit)};
    }
}

// Ends with 1 for OK and 0 for Cancel or the close box.
INT_PTR CoordsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            CentreOnScreen(dialog);
            SetDialogIcons(dialog);
            DrFillingScope filling(g_coords.filling);
            SendDlgItemMessage(dialog, kMode, CB_RESETCONTENT, 0, 0);
            for (const char16_t* key : kModeKeys)
                SendDlgItemMessage(dialog, kMode, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DlgText(key)));
            // Selecting by message sends no CBN_SELCHANGE, so ApplyMode has to be called here to
            // set the flags, enable the fields and fill them.
            SendDlgItemMessage(dialog, kMode, CB_SETCURSEL, WPARAM(g_mode), 0);
            ApplyMode(dialog);
            SetDialogTexts(dialog, u"DG_INPCOORD",
                           {{101, u"DG_COORD_SYSTEM"}, {kCartGroup, u"DG_COORD_CART"}, {kPolarGroup, u"DG_COORD_POLAR"},
                            {kAngleLabel, u"DG_COORD_ANGLE"}, {kDistLabel, u"DG_COORD_DIST"}, {kDlgOk, u"DG_OK"},
                            {kDlgCancel, u"DG_CANCEL"}, {kDlgHelp, u"DG_HELP"}});
            return 1;
        }
        case WM_COMMAND:
            if (g_coords.filling) return 0;
            switch (LOWORD(wParam)) {
                // The active fields are read once more before closing, so the result matches the
                // text on screen.
                case kDlgOk: Compute(dialog, From::kAccept); EndDialog(dialog, 1); return 1;
                case kDlgCancel: EndDialog(dialog, 0); return 1;
                case kDlgHelp: RaiseDialogHelpEvent(g_coords.window, kCoordsHelpTopic); return 1;
                case kMode:
                    if (HIWORD(wParam) == CBN_SELCHANGE) ApplyMode(dialog);
                    return 1;
                case kX:
                case kY:
                    // The notification code isn't tested, so focus changes in the field also pass
                    // through here, not just edits. The polar group alone is rewritten, which
                    // leaves the text being typed untouched.
                    Compute(dialog, From::kCartesian);
                    Refresh(dialog, Part::kPolar);
                    return 1;
                case kAngle:
                case kDist:
                    Compute(dialog, From::kPolar);
                    Refresh(dialog, Part::kCartesian);
                    return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 0); return 1;
        default: return 0;
    }
}

// ---- road-plan vertex ----

enum : int { kVertexX = 103, kVertexY = 105, kRadius = 108, kLength1 = 110, kLength2 = 112 };
constexpr int kPointLimit = 14;  // 13 characters
constexpr int kCurveLimit = 12;  // 11 characters

// Working copy of the vertex values. The plan's own record is changed by RunVertexParamsDialog
// after OK, so Cancel has nothing to undo.
struct VertexValues {
    double x = 0, y = 0, radius = 0, length1 = 0, length2 = 0;
} g_vertex;

INT_PTR VertexDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            CentreOnScreen(dialog);
            SetDialogIcons(dialog);
            SetDlgItemDecimals(dialog, kVertexX, g_vertex.x, 5, false);
            SetDlgItemDecimals(dialog, kVertexY, g_vertex.y, 5, false);
            SetDlgItemDecimals(dialog, kRadius, g_vertex.radius, 5, false);
            SetDlgItemDecimals(dialog, kLength1, g_vertex.length1, 5, false);
            SetDlgItemDecimals(dialog, kLength2, g_vertex.length2, 5, false);
            SetDialogTexts(dialog, u"DG_INPUTRPVER",
                           {{101, u"DG_RPVER_POS"}, {102, u"DG_RPVER_X"}, {104, u"DG_RPVER_Y"}, {106, u"DG_RPVER_PARAMS"},
                            {107, u"DG_RPVER_R"}, {109, u"DG_RPVER_L1"}, {111, u"DG_RPVER_L2"}, {kDlgOk, u"DG_OK"},
                            {kDlgCancel, u"DG_CANCEL"}});
            return 1;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kDlgOk:
                    // All five fields are read in one go, and no range is checked here; whether
                    // the new position is accepted is decided by the plan after the dialog has
                    // closed.
                    g_vertex = {ReadNumber(dialog, kVertexX, kPointLimit), ReadNumber(dialog, kVertexY, kPointLimit),
                                ReadNumber(dialog, kRadius, kCurveLimit), ReadNumber(dialog, kLength1, kCurveLimit),
                                ReadNumber(dialog, kLength2, kCurveLimit)};
                    EndDialog(dialog, 1);
                    return 1;
                case kDlgCancel: EndDialog(dialog, 0); return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 0); return 1;
        default: return 0;
    }
}

// ---- hatch lines ----

enum : int { kDistance = 102, kHatchAngle = 104 };
constexpr int kHatchLimit = 13;  // 12 characters

// Working copy for one run; the lasting values are in HatchLineSettings.
struct HatchState {
    DrDrawing* drawing = nullptr;
    double distance = 0.0;
    double angle = 0.0;
} g_hatch;

INT_PTR HatchLineDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            CentreOnScreen(dialog);
            SetDialogIcons(dialog);
            // Without a drawing there is no precision setting to follow, so 4 decimals are used.
            const int decimals = g_hatch.drawing ? g_hatch.drawing->GetSettings().linearPrecision : 4;
            SetDlgItemDecimals(dialog, kDistance, g_hatch.distance, decimals, false);
            char16_t angle[kUnitTextCapacity];
            FormatAngleText(g_hatch.angle, g_hatch.drawing, angle, std::size(angle));
            SetDlgItemText(dialog, kHatchAngle, angle);
            SetDialogTexts(dialog, u"DG_INPUTXH",
                           {{101, u"DG_XH_DIST"}, {103, u"DG_XH_ANGLE"}, {kDlgOk, u"DG_OK"}, {kDlgCancel, u"DG_CANCEL"}});
            return 1;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kDlgOk: {
                    // An empty or unreadable distance needs no message here, since the caller
                    // keeps the old distance unless the new one is above 0.
                    g_hatch.distance = ReadNumber(dialog, kDistance, kHatchLimit);
                    char16_t text[kHatchLimit] = {};
                    GetDlgItemText(dialog, kHatchAngle, text, kHatchLimit);
                    g_hatch.angle = ParseAngleText(text, g_hatch.drawing);
                    EndDialog(dialog, 1);
                    return 1;
                }
                case kDlgCancel: EndDialog(dialog, 0); return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 0); return 1;
        default: return 0;
    }
}

}  // namespace

namespace dlg {

bool RunInputCoordsDialog(DrWindow* window, DrDrawing* drawing, const CGePoint* basePoint, CGePoint* point) {
    if (!window || !point) return false;
    const DrCommandContext c(*window);
    g_coords.window = window;
    g_coords.drawing = drawing;
    g_coords.base = basePoint ? *basePoint : CGePoint{};
    // The dialog opens on the caller's point. The mode isn't set here; ApplyMode restores it from
    // g_mode while the dialog opens.
    g_coords.point = *point;
    const INT_PTR result = DialogBoxParam(nullptr, kInputCoordsTemplate, c.Hwnd(), CoordsDlgProc, 0);
    c.TakeFocus();
    // The state outlives the dialog, so the pointers are cleared before they can go stale.
    g_coords.window = nullptr;
    g_coords.drawing = nullptr;
    // Covers Cancel and also a dialog that could not be opened; *point is not written in either
    // case.
    if (result != 1) return false;
    *point = g_coords.point;
    return true;
}

// Returns true after OK even if the new position was refused, so true doesn't mean that the vertex
// has moved.
bool RunVertexParamsDialog(HWND owner, DrDbRPlan* plan) {
    DrRPlanRec* vertex = plan ? plan->GetCurrentVertex() : nullptr;
    if (!vertex) return false;
    g_vertex = {vertex->point.x, vertex->point.y, vertex->radius, vertex->entryLength, vertex->exitLength};
    if (DialogBoxParam(nullptr, kVertexParamsTemplate, owner, VertexDlgProc, 0) != 1) return false;
    const VertexValues v = g_vertex;
    if (v.x != vertex->point.x || v.y != vertex->point.y) {
        const CGePoint old = vertex->point;
        vertex->point = {v.x, v.y};
        // The plan is rebuilt with the new point first and then asked whether it is valid. After a
        // refusal the old point goes back and a second Regen makes the rebuilt plan fit it again.
        plan->Regen();
        if (!plan->IsValid()) {
            vertex->point = old;
            plan->Regen();
        }
    }
    // The curve is handled apart from the position: new curve values are passed on even when the
    // moved point was put back. Unchanged values skip the call.
    if (v.radius != vertex->radius || v.length1 != vertex->entryLength || v.length2 != vertex->exitLength)
        vertex->SetCurve(v.radius, v.length1, v.length2);
    return true;
}

bool RunHatchLineDialog(HWND owner, DrDrawing* drawing) {
    DrHatchLineSettings& settings = HatchLineSettings();
    g_hatch = {drawing, settings.distance, settings.angle};
    const INT_PTR result = DialogBoxParam(nullptr, kHatchLineTemplate, owner, HatchLineDlgProc, 0);
    g_hatch.drawing = nullptr;
    if (result != 1) return false;
    if (g_hatch.distance > 0) settings.distance = g_hatch.distance;
    settings.angle = g_hatch.angle;
    return true;
}

// Also sets the lasting hatch settings back to their defaults. The vertex and hatch working copies
// need no reset, as each run fills them before opening the dialog.
void ResetCoordinateDialogsState() {
    g_coords = CoordsState{};
    g_mode = 0;
    HatchLineSettings() = DrHatchLineSettings{};
}

// Registers the three layouts under the numbers that the Run functions pass to DialogBoxParam. The
// item ids have to match the enums above and the label ids in the SetDialogTexts lists; items with
// -1 are not addressed by the code.
void RegisterCoordinateTemplates() {
    constexpr DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    constexpr DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    {
        DialogTemplate t;
        t.style = style;
        t.cx = 242;
        t.cy = 120;
        t.caption = u"Input Coordinates";
        // The angle and distance labels have ids because ApplyMode greys them with their fields.
        // The height of 94 for the mode list includes its dropped-down part, so a smaller value
        // would shorten the open list.
        t.items = {
            {101, u"STATIC", SS_LEFT, 8, 8, 90, 8, u"Coordinate system :"},
            {kMode, u"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 100, 6, 126, 94, u""},
            {kBaseText, u"STATIC", SS_LEFT, 8, 24, 228, 8, u"Base point:"},
            {kCartGroup, u"BUTTON", BS_GROUPBOX, 6, 41, 106, 50, u"Cartesian"},
            {-1, u"STATIC", SS_LEFT, 15, 57, 14, 8, u"X :"},
            {kX, u"EDIT", edit, 32, 54, 72, 14, u""},
            {-1, u"STATIC", SS_LEFT, 15, 73, 10, 8, u"Y :"},
            {kY, u"EDIT", edit, 32, 70, 72, 14, u""},
            {kPolarGroup, u"BUTTON", BS_GROUPBOX, 120, 41, 115, 50, u"Polar"},
            {kAngleLabel, u"STATIC", SS_RIGHT, 122, 57, 51, 8, u"Angle :"},
            {kAngle, u"EDIT", edit, 178, 54, 50, 14, u""},
            {kDistLabel, u"STATIC", SS_RIGHT, 123, 73, 50, 8, u"Distance :"},
            {kDist, u"EDIT", edit, 178, 70, 50, 14, u""},
            {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 32, 100, 56, 14, u"OK"},
            {kDlgCancel, u"BUTTON", push, 92, 100, 56, 14, u"Cancel"},
            {kDlgHelp, u"BUTTON", push, 152, 100, 56, 14, u"Help"},
        };
        RegisterDialogTemplate(kInputCoordsTemplate, std::move(t));
    }
    {
        DialogTemplate t;
        t.style = style;
        t.cx = 150;
        t.cy = 170;
        t.caption = u"Vertex Parameters";
        // The labels carry plain numbers between the field ids, and VertexDlgProc uses the same
        // numbers to set their texts.
        t.items = {
            {101, u"BUTTON", BS_GROUPBOX, 7, 7, 136, 54, u"Ver Pos"},
            {102, u"STATIC", SS_LEFT, 14, 23, 54, 8, u"X :"},
            {kVertexX, u"EDIT", edit, 70, 20, 66, 14, u""},
            {104, u"STATIC", SS_LEFT, 14, 39, 54, 8, u"Y :"},
            {kVertexY, u"EDIT", edit, 70, 38, 66, 14, u""},
            {106, u"BUTTON", BS_GROUPBOX, 7, 69, 136, 70, u"Curve Params"},
            {107, u"STATIC", SS_LEFT, 14, 88, 54, 8, u"Radius :"},
            {kRadius, u"EDIT", edit, 70, 86, 66, 14, u""},
            {109, u"STATIC", SS_LEFT, 14, 106, 54, 8, u"Clothoid 1 :"},
            {kLength1, u"EDIT", edit, 70, 104, 66, 14, u""},
            {111, u"STATIC", SS_LEFT, 14, 124, 54, 8, u"Clothoid 2 :"},
            {kLength2, u"EDIT", edit, 70, 122, 66, 14, u""},
            {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 22, 149, 50, 14, u"OK"},
            {kDlgCancel, u"BUTTON", push, 76, 149, 50, 14, u"Cancel"},
        };
        RegisterDialogTemplate(kVertexParamsTemplate, std::move(t));
    }
    {
        DialogTemplate t;
        t.style = style;
        t.cx = 170;
        t.cy = 87;
        t.caption = u"Input hatch parameters";
        t.items = {
            {101, u"STATIC", SS_LEFT, 12, 12, 58, 8, u"Distance"},
            {kDistance, u"EDIT", edit, 78, 10, 50, 12, u""},
            {103, u"STATIC", SS_LEFT, 12, 32, 58, 8, u"Angle"},
            {kHatchAngle, u"EDIT", edit, 78, 30, 50, 12, u""},
            {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 32, 65, 50, 14, u"OK"},
            {kDlgCancel, u"BUTTON", push, 88, 65, 50, 14, u"Cancel"},
        };
        RegisterDialogTemplate(kHatchLineTemplate, std::move(t));
    }
}

}  // namespace dlg
