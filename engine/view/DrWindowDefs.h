// What the host and the other layers name about a CAD window without the
// window itself: its creation flags, the host events it raises, the timers of
// its drawing area, and the window-wide helpers that need no window.
#pragma once

#include <cstdint>

#include "core/types.h"

// Creation flags of a window.
enum DrWndFlags : uint32_t {
    kWndHScroll = 0x1,
    kWndVScroll = 0x2,
    kWndBorder = 0x4,
    kWndClientEdge = 0x8,
    kWndStaticEdge = 0x10,
    kWndTabs = 0x100,
    kWndRulers = 0x200,
};

// Host events the window raises.
enum : int32_t {
    kEventPaint = 102,
    kEventViewChanged = 103,
    kEventDrawingAttached = 112,
    kEventMagnifier = 115,
    kEventNavigator = 116,
    kEventRulers = 133,
    kEventRulerCorner = 167,
    kEventTabSelect = 171,
    kEventWindowExtents = 113,
    kEventOrtho = 121,
    kEventWindowCreated = 154,
    kEventHostImage = 141,
    kEventHostGrip = 165,
    kEventCursorMarks = 166,
    kEventLayer = 303,
};

// Timers of the drawing area.
enum : os::UINT_PTR {
    kTimerPrintPreview = 349,
    kTimerCommandStart = 350,
    kTimerCamera = 18223,
    kTimerXrefCheck = 18224,
};

// A line-flags word: b = bits 2-3; a (when given) = bits 0-1, plus 4 with
// bit 4.
void DecodeLineFlags(uint32_t flags, int32_t* a, int32_t& b);

// The most pixels a cursor may move while a button is held before the view
// is dragged (0-20, 3 by default; window property 400).
int32_t& DragThreshold();
