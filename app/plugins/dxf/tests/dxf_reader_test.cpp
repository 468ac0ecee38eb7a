// The DXF reader on files made here: sections, layers, each entity kind,
// flattened block references, texts, and files that are no ASCII DXF or are
// damaged, cut, mutated, hostile or too large to build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "DxfDrawings.h"
#include "DxfReader.h"
#include "fuzz/DxfReaderFuzz.h"
#include "support/testing/ByteMutations.h"

namespace {

using namespace dxf_test;

dxf::Document Read(const std::string& text) {
    dxf::Document doc;
    std::string error;
    EXPECT_TRUE(dxf::ReadDxf(text.data(), text.size(), doc, error)) << error;
    return doc;
}

TEST(DxfReader, LayersEntitiesAndUnits) {
    const dxf::Document doc = Read(kSample);
    EXPECT_EQ(doc.insUnits, 4);
    ASSERT_EQ(doc.layers.size(), 2u);
    EXPECT_EQ(doc.layers[0].name, "NODES");
    EXPECT_EQ(doc.layers[0].colour, 1);
    EXPECT_FALSE(doc.layers[0].off);
    EXPECT_EQ(doc.layers[1].colour, 3);
    EXPECT_TRUE(doc.layers[1].off);

    // Seven entities of ENTITIES (the hatch is skipped), then the block's two.
    ASSERT_EQ(doc.entities.size(), 9u);
    const dxf::Entity& point = doc.entities[0];
    EXPECT_EQ(point.kind, dxf::Kind::Point);
    EXPECT_EQ(point.layer, "NODES");
    EXPECT_EQ(point.vertices[0].x, 100.5);
    EXPECT_EQ(point.vertices[0].y, -20);
    const dxf::Entity& line = doc.entities[1];
    EXPECT_EQ(line.kind, dxf::Kind::Line);
    EXPECT_EQ(line.colour, 5);
    EXPECT_EQ(line.vertices[1].x, 10);
    const dxf::Entity& lw = doc.entities[2];
    EXPECT_EQ(lw.kind, dxf::Kind::Polyline);
    EXPECT_TRUE(lw.closed);
    ASSERT_EQ(lw.vertices.size(), 3u);
    EXPECT_EQ(lw.vertices[1].bulge, 0.5);
    EXPECT_EQ(lw.vertices[2].y, 10);
    const dxf::Entity& heavy = doc.entities[3];
    EXPECT_FALSE(heavy.closed);
    ASSERT_EQ(heavy.vertices.size(), 2u);
    EXPECT_EQ(heavy.vertices[1].x, 3);
    EXPECT_EQ(heavy.vertices[1].bulge, -1);
    EXPECT_EQ(doc.entities[4].kind, dxf::Kind::Circle);
    EXPECT_EQ(doc.entities[4].radius, 2);
    EXPECT_EQ(doc.entities[5].kind, dxf::Kind::Arc);
    EXPECT_EQ(doc.entities[5].startDeg, 90);
    EXPECT_EQ(doc.entities[5].endDeg, 180);
    EXPECT_EQ(doc.entities[5].layer, "0");
    const dxf::Entity& text = doc.entities[6];
    EXPECT_EQ(text.kind, dxf::Kind::Text);
    EXPECT_EQ(text.text, "C1 \u00b0 \u00e9");
    EXPECT_EQ(text.alignment, 7);  // top centre, at the alignment point
    EXPECT_EQ(text.vertices[0].x, 7);
    EXPECT_EQ(text.height, 2.5);
    EXPECT_EQ(text.rotationDeg, 30);
}

TEST(DxfReader, FacesAndHeightsIn3d) {
    const std::string& text = kFaces;
    dxf::Document doc;
    std::string error;
    ASSERT_TRUE(dxf::ReadDxf(text.data(), text.size(), doc, error)) << error;
    ASSERT_EQ(doc.entities.size(), 3u);
    const dxf::Entity& triangle = doc.entities[0];
    EXPECT_EQ(triangle.kind, dxf::Kind::Face);
    EXPECT_EQ(triangle.colour, 3);
    ASSERT_EQ(triangle.vertices.size(), 4u);
    EXPECT_EQ(triangle.vertices[1].z, 2);
    EXPECT_EQ(triangle.vertices[2].x, 1);
    EXPECT_EQ(triangle.vertices[3].z, 3);
    EXPECT_EQ(doc.entities[1].vertices[3].z, -4.5);
    EXPECT_EQ(doc.entities[1].vertices[3].x, 0);
    EXPECT_EQ(doc.entities[2].vertices[0].z, 7);
    EXPECT_EQ(doc.entities[2].vertices[1].z, -7);
}

TEST(DxfReader, BlockReferencesAreFlattened) {
    const dxf::Document doc = Read(kSample);
    // The block's base (1, 1) goes to (100, 200); scale 2, turned 90 degrees.
    const dxf::Entity& point = doc.entities[7];
    EXPECT_EQ(point.kind, dxf::Kind::Point);
    EXPECT_EQ(point.layer, "NODES");  // layer 0 takes the reference's
    EXPECT_EQ(point.colour, 3);       // by block takes the reference's
    EXPECT_NEAR(point.vertices[0].x, 100, 1e-9);
    EXPECT_NEAR(point.vertices[0].y, 200, 1e-9);
    const dxf::Entity& line = doc.entities[8];
    EXPECT_EQ(line.layer, "LINES");
    EXPECT_NEAR(line.vertices[1].x, 100, 1e-9);
    EXPECT_NEAR(line.vertices[1].y, 202, 1e-9);

    // References nested past the depth limit, and a block that holds itself,
    // stop; a reference fan that would exceed the entity limit is refused.
    EXPECT_EQ(Read(kSelfReference).entities.size(), size_t(dxf::kMaxInsertDepth));
    std::string fan;
    for (int level = 0; level < 8; ++level) {
        std::string body = Pairs({{0, "BLOCK"}, {2, std::to_string(level).c_str()}});
        for (int k = 0; k < 10; ++k)
            body += level == 0 ? Pairs({{0, "POINT"}, {10, "0"}, {20, "0"}})
                               : Pairs({{0, "INSERT"}, {2, std::to_string(level - 1).c_str()}});
        fan += body + Pairs({{0, "ENDBLK"}});
    }
    const std::string bomb =
        Section("BLOCKS", fan) + Section("ENTITIES", Pairs({{0, "INSERT"}, {2, "7"}})) + Pairs({{0, "EOF"}});
    dxf::Document doc2;
    std::string error;
    EXPECT_FALSE(dxf::ReadDxf(bomb.data(), bomb.size(), doc2, error));
    EXPECT_EQ(error, "The DXF file has too many entities.");
    EXPECT_TRUE(doc2.entities.empty());
}

TEST(DxfReader, EntitiesBesidesLinesAndArcs) {
    const dxf::Document doc = Read(kEntities);
    ASSERT_EQ(doc.layers.size(), 1u);
    EXPECT_TRUE(doc.layers[0].frozen);
    ASSERT_EQ(doc.entities.size(), 18u);
    const auto near = [](const dxf::Vertex& v, double x, double y) {
        return std::fabs(v.x - x) < 1e-9 && std::fabs(v.y - y) < 1e-9;
    };
    // Seen from below, the ellipse's half from 0 to 180 degrees runs from
    // -180 to 0; its axes stay in world coordinates.
    const dxf::Entity& ellipse = doc.entities[0];
    EXPECT_EQ(ellipse.kind, dxf::Kind::Ellipse);
    EXPECT_EQ(ellipse.cx, 1);
    EXPECT_EQ(ellipse.radius, 4);
    EXPECT_EQ(ellipse.height, 2);
    EXPECT_NEAR(ellipse.startDeg, -180, 1e-3);
    EXPECT_NEAR(ellipse.endDeg, 0, 1e-9);
    // The mtext keeps its codes for the engine; bottom left, turned up.
    const dxf::Entity& mtext = doc.entities[1];
    EXPECT_EQ(mtext.kind, dxf::Kind::MText);
    EXPECT_EQ(mtext.text, "{\\fArial;First}\\PSecond");
    EXPECT_EQ(mtext.alignment, 0);
    EXPECT_EQ(mtext.wrapWidth, 30);
    EXPECT_NEAR(mtext.rotationDeg, 90, 1e-9);
    // The solid's corners go round.
    const dxf::Entity& solid = doc.entities[2];
    EXPECT_TRUE(solid.filled && solid.closed);
    ASSERT_EQ(solid.vertices.size(), 4u);
    EXPECT_TRUE(near(solid.vertices[2], 2, 1) && near(solid.vertices[3], 0, 1));
    // The quadratic spline: its one piece raised to a cubic Bezier piece.
    const dxf::Entity& spline = doc.entities[3];
    EXPECT_EQ(spline.fit, dxf::kFitBezier);
    ASSERT_EQ(spline.vertices.size(), 4u);
    EXPECT_TRUE(near(spline.vertices[0], 0, 0) && near(spline.vertices[1], 2.0 / 3, 4.0 / 3) &&
                near(spline.vertices[2], 4.0 / 3, 4.0 / 3) && near(spline.vertices[3], 2, 0));
    // The hatch: two loops, the second a bulge's half circle and back.
    const dxf::Entity& hatch = doc.entities[4];
    EXPECT_EQ(hatch.kind, dxf::Kind::Hatch);
    EXPECT_FALSE(hatch.filled);
    EXPECT_EQ(hatch.text, "ANSI31");
    ASSERT_EQ(hatch.loops.size(), 2u);
    EXPECT_EQ(hatch.loops[1], 37u);
    EXPECT_TRUE(near(hatch.vertices[hatch.loops[0] + 18], 5.5, 4.5));
    EXPECT_EQ(hatch.pattern, (std::vector<double>{45, 0, 0, -2.2, 2.2, 2, 1, -0.5}));
    EXPECT_EQ(doc.entities[5].vertices.size(), 2u);  // the leader
    // The polyface's two visible edges.
    EXPECT_EQ(doc.entities[6].kind, dxf::Kind::Line);
    EXPECT_TRUE(near(doc.entities[7].vertices[0], 1, 0) && near(doc.entities[7].vertices[1], 0, 1));
    EXPECT_EQ(doc.entities[8].text, "V1");
    // Seen from below: the polyline mirrored with its width, the text
    // mirrored and reading forward from its right end.
    const dxf::Entity& wide = doc.entities[9];
    EXPECT_TRUE(near(wide.vertices[0], -1, 1) && near(wide.vertices[1], -3, 1));
    EXPECT_EQ(wide.widths, (std::vector<double>{0.5, 0.5, 0.5, 0.5}));
    const dxf::Entity& text = doc.entities[10];
    EXPECT_TRUE(near(text.vertices[0], -1, 1));
    EXPECT_EQ(text.alignment, 2);
    EXPECT_NEAR(text.rotationDeg, 0, 1e-9);
    // The minsert's six copies, in the mirrored system; the dimension's block.
    for (int i = 0; i < 6; ++i) {
        const dxf::Entity& c = doc.entities[size_t(11 + i)];
        EXPECT_EQ(c.kind, dxf::Kind::Circle);
        EXPECT_NEAR(c.cx, -10 - 5 * (i % 2), 1e-9) << i;
        EXPECT_NEAR(c.cy, 4 * (i / 2), 1e-9) << i;
    }
    EXPECT_EQ(doc.entities[17].kind, dxf::Kind::Line);

    // Vertex widths as written by ezdxf: from 1 to 2 on the first segment.
    std::vector<std::vector<double>> widths;
    for (const dxf::Entity& e : Read(DataFile("drawn.dxf")).entities)
        if (e.layer == "widths") widths.push_back(e.widths);
    EXPECT_EQ(widths, (std::vector<std::vector<double>>{{0.5, 0.5, 0.5, 0.5}, {1, 2, 0, 0}}));

    // A minsert of more copies than the import may build is refused first.
    std::string many = kEntities;
    many.replace(many.find("70\n2\n71\n3"), 9, "70\n32767\n71\n32767");
    dxf::Document refused;
    std::string error;
    EXPECT_FALSE(dxf::ReadDxf(many.data(), many.size(), refused, error));
    EXPECT_EQ(error, "The DXF file has too many entities.");
}

// Curves the engine holds exactly come in as such: splines as Bezier pieces
// or through their fit points, circles and ellipses seen askew or stretched
// as ellipses; a rational spline and bulges seen askew as points along them.
TEST(DxfReader, CurvesAsTheEngineHoldsThem) {
    const dxf::Document doc = Read(kCurves);
    EXPECT_EQ(doc.pointMode, 66);
    EXPECT_EQ(doc.pointSize, -3);
    ASSERT_EQ(doc.entities.size(), 8u);
    const auto near = [](const dxf::Vertex& v, double x, double y) {
        return std::fabs(v.x - x) < 1e-9 && std::fabs(v.y - y) < 1e-9;
    };
    // Two Bezier pieces over the spans 0-1 and 1-3, as ezdxf decomposes the
    // same spline.
    const dxf::Entity& cubic = doc.entities[1];
    EXPECT_EQ(cubic.fit, dxf::kFitBezier);
    ASSERT_EQ(cubic.vertices.size(), 7u);
    EXPECT_TRUE(near(cubic.vertices[0], 0, 0) && near(cubic.vertices[1], 3, 10) && near(cubic.vertices[6], 16, 0));
    EXPECT_TRUE(near(cubic.vertices[2], 14.0 / 3, 5) && near(cubic.vertices[3], 56.0 / 9, 28.0 / 9) &&
                near(cubic.vertices[4], 28.0 / 3, -2.0 / 3) && near(cubic.vertices[5], 12, 8));
    // Closed through its fit points (the repeated end left out): the
    // periodic curve's pieces, which leave each point in the direction they
    // arrive, at the speed of their parameter, the distance between points.
    const dxf::Entity& fit = doc.entities[2];
    EXPECT_EQ(fit.fit, dxf::kFitBezier);
    EXPECT_TRUE(fit.closed);
    ASSERT_EQ(fit.vertices.size(), 9u);
    const double points[3][2] = {{0, 0}, {4, 0}, {4, 4}}, lengths[3] = {4, 4, std::sqrt(32.0)};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const dxf::Vertex &at = fit.vertices[3 * i], &in = fit.vertices[(3 * i + 8) % 9],
                          &out = fit.vertices[3 * i + 1];
        EXPECT_TRUE(near(at, points[i][0], points[i][1]));
        const double arriving = lengths[(i + 2) % 3], leaving = lengths[i];
        EXPECT_NEAR((at.x - in.x) / arriving, (out.x - at.x) / leaving, 1e-9);
        EXPECT_NEAR((at.y - in.y) / arriving, (out.y - at.y) / leaving, 1e-9);
    }
    // The rational quarter circle: points along it, all on the circle.
    const dxf::Entity& rational = doc.entities[3];
    EXPECT_EQ(rational.fit, dxf::kFitLines);
    ASSERT_EQ(rational.vertices.size(), 17u);
    for (const dxf::Vertex& v : rational.vertices) EXPECT_NEAR(std::hypot(v.x, v.y), 1, 2e-5);
    // The circle seen from (0.6, 0, 0.8): 2 along y, 1.6 along x.
    const dxf::Entity& circle = doc.entities[4];
    EXPECT_EQ(circle.kind, dxf::Kind::Ellipse);
    EXPECT_NEAR(circle.radius, 2, 1e-9);
    EXPECT_NEAR(circle.height, 1.6, 1e-9);
    EXPECT_NEAR(std::fabs(std::sin(circle.rotationDeg * std::acos(-1.0) / 180)), 1, 1e-9);
    // The ellipse of normal (0, 0.6, 0.8): its minor axis (0, 0.8, -0.6) 1.5
    // long is 1.2 seen from above.
    const dxf::Entity& ellipse = doc.entities[5];
    EXPECT_NEAR(ellipse.radius, 3, 1e-9);
    EXPECT_NEAR(ellipse.height, 1.2, 1e-9);
    EXPECT_NEAR(ellipse.endDeg - ellipse.startDeg, 360, 1e-6);
    // The bulge's half circle as points, each on the ellipse it makes (the
    // object's x axis is world y, its y axis 0.8 of world -x); the width
    // grows along them.
    const dxf::Entity& askew = doc.entities[6];
    EXPECT_GT(askew.vertices.size(), 30u);
    for (const dxf::Vertex& v : askew.vertices) {
        EXPECT_EQ(v.bulge, 0);
        EXPECT_NEAR(std::hypot(v.x / 0.8, v.y - 2), 2, 1e-9);
    }
    ASSERT_EQ(askew.widths.size(), 2 * askew.vertices.size());
    EXPECT_TRUE(std::is_sorted(askew.widths.begin(), askew.widths.end() - 2));
    // The stretched ring: an ellipse 2 by 1.
    const dxf::Entity& ring = doc.entities[7];
    EXPECT_EQ(ring.kind, dxf::Kind::Ellipse);
    EXPECT_NEAR(ring.radius, 2, 1e-9);
    EXPECT_NEAR(ring.height, 1, 1e-9);
    EXPECT_NEAR(ring.cx, 10, 1e-9);

