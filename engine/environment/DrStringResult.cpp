#include "environment/DrStringResult.h"

namespace {

char16_t g_ownBuffer[kStringResultCapacity];
char16_t* g_buffer = g_ownBuffer;

}  // namespace

const char16_t* CopyToStringResult(const char16_t* text) {
    size_t n = 0;
    for (; text && text[n] && n + 1 < kStringResultCapacity; ++n) g_buffer[n] = text[n];
    g_buffer[n] = 0;
    return g_buffer;
}

void SetStringResultBuffer(char16_t* buffer) { g_buffer = buffer ? buffer : g_ownBuffer; }

char16_t* GetStringResultBuffer() { return g_buffer; }
