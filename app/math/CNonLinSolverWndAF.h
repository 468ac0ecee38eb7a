// The non-linear solver tool window: each run converts its built-in formula
// to LaTeX through the math bridge (the answer's two lines in the lower
// edits, the formula typeset as a 400 x 44 banner in the list's first row)
// and solves its built-in system of three equations, listing the six lines
// that come back after "Var-" and "Eqn-". Nothing typed is read. A failed
// bridge call shows one box and keeps what was shown. The tools pane creates
// it (after SetResourceModule, where the bulb pictures are) and calls
// Update(9) when its tab is chosen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/types.h"
#include "tools/ToolWindow.h"
#include "tools/ToolWndFrame.h"
#include "ui/imagelist.h"

class MathBridge;
namespace os {
struct DRAWITEMSTRUCT;
}

inline constexpr int kNonLinSolverToolIndex = 9;

// The controls' ids, in creation order. They are the polynomial solver's
// numbers, whose layout places them.
inline constexpr int kNonLinOutputBoxId = 121;
inline constexpr int kNonLinDisplayListId = 122;
inline constexpr int kNonLinInputBoxId = 123;
inline constexpr int kNonLinPromptLabelId = 124;
inline constexpr int kNonLinExpressionEditId = 125;
inline constexpr int kNonLinConstantsLabelId = 126;
inline constexpr int kNonLinRootsEditId = 127;
inline constexpr int kNonLinInfoButtonId = 103;
inline constexpr int kNonLinSolveButtonId = 104;
// The display list's rows: the banner row and the rows of two unknowns.
inline constexpr int kNonLinRowHeight = 48;
// The list's pictures before the first run: a bulb switched off and on.
inline constexpr int kNonLinBulbOffBitmap = 682;
inline constexpr int kNonLinBulbOnBitmap = 683;
inline constexpr int kBannerWidth = 400;
inline constexpr int kBannerHeight = 44;

// Where control `id` lies: the polynomial solver's layout but for Solve.
os::Rect NonLinSolverControlRect(int id, int width, int height, bool resized);

class CNonLinSolverWndAF : public ToolWindowOf<CNonLinSolverWndAF> {
public:
    CNonLinSolverWndAF() = default;
    ~CNonLinSolverWndAF();
    CNonLinSolverWndAF(const CNonLinSolverWndAF&) = delete;
    CNonLinSolverWndAF& operator=(const CNonLinSolverWndAF&) = delete;

    // The tools pane's interface.
    Callback& Reporter() override { return toolCallback; }
    void Chosen(int tool) override { Update(tool); }

    os::HWND Create(os::HINSTANCE instance, os::HWND parent, int top, int width, int height);
    void SetTitle();
    void Resize(int top, int width, int height);
    // The counts, row names, system and the bulb pictures; run at creation only.
    void InitDefaults();
    void CreateControls();
    // The formula through the bridge: formulaText and latexText from the
    // answered lines. False after a failure (its box shown).
    bool FormulaToLatex();
    // The formula typeset as the list's pictures: image 0 is the banner.
    void ShowFormulaBanner();
    // The system through the bridge; answered slots replace the lines.
    bool SolveSystem();
    void FillDisplayList();
    // Solve and the tab's choice: convert, show, solve, refill.
    void Run();
    bool Update(int tool);

    // The texts row `row` draws (row 0 draws none), as UTF-8.
    std::vector<std::string> RowTexts(int row) const;

    os::LRESULT WndProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);
    static os::LRESULT StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);

    os::HWND Control(int id) const;
    const std::vector<std::string>& RowNames() const { return rowNames; }
    const std::string& FormulaText() const { return formulaText; }
    const std::string& LatexText() const { return latexText; }
    const std::vector<std::string>& SystemLines() const { return systemLines; }
    os::HIMAGELIST ImageList() const { return imageList; }
    // Where the bulb pictures are; set before Create.
    void SetResourceModule(os::HINSTANCE module) { resourceModule = module; }
    void SetBridge(MathBridge* to) { bridge = to; }

private:
    os::HWND controls[9] = {};
    int rowCount = 0;
    std::vector<std::string> rowNames;
    int unknownCount = 0;
    int lineCount = 0;
    std::string formulaText;
    std::string latexText;
    std::vector<std::string> systemLines;
    os::HIMAGELIST imageList = nullptr;
    os::HINSTANCE resourceModule = nullptr;
    MathBridge* bridge = nullptr;  // null: the program's bridge
    std::function<int(int tool, int kind)> toolCallback;

    void DrawRow(const os::DRAWITEMSTRUCT& item);

    os::HFONT labelFont_ = nullptr;
    os::HBRUSH labelBrush_ = nullptr;
};
