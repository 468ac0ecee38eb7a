// The set of live engine objects whose addresses cross the API as handles.
// Every such object adds its address with its kind when it is made and takes
// it out when it is destroyed, so a handle check asks here before it reads
// anything of the object: a freed, stale or foreign address is never
// dereferenced. An address that a new object of the same kind reuses names
// that new object.
//
// Lookups are O(1) (one hash set keyed by address; the kinds of an address
// are bits of its entry). GUI thread only, like the rest of the engine.
#pragma once

#include <cstddef>
#include <cstdint>

enum class DrLiveKind : uint32_t {
    ClassObject = 1u << 0,   // any CWvObject: its class tag and type tell the rest
    Drawing = 1u << 1,
    Window = 1u << 2,
    EventRecord = 1u << 3,
    PointBuffer = 1u << 4,
    Multipolygon = 1u << 5,
    PropWindow = 1u << 6,
    Cmdwin = 1u << 7,
    Statbar = 1u << 8,
    GridTrans = 1u << 9,
    QuadTrans = 1u << 10,
    PaintImage = 1u << 11,
    TinModel = 1u << 12,
    Isoline = 1u << 13,
    IsoVertex = 1u << 14,
};

class DrLiveHandles {
public:
    static void Add(const void* address, DrLiveKind kind);
    static void Remove(const void* address, DrLiveKind kind);
    // The address is a live object of that kind (false for null).
    static bool Contains(const void* address, DrLiveKind kind);
    // Addresses held (any kind).
    static size_t Count();
};

// Adds its owner for the member's lifetime: a member declared first is added
// before the owner's constructor body runs and removed after its destructor.
class DrLiveEntry {
public:
    DrLiveEntry(const void* owner, DrLiveKind kind) : m_owner(owner), m_kind(kind) {
        DrLiveHandles::Add(owner, kind);
    }
    ~DrLiveEntry() { DrLiveHandles::Remove(m_owner, m_kind); }
    DrLiveEntry(const DrLiveEntry&) = delete;
    DrLiveEntry& operator=(const DrLiveEntry&) = delete;

private:
    const void* m_owner;
    DrLiveKind m_kind;
};
