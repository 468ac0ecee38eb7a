// The drawing information dialog: the row table of the seven categories,
// what each row shows and how it changes, the layout and the runner.
#include "dialogs/settings/DrDrawingInfoDialog.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/ObjectId.h"
#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "base/win32/CWvCtrlGrid.h"
#include "base/win32/CWvTRow.h"
#include "base/win32/Win32Helpers.h"
#include "commands/framework/DrCommandContext.h"
#include "core/constants.h"
#include "core/message.h"
#include "core/window.h"
#include "database/aids/DrRectSnap.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/entity/DrDbBlock.h"
#include "database/props/Color.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrTableType.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/settings/DrPropertySheet.h"
#include "dialogs/frame/DrTableManager.h"
#include "entities/basic/DrPropText.h"
#include "environment/DrEngineSettings.h"
#include "gdi/dc.h"
#include "support/CNumbers.h"
#include "ui/commdlg.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "view/DrViewOptions.h"
#include "view/CCoordSpace.h"
#include "view/DrWindowAids.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowPaintOptions.h"

using namespace os;

namespace {

// Shows the settings of one drawing and its window as a two-column grid of names and values, one
// category at a time, picked in a tree. The runner fills the shared state and opens the dialog;
// choosing a tree page rebuilds the grid from the row table, and a row holds only its definition,
// so values are read live when painted. Edits, toggles and colours are written through at once and
// outlive Cancel. The view limits are the exception: they are edited in a copy and stored on OK.
// The helpers read the shared drawing pointer unchecked, so they may run only while the dialog
// does.
enum : int { kTree = 101, kGridId = 102 };
// The smallest window size that WM_SIZING lets the user drag to.
constexpr int kMinWidth = 399, kMinHeight = 199;
// The category shown on the first run, and the fallback when the remembered one cannot be
// selected.
constexpr int kFirstCategory = 1000;

// The rows' ids: a thousand for each category, the row's number after it.
enum RowId : int32_t {
    kRowDescription = 1001,
    kRowFileName = 1002,
    kRowPath = 1003,
    kRowUid = 1004,
    kRowEntities = 1005,
    kRowBlocks = 1006,
    kRowLayouts = 1007,
    kRowLayers = 1008,
    kRowLinetypes = 1009,
    kRowTextStyles = 1010,
    kRowDimStyles = 1011,
    kRowPointStyles = 1012,
    kRowImages = 1013,
    kRowModelBackground = 2001,
    kRowModelForeground = 2002,
    kRowModelCursor = 2003,
    kRowPaperBackground = 2004,
    kRowPaperSheet = 2005,
    // The ids have gaps (2006 is not used, nor are 7004 to 7007), so a category's rows must be
    // found by searching the table, not by counting up from the first id.
    kRowPaperForeground = 2007,
    kRowPaperCursor = 2008,
    kRowTextResolution = 3001,
    kRowCircleResolution = 3002,
    kRowSplineResolution = 3003,
    kRowExplodeArcs = 4001,
    kRowExplodeBulgePolylines = 4002,
    kRowExplodeSimplePolylines = 4003,
    kRowExplodeTrueTypeText = 4004,
    kRowMinPixelSize = 5001,
    // The four limit rows must stay consecutive and in the order x min, y min, x max, y max: their
    // distance from this id is the index into the edited limits.
    kRowLimitsXMin = 5002,
    kRowLimitsYMin = 5003,
    kRowLimitsXMax = 5004,
    kRowLimitsYMax = 5005,
    kRowLimitsOn = 5006,
    kRowSnapRectOn = 6001,
    kRowSnapRectLeft = 6002,
    kRowSnapRectBottom = 6003,
    kRowSnapRectRight = 6004,
    kRowSnapRectTop = 6005,
    kRowSnapRectWidth = 6006,
    kRowSnapRectHeight = 6007,
    kRowSnapRectVisible = 6008,
    kRowSnapRectModelColour = 6009,
    kRowSnapRectPaperColour = 6010,
    kRowSolidBarcodes = 7001,
    kRowGripsMode = 7002,
    kRowLinetypeView = 7003,
    kRowTerrainExtents = 7008,
    kRowExtentsWithHiddenLayers = 7009,
    kRowCommandEntity = 7010,
    kRowRasterNotFast = 7012,
    kRowRasterColours = 7013,
    kRowRasterSkipsNonPrinting = 7014,
    kRowBlockBasePoint = 7015,
    kRowEntityExtents = 7016,
    kRowLinearPrecision = 7017,
};

// How a row's value changes.
enum class Change { None, Edit, EditIgnored, Toggle, Colour };

// One line of the grid. The label is a text key that is looked up when the name is drawn. The kind
// of change decides both how the value is formatted and what a click does: Edit opens the cell and
// stores the text, EditIgnored opens the cell but the row refuses the text, and None does neither.
struct RowDef {
    int32_t id;
    const char16_t* label;
    Change change;
};

// The order here is the order on screen within a category. A new row needs an entry here and, by
// its kind, a case in FormatValue or RowNumber and StoreValue, in Switch, or in ColourOf. Without
// one it falls to a default: 0.0 for a number, No for a switch.
constexpr RowDef kRows[] = {
    {kRowDescription, u"DG_DPR_DESCR", Change::Edit},          {kRowFileName, u"DG_DPR_FILENAME", Change::EditIgnored},
    {kRowPath, u"DG_DPR_PATH", Change::EditIgnored},    {kRowUid, u"DG_DPR_UID", Change::EditIgnored},
    {kRowEntities, u"DG_DPR_ENTS", Change::None},           {kRowBlocks, u"DG_DPR_BLOCKS", Change::None},
    {kRowLayouts, u"DG_DPR_LAYOUTS", Change::None},        {kRowLayers, u"DG_DPR_LAYERS", Change::None},
    {kRowLinetypes, u"DG_DPR_LINETYPES", Change::None},      {kRowTextStyles, u"DG_DPR_TEXTSTYLES", Change::None},
    {kRowDimStyles, u"DG_DPR_DIMSTYLES", Change::None},      {kRowPointStyles, u"DG_DPR_PNTSTYLES", Change::None},
    {kRowImages, u"DG_DPR_IMAGES", Change::None},
    {kRowModelBackground, u"DG_DPR_COLORBACKM", Change::Colour},   {kRowModelForeground, u"DG_DPR_COLORFOREM", Change::Colour},
    {kRowModelCursor, u"DG_DPR_COLORCURSORM", Change::Colour}, {kRowPaperBackground, u"DG_DPR_COLORBACKP", Change::Colour},
    {kRowPaperSheet, u"DG_DPR_COLORPAPER", Change::Colour},   {kRowPaperForeground, u"DG_DPR_COLORFOREP", Change::Colour},
    {kRowPaperCursor, u"DG_DPR_COLORCURSORP", Change::Colour},
    {kRowTextResolution, u"DG_DPR_RESTEXT", Change::Edit},        {kRowCircleResolution, u"DG_DPR_RESCIRC", Change::Edit},
    {kRowSplineResolution, u"DG_DPR_RESSPLINE", Change::Edit},
    {kRowExplodeArcs, u"DG_DPR_EXPLODEARC", Change::Toggle},   {kRowExplodeBulgePolylines, u"DG_DPR_EXPPLINELA", Change::Toggle},
    {kRowExplodeSimplePolylines, u"DG_DPR_EXPSIMPLINE", Change::Toggle},  {kRowExplodeTrueTypeText, u"DG_DPR_EXPTEXTSPL", Change::Toggle},
    {kRowMinPixelSize, u"DG_DPR_LIMPIX", Change::Edit},         {kRowLimitsXMin, u"DG_DPR_LIMXMIN", Change::Edit},
    {kRowLimitsYMin, u"DG_DPR_LIMYMIN", Change::Edit},        {kRowLimitsXMax, u"DG_DPR_LIMXMAX", Change::Edit},
    {kRowLimitsYMax, u"DG_DPR_LIMYMAX", Change::Edit},        {kRowLimitsOn, u"DG_DPR_LIMON", Change::Toggle},
    {kRowSnapRectOn, u"DG_DPR_RSON", Change::Toggle},         {kRowSnapRectLeft, u"DG_DPR_RSLEF", Change::Edit},
    {kRowSnapRectBottom, u"DG_DPR_RSBOT", Change::Edit},          {kRowSnapRectRight, u"DG_DPR_RSRIG", Change::Edit},
    {kRowSnapRectTop, u"DG_DPR_RSTOP", Change::Edit},          {kRowSnapRectWidth, u"DG_DPR_RSW", Change::Edit},
    {kRowSnapRectHeight, u"DG_DPR_RSH", Change::Edit},            {kRowSnapRectVisible, u"DG_DPR_RSVIS", Change::Toggle},
    {kRowSnapRectModelColour, u"DG_DPR_RSCOLM", Change::Colour},       {kRowSnapRectPaperColour, u"DG_DPR_RSCOLP", Change::Colour},
    {kRowSolidBarcodes, u"DG_DPR_SOLIDBC", Change::Toggle},      {kRowGripsMode, u"DG_DPR_BRGRIPS", Change::Edit},
    {kRowLinetypeView, u"DG_DPR_LTVIEW", Change::Edit},         {kRowTerrainExtents, u"DG_DPR_TINEXT", Change::Toggle},
    {kRowExtentsWithHiddenLayers, u"DG_DPR_EXTOFFLAY", Change::Toggle},    {kRowCommandEntity, u"DG_DPR_CMDENT1", Change::Toggle},
    {kRowRasterNotFast, u"DG_DPR_RASFILL", Change::Toggle},      {kRowRasterColours, u"DG_DPR_RASCOLOR", Change::Toggle},
    {kRowRasterSkipsNonPrinting, u"DG_DPR_RASNOPRINT", Change::Toggle},   {kRowBlockBasePoint, u"DG_DPR_BLOCKBPT", Change::Toggle},
    {kRowEntityExtents, u"DG_DPR_ENTEXT", Change::Toggle},       {kRowLinearPrecision, u"DG_DPR_LUPREC", Change::Edit},
};

// The tree's pages in their order. Each id must be the thousand its rows start from, since
// FillCategory matches rows by it.
constexpr struct {
    int32_t id;
    const char16_t* key;
} kCategories[] = {{1000, u"DG_DPR_FILE"},   {2000, u"DG_DPR_COLORS"}, {3000, u"DG_DPR_RESOL"},
                   {4000, u"DG_DPR_EXPLODE"}, {5000, u"DG_DPR_LIMITS"}, {6000, u"DG_DPR_RSNAP"},
                   {7000, u"DG_DPR_MISC"}};

// Returns null for an id that is not in the table. The pointer goes into the constant table and so
// never expires.
const RowDef* FindRow(int32_t id) {
    for (const RowDef& r : kRows)
        if (r.id == id) return &r;
    return nullptr;
}

// What the dialog procedure, the grid callbacks and the runner share. There is a single instance,
// so only one such dialog can run at a time. The window and drawing are borrowed for the run and
// set back to null after it.
struct DrawingInfoState {
    DrWindow* window = nullptr;
    DrDrawing* drawing = nullptr;
    double limits[4] = {};  // x min, y min, x max, y max, applied on OK
    bool limitsOn = false;
    // This switch and the next are snapshots from when the dialog opened. The rows change the real
    // settings, and OK compares the two to see whether extents must be recalculated.
    bool extentsWithHidden = false;
    bool tinExtents = false;
    // Kept when the dialog closes, so the next run opens on the category last shown.
    int32_t category = kFirstCategory;
    DrDialogGeometry place;
    // True once the panes exist. Until then WM_SIZE and WM_MOVE are ignored.
    bool placed = false;
} g_info;

// Built on first use and kept between runs. The grid therefore outlives the dialog window, which
// lets the runner declare columns before the dialog opens and read their widths after it has
// closed.
DrPropertySheet& Sheet() {
    static DrPropertySheet sheet(kTree, kGridId);
    return sheet;
}

// Needs a drawing in the shared state; there is no null check.
DrDrawingSettings& Settings() { return g_info.drawing->Settings(); }
// The window the dialog runs over (only while g_info.window is set).
DrCommandContext Shown() { return DrCommandContext(*g_info.window); }

// Null without a window, and callers also allow for a window that gives none. The snap rows then
// show zero or No and ignore changes.
DrRectSnap* RectSnap() { return g_info.window ? Shown().Change().Limits() : nullptr; }

// Walks the record chain and counts each record it meets. A missing table counts as 0.
int CountRecords(const DrDbSymbolTable* table) {
    int n = 0;
    if (table)
        for (DrDbTableRecord* r = table->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r)) ++n;
    return n;
}

