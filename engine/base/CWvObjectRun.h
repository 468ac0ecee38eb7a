// CWvObjectRun: many objects of one class made in a row, in slots side by
// side of the engine's pool (DrObjectPool::AllocateRun), the live marks of
// a slab's worth set a word at a time instead of one call per object. They
// are ordinary pooled objects: each may be deleted on its own, and objects
// of the class in slots side by side (made so or with new) are destroyed and
// freed together by DestroyRun. The class is final (a run's slots are its
// size) and takes PoolMarked in a constructor of its own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/CWvObject.h"
#include "base/DrObjectPool.h"

// True for a class whose own destructor does nothing (its members need none,
// only CWvObject's destructor has work: the live mark): a run of them is
// destroyed by clearing the run's live marks at once, with no call an
// object. Declared beside the class.
template <class T>
inline constexpr bool kPlainObjectRun = false;

template <class T>
class CWvObjectRun {
    static_assert(std::is_final_v<T> && std::is_base_of_v<CWvObject, T>);

public:
    CWvObjectRun() = default;
    // The slots taken and not used go back.
    ~CWvObjectRun() {
        if (m_next != m_end) DrObjectPool::Objects().FreeRun(m_next, sizeof(T), size_t(m_end - m_next) / Stride());
    }
    CWvObjectRun(const CWvObjectRun&) = delete;
    CWvObjectRun& operator=(const CWvObjectRun&) = delete;

    // new T(args...), in the run's next slot (where the pool has none, with
    // new as usual).
    template <class... Args>
    T* Make(Args&&... args) {
        static_assert(std::is_nothrow_constructible_v<T, CWvObject::PoolMarked, Args...>,
                      "a slot marked live must hold an object");
        if (m_next == m_end && !Refill()) return new T(std::forward<Args>(args)...);
        T* made = new (m_next) T(CWvObject::PoolMarked{}, std::forward<Args>(args)...);
        m_next += Stride();
        return made;
    }

    // The pool's distance between the objects of a run.
    static constexpr size_t Stride() { return DrObjectPool::SlotBytes(sizeof(T)); }
    // b lies in the pool slot right after a's: the two can be destroyed in one
    // run.
    static bool Follows(const T* a, const T* b) {
        return reinterpret_cast<const char*>(b) == reinterpret_cast<const char*>(a) + Stride() &&
               DrObjectPool::Objects().Owns(a);
    }
    // Destroys the count objects side by side from first (each next one
    // Follows the one before; a single object may lie anywhere) as delete
    // would, and gives their slots back at once (their live marks with
    // them).
    static void DestroyRun(T* first, size_t count) {
        if (count <= 1) {
            if (count == 1) delete first;
            return;
        }
        if constexpr (!kPlainObjectRun<T>) {
            char* at = reinterpret_cast<char*>(first);
            for (size_t k = 0; k < count; ++k) reinterpret_cast<T*>(at + k * Stride())->T::~T();
        }
        DrObjectPool::Objects().FreeRun(first, sizeof(T), count);
    }

    // Slots taken ahead for up to n objects, slot i the i-th of spans a slab
    // long at most, so that several threads can make objects in them at once
    // (MakeIn, each thread its own slots) while nothing else uses the pool.
    // Every slot left without an object goes back with GiveBack before
    // anything looks at the pool again: until then it counts as live.
    class Slots {
    public:
        // False, with nothing taken, where the pool cannot give n slots.
        // Their fresh pages are left to the threads that write the objects.
        bool Take(size_t n) {
            DrObjectPool& pool = DrObjectPool::Objects();
            struct PagesLeft {
                DrObjectPool& pool;
                explicit PagesLeft(DrObjectPool& p) : pool(p) { pool.SetPagesLeftToWriters(true); }
                ~PagesLeft() { pool.SetPagesLeftToWriters(false); }
            } left(pool);
            size_t taken = 0;
            while (taken < n) {
                size_t count = 0;
                char* p = static_cast<char*>(pool.AllocateRun(sizeof(T), n - taken, count));
                if (!p) {
                    GiveBack(0, taken);
                    m_spans.clear();
                    return false;
                }
                m_spans.push_back({p, taken, count});
                taken += count;
            }
            return true;
        }
        // A cursor at slot i, and the slot it is at, stepping on.
        struct Cursor {
            size_t span;
            size_t offset;
        };
        Cursor Seek(size_t i) const {
            size_t lo = 0, hi = m_spans.size();
            while (hi - lo > 1) {
                const size_t mid = (lo + hi) / 2;
                (m_spans[mid].first <= i ? lo : hi) = mid;
            }
            return {lo, i - m_spans[lo].first};
        }
        void* Next(Cursor& at) const {
            const Span& s = m_spans[at.span];
            void* slot = s.at + at.offset * Stride();
            if (++at.offset == s.count) {
                ++at.span;
                at.offset = 0;
            }
            return slot;
        }
        // Gives back the slots [from, to), none of which holds an object.
        void GiveBack(size_t from, size_t to) const {
            for (const Span& s : m_spans) {
                const size_t a = std::max(from, s.first), b = std::min(to, s.first + s.count);
                if (a < b) DrObjectPool::Objects().FreeRun(s.at + (a - s.first) * Stride(), sizeof(T), b - a);
            }
        }

    private:
        struct Span {
            char* at;
            size_t first;
            size_t count;
        };
        std::vector<Span> m_spans;
    };
    // new T(args...) in a slot taken for it (Slots).
    template <class... Args>
    static T* MakeIn(void* slot, Args&&... args) {
        static_assert(std::is_nothrow_constructible_v<T, CWvObject::PoolMarked, Args...>,
                      "a slot marked live must hold an object");
        return new (slot) T(CWvObject::PoolMarked{}, std::forward<Args>(args)...);
    }

private:
    bool Refill() {
        size_t count = 0;
        char* p = static_cast<char*>(DrObjectPool::Objects().AllocateRun(sizeof(T), kSlabRun, count));
        if (!p) return false;
        m_next = p;
        m_end = p + count * Stride();
        return true;
    }

    // As many as a slab holds: a run never leaves its slab.
    static constexpr size_t kSlabRun = DrObjectPool::kSlabBytes;
    char* m_next = nullptr;
    char* m_end = nullptr;
};
