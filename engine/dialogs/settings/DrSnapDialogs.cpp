/*
 * Runs two modal dialogs, one for the grid and snap settings of a window and one for its object
 * snap. Both go through RunOnCopy, which lets the dialog procedure work on a detached copy of the
 * window's record and applies it only when the dialog ends with 1. The grid dialog reads its boxes
 * and numbers on OK, whereas the object snap dialog updates its copy with each click. Marker
 * colour, marker size and aperture size belong to ViewOptions(), not to the record, and are
 * written there as soon as they change. RegisterSnapTemplates has to supply both layouts first.
 */
#include "dialogs/settings/DrSnapDialogs.h"

#include "base/TextHelpers.h"
#include "base/win32/Win32Helpers.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/input/DrObjectSnap.h"
#include "core/constants.h"
#include "core/message.h"
#include "core/platform.h"
#include "core/window.h"
#include "database/aids/DrGridSnap.h"
#include "database/aids/DrOsnap.h"
#include "database/undo/DrEvents.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "view/DrViewOptions.h"
#include "view/DrWindowAids.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowPaintOptions.h"

using namespace os;

namespace {

// What a snap dialog edits: a copy of the window's record, which raises
// nothing (only the window's own record reports changes), taken back into
// the window's record on OK.
template <class Record>
struct CopyState {
    Record copy;
    // Set only while the dialog runs; the help buttons and the object snap previews use it.
    DrWindow* window = nullptr;
    // True while the controls are being filled, which makes the dialog procedure ignore the
    // WM_COMMAND messages that this sets off.
    bool filling = false;
};

// Runs the dialog on a copy and returns true only if OK was pressed and the copy applied. The
// window is dereferenced without a test, so the callers check it for null. The state has to be the
// one that proc reads, as nothing is handed over through DialogBoxParam.
template <class Record>
bool RunOnCopy(CopyState<Record>& state, DrWindow* window, Record& live, int templateId, DLGPROC proc) {
    state.copy = live;
    const DrCommandContext c(*window);
    // This has to follow the assignment, which may bring the drawing along from the live record.
    // Without a drawing, the setters called by the dialog have nothing to report to.
    state.copy.SetDrawing(nullptr);
    state.window = window;
    // Events are off for as long as the dialog is open. The former setting is kept and put back,
    // rather than plain true, so that a caller that had already turned events off finds them still
    // off.
    const bool eventsWere = SetEventsEnabled(false);
    const INT_PTR result = DialogBoxParam(nullptr, templateId, c.Hwnd(), proc, 0);
    SetEventsEnabled(eventsWere);
    state.window = nullptr;
    c.TakeFocus();
    // Cancel and closing give 0, and a dialog that fails to open does not give 1, so the live
    // record stays untouched in these cases.
    if (result != 1) return false;
    // Applied only after events are back to their former setting, so that the live record can
    // report the change.
    live.ApplyFrom(state.copy);
    return true;
}

// ---- grid and snap ----

enum : int {
    // These ids need to be unique only within one dialog; the object snap dialog below uses 101
    // and 102 again for other controls.
    kSnapOn = 101, kGridOn = 102, kOriginX = 112, kOriginY = 114, kSpacingX = 122, kSpacingY = 124,
    kBoldX = 132, kBoldY = 134, kLinesSwatch = 142, kLinesColor = 143, kLinesDotted = 145, kBoldSwatch = 152,
    kBoldColor = 153, kBoldDotted = 155,
};
constexpr int kGridHelpTopic = 61;
constexpr int kNumberLimit = 64;
constexpr int kStepLimit = 6;  // 5 characters

CopyState<DrGridSnap> g_grid;

// The result starts at 0.0, so a field from which no number is stored counts as zero.
double ReadNumber(HWND dialog, int id) {
    double v = 0.0;
    GetDlgItemDouble(dialog, id, kNumberLimit, &v);
    return v;
}

// Moves the whole dialog into the copy in one go, on OK. Until then, check boxes and numbers live
// only in the controls; the two colours are missing here because ChooseGridColor has already
// stored them.
void ReadGrid(HWND dialog) {
    DrGridSnap& g = g_grid.copy;
    g.SetGridOn(IsDlgButtonChecked(dialog, kGridOn) == BST_CHECKED);
    g.SetSnapOn(IsDlgButtonChecked(dialog, kSnapOn) == BST_CHECKED);
    g.SetLinesDotted(IsDlgButtonChecked(dialog, kLinesDotted) == BST_CHECKED);
    g.SetBoldLinesDotted(IsDlgButtonChecked(dialog, kBoldDotted) == BST_CHECKED);
    g.SetOriginX(ReadNumber(dialog, kOriginX));
    g.SetOriginY(ReadNumber(dialog, kOriginY));
    g.SetSpacingX(ReadNumber(dialog, kSpacingX));
    g.SetSpacingY(ReadNumber(dialog, kSpacingY));
    g.SetBoldStepX(GetDlgItemLeadingInt(dialog, kBoldX, kStepLimit));
    g.SetBoldStepY(GetDlgItemLeadingInt(dialog, kBoldY, kStepLimit));
}

void ChooseGridColor(HWND dialog, bool bold) {
    DrGridSnap& g = g_grid.copy;
    int32_t color = bold ? g.GetBoldLinesColor() : g.GetLinesColor();
    const int32_t before = color;
    // The choice is made on a local value, so that a cancelled chooser or an unchanged colour
    // causes neither a setter call nor a repaint.
    if (!ChooseDialogColor(dialog, &color) || color == before) return;
    if (bold) g.SetBoldLinesColor(color);
    else g.SetLinesColor(color);
    InvalidateRect(GetDlgItem(dialog, bold ? kBoldSwatch : kLinesSwatch), nullptr, true);
}

INT_PTR GridDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Read-only here: changes to the copy go through ReadGrid and ChooseGridColor.
    const DrGridSnap& g = g_grid.copy;
    switch (message) {
        case WM_INITDIALOG: {
            CentreOnScreen(dialog);
            SetDialogIcons(dialog);
            {
                // The inner block limits the guard to the filling; once it closes, commands count
                // as user input again.
                DrFillingScope filling(g_grid.filling);
                CheckDlgButton(dialog, kGridOn, g.IsGridOn() ? BST_CHECKED : BST_UNCHECKED);
                CheckDlgButton(dialog, kSnapOn, g.IsSnapOn() ? BST_CHECKED : BST_UNCHECKED);
                CheckDlgButton(dialog, kLinesDotted, g.AreLinesDotted() ? BST_CHECKED : BST_UNCHECKED);
                CheckDlgButton(dialog, kBoldDotted, g.AreBoldLinesDotted() ? BST_CHECKED : BST_UNCHECKED);
                SetDlgItemDecimals(dialog, kOriginX, g.GetOriginX(), 5, true);
                SetDlgItemDecimals(dialog, kOriginY, g.GetOriginY(), 5, true);
                SetDlgItemDecimals(dialog, kSpacingX, g.GetSpacingX(), 5, true);
                SetDlgItemDecimals(dialog, kSpacingY, g.GetSpacingY(), 5, true);
                SetDlgItemTextF(dialog, kBoldX, u"%d", int(g.GetBoldStepX()));
                SetDlgItemTextF(dialog, kBoldY, u"%d", int(g.GetBoldStepY()));
            }
            SetDialogTexts(dialog, u"DG_GRID",
                           {{120, u"DG_GRID_STEP"}, {130, u"DG_GRID_STEPBOLD"}, {110, u"DG_GRID_ORIGIN"},
                            {141, u"DG_GRID_LINE"}, {144, u"DG_GRID_COLOR"}, {kLinesDotted, u"DG_GRID_DOTTED"},
                            {151, u"DG_GRID_LINE2"}, {154, u"DG_GRID_COLOR"}, {kBoldDotted, u"DG_GRID_DOTTED"},
                            {kGridOn, u"DG_GRID_SHOW"}, {kSnapOn, u"DG_GRID_SNAP"}, {kDlgOk, u"DG_OK"},
                            {kDlgCancel, u"DG_CANCEL"}, {kDlgHelp, u"DG_HELP"}});
            if (!HasHelpProcedure()) HideHelpButton(dialog, {kDlgOk, kDlgCancel});
            return 1;
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // Returning 0 for a null item or another id reports the message as not handled.
            if (!item || (item->CtlID != kLinesSwatch && item->CtlID != kBoldSwatch)) return 0;
            FillItemColor(item->hDC, item->rcItem, item->CtlID == kLinesSwatch ? g.GetLinesColor() : g.GetBoldLinesColor());
            return 1;
        }
        case WM_COMMAND:
            if (g_grid.filling) return 0;
            // Clicks on check boxes and edits of the numbers end in the default case, since their
            // values are collected on OK.
            switch (LOWORD(wParam)) {
                case kLinesColor: ChooseGridColor(dialog, false); return 1;
                case kBoldColor: ChooseGridColor(dialog, true); return 1;
                // The read has to come before EndDialog returns control to RunOnCopy, which
                // applies the copy.
                case kDlgOk: ReadGrid(dialog); EndDialog(dialog, 1); return 1;
                case kDlgCancel: EndDialog(dialog, 0); return 1;
                case kDlgHelp: RaiseDialogHelpEvent(g_grid.window, kGridHelpTopic); return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 0); return 1;
        default: return 0;
    }
}

