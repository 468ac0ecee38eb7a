/*
 * Turns a point or a rectangle in drawing units into a change of the selection, and draws the pick
 * marks, the selection rectangle and the transform preview. With a block, a pick runs inside a
 * PickScope, which lends the block the window and tolerance for that search only; the result then
 * goes to the selection set and AfterSelectionChange refreshes what depends on it. Without a
 * block, SelectAtPoint and SelectByRect pass the question to the host through AskHost. The preview
 * changes the real entities, draws them and puts them back, with the block's events suppressed
 * meanwhile.
 */
#include "commands/input/DrPicking.h"

#include <vector>

#include "base/win32/Win32Helpers.h"
#include "commands/input/DrSelTransform.h"
#include "commands/input/DrWindowInput.h"
#include "core/os.h"
#include "database/aids/DrSelSettings.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrEvents.h"
#include "edit/selection/DrSelection.h"
#include "gdi/dc.h"
#include "geometry/CGeLine.h"
#include "view/DrCanvas.h"
#include "view/DrWindow.h"
#include "view/DrEntityPainter.h"
#include "view/DrWindowFrame.h"
#include "view/DrWindowHooks.h"
#include "view/DrWindowView.h"
#include "view/DrWindowGuard.h"

namespace {

// The tint of a selection rectangle's inside (of 255).
constexpr int kRectTintAlpha = 61;
constexpr os::COLORREF kCrossingTint = os::RGB(0, 0xFF, 0x3F);
constexpr os::COLORREF kWindowTint = os::RGB(0, 0x7F, 0xFF);

// While a pick runs the block knows the picking window and the engine-wide
// pick scale is the window's units per pixel.
class PickScope {
public:
    PickScope(DrWindow& w, DrDbBlock& block) : m_block(block) {
        block.SetPickingWindow(&w);
        SetPickTolerance(w.ScaleX());
    }
    ~PickScope() {
        m_block.SetPickingWindow(nullptr);
        SetPickTolerance(0.0);
    }
    // A copy would run the destructor twice and clear the window and tolerance while the pick
    // still needs them.
    PickScope(const PickScope&) = delete;
    PickScope& operator=(const PickScope&) = delete;

private:
    DrDbBlock& m_block;
};

// Without a block the host decides: the pick rectangle, the keys and, for
// rectangles, crossing. The answer code.
int32_t AskHost(DrWindow& w, int32_t id, const CGeRect& r, bool shift, bool ctrl, const bool* crossing) {
    DrEventRaise raise(id);
    // An inactive raise answers 0, which SelectAtPoint reports as kPickNothing.
    if (!raise.Active()) return 0;
    DrEventRecord::Data& d = raise.Data();
    d.window = &w;
    d.doubles[1] = r.xmin;
    d.doubles[2] = r.ymin;
    d.doubles[3] = r.xmax;
    d.doubles[4] = r.ymax;
    d.ints[1] = shift ? 1 : 0;
    d.ints[2] = ctrl ? 1 : 0;
    if (crossing) d.ints[3] = *crossing ? 1 : 0;
    raise.Call();
    return raise.Answer();
}

// After a change of the selection: the property window (rebuilt for the new
// selection), the picture and the selection centre.
void AfterSelectionChange(DrWindow& w, DrDbBlock& block) {
    const DrWindowGuard guard(w);
    // The hook runs host code that may destroy the window, so the guard is asked before the window
    // is touched again.
    if (w.Frame().propWnd && WindowHostHooks().updatePropWnd) WindowHostHooks().updatePropWnd(w.Frame().propWnd, true);
    if (!guard.Alive()) return;
    w.Invalidate();
    CGeRect r;
    GetSelBounds(block, r);
    InputOf(w).selectionCentre = r.GetCenter();
}

// The closed outline of a pixel rectangle.
void Outline(os::HDC dc, const os::Point& a, const os::Point& b) {
    const os::Point pts[5] = {a, {b.x, a.y}, b, {a.x, b.y}, a};
    dc->Polyline(pts, 5);
}

}  // namespace