// The plain RGB value a colour row shows and changes.
int32_t* ColourOf(int32_t id) {
    // The pointers lead into the live settings, so writing through one changes the drawing at
    // once.
    DrDrawingSettings& s = Settings();
    switch (id) {
        case kRowModelBackground: return &s.modelBackgroundColor;
        case kRowModelForeground: return &s.modelForegroundColor;
        case kRowModelCursor: return &s.modelCursorColor;
        case kRowPaperBackground: return &s.paperBackgroundColor;
        case kRowPaperSheet: return &s.paperSheetColor;
        case kRowPaperForeground: return &s.paperForegroundColor;
        case kRowPaperCursor: return &s.paperCursorColor;
        // The two snap rectangle colours end here. Null tells RowColour and SetRowColour to go to
        // the snap rectangle instead.
        default: return nullptr;
    }
}

int32_t RowColour(int32_t id) {
    if (const int32_t* c = ColourOf(id)) return *c;
    const DrRectSnap* snap = RectSnap();
    if (!snap) return 0;
    // Any id that is neither a plain colour nor the snap's model colour is taken as the snap's
    // paper colour, so call this for colour rows only.
    return id == kRowSnapRectModelColour ? snap->GetModelColor() : snap->GetPaperColor();
}

// Must choose its target the same way as RowColour, or a row would show one colour and change
// another. Without a snap rectangle the colour is dropped.
void SetRowColour(int32_t id, int32_t colour) {
    if (int32_t* c = ColourOf(id)) {
        *c = colour;
    } else if (DrRectSnap* snap = RectSnap()) {
        if (id == kRowSnapRectModelColour) snap->SetModelColor(colour);
        else snap->SetPaperColor(colour);
    }
}

