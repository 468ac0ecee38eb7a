// Exported grid and quadrilateral transform functions. Only drGridSetView
// touches the last-error code (through the window check).
#include <algorithm>
#include <utility>
#include <vector>

#include "DraftelCore.h"
#include "api/DrApiHandles.h"
#include "api/transforms/GridTransforms.h"
#include "commands/framework/DrCommandContext.h"
#include "base/DrLiveHandleWalk.h"
#include "base/DrLiveHandles.h"
#include "geometry/DrGridTrans.h"
#include "geometry/DrQuadTrans.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowPaintOptions.h"

namespace {

// The grid transform's extents and size properties.
enum : int {
    // Callers pass these numbers as the id of GetGridProperty, so a changed value would break them
    // even though the switch there would still compile.
    kGridPropXmin = 1882,
    kGridPropXmax = 1883,
    kGridPropYmin = 1884,
    kGridPropYmax = 1885,
    kGridPropWidth = 1886,
    kGridPropHeight = 1887,
    kGridPropColumns = 1888,
    kGridPropRows = 1889,
};

// The windows that show a grid, each with its grid. Made on first use and
// freed by the engine's stop at library unload, which walks it last.
std::vector<std::pair<void*, DrGridTrans*>>* g_shown = nullptr;

std::vector<std::pair<void*, DrGridTrans*>>& ShownGrids() {
    // Held by pointer so that DeleteAllGridTransforms can free it and ForgetGridWindow can see
    // that no list was ever made. A call after that deletion makes a new, empty list.
    if (!g_shown) g_shown = new std::vector<std::pair<void*, DrGridTrans*>>;
    return *g_shown;
}

void DetachWindow(void* window) {
    auto& shown = ShownGrids();
    // The first match is enough: drGridSetView detaches a window before adding it, so a window has
    // at most one entry.
    const auto it = std::find_if(shown.begin(), shown.end(), [&](const auto& s) { return s.first == window; });
    if (it == shown.end()) return;
    // The entry goes before the hook runs, so the list is already correct while the window is told
    // to draw no grid.
    shown.erase(it);
    if (GridViewHooks().showGrid) GridViewHooks().showGrid(window, nullptr, 0, 0, 0);
}

void DetachGrid(const DrGridTrans* grid) {
    // The windows are collected first because DetachWindow erases from the very vector this loop
    // walks, which would invalidate its iterators. A grid shown on two windows gives two collected
    // handles and then two erasures.
    std::vector<void*> windows;
    for (const auto& s : ShownGrids()) {
        if (s.second == grid) windows.push_back(s.first);
    }
    for (void* w : windows) DetachWindow(w);
}

void DestroyGrid(DrGridTrans* grid) {
    // Detaching comes first, while the grid still exists, because the windows hold its plain
    // address and would otherwise go on drawing a freed object. The handle then leaves the live
    // set before the memory is released.
    DetachGrid(grid);
    DrLiveHandles::Remove(grid, DrLiveKind::GridTrans);
    grid->Destroy();
    delete grid;
}

void DestroyQuad(DrQuadTrans* quad) {
    // No detach step is needed here, as the list of shown transforms holds grids only.
    DrLiveHandles::Remove(quad, DrLiveKind::QuadTrans);
    quad->Invalidate();
    delete quad;
}

}  // namespace

DrGridTrans* GridFromHandle(const void* handle) {
    // The kind is part of the lookup, so the handle of a quad gives null here instead of being
    // cast to the wrong class.
    if (!DrLiveHandles::Contains(handle, DrLiveKind::GridTrans)) return nullptr;
    return static_cast<DrGridTrans*>(const_cast<void*>(handle));
}

DrQuadTrans* QuadFromHandle(const void* handle) {
    if (!DrLiveHandles::Contains(handle, DrLiveKind::QuadTrans)) return nullptr;
    return static_cast<DrQuadTrans*>(const_cast<void*>(handle));
}

