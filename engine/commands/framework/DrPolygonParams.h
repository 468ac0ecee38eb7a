// The settings of one CAD window's regular polygon command: vertex count,
// inscribed or circumscribed, centre, radius and rotation, each of the last
// three typed or picked on screen. The command owns the record, so every run
// starts from the last choices.
#pragma once

#include <cstdint>

#include "geometry/CGePoint.h"

struct DrPolygonParams {
    static constexpr int32_t kMinVertices = 3;
    static constexpr int32_t kMaxVertices = 60;
    static constexpr double kMinRadius = 0.0001;

    int32_t vertices = 5;
    CGePoint centre;
    double radius = 1.0;
    double angle = 0.0;        // rotation, radians
    bool inscribed = true;     // else circumscribed about the circle
    bool centreOnScreen = true;
    bool radiusOnScreen = true;
    bool angleOnScreen = true;
};
