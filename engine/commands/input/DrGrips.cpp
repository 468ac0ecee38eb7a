/*
 * Carries a grip drag from the press to its end. A press marks what lies under the pick box: a
 * flag on each selection grip that takes part and the window's hotGrip for the first of them, or,
 * when the selection has no grip there, the hot mark on host grips. While the drag runs, each
 * repaint previews the result from those marks and the cursor point, and the drop then performs
 * the change and clears the drag state. The grip list can be rebuilt and a host can edit its grips
 * inside an event, so stored pointers and indexes are checked again before they are used.
 */
#include "commands/input/DrGrips.h"

#include <cmath>
#include <unordered_set>

#include "base/TextFormat.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrNumberText.h"
#include "commands/input/DrObjectSnap.h"
#include "commands/input/DrPicking.h"
#include "commands/input/DrSelTransform.h"
#include "commands/input/DrWindowInput.h"
#include "core/os.h"
#include "database/aids/DrOsnap.h"
#include "database/aids/DrPolarTrack.h"
#include "database/aids/DrSelSettings.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/entity/DrEntityTraits.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrEvents.h"
#include "database/undo/DrNotify.h"
#include "edit/selection/DrSelection.h"
#include "entities/basic/DrDbLine.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/refs/DrDbBlockRef.h"
#include "gdi/dc.h"
#include "geometry/GeAngle.h"
#include "view/DrGripPainter.h"
#include "view/DrWindow.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowFrame.h"
#include "view/DrWindowHooks.h"
#include "view/DrWindowHostOptions.h"
#include "view/DrWindowPens.h"

