// The plug-ins dialog headless through the script driver, on the test
// plug-ins: columns, details, the check boxes and buttons, the options
// dialog, the filters after closing and the place it reopens at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/headless.h"
#include "core/os.h"
#include "database/undo/DrEvents.h"
#include "environment/DrDefaultStrings.h"
#include "environment/DrEngineResources.h"
#include "environment/DrEngineSettings.h"
#include "environment/DrEnvironment.h"
#include "environment/DrPlugHost.h"
#include "environment/DrPlugin.h"
#include "environment/DrPluginsDialog.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/script.h"
#include "EnvTestSupport.h"

namespace {

using os::HWND;

// Each test queues steps on the script driver and then runs the modal plug-ins dialog, so the
// steps read and change its controls while it is open. The fixture discovers the test plug-ins
// afresh and clears the stored column widths and position, which lets a test start from defaults.
// Values read inside the dialog go into locals and are checked after RunPluginsDialog has
// returned. The script has to be queued before that call, because the call returns only when a
// step has closed the dialog.
int Selected(HWND d) {
    return int(os::SendDlgItemMessage(d, kPluginsList, os::LVM_GETNEXTITEM, os::WPARAM(-1), os::LVNI_SELECTED));
}

// State images count from 1: image 1 is the empty box and image 2 the ticked one, so on = true
// gives 2 << 12 = 0x2000. The mask covers the state image bits alone, which leaves the item's
// selection as it was.
void SetCheck(HWND d, int item, bool on) {
    os::LVITEM it;
    it.state = os::INDEXTOSTATEIMAGEMASK(on ? 2 : 1);
    it.stateMask = os::LVIS_STATEIMAGEMASK;
    os::SendDlgItemMessage(d, kPluginsList, os::LVM_SETITEMSTATE, os::WPARAM(item), os::LPARAM(&it));
}

std::u16string ItemText(HWND d, int id) { return os::GetDlgItemTextString(d, id); }

class PluginsDialogTest : public EnvFolderTest {
protected:
    void SetUp() override {
        EnvFolderTest::SetUp();
        ResetEventRecords();
        SetDefaultStrings();
        // One test reads this variable after its dialog has closed. Removing it here keeps a value
        // left by an earlier test from satisfying that check.
        unsetenv("FERRO_PLUGIN_CALL_DlgOptions");
        const std::string folder = FERRO_TEST_PLUGIN_DIR;
        EnvFolders().engine.assign(folder.begin(), folder.end());
        // The engine folder is set before the host looks for plug-ins, and the filters come last
        // because they depend on the interfaces found.
        PlugHost().Reset();
        PlugHost().Discover();
        PlugHost().BuildFileDialogFilters();
        // Zero means that no width is stored; the dialog then uses 200, 80, 100 and 70, as the
        // first test expects.
        for (int32_t& w : EngineSettings().pluginColumns) w = 0;
        ResetPluginsDialogPlace();
        os::script::Reset();
        // Turns a script step that goes wrong into a test failure.
        os::script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    }
    void TearDown() override {
        // A step left over means that the dialog never came to it, so the test fails even if its
        // own checks held. This is asked before the script is reset.
        EXPECT_TRUE(os::script::Unused().empty());
        os::script::Reset();
        PlugHost().Reset();
        ResetPluginsDialogPlace();
        EnvFolderTest::TearDown();
    }
    os::headless::Session session;
};

TEST_F(PluginsDialogTest, ListsInterfacesWithDefaultColumnsAndDetails) {
    // The start values differ from the expected ones, for instance selected = -2 and zoneOptions =
    // true, so a step that did not run shows up as a failed check.
    struct Seen {
        int widths[4] = {};
        int items = 0, selected = -2;
        std::u16string file, version, enable, head;
        bool options = false, zoneOptions = true;
        std::pair<os::HICON, os::HICON> icons;
    } seen;
    // The host's small icon (engine property 20) and the engine's big one.
    const std::vector<uint32_t> pixels(16 * 16, 0xFF00FF00);
    const os::HICON host = os::CreateIconFromPixels(16, 16, pixels.data());
    Environment().smallIcon = host;
    os::script::on(kPluginsTemplate)
        .run([&](HWND d) {
            seen.icons = WindowIcons(d);
            for (int i = 0; i < 4; ++i)
                seen.widths[i] = int(os::SendDlgItemMessage(d, kPluginsList, os::LVM_GETCOLUMNWIDTH, os::WPARAM(i), 0));
            seen.items = int(os::SendDlgItemMessage(d, kPluginsList, os::LVM_GETITEMCOUNT, 0, 0));
            seen.selected = Selected(d);
            seen.file = ItemText(d, kPluginsFile);
            seen.version = ItemText(d, kPluginsVersion);
            seen.enable = ItemText(d, kPluginsEnable);
            seen.head = os::GetWindowTextString(d);
            seen.options = os::IsWindowEnabled(os::GetDlgItem(d, kPluginsOptions));
        })
        .select(kPluginsList, 2)
        .run([&](HWND d) { seen.zoneOptions = os::IsWindowEnabled(os::GetDlgItem(d, kPluginsOptions)); })
        .close();
    RunPluginsDialog(nullptr);
    EXPECT_EQ(std::vector<int>(seen.widths, seen.widths + 4), (std::vector<int>{200, 80, 100, 70}));
    EXPECT_EQ(seen.items, 3);
    EXPECT_EQ(seen.selected, 0);
    EXPECT_EQ(seen.file, u"Plugin_TestIO.so");
    EXPECT_EQ(seen.version, u"1.2.3.4");
    EXPECT_EQ(seen.enable, u"Disable Plugin");
    EXPECT_EQ(seen.head, u"Plugins");
    EXPECT_TRUE(seen.options);
    EXPECT_FALSE(seen.zoneOptions);  // Plugin_Zone has no options dialog
    EXPECT_EQ(EngineSettings().pluginColumns[0], 200);  // stored at closing
    EXPECT_EQ(seen.icons, std::make_pair(host, EngineIcon(true)));
    // The environment lets go of the handle before the icon is destroyed, so it is not left
    // holding a dead one.
    Environment().smallIcon = nullptr;
    os::DestroyIcon(host);
}

TEST_F(PluginsDialogTest, CheckBoxesAndTheEnableButtonSwitchInterfaces) {
    std::u16string file, enable;
    os::script::on(kPluginsTemplate)
        .run([&](HWND d) {
            SetCheck(d, 1, false);  // the export, while the import stays selected
            file = ItemText(d, kPluginsFile);
        })
        .click(kPluginsEnable)  // the selected import
        .run([&](HWND d) { enable = ItemText(d, kPluginsEnable); })
        .click(kPluginsOptions)
        .close();
    RunPluginsDialog(nullptr);
    // Unticking item 1 disabled serial 2, although item 0 was selected. The button then disabled
    // the selected item, serial 1, and serial 3 was left alone.
    EXPECT_EQ(PlugHost().FindBySerial(2)->enabled, 0);
    EXPECT_EQ(PlugHost().FindBySerial(1)->enabled, 0);
    EXPECT_EQ(PlugHost().FindBySerial(3)->enabled, 1);
    EXPECT_EQ(file, u"Plugin_TestIO.so");
    EXPECT_EQ(enable, u"Enable Plugin");
    const char* options = std::getenv("FERRO_PLUGIN_CALL_DlgOptions");
    // A std::string cannot be built from a null pointer, so a missing variable has to end the test
    // here.
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(std::string(options), "0 1");
    // The filters follow when the dialog has closed.
    ASSERT_EQ(PlugHost().SaveFilters().size(), 1u);
    ASSERT_EQ(PlugHost().OpenFilters().size(), 2u);
}

TEST_F(PluginsDialogTest, ReopensWhereItWasMovedWithTheSameItem) {
    os::script::on(kPluginsTemplate)
        .run([](HWND d) { os::SetWindowPos(d, nullptr, 123, 77, 0, 0, os::SWP_NOSIZE | os::SWP_NOZORDER); })
        .select(kPluginsList, 2)
        .close();
    RunPluginsDialog(nullptr);
    os::Rect r{};
    int selected = -2;
    std::u16string file;
    // The second run has a script of its own that moves and selects nothing, so the position and
    // item it reads can only have been kept from the first run.
    os::script::on(kPluginsTemplate)
        .run([&](HWND d) {
            os::GetWindowRect(d, &r);
            selected = Selected(d);
            file = ItemText(d, kPluginsFile);
        })
        .close();
    RunPluginsDialog(nullptr);
    EXPECT_EQ(r.left, 123);
    EXPECT_EQ(r.top, 77);
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(file, u"Plugin_Zone.so");
}

TEST_F(PluginsDialogTest, WithoutPluginsTheListIsEmpty) {
    // Undoes the discovery made in SetUp, so the dialog opens over a host without interfaces.
    PlugHost().Reset();
    int items = -1;
    std::u16string file = u"x";
    os::script::on(kPluginsTemplate)
        .run([&](HWND d) {
            items = int(os::SendDlgItemMessage(d, kPluginsList, os::LVM_GETITEMCOUNT, 0, 0));
            file = ItemText(d, kPluginsFile);
        })
        .close();
    RunPluginsDialog(nullptr);
    EXPECT_EQ(items, 0);
    EXPECT_EQ(file, u"");
}

}  // namespace
