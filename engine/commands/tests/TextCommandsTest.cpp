// The text commands run through ExecuteCommand with the event script. Their
// dialogs are answered through the dialog entry points by stand-ins that
// edit the temporary text and the on-screen switches as the dialogs do.
#include <gtest/gtest.h>

#include <functional>
#include <numbers>

#include "commands/annotate/CCmd_ATEXT.h"
#include "commands/annotate/CCmd_MTEXT.h"
#include "commands/annotate/CCmd_TEXT.h"
#include "commands/framework/DrArcTextOnScreen.h"
#include "commands/framework/DrTextOnScreen.h"
#include "commands/tests/CommandTestSupport.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/styles/DrDbTextStyleTable.h"
#include "database/undo/DrUndoList.h"
#include "entities/fonts/DrFontCatalogue.h"
#include "entities/text/DrDbArcText.h"
#include "entities/text/DrDbMText.h"
#include "entities/text/DrDbText.h"
#include "entities/text/DrDbTextWin.h"
#include "view/tests/WindowTestAccess.h"
#include "commands/framework/DrCommandsHooks.h"

namespace {

// What a dialog stand-in does at its n-th opening (0 first): false cancels.
using TextAnswer = std::function<bool(DrDbText&, DrTextOnScreen&, int)>;
using TextWinAnswer = std::function<bool(DrDbTextWin&, DrTextOnScreen&, int)>;
using ArcTextAnswer = std::function<bool(DrDbArcText&, DrArcTextOnScreen&, int)>;
// The string edit dialog: the text it opens with in, the answer out.
using StringAnswer = std::function<bool(std::u16string&)>;

// Runs the text, TrueType text, arc text and multiline text commands from start to finish and
// checks the entities they leave in the drawing. A test first sets the answer its dialog will give
// and queues mouse, keyboard and check events, and then calls ExecuteCommand, which works through
// that queue. The dialog entries installed in the setup pass the temporary text and the on-screen
// switches to the answer; switches left on decide which picks the command still asks for. Answers,
// switches and the opening counter are static and therefore reset for each test.
class TextCommandsTest : public CommandTest {
public:
    void SetUp() override {
        CommandTest::SetUp();
        // The default has the picks switched on, which is why an answer that leaves the switches
        // alone leads to the full series of picks.
        TextOnScreenFlags() = {};
        TextWinOnScreenFlags() = {};
        ArcTextOnScreenFlags() = {};
        textAnswer() = nullptr;
        textWinAnswer() = nullptr;
        arcTextAnswer() = nullptr;
        stringAnswer() = nullptr;
        openings() = 0;
        DrDialogEntries entries;
        // With no answer set the dialog counts as cancelled, and the counter does not move,
        // because the call that raises it is never reached. Otherwise the answer gets the number
        // of earlier openings, 0 at the first. The window text and arc text entries share this
        // counter; the string dialog does not count.
        entries.RunTextDialog = [](DrWindow*, DrDbText* text) {
            return textAnswer() && textAnswer()(*text, TextOnScreenFlags(), openings()++);
        };
        entries.RunWindowTextDialog = [](DrWindow*, DrDbTextWin* text) {
            return textWinAnswer() && textWinAnswer()(*text, TextWinOnScreenFlags(), openings()++);
        };
        entries.RunArcTextDialog = [](DrWindow*, DrDbArcText* text) {
            return arcTextAnswer() && arcTextAnswer()(*text, ArcTextOnScreenFlags(), openings()++);
        };
        entries.RunEditStringDialog = [](os::HWND, const char16_t*, char16_t* text, size_t capacity, bool newLine) {
            EXPECT_TRUE(newLine);
            std::u16string value = text;
            // A cancelled dialog returns before the caller's buffer is written.
            if (!stringAnswer() || !stringAnswer()(value)) return false;
            // Copying adds no terminator, so room is kept for it and it is set on the next line.
            // With a capacity of 4, "abcdef" becomes "abc" with the zero at index 3.
            value.copy(text, capacity - 1);
            text[std::min(value.size(), capacity - 1)] = 0;
            return true;
        };
        CommandsHooks().dialogEntries = entries;
    }
    // The dialog entries capture nothing and so can reach the answer only through static storage.
    static TextAnswer& textAnswer() {
        static TextAnswer answer;
        return answer;
    }
    static TextWinAnswer& textWinAnswer() {
        static TextWinAnswer answer;
        return answer;
    }
    static ArcTextAnswer& arcTextAnswer() {
        static ArcTextAnswer answer;
        return answer;
    }
    static StringAnswer& stringAnswer() {
        static StringAnswer answer;
        return answer;
    }
    static int& openings() {
        static int n = 0;
        return n;
    }
    // Confirms with the contents; the switches as the user left them.
    static TextAnswer Confirm(const char16_t* contents) {
        return [contents](DrDbText& text, DrTextOnScreen&, int) {
            text.SetText(contents);
            return true;
        };
    }
    std::u16string CursorText() const { return window->Cursor().text; }
    CCmd_TEXT* Cmd() { return dynamic_cast<CCmd_TEXT*>(window->FindCommand(CCmd_TEXT::kId)); }
};

TEST_F(TextCommandsTest, WithNoOnScreenPickTheTextIsAddedAtOnce) {
    // A blank confirmation brings the dialog back.
    textAnswer() = [](DrDbText& text, DrTextOnScreen& screen, int n) {
        // Three blanks count as no text, so the dialog opens a second time, and the opening number
        // lets the answer differ.
        text.SetText(n == 0 ? u"   " : u"Label");
        text.SetPosition({50, 60});
        // With the switches off there is nothing to pick, and the text goes in at the dialog's own
        // position.
        screen = {false, false, false};
        return true;
    };
    EXPECT_TRUE(ExecuteCommand(*window, CCmd_TEXT::kId, 0));
    EXPECT_EQ(openings(), 2);
    auto texts = Visible<DrDbText>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_FALSE(texts[0]->IsHidden());
    EXPECT_EQ(texts[0]->GetText(), u"Label");
    EXPECT_EQ(texts[0]->GetPosition().x, 50.0);
    EXPECT_FALSE(model->GetEventsSuppressed());
    // A single undo step must take the whole command back.
    ASSERT_TRUE(drawing.GetUndoList()->Undo(model));
    EXPECT_TRUE(Visible<DrDbText>().empty());
}

TEST_F(TextCommandsTest, TheFirstRunPicksInsertionPointHeightAndRotation) {
    textAnswer() = Confirm(u"Abc");
    // Events are only queued here. Each check runs when ExecuteCommand reaches it, after the move
    // before it and ahead of the click after it.
    Move(100, 100).Check([&] { EXPECT_EQ(CursorText(), u"100.0, 100.0"); }).Click(100, 100);
    // The height is taken from the insertion point: 120 - 100 = 20.
    Move(100, 120).Check([&] { EXPECT_EQ(CursorText(), u"H=20.0"); }).Click(100, 120);
    // The angle is also measured from the insertion point and not from the height pick: (70, 70)
    // from (100, 100) gives 45 degrees, while from (100, 120) it would be about 35.5. The cursor
    // shows degrees, the entity stores radians.
    Move(170, 170).Check([&] { EXPECT_EQ(CursorText(), u"A=45.0"); }).Click(170, 170);
    ExecuteCommand(*window, CCmd_TEXT::kId, 0);
    auto texts = Visible<DrDbText>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetPosition().y, 100.0);
    EXPECT_DOUBLE_EQ(texts[0]->GetHeight(true), 20.0);
    EXPECT_NEAR(texts[0]->GetRotation(), std::numbers::pi / 4, 1e-12);
}

