// The browser under the Qt back-end (QT_QPA_PLATFORM=offscreen) in a host
// window standing in for the main window, grabbed and saved as
// browser-window.png in the test build folder for people to look at.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "core/os.h"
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

}  // namespace
