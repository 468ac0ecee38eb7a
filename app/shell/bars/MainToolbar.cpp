// The main toolbar's tables and the application's operations on it.
#include "bars/MainToolbar.h"

#include <iterator>

#include "FerroluxApp.h"
#include "commandids/CommandIds.h"

const MainToolbarRow kMainToolbarDefinitions[kMainToolbarRows] = {
    {0, u"DG_TB_SEPARATOR", 300, true},         {ID_NEW, u"TT_NEW", 301, true},
    {ID_OPEN, u"TT_OPEN", 302, true},           {ID_RECENT, u"TT_RECENT", 303, true},
    {ID_SAVE, u"TT_SAVE", 304, true},           {ID_PRINT, u"TT_PRINT", 305, true},
    {ID_UNDO, u"TT_UNDO", 309, true},           {ID_REDO, u"TT_REDO", 310, true},
    {ID_CBCUT, u"TT_CBCUT", 306, true},         {ID_CBCOPY, u"TT_CBCOPY", 307, true},
    {ID_CBPASTE, u"TT_CBPASTE", 308, true},     {ID_ZOOMEXT, u"TT_ZOOMEXT", 321, true},
    {ID_ZOOMWIN, u"TT_ZOOMWIN", 322, true},     {ID_ZOOMPREV, u"TT_ZOOMPREV", 323, true},
    {ID_COLORS, u"TT_COLORS", 401, false},      {ID_LAYERS, u"TT_LAYERS", 402, false},
    {ID_LAYERORD, u"TT_LAYERORD", 403, false},  {ID_LINETYPES, u"TT_LTYPES", 404, false},
    {ID_TSTYLES, u"TT_TSTYLES", 406, false},    {ID_PSTYLES, u"TT_PSTYLES", 407, false},
    {ID_BLOCKS, u"TT_BLOCKS", 410, false},      {ID_IMAGES, u"TT_IMAGES", 411, true},
    {ID_LAYOUTS, u"TT_LAYOUTS", 412, true},     {ID_POINT, u"TT_POINT", 341, true},
    {ID_XLINE, u"TT_XLINE", 344, true},         {ID_LINE, u"TT_LINE", 342, true},
    {ID_POLYLINE, u"TT_PLINE", 346, true},      {ID_RECT, u"TT_RECT", 347, true},
    {ID_CIRCLE, u"TT_CIRCLE", 349, true},       {ID_ARC, u"TT_ARC", 350, true},
    {ID_ELLIPSE, u"TT_ELLIPSE", 351, true},     {ID_TEXT, u"TT_TEXT", 353, false},
    {ID_ARCTEXT, u"TT_ARCTEXT", 354, false},    {ID_MTEXT, u"TT_MTEXT", 355, false},
    {ID_BARCODE, u"TT_BARCODE", 358, false},    {ID_INSBLOCK, u"TT_INSERT", 356, false},
    {ID_CREBLOCK, u"TT_MAKEBLOCK", 357, false}, {ID_IMAGE, u"TT_IMAGE", 352, false},
    {ID_HATCH, u"TT_HATCH", 359, false},        {ID_ERASE, u"TT_ERASE", 371, false},
    {ID_COPY, u"TT_COPY", 372, false},          {ID_MOVE, u"TT_MOVE", 373, false},
    {ID_ROTATE, u"TT_ROTATE", 374, false},      {ID_SCALE, u"TT_SCALE", 375, false},
    {ID_MIRROR, u"TT_MIRROR", 376, false},      {ID_ORDER, u"TT_ORDER", 384, false},
    {ID_DIST, u"TT_DIST", 331, false},          {ID_AREA, u"TT_AREA", 332, false},
};

const int32_t kFullToolbarOrder[55] = {
    ID_NEW,     ID_OPEN,    ID_RECENT,   ID_SAVE,      0,           ID_PRINT,   0,          ID_CBCUT,    ID_CBCOPY,
    ID_CBPASTE, 0,          ID_UNDO,     ID_REDO,      0,           ID_ZOOMEXT, ID_ZOOMWIN, ID_ZOOMPREV, 0,
    ID_COLORS,  ID_LAYERS,  ID_LAYERORD, ID_LINETYPES, ID_TSTYLES,  ID_PSTYLES, ID_BLOCKS,  ID_IMAGES,   ID_LAYOUTS,
    0,          ID_POINT,   ID_XLINE,    ID_LINE,      ID_POLYLINE, ID_RECT,    ID_CIRCLE,  ID_ARC,      ID_ELLIPSE,
    ID_TEXT,    ID_ARCTEXT, ID_MTEXT,    ID_INSBLOCK,  ID_CREBLOCK, ID_IMAGE,   ID_BARCODE, ID_HATCH,    0,
    ID_ERASE,   ID_COPY,    ID_MOVE,     ID_ROTATE,    ID_SCALE,    ID_MIRROR,  ID_ORDER,   0,           ID_DIST,
    ID_AREA};

const int32_t kShortToolbarOrder[29] = {
    ID_NEW, ID_OPEN,  ID_RECENT, ID_SAVE, 0,           ID_PRINT,   0,           ID_CBCUT, ID_CBCOPY, ID_CBPASTE,
    0,      ID_UNDO,  ID_REDO,   0,       ID_ZOOMEXT,  ID_ZOOMWIN, ID_ZOOMPREV, 0,        ID_IMAGES, ID_LAYOUTS,
    0,      ID_POINT, ID_XLINE,  ID_LINE, ID_POLYLINE, ID_RECT,    ID_CIRCLE,   ID_ARC,   ID_ELLIPSE};

namespace {

// Rebuilds the main definitions from the rows (all, or the short set's);
// the tooltips are the UI string table's texts as they are now.
bool RebuildDefinitions(bool shortSet) {
    FerroluxApp& app = theApp;
    app.ToolbarButtons().Clear();
    for (const MainToolbarRow& row : kMainToolbarDefinitions) {
        if (shortSet && !row.inShortSet) continue;
        const char16_t* text = drStrGet(row.tooltipKey);
        app.ToolbarButtons().Add(row.commandId, text ? text : row.tooltipKey, row.bitmapId);
    }
    return CWvCtrlToolbar::BuildImageList(&app.ToolbarButtons(), app.ResourceModules()[0]);
}

}  // namespace

bool FerroluxApp::BuildFullToolbar() { return RebuildDefinitions(false); }

void FerroluxApp::FillToolbar() {
    toolbar.SetButtonDefs(&toolbarButtons);
    for (const int32_t id : kFullToolbarOrder) toolbar.AddButton(id);
}

void BuildMainToolbar() {
    FerroluxApp& app = theApp;
    RebuildDefinitions(true);
    app.Toolbar().SetButtonDefs(&app.ToolbarButtons());
    for (const int32_t id : kShortToolbarOrder) app.Toolbar().AddButton(id);
    app.Toolbar().Refresh(app.Toolbar().control);
}

void CreateFrameworkToolbar(os::HINSTANCE instance, os::HWND parent) { theApp.Toolbar().Create(instance, parent); }

int ToolbarHeight() { return theApp.Toolbar().height; }
