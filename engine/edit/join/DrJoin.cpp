/*
 * Joins lines, open polylines and arcs whose ends meet within a tolerance into new polylines, and
 * in some cases into a circle or rectangles. Selection, block and hatch joins turn each curve into
 * a vertex run, and JoinChains walks the runs into one chain. JoinAll works on light items instead
 * and lets ChainGrower build as many chains as the block holds. Both ways find neighbours through
 * EndGrid and confirm them with PointsMeet. The sources stay unerased until the new entity exists,
 * and the joins are recorded for undo only after the recording pause is restored.
 */
#include "edit/join/DrJoin.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <unordered_map>

#include "base/DrLiveHandles.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/entity/DrEntityCreate.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrUndoList.h"
#include "database/undo/DrEntReport.h"
#include "edit/join/JoinSupport.h"
#include "edit/selection/DrSelection.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/DrEntitiesHooks.h"
#include "entities/hatch/DrHatchHooks.h"
#include "entities/shapes/DrDbRect.h"
#include "geometry/CGeArc.h"
#include "geometry/GeAngle.h"

using join_detail::RecordingPause;

namespace {

// The bulge of an arc is the tangent of a quarter of its included angle, so 100 stands for 4 *
// atan(100), about 357.7 degrees. Arcs closer to a full turn are kept out of the chains.
constexpr double kMaxChainBulge = 100.0;
// Points per full turn of an arc taken as points.
constexpr int kArcPointsPerTurn = 64;
// Bulge ranges of the arcs JoinAll turns into a circle.
constexpr double kHalfBulgeMin = 0.99;
// A half turn has bulge tan(45 degrees) = 1, the middle of this range.
constexpr double kHalfBulgeMax = 1.01;
// A quarter turn has bulge tan(22.5 degrees) = 0.41421, which lies inside this much narrower
// range.
constexpr double kQuarterBulgeMin = 0.414;
constexpr double kQuarterBulgeMax = 0.41442;
constexpr double kJoinAllDivisor = 200000.0;
constexpr double kDefaultExtent = 100.0;
constexpr int32_t kWidthLimit = 32500;

// Ends filed by grid cell, so that the ends meeting a point are found without
// testing every curve. A cell is a little larger than the tolerance, so every
// end that meets a point lies in the point's cell or a neighbour.
class EndGrid {
public:
    // A negative, infinite or NaN tolerance counts as 0, and the floor of 1e-9 keeps the division
    // in Cell defined. Because the cell is wider than the tolerance, two coordinates that differ
    // by at most the tolerance fall in the same or adjacent cells.
    explicit EndGrid(double tolerance) {
        const double t = std::isfinite(tolerance) && tolerance > 0.0 ? tolerance : 0.0;
        m_cell = std::max(t * (1.0 + 1e-9), 1e-9);
    }
    void Add(const CGePoint& p, int64_t index) { m_cells[KeyOf(Cell(p.x), Cell(p.y))].push_back(index); }
    // Calls visit(index) for every index filed in p's cell and its neighbours
    // (an index may come more than once).
    template <class Visit>
    void ForNear(const CGePoint& p, Visit visit) const {
        // The nine cells only narrow the search, so visitors must still test the distance
        // themselves. The order of visits follows the cells, not the indices; callers that need
        // the lowest index have to compare.
        const int64_t cx = Cell(p.x), cy = Cell(p.y);
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy) {
                auto it = m_cells.find(KeyOf(cx + dx, cy + dy));
                if (it == m_cells.end()) continue;
                for (int64_t i : it->second) visit(i);
            }
    }

private:
    // Converting a double outside the int64 range is undefined, so cell numbers are clamped to
    // 4e18 either way, which also leaves room for the +1 and -1 of ForNear. NaN fails the first
    // comparison and is filed in cell 0.
    int64_t Cell(double v) const {
        constexpr double kLimit = 4.0e18;
        const double c = std::floor(v / m_cell);
        if (!(c > -kLimit)) return c != c ? 0 : int64_t(-kLimit);
        if (c > kLimit) return int64_t(kLimit);
        return int64_t(c);
    }
    struct Key {
        int64_t x, y;
        bool operator==(const Key& o) const { return x == o.x && y == o.y; }
    };
    // The arithmetic is unsigned, so negative cell numbers wrap in a defined way. Different cells
    // may share a hash; Key's equality keeps them apart.
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return size_t(uint64_t(k.x) * 0x9E3779B97F4A7C15ull ^ (uint64_t(k.y) + 0x632BE59BD9B4E019ull));
        }
    };
    static Key KeyOf(int64_t x, int64_t y) { return {x, y}; }

    double m_cell;
    std::unordered_map<Key, std::vector<int64_t>, KeyHash> m_cells;
};

// The entity as its class when its type code and class agree, else null.
template <class T, class E>
auto As(E& e, int16_t type) {
    using Out = std::conditional_t<std::is_const_v<E>, const T, T>;
    // Both tests are needed by the callers: a null result means "not this kind", and the const of
    // the entity carries over to the result.
    return e.GetType() == type ? dynamic_cast<Out*>(&e) : nullptr;
}
template <class E>
auto AsPolyline(E& e) { return As<DrDbPolyline>(e, kEntPolyline); }
template <class E>
auto AsLine(E& e) { return As<DrDbLine>(e, kEntLine); }
template <class E>
auto AsArc(E& e) { return As<DrDbArc>(e, kEntArc); }

