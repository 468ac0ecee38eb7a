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
#include "core/os.h"
#include "support/PathBytes.h"
#include "support/TextForms.h"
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

// Without a menu on the main window nothing happens, so callers need no test of their own.
void CheckItem(uint32_t item, bool on) {
    if (const os::HMENU menu = os::GetMenu(theApp.MainWindow()))
        os::CheckMenuItem(menu, item, os::MF_BYCOMMAND | (on ? os::MF_CHECKED : os::MF_UNCHECKED));
}

// A window property toggled with host events off, so the engine's own state
// event does not come back for it.
bool ToggleWindowProperty(int32_t property, uint32_t item) {
    // The new value is the opposite of what the engine's property holds now, not of the
    // application's copy, so a copy that lags behind cannot turn the toggle the wrong way.
    const bool on = !drPropGetBool(theApp.CadWindow(), property);
    // The former setting is kept and put back, not simply switched on, so a caller that had
    // already turned events off still finds them off afterwards.
    const int32_t previous = drEventsEnable(0);
    drPropPutBool(theApp.CadWindow(), property, on ? 1 : 0);
    drEventsEnable(previous);
    CheckItem(item, on);
    // The callers store this value as the application's copy of the state. With events off, no
    // engine event updates that copy.
    return on;
}

// The window's place has to be read while the window still exists, so it is kept before the close
// check, even if the user then cancels. A maximized window is skipped, and the place kept earlier
// stays. The window is destroyed only when CloseMainDrawing agrees.
void Exit(uint32_t) {
    FerroluxApp& app = theApp;
    if (!app.Maximized()) app.KeepPlaceOf(app.MainWindow());
    if (CloseMainDrawing()) os::DestroyWindow(app.MainWindow());
}

// The mode is the distance from the first line-width item: ID_LW_THIN gives 0, and an identifier
// two higher gives 2. The three identifiers must therefore stay consecutive and in the order of
// kLineWidthItems.
void LineWidthMode(uint32_t id) { theApp.SetLineWidthMode(int(id - kLineWidthItems[0])); }
void LineWidthScale(uint32_t) { PromptLineWidthScale(); }
// Like its neighbours, this wrapper only drops the identifier, so that a function without
// arguments fits the handler type of the table.
void Rulers(uint32_t) { ToggleRulers(); }
void Magnifier(uint32_t) { ToggleMagnifier(); }
void Navigator(uint32_t) { ToggleNavigator(); }
void Properties(uint32_t) { TogglePropertyPanel(); }

// An engine command; with `caption` the title is refreshed afterwards.
constexpr CommandEntry Engine(uint32_t id, int32_t command, int32_t parameter = 0, bool caption = false) {
    // First and last are the same, so the entry matches one identifier, and the parameter is
    // passed on exactly as written in the table.
    return {id, id, command, parameter, false, caption, nullptr};
}
// A range of identifiers, the parameter counting from the first.
constexpr CommandEntry EngineRange(uint32_t first, uint32_t last, int32_t command, int32_t offset = 0) {
    // The offset is the parameter of the first identifier. The align commands use offset 1, so
    // ID_ALIGN_LEFT runs with 1 and the identifier two above it with 3.
    return {first, last, command, offset, true, false, nullptr};
}
// The engine command 0 marks the entry as one without an engine call, which is what EngineCallOf
// tests. A handler may serve a whole range, since it receives the identifier itself.
constexpr CommandEntry Handler(uint32_t first, uint32_t last, void (*handler)(uint32_t)) {
    return {first, last, 0, 0, false, false, handler};
}

