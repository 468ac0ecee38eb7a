// The influence-area solver's core: sites, the Voronoi diagram (Boost.Polygon),
// edge samples, closed cells, clipping (Clipper) and areas.
#include "inflarea/InflAreaSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <boost/polygon/polygon.hpp>
#include <boost/polygon/voronoi.hpp>
#include <clipper.hpp>

#include "inflarea/SiteSplitting.h"
#include "support/OutlineCentroid.h"
#include "support/TextForms.h"

namespace bp = boost::polygon;

struct InflAreaSolver::Diagram {
    bp::voronoi_diagram<double> vd;
};

namespace {

using Point = InflAreaSolver::Point;

// Samples further than this from the centre do not widen the closing square;
// the cell polygon is cut at the square instead.
constexpr double kFarLimit = 1099511627776.0;  // 2^40

// The plan's larger half extent becomes this many whole units: fine enough
// for areas to a few parts in 10^8 of the plan, coarse enough that cells and
// their far points stay within Clipper's fast 30-bit range.
constexpr double kFrameHalfExtent = 67108864.0;  // 2^26

bool FitsInt32(double v) { return std::isfinite(v) && v > -2147483649.0 && v < 2147483648.0; }

double Trunc(double v) { return std::trunc(v); }

// Extents of everything the run reads: columns, walls and every boundary.
std::array<double, 4> PlanExtents(const InflAreaInput& in) {
    std::array<double, 4> box{INFINITY, -INFINITY, INFINITY, -INFINITY};
    auto add = [&box](double x, double y) {
        box[0] = std::min(box[0], x);
        box[1] = std::max(box[1], x);
        box[2] = std::min(box[2], y);
        box[3] = std::max(box[3], y);
    };
    for (const Point& c : in.columns) add(c[0], c[1]);
    for (const auto& w : in.walls) add(w[0], w[1]), add(w[2], w[3]);
    for (const InflAreaSolver::Polygon& b : in.boundaryVertices)
        for (const Point& p : b) add(p[0], p[1]);
    return box;
}

// Sutherland-Hodgman against the square |x - cx|, |y - cy| <= h.
InflAreaSolver::Polygon ClipToSquare(const InflAreaSolver::Polygon& poly, double cx, double cy, double h) {
    InflAreaSolver::Polygon cur = poly;
    for (int side = 0; side < 4 && !cur.empty(); ++side) {
        const int axis = side & 1;
        const double sign = side < 2 ? 1.0 : -1.0;
        const double limit = (axis == 0 ? cx : cy) + sign * h;
        auto inside = [&](const Point& p) { return sign * (p[axis] - limit) <= 0; };
        InflAreaSolver::Polygon next;
        for (size_t i = 0; i < cur.size(); ++i) {
            const Point& a = cur[i];
            const Point& b = cur[(i + 1) % cur.size()];
            const bool ina = inside(a), inb = inside(b);
            if (ina) next.push_back(a);
            if (ina != inb) {
                const double t = (limit - a[axis]) / (b[axis] - a[axis]);
                Point p{a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])};
                p[axis] = limit;
                next.push_back(p);
            }
        }
        cur.swap(next);
    }
    return cur;
}

// Position of a point of the square's outline, counter-clockwise from the
// lower right corner (0 to 8h).
double OutlineParameter(const Point& p, double cx, double cy, double h) {
    const double dx = p[0] - cx, dy = p[1] - cy;
    if (std::fabs(dx) >= std::fabs(dy)) return dx > 0 ? h + dy : 5 * h - dy;
    return dy > 0 ? 3 * h - dx : 7 * h + dx;
}

// Where the ray from p (inside the square) along d leaves it.
Point RayExit(const Point& p, const Point& d, double cx, double cy, double h) {
    double t = std::numeric_limits<double>::infinity();
    const double c[2] = {cx, cy};
    for (int a = 0; a < 2; ++a) {
        if (d[a] > 0) t = std::min(t, (c[a] + h - p[a]) / d[a]);
        if (d[a] < 0) t = std::min(t, (c[a] - h - p[a]) / d[a]);
    }
    if (!std::isfinite(t) || t < 0) t = 0;
    Point e{p[0] + t * d[0], p[1] + t * d[1]};
    for (int a = 0; a < 2; ++a) e[a] = std::clamp(e[a], c[a] - h, c[a] + h);
    return e;
}

}  // namespace

