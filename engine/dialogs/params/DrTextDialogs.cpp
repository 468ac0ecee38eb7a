// The two text dialogs: the fill, the on-screen switches, the alignment and
// style lists (taken at once), and the apply step of each kind of text.
#include "dialogs/params/DrTextDialogs.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrDialogEntries.h"
#include "core/constants.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrTableType.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/tables/DrTextStylesDialog.h"
#include "entities/text/DrDbText.h"
#include "entities/text/DrDbTextWin.h"
#include "geometry/GeAngle.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"

using namespace os;

namespace {

// Ids shared by both templates. The window text template lacks kOblique, kUpsideDown and
// kBackward, so code that touches these has to check IsText first.
enum : int {
    kContents = 102, kHeight = 104, kWidth = 106, kOblique = 108, kRotation = 110, kX = 112, kY = 113, kZ = 114,
    kStyle = 116, kStyles = 117, kAlign = 119, kUpsideDown = 120, kBackward = 121, kPositionOnScreen = 122,
    kRotationOnScreen = 123, kHeightOnScreen = 124
};
constexpr int kHelpTopic = 40;
constexpr int kContentsLimit = 8000;
constexpr int kNumberLimit = 11;
constexpr int kCoordinateLimit = 17;
// Alignment codes, not list rows: Aligned sits in row 9 with code 11 and Fit in row 10 with code
// 12. Rows and codes agree only for the first nine entries.
constexpr int kAligned = 11, kFit = 12;

struct AlignEntry {
    const char16_t* key;
    int code;
};
// The list shows these entries in this order and OnAlignment uses the selected row as the index
// here, so the order is part of the logic. Aligned and Fit have to stay last, because the window
// text dialog leaves them out by showing just the first nine.
constexpr AlignEntry kAlignments[] = {
    {u"PROP_TEXT_LEFBOT", 0}, {u"PROP_TEXT_CENBOT", 1}, {u"PROP_TEXT_RIGBOT", 2}, {u"PROP_TEXT_LEFCEN", 3},
    {u"PROP_TEXT_CENTER", 4}, {u"PROP_TEXT_RIGCEN", 5}, {u"PROP_TEXT_LEFTOP", 6}, {u"PROP_TEXT_CENTOP", 7},
    {u"PROP_TEXT_RIGTOP", 8}, {u"PROP_TEXT_ALIGNED", kAligned}, {u"PROP_TEXT_FIT", kFit},
};

// The entity fields both kinds share, read and written through one face.
struct TextState {
    DrWindow* window = nullptr;
    DrDrawing* drawing = nullptr;
    DrDbText* text = nullptr;       // the text dialog's entity
    DrDbTextWin* winText = nullptr; // the window text dialog's entity
    // Last window position of each dialog, 0 for the text and 1 for the window text. Run clears
    // the pointers above but not this, so the position lasts from one call to the next.
    DrDialogGeometry place[2];
    // Set while code fills the controls; TextDlgProc then ignores WM_COMMAND, so notifications
    // caused by the filling are not taken for user input.
    bool filling = false;
} g_text;

// The kind of dialog follows from which entity pointer is set. The helpers below use winText
// without a check when text is null, so one of the two must be set for as long as the dialog runs.
bool IsText() { return g_text.text != nullptr; }
DrDbEntity* Entity() { return IsText() ? static_cast<DrDbEntity*>(g_text.text) : g_text.winText; }
DrDbTextStyle* EntityStyle() { return IsText() ? g_text.text->GetTextStyle() : g_text.winText->GetTextStyle(); }
int EntityAlign() { return IsText() ? g_text.text->GetAlign() : g_text.winText->GetAlign(); }
void SetEntityAlign(int code) { IsText() ? g_text.text->SetAlign(code) : g_text.winText->SetAlign(code); }
void SetEntityStyle(DrDbTextStyle* s) { IsText() ? g_text.text->SetTextStyle(s) : g_text.winText->SetTextStyle(s); }
// Each dialog has its own switches.
DrTextOnScreen& Flags() { return IsText() ? TextOnScreenFlags() : TextWinOnScreenFlags(); }

// Locks the fields whose value is to be picked in the drawing and unlocks the others. It knows
// nothing of the alignment, so OnAlignment applies its own locks after calling it.
void EnableByFlags(HWND dialog) {
    const DrTextOnScreen& f = Flags();
    EnableWindow(GetDlgItem(dialog, kHeight), !f.height);
    EnableWindow(GetDlgItem(dialog, kRotation), !f.rotation);
    for (int id : {kX, kY, kZ}) EnableWindow(GetDlgItem(dialog, id), !f.position);
}

// Rebuilds the style list from the drawing's table and selects the entity's current style. It runs
// on opening and again after the styles dialog, as the table may have changed there. Without a
// drawing or a table the list stays empty.
void FillStyles(HWND dialog) {
    DrFillingScope filling(g_text.filling);
    SendDlgItemMessage(dialog, kStyle, CB_RESETCONTENT, 0, 0);
    DrDbSymbolTable* styles = g_text.drawing ? g_text.drawing->GetTable(kTableTextStyle) : nullptr;
    if (!styles) return;
    std::vector<DrDbTableRecord*> sorted(size_t(styles->GetCount()));
    // The array is made for the full count and then cut to the number of records actually written.
    sorted.resize(styles->FillSortedArray(sorted.data(), sorted.size()));
    for (DrDbTableRecord* r : sorted) {
        // The combo box has no sort style, so rows keep the order of the sorted array. The
        // returned row is needed to attach the serial, by which OnStyle finds the record again
        // without keeping a pointer in the control.
        const LRESULT at = SendDlgItemMessage(dialog, kStyle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(r->GetName()));
        SendDlgItemMessage(dialog, kStyle, CB_SETITEMDATA, WPARAM(at), LPARAM(r->GetSerial()));
        // CB_SETCURSEL sends no CBN_SELCHANGE, so selecting the row here does not run OnStyle.
        if (r == EntityStyle()) SendDlgItemMessage(dialog, kStyle, CB_SETCURSEL, WPARAM(at), 0);
    }
}

// Loads the controls from the entity, the on-screen switches and the drawing's styles. Rows found
// only in the text template are filled under isText.
void Fill(HWND dialog) {
    DrFillingScope filling(g_text.filling);
    const bool isText = IsText();
    const DrDbTextStyle* style = EntityStyle();
    const std::u16string& contents = isText ? g_text.text->GetText() : g_text.winText->GetText();
    SetDlgItemText(dialog, kContents, contents.c_str());
    const CGePoint p = isText ? g_text.text->GetPosition() : g_text.winText->GetPosition();
    SetDlgItemNumber(dialog, kX, p.x);
    SetDlgItemNumber(dialog, kY, p.y);
    SetDlgItemNumber(dialog, kZ, Entity()->GetElevation());
    double height = isText ? g_text.text->GetHeight(true) : g_text.winText->GetHeight(true);
    // A height of 0 is shown as the style's height. On OK the apply step reads the field back, so
    // the number shown becomes the entity's own height. The width factor and the obliquing angle
    // below fall back in the same way.
    if (height == 0.0 && style) height = style->GetHeight();
    SetDlgItemNumber(dialog, kHeight, height);
    double width = isText ? g_text.text->GetWidthFactor(true) : g_text.winText->GetWidthFactor(true);
    if (width == 0.0 && style) width = style->GetWidthFactor();
    SetDlgItemNumber(dialog, kWidth, width);
    char16_t angle[64];
    FormatAngleText(isText ? g_text.text->GetRotation() : g_text.winText->GetRotation(), g_text.drawing, angle,
                    std::size(angle));
    SetDlgItemText(dialog, kRotation, angle);
    if (isText) {
        double oblique = g_text.text->GetOblique(true);
        if (oblique == 0.0 && style) oblique = style->GetOblique();
        // The entity holds the angle in radians and the field shows degrees: 0.2618 appears as 15.
        // ApplyText multiplies by the same constant on the way back.
        SetDlgItemNumber(dialog, kOblique, oblique / kGeDegToRad);
        CheckDlgButton(dialog, kUpsideDown, g_text.text->IsUpsideDown() ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, kBackward, g_text.text->IsBackward() ? BST_CHECKED : BST_UNCHECKED);
    }
    const DrTextOnScreen& f = Flags();
    CheckDlgButton(dialog, kPositionOnScreen, f.position ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kHeightOnScreen, f.height ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kRotationOnScreen, f.rotation ? BST_CHECKED : BST_UNCHECKED);
    // Eleven rows include Aligned and Fit, nine stop before them.
    const int entries = isText ? 11 : 9;
    for (int i = 0; i < entries; ++i) {
        SendDlgItemMessage(dialog, kAlign, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DlgText(kAlignments[i].key)));
        // Compares codes but selects by row: for Fit the code is 12 and the selected row is 10.
        if (kAlignments[i].code == EntityAlign()) SendDlgItemMessage(dialog, kAlign, CB_SETCURSEL, WPARAM(i), 0);
    }
    FillStyles(dialog);
    EnableByFlags(dialog);
    SetDialogTexts(dialog, isText ? u"DG_TEXT" : u"DG_TEXTWIN",
                   {{101, u"DG_TXT_TEXT"}, {103, u"DG_TXT_HEIGHT"}, {109, u"DG_TXT_ANGLE"}, {105, u"DG_TXT_WSCALE"},
                    {118, u"DG_TXT_ALIGN"}, {115, u"DG_TXT_STYLE"}, {111, u"DG_TXT_XYZ"},
                    {kPositionOnScreen, u"DG_ONSCREEN"}, {kRotationOnScreen, u"DG_ONSCREEN"},
                    {kHeightOnScreen, u"DG_ONSCREEN"}, {kDlgOk, u"DG_OK"}, {kDlgCancel, u"DG_CANCEL"},
                    {kDlgHelp, u"DG_HELP"}});
    if (isText) SetDialogTexts(dialog, nullptr, {{107, u"DG_TXT_OBLIQUE"}, {kUpsideDown, u"DG_TXT_UPDOWN"},
                                                 {kBackward, u"DG_TXT_BACKWARD"}});
}

