// The barcode entity: creation, setters and their reports, the box and text
// band of regeneration, EAN digit slots, part kinds, drags, hit test, grips,
// transforms, explode, copies and the stored record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "BarcodeEntityTestSupport.h"
#include "BarcodeRaster.h"
#include "base/CWvStream.h"
#include "database/drawing/DrDrawingLinks.h"
#include "database/entity/DrSelSet.h"
#include "entities/barcode/DrBarcodeTypeTable.h"
#include "entities/basic/DrDbPolyline.h"
#include "geometry/CGeInsXform.h"
#include "geometry/CGeLine.h"
#include "geometry/CItemPline.h"
#include "geometry/PolylineList.h"
#include "geometry/GeAngle.h"

using namespace barcodetest;

namespace {

// Joins the extents of the whole list, so its edges are those of the outermost bars and tell
// nothing about a single one.
CGeRect ListExtents(const CWvList& list) {
    CGeRect r;
    GetPolylineListExtents(list, r);
    return r;
}

// Adds a count of 'a' records to the shared fixture, so that creation and explode can be checked
// for the reports they make.
class BarcodeTest : public BarcodeFixture {
protected:
    // The additions the recorder heard.
    long Added() const {
        return std::count_if(recorder.log.begin(), recorder.log.end(), [](const auto& r) { return r.kind == 'a'; });
    }
};

TEST_F(BarcodeTest, TypeTableAndCreation) {
    const auto table = DrBarcodeTypeTable();
    ASSERT_EQ(table.size(), 10u);
    // The order is part of the contract: property texts store the position, and codes are not
    // ascending here, since 9 precedes 7. Moving an entry would change what a stored position
    // means.
    const int32_t codes[] = {0, 1, 6, 9, 7, 8, 21, 22, 23, 24};
    for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].code, codes[i]);
    EXPECT_EQ(std::u16string(table[5].name), u"Interleaved 2 of 5 (ITF)");
    EXPECT_EQ(std::u16string(table[9].name), u"Data Matrix (rect)");

    // The drawing's default type takes the table's codes only.
    EXPECT_TRUE(drawing.SetBarcodeType(24));
    EXPECT_FALSE(drawing.SetBarcodeType(5));

    // 5 falls in a gap of the code list and 25 lies past its end. Both are refused with null, and
    // the log shows that no half-made barcode was announced.
    EXPECT_EQ(AddBarcode(&block, {}, 10, 10, 0, 5, u"1"), nullptr);
    EXPECT_EQ(AddBarcode(&block, {}, 10, 10, 0, 25, u"1"), nullptr);
    EXPECT_TRUE(recorder.log.empty());

    // The finished barcode is reported once as added (here: the context
    // asks for no report).
    DrDbBarcode* qr = AddBarcode(Unreported(&block), {5, 6}, 30, 10, 0, kBarcodeQr, u"HELLO");
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(std::u16string(qr->GetTypeName()), u"Barcode");
    EXPECT_EQ(qr->GetType(), kEntBarcode);
    EXPECT_EQ(qr->GetTextStyle(), style);
    EXPECT_DOUBLE_EQ(qr->GetBoxHeight(), 30.0);  // square symbols follow the width
    EXPECT_DOUBLE_EQ(qr->quietZone, 1.0);        // width / 30
    EXPECT_FALSE(qr->HasFlag(kEntFlagClosed));
    EXPECT_TRUE(qr->HasFlag(kEntFlagTemporary));
    // Creation already ran the regeneration, so symbol size and polylines can be read without
    // another call.
    EXPECT_FALSE(qr->NeedsRegen());
    EXPECT_EQ(Added(), 0);

    DrDbBarcode* line = Make(kBarcodeCode128, u"ABC", 30, 8);
    EXPECT_DOUBLE_EQ(line->quietZone, 1.0);  // height / 8
    EXPECT_DOUBLE_EQ(line->GetBoxHeight(), 8.0);

    // A rectangular Data Matrix takes the height its symbol measures: one
    // character in an 18-wide symbol is 8 x 18 modules.
    DrDbBarcode* rect = Make(kBarcodeDataMatrixRect, u"A", 18, 50);
    EXPECT_EQ(rect->columns, 18);
    EXPECT_EQ(rect->rows, 8);
    // The height passed in, 50, is dropped. What counts is 8 rows of modules plus a quiet zone
    // above and below, which stays under the width of 18.
    EXPECT_NEAR(rect->GetBoxHeight(), 8.0 * rect->moduleSize + 2.0 * rect->quietZone, 1e-12);
    EXPECT_LT(rect->GetBoxHeight(), 18.0);

    // The seeded creator takes the current style and is not reported.
    DrDbBarcode* bare = NewBarcode(&block);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetTextStyle(), style);
    EXPECT_EQ(Added(), 0);
}

