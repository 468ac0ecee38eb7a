/*
 * Checks a point entity through its public calls: the record it stores, its property values and
 * texts, grips, snaps, transforms and drawn label. The fixture puts a point into a block, adds a
 * point style to the drawing and installs a stroke painter for labels. Tests then change the
 * point, often give it the style, and read back its state, the bytes it writes, the reports caught
 * by the sink or the label handed to the painter. The painter lives in the fixture, so it is
 * installed for each test and withdrawn before the fixture goes.
 */
#include <cmath>
#include <string>

#include "ShapesTestSupport.h"
#include "database/entity/CDispBuffer.h"
#include "database/styles/DrDbPntStyle.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/tables/DrTableType.h"
#include "entities/shapes/DrDbPoint.h"
#include "geometry/GeAngle.h"

namespace {

// Draws each label character as a unit-height stroke along the label.
class StrokePainter : public DrPointLabelPainter {
public:
    // Counts the call and keeps the label for the tests to inspect. The strokes give the label
    // extents that can be worked out by hand.
    void AddLabel(CDispBuffer& buffer, const DrPointLabel& label) override {
        ++calls;
        last = label;
        for (size_t i = 0; i < label.length; ++i) {
            // Characters advance by height times width factor: with start x 11, height 2 and
            // factor 0.5, two characters stand at x 11 and 12.
            const double x = label.start.x + double(i) * label.height * label.widthFactor;
            buffer.AddSegment({x, label.start.y}, {x, label.start.y + label.height});
        }
    }
    int calls = 0;
    DrPointLabel last;
};

class PointTest : public ShapesFixture {
protected:
    void SetUp() override {
        ShapesFixture::SetUp();
        // Set before the point is made; NewPointDefaults expects a new point to show both values.
        drawing.Settings().pointDisplayMode = 2;
        drawing.Settings().pointSize = 0.25;
        point = new DrDbPoint(block.get(), 0);
        block->AppendEntity(point);
        // This text style is added to no table, so the fixture keeps hold of it and deletes it in
        // TearDown.
        textStyle = new DrDbPntStyle(&drawing, nullptr, 1.0, nullptr, 1.0, 1.0);
        style = AddStyle(u"Marks", block.get(), textStyle);
        SetPointLabelPainter(&painter);
    }
    void TearDown() override {
        // The painter is a member of this fixture, so the pointer to it must not stay installed
        // after the test.
        SetPointLabelPainter(nullptr);
        delete textStyle;
        ShapesFixture::TearDown();
    }
    // Makes a style with label height 2 and width factor 0.5. The id and name are set before it
    // joins the table, because tests find it again by both.
    DrDbPntStyle* AddStyle(const char16_t* name, DrDbTableRecord* blk, DrDbTableRecord* ts) {
        auto* s = new DrDbPntStyle(&drawing, blk, 1.0, ts, 2.0, 0.5);
        s->SetId(drawing.NewId());
        s->SetName(name);
        drawing.GetTable(kTablePntStyle)->Add(s);
        return s;
    }
    std::vector<uint8_t> Write() {
        return ShapesWrite([&](CWvStream& s) { point->WriteToStream(s); });
    }
    bool Read(std::vector<uint8_t>& bytes, DrDbPoint& into, int32_t version) {
        CWvStream s;
        s.OpenMemory(bytes.data(), bytes.size());
        // The reader takes the file version from the stream, so it has to be set before
        // ReadFromStream.
        s.m_fileVersion = version;
        return into.ReadFromStream(s);
    }

