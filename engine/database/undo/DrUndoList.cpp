#include "database/undo/DrUndoList.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "database/DrDatabaseHooks.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrDbTableRecord.h"
#include "database/drawing/DrDrawing.h"
#include "database/props/DrPropTable.h"
#include "database/tables/DrTableType.h"
#include "geometry/CGeLine.h"
#include "database/entity/DrEntPropIds.h"
#include "database/drawing/DrDrawingPropId.h"
#include "database/undo/DrEvents.h"

namespace {

std::vector<uint64_t> IdsOf(const CWvList& list) {
    std::vector<uint64_t> ids;
    for (CWvObject* o = list.GetHead(); o; o = o->m_next) ids.push_back(o->m_id);
    return ids;
}

bool PointsAtEntity(const CUndoRecord* r) {
    switch (r->Kind()) {
    case kUndoEntProp: case kUndoAddEntity: case kUndoPlineVer: case kUndoPlineReduce: case kUndoResizeImage:
    case kUndoEntGeometry:
        return true;
    default:
        return false;
    }
}

DrDbTableRecord* FindRecord(DrDbEntity* e, int32_t tableType, uint64_t id) {
    DrDrawing* d = e->GetDrawing();
    DrDbSymbolTable* table = d ? d->GetTable(tableType) : nullptr;
    if (!table || id == 0) return nullptr;
    return static_cast<DrDbTableRecord*>(table->FindById(id));
}

// The common properties undo stores back by value, each within the range its
// setter takes (a value outside it leaves the entity as it is). They are set
// without a change report and without a regeneration.
const DrPropEntry<DrDbEntity> kCommonUndoProps[] = {
    {kEntPropKey, DrPropForm::kInt, [](DrDbEntity& e) { return double(e.GetKey()); },
     [](DrDbEntity& e, double v) {
         e.SetKey(int32_t(v));
         return 1;
     }},
    {kEntPropColor, DrPropForm::kInt, [](DrDbEntity& e) { return double(e.GetColor()); },
     [](DrDbEntity& e, double v) {
         e.SetColor(int32_t(v));
         return 1;
     }},
    {kEntPropFillColor, DrPropForm::kInt, [](DrDbEntity& e) { return double(e.GetFillColor()); },
     [](DrDbEntity& e, double v) {
         e.SetFillColor(int32_t(v));
         return 1;
     }},
    {kEntPropFillAlpha, DrPropForm::kInt, [](DrDbEntity& e) { return double(e.GetFillAlpha()); },
     [](DrDbEntity& e, double v) {
         e.SetFillAlpha(int(v));
         return 1;
     }},
    {kEntPropLtScale, DrPropForm::kNumber, [](DrDbEntity& e) { return double(e.GetLinetypeScale()); },
     [](DrDbEntity& e, double v) {
         if (!(v >= 0.001 && v <= 1000.0)) return 0;
         e.SetLinetypeScaleRaw(float(v));
         return 1;
     }},
    {kEntPropWidth, DrPropForm::kInt, [](DrDbEntity& e) { return double(e.GetWidth()); },
     [](DrDbEntity& e, double v) {
         if (!(v >= kWidthDefault && v <= 32500)) return 0;
         e.SetWidthRaw(int16_t(v));
         return 1;
     }},
    {kEntPropHidden, DrPropForm::kFlag, [](DrDbEntity& e) { return e.IsHidden() ? 1.0 : 0.0; },
     [](DrDbEntity& e, double v) {
         e.SetFlag(kEntFlagHidden, v != 0.0);
         return 1;
     }},
    {kEntPropErased, DrPropForm::kFlag, [](DrDbEntity& e) { return e.IsErased() ? 1.0 : 0.0; },
     [](DrDbEntity& e, double v) {
         e.SetErased(v != 0.0);
         return 1;
     }},
    {kEntPropNotErasable, DrPropForm::kFlag, [](DrDbEntity& e) { return e.HasFlag(kEntFlagNotErasable) ? 1.0 : 0.0; },
     [](DrDbEntity& e, double v) {
         e.SetNotErasable(v != 0.0);
         return 1;
     }},
};

// The common record properties: undo stores the record's id, found again in
// the drawing's table (a record no longer there changes nothing). False for
// another id.
bool RestoreCommonRecord(DrDbEntity& e, int32_t id, int64_t recordId) {
    if (id == kEntPropFilling) {
        // Id 0 is no filling, which an entity may have.
        DrDbTableRecord* rec = recordId == 0 ? nullptr : FindRecord(&e, kTableFilling, uint64_t(recordId));
        if ((rec || recordId == 0) && rec != e.GetFilling()) e.SetFilling(rec);
        return true;
    }
    if (id != kEntPropLayer && id != kEntPropLinetype) return false;
    const bool layer = id == kEntPropLayer;
    if (DrDbTableRecord* rec = FindRecord(&e, layer ? kTableLayer : kTableLinetype, uint64_t(recordId)))
        layer ? e.SetLayer(rec) : e.SetLinetype(rec);
    return true;
}

// The ids grow along the list from e on.
bool IdsGrowFrom(const DrDbEntity* e) {
    for (; e; e = e->Next())
        if (e->Next() && e->GetId() >= e->Next()->GetId()) return false;
    return true;
}

// Finds the undo block's entities by id, the first entity of an id, as the
// list search does. A record with many ids looks them up without a search
// of the list each: while the ids asked for grow, one cursor walks the list
// beside them as long as the block's ids grow along it too, which the walk
// checks as it goes (a missing id has the rest of the list checked once);
// otherwise the block's entities are indexed once, in one table of open
// addressing sized for them (the first entity of an id wins), so that
// undoing a large selection stays linear and allocates nothing per entity.
class EntityFinder {
public:
    static constexpr size_t kIndexedLookups = 64;

