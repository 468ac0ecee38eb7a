// DrObjectPool: where engine objects (CWvObject and its classes) live. A
// drawing holds millions of small objects of a few sizes, so instead of one
// heap block each (with its header and rounding) they sit in 64 KB slabs of
// equal slots, one slab list per size, inside one reserved address range.
// The range makes "is this an object of the pool" one comparison, and each
// slab keeps a live bit per slot, so the live-handle checks of pooled
// objects need no table entry either.
//
// Pages are taken from the range as slots are first used; a slab whose
// objects are all freed gives its pages back (one empty slab per size is
// kept, so making and freeing one object in a loop costs no system call).
// Objects larger than kMaxSlot, or any once the range is used up, are not
// taken: Allocate answers null (CWvObject's new then takes the large objects'
// zone at the range's top, base/DrObjectZone.h, or the heap). GUI thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class DrObjectPool {
public:
    static constexpr size_t kSlabBytes = size_t(64) * 1024;
    static constexpr size_t kMaxSlot = 1024;
    static constexpr size_t kAlign = 8;
    static constexpr size_t kMinSlot = 32;

    // Reserves reserveBytes of address space (no memory); a pool whose
    // reservation failed takes nothing.
    explicit DrObjectPool(size_t reserveBytes);
    ~DrObjectPool();
    DrObjectPool(const DrObjectPool&) = delete;
    DrObjectPool& operator=(const DrObjectPool&) = delete;

    // The engine's pool of CWvObjects, made on first use and kept to the
    // end of the process (objects freed during exit still come back). Every
    // object's new, delete and live mark asks for it: once made, a load.
    static DrObjectPool& Objects() { return s_objects ? *s_objects : MakeObjects(); }

    // A 32-bit reference to an address inside the engine pool's range, for
    // pointers that millions of objects hold: the address's offset from the
    // range's start in units of 8 bytes. 0 is null (the range starts with a
    // slab header, so no object lies there); kOutsideRef is an address it
    // cannot name (outside the range, or not 8-aligned), which the holder
    // keeps as a pointer elsewhere.
    static constexpr uint32_t kOutsideRef = UINT32_MAX;
    static uint32_t RefOf(const void* p) {
        if (!p) return 0;
        const uintptr_t offset = uintptr_t(p) - s_objectsBase;
        if (offset >= s_objectsBytes || offset == 0 || (offset & (kAlign - 1)) != 0) return kOutsideRef;
        return uint32_t(offset / kAlign);
    }
    // The address of a reference other than kOutsideRef.
    static void* AtRef(uint32_t ref) {
        return ref ? reinterpret_cast<void*>(s_objectsBase + uintptr_t(ref) * kAlign) : nullptr;
    }

    // A slot of at least size bytes, aligned to 8, or null.
    void* Allocate(size_t size);
    // p came from Allocate; its live mark goes too.
    void Free(void* p);
    // The same for an object of size bytes: a size whose slot is not p's, or
    // a p that does not start a slot handed out, stops the program with a
    // message (freeing it would give the slot to objects of another size).
    void Free(void* p, size_t size);
    bool Owns(const void* p) const { return uintptr_t(p) - m_base < m_bytes; }

    // Runs of slots, for many objects of one size made in a row (base/
    // CWvObjectRun.h): up to n slots of size bytes side by side in one slab,
    // their live marks set a word at a time. Answers the first slot and in
    // count how many (at least 1; a slab with room only in freed slots gives
    // one), or null where Allocate would. The caller makes an object in each
    // slot before anything can look at the pool: until then the slots count
    // as live. Each slot is freed like any other (Free), or a run of them at
    // once with FreeRun.
    void* AllocateRun(size_t size, size_t n, size_t& count);
    // Free(p + k * SlotBytes(size), size) for k below count: the slots of a
    // run side by side in one slab, their live marks too. A run that is not
    // slots of that size handed out stops the program as Free does. A slab
    // the run empties is taken whole (not slot by slot) and serves a run
    // again from its start.
    void FreeRun(void* p, size_t size, size_t count);
    // The bytes of the slot an object of size bytes takes (kMaxSlot at most).
    static constexpr size_t SlotBytes(size_t size) {
        return size <= kMinSlot ? kMinSlot : (size + kAlign - 1) & ~(kAlign - 1);
    }

    // The live mark of the object that starts at p (Owns(p) holds).
    // IsLive is false for an address inside a slot, a free slot or a slab
    // not in use.
    void SetLive(const void* p, bool on);
    bool IsLive(const void* p) const;
    size_t LiveCount() const { return m_live; }
    std::vector<const void*> CollectLive() const;

    // Slabs holding objects (or kept empty), for tests and figures.
    size_t SlabsInUse() const { return m_slabsInUse; }

    // Takes the fresh pages of [start, start + bytes) off the calling thread
    // (madvise on that range alone). Where set, the pool asks it for the
    // range after the one it starts handing out, so that the page faults of
    // a run of new objects are mostly taken meanwhile on another thread; the
    // pool still takes any page not there yet itself. Null (the default):
    // the pool takes them all as it goes. Filled by:
    // startup/EngineStartup.cpp (StartEngine) for the engine's pool.
    using Prefault = void (*)(void* start, size_t bytes);
    void SetPrefault(Prefault prefault) { m_prefault = prefault; }
    // While on, fresh slabs do not take their pages ahead (neither in one
    // call nor through the prefault): for slots that several threads fill
    // at once, whose page faults are then taken among them as they write.
    void SetPagesLeftToWriters(bool on) { m_pagesLeft = on; }

    struct Slab;

