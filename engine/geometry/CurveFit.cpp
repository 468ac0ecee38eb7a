// Curve pieces, the natural cubic spline and the fits of a vertex list.
#include "geometry/CurveFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/CGeArc.h"
#include "geometry/CGePolyline.h"
#include "geometry/GeAngle.h"
#include "geometry/GeFillet.h"
#include "geometry/TessBuffer.h"

namespace {

CGePoint Mid(const CGePoint& a, const CGePoint& b) { return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }

// Weighs the three points by (1-t)^2, 2t(1-t) and t^2, which add up to 1. For (0,0), (2,4), (4,0)
// at t = 0.5 the weights 0.25, 0.5, 0.25 give (2,2).
CGePoint QuadAt(const CGePoint& p0, const CGePoint& c, const CGePoint& p2, double t) {
    const double s = 1.0 - t;
    const double w0 = s * s;
    const double w1 = 2.0 * t * s;
    const double w2 = t * t;
    return {w0 * p0.x + w1 * c.x + w2 * p2.x, w0 * p0.y + w1 * c.y + w2 * p2.y};
}

// The four weights add up to 6, hence the division at the end. At t = 0 they are 1, 4, 1, 0 and at
// t = 1 they are 0, 1, 4, 1, so a piece ends where the piece shifted on by one control point
// begins. The curve generally passes near the controls, not through them.
CGePoint CubicBSplineAt(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, double t) {
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double s = 1.0 - t;
    const double w0 = s * s * s;
    const double w1 = 3.0 * t3 - 6.0 * t2 + 4.0;
    const double w2 = -3.0 * t3 + 3.0 * t2 + 3.0 * t + 1.0;
    const double w3 = t3;
    return {(w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x) / 6.0,
            (w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y) / 6.0};
}

void Add(CGePolyline& list, const CGePoint& p) { list.AddVertex(p, 0, 0.0, nullptr); }

// Compares without a tolerance: it is meant for joins where both sides come from the same
// arithmetic, not for points that are merely close.
bool ExactlyEqual(const CGePoint& a, const CGePoint& b) { return a.x == b.x && a.y == b.y; }

// Neighbours of a vertex, wrapping around when the list is closed.
const CGeVertex* PrevOf(const CGePolyline& list, const CGeVertex* v, bool closed) {
    if (v->Prev()) return v->Prev();
    return closed ? list.GetLast() : nullptr;
}
const CGeVertex* NextOf(const CGePolyline& list, const CGeVertex* v, bool closed) {
    if (v->Next()) return v->Next();
    return closed ? list.GetFirst() : nullptr;
}

// The common opening of every fit: exactly 2 vertices (or, where the kind
// asks, n < 2) give a copy of the input.
bool CopiedUnchanged(const CGePolyline& list, CGePolyline& out, bool tooFewSteps) {
    // out is emptied before list is read, so the two must be different objects.
    out.Clear();
    // Only a count of exactly 2 is caught here. Lists of 0 or 1 vertices go on into the caller's
    // loop unless tooFewSteps is set, so those loops must cope with them.
    if (list.m_count == 2 || tooFewSteps) {
        out.Copy(list);
        return true;
    }
    return false;
}

// Second derivatives of the natural spline of one coordinate: values v over
// knot spacings h (m values, m - 1 spacings) into second, zero at both ends.
// Thomas elimination over the inner knots; c holds the eliminated upper
// coefficients and second the eliminated right-hand sides until the back
// substitution.
void SolveNaturalSpline(const double* v, const double* h, uint64_t m, double* second, double* c) {
    second[0] = 0.0;
    second[m - 1] = 0.0;
    for (uint64_t i = 1; i + 1 < m; ++i) {
        const double lower = h[i - 1];
        const double diagonal = 2.0 * (h[i - 1] + h[i]);
        // Six times the change of slope at knot i. For values 0, 1, 0 with spacings of 1 this is 6
        // * (-1 - 1) = -12, the diagonal is 4, and the second derivative at the middle knot
        // becomes -3.
        const double rhs = 6.0 * ((v[i + 1] - v[i]) / h[i] - (v[i] - v[i - 1]) / h[i - 1]);
        // The first inner knot has no eliminated row before it, and c[0] is never written, so 0
        // stands in for it.
        const double cPrev = i > 1 ? c[i - 1] : 0.0;
        const double denom = diagonal - lower * cPrev;
        c[i] = h[i] / denom;
        second[i] = (rhs - lower * second[i - 1]) / denom;
    }
    // Knot m - 2 is already final after the elimination, so the back substitution starts one below
    // it. The unsigned index stops at 1, and the choice of 0 for m < 3 keeps m - 3 from wrapping
    // around.
    for (uint64_t i = m >= 3 ? m - 3 : 0; i >= 1; --i) second[i] -= c[i] * second[i + 1];
}

// Shared scratch of the spline: knot spacings, second derivatives and the
// elimination's coefficients, grown on first use and kept.
struct SplineScratch {
    std::vector<double> x, y, h, mx, my, c;
};
// One set serves all calls, so its contents hold only during a single evaluation. An emit callback
// must not start another spline, which would resize and overwrite the values still being read.
SplineScratch& Scratch() {
    static SplineScratch scratch;
    return scratch;
}

// Evaluates the natural spline through m points at n steps per interval and
// hands every output point to emit.
template <class Emit>
void EvaluateNaturalSpline(const CGePoint* points, uint64_t m, int n, Emit emit) {
    if (m == 0) return;
    SplineScratch& s = Scratch();
    s.x.resize(m);
    s.y.resize(m);
    s.h.resize(m);
    s.mx.resize(m);
    s.my.resize(m);
    s.c.resize(m);
    for (uint64_t i = 0; i < m; ++i) {
        s.x[i] = points[i].x;
        s.y[i] = points[i].y;
    }
    for (uint64_t i = 0; i + 1 < m; ++i) {
        const double d = PointDistance(points[i], points[i + 1]);
        // Coinciding neighbours would give a spacing of 0, and both the solver and the evaluation
        // divide by it.
        s.h[i] = d == 0.0 ? 1e-7 : d;
    }
    // x and y are solved separately over the same spacings, so they share one parameter. The
    // coefficients in c are only needed within one solve and can be reused for y.
    SolveNaturalSpline(s.x.data(), s.h.data(), m, s.mx.data(), s.c.data());
    SolveNaturalSpline(s.y.data(), s.h.data(), m, s.my.data(), s.c.data());

    emit(points[0]);
    for (uint64_t i = 0; i + 1 < m; ++i) {
        const double h = s.h[i];
        for (int k = 1; k < n; ++k) {
            const double u = h * k / n;  // parameter from the interval's start
            const double w = h - u;      // parameter to the interval's end
            // At u = 0 the terms with second[i] cancel and leave v[i], and likewise v[i + 1] at w
            // = 0. With values 0, 1, 0, spacings of 1 and second derivatives 0, -3, 0, the middle
            // of the first interval is -0.0625 + 0.75 = 0.6875.
            auto at = [&](const std::vector<double>& v, const std::vector<double>& second) {
                return second[i] * w * w * w / (6.0 * h) + second[i + 1] * u * u * u / (6.0 * h) +
                       (v[i] - second[i] * h * h / 6.0) * w / h + (v[i + 1] - second[i + 1] * h * h / 6.0) * u / h;
            };
            emit(CGePoint{at(s.x, s.mx), at(s.y, s.my)});
        }
        // Interval ends are handed on from the input, not evaluated, so the curve meets the given
        // points without rounding. For n <= 1 the inner loop is empty and only the input points
        // come out.
        emit(points[i + 1]);
    }
}

// The interior points of a weighted cubic Bernstein piece.
void AddCubicInterior(const CGePoint& p0, const CGePoint& c1, const CGePoint& c2, const CGePoint& p3,
                      const double w[4], int n, CGePolyline& list) {
    const CGePoint* p[4] = {&p0, &c1, &c2, &p3};
    for (int i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double s = 1.0 - t;
        const double b[4] = {s * s * s, 3.0 * t * s * s, 3.0 * t * t * s, t * t * t};
        double x = 0.0, y = 0.0, sum = 0.0;
        for (int k = 0; k < 4; ++k) {
            const double f = w[k] * b[k];
            x += f * p[k]->x;
            y += f * p[k]->y;
            sum += f;
        }
        // Dividing by the weight sum makes the piece rational. With weights 1, 2, 2, 1 at t = 0.5
        // the sum is 1.75, and the two inner controls hold 1.5 / 1.75 of the result instead of
        // 0.75. With unit weights the sum is 1 apart from rounding.
        Add(list, {x / sum, y / sum});
    }
}

void CollectPoints(const CGePolyline& list, std::vector<CGePoint>& out) {
    out.clear();
    for (const CGeVertex* v = list.GetFirst(); v; v = v->Next()) out.push_back(v->GetPoint());
}

}  // namespace