TEST_F(TextCommandsTest, RightClickReopensTheDialogWithThePicksStillToCome) {
    DrTextOnScreen reopened;
    textAnswer() = [&](DrDbText& text, DrTextOnScreen& screen, int n) {
        if (n == 0) {
            text.SetText(u"Abc");
            return true;
        }
        // The switches are copied before they are cleared, so the test sees what the command
        // passed in: position done, height and rotation still open.
        reopened = screen;
        screen = {false, false, false};
        return true;
    };
    Click(100, 100).RightClick(120, 120);
    ExecuteCommand(*window, CCmd_TEXT::kId, 0);
    EXPECT_FALSE(reopened.position);
    EXPECT_TRUE(reopened.height);
    EXPECT_TRUE(reopened.rotation);
    ASSERT_EQ(Visible<DrDbText>().size(), 1u);
    // The insertion point picked before the right click survives the second dialog.
    EXPECT_EQ(Visible<DrDbText>()[0]->GetPosition().x, 100.0);
}

TEST_F(TextCommandsTest, TheNextRunStartsWithTheLastTextAndItsSettings) {
    textAnswer() = [](DrDbText& text, DrTextOnScreen& screen, int) {
        text.SetText(u"First");
        text.SetAlign(4);
        text.SetRotation(0.5);
        // Leaves just the insertion point to be given, which the typed "10,20" supplies.
        screen = {true, false, false};
        return true;
    };
    Type(u"10,20");
    ExecuteCommand(*window, CCmd_TEXT::kId, 0);
    ASSERT_EQ(Visible<DrDbText>().size(), 1u);
    EXPECT_EQ(Visible<DrDbText>()[0]->GetPosition().y, 20.0);

    std::u16string shown;
    int align = -1;
    double rotation = 0.0;
    // Starts all false, so a true position switch can only come from the settings kept from the
    // first run.
    DrTextOnScreen switches{false, false, false};
    textAnswer() = [&](DrDbText& text, DrTextOnScreen& screen, int) {
        shown = text.GetText();
        align = text.GetAlign();
        rotation = text.GetRotation();
        switches = screen;
        // Cancelling is enough here, since the values were taken when the dialog opened.
        return false;
    };
    ExecuteCommand(*window, CCmd_TEXT::kId, 0);
    EXPECT_EQ(shown, u"First");
    EXPECT_EQ(align, 4);
    EXPECT_DOUBLE_EQ(rotation, 0.5);
    EXPECT_TRUE(switches.position);
    EXPECT_FALSE(switches.height);
    // The cancelled run leaves nothing.
    EXPECT_EQ(model->CountEntities(), 1);
}

