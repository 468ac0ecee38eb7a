// The built-in texts as the commands' checked formats find them.
#include <gtest/gtest.h>

#include <string>

#include "commands/framework/DrCommandText.h"
#include "environment/DrBuiltInText.h"
#include "commands/framework/DrCommandsHooks.h"

TEST(BuiltInTextTest, KeysFindTheirBuiltInTextsAndTheLookupIsInstalled) {
    EXPECT_EQ(std::u16string(FindBuiltInText(u"NOCMD_PRNPREVIEW")), u"Command is not available at 'Print Preview' mode");
    EXPECT_EQ(FindBuiltInText(u"NO_SUCH_KEY_AT_ALL"), nullptr);
    EXPECT_EQ(FindBuiltInText(nullptr), nullptr);
    // The last check compares addresses, not characters, so it passes only if GetBuiltInText hands
    // back the very pointer that FindBuiltInText gives.
    RegisterBuiltInTexts();
    EXPECT_EQ(GetBuiltInText(u"EDITBLOCK_EXIT"), FindBuiltInText(u"EDITBLOCK_EXIT"));
    // The hooks outlive this test, so the lookup is cleared for whatever runs next in the process.
    CommandsHooks().builtInText = nullptr;
}
