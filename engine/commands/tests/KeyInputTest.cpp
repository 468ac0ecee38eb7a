// Keys of the CAD window: shortcuts, the typed line, Tab boxes, quick edits
// of the selection and the navigation keys.
#include <gtest/gtest.h>

#include "base/CWvLangTable.h"
#include "commands/framework/DrNumberText.h"
#include "commands/framework/DrShortcuts.h"
#include "commands/input/DrKeyInput.h"
#include "commands/framework/DrPlainCommands.h"
#include "commands/input/DrWindowInput.h"
#include "core/backend.h"
#include "gdi/recorder.h"
#include "commands/tests/CommandTestSupport.h"
#include "database/undo/DrUndoList.h"
#include "edit/selection/DrSelection.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"
#include "geometry/GeAngle.h"
#include "commands/framework/DrCommandsHooks.h"

namespace {

std::u16string g_boxCaption;
std::u16string g_boxAnswer;
bool AnswerBox(os::HWND, os::Point, const char16_t* caption, char16_t* buffer, size_t capacity) {
    g_boxCaption = caption;
    if (g_boxAnswer.empty()) return false;
    g_boxAnswer.copy(buffer, capacity - 1);
    buffer[std::min(g_boxAnswer.size(), capacity - 1)] = 0;
    return true;
}

class KeyInputTest : public CommandTest {
public:
    void SetUp() override {
        CommandTest::SetUp();
        ClearShortcuts();
        SetDefaultShortcuts();
        DrPlainCommandEnvironment quiet;
        quiet.undoMessages = [] { return false; };
        CommandsHooks().plainEnvironment = quiet;
        Listen({kEventPlainCommand});
        lineCmd = static_cast<TestCmd*>(window->AddCommand(new TestCmd(window, 9202, u"CMD_DRAW")));
        lineCmd->SetName(u"DRAW");
        DrDialogEntries entries;
        entries.RunValueDialog = &AnswerBox;
        CommandsHooks().dialogEntries = entries;
        g_boxCaption.clear();
        g_boxAnswer.clear();
    }
    // A key press with modifiers held, delivered at once.
    void Press(os::UINT vk, std::initializer_list<os::UINT> held = {}) {
        for (os::UINT h : held) os::headless::KeyDown(h);
        os::headless::KeyPress(vk);
        for (os::UINT h : held) os::headless::KeyUp(h);
        os::headless::PumpMessages();
    }
    DrDbLine* Line(double x1, double y1, double x2, double y2) { return AddLine(model, {x1, y1}, {x2, y2}); }