int SelectAtPoint(DrWindow& w, const CGePoint& p, bool shift, bool ctrl) {
    // The pick box size is a half width in pixels: 5 pixels at 0.2 units per pixel give h = 1, a
    // box 2 units wide.
    const double h = SelSettings().pickBoxSize * w.ScaleX();
    const CGeRect r{p.x - h, p.y - h, p.x + h, p.y + h};
    DrDbBlock* block = w.GetBlock();
    if (!block) return AskHost(w, kEventPickPoint, r, shift, ctrl, nullptr) != 0 ? kPickHit : kPickNothing;

    DrDbEntity* hit = nullptr;
    bool refused = false;
    {
        // The inner block ends the scope right after the search, so the selection changes below
        // run without a picking window set.
        PickScope scope(w, *block);
        hit = block->PickEntity(r, h, &refused);
    }
    if (refused) return kPickRefused;
    if (!hit) return kPickNothing;

    DrSelSet& set = block->GetSelSet();
    const uint64_t before = set.GetChangeCount();
    const bool selected = hit->HasFlag(kEntFlagSelected);
    // With pickAdd on, a plain click adds and Shift removes. With it off, Shift toggles the entity
    // and a plain click makes it the whole selection.
    if (SelSettings().pickAdd) {
        SelectEntity(*block, hit, !shift);
    } else if (shift) {
        SelectEntity(*block, hit, !selected);
    } else {
        UnselectAll(*block);
        SelectEntity(*block, hit, true);
    }
    // The change count tells whether the set was really altered; a click that changes nothing
    // skips the refresh but still answers kPickHit.
    if (set.GetChangeCount() != before) AfterSelectionChange(w, *block);
    return kPickHit;
}

DrDbEntity* PickEntityAt(DrWindow& w, const CGePoint& p) {
    DrDbBlock* block = w.GetBlock();
    if (!block) return nullptr;
    const double h = SelSettings().pickBoxSize * w.ScaleX();
    bool refused = false;
    PickScope scope(w, *block);
    DrDbEntity* hit = block->PickEntity({p.x - h, p.y - h, p.x + h, p.y + h}, h, &refused);
    return refused ? nullptr : hit;
}

void SelectByRect(DrWindow& w, const CGeRect& rect, bool crossing, bool shift, bool ctrl) {
    DrDbBlock* block = w.GetBlock();
    if (!block) {
        AskHost(w, kEventPickRect, rect, shift, ctrl, &crossing);
        return;
    }
    // Marks left by an earlier pick would otherwise count as caught by this rectangle.
    for (DrDbEntity* e = block->GetFirstEntity(); e; e = e->Next()) e->SetFlag(kEntFlagPicked, false);
    int marked = 0;
    {
        PickScope scope(w, *block);
        marked = block->PickByRect(rect, crossing, false);
    }
    if (marked > 0) ApplyPicks(*block, shift, SelSettings().pickAdd);
    else if (!SelSettings().pickAdd) UnselectAll(*block);
    AfterSelectionChange(w, *block);
}

void DrawPickBox(DrWindow& w, os::HDC dc) {
    DrawSquareMarker(dc, {w.View().cursorPx, w.View().cursorPy}, SelSettings().pickBoxSize, false);
}

void DrawPickBoxAt(DrWindow& w, os::HDC dc, const CGePoint& point, int kind) {
    const os::Point p = w.ToPixel(point.x, point.y);
    const int s = SelSettings().pickBoxSize;
    if (kind == 1) {
        // The diamond's tips lie two pixels beyond the box: a size of 5 puts them 7 pixels from
        // the centre.
        const int d = s + 2;
        const os::Point pts[5] = {{p.x - d, p.y}, {p.x, p.y - d}, {p.x + d, p.y}, {p.x, p.y + d}, {p.x - d, p.y}};
        dc->Polyline(pts, 5);
        return;
    }
    DrawSquareMarker(dc, p, s, false);
}

