// The influence-area window beside a CAD window showing a plan under the Qt
// back-end (offscreen), grabbed and saved as inflarea-window.png in the test
// build folder for people to look at, with the Info help page
// (inflarea-help.png) and the tools' sample dialog (tools-test-dialog.png).
// (The computed areas are pictured by the headless tests, which answer the
// run's message boxes.)
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdlib>

#include "DraftelCore.h"
#include "core/os.h"
#include "gdi/gdi.h"
#include "inflarea/CInflnceAreaWndAF.h"
#include "inflarea/InflAreaDrawing.h"
#include "inflarea/InflAreaHelp.h"
#include "testing/qt_test.h"
#include "tools/TestDialog.h"
#include "ui/qt/native.h"
#include "ui/quickdialog.h"
#include "ui/script.h"

namespace {

using os::testing::CountColour;

// Looks the layer up by name before adding it, so repeated calls share one layer: the four nodes
// below ask for kNodeLayer four times, and at most the first call adds it.
DrHandle Layer(DrHandle drawing, const char16_t* name) {
    if (DrHandle l = drDrwGetObjectByName(drawing, DR_TABLE_LAYER, name)) return l;
    return drDrwAddLayer(drawing, name, u"red", nullptr, -3);
}

TEST(QtInflArea, TheWindowBesideThePlan) {
    ASSERT_TRUE(os::Initialize(os::BackendKind::Qt));
    // Set before drInitialize, so that a configuration path read from here on lies in the test's
    // temporary folder and not in the user's own. The final 1 overwrites a value that is already
    // set.
    setenv("XDG_CONFIG_HOME", (testing::TempDir() + "inflarea_qt_config").c_str(), 1);
    ASSERT_EQ(drInitialize(), 1);
    const os::HWND host = os::testing::CreateHostWindow(u"Influence areas", 20, 20, 1200, 640);
    ASSERT_TRUE(host);
    // The two windows split the host's width of 1200: the tool takes 0 to 580, and the CAD window
    // starts at 580 and is 620 wide.
    DrHandle cad = drCreateWindow(host, 0, 580, 0, 620, 640, 0, 0);
    ASSERT_NE(cad, nullptr);
    DrHandle drawing = drCreateDrawing();
    ASSERT_EQ(drWndSetBlock(cad, drawing), 1);
    DrHandle block = drPropGetHandle(cad, DR_PROP_WND_BLOCK);

    // Declared before the tool and so destroyed after it, which keeps the pointer given to
    // SetInput valid for as long as the tool exists.
    InflAreaInput input;
    CInflnceAreaWndAF tool;
    tool.SetInput(&input);
    ASSERT_NE(tool.Create(nullptr, host, 0, 580, 640), nullptr);
    SetToolTitle(tool.Frame(), u"INFLUENCE AREA");
    tool.SetEngineWindow(cad);
    tool.Resize(0, 580, 640);  // as the pane lays it out: the toolbar along the bottom

    // The first entry fixes the element type as a pair of doubles, which the bare braces after it
    // rely on.
    for (auto [x, y] : {std::pair{1000.0, 1000.0}, {5000.0, 1000.0}, {3000.0, 3000.0}, {4800.0, 3400.0}})
        drPropPutHandle(drBlockAddPoint(block, x, y), DR_PROP_LAYER, Layer(drawing, kNodeLayer));
    drPropPutHandle(drBlockAddLine(block, 500, 2000, 1800, 2400), DR_PROP_LAYER, Layer(drawing, kLineLayer));
    // The vertices are gathered by calls that name no drawing, so the list is cleared first and
    // then used by drBlockAddPolyline. The six corners make an L shape: 6000 by 4000 without the
    // upper left 2500 by 1400. All four nodes and the line lie inside it.
    drPlineAddVer(nullptr, DR_VERTEX_CLEAR, 0, 0);
    for (auto [x, y] :
         {std::pair{0.0, 0.0}, {6000.0, 0.0}, {6000.0, 4000.0}, {2500.0, 4000.0}, {2500.0, 2600.0}, {0.0, 2600.0}})
        drPlineAddVer(nullptr, nullptr, x, y);
    drPropPutHandle(drBlockAddPolyline(block, 0, 1, 0), DR_PROP_LAYER, Layer(drawing, kBoundLayer));
    drBlockUpdate(block, 1, nullptr);

    drWndZoomRect(cad, 0, 0, 0, 0);
    drWndRedraw(cad);
    // Lets pending messages and paints run before the grab.
    os::testing::Pump(300);

    const QImage picture = os::testing::GrabTopLevel(QStringLiteral("Influence areas"));
    ASSERT_FALSE(picture.isNull());
    picture.save(QStringLiteral(FERRO_INFLAREA_PICTURE_DIR "/inflarea-window.png"));
    EXPECT_GT(CountColour(picture, os::RGB(150, 0, 220)), 3 * 60) << "the list rows";
    EXPECT_GT(CountColour(picture, os::RGB(0, 0, 205), 0, 24), 30) << "the title";

    // The help page of the Info button and the tools' sample dialog.
    os::script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    const struct {
        const char16_t* caption;
        const char* file;
        int ok;
    } dialogs[] = {{u"Influence Area Calculation", "/inflarea-help.png", os::quick::kFirstItemId + 5},
                   {u"Test Dialog", "/tools-test-dialog.png", os::quick::kFirstItemId + 20}};
    // The script for each dialog is registered before the dialog opens. Its callback fills shot by
    // reference, so it has to run within the same pass, before the check that shot is not null.
    for (const auto& d : dialogs) {
        QImage shot;
        os::script::on(d.caption)
            .run([&](os::HWND dlg) {
                os::testing::Pump(100);
                if (QWidget* widget = os::ui::HostWidget(dlg)) shot = widget->grab().toImage();
            })
            .click(d.ok);
        // The button id also selects how the dialog is opened, so a change to the first entry's id
        // in the table must be repeated here.
        if (d.ok == os::quick::kFirstItemId + 5)
            os::SendMessage(tool.Frame().window, os::WM_COMMAND, kIaInfo,
                            reinterpret_cast<os::LPARAM>(tool.InfoButton()));
        else
            ShowTestDialog();
        ASSERT_FALSE(shot.isNull());
        shot.save(QString::fromLatin1(FERRO_INFLAREA_PICTURE_DIR) + QString::fromLatin1(d.file));
        // The two colours are added together, so either one alone can meet the limit, as can a mix
        // such as 15 and 6 pixels.
        EXPECT_GT(CountColour(shot, os::RGB(185, 128, 41)) + CountColour(shot, os::RGB(0, 255, 0)), 20)
            << "the coloured paragraph";
        EXPECT_GT(CountColour(shot, os::RGB(30, 100, 200)), 400) << "the information icon";
    }
    // A script left over would mean that its dialog never appeared.
    EXPECT_TRUE(os::script::Unused().empty());

    // Takes things down from the inside out: the tool window goes while its object still exists,
    // the host after its children, and the windowing layer last.
    os::DestroyWindow(tool.Frame().window);
    drDeleteWindow(cad);
    drDeleteDrawing(drawing);
    os::DestroyWindow(host);
    drUninitialize(0);
    os::Shutdown();
}

}  // namespace
