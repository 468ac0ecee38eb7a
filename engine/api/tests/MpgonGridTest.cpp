// Multipolygons, hatch generation and the grid and quad transforms through
// the C functions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ApiTestSupport.h"
#include "DraftelCore.h"
#include "api/paint/CMpgon.h"
#include "api/paint/CPtsBuffer.h"
#include "api/transforms/GridTransforms.h"
#include "entities/fonts/CWvFont.h"
#include "entities/fonts/FontResources.h"
#include "geometry/CItemPline.h"
#include "view/DrWindowPaintOptions.h"

namespace {

// Polygons and point buffers are kept outside the fixture, so tests may leave theirs behind and
// the teardown deletes them all. Without it they would pile up from test to test.
class MpgonTest : public ::testing::Test {
protected:
    void TearDown() override {
        DeleteAllMpgons();
        DeleteAllPtbufs();
    }
    // A closed square polygon from (x0, y0) with side s.
    void AddSquare(void* m, double x0, double y0, double s) {
        void* b = drPaint_CreatePtbuf();
        drPaint_PtbufAddRect2(b, x0, y0, x0 + s, y0 + s, 0, 16);
        drPaint_MpgonAddPgon(m, b);
    }
    // Collects the polylines in list order. The pointers still belong to the polygon, so the list
    // has to be fetched again after the polygon is cleared or filled. The cast checks nothing: the
    // handle must be a multipolygon.
    static std::vector<CItemPline*> Items(void* m) {
        std::vector<CItemPline*> out;
        for (CWvObject* o = static_cast<CMpgon*>(m)->m_plines.GetHead(); o; o = o->m_next) {
            out.push_back(static_cast<CItemPline*>(o));
        }
        return out;
    }
};

TEST_F(MpgonTest, ExtentsFollowMoves) {
    void* m = drPaint_CreateMpgon();
    AddSquare(m, 0, 0, 4);
    CMpgon& mp = *MpgonFromHandle(m);
    double v = 0;
    ASSERT_TRUE(GetMpgonExtentProperty(mp, 637, v));
    EXPECT_EQ(v, 4);
    EXPECT_EQ(drPaint_MpgonMove(m, 10, 1), 1);
    // After the move by (10, 1) the square spans x 10 to 14 and y 1 to 5, so 635 and 636 give its
    // centre, (12, 3). Extents had been read before the move, so an old result kept from then
    // would be noticed.
    GetMpgonExtentProperty(mp, 635, v);
    EXPECT_EQ(v, 12);
    GetMpgonExtentProperty(mp, 636, v);
    EXPECT_EQ(v, 3);
    // Both points of the mirror line are (1, 1). They give no direction, so the call is refused.
    EXPECT_EQ(drPaint_MpgonMirror(m, 1, 1, 1, 1), 0);
}

TEST_F(MpgonTest, CopyFromEmptyEmptiesTheTarget) {
    void* a = drPaint_CreateMpgon();
    void* b = drPaint_CreateMpgon();
    AddSquare(b, 0, 0, 1);
    // The answer 0 does not mean that nothing happened: the target loses its square.
    EXPECT_EQ(drPaint_MpgonCopy(a, b), 0);
    EXPECT_TRUE(Items(b).empty());
    AddSquare(a, 0, 0, 1);
    EXPECT_EQ(drPaint_MpgonCopy(a, b), 1);
    EXPECT_EQ(Items(b).size(), 1u);
    int local = 0;
    // The address of a plain int is no polygon made by the library and must be refused, as must
    // the handle that is deleted twice below.
    EXPECT_EQ(drPaint_MpgonCopy(&local, b), 0);
    EXPECT_EQ(drPaint_DeleteMpgon(a), 1);
    EXPECT_EQ(drPaint_DeleteMpgon(a), 0);
}

TEST_F(MpgonTest, HatchOfASquare) {
    void* src = drPaint_CreateMpgon();
    void* dst = drPaint_CreateMpgon();
    AddSquare(src, 0, 0, 10);
    ASSERT_EQ(drPaint_HatchGen(src, dst, 1, 0, 0), 1);
    auto lines = Items(dst);
    // With spacing 1 the lines lie at y = 1 to 9. The edges at y = 0 and y = 10 get none, which
    // makes 9 lines for a side of 10.
    ASSERT_EQ(lines.size(), 9u);
    for (size_t i = 0; i < lines.size(); ++i) {
        const CGePolyline& l = lines[i]->m_pline;
        ASSERT_EQ(l.m_count, 2u);
        EXPECT_NEAR(l.GetFirst()->y, double(i + 1), 1e-9);
        // The direction in which a hatch line is drawn is left open, so the smaller and the larger
        // x are compared.
        EXPECT_NEAR(std::fmin(l.GetFirst()->x, l.GetLast()->x), 0, 1e-9);
        EXPECT_NEAR(std::fmax(l.GetFirst()->x, l.GetLast()->x), 10, 1e-9);
    }
    drPaint_MpgonClear(dst);
    ASSERT_EQ(drPaint_HatchGen(src, dst, 1, 0, 0.5), 1);
    lines = Items(dst);
    // The inset of 0.5 shrinks the area to 0.5 to 9.5 on both axes. The first line lies one
    // spacing above the new lower edge, at 0.5 + 1 = 1.5.
    EXPECT_NEAR(lines.front()->m_pline.GetFirst()->y, 1.5, 1e-9);
    for (auto* item : lines) {
        for (const CGeVertex* v = item->m_pline.GetFirst(); v; v = v->Next()) {
            EXPECT_GE(v->x, 0.5 - 1e-9);
            EXPECT_LE(v->x, 9.5 + 1e-9);
        }
    }
    // A spacing of 0 or less is refused instead of never ending.
    EXPECT_EQ(drPaint_HatchGen(src, dst, 0, 0, 0), 0);
    EXPECT_EQ(drPaint_HatchGen(src, dst, -1, 0, 0), 0);
}

TEST_F(MpgonTest, NestedSquaresHatchOnlyTheRing) {
    void* src = drPaint_CreateMpgon();
    void* dst = drPaint_CreateMpgon();
    AddSquare(src, 0, 0, 10);
    AddSquare(src, 3, 3, 4);
    ASSERT_EQ(drPaint_HatchGen(src, dst, 1, 0, 0), 1);
    for (auto* item : Items(dst)) {
        const CGeVertex* a = item->m_pline.GetFirst();
        const CGeVertex* b = item->m_pline.GetLast();
        // At y = 5 the ring is cut into x 0 to 3 and 7 to 10, with middles 1.5 and 8.5. A line
        // drawn straight through the hole would have its middle at 5 and fail.
        const double mid = (a->x + b->x) / 2;
        // Lines at y = 3 and y = 7 run along the edges of the hole and are left out of the check.
        if (a->y > 3 && a->y < 7) {
            EXPECT_TRUE(mid < 3 || mid > 7) << a->y;
        }
    }
}

TEST_F(MpgonTest, TextAndBarcodes) {
    auto image = GetFontResource(101);
    ASSERT_FALSE(image.empty());
    CWvFont font;
    ASSERT_TRUE(font.LoadFromMemory(image));
    void* m = drPaint_CreateMpgon();
    EXPECT_EQ(drPaint_MpgonAddText(m, &font, 0, 0, u"AB C", 0), 1);
    auto items = Items(m);
    // The space adds no outline, so the four characters give three items.
    ASSERT_EQ(items.size(), 3u);
    for (auto* item : items) EXPECT_EQ(item->m_pline.m_count, 4u);
    EXPECT_EQ(drPaint_MpgonAddText(m, nullptr, 0, 0, u"A", 0), 0);

    drPaint_MpgonClear(m);
    EXPECT_EQ(drPaint_MpgonAddBarcode(m, 7, 0, 0, 40, 20, u"   "), 0);
    // A refused barcode must not leave some of its bars in the polygon.
    EXPECT_TRUE(Items(m).empty());
    EXPECT_EQ(drPaint_MpgonAddBarcode(m, 5, 0, 0, 40, 20, u"123"), 0);
    EXPECT_TRUE(Items(m).empty());
    EXPECT_EQ(drPaint_MpgonAddBarcode(m, 7, 0, 0, 40, 20, u"400638133393"), 1);
    EXPECT_FALSE(Items(m).empty());
    // The caption is read without the polygon's handle, so it is shared state that the successful
    // call has just filled.
    EXPECT_EQ(BarcodeCaption().type, 7);
    EXPECT_EQ(BarcodeCaption().count, 5);
}

class GridQuadTest : public ::testing::Test {
protected:
    void TearDown() override { DeleteAllGridTransforms(); }
};

TEST_F(GridQuadTest, GridNodesCellsAndTransform) {
    void* g = drGridCreate();
    // Three by three cells have four by four nodes, so node indexes run from 0 to 3 in each
    // direction and a cell is 100 / 3 wide.
    ASSERT_EQ(drGridSet(g, 0, 0, 100, 100, 3, 3), 1);
    double x = 0, y = 0;
    // A new grid has equal source and destination nodes, so both choices give node (1, 2) at
    // (33.3, 66.7) and the transform below maps a point to itself.
    for (int which : {0, 1}) {
        ASSERT_EQ(drGridGetNode(g, which, 1, 2, &x, &y), 1);
        EXPECT_NEAR(x, 100.0 / 3, 1e-9);
        EXPECT_NEAR(y, 200.0 / 3, 1e-9);
    }
    ASSERT_EQ(drGridTrans(g, 50, 50, &x, &y), 1);
    EXPECT_NEAR(x, 50, 1e-9);
    EXPECT_NEAR(y, 50, 1e-9);
    // Column 3 is the last node column and may be set; 4 and -1 are outside.
    EXPECT_EQ(drGridSetDest(g, 3, 0, 101, -1), 1);
    EXPECT_EQ(drGridSetDest(g, 4, 0, 0, 0), 0);
    EXPECT_EQ(drGridSetDest(g, 0, -1, 0, 0), 0);
    int c = -1, r = -1;
    // The right edge belongs to no cell. At x = 99 the column is 99 / 33.3 = 2.97, cut to 2, and y
    // = 50 gives row 1.
    EXPECT_EQ(drGridGetCell(g, 100, 50, &c, &r), 0);
    EXPECT_EQ(drGridGetCell(g, 99, 50, &c, &r), 1);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(r, 1);
    // The node file index gives the spherical default, read from no file.
    EXPECT_EQ(drGridSetDest(g, -2, 0, 0, 0), 1);
    ASSERT_EQ(drGridGetNode(g, 1, 1, 1, &x, &y), 1);
    EXPECT_LT(x, 100.0 / 3);
    EXPECT_EQ(drGridSet(g, 0, 0, 100, 100, 257, 3), 0);
    // Node (0, 0) cannot be set any more: the refused size of 257 columns has not left the former
    // 3 x 3 grid in use.
    EXPECT_EQ(drGridSetDest(g, 0, 0, 1, 1), 0);
    EXPECT_EQ(drGridDelete(g), 1);
    EXPECT_EQ(drGridDelete(g), 0);
    EXPECT_EQ(drGridSet(g, 0, 0, 1, 1, 1, 1), 0);
}

// Takes the place of the window hooks and records the last call. The hooks are plain functions
// with no object behind them, so the record has to be static; it also lasts beyond the test that
// wrote it.
struct FakeWindows {
    static inline void* shownWindow = nullptr;
    static inline const DrGridTrans* shownGrid = nullptr;
    static bool IsWindow(void* w) { return w != nullptr; }
    static void Show(void* w, const DrGridTrans* g, int, uint32_t, uint32_t) {
        shownWindow = w;
        shownGrid = g;
    }
};

TEST_F(GridQuadTest, DeletingAShownGridDetachesItFirst) {
    // The hooks are shared, so they are saved here and put back at the end. The checks in between
    // are EXPECTs, which go on after a failure; an ASSERT would return before the hooks are
    // restored.
    const GridViewPort saved = GridViewHooks();
    GridViewHooks() = {&FakeWindows::IsWindow, &FakeWindows::Show};
    int window = 0;
    void* g = drGridCreate();
    drGridSet(g, 0, 0, 10, 10, 2, 2);
    EXPECT_EQ(drGridSetView(g, 0, &window, 0, 0), 0);
    EXPECT_EQ(drGridSetView(g, 2, &window, 0, 0), 1);
    EXPECT_EQ(FakeWindows::shownGrid, static_cast<DrGridTrans*>(g));
    EXPECT_EQ(drGridDelete(g), 1);
    // Deleting the grid has called the show hook once more with no grid, so the window does not
    // keep a pointer to freed memory.
    EXPECT_EQ(FakeWindows::shownGrid, nullptr);
    EXPECT_EQ(drGridSetView(nullptr, 0, nullptr, 0, 0), 0);
    GridViewHooks() = saved;
}

using GridWindowTest = ApiWindowTest;

TEST_F(GridWindowTest, AShownGridLeavesWithItsWindowOrItsOwnDeletion) {
    void* g = drGridCreate();
    drGridSet(g, 0, 0, 10, 10, 2, 2);
    ASSERT_EQ(drGridSetView(g, 2, window, 0xFF, 0xFF00), 1);
    // Here the hooks of the real windows are at work, so the link can be read from the window's
    // paint options.
    EXPECT_EQ(window->PaintOptions().gridView, static_cast<DrGridTrans*>(g));
    EXPECT_EQ(window->PaintOptions().gridViewKind, 2);
    EXPECT_EQ(drGridDelete(g), 1);
    EXPECT_EQ(window->PaintOptions().gridView, nullptr);

    // A deleted window is forgotten: the grid's deletion reaches no window.
    g = drGridCreate();
    drGridSet(g, 0, 0, 10, 10, 2, 2);
    ASSERT_EQ(drGridSetView(g, 1, window, 0, 0), 1);
    const GridViewPort saved = GridViewHooks();
    int shows = 0;
    // A lambda stored as a plain function pointer cannot capture anything. The static pointer
    // gives it a way to reach the local counter.
    static int* counter = nullptr;
    counter = &shows;
    GridViewHooks().showGrid = [](void*, const DrGridTrans*, int, uint32_t, uint32_t) { ++*counter; };
    DrWindow::Delete(window);
    // The fixture's pointer is cleared because the window it named no longer exists.
    window = nullptr;
    EXPECT_EQ(drGridDelete(g), 1);
    EXPECT_EQ(shows, 0);
    GridViewHooks() = saved;
}

TEST_F(GridQuadTest, QuadCorners) {
    void* q = drQuadCreate();
    double x = 0, y = 0;
    // A new quadrilateral already has corners: the middle of the unit square maps to (50, 50)
    // before any have been set.
    ASSERT_EQ(drQuadTransUVtoXY(q, 0.5, 0.5, &x, &y), 1);
    EXPECT_NEAR(x, 50, 1e-9);
    EXPECT_NEAR(y, 50, 1e-9);
    EXPECT_EQ(drQuadSet(q, 0, 0, 0, 10, 10, 10, 10, 0), 1);  // clockwise
    EXPECT_EQ(drQuadContains(q, 5, 5), 1);
    EXPECT_EQ(drQuadSet(q, 0, 0, 10, 10, 10, 0, 0, 10), 0);  // bow-tie
    // The refused bow-tie leaves the square from 0 to 10 in force, so (9, 9) is inside and (11, 5)
    // outside.
    EXPECT_EQ(drQuadContains(q, 9, 9), 1);
    EXPECT_EQ(drQuadContains(q, 11, 5), 0);
    EXPECT_EQ(drQuadDelete(q), 1);
    EXPECT_EQ(drQuadContains(q, 5, 5), 0);
}

}  // namespace