TEST_F(TextCommandsTest, EscapeAfterTheInsertionPointGivesTheIdBack) {
    textAnswer() = Confirm(u"Abc");
    const uint64_t nextId = drawing.GetNextId();
    Click(100, 100).Key(os::VK_ESCAPE);
    ExecuteCommand(*window, CCmd_TEXT::kId, 0);
    EXPECT_EQ(model->CountEntities(), 0);
    // The temporary text took an id when the command started; cancelling has to return it, or each
    // abandoned run would leave a gap.
    EXPECT_EQ(drawing.GetNextId(), nextId);
    EXPECT_FALSE(model->GetEventsSuppressed());
}

TEST_F(TextCommandsTest, TypedHeightAndRotation) {
    textAnswer() = Confirm(u"Abc");
    // A height of 0 or less and a point where a value is wanted are ignored.
    Type(u"40,50").Type(u"-3").Type(u"0").Type(u"1,1").Check([&] { EXPECT_TRUE(Cmd()->pending.height); });
    // The typed angle is in degrees: 90 is stored as pi / 2.
    Type(u"7").Type(u"90");
    ExecuteCommand(*window, CCmd_TEXT::kId, 0);
    auto texts = Visible<DrDbText>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetPosition().x, 40.0);
    EXPECT_DOUBLE_EQ(texts[0]->GetHeight(true), 7.0);
    EXPECT_NEAR(texts[0]->GetRotation(), std::numbers::pi / 2, 1e-12);
}