void DrawSelectionRect(DrWindow& w, os::HDC dc, const CGeRect& rect, bool crossing, os::COLORREF color) {
    // Pixel y grows downwards, so the corner with ymax is the top left one and b lies right of and
    // below a.
    const os::Point a = w.ToPixel(rect.xmin, rect.ymax), b = w.ToPixel(rect.xmax, rect.ymin);
    if (crossing) {
        os::HPEN pen = os::CreatePen(os::PS_DOT, 1, color);
        os::HPEN old = dc->SelectObject(pen);
        Outline(dc, a, b);
        // The old pen goes back first, because GDI must not delete a pen that is still selected
        // into a DC.
        dc->SelectObject(old);
        os::DeleteObject(pen);
    } else {
        Outline(dc, a, b);
    }
    // Counts the pixels between the outlines: x from 10 to 13 leaves 2 and no tint, 10 to 14
    // leaves 3 and is filled if the height allows.
    if (b.x - a.x - 1 > 2 && b.y - a.y - 1 > 2) {
        const os::Point inside[4] = {{a.x + 1, a.y + 1}, {b.x, a.y + 1}, b, {a.x + 1, b.y}};
        const int contour = 4;
        DrDcCanvas canvas(dc);
        canvas.FillPath(inside, &contour, 1, crossing ? kCrossingTint : kWindowTint, kRectTintAlpha, false);
    }
}

bool DrawEntityChanged(DrWindow& w, os::HDC dc, DrDbEntity& e, const std::function<bool(DrDbEntity&)>& change,
                       const std::function<void(DrDbEntity&)>& shown) {
    // The entity is put back from a copy of its own geometry, sized by the
    // entity, so any entity comes back intact.
    const int size = e.GetGeometrySize();
    // A negative size means there is no copy to restore from, so change is never called and
    // nothing is drawn.
    if (size < 0) return false;
    std::vector<uint8_t> geometry(size_t(size), 0);
    uint8_t extents[DrDbEntity::kExtentsSnapshotSize];
    e.GetGeometry(geometry.data());
    e.SaveExtents(extents);
    // Read before change runs, since the regenerations below can lose the mark.
    const bool neededRegen = e.NeedsRegen();
    const bool changed = change(e);
    if (changed) {
        e.Regen();
        w.EntityPainter().DrawEntity(dc, &e, true, nullptr);
        if (shown) shown(e);
    }
    // The order matters: Regen works from the restored geometry, the saved extents then replace
    // whatever it computed, and the regeneration mark is set last so that Regen can't clear it.
    e.SetGeometry(geometry.data());
    e.Regen();
    e.RestoreExtents(extents);
    if (neededRegen) e.MarkRegen();
    return changed;
}

void PreviewSelectionTransform(DrWindow& w, os::HDC dc, const DrSelTransform& t) {
    DrDbBlock* block = w.GetBlock();
    if (!block) return;
    // The setters of the moved entities record nothing while they are shown
    // transformed.
    const bool suppressed = block->GetEventsSuppressed();
    block->SetEventsSuppressed(true);
    for (DrEntPtr* item = block->GetSelSet().GetFirst(); item; item = item->Next()) {
        DrDbEntity* e = item->entity;
        if (!e || !e->IsEditable()) continue;
        DrawEntityChanged(w, dc, *e, [&t](DrDbEntity& entity) {
            switch (t.kind) {
            case DrSelTransform::kMove: entity.Move(t.offset.x, t.offset.y); break;
            case DrSelTransform::kRotate: entity.Rotate(&t.first, t.angle); break;
            case DrSelTransform::kScale: entity.Scale(&t.first, t.factor, t.factor); break;
            case DrSelTransform::kMirror: entity.Mirror(CGeLine{t.first.x, t.first.y, t.second.x, t.second.y}); break;
            // An unknown kind leaves the entity as it is, yet it is still drawn because the lambda
            // answers true.
            default: break;
            }
            return true;
        });
    }
    block->SetEventsSuppressed(suppressed);
}
