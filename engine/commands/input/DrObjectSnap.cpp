/*
 * Turns the cursor's drawing point into the point a command should take, and draws the markers,
 * rays and limits that go with it. SnapPoint tries its sources in a fixed order and stops at the
 * first that settles the matter: viewport handles, the host, stored points and grips, object snap,
 * polar tracking, ortho, the limits and last the grid. Pixel sizes become drawing distances
 * through ScaleX before anything is compared. Object snap reads its reference point from the
 * window's DrOsnap, so SnapPoint stores that before it calls FindObjectSnap. What was found is
 * left in the window as the last snap and in the polar tracker as its segment.
 */
#include "commands/input/DrObjectSnap.h"

#include <algorithm>
#include <cmath>

#include "commands/input/DrWindowInput.h"
#include "core/os.h"
#include "database/aids/DrGridSnap.h"
#include "database/aids/DrOsnap.h"
#include "database/aids/DrPolarTrack.h"
#include "database/aids/DrRectSnap.h"
#include "database/aids/DrSelSettings.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrEvents.h"
#include "edit/selection/DrSelection.h"
#include "entities/viewport/DrActVport.h"
#include "gdi/dc.h"
#include "geometry/CGeLine.h"
#include "geometry/CGePointSet.h"
#include "geometry/CGeRect.h"
#include "geometry/GeAngle.h"
#include "view/DrViewOptions.h"
#include "view/DrWindow.h"
#include "view/DrWindowHooks.h"
#include "view/DrWindowAids.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowCommandState.h"
#include "view/DrWindowCursorState.h"
#include "view/DrWindowHostOptions.h"
#include "view/DrWindowView.h"
#include "view/DrWindowGuard.h"

namespace {

// The limits pull points from this many pixel widths outside them.
constexpr double kLimitsReach = 50.0;
// The distance a candidate must beat at first.
constexpr double kNoCandidate = 1e14;
constexpr int kCircleSides = 16;

// A point exactly on an edge does not count as inside.
bool StrictlyInside(const CGePoint& p, const CGeRect& r) {
    return p.x > r.xmin && p.x < r.xmax && p.y > r.ymin && p.y < r.ymax;
}

// The last entered point, or (0, 0) without one.
bool LastPoint(const DrWindow& w, CGePoint& out) {
    // out is written even without a last point, so a caller that ignores the answer measures from
    // the origin.
    out = w.View().hasBasePoint ? w.View().basePoint : CGePoint{};
    return w.View().hasBasePoint;
}

// Cosine and sine of the last tracking angle, kept between calls.
struct CachedDirection {
    // The starting values already fit angle 0, so a first Set(0) may return early.
    double angle = 0.0;
    double cos = 1.0;
    double sin = 0.0;
    void Set(double a) {
        if (a == angle) return;
        angle = a;
        cos = std::cos(a);
        sin = std::sin(a);
    }
};
// One cache serves all windows, so Set must come before each use of cos and sin.
CachedDirection& Direction() {
    static CachedDirection d;
    return d;
}

// The direction in radians counter-clockwise from the x axis, never negative: straight down gives
// 3/2 pi rather than -pi/2. Coinciding points give 0.
double DirectionOf(const CGePoint& from, const CGePoint& to) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    if (dx == 0.0 && dy == 0.0) return 0.0;
    double a = std::atan2(dy, dx);
    if (a < 0.0) a += 2.0 * kGePi;
    return a;
}

// An override of 0 means there is none, and the switch and the set modes decide. kOverrideNone
// turns snapping off even when the switch is on; another override snaps even when it is off.
bool ObjectSnapActive(const DrOsnap& o) {
    const int32_t override = o.GetOverride();
    if (override == 0) return o.IsOn() && o.GetModes() != 0;
    return override != DrOsnap::kOverrideNone;
}

// An override replaces the set modes and is not added to them.
int32_t RequestedModes(const DrOsnap& o) { return o.GetOverride() != 0 ? o.GetOverride() : o.GetModes(); }

