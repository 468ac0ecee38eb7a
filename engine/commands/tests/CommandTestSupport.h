// The command test harness, for every command's tests: a drawing shown in a
// real CAD window with the commands layer installed, the focus on it, a
// shown fake command-line window, the drawing aids off and one drawing unit
// per pixel (the pixel of (x, y) is (x, height - y)). The host window, the
// event log and answers come from the window tests' fixture.
//
// Input is an event script in drawing points, fed by the idle handler only
// while a command's loop waits: running out while a command waits stalls
// and fails the test. A click first moves the cursor there, so the rubber
// band is drawn as a user would see it. Host events are logged.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "commands/framework/CBaseCmd.h"
#include "commands/DrCommandLayer.h"
#include "commands/framework/DrCommandLine.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrDialogEntries.h"
#include "commands/framework/DrPlainCommands.h"
#include "core/headless.h"
#include "core/os.h"
#include "database/aids/DrGridSnap.h"
#include "database/aids/DrOsnap.h"
#include "database/aids/DrPolarTrack.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/undo/DrEvents.h"
#include "entities/EntityClasses.h"
#include "gdi/dc.h"
#include "gdi/recorder.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/menu.h"
#include "ui/msgbox.h"
#include "ui/script.h"
#include "view/DrWindow.h"
#include "view/DrWindowHooks.h"
#include "view/tests/ViewTestSupport.h"
#include "view/tests/WindowTestAccess.h"
#include "commands/framework/DrCommandsHooks.h"

// A command-line window that remembers its prompts and shows its lines; a
// test may give it a history view.
struct FakeCommandLine : DrCommandLineLink {
    void SetPrompt(const char16_t* text) override {
        prompts.push_back(text ? text : u"<idle>");
        prompt = text ? text : u"Command:";
    }
    bool IsShown() const override { return shown; }
    const char16_t* GetPrompt() const override { return prompt.c_str(); }
    void SetInput(const char16_t* text) override { input = text ? text : u""; }
    const char16_t* GetInput() const override { return input.c_str(); }
    os::HWND HistoryView() const override { return historyView; }
    void Repaint() override { ++repaints; }
    std::vector<std::u16string> prompts;
    std::u16string prompt;
    std::u16string input;
    bool shown = true;
    os::HWND historyView = nullptr;
    int repaints = 0;
};

class CommandTest : public ViewTest {
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    void SetUp() override {
        ViewTest::SetUp();
        CommandsHooks().dialogEntries = {};
        CommandsHooks().plainEnvironment = {};
        RegisterCommandLayer();
        RegisterEntityClasses();
        os::headless::SetStallHandler([](const std::string& what) { ADD_FAILURE() << "stalled: " << what; });
        os::headless::SetIdleHandler([this] { return FeedScript(); });

        drawing.Reset();
        model = drawing.GetModelSpace();
        window = DrWindow::Create(host, 0, 0, 0, kWidth, kHeight, 0);
        window->SetBlock(model, true);
        AttachCommandWindow(*window, &commandLine);
        window->Change().Osnap()->SetOn(false);
        window->Change().Polar()->SetOn(false);
        DrWindowTestAccess::Aids(*window).grid->SetGridOn(false);
        DrWindowTestAccess::PaintOptions(*window).crosshair = false;
        window->SetView({0.0, 0.0, double(window->PixelWidth()), double(window->PixelHeight())}, true);
        os::SetFocus(nullptr);
        os::SetFocus(window->Frame().hwnd);
        os::headless::PumpMessages();
    }
    void TearDown() override {
        os::headless::SetIdleHandler(nullptr);
        if (DrWindow::IsValid(window)) DrWindow::Delete(window);
        CommandsHooks().dialogEntries = {};
        ViewTest::TearDown();
    }

    // ---- Message boxes of the tools ----
    // Message boxes carry the engine caption once this is called; the next
    // one is answered OK and its text kept in lastMessage.
    static constexpr const char16_t* kEngineCaption = u"Draftel";
    void UseEngineCaption() {
        DrWindowHostHooks hooks;
        hooks.engineCaption = [] { return kEngineCaption; };
        ViewHooks().host = hooks;
    }
    void AnswerMessageBox() {
        os::script::on(kEngineCaption)
            .run([this](os::HWND box) { lastMessage = os::GetDlgItemTextString(box, os::kMessageBoxText); })
            .click(os::IDOK);
    }
    std::u16string lastMessage;

    // Puts command in place of the window's command with its id (added when
    // there is none); the window owns it.
    template <class Command>
    Command* ReplaceCommand(Command* command) {
        for (auto& c : DrWindowTestAccess::Commands(*window).list)
            if (c && c->GetCommandId() == command->GetCommandId()) {
                c.reset(command);
                return command;
            }
        window->AddCommand(command);
        return command;
    }

    // ---- Coordinates ----
    os::Point PixelOf(double x, double y) const { return window->ToPixel(x, y); }

