/*
 * Keeps one record per host event id and runs the raises that pass through them. The records
 * belong to a state built on first use, which also fills g_recordOf, the table the inline
 * DrEventRaise constructor reads to leave early when no procedure is set. Otherwise Start clears
 * and prepares the record, the raiser fills its data, Call runs the host's procedure, and Finish
 * undoes what a nested or forced raise changed. The answer code and the enabled switch are
 * engine-wide and shared by all raises.
 */
#include "database/undo/DrEvents.h"

#include <array>
#include <cstring>

#include "base/DrLiveHandles.h"
#include "database/props/DrPropValue.h"

// Null until the state is first built, which is harmless to a raise: a procedure can be set only
// on a record, and fetching one through GetEventRecord builds the state and fills this table.
DrEventRecord* dr_events::g_recordOf[kLargestEventId + 1] = {};
int32_t dr_events::g_answer = 0;

namespace {

// The event record's property ids.
enum : int {
    kEventPropId = 12001,
    kEventPropParam = 12002,
    kEventPropPointer = 12003,
    kEventPropWindow = 12004,
    kEventPropDrawing = 12005,
    kEventPropBlock = 12006,
    kEventPropObject1 = 12007,
    kEventPropCommand = 12008,
    kEventPropDc = 12009,
    kEventPropStep = 12010,
    kEventPropText1 = 12041,
    kEventPropText2 = 12042,
};

// The 54 ids below plus the spare at index 54. Adding an id means raising this count too: too many
// ids do not compile, while too high a count pads the list with id 0.
constexpr int kRecordCount = 55;

// The ids with a record, in table order; the last record is the spare.
constexpr std::array<int32_t, kRecordCount - 1> kEventIds = {
    101, 102, 103,
    105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122,
    129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141,
    151, 152, 153, 154, 155, 156, 157, 158, 159,
    161, 162, 163, 164, 165, 166, 167,
    170, 171, 212, 303,
};

// The table index of each id up to the largest (-1: no record), so that a
// raise finds its record without a search.
constexpr int32_t kLargestId = dr_events::kLargestEventId;
// For example 101 maps to 0, 105 to 3, 303 to 53, and 104, which has no record, to -1. An id above
// kLargestId would fail to compile here.
constexpr auto kIndexOfId = [] {
    std::array<int8_t, kLargestId + 1> index{};
    for (auto& i : index) i = -1;
    for (size_t i = 0; i < kEventIds.size(); ++i) index[size_t(kEventIds[i])] = int8_t(i);
    return index;
}();

struct EventState {
    std::array<std::unique_ptr<DrEventRecord>, kRecordCount> records;
    void* focusWindow = nullptr;
    double pickTolerance = 0.0;

    EventState() { Build(); }
    ~EventState() {
        // The table does not own the records, so it is emptied before they are destroyed; a later
        // raise then finds null.
        for (DrEventRecord*& r : dr_events::g_recordOf) r = nullptr;
    }
    void Build() {
        for (int i = 0; i < kRecordCount - 1; ++i) records[size_t(i)] = std::make_unique<DrEventRecord>(kEventIds[size_t(i)]);
        records[kRecordCount - 1] = std::make_unique<DrEventRecord>(0);
        // On a rebuild the assignments above have destroyed the old records, so the table must be
        // refilled before the next raise reads it.
        for (DrEventRecord*& r : dr_events::g_recordOf) r = nullptr;
        for (size_t i = 0; i < kEventIds.size(); ++i) dr_events::g_recordOf[size_t(kEventIds[i])] = records[i].get();
    }
};

EventState& State() {
    static EventState state;
    return state;
}

// Apart from the records, so that switching events off and on (twice for
// each entity made) costs no look at the records' first-use guard.
bool g_eventsEnabled = true;

std::unique_ptr<std::u16string> CopyText(const std::unique_ptr<std::u16string>& text) {
    return text ? std::make_unique<std::u16string>(*text) : nullptr;
}

}  // namespace

DrEventRecord::DrEventRecord(int32_t id) : eventId(id) { DrLiveHandles::Add(this, DrLiveKind::EventRecord); }

DrEventRecord::~DrEventRecord() { DrLiveHandles::Remove(this, DrLiveKind::EventRecord); }

DrEventRecord* DrEventRecord::FromHandle(void* handle) {
    // Liveness is checked by address first, because the handle may point at freed or foreign
    // memory that must not be read. Only then is the first word compared, which requires checkWord
    // to stay the record's first member.
    if (!DrLiveHandles::Contains(handle, DrLiveKind::EventRecord)) return nullptr;
    uint32_t word;
    std::memcpy(&word, handle, sizeof word);
    return word == kEventCheckWord ? static_cast<DrEventRecord*>(handle) : nullptr;
}

void DrEventRecord::SetProc(DrEventRecordProc p, int32_t value, void* pointer) {
    proc = p;
    userValue = value;
    userPointer = pointer;
}

void DrEventRecord::SetText1(const char16_t* text) {
    // The new string is built before the old one is freed, so text may point into the current
    // text.
    text1 = std::make_unique<std::u16string>(text ? text : u"");
}

void DrEventRecord::SetText2(const char16_t* text) {
    text2 = std::make_unique<std::u16string>(text ? text : u"");
}

