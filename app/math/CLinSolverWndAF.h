// The linear equation solver tool window: the system comes only from the
// clipboard (Paste), the equation count from its edit (Update); Solve shows
// the solution, the right-hand side and the residuals in three owner-drawn
// lists. The tools pane creates, resizes and shows it; the display pane owns
// the system and shows it in its grid when the tool calls back.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/types.h"
#include "tools/LinearSystem.h"
#include "tools/ToolWindow.h"
#include "tools/ToolWndFrame.h"

namespace os {
struct DRAWITEMSTRUCT;
}
enum class LinSolverList;

inline constexpr int kLinSolverToolIndex = 7;

class CLinSolverWndAF : public ToolWindowOf<CLinSolverWndAF> {
public:
    CLinSolverWndAF();
    ~CLinSolverWndAF();
    CLinSolverWndAF(const CLinSolverWndAF&) = delete;
    CLinSolverWndAF& operator=(const CLinSolverWndAF&) = delete;

    // The tools pane's interface.
    Callback& Reporter() override { return toolCallback; }

    // Registers "LinSolverWndAF" when needed and creates the window at
    // (0, top) in `parent` with its controls and lists, unless it exists; the
    // window, null when it could not be made. SetSystem must come first.
    os::HWND Create(os::HINSTANCE instance, os::HWND parent, int top, int width, int height);
    void SetTitle();
    void Resize(int top, int width, int height);

    os::LRESULT WndProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);
    static os::LRESULT StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);

    // Reads the grid's edits back (callback kind 4), solves the system and
    // shows the result (kind 3) in the grid and the lists; a singular matrix
    // shows the system alone (kind 2), lists without solution or error values,
    // and a message box with its zero pivot. Returns true.
    bool Solve();
    bool ParsePastedText(const char16_t* text);
    void Update();
    void Paste();
    void UpdateLhsList();
    void UpdateMidList();
    void UpdateRhsList();

    // The system solved and shown; it must be set before Create.
    void SetSystem(LinearSystem* to) { system = to; }
    int SolutionCount() const { return solutionCount; }
    const std::vector<std::string>& SolutionTexts() const { return solutionTexts; }
    const std::vector<std::string>& ErrorTexts() const { return errorTexts; }
    os::HWND EquationEdit() const { return equationEdit; }
    os::HWND UpdateButton() const { return updateButton; }
    os::HWND SolveButton() const { return solveButton; }
    os::HWND PasteButton() const { return pasteButton; }
    os::HWND SolutionList() const { return solutionList; }
    os::HWND RhsList() const { return rhsList; }
    os::HWND ErrorList() const { return errorList; }

private:
    os::HWND equationLabel = nullptr;
    os::HWND equationEdit = nullptr;
    os::HWND infoButton = nullptr;
    os::HWND updateButton = nullptr;
    os::HWND solveButton = nullptr;
    os::HWND pasteButton = nullptr;
    os::HWND solutionBox = nullptr;
    os::HWND solutionList = nullptr;
    os::HWND rhsBox = nullptr;
    os::HWND rhsList = nullptr;
    os::HWND errorBox = nullptr;
    os::HWND errorList = nullptr;
    int solutionCount = 6;
    int rhsCount = 6;
    int errorCount = 6;
    std::vector<std::string> solutionTexts;
    std::vector<std::string> rhsTexts;
    std::vector<std::string> errorTexts;
    LinearSystem* system = nullptr;
    // Bound by the application: (7, kind) with kind 1 after Update, 2 after a
    // paste or a failed solve, 3 after a solve, 4 before a solve (the grid's
    // edits into the system); the tools pane calls it with 0 on the tab.
    std::function<int(int tool, int kind)> toolCallback;

    void CreateControls();
    void LayoutControls();
    void CallBack(int kind);
    void RefillList(os::HWND list, int count, std::u16string_view placeholder);
    void DrawListItem(const os::DRAWITEMSTRUCT& item);
    static LinSolverList ListKind(int listId);
    std::string RowText(LinSolverList kind, int i) const;  // empty: the row shows nothing

    os::HBRUSH labelBrush_ = nullptr;  // made on the label's first colouring
    bool solveFailed_ = false;         // the last solve met a singular matrix
};
