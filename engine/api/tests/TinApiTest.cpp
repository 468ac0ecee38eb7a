/*
 * Drives the exported triangulation functions through one shared model: points and triangles, the
 * boundary, isolines, height and line queries, and files. The model and the boundary input list
 * outlive a single test, so the fixture empties both before and after each one. Several tests
 * start from a small lattice with z = x + y, whose heights, crossings and counts can be worked out
 * by hand. Handles that are deleted, foreign or of the wrong kind are expected to give null or 0.
 */
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ApiTestSupport.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "entities/EntityClasses.h"
#include "entities/basic/DrDbPolyline.h"
#include "tin/CTinModel.h"
#include "sys/tests/temp_folder.h"

namespace {

class TinApi : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        ResetTinModel();
        drTIN_BndClear();
    }
    void TearDown() override {
        drTIN_BndClear();
        ResetTinModel();
        ApiTest::TearDown();
    }
    // A 3 x 3 lattice of points (index j * 3 + i at (i, j), z = i + j) and
    // its eight triangles.
    static void Lattice() {
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) drTIN_AddPoint(i, j, i + j);
        }
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 2; ++i) {
                // Point a is the lower left corner of the cell, a + 3 lies above it, a + 1 to its
                // right and a + 4 opposite. Both triangles share the diagonal a to a + 4 and run
                // clockwise; the last cell has a = 4 and gives 4, 7, 8 and 4, 8, 5.
                const int a = j * 3 + i;
                drTIN_AddTrianI(a, a + 3, a + 4);
                drTIN_AddTrianI(a, a + 4, a + 1);
            }
        }
        drTIN_Update();
    }
};

}  // namespace

TEST_F(TinApi, PointsAndTriangles) {
    void* a = drTIN_AddPoint(0, 0, 1);
    void* b = drTIN_AddPoint2(0, 1, 2, u"B", u"second", 0);
    void* c = drTIN_AddPoint(1, 1, 3);
    EXPECT_EQ(drTIN_GetFirstPoint(), a);
    EXPECT_EQ(drTIN_GetNextPoint(a), b);
    EXPECT_EQ(drTIN_GetPointI(2), c);
    // The probe is about 0.14 from b at (0, 1) and about 0.91 from each of the other two points.
    EXPECT_EQ(drTIN_GetNearPoint(0.1, 0.9), b);
    EXPECT_EQ(std::u16string(drPropGetStr(b, 705)), u"B");
    EXPECT_EQ(drPropGetFloat(c, 704), 3.0);
    EXPECT_EQ(drPropPutFloat(c, 704, 5.0), 1);
    EXPECT_EQ(drPropGetFloat(c, 704), 5.0);

    void* t = drTIN_AddTrian(a, b, c);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(drTIN_GetFirstTrian(), t);
    EXPECT_EQ(drTIN_AddTrian(a, a, c), nullptr);
    EXPECT_EQ(drTIN_AddTrianI(0, 1, 1), nullptr);  // one point named twice
    EXPECT_EQ(drTIN_AddTrianI(0, 1, 7), nullptr);  // no point 7
    // Points 2, 1, 0 are the corners of t in reverse. The model takes this second triangle on the
    // same points, and the handle checks below use it.
    EXPECT_NE(drTIN_AddTrianI(2, 1, 0), nullptr);

    // Points that are not the model's are refused.
    CTinModel other;
    CTinPoint* foreign = other.AddPoint(5, 5, 5);
    EXPECT_EQ(drTIN_AddTrian(a, b, foreign), nullptr);
    EXPECT_EQ(drTIN_GetNextPoint(foreign), nullptr);
    EXPECT_EQ(drTIN_DelPoint(foreign), 0);
    EXPECT_EQ(drPropGetFloat(foreign, 702), 0.0);
    EXPECT_EQ(drTIN_AddTrian(a, b, t), nullptr);  // a triangle is no point
    // So are another model's triangles and addresses in the handle pages
    // that name no live handle: inside an entry, past the entries made.
    void* foreignTrian = other.AddTrian(foreign, other.AddPoint(6, 5, 5), other.AddPoint(6, 6, 5));
    ASSERT_NE(foreignTrian, nullptr);
    // Triangle handles lie next to each other in the order made, so the second triangle is one
    // entry past t and second + 1 is past the last one made.
    CTinTrian* second = static_cast<CTinTrian*>(t) + 1;
    EXPECT_EQ(drTIN_GetNextTrian(t), second);
    for (void* h : {foreignTrian, static_cast<void*>(static_cast<char*>(t) + 1), static_cast<void*>(second + 1)}) {
        EXPECT_EQ(drTIN_GetNextTrian(h), nullptr);
        EXPECT_EQ(drTIN_DelTrian(h), 0);
    }

    // A deleted point's handle gives 0; its triangles went with it.
    EXPECT_EQ(drTIN_DelPoint(b), 1);
    EXPECT_EQ(drTIN_DelPoint(b), 0);
    EXPECT_EQ(drTIN_GetNextPoint(b), nullptr);
    EXPECT_EQ(drPropGetInt(b, 701), 0);
    // Both triangles had b as a corner, so deleting b leaves a count of 0.
    EXPECT_EQ(drPropGetInt(nullptr, 1815), 0);
    EXPECT_EQ(drTIN_DelTrian(t), 0);
    EXPECT_EQ(drTIN_GetNextTrian(t), nullptr);
    EXPECT_EQ(drTIN_DelTriansByPline(nullptr), 0);
    EXPECT_EQ(drTIN_DelPoint(nullptr), 0);
}

