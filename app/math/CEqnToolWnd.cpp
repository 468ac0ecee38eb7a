// The equation tools' windows: controls, paint, routing, the sampling tools'
// runs and the bridge tools' runs.
#include "math/CEqnToolWnd.h"

#include <cmath>

#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "graphics/window/WindowText.h"
#include "math/MathToolsCore.h"
#include "math/ToolMessages.h"
#include "ui/controls.h"
#include "ui/msgbox.h"

namespace {

// Builds and runs one twenty-control window shared by two families of tools. The table, the
// rectangle function and the handle array all run in the same creation order, so a control's index
// links its spec, its place and its handle. Plot and Add reach OnPlot through WndProc, and
// choosing the tab reaches Update. The sampling tools evaluate the typed expression into the
// shared curves, while the bridge tools send a fixed request and fill the curves from the answer.
// Both end by calling back with a tool index and a chart code.
constexpr os::DWORD kEdit = os::WS_BORDER | os::ES_AUTOHSCROLL;
constexpr os::DWORD kButton = os::WS_TABSTOP | os::BS_DEFPUSHBUTTON;
constexpr int kPromptLabelId = kToolPromptLabelId;

// In creation order; the label font is set between the last edit and the buttons.
const ToolControlSpec kControls[kEqnControlCount] = {
    {121, u"button", u"Output", os::BS_GROUPBOX, 0},
    {122, u"LISTBOX", u"UnitIn", kToolListStyle, os::WS_EX_CLIENTEDGE},
    {123, u"button", u"Input", os::BS_GROUPBOX, 0},
    {kPromptLabelId, u"static", u"Expression: Enter Expression f(x), Click Plot to Display", os::SS_CENTERIMAGE, 0},
    {kEqnExpressionEditId, u"edit", u" ", kEdit, 0},
    {126, u"static", u"Const: Semicolon Separated list, e.g. \"a=10; b=15; y=15;\"", os::SS_CENTERIMAGE, 0},
    {kEqnConstantsEditId, u"edit", u" ", kEdit, 0},
    {128, u"static", u"X-Title:", os::SS_CENTERIMAGE, 0},
    {129, u"static", u"Y-Title:", os::SS_CENTERIMAGE, 0},
    {130, u"static", u"X-Min:", os::SS_CENTERIMAGE, 0},
    {131, u"static", u"X-Max:", os::SS_CENTERIMAGE, 0},
    {132, u"static", u"#Div:", os::SS_CENTERIMAGE, 0},
    {133, u"edit", u"", kEdit, 0},
    {134, u"edit", u"", kEdit, 0},
    {kEqnMinEditId, u"edit", u"", kEdit, 0},
    {kEqnMaxEditId, u"edit", u"", kEdit, 0},
    {kEqnDivisionsEditId, u"edit", u"", kEdit, 0},
    {kEqnInfoButtonId, u"BUTTON", u"Info", kButton, 0},
    {kEqnPlotButtonId, u"BUTTON", u"Plot", kButton, 0},
    {kEqnPlotButtonId, u"BUTTON", u"Add", kButton, 0},
};
// Indices 0 to 16 come before the buttons and 17 to 19 are Info, Plot and Add. Inserting a control
// above them moves this number, the cases of EqnControlRect and the label indices in
// CreateControls.
constexpr int kFirstButton = 17;

// Places the controls in creation order (two share an id, so by position).
std::function<os::Rect(int)> InOrder(int width, int height, bool resized) {
    // The returned function ignores the id and counts its own calls, so it serves a single pass
    // that starts at control 0. A second pass needs a fresh one, or its indices run past 19 and
    // give empty rectangles.
    return [width, height, resized, index = 0](int) mutable { return EqnControlRect(index++, width, height, resized); };
}

}  // namespace