// The Yes/No rows: their switch, read (flip false) or flipped (flip true).
bool Switch(int32_t id, bool flip) {
    // Returns the state after any flip, so one case serves both display and click. Painting must
    // pass false, or each repaint would change the setting.
    DrDrawing& d = *g_info.drawing;
    DrDrawingSettings& s = Settings();
    // Built from the pointer, unlike Shown, so it can be made without a window; the cases that
    // need one ask HasWindow first.
    const DrCommandContext c(g_info.window);
    DrRectSnap* snap = RectSnap();
    DrViewOptions& view = ViewOptions();
    // For switches stored as a byte: any nonzero value reads as Yes and flips to 0, and 0 flips to
    // 1. A stored 5 thus goes to 0 and then to 1, not back to 5.
    auto byte = [flip](uint8_t& v) {
        if (flip) v = v ? 0 : 1;
        return v != 0;
    };
    auto flag = [flip](bool& v) {
        if (flip) v = !v;
        return v;
    };
    switch (id) {
        case kRowExplodeArcs: return byte(s.explodeArcs);
        case kRowExplodeBulgePolylines: return byte(s.explodeBulgePolylines);
        case kRowExplodeSimplePolylines: return byte(s.explodeSimplePolylines);
        case kRowExplodeTrueTypeText: return byte(s.explodeTrueTypeText);
        // Flips the edited copy only; the drawing's own switch is set in ApplyLimits.
        case kRowLimitsOn: return flag(g_info.limitsOn);
        case kRowSnapRectOn:
            if (!snap) return false;
            if (flip) snap->SetSnapOn(!snap->IsSnapOn());
            return snap->IsSnapOn();
        case kRowSnapRectVisible:
            if (!snap) return false;
            if (flip) snap->SetVisible(!snap->IsVisible());
            return snap->IsVisible();
        case kRowSolidBarcodes:
            if (flip) d.SetSolidBarcodes(!d.GetSolidBarcodes());
            return d.GetSolidBarcodes();
        case kRowTerrainExtents:
            if (!c.HasWindow()) return false;
            if (flip) c.Change().ShowTin(!c.Aids().tinShown);
            return c.Aids().tinShown;
        case kRowExtentsWithHiddenLayers:
            if (flip) d.SetExtentsWithHiddenLayers(!d.GetExtentsWithHiddenLayers());
            return d.GetExtentsWithHiddenLayers();
        case kRowCommandEntity:  // shown Yes while the window flag is off
            if (!c.HasWindow()) return false;
            // The flag is passed as a member pointer so that the window's change interface makes
            // the write. The stored flag is the reverse of the answer: with it true the row reads
            // No, and a click stores false and reads Yes.
            if (flip) c.Change().SetOption(&DrWindowPaintOptions::switch359, !c.PaintOptions().switch359);
            return !c.PaintOptions().switch359;
        // The three raster switches and the entity extents switch live in the shared view options,
        // not in this drawing.
        case kRowRasterNotFast: return flag(view.rasterNotFast);
        case kRowRasterColours: return flag(view.rasterKeepsColors);
        case kRowRasterSkipsNonPrinting: return flag(view.rasterSkipsNonPrinting);
        case kRowBlockBasePoint:
            if (!c.HasWindow()) return false;
            if (flip) c.Change().SetOption(&DrWindowPaintOptions::showBasePoint, !c.PaintOptions().showBasePoint);
            return c.PaintOptions().showBasePoint;
        case kRowEntityExtents: return flag(view.extentsOutlines);
        default: return false;
    }
}