TEST_F(BarcodeTest, SettersRefuseOutOfRangeValues) {
    DrDbBarcode* b = Make(kBarcodeCode39, u"A1", 40, 10);
    EXPECT_FALSE(b->SetWidth(1e-5));
    EXPECT_FALSE(b->SetHeight(0.0));
    // NaN makes every ordered comparison false, so a guard written as "less than the minimum"
    // would let it through. The check has to be phrased so that NaN fails it.
    EXPECT_FALSE(b->SetHeight(std::nan("")));
    EXPECT_FALSE(b->SetType(2));
    EXPECT_FALSE(b->SetWideRatio(1.9));
    EXPECT_FALSE(b->SetWideRatio(3.1));
    EXPECT_FALSE(b->SetQuietZone(-0.1));
    EXPECT_FALSE(b->SetBarReduction(-1));
    EXPECT_FALSE(b->SetTextHeight(0.09));
    EXPECT_FALSE(b->SetTextHeight(0.51));
    EXPECT_FALSE(b->SetTextWidthFactor(0.19));
    EXPECT_FALSE(b->SetTextWidthFactor(3.01));
    EXPECT_FALSE(b->SetCharSpacing(-0.01));
    EXPECT_FALSE(b->SetCharSpacing(2.01));
    EXPECT_FALSE(b->SetTextAlign(3));
    EXPECT_FALSE(b->SetTextStyle(nullptr));
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_FALSE(b->NeedsRegen());
    EXPECT_DOUBLE_EQ(b->GetBoxWidth(), 40.0);
    EXPECT_EQ(b->type, kBarcodeCode39);

    // Accepted values are reported once under their ids; equal values not.
    EXPECT_TRUE(b->SetWideRatio(3.0));
    EXPECT_TRUE(b->SetWideRatio(3.0));
    EXPECT_TRUE(b->SetEcLevel(-7));
    EXPECT_TRUE(b->SetTextAlign(2));
    EXPECT_TRUE(b->SetHideText(true));
    EXPECT_TRUE(b->SetType(kBarcodeItf));
    EXPECT_TRUE(b->SetRotation(-kGePi / 2));
    // Angles are brought into one positive turn before storing, so -pi / 2 becomes 1.5 pi. The
    // report below carries the normalised value too.
    EXPECT_NEAR(b->GetRotation(), 1.5 * kGePi, 1e-12);
    using texttest::Report;
    // An entry is a kind letter, the property id, the old value and the new one. Seven calls give
    // six entries because the second wide ratio of 3.0 equals the stored one.
    const std::vector<Report> expected = {
        {'d', 5762, 2.5, 3.0}, {'i', 5773, 1, -7}, {'i', 5771, 1, 2}, {'b', 5766, 0, 1},
        {'i', 5756, 0, 8},     {'d', 5755, 0, b->GetRotation()},
    };
    EXPECT_EQ(recorder.log, expected);
    EXPECT_TRUE(b->NeedsRegen());

    // While the block records nothing (drags) only the value is stored.
    b->Regen();
    // The barcode must be up to date and the log empty before the preview starts, or the two
    // checks after it would see the earlier edits.
    recorder.log.clear();
    BeginPreview();
    EXPECT_TRUE(b->SetCenter({3, 4}));
    EndPreview();
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_FALSE(b->NeedsRegen());
    EXPECT_PT(b->GetCenter(), 3, 4);
}

TEST_F(BarcodeTest, WidthAndHeightKeepSquareSymbolsSquare) {
    DrDbBarcode* qr = Make(kBarcodeQr, u"12345", 30, 30);
    EXPECT_TRUE(qr->SetWidth(20));
    EXPECT_DOUBLE_EQ(qr->GetBoxWidth(), 20.0);
    EXPECT_DOUBLE_EQ(qr->GetBoxHeight(), 20.0);
    // Setting the height of a square symbol sets the width as well: 25 gives 25 x 25.
    EXPECT_TRUE(qr->SetHeight(25));
    EXPECT_DOUBLE_EQ(qr->GetBoxWidth(), 25.0);
    // Although both sides change, a call reports just the side it was made for, so a restore goes
    // through the same setter and brings the other side along.
    ASSERT_EQ(recorder.Ids(), (std::vector<int32_t>{5753, 5754}));

    DrDbBarcode* code128 = Make(kBarcodeCode128, u"12345", 30, 10);
    EXPECT_TRUE(code128->SetWidth(20));
    EXPECT_DOUBLE_EQ(code128->GetBoxWidth(), 20.0);
    EXPECT_DOUBLE_EQ(code128->GetBoxHeight(), 10.0);
}

