// Host events of the drawing aids: 118 grid and snap, 119 object snap, 120
// polar tracking. The raiser fills the host's event record (drawing, the
// first and the second integer) and calls the host while events are on;
// tests install their own.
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

// Null puts the host raiser back.
void SetAidEventRaiser(DrAidEventRaiser raiser);
void RaiseAidEventToHost(int32_t eventId, DrDrawing* drawing, int32_t int1, int32_t int2);
void RaiseAidEvent(int32_t eventId, DrDrawing* drawing, int32_t int1, int32_t int2 = 0);
