// The raiser slot of the drawing-aid events.
#include "database/aids/DrAidEvents.h"

namespace {

DrAidEventRaiser& RaiserSlot() {
    static DrAidEventRaiser raiser = nullptr;
    return raiser;
}

}  // namespace

void SetAidEventRaiser(DrAidEventRaiser raiser) { RaiserSlot() = raiser; }

void RaiseAidEvent(int32_t eventId, DrDrawing* drawing, int32_t int1, int32_t int2) {
    if (DrAidEventRaiser raiser = RaiserSlot()) raiser(eventId, drawing, int1, int2);
}