TEST_F(TinApi, BoundaryFromInputVertices) {
    Lattice();
    auto add = [](std::initializer_list<int> indices) {
        drTIN_BndClear();
        // ASSERT_EQ needs a function returning void and leaves just this lambda; after a failed
        // add the test itself goes on.
        for (int i : indices) ASSERT_EQ(drTIN_BndAddPoint(drTIN_GetPointI(i)), 1);
    };
    add({0, 2, 8});  // counter-clockwise
    EXPECT_EQ(drTIN_BndUpdate(), 0);
    // Points 0, 2, 8 are (0, 0), (2, 0), (2, 2), a left turn. The refused update leaves no
    // boundary at all, hence the count of 0 and the null point.
    EXPECT_EQ(drPropGetInt(nullptr, 1816), 0);
    EXPECT_EQ(drTIN_BndGetPoint(0), nullptr);
    add({0, 8, 2});  // clockwise
    EXPECT_EQ(drTIN_BndUpdate(), 1);
    EXPECT_EQ(drPropGetInt(nullptr, 1816), 3);
    // Index -1 means the last boundary point, here 2 from the list 0, 8, 2, while index 3 is past
    // the end.
    EXPECT_EQ(drTIN_BndGetPoint(-1), drTIN_GetPointI(2));
    EXPECT_EQ(drTIN_BndGetPoint(3), nullptr);
    EXPECT_EQ(drTIN_BndUpdate(), 1);  // the input list stays
    // The same point twice in a row is refused by the list.
    EXPECT_EQ(drTIN_BndAddPoint(drTIN_GetPointI(2)), 0);
    EXPECT_EQ(drTIN_BndAddPoint(nullptr), 0);

    // 3000 input vertices are too many.
    drTIN_BndClear();
    // x goes 0, 1, -2, 3 and so on while y rises, so no two neighbours coincide and the refusal of
    // repeated points plays no part.
    for (int i = 0; i < 3000; ++i) drTIN_BndAddPoint(drTIN_AddPoint(i % 2 ? i : -i, i, 0));
    EXPECT_EQ(drTIN_BndUpdate(), 0);
    EXPECT_EQ(drPropGetInt(nullptr, 1816), 0);
}