TEST_F(BarcodeTest, CodeTextIsFilteredAndCutToWhatTheReaderTakes) {
    DrDbBarcode* b = Make(kBarcodeQr, u"X", 30, 30);
    std::u16string text;
    // Builds 5000 characters with a tab at positions 7, 107, 207 and so on, 50 in all. With the
    // line feed placed at position 3, 4949 characters survive the filter, which is still more than
    // the limit.
    for (int i = 0; i < 5000; ++i) text += (i % 100 == 7) ? u'\t' : char16_t(u'0' + i % 10);
    text[3] = u'\n';
    ASSERT_TRUE(b->SetCode(text.c_str()));
    ASSERT_EQ(DrDbBarcode::kMaxCode, 4080u);
    // Reaching the full 4080 proves that filtering comes before cutting. Cutting first would keep
    // 41 tabs and the line feed in the first 4080 characters and leave 4038.
    ASSERT_EQ(b->code.size(), DrDbBarcode::kMaxCode);
    EXPECT_EQ(b->codeLength, int64_t(DrDbBarcode::kMaxCode));
    EXPECT_EQ(b->code.find_first_of(u"\t\n"), std::u16string::npos);
    // The digit 3 is missing because the line feed replaced it; the tab at position 7 comes after
    // this piece.
    EXPECT_EQ(b->code.substr(0, 6), u"012456");
    ASSERT_EQ(recorder.log.size(), 1u);
    EXPECT_EQ(recorder.log[0].kind, 't');
    EXPECT_EQ(recorder.log[0].id, 5757);

    // What was kept is written and read back whole.
    DrDbBarcode back(&block, 0);
    ASSERT_TRUE(RoundTrip(*b, back, 150));
    EXPECT_EQ(back.code, b->code);

    // The same text again is no change; null is the empty text.
    recorder.log.clear();
    // The argument is the raw 5000-character text, so the comparison with the stored code must be
    // made after filtering and cutting. Compared raw, it would count as a change.
    b->SetCode(text.c_str());
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_TRUE(b->SetCode(nullptr));
    EXPECT_TRUE(b->code.empty());
    EXPECT_EQ(b->codeLength, 0);
}

// The box is 60 x 10 about (50, 20), so it spans x 20 to 80 and y 15 to 25. The expected numbers
// below derive from these edges, the text height of 2 and the quiet zone of 10 / 8 = 1.25.
TEST_F(BarcodeTest, TextBandAndBarHeights) {
    DrDbBarcode* b = Make(kBarcodeCode39, u"ABC", 60, 10, {50, 20});
    // Box bottom at y = 15; text height 2, gap 0.3.
    EXPECT_PT(b->position, 20, 17.3);
    // The band takes 2 + 0.3 = 2.3 from the box height of 10 and leaves 7.7 for the bars.
    EXPECT_NEAR(b->height, 7.7, 1e-12);
    // Guard bars may reach down to half the text height: 2.3 - 1.0 = 1.3. Code 39 has none, so its
    // bars still end at 17.3 although the value is kept.
    EXPECT_NEAR(b->guardExtension, 1.3, 1e-12);
    CGeRect bars = ListExtents(b->ownList);
    EXPECT_NEAR(bars.ymin, 17.3, 1e-9);
    EXPECT_NEAR(bars.ymax, 25.0, 1e-9);

    // The text: three squares of height 2 on the box bottom, centred
    // between the quiet zones (advance 1.6, ink 1.2: natural width 4.4).
    const std::vector<Part> parts = Draw(*b);
    const size_t barCount = ListCount(b->ownList);
    // Tessellation emits the bars first and then one part per character. The index arithmetic in
    // these tests depends on that order.
    ASSERT_EQ(parts.size(), barCount + 3);
    for (size_t i = 0; i < 3; ++i) {
        const CGeRect r = parts[barCount + i].Box();
        EXPECT_NEAR(r.ymin, 15.0, 1e-9);
        EXPECT_NEAR(r.ymax, 17.0, 1e-9);
        // The natural width is 2 x 1.6 + 1.2 = 4.4, so centring on 50 starts the text at 50 - 2.2
        // = 47.8.
        EXPECT_NEAR(r.xmin, 47.8 + 1.6 * double(i), 1e-9);
        EXPECT_NEAR(r.xmax - r.xmin, 1.2, 1e-9);
        EXPECT_EQ(parts[barCount + i].kind, 0);  // strokes of a stroke font
    }

    CDispBuffer& marked = texttest::ItemBuffer();
    b->Tessellate(marked);
    EXPECT_EQ(marked.m_content, 1);  // the buffer holds text

    // Left and right alignment start at a quiet zone or end at the other.
    b->SetTextAlign(0);
    b->Regen();
    // The left edge 20 plus the quiet zone 1.25 gives 21.25.
    EXPECT_NEAR(Draw(*b)[barCount].Box().xmin, 21.25, 1e-9);
    b->SetTextAlign(2);
    b->SetTextWidthFactor(0.5);
    b->Regen();
    // The right edge 80 less 1.25 gives 78.75. The narrower width factor shows that the end of the
    // ink is aligned, not the end of the last advance.
    EXPECT_NEAR(Draw(*b).back().Box().xmax, 78.75, 1e-9);

    // Hidden text: the bars fill the box from its bottom.
    b->SetHideText(true);
    b->Regen();
    bars = ListExtents(b->ownList);
    EXPECT_NEAR(bars.ymin, 15.0, 1e-9);
    EXPECT_NEAR(bars.ymax, 25.0, 1e-9);
    // Without a text band there is nothing for guard bars to reach into, so the extension drops to
    // zero.
    EXPECT_DOUBLE_EQ(b->guardExtension, 0.0);
    EXPECT_EQ(Draw(*b).size(), barCount);

    // Rotated a quarter turn the box stands upright about its centre.
    b->SetRotation(kGePi / 2);
    b->Regen();
    // After the turn the height of 10 lies along x, giving 45 to 55, and the width of 60 along y,
    // giving -10 to 50.
    EXPECT_NEAR(b->GetExtents().xmin, 45.0, 1e-9);
    EXPECT_NEAR(b->GetExtents().ymax, 50.0, 1e-9);
    bars = ListExtents(b->ownList);
    // With the text hidden the bars start at the box bottom, and a quarter turn carries that edge
    // from y = 15 to x = 55.
    EXPECT_NEAR(bars.xmax, 55.0, 1e-9);
}

