// Distances along vertex lists, parts, division, offsets, crossing splits
// and wide outlines.
#include "geometry/PolyOffset.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/CGeInsXform.h"
#include "geometry/CGeLine.h"
#include "geometry/CGePolyline.h"
#include "geometry/CItemPline.h"
#include "geometry/GeAngle.h"
#include "geometry/PolylineList.h"
#include "geometry/TessBuffer.h"

namespace {

// A segment's line closer than this to the point gives no perpendicular foot.
constexpr double kFootMinDistance = 1e-4;
// Pieces of DividePolyline.
constexpr int kMinPieces = 2;
constexpr int kMaxPieces = 1000;
// Splits SplitSegmentsAtCrossings makes at most, so that near-coincident
// crossings cannot keep it splitting.
constexpr uint64_t kMaxCrossingSplits = 100000;
// Mitre limits: up to kMitreFull the full mitre, up to kMitreCapped a mitre
// capped at kMitreCap widths, beyond that the perpendicular offset.
constexpr double kMitreFull = 10.0;
constexpr double kMitreCapped = 100.0;
constexpr double kMitreCap = 10.0;

// Offset of a vertex to the left of the direction of travel: the point lies
// at P + length * (cos angle, sin angle); the right side is P minus that.
struct LeftOffset {
    // Carries the sign of the width passed in, so a negative width puts the point on the right.
    double length;
    double angle;
};

// The mitre rule at P between its neighbours a (previous) and b (next).
LeftOffset MitreAt(const CGePoint& a, const CGePoint& p, const CGePoint& b, double w) {
    // Both angles are measured outward from P, so d becomes the angle swept counterclockwise from
    // the next segment to the previous one, which is the opening on the left of travel. Half of
    // it, added to a1, is the bisector on that side. Travelling east and then north gives a1 = 90
    // and a2 = 180 degrees, so d = 90, the direction is 135 degrees and the length is w / cos 45,
    // about 1.414 w.
    const double a1 = GetAngle(p, b);
    const double a2 = GetAngle(p, a);
    double d = a2 - a1;
    if (d < 0.0) d += kGeTwoPi;
    // Equals sin(d / 2): 1 on a straight run, where the offset is plainly w, and close to 0 where
    // the path doubles back on itself.
    const double c = std::cos(std::fabs(d / 2.0 - kGeHalfPi));
    // The zero test comes first to keep the division defined. A near reversal has no usable
    // bisector length, so the point is offset square to the arriving segment instead.
    if (c == 0.0 || 1.0 / c > kMitreCapped) return {w, GetAngle(a, p) + kGeHalfPi};
    return {1.0 / c <= kMitreFull ? w / c : kMitreCap * w, a1 + d / 2.0};
}

// The left offset of point i of n points (wrapping when closed); ends of an
// open run are offset across their one segment.
LeftOffset OffsetAt(const CGePoint* pts, uint64_t n, uint64_t i, bool closed, double w) {
    const bool hasPrev = closed || i > 0;
    const bool hasNext = closed || i + 1 < n;
    const CGePoint& p = pts[i];
    // A single point has no neighbour, so it is paired with itself rather than reading pts[i + 1]
    // past the end.
    if (n < 2 || !hasPrev) return {w, GetAngle(p, pts[n < 2 ? i : i + 1]) + kGeHalfPi};
    // The wrapped indices are reached only for a closed run, since the open ends have returned by
    // then. A closed run of two points has the same neighbour on both sides, which MitreAt treats
    // as a reversal.
    const CGePoint& prev = pts[i > 0 ? i - 1 : n - 1];
    if (!hasNext) return {w, GetAngle(prev, p) + kGeHalfPi};
    return MitreAt(prev, p, pts[i + 1 < n ? i + 1 : 0], w);
}

// A sign of 1 gives the left point and -1 the right one, mirrored through p.
CGePoint Along(const CGePoint& p, const LeftOffset& o, double sign) {
    return GetPolarPoint(p, o.angle, sign * o.length);
}

std::vector<CGePoint> PointsOf(const CGePolyline& list) {
    std::vector<CGePoint> points;
    points.reserve(list.m_count);
    for (const CGeVertex* v = list.GetFirst(); v; v = v->Next()) points.push_back(v->GetPoint());
    return points;
}

// Consecutive segments meet at their common vertex; the crossing searches use this test so that
// such a touch is not taken for a crossing. It also passes over the pieces made by a split, which
// meet at the split point.
bool SharesEnd(const CGeLine& a, const CGeLine& b) {
    return VertexPointsEqual(a.Start(), b.Start()) || VertexPointsEqual(a.Start(), b.End()) ||
           VertexPointsEqual(a.End(), b.Start()) || VertexPointsEqual(a.End(), b.End());
}

// The offset points of one centre point of a wide line: A on the left, B on
// the right; collapsed when both are the centre point.
struct OutlinePair {
    CGePoint a;
    CGePoint b;
    bool collapsed;
};

OutlinePair PairAt(const CGePoint* pts, uint64_t n, uint64_t i, bool closed, double half) {
    // Without a width there is nothing to offset, and the collapsed flag lets AddOutlineParts draw
    // a plain line instead of a quad with no area.
    if (half <= 0.0) return {pts[i], pts[i], true};
    const LeftOffset o = OffsetAt(pts, n, i, closed, half);
    return {Along(pts[i], o, 1.0), Along(pts[i], o, -1.0), false};
}

bool IsThin(double half, const CGeInsXform* chain, double pixelSize) {
    // A pixel size that is not above 0 turns the thinness test off, and GetSegmentCount is then
    // not called.
    return pixelSize > 0.0 && GetSegmentCount(half, chain, pixelSize) < 2;
}

// Writes one part per segment from the leaving pair of each point to the
// arriving pair of the next, the closing segment too when closed.
template <class Pairs>
void AddOutlineParts(CGePartSink& sink, uint64_t n, bool closed, Pairs pairs) {
    // A closed run of n points has n segments, an open one n - 1. A lone point gives none even
    // when closed, and the test on n keeps the unsigned subtraction from wrapping at 0.
    const uint64_t segments = closed && n >= 2 ? n : (n > 0 ? n - 1 : 0);
    const CGePoint* centre = TessBuffer().points;
    for (uint64_t s = 0; s < segments; ++s) {
        const uint64_t i = s;
        const uint64_t j = s + 1 < n ? s + 1 : 0;
        // Both pairs are asked for separately because the width may change at a point: the start
        // of this segment uses the leaving width of i, its end the arriving width of j.
        const OutlinePair from = pairs(i, false);
        const OutlinePair to = pairs(j, true);
        // Both ends must be collapsed for a line. If just one is, the quad below still works and
        // tapers to that centre point.
        if (from.collapsed && to.collapsed) {
            const CGePoint line[2] = {centre[i], centre[j]};
            if (!sink.AddPart(line, 2, 0)) return;
            continue;
        }
        // The corners go round the perimeter: right and left at the start, then left and right at
        // the end. Swapping the last two would make the sides cross.
        const CGePoint quad[4] = {from.b, from.a, to.a, to.b};
        if (!sink.AddPart(quad, 4, kGeOutlineQuadKind)) return;
    }
}

// The segments of the list, the closing one too when it is closed.
std::vector<CGeLine> SegmentsOf(const CGePolyline& list) {
    // The lines are copied out by value, so callers can erase and append freely without touching
    // the list or the temporary items.
    std::vector<CGeLine> segments;
    CWvList items;
    list.ToSegments(items);
    for (const CWvObject* item = items.GetHead(); item; item = item->m_next)
        segments.push_back(static_cast<const CItemLine*>(item)->m_line);
    return segments;
}

}  // namespace

