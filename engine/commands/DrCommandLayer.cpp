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

namespace {

bool HandleMessage(DrWindow& window, os::UINT message, os::WPARAM wParam, os::LPARAM lParam) {
    return HandleInputMessage(window, window.Frame().hwnd, message, wParam, lParam) != 0;
}

void EndCommand(DrWindow& window, int32_t code) { AbortCommand(window, code, false); }

void ClearWindowSelection(DrWindow& window, int32_t code) { ClearSelection(window, code != 0); }

// A plain command of a row (its name and prompt key).
DrWindowCommand* MakePlainCommand(DrWindow& window, const DrCommandTableEntry& entry) {
    return new CCmd_CMD1(&window, entry.id, entry.name, entry.promptKey);
}

// The built-in commands, in the order every new window makes them: the plain
// commands' rows (DrPlainCommandTable.h, each made by &MakePlainCommand),
// then one row (id, name, prompt key, &MakeTableCommand<CCmd_X>) per command
// class.
const std::vector<DrCommandTableEntry>& BuiltInCommands() {
    static const std::vector<DrCommandTableEntry> rows = {
        // The plain commands.
#define DR_PLAIN_COMMAND_ROW(constant, id, name, promptKey, action) {constant, name, promptKey, &MakePlainCommand},
        DR_PLAIN_COMMAND_ROWS(DR_PLAIN_COMMAND_ROW)
#undef DR_PLAIN_COMMAND_ROW
        {CCmd_AKAGRIP::kId, u"AKAGRIP", u"", &MakeTableCommand<CCmd_AKAGRIP>},
        {CCmd_POINT::kId, u"POINT", u"CMD_POINT", &MakeTableCommand<CCmd_POINT>},
        {CCmd_LINE::kId, u"LINE", u"CMD_LINE", &MakeTableCommand<CCmd_LINE>},
        {CCmd_XLINE::kId, u"XLINE", u"CMD_XLINE", &MakeTableCommand<CCmd_XLINE>},
        {CCmd_PLINE::kId, u"PLINE", u"CMD_PLINE", &MakeTableCommand<CCmd_PLINE>},
        {CCmd_CIRCLE::kId, u"CIRC", u"CMD_CIRCLE", &MakeTableCommand<CCmd_CIRCLE>},
        {CCmd_ARC::kId, u"ARC", u"CMD_ARC", &MakeTableCommand<CCmd_ARC>},
        {CCmd_ARROW::kId, u"ARROW", u"CMD_ARROW", &MakeTableCommand<CCmd_ARROW>},
        {CCmd_VPORT::kId, u"VPORT", u"CMD_VPORT", &MakeTableCommand<CCmd_VPORT>},
        {CCmd_FACE::kId, u"FACE", u"CMD_FACE", &MakeTableCommand<CCmd_FACE>},
        {CCmd_SKETCH::kId, u"SKETCH", u"CMD_SKETCH", &MakeTableCommand<CCmd_SKETCH>},
        // The annotation commands.
        {CCmd_DIMLIN::kId, u"DIMLIN", u"CMD_DIMLIN", &MakeTableCommand<CCmd_DIMLIN>},
        {CCmd_DIMALI::kId, u"DIMALI", u"CMD_DIMALI", &MakeTableCommand<CCmd_DIMALI>},
        {CCmd_DIMORD::kId, u"DIMORD", u"CMD_DIMORD", &MakeTableCommand<CCmd_DIMORD>},
        {CCmd_DIMRAD::kId, u"DIMRAD", u"CMD_DIMRAD", &MakeTableCommand<CCmd_DIMRAD>},
        {CCmd_DIMDIA::kId, u"DIMDIA", u"CMD_DIMDIA", &MakeTableCommand<CCmd_DIMDIA>},
        {CCmd_DIMANG::kId, u"DIMANG", u"CMD_DIMANG", &MakeTableCommand<CCmd_DIMANG>},
        {CCmd_LEADER::kId, u"LEADER", u"CMD_LEADER", &MakeTableCommand<CCmd_LEADER>},
        {CCmd_TEXT::kId, u"TEXT", u"CMD_TEXT", &MakeTableCommand<CCmd_TEXT>},
        {CCmd_TEXTW::kId, u"WTEXT", u"CMD_TEXTW", &MakeTableCommand<CCmd_TEXTW>},
        {CCmd_ATEXT::kId, u"ATEXT", u"CMD_ATEXT", &MakeTableCommand<CCmd_ATEXT>},
        {CCmd_MTEXT::kId, u"MTEXT", u"CMD_MTEXT", &MakeTableCommand<CCmd_MTEXT>},
        {CCmd_BARCODE::kId, u"BARCODE", u"CMD_BARCODE", &MakeTableCommand<CCmd_BARCODE>},
        // The modify commands.
        {CCmd_PASTE::kId, u"CBPASTE", u"CMD_CBPASTE", &MakeTableCommand<CCmd_PASTE>},
        {CCmd_COPY::kId, u"COPY", u"CMD_COPY", &MakeTableCommand<CCmd_COPY>},
        {CCmd_ERASE::kId, u"ERASE", u"CMD_ERASE", &MakeTableCommand<CCmd_ERASE>},
        {CCmd_MOVE::kId, u"MOVE", u"CMD_MOVE", &MakeTableCommand<CCmd_MOVE>},
        {CCmd_ROTATE::kId, u"ROTATE", u"CMD_ROTATE", &MakeTableCommand<CCmd_ROTATE>},
        {CCmd_SCALE::kId, u"SCALE", u"CMD_SCALE", &MakeTableCommand<CCmd_SCALE>},
        {CCmd_MIRROR::kId, u"MIRROR", u"CMD_MIRROR", &MakeTableCommand<CCmd_MIRROR>},
        {CCmd_EXPLODE::kId, u"EXPLODE", u"CMD_EXPLODE", &MakeTableCommand<CCmd_EXPLODE>},
        {CCmd_JOIN::kId, u"JOIN", u"CMD_JOIN", &MakeTableCommand<CCmd_JOIN>},
        {CCmd_ORDER::kId, u"ORDER", u"CMD_ORDER", &MakeTableCommand<CCmd_ORDER>},
        {CCmd_ALIGN::kId, u"ALIGN", u"CMD_ALIGN", &MakeTableCommand<CCmd_ALIGN>},
        {CCmd_SPLINE::kId, u"SPLINE", u"CMD_SPLINE", &MakeTableCommand<CCmd_SPLINE>},
        {CCmd_RPOLYGON::kId, u"RPOLYGON", u"CMD_RPOLYGON", &MakeTableCommand<CCmd_RPOLYGON>},
        {CCmd_RECT::kId, u"RECT", u"CMD_RECT", &MakeTableCommand<CCmd_RECT>},
        {CCmd_ELLIPSE::kId, u"ELL", u"CMD_ELLIPSE", &MakeTableCommand<CCmd_ELLIPSE>},
        {CCmd_SPIRAL::kId, u"SPIRAL", u"CMD_SPIRAL", &MakeTableCommand<CCmd_SPIRAL>},
        {CCmd_HATCH::kId, u"HATCH", u"CMD_HATCH", &MakeTableCommand<CCmd_HATCH>},
        {CCmd_RPLAN::kId, u"RPLAN", u"CMD_RPLAN", &MakeTableCommand<CCmd_RPLAN>},
        {CCmd_MLINE::kId, u"MLINE", u"CMD_MLINE", &MakeTableCommand<CCmd_MLINE>},
        {CCmd_BEZIER::kId, u"BEZIER", u"CMD_BEZIER", &MakeTableCommand<CCmd_BEZIER>},
        {CCmd_SPLIT::kId, u"SPLIT", u"CMD_SPLIT", &MakeTableCommand<CCmd_SPLIT>},
        {CCmd_TRIM::kId, u"TRIM", u"CMD_TRIM", &MakeTableCommand<CCmd_TRIM>},
        {CCmd_EXTEND::kId, u"EXTEND", u"CMD_EXTEND", &MakeTableCommand<CCmd_EXTEND>},
        {CCmd_OFFSET::kId, u"OFFSET", u"CMD_OFFSET", &MakeTableCommand<CCmd_OFFSET>},
        {CCmd_BREAK::kId, u"BREAK", u"CMD_BREAK", &MakeTableCommand<CCmd_BREAK>},
        {CCmd_FILLET::kId, u"FILLET", u"CMD_FILLET", &MakeTableCommand<CCmd_FILLET>},
        // The inquiry commands (the window's resident measurements).
        {CCmd_DIST::kId, u"DIST", u"CMD_DIST", &MakeTableCommand<CCmd_DIST>},
        {CCmd_AREA::kId, u"AREA", u"CMD_AREA", &MakeTableCommand<CCmd_AREA>},
        // Blocks, images, zoom window and output.
        {CCmd_BLOCK::kId, u"", u"CMD_BLOCK", &MakeTableCommand<CCmd_BLOCK>},
        {CCmd_BASEPOINT::kId, u"BASEPT", u"CMD_BASEPOINT", &MakeTableCommand<CCmd_BASEPOINT>},
        {CCmd_BLOCKS::kId, u"BLOCKS", u"CMD_BLOCKS", &MakeTableCommand<CCmd_BLOCKS>},
        {CCmd_INSERT::kId, u"INSERT", u"CMD_INSERT", &MakeTableCommand<CCmd_INSERT>},
        {CCmd_IMAGE::kId, u"IMAGE", u"CMD_IMAGE", &MakeTableCommand<CCmd_IMAGE>},
        {CCmd_IMGPOS::kId, u"IMGPOS", u"CMD_IMGPOS", &MakeTableCommand<CCmd_IMGPOS>},
        {CCmd_ZOOM::kId, u"ZOOM", u"", &MakeTableCommand<CCmd_ZOOM>},
        {CCmd_RASTERIZE::kId, u"RASTER", u"CMD_RASTER", &MakeTableCommand<CCmd_RASTERIZE>},
        {CCmd_PRINT::kId, u"PRINT", u"CMD_PRINT", &MakeTableCommand<CCmd_PRINT>},
    };
    return rows;
}

std::vector<DrCommandTableEntry>& AddedRows() {
    static std::vector<DrCommandTableEntry> rows;
    return rows;
}

// The built-in rows, then the added ones that no built-in row has.
void InstallCommandTable() {
    static std::vector<DrCommandTableEntry> table;
    table = BuiltInCommands();
    for (const DrCommandTableEntry& e : AddedRows()) {
        bool present = false;
        for (const DrCommandTableEntry& b : BuiltInCommands()) present = present || b.id == e.id;
        if (!present) table.push_back(e);
    }
    SetWindowCommandTable(table.data(), table.size());
}

}  // namespace

