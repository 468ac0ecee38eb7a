// DrWindowPens: the pens and brushes of a CAD window's paint. The entity
// pen and fill caches are emptied at the start and end of a paint; a host
// makes pens and brushes during a paint (by key) and selects them into the
// paint DC; they are deleted when the paint ends. One belongs to each window
// (DrWindow::Pens()).
#pragma once

#include <cstdint>

#include "core/types.h"

class CPaintBrush;
class CPaintPen;
class DrWindow;
struct DrPaintContext;

class DrWindowPens {
public:
    explicit DrWindowPens(DrWindow& window) : m_w(window) {}
    DrWindowPens(const DrWindowPens&) = delete;
    DrWindowPens& operator=(const DrWindowPens&) = delete;

    void ResetPenCache();
    void ResetFillCache();
    // Null outside a paint.
    CPaintPen* CreatePaintPen(const DrPaintContext& pc, int64_t key, os::COLORREF color, double width, int32_t type);
    CPaintBrush* CreatePaintBrush(int64_t key, os::COLORREF color, int32_t type, int32_t alpha);
    bool SelectPaintPen(const void* pen);
    bool SelectPaintPenByKey(int64_t key);
    bool SelectPaintBrush(const void* brush);
    bool SelectPaintBrushByKey(int64_t key);
    // Deletes the pens and brushes made during this paint.
    void ClearPaintObjects();
    // The end of a paint: the previous pen and brush back, the default ones
    // and the host's paint objects deleted, the foreground restored, the
    // paint DC cleared and the caches emptied.
    void EndPaintObjects(os::HDC dc, os::HPEN oldPen, os::HBRUSH oldBrush, os::COLORREF foreground);

private:
    DrWindow& m_w;
};