// Erased, hidden and switched-off entities are left out of every join here, so what a user cannot
// see is not consumed.
bool TakesPart(const DrDbEntity& e) { return !e.IsErased() && e.IsVisible() && e.IsLayerOn(); }

DrJoinVertex PlainVertex(const CGePoint& p, double z, double bulge) {
    DrJoinVertex v;
    v.x = p.x;
    v.y = p.y;
    v.z = z;
    v.bulge = bulge;
    return v;
}

// The run holds its own values, so a chain can be reversed without touching the source polyline's
// vertices.
DrJoinVertex CopyOf(const DrVertex& v) {
    DrJoinVertex c;
    c.bulge = v.arc;
    c.flags = v.flags;
    c.x = v.x;
    c.y = v.y;
    c.z = v.z;
    c.startWidth = v.startWidth;
    c.endWidth = v.endWidth;
    return c;
}

// A fit kind whose vertex values belong to the vertex (a corner radius), not
// to the segment after it.
bool ArcValuesPerVertex(const DrDbEntity& e) {
    const DrDbPolyline* pl = AsPolyline(e);
    return pl && pl->GetFitKind() == kPlineFitRound;
}

// An entity of any other kind gives a run without vertices, which JoinChains drops. In a run the
// bulge and widths of a vertex describe the segment that follows it, apart from the round fit,
// where the bulge slot belongs to the corner.
DrJoinChain MakeRun(DrDbEntity& e, bool arcsAsPoints) {
    DrJoinChain run;
    run.entity = &e;
    if (const DrDbLine* line = AsLine(e)) {
        run.vertices.push_back(PlainVertex(line->Start(), line->GetStartZ(), 0.0));
        run.vertices.push_back(PlainVertex(line->End(), line->GetEndZ(), 0.0));
    } else if (const DrDbPolyline* pl = AsPolyline(e)) {
        run.vertices.reserve(pl->GetVertexCount());
        for (DrVertex* v = pl->GetFirstVertex(); v; v = v->Next()) run.vertices.push_back(CopyOf(*v));
    } else if (const DrDbArc* arc = AsArc(e)) {
        const CGeArc& g = *arc;
        if (arcsAsPoints) {
            std::vector<CGePoint> points(kArcMaxPoints);
            // The number of points follows the 64 per full turn, and only the n points reported
            // are taken from the buffer. They carry neither bulge nor height.
            const uint64_t n = g.GetPoints(points.data(), kArcPointsPerTurn, false);
            for (uint64_t i = 0; i < n; ++i) run.vertices.push_back(PlainVertex(points[i], 0.0, 0.0));
        } else {
            // The first vertex carries the bulge for the segment to the second; the second starts
            // no segment and gets 0.
            run.vertices.push_back(PlainVertex(g.GetStartPoint(), arc->GetStartZ(), g.GetBulge()));
            run.vertices.push_back(PlainVertex(g.GetEndPoint(), arc->GetEndZ(), 0.0));
        }
    }
    return run;
}

// Appends a run vertex to a polyline being built.
void AppendVertex(DrDbPolyline& pl, const DrJoinVertex& v) {
    // Flags and height are not constructor arguments, so they must be set before the vertex is
    // handed over.
    DrVertex copy(&pl, v.GetPoint(), v.bulge, v.startWidth, v.endWidth);
    copy.flags = v.flags;
    copy.z = v.z;
    pl.AppendVertexCopy(copy);
}

void AddId(CWvList& ids, uint64_t id) { ids.Add(new CWvObject(id, 0, 0)); }

// The id list of a join record from plain ids.
void FillIds(CWvList& list, const std::vector<uint64_t>& ids) {
    for (uint64_t id : ids) AddId(list, id);
}

// Mode 0 lists the new entity first and its sources after it; mode 1 lists pairs of rectangle and
// replaced polyline. Without an undo list nothing is recorded.
void RecordJoin(DrUndoList* undo, const std::vector<uint64_t>& ids, int32_t mode) {
    if (!undo) return;
    CWvList list;
    FillIds(list, ids);
    undo->RecordJoin(list, mode);
}

// Callers skip the assignment when this fails, so an out-of-range width leaves the new entity with
// the width it was created with.
bool WidthInRange(int32_t w) { return w >= kWidthDefault && w <= kWidthLimit; }

