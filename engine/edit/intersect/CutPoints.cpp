// Cut points and replacement pieces of the curve edits.
#include "edit/intersect/CutPoints.h"

#include <algorithm>

#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrUndoList.h"
#include "geometry/IntersectBuffer.h"

bool CutPointList::Add(const CutPoint& p) {
    if (IsFull()) return false;
    points[count++] = p;
    return true;
}

void CutPointList::SortByKey() {
    // Insertion sort: at most 50 entries, stable, no allocation.
    for (int i = 1; i < count; ++i) {
        // Copied out first, since the shifting below overwrites its slot.
        const CutPoint p = points[i];
        // Only strictly greater keys move, which keeps equal keys in order. For 3, 1, 2 the passes
        // give 1, 3, 2 and then 1, 2, 3.
        int j = i;
        for (; j > 0 && points[j - 1].key > p.key; --j) points[j] = points[j - 1];
        points[j] = p;
    }
}

int CollectCutPoints(DrDbBlock& block, const DrDbEntity& worked, int extend, const CutKeyFunction& key,
                     const CutAcceptTest& accept, CutPointList& out) {
    out.count = 0;
    for (DrEntPtr* item = block.GetSelSet().GetFirst(); item && !out.IsFull(); item = item->Next()) {
        const DrDbEntity* edge = item->entity;
        // The worked entity may itself be selected; it must not cut itself.
        if (!edge || edge == &worked) continue;
        const int n = worked.Intersect(*edge, extend);
        // The buffer is read at once: the next intersection overwrites it.
        const CGeIntersectBuffer& buffer = IntersectBuffer();
        // Bounds the loop by both the returned count and the buffer's own. A result of -1 reads
        // nothing, and 3 reported with 2 held reads 2.
        const uint64_t found = std::min<uint64_t>(n > 0 ? uint64_t(n) : 0, buffer.count);
        for (uint64_t i = 0; i < found && !out.IsFull(); ++i) {
            const CGePoint& p = buffer.points[i];
            const double k = key(p);
            if (accept(k)) out.Add({p.x, p.y, k});
        }
    }
    out.SortByKey();
    return out.count;
}

// Regeneration comes last so that it works with the copied properties.
void TransferPieceProps(DrDbEntity& piece, const DrDbEntity& worked) {
    piece.CopyBaseFrom(worked, true, true);
    piece.Regen();
}

bool IsReplacementRecorded(const DrDbEntity& worked) {
    DrDrawing* drawing = worked.GetDrawing();
    DrUndoList* undo = drawing ? drawing->GetUndoList() : nullptr;
    return undo && undo->WantsRecords();
}

void CommitReplacement(DrDbEntity& worked, const std::vector<DrDbEntity*>& pieces, bool record) {
    // Happens with or without a record; record governs only the undo entry.
    worked.SetErased(true);
    if (!record) return;
    DrDrawing* drawing = worked.GetDrawing();
    DrUndoList* undo = drawing ? drawing->GetUndoList() : nullptr;
    // A record outside a group would belong to no undo step.
    if (!undo || !undo->IsGroupOpen()) return;
    std::vector<uint64_t> values;
    // Two extra slots hold the worked id and the piece count. Worked id 17 with pieces 40 and 41
    // gives {17, 2, 40, 41}.
    values.reserve(pieces.size() + 2);
    values.push_back(worked.GetId());
    values.push_back(uint64_t(pieces.size()));
    for (const DrDbEntity* piece : pieces) values.push_back(piece->GetId());
    undo->RecordExplode(values);
}

DrReplacement::DrReplacement(DrDbEntity& worked) : m_worked(worked), m_record(IsReplacementRecorded(worked)) {}

void DrReplacement::AddPiece(DrDbEntity& piece) {
    TransferPieceProps(piece, m_worked);
    // Only the pointer is kept. The order of these calls becomes the order of ids in the record.
    m_pieces.push_back(&piece);
}

void DrReplacement::Commit() { CommitReplacement(m_worked, m_pieces, m_record); }
