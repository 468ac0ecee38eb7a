// The influence-area solver's core on its own: sites and boxes, wall
// splitting, closed cells that tile the boundary, clipping, areas, listing.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "inflarea/InflAreaSolver.h"
#include "inflarea/SiteSplitting.h"

namespace {

using Point = InflAreaSolver::Point;
using Polygon = InflAreaSolver::Polygon;

struct Plan {
    std::vector<Point> columns;
    std::vector<std::array<double, 4>> walls;
    std::vector<Polygon> boundaries;
};

InflAreaInput MakeInput(const Plan& plan) {
    InflAreaInput in;
    in.columns = plan.columns;
    in.walls = plan.walls;
    in.boundaryVertices = plan.boundaries;
    in.numCol = uint32_t(plan.columns.size());
    in.numWall = uint32_t(plan.walls.size());
    in.numBound = uint32_t(plan.boundaries.size());
    for (const Polygon& b : plan.boundaries) in.boundaryVertexCounts.push_back(int32_t(b.size()));
    return in;
}

Polygon Rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

double ShoelaceArea(const Polygon& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Point& u = p[i];
        const Point& v = p[(i + 1) % p.size()];
        a += u[0] * v[1] - v[0] * u[1];
    }
    return std::fabs(a) / 2;
}

bool Inside(const Polygon& poly, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point& a = poly[i];
        const Point& b = poly[j];
        if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]) in = !in;
    }
    return in;
}

double SegmentDistance(double px, double py, const std::array<double, 4>& s) {
    const double dx = s[2] - s[0], dy = s[3] - s[1];
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((px - s[0]) * dx + (py - s[1]) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - s[0] - t * dx, py - s[1] - t * dy);
}

double TotalArea(const InflAreaSolver& solver) {
    double sum = 0;
    for (double a : solver.cellAreas) sum += a;
    return sum;
}

// Distance from an absolute point to what made the cell.
double SourceDistance(const InflAreaSolver& s, size_t cell, double x, double y) {
    const size_t src = size_t(s.cellSourceIndex[cell]);
    if (s.cellSource[cell] == InflAreaSolver::CellSource::Column)
        return std::hypot(x - s.sitePoints[src][0], y - s.sitePoints[src][1]);
    const auto& w = s.siteSegments[src - size_t(s.m_numPoints)];
    switch (s.cellSource[cell]) {
    case InflAreaSolver::CellSource::WallStart: return std::hypot(x - w[0], y - w[1]);
    case InflAreaSolver::CellSource::WallEnd: return std::hypot(x - w[2], y - w[3]);
    default: return SegmentDistance(x, y, w);
    }
}

double NearestSiteDistance(const InflAreaSolver& s, double x, double y) {
    double best = INFINITY;
    for (const Point& p : s.sitePoints) best = std::min(best, std::hypot(x - p[0], y - p[1]));
    for (const auto& w : s.siteSegments) best = std::min(best, SegmentDistance(x, y, w));
    return best;
}

// Every clipped area adds up to the boundary's area, and points of the
// boundary lie in the cell of their nearest site.
void ExpectCellsTileTheBoundary(const Plan& plan, unsigned seed) {
    InflAreaInput in = MakeInput(plan);
    InflAreaSolver solver;
    solver.SetInput(&in);
    ASSERT_EQ(solver.Run(), InflAreaSolver::SiteCheck::Ok);
    const double boundaryArea = ShoelaceArea(plan.boundaries.front());
    EXPECT_NEAR(TotalArea(solver), boundaryArea, 1e-4 * boundaryArea);
    double xMin = INFINITY, xMax = -INFINITY, yMin = INFINITY, yMax = -INFINITY;
    for (const Point& p : plan.boundaries.front()) {
        xMin = std::min(xMin, p[0]), xMax = std::max(xMax, p[0]);
        yMin = std::min(yMin, p[1]), yMax = std::max(yMax, p[1]);
    }
    const double tolerance = 2 + 0.002 * (solver.workBox[1] - solver.workBox[0]);
    std::mt19937 rng(seed);
    int checked = 0;
    for (int probe = 0; probe < 400; ++probe) {
        const double x = std::uniform_real_distribution<double>(xMin, xMax)(rng);
        const double y = std::uniform_real_distribution<double>(yMin, yMax)(rng);
        if (!Inside(plan.boundaries.front(), x, y)) continue;
        int owners = 0;
        for (size_t c = 0; c < in.clippedCells.size(); ++c)
            for (const Polygon& piece : in.clippedCells[c])
                if (Inside(piece, x - solver.iCentreX, y - solver.iCentreY)) {
                    ++owners;
                    EXPECT_LE(SourceDistance(solver, c, x, y), NearestSiteDistance(solver, x, y) + tolerance)
                        << "point (" << x << ", " << y << ") in cell " << c;
                }
        EXPECT_LE(owners, 1) << "point (" << x << ", " << y << ")";
        checked += owners;
    }
    EXPECT_GT(checked, 100);
}