namespace {

// Grips nearer than this many pixel widths to the last one drawn are not
// drawn again.
constexpr double kGripSpacing = 11.0;
// Size in UTF-16 units of the stack buffers for a read-out; the same number goes to the formatting
// call as its limit.
constexpr size_t kReadoutCapacity = 64;

// Points on the border count as outside, so a rectangle of zero width or height contains nothing.
bool StrictlyInside(const CGeRect& r, const CGePoint& p) {
    return p.x > r.xmin && p.x < r.xmax && p.y > r.ymin && p.y < r.ymax;
}

double GripSize() { return SelSettings().gripSize; }

// Drawing and hit testing both take the marker from here, with the same scale and size, so a grip
// is hit exactly where it is shown.
CGePoint MarkerOf(const DrWindow& w, const DrGrip& grip) { return grip.GetMarkerPos(w.ScaleX(), GripSize()); }

uint32_t GripKeys(bool shift, bool ctrl) { return (shift ? kGripKeyShift : 0u) | (ctrl ? kGripKeyCtrl : 0u); }

void ShowCursorText(DrWindow& w, const std::u16string& text) { SetCursorText(w, text.c_str()); }

// A box grip: the selection moved, rotated or scaled by the drag.
void PreviewBoxGrip(DrWindow& w, os::HDC dc, const DrGrip& grip, const CGePoint& p) {
    DrDbBlock& block = *w.GetBlock();
    CGeRect bounds;
    // The bounds serve only as a test here: without a selection box there is nothing to transform
    // and no read-out.
    if (!block.GetSelSet().IsBoxMode() || !GetSelBounds(block, bounds)) return;
    const DrDrawingSettings& settings = TextSettings(w);
    const CGePoint marker = MarkerOf(w, grip);
    DrSelTransform t;
    if (grip.index == 0) {
        t.kind = DrSelTransform::kMove;
        // The offset counts from the marker, not from the reference point: with the marker at (10,
        // 5) and the cursor at (13, 9) the selection moves by (3, 4).
        t.offset = {p.x - marker.x, p.y - marker.y};
        PreviewSelectionTransform(w, dc, t);
        ShowCursorText(w, NumberText(settings, t.offset.x) + u", " + NumberText(settings, t.offset.y));
    } else if (grip.index == 1) {
        t.kind = DrSelTransform::kRotate;
        t.first = grip.refPoint;
        // The angle is taken from the reference point to the cursor alone, so it does not depend
        // on where the drag began. Only the read-out is converted to the user's direction; the
        // transform keeps the drawing's own.
        t.angle = GetAngle(grip.refPoint, p);
        PreviewSelectionTransform(w, dc, t);
        ShowCursorText(w, u"A=" + AngleText(settings, DirectionToUser(settings, t.angle)));
    } else if (grip.index >= 2 && grip.index <= 9) {
        // The factor is a ratio of distances from the reference point: a marker 20 away and a
        // cursor 30 away give 1.5, shown as S=1.50000. A marker on the reference point would
        // divide by zero, so nothing is previewed.
        const double from = PointDistance(marker, grip.refPoint);
        if (from == 0.0) return;
        t.kind = DrSelTransform::kScale;
        t.first = grip.refPoint;
        t.factor = PointDistance(p, grip.refPoint) / from;
        PreviewSelectionTransform(w, dc, t);
        char16_t text[kReadoutCapacity];
        FormatText(text, kReadoutCapacity, u"S=%.5f", t.factor);
        ShowCursorText(w, text);
    }
}

// The read-out of an entity grip while the entity is shown moved.
std::u16string EntityReadout(const DrWindow& w, DrDbEntity& e, const DrGrip& grip, const CGePoint& p) {
    const DrDrawingSettings& settings = TextSettings(w);
    char16_t text[kReadoutCapacity] = {};
    // A line may decline to give a text for this grip; it then falls through to the plain offset
    // at the end, as does grip 0 of a circle.
    if (e.GetType() == kEntLine && static_cast<DrDbLine&>(e).GetGripReadout(grip.index, text, kReadoutCapacity))
        return text;
    if (e.GetType() == kEntCircle && grip.index != 0)
        return u"R=" + NumberText(settings, static_cast<DrDbCircle&>(e).radius);
    return u"@ " + NumberText(settings, p.x - grip.point.x) + u", " + NumberText(settings, p.y - grip.point.y);
}

// The construction line a grip move left in the block (a Bezier control
// point's handle): dotted, through its first point towards its second.
void DrawPendingLine(DrWindow& w, os::HDC dc, DrDbBlock::RubberBand& band, os::COLORREF color) {
    // Two equal points give no direction, so no line is drawn for them.
    if (band.from.x != band.to.x || band.from.y != band.to.y) {
        const os::HPEN pen = os::CreatePen(os::PS_DOT, 1, color);
        const os::HPEN old = dc->SelectObject(pen);
        w.DrawXline(dc, band.from, GetAngle(band.from, band.to), false);
        // The old pen goes back first, because GDI does not delete an object properly while it is
        // selected into a device context.
        dc->SelectObject(old);
        os::DeleteObject(pen);
    }
}

void PreviewEntityGrip(DrWindow& w, os::HDC dc, const DrGrip& grip, CGePoint p, bool shift, bool ctrl, bool alone,
                       os::COLORREF color) {
    DrDbEntity& e = *grip.entity;
    double angle = GetAngle(grip.refPoint, p);
    // The event comes before any drawing, since its answer can leave this grip out of the preview
    // altogether.
    if (RaiseGripMoving(e.GetBlock(), &e, grip.index, grip.kind, shift, ctrl, p, angle) == kGripAnswerSkip) return;
    DrDbBlock::RubberBand& band = e.GetBlock()->GetRubberBand();
    // Cleared before the move and again after it, so that only a line this very MoveGrip call
    // asked for is drawn and none stays behind in the block.
    band.shown = false;
    DrawEntityChanged(
        w, dc, e, [&](DrDbEntity& entity) { return entity.MoveGrip(grip.index, p, GripKeys(shift, ctrl)); },
        [&](DrDbEntity& entity) {
            // The construction line appears only when a single grip is hot; the read-out is
            // written for each, so the last one drawn is what the cursor shows.
            if (alone && band.shown) DrawPendingLine(w, dc, band, color);
            ShowCursorText(w, EntityReadout(w, entity, grip, p));
        });
    band.shown = false;
}

// A reference of a block whose references take one grip: only its
// insertion grip (0) can be dragged.
bool IsSingleGripReference(const DrDbEntity* e) {
    // Box grips have no entity and answer false here. The type is checked before the cast below,
    // which relies on it.
    if (!e || !EntityTypeHas(e->GetType(), kTraitBlockRef)) return false;
    const DrDbBlock* block = static_cast<const DrDbBlockRef*>(e)->GetRefBlock();
    return block && block->GetSavedFlag();
}

// Event 163 or 164 of a host grip.
void RaiseHostGrip(DrWindow& w, int32_t id, const DrHostGrip& g, const CGePoint& p, bool shift, bool ctrl,
                   os::HDC dc, os::COLORREF color) {
    DrEventRaise raise(id);
    if (!raise.Active()) return;
    DrEventRecord::Data& d = raise.Data();
    d.window = &w;
    // The host's own value travels in the entity field unchanged; it is not used as an entity
    // here.
    d.entity = reinterpret_cast<DrDbEntity*>(g.userValue);
    d.ints[1] = g.key;
    d.ints[2] = g.kind;
    d.ints[3] = shift ? 1 : 0;
    d.ints[4] = ctrl ? 1 : 0;
    d.doubles[1] = p.x;
    d.doubles[2] = p.y;
    // Kinds 1 and 2 report their base and an angle in both events. Kind 6 reports its base and a
    // distance only while moving, for example 5 for a base at (0, 0) and a cursor at (3, 4); once
    // moved it reports its marker, like the other kinds, and fills no fifth value.
    const bool directional = id == kEventGripMoved ? g.kind == 1 || g.kind == 2 : g.kind == 1 || g.kind == 2 || g.kind == 6;
    const CGePoint at = directional ? g.base : g.GetMarkerPos(w.ScaleX(), GripSize());
    d.doubles[3] = at.x;
    d.doubles[4] = at.y;
    if (directional) d.doubles[5] = g.kind == 6 ? PointDistance(g.base, p) : GetAngle(g.base, p);
    // The device context and colour go only with the moving event, which is raised during
    // painting; the drop passes null and 0.
    if (id == kEventGripMoving) {
        d.dc = dc;
        d.ints[5] = int32_t(color);
    }
    raise.Call();
}

void RefreshPropWnd(DrWindow& w) {
    if (w.Frame().propWnd && WindowHostHooks().updatePropWnd) WindowHostHooks().updatePropWnd(w.Frame().propWnd, true);
}

}  // namespace

