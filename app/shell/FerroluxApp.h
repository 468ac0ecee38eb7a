// The program's one application object: the engine handles of the main
// window, the window settings, the resource data modules, the layout sizes
// and the panes. Every part of the shell reaches the program's state through
// `theApp`; the engine hands it back as the user data of every event
// procedure.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "DraftelCore.h"
#include "bars/ControlBars.h"
#include "core/types.h"
#include "graphics/view3d/CadView3d.h"
#include "panes/CDispWndAF.h"
#include "panes/CPropGridWndAF.h"
#include "panes/CToolsWndAF.h"
#include "tools/CWvCtrlToolbar.h"
#include "tools/browser/CSteelSecWnd.h"
#include "ui/menu.h"

// The product and the names of its per-user data folder.
inline constexpr char16_t kProductName[] = u"Ferrolux";
inline constexpr char kMakerFolder[] = "Quorvant";
inline constexpr char kProductFolder[] = "Ferrolux";
inline constexpr char kVersionFolder[] = "V115";

// Longest LANGUAGE value kept, in characters (the member holds 32 with room
// for the terminator; the reader is given 31).
inline constexpr size_t kLanguageCapacity = 32;

class FerroluxApp {
public:
    FerroluxApp();
    ~FerroluxApp();
    FerroluxApp(const FerroluxApp&) = delete;
    FerroluxApp& operator=(const FerroluxApp&) = delete;

    // Start-up: libraries, data, settings, engine; false only when the
    // engine refused to start.
    bool InitApplication(os::HINSTANCE instance, const std::u16string& folder);
    // Deciphers the three resource data files in memory into data-only
    // modules.
    void LoadResourceData();

    // The window settings file (Ferrolux.cfg in the engine's configuration
    // folder).
    void LoadSettings();
    // False when the file could not be replaced (it keeps what it held). A
    // file that was not read as settings is kept as "<name>.bad" first.
    bool SaveSettings();
    std::u16string SettingsFilePath() const;

    void UpdateCaption();

    // Event 153: the application's default UI strings, then the reference
    // file (ORIGINAL_LNG) and the user's language file (LANGUAGE).
    void BuildDefaultStringTable(DrHandle event);

    // The main toolbar's full definitions (false when a picture is missing)
    // and its full button order.
    bool BuildFullToolbar();
    void FillToolbar();
    // A menu item's or toolbar button's command; true when the id has an
    // entry.
    bool OnCommand(uint32_t id);
    // Ctrl+N and Ctrl+O; true for those keys with Ctrl held.
    bool OnKeyDown(uint32_t key);
    // Event 111: a key in an engine window.
    void OnCadKey(DrHandle event);
    // The CAD view's content of SetCadViewRenderMode; a kind that shows the
    // sample drawing asks to save a modified drawing first and starts a new
    // one for the sample (nothing changes when the user cancels).
    void ShowCadViewKind(int kind);
    // The application's own open and new commands, after the save prompt.
    void OpenDrawing();
    void NewDrawing();
    // Asks whether to save a modified drawing; false when the user cancelled
    // or the save failed.
    bool PromptSaveChanges();
    // Shows the line-width mode of the drawing in the menu (-1: only show).
    void SetLineWidthMode(int mode);

    // Puts the divider read from the settings into the property panel, once
    // the panel exists.
    void ApplyHeldDivider();

    // What the panes report (panes/ToolCallbacks.cpp); each returns 1.
    // A tool chosen or recomputed: the display pane's view, help caption,
    // chart or grid for it.
    int OnToolSelected(int tool, int kind);
    // The influence-area tool's calibration: the main drawing scaled by the
    // typed distance over the measured one.
    int ApplyCalibrationScale(int, int);
    // A change of the design inputs: the design information with the
    // interaction chart.
    int OnInputPageChanged(int, int flag, int page);
    // A page of the section browser: the comparison table or a chart.
    int OnSectionPageChanged(int, int flag, int page);
    // Binds the tools' callbacks to the members above.
    void BindToolCallbacks();

    // Wires the CAD view's 3D view to the main window, the engine windows,
    // the status bar and the render mode, once they exist.
    void ConnectView3d();

