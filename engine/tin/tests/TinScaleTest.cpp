// The triangulation at scale: the Delaunay property and counts of whole
// point sets against a brute-force oracle, points on the boundary kept,
// coordinate scales and offsets, and the exact predicates beneath.
#include <cfloat>
#include <set>
#include <tuple>

#include "TinTestSupport.h"
#include "geometry/CItemPline.h"
#include "tin/TinIsolines.h"
#include "tin/TinMemory.h"
#include "tin/TinPredicates.h"

namespace {

using TinScale = TinTest;

// Points of a test set; z = x so isolines are straight.
std::vector<CGePoint> UniformPoints(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<CGePoint> pts;
    for (int i = 0; i < n; ++i) pts.push_back({u(rng), u(rng)});
    return pts;
}

std::vector<CGePoint> JitteredGrid(int side, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-0.3, 0.3);
    std::vector<CGePoint> pts;
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) pts.push_back({(i + 0.5 + u(rng)) / side, (j + 0.5 + u(rng)) / side});
    }
    return pts;
}

std::vector<CGePoint> IntegerGrid(int side) {
    std::vector<CGePoint> pts;
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) pts.push_back({static_cast<double>(i), static_cast<double>(j)});
    }
    return pts;
}

// Points on the convex hull's boundary, corners and points on its edges
// alike, by brute force: a point is on it when some line through it has
// every point on one side.
int64_t HullBoundaryCount(const std::vector<CGePoint>& pts) {
    // Corners first (monotone chain keeping collinear points), in long double.
    std::vector<CGePoint> s = pts;
    std::sort(s.begin(), s.end(), [](const CGePoint& a, const CGePoint& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](const CGePoint& o, const CGePoint& a, const CGePoint& b) {
        return static_cast<long double>(a.x - o.x) * (b.y - o.y) - static_cast<long double>(a.y - o.y) * (b.x - o.x);
    };
    std::vector<CGePoint> h;
    for (int pass = 0; pass < 2; ++pass) {
        const size_t base = h.size();
        for (size_t k = 0; k < s.size(); ++k) {
            const CGePoint& p = pass == 0 ? s[k] : s[s.size() - 1 - k];
            while (h.size() >= base + 2 && cross(h[h.size() - 2], h.back(), p) > 0) h.pop_back();
            h.push_back(p);
        }
        h.pop_back();
    }
    return static_cast<int64_t>(h.size());
}

// Loads the points, makes the automatic boundary and triangulates.
void Triangulated(CTinModel& m, const std::vector<CGePoint>& pts, double scale = 1.0, double shift = 0.0) {
    for (const CGePoint& p : pts) m.AddPoint(p.x * scale + shift, p.y * scale + shift, p.x);
    m.UpdateExtents();
    ASSERT_TRUE(m.BndAuto(0.0));
    int64_t used = 0, made = 0;
    ASSERT_TRUE(m.Triangulate(&used, &made, nullptr, 0));
    EXPECT_EQ(used, static_cast<int64_t>(pts.size()));
}

// The oracle: 2n - 2 - h triangles, all clockwise, every edge used once on
// the hull and twice inside, every point used, and no point strictly inside
// any triangle's circle (long double, with a margin relative to the circle).
void ExpectDelaunay(const CTinModel& m, const std::vector<CGePoint>& pts) {
    const int64_t n = static_cast<int64_t>(pts.size());
    const int64_t h = HullBoundaryCount(pts);
    ASSERT_EQ(m.TrianCount(), 2 * n - 2 - h);
    std::map<std::pair<const CTinPoint*, const CTinPoint*>, int> edges;
    std::set<const CTinPoint*> usedPoints;
    std::vector<const CTinPoint*> all;
    for (const CTinPoint* p = m.FirstPoint(); p; p = p->Next()) all.push_back(p);
    for (const CTinTrian* t = m.FirstTrian(); t; t = t->Next()) {
        ASSERT_LT(t->SignedArea(), 0.0);
        for (int k = 0; k < 3; ++k) {
            const CTinPoint* a = t->P(k);
            const CTinPoint* b = t->P((k + 1) % 3);
            ++edges[{std::min(a, b), std::max(a, b)}];
            usedPoints.insert(a);
        }
        const long double ax = t->P(0)->x, ay = t->P(0)->y;
        const long double bx = t->P(1)->x, by = t->P(1)->y;
        const long double cx = t->P(2)->x, cy = t->P(2)->y;
        const long double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
        const long double ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d;
        const long double uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d;
        const long double r2 = (ax - ux) * (ax - ux) + (ay - uy) * (ay - uy);
        for (const CTinPoint* q : all) {
            const long double d2 = (q->x - ux) * (q->x - ux) + (q->y - uy) * (q->y - uy);
            ASSERT_FALSE(d2 < r2 * (1 - 1e-9L)) << "a point inside the circle of triangle " << t->Index();
        }
    }
    int64_t once = 0;
    for (const auto& [e, uses] : edges) {
        ASSERT_LE(uses, 2);
        once += uses == 1;
    }
    EXPECT_EQ(once, h);
    EXPECT_EQ(static_cast<int64_t>(usedPoints.size()), n);
}

// The triangles as point positions in list order, for comparing runs.
std::vector<std::tuple<int64_t, int64_t, int64_t>> Topology(const CTinModel& m) {
    std::map<const CTinPoint*, int64_t> pos;
    int64_t i = 0;
    for (const CTinPoint* p = m.FirstPoint(); p; p = p->Next()) pos[p] = i++;
    std::vector<std::tuple<int64_t, int64_t, int64_t>> out;
    for (const CTinTrian* t = m.FirstTrian(); t; t = t->Next())
        out.emplace_back(pos[t->P(0)], pos[t->P(1)], pos[t->P(2)]);
    return out;
}

}  // namespace

