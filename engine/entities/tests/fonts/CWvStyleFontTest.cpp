// The database's text styles and linetypes on the engine's own fonts.
#include <gtest/gtest.h>

#include "database/DrDatabaseHooks.h"
#include "database/drawing/DrDrawing.h"
#include "database/styles/DrDbLinetype.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/styles/DrDbTextStyleTable.h"
#include "database/tables/DrTableType.h"
#include "entities/fonts/CWvStyleFont.h"
#include "entities/fonts/DrFontCatalogue.h"

namespace {

// Ties text styles and linetypes to the engine's own fonts for the tests here. SetUp fills the
// loaded-font table and the catalogue before it registers the link through which styles ask for
// fonts, so a style made in a test can resolve its font at once.
class StyleFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        DrFontCatalogue::Get().Init();
        ASSERT_TRUE(LoadBuiltInFonts());
        BuildFontCatalogue();
        RegisterStyleFontLink();
    }
    void TearDown() override {
        // The hooks and the catalogue are shared by the whole process, so both go back to their
        // empty state, or later tests would inherit these fonts. The drawing d is destroyed after
        // this, with the hooks already cleared.
        DatabaseHooks().fonts = DrFontServices();
        DrFontCatalogue::Get().Init();
    }
    DrDrawing d;
};

TEST_F(StyleFontTest, StrokeAndTrueTypeStyles) {
    DrDbTextStyle simplex(&d);
    simplex.UpdateFont();
    EXPECT_TRUE(simplex.IsFontLoaded());
    EXPECT_FALSE(simplex.IsWindowsFont());
    ASSERT_TRUE(simplex.SetMonoWidth(1.5));
    // The style keeps its font as an opaque handle; with this link registered it points to a
    // CWvFont.
    EXPECT_EQ(static_cast<CWvFont*>(simplex.GetFont().GetHandle())->m_fixedAdvance, 1.5);

    DrDbTextStyle dejavu(&d);
    ASSERT_TRUE(dejavu.SetFont(u"DejaVu Sans", true));
    EXPECT_TRUE(dejavu.IsWindowsFont());
    EXPECT_TRUE(dejavu.IsSolidPossible());
    // DejaVu Sans: capitals about 0.6 of the cell, average width about half.
    EXPECT_GT(dejavu.GetCapHeightRatio(), 0.5);
    EXPECT_LT(dejavu.GetCapHeightRatio(), 0.8);
    EXPECT_GT(dejavu.GetAverageWidthRatio(), 0.3);
    EXPECT_LT(dejavu.GetAverageWidthRatio(), 0.7);
}

TEST_F(StyleFontTest, LinetypeTextStrokesFromTheStyleFont) {
    auto* style = new DrDbTextStyle(&d);
    style->SetId(d.NewId());
    style->SetName(u"Standard");
    style->UpdateFont();
    d.GetTextStyleTable()->Add(style);
    DrDbLinetype lt(&d);
    ASSERT_TRUE(lt.ParseDefinition(u"A,.5,-.2,[\"GAS\",STANDARD,S=.1,R=0.0,X=-0.1,Y=-.05],-.25"));
    // Element 0 is the dash of .5; element 1 is the gap of -.2 that carries the text in brackets.
    const DrLinetypeElement& e = lt.GetElement(1);
    EXPECT_GT(e.partCount, 2u);
    EXPECT_LE(e.PointCount(), DrLinetypeElement::kMaxPoints);
    // Three letters 0.1 high, moved 0.1 left: they end near 0.2.
    EXPECT_GT(e.strokeExtent, 0.1);
    EXPECT_LT(e.strokeExtent, 0.3);
}

}  // namespace