// ---- object snap ----

enum : int {
    // Modes take ten ids in a row from 111 and their icons ten from 131, so the id minus the first
    // one is the index into the tables below: both 113 and 133 mean index 2, the centre mode.
    kOsnapOn = 101, kClearAll = 102, kSelectAll = 103, kFirstMode = 111, kFirstIcon = 131, kMarkerSwatch = 211,
    kMarkerColor = 212, kMarkerPreview = 222, kMarkerBar = 223, kAperturePreview = 232, kApertureBar = 233,
};
constexpr int kOsnapHelpTopic = 63;
// The order is shared with kModeKeys and with the default captions in RegisterSnapTemplates.
// Moving an entry in one table alone would put a wrong label on a mode.
constexpr int32_t kModeBits[10] = {DrOsnap::kEndpoint, DrOsnap::kMidpoint,     DrOsnap::kCenter,
                                   DrOsnap::kNode,     DrOsnap::kQuadrant,     DrOsnap::kIntersection,
                                   DrOsnap::kInsert,   DrOsnap::kPerpendicular, DrOsnap::kTangent,
                                   DrOsnap::kNearest};
constexpr const char16_t* kModeKeys[10] = {u"DG_OSNAP_END",   u"DG_OSNAP_MID",   u"DG_OSNAP_CENTER", u"DG_OSNAP_NODE",
                                           u"DG_OSNAP_QUAD",  u"DG_OSNAP_INTER", u"DG_OSNAP_INS",    u"DG_OSNAP_PERP",
                                           u"DG_OSNAP_TANG",  u"DG_OSNAP_NEAR"};