TEST_F(TinApi, IsolinesVerticesAndLabels) {
    Lattice();
    drPropPutFloat(nullptr, 1851, 1.0);
    ASSERT_GT(drTIN_GenIsolines(), 0);
    void* iso = drTIN_GetFirstIso();
    ASSERT_NE(iso, nullptr);
    const int n = drTIN_IsoGetNumVers(iso);
    ASSERT_GT(n, 1);
    int walked = 0;
    for (void* v = drTIN_IsoGetFirstVer(iso); v; v = drTIN_IsoGetNextVer(iso, v)) {
        double x = -1, y = -1;
        EXPECT_EQ(drTIN_IsoGetVerXY(v, &x, &y), 1);
        EXPECT_GE(x, 0.0);
        ++walked;
    }
    EXPECT_EQ(walked, n);
    const double h = drTIN_IsoGetHeight(iso);
    // The lattice rises from 0 at point 0 to 4 at point 8, and with the 1.0 set before generating,
    // the height must be a whole number in that range.
    EXPECT_TRUE(h == 0.0 || h == 1.0 || h == 2.0 || h == 3.0 || h == 4.0) << h;

    const int labels = drTIN_IsoMakeLabels(iso);
    ASSERT_GE(labels, 1);
    double x = 9, y = 9, angle = 9;
    int32_t kind = 9;
    EXPECT_EQ(drTIN_GetIsoLabel(labels - 1, &x, &y, &angle, &kind), 1);
    // The valid indices end at labels - 1. One past it the call fails but still writes 0 to its
    // four outputs, which the sum checks.
    EXPECT_EQ(drTIN_GetIsoLabel(labels, &x, &y, &angle, &kind), 0);
    EXPECT_EQ(x + y + angle + kind, 0.0);

    // Clear keeps the isolines; generating again replaces them, and the old
    // handles give nothing.
    void* vertex = drTIN_IsoGetFirstVer(iso);
    // A vertex is no isoline and an isoline no vertex.
    EXPECT_EQ(drTIN_IsoGetNumVers(vertex), 0);
    EXPECT_EQ(drTIN_IsoGetVerXY(iso, &x, &y), 0);
    EXPECT_EQ(drTIN_Clear(), 1);
    EXPECT_EQ(drTIN_GetFirstPoint(), nullptr);
    EXPECT_EQ(drTIN_GetFirstIso(), iso);
    drTIN_GenIsolines();
    // The points were cleared before this second run, so it yields no isolines, and the handles
    // kept from the first run have gone stale.
    EXPECT_EQ(drTIN_GetFirstIso(), nullptr);
    EXPECT_EQ(drTIN_IsoGetNumVers(iso), 0);
    EXPECT_EQ(drTIN_IsoGetHeight(iso), 0.0);
    EXPECT_EQ(drTIN_IsoGetVerXY(vertex, &x, &y), 0);
    EXPECT_EQ(drTIN_IsoGetNextVer(iso, vertex), nullptr);
    EXPECT_EQ(drTIN_IsoMakeLabels(iso), 0);
}

TEST_F(TinApi, TheIsolineCommandAddsTheModelsIsolinesToABlock) {
    RegisterEntityClasses();
    Lattice();
    drPropPutFloat(nullptr, 1851, 1.0);
    const int made = drTIN_GenIsolines();
    ASSERT_GT(made, 0);
    DrDrawing drawing;
    drawing.Reset();
    DrDbBlock* model = drawing.GetModelSpace();
    // Null is the normal result for this fit type even though polylines are added; the error code
    // and the entity count tell whether it worked.
    EXPECT_EQ(drBlockAddPolyline(model, DR_FIT_ISOLINES, 0, 0), nullptr);
    EXPECT_EQ(drGetErrorCode(), 0);
    ASSERT_EQ(model->GetEntityList().GetCount(), made);
    // One polyline per isoline, in order: its vertices, closed flag and
    // height as elevation.
    void* iso = drTIN_GetFirstIso();
    for (DrDbEntity* e = model->GetFirstEntity(); e; e = e->Next(), iso = drTIN_GetNextIso(iso)) {
        ASSERT_NE(iso, nullptr);
        ASSERT_EQ(e->GetType(), kEntPolyline);
        auto* pline = static_cast<DrDbPolyline*>(e);
        EXPECT_EQ(pline->GetElevation(), drTIN_IsoGetHeight(iso));
        EXPECT_EQ(pline->IsClosed(), drTIN_IsoIsClosed(iso) != 0);
        ASSERT_EQ(int(pline->GetVertexCount()), drTIN_IsoGetNumVers(iso));
        void* v = drTIN_IsoGetFirstVer(iso);
        for (const DrVertex* p = pline->GetFirstVertex(); p; p = p->Next(), v = drTIN_IsoGetNextVer(iso, v)) {
            double x = 0, y = 0;
            ASSERT_EQ(drTIN_IsoGetVerXY(v, &x, &y), 1);
            EXPECT_EQ(p->x, x);
            EXPECT_EQ(p->y, y);
        }
    }
    // The two lists were walked in step, so null here means no isoline was left without its
    // polyline.
    EXPECT_EQ(iso, nullptr);
}

