#include "edit/selection/DrSelTransform.h"

#include <vector>

#include "base/CWvList.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/entity/DrDbEntity.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrEntityCreate.h"
#include "database/undo/DrEvents.h"
#include "database/undo/DrNotify.h"
#include "database/entity/DrSelSet.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrUndoList.h"
#include "edit/selection/DrSelection.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/refs/DrDbBlockRef.h"
#include "database/undo/DrEntReport.h"
#include "database/entity/DrEntPropIds.h"

namespace {

DrUndoList* UndoOf(DrDbBlock& block) {
    DrDrawing* d = block.GetDrawing();
    return d ? d->GetUndoList() : nullptr;
}

using RecordingPause = DrRecordingPause;

// The temporary id list undo records are built from.
void AddId(CWvList& ids, uint64_t id) { ids.Add(new CWvObject(id, 0, 0)); }

enum class Op { Move, Rotate, Scale, Mirror };

struct Transform {
    Op op;
    CGePoint a;      // move: offset; rotate, scale: base; mirror: first point
    CGePoint b;      // mirror: second point
    double value;    // rotate: angle; scale: factor
};

void Apply(DrDbEntity& e, const Transform& t) {
    switch (t.op) {
    case Op::Move: e.Move(t.a.x, t.a.y); break;
    case Op::Rotate: e.Rotate(&t.a, t.value); break;
    case Op::Scale: e.Scale(&t.a, t.value, t.value); break;
    case Op::Mirror: e.Mirror(CGeLine{t.a.x, t.a.y, t.b.x, t.b.y}); break;
    }
}

void Announce(DrDbEntity& e, const Transform& t) {
    DrDbBlock* owner = e.GetBlock();
    switch (t.op) {
    case Op::Move: RaiseSelMoved(owner, &e, t.a.x, t.a.y); break;
    case Op::Rotate: RaiseSelRotated(owner, &e, t.a, t.value); break;
    case Op::Scale: RaiseSelScaled(owner, &e, t.a, t.value); break;
    case Op::Mirror: RaiseSelMirrored(owner, &e, t.a, t.b); break;
    }
}

void RecordEdit(DrUndoList& undo, const CWvList& ids, const Transform& t) {
    switch (t.op) {
    case Op::Move: undo.RecordSelMove(ids, t.a.x, t.a.y); break;
    case Op::Rotate: undo.RecordSelRotate(ids, t.a, t.value); break;
    case Op::Scale: undo.RecordSelScale(ids, t.a, t.value); break;
    case Op::Mirror: undo.RecordSelMirror(ids, t.a, t.b); break;
    }
}

int TransformSelection(DrDbBlock& block, const Transform& t, bool copy, bool selectCopies) {
    DrSelSet& set = block.GetSelSet();
    if (!set.GetFirst()) return 0;
    RecordingPause pause(block);
    CWvList ids;
    std::vector<DrDbEntity*> copies;
    int count = 0;
    for (DrEntPtr* p = set.GetFirst(); p; p = p->Next()) {
        DrDbEntity* e = p->entity;
        if (!e || e->IsLocked()) continue;
        if (copy) {
            e = e->CloneTransformed(nullptr, nullptr);
            if (!e) continue;
            if (selectCopies) copies.push_back(e);
        }
        if (pause.Records()) AddId(ids, e->GetId());
        Apply(*e, t);
        e->Regen();
        ++count;
        if (!copy)
            Announce(*e, t);
        else
            ReportEntityAdded(*e);
    }
    block.UpdateExtents(nullptr);
    pause.Restore();
    if (pause.Records()) {
        if (copy)
            pause.Undo()->RecordSelCopy(ids);
        else
            RecordEdit(*pause.Undo(), ids, t);
    }
    if (copy && selectCopies) {
        UnselectAll(block);
        for (DrDbEntity* c : copies) set.SetSelected(c, true);
    }
    return count;
}

// The entities appended to the block after tail (the whole list when tail
// is none): their first and their number.
DrDbEntity* AppendedAfter(DrDbBlock& block, CWvObject* tail, uint64_t& n) {
    CWvObject* first = tail ? tail->m_next : block.GetEntityList().GetHead();
    n = 0;
    for (CWvObject* o = first; o; o = o->m_next) ++n;
    return static_cast<DrDbEntity*>(first);
}

// One group of the explode record: the replaced entity, n, the n new ones.
void AddGroup(std::vector<uint64_t>& values, const DrDbEntity& replaced, DrDbEntity* first, uint64_t n) {
    values.push_back(replaced.GetId());
    values.push_back(n);
    DrDbEntity* e = first;
    for (uint64_t i = 0; i < n && e; ++i, e = e->Next()) values.push_back(e->GetId());
}

CGePoint AlignOffset(const CGeRect& r, int32_t mode, const CGePoint& p) {
    switch (mode) {
    case kAlignLeft: return {p.x - r.xmin, 0.0};
    case kAlignRight: return {p.x - r.xmax, 0.0};
    case kAlignTop: return {0.0, p.y - r.ymax};
    case kAlignBottom: return {0.0, p.y - r.ymin};
    case kAlignCentre: return {p.x - (r.xmin + r.xmax) / 2.0, p.y - (r.ymin + r.ymax) / 2.0};
    case kAlignHorizontalCentre: return {p.x - (r.xmin + r.xmax) / 2.0, 0.0};
    case kAlignVerticalCentre: return {0.0, p.y - (r.ymin + r.ymax) / 2.0};
    default: return {0.0, 0.0};
    }
}

// A reference to definition at the point, scale 1 and angle 0, reported as
// added; null when it cannot be made.
DrDbEntity* InsertBlockRef(DrDbBlock& block, DrDbBlock& definition, const CGePoint& at) {
    DrCreateSetup setup(&block, new DrDbBlockRef(&block, 0));
    auto* ref = static_cast<DrDbBlockRef*>(setup.Entity());
    if (!ref) return nullptr;
    ref->SetRefBlock(&definition);
    ref->SetInsPoint(at, true);
    ref->Regen();
    return setup.Finish();
}

// Follows the block's entity list beside the entities an erase visits (in
// the order of selection, which select all gives in the list's order), so
// that an erase which leaves no entity of the block standing is told so
// without a walk over the erased ones. Gives up at the first visit out of
// the list's order: each entity of the list is passed over once at most.
class EraseCover {
public:
    explicit EraseCover(DrDbBlock& block) : m_next(block.GetFirstEntity()) {}