    // The layout the objects name, of A3 turned, with its block's line and
    // reference; then the paper space of the ENTITIES section as Layout2,
    // with its line and the viewport that is not the paper itself.
    ASSERT_EQ(doc.layouts.size(), 2u);
    const dxf::Layout& plan = doc.layouts[0];
    EXPECT_EQ(plan.name, "Plan");
    EXPECT_EQ(plan.paperWidth, 297);
    EXPECT_EQ(plan.paperHeight, 420);
    ASSERT_EQ(plan.entities.size(), 2u);
    EXPECT_EQ(plan.entities[0].kind, dxf::Kind::Line);
    EXPECT_EQ(plan.entities[1].kind, dxf::Kind::Circle);
    EXPECT_EQ(plan.entities[1].cx, 20);
    const dxf::Layout& active = doc.layouts[1];
    EXPECT_EQ(active.name, "Layout2");
    EXPECT_EQ(active.paperWidth, 0);
    ASSERT_EQ(active.entities.size(), 2u);
    const dxf::Entity& viewport = active.entities[1];
    EXPECT_EQ(viewport.kind, dxf::Kind::Viewport);
    EXPECT_TRUE(near(viewport.vertices[0], 50, 40));
    EXPECT_EQ(viewport.wrapWidth, 80);
    EXPECT_EQ(viewport.height, 60);
    EXPECT_EQ(viewport.cx, 10);
    EXPECT_EQ(viewport.cy, -5);
    EXPECT_EQ(viewport.radius, 120);
    EXPECT_EQ(viewport.rotationDeg, 30);
}

