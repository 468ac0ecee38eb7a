// The exported vertex functions of polylines, multilines, road plans and
// Bezier curves: handle and owner checks, queries, the point-list loaders
// and the road-plan file.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CreateTestSupport.h"
#include "api/paint/CMpgon.h"
#include "api/paint/CPtsBuffer.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "entities/EntityClasses.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/civil/DrDbRPlan.h"
#include "entities/shapes/DrDbBezier.h"
#include "entities/shapes/DrDbMline.h"
#include "geometry/GeAngle.h"
#include "sys/tests/temp_folder.h"

namespace {

// Adds a ready-made square and file helpers to the creation fixture, whose model block receives
// the entities the tests make.
class VertexApi : public CreateApiTest {
protected:
    // A finished square polyline (0, 0)-(10, 10).
    DrDbPolyline* Square(bool closed) {
        // Vertices added without a polyline collect in a pending list, which drBlockAddPolyline
        // then takes over as the new polyline. Their order is the outline, so no other pending
        // vertex may be added in between.
        for (CGePoint p : {CGePoint{0, 0}, CGePoint{10, 0}, CGePoint{10, 10}, CGePoint{0, 10}})
            drPlineAddVer(nullptr, nullptr, p.x, p.y);
        return static_cast<DrDbPolyline*>(drBlockAddPolyline(model, 0, closed, 0));
    }
    static std::string TempPath(const char* name) {
        // One folder serves every call in the process and is made at the first one; the tests
        // remove their own files from it.
        static const os::testing::TempFolder folder;
        return (folder / (std::string("apient_vertex_") + name)).string();
    }
    // Widens byte by byte, which is right for plain ASCII paths.
    static std::u16string U16(const std::string& s) { return std::u16string(s.begin(), s.end()); }
};

TEST_F(VertexApi, WalkingAndHandleChecks) {
    DrDbPolyline* p = Square(true);
    ASSERT_NE(p, nullptr);
    DrHandle first = drPlineGetFirstVer(p);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(drPlineGetNextVer(p, first), drPlineGetVer(p, 1));
    EXPECT_EQ(drPlineGetPrevVer(p, first), nullptr);
    EXPECT_EQ(drPlineGetLastVer(p), drPlineGetVer(p, 3));
    // Index 4 is one past the last vertex. -1 gives null too; it does not mean the last one as it
    // does for drTIN_BndGetPoint.
    EXPECT_EQ(drPlineGetVer(p, 4), nullptr);
    EXPECT_EQ(drPlineGetVer(p, -1), nullptr);
    // The probe is about 0.071 from the corner (10, 10), inside the 0.1 allowed. The next one is
    // exactly 0.5 away with a radius of 0.5 and finds nothing.
    EXPECT_EQ(drPlineGetVerPt(p, 10.05, 9.95, 0.1), drPlineGetVer(p, 2));
    EXPECT_EQ(drPlineGetVerPt(p, 10.5, 10, 0.5), nullptr);  // strictly within

    // A vertex of another polyline, a road-plan record, a polyline given as
    // a multiline: all refused.
    DrDbPolyline* other = Square(false);
    EXPECT_EQ(drPlineGetNextVer(other, first), nullptr);
    EXPECT_EQ(drPlineAddVer(other, first, 1, 1), nullptr);
    DrHandle plan = drBlockAddRPlan(model);
    DrHandle rec = drRPlanAddVer(plan, 0, 0);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(drPlineAddVerDir(p, rec, 0, 1), nullptr);
    EXPECT_EQ(drMlineGetFirstVer(p), nullptr);
    EXPECT_EQ(drPlineGetFirstVer(plan), nullptr);

    // Inserting after a vertex; the direction from it.
    DrHandle inserted = drPlineAddVer(p, first, 5, -1);
    EXPECT_EQ(drPlineGetVer(p, 1), inserted);
    // The point is measured from first: 3 along pi / 2 from (0, 0) is (0, 3). The vertex itself
    // goes to the end of the list, not behind first as with drPlineAddVer.
    DrHandle dir = drPlineAddVerDir(p, first, kGePi / 2, 3);
    ASSERT_NE(dir, nullptr);
    EXPECT_NEAR(static_cast<DrVertex*>(dir)->y, 3.0, 1e-12);
    EXPECT_EQ(drPlineGetLastVer(p), dir);

    // The error code is never touched.
    DrApiError::SetCode(7);
    EXPECT_EQ(drPlineGetFirstVer(nullptr), nullptr);
    // A null vertex means the whole list: the four corners and the two added vertices go at once.
    // drMlineDeleteVer refuses the same call.
    EXPECT_EQ(drPlineDeleteVer(p, nullptr), 1);
    EXPECT_EQ(p->GetVertexCount(), 0u);
    EXPECT_EQ(drGetErrorCode(), 7);
}

TEST_F(VertexApi, ContainmentDistanceAndRoundedCorners) {
    DrDbPolyline* p = Square(true);
    p->Regen();
    // The result is 1 inside, 2 on the outline and 0 outside.
    EXPECT_EQ(drPlineContainPoint(p, 5, 5, 0), 1);
    EXPECT_EQ(drPlineContainPoint(p, 10, 5, 0), 2);
    EXPECT_EQ(drPlineContainPoint(p, 15, 5, 0), 0);
    double nx = 0, ny = 0, along = 0;
    // The nearest outline point to (5, -3) is (5, 0) on the first side, which is 3 away and 5
    // along from the start.
    EXPECT_NEAR(drPlineGetDist(p, 5, -3, &nx, &ny, &along), 3.0, 1e-9);
    EXPECT_NEAR(nx, 5.0, 1e-9);
    EXPECT_NEAR(along, 5.0, 1e-9);
    // A block is no polyline. The answer is -1.0 because 0.0 is a valid distance, that of a point
    // on the line.
    EXPECT_EQ(drPlineGetDist(model, 0, 0, nullptr, nullptr, nullptr), -1.0);
    double x = 0, y = 0, a = 0;
    // 15 along is the 10 of the bottom side plus 5 up the right side, so (10, 5).
    EXPECT_EQ(drPlineGetPoint(p, 15, &x, &y, &a), 1);
    EXPECT_NEAR(x, 10.0, 1e-9);
    EXPECT_NEAR(y, 5.0, 1e-9);

    // A rounded corner of radius 2 at (10, 0).
    p->SetFitType(kPlineFitRound);
    DrVertex* corner = p->GetVertex(1);
    // With the round fit type, arc is the corner radius. At a right angle the tangent points lie 2
    // * tan(45 degrees) = 2 from the corner, giving (8, 0) and (10, 2), and the quarter circle has
    // the bulge tan(90 / 4 degrees), about 0.414.
    corner->arc = 2.0;
    double x1, y1, bulge, x2, y2;
    EXPECT_EQ(drPlineGetRoundPrm(p, corner, &x1, &y1, &bulge, &x2, &y2), 1);
    EXPECT_NEAR(x1, 8.0, 1e-9);
    EXPECT_NEAR(y1, 0.0, 1e-9);
    EXPECT_NEAR(x2, 10.0, 1e-9);
    EXPECT_NEAR(y2, 2.0, 1e-9);
    EXPECT_NEAR(bulge, std::tan(kGePi / 8), 1e-9);
    // Not a rounded polyline: the vertex point twice, bulge 0.
    p->SetFitType(kPlineFitBulge);
    // The call returns 0 but still writes its outputs, so a caller that ignores the result gets
    // the corner itself.
    EXPECT_EQ(drPlineGetRoundPrm(p, corner, &x1, &y1, &bulge, &x2, &y2), 0);
    EXPECT_DOUBLE_EQ(x1, 10.0);
    EXPECT_DOUBLE_EQ(x2, 10.0);
    EXPECT_DOUBLE_EQ(bulge, 0.0);
}

TEST_F(VertexApi, OppositePointAndSplitAtSelfCrossings) {
    DrDbPolyline* p = Square(true);
    p->Regen();
    double x, y, ox, oy;
    EXPECT_EQ(drPlineGetPointOpp(p, 5, &x, &y, 0, &ox, &oy), 1);
    EXPECT_NEAR(x, 5.0, 1e-9);
    EXPECT_NEAR(y, 0.0, 1e-9);
    EXPECT_NEAR(ox, 5.0, 1e-9);
    EXPECT_NEAR(oy, 10.0, 1e-9);

    // A C open at the top, probed rightwards from its left edge (the closing
    // segment, at 51 along): the intersection list holds every crossing in
    // outline order, the opposite point is the nearest one.
    for (CGePoint q : {CGePoint{0, 0}, CGePoint{10, 0}, CGePoint{10, 10}, CGePoint{7, 10}, CGePoint{7, 2},
                       CGePoint{3, 2}, CGePoint{3, 10}, CGePoint{0, 10}})
        drPlineAddVer(nullptr, nullptr, q.x, q.y);
    auto* c = static_cast<DrDbPolyline*>(drBlockAddPolyline(model, 0, 1, 0));
    c->Regen();
    // The seven drawn sides add up to 46, so 51 is 5 down the closing segment from (0, 10), at (0,
    // 5).
    ASSERT_EQ(drPlineGetPointOpp(c, 51, &x, &y, 0, &ox, &oy), 1);
    EXPECT_NEAR(x, 0.0, 1e-9);
    EXPECT_NEAR(y, 5.0, 1e-9);
    EXPECT_NEAR(ox, 3.0, 1e-9);
    EXPECT_NEAR(oy, 5.0, 1e-9);
    // The probed point (0, 5) is in the list as well, last because the closing segment is. The
    // opposite point (3, 5) is third, so it must not be taken from index 0.
    const double crossings[][2] = {{10, 5}, {7, 5}, {3, 5}, {0, 5}};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(drInterGetPoint(i, &x, &y), 1) << i;
        EXPECT_NEAR(x, crossings[i][0], 1e-9) << i;
        EXPECT_NEAR(y, crossings[i][1], 1e-9) << i;
    }
    EXPECT_EQ(drInterGetPoint(4, &x, &y), 0);
    // Beyond the outline: no point, and the list is emptied.
    EXPECT_EQ(drPlineGetPointOpp(c, 1000, &x, &y, 0, &ox, &oy), 0);
    EXPECT_EQ(drInterGetPoint(0, &x, &y), 0);

