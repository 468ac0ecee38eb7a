// The dialog entry points: an entry that is not filled answers cancelled;
// a filled one is called with the caller's arguments and its answer is
// passed back.
#include <gtest/gtest.h>

#include <cstring>

#include "commands/framework/DrDialogEntries.h"
#include "commands/framework/DrCommandsHooks.h"

namespace {

// Drives the free dialog functions against the shared entry table in CommandsHooks(). The table is
// put back to its default state before and after each test, so a lambda installed by one test
// cannot answer in the next.
struct DialogEntriesTest : ::testing::Test {
    void SetUp() override { CommandsHooks().dialogEntries = {}; }
    void TearDown() override { CommandsHooks().dialogEntries = {}; }
};

}  // namespace

TEST_F(DialogEntriesTest, MissingEntriesAnswerAsCancelled) {
    char16_t name[8] = u"a.qdt";
    EXPECT_FALSE(RunOpenDrawingDialog(nullptr, name, 8));
    EXPECT_FALSE(RunSaveDrawingDialog(nullptr, name, 8, u""));
    EXPECT_FALSE(RunInputDialog(nullptr, {-1, -1}, u"c", u"p", name, 8));
    EXPECT_FALSE(RunLayersDialog(nullptr, nullptr));
    EXPECT_EQ(AskYesNoAll(nullptr, u"c", u"q"), kAnswerEscape);
    // The cancelled answer differs by function: false, kAnswerEscape, 2 or 0.
    EXPECT_EQ(RunRectArrayDialog(nullptr, nullptr), 2);
    EXPECT_EQ(RunPrintDialog(nullptr), 0);
    EXPECT_EQ(RunImageManager(nullptr), 2);
    RunOptionsDialog(nullptr);
    // Three of the calls above were handed this buffer; a cancelled dialog must leave its text
    // alone.
    EXPECT_EQ(std::u16string(name), u"a.qdt");
}

TEST_F(DialogEntriesTest, AFilledEntryIsCalledWithTheArgumentsAndAnswers) {
    // The lambdas capture nothing, so what they record has to live in statics.
    static std::u16string seenCaption;
    static size_t seenCapacity = 0;
    static int optionsRuns = 0;
    DrDialogEntries entries;
    entries.RunEditStringDialog = [](os::HWND, const char16_t* caption, char16_t* text, size_t capacity, bool) {
        seenCaption = caption;
        seenCapacity = capacity;
        // Four characters are the three letters and the closing zero, which ends the caller's
        // string after "new".
        std::memcpy(text, u"new", 4 * sizeof(char16_t));
        return true;
    };
    entries.AskYesNoAll = [](os::HWND, const char16_t*, const char16_t*) { return int32_t(kAnswerNoToAll); };
    entries.RunOptionsDialog = [](DrWindow*) { ++optionsRuns; };
    // The whole table is replaced by this assignment.
    CommandsHooks().dialogEntries = entries;

    char16_t text[16] = u"old";
    EXPECT_TRUE(RunEditStringDialog(nullptr, u"Input text string", text, 16, true));
    EXPECT_EQ(std::u16string(text), u"new");
    EXPECT_EQ(seenCaption, u"Input text string");
    EXPECT_EQ(seenCapacity, 16u);
    EXPECT_EQ(AskYesNoAll(nullptr, u"c", u"q"), kAnswerNoToAll);
    RunOptionsDialog(nullptr);
    EXPECT_EQ(optionsRuns, 1);
    // The others stay cancelled.
    EXPECT_FALSE(RunLinetypesDialog(nullptr));
}
