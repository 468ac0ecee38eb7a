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
#include "commandids/CommandIds.h"
#include "support/ProgramText.h"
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
constexpr uint32_t kLineWidthItems[] = {ID_LW_THIN, ID_LW_REAL, ID_LW_PIXEL};

// drGetErrorCode of a cancelled open dialog.
constexpr int32_t kErrorCancelled = 3;

void CheckItem(uint32_t item, bool on) {
    if (const os::HMENU menu = os::GetMenu(theApp.MainWindow()))
        os::CheckMenuItem(menu, item, os::MF_BYCOMMAND | (on ? os::MF_CHECKED : os::MF_UNCHECKED));
}

// A window property toggled with host events off, so the engine's own state
// event does not come back for it.
bool ToggleWindowProperty(int32_t property, uint32_t item) {
    const bool on = !drPropGetBool(theApp.CadWindow(), property);
    const int32_t previous = drEventsEnable(0);
    drPropPutBool(theApp.CadWindow(), property, on ? 1 : 0);
    drEventsEnable(previous);
    CheckItem(item, on);
    return on;
}

void Exit(uint32_t) {
    FerroluxApp& app = theApp;
    if (!app.Maximized()) {
        os::Rect r;
        os::GetWindowRect(app.MainWindow(), &r);
        app.SetSavedRect(os::Rect{r.left, r.top, r.right - 1, r.bottom - 1});
    }
    if (CloseMainDrawing()) os::DestroyWindow(app.MainWindow());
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
    Engine(ID_NEW, DR_CMD_NEW, 0, true),
    Engine(ID_OPEN, DR_CMD_OPEN, 0, true),
    Engine(ID_RECENT, DR_CMD_OPEN_RECENT, 0, true),
    Engine(ID_INSERT, DR_CMD_INSERT, 0, true),
    Engine(ID_SAVE, DR_CMD_SAVE, 0, true),
    Engine(ID_SAVEAS, DR_CMD_SAVE_AS, 0, true),
    Engine(ID_PRINT, DR_CMD_PRINT),
    Handler(ID_EXIT, ID_EXIT, &Exit),
    // Edit, view and format.
    Engine(ID_UNDO, DR_CMD_UNDO),
    Engine(ID_REDO, DR_CMD_REDO),
    Engine(ID_CBCUT, 301),
    Engine(ID_CBCOPY, 302),
    Engine(ID_CBPASTE, 303),
    Engine(ID_ZOOMEXT, DR_CMD_ZOOM_EXTENTS),
    Engine(ID_ZOOMWIN, 421),
    Engine(ID_ZOOMPREV, 405),
    Engine(ID_ZOOMSEL, 422),
    Handler(ID_PROPS, ID_PROPS, &Properties),
    Handler(ID_MAGNIFIER, ID_MAGNIFIER, &Magnifier),
    Handler(ID_NAVIGATOR, ID_NAVIGATOR, &Navigator),
    Handler(ID_RULERS, ID_RULERS, &Rulers),
    Engine(ID_GRID, 101),
    Handler(ID_LW_THIN, ID_LW_PIXEL, &LineWidthMode),
    Handler(ID_LW_SCALE, ID_LW_SCALE, &LineWidthScale),
    Engine(ID_COLORS, 503),
    Engine(ID_LAYERS, 501),
    Engine(ID_LAYERORD, DR_CMD_LAYER_ORDER),
    Engine(ID_LINETYPES, 505),
    Engine(ID_TSTYLES, 507),
    Engine(ID_PSTYLES, 511),
    Engine(ID_DIMSTYLES, 512),
    Engine(ID_MLSTYLES, 513),
    Engine(ID_IMAGES, 510),
    Engine(ID_LAYOUTS, 516),
    Engine(ID_BLOCKS, 509),
    Engine(ID_CREBLOCK, 508),
    Engine(ID_XREFS, 517),
    Engine(ID_DRWPROPS, 522),
    Engine(ID_SELOPTS, 104),
    // Draw.
    Engine(ID_POINT, DR_CMD_POINT),
    Engine(ID_LINE, DR_CMD_LINE),
    Engine(ID_RAY, 203, 1001),
    Engine(ID_XLINE, 203, 1000),
    Engine(ID_POLYLINE, DR_CMD_POLYLINE),
    Engine(ID_SPLINE, 206),
    Engine(ID_RPOLYGON, 207),
    Engine(ID_MLINE, 242),
    Engine(ID_SKETCH, 240),
    EngineRange(ID_RECT, ID_RECT_CSA, 208),
    EngineRange(ID_CIRCLE, ID_CIRCLE_3P, 209),
    EngineRange(ID_ARC, ID_ARC_CONT, 210),
    EngineRange(ID_ELLIPSE, ID_ELL_RECT, 211),
    Engine(ID_SPIRAL, 232),
    Engine(ID_TEXT, 212),
    Engine(ID_MTEXT, 215),
    Engine(ID_ARCTEXT, 214),
    Engine(ID_TEXTWIN, 213),
    EngineRange(ID_BARCODE, ID_BARCODE_DATAMATRIX, 217),
    Engine(ID_BARCODE_DATAMATRIX_RECT, 217, 10),
    Engine(ID_DIMLIN, 221),
    Engine(ID_DIMALI, 223),
    Engine(ID_DIMORD, 224),
    Engine(ID_DIMRAD, 225),
    Engine(ID_DIMDIAM, 226),
    Engine(ID_DIMANG, 227),
    Engine(ID_LEADER, 228),
    Engine(ID_ARROW, 231),
    Engine(ID_HATCH, 233),
    Engine(ID_VIEWPORT, 235),
    Engine(ID_INSBLOCK, 216),
    Engine(ID_IMAGE, 510),
    Engine(ID_ECW, 234),
    // Terrain model.
    Engine(ID_TIN_LOAD, 252),
    Engine(ID_TIN_SAVE, 253),
    Engine(ID_TIN_CLEAR, 251),
    Engine(ID_TIN_PROP, 254),
    Engine(ID_TIN_LOADPT, 256),
    Engine(ID_TIN_ADDPT, 255),
    Engine(ID_TIN_DELPT, 258),
    Engine(ID_TIN_DELPTDUP, 259),
    Engine(ID_TIN_EDITPT, 257),
    Engine(ID_TIN_SWAPTR, 262),
    Engine(ID_TIN_TODRW, 271),
    Engine(ID_TIN_BNDDEF, 264),
    Engine(ID_TIN_BNDAUTO, 265),
    Engine(ID_TIN_BNDCLR, 269),
    Engine(ID_TIN_TRANG, 266),
    Engine(ID_TIN_BND_DELPT, 268),
    Engine(ID_TIN_BND_DELTR, 267),
    Engine(ID_TIN_BNDSAVE, 270),
    Engine(ID_TIN_DELTRALL, 260),
    Engine(ID_TIN_DELTR, 261),
    Engine(ID_TIN_ZOOMEXT, 263),
    // Modify and tools.
    Engine(ID_ERASE, 307),
    Engine(ID_COPY, 306, 0),
    Engine(ID_COPY_MOVE, 306, 1),
    Engine(ID_COPY_ROTATE, 306, 2),
    Engine(ID_COPY_SCALE, 306, 3),
    Engine(ID_COPY_MIRROR, 306, 4),
    Engine(ID_COPY_ARRRECT, 306, 5),
    Engine(ID_COPY_ARRCIRC, 306, 6),
    Engine(ID_EXPLODE, 312),
    Engine(ID_SPLIT, 313),
    Engine(ID_MOVE, 308),
    Engine(ID_ROTATE, 309),
    Engine(ID_SCALE, 310),
    Engine(ID_MIRROR, 311),
    Engine(ID_OFFSET, 323),
    Engine(ID_TRIM, 321),
    Engine(ID_EXTEND, 322),
    Engine(ID_BREAK, 324),
    Engine(ID_JOIN, 314),
    Engine(ID_FILLET, 326),
    Engine(ID_ORDER, 316, 0),
    Engine(ID_ORDER_FRONT, 316, 1),
    Engine(ID_ORDER_BACK, 316, 2),
    Engine(ID_ORDER_ABOVE, 316, 3),
    Engine(ID_ORDER_UNDER, 316, 4),
    Engine(ID_ORDER_SWAP, 316, 5),
    EngineRange(ID_ALIGN_LEFT, ID_ALIGN_CENY, 318, 1),
    Engine(ID_MOVEKB, 106),
    Engine(ID_DIST, DR_CMD_DISTANCE),
    Engine(ID_AREA, DR_CMD_AREA),
    Engine(ID_SCALEBLK, 113),
    Engine(ID_MAKERASTER, 4),
    Engine(ID_PLUGINS, 141),
};

