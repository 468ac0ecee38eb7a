// The zone of the engine pool's range above its slabs, where engine objects
// too large for a slot live (table records: a layer, a linetype, a block), so
// that 32-bit pool references (DrObjectPool::RefOf) name them as well. Only
// CWvObject's allocation uses it; GUI thread only.
#pragma once

#include <cstddef>

namespace DrObjectZone {

// Objects up to this size; larger ones go to the heap.
constexpr size_t kMaxObject = size_t(256) * 1024;

// A block of at least size bytes, aligned to 16, or null (too large, or the
// zone is used up or was not reserved).
void* Allocate(size_t size);
bool Owns(const void* p);
// p came from Allocate; size is the object's (0 when not known). A size
// whose block is not p's stops the program with a message.
void Free(void* p, size_t size);

}  // namespace DrObjectZone