// The table is searched from the top and the first match wins, so a new range must not cover
// identifiers that have their own entry further down. An entry without a handler needs an engine
// command other than 0. A range is right only where the identifiers run in the same order as the
// engine's parameters; the copy and draw-order items spell out each parameter instead, so their
// identifiers may have any values.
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
    Engine(ID_CBCUT, DR_CMD_CLIPBOARD_CUT),
    Engine(ID_CBCOPY, DR_CMD_CLIPBOARD_COPY),
    Engine(ID_CBPASTE, DR_CMD_CLIPBOARD_PASTE),
    Engine(ID_ZOOMEXT, DR_CMD_ZOOM_EXTENTS),
    Engine(ID_ZOOMWIN, DR_CMD_ZOOM_WINDOW),
    Engine(ID_ZOOMPREV, DR_CMD_ZOOM_PREVIOUS),
    Engine(ID_ZOOMSEL, DR_CMD_ZOOM_SELECTION),
    Handler(ID_PROPS, ID_PROPS, &Properties),
    Handler(ID_MAGNIFIER, ID_MAGNIFIER, &Magnifier),
    Handler(ID_NAVIGATOR, ID_NAVIGATOR, &Navigator),
    Handler(ID_RULERS, ID_RULERS, &Rulers),
    Engine(ID_GRID, DR_CMD_GRID),
    Handler(ID_LW_THIN, ID_LW_PIXEL, &LineWidthMode),
    Handler(ID_LW_SCALE, ID_LW_SCALE, &LineWidthScale),
    Engine(ID_COLORS, DR_CMD_COLORS),
    Engine(ID_LAYERS, DR_CMD_LAYERS),
    Engine(ID_LAYERORD, DR_CMD_LAYER_ORDER),
    Engine(ID_LINETYPES, DR_CMD_LINETYPES),
    Engine(ID_TSTYLES, DR_CMD_TEXT_STYLES),
    Engine(ID_PSTYLES, DR_CMD_POINT_STYLES),
    Engine(ID_DIMSTYLES, DR_CMD_DIM_STYLES),
    Engine(ID_MLSTYLES, DR_CMD_MULTILINE_STYLES),
    Engine(ID_IMAGES, DR_CMD_IMAGES),
    Engine(ID_LAYOUTS, DR_CMD_LAYOUTS),
    Engine(ID_BLOCKS, DR_CMD_BLOCKS),
    Engine(ID_CREBLOCK, DR_CMD_CREATE_BLOCK),
    Engine(ID_XREFS, DR_CMD_XREFS),
    Engine(ID_DRWPROPS, DR_CMD_DRAWING_PROPERTIES),
    Engine(ID_SELOPTS, DR_CMD_SELECTION_OPTIONS),
    // Draw.
    Engine(ID_POINT, DR_CMD_POINT),
    Engine(ID_LINE, DR_CMD_LINE),
    Engine(ID_RAY, DR_CMD_CONSTRUCTION_LINE, 1001),
    Engine(ID_XLINE, DR_CMD_CONSTRUCTION_LINE, 1000),
    Engine(ID_POLYLINE, DR_CMD_POLYLINE),
    Engine(ID_SPLINE, DR_CMD_SPLINE),
    Engine(ID_RPOLYGON, DR_CMD_REGULAR_POLYGON),
    Engine(ID_MLINE, DR_CMD_MULTILINE),
    Engine(ID_SKETCH, DR_CMD_SKETCH),
    EngineRange(ID_RECT, ID_RECT_CSA, DR_CMD_RECTANGLE),
    EngineRange(ID_CIRCLE, ID_CIRCLE_3P, DR_CMD_CIRCLE),
    EngineRange(ID_ARC, ID_ARC_CONT, DR_CMD_ARC),
    EngineRange(ID_ELLIPSE, ID_ELL_RECT, DR_CMD_ELLIPSE),
    Engine(ID_SPIRAL, DR_CMD_SPIRAL),
    Engine(ID_TEXT, DR_CMD_TEXT),
    Engine(ID_MTEXT, DR_CMD_MULTILINE_TEXT),
    Engine(ID_ARCTEXT, DR_CMD_ARC_TEXT),
    Engine(ID_TEXTWIN, DR_CMD_TEXT_WINDOW),
    EngineRange(ID_BARCODE, ID_BARCODE_DATAMATRIX, DR_CMD_BARCODE),
    Engine(ID_BARCODE_DATAMATRIX_RECT, DR_CMD_BARCODE, 10),
    Engine(ID_DIMLIN, DR_CMD_DIM_LINEAR),
    Engine(ID_DIMALI, DR_CMD_DIM_ALIGNED),
    Engine(ID_DIMORD, DR_CMD_DIM_ORDINATE),
    Engine(ID_DIMRAD, DR_CMD_DIM_RADIUS),
    Engine(ID_DIMDIAM, DR_CMD_DIM_DIAMETER),
    Engine(ID_DIMANG, DR_CMD_DIM_ANGULAR),
    Engine(ID_LEADER, DR_CMD_LEADER),
    Engine(ID_ARROW, DR_CMD_ARROW),
    Engine(ID_HATCH, DR_CMD_HATCH),
    Engine(ID_VIEWPORT, DR_CMD_VIEWPORT),
    Engine(ID_INSBLOCK, DR_CMD_INSERT_BLOCK),
    Engine(ID_IMAGE, DR_CMD_IMAGES),
    Engine(ID_ECW, DR_CMD_ECW_IMAGE),
    // Terrain model.
    Engine(ID_TIN_LOAD, DR_CMD_TIN_LOAD),
    Engine(ID_TIN_SAVE, DR_CMD_TIN_SAVE),
    Engine(ID_TIN_CLEAR, DR_CMD_TIN_CLEAR),
    Engine(ID_TIN_PROP, DR_CMD_TIN_PROPERTIES),
    Engine(ID_TIN_LOADPT, DR_CMD_TIN_LOAD_POINTS),
    Engine(ID_TIN_ADDPT, DR_CMD_TIN_ADD_POINT),
    Engine(ID_TIN_DELPT, DR_CMD_TIN_DELETE_POINT),
    Engine(ID_TIN_DELPTDUP, DR_CMD_TIN_DELETE_DUPLICATE_POINTS),
    Engine(ID_TIN_EDITPT, DR_CMD_TIN_EDIT_POINT),
    Engine(ID_TIN_SWAPTR, DR_CMD_TIN_SWAP_TRIANGLES),
    Engine(ID_TIN_TODRW, DR_CMD_TIN_TO_DRAWING),
    Engine(ID_TIN_BNDDEF, DR_CMD_TIN_BOUNDARY_DEFINE),
    Engine(ID_TIN_BNDAUTO, DR_CMD_TIN_BOUNDARY_AUTO),
    Engine(ID_TIN_BNDCLR, DR_CMD_TIN_BOUNDARY_CLEAR),
    Engine(ID_TIN_TRANG, DR_CMD_TIN_TRIANGULATE),
    Engine(ID_TIN_BND_DELPT, DR_CMD_TIN_BOUNDARY_DELETE_POINT),
    Engine(ID_TIN_BND_DELTR, DR_CMD_TIN_BOUNDARY_DELETE_TRIANGLE),
    Engine(ID_TIN_BNDSAVE, DR_CMD_TIN_BOUNDARY_SAVE),
    Engine(ID_TIN_DELTRALL, DR_CMD_TIN_DELETE_ALL_TRIANGLES),
    Engine(ID_TIN_DELTR, DR_CMD_TIN_DELETE_TRIANGLE),
    Engine(ID_TIN_ZOOMEXT, DR_CMD_TIN_ZOOM_EXTENTS),
    // Modify and tools.
    Engine(ID_ERASE, DR_CMD_ERASE),
    Engine(ID_COPY, DR_CMD_COPY, 0),
    Engine(ID_COPY_MOVE, DR_CMD_COPY, 1),
    Engine(ID_COPY_ROTATE, DR_CMD_COPY, 2),
    Engine(ID_COPY_SCALE, DR_CMD_COPY, 3),
    Engine(ID_COPY_MIRROR, DR_CMD_COPY, 4),
    Engine(ID_COPY_ARRRECT, DR_CMD_COPY, 5),
    Engine(ID_COPY_ARRCIRC, DR_CMD_COPY, 6),
    Engine(ID_EXPLODE, DR_CMD_EXPLODE),
    Engine(ID_SPLIT, DR_CMD_SPLIT),
    Engine(ID_MOVE, DR_CMD_MOVE),
    Engine(ID_ROTATE, DR_CMD_ROTATE),
    Engine(ID_SCALE, DR_CMD_SCALE),
    Engine(ID_MIRROR, DR_CMD_MIRROR),
    Engine(ID_OFFSET, DR_CMD_OFFSET),
    Engine(ID_TRIM, DR_CMD_TRIM),
    Engine(ID_EXTEND, DR_CMD_EXTEND),
    Engine(ID_BREAK, DR_CMD_BREAK),
    Engine(ID_JOIN, DR_CMD_JOIN),
    Engine(ID_FILLET, DR_CMD_FILLET),
    Engine(ID_ORDER, DR_CMD_DRAW_ORDER, 0),
    Engine(ID_ORDER_FRONT, DR_CMD_DRAW_ORDER, 1),
    Engine(ID_ORDER_BACK, DR_CMD_DRAW_ORDER, 2),
    Engine(ID_ORDER_ABOVE, DR_CMD_DRAW_ORDER, 3),
    Engine(ID_ORDER_UNDER, DR_CMD_DRAW_ORDER, 4),
    Engine(ID_ORDER_SWAP, DR_CMD_DRAW_ORDER, 5),
    EngineRange(ID_ALIGN_LEFT, ID_ALIGN_CENY, DR_CMD_ALIGN, 1),
    Engine(ID_MOVEKB, DR_CMD_KEYBOARD_MOVE),
    Engine(ID_DIST, DR_CMD_DISTANCE),
    Engine(ID_AREA, DR_CMD_AREA),
    Engine(ID_SCALEBLK, DR_CMD_SCALE_BLOCK),
    Engine(ID_MAKERASTER, DR_CMD_MAKE_RASTER),
    Engine(ID_PLUGINS, DR_CMD_PLUGINS),
};

