// Object ids: stream forms, generation and hexadecimal texts.
#include "base/ObjectId.h"

#include <ctime>

#include "base/CWvStream.h"

namespace {

// A small generator of 15-bit values with explicit seeding, so ids do not
// depend on the C runtime's shared rand state.
struct IdGenerator {
    uint32_t state = 1;
    void Seed(uint32_t seed) { state = seed; }
    uint32_t Next() {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFF;
    }
};

IdGenerator& Generator() {
    static IdGenerator generator;
    return generator;
}

uint32_t g_seedA = 0;
uint32_t g_seedB = 0;

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return 0;
}

void FormatHex(uint64_t id, char16_t* out, const char* digits) {
    char16_t reversed[16];
    int n = 0;
    do {
        reversed[n++] = char16_t(digits[id & 0xF]);
        id >>= 4;
    } while (id);
    for (int i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
    out[n] = 0;
}

}  // namespace

void WriteObjectId(CWvStream& stream, uint64_t id) { stream.WriteInt64(int64_t(id)); }

uint64_t ReadObjectId(CWvStream& stream) { return uint64_t(stream.ReadInt64()); }

uint64_t NewObjectId() {
    IdGenerator& gen = Generator();
    gen.Seed(uint32_t(std::time(nullptr)) + g_seedA);
    const uint64_t r1 = gen.Next();
    g_seedA = uint32_t(r1);
    const uint64_t r2 = gen.Next();
    gen.Seed(uint32_t(std::clock()) + g_seedB);
    const uint64_t r3 = gen.Next();
    g_seedB = uint32_t(r3);
    const uint64_t r4 = gen.Next();
    g_seedA += gen.Next();
    return (r1 << 48) | (r2 << 32) | (r3 << 16) | r4;
}

const char16_t* IdToText(uint64_t id) {
    static char16_t text[kIdTextCapacity];
    if (id == 0) text[0] = 0;
    else FormatHex(id, text, "0123456789abcdef");
    return text;
}

void FormatIdText(uint64_t id, char16_t* buffer) { FormatHex(id, buffer, "0123456789ABCDEF"); }

int ParseHexId(const char16_t* text, uint64_t* id) {
    *id = 0;
    int length = 0;
    while (text && text[length] && length <= 16) ++length;
    if (length == 0 || length > 16) return length;
    // Right-aligned in 16 places; the blank fill counts as 0.
    const int pad = 16 - length;
    uint64_t value = 0;
    for (int i = 0; i < 16; ++i) {
        const int digit = i < pad ? 0 : HexDigit(text[i - pad]);
        value = (value << 4) | uint64_t(digit);
    }
    *id = value;
    return 8;
}

uint64_t ParseIdText(const char16_t* text) {
    uint64_t id;
    ParseHexId(text, &id);
    return id;
}
