// DrWindowViewports: viewports in a CAD window: model space painted through
// a viewport of a layout, the frames of active viewports in model space, and
// activating and switching between them at the cursor. One belongs to each
// window (DrWindow::Viewports()).
#pragma once

#include "core/types.h"

class DrDbViewport;
class DrWindow;
struct DrPaintContext;

class DrWindowViewports {
public:
    explicit DrWindowViewports(DrWindow& window) : m_w(window) {}
    DrWindowViewports(const DrWindowViewports&) = delete;
    DrWindowViewports& operator=(const DrWindowViewports&) = delete;

    void DrawViewportEntity(const DrPaintContext& pc, os::HDC dc, DrDbViewport& viewport, bool preview);
    void DrawActiveViewportFrames(os::HDC dc);
    // The shown block has active viewports.
    bool HasViewportViews() const;
    void SetViewportActiveAtCursor(bool activate);
    void SwitchViewportAtCursor();

private:
    DrWindow& m_w;
};