    EntityFinder(const DrDbBlock* block, size_t lookups) : m_block(block) {
        if (!block || lookups < kIndexedLookups) return;
        m_bulk = true;
        m_cursor = block->GetFirstEntity();
    }
    DrDbEntity* operator()(uint64_t id) {
        if (!m_block) return nullptr;
        if (!m_bulk) return m_block->FindEntityById(id);
        if (m_ordered && (!m_asked || id >= m_last)) {
            m_asked = true;
            m_last = id;
            DrDbEntity* e = Walk(id);
            if (m_ordered) return e;
        }
        if (m_slots.empty()) MakeIndex();
        m_ordered = false;
        return m_slots[SlotOf(id)].entity;
    }
    // The block's extents walk is given each entity the cursor passes, in
    // the list's order, once the lookups are done with it (they ask for no
    // id below the cursor's).
    void Follow(DrDbBlock::ExtentsWalk& walk) {
        if (m_bulk) m_walk = &walk;
    }
    // Gives the walk the rest of the list; false where the cursor did not
    // follow the whole list (the index found the entities instead).
    bool PassRest() {
        if (!m_walk || !m_ordered) return false;
        for (; m_cursor; m_cursor = m_cursor->Next()) m_walk->Add(m_cursor);
        return true;
    }

private:
    struct Slot {
        uint64_t id = 0;
        DrDbEntity* entity = nullptr;
    };
    // Moves the cursor to the first entity of an id not below id. Every
    // entity passed has a smaller id, so the cursor's entity is the first of
    // id when it has it; a miss holds only while the rest of the list grows
    // too. Clears m_ordered at the first id out of order.
    DrDbEntity* Walk(uint64_t id) {
        while (m_cursor && m_cursor->GetId() < id) {
            DrDbEntity* next = m_cursor->Next();
            if (next && next->GetId() <= m_cursor->GetId()) {
                m_ordered = false;
                return nullptr;
            }
            if (m_walk) m_walk->Add(m_cursor);
            m_cursor = next;
        }
        if (m_cursor && m_cursor->GetId() == id) return m_cursor;
        if (!m_restChecked) {
            m_restChecked = true;
            m_ordered = IdsGrowFrom(m_cursor);
        }
        return nullptr;
    }
    void MakeIndex() {
        size_t n = 0;
        for (DrDbEntity* e = m_block->GetFirstEntity(); e; e = e->Next()) ++n;
        size_t size = 64;
        while (size < 2 * n) size *= 2;
        m_slots.resize(size);
        m_mask = size - 1;
        for (DrDbEntity* e = m_block->GetFirstEntity(); e; e = e->Next()) {
            Slot& slot = m_slots[SlotOf(e->GetId())];
            if (!slot.entity) slot = {e->GetId(), e};
        }
    }
    // Ids made one after another take neighbouring slots.
    size_t SlotOf(uint64_t id) const {
        size_t i = size_t(id ^ (id >> 32) * 0x9E3779B97F4A7C15ull) & m_mask;
        while (m_slots[i].entity && m_slots[i].id != id) i = (i + 1) & m_mask;
        return i;
    }

    const DrDbBlock* m_block;
    bool m_bulk = false;
    bool m_ordered = true;
    bool m_asked = false;
    bool m_restChecked = false;
    uint64_t m_last = 0;
    DrDbEntity* m_cursor = nullptr;
    DrDbBlock::ExtentsWalk* m_walk = nullptr;
    size_t m_mask = 0;
    std::vector<Slot> m_slots;
};

// The erase of many entities of the block by their ids, or its undo, on the
// workers: a run of the block's entities each (GetEntityRuns), whose ids are
// found by a merge along the run. Only where the ids are in rising order and
// so are those of the whole list, so that each id names the one entity the
// finder along the list finds, and where every change log of the block
// overflows with the notes (a worker takes none); otherwise nothing changes,
// false. changes grows by the entities that turned. A few ids, or a block
// of few runs (DrDbBlock::kFewestSplitRuns), stay on this thread.
bool EraseInRuns(DrDbBlock& block, const std::vector<uint64_t>& ids, bool erase, uint64_t& changes) {
    const uint64_t kRun = DrDbBlock::kEntityRun;
    const DrParallelFor parallelFor = DatabaseHooks().parallelFor;
    if (!parallelFor || ids.size() < 2 * kRun || !std::is_sorted(ids.begin(), ids.end())) return false;
    const DrDbBlock::EntityRuns& runs = block.GetEntityRuns();
    const size_t n = runs.firsts.size();
    if (n < DrDbBlock::kFewestSplitRuns) return false;
    const auto lengthOf = [&](size_t k) { return k + 1 < n ? kRun : runs.count - kRun * (n - 1); };

    struct Span {
        uint64_t first = 0, last = 0, turned = 0;
        bool rising = true;
    };
    std::vector<Span> spans(n);
    RunOnWorkers(parallelFor, n, [&](size_t k) {
        Span& s = spans[k];
        const DrDbEntity* e = runs.firsts[k];
        s.first = s.last = e->GetId();
        e = e->Next();
        for (uint64_t m = 1; m < lengthOf(k) && e; ++m, e = e->Next()) {
            if (e->GetId() <= s.last) {
                s.rising = false;
                return;
            }
            s.last = e->GetId();
        }
    });
    for (size_t k = 0; k < n; ++k)
        if (!spans[k].rising || (k + 1 < n && spans[k].last >= spans[k + 1].first)) return false;
    if (!block.OverflowChangeLogs(ids.size())) return false;

    RunOnWorkers(parallelFor, n, [&](size_t k) {
        Span& s = spans[k];
        auto at = std::lower_bound(ids.begin(), ids.end(), s.first);
        const auto end = k + 1 < n ? std::lower_bound(at, ids.end(), spans[k + 1].first) : ids.end();
        DrDbEntity* e = runs.firsts[k];
        for (uint64_t m = 0; at != end && m < lengthOf(k) && e; ++m, e = e->Next()) {
            const uint64_t id = e->GetId();
            while (at != end && *at < id) ++at;
            if (at != end && *at == id && e->SetErasedInLoggedRun(erase)) ++s.turned;
        }
    });
    for (const Span& s : spans) changes += s.turned;
    return true;
}

// Undo takes back, and redo brings again, an entity the step made. The
// not-erasable mark refuses erase requests, not the undo of the making: it
// is kept, and an entity undone this way is erased with it.
void SetMadeErased(DrDbEntity* e, bool erased) {
    if (!e) return;
    const bool kept = e->HasFlag(kEntFlagNotErasable);
    e->SetFlag(kEntFlagNotErasable, false);
    e->SetErased(erased);
    e->SetFlag(kEntFlagNotErasable, kept);
}

}  // namespace

