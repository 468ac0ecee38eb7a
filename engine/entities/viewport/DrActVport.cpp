/*
 * Keeps the on-screen frame of an active viewport in step with the viewport's view, in both
 * directions. Compute derives the points from the view, while MoveTo, RotateTo and ScaleTo change
 * the points and write the result back. Record and viewport point at each other, so creation goes
 * through Attach and the link is cleared on destruction or Reset. The free functions walk the
 * model block's list: HitActVportHandle picks a handle, and DragHandle then acts on the picked
 * one.
 */
#include "entities/viewport/DrActVport.h"

#include <algorithm>
#include <cmath>

#include "base/CWvList.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/tables/DrTableType.h"
#include "entities/viewport/DrDbViewport.h"
#include "geometry/CGePolyline.h"
#include "geometry/GeAngle.h"

namespace {

// The corners of a frame occupy handles [2]-[5].
constexpr int kFirstCorner = 2;

bool OnBoundary(double a, double b) { return std::fabs(a - b) <= VertexListSettings().pointTolerance; }

}  // namespace

DrActVport::DrActVport(DrDbViewport* viewport, CWvList* list) : CWvObject(0, 0, 0), m_viewport(viewport), m_list(list) {}

// A record whose viewport pointer was already cleared leaves the viewport untouched.
DrActVport::~DrActVport() {
    if (m_viewport) {
        m_viewport->m_actVport = nullptr;
        m_viewport->m_active = 0;
    }
}

DrActVport* DrActVport::Attach(DrDbViewport* viewport, CWvList& list) {
    auto* record = new DrActVport(viewport, &list);
    list.Add(record);
    viewport->m_actVport = record;
    viewport->m_active = 1;
    record->Compute();
    return record;
}

void DrActVport::Remove() {
    // When the list does not delete the record, it deletes itself. Either way the object is gone
    // afterwards, so callers must not use it again.
    if (!m_list || !m_list->Delete(this)) delete this;
}

void DrActVport::Compute() {
    if (!m_viewport) return;
    const DrDbViewport& v = *m_viewport;
    const CGePoint c = v.GetViewCenter();
    const double a = v.GetViewAngle();
    // Paper size times view scale gives the frame's size in model units.
    const double w = v.GetWidth() * v.GetViewScale(), h = v.GetHeight() * v.GetViewScale();
    m_points[0] = c;
    // The rotation handle sits a quarter width from the centre at minus the view angle: with w = 8
    // and angle 0 it is 2 to the right, with a quarter turn 2 below. RotateTo relies on this sign.
    m_points[1] = {c.x + w / 4.0 * std::cos(-a), c.y + w / 4.0 * std::sin(-a)};
    v.GetFrameCorners(m_points + kFirstCorner);
    m_points[6] = {c.x + h / 8.0 * std::cos(kGeHalfPi - a), c.y + h / 8.0 * std::sin(kGeHalfPi - a)};
    UpdateExtents();
}

void DrActVport::UpdateExtents() {
    const CGePoint* p = m_points + kFirstCorner;
    m_extents = {p[0].x, p[0].y, p[0].x, p[0].y};
    for (int i = 1; i < 4; ++i) {
        m_extents.xmin = std::min(m_extents.xmin, p[i].x);
        m_extents.ymin = std::min(m_extents.ymin, p[i].y);
        m_extents.xmax = std::max(m_extents.xmax, p[i].x);
        m_extents.ymax = std::max(m_extents.ymax, p[i].y);
    }
}

