// The dimension creators: the current style, the setter order of each
// creator and the single report of the finished entity.
#include <cmath>
#include <vector>

#include "DimTestSupport.h"
#include "database/undo/DrEvents.h"
#include "entities/dims/DimCreate.h"
#include "entities/dims/DrDbDimAli.h"
#include "entities/dims/DrDbDimAng.h"
#include "entities/dims/DrDbDimDia.h"
#include "entities/dims/DrDbDimLin.h"
#include "entities/dims/DrDbDimOrd.h"
#include "entities/dims/DrDbDimRad.h"
#include "entities/dims/DrDbLeader.h"

namespace {

// Checks two families of dimension creators on one drawing: the New ones return a dimension that
// has only its style and raise no event, while the Add ones take the whole geometry and report
// event 132 once. The fixture makes a second dimension style current, so a creator that picked up
// the other style would be noticed. It also hooks event 132 to a recorder that appends to this
// shared list, which the creation tests compare with what they expect. The copy test instead
// compares each clone with its source by record bytes, geometry snapshot and shown text.
std::vector<int32_t> g_events;
int32_t RecordEvent(DrEventRecord* record) {
    g_events.push_back(record->eventId);
    return 0;
}

}  // namespace

class DimCreateTest : public DimFixture {
protected:
    void SetUp() override {
        DimFixture::SetUp();
        current = drawing.GetDimStyleTable()->AddStyle(u"Current");
        current->SetTextStyle(textStyle);
        drawing.GetDimStyleTable()->SetCurrentRecord(current);
        // The list is global and outlives a test, so it is emptied before the hook goes in;
        // otherwise the counts would include events of an earlier test.
        g_events.clear();
        GetEventRecord(132)->proc = RecordEvent;
    }
    // Resets the event records while the fixture still stands, so the hook from SetUp does not
    // stay behind for later tests.
    void TearDown() override {
        ResetEventRecords();
        DimFixture::TearDown();
    }
    DrDbDimStyle* current = nullptr;
};

TEST_F(DimCreateTest, SeededCreatorsTakeTheCurrentStyleQuietly) {
    const DrDbDim* dims[] = {NewDimLin(&block), NewDimAli(&block), NewDimOrd(&block), NewDimRad(&block),
                             NewDimDia(&block), NewDimAng(&block), NewLeader(&block)};
    const int16_t types[] = {131, 132, 133, 134, 135, 136, 137};
    for (int i = 0; i < 7; ++i) {
        ASSERT_NE(dims[i], nullptr);
        EXPECT_EQ(dims[i]->GetType(), types[i]);
        EXPECT_EQ(dims[i]->GetDimStyle(), current);
    }
    EXPECT_TRUE(g_events.empty());
}