    // After the erase's visit of e.
    void Visited(DrDbEntity* e) {
        if (!m_whole || !e) return;
        while (m_next && m_next != e && m_next->IsErased()) m_next = m_next->Next();
        if (m_next == e && e->IsErased())
            m_next = e->Next();
        else
            m_whole = false;
    }
    // Every entity of the block is erased.
    bool NoneStanding() {
        if (!m_whole) return false;
        while (m_next && m_next->IsErased()) m_next = m_next->Next();
        return !m_next;
    }

private:
    DrDbEntity* m_next;
    bool m_whole = true;
};

// Whether the ids an unheard erase records find its entities again, so that
// the erase record alone brings them back: while the visits follow the
// block's list and its ids grow along it up to the entity visited, each
// entity erased is the first of its id, which is the one an id record finds.
// Until then the erased flags go unrecorded. At the first visit that does
// not hold, a walk asks whether the ids grow along the whole list; where
// not, the flags of the entities erased so far are recorded then, and the
// rest as they are erased.
class EraseRecord {
public:
    EraseRecord(DrDbBlock& block, DrUndoList* undo) : m_block(block), m_undo(undo), m_next(block.GetFirstEntity()) {}

    // Before the visit of e, with the ids erased so far.
    void Visiting(const DrDbEntity& e, const std::vector<uint64_t>& ids) {
        if (!m_walking || !m_undo || Reach(e)) return;
        m_walking = false;
        if (DrUndoList::IdsAscend(m_block)) return;
        m_alone = false;
        // The entities erased so far lie in the list's order, ids growing.
        size_t i = 0;
        for (DrDbEntity* x = m_block.GetFirstEntity(); x && i < ids.size(); x = x->Next())
            if (x->GetId() == ids[i]) {
                m_undo->RecordEntPropBool(x, kEntPropErased, 0, 1);
                ++i;
            }
    }
    // The erase's record alone brings the entities back: their flags are
    // not recorded.
    bool Alone() const { return m_undo && m_alone; }

private:
    // Walks the list up to e; false where e lies behind, or the ids do not
    // grow on the way (an id passed not below e's: in a list of growing ids
    // e cannot lie further on).
    bool Reach(const DrDbEntity& e) {
        const uint64_t id = e.GetId();
        for (; m_next && m_next != &e; m_next = m_next->Next()) {
            const uint64_t x = m_next->GetId();
            if ((m_passed && x <= m_last) || x >= id) return false;
            m_last = x;
            m_passed = true;
        }
        if (!m_next || (m_passed && id <= m_last)) return false;
        m_last = id;
        m_passed = true;
        m_next = m_next->Next();
        return true;
    }