double GetPolylineDistance(const CGePolyline& list, const CGePoint& p, CGePoint* nearest, double* along) {
    // Set before the early return, so along is defined even for fewer than two vertices; nearest
    // is left untouched in that case.
    if (along) *along = 0.0;
    const CGeVertex* first = list.GetFirst();
    if (!first || !first->Next()) return 0.0;
    double best = 0.0;
    double bestAlong = 0.0;
    CGePoint bestPoint;
    bool found = false;
    double walked = 0.0;
    for (const CGeVertex* q = first; q->Next(); q = q->Next()) {
        const CGePoint a = q->GetPoint();
        const CGePoint b = q->Next()->GetPoint();
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double len2 = dx * dx + dy * dy;
        // The projection parameter of p, 0 at a and 1 at b, clamped below to the segment's ends.
        // For a segment from (0,0) to (10,0) and p = (4,3), t = 0.4, the foot is (4,0), the
        // distance 3 and the length along 4. A segment without length takes t = 0 and so measures
        // to a.
        const double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
        CGePoint foot = a;
        if (t > 1.0) {
            foot = b;
        } else if (t > 0.0) {
            foot = {a.x + t * dx, a.y + t * dy};
        }
        const double d = PointDistance(p, foot);
        // The strict comparison keeps the earliest segment on a tie, such as a shared corner that
        // is nearest for both of its segments.
        if (!found || d < best) {
            found = true;
            best = d;
            bestPoint = foot;
            bestAlong = walked + PointDistance(a, foot);
        }
        walked += std::sqrt(len2);
    }
    if (nearest) *nearest = bestPoint;
    if (along) *along = bestAlong;
    return best;
}