TEST(InflAreaSites, CentreBoxAndSitesInPlanUnits) {
    Plan plan{{{0, 0}, {6000, 0}, {0, 4000}}, {}, {Rect(-100, -100, 6100, 4100)}};
    InflAreaInput in = MakeInput(plan);
    InflAreaSolver solver;
    solver.SetInput(&in);
    ASSERT_EQ(solver.Run(), InflAreaSolver::SiteCheck::Ok);
    EXPECT_NEAR(solver.centreX, 3000, 1e-6);
    EXPECT_NEAR(solver.centreY, 2000, 1e-6);
    const std::array<double, 4> box{-4200, 10200, -5200, 9200};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(solver.workBox[i], box[i], 1e-6);
    EXPECT_EQ(solver.iCentreX, 3000);
    EXPECT_EQ(solver.iCentreY, 2000);

    // Fractional coordinates are kept, not cut to whole units.
    plan = {{{1234.9, -5.7}}, {{10.5, 20.99, -3.2, 7}}, {Rect(-100, -100, 2000, 100)}};
    in = MakeInput(plan);
    ASSERT_EQ(solver.Run(), InflAreaSolver::SiteCheck::Ok);
    ASSERT_EQ(solver.sitePoints.size(), 1u);
    EXPECT_NEAR(solver.sitePoints[0][0], 1234.9, 1e-4);
    EXPECT_NEAR(solver.sitePoints[0][1], -5.7, 1e-4);
    ASSERT_EQ(solver.siteSegments.size(), 1u);
    const std::array<double, 4> wall{10.5, 20.99, -3.2, 7};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(solver.siteSegments[0][i], wall[i], 1e-4);
}

TEST(InflAreaSites, TheBoxHoldsWallsAndBoundaryAndWallsAloneMakeIt) {
    // A boundary reaching beyond the columns' square widens it.
    Plan plan{{{0, 0}, {100, 0}}, {}, {Rect(-1000, -1000, 1000, 1000)}};
    InflAreaInput in = MakeInput(plan);
    InflAreaSolver solver;
    solver.SetInput(&in);
    ASSERT_EQ(solver.Run(), InflAreaSolver::SiteCheck::Ok);
    EXPECT_LE(solver.workBox[0], -1000);
    EXPECT_GE(solver.workBox[1], 1000);
    // Walls without columns: this run's box comes from the walls, not the last run.
    plan = {{}, {{0, 0, 1000, 0}, {0, 500, 1000, 500}}, {Rect(-10, -10, 1010, 510)}};
    in = MakeInput(plan);
    ASSERT_EQ(solver.Run(), InflAreaSolver::SiteCheck::Ok);
    EXPECT_NEAR(solver.centreX, 500, 1e-6);
    EXPECT_NEAR(solver.centreY, 250, 1e-6);
    EXPECT_NEAR(TotalArea(solver), 1020.0 * 520.0, 1.0);
}

