/*
 * Exercises the surface model from its points up: searches, point texts, triangle lookup,
 * sections, deletions, edge swaps, fill ranges, settings and numbered properties. Tests work
 * mainly on the fixture's model M(), and ResetTinModel gives a fresh one where a test needs a
 * second setup. Points and triangles are held by pointer, so several tests check which pointers
 * stay good after deletions or a move to another store. The triangle grid is derived data that a
 * triangle change discards, and the crossings found by InterLine have to exist before
 * InterGetPoint can read them.
 */
#include <cstring>
#include <string>

#include "TinTestSupport.h"
#include "database/props/DrPropValue.h"
#include "database/tests/DatabaseTestSupport.h"
#include "geometry/CGeLine.h"
#include "tin/TinProps.h"

namespace {
using TinModelTest = TinTest;

}  // namespace

TEST_F(TinModelTest, NearPointUsesManhattanDistanceAndTheEarlierOfEqualOnes) {
    EXPECT_EQ(M().GetNearPoint(0, 0), nullptr);
    CTinPoint* a = M().AddPoint(1, 1, 0);   // |dx| + |dy| = 2
    CTinPoint* b = M().AddPoint(0, -2, 0);  // 2 as well
    M().AddPoint(1.5, 0, 0);                // Euclidean nearest, Manhattan 1.5
    // The Manhattan distances are 2, 2 and 1.5, so the third point wins. By straight-line distance
    // a would win, at about 1.41.
    EXPECT_EQ(M().GetNearPoint(0, 0)->x, 1.5);
    // Index 2 is the third point added. Without it a and b tie at 2, and a wins because it was
    // added first.
    M().DelPoint(M().GetPointI(2));
    EXPECT_EQ(M().GetNearPoint(0, 0), a);
    EXPECT_NE(M().GetNearPoint(0, 0), b);
    EXPECT_EQ(M().FindPointNear(0.1, -1.9, 0.2), b);
    EXPECT_EQ(M().FindPointInRect(CGeRect{0.5, 0.5, 1.5, 1.5}), a);
    EXPECT_EQ(M().FindPointInRect(CGeRect{1, 1, 2, 2}), nullptr);  // on the edge: not strictly inside
}

