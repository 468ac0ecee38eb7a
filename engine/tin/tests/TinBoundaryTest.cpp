#include <algorithm>
#include <random>

#include "TinTestSupport.h"
#include "geometry/GeAngle.h"

namespace {
using TinBoundary = TinTest;

const std::vector<CGePoint> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

bool SetFrom(CTinModel& m, const std::vector<CTinPoint*>& pts) {
    CGePolyline pl;
    for (CTinPoint* p : pts) pl.AddVertex({p->x, p->y}, static_cast<int32_t>(p->m_index), 0.0, nullptr);
    return m.BndSetFromPline(pl);
}
}  // namespace

TEST_F(TinBoundary, PolylineBoundaryMustRunClockwise) {
    std::vector<CTinPoint*> pts;
    for (const CGePoint& v : Clockwise(kSquare)) pts.push_back(M().AddPoint(v.x, v.y, 0));
    std::vector<CTinPoint*> ccw(pts.rbegin(), pts.rend());
    EXPECT_FALSE(SetFrom(M(), ccw));
    EXPECT_EQ(M().BndCount(), 0);
    EXPECT_FALSE(SetFrom(M(), {pts[0], pts[1]}));
    ASSERT_TRUE(SetFrom(M(), pts));
    EXPECT_EQ(M().BndCount(), 4);
    EXPECT_EQ(M().GetBndPoint(-1), pts[3]);
    EXPECT_EQ(M().GetBndPoint(0), pts[0]);
    EXPECT_EQ(M().GetBndPoint(4), nullptr);
    EXPECT_TRUE(M().IsBndPoint(pts[2]));
    EXPECT_TRUE(M().IsInsideBnd(5, 5));
    EXPECT_FALSE(M().IsInsideBnd(10, 5));  // on an edge
    EXPECT_FALSE(M().IsInsideBnd(11, 5));
    M().BndClear();
    EXPECT_EQ(M().GetBndPoint(-1), nullptr);
    EXPECT_FALSE(M().IsInsideBnd(5, 5));
}

TEST_F(TinBoundary, AutoBoundaryWalksTheHullClockwise) {
    // A convex set: hull corners, points on the hull's sides and inside.
    CTinPoint* c0 = M().AddPoint(0, 0, 0);
    CTinPoint* c1 = M().AddPoint(8, -1, 0);
    CTinPoint* c2 = M().AddPoint(10, 6, 0);
    CTinPoint* c3 = M().AddPoint(3, 9, 0);
    M().AddPoint(4, 4, 0);
    M().AddPoint(6, 2, 0);
    M().AddPoint(2, 5, 0);
    ASSERT_TRUE(M().BndAuto(100));
    EXPECT_EQ(M().m_bndDefined, 1);
    ASSERT_EQ(M().BndCount(), 4);
    EXPECT_EQ(M().GetBndPoint(0), c0);
    EXPECT_EQ(M().GetBndPoint(1), c3);
    EXPECT_EQ(M().GetBndPoint(2), c2);
    EXPECT_EQ(M().GetBndPoint(3), c1);
    CGePolyline poly;
    ASSERT_TRUE(M().BuildBndPolygon(poly));
    EXPECT_TRUE(poly.IsClockwise());
    EXPECT_EQ(M().m_bndDistance, 100);

    // Spacing above twice the distance: the walk fails and says so.
    EXPECT_FALSE(M().BndAuto(1));
    EXPECT_EQ(M().m_bndDefined, 0);
}