// The polyline of a chain made by JoinChains; the sources are left alone.
// allProps: every common property of the first curve (JoinBlockCurves);
// otherwise colour, fill colour, layer, linetype and width, and the
// extended data of the first curve that has any (SelJoin).
DrDbPolyline* BuildChainPolyline(DrDbBlock& block, const std::vector<DrJoinChain>& chains, bool closed,
                                 bool allProps) {
    // chains must not be empty, since the first run supplies the properties. Vertices are appended
    // between SetBuilding(true) and SetBuilding(false), and Regen comes last, when the shape is
    // complete.
    DrCreateSetup setup(&block, new DrDbPolyline(&block, 0));
    auto* pl = static_cast<DrDbPolyline*>(setup.Entity());
    if (!pl) return nullptr;
    const DrDbEntity& first = *chains.front().entity;
    if (allProps) {
        pl->CopyBaseFrom(first, true, true);
    } else {
        pl->SetColor(first.GetColor());
        pl->SetFillColor(first.GetFillColor());
        pl->SetLayer(first.GetLayer());
        pl->SetLinetype(first.GetLinetype());
        if (WidthInRange(first.GetWidth())) pl->SetWidthRaw(first.GetWidth());
    }
    // The fit kind comes before the vertices: setting it clears arc values.
    const DrDbPolyline* firstPl = AsPolyline(first);
    pl->SetFitType(firstPl ? firstPl->GetFitKind() : kPlineFitBulge);
    pl->SetBuilding(true);
    bool xdataTaken = allProps;
    for (const DrJoinChain& run : chains) {
        // Each run leaves out its last vertex because the next run's first vertex stands for the
        // joint. Three open lines give 1 + 1 + 1 vertices and the final end below, 4 in all; a
        // closed triangle gives 3. The joint takes the position of the following run, so a
        // segment's end may shift by up to the tolerance.
        for (size_t k = 0; k + 1 < run.vertices.size(); ++k) AppendVertex(*pl, run.vertices[k]);
        // Runs are tried in chain order, which can differ from the order of selection.
        if (!xdataTaken && run.entity->GetXData()) {
            pl->SetXDataCopy(*run.entity->GetXData());
            pl->SetFlag(kEntFlagXData, true);
            xdataTaken = true;
        }
    }
    pl->SetClosed(closed);
    if (!closed) AppendVertex(*pl, chains.back().vertices.back());
    pl->SetBuilding(false);
    setup.Finish(false);
    pl->Regen();
    return pl;
}

// Erases the joined sources, announces the polyline and lists the ids of a
// mode-0 join record (polyline first).
std::vector<uint64_t> CommitChain(DrDbPolyline& pl, const std::vector<DrJoinChain>& chains) {
    // The ids go into a vector so that the caller can write the record later, after its recording
    // pause has been restored.
    std::vector<uint64_t> ids{pl.GetId()};
    for (const DrJoinChain& run : chains) {
        ids.push_back(run.entity->GetId());
        run.entity->SetErased(true);
    }
    ReportEntityAdded(pl);
    return ids;
}

bool HasBulges(const DrDbPolyline& pl) {
    for (DrVertex* v = pl.GetFirstVertex(); v; v = v->Next())
        if (v->arc != 0.0) return true;
    return false;
}

// SelJoin without a chain: selected rectangular polylines become rectangles.
bool ConvertRectangles(DrDbBlock& block, std::vector<uint64_t>& ids) {
    // ids receives two entries per conversion, the rectangle and then the polyline it replaces. A
    // polyline that is no rectangle, or for which no rectangle could be made, stays as it is.
    bool any = false;
    for (DrEntPtr* p = block.GetSelSet().GetFirst(); p; p = p->Next()) {
        DrDbPolyline* pl = p->entity ? AsPolyline(*p->entity) : nullptr;
        // Only straight outlines: a rectangle entity cannot hold bulges.
        if (!pl || pl->IsErased() || pl->GetFitKind() != kPlineFitBulge || HasBulges(*pl)) continue;
        CGePoint centre;
        double width = 0.0, height = 0.0, angle = 0.0;
        if (!pl->GetRectangle(centre, width, height, angle)) continue;
        DrDbRect* rect = AddRect(&block, centre, width, height, angle, 0.0, false);
        if (!rect) continue;
        rect->SetColor(pl->GetColor());
        rect->SetFillColor(pl->GetFillColor());
        rect->SetLinetype(pl->GetLinetype());
        if (WidthInRange(pl->GetWidth())) rect->SetWidthRaw(pl->GetWidth());
        rect->SetFlag(kEntFlagFilled, pl->HasFlag(kEntFlagFilled));
        rect->Regen();
        // The polyline is erased only once its rectangle exists and has taken over its looks. The
        // selection is left alone here, because the loop is still walking it; SelJoin clears it
        // afterwards.
        pl->SetErased(true);
        ids.push_back(rect->GetId());
        ids.push_back(pl->GetId());
        any = true;
    }
    return any;
}

// fmod keeps the sign of its input, so a negative remainder needs one more turn: -90 degrees
// becomes 270.
double NormalizedAngle(double a) {
    a = std::fmod(a, kGeTwoPi);
    if (a < 0.0) a += kGeTwoPi;
    return a;
}

// The vertices of a JoinAll polyline item in chain order.
std::vector<DrJoinVertex> PolylineVertices(DrDbPolyline& pl, bool reversed) {
    // The reversal happens on a copy; the source polyline keeps its own direction.
    DrJoinChain run = MakeRun(pl, false);
    if (reversed) run.Reverse();
    return std::move(run.vertices);
}

// The arc of a JoinAll item as run in chain order.
CGeArc ChainArc(const DrDbArc& arc, bool reversed) {
    // The reversed arc starts where the original ended and sweeps back. Start 0 with +90 degrees
    // becomes start 90 with -90, which covers the same curve and flips the sign of its bulge.
    CGeArc g = arc;
    if (reversed) {
        g.start = NormalizedAngle(g.start + g.included);
        g.included = -g.included;
    }
    return g;
}