bool GetPolylinePerpendicularFoot(const CGePolyline& list, const CGePoint& p, const CGePoint& ref, double margin,
                                  CGePoint* foot) {
    bool found = false;
    double best = 0.0;
    CGePoint bestFoot;
    for (const CGeVertex* q = list.GetFirst(); q && q->Next(); q = q->Next()) {
        const CGePoint a = q->GetPoint();
        const CGePoint b = q->Next()->GetPoint();
        const double len = PointDistance(a, b);
        if (len <= 0.0) continue;
        const double ux = (b.x - a.x) / len;
        const double uy = (b.y - a.y) / len;
        // With a unit direction the cross product is the distance from p to the segment's infinite
        // line. Points practically on that line are passed over, even when another segment could
        // still give a foot.
        const double across = std::fabs((p.x - a.x) * uy - (p.y - a.y) * ux);
        if (across <= kFootMinDistance) continue;
        const double pos = (p.x - a.x) * ux + (p.y - a.y) * uy;
        // The range is open at the start and closed at the end: with margin 0 a foot exactly on a
        // is refused and one exactly on b accepted. A positive margin also admits feet on the
        // extension of the segment.
        if (!(pos > -margin && pos <= len + margin)) continue;
        const CGePoint f{a.x + pos * ux, a.y + pos * uy};
        // Among several feet the one nearest to ref wins, not the one nearest to p, so ref chooses
        // which side of the outline is meant.
        const double d = PointDistance(f, ref);
        if (!found || d < best) {
            found = true;
            best = d;
            bestFoot = f;
        }
    }
    if (found && foot) *foot = bestFoot;
    return found;
}

double GetPolylineSignedOffset(const CGePolyline& list, const CGePoint& p) {
    const CGeVertex* first = list.GetFirst();
    if (!first) return 0.0;
    double result = 0.0;
    bool found = false;
    auto visit = [&](const CGePoint& a, const CGePoint& b) {
        const double len = PointDistance(a, b);
        if (len <= 0.0) return;
        const double ux = (b.x - a.x) / len;
        const double uy = (b.y - a.y) / len;
        const double pos = (p.x - a.x) * ux + (p.y - a.y) * uy;
        // Segments whose perpendicular through p misses them are left out. If that holds for every
        // one, the function returns 0, the same value as for a point on the line.
        if (pos < 0.0 || pos > len) return;
        // For a segment from (0,0) to (10,0), the point (5,-2) gives +2 and (5,2) gives -2. The
        // smallest magnitude wins and keeps its sign.
        const double offset = (p.x - a.x) * uy - (p.y - a.y) * ux;  // positive on the right
        if (!found || std::fabs(offset) < std::fabs(result)) {
            found = true;
            result = offset;
        }
    };
    for (const CGeVertex* q = first; q->Next(); q = q->Next()) visit(q->GetPoint(), q->Next()->GetPoint());
    // The vertex chain does not link back to its start, so the closing segment is visited
    // separately.
    if (list.m_closed && first->Next()) visit(list.GetLast()->GetPoint(), first->GetPoint());
    return result;
}