    DrDbBlock& m_block;
    DrUndoList* m_undo;
    DrDbEntity* m_next;
    uint64_t m_last = 0;
    bool m_passed = false;
    bool m_walking = true;
    bool m_alone = true;
};

// Copies at most capacity - 1 units of text and terminates.
void CopyText(char16_t* out, size_t capacity, const char16_t* text) {
    size_t i = 0;
    for (; i + 1 < capacity && text[i]; ++i) out[i] = text[i];
    out[i] = 0;
}

}  // namespace

int SelMove(DrDbBlock& block, double dx, double dy, bool copy, bool selectCopies) {
    return TransformSelection(block, {Op::Move, {dx, dy}, {}, 0.0}, copy, selectCopies);
}

int SelRotate(DrDbBlock& block, const CGePoint& base, double angle, bool copy, bool selectCopies) {
    return TransformSelection(block, {Op::Rotate, base, {}, angle}, copy, selectCopies);
}

int SelScale(DrDbBlock& block, const CGePoint& base, double factor, bool copy, bool selectCopies) {
    return TransformSelection(block, {Op::Scale, base, {}, factor}, copy, selectCopies);
}

int SelMirror(DrDbBlock& block, const CGeLine& line, bool copy, bool selectCopies) {
    return TransformSelection(block, {Op::Mirror, {line.x1, line.y1}, {line.x2, line.y2}, 0.0}, copy, selectCopies);
}

void SelErase(DrDbBlock& block) {
    DrUndoList* undo = UndoOf(block);
    const bool records = undo && undo->WantsRecords();
    DrSelSet& set = block.GetSelSet();
    std::vector<uint64_t> ids;
    if (records) ids.reserve(size_t(set.GetCount()));
    // Where no host hears the events raised until the selection is emptied,
    // nothing sees the set meanwhile: each item goes as its entity is erased,
    // and the undo records take the items' memory instead of new pages. Nor
    // can the drawing turn read-only meanwhile: it is asked once.
    const bool heard = EventHeard(kEventErased) || EventHeard(kEventEntPropChanged) || EventHeard(kEventBlockExtents);
    const DrDrawing* drawing = block.GetDrawing();
    const bool readOnly = !heard && drawing && drawing->IsReadOnly();
    // Unheard, the erase record alone brings the entities back where each id
    // finds its entity again: their erased flags go unrecorded (the rest of
    // each report stays), a record per entity fewer to make and to apply.
    EraseRecord record(block, records && !heard ? undo : nullptr);
    // Unheard, the entities' changes are counted once, after the erase. Of
    // the block's own entities whose flags go unrecorded, each changes its
    // flag alone and the report they share is made once for each run of
    // them: before the next entity reported on its own (a hatch boundary,
    // whose hatches' updates follow its report), else after the erase.
    uint64_t changes = 0;
    bool quietErased = false;
    auto erase = [&](DrDbEntity* e) {
        if (!e || (heard ? e->IsLocked() : readOnly || e->IsOnLockedLayer())) return;
        record.Visiting(*e, ids);
        const bool alone = record.Alone();
        bool erased;
        if (heard) {
            erased = e->SetErased(true);
        } else if ((alone || !records) && e->GetBlock() == &block && !e->HasFlag(kEntFlagHatchBoundary)) {
            erased = e->SetErasedUnreported(true, changes);
            quietErased = quietErased || erased;
        } else {
            if (quietErased) ReportErasedRun(block);
            quietErased = false;
            if (alone) undo->SetRecordingRaw(false);
            erased = e->SetErasedInRun(true, changes);
            if (alone) undo->SetRecordingRaw(true);
        }
        // Only an entity this call erased is unerased by undo: one that was
        // erased already, or refuses, stays as it is.
        if (erased && records) ids.push_back(e->GetId());
        UpdateHatchesBoundedBy(e);
    };
    if (heard) {
        for (DrEntPtr* p = set.GetFirst(); p; p = p->Next()) erase(p->entity);
        block.UpdateExtents(nullptr);
        if (records) undo->RecordSelErase(std::move(ids));
        UnselectAll(block);
        return;
    }
    const bool any = set.GetFirst() != nullptr;
    const int64_t count = set.GetCount();
    DrDbEntity* only = count == 1 && any ? set.GetFirst()->entity : nullptr;
    EraseCover cover(block);
    set.Drain([&](DrDbEntity* e) {
        erase(e);
        cover.Visited(e);
    });
    DrDbEntity::NoteChanges(changes);
    if (quietErased) ReportErasedRun(block);
    if (cover.NoneStanding())
        block.UpdateExtentsNoneStanding();
    else
        block.UpdateExtents(nullptr);
    if (records) undo->RecordSelErase(std::move(ids), record.Alone() ? &block : nullptr);
    if (any) RaiseSelectionChanged(block, only, false, count);
}

