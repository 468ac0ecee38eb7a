// The CAD window's paint and timers as the input switch routes them: the
// paint by render mode, followed by the cursor overlay of the current
// pixel, and the window timers (command start, print preview, camera,
// external references).
#pragma once

#include "core/types.h"

class DrWindow;

void OnPaint(DrWindow& window);
// The answer of WM_TIMER: true for the window's own timers.
bool OnTimer(DrWindow& window, os::WPARAM id);
