/*
 * Keeps an ordered, bounded list of the changed entities of one watched block. Add appends notes
 * until the limit, where Overflow frees the list and stops the taking of notes. Clear, with which
 * Watch also ends, resumes it while a block is set. SetTakingNotes passes each such switch on to
 * DrDbEntity::WatchChanges.
 */
#include "database/entity/DrEntityChangeLog.h"

#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"

void DrEntityChangeLog::Watch(DrDbBlock* block) {
    if (m_block != block) {
        if (m_block) m_block->DetachChangeLog(this);
        m_block = block;
        if (m_block) m_block->AttachChangeLog(this);
    }
    Clear();
}

void DrEntityChangeLog::SetTakingNotes(bool on) {
    // Keeps every +1 paired with one -1, however often Clear runs on a watched block.
    if (on == m_takingNotes) return;
    m_takingNotes = on;
    DrDbEntity::WatchChanges(on ? +1 : -1);
}

void DrEntityChangeLog::Clear() {
    m_overflowed = false;
    SetTakingNotes(m_block != nullptr);
    // A long log gives its memory back; a short one keeps it for the next.
    if (m_notes.capacity() > 2 * m_limit)
        std::vector<uintptr_t>().swap(m_notes);
    else
        m_notes.clear();
}

void DrEntityChangeLog::Overflow() {
    if (m_overflowed) return;
    m_overflowed = true;
    std::vector<uintptr_t>().swap(m_notes);
    SetTakingNotes(false);
}

void DrEntityChangeLog::Add(const DrDbEntity* entity, bool ended) {
    if (m_overflowed) return;
    // Alignment leaves the lowest address bit zero, so kEnded fits there.
    const uintptr_t note = reinterpret_cast<uintptr_t>(entity) | (ended ? kEnded : 0);
    // A setter often notes its entity more than once.
    if (!m_notes.empty() && m_notes.back() == note) return;
    if (m_notes.size() >= m_limit) {
        Overflow();
        return;
    }
    m_notes.push_back(note);
}
