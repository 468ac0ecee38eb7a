/*
 * Keeps a block's selection as two records that must agree: a list of items that point to
 * entities, and a selected mark on the entities themselves. The mark tells whether an entity is
 * already listed, so adding needs no search. Entities enter one at a time, in a serial run, or in
 * runs built by workers and joined on the calling thread. Grips are derived from the list by a
 * separate call to BuildGrips, so a later change of the selection does not rebuild them.
 */
#include "database/entity/DrSelSet.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "database/DrDatabaseHooks.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/aids/DrSelSettings.h"
#include "database/entity/DrEntityTraits.h"

DrSelSettings& SelSettings() {
    static DrSelSettings settings;
    return settings;
}

DrEntPtr::DrEntPtr(DrDbEntity* e) : CWvObject(e ? e->GetId() : 0, 0, 0), entity(e) {}

DrEntPtr::DrEntPtr(PoolMarked key, DrDbEntity* e) noexcept : CWvObject(key, e ? e->GetId() : 0, 0, 0), entity(e) {}

// The factor u scales the offset, so the marker keeps its distance on the screen. With kind 3, g =
// 10, u = 0.5 and angle 0, d = (10 + 25) * 0.5 = 17.5, to the right of point. Kind 1 ignores g;
// angle is in radians.
CGePoint DrGrip::GetMarkerPos(double u, double g) const {
    double d = 0.0;
    switch (kind) {
    case 1: d = 32.0 * u; break;
    case 2: d = (g + 12.0) * u; break;
    case 3: d = (g + 25.0) * u; break;
    case 7: d = (g + 10.0) * u; break;
    default: return point;
    }
    return {point.x + d * std::cos(angle), point.y + d * std::sin(angle)};
}

// Leaves the marks on the entities alone: with items still listed, their entities would stay
// marked and SetSelected would refuse to add them again. Clear and Drain unmark first.
void DrSelSet::Init() {
    ++m_changes;
    m_items.RemoveAll();
    m_grips.RemoveAll();
    m_count = 0;
    m_gripCount = 0;
    m_boxMode = false;
}

bool DrSelSet::SetSelected(DrDbEntity* entity, bool select) {
    if (!entity) return false;
    if (select) {
        if (entity->IsSelected()) return false;
        m_items.Add(new DrEntPtr(entity));
        entity->SetFlag(kEntFlagSelected, true);
        ++m_count;
        ++m_changes;
        return true;
    }
    if (!entity->IsSelected()) return false;
    ++m_changes;
    // The entity's own item: ids may repeat in damaged drawings.
    // A mark without an item (set by hand) leaves the count alone.
    for (DrEntPtr* p = GetFirst(); p; p = p->Next()) {
        if (p->entity == entity) {
            m_items.Delete(p);
            --m_count;
            break;
        }
    }
    entity->SetFlag(kEntFlagSelected, false);
    return true;
}

int64_t DrSelSet::SelectFrom(DrDbEntity* first) {
    // The runs are cut from the owner's own list, so the split needs its head. A result of 0 is an
    // answer (nothing was left to select); -1 falls through to the loop below.
    if (first && m_owner && first == m_owner->GetFirstEntity()) {
        const int64_t selected = SelectAllInRuns();
        if (selected >= 0) return selected;
    }
    // The items go in runs of pool slots, a slab's live marks set at once.
    CWvObjectRun<DrEntPtr> run;
    int64_t selected = 0;
    for (DrDbEntity* e = first; e; e = e->Next()) {
        if (e->IsSelected()) continue;
        m_items.Add(run.Make(e));
        e->SetFlagInRun(kEntFlagSelected, true);
        ++selected;
    }
    DrDbEntity::NoteChanges(uint64_t(selected));
    m_count += selected;
    m_changes += uint64_t(selected);
    return selected;
}