// ---- Entity property records ----

CUndoEntPropVar::CUndoEntPropVar(DrDbEntity* e, uint16_t valueType) : CUndoEntityRecord(kUndoEntProp, e, valueType) {
    if (valueType != kUndoValueText) return;
    ::new (&oldValue.text) DrUndoText;
    ::new (&newValue.text) DrUndoText;
}

CUndoEntPropVar::~CUndoEntPropVar() {
    if (m_tag != kUndoValueText) return;
    oldValue.text.~DrUndoText();
    newValue.text.~DrUndoText();
}

DrUndoValue CUndoEntPropVar::Value(bool old) const {
    const DrUndoSlot& v = old ? oldValue : newValue;
    if (m_tag == kUndoValueText) return DrUndoValue::Text(v.text.c_str());
    return doubleValues ? DrUndoValue::Double(v.d) : DrUndoValue::Int(v.i);
}

// ---- The entity index ----

size_t DrUndoEntityIndex::Home(const DrDbEntity* e) const {
    // Neighbouring entities keep neighbouring slots (the low bits), while
    // the high bits scatter the address space's regions over the table.
    const uint64_t a = uint64_t(reinterpret_cast<uintptr_t>(e));
    return size_t(((a >> 4) ^ ((a >> 24) * 0x9E3779B97F4A7C15ull)) & (m_slots.size() - 1));
}

// The slot holding e, or the free slot where it would go.
size_t DrUndoEntityIndex::SlotOf(const DrDbEntity* e) const {
    const size_t mask = m_slots.size() - 1;
    size_t i = Home(e);
    while (m_slots[i].key && m_slots[i].key != e) i = (i + 1) & mask;
    return i;
}

CUndoEntityRecord* DrUndoEntityIndex::Find(const DrDbEntity* e) const {
    if (m_count == 0 || !e) return nullptr;
    return m_slots[SlotOf(e)].value;
}

CUndoEntityRecord*& DrUndoEntityIndex::At(const DrDbEntity* e) {
    if ((m_count + 1) * 2 > m_slots.size()) Grow();
    Slot& slot = m_slots[SlotOf(e)];
    if (!slot.key) {
        slot.key = e;
        slot.value = nullptr;
        ++m_count;
    }
    return slot.value;
}

void DrUndoEntityIndex::Erase(const DrDbEntity* e) {
    if (m_count == 0 || !e) return;
    const size_t mask = m_slots.size() - 1;
    size_t hole = SlotOf(e);
    if (!m_slots[hole].key) return;
    --m_count;
    // Moves back every later entry of the run that may not stay behind the
    // hole, so that no lookup stops early.
    for (size_t j = (hole + 1) & mask; m_slots[j].key; j = (j + 1) & mask) {
        const size_t home = Home(m_slots[j].key);
        const bool between = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (between) continue;
        m_slots[hole] = m_slots[j];
        hole = j;
    }
    m_slots[hole] = Slot{};
}

void DrUndoEntityIndex::Clear() {
    std::vector<Slot>().swap(m_slots);
    m_count = 0;
}

void DrUndoEntityIndex::Grow() {
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.resize(old.empty() ? 64 : old.size() * 2);
    for (const Slot& slot : old)
        if (slot.key) m_slots[SlotOf(slot.key)] = slot;
}

// ---- The history ----

DrUndoList::~DrUndoList() { Clear(); }

void DrUndoList::Clear() {
    // The index goes first: the entities' chains end with their records.
    DropIndex();
    m_records.RemoveAll();
    m_committed = nullptr;
    m_groupOpen = 0;
    m_editing = false;
    // Noted blocks that stay are noted again by their next change.
    for (DrDbBlock* block : m_staleExtents) block->SetExtentsStale(false);
    m_staleExtents.clear();
    m_redo = nullptr;
}

bool DrUndoList::SetRecording(bool on) {
    if (m_groupOpen) return false;
    m_recording = on ? 1 : 0;
    return true;
}

// The uncommitted records are the newest ones (a group not closed, or the
// undone groups marked so): destroyed from the tail, each entity's records
// leave its chain from the newest.
void DrUndoList::DeleteUncommitted() {
    for (CWvObject* tail = m_records.GetTail(); tail && tail != m_committed; tail = m_records.GetTail()) {
        Unchain(static_cast<CUndoRecord*>(tail));
        m_records.DeleteTail();
    }
}

