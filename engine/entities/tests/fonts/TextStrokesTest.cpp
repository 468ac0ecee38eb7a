// Text-to-stroke layout: placement, curve division by quality level, ink
// boxes, display-buffer part kinds, and a rendered sample of each built-in
// font written as a PNG for people to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "entities/fonts/CWvFont.h"
#include "entities/fonts/FontResources.h"
#include "geometry/CGePolyline.h"
#include "geometry/CGeRect.h"

namespace {

// One contour: on (0,0), control (0.5,1), on (1,0).
CWvGlyph CurveGlyph() {
    // As a quadratic curve this gives x = t and y = 2t(1 - t), so the top is at (0.5, 0.5), half
    // as high as the control point. CurveDivisionByQuality checks its points against that formula.
    CWvGlyph g;
    g.m_points = {{0, 0}, {0.5, 1}, {1, 0}};
    g.m_flags = {1, 0, 1};
    g.m_contourCount = 1;
    g.m_contourSizes = {3};
    g.m_inkWidth = 1;
    g.m_advance = 1.2;
    return g;
}

// Three closed squares with on-curve flags, each repeating its first point.
CWvGlyph SquaresGlyph(int contours) {
    // Square c spans x from 2c to 2c + 1, leaving a gap of 1 to the next. Three squares give an
    // ink width of 5 and an advance of 6.
    CWvGlyph g;
    for (int c = 0; c < contours; ++c) {
        const double x = c * 2.0;
        g.m_points.insert(g.m_points.end(), {{x, 0}, {x, 1}, {x + 1, 1}, {x + 1, 0}, {x, 0}});
        g.m_flags.insert(g.m_flags.end(), {1, 1, 1, 1, 1});
        g.m_contourSizes.push_back(5);
    }
    g.m_contourCount = contours;
    g.m_inkWidth = contours * 2.0 - 1.0;
    g.m_advance = contours * 2.0;
    return g;
}

TEST(TextStrokesTest, CurveDivisionByQuality) {
    const CWvGlyph g = CurveGlyph();
    CWvTextParams params;
    std::vector<CGePoint> pts;
    ASSERT_TRUE(CWvFont::BuildTextStrokes(g, params, 0, pts, 1));
    ASSERT_EQ(pts.size(), 2u);  // the chord between the two on-curve points
    EXPECT_EQ(pts[0].x, 0.0);
    EXPECT_EQ(pts[1].x, 1.0);
    // An index past the last contour returns false; DrawText relies on this to end its loop over
    // contours.
    EXPECT_FALSE(CWvFont::BuildTextStrokes(g, params, 1, pts, 1));

    ASSERT_TRUE(CWvFont::BuildTextStrokes(g, params, 0, pts, 4));
    ASSERT_EQ(pts.size(), 5u);  // four segments
    for (int i = 0; i <= 4; ++i) {
        const double t = i / 4.0;
        EXPECT_NEAR(pts[i].x, t, 1e-12);
        EXPECT_NEAR(pts[i].y, 2 * t * (1 - t), 1e-12);
    }

    // Two controls: implied on-curve midpoint (0.5, 1) at quality 1; two spans at 3.
    CWvGlyph two;
    // Two control points in a row: the on-curve point between them is not stored and has to come
    // from their midpoint, ((0 + 1) / 2, (1 + 1) / 2).
    two.m_points = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    two.m_flags = {1, 0, 0, 1};
    two.m_contourCount = 1;
    two.m_contourSizes = {4};
    ASSERT_TRUE(CWvFont::BuildTextStrokes(two, params, 0, pts, 1));
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_DOUBLE_EQ(pts[1].x, 0.5);
    EXPECT_DOUBLE_EQ(pts[1].y, 1.0);
    ASSERT_TRUE(CWvFont::BuildTextStrokes(two, params, 0, pts, 3));
    // Two spans of three segments share the midpoint: 2 x 3 + 1 = 7 points, with the midpoint at
    // index 3.
    EXPECT_EQ(pts.size(), 7u);
    EXPECT_DOUBLE_EQ(pts[3].x, 0.5);
    EXPECT_DOUBLE_EQ(pts[3].y, 1.0);
}

TEST(TextStrokesTest, ClosedOutlinesAndOpenStrokes) {
    CWvTextParams params;
    CGePolyline line;
    const CWvGlyph squares = SquaresGlyph(1);
    ASSERT_TRUE(CWvFont::TextToPolylines(squares, params, 0, line, 3));
    EXPECT_EQ(line.m_count, 4u);  // the repeated first point is not doubled
    EXPECT_TRUE(line.m_closed);

    CWvGlyph stroke = squares;
    stroke.m_flags.clear();  // a stroke font: points as they are, open
    ASSERT_TRUE(CWvFont::TextToPolylines(stroke, params, 0, line, 3));
    EXPECT_EQ(line.m_count, 5u);
    EXPECT_FALSE(line.m_closed);

    ASSERT_TRUE(CWvFont::ContourToRawPolyline(CurveGlyph(), params, 0, line));
    EXPECT_TRUE(line.m_closed);
    std::vector<int> kinds;
    for (CGeVertex* v = line.GetFirst(); v; v = v->Next()) kinds.push_back(v->kind);
    // The raw polyline hands the stored flags on as vertex kinds and does not divide the curve, so
    // the control point stays a vertex.
    EXPECT_EQ(kinds, (std::vector<int>{1, 0, 1}));
    ASSERT_TRUE(CWvFont::ContourToRawPolyline(stroke, params, 0, line));
    // Without flags the points count as on-curve, kind 1.
    EXPECT_EQ(line.GetFirst()->kind, 1);

    CWvGlyph empty;
    EXPECT_FALSE(CWvFont::TextToPolylines(empty, params, 0, line, 2));
}

TEST(TextStrokesTest, InkBoxAtQualityZero) {
    CWvGlyph g = CurveGlyph();
    // Without ink the box would collapse to a line; it is still given a width, 0.02 at this
    // height, while its top is the full text height of 2.
    g.m_inkWidth = 0;
    CWvTextParams params;
    params.height = 2;
    std::vector<CGePoint> pts;
    ASSERT_TRUE(CWvFont::BuildTextStrokes(g, params, 0, pts, 0));
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_DOUBLE_EQ(pts[2].x, 0.02);
    EXPECT_DOUBLE_EQ(pts[2].y, 2.0);
    CGePolyline line;
    ASSERT_TRUE(CWvFont::TextToPolylines(g, params, 0, line, 0));
    // The same box is four points from BuildTextStrokes but five vertices of an open polyline
    // here.
    EXPECT_EQ(line.m_count, 5u);
    EXPECT_FALSE(line.m_closed);
    // Quality 0 gives one box for the whole glyph, so contour 1 yields nothing although the glyph
    // has two.
    EXPECT_FALSE(CWvFont::TextToPolylines(SquaresGlyph(2), params, 1, line, 0));
}

TEST(TextStrokesTest, PlacementMirroringSlantRotation) {
    CWvGlyph g;
    // With height 2 and width factor 1.5 the point lies 0.3 x 2 x 1.5 = 0.9 right of and 0.5 x 2 =
    // 1 above the base point. The slant then adds 1 x tan(0.2) to x.
    g.m_points = {{0.3, 0.5}};
    g.m_contourCount = 1;
    g.m_contourSizes = {1};
    const double t = std::tan(0.2);
    // Upside down turns the offset in y, 21 to 19, but leaves the slant in x as it was; backward
    // turns the whole offset in x, slant included. In the last row the mirrored offset (-0.9 - t,
    // -1) becomes (1, -0.9 - t) by the quarter turn.
    const struct {
        uint8_t upside, backward;
        double rotation, x, y;
    } cases[] = {
        {0, 0, 0, 10 + 0.9 + 1.0 * t, 21},
        {1, 0, 0, 10 + 0.9 + 1.0 * t, 19},
        {0, 1, 0, 10 - 0.9 - 1.0 * t, 21},
        {1, 1, 0, 10 - 0.9 - 1.0 * t, 19},
        // rotation by 90 degrees about the base point after mirroring
        {1, 1, M_PI / 2, 10 + 1.0, 20 - 0.9 - 1.0 * t},
    };
    for (const auto& c : cases) {
        CWvTextParams p;
        p.baseX = 10;
        p.baseY = 20;
        p.height = 2;
        p.widthFactor = 1.5;
        p.obliquing = 0.2;
        p.upsideDown = c.upside;
        p.backward = c.backward;
        p.rotation = c.rotation;
        std::vector<CGePoint> pts;
        ASSERT_TRUE(CWvFont::BuildTextStrokes(g, p, 0, pts, 1));
        EXPECT_NEAR(pts[0].x, c.x, 1e-12);
        EXPECT_NEAR(pts[0].y, c.y, 1e-12);
    }

    CWvTextParams p;
    // Height 2 times width factor 0.5 is 1, so one step is the advance 0.9 plus the spacing 0.1.
    p.height = 2;
    p.widthFactor = 0.5;
    p.charSpacing = 0.1;
    CWvGlyph adv;
    adv.m_advance = 0.9;
    CWvFont::AdvanceBase(adv, p);
    EXPECT_DOUBLE_EQ(p.baseX, 1.0);
    // Backward text advances to the left: two steps lead from 1.0 to -1.0.
    p.backward = 1;
    CWvFont::AdvanceBase(adv, p);
    CWvFont::AdvanceBase(adv, p);
    EXPECT_DOUBLE_EQ(p.baseX, -1.0);
}

TEST(TextStrokesTest, DisplayBufferPartKinds) {
    // Flags 0 and 1 go to each part unchanged. The larger values here make the contours one group:
    // bit 1 on each part, 2 on the first, 4 on the last, and the bits 8 and 16 on the last part as
    // well. A lone contour is first and last at once, hence 0x17 for 17.
    const struct {
        int contours;
        uint32_t flags;
        std::vector<uint8_t> kinds;
    } cases[] = {
        {3, 17, {3, 1, 0x15}}, {1, 17, {0x17}}, {3, 7, {3, 1, 5}}, {3, 1, {1, 1, 1}},
        {3, 0, {0, 0, 0}},     {2, 2, {3, 5}},  {2, 0x0F, {3, 0x0D}},
    };
    for (const auto& c : cases) {
        CGePoint points[kDispItemPoints];
        int32_t sizes[kDispItemParts];
        uint8_t kinds[kDispItemParts];
        CWvDispTarget target{points, kDispItemPoints, 0, sizes, kinds, kDispItemParts, 0};
        CWvTextParams params;
        params.extraTransform = 1;
        params.angle = M_PI;
        params.dx = 5;
        CWvFont::AddTextToDispBuffer(SquaresGlyph(c.contours), params, target, c.flags, 2);
        ASSERT_EQ(target.partCount, c.contours);
        EXPECT_EQ(std::vector<uint8_t>(kinds, kinds + target.partCount), c.kinds) << c.flags;
        // Each square stores five points, but the repeated first one is not put into the buffer.
        EXPECT_EQ(target.pointCount, 4 * c.contours);
        EXPECT_NEAR(points[1].x, 5.0, 1e-12);  // (0,1) turned half round, then shifted
        EXPECT_NEAR(points[1].y, -1.0, 1e-12);
    }
    // A target without room keeps what fits and writes nothing past it.
    CGePoint points[6];
    int32_t sizes[2];
    uint8_t kinds[2];
    // Room for six points and two parts: the second square would need points 5 to 8, so it is left
    // out whole and not cut. The square that fits is then first and last of its group, which gives
    // kind 7 = 1 + 2 + 4.
    CWvDispTarget small{points, 6, 0, sizes, kinds, 2, 0};
    CWvFont::AddTextToDispBuffer(SquaresGlyph(3), CWvTextParams{}, small, 7, 2);
    EXPECT_EQ(small.partCount, 1);
    EXPECT_EQ(small.pointCount, 4);
    EXPECT_EQ(kinds[0], 7);
}

TEST(TextStrokesTest, QualityLevelsByPixelHeight) {
    // Pairs on both sides of each limit: the last height of one level and the first of the next. A
    // height below the second argument gives level 0, as 1 does with 2 and 8 does with 9.
    const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {20, 1}, {21, 2}, {50, 2}, {51, 3},
                                         {150, 3}, {151, 4}, {450, 4}, {451, 5}, {1000, 5},
                                         {1001, 6}, {1500, 6}, {1501, 7}};
    for (const auto& [px, level] : cases) EXPECT_EQ(TextQualityForPixels(px, 2), level) << px;
    EXPECT_EQ(TextQualityForPixels(8, 9), 0);
}

