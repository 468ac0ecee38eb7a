// Marks memory the engine manages itself (pool slots, mapped arrays) as
// unusable or usable again for the address sanitizer, so that a read or write
// of a freed slot or past an array's end is caught as it is in a heap block.
// Without the sanitizer both do nothing.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

inline void DrPoison(const void* p, size_t n) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(p, n);
#else
    (void)p, (void)n;
#endif
}

inline void DrUnpoison(const void* p, size_t n) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(p, n);
#else
    (void)p, (void)n;
#endif
}
