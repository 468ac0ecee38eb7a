// ProgressWnd: the small modeless window the triangulation and the isoline
// generation show while they run: three centred text lines over a Cancel
// button (id 101) that sets the cancel flag. The run goes on on the window's
// thread; its progress callbacks let the window's mouse messages through.
#pragma once

#include <cstdint>

#include "core/types.h"

class ProgressWnd {
public:
    static constexpr const char16_t* kClassName = u"ProgressWnd";
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 150;
    static constexpr int kCancelId = 101;
    static constexpr int kLineCapacity = 64;  // 63 characters

    ProgressWnd() = default;
    ~ProgressWnd() { Close(); }
    ProgressWnd(const ProgressWnd&) = delete;
    ProgressWnd& operator=(const ProgressWnd&) = delete;

    // A visible popup centred on the owner; false while one still exists.
    bool Create(os::HINSTANCE instance, os::HWND owner, const char16_t* title);
    void SetTexts(const char16_t* line1, const char16_t* line2, const char16_t* line3);
    // True when a window existed.
    bool Close();
    bool IsCancelled() const { return m_cancel != 0; }
    os::HWND Window() const { return m_hWnd; }
    os::HWND CancelButton() const { return m_hCancel; }
    const char16_t* Line(int i) const { return m_lines[i]; }

    static os::LRESULT WindowProc(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam);

private:
    void Paint(os::HWND hwnd);

    os::HWND m_hWnd = nullptr;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    os::HWND m_hCancel = nullptr;
    uint8_t m_cancel = 0;
    char16_t m_lines[3][kLineCapacity] = {};
};
