// One line of text for other entities: line length, glyphs along an angle,
// and point labels drawn through it.
#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "database/styles/DrDbPntStyle.h"
#include "entities/shapes/DrDbPoint.h"

#include <memory>

using namespace texttest;

namespace {

using TextLineTest = TextFixture;

TEST_F(TextLineTest, LineAlongItsAngle) {
    EXPECT_DOUBLE_EQ(TextLineLength(style, u"AB", 2.0, 0.5), 2.0 * 0.5 * (0.8 + 0.6));
    CDispBuffer& b = ItemBuffer();
    const double len = TextAddLine(b, style, u"A %%d", {1, 1}, 1.0, 1.0, kGePi / 2, 2);
    EXPECT_EQ(b.m_partCount, 2);  // "A" and the degree sign; the blank draws nothing
    EXPECT_DOUBLE_EQ(len, 0.8 + 0.5 + 0.8);  // the font lacks the degree sign: the box stands in
    EXPECT_PT(b.m_points[b.m_partSizes[0]], 1, 1 + 1.3);  // the second glyph starts up the line
}

TEST_F(TextLineTest, PointLabelsAreKeptAsTheRecordHoldsThemAndDrawnWithTheirStyle) {
    auto* pointStyle = new DrDbPntStyle(&drawing, nullptr, 1.0, style, 2.0, 1.0);
    pointStyle->SetId(drawing.NewId());
    pointStyle->SetName(u"Marks");
    drawing.GetTable(kTablePntStyle)->Add(pointStyle);
    auto* point = new DrDbPoint(&block, 0);
    block.AppendEntity(point);
    point->SetStyle(pointStyle);
    point->SetText(std::u16string(300, u'x').c_str());
    EXPECT_EQ(point->GetText().size(), DrDbPoint::kMaxFileLabel);

    InstallTextPointLabelPainter();
    point->SetText(u"AB");
    point->Regen();
    SetPointLabelPainter(nullptr);
    // Two glyphs 2 high from the label's start: the extents reach the ink end.
    const CGePoint start = point->GetLabelOffset();
    EXPECT_NEAR(point->GetExtents().xmax, start.x + 2.0 * (0.8 + 0.6), 1e-9);
    EXPECT_NEAR(point->GetExtents().ymax, start.y + 2.0, 1e-9);
}

TEST_F(TextLineTest, BlockReaderMakesTheTextClasses) {
    RegisterTextEntities();
    SetPointLabelPainter(nullptr);
    for (int16_t type : {kEntText, kEntTextWin, kEntArcText, kEntMText}) {
        const DrEntityCreator create = FindEntityClass(type);
        ASSERT_NE(create, nullptr);
        std::unique_ptr<DrDbEntity> e(create(&block));
        EXPECT_EQ(e->GetType(), type);
        EXPECT_EQ(e->HasFlag(kEntFlagTextKind), type != kEntTextWin);
    }
}

}  // namespace

#include "database/tables/DrDbSymbolTable.h"
#include "entities/text/DrDbArcText.h"
#include "entities/text/DrDbMText.h"
#include "entities/text/DrDbText.h"
#include "entities/text/DrDbTextWin.h"
#include "entities/text/TextCreate.h"
#include "geometry/GeAngle.h"

namespace {

TEST_F(TextLineTest, NewTextsTakeTheCurrentStyleQuietly) {
    style->SetHeight(3.5);
    style->SetWidthFactor(0.8);
    style->SetRotation(0.25);
    style->SetAlign(12);
    style->SetFlags(style->GetFlags() | kTextStyleBackward);
    drawing.GetTable(kTableTextStyle)->SetCurrentRecord(style);
    DrDbText* t = NewTextIn(&block);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetTextStyle(), style);
    EXPECT_DOUBLE_EQ(t->GetHeight(true), 3.5);
    EXPECT_DOUBLE_EQ(t->GetWidthFactor(true), 0.8);
    EXPECT_DOUBLE_EQ(t->GetRotation(), 0.25);
    EXPECT_EQ(t->GetAlign(), 12);
    EXPECT_TRUE(t->IsBackward());
    DrDbTextWin* w = NewTextWinIn(&block);
    EXPECT_EQ(w->GetAlign(), 0);  // fit does not exist for window texts
    DrDbArcText* a = NewArcTextIn(&block);
    EXPECT_DOUBLE_EQ(a->GetHeight(true), 3.5);
    DrDbMText* m = NewMTextIn(&block);
    EXPECT_TRUE(m->GetMirror());
    EXPECT_DOUBLE_EQ(m->GetCharHeight(true), 3.5);
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_EQ(block.CountEntities(), 4);
}

}  // namespace
