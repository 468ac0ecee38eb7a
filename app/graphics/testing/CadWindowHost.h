// What the program's graphics tests share: a headless host window holding a
// CAD window made by drCreateWindow over a new drawing, with the engine
// started and the script driver reporting failures to the test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "DraftelCore.h"
#include "core/constants.h"
#include "core/window.h"
#include "ui/script.h"

struct CadWindowHost {
    os::HWND host = nullptr;
    DrHandle drawing = nullptr, window = nullptr;

    // A host of the given class with a width x height CAD window in it.
    void Open(const char16_t* hostClass, int width, int height) {
        os::script::Reset();
        os::script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
        ASSERT_GE(drInitialize(), 0);
        os::WNDCLASSEX wc;
        wc.lpfnWndProc = &os::DefWindowProc;
        wc.lpszClassName = hostClass;
        os::RegisterClassEx(&wc);
        host = os::CreateWindowEx(0, hostClass, u"Host", os::WS_OVERLAPPEDWINDOW | os::WS_VISIBLE, 0, 0, width + 100,
                                  height + 100, nullptr, nullptr, nullptr, nullptr);
        drawing = drCreateDrawing();
        window = drCreateWindow(host, 0, 0, 0, width, height, 0, 0);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(drWndSetBlock(window, drawing), 1);
    }
    // Ends what Open made; every scripted answer must have been used.
    void Close() {
        drDeleteWindow(window);
        drDeleteDrawing(drawing);
        os::DestroyWindow(host);
        drUninitialize(0);
        EXPECT_TRUE(os::script::Unused().empty());
        os::script::Reset();
    }
};
