/*
 * Edits an arc text object through a modal dialog and, separately, refits an arc to a radius typed
 * by the user. RunArcTextDialog puts its arguments into g_arc, from which the dialog procedure and
 * its helpers work, and clears the pointers when the modal loop ends. Fill copies the object into
 * the controls and ReadBack copies the edits and the direction back on OK, while style and
 * alignment go into the object as soon as a list row is picked. The on-screen switches live
 * outside the object in shared flags and also decide which edits are enabled. The template has to
 * be registered before the dialog can run.
 */
#include "dialogs/params/DrArcTextDialog.h"

#include <cmath>
#include <vector>

#include "base/TextHelpers.h"
#include "base/TextFormat.h"
#include "base/win32/Win32Helpers.h"
#include "commands/framework/DrArcTextOnScreen.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrDialogEntries.h"
#include "core/message.h"
#include "core/window.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrTableType.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "entities/basic/DrPropText.h"
#include "entities/text/DrDbArcText.h"
#include "geometry/CGeArc.h"
#include "geometry/GeAngle.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "view/DrWindowView.h"

using namespace os;

namespace {

// The numbers left out, such as 101, 103 and 118, belong to labels and the group box, which appear
// as plain numbers in the template and in the text table of WM_INITDIALOG. Values without an
// initialiser count on from the one before, so kZ is 114 and kHeightOnScreen 124. Inserting a name
// shifts those behind it.
enum : int {
    kContents = 102, kHeight = 104, kWidth = 106, kRadius = 108, kAngle = 110, kX = 112, kY, kZ,
    kStyle = 116, kStyles, kAlign = 119, kClockwise, kCentreOnScreen, kRadiusOnScreen, kAngleOnScreen,
    kHeightOnScreen,
};
constexpr int kContentsLimit = 2048;  // 2047 characters
// For the angle this is the buffer size including the terminator, so at most 10 characters of its
// edit are read.
constexpr int kNumberLimit = 11;
constexpr int kCoordinateLimit = 17;
constexpr int kHelpTopic = 41;
constexpr const char16_t* kAlignKeys[] = {u"PROP_LEFT", u"PROP_CENTER", u"PROP_RIGHT"};

// The one state of the dialog, so only one can run at a time. The three pointers are borrowed from
// the caller and valid only while the dialog is open. place outlives a run and carries the
// dialog's position to the next opening.
struct ArcTextState {
    DrDrawing* drawing = nullptr;
    DrDbArcText* text = nullptr;
    DrWindow* window = nullptr;
    bool filling = false;
    DrDialogGeometry place;
} g_arc;

// A value that is to be asked for on screen cannot be typed, so its edit is disabled. The centre
// switch covers all three coordinates. The width factor has no switch and stays enabled. Disabling
// does not empty an edit, and ReadBack still reads it.
void EnableBySwitches(HWND dialog) {
    const DrArcTextOnScreen& f = ArcTextOnScreenFlags();
    EnableWindow(GetDlgItem(dialog, kHeight), !f.height);
    EnableWindow(GetDlgItem(dialog, kRadius), !f.radius);
    EnableWindow(GetDlgItem(dialog, kAngle), !f.angle);
    for (int id : {kX, kY, kZ}) EnableWindow(GetDlgItem(dialog, id), !f.centre);
}

// Rebuilds the style list from the drawing's table and selects the style the text uses. It runs at
// the first filling and again after the text styles dialog, so it starts by emptying the list.
// Without a drawing or a table the list stays empty.
void FillStyles(HWND dialog) {
    DrFillingScope filling(g_arc.filling);
    SendDlgItemMessage(dialog, kStyle, CB_RESETCONTENT, 0, 0);
    DrDbSymbolTable* styles = g_arc.drawing ? g_arc.drawing->GetTable(kTableTextStyle) : nullptr;
    if (!styles) return;
    std::vector<DrDbTableRecord*> sorted(size_t(styles->GetCount()));
    // The array is first made large enough for the whole table, then cut to the number of records
    // actually written, so the loop meets no unfilled entries.
    sorted.resize(styles->FillSortedArray(sorted.data(), sorted.size()));
    SendDlgItemMessage(dialog, kStyle, CB_SETCURSEL, 0, 0);
    for (DrDbTableRecord* r : sorted) {
        const LRESULT at = SendDlgItemMessage(dialog, kStyle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(r->GetName()));
        // Each row carries the record's serial number instead of a pointer. OnStyle looks the
        // record up again by that number, so a row never leads to a stale pointer.
        SendDlgItemMessage(dialog, kStyle, CB_SETITEMDATA, WPARAM(at), LPARAM(r->GetSerial()));
        if (r == g_arc.text->GetTextStyle()) SendDlgItemMessage(dialog, kStyle, CB_SETCURSEL, WPARAM(at), 0);
    }
    // A negative index means that no row is selected because no record matched the text's style.
    // The first row is then shown, and an empty list simply stays without a selection.
    if (SendDlgItemMessage(dialog, kStyle, CB_GETCURSEL, 0, 0) < 0) SendDlgItemMessage(dialog, kStyle, CB_SETCURSEL, 0, 0);
}

// Lengths are shown with the drawing's own precision, or with 4 decimals when there is no drawing.
void SetLinear(HWND dialog, int id, double value) {
    SetDlgItemDecimals(dialog, id, value, g_arc.drawing ? g_arc.drawing->GetSettings().linearPrecision : 4, false);
}

// Loads the controls from the text and the shared flags, once per opening. The alignment rows are
// appended without clearing the list, so a second call on the same dialog would double them.
void Fill(HWND dialog) {
    DrFillingScope filling(g_arc.filling);
    const DrDbArcText& t = *g_arc.text;
    if (!t.GetText().empty()) SetDlgItemText(dialog, kContents, t.GetText().c_str());
    SetLinear(dialog, kX, t.GetCenter().x);
    SetLinear(dialog, kY, t.GetCenter().y);
    SetLinear(dialog, kZ, t.GetElevation());
    SetLinear(dialog, kRadius, t.GetRadius());
    char16_t angle[64];
    // The angle is written as text in the drawing's terms, and ReadBack parses it with the same
    // drawing. The two calls have to stay a pair.
    FormatAngleText(t.GetAngle(), g_arc.drawing, angle, std::size(angle));
    SetDlgItemText(dialog, kAngle, angle);
    SetLinear(dialog, kHeight, t.GetHeight());
    SetDlgItemNumber(dialog, kWidth, t.GetWidthFactor());
    const DrArcTextOnScreen& f = ArcTextOnScreenFlags();
    CheckDlgButton(dialog, kCentreOnScreen, f.centre ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kRadiusOnScreen, f.radius ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kAngleOnScreen, f.angle ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kHeightOnScreen, f.height ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kClockwise, t.IsClockwise() ? BST_CHECKED : BST_UNCHECKED);
    for (const char16_t* key : kAlignKeys)
        SendDlgItemMessage(dialog, kAlign, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DlgText(key)));
    // The row index is the alignment value itself. kAlignKeys fixes the order, so row 2,
    // PROP_RIGHT, stands for alignment 2 here and in the kAlign handler.
    SendDlgItemMessage(dialog, kAlign, CB_SETCURSEL, WPARAM(t.GetAlign()), 0);
    FillStyles(dialog);
    EnableBySwitches(dialog);
}

