// The drawing a CAD window shows, remembered in the recent-files list, and
// the files load and save by name add to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/headless.h"
#include "core/os.h"
#include "database/DrDatabaseHooks.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingLinks.h"
#include "database/entity/DrDbBlock.h"
#include "database/undo/DrEvents.h"
#include "environment/DrEnvHooks.h"
#include "environment/DrMruList.h"
#include "environment/DrEnvironmentHooks.h"
#include "environment/DrRememberDrawing.h"
#include "commands/framework/DrPlainCommands.h"
#include "environment/DrPluginsDialog.h"
#include "ui/controls.h"
#include "ui/script.h"
#include "view/DrWindow.h"
#include "EnvTestSupport.h"

namespace {

// Checks how a drawing shown in a window leaves its picture and view in the recent-files list, how
// loading and saving by name add to that list, and how a plain command opens the plug-ins dialog.
// The fixture builds a headless host window and a CAD window showing a fresh drawing, and swaps
// the picture hook for a fake that counts its calls. The list, the hooks and the event records
// outlive a single test, so SetUp and TearDown both reset what the tests touch.
int g_renders = 0;

// Stands for the window rendering: a compressible picture, and a moved view
// of the block, as rendering leaves it.
std::vector<uint8_t> FakeRender(DrWindow& window, int32_t width, int32_t height) {
    ++g_renders;
    EXPECT_EQ(width, 246);
    EXPECT_EQ(height, 190);
    // Moves the view on purpose: the first test compares the block's view before and after the
    // call, so it fails if the view is not put back.
    window.GetBlock()->SetViewRect(CGeRect{-1, -1, 1, 1});
    return std::vector<uint8_t>(4000, 0x5A);
}

class RememberDrawingTest : public EnvFolderTest {
protected:
    // The window class must be registered before the host is created, and the drawing reset before
    // its model space is handed to the window. The counter is zeroed last, so only renders made by
    // the test body count.
    void SetUp() override {
        EnvFolderTest::SetUp();
        ResetEventRecords();
        MruList().Reset();
        os::RegisterStandardControls();
        os::WNDCLASSEX wc;
        wc.lpfnWndProc = &os::DefWindowProc;
        wc.lpszClassName = u"RememberHost";
        os::RegisterClassEx(&wc);
        host = os::CreateWindowEx(0, u"RememberHost", u"Host", os::WS_OVERLAPPEDWINDOW | os::WS_VISIBLE, 0, 0, 600,
                                  500, nullptr, nullptr, nullptr, nullptr);
        drawing.Reset();
        window = DrWindow::Create(host, 0, 0, 0, 400, 300, 0);
        window->SetBlock(drawing.GetModelSpace(), true);
        EnvironmentHooks().windowPicture = &FakeRender;
        g_renders = 0;
    }
    void TearDown() override {
        EnvironmentHooks().windowPicture = nullptr;
        // The window goes before the drawing whose block it shows, since the drawing is a member
        // and is destroyed only after TearDown.
        delete window;
        MruList().Reset();
        ResetEventRecords();
        EnvFolderTest::TearDown();
    }
    // Declared first, so it is constructed before the other members and destroyed after them.
    os::headless::Session session;
    os::HWND host = nullptr;
    DrDrawing drawing;
    DrWindow* window = nullptr;
};

TEST_F(RememberDrawingTest, StoresThePictureAndViewOfAListedFile) {
    EXPECT_EQ(RememberDrawingInRecentFiles(window, true), 0);  // the drawing has no file name
    drawing.SetFileName(u"/d/plan.qdt");
    // Listed in a different letter case from the drawing's name; the lookups below still have to
    // find this entry.
    ASSERT_TRUE(MruList().AddFile(u"/D/PLAN.qdt", true));
    const CGeRect blockView = drawing.GetModelSpace()->GetViewRect();

    EXPECT_EQ(RememberDrawingInRecentFiles(window, false), 1);
    EXPECT_EQ(g_renders, 1);
    EXPECT_TRUE(MruList().HasImage(u"/d/plan.qdt"));
    double r[4];
    ASSERT_TRUE(MruList().GetViewRect(u"/d/plan.qdt", r));
    EXPECT_EQ(r[0], window->ViewRect().xmin);
    EXPECT_EQ(r[3], window->ViewRect().ymax);
    const CGeRect after = drawing.GetModelSpace()->GetViewRect();
    EXPECT_EQ(after.xmin, blockView.xmin);
    EXPECT_EQ(after.ymax, blockView.ymax);

    // The drawing's flag keeps a picture once made, unless forced.
    EXPECT_EQ(RememberDrawingInRecentFiles(window, false), 0);
    EXPECT_EQ(g_renders, 1);
    EXPECT_EQ(RememberDrawingInRecentFiles(window, true), 1);
    EXPECT_EQ(g_renders, 2);

    // A file that is not listed gets nothing.
    drawing.SetFileName(u"/d/other.qdt");
    // The result is 1 although the list takes nothing, so it does not tell whether an entry was
    // updated.
    EXPECT_EQ(RememberDrawingInRecentFiles(window, true), 1);
    EXPECT_EQ(MruList().Find(u"/d/other.qdt"), nullptr);
    window->SetBlock(nullptr, true);
    EXPECT_EQ(RememberDrawingInRecentFiles(window, true), 0);
    EXPECT_EQ(RememberDrawingInRecentFiles(nullptr, true), 0);
}

TEST_F(RememberDrawingTest, LoadAndSaveByNameAddTheFileToTheFront) {
    RegisterEnvironmentHooks();
    const std::u16string first = Path("first.qdt"), second = Path("second.qdt");
    char16_t text[256] = {};
    ASSERT_TRUE(drawing.SaveFile(first.c_str(), nullptr, 0, text, nullptr));
    ASSERT_TRUE(drawing.SaveFile(second.c_str(), nullptr, 0, text, nullptr));
    DrDrawing loaded;
    loaded.Reset();
    ASSERT_TRUE(loaded.LoadFile(first.c_str(), text, nullptr, false));
    // Two saves and a load make two entries, not three: loading the first file moves its entry
    // back to the front.
    ASSERT_EQ(MruList().Count(), 2);
    const auto* head = static_cast<const CItemFile*>(MruList().Entries().GetHead());
    EXPECT_EQ(head->fileName, first);
    EXPECT_EQ(head->flag, 1);
    EXPECT_FALSE(loaded.LoadFile(Path("missing.qdt").c_str(), text, nullptr, false));
    EXPECT_EQ(MruList().Count(), 2);
    // Clears the global hook, so that loads and saves in later tests do not reach the list.
    DatabaseHooks().recentFile = nullptr;
}

TEST_F(RememberDrawingTest, CommandOneFortyOneOpensThePluginsDialogOnTheWindow) {
    RegisterEnvironmentHooks();
    os::script::Reset();
    os::script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    os::HWND owner = nullptr;
    // The answer must be scripted before the command is dispatched, because the dialog opens and
    // closes within that call. An empty Unused list then proves that it was shown.
    os::script::on(kPluginsTemplate).run([&](os::HWND d) { owner = os::GetParent(d); }).close();
    DispatchPlainCommand(*window, kPlainCommandPlugins, 0);
    EXPECT_EQ(owner, host);  // a dialog is owned by the top-level window of the CAD window
    EXPECT_TRUE(os::script::Unused().empty());
    EXPECT_EQ(DispatchPlainCommand(*window, 140, 0), 0);
    os::script::Reset();
    DatabaseHooks().recentFile = nullptr;
}

}  // namespace
