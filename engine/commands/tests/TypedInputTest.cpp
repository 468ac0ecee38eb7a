// Typed points, values and angles; number and angle texts; the key table.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "commands/framework/DrNumberText.h"
#include "commands/framework/DrTypedInput.h"
#include "commands/tests/CommandTestSupport.h"
#include "view/tests/WindowTestAccess.h"

namespace {

// Angles are held in radians; multiplying by this lets a test state degrees, and dividing a result
// by it reads the result back in degrees.
constexpr double kDeg = std::numbers::pi / 180.0;

// Each test starts with the last point at (5, 5), so relative texts and plain distances are
// expected as offsets from there.
class TypedInputTest : public CommandTest {
public:
    void SetUp() override {
        CommandTest::SetUp();
        const CGePoint last{5.0, 5.0};
        SetLastPoint(*window, &last);
    }
    DrDrawingSettings& Settings() { return drawing.Settings(); }
    // Both restricting flags default to off, so a test names a flag only when that flag is its
    // subject.
    bool Parse(const char16_t* text, CGePoint& out, bool valueOnly = false, bool angleOnly = false) {
        return ParseTypedPoint(*window, text, out, valueOnly, angleOnly);
    }
};

TEST_F(TypedInputTest, CartesianForms) {
    struct Case {
        const char16_t* text;
        bool ok;
        CGePoint point;
    };
    // A leading @ adds the last point: "@10,0" gives (5 + 10, 5 + 0) = (15, 5). A third coordinate
    // is accepted and dropped, but an empty coordinate at any place refuses the text.
    const Case cases[] = {
        {u"@10,0", true, {15, 5}}, {u"10,0", true, {10, 0}}, {u"10,", false, {}},   {u",5", false, {}},
        {u"1,2,3", true, {1, 2}},  {u"1,2,", false, {}},     {u"@,5", false, {}},   {u" -1.5e1,2", true, {-15, 2}},
        {u"1,,3", false, {}},      {u"@-2,3", true, {3, 8}},
    };
    for (const Case& c : cases) {
        // The point is compared only for accepted texts, so these cases leave open what a refused
        // text does to the output.
        CGePoint p{99, 99};
        EXPECT_EQ(Parse(c.text, p), c.ok) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        if (c.ok) {
            EXPECT_DOUBLE_EQ(p.x, c.point.x);
            EXPECT_DOUBLE_EQ(p.y, c.point.y);
        }
    }
}

TEST_F(TypedInputTest, PolarFormsFollowTheAngleSettings) {
    CGePoint p;
    // Without @ the distance runs from the origin, giving (0, 10); with @ it runs from the last
    // point, giving (5, 15).
    ASSERT_TRUE(Parse(u"10<90", p));
    EXPECT_NEAR(p.x, 0.0, 1e-9);
    EXPECT_NEAR(p.y, 10.0, 1e-9);
    ASSERT_TRUE(Parse(u"@10<90", p));
    EXPECT_NEAR(p.x, 5.0, 1e-9);
    EXPECT_NEAR(p.y, 15.0, 1e-9);
    // Direction 1 turns clockwise, so 90 degrees points down and y becomes -10.
    Settings().angleDirection = 1;
    ASSERT_TRUE(Parse(u"10<90", p));
    EXPECT_NEAR(p.y, -10.0, 1e-9);
    Settings().angleDirection = 0;
    // The base is added to the typed angle: 90 + 90 = 180 degrees, which puts x at -10.
    Settings().angleBase = std::numbers::pi / 2;
    ASSERT_TRUE(Parse(u"10<90", p));
    EXPECT_NEAR(p.x, -10.0, 1e-9);
}

TEST_F(TypedInputTest, TypedAngleInEveryUnit) {
    DrDrawingSettings& s = Settings();
    s.angularUnits = 1;
    // 30 + 15/60 + 30/3600 = 30.258333. Underscores separate the parts as well as d and ' do, and
    // trailing parts may be left out.
    EXPECT_NEAR(ParseTypedAngle(&s, u"30d15'30") / kDeg, 30.258333, 1e-5);
    EXPECT_NEAR(ParseTypedAngle(&s, u"30_15_30") / kDeg, 30.258333, 1e-5);
    EXPECT_NEAR(ParseTypedAngle(&s, u"30") / kDeg, 30.0, 1e-9);
    EXPECT_NEAR(ParseTypedAngle(&s, u"30_15") / kDeg, 30.25, 1e-9);
    s.angularUnits = 2;
    // Unit 2 counts 400 to the full turn, so 100 is a quarter turn.
    EXPECT_NEAR(ParseTypedAngle(&s, u"100"), std::numbers::pi / 2, 1e-12);
    s.angularUnits = 3;
    EXPECT_NEAR(ParseTypedAngle(&s, u"1.5"), 1.5, 1e-12);
    s.angularUnits = 4;
    EXPECT_NEAR(ParseTypedAngle(&s, u"45"), std::numbers::pi / 4, 1e-12);
    // A unit outside the known ones yields 0 instead of falling back to degrees.
    s.angularUnits = 9;
    EXPECT_EQ(ParseTypedAngle(&s, u"45"), 0.0);
    s.angularUnits = 0;
    s.angleBase = 1.0;
    s.angleDirection = 1;
    // With direction 1 the typed angle is subtracted from the base, hence 1.0 minus 10 degrees.
    EXPECT_NEAR(ParseTypedAngle(&s, u"10"), 1.0 - 10 * kDeg, 1e-12);
    EXPECT_EQ(ParseTypedAngle(nullptr, u"10"), 0.0);
}

TEST_F(TypedInputTest, PlainNumbersAreDistancesTowardsTheCursorOrAngles) {
    // The cursor lies level with the last point and to its right, so a distance of 25 runs along
    // x: 5 + 25 = 30.
    DrWindowTestAccess::View(*window).cursor = {100.0, 5.0};
    CGePoint p;
    ASSERT_TRUE(Parse(u"25", p));
    EXPECT_NEAR(p.x, 30.0, 1e-9);
    EXPECT_NEAR(p.y, 5.0, 1e-9);
    // A zero distance is refused, and so is a plain number once the value-only flag is set.
    EXPECT_FALSE(Parse(u"0", p));
    EXPECT_FALSE(Parse(u"25", p, true));
    // In angle-only mode the number is a direction, and the result lies 1000 units from the last
    // point along it.
    ASSERT_TRUE(Parse(u"25", p, false, true));
    EXPECT_NEAR(p.x, 5.0 + 1000.0 * std::cos(25 * kDeg), 1e-9);
    EXPECT_NEAR(p.y, 5.0 + 1000.0 * std::sin(25 * kDeg), 1e-9);
    DrWindowTestAccess::View(*window).cursor = {9.0, 1.0};  // within 5 pixels of the last point
    EXPECT_FALSE(Parse(u"25", p));
}

TEST_F(TypedInputTest, LastPointAndValues) {
    CGePoint p;
    // The text "b" stands for the last point and is refused once that point has been cleared.
    ASSERT_TRUE(Parse(u"b", p));
    EXPECT_EQ(p.x, 5.0);
    SetLastPoint(*window, nullptr);
    EXPECT_FALSE(Parse(u"b", p));
    double v = 0;
    EXPECT_TRUE(ParseTypedValue(u"12.5", v));
    EXPECT_EQ(v, 12.5);
    // Text without a number still succeeds and gives 0; what makes a value fail is a point
    // character such as a comma, @ or <.
    EXPECT_TRUE(ParseTypedValue(u"abc", v));
    EXPECT_EQ(v, 0.0);
    for (const char16_t* text : {u"1,2", u"@3", u"<3"}) EXPECT_FALSE(ParseTypedValue(text, v));
}

TEST(NumberTextTest, NumbersKeepOneDecimal) {
    DrDrawingSettings s;
    s.linearPrecision = 3;
    // Trailing zeros are cut, but one decimal stays unless the precision is 0.
    EXPECT_EQ(NumberText(s, 2.5), u"2.5");
    EXPECT_EQ(NumberText(s, 2.0), u"2.0");
    s.linearPrecision = 0;
    // Halves round away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
    EXPECT_EQ(NumberText(s, 2.5), u"3");
    EXPECT_EQ(NumberText(s, -2.5), u"-3");
    s.linearPrecision = 2;
    EXPECT_EQ(CoordText(s, {1.0, -0.126}), u"1.0, -0.13");
}

TEST(NumberTextTest, AngleTextsOfEveryKindWithTheirCarries) {
    DrDrawingSettings s;
    struct Case {
        int units;
        int precision;
        double degrees;
        const char16_t* text;
    };
    // Rounding must carry into the next larger part: 29.9999 degrees is 29d59.994', whose minutes
    // round to 60 and so become 30d00'. 359.99999 carries up to 360 and wraps to 0. An unknown
    // unit gives an empty text.
    const Case cases[] = {
        {0, 2, 30.0, u"30.0"},
        {1, 0, 29.6, u"30d"},
        {1, 2, 29.9999, u"30d00'"},
        {1, 2, 10.5, u"10d30'"},
        {1, 4, 359.99999, u"0d00'00\""},
        {1, 4, 10.2583333, u"10d15'30\""},
        {1, 6, 10.5, u"10d30'00.0\""},
        {1, 6, 10.25 + 12.345 / 3600.0, u"10d15'12.35\""},
        {2, 2, 90.0, u"100.0g"},
        {3, 2, 90.0, u"1.57r"},
        {4, 1, 45.0, u"45.0"},
        {7, 2, 45.0, u""},
    };
    for (const Case& c : cases) {
        s.angularUnits = c.units;
        s.angularPrecision = c.precision;
        EXPECT_EQ(AngleText(s, c.degrees * kDeg), c.text) << c.units << " " << c.precision << " " << c.degrees;
    }
}

TEST(NumberTextTest, ConversionsIntoTheUsersConvention) {
    DrDrawingSettings s;
    s.angleBase = 1.0;
    s.angleDirection = 1;
    // With direction 1 the result is base minus angle, wrapped into one turn: 1.0 - 1.5 = -0.5
    // becomes 2 pi - 0.5.
    EXPECT_EQ(DirectionToUser(s, 1.0), 0.0);
    EXPECT_NEAR(DirectionToUser(s, 0.5), 0.5, 1e-12);
    EXPECT_NEAR(DirectionToUser(s, 1.5), 2 * std::numbers::pi - 0.5, 1e-12);
    s.angleDirection = 0;
    s.angleBase = 0.0;
    // A rotation above pi is shown as the equivalent negative one, whereas a sweep keeps its size
    // even beyond a full turn.
    EXPECT_NEAR(RotationToUser(s, 4.0), 4.0 - 2 * std::numbers::pi, 1e-12);
    EXPECT_NEAR(SweepToUser(s, 7.0), 7.0, 1e-12);
}

TEST_F(TypedInputTest, KeyTableWithShiftAndCapsLock) {
    EXPECT_EQ(KeyToChar('A', false), u'a');
    EXPECT_EQ(KeyToChar('A', true), u'A');
    EXPECT_EQ(KeyToChar('1', true), u'!');
    EXPECT_EQ(KeyToChar(os::VK_OEM_2, true), u'?');
    EXPECT_EQ(KeyToChar(os::VK_ADD, false), u'+');
    EXPECT_EQ(KeyToChar(os::VK_RETURN, false), u'\r');
    EXPECT_EQ(KeyToChar(os::VK_F1, false), 0);
    // The key goes through the message queue, so it must be pumped before the toggle can show in
    // KeyToChar. With the lock on, Shift reverses letters back to lower case, and digits stay
    // unaffected.
    os::headless::KeyPress(os::VK_CAPITAL);
    os::headless::PumpMessages();
    EXPECT_EQ(KeyToChar('A', false), u'A');
    EXPECT_EQ(KeyToChar('A', true), u'a');
    EXPECT_EQ(KeyToChar('1', false), u'1');
    // A second press switches the lock off again, so the changed state does not reach tests that
    // run later in the process.
    os::headless::KeyPress(os::VK_CAPITAL);
    os::headless::PumpMessages();
}

}  // namespace