void DrUndoList::BuildIndex() {
    m_refs.Clear();
    for (CWvObject* o = m_records.GetHead(); o; o = o->m_next) {
        ++m_chainVisits;
        auto* r = static_cast<CUndoRecord*>(o);
        if (!PointsAtEntity(r)) continue;
        auto* er = static_cast<CUndoEntityRecord*>(r);
        if (!er->entity) continue;
        CUndoEntityRecord*& newest = m_refs.At(er->entity);
        er->older = newest;
        newest = er;
    }
    m_indexed = true;
}

void DrUndoList::DropIndex() {
    m_refs.Clear();
    m_indexed = false;
}

void DrUndoList::Unchain(CUndoRecord* record) {
    if (!m_indexed || !PointsAtEntity(record)) return;
    auto* r = static_cast<CUndoEntityRecord*>(record);
    if (!r->entity) return;
    CUndoEntityRecord* head = m_refs.Find(r->entity);
    ++m_chainVisits;
    if (head == r) {
        if (r->older)
            m_refs.At(r->entity) = r->older;
        else
            m_refs.Erase(r->entity);
        return;
    }
    for (CUndoEntityRecord* o = head; o; o = o->older) {
        ++m_chainVisits;
        if (o->older == r) {
            o->older = r->older;
            return;
        }
    }
}

void DrUndoList::BeginGroup() {
    m_editing = true;
    if (!m_recording) return;
    // Each operation starts without the index; one that destroys an entity
    // with records makes it again with one walk.
    DropIndex();
    if (m_redo) {
        // New work drops every undone group for good.
        m_committed = m_redo->m_prev;
        DeleteUncommitted();
        m_redo = nullptr;
    }
    CWvObject* tail = m_records.GetTail();
    if (tail && tail->m_type != kUndoEnd) {
        // A group opened and never closed goes with its records.
        DeleteUncommitted();
        tail = m_records.GetTail();
        if (tail && tail->m_type != kUndoEnd) return;
    }
    m_groupOpen = 1;
    Append(new CUndoRecord(kUndoBegin));
}

void DrUndoList::EndGroup() {
    m_groupOpen = 0;
    if (m_editing) {
        // The edit's blocks whose entities moved: one walk each, unless a
        // walk of the edit's own made their extents since.
        m_editing = false;
        std::vector<DrDbBlock*> stale;
        stale.swap(m_staleExtents);
        for (DrDbBlock* block : stale) block->UpdateStaleExtents();
    }
    if (!m_recording) return;
    if (m_redo) {
        // An end without a begin after undo: the undone groups cannot be
        // redone past it, and must not be undone a second time either.
        m_committed = m_redo->m_prev;
        DeleteUncommitted();
        m_redo = nullptr;
    }
    Append(new CUndoRecord(kUndoEnd));
    m_committed = m_records.GetTail();
}

bool DrUndoList::Undo(DrDbBlock* block) {
    m_block = block;
    m_drawing = block ? block->GetDrawing() : nullptr;
    CWvObject* end = m_redo ? m_redo->m_prev : m_records.GetTail();
    if (!end || end->m_type != kUndoEnd) return false;
    m_applying = true;
    for (CWvObject* o = end->m_prev; o; o = o->m_prev) {
        auto* r = static_cast<CUndoRecord*>(o);
        if (r->Kind() == kUndoBegin) {
            m_redo = r;
            break;
        }
        if (r->Kind() != kUndoEnd) Apply(r, true);
    }
    ApplyGroupEnd();
    return true;
}

bool DrUndoList::Redo(DrDbBlock* block) {
    m_block = block;
    m_drawing = block ? block->GetDrawing() : nullptr;
    if (!m_redo) return false;
    m_applying = true;
    for (CWvObject* o = m_redo->m_next; o; o = o->m_next) {
        auto* r = static_cast<CUndoRecord*>(o);
        if (r->Kind() == kUndoEnd) {
            m_redo = static_cast<CUndoRecord*>(r->m_next);
            break;
        }
        if (r->Kind() != kUndoBegin) Apply(r, false);
    }
    ApplyGroupEnd();
    return true;
}

// ---- Recording ----

void DrUndoList::Append(CUndoRecord* record) { m_records.Add(record); }

bool DrUndoList::IsCommitted(const CUndoRecord* record) const {
    for (const CWvObject* o = m_committed; o; o = o->m_prev)
        if (o == record) return true;
    return false;
}

void DrUndoList::AppendRef(CUndoEntityRecord* record) {
    if (DrDbEntity* e = record->entity) {
        e->MarkUndoRecords();
        if (m_indexed) {
            CUndoEntityRecord*& newest = m_refs.At(e);
            record->older = newest;
            newest = record;
        }
    }
    Append(record);
}

void DrUndoList::ForgetEntity(const DrDbEntity* e) {
    if (!e || !e->HasUndoRecords() || m_records.IsEmpty()) return;
    if (!m_indexed) BuildIndex();
    CUndoEntityRecord* newest = m_refs.Find(e);
    if (!newest) return;
    m_refs.Erase(e);
    for (CUndoEntityRecord* r = newest; r; r = r->older) {
        ++m_chainVisits;
        r->entity = nullptr;
    }
}

void DrUndoList::RecordDrwPropInt(int32_t propId, int32_t oldValue, int32_t newValue) {
    auto* r = new CUndoDrwPropVar;
    r->propId = propId;
    r->oldValue = DrUndoValue::Int(oldValue);
    r->newValue = DrUndoValue::Int(newValue);
    Append(r);
}

