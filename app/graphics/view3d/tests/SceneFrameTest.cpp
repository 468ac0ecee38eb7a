// The demonstration scenes, their drawing into OSMesa frames handed to a CAD
// window, the overlay text and its layout, and the render-mode switch.
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "CadView3d.h"
#include "DemoScenes.h"
#include "DraftelCore.h"
#include "SceneDrawing.h"
#include "View3dFixture.h"
#include "core/window.h"
#include "graphics/samples/EngineSamples.h"
#include "solid/SolidKernel.h"

namespace {

using solid::Scene;

TEST(DemoScenes, ContentOfTheSimpleScenes) {
    BuildDemoScene(0);
    int spheres = 0;
    for (const auto& o : Scene::Get().Objects()) {
        const int colour = o->GetAttribute(solid::kColour);
        if (colour == 3 || colour == 4) ++spheres;
    }
    // Two spheres: the rest are the plate (25), the axes (9, 12, 10, 3 twice)
    // and their three letters.
    EXPECT_EQ(Scene::Get().Objects().size(), 1u + 2 + 7 + 3);
    EXPECT_EQ(spheres, 2 + 2);

    BuildDemoScene(2);
    int lines = 0;
    const solid::Object* last = nullptr;
    for (const auto& o : Scene::Get().Objects())
        if (o->Type() == solid::kLine) {
            ++lines;
            last = o.get();
        }
    EXPECT_EQ(lines, 63);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->GetAttribute(solid::kColour), 62);
    EXPECT_EQ(last->GetAttribute(solid::kThickness), 2);
    EXPECT_EQ(last->GetAttribute(solid::kLineType), 2);

    // Palette entries: attribute mod 239.
    EXPECT_EQ(ScenePaletteEntry(239), ScenePaletteEntry(0));
    EXPECT_EQ(ScenePaletteEntry(240), ScenePaletteEntry(1));
    EXPECT_EQ(ScenePaletteEntry(0), (std::array<float, 3>{0, 0, 0}));
    EXPECT_NEAR(ScenePaletteEntry(1)[2], 0.502, 0.001);
    EXPECT_NEAR(ScenePaletteEntry(40 + 6)[0], 1, 1e-6);   // the red ramp's pure hue
    EXPECT_NEAR(ScenePaletteEntry(112 + 6)[2], 1, 1e-6);  // blue
    EXPECT_NEAR(ScenePaletteEntry(232)[1], 238 / 255.0, 1e-6);
    EXPECT_EQ(SceneLineStipple(2), 0x07FC);
    EXPECT_EQ(SceneLineStipple(9), 0xFFFF);
}

TEST(DemoScenes, DrillPlateAndMeshSolid) {
    CDrillsScene drills;
    for (solid::Object* drill : drills.drills) ASSERT_TRUE(drill);
    ASSERT_TRUE(drills.largeDrill);
    EXPECT_TRUE(drills.largeDrill->IsClosed());
    ASSERT_TRUE(drills.plate);
    EXPECT_EQ(drills.plate->FaceCount(), 11);
    EXPECT_TRUE(drills.plate->IsClosed());
    EXPECT_EQ(drills.plate->GetAttribute(solid::kColour), 10);

    const Scene5Mesh& mesh = GetScene5Mesh();
    EXPECT_EQ(mesh.points.size(), 3480u);
    EXPECT_EQ(mesh.triangles.size(), 1740u * 3);
    BuildDemoScene(5);
    ASSERT_EQ(Scene::Get().Objects().size(), 1u);
    const solid::Object& body = *Scene::Get().Objects()[0];
    EXPECT_TRUE(body.IsClosed());
    const solid::Box3 box = body.GetBounds();
    EXPECT_NEAR(box.max.x, 57.106, 1e-9);
    EXPECT_NEAR(box.max.y, 99.29, 1e-9);
    EXPECT_NEAR(box.max.z, 55.15, 1e-9);
    EXPECT_EQ(box.min.x, 0);
}

