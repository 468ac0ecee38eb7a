// The CAD window's input switch. The window procedure hands every message
// to HandleInputMessage first; a non-zero answer means handled. Input goes,
// in this order, to host events, the running command's operations and, when
// no command runs, the window's own picking, grips, panning and zooming.
// Every handler stops touching the window once a host event or a command
// has destroyed it.
#pragma once

#include <cstdint>

#include "core/types.h"

class DrWindow;

// Host events of the window input.
enum DrInputEventId : int32_t {
    kEventMouseMove = 105,
    kEventLButtonDown = 106,
    kEventLButtonUp = 107,
    kEventDoubleClick = 108,
    kEventRButtonDown = 109,
    kEventRButtonUp = 110,
    kEventCursorInWindow = 117,
    kEventWheel = 156,
    kEventMButtonDown = 157,
    kEventMButtonUp = 158,
};

int HandleInputMessage(DrWindow& window, os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam);

// The mouse handlers (client pixels; flags are MK_* of the message).
void OnMouseMove(DrWindow& window, uint32_t flags, int x, int y, bool fromPaint);
void TrackCursorGdi(DrWindow& window, uint32_t flags, int x, int y, bool fromPaint);
// The anti-aliased picture's tracking: the point adjusted, the painted
// picture shown again without overlays, the host told.
void TrackCursor(DrWindow& window, uint32_t flags, int x, int y, bool fromPaint);
void OnLButtonDown(DrWindow& window, uint32_t flags, int x, int y);
void OnLButtonUp(DrWindow& window, int x, int y);
void OnLButtonDblClk(DrWindow& window, int x, int y);
void OnRButtonDown(DrWindow& window, int x, int y);
void OnRButtonUp(DrWindow& window);
void OnMButtonDown(DrWindow& window, int x, int y);
void OnMButtonUp(DrWindow& window, int x, int y);
void OnMouseWheel(DrWindow& window, int delta, int screenX, int screenY);
void OnSetFocus(DrWindow& window);
void OnKillFocus(DrWindow& window);

// Empties the selection and the host grips; with ask, while a block or
// shape is edited and nothing is selected, asks whether to leave the editor.
void ClearSelection(DrWindow& window, bool ask);

// The engine-wide pan threshold in pixels (window property 400, 0 to 20;
// default 3). False for a value outside the range.
bool SetPanThreshold(int32_t pixels);
int32_t GetPanThreshold();