TEST(InflAreaSites, MissingInputAndOversizedCoordinatesAreRefused) {
    struct Case {
        Plan plan;
        InflAreaSolver::SiteCheck check;
    };
    const Case cases[] = {
        {{{{0, 0}}, {}, {}}, InflAreaSolver::SiteCheck::InputMissing},
        {{{}, {}, {Rect(0, 0, 1, 1)}}, InflAreaSolver::SiteCheck::InputMissing},
        {{{{3e9, 0}}, {}, {Rect(0, 0, 1, 1)}}, InflAreaSolver::SiteCheck::CoordinateTooLarge},
        {{{{0, 0}}, {{0, 0, -2147483649.5, 0}}, {Rect(0, 0, 1, 1)}}, InflAreaSolver::SiteCheck::CoordinateTooLarge},
        {{{{0, 0}}, {}, {Rect(0, 0, NAN, 1)}}, InflAreaSolver::SiteCheck::CoordinateTooLarge},
        {{{{2147483647.9, -2147483648.9}}, {}, {Rect(0, 0, 1, 1)}}, InflAreaSolver::SiteCheck::Ok},
    };
    for (const Case& c : cases) {
        InflAreaInput in = MakeInput(c.plan);
        InflAreaSolver solver;
        solver.SetInput(&in);
        EXPECT_EQ(solver.Run(), c.check);
        EXPECT_EQ(solver.inputMissing, c.check != InflAreaSolver::SiteCheck::Ok);
    }
}

TEST(InflAreaSites, LabelSizesFollowTheLargerBlockSide) {
    InflAreaSolver solver;
    solver.SetupLabelSizes(20000, 10000);
    EXPECT_EQ(solver.sizeUnit, 200);
    EXPECT_EQ(solver.labelHeights[0], 100);
    EXPECT_EQ(solver.pointModes[0], 34);
    EXPECT_EQ(solver.markerSizes[1], -1.0);
    EXPECT_EQ(solver.lineWidths[12], 0.15);
    solver.SetupLabelSizes(10000, 30000);
    EXPECT_EQ(solver.sizeUnit, 300);
}

TEST(InflAreaWallSplitting, CrossingsTouchesColumnsAndRepeats) {
    using inflarea::IntPoint;
    using inflarea::IntSegment;
    std::vector<IntSegment> walls{{IntPoint{0, 0}, IntPoint{10, 10}}, {IntPoint{0, 10}, IntPoint{10, 0}}};
    ASSERT_TRUE(inflarea::SplitWalls({}, walls, 16));
    EXPECT_EQ(walls.size(), 4u);
    for (const IntSegment& s : walls) EXPECT_TRUE(s[0] == (IntPoint{5, 5}) || s[1] == (IntPoint{5, 5}));

    // A column on a wall, a wall ending on another, a repeated reversed
    // wall, a zero-length wall and a collinear overlap.
    walls = {{IntPoint{0, 0}, IntPoint{10, 0}},
             {IntPoint{5, 0}, IntPoint{5, 5}},
             {IntPoint{10, 0}, IntPoint{0, 0}},
             {IntPoint{7, 7}, IntPoint{7, 7}},
             {IntPoint{8, 0}, IntPoint{20, 0}}};
    ASSERT_TRUE(inflarea::SplitWalls({IntPoint{2, 0}}, walls, 16));
    std::vector<IntSegment> expected{{IntPoint{0, 0}, IntPoint{2, 0}}, {IntPoint{2, 0}, IntPoint{5, 0}},
                                     {IntPoint{5, 0}, IntPoint{8, 0}}, {IntPoint{8, 0}, IntPoint{10, 0}},
                                     {IntPoint{5, 0}, IntPoint{5, 5}}, {IntPoint{10, 0}, IntPoint{20, 0}}};
    EXPECT_EQ(walls, expected);

    // Crossings at fractional points are rounded; the pieces meet only at ends.
    walls = {{IntPoint{0, 0}, IntPoint{7, 3}}, {IntPoint{0, 3}, IntPoint{7, 0}}, {IntPoint{1, 0}, IntPoint{2, 9}}};
    ASSERT_TRUE(inflarea::SplitWalls({}, walls, 16));
    std::vector<IntSegment> again = walls;
    ASSERT_TRUE(inflarea::SplitWalls({}, again, 0));
    EXPECT_EQ(again, walls);
}

