// The two endings of the creators' flows. Plain creators report the entity
// as added without the host's event 132 (kPlainAdded); notified ones hand
// the typed creators the notifying context, so that they report the
// finished entity once with event 132 (kNotifiedAdded).
#pragma once

#include "DraftelCore.h"
#include "database/entity/DrCreateContext.h"
#include "database/entity/DrDbBlock.h"
#include "database/undo/DrEntReport.h"

class DrDbEntity;
class DrDrawing;

// How the plain creators report an addition: undo record inside an open
// group, modified mark and listener, but no host event.
inline constexpr DrAddedReport kPlainAdded{.hostEvent = false};
// How the notified creators report one: event 132 to the host as well.
inline constexpr DrAddedReport kNotifiedAdded{.hostEvent = true};
// The context of a notified creator: the typed creator reports the finished
// entity once, kNotifiedAdded.
inline DrCreateContext Notifying(DrDbBlock* block) { return {block, true, kNotifiedAdded}; }
// The entity reported as added the plain way.
void RecordAdded(DrDbEntity* entity);
// Updated (unless told otherwise), recorded, the drawing marked modified.
DrHandle FinishPlain(DrDbBlock* block, DrDbEntity* entity, bool update = true);
// Updated; the typed creator has reported it.
DrHandle FinishNotified(DrDbEntity* entity);
// Runs a notified creator: make takes the notifying context.
template <class Make>
DrHandle Notified(DrDbBlock* block, Make make) {
    return FinishNotified(make(Notifying(block)));
}

// The filled flag and the drawing's current fill colour.
void SetFilled(DrDbBlock* block, DrDbEntity* entity);
// An entity taking over the common properties of one from another drawing
// must not keep that drawing's records: it takes the records of the same
// names in target, else target's current layer, the Continuous linetype and
// no filling.
void AdoptRecords(DrDbEntity& entity, const DrDbEntity& source, DrDrawing* target);
// Whether outer's entities reference inner, directly or through nested
// references (so that inner placed in outer would hold itself).
bool BlockHolds(const DrDbBlock* outer, const DrDbBlock* inner);
// The direction from (x1, y1) to (x2, y2) in [0, 2 pi); 0 for equal points.
double DirectionAngle(double x1, double y1, double x2, double y2);
