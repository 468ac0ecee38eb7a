// One undo group of a drawing around a change a command, tool, key or
// direct action makes: begun when made, ended when it goes. Without a
// drawing it does nothing.
#pragma once

#include "database/drawing/DrDrawing.h"
#include "database/undo/DrUndoList.h"

class DrUndoGroup {
public:
    explicit DrUndoGroup(DrDrawing* drawing) : m_undo(drawing ? drawing->GetUndoList() : nullptr) {
        if (m_undo) m_undo->BeginGroup();
    }
    ~DrUndoGroup() {
        if (m_undo) m_undo->EndGroup();
    }
    DrUndoGroup(const DrUndoGroup&) = delete;
    DrUndoGroup& operator=(const DrUndoGroup&) = delete;

    // The list while the group records (recording on), else null.
    DrUndoList* Recording() const { return m_undo && m_undo->WantsRecords() ? m_undo : nullptr; }

private:
    DrUndoList* m_undo;
};
