#include "view/panels/ViewPanels.h"

#include "database/drawing/DrDrawingLinks.h"
#include "view/DrPrinter.h"
#include "view/DrWindowParts.h"
#include "view/panels/CLayerWnd.h"
#include "view/panels/DrNavigator.h"

namespace {

DrLayerListener g_next = nullptr;

void PanelsLayerListener(DrDrawing* drawing, int32_t propId) {
    CLayerWnd::OnLayerEvent(drawing, propId);
    if (g_next) g_next(drawing, propId);
}

// The overview of the navigator: the window's block at the overview's scale.
bool NavigatorPicture(DrWindow& window, const CGeRect& overview, double scale, int32_t, int32_t, CWvDib& picture) {
    return window.Pictures().RenderAtScale(overview, scale, picture);
}

}  // namespace

void RegisterViewPanels() {
    SetNavigatorRenderer(&NavigatorPicture);
    const DrLayerListener current = GetLayerListener();
    if (current != &PanelsLayerListener) g_next = current;
    SetLayerListener(&PanelsLayerListener);
    InstallPdfFileWriter();
}
