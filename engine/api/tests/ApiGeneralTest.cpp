/*
 * Exercises the API calls that report errors and results, and the box that asks the user for one
 * value. The tests put the shared state (error code, custom error text, result buffer, string
 * list) into a known condition, make a call, then read that state back. For the box, the fixtures
 * hook AnswerBox into ApiHooks().valueBox, so drDgGetValue reaches it instead of a real dialog.
 * AnswerBox records what it was given in the global g_box and replies from it, so g_box must be
 * reset before each test and filled before the call.
 */
#include <string>

#include "ApiTestSupport.h"
#include "core/constants.h"
#include "core/window.h"
#include "database/drawing/DrDrawing.h"
#include "view/DrWindowFrame.h"

namespace {

TEST_F(ApiTest, ErrorTextFollowsCodeOrCustomText) {
    PropSlots().SetString(u"left over");
    drGetErrorStr();
    EXPECT_EQ(std::u16string(drGetErrorStr()), u"");
    EXPECT_EQ(ResultText(), u"");

    // 12 and -1 have no text: after the text of 9 they must give an empty string, not the
    // preceding one.
    const struct { int32_t code; const char16_t* text; } cases[] = {
        {1, u"Wrong type of object"}, {3, u"User cancelled operation"}, {9, u"Unresolved hatch assoc"},
        {12, u""}, {-1, u""},
    };
    for (const auto& c : cases) {
        DrApiError::SetCode(c.code);
        const char16_t* text = drGetErrorStr();
        EXPECT_EQ(std::u16string(text), c.text) << c.code;
        // Its own buffer, with the same text in the result buffer.
        EXPECT_NE(text, PropSlots().stringValue);
        EXPECT_EQ(ResultText(), c.text);
        EXPECT_EQ(drGetErrorCode(), c.code);
    }

    // The code is still -1, which has no text, so the 254 characters kept of these 300 can only
    // come from the custom text. Clearing it brings the empty text of -1 back.
    const std::u16string longText(300, u'x');
    DrApiError::SetCustomText(longText.c_str());
    EXPECT_EQ(std::u16string(drGetErrorStr()), longText.substr(0, 254));
    // The custom text stays until something clears it.
    EXPECT_EQ(std::u16string(drGetErrorStr()).size(), 254u);
    DrApiError::ClearCustomText();
    EXPECT_EQ(std::u16string(drGetErrorStr()), u"");
}

TEST_F(ApiTest, ResultStringListIsEmpty) {
    EXPECT_EQ(drGetStr(0), 0);
    EXPECT_EQ(ResultText(), u"?");
    EXPECT_EQ(drGetStr(1), 0);
    EXPECT_EQ(ResultText(), u"?");
    EXPECT_EQ(drGetStr(-1), 1);
    EXPECT_EQ(drGetStr(7), 0);
    EXPECT_EQ(ResultText(), u"");

    ResultStrings().strings = {u"a", u"b"};
    // The calls depend on their order: 0 starts at the first string and 1 steps on, so 0, 1, 1
    // over two strings gives "a", "b", then 0 with "?".
    EXPECT_EQ(drGetStr(0), 1);
    EXPECT_EQ(ResultText(), u"a");
    EXPECT_EQ(drGetStr(1), 1);
    EXPECT_EQ(ResultText(), u"b");
    EXPECT_EQ(drGetStr(1), 0);
    EXPECT_EQ(ResultText(), u"?");
}

TEST_F(ApiTest, HelpWithoutViewerFailsAndKeepsCode) {
    // A code set beforehand shows that a failing drHelp neither clears nor replaces it.
    DrApiError::SetCode(5);
    EXPECT_EQ(drHelp(nullptr), 0);
    EXPECT_EQ(drHelp(u"topic.htm"), 0);
    EXPECT_EQ(drGetErrorCode(), 5);
}

// The one-value box answered by a test: what it was shown, what it answers.
struct BoxAnswer {
    int calls = 0;
    // False plays a cancel: AnswerBox then leaves the caller's text untouched.
    bool ok = true;
    std::u16string answer;
    std::u16string shownText, caption, prompt;
    DrValueBoxPlace place;
    os::HWND owner = nullptr;
};
BoxAnswer g_box;

bool AnswerBox(os::HWND owner, const DrValueBoxPlace& place, const char16_t* caption, const char16_t* prompt,
               std::u16string& text) {
    ++g_box.calls;
    g_box.owner = owner;
    g_box.place = place;
    g_box.caption = caption;
    g_box.prompt = prompt;
    // The text is both input and output, so it is copied before the answer overwrites it.
    g_box.shownText = text;
    if (g_box.ok) text = g_box.answer;
    return g_box.ok;
}

class ValueBox : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        g_box = BoxAnswer{};
        ApiHooks().valueBox = AnswerBox;
    }
};

