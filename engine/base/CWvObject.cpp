#include "base/CWvObject.h"

#include "base/DrObjectPool.h"
#include "base/DrObjectZone.h"

// A slot, else a block of the large objects' zone (both in the pool's range,
// so that pool references name them), else the heap.
void* CWvObject::operator new(size_t size) {
    if (void* p = DrObjectPool::Objects().Allocate(size)) return p;
    if (void* p = DrObjectZone::Allocate(size)) return p;
    return ::operator new(size);
}

void* CWvObject::operator new(size_t size, const std::nothrow_t&) noexcept {
    if (void* p = DrObjectPool::Objects().Allocate(size)) return p;
    if (void* p = DrObjectZone::Allocate(size)) return p;
    return ::operator new(size, std::nothrow);
}

void CWvObject::operator delete(void* p, size_t size) noexcept {
    DrObjectPool& pool = DrObjectPool::Objects();
    if (pool.Owns(p))
        pool.Free(p, size);
    else if (DrObjectZone::Owns(p))
        DrObjectZone::Free(p, size);
    else
#if defined(__cpp_sized_deallocation)
        ::operator delete(p, size);
#else
        // Compilers without sized deallocation (clang before 19 by default)
        // declare no global sized delete.
        ::operator delete(p);
#endif
}

void CWvObject::operator delete(void* p, const std::nothrow_t&) noexcept {
    DrObjectPool& pool = DrObjectPool::Objects();
    if (pool.Owns(p))
        pool.Free(p);
    else if (DrObjectZone::Owns(p))
        DrObjectZone::Free(p, 0);
    else
        ::operator delete(p);
}