// Anchors the Output group to the top and the Input group to the bottom, so extra height goes to
// the list. With W = 400 and H = 300, case 0 gives (10, 32, 390, 134) and case 2 gives (10, 146,
// 390, 292), a gap of 12. After a resize r is 1: Output ends at 132 and Input starts at 144 but
// still ends at 292, so gap and bottom margin hold. An index outside 0 to 19 yields an empty
// rectangle.
os::Rect EqnControlRect(int index, int W, int H, bool resized) {
    const auto at = [](int x, int y, int cx, int cy) { return os::Rect{x, y, x + cx, y + cy}; };
    const int r = resized ? 1 : 0;
    switch (index) {
    case 0: return at(10, 32, W - 20, H - 198 - 2 * r);
    case 1: return at(18, 50 + 4 * r, W - 36, H - 224 - 6 * r);
    case 2: return at(10, H - 154 - 2 * r, W - 20, 146 + 2 * r);
    case 3: return at(18, H - 130 - 8 * r, W - 36, 20);
    case 4: return at(18, H - 112 - 8 * r, W - 36, 20);
    case 5: return at(18, H - 92 - 4 * r, W - 36, 20);
    case 6: return at(18, H - 70 - 8 * r, W - 36, 20);
    case 7: return at(18, H - 50 - 4 * r, 120, 20);
    case 8: return at(138, H - 50 - 4 * r, 120, 20);
    case 9: return at(258, H - 50 - 4 * r, 50, 20);
    case 10: return at(308, H - 50 - 4 * r, 50, 20);
    case 11: return at(358, H - 50 - 4 * r, 50, 20);
    case 12: return at(18, H - 28 - 8 * r, 120, 20);
    case 13: return at(138, H - 28 - 8 * r, 120, 20);
    case 14: return at(258, H - 28 - 8 * r, 50, 20);
    case 15: return at(308, H - 28 - 8 * r, 50, 20);
    case 16: return at(358, H - 28 - 8 * r, 50, 20);
    case 17: return at(W - 52, 3, 36, 18);
    // The buttons sit edge to edge, counted from the right: Info spans W - 52 to W - 16, Plot W -
    // 92 to W - 52 and Add W - 128 to W - 92. Changing one width means moving its neighbours.
    case 18: return at(W - 92, 3, 40, 18);
    case 19: return at(W - 128, 3, 36, 18);
    default: return {};
    }
}

void DrawToolSlogan(os::HDC dc, const os::Rect& client, int captionHeight) {
    os::HFONT font = os::CreateFont(18, 0, 0, 0, 1, 0, 0, 0, os::DEFAULT_CHARSET, os::OUT_OUTLINE_PRECIS,
                                    os::CLIP_DEFAULT_PRECIS, os::ANTIALIASED_QUALITY, os::VARIABLE_PITCH, u"Impact");
    os::HFONT oldFont = dc->SelectObject(font);
    const int oldMode = dc->SetBkMode(os::TRANSPARENT);
    const os::COLORREF oldColour = dc->SetTextColor(os::RGB(0, 102, 204));
    os::Rect band{client.left + 4, client.top, client.left + 160, captionHeight};
    dc->DrawTextEx(u"Zezar Ari Rurezariv", -1, &band, os::DT_SINGLELINE | os::DT_VCENTER | os::DT_LEFT, nullptr);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    // The old font must go back before the delete, because GDI cannot properly delete an object
    // still selected into a device context.
    dc->SelectObject(oldFont);
    os::DeleteObject(font);
}

CEqnToolWnd::~CEqnToolWnd() {
    // The window may outlive this object, so its user data is cleared first and keeps no pointer
    // to it.
    if (os::IsWindow(frame.window)) os::SetWindowLongPtr(frame.window, os::GWLP_USERDATA, 0);
    if (labelFont_) os::DeleteObject(labelFont_);
    if (labelBrush_) os::DeleteObject(labelBrush_);
}

os::HWND CEqnToolWnd::Create(os::HINSTANCE instance, os::HWND parent, int top, int width, int height) {
    // Controls are built only when the call reports a new window, and the window is shown after
    // them so that it appears complete. An existing window is simply returned.
    if (CreateToolWindow(frame, instance, ClassName(), &StaticWndProc, parent, 0, top, width, height, this)) {
        CreateControls();
        os::ShowWindow(frame.window, os::SW_SHOW);
    }
    return frame.window;
}