void DrUndoList::RecordDrwPropDouble(double oldValue, double newValue) {
    auto* r = new CUndoDrwPropVar;
    r->propId = 3064;
    r->oldValue = DrUndoValue::Double(oldValue);
    r->newValue = DrUndoValue::Double(newValue);
    Append(r);
}

void DrUndoList::RecordEntPropDouble(DrDbEntity* e, int32_t propId, double oldValue, double newValue, int32_t index) {
    auto* r = new CUndoEntPropVar(e, kUndoValuePlain);
    r->propId = propId;
    r->doubleValues = 1;
    r->oldValue.d = oldValue;
    r->newValue.d = newValue;
    r->index = index;
    AppendRef(r);
}

void DrUndoList::RecordEntPropInt(DrDbEntity* e, int32_t propId, int32_t oldValue, int32_t newValue) {
    auto* r = new CUndoEntPropVar(e, kUndoValuePlain);
    r->propId = propId;
    r->oldValue.i = oldValue;
    r->newValue.i = newValue;
    AppendRef(r);
}

void DrUndoList::RecordEntPropBool(DrDbEntity* e, int32_t propId, uint8_t oldValue, uint8_t newValue) {
    RecordEntPropInt(e, propId, oldValue, newValue);
}

void DrUndoList::RecordEntPropRef(DrDbEntity* e, int32_t propId, uint64_t oldId, uint64_t newId) {
    auto* r = new CUndoEntPropVar(e, kUndoValuePlain);
    r->propId = propId;
    r->oldValue.i = int64_t(oldId);
    r->newValue.i = int64_t(newId);
    AppendRef(r);
}

void DrUndoList::RecordEntPropText(DrDbEntity* e, int32_t propId, const char16_t* oldText, const char16_t* newText) {
    auto* r = new CUndoEntPropVar(e, kUndoValueText);
    r->propId = propId;
    r->oldValue.text = oldText;
    r->newValue.text = newText;
    AppendRef(r);
}

void DrUndoList::RecordAddEntity(DrDbEntity* e) { AppendRef(new CUndoAddEntity(e)); }

void DrUndoList::RecordPlineVertexDeleted(DrDbEntity* pline, int32_t index, const CGePoint& position,
                                          const DrUndoVertex& vertex) {
    auto* r = new CUndoPlineVer(pline);
    r->vertexIndex = index;
    r->position = position;
    r->subKind = kPlineVertexDeleted;
    r->vertex = vertex;
    AppendRef(r);
}

void DrUndoList::RecordPlineVertex(DrDbEntity* pline, int32_t index, const CGePoint& position,
                                   const DrUndoVertex& vertex) {
    auto* r = new CUndoPlineVer(pline);
    r->vertexIndex = index;
    r->position = position;
    r->subKind = kPlineVertexInserted;
    r->vertex = vertex;
    AppendRef(r);
}

void DrUndoList::RecordPlineReverse(DrDbEntity* pline) {
    auto* r = new CUndoPlineVer(pline);
    r->subKind = kPlineReversed;
    AppendRef(r);
}

void DrUndoList::RecordPlineStartVertex(DrDbEntity* pline, int32_t index, const CGePoint& position,
                                        const CGePoint& formerFirst) {
    auto* r = new CUndoPlineVer(pline);
    r->vertexIndex = index;
    r->position = position;
    r->subKind = kPlineStartChanged;
    r->formerFirst = formerFirst;
    AppendRef(r);
}

void DrUndoList::RecordPlineReduce(DrDbEntity* pline) { AppendRef(new CUndoPlineReduce(pline)); }

void DrUndoList::RecordSelErase(const CWvList& ids) { RecordSelErase(IdsOf(ids)); }

void DrUndoList::RecordSelErase(std::vector<uint64_t> ids, const DrDbBlock* block) {
    auto* r = new CUndoSelEdit;
    r->subKind = kSelEditErase;
    r->ids = std::move(ids);
    r->ids.shrink_to_fit();
    if (block) r->blockId = block->m_id;
    Append(r);
}

bool DrUndoList::IdsAscend(const DrDbBlock& block) { return IdsGrowFrom(block.GetFirstEntity()); }

void DrUndoList::RecordSelMove(const CWvList& ids, double dx, double dy) {
    auto* r = new CUndoSelEdit;
    r->subKind = kSelEditMove;
    r->ids = IdsOf(ids);
    r->pointA = {dx, dy};
    Append(r);
}

void DrUndoList::RecordSelRotate(const CWvList& ids, const CGePoint& base, double angle) {
    auto* r = new CUndoSelEdit;
    r->subKind = kSelEditRotate;
    r->ids = IdsOf(ids);
    r->pointA = base;
    r->value = angle;
    Append(r);
}

void DrUndoList::RecordSelScale(const CWvList& ids, const CGePoint& base, double factor) {
    auto* r = new CUndoSelEdit;
    r->subKind = kSelEditScale;
    r->ids = IdsOf(ids);
    r->pointA = base;
    r->value = factor;
    Append(r);
}

void DrUndoList::RecordSelMirror(const CWvList& ids, const CGePoint& a, const CGePoint& b) {
    auto* r = new CUndoSelEdit;
    r->subKind = kSelEditMirror;
    r->ids = IdsOf(ids);
    r->pointA = a;
    r->pointB = b;
    Append(r);
}

void DrUndoList::RecordSelCopy(const CWvList& ids) {
    auto* r = new CUndoSelCopy;
    r->ids = IdsOf(ids);
    Append(r);
}