// Workers build a private chain per run, and the calling thread joins the chains afterwards. The
// checks that give -1 come before an entity is marked or an item made, so SelectFrom can go on
// serially.
int64_t DrSelSet::SelectAllInRuns() {
    const DrParallelFor parallelFor = DatabaseHooks().parallelFor;
    if (!parallelFor) return -1;
    const DrDbBlock::EntityRuns& runs = m_owner->GetEntityRuns();
    const size_t n = runs.firsts.size();
    // Every entity may be noted (an upper bound: the selected ones are
    // passed over); unless every log overflows with them, each is noted on
    // this thread.
    if (n < DrDbBlock::kFewestSplitRuns || !m_owner->OverflowChangeLogs(runs.count)) return -1;
    using Run = CWvObjectRun<DrEntPtr>;
    Run::Slots slots;
    if (!slots.Take(runs.count)) return -1;

    // Run k's entities take slots from k * kEntityRun on, one an entity; a
    // selected one leaves its slot empty, marked by a null first word.
    struct Made {
        DrEntPtr* head = nullptr;
        DrEntPtr* tail = nullptr;
        uint64_t count = 0;
        uint64_t slots = 0;
    };
    std::vector<Made> made(n);
    const uint64_t kRun = DrDbBlock::kEntityRun;
    const auto task = [&](size_t k) {
        Made& m = made[k];
        // The last run takes what is left: with runs of 100 and 250 entities, n is 3 and run 2 has
        // 250 - 200 = 50. The loop stops at this length too, so a worker cannot write into the
        // slots of the next run.
        const uint64_t length = k + 1 < n ? kRun : runs.count - kRun * (n - 1);
        DrDbEntity* const end = k + 1 < n ? runs.firsts[k + 1] : nullptr;
        auto at = slots.Seek(k * kRun);
        for (DrDbEntity* e = runs.firsts[k]; e != end && m.slots < length; e = e->Next()) {
            void* slot = slots.Next(at);
            ++m.slots;
            if (e->IsSelected()) {
                *static_cast<void**>(slot) = nullptr;
                continue;
            }
            DrEntPtr* item = Run::MakeIn(slot, e);
            if (m.tail)
                m.tail->m_next = item;
            else
                m.head = item;
            item->m_prev = m.tail;
            m.tail = item;
            e->SetFlagInLoggedRun(kEntFlagSelected, true);
            ++m.count;
        }
    };
    RunOnWorkers(parallelFor, n, task);

    int64_t selected = 0;
    // Joined by run number, not by which worker ended first, so the list keeps the entities'
    // order.
    for (size_t k = 0; k < n; ++k) {
        const Made& m = made[k];
        m_items.AppendChain(m.head, m.tail, m.count);
        selected += int64_t(m.count);
        const uint64_t from = k * kRun;
        const uint64_t length = k + 1 < n ? kRun : runs.count - kRun * (n - 1);
        if (m.count != m.slots) {
            auto at = slots.Seek(from);
            for (uint64_t i = 0; i < m.slots; ++i) {
                void* slot = slots.Next(at);
                if (!*static_cast<void**>(slot)) slots.GiveBack(from + i, from + i + 1);
            }
        }
        // Slots past the last entity walked were not written. With runs of 100, run 1 starts at
        // 100; if it walked 97 entities, slots 197 to 199 go back.
        slots.GiveBack(from + m.slots, from + length);
    }
    DrDbEntity::NoteChanges(uint64_t(selected));
    m_count += selected;
    m_changes += uint64_t(selected);
    return selected;
}

void DrSelSet::UnmarkSelectedInRun(DrDbEntity* e) { e->SetFlagInRun(kEntFlagHighlight | kEntFlagSelected, false); }

void DrSelSet::NoteUnmarked(uint64_t count) { DrDbEntity::NoteChanges(count); }

void DrSelSet::Clear() {
    // Each entity loses its marks as its item goes, last item first: one walk
    // of the items, the entities' change count raised once for it. The items
    // that lie side by side in the pool (the tail's neighbour in the slot
    // before it) are freed together.
    using Run = CWvObjectRun<DrEntPtr>;
    uint64_t unmarked = 0;
    while (DrEntPtr* last = static_cast<DrEntPtr*>(m_items.GetTail())) {
        DrEntPtr* low = last;
        size_t run = 0;
        for (DrEntPtr* p = last; p;) {
            if (DrDbEntity* e = p->entity) {
                UnmarkSelectedInRun(e);
                ++unmarked;
            }
            // The detached item's memory stays until DestroyRun, so p can still be compared with
            // its neighbour. With items in slots 2, 5, 6 and 7, the last in 7, low ends at 5 and
            // run at 3; slot 2 starts the next round.
            m_items.DetachTail();
            ++run;
            low = p;
            DrEntPtr* before = static_cast<DrEntPtr*>(m_items.GetTail());
            p = before && Run::Follows(before, p) ? before : nullptr;
        }
        Run::DestroyRun(low, run);
    }
    NoteUnmarked(unmarked);
    Init();
}