TEST_F(TinScale, PointSetsGiveTheDelaunayTriangles) {
    const std::vector<std::pair<const char*, std::vector<CGePoint>>> sets = {
        {"uniform", UniformPoints(1500, 7)},
        {"uniform 2", UniformPoints(2500, 8)},
        {"jittered grid", JitteredGrid(40, 9)},
        {"jittered grid 2", JitteredGrid(50, 10)},
    };
    for (const auto& [name, pts] : sets) {
        SCOPED_TRACE(name);
        ResetTinModel();
        Triangulated(M(), pts);
        ExpectDelaunay(M(), pts);
    }
}

TEST(TinMemory, BigBlocksFreedInAReuseScopeServeTheNextThatFits) {
    const size_t n = (3 * kTinBigBlock) / sizeof(int64_t);
    TinBigReuse reuse;
    const void* first = nullptr;
    {
        TinBigVector<int64_t> a(n, 1);
        first = a.data();
    }
    TinBigVector<double> b(n - 1000, 2.0);  // fits and needs more than half
    EXPECT_EQ(static_cast<const void*>(b.data()), first);
    TinBigVector<char> other(kTinBigBlock);  // nothing kept: a block of its own
    EXPECT_NE(static_cast<const void*>(other.data()), first);
    EXPECT_EQ(b[n - 1001], 2.0);
}

TEST_F(TinScale, LargeRunGivesTheStepModeTriangles) {
    // Big enough for the big blocks and their reuse within the run;
    // step mode makes the same triangles without the reuse.
    const std::vector<CGePoint> pts = UniformPoints(40000, 12);
    ResetTinModel();
    Triangulated(M(), pts);
    EXPECT_EQ(M().TrianCount(), 2 * 40000 - 2 - HullBoundaryCount(pts));
    const auto once = Topology(M());
    ResetTinModel();
    for (const CGePoint& p : pts) M().AddPoint(p.x, p.y, p.x);
    M().UpdateExtents();
    ASSERT_TRUE(M().BndAuto(0.0));
    ASSERT_TRUE(M().StepStart());
    while (M().StepNext()) {
    }
    ASSERT_TRUE(M().StepFinish());
    EXPECT_EQ(Topology(M()), once);
}

TEST_F(TinScale, IntegerGridKeepsEveryBorderPoint) {
    const std::vector<CGePoint> pts = IntegerGrid(40);
    Triangulated(M(), pts);
    // The boundary is the four corners; the 152 other border points split
    // its edges.
    EXPECT_EQ(M().BndCount(), 4);
    EXPECT_EQ(M().TrianCount(), 2 * 1600 - 2 - 156);
    ExpectDelaunay(M(), pts);
}

