/*
 * Checks the sample shapes offered for a dimension style's preview pages and the filling of a
 * block from them. The first two tests read the sample lists straight from DimStylePreviewSamples
 * and compare kinds, points and flags. The last installs MakeSegment as the previewSample hook, so
 * BuildDimStylePreview fills a block with plain segments while StylesGiven notes the style due to
 * each sample. The hook and the notes outlive a test, so the test that sets them also clears them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "database/DrDatabaseHooks.h"
#include "database/styles/DimStylePreview.h"
#include "database/styles/DrDbDimStyle.h"
#include "database/tests/EntityTestSupport.h"
#include "geometry/GeAngle.h"

namespace {

// Absolute tolerance for coordinates that come out of trigonometry or scaling and may differ in
// their last bits.
constexpr double kTol = 1e-9;

using Sample = DrPreviewSample;

// Every length of a sample: coordinates and radius.
std::vector<double> Lengths(const std::vector<Sample>& samples) {
    // The order is fixed, x and y of each point and then radius and landing, so two lists of the
    // same shape can be compared index by index.
    std::vector<double> out;
    for (const Sample& s : samples) {
        for (const CGePoint& p : s.points) {
            out.push_back(p.x);
            out.push_back(p.y);
        }
        out.push_back(s.radius);
        out.push_back(s.landing);
    }
    return out;
}

TEST(DimStylePreview, GeneralPageSamples) {
    DrDrawing drawing;
    DrDbDimStyle style(&drawing);
    const std::vector<Sample> s = DimStylePreviewSamples(style, 0);
    ASSERT_EQ(s.size(), 7u);
    const std::vector<Sample::Kind> kinds = {Sample::kPolyline,   Sample::kCircle,     Sample::kDimLinear,
                                             Sample::kDimLinear,  Sample::kDimAligned, Sample::kDimAngular,
                                             Sample::kDimDiametric};
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i].kind, kinds[i]) << i;
        EXPECT_FALSE(s[i].lineWidthZero);
        // The first two samples are the measured geometry, which has its own colour; the
        // dimensions after them take their look from the style.
        const bool geometry = i < 2;
        EXPECT_EQ(s[i].hasColor, geometry) << i;
        EXPECT_EQ(s[i].useStyle, !geometry) << i;
    }
    EXPECT_EQ(s[0].color, 0x0099CC);
    ASSERT_EQ(s[0].points.size(), 7u);
    EXPECT_DOUBLE_EQ(s[0].bulges[6], 0.4);
    EXPECT_DOUBLE_EQ(s[0].bulges[0], 0.0);
    EXPECT_DOUBLE_EQ(s[1].radius, 6.1);
    EXPECT_DOUBLE_EQ(s[3].angle, kGePi / 2);
    EXPECT_DOUBLE_EQ(s[3].points[2].x, -5.95);

    // The angular dimension at the corner (40, 0).
    const double edge = std::hypot(25.961813 - 40, 24.302758);
    // The edge is about 28.07 long, so the arc about the corner has radius 0.7 * 28.07 = 19.65 and
    // points[2] lies near x = 20.35.
    const Sample& angular = s[5];
    EXPECT_NEAR(angular.points[2].x, 40 - 0.7 * edge, kTol);
    EXPECT_NEAR(angular.points[1].x, angular.points[3].x, kTol);
    EXPECT_NEAR(std::hypot(angular.points[1].x - 40, angular.points[1].y), 0.7 * edge, kTol);
    EXPECT_DOUBLE_EQ(angular.textOffset, 0.5);

    // The diameter's chord point lies at 225 degrees on the circle.
    const Sample& diameter = s[6];
    // Sine and cosine of 225 degrees are both -sqrt(0.5), which puts x at 11.17425 - 4.31335 =
    // 6.8609.
    EXPECT_NEAR(diameter.points[1].x, 11.17425 - 6.1 * std::sqrt(0.5), kTol);
    EXPECT_NEAR(diameter.points[2].y, diameter.points[1].y - 11.17425 * std::sqrt(0.5), kTol);
}

TEST(DimStylePreview, PagesScaleWithTheStyleAndPageTwoKeepsTheCurrentStyle) {
    DrDrawing drawing;
    DrDbDimStyle style(&drawing);
    DrDbDimStyle doubled(&drawing);
    doubled.SetTextHeight(2.5);
    doubled.SetOverallScale(2.0);
    for (int page = 0; page < kPreviewPageCount; ++page) {
        const std::vector<Sample> plain = DimStylePreviewSamples(style, page);
        const std::vector<Sample> twice = DimStylePreviewSamples(doubled, page);
        ASSERT_FALSE(plain.empty()) << page;
        const std::vector<double> a = Lengths(plain);
        const std::vector<double> b = Lengths(twice);
        ASSERT_EQ(a.size(), b.size());
        // Pages 0 to 3 grow with the style's size; later pages keep fixed coordinates.
        const double factor = page <= 3 ? 2.0 : 1.0;
        for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(b[i], factor * a[i], kTol) << page << " " << i;
        for (const Sample& s : plain) {
            EXPECT_EQ(s.lineWidthZero, page >= 1);
            const bool dimension = !s.hasColor;
            EXPECT_EQ(s.useStyle, dimension && page != 2) << page;
        }
    }
    // A page number past the last gives an empty list.
    EXPECT_TRUE(DimStylePreviewSamples(style, 6).empty());

    const std::vector<Sample> angular = DimStylePreviewSamples(style, 2);
    ASSERT_EQ(angular.size(), 4u);
    EXPECT_EQ(angular[2].propsOff, (std::vector<int>{6031, 6032}));
    EXPECT_EQ(angular[3].kind, Sample::kDimAngularLines);
    EXPECT_EQ(angular[3].propsOff, (std::vector<int>{6032}));
    EXPECT_DOUBLE_EQ(angular[2].textOffset, -1.5);

    const std::vector<Sample> ordinate = DimStylePreviewSamples(style, 4);
    EXPECT_TRUE(ordinate[1].measureX);
    EXPECT_FALSE(ordinate[2].measureX);
    EXPECT_NEAR(ordinate[1].points[1].x, 36.69289, kTol);
    EXPECT_NEAR(ordinate[2].points[1].y, 100.8904321, kTol);
    const std::vector<Sample> leader = DimStylePreviewSamples(style, 5);
    EXPECT_EQ(leader[1].text, u"The Line");
}

// The maker of the test: a segment per sample, remembering the style.
std::vector<DrDbDimStyle*>& StylesGiven() {
    // MakeSegment is handed over by address and has no object to keep notes in, hence the static.
    static std::vector<DrDbDimStyle*> styles;
    return styles;
}

DrDbEntity* MakeSegment(DrDbBlock* block, const Sample& sample, DrDbDimStyle* style) {
    auto* e = new TestEntity(block);
    // Needs a sample with at least one point.
    e->a = sample.points.front();
    e->b = sample.points.back();
    block->AppendEntity(e);
    StylesGiven().push_back(sample.useStyle ? style : nullptr);
    return e;
}

TEST(DimStylePreview, RebuildingLeavesOneSetOfSamples) {
    DrDrawing drawing;
    DrDbBlock block(&drawing, kBlockOrdinary);
    DrDbDimStyle style(&drawing);
    auto* old = new TestEntity(&block);
    // Reaches far beyond the samples, so extents left over from it would show.
    old->b = {500, 500};
    block.AppendEntity(old);
    block.GetSelSet().SetSelected(old, true);

    DatabaseHooks().previewSample = &MakeSegment;
    StylesGiven().clear();
    BuildDimStylePreview(&block, &style, 1);
    BuildDimStylePreview(&block, &style, 1);
    EXPECT_EQ(block.CountEntities(), 4);
    EXPECT_EQ(block.GetSelSet().GetCount(), 0);
    EXPECT_LT(block.GetExtents().xmax, 100.0);  // the old entity no longer counts
    // Two builds of four samples each give eight calls of the maker, though four entities remain.
    EXPECT_EQ(StylesGiven().size(), 8u);
    EXPECT_EQ(StylesGiven()[0], nullptr);
    EXPECT_EQ(StylesGiven()[1], &style);

    BuildDimStylePreview(&block, &style, 0);
    EXPECT_EQ(block.CountEntities(), 7);
    DatabaseHooks().previewSample = nullptr;
    StylesGiven().clear();
}

}  // namespace
