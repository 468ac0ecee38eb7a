// Exported vertex functions of polylines, multilines, road plans and Bezier
// curves. Entities are checked by tag and type, vertices by their own class
// tag and owner; a bad handle gives the failure result. None of these
// functions touches the last-error code.
#include <cmath>
#include <vector>

#include "DraftelCore.h"
#include "api/DrApiFrame.h"
#include "api/DrApiHandles.h"
#include "api/create/ApiCreateState.h"
#include "api/create/CreateFlow.h"
#include "api/entity/EntityApiState.h"
#include "api/paint/CMpgon.h"
#include "api/paint/CPtsBuffer.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrEntityCreate.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/civil/DrDbRPlan.h"
#include "entities/civil/DrPointsFile.h"
#include "entities/ops/BlockShapes.h"
#include "entities/shapes/DrDbBezier.h"
#include "entities/shapes/DrDbMline.h"
#include "geometry/CGePolyline.h"
#include "geometry/CItemPline.h"
#include "geometry/GeFillet.h"

namespace {

// These four lookups pair each class with its entity type constant, and the downcast is valid only
// while the two match. A handle of another type gives null, which callers must test or pass on to
// a helper that accepts it.
DrDbPolyline* Pline(const void* h) { return static_cast<DrDbPolyline*>(ApiEntity(h, kEntPolyline)); }
DrDbMline* Mline(const void* h) { return static_cast<DrDbMline*>(ApiEntity(h, kEntMline)); }
DrDbRPlan* RPlan(const void* h) { return static_cast<DrDbRPlan*>(ApiEntity(h, kEntRoadPlan)); }
DrDbBezier* Bezier(const void* h) { return static_cast<DrDbBezier*>(ApiEntity(h, kEntBezier)); }

// A vertex of owner, else null.
DrVertex* VertexOf(const DrDbEntity* owner, const void* h) {
    // Serves polylines and multilines alike. The owner test stops a vertex of one entity from
    // being used to edit another. A null owner gives null, so the result of Pline or Mline can be
    // passed in untested.
    auto* v = static_cast<DrVertex*>(ApiClassObject(h, kVertexTag));
    return v && owner && v->GetOwner() == owner ? v : nullptr;
}

DrRPlanRec* RecordOf(const DrDbRPlan* plan, const void* h) {
    auto* v = static_cast<DrRPlanRec*>(ApiClassObject(h, kRPlanRecTag));
    // With a plan, the record must belong to it. With a null plan, a record of any plan is
    // accepted, which drRPlanSetPos and drRPlanSetCurve need because they receive only a vertex.
    // Callers that do take a plan handle must therefore reject a bad one before calling this, or
    // its null would switch the ownership test off.
    return v && (!plan || v->plan == plan) && v->plan ? v : nullptr;
}

DrBezVertex* BezVertexOf(const DrDbBezier* bezier, const void* h) {
    auto* v = static_cast<DrBezVertex*>(ApiClassObject(h, DrBezVertex::kTag));
    if (!v || !bezier) return nullptr;
    // Membership is proved by walking the curve's chain instead of comparing an owner, so the cost
    // grows with the number of vertices.
    for (DrBezVertex* w = bezier->GetFirstVertex(); w; w = w->Next())
        if (w == v) return v;
    return nullptr;
}

// The polyline a vertex function works on: the handle's, or for NULL the
// polyline being built, else the pending vertex buffer of the creators.
DrDbPolyline* TargetPline(const void* h) {
    // Only NULL selects a fallback. A non-null handle that is not a polyline gives null and never
    // redirects the edit to the polyline being built.
    if (h) return Pline(h);
    if (DrDbPolyline* built = PolylineBeingBuilt()) return built;
    return &PendingVertices();
}

// The vertex in a chain at an index.
template <class V>
V* AtIndex(V* first, int32_t index) {
    // Indexes count from 0, and the counter drops by one per vertex: index 2 is compared as 2, 1,
    // 0 and yields the third vertex. A negative index, or one at or beyond the end, gives null.
    if (index < 0) return nullptr;
    for (V* v = first; v; v = v->Next())
        if (index-- == 0) return v;
    return nullptr;
}

template <class V>
V* NearPoint(V* first, double x, double y, double tolerance) {
    // The tolerance applies to each axis separately, so the area is a square: with 0.5, offsets of
    // 0.4 and 0.4 match although the distance is about 0.57. The comparison is strict, so a
    // tolerance of 0 finds nothing. When several vertices qualify, the first in the chain wins.
    for (V* v = first; v; v = v->Next())
        if (std::fabs(v->x - x) < tolerance && std::fabs(v->y - y) < tolerance) return v;
    return nullptr;
}

template <class V>
V* Neighbour(V* v, bool next) {
    // Null passes through, so a failed vertex lookup can be nested directly in this call.
    return v ? (next ? v->Next() : v->Prev()) : nullptr;
}

DrHandle AddPlineVertex(DrHandle hPline, DrHandle hVer, double x, double y, double bulge, double w0, double w1) {
    DrDbPolyline* pline = TargetPline(hPline);
    if (!pline) return nullptr;
    // Without a reference vertex the new one is appended. A non-null handle that is not a vertex
    // of the target fails instead of falling back to appending.
    if (!hVer) return pline->AddVertex({x, y}, bulge, w0, w1);
    DrVertex* after = VertexOf(pline, hVer);
    if (!after) return nullptr;
    // InsertVertex takes the vertex that will follow the new one, so inserting after A in the
    // chain A, B names B. After the last vertex the argument is null.
    return pline->InsertVertex(after->Next(), {x, y}, bulge, w0, w1);
}

void Put(double* out, double value) {
    // Output pointers are optional: a caller passes null for values it does not want.
    if (out) *out = value;
}

}  // namespace