CopyState<DrOsnap> g_osnap;

// Shows the copy in the check boxes and the view options on the sliders. It runs at the start and
// again after Select All or Clear All, where the boxes have not changed by themselves.
void FillOsnap(HWND dialog) {
    DrFillingScope filling(g_osnap.filling);
    CheckDlgButton(dialog, kOsnapOn, g_osnap.copy.IsOn() ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 0; i < 10; ++i)
        CheckDlgButton(dialog, kFirstMode + i, (g_osnap.copy.GetModes() & kModeBits[i]) ? BST_CHECKED : BST_UNCHECKED);
    SendDlgItemMessage(dialog, kMarkerBar, TBM_SETPOS, 1, ViewOptions().snapMarkerSize);
    SendDlgItemMessage(dialog, kApertureBar, TBM_SETPOS, 1, ViewOptions().apertureSize);
}

// The object snap record's second mode word is its one-shot override.
void SetModes(HWND dialog, int32_t modes) {
    // Used for setting all modes at once. Unlike a click on a single box, it also drops the
    // override, and it refills the dialog so that all ten boxes follow.
    DrOsnap& o = g_osnap.copy;
    o.SetModes(modes);
    o.ClearOverride();
    FillOsnap(dialog);
}

// Paints four kinds of item: mode icons, the colour swatch, the marker preview and the aperture
// preview. The aperture has no test of its own and takes whatever id is left, so a new owner-drawn
// control needs a branch before that point.
void DrawOsnapItem(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    const Rect& r = item.rcItem;
    const Point centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    const DrViewOptions& v = ViewOptions();
    const int id = int(item.CtlID);
    if (id >= kFirstIcon && id < kFirstIcon + 10) {
        HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        dc->FillRect(&r, face);
        DeleteObject(face);
        // The size leaves a margin of three pixels on either side: a width of 26 gives (26 - 6) /
        // 2 = 10.
        DrawSnapMarker(dc, centre, kModeBits[id - kFirstIcon], (r.right - r.left - 6) / 2, 0, true);
        return;
    }
    if (id == kMarkerSwatch) {
        FillItemColor(dc, r, int32_t(v.snapMarkerColor));
        return;
    }
    const DrCommandContext c(g_osnap.window);
    FillItemColor(dc, r, int32_t(c.HasWindow() ? c.PaintOptions().backgroundColor : 0));
    // The marker is previewed in its own colour, the aperture in the window's foreground colour,
    // or in 0 when there is no window.
    HPEN pen = CreatePen(PS_SOLID, 1,
                         id == kMarkerPreview ? v.snapMarkerColor : (c.HasWindow() ? c.PaintOptions().foregroundColor : 0));
    HPEN old = dc->SelectObject(pen);
    HBRUSH hollow = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    // The stock hollow brush keeps the inside of the marker unfilled. It is not deleted below,
    // since stock objects belong to the system.
    HBRUSH oldBrush = dc->SelectObject(hollow);
    if (id == kMarkerPreview) DrawSquareMarker(dc, centre, v.snapMarkerSize, false);
    else DrawCornerMarks(dc, centre, v.apertureSize);
    // Both earlier objects are put back before the pen is deleted, as a selected pen must not be
    // deleted.
    dc->SelectObject(oldBrush);
    dc->SelectObject(old);
    DeleteObject(pen);
}