TEST(DxfReader, FilesThatAreNoAsciiDxfOrAreDamagedSaySo) {
    struct Case {
        std::string bytes;
        const char* error;
    };
    const Case cases[] = {
        {std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0", 25),
         "The file is a binary DXF file; only ASCII DXF files can be read."},
        {std::string("0\nSECTION\0\n", 11), "The file is no ASCII DXF file."},
        {"", "The file holds no DXF sections."},
        {"hello\nworld\n", "The DXF file is damaged (line 1)."},
        {Pairs({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}}) + "10\n", "The DXF file is damaged (line 7)."},
        {Section("ENTITIES", Pairs({{0, "LINE"}, {10, "1e999"}})), "The DXF file is damaged (line 8)."},
        {Section("ENTITIES", Pairs({{0, "POINT"}, {10, "abc"}})), "The DXF file is damaged (line 8)."},
        // Sections whole, but no EOF after them: the file may have been cut.
        {Section("ENTITIES", Pairs({{0, "POINT"}, {10, "1"}, {20, "2"}})), "The DXF file is damaged (line 13)."},
        {"0\n" + std::string(dxf::kMaxLineBytes + 1, 'x') + "\n", "The DXF file is damaged (line 2)."},
        // Numbers made of the file's pass the range of numbers: an ellipse's
        // major axis, a spline's Bezier pieces.
        {Section("ENTITIES",
                 Pairs({{0, "ELLIPSE"}, {10, "0"}, {20, "0"}, {11, "1.5e308"}, {21, "1.5e308"}, {40, "0.5"}})) +
             Pairs({{0, "EOF"}}),
         "The DXF file is damaged (line 5)."},
        {Section("ENTITIES", Pairs({{0, "SPLINE"},
                                    {71, "2"},
                                    {40, "0"},
                                    {40, "0"},
                                    {40, "0"},
                                    {40, "1"},
                                    {40, "1"},
                                    {40, "1"},
                                    {10, "-1e308"},
                                    {20, "0"},
                                    {10, "1e308"},
                                    {20, "0"},
                                    {10, "-1e308"},
                                    {20, "0"}})) +
             Pairs({{0, "EOF"}}),
         "The DXF file is damaged (line 5)."},
    };
    for (const Case& c : cases) {
        dxf::Document doc;
        std::string error;
        EXPECT_FALSE(dxf::ReadDxf(c.bytes.data(), c.bytes.size(), doc, error)) << c.error;
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(doc.entities.empty() && doc.layers.empty());
    }
    // Windows line ends and blanks around codes read the same.
    std::string crlf;
    for (char ch : Section("ENTITIES", Pairs({{0, "POINT"}, {10, "1"}, {20, "2"}})) + Pairs({{0, "EOF"}})) {
        if (ch == '\n') crlf += "\r";
        crlf += ch;
    }
    crlf.replace(0, 1, "  0");
    EXPECT_EQ(Read(crlf).entities.size(), 1u);
}

