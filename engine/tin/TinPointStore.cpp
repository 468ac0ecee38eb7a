/*
 * Keeps points in pages that are reached in two ways: a linked list gives the order of the points,
 * and m_byAddress, sorted by address, lets Find check a handle. Every page must be in both, so
 * NewPage, FreePage and TakeAll change them together. In a page, used counts the slots ever filled
 * and live those not yet killed; slots are not reused, and removal frees a page when live reaches
 * 0. Names read in bulk lie in separate text pages that last until Clear or move on in TakeAll.
 */
#include "tin/TinPointStore.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "tin/TinMemory.h"

namespace {

constexpr uint32_t kFirstCapacity = 64;
// A page of the largest size is a mapping of its own.
constexpr size_t kBigPageBytes = kTinBigBlock;
constexpr uint32_t kBigCapacity = uint32_t((kBigPageBytes - sizeof(TinPointPage)) / sizeof(CTinPoint));
// Units of a text page (128 KiB): some 7,000 names of up to 16 characters.
constexpr size_t kTextPageUnits = size_t(64) * 1024;

// Compared as integers, since < on pointers to unrelated blocks has no guaranteed order.
bool ByAddress(const TinPointPage* a, const TinPointPage* b) {
    return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b);
}

}  // namespace

TinPointPage* TinPointStore::NewPage() {
    // Each page holds about a quarter of the points there are, so the page
    // count stays small for any size and a small model stays small.
    uint32_t capacity = kFirstCapacity;
    while (capacity < kBigCapacity && capacity < m_live / 4) capacity *= 2;
    // Doubling can pass kBigCapacity, which need not be a power of two. With 1,000 live points the
    // loop goes 64, 128, 256 and stops, as 256 is not below 250.
    capacity = std::min(capacity, kBigCapacity);
    // Fewer records than kBigCapacity give fewer bytes, so a size of kBigPageBytes tells a mapped
    // page from a heap one, here and in FreePage.
    const size_t bytes = capacity == kBigCapacity ? kBigPageBytes : sizeof(TinPointPage) + capacity * sizeof(CTinPoint);
    void* memory = nullptr;
    if (bytes == kBigPageBytes) {
        memory = TinMapBlock(kBigPageBytes);
        TinPopulate(memory, kBigPageBytes);
    } else {
        memory = ::operator new(bytes);
    }
    auto* page = new (memory) TinPointPage;
    page->bytes = bytes;
    page->capacity = capacity;
    try {
        // Done before the page is linked: if the vector cannot grow, the page is given back and
        // the list was never touched.
        m_byAddress.insert(std::upper_bound(m_byAddress.begin(), m_byAddress.end(), page, ByAddress), page);
    } catch (...) {
        page->~TinPointPage();
        if (bytes == kBigPageBytes) {
            TinUnmapBlock(memory, bytes);
        } else {
            ::operator delete(memory);
        }
        throw;
    }
    page->prev = m_last;
    (m_last ? m_last->next : m_first) = page;
    m_last = page;
    return page;
}

void TinPointStore::FreePage(TinPointPage* page) {
    CTinPoint* r = page->Records();
    // Kill leaves dead records constructed, so they are destroyed here with the rest.
    for (uint32_t s = 0; s < page->used; ++s) r[s].~CTinPoint();
    (page->prev ? page->prev->next : m_first) = page->next;
    (page->next ? page->next->prev : m_last) = page->prev;
    const auto at = std::lower_bound(m_byAddress.begin(), m_byAddress.end(), page, ByAddress);
    if (at != m_byAddress.end() && *at == page) m_byAddress.erase(at);
    const size_t bytes = page->bytes;
    page->~TinPointPage();
    if (bytes == kBigPageBytes) {
        TinUnmapBlock(page, bytes);
    } else {
        ::operator delete(page);
    }
}

CTinPoint* TinPointStore::Append(double x, double y, double z) {
    TinPointPage* page = m_last && m_last->used < m_last->capacity ? m_last : NewPage();
    const uint32_t slot = page->used;
    auto* p = new (page->Records() + slot) CTinPoint(x, y, z);
    p->m_slot = slot;
    ++page->used;
    ++page->live;
    ++m_live;
    return p;
}