TEST_F(TextCommandsTest, AlignedAndFitTextsTakeTheirBaseLine) {
    textAnswer() = [](DrDbText& text, DrTextOnScreen&, int) {
        text.SetText(u"Base");
        text.SetAlign(kTextAligned);
        return true;
    };
    // The pointer is fetched once and read during both runs, so it has to be the same command
    // object that ExecuteCommand works with.
    auto* cmd = Cmd();
    // Base-line start, height, base-line end.
    Move(20, 20).Check([&] { EXPECT_EQ(CursorText(), u"1: 20.0, 20.0"); }).Click(20, 20);
    // Aligned text has its own order of steps, and the base line's end takes the place of the
    // rotation pick.
    Check([&] { EXPECT_EQ(cmd->CurrentStep(), int32_t(CCmd_TEXT::Step::AlignedHeight)); }).Type(u"5");
    Check([&] { EXPECT_EQ(cmd->CurrentStep(), int32_t(CCmd_TEXT::Step::BaseEnd)); }).Click(120, 20);
    ExecuteCommand(*window, CCmd_TEXT::kId, 0);
    auto texts = Visible<DrDbText>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetSecondPoint().x, 120.0);

    // Fit without the insertion-point pick: the dialog's point is the last
    // point, so a relative point measures from it.
    textAnswer() = [](DrDbText& text, DrTextOnScreen& screen, int) {
        text.SetAlign(kTextFit);
        text.SetPosition({30, 40});
        screen = {false, false, false};
        return true;
    };
    Move(90, 40).Check([&] {
        EXPECT_EQ(cmd->CurrentStep(), int32_t(CCmd_TEXT::Step::BaseEnd));
        // Compares the first 20 characters, up to "A=0.", and leaves the remaining digits and the
        // width value open.
        EXPECT_EQ(CursorText().substr(0, 20), u"2: 90.0, 40.0 [ A=0.");
        EXPECT_NE(CursorText().find(u"W="), std::u16string::npos);
    });
    // Measured from the dialog's point (30, 40), so the base line ends at x = 30 + 50 = 80.
    Type(u"@50,0");
    ExecuteCommand(*window, CCmd_TEXT::kId, 0);
    texts = Visible<DrDbText>();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1]->GetText(), u"Base");
    EXPECT_DOUBLE_EQ(texts[1]->GetSecondPoint().x, 80.0);
}

TEST_F(TextCommandsTest, TrueTypeTextNeedsATrueTypeStyle) {
    UseEngineCaption();
    AnswerMessageBox();
    textWinAnswer() = [](DrDbTextWin& text, DrTextOnScreen& screen, int) {
        text.SetText(u"Win");
        screen = {true, false, false};
        return true;
    };
    ExecuteCommand(*window, CCmd_TEXTW::kId, 0);
    EXPECT_EQ(lastMessage, u"TEXT_NOTTFONT");
    // The style is checked before the dialog, so the user is not asked for a text that could not
    // be added.
    EXPECT_EQ(openings(), 0);
    EXPECT_EQ(model->CountEntities(), 0);

    DrDbTextStyleTable* styles = drawing.GetTextStyleTable();
    // The new TrueType style also has to be made current, as the command looks at the current
    // style.
    styles->SetCurrent(styles->AddStyle(u"Sans", u"DejaVu Sans", true));
    // Typed points are no input of the TrueType text; the pick is.
    Type(u"5,5").Click(60, 70);
    ExecuteCommand(*window, CCmd_TEXTW::kId, 0);
    auto texts = Visible<DrDbTextWin>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetText(), u"Win");
    EXPECT_EQ(texts[0]->GetPosition().x, 60.0);
    EXPECT_FALSE(texts[0]->IsHidden());
}

// ---- Arc text ----

// The arc text dialog: contents, centre (100, 100), radius 50 at angle 0,
// and the on-screen switches given.
ArcTextAnswer ArcText(const char16_t* contents, DrArcTextOnScreen switches) {
    // The second switch asks for the radius, the third for the angle and the fourth for the
    // height. The switches are captured by value, so the returned answer does not depend on the
    // caller's copy.
    return [contents, switches](DrDbArcText& text, DrArcTextOnScreen& screen, int) {
        text.SetText(contents);
        text.SetCenter({100, 100});
        text.SetRadius(50);
        text.SetAngle(0);
        screen = switches;
        return true;
    };
}