TEST(GlOverlay, TextLayoutAndBatches) {
    int advances[95];
    for (int i = 0; i < 95; ++i) advances[i] = 3 + i % 5;
    const int space = advances[0];
    // A tab is four spaces; a space right after CR adds nothing; other bytes
    // outside 32-126 draw nothing and do not advance.
    auto quads = LayoutGlText("\tA", advances, 10);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].x, 1 + 4 * space);
    quads = LayoutGlText("x\r B", advances, 10);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1].x, 1);
    EXPECT_EQ(quads[1].y, 11);
    quads = LayoutGlText("x\n B", advances, 10);
    EXPECT_EQ(quads[1].x, 1 + space);
    quads = LayoutGlText(std::string("A\x01\x7f\xe9") + "B", advances, 10);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1].x, 1 + advances['A' - 32]);
    EXPECT_EQ(quads[1].height, 10);
    EXPECT_EQ(GlQuadBatches(256), 1);
    EXPECT_EQ(GlQuadBatches(257), 2);
    EXPECT_EQ(GlQuadBatches(LayoutGlText(std::string(300, 'W'), advances, 10).size()), 2);

    const std::string text = ComposeGlOverlayText(0, 640);
    EXPECT_NE(text.find("FPS: 555\nVertical sync: enabled\nWindow size: 640 x 640\nFBO size: 640 x 640\n"
                        "FBO samples: 333x MSAA\n\nPress H to display helpCadWnd-0 OGL\n"),
              std::string::npos);
    EXPECT_EQ(ComposeGlOverlayText(3, 1).substr(ComposeGlOverlayText(3, 1).size() - 13), "CadWnd-3 OGL\n");
    EXPECT_EQ(ComposeGlOverlayText(7, 1).back(), 'p');
    // A single overlay fits one batch.
    EXPECT_LE(LayoutGlText(text, advances, 10).size(), 256u);
}

class CadView3dTest : public View3dTest {
protected:
    void SetUp() override {
        OpenView(u"View3dHost", 320, 240);
        view.resetToolsPane = [] { ++Resets(); };
        view.drawSample = &DrawEngineSample;
        view.exportSampleSvg = &ExportEngineSampleSvg;
        Resets() = 0;
    }
    static int& Resets() {
        static int n = 0;
        return n;
    }
};

// Where a world point lands in the frame (rows from the top), through the
// camera's model-view, projection and viewport as OpenGL applies them.
QPoint ProjectToFrame(const C3dCamera& camera, double x, double y, double z, int height) {
    const auto& m = camera.ModelView();
    const auto& p = camera.Projection();
    const double v[4] = {x, y, z, 1};
    double eye[4], clip[4];
    for (int r = 0; r < 4; ++r) eye[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3];
    for (int r = 0; r < 4; ++r) clip[r] = p[r] * eye[0] + p[4 + r] * eye[1] + p[8 + r] * eye[2] + p[12 + r] * eye[3];
    const auto& port = camera.Viewport();
    const double wx = port[0] + (clip[0] / clip[3] + 1) * port[2] / 2;
    const double wy = port[1] + (clip[1] / clip[3] + 1) * port[3] / 2;
    return QPoint(int(std::lround(wx)), height - 1 - int(std::lround(wy)));
}

bool OverlayRed(const Pixel& p) { return p.r > 200 && p.g < 80 && p.b < 80; }

// The runs of rows (first, last) that hold overlay text in columns 0 .. 59.
std::vector<std::pair<int, int>> TextBands(const std::vector<Pixel>& pixels, int width, int height) {
    std::vector<std::pair<int, int>> bands;
    for (int y = 0; y < height; ++y) {
        bool red = false;
        for (int x = 0; x < 60 && !red; ++x) red = OverlayRed(pixels[size_t(y) * width + x]);
        if (!red) continue;
        if (!bands.empty() && bands.back().second == y - 1)
            bands.back().second = y;
        else
            bands.emplace_back(y, y);
    }
    return bands;
}

