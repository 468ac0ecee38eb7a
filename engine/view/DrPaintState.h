// The engine-wide state the painters of one picture share: the display
// buffer entities tessellate into, the highlight state a selected top-level
// entity hands to everything drawn inside it, the drag-preview state, the
// pixel size of the entity being painted, and the camera pictures. All of
// it is valid for one paint on the GUI thread only.
#pragma once

#include <cstdint>

class CDispBuffer;
class CWvDib;

// The one display buffer of the painters, made once.
CDispBuffer& PaintBuffer();

struct DrPaintState {
    bool highlight = false;     // the top-level entity being painted is selected
    bool dragPreview = false;   // dragged copies of entities are being drawn
    double pixelSize = 0.0;     // drawing units per pixel of the entity being painted; 0 outside
};
DrPaintState& PaintState();

// The camera pictures: the binding to a capture device is not part of this
// build; a host or a test hands the painter its frames through this.
class DrCameraFrames {
public:
    virtual ~DrCameraFrames() = default;
    // The picture to show, null when there is none; deviceOpen and the
    // refresh interval in milliseconds say whether to keep refreshing.
    virtual const CWvDib* Frame(bool& deviceOpen, int32_t& intervalMs) = 0;
};
// Null (the default): cameras draw their outline only.
void SetCameraFrames(DrCameraFrames* frames);
DrCameraFrames* GetCameraFrames();
