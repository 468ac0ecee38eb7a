// A recording stand-in for a grid window: the platform layer's recording
// window, answering the grid messages whose results the fillers read
// (appending a row, a cell's index) the way the grid numbers cells, and
// reading the texts and numbers the messages point to.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/headless.h"
#include "core/os.h"
#include "grid/zeegrid_messages.h"
#include "support/CNumbers.h"
#include "testing/recorder.h"

namespace tools_test {

// One message as the tests compare it: number, wParam, and what lParam
// pointed to (a cell text, a number, a title) or lParam itself.
struct Sent {
    os::UINT msg;
    os::WPARAM wParam;
    std::string value;
    bool operator==(const Sent&) const = default;
};

inline void PrintTo(const Sent& s, std::ostream* out) {
    *out << "{" << s.msg << ", " << s.wParam << ", \"" << s.value << "\"}";
}

inline std::string Number(double v) {
    char text[64];
    CFormat(text, sizeof text, "%.17g", v);
    return text;
}

inline std::string Number(long long v) { return std::to_string(v); }

// The messages of one number among those sent.
inline std::vector<Sent> Only(const std::vector<Sent>& sent, os::UINT msg) {
    std::vector<Sent> out;
    for (const Sent& s : sent)
        if (s.msg == msg) out.push_back(s);
    return out;
}

class GridRecording : public ::testing::Test {
protected:
    void SetUp() override {
        using os::testing::Recorder;
        Recorder& recorder = Recorder::Get();
        recorder.Reset();
        Recorder::Register(u"GridRecorder");
        grid = os::CreateWindowEx(0, u"GridRecorder", u"ZeeGrid_Init", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                                  nullptr);
        ASSERT_TRUE(grid);
        recorder.log.clear();
        recorder.capture = [](os::UINT msg, os::WPARAM, os::LPARAM lp) -> std::string {
            switch (msg) {
            case zeegrid::ZGM_SETCELLTEXT: return reinterpret_cast<const char*>(lp);
            case zeegrid::ZGM_SETCELLDOUBLE: return Number(*reinterpret_cast<const double*>(lp));
            case zeegrid::ZGM_SETCELLINT: return Number((long long)*reinterpret_cast<const std::int32_t*>(lp));
            case os::WM_SETTEXT: return Narrow(reinterpret_cast<const char16_t*>(lp));
            default: return Number((long long)lp);
            }
        };
        recorder.handler = [this](os::HWND, os::UINT msg, os::WPARAM wp, os::LPARAM lp, os::LRESULT& result) {
            switch (msg) {
            case zeegrid::ZGM_EMPTYGRID: rows = 0; return false;
            case zeegrid::ZGM_DIMENSION: columns = int(os::LOWORD(wp)); return false;
            case zeegrid::ZGM_APPENDROW: result = columns > 0 ? os::LRESULT(++rows) * columns + 1 : -1; return true;
            case zeegrid::ZGM_GETCELLINDEX:
                result = lp >= 1 && lp <= columns ? os::LRESULT(wp) * columns + lp : -1;
                return true;
            default: return false;
            }
        };
    }

    void TearDown() override { os::testing::Recorder::Get().Reset(); }

    static std::string Narrow(const char16_t* text) {
        std::string out;
        for (; text && *text; ++text) out += char(*text);
        return out;
    }

    // The grid messages and titles sent since the last call.
    std::vector<Sent> Take() {
        std::vector<Sent> out;
        for (const os::testing::Received& r : os::testing::Recorder::Get().log)
            if (r.msg >= os::WM_USER || r.msg == os::WM_SETTEXT) out.push_back(Sent{r.msg, r.wParam, r.payload});
        os::testing::Recorder::Get().log.clear();
        return out;
    }

    os::headless::Session session;
    os::HWND grid = nullptr;
    int columns = 0;
    int rows = 0;
};

}  // namespace tools_test