bool DrawGrips(DrWindow& w, os::HDC dc) {
    DrDbBlock* block = w.GetBlock();
    if (!block) return false;
    DrSelSet& set = block->GetSelSet();
    if (set.GetGripCount() == 0) return false;
    const double u = w.ScaleX();
    DrGripPainter painter(dc, w);
    CGeRect bounds;
    if (set.IsBoxMode() && GetSelBounds(*block, bounds)) painter.DrawFrame(bounds);
    // A start far outside any drawing lets the first visible grip pass the distance test.
    CGePoint last{1e300, 1e300};
    for (const DrGrip* grip = set.GetFirstGrip(); grip; grip = grip->Next()) {
        const CGePoint m = MarkerOf(w, *grip);
        if (!StrictlyInside(w.VisibleRect(), m)) continue;
        // The distance counts from the last grip drawn, not the last one looked at. At 0.5 units
        // per pixel the limit is 5.5 units: of grips at 0, 4 and 8 along a line, the one at 4 is
        // skipped and the one at 8 is drawn.
        if (!(std::hypot(m.x - last.x, m.y - last.y) > kGripSpacing * u)) continue;
        if (grip->locked) {
            // A locked grip of another kind is left out and does not become the point that spacing
            // is measured from.
            if (grip->kind != kGripSquare) continue;
            painter.DrawHidden(m);
        } else {
            painter.Draw(grip->kind, m, grip->refPoint, grip->angle);
        }
        last = m;
    }
    return true;
}

