/*
 * Hands out big arrays as anonymous mappings and sends requests below kTinBigBlock to operator
 * new. Map records each mapping's true size in one list, shared by all threads under a mutex,
 * because munmap needs that size and the caller of TinBigFree knows only what it asked for. The
 * block kept for reuse belongs to the thread that freed it, and it stays in the list while it
 * waits and after it is taken again.
 */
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

// A quarter more, then up to a whole multiple of kTinBigBlock, which must be a power of two for
// the mask: 8 MiB asked gives 10 MiB, 2 MiB gives 4 MiB.
size_t Rounded(size_t bytes) { return (bytes + bytes / 4 + kTinBigBlock - 1) & ~(kTinBigBlock - 1); }

void* Map(size_t bytes) {
    void* data = TinMapBlock(bytes);
    const std::lock_guard<std::mutex> hold(MappingsLock());
    try {
        Mappings().push_back({data, bytes});
    } catch (...) {
        TinUnmapBlock(data, bytes);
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
    // The entry goes before the mapping does: once unmapped, the same address may be given to
    // another thread, which lists it anew.
    TinUnmapBlock(data, bytes);
}

void DropKept() {
    if (reuse.kept) Unmap(reuse.kept);
    reuse.kept = nullptr;
    reuse.keptBytes = 0;
}

}  // namespace

void* TinMapBlock(size_t bytes) {
    void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED) throw std::bad_alloc();
    return data;
}

void TinUnmapBlock(void* data, size_t bytes) noexcept {
    if (data) munmap(data, bytes);
}

void* TinMapAligned(size_t bytes) {
    // Twice the size mapped, then what lies before and after the aligned
    // block given back.
    auto* data = static_cast<char*>(TinMapBlock(2 * bytes));
    // Rounds up to a multiple of bytes: with bytes 0x200000 and data at 0x500000 the block starts
    // at 0x600000, and 0x100000 bytes go back on either side.
    const uintptr_t at = (reinterpret_cast<uintptr_t>(data) + bytes - 1) & ~uintptr_t(bytes - 1);
    char* start = data + (at - reinterpret_cast<uintptr_t>(data));
    if (start > data) munmap(data, static_cast<size_t>(start - data));
    munmap(start + bytes, static_cast<size_t>(data + 2 * bytes - (start + bytes)));
    return start;
}

void TinPopulate(void* data, size_t bytes) noexcept {
#ifdef MADV_POPULATE_WRITE
    if (data && bytes >= kTinBigBlock) madvise(data, bytes, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

void* TinBigAllocate(size_t bytes) {
    if (bytes < kTinBigBlock) return ::operator new(bytes);
    if (reuse.kept) {
        // A kept block of 10 MiB serves requests from 5 to 10 MiB; for others it is unmapped
        // before the new mapping is made.
        if (bytes <= reuse.keptBytes && 2 * bytes >= reuse.keptBytes) {
            void* data = reuse.kept;
            reuse.kept = nullptr;
            reuse.keptBytes = 0;
            return data;
        }
        DropKept();
    }
    return Map(Rounded(bytes));
}

void TinBigFree(void* data, size_t bytes) noexcept {
    if (bytes < kTinBigBlock) {
        ::operator delete(data);
        return;
    }
    if (!data) return;
    if (reuse.scopes > 0) {
        const size_t mapped = MappedBytes(data);
        // Only a block larger than the kept one replaces it; an unlisted address reports 0 and so
        // is never kept.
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
