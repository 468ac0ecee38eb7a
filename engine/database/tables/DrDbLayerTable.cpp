/*
 * Adds, imports, renames, deletes and isolates a drawing's layers, and stores its layer states.
 * Methods that change names or membership finish by bringing the name indexes up to date and then
 * raising the table event; AddBlankLayer does neither. Before a single layer is deleted, the
 * entities of every block are searched for users, whereas ClearAll detaches the entities instead.
 * Isolation relies on the on state that each layer saves for itself, so m_isolated must not
 * outlive its layer.
 */
#include "database/tables/DrDbLayerTable.h"

#include <unordered_set>

#include "base/CWvStream.h"
#include "database/props/Color.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/tables/DrDbLayer.h"
#include "database/styles/DrDbLinetype.h"
#include "database/styles/DrDbLinetypeTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/tables/DrLayStates.h"
#include "database/tables/DrTableNames.h"
#include "database/tables/DrTableType.h"

namespace {

DrDbLayer* AsLayer(CWvObject* o) { return static_cast<DrDbLayer*>(o); }

// The link to the next entity is read after fn returns, so fn may change an entity but must not
// remove it from its list.
template <class Fn>
void ForEachEntity(DrDrawing* d, Fn fn) {
    DrDbSymbolTable* blocks = d ? d->GetTable(kTableBlock) : nullptr;
    if (!blocks) return;
    for (DrDbTableRecord* r = blocks->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
        for (CWvObject* o = static_cast<DrDbBlock*>(r)->GetEntityList().GetHead(); o; o = o->m_next)
            fn(static_cast<DrDbEntity*>(o));
}

}  // namespace

DrDbLayerTable::DrDbLayerTable(DrDrawing* drawing) : DrDbSymbolTable(drawing, kTableLayer) {}

DrDbLayerTable::~DrDbLayerTable() = default;

DrDbLayer* DrDbLayerTable::GetCurrentLayer() const { return static_cast<DrDbLayer*>(GetCurrentRecord()); }

void DrDbLayerTable::RaiseTableEvent(int32_t a, int32_t b) {
    (void)a;
    (void)b;
    // Event number 0 stands for the table as a whole; both arguments are ignored.
    if (DrDrawing* d = GetDrawing()) d->OnLayerEvent(0);
}

DrDbLayer* DrDbLayerTable::AddLayer(const char16_t* name, int32_t color, DrDbTableRecord* linetype,
                                    int32_t lineWeight) {
    char16_t text[DrDbTableRecord::kNameCapacity];
    // The name is settled before anything is allocated, so a refusal leaves the table untouched.
    if (!ChooseNewRecordName(*this, name, u"Layer", kMaxDefaultNames, text)) return nullptr;
    DrDrawing* d = GetDrawing();
    if (!linetype && d)
        if (auto* linetypes = static_cast<DrDbLinetypeTable*>(d->GetTable(kTableLinetype)))
            linetype = linetypes->FindContinuous();
    auto* layer = new DrDbLayer(d, color, linetype, lineWeight);
    // The mark must be taken before Add, since TakeNamedRecord uses it together with the finished,
    // named layer.
    const IndexMark mark = MarkIndexes();
    Add(layer);
    // The first layer of an empty table becomes current; later ones leave the current layer alone.
    if (!GetCurrentRecord()) SetCurrentRecord(layer);
    if (d) layer->SetId(d->NewId());
    layer->SetOn(true);
    // The name is free (chosen above) and the new layer is no standard one
    // yet, so it is named at once; the indexes take it without a rebuild.
    if (text[0]) layer->SetName(text);
    TakeNamedRecord(mark, layer);
    RaiseTableEvent();
    return layer;
}

DrDbLayer* DrDbLayerTable::CreateStandardLayer() {
    if (FindByName(u"0")) return nullptr;
    return AddLayer(u"0", kColorForeground, nullptr, -3);
}

DrDbLayer* DrDbLayerTable::AddBlankLayer() {
    auto* layer = new DrDbLayer(GetDrawing(), kColorForeground, nullptr, -3);
    Add(layer);
    return layer;
}

DrDbLayer* DrDbLayerTable::ImportLayer(const DrDbLayer& source) {
    // An existing layer of that name wins and is returned unchanged; the source's properties are
    // not merged into it.
    if (DrDbTableRecord* r = FindByName(source.GetName())) return AsLayer(r);
    DrDbLayer* layer = AddLayer(source.GetName(), kColorForeground, nullptr, -3);
    if (!layer) return nullptr;
    // Remembered as the fallback: CopyProps below overwrites it with the source's pointer, and it
    // is put back if no linetype can be imported.
    DrDbTableRecord* linetype = layer->GetLinetype();  // Continuous
    DrDrawing* d = GetDrawing();
    auto* linetypes = d ? static_cast<DrDbLinetypeTable*>(d->GetTable(kTableLinetype)) : nullptr;
    if (linetypes && source.GetLinetype())
        if (DrDbTableRecord* lt = linetypes->ImportLinetype(*static_cast<DrDbLinetype*>(source.GetLinetype())))
            linetype = lt;
    layer->CopyBase(source);
    layer->CopyProps(source);
    // Never keep the other drawing's linetype record.
    layer->ReplaceLinetype(linetype);
    layer->SetScratchValue(source.GetScratchValue());
    layer->SetScratchCount(source.GetScratchCount());
    return layer;
}

bool DrDbLayerTable::RenameLayer(DrDbLayer* layer, const char16_t* name) {
    if (!layer || !name || layer->IsStandard()) return false;
    // The search also finds the layer itself, so changing only the letter case, "Wall" to "WALL",
    // is refused.
    if (FindByName(name)) return false;
    // An empty name that passes the search keeps the old name, yet the index is still rebuilt and
    // the call succeeds.
    if (name[0]) layer->SetName(name);
    BuildSortedIndex();
    RaiseTableEvent();
    return true;
}

bool DrDbLayerTable::IsLayerUsed(const DrDbLayer* layer) const {
    bool used = false;
    // Once a user is found the comparisons stop, but the walk still runs through every block. Each
    // call costs a pass over the whole drawing.
    ForEachEntity(GetDrawing(), [&](DrDbEntity* e) { used = used || e->GetLayer() == layer; });
    return used;
}

void DrDbLayerTable::DeleteRecord(DrDbLayer* layer) {
    // The isolated layer is forgotten first, or IsolateLayer would later compare against a deleted
    // record. Callers rebuild the sorted index themselves.
    if (m_isolated == layer) m_isolated = nullptr;
    RemoveCurrentFirst(layer);
}

bool DrDbLayerTable::DeleteLayer(DrDbLayer* layer) {
    if (!layer || !Contains(layer) || IsLayerUsed(layer)) return false;
    DeleteRecord(layer);
    BuildSortedIndex();
    RaiseTableEvent();
    return true;
}

void DrDbLayerTable::PurgeDeleted() {
    for (DrDbTableRecord* r = GetFirstRecord(); r;) {
        // The successor is fetched first because the record may be gone after DeleteRecord.
        DrDbTableRecord* next = NextRecord(r);
        auto* layer = AsLayer(r);
        // The cheap mark is tested before the search through the drawing. A marked layer still in
        // use stays in the table.
        if (layer->IsDeleted() && !IsLayerUsed(layer)) DeleteRecord(layer);
        r = next;
    }
    // One rebuild and one event after the loop serve all deletions together.
    BuildSortedIndex();
    RaiseTableEvent();
}

void DrDbLayerTable::ClearAll() {
    ForEachEntity(GetDrawing(), [&](DrDbEntity* e) {
        // Entities let go of their layers while the records still exist, as Contains has to look
        // them up; after RemoveAll the pointers would dangle.
        if (e->GetLayer() && Contains(e->GetLayer())) e->SetLayer(nullptr);
    });
    m_isolated = nullptr;
    RemoveAll();
    SetCurrentRecord(nullptr);
    BuildSortedIndex();
    RaiseTableEvent();
}

DrDbLayer* DrDbLayerTable::SetCurrent(DrDbLayer* layer) {
    // Null leaves the current layer as it is and is handed back to the caller.
    if (layer) SetCurrentRecord(layer);
    return layer;
}

bool DrDbLayerTable::SetCurrentByName(const char16_t* name) {
    DrDbTableRecord* r = FindByName(name);
    if (r) SetCurrentRecord(r);
    return r != nullptr;
}

bool DrDbLayerTable::SetCurrentBySerial(int64_t serial) {
    DrDbTableRecord* r = FindBySerial(serial);
    if (r) SetCurrentRecord(r);
    return r != nullptr;
}

DrDbLayer* DrDbLayerTable::FindStandard() const {
    // The flag decides, not the name; with several flagged layers the first in list order is
    // returned.
    for (DrDbTableRecord* r = GetFirstRecord(); r; r = NextRecord(r))
        if (r->GetFlags() & kLayerFlagStandard) return AsLayer(r);
    return nullptr;
}

void DrDbLayerTable::IsolateLayer(DrDbLayer* layer) {
    if (m_isolated) {
        // Any running isolation is undone first, so the states saved below are the user's and not
        // those of the isolation. With A on, B off and C on, isolating B and then C first restores
        // on, off, on, saves that, and then shows only C. Isolating C again restores and stops.
        for (DrDbTableRecord* r = GetFirstRecord(); r; r = NextRecord(r)) AsLayer(r)->SetOn(AsLayer(r)->GetSavedOn() == 1);
        if (layer == m_isolated) {
            m_isolated = nullptr;
            return;
        }
    }
    m_isolated = layer;
    if (!layer) return;
    // Every state is saved before the next loop starts switching layers. Each SetOn there raises a
    // layer event.
    for (DrDbTableRecord* r = GetFirstRecord(); r; r = NextRecord(r)) {
        DrDbLayer* l = AsLayer(r);
        l->SetSavedOn(l->IsOn() ? 1 : 0);
    }
    for (DrDbTableRecord* r = GetFirstRecord(); r; r = NextRecord(r)) AsLayer(r)->SetOn(r == layer);
}

DrLayStates* DrDbLayerTable::AddState() {
    // One above the highest id in the list keeps the new state's id unique among them.
    auto* state = new DrLayStates(m_states.GetMaxId() + 1);
    m_states.Add(state);
    return state;
}

DrLayStates* DrDbLayerTable::FirstState() const { return static_cast<DrLayStates*>(m_states.GetHead()); }

DrLayStates* DrDbLayerTable::NextState(const DrLayStates* state) {
    return state ? static_cast<DrLayStates*>(state->m_next) : nullptr;
}

void DrDbLayerTable::ValidateStates() {
    std::unordered_set<uint64_t> seen;
    // The first state with an id keeps it and later ones are cleared: ids 5, 7, 5 become 5, 7, 0,
    // and the last is then deleted.
    for (CWvObject* o = m_states.GetHead(); o; o = o->m_next)
        if (!seen.insert(o->m_id).second) o->ClearId();
    m_states.DeleteZeroIds();
    for (DrLayStates* s = FirstState(); s; s = NextState(s)) s->ResolveEntries(*this);
}

void DrDbLayerTable::WriteStates(CWvStream& stream) const {
    stream.WriteInt32(m_states.GetCount());
    for (DrLayStates* s = FirstState(); s; s = NextState(s)) s->Write(stream);
}

bool DrDbLayerTable::ReadStates(CWvStream& stream) {
    // Reading replaces the present states rather than adding to them.
    m_states.RemoveAll();
    const int32_t count = stream.ReadInt32();
    // A negative count marks the stream as failed, so the loop does not start.
    if (count < 0) stream.SetError();
    for (int32_t i = 0; i < count && !stream.HasError(); ++i) {
        auto* state = new DrLayStates();
        if (!state->Read(stream)) {
            // A state that fails to read is not yet owned by the list and must be freed here;
            // those read before it remain.
            delete state;
            break;
        }
        m_states.Add(state);
    }
    return !stream.HasError();
}
