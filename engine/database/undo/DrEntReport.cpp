// Entity change reports: see DrEntReport.h.
#include "database/undo/DrEntReport.h"

#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrEntityTraits.h"
#include "database/entity/DrEntPropIds.h"
#include "database/undo/DrEvents.h"
#include "database/undo/DrUndoList.h"

namespace {

DrEntReportListener*& Listener() {
    static DrEntReportListener* listener = nullptr;
    return listener;
}

// The drawing records a change (host event, undo record, modified flag)
// when the entity belongs to one and its block records; false while the
// block records nothing. The common properties stop here: they mark nothing
// for regeneration, and the listener, which follows what entities
// regenerate and join, does not hear them.
template <class Record>
bool ReportCommon(DrDbEntity& e, Record record) {
    if (EntRecordsNothing(e)) return false;
    if (DrDrawing* d = e.GetDrawing()) record(*d);
    return true;
}

// A change that may move what the entity covers: inside an edit's undo
// group the block's extents are made again once, when the group ends.
void NoteExtentsChange(DrDbBlock* block) {
    if (!block || block->IsExtentsStale()) return;
    DrDrawing* d = block->GetDrawing();
    if (DrUndoList* undo = d ? d->GetUndoList() : nullptr) undo->NoteExtentsChange(block);
}
void NoteExtentsChange(const DrDbEntity& e) { NoteExtentsChange(e.GetBlock()); }

// Every other property report: recorded, then the listener hears of it and
// the entity is marked for regeneration.
template <class Record>
void Report(DrDbEntity& e, Record record, DrEntReported heard) {
    if (!ReportCommon(e, record)) return;
    NoteExtentsChange(e);
    if (DrEntReportListener* listener = Listener()) listener->Reported(heard);
    if (!EntityTypeHas(e.GetType(), kTraitNoRegenMark)) e.MarkRegen();
}

DrEntReported Heard(char kind, DrDbEntity& e, int32_t id, double oldValue, double newValue, int32_t index = 0) {
    return DrEntReported{kind, &e, id, oldValue, newValue, index, {}, {}};
}

}  // namespace

DrEntReportListener* SetEntReportListener(DrEntReportListener* listener) {
    DrEntReportListener* previous = Listener();
    Listener() = listener;
    return previous;
}

bool EntRecordsNothing(const DrDbEntity* e) {
    if (!e) return true;
    const DrDbBlock* block = e->GetBlock();
    return block && block->GetEventsSuppressed();
}

void ReportPropDouble(DrDbEntity& e, int32_t id, double oldValue, double newValue, int32_t index) {
    Report(e, [&](DrDrawing& d) { d.EntPropChangedDouble(&e, id, oldValue, newValue, index); },
           Heard('d', e, id, oldValue, newValue, index));
}

void ReportPropInt(DrDbEntity& e, int32_t id, int32_t oldValue, int32_t newValue) {
    Report(e, [&](DrDrawing& d) { d.EntPropChangedInt(&e, id, oldValue, newValue); },
           Heard('i', e, id, oldValue, newValue));
}

void ReportCommonDouble(DrDbEntity& e, int32_t id, double oldValue, double newValue) {
    ReportCommon(e, [&](DrDrawing& d) { d.EntPropChangedDouble(&e, id, oldValue, newValue, 0); });
}

void ReportCommonInt(DrDbEntity& e, int32_t id, int32_t oldValue, int32_t newValue) {
    ReportCommon(e, [&](DrDrawing& d) { d.EntPropChangedInt(&e, id, oldValue, newValue); });
}

void ReportCommonBool(DrDbEntity& e, int32_t id, bool oldValue, bool newValue) {
    if (ReportCommon(e, [&](DrDrawing& d) { d.EntPropChangedBool(&e, id, oldValue ? 1 : 0, newValue ? 1 : 0); }) &&
        (id == kEntPropErased || id == kEntPropHidden))
        NoteExtentsChange(e);
}

void ReportErasedRun(DrDbBlock& block) {
    if (block.GetEventsSuppressed()) return;
    DrDrawing* d = block.GetDrawing();
    if (!d) return;
    // Each entity's raises, unheard, would only have cleared the answer.
    SetEventAnswer(0);
    d->MarkModified();
    NoteExtentsChange(&block);
}

void ReportCommonRef(DrDbEntity& e, int32_t id, uint64_t oldId, uint64_t newId) {
    // A layer may be off: the entity leaves the extents or joins them.
    if (ReportCommon(e, [&](DrDrawing& d) { d.EntPropChangedRef(&e, id, oldId, newId); }) && id == kEntPropLayer)
        NoteExtentsChange(e);
}

void ReportPropBool(DrDbEntity& e, int32_t id, bool oldValue, bool newValue) {
    Report(e, [&](DrDrawing& d) { d.EntPropChangedBool(&e, id, oldValue ? 1 : 0, newValue ? 1 : 0); },
           Heard('b', e, id, oldValue ? 1 : 0, newValue ? 1 : 0));
}

void ReportPropRef(DrDbEntity& e, int32_t id, uint64_t oldId, uint64_t newId) {
    Report(e, [&](DrDrawing& d) { d.EntPropChangedRef(&e, id, oldId, newId); },
           Heard('r', e, id, double(oldId), double(newId)));
}

void ReportPropText(DrDbEntity& e, int32_t id, const std::u16string& oldText, const std::u16string& newText) {
    DrEntReported heard = Heard('t', e, id, double(oldText.size()), double(newText.size()));
    heard.oldText = oldText;
    heard.newText = newText;
    Report(e, [&](DrDrawing& d) { d.EntPropChangedText(&e, id, oldText.c_str(), newText.c_str()); }, heard);
}

void ReportEntityAdded(DrDbEntity& e, DrAddedReport how) {
    if (DrDrawing* d = e.GetDrawing()) d->EntityAdded(&e, how.ownGroup, how.hostEvent);
    NoteExtentsChange(e);
    if (DrEntReportListener* listener = Listener()) listener->Reported(Heard('a', e, 0, 0, 0));
}