    // The application's state. The panes, bars and the 3D view are handed
    // out as the objects they are; everything else is read and set by value.
    int StartFailed() const { return startFailed; }
    os::HINSTANCE Instance() const { return instance; }
    os::HWND MainWindow() const { return mainWindow; }
    void SetMainWindow(os::HWND window) { mainWindow = window; }
    os::HMENU MainMenu() const { return mainMenu; }
    void SetMainMenu(os::HMENU menu) { mainMenu = menu; }
    // Accelerator table 109, loaded by the message loop.
    os::HACCEL Accelerators() const { return accelerators; }
    void SetAccelerators(os::HACCEL table) { accelerators = table; }
    // The window rectangle the settings hold, right and bottom inclusive.
    const os::Rect& SavedRect() const { return savedRect; }
    void SetSavedRect(const os::Rect& rect) { savedRect = rect; }
    // Takes the window's present rectangle as the one the settings hold
    // (right and bottom inclusive: start-up takes right - left + 1 as the
    // width, so the size comes back the same).
    void KeepPlaceOf(os::HWND window);
    // The client size of the last layout that had one.
    int LastClientWidth() const { return lastClientWidth; }
    int LastClientHeight() const { return lastClientHeight; }
    void SetLastClientSize(int width, int height) {
        lastClientWidth = width;
        lastClientHeight = height;
    }
    bool Maximized() const { return maximized; }
    void SetMaximized(bool on) { maximized = on; }
    // A close asked for while a modal window ran: done when the main window
    // is enabled again.
    bool CloseWhenEnabled() const { return closeWhenEnabled; }
    void SetCloseWhenEnabled(bool on) { closeWhenEnabled = on; }

    DrHandle Drawing() const { return drawing; }
    void SetDrawing(DrHandle handle) { drawing = handle; }
    DrHandle CadWindow() const { return cadWindow; }
    // The engine's CAD window and its native view window.
    void SetCadWindow(DrHandle window, os::HWND view) {
        cadWindow = window;
        cadViewWindow = view;
    }
    os::HWND CadViewWindow() const { return cadViewWindow; }
    DrHandle PropPanel() const { return propPanel; }
    void SetPropPanel(DrHandle panel) { propPanel = panel; }
    DrHandle StatusBar() const { return statusBar; }
    void SetStatusBar(DrHandle bar) { statusBar = bar; }
    int CadRenderMode() const { return cadViewRenderMode; }
    void SetCadRenderMode(int mode) { cadViewRenderMode = mode; }
    bool SolidKernelOn() const { return solidKernelOn; }
    Cad3dView& View3d() { return view3d; }

    // The window states the engine reports, kept for the settings file.
    bool RulersOn() const { return rulersOn; }
    void SetRulersOn(bool on) { rulersOn = on; }
    bool MagnifierOn() const { return magnifierOn; }
    void SetMagnifierOn(bool on) { magnifierOn = on; }
    void SetMagnifierPlace(int width, int height, int zoom, int flags) {
        magnifierWidth = width;
        magnifierHeight = height;
        magnifierZoom = zoom;
        magnifierFlags = flags;
    }
    bool NavigatorOn() const { return navigatorOn; }
    void SetNavigatorOn(bool on) { navigatorOn = on; }
    struct WindowPlace {
        int left, top, width, height;
    };
    WindowPlace NavigatorPlace() const { return {navigatorLeft, navigatorTop, navigatorWidth, navigatorHeight}; }
    void SetNavigatorPlace(int left, int top, int width, int height) {
        navigatorLeft = left;
        navigatorTop = top;
        navigatorWidth = width;
        navigatorHeight = height;
    }
    bool PropPanelShown() const { return propPanelShown; }
    void SetPropPanelShown(bool on) { propPanelShown = on; }
    int PropPanelWidth() const { return propPanelWidth; }
    const std::optional<double>& HeldDivider() const { return heldDivider; }
    bool SaveDefaultStrings() const { return saveDefaultStrings; }
    // Whether the start-up splash's pauses wait; tests that start the
    // program on a screen turn them off.
    bool SplashPauses() const { return splashPauses; }
    void SetSplashPauses(bool on) { splashPauses = on; }
    const char16_t* Language() const { return language; }

