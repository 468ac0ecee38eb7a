/*
 * Checks how isolines are cut from triangles, chained into polylines, smoothed and given labels.
 * Three tests fill a model, bring its extents up to date, call GenIsolines and walk the isoline
 * list; the others call the triangle cut, the joiner and the label maker directly. A run replaces
 * the lines of the run before, so they must be read before generating again. The level callback
 * and the label maker leave their results in shared storage, which the tests read straight after
 * the call.
 */
#include "TinTestSupport.h"
#include "geometry/CItemPline.h"
#include "tin/TinIsolines.h"

namespace {
using TinIsolines = TinTest;

struct Level {
    double level;
    int64_t made;
};
// Record only appends, so the test clears this list before the run it checks.
std::vector<Level> g_levels;
int Record(double level, int64_t made, CTinModel*, uint64_t) {
    g_levels.push_back({level, made});
    return 1;
}
// Returning 0 ends the run. The callback comes before its level is cut, so refusing 6.0 leaves the
// lines of 4 and 5 in place.
int StopAtSix(double level, int64_t, CTinModel*, uint64_t) { return level < 6.0 ? 1 : 0; }

// The pointers still belong to the model's list and must not be used after the next GenIsolines.
std::vector<const CItemPline*> Lines(const CTinModel& m) {
    std::vector<const CItemPline*> out;
    for (auto* i = static_cast<const CItemPline*>(m.Isolines().GetHead()); i; i = i->Next()) out.push_back(i);
    return out;
}

// A square hill: a peak in the middle of a ring of eight points.
void Hill(CTinModel& m, double peak) {
    SetBoundary(m, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0.0);
    m.AddPoint(5, 5, peak);
    const double r = 3;
    for (int k = 0; k < 8; ++k) {
        // The extra 0.1 radian turns the ring, so no ring point shares an x or y with the peak: k
        // = 0 gives about (7.99, 5.30) instead of (8, 5).
        const double a = k * 3.14159265358979 / 4 + 0.1;
        // With a peak of 10 the ring stands at 5, so levels 2 and 4 run outside it and levels 6
        // and 8 inside.
        m.AddPoint(5 + r * std::cos(a), 5 + r * std::sin(a), peak / 2);
    }
    m.UpdateExtents();
    ASSERT_TRUE(m.Triangulate(nullptr, nullptr, nullptr, 0));
}
}  // namespace

TEST_F(TinIsolines, LevelsBoldStepAndCallback) {
    // z from 3.2 to 7.9, step 1, bold every 5th: levels 0..7 counted, 4..7 cut.
    CTinPoint* a = M().AddPoint(0, 0, 3.2);
    CTinPoint* b = M().AddPoint(0, 10, 7.9);
    CTinPoint* c = M().AddPoint(10, 5, 5.5);
    M().AddTrian(a, b, c);
    M().UpdateExtents();
    g_levels.clear();
    EXPECT_EQ(M().GenIsolines(Record, 0), 4);
    ASSERT_EQ(g_levels.size(), 4u);
    EXPECT_EQ(g_levels[0].level, 4.0);
    EXPECT_EQ(g_levels[3].level, 7.0);
    // The third report is for level 6, and the two lines made by then are those of 4 and 5: the
    // count excludes the level being announced.
    EXPECT_EQ(g_levels[2].made, 2);
    for (const CItemPline* line : Lines(M())) {
        EXPECT_EQ(TinIsoBold(*line), TinIsoHeight(*line) == 5.0) << TinIsoHeight(*line);
        // A level crosses the only triangle in one segment, so there is nothing to chain and the
        // line has just its two ends.
        EXPECT_EQ(line->m_pline.m_count, 2u);
    }
    EXPECT_EQ(M().GenIsolines(StopAtSix, 0), 2);  // 4 and 5, stopped before 6

    // Bold step 0 from a stream reads as 1: every isoline bold.
    M().m_boldStep = 0;
    EXPECT_EQ(M().GenIsolines(nullptr, 0), 4);
    for (const CItemPline* line : Lines(M())) EXPECT_TRUE(TinIsoBold(*line));
}