InflAreaSolver::InflAreaSolver() : diagram_(std::make_unique<Diagram>()) {}
InflAreaSolver::~InflAreaSolver() = default;

void InflAreaSolver::SetupLabelSizes(double blockWidth, double blockHeight) {
    sizeUnit = 0.01 * (blockHeight > blockWidth ? blockHeight : blockWidth);
    pointModes = {34, 66, 98, 35, 256};
    markerSizes = {-0.5, -1.0, -1.5, -2.0, -2.5, -3.0, -3.5, -4.0, -4.5, -5.0};
    lineWidths = {0.25, 0.5, 1.0, 1.5, 2.0, 2.5, 2.0, 1.5, 1.0, 0.5, 0.25, 0.2, 0.15, 0.1, 0.05};
    labelHeights.clear();
    for (double f : {0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 3.0}) labelHeights.push_back(f * sizeUnit);
}

void InflAreaSolver::Reset() {
    inputMissing = false;
    sitePoints.clear();
    siteSegments.clear();
    diagram_->vd.clear();
    boxInitialised = false;
    m_numPoints = m_numSegments = numVertices = numEdges = numCells = 0;
    sitesRel.clear();
    segmentsRel.clear();
    verticesRel.clear();
    edgeSampleCounts.clear();
    edgeSamples.clear();
    cellSourceIndex.clear();
    cellSource.clear();
    cellSitePoint.clear();
    cellEdges.clear();
    cellPolygons.clear();
    cellAreas.clear();
    cellLabelPoints.clear();
    closeHalf_ = 0;
}

InflAreaSolver::SiteCheck InflAreaSolver::BuildSites() {
    const InflAreaInput empty;
    const InflAreaInput& in = input_ ? *input_ : empty;
    if (in.numBound == 0 || in.boundaryVertices.empty() || (in.columns.empty() && in.walls.empty())) {
        inputMissing = true;
        return SiteCheck::InputMissing;
    }
    bool fits = true;
    for (const Point& c : in.columns) fits = fits && FitsInt32(c[0]) && FitsInt32(c[1]);
    for (const auto& w : in.walls)
        for (double v : w) fits = fits && FitsInt32(v);
    for (const Polygon& b : in.boundaryVertices)
        for (const Point& p : b) fits = fits && FitsInt32(p[0]) && FitsInt32(p[1]);
    if (!fits) {
        inputMissing = true;
        return SiteCheck::CoordinateTooLarge;
    }

    SetFrame(PlanExtents(in));
    auto widen = [this](double x, double y) {
        if (!boxInitialised) {
            workBox = {x, x, y, y};
            boxInitialised = true;
            return;
        }
        workBox[0] = std::min(workBox[0], x);
        workBox[1] = std::max(workBox[1], x);
        workBox[2] = std::min(workBox[2], y);
        workBox[3] = std::max(workBox[3], y);
    };
    std::vector<inflarea::IntPoint> columns;
    for (const Point& c : in.columns) {
        const Point p = ToFrame(c);
        widen(p[0], p[1]);
        sitePoints.push_back(p);
        columns.push_back({int64_t(p[0]), int64_t(p[1])});
    }
    std::vector<inflarea::IntSegment> walls;
    for (const auto& w : in.walls) {
        const Point a = ToFrame({w[0], w[1]}), b = ToFrame({w[2], w[3]});
        walls.push_back(
            {inflarea::IntPoint{int64_t(a[0]), int64_t(a[1])}, inflarea::IntPoint{int64_t(b[0]), int64_t(b[1])}});
    }
    const bool resolved = inflarea::SplitWalls(columns, walls, kMaxSplitRounds);
    for (const auto& s : walls)
        siteSegments.push_back({double(s[0].x), double(s[0].y), double(s[1].x), double(s[1].y)});
    m_numPoints = int32_t(sitePoints.size());
    m_numSegments = int32_t(siteSegments.size());
    if (!resolved) {
        inputMissing = true;
        return SiteCheck::WallsUnresolved;
    }
    // Without columns the walls give this run's box.
    if (!boxInitialised)
        for (const auto& s : siteSegments) {
            widen(s[0], s[1]);
            widen(s[2], s[3]);
        }
    if (!boxInitialised) {
        inputMissing = true;
        return SiteCheck::InputMissing;
    }
    centreX = (workBox[0] + workBox[1]) / 2;
    centreY = (workBox[2] + workBox[3]) / 2;
    WidenWorkBox();
    iCentreX = int32_t(std::trunc(centreX));
    iCentreY = int32_t(std::trunc(centreY));
    return SiteCheck::Ok;
}