    const std::array<os::HMODULE, 3>& ResourceModules() const { return resourceModules; }
    const std::u16string& ProgramFolder() const { return programFolder; }
    const std::u16string& DataFolder() const { return dataFolder; }
    void SetDataFolder(const std::u16string& folder) { dataFolder = folder; }

    // The left column's widths and the tools pane's height.
    int BrowserWidth() const { return browserWidth; }
    int InputWidth() const { return inputWidth; }
    // The tools pane's height: its tools' area and one row of tabs, and the
    // further rows its strip wraps into once it is made.
    int ToolsHeight() const { return toolsHeight + toolsPane.ExtraStripHeight(); }

    BotCtrl& BottomBar() { return bottomBar; }
    CTopCtrl& TopBar() { return topBar; }
    CWvCtrlToolbar& Toolbar() { return toolbar; }
    CTbButtonSet& ToolbarButtons() { return toolbarButtons; }
    CSteelSecWnd& SectionBrowser() { return sectionBrowser; }
    CPropGridWndAF& InputWindow() { return inputWindow; }
    CToolsWndAF& ToolsPane() { return toolsPane; }
    CDispWndAF& DisplayPane() { return displayPane; }
    // The distance of the last completed calibration run (0 before one).
    double MeasuredDistance() const { return measuredDistance; }
    void SetMeasuredDistance(double distance) { measuredDistance = distance; }

private:
    int startFailed = 0;
    os::HINSTANCE instance = nullptr;
    os::HWND mainWindow = nullptr;
    os::Rect savedRect{0, 0, 0, 0};  // left, top, right, bottom as the settings hold them
    int lastClientWidth = 0, lastClientHeight = 0;

    DrHandle drawing = nullptr;
    DrHandle cadWindow = nullptr;
    DrHandle propPanel = nullptr;
    DrHandle statusBar = nullptr;

    bool rulersOn = true;
    bool magnifierOn = false;
    int magnifierZoom = -1;
    int magnifierWidth = 0, magnifierHeight = 0;
    int magnifierFlags = -1;
    bool navigatorOn = false;
    int navigatorLeft = 0, navigatorTop = 0, navigatorWidth = 400, navigatorHeight = 300;
    bool saveDefaultStrings = false;
    char16_t language[kLanguageCapacity] = {};

    os::HMENU mainMenu = nullptr;
    os::HACCEL accelerators = nullptr;
    os::HWND cadViewWindow = nullptr;
    int cadViewRenderMode = 0;
    bool solidKernelOn = true;
    // The main CAD view's 3D view and its render modes.
    Cad3dView view3d;

    std::array<os::HMODULE, 3> resourceModules{};
    os::HMODULE gridLibrary = nullptr;
    std::string resourcePassPhrase;  // UTF-8; never shown, logged or written
    std::u16string programFolder;    // where Ferrolux.ini and QVData/ are looked for
    std::u16string dataFolder;
    std::array<std::u16string, 3> dataFileNames;

    int browserWidth = 306;
    int inputWidth = 280;
    int toolsHeight = 320;

    BotCtrl bottomBar;
    CTopCtrl topBar;

    CWvCtrlToolbar toolbar;
    CTbButtonSet toolbarButtons;

    // The panes of the main window's row, made by CreatePanes and laid out
    // by MovePanes (PendingSteps.h).
    CSteelSecWnd sectionBrowser;
    CPropGridWndAF inputWindow;
    CToolsWndAF toolsPane;
    CDispWndAF displayPane;
    // The distance of the last completed calibration run (0 before one).
    double measuredDistance = 0;

    bool propPanelShown = true;
    int propPanelWidth = 250;
    // PROPWNDDIV as read, held until the property panel exists.
    std::optional<double> heldDivider;
    // The settings file was there but not read whole as settings.
    bool settingsNotRead = false;
    bool maximized = false;
    bool closeWhenEnabled = false;
    bool splashPauses = true;
};

extern FerroluxApp theApp;
// How many default UI strings the application adds.
size_t DefaultStringCount();
// The third resource module, from which the program's pictures are taken.
extern os::HMODULE ResourceModule;
