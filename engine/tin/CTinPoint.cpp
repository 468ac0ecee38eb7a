/*
 * Packs a point's four texts into one block of 16-bit units and unpacks them, and builds the
 * point's setters and user fields on that. Readers get views into the block, so a view holds only
 * until the point's texts next change. A change builds a complete new block from the old views and
 * the new text, then swaps it in. The user fields are one text, split and joined at line feeds.
 */
#include "tin/CTinPoint.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "tin/CTinModel.h"

// Three doubles, the index and the text word take 40 bytes, the two 32-bit fields 8 and the six
// marks 6; alignment to 8 rounds 54 up to 56.
static_assert(sizeof(CTinPoint) == 56, "a million points are 56 MB of records");

namespace {

constexpr char16_t kLongLength = 0xFFFF;

// Moves p past the length. 70000 is stored as 0xFFFF, 0x1170, 0x0001: the low half comes before
// the high half.
size_t ReadLength(const char16_t*& p) {
    if (*p != kLongLength) return *p++;
    const size_t length = size_t(p[1]) | size_t(p[2]) << 16;
    p += 3;
    return length;
}

// The four texts of a block (empty views where not set), and the block's
// length in units.
size_t Unpack(const char16_t* block, std::u16string_view (&texts)[TinPointTexts::kCount]) {
    for (auto& t : texts) t = {};
    if (!block) return 0;
    const char16_t* p = block + 1;
    size_t lengths[TinPointTexts::kCount] = {};
    // All lengths precede the first character, so they must be read before any view can be placed.
    for (int k = 0; k < TinPointTexts::kCount; ++k)
        if (block[0] & (1u << k)) lengths[k] = ReadLength(p);
    for (int k = 0; k < TinPointTexts::kCount; ++k) {
        texts[k] = {p, lengths[k]};
        p += lengths[k];
    }
    return static_cast<size_t>(p - block);
}

}  // namespace

std::u16string_view TinPointTexts::Get(Kind kind) const {
    const char16_t* block = Block();
    if (!block || !(block[0] & (1u << kind))) return {};
    std::u16string_view texts[kCount];
    Unpack(block, texts);
    return texts[kind];
}

// Counts the flag unit, the length and the characters: a text of 10 takes 12 units, one of 65535
// takes 65539.
size_t TinPointTexts::BlockUnits(std::u16string_view text) {
    return 1 + (text.size() < kLongLength ? 1 : 3) + text.size();
}

namespace {

char16_t* WriteLength(size_t length, char16_t* p) {
    if (length < kLongLength) {
        *p++ = char16_t(length);
    } else {
        *p++ = kLongLength;
        *p++ = char16_t(length & 0xFFFF);
        *p++ = char16_t(length >> 16);
    }
    return p;
}

}  // namespace

void TinPointTexts::WriteBlock(Kind kind, std::u16string_view text, char16_t* out) {
    *out = char16_t(1u << kind);
    std::copy(text.begin(), text.end(), WriteLength(text.size(), out + 1));
}

void TinPointTexts::Set(Kind kind, std::u16string_view text) {
    std::u16string_view texts[kCount];
    Unpack(Block(), texts);
    texts[kind] = text;
    size_t units = 1;
    char16_t set = 0;
    for (int k = 0; k < kCount; ++k) {
        if (texts[k].empty()) continue;
        if (texts[k].size() > UINT32_MAX) throw std::bad_alloc();
        set = char16_t(set | (1u << k));
        // The flag unit is shared and already counted, so it is taken off each text: a name of 3
        // and a description of 5 need 1 + 4 + 6 = 11 units.
        units += BlockUnits(texts[k]) - 1;
    }
    if (!set) {
        Clear();
        return;
    }
    // Made whole before the old block goes: the text may lie in it.
    char16_t* block = new char16_t[units];
    char16_t* p = block;
    *p++ = set;
    for (const std::u16string_view& t : texts)
        if (!t.empty()) p = WriteLength(t.size(), p);
    for (const std::u16string_view& t : texts) p = std::copy(t.begin(), t.end(), p);
    // A throw before this point leaves the old texts as they were.
    Take(block);
}

// The copy is a heap block owned by this point, even when other's block is shared.
TinPointTexts& TinPointTexts::operator=(const TinPointTexts& other) {
    if (this == &other) return *this;
    std::u16string_view texts[kCount];
    const size_t units = Unpack(other.Block(), texts);
    char16_t* block = units ? new char16_t[units] : nullptr;
    if (block) std::copy(other.Block(), other.Block() + units, block);
    Take(block);
    return *this;
}

void CTinPoint::SetName(std::u16string_view text) {
    // A name of 100 characters is not cut: it becomes the empty view, which clears the name.
    m_texts.Set(TinPointTexts::kName, text.size() <= kMaxNameLength ? text : std::u16string_view());
}

bool CTinPoint::SetColourIndex(int64_t index) {
    if (index < 0 || index >= TinModel().m_colourCount) return false;
    m_colour = static_cast<uint8_t>(index);
    return true;
}

bool CTinPoint::GetUserFields(std::u16string (&fields)[kUserFieldCount]) const {
    for (auto& f : fields) f.clear();
    int slot = 0;
    for (char16_t c : UserText()) {
        if (c == u'\n') {
            // Nine line feeds fill the ten slots; a tenth is refused, with the fields split so far
            // left in place.
            if (++slot >= kUserFieldCount) return false;
            continue;
        }
        if (fields[slot].size() >= kUserFieldLength) return false;
        fields[slot].push_back(c);
    }
    return true;
}

bool CTinPoint::SetUserField(int slot, std::u16string_view text) {
    if (slot < 0 || slot >= kUserFieldCount || text.size() > kUserFieldLength) return false;
    std::u16string fields[kUserFieldCount];
    if (!GetUserFields(fields)) return false;
    fields[slot].assign(text);
    std::u16string joined;
    for (int i = 0; i < kUserFieldCount; ++i) {
        joined += fields[i];
        if (i + 1 < kUserFieldCount) joined.push_back(u'\n');
    }
    SetUserText(joined);
    return true;
}

bool CTinPoint::GetUserField(int slot, char16_t* buffer, size_t size) const {
    if (slot < 0 || slot >= kUserFieldCount || !buffer || size < 8) return false;
    std::u16string fields[kUserFieldCount];
    if (!GetUserFields(fields)) return false;
    const std::u16string& f = fields[slot];
    // One unit is kept for the terminator, so a buffer of 8 gets at most 7 characters.
    const size_t n = f.size() < size - 1 ? f.size() : size - 1;
    f.copy(buffer, n);
    buffer[n] = 0;
    return true;
}

void CTinPoint::CopyFrom(const CTinPoint& other) {
    // Texts go first because only they can throw. m_slot is left alone: TinPointPage::Of finds the
    // page from it.
    m_texts = other.m_texts;
    m_index = other.m_index;
    m_mark = other.m_mark;
    m_colour = other.m_colour;
    x = other.x;
    y = other.y;
    z = other.z;
    m_triMark = other.m_triMark;
    m_visible = other.m_visible;
    m_dropMark = other.m_dropMark;
}
