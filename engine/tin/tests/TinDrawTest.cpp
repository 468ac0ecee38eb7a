// The terrain picture of a CAD window, checked call by call with the
// recording device context.
#include <algorithm>
#include <cmath>
#include <vector>

#include "TinTestSupport.h"
#include "gdi/recorder.h"
#include "tin/TinDraw.h"
#include "view/DrPaintContext.h"
#include "view/tests/ViewTestSupport.h"

namespace {

// Draws into a device context that records its calls, so the tests look for pens, points and texts
// in the recording and compare no pixels of an image.
class TinDrawTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        ResetTinModel();
        window = DrWindow::Create(host, 0, 0, 0, 400, 300, 0);
        // The view spans 400 x 300 units on a window created 400 x 300, so the coordinates used in
        // the tests lie inside it.
        window->SetView({0.0, 0.0, 400.0, 300.0}, true);
        dc = os::CreateCompatibleDC(nullptr);
        dc->SetRecorder(&rec);
        // With every switch off, a test's recording holds only the parts it turns on itself, which
        // the exact counts rely on.
        for (uint8_t& s : M().m_switches) s = 0;
    }
    void TearDown() override {
        os::DeleteDC(dc);
        DrWindow::Delete(window);
        ResetTinModel();
        ViewTest::TearDown();
    }
    CTinModel& M() { return TinModel(); }
    // Polylines drawn with that pen colour and width.
    int Lines(os::COLORREF colour, int width, size_t points) const {
        // Counts calls, not segments: a closed triangle is one polyline of 4 points, a closed
        // square one of 5.
        int n = 0;
        for (const os::DcCall* c : rec.Of(os::DcOp::Polyline))
            if (c->pen.lopnColor == colour && c->pen.lopnWidth.x == width && c->points.size() == points) ++n;
        return n;
    }
    // A grid of cols x rows cells, two triangles each, inside the view.
    void Grid(int cols, int rows, double cell) {
        // Points are added row by row, so the point in column i of row j gets index j * (cols + 1)
        // + i. This holds only when the model is empty at the start, as SetUp leaves it.
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= cols; ++i) M().AddPoint(5 + i * cell, 5 + j * cell, 0);
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < cols; ++i) {
                // The corners of the cell: a and b on its lower side, c and d above them. With 2
                // columns, cell i = 1, j = 0 has a = 1, b = 2, c = 4, d = 5, and both triangles
                // run clockwise.
                const int64_t a = j * (cols + 1) + i, b = a + 1, c = a + cols + 1, d = c + 1;
                M().AddTrianI(a, c, b, false);
                M().AddTrianI(b, c, d, false);
            }
    }

    DrWindow* window = nullptr;
    os::HDC dc = nullptr;
    os::DcRecording rec;
};

TEST_F(TinDrawTest, TrianglesAreOutlinedOnlyBelowFiveThousandVisible) {
    // 50 x 50 cells of two triangles make exactly 5000, the first count at which outlines are left
    // out. The grid ends at 255, inside the view.
    Grid(50, 50, 5.0);
    ASSERT_EQ(M().TrianCount(), 5000);
    M().m_switches[kTinShowTrians] = 1;
    M().m_switches[kTinShowPoints] = 1;
    const os::COLORREF outline = M().m_colours[kTinColTrian];
    DrawTin(window->MakePaintContext(), dc, *window, M(), nullptr);
    // The triangles are still counted as visible although none is outlined.
    EXPECT_EQ(LastTinDrawCounts().triangles, 5000);
    EXPECT_EQ(Lines(outline, 1, 4), 0);
    // The points are still drawn: above 500 visible, each one pixel of its
    // colour at its own position.
    const auto pixels = rec.Of(os::DcOp::SetPixel);
    // One call for each of the 51 x 51 = 2601 points.
    ASSERT_EQ(pixels.size(), 51u * 51u);
    size_t k = 0;
    // The pixels come in the order of the point list, so one index walks both.
    for (const CTinPoint* p = M().FirstPoint(); p && k < pixels.size(); p = p->Next(), ++k) {
        EXPECT_EQ(pixels[k]->points, std::vector<os::Point>{window->ToPixel(p->x, p->y)}) << k;
        EXPECT_EQ(pixels[k]->color, os::COLORREF(M().m_pointColours[0])) << k;
    }

    rec.Clear();
    // One triangle fewer brings the count to 4999 and all the outlines back, which pins the limit
    // down from both sides.
    M().DelTrian(M().FirstTrian());
    DrawTin(window->MakePaintContext(), dc, *window, M(), nullptr);
    EXPECT_EQ(Lines(outline, 1, 4), 4999);
}

