// What the shell's tests share: temporary user folders (XDG), a program
// folder of their own with the data files they choose, a fresh application
// object per test, and the settings files read and written.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "AppStartup.h"
#include "MainWindow.h"
#include "DraftelCore.h"
#include "FerroluxApp.h"
#include "core/headless.h"
#include "core/os.h"
#include "sys/files.h"
#include "sys/library.h"
#include "sys/tests/temp_folder.h"
#include "ui/script.h"

namespace shelltest {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// One folder per test process (made once, removed at exit), so that runs
// from several worktrees or jobs at once keep apart.
inline const fs::path& ProcessTempFolder() {
    static const os::testing::TempFolder folder;
    if (folder.path().empty()) ADD_FAILURE() << "no temporary folder could be made";
    return folder.path();
}

// The built program's folder: the grid library and the shipped data files.
inline fs::path BuiltProgramFolder() { return fs::path(os::GetProgramFolder()); }

// A child's rectangle in its parent's client coordinates: x, y, width, height.
struct Placed {
    int x, y, width, height;
    bool operator==(const Placed&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Placed& p) {
    return out << "(" << p.x << ", " << p.y << ", " << p.width << ", " << p.height << ")";
}
inline Placed PlaceOf(os::HWND parent, os::HWND child) {
    os::Rect r;
    os::GetWindowRect(child, &r);
    os::Point corner{r.left, r.top};
    os::ScreenToClient(parent, &corner);
    return Placed{corner.x, corner.y, r.Width(), r.Height()};
}
inline os::HWND ChildAt(os::HWND parent, int x, int y) { return os::ChildWindowFromPoint(parent, os::Point{x, y}); }

// The main window's children as the layout of a 1600 x 880 client area
// places them.
inline void ExpectLayoutOf1600x880(os::HWND main) {
    // Above the tools pane, whose strip takes two rows of tabs (23 pixels
    // more than one row).
    EXPECT_EQ(PlaceOf(main, theApp.SectionBrowser().Window()), (Placed{0, 26, 306, 485}));
    EXPECT_EQ(PlaceOf(main, theApp.InputWindow().Window()), (Placed{306, 26, 280, 485}));
    // The first tool's page: the coordinate table, not the design inputs.
    EXPECT_TRUE(os::IsWindowVisible(theApp.InputWindow().CoordGridWindow()));
    EXPECT_FALSE(os::IsWindowVisible(theApp.InputWindow().PropGridWindow()));
    // The tools pane: its tab strip over the shown tool.
    EXPECT_EQ(PlaceOf(main, theApp.ToolsPane().TabStrip().GetWindow()), (Placed{0, 511, 586, 46}));
    EXPECT_EQ(PlaceOf(main, theApp.ToolsPane().GenSecProps().Window()), (Placed{0, 557, 586, 297}));
    EXPECT_EQ(PlaceOf(main, theApp.CadViewWindow()), (Placed{586, 26, 1014, 828}));
    EXPECT_EQ(PlaceOf(main, ChildAt(main, 10, 860)),
              (Placed{0, 854, StatusBarCells().edges[4], 27}));  // the status bar
    EXPECT_EQ(PlaceOf(main, theApp.BottomBar().Window()),
              (Placed{StatusBarCells().edges[4], 854, 1600 - StatusBarCells().edges[4], 27}));
    EXPECT_EQ(PlaceOf(main, theApp.Toolbar().window), (Placed{0, 0, 650, 26}));
    EXPECT_EQ(PlaceOf(main, theApp.TopBar().Window()), (Placed{650, 0, 950, 26}));
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = ProcessTempFolder() /
               ("shell_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        programFolder = root / "program";
        fs::create_directories(programFolder);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        // The engine's configuration folder: property 17.
        fs::create_directories(ConfigFolder());
        drPropPutStr(nullptr, DR_PROP_CONFIG_FOLDER, ConfigFolder().u16string().c_str());
        for (int k = 0; k < 3; ++k) ShipDataFile(k);
        cancelCommandRuns = false;
        os::script::Reset();
        os::script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    }

    void TearDown() override {
        EXPECT_TRUE(os::script::Unused().empty());
        os::script::Reset();
        // Every test starts from a freshly constructed application object.
        std::destroy_at(&theApp);
        std::construct_at(&theApp);
        fs::remove_all(root);
    }

    fs::path ConfigFolder() const { return root / "config" / "Draftel"; }
    fs::path SettingsFile() const { return ConfigFolder() / "Ferrolux.cfg"; }
    fs::path DataFolder() const { return root / "data" / "Quorvant" / "Ferrolux" / "V115"; }

    // Copies the k-th shipped data file into the test's program folder.
    void ShipDataFile(int k) {
        const std::string name = "QVData" + std::to_string(k) + ".dt" + std::to_string(k);
        fs::create_directories(programFolder / "QVData");
        fs::copy_file(BuiltProgramFolder() / "QVData" / name, programFolder / "QVData" / name,
                      fs::copy_options::overwrite_existing);
    }
    void RemoveDataFile(int k) {
        fs::remove(programFolder / "QVData" / ("QVData" + std::to_string(k) + ".dt" + std::to_string(k)));
    }

    // Ferrolux.ini beside the program, pointing the engine at the test's
    // configuration folder.
    void WritePathSettings(const std::string& extra = "") {
        WriteText(programFolder / "Ferrolux.ini", "PATHCFG=" + ConfigFolder().string() + "\n" + extra);
    }

    // The whole program from the test's folder; each step sees the main
    // window when the loop waits for input, then the window is closed.
    int RunSteps(const std::vector<std::function<void(os::HWND)>>& steps) {
        size_t next = 0;
        os::headless::SetIdleHandler([&] {
            if (next > steps.size() || !theApp.MainWindow()) return false;
            if (cancelCommandRuns && theApp.CadWindow() && drPropGetInt(theApp.CadWindow(), DR_PROP_WND_COMMAND) != 0) {
                os::SetFocus(theApp.CadViewWindow());
                os::headless::KeyPress(os::VK_ESCAPE);
                return true;
            }
            // Taken before it runs: a step that waits in a command's loop
            // lets the following steps run meanwhile.
            const size_t step = next++;
            if (step < steps.size())
                steps[step](theApp.MainWindow());
            else
                os::PostMessage(theApp.MainWindow(), os::WM_CLOSE, 0, 0);
            return true;
        });
        const int code = RunFerrolux(os::GetModuleHandle(nullptr), programFolder.u16string(), os::SW_SHOWNORMAL);
        os::headless::SetIdleHandler(nullptr);
        return code;
    }
    int Run(const std::function<void(os::HWND)>& running = nullptr) {
        if (!running) return RunSteps({});
        return RunSteps({running});
    }

    // A fresh application object and layer (the quit of a run is sticky).
    void NextRun() {
        std::destroy_at(&theApp);
        std::construct_at(&theApp);
        os::headless::Reset();
    }

    // While set, a command run in the main CAD window is cancelled as soon
    // as the loop waits (for steps that start one and expect no input).
    static inline bool cancelCommandRuns = false;

    os::headless::Session session;
    fs::path root;
    fs::path programFolder;
};

}  // namespace shelltest