TEST_F(BarcodeTest, Ean13DigitsSitInTheirSlots) {
    DrDbBarcode* b = Make(kBarcodeEan13, u"590123412345", 60, 10);
    // Twelve digits were given. The odd places sum to 17 and the even ones to 22, so 17 + 3 x 22 =
    // 83 and the check digit is 7.
    ASSERT_EQ(b->code, u"5901234123457");  // check digit appended
    const CGePoint* p = b->GetTextAnchorPoints();
    // Anchors 1 and 2 bound the left group of six digits, so a sixth of their distance is one
    // slot. Anchor 3 starts the right group and anchor 0 is where the leading digit ends.
    const double slot = (p[2].x - p[1].x) / 6.0;
    // The width scale fits the natural width of 13 digits, 12 x 1.6 + 1.2 = 20.4, into 13 slots.
    // The ink of a digit is then 1.2 times this factor, while its height stays 2.
    const double k = 13.0 * slot / (12 * 1.6 + 1.2);
    // Guard bars reach down to half the text height above the bottom.
    EXPECT_NEAR(ListExtents(b->ownList).ymin, -5.0 + 1.0, 1e-9);

    const std::vector<Part> parts = Draw(*b);
    const size_t barCount = ListCount(b->ownList);
    ASSERT_EQ(parts.size(), barCount + 13);
    auto digit = [&](size_t i) { return parts[barCount + i].Box(); };
    EXPECT_NEAR(digit(0).xmax, p[0].x, 1e-9);
    for (size_t i = 0; i < 13; ++i) {
        EXPECT_NEAR(digit(i).xmax - digit(i).xmin, 1.2 * k, 1e-9) << i;
        EXPECT_NEAR(digit(i).ymin, -5.0, 1e-9) << i;
        EXPECT_NEAR(digit(i).ymax, -3.0, 1e-9) << i;
    }
    // Digits 1 to 6 belong to the left group and 7 to 12 to the right one; each is centred in its
    // slot, so the pitch is the slot and not the font's advance.
    for (size_t i = 0; i < 6; ++i) {
        const double centre1 = p[1].x + slot / 2 + double(i) * slot;
        const double centre2 = p[3].x + slot / 2 + double(i) * slot;
        EXPECT_NEAR((digit(1 + i).xmin + digit(1 + i).xmax) / 2, centre1, 1e-9) << i;
        EXPECT_NEAR((digit(7 + i).xmin + digit(7 + i).xmax) / 2, centre2, 1e-9) << i;
    }

    // EAN 8: four slots per group, width factor ignored.
    DrDbBarcode* e8 = Make(kBarcodeEan8, u"9638507", 40, 10);
    // 3.0 is the largest accepted factor, so any influence on the digit width would be plain in
    // the last check.
    e8->SetTextWidthFactor(3.0);
    e8->Regen();
    ASSERT_EQ(e8->code.size(), 8u);
    const CGePoint* q = e8->GetTextAnchorPoints();
    const double slot8 = (q[2].x - q[1].x) / 4.0;
    const std::vector<Part> parts8 = Draw(*e8);
    const size_t bars8 = ListCount(e8->ownList);
    ASSERT_EQ(parts8.size(), bars8 + 8);
    // Digit 4 opens the second group, because EAN 8 has no leading digit outside the bars as EAN
    // 13 does.
    const CGeRect d4 = parts8[bars8 + 4].Box();
    EXPECT_NEAR((d4.xmin + d4.xmax) / 2, q[3].x + slot8 / 2, 1e-9);
    // Eight digits have a natural width of 7 x 1.6 + 1.2 = 12.4, scaled to eight slots; the factor
    // of 3.0 does not appear.
    EXPECT_NEAR(d4.xmax - d4.xmin, 1.2 * 8.0 * slot8 / (7 * 1.6 + 1.2), 1e-9);
}