TEST_F(TinDrawTest, LargeTrianglesShowTheirIndexAtTheCentroidAndADownhillVector) {
    // The plane z = x falls towards -x; the small triangle gets neither.
    CTinPoint* a = M().AddPoint(10, 10, 10);
    CTinPoint* b = M().AddPoint(10, 210, 10);
    CTinPoint* c = M().AddPoint(210, 10, 210);
    M().AddTrian(a, b, c);
    M().AddTrian(M().AddPoint(300, 200, 0), M().AddPoint(300, 210, 0), M().AddPoint(310, 200, 0));
    for (int s : {kTinShowTrians, kTinShowTrianIndices, kTinShowWaterflow}) M().m_switches[s] = 1;
    DrawTin(window->MakePaintContext(), dc, *window, M(), nullptr);
    // The centroid is the mean of the corners: (10 + 10 + 210) / 3 for x and (10 + 210 + 10) / 3
    // for y, both 230 / 3.
    const os::Point centre = window->ToPixel(230.0 / 3, 230.0 / 3);
    const auto texts = rec.Of(os::DcOp::TextOut);
    // Only one text for two triangles: the one with legs of 10 units is too small for its index.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, u"0");
    EXPECT_EQ(texts[0]->points, std::vector<os::Point>{centre});
    const os::COLORREF vector = M().m_colours[kTinColTrianVector];
    std::vector<const os::DcCall*> shafts;
    for (const os::DcCall* call : rec.Of(os::DcOp::Polyline))
        if (call->pen.lopnColor == vector && call->points.size() == 2) shafts.push_back(call);
    ASSERT_EQ(shafts.size(), 1u);
    EXPECT_EQ(shafts[0]->points[0], centre);
    // Downhill is towards -x alone, so the shaft must end more than 20 pixels to the left on the
    // same pixel row.
    EXPECT_LT(shafts[0]->points[1].x, centre.x - 20);
    EXPECT_EQ(shafts[0]->points[1].y, centre.y);
}

TEST_F(TinDrawTest, PointsOnTheViewsEdgeAreNotDrawn) {
    // The edges are taken from the window itself, so that the first two points lie exactly on its
    // left and upper limits.
    const CGeRect v = window->VisibleRect();
    M().AddPoint(v.xmin, 100, 0);
    M().AddPoint(100, v.ymax, 0);
    M().AddPoint(100, 100, 0);
    M().m_switches[kTinShowPoints] = 1;
    DrawTin(window->MakePaintContext(), dc, *window, M(), nullptr);
    // Points on the limits count as outside; only the one in the middle remains.
    EXPECT_EQ(LastTinDrawCounts().points, 1);
    const auto squares = rec.Of(os::DcOp::Rectangle);
    // A few points are drawn as small squares, not as the single pixels used above 500.
    ASSERT_EQ(squares.size(), 1u);
    const os::Point p = window->ToPixel(100, 100);
    EXPECT_EQ(squares[0]->rect.left, p.x - 1);
    EXPECT_EQ(squares[0]->rect.bottom, p.y + 2);
}

TEST_F(TinDrawTest, BoundaryNeedsThreePoints) {
    SetBoundary(M(), {{10, 10}, {200, 10}, {200, 200}, {10, 200}});
    M().m_switches[kTinShowBoundary] = 1;
    DrawTin(window->MakePaintContext(), dc, *window, M(), nullptr);
    // Four corners make 5 points, because the outline repeats its first point at the end.
    EXPECT_EQ(Lines(0x00FFFF, 2, 5), 1);
    EXPECT_EQ(Lines(0x32C8C8, 1, 5), 4);
    // The closed outline through the corners' pixels and, at each corner, a
    // 5 x 5 square outline with a black pixel in its middle.
    std::vector<os::Point> corners;
    for (const CGePoint& c : {CGePoint{10, 10}, CGePoint{200, 10}, CGePoint{200, 200}, CGePoint{10, 200}})
        corners.push_back(window->ToPixel(c.x, c.y));
    for (const os::DcCall* c : rec.Of(os::DcOp::Polyline)) {
        if (c->pen.lopnColor == 0x00FFFF) {
            ASSERT_EQ(c->points.size(), 5u);
            EXPECT_EQ(c->points.front(), c->points.back());
            std::vector<os::Point> ring(c->points.begin(), c->points.end() - 1);
            // Compared as a set, since the boundary may be stored in another order and direction
            // than the corners were given.
            EXPECT_TRUE(std::is_permutation(ring.begin(), ring.end(), corners.begin(), corners.end()));
            continue;
        }
        ASSERT_EQ(c->pen.lopnColor, 0x32C8C8u);
        // The corners with the smallest and largest x + y are opposite ones, so their mean is the
        // centre. A square from (8, 8) to (12, 12) has its centre at (10, 10), and the difference
        // of 4 means 5 pixels a side.
        const auto [lo, hi] = std::minmax_element(c->points.begin(), c->points.end(),
                                                  [](os::Point a, os::Point b) { return a.x + a.y < b.x + b.y; });
        const os::Point centre{(lo->x + hi->x) / 2, (lo->y + hi->y) / 2};
        EXPECT_NE(std::find(corners.begin(), corners.end(), centre), corners.end()) << centre.x << ", " << centre.y;
        EXPECT_EQ(hi->x - lo->x, 4);
        EXPECT_EQ(hi->y - lo->y, 4);
    }
    std::vector<os::Point> dots;
    for (const os::DcCall* c : rec.Of(os::DcOp::SetPixel)) {
        EXPECT_EQ(c->color, 0u);
        dots.insert(dots.end(), c->points.begin(), c->points.end());
    }
    EXPECT_TRUE(std::is_permutation(dots.begin(), dots.end(), corners.begin(), corners.end()));

    rec.Clear();
    // Cuts the stored boundary down to two points and leaves its switch on, so only the count can
    // suppress the outline.
    M().m_bnd.resize(2);
    DrawTin(window->MakePaintContext(), dc, *window, M(), nullptr);
    EXPECT_TRUE(rec.Of(os::DcOp::Polyline).empty());
}