TEST_F(CadView3dTest, FrameShowsTheSceneUnderTheRedOverlay) {
    view.demoScene = 0;
    SetCadViewRenderMode(view, 2);
    EXPECT_EQ(renderMode, 100);
    ASSERT_TRUE(view.glView.context);
    EXPECT_EQ(view.glView.width, Width());
    RenderGlFrame(view);
    const std::vector<Pixel> pixels = Frame();
    Save(pixels, "spheres_frame.png");
    auto at = [&](int x, int y) { return pixels[size_t(y) * Width() + x]; };
    // The corner far from the text keeps the clear colour.
    const Pixel corner = at(Width() - 2, Height() - 2);
    EXPECT_EQ(corner.r, 240);
    EXPECT_EQ(corner.g, 255);
    EXPECT_EQ(corner.b, 255);
    // The overlay's lines from the top: the title, five lines of figures, an
    // empty line, the help line, one line pitch apart.
    const auto bands = TextBands(pixels, Width(), Height());
    ASSERT_EQ(bands.size(), 7u);
    EXPECT_LT(bands[0].first, 8) << "from the top rows";
    const int pitch = bands[1].first - bands[0].first;
    EXPECT_GT(pitch, 8);
    for (int i = 2; i < 6; ++i) EXPECT_NEAR(bands[i].first - bands[i - 1].first, pitch, 1) << "line " << i;
    EXPECT_NEAR(bands[6].first - bands[5].first, 2 * pitch, 1) << "after the empty line";
    // The shaded sphere (radius 4 at 5, 2, 0) stands where the camera puts
    // it: its middle is drawn in its red, and its top is above its middle.
    const C3dCamera& camera = view.glView.camera;
    const QPoint middle = ProjectToFrame(camera, 5, 2, 0, Height());
    ASSERT_TRUE(QRect(0, 0, Width(), Height()).contains(middle));
    const Pixel m = at(middle.x(), middle.y());
    EXPECT_TRUE(m.r != 240 || m.g != 255 || m.b != 255) << "the sphere's middle";
    EXPECT_GT(int(m.r), int(m.g) + 40) << "in its red";
    const QPoint top = ProjectToFrame(camera, 5, 2, 4, Height());
    EXPECT_LT(top.y(), middle.y()) << "z is up";
}

TEST_F(CadView3dTest, HiddenObjectShowsOnlyItsBox) {
    view.demoScene = 99;  // an empty scene
    SetCadViewRenderMode(view, 2);
    auto box = solid::MakeBox(2, 2, 2);
    box->SetAttribute(solid::kFlags, solid::kFlagHidden | solid::kFlagShowBox);
    box->SetAttribute(solid::kColour, 12);
    Scene::Get().Attach(std::move(box));
    FitCameraToScene(view);
    RenderGlFrame(view);
    const std::vector<Pixel> pixels = Frame();
    Save(pixels, "hidden_box.png");
    // The box's twelve edges are drawn in white where the camera puts them
    // (their middles, give or take a pixel of smoothing), and its faces are
    // not: the clear colour at its middle.
    const solid::Box3 bounds = Scene::Get().Objects().back()->GetBounds();
    const C3dCamera& camera = view.glView.camera;
    const double xs[2] = {bounds.min.x, bounds.max.x}, ys[2] = {bounds.min.y, bounds.max.y},
                 zs[2] = {bounds.min.z, bounds.max.z};
    const double mx = (xs[0] + xs[1]) / 2, my = (ys[0] + ys[1]) / 2, mz = (zs[0] + zs[1]) / 2;
    auto anyNear = [&](QPoint at, int reach, auto test) {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const int x = at.x() + dx, y = at.y() + dy;
                if (x >= 0 && y >= 0 && x < Width() && y < Height() && test(pixels[size_t(y) * Width() + x]))
                    return true;
            }
        return false;
    };
    const auto white = [](const Pixel& p) { return p.r > 250 && p.g > 250 && p.b > 250; };
    int edges = 0;
    for (int i = 0; i < 4; ++i) {
        const int a = i & 1, c = i >> 1;
        const QPoint middles[3] = {ProjectToFrame(camera, mx, ys[a], zs[c], Height()),
                                   ProjectToFrame(camera, xs[a], my, zs[c], Height()),
                                   ProjectToFrame(camera, xs[a], ys[c], mz, Height())};
        for (const QPoint& q : middles) {
            if (anyNear(q, 3, OverlayRed)) continue;  // the overlay's text may cover it
            ++edges;
            EXPECT_TRUE(anyNear(q, 1, white)) << "an edge's middle at " << q.x() << ", " << q.y();
        }
    }
    EXPECT_GE(edges, 6) << "most edges clear of the overlay's glyphs";
    const QPoint centre = ProjectToFrame(camera, mx, my, mz, Height());
    const Pixel p = pixels[size_t(centre.y()) * Width() + centre.x()];
    EXPECT_TRUE(p.r == 240 && p.g == 255 && p.b == 255) << "no face drawn";
}