// The square around the centre, 1.2 times the columns' larger side, grown
// until it holds every wall and boundary vertex.
void InflAreaSolver::WidenWorkBox() {
    double half = 1.2 * std::max(workBox[1] - workBox[0], workBox[3] - workBox[2]);
    auto hold = [&](double x, double y) {
        const double need = std::max(std::fabs(x - centreX), std::fabs(y - centreY));
        if (need > half) half = 1.2 * need;
    };
    for (const auto& s : siteSegments) {
        hold(s[0], s[1]);
        hold(s[2], s[3]);
    }
    if (input_)
        for (const Polygon& b : input_->boundaryVertices)
            for (const Point& p : b) {
                const Point q = ToFrame(p);
                hold(q[0], q[1]);
            }
    half = std::max(half, 1.0);
    workBox = {centreX - half, centreX + half, centreY - half, centreY + half};
}

void InflAreaSolver::BuildDiagram() {
    std::vector<bp::point_data<int32_t>> points;
    points.reserve(sitePoints.size());
    for (const Point& p : sitePoints) points.emplace_back(int32_t(p[0]), int32_t(p[1]));
    std::vector<bp::segment_data<int32_t>> segments;
    segments.reserve(siteSegments.size());
    for (const auto& s : siteSegments)
        segments.emplace_back(bp::point_data<int32_t>(int32_t(s[0]), int32_t(s[1])),
                              bp::point_data<int32_t>(int32_t(s[2]), int32_t(s[3])));
    diagram_->vd.clear();
    if (segments.empty())
        bp::construct_voronoi(points.begin(), points.end(), &diagram_->vd);
    else
        bp::construct_voronoi(points.begin(), points.end(), segments.begin(), segments.end(), &diagram_->vd);
}

void InflAreaSolver::CentreSites() {
    const double cx = iCentreX, cy = iCentreY;
    sitesRel.clear();
    for (const Point& p : sitePoints) sitesRel.push_back({p[0] - cx, p[1] - cy});
    segmentsRel.clear();
    for (const auto& s : siteSegments)
        segmentsRel.push_back({Point{s[0] - cx, s[1] - cy}, Point{s[2] - cx, s[3] - cy}});
    const auto& vertices = diagram_->vd.vertices();
    numVertices = int32_t(vertices.size());
    verticesRel.clear();
    verticesRel.reserve(vertices.size());
    for (const auto& v : vertices) verticesRel.push_back({v.x() - cx, v.y() - cy});
}

// The point of a point cell: a column, or a wall's start or end.
Point InflAreaSolver::CellPoint(size_t cell) const {
    const auto& c = diagram_->vd.cells()[cell];
    const size_t index = c.source_index();
    if (c.source_category() == bp::SOURCE_CATEGORY_SINGLE_POINT) return sitePoints[index];
    const auto& s = siteSegments[index - size_t(m_numPoints)];
    if (c.source_category() == bp::SOURCE_CATEGORY_SEGMENT_START_POINT) return {s[0], s[1]};
    if (c.source_category() == bp::SOURCE_CATEGORY_SEGMENT_END_POINT) return {s[2], s[3]};
    return {(s[0] + s[2]) / 2, (s[1] + s[3]) / 2};
}

