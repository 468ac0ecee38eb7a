// The undo snapshot of an entity operation. Made before the operation, it
// keeps the values of the fields the entity's class records; when it goes,
// it reports each value that changed, in the class's order, and then runs
// the class's after-effects (hatch updates, the regeneration mark), even
// when no value changed. A failed operation cancels it: nothing is reported
// and nothing runs. While the block records nothing the reports do nothing
// (DrEntReport.h) and the after-effects run only where the class says so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "database/undo/DrEntReport.h"

// One recorded field: the property id it reports under and how its value is
// read; a flag field reports as yes/no.
template <class E>
struct DrRecordedField {
    int32_t id = 0;
    double (*get)(const E&) = nullptr;
    bool flag = false;
};

// Most fields an entity class records.
constexpr size_t kMaxRecordedFields = 16;

// The fields a class records, in the order they are reported, and what
// follows a recorded operation. Built at compile time: a longer list does
// not compile.
template <class E>
struct DrRecordedFields {
    consteval DrRecordedFields(std::initializer_list<DrRecordedField<E>> list, void (*afterEffects)(E&) = nullptr,
                               bool alsoUnrecorded = false)
        : count(list.size()), after(afterEffects), afterUnrecorded(alsoUnrecorded) {
        if (list.size() > kMaxRecordedFields) throw "too many recorded fields";
        size_t i = 0;
        for (const DrRecordedField<E>& field : list) fields[i++] = field;
    }

    DrRecordedField<E> fields[kMaxRecordedFields] = {};
    size_t count;
    // Runs after the reports; null for nothing.
    void (*after)(E&);
    // The after-effects run while the block records nothing too.
    bool afterUnrecorded;
};

// Reports one recorded value unless it is the same.
inline void ReportRecordedField(DrDbEntity& e, int32_t id, bool flag, double oldValue, double newValue) {
    if (flag) {
        if ((oldValue != 0.0) != (newValue != 0.0)) ReportPropBool(e, id, oldValue != 0.0, newValue != 0.0);
    } else if (!SameDouble(oldValue, newValue)) {
        ReportPropDouble(e, id, oldValue, newValue);
    }
}

template <class E>
class DrRecordedChange {
public:
    explicit DrRecordedChange(E& e, const DrRecordedFields<E>& recorded = E::kRecorded)
        : m_entity(e), m_recorded(recorded) {
        for (size_t i = 0; i < m_recorded.count; ++i) m_old[i] = m_recorded.fields[i].get(e);
    }
    ~DrRecordedChange() { Record(); }
    DrRecordedChange(const DrRecordedChange&) = delete;
    DrRecordedChange& operator=(const DrRecordedChange&) = delete;

    // The operation failed: nothing is recorded.
    void Cancel() { m_done = true; }
    // Records now instead of at the end of the scope.
    void Record() {
        if (m_done) return;
        m_done = true;
        const bool records = !EntRecordsNothing(m_entity);
        if (records)
            for (size_t i = 0; i < m_recorded.count; ++i) {
                const DrRecordedField<E>& field = m_recorded.fields[i];
                ReportRecordedField(m_entity, field.id, field.flag, m_old[i], field.get(m_entity));
            }
        if (m_recorded.after && (records || m_recorded.afterUnrecorded)) m_recorded.after(m_entity);
    }

private:
    E& m_entity;
    const DrRecordedFields<E>& m_recorded;
    double m_old[kMaxRecordedFields];
    bool m_done = false;
};
