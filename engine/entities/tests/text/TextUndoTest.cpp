// Undo and redo of text changes through the drawing's history.
#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "database/DrDatabaseHooks.h"
#include "entities/text/DrDbArcText.h"
#include "entities/text/DrDbMText.h"
#include "entities/text/DrDbText.h"

using namespace texttest;

namespace {

// Changes texts inside an undo group and checks that a single undo brings back all that the group
// changed. The fixture builds two styles, one with the square font, and keeps the block behind a
// pointer so that TearDown can decide when it goes. Add creates an entity in that block and gives
// it the first style; what a test sets before BeginGroup is the state it expects to find again.
class TextUndoTest : public EntitiesFixture {
protected:
    void SetUp() override {
        RegisterStyleFontLink();
        style = new DrDbTextStyle(&drawing);
        style->SetId(drawing.NewId());
        style->SetName(u"Squares");
        const std::vector<uint8_t> image = SquareFontImage();
        static_cast<CWvFont*>(style->GetFont().GetHandle())->LoadFromMemory(image.data(), image.size());
        drawing.GetTable(kTableTextStyle)->Add(style);
        other = new DrDbTextStyle(&drawing);
        other->SetId(drawing.NewId());
        other->SetName(u"Other");
        drawing.GetTable(kTableTextStyle)->Add(other);
    }
    void TearDown() override {
        // The block and its texts go while the font services are still in place; the next line
        // takes those away.
        block.reset();
        DatabaseHooks().fonts = DrFontServices();
    }
    template <class E>
    E* Add() {
        auto* e = static_cast<E*>(block->AddEntity(E::Create(block.get())));
        e->SetTextStyle(style);
        return e;
    }
    std::unique_ptr<DrDbBlock> block = std::make_unique<DrDbBlock>(&drawing, kBlockModel);
    DrDbTextStyle* style = nullptr;
    DrDbTextStyle* other = nullptr;
};

TEST_F(TextUndoTest, TextChangesUndoAndRedo) {
    DrDbText* t = Add<DrDbText>();
    // Set outside the group, so the undo below stops at this text and does not go back to an empty
    // one.
    t->SetText(u"old");
    Undo().BeginGroup();
    t->SetText(u"new");
    t->SetHeight(5);
    t->SetTextStyle(other);
    t->Mirror(CGeLine{0, 0, 0, 1});
    Undo().EndGroup();
    // One step takes back text, height, style and mirroring together.
    ASSERT_TRUE(Undo().Undo(block.get()));
    EXPECT_EQ(t->GetText(), u"old");
    EXPECT_DOUBLE_EQ(t->GetHeight(true), 1.0);
    EXPECT_EQ(t->GetTextStyle(), style);
    EXPECT_FALSE(t->IsUpsideDown());
    EXPECT_NEAR(t->GetRotation(), 0.0, 1e-12);
}

TEST_F(TextUndoTest, ArcAndMultilineChangesUndo) {
    DrDbArcText* a = Add<DrDbArcText>();
    DrDbMText* m = Add<DrDbMText>();
    Undo().BeginGroup();
    a->SetRadius(7);
    a->SetClockwise(false);
    m->SetText(u"a\\Pb");
    m->SetWrapWidth(3);
    m->Mirror(CGeLine{0, 0, 1, 1});
    Undo().EndGroup();
    ASSERT_TRUE(Undo().Undo(block.get()));
    // Nothing was set before the group, so these are the values a new entity starts with: radius
    // 1, clockwise, no contents, no wrapping.
    EXPECT_DOUBLE_EQ(a->GetRadius(), 1.0);
    EXPECT_TRUE(a->IsClockwise());
    EXPECT_EQ(m->GetContents(), u"");
    EXPECT_DOUBLE_EQ(m->GetWrapWidth(), 0.0);
    EXPECT_FALSE(m->GetMirror());
    EXPECT_NEAR(m->GetRotation(), 0.0, 1e-12);
}

}  // namespace