TEST_F(TextCommandsTest, ArcTextHeightFromTheArcPoint) {
    // The rubber band draws the text in the built-in stroke font.
    DrFontCatalogue::Get().Init();
    ASSERT_TRUE(LoadBuiltInFonts());
    drawing.GetTextStyleTable()->UpdateAllFonts();
    arcTextAnswer() = ArcText(u"Arc", {false, false, false, true});
    Move(150, 120).Check([&] {
        // The arc point is the centre plus the radius at angle 0, (150, 100), so the cursor at
        // (150, 120) gives a height of 20.
        EXPECT_EQ(CursorText(), u"H=20.0");
        const os::DcRecording rec = RubberBand({150, 120});
        // The checks below index back from the end of the recording, so a short one must stop here
        // first.
        ASSERT_GE(rec.calls.size(), 7u);
        // The text on its arc, then the marks: the centre cross with a solid
        // pen, the circle dotted on a transparent background.
        const os::DcCall& circle = rec.calls.back();
        EXPECT_EQ(circle.pen.lopnStyle, os::PS_DOT);
        EXPECT_EQ(circle.bkMode, os::TRANSPARENT);
        // The circle is the last call and the cross takes the four before it, starting with a move
        // to 2 pixels left of the centre.
        const os::DcCall& cross = rec.calls[rec.calls.size() - 5];
        EXPECT_EQ(cross.op, os::DcOp::MoveToEx);
        EXPECT_EQ(cross.pen.lopnStyle, os::PS_SOLID);
        EXPECT_EQ(cross.points[0].x, PixelOf(100, 100).x - 2);
        // More calls than the marks need shows that the text itself was drawn.
        EXPECT_GT(rec.calls.size(), 7u);
    });
    Click(150, 120);
    ExecuteCommand(*window, CCmd_ATEXT::kId, 0);
    auto texts = Visible<DrDbArcText>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_DOUBLE_EQ(texts[0]->GetHeight(true), 20.0);
    EXPECT_FALSE(texts[0]->IsHidden());
}

TEST_F(TextCommandsTest, ANegativeTypedArcTextHeightWritesCounterClockwise) {
    arcTextAnswer() = ArcText(u"Arc", {false, false, false, true});
    // Zero and a non-number are refused, and the command must still be running afterwards.
    Type(u"0").Type(u"x").Check([&] { EXPECT_TRUE(dynamic_cast<CCmd_ATEXT*>(GetRunningCommand(*window))); });
    // The sign sets the direction alone; the stored height is its absolute value, 5.
    Type(u"-5");
    ExecuteCommand(*window, CCmd_ATEXT::kId, 0);
    auto texts = Visible<DrDbArcText>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_DOUBLE_EQ(texts[0]->GetHeight(true), 5.0);
    EXPECT_FALSE(texts[0]->IsClockwise());
}

TEST_F(TextCommandsTest, ArcTextPicksCentreRadiusAndAngleThenHeight) {
    arcTextAnswer() = [](DrDbArcText& text, DrArcTextOnScreen&, int) {
        text.SetText(u"Round");
        return true;
    };
    // One pick sets both values: (100, 150) lies 50 from the centre, straight above it, hence
    // R=50.0 and A=90.0.
    Click(100, 100).Move(100, 150).Check([&] { EXPECT_EQ(CursorText(), u"R=50.0  A=90.0"); }).Click(100, 150);
    // The height measures from the arc point, now the last point.
    Check([&] {
        CGePoint last;
        ASSERT_TRUE(GetLastPoint(*window, last));
        EXPECT_NEAR(last.y, 150.0, 1e-9);
    });
    Type(u"3");
    ExecuteCommand(*window, CCmd_ATEXT::kId, 0);
    auto texts = Visible<DrDbArcText>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetCenter().x, 100.0);
    EXPECT_DOUBLE_EQ(texts[0]->GetRadius(), 50.0);
    EXPECT_NEAR(texts[0]->GetAngle(), std::numbers::pi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(texts[0]->GetHeight(true), 3.0);

    // The next run starts with the last text; an empty confirmed text is
    // dropped rather than asked for again.
    std::u16string shown;
    arcTextAnswer() = [&](DrDbArcText& text, DrArcTextOnScreen& screen, int) {
        shown = text.GetText();
        // This differs from the plain text command, which opens its dialog again for blank
        // contents.
        text.SetText(u"");
        screen = {false, false, false, false};
        return true;
    };
    const uint64_t nextId = drawing.GetNextId();
    // The counter still holds the first run's opening and is set back so that exactly one can be
    // expected.
    openings() = 0;
    ExecuteCommand(*window, CCmd_ATEXT::kId, 0);
    EXPECT_EQ(shown, u"Round");
    EXPECT_EQ(openings(), 1);
    EXPECT_EQ(Visible<DrDbArcText>().size(), 1u);
    // Dropping the empty text gives its id back, just as cancelling does.
    EXPECT_EQ(drawing.GetNextId(), nextId);
}

