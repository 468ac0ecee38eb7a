// The file scenes: scene files written and read again, the sample scene
// file and DXF file of the program folder, saving and exporting into the
// data folder, and damaged files of both kinds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DemoScenes.h"
#include "SceneDxf.h"
#include "View3dFixture.h"
#include "graphics/samples/SampleFolders.h"
#include "solid/SolidKernel.h"
#include "support/testing/ByteMutations.h"
#include "sys/tests/temp_folder.h"

int FuzzSceneFile(const uint8_t* data, size_t size);
int FuzzSceneDxf(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;
using solid::Object;
using solid::Scene;

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t CountType(const std::vector<std::unique_ptr<Object>>& objects, int type) {
    size_t n = 0;
    for (const auto& o : objects) n += o->Type() == type;
    return n;
}

size_t Triangles(const std::vector<std::unique_ptr<Object>>& objects) {
    size_t n = 0;
    for (const auto& o : objects) n += o->GetTriangles().size() / 18;
    return n;
}

TEST(SceneFiles, ScenesReadBackAsTheyWereWritten) {
    // Curves, a contour, a closed extrusion with a hole, a pipe mesh, axes.
    for (int number : {12, 15}) {
        BuildDemoScene(number);
        const auto& objects = Scene::Get().Objects();
        const std::string text = solid::WriteSceneText(objects);
        std::vector<std::unique_ptr<Object>> read;
        ASSERT_TRUE(solid::ReadSceneText(text.data(), text.size(), read)) << number;
        ASSERT_EQ(read.size(), objects.size());
        for (size_t i = 0; i < read.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(read[i]->Type(), objects[i]->Type());
            EXPECT_EQ(read[i]->GetBodyKind(), objects[i]->GetBodyKind());
            for (int a = 0; a < solid::kAttributeCount; ++a)
                EXPECT_EQ(read[i]->GetAttribute(a), objects[i]->GetAttribute(a));
            EXPECT_EQ(read[i]->Children().size(), objects[i]->Children().size());
            EXPECT_EQ(read[i]->FaceCount(), objects[i]->FaceCount());
            const solid::Box3 a = read[i]->GetBounds(), b = objects[i]->GetBounds();
            EXPECT_NEAR(a.min.x, b.min.x, 1e-9);
            EXPECT_NEAR(a.max.z, b.max.z, 1e-9);
        }
    }
}

TEST(SceneFiles, FileScenesOpenSaveImportAndExport) {
    os::testing::TempFolder data;
    SampleFolders().data = data.path().string();
    std::vector<std::unique_ptr<Object>> read;

    // The sample scene: the plate, the bored block, sphere, cone and four lines.
    BuildDemoScene(16);
    EXPECT_EQ(Scene::Get().Objects().size(), 8u);
    EXPECT_EQ(CountType(Scene::Get().Objects(), solid::kLine), 4u);
    EXPECT_EQ(Scene::Get().Objects()[1]->FaceCount(), 7) << "the block with its bore";
    // Saving keeps the scene and writes it into the data folder.
    BuildDemoScene(17);
    EXPECT_EQ(Scene::Get().Objects().size(), 8u);
    const std::vector<uint8_t> saved = ReadBytes(DataFile("sgCore_In_Out\\test_RZT11052020.sgr"));
    ASSERT_TRUE(solid::ReadSceneText(reinterpret_cast<const char*>(saved.data()), saved.size(), read));
    EXPECT_EQ(read.size(), 8u);

    // The statue: its figure (32 steps of 26 triangles) and pedestal (12) as
    // one body per colour, and the pedestal's four outline lines.
    BuildDemoScene(18);
    const auto& statue = Scene::Get().Objects();
    EXPECT_EQ(CountType(statue, solid::kLine), 4u);
    EXPECT_EQ(CountType(statue, solid::kBody), 2u);
    EXPECT_EQ(Triangles(statue), 32u * 26 + 12);
    EXPECT_NEAR(Scene::Get().GetBounds().max.z, 9.1, 1e-9);
    // Exported, it reads back with every triangle and line.
    BuildDemoScene(19);
    const std::vector<uint8_t> exported = ReadBytes(DataFile("sgCore_In_Out\\ExportDXF_RZT11052020.dxf"));
    ASSERT_TRUE(ReadSceneDxf(reinterpret_cast<const char*>(exported.data()), exported.size(), read));
    EXPECT_EQ(Triangles(read), 32u * 26 + 12);
    EXPECT_EQ(CountType(read, solid::kLine), 4u);

    // A file that does not read leaves the scene as it was.
    const size_t before = Scene::Get().Objects().size();
    EXPECT_FALSE(solid::OpenScene(DataFile("sgCore_In_Out\\ExportDXF_RZT11052020.dxf")));
    EXPECT_FALSE(ImportSceneDxf(DataFile("sgCore_In_Out\\test_RZT11052020.sgr")));
    EXPECT_FALSE(solid::OpenScene(DataFile("no such file")));
    EXPECT_EQ(Scene::Get().Objects().size(), before);
    Scene::Get().Clear();
}

TEST(SceneFiles, DamagedFilesReadOrAreRefusedCleanly) {
    // The sample scene, its checksums bad at every damaged shape record.
    const std::vector<uint8_t> scene = ReadBytes(ProgramFile("sgCore_In_Out\\test.sgr"));
    ASSERT_GT(scene.size(), 1000u);
    int refused = 0;
    FeedMutations(scene, 0x5ce7e, 300, [&](const std::vector<uint8_t>& m) {
        std::vector<std::unique_ptr<Object>> read;
        if (!solid::ReadSceneText(reinterpret_cast<const char*>(m.data()), m.size(), read)) ++refused;
        FuzzSceneFile(m.data(), m.size());
    });
    EXPECT_GT(refused, 250);
    // Counts beyond the bytes and children nested without end are refused.
    std::string nested = "FERROLUX-SCENE 1\nobjects 1\n";
    for (int i = 0; i < 40; ++i) nested += "object 10 1 0 0 0 0 0 0 0.5\nchildren 1\n";
    for (const std::string& bad :
         std::vector<std::string>{"FERROLUX-SCENE 1\nobjects 99999999\n",
                                  "FERROLUX-SCENE 1\nobjects 1\nobject 9 1 0 0 0 0 64 0 0.5\nmesh 3 1 0\n0 0 0\n",
                                  "FERROLUX-SCENE 1\nobjects 1\nobject 9 1 0 0 0 0 64 0 0.5\nbrep 99999 0\n", nested}) {
        std::vector<std::unique_ptr<Object>> read;
        EXPECT_FALSE(solid::ReadSceneText(bad.data(), bad.size(), read)) << bad.substr(0, 60);
    }

    // The statue, cut and mutated.
    std::vector<uint8_t> statue = ReadBytes(ProgramFile("sgCore_In_Out\\statue.dxf"));
    ASSERT_GT(statue.size(), 10000u);
    statue.resize(6000);
    const std::string tail = "0\nENDSEC\n0\nEOF\n";
    const size_t cut = std::string(statue.begin(), statue.end()).rfind("0\n3DFACE");
    statue.resize(cut);
    statue.insert(statue.end(), tail.begin(), tail.end());
    FeedMutations(statue, 0xdf3, 300, [&](const std::vector<uint8_t>& m) { FuzzSceneDxf(m.data(), m.size()); });
}

class FileSceneFrames : public View3dTest {
protected:
    void SetUp() override { OpenView(u"View3dFilesHost", 480, 360); }
};

TEST_F(FileSceneFrames, SampleFilesAreDrawn) {
    for (int number : {16, 18}) {
        view.demoScene = number;
        SetCadViewRenderMode(view, 2);
        RenderGlFrame(view);
        const std::vector<Pixel> pixels = Frame();
        Save(pixels, QString("scene%1.png").arg(number));
        int scene = 0;
        for (const Pixel& p : pixels) scene += p.r != 240 || p.g != 255 || p.b != 255;
        EXPECT_GT(scene, 15000) << number;
    }
}

}  // namespace