// Counts the edges crossed by a ray running right from q; an odd count means inside. For a square
// from 0 to 4 and q = (1, 2), only the right edge counts, at x = 4, so the point is inside.
bool DrActVport::ContainsPoint(const CGePoint& q) const {
    const CGePoint* p = m_points + kFirstCorner;
    bool inside = false;
    for (int i = 0; i < 4; ++i) {
        const CGePoint& a = p[i];
        const CGePoint& b = p[(i + 1) % 4];
        if (std::max(a.x, b.x) < q.x) continue;
        if (OnBoundary(a.y, q.y) && OnBoundary(b.y, q.y)) {
            // A horizontal edge through the point's height.
            if (q.x >= std::min(a.x, b.x) - VertexListSettings().pointTolerance) return false;
            continue;
        }
        // Only an edge with one end above q and the other not above it counts. A corner exactly at
        // q's height is thus not counted twice, and the division below never has equal heights.
        if ((a.y > q.y) == (b.y > q.y)) continue;
        const double x = a.x + (q.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (OnBoundary(x, q.x)) return false;
        if (x > q.x) inside = !inside;
    }
    return inside;
}

// The list pointer stays, so the record remains an item of its list and Remove still works.
void DrActVport::Reset() {
    if (m_viewport) {
        m_viewport->m_actVport = nullptr;
        m_viewport->m_active = 0;
    }
    m_viewport = nullptr;
    m_activeHandle = -1;
    for (CGePoint& p : m_points) p = {};
    m_extents = {};
}

void DrActVport::MoveTo(const CGePoint& q, CGePoint* preview) {
    CGePoint* p = preview ? preview : m_points;
    // The offset is taken before the loop, because without a preview the first pass overwrites the
    // centre.
    const double dx = q.x - m_points[0].x, dy = q.y - m_points[0].y;
    for (int i = 0; i < kPointCount; ++i) p[i] = {m_points[i].x + dx, m_points[i].y + dy};
    if (preview) return;
    UpdateExtents();
    if (m_viewport) m_viewport->SetViewCenter(q);
}

void DrActVport::RotateTo(const CGePoint& q, CGePoint* preview) {
    CGePoint* p = preview ? preview : m_points;
    const CGePoint c = m_points[0];
    const double direction = GetAngle(c, q);
    // The turn is relative to the handle's present direction: from 30 to 90 degrees the points
    // turn by 60, and the viewport gets the absolute view angle -90.
    const double d = direction - GetAngle(c, m_points[1]);
    p[0] = c;
    for (int i = 1; i < kPointCount; ++i) p[i] = RotatePointTo(m_points[i], c, d);
    if (preview) return;
    UpdateExtents();
    if (m_viewport) m_viewport->SetViewAngle(-direction, false);
}

void DrActVport::ScaleTo(const CGePoint& q, CGePoint* preview) {
    const CGePoint c = m_points[0];
    const double reach = PointDistance(c, q), corner = PointDistance(c, m_points[kFirstCorner]);
    // A target at the centre, or a frame without size, gives no factor.
    if (!(reach > 0.0) || !(corner > 0.0)) {
        // The preview still receives the unchanged points, so the caller never draws an unfilled
        // array.
        if (preview) std::copy(m_points, m_points + kPointCount, preview);
        return;
    }
    // A corner 5 from the centre dragged to distance 10 gives k = 2, and a view scale of 3 becomes
    // 6.
    const double k = reach / corner;
    CGePoint* p = preview ? preview : m_points;
    p[0] = c;
    for (int i = 1; i < kPointCount; ++i) p[i] = {c.x + k * (m_points[i].x - c.x), c.y + k * (m_points[i].y - c.y)};
    if (preview) return;
    UpdateExtents();
    if (m_viewport && m_viewport->GetViewScale() > 0.0) m_viewport->SetViewScale(k * m_viewport->GetViewScale(), false);
}

// A preview leaves the stored points alone, so each step of a drag is measured from the same
// starting frame. The up marker [6] lies outside kHandleCount and cannot be dragged.
bool DrActVport::DragHandle(const CGePoint& q, CGePoint* preview) {
    const int h = m_activeHandle;
    if (h == 0) {
        MoveTo(q, preview);
    } else if (h == 1) {
        RotateTo(q, preview);
    } else if (h >= kFirstCorner && h < kHandleCount) {
        if (m_viewport && m_viewport->IsFixedScale()) {
            const CGePoint c = m_points[0];
            // Shifts the centre by the corner's offset: with centre (0, 0), corner (-4, -3) and q
            // (-3, -3), the new centre is (1, 0).
            MoveTo({c.x + q.x - m_points[h].x, c.y + q.y - m_points[h].y}, preview);
        } else {
            ScaleTo(q, preview);
        }
    } else {
        return false;
    }
    return true;
}

// ---- The model block's list ----

void SetVportActive(DrDbBlock& model, DrDbViewport* viewport, bool on) {
    CWvList& list = model.GetActVportList();
    if (!viewport) {
        if (!on) list.RemoveAll();
        return;
    }
    // An existing record makes a second "on" do nothing, which keeps one record per viewport.
    if (DrActVport* record = viewport->GetActVport()) {
        if (!on) record->Remove();
        return;
    }
    if (on) DrActVport::Attach(viewport, list);
}

void UpdateActVport(DrDbBlock&, DrDbViewport* viewport, DrActVport* record) {
    if (!record && viewport) record = viewport->GetActVport();
    if (record) record->Compute();
}

DrActVport* FindActVport(DrDbBlock& model, const DrDbViewport* viewport) {
    for (CWvObject* o = model.GetActVportList().GetHead(); o; o = o->m_next) {
        // The cast is unchecked, so the list must hold nothing but DrActVport records.
        auto* record = static_cast<DrActVport*>(o);
        if (record->GetViewport() == viewport) return record;
    }
    return nullptr;
}

bool HasActVports(DrDbBlock& model) { return !model.GetActVportList().IsEmpty(); }

DrActVport* FindDraggedActVport(DrDbBlock& model) {
    for (CWvObject* o = model.GetActVportList().GetHead(); o; o = o->m_next) {
        auto* record = static_cast<DrActVport*>(o);
        // Handle 0, the centre, counts as active; -1 means none.
        if (record->GetActiveHandle() >= 0) return record;
    }
    return nullptr;
}

DrActVport* FindActVportAt(DrDbBlock& model, const CGePoint& point) {
    for (CWvObject* o = model.GetActVportList().GetHead(); o; o = o->m_next) {
        auto* record = static_cast<DrActVport*>(o);
        if (record->ContainsPoint(point)) return record;
    }
    return nullptr;
}

bool HitActVportHandle(DrDbBlock& model, CGePoint& point, double t, bool select) {
    // Checked over all records first, so a drag under way on one frame keeps its handle when
    // another is hit.
    const bool anyActive = FindDraggedActVport(model) != nullptr;
    for (CWvObject* o = model.GetActVportList().GetHead(); o; o = o->m_next) {
        auto* record = static_cast<DrActVport*>(o);
        for (int h = 0; h < DrActVport::kHandleCount; ++h) {
            const CGePoint& p = record->GetPoint(h);
            // The hit area is a square of half-side t: with t = 0.5, a handle at (10, 5) is hit
            // from (10.4, 4.6).
            if (std::fabs(point.x - p.x) > t || std::fabs(point.y - p.y) > t) continue;
            // The active handle leaves the point as given, so a drag does not snap back to its own
            // start.
            if (h != record->GetActiveHandle()) point = p;
            if (select && !anyActive) record->SetActiveHandle(h);
            return true;
        }
    }
    return false;
}

DrDbViewport* FindViewportAt(DrDbBlock& layout, const CGePoint& point) {
    if (!layout.IsLayout()) return nullptr;
    for (DrDbEntity* e = layout.GetFirstEntity(); e; e = e->Next()) {
        // The type test must come before the cast below. Where viewports overlap, the first in
        // entity order wins.
        if (e->GetType() != kEntViewport || e->IsErased()) continue;
        auto* v = static_cast<DrDbViewport*>(e);
        if (point.x > v->GetLeft() && point.x < v->GetRight() && point.y > v->GetBottom() && point.y < v->GetTop())
            return v;
    }
    return nullptr;
}

DrDbBlock* FindModelBlock(const DrDbEntity& entity) {
    DrDrawing* drawing = entity.GetDrawing();
    DrDbSymbolTable* blocks = drawing ? drawing->GetTable(kTableBlock) : nullptr;
    if (!blocks) return nullptr;
    for (DrDbTableRecord* r = blocks->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r)) {
        // Records that are not blocks are skipped before the cast.
        if (!DrDbBlock::IsBlock(r)) continue;
        auto* block = static_cast<DrDbBlock*>(r);
        if (block->IsModelSpace()) return block;
    }
    return nullptr;
}
