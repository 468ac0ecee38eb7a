// The main window: the procedure, the content built once after the window
// exists, the layout of the rows (toolbar and top bar, panes, status bar and
// bottom bar) and the caption.
#include "MainWindow.h"

#include <algorithm>
#include <string>

#include "CadEventProc.h"
#include "CommandDispatch.h"
#include "FerroluxApp.h"
#include "MainMenu.h"
#include "PendingSteps.h"
#include "bars/MainToolbar.h"
#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "graphics/samples/EngineSamples.h"
#include "support/PathBytes.h"
#include "support/TextForms.h"
#include "ui/menu.h"

namespace {

constexpr os::COLORREF kMainBackground = 0xC9A133;
constexpr int kToolbarWidth = 650;
constexpr int kCaptionPathLength = 120;
// The CAD view keeps at least this width beside a docked property panel.
constexpr int kMinimumViewWidth = 100;

// The engine's CAD window: scroll bars, border and rulers.
constexpr uint32_t kCadWindowStyle = DR_WND_RULERS | DR_WND_BORDER | DR_WND_VSCROLL | DR_WND_HSCROLL;

// A cell's text starts 5 pixels in and is clipped 2 pixels before the
// separator that follows it; a few pixels more keep it off the line.
constexpr int kStatusCellPadding = 12;
constexpr int kFixedStatusCellWidths[4] = {65, 65, 120, 450};

int StatusBarHeight() { return drPropGetInt(theApp.StatusBar(), DR_PROP_STATBAR_HEIGHT); }

void EraseBackground(os::HWND hwnd, os::HDC dc) {
    os::Rect r;
    os::GetClientRect(hwnd, &r);
    os::HBRUSH brush = os::CreateSolidBrush(kMainBackground);
    os::HBRUSH old = dc->SelectObject(brush);
    dc->Rectangle(r.left, r.top, r.right, r.bottom);
    dc->SelectObject(old);
    os::DeleteObject(brush);
}

}  // namespace

const StatusBarLayout& StatusBarCells() {
    static const StatusBarLayout layout = [] {
        CursorStatusTexts widest;
        FormatCursorStatus(-88888.88888, -88888.88888, 888.88888, -88888.88, -88888.88, 88888.88, 88888.88, &widest);
        os::HDC screen = os::GetDC(nullptr);
        os::HGDIOBJ oldFont = screen->SelectObject(os::GetStockObject(os::DEFAULT_GUI_FONT));
        StatusBarLayout cells{};
        for (int cell = 0; cell < 4; ++cell) {
            os::Size extent{};
            const char16_t* text = widest.cells[cell];
            screen->GetTextExtentPoint32(text, int(std::char_traits<char16_t>::length(text)), &extent);
            cells.edges[cell + 1] =
                cells.edges[cell] + std::max(kFixedStatusCellWidths[cell], int(extent.cx) + kStatusCellPadding);
        }
        screen->SelectObject(oldFont);
        os::ReleaseDC(nullptr, screen);
        return cells;
    }();
    return layout;
}

bool IsInMainWindow(os::HWND hwnd) {
    const os::HWND main = theApp.MainWindow();
    return main && (hwnd == main || os::IsChild(main, hwnd));
}

