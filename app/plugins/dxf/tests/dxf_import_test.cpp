// Plugin_DXF in the engine, driven as a host drives it: drDrwLoad finds the
// plug-in beside the engine library by the file's extension and the drawing
// gets the file's layers and entities; a damaged file leaves the drawing as
// it was and says why.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "DraftelCore.h"
#include "DxfDrawings.h"

namespace {

// The engine started once for the program, headless, with its settings in a
// folder of the test's own.
class EngineEnvironment : public testing::Environment {
public:
    void SetUp() override {
        setenv("DRAFTEL_UI", "headless", 1);
        setenv("XDG_CONFIG_HOME", (testing::TempDir() + "dxf_import_config").c_str(), 1);
        ASSERT_EQ(drInitialize(), 1);
    }
    void TearDown() override { drUninitialize(0); }
};
testing::Environment* const kEngine = testing::AddGlobalTestEnvironment(new EngineEnvironment);

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::string Narrow(const char16_t* s) {
    std::string out;
    for (; s && *s; ++s) out += char(*s);
    return out;
}

std::u16string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = testing::TempDir() + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return Wide(path);
}

using namespace dxf_test;

// Entity type codes by layer name.
std::map<std::string, std::vector<int>> EntitiesByLayer(DrHandle drawing) {
    std::map<std::string, std::vector<int>> out;
    DrHandle model = drDrwGetFirstObject(drawing, DR_TABLE_BLOCK);
    for (DrHandle e = drBlockGetFirstEnt(model); e; e = drBlockGetNextEnt(model, e)) {
        DrHandle layer = drPropGetHandle(e, DR_PROP_LAYER);
        out[Narrow(drPropGetStr(layer, DR_PROP_REC_NAME))].push_back(drPropGetInt(e, DR_PROP_ENT_TYPE));
    }
    return out;
}

std::vector<unsigned char> Image(DrHandle drawing) {
    std::vector<unsigned char> bytes(size_t(drDrwSaveMem(drawing, nullptr, 0)));
    drDrwSaveMem(drawing, bytes.data(), bytes.size());
    return bytes;
}

TEST(DxfImport, LayersAndEntitiesOfTheFileComeIn) {
    const std::u16string path = WriteFile("plan.dxf", kPlan);
    DrHandle drawing = drCreateDrawing();
    ASSERT_EQ(drDrwLoad(drawing, path.c_str(), nullptr), 1) << Narrow(drGetErrorStr());
    const auto byLayer = EntitiesByLayer(drawing);
    EXPECT_EQ(byLayer.at("NodeLayer"), (std::vector<int>{107, 107}));
    EXPECT_EQ(byLayer.at("LineLayer"), (std::vector<int>{101}));
    EXPECT_EQ(byLayer.at("BoundLayer"), (std::vector<int>{102}));
    EXPECT_EQ(byLayer.at("Circles"), (std::vector<int>{103, 104}));
    EXPECT_EQ(byLayer.at("Texts"), (std::vector<int>{110}));
    DrHandle nodes = drDrwGetObjectByName(drawing, DR_TABLE_LAYER, u"NodeLayer");
    ASSERT_NE(nodes, nullptr);
    EXPECT_EQ(Narrow(drPropGetStr(nodes, DR_PROP_REC_NAME)), "NodeLayer");
    DrHandle model = drDrwGetFirstObject(drawing, DR_TABLE_BLOCK);
    DrHandle boundary = nullptr;
    for (DrHandle e = drBlockGetFirstEnt(model); e; e = drBlockGetNextEnt(model, e))
        if (drPropGetInt(e, DR_PROP_ENT_TYPE) == 102) boundary = e;
    ASSERT_NE(boundary, nullptr);
    EXPECT_EQ(drPropGetInt(boundary, DR_PROP_PLINE_NVER), 4);

    // With the option off, the two-arc polyline stays a polyline.
    EXPECT_EQ(drPlugSetOption(u"Plugin_DXF", u"IMP_PLINECIRCLE", u"0", 0), 1);
    EXPECT_EQ(Narrow(drPlugGetOption(u"plugin_dxf", u"IMP_PLINECIRCLE")), "0");
    DrHandle again = drCreateDrawing();
    ASSERT_EQ(drDrwLoad(again, path.c_str(), nullptr), 1);
    EXPECT_EQ(EntitiesByLayer(again).at("Circles"), (std::vector<int>{102, 104}));
    EXPECT_EQ(drPlugSetOption(u"Plugin_DXF", u"IMP_PLINECIRCLE", u"1", 0), 1);
    drDeleteDrawing(again);
    drDeleteDrawing(drawing);
}

TEST(DxfImport, ABinaryOrDamagedFileLeavesTheDrawingAsItWas) {
    DrHandle drawing = drCreateDrawing();
    DrHandle model = drDrwGetFirstObject(drawing, DR_TABLE_BLOCK);
    drBlockAddLine(model, 0, 0, 1, 1);
    const std::vector<unsigned char> before = Image(drawing);
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"binary.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), "binary DXF"},
        {"damaged.dxf", kPlan.substr(0, kPlan.find("0\nLINE")) + "1O\n0\n", "damaged (line"},
        {"cut.dxf", kPlan.substr(0, kPlan.find("0\nTEXT")), "damaged (line 113)"},
        {"cut-in-entities.dxf", DataFile("cut-in-entities.dxf"), "damaged (line 105)"},
        {"insert-scale-overflow.dxf", DataFile("insert-scale-overflow.dxf"), "damaged (line 29)"},
    };
    for (const auto& c : cases) {
        const std::u16string path = WriteFile(c.name, c.bytes);
        EXPECT_EQ(drDrwLoad(drawing, path.c_str(), nullptr), 0);
        EXPECT_EQ(drGetErrorCode(), DR_ERR_LOAD);
        EXPECT_NE(Narrow(drGetErrorStr()).find(c.message), std::string::npos) << Narrow(drGetErrorStr());
        EXPECT_EQ(Image(drawing), before);
    }
    drDeleteDrawing(drawing);
}

}  // namespace
