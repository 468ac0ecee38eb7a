/*
 * Connects the command layer to the view by filling ViewHooks() and CommandsHooks() with function
 * pointers, so the view calls commands only through those hooks. The small adapters and lambdas
 * exist to fit the layer's functions to the hook signatures, mostly by fixing a flag or converting
 * an integer. The command table is rebuilt from two function-local lists, the built-in rows and
 * the added rows, and the result is written to ViewHooks().commandTable. Because both public
 * functions rebuild from the same lists, rows may be added before or after RegisterCommandLayer
 * runs.
 */
#include "commands/DrCommandLayer.h"

#include <vector>

#include "commands/annotate/CCmd_ATEXT.h"
#include "commands/annotate/CCmd_BARCODE.h"
#include "commands/annotate/CCmd_DIMANG.h"
#include "commands/annotate/CCmd_DIMLIN.h"
#include "commands/annotate/CCmd_DIMORD.h"
#include "commands/annotate/CCmd_DIMRAD.h"
#include "commands/annotate/CCmd_LEADER.h"
#include "commands/annotate/CCmd_MTEXT.h"
#include "commands/annotate/CCmd_TEXT.h"
#include "commands/draw/CCmd_CIRCLE.h"
#include "commands/draw/CCmd_ELLIPSE.h"
#include "commands/draw/CCmd_HATCH.h"
#include "commands/draw/CCmd_LINE.h"
#include "commands/draw/CCmd_MLINE.h"
#include "commands/draw/CCmd_PLINE.h"
#include "commands/draw/CCmd_POINT.h"
#include "commands/draw/CCmd_RECT.h"
#include "commands/draw/CCmd_SKETCH.h"
#include "commands/draw/CCmd_SPLINE.h"
#include "commands/draw/CCmd_XLINE.h"
#include "commands/framework/CBaseCmd.h"
#include "commands/inquire/CCmd_AREA.h"
#include "commands/inquire/CCmd_DIST.h"
#include "commands/modify/CCmd_BREAK.h"
#include "commands/modify/CCmd_COPY.h"
#include "commands/modify/CCmd_ERASE.h"
#include "commands/modify/CCmd_EXPLODE.h"
#include "commands/modify/CCmd_FILLET.h"
#include "commands/modify/CCmd_MOVE.h"
#include "commands/modify/CCmd_OFFSET.h"
#include "commands/modify/CCmd_ROTATE.h"
#include "commands/modify/CCmd_TRIM.h"
#include "commands/inquire/CCmd_BASEPOINT.h"
#include "commands/inquire/CCmd_BLOCK.h"
#include "commands/inquire/CCmd_BLOCKS.h"
#include "commands/inquire/CCmd_IMAGE.h"
#include "commands/inquire/CCmd_IMGPOS.h"
#include "commands/inquire/CCmd_INSERT.h"
#include "commands/inquire/CCmd_PRINT.h"
#include "commands/inquire/CCmd_RASTERIZE.h"
#include "commands/inquire/CCmd_ZOOM.h"
#include "commands/framework/CCmd_CMD1.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrPlainCommandTable.h"
#include "commands/framework/DrShortcuts.h"
#include "commands/input/DrGrips.h"
#include "commands/tools/CCmd_AKAGRIP.h"
#include "commands/tools/CLibTIS.h"
#include "commands/input/DrInputDispatch.h"
#include "commands/input/DrKeyInput.h"
#include "commands/input/DrObjectSnap.h"
#include "commands/input/DrPicking.h"
#include "commands/input/DrWindowPaintInput.h"
#include "commands/tools/DrPointsFilePolyline.h"
#include "view/DrWindow.h"
#include "view/DrWindowHooks.h"
#include "view/DrWindowFrame.h"
#include "commands/framework/DrCommandsHooks.h"