TEST_F(TinScale, UserBoundaryIsSplitAtPointsOnItsEdges) {
    // A clockwise square drawn through its corners with points on its edges
    // and inside: every point takes part.
    SetBoundary(M(), {{0, 0}, {0, 6}, {6, 6}, {6, 0}});
    for (double t : {1.0, 2.5, 4.0}) {
        M().AddPoint(t, 0, 0);
        M().AddPoint(6, t, 0);
        M().AddPoint(0, 6 - t, 0);
    }
    M().AddPoint(2.5, 0, 0);  // equal to one on the edge: stays out
    for (int i = 1; i < 6; ++i) M().AddPoint(i + 0.1, 3.3, 0);
    int64_t used = 0, made = 0;
    ASSERT_TRUE(M().Triangulate(&used, &made, nullptr, 0));
    EXPECT_EQ(used, 4 + 9 + 5);
    EXPECT_EQ(made, 2 * 18 - 13 - 2);
    int64_t edgeMarked = 0;
    for (const CTinPoint* p = M().FirstPoint(); p; p = p->Next()) edgeMarked += p->m_triMark == kTinBoundaryVertex;
    EXPECT_EQ(edgeMarked, 13);
}

TEST_F(TinScale, EveryScaleGivesTheSameTopology) {
    const std::vector<CGePoint> pts = UniformPoints(2000, 21);
    Triangulated(M(), pts, 10.0);
    const auto reference = Topology(M());
    ExpectDelaunay(M(), pts);
    for (const auto& [scale, shift] : {std::pair{0.01, 0.0}, {1.0, 0.0}, {1000.0, 0.0}, {1000.0, 5e6}}) {
        SCOPED_TRACE(testing::Message() << "side " << scale << " shifted by " << shift);
        ResetTinModel();
        Triangulated(M(), pts, scale, shift);
        EXPECT_EQ(Topology(M()), reference);
    }
}