// The value starts at 0, so a field from which no number is stored counts as 0.
double ReadNumber(HWND dialog, int id, int limit) {
    double v = 0.0;
    GetDlgItemDouble(dialog, id, limit, &v);
    return v;
}

// The drawing is passed along because the angle text follows its settings, as it does in
// FormatAngleText when the field is filled. The buffer holds 10 characters and the terminator.
double ReadAngle(HWND dialog) {
    char16_t text[kNumberLimit] = {};
    GetDlgItemText(dialog, kRotation, text, kNumberLimit);
    return ParseAngleText(text, g_text.drawing);
}

// Copies the fields into the text entity and returns false when there is nothing to show.
// Alignment and style are not read here, since OnAlignment and OnStyle have already set them.
bool ApplyText(HWND dialog) {
    DrDbText& t = *g_text.text;
    // Room for 7999 characters and the terminator, kept on the heap rather than the stack.
    std::vector<char16_t> contents(kContentsLimit, 0);
    GetDlgItemText(dialog, kContents, contents.data(), kContentsLimit);
    t.SetText(contents.data());
    // Empty contents and contents of spaces alone both give npos and are refused; " A" passes. The
    // test comes before the other setters, so a refusal leaves position, height and angles as they
    // were.
    if (t.GetText().find_first_not_of(u' ') == std::u16string::npos) return false;
    t.SetPosition({ReadNumber(dialog, kX, kCoordinateLimit), ReadNumber(dialog, kY, kCoordinateLimit)});
    t.SetElevation(ReadNumber(dialog, kZ, kCoordinateLimit));
    t.SetHeight(ReadNumber(dialog, kHeight, kNumberLimit));
    t.SetWidthFactor(ReadNumber(dialog, kWidth, kNumberLimit));
    t.SetRotation(ReadAngle(dialog));
    t.SetOblique(ReadNumber(dialog, kOblique, kNumberLimit) * kGeDegToRad);
    t.SetUpsideDown(IsDlgButtonChecked(dialog, kUpsideDown) == BST_CHECKED);
    t.SetBackward(IsDlgButtonChecked(dialog, kBackward) == BST_CHECKED);
    return true;
}

