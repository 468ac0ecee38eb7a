/*
 * Runs four small modal boxes from templates that RegisterQuestionTemplates has to register before
 * a runner is called. A runner puts its arguments into a file-level state struct and opens the box
 * with DialogBoxParam; the dialog procedure reads that state and ends with a result code. The
 * input box and the value box share one state and one procedure, so opening one inside the other
 * would overwrite the outer one's buffer pointer. For the three text boxes the code 1 alone means
 * accepted, and with other codes the caller's buffer stays as it was.
 */
#include "dialogs/frame/DrQuestionDialogs.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/constants.h"
#include "core/message.h"
#include "core/window.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "gdi/gdi.h"
#include "ui/controls.h"
#include "ui/dialog.h"

using namespace os;

namespace {

// Without a thick frame the boxes cannot be resized, which is why the edit-string box tracks moves
// but no sizes.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

// ---- yes / no / all ----

struct YesNoAllState {
    const char16_t* caption = nullptr;
    const char16_t* question = nullptr;
    Rect owner;
} g_question;

INT_PTR YesNoAllDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            CentreOver(dialog, g_question.owner);
            SetDialogIcons(dialog);
            SetDlgItemText(dialog, 101, g_question.question ? g_question.question : u"");
            SetWindowText(dialog, g_question.caption ? g_question.caption : u"");
            SetDialogTexts(dialog, nullptr,
                           {{902, u"DG_YES"}, {903, u"DG_YESTOALL"}, {904, u"DG_NO"}, {905, u"DG_NOTOALL"}});
            return 1;
        case WM_COMMAND:
            // The command id itself is the answer, so the button ids in the template are part of
            // what the caller sees: pressing 904 returns 904. Another control that sends commands
            // would close the box as well.
            EndDialog(dialog, LOWORD(wParam));
            return 1;
        case WM_CLOSE:
            EndDialog(dialog, 16);
            return 1;
        default:
            return 0;
    }
}

// ---- one-value input and value box ----

struct InputState {
    const char16_t* caption = nullptr;
    const char16_t* prompt = nullptr;
    char16_t* buffer = nullptr;
    size_t capacity = 0;
    Point position{-1, -1};
    Rect owner;
} g_input;

// Reads into a zeroed scratch buffer and copies all of it back, so the rest of the caller's buffer
// is cleared too: with capacity 8, "12.5" arrives as four characters and four zeros. Capacity must
// be at least 1 for the last-unit write; both runners check that before opening the box.
void AcceptInput(HWND dialog, int edit) {
    std::vector<char16_t> text(g_input.capacity, 0);
    GetDlgItemText(dialog, edit, text.data(), int(text.size()));
    std::copy(text.begin(), text.end(), g_input.buffer);
    g_input.buffer[g_input.capacity - 1] = 0;
    EndDialog(dialog, 1);
}

// Both boxes: the one-value input (prompt 101, edit 102, centred over the
// owner when both coordinates are negative) and the value box (edit 101,
// always at its position).
INT_PTR OneLineDlgProc(HWND dialog, UINT message, WPARAM wParam, bool valueBox) {
    const int edit = valueBox ? 101 : 102;
    switch (message) {
        case WM_INITDIALOG: {
            SetWindowText(dialog, g_input.caption ? g_input.caption : u"");
            if (!valueBox) SetDlgItemText(dialog, 101, g_input.prompt ? g_input.prompt : u"");
            Rect r;
            GetWindowRect(dialog, &r);
            int x = g_input.position.x, y = g_input.position.y;
            // Centring needs both coordinates negative; a point such as (-1, 40) is taken as it
            // stands. With an owner at left 100 and 800 wide, a box 300 wide goes to x = 100 + 400
            // - 150 = 350.
            if (!valueBox && x < 0 && y < 0) {
                x = g_input.owner.left + g_input.owner.Width() / 2 - r.Width() / 2;
                y = g_input.owner.top + g_input.owner.Height() / 2 - r.Height() / 2;
            }
            MoveWindow(dialog, x, y, r.Width(), r.Height(), 0);
            SetDlgItemText(dialog, edit, g_input.buffer);
            return 1;
        }
        case WM_COMMAND:
            // Tested by control id, so notifications from the edit, which carry the edit's own id,
            // fall through and are merely marked as handled. The value box has no buttons; there
            // OK and Cancel come from Enter and Escape.
            if (LOWORD(wParam) == kDlgOk) AcceptInput(dialog, edit);
            else if (LOWORD(wParam) == kDlgCancel) EndDialog(dialog, 2);
            return 1;
        case WM_CLOSE:
            EndDialog(dialog, 2);
            return 1;
        default:
            return 0;
    }
}

