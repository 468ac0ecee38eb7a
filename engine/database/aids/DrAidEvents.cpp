// The raiser slot of the drawing-aid events.
#include "database/aids/DrAidEvents.h"

#include "database/undo/DrEvents.h"

namespace {

// A function-local static is initialised on first use, so the slot already holds the host raiser
// when other static initialisers reach it.
DrAidEventRaiser& RaiserSlot() {
    static DrAidEventRaiser raiser = &RaiseAidEventToHost;
    return raiser;
}

}  // namespace

void RaiseAidEventToHost(int32_t eventId, DrDrawing* drawing, int32_t int1, int32_t int2) {
    DrEventRaise raise(eventId);
    if (!raise.Active()) return;
    raise.Data().drawing = drawing;
    // The record must be filled before Call, and only an active raise gets this far.
    raise.Data().int0 = int1;
    raise.Data().ints[1] = int2;
    raise.Call();
}

void SetAidEventRaiser(DrAidEventRaiser raiser) { RaiserSlot() = raiser ? raiser : &RaiseAidEventToHost; }

// The raiser is read anew for each event, so a replacement takes effect from the next one.
void RaiseAidEvent(int32_t eventId, DrDrawing* drawing, int32_t int1, int32_t int2) {
    if (DrAidEventRaiser raiser = RaiserSlot()) raiser(eventId, drawing, int1, int2);
}