// Two arcs must both be half turns; with four, quarter turns are accepted as well. Any other count
// stays a polyline, such as three arcs of 120 degrees. The absolute value is used because an arc
// may sweep either way.
bool IsCircleChain(DrJoinItem* const* work, int64_t n) {
    if (n != 2 && n != 4) return false;
    for (int64_t i = 0; i < n; ++i) {
        const DrDbArc* arc = AsArc(*work[i]->entity);
        if (!arc) return false;
        const double b = std::fabs(arc->GetBulge());
        const bool half = b >= kHalfBulgeMin && b <= kHalfBulgeMax;
        const bool quarter = n == 4 && b >= kQuarterBulgeMin && b <= kQuarterBulgeMax;
        if (!half && !quarter) return false;
    }
    return true;
}

}  // namespace

// ---- Runs and the chain builder ----

void DrJoinChain::Reverse() {
    // Segment values sit on the vertex before the segment, so turning the run round moves them by
    // one place. A (bulge 0.5), B (0.2), C becomes C (-0.2), B (-0.5), A, where A now starts no
    // segment and keeps the default widths.
    const size_t n = vertices.size();
    if (n == 0) return;
    const bool perVertex = entity && ArcValuesPerVertex(*entity);
    std::vector<DrJoinVertex> out(n);
    for (size_t k = 0; k < n; ++k) {
        const DrJoinVertex& from = vertices[n - 1 - k];
        DrJoinVertex& v = out[k];
        v.x = from.x;
        v.y = from.y;
        v.z = from.z;
        v.flags = from.flags;
        // A corner radius has no direction, so it stays with its vertex and keeps its sign.
        if (perVertex) v.bulge = from.bulge;
        if (k + 1 < n) {
            const DrJoinVertex& seg = vertices[n - 2 - k];
            if (!perVertex) v.bulge = -seg.bulge;
            // The widths trade places because a taper is now travelled from its other end.
            v.startWidth = seg.endWidth;
            v.endWidth = seg.startWidth;
        }
    }
    vertices.swap(out);
}

// The test is a square, not a circle, and its edges count: with t = 1 the points (0, 0) and (1, 1)
// meet although they are 1.41 apart. A NaN coordinate meets nothing.
bool PointsMeet(const CGePoint& p, const CGePoint& q, double t) {
    return q.x - t <= p.x && p.x <= q.x + t && q.y - t <= p.y && p.y <= q.y + t;
}

// A closed polyline has no ends to join, and one with fewer than two vertices has no segment. Only
// the bulge and round fits are accepted.
bool IsChainCurve(const DrDbEntity& e) {
    if (!TakesPart(e)) return false;
    if (AsLine(e)) return true;
    if (const DrDbPolyline* pl = AsPolyline(e))
        return !pl->IsClosed() && pl->GetVertexCount() >= 2 &&
               (pl->GetFitKind() == kPlineFitBulge || pl->GetFitKind() == kPlineFitRound);
    if (const DrDbArc* arc = AsArc(e)) return std::fabs(arc->GetBulge()) <= kMaxChainBulge;
    return false;
}

bool JoinChains(const DrEntPtr* items, std::vector<DrJoinChain>& chains, int64_t& count, bool& closed, double t,
                bool arcsAsPoints) {
    // Builds a single chain: it looks for a run with a loose end, starts there and keeps adding
    // the run that meets the current end. Runs the walk does not reach are left out of chains. The
    // source entities are only read, so the caller decides what to do with them.
    chains.clear();
    count = 0;
    closed = false;
    std::vector<DrJoinChain> runs;
    for (const DrEntPtr* p = items; p; p = p->Next()) {
        DrDbEntity* e = p->entity;
        if (!e || !IsChainCurve(*e)) continue;
        DrJoinChain run = MakeRun(*e, arcsAsPoints);
        if (!run.vertices.empty()) runs.push_back(std::move(run));
    }
    // A join needs two runs; on this return chains is empty, count is 0 and closed is false.
    if (runs.size() < 2) return false;

    // Each run is filed under both ends. Reversing a run later only swaps the two, so the grid
    // stays valid during the walk.
    EndGrid grid(t);
    for (size_t i = 0; i < runs.size(); ++i) {
        grid.Add(runs[i].Start(), int64_t(i));
        grid.Add(runs[i].End(), int64_t(i));
    }
    // Run i itself is excluded, since its own end would always meet the point asked about.
    auto anotherMeets = [&](size_t i, const CGePoint& p) {
        bool found = false;
        grid.ForNear(p, [&](int64_t j) {
            if (!found && size_t(j) != i)
                found = PointsMeet(runs[size_t(j)].Start(), p, t) || PointsMeet(runs[size_t(j)].End(), p, t);
        });
        return found;
    };

    // The figure counts as closed unless some run has an end that no other run meets. The first
    // such run in item order becomes the beginning of the chain; if there is none, the walk starts
    // at run 0.
    closed = true;
    size_t current = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (!anotherMeets(i, runs[i].Start())) {
            current = i;
            closed = false;
            break;
        }
        if (!anotherMeets(i, runs[i].End())) {
            // The loose end has to be the start, because the walk continues from the run's End().
            runs[i].Reverse();
            current = i;
            closed = false;
            break;
        }
    }

    std::vector<size_t> placed;
    for (;;) {
        // Clearing free keeps a run from being picked twice, so the loop ends after at most one
        // turn per run.
        runs[current].free = 0;
        placed.push_back(current);
        const CGePoint end = runs[current].End();
        int64_t byStart = -1, byEnd = -1;
        grid.ForNear(end, [&](int64_t j) {
            const DrJoinChain& r = runs[size_t(j)];
            if (!r.free) return;
            // The lowest index is kept for each case, which makes the result independent of the
            // order in which the grid visits its cells.
            if ((byStart < 0 || j < byStart) && PointsMeet(r.Start(), end, t)) byStart = j;
            if ((byEnd < 0 || j < byEnd) && PointsMeet(r.End(), end, t)) byEnd = j;
        });
        // A run that fits without turning wins over one that must be reversed, even when the
        // latter comes earlier in the list: with byStart = 5 and byEnd = 2, run 5 is taken.
        if (byStart >= 0) {
            current = size_t(byStart);
        } else if (byEnd >= 0) {
            current = size_t(byEnd);
            runs[current].Reverse();
        } else {
            break;
        }
    }
    chains.reserve(placed.size());
    // Moving out of runs is fine here because each index was placed only once and the grid is no
    // longer consulted.
    for (size_t i : placed) chains.push_back(std::move(runs[i]));
    count = int64_t(chains.size());
    return true;
}