extern "C" {

// ---- Polylines ----

DrHandle drPlineAddVer(DrHandle hPline, DrHandle hVer, double x, double y) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        // (NULL, 1, 0, 0) is a command, recognised before any handle check.
        if (!hPline && hVer == DR_VERTEX_CLEAR && x == 0.0 && y == 0.0) {
            // The command empties the polyline being built if there is one, otherwise the pending
            // buffer. Null is returned in either case, so the caller cannot read success from it.
            if (DrDbPolyline* pline = TargetPline(nullptr)) pline->ClearVertices();
            return nullptr;
        }
        return AddPlineVertex(hPline, hVer, x, y, 0.0, 0.0, 0.0);
    });
}

DrHandle drPlineAddVer2(DrHandle hPline, DrHandle hVer, double x, double y, double bulge, double startWidth,
                        double endWidth) {
    // The clear command is not recognised here; it belongs to drPlineAddVer alone.
    return ApiCall<DrHandle>(nullptr,
                             [=] { return AddPlineVertex(hPline, hVer, x, y, bulge, startWidth, endWidth); });
}

DrHandle drPlineAddVerDir(DrHandle hPline, DrHandle hVer, double angle, double distance) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbPolyline* pline = TargetPline(hPline);
        if (!pline) return nullptr;
        // The base is the given vertex or else the last one, so an empty polyline has nothing to
        // measure from and gives null. The base only supplies the starting point of the offset.
        const DrVertex* base = hVer ? VertexOf(pline, hVer) : pline->GetLastVertex();
        if (!base) return nullptr;
        // The angle is in radians: from base (10, 20), angle 0 and distance 5 give (15, 20).
        return pline->AddVertex({base->x + distance * std::cos(angle), base->y + distance * std::sin(angle)}, 0.0,
                                0.0, 0.0);
    });
}

int32_t drPlineEnd(DrHandle hPline) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        // The handle is resolved directly, without the NULL fallback of TargetPline, so the
        // polyline has to be named to be finished.
        DrDbPolyline* pline = Pline(hPline);
        if (!pline) return 0;
        // The creation is reported only while the building flag is set, and the flag is cleared
        // first. A second call on the same polyline therefore just regenerates it and does not
        // announce it again.
        if (pline->IsBuilding()) {
            pline->SetBuilding(false);
            if (DrDbBlock* block = pline->GetBlock()) ReportCreated(Notifying(block), pline);
        }
        pline->Regen();
        return 1;
    });
}

DrHandle drPlineGetFirstVer(DrHandle hPline) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbPolyline* pline = Pline(hPline);
        return pline ? pline->GetFirstVertex() : nullptr;
    });
}

DrHandle drPlineGetLastVer(DrHandle hPline) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbPolyline* pline = Pline(hPline);
        return pline ? pline->GetLastVertex() : nullptr;
    });
}

