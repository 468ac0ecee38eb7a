// Render modes of the main CAD view, the OpenGL frame and the navigation.
#include "CadView3d.h"

#include <string>

#include "DemoScenes.h"
#include "GlCalls.h"
#include "SceneDrawing.h"
#include "core/constants.h"
#include "core/window.h"
#include "solid/SolidKernel.h"
#include "support/TextForms.h"
#include "ui/msgbox.h"

namespace {

// Mouse events carry the pixel x and y in DR_PROP_EVENT_INT1 and INT2, the
// button code (or the wheel delta) in INT5.
constexpr int kButtonLeft = 1, kButtonMiddle = 4;

int RenderMode(const Cad3dView& view) { return view.renderMode ? *view.renderMode : DR_RENDER_GDI; }

void StoreRenderMode(Cad3dView& view, int mode) {
    if (view.renderMode) *view.renderMode = mode;
    DrWnd_Set_Rendering_Parameters(view.cadWindow, mode, 0);
    drWndRedraw(view.cadWindow);
}

// The kernel's library loads with the first 3D scene; a failure is told once
// (later calls answer as the first) and leaves the scene empty.
void ShowKernelError(const char* failed) {
    static bool told = false;
    if (told) return;
    told = true;
    std::u16string text = u"Could not load ";
    for (const char* c = failed; *c; ++c) text += char16_t(static_cast<unsigned char>(*c));
    os::MessageBox(nullptr, text.c_str(), u"Error", os::MB_OK | os::MB_ICONERROR);
}

bool DrawsFrames(const Cad3dView& view) { return view.viewKind == kGlViewCad0 || view.viewKind == kGlViewCad3; }

void BindGlView(Cad3dView& view) {
    GlView& gl = view.glView;
    os::Rect client{0, 0, 0, 0};
    os::GetClientRect(view.cadViewWindow, &client);
    gl.window = view.cadViewWindow;
    gl.navigationMode = 2;
    gl.viewKind = view.viewKind;
    gl.overlay.window = view.cadViewWindow;
    gl.overlay.viewKind = view.viewKind;
    // The frames hand over the drawing area (the client less rulers and
    // tabs): the engine's display buffer holds no more.
    const int width = drPropGetInt(view.cadWindow, DR_PROP_WND_WIDTH);
    const int height = drPropGetInt(view.cadWindow, DR_PROP_WND_HEIGHT);
    gl.overlay.width = width;
    gl.overlay.height = height;
    if (!InitGlContext(gl, width, height)) ReleaseGlContext(gl);
    view.glViewBound = true;
}

// Follows the drawing area's size: a new size rebinds the context's buffer
// and the projection. False when no frame can be drawn at this size.
bool FollowDrawingArea(Cad3dView& view) {
    GlView& gl = view.glView;
    const int width = drPropGetInt(view.cadWindow, DR_PROP_WND_WIDTH);
    const int height = drPropGetInt(view.cadWindow, DR_PROP_WND_HEIGHT);
    if (width <= 0 || height <= 0) return false;
    if (width == gl.width && height == gl.height) return true;
    if (!ResizeGlContext(gl, width, height)) return false;
    gl.overlay.width = width;
    gl.overlay.height = height;
    gl.camera.SetProjection(width, height);
    return true;
}

}  // namespace

void SetCadViewRenderMode(Cad3dView& view, int kind) {
    if (view.resetToolsPane) view.resetToolsPane();
    if (kind == 0 || kind == 1) {
        const int mode = kind == 0 ? DR_RENDER_GDI : DR_RENDER_AA;
        if (RenderMode(view) != mode) StoreRenderMode(view, mode);
        if (view.drawSample) view.drawSample(view.cadWindow);
        if (view.mainWindow) os::InvalidateRect(view.mainWindow, nullptr, 1);
    } else if (kind == 2) {
        if (RenderMode(view) != DR_RENDER_HOST) StoreRenderMode(view, DR_RENDER_HOST);
        if (!view.glViewBound) BindGlView(view);
        if (view.glView.context) InitGlSceneState();
        os::Rect client{0, 0, 0, 0};
        os::GetClientRect(view.cadViewWindow, &client);
        if (client.Width() > 0 && client.Height() > 0 && drPropGetHandle(view.cadWindow, DR_PROP_WND_NATIVE) &&
            view.glView.context) {
            view.glView.camera.SetProjection(view.glView.width, view.glView.height);
            FitCameraToScene(view);
        }
        if (const char* failed = solid::LoadKernel()) ShowKernelError(failed);
        BuildDemoScene(view.demoScene);
        FitCameraToScene(view);
        drWndRedraw(view.cadWindow);
    } else if (kind == 3) {
        if (view.exportSampleSvg) view.exportSampleSvg(view.cadWindow);
    }
}

