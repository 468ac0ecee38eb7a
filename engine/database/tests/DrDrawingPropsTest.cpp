// The drawing's property dispatchers: kinds, ranges and refusals.
#include <gtest/gtest.h>

#include <string>

#include "database/props/Color.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingPropId.h"
#include "database/props/DrPropValue.h"
#include "database/undo/DrUndoList.h"
#include "database/tests/DatabaseTestSupport.h"

namespace {

// Runs each test on a drawing that was just Reset and talks to it through numbered properties. The
// Put helpers fill one member of the shared pv, pass it through AsPut with the matching kind, and
// hand back the dispatcher's answer, 1 or 0. An answer of 1 does not prove that the value was
// stored, so the tests also read the state back through the getters. GetPropValue writes into the
// same pv, so a read replaces what the last put left there.
class DrawingPropsTest : public ::testing::Test {
protected:
    void SetUp() override { drawing.Reset(); }

    int PutInt(int id, int32_t v) {
        pv.intValue = v;
        return drawing.SetPropValue(id, AsPut(pv, kPropInt));
    }
    int PutDouble(int id, double v) {
        pv.doubleValue = v;
        return drawing.SetPropValue(id, AsPut(pv, kPropDouble));
    }
    int PutString(int id, const char16_t* v) {
        pv.SetString(v);
        return drawing.SetPropValue(id, AsPut(pv, kPropString));
    }
    int PutHandle(int id, void* v) {
        pv.handleValue = v;
        return drawing.SetPropValue(id, AsPut(pv, kPropHandle));
    }
    // A failed read is reported with its id but does not stop the test, so the text returned then
    // is whatever pv held before. After a good read the other members of pv stay available to the
    // caller.
    std::u16string GetString(int id) {
        EXPECT_TRUE(drawing.GetPropValue(id, pv)) << id;
        return pv.stringValue;
    }