bool GetPolylinePart(const CGePolyline& list, double d1, double d2, CGePolyline& out) {
    out.Clear();
    auto pointAt = [](const CGeVertex* q, const CGeVertex* p, double d) {
        // Relies on the distance stored in each vertex being current and increasing. With 10 at q
        // and 20 at p, d = 15 gives f = 0.5. The callers' strict comparisons rule out equal
        // distances, so the divisor is not 0.
        const double f = (d - q->distance) / (p->distance - q->distance);
        return CGePoint{q->x + f * (p->x - q->x), q->y + f * (p->y - q->y)};
    };
    bool started = false;
    for (const CGeVertex* q = list.GetFirst(); q && q->Next(); q = q->Next()) {
        const CGeVertex* p = q->Next();
        if (!started) {
            // Exact matches reuse the vertex itself, which avoids rounding and leaves the
            // interpolation to strictly interior positions.
            if (d1 == q->distance) {
                out.AddVertex(q->GetPoint(), 0, 0.0, nullptr);
            } else if (q->distance < d1 && d1 < p->distance) {
                out.AddVertex(pointAt(q, p, d1), 0, 0.0, nullptr);
            } else {
                continue;
            }
            started = true;
        }
        // Tested in the same pass that found d1, so a part lying within one segment gets both its
        // ends from it.
        if (d2 == p->distance) {
            out.AddVertex(p->GetPoint(), 0, 0.0, nullptr);
            return true;
        }
        if (q->distance < d2 && d2 < p->distance) {
            out.AddVertex(pointAt(q, p, d2), 0, 0.0, nullptr);
            return true;
        }
        out.AddVertex(p->GetPoint(), 0, 0.0, nullptr);
    }
    // The end was not reached. If d1 was found, out still holds the vertices gathered from there
    // on, so callers must go by the result and not by the contents of out.
    return false;
}

uint64_t DividePolyline(const CGePolyline& list, int n, CWvList& out) {
    if (n < kMinPieces || n > kMaxPieces) return 0;
    const CGeVertex* first = list.GetFirst();
    const double total = list.GetLength();
    // Written as a negated comparison so that a NaN length is refused as well.
    if (!first || !(total > 0.0)) return 0;
    const double step = total / n;
    uint64_t pieces = 0;
    CGePolyline piece;
    auto emit = [&] {
        if (piece.m_count < 2) return;
        out.Add(new CItemPline(piece, 0));
        ++pieces;
    };
    piece.AddVertex(first->GetPoint(), 0, 0.0, nullptr);
    // Length already in the current piece from earlier segments. A list of length 10 with n = 4
    // has step 2.5; a first segment of length 2 leaves carried = 2, and the next one is cut 0.5
    // along it.
    double carried = 0.0;
    int cuts = 0;
    for (const CGeVertex* q = first; q->Next(); q = q->Next()) {
        CGePoint from = q->GetPoint();
        const CGePoint to = q->Next()->GetPoint();
        double s = PointDistance(from, to);
        // The last piece runs to the end: n - 1 cuts, so rounding cannot add
        // a sliver piece after the last cut.
        while (cuts < n - 1 && carried <= step && carried + s >= step) {
            const double f = s > 0.0 ? (step - carried) / s : 0.0;
            const CGePoint cut{from.x + f * (to.x - from.x), from.y + f * (to.y - from.y)};
            piece.AddVertex(cut, 0, 0.0, nullptr);
            emit();
            piece.Clear();
            // The next piece starts on the cut, so neighbouring pieces share that point exactly.
            // The rest of the segment is measured again from there, which lets one long segment
            // take several cuts.
            piece.AddVertex(cut, 0, 0.0, nullptr);
            from = cut;
            s = PointDistance(from, to);
            carried = 0.0;
            ++cuts;
        }
        piece.AddVertex(to, 0, 0.0, nullptr);
        carried += s;
    }
    piece.AddVertex(list.GetLast()->GetPoint(), 0, 0.0, nullptr);
    emit();
    return pieces;
}

bool IsRunWithinTolerance(const CGeVertex* first, const CGeVertex* last, double tolerance) {
    const CGePoint a = first->GetPoint();
    const CGePoint b = last->GetPoint();
    // When the ends coincide there is no line to measure from and len may be 0, so the distance to
    // that one point is used instead of the division.
    const bool coincide = VertexPointsEqual(a, b);
    const double len = PointDistance(a, b);
    // Only the vertices between the two ends are tested, so adjacent ends pass at once. A distance
    // equal to the tolerance still passes.
    for (const CGeVertex* v = first->Next(); v && v != last; v = v->Next()) {
        const CGePoint p = v->GetPoint();
        const double d = coincide ? PointDistance(a, p)
                                  : std::fabs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / len;
        if (d > tolerance) return false;
    }
    return true;
}

