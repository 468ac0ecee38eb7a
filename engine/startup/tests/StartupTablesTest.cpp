// What the engine's start-up leaves behind for a host: every seam a lower
// layer calls is filled, and every window command number of the public
// header runs something in a new CAD window.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "DraftelCore.h"
#include "api/DrApiHooks.h"
#include "api/transforms/GridTransforms.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrCommandsHooks.h"
#include "commands/framework/DrDialogEntries.h"
#include "database/DrDatabaseHooks.h"
#include "dialogs/frame/DrDialogsHooks.h"
#include "entities/DrEntitiesHooks.h"
#include "entities/hatch/DrHatchHooks.h"
#include "environment/DrEnvironmentHooks.h"
#include "environment/DrRememberDrawing.h"
#include "tin/TinWindowOps.h"
#include "view/DrWindowHooks.h"
#include "core/headless.h"
#include "core/os.h"
#include "startup/EngineStartup.h"
#include "view/DrWindow.h"

namespace {

// Starts the engine and then inspects what is installed: first the tables of function pointers
// through which layers call each other, then the commands of a freshly created window. Each test
// calls StartEngine itself, so none depends on another having run. For the commands, the public
// header is parsed as text into name and number pairs, and each number must either be found in the
// window or belong to a fixed set that works without a command object. The names are carried along
// so that a failure can say which constant or slot is at fault.
struct PublicCommand {
    std::string name;
    int32_t id = 0;
};

// Every DR_CMD_ constant of the public header, read from its text so that a
// constant added later is checked too (tests run from engine/startup).
std::vector<PublicCommand> PublicCommands() {
    // The path is relative to the working directory. Started elsewhere, the stream does not open,
    // the text is empty and so is the result; the size check in the command test turns that into a
    // failure instead of a loop over nothing.
    std::ifstream in("../api/include/DraftelCore.h");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Captures the name and a run of decimal digits, so the header has to give its command numbers
    // as plain decimal literals. A constant defined through another constant's name would not be
    // matched and would go unchecked.
    const std::regex constant(R"(\b(DR_CMD_\w+)\s*=\s*(\d+))");
    std::vector<PublicCommand> found;
    // The iterator refers to both the text and the pattern while it advances, so both are named
    // locals that outlive the loop. A default-constructed iterator marks the end.
    for (auto m = std::sregex_iterator(text.begin(), text.end(), constant); m != std::sregex_iterator(); ++m)
        found.push_back({(*m)[1].str(), int32_t(std::stoi((*m)[2].str()))});
    return found;
}

// The numbers drWndExeCommand carries out itself (files, the layer-order
// window) and those ExecuteCommand carries out without a command object
// (view, magnifier, cancel).
bool CarriedOutWithoutACommand(int32_t id) {
    // Adding a number here exempts it from needing a command object, so it belongs here only if
    // one of the two callers named above really handles it.
    const int32_t own[] = {DR_CMD_SAVE,        DR_CMD_SAVE_AS, DR_CMD_NEW,         DR_CMD_OPEN,
                           DR_CMD_OPEN_RECENT, DR_CMD_INSERT,  DR_CMD_LAYER_ORDER, kCmdCancel};
    for (int32_t number : own)
        if (id == number) return true;
    // Both ranges include their ends and rely on the constants between them being consecutive. A
    // new number placed inside either range would pass without a command object.
    return (id >= kCmdZoomIn && id <= kCmdPanDown) || (id >= kCmdMagnifierOn && id <= kCmdMagnifierZoomLast);
}

// Every slot of the layers' hooks tables is filled, but the block painter,
// which is the window's own (paintBlock is a test's probe); the slots are
// those docs/engine-startup.md lists (scripts/list_hooks.py).
TEST(StartupTables, EveryHooksTableSlotIsFilled) {
    StartEngine();
    const DrDatabaseHooks& db = DatabaseHooks();
    const DrEntitiesHooks& ent = EntitiesHooks();
    const DrViewHooks& view = ViewHooks();
    // The slots have different signatures, so each is cast to a plain pointer that is compared
    // with null and not called. The table is kept by hand: a slot added to one of the hooks
    // structures is not covered until it gets a row here.
    const struct {
        const char* name;
        const void* slot;
    } slots[] = {
        {"entityReadFixup", (void*)db.entityReadFixup},
        {"blockRefAccess.getBlock", (void*)db.blockRefAccess.getBlock},
        {"blockRefAccess.setBlock", (void*)db.blockRefAccess.setBlock},
        {"refilledBlock", (void*)db.refilledBlock},
        {"askReloadBlock", (void*)db.askReloadBlock},
        {"entityIntersector", (void*)db.entityIntersector},
        {"explode.toPolylines", (void*)db.explode.toPolylines},
        {"explode.makeEntities", (void*)db.explode.makeEntities},
        {"isBarcodeKind", (void*)db.isBarcodeKind},
        {"fonts.createFont", (void*)db.fonts.createFont},
        {"fonts.measureFace", (void*)db.fonts.measureFace},
        {"fonts.fontsFolder", (void*)db.fonts.fontsFolder},
        {"previewSample", (void*)db.previewSample},
        {"imageRecords", (void*)db.imageRecords},
        {"xrefCache", (void*)db.xrefCache},
        {"terrainSection", (void*)db.terrainSection},
        {"plugFiles", (void*)db.plugFiles},
        {"recentFile", (void*)db.recentFile},
        {"layerListener", (void*)db.layerListener},
        {"progressBoxes", (void*)db.progressBoxes},
        {"polylineOffset", (void*)ent.polylineOffset},
        {"chainCurves", (void*)ent.chainCurves},
        {"ecwMessage", (void*)ent.ecwMessage},
        {"commands.handleMessage", (void*)view.commands.handleMessage},
        {"commands.endCommand", (void*)view.commands.endCommand},
        {"commands.executeCommand", (void*)view.commands.executeCommand},
        {"commands.clearSelection", (void*)view.commands.clearSelection},
        {"commands.snapPoint", (void*)view.commands.snapPoint},
        {"commands.drawSelectionWindow", (void*)view.commands.drawSelectionWindow},
        {"commands.drawGripDrag", (void*)view.commands.drawGripDrag},
        {"commands.drawCornerMarks", (void*)view.commands.drawCornerMarks},
        {"commands.drawSnapMarker", (void*)view.commands.drawSnapMarker},
        {"host.updatePropWnd", (void*)view.host.updatePropWnd},
        {"host.terrainModel", (void*)view.host.terrainModel},
        {"host.engineCaption", (void*)view.host.engineCaption},
        {"host.windowDeleted", (void*)view.host.windowDeleted},
        {"painters.selectionGrips", (void*)view.painters.selectionGrips},
        {"painters.commandOverlay", (void*)view.painters.commandOverlay},
        {"painters.tracking", (void*)view.painters.tracking},
        {"navigator", (void*)view.navigator},
        {"cameraFrames", (void*)view.cameraFrames},
    };
    // EXPECT rather than ASSERT, so that one run names every empty slot instead of stopping at the
    // first.
    for (const auto& s : slots) EXPECT_NE(s.slot, nullptr) << s.name;
    // Expected to be empty, so a test in the same process that installs this probe has to take it
    // out again.
    EXPECT_EQ(view.painters.paintBlock, nullptr);
    // A container and not a pointer, hence its own check: it only has to hold something here, and
    // the command test below looks at the individual numbers.
    EXPECT_FALSE(view.commandTable.empty());
}

// The seams of the other layers that a lower layer reads back; those it keeps
// to itself are checked by what they do in the layers' own tests.
TEST(StartupTables, EverySeamIsFilled) {
    StartEngine();
// The two entry lists are macros that apply a given macro to each of their entries, so a dialog
// entry added to a list is checked here with no change to this test. The parameter lists must
// match what each list passes, even though only the name is used; entries without a result pass
// neither a result type nor a cancelled value.
#define DR_CHECK_ENTRY(result, name, cancelled, params, args) EXPECT_NE(DialogEntries().name, nullptr) << #name;
#define DR_CHECK_ENTRY_VOID(name, params, args) EXPECT_NE(DialogEntries().name, nullptr) << #name;
    DR_DIALOG_ENTRIES(DR_CHECK_ENTRY)
    DR_DIALOG_ENTRIES_VOID(DR_CHECK_ENTRY_VOID)
#undef DR_CHECK_ENTRY
#undef DR_CHECK_ENTRY_VOID

    const TinWindowOps& terrain = TinWindowHooks();
    const DrApiHooks& api = ApiHooks();
    const GridViewPort& grid = GridViewHooks();
    // Most of these are fields read from a table, but GetBlockRefMaker is called and its return
    // value is what must not be null.
    for (const void* slot :
         {(void*)EnvironmentHooks().windowPicture, (void*)GetBlockRefMaker(), (void*)terrain.loadPoints,
          (void*)terrain.bndAuto, (void*)terrain.fileSave, (void*)terrain.fileLoad, (void*)terrain.cancelled,
          (void*)api.valueBox, (void*)api.openDrawing, (void*)api.saveDrawing, (void*)api.recentFile,
          (void*)api.commandLine, (void*)grid.isWindow, (void*)grid.showGrid})
        EXPECT_NE(slot, nullptr);

    const DrCommandsHooks& commands = CommandsHooks();
    const DrDialogsHooks& dialogs = DialogsHooks();
    // The same kind of hand-kept table as in the test above: a slot added to the command or dialog
    // hooks needs a row of its own.
    const struct {
        const char* name;
        const void* slot;
    } slots[] = {
        {"builtInText", (void*)commands.builtInText},
        {"settingsReach.lastDir", (void*)commands.settingsReach.lastDir},
        {"settingsReach.pointsDir", (void*)commands.settingsReach.pointsDir},
        {"settingsReach.clipPictureBase", (void*)commands.settingsReach.clipPictureBase},
        {"settingsReach.clipPictureExt", (void*)commands.settingsReach.clipPictureExt},
        {"settingsReach.clipPictureNumber", (void*)commands.settingsReach.clipPictureNumber},
        {"plainEnvironment.engineFolder", (void*)commands.plainEnvironment.engineFolder},
        {"plainEnvironment.undoMessages", (void*)commands.plainEnvironment.undoMessages},
        {"pluginsDialog", (void*)commands.pluginsDialog},
        {"tabInput", (void*)commands.tabInput},
        {"terrainCommand", (void*)commands.terrainCommand},
        {"terrainKey", (void*)commands.terrainKey},
        {"pointsFile", (void*)commands.pointsFile},
        {"polylineEnter", (void*)commands.polylineEnter},
        {"imageScanner.acquire", (void*)dialogs.imageScanner.acquire},
        {"imageScanner.processMessage", (void*)dialogs.imageScanner.processMessage},
        {"imageScanner.active", (void*)dialogs.imageScanner.active},
        {"loadPalette", (void*)dialogs.loadPalette},
        {"savePalette", (void*)dialogs.savePalette},
    };
    for (const auto& s : slots) EXPECT_NE(s.slot, nullptr) << s.name;
}

TEST(StartupTables, EveryPublicCommandNumberHasItsCommandInANewWindow) {
    StartEngine();
    // Declared before the windows so that it is destroyed after them: both are created and removed
    // while the session is alive, and no display is needed.
    os::headless::Session session;
    os::WNDCLASSEX wc;
    // The host window serves only as a parent, so default message handling is enough. The class
    // has to be registered under the same name that the creation call below uses.
    wc.lpfnWndProc = &os::DefWindowProc;
    wc.lpszClassName = u"StartupTablesHost";
    os::RegisterClassEx(&wc);
    const os::HWND host = os::CreateWindowEx(0, u"StartupTablesHost", u"Host", os::WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                                             nullptr, nullptr, nullptr, nullptr);
    // The command lookup belongs to a window, so a real one is created, and nothing is run in it
    // beforehand: the commands found are those a new window starts with.
    DrWindow* window = DrWindow::Create(host, 0, 0, 0, 300, 200, 0);
    ASSERT_NE(window, nullptr);
    const std::vector<PublicCommand> commands = PublicCommands();
    // Guards the loop below, which would pass without checking anything if the header had not been
    // read or the pattern had stopped matching.
    ASSERT_GT(commands.size(), 100u);
    for (const PublicCommand& c : commands)
        EXPECT_TRUE(window->FindCommand(c.id) || CarriedOutWithoutACommand(c.id)) << c.name << " = " << c.id;
    // The CAD window is deleted before the host, since it was created with the host's handle as
    // its parent.
    DrWindow::Delete(window);
    os::DestroyWindow(host);
}

}  // namespace
