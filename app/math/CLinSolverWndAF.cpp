// The linear solver window: its controls, the messages it answers and its
// paint. Parsing, solving and the list texts are LinearSolverCore's.
#include "math/CLinSolverWndAF.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "graphics/window/WindowText.h"
#include "math/LinearSolverCore.h"
#include "sys/clipboard.h"
#include "tools/TestDialog.h"
#include "ui/controls.h"
#include "ui/msgbox.h"

namespace {

// Shows a linear system in three lists and lets the user resize, paste or solve it. The system is
// shared through a pointer that may be null, and the window's owner hears of changes through the
// callback. Update, Paste and Solve keep one order: change the system, set solveFailed_, call
// back, then refill the lists. The list entries are only placeholders; what appears in a row is
// formatted from the system when the row is measured or drawn, so the lists need no copy of the
// numbers.
constexpr const char16_t* kClassName = u"LinSolverWndAF";
constexpr const char16_t* kTitle = u"LINEAR SOLVER";
constexpr int kStartCount = 6;

constexpr os::DWORD kButtonStyle = os::WS_TABSTOP | os::BS_DEFPUSHBUTTON;

// In creation order.
const ToolControlSpec kControls[] = {
    {kLinSolutionBoxId, u"button", u"Solution Vector", os::BS_GROUPBOX, 0},
    {kLinSolutionListId, u"LISTBOX", u"GrpSoln", kToolListStyle | os::WS_HSCROLL, os::WS_EX_CLIENTEDGE},
    {kLinRhsBoxId, u"button", u"RHS Vector", os::BS_GROUPBOX, 0},
    {kLinRhsListId, u"LISTBOX", u"GrpRHS", kToolListStyle | os::WS_HSCROLL, os::WS_EX_CLIENTEDGE},
    {kLinErrorBoxId, u"button", u"Error Vector", os::BS_GROUPBOX, 0},
    {kLinErrorListId, u"LISTBOX", u"GrpError", kToolListStyle | os::WS_HSCROLL, os::WS_EX_CLIENTEDGE},
    {kLinEquationLabelId, u"static", u"Number of Eqns:", os::SS_CENTERIMAGE, 0},
    {kLinEquationEditId, u"edit", u"3", os::WS_BORDER | os::ES_AUTOHSCROLL, 0},
    {kLinInfoButtonId, u"BUTTON", u"Info", kButtonStyle, 0},
    {kLinUpdateButtonId, u"BUTTON", u"Update", kButtonStyle, 0},
    {kLinPasteButtonId, u"BUTTON", u"Paste", kButtonStyle, 0},
    {kLinSolveButtonId, u"BUTTON", u"Solve", kButtonStyle, 0},
};

// Gives six starting texts, for example "LinSolve-0" to "LinSolve-5". They fill the caches until
// rows are drawn or Update resizes them.
std::vector<std::string> Placeholders(const char* prefix) {
    std::vector<std::string> texts;
    for (int i = 0; i < kStartCount; ++i) texts.push_back(prefix + std::to_string(i));
    return texts;
}

}  // namespace

// errorTexts copies rhsTexts, and members are initialised in the order the class declares them, so
// rhsTexts has to stay declared before errorTexts.
CLinSolverWndAF::CLinSolverWndAF()
    : solutionTexts(Placeholders("LinSolveLHS-")), rhsTexts(Placeholders("LinSolve-")), errorTexts(rhsTexts) {}

CLinSolverWndAF::~CLinSolverWndAF() {
    // The window may still exist here; clearing its user data keeps it from holding a pointer to a
    // destroyed object.
    if (os::IsWindow(frame.window)) os::SetWindowLongPtr(frame.window, os::GWLP_USERDATA, 0);
    if (labelBrush_) os::DeleteObject(labelBrush_);
}

os::HWND CLinSolverWndAF::Create(os::HINSTANCE instance, os::HWND parent, int top, int width, int height) {
    if (CreateToolWindow(frame, instance, kClassName, &StaticWndProc, parent, 0, top, width, height, this)) {
        CreateControls();
        // The lists must exist before they are filled, so the counts are taken after
        // CreateControls. Without a system the count is 0 and the lists start empty.
        const int n = system ? system->n : 0;
        solutionCount = rhsCount = errorCount = n;
        UpdateLhsList();
        UpdateMidList();
        UpdateRhsList();
        os::ShowWindow(frame.window, os::SW_SHOW);
    }
    return frame.window;
}