// Each read of a file of several pieces, and each growth of its buffer,
// failing in turn: the read says why and leaves the document empty.
TEST(DxfReader, FailedFileReadsSaySoAndLeaveTheDocumentEmpty) {
    std::string body;
    for (int i = 0; i < 3000; ++i) body += Pairs({{0, "POINT"}, {8, "0"}, {10, std::to_string(i).c_str()}, {20, "1"}});
    const std::string path = ::testing::TempDir() + "dxf_faults.dxf";
    std::ofstream(path, std::ios::binary) << Section("ENTITIES", body) + Pairs({{0, "EOF"}});
    for (IoFaultKind kind : {IoFaultKind::kTransfer, IoFaultKind::kBuffer}) {
        dxf::Document doc;
        std::string error;
        const uint64_t events = FeedFaults(
            kind,
            [&] {
                error.clear();
                return dxf::ReadDxfFile(path, doc, error);
            },
            [&](uint64_t n, bool ok, bool fired) {
                EXPECT_EQ(ok, !fired) << n;
                EXPECT_EQ(doc.entities.size(), ok ? 3000u : 0u) << n;
                if (!ok) {
                    EXPECT_TRUE(error == "The file cannot be opened." || error == "The file cannot be read." ||
                                error == "The DXF file is too large to read.")
                        << n << " " << error;
                }
            });
        // The file is read in pieces; the one buffer sized by what was read
        // is the document's list of entities.
        EXPECT_GT(events, kind == IoFaultKind::kTransfer ? 2u : 0u);
    }
    std::remove(path.c_str());
}

