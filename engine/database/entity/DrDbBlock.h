// DrDbBlock: the table record that holds entities: model space (kind 1),
// paper layouts (kind 2) and ordinary block definitions (kind 3). It owns
// its entity list in drawing order, its selection set, its extents and view
// rectangle, the layout settings of model space and paper layouts, and the
// temporary line index used while overlapping lines are removed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/CWvList.h"
#include "database/tables/DrDbTableRecord.h"
#include "database/drawing/DrPaperSize.h"
#include "database/entity/DrSelSet.h"
#include "geometry/CGeRect.h"

class DrDbEntity;
class DrEntityChangeLog;

enum DrBlockKind : uint8_t {
    kBlockModel = 1,
    kBlockLayout = 2,
    kBlockOrdinary = 3,
};

// Block record flags (low bits of the record flags word).
enum : uint32_t {
    kBlockFlagNoReload = 0x2,
    kBlockFlagChanged = 0x4,
    kBlockFlag8 = 0x8,
    kBlockFlag20 = 0x20,
    kBlockFlag40 = 0x40,
    kBlockFlagAttributes = 0x80,
};

// Page and print settings of model space and of a paper layout.
struct DrLayoutInfo {
    static constexpr size_t kNameCapacity = 64;  // 63 characters

    char16_t name[kNameCapacity] = {};
    int32_t unit = 4;       // 1 inches, 4 millimetres, 0 model space
    uint8_t isLayout = 1;
    uint8_t printArea[256] = {};
    CGeRect printWindow{0.0, 0.0, 100.0, 100.0};
    double printOffsetX = 0.0;
    double printOffsetY = 0.0;
    double printScale = 1.0;
    uint8_t printFlags[4] = {0, 1, 1, 0};
    double scaleNumerator = 1.0;
    double scaleDenominator = 1.0;
    uint8_t printSetting = 0;
    int16_t printSetting16 = 1;
    double printValue = 0.0;
    DrPaperSize paper;
    double originX = 0.0;
    double originY = 0.0;
    int16_t layoutNumber = 1;

    void SetName(const char16_t* text);
    // The layout record of the block bytes.
    void Write(CWvStream& stream) const;
    void Read(CWvStream& stream);
};

// Creates an entity of one class, owned by block (not yet in its list).
using DrEntityCreator = DrDbEntity* (*)(DrDbBlock* block);
// The entity classes register themselves by type code; a code without a
// class reads as a custom entity.
void RegisterEntityClass(int16_t type, DrEntityCreator creator);
DrEntityCreator FindEntityClass(int16_t type);

// The block reader's fix-up of read entities, the reload question and the
// block reference access are slots of DatabaseHooks() (database/DrDatabaseHooks.h).

// After a change of e's outline: the hatches of its block that list it as a
// boundary follow (UpdateAssocHatches); nothing unless e is marked as a
// hatch boundary and has a block.
void UpdateHatchesBoundedBy(DrDbEntity* e);

// One cell of the line index.
struct DrLineCell {
    std::vector<DrDbEntity*> entities;
    CGeRect rect;
    // Stores a copy of the references (none for a count of 0).
    void Assign(DrDbEntity* const* refs, size_t count);
};

class DrDbBlock : public DrDbTableRecord {
public:
    static constexpr int kMaxInsUnits = 20;
    // A cell or the spanning list holds fewer lines than this.
    static constexpr size_t kLineCellLimit = 30000;
    // A block with more entities builds a line index before comparing lines.
    static constexpr int kLineIndexThreshold = 3000;

    DrDbBlock(DrDrawing* drawing, uint8_t kind);
    ~DrDbBlock() override;

    // ---- Table record operations ----
    void OnRename(const char16_t* name) override;
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    bool IsStandard() const override { return m_kind == kBlockModel; }
    bool GetPropValue(int id, DrPropValue& value) override;
    bool SetPropValue(int id, const DrPropValue& value) override;

