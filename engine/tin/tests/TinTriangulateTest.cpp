#include <cmath>
#include <limits>

#include "TinTestSupport.h"

namespace {

// The plain method: every candidate search scans the whole point array, the
// front is an array searched in order.
struct OracleTri {
    int64_t a, b, c;
};
std::vector<OracleTri> OracleTriangulate(const std::vector<CGePoint>& pts, std::vector<std::pair<int64_t, int64_t>> front) {
    std::vector<OracleTri> tris;
    const size_t capacity = 2 * pts.size();
    while (!front.empty() && tris.size() < capacity) {
        const auto [a, b] = front.front();
        const CGePoint& A = pts[a];
        const CGePoint& B = pts[b];
        const double dx = B.x - A.x, dy = B.y - A.y;
        int64_t best = -1;
        double bestT = 10000.0;
        for (size_t q = 0; q < pts.size(); ++q) {
            const CGePoint& P = pts[q];
            const double cross = (P.x - A.x) * dy - (P.y - A.y) * dx;
            if (!(cross > 1e-6)) continue;
            const double t = TinCircleParam(A.x, A.y, B.x, B.y, P.x, P.y, cross);
            if (t < bestT) {
                bestT = t;
                best = static_cast<int64_t>(q);
            }
        }
        if (best >= 0) {
            for (auto edge : {std::make_pair(a, best), std::make_pair(best, b)}) {
                auto it = std::find_if(front.begin(), front.end(), [&](const auto& e) {
                    return (e.first == edge.second && e.second == edge.first) || e == edge;
                });
                if (it != front.end()) front.erase(it);
                else front.push_back(edge);
            }
            tris.push_back({a, b, best});
        }
        front.erase(front.begin());
    }
    return tris;
}

using Tin = TinTest;

const std::vector<CGePoint> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

}  // namespace

TEST_F(Tin, SquareOfFourBoundaryPointsGivesTwoTriangles) {
    SetBoundary(M(), kSquare);
    int64_t used = 0, made = 0;
    ASSERT_TRUE(M().Triangulate(&used, &made, nullptr, 0));
    EXPECT_EQ(used, 4);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(M().TrianCount(), 2);
    EXPECT_EQ(M().m_switches[kTinShowTrians], 1);
    ExpectValidTriangulation(M(), kSquare, used);
}

TEST_F(Tin, BoundaryPositionsFindAnEqualEntryBeforeOneWithinTheTolerance) {
    // Negative zero equals zero; the tolerance's match only where no entry
    // equals the position.
    CTinPoint* near = M().AddPoint(5e-6, 0, 0);
    CTinPoint* equal = M().AddPoint(0, 0, 0);
    CTinPoint* close = M().AddPoint(10 + 5e-6, 10, 0);
    CTinTriangulator tri;
    ASSERT_TRUE(tri.Init(3));
    for (CTinPoint* p : {near, equal, close}) ASSERT_TRUE(tri.AddPoint(p));
    const double xy[] = {-0.0, 0.0, 10, 10, 3, 3, 5e-6, -0.0};
    int64_t found[4] = {};
    tri.FindPoints(xy, 4, 1e-5, found);
    EXPECT_EQ(found[0], 1);
    EXPECT_EQ(found[1], 2);
    EXPECT_EQ(found[2], -1);
    EXPECT_EQ(found[3], 0);
}

TEST_F(Tin, CoCircularCandidatesTakeTheEarlierPoint) {
    // A (0,1), B (1,1), C (1,0), D (0,0) clockwise; from A->B both C and D lie
    // on one circle. The point added first wins.
    for (bool cFirst : {true, false}) {
        ResetTinModel();
        CTinModel& m = TinModel();
        CTinPoint* a = m.AddPoint(0, 1, 0);
        CTinPoint* b = m.AddPoint(1, 1, 0);
        CTinPoint* c = cFirst ? m.AddPoint(1, 0, 0) : nullptr;
        CTinPoint* d = m.AddPoint(0, 0, 0);
        if (!c) c = m.AddPoint(1, 0, 0);
        m.m_bnd = {a, b, c, d};
        m.m_bndDefined = 1;
        ASSERT_TRUE(m.Triangulate(nullptr, nullptr, nullptr, 0));
        ASSERT_EQ(m.TrianCount(), 2);
        const CTinTrian* first = m.FirstTrian();
        EXPECT_EQ(first->P(0), a);
        EXPECT_EQ(first->P(1), b);
        EXPECT_EQ(first->P(2), cFirst ? c : d);
    }
}

