// The command dispatch of the main window: menu items and toolbar buttons
// (WM_COMMAND and message 1026) by one table, the Ctrl+N and Ctrl+O keys,
// the view toggles, the line-width mode and the save-changes prompt.
#include "CommandDispatch.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "DraftelCore.h"
#include "FerroluxApp.h"
#include "MainWindow.h"
#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "core/os.h"
#include "ui/menu.h"
#include "ui/msgbox.h"

namespace {

// The engine's default of APP_SAVECHANGES: a translation is used as the
// format only when it takes the same one text argument.
constexpr char16_t kSaveChangesDefault[] = u"Save changes to the file?\n%s";
// The pixel scale's text: formatted into, and read back as, 32 units.
constexpr size_t kScaleTextCapacity = 32;

// Menu items whose check marks or states the dispatch keeps.
constexpr uint32_t kRulersItem = 32771;
constexpr uint32_t kMagnifierItem = 33016;
constexpr uint32_t kNavigatorItem = 33032;
constexpr uint32_t kPropertiesItem = 32809;
constexpr uint32_t kLineWidthItems[] = {32781, 32782, 32783};
constexpr uint32_t kLineWidthScaleItem = 32785;

// Engine properties.
constexpr int32_t kWndRulers = 320, kWndMagnifier = 330, kWndNavigator = 331;
constexpr int32_t kDrwFileName = 3002, kDrwModified = 3005, kDrwLineWidthMode = 3063, kDrwPixelScale = 3064;
constexpr int32_t kPanelShown = 11002;
constexpr int32_t kValueDialogText = 23;
// drGetErrorCode of a cancelled open dialog.
constexpr int32_t kErrorCancelled = 3;

void CheckItem(uint32_t item, bool on) {
    if (const os::HMENU menu = os::GetMenu(theApp.mainWindow))
        os::CheckMenuItem(menu, item, os::MF_BYCOMMAND | (on ? os::MF_CHECKED : os::MF_UNCHECKED));
}

// A window property toggled with host events off, so the engine's own state
// event does not come back for it.
bool ToggleWindowProperty(int32_t property, uint32_t item) {
    const bool on = !drPropGetBool(theApp.cadWindow, property);
    const int32_t previous = drEventsEnable(0);
    drPropPutBool(theApp.cadWindow, property, on ? 1 : 0);
    drEventsEnable(previous);
    CheckItem(item, on);
    return on;
}

void Exit(uint32_t) {
    FerroluxApp& app = theApp;
    if (!app.maximized) {
        os::Rect r;
        os::GetWindowRect(app.mainWindow, &r);
        app.savedRect = os::Rect{r.left, r.top, r.right - 1, r.bottom - 1};
    }
    if (CloseMainDrawing()) os::DestroyWindow(app.mainWindow);
}

void LineWidthMode(uint32_t id) { theApp.SetLineWidthMode(int(id - kLineWidthItems[0])); }
void LineWidthScale(uint32_t) { PromptLineWidthScale(); }
void Rulers(uint32_t) { ToggleRulers(); }
void Magnifier(uint32_t) { ToggleMagnifier(); }
void Navigator(uint32_t) { ToggleNavigator(); }
void Properties(uint32_t) { TogglePropertyPanel(); }

// An engine command; with `caption` the title is refreshed afterwards.
constexpr CommandEntry Engine(uint32_t id, int32_t command, int32_t parameter = 0, bool caption = false) {
    return {id, id, command, parameter, false, caption, nullptr};
}
// A range of identifiers, the parameter counting from the first.
constexpr CommandEntry EngineRange(uint32_t first, uint32_t last, int32_t command, int32_t offset = 0) {
    return {first, last, command, offset, true, false, nullptr};
}
constexpr CommandEntry Handler(uint32_t first, uint32_t last, void (*handler)(uint32_t)) {
    return {first, last, 0, 0, false, false, handler};
}

constexpr CommandEntry kCommands[] = {
    // File and program.
    Engine(32818, 5, 0, true), Engine(32792, 6, 0, true), Engine(32791, 7, 0, true), Engine(32911, 8, 0, true),
    Engine(32821, 1, 0, true), Engine(32822, 2, 0, true), Engine(32787, 3), Handler(105, 105, &Exit),
    // Edit, view and format.
    Engine(32825, 304), Engine(32826, 305), Engine(32830, 301), Engine(32831, 302), Engine(32832, 303),
    Engine(32834, 403), Engine(32836, 421), Engine(32839, 405), Engine(32841, 422),
    Handler(32809, 32809, &Properties), Handler(33016, 33016, &Magnifier), Handler(33032, 33032, &Navigator),
    Handler(32771, 32771, &Rulers), Engine(32790, 101), Handler(32781, 32783, &LineWidthMode),
    Handler(32785, 32785, &LineWidthScale), Engine(32846, 503), Engine(32812, 501), Engine(32891, 502),
    Engine(32849, 505), Engine(32816, 507), Engine(32852, 511), Engine(32909, 512), Engine(32910, 513),
    Engine(32814, 510), Engine(32854, 516), Engine(32856, 509), Engine(32858, 508), Engine(33006, 517),
    Engine(32976, 522), Engine(33028, 104),
    // Draw.
    Engine(1100, 201), Engine(1010, 202), Engine(1020, 203, 1001), Engine(1030, 203, 1000), Engine(1040, 205),
    Engine(33003, 206), Engine(33001, 207), Engine(33103, 242), Engine(33099, 240), EngineRange(1050, 1053, 208),
    EngineRange(1060, 1063, 209), EngineRange(1070, 1076, 210), EngineRange(1080, 1083, 211), Engine(1090, 232),
    Engine(1110, 212), Engine(1130, 215), Engine(1120, 214), Engine(33097, 213), EngineRange(1150, 1159, 217),
    Engine(32974, 217, 10), Engine(32893, 221), Engine(32895, 223), Engine(32899, 224), Engine(32901, 225),
    Engine(32903, 226), Engine(32905, 227), Engine(32907, 228), Engine(1170, 231), Engine(32960, 233),
    Engine(32999, 235), Engine(32860, 216), Engine(1140, 510), Engine(32964, 234),
    // Terrain model.
    Engine(33075, 252), Engine(33076, 253), Engine(33043, 251), Engine(33077, 254), Engine(33041, 256),
    Engine(33039, 255), Engine(33054, 258), Engine(33093, 259), Engine(33091, 257), Engine(33055, 262),
    Engine(33046, 271), Engine(33084, 264), Engine(33049, 265), Engine(33085, 269), Engine(33086, 266),
    Engine(33087, 268), Engine(33088, 267), Engine(33089, 270), Engine(33053, 260), Engine(33052, 261),
    Engine(33045, 263),
    // Modify and tools.
    Engine(32861, 307), Engine(32863, 306, 0), Engine(32944, 306, 1), Engine(32946, 306, 2), Engine(32948, 306, 3),
    Engine(32950, 306, 4), Engine(32952, 306, 5), Engine(32953, 306, 6), Engine(32981, 312), Engine(33036, 313),
    Engine(32865, 308), Engine(32864, 309), Engine(32866, 310), Engine(32867, 311), Engine(33024, 323),
    Engine(33019, 321), Engine(33020, 322), Engine(33022, 324), Engine(32982, 314), Engine(33026, 326),
    Engine(32887, 316, 0), Engine(32930, 316, 1), Engine(32932, 316, 2), Engine(32934, 316, 3),
    Engine(32936, 316, 4), Engine(32938, 316, 5), EngineRange(32991, 32997, 318, 1), Engine(32885, 106),
    Engine(32774, 111), Engine(32869, 112), Engine(33101, 113), Engine(32788, 4), Engine(33095, 141),
};

// Drawing's name for the save prompt: its file name, or the engine's name
// of an unnamed drawing.
std::u16string DrawingName() {
    const char16_t* name = drPropGetStr(theApp.drawing, kDrwFileName);
    if (name && *name) return name;
    const char16_t* noName = drStrGet(u"APP_NONAME");
    return noName ? noName : u"";
}

}  // namespace