// What newer writers put in reads as the entities' own: a text in columns
// keeps its own groups (its column breaks new paragraphs), a dimension's
// picture moves by its clone offset and takes the dimension's linetype and
// weight where it is by block, the linetypes' element lengths (a text
// element left out, its gap kept), the layer's linetype and weight, the
// multiline with its style, the image with its definition's file, the 3D
// face's hidden edge, and the 3D solids left out, counted with the copies.
TEST(DxfReader, NewerGroupsReadAsTheirEntitiesOwn) {
    dxf::Document doc;
    std::string error;
    ASSERT_TRUE(dxf::ReadDxf(kModern.data(), kModern.size(), doc, error)) << error;
    EXPECT_EQ(doc.ltScale, 2);
    EXPECT_EQ(doc.celtScale, 0.5);
    ASSERT_EQ(doc.linetypes.size(), 2u);  // the layer's "gas" is "GAS"
    EXPECT_EQ(doc.linetypes[0].name, "DASHED");
    EXPECT_EQ(doc.linetypes[0].pattern, (std::vector<double>{0.5, -0.25}));
    EXPECT_EQ(doc.linetypes[1].pattern, (std::vector<double>{0.5, -0.2, -0.25}));
    EXPECT_TRUE(doc.linetypes[1].defined);
    ASSERT_EQ(doc.layers.size(), 1u);
    EXPECT_EQ(doc.layers[0].linetype, 1);
    EXPECT_EQ(doc.layers[0].lineweight, 35);
    const auto of = [&](dxf::Kind kind) {
        std::vector<const dxf::Entity*> out;
        for (const dxf::Entity& e : doc.entities)
            if (e.kind == kind) out.push_back(&e);
        return out;
    };
    const auto mtext = of(dxf::Kind::MText);
    ASSERT_EQ(mtext.size(), 1u);
    EXPECT_EQ(mtext[0]->height, 7.5);
    EXPECT_EQ(mtext[0]->wrapWidth, 80);
    EXPECT_EQ(mtext[0]->alignment, 6);  // top left
    EXPECT_EQ(mtext[0]->vertices[0].x, 210);
    EXPECT_EQ(mtext[0]->vertices[0].y, -10);
    EXPECT_EQ(mtext[0]->rotationDeg, 0);
    EXPECT_EQ(mtext[0]->text, "One\\PTwo\\\\N");
    const auto lines = of(dxf::Kind::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->layer, "PIPES");
    EXPECT_EQ(lines[0]->linetype, dxf::kLinetypeByLayer);
    EXPECT_EQ(lines[0]->linetypeScale, 3);
    EXPECT_EQ(lines[1]->vertices[0].x, 100);
    EXPECT_EQ(lines[1]->vertices[1].x, 110);
    EXPECT_EQ(lines[1]->vertices[1].y, 50);
    EXPECT_EQ(lines[1]->linetype, 0);
    EXPECT_EQ(lines[1]->lineweight, 50);
    const auto xlines = of(dxf::Kind::Xline), rays = of(dxf::Kind::Ray);
    ASSERT_EQ(xlines.size(), 1u);
    ASSERT_EQ(rays.size(), 1u);
    EXPECT_EQ(xlines[0]->vertices[1].y, 0.8);
    EXPECT_EQ(rays[0]->vertices[0].y, 4);
    const auto mlines = of(dxf::Kind::Mline);
    ASSERT_EQ(mlines.size(), 1u);
    EXPECT_EQ(mlines[0]->text, "TRIPLE");
    EXPECT_EQ(mlines[0]->alignment, 2);
    EXPECT_EQ(mlines[0]->widthFactor, 1.5);
    EXPECT_TRUE(mlines[0]->closed);
    ASSERT_EQ(mlines[0]->vertices.size(), 2u);
    EXPECT_EQ(mlines[0]->vertices[1].x, 40);
    ASSERT_EQ(doc.mlineStyles.size(), 1u);
    EXPECT_EQ(doc.mlineStyles[0].flags, 274);
    ASSERT_EQ(doc.mlineStyles[0].elements.size(), 3u);
    EXPECT_EQ(doc.mlineStyles[0].elements[1].colour, 2);
    EXPECT_EQ(doc.mlineStyles[0].elements[1].linetype, 0);
    EXPECT_EQ(doc.mlineStyles[0].elements[2].offset, -2);
    const auto images = of(dxf::Kind::Image);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]->text, "plans/site.png");
    ASSERT_EQ(images[0]->vertices.size(), 3u);
    EXPECT_NEAR(images[0]->vertices[1].x, 464, 1e-9);
    EXPECT_NEAR(images[0]->vertices[2].y, -264, 1e-9);
    const auto faces = of(dxf::Kind::Face);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0]->alignment, 2);
    EXPECT_EQ(doc.skipped, (std::vector<std::pair<std::string, uint64_t>>{{"3DSOLID", 5}}));
}