// The value starts at 0, which is what the caller gets if the helper stores nothing.
double ReadNumber(HWND dialog, int id, int limit) {
    double v = 0.0;
    GetDlgItemDouble(dialog, id, limit, &v);
    return v;
}

// Moves the typed values and the direction into the text on OK. Style and alignment are missing
// here because their list handlers have already written them. No range is checked at this point,
// so whatever the setters accept goes in.
void ReadBack(HWND dialog) {
    DrDbArcText& t = *g_arc.text;
    // Zero-filled and as long as the read limit, so the contents are terminated even when the edit
    // is empty.
    std::vector<char16_t> contents(kContentsLimit, 0);
    GetDlgItemText(dialog, kContents, contents.data(), kContentsLimit);
    t.SetText(contents.data());
    t.SetCenter({ReadNumber(dialog, kX, kCoordinateLimit), ReadNumber(dialog, kY, kCoordinateLimit)});
    t.SetElevation(ReadNumber(dialog, kZ, kCoordinateLimit));
    t.SetHeight(ReadNumber(dialog, kHeight, kNumberLimit));
    t.SetWidthFactor(ReadNumber(dialog, kWidth, kNumberLimit));
    char16_t angle[kNumberLimit] = {};
    GetDlgItemText(dialog, kAngle, angle, kNumberLimit);
    t.SetAngle(ParseAngleText(angle, g_arc.drawing));
    t.SetRadius(ReadNumber(dialog, kRadius, kNumberLimit));
    // The setter records the change (unless the block suppresses reports)
    // and marks the text for regeneration.
    t.SetClockwise(IsDlgButtonChecked(dialog, kClockwise) == BST_CHECKED);
}

