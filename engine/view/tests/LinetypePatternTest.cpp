// Display patterns of linetypes: building them from the drawing's linetypes
// and walking them along polylines across vertices and closing edges.
#include "ViewTestSupport.h"
#include "database/drawing/DrDrawing.h"
#include "database/styles/DrDbLinetype.h"
#include "database/styles/DrDbLinetypeTable.h"
#include "gdi/recorder.h"
#include "gdi/tests/canvas.h"
#include "view/DrLtPattern.h"

namespace {

class LinetypePatternTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        drawing.Reset();
        window = DrWindow::Create(host, 0, 0, 0, 500, 500, 0);
    }
    void TearDown() override {
        // Building with false releases the patterns and clears the links in the linetypes. It
        // needs the window's primitives, so it comes before the window is deleted.
        window->Primitives().BuildLinetypePatterns(&drawing, false);
        DrWindow::Delete(window);
        ViewTest::TearDown();
    }
    // The canvas starts out white, so a pixel of another colour counts as painted. The position is
    // given in world units.
    bool Painted(os::testing::Canvas& c, double x, double y) const {
        const os::Point p = window->ToPixel(x, y);
        return c.dc->GetPixel(p.x, p.y) != 0xFFFFFFu;
    }

    DrDrawing drawing;
    DrWindow* window = nullptr;
};

// The total length is refreshed once the elements are in, so callers get a pattern that is ready
// to walk.
DrLtPattern DashGap(double dash, double gap) {
    DrLtPattern p;
    p.AddDash(dash);
    p.AddGap(gap);
    p.UpdateTotal();
    return p;
}

}  // namespace

TEST_F(LinetypePatternTest, ADashRunsOnAcrossVerticesAndEndsWhereItsLengthDoes) {
    DrLtPattern pattern = DashGap(10, 4);
    // The dash of 10 starts at x = 10 and ends at 20. The vertices at 13, 16 and 19 fall inside
    // it, and the gap from 20 to 24 swallows the rest of the last segment.
    const CGePoint pts[5] = {{10, 50}, {13, 50}, {16, 50}, {19, 50}, {22, 50}};
    os::testing::Canvas c(600, 600);
    os::DcRecording rec;
    c.dc->SetRecorder(&rec);
    window->Primitives().DrawPatternPolyline(c.dc, pattern, 1.0, pts, 5, false);
    c.dc->SetRecorder(nullptr);
    // The first three segments are one dash each; the fourth ends it at 20.
    const auto lines = rec.Of(os::DcOp::Polyline);
    ASSERT_GE(lines.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i]->points.front(), window->ToPixel(pts[i].x, 50)) << i;
        EXPECT_EQ(lines[i]->points.back(), window->ToPixel(pts[i + 1].x, 50)) << i;
    }
    EXPECT_EQ(lines[3]->points.back(), window->ToPixel(20, 50));
    for (double x : {10.5, 12.9, 15.5, 19.5}) EXPECT_TRUE(Painted(c, x, 50)) << x;
    // Both points lie past the end of the dash, on the part of the fourth segment that stays
    // blank.
    for (double x : {20.5, 21.5}) EXPECT_FALSE(Painted(c, x, 50)) << x;
}

// Four sides of 8.75 make 35. The period is 6, so five periods reach 30, the dash runs from 30 to
// 34 and the gap begins at 34. Only a closed outline gets a piece drawn in that last unit; an open
// line ending at the same point stays blank there.
TEST_F(LinetypePatternTest, AClosingEdgeEndingInAGapGetsItsEndPiece) {
    // Perimeter 35 with dash 4 gap 2: the closing edge ends 1 unit into a gap.
    const CGePoint open[5] = {{10, 10}, {18.75, 10}, {18.75, 18.75}, {10, 18.75}, {10, 10}};
    for (bool closed : {true, false}) {
        // The pattern keeps its place while it is walked, so each pass begins with a new one.
        DrLtPattern pattern = DashGap(4, 2);
        os::testing::Canvas c(600, 600);
        // When closed, four points are passed and the last edge is added by the call. When open,
        // the repeated fifth point supplies that edge.
        window->Primitives().DrawPatternPolyline(c.dc, pattern, 1.0, open, closed ? 4 : 5, closed);
        // The last edge runs down to y = 10 at length 35, so y = 11.5 is at length 33.5, inside
        // the dash.
        EXPECT_TRUE(Painted(c, 10, 11.5)) << closed;  // the last dash, 30 to 34
        // y = 10.4 is at length 34.6, already in the gap.
        EXPECT_EQ(Painted(c, 10, 10.4), closed);       // the piece after it
        // y = 16 is at length 29, in the gap from 28 to 30.
        EXPECT_FALSE(Painted(c, 10, 16)) << closed;    // the gap before that dash
    }
}