TEST_F(BarcodeTest, PartKindsOfBarsAndGlyphs) {
    DrDbBarcode* b = Make(kBarcodeCode39, u"AB", 40, 10);
    const size_t n = ListCount(b->ownList);
    auto kinds = [&] {
        std::vector<uint8_t> k;
        for (const Part& p : Draw(*b)) k.push_back(p.kind);
        return k;
    };
    // Looks at the first, second and last bar, since a solid group marks its opening and closing
    // parts differently from those between. The count n separates the last bar from the glyph
    // parts behind it.
    auto expectBars = [&](uint8_t first, uint8_t middle, uint8_t last) {
        const std::vector<uint8_t> k = kinds();
        ASSERT_GE(k.size(), n);
        EXPECT_EQ(k[0], first);
        EXPECT_EQ(k[1], middle);
        EXPECT_EQ(k[n - 1], last);
    };
    ASSERT_TRUE(drawing.GetSolidBarcodes());
    expectBars(3, 1, 21);
    // The setting is read while tessellating, so the new kinds appear without a regeneration.
    drawing.SetSolidBarcodes(false);
    expectBars(1, 1, 1);
    // The entity's own fill flag also forms a solid group with the drawing setting off. The kind
    // of the closing bar then depends on the raw width, 5 for 0 and 13 for 25.
    b->SetFlag(kEntFlagFilled, true);
    b->SetWidthRaw(0);
    expectBars(3, 1, 5);
    b->SetWidthRaw(25);
    expectBars(3, 1, 13);

    // Outline glyphs: a solid group per character, or plain closed parts.
    std::vector<uint8_t> image = texttest::SquareFontImage(true);
    image[60] |= 1;  // the font's outline flag
    DrDbTextStyle* outline = AddStyle(u"Outlines", image);
    b->SetTextStyle(outline);
    b->Regen();
    EXPECT_EQ(kinds().back(), 1);
    drawing.SetSolidBarcodes(true);
    // A glyph of one part both opens and closes its group, so its kind joins the two seen on the
    // bars: 3 | 21 = 23.
    EXPECT_EQ(kinds().back(), 23);
}

TEST_F(BarcodeTest, GlyphDetailFollowsTheTextHeightOnScreen) {
    std::vector<uint8_t> image = texttest::SquareFontImage(true);
    image[60] |= 1;  // the font's outline flag
    DrDbBarcode* b = Make(kBarcodeCode39, u"A", 40, 10);
    b->SetTextStyle(AddStyle(u"Curved", image));
    b->Regen();
    const size_t bars = ListCount(b->ownList);
    // The text is 2 high; pixels = 2 / view scale.
    auto glyphPoints = [&](double pixels) {
        CDispBuffer& buffer = texttest::ItemBuffer();
        // The view scale is drawing units per pixel. For 8 pixels it is 2 / 8 = 0.25, so a height
        // of 2 units covers 8 pixels.
        buffer.m_viewScale = 2.0 / pixels;
        b->Tessellate(buffer);
        const std::vector<Part> parts = PartsOf(buffer);
        EXPECT_EQ(parts.size(), bars + 1);
        return parts.back().points.size();
    };
    EXPECT_EQ(glyphPoints(8), 5u);  // the character's box, closed
    // The four sizes are chosen to fall into different detail levels, so the point count has to
    // rise strictly from one to the next.
    const size_t fine[] = {glyphPoints(20), glyphPoints(50), glyphPoints(150), glyphPoints(2000)};
    EXPECT_NE(fine[0], 5u);
    for (size_t i = 1; i < std::size(fine); ++i) EXPECT_GT(fine[i], fine[i - 1]) << i;
    // 21 lies just past the level that 20 belongs to, and 1501 likewise shares its level with
    // 2000. Both checks pin a boundary rather than a typical size.
    EXPECT_EQ(glyphPoints(21), fine[1]);   // 21 to 50 pixels: one level
    EXPECT_EQ(glyphPoints(1501), fine[3]);

    // Drawn through an insertion, every point follows it.
    const std::vector<Part> plain = Draw(*b);
    CGeInsXform shift;
    shift.insertion = {100, 0};
    CDispBuffer& buffer = texttest::ItemBuffer();
    buffer.m_curveResolution = 1;
    buffer.m_chain = &shift;
    b->Tessellate(buffer);
    const std::vector<Part> moved = PartsOf(buffer);
    ASSERT_EQ(moved.size(), plain.size());
    // The first part is a bar and the last one a glyph, so both drawing paths are checked for
    // applying the insertion.
    for (size_t i : {size_t(0), moved.size() - 1}) {
        EXPECT_NEAR(moved[i].Box().xmin, plain[i].Box().xmin + 100, 1e-9);
        EXPECT_NEAR(moved[i].Box().ymin, plain[i].Box().ymin, 1e-9);
    }
}

TEST_F(BarcodeTest, DragsKeepTheLastEncodingAndDrawTheOutline) {
    DrDbBarcode* b = Make(kBarcodeCode128, u"ABC", 40, 10, {0, 0}, kGePi / 2);
    const size_t n = ListCount(b->ownList);
    // The function returns a reference to shared state, not to a member of this barcode, so it has
    // to be switched back before the final regeneration can encode again.
    BarcodeDragActive() = true;
    b->SetCode(u"ABCDEFGHIJ");
    b->SetWidth(80);
    b->Regen();
    // The code is now ten characters long, yet the bar count is still that of "ABC": a
    // regeneration during a drag keeps the old encoding.
    EXPECT_EQ(ListCount(b->ownList), n);
    const std::vector<Part> parts = Draw(*b);
    ASSERT_EQ(parts.size(), 1u);
    ASSERT_EQ(parts[0].points.size(), 4u);
    EXPECT_EQ(parts[0].kind, kDispPartClosed);
    // The box is 80 x 10 by now. Its lower-left corner (-40, -5) turned by 90 degrees becomes (5,
    // -40), so the outline follows the new width at once.
    EXPECT_PT(parts[0].points[0], 5, -40);  // lower-left of the turned box
    EXPECT_PT(parts[0].points[2], -5, 40);
    BarcodeDragActive() = false;
    b->Regen();
    // With the drag over, the longer code is encoded and needs more bars than "ABC" did.
    EXPECT_GT(ListCount(b->ownList), n);
}

