// CWvList: the program's own small owning list, a program-side library and
// not the engine's list: a doubly linked chain of CWvObject items (the
// menu's key records, the toolbar's button definitions) threaded through
// their own links. The list owns its items: Delete and RemoveAll delete what
// they take out, and the list's end deletes the rest; walks delete nothing.
#pragma once

#include <cstdint>

#include "tools/CWvObject.h"

class CWvList final {
public:
    CWvList() = default;
    CWvList(const CWvList&) = delete;
    CWvList& operator=(const CWvList&) = delete;
    ~CWvList();

    // Appends obj at the tail and makes it the current item; returns obj.
    CWvObject* Add(CWvObject* obj);
    // Unlinks and deletes obj; false (nothing deleted) when it is no item.
    // Its successor, else its predecessor, becomes the current item.
    bool Delete(CWvObject* obj);
    // Deletes every item, from the tail to the head.
    void RemoveAll();

    [[nodiscard]] CWvObject* GetHead() const noexcept { return m_head; }
    [[nodiscard]] CWvObject* GetTail() const noexcept { return m_tail; }
    [[nodiscard]] CWvObject* GetCurrent() const noexcept { return m_current; }
    [[nodiscard]] bool IsEmpty() const noexcept { return !m_head; }
    // The first item from the head with this object id, or null.
    [[nodiscard]] CWvObject* FindById(uint64_t id) const;
    [[nodiscard]] bool Contains(const CWvObject* obj) const;
    [[nodiscard]] int GetCount() const;

private:
    // Takes the item out of the chain; its own links are left as they were.
    void Unlink(CWvObject* item);

    CWvObject* m_head = nullptr;
    CWvObject* m_tail = nullptr;
    CWvObject* m_current = nullptr;
};