// Counterpart of ApplyText for the window text, with its own checks: only empty contents are
// refused, so a single space is accepted here, and the width factor and rotation are limited
// before they are stored.
bool ApplyWindowText(HWND dialog) {
    DrDbTextWin& t = *g_text.winText;
    std::vector<char16_t> contents(kContentsLimit, 0);
    GetDlgItemText(dialog, kContents, contents.data(), kContentsLimit);
    t.SetText(contents.data());
    if (t.GetText().empty()) return false;
    t.SetPosition({ReadNumber(dialog, kX, kCoordinateLimit), ReadNumber(dialog, kY, kCoordinateLimit)});
    t.SetElevation(ReadNumber(dialog, kZ, kCoordinateLimit));
    t.SetHeight(ReadNumber(dialog, kHeight, kNumberLimit));
    const double width = ReadNumber(dialog, kWidth, kNumberLimit);
    // Accepts 0, which Fill replaces with the style's factor, or a factor from 0.05 to 20. With 25
    // in the field the entity keeps its former factor and the dialog still closes.
    if (width == 0.0 || (width >= 0.05 && width <= 20.0)) t.SetWidthFactor(width);
    // Brings the angle into one turn from 0 up to 2 pi. fmod keeps the sign, so -1.5708 stays
    // negative and the next line makes it 4.7124; 7.854 becomes 1.5708 directly.
    double rotation = std::fmod(ReadAngle(dialog), 2.0 * std::numbers::pi);
    if (rotation < 0.0) rotation += 2.0 * std::numbers::pi;
    t.SetRotation(rotation);
    return true;
}