TEST_F(TinScale, ConvexBoundaryReplaysTheDelaunayTriangulation) {
    SetBoundary(M(), {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    AddInnerPoints(M(), {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 50, 3);
    ASSERT_TRUE(M().StepStart());
    EXPECT_TRUE(M().StepTriangulator().Replays());
    EXPECT_EQ(M().StepTriangulator().FrontCount(), 4);
    int64_t listed = 0;
    for (int64_t e = M().StepTriangulator().FrontFirst(); e >= 0; e = M().StepTriangulator().FrontNext(e)) ++listed;
    EXPECT_EQ(listed, 4);
    while (M().StepNext()) {
    }
    ASSERT_TRUE(M().StepFinish());
    EXPECT_EQ(M().TrianCount(), 2 * 54 - 4 - 2);
}

TEST_F(TinScale, AutoBoundaryIsTheHullClockwise) {
    const std::vector<CGePoint> pts = UniformPoints(500, 5);
    for (const CGePoint& p : pts) M().AddPoint(p.x, p.y, 0);
    ASSERT_TRUE(M().BndAuto(0.0));
    const int64_t n = M().BndCount();
    ASSERT_EQ(n, HullBoundaryCount(pts));
    // Starts at the leftmost point; every other point lies right of every edge.
    for (const CTinPoint* p = M().FirstPoint(); p; p = p->Next()) EXPECT_GE(p->x, M().GetBndPoint(0)->x);
    for (int64_t i = 0; i < n; ++i) {
        const CTinPoint* a = M().GetBndPoint(i);
        const CTinPoint* b = M().GetBndPoint((i + 1) % n);
        for (const CTinPoint* p = M().FirstPoint(); p; p = p->Next()) {
            if (p == a || p == b) continue;
            ASSERT_LT(TinOrient(a->x, a->y, b->x, b->y, p->x, p->y), 0);
        }
    }
}

// The hull's corners, whatever the set: a cycle of strict right turns with
// every point on or right of every edge, from the lowest of the leftmost
// points, each corner the first in list order of the points equal to it.
TEST_F(TinScale, AutoBoundaryCornersOfAwkwardSets) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<std::pair<const char*, std::vector<CGePoint>>> sets;
    {
        std::vector<CGePoint> circle;
        for (int i = 0; i < 400; ++i) {
            const double a = 6.283185307179586 * i / 400;
            circle.push_back({std::cos(a), std::sin(a)});
        }
        for (const CGePoint& p : UniformPoints(600, 2)) circle.push_back({p.x - 0.5, p.y - 0.5});
        sets.emplace_back("circle round a cloud", circle);
    }
    {
        std::vector<CGePoint> grid = IntegerGrid(30);
        // Repeats of the corners and of border points, late in the list.
        for (const CGePoint& p : std::vector<CGePoint>{{0, 0}, {29, 29}, {0, 29}, {29, 0}, {0, 7}, {12, 29}})
            grid.push_back(p);
        sets.emplace_back("integer grid with repeats", grid);
    }
    {
        std::vector<CGePoint> diamond;
        for (int i = 0; i < 300; ++i) {
            const double t = u(rng);
            diamond.push_back({t, 1 - t});
            diamond.push_back({-t, t - 1});
            diamond.push_back({0.9 * (u(rng) - 0.5), 0.9 * (u(rng) - 0.5)});
        }
        sets.emplace_back("diamond with points on its edges", diamond);
    }
    {
        std::vector<CGePoint> sliver;
        for (int i = 0; i < 500; ++i) {
            const double t = u(rng);
            sliver.push_back({1e6 + t, 2e6 + 1e-9 * (u(rng) - 0.5) + 0.5 * t});
        }
        sets.emplace_back("sliver far from the origin", sliver);
    }
    for (const auto& [name, pts] : sets) {
        SCOPED_TRACE(name);
        ResetTinModel();
        std::vector<CTinPoint*> list;
        for (const CGePoint& p : pts) list.push_back(M().AddPoint(p.x, p.y, 0));
        ASSERT_TRUE(M().BndAuto(0.0));
        const int64_t n = M().BndCount();
        ASSERT_GE(n, 3);
        auto firstEqual = [&](const CTinPoint* q) {
            for (CTinPoint* p : list) {
                if (p->x == q->x && p->y == q->y) return p;
            }
            return static_cast<CTinPoint*>(nullptr);
        };
        const CTinPoint* s = M().GetBndPoint(0);
        for (const CTinPoint* p : list) EXPECT_TRUE(p->x > s->x || (p->x == s->x && p->y >= s->y));
        for (int64_t i = 0; i < n; ++i) {
            const CTinPoint* a = M().GetBndPoint(i);
            const CTinPoint* b = M().GetBndPoint((i + 1) % n);
            const CTinPoint* c = M().GetBndPoint((i + 2) % n);
            EXPECT_EQ(firstEqual(a), a);
            ASSERT_LT(TinOrient(a->x, a->y, b->x, b->y, c->x, c->y), 0);
            for (const CTinPoint* p : list) ASSERT_LE(TinOrient(a->x, a->y, b->x, b->y, p->x, p->y), 0);
        }
    }
}

TEST(TinPredicates, NearlyCollinearAndCocircularSignsAreExact) {
    // a = (0.5 + i u, 0.5 + j u) against the line through (12, 12) and
    // (24, 24): the sign is that of j - i, which plain doubles get wrong.
    const double u = DBL_EPSILON / 2;
    int wrongPlain = 0;
    for (int i = 0; i < 64; ++i) {
        for (int j = 0; j < 64; ++j) {
            const double ax = 0.5 + i * u, ay = 0.5 + j * u;
            const int expected = (j > i) - (j < i);
            ASSERT_EQ(TinOrient(ax, ay, 12, 12, 24, 24), expected) << i << ", " << j;
            const double plain = (ax - 24) * (12 - 24) - (ay - 24) * (12 - 24);
            wrongPlain += ((plain > 0) - (plain < 0)) != expected;
        }
    }
    EXPECT_GT(wrongPlain, 0);
    // The circle through (0, 0), (1, 0), (0, 1) holds (1, 1) on it, far
    // away from the origin too.
    for (double shift : {0.0, 1e6, -3e9}) {
        SCOPED_TRACE(shift);
        const double s = shift, tiny = shift == 0.0 ? 0x1p-52 : std::fabs(shift) * 0x1p-50;
        EXPECT_EQ(TinInCircle(s, s, s + 1, s, s, s + 1, s + 1, s + 1), 0);
        EXPECT_EQ(TinInCircle(s, s, s + 1, s, s, s + 1, s + 1, s + 1 + tiny), -1);
        EXPECT_EQ(TinInCircle(s, s, s + 1, s, s, s + 1, s + 1 - tiny, s + 1), 1);
        EXPECT_EQ(TinInCircle(s, s, s, s + 1, s + 1, s, s + 1 - tiny, s + 1), -1);  // clockwise: flipped
    }
}

TEST(TinPredicates, LatticeSignsMatchIntegerDeterminants) {
    // Points s + k u with small integers k, many of them collinear or
    // co-circular: the signs are those of the integer determinants of the k,
    // whether the differences are small (the plain evaluation is exact) or
    // span more (the expansion arithmetic decides).
    struct Lattice {
        double shift, unit;
        int range;
    };
    const Lattice cases[] = {{0.0, 1.0, 4},     {5e6, 1.0, 4},       {-3e9, 1.0, 3},    {1e6, 0x1p-10, 4},
                             {0.0, 0x1p-30, 4}, {0x1p40, 0x1p-8, 3}, {0.0, 1.0, 20000}, {5e6, 0.25, 20000}};
    std::mt19937 rng(7);
    for (const Lattice& c : cases) {
        SCOPED_TRACE(c.shift);
        SCOPED_TRACE(c.unit);
        std::uniform_int_distribution<int> k(-c.range, c.range);
        int zeros = 0;
        for (int round = 0; round < 20000; ++round) {
            int64_t q[8];
            double v[8];
            for (int i = 0; i < 8; ++i) {
                q[i] = k(rng);
                v[i] = c.shift + static_cast<double>(q[i]) * c.unit;
            }
            const __int128 ax = q[0] - q[6], ay = q[1] - q[7], bx = q[2] - q[6], by = q[3] - q[7];
            const __int128 cx = q[4] - q[6], cy = q[5] - q[7];
            const __int128 orient = (q[0] - q[4]) * (q[3] - q[5]) - (q[1] - q[5]) * (q[2] - q[4]);
            ASSERT_EQ(TinOrient(v[0], v[1], v[2], v[3], v[4], v[5]), (orient > 0) - (orient < 0)) << round;
            const __int128 det = (ax * ax + ay * ay) * (bx * cy - cx * by) + (bx * bx + by * by) * (cx * ay - ax * cy) +
                                 (cx * cx + cy * cy) * (ax * by - bx * ay);
            ASSERT_EQ(TinInCircle(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]), (det > 0) - (det < 0)) << round;
            zeros += det == 0;
        }
        if (c.range < 10) {
            EXPECT_GT(zeros, 100);
        }
    }
    // The unit square's corners are co-circular; moved by 1e-300 the first
    // corner's difference to the last no longer rounds exactly, and the
    // circle no longer holds (1, 1).
    EXPECT_EQ(TinInCircle(0, 0, 1, 0, 0, 1, 1, 1), 0);
    EXPECT_EQ(TinInCircle(-1e-300, 0, 1, 0, 0, 1, 1, 1), -1);
    EXPECT_EQ(TinOrient(-1e-300, 0, 1, 1, 2, 2), 1);
}

TEST_F(TinScale, PlaneGivesOneIsolinePerLevel) {
    // z = x over random points in a square of side 100 (and through grid
    // points, where levels pass through vertices and along edges): every
    // level is one straight open line across the square.
    for (const bool grid : {false, true}) {
        SCOPED_TRACE(grid ? "grid" : "random");
        ResetTinModel();
        const std::vector<CGePoint> pts = grid ? IntegerGrid(21) : UniformPoints(3000, 31);
        for (const CGePoint& p : pts) {
            const double x = grid ? 5.0 * p.x : 100.0 * p.x, y = grid ? 5.0 * p.y : 100.0 * p.y;
            M().AddPoint(x, y, x);
        }
        M().UpdateExtents();
        ASSERT_TRUE(M().BndAuto(0.0));
        ASSERT_TRUE(M().Triangulate(nullptr, nullptr, nullptr, 0));
        M().SetIsoStep(10.0);
        M().SetBoldStep(2);
        const int64_t made = M().GenIsolines(nullptr, 0);
        std::map<double, int> perLevel;
        for (const CWvObject* o = M().Isolines().GetHead(); o; o = o->m_next) {
            const auto& iso = *static_cast<const CItemPline*>(o);
            ++perLevel[TinIsoHeight(iso)];
            const CGeVertex* first = iso.m_pline.GetFirst();
            const CGeVertex* last = iso.m_pline.GetLast();
            EXPECT_NEAR(std::fabs(last->y - first->y), 100.0, grid ? 1e-9 : 5.0) << TinIsoHeight(iso);
        }
        for (const auto& [level, count] : perLevel) EXPECT_EQ(count, 1) << "level " << level;
        EXPECT_EQ(made, grid ? 11 : 9);  // levels 0 to 100 lie on grid points
    }
}

TEST_F(TinScale, ManyPointsOnAPlaneGiveOneLinePerLevel) {
    // z = x over 100,000 random points in a square of side 100: slivers cut
    // at a level give pieces shorter than the joining tolerance (levels 40,
    // 50 and 90 of this set), which join their line instead of standing
    // apart.
    const std::vector<CGePoint> pts = UniformPoints(100000, 31);
    for (const CGePoint& p : pts) M().AddPoint(100.0 * p.x, 100.0 * p.y, 100.0 * p.x);
    M().UpdateExtents();
    ASSERT_TRUE(M().BndAuto(0.0));
    ASSERT_TRUE(M().Triangulate(nullptr, nullptr, nullptr, 0));
    M().SetIsoStep(10.0);
    M().SetBoldStep(2);
    EXPECT_EQ(M().GenIsolines(nullptr, 0), 9);
    std::map<double, int> perLevel;
    for (const CWvObject* o = M().Isolines().GetHead(); o; o = o->m_next) {
        const auto& iso = *static_cast<const CItemPline*>(o);
        ++perLevel[TinIsoHeight(iso)];
        EXPECT_GT(std::fabs(iso.m_pline.GetLast()->y - iso.m_pline.GetFirst()->y), 99.0) << TinIsoHeight(iso);
    }
    EXPECT_EQ(perLevel.size(), 9u);
    for (const auto& [level, count] : perLevel) EXPECT_EQ(count, 1) << "level " << level;
}

TEST_F(TinScale, DenseSmallSquareKeepsEveryHullTriangle) {
    // 10,000 points in squares of side 0.01 to 1,000: points closer to a hull
    // edge or a hull vertex than the engine tolerance are inner points like
    // any other, so every side gives 2 n - 2 - h triangles covering the hull,
    // in the same topology.
    const std::vector<CGePoint> pts = UniformPoints(10000, 21);
    const int64_t expected = 2 * 10000 - 2 - HullBoundaryCount(pts);
    std::vector<std::tuple<int64_t, int64_t, int64_t>> reference;
    for (const double side : {1.0, 0.01, 1000.0}) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        ResetTinModel();
        Triangulated(M(), pts, side);
        ASSERT_EQ(M().TrianCount(), expected);
        long double area = 0, hull = 0;
        for (const CTinTrian* t = M().FirstTrian(); t; t = t->Next()) area -= t->SignedArea();
        for (int64_t i = 0, n = M().BndCount(); i < n; ++i) {
            const CTinPoint* a = M().GetBndPoint(i);
            const CTinPoint* b = M().GetBndPoint((i + 1) % n);
            hull += 0.5L * (static_cast<long double>(b->x) * a->y - static_cast<long double>(a->x) * b->y);
        }
        EXPECT_NEAR(static_cast<double>(area / hull), 1.0, 1e-12);
        if (reference.empty()) reference = Topology(M());
        EXPECT_EQ(Topology(M()), reference);
    }
}

