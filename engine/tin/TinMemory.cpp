#include "tin/TinMemory.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include <sys/mman.h>

namespace {

struct ReuseState {
    int scopes = 0;
    void* kept = nullptr;
    size_t keptBytes = 0;
};
thread_local ReuseState reuse;

// The big blocks handed out and their mapped sizes (a few dozen at most).
std::mutex& MappingsLock() {
    static std::mutex lock;
    return lock;
}
std::vector<std::pair<void*, size_t>>& Mappings() {
    static std::vector<std::pair<void*, size_t>> mappings;
    return mappings;
}

size_t Rounded(size_t bytes) { return (bytes + bytes / 4 + kTinHugePage - 1) & ~(kTinHugePage - 1); }

// The whole huge pages of bytes.
size_t WholePages(size_t bytes) { return bytes & ~(kTinHugePage - 1); }

void Advise(void* data, size_t bytes) {
#ifdef MADV_HUGEPAGE
    if (bytes > 0) madvise(data, bytes, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

void* Map(size_t bytes, size_t advised) {
    void* data = TinMapHuge(bytes, advised);
    const std::lock_guard<std::mutex> hold(MappingsLock());
    try {
        Mappings().push_back({data, bytes});
    } catch (...) {
        TinUnmapHuge(data, bytes);
        throw;
    }
    return data;
}

size_t MappedBytes(void* data) {
    const std::lock_guard<std::mutex> hold(MappingsLock());
    for (const auto& [at, bytes] : Mappings())
        if (at == data) return bytes;
    return 0;
}

void Unmap(void* data) {
    size_t bytes = 0;
    {
        const std::lock_guard<std::mutex> hold(MappingsLock());
        auto& all = Mappings();
        const auto it = std::find_if(all.begin(), all.end(), [data](const auto& m) { return m.first == data; });
        if (it == all.end()) return;
        bytes = it->second;
        *it = all.back();
        all.pop_back();
    }
    TinUnmapHuge(data, bytes);
}

void DropKept() {
    if (reuse.kept) Unmap(reuse.kept);
    reuse.kept = nullptr;
    reuse.keptBytes = 0;
}

}  // namespace

void* TinMapHuge(size_t bytes, size_t advised) {
    // Mapped whole and trimmed to the alignment; the system's allocator would
    // take blocks below its moving mapping threshold from the heap, where a
    // freed block need not go back to the system.
    const size_t span = bytes + kTinHugePage;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t base = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (base + kTinHugePage - 1) & ~(uintptr_t(kTinHugePage) - 1);
    if (aligned > base) munmap(mapped, aligned - base);
    if (base + span > aligned + bytes)
        munmap(reinterpret_cast<void*>(aligned + bytes), base + span - (aligned + bytes));
    Advise(reinterpret_cast<void*>(aligned), WholePages(std::min(advised, bytes)));
    return reinterpret_cast<void*>(aligned);
}

void TinUnmapHuge(void* data, size_t bytes) noexcept {
    if (data) munmap(data, bytes);
}

void* TinBigAllocate(size_t bytes) {
    if (bytes < kTinHugePage) return ::operator new(bytes);
    if (reuse.kept) {
        if (bytes <= reuse.keptBytes && 2 * bytes >= reuse.keptBytes) {
            void* data = reuse.kept;
            reuse.kept = nullptr;
            reuse.keptBytes = 0;
            Advise(data, WholePages(bytes));
            return data;
        }
        DropKept();
    }
    return Map(Rounded(bytes), bytes);
}

void TinBigFree(void* data, size_t bytes) noexcept {
    if (bytes < kTinHugePage) {
        ::operator delete(data);
        return;
    }
    if (!data) return;
    if (reuse.scopes > 0) {
        const size_t mapped = MappedBytes(data);
        if (mapped > reuse.keptBytes) {
            DropKept();
            reuse.kept = data;
            reuse.keptBytes = mapped;
            return;
        }
    }
    Unmap(data);
}

TinBigReuse::TinBigReuse() { ++reuse.scopes; }

TinBigReuse::~TinBigReuse() {
    if (--reuse.scopes == 0) DropKept();
}