TEST(TextStrokesTest, TrueTypeOutlinesByQuality) {
    CWvFont font;
    ASSERT_TRUE(font.LoadWinFont(u"DejaVu Sans", nullptr));
    const CWvGlyph* o = font.GetGlyph(u'O', true);
    ASSERT_NE(o, nullptr);
    CWvTextParams params;
    params.height = 10;
    params.baseX = 100;
    // The outer contour of "O" (the one with the larger extent): closed,
    // more vertices with each level, its area converging on the curve's.
    auto area = [](const CGePolyline& line) {
        // Shoelace formula. A closed polyline does not repeat its first vertex, so the last edge
        // is taken back to GetFirst(); fabs makes the result independent of the direction of the
        // contour.
        double sum = 0;
        for (CGeVertex* v = line.GetFirst(); v; v = v->Next()) {
            const CGeVertex* w = v->Next() ? v->Next() : line.GetFirst();
            sum += v->x * w->y - w->x * v->y;
        }
        return std::fabs(sum) / 2;
    };
    uint32_t outer = 0;
    double outerHeight = 0;
    for (uint32_t c = 0; c < o->m_contourCount; ++c) {
        CGePolyline line;
        CWvFont::TextToPolylines(*o, params, c, line, 7);
        CGeRect box;
        line.GetExtents(box);
        if (box.ymax - box.ymin > outerHeight) {
            outerHeight = box.ymax - box.ymin;
            outer = c;
        }
    }
    CGePolyline reference;
    ASSERT_TRUE(CWvFont::TextToPolylines(*o, params, outer, reference, 7));
    CGeRect box;
    reference.GetExtents(box);
    EXPECT_NEAR(box.ymin, -0.2, 0.1);   // the round overshoots the base line
    EXPECT_NEAR(box.ymax, 10.2, 0.1);   // and the cap height
    EXPECT_NEAR(box.xmin, 100.5, 0.3);
    // Level 7 serves as the measure for the true curve; the loop below ends at 6 so that it is not
    // compared with itself.
    const double exact = area(reference);
    size_t previous = 0;
    // An error of 1 is the whole area, so the first level passes the comparison with its
    // predecessor.
    double previousError = 1;
    for (int quality = 1; quality <= 6; ++quality) {
        CGePolyline line;
        ASSERT_TRUE(CWvFont::TextToPolylines(*o, params, outer, line, quality));
        EXPECT_TRUE(line.m_closed);
        EXPECT_GT(line.m_count, previous) << quality;
        previous = line.m_count;
        const double error = std::fabs(area(line) - exact) / exact;
        EXPECT_LT(error, quality == 1 ? 0.11 : 0.03) << quality;  // chords lose the most
        EXPECT_LE(error, previousError) << quality;
        previousError = error;
    }
    // previousError now holds the error of level 6.
    EXPECT_LT(previousError, 0.001);
    // The raw contour carries the control points as kind 0.
    CGePolyline raw;
    ASSERT_TRUE(CWvFont::ContourToRawPolyline(*o, params, 0, raw));
    int controls = 0;
    for (CGeVertex* v = raw.GetFirst(); v; v = v->Next()) controls += v->kind == 0;
    EXPECT_GT(controls, 4);
    // One vertex for each stored point, since nothing is divided.
    EXPECT_EQ(raw.m_count, o->m_contourSizes[0]);
    // Kinds of a filled group on the two contours of "O".
    CGePoint points[kDispItemPoints];
    int32_t sizes[kDispItemParts];
    uint8_t kinds[kDispItemParts];
    CWvDispTarget target{points, kDispItemPoints, 0, sizes, kinds, kDispItemParts, 0};
    CWvFont::AddTextToDispBuffer(*o, params, target, 7, 4);
    ASSERT_EQ(target.partCount, 2);
    EXPECT_EQ(kinds[0], 3);
    EXPECT_EQ(kinds[1], 5);
}

