// The main toolbar's tables and the application's operations on it.
#include "bars/MainToolbar.h"

#include <iterator>

#include "FerroluxApp.h"

const MainToolbarRow kMainToolbarDefinitions[kMainToolbarRows] = {
    {0, u"DG_TB_SEPARATOR", 300, true},  {32818, u"TT_NEW", 301, true},      {32792, u"TT_OPEN", 302, true},
    {32791, u"TT_RECENT", 303, true},    {32821, u"TT_SAVE", 304, true},     {32787, u"TT_PRINT", 305, true},
    {32825, u"TT_UNDO", 309, true},      {32826, u"TT_REDO", 310, true},     {32830, u"TT_CBCUT", 306, true},
    {32831, u"TT_CBCOPY", 307, true},    {32832, u"TT_CBPASTE", 308, true},  {32834, u"TT_ZOOMEXT", 321, true},
    {32836, u"TT_ZOOMWIN", 322, true},   {32839, u"TT_ZOOMPREV", 323, true}, {32846, u"TT_COLORS", 401, false},
    {32812, u"TT_LAYERS", 402, false},   {32891, u"TT_LAYERORD", 403, false}, {32849, u"TT_LTYPES", 404, false},
    {32816, u"TT_TSTYLES", 406, false},  {32852, u"TT_PSTYLES", 407, false}, {32856, u"TT_BLOCKS", 410, false},
    {32814, u"TT_IMAGES", 411, true},    {32854, u"TT_LAYOUTS", 412, true},  {1100, u"TT_POINT", 341, true},
    {1030, u"TT_XLINE", 344, true},      {1010, u"TT_LINE", 342, true},      {1040, u"TT_PLINE", 346, true},
    {1050, u"TT_RECT", 347, true},       {1060, u"TT_CIRCLE", 349, true},    {1070, u"TT_ARC", 350, true},
    {1080, u"TT_ELLIPSE", 351, true},    {1110, u"TT_TEXT", 353, false},     {1120, u"TT_ARCTEXT", 354, false},
    {1130, u"TT_MTEXT", 355, false},     {1150, u"TT_BARCODE", 358, false},  {32860, u"TT_INSERT", 356, false},
    {32858, u"TT_MAKEBLOCK", 357, false}, {1140, u"TT_IMAGE", 352, false},   {32960, u"TT_HATCH", 359, false},
    {32861, u"TT_ERASE", 371, false},    {32863, u"TT_COPY", 372, false},    {32865, u"TT_MOVE", 373, false},
    {32864, u"TT_ROTATE", 374, false},   {32866, u"TT_SCALE", 375, false},   {32867, u"TT_MIRROR", 376, false},
    {32887, u"TT_ORDER", 384, false},    {32774, u"TT_DIST", 331, false},    {32869, u"TT_AREA", 332, false},
};

const int32_t kFullToolbarOrder[55] = {
    32818, 32792, 32791, 32821, 0,     32787, 0,     32830, 32831, 32832, 0,     32825, 32826, 0,
    32834, 32836, 32839, 0,     32846, 32812, 32891, 32849, 32816, 32852, 32856, 32814, 32854, 0,
    1100,  1030,  1010,  1040,  1050,  1060,  1070,  1080,  1110,  1120,  1130,  32860, 32858, 1140,
    1150,  32960, 0,     32861, 32863, 32865, 32864, 32866, 32867, 32887, 0,     32774, 32869};

const int32_t kShortToolbarOrder[29] = {32818, 32792, 32791, 32821, 0,    32787, 0,    32830, 32831, 32832,
                                        0,     32825, 32826, 0,     32834, 32836, 32839, 0,    32814, 32854,
                                        0,     1100,  1030,  1010,  1040, 1050,  1060, 1070, 1080};

namespace {

// Rebuilds the main definitions from the rows (all, or the short set's);
// the tooltips are the UI string table's texts as they are now.
bool RebuildDefinitions(bool shortSet) {
    FerroluxApp& app = theApp;
    app.toolbarButtons.Clear();
    for (const MainToolbarRow& row : kMainToolbarDefinitions) {
        if (shortSet && !row.inShortSet) continue;
        const char16_t* text = drStrGet(row.tooltipKey);
        app.toolbarButtons.Add(row.commandId, text ? text : row.tooltipKey, row.bitmapId);
    }
    return CWvCtrlToolbar::BuildImageList(&app.toolbarButtons, app.resourceModules[0]);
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
    app.toolbar.SetButtonDefs(&app.toolbarButtons);
    for (const int32_t id : kShortToolbarOrder) app.toolbar.AddButton(id);
    app.toolbar.Refresh(app.toolbar.control);
}

void CreateFrameworkToolbar(os::HINSTANCE instance, os::HWND parent) { theApp.toolbar.Create(instance, parent); }

int ToolbarHeight() { return theApp.toolbar.height; }