// Stores the chosen alignment in the entity at once and adapts the height and width fields to it.
void OnAlignment(HWND dialog) {
    const LRESULT entry = SendDlgItemMessage(dialog, kAlign, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives -1 when no row is selected; the upper bound protects the table access
    // below.
    if (entry < 0 || entry >= LRESULT(std::size(kAlignments))) return;
    const int code = kAlignments[entry].code;
    SetEntityAlign(code);
    // First undoes the locks of the previous alignment, then the branches below add those of the
    // new one. In the other order, changing from Fit to Left would leave the width locked.
    EnableByFlags(dialog);
    EnableWindow(GetDlgItem(dialog, kWidth), 1);
    if (code == kAligned) {
        EnableWindow(GetDlgItem(dialog, kHeight), 0);
        // Aligned takes no height from the user, so the switch is cleared too; otherwise the
        // command would still be told to ask for a height in the drawing.
        Flags().height = false;
        CheckDlgButton(dialog, kHeightOnScreen, BST_UNCHECKED);
    } else if (code == kFit) {
        EnableWindow(GetDlgItem(dialog, kWidth), 0);
    }
}

// Stores the chosen style in the entity at once. The row's serial is looked up in the table again,
// and if no record is found the entity keeps its style.
void OnStyle(HWND dialog) {
    const LRESULT entry = SendDlgItemMessage(dialog, kStyle, CB_GETCURSEL, 0, 0);
    if (entry < 0) return;
    const int64_t serial = int64_t(SendDlgItemMessage(dialog, kStyle, CB_GETITEMDATA, WPARAM(entry), 0));
    DrDbSymbolTable* styles = g_text.drawing ? g_text.drawing->GetTable(kTableTextStyle) : nullptr;
    if (DrDbTableRecord* r = styles ? styles->FindBySerial(serial) : nullptr)
        SetEntityStyle(static_cast<DrDbTextStyle*>(r));
}

// These boxes are plain BS_CHECKBOX controls that do not change their own tick, so the code sets
// it. The flag is a reference into the switches returned by Flags, so the change takes effect at
// once and does not wait for OK.
void Toggle(HWND dialog, int box, bool& flag) {
    flag = !flag;
    CheckDlgButton(dialog, box, flag ? BST_CHECKED : BST_UNCHECKED);
    EnableByFlags(dialog);
}

// Serves both dialogs; the entity pointer set before Run decides which fields, switches and
// remembered position apply. Only a result of 1 counts as accepted.
INT_PTR TextDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    DrDialogGeometry& place = g_text.place[IsText() ? 0 : 1];
    switch (message) {
        case WM_INITDIALOG:
            PlaceRemembered(dialog, place, false);
            SetDialogIcons(dialog);
            Fill(dialog);
            return 1;
        case WM_MOVE: RememberPosition(dialog, place); return 0;
        case WM_COMMAND: {
            if (g_text.filling) return 0;
            const int id = LOWORD(wParam), code = HIWORD(wParam);
            DrTextOnScreen& f = Flags();
            switch (id) {
                case kDlgOk:
                    // On refused contents the dialog stays open after the message, so the user can
                    // correct the text without losing the other fields.
                    if (IsText() ? ApplyText(dialog) : ApplyWindowText(dialog)) {
                        EndDialog(dialog, 1);
                    } else {
                        char16_t caption[200] = {};
                        GetWindowText(dialog, caption, int(std::size(caption)));
                        MessageBox(dialog, DlgText(u"DG_TXT_NOTEXT"), caption, MB_OK | MB_ICONERROR);
                    }
                    return 1;
                case kDlgCancel: EndDialog(dialog, 2); return 1;
                case kDlgHelp: RaiseDialogHelpEvent(g_text.window, kHelpTopic); return 1;
                case kStyle:
                    if (code == CBN_SELCHANGE) OnStyle(dialog);
                    return 1;
                case kStyles:
                    RunTextStylesDialog(g_text.window);
                    // The list is rebuilt whatever the styles dialog returned, so new, renamed or
                    // deleted styles show up without reopening this dialog.
                    FillStyles(dialog);
                    return 1;
                case kAlign:
                    if (code == CBN_SELCHANGE) OnAlignment(dialog);
                    return 1;
                case kPositionOnScreen: Toggle(dialog, kPositionOnScreen, f.position); return 1;
                case kRotationOnScreen: Toggle(dialog, kRotationOnScreen, f.rotation); return 1;
                case kHeightOnScreen: Toggle(dialog, kHeightOnScreen, f.height); return 1;
                default: return 0;
            }
        }
        case WM_CLOSE: EndDialog(dialog, 0); return 1;
        default: return 0;
    }
}