bool OffsetPolyline(CGePolyline& list, double distance) {
    if (list.m_count < 2) return false;
    // Every offset is worked out from this copy of the original points, so a moved vertex does not
    // disturb the mitre of its neighbour.
    const std::vector<CGePoint> pts = PointsOf(list);
    const uint64_t n = pts.size();
    CGePolyline moved;
    for (uint64_t i = 0; i < n; ++i) {
        // The sign -1 moves the line to the right of travel for a positive distance and to the
        // left for a negative one.
        moved.AddVertex(Along(pts[i], OffsetAt(pts.data(), n, i, list.m_closed, distance), -1.0), 0, 0.0, nullptr);
    }
    // Taken before Copy replaces the list's contents with those of moved, which was built without
    // them, and put back afterwards.
    const bool closed = list.m_closed;
    const uint64_t value = list.m_value;
    const uint8_t valueFlag = list.m_valueFlag;
    list.Copy(moved);
    list.m_closed = closed;
    list.m_value = value;
    list.m_valueFlag = valueFlag;
    return true;
}

uint64_t SplitSegmentsAtCrossings(const CGePolyline& list, CWvList& out) {
    std::vector<CGeLine> segments = SegmentsOf(list);
    // Returns before out is cleared, so its contents stay as they were.
    if (segments.size() <= 3) return 0;
    uint64_t splits = 0;
    bool split = true;
    // Each pass makes one split and then searches again from the start, because the indices have
    // changed and the new pieces may cross other segments. A split turns two segments into four,
    // so one crossing among 4 segments leaves 6.
    while (split && splits < kMaxCrossingSplits) {
        split = false;
        for (size_t i = 0; i < segments.size() && !split; ++i) {
            for (size_t j = i + 1; j < segments.size(); ++j) {
                // Copies, not references: the erase calls below would invalidate references into
                // the vector.
                const CGeLine q = segments[i];
                const CGeLine r = segments[j];
                if (SharesEnd(q, r)) continue;
                CGeSegmentRange range;
                CGePoint x;
                if (IntersectSegmentsRanged(q, r, &x, range) != kGeRangedHit) continue;
                // The higher index goes first; erasing i first would shift the segment at j down
                // by one.
                segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(j));
                segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(i));
                segments.push_back({q.x1, q.y1, x.x, x.y});
                segments.push_back({x.x, x.y, q.x2, q.y2});
                segments.push_back({r.x1, r.y1, x.x, x.y});
                segments.push_back({x.x, x.y, r.x2, r.y2});
                split = true;
                ++splits;
                break;
            }
        }
    }
    out.RemoveAll();
    for (const CGeLine& s : segments) AddSegmentPolylineItem(out, s.Start(), s.End());
    return segments.size();
}

namespace {

// A point where a segment is cut, at parameter t along it.
struct SegmentCut {
    double t;
    CGePoint point;
};

// The cuts of every segment by the others, each sorted along its segment.
std::vector<std::vector<SegmentCut>> CrossingCuts(const std::vector<CGeLine>& segments) {
    std::vector<std::vector<SegmentCut>> cuts(segments.size());
    uint64_t total = 0;
    // The limit is checked between segments, so the one in progress still gets all its cuts. Each
    // crossing is met from both of its segments and counts twice.
    for (size_t i = 0; i < segments.size() && total < kMaxCrossingSplits; ++i) {
        for (size_t j = 0; j < segments.size(); ++j) {
            if (i == j || SharesEnd(segments[i], segments[j])) continue;
            CGeSegmentRange range;
            CGePoint x;
            if (IntersectSegmentsRanged(segments[i], segments[j], &x, range) != kGeRangedHit) continue;
            // The clamp keeps rounding from pushing t outside the segment; t serves to order the
            // cuts, while the point itself is stored as computed.
            cuts[i].push_back({std::clamp(range.t, 0.0, 1.0), x});
            ++total;
        }
        std::stable_sort(cuts[i].begin(), cuts[i].end(),
                         [](const SegmentCut& a, const SegmentCut& b) { return a.t < b.t; });
    }
    return cuts;
}

// Appends p to the run unless it repeats the run's last point.
void AddRunPoint(std::vector<CGePoint>& run, const CGePoint& p) {
    if (run.empty() || !VertexPointsEqual(run.back(), p)) run.push_back(p);
}

}  // namespace