TEST(InflAreaCells, TwoColumnsALoneColumnAndCrossingWallsTileTheBoundary) {
    ExpectCellsTileTheBoundary({{{0, 0}, {1000, 0}}, {}, {Rect(-500, -500, 1500, 500)}}, 1);
    ExpectCellsTileTheBoundary({{{300, 200}}, {}, {Rect(0, 0, 1000, 600)}}, 2);
    ExpectCellsTileTheBoundary(
        {{{100, 100}, {900, 900}}, {{0, 0, 1000, 1000}, {0, 1000, 1000, 0}}, {Rect(-200, -200, 1200, 1200)}}, 3);
    ExpectCellsTileTheBoundary({{{0, 0}, {6000, 0}, {0, 4000}}, {}, {Rect(-100, -100, 6100, 4100)}}, 4);

    // Two columns: one half each.
    Plan plan{{{0, 0}, {1000, 0}}, {}, {Rect(-500, -500, 1500, 500)}};
    InflAreaInput in = MakeInput(plan);
    InflAreaSolver solver;
    solver.SetInput(&in);
    ASSERT_EQ(solver.Run(), InflAreaSolver::SiteCheck::Ok);
    ASSERT_EQ(solver.cellAreas.size(), 2u);
    EXPECT_NEAR(solver.cellAreas[0], 1e6, 1);
    EXPECT_NEAR(solver.cellAreas[1], 1e6, 1);
}

TEST(InflAreaCells, RandomColumnsAndWallsTileTheBoundary) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(0, 10000);
    Plan plan;
    for (int i = 0; i < 60; ++i) plan.columns.push_back({coord(rng), coord(rng)});
    for (int i = 0; i < 8; ++i) plan.walls.push_back({coord(rng), coord(rng), coord(rng), coord(rng)});
    plan.boundaries = {Rect(-50, -50, 10050, 10050)};
    ExpectCellsTileTheBoundary(plan, 5);
    // The cells keep the same areas whatever the boundary's first vertex.
    plan.boundaries = {{{10050, 10050}, {-50, 10050}, {-50, -50}, {10050, -50}}};
    ExpectCellsTileTheBoundary(plan, 6);
}

TEST(InflAreaCells, ACellCutInPiecesKeepsEveryPiece) {
    // A U-shaped floor: the middle column's cell is cut into both arms.
    const Polygon u{{0, 0}, {3000, 0}, {3000, 3000}, {2000, 3000}, {2000, 1000}, {1000, 1000}, {1000, 3000}, {0, 3000}};
    Plan plan{{{500, 500}, {2500, 500}, {1500, 2500}}, {}, {u}};
    InflAreaInput in = MakeInput(plan);
    InflAreaSolver solver;
    solver.SetInput(&in);
    ASSERT_EQ(solver.Run(), InflAreaSolver::SiteCheck::Ok);
    size_t upper = 3;
    for (size_t c = 0; c < 3; ++c)
        if (solver.sitePoints[size_t(solver.cellSourceIndex[c])][1] > 2000) upper = c;
    ASSERT_LT(upper, 3u);
    ASSERT_EQ(in.clippedCells[upper].size(), 2u);
    double pieces = 0;
    for (const Polygon& p : in.clippedCells[upper]) pieces += ShoelaceArea(p);
    EXPECT_NEAR(solver.cellAreas[upper], pieces, 1e-9);
    EXPECT_GT(pieces, 0);
    EXPECT_NEAR(TotalArea(solver), ShoelaceArea(u), 1e-4 * ShoelaceArea(u));
}

TEST(InflAreaCells, ClippedSquareAndTriangleAreaTexts) {
    struct Case {
        Plan plan;
        const char* text;
        Point label;
    };
    const Case cases[] = {
        {{{{500, 500}}, {}, {Rect(0, 0, 1000, 1000)}}, "A=1000000.0", {0, 0}},
        {{{{0, 0}}, {}, {{{0, 0}, {5, 0}, {0, 1}}}}, "A=2.5", {0, 0}},
    };
    for (const Case& c : cases) {
        InflAreaInput in = MakeInput(c.plan);
        InflAreaSolver solver;
        solver.SetInput(&in);
        ASSERT_EQ(solver.Run(), InflAreaSolver::SiteCheck::Ok);
        ASSERT_EQ(solver.numCells, 1);
        EXPECT_EQ(solver.AreaText(0), c.text);
    }
    // The square's label stands at its middle, relative to the integer centre.
    InflAreaInput in = MakeInput(cases[0].plan);
    InflAreaSolver solver;
    solver.SetInput(&in);
    solver.Run();
    EXPECT_NEAR(solver.cellLabelPoints[0][0], 0, 1e-9);
    EXPECT_NEAR(solver.cellLabelPoints[0][1], 0, 1e-9);
    // A boundary whose points lie on one line gives no area.
    in = MakeInput({{{0, 0}, {10, 0}}, {}, {{{0, 0}, {5, 5}, {10, 10}}}});
    ASSERT_EQ(solver.Run(), InflAreaSolver::SiteCheck::Ok);
    for (size_t c = 0; c < in.clippedCells.size(); ++c) EXPECT_EQ(solver.cellAreas[c], 0.0);
}

