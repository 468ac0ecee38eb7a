// Big arrays of the triangulation: the kernel is asked to back them with
// huge pages, so a million points' records fault in a few hundred times
// instead of tens of thousands (and walks over them miss the TLB less).
#pragma once

#include <cstddef>
#include <cstdint>

#include <sys/mman.h>

// Advice only: the whole 2 MiB pages inside [data, data + bytes) of an array
// of at least 4 MiB; nothing happens where the kernel declines.
inline void TinAdviseHugePages(const void* data, size_t bytes) {
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    if (!data || bytes < 2 * kHuge) return;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kHuge - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

// Reserves room for n more elements of v and advises the new room.
template <class Vector>
void TinReserveBig(Vector& v, size_t n) {
    v.reserve(n);
    TinAdviseHugePages(v.data(), v.capacity() * sizeof(*v.data()));
}
