// The load linetypes dialog (template 1925): reads a linetype file (*.lin),
// lists the linetypes it defines and adds the selected ones to the
// drawing's linetype table; a linetype the drawing has already is reloaded
// after a yes/no/all question whose "all" answers hold for one run.
//
// Linetype files are outside input: the reader takes them in pieces of at
// most 509 bytes (Windows-1252), cut to 499 characters, and bounds every
// field and the number of rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/types.h"

class CWvCtrlGrid;
class DrDbLinetype;
class DrDrawing;
class DrWindow;

inline constexpr int kLoadLinetypesTemplate = 1925;

// Limits of the linetype file reader.
inline constexpr size_t kLinPieceBytes = 509;
inline constexpr size_t kLinPieceUnits = 499;
inline constexpr size_t kLinNameMax = 63;
inline constexpr size_t kLinDescriptionMax = 255;
inline constexpr size_t kLinDefinitionMax = 1023;
inline constexpr size_t kLinMaxRows = 20000;

// One linetype of a file: its name, description and definition line (with
// its alignment letter).
struct DrLinetypeFileEntry {
    std::u16string name;
    std::u16string description;
    std::u16string definition;
};

// The linetypes of an open file, in file order: a header "*NAME,text" with
// its line end, directly followed by a definition of more than 2 characters
// with its line end. At most kLinMaxRows entries.
std::vector<DrLinetypeFileEntry> ReadLinetypeEntries(FILE* file);

namespace dlg {

// The engine-wide linetype file (empty: none) and the folder the file
// dialogs start in; the dialog replaces both when the user picks a file.
std::u16string& CurrentLinetypeFile();
std::u16string& LinetypeFileFolder();
// Start-up: the engine folder's "acadiso.lin" when it exists.
void InitLinetypeFile(const std::u16string& engineFolder);

// Runs the dialog owned by the linetypes manager (or owner) on the drawing
// of window. True when a linetype was added or reloaded; last gets the last
// one added (or reloaded after a question), reloaded whether one was
// reloaded.
bool RunLoadLinetypesDialog(os::HWND owner, DrWindow* window, DrDbLinetype** last, bool* reloaded);
// The File... button: asks for a file and reads it into the grid.
void ChooseLinetypeFile(os::HWND dialog);
// Fills the grid from the current linetype file; nothing changes when it
// cannot be opened.
void ReadLinetypeFile(os::HWND dialog);

CWvCtrlGrid& LoadLinetypesGrid();
void RegisterLoadLinetypesTemplate();

}  // namespace dlg