namespace {

// Supplies the window's own frame handle and reduces the dispatcher's numeric result to a bool:
// zero gives false, any other value true.
bool HandleMessage(DrWindow& window, os::UINT message, os::WPARAM wParam, os::LPARAM lParam) {
    return HandleInputMessage(window, window.Frame().hwnd, message, wParam, lParam) != 0;
}

// The last argument of AbortCommand is fixed at false, so a caller of the hook can choose only the
// code.
void EndCommand(DrWindow& window, int32_t code) { AbortCommand(window, code, false); }

// The hook's integer becomes a flag: 0 passes false, and every other value, negative ones
// included, passes true.
void ClearWindowSelection(DrWindow& window, int32_t code) { ClearSelection(window, code != 0); }

// A plain command of a row (its name and prompt key).
DrWindowCommand* MakePlainCommand(DrWindow& window, const DrCommandTableEntry& entry) {
    // All plain commands share one class, so id, name and prompt key must come from the row.
    // MakeTableCommand can ignore its entry because there the class itself holds them.
    return new CCmd_CMD1(&window, entry.id, entry.name, entry.promptKey);
}

// The built-in commands, in the order every new window makes them: the plain
// commands' rows (DrPlainCommandTable.h, each made by &MakePlainCommand),
// then one row (`TableRow<CCmd_X>()`: the class's id, name and prompt key) per command
// class.
const std::vector<DrCommandTableEntry>& BuiltInCommands() {
    // Built on the first call and shared afterwards. The row macro uses only the constant, name
    // and prompt key and drops the numeric id and the action. Each expansion ends in a comma,
    // which is why the first TableRow can follow the macro list directly. Moving a row changes the
    // order in which windows make their commands.
    static const std::vector<DrCommandTableEntry> rows = {
    // The plain commands.
#define DR_PLAIN_COMMAND_ROW(constant, id, name, promptKey, action) {constant, name, promptKey, &MakePlainCommand},
        DR_PLAIN_COMMAND_ROWS(DR_PLAIN_COMMAND_ROW)
#undef DR_PLAIN_COMMAND_ROW
            TableRow<CCmd_AKAGRIP>(),
        TableRow<CCmd_POINT>(),
        TableRow<CCmd_LINE>(),
        TableRow<CCmd_XLINE>(),
        TableRow<CCmd_PLINE>(),
        TableRow<CCmd_CIRCLE>(),
        TableRow<CCmd_ARC>(),
        TableRow<CCmd_ARROW>(),
        TableRow<CCmd_VPORT>(),
        TableRow<CCmd_FACE>(),
        TableRow<CCmd_SKETCH>(),
        // The annotation commands.
        TableRow<CCmd_DIMLIN>(),
        TableRow<CCmd_DIMALI>(),
        TableRow<CCmd_DIMORD>(),
        TableRow<CCmd_DIMRAD>(),
        TableRow<CCmd_DIMDIA>(),
        TableRow<CCmd_DIMANG>(),
        TableRow<CCmd_LEADER>(),
        TableRow<CCmd_TEXT>(),
        TableRow<CCmd_TEXTW>(),
        TableRow<CCmd_ATEXT>(),
        TableRow<CCmd_MTEXT>(),
        TableRow<CCmd_BARCODE>(),
        // The modify commands.
        TableRow<CCmd_PASTE>(),
        TableRow<CCmd_COPY>(),
        TableRow<CCmd_ERASE>(),
        TableRow<CCmd_MOVE>(),
        TableRow<CCmd_ROTATE>(),
        TableRow<CCmd_SCALE>(),
        TableRow<CCmd_MIRROR>(),
        TableRow<CCmd_EXPLODE>(),
        TableRow<CCmd_JOIN>(),
        TableRow<CCmd_ORDER>(),
        TableRow<CCmd_ALIGN>(),
        TableRow<CCmd_SPLINE>(),
        TableRow<CCmd_RPOLYGON>(),
        TableRow<CCmd_RECT>(),
        TableRow<CCmd_ELLIPSE>(),
        TableRow<CCmd_SPIRAL>(),
        TableRow<CCmd_HATCH>(),
        TableRow<CCmd_RPLAN>(),
        TableRow<CCmd_MLINE>(),
        TableRow<CCmd_BEZIER>(),
        TableRow<CCmd_SPLIT>(),
        TableRow<CCmd_TRIM>(),
        TableRow<CCmd_EXTEND>(),
        TableRow<CCmd_OFFSET>(),
        TableRow<CCmd_BREAK>(),
        TableRow<CCmd_FILLET>(),
        // The inquiry commands (the window's resident measurements).
        TableRow<CCmd_DIST>(),
        TableRow<CCmd_AREA>(),
        // Blocks, images, zoom window and output.
        TableRow<CCmd_BLOCK>(),
        TableRow<CCmd_BASEPOINT>(),
        TableRow<CCmd_BLOCKS>(),
        TableRow<CCmd_INSERT>(),
        TableRow<CCmd_IMAGE>(),
        TableRow<CCmd_IMGPOS>(),
        TableRow<CCmd_ZOOM>(),
        TableRow<CCmd_RASTERIZE>(),
        TableRow<CCmd_PRINT>(),
    };
    return rows;
}

// A function-local static is constructed on first use, so rows can be added before any other part
// of this layer has run.
std::vector<DrCommandTableEntry>& AddedRows() {
    static std::vector<DrCommandTableEntry> rows;
    return rows;
}

// The built-in rows, then the added ones that no built-in row has.
void InstallCommandTable() {
    // This is a reference to the live table, so the assignment below discards the earlier contents
    // and repeated calls do not pile up rows. Pointers or iterators into the table must not be
    // kept across a call, as the vector may reallocate.
    std::vector<DrCommandTableEntry>& table = ViewHooks().commandTable;
    table = BuiltInCommands();
    for (const DrCommandTableEntry& e : AddedRows()) {
        bool present = false;
        // A built-in row wins over an added one with the same id: an added row with id 214 is left
        // out because CCmd_ATEXT already holds it. Duplicates among the added rows need no test
        // here, since AddCommandTableRows drops them.
        for (const DrCommandTableEntry& b : BuiltInCommands()) present = present || b.id == e.id;
        if (!present) table.push_back(e);
    }
}

}  // namespace