TEST_F(BarcodeTest, HitTestByExtentsThenByBars) {
    DrDbBarcode* b = Make(kBarcodeCode39, u"A", 40, 10);
    b->SetHideText(true);
    b->Regen();
    EXPECT_TRUE(b->HitRect({-21, -6, 21, 6}, false, false));
    // Without the touching option the box, which starts at x = -20, must lie wholly inside the
    // rectangle. Starting at -19 cuts it and so misses.
    EXPECT_FALSE(b->HitRect({-19, -6, 21, 6}, false, false));
    // Inside the quiet zone nothing is drawn; a bar's edge is.
    EXPECT_FALSE(b->HitRect({-19.9, -1, -19.5, 1}, true, false));
    const CGeRect first = ListExtents(b->ownList);
    // A window 0.01 wide across the left edge of the first bar hits, while the wider window in the
    // quiet zone from -20 to -18.75 did not. The extents alone therefore do not decide.
    EXPECT_TRUE(b->HitRect({first.xmin - 0.005, -1, first.xmin + 0.005, 1}, true, false));
    EXPECT_FALSE(b->HitRect({30, 30, 31, 31}, true, false));
}

// Grip 0 is the centre and 1 the rotation; 2 to 9 run clockwise around the frame from the
// lower-left corner, with edge midpoints between the corners. The order matters because a drag
// names its grip by number.
TEST_F(BarcodeTest, GripsAndTheirDrags) {
    DrDbBarcode* b = Make(kBarcodeCode39, u"A", 40, 10);
    DrGrip g;
    ASSERT_TRUE(b->GetGripPoint(1, g));
    EXPECT_EQ(g.kind, kGripRotation);
    const CGePoint frame[8] = {{-20, -5}, {-20, 0}, {-20, 5}, {0, 5}, {20, 5}, {20, 0}, {20, -5}, {0, -5}};
    for (int i = 2; i <= 9; ++i) {
        ASSERT_TRUE(b->GetGripPoint(i, g));
        EXPECT_PT(g.point, frame[i - 2].x, frame[i - 2].y);
    }
    EXPECT_FALSE(b->GetGripPoint(10, g));
    EXPECT_FALSE(b->MoveGrip(10, {}, 0));

    // Upper-right without Ctrl: width and height follow the point.
    ASSERT_TRUE(b->MoveGrip(6, {30, 25}, 0));
    EXPECT_DOUBLE_EQ(b->GetBoxWidth(), 50.0);
    EXPECT_DOUBLE_EQ(b->GetBoxHeight(), 30.0);
    EXPECT_PT(b->GetCenter(), 5, 10);
    // With Ctrl the proportions (now 50 x 30) stay.
    ASSERT_TRUE(b->MoveGrip(6, {130, 25}, kGripKeyCtrl));
    EXPECT_DOUBLE_EQ(b->GetBoxWidth(), 150.0);
    EXPECT_DOUBLE_EQ(b->GetBoxHeight(), 90.0);
    EXPECT_PT(b->GetCenter(), 55, 40);
    // An edge grip moves one side; a vanishing side changes nothing.
    ASSERT_TRUE(b->MoveGrip(5, {0, 100}, 0));
    EXPECT_DOUBLE_EQ(b->GetBoxHeight(), 105.0);
    // The right edge lies at -20 + 150 = 130, so the left edge dropped there would leave no width.
    // The call still returns true although nothing changes.
    ASSERT_TRUE(b->MoveGrip(3, {130, 0}, 0));
    EXPECT_DOUBLE_EQ(b->GetBoxWidth(), 150.0);
    EXPECT_PT(b->GetCenter(), 55, 47.5);
    // The centre grip moves, the rotation grip turns towards the point.
    b->MoveGrip(0, {1, 1}, 0);
    EXPECT_PT(b->GetCenter(), 1, 1);
    // The point lies straight above the centre (1, 1), so the direction is pi / 2.
    b->MoveGrip(1, {1, 5}, 0);
    EXPECT_NEAR(b->GetRotation(), kGePi / 2, 1e-12);

    // A square symbol keeps its square at every corner.
    DrDbBarcode* qr = Make(kBarcodeQr, u"1", 30, 30);
    // From the fixed corner (-15, -15) the point asks for 40 x 35. The larger side is used for
    // both, and the centre becomes (5, 5).
    ASSERT_TRUE(qr->MoveGrip(6, {25, 20}, 0));
    EXPECT_DOUBLE_EQ(qr->GetBoxWidth(), 40.0);
    EXPECT_DOUBLE_EQ(qr->GetBoxHeight(), 40.0);
    EXPECT_PT(qr->GetCenter(), 5, 5);
}