void AddQuadPiece(const CGePoint& p0, const CGePoint& c, const CGePoint& p2, int n, CGePolyline& list) {
    const CGeVertex* last = list.GetLast();
    // Consecutive pieces share a join, so the start is skipped if the piece before has already
    // left it at the end of the list.
    if (!last || !ExactlyEqual(last->GetPoint(), p0)) Add(list, p0);
    AddQuadBezierInterior(p0, c, p2, n, list);
}

void AddQuadBezierInterior(const CGePoint& p0, const CGePoint& c, const CGePoint& p2, int n, CGePolyline& list) {
    // Neither end is added; the caller supplies both.
    for (int i = 1; i < n; ++i) Add(list, QuadAt(p0, c, p2, static_cast<double>(i) / n));
}

void AddCubicBezierInterior(const CGePoint& p0, const CGePoint& c1, const CGePoint& c2, const CGePoint& p3, int n,
                            CGePolyline& list) {
    const double unit[4] = {1.0, 1.0, 1.0, 1.0};
    AddCubicInterior(p0, c1, c2, p3, unit, n, list);
}

void AddRationalCubicPiece(const CGePoint& p0, double w0, const CGePoint& c1, double w1, const CGePoint& c2,
                           double w2, const CGePoint& p3, double w3, int n, CGePolyline& list) {
    Add(list, p0);
    // CGeVertex::value defaults to 0, so vertices that carry no weight give an ordinary Bezier
    // piece instead of a zero sum. Ordinary weights should share a sign, since the sum is a
    // divisor.
    const double w[4] = {w0 == 0.0 ? 1.0 : w0, w1 == 0.0 ? 1.0 : w1, w2 == 0.0 ? 1.0 : w2, w3 == 0.0 ? 1.0 : w3};
    AddCubicInterior(p0, c1, c2, p3, w, n, list);
}

