// The view state of a CAD window besides its coordinate space (the view
// rectangle, zoom and extents are the window's first base, CCoordSpace):
// the block shown, the cursor in drawing units and pixels, the last point
// put in, the base points of the command in progress and of a block edit,
// the scroll bars and the pan start. A value held by the window
// (DrWindow::View()).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/types.h"
#include "geometry/CGePoint.h"

class DrDbBlock;

// The capacity, in UTF-16 units, of the window's prompt, input, cursor and
// file-name texts.
inline constexpr size_t kDrWindowTextCapacity = 256;

struct DrWindowView {
    // Marks of a point and a pixel not given.
    static constexpr double kNoPoint = -12345.678;
    static constexpr int32_t kNoPixel = -12345678;

    DrDbBlock* block = nullptr;  // the block shown
    // The cursor in drawing units and in pixels of the drawing area.
    CGePoint cursor;
    int32_t cursorPx = 0;
    int32_t cursorPy = 0;
    // The last point put in (typed or clicked) and its pixel.
    CGePoint lastInput{kNoPoint, kNoPoint};
    os::Point lastInputPx{kNoPixel, kNoPixel};
    // The base point of the command in progress and the one before it.
    CGePoint basePoint;
    bool hasBasePoint = false;
    CGePoint previousBasePoint;
    bool hasPreviousBasePoint = false;
    // The scroll bars: ranges (horizontal, vertical), pages, positions;
    // disabled rather than hidden when there is nothing to scroll.
    int32_t scrollInfo[6] = {};
    bool scrollDisableNoScroll = true;
    os::Point panStartPx{};     // where a drag pan started
    bool noViewNotify = false;  // view changes raise no event 103

    // The cursor at a pixel of the drawing area, and with its drawing point.
    void SetCursorPixel(int32_t x, int32_t y) {
        cursorPx = x;
        cursorPy = y;
    }
    void SetCursor(const CGePoint& point, int32_t x, int32_t y) {
        cursor = point;
        SetCursorPixel(x, y);
    }
    // The last point put in and its pixel; forgotten: neither given.
    void SetLastInput(const CGePoint& point, os::Point pixel) {
        lastInput = point;
        lastInputPx = pixel;
    }
    void ForgetLastInput() { SetLastInput({kNoPoint, kNoPoint}, {kNoPixel, kNoPixel}); }
    // The command's base point: a base point there was becomes the previous
    // one, else the previous one stays as it was.
    void SetBasePoint(const CGePoint& point) {
        if (hasBasePoint) {
            previousBasePoint = basePoint;
            hasPreviousBasePoint = true;
        }
        basePoint = point;
        hasBasePoint = true;
    }
    // The host's base point: the previous one is the base point before it,
    // given or not.
    void ShiftBasePoint(const CGePoint& point) {
        previousBasePoint = basePoint;
        hasPreviousBasePoint = hasBasePoint;
        basePoint = point;
        hasBasePoint = true;
    }
    void ClearBasePoints() { hasBasePoint = hasPreviousBasePoint = false; }
    void SetPanStart(os::Point pixel) { panStartPx = pixel; }
};