os::LRESULT MainWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    switch (msg) {
    case os::WM_COMMAND:
        if (theApp.OnCommand(os::LOWORD(wParam))) return 0;
        break;
    case kToolbarCommandMessage:
        if (theApp.OnCommand(uint32_t(wParam))) return 0;
        break;
    case os::WM_KEYDOWN:
        if (theApp.OnKeyDown(uint32_t(wParam))) return 0;
        break;
    case os::WM_SIZE: LayoutMainWindow(int(wParam), os::LOWORD(lParam), os::HIWORD(lParam), true); break;
    case os::WM_PAINT: LayoutMainWindow(int(wParam), os::LOWORD(lParam), os::HIWORD(lParam), false); break;
    case os::WM_CLOSE:
        // A close while a modal window runs (a termination signal: the
        // close box of a disabled window takes no click) would destroy the
        // windows that window's loop still uses. The modal window is asked
        // to close, and the main window closes once it is enabled again.
        if (!os::IsWindowEnabled(hwnd)) {
            theApp.SetCloseWhenEnabled(true);
            const os::HWND modal = os::GetActiveWindow();
            if (modal && modal != hwnd) os::PostMessage(modal, os::WM_CLOSE, 0, 0);
            return 0;
        }
        if (!theApp.Maximized()) theApp.KeepPlaceOf(hwnd);
        if (!CloseMainDrawing()) return 0;
        break;
    case os::WM_ENABLE:
        if (wParam && theApp.CloseWhenEnabled()) {
            theApp.SetCloseWhenEnabled(false);
            os::PostMessage(hwnd, os::WM_CLOSE, 0, 0);
        }
        break;
    case os::WM_ERASEBKGND: EraseBackground(hwnd, reinterpret_cast<os::HDC>(wParam)); return 0;
    case os::WM_DESTROY: os::PostQuitMessage(0); return 0;
    default: break;
    }
    return os::DefWindowProc(hwnd, msg, wParam, lParam);
}

bool CreateMainWindowContent(os::HWND mainWindow, int& showCommand) {
    FerroluxApp& app = theApp;
    // The menu's and the panes' size changes come as restores; the saved
    // state is what decides how the window opens.
    const bool startMaximized = app.Maximized();
    app.SetMainWindow(mainWindow);
    os::SetMenu(mainWindow, app.MainMenu());
    RelocalizeMainMenu();
    CreateFrameworkToolbar(app.Instance(), mainWindow);
    CreateTopBar(app.TopBar(), app.Instance(), mainWindow);
    CreateBottomBar(app.BottomBar(), app.Instance(), mainWindow);

    app.SetStatusBar(drCreateStatbar(mainWindow));
    const StatusBarLayout& cells = StatusBarCells();
    for (int cell = 0; cell < 4; ++cell) drStatbarCell(app.StatusBar(), cell + 1, cells.edges[cell]);

    app.SetCadRenderMode(0);
    const DrHandle cadWindow = drCreateWindow(mainWindow, kCadWindowStyle, 100, 100, 1800, 1250, DR_RENDER_GDI, 0);
    app.SetCadWindow(cadWindow, static_cast<os::HWND>(drPropGetHandle(cadWindow, DR_PROP_WND_NATIVE)));
    app.ConnectView3d();
    DrWnd_Set_DIB_Draw_Resampling_Parameters(app.CadWindow(), 0, 0, 1, 1);

    app.SetPropPanel(drCreateProps(mainWindow));
    drWndSetProps(app.CadWindow(), app.PropPanel());
    app.ApplyHeldDivider();
    app.SetLineWidthMode(-1);
    drWndTabClear(app.CadWindow());

    app.SetDrawing(drCreateDrawing());
    drDrwNew(app.Drawing(), u"", app.CadWindow());
    drPropPutInt(app.Drawing(), DR_PROP_DRW_MODEL_BACKGROUND, 0xF8EAD6);
    drPropPutInt(app.Drawing(), DR_PROP_DRW_MODEL_FOREGROUND, 0x227EE6);
    drPropPutInt(app.Drawing(), DR_PROP_DRW_MODEL_CURSOR, 0xDB9834);

    const int statusBarHeight = StatusBarHeight();
    const int top = ToolbarHeight();
    os::Rect client;
    os::GetClientRect(mainWindow, &client);
    const int paneHeight = client.Height() - top - statusBarHeight;
    CreatePanes(app.Instance(), mainWindow, top, paneHeight, client.Width());

    DrawSamplePolygonArea(app.CadWindow());
    // The start-up sample is no change of the user's: a fresh start closes
    // without asking to save.
    drPropPutBool(app.Drawing(), DR_PROP_DRW_MODIFIED, 0);
    BuildMainToolbar();
    os::SetMenu(mainWindow, app.MainMenu());
    os::ShowWindow(app.CadViewWindow(), os::SW_SHOW);

    // The program always starts with rulers and property panel off.
    app.SetRulersOn(false);
    app.SetPropPanelShown(false);
    drPropPutBool(app.CadWindow(), DR_PROP_WND_RULERS, 0);
    drPropPutBool(app.PropPanel(), DR_PROP_PANEL_SHOWN, 0);
    app.UpdateCaption();
    app.SetMaximized(startMaximized);
    if (startMaximized) showCommand = os::SW_MAXIMIZE;
    return true;
}