// A greyscale canvas with one-pixel lines.
struct Canvas {
    int w, h;
    std::vector<uint8_t> pixels;
    Canvas(int width, int height) : w(width), h(height), pixels(size_t(width) * height, 255) {}
    void Line(CGePoint a, CGePoint b) {
        // One step more than the longer side has pixels, so neighbouring samples lie less than a
        // pixel apart and the line has no gaps. A line of no length still gets one step, which
        // keeps the division below defined.
        const int steps = static_cast<int>(std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y))) + 1;
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            const int x = static_cast<int>(std::lround(a.x + (b.x - a.x) * t));
            // Text coordinates grow upwards and image rows downwards: y = 0 lands in the bottom
            // row, h - 1.
            const int y = h - 1 - static_cast<int>(std::lround(a.y + (b.y - a.y) * t));
            if (x >= 0 && x < w && y >= 0 && y < h) pixels[size_t(y) * w + x] = 0;
        }
    }
    // Counts black pixels in the rows from y0 up to but not including y1; both must lie within 0
    // and h.
    size_t Ink(int y0, int y1) const {
        size_t n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < w; ++x) n += pixels[size_t(y) * w + x] == 0;
        return n;
    }
};

// Draws text along the base line with the given font; returns the end x.
double DrawText(Canvas& canvas, CWvFont& font, const std::u16string& text, double x, double y,
                double height) {
    CWvTextParams p;
    p.baseX = x;
    p.baseY = y;
    p.height = height;
    std::vector<CGePoint> pts;
    for (char16_t c : text) {
        const CWvGlyph* g = font.GetGlyph(c, true);
        // A space draws nothing, but its glyph is still fetched because AdvanceBase needs its
        // advance.
        if (c != u' ') {
            for (uint32_t k = 0; CWvFont::BuildTextStrokes(*g, p, k, pts, 3); ++k) {
                for (size_t i = 1; i < pts.size(); ++i) canvas.Line(pts[i - 1], pts[i]);
            }
        }
        CWvFont::AdvanceBase(*g, p);
    }
    return p.baseX;
}

