// Line entity: record forms, setters and their reports, widths and arrows in
// the display parts, picks, snaps, grips, transforms, offset, split and the
// property rows.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "BasicTestSupport.h"
#include "base/CWvStream.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "entities/basic/DrDbLine.h"
#include "geometry/CGeInsXform.h"
#include "geometry/GeAngle.h"

namespace {


struct LineTest : public BasicFixture {
    // Adds a line to the block, regenerates it and then drops the reports made so far, so a test
    // sees just its own changes.
    DrDbLine* NewLine(double ax, double ay, double bx, double by) {
        auto* line = static_cast<DrDbLine*>(block.AddEntity(new DrDbLine(&block, 0)));
        line->SetGeometry(Geometry(ax, ay, bx, by).data());
        line->Regen();
        spy.reports.clear();
        return line;
    }
    // The four coordinates go at the front of the block as raw doubles; whatever follows them
    // stays zero.
    static std::vector<uint8_t> Geometry(double ax, double ay, double bx, double by) {
        std::vector<uint8_t> g(DrDbLine::kGeometrySize);
        const double v[4] = {ax, ay, bx, by};
        std::memcpy(g.data(), v, sizeof v);
        return g;
    }
    static void ExpectPoint(const CGePoint& p, double x, double y) {
        EXPECT_NEAR(p.x, x, 1e-9);
        EXPECT_NEAR(p.y, y, 1e-9);
    }
    // Checks that the property has a text before returning it, so an unknown id fails the test
    // here.
    std::u16string Text(DrDbLine& l, int id) {
        char16_t buf[128];
        EXPECT_TRUE(l.GetPropText(id, buf, 128));
        return buf;
    }
};

TEST_F(LineTest, NewLineWritesThirtyThreeBytes) {
    DrDbLine line(&block, 0);
    EXPECT_EQ(line.GetType(), kEntLine);
    EXPECT_EQ(line.Start().x, 0.0);
    EXPECT_EQ(line.End().x, 1.0);
    EXPECT_FALSE(line.IsSolid());
    const auto bytes = ClassBytes(line);
    // Four doubles and one flag byte make 33 bytes; a flag byte of 0 means that no optional part
    // follows.
    const auto expected = Bytes().F64(0).F64(0).F64(1).F64(0).U8(0).v;
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.size(), 33u);
}

TEST_F(LineTest, PresenceFlagsAndRoundTrip) {
    DrDbDimStyle* style = AddDimStyle(u"Arrows");
    DrDbLine* line = NewLine(1, 2, 3, 4);
    line->SetStartZ(5);
    // Flag 1 announces both elevations, so the end value is written even though it is 0.
    EXPECT_EQ(ClassBytes(*line), Bytes().F64(1).F64(2).F64(3).F64(4).U8(1).F64(5).F64(0).v);
    line->SetStartZ(0);
    line->SetStartWidth(0.5);
    // Flag 2 stands for the width pair. The elevation pair is gone again because both values are
    // back at 0.
    EXPECT_EQ(ClassBytes(*line), Bytes().F64(1).F64(2).F64(3).F64(4).U8(2).F64(0.5).F64(0).v);
    line->SetStartWidth(0);
    line->SetArrow(1, style);
    // Flag 4 stands for the two arrow style ids, with 0 where an end has no arrow.
    EXPECT_EQ(ClassBytes(*line), Bytes().F64(1).F64(2).F64(3).F64(4).U8(4).U64(0).U64(style->m_id).v);

    // With the arrow set above, this puts the three optional parts in one record, so their order
    // is tested on reading.
    line->SetEndZ(-2);
    line->SetEndWidth(1.5);
    auto all = WriteToMemory([&](CWvStream& s) { line->WriteToStream(s); });
    DrDbLine back(&block, 0);
    CWvStream s;
    OpenForReading(s, all, 150);
    ASSERT_TRUE(back.ReadFromStream(s));
    EXPECT_EQ(back.End().y, 4.0);
    EXPECT_EQ(back.GetEndZ(), -2.0);
    // The reader has to restore the pairs to the right ends: the start arrow stays empty while the
    // end arrow is found again by its id.
    EXPECT_EQ(back.GetEndWidth(), 1.5);
    EXPECT_EQ(back.GetArrow(0), nullptr);
    EXPECT_EQ(back.GetArrow(1), style);
}

