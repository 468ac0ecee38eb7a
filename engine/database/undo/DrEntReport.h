// The one route by which an entity tells its drawing of a change: a property
// that took a new value (double, integer, yes/no, record reference, text) or
// an entity that joined the drawing (added, or derived from another: offset
// copy, split piece, exploded part). The drawing raises the host event,
// writes the undo record and marks itself modified (DrChangeReport.cpp);
// then the listener a test installs hears of it.
//
// While the owner block records nothing (previews, rubber bands) a setter
// stores only: the reports then do nothing.
//
// The regeneration mark: a reported property change marks the entity for
// regeneration; construction lines, which keep nothing regenerated, are
// never marked. Additions leave the mark alone.
#pragma once

#include <cstdint>
#include <string>

class DrDbBlock;
class DrDbEntity;

// True while the entity's owner block records no changes; a null entity
// records nothing either.
bool EntRecordsNothing(const DrDbEntity* e);
inline bool EntRecordsNothing(const DrDbEntity& e) { return EntRecordsNothing(&e); }

// Doubles are the same only when neither is NaN and they compare equal (the
// comparison itself is false for a NaN, so a NaN always counts as changed).
inline bool SameDouble(double a, double b) { return a == b; }

// index is 0, or the vertex index of the vertex properties.
void ReportPropDouble(DrDbEntity& e, int32_t id, double oldValue, double newValue, int32_t index = 0);
void ReportPropInt(DrDbEntity& e, int32_t id, int32_t oldValue, int32_t newValue);
void ReportPropBool(DrDbEntity& e, int32_t id, bool oldValue, bool newValue);
// Record ids, 0 for none.
void ReportPropRef(DrDbEntity& e, int32_t id, uint64_t oldId, uint64_t newId);
void ReportPropText(DrDbEntity& e, int32_t id, const std::u16string& oldText, const std::u16string& newText);
// The common properties every entity has (layer, linetype, filling, colour,
// fill colour and alpha, width, linetype scale, key, hidden, erased, not
// erasable) take the same route to the drawing, without the regeneration
// mark (nothing an entity regenerates depends on them) and unheard by the
// listener.
void ReportCommonDouble(DrDbEntity& e, int32_t id, double oldValue, double newValue);
void ReportCommonInt(DrDbEntity& e, int32_t id, int32_t oldValue, int32_t newValue);
void ReportCommonBool(DrDbEntity& e, int32_t id, bool oldValue, bool newValue);
void ReportCommonRef(DrDbEntity& e, int32_t id, uint64_t oldId, uint64_t newId);
// What SetErasedInRun reports for each entity of block it changes, once for
// a run of them (changed by SetErasedUnreported) that no host hears and no
// undo record takes: the event answer cleared, the drawing marked modified
// and the block's extents noted as changed, where the block records.
void ReportErasedRun(DrDbBlock& block);
// How an addition is recorded. The default: the host's event 132 and an undo
// record inside an open group. ownGroup: with no group open the addition is
// an undo step of its own (commands). Without hostEvent the host hears
// nothing (the flat API's plain creators never raised the event).
struct DrAddedReport {
    bool hostEvent = true;
    bool ownGroup = false;
};
// A new entity (added by an operation, or derived from another) joins the
// drawing: event, undo record, modified flag; then the listener hears of it.
// Every addition of an entity to a drawing is reported here.
void ReportEntityAdded(DrDbEntity& e, DrAddedReport how = {});

// Stores value in field and reports the change; false when it was the same
// (nothing stored, nothing reported). after runs once the change is
// reported (hatch updates and the like), not while the block records
// nothing.
struct DrNothingAfter {
    void operator()() const {}
};
template <class After = DrNothingAfter>
bool StoreReported(DrDbEntity& e, double& field, double value, int32_t id, After after = {}) {
    if (SameDouble(field, value)) return false;
    const double old = field;
    field = value;
    if (EntRecordsNothing(e)) return true;
    ReportPropDouble(e, id, old, value);
    after();
    return true;
}
template <class After = DrNothingAfter>
bool StoreReported(DrDbEntity& e, bool& field, bool value, int32_t id, After after = {}) {
    if (field == value) return false;
    field = value;
    if (EntRecordsNothing(e)) return true;
    ReportPropBool(e, id, !value, value);
    after();
    return true;
}

// What a test hears of each report, after the drawing has recorded it.
struct DrEntReported {
    char kind;  // 'd' double, 'i' int, 'b' bool, 'r' record, 't' text, 'a' added
    DrDbEntity* entity;
    int32_t id;
    double oldValue;  // doubles, integers, yes/no as 0 or 1, record ids
    double newValue;
    int32_t index;
    std::u16string oldText;
    std::u16string newText;
};
class DrEntReportListener {
public:
    virtual ~DrEntReportListener() = default;
    virtual void Reported(const DrEntReported& report) = 0;
};
// Installs the listener (null: none); returns the one before.
DrEntReportListener* SetEntReportListener(DrEntReportListener* listener);
