// The layouts manager (template 1941) and the page setup dialog (1942): the
// model space and the paper layouts of a window's drawing in a grid with
// their paper and objects; new, rename, delete marks (marked layouts stay in
// the drawing and are left out when it is saved), the shown layout, the
// synchronize-zoom option, and the paper of one layout: a standard size, a
// user size in millimetres or unlimited paper, and its orientation.
#pragma once

#include <cstddef>

#include "core/types.h"

class CWvCtrlGrid;
class DrDbBlock;
class DrWindow;
struct DrPaperSize;

inline constexpr int kLayoutsTemplate = 1941;
inline constexpr int kPageTemplate = 1942;

namespace dlg {

bool RunLayoutsDialog(DrWindow* window);
// Applies the accepted choice to the record; true when accepted.
bool RunPageDialog(os::HWND owner, DrPaperSize* paper);

// The status cell's picture of a block (175 shown, 176 marked, 174 with
// entities, 177 otherwise) and the paper cell's text.
int LayoutStatusBitmap(const DrDbBlock& block, DrWindow* window);
void LayoutPaperText(const DrDbBlock& block, char16_t* out, size_t capacity);
CWvCtrlGrid& LayoutsGrid();

void RegisterLayoutTemplates();

}  // namespace dlg
