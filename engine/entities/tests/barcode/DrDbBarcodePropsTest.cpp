// The barcode property pages: rows by type, value texts and their parses,
// typed values, read-only ids and undo restores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BarcodeEntityTestSupport.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/undo/DrUndoList.h"
#include "geometry/GeAngle.h"

using namespace barcodetest;

namespace {

// Helpers read a property page the way a caller must: by row index from 0 to GetPropCount() - 1,
// with the id found in the filled definition. Heading rows carry id 0, so an id of 0 does not name
// a property.
class BarcodePropsTest : public BarcodeFixture {
protected:
    // Collects the ids in page order and also checks that the index equal to the count is refused.
    // One definition is reused for the whole walk, so GetPropRow has to set the id on headings
    // too, or the previous row's id would show up in their place.
    std::vector<int32_t> PageIds(DrDbBarcode& b) {
        std::vector<int32_t> ids;
        DrPropRowDef def;
        for (int i = 0; i < b.GetPropCount(); ++i) {
            EXPECT_TRUE(b.GetPropRow(i, def)) << i;
            ids.push_back(def.id);
        }
        EXPECT_FALSE(b.GetPropRow(b.GetPropCount(), def));
        return ids;
    }
    // Returns the first row with this id. A missing id is a non-fatal failure, and the definition
    // then returned holds whatever the walk last left in it, so further mismatches after "no row"
    // are a consequence of that one.
    DrPropRowDef RowOf(DrDbBarcode& b, int32_t id) {
        DrPropRowDef def;
        for (int i = 0; i < b.GetPropCount(); ++i)
            if (b.GetPropRow(i, def) && def.id == id) return def;
        ADD_FAILURE() << "no row " << id;
        return def;
    }
    // Widening char by char is enough because to_string yields ASCII digits and a minus sign.
    static std::u16string Dec(int64_t v) {
        const std::string s = std::to_string(v);
        return std::u16string(s.begin(), s.end());
    }
    // The buffer starts zeroed, so an id whose text is empty compares equal to an empty string.
    // The returned string ends at the first terminator, and 256 is the capacity passed on, counted
    // in characters.
    static std::u16string Text(DrDbBarcode& b, int id) {
        char16_t out[256] = {};
        EXPECT_TRUE(b.GetPropText(id, out, 256)) << id;
        return out;
    }
};

// Expected pages are built as the shared position rows, the rows of the type, and the text rows.
// Types 7 and 9 lack 5769 and 5771 in the text group, and types 21 to 24 have no text group at
// all.
TEST_F(BarcodePropsTest, PagesByType) {
    const std::vector<int32_t> position = {0, 5751, 5752, 5753, 5754, 5755, 0, 5756, 5757};
    const std::vector<int32_t> text = {0, 5766, 5767, 5768, 5769, 5770, 5771};
    // The first list is taken by value, so the shared position rows stay unchanged from case to
    // case.
    auto join = [](std::vector<int32_t> a, const std::vector<int32_t>& b, const std::vector<int32_t>& c) {
        a.insert(a.end(), b.begin(), b.end());
        a.insert(a.end(), c.begin(), c.end());
        return a;
    };
    struct Case {
        int32_t type;
        std::vector<int32_t> ids;
    };
    const Case cases[] = {
        {0, join(position, {5758, 5759, 5777, 5761, 5762, 5763, 5764, 5765}, text)},
        {1, join(position, {5759, 5777, 5761, 5763, 5764, 5765}, text)},
        {6, join(position, {5759, 5777, 5761, 5763, 5764, 5765}, text)},
        {8, join(position, {5759, 5777, 5761, 5762, 5763, 5764, 5765}, text)},
        {7, join(position, {5759, 5777, 5761, 5763, 5764, 5765}, {0, 5766, 5767, 5768, 5770})},
        {9, join(position, {5759, 5777, 5761, 5763, 5764, 5765}, {0, 5766, 5767, 5768, 5770})},
        {21, join(position, {5759, 5773, 5774, 5775, 5776, 5760, 5761, 5763, 5764, 5765}, {})},
        {22, join(position, {5759, 5773, 5774, 5775, 5776, 5760, 5761, 5763, 5764, 5765}, {})},
        {23, join(position, {5759, 5776, 5760, 5761, 5763, 5764, 5765}, {})},
        {24, join(position, {5759, 5776, 5760, 5761, 5763, 5764, 5765}, {})},
    };
    // The totals are written out apart from the lists as a second check. Type 0 has 9 position
    // rows, 8 of its own and 7 text rows, which makes 24; type 23 has 9 and 7, which makes 16.
    const size_t counts[] = {24, 22, 22, 23, 20, 20, 19, 19, 16, 16};
    for (size_t i = 0; i < std::size(cases); ++i) {
        DrDbBarcode* b = Make(cases[i].type, u"1234567", 30, 30);
        EXPECT_EQ(size_t(b->GetPropCount()), counts[i]) << cases[i].type;
        EXPECT_EQ(PageIds(*b), cases[i].ids) << cases[i].type;
    }
    // A type outside the table (possible from a file) has no page.
    DrDbBarcode* odd = Make(0, u"1", 30, 10);
    // The field is written directly because creation and the type setter refuse codes that are not
    // in the table.
    odd->type = 5;
    EXPECT_EQ(odd->GetPropCount(), 0);
    DrPropRowDef def;
    EXPECT_FALSE(odd->GetPropRow(0, def));
}

TEST_F(BarcodePropsTest, RowDefinitions) {
    DrDbBarcode* b = Make(kBarcodeCode39, u"A", 30, 10);
    DrPropRowDef def;
    ASSERT_TRUE(b->GetPropRow(0, def));
    EXPECT_EQ(def.kind, DrPropRowDef::kHeading);
    EXPECT_EQ(def.headingIndex, 0);

    const DrPropRowDef type = RowOf(*b, 5756);
    EXPECT_EQ(type.kind, DrPropRowDef::kList);
    EXPECT_EQ(type.flag2, 1);
    ASSERT_EQ(type.itemCount, 10);
    // The list items are table positions 0 to 9, not type codes. Position 3, for example, stands
    // for the type with code 9.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(type.GetItem(i), i);
    EXPECT_EQ(RowOf(*b, 5757).kind, DrPropRowDef::kEdit);
    EXPECT_EQ(RowOf(*b, 5754).readOnly, 0);
    for (int32_t id : {5759, 5777, 5761}) EXPECT_EQ(RowOf(*b, id).readOnly, 1) << id;
    for (int32_t id : {5758, 5765, 5766, 5771}) EXPECT_EQ(RowOf(*b, id).kind, DrPropRowDef::kChoice) << id;
    const DrPropRowDef styles = RowOf(*b, 5767);
    ASSERT_EQ(styles.itemCount, 1);
    // The style list identifies a style by its serial, whereas the text of the same property is
    // the style's m_id.
    EXPECT_EQ(styles.GetItem(0), style->GetSerial());
    // Display text: "Yes" is value 0, the hide flag off.
    const DrPropRowDef show = RowOf(*b, 5766);
    EXPECT_NE(std::u16string(show.choice[0]), std::u16string(show.choice[1]));
    // The two rows store opposite senses: 5766 holds the hide flag and 5758 a plain on flag.
    // Choice 0 of the first must therefore read the same as choice 1 of the second.
    EXPECT_EQ(std::u16string(show.choice[0]), std::u16string(RowOf(*b, 5758).choice[1]));

    DrDbBarcode* qr = Make(kBarcodeQr, u"1", 30, 30);
    EXPECT_EQ(RowOf(*qr, 5757).kind, DrPropRowDef::kMultiline);
    const DrPropRowDef ec = RowOf(*qr, 5773);
    ASSERT_EQ(ec.itemCount, 4);
    EXPECT_EQ(ec.GetItem(3), 3);
}

TEST_F(BarcodePropsTest, SwitchingToQrChangesThePage) {
    DrDbBarcode* b = Make(kBarcodeCode128, u"12345", 30, 10);
    EXPECT_EQ(b->GetPropCount(), 22);
    EXPECT_EQ(RowOf(*b, 5754).readOnly, 0);
    // The typed value is the type code itself, unlike the text form of this property, which is a
    // table index.
    EXPECT_EQ(b->SetPropValue(5756, DrPropValue::Int(kBarcodeQr)), 1);
    EXPECT_EQ(b->type, kBarcodeQr);
    EXPECT_EQ(b->GetPropCount(), 19);
    // A square symbol takes its height from its width, so the height row becomes read-only with
    // the switch.
    EXPECT_EQ(RowOf(*b, 5754).readOnly, 1);
    // One report covers the switch. The height that follows from it, 30 from the width instead of
    // the 10 given at creation, is not reported separately.
    EXPECT_EQ(recorder.Ids(), (std::vector<int32_t>{5756}));
    b->Regen();
    EXPECT_DOUBLE_EQ(b->GetBoxHeight(), 30.0);
}

TEST_F(BarcodePropsTest, TypeTextIsTheTableIndex) {
    DrDbBarcode* e8 = Make(kBarcodeEan8, u"1234567", 30, 10);
    // EAN 8 has type code 9 but stands at position 3 of the table, and the text gives the
    // position.
    EXPECT_EQ(Text(*e8, 5756), u"3");
    DrDbBarcode* b = Make(kBarcodeCode39, u"1234567", 30, 10);
    EXPECT_EQ(Text(*b, 5756), u"0");
    EXPECT_TRUE(b->SetPropText(5756, u"3"));
    EXPECT_EQ(b->type, kBarcodeEan8);
    // The result says that the id was handled, not that the value was taken: 12 and -1 lie outside
    // positions 0 to 9 and leave EAN 8 in place.
    EXPECT_TRUE(b->SetPropText(5756, u"12"));
    EXPECT_TRUE(b->SetPropText(5756, u"-1"));
    EXPECT_EQ(b->type, kBarcodeEan8);
    b->type = 5;
    // A code missing from the table reads as "0", the same text as the first entry, so this text
    // alone cannot tell the two apart.
    EXPECT_EQ(Text(*b, 5756), u"0");
}

TEST_F(BarcodePropsTest, InformationTexts) {
    DrPropValue pv;
    DrDbBarcode* micro = Make(kBarcodeMicroQr, u"12345", 30, 30);
    micro->maskUsed = 5;
    // Micro QR has four masks, 0 to 3, so 5 has no formula to show and the text is empty.
    EXPECT_EQ(Text(*micro, 5774), u"");
    micro->maskUsed = 1;
    EXPECT_EQ(Text(*micro, 5774), u"1  (i/2+j/3)mod2");
    DrDbBarcode* qr = Make(kBarcodeQr, u"HELLO WORLD", 30, 30);
    qr->maskUsed = 6;
    EXPECT_EQ(Text(*qr, 5774), u"6  (i*j)mod3+i*j)mod2");
    // Capitals and the space belong to QR's alphanumeric set, so the encoder needs no byte mode
    // here.
    EXPECT_EQ(Text(*qr, 5775), u"Alphanumeric");
    qr->dataMode = 8;
    EXPECT_EQ(Text(*qr, 5775), u"Kanji");

    const struct {
        const char16_t* text;
        const char16_t* mode;
    } schemes[] = {{u"123456", u"ASCII"}, {u"ABCDEFGHIJKL", u"C40"}, {u"abcdefghijkl", u"TEXT"}};
    // The scheme is picked from the text alone: digits pack in pairs in ASCII, capitals are
    // shorter in C40 and small letters in TEXT.
    for (const auto& s : schemes) {
        DrDbBarcode* dm = Make(kBarcodeDataMatrix, s.text, 30, 30);
        EXPECT_EQ(Text(*dm, 5775), s.mode);
    }
    DrDbBarcode* line = Make(kBarcodeCode39, u"AB", 30, 10);
    // A linear code has no data mode, yet the id is still answered, with a fixed word.
    EXPECT_EQ(Text(*line, 5775), u"undefined");
    EXPECT_EQ(Text(*line, 5759), u"2");
    EXPECT_EQ(Text(*line, 5777), Dec(line->columns));

    // The size: its number as an int, its text as a string.
    DrDbBarcode* dm = Make(kBarcodeDataMatrix, u"123456", 30, 30);
    pv.Clear();
    ASSERT_TRUE(dm->GetPropValue(5776, pv));
    EXPECT_EQ(pv.intValue, dm->sizeIndex);
    EXPECT_EQ(std::u16string(pv.stringValue), Text(*dm, 5776));
    // Six digits make three ASCII codewords, which is just what the smallest square symbol holds.
    EXPECT_EQ(Text(*dm, 5776), u"10 x 10");
    ASSERT_TRUE(dm->GetPropValue(5778, pv));
    EXPECT_EQ(pv.intValue, 10);
    char16_t out[16];
    // This id exists as a typed value and has no text form, so the two getters do not cover the
    // same ids.
    EXPECT_FALSE(dm->GetPropText(5778, out, 16));
}

TEST_F(BarcodePropsTest, TextsSetThroughTheSetters) {
    DrPropValue pv;
    DrDbBarcode* b = Make(kBarcodeCode39, u"AB", 30, 10);
    EXPECT_TRUE(b->SetPropText(5753, u"25.5"));
    EXPECT_DOUBLE_EQ(b->GetBoxWidth(), 25.5);
    EXPECT_EQ(Text(*b, 5753), u"25.5");
    EXPECT_TRUE(b->SetPropText(5755, u"90"));
    // Angle texts are in degrees while the entity keeps radians, so "90" is stored as pi / 2 and
    // reads back with one decimal.
    EXPECT_NEAR(b->GetRotation(), kGePi / 2, 1e-12);
    EXPECT_EQ(Text(*b, 5755), u"90.0");
    EXPECT_TRUE(b->SetPropText(5762, u"3.5"));  // refused, still handled
    // The ratio must lie between 2 and 3. A true result with an unchanged 2.5 shows again that
    // true means handled, not accepted.
    EXPECT_DOUBLE_EQ(b->wideRatio, 2.5);
    EXPECT_TRUE(b->SetPropText(5766, u"1"));
    EXPECT_TRUE(b->IsTextHidden());
    EXPECT_EQ(Text(*b, 5766), u"1");
    EXPECT_TRUE(b->SetPropText(5771, u"0"));
    EXPECT_EQ(b->GetTextAlign(), 0);
    EXPECT_TRUE(b->SetPropText(5757, u"XY\tZ"));
    // The tab is filtered out before storing, leaving three characters; the length check near the
    // end of this test relies on that.
    EXPECT_EQ(Text(*b, 5757), u"XYZ");

    // The check flag is stored directly: no report, no regeneration mark.
    b->Regen();
    // The regeneration and the cleared log remove the traces of the edits above, so the checks
    // below see the effect of 5758 alone.
    recorder.log.clear();
    EXPECT_TRUE(b->SetPropText(5758, u"1"));
    EXPECT_EQ(b->addCheck, 1);
    EXPECT_EQ(Text(*b, 5758), u"1");
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_FALSE(b->NeedsRegen());

    // Read-only and unknown ids are not handled.
    EXPECT_FALSE(b->SetPropText(5759, u"7"));
    EXPECT_FALSE(b->SetPropText(5774, u"3"));
    EXPECT_FALSE(b->SetPropText(5772, u"3"));
    char16_t out[8];
    EXPECT_FALSE(b->GetPropText(5772, out, 8));
    pv.intValue = 7;
    // The typed setter answers 0 for a read-only id, and the length stays the 3 of "XYZ" rather
    // than becoming 7.
    EXPECT_EQ(b->SetPropValue(5759, AsPut(pv, kPropInt)), 0);
    EXPECT_EQ(b->codeLength, 3);
    EXPECT_FALSE(b->GetPropValue(5772, pv));
}

TEST_F(BarcodePropsTest, TextStyleByIdHandleAndName) {
    DrPropValue pv;
    DrDbTextStyle* other = AddStyle(u"Other", texttest::SquareFontImage());
    DrDbBarcode* b = Make(kBarcodeCode39, u"AB", 30, 10);
    // The text form of the style is its m_id in decimal, and the same form is accepted when
    // setting.
    EXPECT_EQ(Text(*b, 5767), Dec(int64_t(style->m_id)));
    const std::u16string otherId = Dec(int64_t(other->m_id));
    EXPECT_TRUE(b->SetPropText(5767, otherId.c_str()));
    EXPECT_EQ(b->GetTextStyle(), other);
    // An id the drawing does not hold is handled but changes nothing, and the report list at the
    // end has no entry for it.
    EXPECT_TRUE(b->SetPropText(5767, u"999"));
    EXPECT_EQ(b->GetTextStyle(), other);

    DrPropValue& sl = pv;
    sl.Clear();
    sl.SetString(u"squares");
    // A string in a typed value is looked up as a style name, not parsed as an id as SetPropText
    // does.
    EXPECT_EQ(b->SetPropValue(5767, AsPut(pv, kPropString)), 1);
    EXPECT_EQ(b->GetTextStyle(), style);
    sl.Clear();
    sl.handleValue = other;
    EXPECT_EQ(b->SetPropValue(5767, AsPut(pv, kPropHandle)), 1);
    EXPECT_EQ(b->GetTextStyle(), other);
    // Clearing first makes sure that the handle and the name below come from the getter and not
    // from the put before it.
    sl.Clear();
    ASSERT_TRUE(b->GetPropValue(5767, pv));
    EXPECT_EQ(sl.handleValue, other);
    EXPECT_EQ(std::u16string(sl.stringValue), u"Other");
    // Three changes took effect, by id text, by name and by handle, and each gave one report.
    EXPECT_EQ(recorder.Ids(), (std::vector<int32_t>{5767, 5767, 5767}));
}

TEST_F(BarcodePropsTest, TypedValuesAndUndoRestores) {
    DrPropValue pv;
    DrDbBarcode* b = Make(kBarcodeCode39, u"AB", 30, 10);
    DrPropValue& sl = pv;
    sl.Clear();
    sl.intValue = 77;
    // Ids that the barcode does not own go on to the base entity, so one call serves both ranges.
    EXPECT_EQ(b->SetPropValue(5002, AsPut(pv, kPropInt)), 1);  // an entity base property
    EXPECT_EQ(b->GetKey(), 77);
    sl.doubleValue = 12.5;
    EXPECT_EQ(b->SetPropValue(5751, AsPut(pv, kPropDouble)), 1);
    sl.doubleValue = 0.3;
    EXPECT_EQ(b->SetPropValue(5768, AsPut(pv, kPropDouble)), 1);
    sl.boolValue = true;
    EXPECT_EQ(b->SetPropValue(5765, AsPut(pv, kPropBool)), 1);
    sl.SetString(u"NEW");
    EXPECT_EQ(b->SetPropValue(5757, AsPut(pv, kPropString)), 1);
    // The value object still holds what was put last, so it is cleared before the getters are
    // tested.
    sl.Clear();
    ASSERT_TRUE(b->GetPropValue(5751, pv));
    EXPECT_DOUBLE_EQ(sl.doubleValue, 12.5);
    ASSERT_TRUE(b->GetPropValue(5756, pv));
    EXPECT_EQ(sl.intValue, kBarcodeCode39);
    ASSERT_TRUE(b->GetPropValue(5765, pv));
    EXPECT_TRUE(sl.boolValue);
    ASSERT_TRUE(b->GetPropValue(5757, pv));
    EXPECT_EQ(std::u16string(sl.stringValue), u"NEW");

    // Each report can be restored through its setter.
    EXPECT_TRUE(b->RestoreUndoProp(5751, DrUndoValue::Double(1.0), 0));
    EXPECT_TRUE(b->RestoreUndoProp(5768, DrUndoValue::Double(0.2), 0));
    EXPECT_TRUE(b->RestoreUndoProp(5765, DrUndoValue::Int(0), 0));
    EXPECT_TRUE(b->RestoreUndoProp(5757, DrUndoValue::Text(u"AB"), 0));
    // A restore needs no earlier report of the same value: this barcode was a Code 39 and takes QR
    // through the restore.
    EXPECT_TRUE(b->RestoreUndoProp(5756, DrUndoValue::Int(kBarcodeQr), 0));
    EXPECT_TRUE(b->RestoreUndoProp(5767, DrUndoValue::Int(int64_t(style->m_id)), 0));
    // Here an unknown style id gives false, whereas SetPropText returns true for the same id and
    // keeps the style.
    EXPECT_FALSE(b->RestoreUndoProp(5767, DrUndoValue::Int(999), 0));
    EXPECT_FALSE(b->RestoreUndoProp(5759, DrUndoValue::Int(1), 0));
    EXPECT_DOUBLE_EQ(b->GetCenter().x, 1.0);
    EXPECT_DOUBLE_EQ(b->GetTextHeightRatio(), 0.2);
    EXPECT_EQ(b->invert, 0);
    EXPECT_EQ(b->code, u"AB");
    EXPECT_EQ(b->type, kBarcodeQr);
}

}  // namespace
