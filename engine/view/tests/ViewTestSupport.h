// Shared set-up of the window tests: a fresh headless layer with a host
// window, clean event records, hooks and options, and event counting.
#pragma once

#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "core/headless.h"
#include "core/os.h"
#include "database/drawing/DrProgress.h"
#include "database/undo/DrEvents.h"
#include "gdi/dc.h"
#include "ui/controls.h"
#include "ui/msgbox.h"
#include "ui/script.h"
#include "view/DrViewOptions.h"
#include "view/DrWindowHooks.h"
#include "view/DrWindowParts.h"

// A progress box that shows nothing, for progress factories of tests.
struct SilentProgressBox : DrProgressBox {
    void SetTitle(const char16_t*) override {}
    void SetRange(int64_t, int64_t) override {}
    void SetPosition(int64_t) override {}
    void SetCountingMode(bool) override {}
    void Paint() override {}
    bool Step() override { return false; }
};

// Event records, hooks and options are global, so they are cleared before a test and the records
// and hooks again after it. A derived fixture calls this SetUp first, since it makes the host, and
// this TearDown last, after deleting its window.
class ViewTest : public ::testing::Test {
public:
    void SetUp() override {
        os::RegisterStandardControls();
        os::WNDCLASSEX wc;
        wc.lpfnWndProc = &os::DefWindowProc;
        wc.lpszClassName = u"ViewTestHost";
        os::RegisterClassEx(&wc);
        host = os::CreateWindowEx(0, u"ViewTestHost", u"Host", os::WS_OVERLAPPEDWINDOW | os::WS_VISIBLE, 0, 0, 900,
                                  700, nullptr, nullptr, nullptr, nullptr);
        ResetEventRecords();
        SetEventsEnabled(true);
        ResetViewOptions();
        ViewHooks().commandTable.clear();
        ViewHooks().commands = {};
        ViewHooks().host = {};
        ViewHooks().painters = {};
        Log().clear();
        // Turns a failure reported by the dialog script into a failure of the running test.
        os::script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    }
    void TearDown() override {
        os::script::Reset();
        ResetEventRecords();
        ViewHooks().commandTable.clear();
        ViewHooks().commands = {};
        ViewHooks().host = {};
        ViewHooks().painters = {};
    }

    // Every raise of the ids is logged with a copy of its data.
    struct Raised {
        int32_t id;
        // A copy, because tests read the log after the raise has returned.
        DrEventRecord::Data data;
    };
    // Record is a plain callback without an object, so the log has to be static. It therefore
    // outlives a test and is cleared in SetUp.
    static std::vector<Raised>& Log() {
        static std::vector<Raised> log;
        return log;
    }
    // Maps an event id to the answer that Record gives. Fill it after Listen, which empties it.
    static std::map<int32_t, int32_t>& Answers() {
        static std::map<int32_t, int32_t> answers;
        return answers;
    }
    // Logs the event first and sets an answer only for ids that have one.
    static int32_t Record(DrEventRecord* r) {
        Log().push_back({r->eventId, r->data});
        auto it = Answers().find(r->eventId);
        if (it != Answers().end()) SetEventAnswer(it->second);
        return 0;
    }
    // Hooks Record to the ids but leaves the log alone; a test that wants to count from a certain
    // point clears the log itself.
    static void Listen(std::initializer_list<int32_t> ids) {
        Answers().clear();
        for (int32_t id : ids) GetEventRecord(id)->SetProc(&Record, 0, nullptr);
    }
    static int Count(int32_t id) {
        int n = 0;
        for (const Raised& r : Log()) n += r.id == id;
        return n;
    }

    os::headless::Session session;
    os::HWND host = nullptr;
};