namespace {

bool IsCadWindow(void* window) { return ApiWindow(window) != nullptr; }

// A window deleted meanwhile is skipped: ApiWindow knows only live ones.
void ShowOnWindow(void* window, const DrGridTrans* grid, int mode, uint32_t colour1, uint32_t colour2) {
    DrWindow* w = ApiWindow(window);
    if (!w) return;
    DrWindowChanges change = DrCommandContext(*w).Change();
    change.ShowGridView(grid, mode);
    // With a null grid the view is switched off and the window keeps its two colour options.
    // DetachWindow relies on this when it passes 0 for both colours.
    if (grid) {
        change.SetOption(&DrWindowPaintOptions::gridViewColor, colour1);
        change.SetOption(&DrWindowPaintOptions::gridLabelColor, colour2);
    }
}

}  // namespace

GridViewPort& GridViewHooks() {
    // Returned by reference so that the functions can be replaced; the callers in this file
    // therefore test each pointer for null before using it.
    static GridViewPort port{&IsCadWindow, &ShowOnWindow};
    return port;
}

void ForgetGridWindow(void* window) {
    // Reads the pointer directly, since ShownGrids would create a list only to find it empty.
    // Unlike DetachWindow this does not call showGrid, because the window is on its way out.
    if (!g_shown) return;
    std::erase_if(*g_shown, [&](const auto& s) { return s.first == window; });
}

bool GetGridProperty(const DrGridTrans& grid, int32_t id, double& value) {
    const CGeRect& r = grid.GetExtents();
    switch (id) {
    case kGridPropXmin: value = r.xmin; break;
    case kGridPropXmax: value = r.xmax; break;
    case kGridPropYmin: value = r.ymin; break;
    case kGridPropYmax: value = r.ymax; break;
    // Width and height are worked out from the extents at each call: xmin 10 and xmax 35 give 25.
    case kGridPropWidth: value = r.xmax - r.xmin; break;
    case kGridPropHeight: value = r.ymax - r.ymin; break;
    case kGridPropColumns: value = static_cast<double>(grid.GetColumns()); break;
    case kGridPropRows: value = static_cast<double>(grid.GetRows()); break;
    // For an unknown id the caller's value is left untouched.
    default: return false;
    }
    return true;
}

void DeleteAllGridTransforms() {
    // The loop runs over the collected handles, because DestroyGrid takes each grid out of the
    // live set as it goes.
    for (const void* g : CollectLiveHandles(DrLiveKind::GridTrans)) DestroyGrid(GridFromHandle(g));
    for (const void* q : CollectLiveHandles(DrLiveKind::QuadTrans)) DestroyQuad(QuadFromHandle(q));
    // The list must go last. DestroyGrid reaches it through ShownGrids, which would make a new one
    // if it had already been freed.
    delete g_shown;
    g_shown = nullptr;
}

