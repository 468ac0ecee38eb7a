// The linetypes manager (template 1924): the drawing's linetypes in a grid
// with their pattern length, own scale, uses, description and definition;
// loading from a linetype file, deletion marks, the current linetype, and a
// sample line of eight pattern repetitions in a preview (white on black).
#pragma once

class CWvCtrlGrid;
class DrDbLine;
class DrDbTableRecord;
class DrWindow;

inline constexpr int kLinetypesTemplate = 1924;

namespace dlg {

bool RunLinetypesDialog(DrWindow* window);

// The status cell's picture of a linetype (175 current, 176 marked, 174
// used, 177 otherwise).
int LinetypeStatusBitmap(const DrDbTableRecord& linetype);
CWvCtrlGrid& LinetypesGrid();
// The preview's sample line while the dialog is open, else null.
DrDbLine* LinetypeSampleLine();

void RegisterLinetypesTemplate();

}  // namespace dlg