void CLinSolverWndAF::SetTitle() { SetToolTitle(frame, kTitle); }

void CLinSolverWndAF::Resize(int top, int width, int height) {
    if (ResizeToolWindow(frame, top, width, height)) LayoutControls();
}

void CLinSolverWndAF::CreateControls() {
    // Entry i receives the window made from kControls[i]. The assertion catches a difference in
    // length but not in order, so a control added or moved in one table must be added or moved in
    // the other.
    os::HWND* const handles[] = {&solutionBox,   &solutionList, &rhsBox,     &rhsList,      &errorBox,    &errorList,
                                 &equationLabel, &equationEdit, &infoButton, &updateButton, &pasteButton, &solveButton};
    static_assert(std::size(handles) == std::size(kControls));
    CreateToolControls(frame, kControls, handles,
                       [this](int id) { return LinSolverControlRect(id, frame.width, frame.height); });
}

void CLinSolverWndAF::LayoutControls() {
    LayoutToolControls(frame, kControls,
                       [this](int id) { return LinSolverControlRect(id, frame.width, frame.height); });
}

// Does nothing while no callback is bound, as calling an empty std::function would throw. Update
// sends kind 1, Paste 2, and Solve sends 4 before its work and then 3 on success or 2 on failure.
void CLinSolverWndAF::CallBack(int kind) {
    if (toolCallback) toolCallback(kLinSolverToolIndex, kind);
}

bool CLinSolverWndAF::Solve() {
    if (!system) return true;
    // Has to come before the solve, or the solver would work on values older than those in the
    // grid.
    CallBack(4);  // the grid's edits into the system
    // A positive result is the number of the pivot that came out zero, and the box quotes it: a
    // result of 2 reads "pivot 2". Zero or less counts as solved.
    const int pivot = SolveLinearSystem(*system);
    // Set before the refills, because RowText consults it for each row.
    solveFailed_ = pivot > 0;
    // A failed solve shows the system without a solution row, and the lists
    // lose the last solve's values before the box comes up.
    CallBack(solveFailed_ ? 2 : 3);
    UpdateLhsList();
    UpdateMidList();
    UpdateRhsList();
    if (solveFailed_) {
        const std::u16string text = u"The matrix is singular: pivot " + Utf8ToWide(std::to_string(pivot)) +
                                    u" of its LU factorisation is exactly zero, so the system has no unique "
                                    u"solution.";
        os::MessageBox(frame.window, text.c_str(), u"Singular Matrix", os::MB_OK | os::MB_ICONWARNING);
    }
    return true;
}

bool CLinSolverWndAF::ParsePastedText(const char16_t* text) {
    // Without a system this is false and nothing is parsed. A null text becomes an empty view,
    // since building a view from a null pointer is undefined.
    return system && ParseLinearSystemText(text ? std::u16string_view(text) : std::u16string_view(), *system);
}

// Replaces the system with an empty one of the typed size. Both refusals return before anything
// changes, so the old system and lists survive a bad count. Zero is accepted and leaves empty
// lists.
void CLinSolverWndAF::Update() {
    if (!system) return;
    char16_t buffer[kEquationCountTextLimit + 1] = {};
    // The extra element holds the terminator, which GetWindowText includes in its limit; longer
    // input is cut off.
    os::GetWindowText(equationEdit, buffer, kEquationCountTextLimit + 1);
    const long n = ReadEquationCount(buffer);
    if (n < 0) {
        os::MessageBox(frame.window, u"The number of equations cannot be negative.", u"Number of Eqns",
                       os::MB_OK | os::MB_ICONWARNING);
        return;
    }
    // Refused before anything is sized: the system grows with n squared.
    if (n > kMaxEquationCount) {
        const std::u16string text = u"The solver takes at most " + Utf8ToWide(std::to_string(kMaxEquationCount)) +
                                    u" equations: the system's grid holds no more columns.";
        os::MessageBox(frame.window, text.c_str(), u"Number of Eqns", os::MB_OK | os::MB_ICONWARNING);
        return;
    }
    *system = LinearSystem{};
    ResizeLinearSystem(*system, static_cast<int>(n));
    solveFailed_ = false;
    // Counts and caches follow the system before the callback and the refills, so no list asks for
    // a row beyond n. Going from 6 to 3 cuts the caches to their first three texts; going from 6
    // to 8 adds two empty ones.
    solutionCount = rhsCount = errorCount = static_cast<int>(n);
    solutionTexts.resize(n);
    rhsTexts.resize(n);
    errorTexts.resize(n);
    CallBack(1);
    UpdateLhsList();
    UpdateMidList();
    UpdateRhsList();
}