TEST_F(TinBoundary, AutoBoundarySearchesOnlyNearbyPointsYetChoosesAsAFullScan) {
    // Lattice points in random order: many candidates share a direction, so
    // the list order decides between them. An unlimited search (distance 0)
    // scans every point in list order; a distance beyond the whole set goes
    // through the cells of the search grid: both walks must agree.
    std::vector<CGePoint> lattice;
    for (int j = 0; j <= 40; ++j)
        for (int i = 0; i <= 40; ++i) lattice.push_back({double(i), j * 0.5});
    std::mt19937 rng(7);
    std::shuffle(lattice.begin(), lattice.end(), rng);
    for (size_t i = 0; i < 1200; ++i) M().AddPoint(lattice[i].x, lattice[i].y, 0);
    auto walk = [&](double distance) {
        std::vector<CTinPoint*> out;
        EXPECT_TRUE(M().BndAuto(distance)) << distance;
        for (int64_t i = 0; i < M().BndCount(); ++i) out.push_back(M().GetBndPoint(i));
        return out;
    };
    const std::vector<CTinPoint*> scanned = walk(0.0);
    ASSERT_GE(scanned.size(), 4u);
    EXPECT_EQ(walk(1e9), scanned);

    // Equal directions in two cells of the grid: of (0, 2) and (0, 1) above
    // the start the later point of the list is the second boundary point.
    ResetTinModel();
    CTinPoint* s = M().AddPoint(0, 0, 0);
    CTinPoint* top = M().AddPoint(0, 2, 0);
    CTinPoint* corner = M().AddPoint(2, 2, 0);
    CTinPoint* right = M().AddPoint(2, 0, 0);
    CTinPoint* middle = M().AddPoint(0, 1, 0);
    EXPECT_EQ(walk(2.0), (std::vector<CTinPoint*>{s, middle, top, corner, right}));
}

TEST_F(TinBoundary, PointOnABoundaryEdgeStaysInPlaceAndIsCopiedWithTheInside) {
    const std::vector<CTinPoint*> c = SetBoundary(M(), kSquare);  // (0,10) (10,10) (10,0) (0,0)
    CTinPoint* in = M().AddPoint(5, 5, 1);
    CTinPoint* right = M().AddPoint(10, 4, 2);  // on the right side
    CTinPoint* left = M().AddPoint(0, 6, 4);    // on the left side
    CTinPoint* out = M().AddPoint(12, 4, 3);
    // A fan around the inner point through both edge points, and one
    // triangle reaching outside.
    const std::vector<CTinPoint*> ring = {c[0], c[1], right, c[2], c[3], left};
    for (size_t i = 0; i < ring.size(); ++i) M().AddTrian(in, ring[i], ring[(i + 1) % ring.size()]);
    M().AddTrian(right, out, c[2]);

    // The inside-only copy (a boundary-only save) takes the points on the
    // edges, so the whole fan comes along.
    CTinModel copy;
    ASSERT_TRUE(M().CopyTo(copy, true));
    EXPECT_EQ(copy.PointCount(), 7);
    EXPECT_NE(copy.GetPointI(right->m_index), nullptr);
    EXPECT_NE(copy.GetPointI(left->m_index), nullptr);
    EXPECT_EQ(copy.GetPointI(out->m_index), nullptr);
    EXPECT_EQ(copy.TrianCount(), 6);
    EXPECT_EQ(copy.BndCount(), 4);
    EXPECT_EQ(copy.GetBndPoint(0)->m_index, M().GetBndPoint(0)->m_index);
    EXPECT_NE(copy.GetBndPoint(0), M().GetBndPoint(0));

    CTinModel full;
    ASSERT_TRUE(M().CopyTo(full, false));
    EXPECT_EQ(full.PointCount(), M().PointCount());
    EXPECT_EQ(full.TrianCount(), M().TrianCount());

    // Moving along the sides the edge points lie on keeps them in place.
    EXPECT_EQ(M().BndOffset(0, 2, 3), 5);
    EXPECT_EQ(in->y, 7);
    EXPECT_EQ(in->z, 4);
    EXPECT_EQ(right->y, 4);
    EXPECT_EQ(left->y, 6);
    EXPECT_EQ(M().m_ymax, 12);
    EXPECT_EQ(M().BndOffset(0, -2, -3), 5);

    // Deleting the inside keeps them too.
    EXPECT_EQ(M().DelPointsInBnd(), 1);
    EXPECT_EQ(M().PointCount(), 7);
    EXPECT_EQ(M().GetPointI(right->m_index), right);
    EXPECT_EQ(M().GetPointI(left->m_index), left);
    EXPECT_EQ(M().BndCount(), 4);

    M().BndClear();
    CTinModel none;
    EXPECT_FALSE(M().CopyTo(none, true));
    EXPECT_EQ(M().BndOffset(1, 1, 1), 0);
}

