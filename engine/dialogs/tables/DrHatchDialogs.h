// The hatch pattern dialogs: the select-pattern dialog (template 1972) that
// the property window uses for a hatch's pattern, and the hatch dialog
// (template 1971) of the hatch command with pattern, angle, scale and the
// density that results for the area to be hatched. Both list the patterns
// of the engine's pattern file ("  *SOLID*" first) and show the chosen one
// in a live preview: a hatch in a temporary block of the drawing, about five
// pattern repeats wide.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "core/types.h"

class DrDbHatch;
class DrWindow;
struct DrHatchParams;

inline constexpr int kHatchTemplate = 1971;
inline constexpr int kSelectHatchPatternTemplate = 1972;

// Limits of the pattern list reader: characters of one line and entries.
inline constexpr size_t kHatchListLineMax = 255;
inline constexpr size_t kHatchListMaxEntries = 20000;

// The pattern entries of an open pattern file in file order: the text after
// the '*' of each header line, without its line end. A line longer than
// kHatchListLineMax is cut there; its rest is skipped.
std::vector<std::u16string> ReadHatchPatternEntries(FILE* file);

namespace dlg {

// The first entry of both lists: a solid fill.
inline constexpr char16_t kSolidEntry[] = u"  *SOLID*";

// The pattern text (in and out, capacity units): on OK the chosen entry, or
// empty for the solid fill.
bool RunSelectHatchPatternDialog(os::HWND owner, DrWindow* window, char16_t* pattern, size_t capacity);
// On OK the record holds the chosen entry, the angle and the scale; its
// pattern file is always set to the engine's pattern file.
bool RunHatchDialog(DrWindow* window, DrHatchParams* params);

// The preview's hatch while one of the dialogs is open, else null.
DrDbHatch* HatchPreviewHatch();
// The hatch dialog's remembered entry index (0 at start-up).
int& HatchDialogEntryIndex();

void RegisterHatchTemplates();

}  // namespace dlg
