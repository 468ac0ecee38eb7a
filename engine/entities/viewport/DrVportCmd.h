// What the engine's exported viewport and camera functions do, for the API
// layer to forward to: the layer-property redirect to a viewport's layer
// states and its commands, adding viewports to paper layouts, setting a
// viewport's view and adding camera views to blocks.
#pragma once

#include <cstdint>

#include "database/entity/DrCreateContext.h"
#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"

class CWvObject;
class DrDbBlock;
class DrDbCamera;
class DrDbViewport;

// Commands of VportLayerCommand.
enum DrVportLayerCommand : int32_t {
    kVportLayersClear = 1,
    kVportLayerAdd = 2,
    kVportLayerRemove = 3,
    kVportRedirectStart = 4,
    kVportRedirectEnd = 5,
};

// While the redirect is on, every property get and set on a layer record
// goes to the viewport's state of that layer (false when it has none).
void StartLayerRedirect(DrDbViewport* viewport);
void EndLayerRedirect();
// Ends the redirect when it points at this viewport (the viewport is going).
void EndLayerRedirectFor(const DrDbViewport* viewport);
DrDbViewport* GetLayerRedirectViewport();

// The viewport command on a viewport handle: 1 clears its layer states, 2
// adds a state for the layer, 3 removes it (each ending the redirect, also
// when it fails), 4
// starts the redirect to it, 5 ends it. 0 for a handle that is not a
// viewport, another command, a layer handle that is not a layer of the
// viewport's drawing (2, 3) or a layer without a state (3); else 1.
int VportLayerCommand(CWvObject* viewport, int32_t command, CWvObject* layer);

// A viewport on a paper layout with the given paper rectangle. With a scale
// above 0 it shows centre at that scale and angle; otherwise it fits the
// model's extents. Null when the block is not a paper layout.
DrDbViewport* BlockAddViewport(const DrCreateContext& at, const CGeRect& paper, const CGePoint& centre, double scale,
                               double angle);
// Centre, the scale when above 0, the angle normalised; false for a handle
// that is not a viewport.
bool VportSetView(CWvObject* viewport, double cx, double cy, double scale, double angle);

// A camera view with the frame (x, y)-(x + width, y + height) in a block;
// null for a handle that is not a block or a size that is not above 0.
DrDbCamera* BlockAddCamview(CWvObject* block, double x, double y, double width, double height);
