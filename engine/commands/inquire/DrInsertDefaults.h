// What the insertion of blocks remembers for the whole engine: the last
// inserted block and reference, the start values of the next insertion and
// the switches of the insert dialog (which of the point, scale and rotation
// are given on screen, uniform scale, explode after insertion). The insert
// command reads and writes them, the insert dialog edits the switches, the
// API's engine properties 5531-5548 read and set them. GUI thread only.
#pragma once

#include "geometry/CGePoint.h"

class DrDbBlock;
class DrDbBlockRef;

struct DrInsertSwitches {
    bool pointOnScreen = true;
    bool scaleOnScreen = false;
    bool uniformScale = true;
    bool rotationOnScreen = false;
    bool explode = false;
};

struct DrInsertDefaults {
    DrDbBlock* block = nullptr;             // the last inserted block (a block record only)
    CGePoint point;                         // insertion point of the next insertion
    double xScale = 1.0;                    // only values above 0
    double yScale = 1.0;
    double angle = 0.0;                     // radians
    DrInsertSwitches switches;
    DrDbBlockRef* lastReference = nullptr;  // the last committed reference (read only)

    bool AnyOnScreen() const {
        return switches.pointOnScreen || switches.scaleOnScreen || switches.rotationOnScreen;
    }
};

// The one record of the engine.
DrInsertDefaults& InsertDefaults();