INT_PTR InputDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    return OneLineDlgProc(dialog, message, wParam, false);
}

INT_PTR ValueDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    return OneLineDlgProc(dialog, message, wParam, true);
}

Rect OwnerRect(HWND owner) {
    Rect r;
    // A failed call may leave the rectangle in an unknown state, so it is reset; without an owner
    // the result is the empty rectangle at the origin.
    if (!owner || !GetWindowRect(owner, &r)) r = Rect{};
    return r;
}

// ---- edit string ----

struct EditStringState {
    const char16_t* caption = nullptr;
    // Carries the text both ways: the runner's initial text going in, the edited text coming out
    // after OK.
    std::u16string text;
    size_t capacity = 0;
    bool newLine = false;
    // Outlives the run: the runner sets the other fields one by one instead of resetting the
    // struct, so the box reopens where it was last moved to.
    DrDialogGeometry place;
} g_editString;

INT_PTR EditStringDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            PlaceRemembered(dialog, g_editString.place, false);
            SetDialogIcons(dialog);
            HWND edit = GetDlgItem(dialog, 102);
            SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
            SetWindowText(edit, g_editString.text.c_str());
            LONG_PTR style = GetWindowLongPtr(edit, GWL_STYLE);
            // One template serves both modes, so the style bit is switched on the live edit
            // control. With it Enter reaches the multi-line edit as a line break; without it Enter
            // goes to the default button, OK.
            style = g_editString.newLine ? (style | LONG_PTR(ES_WANTRETURN)) : (style & ~LONG_PTR(ES_WANTRETURN));
            SetWindowLongPtr(edit, GWL_STYLE, style);
            SetWindowText(dialog, g_editString.caption ? g_editString.caption : u"");
            SetDialogTexts(dialog, nullptr, {{kDlgOk, u"DG_OK"}, {kDlgCancel, u"DG_CANCEL"}});
            return 1;
        }
        case WM_MOVE:
            RememberPosition(dialog, g_editString.place);
            return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == kDlgOk) {
                std::vector<char16_t> text(g_editString.capacity, 0);
                GetDlgItemText(dialog, 102, text.data(), int(text.size()));
                // Assigned as a terminated string, not as the whole vector, so the zero padding
                // does not become part of the text.
                g_editString.text = text.data();
                EndDialog(dialog, 1);
            } else if (LOWORD(wParam) == kDlgCancel) {
                EndDialog(dialog, 2);
            }
            return 1;
        case WM_CLOSE:
            EndDialog(dialog, 0);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

