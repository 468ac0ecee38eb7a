// The display pane and its design-information panel.

#include "panes/CDispWndAF.h"

#include <algorithm>
#include <utility>

#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "support/TextForms.h"
#include "tools/ResultGrids.h"

namespace {

constexpr const char16_t* kPanelClass = u"ItemDispWndAF";
constexpr const char16_t* kPanelTitle = u"DESIGN INFO";
constexpr const char* kPanelFormulaLine = "{m2}C{m4}(x) = {m3p}v{m4}e{e}-t{r}t{e}x-1{r}dt{gdh0.4f-1}0{u1.4m3f3}l";
constexpr int kPanelFrameInset = 10;

// A text line centred on one line between two heights given in either order.
void DrawPanelLine(os::HDC dc, const std::u16string& text, const os::Rect& client, int edge, int otherEdge) {
    os::Rect band{client.left, std::min(edge, otherEdge), client.right, std::max(edge, otherEdge)};
    dc->DrawTextEx(text.c_str(), -1, &band, os::DT_SINGLELINE | os::DT_VCENTER | os::DT_CENTER, nullptr);
}

std::u16string FromUtf8(const std::string& text) { return Utf8ToWide(text); }

}  // namespace

CItemDispWndAF::CItemDispWndAF() { frame.backgroundColour = kDesignPanelBackground; }

CItemDispWndAF::~CItemDispWndAF() {
    if (os::IsWindow(frame.window)) os::SetWindowLongPtr(frame.window, os::GWLP_USERDATA, 0);
}

bool CItemDispWndAF::Create(os::HINSTANCE instance, os::HWND parent, int x, int y, int width, int height) {
    if (CreateToolWindow(frame, instance, kPanelClass, &StaticWndProc, parent, x, y, width, height, this))
        os::ShowWindow(frame.window, os::SW_SHOW);
    return frame.window != nullptr;
}

void CItemDispWndAF::SetInfoLine(std::string text) {
    infoLine = std::move(text);
    if (frame.window) os::InvalidateRect(frame.window, nullptr, false);
}

void CItemDispWndAF::Paint(os::HDC target) {
    PaintBuffered(target, frame.width, frame.height, frame.backgroundColour, [this](os::HDC dc) {
        frame.paintDC = dc;
        os::Rect client;
        os::GetClientRect(frame.window, &client);
        const int cw = client.Width(), ch = client.Height();
        os::HPEN pen = os::CreatePen(os::PS_SOLID, 1, frame.borderColour);
        os::HPEN oldPen = dc->SelectObject(pen);
        const os::Point corners[] = {{kPanelFrameInset, kPanelFrameInset},
                                     {cw - kPanelFrameInset - 1, kPanelFrameInset},
                                     {cw - kPanelFrameInset - 1, ch - kPanelFrameInset - 1},
                                     {kPanelFrameInset, ch - kPanelFrameInset - 1},
                                     {kPanelFrameInset, kPanelFrameInset}};
        dc->Polyline(corners, 5);
        dc->SelectObject(oldPen);
        os::DeleteObject(pen);

        os::HFONT font = os::CreateFont(16, 0, 0, 0, 1, 0, 0, 0, os::DEFAULT_CHARSET, os::OUT_OUTLINE_PRECIS,
                                        os::CLIP_DEFAULT_PRECIS, os::ANTIALIASED_QUALITY, os::VARIABLE_PITCH, u"Arial");
        os::HFONT oldFont = dc->SelectObject(font);
        const int oldMode = dc->SetBkMode(os::TRANSPARENT);
        const os::COLORREF oldColour = dc->SetTextColor(kDesignPanelTextColour);
        // The two lines are centred on 37 and 62: the middles of the bands
        // from 24 down to 50 and to 100.
        DrawPanelLine(dc, frame.title, client, 50, 24);
        DrawPanelLine(dc, FromUtf8(infoLine), client, 100, 24);
        dc->SetTextColor(oldColour);
        dc->SetBkMode(oldMode);
        dc->SelectObject(oldFont);
        os::DeleteObject(font);
        frame.paintDC = nullptr;
    });
}

os::LRESULT CItemDispWndAF::StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    auto* panel = reinterpret_cast<CItemDispWndAF*>(os::GetWindowLongPtr(hwnd, os::GWLP_USERDATA));
    if (!panel || msg != os::WM_PAINT) return os::DefWindowProc(hwnd, msg, wParam, lParam);
    os::PAINTSTRUCT ps;
    os::HDC dc = os::BeginPaint(hwnd, &ps);
    panel->Paint(dc);
    os::EndPaint(hwnd, &ps);
    return 0;
}

