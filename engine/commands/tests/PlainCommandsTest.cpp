// The plain commands: each run reports event 212; the settings, find, undo,
// layout, toggle and string-file actions; the changes they make are one undo
// step each.
#include "CommandTestSupport.h"

#include <filesystem>

#include "base/CWvLangTable.h"
#include "commands/framework/CCmd_CMD1.h"
#include "commands/framework/DrPlainCommands.h"
#include "commands/input/DrWindowInput.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/undo/DrUndoList.h"
#include "edit/selection/DrSelection.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/create/DrRefTextCreate.h"
#include "entities/refs/DrDbBlockRef.h"
#include "sys/tests/temp_folder.h"
#include "ui/menu.h"
#include "view/DrWindowDefs.h"
#include "commands/framework/DrCommandsHooks.h"

namespace {

// Runs commands by id with the dialogs, menus and message boxes answered by script, then reads the
// command's result, the last message and the event log. Answers must be set before ExecuteCommand,
// because the command asks for them while it runs.
class PlainCommandsTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        UseEngineCaption();
        Listen({kEventPlainCommand});
        g_inputText.clear();
    }
    DrDbLine* Line(double x1, double y1, double x2, double y2) { return AddLine(model, {x1, y1}, {x2, y2}); }
    // Digits are plain ASCII, so widening them one by one gives the right UTF-16 text.
    static std::u16string IdText(const DrDbEntity* e) {
        const std::string digits = std::to_string(e->GetId());
        return std::u16string(digits.begin(), digits.end());
    }
    // The id must belong to a command derived from CBaseCmd, as the cast is used without a check.
    uint8_t ResultOf(int32_t id) const { return dynamic_cast<CBaseCmd*>(window->FindCommand(id))->Result(); }

    // The one-value input answers with g_inputText (cancelled when empty).
    static std::u16string g_inputText;
    // Starts from the entries already in force, so dialogs a test has set before keep their
    // answers. The text is static because the lambda captures nothing, and SetUp clears it because
    // it outlives a test.
    void AnswerInput() {
        DrDialogEntries entries = DialogEntries();
        entries.RunInputDialog = [](os::HWND, os::Point, const char16_t*, const char16_t*, char16_t* buffer,
                                    size_t capacity) {
            if (g_inputText.empty()) return false;
            g_inputText.copy(buffer, capacity - 1);
            // copy() writes no terminator. With room for 4, the text "abcdef" is cut to "abc" and
            // the zero goes to index 3.
            buffer[std::min(g_inputText.size(), capacity - 1)] = 0;
            return true;
        };
        CommandsHooks().dialogEntries = entries;
    }
    // Runs 105 and chooses item of its menu.
    void Find(os::UINT item, std::u16string text) {
        g_inputText = std::move(text);
        AnswerInput();
        os::script::ChooseFromNextMenu(item);
        EXPECT_TRUE(ExecuteCommand(*window, 105, 0));
    }
};
std::u16string PlainCommandsTest::g_inputText;

TEST_F(PlainCommandsTest, TheWindowMakesThePlainCommandsInOrderWithTheirNames) {
    const int32_t order[] = {101, 103, 102, 104, 105, 1011, 1012, 1015, 1016, 422, 425, 423, 424};
    int last = -1;
    for (int32_t id : order) {
        auto* cmd = dynamic_cast<CCmd_CMD1*>(window->FindCommand(id));
        ASSERT_NE(cmd, nullptr) << id;
        int at = 0;
        while (window->Commands().list[at].get() != cmd) ++at;
        // Positions must rise strictly, but other commands may stand between two of these.
        EXPECT_GT(at, last) << id;
        last = at;
    }
    EXPECT_EQ(dynamic_cast<CBaseCmd*>(window->FindCommand(104))->PromptKey(), u"CMD_SELOPTS");
    EXPECT_EQ(dynamic_cast<CBaseCmd*>(window->FindCommand(118))->Name(), u"SAVESTR");
    EXPECT_EQ(window->FindCommand(1014), nullptr);
}

TEST_F(PlainCommandsTest, OrthoTwiceRestoresTheModeAndEveryRunIsReported) {
    Listen({kEventPlainCommand, kEventOrtho});
    EXPECT_TRUE(ExecuteCommand(*window, 1016, 7));
    EXPECT_TRUE(window->IsOrtho());
    // The second run switches the mode back, so two runs give two ortho events and two plain ones
    // in the same log.
    EXPECT_TRUE(ExecuteCommand(*window, 1016, 7));
    EXPECT_FALSE(window->IsOrtho());
    EXPECT_EQ(Count(kEventOrtho), 2);
    ASSERT_EQ(Count(kEventPlainCommand), 2);
    for (const Raised& r : Log()) {
        // The log mixes both kinds of event, and only the plain ones carry the command's id and
        // its parameter, 7.
        if (r.id != kEventPlainCommand) continue;
        EXPECT_EQ(r.data.window, window);
        EXPECT_EQ(r.data.ints[1], 1016);
        EXPECT_EQ(r.data.ints[2], 7);
    }
    // Ids without an action only report.
    for (int32_t id : {117, 1011, 1012, 1015}) EXPECT_TRUE(ExecuteCommand(*window, id, 0));
    // The two ortho runs and the four here make 6.
    EXPECT_EQ(Count(kEventPlainCommand), 6);
}