TEST_F(TinModelTest, PointTextsAndUserFields) {
    CTinPoint* p = M().AddPoint2(u"P1", 0, 0, 0, 0, u"first");
    EXPECT_EQ(p->Name(), u"P1");
    EXPECT_EQ(p->Description(), u"first");
    // 99 characters is the longest name kept. One more is not cut to fit: the name ends up empty,
    // and the old one is lost too.
    p->SetName(std::u16string(99, u'a'));
    EXPECT_EQ(p->Name().size(), 99u);
    p->SetName(std::u16string(100, u'a'));
    EXPECT_TRUE(p->Name().empty());

    EXPECT_TRUE(p->SetUserField(2, u"two"));
    // Writing one field lays out all ten, divided by nine line feeds: two before field 2 and seven
    // after it.
    EXPECT_EQ(p->UserText(), u"\n\ntwo\n\n\n\n\n\n\n");
    char16_t buf[32];
    EXPECT_TRUE(p->GetUserField(2, buf, 32));
    EXPECT_EQ(std::u16string(buf), u"two");
    // The size counts bytes, not characters: "two" and its terminator are 4 units of 2 bytes, so 8
    // is just enough and 7 is refused.
    EXPECT_TRUE(p->GetUserField(2, buf, 8));
    EXPECT_FALSE(p->GetUserField(2, buf, 7));
    // Fields are numbered 0 to 9.
    EXPECT_FALSE(p->GetUserField(10, buf, 32));
    EXPECT_FALSE(p->SetUserField(1, std::u16string(32, u'x')));

    // A text whose line is 32 characters long does not split: nothing changes.
    p->SetUserText(std::u16string(32, u'y'));
    EXPECT_FALSE(p->SetUserField(0, u"z"));
    EXPECT_EQ(p->UserText(), std::u16string(32, u'y'));
    p->SetUserText(std::u16string(10, u'\n'));  // an eleventh field would begin
    EXPECT_FALSE(p->GetUserField(0, buf, 32));

    // The four texts share one block: clearing one keeps the others, a copy
    // takes all four, and clearing the last leaves the point without texts.
    p->SetFileName(u"a.jpg");
    p->SetUserText(u"");
    p->SetName(u"");
    EXPECT_EQ(p->Description(), u"first");
    EXPECT_EQ(p->FileName(), u"a.jpg");
    CTinPoint* q = M().AddPoint(1, 1, 1);
    q->SetName(u"Q");
    // The copy replaces all of q's texts, the empty ones included, so the name Q disappears.
    q->CopyFrom(*p);
    EXPECT_TRUE(q->Name().empty());
    EXPECT_EQ(q->Description(), u"first");
    EXPECT_EQ(q->FileName(), u"a.jpg");
    p->SetDescription(u"");
    p->SetFileName(u"");
    EXPECT_TRUE(p->Description().empty() && p->FileName().empty() && p->UserText().empty());
    // q holds its own copy of the texts, so clearing them in p leaves q as it was.
    EXPECT_EQ(q->FileName(), u"a.jpg");
    // Lengths from 65,535 on are stored in their long form; a text may come
    // from the block it replaces.
    for (size_t length : {65534u, 65535u, 70000u}) {
        q->SetUserText(std::u16string(length, u'u'));
        EXPECT_EQ(q->UserText(), std::u16string(length, u'u'));
        EXPECT_EQ(q->FileName(), u"a.jpg");
        EXPECT_EQ(q->Description(), u"first");
    }
    // The user text is 70,000 characters long after the last pass, so this takes its final ten.
    q->SetDescription(q->UserText().substr(69990));
    EXPECT_EQ(q->Description(), std::u16string(10, u'u'));
    EXPECT_EQ(q->UserText().size(), 70000u);

    // An index must be below the colour count: 1 is refused while the count is 1, and 2 is
    // accepted once it is 3.
    EXPECT_FALSE(p->SetColourIndex(1));  // one point colour at start
    EXPECT_TRUE(M().SetColourCount(3));
    EXPECT_TRUE(p->SetColourIndex(2));
    EXPECT_FALSE(M().SetColourCount(31));
}

TEST_F(TinModelTest, NamesReadInBulkFollowTheirPointsToAnotherStore) {
    // Enough names for several text pages; taken over, they outlive the
    // store they were read into.
    TinPointStore into;
    std::vector<CTinPoint*> points;
    {
        TinPointStore from;
        for (int i = 0; i < 30000; ++i) {
            CTinPoint* p = from.Append(i, 0, 0);
            const std::string number = std::to_string(i);
            // The digits are plain ASCII, so widening them one by one gives valid UTF-16.
            from.SetReadName(*p, u"P" + std::u16string(number.begin(), number.end()));
            points.push_back(p);
        }
        // Point 7 was already named P7 in the loop; the overlong name removes that instead of
        // leaving it.
        from.SetReadName(*points[7], std::u16string(100, u'x'));  // too long: no name, as SetName
        // The points change owner but not address, so the pointers collected above still work
        // after the first store is destroyed.
        into.TakeAll(from);
    }
    EXPECT_EQ(points[0]->Name(), u"P0");
    EXPECT_TRUE(points[7]->Name().empty());
    EXPECT_EQ(points[29999]->Name(), u"P29999");
    // Taking out an early point must not move the later ones: the last is still found under its
    // old pointer.
    into.Remove(points[1]);
    EXPECT_EQ(into.Find(points[29999]), points[29999]);
}