TEST_F(BarcodeTest, TransformsAndTheirReports) {
    DrDbBarcode* b = Make(kBarcodeCode39, u"A", 40, 10, {10, 5}, 0.5);
    // A mirror is expected to have no effect on a barcode: neither centre nor rotation changes and
    // nothing is reported.
    b->Mirror(CGeLine{0, 0, 0, 1});
    EXPECT_PT(b->GetCenter(), 10, 5);
    EXPECT_DOUBLE_EQ(b->GetRotation(), 0.5);
    EXPECT_TRUE(recorder.log.empty());

    // A null base means the origin. The centre takes both factors, (10 x 2, 5 x -3), while the box
    // grows by 2 on both sides; the y factor does not reach the height.
    b->Scale(nullptr, 2, -3);
    EXPECT_PT(b->GetCenter(), 20, -15);
    EXPECT_DOUBLE_EQ(b->GetBoxWidth(), 80.0);
    EXPECT_DOUBLE_EQ(b->GetBoxHeight(), 20.0);
    EXPECT_DOUBLE_EQ(b->GetRotation(), 0.5);
    EXPECT_EQ(recorder.Ids(), (std::vector<int32_t>{5751, 5752, 5753, 5754}));
    // A zero factor would collapse the box, so the size is left as it was.
    b->Scale(nullptr, 0, 2);
    EXPECT_DOUBLE_EQ(b->GetBoxWidth(), 80.0);

    recorder.log.clear();
    const CGePoint base{20, 0};
    b->Rotate(&base, kGePi / 2);
    // The centre (20, -15) lies 15 below the base, and a quarter turn carries it to 15 right of
    // it, which is (35, 0).
    EXPECT_PT(b->GetCenter(), 35, 0);
    EXPECT_NEAR(b->GetRotation(), 0.5 + kGePi / 2, 1e-12);
    EXPECT_EQ(recorder.Ids(), (std::vector<int32_t>{5751, 5752, 5755}));

    recorder.log.clear();
    // Clears the mark left by scaling and rotating, so that the mark checked after the move is due
    // to the move.
    b->Regen();
    b->Move(1, 0);
    EXPECT_PT(b->GetCenter(), 36, 0);
    // The y offset is 0, so just the x coordinate is reported.
    EXPECT_EQ(recorder.Ids(), (std::vector<int32_t>{5751}));
    EXPECT_TRUE(b->NeedsRegen());

    // Snapshots restore silently; the geometry report compares with one.
    uint8_t snap[DrDbBarcode::kGeometrySize];
    // Captures centre (36, 0) and width 80. The log is cleared again after the edits below, which
    // leaves it to show that the restore itself is silent.
    b->GetGeometry(snap);
    b->SetCenter({0, 0});
    b->SetWidth(5);
    recorder.log.clear();
    b->SetGeometry(snap);
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_PT(b->GetCenter(), 36, 0);
    EXPECT_DOUBLE_EQ(b->GetBoxWidth(), 80.0);
}

TEST_F(BarcodeTest, ExplodeGivesOnePolylinePerBar) {
    DrDbBarcode* b = Make(kBarcodeCode39, u"AB", 40, 10);
    b->SetColor(3);
    const size_t n = ListCount(b->ownList);
    const size_t before = ListCount(block.GetEntityList());
    int count = 0;
    DrDbEntity* first = nullptr;
    ASSERT_TRUE(b->ExplodeToPolylines(count, first));
    EXPECT_EQ(size_t(count), n);
    // The polylines are added beside the barcode, which is not removed: the count rises by the
    // full n.
    EXPECT_EQ(ListCount(block.GetEntityList()), before + n);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetType(), kEntPolyline);
    // The cast relies on the type check just above, which ends the test for any other entity.
    auto* p = static_cast<DrDbPolyline*>(first);
    EXPECT_TRUE(p->IsClosed());
    EXPECT_EQ(p->GetVertexCount(), 4u);
    EXPECT_EQ(p->GetColor(), 3);
    EXPECT_EQ(p->GetLayer(), b->GetLayer());
    size_t added = 0;
    // The comparison gives 0 or 1, so the sum counts additions. One per polyline is needed for
    // undo to take each of them back.
    for (const auto& r : recorder.log) added += r.kind == 'a';
    EXPECT_EQ(added, n);

    // A failed encoding explodes into the failure figure.
    DrDbBarcode* bad = Make(kBarcodeCode39, u"A~", 40, 10);
    ASSERT_TRUE(bad->ExplodeToPolylines(count, first));
    EXPECT_EQ(size_t(count), ListCount(bad->ownList));
    EXPECT_GE(count, 13);

    DrDbBarcode* empty = NewBarcode(&block);
    // This barcode was not given a code or regenerated here, so explode has no bars to work from
    // and reports failure.
    EXPECT_FALSE(empty->Explode());
}

