#include "view/panels/ViewPanels.h"

#include "database/drawing/DrDrawingLinks.h"
#include "view/panels/CLayerWnd.h"

namespace {

DrLayerListener g_next = nullptr;

void PanelsLayerListener(DrDrawing* drawing, int32_t propId) {
    CLayerWnd::OnLayerEvent(drawing, propId);
    if (g_next) g_next(drawing, propId);
}

}  // namespace

void RegisterViewPanels() {
    const DrLayerListener current = GetLayerListener();
    if (current != &PanelsLayerListener) g_next = current;
    SetLayerListener(&PanelsLayerListener);
}