TEST_F(ValueBox, RemembersConfirmedTextAndKeepsItOnCancel) {
    g_box.answer = u"12.5";
    EXPECT_EQ(drDgGetValue(nullptr, -1, -1, u"T", u"P"), 1);
    EXPECT_EQ(ResultText(), u"12.5");
    EXPECT_EQ(g_box.caption, u"T");
    EXPECT_EQ(g_box.prompt, u"P");
    EXPECT_EQ(g_box.shownText, u"");
    EXPECT_TRUE(g_box.place.centred);

    // A cancel must leave both the result buffer ("kept") and the remembered "12.5" alone; the
    // latter is offered as the initial text.
    PropSlots().SetString(u"kept");
    g_box.ok = false;
    EXPECT_EQ(drDgGetValue(nullptr, -1, -1, u"T", u"P"), 0);
    EXPECT_EQ(g_box.shownText, u"12.5");
    EXPECT_EQ(ResultText(), u"kept");
    EXPECT_EQ(ValueBoxText(), u"12.5");

    g_box.ok = true;
    g_box.answer = u"3";
    // AnswerBox assigns caption and prompt to strings, which needs non-null pointers, so
    // drDgGetValue must replace these nulls before calling the hook.
    EXPECT_EQ(drDgGetValue(nullptr, -1, -1, nullptr, nullptr), 1);
    EXPECT_EQ(g_box.shownText, u"12.5");
    EXPECT_EQ(ValueBoxText(), u"3");
}

TEST_F(ValueBox, PlacementFollowsTheCoordinates) {
    os::WNDCLASS wc;
    wc.lpfnWndProc = os::DefWindowProc;
    wc.lpszClassName = u"ApiTestOwner";
    os::RegisterClass(&wc);
    const os::HWND owner = os::CreateWindowEx(0, u"ApiTestOwner", u"", os::WS_POPUP, 100, 50, 300, 200,
                                              nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    DrApiError::SetCode(6);
    drDgGetValue(owner, 10, 20, u"", u"");
    EXPECT_EQ(g_box.owner, owner);
    EXPECT_FALSE(g_box.place.centred);
    os::Point client{10, 20};
    os::ClientToScreen(owner, &client);
    EXPECT_EQ(g_box.place.topLeft, client);

    // A single -1 is an ordinary coordinate and does not centre the box; here the point arrives
    // without the client-to-screen conversion.
    drDgGetValue(owner, -1, 20, u"", u"");
    EXPECT_EQ(g_box.place.topLeft, (os::Point{-1, 20}));

    drDgGetValue(owner, -1, -1, u"", u"");
    os::Rect rect;
    os::GetWindowRect(owner, &rect);
    EXPECT_TRUE(g_box.place.centred);
    EXPECT_EQ(g_box.place.centreOn, rect);
    // A native window leaves the error code alone.
    EXPECT_EQ(drGetErrorCode(), 6);
    os::DestroyWindow(owner);
}

TEST_F(ValueBox, DeadOrForeignHandleFailsWithWrongObject) {
    auto* drawing = new DrDrawing();
    void* foreign = drawing;
    EXPECT_EQ(drDgGetValue(foreign, -1, -1, u"", u""), 0);
    EXPECT_EQ(drGetErrorCode(), 1);
    delete drawing;
    // Reset so that the 1 checked below comes from the second call.
    DrApiError::SetCode(0);
    // A freed object is never read (the sanitizer would catch it).
    EXPECT_EQ(drDgGetValue(foreign, -1, -1, u"", u""), 0);
    EXPECT_EQ(drGetErrorCode(), 1);
    EXPECT_EQ(g_box.calls, 0);
}

class ValueBoxOnWindow : public ApiWindowTest {
protected:
    void SetUp() override {
        ApiWindowTest::SetUp();
        g_box = BoxAnswer{};
        ApiHooks().valueBox = AnswerBox;
    }
};

TEST_F(ValueBoxOnWindow, ALiveCadWindowOwnsTheBoxAndClearsTheCode) {
    // Unlike a native window, a CAD window as owner resets this code to 0.
    DrApiError::SetCode(6);
    g_box.answer = u"7";
    EXPECT_EQ(drDgGetValue(window, -1, -1, u"T", u"P"), 1);
    EXPECT_EQ(drGetErrorCode(), 0);
    EXPECT_EQ(g_box.owner, window->Frame().hwnd);
    os::Rect rect;
    os::GetWindowRect(window->Frame().hwnd, &rect);
    EXPECT_TRUE(g_box.place.centred);
    EXPECT_EQ(g_box.place.centreOn, rect);
    EXPECT_EQ(ResultText(), u"7");
}

}  // namespace