// Step 1: the handles of active viewport frames; true when the search ends
// here (with found set when a handle was hit).
bool SnapToViewportFrames(DrWindow& w, const CGePoint& p, double e, bool click, CGePoint& out, bool& found) {
    DrDbBlock* block = w.GetBlock();
    // Once the block has viewport frames and none is being edited, the answer is true even without
    // a hit, which keeps the later steps from running.
    if (!block || block->GetActVportList().IsEmpty() || InputOf(w).editViewport) return false;
    CGePoint q = p;
    found = HitActVportHandle(*block, q, e, click);
    if (found) out = q;
    return true;
}

// Step 2: the host's answer.
bool SnapByHost(DrWindow& w, const CGePoint& p, double e, bool click, CGePoint& out) {
    DrEventRaise raise(kEventSnapPoint);
    if (!raise.Active()) return false;
    DrEventRecord::Data& d = raise.Data();
    d.window = &w;
    d.drawing = w.GetDrawing();
    d.block = w.GetBlock();
    d.ints[1] = w.View().cursorPx;
    d.ints[2] = w.View().cursorPy;
    d.ints[3] = click ? 1 : 0;
    d.doubles[1] = p.x;
    d.doubles[2] = p.y;
    d.doubles[3] = e;
    raise.Call();
    if (raise.Answer() == 0) return false;
    // Doubles 1 and 2 carry the point both ways: a host that answers non-zero without changing
    // them fixes the cursor point as it is.
    out = {d.doubles[1], d.doubles[2]};
    return true;
}

// Steps 3 to 5: the drawing's snap points, the host's grips and the
// selection's grips, each strictly inside r.
bool SnapToMarks(DrWindow& w, const CGeRect& r, CGePoint& out) {
    DrDbBlock* block = w.GetBlock();
    DrDrawing* drawing = block ? w.GetDrawing() : nullptr;
    // The first point in list order wins, not the nearest one.
    if (drawing)
        for (auto* o = static_cast<CItemPoint*>(drawing->GetPointSet().GetHead()); o; o = o->Next())
            if (StrictlyInside(o->GetPoint(), r)) {
                out = o->GetPoint();
                return true;
            }
    // The host's grips at their markers; the ones being dragged do not
    // snap to themselves.
    for (const DrHostGrip& g : w.HostOptions().hostGrips) {
        if (g.hot) continue;
        const CGePoint marker = g.GetMarkerPos(w.ScaleX(), SelSettings().gripSize);
        if (StrictlyInside(marker, r)) {
            out = marker;
            return true;
        }
    }
    if (!block) return false;
    CGePoint marker;
    const DrGrip* grip = FindGripAt(*block, r, w.ScaleX(), SelSettings().gripSize, &marker);
    // A grip whose flag is set ends this step without a snap.
    if (!grip || grip->flag) return false;
    out = marker;
    return true;
}

// Step 6d: orthogonal to the last point, on the distance step when it is on.
CGePoint OrthoPoint(const DrWindow& w, const CGePoint& b) {
    // Starts from the window's stored cursor, not from the point handed to SnapPoint.
    const CGePoint c = w.View().cursor;
    // The axis with the larger offset is kept and a tie goes horizontal: from (0, 0), a cursor at
    // (3, 5) gives (0, 5).
    const bool vertical = std::fabs(c.y - b.y) > std::fabs(c.x - b.x);
    CGePoint p = vertical ? CGePoint{b.x, c.y} : CGePoint{c.x, b.y};
    const DrPolarTrack* polar = w.Aids().polar;
    if (polar && polar->IsDistanceStepOn() && polar->GetDistanceStep() > 0.0) {
        const double s = polar->GetDistanceStep();
        double& v = vertical ? p.y : p.x;
        const double base = vertical ? b.y : b.x;
        const double d = v - base;
        // Both signs round alike, with halves going away from the base: with step 5, an offset of
        // 7 gives 5, -7 gives -5 and -2.5 gives -5.
        v = d > 0.0 ? base + std::floor(d / s + 0.5) * s : base - std::floor(0.5 - d / s) * s;
    }
    return p;
}