double RowNumber(int32_t id) {
    const DrDrawing& d = *g_info.drawing;
    const DrRectSnap* snap = RectSnap();
    switch (id) {
        case kRowMinPixelSize: return d.GetMinPixelSize();
        case kRowLimitsXMin:
        case kRowLimitsYMin:
        case kRowLimitsXMax:
        // For example y max is 5005, and 5005 - 5002 gives index 3. The number comes from the
        // edited copy, so it may differ from the drawing's limits until OK.
        case kRowLimitsYMax: return g_info.limits[id - kRowLimitsXMin];
        case kRowSnapRectLeft: return snap ? snap->GetLeft() : 0.0;
        case kRowSnapRectBottom: return snap ? snap->GetBottom() : 0.0;
        case kRowSnapRectRight: return snap ? snap->GetRight() : 0.0;
        case kRowSnapRectTop: return snap ? snap->GetTop() : 0.0;
        case kRowSnapRectWidth: return snap ? snap->GetWidth() : 0.0;
        case kRowSnapRectHeight: return snap ? snap->GetHeight() : 0.0;
        default: return 0.0;
    }
}

// Toggles and colours are settled by their kind first; the rest go by id, and ids without a case
// of their own are formatted as real numbers. The capacity includes the terminator.
void FormatValue(int32_t id, char16_t* out, size_t cap) {
    DrDrawing& d = *g_info.drawing;
    const DrDrawingSettings& s = Settings();
    // Cleared first, so an unknown id, or the linetype view row without a window, leaves an empty
    // text and not old buffer contents.
    out[0] = 0;
    const RowDef* row = FindRow(id);
    if (!row) return;
    if (row->change == Change::Toggle) {
        FormatText(out, cap, u"%s", DlgText(Switch(id, false) ? u"PROP_YES" : u"PROP_NO"));
        return;
    }
    if (row->change == Change::Colour) {
        FormatText(out, cap, u"%s", ColorToDisplayText(RowColour(id)));
        return;
    }
    switch (id) {
        case kRowDescription: FormatText(out, cap, u"%s", d.GetDescription()); return;
        case kRowFileName: FormatText(out, cap, u"%s", GetFileNamePart(d.GetFileName(), true)); return;
        case kRowPath: FormatText(out, cap, u"%s", d.GetFileName()); return;
        case kRowUid: {
            char16_t text[kIdTextCapacity] = {};
            FormatIdText(d.GetUid(), text);
            FormatText(out, cap, u"%s", text);
            return;
        }
        // Adds up the entities of all blocks in the table, not just those of the current space.
        // The sum is worked out anew each time the cell is formatted.
        case kRowEntities: {
            int n = 0;
            if (const DrDbBlockTable* blocks = d.GetBlockTable())
                for (DrDbBlock* b = blocks->FirstBlock(); b; b = DrDbBlockTable::Next(b)) n += b->CountEntities();
            FormatText(out, cap, u"%d", n);
            return;
        }
        case kRowBlocks: FormatText(out, cap, u"%d", CountRecords(d.GetBlockTable())); return;
        case kRowLayouts: {
            int n = 0;
            if (const DrDbBlockTable* blocks = d.GetBlockTable())
                for (DrDbBlock* b = blocks->FirstBlock(); b; b = DrDbBlockTable::Next(b))
                    n += (b->IsModelSpace() || b->IsLayout()) && !b->IsDeleted();
            // The loop counts model space along with the layouts, so one is taken off: model space
            // and two layouts give 3, shown as 2. Deleted blocks are left out of the count.
            FormatText(out, cap, u"%d", n - 1);
            return;
        }
        case kRowLayers: FormatText(out, cap, u"%d", CountRecords(d.GetTable(kTableLayer))); return;
        case kRowLinetypes: FormatText(out, cap, u"%d", CountRecords(d.GetTable(kTableLinetype))); return;
        case kRowTextStyles: FormatText(out, cap, u"%d", CountRecords(d.GetTable(kTableTextStyle))); return;
        case kRowDimStyles: FormatText(out, cap, u"%d", CountRecords(d.GetTable(kTableDimStyle))); return;
        case kRowPointStyles: FormatText(out, cap, u"%d", CountRecords(d.GetTable(kTablePntStyle))); return;
        case kRowImages: FormatText(out, cap, u"%d", CountRecords(d.GetTable(kTableImage))); return;
        case kRowTextResolution: FormatText(out, cap, u"%d", int(s.textCurveResolution)); return;
        case kRowCircleResolution: FormatText(out, cap, u"%d", int(s.circleResolution)); return;
        case kRowSplineResolution: FormatText(out, cap, u"%d", int(s.splineResolution)); return;
        case kRowGripsMode: FormatText(out, cap, u"%d", int(d.GetGripsMode())); return;
        case kRowLinetypeView:
            if (g_info.window) Shown().PaintOptions().FormatLtView(out, cap);
            return;
        case kRowLinearPrecision: FormatText(out, cap, u"%d", int(s.linearPrecision)); return;
        default: dlg::FormatPropertyNumber(RowNumber(id), out, cap); return;
    }
}