void AddCubicBSplinePiece(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, int n,
                          CGePolyline& list) {
    for (int i = 0; i < n; ++i) Add(list, CubicBSplineAt(p0, p1, p2, p3, static_cast<double>(i) / n));
}

bool CubicBSplinePieceToArray(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3,
                              int n, CGePoint* array, uint64_t& count, uint64_t capacity) {
    const uint64_t steps = n > 0 ? static_cast<uint64_t>(n) : 0;
    // The first test keeps capacity - count from wrapping around. The second leaves at least one
    // slot free: with capacity 120 and count 0, 119 steps pass and 120 are refused.
    if (count >= capacity || steps >= capacity - count) return false;
    for (uint64_t i = 0; i < steps; ++i) {
        array[count++] = CubicBSplineAt(p0, p1, p2, p3, static_cast<double>(i) / static_cast<double>(steps));
    }
    return true;
}

uint64_t NaturalSplinePointCount(uint64_t m, int n) {
    if (m == 0) return 0;
    // Matches what EvaluateNaturalSpline emits: 4 points at 10 steps give 1 + 3 * 10 = 31. A step
    // count below 1 still yields each interval's end, hence the max.
    return 1 + (m - 1) * static_cast<uint64_t>(std::max(n, 1));
}

bool FitNaturalSpline(const CGePolyline& list, CGePolyline& out, int n) {
    out.Clear();
    if (list.m_count <= 2) {
        out.Copy(list);
        return false;
    }
    std::vector<CGePoint> points;
    CollectPoints(list, points);
    EvaluateNaturalSpline(points.data(), points.size(), n, [&](const CGePoint& p) { Add(out, p); });
    return true;
}