TEST(InflAreaCells, OneCentreForCellsAndBoundary) {
    // Columns spanning 0 to 1001: the centre is 500.5; cells and clip path
    // both sit relative to 500, so the clipped cells still cover the floor.
    Plan plan{{{0, 0}, {1001, 0}}, {}, {Rect(0, -500, 1001, 500)}};
    InflAreaInput in = MakeInput(plan);
    InflAreaSolver solver;
    solver.SetInput(&in);
    ASSERT_EQ(solver.Run(), InflAreaSolver::SiteCheck::Ok);
    EXPECT_NEAR(solver.centreX, 500.5, 1e-6);
    EXPECT_EQ(solver.iCentreX, 500);
    EXPECT_NEAR(TotalArea(solver), 1001.0 * 1000.0, 1e-3);
    EXPECT_NEAR(solver.cellAreas[0], solver.cellAreas[1], 1e-3);
}

// The columns' cell within a rectangle: the rectangle cut by the bisector
// of the column and every other column (exact in floating point).
double ReferenceCellArea(const std::vector<Point>& columns, size_t own, const Polygon& rect) {
    Polygon cell = rect;
    const Point& p = columns[own];
    for (size_t j = 0; j < columns.size() && !cell.empty(); ++j) {
        if (j == own) continue;
        const Point& q = columns[j];
        // Keeps the side nearer to p: (x - m) . (q - p) <= 0.
        const Point m{(p[0] + q[0]) / 2, (p[1] + q[1]) / 2}, d{q[0] - p[0], q[1] - p[1]};
        auto side = [&](const Point& a) { return (a[0] - m[0]) * d[0] + (a[1] - m[1]) * d[1]; };
        Polygon next;
        for (size_t i = 0; i < cell.size(); ++i) {
            const Point& a = cell[i];
            const Point& b = cell[(i + 1) % cell.size()];
            const double sa = side(a), sb = side(b);
            if (sa <= 0) next.push_back(a);
            if ((sa <= 0) != (sb <= 0)) {
                const double t = sa / (sa - sb);
                next.push_back({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])});
            }
        }
        cell.swap(next);
    }
    return cell.size() < 3 ? 0 : ShoelaceArea(cell);
}

TEST(InflAreaCells, APlanGivesTheSameAreasInMetresMillimetresAndFeet) {
    // Seven columns of a 12.3 m x 8.7 m slab placed off any whole metre.
    const std::vector<Point> metres{{1.15, 0.9}, {5.35, 1.4}, {9.8, 1.05}, {2.45, 5.3},
                                    {6.1, 4.75}, {10.9, 6.2}, {4.05, 7.9}};
    const Polygon slab = Rect(0.2, 0.15, 12.5, 8.85);
    const double slabArea = ShoelaceArea(slab);
    struct Unit {
        const char* name;
        double perMetre;
    };
    for (const Unit unit : {Unit{"m", 1.0}, Unit{"mm", 1000.0}, Unit{"ft", 1 / 0.3048}}) {
        SCOPED_TRACE(unit.name);
        Plan plan;
        for (const Point& c : metres) plan.columns.push_back({c[0] * unit.perMetre, c[1] * unit.perMetre});
        Polygon boundary;
        for (const Point& p : slab) boundary.push_back({p[0] * unit.perMetre, p[1] * unit.perMetre});
        plan.boundaries = {boundary};
        InflAreaInput in = MakeInput(plan);
        InflAreaSolver solver;
        solver.SetInput(&in);
        ASSERT_EQ(solver.Run(), InflAreaSolver::SiteCheck::Ok);
        ASSERT_EQ(solver.cellAreas.size(), metres.size());
        const double toSquareMetres = 1 / (unit.perMetre * unit.perMetre);
        for (size_t c = 0; c < metres.size(); ++c) {
            const size_t column = size_t(solver.cellSourceIndex[c]);
            EXPECT_NEAR(solver.cellAreas[c] * toSquareMetres, ReferenceCellArea(metres, column, slab), 1e-6 * slabArea)
                << "column " << column;
        }
    }
}

