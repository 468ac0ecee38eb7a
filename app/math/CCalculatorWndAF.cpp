// The calculator window: its controls and the evaluation on Calculate.
#include "math/CCalculatorWndAF.h"

#include "core/os.h"
#include "gdi/gdi.h"
#include "graphics/window/WindowText.h"
#include "math/MathToolsCore.h"
#include "math/PolynomialSolverCore.h"
#include "math/ToolMessages.h"
#include "ui/controls.h"
#include "ui/msgbox.h"

namespace {

constexpr os::DWORD kEdit = os::WS_BORDER | os::ES_AUTOHSCROLL;
constexpr os::DWORD kButton = os::WS_TABSTOP | os::BS_DEFPUSHBUTTON;
constexpr int kPromptLabelId = 124;
constexpr int kConstantsLabelId = 126;

const ToolControlSpec kControls[] = {
    {121, u"button", u"Output", os::BS_GROUPBOX, 0},
    {122, u"LISTBOX", u"UnitIn", kToolListStyle, os::WS_EX_CLIENTEDGE},
    {123, u"button", u"Input", os::BS_GROUPBOX, 0},
    {kPromptLabelId, u"static", u"Expression: Enter Expression, Click Calculate Button to Calculate",
     os::SS_CENTERIMAGE, 0},
    {kCalcExpressionEditId, u"edit", u" ", kEdit, 0},
    {kConstantsLabelId, u"static", u"Constants: Semicolon Separated list, e.g. \"a=10; b=15; x=5.5; y=3.44\"",
     os::SS_CENTERIMAGE, 0},
    {kCalcResultEditId, u"edit", u" ", kEdit, 0},
    {kCalcInfoButtonId, u"BUTTON", u"Info", kButton, 0},
    {kCalcCalculateButtonId, u"BUTTON", u"Calculate", kButton, 0},
};

}  // namespace

os::Rect CalculatorControlRect(int id, int width, int height, bool resized) {
    // The polynomial solver's layout; Calculate stays where it was made.
    if (id == kCalcCalculateButtonId) return os::Rect{width - 120, 3, width - 52, 21};
    return PolySolverControlRect(id, width, height, resized);
}

CCalculatorWndAF::~CCalculatorWndAF() {
    if (os::IsWindow(frame.window)) os::SetWindowLongPtr(frame.window, os::GWLP_USERDATA, 0);
    if (labelFont_) os::DeleteObject(labelFont_);
    if (labelBrush_) os::DeleteObject(labelBrush_);
}

os::HWND CCalculatorWndAF::Create(os::HINSTANCE instance, os::HWND parent, int top, int width, int height) {
    if (CreateToolWindow(frame, instance, u"CalculatorWndAF", &StaticWndProc, parent, 0, top, width, height, this)) {
        CreateControls();
        os::ShowWindow(frame.window, os::SW_SHOW);
    }
    return frame.window;
}

void CCalculatorWndAF::SetTitle() { SetToolTitle(frame, u"CALCULATOR"); }

void CCalculatorWndAF::Resize(int top, int width, int height) {
    if (ResizeToolWindow(frame, top, width, height))
        LayoutToolControls(frame, kControls,
                           [width, height](int id) { return CalculatorControlRect(id, width, height, true); });
}

os::HWND CCalculatorWndAF::Control(int id) const { return ToolControlById(kControls, controls, id); }

void CCalculatorWndAF::CreateControls() {
    os::HWND* handles[std::size(kControls)];
    for (std::size_t i = 0; i < std::size(kControls); ++i) handles[i] = &controls[i];
    CreateToolControls(frame, kControls, handles,
                       [this](int id) { return CalculatorControlRect(id, frame.width, frame.height, false); });
    if (!labelFont_)
        labelFont_ =
            os::CreateFont(12, 0, 0, 0, os::FW_NORMAL, 0, 0, 0, os::DEFAULT_CHARSET, 0, 0, 0, 0x20, u"Courier New");
    for (int id : {kPromptLabelId, kConstantsLabelId})
        os::SendMessage(Control(id), os::WM_SETFONT, reinterpret_cast<os::WPARAM>(labelFont_), 1);
    os::SetWindowText(Control(kCalcExpressionEditId), Utf8ToWide("abs((2 * x)  - 1)").c_str());
}

void CCalculatorWndAF::OnCalculate() {
    const CalculatorResult result = Calculate(GetWindowTextUtf8(Control(kCalcExpressionEditId)));
    if (!result.error.empty()) {
        // No number stands in the field for an expression that has none.
        os::SetWindowText(Control(kCalcResultEditId), u"");
        const std::u16string text = u"The expression cannot be evaluated: " + Utf8ToWide(result.error) + u".";
        os::MessageBox(frame.window, text.c_str(), u"Calculator", os::MB_OK | os::MB_ICONWARNING);
        return;
    }
    os::SetWindowText(Control(kCalcResultEditId), CalculatorResultText(result.value).c_str());
}

os::LRESULT CCalculatorWndAF::WndProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    if (msg == os::WM_PAINT) return AnswerToolPaint(frame);
    os::LRESULT result = 0;
    if (AnswerToolMessage(
            msg, wParam, lParam, labelBrush_, [this] { OnCalculate(); }, &result))
        return result;
    return os::DefWindowProc(frame.window, msg, wParam, lParam);
}

os::LRESULT CCalculatorWndAF::StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    return ToolStaticWndProc<CCalculatorWndAF>(hwnd, msg, wParam, lParam);
}