// Drawing's name for the save prompt: its file name as a user reads it, or
// the engine's name of an unnamed drawing.
std::u16string DrawingName() {
    // A null or empty file name counts as unnamed. The result is a string of its own, so it does
    // not depend on how long the engine keeps its text.
    const char16_t* name = drPropGetStr(theApp.Drawing(), DR_PROP_DRW_FILE_NAME);
    if (name && *name) return DisplayedPath(name);
    const char16_t* noName = drStrGet(u"APP_NONAME");
    return noName ? noName : u"";
}

}  // namespace

const CommandEntry* FindCommand(uint32_t id) {
    // Both ends of a range belong to it. The search is linear, which is enough for one lookup per
    // menu or toolbar command.
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [id](const CommandEntry& e) { return id >= e.first && id <= e.last; });
    return it == std::end(kCommands) ? nullptr : &*it;
}

std::optional<EngineCall> EngineCallOf(uint32_t id) {
    const CommandEntry* entry = FindCommand(id);
    if (!entry || !entry->engineCommand) return std::nullopt;
    // FindCommand has already ensured that the identifier is not below the first, so the unsigned
    // difference cannot wrap. For the third identifier of the rectangle range it is 2, and the
    // parameter becomes 0 + 2.
    const int32_t parameter = entry->parameter + (entry->parameterFromId ? int32_t(id - entry->first) : 0);
    return EngineCall{entry->engineCommand, parameter};
}

