#include "tin/TinMemory.h"

#include <cstdlib>
#include <new>

#include <malloc.h>
#include <sys/mman.h>

namespace {

struct ReuseState {
    int scopes = 0;
    void* kept = nullptr;
    size_t keptBytes = 0;
};
thread_local ReuseState reuse;

void DropKept() {
    std::free(reuse.kept);
    reuse.kept = nullptr;
    reuse.keptBytes = 0;
}

}  // namespace

void* TinBigAllocate(size_t bytes) {
    if (bytes < kTinHugePage) return ::operator new(bytes);
    if (reuse.kept) {
        if (bytes <= reuse.keptBytes && 2 * bytes >= reuse.keptBytes) {
            void* data = reuse.kept;
            reuse.kept = nullptr;
            reuse.keptBytes = 0;
            return data;
        }
        DropKept();
    }
    const size_t rounded = (bytes + bytes / 4 + kTinHugePage - 1) & ~(kTinHugePage - 1);
    void* data = std::aligned_alloc(kTinHugePage, rounded);
    if (!data) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(data, rounded, MADV_HUGEPAGE);
#endif
    return data;
}

void TinBigFree(void* data, size_t bytes) noexcept {
    if (bytes < kTinHugePage) {
        ::operator delete(data);
        return;
    }
    if (reuse.scopes > 0 && data) {
        const size_t usable = malloc_usable_size(data);
        if (usable > reuse.keptBytes) {
            DropKept();
            reuse.kept = data;
            reuse.keptBytes = usable;
            return;
        }
    }
    std::free(data);
}

TinBigReuse::TinBigReuse() { ++reuse.scopes; }

TinBigReuse::~TinBigReuse() {
    if (--reuse.scopes == 0) DropKept();
}
