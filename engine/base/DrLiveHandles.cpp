#include "base/DrLiveHandles.h"
#include "base/DrLiveHandlesRelease.h"
#include "base/DrLiveHandleWalk.h"
#include "base/DrObjectPool.h"

#include <memory>
#include <utility>

namespace {

// Every entity of every drawing is in the set, so it is an open-addressing
// table of 12 bytes a slot (an address and its kinds in two arrays), filled
// to seven eighths before it grows by half: far less than a node per
// address. Robin Hood placement keeps probe runs short at that load; a
// removal shifts the following run back, so there are no tombstones.
class LiveSet {
public:
    uint32_t* Find(const void* key) const {
        if (m_size == 0) return nullptr;
        size_t i = Home(key);
        for (size_t d = 0;; ++d, i = Next(i)) {
            const void* k = m_keys[i];
            if (k == key) return &m_kinds[i];
            if (!k || Distance(i, k) < d) return nullptr;
        }
    }

    void Add(const void* key, uint32_t kinds) {
        if (uint32_t* found = Find(key)) {
            *found |= kinds;
            return;
        }
        if ((m_size + 1) * 8 > m_capacity * 7) Grow();
        Place(key, kinds);
        ++m_size;
    }

    void Remove(const void* key, uint32_t kinds) {
        uint32_t* found = Find(key);
        if (!found) return;
        *found &= ~kinds;
        if (*found != 0) return;
        size_t i = size_t(found - m_kinds.get());
        for (size_t j = Next(i); m_keys[j] && Distance(j, m_keys[j]) > 0; i = j, j = Next(j)) {
            m_keys[i] = m_keys[j];
            m_kinds[i] = m_kinds[j];
        }
        m_keys[i] = nullptr;
        m_kinds[i] = 0;
        --m_size;
    }

    size_t Size() const { return m_size; }

    template <class Visit>
    void ForEach(Visit visit) const {
        for (size_t i = 0; i < m_capacity; ++i)
            if (m_keys[i]) visit(m_keys[i], m_kinds[i]);
    }

private:
    static uint64_t Hash(const void* key) { return uint64_t(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull; }
    size_t Home(const void* key) const {
        return size_t((static_cast<unsigned __int128>(Hash(key)) * m_capacity) >> 64);
    }
    size_t Next(size_t i) const { return i + 1 == m_capacity ? 0 : i + 1; }
    size_t Distance(size_t slot, const void* key) const {
        const size_t home = Home(key);
        return slot >= home ? slot - home : slot + m_capacity - home;
    }

    void Place(const void* key, uint32_t kinds) {
        size_t i = Home(key);
        for (size_t d = 0;; ++d, i = Next(i)) {
            if (!m_keys[i]) {
                m_keys[i] = key;
                m_kinds[i] = kinds;
                return;
            }
            const size_t there = Distance(i, m_keys[i]);
            if (there < d) {
                std::swap(key, m_keys[i]);
                std::swap(kinds, m_kinds[i]);
                d = there;
            }
        }
    }

    void Grow() {
        const size_t capacity = m_capacity < 1024 ? 1024 : m_capacity + m_capacity / 2;
        std::unique_ptr<const void*[]> keys = std::move(m_keys);
        std::unique_ptr<uint32_t[]> kinds = std::move(m_kinds);
        const size_t old = m_capacity;
        m_keys = std::make_unique<const void*[]>(capacity);
        m_kinds = std::make_unique<uint32_t[]>(capacity);
        m_capacity = capacity;
        for (size_t i = 0; i < old; ++i)
            if (keys[i]) Place(keys[i], kinds[i]);
    }

    std::unique_ptr<const void*[]> m_keys;
    std::unique_ptr<uint32_t[]> m_kinds;
    size_t m_capacity = 0;
    size_t m_size = 0;
};

// Made by the first Add and freed by Release at the library's unload (kept
// only here, it would otherwise be lost when the library goes). Objects
// destroyed before that take themselves out; those destroyed after it find
// no table. The other calls make nothing.
LiveSet* g_live = nullptr;

}  // namespace

// Pooled objects keep their live mark in the pool, not in the table.
static bool InPool(const void* address, DrLiveKind kind) {
    return kind == DrLiveKind::ClassObject && DrObjectPool::Objects().Owns(address);
}

void DrLiveHandles::Add(const void* address, DrLiveKind kind) {
    if (!address) return;
    if (InPool(address, kind)) {
        DrObjectPool::Objects().SetLive(address, true);
        return;
    }
    if (!g_live) g_live = new LiveSet;
    g_live->Add(address, uint32_t(kind));
}

void DrLiveHandles::Remove(const void* address, DrLiveKind kind) {
    if (!address) return;
    if (InPool(address, kind)) {
        DrObjectPool::Objects().SetLive(address, false);
        return;
    }
    if (!g_live) return;
    g_live->Remove(address, uint32_t(kind));
}

bool DrLiveHandles::Contains(const void* address, DrLiveKind kind) {
    if (!address) return false;
    if (InPool(address, kind)) return DrObjectPool::Objects().IsLive(address);
    if (!g_live) return false;
    const uint32_t* kinds = g_live->Find(address);
    return kinds && (*kinds & uint32_t(kind)) != 0;
}

void ReleaseLiveHandles() {
    delete g_live;
    g_live = nullptr;
}

size_t DrLiveHandles::Count() { return (g_live ? g_live->Size() : 0) + DrObjectPool::Objects().LiveCount(); }

std::vector<const void*> CollectLiveHandles(DrLiveKind kind) {
    std::vector<const void*> out;
    if (kind == DrLiveKind::ClassObject) out = DrObjectPool::Objects().CollectLive();
    if (!g_live) return out;
    g_live->ForEach([&](const void* address, uint32_t kinds) {
        if (kinds & uint32_t(kind)) out.push_back(address);
    });
    return out;
}
