// DrWindowPointer: the pointer in a CAD window: the cursor shape the host
// chose or the pan cursor, the pick box around the cursor, and the tracking
// of the mouse in the anti-aliased and host-buffer render modes (the
// commands layer tracks it in the GDI mode). One belongs to each window
// (DrWindow::Pointer()); the cursor's point and pixel are the window's view
// (DrWindow::View()).
#pragma once

#include <cstdint>

#include "core/types.h"
#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"

class DrWindow;

class DrWindowPointer {
public:
    explicit DrWindowPointer(DrWindow& window) : m_w(window) {}
    DrWindowPointer(const DrWindowPointer&) = delete;
    DrWindowPointer& operator=(const DrWindowPointer&) = delete;

    // ---- Cursor shape and pick box ----
    // 1-6 the standard cursors, 7 the pan cursor, 8 the engine's cross,
    // 20 and above a host's cursor handle; false for 9-19 and below 0.
    bool SetCursorById(int64_t value);
    void RestoreCursor();
    double GetPickBoxSize() const;
    CGeRect GetPickRect() const;
    CGeRect GetPickRectAt(const CGePoint& p) const;
    // Either pointer may be null.
    void GetCursorPos(os::Point* pixel, CGePoint* point) const;

    // ---- Tracking ----
    // A mouse move of the anti-aliased mode: the cursor point, a drag pan,
    // the adjusted point, the picture shown again and event 105.
    void TrackCursor(uint32_t keys, int x, int y, bool noCursor);
    // A mouse move of the host-buffer mode: the point and event 105 only.
    void RaiseMouseMove(uint32_t keys, int x, int y);
    bool InDrawingArea(int x, int y) const;

private:
    DrWindow& m_w;
};
