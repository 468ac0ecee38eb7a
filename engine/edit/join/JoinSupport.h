// Helpers shared by the join and polyline offset code: the pause of the
// drawing's undo recording around an operation that writes a record of its
// own, and the announcement of a new entity.
#pragma once

#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/drawing/DrDrawing.h"
#include "database/undo/DrUndoList.h"

namespace join_detail {

inline DrUndoList* UndoOf(DrDbBlock& block) {
    DrDrawing* d = block.GetDrawing();
    return d ? d->GetUndoList() : nullptr;
}

using RecordingPause = DrRecordingPause;

}  // namespace join_detail
