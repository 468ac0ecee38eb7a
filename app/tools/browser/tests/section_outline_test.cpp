// Section outlines: the fit into the icon box, the builders' contour points
// and corners on hand-checked shapes, the choice of builder, the expansion of
// rounded corners and the sizes every family's outline expands to.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "tools/browser/SectionModel.h"

namespace {

// A model holding hand-set dimensions, as a mapping would leave them.
SectionModel WithDimensions(int standard, int family, std::initializer_list<std::pair<SectionPropertySymbol, float>> v,
                            bool fit) {
    SectionModel m;
    m.standardCode = standard;
    m.familyIndex = family;
    m.fitToIconBox = fit;
    for (const auto& [symbol, value] : v) m.symbolValues[symbol] = value;
    return m;
}

SectionModel ExampleW(bool fit) {
    return WithDimensions(0, 0, {{kSymbolD, 10}, {kSymbolBft, 5}, {kSymbolTft, 1}, {kSymbolTw, 1}, {kSymbolK, 1.5f}},
                          fit);
}

void ExpectPoint(const SectionModel& m, std::size_t contour, std::size_t i, float x, float y, float tolerance = 1e-4f) {
    ASSERT_LT(i, m.contourX[contour].size());
    EXPECT_NEAR(m.contourX[contour][i], x, tolerance) << "point " << i;
    EXPECT_NEAR(m.contourY[contour][i], y, tolerance) << "point " << i;
}

TEST(SectionOutline, TheWShapeIsMirroredAndCentredInTheIconBox) {
    SectionModel m = ExampleW(true);
    m.BuildOutline();
    EXPECT_FLOAT_EQ(m.viewScale, 6);
    EXPECT_FLOAT_EQ(m.viewOffsetX, 19);
    EXPECT_FLOAT_EQ(m.viewOffsetY, 4);
    EXPECT_FLOAT_EQ(m.rawX[0], 19);
    EXPECT_FLOAT_EQ(m.rawY[0], 4);
    EXPECT_FLOAT_EQ(m.rawX[6], 49);
    EXPECT_FLOAT_EQ(m.rawY[6], 64);
    ASSERT_EQ(m.contourCount, 1);
    ASSERT_EQ(m.contourPointCounts[0], 28);
    EXPECT_TRUE(m.hasCornerArcs);
    // P0, P1, then the upper right tip's in-point, corner and out-point.
    ExpectPoint(m, 0, 0, 19, 4);
    ExpectPoint(m, 0, 2, 49, 8.8f);
    ExpectPoint(m, 0, 3, 49, 10);
    ExpectPoint(m, 0, 4, 47.8f, 10);
    const CornerArc tip = m.contourCorners[0][3];
    EXPECT_FLOAT_EQ(tip.radius, 1.2f);
    EXPECT_EQ(tip.turnAngle, 90);
    EXPECT_EQ(tip.quadrant, 1);
    EXPECT_EQ(tip.steps, 4);
    const CornerArc fillet = m.contourCorners[0][6];
    EXPECT_FLOAT_EQ(fillet.radius, 3);
    EXPECT_EQ(fillet.turnAngle, -90);
    EXPECT_EQ(fillet.quadrant, 3);
    EXPECT_EQ(fillet.steps, 8);
    // The web fillet's tangent points lie 3 from its corner P3 = (34.5 - 3 + 3 ...).
    ExpectPoint(m, 0, 5, m.rawX[3] + 3, m.rawY[3]);
    ExpectPoint(m, 0, 7, m.rawX[3], m.rawY[3] + 3);
    EXPECT_EQ(m.contourCorners[0][0].radius, 0);

    SectionModel units = ExampleW(false);
    units.BuildOutline();
    EXPECT_EQ(units.viewScale, 1);
    EXPECT_EQ(units.rawX[0], 0);
    EXPECT_EQ(units.rawY[0], 0);
    EXPECT_EQ(units.rawX[6], 5);
    EXPECT_EQ(units.rawY[6], 10);
}

TEST(SectionOutline, TheAiscChannelRoundsItsSlopedFlangeCorners) {
    SectionModel m = WithDimensions(
        0, 4, {{kSymbolD, 10}, {kSymbolBft, 3}, {kSymbolTft, 0.5f}, {kSymbolTw, 0.3f}, {kSymbolK, 1}}, false);
    m.BuildOutline();
    ASSERT_EQ(m.contourCount, 1);
    ASSERT_EQ(m.contourPointCounts[0], 16);
    ExpectPoint(m, 0, 2, 3, 0.20625f);
    ExpectPoint(m, 0, 3, 3, 0.275f);
    ExpectPoint(m, 0, 4, 2.93219f, 0.28630f);
    ExpectPoint(m, 0, 5, 0.57126f, 0.67979f);
    ExpectPoint(m, 0, 6, 0.3f, 0.725f);
    ExpectPoint(m, 0, 7, 0.3f, 1.0f);
    EXPECT_NEAR(m.contourCorners[0][3].radius, 0.08116f, 1e-5);
    EXPECT_NEAR(m.contourCorners[0][3].turnAngle, 80.5377f, 1e-4);
    EXPECT_NEAR(m.contourCorners[0][6].radius, 0.32463f, 1e-5);
    EXPECT_NEAR(m.contourCorners[0][6].turnAngle, -80.5377f, 1e-4);
}

TEST(SectionOutline, CodesAndFamiliesWithoutABuilderLeaveTheOutline) {
    for (const auto& [standard, family] : {std::pair{2, 0}, {33, 21}, {0, 14}, {36, -1}}) {
        SectionModel m = ExampleW(true);
        m.BuildOutline();
        const SectionModel before = m;
        m.standardCode = standard;
        m.familyIndex = family;
        m.symbolValues[kSymbolD] = 20;
        m.BuildOutline();
        EXPECT_EQ(m.contourX, before.contourX) << standard << "/" << family;
        EXPECT_EQ(m.rawY, before.rawY);
        EXPECT_EQ(m.viewScale, before.viewScale);
    }
}

TEST(SectionOutline, ASectionWithoutDepthOrWidthHasNoOutline) {
    // No depth (every y 0) or no width (every x 0): the fit would divide by 0.
    for (const auto& zero : {std::pair{kSymbolD, kSymbolTft}, {kSymbolBft, kSymbolTw}}) {
        SectionModel m = ExampleW(true);
        m.BuildOutline();
        m.symbolValues[zero.first] = m.symbolValues[zero.second] = 0;
        m.BuildOutline();
        m.ExpandOutline();
        EXPECT_EQ(m.contourCount, 0);
        EXPECT_TRUE(m.expandedCounts.empty());
    }
    SectionModel tube = WithDimensions(0, 12, {{kSymbolOD, 0}, {kSymbolTnom, 0}}, true);
    tube.BuildOutline();
    EXPECT_EQ(tube.contourCount, 0);
}

TEST(OutlineExpansion, ARoundedCornerBecomesItsArcPointsInTurnOrder) {
    SectionModel m;
    m.contourCount = 1;
    m.contourPointCounts = {3};
    m.contourX = {{10, 10, 8}};
    m.contourY = {{8, 10, 10}};
    m.contourCorners = {{{}, {2, 90, 1, 4}, {}}};
    m.ExpandOutline();
    ASSERT_EQ(m.expandedCounts, std::vector<int32_t>{5});
    const float x[] = {10, 9.848f, 9.414f, 8.765f, 8}, y[] = {8, 8.765f, 9.414f, 9.848f, 10};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(m.expandedX[0][i], x[i], 5e-4) << i;
        EXPECT_NEAR(m.expandedY[0][i], y[i], 5e-4) << i;
    }
    m.contourCorners[0][1].turnAngle = -90;
    m.ExpandOutline();
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_NEAR(m.expandedX[0][i], x[4 - i], 5e-4) << i;
        EXPECT_NEAR(m.expandedY[0][i], y[4 - i], 5e-4) << i;
    }
}