// Exact cells of a plan with walls, for columns and wall ends: each such
// cell is convex and holds its site, so its area is half the integral of
// r(theta)^2 around the site, r the distance along the ray to the nearest of
// the cell's limits, each exact: the rectangle's sides, the bisector of
// every other column, and for every wall the nearest of its points' bisectors.
struct WallPlanReference {
    std::vector<Point> columns;
    std::vector<std::array<double, 4>> walls;
    std::array<double, 4> rect;  // xMin, yMin, xMax, yMax

    // Along u from p, where the points nearer to p than to s end.
    static double PointLimit(const Point& p, const Point& s, const Point& u) {
        const double dx = s[0] - p[0], dy = s[1] - p[1], along = dx * u[0] + dy * u[1];
        return along > 0 ? (dx * dx + dy * dy) / (2 * along) : INFINITY;
    }
    // The same for every point of a wall: the least over t of
    // |w + t v|^2 / (2 (w + t v) . u), at an end or where its derivative is 0.
    static double WallLimit(const Point& p, const std::array<double, 4>& wall, const Point& u) {
        const Point a{wall[0], wall[1]}, b{wall[2], wall[3]};
        double best = std::min(PointLimit(p, a, u), PointLimit(p, b, u));
        const double wx = a[0] - p[0], wy = a[1] - p[1], vx = b[0] - a[0], vy = b[1] - a[1];
        const double wa = wx * u[0] + wy * u[1], vb = vx * u[0] + vy * u[1];
        const double vv = vx * vx + vy * vy, wv = wx * vx + wy * vy, ww = wx * wx + wy * wy;
        // vb t^2 + 2 wa vv t + (2 wa wv - vb ww) = 0
        const double qa = vb * vv, qb = 2 * wa * vv, qc = 2 * wa * wv - vb * ww;
        std::vector<double> roots;
        if (std::fabs(qa) > 1e-300) {
            const double disc = qb * qb - 4 * qa * qc;
            if (disc >= 0) roots = {(-qb + std::sqrt(disc)) / (2 * qa), (-qb - std::sqrt(disc)) / (2 * qa)};
        } else if (qb != 0) {
            roots = {-qc / qb};
        }
        for (double t : roots)
            if (t > 0 && t < 1) best = std::min(best, PointLimit(p, {a[0] + t * vx, a[1] + t * vy}, u));
        return best;
    }
    double Limit(const Point& p, const Point& u, int ownColumn, int ownWall) const {
        double r = INFINITY;
        if (u[0] > 0) r = std::min(r, (rect[2] - p[0]) / u[0]);
        if (u[0] < 0) r = std::min(r, (rect[0] - p[0]) / u[0]);
        if (u[1] > 0) r = std::min(r, (rect[3] - p[1]) / u[1]);
        if (u[1] < 0) r = std::min(r, (rect[1] - p[1]) / u[1]);
        for (size_t j = 0; j < columns.size(); ++j)
            if (int(j) != ownColumn) r = std::min(r, PointLimit(p, columns[j], u));
        for (size_t w = 0; w < walls.size(); ++w)
            if (int(w) != ownWall) r = std::min(r, WallLimit(p, walls[w], u));
        return std::max(r, 0.0);
    }
    // Gauss-Legendre on 6,000 arcs of the circle.
    double Area(const Point& p, int ownColumn, int ownWall, const Point& away) const {
        constexpr int kArcs = 6000;
        const double nodes[3] = {-0.7745966692414834, 0, 0.7745966692414834};
        const double weights[3] = {5.0 / 9, 8.0 / 9, 5.0 / 9};
        const double h = 2 * M_PI / kArcs;
        double sum = 0;
        for (int k = 0; k < kArcs; ++k)
            for (int g = 0; g < 3; ++g) {
                const double theta = (k + 0.5 + nodes[g] / 2) * h;
                const Point u{std::cos(theta), std::sin(theta)};
                // A wall end's cell lies behind the wall.
                if (u[0] * away[0] + u[1] * away[1] < 0) continue;
                const double r = Limit(p, u, ownColumn, ownWall);
                sum += weights[g] / 2 * h / 2 * r * r;
            }
        return sum;
    }
    double ColumnArea(size_t c) const { return Area(columns[c], int(c), -1, {0, 0}); }
    double WallEndArea(size_t w, bool end) const {
        const auto& s = walls[w];
        const Point at = end ? Point{s[2], s[3]} : Point{s[0], s[1]};
        const Point away = end ? Point{s[2] - s[0], s[3] - s[1]} : Point{s[0] - s[2], s[1] - s[3]};
        return Area(at, -1, int(w), away);
    }
};