void SelExplode(DrDbBlock& block) {
    RecordingPause pause(block);
    std::vector<uint64_t> values;
    for (DrEntPtr* p = block.GetSelSet().GetFirst(); p; p = p->Next()) {
        DrDbEntity* e = p->entity;
        if (!e || e->IsLocked()) continue;
        CWvObject* tail = block.GetEntityList().GetTail();
        if (!e->Explode()) continue;
        uint64_t n = 0;
        DrDbEntity* first = AppendedAfter(block, tail, n);
        // An explode that made nothing is recorded with a count of 0, so
        // undo brings the entity back all the same.
        if (pause.Records()) AddGroup(values, *e, first, n);
        e->SetErased(true);
    }
    pause.Restore();
    if (pause.Records()) pause.Undo()->RecordExplode(values);
    UnselectAll(block);
}

void SelSplit(DrDbBlock& block, int parts) {
    if (parts < kSplitPartsMin || parts > kSplitPartsMax) return;
    RecordingPause pause(block);
    std::vector<uint64_t> values;
    for (DrEntPtr* p = block.GetSelSet().GetFirst(); p; p = p->Next()) {
        DrDbEntity* e = p->entity;
        if (!e || e->IsLocked()) continue;
        CWvObject* tail = block.GetEntityList().GetTail();
        int made = 0;
        DrDbEntity* piece = nullptr;
        if (!e->Split(parts, made, piece) || made <= 0) continue;
        // The pieces are the run appended after the old tail.
        uint64_t n = 0;
        DrDbEntity* first = AppendedAfter(block, tail, n);
        if (!first) continue;
        block.GetEntityList().MoveRunAfter(first, e);
        if (pause.Records()) AddGroup(values, *e, first, n);
        e->SetErased(true);
    }
    pause.Restore();
    if (pause.Records()) pause.Undo()->RecordExplode(values);
    UnselectAll(block);
}

int SelAlign(DrDbBlock& block, int32_t mode, const CGePoint& point) {
    RecordingPause pause(block);
    CWvList moves;
    int count = 0;
    for (DrEntPtr* p = block.GetSelSet().GetFirst(); p; p = p->Next()) {
        DrDbEntity* e = p->entity;
        if (!e) continue;
        const CGePoint d = AlignOffset(e->GetExtents(), mode, point);
        if (pause.Records()) moves.Add(new CUndoEntMove(e->GetId(), d.x, d.y));
        e->Move(d.x, d.y);
        e->Regen();
        ++count;
    }
    block.UpdateExtents(nullptr);
    pause.Restore();
    if (pause.Records()) pause.Undo()->RecordSelAlign(moves);
    return count;
}

DrDbBlock* SelMakeBlock(DrDbBlock& block, const DrMakeBlockParams& params, DrDbEntity** referenceOut, bool unselect) {
    if (referenceOut) *referenceOut = nullptr;
    DrDrawing* drawing = block.GetDrawing();
    DrDbBlock* target = params.existing;
    if (target) {
        // Emptying this block would destroy the entities to be copied.
        if (target == &block || target->GetDrawing() != drawing) return nullptr;
        // The old entities are freed; their destructors take every undo
        // record that points at them out of use first.
        target->DeleteEntities();
    } else {
        auto* table = drawing ? dynamic_cast<DrDbBlockTable*>(drawing->GetTable(kTableBlock)) : nullptr;
        char16_t name[DrMakeBlockParams::kNameCapacity];
        CopyText(name, DrMakeBlockParams::kNameCapacity, params.name);
        target = table ? table->AddBlock(name, nullptr) : nullptr;
        if (!target) return nullptr;
    }
    target->SetBasePoint(params.basePoint);
    char16_t description[DrMakeBlockParams::kDescriptionCapacity];
    CopyText(description, DrMakeBlockParams::kDescriptionCapacity, params.description);
    target->SetDescription(description);
    for (DrEntPtr* p = block.GetSelSet().GetFirst(); p; p = p->Next())
        if (p->entity) p->entity->CloneTransformed(target, nullptr);
    target->Regen();

    if (params.mode == kMakeBlockInsert) {
        DrDbEntity* ref = InsertBlockRef(block, *target, params.basePoint);
        if (referenceOut) *referenceOut = ref;
    }
    if (params.mode == kMakeBlockInsert || params.mode == kMakeBlockErase)
        SelErase(block);
    else if (unselect)
        UnselectAll(block);
    return target;
}