TEST_F(TinModelTest, PointOnATriangleEdgeHasNoElevation) {
    MakeGrid(M(), 2);
    double z = 0;
    EXPECT_TRUE(M().GetZ(0.25, 0.75, &z));
    // The grid's heights follow z = x + 2y, here 0.25 + 2 * 0.75 = 1.75.
    EXPECT_NEAR(z, 0.25 + 1.5, 1e-12);
    EXPECT_FALSE(M().GetZ(0.5, 0.5, &z));  // on the diagonal
    EXPECT_FALSE(M().GetZ(1.0, 0.3, &z));  // on a grid line
    // Outside the surface the answer is false, and the caller may pass no place for z.
    EXPECT_FALSE(M().GetZ(-0.1, 0.3, nullptr));
    // A negative signed area means clockwise corners, the order that the grid's triangles are
    // expected to have.
    for (const CTinTrian* t = M().FirstTrian(); t; t = t->Next()) EXPECT_LT(t->SignedArea(), 0.0);
}

TEST_F(TinModelTest, TriangleGridNeedsThreeThousandTriangles) {
    MakeGrid(M(), 38);  // 2888 triangles
    // 2 * 38 * 38 is 2888, and 111 copies of one corner triangle bring the count to 2999, one
    // short of the limit. The copies lie far from the position looked up below.
    for (int i = 0; i < 111; ++i) M().AddTrian(M().GetPointI(0), M().GetPointI(1), M().GetPointI(40));
    ASSERT_EQ(M().TrianCount(), 2999);
    EXPECT_FALSE(M().BuildTrianGrid());
    EXPECT_FALSE(M().HasGrid());
    // Lookup does not depend on the grid; without one it still finds the triangle.
    EXPECT_NE(M().FindTrian(10.25, 10.75), nullptr);

    ResetTinModel();
    MakeGrid(M(), 40);  // 3200 triangles
    int64_t cells = 0, reported = 0;
    // The first kind of call passes the number of cells, and the others are counted one by one.
    // The lambda captures nothing so that it converts to a plain function pointer; its results
    // travel through the user pointer.
    auto progress = [](int64_t v, bool total, void* user) {
        auto* c = static_cast<int64_t*>(user);
        if (total) c[0] = v;
        else ++c[1];
    };
    int64_t counts[2] = {};
    ASSERT_TRUE(M().BuildTrianGrid(progress, counts));
    cells = counts[0];
    reported = counts[1];
    EXPECT_GT(cells, 1);
    EXPECT_EQ(reported, cells);
    // Cell numbers run from 0 to cells - 1, and the first number past the end gives null.
    EXPECT_NE(M().GetGridCell(cells - 1), nullptr);
    EXPECT_EQ(M().GetGridCell(cells), nullptr);
    // Every position finds the same triangle with and without the grid.
    std::mt19937 rng(1);
    // The range reaches one unit beyond the 40 by 40 surface on each side, so misses can be
    // compared as well as hits.
    std::uniform_real_distribution<double> u(-1, 41);
    std::vector<std::pair<double, double>> probes;
    std::vector<const CTinTrian*> withGrid;
    for (int i = 0; i < 500; ++i) {
        probes.push_back({u(rng), u(rng)});
        withGrid.push_back(M().FindTrian(probes.back().first, probes.back().second));
    }
    M().DropTrianGrid();
    for (size_t i = 0; i < probes.size(); ++i) EXPECT_EQ(M().FindTrian(probes[i].first, probes[i].second), withGrid[i]);
    // Any triangle change drops the grid.
    ASSERT_TRUE(M().BuildTrianGrid());
    M().DelTrian(M().FirstTrian());
    EXPECT_FALSE(M().HasGrid());
}