void RegisterCommandLayer() {
    DrWindowCommandHooks hooks;
    hooks.handleMessage = &HandleMessage;
    hooks.endCommand = &EndCommand;
    hooks.clearSelection = &ClearWindowSelection;
    hooks.snapPoint = [](DrWindow& window, const CGePoint& point, CGePoint& out) {
        return SnapPoint(window, point, out, false);
    };
    hooks.executeCommand = [](DrWindow& window, int32_t id, int64_t parameter) {
        ExecuteCommand(window, id, uint32_t(parameter));
    };
    hooks.drawSelectionWindow = &DrawSelectionRect;
    hooks.drawGripDrag = &DrawGripDrag;
    hooks.drawCornerMarks = &DrawCornerMarks;
    hooks.drawSnapMarker = [](os::HDC dc, os::Point pixel, int32_t kind, int32_t size, os::COLORREF color,
                              int32_t flag) { DrawSnapMarker(dc, pixel, kind, size, color, flag != 0); };
    SetWindowCommandHooks(hooks);
    DrWindowPainters painters = WindowPainters();
    painters.selectionGrips = &DrawGrips;
    painters.commandOverlay = &PaintCommandOverlay;
    painters.tracking = &TrackAfterPaint;
    SetWindowPainters(painters);
    InstallCommandTable();
    SetDefaultShortcuts();
    SetPointsFileHook(&PolylineFromPointsFile);
    RegisterCameraFrames();
    SetPolylineEnterHandler([](DrWindow& window) {
        auto* pline = dynamic_cast<CCmd_PLINE*>(GetRunningCommand(window));
        return pline && pline->EnterFinish();
    });
}

void AddCommandTableRows(const DrCommandTableEntry* rows, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        bool present = false;
        for (const DrCommandTableEntry& e : AddedRows()) present = present || e.id == rows[i].id;
        if (!present) AddedRows().push_back(rows[i]);
    }
    InstallCommandTable();
}
