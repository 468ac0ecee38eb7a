// The command line: history, prompts, submitted lines; shortcuts; host
// commands.
#include <gtest/gtest.h>

#include "commands/framework/CCmd_CUSTOM.h"
#include "commands/framework/DrCommandProps.h"
#include "commands/framework/DrCommandText.h"
#include "commands/framework/DrShortcuts.h"
#include "commands/input/DrWindowInput.h"
#include "commands/tests/CommandTestSupport.h"
#include "database/props/DrPropValue.h"
#include "database/tests/DatabaseTestSupport.h"
#include "commands/framework/DrCommandsHooks.h"

namespace {

class CommandLineTest : public CommandTest {
public:
    void SetUp() override {
        CommandTest::SetUp();
        line = static_cast<TestCmd*>(window->AddCommand(new TestCmd(window, 9202, u"CMD_DRAW")));
        line->SetName(u"DRAW");
        // One click finishes the command, so a test that runs it to its end queues a click
        // beforehand or calls Exit from a check.
        line->points = 1;
        // Only one key gets a text. Its three marks take a quote, the typed name and a quote, so
        // NOSUCH comes out as "NOSUCH" in quotes.
        CommandsHooks().builtInText = [](const char16_t* key) -> const char16_t* {
            return std::u16string_view(key) == u"UNKNOWN_COMMAND" ? u"Unknown command %c%s%c.  Press F1 for help."
                                                                  : nullptr;
        };
    }
    void TearDown() override {
        // The hook and the aliases belong to no window, so they would carry over into later tests
        // if they stayed set.
        CommandsHooks().builtInText = nullptr;
        ClearCommandAliases();
        CommandTest::TearDown();
    }
    TestCmd* line = nullptr;
};

TEST_F(CommandLineTest, HistoryDropsTheOldestLinesUpToALineBreak) {
    // 4090 units: lines of 9 characters and CR LF, the first break at 9.
    std::u16string history;
    while (history.size() + 11 <= 4090) history += history.empty() ? u"abcdefghi" : u"\r\nabcdefghi";
    // The loop stops at 9 + 371 * 11 = 4090 units, so the padding is empty here; it keeps the size
    // exact if the line length is changed.
    history += std::u16string(4090 - history.size(), u'x');
    InputOf(*window).history = history;
    AddHistoryLine(*window, u"0123456789");
    // The first break at or after index 11 is the one at 20.
    EXPECT_EQ(InputOf(*window).history, history.substr(22) + u"\r\n0123456789");
    // Breaks stand at 9, 20 and 31. Cutting after the one at 20 drops two whole lines, 22 units,
    // and 4068 left plus 12 new units make 4080.
    EXPECT_LE(InputOf(*window).history.size(), kHistoryLimit);

    InputOf(*window).history.clear();
    // An empty line adds nothing to an empty history, and the first real line gets no break in
    // front of it.
    AddHistoryLine(*window, u"");
    AddHistoryLine(*window, u"one");
    AddHistoryLine(*window, u"two");
    EXPECT_EQ(InputOf(*window).history, u"one\r\ntwo");
}

TEST_F(CommandLineTest, PromptsMoveTheShownLineIntoTheHistoryView) {
    os::HWND view = os::CreateWindowEx(0, u"EDIT", u"", os::WS_CHILD | os::ES_MULTILINE, 0, 0, 100, 100, host,
                                       nullptr, nullptr, nullptr);
    commandLine.historyView = view;
    AttachCommandWindow(*window, &commandLine);
    EXPECT_EQ(commandLine.prompt, u"Command:");
    commandLine.input = u"DRAW";
    // The old prompt, a space and the typed input become one history line before the new prompt
    // replaces them and the input is emptied.
    SetPrompt(*window, u"Start point:");
    EXPECT_EQ(InputOf(*window).history, u"Command: DRAW");
    EXPECT_EQ(commandLine.prompt, u"Start point:");
    EXPECT_EQ(commandLine.input, u"");
    EXPECT_EQ(std::u16string(InputOf(*window).lastPrompt), u"Start point:");
    char16_t text[64] = {};
    os::GetWindowText(view, text, 64);
    EXPECT_EQ(std::u16string(text), u"Command: DRAW");

    // Without a command-line window the text goes into the history directly.
    AttachCommandWindow(*window, nullptr);
    SetPrompt(*window, u"Next point:");
    // A null prompt leaves no line of its own in the history.
    SetPrompt(*window, nullptr);
    EXPECT_EQ(InputOf(*window).history, u"Command: DRAW\r\nNext point:");
}

// The prompt is set while no command line is attached, so only the window can have kept it.
// Attaching must then show that text and not the idle "Command:".
TEST_F(CommandLineTest, AttachingDuringACommandShowsItsLastPrompt) {
    AttachCommandWindow(*window, nullptr);
    Check([&] {
        SetPrompt(*window, u"End point:");
        AttachCommandWindow(*window, &commandLine);
        EXPECT_EQ(commandLine.prompt, u"End point:");
        line->Exit();
    });
    ExecuteCommand(*window, 9202, 0);
}

TEST_F(CommandLineTest, SubmittedLinesRunCommandsByNameOrAlias) {
    // The click has to be queued before the line is submitted, because ProcessTypedInput returns
    // only after the command's loop has ended.
    Click(1, 1);
    ProcessTypedInput(*window, u"draw");
    EXPECT_EQ(line->starts, 1);
    // Enter on an empty line repeats the last recorded command.
    Click(2, 2);
    ProcessTypedInput(*window, u"");
    EXPECT_EQ(line->starts, 2);
    AddCommandAlias(u"D", u"DRAW");
    Click(3, 3);
    ProcessTypedInput(*window, u"d");
    EXPECT_EQ(line->starts, 3);
    // An alias does not become a command name: typing d has just run DRAW, yet this lookup of D
    // finds nothing.
    EXPECT_EQ(FindCommandByName(*window, u"D", false), nullptr);

    ProcessTypedInput(*window, u"NOSUCH");
    EXPECT_NE(InputOf(*window).history.find(u"Unknown command \"NOSUCH\".  Press F1 for help."), std::u16string::npos);
    EXPECT_EQ(commandLine.prompt, u"Command:");

    // The window shows what is typed itself: a hidden command-line window,
    // or none, takes nothing away.
    commandLine.shown = false;
    Click(4, 4);
    ProcessTypedInput(*window, u"DRAW");
    EXPECT_EQ(line->starts, 4);
    AttachCommandWindow(*window, nullptr);
    Click(5, 5);
    ProcessTypedInput(*window, u"Draw");
    EXPECT_EQ(line->starts, 5);
}

// With no recorded command to repeat, the empty line is reported like an unknown name, which
// leaves nothing between the quotes.
TEST_F(CommandLineTest, EmptyLineWithoutRecentCommandsIsUnknown) {
    ProcessTypedInput(*window, u"");
    EXPECT_NE(InputOf(*window).history.find(u"Unknown command \"\"."), std::u16string::npos);
    EXPECT_EQ(line->starts, 0);
}

TEST_F(CommandLineTest, TextGoesToTheRunningCommand) {
    line->points = 0;
    // The line is submitted from inside the loop, so it reaches the command as text and is not
    // looked up as a name. With points at 0, Exit has to end the run.
    Check([&] {
        ProcessTypedInput(*window, u"12,3");
        line->Exit();
    });
    ExecuteCommand(*window, 9202, 0);
    ASSERT_EQ(line->texts.size(), 1u);
    EXPECT_EQ(line->texts[0], u"12,3");
}

TEST(ShortcutTest, DefaultsLookupAndLimits) {
    ClearShortcuts();
    SetDefaultShortcuts();
    // Setting the defaults again replaces equal key combinations, so the count stays at 18.
    SetDefaultShortcuts();
    EXPECT_EQ(CountShortcuts(), 18);
    int32_t id = 0, param = 0;
    // Modifiers must match exactly: Ctrl+Z is in the table, but adding Shift finds nothing.
    EXPECT_FALSE(FindShortcut('Z', true, kShortcutCtrl | kShortcutShift, id, param));
    ASSERT_TRUE(FindShortcut('Z', true, kShortcutCtrl, id, param));
    EXPECT_EQ(id, 304);
    ASSERT_TRUE(FindShortcut(os::VK_INSERT, false, kShortcutShift, id, param));
    EXPECT_EQ(id, 303);
    ASSERT_TRUE(FindShortcut('V', true, kShortcutCtrl, id, param));
    EXPECT_EQ(id, 303);
    EXPECT_FALSE(FindShortcut(os::VK_INSERT, false, 0, id, param));
    // Characters and key codes are kept apart, so V with Ctrl is found as a character but not as a
    // key code.
    EXPECT_FALSE(FindShortcut('V', false, kShortcutCtrl, id, param));

    ASSERT_TRUE(SetCharShortcut('E', 999));
    EXPECT_EQ(CountShortcuts(), 18);
    EXPECT_EQ(GetShortcut(0)->commandId, 999);

    // The second argument is the key code. A new one each time makes every call add an entry until
    // the table is full.
    for (int key = 0; CountShortcuts() < kMaxShortcuts; ++key) ASSERT_TRUE(SetKeyShortcut(0, 1000 + key, 1));
    EXPECT_FALSE(SetKeyShortcut(0, 5000, 1));
    // A full table refuses a new key but still accepts another command for a key it holds, as F1
    // does from the defaults.
    EXPECT_TRUE(SetKeyShortcut(0, os::VK_F1, 7));
    ASSERT_TRUE(FindShortcut(os::VK_F1, false, 0, id, param));
    EXPECT_EQ(id, 7);
    ClearShortcuts();
    EXPECT_EQ(CountShortcuts(), 0);
    // The table outlives the test, so the defaults are put back.
    SetDefaultShortcuts();
}

constexpr int32_t kEventCustomCommand = CCmd_CUSTOM::kEventId;

// Host commands report their progress through one event whose int0 holds the step. These tests
// read the steps in order and set the host's answer, which decides whether a command goes on.
class CustomCommandTest : public CommandTest {
public:
    // Adds a host command as drCreateCommand does: null for a duplicate id.
    CCmd_CUSTOM* CreateCustomCommand(DrWindow& w, int32_t id, const char16_t* key) {
        // The range is checked before the object is made, so a refused id raises no event. 30000
        // is refused and 30001 is the first accepted.
        if (id < CCmd_CUSTOM::kFirstId) return nullptr;
        // AddCommand takes over the object. For a duplicate id it deletes it and returns null, so
        // the pointer from new must not be kept.
        return static_cast<CCmd_CUSTOM*>(w.AddCommand(new CCmd_CUSTOM(&w, id, key)));
    }
    // The event-155 steps in order.
    std::vector<int32_t> Steps() const {
        std::vector<int32_t> steps;
        for (const Raised& r : Log())
            if (r.id == kEventCustomCommand) steps.push_back(r.data.int0);
        return steps;
    }
};

TEST_F(CustomCommandTest, CreationAndDuplicates) {
    Listen({kEventCustomCommand});
    EXPECT_EQ(CreateCustomCommand(*window, 30000, u"CMD_X"), nullptr);
    CCmd_CUSTOM* first = CreateCustomCommand(*window, 30001, u"CMD_X");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CreateCustomCommand(*window, 30001, u"CMD_Y"), nullptr);
    // The refused 30000 leaves no step. The first 30001 gives 1, and the duplicate gives 1 when
    // made and 2 when deleted.
    EXPECT_EQ(Steps(), (std::vector<int32_t>{1, 1, 2}));
    EXPECT_EQ(Log()[0].data.window, window);
    EXPECT_EQ(Log()[0].data.command, first);
    EXPECT_EQ(Log()[0].data.ints[1], 30001);
    EXPECT_EQ(window->FindCommand(30001), first);
}