TEST_F(LineTest, OlderRecordForms) {
    DrDbDimStyle* style = AddDimStyle(u"A");
    struct Case { int version; Bytes tail; double z0, z1, elevation; bool arrow; };
    // Version 50 stores three values per point; the 99 is dropped and the 7 becomes the elevation.
    // Version 100 puts the two z values after the coordinates. Version 111 adds one byte and
    // version 120 a 16-bit value, neither of which changes the line. Version 130 adds two style
    // ids after that value.
    const Case cases[] = {
        {50, Bytes().F64(1).F64(2).F64(99).F64(3).F64(4).F64(7), 0, 0, 7, false},
        {100, Bytes().F64(1).F64(2).F64(3).F64(4).F64(8).F64(9), 8, 9, 0, false},
        {111, Bytes().F64(1).F64(2).F64(3).F64(4).F64(8).F64(9).U8(0xEE), 8, 9, 0, false},
        {120, Bytes().F64(1).F64(2).F64(3).F64(4).F64(8).F64(9).I16(-5), 8, 9, 0, false},
        {130, Bytes().F64(1).F64(2).F64(3).F64(4).F64(8).F64(9).I16(0).U64(style->m_id).U64(0), 8, 9, 0, true},
    };
    for (const Case& c : cases) {
        Bytes b = BaseRecord(c.version, 6.0);
        b.v.insert(b.v.end(), c.tail.v.begin(), c.tail.v.end());
        b.U8(0x5A);  // the next record's first byte stays unread
        DrDbLine line(&block, 0);
        CWvStream s;
        OpenForReading(s, b.v, c.version);
        ASSERT_TRUE(line.ReadFromStream(s)) << c.version;
        // Reading the marker next proves that the record took exactly its own bytes; one too many
        // or too few would shift the records behind it.
        EXPECT_EQ(s.ReadByte(), 0x5A) << c.version;
        ExpectPoint(line.Start(), 1, 2);
        ExpectPoint(line.End(), 3, 4);
        EXPECT_EQ(line.GetStartZ(), c.z0) << c.version;
        EXPECT_EQ(line.GetEndZ(), c.z1) << c.version;
        EXPECT_EQ(line.GetElevation(), c.elevation) << c.version;
        EXPECT_EQ(line.GetArrow(0) != nullptr, c.arrow) << c.version;
        EXPECT_EQ(line.GetStartWidth(), 0.0);
    }
}

TEST_F(LineTest, UnknownArrowStyleAndShortRecordsFail) {
    Bytes b = BaseRecord(150);
    // Flag 4 is followed by a start id of 0, meaning no arrow, and an end id that no style has,
    // which must fail the read.
    b.F64(0).F64(0).F64(1).F64(0).U8(4).U64(0).U64(4242);
    DrDbLine line(&block, 0);
    EXPECT_FALSE(ReadBytes(line, b, 150));
    Bytes full = BaseRecord(150);
    full.F64(0).F64(0).F64(1).F64(0).U8(3).F64(1).F64(2).F64(3).F64(4);
    const size_t baseSize = BaseRecord(150).v.size();
    // Cuts begin right after the base record and step through the coordinates, the flag byte and
    // both optional pairs, so a short read is met in each part.
    for (size_t cut = baseSize; cut < full.v.size(); cut += 3) {
        Bytes part;
        part.v.assign(full.v.begin(), full.v.begin() + std::ptrdiff_t(cut));
        DrDbLine l(&block, 0);
        EXPECT_FALSE(ReadBytes(l, part, 150)) << cut;
    }
}

