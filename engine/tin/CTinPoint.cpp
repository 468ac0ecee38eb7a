#include "tin/CTinPoint.h"

#include "tin/CTinModel.h"

static_assert(sizeof(CTinPoint) == 56, "a million points are 56 MB of records");

void TinPointTexts::Set(Kind kind, std::u16string_view text) {
    if (!m_block) {
        if (text.empty()) return;
        m_block = new Block;
    }
    m_block->text[kind].assign(text);
    for (const std::u16string& t : m_block->text) {
        if (!t.empty()) return;
    }
    Clear();
}

void CTinPoint::SetName(std::u16string_view text) {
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
    const size_t n = f.size() < size - 1 ? f.size() : size - 1;
    f.copy(buffer, n);
    buffer[n] = 0;
    return true;
}

void CTinPoint::CopyFrom(const CTinPoint& other) {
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
