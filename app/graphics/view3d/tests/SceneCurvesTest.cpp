// The scene fonts and texts, the curve, dimension and sweep scenes, and
// their frames (PNG files in the test build folder).
#include <gtest/gtest.h>

#include <QImage>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CadView3d.h"
#include "DemoScenes.h"
#include "SceneDrawing.h"
#include "SceneFonts.h"
#include "View3dFixture.h"
#include "graphics/samples/SampleFolders.h"
#include "solid/SolidKernel.h"
#include "support/testing/ByteMutations.h"

int FuzzSceneFont(const uint8_t* data, size_t size);

namespace {

using solid::Object;
using solid::Scene;

// Every test of this program reads the scene fonts from the build's program
// folder.
class ProgramFolder : public ::testing::Environment {
    void SetUp() override { SampleFolders().program = FERRO_VIEW3D_PROGRAM_FOLDER; }
};
[[maybe_unused]] ::testing::Environment* const g_programFolder = ::testing::AddGlobalTestEnvironment(new ProgramFolder);

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<const Object*> OfType(int type) {
    std::vector<const Object*> out;
    for (const auto& o : Scene::Get().Objects())
        if (o->Type() == type) out.push_back(o.get());
    return out;
}

const Object* Body(int colour) {
    for (const auto& o : Scene::Get().Objects())
        if (o->Type() == solid::kBody && o->GetAttribute(solid::kColour) == colour) return o.get();
    return nullptr;
}

TEST(SceneFonts, FontFilesReadAndDamagedOnesAreRefused) {
    const std::vector<uint8_t> bytes = ReadBytes(ProgramFile("TXT.SHX"));
    ASSERT_GT(bytes.size(), 1000u);
    StrokeFont font;
    ASSERT_TRUE(ReadStrokeFont(bytes.data(), bytes.size(), font));
    ASSERT_TRUE(font.glyphs.count('X'));
    EXPECT_EQ(font.units, 10000);
    EXPECT_EQ(font.glyphs.at('X').strokes.size(), 2u);
    EXPECT_GT(font.glyphs.at(' ').advance, 0);
    ASSERT_TRUE(LoadSceneFonts());
    ASSERT_TRUE(SceneFont(1));
    EXPECT_FALSE(SceneFont(2));

    // A damaged image either reads within its bytes or leaves the font as
    // it was (the fuzz entry checks both).
    int refused = 0;
    FeedMutations(bytes, 0x5eed, 400, [&](const std::vector<uint8_t>& m) {
        StrokeFont probe;
        if (!ReadStrokeFont(m.data(), m.size(), probe)) ++refused;
        FuzzSceneFont(m.data(), m.size());
    });
    EXPECT_GT(refused, 150);
    EXPECT_FALSE(ReadStrokeFont(nullptr, 0, font));
}

TEST(SceneFonts, TextLayoutOfLinesSlantAndWidth) {
    ASSERT_TRUE(LoadSceneFonts());
    const StrokeFont& font = *SceneFont(0);
    auto extent = [](const std::vector<double>& s, int axis, bool max) {
        double v = max ? -1e300 : 1e300;
        for (size_t i = axis; i < s.size(); i += 3) v = max ? std::max(v, s[i]) : std::min(v, s[i]);
        return v;
    };
    // "I" is one upright stroke of one text height from the base line.
    const std::vector<double> upright = LayoutSceneText(font, {2, 100, 0, 0, 50}, "I");
    ASSERT_EQ(upright.size(), 6u);
    EXPECT_NEAR(extent(upright, 1, false), 0, 1e-9);
    EXPECT_NEAR(extent(upright, 1, true), 2, 0.01);
    EXPECT_NEAR(upright[0], upright[3], 1e-9);
    // Slanted 30 degrees, the top leans right by tan 30 of the height.
    const std::vector<double> slanted = LayoutSceneText(font, {2, 100, 30, 0, 50}, "I");
    EXPECT_NEAR(std::fabs(slanted[3] - slanted[0]), 2 * std::tan(30 * 3.14159265358979 / 180), 0.01);
    // A line feed starts a line below by 1.5 heights; the CR draws nothing.
    const std::vector<double> two = LayoutSceneText(font, {1, 100, 0, 0, 50}, "I\r\nI");
    ASSERT_EQ(two.size(), 12u);
    EXPECT_NEAR(two[0], two[6], 1e-9);
    EXPECT_NEAR(extent(two, 1, false), -1.5, 1e-9);
    // Half width halves the advance.
    const double wide = extent(LayoutSceneText(font, {1, 100, 0, 0, 50}, "II"), 0, true);
    const double narrow = extent(LayoutSceneText(font, {1, 50, 0, 0, 50}, "II"), 0, true);
    EXPECT_NEAR(narrow, wide / 2, 1e-9);
}

TEST(DemoScenes, TextsDimensionsAndAxisLetters) {
    BuildDemoScene(8);
    std::vector<const Object*> texts = OfType(solid::kText);
    ASSERT_EQ(texts.size(), 1u + 3) << "the text and the three axis letters";
    const solid::Box3 box = texts[0]->GetBounds();
    EXPECT_NEAR(box.max.y, 0.5, 0.05) << "a cap height, tall letters a little beyond";
    EXPECT_GT(box.max.x, 5);
    EXPECT_LT(box.max.x, 12);
    // The axis letters stand beyond the cones' tips: X on the X axis, Z
    // turned upright above the origin.
    const solid::Box3 x = texts[1]->GetBounds(), z = texts[3]->GetBounds();
    EXPECT_GT(x.min.x, 0);
    EXPECT_NEAR(x.min.z, 0, 1e-9);
    EXPECT_GT(z.min.z, 0);
    EXPECT_NEAR(z.max.y, 0, 1e-9);

    // Two lines: the second lies below the first.
    BuildDemoScene(9);
    texts = OfType(solid::kText);
    ASSERT_FALSE(texts.empty());
    EXPECT_LT(texts[0]->GetBounds().min.y, -0.5);

    for (int scene : {10, 11}) {
        BuildDemoScene(scene);
        const std::vector<const Object*> dims = OfType(solid::kDimension);
        ASSERT_EQ(dims.size(), 1u) << scene;
        EXPECT_GT(dims[0]->GetEdges().size(), 6u * 9) << "extension lines, line, arrows and the measure";
        EXPECT_EQ(Scene::Get().Objects().size(), 1u) << "no axes";
    }
}

TEST(DemoScenes, SplineExtrusionAndSweeps) {
    BuildDemoScene(12);
    ASSERT_EQ(OfType(solid::kSpline).size(), 1u);
    ASSERT_EQ(OfType(solid::kCircle).size(), 1u);
    EXPECT_EQ(OfType(solid::kSpline)[0]->GetAttribute(solid::kThickness), 2);
    const Object* extruded = Body(30);
    ASSERT_TRUE(extruded);
    EXPECT_TRUE(extruded->IsClosed());
    EXPECT_EQ(extruded->FaceCount(), 4) << "the outer side, the hole's side, top and bottom";
    const solid::Box3 box = extruded->GetBounds();
    EXPECT_NEAR(box.min.z, 0, 1e-6);
    EXPECT_NEAR(box.max.z, 5, 1e-6);
    EXPECT_LT(box.max.x, -7 + 4 + 1 + 0.5);

    // Two and a half turns about the line x = 6 rising by 12 a turn, moved up 7.
    BuildDemoScene(13);
    ASSERT_EQ(OfType(solid::kCircle).size(), 2u);
    const Object* spiral = Body(56);
    ASSERT_TRUE(spiral);
    EXPECT_EQ(spiral->GetBodyKind(), solid::kSolidBody);
    const solid::Box3 coil = spiral->GetBounds();
    EXPECT_NEAR(coil.max.x, 6 + 7, 0.1);
    EXPECT_NEAR(coil.min.x, 6 - 7, 0.1);
    EXPECT_NEAR(coil.max.y, 1 + 30 + 7, 0.5);

    // An open profile along the path gives a surface; the closed profile
    // with its hole a capped solid.
    BuildDemoScene(14);
    ASSERT_EQ(OfType(solid::kArc).size(), 1u);
    ASSERT_EQ(OfType(solid::kContour).size(), 1u);
    EXPECT_EQ(OfType(solid::kContour)[0]->Children().size(), 6u);
    const Object* ribbon = Body(25);
    ASSERT_TRUE(ribbon);
    EXPECT_EQ(ribbon->GetBodyKind(), solid::kSurfaceBody);
    BuildDemoScene(15);
    EXPECT_EQ(OfType(solid::kContour).size(), 2u);
    const Object* pipe = Body(25);
    ASSERT_TRUE(pipe);
    EXPECT_EQ(pipe->GetBodyKind(), solid::kSolidBody);
    EXPECT_GT(pipe->GetTriangles().size(), 18u * 500);
}

TEST(DemoScenes, RackOfCutRodsOnItsFloor) {
    BuildDemoScene(4);
    size_t rods = 0;
    const Object* floor = nullptr;
    for (const auto& o : Scene::Get().Objects()) {
        if (o->Type() != solid::kBody || o->GetAttribute(solid::kColour) != 20) continue;
        if (o->GetBodyKind() == solid::kSurfaceBody)
            floor = o.get();
        else
            ++rods;
        EXPECT_FALSE(o->GetTriangles().empty());
    }
    // Posts in two rows and their copies, ten rods of falling height and
    // three beams, in the pieces their holes and the cutters leave.
    EXPECT_GT(rods, 40u);
    ASSERT_TRUE(floor);
    const solid::Box3 box = floor->GetBounds();
    EXPECT_NEAR(box.min.x, -100, 1e-6);
    EXPECT_NEAR(box.max.x, 1100, 1e-6);
    EXPECT_NEAR(box.max.z, 40 * 20 + 42, 1e-6);
}

class SceneFrames : public View3dTest {
protected:
    void SetUp() override { OpenView(u"View3dCurvesHost", 480, 360); }
    // Renders scene `number`, saved as `name`.
    QImage Render(int number, const QString& name) {
        view.demoScene = number;
        SetCadViewRenderMode(view, 2);
        RenderGlFrame(view);
        return Save(Frame(), name);
    }
    static int Count(const QImage& image, bool (*test)(QColor)) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (test(QColor(image.pixel(x, y)))) ++n;
        return n;
    }
};

bool IsCurveRed(QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }
bool IsDark(QColor c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; }
bool IsScene(QColor c) { return c.red() != 240 || c.green() != 255 || c.blue() != 255; }

TEST_F(SceneFrames, CurvesTextsAndSweepsAreDrawn) {
    Render(4, "scene04_rack.png");
    // The text in black strokes.
    EXPECT_GT(Count(Render(8, "scene08_text.png"), IsDark), 250);
    EXPECT_GT(Count(Render(9, "scene09_italic.png"), IsDark), 250);
    EXPECT_GT(Count(Render(10, "scene10_dimension.png"), IsCurveRed), 300);
    Render(11, "scene11_dimension.png");
    // Red curves (colour 12) beside the shaded bodies.
    for (int scene : {12, 13, 14, 15}) {
        const QImage image = Render(scene, QString("scene%1.png").arg(scene));
        EXPECT_GT(Count(image, IsCurveRed), 200) << scene;
        EXPECT_GT(Count(image, IsScene), 12000) << scene;
    }
}

}  // namespace
