// The terrain's progress window and properties dialog under the Qt back-end:
// what they paint is what the running program shows. Saves pictures of them
// in the test build folder (tin-progress.png, tin-props.png).
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QWidget>

#include "TinTestSupport.h"
#include "commands/DrCommandLayer.h"
#include "commands/framework/DrCommandRun.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/DrEngineDialogs.h"
#include "dialogs/params/DrTinTemplates.h"
#include "entities/EntityClasses.h"
#include "environment/DrBuiltInText.h"
#include "environment/DrDefaultStrings.h"
#include "tin/ProgressWnd.h"
#include "tin/TinFiles.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/qt/native.h"
#include "ui/script.h"
#include "testing/qt_test.h"
#include "view/DrWindow.h"

namespace {

using os::testing::Pump;

// Pixels of the picture darker than mid grey.
int DarkPixels(const QImage& image, const QRect& area) {
    int n = 0;
    // QRect::bottom() and right() name the last row and column inside the rectangle, hence the <=.
    // The checks against the picture's size let an area reach past its lower or right edge; a
    // negative top or left is not clipped.
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) ++n;
    return n;
}

// Each test gets a freshly started Qt back-end, an emptied terrain model and a host window to
// parent its own windows. TearDown undoes this in reverse, with Shutdown last because the window
// and script calls need the back-end.
class TinQt : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(os::Initialize(os::BackendKind::Qt));
        os::RegisterStandardControls();
        os::script::Reset();
        // A failure inside a dialog script is reported through this handler, so it fails the
        // running test.
        os::script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
        ResetTinModel();
        SetDefaultStrings();
        RegisterBuiltInTexts();
        RegisterEntityClasses();
        RegisterCommandLayer();
        RegisterEngineDialogs();
        RegisterTinLayer();
        host = os::testing::CreateHostWindow(u"Terrain host", 40, 40, 640, 480);
        ASSERT_TRUE(host);
    }
    void TearDown() override {
        os::DestroyWindow(host);
        // A script left over means its dialog never opened. This has to be asked before Reset
        // clears the scripts.
        EXPECT_TRUE(os::script::Unused().empty());
        os::script::Reset();
        os::script::SetFailureHandler(nullptr);
        ResetTinModel();
        os::Shutdown();
    }
    const QDir out{QStringLiteral(FERRO_TIN_SCREENSHOT_DIR)};
    os::HWND host = nullptr;
};

}  // namespace

TEST_F(TinQt, TheProgressWindowShowsItsLinesAndCancel) {
    ProgressWnd progress;
    ASSERT_TRUE(progress.Create(nullptr, host, u"Triangulation"));
    progress.SetTexts(u"Points: 1200", u"Triangles: 2300", u"Elapsed time: 0 min  02 sec");
    Pump(200);
    // The window is found by its title, so this text must match the one given to Create.
    const QImage image = os::testing::GrabTopLevel(QStringLiteral("Triangulation"));
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(out.filePath(QStringLiteral("tin-progress.png"))));
    // The three lines are drawn in the band above the button.
    os::Rect client;
    os::GetClientRect(progress.Window(), &client);
    // The band is rows 0 to 69. More than 30 dark pixels shows that text was painted, not which of
    // the lines.
    EXPECT_GT(DarkPixels(image, QRect(0, 0, image.width(), 70)), 30);
    // Cancel shows and sets the flag when clicked.
    ASSERT_TRUE(progress.CancelButton());
    EXPECT_TRUE(os::IsWindowVisible(progress.CancelButton()));
    // Sends the parent the notification a real click would cause: control id in the low word,
    // BN_CLICKED in the high word. SendMessage returns after it is handled, so the flag can be
    // read at once.
    os::SendMessage(progress.Window(), os::WM_COMMAND, os::MAKEWPARAM(ProgressWnd::kCancelId, os::BN_CLICKED), 0);
    EXPECT_TRUE(progress.IsCancelled());
    EXPECT_TRUE(progress.Close());
}

TEST_F(TinQt, ThePropertiesDialogShowsItsSwatches) {
    DrDrawing drawing;
    drawing.Reset();
    DrWindow* window = DrWindow::Create(host, 0, 0, 0, 400, 300, 0);
    window->SetBlock(drawing.GetModelSpace(), true);
    MakeGrid(TinModel(), 2, 10.0);
    // Red is the low byte here, so 0x0000FF must come out as 255, 0, 0 in the picture.
    TinModel().m_pointColours[0] = 0x0000FF;  // red
    // Set only at the script's end: a failed ASSERT leaves just the lambda, and a dialog that
    // never opens skips it entirely.
    bool shown = false;
    // The script must be registered before ExecuteCommand opens the dialog; the closing Cancel
    // click lets that call return.
    os::script::on(kTinPropsTemplate)
        .run([&](os::HWND dialog) {
            Pump(100);
            // The step switch is made hidden and nothing shows it.
            EXPECT_FALSE(os::IsWindowVisible(os::GetDlgItem(dialog, kTinPropStep)));
            QWidget* widget = os::ui::HostWidget(dialog);
            ASSERT_NE(widget, nullptr);
            const QImage picture = widget->grab().toImage();
            ASSERT_FALSE(picture.isNull());
            EXPECT_TRUE(picture.save(out.filePath(QStringLiteral("tin-props.png"))));
            // The point swatch is filled with the point colour.
            os::Rect r;
            os::GetWindowRect(os::GetDlgItem(dialog, kTinPropFirstSwatch), &r);
            // The rectangle is in screen coordinates while the picture starts at the dialog's
            // corner, so the centre is converted before the pixel is read. The middle keeps clear
            // of any border.
            os::Point centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            os::ScreenToClient(dialog, &centre);
            const QRgb pixel = picture.pixel(centre.x, centre.y);
            EXPECT_EQ(qRed(pixel), 255);
            EXPECT_EQ(qGreen(pixel), 0);
            EXPECT_EQ(qBlue(pixel), 0);
            shown = true;
        })
        .click(kDlgCancel);
    EXPECT_TRUE(ExecuteCommand(*window, 254, 0));
    EXPECT_TRUE(shown);
    // The window shows the local drawing's model space, so it goes before the drawing does, and
    // before TearDown destroys its host.
    DrWindow::Delete(window);
}