void CLinSolverWndAF::Paste() {
    // Nothing was opened on this path, so it returns without closing the clipboard.
    if (!os::OpenClipboard(frame.window)) {
        os::MessageBox(frame.window, u"There is no text (ANSI) data on the Clipboard to Paste.",
                       u"OnBnClickedBtnpaste(HWND hWnd)", os::MB_OK | os::MB_ICONWARNING);
        os::MessageBox(nullptr, u"Copy Exact Number of Rows and Columns from Excel and Then Click Pase",
                       u"Copied Content is not As Required", os::MB_OK | os::MB_ICONWARNING);
        return;
    }
    // No text format on offer reads as an empty text.
    std::u16string text;
    // Either format will do because Windows converts between them on request, so the Unicode form
    // can be asked for when only ANSI text was put there.
    if (os::IsClipboardFormatAvailable(os::CF_TEXT) || os::IsClipboardFormatAvailable(os::CF_UNICODETEXT)) {
        if (const auto bytes = os::GetClipboardData(os::CF_UNICODETEXT)) {
            // Works in 16-bit units, so an odd last byte is dropped, and caps the length by a
            // limit that depends on the system's size.
            const std::size_t units = std::min(bytes->size() / 2, PasteTextLimit(system ? system->n : 0));
            for (std::size_t i = 0; i < units; ++i) {
                // Joins two bytes with the low one first: 0x31 followed by 0x00 gives 0x0031, the
                // digit 1. The first zero unit ends the text.
                const char16_t unit = static_cast<char16_t>((*bytes)[2 * i] | ((*bytes)[2 * i + 1] << 8));
                if (unit == 0) break;
                text += unit;
            }
        }
    }
    // The text is a copy by now, so the clipboard is released before the parsing and any message
    // box, and other programs need not wait for the user.
    os::CloseClipboard();
    if (ParsePastedText(text.c_str())) {
        // The pasted system has not been solved yet. A flag left from an earlier failure would
        // keep the solution and error rows blank.
        solveFailed_ = false;
        CallBack(2);
        UpdateLhsList();
        UpdateMidList();
        UpdateRhsList();
        return;
    }
    os::MessageBox(nullptr, u"Copy Exact Number of Rows and Columns from Excel and Then Click Pase",
                   u"Copied Content is not As Required", os::MB_OK | os::MB_ICONWARNING);
}

// Rebuilds a list with count rows and selects the first. The added strings, such as "MidUpdate# -
// 0", only make the rows exist; DrawListItem ignores them and finds its value by row number. With
// count 0 the list stays empty.
void CLinSolverWndAF::RefillList(os::HWND list, int count, std::u16string_view placeholder) {
    os::SendMessage(list, os::LB_RESETCONTENT, 0, 0);
    // The rows are as wide as their widest text, so the bar reaches every
    // number's exponent in the narrow lists.
    const LinSolverList kind = ListKind(os::GetDlgCtrlID(list));
    FitToolListRows(list, count, [this, kind](int i) { return RowText(kind, i); });
    for (int i = 0; i < count; ++i) {
        const std::u16string text = std::u16string(placeholder) + Utf8ToWide(std::to_string(i));
        os::SendMessage(list, os::LB_ADDSTRING, 0, reinterpret_cast<os::LPARAM>(text.c_str()));
        os::SendMessage(list, os::LB_SETITEMDATA, static_cast<os::WPARAM>(i), static_cast<os::LPARAM>(i));
    }
    os::SendMessage(list, os::LB_SETCURSEL, 0, 0);
}

void CLinSolverWndAF::UpdateLhsList() { RefillList(solutionList, solutionCount, u"LHSUpdaste# - "); }
void CLinSolverWndAF::UpdateMidList() { RefillList(rhsList, rhsCount, u"MidUpdate# - "); }
void CLinSolverWndAF::UpdateRhsList() { RefillList(errorList, errorCount, u"RHSUpdate# - "); }