TEST_F(TinModelTest, HandlesFollowTheirTrianglesThroughDeletionsGridAndStream) {
    MakeGrid(M(), 80);  // 12,800 triangles
    // What a surviving triangle looked like before the deletions, to be compared with what its
    // handle gives afterwards.
    struct Kept {
        CTinTrian* handle;
        CTinPoint* p[3];
        int64_t index;
    };
    std::vector<CTinTrian*> all;
    for (CTinTrian* t = M().FirstTrian(); t; t = t->Next()) all.push_back(t);
    ASSERT_EQ(all.size(), 12800u);
    // One at a time, two of every three: the gaps are closed on the way.
    std::vector<Kept> kept;
    for (size_t i = 0; i < all.size(); ++i) {
        // Triangles 0, 3, 6 and so on stay, 4267 of the 12,800. Their corners are noted while the
        // deletions are still going on around them.
        if (i % 3 == 0)
            kept.push_back({all[i], {all[i]->P(0), all[i]->P(1), all[i]->P(2)}, all[i]->Index()});
        else
            ASSERT_TRUE(M().DelTrian(all[i]));
    }
    EXPECT_EQ(M().TrianOf(all[1]), nullptr);
    EXPECT_FALSE(M().DelTrian(all[1]));  // a stale handle is refused, not followed
    ASSERT_EQ(M().TrianCount(), static_cast<int64_t>(kept.size()));
    size_t i = 0;
    for (CTinTrian* t = M().FirstTrian(); t; t = t->Next(), ++i) {
        ASSERT_LT(i, kept.size());
        // The survivors must keep both their handles and their order in the list.
        ASSERT_EQ(t, kept[i].handle);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(t->P(k), kept[i].p[k]);
        // Deleting does not renumber: the second survivor still has the index it had as the fourth
        // triangle.
        EXPECT_EQ(t->Index(), kept[i].index);
    }
    EXPECT_EQ(i, kept.size());

    // A grid built now names the survivors by list position: read back, it
    // finds the triangles over the same points.
    ASSERT_TRUE(M().BuildTrianGrid());
    const std::vector<uint8_t> bytes = StreamBytes(M());
    CTinModel copy;
    CWvStream in;
    // The stream gets a writable copy, which has to outlive the reading.
    std::vector<uint8_t> buffer = bytes;
    in.OpenMemory(buffer.data(), buffer.size());
    ASSERT_TRUE(copy.ReadStream(in));
    ASSERT_TRUE(copy.HasGrid());
    // The two models have different point objects, so corners are compared by place in the point
    // list. One map serves both models because their addresses differ; the counter starts again at
    // 0 for the second.
    std::map<const CTinPoint*, int64_t> position;
    int64_t n = 0;
    for (const CTinPoint* p = M().FirstPoint(); p; p = p->Next()) position[p] = n++;
    n = 0;
    for (const CTinPoint* p = copy.FirstPoint(); p; p = p->Next()) position[p] = n++;
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(0, 80);
    int found = 0;
    for (int k = 0; k < 400; ++k) {
        const double x = u(rng), y = u(rng);
        const CTinTrian* a = M().FindTrian(x, y);
        const CTinTrian* b = copy.FindTrian(x, y);
        ASSERT_EQ(a == nullptr, b == nullptr);
        if (!a) continue;
        ++found;
        for (int c = 0; c < 3; ++c) EXPECT_EQ(position[a->P(c)], position[b->P(c)]);
    }
    EXPECT_GT(found, 100);
    // Read back, triangles are numbered by position.
    M().RenumTrians();
    EXPECT_EQ(FirstDifference(StreamBytes(copy), StreamBytes(M())), -1);
}

TEST_F(TinModelTest, InterLineReportsASharedEdgeOnce) {
    MakeGrid(M(), 2);
    // Along y = 0.5 from x = -1 to 3: crosses the grid lines x = 0, 1, 2 and
    // the diagonals of the two lower cells.
    EXPECT_EQ(M().InterLine(-1, 0.5, 3, 0.5), 5);
    double x, y, z;
    ASSERT_TRUE(M().InterGetPoint(0, x, y, z));
    EXPECT_DOUBLE_EQ(x, 0.0);
    EXPECT_NEAR(z, 1.0, 1e-12);  // z = x + 2y
    // Crossings are numbered along the line from its start, so number 1 is the first diagonal and
    // number 4 the last grid line.
    ASSERT_TRUE(M().InterGetPoint(1, x, y, z));
    EXPECT_DOUBLE_EQ(x, 0.5);
    ASSERT_TRUE(M().InterGetPoint(4, x, y, z));
    EXPECT_DOUBLE_EQ(x, 2.0);
    EXPECT_FALSE(M().InterGetPoint(5, x, y, z));
    // A failed call still writes its outputs: x held 2 and is now 0.
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(M().InterLine(5, 5, 6, 6), 0);
}

