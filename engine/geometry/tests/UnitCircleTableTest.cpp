// The stored unit-circle table: rounding, the signs of its zeros, and that
// the point generator steps through the same values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "geometry/GeUnitCircle.h"
#include "geometry/UnitCircleTable.h"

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
        const double a = k * 2.0 * std::numbers::pi / kUnitCircleEntries;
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

TEST(UnitCircleTable, PointGeneratorStepsThroughTheSameValues) {
    for (int k = 0; k < kUnitCircleEntries; ++k) {
        const CGeUnitCircleEntry& stored = kUnitCircleTable[k];
        const CGeUnitCircleEntry& used = UnitCircleEntry(k);
        EXPECT_EQ(stored.angle, used.angle) << k;
        EXPECT_EQ(stored.cosine, used.cosine) << k;
        EXPECT_EQ(stored.sine, used.sine) << k;
        EXPECT_EQ(std::signbit(stored.cosine), std::signbit(used.cosine)) << k;
        EXPECT_EQ(std::signbit(stored.sine), std::signbit(used.sine)) << k;
    }
}

}  // namespace
