// A headless parent window for the viewers of the tests (the recording
// window class, fresh records).
#pragma once

#include "core/os.h"
#include "testing/recorder.h"

inline os::HWND MakeTestPane(int width, int height) {
    os::testing::Recorder::Get().Reset();
    os::testing::Recorder::Register();
    return os::CreateWindowEx(0, u"Recorder", u"Pane", os::WS_OVERLAPPED | os::WS_VISIBLE, 0, 0, width, height, nullptr,
                              nullptr, nullptr, nullptr);
}