// Gives the text the style of the selected row. It does nothing without a selection, without a
// style table, or when the serial no longer finds a record.
void OnStyle(HWND dialog) {
    const LRESULT entry = SendDlgItemMessage(dialog, kStyle, CB_GETCURSEL, 0, 0);
    if (entry < 0) return;
    const int64_t serial = int64_t(SendDlgItemMessage(dialog, kStyle, CB_GETITEMDATA, WPARAM(entry), 0));
    DrDbSymbolTable* styles = g_arc.drawing ? g_arc.drawing->GetTable(kTableTextStyle) : nullptr;
    // The cast relies on the table fetched by kTableTextStyle holding text style records and
    // nothing else.
    if (DrDbTableRecord* r = styles ? styles->FindBySerial(serial) : nullptr)
        g_arc.text->SetTextStyle(static_cast<DrDbTextStyle*>(r));
}

// flag refers straight into the shared on-screen flags, so the change takes effect at once and
// without OK. The boxes are auto check boxes that draw their own mark. Mark and flag stay in step
// because Fill set the one from the other.
void Toggle(HWND dialog, bool& flag) {
    flag = !flag;
    EnableBySwitches(dialog);
}

INT_PTR ArcTextDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            PlaceRemembered(dialog, g_arc.place, false);
            SetDialogIcons(dialog);
            Fill(dialog);
            SetDialogTexts(dialog, u"DG_ARCTEXT",
                           {{101, u"DG_ATXT_TEXT"}, {107, u"DG_ATXT_RADIUS"}, {kRadiusOnScreen, u"DG_ONSCREEN"},
                            {109, u"DG_ATXT_ANGLE"}, {kAngleOnScreen, u"DG_ONSCREEN"}, {103, u"DG_ATXT_HEIGHT"},
                            {kHeightOnScreen, u"DG_ONSCREEN"}, {105, u"DG_ATXT_WSCALE"}, {118, u"DG_ATXT_ALIGN"},
                            {115, u"DG_ATXT_STYLE"}, {kClockwise, u"DG_ATXT_CLOCKWISE"}, {111, u"DG_ATXT_XYZ"},
                            {kCentreOnScreen, u"DG_ONSCREEN"}, {kDlgOk, u"DG_OK"}, {kDlgCancel, u"DG_CANCEL"},
                            {kDlgHelp, u"DG_HELP"}});
            return 1;
        case WM_MOVE: RememberPosition(dialog, g_arc.place); return 0;
        case WM_COMMAND: {
            // Filling the edits raises WM_COMMAND notifications of its own, and they must not be
            // taken for user input.
            if (g_arc.filling) return 0;
            DrArcTextOnScreen& f = ArcTextOnScreenFlags();
            switch (LOWORD(wParam)) {
                case kDlgOk: ReadBack(dialog); EndDialog(dialog, 1); return 1;
                // The three ways out have their own results: 1 for OK, 2 for Cancel and 0 for the
                // close box. RunArcTextDialog reduces them to whether it was 1.
                case kDlgCancel: EndDialog(dialog, 2); return 1;
                case kDlgHelp: RaiseDialogHelpEvent(g_arc.window, kHelpTopic); return 1;
                case kStyle:
                    if (HIWORD(wParam) == CBN_SELCHANGE) OnStyle(dialog);
                    return 1;
                case kStyles:
                    // The nested dialog may change the style table, so the list is rebuilt
                    // afterwards and the text's current style selected again.
                    RunTextStylesDialog(g_arc.window);
                    FillStyles(dialog);
                    return 1;
                case kAlign:
                    if (HIWORD(wParam) == CBN_SELCHANGE) {
                        const LRESULT at = SendDlgItemMessage(dialog, kAlign, CB_GETCURSEL, 0, 0);
                        if (at >= 0) g_arc.text->SetAlign(int(at));
                    }
                    return 1;
                case kCentreOnScreen: Toggle(dialog, f.centre); return 1;
                case kRadiusOnScreen: Toggle(dialog, f.radius); return 1;
                case kAngleOnScreen: Toggle(dialog, f.angle); return 1;
                case kHeightOnScreen: Toggle(dialog, f.height); return 1;
                default: return 0;
            }
        }
        case WM_CLOSE: EndDialog(dialog, 0); return 1;
        default: return 0;
    }
}