    for (CGePoint q : {CGePoint{0, 0}, CGePoint{10, 10}, CGePoint{10, 0}, CGePoint{0, 10}, CGePoint{-5, 10}})
        drPlineAddVer(nullptr, nullptr, q.x, q.y);
    auto* eight = static_cast<DrDbPolyline*>(drBlockAddPolyline(model, 0, 0, 0));
    eight->Regen();
    // The split erases the source and returns the first piece; the others follow it in the block.
    DrHandle first = drPlineSplitBySI(eight, 1, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(eight->IsErased());
    int pieces = 0;
    // The walk runs to the end of the block, so the count holds only if the pieces are the last
    // entities there.
    for (DrDbEntity* e = static_cast<DrDbEntity*>(first); e; e = e->Next()) {
        EXPECT_TRUE(e->IsSelected());
        EXPECT_FALSE(static_cast<DrDbPolyline*>(e)->IsBuilding());
        ++pieces;
    }
    // Cut at the one crossing (5, 5): up to it, the loop through (10, 10)
    // and (10, 0) back to it, and on to the end.
    EXPECT_EQ(pieces, 3);
    const std::vector<std::vector<CGePoint>> expected = {
        {{0, 0}, {5, 5}}, {{5, 5}, {10, 10}, {10, 0}, {5, 5}}, {{5, 5}, {0, 10}, {-5, 10}}};
    const DrDbEntity* e = static_cast<DrDbEntity*>(first);
    for (size_t i = 0; i < expected.size() && e; ++i, e = e->Next()) {
        const auto* piece = static_cast<const DrDbPolyline*>(e);
        ASSERT_EQ(piece->GetVertexCount(), expected[i].size()) << i;
        size_t k = 0;
        for (const DrVertex* v = piece->GetFirstVertex(); v; v = v->Next(), ++k) {
            EXPECT_NEAR(v->GetPoint().x, expected[i][k].x, 1e-9) << i << "/" << k;
            EXPECT_NEAR(v->GetPoint().y, expected[i][k].y, 1e-9) << i << "/" << k;
        }
    }
    // Without a crossing there is nothing to split, however many segments.
    for (CGePoint q : {CGePoint{0, 0}, CGePoint{10, 0}, CGePoint{10, 10}, CGePoint{0, 10}, CGePoint{0, 5}})
        drPlineAddVer(nullptr, nullptr, q.x, q.y);
    // The fifth vertex (0, 5) lies on the left side, and the closing segment goes straight on from
    // it to (0, 0). Neighbouring segments that meet at a shared vertex do not count as crossing.
    auto* plain = static_cast<DrDbPolyline*>(drBlockAddPolyline(model, 0, 1, 0));
    EXPECT_EQ(drPlineSplitBySI(plain, 0, 1), nullptr);
    EXPECT_FALSE(plain->IsErased());
    EXPECT_EQ(drPlineSplitBySI(model, 0, 0), nullptr);
}

TEST_F(VertexApi, PointListsReplaceTheVertices) {
    DrDbPolyline* open = Square(false);
    CMpgon* mpgon = CreateMpgon();
    for (int k = 0; k < 2; ++k) {
        CPtsBuffer contour;
        for (int i = 0; i < 4; ++i) contour.AddPoint(i + 10 * k, i * i, 0, nullptr, 0);
        mpgon->AddPolygon(contour);
    }
    EXPECT_EQ(drPlineFromMpgon(open, mpgon), 1);
    EXPECT_EQ(open->GetVertexCount(), 6u);  // each contour without its last point
    EXPECT_FALSE(open->IsClosed());

    DrDbPolyline* closed = Square(true);
    EXPECT_EQ(drPlineFromMpgon(closed, mpgon), 1);
    // A closed polyline keeps the last point of each contour, so 2 contours of 4 points give 8
    // vertices where the open one got 2 * 3.
    EXPECT_EQ(closed->GetVertexCount(), 8u);
    EXPECT_TRUE(closed->IsClosed());
    EXPECT_EQ(drPlineFromMpgon(closed, open), 0);
    DeleteMpgon(mpgon);

    CPtsBuffer* buffer = CreatePtbuf();
    buffer->AddPoint(0, 0, 0, nullptr, 0);
    buffer->AddPoint(3, 4, 0, nullptr, 0);
    EXPECT_EQ(drPlineFromPtbuf(closed, buffer), 1);
    EXPECT_EQ(closed->GetVertexCount(), 2u);
    EXPECT_TRUE(closed->IsClosed());
    DeletePtbuf(buffer);
    // The deleted buffer's address is passed just as a handle; it is recognised as dead and the
    // call gives 0.
    EXPECT_EQ(drPlineFromPtbuf(closed, buffer), 0);

    const std::string path = TempPath("points.txt");
    {
        // The inner scope closes the stream, so the text is written out before drPlineFromFile
        // opens the file.
        std::ofstream f(path);
        f << "1 2 3\n4,5,6\nnoise\n7 8 9\n";
    }
    EXPECT_EQ(drPlineFromFile(open, U16(path).c_str()), 1);
    // Blanks and commas both separate the numbers, and the line without numbers is skipped, which
    // leaves three points.
    ASSERT_EQ(open->GetVertexCount(), 3u);
    EXPECT_DOUBLE_EQ(open->GetVertex(1)->x, 4.0);
    {
        std::ofstream f(path);
        f << "1 2 3\n";
    }
    EXPECT_EQ(drPlineFromFile(open, U16(path).c_str()), 0);
    // One point is too few for a polyline. The refused load leaves the three earlier vertices in
    // place.
    EXPECT_EQ(open->GetVertexCount(), 3u);
    EXPECT_EQ(drPlineFromFile(open, u"/nonexistent/points.txt"), 0);
    std::remove(path.c_str());
}

TEST_F(VertexApi, MultilinesRoadPlansAndBeziers) {
    DrHandle mline = drBlockAddMline(model, 0, 0);
    ASSERT_NE(mline, nullptr);
    DrHandle m0 = drMlineAddVer(mline, nullptr, 0, 0);
    DrHandle m2 = drMlineAddVer(mline, nullptr, 10, 0);
    DrHandle m1 = drMlineAddVer(mline, m0, 5, 5);
    EXPECT_EQ(drMlineGetFirstVer(mline), m0);
    EXPECT_EQ(drMlineGetNextVer(mline, m0), m1);
    EXPECT_EQ(drMlineGetVer(mline, 2), m2);
    EXPECT_EQ(drMlineGetVerPt(mline, 5, 5, 0.5), m1);
    // With no vertex given, the direction starts from the last one: 2 along angle 0 from (10, 0)
    // is (12, 0). After the reversal this is the first vertex.
    EXPECT_NE(drMlineAddVerDir(mline, nullptr, 0, 2), nullptr);
    EXPECT_EQ(drMlineReverse(mline), 1);
    EXPECT_DOUBLE_EQ(static_cast<DrVertex*>(drMlineGetLastVer(mline))->y, 0.0);
    EXPECT_DOUBLE_EQ(static_cast<DrVertex*>(drMlineGetFirstVer(mline))->x, 12.0);
    EXPECT_EQ(drMlineDeleteVer(mline, nullptr), 0);
    EXPECT_EQ(drMlineDeleteVer(mline, drMlineGetVer(mline, 1)), 1);
    EXPECT_EQ(drMlineGetSeg(mline, 0, 0, 1), 0);

    DrHandle plan = drBlockAddRPlan(model);
    drRPlanAddVer(plan, 100, 250.5);
    drRPlanAddVer(plan, 300, 250.5);
    const std::string path = TempPath("plan.csv");
    EXPECT_EQ(drRPlanWriteCSV(plan, U16(path).c_str()), 1);
    std::ifstream f(path);
    std::stringstream text;
    text << f.rdbuf();
    EXPECT_EQ(text.str(), "100.000, 250.500, 0.000, 0.000, 0.000\n300.000, 250.500, 0.000, 0.000, 0.000\n");
    std::remove(path.c_str());
    EXPECT_EQ(drRPlanWriteCSV(mline, U16(path).c_str()), 0);
    static_cast<DrDbEntity*>(plan)->Regen();
    double x, y, station, distance;
    // The plan runs along y = 250.5 from x = 100, so (150, 260.5) is at station 50 and 10 to the
    // left, which counts as positive.
    EXPECT_EQ(drRPlanGetDist(plan, 150, 260.5, &x, &y, &station, &distance), 1);
    EXPECT_NEAR(station, 50.0, 1e-9);
    EXPECT_NEAR(distance, 10.0, 1e-9);
    EXPECT_EQ(drRPlanDeleteVer(plan, nullptr), 1);
    EXPECT_EQ(drRPlanGetFirstVer(plan), nullptr);

    DrHandle bezier = drBlockAddBezier(model);
    DrHandle b0 = drBezierAddVer(bezier, nullptr, 0, 0);
    drBezierAddVer(bezier, nullptr, 10, 0);
    DrHandle b1 = drBezierAddVer(bezier, b0, 5, 5);
    auto* v = static_cast<DrBezVertex*>(b0);
    EXPECT_EQ(v->Next(), b1);
    // Selector 2 is accepted but leaves both lengths at 0; selector 1 below stores the length and
    // angle of the outgoing side.
    EXPECT_EQ(drBezierSetVerPrm(bezier, b0, 2, 3, 4), 1);
    EXPECT_DOUBLE_EQ(v->inLength, 0.0);
    EXPECT_DOUBLE_EQ(v->outLength, 0.0);
    EXPECT_EQ(drBezierSetVerPrm(bezier, b0, 1, 3, 0.5), 1);
    EXPECT_DOUBLE_EQ(v->outLength, 3.0);
    EXPECT_DOUBLE_EQ(v->outAngle, 0.5);
    // m0 is a multiline vertex, so the Bezier curve refuses it.
    EXPECT_EQ(drBezierSetVerPrm(bezier, m0, 0, 1, 1), 0);
    EXPECT_EQ(drBezierEnd(bezier), 1);
}

}  // namespace