DrHandle drPlineGetNextVer(DrHandle hPline, DrHandle hVer) {
    // A bad polyline handle, a foreign vertex and the end of the chain all give null, so the
    // caller cannot tell them apart.
    return ApiCall<DrHandle>(nullptr, [=] { return Neighbour(VertexOf(Pline(hPline), hVer), true); });
}

DrHandle drPlineGetPrevVer(DrHandle hPline, DrHandle hVer) {
    return ApiCall<DrHandle>(nullptr, [=] { return Neighbour(VertexOf(Pline(hPline), hVer), false); });
}

DrHandle drPlineGetVer(DrHandle hPline, int32_t index) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbPolyline* pline = Pline(hPline);
        return pline ? AtIndex(pline->GetFirstVertex(), index) : nullptr;
    });
}

DrHandle drPlineGetVerPt(DrHandle hPline, double x, double y, double tolerance) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbPolyline* pline = Pline(hPline);
        return pline ? NearPoint(pline->GetFirstVertex(), x, y, tolerance) : nullptr;
    });
}

DrHandle drPlineGetSeg(DrHandle hPline, double x, double y, double aperture) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbPolyline* pline = Pline(hPline);
        DrVertex* v = nullptr;
        // The vertex filled in by the search is returned only when the search succeeds.
        return pline && pline->FindSegment({x, y}, aperture, v) ? v : nullptr;
    });
}

int32_t drPlineDeleteVer(DrHandle hPline, DrHandle hVer) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbPolyline* pline = Pline(hPline);
        if (!pline) return 0;
        // A NULL vertex means all of them and counts as success. A non-null handle that fails the
        // ownership test returns 0 below and never reaches this branch.
        if (!hVer) {
            pline->ClearVertices();
            pline->MarkRegen();
            return 1;
        }
        DrVertex* v = VertexOf(pline, hVer);
        return v && pline->DeleteVertex(v) ? 1 : 0;
    });
}

int32_t drPlineSetStartVer(DrHandle hPline, DrHandle hVer) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbPolyline* pline = Pline(hPline);
        DrVertex* v = VertexOf(pline, hVer);
        // The vertex is tested first on purpose: VertexOf gives null for a null polyline, so a
        // non-null vertex proves that the polyline can be dereferenced.
        return v && pline->SetStartVertex(v) ? 1 : 0;
    });
}

int32_t drPlineReverse(DrHandle hPline) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbPolyline* pline = Pline(hPline);
        if (!pline) return 0;
        pline->Reverse();
        return 1;
    });
}

double drPlineGetDist(DrHandle hPline, double x, double y, double* nearX, double* nearY, double* along) {
    // Failure is -1.0 rather than 0, because 0 is a real distance for a point lying on the line.
    return ApiCall<double>(-1.0, [=]() -> double {
        DrDbPolyline* pline = Pline(hPline);
        if (!pline) return -1.0;
        CGePoint nearest{x, y};
        double run = 0.0;
        const double d = pline->GetDistanceTo({x, y}, &nearest, &run);
        Put(nearX, nearest.x);
        Put(nearY, nearest.y);
        Put(along, run);
        return d;
    });
}

int32_t drPlineGetPoint(DrHandle hPline, double distance, double* x, double* y, double* angle) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbPolyline* pline = Pline(hPline);
        if (!pline) return 0;
        CGePoint p;
        double a = 0.0;
        const bool ok = pline->GetPointAtDistance(distance, p, a);
        // On failure the caller's variables keep their old values.
        if (!ok) return 0;
        Put(x, p.x);
        Put(y, p.y);
        Put(angle, a);
        return 1;
    });
}

int32_t drPlineGetPointOpp(DrHandle hPline, double distance, double* x, double* y, double, double* oppX,
                           double* oppY) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbPolyline* pline = Pline(hPline);
        if (!pline) return 0;
        CGePoint opposite, start;
        std::vector<CGePoint> hits;
        const bool found = pline->GetOppositePoint(distance, 0.0, opposite, start, &hits);
        // The crossings go into the shared intersection list, whose former content is lost. This
        // happens before the result is tested, so the list is replaced even when the function
        // returns 0.
        DrIntersectionList& list = IntersectionList();
        list.Clear();
        for (const CGePoint& h : hits) list.Add(h);
        if (!found) return 0;
        Put(x, start.x);
        Put(y, start.y);
        Put(oppX, opposite.x);
        Put(oppY, opposite.y);
        return 1;
    });
}