// Common part of both dialogs. The caller has to set the entity pointer first, as TextDlgProc
// relies on it from its first message. The call blocks until the dialog closes.
bool Run(DrWindow* window, int templateId) {
    const DrCommandContext c(window);
    DrDbBlock* block = c.GetBlock();
    g_text.window = window;
    // The drawing of the window's block comes first; without a block, the context's own drawing is
    // used.
    g_text.drawing = block ? block->GetDrawing() : c.GetDrawing();
    const INT_PTR result = DialogBoxParam(nullptr, templateId, c.HasWindow() ? c.Hwnd() : nullptr, TextDlgProc, 0);
    // The entity belongs to the caller, so no pointer to it is kept once the dialog has closed.
    g_text.window = nullptr;
    g_text.drawing = nullptr;
    g_text.text = nullptr;
    g_text.winText = nullptr;
    return result == 1;
}

// Builds either layout from one list. Without the obliquing row, the alignment and style rows move
// up by 8 units, so the alignment label goes from 104 to 96, and the bottom buttons move from 154
// to 142.
os::DialogTemplate MakeTemplate(bool text) {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 348;
    t.cy = text ? 172 : 160;
    t.caption = text ? u"Add Text Object" : u"Add WinText Object";
    constexpr DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    // Auto check boxes, used for Upside down and Backward alone: they keep their own tick, which
    // ApplyText reads on OK. The on-screen boxes are plain ones because Toggle sets their tick.
    constexpr DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
    constexpr DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    const int up = text ? 0 : 8;  // the window text has no obliquing row
    const int buttons = text ? 154 : 142;
    t.items = {
        {101, u"STATIC", SS_LEFT, 4, 4, 168, 8, u"Text contents :"},
        {kContents, u"EDIT", edit, 4, 16, 340, 14, u""},
        {103, u"STATIC", SS_LEFT, 6, 40, 60, 8, u"Height :"},
        {kHeight, u"EDIT", edit, 68, 38, 50, 12, u""},
        {kHeightOnScreen, u"BUTTON", BS_CHECKBOX | WS_TABSTOP, 124, 40, 92, 10, u"Specify on-screen"},
        {109, u"STATIC", SS_LEFT, 6, 56, 60, 8, u"Rotation :"},
        {kRotation, u"EDIT", edit, 68, 54, 50, 12, u""},
        {kRotationOnScreen, u"BUTTON", BS_CHECKBOX | WS_TABSTOP, 124, 56, 92, 10, u"Specify on-screen"},
        {105, u"STATIC", SS_LEFT, 6, 72, 60, 8, u"Width factor :"},
        {kWidth, u"EDIT", edit, 68, 70, 50, 12, u""},
        {118, u"STATIC", SS_LEFT, 6, 104 - up, 60, 8, u"Alignment :"},
        {kAlign, u"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 67, 102 - up, 116, 137, u""},
        {115, u"STATIC", SS_LEFT, 6, 120 - up, 60, 8, u"Text Style :"},
        {kStyle, u"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 67, 118 - up, 116, 109, u""},
        {kStyles, u"BUTTON", push, 186, 118 - up, 20, 14, u"<<"},
        {111, u"BUTTON", BS_GROUPBOX, 222, 40, 122, 90, u"Insertion Point"},
        {kPositionOnScreen, u"BUTTON", BS_CHECKBOX | WS_TABSTOP, 232, 56, 92, 10, u"Specify on-screen"},
        {-1, u"STATIC", SS_LEFT, 232, 76, 14, 8, u"X :"},
        {kX, u"EDIT", edit, 250, 74, 86, 12, u""},
        {-1, u"STATIC", SS_LEFT, 232, 94, 14, 8, u"Y :"},
        {kY, u"EDIT", edit, 250, 92, 86, 12, u""},
        {-1, u"STATIC", SS_LEFT, 232, 112, 14, 8, u"Z :"},
        {kZ, u"EDIT", edit, 250, 110, 86, 12, u""},
        {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 174, buttons, 50, 14, u"OK"},
        {kDlgCancel, u"BUTTON", push, 234, buttons, 50, 14, u"Cancel"},
        {kDlgHelp, u"BUTTON", push, 294, buttons, 50, 14, u"Help"},
    };
    if (text) {
        t.items.push_back({107, u"STATIC", SS_LEFT, 6, 88, 60, 8, u"Obliquing :"});
        t.items.push_back({kOblique, u"EDIT", edit, 68, 86, 50, 12, u""});
        t.items.push_back({kUpsideDown, u"BUTTON", check, 8, 138, 130, 10, u"Upside down"});
        t.items.push_back({kBackward, u"BUTTON", check, 8, 152, 130, 10, u"Backward"});
    }
    return t;
}

}  // namespace

namespace dlg {

// Sets one entity pointer and clears the other, since IsText looks only at the first. A null
// entity returns false before any state is touched.
bool RunTextDialog(DrWindow* window, DrDbText* text) {
    if (!text) return false;
    g_text.text = text;
    g_text.winText = nullptr;
    return Run(window, kTextTemplate);
}

bool RunWindowTextDialog(DrWindow* window, DrDbTextWin* text) {
    if (!text) return false;
    g_text.text = nullptr;
    g_text.winText = text;
    return Run(window, kWindowTextTemplate);
}

// Each id must get the layout of its own kind: TextDlgProc chooses fields by entity, not by
// template.
void RegisterTextTemplates() {
    RegisterDialogTemplate(kTextTemplate, MakeTemplate(true));
    RegisterDialogTemplate(kWindowTextTemplate, MakeTemplate(false));
}

}  // namespace dlg