bool NaturalSplinePointsToBuffer(const CGePoint* points, uint64_t m, int n, uint64_t& count) {
    const uint64_t steps = n > 0 ? static_cast<uint64_t>(n) : 0;
    // Written as a subtraction after count has been checked, so a large count cannot overflow a
    // sum.
    if (count > kSplineStepLimit || steps > kSplineStepLimit - count) return false;
    // The whole curve must fit as well, not only one interval's steps.
    const uint64_t room = CGeTessBuffer::kCapacity - count;
    // Tests 1 + (m - 1) * max(n, 1) <= room by division, so the product cannot overflow. With room
    // 100 and m = 10, 99 / 9 = 11 steps just fit and 12 are refused. As m <= room and m > 1 hold
    // by then, room - 1 does not wrap.
    if (m > room || (m > 1 && static_cast<uint64_t>(std::max(n, 1)) > (room - 1) / (m - 1))) return false;
    CGePoint* out = TessBuffer().points;
    // count moves only here, after both refusals, one step for each point written.
    EvaluateNaturalSpline(points, m, n, [&](const CGePoint& p) { out[count++] = p; });
    return true;
}

bool NaturalSplineToBuffer(const CGePolyline& list, int n, uint64_t& count) {
    std::vector<CGePoint> points;
    CollectPoints(list, points);
    return NaturalSplinePointsToBuffer(points.data(), points.size(), n, count);
}

bool FitBulgeArcs(const CGePolyline& list, CGePolyline& out, bool closed, int n) {
    if (CopiedUnchanged(list, out, false)) return false;
    const int arcCount = std::clamp(n, 16, 512);
    CGePoint scratch[kArcMaxPoints];
    for (const CGeVertex* v = list.GetFirst(); v; v = v->Next()) {
        Add(out, v->GetPoint());
        const CGeVertex* next = NextOf(list, v, closed);
        // A zero bulge is a straight segment, and the last vertex of an open list has no segment
        // after it. In both cases the vertex just added is enough.
        if (!next || v->value == 0.0) continue;
        CGeArc arc;
        // If no arc can be made the segment stays straight, as its two vertices are added anyway.
        if (!arc.SetStartEndBulge(v->GetPoint(), v->value, next->GetPoint())) continue;
        const uint64_t m = arc.GetPoints(scratch, arcCount, true);
        // The first and last arc points are left out because the vertices themselves stand there.
        // Writing i + 1 < m also keeps an empty result from wrapping around.
        for (uint64_t i = 1; i + 1 < m; ++i) Add(out, scratch[i]);
    }
    return true;
}

bool FitQuadBSpline(const CGePolyline& list, CGePolyline& out, bool closed, int n) {
    if (CopiedUnchanged(list, out, n < 2)) return false;
    const CGeVertex* first = list.GetFirst();
    const CGeVertex* last = list.GetLast();
    for (const CGeVertex* v = first; v; v = v->Next()) {
        const CGeVertex* prev = PrevOf(list, v, closed);
        const CGeVertex* next = NextOf(list, v, closed);
        // Only the ends of an open list lack a neighbour; they are kept as they are, so the curve
        // starts and ends on them.
        if (!prev || !next) {
            Add(out, v->GetPoint());
            continue;
        }
        const CGePoint p = v->GetPoint();
        // Each vertex is the control of one piece running between the midpoints of its two
        // segments. The next vertex computes the same midpoint as its start, so the pieces join
        // and the end point e need not be added here.
        CGePoint s = Mid(prev->GetPoint(), p);
        CGePoint e = Mid(p, next->GetPoint());
        if (!closed) {
            // The outermost pieces of an open list reach to the end vertices instead of the
            // midpoints. With three vertices both tests apply, and a single piece spans the whole
            // list.
            if (prev == first) s = prev->GetPoint();
            if (next == last) e = next->GetPoint();
        }
        if (n > 99) continue;
        AddQuadPiece(s, p, e, n, out);
    }
    return true;
}