TEST_F(TinDrawTest, FrontsInStepMode) {
    // One long edge (over 37.5 pixels) and short ones.
    SetBoundary(M(), {{10, 10}, {300, 10}, {300, 40}, {10, 40}});
    // x runs from 20 to 286 and y from 20 to 30, so the points lie inside the boundary, 14 units
    // apart. That spacing yields the short edges.
    for (int i = 0; i < 20; ++i) M().AddPoint(20 + i * 14, 20 + (i % 3) * 5, 0);
    ASSERT_TRUE(M().StepStart());
    // Each step adds one triangle, which the counter's text at the end confirms with 3.
    for (int i = 0; i < 3; ++i) M().StepNext();
    rec.Clear();
    DrawTin(window->MakePaintContext(), dc, *window, M(), nullptr);
    const auto lines = rec.Of(os::DcOp::Polyline);
    std::vector<const os::DcCall*> fronts;
    for (const os::DcCall* c : lines)
        if (c->points.size() == 2 && (c->pen.lopnColor == 0xFF00FF || c->pen.lopnColor == 0x0000FF))
            fronts.push_back(c);
    ASSERT_GE(fronts.size(), 2u);
    // The front drawn first stands out by its width of 3; the others are 1 wide.
    EXPECT_EQ(fronts[0]->pen.lopnWidth.x, 3);
    EXPECT_EQ(fronts[0]->pen.lopnColor, 0xFF00FFu);
    for (size_t i = 1; i < fronts.size(); ++i) EXPECT_EQ(fronts[i]->pen.lopnWidth.x, 1);
    // Each front edge longer than 37.5 pixels has its arrowhead, no other does.
    size_t heads = 0, longEdges = 0;
    for (const os::DcCall* c : rec.Of(os::DcOp::Polygon))
        if (c->pen.lopnColor == 0xFF00FF || c->pen.lopnColor == 0x0000FF) ++heads;
    for (const os::DcCall* c : fronts) {
        // Measured between the recorded pixels, because the arrowhead's limit is a length on the
        // screen and not in the drawing.
        const double len = std::hypot(c->points[1].x - c->points[0].x, c->points[1].y - c->points[0].y);
        if (len > 37.5) ++longEdges;
    }
    EXPECT_EQ(heads, longEdges);
    // Both kinds of edge must occur, otherwise the equality above would prove only one half of the
    // rule.
    EXPECT_GT(longEdges, 0u);
    EXPECT_LT(longEdges, fronts.size());
    // The counter's text box.
    bool counter = false;
    // The text has to begin with these words; more may follow in the box.
    for (const os::DcCall& c : rec.calls) counter = counter || c.text.find(u"Generated Triangles: 3") == 0;
    EXPECT_TRUE(counter);
}

TEST_F(TinDrawTest, FlatModelsDrawNoIsolines) {
    Grid(2, 2, 20.0);
    M().UpdateExtents();
    // Grid gives every point z = 0, so with a step of 1 there is no height difference for a line
    // to cross.
    ASSERT_TRUE(M().SetIsoStep(1.0));
    M().GenIsolines(nullptr, 0);
    M().m_switches[kTinShowIsolines] = 1;
    DrawTin(window->MakePaintContext(), dc, *window, M(), nullptr);
    EXPECT_EQ(Lines(M().m_colours[kTinColIsoline], 1, 2) + Lines(M().m_colours[kTinColBoldIsoline], 1, 2), 0);
    // Triangles and boundary are switched off, so no polyline of any colour may appear.
    EXPECT_TRUE(rec.Of(os::DcOp::Polyline).empty());
}

}  // namespace