void InflAreaSolver::SampleEdges() {
    const auto& vd = diagram_->vd;
    const auto& edges = vd.edges();
    numEdges = int32_t(edges.size());
    edgeSamples.assign(edges.size(), {});
    edgeSampleCounts.assign(edges.size(), 0);
    const double bcx = (workBox[0] + workBox[1]) / 2, bcy = (workBox[2] + workBox[3]) / 2;
    double far = (workBox[1] - workBox[0]) / 2;
    for (size_t i = 0; i < edges.size(); ++i) {
        const auto& e = edges[i];
        std::vector<Point> samples;
        if (e.is_finite()) {
            samples = {Point{e.vertex0()->x(), e.vertex0()->y()}, Point{e.vertex1()->x(), e.vertex1()->y()}};
            if (e.is_curved()) DiscretizeCurvedEdge(i, samples);
        } else {
            ClipInfiniteEdge(i, samples);
        }
        for (Point& p : samples) {
            const double d = std::max(std::fabs(p[0] - bcx), std::fabs(p[1] - bcy));
            if (d <= kFarLimit) far = std::max(far, d);
            p[0] -= iCentreX;
            p[1] -= iCentreY;
        }
        edgeSampleCounts[i] = int32_t(samples.size());
        edgeSamples[i] = std::move(samples);
    }
    closeHalf_ = far;
}

// A parabola between a point and a segment, from vertex0 to vertex1, in the
// segment's frame: y = ((x - px)^2 + py^2) / (2 py), split in halves until
// each chord lies within kCurveTolerance of the box width of the curve. Each
// chord then gets a middle point 4/3 of the curve's distance from it: the
// triangle it makes has the area of the parabola's segment over the chord
// (Archimedes), so the polyline bounds exactly the curve's area on either
// side, and every cell beside a wall has its exact area, up to where the
// boundary cuts it within one chord.
void InflAreaSolver::DiscretizeCurvedEdge(size_t edge, std::vector<Point>& samples) const {
    const auto& vd = diagram_->vd;
    const auto& e = vd.edges()[edge];
    const size_t c1 = size_t(e.cell() - &vd.cells()[0]), c2 = size_t(e.twin()->cell() - &vd.cells()[0]);
    const bool firstIsPoint = e.cell()->contains_point();
    const Point p = CellPoint(firstIsPoint ? c1 : c2);
    const auto& s = siteSegments[(firstIsPoint ? e.twin()->cell() : e.cell())->source_index() - size_t(m_numPoints)];
    const double len = std::hypot(s[2] - s[0], s[3] - s[1]);
    if (len == 0) return;
    const double ux = (s[2] - s[0]) / len, uy = (s[3] - s[1]) / len;
    auto toLocal = [&](const Point& q) {
        const double dx = q[0] - s[0], dy = q[1] - s[1];
        return Point{dx * ux + dy * uy, -dx * uy + dy * ux};
    };
    const Point pl = toLocal(p);
    if (std::fabs(pl[1]) < 1e-12) return;
    auto curve = [&](double x) { return ((x - pl[0]) * (x - pl[0]) + pl[1] * pl[1]) / (2 * pl[1]); };
    auto toWorld = [&](double x, double y) { return Point{s[0] + x * ux - y * uy, s[1] + x * uy + y * ux}; };
    const double maxDistance = std::max(kCurveTolerance * (workBox[1] - workBox[0]), 1e-6);
    const Point a = samples.front(), b = samples.back();
    std::vector<double> xs{toLocal(a)[0]};
    std::vector<double> stack{toLocal(b)[0]};
    while (!stack.empty()) {
        const double x0 = xs.back(), x1 = stack.back();
        const double xm = (x0 + x1) / 2;
        const double y0 = curve(x0), y1 = curve(x1), ym = curve(xm);
        const double chord = std::hypot(x1 - x0, y1 - y0);
        const double dist = chord > 0 ? std::fabs((x1 - x0) * (ym - y0) - (y1 - y0) * (xm - x0)) / chord : 0;
        if (dist > maxDistance && 2 * (xs.size() + stack.size()) < kMaxParabolaPoints) {
            stack.push_back(xm);
        } else {
            xs.push_back(x1);
            stack.pop_back();
        }
    }
    std::vector<double> ys(xs.size());
    for (size_t i = 0; i < xs.size(); ++i) ys[i] = curve(xs[i]);
    ys.front() = toLocal(a)[1];
    ys.back() = toLocal(b)[1];
    samples.clear();
    samples.push_back(a);
    for (size_t i = 1; i < xs.size(); ++i) {
        const double xm = (xs[i - 1] + xs[i]) / 2, chord = (ys[i - 1] + ys[i]) / 2;
        samples.push_back(toWorld(xm, chord + 4.0 / 3.0 * (curve(xm) - chord)));
        samples.push_back(i + 1 < xs.size() ? toWorld(xs[i], ys[i]) : b);
    }
}

