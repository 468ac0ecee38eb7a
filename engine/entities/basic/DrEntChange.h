// The change reports of the basic entity classes. A setter that stored a new
// value, and a transform or grip drag that changed the geometry, tell the
// drawing through these functions; they also set the entity's needs-regen
// flag. While the owner block records nothing (previews) they do neither.
//
// Each report goes to the entity's drawing (host event, undo record,
// modified flag) and then to the installed sink, where tests put a spy.
// The owner block's suppressed events are the no-record state.
#pragma once

#include <cstdint>

class DrDbEntity;

class DrEntChangeSink {
public:
    virtual ~DrEntChangeSink() = default;
    // index is 0, or the vertex index of the vertex properties.
    virtual void PropChangedDouble(DrDbEntity& e, int id, double oldValue, double newValue, int index) = 0;
    virtual void PropChangedInt(DrDbEntity& e, int id, int64_t oldValue, int64_t newValue) = 0;
    virtual void PropChangedBool(DrDbEntity& e, int id, bool oldValue, bool newValue) = 0;
    // Record ids, 0 for none.
    virtual void PropChangedRef(DrDbEntity& e, int id, uint64_t oldId, uint64_t newId) = 0;
    virtual void EntityAdded(DrDbEntity& e) = 0;
};

// Installs the sink (null: reports go nowhere); returns the one before.
DrEntChangeSink* SetEntChangeSink(DrEntChangeSink* sink);

// True while the entity's owner block records no changes (previews and
// rubber bands): setters and transforms then store only.
bool EntRecordsNothing(const DrDbEntity& e);

void ReportPropDouble(DrDbEntity& e, int id, double oldValue, double newValue, int index = 0);
void ReportPropInt(DrDbEntity& e, int id, int64_t oldValue, int64_t newValue);
void ReportPropBool(DrDbEntity& e, int id, bool oldValue, bool newValue);
void ReportPropRef(DrDbEntity& e, int id, uint64_t oldId, uint64_t newId);
// A new entity made from another (offset copy, split piece) joins the drawing.
void ReportEntityAdded(DrDbEntity& e);

// Doubles are equal only when neither is NaN and they are equal (the
// comparison itself is false for a NaN).
inline bool SameDouble(double a, double b) { return a == b; }