// False means that the identifier has no entry here, and the caller can treat the message as not
// handled. True means only that something ran, not that it succeeded or that the user went through
// with it.
bool FerroluxApp::OnCommand(uint32_t id) {
    const CommandEntry* entry = FindCommand(id);
    if (!entry) return false;
    if (entry->handler) {
        entry->handler(id);
        return true;
    }
    // The result is used without a test: the entry exists and has no handler, so it must carry an
    // engine command other than 0. A table entry with neither would break this.
    const EngineCall call = *EngineCallOf(id);
    drWndExeCommand(cadWindow, call.command, call.parameter);
    if (entry->refreshesCaption) UpdateCaption();
    return true;
}

// True means that the caller may replace or close the drawing: there is none, it is unmodified, it
// was saved, or the user chose No. On false the caller must stop and leave the drawing as it is.
bool FerroluxApp::PromptSaveChanges() {
    if (!drawing || !drPropGetBool(drawing, DR_PROP_DRW_MODIFIED)) return true;
    const std::u16string name = DrawingName();
    // The translated text serves as a format string, so its conversions are checked before it is
    // used.
    const char16_t* translated = drStrGet(u"APP_SAVECHANGES");
    // A translation with other conversions would read arguments that are not
    // there: the default stands in for it.
    const char16_t* format = translated && TakesOneText(translated) ? translated : kSaveChangesDefault;
    std::u16string text = FormatOneText(format, name);
    // At most 1023 units are shown.
    if (text.size() > 1023) text.resize(1023);
    // MessageBox returns 0 when it cannot be shown. That counts as Cancel, because nobody has
    // agreed to lose the changes.
    const int answer = os::MessageBox(mainWindow, text.c_str(), kProductName, os::MB_YESNOCANCEL | os::MB_ICONQUESTION);
    // The box took the focus, so it goes back to the CAD window whatever the answer was, before
    // any of the returns below.
    drWndSetFocus(cadWindow);
    if (answer == os::IDCANCEL || answer == 0) return false;
    // A save that fails returns false like Cancel does, so the caller does not discard a drawing
    // that never reached the disk.
    if (answer == os::IDYES) return drDrwSave(drawing, u"<Origin>", 1, cadWindow) != 0;
    return true;
}