const CommandEntry* FindCommand(uint32_t id) {
    const auto it =
        std::find_if(std::begin(kCommands), std::end(kCommands), [id](const CommandEntry& e) { return id >= e.first && id <= e.last; });
    return it == std::end(kCommands) ? nullptr : &*it;
}

std::optional<EngineCall> EngineCallOf(uint32_t id) {
    const CommandEntry* entry = FindCommand(id);
    if (!entry || !entry->engineCommand) return std::nullopt;
    const int32_t parameter = entry->parameter + (entry->parameterFromId ? int32_t(id - entry->first) : 0);
    return EngineCall{entry->engineCommand, parameter};
}

bool FerroluxApp::OnCommand(uint32_t id) {
    const CommandEntry* entry = FindCommand(id);
    if (!entry) return false;
    if (entry->handler) {
        entry->handler(id);
        return true;
    }
    const EngineCall call = *EngineCallOf(id);
    drWndExeCommand(cadWindow, call.command, call.parameter);
    if (entry->refreshesCaption) UpdateCaption();
    return true;
}

bool FerroluxApp::PromptSaveChanges() {
    if (!drawing || !drPropGetBool(drawing, kDrwModified)) return true;
    const std::u16string name = DrawingName();
    const char16_t* translated = drStrGet(u"APP_SAVECHANGES");
    // A translation with other conversions would read arguments that are not
    // there: the default stands in for it.
    const char16_t* format = translated && SameConversions(translated, u"%s") ? translated : kSaveChangesDefault;
    char16_t text[1024];
    FormatText(text, std::size(text), format, name.c_str());
    const int answer = os::MessageBox(mainWindow, text, kProductName, os::MB_YESNOCANCEL | os::MB_ICONQUESTION);
    drWndSetFocus(cadWindow);
    if (answer == os::IDCANCEL || answer == 0) return false;
    if (answer == os::IDYES) return drDrwSave(drawing, u"<Origin>", 1, cadWindow) != 0;
    return true;
}


