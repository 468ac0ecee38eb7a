// Every engine template: controls inside the client area and not overlapping
// (a group box holds its controls), and each shown under the Qt back-end with
// every text whole, and saved as a picture for review.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "core/os.h"
#include "commands/framework/DrDialogEntries.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbLinetype.h"
#include "database/styles/DrDbLinetypeTable.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/tables/DrTableType.h"
#include "entities/basic/DrDbLine.h"
#include "dialogs/DrEngineDialogs.h"
#include "dialogs/settings/DrDrawingInfoDialog.h"
#include "dialogs/settings/DrOptionsDialog.h"
#include "dialogs/tables/DrLayersDialog.h"
#include "dialogs/tables/DrLinetypesDialog.h"
#include "dialogs/tables/DrPointStylesDialog.h"
#include "dialogs/tables/DrTextStylesDialog.h"
#include "environment/DrDefaultStrings.h"
#include "testing/qt_test.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"
#include "ui/qt/native.h"
#include "ui/script.h"
#include "view/DrWindow.h"

namespace {

// A combo box's height in a template includes its dropped list; closed it
// takes one line.
int Height(const os::DialogItem& a) { return a.className == u"COMBOBOX" ? std::min(a.cy, 14) : a.cy; }
// Edges may coincide, since all four comparisons are inclusive: in a box with x 7 and cx 100 a
// control may end at 107, but not at 108. Both heights go through Height, so a combo box counts as
// one line here too.
bool Inside(const os::DialogItem& a, const os::DialogItem& b) {
    return a.x >= b.x && a.y >= b.y && a.x + a.cx <= b.x + b.cx && a.y + Height(a) <= b.y + Height(b);
}
// Strict comparisons let neighbours touch: when a ends at x 50 and b starts at x 50, 50 < 50 is
// false and the two do not overlap. They must cross on both axes to count.
bool Overlap(const os::DialogItem& a, const os::DialogItem& b) {
    return a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + Height(b) && b.y < a.y + Height(a);
}
// The low four bits of a button's style hold its type as a number, not as separate flags. They are
// masked out and compared as a whole, because the other style bits would spoil a plain comparison.
bool IsGroupBox(const os::DialogItem& item) {
    return item.className == u"BUTTON" && (item.style & 0xF) == os::BS_GROUPBOX;
}

}  // namespace

// Works on the registered template data alone: no back-end is started and no window opened, so the
// numbers compared are template units and not pixels.
TEST(EngineTemplates, ControlsInsideTheClientAreaAndApart) {
    RegisterEngineDialogs();
    // With no templates the loops below would pass without having checked anything.
    ASSERT_FALSE(EngineDialogTemplateIds().empty());
    for (int id : EngineDialogTemplateIds()) {
        const os::DialogTemplate* t = os::FindDialogTemplate(id);
        // Stops the test here, because the pointer is dereferenced right below.
        ASSERT_NE(t, nullptr) << id;
        for (size_t i = 0; i < t->items.size(); ++i) {
            const os::DialogItem& a = t->items[i];
            // The client area starts at 0,0 and a control may end exactly on its right or bottom
            // edge. With Height a combo box's dropped list may reach below the dialog, but its
            // closed line may not.
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.cx <= t->cx && a.y + Height(a) <= t->cy)
                << "template " << id << " control " << a.id << " leaves the client area";
            // Starting at i + 1 compares each pair once and never a control with itself.
            for (size_t j = i + 1; j < t->items.size(); ++j) {
                const os::DialogItem& b = t->items[j];
                // The group box may come before or after its controls in the template, so both
                // orders are tried. A control that crosses the frame is not Inside, so it still
                // counts as an overlap.
                const bool grouped = (IsGroupBox(a) && Inside(b, a)) || (IsGroupBox(b) && Inside(a, b));
                EXPECT_FALSE(Overlap(a, b) && !grouped)
                    << "template " << id << ": controls " << a.id << " and " << b.id << " overlap";
            }
        }
    }
}