bool FitCubicBSpline(const CGePolyline& list, CGePolyline& out, bool closed, int n) {
    if (CopiedUnchanged(list, out, n < 2)) return false;
    constexpr uint64_t kPieceCapacity = 120;
    CGePoint scratch[kPieceCapacity];
    for (const CGeVertex* v = list.GetFirst(); v; v = v->Next()) {
        // With its first control repeated, the opening piece starts at (5 * P1 + P2) / 6 and not
        // on the vertex, so the vertex is added ahead of it.
        if (!closed && v == list.GetFirst()) Add(out, v->GetPoint());
        // No piece starts at the last vertex of an open list. The piece before it stops short of
        // the vertex, which is therefore added directly.
        if (!closed && v == list.GetLast()) {
            Add(out, v->GetPoint());
            break;
        }
        const CGeVertex* prev = PrevOf(list, v, closed);
        const CGeVertex* next = NextOf(list, v, closed);
        const CGeVertex* next2 = next ? NextOf(list, next, closed) : nullptr;
        const CGePoint p1 = v->GetPoint();
        // A missing neighbour is replaced by the nearest vertex that exists, which repeats the end
        // controls of an open list. A closed list finds its neighbours by wrapping around.
        const CGePoint p0 = prev ? prev->GetPoint() : p1;
        const CGePoint p2 = next ? next->GetPoint() : p1;
        const CGePoint p3 = next2 ? next2->GetPoint() : p2;
        uint64_t count = 0;
        if (!CubicBSplinePieceToArray(p0, p1, p2, p3, n, scratch, count, kPieceCapacity)) continue;
        for (uint64_t i = 0; i < count; ++i) Add(out, scratch[i]);
    }
    return true;
}

bool FitBezierChain(const CGePolyline& list, CGePolyline& out, bool closed, int n) {
    if (CopiedUnchanged(list, out, n < 2)) return false;
    const CGeVertex* first = list.GetFirst();
    const CGeVertex* a = first;
    // Takes a, b, c, d as one cubic piece and goes on from d, so pieces share their end vertex.
    // Seven open vertices make two pieces, 1-4 and 4-7, then the pass with a = 7 adds the last
    // point. What is left over at the end gets a piece of lower degree, or a closing one when the
    // list is closed.
    while (a) {
        Add(out, a->GetPoint());
        const CGeVertex* b = a->Next();
        if (!b) {
            if (closed) Add(out, first->GetPoint());
            break;
        }
        const CGeVertex* c = b->Next();
        if (!c) {
            if (closed) {
                // Two vertices are left: closed, b becomes the control of a quadratic back to the
                // first vertex; open, they make a straight segment.
                AddQuadBezierInterior(a->GetPoint(), b->GetPoint(), first->GetPoint(), n, out);
            } else {
                Add(out, b->GetPoint());
            }
            break;
        }
        const CGeVertex* d = c->Next();
        if (!d) {
            // Three vertices are left: closed, the first vertex serves as the fourth point of a
            // cubic, with its own weight; open, they form a quadratic with b as its control.
            if (closed) {
                AddRationalCubicPiece(a->GetPoint(), a->value, b->GetPoint(), b->value, c->GetPoint(), c->value,
                                      first->GetPoint(), first->value, n, out);
            } else {
                AddQuadBezierInterior(a->GetPoint(), b->GetPoint(), c->GetPoint(), n, out);
                Add(out, c->GetPoint());
            }
            break;
        }
        AddRationalCubicPiece(a->GetPoint(), a->value, b->GetPoint(), b->value, c->GetPoint(), c->value,
                              d->GetPoint(), d->value, n, out);
        a = d;
    }
    return true;
}

bool FitRoundedCorners(const CGePolyline& list, CGePolyline& out, bool closed, int n) {
    if (CopiedUnchanged(list, out, false)) return false;
    CGePoint scratch[kArcMaxPoints];
    for (const CGeVertex* v = list.GetFirst(); v; v = v->Next()) {
        const CGeVertex* prev = PrevOf(list, v, closed);
        const CGeVertex* next = NextOf(list, v, closed);
        CGePoint t1, t2;
        double bulge = 0.0;
        // Open ends and corners for which no fillet can be computed keep their vertex. Otherwise
        // t1 and t2 are where the rounding meets the two sides.
        if (!prev || !next ||
            !ComputeCornerFillet(prev->GetPoint(), v->GetPoint(), next->GetPoint(), v->value, t1, t2, &bulge,
                                 nullptr)) {
            Add(out, v->GetPoint());
            continue;
        }
        // Below 16 steps the corner is cut straight from t1 to t2 instead of being given an arc.
        if (n < 16) {
            Add(out, t1);
            Add(out, t2);
            continue;
        }
        const double chord = PointDistance(t1, t2);
        CGeArc arc;
        bool made = false;
        if (chord > 0.0 && std::fabs(bulge) > 0.001) {
            // The arc's middle lies off the chord's midpoint by bulge times half the chord, square
            // to the chord. A chord of 10 with bulge 0.5 gives 2.5; a negative bulge moves the
            // point to the other side. Three points then fix the arc.
            const CGePoint mid = GetPolarPoint(Mid(t1, t2), GetAngle(t1, t2) - kGeHalfPi, chord / 2.0 * bulge);
            made = arc.Set3Points(t1, mid, t2);
        }
        if (!made) {
            // A corner without an arc of its own keeps its vertex.
            Add(out, v->GetPoint());
            continue;
        }
        const uint64_t m = arc.GetPoints(scratch, std::min(n, 512), true);
        // Unlike in FitBulgeArcs, the arc's end points are added too, because the corner vertex is
        // replaced by the arc and stands on neither end.
        for (uint64_t i = 0; i < m; ++i) Add(out, scratch[i]);
    }
    return true;
}

