// The 3D view's hot paths: one OpenGL frame of the drill scene at the main
// CAD view's size (1014 x 828), read back and handed to a CAD window, and
// building the drill scene in the kernel.
#include <benchmark/benchmark.h>

#include "CadView3d.h"
#include "DemoScenes.h"
#include "DraftelCore.h"
#include "core/constants.h"
#include "core/window.h"
#include "solid/SolidKernel.h"

namespace {

struct Host {
    os::HWND host = nullptr;
    DrHandle drawing = nullptr, window = nullptr;
    Host(int width, int height) {
        drInitialize();
        os::WNDCLASSEX wc;
        wc.lpfnWndProc = &os::DefWindowProc;
        wc.lpszClassName = u"View3dBenchHost";
        os::RegisterClassEx(&wc);
        host = os::CreateWindowEx(0, u"View3dBenchHost", u"Host", os::WS_OVERLAPPEDWINDOW | os::WS_VISIBLE, 0, 0,
                                  width + 100, height + 100, nullptr, nullptr, nullptr, nullptr);
        drawing = drCreateDrawing();
        window = drCreateWindow(host, 0, 0, 0, width, height, 0, 0);
        drWndSetBlock(window, drawing);
    }
    ~Host() {
        drDeleteWindow(window);
        drDeleteDrawing(drawing);
        os::DestroyWindow(host);
        drUninitialize(0);
    }
};

void BM_RenderGlFrameDrills(benchmark::State& state) {
    Host host(1014, 828);
    int renderMode = 0;
    Cad3dView view;
    view.cadWindow = host.window;
    view.cadViewWindow = static_cast<os::HWND>(drPropGetHandle(host.window, 325));
    view.renderMode = &renderMode;
    view.demoScene = 3;
    SetCadViewRenderMode(view, 2);
    RenderGlFrame(view);  // the first frame meshes the scene
    for (auto _ : state) RenderGlFrame(view);
    ReleaseCad3dView(view);
    solid::Scene::Get().Clear();
}
BENCHMARK(BM_RenderGlFrameDrills)->Unit(benchmark::kMillisecond);

void BM_BuildDrillScene(benchmark::State& state) {
    for (auto _ : state) {
        BuildDemoScene(3);
        // Meshing belongs to the build: the first frame would do it.
        for (const auto& o : solid::Scene::Get().Objects()) benchmark::DoNotOptimize(o->GetTriangles().data());
    }
    solid::Scene::Get().Clear();
}
BENCHMARK(BM_BuildDrillScene)->Unit(benchmark::kMillisecond);

}  // namespace