TEST_F(TinScale, ConcaveBoundariesReplayTheConstrainedTriangulation) {
    // A comb and a thin C with many points inside: their edges are not all
    // Delaunay edges; the constrained triangulation covers exactly the inside.
    const std::vector<std::vector<CGePoint>> shapes = {
        {{0, 0}, {10, 0}, {10, 6}, {8, 6}, {8, 2}, {6, 2}, {6, 6}, {4, 6}, {4, 2}, {2, 2}, {2, 6}, {0, 6}},
        {{0, 0}, {10, 0}, {10, 1}, {1, 1}, {1, 9}, {10, 9}, {10, 10}, {0, 10}},
    };
    for (size_t s = 0; s < shapes.size(); ++s) {
        SCOPED_TRACE(s);
        ResetTinModel();
        SetBoundary(M(), shapes[s]);
        AddInnerPoints(M(), shapes[s], 300, 40 + static_cast<unsigned>(s));
        ASSERT_TRUE(M().StepStart());
        EXPECT_TRUE(M().StepTriangulator().Replays());
        while (M().StepNext()) {
        }
        ASSERT_TRUE(M().StepFinish());
        ExpectValidTriangulation(M(), shapes[s], static_cast<int64_t>(shapes[s].size()) + 300);
    }
}

TEST_F(TinScale, ExtremeCoordinatesEndWithoutCrash) {
    // Far beyond what products of coordinates can hold, and down in the
    // subnormal range: the search takes over and ends.
    for (double scale : {1e200, 1e-300}) {
        SCOPED_TRACE(scale);
        ResetTinModel();
        for (const CGePoint& p : UniformPoints(200, 3)) M().AddPoint(p.x * scale, p.y * scale, 0);
        if (M().BndAuto(0.0)) {
            int64_t made = 0;
            M().Triangulate(nullptr, &made, nullptr, 0);
            EXPECT_LE(made, 400);
        }
    }
}

