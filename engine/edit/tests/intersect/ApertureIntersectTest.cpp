// The block's nearest intersection in an aperture, through the edit
// intersector.
#include "IntersectTestSupport.h"

TEST_F(IntersectFixture, NearestIntersectionInApertureThroughTheEditIntersector) {
    const CGeLine segment{0, 5, 20, 5};
    const CGeRect aperture{4, 0, 14, 10};  // centre (9, 5)
    Line(6, 0, 6, 10);                     // meets at (6, 5)
    Line(10, 0, 10, 10);                   // (10, 5): the nearest
    Line(9, 0, 9, 10)->SetFlag(kEntFlagHidden, true);  // (9, 5), but hidden
    Line(8.5, 0, 8.5, 10)->SetErased(true);            // (8.5, 5), but erased
    Line(12, 0, 12, 2);                    // crosses the aperture, misses the segment
    CGePoint p;
    ASSERT_TRUE(block.NearestIntersectionInAperture(segment, aperture, p));
    EXPECT_NEAR(p.x, 10.0, 1e-12);
    EXPECT_NEAR(p.y, 5.0, 1e-12);

    // A crossing outside the aperture does not count.
    EXPECT_FALSE(block.NearestIntersectionInAperture(CGeLine{0, 12, 20, 12}, CGeRect{4, 11, 14, 13}, p));
}
