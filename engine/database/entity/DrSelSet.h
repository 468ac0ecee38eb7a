// The selection set of a block: its selected entities (DrEntPtr items, in
// the order of selection) and the grips built on them (DrGrip items).
#pragma once

#include <cstdint>

#include "base/CWvList.h"
#include "base/CWvObjectRun.h"
#include "geometry/CGePoint.h"

class DrDbBlock;
class DrDbEntity;

// A list item that refers to a selected entity; its id is the entity's.
class DrEntPtr final : public CWvObject {
public:
    explicit DrEntPtr(DrDbEntity* entity);
    // One of a run (base/CWvObjectRun.h).
    DrEntPtr(PoolMarked key, DrDbEntity* entity) noexcept;
    DrEntPtr* Next() const { return static_cast<DrEntPtr*>(m_next); }
    DrDbEntity* entity = nullptr;
};
// Its destructor has nothing to do but the live mark: runs of items are freed
// at once.
template <>
inline constexpr bool kPlainObjectRun<DrEntPtr> = true;

// Grip marker kinds.
enum : uint8_t {
    kGripSquare = 0,
    kGripRotation = 1,
};

// One grip: a point of an entity (or of the selection box) the user drags.
struct DrGrip : public CWvObject {
    DrGrip() : CWvObject(0, 0, 0) {}
    DrGrip* Next() const { return static_cast<DrGrip*>(m_next); }

    // Where the marker is drawn and hit, for the unit length u and the grip
    // size g in pixels.
    CGePoint GetMarkerPos(double u, double g) const;

    DrDbEntity* entity = nullptr;  // none for box grips
    int32_t index = 0;             // GetGripPoint / MoveGrip index, or box index
    CGePoint point;
    CGePoint refPoint;
    uint8_t kind = kGripSquare;
    double angle = 0.0;
    double value = 0.0;
    uint8_t flag = 0;
    uint8_t locked = 0;
    int32_t classValue = 0;
};

class DrSelSet {
public:
    // A straight polyline above this many vertices gets plain vertex grips.
    static constexpr uint64_t kPlainGripVertexCount = 3000;
    static constexpr int kBoxGripCount = 10;

    DrSelSet() = default;
    DrSelSet(const DrSelSet&) = delete;
    DrSelSet& operator=(const DrSelSet&) = delete;

    void SetOwner(DrDbBlock* block) { m_owner = block; }
    DrDbBlock* GetOwner() const { return m_owner; }

    // Empty lists, counts 0, box mode off (owner kept).
    void Init();
    void Destroy() { Init(); }

    // Select: false when already selected. Unselect: false when not selected.
    bool SetSelected(DrDbEntity* entity, bool select);
    // SetSelected(e, true) for first and each entity after it (Next) that is
    // not selected, in that order, the entities' change count raised once
    // for the run: the number selected. From the head of a large owner's
    // list, the work is split over the workers (DatabaseHooks().parallelFor)
    // in the owner's runs of entities.
    int64_t SelectFrom(DrDbEntity* first);
    // Clears the highlight and selection marks of the listed entities, empties
    // both lists and turns box mode off.
    void Clear();
    // Clear that first hands each item's entity (null for an item without
    // one) to visit, in the order of selection, and frees the items as their
    // entities are visited, so that what the visits allocate can take the
    // items' memory. Each item leaves the list before its entity's visit;
    // the items that lie side by side in the pool are freed together once
    // the last of them is visited (a slab's worth, some thousand, at most).
    // The set shrinks while it runs: only for callers that nothing can watch
    // meanwhile (nor read the entities' change count, raised once at the
    // end).
    template <class Visit>
    void Drain(Visit visit) {
        uint64_t unmarked = 0;
        while (DrEntPtr* first = GetFirst()) {
            size_t run = 0;
            for (DrEntPtr* p = first; p;) {
                DrDbEntity* e = p->entity;
                m_items.DetachHead();
                --m_count;
                ++run;
                visit(e);
                if (e) {
                    UnmarkSelectedInRun(e);
                    ++unmarked;
                }
                DrEntPtr* next = GetFirst();
                p = next && CWvObjectRun<DrEntPtr>::Follows(p, next) ? next : nullptr;
            }
            CWvObjectRun<DrEntPtr>::DestroyRun(first, run);
        }
        NoteUnmarked(unmarked);
        Init();
    }
    bool OnlyPoints() const;
    bool HasBoxGrips() const { return m_gripCount > 0 && m_boxMode; }
    void BuildGrips(bool boxMode);

    int64_t GetCount() const { return m_count; }
    int64_t GetGripCount() const { return m_gripCount; }
    bool IsBoxMode() const { return m_boxMode; }
    DrEntPtr* GetFirst() const { return static_cast<DrEntPtr*>(m_items.GetHead()); }
    // Grows with every change of the entity list, so that a reader holding
    // an item can tell that it may be gone.
    uint64_t GetChangeCount() const { return m_changes; }
    DrGrip* GetFirstGrip() const { return static_cast<DrGrip*>(m_grips.GetHead()); }

private:
    void AddGrip(DrGrip* grip);
    // SelectFrom the owner's head on the workers: -1 (nothing done) where it
    // cannot be split.
    int64_t SelectAllInRuns();
    // Clears an entity's highlight and selection marks as one of a run
    // (counted by the caller: NoteUnmarked).
    static void UnmarkSelectedInRun(DrDbEntity* e);
    static void NoteUnmarked(uint64_t count);

    DrDbBlock* m_owner = nullptr;
    CWvList m_items;
    int64_t m_count = 0;
    CWvList m_grips;
    int64_t m_gripCount = 0;
    bool m_boxMode = false;
    uint64_t m_changes = 0;
};