    // ---- The event script ----
    using Step = std::function<void()>;
    CommandTest& Move(double x, double y) {
        script.push_back([this, x, y] {
            const os::Point p = PixelOf(x, y);
            os::headless::MouseMove(window->Frame().hwnd, p.x, p.y);
        });
        return *this;
    }
    CommandTest& Click(double x, double y) {
        Move(x, y);
        script.push_back([this, x, y] {
            const os::Point p = PixelOf(x, y);
            os::headless::Click(window->Frame().hwnd, p.x, p.y);
        });
        return *this;
    }
    CommandTest& RightClick(double x, double y) {
        Move(x, y);
        script.push_back([this, x, y] {
            const os::Point p = PixelOf(x, y);
            os::headless::Click(window->Frame().hwnd, p.x, p.y, os::input::Button::Right);
        });
        return *this;
    }
    CommandTest& Key(os::UINT vk) {
        script.push_back([vk] { os::headless::KeyPress(vk); });
        return *this;
    }
    CommandTest& Type(std::u16string text) {
        script.push_back([this, text] {
            if (CBaseCmd* cmd = GetRunningCommand(*window)) cmd->OnText(text.c_str());
        });
        return *this;
    }
    // Holds Shift, Ctrl or another key down until Release.
    CommandTest& Hold(os::UINT vk) {
        script.push_back([vk] { os::headless::KeyDown(vk); });
        return *this;
    }
    CommandTest& Release(os::UINT vk) {
        script.push_back([vk] { os::headless::KeyUp(vk); });
        return *this;
    }
    // Test code at that point of the script.
    CommandTest& Check(std::function<void()> check) {
        script.push_back(std::move(check));
        return *this;
    }
    // Ends the run through the popup's Exit item.
    CommandTest& ExitByMenu(double x, double y) {
        Check([] { os::script::ChooseFromNextMenu(1); });
        return RightClick(x, y);
    }
    // Runs the next step while a command's loop waits.
    bool FeedScript() {
        if (!DrWindow::IsValid(window) || !window->Commands().current || script.empty()) return false;
        Step step = std::move(script.front());
        script.pop_front();
        step();
        // A step may end the command without input; the loop sees that after
        // its next message, as after a user's.
        if (DrWindow::IsValid(window)) os::PostMessage(window->Frame().hwnd, os::WM_NULL, 0, 0);
        return true;
    }

    // ---- What the commands made ----
    // The entities of a class in the block that are not erased, in order.
    template <class Entity>
    std::vector<Entity*> Visible(DrDbBlock* block = nullptr) {
        std::vector<Entity*> out;
        for (DrDbEntity* e = (block ? block : model)->GetFirstEntity(); e; e = e->Next())
            if (auto* typed = dynamic_cast<Entity*>(e); typed && !e->IsErased()) out.push_back(typed);
        return out;
    }
    // The rubber band the running command draws for the cursor at p.
    os::DcRecording RubberBand(const CGePoint& p) {
        os::DcRecording rec;
        os::HDC screen = os::GetDC(nullptr);
        os::HDC mem = os::CreateCompatibleDC(screen);
        mem->SetRecorder(&rec);
        GetRunningCommand(*window)->OnMouseMove(mem, p, PixelOf(p.x, p.y), false, false, 0);
        mem->SetRecorder(nullptr);
        os::DeleteDC(mem);
        os::ReleaseDC(nullptr, screen);
        return rec;
    }

    DrDrawing drawing;
    DrDbBlock* model = nullptr;
    DrWindow* window = nullptr;
    FakeCommandLine commandLine;
    std::deque<Step> script;
};

// A command that records what the window hands it. Start answers
// `interactive`; it ends itself after `points` accepted points.
class TestCmd : public CDefaultCmd {
public:
    TestCmd(DrWindow* window, int32_t id, const char16_t* key = u"CMD_TEST", bool interactive = true)
        : CDefaultCmd(window, id, u"TEST", key), interactive(interactive) {}

    bool Start(uint32_t mode) override {
        ++starts;
        startMode = mode;
        SetStep(1);
        return interactive;
    }
    void Finish() override {
        finishes.push_back({IsInterrupted(), EndCode()});
        SetStep(0);
    }
    void OnText(const char16_t* text) override { texts.push_back(text); }
    void OnPoint(const CGePoint& p, os::Point pixel, bool shift, bool ctrl) override {
        clicks.push_back(p);
        pixels.push_back(pixel);
        lastShift = shift;
        lastCtrl = ctrl;
        SetStep(CurrentStep() + 1);
        if (points > 0 && int(clicks.size()) >= points) Exit();
    }
    void OnButtonUp(const CGePoint&, os::Point, bool, bool) override { ++buttonUps; }
    void OnRButton(const CGePoint&, os::Point, bool, bool) override { ++rightPresses; }
    void OnMouseMove(os::HDC, const CGePoint& p, os::Point, bool, bool, os::COLORREF) override { moves.push_back(p); }
    void OnPaint(os::HDC, os::COLORREF) override { ++paints; }
    bool AdjustPoint(const CGePoint&, CGePoint& out, int32_t click) override {
        if (!adjustTo) return false;
        out = *adjustTo;
        adjustedClicks += click;
        return true;
    }

    struct FinishCall {
        bool interrupted;
        int32_t endByEscape;
    };
    bool interactive;
    int points = 0;
    int starts = 0;
    uint32_t startMode = 0;
    std::vector<FinishCall> finishes;
    std::vector<CGePoint> clicks;
    std::vector<os::Point> pixels;
    std::vector<CGePoint> moves;
    std::vector<std::u16string> texts;
    bool lastShift = false, lastCtrl = false;
    int buttonUps = 0, rightPresses = 0, paints = 0, adjustedClicks = 0;
    const CGePoint* adjustTo = nullptr;
};
