// Exported measuring functions of entities (distance to a point, point at a
// distance along, points on and beside a line) and the export of an
// entity's drawn geometry as a list of polylines read back one polyline and
// one vertex at a time.
#include <algorithm>
#include <cmath>
#include <vector>

#include "DraftelCore.h"
#include "api/DrApiError.h"
#include "api/DrApiFrame.h"
#include "api/DrApiHandles.h"
#include "api/entity/EntityApiState.h"
#include "base/CWvList.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbEntity.h"
#include "database/styles/DrDbFilling.h"
#include "database/tables/DrTableType.h"
#include "entities/basic/DrDbLine.h"
#include "entities/hatch/DrDbHatch.h"
#include "geometry/CGePolyline.h"
#include "geometry/CItemPline.h"
#include "geometry/GeAngle.h"
#include "geometry/HatchLines.h"
#include "geometry/PolyOffset.h"
#include "database/entity/DrEntityTraits.h"

namespace {

// Turns handles into entities, lets each entity measure or draw itself, and copies plain numbers
// out to the caller. The measuring calls stand alone, while the export calls share one list and
// its cursors: drExpEntity fills the list, drExpGetPline steps to the next polyline, and
// drExpGetVertex then steps through that polyline's vertices. Each new drExpEntity drops the
// former list and starts both cursors afresh. Entities draw into one reused display buffer, whose
// parts are filtered by the caller's flags before they reach the list.
DrDbEntity* EntityArg(const void* handle) {
    DrDbEntity* e = ApiEntity(handle);
    DrApiError::SetCode(e ? 0 : 1);
    return e;
}

// Lets callers pass null for a result they don't need.
void Put(double* out, double v) {
    if (out) *out = v;
}

// ---- The exported-geometry list ----

struct ExportList {
    CWvList polylines;  // CItemPline
    // Tells "before the first polyline" from "past the last one", since current is null in both
    // states. Without it a finished walk would start over.
    bool begun = false;
    CItemPline* current = nullptr;
    // Plays the same part for the vertices of the current polyline, and is cleared each time
    // drExpGetPline moves on.
    bool vertexBegun = false;
    CGeVertex* vertex = nullptr;

    // Must run whenever the list is emptied, because both cursors point into its items.
    void ResetCursors() {
        begun = false;
        current = nullptr;
        vertexBegun = false;
        vertex = nullptr;
    }
};

ExportList& Exports() {
    static ExportList list;
    return list;
}

// The buffer entities draw themselves into for the export, made once.
CDispBuffer& ExportBuffer() {
    // Held by pointer, so no destructor runs for it at program exit.
    static CDispBuffer* buffer = [] {
        auto* b = new CDispBuffer;
        b->Init();
        return b;
    }();
    return *buffer;
}

// Both vertices carry zero for the remaining values, so the result is a plain straight segment
// that the vertex walk can read like any other polyline.
void AddTwoPointLine(CWvList& out, const CGePoint& a, const CGePoint& b) {
    auto* item = new CItemPline;
    item->m_pline.AddVertex(a, 0, 0.0, nullptr);
    item->m_pline.AddVertex(b, 0, 0.0, nullptr);
    out.Add(item);
}

// The parts of one list of the buffer (open ones with flag 1, closed ones
// with flag 2) and, with flag 2, the lines of the filling inside them.
void ExportParts(const CDispPartBuffer& parts, int32_t flags, const DrDbFilling* filling, CWvList& out) {
    CWvList all;
    parts.GetPolylines(all);
    std::vector<CItemPline*> items;
    // The links between items live in the items themselves, so their addresses are gathered before
    // the list lets go of them.
    for (auto* item = static_cast<CItemPline*>(all.GetHead()); item; item = item->Next()) items.push_back(item);
    // Each item now belongs to this function, which must either hand it to out or delete it.
    all.DetachAll();
    for (CItemPline* item : items) {
        // With flags 1 a closed part is deleted and an open one kept; with flags 3 both are kept;
        // with flags 4 neither bit matches and nothing is.
        const bool wanted = item->m_pline.m_closed ? (flags & 2) != 0 : (flags & 1) != 0;
        if (wanted) out.Add(item);
        else delete item;
    }
    // Filling lines need closed parts to be asked for, so flags 1 gives outlines only even for a
    // filled entity.
    if (!(flags & 2) || !filling) return;
    for (int family = 0; family < DrDbFilling::kFamilies; ++family) {
        if (!filling->GetEnabled(family)) continue;
        CWvList lines;
        // The lines are cut against the buffer's own parts, not against the polylines filtered
        // above.
        GenerateHatchFromBuffer(filling->GetHatchParams(family), parts.GetParts(), lines);
        for (const auto* l = static_cast<const CItemLine*>(lines.GetHead()); l; l = l->Next())
            AddTwoPointLine(out, l->m_line.Start(), l->m_line.End());
    }
}

// Keeps the vertices the runs within tolerance need: each run from its start
// is extended while every vertex in between lies within tolerance of the
// chord; the last vertex always stays.
void Reduce(CGePolyline& pline, double tolerance) {
    CGeVertex* start = pline.GetFirst();
    // With no vertex or a single one there is no run to shorten.
    if (!start || !start->Next()) return;
    std::vector<CGeVertex*> kept{start};
    CGeVertex* good = start->Next();
    for (CGeVertex* candidate = good->Next(); candidate; candidate = candidate->Next()) {
        if (IsRunWithinTolerance(start, candidate, tolerance)) {
            good = candidate;
        } else {
            // The candidate broke the run, so the vertex before it ends this run and starts the
            // next.
            kept.push_back(good);
            start = good;
            good = candidate;
        }
    }
    kept.push_back(good);
    CGePolyline reduced;
    // The kept pointers refer to vertices of pline, so they are copied into a separate polyline
    // before pline itself is overwritten.
    for (CGeVertex* v : kept) reduced.AddVertexCopy(*v);
    reduced.m_closed = pline.m_closed;
    pline.Copy(reduced);
}

}  // namespace

