// The box grips shared by block and external references.
#include <gtest/gtest.h>

#include "entities/refs/RefKit.h"
#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"

namespace {

TEST(RefKitTest, BoxGripsScaleAboutTheOppositeCornerOrSide) {
    const CGeRect box{0.0, 0.0, 10.0, 20.0};
    struct Case { int index; CGePoint to; CGePoint fixed; double f; };
    // Even indexes are corners, odd ones sides. A corner takes the larger ratio: grip 4 dragged to
    // (-5, 20) gives 15 / 10 = 1.5 across and 20 / 20 = 1 up, so 1.5. A side looks at its own
    // direction only: grip 3 ignores y = 7.
    const Case cases[] = {
        {2, {-10.0, -20.0}, {10.0, 20.0}, 2.0}, {4, {-5.0, 20.0}, {10.0, 0.0}, 1.5},
        {6, {15.0, 20.0}, {0.0, 0.0}, 1.5},     {8, {10.0, -40.0}, {0.0, 20.0}, 3.0},
        {3, {-5.0, 7.0}, {10.0, 10.0}, 1.5},    {5, {3.0, 30.0}, {5.0, 0.0}, 1.5},
        {7, {20.0, 0.0}, {0.0, 10.0}, 2.0},     {9, {0.0, -20.0}, {5.0, 20.0}, 2.0},
    };
    for (const Case& c : cases) {
        CGePoint fixed;
        double f = 0.0;
        ASSERT_TRUE(RefBoxGripScale(box, c.index, c.to, fixed, f)) << c.index;
        EXPECT_DOUBLE_EQ(fixed.x, c.fixed.x) << c.index;
        EXPECT_DOUBLE_EQ(fixed.y, c.fixed.y) << c.index;
        EXPECT_DOUBLE_EQ(f, c.f) << c.index;
    }
    CGePoint fixed;
    double f = 0.0;
    // The box has no height, so no vertical ratio exists and the grip is refused.
    EXPECT_FALSE(RefBoxGripScale(CGeRect{0.0, 0.0, 10.0, 0.0}, 2, {1.0, 1.0}, fixed, f));
}

}  // namespace
