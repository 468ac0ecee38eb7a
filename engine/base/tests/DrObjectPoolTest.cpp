#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "base/CWvObject.h"
#include "base/DrLiveHandles.h"
#include "base/DrObjectPool.h"
#include "base/DrObjectZone.h"

#include <sys/mman.h>

namespace {

constexpr size_t kReserve = size_t(16) << 20;

// A small engine object and one of a larger layout derived from it.
struct Narrow : CWvObject {
    Narrow() : CWvObject(0, 3, 15349) {}
    int64_t value = 1;
};
struct Wide : Narrow {
    int64_t more[8] = {};
};

TEST(DrObjectPool, SlotsAreAlignedDistinctAndReusedAfterFree) {
    DrObjectPool pool(kReserve);
    std::set<uintptr_t> seen;
    std::vector<void*> slots;
    for (int i = 0; i < 1000; ++i) {
        void* p = pool.Allocate(200);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(pool.Owns(p));
        EXPECT_EQ(uintptr_t(p) % DrObjectPool::kAlign, 0u);
        std::memset(p, 0xA5, 200);  // the whole slot is usable
        EXPECT_TRUE(seen.insert(uintptr_t(p)).second);
        slots.push_back(p);
    }
    // Neighbours lie one slot apart: no per-object header.
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(uintptr_t(slots[1]) - uintptr_t(slots[0]), 200u);
    void* freed = slots[500];
    pool.Free(freed);
    EXPECT_EQ(pool.Allocate(200), freed);
    for (void* p : slots) pool.Free(p);

    // Too large for a slot, or of another pool's range: not taken.
    EXPECT_EQ(pool.Allocate(DrObjectPool::kMaxSlot + 1), nullptr);
    int local = 0;
    EXPECT_FALSE(pool.Owns(&local));
}

TEST(DrObjectPool, LiveMarksNameOnlyTheStartOfAMarkedObject) {
    DrObjectPool pool(kReserve);
    void* a = pool.Allocate(48);
    void* b = pool.Allocate(48);
    EXPECT_FALSE(pool.IsLive(a));  // allocated, not yet marked
    pool.SetLive(a, true);
    pool.SetLive(b, true);
    pool.SetLive(b, true);  // marking twice counts once
    EXPECT_EQ(pool.LiveCount(), 2u);
    EXPECT_TRUE(pool.IsLive(a));
    EXPECT_FALSE(pool.IsLive(static_cast<char*>(a) + 8));  // inside the object
    // Past the slots handed out, and in a part of the range never used.
    EXPECT_FALSE(pool.IsLive(static_cast<char*>(b) + 48 * 5));
    EXPECT_FALSE(pool.IsLive(static_cast<char*>(a) + kReserve / 2));
    std::vector<const void*> live = pool.CollectLive();
    std::sort(live.begin(), live.end());
    EXPECT_EQ(live, (std::vector<const void*>{std::min(a, b), std::max(a, b)}));
    pool.Free(a);  // freeing drops the mark
    EXPECT_FALSE(pool.IsLive(a));
    EXPECT_EQ(pool.LiveCount(), 1u);
    pool.Free(b);
    EXPECT_EQ(pool.LiveCount(), 0u);
}

// Every slot of a full slab of every size has a mark of its own, found from
// its address (the slot index is taken by a multiply, not a division), and
// frees with its size.
TEST(DrObjectPool, EverySlotOfEverySizeHasItsOwnMark) {
    DrObjectPool pool(kReserve);
    for (size_t size = 32; size <= DrObjectPool::kMaxSlot; size += DrObjectPool::kAlign) {
        SCOPED_TRACE(size);
        std::vector<void*> slab;
        const size_t slabs = pool.SlabsInUse();
        void* next = pool.Allocate(size);
        for (; next && pool.SlabsInUse() == slabs + 1; next = pool.Allocate(size)) slab.push_back(next);
        pool.Free(next);  // the first slot of the next slab
        ASSERT_GT(slab.size(), 1u);
        for (size_t i = 0; i < slab.size(); i += 2) pool.SetLive(slab[i], true);
        for (size_t i = 0; i < slab.size(); ++i) {
            ASSERT_EQ(pool.IsLive(slab[i]), i % 2 == 0) << i;
            ASSERT_FALSE(pool.IsLive(static_cast<char*>(slab[i]) + DrObjectPool::kAlign)) << i;
        }
        EXPECT_EQ(pool.LiveCount(), (slab.size() + 1) / 2);
        for (void* p : slab) pool.Free(p, size);
        EXPECT_EQ(pool.LiveCount(), 0u);
    }
}

TEST(DrObjectPool, EmptySlabsGoBackExceptOneAndTheRangeBoundsThePool) {
    // Two slabs of room: 64-byte slots fill them, then nothing more fits.
    DrObjectPool pool(2 * DrObjectPool::kSlabBytes);
    std::vector<void*> slots;
    while (void* p = pool.Allocate(64)) slots.push_back(p);
    EXPECT_EQ(pool.SlabsInUse(), 2u);
    EXPECT_GT(slots.size(), 1500u);
    EXPECT_EQ(pool.Allocate(128), nullptr);
    for (void* p : slots) pool.Free(p);
    // One empty slab is kept for the next object of that size, the other
    // is given back and serves another size.
    EXPECT_EQ(pool.SlabsInUse(), 1u);
    void* other = pool.Allocate(128);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(pool.SlabsInUse(), 2u);
    void* again = pool.Allocate(64);
    ASSERT_NE(again, nullptr);
    pool.Free(again);
    pool.Free(other);
}

TEST(DrObjectPool, SlabsGivenBackInBatchesAreReusedWhole) {
    // 600 slabs of 1 KB slots: freeing them all gives their pages back in
    // batches (headers included); every slab must serve again, zero-filled
    // pages or not, and the range must hold them all again.
    constexpr size_t kSlabs = 600;
    DrObjectPool pool(kSlabs * DrObjectPool::kSlabBytes);
    for (int round = 0; round < 3; ++round) {
        std::vector<void*> slots;
        while (void* p = pool.Allocate(1024)) {
            std::memset(p, 0xAB, 1024);
            slots.push_back(p);
        }
        EXPECT_EQ(pool.SlabsInUse(), kSlabs) << round;  // the whole range
        for (void* p : slots) pool.Free(p);
        // One empty slab kept for each size used so far.
        EXPECT_EQ(pool.SlabsInUse(), round == 0 ? 1u : 2u) << round;
        // Another size takes the slabs given back.
        std::vector<void*> small;
        for (int i = 0; i < 20000; ++i) small.push_back(pool.Allocate(64));
        for (void* p : small) ASSERT_NE(p, nullptr);
        for (void* p : small) pool.Free(p);
    }
}

std::vector<std::pair<uintptr_t, size_t>>& Asked() {
    static std::vector<std::pair<uintptr_t, size_t>> asked;
    return asked;
}
void RecordAsked(void* start, size_t bytes) { Asked().emplace_back(uintptr_t(start), bytes); }

TEST(DrObjectPool, ThePrefaultIsAskedForTheRangeAheadAndNeverBeyondThePool) {
    // 600 slabs of 1 KB slots: 37.5 MB, the last megabyte a part of one.
    constexpr size_t kSlabs = 600, kMegabyte = size_t(1) << 20;
    DrObjectPool pool(kSlabs * DrObjectPool::kSlabBytes);
    Asked().clear();
    pool.SetPrefault(RecordAsked);
    std::vector<unsigned char*> slots;
    auto fill = [&] {
        while (void* p = pool.Allocate(1024)) {
            std::memset(p, int(slots.size() % 251), 1024);
            slots.push_back(static_cast<unsigned char*>(p));
        }
    };
    fill();
    const uintptr_t base = uintptr_t(slots[0]) & ~uintptr_t(DrObjectPool::kSlabBytes - 1);
    const uintptr_t end = base + kSlabs * DrObjectPool::kSlabBytes;
    // The megabyte after each one the pool starts on, cut at the range's end.
    ASSERT_EQ(Asked().size(), 37u);
    for (size_t i = 0; i < Asked().size(); ++i) {
        EXPECT_EQ(Asked()[i].first, base + (i + 1) * kMegabyte) << i;
        EXPECT_EQ(Asked()[i].second, std::min(kMegabyte, end - Asked()[i].first)) << i;
    }
    // Pages taken late, after the objects were written, leave what they hold.
    auto takeLate = [&] {
#ifdef MADV_POPULATE_WRITE
        for (const auto& [start, bytes] : Asked()) madvise(reinterpret_cast<void*>(start), bytes, MADV_POPULATE_WRITE);
#endif
        for (size_t i = 0; i < slots.size(); ++i) ASSERT_TRUE(slots[i][0] == i % 251 && slots[i][1023] == i % 251) << i;
    };
    takeLate();

    // Slabs given back and taken again: the ones after the slab taken, side
    // by side and a megabyte at most, all inside the range.
    for (unsigned char* p : slots) pool.Free(p);
    slots.clear();
    Asked().clear();
    fill();
    EXPECT_EQ(pool.SlabsInUse(), kSlabs);
    EXPECT_FALSE(Asked().empty());
    for (const auto& [start, bytes] : Asked()) {
        EXPECT_EQ((start - base) % DrObjectPool::kSlabBytes, 0u);
        EXPECT_TRUE(start >= base && bytes <= kMegabyte && start + bytes <= end);
    }
    takeLate();
    pool.SetPrefault(nullptr);
    for (unsigned char* p : slots) pool.Free(p);
}

TEST(DrObjectPool, ObjectsMadeWithNewLiveInThePoolAndStayHandles) {
    DrObjectPool& pool = DrObjectPool::Objects();
    const size_t before = DrLiveHandles::Count();
    auto made = std::make_unique<CWvObject>(0, 3, 15349);
    EXPECT_TRUE(pool.Owns(made.get()));
    EXPECT_TRUE(pool.IsLive(made.get()));
    EXPECT_EQ(DrLiveHandles::Count(), before + 1);
    {
        // One on the stack is not pooled: the table holds it.
        CWvObject local(0, 3, 15349);
        EXPECT_FALSE(pool.Owns(&local));
        EXPECT_TRUE(DrLiveHandles::Contains(&local, DrLiveKind::ClassObject));
        EXPECT_EQ(DrLiveHandles::Count(), before + 2);
    }
    const void* address = made.get();
    made.reset();
    EXPECT_FALSE(DrLiveHandles::Contains(address, DrLiveKind::ClassObject));
    EXPECT_EQ(DrLiveHandles::Count(), before);
    // A pooled address may carry other kinds in the table as well.
    auto other = std::make_unique<CWvObject>(0, 3, 15349);
    DrLiveHandles::Add(other.get(), DrLiveKind::Window);
    EXPECT_TRUE(DrLiveHandles::Contains(other.get(), DrLiveKind::Window));
    DrLiveHandles::Remove(other.get(), DrLiveKind::Window);
    EXPECT_TRUE(DrLiveHandles::Contains(other.get(), DrLiveKind::ClassObject));
}

// Objects too large for a slot (a layer record is about 3 KB, a linetype
// 34 KB) and too large for the zone.
template <size_t N>
struct Sized : CWvObject {
    Sized() : CWvObject(0, 3, 15349) {}
    char bytes[N] = {};
};

TEST(DrObjectPool, ReferencesOf32BitsNameThePooledAndLargeObjectsOnly) {
    EXPECT_EQ(DrObjectPool::RefOf(nullptr), 0u);
    EXPECT_EQ(DrObjectPool::AtRef(0), nullptr);
    // Objects made with new, in slots or in the large objects' zone, and an
    // 8-aligned address inside one (a base other than the first), come back
    // from their references.
    std::vector<std::unique_ptr<CWvObject>> made;
    std::set<uint32_t> refs;
    for (int i = 0; i < 3000; ++i) {
        switch (i % 4) {
        case 0: made.push_back(std::make_unique<Narrow>()); break;
        case 1: made.push_back(std::make_unique<Wide>()); break;
        case 2: made.push_back(std::make_unique<Sized<3000>>()); break;
        default: made.push_back(std::make_unique<Sized<34000>>()); break;
        }
        EXPECT_EQ(DrObjectPool::Objects().Owns(made.back().get()), i % 4 < 2);
        const uint32_t ref = DrObjectPool::RefOf(made.back().get());
        ASSERT_NE(ref, 0u);
        ASSERT_NE(ref, DrObjectPool::kOutsideRef);
        EXPECT_EQ(DrObjectPool::AtRef(ref), made.back().get());
        EXPECT_TRUE(refs.insert(ref).second);
    }
    const void* inside = &static_cast<Wide*>(made[1].get())->more[3];
    EXPECT_EQ(DrObjectPool::AtRef(DrObjectPool::RefOf(inside)), inside);
    // A freed large object's block serves the next one of its size.
    const void* large = made[2].get();
    made[2].reset();
    made[2] = std::make_unique<Sized<3000>>();
    EXPECT_EQ(made[2].get(), large);

    // Addresses a reference cannot name: on the stack, on the heap (an
    // object too large for the zone, a plain heap block), in another pool,
    // not 8-aligned.
    Narrow local;
    auto huge = std::make_unique<Sized<DrObjectZone::kMaxObject>>();
    auto block = std::make_unique<int64_t[]>(4);
    DrObjectPool other(kReserve);
    void* slot = other.Allocate(64);
    const char* odd = reinterpret_cast<const char*>(made[0].get()) + 4;
    for (const void* p :
         {static_cast<const void*>(&local), static_cast<const void*>(huge.get()), static_cast<const void*>(block.get()),
          static_cast<const void*>(slot), static_cast<const void*>(odd)})
        EXPECT_EQ(DrObjectPool::RefOf(p), DrObjectPool::kOutsideRef);
    other.Free(slot);
}

TEST(DrObjectPool, FreeingWithASizeOfAnotherSlotStopsTheProgram) {
    DrObjectPool pool(kReserve);
    void* p = pool.Allocate(96);
    EXPECT_DEATH(pool.Free(p, 200), "object of 200 bytes freed at .*, a slot of 96 bytes");
    EXPECT_DEATH(pool.Free(static_cast<char*>(p) + 8, 96), "not the start of a slot of 96 bytes");
    pool.Free(p, 90);  // the same slot size
    EXPECT_EQ(pool.Allocate(96), p);
    pool.Free(p, 96);
    // So does a large object freed with the size of another block.
    void* large = DrObjectZone::Allocate(3000);
    ASSERT_NE(large, nullptr);
    EXPECT_DEATH(DrObjectZone::Free(large, 5000), "large object of 5000 bytes freed at .*, not a block of its size");
    DrObjectZone::Free(large, 3000);
}

// Runs of slots against the same slots taken one by one in another pool:
// the same slots in the same order, live marks, counts and slabs; a run
// never leaves its slab; slots freed singly out of a run and the rest in
// runs leave both pools alike, empty slabs given back but one.
TEST(DrObjectPool, RunsOfSlotsMarkAndFreeAsSlotsOneByOne) {
    struct Case {
        size_t size;
        size_t ask;  // slots asked of each run
    };
    for (const Case c : {Case{48, 100}, Case{48, 1 << 20}, Case{32, 63}, Case{200, 7}, Case{1024, 1000}}) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, runs of " << c.ask);
        DrObjectPool single(kReserve), runs(kReserve);
        const size_t slot = DrObjectPool::SlotBytes(c.size);
        const size_t total = 5 * DrObjectPool::kSlabBytes / 2 / slot;  // two slabs and some
        std::vector<char*> one, bulk;
        while (one.size() < total) {
            one.push_back(static_cast<char*>(single.Allocate(c.size)));
            single.SetLive(one.back(), true);
        }
        while (bulk.size() < total) {
            size_t count = 0;
            char* p = static_cast<char*>(runs.AllocateRun(c.size, std::min(c.ask, total - bulk.size()), count));
            ASSERT_NE(p, nullptr);
            ASSERT_GE(count, 1u);
            ASSERT_LE(count, c.ask);
            const uintptr_t slab = uintptr_t(p) & ~(DrObjectPool::kSlabBytes - 1);
            EXPECT_EQ((uintptr_t(p) + count * slot - 1) & ~(DrObjectPool::kSlabBytes - 1), slab);
            for (size_t k = 0; k < count; ++k) bulk.push_back(p + k * slot);
        }
        // Both pools start at a slab boundary: offsets from the first slot
        // compare.
        const auto offsets = [](const std::vector<char*>& v) {
            std::vector<uintptr_t> out;
            for (char* p : v) out.push_back(uintptr_t(p) - uintptr_t(v[0]));
            return out;
        };
        EXPECT_EQ(offsets(one), offsets(bulk));
        EXPECT_EQ(runs.LiveCount(), total);
        EXPECT_EQ(runs.SlabsInUse(), single.SlabsInUse());
        std::vector<const void*> live = runs.CollectLive();
        EXPECT_EQ(live, std::vector<const void*>(bulk.begin(), bulk.end()));
        for (char* p : bulk) ASSERT_TRUE(runs.IsLive(p));
        EXPECT_FALSE(runs.IsLive(bulk.back() + slot));

        // The first slab: slot 5 and its last slot singly, the rest in two
        // runs; the second in three runs out of order, the rest in one. The
        // other pool frees one by one.
        const auto slabOf = [](const char* p) { return uintptr_t(p) & ~(DrObjectPool::kSlabBytes - 1); };
        size_t end1 = 0, end2 = 0;
        while (slabOf(bulk[end1]) == slabOf(bulk[0])) ++end1;
        for (end2 = end1; end2 < total && slabOf(bulk[end2]) == slabOf(bulk[end1]);) ++end2;
        ASSERT_LT(end2, total);
        runs.Free(bulk[5], c.size);
        EXPECT_FALSE(runs.IsLive(bulk[5]));
        EXPECT_EQ(runs.LiveCount(), total - 1);
        runs.Free(bulk[end1 - 1], c.size);
        runs.FreeRun(bulk[0], c.size, 5);
        runs.FreeRun(bulk[6], c.size, end1 - 7);
        for (size_t i = 0; i < end1; ++i) single.Free(one[i], c.size);
        EXPECT_EQ(runs.LiveCount(), total - end1);
        EXPECT_EQ(runs.SlabsInUse(), single.SlabsInUse());
        const size_t cut1 = end1 + (end2 - end1) / 3, cut2 = end1 + 2 * (end2 - end1) / 3;
        runs.FreeRun(bulk[cut1], c.size, cut2 - cut1);
        runs.FreeRun(bulk[end1], c.size, cut1 - end1);
        runs.FreeRun(bulk[cut2], c.size, end2 - cut2);
        runs.FreeRun(bulk[end2], c.size, total - end2);
        for (size_t i = end1; i < total; ++i) single.Free(one[i], c.size);
        EXPECT_EQ(runs.LiveCount(), 0u);
        EXPECT_TRUE(runs.CollectLive().empty());
        EXPECT_EQ(runs.SlabsInUse(), 1u);
        EXPECT_EQ(runs.SlabsInUse(), single.SlabsInUse());
        for (char* p : bulk) ASSERT_FALSE(runs.IsLive(p));
    }
}