void ClearExportList() {
    ExportList& list = Exports();
    // The cursors go first, so none is left pointing at a removed item.
    list.ResetCursors();
    list.polylines.RemoveAll();
}

extern "C" {

// Gives the distance, or a negative number on failure, in which case the three outputs are left as
// they were. A bad handle gives -1 and error code 1.
double drEntGetDist(DrHandle hEnt, double x, double y, double* nearX, double* nearY, double* along) {
    return ApiCall<double>(-1.0, [=]() -> double {
        DrDbEntity* e = EntityArg(hEnt);
        if (!e) return -1.0;
        const CGePoint p{x, y};
        CGePoint nearest = p;
        double run = 0.0;
        const double distance = e->MeasureDistance(p, nearest, run);
        // A negative answer from the entity is passed on unchanged instead of being turned into
        // -1.
        if (distance < 0.0) return distance;
        Put(nearX, nearest.x);
        Put(nearY, nearest.y);
        Put(along, run);
        return distance;
    });
}

int32_t drEntGetPoint(DrHandle hEnt, double distance, double* x, double* y, double* angle) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbEntity* e = EntityArg(hEnt);
        // Written as a negated comparison so that NaN is refused along with negative distances.
        if (!e || !(distance >= 0.0)) return 0;
        CGePoint p;
        double a = 0.0;
        if (!e->PointAtLength(distance, p, a)) return 0;
        Put(x, p.x);
        Put(y, p.y);
        Put(angle, a);
        return 1;
    });
}

// Flag 1 reads value as a fraction of the length, flag 2 measures sideways from the line; flags 4
// and 8 choose the base point and count only together with 2. On a line from (0,0) to (10,0),
// flags 1 with 0.25 gives (2.5,0), flags 2 with 3 gives (0,-3), and flags 11 with 0.5 gives
// (5,-5). Values aren't clamped, so a fraction of 1.5 lies beyond the end.
int32_t drLineGetPoint(DrHandle hLine, uint32_t flags, double value, double* x, double* y) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbEntity* e = ApiEntity(hLine);
        // Uses ApiEntity directly, so unlike its neighbours it leaves the error code alone. Both
        // outputs are required here.
        if (!e || !EntityTypeHas(e->GetType(), kTraitLine) || !x || !y) return 0;
        const auto& line = static_cast<const DrDbLine&>(*e);
        const double length = line.GetLength();
        const double angle = line.GetAngle();
        CGePoint p;
        if (!(flags & 2)) {
            const double along = (flags & 1) ? value * length : value;
            p = GetPolarPoint(line.Start(), angle, along);
        } else {
            // The midpoint flag is tested first and wins when 4 and 8 are both set.
            const CGePoint base = (flags & 8)   ? CGePoint{(line.x1 + line.x2) / 2.0, (line.y1 + line.y2) / 2.0}
                                  : (flags & 4) ? line.End()
                                                : line.Start();
            // Subtracting a quarter turn points to the right of the direction from start to end; a
            // negative value goes to the left.
            p = GetPolarPoint(base, angle - kGeHalfPi, (flags & 1) ? value * length : value);
        }
        *x = p.x;
        *y = p.y;
        return 1;
    });
}

