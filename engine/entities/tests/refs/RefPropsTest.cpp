// Property rows, texts and values of attribute definitions, block
// references, attribute values and external references; linking after a
// load and the undo of placement properties.
#include <string>

#include "RefsTestSupport.h"
#include "base/CWvLangTable.h"
#include "database/props/Color.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropSlots.h"
#include "database/undo/DrUndoList.h"
#include "entities/refs/DrDbXref.h"
#include "entities/refs/DrXrefDrw.h"

namespace {

class RefPropsTest : public RefsFixture {
protected:
    void TearDown() override {
        LangTable().Clear();
        drawing.tables.clear();
        DrXrefDrw::ClearAll();
        RefsFixture::TearDown();
    }
    std::u16string Text(DrDbEntity& e, int id) {
        char16_t out[8000];
        EXPECT_TRUE(e.GetPropText(id, out, 8000)) << id;
        return out;
    }
};

TEST_F(RefPropsTest, AttributeDefinitionRows) {
    LangTable().Add(u"PROP_BYSTYLE", u"By style");
    DrDbAttdef* def = AddAttdef(model, u"t", u"v");
    EXPECT_EQ(def->GetPropCount(), 23);
    DrPropRowDef row;
    ASSERT_TRUE(def->GetPropRow(6, row));
    EXPECT_EQ(row.id, 3736);
    EXPECT_EQ(row.readOnly, 0);
    def->SetAlign(kAttAlignAligned);
    ASSERT_TRUE(def->GetPropRow(6, row));
    EXPECT_EQ(row.readOnly, 1);
    ASSERT_TRUE(def->GetPropRow(22, row));
    EXPECT_EQ(row.id, 3751);
    EXPECT_EQ(row.kind, DrPropRowDef::kChoice);
    EXPECT_FALSE(def->GetPropRow(23, row));

    def->SetHeight(0.0);
    EXPECT_EQ(Text(*def, 3736), u"By style");
    EXPECT_EQ(Text(*def, 3739), u"By style");
    ASSERT_TRUE(def->SetPropText(3731, u"new tag"));
    EXPECT_EQ(def->GetTag(), u"NEW_TAG");
    ASSERT_TRUE(def->SetPropText(3747, u"1"));
    EXPECT_TRUE(def->IsInvisible());
    EXPECT_EQ(Text(*def, 3747), u"1");
    EXPECT_FALSE(def->SetPropText(9999, u"1"));

    PropSlots().Clear();
    ASSERT_TRUE(def->GetPropValue(5503));
    EXPECT_EQ(std::u16string(PropSlots().stringValue), u"NEW_TAG");
    PropSlots().SetString(u"x");
    EXPECT_EQ(def->SetPropValue(5503, kPropString), 0);
    PropSlots().intValue = 13;
    EXPECT_EQ(def->SetPropValue(5506, kPropInt), 0);
    PropSlots().SetString(u"standard");
    EXPECT_EQ(def->SetPropValue(5502, kPropString), 1);
    EXPECT_EQ(def->GetTextStyle(), style);
}

TEST_F(RefPropsTest, BlockReferenceRowsAndValueRows) {
    LangTable().Add(u"IU_MILLI", u"Millimetres");
    DrDbBlock* b = drawing.AddBlock(u"Column");
    b->SetInsUnits(4);
    AddAttdef(b, u"mark", u"C1");
    AddAttdef(b, u"size", u"300");
    DrDbBlockRef* ref = AddRef(model, b, {1.5, 2.0});
    EXPECT_EQ(ref->GetPropCount(), 18);
    DrPropRowDef row;
    ASSERT_TRUE(ref->GetPropRow(17, row));
    EXPECT_EQ(row.id, DrDbBlockRef::kAttribPropBase + 1);
    EXPECT_EQ(std::u16string(row.label), u"SIZE");
    ASSERT_TRUE(ref->GetPropRow(1, row));
    EXPECT_EQ(row.itemCount, 1);
    EXPECT_EQ(row.GetItem(0), int64_t(b->m_id));
    EXPECT_EQ(Text(*ref, DrDbBlockRef::kAttribPropBase + 1), u"300");
    ASSERT_TRUE(ref->SetPropText(DrDbBlockRef::kAttribPropBase + 1, u"450"));
    EXPECT_EQ(ref->FindAttrib(u"SIZE")->GetValue(), u"450");
    EXPECT_FALSE(ref->SetPropText(DrDbBlockRef::kAttribPropBase + 2, u"x"));
    EXPECT_EQ(Text(*ref, 2), u"Millimetres");
    EXPECT_EQ(Text(*ref, 5539), u"1");

    PropSlots().doubleValue = 3.0;
    EXPECT_EQ(ref->SetPropValue(5534, kPropDouble), 1);
    ASSERT_TRUE(ref->GetPropValue(5537));
    EXPECT_TRUE(PropSlots().boolValue);
    PropSlots().intValue = 0;
    EXPECT_EQ(ref->SetPropValue(5539, kPropInt), 0);
    DrDbBlock* other = drawing.AddBlock(u"Beam");
    PropSlots().SetString(u"BEAM");
    EXPECT_EQ(ref->SetPropValue(5531, kPropString), 1);
    EXPECT_EQ(ref->GetRefBlock(), other);
    EXPECT_EQ(ref->GetPropCount(), 15);
    PropSlots().handleValue = style;
    EXPECT_EQ(ref->SetPropValue(5531, kPropHandle), 0);
}

TEST_F(RefPropsTest, AttributeValueProperties) {
    DrDbBlock* b = drawing.AddBlock(u"B");
    DrDbAttdef* def = AddAttdef(b, u"mark", u"C1");
    def->SetHeight(4.0);
    def->SetColor(kColorByLayer);
    DrDbBlockRef* ref = AddRef(model, b);
    const DrAttrib* value = ref->FindAttrib(u"MARK");
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(DrAttrib::IsAttrib(value));
    ASSERT_TRUE(value->GetPropValue(5510));
    EXPECT_EQ(PropSlots().doubleValue, 4.0);
    ASSERT_TRUE(value->GetPropValue(5521));
    EXPECT_EQ(PropSlots().intValue, kDefaultColorRGB);
    EXPECT_FALSE(value->GetPropValue(5509));
    DrAttrib loose(u"x", u"y");
    ASSERT_TRUE(loose.GetPropValue(5505));
    EXPECT_EQ(std::u16string(PropSlots().stringValue), u"y");
    EXPECT_FALSE(loose.GetPropValue(5510));
    PropSlots().SetString(u"z");
    EXPECT_FALSE(loose.SetPropValue(5503));
    EXPECT_TRUE(loose.SetPropValue(5505));
    EXPECT_EQ(loose.GetValue(), u"z");
}

TEST_F(RefPropsTest, LinkingAfterLoadErasesReferencesWithoutTheirBlock) {
    DrDbBlock* b = drawing.AddBlock(u"B");
    AddAttdef(b, u"mark", u"C1");
    DrDbBlockRef* good = AddRef(model, b);
    good->AddAttrib(u"MARK", u"kept");
    good->GetAttribs().DeleteHead();
    DrDbBlockRef* lost = AddRef(model, drawing.AddBlock(u"Empty"));
    EXPECT_EQ(LinkBlockRefsAfterLoad(&drawing), 1);
    EXPECT_TRUE(lost->IsErased());
    EXPECT_FALSE(good->IsErased());
    ASSERT_EQ(good->CountAttribs(), 1);
    EXPECT_EQ(good->GetAttribAt(0)->GetValue(), u"kept");
    EXPECT_NE(good->GetAttribAt(0)->GetDef(), nullptr);
}

TEST_F(RefPropsTest, UndoRestoresPlacementAndXrefRows) {
    DrDbBlockRef* ref = AddRef(model, drawing.AddBlock(u"B"));
    EXPECT_TRUE(ref->RestoreUndoProp(5532, DrUndoValue::Double(7.0), 0));
    EXPECT_EQ(ref->GetInsPoint().x, 7.0);
    EXPECT_FALSE(ref->RestoreUndoProp(5535, DrUndoValue::Double(0.0), 0));
    EXPECT_FALSE(ref->RestoreUndoProp(1, DrUndoValue::Int(0), 0));

    DrDbXref* x = DrDbXref::AddToBlock(model, u"/nowhere/site.qdt", 1.0, 2.0, 1.0, 1.0, 0.0);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->GetPropCount(), 8);
    EXPECT_TRUE(x->SetPropText(5846, u"0"));
    EXPECT_EQ(x->GetScaleX(), 1.0);
    EXPECT_FALSE(x->SetPropText(5842, u"other.qdt"));
    PropSlots().doubleValue = 2.5;
    EXPECT_EQ(x->SetPropValue(5847, kPropDouble), 1);
    EXPECT_EQ(x->GetScaleY(), 2.5);
    EXPECT_TRUE(x->RestoreUndoProp(5845, DrUndoValue::Double(9.0), 0));
    EXPECT_EQ(x->GetInsPoint().y, 9.0);
    ASSERT_TRUE(x->GetPropValue(5841));
    EXPECT_EQ(std::u16string(PropSlots().stringValue), u"/nowhere/site.qdt");
}

}  // namespace