TEST_F(TinModelTest, DeletingPointsTakesTheirTrianglesAndTheBoundary) {
    MakeGrid(M(), 2);
    CTinPoint* centre = M().GetPointI(4);
    CTinPoint* corner = M().GetPointI(0);
    // The nine points are numbered in rows of three, so 0, 6, 8 and 2 go round the square's
    // corners.
    M().m_bnd = {corner, M().GetPointI(6), M().GetPointI(8), M().GetPointI(2)};
    M().m_bndDefined = 1;
    // The diagonals run from lower left to upper right, so six of the eight triangles touch the
    // centre. The two left are in the other corners.
    EXPECT_EQ(M().DelTriansOfPoint(centre), 6);
    EXPECT_EQ(M().TrianCount(), 2);
    EXPECT_TRUE(M().DelPoint(centre));
    EXPECT_EQ(M().PointCount(), 8);
    EXPECT_EQ(M().BndCount(), 4);
    // The centre was not a boundary point, so the boundary outlived it. Losing a corner clears the
    // whole boundary rather than leaving three points.
    EXPECT_TRUE(M().DelPoint(corner));
    EXPECT_EQ(M().BndCount(), 0);
    EXPECT_EQ(M().m_bndDefined, 0);
    EXPECT_EQ(M().TrianCount(), 2);  // the corner's triangles went with the centre

    ResetTinModel();
    CTinPoint* a = M().AddPoint(0, 0, 0);
    M().AddPoint(0.05, -0.05, 0);   // duplicate of a
    CTinPoint* c = M().AddPoint(0.15, 0, 0);  // near the duplicate only: kept
    M().AddPoint(0.2, 0.05, 0);     // duplicate of c
    M().AddPoint(5, 5, 0);
    M().AddTrian(a, c, M().GetPointI(1));
    // Points are measured against those already kept. c is 0.15 from a, beyond the tolerance, and
    // its nearer neighbour is itself dropped, so c stays and then absorbs the fourth point.
    EXPECT_EQ(M().DelDupPoints(0.1), 2);
    EXPECT_EQ(M().PointCount(), 3);
    // The triangle had the dropped second point as a corner, so it goes too.
    EXPECT_EQ(M().TrianCount(), 0);
    EXPECT_EQ(M().DelDupPoints(0.1), 0);
}

TEST_F(TinModelTest, SwapEdgeFlipsOnlyAConvexQuadrilateral) {
    CTinPoint* a = M().AddPoint(0, 0, 0);
    CTinPoint* b = M().AddPoint(0, 1, 0);
    CTinPoint* c = M().AddPoint(1, 1, 0);
    CTinPoint* d = M().AddPoint(1, 0, 0);
    CTinTrian* t1 = M().AddTrian(a, b, c);
    CTinTrian* t2 = M().AddTrian(a, c, d);
    // The square is first split along a-c and afterwards along b-d. Both handles stay in use and,
    // as the areas below show, both triangles keep their clockwise order.
    ASSERT_TRUE(M().SwapEdge(t1, t2));
    EXPECT_FALSE(t1->HasEdge(a, c));
    EXPECT_TRUE(t1->HasEdge(b, d));
    EXPECT_TRUE(t2->HasEdge(b, d));
    EXPECT_LT(t1->SignedArea(), 0.0);
    EXPECT_LT(t2->SignedArea(), 0.0);
    // A kite whose diagonals cross near an end is refused.
    c->x = 0.1;
    // The shared edge b-d lies on x + y = 1, and c now has x + y = 0.2, on the same side as a. The
    // line a-c no longer crosses the edge, so a swap would give overlapping triangles.
    c->y = 0.1;
    // The coordinates were changed directly in the point, so the model is brought up to date
    // before it judges the shape.
    M().Update();
    EXPECT_FALSE(M().SwapEdge(t1, t2));
}