void CEqnToolWnd::SetTitle() { SetToolTitle(frame, Title()); }

void CEqnToolWnd::Resize(int top, int width, int height) {
    if (ResizeToolWindow(frame, top, width, height)) LayoutToolControls(frame, kControls, InOrder(width, height, true));
}

os::HWND CEqnToolWnd::Control(int id) const { return ToolControlById(kControls, controls, id); }

// Creates the controls in two passes with the label font set in between. The second pass needs its
// own counter starting at 17, since InOrder starts at 0.
void CEqnToolWnd::CreateControls() {
    os::HWND* handles[kEqnControlCount];
    for (int i = 0; i < kEqnControlCount; ++i) handles[i] = &controls[i];
    const std::span<const ToolControlSpec> specs(kControls);
    const std::span<os::HWND* const> all(handles);
    CreateToolControls(frame, specs.first(kFirstButton), all.first(kFirstButton),
                       InOrder(frame.width, frame.height, false));
    // WM_SETFONT hands over a handle and no copy, so the font has to live as long as the labels
    // use it. It is made once and kept until the destructor.
    if (!labelFont_)
        labelFont_ =
            os::CreateFont(10, 0, 0, 0, os::FW_NORMAL, 0, 0, 0, os::DEFAULT_CHARSET, 0, 0, 0, 0x20, u"Courier New");
    // These are the positions of the static labels in kControls; the edits, the list and the group
    // boxes are left out.
    for (int i : {3, 5, 7, 8, 9, 10, 11})
        os::SendMessage(controls[i], os::WM_SETFONT, reinterpret_cast<os::WPARAM>(labelFont_), 1);
    auto buttons = [this, index = kFirstButton](int) mutable {
        return EqnControlRect(index++, frame.width, frame.height, false);
    };
    CreateToolControls(frame, specs.subspan(kFirstButton), all.subspan(kFirstButton), buttons);
    os::SetWindowText(Control(kEqnExpressionEditId), Utf8ToWide("25x^5 - 35x^4 - 15x^3 + 40x^2 - 15x + 1").c_str());
    os::SetWindowText(Control(133), u"X-Axis Title (Unit)");
    os::SetWindowText(Control(134), u"Y-Axis Title (Unit)");
    os::SetWindowText(Control(kEqnMinEditId), u"0.0");
    os::SetWindowText(Control(kEqnMaxEditId), u"5.0");
    os::SetWindowText(Control(kEqnDivisionsEditId), u"100");
}

os::LRESULT CEqnToolWnd::WndProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    switch (msg) {
    case os::WM_PAINT:
        // HasSlogan is virtual: the bridge tools answer true and get the extra drawing in the
        // caption, the sampling tools get the plain paint.
        if (!HasSlogan()) return AnswerToolPaint(frame);
        return AnswerToolPaint(frame, [this](os::HDC dc) {
            DrawToolSlogan(dc, os::Rect{0, 0, frame.width, frame.height}, frame.captionHeight);
        });
    default: break;
    }
    os::LRESULT result = 0;
    // The shared handler gets first refusal and runs OnPlot through the lambda. Its result counts
    // only when it returns true; other messages go to the default procedure.
    if (AnswerToolMessage(
            msg, wParam, lParam, labelBrush_, [this] { OnPlot(); }, &result, true))
        return result;
    return os::DefWindowProc(frame.window, msg, wParam, lParam);
}

os::LRESULT CEqnToolWnd::StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    return ToolStaticWndProc<CEqnToolWnd>(hwnd, msg, wParam, lParam);
}