void DrUndoList::RecordSelAlign(const CWvList& moves) {
    auto* r = new CUndoSelAlign;
    for (CWvObject* o = moves.GetHead(); o; o = o->m_next) {
        r->ids.push_back(o->m_id);
        r->offsets.push_back(static_cast<CUndoEntMove*>(o)->offset);
    }
    Append(r);
}

void DrUndoList::RecordExplode(const CWvList& values) { RecordExplode(IdsOf(values)); }

void DrUndoList::RecordExplode(const std::vector<uint64_t>& values) {
    auto* r = new CUndoExplode;
    r->values = values;
    Append(r);
}

void DrUndoList::RecordJoin(const CWvList& ids, int32_t mode) {
    auto* r = new CUndoJoin;
    r->mode = mode;
    r->ids = IdsOf(ids);
    Append(r);
}

void DrUndoList::RecordDrawOrder(const DrDbEntity& moved, const DrDbEntity* oldPrev) {
    auto* r = new CUndoDrawOrder;
    r->id = moved.GetId();
    r->oldPrev = oldPrev ? oldPrev->GetId() : 0;
    r->newPrev = moved.m_prev ? static_cast<const DrDbEntity*>(moved.m_prev)->GetId() : 0;
    Append(r);
}

void DrUndoList::RecordDrawSwap(const DrDbEntity& a, const DrDbEntity& b) {
    auto* r = new CUndoDrawOrder;
    r->swap = true;
    r->id = a.GetId();
    r->other = b.GetId();
    Append(r);
}

void DrUndoList::RecordResizeImage(DrDbEntity* image, const DrImageSize& oldSize) {
    auto* r = new CUndoResizeImage(image);
    r->oldSize = oldSize;
    if (image) image->GetImageSize(r->newSize);
    AppendRef(r);
}

void DrUndoList::RecordEntGeometry(DrDbEntity* e, std::vector<uint8_t> before) {
    if (!e) return;
    auto* r = new CUndoEntGeometry(e);
    r->before = std::move(before);
    r->after.resize(size_t(std::max(e->GetGeometrySize(), 0)));
    e->GetGeometry(r->after.data());
    AppendRef(r);
}

void DrUndoList::RecordBlockBasePoint(DrDbBlock* block, const CGePoint& oldPoint) {
    if (!block) return;
    auto* r = new CUndoBlockBase;
    r->blockId = block->m_id;
    r->oldPoint = oldPoint;
    r->newPoint = block->GetBasePoint();
    Append(r);
}

// ---- Applying ----

void DrUndoList::UpdateExtentsOf(DrDbBlock* block) {
    if (!block) return;
    // Each update walks the whole block: a group of many records pays it once.
    if (!m_applying) {
        ++m_extentsWalks;
        block->UpdateExtents(nullptr);
        return;
    }
    if (std::find(m_staleExtents.begin(), m_staleExtents.end(), block) == m_staleExtents.end())
        m_staleExtents.push_back(block);
}

void DrUndoList::NoteExtentsChange(DrDbBlock* block) {
    if (!block || !m_editing || m_applying || block->IsExtentsStale()) return;
    block->SetExtentsStale(true);
    if (std::find(m_staleExtents.begin(), m_staleExtents.end(), block) == m_staleExtents.end())
        m_staleExtents.push_back(block);
}

void DrUndoList::ForgetBlock(const DrDbBlock* block) { std::erase(m_staleExtents, block); }

void DrUndoList::ApplyGroupEnd() {
    m_applying = false;
    for (DrDbBlock* block : m_staleExtents) block->UpdateExtents(nullptr);
    m_extentsWalks += m_staleExtents.size();
    m_staleExtents.clear();
}

void DrUndoList::Apply(CUndoRecord* record, bool undo) {
    switch (record->Kind()) {
    case kUndoDrwProp:
        ApplyDrwProp(*static_cast<CUndoDrwPropVar*>(record), undo);
        break;
    case kUndoEntProp:
        ApplyEntProp(*static_cast<CUndoEntPropVar*>(record), undo);
        break;
    case kUndoAddEntity: {
        DrDbEntity* e = static_cast<CUndoAddEntity*>(record)->entity;
        if (!e) break;
        SetMadeErased(e, undo);
        UpdateExtentsOf(e->GetBlock());
        break;
    }
    case kUndoPlineVer:
        ApplyPlineVer(*static_cast<CUndoPlineVer*>(record), undo);
        break;
    case kUndoEntGeometry:
        ApplyEntGeometry(*static_cast<CUndoEntGeometry*>(record), undo);
        break;
    case kUndoSelEdit:
        ApplySelEdit(*static_cast<CUndoSelEdit*>(record), undo);
        break;
    case kUndoSelCopy: {
        const auto& ids = static_cast<CUndoSelCopy*>(record)->ids;
        EntityFinder find(m_block, ids.size());
        for (uint64_t id : ids) SetMadeErased(find(id), undo);
        UpdateBlockExtents();
        break;
    }
    case kUndoSelAlign: {
        auto& r = *static_cast<CUndoSelAlign*>(record);
        const size_t n = std::min(r.ids.size(), r.offsets.size());
        EntityFinder find(m_block, n);
        for (size_t i = 0; i < n; ++i) {
            DrDbEntity* e = find(r.ids[i]);
            if (!e) continue;
            const double s = undo ? -1.0 : 1.0;
            e->Move(s * r.offsets[i].x, s * r.offsets[i].y);
            e->Regen();
        }
        UpdateBlockExtents();
        break;
    }
    case kUndoExplode: {
        const auto& v = static_cast<CUndoExplode*>(record)->values;
        EntityFinder find(m_block, v.size());
        size_t i = 0;
        while (i + 1 < v.size()) {
            if (DrDbEntity* e = find(v[i])) e->SetErased(!undo);
            const size_t left = v.size() - (i + 2);
            const size_t k = v[i + 1] < left ? size_t(v[i + 1]) : left;
            for (size_t j = 0; j < k; ++j) SetMadeErased(find(v[i + 2 + j]), undo);
            i += 2 + k;
        }
        break;
    }
    case kUndoJoin: {
        auto& r = *static_cast<CUndoJoin*>(record);
        EntityFinder find(m_block, r.ids.size());
        if (r.mode == 0) {
            SetMadeErased(r.ids.empty() ? nullptr : find(r.ids[0]), undo);
            for (size_t i = 1; i < r.ids.size(); ++i)
                if (DrDbEntity* e = find(r.ids[i])) e->SetErased(!undo);
        } else if (r.mode == 1) {
            for (size_t i = 0; i + 1 < r.ids.size(); i += 2) {
                SetMadeErased(find(r.ids[i]), undo);
                if (DrDbEntity* source = find(r.ids[i + 1])) source->SetErased(!undo);
            }
        }
        break;
    }
    case kUndoDrawOrder:
        ApplyDrawOrder(*static_cast<CUndoDrawOrder*>(record), undo);
        break;
    case kUndoResizeImage: {
        auto& r = *static_cast<CUndoResizeImage*>(record);
        if (r.entity) r.entity->SetImageSize(undo ? r.oldSize : r.newSize);
        break;
    }
    case kUndoBlockBase: {
        auto& r = *static_cast<CUndoBlockBase*>(record);
        DrDbBlockTable* table = m_drawing ? m_drawing->GetBlockTable() : nullptr;
        auto* block = table && r.blockId ? static_cast<DrDbBlock*>(table->FindById(r.blockId)) : nullptr;
        if (block) block->SetBasePoint(undo ? r.oldPoint : r.newPoint);
        break;
    }
    default:
        break;
    }
}