    uint8_t GetKind() const { return m_kind; }
    bool IsModelSpace() const { return m_kind == kBlockModel; }
    bool IsLayout() const { return m_kind == kBlockLayout; }
    bool IsOrdinary() const { return m_kind == kBlockOrdinary; }

    // ---- Entities ----
    CWvList& GetEntityList() { return m_entities; }
    DrDbEntity* GetFirstEntity() const;
    DrDbEntity* GetLastEntity() const;
    // Appends an entity owned by this block.
    DrDbEntity* AppendEntity(DrDbEntity* entity);
    // Deletes every entity (and empties the selection).
    void DeleteEntities();
    int CountEntities() const;
    // The logs watching this block's entities (DrEntityChangeLog::Watch).
    const std::vector<DrEntityChangeLog*>& GetChangeLogs() const { return m_changeLogs; }
    void AttachChangeLog(DrEntityChangeLog* log);
    void DetachChangeLog(DrEntityChangeLog* log);
    DrDbEntity* FindEntityByKey(int32_t key) const;
    DrDbEntity* FindEntityById(uint64_t id) const;

    // ---- Creation ----
    // Appends a new entity, gives it the drawing's next id and stamps it
    // with the drawing's current layer, linetype, linetype scale, colour,
    // width and fill colour (events off meanwhile). Null when it cannot be
    // appended.
    DrDbEntity* AddEntity(DrDbEntity* entity);

    // ---- Content operations ----
    // Replaces the content by clones of the source's entities that are not
    // erased; takes the source's base point and insertion units. Returns the
    // number of source entities, cloned or not.
    int CopyFrom(DrDbBlock* source);
    // Copies the source's entities (with onlyMarked those with flag 0x400)
    // into this block, across drawings when the source belongs to another:
    // the blocks that references use are found by name in this drawing or
    // made and filled there (reloadMode 0 keeps existing ones, 1 refills
    // them, 2 asks). Returns the number copied.
    int CopyEntitiesFrom(DrDbBlock* source, bool clearFirst, bool onlyMarked, int reloadMode, void* window);
    // Empties the selection, then destroys the entities on layer (every
    // entity for none).
    void DeleteEntities(DrDbTableRecord* layer);
    void PurgeErased();
    void DeletePicked();
    // Destroys the last entity and takes back its id; the drawing's next id.
    uint64_t DropLastEntity();
    int CountVisible() const { return CountEntities(); }
    DrDbEntity* CloneEntity(DrDbEntity* entity);
    // Clones of the entities on one layer that go onto another.
    int CopyLayerEntities(DrDbTableRecord* from, DrDbTableRecord* to);
    // Selected entities lose their selection marks; the selection empties.
    void ClearSelectionMarks();
    // A clone takes the source's common properties, flags (without the
    // selection, pick and hatch-boundary marks, with the regeneration mark),
    // extents and extended data.
    static void TakeOverClone(DrDbEntity& clone, const DrDbEntity& source);

    DrSelSet& GetSelSet() { return m_selSet; }
    // Some hatch of the block lists the entity among its boundaries.
    bool IsHatchBoundary(const DrDbEntity* entity) const;
    // Every hatch that lists the entity: an erased entity ends an associative
    // hatch's association; the hatch is regenerated. True when one was found.
    bool UpdateAssocHatches(DrDbEntity* entity);
    bool SelectionIsCurvesOnly() const;

