// The dialogs around image references: insert image (template 1962: the
// insertion point and the scale as a resolution, typed or picked on the
// screen), image position (1963: the two destination points of a two-point
// alignment) and image resolution (1964: the resampled pixel size, the
// drawing size and the resampling method of one reference).
#pragma once

#include "core/types.h"

class DrDbImageRef;
class DrWindow;
struct CGePoint;
struct DrImageInsertParams;

inline constexpr int kInsertImageTemplate = 1962;
inline constexpr int kImagePositionTemplate = 1963;
inline constexpr int kImageResolutionTemplate = 1964;

namespace dlg {

// True on OK; the parameters are changed in place. A resolution is taken only
// when 0 < dpi < 100000: OK with "*" in the dpi edit keeps the last one taken.
bool RunInsertImageDialog(DrWindow* window, DrImageInsertParams* params);
// True on OK, the two points copied back.
bool RunImagePositionDialog(os::HWND owner, CGePoint* first, CGePoint* second);
// True when the new pixel size was applied to the reference.
bool RunImageResolutionDialog(os::HWND owner, DrDbImageRef* image);

// The keep-proportions switch of the resolution dialog (on at start, kept
// for the process).
bool& ImageResolutionKeepsProportions();
void ResetImageDialogsState();

void RegisterImageDialogTemplates();

}  // namespace dlg
