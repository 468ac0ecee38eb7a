// Live grid and quadrilateral transforms of the API, and the link between
// grids and the CAD windows that show them.
//
// A grid handle is in the live-handle set (kind GridTrans) from drGridCreate
// to drGridDelete, a quad handle (kind QuadTrans) from
// drQuadCreate to drQuadDelete. drGridSetView records which window shows
// which grid, so that deleting a grid first takes it off every window.
#pragma once

#include <cstdint>

class DrGridTrans;
class DrQuadTrans;

DrGridTrans* GridFromHandle(const void* handle);
DrQuadTrans* QuadFromHandle(const void* handle);

// What the window layer supplies for showing grids: the CAD window check and
// the call that makes a window draw a grid (null: none) at every repaint.
struct GridViewPort {
    bool (*isWindow)(void* window) = nullptr;
    void (*showGrid)(void* window, const DrGridTrans* grid, int mode, uint32_t colour1, uint32_t colour2) = nullptr;
};
GridViewPort& GridViewHooks();

// Forgets the grid of a window that is being deleted.
void ForgetGridWindow(void* window);

// Grid properties 1882-1889 (source left, right, bottom, top, width, height,
// columns, rows); false for another id.
bool GetGridProperty(const DrGridTrans& grid, int32_t id, double& value);

// Deletes every grid and quad transform (library unload, tests).
void DeleteAllGridTransforms();