TEST_F(TinApi, QueriesAndTriangulation) {
    Lattice();
    double z = 0;
    EXPECT_EQ(drTIN_GetZ(0.75, 0.25, &z), 1);
    EXPECT_NEAR(z, 1.0, 1e-12);
    EXPECT_EQ(drTIN_GetZ(0.5, 0.5, nullptr), 0);  // on an edge
    // The line y = 0.25 meets the edges at x = 0, 0.25, 1, 1.25 and 2: three upright edges and two
    // diagonals. The points are numbered from the start of the line, so index 0 has x = 0.
    EXPECT_EQ(drTIN_InterLine(-1, 0.25, 3, 0.25), 5);
    double x, y;
    EXPECT_EQ(drTIN_InterGetPoint(0, &x, &y, &z), 1);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(drTIN_InterGetPoint(5, &x, &y, &z), 0);
    EXPECT_EQ(x + y + z, 0.0);

    // Triangulation needs a boundary.
    drTIN_DelTrian(drTIN_GetFirstTrian());
    EXPECT_EQ(drPropGetInt(nullptr, 1815), 7);
    EXPECT_EQ(drTIN_Triangulate(), 0);
    // The corners (0, 0), (0, 2), (2, 2), (2, 0) run clockwise, the one direction drTIN_BndUpdate
    // accepts.
    for (int i : {0, 6, 8, 2}) drTIN_BndAddPoint(drTIN_GetPointI(i));
    ASSERT_EQ(drTIN_BndUpdate(), 1);
    EXPECT_EQ(drTIN_Triangulate(), 1);
    EXPECT_GT(drPropGetInt(nullptr, 1815), 0);
    EXPECT_EQ(drTIN_NormTrians(), 1);
    EXPECT_GE(drTIN_BndOffset(1, 0, 0), 5);  // the corners, the centre and what the inside test takes
    EXPECT_EQ(drPropGetFloat(nullptr, 1806), 3.0);
}

TEST_F(TinApi, FilesWithoutAWindowSetErrorOne) {
    const os::testing::TempFolder temp;
    const std::filesystem::path dir = temp.path();
    std::filesystem::create_directories(dir);
    Lattice();
    const std::u16string model = (dir / "m.tin").u16string();
    DrApiError::SetCode(0);
    EXPECT_EQ(drTIN_FileSave(model.c_str(), nullptr), 1);
    EXPECT_EQ(drGetErrorCode(), 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "m.tin"));
    int notAWindow = 0;
    // The save left the code at 1; without this reset the check after the load would pass even if
    // the load set nothing.
    DrApiError::SetCode(0);
    EXPECT_EQ(drTIN_FileLoad(model.c_str(), &notAWindow), 1);  // a foreign handle is no window
    EXPECT_EQ(drGetErrorCode(), 1);
    // Loading adds to the model instead of replacing it: the 9 lattice points plus the 9 from the
    // file.
    EXPECT_EQ(drPropGetInt(nullptr, 1814), 18);
    EXPECT_EQ(drTIN_BndFileSave((dir / "b.tin").u16string().c_str(), nullptr), 0);  // no boundary

    const std::u16string points = (dir / "p.txt").u16string();
    if (FILE* f = std::fopen((dir / "p.txt").c_str(), "wb")) {
        std::fputs("P1,10.5,20.25,3\nP2,1,2,3\n", f);
        std::fclose(f);
    }
    EXPECT_EQ(drTIN_LoadPoints(points.c_str(), nullptr), 2);
    EXPECT_EQ(drTIN_LoadPoints((dir / "none.txt").u16string().c_str(), nullptr), 0);
    DrApiError::SetCode(0);
    drTIN_BndAuto(0.0, nullptr);
    EXPECT_EQ(drGetErrorCode(), 1);
    std::filesystem::remove_all(dir);
}