// Step 7: a point just outside the limits comes onto their edge.
bool SnapToLimits(const DrWindow& w, const CGePoint& p, CGePoint& out) {
    const DrRectSnap* limits = w.Aids().limits;
    if (!limits || !limits->IsSnapOn()) return false;
    const double g = kLimitsReach * w.ScaleX();
    const CGeRect r{limits->GetLeft(), limits->GetBottom(), limits->GetRight(), limits->GetTop()};
    const CGeRect grown{r.xmin - g, r.ymin - g, r.xmax + g, r.ymax + g};
    // Only the band between the limits and the grown rectangle is pulled; a point inside the
    // limits or on their edge is left to the grid.
    if (!StrictlyInside(p, grown) || (p.x >= r.xmin && p.x <= r.xmax && p.y >= r.ymin && p.y <= r.ymax)) return false;
    CGePoint q = p;
    // Each axis is treated alone, so a point beyond a corner lands on the corner: with limits 0 to
    // 100 and a reach of 5, (103, -2) becomes (100, 0).
    if (p.x < r.xmin && p.x > grown.xmin) q.x = r.xmin;
    else if (p.x > r.xmax && p.x < grown.xmax) q.x = r.xmax;
    if (p.y < r.ymin && p.y > grown.ymin) q.y = r.ymin;
    else if (p.y > r.ymax && p.y < grown.ymax) q.y = r.ymax;
    if (q.x == p.x && q.y == p.y) return false;
    out = q;
    return true;
}

// One axis of the snap grid: true when it snapped.
bool SnapAxis(double& v, double origin, double spacing, double limit) {
    // A zero or negative spacing leaves v unchanged, which also keeps the division below valid.
    if (!(spacing > 0.0 && spacing < limit)) return false;
    // trunc cuts towards zero, so the half is added on the side v lies on. With origin 0 and
    // spacing 10, 14 gives 10, -16 gives -20 and -15 gives -20.
    const double k = v > origin ? std::trunc((v - origin) / spacing + 0.5) : std::trunc((v - origin) / spacing - 0.5);
    v = origin + k * spacing;
    return true;
}

// Step 8: the snap grid; a spacing of a quarter of the view or more is
// passed over.
bool SnapToGrid(const DrWindow& w, const CGePoint& p, CGePoint& out) {
    const DrGridSnap* grid = w.Aids().grid;
    if (!grid || !grid->IsSnapOn()) return false;
    // The longer side of the view counts: a view of 400 by 200 passes over spacings of 100 and
    // more.
    const double limit = std::max(w.VisibleRect().GetWidth(), w.VisibleRect().GetHeight()) / 4.0;
    CGePoint q = p;
    // Both axes are worked out before the test, so one may snap while the other keeps the cursor's
    // value.
    const bool x = SnapAxis(q.x, grid->GetOriginX(), grid->GetSpacingX(), limit);
    const bool y = SnapAxis(q.y, grid->GetOriginY(), grid->GetSpacingY(), limit);
    if (!x && !y) return false;
    out = q;
    return true;
}

// The pen of the markers: solid, 2 pixels in the colour, or thin black in
// previews.
class MarkerPen {
public:
    MarkerPen(os::HDC dc, os::COLORREF color, bool preview)
        : m_dc(dc), m_pen(os::CreatePen(os::PS_SOLID, preview ? 1 : 2, preview ? 0 : color)),
          m_old(dc->SelectObject(m_pen)) {}
    ~MarkerPen() {
        // The old pen goes back first, because GDI does not delete a pen properly while it is
        // selected.
        m_dc->SelectObject(m_old);
        os::DeleteObject(m_pen);
    }
    // A copy would restore and delete the same pen a second time.
    MarkerPen(const MarkerPen&) = delete;
    MarkerPen& operator=(const MarkerPen&) = delete;

private:
    os::HDC m_dc;
    // Must stay declared before m_old: members are initialised in declaration order, and m_old's
    // initialiser selects this pen.
    os::HPEN m_pen;
    os::HPEN m_old;
};

void Segment(os::HDC dc, int x0, int y0, int x1, int y1) {
    dc->MoveToEx(x0, y0, nullptr);
    dc->LineTo(x1, y1);
}