int32_t drPlineGetRoundPrm(DrHandle hPline, DrHandle hVer, double* x1, double* y1, double* bulge, double* x2,
                           double* y2) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbPolyline* pline = Pline(hPline);
        DrVertex* v = VertexOf(pline, hVer);
        if (!v) return 0;
        // Both points start at the vertex itself with a zero bulge. Whenever no rounding applies,
        // the caller thus still receives the plain corner, together with the result 0.
        CGePoint t1 = v->GetPoint(), t2 = v->GetPoint();
        double b = 0.0;
        bool ok = false;
        if (pline->GetFitKind() == kPlineFitRound) {
            const DrVertex* prev = v->Prev();
            const DrVertex* next = v->Next();
            // In a closed polyline the first and last vertices are neighbours, so the missing side
            // wraps round. In an open one the end vertices have no corner to round.
            if (pline->IsClosed()) {
                if (!prev) prev = pline->GetLastVertex();
                if (!next) next = pline->GetFirstVertex();
            }
            // The comparison with v covers a closed polyline of a single vertex, where wrapping
            // makes the vertex its own neighbour.
            if (prev && next && prev != v && next != v) {
                // The fillet works on copies, so a failed computation cannot disturb the corner
                // kept in t1 and t2. The bulge has no such copy and is reset by hand in the
                // failure branch.
                CGePoint a = t1, c = t2;
                ok = ComputeCornerFillet(prev->GetPoint(), v->GetPoint(), next->GetPoint(), v->arc, a, c, &b,
                                         nullptr);
                if (ok) {
                    t1 = a;
                    t2 = c;
                } else {
                    b = 0.0;
                }
            }
        }
        // Unlike drPlineGetPoint, the outputs are written even when the result is 0; only a bad
        // handle leaves them untouched.
        Put(x1, t1.x);
        Put(y1, t1.y);
        Put(bulge, b);
        Put(x2, t2.x);
        Put(y2, t2.y);
        return ok ? 1 : 0;
    });
}

int32_t drPlineContainPoint(DrHandle hPline, double x, double y, int32_t) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbPolyline* pline = Pline(hPline);
        // The value of ContainsPoint is returned as it is, not reduced to 0 or 1.
        return pline ? pline->ContainsPoint({x, y}) : 0;
    });
}

DrHandle drPlineSplitBySI(DrHandle hPline, int32_t select, int32_t eraseSource) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbPolyline* pline = Pline(hPline);
        // The block receives the pieces, so a polyline that belongs to no block cannot be split.
        DrDbBlock* block = pline ? pline->GetBlock() : nullptr;
        if (!block) return nullptr;
        DrDbPolyline* first = SplitPolylineAtCrossings(block, pline);
        if (!first) return nullptr;
        // The loop selects everything from the first piece to the end of its chain, which relies
        // on the pieces being the last entities there.
        if (select)
            for (DrDbEntity* e = first; e; e = e->Next()) block->GetSelSet().SetSelected(e, true);
        if (eraseSource) {
            // The source leaves the selection before it is erased, so the selection set does not
            // keep an erased entity.
            block->GetSelSet().SetSelected(pline, false);
            pline->SetErased(true);
        }
        // The extents are updated last, after the pieces have been added and the source possibly
        // erased.
        block->UpdateExtents(nullptr);
        return first;
    });
}

int32_t drPlineMakeArrow(DrHandle hPline, double value1, double value2) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbPolyline* pline = Pline(hPline);
        return pline && pline->MakeArrow(value1, value2) ? 1 : 0;
    });
}

int32_t drPlineFromFile(DrHandle hPline, const char16_t* fileName) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbPolyline* pline = Pline(hPline);
        if (!pline || !fileName) return 0;
        DrPointsFile file;
        if (!file.Open(fileName)) return 0;
        CGePolyline points;
        double x, y, z;
        while (file.NextPoint(x, y, z)) points.AddPoint(x, y, 0.0);
        // A read error and a list of fewer than two points are both rejected before the polyline
        // is touched, so a bad file leaves its vertices as they were. The z values were read but
        // replaced by 0.
        if (file.ReadFailed() || points.m_count < 2) return 0;
        // The list takes over the polyline's closed state before it is applied, so loading new
        // points does not open or close the outline.
        points.m_closed = pline->IsClosed();
        if (!pline->SetFromPointList(points)) return 0;
        pline->Regen();
        return 1;
    });
}

