// The owning list's operations.
#include "tools/CWvList.h"

CWvObject* CWvList::Add(CWvObject* obj) {
    obj->m_next = nullptr;
    obj->m_prev = m_tail;
    if (m_tail)
        m_tail->m_next = obj;
    else
        m_head = obj;
    m_tail = obj;
    m_current = obj;
    return obj;
}

bool CWvList::Delete(CWvObject* obj) {
    CWvObject* item = m_head;
    while (item && item != obj) item = item->m_next;
    if (!item) {
        m_current = nullptr;
        return false;
    }
    m_current = item->m_next ? item->m_next : item->m_prev;
    if (item->m_prev)
        item->m_prev->m_next = item->m_next;
    else
        m_head = item->m_next;
    if (item->m_next)
        item->m_next->m_prev = item->m_prev;
    else
        m_tail = item->m_prev;
    delete item;
    return true;
}

void CWvList::RemoveAll() {
    // Unlinked before it is deleted, so a destructor that looks at the list
    // sees it without the item.
    while (CWvObject* item = m_tail) {
        m_tail = item->m_prev;
        if (m_tail)
            m_tail->m_next = nullptr;
        else
            m_head = nullptr;
        delete item;
    }
    m_current = nullptr;
}

CWvObject* CWvList::FindById(uint64_t id) const {
    for (CWvObject* item = m_head; item; item = item->m_next)
        if (item->m_id == id) return item;
    return nullptr;
}

bool CWvList::Contains(const CWvObject* obj) const {
    for (const CWvObject* item = m_head; item; item = item->m_next)
        if (item == obj) return true;
    return false;
}

int CWvList::GetCount() const {
    int n = 0;
    for (const CWvObject* item = m_head; item; item = item->m_next) ++n;
    return n;
}
