// The tool windows with the equation tools' controls: an empty Output list,
// the expression, constants, axis-title, range and division edits, and Info,
// Plot and Add (Plot and Add share command 104). The graph, contour and
// surface tools sample the expression into the display pane's curves; the
// curve-fit and integration tools fill them from the math bridge's answer.
// The tools pane creates each window, hands it the curves (SetCurveStorage), binds
// its Reporter(), and calls Update(tool) when its tab is chosen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "charts/ChartCurveSet.h"
#include "core/types.h"
#include "tools/ToolWindow.h"
#include "tools/ToolWndFrame.h"

class MathBridge;

inline constexpr int kEqnGraphToolIndex = 4;
inline constexpr int kEqnContourToolIndex = 5;
inline constexpr int kEqnSurfaceToolIndex = 6;
inline constexpr int kCurveFitToolIndex = 10;
inline constexpr int kFuncIntegrateToolIndex = 11;

inline constexpr int kEqnExpressionEditId = 125;
inline constexpr int kEqnConstantsEditId = 127;
inline constexpr int kEqnMinEditId = 135;
inline constexpr int kEqnMaxEditId = 136;
inline constexpr int kEqnDivisionsEditId = 137;
inline constexpr int kEqnInfoButtonId = 103;
inline constexpr int kEqnPlotButtonId = 104;
inline constexpr int kEqnControlCount = 20;

// Where control i of the creation order lies in a window of width x height.
os::Rect EqnControlRect(int index, int width, int height, bool resized);

class CEqnToolWnd : public ToolWindowOf<CEqnToolWnd> {
public:
    CEqnToolWnd() = default;
    virtual ~CEqnToolWnd();
    CEqnToolWnd(const CEqnToolWnd&) = delete;
    CEqnToolWnd& operator=(const CEqnToolWnd&) = delete;

    // The tools pane's interface.
    Callback& Reporter() override { return toolCallback; }
    void Chosen(int tool) override { Update(tool); }

    // Registers the window class when needed and creates the window at (0,
    // top) in `parent` with its controls, unless it exists; null on failure.
    os::HWND Create(os::HINSTANCE instance, os::HWND parent, int top, int width, int height);
    void SetTitle();
    void Resize(int top, int width, int height);
    void CreateControls();
    // Plot and Add.
    virtual void OnPlot() = 0;
    // The tab was chosen: run, then call back with (tool, the tool's chart code).
    virtual bool Update(int tool) = 0;

    os::LRESULT WndProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);
    static os::LRESULT StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);

    os::HWND Control(int id) const;
    // Control `index` of the creation order (Plot and Add share an id).
    os::HWND ControlAt(int index) const { return index >= 0 && index < kEqnControlCount ? controls[index] : nullptr; }
    // Where the samples and answers go (the display pane's curves).
    void SetCurveStorage(CurveData* curves) { curveStorage = curves; }

protected:
    os::HWND controls[kEqnControlCount] = {};
    CurveData* curveStorage = nullptr;
    std::function<int(int tool, int kind)> toolCallback;

    virtual const char16_t* ClassName() const = 0;
    virtual const char16_t* Title() const = 0;
    virtual bool HasSlogan() const { return false; }
    void Notify(int tool, int kind) {
        if (toolCallback) toolCallback(tool, kind);
    }

private:
    os::HFONT labelFont_ = nullptr;
    os::HBRUSH labelBrush_ = nullptr;
};

// The graph, contour and surface tools: the expression sampled over the range.
class CEqnSampleWnd : public CEqnToolWnd {
public:
    // Reads the inputs and samples; a refused division count shows its box and
    // keeps the curves. True when the curves were sampled.
    bool Sample();
    void OnPlot() override;
    bool Update(int tool) override;

protected:
    virtual int ChartCode() const = 0;
    virtual bool PlotNotifies() const { return false; }
};

class CEqnGraphWndAF final : public CEqnSampleWnd {
protected:
    const char16_t* ClassName() const override { return u"EqnGraphWndAF"; }
    const char16_t* Title() const override { return u"EQUATION GRAPH"; }
    int ChartCode() const override { return 11; }
    bool PlotNotifies() const override { return true; }
};

class CEqnContourWndAF final : public CEqnSampleWnd {
protected:
    const char16_t* ClassName() const override { return u"EqnContourWndAF"; }
    const char16_t* Title() const override { return u"EQUATION CONTOUR"; }
    int ChartCode() const override { return 31; }
};

class CEqnSurfaceWndAF final : public CEqnSampleWnd {
protected:
    const char16_t* ClassName() const override { return u"EqnSurfaceWndAF"; }
    const char16_t* Title() const override { return u"EQUATION SURFACE"; }
    int ChartCode() const override { return 51; }
};

// The curve-fit and integration tools: 2300 lines of "Empty" to the bridge,
// the answer read into the curves and two edits.
class CBridgeCurveWnd : public CEqnToolWnd {
public:
    void OnPlot() override;
    bool Update(int tool) override;

    int LineCount() const { return lineCount; }
    const std::vector<std::string>& ResponseLines() const { return responseLines; }
    void SetBridge(MathBridge* to) { bridge = to; }

protected:
    // Sends the request and reads the answer; a failure shows one box and keeps
    // the curves. True on success.
    bool Run();
    virtual int Operation() const = 0;
    virtual void FillCurves() = 0;
    virtual int ConstantsLine() const = 0;
    virtual int ToolIndex() const = 0;
    bool HasSlogan() const override { return true; }

    int lineCount = 0;
    std::vector<std::string> responseLines;  // UTF-8, "Empty" where unanswered
    MathBridge* bridge = nullptr;            // null: the program's bridge

private:
    void ShowAnswer();
};

class CCurveFitWndAF final : public CBridgeCurveWnd {
public:
    bool RunFit() { return Run(); }

protected:
    const char16_t* ClassName() const override { return u"CurveFitWndAF"; }
    const char16_t* Title() const override { return u"CURVE FITTING"; }
    int Operation() const override;
    void FillCurves() override;
    int ConstantsLine() const override { return 1; }
    int ToolIndex() const override { return kCurveFitToolIndex; }
};

class CFuncIntegrateWndAF final : public CBridgeCurveWnd {
public:
    bool RunIntegration() { return Run(); }

protected:
    const char16_t* ClassName() const override { return u"FuncIntegrateWndAF"; }
    const char16_t* Title() const override { return u"FUNCTION INTEGRATION"; }
    int Operation() const override;
    void FillCurves() override;
    int ConstantsLine() const override { return 0; }
    int ToolIndex() const override { return kFuncIntegrateToolIndex; }
};

// "Zezar Ari Rurezariv" in Impact 18, RGB(0, 102, 204), left in the caption
// band from left + 4 to left + 160.
void DrawToolSlogan(os::HDC dc, const os::Rect& client, int captionHeight);