// Every prefix of each test drawing is refused; one that ends at a line
// boundary names the first line it lacks (the code line of a pair cut after
// its code).
TEST(DxfReader, CutFilesAreRefusedAtTheLineWhereTheyEnd) {
    for (const auto& [name, text] : kDrawings) {
        size_t lines = 0;
        for (size_t cut = 0; cut + 1 < text.size(); ++cut) {
            dxf::Document doc;
            std::string error;
            ASSERT_FALSE(dxf::ReadDxf(text.data(), cut, doc, error)) << name << " " << cut;
            EXPECT_TRUE(doc.entities.empty() && doc.layers.empty());
            if (cut > 0 && text[cut - 1] == '\n') ++lines;
            if (cut == 0) {
                EXPECT_EQ(error, "The file holds no DXF sections.");
            } else if (text[cut - 1] == '\n') {
                const size_t missing = lines % 2 == 0 ? lines + 1 : lines;
                EXPECT_EQ(error, "The DXF file is damaged (line " + std::to_string(missing) + ").")
                    << name << " " << cut;
            } else {
                EXPECT_EQ(error.rfind("The DXF file is damaged (line ", 0), 0u) << name << " " << cut << " " << error;
            }
        }
        // Without its last line feed the file is whole.
        EXPECT_EQ(Read(text.substr(0, text.size() - 1)).entities.size(), Read(text).entities.size());
    }
    // A small drawing cut after four entities of ENTITIES, at a group
    // boundary.
    const std::string cut = DataFile("cut-in-entities.dxf");
    ASSERT_EQ(cut.size(), 419u);
    dxf::Document doc;
    std::string error;
    EXPECT_FALSE(dxf::ReadDxf(cut.data(), cut.size(), doc, error));
    EXPECT_EQ(error, "The DXF file is damaged (line 105).");
}