bool CloseMainDrawing() { return drWndOnClose(theApp.cadWindow) != 0 && theApp.PromptSaveChanges(); }

void FerroluxApp::OpenDrawing() {
    if (!PromptSaveChanges()) return;
    if (!drDrwLoad(drawing, u"", cadWindow) && drGetErrorCode() != kErrorCancelled) {
        const char16_t* error = drGetErrorStr();
        std::u16string text = error ? error : u"";
        if (!text.empty()) text += u"\n";
        text += u"Could not load the file.";
        os::MessageBox(mainWindow, text.c_str(), kProductName, os::MB_OK | os::MB_ICONERROR);
        drWndSetFocus(cadWindow);
    }
    UpdateCaption();
}

void FerroluxApp::NewDrawing() {
    if (!PromptSaveChanges()) return;
    drDrwNew(drawing, u"", cadWindow);
    UpdateCaption();
}

bool FerroluxApp::OnKeyDown(uint32_t key) {
    if (os::GetKeyState(int(os::VK_CONTROL)) >= 0) return false;
    if (key == 'N') {
        NewDrawing();
        return true;
    }
    if (key == 'O') {
        OpenDrawing();
        return true;
    }
    return false;
}

void FerroluxApp::SetLineWidthMode(int mode) {
    if (mode >= 0) drPropPutInt(drawing, kDrwLineWidthMode, mode);
    const int current = drPropGetInt(drawing, kDrwLineWidthMode);
    if (const os::HMENU menu = os::GetMenu(mainWindow)) {
        for (int k = 0; k < 3; ++k)
            os::CheckMenuItem(menu, kLineWidthItems[k], os::MF_BYCOMMAND | (current == k ? os::MF_CHECKED : os::MF_UNCHECKED));
        os::EnableMenuItem(menu, kLineWidthScaleItem,
                           os::MF_BYCOMMAND | (current == 2 ? os::MF_ENABLED : os::MF_DISABLED | os::MF_GRAYED));
    }
    drWndRedraw(cadWindow);
}

void PromptLineWidthScale() {
    FerroluxApp& app = theApp;
    char16_t text[kScaleTextCapacity];
    FormatText(text, kScaleTextCapacity, u"%.3f", drPropGetFloat(app.drawing, kDrwPixelScale));
    drPropPutStr(nullptr, kValueDialogText, text);
    if (!drDgGetValue(app.cadWindow, -1, -1, u"Title", u"Prompt")) return;
    // The entered text may be far longer than the buffer: only what fits is
    // read.
    const char16_t* entered = drPropGetStr(nullptr, kValueDialogText);
    size_t n = 0;
    for (; entered && entered[n] && n + 1 < kScaleTextCapacity; ++n) text[n] = entered[n];
    text[n] = 0;
    drPropPutFloat(app.drawing, kDrwPixelScale, ParseLeadingDouble(text));
    drWndRedraw(app.cadWindow);
}

void ToggleRulers() { theApp.rulersOn = ToggleWindowProperty(kWndRulers, kRulersItem); }

void ToggleMagnifier() {
    theApp.magnifierOn = ToggleWindowProperty(kWndMagnifier, kMagnifierItem);
    drWndRedraw(theApp.cadWindow);
}

void ToggleNavigator() {
    theApp.navigatorOn = ToggleWindowProperty(kWndNavigator, kNavigatorItem);
    drWndRedraw(theApp.cadWindow);
}

void TogglePropertyPanel() {
    FerroluxApp& app = theApp;
    const bool on = !app.propPanelShown;
    app.propPanelShown = on;
    drPropPutBool(app.propPanel, kPanelShown, on ? 1 : 0);
    LayoutMainWindow(0, 0, 0, false);
    if (on) drPropsUpdate(app.propPanel, 1);
    // The toolbar's button 32809 follows once the toolbar has its buttons.
    CheckItem(kPropertiesItem, on);
    os::InvalidateRect(app.mainWindow, nullptr, false);
}