TEST(OutlineExpansion, CornersThatMakeNoArcAndOverlongContours) {
    SectionModel m;
    m.contourCount = 1;
    m.contourPointCounts = {5};
    m.contourX = {{0, 1, 2, 3, 4}};
    m.contourY = {{0, 1, 2, 3, 4}};
    // A negative radius, a zero turn and a quadrant outside 1..4 add nothing;
    // a zero radius passes through.
    m.contourCorners = {{{0, 90, 1, 4}, {-1, 90, 1, 4}, {1, 0, 1, 4}, {1, 90, 7, 4}, {1, 90, 2, 1}}};
    m.ExpandOutline();
    EXPECT_EQ(m.expandedCounts, std::vector<int32_t>{1});
    m.hasCornerArcs = false;
    m.ExpandOutline();
    EXPECT_EQ(m.expandedCounts, std::vector<int32_t>{5});

    m.hasCornerArcs = true;
    m.contourCorners = {{{1, 90, 1, 1000}, {1, 90, 1, 3e9f}, {}, {}, {}}};
    m.ExpandOutline();
    EXPECT_EQ(m.expandedCounts, std::vector<int32_t>{SectionModel::kMaxExpandedPoints});
    EXPECT_EQ(m.expandedX[0].size(), static_cast<std::size_t>(SectionModel::kMaxExpandedPoints));
}

TEST(OutlineExpansion, EveryBuilderExpandsToItsSize) {
    const struct {
        int standard, family;
        std::vector<int32_t> sizes;
    } cases[] = {
        {0, 0, {60}},
        {0, 2, {60}},
        {33, 1, {60}},
        {33, 14, {60}},
        {0, 4, {32}},
        {33, 5, {32}},
        {33, 6, {32}},
        {0, 7, {32}},
        {0, 9, {32}},
        {0, 6, {22}},
        {33, 7, {22}},
        {33, 10, {22, 22}},
        {36, 10, {16, 16}},
        {0, 10, {16, 16}},
        {0, 11, {36, 36}},
        {33, 16, {36, 36}},
        {0, 12, {64, 64}},
        {36, 13, {64, 64}},
        {33, 20, {64, 64}},
        {33, 9, {4, 4, 3, 3}},
        {33, 4, {4, 4, 4, 3, 3, 3, 3}},
        {33, 13, {4, 4, 4, 3, 3, 3, 3}},
    };
    for (const auto& c : cases) {
        SectionModel m;
        m.standardCode = c.standard;
        m.familyIndex = c.family;
        m.fitToIconBox = true;
        m.LoadFamily();
        EXPECT_EQ(m.expandedCounts, c.sizes) << c.standard << "/" << c.family;
        for (std::size_t i = 0; i < m.expandedX.size(); ++i)
            for (std::size_t j = 0; j < m.expandedX[i].size(); ++j) {
                EXPECT_GE(m.expandedX[i][j], 3.5f);
                EXPECT_LE(m.expandedX[i][j], 64.5f);
                EXPECT_GE(m.expandedY[i][j], 3.5f);
                EXPECT_LE(m.expandedY[i][j], 64.5f);
            }
    }
}

}  // namespace