namespace {

// Adapts JoinChains to the hatch hook: arcs arrive as points, and just the positions of the
// vertices are passed on. When no chain is made, runs is empty and closed is false. The last
// parameter is not used.
bool ChainHatchCurves(const CWvList& curves, std::vector<DrChainRun>& runs, bool& closed, double tolerance, int) {
    runs.clear();
    closed = false;
    // A boundary curve deleted since it was given must not be read.
    CWvList live;
    for (const CWvObject* o = curves.GetHead(); o; o = o->m_next) {
        DrDbEntity* e = static_cast<const DrEntPtr*>(o)->entity;
        // The pointer is looked up among the live handles before JoinChains reads through it;
        // curves that are gone are simply skipped.
        if (e && DrLiveHandles::Contains(e, DrLiveKind::ClassObject)) live.Add(new DrEntPtr(e));
    }
    std::vector<DrJoinChain> chains;
    int64_t count = 0;
    if (!JoinChains(static_cast<const DrEntPtr*>(live.GetHead()), chains, count, closed, tolerance, true))
        return false;
    for (const DrJoinChain& chain : chains) {
        DrChainRun run;
        run.reserve(chain.vertices.size());
        for (const DrJoinVertex& v : chain.vertices) run.push_back(v.GetPoint());
        runs.push_back(std::move(run));
    }
    return true;
}

}  // namespace

// The hatch code reaches the joining through this hook, so the registration has to run before the
// first boundary is chained.
void RegisterHatchChaining() { EntitiesHooks().chainCurves = &ChainHatchCurves; }

// ---- Selection and block joins ----

bool SelJoin(DrDbBlock& block, double t, DrDbPolyline*& out) {
    // out is set only when a chain was made. Converting rectangles also returns true but leaves
    // out null, so callers must not take true as a promise of a polyline.
    out = nullptr;
    // Tiny curves go first, recorded as ordinary erasures so that undo
    // brings them back; the join record does not list them.
    for (DrEntPtr* p = block.GetSelSet().GetFirst(); p; p = p->Next())
        if (p->entity && p->entity->IsTinyCurve(t / 2.0)) p->entity->SetErased(true);

    // The pause begins after the tiny curves are erased, so that those erasures are still recorded
    // one by one. They remain in the selection, but IsChainCurve passes over erased entities.
    RecordingPause pause(block);
    std::vector<DrJoinChain> chains;
    int64_t count = 0;
    bool closed = false;
    if (JoinChains(block.GetSelSet().GetFirst(), chains, count, closed, t, false)) {
        DrDbPolyline* pl = BuildChainPolyline(block, chains, closed, false);
        if (!pl) return false;
        const std::vector<uint64_t> ids = CommitChain(*pl, chains);
        out = pl;
        UnselectAll(block);
        block.UpdateExtents(pl);
        // Recording must be back before the join record is written, since that record stands for
        // the creation and all the erasures made during the pause.
        pause.Restore();
        if (pause.Records()) RecordJoin(pause.Undo(), ids, 0);
        return true;
    }

    std::vector<uint64_t> pairs;
    // Reached only when the selection holds fewer than two usable runs. The mode-1 record is
    // written even if pairs stays empty.
    const bool converted = ConvertRectangles(block, pairs);
    if (converted) UnselectAll(block);
    pause.Restore();
    if (pause.Records()) RecordJoin(pause.Undo(), pairs, 1);
    return converted;
}

