// What every text kind answers alike: its style by name, list key, property
// row and undo, the style counted as used, the contents row and its blanks.
#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "database/drawing/DrDrawingLinks.h"
#include "database/props/DrPropValue.h"
#include "database/undo/DrUndoList.h"
#include "entities/EntityClasses.h"
#include "entities/text/DrDbArcText.h"
#include "entities/text/DrDbMText.h"
#include "entities/text/DrDbText.h"
#include "entities/text/DrDbTextWin.h"

using namespace texttest;

namespace {

// Puts the four text kinds through the same steps by way of their common base class, so that a
// kind which answers differently fails. Each test walks the table of kinds, creates one entity per
// row, adds it to the block and works with the property ids of that row. The first test changes
// the style by name, serial, property string and handle; the second changes the contents through
// the property calls and reads them back.
class TextKindsTest : public TextFixture {};

struct Kind {
    int16_t type;
    int32_t styleId;
    int32_t textId;
    DrDbTextEntity* (*create)(DrDbBlock*);
};

// Each lambda widens the result of its Create to the base pointer, which lets one function pointer
// type serve all rows; a further kind is tested by adding a row.
const Kind kKinds[] = {
    {kEntText, 5401, 5402, [](DrDbBlock* b) -> DrDbTextEntity* { return DrDbText::Create(b); }},
    {kEntTextWin, 5431, 5432, [](DrDbBlock* b) -> DrDbTextEntity* { return DrDbTextWin::Create(b); }},
    {kEntArcText, 5481, 5482, [](DrDbBlock* b) -> DrDbTextEntity* { return DrDbArcText::Create(b); }},
    {kEntMText, 5451, 5452, [](DrDbBlock* b) -> DrDbTextEntity* { return DrDbMText::Create(b); }},
};

TEST_F(TextKindsTest, EveryKindTakesItsStyleAlikeAndCountsItUsed) {
    // Fills in the links that FindEntityLinks looks up below.
    RegisterEntityRecordLinks();
    DrDbTextStyle* other = AddStyle(u"Other", SquareFontImage());
    ASSERT_NE(style->GetSerial(), other->GetSerial());
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.type);
        DrDbTextEntity* t = k.create(&block);
        block.AddEntity(t);
        // The style is named Squares, so names match without regard to case.
        EXPECT_TRUE(t->SetTextStyleByName(u"SQUARES"));
        EXPECT_EQ(t->GetTextStyle(), style);
        EXPECT_FALSE(t->SetTextStyleByName(u"None"));
        EXPECT_FALSE(t->SetTextStyleBySerial(-1));
        // A refused name or serial leaves the former style in place.
        EXPECT_EQ(t->GetTextStyle(), style);

        const DrEntityLinks* links = FindEntityLinks(k.type);
        ASSERT_TRUE(links && links->usedRecords);
        DrDbTableRecord* used[2] = {};
        ASSERT_EQ(links->usedRecords(*t, used, 2), 1);
        EXPECT_EQ(used[0], style);

        EXPECT_EQ(t->SetPropValue(k.styleId, DrPropValue::String(u"Other")), 1);
        EXPECT_EQ(t->GetTextStyle(), other);
        // An unknown name answers 0 where an accepted value answers 1.
        EXPECT_EQ(t->SetPropValue(k.styleId, DrPropValue::String(u"None")), 0);
        EXPECT_EQ(t->SetPropValue(k.styleId, DrPropValue::Handle(style)), 1);
        EXPECT_EQ(t->GetTextStyle(), style);
        EXPECT_TRUE(t->SetTextStyleBySerial(other->GetSerial()));
        EXPECT_EQ(t->GetTextStyle(), other);
        DrPropValue value;
        ASSERT_TRUE(t->GetPropValue(k.styleId, value));
        EXPECT_EQ(value.handleValue, other);
        EXPECT_EQ(value.stringValue, u"Other");
    }
}

TEST_F(TextKindsTest, EveryKindKeepsItsContentsAlike) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.type);
        DrDbTextEntity* t = k.create(&block);
        block.AddEntity(t);
        t->SetTextStyle(style);
        EXPECT_TRUE(t->IsBlank());
        EXPECT_EQ(t->SetPropValue(k.textId, DrPropValue::String(u"A\tB C")), 1);
        // The tab is dropped on the way in, the blank is kept.
        EXPECT_EQ(t->GetText(), u"AB C");
        EXPECT_FALSE(t->IsBlank());
        char16_t out[4] = {};
        ASSERT_TRUE(t->GetPropText(k.textId, out, 4));
        // Four units hold three characters and the closing zero, so the C is cut off.
        EXPECT_EQ(std::u16string(out), u"AB ");
        EXPECT_TRUE(t->SetPropText(k.textId, u"  "));
        // Blanks alone count as blank, yet they are stored and read back unchanged.
        EXPECT_TRUE(t->IsBlank());
        DrPropValue value;
        ASSERT_TRUE(t->GetPropValue(k.textId, value));
        EXPECT_EQ(value.stringValue, u"  ");
    }
}

}  // namespace