    DrDbPoint* point = nullptr;
    DrDbPntStyle* textStyle = nullptr;
    DrDbPntStyle* style = nullptr;
    StrokePainter painter;
};

TEST_F(PointTest, NewPointDefaults) {
    EXPECT_EQ(point->GetLabelOffset().x, 1.0);
    EXPECT_EQ(point->GetLabelOffset().y, 1.0);
    EXPECT_TRUE(point->GetText().empty());
    EXPECT_EQ(point->GetStyle(), nullptr);
    EXPECT_EQ(point->GetMode(), 2);
    EXPECT_EQ(point->GetPointSize(), 0.25);
}

// The common record is measured by writing it alone, so the offsets below count from its end. The
// style id fills bytes 16 to 23 and the mode bytes 32 and 33, low byte first, which makes 34.
TEST_F(PointTest, RecordWithoutStyleIs34BytesAfterTheCommonRecord) {
    const size_t common = ShapesWrite([&](CWvStream& s) { point->WriteBase(s); }).size();
    point->SetPosition({3, 4});
    point->SetModeRaw(0x43);
    auto bytes = Write();
    ASSERT_EQ(bytes.size() - common, 34u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[common + 16 + i], 0);  // style id 0
    EXPECT_EQ(bytes[common + 32], 0x43);
    EXPECT_EQ(bytes[common + 33], 0);
    DrDbPoint back(block.get(), 0);
    ASSERT_TRUE(Read(bytes, back, 157));
    EXPECT_EQ(back.GetPosition().y, 4.0);
    EXPECT_EQ(back.GetMode(), 0x43);
    EXPECT_EQ(back.GetPointSize(), 0.25);
    EXPECT_EQ(back.GetStyle(), nullptr);
}

TEST_F(PointTest, RecordWithStyleAndItsLabel) {
    point->SetStyle(style);
    point->SetText(u"P12");
    point->SetLabelOffset({0.5, -0.5});
    point->SetTextAngle(1.0);
    auto bytes = Write();
    DrDbPoint back(block.get(), 0);
    ASSERT_TRUE(Read(bytes, back, 157));
    EXPECT_EQ(back.GetStyle(), style);
    EXPECT_EQ(back.GetText(), u"P12");
    EXPECT_EQ(back.GetLabelOffset().x, 0.5);
    EXPECT_EQ(back.GetTextAngle(), 1.0);

    // A style id the drawing does not hold gives its first point style.
    DrDbPntStyle* other = AddStyle(u"Other", nullptr, nullptr);
    const size_t common = ShapesWrite([&](CWvStream& s) { point->WriteBase(s); }).size();
    // Overwriting the two low bytes of the id gives one that no style here carries. Marks joined
    // the table before Other, so Marks is the expected fallback.
    bytes[common + 16] = 0x77;
    bytes[common + 17] = 0x77;
    DrDbPoint orphan(block.get(), 0);
    ASSERT_TRUE(Read(bytes, orphan, 157));
    EXPECT_EQ(orphan.GetStyle(), style);
    EXPECT_NE(orphan.GetStyle(), other);
}

// A label of 300 characters comes back as 254. The label ends the record, so its two-byte count
// sits 2 + 254 * 2 bytes before the end.
TEST_F(PointTest, LongLabelIsCutForTheFileAndAnOverlongStoredLabelFails) {
    point->SetStyle(style);
    point->SetText(std::u16string(300, u'x').c_str());
    auto bytes = Write();
    DrDbPoint back(block.get(), 0);
    ASSERT_TRUE(Read(bytes, back, 157));
    EXPECT_EQ(back.GetText().size(), 254u);
    // Make the stored count 255 (with the bytes present): the read fails.
    const size_t countAt = bytes.size() - 2 - 254 * 2;
    bytes[countAt] = 255;
    // One more two-byte character matches the raised count, so the read fails because of the count
    // and not because the data runs out.
    bytes.push_back('x');
    bytes.push_back(0);
    DrDbPoint damaged(block.get(), 0);
    EXPECT_FALSE(Read(bytes, damaged, 157));
}

TEST_F(PointTest, AnglesAreNormalised) {
    // The second angle lies within 1e-7 of a full turn and becomes 0. The third shows that a huge
    // angle is dropped to 0 instead of being reduced, which would give about 5.57.
    const struct { double in, out; } cases[] = {{-kGePi / 2, 3 * kGePi / 2}, {2 * kGePi - 1e-7, 0.0}, {2e6, 0.0}};
    for (const auto& c : cases) {
        point->SetBlockAngle(c.in);
        EXPECT_NEAR(point->GetBlockAngle(), c.out, 1e-12) << c.in;
    }
}

TEST_F(PointTest, TransformsMoveThePositionOnly) {
    point->SetStyle(style);
    point->SetPosition({2, 0});
    point->SetBlockAngle(0.5);
    // Clears the reports of the setup calls, so that the check below sees just the two scalings.
    sink.reports.clear();
    // A zero factor is refused and a scaling by 1 and 1 changes nothing, so neither may report.
    // With a null base point the rotation below turns about the origin, taking (2, 0) to (0, 2).
    point->Scale(nullptr, 0, 2);
    point->Scale(nullptr, 1, 1);
    EXPECT_TRUE(sink.reports.empty());
    EXPECT_EQ(point->GetPosition().x, 2.0);
    point->Rotate(nullptr, kGePi / 2);
    EXPECT_NEAR(point->GetPosition().x, 0.0, 1e-12);
    EXPECT_NEAR(point->GetPosition().y, 2.0, 1e-12);
    EXPECT_EQ(point->GetBlockAngle(), 0.5);
}

TEST_F(PointTest, NodeSnapOnly) {
    point->SetPosition({1, 1});
    DrSnapRequest q;
    // The cursor is 3 across and 4 up from the point, hence the distance of 5.
    q.cursor = {4, 5};
    q.modes = kSnapEnd;
    EXPECT_FALSE(point->GetSnap(q));
    q.modes = 0x1;
    ASSERT_TRUE(point->GetSnap(q));
    EXPECT_EQ(q.resultMode, 1);
    EXPECT_EQ(q.resultDistance, 5.0);
}

// Grip 1 needs a style, while grips 2 and 3 need a style and a label that is not empty. Dragging
// grip 2 sets the label offset.
TEST_F(PointTest, GripsFollowTheStyle) {
    DrGrip g;
    point->SetStyle(style);
    EXPECT_TRUE(point->GetGripPoint(1, g));
    EXPECT_EQ(g.kind, kGripRotation);
    EXPECT_FALSE(point->GetGripPoint(2, g));  // empty label: no label grips
    point->SetText(u"A");
    EXPECT_TRUE(point->GetGripPoint(3, g));
    EXPECT_EQ(g.kind, kGripRotation);
    EXPECT_TRUE(point->MoveGrip(2, {5, 6}, 0));
    EXPECT_EQ(point->GetLabelOffset().x, 5.0);
    EXPECT_EQ(point->GetLabelOffset().y, 6.0);
    point->SetStyle(nullptr);
    EXPECT_FALSE(point->GetGripPoint(1, g));
    EXPECT_FALSE(point->MoveGrip(1, {0, 0}, 0));
}

TEST_F(PointTest, EnclosureAndModeTexts) {
    DrPropValue pv;
    EXPECT_TRUE(point->SetPropText(2, u"1"));
    EXPECT_EQ(point->GetMode() & DrDbPoint::kModeSquare, DrDbPoint::kModeSquare);
    // Through text, 5105 replaces the low part of the mode and keeps the 0x1E0 bits; through a
    // value it replaces the whole mode, leaving 3.
    point->SetModeRaw(0x1E0 | 1);
    EXPECT_TRUE(point->SetPropText(5105, u"3"));
    EXPECT_EQ(point->GetMode(), 0x1E0 | 3);
    pv.intValue = 3;
    EXPECT_EQ(point->SetPropValue(5105, AsPut(pv, kPropInt)), 1);
    EXPECT_EQ(point->GetMode(), 3);
    // A handle that is not null beforehand proves that a point without a style really writes null.
    pv.handleValue = reinterpret_cast<void*>(0x1);
    ASSERT_TRUE(point->GetPropValue(5101, pv));
    EXPECT_EQ(pv.handleValue, nullptr);
    point->SetStyle(style);
    // Once the point has a style, its own enclosure and mode can no longer be set by text.
    EXPECT_FALSE(point->SetPropText(2, u"1"));
    EXPECT_FALSE(point->SetPropText(5105, u"1"));
}

// The name is matched without regard to case, as marks finds Marks. The report carries the style's
// id as a double, and an unknown name, a handle to another kind of record or a value of the wrong
// kind returns 0.
TEST_F(PointTest, StyleThroughValuesIsReportedAsARecord) {
    DrPropValue pv;
    pv.SetString(u"marks");
    EXPECT_EQ(point->SetPropValue(5101, AsPut(pv, kPropString)), 1);
    EXPECT_EQ(point->GetStyle(), style);
    ASSERT_FALSE(sink.reports.empty());
    EXPECT_EQ(sink.reports.back().kind, 'r');
    EXPECT_EQ(sink.reports.back().newValue, double(style->m_id));
    pv.SetString(u"none such");
    EXPECT_EQ(point->SetPropValue(5101, AsPut(pv, kPropString)), 0);
    pv.handleValue = block.get();  // a block is not a point style
    EXPECT_EQ(point->SetPropValue(5101, AsPut(pv, kPropHandle)), 0);
    EXPECT_EQ(point->SetPropValue(5101, AsPut(pv, kPropDouble)), 0);
}

// An empty label is not passed to the painter and leaves the size at 0. With two characters the
// strokes run from y 11 to 13 at x 11 and 12, which gives the extents 12 and 13.
TEST_F(PointTest, LabelGoesThroughThePainterAndWidensTheExtents) {
    point->SetStyle(style);
    point->SetPosition({10, 10});
    point->Regen();
    EXPECT_EQ(point->GetSize(), 0.0);
    EXPECT_EQ(painter.calls, 0);
    point->SetText(u"AB");
    EXPECT_EQ(sink.lastText, u"AB");
    point->Regen();
    EXPECT_EQ(painter.calls, 1);
    EXPECT_EQ(painter.last.quality, 0);  // regeneration draws in fixed mode
    EXPECT_EQ(painter.last.height, 2.0);
    EXPECT_EQ(painter.last.start.x, 11.0);
    EXPECT_EQ(point->GetExtents().xmax, 12.0);
    EXPECT_EQ(point->GetExtents().ymax, 13.0);
    // This box cuts the second stroke without enclosing it, so it hits when the second argument is
    // true and misses when it is false.
    EXPECT_TRUE(point->HitRect(CGeRect{11.9, 12, 12.1, 12.5}, true, false));
    EXPECT_FALSE(point->HitRect(CGeRect{11.9, 12, 12.1, 12.5}, false, false));
}
}  // namespace
