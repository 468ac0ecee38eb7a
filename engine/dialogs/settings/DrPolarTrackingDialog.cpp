/*
 * Runs the modal polar tracking dialog on a copy of the caller's record, so that Cancel leaves the
 * record untouched. RunPolarTrackingDialog puts the copy, the window and the drawing into g_polar,
 * which the dialog procedure and its helpers share. Switches and the angle list change the copy at
 * once, while the increment and the distance step are read from their fields only on OK. Angles
 * are held in radians and pass through the drawing's base and direction whenever they are shown or
 * typed. After OK the copy is written back, its on switch last.
 */
#include "dialogs/settings/DrPolarTrackingDialog.h"

#include <cmath>
#include <numbers>

#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "base/win32/Win32Helpers.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrDialogEntries.h"
#include "core/constants.h"
#include "core/message.h"
#include "core/platform.h"
#include "core/window.h"
#include "database/aids/DrPolarTrack.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/props/UnitText.h"
#include "database/undo/DrEvents.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "entities/basic/DrPropText.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "geometry/GeAngle.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"

using namespace os;

namespace {

enum : int {
    // The ids 102, 103, 111 and 114 belong to a label and three group boxes; the text table and
    // the template write them as plain numbers.
    kOn = 101, kIncrement = 104, kExtraOn = 106, kList = 107, kAdd = 108, kDelete = 109, kAbsolute = 112,
    kRelative = 113, kStep = 115, kStepOn = 116,
};
constexpr int kHelpTopic = 62;
constexpr int kReadLimit = 15;     // 14 characters
constexpr int kAngleCapacity = 31;  // 30 characters typed

struct PolarState {
    DrPolarTrack copy;
    DrWindow* window = nullptr;
    DrDrawing* drawing = nullptr;
    // True while Fill sets the controls; WM_COMMAND is ignored meanwhile.
    bool filling = false;
} g_polar;
// The text typed last into the add-angle input, kept for the process.
char16_t g_lastAngle[kAngleCapacity] = {};

const DrDrawingSettings& Settings() {
    static const DrDrawingSettings defaults;
    // Without a drawing a default-constructed set of settings is used. It is static because the
    // function returns a reference.
    return g_polar.drawing ? g_polar.drawing->GetSettings() : defaults;
}

double FromDegrees(double degrees) {
    const DrDrawingSettings& s = Settings();
    // Direction 1 counts against the stored angle's sense. With a base of pi/2, 30 typed degrees
    // become pi/3 in direction 1 and 2*pi/3 otherwise.
    return s.angleDirection == 1 ? s.angleBase - degrees * kGeDegToRad : s.angleBase + degrees * kGeDegToRad;
}

int AngleText(double angle, char16_t* out, size_t capacity) {
    const DrDrawingSettings& s = Settings();
    // The reverse of FromDegrees, brought into one turn. With a base of pi/2 and direction 1, a
    // stored pi/3 gives pi/6 and is shown as 30 degrees.
    const double relative = NormalizeAngle(s.angleDirection == 1 ? s.angleBase - angle : angle - s.angleBase);
    return FormatNumber(relative / kGeDegToRad, out, capacity, s.angularPrecision, true);
}

double ReadAngle(const char16_t* text) {
    char16_t cut[kMaxAngleTextLength + 1] = {};
    // Text beyond kMaxAngleTextLength characters is cut off before it is parsed.
    FormatText(cut, std::size(cut), u"%s", text);
    return FromDegrees(PropParseNumber(cut));
}

// The copy's on switch without the event of the record's setter: the host
// hears of it once, after OK.
void SetCopyOn(bool on) {
    // The earlier state is saved and put back instead of simply switching events on, so a caller
    // that had them off keeps them off.
    const bool eventsWere = SetEventsEnabled(false);
    g_polar.copy.SetOn(on);
    SetEventsEnabled(eventsWere);
}

void EnableFields(HWND dialog) {
    const bool extra = g_polar.copy.IsAdditionalOn();
    // The list and its two buttons follow the additional-angles switch, the step field its own
    // switch. Call this after either switch of the copy changes.
    for (int id : {kList, kAdd, kDelete}) EnableWindow(GetDlgItem(dialog, id), extra);
    EnableWindow(GetDlgItem(dialog, kStep), g_polar.copy.IsDistanceStepOn());
}

// The entries are placeholders: the list is owner-drawn and DrawEntry takes the text from the copy
// by index. Only the number of entries counts, and entry i stands for additional angle i, so this
// must run after every change of the angles.
void FillList(HWND dialog) {
    SendDlgItemMessage(dialog, kList, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < g_polar.copy.GetAdditionalCount(); ++i)
        SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"!"));
    // Refilling puts the selection back on the first entry; an empty list has nothing to select.
    SendDlgItemMessage(dialog, kList, LB_SETCURSEL, 0, 0);
}

