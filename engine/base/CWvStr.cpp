// String-holding list items and their lists.
#include "base/CWvStr.h"

// A null text is stored as an empty string.
CWvStr::CWvStr(const char16_t* text, uint64_t id) : CWvObject(id, 0, 0), m_text(text ? text : u"") {}

void CWvStr::SetText(const char16_t* text) { m_text = text ? text : u""; }

CStrWord::CStrWord(const char16_t* text, uint64_t id) : CWvObject(id, 0, 0), m_text(text ? text : u"") {}

// Numbers follow the words ever added, not those still in the list: a second word given id 7 keeps
// 7, yet 2 is returned.
int CStrWordList::AddWord(const char16_t* text, int64_t id) {
    ++m_added;
    if (id < 1) id = m_added;
    Add(new CStrWord(text, uint64_t(id)));
    return m_added;
}

void CStrWordList::AddFilterExtensions(const char16_t* filter) {
    if (!filter) return;
    const std::u16string_view text(filter);
    size_t start = 0;
    // With <=, the empty field after a closing '|' is still seen and ends the filter.
    for (int field = 0; start <= text.size(); ++field) {
        size_t end = text.find(u'|', start);
        if (end == std::u16string_view::npos) end = text.size();
        const std::u16string_view piece = text.substr(start, end - start);
        if (field % 2 == 0 && piece.empty()) return;
        if (field % 2 == 1) {
            // "*.qdt" gives "qdt"; a pattern of two characters or fewer still adds an empty word,
            // so later words keep their numbers.
            const std::u16string word(piece.size() > 2 ? piece.substr(2) : std::u16string_view());
            AddWord(word.c_str(), 0);
        }
        start = end + 1;
    }
}

void CStrWordList::Clear() {
    RemoveAll();
    m_added = 0;
}

bool CWvStrList::First() {
    m_cursor = static_cast<CWvStr*>(GetHead());
    return m_cursor != nullptr;
}

// Past the last item the cursor stays null until First is called.
bool CWvStrList::Next() {
    if (m_cursor) m_cursor = static_cast<CWvStr*>(m_cursor->m_next);
    return m_cursor != nullptr;
}

void CWvStrList::Clear() {
    RemoveAll();
    // The cursor would otherwise point at a destroyed item.
    m_cursor = nullptr;
}

const char16_t* CWvStrList::GetText() const { return m_cursor ? m_cursor->GetText() : u"?"; }
