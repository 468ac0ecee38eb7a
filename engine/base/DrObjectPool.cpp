#include "base/DrObjectPool.h"

#include "base/DrObjectZone.h"
#include "base/DrPoison.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr size_t kMaxSlots = DrObjectPool::kSlabBytes / DrObjectPool::kMinSlot;
// A released slab keeps its first page (its header, which links it into the
// list of slabs to reuse); the rest goes back to the system.
constexpr size_t kHeaderPage = 4096;
constexpr uint32_t kWaitingSlabs = 256;   // 16 MB
constexpr size_t kPopulateSlabs = 16;     // 1 MB

// Free slots are poisoned for the address sanitizer (DrPoison), and slabs in
// use are scanned by the leak checker like heap blocks (objects in them own
// heap blocks of their own).
void ScanForLeaks(const void* p, size_t n, bool on) {
#if defined(__SANITIZE_ADDRESS__)
    if (on)
        __lsan_register_root_region(p, n);
    else
        __lsan_unregister_root_region(p, n);
#else
    (void)p; (void)n; (void)on;
#endif
}

}  // namespace

struct DrObjectPool::Slab {
    uint32_t slotSize;   // 0 while the slab is not in use
    uint32_t slotCount;
    uint32_t reciprocal;  // ceil(2^32 / slotSize), for SlotIndex
    uint32_t used;       // slots handed out and not freed
    uint32_t bump;       // slots handed out from the front so far
    void* freeList;      // freed slots, linked through their first word
    Slab* next;          // list of slabs with a free slot, or of slabs to reuse
    Slab* prev;
    uint64_t live[kMaxSlots / 64];
};

namespace {

// The slot of the byte at offset from the slab's first slot. A multiply by
// the slot size's reciprocal instead of a 64-bit division, which costs tens
// of cycles on every live mark and free: exact while offset times the
// reciprocal's rounding (under slotSize) stays below 2^32.
static_assert(uint64_t(DrObjectPool::kSlabBytes) * DrObjectPool::kMaxSlot <= (uint64_t(1) << 32));
uint32_t SlotIndex(const DrObjectPool::Slab* s, size_t offset) {
    return uint32_t((uint64_t(offset) * s->reciprocal) >> 32);
}

void GiveBackWaiting(DrObjectPool::Slab*& freeSlabs) {
    using Slab = DrObjectPool::Slab;
    Slab* waiting[kWaitingSlabs];
    uint32_t n = 0;
    Slab* rest = freeSlabs;
    for (; rest && rest->used > 0 && n < kWaitingSlabs; rest = rest->next) waiting[n++] = rest;
    std::sort(waiting, waiting + n);
    for (uint32_t i = 0; i < n;) {
        uint32_t j = i + 1;
        while (j < n && uintptr_t(waiting[j]) == uintptr_t(waiting[j - 1]) + DrObjectPool::kSlabBytes) ++j;
        madvise(waiting[i], size_t(j - i) * DrObjectPool::kSlabBytes, MADV_DONTNEED);
        i = j;
    }
    // The headers read as zeros now: link the slabs again, lowest first.
    for (uint32_t i = n; i-- > 0;) {
        waiting[i]->next = rest;
        rest = waiting[i];
    }
    freeSlabs = rest;
}

// Slots start on the first 64-byte boundary after the header.
template <class S>
constexpr size_t FirstSlotOffset() { return (sizeof(S) + 63) & ~size_t(63); }

static_assert(FirstSlotOffset<DrObjectPool::Slab>() <= kHeaderPage);

}  // namespace