bool DrSelSet::OnlyPoints() const {
    if (!GetFirst()) return false;
    for (DrEntPtr* p = GetFirst(); p; p = p->Next())
        if (!p->entity || !EntityTypeHas(p->entity->GetType(), kTraitPointMark)) return false;
    return true;
}

void DrSelSet::AddGrip(DrGrip* grip) {
    m_grips.Add(grip);
    ++m_gripCount;
}

// Old grips go first, so they are gone even when grips are switched off. Box mode sticks: after
// BuildGrips(true), BuildGrips(false) builds box grips again until Init resets it.
void DrSelSet::BuildGrips(bool boxMode) {
    m_grips.RemoveAll();
    m_gripCount = 0;
    if (!SelSettings().enableGrips) return;
    if (boxMode) m_boxMode = true;

    if (!m_boxMode) {
        if (m_count > SelSettings().gripEntityLimit) return;
        std::vector<CGePoint> straight;
        for (DrEntPtr* p = GetFirst(); p; p = p->Next()) {
            DrDbEntity* e = p->entity;
            if (!e) continue;
            if (e->GetStraightVertices(straight) && straight.size() > kPlainGripVertexCount) {
                const uint8_t locked = e->IsLocked() ? 1 : 0;
                int32_t index = 0;
                // Each grip addresses its own vertex, so a drag moves that one.
                for (const CGePoint& point : straight) {
                    auto* g = new DrGrip;
                    g->entity = e;
                    g->index = index++;
                    g->point = g->refPoint = point;
                    g->locked = locked;
                    AddGrip(g);
                }
                continue;
            }
            // Indices are asked for from 0 until GetGripPoint refuses one; the grip made for the
            // refused index is freed by its unique_ptr. The fields below are set after the call
            // and so override what it wrote there.
            for (int i = 0;; ++i) {
                auto g = std::make_unique<DrGrip>();
                if (!e->GetGripPoint(i, *g)) break;
                g->entity = e;
                g->index = i;
                g->flag = 0;
                g->locked = e->IsLocked() ? 1 : 0;
                AddGrip(g.release());
            }
        }
        return;
    }

    // Box grips on the bounding rectangle of the selection.
    bool any = false;
    CGeRect r;
    for (DrEntPtr* p = GetFirst(); p; p = p->Next()) {
        if (!p->entity) continue;
        const CGeRect& e = p->entity->GetExtents();
        if (!any) {
            r = e;
            any = true;
        } else {
            r.xmin = std::min(r.xmin, e.xmin);
            r.ymin = std::min(r.ymin, e.ymin);
            r.xmax = std::max(r.xmax, e.xmax);
            r.ymax = std::max(r.ymax, e.ymax);
        }
    }
    // Indices 0 and 1 share the centre; 2 to 9 run round the box from its minimum corner, up the
    // left side first. For a box from (0, 0) to (10, 4), index 0 is (5, 2) and index 5 is (5, 4).
    const double xm = (r.xmin + r.xmax) / 2.0, ym = (r.ymin + r.ymax) / 2.0;
    const CGePoint at[kBoxGripCount] = {{xm, ym},          {xm, ym},          {r.xmin, r.ymin}, {r.xmin, ym},
                                        {r.xmin, r.ymax}, {xm, r.ymax},      {r.xmax, r.ymax}, {r.xmax, ym},
                                        {r.xmax, r.ymin}, {xm, r.ymin}};
    for (int i = 0; i < kBoxGripCount; ++i) {
        auto* g = new DrGrip;
        g->index = i;
        // The rotation grip has the same point as index 0, but with its default angle of 0
        // GetMarkerPos puts its marker 32 * u to the right, so the two can be told apart.
        g->kind = i == 1 ? kGripRotation : kGripSquare;
        g->point = g->refPoint = at[i];
        AddGrip(g);
    }
}
