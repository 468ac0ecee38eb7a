// Plugin_DXF in the engine, driven as a host drives it: drDrwLoad finds the
// plug-in beside the engine library by the file's extension and the drawing
// gets the file's layers and entities; a damaged file leaves the drawing as
// it was and says why. Model space made while the file is read is the drawing
// of the file read whole, and the reader hands a sink what it would have held.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <locale>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "DraftelCore.h"
#include "DxfDrawings.h"
#include "DxfImport.h"
#include "DxfReader.h"
#include "support/testing/DynamicSymbols.h"
#include "support/testing/LocaleScope.h"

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

// A file's point style comes in only with points to take it.
// The plug-in exports its entry points and nothing of the reader inside it.
TEST(DxfImport, ThePlugInExportsOnlyItsEntryPoints) {
    const std::set<std::string> names = ferro_testing::DefinedDynamicSymbols(PLUGIN_DXF_FILE);
    EXPECT_TRUE(names.count("DrPlug_Import")) << PLUGIN_DXF_FILE;
    for (const std::string& name : names) EXPECT_EQ(name.rfind("DrPlug_", 0), 0u) << name;
}

TEST(DxfImport, APointStyleComesInWithPoints) {
    for (const bool withPoint : {false, true}) {
        std::string body = Pairs({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}});
        if (withPoint) body += Pairs({{0, "POINT"}, {10, "2"}, {20, "2"}});
        const std::u16string path = WriteFile("styled.dxf", Section("HEADER", Pairs({{9, "$PDMODE"}, {70, "34"}})) +
                                                                Section("ENTITIES", body) + Pairs({{0, "EOF"}}));
        DrHandle drawing = drCreateDrawing();
        ASSERT_EQ(drDrwLoad(drawing, path.c_str(), nullptr), 1) << Narrow(drGetErrorStr());
        DrHandle style = drDrwGetObjectByName(drawing, DR_TABLE_PNT_STYLE, u"DXF points");
        EXPECT_EQ(style != nullptr, withPoint);
        if (style) {
            EXPECT_EQ(drPropGetInt(style, DR_PROP_PNTSTYLE_KIND), 34);
        }
        drDeleteDrawing(drawing);
    }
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

// A picture of a square of a block through the engine's raster export,
// size pixels a side; ink is any pixel not of the background (the corner's).
class Picture {
public:
    Picture(DrHandle block, double x, double y, double side, int size)
        : x_(x), y_(y), perPixel_(side / size), size_(size), row_((size_t(size) * 3 + 3) / 4 * 4) {
        const int32_t bytes = drBlockRasterizeMem(block, nullptr, x, y, x + side, y + side, size, size);
        EXPECT_GT(bytes, 40);
        bmp_.resize(size_t(std::max(bytes, 0)));
        EXPECT_EQ(drBlockRasterizeMem(block, bmp_.data(), x, y, x + side, y + side, size, size), bytes);
        if (bmp_.size() >= 40 + row_ * size_t(size)) background_ = Pixel(0, 0);
    }
    // Pixel column and row (from the bottom) of a drawing point.
    int Column(double x) const { return int(std::floor((x - x_) / perPixel_)); }
    int Row(double y) const { return int(std::floor((y - y_) / perPixel_)); }
    int Pixel(int column, int row) const {
        if (column < 0 || row < 0 || column >= size_ || row >= size_ || bmp_.size() < 40 + row_ * size_t(size_))
            return background_;
        const unsigned char* p = bmp_.data() + 40 + size_t(row) * row_ + size_t(column) * 3;
        return (int(p[0]) << 16) | (int(p[1]) << 8) | p[2];
    }
    bool Ink(int column, int row) const { return Pixel(column, row) != background_; }
    // Ink at a drawing point, or within a pixel of it.
    bool InkNear(double x, double y) const {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Ink(Column(x) + dx, Row(y) + dy)) return true;
        return false;
    }
    // The inked columns and rows (from the bottom): xmin, ymin, xmax, ymax;
    // all -1 without ink.
    std::vector<int> InkBox() const {
        std::vector<int> box{size_, size_, -1, -1};
        for (int r = 0; r < size_; ++r)
            for (int c = 0; c < size_; ++c)
                if (Ink(c, r))
                    box = {std::min(box[0], c), std::min(box[1], r), std::max(box[2], c), std::max(box[3], r)};
        return box[2] < 0 ? std::vector<int>{-1, -1, -1, -1} : box;
    }
    int Size() const { return size_; }

private:
    double x_, y_, perPixel_;
    int size_;
    size_t row_;
    std::vector<unsigned char> bmp_;
    int background_ = 0;
};

