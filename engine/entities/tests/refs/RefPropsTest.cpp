// Property rows, texts and values of attribute definitions, block
// references, attribute values and external references; linking after a
// load and the undo of placement properties.
#include <string>

#include "RefsTestSupport.h"
#include "base/CWvLangTable.h"
#include "database/props/Color.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/undo/DrUndoList.h"
#include "database/entity/DrEntPropIds.h"
#include "geometry/GeAngle.h"
#include "entities/refs/DrDbXref.h"
#include "entities/refs/DrXrefDrw.h"

namespace {

// Gives the property tests a shared way to read a row as text, and clears the tables a test fills
// so that the next one starts without them.
class RefPropsTest : public RefsFixture {
protected:
    // The language table and the external drawings are reached through static calls, so they would
    // outlive the fixture. The drawing is emptied first, so its external references are gone
    // before DrXrefDrw::ClearAll runs. The base then unhooks the intersector and resets the fonts.
    void TearDown() override {
        LangTable().Clear();
        drawing.ClearAll(true);
        DrXrefDrw::ClearAll();
        RefsFixture::TearDown();
    }
    // EXPECT is used because the function returns a value, and a gtest ASSERT can only leave a
    // void function. The id is printed, so a failure inside a table loop names its row.
    std::u16string Text(DrDbEntity& e, int id) {
        char16_t out[8000];
        EXPECT_TRUE(e.GetPropText(id, out, 8000)) << id;
        return out;
    }
};

// Rows are addressed by index and properties by id: index 6 is id 3736 and index 22 is id 3751.
// With 23 rows the last valid index is 22, so 23 must be refused.
TEST_F(RefPropsTest, AttributeDefinitionRows) {
    DrPropValue pv;
    LangTable().Add(u"PROP_BYSTYLE", u"By style");
    DrDbAttdef* def = AddAttdef(model, u"t", u"v");
    EXPECT_EQ(def->GetPropCount(), 23);
    DrPropRowDef row;
    ASSERT_TRUE(def->GetPropRow(6, row));
    EXPECT_EQ(row.id, 3736);
    EXPECT_EQ(row.readOnly, 0);
    // The aligned setting turns the height row read-only. The row is fetched again because
    // DrPropRowDef describes the state at the time of the call.
    def->SetAlign(kAttAlignAligned);
    ASSERT_TRUE(def->GetPropRow(6, row));
    EXPECT_EQ(row.readOnly, 1);
    ASSERT_TRUE(def->GetPropRow(22, row));
    EXPECT_EQ(row.id, 3751);
    EXPECT_EQ(row.kind, DrPropRowDef::kChoice);
    EXPECT_FALSE(def->GetPropRow(23, row));

    // A height of zero is shown as the language text for PROP_BYSTYLE instead of as a number. That
    // is why the text has to be in the language table before the rows are read.
    def->SetHeight(0.0);
    EXPECT_EQ(Text(*def, 3736), u"By style");
    EXPECT_EQ(Text(*def, 3739), u"By style");
    // Tags are normalised when set: letters go to upper case and the space becomes an underscore,
    // so "new tag" is stored as NEW_TAG.
    ASSERT_TRUE(def->SetPropText(3731, u"new tag"));
    EXPECT_EQ(def->GetTag(), u"NEW_TAG");
    ASSERT_TRUE(def->SetPropText(3747, u"1"));
    EXPECT_TRUE(def->IsInvisible());
    EXPECT_EQ(Text(*def, 3747), u"1");
    EXPECT_FALSE(def->SetPropText(9999, u"1"));

    pv.Clear();
    ASSERT_TRUE(def->GetPropValue(5503, pv));
    EXPECT_EQ(std::u16string(pv.stringValue), u"NEW_TAG");
    // The tag can be typed through row 3731, but value id 5503 reads it and answers 0 to a set.
    pv.SetString(u"x");
    EXPECT_EQ(def->SetPropValue(5503, AsPut(pv, kPropString)), 0);
    pv.intValue = 13;
    EXPECT_EQ(def->SetPropValue(5506, AsPut(pv, kPropInt)), 0);
    // The style is found by name without regard to case: "standard" selects the fixture's
    // "Standard".
    pv.SetString(u"standard");
    EXPECT_EQ(def->SetPropValue(5502, AsPut(pv, kPropString)), 1);
    EXPECT_EQ(def->GetTextStyle(), style);
}

// Runs the same fields through both interfaces: the text rows with ids from 3735 and the value ids
// from 5501. The tables are ordered, because later steps start from what earlier ones left in the
// definition.
TEST_F(RefPropsTest, AttributeDefinitionTextsAndValuesOfEachRow) {
    DrPropValue pv;
    LangTable().Add(u"PROP_BYSTYLE", u"By style");
    DrDbAttdef* def = AddAttdef(model, u"t", u"v", {1.5, 2.25});
    def->SetHeight(3.0);
    def->SetWidthFactor(0.75);
    def->SetOblique(0.25);
    def->SetAngle(0.5);
    def->SetElevation(4.0);
    def->SetModeFlags(kAttModeConstant | kAttModeLockPosition);
    def->SetUpsideDown(true);
    struct Shown { int id; const char16_t* text; };
    // Angles are held in radians and shown in degrees with two decimals: 0.5 gives 28.65 and 0.25
    // gives 14.32. Rows 3743 and 3744 are empty at this point; 3743 shows a number further down,
    // once it has been typed and 3735 has become 12.
    const Shown shown[] = {
        {3735, u"0"}, {3736, u"3.0"}, {3737, u"28.65"}, {3738, u"0.75"}, {3739, u"14.32"}, {3740, u"1.5"},
        {3741, u"2.25"}, {3743, u""}, {3744, u""}, {3745, u"1"}, {3746, u"0"}, {3747, u"0"}, {3748, u"1"},
        {3749, u"0"}, {3750, u"0"}, {3751, u"1"}, {3752, u"0"}, {kEntPropElevation, u"4.0"},
    };
    for (const Shown& c : shown) EXPECT_EQ(Text(*def, c.id), c.text) << c.id;
    char16_t out[16];
    EXPECT_FALSE(def->GetPropText(3742, out, 16));

    // Typed texts: refused values leave the field, the answer is still true.
    struct Typed { int id; const char16_t* text; int valueId; double value; };
    // Each entry types into a text row and reads the field back through its value id. A width
    // factor of 30 leaves 0.75 and an oblique angle of 80 degrees leaves 0.25, while a rotation of
    // 450 degrees wraps to 90, which is half pi. Typing 9 into 3735 leaves 0, but 12 is taken.
    const Typed typed[] = {
        {3736, u"-1", 5510, 3.0}, {3736, u"4", 5510, 4.0}, {3738, u"30", 5511, 0.75}, {3738, u"2", 5511, 2.0},
        {3739, u"80", 5513, 0.25}, {3740, u"7", 5507, 7.0}, {3741, u"8", 5508, 8.0}, {3743, u"9", 5516, 9.0},
        {3744, u"-9", 5517, -9.0}, {3737, u"450", 5512, kGeHalfPi}, {3735, u"9", 5506, 0.0}, {3735, u"12", 5506, 12.0},
    };
    for (const Typed& c : typed) {
        ASSERT_TRUE(def->SetPropText(c.id, c.text)) << c.id;
        // Cleared before each read so that a number left from the previous entry cannot pass for
        // this one's result.
        pv.Clear();
        ASSERT_TRUE(def->GetPropValue(c.valueId, pv)) << c.valueId;
        const double got = c.valueId == 5506 ? double(pv.intValue) : pv.doubleValue;
        EXPECT_NEAR(got, c.value, 1e-12) << c.id;
    }
    // The layout start has followed the x typed into row 3740, although nothing here sets it
    // directly.
    EXPECT_EQ(def->GetLayoutStart().x, 7.0);
    EXPECT_EQ(Text(*def, 3743), u"9.0");
    // Each row changes a single setting. Turning 3749 on and 3748 off swaps constant for verify,
    // and the lock position bit set at the start must survive both steps.
    ASSERT_TRUE(def->SetPropText(3746, u"1"));
    ASSERT_TRUE(def->SetPropText(3745, u"0"));
    ASSERT_TRUE(def->SetPropText(3749, u"1"));
    ASSERT_TRUE(def->SetPropText(3748, u"0"));
    ASSERT_TRUE(def->SetPropText(kEntPropElevation, u"6"));
    EXPECT_TRUE(def->IsBackward());
    EXPECT_FALSE(def->IsUpsideDown());
    EXPECT_EQ(def->GetModeFlags(), kAttModeVerify | kAttModeLockPosition);
    EXPECT_EQ(def->GetElevation(), 6.0);

    // Values: what each setter answers, and the read-only layout start.
    struct Set { int id; int kind; double value; int answer; };
    // The last column is the setter's answer, 1 for taken and 0 for refused. Refused are a
    // negative height, a width factor of 0.01 and an oblique angle of 1.3 radians, about 74
    // degrees. The layout start ids 5514 and 5515 refuse a set, and so does 5509.
    const Set sets[] = {
        {5501, kPropInt, 1, 1}, {5506, kPropInt, 4, 1}, {5506, kPropInt, 10, 0}, {5507, kPropDouble, 3, 1},
        {5508, kPropDouble, 5, 1}, {5510, kPropDouble, -1, 0}, {5510, kPropDouble, 2, 1}, {5511, kPropDouble, 0.01, 0},
        {5511, kPropDouble, 1.5, 1}, {5512, kPropDouble, -kGeHalfPi, 1}, {5513, kPropDouble, 1.3, 0},
        {5513, kPropDouble, -0.5, 1}, {5514, kPropDouble, 1, 0}, {5515, kPropDouble, 1, 0}, {5516, kPropDouble, 6, 1},
        {5517, kPropDouble, 7, 1}, {5518, kPropBool, 1, 1}, {5519, kPropBool, 0, 1}, {5509, kPropDouble, 1, 0},
    };
    for (const Set& c : sets) {
        pv.Clear();
        // The same number goes into the double, integer and boolean fields, so one table can serve
        // the three kinds; the kind is handed to AsPut.
        pv.doubleValue = c.value;
        pv.intValue = int32_t(c.value);
        pv.boolValue = c.value != 0.0;
        EXPECT_EQ(def->SetPropValue(c.id, AsPut(pv, c.kind)), c.answer) << c.id << " " << c.value;
    }
    struct Got { int id; double value; };
    // Reads back the state after the sets above, so refused numbers must not appear. A rotation of
    // minus half pi comes back as three times half pi, being kept within one positive turn. Ids
    // 5514 and 5515 show 3 and 5, following the position set through 5507 and 5508.
    const Got got[] = {
        {5501, 1}, {5506, 4}, {5507, 3}, {5508, 5}, {5510, 2}, {5511, 1.5}, {5512, 3 * kGeHalfPi}, {5513, -0.5},
        {5514, 3}, {5515, 5}, {5516, 6}, {5517, 7}, {5518, 1}, {5519, 0},
    };
    for (const Got& c : got) {
        pv.Clear();
        ASSERT_TRUE(def->GetPropValue(c.id, pv)) << c.id;
        DrPropValue& sl = pv;
        // Ids 5501 and 5506 are integers, those from 5518 up are booleans and the others in the
        // table are doubles.
        const double v = c.id == 5501 || c.id == 5506 ? double(sl.intValue)
                         : c.id >= 5518                ? double(sl.boolValue)
                                                       : sl.doubleValue;
        EXPECT_NEAR(v, c.value, 1e-12) << c.id;
    }
    EXPECT_FALSE(def->GetPropValue(5509, pv));
}

TEST_F(RefPropsTest, BlockReferenceRowsAndValueRows) {
    DrPropValue pv;
    LangTable().Add(u"IU_MILLI", u"Millimetres");
    DrDbBlock* b = AddBlock(kBlockOrdinary, u"Column");
    b->SetInsUnits(4);
    // Both definitions are added before the reference is made, since the test expects the new
    // reference to carry one value for each of them.
    AddAttdef(b, u"mark", u"C1");
    AddAttdef(b, u"size", u"300");
    DrDbBlockRef* ref = AddRef(model, b, {1.5, 2.0});
    EXPECT_EQ(ref->GetPropCount(), 18);
    DrPropRowDef row;
    ASSERT_TRUE(ref->GetPropRow(17, row));
    // Attribute rows use kAttribPropBase plus the position of the attribute, so base + 1 is SIZE.
    // With two attributes, base + 2 is past the end and is refused below.
    EXPECT_EQ(row.id, DrDbBlockRef::kAttribPropBase + 1);
    EXPECT_EQ(std::u16string(row.label), u"SIZE");
    ASSERT_TRUE(ref->GetPropRow(1, row));
    // The block list offers Column alone: the model space block exists too, but is not an item.
    EXPECT_EQ(row.itemCount, 1);
    EXPECT_EQ(row.GetItem(0), int64_t(b->m_id));
    EXPECT_EQ(Text(*ref, DrDbBlockRef::kAttribPropBase + 1), u"300");
    ASSERT_TRUE(ref->SetPropText(DrDbBlockRef::kAttribPropBase + 1, u"450"));
    EXPECT_EQ(ref->FindAttrib(u"SIZE")->GetValue(), u"450");
    EXPECT_FALSE(ref->SetPropText(DrDbBlockRef::kAttribPropBase + 2, u"x"));
    EXPECT_EQ(Text(*ref, 2), u"Millimetres");
    EXPECT_EQ(Text(*ref, 5539), u"1");

    pv.doubleValue = 3.0;
    EXPECT_EQ(ref->SetPropValue(5534, AsPut(pv, kPropDouble)), 1);
    ASSERT_TRUE(ref->GetPropValue(5537, pv));
    EXPECT_TRUE(pv.boolValue);
    pv.intValue = 0;
    EXPECT_EQ(ref->SetPropValue(5539, AsPut(pv, kPropInt)), 0);
    DrDbBlock* other = AddBlock(kBlockOrdinary, u"Beam");
    // The name matches Beam without regard to case. Beam has no definitions, so the switch also
    // takes the attribute rows away and the count falls from 18 to 15.
    pv.SetString(u"BEAM");
    EXPECT_EQ(ref->SetPropValue(5531, AsPut(pv, kPropString)), 1);
    EXPECT_EQ(ref->GetRefBlock(), other);
    EXPECT_EQ(ref->GetPropCount(), 15);
    // A handle of the wrong type is refused: this one points to a text style, not to a block.
    pv.handleValue = style;
    EXPECT_EQ(ref->SetPropValue(5531, AsPut(pv, kPropHandle)), 0);
}

// An attribute value holds its own text and answers for properties such as height through its
// definition. The two halves of the test compare a value with a definition and one without.
TEST_F(RefPropsTest, AttributeValueProperties) {
    DrPropValue pv;
    DrDbBlock* b = AddBlock(kBlockOrdinary, u"B");
    DrDbAttdef* def = AddAttdef(b, u"mark", u"C1");
    def->SetHeight(4.0);
    // Id 5521 answers with a resolved colour, so a definition coloured by layer must read as an
    // RGB value.
    def->SetColor(kColorByLayer);
    DrDbBlockRef* ref = AddRef(model, b);
    const DrAttrib* value = ref->FindAttrib(u"MARK");
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(DrAttrib::IsAttrib(value));
    ASSERT_TRUE(value->GetPropValue(5510, pv));
    EXPECT_EQ(pv.doubleValue, 4.0);
    ASSERT_TRUE(value->GetPropValue(5521, pv));
    EXPECT_EQ(pv.intValue, kDefaultColorRGB);
    EXPECT_FALSE(value->GetPropValue(5509, pv));
    // With no definition behind it, the value can still read and write its text through 5505, but
    // has no height to give at 5510.
    DrAttrib loose(u"x", u"y");
    ASSERT_TRUE(loose.GetPropValue(5505, pv));
    EXPECT_EQ(std::u16string(pv.stringValue), u"y");
    EXPECT_FALSE(loose.GetPropValue(5510, pv));
    pv.SetString(u"z");
    EXPECT_FALSE(loose.SetPropValue(5503, AsPut(pv, kPropString)));
    EXPECT_TRUE(loose.SetPropValue(5505, AsPut(pv, kPropString)));
    EXPECT_EQ(loose.GetValue(), u"z");
}

TEST_F(RefPropsTest, LinkingAfterLoadErasesReferencesWithoutTheirBlock) {
    DrDbBlock* b = AddBlock(kBlockOrdinary, u"B");
    AddAttdef(b, u"mark", u"C1");
    DrDbBlockRef* good = AddRef(model, b);
    // Builds the state a load leaves: a second value is added by tag and the one made with the
    // reference is dropped. Linking must then attach the remaining value to the definition and
    // keep its text, without adding another.
    good->AddAttrib(u"MARK", u"kept");
    good->GetAttribs().DeleteHead();
    // This reference does have a block, but nothing was added to it. Linking erases such a
    // reference, and the answer of 1 matches the one erased.
    DrDbBlockRef* lost = AddRef(model, AddBlock(kBlockOrdinary, u"Empty"));
    EXPECT_EQ(LinkBlockRefsAfterLoad(&drawing), 1);
    EXPECT_TRUE(lost->IsErased());
    EXPECT_FALSE(good->IsErased());
    ASSERT_EQ(good->CountAttribs(), 1);
    EXPECT_EQ(good->GetAttribAt(0)->GetValue(), u"kept");
    EXPECT_NE(good->GetAttribAt(0)->GetDef(), nullptr);
}

TEST_F(RefPropsTest, UndoRestoresPlacementAndXrefRows) {
    DrPropValue pv;
    DrDbBlockRef* ref = AddRef(model, AddBlock(kBlockOrdinary, u"B"));
    // Undo writes back through the same ids the properties use. A zero for 5535 and the id 1 are
    // refused with false.
    EXPECT_TRUE(ref->RestoreUndoProp(5532, DrUndoValue::Double(7.0), 0));
    EXPECT_EQ(ref->GetInsPoint().x, 7.0);
    EXPECT_FALSE(ref->RestoreUndoProp(5535, DrUndoValue::Double(0.0), 0));
    EXPECT_FALSE(ref->RestoreUndoProp(1, DrUndoValue::Int(0), 0));

    // The path need not exist: the external reference is still created and keeps the name it was
    // given.
    DrDbXref* x = DrDbXref::AddToBlock(model, u"/nowhere/site.qdt", 1.0, 2.0, 1.0, 1.0, 0.0);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->GetPropCount(), 8);
    // A typed scale of 0 is answered with true yet leaves the scale at 1.0, whereas typing a new
    // file name is refused outright.
    EXPECT_TRUE(x->SetPropText(5846, u"0"));
    EXPECT_EQ(x->GetScaleX(), 1.0);
    EXPECT_FALSE(x->SetPropText(5842, u"other.qdt"));
    pv.doubleValue = 2.5;
    EXPECT_EQ(x->SetPropValue(5847, AsPut(pv, kPropDouble)), 1);
    EXPECT_EQ(x->GetScaleY(), 2.5);
    EXPECT_TRUE(x->RestoreUndoProp(5845, DrUndoValue::Double(9.0), 0));
    EXPECT_EQ(x->GetInsPoint().y, 9.0);
    ASSERT_TRUE(x->GetPropValue(5841, pv));
    EXPECT_EQ(std::u16string(pv.stringValue), u"/nowhere/site.qdt");
}

}  // namespace