TEST_F(TinIsolines, CutAtLevelThroughAVertexAndAlongAnEdge) {
    CTinPoint* a = M().AddPoint(0, 0, 0);
    CTinPoint* b = M().AddPoint(0, 2, 1);
    CTinPoint* c = M().AddPoint(2, 0, 2);
    CTinTrian* t = M().AddTrian(a, b, c);
    CGeLine s;
    // The heights are 0, 1 and 2. Level 1 meets b exactly and lies halfway between a and c, which
    // gives (0, 2) to (1, 0).
    ASSERT_TRUE(t->Rec().CutAtLevel(1.0, s));  // through b to the middle of c-a
    EXPECT_EQ(s.x1, 0.0);
    EXPECT_EQ(s.y1, 2.0);
    EXPECT_EQ(s.x2, 1.0);
    EXPECT_EQ(s.y2, 0.0);
    EXPECT_FALSE(t->Rec().CutAtLevel(2.5, s));
    EXPECT_EQ(s.x1, 0.0);
    EXPECT_FALSE(t->Rec().CutAtLevel(0.0, s));  // only the vertex a
    b->z = 0;
    // z was written straight into the point, so the model must be told before the triangle is cut
    // again.
    M().UpdatePoint(b);
    ASSERT_TRUE(t->Rec().CutAtLevel(0.0, s));  // the horizontal edge a-b
    EXPECT_EQ(s.y1, 0.0);
    EXPECT_EQ(s.y2, 2.0);
}

TEST_F(TinIsolines, ClosedHillsStayClosedWhenSmoothed) {
    Hill(M(), 10);
    M().SetIsoStep(2);
    for (bool smooth : {false, true}) {
        M().SetSmooth(smooth);
        ASSERT_GT(M().GenIsolines(nullptr, 0), 0);
        int closed = 0;
        for (const CItemPline* line : Lines(M())) {
            const double h = TinIsoHeight(*line);
            // Level 0 is the height of the whole boundary and level 10 touches just the peak, so
            // neither is required to form a ring.
            if (h > 0 && h < 10) {
                EXPECT_TRUE(line->m_pline.m_closed) << h;
                closed += line->m_pline.m_closed;
                if (smooth) {
                    // The bound works out at 28 vertices, far above the ring's eight points, so a
                    // line that was left unsmoothed would fail here.
                    EXPECT_GT(line->m_pline.m_count, 8u * 7u / 2u);
                }
            }
        }
        // The second pass counts 4 again and not 8 because GenIsolines drops the lines of the
        // first.
        EXPECT_EQ(closed, 4);  // levels 2, 4, 6, 8
    }
}

TEST_F(TinIsolines, SameLinesWhereverThePointsLieInMemory) {
    // A run finds each corner's copy from the point's address: points made
    // among many other objects give the lines that points made one after
    // another give.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(0.0, 100.0);
    std::vector<CGePoint> at(500);
    for (CGePoint& p : at) p = {u(rng), u(rng)};
    // Each isoline becomes one row: height, bold flag, closed flag, then x and y of its vertices.
    // Comparing two results therefore also compares the order of the lines and of their vertices,
    // without tolerance.
    auto lines = [&](CTinModel& m) {
        m.UpdateExtents();
        // EXPECT is needed here, as the ASSERT macros do not compile in a function that returns a
        // value.
        EXPECT_TRUE(m.BndAuto(0.0));
        EXPECT_TRUE(m.Triangulate(nullptr, nullptr, nullptr, 0));
        m.SetIsoStep(1.5);
        EXPECT_GT(m.GenIsolines(nullptr, 0), 10);
        std::vector<std::vector<double>> out;
        for (auto* i = static_cast<const CItemPline*>(m.Isolines().GetHead()); i; i = i->Next()) {
            out.push_back({TinIsoHeight(*i), double(TinIsoBold(*i)), double(i->m_pline.m_closed)});
            for (const CGeVertex* v = i->m_pline.GetFirst(); v; v = v->Next()) {
                out.back().push_back(v->x);
                out.back().push_back(v->y);
            }
        }
        return out;
    };
    auto height = [](const CGePoint& p) { return 20.0 * std::sin(p.x / 9.0) + p.y / 7.0; };
    // 300 points 300 objects apart and 500 points 20 apart: the blocks of
    // the copy narrow from 256 addresses to 16 and to 1.
    for (const auto& [count, spread] : {std::pair{300, 300}, std::pair{500, 20}}) {
        CTinModel dense, sparse, filler;
        for (int i = 0; i < count; ++i) dense.AddPoint(at[i].x, at[i].y, height(at[i]));
        for (int i = 0; i < count; ++i) {
            sparse.AddPoint(at[i].x, at[i].y, height(at[i]));
            // The filler is never triangulated; its points are made between those of sparse to
            // push them apart in memory.
            for (int k = 0; k < spread; ++k) filler.AddPoint(0, 0, 0);
        }
        EXPECT_EQ(lines(sparse), lines(dense)) << count;
    }
}