// Has to run before the first window is made, because a new window builds its commands from the
// table installed here. Calling it again assigns the same hooks and rebuilds the table without
// duplicates.
void RegisterCommandLayer() {
    DrWindowCommandHooks hooks;
    hooks.handleMessage = &HandleMessage;
    hooks.endCommand = &EndCommand;
    hooks.clearSelection = &ClearWindowSelection;
    hooks.snapPoint = [](DrWindow& window, const CGePoint& point, CGePoint& out) {
        return SnapPoint(window, point, out, false);
    };
    // Only the low 32 bits of the parameter reach the command: 0x100000003 arrives as 3, and -1 as
    // 0xFFFFFFFF.
    hooks.executeCommand = [](DrWindow& window, int32_t id, int64_t parameter) {
        ExecuteCommand(window, id, uint32_t(parameter));
    };
    hooks.drawSelectionWindow = &DrawSelectionRect;
    hooks.drawGripDrag = &DrawGripDrag;
    hooks.drawCornerMarks = &DrawCornerMarks;
    hooks.drawSnapMarker = [](os::HDC dc, os::Point pixel, int32_t kind, int32_t size, os::COLORREF color,
                              int32_t flag) { DrawSnapMarker(dc, pixel, kind, size, color, flag != 0); };
    // The hooks are collected in a local object and assigned as a whole, so any member not set
    // above takes its default and nothing from an earlier assignment remains.
    ViewHooks().commands = hooks;
    // The painters are set one by one through a reference, unlike the command hooks, so members
    // not named here keep their values.
    DrWindowPainters& painters = ViewHooks().painters;
    painters.selectionGrips = &DrawGrips;
    painters.commandOverlay = &PaintCommandOverlay;
    painters.tracking = &TrackAfterPaint;
    InstallCommandTable();
    SetDefaultShortcuts();
    CommandsHooks().pointsFile = &PolylineFromPointsFile;
    RegisterCameraFrames();
    // The running command is looked up at each call, not captured. dynamic_cast yields null both
    // for a null pointer and for a command of another class, so the hook returns false unless a
    // polyline command is running and EnterFinish accepts.
    CommandsHooks().polylineEnter = [](DrWindow& window) {
        auto* pline = dynamic_cast<CCmd_PLINE*>(GetRunningCommand(window));
        return pline && pline->EnterFinish();
    };
}

// Copies each new row into the added list and then rebuilds the table. With a count of 0 the rows
// pointer is not read and only the rebuild happens.
void AddCommandTableRows(const DrCommandTableEntry* rows, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        bool present = false;
        // The list grows during the loop, so repeats inside one batch are caught too: ids 900,
        // 901, 900 add two rows, and the first 900 is the one kept.
        for (const DrCommandTableEntry& e : AddedRows()) present = present || e.id == rows[i].id;
        if (!present) AddedRows().push_back(rows[i]);
    }
    InstallCommandTable();
}