// Only the powers of two from 16 to 512 are accepted; a typed 100 is ignored, not rounded to 128.
bool IsCircleResolution(int32_t v) { return v == 16 || v == 32 || v == 64 || v == 128 || v == 256 || v == 512; }

// A typed value: taken when it is in the row's range, else ignored.
void StoreValue(int32_t id, const char16_t* text) {
    DrDrawing& d = *g_info.drawing;
    DrDrawingSettings& s = Settings();
    DrRectSnap* snap = RectSnap();
    // The text is parsed both ways up front and each case uses the form it needs. An ignored value
    // needs no message: the cell is formatted from the live setting and shows the old value again.
    const double number = PropParseNumber(text);
    const int32_t integer = ParseLeadingInt(text);
    switch (id) {
        case kRowDescription: d.SetDescription(text); break;
        case kRowTextResolution:
            // Accepts 1 to 10, ends included.
            if (integer >= 1 && integer <= 10) s.textCurveResolution = integer;
            break;
        case kRowCircleResolution:
            if (IsCircleResolution(integer)) s.circleResolution = integer;
            break;
        case kRowSplineResolution:
            if (integer >= 3 && integer <= 50) s.splineResolution = integer;
            break;
        // Handed on without a range check here, as are the snap rectangle numbers and the grips
        // mode.
        case kRowMinPixelSize: d.SetMinPixelSize(number); break;
        case kRowLimitsXMin:
        case kRowLimitsYMin:
        case kRowLimitsXMax:
        // Neither order nor size is checked while typing, since the four values arrive one at a
        // time and may be inconsistent in between. ApplyLimits sorts them out.
        case kRowLimitsYMax: g_info.limits[id - kRowLimitsXMin] = number; break;
        case kRowSnapRectLeft:
            if (snap) snap->SetLeft(number);
            break;
        case kRowSnapRectBottom:
            if (snap) snap->SetBottom(number);
            break;
        case kRowSnapRectRight:
            if (snap) snap->SetRight(number);
            break;
        case kRowSnapRectTop:
            if (snap) snap->SetTop(number);
            break;
        case kRowSnapRectWidth:
            if (snap) snap->SetWidth(number);
            break;
        case kRowSnapRectHeight:
            if (snap) snap->SetHeight(number);
            break;
        case kRowGripsMode: d.SetGripsMode(integer); break;
        case kRowLinetypeView:
            // The text is parsed into the window's options first. Only when that succeeds are the
            // resulting bounds copied to the engine settings, so a rejected text changes neither.
            if (g_info.window && Shown().Change().ParseLtView(text)) {
                EngineSettings().linetypeViewMin = Shown().PaintOptions().ltViewMin;
                EngineSettings().linetypeViewMax = Shown().PaintOptions().ltViewMax;
            }
            break;
        case kRowLinearPrecision:
            if (integer >= 0 && integer <= 8) s.linearPrecision = integer;
            break;
        default: break;
    }
}