DrObjectPool::DrObjectPool(size_t reserveBytes) {
    reserveBytes = (reserveBytes + kSlabBytes - 1) & ~(kSlabBytes - 1);
    if (reserveBytes == 0) return;
    // Reserved, not committed: only pages that are touched cost memory.
    const size_t mapping = reserveBytes + kSlabBytes;
    void* p = mmap(nullptr, mapping, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return;
    m_mapping = p;
    m_mappingBytes = mapping;
    m_base = (uintptr_t(p) + kSlabBytes - 1) & ~uintptr_t(kSlabBytes - 1);
    m_bytes = reserveBytes;
}

DrObjectPool::~DrObjectPool() {
    if (!m_mapping) return;
    for (size_t i = 0; i < m_used; ++i) {
        Slab* s = reinterpret_cast<Slab*>(m_base + i * kSlabBytes);
        if (s->slotSize) ScanForLeaks(s, kSlabBytes, false);
    }
    DrUnpoison(reinterpret_cast<void*>(m_base), m_used * kSlabBytes);
    munmap(m_mapping, m_mappingBytes);
}

namespace {

// The large objects' zone: blocks of whole 64-byte units, a 16-byte header
// holding the unit count before the object. A freed block waits in the list
// of its unit count for the next object of that size (records are few and
// made and freed a drawing at a time), its pages kept.
constexpr size_t kZoneBytes = size_t(1) << 30;
constexpr size_t kZoneUnit = 64;
constexpr size_t kZoneHeader = 16;
constexpr size_t kZoneClasses = (DrObjectZone::kMaxObject + kZoneHeader) / kZoneUnit + 2;

struct Zone {
    uintptr_t base;
    size_t bytes;
    size_t used;
    void* freeBlocks[kZoneClasses];  // per unit count, linked through the object's first word
};
Zone g_zone;

size_t ZoneUnits(size_t size) { return (size + kZoneHeader + kZoneUnit - 1) / kZoneUnit; }

}  // namespace

void* DrObjectZone::Allocate(size_t size) {
    if (g_zone.bytes == 0 || size > kMaxObject) return nullptr;
    const size_t units = ZoneUnits(size);
    const size_t objectBytes = units * kZoneUnit - kZoneHeader;
    char* object = static_cast<char*>(g_zone.freeBlocks[units]);
    if (object) {
        DrUnpoison(object, objectBytes);
        g_zone.freeBlocks[units] = *reinterpret_cast<void**>(object);
    } else {
        if (units * kZoneUnit > g_zone.bytes - g_zone.used) return nullptr;
        char* block = reinterpret_cast<char*>(g_zone.base + g_zone.used);
        g_zone.used += units * kZoneUnit;
        *reinterpret_cast<size_t*>(block) = units;
        object = block + kZoneHeader;
    }
    // Scanned by the leak checker like a heap block: records own heap blocks.
    ScanForLeaks(object, objectBytes, true);
    return object;
}

bool DrObjectZone::Owns(const void* p) { return uintptr_t(p) - g_zone.base < g_zone.bytes; }

void DrObjectZone::Free(void* p, size_t size) {
    if (!p) return;
    char* object = static_cast<char*>(p);
    const size_t units = *reinterpret_cast<const size_t*>(object - kZoneHeader);
    if ((uintptr_t(object) - g_zone.base) % kZoneUnit != kZoneHeader || units == 0 || units >= kZoneClasses ||
        (size != 0 && ZoneUnits(size) != units)) {
        std::fprintf(stderr, "DrObjectPool: large object of %zu bytes freed at %p, not a block of its size\n", size, p);
        std::abort();
    }
    const size_t objectBytes = units * kZoneUnit - kZoneHeader;
    ScanForLeaks(object, objectBytes, false);
    *reinterpret_cast<void**>(object) = g_zone.freeBlocks[units];
    g_zone.freeBlocks[units] = object;
    DrPoison(object, objectBytes);
}

uintptr_t DrObjectPool::s_objectsBase = 0;
size_t DrObjectPool::s_objectsBytes = 0;
DrObjectPool* DrObjectPool::s_objects = nullptr;

DrObjectPool& DrObjectPool::MakeObjects() {
    // In static storage and never destroyed: not a heap block (a library
    // unloaded while its objects are gone leaves nothing behind for the leak
    // checker), and objects destroyed during exit still come back to it.
    // The range's top gigabyte is the large objects' zone.
    constexpr size_t kReserve = size_t(8) << 30;
    static_assert((kReserve + kZoneBytes) / kAlign < kOutsideRef, "every address of the range has a reference");
    alignas(DrObjectPool) static unsigned char storage[sizeof(DrObjectPool)];
    static DrObjectPool* pool = [] {
        DrObjectPool* made = new (storage) DrObjectPool(kReserve + kZoneBytes);
        if (made->m_bytes != 0) {
            made->m_bytes = kReserve;
            g_zone.base = made->m_base + kReserve;
            g_zone.bytes = kZoneBytes;
        }
        s_objectsBase = made->m_base;
        s_objectsBytes = made->m_bytes + g_zone.bytes;
        return made;
    }();
    s_objects = pool;
    return *pool;
}

DrObjectPool::Slab* DrObjectPool::SlabOf(const void* p) const {
    return reinterpret_cast<Slab*>(uintptr_t(p) & ~uintptr_t(kSlabBytes - 1));
}

void DrObjectPool::Unlink(Slab*& head, Slab* slab) {
    if (slab->prev)
        slab->prev->next = slab->next;
    else if (head == slab)
        head = slab->next;
    if (slab->next) slab->next->prev = slab->prev;
    slab->next = slab->prev = nullptr;
}

DrObjectPool::Slab* DrObjectPool::NewSlab(uint32_t slotSize) {
    Slab* s = nullptr;
    uintptr_t askFrom = 0;  // the range to ask of the prefault, once the slab is made
    size_t askBytes = 0;
    if (m_freeSlabs) {
        s = m_freeSlabs;
        m_freeSlabs = s->next;
#ifdef MADV_POPULATE_WRITE
        // A slab whose pages went back (its header reads as zeros but for
        // the link) takes them again in one call, not a fault a page; the
        // slabs given back after it go to the prefault meanwhile.
        if (s->used == 0 && !Ahead(s) && !m_pagesLeft) {
            madvise(s, kSlabBytes, MADV_POPULATE_WRITE);
            askFrom = uintptr_t(m_freeSlabs);
            askBytes = m_prefault ? GivenBackRun(m_freeSlabs) : 0;
        }
#endif
    } else {
        if ((m_used + 1) * kSlabBytes > m_bytes) return nullptr;
        s = reinterpret_cast<Slab*>(m_base + m_used * kSlabBytes);
        // Pages are taken a megabyte at a time: one call instead of a page
        // fault for every page (where the system cannot, the faults remain).
        // The next megabyte's go to the prefault meanwhile.
        if (m_used % kPopulateSlabs == 0 && !m_pagesLeft) {
            const size_t total = m_bytes / kSlabBytes;
            const size_t slabs = std::min<size_t>(kPopulateSlabs, total - m_used);
#ifdef MADV_POPULATE_WRITE
            if (!Ahead(s)) madvise(s, slabs * kSlabBytes, MADV_POPULATE_WRITE);
#endif
            const size_t next = m_used + slabs;
            askFrom = m_base + next * kSlabBytes;
            askBytes = m_prefault ? std::min<size_t>(kPopulateSlabs, total - next) * kSlabBytes : 0;
        }
        ++m_used;
    }
    constexpr size_t first = FirstSlotOffset<Slab>();
    *s = Slab{};
    s->slotSize = slotSize;
    s->slotCount = uint32_t((kSlabBytes - first) / slotSize);
    s->reciprocal = uint32_t(((uint64_t(1) << 32) + slotSize - 1) / slotSize);
    DrPoison(reinterpret_cast<char*>(s) + first, kSlabBytes - first);
    ScanForLeaks(s, kSlabBytes, true);
    ++m_slabsInUse;
    if (askBytes != 0) {
        m_aheadFrom = askFrom;
        m_aheadTo = askFrom + askBytes;
        m_prefault(reinterpret_cast<void*>(askFrom), askBytes);
    }
    return s;
}

// The bytes of the slabs given back that lie side by side from first on, a
// megabyte at most; 0 when first is none or still holds its pages.
size_t DrObjectPool::GivenBackRun(const Slab* first) {
    if (!first || first->used != 0) return 0;
    const Slab* last = first;
    for (size_t n = 1; n < kPopulateSlabs; ++n) {
        const Slab* next = last->next;
        if (!next || next->used != 0 || uintptr_t(next) != uintptr_t(last) + kSlabBytes) break;
        last = next;
    }
    return uintptr_t(last) + kSlabBytes - uintptr_t(first);
}

// Slabs given back keep their pages until kWaitingSlabs of them wait: then
// their pages go back to the system in one call per run of neighbouring
// slabs (a freed drawing's slabs mostly lie side by side) instead of one call
// a slab, each of which flushes the TLB; a slab reused before that needs no
// page faults. The waiting slabs are always the top of the reuse list (a
// batch gives back all that wait), and a slab not in use counts in `used` the
// waiting slabs from itself down.
void DrObjectPool::ReleaseSlab(Slab* slab) {
    constexpr size_t first = FirstSlotOffset<Slab>();
    ScanForLeaks(slab, kSlabBytes, false);
    DrUnpoison(reinterpret_cast<char*>(slab) + first, kSlabBytes - first);
    slab->slotSize = 0;
    slab->used = (m_freeSlabs ? m_freeSlabs->used : 0) + 1;
    slab->next = m_freeSlabs;
    m_freeSlabs = slab;
    --m_slabsInUse;
    if (slab->used >= kWaitingSlabs) {
        GiveBackWaiting(m_freeSlabs);
        m_aheadFrom = m_aheadTo = 0;  // pages taken ahead may have gone back
    }
}

DrObjectPool::Slab* DrObjectPool::SlabWithRoom(size_t slot) {
    const size_t cls = slot / kAlign;
    Slab* s = m_partial[cls];
    if (!s) {
        s = NewSlab(uint32_t(slot));
        if (!s) return nullptr;
        m_partial[cls] = s;
        ++m_empty[cls];
    }
    if (s->used == 0) --m_empty[cls];
    return s;
}

void* DrObjectPool::Allocate(size_t size) {
    if (m_bytes == 0 || size > kMaxSlot) return nullptr;
    const size_t slot = SlotFor(size);
    const size_t cls = slot / kAlign;
    Slab* s = SlabWithRoom(slot);
    if (!s) return nullptr;
    void* p;
    if (s->freeList) {
        p = s->freeList;
        DrUnpoison(p, slot);
        s->freeList = *static_cast<void**>(p);
    } else {
        p = reinterpret_cast<char*>(s) + FirstSlotOffset<Slab>() + size_t(s->bump) * slot;
        ++s->bump;
        DrUnpoison(p, slot);
    }
    ++s->used;
    if (!s->freeList && s->bump == s->slotCount) Unlink(m_partial[cls], s);
    return p;
}

void DrObjectPool::Free(void* p) {
    if (!p) return;
    Slab* s = SlabOf(p);
    if (s->slotSize == 0) return;
    FreeSlot(s, p, SlotIndex(s, uintptr_t(p) - uintptr_t(s) - FirstSlotOffset<Slab>()));
}

void DrObjectPool::FreeSlot(Slab* s, void* p, uint32_t i) {
    ClearLive(s, i);
    const size_t slot = s->slotSize;
    const size_t cls = slot / kAlign;
    const bool wasFull = !s->freeList && s->bump == s->slotCount;
    *static_cast<void**>(p) = s->freeList;
    s->freeList = p;
    DrPoison(p, slot);
    --s->used;
    if (wasFull) LinkPartial(s, cls);
    if (s->used == 0) Emptied(s, cls);
}

void DrObjectPool::LinkPartial(Slab* s, size_t cls) {
    s->next = m_partial[cls];
    s->prev = nullptr;
    if (s->next) s->next->prev = s;
    m_partial[cls] = s;
}

void DrObjectPool::Emptied(Slab* s, size_t cls) {
    if (m_empty[cls] > 0) {
        Unlink(m_partial[cls], s);
        ReleaseSlab(s);
    } else {
        ++m_empty[cls];
    }
}

uint32_t DrObjectPool::CheckedSlot(const Slab* s, const void* p, size_t size, const char* what) const {
    const uintptr_t at = uintptr_t(p) - uintptr_t(s);
    const size_t first = FirstSlotOffset<Slab>();
    const uint32_t i = s->slotSize != 0 && at >= first ? SlotIndex(s, at - first) : 0;
    const bool startsSlot = s->slotSize != 0 && at >= first && size_t(i) * s->slotSize == at - first && i < s->bump;
    if (!startsSlot || SlotFor(size) != s->slotSize) {
        std::fprintf(stderr, "DrObjectPool: %s of %zu bytes freed at %p, %s %u bytes\n", what, size, p,
                     startsSlot ? "a slot of" : "not the start of a slot of", unsigned(s->slotSize));
        std::abort();
    }
    return i;
}

void DrObjectPool::Free(void* p, size_t size) {
    if (!p) return;
    Slab* s = SlabOf(p);
    FreeSlot(s, p, CheckedSlot(s, p, size, "object"));
}

void* DrObjectPool::AllocateRun(size_t size, size_t n, size_t& count) {
    count = 0;
    if (m_bytes == 0 || size > kMaxSlot || n == 0) return nullptr;
    const size_t slot = SlotFor(size);
    const size_t cls = slot / kAlign;
    Slab* s = SlabWithRoom(slot);
    if (!s) return nullptr;
    uint32_t i;
    uint32_t k = 1;
    if (s->bump < s->slotCount) {
        i = s->bump;
        k = uint32_t(std::min<size_t>(n, s->slotCount - s->bump));
        s->bump += k;
    } else {
        void* p = s->freeList;
        DrUnpoison(p, slot);
        s->freeList = *static_cast<void**>(p);
        i = SlotIndex(s, uintptr_t(p) - uintptr_t(s) - FirstSlotOffset<Slab>());
    }
    char* p = reinterpret_cast<char*>(s) + FirstSlotOffset<Slab>() + size_t(i) * slot;
    DrUnpoison(p, size_t(k) * slot);
    s->used += k;
    MarkLiveRun(s, i, k);
    if (!s->freeList && s->bump == s->slotCount) Unlink(m_partial[cls], s);
    count = k;
    return p;
}

void DrObjectPool::FreeRun(void* p, size_t size, size_t count) {
    if (!p || count == 0) return;
    Slab* s = SlabOf(p);
    const uint32_t i = CheckedSlot(s, p, size, "run");
    if (count > s->bump - i || count > s->used) {
        std::fprintf(stderr, "DrObjectPool: run of %zu slots freed at %p, past the slots handed out\n", count, p);
        std::abort();
    }
    const uint32_t n = uint32_t(count);
    ClearLiveRun(s, i, n);
    const size_t slot = s->slotSize;
    const size_t cls = slot / kAlign;
    const bool wasFull = !s->freeList && s->bump == s->slotCount;
    if (wasFull) LinkPartial(s, cls);
    char* first = static_cast<char*>(p);
    if (n == s->used) {
        // The slab's last objects: it starts again from its first slot.
        char* slots = reinterpret_cast<char*>(s) + FirstSlotOffset<Slab>();
        DrPoison(slots, size_t(s->bump) * slot);
        s->used = 0;
        s->bump = 0;
        s->freeList = nullptr;
        Emptied(s, cls);
        return;
    }
    // Linked from the highest down, so that they are handed out again in
    // address order.
    for (uint32_t k = n; k-- > 0;) {
        void* at = first + size_t(k) * slot;
        *static_cast<void**>(at) = s->freeList;
        s->freeList = at;
    }
    DrPoison(first, size_t(n) * slot);
    s->used -= n;
}

void DrObjectPool::ClearLive(Slab* s, uint32_t i) {
    uint64_t& word = s->live[i / 64];
    const uint64_t bit = uint64_t(1) << (i % 64);
    if ((word & bit) == 0) return;
    word ^= bit;
    --m_live;
}

namespace {

// The bits [i % 64, i % 64 + n) of word i / 64 on, a word at a time.
template <class Apply>
void ForRunWords(uint64_t* words, uint32_t i, uint32_t n, Apply apply) {
    while (n > 0) {
        const uint32_t bit = i % 64;
        const uint32_t take = std::min<uint32_t>(n, 64 - bit);
        const uint64_t mask = take == 64 ? ~uint64_t(0) : ((uint64_t(1) << take) - 1) << bit;
        apply(words[i / 64], mask);
        i += take;
        n -= take;
    }
}

}  // namespace

void DrObjectPool::MarkLiveRun(Slab* s, uint32_t i, uint32_t n) {
    ForRunWords(s->live, i, n, [this](uint64_t& word, uint64_t mask) {
        m_live += size_t(__builtin_popcountll(mask & ~word));
        word |= mask;
    });
}

void DrObjectPool::ClearLiveRun(Slab* s, uint32_t i, uint32_t n) {
    ForRunWords(s->live, i, n, [this](uint64_t& word, uint64_t mask) {
        m_live -= size_t(__builtin_popcountll(mask & word));
        word &= ~mask;
    });
}

void DrObjectPool::SetLive(const void* p, bool on) {
    Slab* s = SlabOf(p);
    if (s->slotSize == 0) return;
    const size_t i = SlotIndex(s, uintptr_t(p) - uintptr_t(s) - FirstSlotOffset<Slab>());
    uint64_t& word = s->live[i / 64];
    const uint64_t bit = uint64_t(1) << (i % 64);
    if (((word & bit) != 0) == on) return;
    word ^= bit;
    if (on)
        ++m_live;
    else
        --m_live;
}

bool DrObjectPool::IsLive(const void* p) const {
    if (!Owns(p) || (uintptr_t(p) - m_base) / kSlabBytes >= m_used) return false;
    const Slab* s = SlabOf(p);
    if (s->slotSize == 0) return false;
    const uintptr_t at = uintptr_t(p) - uintptr_t(s);
    if (at < FirstSlotOffset<Slab>()) return false;
    const size_t offset = at - FirstSlotOffset<Slab>();
    const size_t i = SlotIndex(s, offset);
    if (i * s->slotSize != offset) return false;
    return i < s->bump && (s->live[i / 64] >> (i % 64) & 1) != 0;
}

std::vector<const void*> DrObjectPool::CollectLive() const {
    std::vector<const void*> out;
    for (size_t k = 0; k < m_used; ++k) {
        const Slab* s = reinterpret_cast<const Slab*>(m_base + k * kSlabBytes);
        if (s->slotSize == 0) continue;
        for (uint32_t i = 0; i < s->bump; ++i)
            if (s->live[i / 64] >> (i % 64) & 1)
                out.push_back(reinterpret_cast<const char*>(s) + FirstSlotOffset<Slab>() + size_t(i) * s->slotSize);
    }
    return out;
}