bool HitSelectionGrips(DrWindow& w, const CGeRect& box) {
    DrDbBlock* block = w.GetBlock();
    if (!block) return false;
    std::unordered_set<const DrDbEntity*> hit;
    DrGrip* first = nullptr;
    bool singleGrip = false;
    for (DrGrip* g = block->GetSelSet().GetFirstGrip(); g; g = g->Next()) {
        // Every grip is reset on the way, so a new press forgets the flags of the one before.
        g->flag = 0;
        if (g->locked || !StrictlyInside(box, MarkerOf(w, *g))) continue;
        // One grip per entity, at most kMaxGripEntities entities (the box
        // grips have no entity and count once).
        if (hit.count(g->entity) || int(hit.size()) >= kMaxGripEntities) continue;
        const bool single = IsSingleGripReference(g->entity);
        // Skipped before the entity is noted as hit, so that grip 0 of the same reference can
        // still be taken later in the list.
        if (single && g->index != 0) continue;
        singleGrip = singleGrip || single;
        hit.insert(g->entity);
        g->flag = 1;
        if (!first) first = g;
    }
    if (singleGrip) ClearSnapPoints(w);
    if (!first) return false;
    InputOf(w).hotGrip = first;
    // The reference point of the first hit serves as the last point during the drag; ApplyGripDrag
    // takes it away again.
    SetLastPoint(w, &first->refPoint);
    return true;
}

// The stored pointer is only compared with the grips now in the list and not followed, because it
// may belong to a list that has been rebuilt.
DrGrip* GetHotGrip(const DrWindow& w) {
    DrDbBlock* block = w.GetBlock();
    if (!InputOf(w).hotGrip || !block) return nullptr;
    for (DrGrip* g = block->GetSelSet().GetFirstGrip(); g; g = g->Next())
        if (g == InputOf(w).hotGrip) return g;
    return nullptr;
}

bool HitGrips(DrWindow& w, const CGeRect& box, bool ctrl) {
    if (HitSelectionGrips(w, box)) return true;
    bool any = false;
    const size_t count = w.HostOptions().hostGrips.size();
    // A loop of its own clears all marks first: with Ctrl the next loop stops at the first hit and
    // would leave older marks standing behind it.
    for (size_t i = 0; i < count; ++i) w.Change().HostGrip(i).hot = false;
    for (size_t i = 0; i < count; ++i) {
        DrHostGrip& g = w.Change().HostGrip(i);
        if (!StrictlyInside(box, g.GetMarkerPos(w.ScaleX(), GripSize()))) continue;
        g.hot = true;
        any = true;
        if (ctrl) break;
    }
    return any;
}

void PreviewGripDrag(DrWindow& w, os::HDC dc, const CGePoint& p, os::COLORREF color, bool shift, bool ctrl) {
    DrDbBlock* block = w.GetBlock();
    if (!block) return;
    w.Pens().ResetPenCache();
    // The former value is kept and put back, so a caller that had already suppressed the block's
    // events finds them still suppressed.
    const bool suppressed = block->GetEventsSuppressed();
    block->SetEventsSuppressed(true);
    // Counted ahead of the drawing loop, because the first preview already needs to know whether
    // its grip is the only one.
    int hot = 0;
    for (const DrGrip* g = block->GetSelSet().GetFirstGrip(); g; g = g->Next()) hot += g->flag ? 1 : 0;
    const DrGrip* last = nullptr;
    for (DrGrip* g = block->GetSelSet().GetFirstGrip(); g; g = g->Next()) {
        if (!g->flag) continue;
        last = g;
        if (!g->entity) {
            PreviewBoxGrip(w, dc, *g, p);
            // A box grip transforms the whole selection, so further grips would add nothing.
            break;
        }
        PreviewEntityGrip(w, dc, *g, p, shift, ctrl, hot == 1, color);
    }
    block->SetEventsSuppressed(suppressed);
    if (!last) return;
    const os::HPEN pen = os::CreatePen(os::PS_SOLID, 1, color);
    const os::HPEN old = dc->SelectObject(pen);
    w.DrawLine(dc, last->point, p);
    dc->SelectObject(old);
    os::DeleteObject(pen);
}