void Polygon16(os::HDC dc, os::Point c, double radius) {
    os::Point pts[kCircleSides + 1];
    for (int i = 0; i <= kCircleSides; ++i) {
        // The remainder makes the last of the 17 points equal the first, so the outline closes
        // exactly.
        const double a = 2.0 * kGePi * (i % kCircleSides) / kCircleSides;
        // The sine is subtracted because pixel rows count downwards.
        pts[i] = {c.x + int(std::lround(radius * std::cos(a))), c.y - int(std::lround(radius * std::sin(a)))};
    }
    dc->Polyline(pts, kCircleSides + 1);
}

// The far ends go one pixel further because a GDI line leaves out its last pixel; so both arms
// reach s pixels on either side of c.
void DiagonalCross(os::HDC dc, os::Point c, int s) {
    Segment(dc, c.x - s, c.y - s, c.x + s + 1, c.y + s + 1);
    Segment(dc, c.x - s, c.y + s, c.x + s + 1, c.y - s - 1);
}

}  // namespace

// out is written only when the answer is true. While the pointer merely moves (click false), an
// object snap must lie within the aperture to be taken; a click takes the best one found even
// beyond it.
bool SnapPoint(DrWindow& w, const CGePoint& p, CGePoint& out, bool click) {
    // Half the side of the search square in drawing units: a pick box of 4 at 0.5 units per pixel
    // gives 2.5.
    const double e = (SelSettings().pickBoxSize + 1) * w.ScaleX();
    const CGeRect r{p.x - e, p.y - e, p.x + e, p.y + e};

    bool found = false;
    if (SnapToViewportFrames(w, p, e, click, out, found)) return found;
    // Made before the host is called, since its handler may destroy the window; after that w must
    // not be touched.
    const DrWindowGuard guard(w);
    if (SnapByHost(w, p, e, click, out)) return true;
    if (!guard.Alive()) return false;
    if (SnapToMarks(w, r, out)) return true;

    // Object snap, tracking and ortho serve only a command that takes snaps, viewport editing or a
    // grip drag. Otherwise the limits and the grid come next.
    const bool takesSnap =
        (w.Commands().current && w.Commands().current->TakesSnap()) || InputOf(w).editViewport || w.Cursor().gripDrag;
    if (takesSnap) {
        CGePoint base;
        const bool hasBase = LastPoint(w, base);
        DrOsnap* osnap = w.Change().Osnap();
        const bool snapping = osnap && ObjectSnapActive(*osnap);
        if (snapping) {
            // FindObjectSnap takes its base point from here, so this must come first.
            osnap->SetReferencePoint(hasBase, base);
            CGePoint q = p;
            int32_t mode = 0;
            bool inside = false;
            if (FindObjectSnap(w, q, ViewOptions().apertureSize * w.ScaleX(), mode, inside)) {
                // Recorded before the distance test, so the window knows the snap even when the
                // point is not taken yet.
                w.Change().SetLastSnap(q, mode);
                // Ends the whole search: tracking, ortho, limits and grid do not compete with an
                // object snap that is near but outside the aperture.
                if (!click && !inside) return false;
                out = q;
                return true;
            }
            // Nothing to snap to here: no marker stays where the last snap was.
            w.Change().ClearLastSnap();
        }
        if (hasBase) {
            const int32_t override = osnap ? osnap->GetOverride() : 0;
            // Tells PolarTrack whether to look for intersections along the ray; on success it
            // comes back true only if one was found.
            bool intersect = override == DrOsnap::kIntersection ||
                             (override == 0 && osnap && osnap->IsOn() && (osnap->GetModes() & DrOsnap::kIntersection));
            // Tracking works on a copy, so the limits and the grid still see the original point if
            // it fails.
            CGePoint q = p;
            if (PolarTrack(w, q, 2.0 * e, intersect)) {
                if (intersect) {
                    w.Change().SetLastSnap(q, DrOsnap::kIntersection);
                }
                out = q;
                return true;
            }
            if (w.IsOrtho()) {
                // Ortho yields a point in every case, so the limits and the grid are not reached
                // after it.
                out = OrthoPoint(w, base);
                return true;
            }
        }
    }
    if (SnapToLimits(w, p, out)) return true;
    return SnapToGrid(w, p, out);
}

