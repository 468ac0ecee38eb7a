// The setup bracket of the typed creators: the new entity is added to its
// block, its class setters run with events (and, for most creators, undo
// recording) switched off, and a complete creator then reports it once,
// finished, as added.
#pragma once

#include "database/entity/DrCreateContext.h"
#include "database/entity/DrDbBlock.h"

class DrDbEntity;
class DrUndoList;

// Adds the entity to the block (DrDbBlock::AddEntity: next id, the drawing's
// current layer and styles, regeneration mark); deletes it and answers null
// without a block.
DrDbEntity* AddEntityToBlock(DrDbBlock* block, DrDbEntity* entity);
// A new clone joins the context's member list while it has one (belonging
// to its member owner), otherwise its block through AddEntityToBlock; null
// (and the clone deleted) on failure.
DrDbEntity* PlaceClone(const DrCreateContext& at, DrDbEntity* entity);

class DrCreateSetup {
public:
    // Adds entity to the context's block (deleted when it cannot be added);
    // then switches events off and, when switchRecording, the drawing's undo
    // recording.
    DrCreateSetup(const DrCreateContext& at, DrDbEntity* entity, bool switchRecording = true);
    // Restores what Finish has not restored yet.
    ~DrCreateSetup();
    DrCreateSetup(const DrCreateSetup&) = delete;
    DrCreateSetup& operator=(const DrCreateSetup&) = delete;

    // The added entity, or null when adding failed.
    DrDbEntity* Entity() const { return m_entity; }
    // Restores recording and events; with report, reports the entity as
    // added as the context says (ReportCreated).
    DrDbEntity* Finish(bool report = true);

private:
    void Restore();

    DrCreateContext m_at;
    DrDbEntity* m_entity = nullptr;
    bool m_eventsWere = true;
    bool m_switchedRecording = false;
    bool m_recordingWas = true;
    bool m_restored = false;
};

// Events and the drawing's undo recording off for the lifetime of the
// object; both are put back as they were.
class DrQuietScope {
public:
    explicit DrQuietScope(DrDbBlock* block);
    ~DrQuietScope();
    DrQuietScope(const DrQuietScope&) = delete;
    DrQuietScope& operator=(const DrQuietScope&) = delete;

private:
    bool m_events;
    DrUndoList* m_undo = nullptr;
    bool m_recording = true;
};