TEST(InflAreaCells, CellsBesideWallsHaveTheirExactAreasInMetresMillimetresAndFeet) {
    // A 40 m x 14 m slab with a wall along its lower edge, a core wall and a
    // slanted wall: column cells bounded by parabolas, wall ends inside.
    WallPlanReference ref;
    ref.columns = {{20, 3.5}, {8, 9}, {31, 10.5}, {3, 3}, {36.5, 4}, {20, 11}, {10.25, 2.75}};
    ref.walls = {{5, 0, 35, 0}, {14, 7, 14, 12}, {24, 8, 28, 12}};
    ref.rect = {0, 0, 40, 14};
    std::vector<double> exact;
    for (size_t c = 0; c < ref.columns.size(); ++c) exact.push_back(ref.ColumnArea(c));
    std::vector<std::array<double, 2>> exactEnds;
    for (size_t w = 0; w < ref.walls.size(); ++w)
        exactEnds.push_back({ref.WallEndArea(w, false), ref.WallEndArea(w, true)});
    double exactWalls = 40 * 14;
    for (double a : exact) exactWalls -= a;
    for (const auto& e : exactEnds) exactWalls -= e[0] + e[1];

    struct Unit {
        const char* name;
        double perMetre;
        double tolerance;  // plan units squared: below half the labels' last digit
    };
    for (const Unit unit : {Unit{"m", 1.0, 0.002}, Unit{"mm", 1000.0, 2000}, Unit{"ft", 1 / 0.3048, 0.002}}) {
        SCOPED_TRACE(unit.name);
        const double k = unit.perMetre, k2 = k * k;
        Plan plan;
        for (const Point& c : ref.columns) plan.columns.push_back({c[0] * k, c[1] * k});
        for (const auto& w : ref.walls) plan.walls.push_back({w[0] * k, w[1] * k, w[2] * k, w[3] * k});
        plan.boundaries = {Rect(0, 0, 40 * k, 14 * k)};
        InflAreaInput in = MakeInput(plan);
        InflAreaSolver solver;
        solver.SetInput(&in);
        ASSERT_EQ(solver.Run(), InflAreaSolver::SiteCheck::Ok);
        double walls = 0;
        for (size_t c = 0; c < solver.cellAreas.size(); ++c) {
            const size_t source = size_t(solver.cellSourceIndex[c]);
            const double area = solver.cellAreas[c];
            switch (solver.cellSource[c]) {
            case InflAreaSolver::CellSource::Column:
                EXPECT_NEAR(area, exact[source] * k2, unit.tolerance) << "column " << source;
                break;
            case InflAreaSolver::CellSource::WallStart:
            case InflAreaSolver::CellSource::WallEnd: {
                const size_t w = source - ref.columns.size();
                const bool end = solver.cellSource[c] == InflAreaSolver::CellSource::WallEnd;
                EXPECT_NEAR(area, exactEnds[w][end] * k2, unit.tolerance) << "wall " << w << (end ? " end" : " start");
                break;
            }
            case InflAreaSolver::CellSource::Wall: walls += area; break;
            }
        }
        EXPECT_NEAR(walls, exactWalls * k2, unit.tolerance) << "the walls' own cells together";
    }
}

