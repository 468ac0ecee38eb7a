// Change reports of the basic entities: see DrEntChange.h.
#include "entities/basic/DrEntChange.h"

#include "database/DrDbEntity.h"

namespace {

DrEntChangeSink*& Sink() {
    static DrEntChangeSink* sink = nullptr;
    return sink;
}

// Common tail of every property report.
template <class Send>
void Report(DrDbEntity& e, Send send) {
    if (EntRecordsNothing(e)) return;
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
    // The block's no-record flag comes with change recording; until then
    // every block records.
    (void)e;
    return false;
}

void ReportPropDouble(DrDbEntity& e, int id, double oldValue, double newValue, int index) {
    Report(e, [&](DrEntChangeSink& s) { s.PropChangedDouble(e, id, oldValue, newValue, index); });
}

void ReportPropInt(DrDbEntity& e, int id, int64_t oldValue, int64_t newValue) {
    Report(e, [&](DrEntChangeSink& s) { s.PropChangedInt(e, id, oldValue, newValue); });
}

void ReportPropBool(DrDbEntity& e, int id, bool oldValue, bool newValue) {
    Report(e, [&](DrEntChangeSink& s) { s.PropChangedBool(e, id, oldValue, newValue); });
}

void ReportPropRef(DrDbEntity& e, int id, uint64_t oldId, uint64_t newId) {
    Report(e, [&](DrEntChangeSink& s) { s.PropChangedRef(e, id, oldId, newId); });
}

void ReportEntityAdded(DrDbEntity& e) {
    if (DrEntChangeSink* sink = Sink()) sink->EntityAdded(e);
}