void DrawGripDrag(DrWindow& w, os::HDC dc, os::COLORREF color, const CGePoint& p, bool shift, bool ctrl) {
    const os::HDC saved = w.Pens().SetPaintDC(dc);
    if (w.GetBlock()) PreviewGripDrag(w, dc, p, color, shift, ctrl);
    // The host hearing a grip may change its grips: each is read afresh by
    // its index and handed over as a copy.
    for (size_t i = 0; i < w.HostOptions().hostGrips.size(); ++i) {
        const DrHostGrip g = w.HostOptions().hostGrips[i];
        if (g.hot) RaiseHostGrip(w, kEventGripMoving, g, p, shift, ctrl, dc, color);
    }
    // The paint objects are dropped while dc is still the paint device context; only then does the
    // former one return.
    w.Pens().ClearPaintObjects();
    w.Pens().SetPaintDC(saved);
}

void ApplyGripDrag(DrWindow& w, const CGePoint& p, bool shift, bool ctrl) {
    if (DrDbBlock* block = w.GetBlock()) {
        // The key is read at the moment of the drop, so holding C earlier in the drag has no
        // effect; a negative state means the key is down.
        const bool copy = os::GetKeyState('C') < 0;
        DragGrip(*block, p, shift, ctrl, GripSize(), copy);
        CGeRect extents = block->GetExtents();
        // A block with zero extents gets a 100 by 100 area, so the window is not given extents
        // without size.
        if (extents.IsZero()) extents = {0.0, 0.0, 100.0, 100.0};
        w.SetExtents(extents, true);
        // The edit may have rebuilt the grips, so the pointer goes, together with the last point
        // and the snap and polar aids that belonged to this drag.
        InputOf(w).hotGrip = nullptr;
        SetLastPoint(w, nullptr);
        w.Change().ClearOsnapOverride();
        w.Change().ClearPolarSegment();
        ClearSnapPoints(w);
    } else {
        for (size_t i = 0; i < w.HostOptions().hostGrips.size(); ++i) {
            const DrHostGrip moved = w.HostOptions().hostGrips[i];
            if (!moved.hot) continue;
            RaiseHostGrip(w, kEventGripMoved, moved, p, shift, ctrl, nullptr, 0);
            // The host may have taken its grips away or made others while it
            // heard the move: the grip moves only while it is still there.
            if (i >= w.HostOptions().hostGrips.size()) break;
            DrHostGrip& g = w.Change().HostGrip(i);
            // An index alone could now name a different grip; the host's value and key together
            // tell whether it is the one that was dragged.
            if (g.userValue != moved.userValue || g.key != moved.key) break;
            // Kinds 1 and 2 turn about their base and store the new direction; the others take the
            // cursor point itself.
            if (g.kind == 1 || g.kind == 2) g.angle = GetAngle(g.base, p);
            else g.point = p;
            g.hot = false;
            break;
        }
    }
    RefreshPropWnd(w);
}

// Touches no entity and no host grip, so it ends a drag whether or not ApplyGripDrag ran before
// it.
void EndGripDrag(DrWindow& w) {
    w.Change().EndGripDrag();
    InputOf(w).hotGrip = nullptr;
    w.Change().ClearCursorText();
    w.Invalidate();
}

// The result points into the window's grip list, so it should not be kept across AddHostGrip or
// ClearHostGrips. The list is searched through its read-only form, and write access is asked for
// only on a match.
DrHostGrip* FindHostGrip(DrWindow& w, intptr_t owner, int32_t index) {
    const std::vector<DrHostGrip>& grips = w.HostOptions().hostGrips;
    for (size_t i = 0; i < grips.size(); ++i)
        if (grips[i].userValue == owner && grips[i].key == index) return &w.Change().HostGrip(i);
    return nullptr;
}

void AddHostGrip(DrWindow& w, const DrHostGrip& grip) { w.Change().AddHostGrip(grip); }

void ClearHostGrips(DrWindow& w) { w.Change().ClearHostGrips(); }