    // ---- Fields ----
    CGePoint GetBasePoint() const { return m_basePoint; }
    void SetBasePoint(const CGePoint& p) { m_basePoint = p; }
    int32_t GetInsUnits() const;
    bool SetInsUnits(int32_t code);
    // Metres per block unit / metres per drawing unit; 1 for equal codes or 0.
    double GetUnitScale() const;
    const CGeRect& GetViewRect() const { return m_viewRect; }
    void SetViewRect(const CGeRect& r) { m_viewRect = r; }
    DrLayoutInfo* GetLayoutInfo() const { return m_layout.get(); }
    const char16_t* GetLayoutName() const;
    // DrPaperSize::Set; false (nothing changed) for a block without layout
    // settings or a refused paper.
    bool SetPaper(int32_t paperId, bool landscape, double width, double height);
    CGeRect GetPaperRect() const;
    // The segment a window shows while a Bezier control point is dragged:
    // from the control point's anchor to it.
    struct RubberBand {
        CGePoint from;
        CGePoint to;
        bool shown = false;
    };
    RubberBand& GetRubberBand() { return m_rubberBand; }
    bool GetEventsSuppressed() const { return m_eventsSuppressed != 0; }
    void SetEventsSuppressed(bool on) { m_eventsSuppressed = on ? 1 : 0; }
    bool HoldsAlphaFills() const { return m_holdsAlpha != 0; }
    void SetHoldsAlphaFills(bool on) { m_holdsAlpha = on ? 1 : 0; }
    uint8_t GetSavedFlag() const { return m_saved; }
    void SetSavedFlag(bool on) { m_saved = on ? 1 : 0; }
    double GetScale() const { return m_scale; }
    void SetScale(double s) { m_scale = s; }

    // ---- Extents and regeneration ----
    const CGeRect& GetExtents() const { return m_extents; }
    CGeRect GetExtentsOrDefault() const;
    bool RegenMarked();
    bool Regen();
    void RegenVisible();
    void ResetExtents();
    // All four extents values to zero (not computed), nothing else.
    void ClearExtents() {
        m_extents = {};
        m_walked.exact = false;
    }
    // With an entity the extents grow by it; without, they are rebuilt.
    void UpdateExtents(DrDbEntity* entity);
    // What UpdateExtents(nullptr) makes of a block whose entities are all
    // erased, without the walk over them: empty (a layout's, its paper).
    void UpdateExtentsNoneStanding();
    // The walk of UpdateExtents(nullptr), given the entities by a walk of
    // the caller's own: each entity of the block once, in the list's order,
    // as it stands when Finish makes the extents (what UpdateExtents(nullptr)
    // makes then). The first kRun entities are gathered as they are added;
    // with workers (DatabaseHooks().parallelFor), the rest only at Finish, in
    // runs of kRun split over them, which make the same extents to the bit
    // (a run of erased entities alone is passed over).
    class ExtentsWalk {
    public:
        static constexpr uint64_t kRun = 8192;

        explicit ExtentsWalk(DrDbBlock& block);
        void Add(const DrDbEntity* e);
        // In place of Add for each entity: with workers, while the block's
        // entity runs hold (GetEntityRuns, the list unchanged since), every
        // run is gathered on them at Finish, none walked here first; true.
        // Otherwise nothing is added, false.
        bool AddRuns();
        void Finish();

    private:
        void GatherRuns();