bool JoinBlockCurves(DrDbBlock& block, double t, DrDbPolyline*& out) {
    out = nullptr;
    // JoinChains walks a list of entity pointers, so the block's curves are wrapped in one first.
    // It is filled before the new polyline is created, which therefore cannot become its own
    // source.
    CWvList items;
    for (DrDbEntity* e = block.GetFirstEntity(); e; e = e->Next())
        if (IsChainCurve(*e)) items.Add(new DrEntPtr(e));

    RecordingPause pause(block);
    std::vector<DrJoinChain> chains;
    int64_t count = 0;
    bool closed = false;
    if (!JoinChains(static_cast<DrEntPtr*>(items.GetHead()), chains, count, closed, t, false)) {
        pause.Restore();
        // A failed join still leaves a mode-1 record with no ids, as SelJoin does when nothing is
        // converted.
        if (pause.Records()) RecordJoin(pause.Undo(), {}, 1);
        return false;
    }
    DrDbPolyline* pl = BuildChainPolyline(block, chains, closed, true);
    if (!pl) return false;
    const std::vector<uint64_t> ids = CommitChain(*pl, chains);
    out = pl;
    block.UpdateExtents(pl);
    pause.Restore();
    if (pause.Records()) RecordJoin(pause.Undo(), ids, 0);
    return true;
}

// The tolerance grows with the drawing: extents of 3000 by 4000 have a diagonal of 5000 and give
// 0.025. Extents that are all zero are replaced by 100 by 100, giving about 0.000707, so the
// tolerance does not collapse to 0.
double JoinAllTolerance(const DrDbBlock& block) {
    const CGeRect& r = block.GetExtents();
    if (r.xmin == 0.0 && r.ymin == 0.0 && r.xmax == 0.0 && r.ymax == 0.0)
        return std::hypot(kDefaultExtent, kDefaultExtent) / kJoinAllDivisor;
    return std::hypot(r.GetWidth(), r.GetHeight()) / kJoinAllDivisor;
}

// ---- JoinAll ----

void DrJoinItem::TurnAround() {
    // Only the item's view of the curve changes; the entity keeps its direction, and
    // BuildJoinedPolyline consults reversed when it reads the geometry. Turning twice restores the
    // item.
    std::swap(start, end);
    reversed ^= 1;
}

// work must be in chain order with each item already turned the right way. joined is added to
// rather than reset, so it can run on over many chains. The sources are not erased here.
DrDbEntity* BuildJoinedPolyline(DrDbBlock& block, DrJoinItem* const* work, int64_t n, bool closed,
                                int64_t& joined) {
    if (n <= 0) return nullptr;
    if (closed && IsCircleChain(work, n)) {
        const DrDbArc& last = *AsArc(*work[n - 1]->entity);
        DrCreateSetup setup(&block, new DrDbCircle(&block, 0));
        auto* circle = static_cast<DrDbCircle*>(setup.Entity());
        if (!circle) return nullptr;
        circle->CopyBaseFrom(*work[0]->entity, true, true);
        // IsCircleChain has established that every item is an arc, so the cast above cannot give
        // null. Centre and radius come from the last arc, the common properties from the first
        // item.
        circle->SetCenter(last.GetCenter());
        circle->SetRadius(last.radius);
        setup.Finish(false);
        circle->Regen();
        joined += n;
        return circle;
    }

    DrCreateSetup setup(&block, new DrDbPolyline(&block, 0));
    auto* pl = static_cast<DrDbPolyline*>(setup.Entity());
    if (!pl) return nullptr;
    pl->SetBuilding(true);
    // The last vertex appended is always the joint, so a line adds just its far end and only the
    // first item adds its start. Three open lines give 4 vertices. In a closed chain the last far
    // end is the first vertex again and is left out, giving 3.
    for (int64_t i = 0; i < n; ++i) {
        const DrJoinItem& item = *work[i];
        DrDbEntity& f = *item.entity;
        const bool lastOfClosed = closed && i == n - 1;
        if (i == 0) pl->CopyBaseFrom(f, true, true);
        if (const DrDbLine* line = AsLine(f)) {
            CGePoint s = line->Start(), e = line->End();
            double zs = line->GetStartZ(), ze = line->GetEndZ();
            if (item.reversed) {
                std::swap(s, e);
                std::swap(zs, ze);
            }
            if (i == 0) AppendVertex(*pl, PlainVertex(s, zs, 0.0));
            if (!lastOfClosed) AppendVertex(*pl, PlainVertex(e, ze, 0.0));
        } else if (DrDbPolyline* source = AsPolyline(f)) {
            // Every vertex, the first one too: after another item the joint
            // holds a zero-length segment.
            for (const DrJoinVertex& v : PolylineVertices(*source, item.reversed != 0)) AppendVertex(*pl, v);
            // Its last vertex falls on the chain's first one, which the closing segment reaches
            // anyway.
            if (lastOfClosed && pl->GetVertexCount() > 1) pl->DeleteVertex(pl->GetLastVertex());
        } else if (const DrDbArc* arc = AsArc(f)) {
            const CGeArc g = ChainArc(*arc, item.reversed != 0);
            // The bulge belongs to the vertex where the arc begins. For the first item that vertex
            // is made here; later it is already the polyline's last vertex and only its value is
            // set.
            if (i == 0)
                AppendVertex(*pl, PlainVertex(g.GetStartPoint(), 0.0, g.GetBulge()));
            else if (DrVertex* lastVertex = pl->GetLastVertex())
                lastVertex->arc = g.GetBulge();
            if (!lastOfClosed) AppendVertex(*pl, PlainVertex(g.GetEndPoint(), 0.0, 0.0));
        }
        ++joined;
    }
    pl->SetClosed(closed);
    // A closed chain ends up running against the order of work, an open one along it.
    if (closed) pl->Reverse();
    pl->SetBuilding(false);
    setup.Finish(false);
    pl->Regen();
    return pl;
}

