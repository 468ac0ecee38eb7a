// CWvList: the engine's intrusive, doubly linked, owning list. Items are
// CWvObjects threaded through their own links; removing an item destroys it
// (except DetachAll). The list keeps a cursor ("current") that insertions and
// moves update. CSimList: a singly linked list of plain heap records.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "base/CWvObject.h"

class CWvList {
public:
    CWvList() = default;
    virtual ~CWvList() { RemoveAll(); }

    CWvList(const CWvList&) = delete;
    CWvList& operator=(const CWvList&) = delete;

    CWvObject* GetHead() const { return m_head; }
    CWvObject* GetTail() const { return m_tail; }
    CWvObject* GetCurrent() const { return m_current; }
    void SetCurrent(CWvObject* obj) { m_current = obj; }
    bool IsEmpty() const { return m_head == nullptr; }

    CWvObject* Add(CWvObject* obj);
    CWvObject* AddHead(CWvObject* obj);
    // Add for a chain of count items already linked from head to tail (head's
    // m_prev and tail's m_next null): the current item is the tail.
    void AppendChain(CWvObject* head, CWvObject* tail, uint64_t count) {
        if (!head) return;
        m_changes += kAdded * count;
        head->m_prev = m_tail;
        if (m_tail)
            m_tail->m_next = head;
        else
            m_head = head;
        m_tail = m_current = tail;
    }
    CWvObject* InsertBefore(CWvObject* ref, CWvObject* obj);
    CWvObject* InsertAfter(CWvObject* ref, CWvObject* obj);

    bool Delete(CWvObject* obj);
    int DeleteById(uint64_t id);
    int DeleteZeroIds();
    bool DeleteHead();
    // Take the head or the tail out of the list without destroying it (null
    // when empty), for a caller that destroys it soon after: the change
    // counts and the current item step as for DeleteHead and DeleteTail.
    CWvObject* DetachHead() {
        CWvObject* item = m_head;
        if (!item) return nullptr;
        m_changes += kAdded;
        m_head = item->m_next;
        if (m_head)
            m_head->m_prev = nullptr;
        else
            m_tail = nullptr;
        item->m_next = nullptr;
        if (m_current == item) m_current = m_head;
        return item;
    }
    CWvObject* DetachTail() {
        CWvObject* item = m_tail;
        if (!item) return nullptr;
        m_changes += kAdded;
        m_tail = item->m_prev;
        if (m_tail)
            m_tail->m_next = nullptr;
        else
            m_head = nullptr;
        item->m_prev = nullptr;
        if (m_current == item) m_current = m_tail;
        return item;
    }
    bool DeleteTail();
    void RemoveAll();
    // RemoveAll that hands each item to visit just before it is destroyed
    // (last item first): one walk where a pass over the items and then the
    // removal would take two.
    template <class Visit>
    void RemoveAll(Visit visit) {
        m_changes += kAdded;
        CWvObject* item = m_tail;
        while (item) {
            CWvObject* prev = item->m_prev;
            visit(item);
            delete item;
            item = prev;
        }
        m_head = m_tail = m_current = nullptr;
    }
    void DetachAll();

    // Grows with every change of the list's members or their order, so that
    // an index over the list can tell whether it still holds.
    uint64_t GetChangeCount() const { return m_changes; }
    // Grows with every change but an item added at the tail or removed and
    // destroyed: while it stays, the items that remain keep their order and
    // every item added since lies behind them.
    uint64_t GetOrderChangeCount() const { return m_changes >> kOrderShift; }

    CWvObject* FindById(uint64_t id) const;
    bool Contains(const CWvObject* obj) const;
    int GetCount() const;
    uint64_t GetMaxId() const;

    bool MoveToHead(CWvObject* obj);
    bool MoveToTail(CWvObject* obj);
    bool MoveBefore(CWvObject* obj, CWvObject* ref);
    bool MoveAfter(CWvObject* obj, CWvObject* ref);
    void MoveBack(CWvObject* obj);
    bool Swap(CWvObject* a, CWvObject* b);
    void Reverse();
    void RotateHeadToTail();
    bool MoveRunAfter(CWvObject* first, CWvObject* target);

    // Stable insertion sort; compare(a, b) > 0 means a must come after b.
    template <class Compare>
    void Sort(Compare compare) {
        SortWith(&compare, [](void* ctx, CWvObject* a, CWvObject* b) {
            return (*static_cast<Compare*>(ctx))(a, b);
        });
    }

private:
    using CompareThunk = int (*)(void*, CWvObject*, CWvObject*);
    void SortWith(void* ctx, CompareThunk compare);
    // The change count's steps: the low bits count additions at the tail and
    // destroying removals, the high bits every other change.
    static constexpr int kOrderShift = 32;
    static constexpr uint64_t kAdded = 1, kReordered = uint64_t(1) << kOrderShift;
    void Unlink(CWvObject* obj, uint64_t step = kReordered);
    // Unlinks and destroys.
    void Destroy(CWvObject* obj);
    void LinkBefore(CWvObject* ref, CWvObject* obj);
    void LinkAfter(CWvObject* ref, CWvObject* obj);

    CWvObject* m_head = nullptr;
    CWvObject* m_tail = nullptr;
    CWvObject* m_current = nullptr;
    uint64_t m_changes = 0;
};

// A record of a CSimList: plain data whose first member is the next pointer.
struct CSimNode {
    CSimNode* next;
};

class CSimList {
public:
    CSimList() = default;
    virtual ~CSimList() { RemoveAll(); }

    CSimList(const CSimList&) = delete;
    CSimList& operator=(const CSimList&) = delete;

    // Appends a node allocated with std::malloc/std::calloc; the list frees it
    // with std::free.
    CSimNode* Add(CSimNode* node);

    // Allocates a zeroed record T (plain data starting with CSimNode) and
    // appends it; null when memory runs out.
    template <class T>
    T* AddNew() {
        static_assert(std::is_trivially_copyable_v<T> && std::is_base_of_v<CSimNode, T>);
        T* node = static_cast<T*>(std::calloc(1, sizeof(T)));
        if (node) Add(node);
        return node;
    }

    void RemoveAll();

    CSimNode* GetHead() const { return m_head; }
    CSimNode* GetTail() const { return m_tail; }
    CSimNode* GetCurrent() const { return m_current; }

private:
    CSimNode* m_head = nullptr;
    CSimNode* m_tail = nullptr;
    CSimNode* m_current = nullptr;
};
