// The input state the commands layer keeps for each CAD window: what the
// mouse, key and menu handlers, the command line and the drawing commands
// remember between messages. The window holds it (DrWindow::GetInputState)
// without knowing its fields; this layer reaches it through InputOf.
#pragma once

#include <cstdint>
#include <string>

#include "core/types.h"
#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"
#include "geometry/GeAngle.h"
#include "view/DrWindowCommand.h"
#include "view/DrWindowView.h"

class DrActVport;
class DrWindow;
struct DrGrip;

struct DrWindowInput : DrWindowLayerState {
    static constexpr int kRecentCommands = 20;

    bool swallowClick = false;  // the next left press only closes a menu
    bool hasFocus = false;
    bool snapPopup = true;  // Shift and the right button open the object-snap popup
    CGeRect dblClickView;   // the view before a double-click zoom
    bool dblClickZoomed = false;
    void* menuViewport = nullptr;       // viewport a context menu chose
    void* menuTarget = nullptr;         // entity a context menu was opened for
    void* commandLineWindow = nullptr;  // the attached command-line window
    // The command line: the transcript of prompt lines (CR LF between them)
    // and the text of the last prompt set.
    std::u16string history;
    char16_t lastPrompt[kDrWindowTextCapacity] = {};
    // The commands run last, newest first.
    int32_t recentCommands[kRecentCommands] = {};
    // The grip being dragged (null when none).
    DrGrip* hotGrip = nullptr;
    // End point and direction of the last line, arc, polyline or arrow drawn
    // (the continuation modes of the drawing commands start there).
    CGePoint segmentEnd;
    double segmentAngle = 0.0;
    // The view of the viewport placed last (centre, scale) and the polyline
    // and Bezier curve a vertex menu chose for continuing (object ids, 0 for
    // none).
    CGePoint lastViewportCentre;
    double lastViewportScale = 1.0;
    uint64_t contextPolyline = 0;
    uint64_t contextBezier = 0;
    DrActVport* editViewport = nullptr;  // active viewport frame being edited
    CGePoint selectionCentre;            // centre of the selection's extents, after each pick
    os::Point heightPixel{-1, -1};       // pixel of the last terrain height read-out
    // The pointer is over the window: set by its mouse messages, cleared when
    // it leaves. Until then the view's cursor pixel is one it has not seen.
    bool pointerOver = false;
    // The keyboard steps of the selection (window properties 417-420): the
    // arrow keys move it, turn it and scale it while keyEdit is on.
    bool keyEdit = true;
    double keyMoveStep = 0.1;
    double keyRotateStep = kGeDegToRad;
    double keyScaleStep = 1.1;

    void SetKeySteps(double move, double rotate, double scale) {
        keyMoveStep = move;
        keyRotateStep = rotate;
        keyScaleStep = scale;
    }
};

// The window's input state, made at the first use.
DrWindowInput& InputOf(DrWindow& window);
// Read only: the defaults while the window has none yet.
const DrWindowInput& InputOf(const DrWindow& window);