// Drawing's name for the save prompt: its file name, or the engine's name
// of an unnamed drawing.
std::u16string DrawingName() {
    const char16_t* name = drPropGetStr(theApp.Drawing(), DR_PROP_DRW_FILE_NAME);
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
    if (!drawing || !drPropGetBool(drawing, DR_PROP_DRW_MODIFIED)) return true;
    const std::u16string name = DrawingName();
    const char16_t* translated = drStrGet(u"APP_SAVECHANGES");
    // A translation with other conversions would read arguments that are not
    // there: the default stands in for it.
    const char16_t* format = translated && TakesOneText(translated) ? translated : kSaveChangesDefault;
    std::u16string text = FormatOneText(format, name);
    // At most 1023 units are shown.
    if (text.size() > 1023) text.resize(1023);
    const int answer = os::MessageBox(mainWindow, text.c_str(), kProductName, os::MB_YESNOCANCEL | os::MB_ICONQUESTION);
    drWndSetFocus(cadWindow);
    if (answer == os::IDCANCEL || answer == 0) return false;
    if (answer == os::IDYES) return drDrwSave(drawing, u"<Origin>", 1, cadWindow) != 0;
    return true;
}

bool CloseMainDrawing() { return drWndOnClose(theApp.CadWindow()) != 0 && theApp.PromptSaveChanges(); }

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
    if (mode >= 0) drPropPutInt(drawing, DR_PROP_DRW_WIDTH_MODE, mode);
    const int current = drPropGetInt(drawing, DR_PROP_DRW_WIDTH_MODE);
    if (const os::HMENU menu = os::GetMenu(mainWindow)) {
        for (int k = 0; k < 3; ++k)
            os::CheckMenuItem(menu, kLineWidthItems[k], os::MF_BYCOMMAND | (current == k ? os::MF_CHECKED : os::MF_UNCHECKED));
        os::EnableMenuItem(menu, ID_LW_SCALE,
                           os::MF_BYCOMMAND | (current == 2 ? os::MF_ENABLED : os::MF_DISABLED | os::MF_GRAYED));
    }
    drWndRedraw(cadWindow);
}