// What ezdxf read of data/drawn.dxf (made by fixtures/make_drawn.py; of
// modern.dxf and clones.dxf in modern.txt, made by fixtures/make_modern.py):
// per layer the extents of its entities, and the world insertion points of
// texts.
std::map<std::string, std::vector<double>> EzdxfReading(const char* file = "drawn.txt") {
    std::istringstream in(DataFile(file));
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

// Entities in object coordinate systems seen from below (mirrored) or
// askew, in references (stretched ones too), minserts, hatches, ellipses and
// splines lie where ezdxf puts them.
TEST_F(DrawnDrawing, ExtentsAreThoseEzdxfReads) {
    const Layers layers(drawing);
    const auto ezdxf = EzdxfReading();
    for (const char* name :
         {"ocs_circle",      "ocs_arc",         "ocs_lwpolyline",   "ocs_polyline", "ocs_insert",  "ocs_solid",
          "mirrored_insert", "minsert",         "ellipse",          "ellipse_down", "spline",      "trace",
          "hatch_solid",     "hatch_pattern",   "leader",           "point",        "tilt_circle", "tilt_arc",
          "tilt_ellipse",    "tilt_lwpolyline", "stretched_insert", "spline_cubic", "spline_quad", "spline_rational",
          "spline_degree4"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(layers.boxes.count(name));
        ASSERT_EQ(ezdxf.at(name).size(), 4u);
        const Box& box = layers.boxes.at(name);
        const std::vector<double>& want = ezdxf.at(name);
        // The engine gives an ellipse the extents of its drawn polygon, up
        // to 0.3 % inside the curve's.
        const bool askew = std::string(name).rfind("tilt_", 0) == 0 || std::string(name) == "stretched_insert";
        const double tolerance = (askew ? 4e-3 : 1e-3) * std::max(want[2] - want[0], want[3] - want[1]) + 1e-6;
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
    EXPECT_EQ(layers.Types("face"), std::vector<int>(3, 101));  // the triangle's edges
    // Seen askew, circles and arcs are ellipses; so in a reference stretched
    // one way, where the bulged polyline keeps its place as points.
    EXPECT_EQ(layers.Types("tilt_circle"), std::vector<int>{109});
    EXPECT_EQ(layers.Types("tilt_arc"), std::vector<int>{109});
    EXPECT_EQ(layers.Types("stretched_insert"), (std::vector<int>{109, 109, 102}));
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
        EXPECT_EQ(drPropGetBool(layer, DR_PROP_LAYER_ON), on) << Narrow(name.c_str());
    }
}

// Paper space comes into the layouts of its names: the first layout's line
// and viewport (its frame on the paper; the id-1 viewport, the paper itself,
// left out), the second layout's circle; none of it lands in model space.
TEST_F(DrawnDrawing, PaperSpaceComesIntoItsLayouts) {
    const auto types = [](DrHandle block) {
        std::vector<int> out;
        for (DrHandle e = drBlockGetFirstEnt(block); e; e = drBlockGetNextEnt(block, e))
            out.push_back(drPropGetInt(e, DR_PROP_ENT_TYPE));
        return out;
    };
    DrHandle first = drDrwGetObjectByName(drawing, DR_TABLE_LAYOUTS, u"Layout1");
    DrHandle second = drDrwGetObjectByName(drawing, DR_TABLE_LAYOUTS, u"Sheet 2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(types(first), (std::vector<int>{101, 116}));
    EXPECT_EQ(types(second), std::vector<int>{103});
    DrHandle viewport = drBlockGetLastEnt(first);
    EXPECT_NEAR(drPropGetFloat(viewport, DR_PROP_XMIN), 60, 1e-6);
    EXPECT_NEAR(drPropGetFloat(viewport, DR_PROP_YMIN), 70, 1e-6);
    EXPECT_NEAR(drPropGetFloat(viewport, DR_PROP_XMAX), 140, 1e-6);
    EXPECT_NEAR(drPropGetFloat(viewport, DR_PROP_YMAX), 130, 1e-6);
    // It shows model space about (10, -50), 120 units over its 60 mm.
    EXPECT_NEAR(drPropGetFloat(viewport, DR_PROP_VPORT_VIEW_X), 10, 1e-6);
    EXPECT_NEAR(drPropGetFloat(viewport, DR_PROP_VPORT_VIEW_Y), -50, 1e-6);
    EXPECT_NEAR(drPropGetFloat(viewport, DR_PROP_VPORT_VIEW_SCALE), 2, 1e-9);
    DrHandle line = drBlockGetFirstEnt(first);
    EXPECT_EQ(Narrow(drPropGetStr(drPropGetHandle(line, DR_PROP_LAYER), DR_PROP_REC_NAME)), "paper");
    const Layers model(drawing);
    EXPECT_EQ(model.Types("paper"), std::vector<int>{});
    EXPECT_EQ(model.Types("paper2"), std::vector<int>{});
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

// Splines come in as the engine's curves along ezdxf's evaluation of them:
// cubic and quadratic ones as the Bezier pieces ezdxf decomposes them into
// (a closed one closed), fit points as the engine's spline through them
// with the file's end tangents; a
// rational one and one of degree 4 as the points along them.
TEST_F(DrawnDrawing, SplinesAreTheEnginesCurvesAlongEzdxfsEvaluation) {
    const Layers layers(drawing);
    const auto ezdxf = EzdxfReading();
    const struct {
        const char* layer;
        int fit;
        bool closed;
        double tolerance;  // of ezdxf's points from the engine's curve
    } cases[] = {
        // Through the fit points, the engine's spline and ezdxf's
        // interpolation part by up to 1.5 % of the size between them.
        {"spline_cubic", 7, false, 0.01},   {"spline_quad", 7, false, 0.01},      {"spline_closed", 7, true, 0.01},
        {"spline_fit", 99, false, 0.25},    {"spline_tangents", 99, false, 0.25}, {"spline_rational", 0, false, 0.05},
        {"spline_degree4", 0, false, 0.05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        ASSERT_EQ(layers.Types(c.layer), std::vector<int>{102});
        DrHandle spline = layers.entities.at(c.layer)[0];
        EXPECT_EQ(drPropGetInt(spline, DR_PROP_PLINE_FIT), c.fit);
        EXPECT_EQ(drPropGetBool(spline, DR_PROP_PLINE_CLOSED), c.closed ? 1 : 0);
        const std::vector<double>& points = ezdxf.at(std::string(c.layer) + ".points");
        ASSERT_GT(points.size(), 40u);
        double worst = 0;
        for (size_t i = 0; i + 1 < points.size(); i += 2)
            worst = std::max(worst, drPlineGetDist(spline, points[i], points[i + 1], nullptr, nullptr, nullptr));
        EXPECT_LT(worst, c.tolerance);
        if (c.fit == 99) {
            // Through the fit points (the second spline's 20 to the right),
            // leaving in the file's directions where it gives them.
            const double shift = std::string(c.layer) == "spline_tangents" ? 20 : 0;
            const double fit[] = {100, -150, 104, -142, 109, -153, 114, -146};
            ASSERT_EQ(drPropGetInt(spline, DR_PROP_PLINE_NVER), 4);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(drPropGetFloat(drPlineGetVer(spline, i), DR_PROP_VER_X), fit[2 * i] + shift);
                EXPECT_EQ(drPropGetFloat(drPlineGetVer(spline, i), DR_PROP_VER_Y), fit[2 * i + 1]);
            }
            EXPECT_EQ(drPropGetBool(spline, DR_PROP_PLINE_HAS_START_ANGLE), shift > 0);
            EXPECT_EQ(drPropGetBool(spline, DR_PROP_PLINE_HAS_END_ANGLE), shift > 0);
            if (shift > 0) {
                EXPECT_NEAR(drPropGetFloat(spline, DR_PROP_PLINE_START_ANGLE), std::acos(0.0), 1e-9);
                EXPECT_NEAR(drPropGetFloat(spline, DR_PROP_PLINE_END_ANGLE), -std::acos(0.0) / 2, 1e-9);
            }
        }
        if (c.fit != 7 || !ezdxf.count(std::string(c.layer) + ".bezier")) continue;
        const std::vector<double>& bezier = ezdxf.at(std::string(c.layer) + ".bezier");
        ASSERT_EQ(drPropGetInt(spline, DR_PROP_PLINE_NVER), int(bezier.size() / 2));
        for (size_t i = 0; i < bezier.size() / 2; ++i) {
            DrHandle v = drPlineGetVer(spline, int32_t(i));
            EXPECT_NEAR(drPropGetFloat(v, DR_PROP_VER_X), bezier[2 * i], 1e-6) << i;
            EXPECT_NEAR(drPropGetFloat(v, DR_PROP_VER_Y), bezier[2 * i + 1], 1e-6) << i;
        }
    }
}

// The file's point style: its points are crosses in circles 0.8 across.
TEST_F(DrawnDrawing, PointsAreDrawnInTheFilesPointStyle) {
    DrHandle style = drDrwGetObjectByName(drawing, DR_TABLE_PNT_STYLE, u"DXF points");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(drPropGetInt(style, DR_PROP_PNTSTYLE_KIND), 35);
    EXPECT_EQ(drPropGetFloat(style, DR_PROP_PNTSTYLE_SIZE), 0.8);
    // 25 pixels a unit: the circle's radius is 10 pixels.
    const Picture picture(drDrwGetFirstObject(drawing, DR_TABLE_BLOCK), 5, -92, 4, 100);
    for (const auto& [dx, dy, ink] : std::vector<std::tuple<double, double, bool>>{
             {0, 0, true},          // the cross's middle
             {0.2, 0.2, true},      // its arms
             {-0.2, -0.2, true},    //
             {0.4, 0, true},        // the circle
             {0, -0.4, true},       //
             {0.2, 0, false},       // between the arms
             {0.6, 0, false},       // outside the circle
             {0.25, -0.05, false},  // between an arm and the circle
         })
        EXPECT_EQ(picture.InkNear(7 + dx, -90 + dy), ink) << dx << " " << dy;
}

// Pictures where the picture is the point: widths the C API does not show,
// a drawing seen from below, texts by their alignments.
TEST_F(DrawnDrawing, PicturesShowWidthsMirrorsAndAlignments) {
    DrHandle model = drDrwGetFirstObject(drawing, DR_TABLE_BLOCK);
    // 10 pixels a unit. The first segment grows from 1 to 3 wide (1.2 at x
    // 401, 2.8 at x 418), the second is a thin line.
    const Picture widths(model, 398, -8, 24, 240);
    const std::tuple<double, double, bool> probes[] = {
        {401, 0.4, true},  {401, -0.4, true}, {401, 0.9, false}, {418, 1.3, true},  {418, -1.3, true},
        {418, 1.8, false}, {420, 5, true},    {420.4, 5, false}, {419.6, 5, false},
    };
    for (const auto& [x, y, ink] : probes) EXPECT_EQ(widths.InkNear(x, y), ink) << x << " " << y;
    // The flag seen from below is the flag mirrored by hand, pixel for pixel
    // (but for a pixel's rounding at the edges).
    const Picture below(model, 494, -1, 10, 200), world(model, 524, -1, 10, 200);
    int differ = 0, inked = 0;
    for (int r = 0; r < below.Size(); ++r)
        for (int c = 0; c < below.Size(); ++c) {
            inked += below.Ink(c, r);
            if (below.Ink(c, r) == world.Ink(c, r)) continue;
            bool near = false;
            for (int d = -1; d <= 1 && !near; ++d)
                near = world.Ink(c + d, r) == below.Ink(c, r) || world.Ink(c, r + d) == below.Ink(c, r);
            differ += !near;
        }
    EXPECT_GT(inked, 500);
    EXPECT_EQ(differ, 0);
    // "HEH" at (600, -10 row) by its alignment: 20 pixels a unit, the point
    // at pixel (100, 100) of each picture.
    const struct {
        const char* layer;
        int column;  // -1 ink left of the point, 0 about it, 1 right of it
        int row;     // -1 below the point, 0 about it, 1 above it
    } aligned[] = {{"align_left", 1, 1},      {"align_center", 0, 1},        {"align_right", -1, 1},
                   {"align_top_left", 1, -1}, {"align_middle_center", 0, 0}, {"align_bottom_right", -1, 1}};
    for (size_t i = 0; i < std::size(aligned); ++i) {
        SCOPED_TRACE(aligned[i].layer);
        const Picture text(model, 595, -10.0 * double(i) - 5, 10, 200);
        const std::vector<int> box = text.InkBox();
        ASSERT_GE(box[0], 0);
        // Centred texts are centred by their advance, not their ink: a few
        // pixels either way.
        const auto side = [](int low, int high) {  // of pixel 100
            return low >= 99 ? 1 : high <= 100 ? -1 : std::abs((100 - low) - (high - 100)) <= 10 ? 0 : 9;
        };
        EXPECT_EQ(side(box[0], box[2]), aligned[i].column) << box[0] << " " << box[2];
        EXPECT_EQ(side(box[1], box[3]), aligned[i].row) << box[1] << " " << box[3];
    }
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
        const Picture picture(drDrwGetFirstObject(drawing, DR_TABLE_BLOCK), -1000, -35500, 72000, 72);
        int drawn = 0;
        for (int y = 34; y <= 37; ++y)
            for (int x = 62; x <= 68; ++x) drawn += picture.Ink(x, y);
        EXPECT_GT(drawn, 0);
        drDeleteDrawing(drawing);
    }
}

}  // namespace

namespace {

// The drawings of modern.dxf and clones.dxf, loaded.
class ModernDrawing : public testing::Test {
protected:
    static DrHandle Load(const char* name) {
        DrHandle drawing = drCreateDrawing();
        const std::u16string path = WriteFile(name, DataFile(name));
        EXPECT_EQ(drDrwLoad(drawing, path.c_str(), nullptr), 1) << Narrow(drGetErrorStr());
        return drawing;
    }
    void SetUp() override {
        drawing = Load("modern.dxf");
        note = Narrow(drGetErrorStr());
        code = drGetErrorCode();
    }
    void TearDown() override { drDeleteDrawing(drawing); }
    // The extents of the layer against ezdxf's, within a part of their size.
    static void ExpectEzdxfBox(const Layers& layers, const std::string& name, double part) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(layers.boxes.count(name));
        const std::vector<double> want = EzdxfReading("modern.txt").at(name);
        const Box& box = layers.boxes.at(name);
        const double tolerance = part * std::max(want[2] - want[0], want[3] - want[1]) + 1e-6;
        EXPECT_NEAR(box.xmin, want[0], tolerance);
        EXPECT_NEAR(box.ymin, want[1], tolerance);
        EXPECT_NEAR(box.xmax, want[2], tolerance);
        EXPECT_NEAR(box.ymax, want[3], tolerance);
    }
    DrHandle drawing = nullptr;
    std::string note;
    int32_t code = -1;
};

std::string RecordName(DrHandle record) { return Narrow(drPropGetStr(record, DR_PROP_REC_NAME)); }

// The native image of a drawing imported into a cleared one, as the engine
// hands an import, and the import's message; the drawing's random id left out.
struct Imported {
    bool ok = false;
    std::u16string message;
    std::vector<unsigned char> image;
};

Imported ImportInto(const std::u16string& path, bool stream) {
    DrHandle drawing = drCreateDrawing();
    drDrwNew(drawing, path.c_str(), nullptr);
    char16_t message[dxf::kMessageCapacity] = {};
    Imported out;
    out.ok = dxf::ImportDxfFile(drawing, path.c_str(), nullptr, message, stream);
    out.message = message;
    drPropPutStr(drawing, 3001, u"1");  // the drawing's id
    out.image.resize(size_t(drDrwSaveMem(drawing, nullptr, 0)));
    drDrwSaveMem(drawing, out.image.data(), out.image.size());
    drDeleteDrawing(drawing);
    return out;
}

const std::string kLine = Pairs({{0, "LINE"}, {8, "WALLS"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}});
const std::string kPoint = Pairs({{0, "POINT"}, {8, "0"}, {10, "2"}, {20, "3"}});
const std::string kPaperPoint = Pairs({{0, "POINT"}, {67, "1"}, {10, "2"}, {20, "3"}});
const std::string kPointMode = Section("HEADER", Pairs({{9, "$PDMODE"}, {70, "34"}}));
const std::string kDashed = Section("TABLES", Pairs({{0, "TABLE"},
                                                     {2, "LTYPE"},
                                                     {0, "LTYPE"},
                                                     {2, "DASHED"},
                                                     {49, "0.5"},
                                                     {49, "-0.25"},
                                                     {0, "ENDTAB"},
                                                     {0, "TABLE"},
                                                     {2, "LAYER"},
                                                     {0, "LAYER"},
                                                     {2, "WALLS"},
                                                     {62, "3"},
                                                     {6, "DASHED"},
                                                     {0, "ENDTAB"}}));
const std::string kEof = Pairs({{0, "EOF"}});

std::string Entities(const std::string& body) { return Section("ENTITIES", body); }

TEST(DxfStream, ModelSpaceMadeWhileReadingIsTheDrawingOfTheFileHeldWhole) {
    std::vector<std::pair<std::string, std::string>> files(kDrawings.begin(), kDrawings.end());
    for (const char* name : {"drawn.dxf", "modern.dxf", "clones.dxf", "layer-colour-min.dxf", "quirks.dxf"})
        files.push_back({name, DataFile(name)});
    const std::string lines = kLine + kLine + kLine;
    files.insert(
        files.end(),
        {
            {"a linetype first named by a later entity",
             Entities(kLine + Pairs({{0, "LINE"}, {6, "LATE"}, {10, "0"}, {20, "0"}, {11, "2"}, {21, "0"}})) + kEof},
            {"layers after the entities", Entities(lines) + kDashed + kEof},
            {"a linetype's pattern after the entities",
             Section("TABLES", Pairs({{0, "LTYPE"}, {2, "DASHED"}})) +
                 Entities(Pairs({{0, "LINE"}, {6, "DASHED"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}})) + kDashed +
                 kEof},
            {"the linetype scale after the entities",
             kDashed + Entities(lines) + Section("HEADER", Pairs({{9, "$LTSCALE"}, {40, "2"}})) + kEof},
            {"a point style and a point first", kPointMode + Entities(kPoint + lines + kPoint) + kEof},
            {"a point style and a point after a line", kPointMode + Entities(lines + kPoint + kLine) + kEof},
            {"a point style and points in paper space only", kPointMode + Entities(lines + kPaperPoint) + kEof},
            {"a point style and no points", kPointMode + Entities(lines) + kEof},
            {"a point style after the points", Entities(kPoint + lines) + kPointMode + kEof},
            {"a multiline between lines",
             kDashed +
                 Entities(kLine +
                          Pairs({{0, "MLINE"}, {10, "0"}, {20, "0"}, {11, "0"}, {21, "0"}, {11, "5"}, {21, "0"}}) +
                          kLine + kPoint) +
                 kEof},
        });
    for (const auto& [name, bytes] : files) {
        const std::u16string path = WriteFile("streamed.dxf", bytes);
        const Imported held = ImportInto(path, false), streamed = ImportInto(path, true);
        EXPECT_TRUE(held.ok) << name;
        EXPECT_EQ(streamed.ok, held.ok) << name;
        EXPECT_EQ(streamed.message, held.message) << name;
        EXPECT_EQ(streamed.image, held.image) << name;
    }
}

// A sink that takes the first limit entities.
class Sink : public dxf::EntitySink {
public:
    explicit Sink(size_t limit) : limit_(limit) {}
    bool Take(const dxf::Document& doc, const dxf::Entity& e) override {
        if (taken.size() == limit_) return false;
        EXPECT_TRUE(doc.entities.empty());
        taken.push_back(e);
        return true;
    }
    std::vector<dxf::Entity> taken;

private:
    size_t limit_;
};

// What an entity is and where it stands.
std::string Describe(const dxf::Entity& e) {
    std::string out = std::to_string(int(e.kind)) + " " + e.layer + " " + e.text;
    for (const dxf::Vertex& v : e.vertices) out += " " + std::to_string(v.x) + "," + std::to_string(v.y);
    return out + " " + std::to_string(e.cx) + " " + std::to_string(e.radius);
}

std::vector<std::string> Describe(const std::vector<dxf::Entity>& entities) {
    std::vector<std::string> out;
    for (const dxf::Entity& e : entities) out.push_back(Describe(e));
    return out;
}

TEST(DxfStream, TheSinkTakesWhatTheDocumentWouldHoldAndTheErrorsStay) {
    for (const auto& [name, bytes] : kDrawings) {
        dxf::Document whole;
        std::string error;
        ASSERT_TRUE(dxf::ReadDxf(bytes.data(), bytes.size(), whole, error)) << name;
        for (const size_t limit : {size_t(0), size_t(1), size_t(1000)}) {
            dxf::Document doc;
            Sink sink(limit);
            ASSERT_TRUE(dxf::ReadDxf(bytes.data(), bytes.size(), doc, error, &sink)) << name;
            std::vector<std::string> both = Describe(sink.taken);
            for (const std::string& e : Describe(doc.entities)) both.push_back(e);
            EXPECT_EQ(both, Describe(whole.entities)) << name << " " << limit;
            EXPECT_EQ(doc.layers.size(), whole.layers.size()) << name;
            EXPECT_EQ(doc.linetypes.size(), whole.linetypes.size()) << name;
            EXPECT_EQ(doc.layouts.size(), whole.layouts.size()) << name;
        }
    }
    for (const char* name : {"cut-in-entities.dxf", "insert-scale-overflow.dxf"}) {
        const std::string bytes = DataFile(name);
        dxf::Document doc;
        std::string held, streamed;
        EXPECT_FALSE(dxf::ReadDxf(bytes.data(), bytes.size(), doc, held));
        Sink sink(1000);
        EXPECT_FALSE(dxf::ReadDxf(bytes.data(), bytes.size(), doc, streamed, &sink));
        EXPECT_EQ(streamed, held) << name;
        EXPECT_FALSE(held.empty()) << name;
    }
}

// Many lines for the read ahead of a sink, in numbers of every form and on
// layers of their own; the document changes while entities wait to be taken
// (a linetype first named by a line, the point style and a layer after the
// first entities); a point, a multiline and an image past which a sink may
// refuse; damage near the end when given.
std::string AheadFile(int lines, const std::string& damage = {}) {
    const char* const numbers[] = {"12.75", "+2.5", "1.5E-3", "-0.0", "1234567890123456", "0.000001", "7"};
    std::string body;
    auto line = [&](int i) {
        const std::string layer = "L" + std::to_string(i % 5), at = std::to_string(i);
        body += Pairs({{0, "LINE"},
                       {8, layer.c_str()},
                       {10, at.c_str()},
                       {20, numbers[i % 7]},
                       {11, numbers[(i + 3) % 7]},
                       {21, at.c_str()}});
    };
    std::string file = kDashed;
    for (int i = 0; i < lines; ++i) {
        if (i == lines / 3) body += Pairs({{0, "LINE"}, {6, "LATE"}, {10, "0"}, {20, "0"}, {11, "2"}, {21, "0"}});
        if (i == lines / 2) body += kPoint;
        line(i);
    }
    file += Entities(body) + kPointMode + Section("HEADER", Pairs({{9, "$LTSCALE"}, {40, "2"}}));
    body.clear();
    for (int i = 0; i < lines; ++i) {
        if (i == lines / 4) body += kPoint + Pairs({{0, "MLINE"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "0"}});
        if (i == lines / 2)
            body += Pairs({{0, "IMAGE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "0"}, {22, "1"}});
        if (i == lines - 3) body += damage;
        line(i);
    }
    return file + Entities(body) + Section("TABLES", Pairs({{0, "LAYER"}, {2, "LATER"}})) + kEof;
}

// A number to its last bit, the same in every locale.
std::string Exact(double v) {
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

// An entity's kind, layer, linetype, text and points, to their last bits.
std::string Exact(const dxf::Entity& e) {
    std::string out = std::to_string(int(e.kind)) + " " + e.layer + " " + std::to_string(e.linetype) + " " + e.text;
    for (const dxf::Vertex& v : e.vertices) out += " " + Exact(v.x) + "," + Exact(v.y);
    return out + " " + Exact(e.cx) + " " + Exact(e.radius);
}

// A sink that takes entities as the import does or refuses the one at an
// index, or throws there, and notes each it takes with the document it sees
// and the thread it is called on.
class NotingSink : public dxf::EntitySink {
public:
    enum Way { kAll, kLikeTheImport, kRefuse, kThrow, kOutOfMemory };
    NotingSink(Way way, size_t at) : way_(way), at_(at) {}

    bool Take(const dxf::Document& doc, const dxf::Entity& e) override {
        onCaller = onCaller && std::this_thread::get_id() == caller_;
        if (way_ == kLikeTheImport && (e.kind == dxf::Kind::Mline || (IsPoint(e) && doc.pointMode >= 0))) return false;
        if (seen_++ == at_) {
            if (way_ == kRefuse) return false;
            if (way_ == kThrow) throw std::runtime_error("the sink's own");
            if (way_ == kOutOfMemory) throw std::bad_alloc();
        }
        std::string seen = Exact(e) + " | " + std::to_string(doc.layers.size()) + " " + std::to_string(doc.pointMode) +
                           " " + Exact(doc.ltScale) + " " + std::to_string(doc.entities.size());
        for (const dxf::Linetype& linetype : doc.linetypes)
            seen += " " + linetype.name + "/" + std::to_string(linetype.pattern.size());
        taken.push_back(seen);
        return true;
    }

    std::vector<std::string> taken;
    bool onCaller = true;

private:
    static bool IsPoint(const dxf::Entity& e) { return e.kind == dxf::Kind::Point; }
    Way way_;
    size_t at_;
    size_t seen_ = 0;
    std::thread::id caller_ = std::this_thread::get_id();
};

// What a read gave: its answer and message, what the sink took and what the
// document holds.
struct AheadRead {
    bool ok = false;
    std::string error;
    std::vector<std::string> taken, entities;
    std::vector<size_t> counts;
    bool onCaller = true;
};

AheadRead ReadFor(const std::string& path, NotingSink::Way way, size_t at, const dxf::ReadAhead& ahead) {
    AheadRead out;
    dxf::Document doc;
    NotingSink sink(way, at);
    out.ok = dxf::ReadDxfFile(path, doc, out.error, &sink, ahead);
    out.taken = sink.taken;
    out.onCaller = sink.onCaller;
    for (const dxf::Entity& e : doc.entities) out.entities.push_back(Exact(e));
    out.counts = {doc.layers.size(),  doc.linetypes.size(), doc.mlineStyles.size(),
                  doc.layouts.size(), doc.skipped.size(),   size_t(doc.pointMode + 1)};
    return out;
}

// Read ahead of the sink on a thread of its own (batches of one up to more
// than the file holds), under a locale with a decimal comma, the file reads
// as on the calling thread alone: the sink takes the same entities on the
// calling thread seeing the same document, refuses at the same one with the
// same ones after it in the document, and the errors of the file and of the
// sink come out the same.
TEST(DxfStream, ReadingAheadOfTheSinkIsReadingOnOneThread) {
    const dxf::ReadAhead kOneThread{UINT64_MAX, 1, 1};
    const std::string whole = AheadFile(1000);
    const std::string path = Narrow(WriteFile("ahead.dxf", whole).c_str());
    // Damage the parser meets (a number), that the pairs meet (a code, a
    // byte 0 in the file's last piece) and the end of the data (a cut).
    std::vector<std::string> damaged;
    for (const std::string& file :
         {AheadFile(1000, Pairs({{0, "CIRCLE"}, {10, "1.5x"}})), AheadFile(1000, "1x\n0\n"),
          AheadFile(1000, std::string("999\nx\0y\n", 8)), whole.substr(0, whole.rfind("0\nLINE", whole.size() - 3000))})
        damaged.push_back(Narrow(WriteFile("ahead-damaged-" + std::to_string(damaged.size()) + ".dxf", file).c_str()));
    const struct {
        NotingSink::Way way;
        size_t at;
    } sinks[] = {{NotingSink::kAll, 0},           {NotingSink::kLikeTheImport, 0}, {NotingSink::kRefuse, 0},
                 {NotingSink::kRefuse, 777},      {NotingSink::kRefuse, 1300},     {NotingSink::kThrow, 1000},
                 {NotingSink::kOutOfMemory, 1000}};
    // The sink's own exception leaves the read where the sink threw it.
    auto expectThrown = [&](size_t at, const dxf::ReadAhead& ahead, const std::string& what) {
        dxf::Document doc;
        std::string error;
        NotingSink sink(NotingSink::kThrow, at);
        EXPECT_THROW(dxf::ReadDxfFile(path, doc, error, &sink, ahead), std::runtime_error) << what;
        EXPECT_EQ(sink.taken.size(), at) << what;
    };
    std::vector<AheadRead> plain;
    for (const auto& sink : sinks) {
        if (sink.way == NotingSink::kThrow) expectThrown(sink.at, kOneThread, "one thread");
        plain.push_back(
            ReadFor(path, sink.way == NotingSink::kThrow ? NotingSink::kAll : sink.way, sink.at, kOneThread));
        EXPECT_EQ(plain.back().ok, sink.way != NotingSink::kOutOfMemory);
    }
    ASSERT_GT(plain[0].taken.size(), 1300u);
    std::vector<AheadRead> plainDamaged;
    for (const std::string& file : damaged) {
        plainDamaged.push_back(ReadFor(file, NotingSink::kAll, 0, kOneThread));
        EXPECT_FALSE(plainDamaged.back().ok) << file;
    }
    EXPECT_EQ(plainDamaged[2].error, "The file is no ASCII DXF file.");
    LocaleScope locale("de_DE.UTF-8");
    ASSERT_TRUE(locale.ok()) << "de_DE.UTF-8 is missing: run scripts/deps.sh";
    for (const dxf::ReadAhead ahead : {dxf::ReadAhead{0, 1, 1}, dxf::ReadAhead{0, 7, 2}, dxf::ReadAhead{0, 512, 3}}) {
        const std::string where = std::to_string(ahead.batchEntities) + " a batch";
        for (size_t k = 0; k < std::size(sinks); ++k) {
            const std::string what = where + ", sink " + std::to_string(k);
            if (sinks[k].way == NotingSink::kThrow) {
                expectThrown(sinks[k].at, ahead, what);
                continue;
            }
            const AheadRead read = ReadFor(path, sinks[k].way, sinks[k].at, ahead);
            EXPECT_EQ(read.ok, plain[k].ok) << what;
            EXPECT_EQ(read.error, plain[k].error) << what;
            EXPECT_EQ(read.taken, plain[k].taken) << what;
            EXPECT_EQ(read.entities, plain[k].entities) << what;
            EXPECT_EQ(read.counts, plain[k].counts) << what;
            EXPECT_TRUE(read.onCaller) << what;
        }
        for (size_t k = 0; k < damaged.size(); ++k) {
            const AheadRead read = ReadFor(damaged[k], NotingSink::kAll, 0, ahead), &held = plainDamaged[k];
            const std::string what = where + ", " + damaged[k];
            EXPECT_FALSE(read.ok) << what;
            EXPECT_EQ(read.error, held.error) << what;
            EXPECT_EQ(read.entities, held.entities) << what;
            EXPECT_EQ(read.counts, held.counts) << what;
            ASSERT_LE(read.taken.size(), held.taken.size()) << what;
            EXPECT_TRUE(std::equal(read.taken.begin(), read.taken.end(), held.taken.begin())) << what;
        }
    }
}

// A file large enough for the import to read it ahead of its sink makes the
// drawing of the file held whole: the records made at its first entity, the
// point past which the import takes no more (a point of a file that sets a
// point style), the multiline and lines after it.
TEST(DxfStream, AFileReadAheadOfTheImportIsTheDrawingOfTheFileHeldWhole) {
    std::string lines;
    for (int i = 0; lines.size() < dxf::ReadAhead{}.minFileBytes; ++i) {
        const std::string a = std::to_string(i % 997) + ".125000", b = std::to_string(i % 991) + ".500000";
        lines += Pairs({{0, "LINE"},
                        {8, i % 3 ? "WALLS" : "0"},
                        {10, a.c_str()},
                        {20, b.c_str()},
                        {30, "0.0"},
                        {11, b.c_str()},
                        {21, a.c_str()},
                        {31, "0.0"}});
    }
    const std::string mline = Pairs({{0, "MLINE"}, {10, "0"}, {20, "0"}, {11, "0"}, {21, "0"}, {11, "5"}, {21, "0"}});
    const std::u16string path =
        WriteFile("ahead-import.dxf", kPointMode + kDashed + Entities(lines + kPoint + mline + kLine + kLine) + kEof);
    const Imported held = ImportInto(path, false), streamed = ImportInto(path, true);
    EXPECT_TRUE(held.ok);
    EXPECT_EQ(streamed.ok, held.ok);
    EXPECT_EQ(streamed.message, held.message);
    EXPECT_EQ(streamed.image, held.image);
}

}  // namespace

// A text in columns (R2018) is the text its own groups give: at its
// insertion point, of its height, within its width; the embedded object's
// groups after it describe the columns.
TEST_F(ModernDrawing, AColumnTextIsTheTextOfItsOwnGroups) {
    const Layers layers(drawing);
    ASSERT_EQ(layers.Types("mtext_columns"), std::vector<int>{122});
    const std::vector<double> groups = EzdxfReading("modern.txt").at("mtext_columns.groups");
    const double x = groups[0], top = groups[1], height = groups[2], width = groups[3];
    const Box& box = layers.boxes.at("mtext_columns");
    // Attached top left at (210, -10): lines of 7.5 below it, none wider
    // than 80 (the columns one under the other).
    EXPECT_NEAR(box.xmin, x, 0.2 * height);
    EXPECT_NEAR(box.ymax, top, 0.3 * height);
    EXPECT_LE(box.xmax, x + width + 0.5);
    EXPECT_GT(box.ymax - box.ymin, 0.6 * height);
    EXPECT_LT(box.ymax - box.ymin, 4 * 1.7 * height);
}

// Dimensions of an R12 file: the clone's picture stands at its offset
// (code 12), the other one where its block draws it, as ezdxf puts them.
TEST_F(ModernDrawing, ADimensionCloneStandsAtItsOffset) {
    DrHandle clones = Load("clones.dxf");
    const Layers layers(clones);
    EXPECT_EQ(layers.Types("clone").size(), 4u);
    // The text's ink reaches a little less high than ezdxf reckons it.
    for (const char* name : {"clone", "plain"}) ExpectEzdxfBox(layers, name, 0.05);
    drDeleteDrawing(clones);
}

// A wide polyline of 500 vertices, a constant width or widths at its
// vertices, has the extents of its whole outline, in the drawing and as
// the engine's own polylines.
TEST_F(ModernDrawing, WidePolylinesHaveTheExtentsOfTheirWholeOutline) {
    const Layers layers(drawing);
    for (const char* name : {"wide_lw", "wide_poly"}) ExpectEzdxfBox(layers, name, 1e-4);
    DrHandle model = drDrwGetFirstObject(drawing, DR_TABLE_BLOCK);
    drPlineAddVer(nullptr, DR_VERTEX_CLEAR, 0, 0);
    for (int k = 0; k < 500; ++k) {
        const double t = 2 * 3.14159265358979323846 * k / 500;
        drPlineAddVer2(nullptr, nullptr, 50 * std::cos(t), 50 * std::sin(t), 0, 2, 2);
    }
    DrHandle ring = drBlockAddPolyline(model, 0, 1, 0);
    ASSERT_NE(ring, nullptr);
    EXPECT_NEAR(drPropGetFloat(ring, DR_PROP_XMIN), -51, 1e-3);
    EXPECT_NEAR(drPropGetFloat(ring, DR_PROP_YMIN), -51, 1e-3);
    EXPECT_NEAR(drPropGetFloat(ring, DR_PROP_XMAX), 51, 1e-3);
    EXPECT_NEAR(drPropGetFloat(ring, DR_PROP_YMAX), 51, 1e-3);
}

// A drawing of points alone has the extents of its points, and a far point
// beside a line widens the line's.
TEST(DxfImport, PointsCountInTheDrawingsExtents) {
    const struct {
        std::string body;
        double box[4];
    } cases[] = {
        {Pairs({{0, "POINT"}, {10, "3"}, {20, "4"}, {0, "POINT"}, {10, "-2"}, {20, "9"}}), {-2, 4, 3, 9}},
        {Pairs({{0, "POINT"}, {10, "7"}, {20, "7"}}), {7, 7, 7, 7}},
        {Pairs({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}, {0, "POINT"}, {10, "500"}, {20, "-40"}}),
         {0, -40, 500, 1}},
    };
    for (const auto& c : cases) {
        const std::u16string path = WriteFile("points.dxf", Section("ENTITIES", c.body) + Pairs({{0, "EOF"}}));
        DrHandle drawing = drCreateDrawing();
        ASSERT_EQ(drDrwLoad(drawing, path.c_str(), nullptr), 1) << Narrow(drGetErrorStr());
        DrHandle model = drDrwGetFirstObject(drawing, DR_TABLE_BLOCK);
        EXPECT_EQ(drPropGetFloat(model, DR_PROP_BLOCK_XMIN), c.box[0]);
        EXPECT_EQ(drPropGetFloat(model, DR_PROP_BLOCK_YMIN), c.box[1]);
        EXPECT_EQ(drPropGetFloat(model, DR_PROP_BLOCK_XMAX), c.box[2]);
        EXPECT_EQ(drPropGetFloat(model, DR_PROP_BLOCK_YMAX), c.box[3]);
        drDeleteDrawing(drawing);
    }
}

// The file's linetypes are the drawing's: their dashes, gaps and dots (a
// complex one's text left out, its room kept), scaled by $LTSCALE; the
// entities' and layers' linetypes, scales and weights are theirs, and new
// entities take $CELTSCALE.
TEST_F(ModernDrawing, LinetypesAndWeightsAreTheFiles) {
    const struct {
        const char16_t* name;
        std::vector<double> pattern;
    } linetypes[] = {{u"DASH_GAP", {10, -5}}, {u"DOTS", {0, -2}}, {u"GAS", {0.5, -0.2, -0.25}}};
    constexpr int32_t kScale = 4146, kCount = 4153, kSelect = 4154, kLength = 4155;
    for (const auto& lt : linetypes) {
        DrHandle record = drDrwGetObjectByName(drawing, DR_TABLE_LINETYPE, lt.name);
        ASSERT_NE(record, nullptr) << Narrow(lt.name);
        EXPECT_EQ(drPropGetFloat(record, kScale), 2);
        ASSERT_EQ(drPropGetInt(record, kCount), int(lt.pattern.size()));
        for (size_t k = 0; k < lt.pattern.size(); ++k) {
            ASSERT_EQ(drPropPutInt(record, kSelect, int32_t(k)), 1);
            EXPECT_NEAR(drPropGetFloat(record, kLength), lt.pattern[k], 1e-12);
        }
    }
    const Layers layers(drawing);
    DrHandle dashed = layers.entities.at("dashed")[0];
    EXPECT_EQ(RecordName(drPropGetHandle(dashed, DR_PROP_LINETYPE)), "DASH_GAP");
    EXPECT_NEAR(drPropGetFloat(dashed, DR_PROP_LTSCALE), 1.5, 1e-6);
    EXPECT_EQ(drPropGetInt(dashed, DR_PROP_LWIDTH), 500);
    DrHandle dotted = layers.entities.at("dotted_layer")[0];
    EXPECT_EQ(RecordName(drPropGetHandle(dotted, DR_PROP_LINETYPE)), "ByLayer");
    DrHandle layer = drDrwGetObjectByName(drawing, DR_TABLE_LAYER, u"dotted_layer");
    EXPECT_EQ(RecordName(drPropGetHandle(layer, 4111)), "DOTS");
    EXPECT_EQ(drPropGetInt(layer, 4112), 350);
    EXPECT_EQ(drPropGetFloat(drawing, 3053), 0.5);
}

// Dashes by their pixels: 2 pixels a unit, the dash 10 x 2 ($LTSCALE) x 1.5
// (the line's scale) long and the gap 5 x 3; 4 pixels a unit, the layer's
// dots 2 x 2 apart.
TEST_F(ModernDrawing, DashesAndDotsAreDrawnAtTheirLengths) {
    DrHandle model = drDrwGetFirstObject(drawing, DR_TABLE_BLOCK);
    const Picture dashes(model, 0, 250, 100, 200), dots(model, 0, 300, 50, 200);
    const auto inked = [](const Picture& p, double y, double x0, double x1) {
        int n = 0;
        for (double x = x0; x <= x1; x += 0.5) n += p.InkNear(x, y);
        return n;
    };
    // Dashes from 0 to 30 and 45 to 75, gaps between.
    EXPECT_EQ(inked(dashes, 300, 1, 29), 57);
    EXPECT_EQ(inked(dashes, 300, 32, 43), 0);
    EXPECT_EQ(inked(dashes, 300, 46, 74), 57);
    EXPECT_EQ(inked(dashes, 300, 77, 88), 0);
    // Dots every 4 units, nothing between (right of the ray at x 10).
    for (double x = 12; x <= 44; x += 4) {
        EXPECT_TRUE(dots.InkNear(x, 320)) << x;
        EXPECT_FALSE(dots.InkNear(x + 2, 320)) << x + 2;
    }
}

// Construction lines, rays, multilines, images and 3D faces come in as the
// engine's own; what the engine has no counterpart for is left out, the
// file still loads, and the load says how many of which kinds it left out.
TEST_F(ModernDrawing, EntitiesComeInAndTheLoadNamesWhatItLeftOut) {
    const Layers layers(drawing);
    EXPECT_EQ(layers.Types("xline"), std::vector<int>{108});
    EXPECT_EQ(layers.Types("ray"), std::vector<int>{108});
    EXPECT_EQ(layers.Types("mline"), std::vector<int>{127});
    EXPECT_EQ(layers.Types("image"), std::vector<int>{115});
    EXPECT_EQ(layers.Types("face3d"), std::vector<int>(3, 101));  // its hidden edge left out
    EXPECT_EQ(layers.Types("solids"), std::vector<int>(2, 101));  // the block's lines
    ExpectEzdxfBox(layers, "mline", 1e-3);
    DrHandle mline = layers.entities.at("mline")[0];
    EXPECT_EQ(RecordName(drPropGetHandle(mline, 5351)), "TRIPLE");
    EXPECT_NEAR(drPropGetFloat(mline, 5353), 1.5, 1e-9);
    const Box& image = layers.boxes.at("image");
    EXPECT_NEAR(image.xmin, 400, 1e-6);
    EXPECT_NEAR(image.ymin, -300, 1e-6);
    EXPECT_NEAR(image.xmax, 464, 1e-6);
    EXPECT_NEAR(image.ymax, -264, 1e-6);
    EXPECT_EQ(code, 0);
    EXPECT_NE(note.find("5 entities of the DXF file were left out: 4 3DSOLID, 1 WIPEOUT."), std::string::npos) << note;
}

// Every picture of a block holds the drawing alone: no mark at the origin
// nor at the block's base point.
TEST(DxfImport, PicturesHoldTheDrawingAlone) {
    DrHandle drawing = drCreateDrawing();
    DrHandle model = drDrwGetFirstObject(drawing, DR_TABLE_BLOCK);
    drBlockAddLine(model, 20, 20, 30, 30);
    const Picture origin(model, -5, -5, 10, 100);
    EXPECT_EQ(origin.InkBox(), (std::vector<int>{-1, -1, -1, -1}));
    drDeleteDrawing(drawing);
}

// An image's file named relative to the DXF file is found beside it; one
// that is not there is a record without a picture.
TEST(DxfImport, ImagesFindTheirFilesBesideTheDrawing) {
    // A BMP of 2 x 2 pixels, 24 bits.
    std::string bmp = "BM";
    const auto le32 = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k) bmp += char((v >> (8 * k)) & 0xFF);
    };
    le32(54 + 16), le32(0), le32(54), le32(40), le32(2), le32(2);
    bmp += std::string("\x01\x00\x18\x00", 4);
    le32(0), le32(16), le32(2835), le32(2835), le32(0), le32(0);
    bmp += std::string(16, '\x7F');
    WriteFile("pixel.bmp", bmp);
    std::string body;
    for (const auto& [handle, x] : {std::pair{"A1", "0"}, {"A2", "10"}})
        body += Pairs({{0, "IMAGE"},
                       {10, x},
                       {20, "0"},
                       {11, "1"},
                       {21, "0"},
                       {12, "0"},
                       {22, "1"},
                       {13, "2"},
                       {23, "2"},
                       {340, handle}});
    const std::u16string path = WriteFile("pictured.dxf", Section("ENTITIES", body) +
                                                              Section("OBJECTS", Pairs({{0, "IMAGEDEF"},
                                                                                        {5, "A1"},
                                                                                        {1, "pixel.bmp"},
                                                                                        {0, "IMAGEDEF"},
                                                                                        {5, "A2"},
                                                                                        {1, "gone/missing.png"}})) +
                                                              Pairs({{0, "EOF"}}));
    DrHandle drawing = drCreateDrawing();
    ASSERT_EQ(drDrwLoad(drawing, path.c_str(), nullptr), 1) << Narrow(drGetErrorStr());
    DrHandle found = drDrwGetObjectByName(drawing, DR_TABLE_IMAGE, u"pixel");
    DrHandle missing = drDrwGetObjectByName(drawing, DR_TABLE_IMAGE, u"missing");
    ASSERT_NE(found, nullptr);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(drPropGetInt(found, DR_PROP_IMAGE_WIDTH), 2);
    EXPECT_EQ(drPropGetInt(missing, DR_PROP_IMAGE_WIDTH), 0);
    EXPECT_EQ(Layers(drawing).Types("0"), (std::vector<int>{115, 115}));
    // The missing picture shows as its frame crossed by its diagonals.
    const Picture picture(drDrwGetFirstObject(drawing, DR_TABLE_BLOCK), 9, -1, 4, 80);
    for (const auto& [x, y] : {std::pair{10.5, 0.5}, {11.0, 1.0}, {11.5, 0.5}, {10.5, 1.5}, {10.0, 1.0}})
        EXPECT_TRUE(picture.InkNear(x, y)) << x << " " << y;
    EXPECT_FALSE(picture.InkNear(11.0, 0.5));
    drDeleteDrawing(drawing);
}

namespace {

// The drawing of quirks.dxf (made by fixtures/make_quirks.py, what ezdxf
// reads of it in quirks.txt), loaded, with the load's message.
class DxfQuirksDrawing : public ModernDrawing {
protected:
    void SetUp() override {
        drawing = Load("quirks.dxf");
        note = Narrow(drGetErrorStr());
        code = drGetErrorCode();
    }
    static std::vector<double> Ezdxf(const std::string& name) { return EzdxfReading("quirks.txt").at(name); }
    static bool Hidden(DrHandle e) { return drPropGetBool(e, kPropHidden) != 0; }
    static constexpr int32_t kPropHidden = 5028;
};

// Entities of group 60 = 1, of the file and of blocks, and the entities of
// a hidden reference come in hidden: not drawn, and out of the drawing's
// extents.
TEST_F(DxfQuirksDrawing, HiddenEntitiesComeInHiddenOutOfTheExtents) {
    const Layers layers(drawing);
    Box shown, all;
    int hidden = 0;
    for (const auto& [name, list] : layers.entities)
        for (DrHandle e : list) {
            all.Add(e);
            if (Hidden(e))
                ++hidden;
            else
                shown.Add(e);
        }
    // The shown reference's hidden line and text, the hidden reference's
    // three entities, model space's hidden line and text.
    EXPECT_EQ(hidden, 7);
    Box visible;
    for (DrHandle e : layers.entities.at("hidden"))
        if (!Hidden(e)) visible.Add(e);
    const std::vector<double> want = Ezdxf("hidden");
    EXPECT_NEAR(visible.xmin, want[0], 1e-6);
    EXPECT_NEAR(visible.ymin, want[1], 1e-6);
    EXPECT_NEAR(visible.xmax, want[2], 1e-6);
    EXPECT_NEAR(visible.ymax, want[3], 1e-6);
    DrHandle model = drDrwGetFirstObject(drawing, DR_TABLE_BLOCK);
    EXPECT_LT(all.xmin, shown.xmin);
    EXPECT_EQ(drPropGetFloat(model, DR_PROP_BLOCK_XMIN), shown.xmin);
    EXPECT_EQ(drPropGetFloat(model, DR_PROP_BLOCK_YMIN), shown.ymin);
    EXPECT_EQ(drPropGetFloat(model, DR_PROP_BLOCK_XMAX), shown.xmax);
    EXPECT_EQ(drPropGetFloat(model, DR_PROP_BLOCK_YMAX), shown.ymax);
    // Model space's hidden line and text, the hidden reference: no ink.
    for (const auto& [x, y] : {std::pair{-52.0, -22.0}, {-2.0, -102.0}}) {
        const Picture picture(model, x, y, 50, 100);
        EXPECT_EQ(picture.InkBox(), (std::vector<int>{-1, -1, -1, -1})) << x << " " << y;
    }
}

// The load names nothing it did not leave out: the SEQEND ending a
// reference's attributes (of model space and of a block) is no entity, and
// a polyline of one vertex comes in as a polyline of one vertex.
TEST_F(DxfQuirksDrawing, TheLoadNamesNothingItDidNotLeaveOut) {
    EXPECT_EQ(note, "");
    EXPECT_EQ(code, 0);
    const Layers layers(drawing);
    const std::vector<int> tagged = layers.Types("tagged");
    EXPECT_EQ(std::count(tagged.begin(), tagged.end(), 103), 3);
    // The attributes' values, each once.
    std::multiset<std::string> values;
    for (const auto& [name, list] : layers.entities)
        for (DrHandle e : list)
            if (drPropGetInt(e, DR_PROP_ENT_TYPE) == 110) values.insert(Narrow(drPropGetStr(e, DR_PROP_TEXT_STRING)));
    for (const char* value : {"P-7", "P-8", "P-9"}) EXPECT_EQ(values.count(value), 1u) << value;
    ASSERT_EQ(layers.Types("single"), (std::vector<int>{102, 102}));
    for (int k = 0; k < 2; ++k) {
        DrHandle single = layers.entities.at("single")[size_t(k)];
        ASSERT_EQ(drPropGetInt(single, DR_PROP_PLINE_NVER), 1);
        EXPECT_EQ(drPropGetFloat(drPlineGetVer(single, 0), DR_PROP_VER_X), 400 + 10 * k);
        EXPECT_EQ(drPropGetFloat(drPlineGetVer(single, 0), DR_PROP_VER_Y), 5);
    }
    DrHandle drawn = Load("drawn.dxf");
    EXPECT_EQ(Narrow(drGetErrorStr()), "");
    drDeleteDrawing(drawn);
}

// A text of a reference scaled 0.75 along x and 3 along y is 3 high with a
// width factor of 0.25, as ezdxf has it, and fills the box of the same text
// written so; turned in such a reference, which shears it, it keeps its
// baseline and slants as ezdxf has it, within its own box stretched; and
// stretched past the narrowest text the engine draws, it keeps its length.
// Multiline texts take the same map.
TEST_F(DxfQuirksDrawing, TextsOfStretchedReferencesAreTheTextsTheyShow) {
    const Layers layers(drawing);
    constexpr double kDegree = 3.14159265358979323846 / 180;
    for (const char* name : {"text_scaled", "text_sheared"}) {
        SCOPED_TRACE(name);
        const std::vector<double> want = Ezdxf(std::string(name) + ".groups");
        ASSERT_EQ(layers.Types(name), std::vector<int>{110});
        DrHandle text = layers.entities.at(name)[0];
        EXPECT_NEAR(drPropGetFloat(text, 5406), want[0], 1e-7);            // height
        EXPECT_NEAR(drPropGetFloat(text, 5412), want[1], 1e-7);            // width factor
        EXPECT_NEAR(drPropGetFloat(text, 5413), want[2] * kDegree, 1e-7);  // rotation
        EXPECT_NEAR(drPropGetFloat(text, 5414), want[3] * kDegree, 1e-7);  // oblique
        EXPECT_NEAR(drPropGetFloat(text, DR_PROP_TEXT_X), want[4], 1e-7);
        EXPECT_NEAR(drPropGetFloat(text, DR_PROP_TEXT_Y), want[5], 1e-7);
    }
    // Multiline texts of such references: height, wrapping width, rotation
    // and place as ezdxf has them, width factor and slant those of the texts.
    for (const char* name : {"mtext_scaled", "mtext_sheared"}) {
        SCOPED_TRACE(name);
        const std::vector<double> want = Ezdxf(std::string(name) + ".groups");
        const std::vector<double> text = Ezdxf(std::string(name).replace(0, 5, "text") + ".groups");
        ASSERT_EQ(layers.Types(name), std::vector<int>{122});
        DrHandle mtext = layers.entities.at(name)[0];
        EXPECT_NEAR(drPropGetFloat(mtext, 5458), want[0], 1e-7);            // height
        EXPECT_NEAR(drPropGetFloat(mtext, 5464), want[1], 1e-6);            // wrapping width
        EXPECT_NEAR(drPropGetFloat(mtext, 5460), want[2] * kDegree, 1e-7);  // rotation
        EXPECT_NEAR(drPropGetFloat(mtext, 5455), want[3], 1e-7);
        EXPECT_NEAR(drPropGetFloat(mtext, 5456), want[4], 1e-7);
        EXPECT_NEAR(drPropGetFloat(mtext, 5459), text[1], 1e-7);            // width factor
        EXPECT_NEAR(drPropGetFloat(mtext, 5461), text[3] * kDegree, 1e-7);  // oblique
    }
    // The box of the same text written directly, 20 higher.
    const Box& scaled = layers.boxes.at("text_scaled");
    const Box& direct = layers.boxes.at("text_direct");
    EXPECT_NEAR(scaled.xmin, direct.xmin, 1e-6);
    EXPECT_NEAR(scaled.ymin, direct.ymin - 20, 1e-6);
    EXPECT_NEAR(scaled.xmax, direct.xmax, 1e-6);
    EXPECT_NEAR(scaled.ymax, direct.ymax - 20, 1e-6);
    // The plain text's box at (200, 30) through a reference's map (x' = a x
    // + b y, y' = d x + e y) put at (x, y).
    const Box& plain = layers.boxes.at("text_plain");
    const auto mapped = [&](double a, double b, double d, double e, double x, double y) {
        Box own;
        for (const double px : {plain.xmin - 200, plain.xmax - 200})
            for (const double py : {plain.ymin - 30, plain.ymax - 30}) {
                const double mx = x + a * px + b * py, my = y + d * px + e * py;
                own = {std::min(own.xmin, mx), std::min(own.ymin, my), std::max(own.xmax, mx), std::max(own.ymax, my)};
            }
        return own;
    };
    // Turned 30 degrees and stretched: the box of the sheared text's ink.
    const double c = std::cos(30 * kDegree), s = std::sin(30 * kDegree);
    const Box own = mapped(0.75 * c, -0.75 * s, 3 * s, 3 * c, 200, 50);
    const Box& sheared = layers.boxes.at("text_sheared");
    EXPECT_NEAR(sheared.xmin, own.xmin, 0.05);
    EXPECT_NEAR(sheared.ymin, own.ymin, 0.05);
    EXPECT_NEAR(sheared.xmax, own.xmax, 0.05);
    EXPECT_NEAR(sheared.ymax, own.ymax, 0.05);
    // Scaled 0.02 by 2, narrower than the engine draws any text: as long as
    // the map makes it, and lower, within its box.
    const Box thin = mapped(0.02, 0, 0, 2, 250, 50);
    const Box& narrow = layers.boxes.at("text_narrow");
    EXPECT_NEAR(narrow.xmin, thin.xmin, 0.01);
    EXPECT_NEAR(narrow.xmax, thin.xmax, 0.01);
    EXPECT_NEAR(narrow.ymin, thin.ymin, 0.01);
    EXPECT_GT(narrow.ymax, thin.ymin + 0.2);
    EXPECT_LT(narrow.ymax, thin.ymax);
}

// A spline of fit points alone that is closed, by its flag or by ends that
// meet, is the periodic curve through them, smooth through its joint, as
// closed Bezier pieces, and within 1 % of its size of ezdxf's curve.
TEST_F(DxfQuirksDrawing, ClosedSplinesOfFitPointsAreSmoothThroughTheirJoint) {
    const Layers layers(drawing);
    for (const char* name : {"spline_closed_fit", "spline_ends_meet"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(layers.Types(name), std::vector<int>{102});
        DrHandle spline = layers.entities.at(name)[0];
        EXPECT_EQ(drPropGetInt(spline, DR_PROP_PLINE_FIT), 7);
        EXPECT_EQ(drPropGetBool(spline, DR_PROP_PLINE_CLOSED), 1);
        EXPECT_EQ(drPropGetInt(spline, DR_PROP_PLINE_NVER), 3 * 8);  // a piece from each point
        const std::vector<double> points = Ezdxf(std::string(name) + ".points");
        const std::vector<double> box = Ezdxf(name);
        double worst = 0;
        for (size_t i = 0; i + 1 < points.size(); i += 2)
            worst = std::max(worst, drPlineGetDist(spline, points[i], points[i + 1], nullptr, nullptr, nullptr));
        EXPECT_LT(worst, 0.01 * (box[2] - box[0]));
        // It turns through the joint, a unit either way, as through the
        // ellipse's other end halfway round: a corner would add its angle.
        double length = 0, x[4], y[4];
        for (double step = 1024; step > 1e-6; step /= 2)
            if (drPlineGetPoint(spline, length + step, x, y, nullptr)) length += step;
        ASSERT_GT(length, 90);
        const auto turn = [&](double from) {
            for (int k = 0; k < 3; ++k)
                drPlineGetPoint(spline, std::fmod(from + k + length, length), x + k, y + k, nullptr);
            return std::fabs(std::remainder(std::atan2(y[2] - y[1], x[2] - x[1]) - std::atan2(y[1] - y[0], x[1] - x[0]),
                                            2 * 3.14159265358979323846));
        };
        const double opposite = turn(length / 2 - 1);
        EXPECT_GT(opposite, 0.2);
        EXPECT_NEAR(turn(-1), opposite, 0.05 * opposite);
    }
}

// What makes nothing the engine holds, by the reader's reckoning or the
// engine's, is named in the load's message: nothing is left out silently.
TEST(DxfImport, EntitiesThatMakeNothingAreNamedInTheMessage) {
    const struct {
        std::string body;
        const char* message;
    } cases[] = {
        {Pairs({{0, "LWPOLYLINE"}, {90, "0"}, {70, "0"}}), "1 entity of the DXF file was left out: 1 LWPOLYLINE."},
        {Pairs({{0, "SPLINE"}, {70, "8"}, {71, "3"}, {11, "1"}, {21, "1"}}), "left out: 1 SPLINE."},
        {Pairs({{0, "MLINE"}, {10, "0"}, {20, "0"}, {11, "0"}, {21, "0"}}), "left out: 1 MLINE."},
        {Pairs({{0, "CIRCLE"}, {40, "0"}}) + Pairs({{0, "ARC"}, {40, "0"}}) + Pairs({{0, "CIRCLE"}, {40, "-1"}}),
         "3 entities of the DXF file were left out: 2 CIRCLE, 1 ARC."},
        // Texts without letters are texts.
        {Pairs({{0, "TEXT"}, {10, "0"}, {20, "0"}, {40, "1"}, {0, "MTEXT"}, {10, "0"}, {20, "0"}}), ""},
    };
    for (const auto& c : cases) {
        const std::u16string path = WriteFile("nothing.dxf", Section("ENTITIES", c.body) + Pairs({{0, "EOF"}}));
        DrHandle drawing = drCreateDrawing();
        ASSERT_EQ(drDrwLoad(drawing, path.c_str(), nullptr), 1) << Narrow(drGetErrorStr());
        const std::string note = Narrow(drGetErrorStr());
        if (*c.message)
            EXPECT_NE(note.find(c.message), std::string::npos) << note;
        else
            EXPECT_EQ(note, "");
        drDeleteDrawing(drawing);
    }
}

}  // namespace