int32_t drPlineFromPtbuf(DrHandle hPline, DrHandle hPtbuf) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbPolyline* pline = Pline(hPline);
        CPtsBuffer* buffer = PtbufFromHandle(hPtbuf);
        if (!pline || !buffer) return 0;
        // The buffer's list may carry a closed state of its own, so the polyline's is saved here
        // and put back after the points are set.
        const bool closed = pline->IsClosed();
        if (!pline->SetFromPointList(buffer->m_points)) return 0;
        pline->SetClosed(closed);
        pline->Regen();
        return 1;
    });
}

int32_t drPlineFromMpgon(DrHandle hPline, DrHandle hMpgon) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbPolyline* pline = Pline(hPline);
        CMpgon* mpgon = MpgonFromHandle(hMpgon);
        if (!pline || !mpgon) return 0;
        // The state is read before the vertices are cleared. It decides the smallest usable
        // contour and is restored at the end.
        const bool closed = pline->IsClosed();
        pline->ClearVertices();
        // All contours are appended to this one polyline in list order; no separate polylines are
        // created.
        for (auto* item = static_cast<CItemPline*>(mpgon->m_plines.GetHead()); item; item = item->Next()) {
            const CGePolyline& contour = item->m_pline;
            // A contour needs three points for a closed polyline and two for an open one; shorter
            // ones are skipped without failing the call.
            if (contour.m_count < (closed ? 3u : 2u)) continue;
            const CGeVertex* first = contour.GetFirst();
            const CGeVertex* last = contour.GetLast();
            for (const CGeVertex* v = first; v && v != last; v = v->Next())
                pline->AddVertex(v->GetPoint(), 0.0, 0.0, 0.0);
            // A closed outline closes itself: its last point only when it
            // does not repeat the first.
            if (closed && !(std::fabs(last->x - first->x) <= 1e-5 && std::fabs(last->y - first->y) <= 1e-5))
                pline->AddVertex(last->GetPoint(), 0.0, 0.0, 0.0);
        }
        pline->SetClosed(closed);
        pline->Regen();
        return 1;
    });
}

// ---- Multilines ----

DrHandle drMlineAddVer(DrHandle hMline, DrHandle hVer, double x, double y) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbMline* mline = Mline(hMline);
        if (!mline) return nullptr;
        if (!hVer) return mline->AddVertex({x, y}, 0.0);
        DrVertex* after = VertexOf(mline, hVer);
        // The multiline call also names the follower of the new vertex, so the reference vertex's
        // successor is passed, which is null after the last one.
        return after ? mline->InsertVertexBefore(after->Next(), {x, y}, 0.0) : nullptr;
    });
}

DrHandle drMlineAddVerDir(DrHandle hMline, DrHandle hVer, double angle, double distance) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbMline* mline = Mline(hMline);
        if (!mline) return nullptr;
        const DrVertex* base = hVer ? VertexOf(mline, hVer) : mline->GetLastVertex();
        // An empty multiline without a reference vertex ends here, as there is no point to offset
        // from.
        if (!base) return nullptr;
        return mline->AddVertex({base->x + distance * std::cos(angle), base->y + distance * std::sin(angle)}, 0.0);
    });
}

int32_t drMlineDeleteVer(DrHandle hMline, DrHandle hVer) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbMline* mline = Mline(hMline);
        DrVertex* v = VertexOf(mline, hVer);
        // As with polylines, a non-null vertex implies a valid multiline. There is no NULL command
        // here: a null vertex handle does not clear the multiline.
        return v && mline->DeleteVertex(v) ? 1 : 0;
    });
}

DrHandle drMlineGetFirstVer(DrHandle hMline) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbMline* mline = Mline(hMline);
        return mline ? mline->GetFirstVertex() : nullptr;
    });
}

DrHandle drMlineGetLastVer(DrHandle hMline) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbMline* mline = Mline(hMline);
        return mline ? mline->GetLastVertex() : nullptr;
    });
}

DrHandle drMlineGetNextVer(DrHandle hMline, DrHandle hVer) {
    return ApiCall<DrHandle>(nullptr, [=] { return Neighbour(VertexOf(Mline(hMline), hVer), true); });
}