TEST_F(Tin, CounterClockwiseBoundaryIsReversedFirst) {
    std::vector<CTinPoint*> pts = SetBoundary(M(), kSquare);
    AddInnerPoints(M(), kSquare, 20, 7);
    std::reverse(pts.begin(), pts.end());
    M().m_bnd = pts;  // counter-clockwise, as a stream may bring it
    int64_t used = 0;
    ASSERT_TRUE(M().Triangulate(&used, nullptr, nullptr, 0));
    EXPECT_EQ(used, 24);
    EXPECT_EQ(M().TrianCount(), 2 * 24 - 4 - 2);
}

TEST_F(Tin, ConvexInputsMatchThePlainMethod) {
    const std::vector<CGePoint> octagon = {{0, 3}, {3, 0}, {7, 0}, {10, 3}, {10, 7}, {7, 10}, {3, 10}, {0, 7}};
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        ResetTinModel();
        CTinModel& m = TinModel();
        SetBoundary(m, octagon);
        AddInnerPoints(m, octagon, 60, seed);
        // The oracle works on the same point array and first front.
        std::vector<CGePoint> pts;
        std::vector<CTinPoint*> byPos;
        for (CTinPoint* p = m.FirstPoint(); p; p = p->Next()) {
            pts.push_back({p->x, p->y});
            byPos.push_back(p);
        }
        std::vector<std::pair<int64_t, int64_t>> front;
        for (int64_t i = 0; i < 8; ++i) front.push_back({i, (i + 1) % 8});
        const std::vector<OracleTri> expected = OracleTriangulate(pts, front);

        int64_t used = 0;
        ASSERT_TRUE(m.Triangulate(&used, nullptr, nullptr, 0));
        ASSERT_EQ(m.TrianCount(), static_cast<int64_t>(expected.size())) << "seed " << seed;
        const CTinTrian* t = m.FirstTrian();
        for (const OracleTri& e : expected) {
            EXPECT_EQ(t->P(0), byPos[e.a]);
            EXPECT_EQ(t->P(1), byPos[e.b]);
            EXPECT_EQ(t->P(2), byPos[e.c]);
            t = t->Next();
        }
        ExpectValidTriangulation(m, octagon, used);
    }
}

TEST_F(Tin, ConcavePolygonsTriangulateInsideTheirBoundary) {
    const std::vector<std::vector<CGePoint>> shapes = {
        // U
        {{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 3}, {3, 3}, {3, 10}, {0, 10}},
        // L
        {{0, 0}, {8, 0}, {8, 3}, {3, 3}, {3, 8}, {0, 8}},
        // comb
        {{0, 0}, {10, 0}, {10, 6}, {8, 6}, {8, 2}, {6, 2}, {6, 6}, {4, 6}, {4, 2}, {2, 2}, {2, 6}, {0, 6}},
        // thin C
        {{0, 0}, {10, 0}, {10, 1}, {1, 1}, {1, 9}, {10, 9}, {10, 10}, {0, 10}},
        // star
        {{5, 0}, {6.2, 3.4}, {10, 3.6}, {7, 5.9}, {8.1, 9.5}, {5, 7.4}, {1.9, 9.5}, {3, 5.9}, {0, 3.6}, {3.8, 3.4}},
    };
    for (size_t s = 0; s < shapes.size(); ++s) {
        for (int inner : {0, 40}) {
            SCOPED_TRACE(testing::Message() << "shape " << s << ", " << inner << " inner points");
            ResetTinModel();
            CTinModel& m = TinModel();
            SetBoundary(m, shapes[s]);
            AddInnerPoints(m, shapes[s], inner, 11 + static_cast<unsigned>(s));
            int64_t used = 0;
            ASSERT_TRUE(m.Triangulate(&used, nullptr, nullptr, 0));
            EXPECT_EQ(used, static_cast<int64_t>(shapes[s].size()) + inner);
            ExpectValidTriangulation(m, shapes[s], used);
        }
    }
}

