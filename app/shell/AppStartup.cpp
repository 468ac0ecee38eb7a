// The program's life cycle on the GUI thread: start-up (libraries, resource
// data, settings, engine, main window), the message loop and the shutdown
// sequence.
#include "AppStartup.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "AppSettings.h"
#include "CadEventProc.h"
#include "CustomCommands.h"
#include "FerroluxApp.h"
#include "MainMenu.h"
#include "MainWindow.h"
#include "PendingSteps.h"
#include "ProgramIcons.h"
#include "ResourceKey.h"
#include "core/os.h"
#include "core/signals.h"
#include "graphics/cipher/FileCipher.h"
#include "solid/SolidKernel.h"
#include "splash/StartupSplash.h"
#include "support/CWvCfgFile.h"
#include "support/TextForms.h"
#include "sys/files.h"
#include "sys/library.h"
#include "ui/controls.h"
#include "ui/menu.h"
#include "ui/msgbox.h"

namespace {

// The events the CAD event procedure answers, in the order they are set.
constexpr int32_t kCadEvents[] = {
    DR_EVENT_PAINT,      DR_EVENT_LBUTTON_DOWN, DR_EVENT_LBUTTON_UP,   DR_EVENT_MOUSE_WHEEL, DR_EVENT_MBUTTON_DOWN,
    DR_EVENT_MBUTTON_UP, DR_EVENT_MOUSE_MOVE,   DR_EVENT_VIEW_CHANGED, DR_EVENT_RULERS,      DR_EVENT_HELP,
    DR_EVENT_STRINGS,    DR_EVENT_KEY_DOWN,     DR_EVENT_MAGNIFIER,    DR_EVENT_NAVIGATOR,   DR_EVENT_WINDOW_CREATED};

// Where the shipped data files lie, relative to the program's folder.
constexpr const char16_t* kDataSources[] = {u"QVData/QVData0.dt0", u"QVData/QVData1.dt1", u"QVData/QVData2.dt2"};
// The largest data file taken; the modules are a few megabytes.
constexpr uint64_t kMaxDataFileBytes = uint64_t(256) << 20;

// The whole file, or nothing when it is missing, unreadable or too large.
std::vector<uint8_t> ReadDataFile(const std::u16string& path) {
    char native[1024];
    if (!PathToNative(path.c_str(), native, sizeof native)) return {};
    std::ifstream in(native, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    if (size <= 0 || uint64_t(size) > kMaxDataFileBytes) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return {};
    return bytes;
}

// A module deciphered in memory from the shipped file; null when the file
// is missing or its bytes are no module under the pass phrase.
os::HMODULE LoadDataModule(const std::u16string& source, const std::u16string& name, const CipherKey& key) {
    const std::vector<uint8_t> enciphered = ReadDataFile(source);
    if (enciphered.empty()) return nullptr;
    const std::vector<uint8_t> module = CipherBytes(enciphered, key, false);
    return os::LoadLibraryFromBytes(module, name.c_str());
}

// The least width and height at which the main window is of use: its title
// bar with its buttons, the menu and a row of the panes.
constexpr int64_t kUsableWindowSide = 100;

// Where the saved place puts the window along one axis of the screen's work
// area (low, high): moved inside when it reaches past an edge; nothing when
// it is larger than the work area, which the desktop cannot show whole.
std::optional<int64_t> PlaceAlong(int64_t place, int64_t size, int64_t low, int64_t high) {
    if (size > high - low) return std::nullopt;
    return std::clamp(place, low, high - size);
}

// The saved rectangle (right and bottom inclusive) as the window's place on
// the screen holding most of it; nothing for the default place: a side
// below a usable size (a damaged or half-written file), off every screen or
// larger than that screen's work area. The edges are taken as 64-bit
// numbers, since the file may hold any int.
std::optional<os::Rect> SavedWindowPlace(const os::Rect& saved) {
    const int64_t left = saved.left, top = saved.top;
    const int64_t width = int64_t{saved.right} - left + 1, height = int64_t{saved.bottom} - top + 1;
    if (width < kUsableWindowSide || height < kUsableWindowSide) return std::nullopt;
    auto edge = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    const os::Rect wanted{saved.left, saved.top, edge(left + width), edge(top + height)};
    const os::HMONITOR monitor = os::MonitorFromRect(wanted, os::MONITOR_DEFAULTTONULL);
    os::MONITORINFO info;
    if (!monitor || !os::GetMonitorInfo(monitor, &info)) return std::nullopt;
    const os::Rect& work = info.rcWork;
    const std::optional<int64_t> x = PlaceAlong(left, width, work.left, work.right);
    const std::optional<int64_t> y = PlaceAlong(top, height, work.top, work.bottom);
    if (!x || !y) return std::nullopt;
    return os::Rect{int32_t(*x), int32_t(*y), int32_t(*x + width), int32_t(*y + height)};
}

// The desktop's frame (title bar, borders) is known only once the window is
// shown: a saved place whose frame reaches past the work area is moved so
// that the frame lies inside, and one whose frame is larger than the work
// area (a window of the screen's size) takes the default place. True when
// the window moved.
bool KeepFrameOnScreen(os::HWND window, const os::Rect& defaultPlace) {
    os::Rect frame, shown;
    if (os::IsZoomed(window) || os::IsIconic(window) || !os::GetWindowRect(window, &shown) ||
        os::DwmGetWindowAttribute(window, os::DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof frame) != os::S_OK)
        return false;
    os::MONITORINFO info;
    if (!os::GetMonitorInfo(os::MonitorFromRect(frame, os::MONITOR_DEFAULTTONEAREST), &info)) return false;
    const os::Rect& work = info.rcWork;
    const std::optional<int64_t> x = PlaceAlong(frame.left, frame.Width(), work.left, work.right);
    const std::optional<int64_t> y = PlaceAlong(frame.top, frame.Height(), work.top, work.bottom);
    os::Rect place = defaultPlace;
    if (x && y) {
        const int32_t dx = int32_t(*x - frame.left), dy = int32_t(*y - frame.top);
        place = os::Rect{shown.left + dx, shown.top + dy, shown.right + dx, shown.bottom + dy};
    }
    if (place == shown) return false;
    return os::MoveWindow(window, place.left, place.top, place.Width(), place.Height(), true);
}

}  // namespace

void FerroluxApp::KeepPlaceOf(os::HWND window) {
    os::Rect r;
    os::GetWindowRect(window, &r);
    savedRect = os::Rect{r.left, r.top, r.right - 1, r.bottom - 1};
}

bool FerroluxApp::InitApplication(os::HINSTANCE instanceHandle, const std::u16string& folder) {
    CWvCfgFile pathSettings;
    instance = instanceHandle;
    programFolder = folder;
    // The section browser's database list switches the CAD view's content.
    sectionBrowser.SetRenderModeHook([](int32_t kind) { theApp.ShowCadViewKind(kind); });
    gridLibrary = os::LoadLibrary(u"ZeeGridx64.dll");
    if (!gridLibrary) {
        os::MessageBox(nullptr, u"Unable to load ZeeGridx64", u"Error", 0);
        os::PostQuitMessage(0);
    }
    const bool havePathSettings = pathSettings.Load(PathSettingsFilePath(programFolder).c_str());
    if (havePathSettings) {
        char16_t passPhrase[256];
        if (pathSettings.GetValue(kPassPhraseKey, passPhrase, 256)) {
            const std::string utf8 = WideToUtf8String(passPhrase);
            if (!utf8.empty()) resourcePassPhrase = utf8;
        }
    }
    LoadResourceData();
    if (havePathSettings) ApplyPathSettings(pathSettings);
    LoadSettings();

    for (const int32_t id : kCadEvents) drEventSetProc(id, &CadEventProc, 0, this);
    drEventSetProc(DR_EVENT_CUSTOM_COMMAND, &CustomCommandProc, 0, this);

    if (drInitialize() == 0) {
        os::MessageBox(os::GetActiveWindow(), u"Can not initialize DraftelCore DLL", kProductName, os::MB_ICONERROR);
        startFailed = 1;
        return false;
    }
    // The engine's boxes and questions are the program's: titled with its name.
    drPropPutStr(nullptr, DR_PROP_APP_NAME, kProductName);
    drTIS_InitLibrary(nullptr, 0);
    BuildFullToolbar();
    FillToolbar();
    drPropPutBool(nullptr, DR_PROP_PRINT_RASTER, 1);
    drPropPutStr(nullptr, DR_PROP_PRINT_FILE, u"");
    return true;
}

void FerroluxApp::LoadResourceData() {
    Prepare_AppData_Save_Dir(*this, kMakerFolder, kProductFolder, kVersionFolder);
    CipherKey key;
    const bool haveKey = MakeCipherKey(resourcePassPhrase, &key);
    for (size_t k = 0; k < resourceModules.size(); ++k) {
        const std::u16string source = programFolder + u"/" + kDataSources[k];
        resourceModules[k] = haveKey ? LoadDataModule(source, dataFileNames[k], key) : nullptr;
    }
    ResourceModule = resourceModules[2];
    for (size_t k = 0; k < resourceModules.size(); ++k) {
        if (resourceModules[k]) continue;
        const std::u16string text = u"Unable to load " + dataFileNames[k];
        os::MessageBox(nullptr, text.c_str(), u"Error", 0);
        os::PostQuitMessage(0);
    }
}

bool InitInstance(os::HINSTANCE instance, int showCommand) {
    FerroluxApp& app = theApp;
    os::INITCOMMONCONTROLSEX controls;
    controls.dwICC = os::ICC_LISTVIEW_CLASSES;
    os::InitCommonControlsEx(&controls);
    os::WNDCLASSEX wc;
    wc.style = os::CS_HREDRAW | os::CS_VREDRAW;
    wc.lpfnWndProc = &MainWndProc;
    wc.hInstance = instance;
    wc.hIcon = ProgramIcon(kLargeIconId, 32);
    wc.hCursor = os::LoadCursor(nullptr, os::IDC_ARROW);
    wc.lpszClassName = kMainWindowClass;
    wc.hIconSm = ProgramIcon(kSmallIconId, 16);
    os::RegisterClassEx(&wc);
    RegisterMainMenu();
    app.SetMainMenu(os::LoadMenu(instance, kMainMenuId));
    ShowStartupSplash(instance, app.SplashPauses());

    // A saved place opens on the screens there are; a damaged one (off every
    // screen, too small, larger than the screen) opens at the default place.
    // The window is made at the default place, kept for a saved place the
    // desktop turns out not to show whole, and moved before it has content.
    const os::HWND window =
        os::CreateWindowEx(0, kMainWindowClass, kProductName, os::WS_OVERLAPPEDWINDOW, os::CW_USEDEFAULT, 0,
                           os::CW_USEDEFAULT, 0, nullptr, nullptr, instance, nullptr);
    if (!window) return false;
    os::Rect defaultPlace;
    os::GetWindowRect(window, &defaultPlace);
    const std::optional<os::Rect> place = SavedWindowPlace(app.SavedRect());
    if (place) os::MoveWindow(window, place->left, place->top, place->Width(), place->Height(), false);
    app.KeepPlaceOf(window);
    if (!CreateMainWindowContent(window, showCommand)) return false;
    os::ShowWindow(window, showCommand);
    os::UpdateWindow(window);
    if (place && KeepFrameOnScreen(window, defaultPlace)) app.KeepPlaceOf(window);
    // The panes took the focus while they were filled: the drawing has the
    // keys when the program is ready.
    drWndSetFocus(app.CadWindow());
    return true;
}

bool TranslateMainWindowKey(const os::Msg& msg) {
    if (msg.message != os::WM_KEYDOWN || !IsInMainWindow(msg.hwnd)) return false;
    return theApp.OnKeyDown(uint32_t(msg.wParam));
}

int RunMessageLoop() {
    theApp.SetAccelerators(os::LoadAccelerators(theApp.Instance(), kMainMenuId));
    os::Msg msg;
    for (;;) {
        const int got = os::GetMessage(&msg, nullptr, 0, 0);
        if (got == 0) break;
        if (got == -1) continue;
        if (TranslateMenuShortcut(msg) || TranslateMainWindowKey(msg)) continue;
        os::TranslateMessage(&msg);
        os::DispatchMessage(&msg);
    }
    return int(msg.wParam);
}

void ShutDown() {
    FerroluxApp& app = theApp;
    if (app.SolidKernelOn()) {
        ReleaseCad3dView(app.View3d());
        solid::Scene::Get().Clear();
    }
    if (app.StartFailed()) {
        drUninitialize(0);
    } else {
        drUninitialize(1);
        app.SaveSettings();
    }
    app.InputWindow().Destroy();
    if (app.StatusBar()) {
        drDeleteStatbar(app.StatusBar());
        app.SetStatusBar(nullptr);
    }
    drDeleteDrawing(app.Drawing());
    drDeleteWindow(app.CadWindow());
    drDeleteProps(app.PropPanel());
    drTIS_CloseLibrary();
}

int RunFerrolux(os::HINSTANCE instance, const std::u16string& programFolder, int showCommand) {
    // A termination request by signal closes the main window as the close
    // box would; one during start-up ends the loop as soon as it starts.
    os::SetTerminationHandler([](int) {
        if (theApp.MainWindow() && os::IsWindow(theApp.MainWindow()))
            os::PostMessage(theApp.MainWindow(), os::WM_CLOSE, 0, 0);
        else
            os::PostQuitMessage(0);
    });
    int exitCode = 0;
    if (theApp.InitApplication(instance, programFolder) && InitInstance(instance, showCommand))
        exitCode = RunMessageLoop();
    ShutDown();
    os::SetTerminationHandler(nullptr);
    return exitCode;
}

int WinMain(os::HINSTANCE instance, os::HINSTANCE, const char16_t*, int showCommand) {
    return RunFerrolux(instance, os::GetProgramFolder(), showCommand);
}