void Fill(HWND dialog) {
    // The command handlers toggle the copy's switches, so a notification caused by setting a
    // control here would change the very values being shown.
    DrFillingScope filling(g_polar.filling);
    const DrPolarTrack& p = g_polar.copy;
    CheckDlgButton(dialog, kOn, p.IsOn() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kExtraOn, p.IsAdditionalOn() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kStepOn, p.IsDistanceStepOn() ? BST_CHECKED : BST_UNCHECKED);
    FillList(dialog);
    CheckRadioButton(dialog, kAbsolute, kRelative, p.IsRelative() ? kRelative : kAbsolute);
    char16_t text[64];
    FormatNumber(p.GetDistanceStep(), text, std::size(text), Settings().linearPrecision, true);
    SetDlgItemText(dialog, kStep, text);
    AngleText(p.GetIncrement(), text, std::size(text));
    SetDlgItemText(dialog, kIncrement, text);
    EnableFields(dialog);
}

void DrawEntry(const DRAWITEMSTRUCT& item) {
    // An owner-drawn list with no entries asks for item -1 when it has the focus; there is nothing
    // to draw for it.
    if (item.itemID == UINT(-1)) return;
    const bool extra = g_polar.copy.IsAdditionalOn(), selected = (item.itemState & ODS_SELECTED) != 0;
    // With additional angles off, the entry is drawn in button colours and the selection is not
    // shown, so that the list looks disabled.
    COLORREF back = extra ? (selected ? GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255)) : GetSysColor(COLOR_BTNFACE);
    COLORREF fore = extra ? (selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 0, 0)) : GetSysColor(COLOR_BTNHIGHLIGHT);
    HDC dc = item.hDC;
    FillItemColor(dc, item.rcItem, int32_t(back));
    const int count = g_polar.copy.GetAdditionalCount();
    if (count < 1) return;
    const int index = int(item.itemID);
    char16_t text[64];
    // An index past the copy's angles draws as angle 0 instead of being passed to GetAngle.
    const int n = AngleText(index < count ? g_polar.copy.GetAngle(index) : 0.0, text, std::size(text));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(fore);
    dc->TextOut(item.rcItem.left + 2, item.rcItem.top + 1, text, n);
}

void Message(HWND dialog, const char16_t* key) { DialogMessageBox(dialog, DlgText(key), MB_OK | MB_ICONEXCLAMATION); }

void AddAngle(HWND dialog) {
    // The buffer outlives the call, so text that is refused below is still there when New is
    // pressed again.
    if (!RunInputDialog(dialog, {-1, -1}, DlgText(u"DG_PSNAP_NEWANG"), DlgText(u"DG_PSNAP_ENTER"), g_lastAngle,
                        std::size(g_lastAngle)))
        return;
    const double a = ReadAngle(g_lastAngle);
    DrPolarTrack& p = g_polar.copy;
    // Both ends, 0 and a full turn, are accepted. Writing the test as a negated range also refuses
    // a NaN, for which every comparison is false.
    if (!(a >= 0.0 && a <= 2 * std::numbers::pi)) return Message(dialog, u"DG_PSNAP_ARANGE");
    int code = DrPolarTrack::kAddOk;
    // The code tells a full list from an angle that is already there. A refusal leaves the list
    // box as it is.
    if (!p.AddAngle(a, code)) return Message(dialog, code == DrPolarTrack::kAddFull ? u"DG_PSNAP_AFULL" : u"DG_PSNAP_AEXIST");
    FillList(dialog);
}