// Each template is opened as a modal dialog with a bare dialog procedure. The script queued for
// its id does the checks while the dialog is up and then closes it, which lets the loop go on to
// the next id.
TEST(EngineTemplates, ShownUnderQtAndSaved) {
    ASSERT_TRUE(os::Initialize(os::BackendKind::Qt));
    os::script::Reset();
    // Routes a failing script step into the result of the running test; the handler is taken out
    // again at the end.
    os::script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    SetDefaultStrings();
    RegisterEngineDialogs();
    // The folder comes from the build as a string literal, which QStringLiteral needs. Nothing
    // here creates it: if it is missing, save returns false and the check on it fails.
    const QDir out(QStringLiteral(FERRO_DIALOG_SCREENSHOT_DIR));
    os::WNDCLASSEX wc;
    wc.lpfnWndProc = &os::DefWindowProc;
    wc.lpszClassName = u"TemplateHost";
    os::RegisterClassEx(&wc);
    os::HWND owner = os::CreateWindowEx(0, u"TemplateHost", u"Host", os::WS_OVERLAPPEDWINDOW | os::WS_VISIBLE, 20, 20,
                                        640, 480, nullptr, nullptr, nullptr, nullptr);
    for (int id : EngineDialogTemplateIds()) {
        // Queued before the dialog opens, because DialogBoxParam does not return until the dialog
        // has ended.
        os::script::on(id)
            .run([id, &out](os::HWND dialog) {
                QWidget* widget = os::ui::HostWidget(dialog);
                // An ASSERT in a lambda leaves the lambda and not the test, so the loop still goes
                // on to the other templates.
                ASSERT_NE(widget, nullptr) << id;
                const QImage picture = widget->grab().toImage();
                ASSERT_FALSE(picture.isNull()) << id;
                os::Rect client;
                os::GetClientRect(dialog, &client);
                // A lower bound and not an equality: the grabbed picture is in device pixels, so
                // on a scaled screen it is wider than the widget's logical size.
                EXPECT_GE(picture.width(), client.Width()) << id;
                EXPECT_TRUE(picture.save(out.filePath(QStringLiteral("dialog-%1.png").arg(id))));
                for (const std::string& cut : os::testing::CutTexts(dialog))
                    ADD_FAILURE() << "template " << id << ": " << cut;
            })
            .close();
        // One procedure serves every template. It has no captures, so it converts to a plain
        // function pointer; returning true for WM_INITDIALOG leaves the initial focus to the
        // dialog manager.
        os::DialogBoxParam(
            nullptr, id, owner, [](os::HWND d, os::UINT m, os::WPARAM, os::LPARAM) -> os::INT_PTR {
                // Without EndDialog the modal loop would go on after the script's close, and the
                // test would hang.
                if (m == os::WM_CLOSE) os::EndDialog(d, 2);
                return m == os::WM_INITDIALOG || m == os::WM_CLOSE;
            },
            0);
    }
    os::DestroyWindow(owner);
    // A script left over means that its dialog never opened. This has to be asked before Reset
    // drops the scripts.
    EXPECT_TRUE(os::script::Unused().empty());
    os::script::Reset();
    os::script::SetFailureHandler(nullptr);
    os::Shutdown();
}