TEST(DrObjectPool, ARunTakesFreedSlotsOneAtATimeAndAnEmptiedSlabFromItsStart) {
    DrObjectPool pool(kReserve);
    size_t count = 0;
    char* first = static_cast<char*>(pool.AllocateRun(64, DrObjectPool::kSlabBytes, count));
    ASSERT_NE(first, nullptr);
    const size_t full = count;  // the whole slab
    EXPECT_GT(full, 1000u);
    // Full: the next run starts a new slab.
    size_t more = 0;
    char* next = static_cast<char*>(pool.AllocateRun(64, 10, more));
    EXPECT_EQ(more, 10u);
    EXPECT_EQ(pool.SlabsInUse(), 2u);
    pool.FreeRun(next, 64, more);  // its slab is kept, empty
    // Two slots freed in a full slab come back one a run, in the slab with
    // room first.
    pool.Free(first + 7 * 64, 64);
    pool.Free(first + 3 * 64, 64);
    char* again = static_cast<char*>(pool.AllocateRun(64, 10, more));
    EXPECT_EQ(more, 1u);
    EXPECT_EQ(again, first + 3 * 64);
    EXPECT_TRUE(pool.IsLive(again));
    EXPECT_EQ(pool.AllocateRun(64, 10, more), first + 7 * 64);
    EXPECT_EQ(more, 1u);
    EXPECT_EQ(pool.LiveCount(), full);
    // Emptied by a run, the slab serves runs from its first slot again.
    pool.FreeRun(first, 64, full);
    EXPECT_EQ(pool.LiveCount(), 0u);
    EXPECT_EQ(pool.SlabsInUse(), 1u);
    char* reused = static_cast<char*>(pool.AllocateRun(64, DrObjectPool::kSlabBytes, more));
    EXPECT_EQ(more, full);
    pool.FreeRun(reused, 64, more);
    // Nothing for what Allocate does not take either.
    EXPECT_EQ(pool.AllocateRun(DrObjectPool::kMaxSlot + 1, 4, more), nullptr);
    EXPECT_EQ(more, 0u);
    EXPECT_EQ(pool.AllocateRun(64, 0, more), nullptr);
}

