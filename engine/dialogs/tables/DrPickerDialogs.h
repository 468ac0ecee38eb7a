// The linetype picker (template 1926) and the font picker (template 1928):
// a grid of records giving one back.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/types.h"

class CWvCtrlGrid;
class DrDbLine;
class DrDbTableRecord;
class DrWindow;

inline constexpr int kSelectLinetypeTemplate = 1926;
inline constexpr int kSelectFontTemplate = 1928;

namespace dlg {

// The linetype in and, on OK, out; ByLayer and ByBlock are never listed.
bool RunSelectLinetypeDialog(os::HWND owner, DrWindow* window, DrDbTableRecord** linetype);
// The font name (capacity units with the terminator) and the Windows-font
// flag in and, on OK, out; window is the CAD window that owns the picker.
bool RunSelectFontDialog(DrWindow* window, char16_t* fontName, size_t capacity, bool* windowsFont);

// The sample line's length for a linetype: 8 x its pattern length x its
// scale, 1 when that is 0.
double LinetypeSampleLength(const DrDbTableRecord* linetype);
// The file size column: "%dK" of (bytes / 1024 + 0.5).
void FormatFontFileSize(int32_t bytes, char16_t* out, size_t capacity);

CWvCtrlGrid& SelectLinetypeGrid();
// The preview's sample line while the linetype picker is open, else null.
DrDbLine* SelectLinetypeSample();
CWvCtrlGrid& SelectFontGrid();
// Forgets remembered widths, positions and the separate-types switch.
void ResetPickerState();

void RegisterPickerTemplates();

}  // namespace dlg
