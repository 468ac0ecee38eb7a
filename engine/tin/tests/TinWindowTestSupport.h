// The fixture of the CAD window's terrain tests: a headless window on a
// fresh drawing with every layer's hooks installed, a fresh model and a
// scratch folder of the process.
#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

#include "TinTestSupport.h"
#include "commands/DrCommandLayer.h"
#include "commands/framework/DrDialogEntries.h"
#include "database/drawing/DrDrawing.h"
#include "dialogs/DrEngineDialogs.h"
#include "entities/EntityClasses.h"
#include "environment/DrBuiltInText.h"
#include "environment/DrDefaultStrings.h"
#include "tin/TinCommands.h"
#include "tin/TinFiles.h"
#include "tin/TinWindow.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"
#include "view/tests/ViewTestSupport.h"
#include "sys/tests/temp_folder.h"
#include "commands/framework/DrCommandsHooks.h"

class TinWindowTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        ResetTinModel();
        SetDefaultStrings();
        RegisterBuiltInTexts();
        RegisterEntityClasses();
        RegisterCommandLayer();
        RegisterEngineDialogs();
        RegisterTinLayer();
        drawing.Reset();
        window = DrWindow::Create(host, 0, 0, 0, 400, 300, 0);
        window->SetBlock(drawing.GetModelSpace(), true);
        TinSettings() = {};
        TinFileType() = 0;
        dir = temp.path();
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        if (DrWindow::IsValid(window)) DrWindow::Delete(window);
        CommandsHooks().dialogEntries = {};
        ResetTinModel();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        ViewTest::TearDown();
    }

    CTinModel& M() { return TinModel(); }
    // The next message box: its text is kept, the button clicked.
    void AnswerMessage(int button, std::u16string* text = nullptr) {
        os::script::on(os::kMessageBoxTemplate)
            .run([text](os::HWND box) {
                if (text) *text = os::GetDlgItemTextString(box, os::kMessageBoxText);
            })
            .click(button);
    }
    // A square of 100 with n points inside, triangulated by the model.
    void Triangulated(int n) {
        SetBoundary(M(), {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
        for (int i = 0; i < n; ++i) M().AddPoint(3 + (i * 37) % 94, 3 + (i * 61) % 94 + 0.01 * i, i % 7);
        ASSERT_TRUE(M().Triangulate(nullptr, nullptr, nullptr, 0));
    }
    std::u16string File(const char* name) const { return (dir / name).u16string(); }

    DrDrawing drawing;
    DrWindow* window = nullptr;
    os::testing::TempFolder temp;
    std::filesystem::path dir;
};

// The terrain commands on the window, its view 400 x 300 units.
class TinCommandTest : public TinWindowTest {
protected:
    void SetUp() override {
        TinWindowTest::SetUp();
        window->SetView({0.0, 0.0, 400.0, 300.0}, true);
    }
    template <class Command>
    Command& Cmd(int32_t id) {
        auto* c = dynamic_cast<Command*>(window->FindCommand(id));
        EXPECT_NE(c, nullptr) << id;
        return *c;
    }
    // A click as the window hands it: snapped first, then the point.
    static void Click(CCmd_TIN& c, const CGePoint& p) {
        CGePoint at = p;
        c.AdjustPoint(p, at, 1);
        c.OnPoint(at, {}, false, false);
    }
    // A square of two triangles sharing the diagonal (0,0)-(100,100).
    void Square() {
        M().AddPoint(0, 0, 0);
        M().AddPoint(100, 0, 0);
        M().AddPoint(100, 100, 0);
        M().AddPoint(0, 100, 0);
        ASSERT_NE(M().AddTrianI(0, 2, 1, false), nullptr);
        ASSERT_NE(M().AddTrianI(0, 3, 2, false), nullptr);
    }
};