namespace dlg {

int32_t AskYesNoAll(HWND owner, const char16_t* caption, const char16_t* question) {
    g_question.caption = caption;
    g_question.question = question;
    g_question.owner = OwnerRect(owner);
    const INT_PTR answer = DialogBoxParam(nullptr, kYesNoAllTemplate, owner, YesNoAllDlgProc, 0);
    // The pointers belong to the caller and are good just for the length of the modal call, so
    // none is kept past it.
    g_question = YesNoAllState{};
    return int32_t(answer);
}

bool RunInputDialog(HWND owner, Point position, const char16_t* caption, const char16_t* prompt, char16_t* buffer,
                    size_t capacity) {
    if (!buffer || capacity == 0) return false;
    g_input = InputState{};
    g_input.owner = OwnerRect(owner);
    // Done here, before the box exists, so the dialog procedure deals in screen coordinates alone.
    // A position with a negative coordinate skips the conversion, which keeps (-1, -1)
    // recognisable as the request to centre.
    if (position.x >= 0 && position.y >= 0 && owner) ClientToScreen(owner, &position);
    g_input.position = position;
    g_input.caption = caption;
    g_input.prompt = prompt;
    g_input.buffer = buffer;
    g_input.capacity = capacity;
    const INT_PTR result = DialogBoxParam(nullptr, kInputTemplate, owner, InputDlgProc, 0);
    g_input = InputState{};
    return result == 1;
}

bool RunValueDialog(HWND owner, Point position, const char16_t* caption, char16_t* buffer, size_t capacity) {
    if (!buffer || capacity == 0) return false;
    g_input = InputState{};
    g_input.owner = OwnerRect(owner);
    // Converted whatever its sign, unlike in RunInputDialog: here a negative coordinate is a point
    // left of or above the owner's client area.
    if (owner) ClientToScreen(owner, &position);
    g_input.position = position;
    g_input.caption = caption;
    g_input.buffer = buffer;
    // The box reads 256 units; a smaller buffer bounds the read.
    g_input.capacity = std::min<size_t>(capacity, 256);
    const INT_PTR result = DialogBoxParam(nullptr, kValueTemplate, owner, ValueDlgProc, 0);
    g_input = InputState{};
    return result == 1;
}

bool RunEditStringDialog(HWND owner, const char16_t* caption, char16_t* text, size_t capacity, bool newLine) {
    if (!text || capacity == 0) return false;
    g_editString.caption = caption;
    g_editString.capacity = capacity;
    g_editString.newLine = newLine;
    // The search stops at capacity - 1, so a buffer without a terminator is not read past its end:
    // with capacity 8 at most seven characters are taken.
    g_editString.text.assign(text, std::find(text, text + capacity - 1, u'\0'));
    const INT_PTR result = DialogBoxParam(nullptr, kEditStringTemplate, owner, EditStringDlgProc, 0);
    g_editString.caption = nullptr;
    if (result != 1) return false;
    // Leaves room for the terminator written below.
    const size_t n = std::min(g_editString.text.size(), capacity - 1);
    std::copy_n(g_editString.text.data(), n, text);
    text[n] = 0;
    return true;
}

void ResetQuestionDialogState() { g_editString.place = DrDialogGeometry{}; }

// Positions and sizes are in dialog units. The control ids have to agree with those the dialog
// procedures use, and the captions are replaced when a box opens, except OK and Cancel of the
// input box, which keep the text given here.
void RegisterQuestionTemplates() {
    constexpr DWORD button = WS_TABSTOP;
    {
        DialogTemplate t;
        t.style = kDialogStyle;
        t.cx = 300;
        t.cy = 47;
        t.caption = u"Title";
        t.items = {
            {101, u"STATIC", SS_CENTER, 4, 5, 294, 21, u"Text"},
            {902, u"BUTTON", BS_DEFPUSHBUTTON | button, 14, 28, 54, 14, u"Yes"},
            {903, u"BUTTON", BS_PUSHBUTTON | button, 72, 28, 70, 14, u"Yes to All"},
            {904, u"BUTTON", BS_PUSHBUTTON | button, 154, 28, 54, 14, u"No"},
            {905, u"BUTTON", BS_PUSHBUTTON | button, 212, 28, 70, 14, u"No to All"},
        };
        RegisterDialogTemplate(kYesNoAllTemplate, std::move(t));
    }
    {
        DialogTemplate t;
        t.style = kDialogStyle;
        t.cx = 170;
        t.cy = 53;
        t.caption = u"Input";
        t.items = {
            {101, u"STATIC", SS_LEFT, 8, 6, 143, 8, u"Radius"},
            {102, u"EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 8, 17, 156, 12, u""},
            {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | button, 32, 36, 50, 14, u"OK"},
            {kDlgCancel, u"BUTTON", BS_PUSHBUTTON | button, 88, 36, 50, 14, u"Cancel"},
        };
        RegisterDialogTemplate(kInputTemplate, std::move(t));
    }
    {
        DialogTemplate t;
        t.style = kDialogStyle;
        t.cx = 288;
        t.cy = 22;
        t.caption = u"Value";
        // The edit is the sole control and has id 101, where the input box has its prompt;
        // OneLineDlgProc picks the edit's id by box for this reason.
        t.items = {{101, u"EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 4, 4, 280, 14, u""}};
        RegisterDialogTemplate(kValueTemplate, std::move(t));
    }
    {
        // A resizable-looking text box: the edit over most of the client
        // area, OK and Cancel at the bottom right.
        DialogTemplate t;
        t.style = kDialogStyle;
        t.cx = 260;
        t.cy = 120;
        t.caption = u"Edit";
        t.items = {
            {102, u"EDIT", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 7, 246, 84, u""},
            {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | button, 149, 99, 50, 14, u"OK"},
            {kDlgCancel, u"BUTTON", BS_PUSHBUTTON | button, 203, 99, 50, 14, u"Cancel"},
        };
        RegisterDialogTemplate(kEditStringTemplate, std::move(t));
    }
}

}  // namespace dlg