// A grid row that keeps a reference to its table entry and no value of its own. The definition
// must outlive the row, which holds for entries of the constant table.
class CPropRow : public CWvTRow {
public:
    // Only rows of kind None are marked read-only. Toggle and colour rows are not, though SetText
    // refuses text for them as well.
    explicit CPropRow(const RowDef& def) : m_def(def) { m_readOnly = def.change == Change::None ? 1 : 0; }
    bool GetText(CWvCtrlGrid*, int32_t column, char16_t* buffer, int32_t capacity) override {
        // The grid's capacity leaves out the terminator, hence the added one. A negative capacity
        // is treated as 0, which leaves room for the terminator alone.
        const size_t cap = size_t(std::max(capacity, 0)) + 1;
        if (column == 0) FormatText(buffer, cap, u"%s", DlgText(m_def.label));
        else FormatValue(m_def.id, buffer, cap);
        return true;
    }
    bool SetText(CWvCtrlGrid*, int32_t column, const char16_t* text) override {
        // Typed text is taken only in the value column of Edit rows. This is where text for the
        // file name, path and uid rows is turned away.
        if (column != 1 || m_def.change != Change::Edit) return false;
        // A null text is stored as an empty one, so StoreValue and its parsers never see null.
        StoreValue(m_def.id, text ? text : u"");
        return true;
    }
    // All rows compare equal, so a sort finds no order other than the table's.
    int32_t Compare(CWvTRow*, int32_t, bool) override { return 0; }
    const RowDef& m_def;
};

// Rebuilds the grid from the table. Integer division strips the row's number: 5003 / 1000 * 1000
// gives 5000, the limits category. A category without rows leaves the grid empty.
void FillCategory(int32_t category) {
    CWvCtrlGrid& grid = Sheet().m_grid;
    grid.Clear();
    for (const RowDef& r : kRows)
        if (r.id / 1000 * 1000 == category) grid.AddRow(new CPropRow(r));
    grid.Refresh();
    g_info.category = category;
}

// Draws the value column and leaves other columns alone.
void PaintCell(HDC dc, const Rect* cell, CWvCtrlGrid*, CWvTRow* row, int32_t column) {
    if (!dc || !cell || !row || column != 1) return;
    // The cast holds because FillCategory puts nothing but CPropRow objects in this grid; OnClick
    // relies on the same.
    const RowDef& def = static_cast<CPropRow*>(row)->m_def;
    if (def.change == Change::Colour) {
        DrawColorCell(dc, *cell, RowColour(def.id));
        return;
    }
    // One more than the grid's text capacity, for the terminator, to match what GetText assumes.
    char16_t text[CWvCtrlGrid::kTextCapacity + 1] = {};
    FormatValue(def.id, text, std::size(text));
    dc->TextOut(cell->left + 2, cell->top + 1, text, int(std::char_traits<char16_t>::length(text)));
}

void ChooseRowColour(int32_t id) {
    CHOOSECOLOR cc;
    cc.hwndOwner = Sheet().m_dialog;
    // The row's present colour goes in as the starting choice, which CC_RGBINIT makes the chooser
    // use.
    cc.rgbResult = COLORREF(RowColour(id));
    cc.lpCustColors = ColorDialogCustomColors();
    cc.Flags = CC_FULLOPEN | CC_RGBINIT;
    // On cancel the row keeps its colour.
    if (!ChooseColor(&cc)) return;
    // Keeps the 24 colour bits. The setter is called only if the result differs from the present
    // colour, so confirming the same colour writes nothing.
    const int32_t chosen = int32_t(cc.rgbResult & 0xFFFFFF);
    if (chosen != RowColour(id)) SetRowColour(id, chosen);
}

// Acts on the value column only. For text rows it merely asks the grid to open its editor; the new
// text comes back later through SetText.
void OnClick(CWvCtrlGrid* grid, CWvTRow* row, int32_t column, uint8_t* startEdit) {
    if (!row || column != 1) return;
    const RowDef& def = static_cast<CPropRow*>(row)->m_def;
    switch (def.change) {
        case Change::Edit:
        case Change::EditIgnored:
            if (startEdit) *startEdit = 1;
            break;
        case Change::Toggle:
            Switch(def.id, true);
            // Rows hold no value, so a repaint is enough to show the new state.
            grid->Invalidate();
            break;
        case Change::Colour:
            ChooseRowColour(def.id);
            grid->Invalidate();
            break;
        case Change::None: break;
    }
}

// Places the buttons from the right edge inwards, 5 apart, all with the Help button's size. With a
// width of 400 and buttons 80 wide, Help starts at 320, Cancel at 235 and OK at 150, each less the
// margin. Without a help procedure Help is hidden and the others move one place right: Cancel at
// 320, OK at 235.
void Layout(HWND dialog, int width, int height) {
    Rect help;
    GetWindowRect(GetDlgItem(dialog, kDlgHelp), &help);
    const int bw = help.Width(), bh = help.Height(), y = height - bh - DrPropertySheet::kMargin;
    const bool hasHelp = HasHelpProcedure();
    int x = width - DrPropertySheet::kMargin - bw;
    if (hasHelp) {
        MoveWindow(GetDlgItem(dialog, kDlgHelp), x, y, bw, bh, 1);
        x -= bw + 5;
    }
    MoveWindow(GetDlgItem(dialog, kDlgCancel), x, y, bw, bh, 1);
    MoveWindow(GetDlgItem(dialog, kDlgManagerOk), x - bw - 5, y, bw, bh, 1);
    ShowWindow(GetDlgItem(dialog, kDlgHelp), hasHelp ? SW_SHOW : SW_HIDE);
    // The panes get the height above the button row: the button height plus 20 is kept free at the
    // bottom.
    Sheet().LayoutPanes(width, height, bh + 20);
}