// On success p becomes the snap point; on failure it stays as it was. Intersections of two
// entities come first, then the entities' own snap points, then the nodes of the terrain model.
bool FindObjectSnap(DrWindow& w, CGePoint& p, double a, int32_t& mode, bool& inside) {
    mode = 0;
    inside = false;
    DrOsnap* osnap = w.Change().Osnap();
    DrDbBlock* block = w.GetBlock();
    if (!osnap || !block) return false;
    DrSnapRequest request;
    request.modes = RequestedModes(*osnap);
    request.cursor = p;
    request.hasBase = osnap->GetReferenceFlag();
    request.base = osnap->GetReferencePoint();
    request.aperture = a;
    const CGeRect r{p.x - a, p.y - a, p.x + a, p.y + a};

    DrDbEntity* kept[DrDbBlock::kFindAtMax];
    const int n = block->FindEntitiesAt(r, true, false, kept);
    // Each pair is tried once, so 4 entities make 6 pairs. The first pair that meets inside the
    // square wins, even if a later one meets nearer the cursor.
    if (n >= 2 && (request.modes & DrOsnap::kIntersection))
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                CGePoint x;
                if (!kept[i]->NearestIntersectionInRect(*kept[j], r, x)) continue;
                p = x;
                mode = DrOsnap::kIntersection;
                inside = true;
                return true;
            }

    double best = kNoCandidate;
    CGePoint bestPoint;
    int32_t bestMode = 0;
    DrDbEntity* deferred = nullptr;
    int32_t deferredMode = 0;
    CGePoint deferredPoint;
    for (int i = 0; i < n; ++i) {
        // The request is shared by all entities, so the results are reset each time; a stale
        // resultEntity would otherwise pass for a deferred snap below.
        request.resultMode = 0;
        request.resultEntity = nullptr;
        request.resultDistance = 0.0;
        const bool found = kept[i]->GetSnap(request);
        // The comparison is strict, so of two equally near points the earlier entity's stays.
        if (found && request.resultDistance < best) {
            best = request.resultDistance;
            bestPoint = request.resultPoint;
            bestMode = request.resultMode;
        } else if (!found && request.resultEntity && !deferred) {
            // An entity may find no point yet name an entity in its result; the first such answer
            // is remembered.
            deferred = request.resultEntity;
            deferredMode = request.resultMode;
            deferredPoint = request.resultPoint;
        }
    }
    if (bestMode != 0) {
        p = bestPoint;
        mode = bestMode;
        // Only reports whether the point is within the aperture: with a = 10, a point 14 away is
        // still returned, with inside false.
        inside = a >= best;
        return true;
    }
    // Stored only when no direct snap was found; it does not make the call succeed by itself.
    if (deferred) osnap->SetDeferred(deferred, deferredMode, deferredPoint);
    if ((request.modes & DrOsnap::kNode) && w.Aids().tin) {
        CGePoint t;
        if (w.Aids().tin->FirstPointInside(r, t)) {
            mode = DrOsnap::kNode;
            // Measured before p is overwritten. The search area is a square but this is a circle:
            // with a = 10, a node offset by (8, 8) is found yet lies about 11.3 away, so inside is
            // false.
            inside = a >= std::hypot(t.x - p.x, t.y - p.y);
            p = t;
            return true;
        }
    }
    return false;
}

