// CWvList: an intrusive, doubly linked list of CWvObject items that owns
// them: every removal but none of the walks deletes the item it removes, and
// the list's destruction deletes them all. The operations the program's menu
// record, toolbar definitions and tab strip use.
#pragma once

#include <cstdint>

#include "tools/CWvObject.h"

class CWvList {
public:
    CWvList() = default;
    virtual ~CWvList() { RemoveAll(); }

    CWvList(const CWvList&) = delete;
    CWvList& operator=(const CWvList&) = delete;

    CWvObject* GetHead() const { return m_head; }
    CWvObject* GetTail() const { return m_tail; }
    CWvObject* GetCurrent() const { return m_current; }
    bool IsEmpty() const { return m_head == nullptr; }

    // Appends obj at the tail and makes it the current item; returns obj.
    CWvObject* Add(CWvObject* obj);
    // Unlinks and deletes obj; false (nothing deleted) when it is no item.
    // Its successor, else its predecessor, becomes the current item.
    bool Delete(CWvObject* obj);
    // Deletes every item, from the tail to the head.
    void RemoveAll();

    // The first item from the head with this object id, or null.
    CWvObject* FindById(uint64_t id) const;
    bool Contains(const CWvObject* obj) const;
    int GetCount() const;

private:
    CWvObject* m_head = nullptr;
    CWvObject* m_tail = nullptr;
    CWvObject* m_current = nullptr;
};