TEST_F(TinModelTest, FillRanges) {
    M().AddPoint(0, 0, 0.5);
    M().AddPoint(1, 0, 3.2);
    M().UpdateExtents();
    ASSERT_TRUE(M().SetFillStep(1.0));
    std::vector<std::pair<double, double>> ranges;
    for (auto* r = static_cast<const CFillRange*>(M().FillRanges().GetHead()); r; r = r->Next()) {
        ranges.push_back({r->m_from, r->m_to});
    }
    // Limits fall on multiples of the step, and the outer two are cut to the lowest and highest z,
    // 0.5 and 3.2.
    EXPECT_EQ(ranges, (std::vector<std::pair<double, double>>{{0.5, 1}, {1, 2}, {2, 3}, {3, 3.2}}));
    // A shared limit belongs to the range above it, while the very top still belongs to the last
    // range.
    EXPECT_EQ(M().FindFillRange(1.0)->m_from, 1.0);
    EXPECT_EQ(M().FindFillRange(3.2)->m_from, 3.0);
    EXPECT_EQ(M().FindFillRange(3.3), nullptr);
    EXPECT_FALSE(M().SetFillStep(-1));
    // Zero is a valid step that switches the ranges off and empties the list; a negative one is
    // refused.
    EXPECT_TRUE(M().SetFillStep(0));
    EXPECT_EQ(M().m_fillStep, 0.0);
    EXPECT_TRUE(M().FillRanges().IsEmpty());
    EXPECT_FALSE(M().SetFillStep(1e-9));  // far too many ranges
    // Both points are now at 0.5. A flat model accepts the step but has no height to divide, so
    // the list stays empty.
    M().GetPointI(1)->z = 0.5;
    M().UpdateExtents();
    EXPECT_TRUE(M().SetFillStep(1));
    EXPECT_TRUE(M().FillRanges().IsEmpty());
}

TEST_F(TinModelTest, DefaultsAndSettings) {
    EXPECT_EQ(M().m_magic, kTinMagic);
    EXPECT_EQ(M().m_palette[0][0], 0);
    EXPECT_EQ(M().m_palette[2][0], 255);
    EXPECT_EQ(M().m_palette[0][128], 43);
    EXPECT_EQ(M().m_palette[1][128], 254);
    EXPECT_EQ(M().m_palette[2][128], 41);
    EXPECT_EQ(M().m_palette[0][255], 255);
    EXPECT_EQ(M().m_palette[1][64], 151);
    // Its colour table: blue, green, red, 0.
    for (int i : {0, 64, 128, 255}) {
        const uint8_t expected[4] = {M().m_palette[2][i], M().m_palette[1][i], M().m_palette[0][i], 0};
        EXPECT_EQ(std::memcmp(M().m_fillColours[i], expected, 4), 0) << i;
    }
    EXPECT_EQ(M().GetProjectText(kTinPrjName), u"PrjName");
    M().SetProjectText(kTinUrl, std::u16string(200, u'u'));
    // Project texts are cut to their field, 127 or 31 characters here, unlike point names, which
    // are dropped when too long.
    EXPECT_EQ(M().GetProjectText(kTinUrl).size(), 127u);
    M().SetProjectText(kTinVersion, std::u16string(40, u'v'));
    EXPECT_EQ(M().GetProjectText(kTinVersion).size(), 31u);
    EXPECT_FALSE(M().SetIsoStep(0));
    EXPECT_FALSE(M().SetBoldStep(11));
    EXPECT_TRUE(M().SetBoldStep(2));
    uint32_t colour = 0;
    // There is one colour at the start, so index 1 fails, yet the output is still set to 255.
    EXPECT_FALSE(M().GetColour(1, colour));
    EXPECT_EQ(colour, 255u);
}