// Pulls p onto the first listed angle whose ray from the last point passes within t of it; p
// changes only on success.
bool PolarTrack(DrWindow& w, CGePoint& p, double t, bool& intersect) {
    DrPolarTrack* polar = w.Change().Polar();
    if (!polar || !polar->IsOn()) return false;
    CGePoint b;
    LastPoint(w, b);
    // Relative angles count from the direction of the previous segment: if that ran straight up,
    // an entry of pi/4 is tracked at 3/4 pi.
    const double r =
        polar->IsRelative() && w.View().hasPreviousBasePoint ? DirectionOf(w.View().previousBasePoint, b) : 0.0;
    const double* angles = polar->GetAngles();
    DrDbBlock* block = w.GetBlock();
    for (int i = 0; i < polar->GetAngleCount(); ++i) {
        CachedDirection& dir = Direction();
        dir.Set(r + angles[i]);
        const double dx = p.x - b.x, dy = p.y - b.y;
        // u is the distance along the ray and across the offset from it. From (0, 0) at angle 0
        // with t = 0.5, the point (10, 0.3) has u = 10 and across = 0.3, and is pulled to (10, 0).
        double u = dx * dir.cos + dy * dir.sin;
        const double across = dy * dir.cos - dx * dir.sin;
        // Points behind the base do not track; the opposite direction needs an angle of its own in
        // the list.
        if (!(u > 0.0 && std::fabs(across) < t)) continue;
        if (intersect && block) {
            const CGePoint c{b.x + u * dir.cos, b.y + u * dir.sin};
            // A short piece of the ray, 2t to either side of the foot point c, is enough to cross
            // what lies in the aperture around c.
            const CGeLine ray{b.x + (u - 2.0 * t) * dir.cos, b.y + (u - 2.0 * t) * dir.sin,
                              b.x + (u + 2.0 * t) * dir.cos, b.y + (u + 2.0 * t) * dir.sin};
            CGePoint x;
            if (block->NearestIntersectionInAperture(ray, {c.x - t, c.y - t, c.x + t, c.y + t}, x)) {
                p = x;
                polar->SetSegment(b, p);
                return true;
            }
        }
        if (polar->IsDistanceStepOn() && polar->GetDistanceStep() > 0.0) {
            const double s = polar->GetDistanceStep();
            // Rounds to the nearest step: with s = 5, u = 12 gives 10, and u below 2.5 gives the
            // base point itself.
            u = std::floor(u / s + 0.5) * s;
        }
        p = {b.x + u * dir.cos, b.y + u * dir.sin};
        polar->SetSegment(b, p);
        // Tells the caller that this is a plain tracking point, so it records no intersection
        // snap.
        intersect = false;
        return true;
    }
    return false;
}

// The symbol reaches size pixels from c on each side. A mode without a case draws nothing.
void DrawSnapMarker(os::HDC dc, os::Point c, int32_t mode, int32_t size, os::COLORREF color, bool preview) {
    const int s = int(size);
    bool dot = false;
    {
        // The inner block ends the pen's life, so the device context has its old pen back before
        // the centre dot is set.
        MarkerPen pen(dc, color, preview);
        switch (mode) {
        case DrOsnap::kNode:
            DiagonalCross(dc, c, s);
            Polygon16(dc, c, 0.9 * s);
            break;
        case DrOsnap::kEndpoint: {
            const os::Point pts[5] = {{c.x - s, c.y - s}, {c.x + s, c.y - s}, {c.x + s, c.y + s}, {c.x - s, c.y + s},
                                      {c.x - s, c.y - s}};
            dc->Polyline(pts, 5);
            dot = true;
            break;
        }
        case DrOsnap::kMidpoint: {
            const os::Point pts[4] = {{c.x, c.y - s}, {c.x + s, c.y + s}, {c.x - s, c.y + s}, {c.x, c.y - s}};
            dc->Polyline(pts, 4);
            dot = true;
            break;
        }
        case DrOsnap::kCenter:
            Polygon16(dc, c, s);
            dot = true;
            break;
        case DrOsnap::kNearest: {
            // The corners are visited crosswise, which gives an hourglass: top edge, diagonal,
            // bottom edge, diagonal.
            const os::Point pts[5] = {{c.x - s, c.y - s}, {c.x + s, c.y - s}, {c.x - s, c.y + s}, {c.x + s, c.y + s},
                                      {c.x - s, c.y - s}};
            dc->Polyline(pts, 5);
            break;
        }
        case DrOsnap::kIntersection: DiagonalCross(dc, c, s); break;
        case DrOsnap::kPerpendicular: {
            const os::Point edges[3] = {{c.x - s, c.y - s}, {c.x - s, c.y + s}, {c.x + s, c.y + s}};
            dc->Polyline(edges, 3);
            // Closes a small square in the corner of the two edges, the sign of a right angle.
            const os::Point sign[3] = {{c.x - s, c.y}, c, {c.x, c.y + s}};
            dc->Polyline(sign, 3);
            break;
        }
        case DrOsnap::kTangent:
            Polygon16(dc, c, s);
            Segment(dc, c.x - s, c.y - s, c.x + s + 1, c.y - s);
            dot = true;
            break;
        case DrOsnap::kQuadrant: {
            const os::Point pts[5] = {{c.x - s, c.y}, {c.x, c.y - s}, {c.x + s, c.y}, {c.x, c.y + s}, {c.x - s, c.y}};
            dc->Polyline(pts, 5);
            dot = true;
            break;
        }
        case DrOsnap::kInsert: {
            // The outline of two overlapping squares: with s = 10, k is 2, so one spans -10 to 2
            // and the other -2 to 10 on both axes.
            const int k = int(std::lround(0.2 * s));
            const os::Point pts[9] = {{c.x - s, c.y - s}, {c.x + k, c.y - s}, {c.x + k, c.y - k},
                                      {c.x + s, c.y - k}, {c.x + s, c.y + s}, {c.x - k, c.y + s},
                                      {c.x - k, c.y + k}, {c.x - s, c.y + k}, {c.x - s, c.y - s}};
            dc->Polyline(pts, 9);
            break;
        }
        default: break;
        }
    }
    if (!dot || preview) return;
    // A plus of five pixels at the snap point, set directly because SetPixel takes the colour and
    // not the pen.
    dc->SetPixel(c.x, c.y, color);
    dc->SetPixel(c.x - 1, c.y, color);
    dc->SetPixel(c.x + 1, c.y, color);
    dc->SetPixel(c.x, c.y - 1, color);
    dc->SetPixel(c.x, c.y + 1, color);
}