uint64_t CutAtCrossings(const CGePolyline& list, CWvList& out) {
    // Cleared before any return, so a result of 0 goes with an empty list.
    out.RemoveAll();
    const std::vector<CGeLine> segments = SegmentsOf(list);
    if (segments.size() <= 3) return 0;
    const std::vector<std::vector<SegmentCut>> cuts = CrossingCuts(segments);
    std::vector<std::vector<CGePoint>> runs;
    std::vector<CGePoint> run;
    bool cutAny = false;
    bool atHead = true;         // the run being built starts at the list's first point
    bool headRunFirst = false;  // the first run kept starts there
    // Unlike SplitSegmentsAtCrossings, this keeps the order of travel and collects whole runs
    // between cuts. A closed bow tie (0,0), (10,10), (10,0), (0,10) is cut twice at (5,5), which
    // first gives three runs; joining the last to the first leaves two loops.
    for (size_t i = 0; i < segments.size(); ++i) {
        AddRunPoint(run, segments[i].Start());
        for (const SegmentCut& cut : cuts[i]) {
            cutAny = true;
            AddRunPoint(run, cut.point);
            // A cut on the run's starting point adds nothing to it, and a run of one point is
            // dropped.
            if (run.size() >= 2) {
                // Must be read before atHead is cleared below. If a cut at the first point dropped
                // the opening run, atHead is already false here and the two ends stay apart.
                if (runs.empty()) headRunFirst = atHead;
                runs.push_back(run);
            }
            atHead = false;
            run.assign(1, cut.point);
        }
        AddRunPoint(run, segments[i].End());
    }
    if (!cutAny) return 0;
    // A closed list: the last run goes on into the first one, unless a cut
    // lies at the first point itself.
    if (list.m_closed && headRunFirst && run.size() >= 2) {
        // Starts at 1 because the front run's first point is the closing segment's end, which the
        // last run already holds. The joined run replaces the front one and goes to the back.
        for (size_t k = 1; k < runs.front().size(); ++k) AddRunPoint(run, runs.front()[k]);
        runs.erase(runs.begin());
        runs.push_back(run);
    } else if (run.size() >= 2) {
        runs.push_back(run);
    }
    for (const std::vector<CGePoint>& points : runs) {
        auto* item = new CItemPline;
        for (const CGePoint& p : points) item->m_pline.AddPoint(p.x, p.y, 0.0);
        out.Add(item);
    }
    return runs.size();
}

void AddConstantWidthOutline(CGePartSink& sink, bool closed, double width, const CGeInsXform* chain,
                             double pixelSize) {
    sink.RestartParts();
    const CGeTessBuffer& buffer = TessBuffer();
    // The centre points are taken from the shared buffer, so it must be filled before this call
    // and not refilled until the parts are written.
    const uint64_t n = buffer.count;
    if (n == 0) return;
    const double half = width / 2.0;
    // A line too thin to show its width goes out as a single part through all the points instead
    // of one quad per segment.
    if (IsThin(half, chain, pixelSize)) {
        sink.AddPart(buffer.points, n, closed ? kGePartClosed : 0);
        return;
    }
    AddOutlineParts(sink, n, closed,
                    [&](uint64_t i, bool) { return PairAt(buffer.points, n, i, closed, half); });
}

void AddVariableWidthOutline(CGePartSink& sink, bool closed, const CGeSegmentWidth* widths, uint64_t count,
                             const CGeInsXform* chain, double pixelSize) {
    sink.RestartParts();
    const CGeTessBuffer& buffer = TessBuffer();
    // The smaller count keeps both the points and the widths within their arrays.
    const uint64_t n = std::min(buffer.count, count);
    if (n == 0) return;
    // Entry i belongs to the segment that leaves point i, so the width arriving there is the end
    // of the entry before, wrapping to the last one at point 0. With entries {2, 4} and {6, 6},
    // point 1 has an arriving half of 2 and a leaving half of 3, and the outline steps there.
    auto arrivingHalf = [&](uint64_t i) { return widths[i > 0 ? i - 1 : n - 1].end / 2.0; };
    auto leavingHalf = [&](uint64_t i) { return widths[i].start / 2.0; };
    AddOutlineParts(sink, n, closed, [&](uint64_t i, bool arriving) {
        // Both sides must be thin for the point to collapse; if either is wide enough, each side
        // keeps its own width.
        if (IsThin(arrivingHalf(i), chain, pixelSize) && IsThin(leavingHalf(i), chain, pixelSize)) {
            return OutlinePair{buffer.points[i], buffer.points[i], true};
        }
        return PairAt(buffer.points, n, i, closed, arriving ? arrivingHalf(i) : leavingHalf(i));
    });
}