TEST(TextStrokesTest, BuiltInFontsRenderSampleLines) {
    // 35 characters, the number used in the width check below; change both together.
    const std::u16string sample = u"Ferrolux 0123456789 (x+y)/2 = 45.5%";
    const int rowHeight = 60;
    Canvas canvas(1100, rowHeight * 3);
    double ends[3];
    for (int id = 101; id <= 103; ++id) {
        CWvFont font;
        ASSERT_TRUE(font.LoadFromMemory(GetFontResource(id)));
        const int row = id - 101;
        // Measured from the bottom of the canvas. For row 0 this is 180 - 60 + 18 = 138, which is
        // image row 41; text 30 high then reaches up to row 11, and 18 units remain below the base
        // line for descenders.
        const double base = canvas.h - rowHeight * (row + 1) + 18;
        ends[row] = DrawText(canvas, font, sample, 10, base, 30);
        const int top = rowHeight * row;
        // Ink lies in this row only, and there is plenty of it.
        EXPECT_GT(canvas.Ink(top, top + rowHeight), 1500u) << id;
    }
    // monotxt: every character takes the same advance (35 x 0.9524 x 30).
    EXPECT_NEAR(ends[2] - 10, 35 * 0.9524 * 30, 1e-6);
    EXPECT_LT(ends[0], ends[2]);

    const char* dir = std::getenv("TMPDIR");
    const std::filesystem::path out =
        std::filesystem::path(dir && *dir ? dir : std::filesystem::temp_directory_path().c_str()) /
        "ferrolux_builtin_fonts.png";
    // One byte per pixel and no padding, so the distance between rows is the width. Each run
    // writes the same file name again.
    ASSERT_NE(stbi_write_png(out.c_str(), canvas.w, canvas.h, 1, canvas.pixels.data(), canvas.w), 0);
    std::printf("sample written to %s\n", out.c_str());
}

}  // namespace
