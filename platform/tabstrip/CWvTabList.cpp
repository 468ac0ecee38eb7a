// The tabs of a strip in a vector of owned tabs.
#include "tabstrip/CWvTabList.h"

#include <utility>

CWvBaseTab* CWvTabList::At(int index) const {
    // Last on an empty list asks for index -1 and relies on this test for its null.
    return index >= 0 && index < Count() ? m_tabs[static_cast<size_t>(index)].get() : nullptr;
}

int CWvTabList::IndexOf(const CWvBaseTab* tab) const {
    if (!tab) return -1;
    // Identity is the pointer, so two tabs with the same m_id stay distinct.
    for (size_t i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i].get() == tab) return static_cast<int>(i);
    return -1;
}

CWvBaseTab* CWvTabList::Next(const CWvBaseTab* tab) const {
    const int index = IndexOf(tab);
    // The check is needed here: for a tab not held, -1 + 1 would give the first tab.
    return index < 0 ? nullptr : At(index + 1);
}

CWvBaseTab* CWvTabList::Prev(const CWvBaseTab* tab) const {
    const int index = IndexOf(tab);
    return index < 0 ? nullptr : At(index - 1);
}

CWvBaseTab* CWvTabList::Find(uint64_t key) const {
    for (const auto& tab : m_tabs)
        if (tab->m_id == key) return tab.get();
    return nullptr;
}

CWvBaseTab* CWvTabList::Add(CWvBaseTab* tab) {
    // A duplicate must be turned away, or two owners would each delete the tab.
    if (!tab || Contains(tab)) return nullptr;
    std::unique_ptr<CWvBaseTab> owned(tab);  // deleted should the vector fail to grow
    m_tabs.push_back(std::move(owned));
    return tab;
}

bool CWvTabList::Remove(CWvBaseTab* tab) {
    const int index = IndexOf(tab);
    if (index < 0) return false;
    m_tabs.erase(m_tabs.begin() + index);
    return true;
}
