// The browser under the Qt back-end (QT_QPA_PLATFORM=offscreen) in a host
// window standing in for the main window, grabbed and saved as
// browser-window.png in the test build folder for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <QImage>
#include <QString>

#include "core/os.h"
#include "ui/controls.h"
#include "testing/qt_test.h"
#include "tools/browser/CSteelSecWnd.h"

namespace {

using os::testing::CountColour;

TEST(QtBrowser, ShowsIconsAndRowsInTheRunningProgram) {
    ASSERT_TRUE(os::Initialize(os::BackendKind::Qt));
    const os::HWND host = os::testing::CreateHostWindow(u"Section browser", 40, 40, 620, 520);
    ASSERT_TRUE(host);
    {
        CSteelSecWnd browser;
        ASSERT_TRUE(browser.Create(nullptr, host, 10, 600, 500));
        browser.Resize(10, 600, 500);
        os::testing::Pump(300);

        const QImage picture = os::testing::GrabTopLevel(QStringLiteral("Section browser"));
        ASSERT_FALSE(picture.isNull());
        picture.save(QStringLiteral(FERRO_BROWSER_PICTURE_DIR "/browser-window.png"));
        EXPECT_GT(CountColour(picture, os::RGB(237, 236, 234)), 8000);      // the browser's background
        EXPECT_GT(CountColour(picture, os::RGB(240, 255, 255)), 6 * 3000);  // the visible icons' backgrounds
        EXPECT_GT(CountColour(picture, os::RGB(255, 20, 147)), 100);        // their outlines
        os::DestroyWindow(host);
    }
    os::Shutdown();
}

// What a user's pick sends: the new selection, then its notification.
void Choose(CSteelSecWnd& browser, os::HWND control, int index) {
    const bool combo = control == browser.DatabaseCombo();
    os::SendMessage(control, combo ? os::CB_SETCURSEL : os::LB_SETCURSEL, static_cast<os::WPARAM>(index), 0);
    os::SendMessage(browser.Window(), os::WM_COMMAND, os::MAKEWPARAM(os::GetDlgCtrlID(control), 1),
                    reinterpret_cast<os::LPARAM>(control));
}

// The texts the browser cuts with the list's rows from `top` in view.
void ExpectNothingCut(CSteelSecWnd& browser, os::HWND list, int top, const std::string& where) {
    os::SendMessage(list, os::LB_SETTOPINDEX, static_cast<os::WPARAM>(top), 0);
    for (const std::string& cut : os::testing::CutTexts(browser.Window())) ADD_FAILURE() << where << ": " << cut;
}

TEST(QtBrowser, EveryRowShowsWholeOrMarkedAtTheProgramsSizeAndMaximised) {
    ASSERT_TRUE(os::Initialize(os::BackendKind::Qt));
    const os::HWND host = os::testing::CreateHostWindow(u"Section browser", 40, 40, 340, 700);
    ASSERT_TRUE(host);
    {
        // The program's browser column at its default size and maximised
        // (as wide, higher).
        CSteelSecWnd browser;
        ASSERT_TRUE(browser.Create(nullptr, host, 10, 306, 380));
        const auto pages = [](os::HWND list) {
            os::Rect client{};
            os::GetClientRect(list, &client);
            const int row = static_cast<int>(os::SendMessage(list, os::LB_GETITEMHEIGHT, 0, 0));
            return std::max(1, client.Height() / std::max(row, 1));
        };
        const auto count = [](os::HWND list) { return static_cast<int>(os::SendMessage(list, os::LB_GETCOUNT, 0, 0)); };
        const char* const catalogues[] = {"AISC US", "AISC metric", "CISC"};
        for (const int height : {380, 640}) {
            browser.Resize(10, 306, height);
            os::testing::Pump(50);
            for (int catalogue = 0; catalogue < 3; ++catalogue) {
                Choose(browser, browser.DatabaseCombo(), catalogue);
                const std::string name = std::to_string(height) + " " + catalogues[catalogue];
                const int families = count(browser.FamilyList());
                for (int top = 0; top < families; top += pages(browser.FamilyList()))
                    ExpectNothingCut(browser, browser.FamilyList(), top,
                                     name + " families from " + std::to_string(top));
                // Every family's first section's properties, and its sections
                // from the first and from the longest designation; maximised,
                // where the lists are as wide, the first family's.
                for (int family = 0; family < families && (height == 380 || family == 0); ++family) {
                    Choose(browser, browser.FamilyList(), family);
                    const std::string at = name + " family " + std::to_string(family);
                    for (int top = 0; top < count(browser.PropertyList()); top += pages(browser.PropertyList()))
                        ExpectNothingCut(browser, browser.PropertyList(), top,
                                         at + " properties from " + std::to_string(top));
                    int longest = 0;
                    for (int row = 0; row < count(browser.SectionList()); ++row)
                        if (browser.SectionRowText(row).size() > browser.SectionRowText(longest).size()) longest = row;
                    for (const int top : {0, longest})
                        ExpectNothingCut(browser, browser.SectionList(), top,
                                         at + " sections from " + std::to_string(top));
                }
            }
        }
        os::DestroyWindow(host);
    }
    os::Shutdown();
}

}  // namespace
