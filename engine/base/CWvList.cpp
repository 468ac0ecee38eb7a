// Intrusive owning list operations.
#include "base/CWvList.h"

#include <new>
#include <vector>

// Joins obj's neighbours to each other, or moves the head or tail when it has none on that side.
// The cursor is left alone, so a caller that destroys obj must reset it. step says how the change
// counts: kAdded for a destroying removal, which leaves the order of the others intact, otherwise
// kReordered.
void CWvList::Unlink(CWvObject* obj, uint64_t step) {
    m_changes += step;
    if (obj->m_prev) obj->m_prev->m_next = obj->m_next;
    else m_head = obj->m_next;
    if (obj->m_next) obj->m_next->m_prev = obj->m_prev;
    else m_tail = obj->m_prev;
    obj->m_next = obj->m_prev = nullptr;
}

void CWvList::Destroy(CWvObject* obj) {
    Unlink(obj, kAdded);
    delete obj;
}

// ref must be in this list and obj in none, since obj's old links are overwritten. The cursor is
// left to the caller.
void CWvList::LinkBefore(CWvObject* ref, CWvObject* obj) {
    m_changes += kReordered;
    obj->m_next = ref;
    obj->m_prev = ref->m_prev;
    if (ref->m_prev) ref->m_prev->m_next = obj;
    else m_head = obj;
    ref->m_prev = obj;
}

void CWvList::LinkAfter(CWvObject* ref, CWvObject* obj) {
    m_changes += kReordered;
    obj->m_prev = ref;
    obj->m_next = ref->m_next;
    if (ref->m_next) ref->m_next->m_prev = obj;
    else m_tail = obj;
    ref->m_next = obj;
}

// Takes ownership of obj and makes it current. Only the low bits of the change count step, because
// the order of the existing items still holds.
CWvObject* CWvList::Add(CWvObject* obj) {
    m_changes += kAdded;
    obj->m_next = nullptr;
    obj->m_prev = m_tail;
    if (m_tail) m_tail->m_next = obj;
    else m_head = obj;
    m_tail = obj;
    m_current = obj;
    return obj;
}

CWvObject* CWvList::AddHead(CWvObject* obj) {
    m_changes += kReordered;
    obj->m_prev = nullptr;
    obj->m_next = m_head;
    if (m_head) m_head->m_prev = obj;
    else m_tail = obj;
    m_head = obj;
    m_current = obj;
    return obj;
}

// Without a ref the item goes to the tail; InsertAfter mirrors this and puts it at the head.
CWvObject* CWvList::InsertBefore(CWvObject* ref, CWvObject* obj) {
    if (!ref) return Add(obj);
    if (ref == m_head) return AddHead(obj);
    LinkBefore(ref, obj);
    m_current = obj;
    return obj;
}

CWvObject* CWvList::InsertAfter(CWvObject* ref, CWvObject* obj) {
    if (!ref) return AddHead(obj);
    // Going through Add counts this as a tail addition, not as a reordering.
    if (ref == m_tail) return Add(obj);
    LinkAfter(ref, obj);
    m_current = obj;
    return obj;
}

// The walk only compares addresses, so obj is not dereferenced unless it is found here. A miss
// returns false and clears the cursor.
bool CWvList::Delete(CWvObject* obj) {
    CWvObject* item = m_head;
    while (item && item != obj) item = item->m_next;
    if (!item) {
        m_current = nullptr;
        return false;
    }
    // Chosen before the item is destroyed: the successor, else the predecessor, else null for a
    // sole item.
    m_current = item->m_next ? item->m_next : item->m_prev;
    Destroy(item);
    return true;
}

int CWvList::DeleteById(uint64_t id) {
    int count = 0;
    CWvObject* item = m_head;
    while (item) {
        // Read first, because Destroy frees item and its links.
        CWvObject* next = item->m_next;
        if (item->m_id == id) {
            Destroy(item);
            ++count;
        }
        item = next;
    }
    // The old current item may be gone, so the cursor restarts at the head, even when nothing
    // matched.
    m_current = m_head;
    return count;
}

int CWvList::DeleteZeroIds() { return DeleteById(0); }

bool CWvList::DeleteHead() {
    CWvObject* item = DetachHead();
    if (!item) return false;
    delete item;
    return true;
}

bool CWvList::DeleteTail() {
    CWvObject* item = DetachTail();
    if (!item) return false;
    delete item;
    return true;
}

void CWvList::RemoveAll() {
    RemoveAll([](CWvObject*) {});
}

// Empties the list without destroying anything. The items come out with null links and the caller
// owns them from here on.
void CWvList::DetachAll() {
    m_changes += kReordered;
    CWvObject* item = m_tail;
    while (item) {
        CWvObject* prev = item->m_prev;
        item->m_next = item->m_prev = nullptr;
        item = prev;
    }
    m_head = m_tail = m_current = nullptr;
}

CWvObject* CWvList::FindById(uint64_t id) const {
    for (CWvObject* item = m_head; item; item = item->m_next)
        if (item->m_id == id) return item;
    return nullptr;
}

bool CWvList::Contains(const CWvObject* obj) const {
    for (CWvObject* item = m_head; item; item = item->m_next)
        if (item == obj) return true;
    return false;
}

// Walks the whole list on each call; no count is stored.
int CWvList::GetCount() const {
    int count = 0;
    for (CWvObject* item = m_head; item; item = item->m_next) ++count;
    return count;
}

uint64_t CWvList::GetMaxId() const {
    uint64_t maxId = 0;
    for (CWvObject* item = m_head; item; item = item->m_next)
        if (item->m_id > maxId) maxId = item->m_id;
    return maxId;
}