TEST_F(TextCommandsTest, TypedArcTextRadiusAndAngle) {
    // A radius alone takes a number above 0; the height then measures from
    // the arc point.
    arcTextAnswer() = ArcText(u"Arc", {false, true, false, true});
    Type(u"0").Type(u"10,10").Type(u"25").Check([&] {
        CGePoint last;
        ASSERT_TRUE(GetLastPoint(*window, last));
        EXPECT_DOUBLE_EQ(last.x, 125.0);
    });
    Type(u"4");
    ExecuteCommand(*window, CCmd_ATEXT::kId, 0);
    // An angle alone is read as a typed angle.
    arcTextAnswer() = ArcText(u"Arc", {false, false, true, false});
    Type(u"90");
    ExecuteCommand(*window, CCmd_ATEXT::kId, 0);
    auto texts = Visible<DrDbArcText>();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_DOUBLE_EQ(texts[0]->GetRadius(), 25.0);
    EXPECT_DOUBLE_EQ(texts[0]->GetHeight(true), 4.0);
    EXPECT_NEAR(texts[1]->GetAngle(), std::numbers::pi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(texts[1]->GetRadius(), 50.0);
}

// ---- Multiline text ----

TEST_F(TextCommandsTest, MultilineTextDraggedToTheUpperLeft) {
    // Switched on first, so that the command's turning it off and back on can be seen.
    DrWindowTestAccess::PaintOptions(*window).crosshair = true;
    std::vector<std::u16string> shown;
    stringAnswer() = [&](std::u16string& text) {
        shown.push_back(text);
        text = u"Two\nlines";
        return true;
    };
    // The cross-hair goes off once the first corner is set and has to return when the run ends.
    Click(200, 50).Check([&] { EXPECT_FALSE(window->PaintOptions().crosshair); });
    // The second corner is shown relative to the first: 100 - 200 = -100 and 150 - 50 = 100.
    Move(100, 150).Check([&] { EXPECT_EQ(CursorText(), u"@ -100.0, 100.0"); }).Click(100, 150);
    ExecuteCommand(*window, CCmd_MTEXT::kId, 0);
    EXPECT_TRUE(window->PaintOptions().crosshair);
    auto texts = Visible<DrDbMText>();
    ASSERT_EQ(texts.size(), 1u);
    // The position takes the smaller coordinate of the two corners on each axis, x = 100 and y =
    // 50, whichever way the box was dragged. The wrap width is the horizontal distance, 100,
    // without its sign.
    EXPECT_EQ(texts[0]->GetPosition().x, 100.0);
    EXPECT_EQ(texts[0]->GetPosition().y, 50.0);
    EXPECT_DOUBLE_EQ(texts[0]->GetWrapWidth(), 100.0);

    // The next dialog opens with the last text; a cancelled one still ends
    // the run, with nothing added.
    stringAnswer() = [&](std::u16string& text) {
        shown.push_back(text);
        return false;
    };
    const uint64_t nextId = drawing.GetNextId();
    Click(10, 10).Click(60, 60);
    ExecuteCommand(*window, CCmd_MTEXT::kId, 0);
    // Makes sure the dialog opened once in each run before the second entry is read.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], u"Two\nlines");
    EXPECT_EQ(Visible<DrDbMText>().size(), 1u);
    EXPECT_EQ(drawing.GetNextId(), nextId);
}

TEST_F(TextCommandsTest, EscapeAfterTheFirstMultilineCornerRestoresTheCrossHair) {
    DrWindowTestAccess::PaintOptions(*window).crosshair = true;
    // Leaving halfway must undo everything the first corner set up: the hidden cross-hair, the
    // temporary entity and the suppressed events.
    Click(20, 20).Key(os::VK_ESCAPE);
    ExecuteCommand(*window, CCmd_MTEXT::kId, 0);
    EXPECT_TRUE(window->PaintOptions().crosshair);
    EXPECT_EQ(model->CountEntities(), 0);
    EXPECT_FALSE(model->GetEventsSuppressed());
}

}  // namespace
