// Plugin_DXF in the engine, driven as a host drives it: drDrwLoad finds the
// plug-in beside the engine library by the file's extension and the drawing
// gets the file's layers and entities; a damaged file leaves the drawing as
// it was and says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <map>
#include <sstream>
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

struct Box {
    double xmin = 1e300, ymin = 1e300, xmax = -1e300, ymax = -1e300;
    void Add(DrHandle e) {
        xmin = std::min(xmin, drPropGetFloat(e, DR_PROP_XMIN));
        ymin = std::min(ymin, drPropGetFloat(e, DR_PROP_YMIN));
        xmax = std::max(xmax, drPropGetFloat(e, DR_PROP_XMAX));
        ymax = std::max(ymax, drPropGetFloat(e, DR_PROP_YMAX));
    }
};

// The model space's entities of each layer, and their extents.
struct Layers {
    std::map<std::string, std::vector<DrHandle>> entities;
    std::map<std::string, Box> boxes;
    explicit Layers(DrHandle drawing) {
        DrHandle model = drDrwGetFirstObject(drawing, DR_TABLE_BLOCK);
        for (DrHandle e = drBlockGetFirstEnt(model); e; e = drBlockGetNextEnt(model, e)) {
            const std::string name = Narrow(drPropGetStr(drPropGetHandle(e, DR_PROP_LAYER), DR_PROP_REC_NAME));
            entities[name].push_back(e);
            boxes[name].Add(e);
        }
    }
    std::vector<int> Types(const std::string& layer) const {
        std::vector<int> out;
        if (entities.count(layer))
            for (DrHandle e : entities.at(layer)) out.push_back(drPropGetInt(e, DR_PROP_ENT_TYPE));
        return out;
    }
};

// What ezdxf read of data/drawn.dxf (made by fixtures/make_drawn.py): per
// layer the extents of its entities, and the world insertion points of texts.
std::map<std::string, std::vector<double>> EzdxfReading() {
    std::istringstream in(DataFile("drawn.txt"));
    in.imbue(std::locale::classic());
    std::map<std::string, std::vector<double>> out;
    std::string name;
    while (in >> name) {
        std::string line;
        std::getline(in, line);
        std::istringstream values(line);
        values.imbue(std::locale::classic());
        for (double v; values >> v;) out[name].push_back(v);
    }
    return out;
}

class DrawnDrawing : public testing::Test {
protected:
    void SetUp() override {
        drawing = drCreateDrawing();
        const std::u16string path = WriteFile("drawn.dxf", DataFile("drawn.dxf"));
        ASSERT_EQ(drDrwLoad(drawing, path.c_str(), nullptr), 1) << Narrow(drGetErrorStr());
    }
    void TearDown() override { drDeleteDrawing(drawing); }
    DrHandle drawing = nullptr;
};