TEST_F(LinetypePatternTest, PatternsThatCannotBeWalkedDrawSolidAndZeroSegmentsNothing) {
    const CGePoint line[2] = {{0, 50}, {100, 50}};
    struct Case {
        DrLtPattern pattern;
        double scale;
    };
    // Three ways to get a period of practically nothing: tiny elements, a scale of 0, and a lone
    // dot. Stepping through the line by such a period would hardly advance, so one solid line is
    // expected instead.
    Case cases[] = {{DashGap(1e-9, 1e-9), 1.0}, {DashGap(2, 1), 0.0}, {DrLtPattern{}, 1.0}};
    cases[2].pattern.AddDot();
    cases[2].pattern.UpdateTotal();
    for (Case& k : cases) {
        os::testing::Canvas c(600, 600);
        os::DcRecording rec;
        c.dc->SetRecorder(&rec);
        window->Primitives().DrawPatternPolyline(c.dc, k.pattern, k.scale, line, 2, false);
        c.dc->SetRecorder(nullptr);
        EXPECT_EQ(rec.Of(os::DcOp::Polyline).size(), 1u) << k.scale;
    }
    DrLtPattern p = DashGap(2, 1);
    os::testing::Canvas c(100, 100);
    os::DcRecording rec;
    c.dc->SetRecorder(&rec);
    p.Begin({5, 5}, 1.0);
    // The pattern starts with a dash, yet a move of 1e-8 counts as no length and draws nothing.
    p.DrawTo(c.dc, *window, {5, 5 + 1e-8}, false);
    c.dc->SetRecorder(nullptr);
    EXPECT_TRUE(rec.Of(os::DcOp::Polyline).empty());
}

TEST_F(LinetypePatternTest, AddsStopAtFifteenElements) {
    DrLtPattern p;
    int added = 0;
    // AddDash returns whether the element was taken, so the sum counts the successes: 15 of 20
    // tries.
    for (int i = 0; i < 20; ++i) added += p.AddDash(1.0);
    p.UpdateTotal();
    EXPECT_EQ(added, 15);
    EXPECT_EQ(p.GetCount(), 15);
    EXPECT_DOUBLE_EQ(p.GetTotalLength(), 15.0);
    // A full pattern refuses the other kinds of element as well.
    EXPECT_FALSE(p.AddShape(3));
}

TEST_F(LinetypePatternTest, BuildingLinksEveryLinetypeAndTurnsUnusableTextIntoADot) {
    DrDbLinetypeTable* table = drawing.GetLinetypeTable();
    // One dash of 5 and three gaps of 3, 1 and 2. The scale of 2 set below doubles them to 10, 6,
    // 2 and 4, which gives the total of 22.
    DrDbLinetype* lt = table->AddLinetype(u"Marked", u"A,5,-3,-1,-2", nullptr);
    ASSERT_NE(lt, nullptr);
    ASSERT_TRUE(lt->SetScale(2.0));
    ASSERT_EQ(lt->GetCount(), 4);
    // Element 1: a text of a style the drawing lacks; element 2: a shape
    // with a three-point stroke.
    DrLinetypeElement& text = lt->GetElement(1);
    text.text[0] = u'G';
    text.isText = 1;
    std::u16string missing = u"NoSuchStyle";
    std::copy(missing.begin(), missing.end(), text.styleName);
    text.partCount = 1;
    text.partSizes[0] = 2;
    DrLinetypeElement& shape = lt->GetElement(2);
    shape.text[0] = u'S';
    shape.partCount = 1;
    shape.partSizes[0] = 3;
    shape.points[0] = {0, 0};
    shape.points[1] = {1, 1};
    shape.points[2] = {2, 0};

    window->Primitives().BuildLinetypePatterns(&drawing, true);
    for (DrDbTableRecord* r = table->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
        EXPECT_NE(static_cast<DrDbLinetype*>(r)->m_rendererPattern, nullptr);
    auto* p = static_cast<DrLtPattern*>(lt->m_rendererPattern);
    const int32_t kinds[] = {DrLtElement::kDash, DrLtElement::kGap, DrLtElement::kDot, DrLtElement::kGap,
                             DrLtElement::kShape, DrLtElement::kGap};
    // Four elements become six, as the text and the shape each add an entry after their own gap.
    // The text has no style to be drawn with, so its entry is a dot.
    ASSERT_EQ(p->GetCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(p->GetElement(i).kind, kinds[i]) << i;
    EXPECT_DOUBLE_EQ(p->GetElement(0).length, 10.0);
    EXPECT_DOUBLE_EQ(p->GetTotalLength(), 22.0);
    ASSERT_EQ(p->GetElement(4).points.size(), 3u);
    // The stroke is scaled along with the lengths: x = 1 becomes 2.
    EXPECT_DOUBLE_EQ(p->GetElement(4).points[1].x, 2.0);

    window->Primitives().BuildLinetypePatterns(&drawing, false);
    EXPECT_EQ(lt->m_rendererPattern, nullptr);
    EXPECT_EQ(window->Primitives().GetLinetypePatternCount(), 0);
}
