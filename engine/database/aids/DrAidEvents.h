// Host events of the drawing aids: 118 grid and snap, 119 object snap, 120
// polar tracking. The change-recording layer installs the raiser that fills
// the host's event record (window, drawing, the two integers) and calls the
// host; until then the aids raise nothing.
#pragma once

#include <cstdint>

class DrDrawing;

enum DrAidEventId : int32_t {
    kEventGridSnap = 118,
    kEventOsnap = 119,
    kEventPolarTrack = 120,
};

// drawing is the aid record's drawing (null for a window's own records).
using DrAidEventRaiser = void (*)(int32_t eventId, DrDrawing* drawing, int32_t int1, int32_t int2);

void SetAidEventRaiser(DrAidEventRaiser raiser);
void RaiseAidEvent(int32_t eventId, DrDrawing* drawing, int32_t int1, int32_t int2 = 0);
