// Helpers shared by the join and polyline offset code: the pause of the
// drawing's undo recording around an operation that writes a record of its
// own, and the announcement of a new entity.
#pragma once

#include "database/DrDbBlock.h"
#include "database/DrDbEntity.h"
#include "database/DrDrawing.h"
#include "database/DrUndoList.h"

namespace join_detail {

inline DrUndoList* UndoOf(DrDbBlock& block) {
    DrDrawing* d = block.GetDrawing();
    return d ? d->GetUndoList() : nullptr;
}

// Switches recording off for the entities' own reports; notes first whether
// the operation itself is to record (a group open and recording on).
class RecordingPause {
public:
    explicit RecordingPause(DrDbBlock& block) : m_undo(UndoOf(block)) {
        if (!m_undo) return;
        m_records = m_undo->WantsRecords();
        m_was = m_undo->IsRecording();
        m_undo->SetRecordingRaw(false);
    }
    ~RecordingPause() { Restore(); }
    RecordingPause(const RecordingPause&) = delete;
    RecordingPause& operator=(const RecordingPause&) = delete;

    void Restore() {
        if (m_undo) m_undo->SetRecordingRaw(m_was);
    }
    bool Records() const { return m_records; }
    DrUndoList* Undo() const { return m_undo; }

private:
    DrUndoList* m_undo;
    bool m_records = false;
    bool m_was = true;
};

// Event 132 for a new entity; with recording paused it writes no add record.
inline void AnnounceAdded(DrDbEntity& e) {
    DrDbBlock* block = e.GetBlock();
    if (DrDrawing* d = block ? block->GetDrawing() : nullptr) d->EntityAdded(&e, false);
}

}  // namespace join_detail