// Entities in object coordinate systems seen from below (mirrored), in
// references, minserts, hatches, ellipses and splines lie where ezdxf puts
// them.
TEST_F(DrawnDrawing, ExtentsAreThoseEzdxfReads) {
    const Layers layers(drawing);
    const auto ezdxf = EzdxfReading();
    for (const char* name :
         {"ocs_circle", "ocs_arc", "ocs_lwpolyline", "ocs_polyline", "ocs_insert", "ocs_solid", "mirrored_insert",
          "minsert", "ellipse", "ellipse_down", "spline", "trace", "hatch_solid", "hatch_pattern", "leader", "point"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(layers.boxes.count(name));
        ASSERT_EQ(ezdxf.at(name).size(), 4u);
        const Box& box = layers.boxes.at(name);
        const std::vector<double>& want = ezdxf.at(name);
        const double tolerance = 1e-3 * std::max(want[2] - want[0], want[3] - want[1]) + 1e-6;
        EXPECT_NEAR(box.xmin, want[0], tolerance);
        EXPECT_NEAR(box.ymin, want[1], tolerance);
        EXPECT_NEAR(box.xmax, want[2], tolerance);
        EXPECT_NEAR(box.ymax, want[3], tolerance);
    }
}

TEST_F(DrawnDrawing, EntitiesComeInAsTheirEngineCounterparts) {
    const Layers layers(drawing);
    EXPECT_EQ(layers.Types("minsert"), std::vector<int>(6, 103));    // every copy
    EXPECT_EQ(layers.Types("polyface"), std::vector<int>(12, 101));  // the cube's edges
    EXPECT_EQ(layers.Types("polymesh"), std::vector<int>(7, 102));   // three rows and four columns
    EXPECT_EQ(layers.Types("ellipse"), std::vector<int>{109});
    EXPECT_EQ(layers.Types("mtext"), std::vector<int>{122});
    EXPECT_EQ(layers.Types("hatch_solid"), std::vector<int>{124});
    EXPECT_EQ(layers.Types("hatch_pattern"), std::vector<int>{124});
    EXPECT_EQ(layers.Types("trace"), std::vector<int>{102});
    EXPECT_EQ(layers.Types("attdef"), std::vector<int>{110});
    EXPECT_EQ(layers.Types("face"), std::vector<int>{});
    // Paper space stays out of model space.
    EXPECT_EQ(layers.Types("paper"), std::vector<int>{});
    // The reference's attribute is a text of its value.
    int attributes = 0;
    for (const auto& [name, list] : layers.entities)
        for (DrHandle e : list) attributes += Narrow(drPropGetStr(e, DR_PROP_TEXT_STRING)) == "Pump 1";
    EXPECT_EQ(attributes, 1);
    EXPECT_EQ(drPropGetBool(layers.entities.at("hatch_solid")[0], DR_PROP_HATCH_SOLID), 1);
    EXPECT_EQ(drPropGetBool(layers.entities.at("hatch_pattern")[0], DR_PROP_HATCH_SOLID), 0);
    // The dimension's picture: its lines, arrows and text.
    const std::vector<int> dimension = layers.Types("dimension");
    EXPECT_GE(std::count(dimension.begin(), dimension.end(), 101), 3);
    EXPECT_EQ(std::count(dimension.begin(), dimension.end(), 122), 1);
}

TEST_F(DrawnDrawing, LayersOffAndFrozenComeInOff) {
    for (const auto& [name, on] : std::vector<std::pair<std::u16string, int>>{
             {u"off_layer", 0}, {u"frozen_layer", 0}, {u"0", 1}, {u"ocs_circle", 1}}) {
        DrHandle layer = drDrwGetObjectByName(drawing, DR_TABLE_LAYER, name.c_str());
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(drPropGetBool(layer, 4115), on) << Narrow(name.c_str());
    }
}

// Texts stand on their baselines, fill the span of aligned and fitted
// texts, and read from left to right in mirrored references and object
// systems, where they fill the mirrored box.
TEST_F(DrawnDrawing, TextsStandWhereTheirAuthorsPutThem) {
    const Layers layers(drawing);
    const auto ezdxf = EzdxfReading();
    const auto box = [&](const char* name) {
        const auto& list = layers.entities.at(name);
        EXPECT_EQ(list.size(), 1u) << name;
        return layers.boxes.at(name);
    };
    // "Base" has no descender: its ink starts at the baseline.
    const Box base = box("text_base");
    EXPECT_NEAR(base.ymin, 0, 0.1);
    EXPECT_NEAR(base.ymax, 2.5, 0.2);
    EXPECT_NEAR(base.xmin, 0, 0.3);
    const Box fit = box("text_fit");
    EXPECT_NEAR(fit.xmin, 0, 0.3);
    EXPECT_NEAR(fit.xmax, 20, 0.3);
    EXPECT_NEAR(fit.ymin, 10, 0.1);
    EXPECT_NEAR(fit.ymax, 12, 0.2);
    const Box aligned = box("text_aligned");
    EXPECT_NEAR(aligned.xmin, 0, 0.3);
    EXPECT_NEAR(aligned.xmax, 30, 0.3);
    EXPECT_NEAR(aligned.ymin, 20, 0.2);
    // Seen from below, "Mirror" at (5, 5) runs leftwards from x -5; turned
    // to read forward it ends there.
    EXPECT_EQ(ezdxf.at("text_ocs.insert"), (std::vector<double>{-5, 5}));
    const Box ocs = box("text_ocs");
    EXPECT_NEAR(ocs.xmax, -5, 0.3);
    EXPECT_NEAR(ocs.ymin, 5, 0.1);
    // "AB" of the mirrored reference fills the box ezdxf gives the mirrored
    // text, reading forward.
    const Box mirrored = box("text_mirrored");
    const std::vector<double>& want = ezdxf.at("text_mirrored");
    EXPECT_NEAR(mirrored.xmax, want[2], 0.3);
    EXPECT_LT(mirrored.xmin, want[2] - 1);
    EXPECT_GT(mirrored.xmin, want[0] - 1);
    EXPECT_NEAR(mirrored.ymin, 0, 0.1);
    DrHandle text = layers.entities.at("text_mirrored")[0];
    EXPECT_EQ(Narrow(drPropGetStr(text, DR_PROP_TEXT_STRING)), "AB");
}

// A polyline of 64,000 vertices and more, straight or bulged, has its
// extents and is drawn to its end.
TEST(DxfImport, PolylinesPastTheTessellationBufferHaveExtentsAndAreDrawn) {
    for (const char* bulge : {"0", "0.3"}) {
        SCOPED_TRACE(bulge);
        std::string body = Pairs({{0, "LWPOLYLINE"}, {8, "LONG"}, {90, "70000"}});
        for (int i = 0; i < 70000; ++i) {
            const std::string x = std::to_string(i), y = i % 2 ? "1" : "0";
            body += Pairs({{10, x.c_str()}, {20, y.c_str()}, {42, bulge}});
        }
        const std::u16string path = WriteFile("long.dxf", Section("ENTITIES", body) + Pairs({{0, "EOF"}}));
        DrHandle drawing = drCreateDrawing();
        ASSERT_EQ(drDrwLoad(drawing, path.c_str(), nullptr), 1) << Narrow(drGetErrorStr());
        const Layers layers(drawing);
        ASSERT_EQ(layers.Types("LONG"), std::vector<int>{102});
        const Box& box = layers.boxes.at("LONG");
        EXPECT_NEAR(box.xmin, 0, 0.5);
        EXPECT_NEAR(box.xmax, 69999, 0.5);
        EXPECT_GT(box.ymax, 0.9);
        // A picture 70,000 units wide: the line runs through the middle row
        // to the right end.
        DrHandle model = drDrwGetFirstObject(drawing, DR_TABLE_BLOCK);
        const int32_t size = drBlockRasterizeMem(model, nullptr, -1000, -35500, 71000, 36500, 72, 72);
        ASSERT_GT(size, 40);
        std::vector<unsigned char> bmp(static_cast<size_t>(size));
        ASSERT_EQ(drBlockRasterizeMem(model, bmp.data(), -1000, -35500, 71000, 36500, 72, 72), size);
        const size_t row = (72 * 3 + 3) / 4 * 4;
        const auto pixel = [&](int x, int y) {  // y from the bottom
            const unsigned char* p = bmp.data() + 40 + size_t(y) * row + size_t(x) * 3;
            return (int(p[0]) << 16) | (int(p[1]) << 8) | p[2];
        };
        const int background = pixel(0, 0);
        int drawn = 0;
        for (int y = 34; y <= 37; ++y)
            for (int x = 62; x <= 68; ++x) drawn += pixel(x, y) != background;
        EXPECT_GT(drawn, 0);
        drDeleteDrawing(drawing);
    }
}

}  // namespace
