// The main CAD view's render modes and the 3D view on it: switching between
// the engine's drawing, the sample drawing's SVG export and the OpenGL view,
// painting one OpenGL frame, and the camera navigation that the CAD
// window's mouse and wheel events drive while the view is painted by the
// program (render mode 100). The application object owns one `Cad3dView`
// and calls these from its start-up, its event procedure and the browser's
// render-mode hook.
#pragma once

#include <cstdint>

#include "DraftelCore.h"
#include "GlView.h"
#include "core/types.h"

struct Cad3dView {
    // Set by the application when the main CAD window is made.
    DrHandle cadWindow = nullptr;
    os::HWND cadViewWindow = nullptr;  // the CAD window's own window (property 325)
    os::HWND mainWindow = nullptr;
    DrHandle statusBar = nullptr;
    int* renderMode = nullptr;           // the application's render mode of the main CAD view
    void (*resetToolsPane)() = nullptr;  // back to the first tool and the CAD view
    // The engine sample drawing and its SVG export on the CAD window
    // (DrawEngineSample, ExportEngineSampleSvg), given by the application.
    void (*drawSample)(DrHandle window) = nullptr;
    void (*exportSampleSvg)(DrHandle window) = nullptr;

    GlView glView;
    bool glViewBound = false;
    int viewKind = kGlViewCad0;
    int demoScene = 0;
    // Shaded bodies drawn as triangle outlines (off; nothing in the program
    // turns it on).
    bool wireframe = false;
};

// 0 engine rendering and the sample drawing, 1 anti-aliased, 2 the OpenGL
// 3D view, 3 the sample's SVG export; any other kind only resets the tools
// pane.
void SetCadViewRenderMode(Cad3dView& view, int kind);
// Paints one frame at the CAD window's current drawing-area size; nothing
// unless the render mode is 100 and the view kind 0 or 3.
void RenderGlFrame(Cad3dView& view);

void Zoom3DView(Cad3dView& view, double amountX, double amountY);
void Pan3DView(Cad3dView& view, const C3dPoint& delta);
void Orbit3DView(Cad3dView& view, double amountX, double amountY);
void FitCameraToScene(Cad3dView& view);
void InvalidateGlView(const Cad3dView& view);

// The CAD window's events, as its event procedure hands them over:
// mouse move (105), button down (106, 157), button up (107, 158), wheel
// (156). Each returns 0.
int32_t OnCadMouseMove(Cad3dView& view, DrHandle event);
int32_t OnCadButton(Cad3dView& view, DrHandle event, bool down);
int32_t OnCadWheel(Cad3dView& view, DrHandle event);

// Ends the 3D view's context (at program exit).
void ReleaseCad3dView(Cad3dView& view);
