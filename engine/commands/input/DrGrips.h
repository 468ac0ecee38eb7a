// The grips of a CAD window's selection as the block painter draws them.
#pragma once

#include "core/types.h"

class DrWindow;

// Draws the selection's grips (and, in box mode, its bounds): a grip whose
// marker lies inside the visible rectangle and more than 11 pixel widths
// from the last one drawn. True when the selection has grips.
bool DrawGrips(DrWindow& window, os::HDC dc);