void DrUndoList::ApplyDrawOrder(const CUndoDrawOrder& r, bool undo) {
    if (!m_block) return;
    CWvList& list = m_block->GetEntityList();
    DrDbEntity* e = m_block->FindEntityById(r.id);
    if (!e) return;
    if (r.swap) {
        if (DrDbEntity* other = m_block->FindEntityById(r.other)) list.Swap(e, other);
        return;
    }
    const uint64_t prev = undo ? r.oldPrev : r.newPrev;
    if (prev == 0) {
        list.MoveToHead(e);
    } else if (DrDbEntity* after = m_block->FindEntityById(prev)) {
        list.MoveAfter(e, after);
    }
}

void DrUndoList::ApplyDrwProp(CUndoDrwPropVar& r, bool undo) {
    DrDrawing* d = m_drawing;
    if (!d) return;
    const DrUndoValue& v = undo ? r.oldValue : r.newValue;
    switch (r.propId) {
    case kDrwPropWidthDisplayMode: {
        const int32_t present = d->GetWidthDisplayMode();
        if (v.i < 0 || v.i > 2 || v.i == present) return;
        d->SetWidthDisplayMode(int32_t(v.i));
        d->DrwPropChangedInt(3063, present, int32_t(v.i));
        break;
    }
    case kDrwPropWidthScale: {
        const double present = d->GetWidthScale();
        if (!(v.d > 0.0) || v.d == present) return;
        d->SetWidthScale(v.d);
        d->DrwPropChangedDouble(present, v.d);
        break;
    }
    case kDrwPropDefaultWidth: {
        const int32_t present = d->GetDefaultLineWidth();
        if (v.i < 0 || v.i > 32500 || v.i == present) return;
        d->SetDefaultLineWidth(int32_t(v.i));
        d->DrwPropChangedInt(3066, present, int32_t(v.i));
        break;
    }
    default:
        break;
    }
}

void DrUndoList::ApplyEntProp(CUndoEntPropVar& r, bool undo) {
    DrDbEntity* e = r.entity;
    if (!e) return;
    const DrUndoValue v = r.Value(undo);
    if (RestoreCommonRecord(*e, r.propId, v.i)) return;
    if (FindPropEntry(kCommonUndoProps, r.propId)) {
        PropTableRestore(*e, kCommonUndoProps, r.propId, v);
        return;
    }
    e->RestoreUndoProp(r.propId, v, r.index);
    e->Regen();
    UpdateBlockExtents();
}

void DrUndoList::ApplyPlineVer(CUndoPlineVer& r, bool undo) {
    DrDbEntity* e = r.entity;
    if (!e) return;
    const bool insert = (r.subKind == kPlineVertexDeleted) == undo;
    switch (r.subKind) {
    case kPlineVertexDeleted:
    case kPlineVertexInserted:
        if (insert) {
            // The vertex comes back at the recorded index with the rest of
            // its data (an inserted vertex starts with bulge and widths 0).
            if (e->InsertVertexBefore(r.vertexIndex, r.position) && r.vertexIndex >= 0) {
                e->RestoreUndoProp(kUndoVertexArc, DrUndoValue::Double(r.vertex.arc), r.vertexIndex);
                e->RestoreUndoProp(kUndoVertexStartWidth, DrUndoValue::Double(r.vertex.startWidth), r.vertexIndex);
                e->RestoreUndoProp(kUndoVertexEndWidth, DrUndoValue::Double(r.vertex.endWidth), r.vertexIndex);
                e->RestoreUndoProp(kUndoVertexZ, DrUndoValue::Double(r.vertex.z), r.vertexIndex);
            }
        } else if (r.vertexIndex >= 0) {
            e->DeleteVertexAt(r.vertexIndex);
        }
        break;
    case kPlineReversed:
        // Each reversal is its own inverse.
        if (!e->ReverseVertices()) e->ReverseDirection();
        break;
    default: break;
    }
    e->Regen();
    UpdateExtentsOf(e->GetBlock());
}