// The order matters: when the engine window refuses, the && stops there and the user is not asked
// about saving for a close that will not happen.
bool CloseMainDrawing() { return drWndOnClose(theApp.CadWindow()) != 0 && theApp.PromptSaveChanges(); }

// The question about changes comes first, since loading replaces the content of the same drawing
// object.
void FerroluxApp::OpenDrawing() {
    if (!PromptSaveChanges()) return;
    // A cancelled dialog also makes the load return 0, but it is no error and shows no message.
    if (!drDrwLoad(drawing, u"", cadWindow) && drGetErrorCode() != kErrorCancelled) {
        // The engine's own text, if there is one, goes on the first line and the fixed sentence
        // below it. Without one the fixed sentence stands alone, with no empty line above.
        const char16_t* error = drGetErrorStr();
        std::u16string text = error ? error : u"";
        if (!text.empty()) text += u"\n";
        text += u"Could not load the file.";
        os::MessageBox(mainWindow, text.c_str(), kProductName, os::MB_OK | os::MB_ICONERROR);
        drWndSetFocus(cadWindow);
    }
    // The caption is refreshed after a failed or cancelled load too, so it follows whatever the
    // drawing object holds now.
    UpdateCaption();
}

void FerroluxApp::NewDrawing() {
    if (!PromptSaveChanges()) return;
    drDrwNew(drawing, u"", cadWindow);
    UpdateCaption();
}