TEST_F(BarcodeTest, CloneCopiesEverythingButTheForcedMaskAndPolylines) {
    DrDbBarcode* b = Make(kBarcodeQr, u"HELLO", 20, 20, {1, 2}, 0.25);
    // The forced mask is an instruction to the encoder and is dropped by the copy, which gets -1.
    // The mask in use is a result and is carried over.
    b->maskForced = 4;
    b->SetInvert(true);
    b->SetTextHeight(0.3);
    // Brings size and mask up to date before copying, so the comparisons below are made with
    // values of the current settings.
    b->Regen();
    auto* c = static_cast<DrDbBarcode*>(b->CloneInto(&block));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->code, b->code);
    EXPECT_EQ(c->sizeIndex, b->sizeIndex);
    EXPECT_EQ(c->maskUsed, b->maskUsed);
    EXPECT_EQ(c->maskForced, -1);
    EXPECT_EQ(c->invert, 1);
    EXPECT_PT(c->GetCenter(), 1, 2);
    EXPECT_DOUBLE_EQ(c->GetRotation(), 0.25);
    EXPECT_DOUBLE_EQ(c->GetTextHeightRatio(), 0.3);
    EXPECT_EQ(c->GetTextStyle(), style);
    // The copy starts without polylines and is marked instead, so it needs a regeneration before
    // it can show bars.
    EXPECT_TRUE(c->ownList.IsEmpty());
    EXPECT_TRUE(c->NeedsRegen());
}

// Spells out the stored layout byte by byte. Files depend on the order and widths used here, so a
// change in either makes existing records unreadable.
TEST_F(BarcodeTest, RecordLayoutAndRoundTrip) {
    DrDbBarcode* b = Make(kBarcodeCode39, u"AB", 40, 10, {1.5, -2}, 0.75);
    b->SetAddCheck(true);
    b->SetWideRatio(2.75);
    b->SetBarReduction(0.01);
    b->SetInvert(true);
    b->SetEcLevel(2);
    b->SetHideText(true);
    b->SetTextHeight(0.25);
    b->SetTextWidthFactor(1.5);
    b->SetCharSpacing(0.5);
    b->SetTextAlign(2);
    // The guard extension is part of the record and is computed by regeneration, so it must be
    // current before the bytes are compared. With hidden text it is 0.
    b->Regen();

    Bytes expected;
    // The fourth F64 is the quiet zone that creation derived from the height, 10 / 8 = 1.25.
    // Neighbouring values of the same width differ, so two swapped fields would be noticed.
    expected.U8(0).Str(u"AB").U8(1).F64(b->guardExtension).F64(0.75).F64(2.75).F64(1.25).F64(0.01).U8(1).U8(2);
    expected.F64(1.5).F64(-2).F64(40).F64(10).U8(1).U64(style->m_id).F64(0.25).F64(1.5).F64(0.5).U8(2);
    EXPECT_EQ(ClassBytes(*b), expected.v);

    DrDbBarcode back(&block, 0);
    ASSERT_TRUE(RoundTrip(*b, back, 150));
    // Writing the read-back entity again must give the same bytes, which covers fields that have
    // no check of their own.
    EXPECT_EQ(ClassBytes(back), expected.v);
    EXPECT_EQ(back.GetTextStyle(), style);
    EXPECT_TRUE(back.HasFlag(kEntFlagTemporary));
    EXPECT_FALSE(back.HasFlag(kEntFlagClosed));

    // A text style the drawing does not hold fails the read.
    Bytes unknown;
    // The record is complete and its values are in range except for the style id, so that id is
    // what makes the read fail.
    unknown.U8(0).Str(u"AB").U8(0).F64(0).F64(0).F64(2.5).F64(0).F64(0).U8(0).U8(1);
    unknown.F64(0).F64(0).F64(10).F64(10).U8(0).U64(987654).F64(0.2).F64(1).F64(0).U8(1);
    DrDbBarcode lost(&block, 0);
    EXPECT_FALSE(ReadRecord(lost, unknown, 150));
    // So does every truncated record, and a code text longer than the
    // reader takes.
    for (size_t n = 0; n < expected.v.size(); ++n) {
        Bytes cut;
        cut.v.assign(expected.v.begin(), expected.v.begin() + std::ptrdiff_t(n));
        DrDbBarcode truncated(&block, 0);
        EXPECT_FALSE(ReadRecord(truncated, cut, 150)) << n;
    }
    Bytes longCode;
    longCode.U8(21).Str(std::u16string(DrDbBarcode::kMaxCode + 1, u'7'));
    // The first 7 bytes of the good record are the type byte and the stored text "AB". Skipping
    // them joins the valid remainder to the long text, so the length, one over the limit, is the
    // sole reason to fail.
    longCode.v.insert(longCode.v.end(), expected.v.begin() + 7, expected.v.end());
    DrDbBarcode tooLong(&block, 0);
    EXPECT_FALSE(ReadRecord(tooLong, longCode, 150));
}

TEST_F(BarcodeTest, EntitySymbolsReadBack) {
    // The check needs an external program, so its absence skips the test instead of failing it.
    if (!HaveZbarimg()) GTEST_SKIP() << "zbarimg is not installed";
    DrDbBarcode* line = Make(kBarcodeCode128, u"Ferrolux-150", 60, 12);
    DrDbBarcode* qr = Make(kBarcodeQr, u"DRAFTEL BARCODE", 30, 30, {100, 0}, 0.0);
    // The raster is made from the entity's own polylines, without the text glyphs, so a successful
    // decoding shows that the bars alone carry the code.
    EXPECT_EQ(DecodeWithZbar(RasterisePolylines(line->ownList, 20, 20), "code128"), "Ferrolux-150");
    EXPECT_EQ(DecodeWithZbar(RasterisePolylines(qr->ownList, 10, 20), "qrcode"), "DRAFTEL BARCODE");
}

}  // namespace
