// The cursor's state in a CAD window: panning and grip dragging, the start
// of a selection window, the text beside the cursor and the coordinate
// read-out, the last snap and its marker, the pointer having left the
// window, and the hover text. The overlays follow the pick mode: 0 pointing,
// 1 picking, 2 selection window. A value held by the window
// (DrWindow::Cursor()).
#pragma once

#include <cstdint>

#include "core/types.h"
#include "geometry/CGePoint.h"
#include "view/DrWindowView.h"

struct DrWindowCursorState {
    static constexpr size_t kHoverCapacity = 64;

    bool panning = false;
    bool setAgain = false;  // the cursor is set again at the next tracked move
    CGePoint selectionStart;
    bool gripDrag = false;
    char16_t text[kDrWindowTextCapacity] = {};
    bool coordReadout = false;
    CGePoint lastSnap;
    int32_t lastSnapKind = 0;
    os::Point snapMarkPx{};
    int32_t snapMarkKind = 0;
    bool mouseLeft = false;  // shared by the view's tracking and the commands
    char16_t hover[kHoverCapacity] = {};
    int32_t hoverX = 0;
    int32_t hoverY = 0;
    uint32_t hoverAlign = 0;

    void ClearText() { text[0] = 0; }
    // The text beside the cursor: to, cut to max units (at most the capacity
    // less the terminator).
    void SetText(const char16_t* to, size_t max = kDrWindowTextCapacity - 1) {
        if (max > kDrWindowTextCapacity - 1) max = kDrWindowTextCapacity - 1;
        size_t n = 0;
        for (; to && to[n] && n < max; ++n) text[n] = to[n];
        text[n] = 0;
    }
    void SetPanning(bool on) { panning = on; }
    void SetGripDrag(bool on) { gripDrag = on; }
    void SetSelectionStart(const CGePoint& point) { selectionStart = point; }
    void SetMouseLeft(bool left) { mouseLeft = left; }
    // The last snap point and its kind; kind 0: none.
    void SetLastSnap(const CGePoint& point, int32_t kind) {
        lastSnap = point;
        lastSnapKind = kind;
    }
    void ClearLastSnap() { lastSnapKind = 0; }
};
