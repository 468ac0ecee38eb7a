// Shared set-up of the dialog tests: a fresh headless layer with a host
// window, the engine's dialogs registered, the built-in strings, clean event
// records, and script answers that must all be used.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/headless.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/undo/DrEvents.h"
#include "commands/framework/DrDialogEntries.h"
#include "dialogs/DrEngineDialogs.h"
#include "environment/DrDefaultStrings.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"
#include "ui/script.h"
#include "view/DrWindow.h"

class DialogTest : public ::testing::Test {
public:
    void SetUp() override {
        os::RegisterStandardControls();
        os::WNDCLASSEX wc;
        wc.lpfnWndProc = &os::DefWindowProc;
        wc.lpszClassName = u"DialogTestHost";
        os::RegisterClassEx(&wc);
        host = os::CreateWindowEx(0, u"DialogTestHost", u"Host", os::WS_OVERLAPPEDWINDOW | os::WS_VISIBLE, 100, 80,
                                  600, 400, nullptr, nullptr, nullptr, nullptr);
        ResetEventRecords();
        SetEventsEnabled(true);
        SetDefaultStrings();
        RegisterEngineDialogs();
        os::script::Reset();
        os::script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    }
    void TearDown() override {
        EXPECT_TRUE(os::script::Unused().empty());
        os::script::Reset();
        ResetEventRecords();
    }

    static os::Rect WindowRect(os::HWND w) {
        os::Rect r;
        os::GetWindowRect(w, &r);
        return r;
    }
    static os::Rect ItemRect(os::HWND dialog, int id) { return WindowRect(os::GetDlgItem(dialog, id)); }
    static std::u16string ItemText(os::HWND dialog, int id) { return os::GetDlgItemTextString(dialog, id); }

    // The help events the host received: window and topic of each.
    struct Help {
        void* window;
        int32_t topic;
        bool eventsOn;
    };
    static std::vector<Help>& HelpLog() {
        static std::vector<Help> log;
        return log;
    }
    static int32_t RecordHelp(DrEventRecord* r) {
        HelpLog().push_back({r->data.window, r->data.ints[1], EventsEnabled()});
        return 0;
    }
    static void ListenForHelp() {
        HelpLog().clear();
        GetEventRecord(101)->SetProc(&RecordHelp, 0, nullptr);
    }

    // How often each listened-to event was raised.
    static std::map<int32_t, int>& EventCounts() {
        static std::map<int32_t, int> counts;
        return counts;
    }
    static int32_t CountEvent(DrEventRecord* r) {
        ++EventCounts()[r->eventId];
        return 0;
    }
    static void Listen(std::initializer_list<int32_t> ids) {
        EventCounts().clear();
        for (int32_t id : ids) GetEventRecord(id)->SetProc(&CountEvent, 0, nullptr);
    }
    static int Count(int32_t id) { return EventCounts()[id]; }

    os::headless::Session session;
    os::HWND host = nullptr;
};

// A dialog test with a drawing of its own shown in a CAD window on the host.
// OpenWindow (called where a test's set-up wants it) empties the drawing
// and shows its model space in a new 400 x 300 window; the window goes
// before the common checks of TearDown.
class DrawingDialogTest : public DialogTest {
public:
    void TearDown() override {
        CloseWindow();
        DialogTest::TearDown();
    }
    void OpenWindow() {
        drawing.Reset();
        window = DrWindow::Create(host, 0, 0, 0, 400, 300, 0);
        window->SetBlock(drawing.GetModelSpace(), true);
    }
    void CloseWindow() {
        if (window) DrWindow::Delete(window);
        window = nullptr;
    }

    DrDrawing drawing;
    DrWindow* window = nullptr;
};
