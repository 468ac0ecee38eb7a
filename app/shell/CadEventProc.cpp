#include "CadEventProc.h"

#include "FerroluxApp.h"

int32_t CadEventProc(DrHandle event) {
    auto* app = static_cast<FerroluxApp*>(drPropGetHandle(event, DR_PROP_EVENT_POINTER));
    if (!app) return 0;
    switch (drPropGetInt(event, DR_PROP_EVENT_ID)) {
    case DR_EVENT_STRINGS:
        app->BuildDefaultStringTable(event);
        break;
    default:
        // The other events (cursor, drawing, command and state events) are
        // answered once their parts of the shell exist.
        break;
    }
    return 0;
}