TEST_F(TinScale, LatticeSubsetsWithDuplicatesStayDelaunay) {
    // Points drawn from lattices of 4 x 4 to 12 x 12: duplicates, long collinear runs,
    // many points on one circle, and hull edges through lattice points.
    std::mt19937 rng(77);
    std::uniform_int_distribution<int> u(0, 11);
    for (int round = 0; round < 36; ++round) {
        SCOPED_TRACE(round);
        ResetTinModel();
        std::vector<CGePoint> all, distinct;
        std::set<std::pair<int, int>> seen;
        const int side = 4 + round % 9;
        for (int i = 0; i < 90; ++i) {
            const int x = u(rng) % side, y = u(rng) % side;
            all.push_back({static_cast<double>(x), static_cast<double>(y)});
            if (seen.insert({x, y}).second) distinct.push_back(all.back());
        }
        for (const CGePoint& p : all) M().AddPoint(p.x, p.y, 0);
        ASSERT_TRUE(M().BndAuto(0.0));
        ASSERT_TRUE(M().Triangulate(nullptr, nullptr, nullptr, 0));
        ExpectDelaunay(M(), distinct);
    }
}

TEST_F(TinScale, SearchThatCannotCoverTheBoundaryFails) {
    // A boundary that crosses itself cannot be made from Delaunay edges; the
    // search cannot cover it either, and says so: the model keeps what it had.
    std::vector<CTinPoint*> bow;
    for (const CGePoint& v : std::vector<CGePoint>{{0, 0}, {0, 10}, {10, 0}, {10, 4}}) bow.push_back(M().AddPoint(v.x, v.y, 0));
    M().AddPoint(2, 4, 0);
    M().AddPoint(9, 2, 0);
    M().m_bnd = bow;
    M().m_bndDefined = 1;
    int64_t made = -1;
    EXPECT_FALSE(M().Triangulate(nullptr, &made, nullptr, 0));
    EXPECT_EQ(M().TrianCount(), 0);
    // The search itself runs (step by step, where the user watches it).
    ASSERT_TRUE(M().StepStart());
    EXPECT_FALSE(M().StepTriangulator().Replays());
    while (M().StepNext()) {
    }
    EXPECT_GT(M().StepTriangulator().TriangleCount(), 0);
    EXPECT_NE(M().StepTriangulator().TriangleCount(), 2 * 6 - 4 - 2);
    EXPECT_TRUE(M().StepFinish());
}
