#include "CadEventProc.h"

#include "FerroluxApp.h"

int32_t CadEventProc(DrHandle event) {
    auto* app = static_cast<FerroluxApp*>(drPropGetHandle(event, DR_PROP_EVENT_POINTER));
    if (!app) return 0;
    switch (drPropGetInt(event, DR_PROP_EVENT_ID)) {
    case DR_EVENT_STRINGS:
        app->BuildDefaultStringTable(event);
        break;
    // The 3D view paints the CAD view and navigates its camera while the
    // view is painted by the program (render mode 100).
    case DR_EVENT_PAINT:
        RenderGlFrame(app->view3d);
        break;
    case DR_EVENT_MOUSE_MOVE:
        OnCadMouseMove(app->view3d, event);
        break;
    case DR_EVENT_LBUTTON_DOWN:
    case DR_EVENT_MBUTTON_DOWN:
        OnCadButton(app->view3d, event, true);
        break;
    case DR_EVENT_LBUTTON_UP:
    case DR_EVENT_MBUTTON_UP:
        OnCadButton(app->view3d, event, false);
        break;
    case DR_EVENT_MOUSE_WHEEL:
        OnCadWheel(app->view3d, event);
        break;
    default:
        // The other events (cursor, drawing, command and state events) are
        // answered once their parts of the shell exist.
        break;
    }
    return 0;
}
