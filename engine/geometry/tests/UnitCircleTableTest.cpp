// The stored unit-circle table: rounding, the signs of its zeros, and the
// circle points taken from it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "geometry/GeUnitCircle.h"
#include "geometry/UnitCircleTable.h"
#include "geometry/GeAngle.h"

namespace {

// True when v is the double nearest to a number of the given decimals.
bool HasDecimals(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return std::strtod(text, nullptr) == v;
}

TEST(UnitCircleTable, EntriesAreRoundedAnglesCosinesAndSines) {
    for (int k = 0; k < kUnitCircleEntries; ++k) {
        const CGeUnitCircleEntry& e = kUnitCircleTable[k];
        const double a = k * 2.0 * kGePi / kUnitCircleEntries;
        EXPECT_NEAR(e.angle, 0.01227184630308513 * k, 5.1e-14) << k;
        EXPECT_NEAR(e.cosine, std::cos(a), 5.5e-15) << k;
        EXPECT_NEAR(e.sine, std::sin(a), 5.5e-15) << k;
        EXPECT_TRUE(HasDecimals(e.angle, 13)) << k;
        EXPECT_TRUE(HasDecimals(e.cosine, 14) && HasDecimals(e.sine, 14)) << k;
    }
}

TEST(UnitCircleTable, ZerosCarryTheirStoredSigns) {
    struct Case {
        double value;
        bool negative;
    };
    const Case cases[] = {
        {kUnitCircleTable[0].sine, false},  {kUnitCircleTable[128].cosine, true},
        {kUnitCircleTable[256].sine, true}, {kUnitCircleTable[384].cosine, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value, 0.0);
        EXPECT_EQ(std::signbit(c.value), c.negative);
    }
    EXPECT_EQ(kUnitCircleTable[0].cosine, 1.0);
    EXPECT_EQ(kUnitCircleTable[256].cosine, -1.0);
    EXPECT_EQ(kUnitCircleTable[128].sine, 1.0);
    EXPECT_EQ(kUnitCircleTable[384].sine, -1.0);
}

TEST(UnitCircleTable, CirclePointsAreTheStoredValues) {
    CGePoint points[kUnitCircleMaxPoints];
    CGeArcPoints full;
    full.radius = 1.0;
    ASSERT_EQ(GetUnitCirclePoints(full, points), 513u);
    for (int k = 0; k < kUnitCircleEntries; ++k) {
        EXPECT_EQ(points[k].x, kUnitCircleTable[k].cosine) << k;
        EXPECT_EQ(points[k].y, kUnitCircleTable[k].sine) << k;
    }
    EXPECT_EQ(points[512].x, 1.0);
}

}  // namespace
