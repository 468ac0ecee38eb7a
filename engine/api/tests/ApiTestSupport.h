// Shared set-up of the API tests: every test starts from the engine's
// globals as a fresh library has them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

#include "DraftelCore.h"
#include "api/DrApiError.h"
#include "api/DrApiGeneral.h"
#include "api/DrApiHooks.h"
#include "api/DrApiStartup.h"
#include "core/headless.h"
#include "core/os.h"
#include "database/undo/DrEvents.h"
#include "database/props/DrPropSlots.h"
#include "view/DrWindow.h"
#include "sys/tests/temp_folder.h"

// The engine's configuration folder is made beneath the per-user one: the
// tests give it a folder of their own.
inline const bool g_testConfigHome = [] {
    static const os::testing::TempFolder home;
    if (!home.path().empty()) setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
    return true;
}();

inline std::u16string ResultText() { return PropSlots().stringValue; }

// The drawing's memory image: equal images mean equal documents.
inline std::vector<uint8_t> SavedBytes(DrHandle drawing) {
    std::vector<uint8_t> bytes(drDrwSaveMem(drawing, nullptr, 0));
    bytes.resize(drDrwSaveMem(drawing, bytes.data(), bytes.size()));
    return bytes;
}

class ApiTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        ResetEventRecords();
        DrApiError::SetCode(0);
        DrApiError::ClearCustomText();
        PropSlots().Clear();
        ValueBoxText().clear();
        ApiHooks() = DrApiHooks{};
        drGetStr(-1);
    }
};

// A headless host window with one CAD window in it; the API's hooks are
// installed as the engine's start-up does.
class ApiWindowTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        os::WNDCLASSEX wc;
        wc.lpfnWndProc = &os::DefWindowProc;
        wc.lpszClassName = u"ApiTestHost";
        os::RegisterClassEx(&wc);
        host = os::CreateWindowEx(0, u"ApiTestHost", u"Host", os::WS_OVERLAPPEDWINDOW | os::WS_VISIBLE, 0, 0, 900,
                                  700, nullptr, nullptr, nullptr, nullptr);
        RegisterApiHooks();
        window = DrWindow::Create(host, 0, 0, 0, 500, 400, 0);
    }
    void TearDown() override {
        if (window) DrWindow::Delete(window);
        if (host) os::DestroyWindow(host);
        ApiTest::TearDown();
    }

    os::headless::Session session;
    os::HWND host = nullptr;
    DrWindow* window = nullptr;
};