TEST_F(CadView3dTest, WireframeOutlinesTheTrianglesInsteadOfFillingThem) {
    view.demoScene = 99;  // an empty scene
    SetCadViewRenderMode(view, 2);
    auto box = solid::MakeBox(2, 2, 2);
    box->SetAttribute(solid::kColour, 12);
    Scene::Get().Attach(std::move(box));
    FitCameraToScene(view);
    auto reddish = [&] {
        int n = 0;
        for (const Pixel& p : Frame()) n += p.r > 60 && p.g < 40 && p.b < 40;
        return n;
    };
    RenderGlFrame(view);
    Save(Frame(), "box_shaded.png");
    const int shaded = reddish();
    EXPECT_FALSE(view.wireframe) << "off unless turned on";
    view.wireframe = true;
    RenderGlFrame(view);
    Save(Frame(), "box_wireframe.png");
    const int outlined = reddish();
    view.wireframe = false;
    EXPECT_GT(shaded, 2000);
    EXPECT_GT(outlined, 50);
    EXPECT_LT(outlined * 4, shaded);
}

TEST_F(CadView3dTest, ModesSwitchAndFramesFollowTheDrawingArea) {
    view.demoScene = 0;
    SetCadViewRenderMode(view, 2);
    void* context = view.glView.context;
    // Every object of this build carries a mark in the attribute slot no
    // scene uses; a scene built again has none of them, and as many objects.
    const size_t built = Scene::Get().Objects().size();
    constexpr int kMarkSlot = 3, kMark = 7777;
    for (const auto& o : Scene::Get().Objects()) o->SetAttribute(kMarkSlot, kMark);
    SetCadViewRenderMode(view, 2);
    EXPECT_EQ(view.glView.context, context) << "one context for every switch";
    int marked = 0;
    for (const auto& o : Scene::Get().Objects()) marked += o->GetAttribute(kMarkSlot) == kMark;
    EXPECT_EQ(marked, 0) << "the scene is built again";
    EXPECT_EQ(Scene::Get().Objects().size(), built) << "in place of the old one";
    EXPECT_EQ(Resets(), 2);

    // Kind 3 keeps the render mode; kind 5 only resets the tools pane.
    SetCadViewRenderMode(view, 5);
    EXPECT_EQ(Resets(), 3);
    EXPECT_EQ(renderMode, 100);
    SetCadViewRenderMode(view, 3);
    EXPECT_EQ(renderMode, 100);

    // A resized window gets frames of its new drawing area.
    ASSERT_EQ(drWndResize(window, 0, 0, 200, 150), 1);
    ASSERT_NE(Width(), view.glView.width);
    RenderGlFrame(view);
    EXPECT_EQ(view.glView.width, Width());
    EXPECT_EQ(view.glView.overlay.height, Height());
    const std::vector<Pixel> pixels = Frame();
    EXPECT_EQ(pixels.back().g, 255);

    // A font that can't be made leaves the frame without its overlay.
    Scene::Get().Clear();
    view.glView.overlay.pointSize = 20000;
    EXPECT_THROW(DrawGlTextOverlay(view.glView.overlay), GlFontError);
    EXPECT_NO_THROW(RenderGlFrame(view));
    int red = 0;
    for (const Pixel& p : Frame())
        if (p.r > 200 && p.g < 80 && p.b < 80) ++red;
    EXPECT_EQ(red, 0);

    SetCadViewRenderMode(view, 0);
    EXPECT_EQ(renderMode, 0);
    EXPECT_NE(drBlockGetFirstEnt(drPropGetHandle(window, DR_PROP_WND_BLOCK)), nullptr) << "the sample is drawn";
    // No frames outside mode 100, nor for view kinds 1 and 2.
    DrWnd_Set_Display_Buffer(window, std::vector<uint8_t>(size_t(Width()) * Height() * 4, 0).data(), Width(), Height());
    renderMode = 100;
    view.viewKind = kGlViewGdi;
    RenderGlFrame(view);
    EXPECT_EQ(Frame().front().g, 0);
}

}  // namespace
