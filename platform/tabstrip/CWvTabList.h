// CWvTabList: the tabs of one strip, in strip order, owned by the list. A tab
// handed to Add belongs to the list from then on; Remove and RemoveAll
// delete what they take out. Walks go by index or from a tab to its
// neighbours; a tab the list does not hold has none.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tabstrip/CWvBaseTab.h"

class CWvTabList {
public:
    int Count() const { return static_cast<int>(m_tabs.size()); }
    bool IsEmpty() const { return m_tabs.empty(); }

    // The tab at index, or null outside 0 .. Count() - 1.
    CWvBaseTab* At(int index) const;
    CWvBaseTab* First() const { return At(0); }
    CWvBaseTab* Last() const { return At(Count() - 1); }
    CWvBaseTab* Next(const CWvBaseTab* tab) const;
    CWvBaseTab* Prev(const CWvBaseTab* tab) const;
    // The index of the tab, or -1 when the list does not hold it.
    int IndexOf(const CWvBaseTab* tab) const;
    bool Contains(const CWvBaseTab* tab) const { return IndexOf(tab) >= 0; }
    // The first tab from the start with this key, or null.
    CWvBaseTab* Find(uint64_t key) const;

    // Appends the tab and takes it; null (the tab not taken) for a null tab
    // or one the list holds already.
    CWvBaseTab* Add(CWvBaseTab* tab);
    // Deletes the tab; false, nothing deleted, when the list does not hold it.
    bool Remove(CWvBaseTab* tab);
    void RemoveAll() { m_tabs.clear(); }

    // Walks in strip order, for (CWvBaseTab* tab : list).
    class Iterator {
    public:
        explicit Iterator(std::vector<std::unique_ptr<CWvBaseTab>>::const_iterator at) : m_at(at) {}
        CWvBaseTab* operator*() const { return m_at->get(); }
        Iterator& operator++() {
            ++m_at;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_at != other.m_at; }

    private:
        std::vector<std::unique_ptr<CWvBaseTab>>::const_iterator m_at;
    };
    Iterator begin() const { return Iterator(m_tabs.begin()); }
    Iterator end() const { return Iterator(m_tabs.end()); }

private:
    std::vector<std::unique_ptr<CWvBaseTab>> m_tabs;
};