TEST_F(LineTest, SettersReportOnlyRealChanges) {
    DrDbLine* line = NewLine(0, 0, 10, 0);
    // Cleared by hand so that the checks below show which setter sets it again.
    line->SetFlag(kEntFlagRegen, false);
    EXPECT_FALSE(line->SetStartX(0));
    EXPECT_TRUE(spy.reports.empty());
    EXPECT_FALSE(line->NeedsRegen());
    EXPECT_TRUE(line->SetEnd({10, 5}));
    // The x of the end is unchanged, so SetEnd reports y alone.
    ASSERT_EQ(spy.Ids(), (std::vector<int>{kPropLineEndY}));
    EXPECT_TRUE(line->NeedsRegen());
    // Negative and NaN widths are refused; 0 is refused too because it equals the current width.
    EXPECT_FALSE(line->SetStartWidth(-1));
    EXPECT_FALSE(line->SetStartWidth(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(line->SetStartWidth(0));
    EXPECT_TRUE(line->SetStartZ(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(line->SetStartZ(std::numeric_limits<double>::quiet_NaN()));  // a NaN is always stored
    // A line of length 0 would have no direction to lengthen it along later, so this length is
    // refused.
    EXPECT_FALSE(line->SetLength(0));
    EXPECT_TRUE(line->SetLength(5));
    EXPECT_NEAR(line->GetLength(), 5.0, 1e-12);
    // SetLength keeps the start and the direction towards (10, 5) and moves the end alone.
    EXPECT_NEAR(line->GetAngle(), std::atan2(5, 10), 1e-12);
    spy.reports.clear();
    // Turning keeps the start and the length of 5, so the end goes to (0, 5).
    EXPECT_TRUE(line->SetAngle(kGePi / 2));
    ExpectPoint(line->End(), 0, 5);
    EXPECT_FALSE(line->SetAngle(line->GetAngle()));
    EXPECT_TRUE(line->SetSolid(true));
    EXPECT_EQ(spy.reports.back().id, kPropLineSolid);

    // With events suppressed the values still change, but no report is sent and the line isn't
    // marked for regeneration.
    block.SetEventsSuppressed(true);
    spy.reports.clear();
    line->SetFlag(kEntFlagRegen, false);
    EXPECT_TRUE(line->SetStartX(3));
    line->Move(1, 1);
    EXPECT_TRUE(spy.reports.empty());
    EXPECT_FALSE(line->NeedsRegen());
    block.SetEventsSuppressed(false);
}

TEST_F(LineTest, ArrowStylesByNameKeyAndHandle) {
    DrPropValue pv;
    DrDbDimStyle* a = AddDimStyle(u"First");
    DrDbDimStyle* b = AddDimStyle(u"Second");
    DrDbLine* line = NewLine(0, 0, 10, 0);
    // Names are matched without regard to case; an unknown name is refused and leaves the arrow as
    // it was.
    EXPECT_TRUE(line->SetArrowByName(0, u"second"));
    EXPECT_EQ(line->GetArrow(0), b);
    EXPECT_FALSE(line->SetArrowByName(0, u"none"));
    // The key is the style's serial, while the report carries its id.
    EXPECT_TRUE(line->SetArrowByKey(1, a->GetSerial()));
    EXPECT_EQ(line->GetArrow(1), a);
    EXPECT_EQ(spy.reports.back().id, kPropLineEndArrow);
    EXPECT_EQ(spy.reports.back().newValue, double(a->m_id));

    // A text naming no style is accepted but changes nothing; the text "0" clears the arrow.
    EXPECT_TRUE(line->SetPropText(kPropLineStartArrow, u"12345"));
    EXPECT_EQ(line->GetArrow(0), b);
    spy.reports.clear();
    EXPECT_TRUE(line->SetPropText(kPropLineStartArrow, u"0"));
    EXPECT_EQ(line->GetArrow(0), nullptr);
    // Clearing sends one report, with 0 standing for no style.
    ASSERT_EQ(spy.reports.size(), 1u);
    EXPECT_EQ(spy.reports[0].oldValue, double(b->m_id));
    EXPECT_EQ(spy.reports[0].newValue, 0.0);

    // slots is a second name for pv, so a value stored through it is what AsPut then passes on.
    DrPropValue& slots = pv;
    slots.handleValue = a;
    EXPECT_EQ(line->SetPropValue(kPropLineStartArrow, AsPut(pv, kPropHandle)), 1);
    EXPECT_EQ(line->GetArrow(0), a);
    // A null handle doesn't clear the arrow; it is refused like a handle to the wrong kind of
    // object.
    slots.handleValue = nullptr;
    EXPECT_EQ(line->SetPropValue(kPropLineStartArrow, AsPut(pv, kPropHandle)), 0);
    slots.handleValue = line;  // an entity, not a dimension style
    EXPECT_EQ(line->SetPropValue(kPropLineStartArrow, AsPut(pv, kPropHandle)), 0);
    slots.SetString(u"nothing");
    EXPECT_EQ(line->SetPropValue(kPropLineStartArrow, AsPut(pv, kPropString)), 0);
    slots.SetString(u"SECOND");
    EXPECT_EQ(line->SetPropValue(kPropLineStartArrow, AsPut(pv, kPropString)), 1);
    EXPECT_EQ(line->GetArrow(0), b);
    ASSERT_TRUE(line->GetPropValue(kPropLineStartArrow, pv));
    // Reading fills both the handle and the name.
    EXPECT_EQ(slots.handleValue, b);
    EXPECT_EQ(std::u16string(slots.stringValue), u"Second");
}

TEST_F(LineTest, TaperedWidthsDrawBands) {
    DrDbLine* line = NewLine(0, 0, 10, 0);
    // The arrow is set on purpose: the single part expected below shows that a line with width
    // draws its band without arrowheads.
    line->SetArrow(0, AddDimStyle(u"A"));
    line->SetStartWidth(2);
    CDispBuffer& b = Buffer();
    line->Tessellate(b);
    ASSERT_EQ(b.m_partCount, 1);
    EXPECT_EQ(b.m_partKinds[0], 1);
    auto pts = Part(b, 0);
    // The width runs from 2 to 0, so the band is a triangle: half of 2 on either side of the
    // start, and one shared point at the end.
    ASSERT_EQ(pts.size(), 3u);
    ExpectPoint(pts[0], 0, 1);
    ExpectPoint(pts[1], 10, 0);
    ExpectPoint(pts[2], 0, -1);
    line->SetSolid(true);
    line->Tessellate(Buffer());
    // Solid changes the part kind from 1 to 23, and the band is counted as an outline part.
    EXPECT_EQ(buffer->m_partKinds[0], 23);
    EXPECT_EQ(buffer->m_outlineParts, 1);

    line->SetEndWidth(4);
    line->Regen();
    // The extents follow the wider end, half of 4 on either side, and not just the axis of the
    // line.
    EXPECT_DOUBLE_EQ(line->GetExtents().ymax, 2.0);
    EXPECT_DOUBLE_EQ(line->GetExtents().ymin, -2.0);
    line->Tessellate(Buffer());
    pts = Part(*buffer, 0);
    ASSERT_EQ(pts.size(), 4u);
    ExpectPoint(pts[1], 10, 2);
    ExpectPoint(pts[2], 10, -2);

    DrPropRowDef row;
    // The solid row is enabled while the line has a width and disabled once both widths are 0.
    ASSERT_TRUE(line->GetPropRow(14, row));
    EXPECT_EQ(row.id, kPropLineSolid);
    EXPECT_EQ(row.disabled, 0);
    line->SetStartWidth(0);
    line->SetEndWidth(0);
    // The row is reused, so it is reset first to keep the earlier values from showing through.
    row.Init();
    line->GetPropRow(14, row);
    EXPECT_EQ(row.disabled, 1);
}

TEST_F(LineTest, ArrowsTrimTheSegment) {
    DrDbDimStyle* closed = AddDimStyle(u"Closed");
    closed->SetArrowSize(2.5);
    DrDbDimStyle* tick = AddDimStyle(u"Tick");
    // Kind 4 has a trim of 0, so the segment runs up to the end point under this arrow.
    tick->SetFirstArrowKind(4);
    tick->SetArrowSize(2.5);
    DrDbLine* line = NewLine(0, 0, 10, 0);
    line->SetArrow(0, closed);
    line->Tessellate(Buffer());
    ASSERT_EQ(buffer->m_partCount, 2);
    auto seg = Part(*buffer, 0);
    // The closed arrow trims its full length of 2.5 from the start of the segment, while its own
    // tip stays on the end of the line.
    ExpectPoint(seg[0], 2.5, 0);
    ExpectPoint(seg[1], 10, 0);
    EXPECT_EQ(buffer->m_partKinds[1], 22);
    ExpectPoint(Part(*buffer, 1)[0], 0, 0);

    line->SetArrow(0, tick);
    line->SetArrow(1, closed);
    line->Tessellate(Buffer());
    // The parts come in the order segment, start arrow, end arrow.
    ASSERT_EQ(buffer->m_partCount, 3);
    seg = Part(*buffer, 0);
    ExpectPoint(seg[0], 0, 0);
    ExpectPoint(seg[1], 7.5, 0);
    auto endArrow = Part(*buffer, 2);
    ExpectPoint(endArrow[0], 10, 0);
    ExpectPoint(endArrow[1], 7.5, -0.825);  // turned by pi: points back along the line

    CGeInsXform chain;
    chain.insertion = {100, 0};
    // Buffer() clears the chain, so the chain has to be set after the call.
    CDispBuffer& moved = Buffer();
    moved.m_chain = &chain;
    line->Tessellate(moved);
    // The insertion point shifts the drawn points by 100 in x; the line itself keeps its
    // coordinates.
    ExpectPoint(Part(moved, 0)[0], 100, 0);
}

TEST_F(LineTest, HitRectModes) {
    DrDbLine* line = NewLine(0, 0, 10, 10);
    // With the second argument false the rectangle must enclose the line; with true it is enough
    // to touch it.
    EXPECT_TRUE(line->HitRect({-1, -1, 11, 11}, false, false));
    EXPECT_FALSE(line->HitRect({4, 4, 6, 6}, false, false));
    EXPECT_TRUE(line->HitRect({4, 4, 6, 6}, true, false));
    // The rectangle lies inside the line's extents but off the diagonal, so a test by extents
    // alone would hit wrongly.
    EXPECT_FALSE(line->HitRect({6, 0, 8, 2}, true, false));
    DrDbLine* wide = NewLine(0, 0, 10, 0);
    wide->SetStartWidth(4);
    wide->SetEndWidth(4);
    wide->Regen();
    // The width of 4 puts the edge of the band at y = 2, inside the rectangle from 1.5 to 2.5.
    EXPECT_TRUE(wide->HitRect({4, 1.5, 5, 2.5}, true, false));   // the band's edge
    EXPECT_FALSE(wide->HitRect({4, 0.5, 5, 1.5}, true, false));  // inside, not solid
    wide->SetSolid(true);
    // The inside of the band counts when the line is solid and the last argument is true; either
    // one alone isn't enough.
    EXPECT_TRUE(wide->HitRect({4, 0.5, 5, 1.5}, true, true));
    EXPECT_FALSE(wide->HitRect({4, 0.5, 5, 1.5}, true, false));
}

TEST_F(LineTest, SnapsByAperture) {
    DrDbLine* line = NewLine(0, 0, 10, 0);
    DrSnapRequest q;
    q.modes = kSnapEnd | kSnapMiddle | kSnapNearest;
    // The cursor is 0.1 from the midpoint and from the line, so middle and nearest are equally
    // close; middle wins while it is within the aperture.
    q.cursor = {5, 0.1};
    q.aperture = 0.5;
    ASSERT_TRUE(line->GetSnap(q));
    EXPECT_EQ(q.resultMode, kSnapMiddle);
    ExpectPoint(q.resultPoint, 5, 0);
    EXPECT_NEAR(q.resultDistance, 0.1, 1e-12);
    // At 0.05 the midpoint is out of reach, but nearest still answers, as it isn't limited by the
    // aperture.
    q.aperture = 0.05;
    ASSERT_TRUE(line->GetSnap(q));
    EXPECT_EQ(q.resultMode, kSnapNearest);

    q.modes = kSnapNearest;
    // The nearest point is clamped to the segment, so a cursor beyond the start gives the start,
    // at distance 5 from (-3, 4).
    q.cursor = {-3, 4};
    ASSERT_TRUE(line->GetSnap(q));
    ExpectPoint(q.resultPoint, 0, 0);
    EXPECT_DOUBLE_EQ(q.resultDistance, 5.0);

    DrSnapRequest perp;
    perp.modes = kSnapPerpendicular;
    perp.cursor = {3, 1};
    perp.hasBase = true;
    // A base on the line itself has no perpendicular direction, so there is no snap.
    perp.base = {4, 0};
    EXPECT_FALSE(line->GetSnap(perp));
    perp.base = {4, 3};
    ASSERT_TRUE(line->GetSnap(perp));
    // The foot is dropped from the base point (4, 3), not from the cursor.
    ExpectPoint(perp.resultPoint, 4, 0);
    // Without a base the call returns false but still fills in the mode, the entity and the cursor
    // as the point, so a caller must not take false to mean an untouched request.
    perp.hasBase = false;
    EXPECT_FALSE(line->GetSnap(perp));
    EXPECT_EQ(perp.resultMode, kSnapPerpendicular);
    EXPECT_EQ(perp.resultEntity, line);
    ExpectPoint(perp.resultPoint, 3, 1);
}

TEST_F(LineTest, GripsFreeAndConstrained) {
    DrDbLine* line = NewLine(0, 0, 10, 0);
    DrGrip g;
    // Grips 0 and 1 are the ends and grip 2 is the midpoint.
    ASSERT_TRUE(line->GetGripPoint(2, g));
    ExpectPoint(g.point, 5, 0);
    EXPECT_FALSE(line->GetGripPoint(3, g));
    // Ctrl projects the target onto the line's direction, so (20, 5) changes the length alone.
    line->MoveGrip(1, {20, 5}, kGripKeyCtrl);
    ExpectPoint(line->End(), 20, 0);
    // This target projects onto the start, which would leave a line without length, so the grip
    // doesn't move.
    line->MoveGrip(1, {0, 5}, kGripKeyCtrl);  // projection at the start: nothing
    ExpectPoint(line->End(), 20, 0);
    // Shift together with Ctrl lifts the constraint and the end goes to the target.
    line->MoveGrip(1, {20, 5}, kGripKeyCtrl | kGripKeyShift);
    ExpectPoint(line->End(), 20, 5);
    line->SetEnd({10, 0});
    // For the midpoint Ctrl keeps the move across the line: of the shift (2, 3) just the 3
    // remains, and both ends take it.
    line->MoveGrip(2, {7, 3}, kGripKeyCtrl);
    ExpectPoint(line->Start(), 0, 3);
    ExpectPoint(line->End(), 10, 3);
    line->MoveGrip(0, {-2, -2}, 0);
    ExpectPoint(line->Start(), -2, -2);
    EXPECT_FALSE(line->MoveGrip(5, {0, 0}, 0));

    char16_t text[64];
    line->SetStart({0, 0});
    line->SetEnd({0, 2});
    ASSERT_TRUE(line->GetGripReadout(1, text, 64));
    // The readout gives the length and the angle in degrees, here for a line straight up.
    EXPECT_EQ(std::u16string(text), u"L=2.0 A=90.0");
    // The midpoint has no readout.
    EXPECT_FALSE(line->GetGripReadout(2, text, 64));
}

TEST_F(LineTest, TransformsReportInFixedOrder) {
    DrDbLine* line = NewLine(0, 0, 10, 0);
    line->Rotate(nullptr, kGePi / 2);
    ExpectPoint(line->End(), 0, 10);
    // The start lies at the origin and stays put, so its coordinates send no report.
    EXPECT_EQ(spy.Ids(), (std::vector<int>{kPropLineEndX, kPropLineEndY}));
    spy.reports.clear();
    const CGePoint base{1, 1};
    // The factors apply per axis from the base (1, 1): y = 10 is 9 above it and goes to 1 + 3 x 9
    // = 28.
    line->Scale(&base, 2, 3);
    ExpectPoint(line->Start(), -1, -2);
    ExpectPoint(line->End(), -1, 28);
    // The order is start x, start y, end x, end y; it is fixed, so listeners and undo see the same
    // sequence each time.
    EXPECT_EQ(spy.Ids(), (std::vector<int>{kPropLineStartX, kPropLineStartY, kPropLineEndX, kPropLineEndY}));
    spy.reports.clear();
    // Transforms that leave the line where it is must not report anything.
    line->Scale(nullptr, 1, 1);
    line->Move(0, 0);
    line->Rotate(nullptr, 0);
    EXPECT_TRUE(spy.reports.empty());
    line->Mirror(CGeLine{0, 0, 1, 0});
    ExpectPoint(line->Start(), -1, 2);
    ExpectPoint(line->End(), -1, -28);
}

TEST_F(LineTest, EndMoves) {
    DrDbLine* line = NewLine(0, 0, 10, 0);
    // Both ends are equally far from (5, 3), and the end point is the one that moves.
    line->MoveClosestEnd({5, 3});
    ExpectPoint(line->End(), 5, 3);
    int which = -1;
    // The second point is 1 away from the start, closer than the first point is to either end. It
    // is therefore index 1 that is used, and the start that moves.
    line->MoveClosestEndOfTwo({20, 20}, {-1, 0}, which);
    EXPECT_EQ(which, 1);
    ExpectPoint(line->Start(), -1, 0);
    DrDbLine* l2 = NewLine(0, 0, 10, 0);
    // q lies farther off the line, so p is taken; its angle matches the
    // line's direction, so it replaces the start.
    l2->SetEndByDirection({12, 0.5}, 0.0, {-2, 3}, kGePi);
    ExpectPoint(l2->Start(), 12, 0.5);
    DrDbLine* l3 = NewLine(0, 0, 10, 0);
    // The second point is just 1 off the line, so it is taken. Its angle is opposite to the line's
    // direction, so it replaces the end.
    l3->SetEndByDirection({5, 4}, 0.0, {5, 1}, kGePi);
    ExpectPoint(l3->End(), 5, 1);
    ExpectPoint(l3->Start(), 0, 0);
}

TEST_F(LineTest, OffsetAndSplitMakeReportedCopies) {
    DrDbLine* line = NewLine(0, 0, 10, 0);
    line->SetStartWidth(1);
    line->SetColor(0x123456);
    line->SetFlag(kEntFlagSelected, true);
    int count = 0;
    DrDbEntity* made = nullptr;
    // A positive distance goes to the right of the direction from start to end, a negative one to
    // the left.
    ASSERT_TRUE(line->Offset(2, count, made));
    auto* copy = static_cast<DrDbLine*>(made);
    ExpectPoint(copy->Start(), 0, -2);
    ExpectPoint(copy->End(), 10, -2);
    // The copy keeps the colour but not the width or the selection.
    EXPECT_EQ(copy->GetStartWidth(), 0.0);
    EXPECT_EQ(copy->GetColor(), 0x123456);
    EXPECT_FALSE(copy->IsSelected());
    EXPECT_EQ(spy.added, 1);
    ASSERT_TRUE(line->Offset(-2, count, made));
    ExpectPoint(static_cast<DrDbLine*>(made)->Start(), 0, 2);
    // A read-only drawing refuses the new entity, and the result pointer is set to null instead of
    // keeping the previous copy.
    drawing.SetReadOnly(true);
    EXPECT_FALSE(line->Offset(1, count, made));
    EXPECT_EQ(made, nullptr);
    drawing.SetReadOnly(false);

    DrDbEntity* first = nullptr;
    // One piece and 1001 pieces are both refused, with a count of 0.
    EXPECT_FALSE(line->Split(1, count, first));
    EXPECT_FALSE(line->Split(1001, count, first));
    EXPECT_EQ(count, 0);
    const int before = block.CountEntities();
    ASSERT_TRUE(line->Split(4, count, first));
    EXPECT_EQ(count, 4);
    // The four pieces are added next to the original, which stays in the block.
    EXPECT_EQ(block.CountEntities(), before + 4);
    const double ends[] = {2.5, 5, 7.5, 10};
    // The pieces are neighbours in the entity list, in order from start to end, so the first one
    // leads to the others.
    DrDbEntity* e = first;
    for (double x : ends) {
        auto* piece = static_cast<DrDbLine*>(e);
        EXPECT_DOUBLE_EQ(piece->End().x, x);
        e = e->Next();
    }
    // A line without length splits as well, into pieces that lie on the same point.
    DrDbLine* dot = NewLine(3, 3, 3, 3);
    ASSERT_TRUE(dot->Split(3, count, first));
    ExpectPoint(static_cast<DrDbLine*>(first)->End(), 3, 3);
}

TEST_F(LineTest, PropertyRowsAndTexts) {
    DrPropValue pv;
    AddDimStyle(u"A");
    AddDimStyle(u"B");
    DrDbLine* line = NewLine(1, 2, 4, 6);
    // The rows are numbered 0 to 16, so row 17 below is the first one refused.
    EXPECT_EQ(line->GetPropCount(), 17);
    DrPropRowDef row;
    ASSERT_TRUE(line->GetPropRow(10, row));
    EXPECT_EQ(row.id, kPropLineLength);
    row.Init();
    ASSERT_TRUE(line->GetPropRow(16, row));
    EXPECT_EQ(row.id, kPropLineEndArrow);
    EXPECT_EQ(row.kind, DrPropRowDef::kList);
    EXPECT_EQ(row.itemCount, 3);
    EXPECT_FALSE(line->GetPropRow(17, row));

    // From (1, 2) to (4, 6) the differences are 3 and 4, which makes the length 5.
    EXPECT_EQ(Text(*line, kPropLineLength), u"5.0");
    EXPECT_EQ(Text(*line, kPropLineDeltaY), u"4.0");
    EXPECT_EQ(Text(*line, kPropLineStartArrow), u"0");
    EXPECT_EQ(line->SetPropValue(kPropLineDeltaX, AsPut(pv, kPropDouble)), 0);
    // A delta equal to the current one is accepted and leaves the end in place; a delta of 5 then
    // moves it to 1 + 5 = 6.
    EXPECT_TRUE(line->SetPropText(kPropLineDeltaX, u"3"));
    EXPECT_EQ(line->End().x, 4.0);
    EXPECT_TRUE(line->SetPropText(kPropLineDeltaX, u"5"));
    EXPECT_EQ(line->End().x, 6.0);
    // The text is in degrees; at 90 the end stands straight above the start, so its x equals the
    // start's 1.
    EXPECT_TRUE(line->SetPropText(kPropLineAngle, u"90"));
    EXPECT_NEAR(line->End().x, 1.0, 1e-12);
    // The direction setting affects the text and not the geometry: measured the other way round,
    // 90 reads as 270.
    drawing.Settings().angleDirection = 1;
    EXPECT_EQ(Text(*line, kPropLineAngle), u"270.0");
    EXPECT_TRUE(line->SetPropText(kPropLineSolid, u"1"));
    EXPECT_TRUE(line->IsSolid());
    // This id isn't a property of a line, so it is refused by text as well as by value.
    EXPECT_FALSE(line->SetPropText(5200, u"1"));
    char16_t buf[16];
    EXPECT_FALSE(line->GetPropText(5200, buf, 16));
    pv.doubleValue = 7;
    EXPECT_EQ(line->SetPropValue(kPropLineLength, AsPut(pv, kPropDouble)), 1);
    EXPECT_NEAR(line->GetLength(), 7, 1e-12);
    EXPECT_EQ(line->SetPropValue(5200, AsPut(pv, kPropDouble)), 0);
}

TEST_F(LineTest, CopiesKeepOrDropArrowStyles) {
    DrDbDimStyle* style = AddDimStyle(u"Shared");
    DrDbLine* line = NewLine(0, 0, 1, 1);
    line->SetArrow(0, style);
    line->SetEndWidth(3);
    // Within one drawing the clone can share the style, so the pointer is kept.
    auto* clone = static_cast<DrDbLine*>(line->CloneInto(&block));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetArrow(0), style);
    EXPECT_EQ(clone->GetEndWidth(), 3.0);

    DrDrawing other;
    DrDbDimStyle* same = NewDimStyle(other, u"SHARED");
    DrDbBlock otherBlock(&other, kBlockModel);
    auto* there = static_cast<DrDbLine*>(line->CloneInto(&otherBlock));
    // A style belongs to its drawing, so a copy in another one has to be pointed at a style there;
    // the match is by name, ignoring case.
    there->ResolveRefs(line, &other);
    EXPECT_EQ(there->GetArrow(0), same);
    DrDrawing empty;
    DrDbBlock emptyBlock(&empty, kBlockModel);
    auto* bare = static_cast<DrDbLine*>(line->CloneInto(&emptyBlock));
    bare->ResolveRefs(line, &empty);
    // With no style of that name in the target the arrow is dropped, so the copy never points into
    // the source drawing.
    EXPECT_EQ(bare->GetArrow(0), nullptr);
}

}  // namespace
