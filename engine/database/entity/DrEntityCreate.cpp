/*
 * Puts new entities into a block and gives them the drawing's current layer, linetype, colours and
 * widths. DrCreateSetup adds an entity through DrDbBlock::AddEntity and then holds events, and on
 * request undo recording, off while a creator runs its setters. Finish puts both back before
 * ReportCreated reports the entity. The event switch is shared by all of these, so each saves the
 * state it found and restores that, which lets them nest.
 */
#include "database/entity/DrEntityCreate.h"

#include "base/CWvList.h"

#include "database/entity/DrDbEntity.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/undo/DrEvents.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrUndoList.h"
#include "database/undo/DrEntReport.h"
#include "database/entity/DrEntityTraits.h"

DrDbEntity* DrDbBlock::AddEntity(DrDbEntity* entity) {
    if (!entity) return nullptr;
    const bool eventsWere = EventsEnabled();
    m_entities.Add(entity);
    entity->SetBlock(this);
    DrDrawing* d = GetDrawing();
    if (d) entity->SetId(d->NewId());
    SetEventsEnabled(false);
    if (d) {
        if (DrDbSymbolTable* layers = d->GetTable(kTableLayer)) entity->SetLayer(layers->GetCurrentRecord());
        if (DrDbSymbolTable* linetypes = d->GetTable(kTableLinetype))
            entity->SetLinetype(linetypes->GetCurrentRecord());
        const double scale = d->GetCurrentLinetypeScale();
        // A scale out of range is passed over, and the entity keeps the one it was made with.
        if (scale >= 0.001 && scale <= 1000.0) entity->SetLinetypeScaleRaw(float(scale));
        entity->SetColor(d->GetCurrentColor());
        const int32_t width = d->GetCurrentLineWidth();
        if (width >= kWidthDefault && width <= 32500) entity->SetWidthRaw(int16_t(width));
        entity->SetFillColor(d->GetCurrentFillColor());
    }
    // These flags go on the block, not the entity, and tell what kinds of entities it has
    // received.
    if (EntityTypeHas(entity->GetType(), kTraitBlockRef)) SetFlags(GetFlags() | kBlockFlag40);
    if (EntityTypeHas(entity->GetType(), kTraitAttDef)) SetFlags(GetFlags() | kBlockFlagAttributes);
    entity->MarkRegen();
    SetEventsEnabled(eventsWere);
    return entity;
}

DrDbEntity* AddEntityToBlock(DrDbBlock* block, DrDbEntity* entity) {
    if (!entity) return nullptr;
    if (!block) {
        delete entity;
        return nullptr;
    }
    return block->AddEntity(entity);
}

DrDbEntity* PlaceClone(const DrCreateContext& at, DrDbEntity* entity) {
    if (!entity) return nullptr;
    // A member gets only its owner and a place in the list; the id, layer and styles that
    // AddEntity hands out are not applied.
    if (at.members) {
        entity->SetBlock(at.memberOwner);
        at.members->Add(entity);
        return entity;
    }
    return AddEntityToBlock(at.block, entity);
}

DrCreateSetup::DrCreateSetup(const DrCreateContext& at, DrDbEntity* entity, bool switchRecording) : m_at(at) {
    DrDbBlock* block = at.block;
    m_eventsWere = EventsEnabled();
    if (!block) {
        delete entity;
        // Nothing has been switched yet, so Restore must have nothing to undo.
        m_restored = true;
        return;
    }
    m_entity = block->AddEntity(entity);
    if (!m_entity) {
        m_restored = true;
        return;
    }
    DrDrawing* d = block->GetDrawing();
    DrUndoList* undo = d ? d->GetUndoList() : nullptr;
    if (switchRecording && undo) {
        m_switchedRecording = true;
        m_recordingWas = undo->IsRecording();
        undo->SetRecordingRaw(false);
    }
    SetEventsEnabled(false);
}

DrCreateSetup::~DrCreateSetup() { Restore(); }

void DrCreateSetup::Restore() {
    if (m_restored) return;
    // Set at once so that the destructor after Finish does not overwrite a switch changed in
    // between.
    m_restored = true;
    if (m_switchedRecording) {
        DrDrawing* d = m_at.block->GetDrawing();
        if (DrUndoList* undo = d ? d->GetUndoList() : nullptr) undo->SetRecordingRaw(m_recordingWas);
    }
    SetEventsEnabled(m_eventsWere);
}

DrDbEntity* DrCreateSetup::Finish(bool report) {
    // Restored first, so that the report runs under the caller's own event and recording state.
    Restore();
    if (!m_entity || !report) return m_entity;
    return ReportCreated(m_at, m_entity);
}

DrDbEntity* ReportCreated(const DrCreateContext& at, DrDbEntity* entity) {
    if (at.block && entity && at.report) ReportEntityAdded(*entity, at.how);
    return entity;
}

DrQuietScope::DrQuietScope(DrDbBlock* block) : m_events(EventsEnabled()) {
    DrDrawing* d = block ? block->GetDrawing() : nullptr;
    m_undo = d ? d->GetUndoList() : nullptr;
    if (m_undo) {
        m_recording = m_undo->IsRecording();
        m_undo->SetRecordingRaw(false);
    }
    SetEventsEnabled(false);
}

DrQuietScope::~DrQuietScope() {
    // The pointer is kept from the constructor, so the drawing's undo list must outlive this
    // object.
    if (m_undo) m_undo->SetRecordingRaw(m_recording);
    SetEventsEnabled(m_events);
}