void DeleteAngle(HWND dialog) {
    const LRESULT at = SendDlgItemMessage(dialog, kList, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives -1 when nothing is selected, as with an empty list. The upper test keeps
    // the index within the copy's angles.
    if (at < 0 || at >= g_polar.copy.GetAdditionalCount()) return;
    g_polar.copy.DeleteAngle(int(at));
    FillList(dialog);
}

void Accept(HWND dialog) {
    DrPolarTrack& p = g_polar.copy;
    double step = 0.0;
    GetDlgItemDouble(dialog, kStep, kReadLimit, &step);
    // A negative step is not taken, so typing -5 leaves the copy's step as it was; 0 is accepted.
    // The dialog closes in either case.
    if (step >= 0) p.SetDistanceStep(step);
    char16_t text[kReadLimit] = {};
    GetDlgItemText(dialog, kIncrement, text, kReadLimit);
    p.SetIncrement(ReadAngle(text));
    EndDialog(dialog, 1);
}

INT_PTR PolarDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DrPolarTrack& p = g_polar.copy;
    switch (message) {
        case WM_INITDIALOG:
            Fill(dialog);
            SetDialogTexts(dialog, u"DG_PSNAP",
                           {{kOn, u"DG_PSNAP_ON"}, {102, u"DG_PSNAP_SETS"}, {103, u"DG_PSNAP_ANGLE"},
                            {kExtraOn, u"DG_PSNAP_ADDANG"}, {kAdd, u"DG_PSNAP_NEW"}, {kDelete, u"DG_PSNAP_DELETE"},
                            {111, u"DG_PSNAP_MEASURE"}, {kAbsolute, u"DG_PSNAP_ABS"}, {kRelative, u"DG_PSNAP_REL"},
                            {114, u"DG_PSNAP_DIST"}, {kStepOn, u"DG_PSNAP_DISTON"}, {kDlgOk, u"DG_OK"},
                            {kDlgCancel, u"DG_CANCEL"}, {kDlgHelp, u"DG_HELP"}});
            CentreOnScreen(dialog);
            SetDialogIcons(dialog);
            return 1;
        case WM_MEASUREITEM: {
            // An owner-drawn list box with fixed item height asks for it once, before
            // WM_INITDIALOG, so the answer must not depend on anything Fill sets up.
            auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            if (item) item->itemHeight = 14;
            return 1;
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (!item || item->CtlID != kList) return 0;
            DrawEntry(*item);
            return 1;
        }
        case WM_COMMAND:
            if (g_polar.filling) return 0;
            switch (LOWORD(wParam)) {
                // The check box flips its own mark, and the handler flips the copy. The two agree
                // because Fill starts them equal and each click changes both once.
                case kOn: SetCopyOn(!p.IsOn()); return 1;
                case kExtraOn:
                    p.SetAdditionalOn(!p.IsAdditionalOn());
                    EnableFields(dialog);
                    // DrawEntry picks its colours by the switch just changed, so the entries have
                    // to be drawn again.
                    InvalidateRect(GetDlgItem(dialog, kList), nullptr, true);
                    return 1;
                case kAbsolute: p.SetAbsolute(true); CheckDlgButton(dialog, kRelative, BST_UNCHECKED); return 1;
                case kRelative: p.SetAbsolute(false); CheckDlgButton(dialog, kAbsolute, BST_UNCHECKED); return 1;
                case kStepOn: p.SetDistanceStepOn(!p.IsDistanceStepOn()); EnableFields(dialog); return 1;
                case kAdd: AddAngle(dialog); return 1;
                case kDelete: DeleteAngle(dialog); return 1;
                case kDlgOk: Accept(dialog); return 1;
                case kDlgCancel: EndDialog(dialog, 0); return 1;
                case kDlgHelp: RaiseDialogHelpEvent(g_polar.window, kHelpTopic); return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 0); return 1;
        default: return 0;
    }
}

}  // namespace