TEST(InflAreaCells, ListingNamesEachCellsSource) {
    Plan plan{{{-500, 300.7}}, {{0, 0, 1000, 0}}, {Rect(-1000, -1000, 2000, 1000)}};
    InflAreaInput in = MakeInput(plan);
    InflAreaSolver solver;
    solver.SetInput(&in);
    ASSERT_EQ(solver.Run(), InflAreaSolver::SiteCheck::Ok);
    ASSERT_EQ(solver.numCells, 4);
    const std::string listing = solver.CellListing();
    EXPECT_NE(listing.find("contains a point: (-500, 300).\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("contains segment start point: (0, 0).\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("contains segment end point: (1000, 0).\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("contains a segment: ((0, 0), (1000, 0)). \n"), std::string::npos) << listing;
    EXPECT_EQ(listing.rfind("Cell #0 ", 0), 0u);
    EXPECT_NE(listing.find("Cell #3 "), std::string::npos);
    // Labels of wall cells stand at their own site: the wall's end points and middle.
    const double cx = solver.iCentreX, cy = solver.iCentreY;
    for (int c = 0; c < solver.numCells; ++c) {
        const Point& at = solver.cellSitePoint[size_t(c)];
        Point site{};
        switch (solver.cellSource[size_t(c)]) {
        case InflAreaSolver::CellSource::WallStart: site = {0, 0}; break;
        case InflAreaSolver::CellSource::WallEnd: site = {1000, 0}; break;
        case InflAreaSolver::CellSource::Wall: site = {500, 0}; break;
        case InflAreaSolver::CellSource::Column: site = {-500, 300.7}; break;
        }
        EXPECT_NEAR(at[0], site[0] - cx, 1e-4);
        EXPECT_NEAR(at[1], site[1] - cy, 1e-4);
    }
}

TEST(InflAreaCells, CurvedEdgesFollowTheParabolaAndKeepItsArea) {
    // A column beside a wall: the parabola between them is sampled within
    // 1e-5 of the box width of the curve.
    Plan plan{{{500, 400}}, {{0, 0, 1000, 0}}, {Rect(-200, -500, 1200, 1000)}};
    InflAreaInput in = MakeInput(plan);
    InflAreaSolver solver;
    solver.SetInput(&in);
    ASSERT_EQ(solver.Run(), InflAreaSolver::SiteCheck::Ok);
    // Points as far from the column as from the wall's line: the parabola
    // y = (x - 500)^2 / 800 + 200. Every other sample lies on it, the ones
    // between at 4/3 of its distance from their chord; every sample and the
    // middle of every chord lie within 1e-5 of the box width of it.
    const double cx = solver.iCentreX, cy = solver.iCentreY;
    const double tolerance = InflAreaSolver::kCurveTolerance * (solver.workBox[1] - solver.workBox[0]);
    EXPECT_NEAR(tolerance, 0.0216, 1e-9);  // the box holds the boundary: 2160 wide
    const auto curve = [](double x) { return (x - 500) * (x - 500) / 800 + 200; };
    const auto off = [&](double x, double y) { return std::fabs(y - curve(x)); };
    size_t longest = 0, curved = 0;
    for (const auto& s : solver.edgeSamples) {
        longest = std::max(longest, s.size());
        if (s.size() <= 2) continue;
        ++curved;
        ASSERT_EQ(s.size() % 2, 1u);
        double polylineArea = 0;  // between the polyline and the wall's line y = 0
        for (size_t i = 0; i < s.size(); ++i) {
            const double x = s[i][0] + cx, y = s[i][1] + cy;
            EXPECT_GE(x, -200 - 1e-6);
            EXPECT_LE(x, 1200 + 1e-6);
            EXPECT_LT(off(x, y), i % 2 ? tolerance : 1e-6) << x;
            if (i > 0) {
                const double px = s[i - 1][0] + cx, py = s[i - 1][1] + cy;
                EXPECT_LE(off((x + px) / 2, (y + py) / 2), tolerance) << x;
                polylineArea += (x - px) * (y + py) / 2;
            }
        }
        // The same area as the curve's: its integral between the ends.
        const double x0 = s.front()[0] + cx, x1 = s.back()[0] + cx;
        const auto integral = [](double x) { return (x - 500) * (x - 500) * (x - 500) / 2400 + 200 * x; };
        EXPECT_NEAR(polylineArea, integral(x1) - integral(x0), 1e-6 * std::fabs(integral(x1) - integral(x0)));
    }
    EXPECT_GE(curved, 1u);
    EXPECT_GT(longest, 4u);
    EXPECT_LE(longest, InflAreaSolver::kMaxParabolaPoints);
    ExpectCellsTileTheBoundary(plan, 8);
}

}  // namespace