TEST_F(Tin, ReachLimitKeepsCandidatesNearTheEdge) {
    // A boundary with a vertex every unit around a 6 x 6 square: with the
    // reach 3 x 0.5 only corners can be cut off, no point farther than 1.5
    // from either end of an edge is joined to it; without a reach the whole
    // square is covered.
    std::vector<CGePoint> outline;
    for (int i = 0; i < 6; ++i) outline.push_back({static_cast<double>(i), 0});
    for (int i = 0; i < 6; ++i) outline.push_back({6, static_cast<double>(i)});
    for (int i = 6; i > 0; --i) outline.push_back({static_cast<double>(i), 6});
    for (int i = 6; i > 0; --i) outline.push_back({0, static_cast<double>(i)});
    SetBoundary(M(), outline);
    M().m_bndDistance = 0.5;
    ASSERT_TRUE(M().Triangulate(nullptr, nullptr, nullptr, 0));
    EXPECT_GT(M().TrianCount(), 0);
    EXPECT_LT(M().TrianCount(), 22);
    for (const CTinTrian* t = M().FirstTrian(); t; t = t->Next()) {
        for (int k = 0; k < 2; ++k) {
            EXPECT_LE(std::hypot(t->P(2)->x - t->P(k)->x, t->P(2)->y - t->P(k)->y), 1.5);
        }
    }
    M().m_bndDistance = 0.0;
    ASSERT_TRUE(M().Triangulate(nullptr, nullptr, nullptr, 0));
    ExpectValidTriangulation(M(), outline, 24);
}

namespace {
int g_calls = 0;
int CancelAtOnce(CTinTriangulator*, uint64_t user) {
    ++g_calls;
    EXPECT_EQ(user, 77u);
    return 0;
}
}  // namespace

TEST_F(Tin, CancelledOrFailedRunLeavesTheModelAsItWas) {
    SetBoundary(M(), kSquare);
    AddInnerPoints(M(), kSquare, 200, 3);
    ASSERT_TRUE(M().Triangulate(nullptr, nullptr, nullptr, 0));
    const int64_t before = M().TrianCount();
    const CTinTrian* first = M().FirstTrian();
    CTinPoint* outside = M().AddPoint(20, 20, 0);
    outside->m_triMark = 5;

    g_calls = 0;
    int64_t used = -1, made = -1;
    EXPECT_FALSE(M().Triangulate(&used, &made, CancelAtOnce, 77));
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(M().TrianCount(), before);
    EXPECT_EQ(M().FirstTrian(), first);
    EXPECT_EQ(outside->m_triMark, 5);

    // A boundary point without usable coordinates fails the preparation.
    M().m_bnd[1]->x = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(M().Triangulate(&used, &made, nullptr, 0));
    EXPECT_EQ(M().TrianCount(), before);
    EXPECT_EQ(outside->m_triMark, 5);

    M().BndClear();
    EXPECT_FALSE(M().Triangulate(&used, &made, nullptr, 0));
    EXPECT_FALSE(M().StepStart());
}

TEST_F(Tin, StepModeEndsWithStepNextFalseAndFinishAddsAll) {
    SetBoundary(M(), kSquare);
    AddInnerPoints(M(), kSquare, 30, 5);
    M().AddPoint(30, 30, 0);
    CTinPoint* a = M().AddPoint(30, 31, 0);
    CTinPoint* b = M().AddPoint(31, 30, 0);
    M().AddTrian(M().GetPointI(34), a, b);  // outside the boundary: stays
    ASSERT_EQ(M().TrianCount(), 1);

    EXPECT_FALSE(M().StepNext());
    EXPECT_FALSE(M().StepFinish());
    ASSERT_TRUE(M().StepStart());
    EXPECT_TRUE(M().InStepMode());
    int steps = 0;
    while (M().StepNext()) ASSERT_LT(++steps, 10000);
    EXPECT_FALSE(M().StepNext());
    EXPECT_EQ(M().TrianCount(), 1);  // nothing committed yet
    const int64_t made = M().StepTriangulator().TriangleCount();
    ASSERT_TRUE(M().StepFinish());
    EXPECT_FALSE(M().InStepMode());
    EXPECT_EQ(made, 2 * 34 - 4 - 2);
    EXPECT_EQ(M().TrianCount(), 1 + made);

    // The run at once gives the same triangles in the same order.
    std::vector<const CTinPoint*> stepped;
    for (const CTinTrian* t = M().FirstTrian()->Next(); t; t = t->Next())
        stepped.insert(stepped.end(), t->Rec().p, t->Rec().p + 3);
    ASSERT_TRUE(M().Triangulate(nullptr, nullptr, nullptr, 0));
    std::vector<const CTinPoint*> atOnce;
    for (const CTinTrian* t = M().FirstTrian()->Next(); t; t = t->Next())
        atOnce.insert(atOnce.end(), t->Rec().p, t->Rec().p + 3);
    EXPECT_EQ(stepped, atOnce);
}