// Serves WM_HSCROLL and WM_NOTIFY alike and ignores senders other than the two sliders. The
// position goes directly into ViewOptions(), from which the preview is then repainted.
void OnBar(HWND dialog, HWND bar) {
    const int id = GetDlgCtrlID(bar);
    if (id != kMarkerBar && id != kApertureBar) return;
    const int32_t position = int32_t(SendMessage(bar, TBM_GETPOS, 0, 0));
    if (id == kMarkerBar) ViewOptions().snapMarkerSize = position;
    else ViewOptions().apertureSize = position;
    InvalidateRect(GetDlgItem(dialog, id == kMarkerBar ? kMarkerPreview : kAperturePreview), nullptr, true);
}

INT_PTR OsnapDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DrOsnap& o = g_osnap.copy;
    switch (message) {
        case WM_INITDIALOG: {
            CentreOnScreen(dialog);
            SetDialogIcons(dialog);
            // The ranges come before FillOsnap, because a trackbar fits a position into the range
            // it has at that moment.
            for (int bar : {kMarkerBar, kApertureBar})
                SendDlgItemMessage(dialog, bar, TBM_SETRANGE, 1,
                                   MAKELPARAM(DrViewOptions::kMinMarkSize, DrViewOptions::kMaxMarkSize));
            FillOsnap(dialog);
            SetDialogTexts(dialog, u"DG_OSNAP",
                           {{kOsnapOn, u"DG_OSNAP_ON"}, {151, u"DG_OSNAP_MODES"}, {kSelectAll, u"DG_OSNAP_SELALL"},
                            {kClearAll, u"DG_OSNAP_CLEAR"}, {210, u"DG_OSNAP_MARKCOL"}, {221, u"DG_OSNAP_MARKSIZE"},
                            {231, u"DG_OSNAP_APERSIZE"}, {kDlgOk, u"DG_OK"}, {kDlgCancel, u"DG_CANCEL"},
                            {kDlgHelp, u"DG_HELP"}});
            for (int i = 0; i < 10; ++i) SetDlgItemText(dialog, kFirstMode + i, DlgText(kModeKeys[i]));
            return 1;
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (!item) return 0;
            DrawOsnapItem(*item);
            return 1;
        }
        case WM_HSCROLL: OnBar(dialog, reinterpret_cast<HWND>(lParam)); return 1;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header) OnBar(dialog, header->hwndFrom);
            return 1;
        }
        case WM_COMMAND: {
            if (g_osnap.filling) return 0;
            const int id = LOWORD(wParam);
            if (id >= kFirstMode && id < kFirstMode + 10) {
                // Exclusive or flips just the bit of this mode: id 113 gives index 2 and so the
                // centre bit, while the other nine stay as they are. The auto check box changes
                // its own mark, so no refill is needed.
                o.SetModes(o.GetModes() ^ kModeBits[id - kFirstMode]);
                return 1;
            }
            switch (id) {
                case kOsnapOn: o.SetOn(!o.IsOn()); return 1;
                case kSelectAll: SetModes(dialog, DrOsnap::kAllModes); return 1;
                case kClearAll: SetModes(dialog, 0); return 1;
                case kMarkerColor: {
                    // The option is a COLORREF while the chooser works on an int32_t, so the
                    // colour passes through a local value and is stored only if the chooser
                    // reports success.
                    int32_t color = int32_t(ViewOptions().snapMarkerColor);
                    if (ChooseDialogColor(dialog, &color)) {
                        ViewOptions().snapMarkerColor = COLORREF(color);
                        InvalidateRect(GetDlgItem(dialog, kMarkerSwatch), nullptr, true);
                        // The marker preview is drawn in the same colour as the swatch, so both
                        // are repainted.
                        InvalidateRect(GetDlgItem(dialog, kMarkerPreview), nullptr, true);
                    }
                    return 1;
                }
                // No controls are read here, as the copy has followed the clicks; the result 1 is
                // what makes RunOnCopy apply it.
                case kDlgOk: EndDialog(dialog, 1); return 1;
                case kDlgCancel: EndDialog(dialog, 0); return 1;
                case kDlgHelp: RaiseDialogHelpEvent(g_osnap.window, kOsnapHelpTopic); return 1;
                default: return 0;
            }
        }
        case WM_CLOSE: EndDialog(dialog, 0); return 1;
        default: return 0;
    }
}

}  // namespace