TEST_F(DimCreateTest, CompleteCreatorsSetTheGeometryAndReportOnce) {
    DrDbDimAli* ali = AddDimAli(&block, {0, 0}, {10, 0}, {5.5, 3});
    ASSERT_NE(ali, nullptr);
    // The distance from (0, 0) to (10, 0). The text at x 5.5 is only 0.5 from the middle, so the
    // distance from the line alone keeps it from snapping to 5.
    EXPECT_DOUBLE_EQ(ali->GetMeasurement(), 10.0);
    EXPECT_EQ(ali->GetDimStyle(), current);
    // Snapped against the line through the former text point (the origin):
    // 3 away, so as given.
    EXPECT_FALSE(ali->IsTextCentred());
    EXPECT_DOUBLE_EQ(ali->GetTextPoint().x, 5.5);
    EXPECT_EQ(ali->GetDisplayText(), u"10");
    EXPECT_EQ(g_events, (std::vector<int32_t>{132}));

    DrDbDimOrd* ord = AddDimOrd(&block, {12.5, 40}, {13, 60}, true);
    EXPECT_TRUE(ord->IsXAxis());
    EXPECT_TRUE(ord->IsTextAligned());
    // With the x axis chosen, the value is the x of the feature point, 12.5. The text point at x
    // 13 still counts as aligned with it.
    EXPECT_DOUBLE_EQ(ord->GetMeasurement(), 12.5);

    DrDbDimDia* dia = AddDimDia(&block, {0, 0}, {5, 0}, {0, 10});
    // The second point is 5 from the centre, so the diameter is 10; the radial dimension below
    // gets the same points and shows 5.
    EXPECT_DOUBLE_EQ(dia->GetMeasurement(), 10.0);
    EXPECT_EQ(dia->GetDisplayText(), u"\u220510");
    DrDbDimRad* rad = AddDimRad(&block, {0, 0}, {5, 0}, {0, 10});
    EXPECT_EQ(rad->GetDisplayText(), u"R5");

    DrDbDimAng* ang = AddDimAng(&block, {0, 0}, {10, 0}, {0, 10}, {5, 5}, 12.0);
    EXPECT_FALSE(ang->IsTwoLineMode());
    EXPECT_EQ(ang->GetTextPosition(), 0.5);  // 12 is refused
    EXPECT_NEAR(ang->GetMeasurement(), std::acos(-1.0) / 2, 1e-12);
    // The lines lie on the positive axes and the arc point (-3, -3) is in the opposite quadrant,
    // whose angle is also 90 degrees.
    DrDbDimAng* ang2 = AddDimAng2(&block, {10, 0}, {20, 0}, {0, 10}, {0, 20}, {-3, -3}, 0.25);
    EXPECT_TRUE(ang2->IsTwoLineMode());
    EXPECT_EQ(ang2->GetTextPosition(), 0.25);
    EXPECT_TRUE(ang2->GetLine1End().x == 20 && ang2->GetDefPoint2().y == 10);
    EXPECT_NEAR(ang2->GetMeasurement(), std::acos(-1.0) / 2, 1e-12);

    // At angle 0 the linear dimension measures the horizontal extent, 10, and not the true
    // distance of about 11.18.
    DrDbDimLin* lin = AddDimLin(&block, {0, 0}, {10, 5}, {5, 20}, 0.0);
    EXPECT_DOUBLE_EQ(lin->GetMeasurement(), 10.0);
    DrDbLeader* leader = AddLeader(&block, {0, 0}, {10, 10}, 2.0, u"Note");
    ASSERT_NE(leader, nullptr);
    // One report for each Add call so far: aligned, ordinate, diametric, radial, two angular,
    // linear and leader.
    EXPECT_EQ(g_events.size(), 8u);

    // An unreported context takes the place of the report.
    ASSERT_NE(AddDimRad(Unreported(&block), {0, 0}, {1, 0}, {2, 0}), nullptr);
    EXPECT_EQ(g_events.size(), 8u);
}

// A copy of every kind, regenerated, writes the record, keeps the snapshot
// and shows the measurement of its source.
TEST_F(DimCreateTest, CopiesWriteTheRecordAndSnapshotOfTheirSource) {
    DrDbDim* dims[] = {
        AddDimLin(&block, {0, 0}, {10, 3}, {4, 8}, 0.3), AddDimAli(&block, {0, 0}, {10, 3}, {4, 8}),
        AddDimOrd(&block, {12.5, 40}, {20, 60}, false),  AddDimRad(&block, {0, 0}, {3, 4}, {6, 8}),
        AddDimDia(&block, {0, 0}, {3, 4}, {6, 8}),       AddDimAng(&block, {0, 0}, {10, 0}, {0, 10}, {5, 5}, 0),
        AddLeader(&block, {0, 0}, {10, 5}, 2, u"note"),
    };
    for (DrDbDim* d : dims) {
        ASSERT_NE(d, nullptr);
        SCOPED_TRACE(d->GetType());
        // The marker is replaced by the measured value, so the text compared below depends on both
        // the override and the measurement.
        d->SetTextOverride(u"<> mm");
        d->Regen();
        auto* copy = static_cast<DrDbDim*>(d->CloneInto(&block));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetType(), d->GetType());
        copy->Regen();
        EXPECT_EQ(copy->GetMeasurement(), d->GetMeasurement());
        EXPECT_EQ(ClassBytes(*copy), ClassBytes(*d));
        // The second buffer takes its size from the first, so the copy has to have a snapshot of
        // the same size as its source.
        std::vector<uint8_t> a(size_t(d->GetGeometrySize())), b(a.size());
        d->GetGeometry(a.data());
        copy->GetGeometry(b.data());
        EXPECT_EQ(a, b);
        EXPECT_EQ(copy->GetDisplayText(), d->GetDisplayText());
    }
    EXPECT_EQ(dims[1]->CloneInto(DrCreateContext(nullptr)), nullptr);
}