TEST_F(PlainCommandsTest, SettingsDialogsAnswerOneWhenConfirmed) {
    DrDialogEntries entries;
    entries.RunGridSnapDialog = [](DrWindow*) { return true; };
    // The dialog works on a copy. Its change reaches the window because the answer is true, as the
    // check of the window's own tracking at the end shows.
    entries.RunPolarTrackingDialog = [](DrWindow*, DrPolarTrack* copy) {
        copy->SetOn(true);
        return true;
    };
    CommandsHooks().dialogEntries = entries;
    ExecuteCommand(*window, 101, 0);
    EXPECT_EQ(ResultOf(101), 1);
    ExecuteCommand(*window, 102, 0);  // cancelled
    EXPECT_EQ(ResultOf(102), 0);
    ExecuteCommand(*window, 103, 0);
    EXPECT_EQ(ResultOf(103), 1);
    EXPECT_TRUE(window->Aids().polar->IsOn());
}

TEST_F(PlainCommandsTest, KeyboardMoveKeepsAValueOutOfItsRange) {
    DrDialogEntries entries;
    entries.RunKeyboardMoveDialog = [](DrWindow* w) {
        InputOf(*w).keyEdit = false;
        InputOf(*w).keyMoveStep = 0.5;
        // 50 degrees in radians, about 0.873, is the one value here that is out of range.
        InputOf(*w).keyRotateStep = 50.0 * 0.017453292519943295;
        InputOf(*w).keyScaleStep = 1.5;
        return true;
    };
    CommandsHooks().dialogEntries = entries;
    // Each step value is judged by itself: the rotation goes back to this one while the move and
    // scale steps keep what the dialog set.
    const double angle = InputOf(*window).keyRotateStep;
    ExecuteCommand(*window, 106, 0);
    EXPECT_FALSE(InputOf(*window).keyEdit);
    EXPECT_EQ(InputOf(*window).keyMoveStep, 0.5);
    EXPECT_EQ(InputOf(*window).keyRotateStep, angle);
    EXPECT_EQ(InputOf(*window).keyScaleStep, 1.5);
}

TEST_F(PlainCommandsTest, FindOnABlockOfErasedEntitiesOpensNoMenu) {
    // The block still holds an entity, but an erased one does not count, so the command stops with
    // its message before the menu.
    Line(0, 0, 10, 0)->SetErased(true);
    AnswerMessageBox();  // a menu without an answer would fail the test
    EXPECT_TRUE(ExecuteCommand(*window, 105, 0));
    EXPECT_EQ(lastMessage, u"DG_QS_NOENTS");
    EXPECT_EQ(ResultOf(105), 0);
}

TEST_F(PlainCommandsTest, FindByIdShowsTheEntitysBlockFirst) {
    Line(0, 0, 10, 0);
    DrDbBlock* other = drawing.GetBlockTable()->AddLayout(u"Sheet");
    DrDbLine* far = AddLine(other, {50, 50}, {60, 60});
    // Keeps a live entity in the sheet. Once far is erased the block would otherwise count as
    // empty, and the search would end before its menu.
    AddLine(other, {0, 0}, {1, 1});
    // The leading blank must not spoil the number. The window shows the model at first and has to
    // switch to the sheet.
    Find(1, u" " + IdText(far));
    EXPECT_EQ(window->GetBlock(), other);
    EXPECT_TRUE(far->IsSelected());
    EXPECT_EQ(ResultOf(105), 1);

    // An erased entity is still found by its id, but gets a message of its own, unlike an id that
    // does not exist.
    far->SetErased(true);
    AnswerMessageBox();
    Find(1, IdText(far));
    EXPECT_EQ(lastMessage, u"Entity is deleted");
    EXPECT_EQ(ResultOf(105), 0);

    AnswerMessageBox();
    Find(1, u"99999");
    EXPECT_EQ(lastMessage, u"Not Found");
}

TEST_F(PlainCommandsTest, FindBlockReferencesReplacesTheSelection) {
    bool existed = false;
    DrDbBlock* door = drawing.GetBlockTable()->AddBlock(u"Door", &existed);
    AddLine(door, {0, 0}, {1, 1});
    DrDbLine* line = Line(0, 0, 10, 0);
    DrDbBlockRef* a = AddBlockRefUniform(model, door, {5, 5}, 1.0, 0.0);
    DrDbBlockRef* b = AddBlockRefUniform(model, door, {20, 5}, 1.0, 0.0);
    // Selected beforehand to show that the search replaces the selection and does not add to it.
    SelectEntity(*model, line, true);
    AnswerMessageBox();
    // The block is called Door, so the name is matched without regard to case.
    Find(2, u"door");
    EXPECT_EQ(lastMessage, u"2 entities have been found");
    EXPECT_FALSE(line->IsSelected());
    EXPECT_TRUE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    EXPECT_EQ(ResultOf(105), 1);

    AnswerMessageBox();
    Find(2, u"Window");
    EXPECT_EQ(lastMessage, u"Not Found");
}