void PromptLineWidthScale() {
    FerroluxApp& app = theApp;
    char16_t text[kScaleTextCapacity];
    FormatDouble(drPropGetFloat(app.Drawing(), DR_PROP_DRW_WIDTH_SCALE), text, kScaleTextCapacity, 3, false, false);
    drPropPutStr(nullptr, DR_PROP_VALUE_BOX_TEXT, text);
    if (!drDgGetValue(app.CadWindow(), -1, -1, u"Title", u"Prompt")) return;
    // The entered text may be far longer than the buffer: only what fits is
    // read.
    const char16_t* entered = drPropGetStr(nullptr, DR_PROP_VALUE_BOX_TEXT);
    size_t n = 0;
    for (; entered && entered[n] && n + 1 < kScaleTextCapacity; ++n) text[n] = entered[n];
    text[n] = 0;
    drPropPutFloat(app.Drawing(), DR_PROP_DRW_WIDTH_SCALE, ParseLeadingDouble(text));
    drWndRedraw(app.CadWindow());
}

void ToggleRulers() { theApp.SetRulersOn(ToggleWindowProperty(DR_PROP_WND_RULERS, ID_RULERS)); }

void ToggleMagnifier() {
    theApp.SetMagnifierOn(ToggleWindowProperty(DR_PROP_WND_MAGNIFIER, ID_MAGNIFIER));
    drWndRedraw(theApp.CadWindow());
}

void ToggleNavigator() {
    theApp.SetNavigatorOn(ToggleWindowProperty(DR_PROP_WND_NAVIGATOR, ID_NAVIGATOR));
    drWndRedraw(theApp.CadWindow());
}

void TogglePropertyPanel() {
    FerroluxApp& app = theApp;
    const bool on = !app.PropPanelShown();
    app.SetPropPanelShown(on);
    drPropPutBool(app.PropPanel(), DR_PROP_PANEL_SHOWN, on ? 1 : 0);
    LayoutMainWindow(0, 0, 0, false);
    if (on) drPropsUpdate(app.PropPanel(), 1);
    // The toolbar's button ID_PROPS follows once the toolbar has its buttons.
    CheckItem(ID_PROPS, on);
    os::InvalidateRect(app.MainWindow(), nullptr, false);
}