TEST_F(CustomCommandTest, StartRunsOnlyWhenTheHostAnswers) {
    CCmd_CUSTOM* cmd = CreateCustomCommand(*window, 30002, u"CMD_X");
    ASSERT_NE(cmd, nullptr);
    SetEventsEnabled(false);
    EXPECT_TRUE(ExecuteCommand(*window, 30002, 4));
    SetEventsEnabled(true);
    Listen({kEventCustomCommand});
    EXPECT_TRUE(ExecuteCommand(*window, 30002, 4));
    // Without an answer from the host the start declines, so the finish step 4 follows the start
    // step 3 directly and no click is needed.
    EXPECT_EQ(Steps(), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(Log()[0].data.ints[2], 4);
    EXPECT_EQ(cmd->startMode, 4);

    Log().clear();
    Answers()[kEventCustomCommand] = 1;
    Click(10, 20).Check([&] {
        // The answer is withdrawn before Exit so that the remaining steps go unanswered.
        Answers().clear();
        cmd->Exit();
    });
    EXPECT_TRUE(ExecuteCommand(*window, 30002, 0));
    const std::vector<int32_t> steps = Steps();
    ASSERT_FALSE(steps.empty());
    // Only the first and last steps are fixed, since the loop may raise others in between.
    EXPECT_EQ(steps.front(), 3);
    EXPECT_EQ(steps.back(), 4);
    bool sawPoint = false;
    for (const Raised& r : Log())
        if (r.id == kEventCustomCommand && r.data.int0 == CCmd_CUSTOM::kStepButtonDown) {
            sawPoint = true;
            EXPECT_DOUBLE_EQ(r.data.doubles[1], 10.0);
            EXPECT_DOUBLE_EQ(r.data.doubles[2], 20.0);
        }
    EXPECT_TRUE(sawPoint);
}

// The event takes a plain function that cannot capture, so the test hands over its point through a
// global.
CGePoint g_hostPoint;
// The coordinates are written in both cases and only the answer differs: {7, 8} answers 1, {0, 5}
// answers 0 and must be ignored.
int32_t MovePoint(DrEventRecord* r) {
    if (r->data.int0 != CCmd_CUSTOM::kStepAdjustPoint) return 0;
    r->data.doubles[1] = g_hostPoint.x;
    r->data.doubles[2] = g_hostPoint.y;
    SetEventAnswer(g_hostPoint.x != 0.0 ? 1 : 0);
    return 0;
}

TEST_F(CustomCommandTest, AdjustPointTakesTheHostsPointOnlyWithAnAnswer) {
    CCmd_CUSTOM* cmd = CreateCustomCommand(*window, 30003, u"CMD_X");
    GetEventRecord(kEventCustomCommand)->SetProc(&MovePoint, 0, nullptr);
    CGePoint out{1, 1};
    g_hostPoint = {7, 8};
    ASSERT_TRUE(cmd->AdjustPoint({2, 3}, out, 1));
    EXPECT_EQ(out.x, 7.0);
    EXPECT_EQ(out.y, 8.0);
    g_hostPoint = {0, 5};
    // The preset shows whether a refused adjustment leaves the caller's point alone.
    out = {1, 1};
    EXPECT_FALSE(cmd->AdjustPoint({2, 3}, out, 1));
    EXPECT_EQ(out.x, 1.0);
}

TEST_F(CustomCommandTest, PropertiesOfHostCommands) {
    CCmd_CUSTOM* cmd = CreateCustomCommand(*window, 30004, u"CMD_X");
    DrPropValue v;
    v.intValue = 42;
    EXPECT_TRUE(PutCommandProp(*cmd, 2015, AsPut(v, kPropInt)));
    v.doubleValue = 2.5;
    EXPECT_TRUE(PutCommandProp(*cmd, 2029, AsPut(v, kPropDouble)));
    v.handleValue = window;
    EXPECT_TRUE(PutCommandProp(*cmd, 2030, AsPut(v, kPropHandle)));
    // A text that is too long is cut and not refused: 2000 characters go in and 1023 come back.
    std::u16string longText(2000, u'q');
    v.SetString(longText.c_str());
    EXPECT_TRUE(PutCommandProp(*cmd, 2040, AsPut(v, kPropString)));
    EXPECT_FALSE(PutCommandProp(*cmd, 2002, AsPut(v, kPropInt)));
    // Clearing the shared value ensures that the numbers read below come from the command and not
    // from the puts above.
    v.Clear();
    ASSERT_TRUE(GetCommandProp(*cmd, 2015, v));
    EXPECT_EQ(v.intValue, 42);
    ASSERT_TRUE(GetCommandProp(*cmd, 2029, v));
    EXPECT_EQ(v.doubleValue, 2.5);
    ASSERT_TRUE(GetCommandProp(*cmd, 2030, v));
    EXPECT_EQ(v.handleValue, window);
    ASSERT_TRUE(GetCommandProp(*cmd, 2040, v));
    EXPECT_EQ(std::u16string(v.stringValue).size(), 1023u);
    ASSERT_TRUE(GetCommandProp(*cmd, 2001, v));
    EXPECT_EQ(v.intValue, 30004);

    // An ordinary command lacks the host properties 2015 and 2040, but property 2003, its current
    // step, can be set on it too.
    TestCmd plain(window, 77);
    EXPECT_FALSE(GetCommandProp(plain, 2015, v));
    EXPECT_FALSE(PutCommandProp(plain, 2040, AsPut(v, kPropString)));
    v.intValue = 5;
    EXPECT_TRUE(PutCommandProp(plain, 2003, AsPut(v, kPropInt)));
    EXPECT_EQ(plain.CurrentStep(), 5);
}

}  // namespace