void RenderGlFrame(Cad3dView& view) {
    if (RenderMode(view) != DR_RENDER_HOST || !DrawsFrames(view) || !view.glView.context) return;
    if (!FollowDrawingArea(view)) return;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    view.glView.camera.ApplyViewMatrix();
    glClearColor(0.9411765f, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawSceneObjects(view.wireframe);
    try {
        DrawGlTextOverlay(view.glView.overlay);
    } catch (const GlFontError&) {
        // The frame goes out without its overlay.
    }
    glFinish();
    CopyGlPixelsToCadView(view.glView.overlay, view.cadWindow);
}

void Zoom3DView(Cad3dView& view, double, double amountY) {
    view.glView.camera.Zoom(amountY, view.glView.context != nullptr);
}

void Pan3DView(Cad3dView& view, const C3dPoint& delta) {
    C3dCamera& camera = view.glView.camera;
    camera.Pan(delta);
    if (!view.glView.context) return;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    camera.ApplyViewMatrix();
}

void Orbit3DView(Cad3dView& view, double amountX, double amountY) {
    C3dCamera& camera = view.glView.camera;
    const C3dAngles a = camera.GetAngles();
    camera.SetAngles(a.pitch + amountY * 0.5, a.roll, a.yaw - amountX * 0.5);
}

void FitCameraToScene(Cad3dView& view) {
    const solid::Box3 box = solid::Scene::Get().GetBounds();
    if (box.empty || !view.glView.context) return;
    view.glView.camera.FitToBox(box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z);
}

void InvalidateGlView(const Cad3dView& view) {
    if (DrawsFrames(view) && view.cadViewWindow) os::InvalidateRect(view.cadViewWindow, nullptr, 1);
}

int32_t OnCadMouseMove(Cad3dView& view, DrHandle event) {
    DrHandle window = drPropGetHandle(event, DR_PROP_EVENT_WINDOW);
    if (window && view.statusBar) {
        char16_t number[64];
        const std::pair<int32_t, int32_t> cells[2] = {{1, DR_PROP_WND_CURSOR_X}, {2, DR_PROP_WND_CURSOR_Y}};
        const char16_t* labels[2] = {u"X: ", u"Y: "};
        for (int i = 0; i < 2; ++i) {
            FormatNumber(drPropGetFloat(window, cells[i].second), number, 64, 2, false);
            drStatbarText(view.statusBar, cells[i].first, (std::u16string(labels[i]) + number).c_str());
        }
        drStatbarRedraw(view.statusBar);
    }
    if (RenderMode(view) != DR_RENDER_HOST) return 0;
    GlView& gl = view.glView;
    const int buttons = drPropGetInt(event, DR_PROP_EVENT_INT5);
    const int x = drPropGetInt(event, DR_PROP_EVENT_INT1), y = drPropGetInt(event, DR_PROP_EVENT_INT2);
    if (buttons != kButtonLeft && buttons != kButtonMiddle) return 0;
    // A drag needs the position of its button press.
    if (gl.lastX < 0 || gl.lastY < 0) return 0;
    if (buttons == kButtonMiddle || gl.navigationMode == 1) {
        if (gl.context) {
            const C3dPoint p0 = gl.camera.UnprojectPoint(gl.lastX, gl.lastY, 0);
            const C3dPoint p1 = gl.camera.UnprojectPoint(x, y, 0);
            Pan3DView(view, {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z});
        }
    } else if (gl.navigationMode == 2) {
        Orbit3DView(view, gl.lastX - x, gl.lastY - y);
    } else if (gl.navigationMode == 3) {
        Zoom3DView(view, gl.lastX - x, gl.lastY - y);
    }
    InvalidateGlView(view);
    gl.lastX = x;
    gl.lastY = y;
    return 0;
}

int32_t OnCadButton(Cad3dView& view, DrHandle event, bool down) {
    if (RenderMode(view) != DR_RENDER_HOST) return 0;
    view.glView.lastX = down ? drPropGetInt(event, DR_PROP_EVENT_INT1) : -1;
    view.glView.lastY = down ? drPropGetInt(event, DR_PROP_EVENT_INT2) : -1;
    return 0;
}

int32_t OnCadWheel(Cad3dView& view, DrHandle event) {
    if (RenderMode(view) != DR_RENDER_HOST) return 0;
    int delta = drPropGetInt(event, DR_PROP_EVENT_INT5);
    if (delta > 32000) delta -= 65536;
    Zoom3DView(view, 0, delta > 0 ? -15 : 15);
    InvalidateGlView(view);
    return 0;
}

void ReleaseCad3dView(Cad3dView& view) {
    ReleaseGlContext(view.glView);
    view.glViewBound = false;
}