DrHandle drMlineGetPrevVer(DrHandle hMline, DrHandle hVer) {
    return ApiCall<DrHandle>(nullptr, [=] { return Neighbour(VertexOf(Mline(hMline), hVer), false); });
}

DrHandle drMlineGetVer(DrHandle hMline, int32_t index) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbMline* mline = Mline(hMline);
        return mline ? AtIndex(mline->GetFirstVertex(), index) : nullptr;
    });
}

DrHandle drMlineGetVerPt(DrHandle hMline, double x, double y, double tolerance) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbMline* mline = Mline(hMline);
        return mline ? NearPoint(mline->GetFirstVertex(), x, y, tolerance) : nullptr;
    });
}

int32_t drMlineReverse(DrHandle hMline) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbMline* mline = Mline(hMline);
        if (!mline) return 0;
        mline->Reverse();
        return 1;
    });
}

int32_t drMlineGetSeg(DrHandle, double, double, double) { return 0; }

// ---- Road plans ----

DrHandle drRPlanAddVer(DrHandle hRPlan, double x, double y) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbRPlan* plan = RPlan(hRPlan);
        if (!plan) return nullptr;
        DrRPlanRec* v = plan->AddVertex({x, y});
        // Regeneration is requested only when a vertex was really added.
        if (v) plan->MarkRegen();
        return v;
    });
}

int32_t drRPlanDeleteVer(DrHandle hRPlan, DrHandle hVer) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbRPlan* plan = RPlan(hRPlan);
        // This test must stay ahead of RecordOf, which would accept a record of any plan if it
        // were given a null one.
        if (!plan) return 0;
        if (!hVer) {
            plan->DeleteAllVertices();
            return 1;
        }
        DrRPlanRec* v = RecordOf(plan, hVer);
        return v && plan->DeleteVertex(v) ? 1 : 0;
    });
}

int32_t drRPlanSetPos(DrHandle hVer, double x, double y) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrRPlanRec* v = RecordOf(nullptr, hVer);
        // The record's own plan pointer is checked again as an entity handle before use, so a
        // record whose plan is no longer valid is refused rather than followed.
        DrDbRPlan* plan = v ? RPlan(v->plan) : nullptr;
        return plan && plan->MoveVertex(v, {x, y}) ? 1 : 0;
    });
}

int32_t drRPlanSetCurve(DrHandle hVer, double radius, double length1, double length2) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrRPlanRec* v = RecordOf(nullptr, hVer);
        // The plan is looked up only as a check; the curve is set on the record itself, and its
        // result decides between 1 and 0.
        return v && RPlan(v->plan) && v->SetCurve(radius, length1, length2) ? 1 : 0;
    });
}

DrHandle drRPlanGetFirstVer(DrHandle hRPlan) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbRPlan* plan = RPlan(hRPlan);
        return plan ? plan->GetFirstVertex() : nullptr;
    });
}

DrHandle drRPlanGetLastVer(DrHandle hRPlan) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbRPlan* plan = RPlan(hRPlan);
        return plan ? plan->GetLastVertex() : nullptr;
    });
}

DrHandle drRPlanGetNextVer(DrHandle hRPlan, DrHandle hVer) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbRPlan* plan = RPlan(hRPlan);
        // The plan is tested first for the same reason as in drRPlanDeleteVer: a null plan would
        // lift the ownership test.
        return plan ? Neighbour(RecordOf(plan, hVer), true) : nullptr;
    });
}

DrHandle drRPlanGetPrevVer(DrHandle hRPlan, DrHandle hVer) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbRPlan* plan = RPlan(hRPlan);
        return plan ? Neighbour(RecordOf(plan, hVer), false) : nullptr;
    });
}

DrHandle drRPlanGetVer(DrHandle hRPlan, int32_t index) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbRPlan* plan = RPlan(hRPlan);
        // Negative indexes are stopped here; the upper bound is left to GetVertex, as the plan is
        // not walked with AtIndex.
        return plan && index >= 0 ? plan->GetVertex(index) : nullptr;
    });
}