    // Runs of the plain undo command (304).
    static int Undos() {
        int n = 0;
        for (const Raised& r : Log()) n += r.id == kEventPlainCommand && r.data.ints[1] == 304;
        return n;
    }
    TestCmd* lineCmd = nullptr;
};

TEST_F(KeyInputTest, ShortcutsMatchTheModifiersExactly) {
    Press('Z', {os::VK_CONTROL, os::VK_SHIFT});
    EXPECT_EQ(Undos(), 0);
    Press('Z', {os::VK_CONTROL});
    EXPECT_EQ(Undos(), 1);
    window->Change().Grid()->SetGridOn(false);
    Press(os::VK_F7);
    EXPECT_TRUE(window->Aids().grid->IsGridOn());
    Press(os::VK_F2);
    EXPECT_TRUE(window->IsOrtho());
    window->Change().Osnap()->SetModes(1);
    window->Change().Osnap()->SetOn(true);
    Press(os::VK_F3);
    EXPECT_FALSE(window->Aids().osnap->IsOn());
}

TEST_F(KeyInputTest, TypedCharactersAreUpperCasedAndSubmitted) {
    Press('D');
    EXPECT_EQ(std::u16string(window->Commands().input), u"D");
    Press('R');
    Press('A');
    Press('W');
    EXPECT_EQ(commandLine.input, u"DRAW");
    Press(os::VK_F5);  // no character, no shortcut
    EXPECT_EQ(std::u16string(window->Commands().input), u"DRAW");
    Click(1, 1).Click(2, 2).Check([&] { lineCmd->Exit(); });
    Press(os::VK_RETURN);
    EXPECT_EQ(lineCmd->starts, 1);
    EXPECT_EQ(window->Commands().input[0], 0);
    for (int i = 0; i < 70; ++i) Press('A');
    EXPECT_EQ(std::char_traits<char16_t>::length(window->Commands().input), kTypedLimit);
}

// Keys as a keyboard layout delivers them through the layer's input (the
// desktop's path): the key code and the character the layout typed, which
// the US key table would not give.
struct LayoutKey {
    os::UINT vk;
    char16_t ch;
    bool shift = false;
};

void TypeKeys(std::initializer_list<LayoutKey> keys) {
    for (const LayoutKey& k : keys) {
        if (k.shift) os::input::Key(os::VK_SHIFT, true);
        os::input::Key(k.vk, true, k.ch);
        os::input::Key(k.vk, false);
        if (k.shift) os::input::Key(os::VK_SHIFT, false);
    }
}

TEST_F(KeyInputTest, TheTypedLineTakesTheLayoutsTextAndShowsItWithoutACommandLineWindow) {
    AttachCommandWindow(*window, nullptr);
    os::DcRecording drawn;
    os::SetRecorderForNewDcs(&drawn);
    const auto promptBox = [&] {
        const auto texts = drawn.Of(os::DcOp::TextOut);
        return texts.empty() ? std::u16string() : texts.back()->text;
    };
    // Lower case, a wrong letter taken back with Backspace.
    TypeKeys({{'D', u'd'}, {'R', u'r'}, {'X', u'x'}, {os::VK_BACK, u'\b'}, {'A', u'a'}, {'W', u'w'}});
    os::headless::PumpMessages();
    EXPECT_EQ(std::u16string(window->Commands().input), u"DRAW");
    EXPECT_EQ(promptBox(), u" " + std::u16string(LangTable().GetText(u"COMMAND")) + u" DRAW ");
    // The running command takes the typed point: "@" typed with AltGr on the
    // key of 2 (German), digits typed with Shift (French), a symbol on a key
    // the US keys lack; Space submits.
    Check([&] {
        TypeKeys({{'2', u'@'},
                  {'1', u'1', true},
                  {'0', u'0', true},
                  {os::VK_OEM_PERIOD, u'.'},
                  {'5', u'5'},
                  {os::VK_OEM_COMMA, u','},
                  {'3', u'3'},
                  {os::VK_OEM_COMMA, u'<'},
                  {'9', u'9'},
                  {os::VK_PACKET, u'°'}});
    })
        .Check([&] {
            EXPECT_EQ(std::u16string(window->Commands().input), u"@10.5,3<9°");
            EXPECT_NE(promptBox().find(u"@10.5,3<9° "), std::u16string::npos) << "shown after the prompt";
            TypeKeys({{os::VK_SPACE, u' '}});
        })
        .Check([&] { lineCmd->Exit(); });
    TypeKeys({{os::VK_RETURN, u'\r'}});
    os::headless::PumpMessages();
    EXPECT_EQ(lineCmd->starts, 1);
    ASSERT_EQ(lineCmd->texts.size(), 1u);
    EXPECT_EQ(lineCmd->texts[0], u"@10.5,3<9°");
    // A name of no command is answered in the box until the next key.
    TypeKeys({{'N', u'n'}, {'O', u'o'}, {os::VK_RETURN, u'\r'}});
    os::headless::PumpMessages();
    const std::u16string notice = window->Commands().notice;
    EXPECT_FALSE(notice.empty());
    EXPECT_EQ(promptBox(), u" " + notice + u" ");
    // Escape empties the line, and the box goes with it; Ctrl with a letter
    // types nothing.
    TypeKeys({{'L', u'l'}});
    os::headless::PumpMessages();
    EXPECT_EQ(window->Commands().notice, u"");
    os::input::Key(os::VK_CONTROL, true);
    TypeKeys({{'Q', u'\x11'}});
    os::input::Key(os::VK_CONTROL, false);
    os::headless::PumpMessages();
    EXPECT_EQ(std::u16string(window->Commands().input), u"L");
    // Nor a key held with Ctrl whose character is no longer queued (a box the
    // key opened took it): the key table's letter stays out too.
    os::input::Key(os::VK_CONTROL, true);
    os::input::Key(os::VK_SHIFT, true);
    os::headless::PumpMessages();
    os::SendMessage(window->Frame().hwnd, os::WM_KEYDOWN, 'S', 0);
    os::input::Key(os::VK_SHIFT, false);
    os::input::Key(os::VK_CONTROL, false);
    os::headless::PumpMessages();
    EXPECT_EQ(std::u16string(window->Commands().input), u"L");
    drawn.Clear();
    TypeKeys({{os::VK_ESCAPE, u'\x1b'}});
    os::headless::PumpMessages();
    os::SetRecorderForNewDcs(nullptr);
    EXPECT_EQ(window->Commands().input[0], 0);
    EXPECT_FALSE(drawn.calls.empty()) << "the window shown again";
    EXPECT_TRUE(drawn.Of(os::DcOp::TextOut).empty());
}

TEST_F(KeyInputTest, TabOpensTheCommandBoxOrTheRunningCommandsBox) {
    g_boxAnswer = u"draw";
    Check([&] { lineCmd->Exit(); });
    Press(os::VK_TAB);
    EXPECT_EQ(g_boxCaption, u"CMD_BYTAB");
    EXPECT_EQ(lineCmd->starts, 1);

    g_boxAnswer = u"3,4";
    Check([&] {
        SetCursorText(*window, u"Next point");
        os::headless::KeyPress(os::VK_TAB);
    }).Check([&] { lineCmd->Exit(); });
    ExecuteCommand(*window, 9202, 0);
    ASSERT_EQ(lineCmd->texts.size(), 1u);
    EXPECT_EQ(lineCmd->texts[0], u"3,4");
    // The box of a running command is captioned with its cursor text.
    EXPECT_EQ(g_boxCaption, u"Next point");
}

TEST_F(KeyInputTest, SpaceReversesTheOneSelectedEntityInAnUndoGroup) {
    DrDbLine* line = Line(0, 0, 10, 0);
    SelectEntity(*model, line, true);
    Press(os::VK_SPACE);
    EXPECT_EQ(line->x1, 10.0);
    EXPECT_EQ(model->GetSelSet().GetCount(), 0);
    ASSERT_TRUE(drawing.GetUndoList()->Undo(model));
    EXPECT_EQ(line->x1, 0.0);
    ASSERT_TRUE(drawing.GetUndoList()->Redo(model));
    EXPECT_EQ(line->x1, 10.0);
}

TEST_F(KeyInputTest, ArrowsNudgeTheSelectionWithUndo) {
    DrDbLine* a = Line(0, 0, 10, 0);
    DrDbLine* b = Line(0, 5, 10, 5);
    SelectEntity(*model, a, true);
    SelectEntity(*model, b, true);
    Press(os::VK_RIGHT, {os::VK_SHIFT});
    EXPECT_NEAR(a->x1, 1.0, 1e-12);
    Press(os::VK_UP, {os::VK_CONTROL});
    EXPECT_NEAR(b->y1, 5.01, 1e-12);
    ASSERT_TRUE(drawing.GetUndoList()->Undo(model));
    ASSERT_TRUE(drawing.GetUndoList()->Undo(model));
    EXPECT_NEAR(a->x1, 0.0, 1e-12);
    EXPECT_NEAR(b->y1, 5.0, 1e-12);

    // With the keyboard edit off the arrows pan instead.
    InputOf(*window).keyEdit = false;
    const double left = window->Left();
    Press(os::VK_RIGHT);
    EXPECT_EQ(a->x1, 0.0);
    EXPECT_NE(window->Left(), left);
}

TEST_F(KeyInputTest, RotationNudgesTurnAboutTheStoredCentreThatMovesAlong) {
    DrDbLine* a = Line(0, 0, 10, 0);
    DrDbLine* b = Line(0, 0, 0, 4);
    SelectEntity(*model, a, true);
    SelectEntity(*model, b, true);
    InputOf(*window).keyRotateStep = kGePi / 4;
    // The stored centre is the lines' common start, not the bounds' middle.
    InputOf(*window).selectionCentre = {0.0, 0.0};
    Press(os::VK_RIGHT);
    EXPECT_NEAR(InputOf(*window).selectionCentre.x, InputOf(*window).keyMoveStep, 1e-12);
    Press(os::VK_PRIOR);
    Press(os::VK_PRIOR);
    const double x0 = InputOf(*window).keyMoveStep;
    EXPECT_NEAR(a->x1, x0, 1e-9);
    EXPECT_NEAR(a->y1, 0.0, 1e-9);
    EXPECT_NEAR(a->x2, x0, 1e-9);
    EXPECT_NEAR(a->y2, 10.0, 1e-9);
    // A stale centre outside the selection gives way to the bounds' middle.
    InputOf(*window).selectionCentre = {500.0, 500.0};
    Press(os::VK_NEXT);
    EXPECT_GT(InputOf(*window).selectionCentre.x, -10.0);
    EXPECT_LT(InputOf(*window).selectionCentre.x, 10.0);
}

TEST_F(KeyInputTest, QuickEditsWaitWhileACommandRuns) {
    DrDbLine* a = Line(0, 0, 10, 0);
    SelectEntity(*model, a, true);
    Check([&] {
        os::headless::KeyPress(os::VK_SPACE);
        os::headless::KeyPress(os::VK_RIGHT);
    }).Check([&] { lineCmd->Exit(); });
    ExecuteCommand(*window, 9202, 0);
    EXPECT_EQ(a->x1, 0.0);
    EXPECT_EQ(a->x2, 10.0);
}

TEST_F(KeyInputTest, TheHostMayTakeTheKey) {
    Listen({kEventKeyDown, kEventPlainCommand});
    Answers()[kEventKeyDown] = 1;
    Press('Z', {os::VK_CONTROL});
    EXPECT_EQ(Undos(), 0);
    // Ctrl itself came first.
    ASSERT_EQ(Count(kEventKeyDown), 2);
    EXPECT_EQ(Log()[1].data.ints[1], int32_t('Z'));
    EXPECT_EQ(Log()[1].data.ints[4], 1);
}

TEST_F(KeyInputTest, TheKeyEventGivesOnlyAPixelTheWindowHasSeen) {
    Listen({kEventKeyDown});
    const os::HWND hwnd = window->Frame().hwnd;
    const auto pixelOfLastKey = [&] {
        Press('S');
        return std::pair{Log().back().data.ints[5], Log().back().data.ints[6]};
    };
    // Before the pointer came in, after it moved inside, after it left.
    EXPECT_EQ(pixelOfLastKey(), std::pair(-1, -1));
    os::headless::MouseMove(hwnd, 12, 7);
    os::headless::PumpMessages();
    EXPECT_EQ(pixelOfLastKey(), std::pair(12, 7));
    os::headless::MouseLeave(hwnd);
    os::headless::PumpMessages();
    EXPECT_EQ(pixelOfLastKey(), std::pair(-1, -1));
}

TEST_F(KeyInputTest, EscapeEndsTheRunningCommand) {
    Key(os::VK_ESCAPE);
    ExecuteCommand(*window, 9202, 0);
    ASSERT_EQ(lineCmd->finishes.size(), 1u);
    EXPECT_EQ(lineCmd->finishes[0].endByEscape, 1);
}

}  // namespace