TEST_F(PlainCommandsTest, LayoutsStopAtTheEnds) {
    DrDbBlock* sheet = drawing.GetBlockTable()->AddLayout(u"Sheet");
    ExecuteCommand(*window, 424, 0);  // model space is the first layout
    EXPECT_EQ(window->GetBlock(), model);
    ExecuteCommand(*window, 423, 0);
    EXPECT_EQ(window->GetBlock(), sheet);
    // The sheet is the last layout, so a further step stays there and does not wrap round to the
    // model.
    ExecuteCommand(*window, 423, 0);
    EXPECT_EQ(window->GetBlock(), sheet);
    ExecuteCommand(*window, 425, 0);
    EXPECT_EQ(window->GetBlock(), model);
}

TEST_F(PlainCommandsTest, UndoWithNothingToUndoSaysSoOnlyWhenAsked) {
    AnswerMessageBox();
    ExecuteCommand(*window, 304, 0);
    EXPECT_EQ(lastMessage, u"UNDO_EMPTY");
    lastMessage.clear();
    // This environment answers that undo messages are not wanted, so the empty list passes in
    // silence.
    DrPlainCommandEnvironment quiet;
    quiet.undoMessages = [] { return false; };
    CommandsHooks().plainEnvironment = quiet;
    ExecuteCommand(*window, 305, 0);  // a message without an answer would fail
    EXPECT_TRUE(lastMessage.empty());
    os::script::Reset();
}

TEST_F(PlainCommandsTest, ColourAndBlockScaleAreOneUndoStepEach) {
    DrDbLine* a = Line(0, 0, 10, 0);
    DrDbLine* b = Line(0, 5, 10, 5);
    const int32_t before = a->GetColor();
    SelectEntity(*model, a, true);
    SelectEntity(*model, b, true);
    DrDialogEntries entries;
    entries.RunColorDialog = [](os::HWND, DrWindow*, uint32_t* color, bool) {
        *color = 3;
        return true;
    };
    // The block scale dialog scales the block itself.
    entries.RunScaleBlockDialog = [](DrWindow* w) {
        w->GetBlock()->ScaleEntities({0, 0}, 2.0, 2.0);
        return true;
    };
    CommandsHooks().dialogEntries = entries;
    ExecuteCommand(*window, 503, 0);
    EXPECT_EQ(a->GetColor(), 3);
    EXPECT_EQ(b->GetColor(), 3);
    // Scaling by 2 about the origin takes the end of a from 10 to 20 and moves b from y = 5 to y =
    // 10.
    ExecuteCommand(*window, 113, 0);
    EXPECT_EQ(a->x2, 20.0);

    DrUndoList& undo = *drawing.GetUndoList();
    // Takes back the last command as a whole: both lines return to their size, while the colours
    // of the command before it stay.
    ASSERT_TRUE(undo.Undo(model));
    EXPECT_EQ(a->x2, 10.0);
    EXPECT_EQ(b->y1, 5.0);
    EXPECT_EQ(a->GetColor(), 3);
    // The second step restores both colours at once, though two entities were changed.
    ASSERT_TRUE(undo.Undo(model));
    EXPECT_EQ(a->GetColor(), before);
    EXPECT_EQ(b->GetColor(), before);
}

TEST_F(PlainCommandsTest, SaveStringsWritesTheOriginalFileInTheEngineFolder) {
    static os::testing::TempFolder folder;
    // The lambda below captures nothing and hands out a pointer into this string, so the string
    // must be static and stay unchanged while the command runs.
    static std::u16string engine;
    engine = folder.path().u16string();
    LangTable().Add(u"KEY", u"Text");
    DrPlainCommandEnvironment env;
    env.engineFolder = [] { return engine.c_str(); };
    CommandsHooks().plainEnvironment = env;
    AnswerMessageBox();
    ExecuteCommand(*window, 118, 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "DR_original.lng"));
    // Saving the original strings also leaves the table under the name English.
    EXPECT_EQ(std::u16string(LangTable().GetName()), u"English");
    EXPECT_EQ(lastMessage, u"Original strings have been saved into the file\n" + engine + u"/DR_original.lng");

    // This folder is never created, so the file cannot be opened for writing.
    engine = (folder / "missing").u16string();
    AnswerMessageBox();
    ExecuteCommand(*window, 118, 0);
    // rfind with position 0 finds the text only at the very start, so this checks the beginning
    // and leaves the path after it open.
    EXPECT_EQ(lastMessage.rfind(u"Can not write the file\n", 0), 0u);
    // The table is shared beyond this test, so the entry added above must not stay in it.
    LangTable().Clear();
}

}  // namespace