TEST_F(Tin, DegenerateInputEndsWithoutCrash) {
    // Duplicates inside, a collinear row, NaN points and a zero-area boundary.
    SetBoundary(M(), kSquare);
    for (int i = 0; i < 5; ++i) M().AddPoint(5, 5, 1);
    for (int i = 1; i < 10; ++i) M().AddPoint(i, 2, 0);
    M().AddPoint(std::numeric_limits<double>::quiet_NaN(), 3, 0);
    M().AddPoint(4, std::numeric_limits<double>::infinity(), 0);
    int64_t used = 0;
    ASSERT_TRUE(M().Triangulate(&used, nullptr, nullptr, 0));
    EXPECT_EQ(used, 4 + 5 + 9);
    // Four of the five equal points stay out; the rest is a full cover.
    EXPECT_EQ(M().TrianCount(), 2 * (used - 4) - 4 - 2);

    ResetTinModel();
    CTinModel& m = TinModel();
    SetBoundary(m, kSquare);
    std::vector<CTinPoint*> line;
    for (int i = 0; i < 5; ++i) line.push_back(m.AddPoint(i, i, 0));
    m.m_bnd = line;
    m.m_bndDefined = 1;
    EXPECT_TRUE(m.Triangulate(&used, nullptr, nullptr, 0));
    EXPECT_EQ(m.TrianCount(), 0);
}

TEST_F(Tin, APointInsideManyCirclesTakesAllTheirTriangles) {
    // 600 points round a circle and its centre, the centre in the middle of
    // the list: whichever points of the circle went in before it, all their
    // triangles have the circle's circle, so its cavity holds all of them
    // (far more than a cavity usually holds). The result is the fan about
    // the centre, in both insertion orders.
    for (const double reach : {0.0, 1e9}) {
        ResetTinModel();
        CTinModel& m = TinModel();
        constexpr int kRound = 600;
        const CTinPoint* centre = nullptr;
        for (int i = 0; i < kRound; ++i) {
            if (i == kRound / 2) centre = m.AddPoint(0.0, 0.0, 0.0);
            const double a = 2.0 * 3.14159265358979323846 * i / kRound;
            m.AddPoint(100.0 * std::cos(a), 100.0 * std::sin(a), 0.0);
        }
        ASSERT_TRUE(m.BndAuto(0.0));
        m.m_bndDistance = reach;
        int64_t used = 0, made = 0;
        ASSERT_TRUE(m.Triangulate(&used, &made, nullptr, 0)) << reach;
        EXPECT_EQ(used, kRound + 1);
        EXPECT_EQ(made, kRound);
        int64_t withCentre = 0;
        for (const CTinTrian* t = m.FirstTrian(); t; t = t->Next()) withCentre += t->Rec().HasPoint(centre) ? 1 : 0;
        EXPECT_EQ(withCentre, kRound) << reach;
    }
}