// Copies the place to the engine settings on each move or resize, so it is remembered however the
// dialog is closed.
void StorePlace() {
    DrDialogPlace& p = EngineSettings().drawingProps;
    p = {g_info.place.x, g_info.place.y, g_info.place.width, g_info.place.height};
}

INT_PTR DrawingInfoDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DrPropertySheet& sheet = Sheet();
    // The sheet sees each message first, and one it handles goes no further.
    if (sheet.OnMouse(message, lParam)) return 1;
    switch (message) {
        case WM_INITDIALOG: {
            const DrDialogPlace& p = EngineSettings().drawingProps;
            g_info.place = {p.x, p.y, p.width, p.height};
            // Moving the window here can send WM_SIZE and WM_MOVE before the panes exist; the
            // placed flag is still false, so they are ignored. The place is stored again
            // afterwards in case it was adjusted.
            PlaceRemembered(dialog, g_info.place, true);
            StorePlace();
            SetDialogIcons(dialog);
            sheet.Create(dialog, &EngineSettings().drawingPropsFieldWidth);
            // Set only after the sheet is created, since from now on WM_SIZE lays out its panes.
            // The first layout is then done by hand from the client size.
            g_info.placed = true;
            Rect client;
            GetClientRect(dialog, &client);
            Layout(dialog, client.right, client.bottom);
            for (const auto& c : kCategories) sheet.AddPage(DlgText(c.key), c.id);
            // Must follow the adding of pages. Nothing fills the grid here; the rows come when the
            // selection is reported through WM_NOTIFY.
            if (!sheet.SelectPage(g_info.category)) sheet.SelectPage(kFirstCategory);
            SetDialogTexts(dialog, u"DG_DRWPROPS",
                           {{kDlgManagerOk, u"DG_OK"}, {kDlgCancel, u"DG_CANCEL"}, {kDlgHelp, u"DG_HELP"}});
            return 1;
        }
        case WM_SIZE:
            if (g_info.placed) {
                Layout(dialog, LOWORD(lParam), HIWORD(lParam));
                RememberSize(dialog, g_info.place);
                StorePlace();
            }
            return 0;
        case WM_MOVE:
            if (g_info.placed) {
                RememberPosition(dialog, g_info.place);
                StorePlace();
            }
            return 0;
        case WM_SIZING: KeepMinimumSize(wParam, reinterpret_cast<Rect*>(lParam), kMinWidth, kMinHeight); return 1;
        case WM_NOTIFY: {
            const int32_t page = sheet.ChangedPage(reinterpret_cast<const NMHDR*>(lParam));
            // A negative page means the notification was not a change of page.
            if (page >= 0) FillCategory(page);
            return 0;
        }
        case WM_COMMAND: {
            CWvCtrlGrid& grid = sheet.m_grid;
            switch (LOWORD(wParam)) {
                case kDlgManagerOk:
                    // While a cell is being edited OK only accepts its text, and a second press
                    // closes the dialog. Cancel works the same way but drops the text.
                    if (grid.IsEditing()) grid.EndEdit(true);
                    else EndDialog(dialog, kDlgManagerOk);
                    return 1;
                case kDlgCancel:
                    if (grid.IsEditing()) grid.EndEdit(false);
                    else EndDialog(dialog, 0);
                    return 1;
                case kDlgOk:
                    // Accepts an open edit but never closes the dialog; that is left to
                    // kDlgManagerOk.
                    if (grid.IsEditing()) grid.EndEdit(true);
                    return 1;
                case kDlgHelp: RaiseDialogHelpEvent(g_info.window, DialogHelpTopic(kDrawingInfoTemplate)); return 1;
                default: return 0;
            }
        }
        // Closes at once, even during an edit, with the same result as Cancel.
        case WM_CLOSE: EndDialog(dialog, 0); return 1;
        default: return 0;
    }
}

void ApplyLimits() {
    DrDrawing& d = *g_info.drawing;
    const double* l = g_info.limits;
    // The corners may have been typed in either order: x values 10 and -5 become -5 and 10.
    const double x1 = std::min(l[0], l[2]), x2 = std::max(l[0], l[2]);
    const double y1 = std::min(l[1], l[3]), y2 = std::max(l[1], l[3]);
    if (x2 - x1 > 0.0 && y2 - y1 > 0.0) d.SetViewLimits(x1, y1, x2, y2);
    else d.SetViewLimits(0, 0, 0, 0);
    // Stored whatever became of the box, so the switch can be on with zero limits.
    d.SetViewLimitsOn(g_info.limitsOn);
}

}  // namespace