bool CDispWndAF::Create(os::HINSTANCE inst, os::HWND parentWindow, int x, int y, int width, int height) {
    instance = inst;
    parent = parentWindow;
    rect = os::Rect{x, y, x + width, y + height};
    chart.designHeader = &headerSettings;
    chart.chartStyle = &styleSettings;
    CreateChartViewer(parent);
    gridWindow = os::CreateWindowEx(0, u"ZeeGrid", u"ZeeGrid_Init", os::WS_CHILD | os::WS_VISIBLE | os::WS_BORDER,
                                    rect.left, rect.top, rect.Width(), rect.Height(), parent,
                                    os::ChildId(kDisplayGridId), instance, nullptr);
    panel.Create(instance, parent, x, y, width, height);
    panelWindow = panel.frame.window;
    SetToolTitle(panel.frame, kPanelTitle);
    panel.SetInfoLine(kPanelFormulaLine);
    return true;
}

void CDispWndAF::Resize(int x, int y, int width, int height) {
    rect = os::Rect{x, y, x + width, y + height};
    switch (displayMode) {
    case 1:
        viewer.Move(x, y, width, height);
        SetChartType(chartCode);
        break;
    case 2:
        if (gridWindow) os::MoveWindow(gridWindow, x, y, width, height, true);
        break;
    case 3:
        if (os::IsWindow(panel.frame.window)) {
            os::MoveWindow(panel.frame.window, x, y, width, height, true);
            panel.frame.width = width;
            panel.frame.height = height;
            os::InvalidateRect(panel.frame.window, nullptr, false);
        }
        break;
    default: break;
    }
}

void CDispWndAF::Destroy() {
    inflAreaInput = InflAreaInput{};
    sectionInput = SectionOutlineInput{};
    bannerItems = BannerItemList{};
    linearSystem = LinearSystem{};
    curves = CurveData{};
    styleSettings = ChartStyleSettings{};
    headerSettings = DesignHeaderSettings{};
    panel.infoLine.clear();
}

void CDispWndAF::CreateChartViewer(os::HWND parentWindow) {
    viewer.Create(instance, parentWindow, rect.left + margin, rect.top + margin, rect.Width() - 2 * margin,
                  rect.Height() - 2 * margin);
    viewerWindow = viewer.GetWindow();
    chart.AttachViewer(&viewer, 0);
}

void CDispWndAF::SetChartType(int code) {
    chartCode = code;
    // The chart takes the viewer's size: the pane less its margin.
    viewer.Move(rect.left + margin, rect.top + margin, rect.Width() - 2 * margin, rect.Height() - 2 * margin);
    SelectChart(chart, viewer, code);
}

void CDispWndAF::SetCurveData(ChartCurveSet set) { chart.SetCurveData(std::move(set)); }

void CDispWndAF::SetupLinearSystemGrid(bool keepValues) {
    if (gridWindow) ::SetupLinearSystemGrid(gridWindow, linearSystem, keepValues);
    gridShowsSystem_ = gridWindow != nullptr;
}

void CDispWndAF::SetupLinearSolutionGrid() {
    if (gridWindow) ::SetupLinearSolutionGrid(gridWindow, linearSystem);
    gridShowsSystem_ = gridWindow != nullptr;
}

void CDispWndAF::ReadLinearSystemGrid() {
    if (gridShowsSystem_) ::ReadLinearSystemGrid(gridWindow, linearSystem);
}

void CDispWndAF::FillInteractionComparisonGrid() {
    if (gridWindow) ::FillInteractionComparisonGrid(gridWindow, InteractionComparisonNames{});
    gridShowsSystem_ = false;
}

InflAreaInput CDispWndAF::InitialInflAreaInput() {
    InflAreaInput in;
    in.numBound = 3;
    in.numCol = 6;
    in.numWall = 7;
    in.boundaryVertexCounts.assign(3, 5);
    in.boundaryVertices.assign(3, InflAreaInput::Polygon(5, {7.63, 7.63}));
    in.columns.assign(6, {4.111, 4.111});
    in.walls.assign(7, {1.999, 1.999, 1.999, 1.999});
    in.numCells = 8;
    in.clippedVertexCounts.assign(8, 7);
    in.clippedCells.assign(8, {InflAreaInput::Polygon(7, {7.63, 7.63})});
    return in;
}