void DrEventRecord::ClearEventData() {
    // The texts, the procedure and the user values lie outside Data and survive the clearing.
    void* window = data.window;
    data = Data{};
    data.window = window;
}

bool DrEventRecord::GetPropValue(int id, DrPropValue& value) const {
    switch (id) {
    case kEventPropId: value.intValue = eventId; return true;
    case kEventPropParam: value.intValue = userValue; return true;
    case kEventPropPointer: value.handleValue = userPointer; return true;
    case kEventPropWindow: value.handleValue = data.window; return true;
    case kEventPropDrawing: value.handleValue = data.drawing; return true;
    case kEventPropBlock: value.handleValue = data.block; return true;
    case kEventPropObject1: value.handleValue = data.entity; return true;
    case kEventPropCommand: value.handleValue = data.command; return true;
    case kEventPropDc: value.handleValue = data.dc; return true;
    case kEventPropStep: value.intValue = data.int0; return true;
    case kEventPropText1:
        if (text1) value.SetString(std::u16string_view(*text1));
        return true;
    case kEventPropText2:
        if (text2) value.SetString(std::u16string_view(*text2));
        return true;
    default: break;
    }
    if (id >= 12021 && id <= 12026) {
        // 12021 selects ints[1] and 12026 ints[6]; ints[0] has no property.
        value.intValue = data.ints[id - 12020];
        return true;
    }
    if (id >= 12031 && id <= 12036) {
        value.doubleValue = data.doubles[id - 12030];
        return true;
    }
    return false;
}

bool DrEventRecord::SetPropValue(int id, const DrPropValue& value) {
    if (id >= 12021 && id <= 12026) {
        // The value is converted to the field's type by its kind, so a double 7.9 is stored as 7.
        // What the host writes stays in data for the raiser to read after Call.
        data.ints[id - 12020] = value.kind == kPropDouble ? int32_t(value.doubleValue) : value.intValue;
        return true;
    }
    if (id >= 12031 && id <= 12036) {
        data.doubles[id - 12030] = value.kind == kPropInt ? double(value.intValue) : value.doubleValue;
        return true;
    }
    return false;
}

namespace {

DrEventRecord* RecordOf(EventState& s, int32_t id) {
    if (id <= 0 || id > kLargestId || kIndexOfId[size_t(id)] < 0) return nullptr;
    return s.records[size_t(kIndexOfId[size_t(id)])].get();
}

}  // namespace

DrEventRecord* GetEventRecord(int32_t id) { return RecordOf(State(), id); }

DrEventRecord* GetSpareEventRecord() { return State().records[kRecordCount - 1].get(); }

// Record pointers fetched earlier dangle after this, including the one a raise in progress holds,
// so call it only when no raise is running.
void ResetEventRecords() {
    EventState& s = State();
    s.Build();
    g_eventsEnabled = true;
    dr_events::g_answer = 0;
    s.focusWindow = nullptr;
    s.pickTolerance = 0.0;
}

bool SetEventsEnabled(bool on) {
    const bool old = g_eventsEnabled;
    g_eventsEnabled = on;
    return old;
}

bool EventsEnabled() { return g_eventsEnabled; }

bool EventHeard(int32_t id) {
    EventState& s = State();
    const DrEventRecord* record = RecordOf(s, id);
    // Help counts as heard with events switched off, because Start switches them on for it.
    return record && record->proc && (g_eventsEnabled || id == kEventHelp);
}
void SetEventAnswer(int32_t code) { dr_events::g_answer = code; }
int32_t GetEventAnswer() { return dr_events::g_answer; }
void SetEventFocusWindow(void* window) { State().focusWindow = window; }
void* GetEventFocusWindow() { return State().focusWindow; }

void SetPickTolerance(double tolerance) { State().pickTolerance = tolerance; }
double GetPickTolerance() { return State().pickTolerance; }

void DrEventRaise::Start(int32_t id) {
    EventState& s = State();
    m_record = RecordOf(s, id);
    dr_events::g_answer = 0;
    // Noted before the early return below, so the destructor switches events off again even when
    // help has no procedure.
    if (id == kEventHelp && !g_eventsEnabled) {
        g_eventsEnabled = true;
        m_forcedOn = true;
    }
    if (!m_record || !m_record->proc || !g_eventsEnabled) return;
    m_active = true;
    // A depth above 0 means this record's procedure is still running further up the stack. Its
    // data and texts must be saved before ClearEventData wipes the data and the raiser sets new
    // texts.
    if (m_record->depth > 0) {
        m_nested = true;
        m_saved.emplace(m_record->data);
        m_savedText1 = CopyText(m_record->text1);
        m_savedText2 = CopyText(m_record->text2);
    }
    m_record->ClearEventData();
    m_record->data.window = GetEventFocusWindow();
}

void DrEventRaise::Finish() {
    if (m_forcedOn) SetEventsEnabled(false);
    if (!m_nested) return;
    m_record->data = *m_saved;
    m_record->text1 = std::move(m_savedText1);
    m_record->text2 = std::move(m_savedText2);
}

int32_t DrEventRaise::Call() {
    if (!m_active || m_called) return 0;
    m_called = true;
    // Counted only around the procedure: if the procedure causes the same event, the inner raise
    // finds depth 1 and saves the outer data.
    ++m_record->depth;
    const int32_t result = m_record->proc(m_record);
    --m_record->depth;
    return result;
}