int32_t drExpEntity(DrHandle hEnt, int32_t flags) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        // Runs before the handle is checked, so a failed export leaves an empty list and not the
        // previous entity's polylines.
        ClearExportList();
        DrDbEntity* e = EntityArg(hEnt);
        if (!e || flags == 0) return 0;
        CWvList& out = Exports().polylines;
        if (e->GetType() == kEntHatch) {
            // A hatch supplies its dashes directly, and any nonzero flags give the same result.
            static_cast<DrDbHatch&>(*e).ExportDashes(out);
        } else {
            CDispBuffer& buffer = ExportBuffer();
            // The buffer is shared by all exports and still holds the last entity's parts.
            buffer.Clear();
            e->Tessellate(buffer);
            DrDbTableRecord* record = e->GetFilling();
            const auto* filling =
                record && record->GetTableType() == kTableFilling ? static_cast<const DrDbFilling*>(record) : nullptr;
            if (buffer.m_subBuffersUsed > 0) {
                // Bounds the used count by the sub-buffers that exist, so the index below stays in
                // range.
                const int64_t used = std::min<int64_t>(buffer.m_subBuffersUsed, buffer.SubBufferCount());
                for (int i = 0; i < int(used); ++i) ExportParts(buffer.SubBuffer(i), flags, filling, out);
            } else {
                ExportParts(buffer, flags, filling, out);
            }
        }
        int32_t count = 0;
        for (auto* item = static_cast<CItemPline*>(out.GetHead()); item; item = item->Next(), ++count)
            if (item->m_pline.m_closed && item->m_pline.GetFirst()) {
                // Turns a closed polyline into an open one that repeats its first vertex, because
                // the vertex walk reports no closed flag. A triangle of 3 vertices is read back as
                // 4.
                item->m_pline.AddVertexCopy(*item->m_pline.GetFirst());
                item->m_pline.m_closed = false;
            }
        Exports().ResetCursors();
        return count;
    });
}

// Answers the vertex count of the next polyline, or 0 once the list is used up; further calls stay
// at 0 until a new export.
int32_t drExpGetPline(double tolerance) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        ExportList& list = Exports();
        if (!list.begun) {
            list.begun = true;
            list.current = static_cast<CItemPline*>(list.polylines.GetHead());
        } else if (list.current) {
            list.current = list.current->Next();
        }
        // The vertex cursor is dropped before Reduce replaces the polyline's vertices, which would
        // leave it dangling.
        list.vertexBegun = false;
        list.vertex = nullptr;
        if (!list.current) return 0;
        CGePolyline& pline = list.current->m_pline;
        // Thinning changes the stored polyline, so the count returned matches what drExpGetVertex
        // will deliver. Two vertices can't be reduced further.
        if (pline.m_count > 2 && tolerance > 0.0) Reduce(pline, tolerance);
        return int32_t(pline.m_count);
    });
}

// Needs a current polyline from drExpGetPline. Before that, and after the last vertex, it answers
// 0 and sets the coordinates to 0.
int32_t drExpGetVertex(double* x, double* y) {
    ExportList& list = Exports();
    if (list.current) {
        if (!list.vertexBegun) {
            list.vertexBegun = true;
            list.vertex = list.current->m_pline.GetFirst();
        } else if (list.vertex) {
            list.vertex = list.vertex->Next();
        }
    }
    const bool ok = list.current && list.vertex;
    if (x) *x = ok ? list.vertex->x : 0.0;
    if (y) *y = ok ? list.vertex->y : 0.0;
    return ok ? 1 : 0;
}

}  // extern "C"