namespace dlg {

bool RunPolarTrackingDialog(DrWindow* window, DrPolarTrack* record) {
    if (!window || !record) return false;
    const DrCommandContext c(*window);
    g_polar.window = window;
    // The record's own drawing decides the angle base, direction and precisions; a record that
    // belongs to none falls back on the drawing of the window.
    g_polar.drawing = record->GetDrawing() ? record->GetDrawing() : c.GetDrawing();
    g_polar.copy = *record;
    const INT_PTR result = DialogBoxParam(nullptr, kPolarTrackingTemplate, c.Hwnd(), PolarDlgProc, 0);
    c.TakeFocus();
    g_polar.window = nullptr;
    g_polar.drawing = nullptr;
    // Only Accept ends the dialog with 1. Cancel, closing and a dialog that could not be opened
    // all end here with the record unchanged.
    if (result != 1) return false;
    // The record takes the copy with its old on state, then the setter
    // reports a change of it once.
    const bool on = g_polar.copy.IsOn();
    // For example, with the record off and the copy switched on, the copy is silently set off, the
    // assignment leaves the record off, and SetOn(true) below is then a real change. Assigning the
    // copy as it was would hide the change from the setter.
    SetCopyOn(record->IsOn());
    *record = g_polar.copy;
    // The list is rebuilt before SetOn, so whoever hears of the switch finds the new angles
    // already in place.
    record->BuildAngles();
    record->SetOn(on);
    return true;
}

void ResetPolarTrackingState() {
    // This also forgets the window, the drawing and the copy, so it must not run while the dialog
    // is open.
    g_polar = PolarState{};
    g_lastAngle[0] = 0;
}

void RegisterPolarTrackingTemplate() {
    constexpr DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    constexpr DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 250;
    t.cy = 192;
    t.caption = u"Polar Tracking";
    // WS_GROUP on Absolute starts the radio group and on the step check box ends it, which keeps
    // the two radio buttons exclusive. LBS_OWNERDRAWFIXED is what brings WM_MEASUREITEM and
    // WM_DRAWITEM to the dialog.
    t.items = {
        {kOn, u"BUTTON", check, 7, 7, 150, 10, u"Polar Tracking On (F8)"},
        {102, u"BUTTON", BS_GROUPBOX, 7, 21, 120, 146, u"Polar Angle Settings"},
        {103, u"STATIC", SS_LEFT, 14, 35, 60, 8, u"Increment angle :"},
        {kIncrement, u"EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 76, 33, 44, 12, u""},
        {kExtraOn, u"BUTTON", check, 14, 51, 106, 10, u"Additional angles"},
        {kList, u"LISTBOX", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 14,
         64, 60, 96, u""},
        {kAdd, u"BUTTON", push, 78, 64, 42, 14, u"New"},
        {kDelete, u"BUTTON", push, 78, 82, 42, 14, u"Delete"},
        {111, u"BUTTON", BS_GROUPBOX, 133, 21, 110, 44, u"Polar Angle measurement"},
        {kAbsolute, u"BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 140, 34, 98, 10, u"Absolute"},
        {kRelative, u"BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP, 140, 48, 98, 10, u"Relative to last segment"},
        {114, u"BUTTON", BS_GROUPBOX, 133, 69, 110, 44, u"Polar distance step"},
        {kStepOn, u"BUTTON", check | WS_GROUP, 140, 82, 98, 10, u"Enable distance step"},
        {kStep, u"EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 140, 96, 60, 12, u""},
        {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 83, 172, 50, 14, u"OK"},
        {kDlgCancel, u"BUTTON", push, 138, 172, 50, 14, u"Cancel"},
        {kDlgHelp, u"BUTTON", push, 193, 172, 50, 14, u"Help"},
    };
    RegisterDialogTemplate(kPolarTrackingTemplate, std::move(t));
}

}  // namespace dlg
