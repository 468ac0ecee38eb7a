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
#include "commands/framework/DrDialogEntries.h"
#include "database/drawing/DrDrawingLinks.h"
#include "database/entity/DrDbEntity.h"
#include "database/styles/DrFontLink.h"
#include "database/tables/DrImageRecordFactory.h"
#include "entities/hatch/DrHatchHooks.h"
#include "environment/DrRememberDrawing.h"
#include "tin/TinWindowOps.h"
#include "view/DrPaintContext.h"
#include "view/DrWindowHooks.h"
#include "core/headless.h"
#include "core/os.h"
#include "startup/EngineStartup.h"
#include "view/DrWindow.h"

namespace {

struct PublicCommand {
    std::string name;
    int32_t id = 0;
};

// Every DR_CMD_ constant of the public header, read from its text so that a
// constant added later is checked too (tests run from engine/startup).
std::vector<PublicCommand> PublicCommands() {
    std::ifstream in("../api/include/DraftelCore.h");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::regex constant(R"(\b(DR_CMD_\w+)\s*=\s*(\d+))");
    std::vector<PublicCommand> found;
    for (auto m = std::sregex_iterator(text.begin(), text.end(), constant); m != std::sregex_iterator(); ++m)
        found.push_back({(*m)[1].str(), int32_t(std::stoi((*m)[2].str()))});
    return found;
}

// The numbers drWndExeCommand carries out itself (files, the layer-order
// window) and those ExecuteCommand carries out without a command object
// (view, magnifier, cancel).
bool CarriedOutWithoutACommand(int32_t id) {
    const int32_t own[] = {DR_CMD_SAVE,        DR_CMD_SAVE_AS, DR_CMD_NEW,         DR_CMD_OPEN,
                           DR_CMD_OPEN_RECENT, DR_CMD_INSERT,  DR_CMD_LAYER_ORDER, kCmdCancel};
    for (int32_t number : own)
        if (id == number) return true;
    return (id >= kCmdZoomIn && id <= kCmdPanDown) || (id >= kCmdMagnifierOn && id <= kCmdMagnifierZoomLast);
}

// The seams a lower layer reads back; those it keeps to itself are checked
// by what they do in the layers' own tests.
TEST(StartupTables, EverySeamIsFilled) {
    StartEngine();
    const DrWindowCommandHooks& commands = WindowCommandHooks();
    for (const void* slot :
         {(void*)commands.handleMessage, (void*)commands.endCommand, (void*)commands.executeCommand,
          (void*)commands.clearSelection, (void*)commands.snapPoint, (void*)commands.drawSelectionWindow,
          (void*)commands.drawGripDrag, (void*)commands.drawCornerMarks, (void*)commands.drawSnapMarker})
        EXPECT_NE(slot, nullptr);
    const DrWindowHostHooks& host = WindowHostHooks();
    for (const void* slot :
         {(void*)host.updatePropWnd, (void*)host.terrainModel, (void*)host.engineCaption, (void*)host.windowDeleted})
        EXPECT_NE(slot, nullptr);
    // The block painter is the window's own; paintBlock is a test's probe.
    const DrWindowPainters& painters = WindowPainters();
    for (const void* slot : {(void*)painters.selectionGrips, (void*)painters.commandOverlay, (void*)painters.tracking})
        EXPECT_NE(slot, nullptr);
    const DrCommandTableEntry* rows = nullptr;
    size_t rowCount = 0;
    GetWindowCommandTable(rows, rowCount);
    EXPECT_GT(rowCount, 0u);

#define DR_CHECK_ENTRY(result, name, cancelled, params, args) EXPECT_NE(DialogEntries().name, nullptr) << #name;
#define DR_CHECK_ENTRY_VOID(name, params, args) EXPECT_NE(DialogEntries().name, nullptr) << #name;
    DR_DIALOG_ENTRIES(DR_CHECK_ENTRY)
    DR_DIALOG_ENTRIES_VOID(DR_CHECK_ENTRY_VOID)
#undef DR_CHECK_ENTRY
#undef DR_CHECK_ENTRY_VOID

    const DrExplodeServices& explode = GetExplodeServices();
    const DrFontServices& fonts = FontServices();
    const TinWindowOps& terrain = TinWindowHooks();
    const DrApiHooks& api = ApiHooks();
    const GridViewPort& grid = GridViewHooks();
    for (const void* slot :
         {(void*)GetRecentFileHook(), (void*)GetLayerListener(), (void*)GetWindowPictureRenderer(),
          (void*)GetBlockRefMaker(), (void*)fonts.createFont, (void*)fonts.measureFace, (void*)fonts.fontsFolder,
          (void*)terrain.loadPoints, (void*)terrain.bndAuto, (void*)terrain.fileSave, (void*)terrain.fileLoad,
          (void*)terrain.cancelled, (void*)api.valueBox, (void*)api.openDrawing, (void*)api.saveDrawing,
          (void*)api.recentFile, (void*)api.commandLine, (void*)grid.isWindow, (void*)grid.showGrid})
        EXPECT_NE(slot, nullptr);
    const struct {
        const char* name;
        const void* slot;
    } lowerLayers[] = {
        {"intersector", (void*)GetEntityIntersector()},    {"xref cache", (void*)GetXrefCache()},
        {"terrain section", (void*)GetTerrainSection()},   {"plug-in files", (void*)GetPlugFileRegistry()},
        {"image records", (void*)GetImageRecordFactory()}, {"camera frames", (void*)GetCameraFrames()}};
    for (const auto& seam : lowerLayers) EXPECT_NE(seam.slot, nullptr) << seam.name;
    EXPECT_TRUE(explode.toPolylines && explode.makeEntities);
}

TEST(StartupTables, EveryPublicCommandNumberHasItsCommandInANewWindow) {
    StartEngine();
    os::headless::Session session;
    os::WNDCLASSEX wc;
    wc.lpfnWndProc = &os::DefWindowProc;
    wc.lpszClassName = u"StartupTablesHost";
    os::RegisterClassEx(&wc);
    const os::HWND host = os::CreateWindowEx(0, u"StartupTablesHost", u"Host", os::WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                                             nullptr, nullptr, nullptr, nullptr);
    DrWindow* window = DrWindow::Create(host, 0, 0, 0, 300, 200, 0);
    ASSERT_NE(window, nullptr);
    const std::vector<PublicCommand> commands = PublicCommands();
    ASSERT_GT(commands.size(), 100u);
    for (const PublicCommand& c : commands)
        EXPECT_TRUE(window->FindCommand(c.id) || CarriedOutWithoutACommand(c.id)) << c.name << " = " << c.id;
    DrWindow::Delete(window);
    os::DestroyWindow(host);
}

}  // namespace