        DrDbBlock& m_block;
        CGeRect m_rect;
        bool m_any = false;
        bool m_exact = true;
        bool m_split;
        uint64_t m_count = 0;
        const DrDbEntity* m_first = nullptr;
        // The entities before the first run, gathered as they were added.
        uint64_t m_runsFrom = kRun;
        bool m_runsGiven = false;
        // The runs after the first kRun entities (all of them, given by
        // AddRuns): each one's first entity, and whether one of them stands.
        struct Run {
            const DrDbEntity* first;
            bool standing;
        };
        std::vector<Run> m_runs;
    };
    // The list in runs of kEntityRun entities, for work split over threads
    // that would otherwise walk the list to find where each run starts: the
    // first entity of each run (the list's head first, the last run holds
    // the rest) and the number of entities. The walks of the whole list note
    // them (the extents walks); where the list changed since, one walk finds
    // them now. They hold until the list changes. Empty for an empty list.
    static constexpr uint64_t kEntityRun = ExtentsWalk::kRun;
    // The fewest runs that work on the list's entities (a select all, the
    // undo of an erase) is split into for the workers: on fewer the workers
    // gain little and leave the entities in their caches for whatever the
    // calling thread does with them next (the close after a select all,
    // erase and undo took three to five times as long at 10,000 lines and
    // half as long again at 100,000).
    static constexpr size_t kFewestSplitRuns = 16;
    struct EntityRuns {
        std::vector<DrDbEntity*> firsts;
        uint64_t count = 0;
    };
    const EntityRuns& GetEntityRuns();
    // The runs kept hold: the list has not changed since they were noted.
    bool EntityRunsHold() const { return m_runsKept && m_runsList == m_entities.GetChangeCount(); }
    // Every change log of the block that takes notes would overflow with
    // notes more of different entities (those of a run that tells none of
    // them each change): they overflow now, true; otherwise nothing changes,
    // false.
    bool OverflowChangeLogs(uint64_t notes);
    // An entity of the block changed where it lies (or joined, or left)
    // inside an edit's undo group: the extents are stale until that group
    // ends or a walk makes them again (UpdateExtents(nullptr), Regen).
    bool IsExtentsStale() const { return m_extentsStale != 0; }
    void SetExtentsStale(bool on) {
        m_extentsStale = on ? 1 : 0;
        if (on) m_walked.exact = false;
    }
    // RegenMarked for stale extents (the entities marked for regeneration
    // regenerated, the extents made again); nothing when they are not stale.
    void UpdateStaleExtents();
    // The walks over the entities that gathered the extents (a measure of
    // that work, for tests; RegenMarked's pass that regenerated something
    // gathers nothing and hands over to UpdateExtents(nullptr)).
    uint64_t GetExtentsWalks() const { return m_extentsWalks; }
    // The extents are what a walk makes of the entities and none standing
    // needs regenerating, as the last walk (or the erase of them all) found
    // and nothing changed since: no entity, the entity list nor a table
    // record's flags. RegenMarked then has nothing to do and walks nothing
    // (not for a layout, whose extents follow its paper).
    bool ExtentsWalked() const;
    bool IsAllRegenerated() const { return m_allRegenerated != 0; }

    // ---- Picking ----
    // While the engine-wide pick tolerance is above 0, the host may reject
    // a hit through event 152, which names the picking window.
    int PickByRect(const CGeRect& rect, bool crossing, bool insideFill);
    void SetPickingWindow(void* window) { m_pickingWindow = window; }
    void* GetPickingWindow() const { return m_pickingWindow; }
    // The topmost entity the rectangle hits. With refused given the first
    // hit ends the walk, and a refusal by the host's filter gives null with
    // refused set; without it the walk passes refused entities by.
    DrDbEntity* PickEntity(const CGeRect& rect, double margin, bool* refused = nullptr);
    static constexpr int kFindAtMax = 8;
    int FindEntitiesAt(const CGeRect& rect, bool crossing, bool insideFill, DrDbEntity** out);
    // The intersection with segment inside the aperture, over every visible,
    // non-erased entity that crosses the aperture, nearest to its centre;
    // false when there is none (or no intersector is installed).
    bool NearestIntersectionInAperture(const CGeLine& segment, const CGeRect& aperture, CGePoint& out);

    // ---- Whole-block operations (non-erased entities) ----
    void MoveAll(double dx, double dy);
    // Both factors must be above 0.
    void ScaleEntities(const CGePoint& base, double sx, double sy);
    void RotateAll(const CGePoint& base, double angle);
    void MirrorAll(const CGeLine& line);
    // Shows every hidden entity again; returns their count.
    int UnhideAll();
    int EraseTinyCurves(double length, bool selectedOnly);
    // Sum of the distances between the extents centres of consecutive
    // entities on the layer.
    double LayerPathLength(const DrDbTableRecord* layer) const;
    // Erases lines that lie on other lines and trims partial overlaps;
    // true when anything was deleted or clipped.
    bool DeleteOverlappingLines(double tolerance, int& deleted, int& clipped);