private:
    static constexpr size_t kClasses = kMaxSlot / kAlign + 1;

    static size_t SlotFor(size_t size) { return SlotBytes(size); }
    Slab* SlabOf(const void* p) const;
    Slab* NewSlab(uint32_t slotSize);
    void ReleaseSlab(Slab* slab);
    // The pages of the range last asked of the prefault are its to take: a
    // slab there takes no call of its own (any page not there yet is faulted
    // in as it is written).
    bool Ahead(const Slab* s) const { return uintptr_t(s) - m_aheadFrom < m_aheadTo - m_aheadFrom; }
    static size_t GivenBackRun(const Slab* first);
    // Frees slot i of s (at p), its live mark too.
    void FreeSlot(Slab* s, void* p, uint32_t i);
    void ClearLive(Slab* s, uint32_t i);
    // The live marks of slots [i, i + n) of s, a word at a time.
    void MarkLiveRun(Slab* s, uint32_t i, uint32_t n);
    void ClearLiveRun(Slab* s, uint32_t i, uint32_t n);
    // The slot of p, stopping the program unless it starts a slot of that
    // size handed out (what names it).
    uint32_t CheckedSlot(const Slab* s, const void* p, size_t size, const char* what) const;
    // s holds no object any more: kept as the size's empty slab or released.
    void Emptied(Slab* s, size_t cls);
    // The slab the next slot of that size comes from (a new one where none
    // has room), or null when the range is used up.
    Slab* SlabWithRoom(size_t slot);
    // A full slab that got a free slot joins the slabs with room.
    void LinkPartial(Slab* s, size_t cls);
    static void Unlink(Slab*& head, Slab* slab);

    static DrObjectPool& MakeObjects();

    static DrObjectPool* s_objects;
    // The engine pool's range, for references (empty until it is made).
    static uintptr_t s_objectsBase;
    static size_t s_objectsBytes;

    uintptr_t m_base = 0;
    size_t m_bytes = 0;
    size_t m_used = 0;                    // slabs taken from the range so far
    void* m_mapping = nullptr;
    size_t m_mappingBytes = 0;
    Slab* m_freeSlabs = nullptr;          // slabs given back, to reuse
    Slab* m_partial[kClasses] = {};       // per slot size: slabs with a free slot
    uint32_t m_empty[kClasses] = {};      // per slot size: empty slabs kept
    size_t m_live = 0;
    size_t m_slabsInUse = 0;
    Prefault m_prefault = nullptr;
    bool m_pagesLeft = false;
    uintptr_t m_aheadFrom = 0, m_aheadTo = 0;  // the range last asked of the prefault
};
