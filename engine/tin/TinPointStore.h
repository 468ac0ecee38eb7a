// TinPointStore: the terrain model's points as records in pages (flat
// arrays of CTinPoint, linked in list order). A new point is the next
// record of the last page; a deleted one is marked dead in place, so every
// other point keeps its address (its handle), and a page goes when its last
// live record does. Pages grow with the model up to 2 MiB, so a million
// points take some thirty pages. Handles are checked against the pages by address:
// nothing outside a page is ever read.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "tin/CTinPoint.h"

class TinPointStore {
public:
    TinPointStore() = default;
    ~TinPointStore() { Clear(); }
    TinPointStore(const TinPointStore&) = delete;
    TinPointStore& operator=(const TinPointStore&) = delete;

    // A live record at the end of the list.
    CTinPoint* Append(double x, double y, double z);
    // p is a live record of this store: it is dead from now on, its texts
    // freed; its page goes when no record of it is live.
    void Remove(CTinPoint* p);
    // Removes every live record for which pred holds; their count.
    template <class Pred>
    int64_t RemoveIf(Pred pred) {
        int64_t n = 0;
        for (TinPointPage* page = m_first; page;) {
            TinPointPage* next = page->next;
            CTinPoint* r = page->Records();
            for (uint32_t s = 0; s < page->used && page->live > 0; ++s) {
                if (r[s].m_live && pred(r[s])) {
                    Kill(r[s], *page);
                    ++n;
                }
            }
            if (page->live == 0) FreePage(page);
            page = next;
        }
        return n;
    }

    // Names p, a live record of this store, as CTinPoint::SetName does, the
    // name's block kept in the store's text pages: for points read in bulk,
    // a heap block each would cost a third more than the text. The pages
    // go with the store; a later change of the point's texts makes a heap
    // block of its own.
    void SetReadName(CTinPoint& p, std::u16string_view name);

    CTinPoint* First() const { return m_first ? m_first->LiveFrom(0) : nullptr; }
    // The live record of this store at address, else null.
    CTinPoint* Find(const void* address) const;
    int64_t Count() const { return m_live; }
    void Clear();
    // Every page of from follows this store's pages (the records keep their
    // addresses); from is left empty.
    void TakeAll(TinPointStore& from);

private:
    void Kill(CTinPoint& p, TinPointPage& page);
    TinPointPage* NewPage();
    void FreePage(TinPointPage* page);

    TinPointPage* m_first = nullptr;
    TinPointPage* m_last = nullptr;
    std::vector<TinPointPage*> m_byAddress;  // the pages by address, for Find
    int64_t m_live = 0;
    std::vector<std::unique_ptr<char16_t[]>> m_textPages;
    size_t m_textUsed = 0;  // units used of the last text page
};
