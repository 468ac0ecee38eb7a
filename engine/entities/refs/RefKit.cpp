#include "entities/refs/RefKit.h"

#include <algorithm>
#include <vector>

#include "database/entity/CDispBuffer.h"

namespace {

// Upper case of the scripts tags are written in (ASCII, Latin-1, Greek,
// Cyrillic); other characters stay.
char16_t UpperCase(char16_t c) {
    if (c >= u'a' && c <= u'z') return char16_t(c - 0x20);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return char16_t(c - 0x20);
    if (c == 0xFF) return 0x178;
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return char16_t(c - 0x20);
    if (c >= 0x430 && c <= 0x44F) return char16_t(c - 0x20);
    if (c >= 0x450 && c <= 0x45F) return char16_t(c - 0x50);
    return c;
}

std::vector<const void*>& NestingStack() {
    static std::vector<const void*> stack;
    return stack;
}

}  // namespace

std::u16string RefCutText(const char16_t* text) {
    if (!text) return {};
    std::u16string s(text);
    if (s.size() > kAttribTextMax) s.resize(kAttribTextMax);
    return s;
}

std::u16string RefNormalizeTag(const char16_t* text) {
    std::u16string s = RefCutText(text);
    for (char16_t& c : s) c = c == u' ' ? u'_' : UpperCase(c);
    return s;
}

DrRefNestingScope::DrRefNestingScope(const void* level) {
    auto& stack = NestingStack();
    if (!level || int(stack.size()) >= kMaxDepth) return;
    if (std::find(stack.begin(), stack.end(), level) != stack.end()) return;
    stack.push_back(level);
    m_entered = true;
}

DrRefNestingScope::~DrRefNestingScope() {
    if (m_entered) NestingStack().pop_back();
}

int RefNestingDepth() { return int(NestingStack().size()); }

CDispBuffer& RefScratchBuffer() {
    static CDispBuffer* buffer = [] {
        auto* b = new CDispBuffer();
        b->Init();
        return b;
    }();
    return *buffer;
}

