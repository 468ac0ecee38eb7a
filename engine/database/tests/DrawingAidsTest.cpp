/*
 * Exercises the settings of the grid, object snap, polar tracking and rectangle snap, both through
 * their setters and from stored bytes. The fixture installs a raiser that appends every aid event
 * to one static list, and the tests compare that list with what they expect, order included. Tests
 * that care only about later events clear the list midway. Stored values are built by hand as
 * bytes, and short streams show what an aid holds after a failed read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "database/aids/DrAidEvents.h"
#include "database/aids/DrGridSnap.h"
#include "database/aids/DrOsnap.h"
#include "database/aids/DrPolarTrack.h"
#include "database/aids/DrRectSnap.h"
#include "database/tests/DatabaseTestSupport.h"
#include "geometry/GeAngle.h"

namespace {

// The polar angles are in radians; multiplying by this lets the tests state them in degrees.
constexpr double kDegree = kGePi / 180.0;

// Equality covers the drawing pointer as well, so a comparison also proves which drawing an event
// was raised for.
struct AidEvent {
    int32_t id;
    DrDrawing* drawing;
    int32_t int1;
    int32_t int2;
    bool operator==(const AidEvent&) const = default;
};

// A function with a static list, since the raiser lambda captures nothing and has to reach the
// list without the fixture.
std::vector<AidEvent>& Events() {
    static std::vector<AidEvent> events;
    return events;
}

class DrawingAidsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Events().clear();
        SetAidEventRaiser([](int32_t id, DrDrawing* d, int32_t a, int32_t b) { Events().push_back({id, d, a, b}); });
    }
    // The raiser is taken out before the drawing member is destroyed, so nothing raised during
    // that destruction lands in the list for the next test.
    void TearDown() override {
        SetAidEventRaiser(nullptr);
        Events().clear();
    }

    DrDrawing drawing;
};

TEST_F(DrawingAidsTest, GridSettersCheckRangesAndRaiseOnChange) {
    DrGridSnap grid(&drawing);
    // A zero spacing is not stored on either axis, though the answers differ: false for X, true
    // for Y. Both stay at 1.0 and no event is raised.
    EXPECT_FALSE(grid.SetSpacingX(0.0));
    EXPECT_TRUE(grid.SetSpacingY(0.0));
    EXPECT_FALSE(grid.SetSpacingX(1.0));  // unchanged
    EXPECT_DOUBLE_EQ(grid.GetSpacingX(), 1.0);
    EXPECT_DOUBLE_EQ(grid.GetSpacingY(), 1.0);
    EXPECT_TRUE(Events().empty());

    // Bold steps run from 5 to 100. A step just outside, 4 or 101, still answers true but leaves
    // the 10 in place, so the answer does not tell whether the value was taken.
    for (int step : {4, 101}) {
        EXPECT_TRUE(grid.SetBoldStepX(step));
        EXPECT_EQ(grid.GetBoldStepX(), 10);
    }
    EXPECT_TRUE(grid.SetBoldStepX(5));
    EXPECT_EQ(grid.GetBoldStepX(), 5);
    EXPECT_TRUE(grid.SetBoldStepY(100));
    EXPECT_EQ(grid.GetBoldStepY(), 100);
    grid.SetOriginX(0.0);  // its current value: no event
    EXPECT_TRUE(grid.SetSpacingX(2.5));
    grid.ToggleGrid();
    grid.ToggleSnap();
    // For the grid, the first integer of an event tells which value changed and the second stays
    // 0. The refused and unchanged values above add nothing.
    EXPECT_EQ(Events(), (std::vector<AidEvent>{{118, &drawing, 376, 0},
                                               {118, &drawing, 377, 0},
                                               {118, &drawing, 372, 0},
                                               {118, &drawing, 371, 0},
                                               {118, &drawing, 370, 0}}));

    // A copy is applied through the setters, one event per changed value.
    DrGridSnap copy = grid;
    copy.SetDrawing(nullptr);
    copy.SetLinesColor(0x123456);
    copy.SetBoldLinesDotted(true);
    copy.SetGridOn(false);
    Events().clear();
    grid.ApplyFrom(copy);
    // The order is that of ApplyFrom, not the order in which the copy was edited, and the events
    // carry the grid's own drawing although the copy has none.
    EXPECT_EQ(Events(), (std::vector<AidEvent>{{118, &drawing, 371, 0},
                                               {118, &drawing, 378, 0},
                                               {118, &drawing, 381, 0}}));
    // Reset brings back the default values but leaves the grid attached to its drawing.
    grid.Reset();
    EXPECT_FALSE(grid.IsSnapOn());
    EXPECT_EQ(grid.GetLinesColor(), 0x402020);
    EXPECT_EQ(grid.GetDrawing(), &drawing);
}

TEST_F(DrawingAidsTest, GridStoredValuesApplyThroughTheSetters) {
    Bytes b;
    b.U8(1).U8(0).F64(5.0).F64(0.0).F64(-1.0).F64(2.0).I16(3).I16(20).I32(0x402020).I32(7).U8(1).U8(0);
    DrGridSnap grid(&drawing);
    // Snap is switched on so that reading has something to undo. The event list below has no 370
    // although snap ends up off: the read begins from the defaults silently, and only stored
    // values that differ from those raise events.
    grid.SetSnapOn(true);
    Events().clear();
    CWvStream in;
    OpenForReading(in, b.v, 157);
    grid.ReadStored(in);
    EXPECT_FALSE(in.HasError());
    EXPECT_TRUE(grid.IsGridOn());
    EXPECT_FALSE(grid.IsSnapOn());
    EXPECT_DOUBLE_EQ(grid.GetOriginX(), 5.0);
    EXPECT_DOUBLE_EQ(grid.GetSpacingX(), 1.0);  // -1 is refused
    EXPECT_DOUBLE_EQ(grid.GetSpacingY(), 2.0);
    EXPECT_EQ(grid.GetBoldStepX(), 10);  // 3 is refused
    EXPECT_EQ(grid.GetBoldStepY(), 20);
    EXPECT_EQ(grid.GetBoldLinesColor(), 7);
    EXPECT_TRUE(grid.AreLinesDotted());
    std::vector<int32_t> ids;
    for (const AidEvent& e : Events()) ids.push_back(e.int1);
    EXPECT_EQ(ids, (std::vector<int32_t>{371, 374, 373, 377, 380, 379}));

    // Only the length is compared, because the refused spacing and bold step are written back as
    // the values in force.
    EXPECT_EQ(WriteToMemory([&](CWvStream& s) { grid.WriteStored(s); }).size(), b.v.size());

    // A short stream leaves the defaults.
    b.v.resize(10);
    // Ten bytes hold the two switches and the whole of origin X. Even these complete values are
    // not applied: the grid is off and the origin 0 after the failed read.
    CWvStream cut;
    OpenForReading(cut, b.v, 157);
    grid.ReadStored(cut);
    EXPECT_TRUE(cut.HasError());
    EXPECT_FALSE(grid.IsGridOn());
    EXPECT_DOUBLE_EQ(grid.GetOriginX(), 0.0);
}

TEST_F(DrawingAidsTest, ObjectSnapModesOverrideAndToggle) {
    DrOsnap osnap(&drawing);
    osnap.SetEndpoint(true);
    osnap.SetOn(true);
    EXPECT_TRUE(osnap.IsEndpoint());
    EXPECT_FALSE(osnap.IsMidpoint());
    // An override replaces the chosen modes while it lasts, so endpoint stops answering although
    // its mode is still set. kOverrideNone suspends snapping altogether.
    osnap.SetOverride(DrOsnap::kMidpoint);
    EXPECT_FALSE(osnap.IsEndpoint());
    EXPECT_TRUE(osnap.IsMidpoint());
    EXPECT_TRUE(osnap.IsActive());
    osnap.SetOverride(DrOsnap::kOverrideNone);
    EXPECT_FALSE(osnap.IsActive());
    osnap.ClearOverride();
    // An object snap event carries the on state and then the mode bits: 0, 2 after the endpoint
    // mode is set, 1, 2 after switching on. Overrides raise nothing.
    EXPECT_EQ(Events(), (std::vector<AidEvent>{{119, &drawing, 0, 2}, {119, &drawing, 1, 2}}));

    // F3 with snap on but no modes: IsActive is false, so on is set again
    // and, being set already, raises nothing.
    osnap.SetModes(0);
    Events().clear();
    osnap.Toggle();
    EXPECT_TRUE(osnap.IsOn());
    EXPECT_TRUE(Events().empty());
    // With modes set and snap on, IsActive is true, so this time Toggle switches off.
    osnap.SetModes(DrOsnap::kAllModes);
    osnap.Toggle();
    EXPECT_FALSE(osnap.IsOn());
    EXPECT_EQ(Events().back(), (AidEvent{119, &drawing, 0, 1023}));

    osnap.SetReferencePoint(true, {2.0, 3.0});
    // The snap state is marked so that the copy can show it is left out: ApplyFrom takes over the
    // switch, the modes and the reference point, but not this working state.
    osnap.GetSnapState()[0] = 9.0;
    DrOsnap copy;
    copy.ApplyFrom(osnap);
    EXPECT_TRUE(copy.GetReferenceFlag());
    EXPECT_DOUBLE_EQ(copy.GetReferencePoint().y, 3.0);
    EXPECT_EQ(copy.GetSnapState()[0], 0.0);
    EXPECT_EQ(Events().back(), (AidEvent{119, nullptr, 0, 1023}));
    osnap.Reset();
    EXPECT_EQ(osnap.GetModes(), 0);
    EXPECT_FALSE(osnap.GetReferenceFlag());
    EXPECT_EQ(osnap.GetSnapState()[0], 0.0);
}

// The angles of the list in degrees, rounded to a thousandth.
std::vector<double> Degrees(const DrPolarTrack& polar) {
    // The angles come from repeated addition in radians, so rounding is needed before they can be
    // compared with whole degrees.
    std::vector<double> out;
    for (int i = 0; i < polar.GetAngleCount(); ++i) out.push_back(std::round(polar.GetAngles()[i] / kDegree * 1000) / 1000);
    return out;
}

TEST_F(DrawingAidsTest, PolarAngleLists) {
    DrPolarTrack polar(&drawing);
    EXPECT_EQ(Degrees(polar), (std::vector<double>{0, 45, 90, 135, 180, 225, 270, 315}));

    struct Case {
        double increment;
        int count;
    };
    // 45 degrees gives 360 / 45 = 8 angles, with no entry for the full turn. The finer steps give
    // one more than the division does, 37 instead of 36 for 10 degrees, because the rounded sum
    // leaves an extra entry near the full turn.
    for (const Case& c : {Case{0.2617993877991494, 25}, Case{10 * kDegree, 37}, Case{45 * kDegree, 8},
                          Case{5 * kDegree, 73}}) {
        ASSERT_TRUE(polar.SetIncrement(c.increment));
        polar.BuildAngles();
        EXPECT_EQ(polar.GetAngleCount(), c.count) << c.increment;
    }
    // At 15 degrees the sum after 24 additions stays below a full turn.
    ASSERT_TRUE(polar.SetIncrement(0.2617993877991494));
    polar.BuildAngles();
    const double last = polar.GetAngles()[24];
    EXPECT_LT(last, 2 * kGePi);
    EXPECT_NEAR(last, 2 * kGePi, 1e-12);
    EXPECT_NEAR(polar.GetAngles()[23], 345 * kDegree, 1e-12);

    // A step of 90 degrees gives four angles, and the added 45 is merged in between them in order.
    polar.SetIncrement(kGePi / 2);
    polar.SetAdditionalOn(true);
    int code = -1;
    ASSERT_TRUE(polar.AddAngle(kGePi / 4, code));
    EXPECT_EQ(code, DrPolarTrack::kAddOk);
    ASSERT_TRUE(polar.AddAngle(kGePi / 2, code));  // a multiple: not listed twice
    EXPECT_EQ(Degrees(polar), (std::vector<double>{0, 45, 90, 180, 270}));
    EXPECT_FALSE(polar.AddAngle(kGePi / 4, code));
    EXPECT_EQ(code, DrPolarTrack::kAddDuplicate);
    // Two angles are in already and the loop adds 48, which reaches the limit of 50. The next one,
    // 3.0, is new and is refused only for lack of room.
    for (int i = 2; i < 50; ++i) ASSERT_TRUE(polar.AddAngle(0.01 * i, code));
    EXPECT_FALSE(polar.AddAngle(3.0, code));
    EXPECT_EQ(code, DrPolarTrack::kAddFull);
    EXPECT_DOUBLE_EQ(polar.GetAngle(0), 0.02);  // kept sorted
    // An index past the end answers 0.0, which a caller cannot tell from a stored zero.
    EXPECT_EQ(polar.GetAngle(50), 0.0);
    EXPECT_TRUE(polar.DeleteAngle(0));
    // After the deletion 49 angles remain, so the last valid index is 48.
    EXPECT_FALSE(polar.DeleteAngle(49));
    EXPECT_EQ(polar.GetAdditionalCount(), 49);
}

TEST_F(DrawingAidsTest, PolarSettersSegmentsAndToggle) {
    DrPolarTrack polar(&drawing);
    // Both limits, 5 and 90 degrees, are themselves allowed. The refused values leave the last
    // accepted one, 90.
    for (double deg : {5.0, 90.0}) EXPECT_TRUE(polar.SetIncrement(deg * kDegree)) << deg;
    for (double deg : {4.9, 90.1}) EXPECT_FALSE(polar.SetIncrement(deg * kDegree)) << deg;
    EXPECT_DOUBLE_EQ(polar.GetIncrement(), kGePi / 2);

    polar.SetDistanceStepOn(true);
    // A negative step is ignored and the switch stays on, while a step of zero turns distance
    // stepping off.
    polar.SetDistanceStep(-1.0);
    EXPECT_DOUBLE_EQ(polar.GetDistanceStep(), 1.0);
    EXPECT_TRUE(polar.IsDistanceStepOn());
    polar.SetDistanceStep(0.0);
    EXPECT_FALSE(polar.IsDistanceStepOn());

    EXPECT_TRUE(polar.SetSegment({0, 0}, {1, 1}));
    CGePoint a;
    CGePoint b;
    ASSERT_TRUE(polar.GetSegment(a, b));
    // Calling without points clears the current segment and keeps it as the previous one, which is
    // why b.x is still 1 below.
    EXPECT_FALSE(polar.SetSegment());
    EXPECT_FALSE(polar.GetSegment(a, b));
    ASSERT_TRUE(polar.GetPreviousSegment(a, b));
    EXPECT_DOUBLE_EQ(b.x, 1.0);

    polar.Toggle();
    EXPECT_TRUE(polar.IsOn());
    EXPECT_TRUE(polar.IsPreviousValid());
    // Switching on keeps the previous segment; switching off drops it. The SetOn(false) that
    // follows changes nothing and so raises no third event.
    polar.Toggle();
    EXPECT_FALSE(polar.IsPreviousValid());
    polar.SetOn(false);
    EXPECT_EQ(Events(), (std::vector<AidEvent>{{120, &drawing, 1, 0}, {120, &drawing, 0, 0}}));
    polar.SetAbsolute(false);
    EXPECT_TRUE(polar.IsRelative());
}

TEST_F(DrawingAidsTest, PolarStoredValues) {
    Bytes b;
    b.U8(1).F64(15 * kDegree).U8(0).U8(1).F64(2.5).U8(1).U8(53);
    for (int i = 0; i < 53; ++i) b.F64(i < 3 ? 0.1 : 0.5 + 0.01 * i);  // duplicates and three beyond 50
    CWvStream in;
    OpenForReading(in, b.v, 157);
    DrPolarTrack polar(&drawing);
    polar.ReadStored(in);
    EXPECT_FALSE(in.HasError());
    EXPECT_TRUE(polar.IsOn());
    EXPECT_TRUE(polar.IsRelative());
    EXPECT_DOUBLE_EQ(polar.GetDistanceStep(), 2.5);
    EXPECT_EQ(polar.GetAdditionalCount(), 50);
    // The 15 degree step gives 25 angles. No stored angle falls on one of its multiples (30
    // degrees is about 0.5236, 45 about 0.7854), so all 50 are added.
    EXPECT_EQ(polar.GetAngleCount(), 25 + 50);
    EXPECT_EQ(Events(), (std::vector<AidEvent>{{120, &drawing, 1, 0}}));

    // The count is bounded by the bytes that follow it.
    Bytes cut;
    cut.U8(0).F64(0.5).U8(1).U8(0).F64(1.0).U8(1).U8(255).F64(0.3);
    CWvStream shortStream;
    OpenForReading(shortStream, cut.v, 157);
    polar.ReadStored(shortStream);
    // The count says 255 but one angle follows. The failed read also discards what polar held
    // before: the 50 angles are gone and the list is back to the eight multiples of 45 degrees.
    EXPECT_TRUE(shortStream.HasError());
    EXPECT_EQ(polar.GetAdditionalCount(), 0);
    EXPECT_EQ(polar.GetAngleCount(), 8);
}

TEST_F(DrawingAidsTest, RectangleSnapEdges) {
    DrRectSnap rect(&drawing);
    // Setting an edge may carry the opposite one along: left at 150 puts right at 250. Below,
    // bottom at 20 leaves top at 100.
    rect.SetLeft(150);
    EXPECT_DOUBLE_EQ(rect.GetLeft(), 150);
    EXPECT_DOUBLE_EQ(rect.GetRight(), 250);
    rect.Reset();
    EXPECT_FALSE(rect.SetRight(-10));
    EXPECT_TRUE(rect.SetRight(50));
    EXPECT_DOUBLE_EQ(rect.GetRight(), 50);
    rect.SetBottom(20);
    EXPECT_DOUBLE_EQ(rect.GetTop(), 100);
    EXPECT_FALSE(rect.SetWidth(0));
    // Height is measured up from the bottom edge, 20 + 5 = 25. A top equal to the bottom would
    // give no height and is refused.
    EXPECT_TRUE(rect.SetHeight(5));
    EXPECT_DOUBLE_EQ(rect.GetTop(), 25);
    EXPECT_FALSE(rect.SetTop(20));

    Bytes b;
    b.U8(1).U8(1).F64(10).F64(40).F64(-5).F64(30).I32(1).I32(2);
    CWvStream in;
    OpenForReading(in, b.v, 157);
    rect.ReadStored(in);
    EXPECT_TRUE(rect.IsVisible());
    // Left is the smaller of the stored 10 and -5, and bottom the smaller of 40 and 30.
    EXPECT_DOUBLE_EQ(rect.GetLeft(), -5);
    EXPECT_DOUBLE_EQ(rect.GetRight(), 10);
    EXPECT_DOUBLE_EQ(rect.GetBottom(), 30);
    EXPECT_DOUBLE_EQ(rect.GetTop(), 40);
    EXPECT_EQ(rect.GetPaperColor(), 2);
    EXPECT_EQ(WriteToMemory([&](CWvStream& s) { rect.WriteStored(s); }).size(), b.v.size());
    // Unlike the other aids here, the rectangle raised no event in this test, neither from its
    // setters nor from the stored read.
    EXPECT_TRUE(Events().empty());
}

}  // namespace