// The table managers, the options and the drawing's properties as they run
// on a drawing with data (a layer with its own linetype, a line on it):
// every heading, cell and label shown whole or within reach of a scroll bar.
TEST(EngineTemplates, TheManagersShowTheirTextsWhole) {
    ASSERT_TRUE(os::Initialize(os::BackendKind::Qt));
    os::script::Reset();
    os::script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    SetDefaultStrings();
    RegisterEngineDialogs();
    os::HWND owner = os::testing::CreateHostWindow(u"Host", 20, 20, 800, 600);
    DrDrawing drawing;
    drawing.Reset();
    auto* linetypes = static_cast<DrDbLinetypeTable*>(drawing.GetTable(kTableLinetype));
    // Made before the layer, since AddLayer takes the linetype record itself.
    DrDbLinetype* dashed = linetypes->AddLinetype(u"Dashed", u"A,.5,-.25", u"Dashes __ __ __ __");
    auto* layers = static_cast<DrDbLayerTable*>(drawing.GetTable(kTableLayer));
    DrDbLayer* walls = layers->AddLayer(u"Walls", 1, dashed, 25);
    ASSERT_NE(walls, nullptr);
    auto* line = static_cast<DrDbLine*>(DrDbLine::Create(drawing.GetModelSpace()));
    line->SetEnd({100.0, 50.0});
    line->SetLayer(walls);
    drawing.GetModelSpace()->AddEntity(line);
    // Counted after the line is in the model space, so that its use of the layer can be included.
    drawing.CountRecordUses();
    DrWindow* window = DrWindow::Create(owner, 0, 0, 0, 400, 300, 0);
    window->SetBlock(drawing.GetModelSpace(), true);
    // The lambdas capture by reference and are called in the loop below, while the window still
    // exists. Pairing each with its template id lets the same script serve all the dialogs.
    const std::pair<int, std::function<void()>> runs[] = {
        {kLayersTemplate, [&] { ::RunLayersDialog(window, nullptr); }},
        {kLinetypesTemplate, [&] { ::RunLinetypesDialog(window); }},
        {kTextStylesTemplate, [&] { ::RunTextStylesDialog(window); }},
        {kPointStylesTemplate, [&] { ::RunPointStylesDialog(window); }},
        {kOptionsTemplate, [&] { ::RunOptionsDialog(window); }},
        {kDrawingInfoTemplate, [&] { ::RunDrawingInfoDialog(window); }},
    };
    for (const auto& [id, run] : runs) {
        os::script::on(id)
            .run([id](os::HWND dialog) {
                for (const std::string& cut : os::testing::CutTexts(dialog))
                    ADD_FAILURE() << "template " << id << ": " << cut;
            })
            .close();
        // Blocks until the script just queued has closed the dialog.
        run();
    }
    // The window shows a block of the drawing, so it goes first; the drawing itself lives to the
    // end of the test.
    DrWindow::Delete(window);
    os::DestroyWindow(owner);
    EXPECT_TRUE(os::script::Unused().empty());
    os::script::Reset();
    os::script::SetFailureHandler(nullptr);
    os::Shutdown();
}

// A program that opened every dialog once without an owner, and a message
// box, ends without tearing anything down itself: Qt's teardown at exit
// finds no widget left behind.
TEST(EngineTemplates, AProgramThatOpenedEveryDialogOwnerlessExitsCleanly) {
    // In this style the child process runs the test program anew up to the statement below instead
    // of going on from a fork, so it does not inherit the Qt state of earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code tells how the child ended: 3 when the back-end did not start, 4 when a script
    // was left unused, 0 otherwise. std::_Exit skips the exit handlers; std::exit runs them, and
    // that teardown is what is tested. The empty pattern accepts any error output.
    EXPECT_EXIT(
        {
            if (!os::Initialize(os::BackendKind::Qt)) std::_Exit(3);
            SetDefaultStrings();
            RegisterEngineDialogs();
            for (int id : EngineDialogTemplateIds()) {
                os::script::on(id).close();
                os::DialogBoxParam(
                    nullptr, id, nullptr,
                    [](os::HWND d, os::UINT m, os::WPARAM, os::LPARAM) -> os::INT_PTR {
                        // Ends the dialog and nothing more; no Shutdown follows, in contrast to
                        // the tests above.
                        if (m == os::WM_CLOSE) os::EndDialog(d, 2);
                        return m == os::WM_INITDIALOG || m == os::WM_CLOSE;
                    },
                    0);
            }
            os::script::on(u"Closing").click(os::IDOK);
            os::MessageBox(nullptr, u"Done.", u"Closing", os::MB_OK);
            std::exit(os::script::Unused().empty() ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
}
