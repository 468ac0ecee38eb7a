// The property window under the Qt back-end: what the panel paints is what
// its widgets show. Saves a picture of it beside the test program
// (prop-window.png).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/undo/DrEvents.h"
#include "edit/selection/DrSelection.h"
#include "entities/EntityClasses.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"
#include "environment/DrDefaultStrings.h"
#include "environment/panels/DrPropWnd.h"
#include "ui/controls.h"
#include "testing/qt_test.h"
#include "view/DrWindow.h"

using os::testing::Pump;

// This test runs the property panel on the Qt back-end for one selected line, grabs the host
// window as an image and checks the colour of the first heading. The back-end and the controls are
// set up before the first window is created. The panel, the CAD window and the drawing live in an
// inner block, so they are gone before the back-end shuts down.
TEST(PropWndQt, ThePanelShowsTheLinesRowsWithTheirColours) {
    ASSERT_TRUE(os::Initialize(os::BackendKind::Qt));
    os::RegisterStandardControls();
    ResetEventRecords();
    RegisterEntityClasses();
    SetDefaultStrings();
    const os::HWND host = os::testing::CreateHostWindow(u"Property host", 40, 40, 520, 420);
    ASSERT_TRUE(host);
    {
        DrDrawing drawing;
        drawing.Reset();
        DrDbBlock* model = drawing.GetModelSpace();
        DrDbLine* line = AddLine(model, {10, 10}, {100, 40});
        DrWindow* window = DrWindow::Create(host, 0, 0, 0, 240, 400, 0);
        window->SetBlock(model, false);
        SelectEntity(*model, line, true);

        DrPropWnd prop;
        ASSERT_TRUE(prop.Create(host));
        prop.Attach(window);
        prop.Resize(250, 0, 260, 400);
        prop.Update(true);
        // Gives Qt time to lay out and paint; the image below shows only what has been painted by
        // then.
        Pump(300);

        const QImage image = os::testing::GrabTopLevel(QStringLiteral("Property host"));
        ASSERT_FALSE(image.isNull());
        image.save(QCoreApplication::applicationDirPath() + QStringLiteral("/prop-window.png"));
        os::Rect grid;
        os::GetWindowRect(prop.m_hGrid, &grid);
        os::Point origin{0, 0};
        os::ClientToScreen(host, &origin);
        // The first heading, inside the grid's border.
        const int x = grid.left - origin.x + prop.m_gridWidth / 2;
        // The grid's rectangle is in screen coordinates, so the host's client origin is taken off
        // to get a place in the image. The 1 steps over the border and the 5 goes below the
        // heading's top edge.
        const int y = grid.top - origin.y + 1 + prop.GetRow(0).top + 5;
        EXPECT_EQ(QColor(image.pixel(x, y)), QColor(128, 128, 150));
        // The panel is attached to the window, so it goes first; the window then lets go of the
        // drawing's block before it is deleted.
        prop.Destroy();
        window->SetBlock(nullptr, false);
        DrWindow::Delete(window);
    }
    ResetEventRecords();
    os::Shutdown();
}