// Half of the signed sweep is added to the start, so the point is right for both directions. An
// arc starting at 0 with a sweep of -90 degrees has its middle at -45 degrees.
CGePoint MiddlePoint(const CGeArc& a) { return GetPolarPoint(a.GetCenter(), a.start + a.included / 2, a.radius); }

}  // namespace

namespace dlg {

bool RunArcTextDialog(DrWindow* window, DrDbArcText* text) {
    if (!window || !text) return false;
    const DrCommandContext c(*window);
    g_arc.drawing = c.GetDrawing();
    g_arc.text = text;
    g_arc.window = window;
    const INT_PTR result = DialogBoxParam(nullptr, kArcTextTemplate, c.Hwnd(), ArcTextDlgProc, 0);
    // The pointers are dropped as soon as the dialog has closed, because the caller owns the
    // objects. place is left alone on purpose of the next opening, which uses it.
    g_arc.drawing = nullptr;
    g_arc.text = nullptr;
    g_arc.window = nullptr;
    c.TakeFocus();
    return result == 1;
}

bool AskArcRadius(DrWindow* window, CGeArc* arc) {
    if (!window || !arc) return false;
    const DrCommandContext c(*window);
    const CGePoint centre = arc->GetCenter();
    const CGePoint start = GetPolarPoint(centre, arc->start, arc->radius);
    const CGePoint end = GetPolarPoint(centre, arc->start + arc->included, arc->radius);
    const CGePoint middle = MiddlePoint(*arc);
    // No circle through both end points can have a radius below half their distance. End points 6
    // apart give a minimum of 3.
    const double minimum = std::hypot(end.x - start.x, end.y - start.y) / 2;

    char16_t text[31];
    FormatNumber(arc->radius, text, std::size(text), 5, false);
    char16_t minimumText[64], prompt[128];
    FormatNumber(minimum, minimumText, std::size(minimumText), 5, false);
    FormatText(prompt, std::size(prompt), DlgText(u"DG_ARAD_PROMPT"), minimumText);
    Point at{c.View().cursorPx, c.View().cursorPy};
    double radius = 0.0;
    do {
        // The same buffer supplies the proposed value and receives the typed one, so an entry that
        // is too small is offered again when the box reopens. Cancel leaves before the arc has
        // been touched.
        if (!RunInputDialog(c.Hwnd(), at, DlgText(u"DG_ARAD_TITLE"), prompt, text, std::size(text))) return false;
        radius = PropParseNumber(text);
    } while (radius < minimum);

    // The sign of the sweep holds the direction, and both candidates are built with it so that the
    // new arc runs the same way as the old one.
    const bool clockwise = arc->included < 0;
    // Work is done on copies, so a failure in either construction returns with the caller's arc
    // unchanged.
    CGeArc candidates[2] = {*arc, *arc};
    for (int large = 0; large < 2; ++large)
        if (!candidates[large].SetStartEndRadius(start, end, radius, clockwise, large != 0)) return false;
    // Measures how far a candidate's middle lies from the old one. With end points 6 apart and
    // radius 5 the centre is 4 from the chord, so the small arc rises 1 above it and the large arc
    // 9. An old half circle rises 3, which is 2 from the first and 6 from the second, so the small
    // arc wins. On a tie the large one is taken.
    auto distance = [&middle](const CGeArc& a) {
        const CGePoint m = MiddlePoint(a);
        return std::hypot(m.x - middle.x, m.y - middle.y);
    };
    *arc = distance(candidates[0]) < distance(candidates[1]) ? candidates[0] : candidates[1];
    return true;
}

// Unlike the end of a run, this also forgets the remembered position.
void ResetArcTextDialogState() { g_arc = ArcTextState{}; }

void RegisterArcTextTemplate() {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 300;
    t.cy = 171;
    t.caption = u"New Arc Text object";
    constexpr DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    constexpr DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    constexpr DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
    // The list style leaves out CBS_SORT, so rows stay in the order they are added. The alignment
    // list depends on this, since its row index is the stored value.
    constexpr DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    // Items numbered -1 are labels that no code addresses. For the two lists the height includes
    // the dropped-down part.
    t.items = {
        {101, u"STATIC", SS_LEFT, 7, 9, 60, 8, u"Text contents :"},
        {kContents, u"EDIT", edit, 70, 7, 223, 12, u""},
        {107, u"STATIC", SS_LEFT, 7, 27, 60, 8, u"Radius :"},
        {kRadius, u"EDIT", edit, 70, 25, 50, 12, u""},
        {kRadiusOnScreen, u"BUTTON", check, 124, 26, 75, 10, u"Specify on-screen"},
        {109, u"STATIC", SS_LEFT, 7, 43, 60, 8, u"Position Angle :"},
        {kAngle, u"EDIT", edit, 70, 41, 50, 12, u""},
        {kAngleOnScreen, u"BUTTON", check, 124, 42, 75, 10, u"Specify on-screen"},
        {103, u"STATIC", SS_LEFT, 7, 59, 60, 8, u"Height :"},
        {kHeight, u"EDIT", edit, 70, 57, 50, 12, u""},
        {kHeightOnScreen, u"BUTTON", check, 124, 58, 75, 10, u"Specify on-screen"},
        {105, u"STATIC", SS_LEFT, 7, 75, 60, 8, u"Width factor :"},
        {kWidth, u"EDIT", edit, 70, 73, 50, 12, u""},
        {118, u"STATIC", SS_LEFT, 7, 93, 60, 8, u"Alignment :"},
        {kAlign, u"COMBOBOX", list, 70, 91, 80, 60, u""},
        {115, u"STATIC", SS_LEFT, 7, 111, 60, 8, u"Text Style :"},
        {kStyle, u"COMBOBOX", list, 70, 109, 106, 80, u""},
        {kStyles, u"BUTTON", push, 180, 108, 20, 14, u"<<"},
        {kClockwise, u"BUTTON", check, 7, 129, 150, 10, u"Clockwise direction"},
        {111, u"BUTTON", BS_GROUPBOX, 206, 22, 87, 100, u"Center Point"},
        {kCentreOnScreen, u"BUTTON", check, 212, 34, 75, 10, u"Specify on-screen"},
        {-1, u"STATIC", SS_LEFT, 212, 52, 10, 8, u"X:"},
        {kX, u"EDIT", edit, 224, 50, 62, 12, u""},
        {-1, u"STATIC", SS_LEFT, 212, 68, 10, 8, u"Y:"},
        {kY, u"EDIT", edit, 224, 66, 62, 12, u""},
        {-1, u"STATIC", SS_LEFT, 212, 84, 10, 8, u"Z:"},
        {kZ, u"EDIT", edit, 224, 82, 62, 12, u""},
        {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 133, 150, 50, 14, u"OK"},
        {kDlgCancel, u"BUTTON", push, 188, 150, 50, 14, u"Cancel"},
        {kDlgHelp, u"BUTTON", push, 243, 150, 50, 14, u"Help"},
    };
    RegisterDialogTemplate(kArcTextTemplate, std::move(t));
}

}  // namespace dlg
