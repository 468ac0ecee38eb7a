// The calculator tool window: Calculate evaluates the expression edit for
// x = 2.2 and writes the value into the result edit. The tools pane creates
// it, binds its Reporter() and calls it with (3, 0) when its tab is chosen.
#pragma once

#include <functional>

#include "core/types.h"
#include "tools/ToolWindow.h"
#include "tools/ToolWndFrame.h"

inline constexpr int kCalculatorToolIndex = 3;
inline constexpr int kCalcExpressionEditId = 125;
inline constexpr int kCalcResultEditId = 127;
inline constexpr int kCalcInfoButtonId = 103;
inline constexpr int kCalcCalculateButtonId = 104;

// Where control `id` lies in a window of width x height.
os::Rect CalculatorControlRect(int id, int width, int height, bool resized);

class CCalculatorWndAF : public ToolWindowOf<CCalculatorWndAF> {
public:
    CCalculatorWndAF() = default;
    ~CCalculatorWndAF();
    CCalculatorWndAF(const CCalculatorWndAF&) = delete;
    CCalculatorWndAF& operator=(const CCalculatorWndAF&) = delete;

    // The tools pane's interface.
    Callback& Reporter() override { return toolCallback; }

    os::HWND Create(os::HINSTANCE instance, os::HWND parent, int top, int width, int height);
    void SetTitle();
    void Resize(int top, int width, int height);
    void CreateControls();
    void OnCalculate();

    os::LRESULT WndProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);
    static os::LRESULT StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);

    os::HWND Control(int id) const;

private:
    os::HWND controls[9] = {};
    std::function<int(int tool, int kind)> toolCallback;
    os::HFONT labelFont_ = nullptr;
    os::HBRUSH labelBrush_ = nullptr;
};
