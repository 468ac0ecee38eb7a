// Hatch lines: rows, directions, trims, band clearance, limits, turned
// frames and continuous paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

#include "CurveTestSupport.h"
#include "geometry/CGeLine.h"
#include "geometry/CItemPline.h"
#include "geometry/HatchLines.h"

namespace {

using HatchLines = CurveKernelTest;

// Point parts as a display buffer holds them.
class Parts {
public:
    // The three arrays run in parallel: the points of successive parts lie end to end, while sizes
    // and kinds hold one entry per part. Returning the object lets a test chain an outer boundary
    // and its holes.
    Parts& Add(std::initializer_list<CGePoint> points, uint8_t kind = kGePartClosed) {
        m_points.insert(m_points.end(), points.begin(), points.end());
        m_sizes.push_back(points.size());
        m_kinds.push_back(kind);
        return *this;
    }
    Parts& Rect(double x0, double y0, double x1, double y1) { return Add({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}); }
    // The view borrows the vectors' storage, so the Parts object must outlive it, and a later Add
    // can reallocate and leave it dangling.
    CGePartsView View() const { return {m_points.data(), m_sizes.data(), m_kinds.data(), m_sizes.size()}; }

private:
    std::vector<CGePoint> m_points;
    std::vector<uint64_t> m_sizes;
    std::vector<uint8_t> m_kinds;
};

// The casts hold only if the list contains nothing but CItemLine objects. Lines are copied out, so
// the result stays usable when a later call refills the list.
std::vector<CGeLine> Lines(const CWvList& list) {
    std::vector<CGeLine> lines;
    for (const CWvObject* item = list.GetHead(); item; item = item->m_next) {
        lines.push_back(static_cast<const CItemLine*>(item)->m_line);
    }
    return lines;
}

// x1 and x2 are compared in order, so this checks the direction of the line as well as its place.
void ExpectLine(const CGeLine& line, double x1, double x2, double y) {
    EXPECT_NEAR(line.x1, x1, 1e-9);
    EXPECT_NEAR(line.x2, x2, 1e-9);
    EXPECT_NEAR(line.y1, y, 1e-9);
    EXPECT_NEAR(line.y2, y, 1e-9);
}

CGeHatchParams Spacing(double spacing) {
    CGeHatchParams p;
    p.spacing = spacing;
    return p;
}

TEST_F(HatchLines, SquareRowsAlternateTheirDirection) {
    Parts square;
    square.Rect(0, 0, 10, 10);
    CWvList out;
    // Rows lie at y = 1 to 9; the edges at y = 0 and y = 10 get none.
    EXPECT_EQ(GenerateHatchFromBuffer(Spacing(1), square.View(), out), 9u);
    const std::vector<CGeLine> lines = Lines(out);
    for (int i = 0; i < 9; ++i) {
        if (i % 2 == 0) {
            ExpectLine(lines[i], 0, 10, i + 1);
        } else {
            ExpectLine(lines[i], 10, 0, i + 1);
        }
    }
}

TEST_F(HatchLines, FirstRowOffsetAndLastRowMarginPlaceTheRows) {
    Parts square;
    square.Rect(0, 0, 10, 10);
    CWvList out;
    CGeHatchParams shape = Spacing(1);
    shape.firstRow = 0.5;
    shape.lastRowMargin = 0.5;
    // From 0.5 in steps of 1 up to 9.5 makes ten rows, one more than with the default first row
    // and margin.
    EXPECT_EQ(GenerateHatchFromBuffer(shape, square.View(), out), 10u);
    std::vector<CGeLine> lines = Lines(out);
    EXPECT_NEAR(lines.front().y1, 0.5, 1e-12);
    EXPECT_NEAR(lines.back().y1, 9.5, 1e-12);

    // A row along the top edge takes its crossings from the vertical edges.
    CGeHatchParams top = Spacing(1);
    // The slightly negative margin admits a row exactly at y = 10. It is the tenth row, index 9,
    // and so runs from x = 10 back to 0.
    top.lastRowMargin = -1e-4;
    EXPECT_EQ(GenerateHatchFromBuffer(top, square.View(), out), 10u);
    lines = Lines(out);
    ExpectLine(lines.back(), 10, 0, 10);
}

TEST_F(HatchLines, HolesSplitTheRows) {
    Parts holed;
    holed.Rect(0, 0, 10, 10).Rect(3, 3, 7, 7);
    CWvList out;
    // Rows 1, 2, 8 and 9 miss the hole and give one line each. Rows 3 to 7 give two each, and that
    // includes the rows lying exactly on the hole's edges at y = 3 and y = 7.
    EXPECT_EQ(GenerateHatchFromBuffer(Spacing(1), holed.View(), out), 2u + 2u * 5u + 2u);
    const std::vector<CGeLine> lines = Lines(out);
    // Rows 1 and 2 take indices 0 and 1, so row 3 has indices 2 and 3, and row 4 has 4 and 5. On a
    // reversed row the order of the pieces is reversed too.
    ExpectLine(lines[2], 0, 3, 3);
    ExpectLine(lines[4], 10, 7, 4);  // row 4 runs towards smaller x
    ExpectLine(lines[5], 3, 0, 4);
    // Open parts are not boundaries.
    Parts open;
    open.Rect(0, 0, 10, 10).Add({{3, 3}, {7, 3}, {7, 7}, {3, 7}}, 0);
    EXPECT_EQ(GenerateHatchFromBuffer(Spacing(1), open.View(), out), 9u);
}

TEST_F(HatchLines, TrimsComeOffBothEndsOrDropTheSpan) {
    CGeHatchParams trimmed = Spacing(1);
    // The trims belong to the sides of the span, not to the travel direction: 2 comes off the
    // smaller x and 3 off the larger. The reversed row 2 therefore runs from 7 to 2, not from 8 to
    // 3.
    trimmed.startTrim = 2;
    trimmed.endTrim = 3;
    Parts wide, narrow;
    wide.Rect(0, 0, 10, 3);
    narrow.Rect(0, 0, 4, 3);
    CWvList out;
    EXPECT_EQ(GenerateHatchFromBuffer(trimmed, wide.View(), out), 2u);
    const std::vector<CGeLine> lines = Lines(out);
    ExpectLine(lines[0], 2, 7, 1);
    ExpectLine(lines[1], 7, 2, 2);
    // The two trims add up to 5, more than the 4 available, so both rows vanish instead of turning
    // inside out.
    EXPECT_EQ(GenerateHatchFromBuffer(trimmed, narrow.View(), out), 0u);
}

TEST_F(HatchLines, BandModeKeepsTheClearance) {
    Parts square;
    square.Rect(0, 0, 10, 10);
    CGeHatchParams band = Spacing(1);
    band.clearance = 1;
    CWvList out;
    // The lines lie at y = 2 to 9. The first one runs towards smaller x, just as the row at y = 2
    // does without a clearance.
    EXPECT_EQ(GenerateHatchFromBuffer(band, square.View(), out), 8u);
    const std::vector<CGeLine> lines = Lines(out);
    for (int i = 0; i < 8; ++i) {
        if (i % 2 == 0) {
            ExpectLine(lines[i], 9, 1, i + 2);
        } else {
            ExpectLine(lines[i], 1, 9, i + 2);
        }
    }
    // Around a hole the line stops the clearance short of it.
    Parts holed;
    holed.Rect(0, 0, 10, 10).Rect(4, 4, 6, 6);
    // The clearance widens the hole from 4..6 to 3..7, so the five rows 3 to 7 split in two, while
    // rows 2, 8 and 9 stay whole: 3 + 10 = 13.
    EXPECT_EQ(GenerateHatchFromBuffer(band, holed.View(), out), 3u + 2u * 5u);
    for (const CGeLine& l : Lines(out)) {
        if (l.y1 < 3 - 1e-9 || l.y1 > 7 + 1e-9) continue;
        // x = 5 is the middle of the hole, so a line with ends on both sides of it would run
        // straight through.
        EXPECT_FALSE(std::min(l.x1, l.x2) < 5 && std::max(l.x1, l.x2) > 5) << "row " << l.y1;
        EXPECT_GE(std::min(l.x1, l.x2), 1 - 1e-9);
        EXPECT_LE(std::max(l.x1, l.x2), 9 + 1e-9);
    }
}

TEST_F(HatchLines, SpacingThatCannotAdvanceGivesNothing) {
    Parts square;
    square.Rect(0, 0, 10, 10);
    CWvList out;
    // The item put in beforehand shows that a call which generates nothing still empties the
    // output list.
    out.Add(new CItemLine(CGeLine{0, 0, 1, 1}));
    const auto start = std::chrono::steady_clock::now();
    // NaN makes every ordered comparison false, so a plain test for spacing <= 0 would let it
    // through; it needs its own case.
    for (double spacing : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(GenerateHatchFromBuffer(Spacing(spacing), square.View(), out), 0u) << spacing;
        EXPECT_TRUE(out.IsEmpty());
    }
    // Rows far finer than the coordinates can tell apart stop at once.
    Parts far;
    // Near 1e12 neighbouring doubles are about 1.2e-4 apart, so adding 1e-9 leaves a row where it
    // was. The trim of 20 exceeds the width of 10, so no line is produced and the line limit
    // cannot end the loop either.
    far.Rect(1e12, 1e12, 1e12 + 10, 1e12 + 10);
    CGeHatchParams fine = Spacing(1e-9);
    fine.startTrim = 20;
    EXPECT_EQ(GenerateHatchFromBuffer(fine, far.View(), out), 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(HatchLines, GenerationStopsAtTheLineLimit) {
    Parts tall;
    // Uncapped, this height would give 9999 rows, so the test has a point only while
    // kHatchMaxLines is below that.
    tall.Rect(0, 0, 1, 10000);
    CWvList out;
    EXPECT_EQ(GenerateHatchFromBuffer(Spacing(1), tall.View(), out), kHatchMaxLines);
    EXPECT_EQ(static_cast<uint64_t>(out.GetCount()), kHatchMaxLines);
}

TEST_F(HatchLines, TurnedFramesAndBoundaryCopies) {
    Parts square;
    square.Rect(0, 0, 10, 10);
    CGeHatchParams vertical = Spacing(1);
    vertical.angle = kGeHalfPi;
    CWvList out;
    EXPECT_EQ(GenerateHatchFromBuffer(vertical, square.View(), out), 9u);
    std::vector<CGeLine> lines = Lines(out);
    for (int i = 0; i < 9; ++i) {
        // In the turned frame the square spans y = -10 to 0, with rows from -9 up to -1. Turning
        // back by 90 degrees maps y to -x, so the first line stands at x = 9 and the last at x =
        // 1.
        EXPECT_NEAR(lines[i].x1, 9 - i, 1e-9);
        EXPECT_NEAR(lines[i].x2, 9 - i, 1e-9);
        EXPECT_NEAR(std::fabs(lines[i].y2 - lines[i].y1), 10, 1e-9);
    }
    CWvList boundary;
    // Asking for the boundary changes the result: the lines are not turned back, and the list
    // receives four items for the square's four sides.
    EXPECT_EQ(GenerateHatchFromBuffer(vertical, square.View(), out, &boundary), 9u);
    EXPECT_EQ(boundary.GetCount(), 4);
    lines = Lines(out);
    EXPECT_NEAR(lines[0].y1, lines[0].y2, 1e-12);  // still in the turned frame
}

TEST_F(HatchLines, CompactCrossingsDropsRepeatsAndEvensTheCount) {
    // The distinct values are 1, 2, 3, 4 and 5. Spans need crossings in pairs, so the odd fifth
    // one is dropped and 4 becomes the last.
    CGePoint crossings[] = {{1, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 0}, {3, 0}, {4, 0}, {5, 0}};
    uint64_t count = 8;
    CompactCrossings(crossings, count);
    ASSERT_EQ(count, 4u);
    EXPECT_EQ(crossings[3].x, 4);
    CGePoint lone[] = {{1, 0}, {1, 0}};
    count = 2;
    CompactCrossings(lone, count);
    EXPECT_EQ(count, 0u);
    EXPECT_LT(CompareBandEventAscending({{1, 0}, true}, {{2, 0}, false}), 0);
    EXPECT_GT(CompareBandEventDescending({{1, 0}, true}, {{2, 0}, false}), 0);
    EXPECT_EQ(CompareCrossingX({1, 5}, {1, 7}), 0);
}

TEST_F(HatchLines, PathsRunThroughEveryRowAlongTheBoundary) {
    Parts square;
    square.Rect(0, 0, 10, 10);
    CGeHatchParams shape = Spacing(1);
    shape.firstRow = 0.5;
    shape.lastRowMargin = 0.5;
    CWvList out;
    EXPECT_EQ(GenerateHatchPaths(shape, square.View(), out), 1u);
    const std::vector<CGePoint> path = ListPoints(static_cast<CItemPline*>(out.GetHead())->m_pline);
    // Every row's two ends, joined by the boundary pieces between them.
    for (int row = 0; row < 10; ++row) {
        int ends = 0;
        // Exactly two points at a row's height also means that the joining pieces add no extra
        // vertex there.
        for (const CGePoint& p : path) ends += std::fabs(p.y - (row + 0.5)) < 1e-9 ? 1 : 0;
        EXPECT_EQ(ends, 2) << row;
    }
    for (size_t i = 1; i < path.size(); ++i) {
        const bool horizontal = std::fabs(path[i].y - path[i - 1].y) < 1e-9;
        const bool vertical = std::fabs(path[i].x - path[i - 1].x) < 1e-9;
        // A step is either a row or a piece of a vertical side; a slanted step would mean the path
        // cut across the square.
        EXPECT_TRUE(horizontal || vertical) << i;
    }

    // Turned back by the angle; earlier items of the list are left alone.
    shape.angle = kGeHalfPi;
    // The return value is the number of items in the list, not of those added: the second call
    // adds one path and returns 2, and the last call adds none and still returns 2.
    EXPECT_EQ(GenerateHatchPaths(shape, square.View(), out), 2u);
    const CGePolyline& turned = static_cast<CItemPline*>(out.GetTail())->m_pline;
    EXPECT_EQ(turned.m_count, path.size());
    EXPECT_TRUE(Near(static_cast<CItemPline*>(out.GetHead())->m_pline.GetFirst()->GetPoint(), path.front()));
    EXPECT_EQ(GenerateHatchPaths(Spacing(20), square.View(), out), 2u);
}

}  // namespace