int32_t drRPlanGetDist(DrHandle hRPlan, double x, double y, double* nearX, double* nearY, double* station,
                       double* distance) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbRPlan* plan = RPlan(hRPlan);
        if (!plan) return 0;
        CGePolyline line;
        plan->GetCentreLine(line);
        // Without any centre line point there is nothing to measure to, and GetFirst is
        // dereferenced right after this.
        if (line.m_count == 0) return 0;
        const CGePoint p{x, y};
        CGePoint best = line.GetFirst()->GetPoint();
        // The first point is the starting candidate at station 0, so a line of a single point
        // still gives an answer although the loop below never runs.
        double bestDistance = std::hypot(best.x - x, best.y - y), bestStation = 0.0, run = 0.0;
        for (const CGeVertex* v = line.GetFirst(); v && v->Next(); v = v->Next()) {
            const CGePoint a = v->GetPoint(), b = v->Next()->GetPoint();
            const CGePoint foot = SegmentFoot(p, a, b, true);
            const double d = std::hypot(foot.x - x, foot.y - y);
            // The strict comparison keeps the earlier segment when two are equally near, as at a
            // shared corner.
            if (d < bestDistance) {
                bestDistance = d;
                best = foot;
                // The station is the length of the segments already passed plus the part up to the
                // foot. For the line (0,0), (10,0), (10,10) and the point (12,4), the second
                // segment has its foot at (10,4), which gives distance 2 and station 10 + 4 = 14.
                bestStation = run + std::hypot(foot.x - a.x, foot.y - a.y);
            }
            // The length is added after the comparison, so during it the sum still ends at the
            // segment's start. Adding it earlier would push each station on by one segment.
            run += std::hypot(b.x - a.x, b.y - a.y);
        }
        Put(nearX, best.x);
        Put(nearY, best.y);
        Put(station, bestStation);
        Put(distance, bestDistance);
        return 1;
    });
}

int32_t drRPlanGetPoint(DrHandle hRPlan, double station, double* x, double* y, double* angle, int32_t* kind) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbRPlan* plan = RPlan(hRPlan);
        if (!plan) return 0;
        CGePoint p;
        double direction = 0.0;
        int side = 0;
        // A station that yields no point leaves the caller's outputs unchanged.
        if (!plan->GetPointAtStation(station, p, direction, side)) return 0;
        Put(x, p.x);
        Put(y, p.y);
        Put(angle, direction);
        // Put handles doubles only, so this integer output carries its own null test.
        if (kind) *kind = side;
        return 1;
    });
}

int32_t drRPlanWriteCSV(DrHandle hRPlan, const char16_t* fileName) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbRPlan* plan = RPlan(hRPlan);
        return plan && plan->WriteCSV(fileName) ? 1 : 0;
    });
}

// ---- Bezier curves ----

DrHandle drBezierAddVer(DrHandle hBezier, DrHandle hVer, double x, double y) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBezier* bezier = Bezier(hBezier);
        if (!bezier) return nullptr;
        if (!hVer) return bezier->AddVertex({x, y}, 0.0, 0.0, 0.0, 0.0);
        DrBezVertex* after = BezVertexOf(bezier, hVer);
        if (!after) return nullptr;
        // The last vertex has no follower to insert before, so adding after it is turned into a
        // plain append.
        if (!after->Next()) return bezier->AddVertex({x, y}, 0.0, 0.0, 0.0, 0.0);
        return bezier->InsertVertex(after->Next(), {x, y}, 0.0, 0.0, 0.0, 0.0);
    });
}

int32_t drBezierSetVerPrm(DrHandle hBezier, DrHandle hVer, int32_t which, double x, double y) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbBezier* bezier = Bezier(hBezier);
        DrBezVertex* v = BezVertexOf(bezier, hVer);
        if (!v) return 0;
        // Only the two handles 0 and 1 can be set. Any other value changes nothing but still
        // returns 1, so the result only says that the vertex was found.
        if (which == 0 || which == 1) {
            v->SetHandle(which, x, y);
            bezier->MarkRegen();
        }
        return 1;
    });
}

int32_t drBezierEnd(DrHandle hBezier) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbBezier* bezier = Bezier(hBezier);
        if (!bezier) return 0;
        // A curve is reported as created only if it was registered as begun, the counterpart of
        // the building flag in drPlineEnd. Regeneration follows in either case, so the call also
        // serves to refresh a curve finished earlier.
        if (TakeBezierBegun(bezier))
            if (DrDbBlock* block = bezier->GetBlock()) ReportCreated(Notifying(block), bezier);
        bezier->Regen();
        return 1;
    });
}

}  // extern "C"