namespace dlg {

void FormatPropertyNumber(double value, char16_t* out, size_t capacity) {
    // Fixed notation of the largest double takes 309 digits, and with sign, point, 14 decimals and
    // terminator that is 326 characters, so 400 is enough.
    char text[400];
    CFormat(text, sizeof text, "%.14f", value);
    std::string s = text;
    // Trailing zeros are cut but one decimal is kept: 2.5 is printed as 2.50000000000000 and
    // becomes 2.5, while 3 shrinks to "3." and gets its zero back as 3.0. Text without a point,
    // such as an infinity, is left as it is.
    if (s.find('.') != std::string::npos) {
        while (s.size() > 1 && s.back() == '0') s.pop_back();
        if (s.back() == '.') s.push_back('0');
    }
    FormatText(out, capacity, u"%s", std::u16string(s.begin(), s.end()).c_str());
}

// Runs the dialog modally and returns when it has closed. Does nothing without a window or a
// drawing.
void RunDrawingInfoDialog(DrWindow* window) {
    if (!window) return;
    const DrCommandContext c(*window);
    DrDrawing* drawing = c.GetDrawing();
    if (!drawing) return;
    g_info.window = window;
    g_info.drawing = drawing;
    const CGeRect& limits = drawing->GetViewLimits();
    // The order must match the ids of the limit rows.
    g_info.limits[0] = limits.xmin;
    g_info.limits[1] = limits.ymin;
    g_info.limits[2] = limits.xmax;
    g_info.limits[3] = limits.ymax;
    g_info.limitsOn = drawing->AreViewLimitsOn();
    g_info.extentsWithHidden = drawing->GetExtentsWithHiddenLayers();
    g_info.tinExtents = c.Aids().tinShown;

    DrEngineSettings& settings = EngineSettings();
    // Points into the engine settings, so the corrections below and the final widths are stored
    // directly. A first width outside 10 to 400 becomes 200, and a second of 0 becomes 300.
    int32_t* widths = settings.drawingPropsColumns;
    if (widths[0] < 10 || widths[0] > 400) widths[0] = 200;
    if (widths[1] == 0) widths[1] = 300;
    const DrManagerColumn columns[2] = {{0, u"DG_DPR_H_NAME", 200, 0}, {1, u"DG_DPR_H_VALUE", 300, 3}};
    CWvCtrlGrid& grid = Sheet().m_grid;
    DeclareGridColumns(grid, columns, widths);
    grid.SetCellPainter(&PaintCell);
    grid.SetCellClick(&OnClick);

    const INT_PTR result = DialogBoxParam(nullptr, kDrawingInfoTemplate, c.Hwnd(), DrawingInfoDlgProc, 0);
    if (result == kDlgManagerOk) {
        ApplyLimits();
        // The row has already changed the drawing, so compare with the snapshot: a switch flipped
        // twice costs no recalculation.
        if (drawing->GetExtentsWithHiddenLayers() != g_info.extentsWithHidden)
            if (DrDbBlock* block = c.GetBlock()) block->UpdateExtents(nullptr);
        if (c.Aids().tinShown != g_info.tinExtents) c.UpdateExtents();
        // Comes after the limits and extents are up to date, so that the unchanged view rectangle
        // is set again under the new values.
        c.Space().SetView(c.Space().ViewRect(), true);
    }
    // Done after Cancel too, because rows may already have changed colours and other visible
    // settings.
    c.Invalidate();
    c.TakeFocus();
    // Read before the grid is cleared and detached, and saved whichever way the dialog was closed.
    for (int i = 0; i < 2; ++i) widths[i] = grid.GetColumn(i)->m_width;
    // The rows go before the pointers are set to null: a row asked for its text after that would
    // reach through a null drawing.
    grid.Clear();
    Sheet().Detach();
    g_info.window = nullptr;
    g_info.drawing = nullptr;
    g_info.placed = false;
}

CWvCtrlGrid& DrawingInfoGrid() { return Sheet().m_grid; }

// Also forgets the category and the place. Not to be called while the dialog runs, since it clears
// the drawing pointer that the rows use.
void ResetDrawingInfoState() { g_info = DrawingInfoState{}; }

// Must run before the dialog is first opened, as the runner names the template only by its id.
void RegisterDrawingInfoTemplate() {
    constexpr DWORD tab = WS_TABSTOP;
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;
    t.cx = 300;
    t.cy = 200;
    t.caption = u"Drawing's Parameters";
    // These positions only start things off: Layout moves the buttons and panes, and
    // SetDialogTexts replaces the caption and button texts. The grid has no item here, though the
    // sheet knows its id.
    t.items = {
        {kTree, WC_TREEVIEW, TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER | tab, 4, 4, 90, 172, u""},
        {kDlgManagerOk, u"BUTTON", BS_PUSHBUTTON | tab, 132, 182, 50, 14, u"OK"},
        {kDlgCancel, u"BUTTON", BS_PUSHBUTTON | tab, 188, 182, 50, 14, u"Cancel"},
        {kDlgHelp, u"BUTTON", BS_PUSHBUTTON | tab, 244, 182, 50, 14, u"Help"},
    };
    RegisterDialogTemplate(kDrawingInfoTemplate, std::move(t));
}

}  // namespace dlg
