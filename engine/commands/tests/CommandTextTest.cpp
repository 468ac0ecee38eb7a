// The helpers every command uses: language texts as formats only with the
// built-in text's conversions, and temporary entities dropped by identity.
#include <gtest/gtest.h>

#include "base/CWvLangTable.h"
#include "commands/framework/DrCommandText.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "entities/EntityClasses.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"
#include "commands/framework/DrCommandsHooks.h"

namespace {

const char16_t* BuiltIn(const char16_t* key) {
    const std::u16string k = key;
    if (k == u"MSG_COUNT") return u"%d entities in %s";
    if (k == u"MSG_PLAIN") return u"Done";
    return nullptr;
}

struct CommandTextTest : ::testing::Test {
    void SetUp() override {
        CommandsHooks().builtInText = &BuiltIn;
        LangTable().Clear();
    }
    void TearDown() override {
        CommandsHooks().builtInText = nullptr;
        LangTable().Clear();
    }
};

}  // namespace

TEST_F(CommandTextTest, ATranslatedTextWithOtherConversionsFallsBackToTheBuiltInOne) {
    char16_t out[64];
    LangTable().Add(u"MSG_COUNT", u"%d Objekte in %s");
    FormatLangText(out, 64, u"MSG_COUNT", 3, u"A");
    EXPECT_EQ(std::u16string(out), u"3 Objekte in A");

    LangTable().SetText(u"MSG_COUNT", u"%s%s%s%n");
    FormatLangText(out, 64, u"MSG_COUNT", 3, u"A");
    EXPECT_EQ(std::u16string(out), u"3 entities in A");

    // A key without a built-in text is shown as it is, never formatted.
    LangTable().Add(u"MSG_OTHER", u"%s%s");
    FormatLangText(out, 64, u"MSG_OTHER", 3);
    EXPECT_EQ(std::u16string(out), u"%s%s");
    EXPECT_EQ(GetCheckedFormat(u"MSG_OTHER"), nullptr);
    // A key the table lacks shows as itself, cut to the buffer.
    FormatLangText(out, 4, u"MSG_PLAIN");
    EXPECT_EQ(std::u16string(out), u"MSG");
}

TEST(CommandTempEntityTest, ATemporaryEntityIsDroppedByIdentityNotAsTheLastOne) {
    RegisterEntityClasses();
    DrDrawing drawing;
    drawing.Reset();
    DrDbBlock* block = drawing.GetModelSpace();
    DrDbEntity* temp = AddLine(block, {0, 0}, {1, 1});
    ASSERT_NE(temp, nullptr);
    const uint64_t tempId = temp->m_id;
    DrDbEntity* later = AddLine(block, {2, 2}, {3, 3});
    const uint64_t next = drawing.GetNextId();
    // Not the newest: it goes, the later entity stays and no id is given back.
    EXPECT_EQ(DropTempEntity(block, temp), next);
    EXPECT_EQ(block->GetLastEntity(), later);
    EXPECT_EQ(block->CountEntities(), 1);
    EXPECT_EQ(block->FindEntityById(tempId), nullptr);
    // The newest gives its id back.
    EXPECT_EQ(DropTempEntity(block, later), next - 1);
    EXPECT_EQ(block->CountEntities(), 0);
    // Gone already, or none: nothing happens.
    DrDbEntity* third = AddLine(block, {4, 4}, {5, 5});
    EXPECT_EQ(DropTempEntity(block, nullptr), 0u);
    EXPECT_EQ(block->CountEntities(), 1);
    (void)third;
}