// Leaves the page in place even when live drops to 0, so RemoveIf can finish its loop over it; the
// caller then frees it.
void TinPointStore::Kill(CTinPoint& p, TinPointPage& page) {
    p.m_live = 0;
    p.ClearTexts();
    --page.live;
    --m_live;
}

void TinPointStore::Remove(CTinPoint* p) {
    TinPointPage* page = TinPointPage::Of(p);
    Kill(*p, *page);
    if (page->live == 0) FreePage(page);
}

CTinPoint* TinPointStore::Find(const void* address) const {
    const uintptr_t a = reinterpret_cast<uintptr_t>(address);
    const auto after =
        std::upper_bound(m_byAddress.begin(), m_byAddress.end(), a,
                         [](uintptr_t v, const TinPointPage* page) { return v < reinterpret_cast<uintptr_t>(page); });
    if (after == m_byAddress.begin()) return nullptr;
    // The last page starting at or before the address is the only one that can hold it.
    TinPointPage* page = *(after - 1);
    const uintptr_t first = reinterpret_cast<uintptr_t>(page->Records());
    // Turns away addresses in the page header or inside a record.
    if (a < first || (a - first) % sizeof(CTinPoint) != 0) return nullptr;
    const uintptr_t slot = (a - first) / sizeof(CTinPoint);
    // Slots from used on hold no constructed record; an address past the page's end is caught here
    // too.
    if (slot >= page->used) return nullptr;
    CTinPoint* p = page->Records() + slot;
    return p->m_live ? p : nullptr;
}

void TinPointStore::SetReadName(CTinPoint& p, std::u16string_view name) {
    if (name.empty() || name.size() > CTinPoint::kMaxNameLength) {
        p.SetName(name);
        return;
    }
    const size_t units = TinPointTexts::BlockUnits(name);
    // A block is never split: what is left of a full page stays unused.
    if (m_textPages.empty() || m_textUsed + units > kTextPageUnits) {
        m_textPages.push_back(std::unique_ptr<char16_t[]>(new char16_t[kTextPageUnits]));
        m_textUsed = 0;
    }
    char16_t* block = m_textPages.back().get() + m_textUsed;
    TinPointTexts::WriteBlock(TinPointTexts::kName, name, block);
    m_textUsed += units;
    p.m_texts.Adopt(block);
}

void TinPointStore::Clear() {
    while (m_first) FreePage(m_first);
    m_byAddress.clear();
    m_live = 0;
    // The records that named blocks here are gone.
    TinRelease(m_textPages);
    m_textUsed = 0;
}

void TinPointStore::TakeAll(TinPointStore& from) {
    if (!from.m_first) return;
    std::vector<TinPointPage*> merged;
    // Both reserves come before any change, so running out of memory here leaves the two stores as
    // they were.
    merged.reserve(m_byAddress.size() + from.m_byAddress.size());
    m_textPages.reserve(m_textPages.size() + from.m_textPages.size());
    std::merge(m_byAddress.begin(), m_byAddress.end(), from.m_byAddress.begin(), from.m_byAddress.end(),
               std::back_inserter(merged), ByAddress);
    m_byAddress.swap(merged);
    from.m_first->prev = m_last;
    (m_last ? m_last->next : m_first) = from.m_first;
    m_last = from.m_last;
    m_live += from.m_live;
    from.m_first = from.m_last = nullptr;
    from.m_byAddress.clear();
    from.m_live = 0;
    // The records taken over may name blocks in from's text pages.
    if (!from.m_textPages.empty()) {
        for (auto& page : from.m_textPages) m_textPages.push_back(std::move(page));
        // The last text page of from is now the last one here, so its fill level applies; the rest
        // of this store's former last page stays unused.
        m_textUsed = from.m_textUsed;
        TinRelease(from.m_textPages);
        from.m_textUsed = 0;
    }
}