    // ---- Draw order ----
    // Grouping by layer shows a progress box over progressOwner (a native
    // window) once this many entities have been distributed.
    static constexpr int64_t kOrderProgressThreshold = 10000;
    // By the order keys (unsigned, stable), or grouped by layer in the order
    // of the layer table, each layer's entities in their previous order.
    void OrderEntities(bool byLayer, void* progressOwner = nullptr);

    // ---- Line index ----
    bool BuildLineIndex();
    void ClearLineIndex();
    double GetLineCellSize() const { return m_cellSize; }
    uint64_t GetLineColumns() const { return m_columns; }
    uint64_t GetLineRows() const { return m_rows; }
    const std::vector<DrLineCell>& GetLineCells() const { return m_cells; }
    const std::vector<DrDbEntity*>& GetSpanningLines() const { return m_spanning; }

    // ---- Active viewports ----
    // Model space keeps the records of the layout viewports that are active
    // in it; the viewport classes own the item type and its operations.
    CWvList& GetActVportList() { return m_actVports; }

    // ---- Shape editing ----
    // The shape entity whose members the block holds while it is edited,
    // and its base point; the entity layer's BeginShapeEdit and EndShapeEdit
    // set and clear them.
    DrDbEntity* GetEditedShape() const { return m_editedShape; }
    const CGePoint& GetEditedShapeBase() const { return m_editedShapeBase; }
    void SetEditedShape(DrDbEntity* shape, const CGePoint& base) {
        m_editedShape = shape;
        m_editedShapeBase = base;
    }

    static bool IsBlock(const DrDbTableRecord* record) {
        return record && record->GetTableType() == 10;
    }

protected:
    const char16_t* GetLayoutDisplayName() const override;

private:
    bool PassesPickRules(DrDbEntity* e) const;
    bool HostRejectsPick(DrDbEntity* e, const CGeRect& rect, bool crossing, bool insideFill);
    void SetExtentsAndNotify(const CGeRect& r);
    void FixViewRect();
    bool ReadEntities(CWvStream& stream, int32_t count);
    void SetUpReadClipRect(DrDbEntity& entity);
    void ApplyReadFixup(DrDbEntity& entity);
    // Compares line p with line q; false once p is erased.
    bool CompareLines(DrDbEntity* p, DrDbEntity* q, double tol, int& deleted, int& clipped);

    uint8_t m_kind;
    CGePoint m_basePoint;
    // Declared before the entities: it outlives their destruction.
    std::vector<DrEntityChangeLog*> m_changeLogs;
    CWvList m_entities;
    CWvList m_secondList;
    int32_t m_insUnits = 0;
    DrSelSet m_selSet;
    CGeRect m_extents;
    CGeRect m_viewRect;
    std::unique_ptr<DrLayoutInfo> m_layout;
    uint8_t m_allRegenerated = 0;
    uint8_t m_eventsSuppressed = 0;
    uint8_t m_extentsStale = 0;
    uint64_t m_extentsWalks = 0;
    // The change counts when the extents were last walked, and whether that
    // walk found them exact (nothing standing to regenerate).
    struct WalkStamp {
        uint64_t entities = 0, list = 0, records = 0;
        bool exact = false;
    };
    WalkStamp StampNow() const;
    WalkStamp m_walked;
    // Kept as a walk of the whole list found them, the list's change count
    // then beside them.
    void KeepEntityRuns(EntityRuns&& runs, uint64_t listChanges);
    EntityRuns m_runs;
    uint64_t m_runsList = 0;
    bool m_runsKept = false;
    RubberBand m_rubberBand;
    double m_scale = 1.0;
    uint8_t m_holdsAlpha = 0;
    uint8_t m_saved = 0;
    void* m_pickingWindow = nullptr;

    double m_cellSize = 0.0;
    uint64_t m_columns = 0;
    uint64_t m_rows = 0;
    std::vector<DrLineCell> m_cells;
    std::vector<DrDbEntity*> m_spanning;
    CGeRect m_indexExtents;
    CWvList m_actVports;
    DrDbEntity* m_editedShape = nullptr;
    CGePoint m_editedShapeBase;
};