namespace dlg {

// Returns false without a window, without a grid record, or when the dialog is not confirmed, so a
// caller cannot tell these cases apart.
bool RunGridSnapDialog(DrWindow* window) {
    if (!window) return false;
    const DrCommandContext c(*window);
    // Tested first, so that a window without a grid record leaves before the pointer from
    // Change().Grid() is dereferenced.
    if (!c.Aids().grid) return false;
    return RunOnCopy(g_grid, window, *c.Change().Grid(), kGridSnapTemplate, GridDlgProc);
}

bool RunOsnapDialog(DrWindow* window) {
    if (!window) return false;
    const DrCommandContext c(*window);
    // The same test for the object snap record, ahead of the dereference below.
    if (!c.Aids().osnap) return false;
    // OK takes the modes, the override, the on switch and the reference
    // point, then raises event 119.
    return RunOnCopy(g_osnap, window, *c.Change().Osnap(), kOsnapTemplate, OsnapDlgProc);
}

// Builds both layouts in dialog units. Ids have to agree with the enums above, since the dialog
// procedures reach the controls through them.
void RegisterSnapTemplates() {
    constexpr DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    constexpr DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    constexpr DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
    constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    {
        DialogTemplate t;
        t.style = style;
        t.cx = 250;
        t.cy = 173;
        t.caption = u"Coordinate Grid";
        // The X and Y labels have the id -1 because no code addresses them, so they keep the text
        // given here. Other captions are set again by SetDialogTexts when the dialog opens.
        t.items = {
            {kGridOn, u"BUTTON", check, 7, 7, 110, 10, u"Grid On (F7)"},
            {kSnapOn, u"BUTTON", check, 128, 7, 110, 10, u"Snap On (F9)"},
            {120, u"BUTTON", BS_GROUPBOX, 7, 22, 115, 46, u"Grid and Snap step"},
            {-1, u"STATIC", SS_LEFT, 14, 36, 14, 8, u"X :"},
            {kSpacingX, u"EDIT", edit, 30, 34, 84, 12, u""},
            {-1, u"STATIC", SS_LEFT, 14, 52, 14, 8, u"Y :"},
            {kSpacingY, u"EDIT", edit, 30, 50, 84, 12, u""},
            {130, u"BUTTON", BS_GROUPBOX, 128, 22, 115, 46, u"Grid bold step"},
            {-1, u"STATIC", SS_LEFT, 135, 36, 14, 8, u"X :"},
            {kBoldX, u"EDIT", edit, 151, 34, 84, 12, u""},
            {-1, u"STATIC", SS_LEFT, 135, 52, 14, 8, u"Y :"},
            {kBoldY, u"EDIT", edit, 151, 50, 84, 12, u""},
            {110, u"BUTTON", BS_GROUPBOX, 7, 72, 115, 46, u"Grid Origin"},
            {-1, u"STATIC", SS_LEFT, 14, 86, 14, 8, u"X :"},
            {kOriginX, u"EDIT", edit, 30, 84, 84, 12, u""},
            {-1, u"STATIC", SS_LEFT, 14, 102, 14, 8, u"Y :"},
            {kOriginY, u"EDIT", edit, 30, 100, 84, 12, u""},
            {141, u"BUTTON", BS_GROUPBOX, 128, 72, 115, 36, u"Lines"},
            {144, u"STATIC", SS_LEFT, 135, 86, 24, 8, u"Color"},
            {kLinesSwatch, u"STATIC", SS_OWNERDRAW, 161, 84, 30, 12, u""},
            {kLinesColor, u"BUTTON", push, 194, 83, 16, 13, u"<"},
            {kLinesDotted, u"BUTTON", check, 135, 96, 55, 10, u"Dotted"},
            {151, u"BUTTON", BS_GROUPBOX, 128, 112, 115, 36, u"Bold Lines"},
            {154, u"STATIC", SS_LEFT, 135, 126, 24, 8, u"Color"},
            {kBoldSwatch, u"STATIC", SS_OWNERDRAW, 161, 124, 30, 12, u""},
            {kBoldColor, u"BUTTON", push, 194, 123, 16, 13, u"<"},
            {kBoldDotted, u"BUTTON", check, 135, 136, 55, 10, u"Dotted"},
            {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 83, 153, 50, 14, u"OK"},
            {kDlgCancel, u"BUTTON", push, 138, 153, 50, 14, u"Cancel"},
            {kDlgHelp, u"BUTTON", push, 193, 153, 50, 14, u"Help"},
        };
        RegisterDialogTemplate(kGridSnapTemplate, std::move(t));
    }
    {
        DialogTemplate t;
        t.style = style;
        t.cx = 270;
        t.cy = 202;
        t.caption = u"Object Snap";
        t.items = {
            {kOsnapOn, u"BUTTON", check, 7, 7, 150, 10, u"Object Snap On (F3)"},
            {151, u"BUTTON", BS_GROUPBOX, 7, 21, 256, 92, u"Object Snap Modes"},
        };
        // These captions follow the order of kModeBits and are replaced through kModeKeys in
        // WM_INITDIALOG.
        const char16_t* defaults[10] = {u"Endpoint",     u"Midpoint",  u"Center",        u"Node (point)", u"Quadrant",
                                        u"Intersection", u"Insertion", u"Perpendicular", u"Tangent",      u"Nearest"};
        for (int i = 0; i < 10; ++i) {
            // Two columns of five rows, 16 units apart. Mode 7 lands at x = 140, y = 33 + 16 * 2 =
            // 65, with its check box at 156, 66. The last row starts at 97 and ends at 109, inside
            // the group box that ends at 113.
            const int x = i < 5 ? 14 : 140, y = 33 + 16 * (i % 5);
            t.items.push_back({kFirstIcon + i, u"STATIC", SS_OWNERDRAW, x, y, 12, 12, u""});
            t.items.push_back({kFirstMode + i, u"BUTTON", check, x + 16, y + 1, 100, 10, defaults[i]});
        }
        // Kept apart and appended after the loop, so that these controls follow the modes in the
        // item list.
        const DialogItem rest[] = {
            {kSelectAll, u"BUTTON", push, 7, 117, 60, 14, u"Select All"},
            {kClearAll, u"BUTTON", push, 72, 117, 60, 14, u"Clear All"},
            {210, u"STATIC", SS_LEFT, 140, 120, 50, 8, u"Marker color"},
            {kMarkerSwatch, u"STATIC", SS_OWNERDRAW, 192, 118, 30, 12, u""},
            {kMarkerColor, u"BUTTON", push, 226, 117, 16, 14, u"<"},
            {221, u"BUTTON", BS_GROUPBOX, 7, 136, 125, 40, u"Marker size"},
            {kMarkerPreview, u"STATIC", SS_OWNERDRAW, 14, 148, 24, 24, u""},
            {kMarkerBar, TRACKBAR_CLASS, TBS_HORZ | TBS_AUTOTICKS | WS_TABSTOP, 42, 152, 84, 16, u""},
            {231, u"BUTTON", BS_GROUPBOX, 138, 136, 125, 40, u"Aperture size"},
            {kAperturePreview, u"STATIC", SS_OWNERDRAW, 145, 148, 24, 24, u""},
            {kApertureBar, TRACKBAR_CLASS, TBS_HORZ | TBS_AUTOTICKS | WS_TABSTOP, 173, 152, 84, 16, u""},
            {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 103, 181, 50, 14, u"OK"},
            {kDlgCancel, u"BUTTON", push, 158, 181, 50, 14, u"Cancel"},
            {kDlgHelp, u"BUTTON", push, 213, 181, 50, 14, u"Help"},
        };
        t.items.insert(t.items.end(), std::begin(rest), std::end(rest));
        RegisterDialogTemplate(kOsnapTemplate, std::move(t));
    }
}

}  // namespace dlg
