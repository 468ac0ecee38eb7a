// DrEntityChangeLog: which entities of one block changed since the log was
// last cleared, so that what keeps a copy of their state (the painter's index
// of a block) updates only those instead of reading every entity again.
//
// While a log watches a block, every change an entity of that block notes
// (DrDbEntity::NoteChange: its fields, flags, geometry, its making) and its
// end are written to it in order. Past its limit the log keeps only that it
// overflowed: its reader must then read the block whole, and the entities'
// changes cost no call into it until it is cleared. A log whose block is
// destroyed watches nothing from then on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class DrDbBlock;
class DrDbEntity;

class DrEntityChangeLog {
public:
    DrEntityChangeLog() = default;
    ~DrEntityChangeLog() { Watch(nullptr); }
    DrEntityChangeLog(const DrEntityChangeLog&) = delete;
    DrEntityChangeLog& operator=(const DrEntityChangeLog&) = delete;

    // Watches the entities of block (null: none) from now on, the log empty.
    void Watch(DrDbBlock* block);
    // The block watched; null once it was destroyed.
    DrDbBlock* Block() const { return m_block; }

    // A note: the entity's address, with kEnded set where it was destroyed
    // (the address must not be followed then: the object is gone, and a new
    // one may have been made there since; a later note says so).
    static constexpr uintptr_t kEnded = 1;
    const std::vector<uintptr_t>& Notes() const { return m_notes; }
    bool Overflowed() const { return m_overflowed; }
    bool Empty() const { return m_notes.empty() && !m_overflowed; }
    // More notes than limit overflow the log.
    void SetLimit(size_t limit) { m_limit = limit; }
    // count notes more, of different entities, would overflow it (the first
    // of them may be the last noted, which is not noted again).
    bool WouldOverflowWith(uint64_t count) const { return count > 1 && m_notes.size() + (count - 1) > m_limit; }
    // Overflows the log at once, as that many notes would.
    void Overflow();
    // Empties the log and its overflow.
    void Clear();
    // The notes moved into notes (emptied first), the log left empty.
    void TakeNotes(std::vector<uintptr_t>& notes) {
        notes.clear();
        notes.swap(m_notes);
    }

    // The entity noted a change (ended: its end) while its block is watched.
    void Add(const DrDbEntity* entity, bool ended);
    // The watched block is being destroyed.
    void BlockGone() {
        m_block = nullptr;
        Clear();
    }

private:
    // Counts the log among those that take notes (DrDbEntity::WatchChanges)
    // while it watches a block and has not overflowed.
    void SetTakingNotes(bool on);

    DrDbBlock* m_block = nullptr;
    std::vector<uintptr_t> m_notes;
    size_t m_limit = 4096;
    bool m_overflowed = false;
    bool m_takingNotes = false;
};