void DrUndoList::ApplyEntGeometry(CUndoEntGeometry& r, bool undo) {
    DrDbEntity* e = r.entity;
    if (!e) return;
    const std::vector<uint8_t>& target = undo ? r.before : r.after;
    const int64_t want = int64_t(target.size());
    // Each step changes the size by one vertex; a step that fails or changes
    // nothing ends the fitting.
    for (int64_t size = e->GetGeometrySize(); size != want;) {
        const bool done =
            size < want ? e->InsertVertexBefore(-1, CGePoint{}) : (e->DeleteVertexAt(-1) || e->DeleteVertexAt(0));
        const int64_t now = e->GetGeometrySize();
        if (!done || now == size) break;
        size = now;
    }
    if (int64_t(e->GetGeometrySize()) != want) return;
    e->SetGeometry(target.data());
    e->Regen();
    UpdateExtentsOf(e->GetBlock());
}

void DrUndoList::ApplySelEdit(CUndoSelEdit& r, bool undo) {
    DrDbBlock* block = m_block;
    if (r.blockId) {
        DrDbBlockTable* table = m_drawing ? m_drawing->GetBlockTable() : nullptr;
        block = table ? static_cast<DrDbBlock*>(table->FindById(r.blockId)) : nullptr;
    }
    // An erase alone in its group that no host hears changes nothing but the
    // erased flags of the entities found: the walk of the extents follows the
    // finder along the list of the block undone in, while it is hot.
    const bool unheard = !EventHeard(kEventErased) && !EventHeard(kEventEntPropChanged);
    const bool alone = r.subKind == kSelEditErase && block && block == m_block && r.m_prev &&
                       r.m_prev->m_type == kUndoBegin && r.m_next && r.m_next->m_type == kUndoEnd && unheard;
    // Unheard, the erased flags' changes are counted once, after the walk.
    // Nor is each reported while the list applies and records nothing: the
    // report of an unheard flag would only mark the drawing modified, done
    // once after the walk.
    uint64_t changes = 0;
    const bool unreported = unheard && m_applying && !WantsRecords();
    const auto noteUnreported = [&] {
        DrDbEntity::NoteChanges(changes);
        if (unreported && changes && block && !block->GetEventsSuppressed())
            if (DrDrawing* d = block->GetDrawing()) d->MarkModified();
    };
    // Such an erase of many entities, unreported, runs on the workers, and so
    // does the walk of the extents after it.
    if (alone && unreported && EraseInRuns(*block, r.ids, !undo, changes)) {
        noteUnreported();
        ++m_extentsWalks;
        block->UpdateExtents(nullptr);
        return;
    }
    EntityFinder find(block, r.ids.size());
    std::optional<DrDbBlock::ExtentsWalk> walk;
    if (alone) {
        walk.emplace(*block);
        find.Follow(*walk);
    }
    for (uint64_t id : r.ids) {
        DrDbEntity* e = find(id);
        if (!e) continue;
        switch (r.subKind) {
        case kSelEditErase:
            if (unreported)
                e->SetErasedUnreported(!undo, changes);
            else if (unheard)
                e->SetErasedInRun(!undo, changes);
            else
                e->SetErased(!undo);
            continue;
        case kSelEditMove:
            e->Move(undo ? -r.pointA.x : r.pointA.x, undo ? -r.pointA.y : r.pointA.y);
            break;
        case kSelEditRotate:
            e->Rotate(&r.pointA, undo ? -r.value : r.value);
            break;
        case kSelEditScale: {
            if (r.value == 0.0) continue;
            const double k = undo ? 1.0 / r.value : r.value;
            e->Scale(&r.pointA, k, k);
            break;
        }
        case kSelEditMirror:
            e->Mirror(CGeLine{r.pointA.x, r.pointA.y, r.pointB.x, r.pointB.y});
            break;
        default:
            continue;
        }
        e->Regen();
    }
    const bool walked = walk && find.PassRest();
    noteUnreported();
    if (walked) {
        ++m_extentsWalks;
        walk->Finish();
        return;
    }
    UpdateBlockExtents();
}

bool UndoFromHost(DrUndoList& list, DrDbBlock* block, bool redo) {
    if (!block || (list.IsGroupOpen() && list.IsRecording())) return false;
    return redo ? list.Redo(block) : list.Undo(block);
}

bool RecordFromHost(DrUndoList& list, int32_t operation) {
    const bool busy = list.IsGroupOpen() && list.IsRecording();
    switch (operation) {
    case 0:
        if (busy) return false;
        list.BeginGroup();
        return true;
    case 1:
        if (!busy) return false;
        list.EndGroup();
        return true;
    case 2:
        if (list.IsGroupOpen()) return false;
        list.Clear();
        return true;
    default:
        return false;
    }
}

DrUndoGroupScope::DrUndoGroupScope(DrDrawing* drawing) : m_undo(drawing ? drawing->GetUndoList() : nullptr) {
    if (m_undo) m_undo->BeginGroup();
}

DrRecordingPause::DrRecordingPause(DrDrawing* drawing) : m_undo(drawing ? drawing->GetUndoList() : nullptr) {
    if (!m_undo) return;
    m_records = m_undo->WantsRecords();
    m_was = m_undo->IsRecording();
    m_undo->SetRecordingRaw(false);
}

DrRecordingPause::DrRecordingPause(DrDbBlock& block) : DrRecordingPause(block.GetDrawing()) {}