TEST_F(Tin, InsertionInRoundsGivesTheTrianglesOfTheCurveOrder) {
    // Without a reach the Delaunay points go in in two rounds (a sample, then
    // the rest); a reach that every triangle meets keeps them along the curve. Points on one circle (grid
    // squares, circles of whole coordinates) and equal points must give the
    // same triangles, in the same order, either way.
    using Set = std::vector<CGePoint>;
    auto grid = [](int side, double step, double offset, int copies) {
        Set s;
        for (int c = 0; c < copies; ++c)
            for (int i = 0; i < side; ++i)
                for (int j = 0; j < side; ++j) s.push_back({offset + i * step, offset + j * step});
        return s;
    };
    Set circles = {{0, 0}};
    for (const int r2 : {25, 625}) {
        for (int x = -25; x <= 25; ++x)
            for (int y = -25; y <= 25; ++y)
                if (x * x + y * y == r2) circles.push_back({double(x), double(y)});
    }
    std::mt19937 rng(11);
    Set uniform;
    std::uniform_real_distribution<double> u(0.0, 100.0);
    for (int i = 0; i < 500; ++i) uniform.push_back({u(rng), u(rng)});
    const std::vector<std::pair<const char*, Set>> sets = {
        {"grid", grid(20, 1.0, 0.0, 1)},
        {"grid, every point twice", grid(12, 1.0, 0.0, 2)},
        {"binary-fraction grid far out", grid(16, 0.25, 1e6, 1)},
        {"decimal grid far out", grid(16, 0.1, 1e5, 1)},
        {"two circles and their centre", circles},
        {"uniform", uniform},
    };
    auto triangles = [](const Set& pts, double reach) {
        ResetTinModel();
        CTinModel& m = TinModel();
        std::map<const CTinPoint*, size_t> index;
        for (size_t i = 0; i < pts.size(); ++i) index[m.AddPoint(pts[i].x, pts[i].y, 0)] = i;
        std::vector<size_t> out;
        if (!m.BndAuto(0.0)) return out;
        m.m_bndDistance = reach;
        if (!m.Triangulate(nullptr, nullptr, nullptr, 0)) return out;
        for (const CTinTrian* t = m.FirstTrian(); t; t = t->Next())
            for (const CTinPoint* p : t->Rec().p) out.push_back(index.at(p));
        return out;
    };
    for (auto [name, pts] : sets) {
        std::shuffle(pts.begin(), pts.end(), rng);  // list order apart from position
        const std::vector<size_t> rounds = triangles(pts, 0.0);
        const std::vector<size_t> curve = triangles(pts, 1e9);
        ASSERT_FALSE(rounds.empty()) << name;
        EXPECT_EQ(rounds, curve) << name;
    }
}

TEST_F(Tin, LatticesGiveTheSameTrianglesWhereverTheyLie) {
    // Coordinates that are all small whole multiples of one unit take the
    // plain determinants; the same lattice moved by a fraction of that unit
    // (every difference, so every sign, unchanged) takes the filtered exact
    // predicates. Squares and circles put many points on one circle, where
    // the earliest point in the list closes each edge: both must make the
    // same triangles in the same order.
    using Set = std::vector<CGePoint>;
    auto square = [](double side) { return Set{{0, 0}, {side, 0}, {side, side}, {0, side}}; };
    auto lattice = [](double from, double step, int n) {
        Set inner;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) inner.push_back({from + i * step, from + j * step});
        return inner;
    };
    Set circles = {{20, 20}};
    for (const int r2 : {25, 169})
        for (int x = -13; x <= 13; ++x)
            for (int y = -13; y <= 13; ++y)
                if (x * x + y * y == r2) circles.push_back({20.0 + x, 20.0 + y});
    struct Case {
        const char* name;
        Set outline, inner;
        double origin, shift;  // the lattice at origin, then at origin + shift
    };
    const std::vector<Case> cases = {
        {"whole units", square(10), lattice(1, 1, 9), 0.0, 0x1p-30},
        {"quarter units a million out", square(2.5), lattice(0.25, 0.25, 9), 1e6, 0x1p-20},
        {"steps of 2 over 5000 units", square(5000), lattice(2000, 2, 12), 0.0, 1.0},
        {"circles", square(40), circles, 0.0, 0x1p-30},
    };
    std::mt19937 rng(5);
    for (const Case& c : cases) {
        Set inner = c.inner;
        std::shuffle(inner.begin(), inner.end(), rng);  // list order apart from position
        auto triangles = [&](double offset) {
            ResetTinModel();
            CTinModel& m = TinModel();
            Set outline = c.outline;
            for (CGePoint& v : outline) v = {v.x + offset, v.y + offset};
            SetBoundary(m, outline);
            for (const CGePoint& p : inner) m.AddPoint(p.x + offset, p.y + offset, 0.0);
            std::map<const CTinPoint*, size_t> index;
            for (const CTinPoint* p = m.FirstPoint(); p; p = p->Next()) index[p] = index.size();
            std::vector<size_t> out;
            int64_t used = 0;
            if (!m.Triangulate(&used, nullptr, nullptr, 0)) return out;
            EXPECT_EQ(m.TrianCount(), 2 * used - 4 - 2) << c.name;
            for (const CTinTrian* t = m.FirstTrian(); t; t = t->Next())
                for (const CTinPoint* p : t->Rec().p) out.push_back(index.at(p));
            return out;
        };
        const std::vector<size_t> plain = triangles(c.origin);
        ASSERT_FALSE(plain.empty()) << c.name;
        EXPECT_EQ(triangles(c.origin + c.shift), plain) << c.name;
    }
}