// Two points for an edge with a missing end: the missing end becomes a far
// point one box width (in the larger coordinate) from the edge's origin, and
// always beyond the edge's own vertex.
void InflAreaSolver::ClipInfiniteEdge(size_t edge, std::vector<Point>& samples) const {
    const auto& vd = diagram_->vd;
    const auto& e = vd.edges()[edge];
    const auto* cell1 = e.cell();
    const auto* cell2 = e.twin()->cell();
    const size_t i1 = size_t(cell1 - &vd.cells()[0]), i2 = size_t(cell2 - &vd.cells()[0]);
    Point origin, dir;
    if (cell1->contains_point() && cell2->contains_point()) {
        const Point p1 = CellPoint(i1), p2 = CellPoint(i2);
        origin = {(p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2};
        dir = {p1[1] - p2[1], p2[0] - p1[0]};
    } else {
        origin = cell1->contains_segment() ? CellPoint(i2) : CellPoint(i1);
        const auto& s = siteSegments[(cell1->contains_segment() ? cell1 : cell2)->source_index() - size_t(m_numPoints)];
        const double dx = s[2] - s[0], dy = s[3] - s[1];
        const bool lowIsOrigin = s[0] == origin[0] && s[1] == origin[1];
        if (lowIsOrigin != cell1->contains_point())
            dir = {dy, -dx};
        else
            dir = {-dy, dx};
    }
    const double side = workBox[1] - workBox[0];
    const double scale = std::max(std::fabs(dir[0]), std::fabs(dir[1]));
    const double k = scale > 0 ? side / scale : 0;
    auto along = [&](const Point& from, double t) { return Point{from[0] + t * dir[0], from[1] + t * dir[1]}; };
    auto ahead = [&](const Point& a, const Point& b) { return (b[0] - a[0]) * dir[0] + (b[1] - a[1]) * dir[1] > 0; };
    Point first = e.vertex0() ? Point{e.vertex0()->x(), e.vertex0()->y()} : along(origin, -k);
    Point second = e.vertex1() ? Point{e.vertex1()->x(), e.vertex1()->y()} : along(origin, k);
    if (e.vertex0() && !e.vertex1() && !ahead(first, second)) second = along(first, k);
    if (e.vertex1() && !e.vertex0() && !ahead(first, second)) first = along(second, -k);
    samples = {first, second};
}

void InflAreaSolver::AssembleCellPolygons() {
    const auto& vd = diagram_->vd;
    const auto& cells = vd.cells();
    const auto* edge0 = vd.edges().empty() ? nullptr : &vd.edges()[0];
    numCells = int32_t(cells.size());
    cellSourceIndex.assign(cells.size(), 0);
    cellSource.assign(cells.size(), CellSource::Column);
    cellSitePoint.assign(cells.size(), Point{0, 0});
    cellEdges.assign(cells.size(), {});
    cellPolygons.assign(cells.size(), {});
    // Outer cells are closed along a square around the box centre that holds
    // every far point.
    const double cx = (workBox[0] + workBox[1]) / 2 - iCentreX, cy = (workBox[2] + workBox[3]) / 2 - iCentreY;
    const double h = std::max(closeHalf_, (workBox[1] - workBox[0]) / 2);
    const Point corners[4] = {{cx + h, cy - h}, {cx + h, cy + h}, {cx - h, cy + h}, {cx - h, cy - h}};
    for (size_t c = 0; c < cells.size(); ++c) {
        const auto& cell = cells[c];
        cellSourceIndex[c] = int32_t(cell.source_index());
        switch (cell.source_category()) {
        case bp::SOURCE_CATEGORY_SINGLE_POINT: cellSource[c] = CellSource::Column; break;
        case bp::SOURCE_CATEGORY_SEGMENT_START_POINT: cellSource[c] = CellSource::WallStart; break;
        case bp::SOURCE_CATEGORY_SEGMENT_END_POINT: cellSource[c] = CellSource::WallEnd; break;
        default: cellSource[c] = CellSource::Wall; break;
        }
        const Point site = CellPoint(c);
        cellSitePoint[c] = {site[0] - iCentreX, site[1] - iCentreY};
        Polygon& poly = cellPolygons[c];
        if (!cell.incident_edge()) {
            // A lone site's cell is the working box; any other cell without
            // edges is a point where walls meet, of no area.
            if (cells.size() == 1)
                poly = {Point{workBox[0] - iCentreX, workBox[2] - iCentreY},
                        Point{workBox[1] - iCentreX, workBox[2] - iCentreY},
                        Point{workBox[1] - iCentreX, workBox[3] - iCentreY},
                        Point{workBox[0] - iCentreX, workBox[3] - iCentreY}};
            continue;
        }
        std::vector<int32_t>& ring = cellEdges[c];
        const auto* e = cell.incident_edge();
        do {
            ring.push_back(int32_t(e - edge0));
            e = e->next();
        } while (e != cell.incident_edge() && ring.size() <= size_t(numEdges));
        // Start the walk at an edge that comes in from far away, if any.
        auto in = std::find_if(ring.begin(), ring.end(), [&](int32_t i) { return !vd.edges()[size_t(i)].vertex0(); });
        if (in != ring.end()) std::rotate(ring.begin(), in, ring.end());
        bool outside = false;
        for (size_t j = 0; j < ring.size(); ++j) {
            const auto& edge = vd.edges()[size_t(ring[j])];
            const std::vector<Point>& samples = edgeSamples[size_t(ring[j])];
            if (samples.empty()) continue;
            poly.insert(poly.end(), samples.begin(), samples.end() - 1);
            if (edge.vertex1()) continue;
            // Goes out to far away: through its far point and round the square
            // to where the next edge comes back in.
            const auto& next = vd.edges()[size_t(ring[(j + 1) % ring.size()])];
            const std::vector<Point>& nextSamples = edgeSamples[size_t(ring[(j + 1) % ring.size()])];
            const Point farOut = samples.back();
            poly.push_back(farOut);
            if (nextSamples.size() < 2 || next.vertex0()) continue;
            const Point dOut{samples.back()[0] - samples.front()[0], samples.back()[1] - samples.front()[1]};
            const Point dIn{nextSamples[0][0] - nextSamples[1][0], nextSamples[0][1] - nextSamples[1][1]};
            const Point exitOut = RayExit(farOut, dOut, cx, cy, h), exitIn = RayExit(nextSamples[0], dIn, cx, cy, h);
            poly.push_back(exitOut);
            const double sOut = OutlineParameter(exitOut, cx, cy, h);
            double sIn = OutlineParameter(exitIn, cx, cy, h);
            if (sIn <= sOut) sIn += 8 * h;
            for (int m = 1; m <= 8; ++m) {
                const double s = 2 * h * m;  // the corners lie at 2h, 4h, 6h and 8h
                if (s > sOut && s < sIn) poly.push_back(corners[m % 4]);
            }
            poly.push_back(exitIn);
        }
        for (const Point& p : poly) outside = outside || std::max(std::fabs(p[0] - cx), std::fabs(p[1] - cy)) > h;
        if (outside) poly = ClipToSquare(poly, cx, cy, h);
    }
}

void InflAreaSolver::ClipCellsToBoundary() {
    if (!input_) return;
    InflAreaInput& in = *input_;
    in.numCells = uint32_t(cellPolygons.size());
    in.clippedVertexCounts.assign(cellPolygons.size(), 0);
    in.clippedCells.assign(cellPolygons.size(), {});
    cellAreas.assign(cellPolygons.size(), 0.0);
    cellLabelPoints.assign(cellPolygons.size(), Point{0, 0});
    ClipperLib::Path clip;
    if (!in.boundaryVertices.empty())
        for (const Point& p : in.boundaryVertices.front()) {
            const Point q = ToFrame(p);
            clip.emplace_back(ClipperLib::cInt(q[0] - iCentreX), ClipperLib::cInt(q[1] - iCentreY));
        }
    ClipperLib::Clipper clipper;
    for (size_t c = 0; c < cellPolygons.size(); ++c) {
        ClipperLib::Path subject;
        subject.reserve(cellPolygons[c].size());
        for (const Point& p : cellPolygons[c])
            subject.emplace_back(ClipperLib::cInt(std::trunc(p[0])), ClipperLib::cInt(std::trunc(p[1])));
        ClipperLib::Paths solution;
        try {
            clipper.Clear();
            clipper.AddPath(subject, ClipperLib::ptSubject, true);
            clipper.AddPath(clip, ClipperLib::ptClip, true);
            clipper.Execute(ClipperLib::ctIntersection, solution, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        } catch (...) {
            solution.clear();
        }
        double signedArea = 0, largest = -1;
        int32_t count = 0;
        for (const ClipperLib::Path& piece : solution) {
            Polygon poly;
            poly.reserve(piece.size());
            for (const ClipperLib::IntPoint& q : piece) poly.push_back({double(q.X), double(q.Y)});
            const double a = ClipperLib::Area(piece);
            signedArea += a;
            if (std::fabs(a) > largest) {
                largest = std::fabs(a);
                std::vector<double> xs, ys;
                for (const Point& p : poly) xs.push_back(p[0]), ys.push_back(p[1]);
                double cx = 0, cy = 0;
                OutlineCentroid(xs.data(), ys.data(), xs.size(), cx, cy);
                cellLabelPoints[c] = {cx, cy};
            }
            count += int32_t(poly.size());
            in.clippedCells[c].push_back(std::move(poly));
        }
        in.clippedVertexCounts[c] = count;
        cellAreas[c] = std::fabs(signedArea);
    }
    ToPlanUnits();
}

// Centred on the whole unit nearest the middle of the plan's extents, scaled
// by the power of two that brings its larger half extent closest to
// kFrameHalfExtent from below. Whole-unit coordinates stay exact in the frame,
// and frame units convert back without rounding.
void InflAreaSolver::SetFrame(const std::array<double, 4>& extents) {
    frameX_ = std::round((extents[0] + extents[1]) / 2);
    frameY_ = std::round((extents[2] + extents[3]) / 2);
    const double half =
        std::max({extents[1] - frameX_, frameX_ - extents[0], extents[3] - frameY_, frameY_ - extents[2]});
    frameScale_ = half > 0 ? std::exp2(std::floor(std::log2(kFrameHalfExtent / half))) : 1.0;
}

// A plan point in the frame's whole units, truncated toward zero.
Point InflAreaSolver::ToFrame(const Point& p) const {
    return {Trunc((p[0] - frameX_) * frameScale_), Trunc((p[1] - frameY_) * frameScale_)};
}

// Every result field from the frame back to the plan: absolute points to
// plan points, relative ones to points relative to the plan's integer
// centre, areas by the square of the scale.
void InflAreaSolver::ToPlanUnits() {
    const double s = frameScale_;
    const double cx = centreX / s + frameX_, cy = centreY / s + frameY_;
    const double relX = iCentreX / s + frameX_ - Trunc(cx), relY = iCentreY / s + frameY_ - Trunc(cy);
    auto absolute = [&](Point& p) { p = {p[0] / s + frameX_, p[1] / s + frameY_}; };
    auto relative = [&](Point& p) { p = {p[0] / s + relX, p[1] / s + relY}; };
    auto relativeAll = [&](std::vector<Point>& points) {
        for (Point& p : points) relative(p);
    };
    centreX = cx;
    centreY = cy;
    iCentreX = int32_t(Trunc(cx));
    iCentreY = int32_t(Trunc(cy));
    workBox = {workBox[0] / s + frameX_, workBox[1] / s + frameX_, workBox[2] / s + frameY_, workBox[3] / s + frameY_};
    for (Point& p : sitePoints) absolute(p);
    for (auto& w : siteSegments) w = {w[0] / s + frameX_, w[1] / s + frameY_, w[2] / s + frameX_, w[3] / s + frameY_};
    relativeAll(sitesRel);
    for (auto& [a, b] : segmentsRel) relative(a), relative(b);
    relativeAll(verticesRel);
    for (auto& samples : edgeSamples) relativeAll(samples);
    relativeAll(cellSitePoint);
    for (Polygon& poly : cellPolygons) relativeAll(poly);
    relativeAll(cellLabelPoints);
    for (double& a : cellAreas) a /= s * s;
    if (input_)
        for (auto& pieces : input_->clippedCells)
            for (Polygon& piece : pieces) relativeAll(piece);
}

InflAreaSolver::SiteCheck InflAreaSolver::Run() {
    Reset();
    const SiteCheck check = BuildSites();
    if (check != SiteCheck::Ok) return check;
    BuildDiagram();
    CentreSites();
    SampleEdges();
    AssembleCellPolygons();
    ClipCellsToBoundary();
    return check;
}

std::string InflAreaSolver::AreaText(size_t cell) const {
    char16_t number[64];
    FormatNumber(cell < cellAreas.size() ? cellAreas[cell] : 0.0, number, 64, 2, true);
    std::string text = "A=";
    for (const char16_t* p = number; *p; ++p) text += char(*p);
    return text;
}

std::string InflAreaSolver::CellListing() const {
    std::string out;
    char line[256];
    const auto& cells = diagram_->vd.cells();
    for (size_t n = 0; n < cells.size(); ++n) {
        const auto& cell = cells[n];
        const size_t s = cell.source_index();
        auto at = [](double v) { return int(v); };
        if (cell.source_category() == bp::SOURCE_CATEGORY_SINGLE_POINT) {
            const Point& p = sitePoints[s];
            std::snprintf(line, sizeof line, "Cell #%u contains a point: (%d, %d).\n", unsigned(n), at(p[0]), at(p[1]));
        } else {
            const auto& w = siteSegments[s - size_t(m_numPoints)];
            if (cell.source_category() == bp::SOURCE_CATEGORY_SEGMENT_START_POINT)
                std::snprintf(line, sizeof line, "Cell #%u contains segment start point: (%d, %d).\n", unsigned(n),
                              at(w[0]), at(w[1]));
            else if (cell.source_category() == bp::SOURCE_CATEGORY_SEGMENT_END_POINT)
                std::snprintf(line, sizeof line, "Cell #%u contains segment end point: (%d, %d).\n", unsigned(n),
                              at(w[2]), at(w[3]));
            else
                std::snprintf(line, sizeof line, "Cell #%u contains a segment: ((%d, %d), (%d, %d)). \n", unsigned(n),
                              at(w[0]), at(w[1]), at(w[2]), at(w[3]));
        }
        out += line;
    }
    return out;
}

void InflAreaSolver::PrintCellSites() const {
    const std::string listing = CellListing();
    std::fwrite(listing.data(), 1, listing.size(), stdout);
    std::fflush(stdout);
}