TEST(DrObjectPool, ARunOfAnotherSizeOrPastTheSlotsHandedOutStopsTheProgram) {
    DrObjectPool pool(kReserve);
    size_t count = 0;
    char* p = static_cast<char*>(pool.AllocateRun(96, 20, count));
    ASSERT_EQ(count, 20u);
    EXPECT_DEATH(pool.FreeRun(p, 200, 2), "run of 200 bytes freed at .*, a slot of 96 bytes");
    EXPECT_DEATH(pool.FreeRun(p + 8, 96, 2), "not the start of a slot of 96 bytes");
    EXPECT_DEATH(pool.FreeRun(p + 96, 96, 20), "run of 20 slots freed at .*, past the slots handed out");
    pool.FreeRun(p, 96, 20);
}

TEST(DrObjectPool, DerivedObjectsFreedThroughTheBaseGiveTheirOwnSize) {
    DrObjectPool& pool = DrObjectPool::Objects();
    std::unique_ptr<CWvObject> wide(new Wide);
    std::unique_ptr<CWvObject> narrow(new Narrow);
    ASSERT_TRUE(pool.Owns(wide.get()));
    ASSERT_TRUE(pool.Owns(narrow.get()));
    wide.reset();  // the deleting destructor passes sizeof(Wide): accepted
    narrow.reset();
}

// Code built against another layout of a class than the rest of the program
// (objects compiled from older headers linked with newer ones) breaks the
// pool's slots in the two ways the sanitizer names: a constructor writes past
// a slot sized by the smaller layout, and a deleting destructor compiled
// without the class's delete frees a pooled object through the heap.
TEST(DrObjectPool, ObjectsOfAnotherLayoutThanTheirSlotAreCaught) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "needs the address sanitizer";
#else
    DrObjectPool pool(kReserve);
    EXPECT_DEATH(
        {
            void* slot = pool.Allocate(sizeof(Narrow));
            new (slot) Wide;
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            void* slot = pool.Allocate(sizeof(Narrow));
            ::operator delete(slot, sizeof(Narrow));
        },
        "not malloc\\(\\)-ed");
#endif
}

}  // namespace
