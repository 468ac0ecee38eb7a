// The program's owning list.
#include "tools/CWvList.h"

CWvList::~CWvList() { RemoveAll(); }

void CWvList::Unlink(CWvObject* item) {
    (item->m_prev ? item->m_prev->m_next : m_head) = item->m_next;
    (item->m_next ? item->m_next->m_prev : m_tail) = item->m_prev;
}

CWvObject* CWvList::Add(CWvObject* obj) {
    obj->m_prev = m_tail;
    obj->m_next = nullptr;
    (m_tail ? m_tail->m_next : m_head) = obj;
    m_tail = m_current = obj;
    return obj;
}

bool CWvList::Delete(CWvObject* obj) {
    if (Contains(obj)) {
        CWvObject* neighbour = obj->m_next ? obj->m_next : obj->m_prev;
        Unlink(obj);
        delete obj;
        m_current = neighbour;
        return true;
    }
    m_current = nullptr;
    return false;
}

void CWvList::RemoveAll() {
    // Unlinked before it is deleted, so a destructor that looks at the list
    // sees it without the item.
    while (CWvObject* last = m_tail) {
        Unlink(last);
        delete last;
    }
    m_current = nullptr;
}

CWvObject* CWvList::FindById(uint64_t id) const {
    CWvObject* item = m_head;
    while (item && item->m_id != id) item = item->m_next;
    return item;
}

bool CWvList::Contains(const CWvObject* obj) const {
    const CWvObject* item = m_head;
    while (item && item != obj) item = item->m_next;
    return obj && item == obj;
}

int CWvList::GetCount() const {
    int count = 0;
    for (const CWvObject* item = m_head; item; item = item->m_next) ++count;
    return count;
}
