// Big arrays of the triangulation: blocks of their own, given back to the
// system as soon as they are freed, and the largest one kept for the next
// while a run commits (TinBigReuse).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// Blocks of kTinBigBlock bytes or more are mappings of their own (the
// system's allocator takes blocks below its moving mapping threshold from
// the heap, where a freed block need not go back to the system), a quarter
// larger than asked (address space only: a page never touched is never
// backed), in small pages: on this machine a fresh huge page took longer
// to clear than its 512 small pages (a million points' run 1.05 s of CPU
// with huge pages, 0.90 s without). Smaller ones come from operator new.
// Throws std::bad_alloc.
constexpr size_t kTinBigBlock = size_t(2) << 20;
void* TinBigAllocate(size_t bytes);
void TinBigFree(void* data, size_t bytes) noexcept;
// A mapping of exactly bytes; throws std::bad_alloc.
void* TinMapBlock(size_t bytes);
void TinUnmapBlock(void* data, size_t bytes) noexcept;
// A mapping of bytes (a power of two, whole system pages) at an address that
// is a multiple of bytes; freed with TinUnmapBlock. Throws std::bad_alloc.
void* TinMapAligned(size_t bytes);
// Backs the first bytes of a big block at once, for an array about to be
// written whole: one call instead of a page fault for every page (where
// the system cannot, the faults remain). Smaller blocks are left alone.
void TinPopulate(void* data, size_t bytes) noexcept;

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
// backed at once, and resize and the sized constructor leave the elements
// uninitialised instead of writing every one of them once more beforehand.
template <class T>
struct TinBigRawAllocator : TinBigAllocator<T> {
    template <class U>
    struct rebind {
        using other = TinBigRawAllocator<U>;
    };
    TinBigRawAllocator() = default;
    template <class U>
    TinBigRawAllocator(const TinBigRawAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        T* data = TinBigAllocator<T>::allocate(n);
        TinPopulate(data, n * sizeof(T));
        return data;
    }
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

// The work arrays of a million-point run.
template <class T>
using TinBigVector = std::vector<T, TinBigAllocator<T>>;
template <class T>
using TinRawVector = std::vector<T, TinBigRawAllocator<T>>;
