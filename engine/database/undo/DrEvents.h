// Host events: one engine-wide record per event id holds the host's
// procedure and, before each call, the data of the event. The host reads the
// data through the event-record properties (12001-12042) and may answer with
// a code. DrEventRaise is the pattern every raiser follows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class DrDbBlock;
class DrDbEntity;
class DrDrawing;
struct DrEventRecord;
struct DrPropValue;

// Event ids the drawing database raises itself.
enum DrEventId : int32_t {
    kEventHelp = 101,
    kEventBlockExtents = 113,
    kEventDrawingLoaded = 131,
    kEventEntityAdded = 132,
    kEventDrwPropChanged = 134,
    kEventEntPropChanged = 135,
    kEventSelMoved = 136,
    kEventSelScaled = 137,
    kEventSelRotated = 138,
    kEventSelMirrored = 139,
    kEventErased = 140,
    kEventPickFilter = 152,
    kEventGripMoved = 163,
    kEventGripMoving = 164,
};

constexpr uint32_t kEventCheckWord = 0x0A16C1BB;

using DrEventRecordProc = int32_t (*)(DrEventRecord* record);

struct DrEventRecord {
    explicit DrEventRecord(int32_t id);
    ~DrEventRecord();
    DrEventRecord(const DrEventRecord&) = delete;
    DrEventRecord& operator=(const DrEventRecord&) = delete;

    // A handle is an event record only when it is a live record and its first
    // word is the check word.
    static DrEventRecord* FromHandle(void* handle);

    void SetProc(DrEventRecordProc proc, int32_t userValue, void* userPointer);
    // Frees the previous text and keeps a copy (null gives the empty text).
    void SetText1(const char16_t* text);
    void SetText2(const char16_t* text);
    // Clears drawing through int 6 and double 1 through reserved.
    void ClearEventData();

    // Event-record properties 12001-12042; false for an id without a field
    // (putters: 12021-12026, 12031-12036 only).
    bool GetPropValue(int id, DrPropValue& value) const;
    bool SetPropValue(int id, const DrPropValue& value);

    // The fields an event carries, copied by a nested raise of the same id.
    struct Data {
        void* window = nullptr;
        DrDrawing* drawing = nullptr;
        DrDbBlock* block = nullptr;
        DrDbEntity* entity = nullptr;
        void* dc = nullptr;       // property 12009: the device context of a paint
        void* command = nullptr;  // property 12008: the command of a custom command's step
        int32_t int0 = 0;
        int32_t ints[7] = {};      // ints[1] .. ints[6]; ints[0] unused
        double doubles[7] = {};    // doubles[1] .. doubles[6]
        uint64_t oldValue = 0;
        uint64_t newValue = 0;
        int32_t reserved = 0;
    };

    uint32_t checkWord = kEventCheckWord;
    int32_t eventId;
    int32_t userValue = 0;
    void* userPointer = nullptr;
    DrEventRecordProc proc = nullptr;
    std::unique_ptr<std::u16string> text1;
    std::unique_ptr<std::u16string> text2;
    Data data;
    // Raises of this record in progress (nested raises keep the outer data).
    int32_t depth = 0;
};

// The record of an event id, or null for an id outside the table.
DrEventRecord* GetEventRecord(int32_t id);
// The spare record (event id 0) that no id selects.
DrEventRecord* GetSpareEventRecord();
// Drops every registered procedure and text (engine unload; tests).
void ResetEventRecords();

// Events enabled engine-wide; returns the previous state.
bool SetEventsEnabled(bool on);
bool EventsEnabled();
// True when a raise of the event would call a host procedure now.
bool EventHeard(int32_t id);
// The host's answer code of the event being raised.
void SetEventAnswer(int32_t code);
int32_t GetEventAnswer();
// The CAD window that has the keyboard focus (null when none).
void SetEventFocusWindow(void* window);
void* GetEventFocusWindow();

// The pick tolerance a CAD window sets for the duration of a pick (0 when
// no window picks); block picks raise event 152 only while it is above 0.
void SetPickTolerance(double tolerance);
double GetPickTolerance();

// One raise: clears the answer; when the record has a procedure and events
// are enabled, clears the event data and sets the window. The raiser fills
// Data() and calls Call(). Event 101 (help) is raised with events switched
// on for its duration, then the switch is put back. A raise of a record whose procedure is still
// running saves the outer event's data and texts and puts them back when it
// ends, so the outer procedure reads its own event after the nested one.
namespace dr_events {
constexpr int32_t kLargestEventId = 303;
// Each id's record (null where an id has none) and the answer the last raise
// left, kept by the events' state: what the raise of an event that no host
// procedure hears reads without a call (millions of them in an edit of all
// entities).
extern DrEventRecord* g_recordOf[kLargestEventId + 1];
extern int32_t g_answer;
}  // namespace dr_events

class DrEventRaise {
public:
    explicit DrEventRaise(int32_t id) {
        if (id != kEventHelp && uint32_t(id) <= uint32_t(dr_events::kLargestEventId)) {
            DrEventRecord* record = dr_events::g_recordOf[id];
            if (!record || !record->proc) {
                m_record = record;
                dr_events::g_answer = 0;
                return;
            }
        }
        Start(id);
    }
    ~DrEventRaise() {
        if (m_forcedOn || m_nested) Finish();
    }
    DrEventRaise(const DrEventRaise&) = delete;
    DrEventRaise& operator=(const DrEventRaise&) = delete;

    bool Active() const { return m_active; }
    DrEventRecord& Record() { return *m_record; }
    DrEventRecord::Data& Data() { return m_record->data; }
    // Calls the procedure (once) and answers its return value; 0 when not
    // active.
    int32_t Call();
    // The answer code the host left (0 when not active).
    int32_t Answer() const { return m_active ? GetEventAnswer() : 0; }

private:
    void Start(int32_t id);
    void Finish();

    DrEventRecord* m_record = nullptr;
    bool m_active = false;
    bool m_nested = false;
    bool m_called = false;
    bool m_forcedOn = false;
    // The outer raise's data, kept only by a nested raise.
    std::optional<DrEventRecord::Data> m_saved;
    std::unique_ptr<std::u16string> m_savedText1;
    std::unique_ptr<std::u16string> m_savedText2;
};
