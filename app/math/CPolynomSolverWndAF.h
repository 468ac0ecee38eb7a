// The polynomial root solver tool window: solves its built-in polynomial of
// degree 8 with rpoly and shows the roots in the lower edit and, four to a
// row under a picture row, in an owner-drawn list. Nothing typed is read.
// The tools pane creates it (after SetResourceModule, where the bulb
// pictures 682 and 683 are), resizes it and, when its tab is chosen, calls
// Update(8).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/types.h"
#include "tools/ToolWindow.h"
#include "tools/ToolWndFrame.h"
#include "ui/imagelist.h"

namespace os {
struct DRAWITEMSTRUCT;
}

inline constexpr int kPolynomSolverToolIndex = 8;

class CPolynomSolverWndAF : public ToolWindowOf<CPolynomSolverWndAF> {
public:
    CPolynomSolverWndAF() = default;
    ~CPolynomSolverWndAF();
    CPolynomSolverWndAF(const CPolynomSolverWndAF&) = delete;
    CPolynomSolverWndAF& operator=(const CPolynomSolverWndAF&) = delete;

    // The tools pane's interface.
    Callback& Reporter() override { return toolCallback; }
    void Chosen(int tool) override { Update(tool); }

    // Registers "PolynomSolverWndAF" when needed and creates the window at
    // (0, top) in `parent` with its controls, defaults and list, unless it
    // exists; the window, null when it could not be made.
    os::HWND Create(os::HINSTANCE instance, os::HWND parent, int top, int width, int height);
    void SetTitle();
    void Resize(int top, int width, int height);
    void CreateControls();
    // The built-in polynomial and the bulb pictures; run at creation only.
    void InitDefaults();
    // Solves a copy of the polynomial; the roots found replace the shown ones.
    bool Solve();
    void FillDisplayList();
    // The tab was chosen: solve, refill and call back with (tool, 0).
    bool Update(int tool);

    os::LRESULT WndProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);
    static os::LRESULT StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);

    // The polynomial solved next: degree and its degree + 1 coefficients,
    // highest first.
    void SetPolynomial(int toDegree, std::vector<double> to) {
        degree = toDegree;
        coefficientCount = int(to.size());
        coefficients = std::move(to);
    }
    int Degree() const { return degree; }
    const std::vector<double>& Coefficients() const { return coefficients; }
    int RowCount() const { return rowCount; }
    const std::vector<std::string>& RowNames() const { return rowNames; }
    int RootCount() const { return rootCount; }
    const std::vector<double>& RootsReal() const { return rootsReal; }
    os::HIMAGELIST ImageList() const { return imageList; }
    // Where the bulb pictures are; set before Create.
    void SetResourceModule(os::HINSTANCE module) { resourceModule = module; }
    os::HWND OutputBox() const { return outputBox; }
    os::HWND DisplayList() const { return displayList; }
    os::HWND InputBox() const { return inputBox; }
    os::HWND ExpressionEdit() const { return expressionEdit; }
    os::HWND RootsEdit() const { return rootsEdit; }
    os::HWND SolveButton() const { return solveButton; }

private:
    os::HWND outputBox = nullptr;
    os::HWND displayList = nullptr;
    os::HWND inputBox = nullptr;
    os::HWND promptLabel = nullptr;
    os::HWND expressionEdit = nullptr;
    os::HWND constantsLabel = nullptr;
    os::HWND rootsEdit = nullptr;
    os::HWND infoButton = nullptr;
    os::HWND solveButton = nullptr;
    int rowCount = 0;
    std::vector<std::string> rowNames;
    os::HIMAGELIST imageList = nullptr;
    int degree = 0;
    int coefficientCount = 0;
    std::vector<double> coefficients;
    std::vector<double> rootsReal;
    std::vector<double> rootsImag;
    // How many roots the list shows: those of the last solve.
    int rootCount = 0;
    // The module the bulb pictures are loaded from (the shell's resource module).
    os::HINSTANCE resourceModule = nullptr;
    std::function<int(int tool, int kind)> toolCallback;

    void LayoutControls(bool resized);
    void DrawRow(const os::DRAWITEMSTRUCT& item);

    os::HFONT labelFont_ = nullptr;
    os::HBRUSH labelBrush_ = nullptr;  // made on the label's first colouring
};