namespace {

// The work of JoinAll over the items of one block.
class ChainGrower {
public:
    // The free items form a doubly linked list of indices over the vector, so removal costs the
    // same wherever an item lies. The grid and m_work also hold indices, so items must not grow or
    // be reordered while the grower is in use.
    ChainGrower(DrDbBlock& block, std::vector<DrJoinItem>& items, double t)
        : m_block(block), m_items(items), m_t(t), m_grid(t), m_next(items.size()), m_prev(items.size()) {
        for (size_t i = 0; i < items.size(); ++i) {
            m_grid.Add(items[i].start, int64_t(i));
            m_grid.Add(items[i].end, int64_t(i));
            m_next[i] = i + 1 < items.size() ? int64_t(i) + 1 : kNone;
            m_prev[i] = int64_t(i) - 1;
        }
        m_head = items.empty() ? kNone : 0;
    }

    // Builds every chain; each made entity goes to made with its sources.
    void Run(std::vector<std::vector<DrDbEntity*>>& made, int64_t& joined) {
        // Items before the cursor are gone or have no neighbour at their end,
        // and stay so (the free items only become fewer): a restart at the
        // first item of the list comes to the cursor without a link.
        int64_t cursor = m_head;
        while (cursor != kNone) {
            // Each round grows one chain. The link of an item tells which ends are taken: 0 none,
            // 1 its start, 2 its end, 3 both. The chain grows forward from the cursor, is then
            // turned round once to grow from its other end, and is built when it closes or both
            // directions are exhausted.
            m_work.clear();
            int64_t tip = cursor;
            bool secondDirection = false;
            bool restart = false;
            while (!restart) {
                const Candidate c = FindCandidate(tip);
                if (c.kind == kClose) {
                    Build(true, made, joined);
                    restart = true;
                } else if (c.kind != kNoCandidate) {
                    DrJoinItem& a = m_items[size_t(tip)];
                    DrJoinItem& next = m_items[size_t(c.index)];
                    // The item is turned before it is linked, so that its start is always the end
                    // that touches the tip.
                    if (c.kind == kByEnd) next.TurnAround();
                    if (m_work.empty()) m_work.push_back(tip);
                    // The first item goes from 0 to 2, and an item that was the tip goes from 1 to
                    // 3.
                    a.link |= 2;
                    next.link = 1;
                    m_work.push_back(c.index);
                    tip = c.index;
                } else if (m_work.empty()) {
                    // A lone item with nothing at its end is passed over but stays in the list: a
                    // chain begun at a later item can still take it in.
                    cursor = m_next[size_t(tip)];
                    tip = cursor;
                    if (tip == kNone) return;
                } else if (!secondDirection) {
                    for (int64_t i : m_work) {
                        DrJoinItem& w = m_items[size_t(i)];
                        w.TurnAround();
                        // The old tip changes from 1 to 2 and is now the first item, the old first
                        // from 2 to 1 and is the new tip. Inner items drop from 3 to 1, which
                        // FindCandidate refuses just as well because it accepts only 0 and 2.
                        w.link = w.link == 1 ? 2 : 1;
                    }
                    std::reverse(m_work.begin(), m_work.end());
                    tip = m_work.back();
                    secondDirection = true;
                } else {
                    Build(false, made, joined);
                    restart = true;
                }
            }
            // A removed item's link leads on to the next item still listed.
            while (cursor != kNone && m_items[size_t(cursor)].removed) cursor = m_next[size_t(cursor)];
        }
    }

private:
    static constexpr int64_t kNone = -1;
    enum Kind { kNoCandidate = 0, kByStart = 1, kByEnd = 2, kClose = 3 };
    struct Candidate {
        int kind = kNoCandidate;
        int64_t index = kNone;
    };

    // The first item in list order that continues or closes the chain at
    // the tip's end.
    Candidate FindCandidate(int64_t tip) const {
        // Cells are visited in no useful order, so the lowest index is kept explicitly; the same
        // comparison discards repeated visits. The kinds do not compete: if the tip meets the
        // chain's first item at index 0 and a free item at index 4, the chain closes.
        const DrJoinItem& a = m_items[size_t(tip)];
        Candidate best;
        m_grid.ForNear(a.end, [&](int64_t j) {
            if (j == tip || (best.index != kNone && j >= best.index)) return;
            // Link 0 marks a free item. Link 2 marks the first item of the present chain, whose
            // start is still open, so meeting it closes the ring. The tip itself is skipped above,
            // so a single item never closes on itself.
            const DrJoinItem& c = m_items[size_t(j)];
            if (c.removed || c.link == 3) return;
            int kind = kNoCandidate;
            if (c.link == 0 && PointsMeet(a.end, c.start, m_t))
                kind = kByStart;
            else if (c.link == 0 && PointsMeet(a.end, c.end, m_t))
                kind = kByEnd;
            else if (c.link == 2 && PointsMeet(a.end, c.start, m_t))
                kind = kClose;
            if (kind != kNoCandidate) best = {kind, j};
        });
        return best;
    }