bool CEqnSampleWnd::Sample() {
    const std::string expression = GetWindowTextUtf8(Control(kEqnExpressionEditId));
    GetWindowTextUtf8(Control(133));  // the titles are read but the shell titles the chart
    GetWindowTextUtf8(Control(134));
    const std::optional<double> xMin = GetWindowNumber(Control(kEqnMinEditId));
    const std::optional<double> xMax = GetWindowNumber(Control(kEqnMaxEditId));
    if (!xMin || !xMax) {
        ShowRangeMessage();
        return false;
    }
    // Read as a number, so that "1e9" is refused rather than taken as 1.
    const double divisions = GetWindowDouble(Control(kEqnDivisionsEditId));
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    // The floor test then turns down fractions: 2.5 has floor 2 and is refused, 100 passes, so the
    // cast below loses no fraction.
    if (!(divisions >= 1 && divisions <= kMaxDivisions) || divisions != std::floor(divisions)) {
        ShowDivisionsMessage();
        return false;
    }
    // With no storage wired the expression is still evaluated, into a local that is dropped, so
    // the return value keeps its meaning.
    CurveData scratch;
    return SampleExpression(curveStorage ? *curveStorage : scratch, expression, *xMin, *xMax,
                            static_cast<int>(divisions));
}

// Only the graph tool overrides PlotNotifies, so this can send nothing but tool 4 with code 11.
// The contour and surface tools sample silently here and call back from Update. A refused input
// does not stop the callback.
void CEqnSampleWnd::OnPlot() {
    Sample();
    if (PlotNotifies()) Notify(kEqnGraphToolIndex, ChartCode());
}

bool CEqnSampleWnd::Update(int tool) {
    Sample();
    Notify(tool, ChartCode());
    return true;
}

// The header only forward-declares MathBridge and cannot name its nested enum, so the operation
// travels as an int and Run casts it back.
int CCurveFitWndAF::Operation() const { return static_cast<int>(MathBridge::Operation::CurveFit); }
int CFuncIntegrateWndAF::Operation() const { return static_cast<int>(MathBridge::Operation::Integration); }

void CCurveFitWndAF::FillCurves() {
    if (curveStorage) FillFitCurves(*curveStorage, responseLines);
}
void CFuncIntegrateWndAF::FillCurves() {
    if (curveStorage) FillIntegrationCurves(*curveStorage, responseLines);
}

// Leaves before touching responseLines when the bridge fails, so the previous answer and curves
// stay together. On success the lines must be moved in first, because FillCurves reads them from
// the member. Without curve storage the lines are still kept and the run counts as successful.
bool CBridgeCurveWnd::Run() {
    lineCount = kCurveRequestLines;
    const std::vector<std::string> request(kCurveRequestLines, "Empty");
    BridgeAnswer answer =
        CallBridge(bridge ? *bridge : NumbridgeMath(), static_cast<MathBridge::Operation>(Operation()), request);
    if (!answer.ok()) {
        ShowBridgeError(answer.error);
        return false;
    }
    responseLines = std::move(answer.lines);
    FillCurves();
    return true;
}

void CBridgeCurveWnd::ShowAnswer() {
    if (responseLines.size() < 2) return;
    os::SetWindowText(Control(kEqnExpressionEditId), Utf8ToWide(responseLines[0]).c_str());
    os::SetWindowText(Control(kEqnConstantsEditId), Utf8ToWide(responseLines[ConstantsLine()]).c_str());
}

void CBridgeCurveWnd::OnPlot() {
    GetWindowTextUtf8(Control(kEqnExpressionEditId));  // read in the tools' order; the request does not use them
    GetWindowDouble(Control(kEqnMinEditId));
    GetWindowDouble(Control(kEqnMaxEditId));
    GetWindowInt(Control(kEqnDivisionsEditId));
    if (Run()) ShowAnswer();
    Notify(ToolIndex(), 11);
}

// Does the same run as OnPlot, but reports the tool index it was given instead of its own. The
// callback goes out after a failed run as well, with the curves unchanged.
bool CBridgeCurveWnd::Update(int tool) {
    if (Run()) ShowAnswer();
    Notify(tool, 11);
    return true;
}
