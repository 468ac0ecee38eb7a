// The status bar and progress functions headless: cells, texts and sizes of
// a status bar, and the one progress box with its owner, caption and steps.
#include <gtest/gtest.h>

#include "ApiTestSupport.h"
#include "core/headless.h"
#include "core/os.h"
#include "environment/DrDefaultStrings.h"
#include "view/panels/CStbText.h"
#include "view/panels/DrStatbar.h"

namespace {

// The shown progress box among the top-level windows, or null.
os::HWND FindProgressBox(os::HWND any) {
    // Starts at the first sibling of the given window, so the result does not depend on which
    // top-level window is passed. The class name is compared, not the caption, which differs
    // between the tests.
    for (os::HWND w = os::GetWindow(any, os::GW_HWNDFIRST); w; w = os::GetWindow(w, os::GW_HWNDNEXT)) {
        char16_t name[32] = {};
        os::GetClassName(w, name, 32);
        if (std::u16string(name) == u"ProgressBox") return w;
    }
    return nullptr;
}

// Gives each test a shown, active and focused host window at (40, 30), 641 wide; the centring
// check computes with these numbers. The session is a member, so it exists before SetUp makes the
// window and until after TearDown.
class StatbarProgressTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        os::WNDCLASSEX wc;
        wc.lpfnWndProc = &os::DefWindowProc;
        wc.lpszClassName = u"StatbarHost";
        os::RegisterClassEx(&wc);
        host = os::CreateWindowEx(0, u"StatbarHost", u"Host", os::WS_OVERLAPPEDWINDOW | os::WS_VISIBLE, 40, 30, 641,
                                  481, nullptr, nullptr, nullptr, nullptr);
        os::SetActiveWindow(host);
        os::SetFocus(host);
    }
    void TearDown() override {
        // The progress box is not held by the fixture. Deleting it here keeps a test that stopped
        // early from leaving its box to the next one; with no box the call just gives 0.
        drProgressDelete();
        ApiTest::TearDown();
    }
    os::headless::Session session;
    os::HWND host = nullptr;
};

TEST_F(StatbarProgressTest, StatusBarCellsTextsAndSize) {
    DrHandle bar = drCreateStatbar(host);
    ASSERT_NE(bar, nullptr);
    auto* b = static_cast<DrStatbar*>(bar);
    EXPECT_TRUE(os::IsWindow(b->GetWindow()));
    // A marker value: were one of the calls below to set the code, the check near the end would
    // see something other than 5.
    DrApiError::SetCode(5);
    EXPECT_EQ(drStatbarCell(bar, 1, 0), 1);
    EXPECT_EQ(drStatbarCell(bar, -1, 65), 1);  // ids are unsigned 32-bit numbers
    EXPECT_EQ(b->FindCell(1)->GetLeft(), 2);
    // -1 turned into an unsigned 32-bit number is 4294967295, and the cell is found under that
    // value.
    ASSERT_NE(b->FindCell(0xFFFFFFFFll), nullptr);
    EXPECT_EQ(drStatbarText(bar, 1, u"X: 10.5"), 1);
    EXPECT_EQ(std::u16string(b->FindCell(1)->GetText()), u"X: 10.5");
    EXPECT_EQ(drStatbarText(bar, 1, u""), 1);
    EXPECT_FALSE(b->FindCell(1)->HasText());
    EXPECT_EQ(drStatbarText(bar, 7, u"none"), 0);
    EXPECT_EQ(drStatbarResize(bar, 0, 400, 600, 3), 1);
    os::Rect r{};
    os::GetClientRect(b->GetWindow(), &r);
    EXPECT_EQ(r.bottom, 27);
    EXPECT_EQ(r.right, 600);
    EXPECT_EQ(drStatbarRedraw(bar), 1);

    int local = 0;
    EXPECT_EQ(drStatbarCell(&local, 1, 0), 0);
    EXPECT_EQ(drStatbarRedraw(nullptr), 0);
    EXPECT_EQ(DrApiError::Code(), 5);  // untouched by the status bar functions
    // Read before the deletion, since b must not be used once the bar is gone.
    const os::HWND window = b->GetWindow();
    EXPECT_EQ(drDeleteStatbar(bar), 1);
    EXPECT_FALSE(os::IsWindow(window));
    EXPECT_EQ(drDeleteStatbar(bar), 0);
}

TEST_F(StatbarProgressTest, ProgressBoxOnTheActiveWindowWithACaptionFromTheStrings) {
    SetDefaultStrings();
    EXPECT_EQ(drProgressInc(), 0);  // no box yet
    EXPECT_EQ(drProgressStart(0, 10), 1);
    EXPECT_EQ(drProgressDelete(), 0);

    ASSERT_EQ(drProgressCreate(nullptr, 300, 90, u"#LAYERS_ORDER"), 1);
    EXPECT_EQ(drProgressCreate(nullptr, 300, 90, u"second"), 0);
    const os::HWND box = FindProgressBox(host);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(os::GetWindowTextString(box), u"Layers Order");
    os::Rect r{};
    os::GetWindowRect(box, &r);
    // (641 - 300 + 1) >> 1 is 171, so left is 211; without the + 1 the odd remainder 341 would
    // round down to 170.
    EXPECT_EQ(r.left, 40 + ((641 - 300 + 1) >> 1));  // centred on the active window

    ASSERT_EQ(drProgressStart(0, 100), 1);
    int repaints = 0;
    for (int i = 0; i < 101; ++i) repaints += drProgressInc();
    EXPECT_EQ(repaints, 100);  // once per whole percent, 1 to 100
    EXPECT_EQ(drProgressSetPos(100), 0);  // the range end lies outside
    EXPECT_EQ(drProgressStart(0, 100), 1);
    EXPECT_EQ(drProgressSetPos(50), 1);
    EXPECT_EQ(drProgressSetText(u"#LAYERS_ORDER"), 1);

    // With the focus inside the box, its deletion has to hand it back to the host.
    os::SetFocus(box);
    EXPECT_EQ(drProgressDelete(), 1);
    EXPECT_FALSE(os::IsWindow(box));
    EXPECT_EQ(os::GetFocus(), host);
}

TEST_F(StatbarProgressTest, ABadCadWindowOwnerSetsTheErrorCode) {
    int local = 0;
    EXPECT_EQ(drProgressCreate(&local, 300, 90, u"x"), 0);
    EXPECT_EQ(DrApiError::Code(), 1);
    EXPECT_EQ(FindProgressBox(host), nullptr);
    // A native window owner leaves the code as it was.
    ASSERT_EQ(drProgressCreate(host, 300, 90, nullptr), 1);
    EXPECT_EQ(DrApiError::Code(), 1);
}

}  // namespace