void LayoutMainWindow(int sizeType, int width, int height, bool updateMaximized) {
    FerroluxApp& app = theApp;
    if (sizeType == os::SIZE_MINIMIZED) return;
    // The creation's own WM_SIZE comes before the content exists: its size is
    // kept for the first paint, but taken as a restore it would drop the
    // saved MAXIMIZED before the window is shown.
    if (!app.MainWindow()) {
        if (width || height) {
            app.SetLastClientSize(width, height);
        }
        return;
    }
    if (width == 0 && height == 0) {
        width = app.LastClientWidth();
        height = app.LastClientHeight();
        if (width == 0 && height == 0) return;
    } else {
        app.SetLastClientSize(width, height);
    }
    const int statusBarHeight = StatusBarHeight();
    // The toolbar row is placed once, by ResizePanes: a first placement at
    // 1250 would only be undone there and move the bars back and forth on
    // every paint.
    ResizePanes(width, height, ToolbarHeight(), statusBarHeight);
    const int statusBarWidth = StatusBarCells().edges[4];
    drStatbarResize(app.StatusBar(), 0, height - statusBarHeight + 1, statusBarWidth, statusBarHeight);
    app.BottomBar().Move(statusBarWidth, height - statusBarHeight + 1, width - statusBarWidth);
    if (updateMaximized) app.SetMaximized(sizeType == os::SIZE_MAXIMIZED);
}

void ResizePanes(int width, int height, int top, int statusBarHeight) {
    FerroluxApp& app = theApp;
    app.Toolbar().Move(0, 0, kToolbarWidth, top);
    app.Toolbar().ResetButtons();
    app.TopBar().Move(kToolbarWidth, width - kToolbarWidth, top);
    const int paneHeight = height - top - statusBarHeight + 1;
    const int left = app.BrowserWidth() + app.InputWidth();
    // The property panel, when shown, docks at the right edge below the
    // bars; the CAD window and the display pane give it their width.
    int panel = 0;
    if (app.PropPanel() && app.PropPanelShown()) {
        panel = std::clamp(app.PropPanelWidth(), 0, std::max(0, width - left - kMinimumViewWidth));
        drPropsResize(app.PropPanel(), width - panel, top, panel, paneHeight);
    }
    MovePanes(top, paneHeight, width - panel);
    drWndResize(app.CadWindow(), left, top, width - panel - left, paneHeight);
}

void FerroluxApp::ConnectView3d() {
    view3d.cadWindow = cadWindow;
    view3d.cadViewWindow = cadViewWindow;
    view3d.mainWindow = mainWindow;
    view3d.statusBar = statusBar;
    view3d.renderMode = &cadViewRenderMode;
    view3d.resetToolsPane = [] { theApp.toolsPane.ShowFirstTool(); };
    view3d.drawSample = &DrawEngineSample;
    view3d.exportSampleSvg = &ExportEngineSampleSvg;
}

void FerroluxApp::UpdateCaption() {
    const char16_t* name = drPropGetStr(drawing, DR_PROP_DRW_FILE_NAME);
    const std::u16string shown =
        name && *name ? DisplayedPath(ShortenPathForDisplay(name, kCaptionPathLength)) : std::u16string(u"UnTitled");
    std::u16string caption = std::u16string(kProductName) + u" (x64) - [" + shown + u"]";
    if (drPropGetBool(drawing, DR_PROP_DRW_MODIFIED)) caption += u"*";
    os::SetWindowText(mainWindow, caption.c_str());
}
