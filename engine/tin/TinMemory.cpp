#include "tin/TinMemory.h"

#include <cstdlib>
#include <new>

#include <sys/mman.h>

void* TinBigAllocate(size_t bytes) {
    if (bytes < kTinHugePage) return ::operator new(bytes);
    const size_t rounded = (bytes + kTinHugePage - 1) & ~(kTinHugePage - 1);
    void* data = std::aligned_alloc(kTinHugePage, rounded);
    if (!data) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(data, rounded, MADV_HUGEPAGE);
#endif
    return data;
}

void TinBigFree(void* data, size_t bytes) noexcept {
    if (bytes < kTinHugePage)
        ::operator delete(data);
    else
        std::free(data);
}