    DrDrawing drawing;
    DrPropValue pv;
};

TEST_F(DrawingPropsTest, RangesAndRefusals) {
    const struct {
        int id;
        double value;
        int answer;
    } puts[] = {
        {kDrwPropBlockRefGripsMode, 3, 0},  {kDrwPropBlockRefGripsMode, 2, 1}, {kDrwPropCircleResolution, 100, 0},
        {kDrwPropCircleResolution, 512, 1}, {kDrwPropSplineResolution, 51, 0}, {kDrwPropTextCurveResolution, 0, 0},
        {kDrwPropWidthDisplayMode, 3, 1},   {kDrwPropCurrentWidth, 301, 1},    {kDrwPropDefaultWidth, 32501, 1},
        {3007, 1, 0},                       {3299, 1, 0},
    };
    // Answer 0 means the put was refused. Answer 1 can still leave the drawing unchanged: 301 and
    // 32501 are answered with 1, yet the widths checked below are still the defaults -1 and 250.
    for (const auto& c : puts) EXPECT_EQ(PutInt(c.id, int32_t(c.value)), c.answer) << c.id;
    EXPECT_EQ(drawing.GetGripsMode(), 2);
    EXPECT_EQ(drawing.GetSettings().circleResolution, 512);
    EXPECT_EQ(drawing.GetWidthDisplayMode(), 2);
    EXPECT_EQ(drawing.GetCurrentLineWidth(), -1);
    EXPECT_EQ(drawing.GetDefaultLineWidth(), 250);

    // 5000 is answered with 1 but the scale stays 1.0, while the tiny pixel size on the next put
    // is refused outright with 0.
    EXPECT_EQ(PutDouble(kDrwPropLinetypeScale, 5000), 1);
    EXPECT_DOUBLE_EQ(drawing.GetCurrentLinetypeScale(), 1.0);
    EXPECT_EQ(PutDouble(kDrwPropMinPixelSize, 1e-11), 0);
    EXPECT_FALSE(drawing.GetPropValue(3007, pv));
}

TEST_F(DrawingPropsTest, ViewLimitsStayNormalised) {
    EXPECT_EQ(PutDouble(kDrwPropViewLimitsXmax, 10), 1);
    // The new minimum 50 lies above the maximum 10 put just before, so the pair is reordered to 10
    // and 50 instead of being kept inverted.
    EXPECT_EQ(PutDouble(kDrwPropViewLimitsXmin, 50), 1);
    EXPECT_DOUBLE_EQ(drawing.GetViewLimits().xmin, 10);
    EXPECT_DOUBLE_EQ(drawing.GetViewLimits().xmax, 50);
}

TEST_F(DrawingPropsTest, ColourIndexAndRGB) {
    // A plain index is stored with the top bit set, so 17 (0x11) becomes 0x80000011, while 256,
    // 259 and 0 map to the named colours. The rows share one drawing, so the colour expected for
    // 300 is also the one the row before it left.
    const struct {
        int32_t index;
        int32_t color;
    } cases[] = {{256, kColorByLayer}, {259, kColorBackground}, {0, kColorByBlock}, {300, kColorByBlock},
                 {17, int32_t(0x80000011u)}};
    for (const auto& c : cases) {
        EXPECT_EQ(PutInt(kDrwPropColorIndex, c.index), 1);
        EXPECT_EQ(drawing.GetCurrentColor(), c.color) << c.index;
    }
    EXPECT_EQ(PutInt(kDrwPropFillColorRGB, 0x123456), 1);
    EXPECT_EQ(drawing.GetCurrentFillColor(), 0x123456);
    ASSERT_TRUE(drawing.GetPropValue(kDrwPropFillColorRGB, pv));
    EXPECT_EQ(pv.intValue, 0x123456);
    EXPECT_TRUE(pv.boolValue);
    // pv still holds the true that the read above put into boolValue, and that is the value sent
    // here. Reading another property in between could change what this put does.
    EXPECT_EQ(drawing.SetPropValue(kDrwPropColorByLayer, AsPut(pv, kPropBool)), 1);
    ASSERT_TRUE(drawing.GetPropValue(kDrwPropColorIndex, pv));
    EXPECT_EQ(pv.intValue, 256);
    EXPECT_TRUE(pv.boolValue);

    EXPECT_EQ(PutString(kDrwPropModelBackground, u"1, 2, 3"), 1);
    // The text lists red, green, blue, and red goes into the lowest byte, so "1, 2, 3" becomes
    // 0x030201.
    EXPECT_EQ(drawing.GetSettings().modelBackgroundColor, 0x030201);
    EXPECT_EQ(GetString(kDrwPropModelBackground), u"1, 2, 3");
    EXPECT_EQ(PutString(kDrwPropModelBackground, u"ByLayer"), 0);
}

TEST_F(DrawingPropsTest, CurrentRecordsByHandleOrName) {
    auto* walls = drawing.GetLayerTable()->AddLayer(u"Walls", 1, nullptr, 0);
    // The name is matched without regard to case. Reading it back gives the record's own spelling,
    // and the same read leaves the record itself in handleValue.
    EXPECT_EQ(PutString(kDrwPropCurrentLayer, u"walls"), 1);
    EXPECT_EQ(drawing.GetLayerTable()->GetCurrentRecord(), walls);
    EXPECT_EQ(GetString(kDrwPropCurrentLayer), u"Walls");
    EXPECT_EQ(pv.handleValue, walls);
    EXPECT_EQ(PutString(kDrwPropCurrentLayer, u"none"), 0);
    // A record of another table or another drawing is refused.
    EXPECT_EQ(PutHandle(kDrwPropCurrentLayer, drawing.GetModelSpace()), 0);
    // The second drawing is Reset so that it has a layer of its own: a handle of the right kind
    // that fails only because of its owner.
    DrDrawing other;
    other.Reset();
    EXPECT_EQ(PutHandle(kDrwPropCurrentLayer, other.GetLayerTable()->GetFirstRecord()), 0);
    EXPECT_EQ(drawing.GetLayerTable()->GetCurrentRecord(), walls);

    DrDbBlock* layout = drawing.GetBlockTable()->AddLayout(u"Sheet");
    EXPECT_EQ(PutHandle(kDrwPropCurrentLayout, layout), 1);
    EXPECT_EQ(drawing.GetCurrentLayout(), layout);
    EXPECT_EQ(PutHandle(kDrwPropCurrentLayout, other.GetModelSpace()), 0);
    // Null is a valid layout handle and clears the current layout, unlike a block of another
    // drawing, which is refused.
    EXPECT_EQ(PutHandle(kDrwPropCurrentLayout, nullptr), 1);
    EXPECT_EQ(drawing.GetCurrentLayout(), nullptr);
}

TEST_F(DrawingPropsTest, IdentityTextsAndUserValues) {
    // The uid is read as hexadecimal in either case and written back in capitals.
    EXPECT_EQ(PutString(kDrwPropUid, u"1a2B"), 1);
    EXPECT_EQ(GetString(kDrwPropUid), u"1A2B");
    EXPECT_EQ(PutString(kDrwPropUid, u""), 1);
    EXPECT_NE(drawing.GetUid(), 0x1A2Bu);
    EXPECT_EQ(PutString(kDrwPropDescription, u"Plan"), 1);
    EXPECT_EQ(GetString(kDrwPropDescription), u"Plan");
    // User values occupy runs of consecutive ids, so the base id plus n addresses slot n: plus 4
    // on the integers is what GetUserInt(4) returns.
    EXPECT_EQ(PutString(kDrwPropUserString0 + 9, u"nine"), 1);
    EXPECT_EQ(GetString(kDrwPropUserString0 + 9), u"nine");
    EXPECT_EQ(PutInt(kDrwPropUserInt0 + 4, -7), 1);
    EXPECT_EQ(drawing.GetUserInt(4), -7);
    EXPECT_EQ(PutDouble(kDrwPropUserDouble0, 1.5), 1);
    EXPECT_DOUBLE_EQ(drawing.GetUserDouble(0), 1.5);
    // The size goes in first because the pointer put after it carries no length of its own.
    EXPECT_EQ(PutInt(kDrwPropBlobSize, 4), 1);
    const uint8_t bytes[4] = {1, 2, 3, 4};
    EXPECT_EQ(PutHandle(kDrwPropBlob, const_cast<uint8_t*>(bytes)), 1);
    EXPECT_EQ(drawing.GetBlobData()[3], 4);
    ASSERT_TRUE(drawing.GetPropValue(kDrwPropNextObjectId, pv));
    EXPECT_EQ(uint64_t(pv.int64Value), drawing.GetNextId());
}

TEST_F(DrawingPropsTest, UndoRecordingIsFixedWhileAGroupIsOpen) {
    drawing.GetUndoList()->BeginGroup();
    pv.boolValue = false;
    // The put is refused while the group is open and recording stays on. The same put with the
    // same false in pv is accepted once the group has ended.
    EXPECT_EQ(drawing.SetPropValue(kDrwPropUndoRecording, AsPut(pv, kPropBool)), 0);
    EXPECT_TRUE(drawing.GetUndoList()->IsRecording());
    drawing.GetUndoList()->EndGroup();
    EXPECT_EQ(drawing.SetPropValue(kDrwPropUndoRecording, AsPut(pv, kPropBool)), 1);
    EXPECT_FALSE(drawing.GetUndoList()->IsRecording());
}

}  // namespace