// Numbers at the ends of their ranges: the smallest colour index reads; block
// scales whose product passes the largest number refuse the file at the
// reference that carries them, with nothing read.
TEST(DxfReader, NumbersAtTheEndsOfTheirRangesReadOrAreRefusedAtTheirLine) {
    const dxf::Document doc = Read(DataFile("layer-colour-min.dxf"));
    ASSERT_EQ(doc.layers.size(), 1u);
    EXPECT_EQ(doc.layers[0].colour, 7);
    EXPECT_TRUE(doc.layers[0].off);
    EXPECT_EQ(
        Read(Section("TABLES", Pairs({{0, "LAYER"}, {2, "A"}, {62, "-255"}})) + Pairs({{0, "EOF"}})).layers[0].colour,
        255);

    const std::string overflow = DataFile("insert-scale-overflow.dxf");
    ASSERT_FALSE(overflow.empty());
    dxf::Document refused;
    std::string error;
    EXPECT_FALSE(dxf::ReadDxf(overflow.data(), overflow.size(), refused, error));
    EXPECT_EQ(error, "The DXF file is damaged (line 29).");
    EXPECT_TRUE(refused.entities.empty());
    // One scale of 1e300 stays within range and reads.
    std::string one = overflow;
    one.replace(one.find("1e300\n42\n1e300"), 14, "1\n42\n1");
    const dxf::Document scaled = Read(one);
    ASSERT_EQ(scaled.entities.size(), 1u);
    EXPECT_EQ(scaled.entities[0].vertices[1].x, 1e300);
}