// Any id other than the RHS or error list counts as the solution list, so callers must pass the id
// of one of the three.
LinSolverList CLinSolverWndAF::ListKind(int id) {
    return id == kLinRhsListId     ? LinSolverList::Rhs
           : id == kLinErrorListId ? LinSolverList::Error
                                   : LinSolverList::Solution;
}

// After a failed solve only the RHS rows keep their text, since solution and error values would
// not belong to this system. An empty result means a blank row.
std::string CLinSolverWndAF::RowText(LinSolverList kind, int i) const {
    const bool shown = system && (!solveFailed_ || kind == LinSolverList::Rhs);
    return shown ? LinSolverListText(kind, i, *system) : std::string();
}

void CLinSolverWndAF::DrawListItem(const os::DRAWITEMSTRUCT& item) {
    // Focus-only changes are skipped, and without a system nothing is drawn.
    if (!(item.itemAction & (os::ODA_DRAWENTIRE | os::ODA_SELECT)) || !system) return;
    const LinSolverList kind = ListKind(static_cast<int>(item.CtlID));
    std::vector<std::string>* cache = kind == LinSolverList::Rhs     ? &rhsTexts
                                      : kind == LinSolverList::Error ? &errorTexts
                                                                     : &solutionTexts;
    const int i = static_cast<int>(item.itemID);
    const std::string text = RowText(kind, i);
    // A blank row leaves its cached text as it was. The unsigned cast makes a negative row number
    // huge, so it fails the bound and writes nothing.
    if (!text.empty() && static_cast<std::size_t>(i) < cache->size()) (*cache)[i] = text;
    // A number the list cannot show whole shows with fewer decimals.
    std::vector<std::string> forms;
    if (!text.empty()) forms.push_back(text);
    // Offers ever shorter forms down to one decimal, leaving out any that equals the one before.
    // If the kind had 4 decimals, it would try 3, 2 and 1 after the full text. The test on text
    // comes first in the condition, so forms is never empty when back() is read.
    for (int decimals = LinSolverListDecimals(kind) - 1; !text.empty() && decimals >= 1; --decimals)
        if (std::string shorter = LinSolverListText(kind, i, *system, decimals); shorter != forms.back())
            forms.push_back(std::move(shorter));
    DrawToolListRow(item, forms);
}

os::LRESULT CLinSolverWndAF::WndProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    const os::HWND hwnd = frame.window;
    switch (msg) {
    case os::WM_PAINT: return AnswerToolPaint(frame);
    case os::WM_MEASUREITEM: {
        auto* item = reinterpret_cast<os::MEASUREITEMSTRUCT*>(lParam);
        if (item &&
            (item->CtlID == kLinSolutionListId || item->CtlID == kLinRhsListId || item->CtlID == kLinErrorListId)) {
            // Every row gets the same fixed height; the 1 tells the list that the message was
            // answered.
            item->itemHeight = kLinRowHeight;
            return 1;
        }
        break;
    }
    case os::WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const os::DRAWITEMSTRUCT*>(lParam);
        if (item &&
            (item->CtlID == kLinSolutionListId || item->CtlID == kLinRhsListId || item->CtlID == kLinErrorListId))
            DrawListItem(*item);
        break;
    }
    case os::WM_COMMAND: {
        const int id = os::LOWORD(wParam);
        const int code = os::HIWORD(wParam);
        // Selection changes need no action, so they are answered here and never reach the button
        // tests. The buttons are then told apart by id alone, whatever the notification code.
        if ((id == kLinSolutionListId || id == kLinRhsListId || id == kLinErrorListId) && code == os::LBN_SELCHANGE)
            return 1;
        if (id == kLinInfoButtonId) {
            ShowTestDialog();
        } else if (id == kLinUpdateButtonId) {
            Update();
        } else if (id == kLinSolveButtonId) {
            Solve();
        } else if (id == kLinPasteButtonId) {
            Paste();
        }
        break;
    }
    case os::WM_CTLCOLORSTATIC:
        // By id: the label asks for its colours while it is being created,
        // before its handle is stored.
        if (lParam && os::GetDlgCtrlID(reinterpret_cast<os::HWND>(lParam)) == kLinEquationLabelId)
            return ColourToolLabel(wParam, labelBrush_);
        break;
    default: break;
    }
    return os::DefWindowProc(hwnd, msg, wParam, lParam);
}

os::LRESULT CLinSolverWndAF::StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    return ToolStaticWndProc<CLinSolverWndAF>(hwnd, msg, wParam, lParam);
}