// Marks the corners of a square h pixels around c; the ticks point outwards, so the square's
// inside stays free.
void DrawCornerMarks(os::HDC dc, os::Point c, int h) {
    for (const int sx : {-1, 1})
        for (const int sy : {-1, 1}) {
            const int x = c.x + sx * h, y = c.y + sy * h;
            Segment(dc, x, y, x + sx * 2, y);
            Segment(dc, x, y, x, y + sy * 3);
        }
}

void DrawTrackingRay(DrWindow& w, os::HDC dc, const CGePoint& from, const CGePoint& through, os::COLORREF color) {
    const double a = DirectionOf(from, through);
    // Running on past through by the view's diagonal takes the ray out of view whenever through is
    // visible: a view of 300 by 400 adds 500. Coinciding points give a ray to the right.
    const double diag = std::hypot(w.VisibleRect().GetWidth(), w.VisibleRect().GetHeight());
    const os::Point p0 = w.ToPixel(from.x, from.y);
    const os::Point p1 = w.ToPixel(through.x + diag * std::cos(a), through.y + diag * std::sin(a));
    os::HPEN pen = os::CreatePen(os::PS_SOLID, 1, color);
    os::HPEN old = dc->SelectObject(pen);
    Segment(dc, p0.x, p0.y, p1.x, p1.y);
    dc->SelectObject(old);
    os::DeleteObject(pen);
}

// Empties the list that SnapToMarks searches; without a block there is nothing to clear, just as
// nothing is searched there.
void ClearSnapPoints(DrWindow& w) {
    if (DrDrawing* drawing = w.GetBlock() ? w.GetDrawing() : nullptr) drawing->GetPointSet().Clear();
}

void FillLimits(DrWindow& w, os::HDC dc) {
    const DrRectSnap* limits = w.Aids().limits;
    if (!limits) return;
    const DrDbBlock* block = w.GetBlock();
    // Layouts use the paper colour, other blocks and a window without a block the model colour.
    // Pen and brush share it, so no border shows.
    const os::COLORREF color =
        os::COLORREF(block && block->IsLayout() ? limits->GetPaperColor() : limits->GetModelColor());
    const os::Point a = w.ToPixel(limits->GetLeft(), limits->GetTop());
    const os::Point b = w.ToPixel(limits->GetRight(), limits->GetBottom());
    os::HPEN pen = os::CreatePen(os::PS_SOLID, 1, color);
    os::HBRUSH brush = os::CreateSolidBrush(color);
    os::HPEN oldPen = dc->SelectObject(pen);
    os::HBRUSH oldBrush = dc->SelectObject(brush);
    dc->Rectangle(a.x, a.y, b.x, b.y);
    // Both old objects are selected again before the new ones are deleted, as in MarkerPen.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    os::DeleteObject(pen);
    os::DeleteObject(brush);
}
