/*
 * Chains a layer listener into the database's hooks and gives the view's hooks a function that
 * draws the navigator's picture. A layer event reaches CLayerWnd first and then the listener kept
 * in g_next.
 */
#include "view/panels/ViewPanels.h"

#include "database/DrDatabaseHooks.h"
#include "database/drawing/DrDrawingLinks.h"
#include "view/DrPrinter.h"
#include "view/DrWindowHooks.h"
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
    ViewHooks().navigator = &NavigatorPicture;
    const DrLayerListener current = DatabaseHooks().layerListener;
    // On a second call the hook already holds PanelsLayerListener; keeping that in g_next would
    // make it call itself without end.
    if (current != &PanelsLayerListener) g_next = current;
    DatabaseHooks().layerListener = &PanelsLayerListener;
    InstallPdfFileWriter();
}