// True tells the caller that the key is used up. That holds even when the user cancels the save
// prompt, so the key is not handed on to a second action.
bool FerroluxApp::OnKeyDown(uint32_t key) {
    // GetKeyState sets the high bit while a key is down, which makes the result negative; zero or
    // more means that Ctrl is up.
    if (os::GetKeyState(int(os::VK_CONTROL)) >= 0) return false;
    // The virtual-key codes of letters equal their capital ASCII letters, so this matches with or
    // without Shift.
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

// A negative mode changes nothing in the drawing and only brings the menu in line with it, for
// example after another drawing was loaded.
void FerroluxApp::SetLineWidthMode(int mode) {
    if (mode >= 0) drPropPutInt(drawing, DR_PROP_DRW_WIDTH_MODE, mode);
    // The mode is read back from the drawing, so the check marks show what the engine holds and
    // not what was asked for.
    const int current = drPropGetInt(drawing, DR_PROP_DRW_WIDTH_MODE);
    if (const os::HMENU menu = os::GetMenu(mainWindow)) {
        for (int k = 0; k < 3; ++k)
            os::CheckMenuItem(menu, kLineWidthItems[k],
                              os::MF_BYCOMMAND | (current == k ? os::MF_CHECKED : os::MF_UNCHECKED));
        // The scale item can be chosen only in mode 2, the one of ID_LW_PIXEL; in the other modes
        // it is greyed.
        os::EnableMenuItem(menu, ID_LW_SCALE,
                           os::MF_BYCOMMAND | (current == 2 ? os::MF_ENABLED : os::MF_DISABLED | os::MF_GRAYED));
    }
    drWndRedraw(cadWindow);
}

void PromptLineWidthScale() {
    FerroluxApp& app = theApp;
    char16_t text[kScaleTextCapacity];
    FormatDouble(drPropGetFloat(app.Drawing(), DR_PROP_DRW_WIDTH_SCALE), text, kScaleTextCapacity, 3, false, false);
    // The value box takes its start text from a property without an object and leaves the entry in
    // the same place, so it must be filled before the dialog and read right after it.
    drPropPutStr(nullptr, DR_PROP_VALUE_BOX_TEXT, text);
    if (!drDgGetValue(app.CadWindow(), -1, -1, u"Title", u"Prompt")) return;
    // The entered text may be far longer than the buffer: only what fits is
    // read.
    const char16_t* entered = drPropGetStr(nullptr, DR_PROP_VALUE_BOX_TEXT);
    // The loop leaves room for the terminator: of an entry of 40 units the first 31 are kept. A
    // null text leaves the buffer empty.
    size_t n = 0;
    for (; entered && entered[n] && n + 1 < kScaleTextCapacity; ++n) text[n] = entered[n];
    text[n] = 0;
    drPropPutFloat(app.Drawing(), DR_PROP_DRW_WIDTH_SCALE, ParseLeadingDouble(text));
    drWndRedraw(app.CadWindow());
}

// The engine property, the menu check and the application's copy change together. The other two
// view toggles do the same and then redraw the CAD window.
void ToggleRulers() { theApp.SetRulersOn(ToggleWindowProperty(DR_PROP_WND_RULERS, ID_RULERS)); }

void ToggleMagnifier() {
    theApp.SetMagnifierOn(ToggleWindowProperty(DR_PROP_WND_MAGNIFIER, ID_MAGNIFIER));
    drWndRedraw(theApp.CadWindow());
}

void ToggleNavigator() {
    theApp.SetNavigatorOn(ToggleWindowProperty(DR_PROP_WND_NAVIGATOR, ID_NAVIGATOR));
    drWndRedraw(theApp.CadWindow());
}

// Unlike the view toggles, the new state comes from the application's own flag. Flag and panel
// property are both set before the layout runs, so it works with the new state.
void TogglePropertyPanel() {
    FerroluxApp& app = theApp;
    const bool on = !app.PropPanelShown();
    app.SetPropPanelShown(on);
    drPropPutBool(app.PropPanel(), DR_PROP_PANEL_SHOWN, on ? 1 : 0);
    LayoutMainWindow(0, 0, 0, false);
    // The panel's content is brought up to date only when it appears; a hidden panel is left as it
    // is.
    if (on) drPropsUpdate(app.PropPanel(), 1);
    // The toolbar's button ID_PROPS follows once the toolbar has its buttons.
    CheckItem(ID_PROPS, on);
    os::InvalidateRect(app.MainWindow(), nullptr, false);
}
