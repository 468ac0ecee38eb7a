// The commands' part of a CAD window's paint and its timers: the running
// command's overlay (the overlay painter), the cursor tracking the window's
// paint ends with (the tracking painter), and the
// window timers as the input switch routes them (command start, print
// preview, camera, external references).
#pragma once

#include "core/types.h"

class DrWindow;

// The running command's picture into a painted view; without one, those of
// the resident distance and area commands.
void PaintCommandOverlay(DrWindow& window, os::HDC dc);
// The mouse move from the paint at the last cursor pixel.
void TrackAfterPaint(DrWindow& window);
// The answer of WM_TIMER: true for the window's own timers.
bool OnTimer(DrWindow& window, os::WPARAM id);
