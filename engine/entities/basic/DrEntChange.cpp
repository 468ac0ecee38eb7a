// Change reports of the basic entities: see DrEntChange.h.
#include "entities/basic/DrEntChange.h"

#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/drawing/DrDrawing.h"

namespace {

DrEntChangeSink*& Sink() {
    static DrEntChangeSink* sink = nullptr;
    return sink;
}

// Common tail of every property report: the drawing records it, then the
// sink hears of it.
template <class Record, class Send>
void Report(DrDbEntity& e, Record record, Send send) {
    if (EntRecordsNothing(e)) return;
    if (DrDrawing* d = e.GetDrawing()) record(*d);
    if (DrEntChangeSink* sink = Sink()) send(*sink);
    e.MarkRegen();
}

}  // namespace

DrEntChangeSink* SetEntChangeSink(DrEntChangeSink* sink) {
    DrEntChangeSink* previous = Sink();
    Sink() = sink;
    return previous;
}

bool EntRecordsNothing(const DrDbEntity& e) {
    const DrDbBlock* block = e.GetBlock();
    return block && block->GetEventsSuppressed();
}

void ReportPropDouble(DrDbEntity& e, int id, double oldValue, double newValue, int index) {
    Report(e, [&](DrDrawing& d) { d.EntPropChangedDouble(&e, id, oldValue, newValue, index); },
           [&](DrEntChangeSink& s) { s.PropChangedDouble(e, id, oldValue, newValue, index); });
}

void ReportPropInt(DrDbEntity& e, int id, int64_t oldValue, int64_t newValue) {
    Report(e, [&](DrDrawing& d) { d.EntPropChangedInt(&e, id, int32_t(oldValue), int32_t(newValue)); },
           [&](DrEntChangeSink& s) { s.PropChangedInt(e, id, oldValue, newValue); });
}

void ReportPropBool(DrDbEntity& e, int id, bool oldValue, bool newValue) {
    Report(e, [&](DrDrawing& d) { d.EntPropChangedBool(&e, id, oldValue, newValue); },
           [&](DrEntChangeSink& s) { s.PropChangedBool(e, id, oldValue, newValue); });
}

void ReportPropRef(DrDbEntity& e, int id, uint64_t oldId, uint64_t newId) {
    Report(e, [&](DrDrawing& d) { d.EntPropChangedRef(&e, id, oldId, newId); },
           [&](DrEntChangeSink& s) { s.PropChangedRef(e, id, oldId, newId); });
}

void ReportEntityAdded(DrDbEntity& e) {
    if (DrDrawing* d = e.GetDrawing()) d->EntityAdded(&e, false);
    if (DrEntChangeSink* sink = Sink()) sink->EntityAdded(e);
}