    void Build(bool closed, std::vector<std::vector<DrDbEntity*>>& made, int64_t& joined) {
        std::vector<DrJoinItem*> chain;
        chain.reserve(m_work.size());
        for (int64_t i : m_work) chain.push_back(&m_items[size_t(i)]);
        if (DrDbEntity* e = BuildJoinedPolyline(m_block, chain.data(), int64_t(chain.size()), closed, joined)) {
            // The new entity comes first and its sources follow in chain order; JoinAll relies on
            // this when it erases and records.
            std::vector<DrDbEntity*> entry{e};
            for (DrJoinItem* item : chain) entry.push_back(item->entity);
            made.push_back(std::move(entry));
        }
        // The items leave the list even when no entity could be made. Otherwise Run would pick up
        // the same chain again without end.
        for (int64_t i : m_work) Remove(i);
        m_work.clear();
    }

    void Remove(int64_t i) {
        DrJoinItem& item = m_items[size_t(i)];
        item.removed = 1;
        // The removed item keeps its own m_next, which Run follows when the cursor item is gone.
        // With items 0 to 3, removing 1 and then 2 leaves 1 pointing at 2 and 2 at 3, so a cursor
        // at 1 arrives at 3.
        const int64_t p = m_prev[size_t(i)], n = m_next[size_t(i)];
        if (p != kNone) m_next[size_t(p)] = n;
        else m_head = n;
        if (n != kNone) m_prev[size_t(n)] = p;
    }

    DrDbBlock& m_block;
    std::vector<DrJoinItem>& m_items;
    double m_t;
    EndGrid m_grid;
    std::vector<int64_t> m_next;
    std::vector<int64_t> m_prev;
    int64_t m_head = kNone;
    std::vector<int64_t> m_work;  // grows with the chain: no length limit
};

// Accepts more than IsChainCurve does: polylines of every fit kind and arcs of any bulge. The item
// may already have been overwritten when false is returned, so it must not be used then.
bool MakeJoinItem(DrDbEntity& e, DrJoinItem& item) {
    if (!TakesPart(e)) return false;
    item = DrJoinItem{};
    item.entity = &e;
    if (const DrDbLine* line = AsLine(e)) {
        item.start = line->Start();
        item.end = line->End();
    } else if (const DrDbPolyline* pl = AsPolyline(e)) {
        if (pl->IsClosed() || pl->GetVertexCount() < 2) return false;
        item.start = pl->GetFirstVertex()->GetPoint();
        item.end = pl->GetLastVertex()->GetPoint();
    } else if (const DrDbArc* arc = AsArc(e)) {
        item.start = GetPolarPoint(arc->GetCenter(), arc->start, arc->radius);
        // included is signed, so the sum gives the end for either sweep direction, matching the
        // turn made in ChainArc.
        item.end = GetPolarPoint(arc->GetCenter(), arc->start + arc->included, arc->radius);
    } else {
        return false;
    }
    return true;
}

}  // namespace

// The results are reported through joined, the number of source curves used, and made, the number
// of new entities; the return value is false in either case.
bool JoinAll(DrDbBlock& block, double t, int64_t& joined, int64_t& made) {
    joined = 0;
    made = 0;
    for (DrDbEntity* e = block.GetFirstEntity(); e; e = e->Next())
        if (e->IsTinyCurve(t / 2.0)) e->SetErased(true);

    // All items are collected before anything is built, so the new entities are not offered for
    // joining again. The tiny curves erased above drop out in MakeJoinItem.
    std::vector<DrJoinItem> items;
    for (DrDbEntity* e = block.GetFirstEntity(); e; e = e->Next()) {
        DrJoinItem item;
        if (MakeJoinItem(*e, item)) items.push_back(item);
    }

    RecordingPause pause(block);
    std::vector<std::vector<DrDbEntity*>> results;
    // The grower creates entities but erases none, so the source pointers in results are still
    // good for the loop below.
    ChainGrower(block, items, t).Run(results, joined);

    // Each result replaces its sources as a join would: sources erased,
    // the new entity announced, one join record per result.
    std::vector<std::vector<uint64_t>> records;
    for (const std::vector<DrDbEntity*>& entry : results) {
        std::vector<uint64_t> ids;
        for (DrDbEntity* e : entry) ids.push_back(e->GetId());
        // Entry 0 is the new entity, so erasing starts at 1.
        for (size_t i = 1; i < entry.size(); ++i) entry[i]->SetErased(true);
        ReportEntityAdded(*entry[0]);
        records.push_back(std::move(ids));
        ++made;
    }
    // The extents are updated once after all replacements instead of once per chain.
    if (!results.empty()) block.UpdateExtents(nullptr);
    // The records wait in their own list because they can be written only after recording is
    // restored.
    pause.Restore();
    if (pause.Records())
        for (const std::vector<uint64_t>& ids : records) RecordJoin(pause.Undo(), ids, 0);
    return false;
}
