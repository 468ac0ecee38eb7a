// The options dialog of an engine window (template 1946): a tree with the
// one page "Window & Cursor", its thirteen rows in a two-column grid, a
// splitter between them, and Load, Save and Default for option profiles
// ("*.dpr"), which only choose the engine's data folder. The rows show the
// three step values and store nothing.
#pragma once

class CWvCtrlGrid;
class DrWindow;

inline constexpr int kOptionsTemplate = 1946;

namespace dlg {

void RunOptionsDialog(DrWindow* window);

CWvCtrlGrid& OptionsGrid();
// The tree width the dialog remembers for the process (180 at start).
int OptionsTreeWidth();
void ResetOptionsState();
void RegisterOptionsTemplate();

}  // namespace dlg