bool FitLinQuadCurve(const CGePolyline& list, CGePolyline& out, bool closed, int n) {
    if (CopiedUnchanged(list, out, n < 2)) return false;
    const CGeVertex* first = list.GetFirst();
    const CGeVertex* last = list.GetLast();
    // The ends of an open list are plain corners whatever their kind; the
    // input list itself is left as it is.
    auto isCorner = [&](const CGeVertex* v) { return v->kind != 0 || (!closed && (v == first || v == last)); };
    for (const CGeVertex* v = first; v; v = v->Next()) {
        const CGeVertex* prev = PrevOf(list, v, closed);
        const CGeVertex* next = NextOf(list, v, closed);
        // A corner is passed through exactly, while other vertices act as controls that pull the
        // curve towards them.
        if (!prev || !next || isCorner(v)) {
            Add(out, v->GetPoint());
            continue;
        }
        const CGePoint p = v->GetPoint();
        // Next to a corner the piece must start on the corner itself, since that vertex is added
        // as a point of its own; between two plain controls it starts at their midpoint.
        const CGePoint s = prev == first || isCorner(prev) ? prev->GetPoint() : Mid(prev->GetPoint(), p);
        const CGePoint e = next == last || isCorner(next) ? next->GetPoint() : Mid(p, next->GetPoint());
        if (n <= 99) AddQuadPiece(s, p, e, n, out);
    }
    return true;
}

void SmoothPointRun(const CGePoint* points, uint64_t m, int n, CGePoint* out, uint64_t& outCount,
                    uint64_t capacity) {
    // The second test keeps the room computed next from wrapping around.
    if (m < 2 || outCount > capacity) return;
    const uint64_t room = capacity - outCount;
    if (m == 2) {
        if (room < 2) return;
        out[outCount++] = points[0];
        out[outCount++] = points[1];
        return;
    }
    if (n <= 1) {
        const uint64_t copied = std::min({m, kSmoothRunLimit, room});
        for (uint64_t i = 0; i < copied; ++i) out[outCount++] = points[i];
        return;
    }
    // Pieces with the controls P1 .. Pm-2, n points each, then the last point.
    const uint64_t steps = static_cast<uint64_t>(n);
    const uint64_t pieces = m - 2;
    // Bounds the product by division before it is formed. With 10 steps, 139 / 10 allows 13
    // pieces, which make 131 points; 14 pieces are refused.
    if (steps >= kSmoothRunLimit || pieces > (kSmoothRunLimit - 1) / steps) return;
    const uint64_t total = pieces * steps + 1;
    // The size is settled before the first point is written, so a refusal leaves no partial run in
    // out.
    if (total >= kSmoothRunLimit || total > room) return;
    for (uint64_t j = 1; j + 1 < m; ++j) {
        // The first and last pieces reach to the run's end points, the others to midpoints. The
        // end of piece j is the start of piece j + 1, so only starts are written. Five points at 4
        // steps give 3 * 4 + 1 = 13 points.
        const CGePoint s = j == 1 ? points[0] : Mid(points[j - 1], points[j]);
        const CGePoint e = j == m - 2 ? points[m - 1] : Mid(points[j], points[j + 1]);
        out[outCount++] = s;
        for (uint64_t i = 1; i < steps; ++i) {
            out[outCount++] = QuadAt(s, points[j], e, static_cast<double>(i) / static_cast<double>(steps));
        }
    }
    // The last piece has no successor to write its end, so the run's last point closes the curve
    // and accounts for the + 1 in total.
    out[outCount++] = points[m - 1];
}