// An item already at the head returns true with the cursor and the change count untouched; a real
// move makes it current through AddHead.
bool CWvList::MoveToHead(CWvObject* obj) {
    if (!obj) return false;
    if (obj == m_head) return true;
    Unlink(obj);
    AddHead(obj);
    return true;
}

bool CWvList::MoveToTail(CWvObject* obj) {
    if (!obj) return false;
    if (obj == m_tail) return true;
    Unlink(obj);
    Add(obj);
    return true;
}

bool CWvList::MoveBefore(CWvObject* obj, CWvObject* ref) {
    if (!obj || !ref || obj == ref) return false;
    if (ref == m_head) return MoveToHead(obj);
    // Already in place: false here means that nothing moved.
    if (obj->m_next == ref) return false;
    Unlink(obj);
    LinkBefore(ref, obj);
    m_current = obj;
    return true;
}

bool CWvList::MoveAfter(CWvObject* obj, CWvObject* ref) {
    if (!obj || !ref || obj == ref) return false;
    if (ref == m_tail) return MoveToTail(obj);
    if (obj->m_prev == ref) return false;
    Unlink(obj);
    LinkAfter(ref, obj);
    m_current = obj;
    return true;
}

// Swaps obj with its predecessor and does nothing at the head. The cursor stays on whatever item
// it was on.
void CWvList::MoveBack(CWvObject* obj) {
    CWvObject* prev = obj->m_prev;
    if (!prev) return;
    Unlink(obj);
    LinkBefore(prev, obj);
}

bool CWvList::Swap(CWvObject* a, CWvObject* b) {
    if (!Contains(a) || !Contains(b)) return false;
    if (a != b) {
        // Puts neighbours in list order, so that one test covers both cases.
        if (b->m_next == a) std::swap(a, b);
        if (a->m_next == b) {
            // Neighbours: b steps in front of a.
            Unlink(b);
            LinkBefore(a, b);
        } else {
            // Saved before unlinking clears them. Swapping A and C in A B C D leaves B D, then B A
            // D, then C B A D.
            CWvObject* aPrev = a->m_prev;
            CWvObject* bPrev = b->m_prev;
            Unlink(a);
            Unlink(b);
            // Reinsert each where the other stood; the saved predecessors are
            // still in the list because a and b are not adjacent.
            if (bPrev) LinkAfter(bPrev, a);
            else AddHead(a);
            if (aPrev) LinkAfter(aPrev, b);
            else AddHead(b);
        }
    }
    m_current = m_head;
    return true;
}

void CWvList::Reverse() {
    if (!m_head || m_head == m_tail) return;
    std::vector<CWvObject*> items;
    try {
        // Reserving up front means no later step can run out of memory, so on failure the list is
        // still whole and unreversed.
        items.reserve(static_cast<size_t>(GetCount()));
    } catch (const std::bad_alloc&) {
        return;
    }
    for (CWvObject* item = m_head; item; item = item->m_next) items.push_back(item);
    // Add steps only the low bits, so the change of order is counted here.
    m_changes += kReordered;
    m_head = m_tail = nullptr;
    for (auto it = items.rbegin(); it != items.rend(); ++it) Add(*it);
    m_current = m_head;
}

void CWvList::RotateHeadToTail() {
    if (!m_head || m_head == m_tail) return;
    CWvObject* oldHead = m_head;
    CWvObject* oldTail = m_tail;
    bool twoItems = m_head->m_next == m_tail;
    // Add below makes the old head current, so the cursor is saved. In A B C it ends on B if it
    // was on A or C, and stays on B if it was there.
    CWvObject* current = m_current;
    Unlink(oldHead);
    Add(oldHead);
    if (current == oldHead || current == oldTail || twoItems) m_current = m_head;
    else m_current = current;
}

// Moves first and everything behind it to just after target, which must lie ahead of first. With D
// and A, the list A B C D E becomes A D E B C.
bool CWvList::MoveRunAfter(CWvObject* first, CWvObject* target) {
    if (!first || !target || first == target || !first->m_prev) return false;
    m_current = first;
    if (first->m_prev == target) return true;
    m_changes += kReordered;
    CWvObject* runTail = m_tail;
    CWvObject* newTail = first->m_prev;
    CWvObject* afterTarget = target->m_next;
    // Cut the run [first, tail] off the end.
    newTail->m_next = nullptr;
    m_tail = newTail;
    // Splice it between target and its old successor.
    target->m_next = first;
    first->m_prev = target;
    runTail->m_next = afterTarget;
    afterTarget->m_prev = runTail;
    return true;
}

// Items up to q are sorted and r is the next one to place. For 3 1 2, 1 steps before 3, then 2
// steps before 3 and stops at 1.
void CWvList::SortWith(void* ctx, CompareThunk compare) {
    if (!m_head || m_head == m_tail) return;
    CWvObject* q = m_head;
    CWvObject* r = q->m_next;
    while (r) {
        // Equal items stay put, which keeps the sort stable.
        if (compare(ctx, q, r) <= 0) {
            q = r;
            r = r->m_next;
            continue;
        }
        // r belongs somewhere before q: walk it back through the sorted
        // prefix while its predecessor must come after it.
        MoveBack(r);
        while (r->m_prev && compare(ctx, r->m_prev, r) > 0) MoveBack(r);
        // q is still the last sorted item, so its successor is the next one to place.
        r = q->m_next;
    }
}

CSimNode* CSimList::Add(CSimNode* node) {
    node->next = nullptr;
    if (m_tail) m_tail->next = node;
    else m_head = node;
    m_tail = node;
    m_current = node;
    return node;
}

void CSimList::RemoveAll() {
    CSimNode* node = m_head;
    while (node) {
        // Read before the node is freed.
        CSimNode* next = node->next;
        std::free(node);
        node = next;
    }
    m_head = m_tail = m_current = nullptr;
}
