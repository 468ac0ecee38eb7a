// Small number dialogs of editing operations: the coordinate input (template
// 1902) with its four modes, the road-plan vertex parameters (1989) and the
// hatch-line parameters (2046, kept in HatchLineSettings of the command
// framework).
#pragma once

#include "core/types.h"

class DrDbRPlan;
class DrDrawing;
class DrWindow;
struct CGePoint;

inline constexpr int kInputCoordsTemplate = 1902;
inline constexpr int kVertexParamsTemplate = 1989;
inline constexpr int kHatchLineTemplate = 2046;

namespace dlg {

// The point typed as Cartesian or polar, absolute or relative to basePoint
// (the origin when null); true on OK with the point written.
bool RunInputCoordsDialog(DrWindow* window, DrDrawing* drawing, const CGePoint* basePoint, CGePoint* point);
// The current vertex's point and curve; a moved point that makes the plan
// invalid is put back.
bool RunVertexParamsDialog(os::HWND owner, DrDbRPlan* plan);
// A distance of 0 or less keeps the previous one; the angle is always taken.
bool RunHatchLineDialog(os::HWND owner, DrDrawing* drawing);

void ResetCoordinateDialogsState();
void RegisterCoordinateTemplates();

}  // namespace dlg