extern "C" {

void* drGridCreate(void) {
    auto* grid = new DrGridTrans();
    DrLiveHandles::Add(grid, DrLiveKind::GridTrans);
    // The handle is the object's own address. The grid lives until drGridDelete or
    // DeleteAllGridTransforms frees it; quads follow the same pattern.
    return grid;
}

int drGridDelete(void* hGrid) {
    DrGridTrans* grid = GridFromHandle(hGrid);
    if (!grid) return 0;
    DestroyGrid(grid);
    return 1;
}

int drGridSet(void* hGrid, double x, double y, double width, double height, int nx, int ny) {
    DrGridTrans* grid = GridFromHandle(hGrid);
    return grid && grid->Set(x, y, width, height, nx, ny) ? 1 : 0;
}

int drGridSetDest(void* hGrid, int i, int j, double x, double y) {
    DrGridTrans* grid = GridFromHandle(hGrid);
    if (!grid) return 0;
    // -1 and -2 both give the spherical default deformation: the node file
    // that -2 once read from a fixed path is not read.
    if (i == -1 || i == -2) return grid->ApplyTestDistortion() ? 1 : 0;
    // i = -1 has already returned above, whatever j, x and y were. What is refused here is for
    // example i = -3, or i = 0 with j = -1.
    if (i < 0 || j < 0) return 0;
    return grid->SetDest(i, j, x, y) ? 1 : 0;
}

int drGridUpdate(void* hGrid) {
    DrGridTrans* grid = GridFromHandle(hGrid);
    return grid && grid->Update() ? 1 : 0;
}

int drGridTrans(void* hGrid, double x, double y, double* outX, double* outY) {
    DrGridTrans* grid = GridFromHandle(hGrid);
    CGePoint p;
    // On failure the outputs are not written, so the caller's old values remain. drGridGetCell and
    // drGridGetNode keep the same rule.
    if (!grid || !grid->Trans(x, y, p)) return 0;
    if (outX) *outX = p.x;
    if (outY) *outY = p.y;
    return 1;
}

int drGridGetCell(void* hGrid, double x, double y, int* column, int* row) {
    DrGridTrans* grid = GridFromHandle(hGrid);
    int64_t c = 0;
    int64_t r = 0;
    if (!grid || !grid->GetCell(x, y, c, r)) return 0;
    if (column) *column = static_cast<int>(c);
    if (row) *row = static_cast<int>(r);
    return 1;
}

int drGridGetNode(void* hGrid, int which, int i, int j, double* outX, double* outY) {
    DrGridTrans* grid = GridFromHandle(hGrid);
    CGePoint p;
    // Any nonzero which selects the same set of nodes, as only the comparison with 0 is passed on.
    if (!grid || !grid->GetNode(which != 0, i, j, p)) return 0;
    if (outX) *outX = p.x;
    if (outY) *outY = p.y;
    return 1;
}

int drGridSetView(void* hGrid, int mode, void* hWindow, uint32_t colour1, uint32_t colour2) {
    const GridViewPort& port = GridViewHooks();
    if (!port.isWindow || !port.isWindow(hWindow)) return 0;
    // Taking off the present grid first keeps one entry per window, and it is the whole job when
    // hGrid is null. A dead grid handle or a mode below 1 gives 0 afterwards, and by then the
    // window shows no grid.
    DetachWindow(hWindow);
    if (!hGrid) return 1;
    DrGridTrans* grid = GridFromHandle(hGrid);
    if (!grid || mode < 1) return 0;
    // The list keeps the plain address of the grid, which is why DestroyGrid has to go through
    // DetachGrid.
    ShownGrids().push_back({hWindow, grid});
    if (port.showGrid) port.showGrid(hWindow, grid, mode, colour1, colour2);
    return 1;
}

void* drQuadCreate(void) {
    auto* quad = new DrQuadTrans();
    DrLiveHandles::Add(quad, DrLiveKind::QuadTrans);
    return quad;
}

int drQuadDelete(void* hQuad) {
    DrQuadTrans* quad = QuadFromHandle(hQuad);
    if (!quad) return 0;
    DestroyQuad(quad);
    return 1;
}

int drQuadSet(void* hQuad, double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3) {
    DrQuadTrans* quad = QuadFromHandle(hQuad);
    return quad && quad->Set({x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}) ? 1 : 0;
}

int drQuadTransUVtoXY(void* hQuad, double u, double v, double* outX, double* outY) {
    DrQuadTrans* quad = QuadFromHandle(hQuad);
    if (!quad) return 0;
    // UVtoXY reports no failure, so the 1 returned below says only that the handle was live.
    const CGePoint p = quad->UVtoXY(u, v);
    if (outX) *outX = p.x;
    if (outY) *outY = p.y;
    return 1;
}

int drQuadTransXYtoUV(void* hQuad, double x, double y, double* outU, double* outV) {
    DrQuadTrans* quad = QuadFromHandle(hQuad);
    if (!quad) return 0;
    // The point type is reused for the parameters: x carries u and y carries v.
    const CGePoint p = quad->XYtoUV(x, y);
    if (outU) *outU = p.x;
    if (outV) *outV = p.y;
    return 1;
}

int drQuadContains(void* hQuad, double x, double y) {
    DrQuadTrans* quad = QuadFromHandle(hQuad);
    return quad && quad->Contains(x, y) ? 1 : 0;
}

}  // extern "C"