// The edge test over the band index agrees with a scan of every edge, on
// edges, near them and at vertices.
TEST_F(TinBoundary, EdgeTestFindsPointsWithinTheToleranceOfAnEdge) {
    std::vector<CGePoint> star;
    for (int i = 0; i < 40; ++i) {
        const double a = i * kGeTwoPi / 40, r = i % 2 ? 40.0 : 100.0;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    TinPolygon banded;
    banded.Assign(star);
    const double tol = 1e-7;
    for (size_t i = 0; i < star.size(); ++i) {
        const CGePoint& a = star[i];
        const CGePoint& b = star[(i + 1) % star.size()];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const double nx = (b.y - a.y) / length, ny = (a.x - b.x) / length;
        for (double t : {0.0, 0.25, 0.5, 1.0}) {
            const double x = a.x + t * (b.x - a.x), y = a.y + t * (b.y - a.y);
            EXPECT_TRUE(banded.OnEdge(x, y, tol)) << i << " " << t;
            EXPECT_TRUE(banded.OnEdge(x + 0.5 * tol * nx, y + 0.5 * tol * ny, tol)) << i << " " << t;
        }
        // Off the middle of the edge on either side.
        const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        EXPECT_FALSE(banded.OnEdge(mx + 1e-5 * nx, my + 1e-5 * ny, tol)) << i;
        EXPECT_FALSE(banded.OnEdge(mx - 1e-5 * nx, my - 1e-5 * ny, tol)) << i;
    }
    EXPECT_FALSE(banded.OnEdge(0, 0, tol));
    EXPECT_FALSE(banded.OnEdge(200, 0, tol));
}

TEST_F(TinBoundary, DeleteTrianglesInsideAndAlongAPolyline) {
    SetBoundary(M(), kSquare);
    AddInnerPoints(M(), kSquare, 30, 9);
    ASSERT_TRUE(M().Triangulate(nullptr, nullptr, nullptr, 0));
    const int64_t all = M().TrianCount();

    // An open two-vertex cut deletes the triangles it crosses in their
    // interiors; one that only passes through a vertex keeps its triangles.
    CGePolyline cut;
    cut.AddPoint(-1, 3.3, 0);
    cut.AddPoint(11, 3.31, 0);
    int64_t crossed = 0;
    for (const CTinTrian* t = M().FirstTrian(); t; t = t->Next()) {
        bool hit = false;
        for (int i = 0; i < 3; ++i) {
            const CTinPoint* a = t->P(i);
            const CTinPoint* b = t->P((i + 1) % 3);
            const double fa = a->y - (3.3 + 0.01 * (a->x + 1) / 12), fb = b->y - (3.3 + 0.01 * (b->x + 1) / 12);
            hit = hit || fa * fb < 0.0;
        }
        crossed += hit;
    }
    EXPECT_GT(crossed, 0);
    EXPECT_EQ(M().DelTriansByPline(cut), crossed);
    EXPECT_EQ(M().TrianCount(), all - crossed);

    CGePolyline touch;
    touch.AddPoint(-5, -5, 0);
    touch.AddPoint(0, 0, 0);  // ends on a corner
    EXPECT_EQ(M().DelTriansByPline(touch), 0);

    EXPECT_EQ(M().DelTriansInBnd(), all - crossed);
    EXPECT_EQ(M().TrianCount(), 0);
}
