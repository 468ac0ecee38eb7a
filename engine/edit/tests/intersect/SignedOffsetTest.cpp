/*
 * Checks GetEntitySignedOffset, which gives the side and distance of a point relative to an
 * entity. Values are positive to the right of a line's direction or outside a closed figure, and
 * negative to the left or inside. The return value is true only for a usable nonzero offset, and
 * the output argument separates the reasons for false.
 */
#include <functional>

#include "IntersectTestSupport.h"
#include "database/tests/EntityTestSupport.h"
#include "edit/intersect/SignedOffset.h"
#include "geometry/GeAngle.h"

namespace {


using SignedOffsetTest = IntersectFixture;

TEST_F(SignedOffsetTest, SideAndDistanceByKind) {
    struct Case {
        const char* name;
        std::function<DrDbEntity*(IntersectFixture&)> make;
        CGePoint point;
        double value;
    };
    // The circle rows subtract the radius: (8, 1) is 7 from (1, 1), giving 2, and (1, 4) is 3
    // away, giving -2. The arc is measured as its whole circle. Inside the ellipse on the minor
    // axis the expected value is -2, although the curve is 1 away.
    const Case cases[] = {
        {"line right", [](IntersectFixture& f) -> DrDbEntity* { return f.Line(0, 0, 10, 0); }, {5, -2}, 2},
        {"line left", [](IntersectFixture& f) -> DrDbEntity* { return f.Line(0, 0, 10, 0); }, {5, 2}, -2},
        {"xline right", [](IntersectFixture& f) -> DrDbEntity* { return f.Xline(0, 0, 0.0); }, {-50, -2}, 2},
        {"polyline right", [](IntersectFixture& f) -> DrDbEntity* { return f.Pline({{0, 0}, {10, 0}}); }, {5, -2}, 2},
        {"circle outside", [](IntersectFixture& f) -> DrDbEntity* { return f.Circle(1, 1, 5); }, {8, 1}, 2},
        {"circle inside", [](IntersectFixture& f) -> DrDbEntity* { return f.Circle(1, 1, 5); }, {1, 4}, -2},
        {"arc outside its sweep", [](IntersectFixture& f) -> DrDbEntity* { return f.Arc(0, 0, 5, 0, kGePi / 2); },
         {0, -7}, 2},
        {"rotated ellipse", [](IntersectFixture& f) -> DrDbEntity* { return f.Ellipse(3, 3, 4, 2, kGePi / 2); },
         {3, 9}, 2},
        {"ellipse inside on the minor axis",
         [](IntersectFixture& f) -> DrDbEntity* { return f.Ellipse(0, 0, 4, 2, 0.0); }, {0, 1}, -2},
        {"rectangle outside", [](IntersectFixture& f) -> DrDbEntity* { return f.Rect(0, 0, 10, 10); }, {0, 7}, 2},
        {"rectangle inside", [](IntersectFixture& f) -> DrDbEntity* { return f.Rect(0, 0, 10, 10); }, {0, 4}, -1},
    };
    for (const Case& c : cases) {
        // No row expects 99, so an offset that was not written shows up.
        double value = 99.0;
        EXPECT_TRUE(GetEntitySignedOffset(*c.make(*this), c.point, value)) << c.name;
        EXPECT_NEAR(value, c.value, 1e-9) << c.name;
    }
}

TEST_F(SignedOffsetTest, ZeroAndUnsupportedGiveFalse) {
    double value = 99.0;
    EXPECT_FALSE(GetEntitySignedOffset(*Line(0, 0, 10, 0), {5, 0}, value));
    EXPECT_EQ(value, 0.0);
    // Set again so that the 0 expected next must come from the call.
    value = 99.0;
    // Beyond the end of an open polyline the point projects onto no segment.
    EXPECT_FALSE(GetEntitySignedOffset(*Pline({{0, 0}, {10, 0}}), {15, 3}, value));
    EXPECT_EQ(value, 0.0);
    value = 99.0;
    EXPECT_FALSE(GetEntitySignedOffset(*Add(new TestEntity(&block, kEntPoint)), {1, 1}, value));
    // An unsupported entity leaves the output untouched, whereas a zero offset writes 0.
    EXPECT_EQ(value, 99.0);
    // A collapsed ellipse has no side.
    EXPECT_FALSE(GetEntitySignedOffset(*Ellipse(0, 0, 0, 0, 0.0), {1, 1}, value));
    EXPECT_EQ(value, 0.0);
}

}  // namespace