// Large files are refused before what they would build is built: a file of
// empty pairs, and references that fan out to texts of long lines.
TEST(DxfReader, LargeFilesAreRefusedBeforeTheyAreBuilt) {
    std::string pairs(size_t(78643200), '\n');
    for (size_t i = 0; i < pairs.size(); i += 3) pairs[i] = '1';
    const std::string path = ::testing::TempDir() + "dxf_empty_pairs.dxf";
    std::ofstream(path, std::ios::binary) << pairs;
    dxf::Document doc;
    std::string error;
    EXPECT_FALSE(dxf::ReadDxfFile(path, doc, error));
    EXPECT_EQ(error, "The DXF file is damaged (line 1).");
    EXPECT_FALSE(dxf::ReadDxf(pairs.data(), pairs.size(), doc, error));
    EXPECT_EQ(error, "The DXF file is damaged (line 1).");
    // Inside a section the pairs are read through to the end, which is cut.
    const std::string head = Pairs({{0, "SECTION"}, {2, "ENTITIES"}, {0, "POINT"}});
    std::ofstream(path, std::ios::binary) << head << pairs.substr(0, 3 * 1000000);
    EXPECT_FALSE(dxf::ReadDxfFile(path, doc, error));
    EXPECT_EQ(error, "The DXF file is damaged (line 2000007).");
    std::remove(path.c_str());

    // Levels of fan references of a block holding one text of 4,000
    // characters on a layer of as long a name.
    const std::string longText(4000, 'T'), longLayer(4000, 'L');
    const auto fanFile = [&](int levels, int fan) {
        std::string blocks =
            Pairs({{0, "BLOCK"}, {2, "B0"}, {0, "TEXT"}, {8, longLayer.c_str()}, {1, longText.c_str()}, {0, "ENDBLK"}});
        for (int level = 1; level <= levels; ++level) {
            blocks += Pairs({{0, "BLOCK"}, {2, ("B" + std::to_string(level)).c_str()}});
            for (int k = 0; k < fan; ++k)
                blocks += Pairs({{0, "INSERT"}, {2, ("B" + std::to_string(level - 1)).c_str()}});
            blocks += Pairs({{0, "ENDBLK"}});
        }
        return Section("BLOCKS", blocks) +
               Section("ENTITIES", Pairs({{0, "INSERT"}, {2, ("B" + std::to_string(levels)).c_str()}})) +
               Pairs({{0, "EOF"}});
    };
    const struct {
        int levels, fan;
        const char* error;
    } fans[] = {
        {6, 9, "The DXF file has too many entities."},
        {6, 8, "The DXF file holds more than the import may build."},
    };
    for (const auto& f : fans) {
        const std::string text = fanFile(f.levels, f.fan);
        EXPECT_LT(text.size(), 10000u);
        EXPECT_FALSE(dxf::ReadDxf(text.data(), text.size(), doc, error));
        EXPECT_EQ(error, f.error);
        EXPECT_TRUE(doc.entities.empty());
    }
    // Two levels build, each text on the long layer.
    const dxf::Document small = Read(fanFile(2, 8));
    ASSERT_EQ(small.entities.size(), 64u);
    EXPECT_EQ(small.entities[63].layer, longLayer);
    EXPECT_EQ(small.entities[63].text, longText);
}

// Each mutated drawing either reads or is refused with a reason and an empty
// document; among 3000 mutations of each, both happen.
TEST(DxfReader, MutatedFilesReadOrAreRefusedCleanly) {
    uint64_t salt = 0xD1F;
    for (const auto& [name, text] : kDrawings) {
        const std::vector<uint8_t> seed(text.begin(), text.end());
        int read = 0, refused = 0;
        FeedMutations(seed, salt++, 3000, [&](const std::vector<uint8_t>& bytes) {
            dxf::Document doc;
            std::string error;
            if (dxf::ReadDxf(reinterpret_cast<const char*>(bytes.data()), bytes.size(), doc, error)) {
                ++read;
            } else {
                ++refused;
                EXPECT_FALSE(error.empty()) << name;
                EXPECT_TRUE(doc.entities.empty()) << name;
                EXPECT_TRUE(doc.layers.empty()) << name;
            }
            FuzzDxfReader(bytes.data(), bytes.size());
        });
        EXPECT_GT(read, 0) << name;
        EXPECT_GT(refused, 0) << name;
    }
}

}  // namespace
