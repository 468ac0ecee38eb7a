// What the painters of one picture hand down the draw calls. The block
// painter makes one context a pass (DrWindow::MakePaintContext); the entity
// painter copies it for each top-level entity and sets what belongs to that
// entity (its highlight, its linetype scale), so what an entity sets reaches
// the entities it contains and nothing drawn after it. Also the camera
// pictures seam. All of it is for one paint on the GUI thread.
#pragma once

#include <cstdint>

#include "geometry/CGeRect.h"

class CDispBuffer;
class CWvDib;
struct DrViewOptions;

struct DrPaintContext {
    CDispBuffer& buffer;           // the display buffer entities tessellate into
    const DrViewOptions& options;  // the display options of this picture
    CGeRect viewRect;              // the visible drawing rectangle grown by a pixel (the culling rectangle)
    double pixelSize = 0.0;        // drawing units per pixel
    double linetypeScale = 1.0;    // the linetype scale of the entity being painted
    bool highlight = false;        // the top-level entity being painted is selected
    bool dragPreview = false;      // dragged copies of entities are being drawn
};

// The camera pictures: the binding to a capture device is not part of this
// build; a host or a test hands the painter its frames through this.
class DrCameraFrames {
public:
    virtual ~DrCameraFrames() = default;
    // The picture to show, null when there is none; deviceOpen and the
    // refresh interval in milliseconds say whether to keep refreshing.
    virtual const CWvDib* Frame(bool& deviceOpen, int32_t& intervalMs) = 0;
};
// Installed as ViewHooks().cameraFrames (DrWindowHooks.h); null (the
// default): cameras draw their outline only.
