// Big arrays of the triangulation: the kernel is asked to back them with
// huge pages, so a million points' records fault in a few hundred times
// instead of tens of thousands (and walks over them miss the TLB less).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// Blocks of kTinHugePage bytes or more are mappings of their own (so a
// freed one goes back to the system at once), aligned to 2 MiB and a
// quarter larger than asked (address space only: a page never touched is
// never backed); the whole 2 MiB pages of what was asked are advised for
// huge pages (advice only: nothing happens where the kernel declines), the
// rest is small pages, so a block is not backed up to its next 2 MiB.
// Smaller ones come from operator new. Throws std::bad_alloc.
constexpr size_t kTinHugePage = size_t(2) << 20;
void* TinBigAllocate(size_t bytes);
void TinBigFree(void* data, size_t bytes) noexcept;
// A mapping of exactly bytes (a multiple of kTinHugePage) aligned to a huge
// page, its first advised bytes (whole huge pages) advised for huge pages;
// throws std::bad_alloc.
void* TinMapHuge(size_t bytes, size_t advised);
void TinUnmapHuge(void* data, size_t bytes) noexcept;

// While one is alive, the largest big block freed is kept for the next big
// allocation, which takes it when it fits (and needs at least half of it)
// and otherwise frees it first: a run's later arrays (the model's triangle
// records after the Delaunay records) reuse pages the run has faulted in
// already instead of fresh ones, and the peak never grows. The kept block
// is freed at the end.
class TinBigReuse {
public:
    TinBigReuse();
    ~TinBigReuse();
    TinBigReuse(const TinBigReuse&) = delete;
    TinBigReuse& operator=(const TinBigReuse&) = delete;
};

template <class T>
struct TinBigAllocator {
    using value_type = T;
    TinBigAllocator() = default;
    template <class U>
    TinBigAllocator(const TinBigAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        if (n > SIZE_MAX / 2 / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(TinBigAllocate(n * sizeof(T)));
    }
    void deallocate(T* data, size_t n) noexcept { TinBigFree(data, n * sizeof(T)); }
    template <class U>
    bool operator==(const TinBigAllocator<U>&) const noexcept {
        return true;
    }
};

// The same blocks for arrays that are written whole before they are read:
// resize and the sized constructor leave the elements uninitialised instead
// of writing every one of them once more beforehand.
template <class T>
struct TinBigRawAllocator : TinBigAllocator<T> {
    template <class U>
    struct rebind {
        using other = TinBigRawAllocator<U>;
    };
    TinBigRawAllocator() = default;
    template <class U>
    TinBigRawAllocator(const TinBigRawAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// Empties a vector and gives its block back (`v = {}` would assign an empty
// list and keep the block).
template <class V>
void TinRelease(V& v) noexcept {
    V().swap(v);
}

// The work arrays of a million-point run: each page faults in once per
// 2 MiB instead of once per 4 KiB (tens of microseconds each on a busy
// machine).
template <class T>
using TinBigVector = std::vector<T, TinBigAllocator<T>>;
template <class T>
using TinRawVector = std::vector<T, TinBigRawAllocator<T>>;