TEST_F(TinIsolines, JoinerMatchesTheKernelChaining) {
    std::mt19937 rng(4);
    std::uniform_int_distribution<int> u(0, 6);
    for (int round = 0; round < 20; ++round) {
        std::vector<CGeLine> segs;
        CWvList kernel;
        // Forty segments have 80 ends on only 49 grid positions, so many ends must meet; repeated
        // and zero-length segments can turn up as well.
        for (int i = 0; i < 40; ++i) {
            CGeLine l{double(u(rng)), double(u(rng)), double(u(rng)), double(u(rng))};
            // In odd rounds the second end moves by half the tolerance of 1e-4, so ends that met
            // exactly now meet only within the tolerance.
            if (round % 2) l.x2 += 5e-5;
            segs.push_back(l);
            kernel.Add(new CItemLine(l));
        }
        CWvList mine;
        TinJoinSegments(segs, 1e-4, mine);
        auto* item = static_cast<CItemPline*>(mine.GetHead());
        // ChainSegments hands out one chain a call, and the call that returns false still delivers
        // the last one. That is why the flag is tested only after the chain has been compared.
        for (bool more = true; more;) {
            CGePolyline chain;
            uint64_t count = 0;
            more = ChainSegments(kernel, chain, 1e-4, count);
            ASSERT_NE(item, nullptr);
            ASSERT_EQ(item->m_pline.m_count, chain.m_count);
            EXPECT_EQ(item->m_pline.m_closed, chain.m_closed);
            for (CGeVertex *a = item->m_pline.GetFirst(), *b = chain.GetFirst(); a && b; a = a->Next(), b = b->Next()) {
                EXPECT_EQ(a->x, b->x);
                EXPECT_EQ(a->y, b->y);
            }
            item = item->Next();
        }
        // Every joined line must have been matched by now; one left over means that the joiner
        // made more lines than the kernel.
        EXPECT_EQ(item, nullptr);
    }
}

TEST_F(TinIsolines, LabelCounts) {
    // The rows sit on both sides of the limits: an open line gains its third label at 6 vertices,
    // a closed one its second at 8. A single vertex still gets the two labels of a short open
    // line.
    const struct {
        int vertices;
        bool closed;
        int64_t labels;
    } cases[] = {{5, false, 2}, {6, false, 3}, {7, true, 1}, {8, true, 2}, {1, false, 2}};
    for (const auto& c : cases) {
        CGePolyline line;
        for (int i = 0; i < c.vertices; ++i) line.AddPoint(i, (i % 2) * 0.5, 0);
        line.m_closed = c.closed;
        EXPECT_EQ(MakeIsoLabels(line), c.labels) << c.vertices;
        // IsoLabels holds the result of the latest MakeIsoLabels, so it is read before the next
        // line is labelled.
        EXPECT_EQ(IsoLabels().count, c.labels);
    }
    // An open line running right to left: labels turned to read left to right.
    CGePolyline back;
    for (int i = 0; i < 6; ++i) back.AddPoint(10 - i, 0, 0);
    ASSERT_EQ(MakeIsoLabels(back), 3);
    const TinIsoLabels& t = IsoLabels();
    // The line itself points along 180 degrees; the label is turned round to 0.
    EXPECT_NEAR(t.labels[0].angle, 0.0, 1e-12);
    EXPECT_EQ(t.labels[0].kind, kTinLabelStarts);
    EXPECT_EQ(t.labels[1].kind, kTinLabelEnds);
    EXPECT_EQ(t.labels[1].x, 5.0);
    EXPECT_EQ(t.labels[2].kind, kTinLabelCentred);
    EXPECT_EQ(t.labels[2].x, 7.5);  // between vertices 2 and 3
}