TEST_F(TinModelTest, PropertyHandlers) {
    DrPropValue s;
    MakeGrid(M(), 1);
    ASSERT_TRUE(M().GetPropValue(1815, s));
    EXPECT_EQ(s.intValue, 2);
    ASSERT_TRUE(M().GetPropValue(1811, s));
    EXPECT_EQ(s.doubleValue, 1.0);
    ASSERT_TRUE(M().GetPropValue(1827, s));  // triangle indices
    EXPECT_TRUE(s.boolValue);
    s.boolValue = false;
    EXPECT_EQ(M().SetPropValue(1827, AsPut(s, kPropBool)), 1);
    EXPECT_EQ(M().m_switches[kTinShowTrianIndices], 0);
    s.doubleValue = -1;
    // A result of 1 means that the property number was dealt with, not that the value was taken:
    // the step is still 1.
    EXPECT_EQ(M().SetPropValue(1851, AsPut(s, kPropDouble)), 1);  // handled, value ignored
    EXPECT_EQ(M().m_isoStep, 1.0);
    s.intValue = 3;
    EXPECT_EQ(M().SetPropValue(1842, AsPut(s, kPropInt)), 0);  // slot not below the count
    // 1841 sets the colour count to 3. Slot 3 is still out of range after that, and slot 2 is the
    // highest that 1842 accepts.
    EXPECT_EQ(M().SetPropValue(1841, AsPut(s, kPropInt)), 1);
    EXPECT_EQ(M().SetPropValue(1842, AsPut(s, kPropInt)), 0);
    s.intValue = 2;
    EXPECT_EQ(M().SetPropValue(1842, AsPut(s, kPropInt)), 1);
    s.intValue = 0x123456;
    // 1843 works on the slot chosen through 1842, so the order of these calls matters.
    EXPECT_EQ(M().SetPropValue(1843, AsPut(s, kPropInt)), 1);
    ASSERT_TRUE(M().GetPropValue(1843, s));
    EXPECT_EQ(s.intValue, 0x123456);
    s.SetString(u"Survey");
    EXPECT_EQ(M().SetPropValue(1861, AsPut(s, kPropString)), 1);
    EXPECT_EQ(M().GetProjectText(kTinPrjName), u"Survey");
    EXPECT_FALSE(M().GetPropValue(1899, s));
    // Without its magic number the model refuses reads and writes alike, even for properties that
    // worked above. It is restored below because the rest of the test needs the model.
    M().m_magic = 0;
    EXPECT_FALSE(M().GetPropValue(1815, s));
    EXPECT_EQ(M().SetPropValue(1851, AsPut(s, kPropDouble)), 0);
    M().m_magic = kTinMagic;

    CTinPoint* p = M().GetPointI(3);
    ASSERT_TRUE(TinPointGetProp(p, 701, s));
    EXPECT_EQ(s.intValue, 3);
    s.SetString(u"a.jpg");
    EXPECT_EQ(TinPointSetProp(p, 708, AsPut(s, kPropString)), 1);
    M().SetProjectText(kTinPointFolder, u"/data");
    ASSERT_TRUE(TinPointGetProp(p, 709, s));
    // 709 joins the project's point folder and the file name. A backslash goes between them unless
    // the folder already ends in a slash, as in the next case.
    EXPECT_EQ(std::u16string(s.stringValue), u"/data\\a.jpg");
    M().SetProjectText(kTinPointFolder, u"/");
    ASSERT_TRUE(TinPointGetProp(p, 709, s));
    EXPECT_EQ(std::u16string(s.stringValue), u"/a.jpg");
    s.SetString(u"field");
    EXPECT_EQ(TinPointSetProp(p, 713, AsPut(s, kPropString)), 1);
    ASSERT_TRUE(TinPointGetProp(p, 713, s));
    EXPECT_EQ(std::u16string(s.stringValue), u"field");
    // The property functions accept a pointer to another kind of object and must recognise it: a
    // triangle is refused, and so is null.
    EXPECT_FALSE(TinPointGetProp(M().FirstTrian(), 701, s));  // not a point
    EXPECT_EQ(TinPointSetProp(nullptr, 702, AsPut(s, kPropDouble)), 0);
}
