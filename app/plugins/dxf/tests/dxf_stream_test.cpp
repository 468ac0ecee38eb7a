// Model space made while the file is read is the drawing of the file read
// whole: the same records, entities and ids, byte for byte in the native
// image, also for files that name records after the entities that come
// after them (which the import reads again whole), and the reader hands a
// sink what it would have held, with the same errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DraftelCore.h"
#include "DxfDrawings.h"
#include "DxfImport.h"
#include "DxfReader.h"

namespace {

using namespace dxf_test;

// Widens byte by byte with no decoding, so only ASCII text comes through as the same text; a path
// with other characters would name another file.
std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Writes the bytes unchanged ("wb" keeps line ends as they are) and returns the path in the UTF-16
// form the import takes. A second call with the same name replaces the file, so whatever reads it
// must be done by then.
std::u16string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = testing::TempDir() + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return Wide(path);
}

// The native image of a drawing imported into a cleared one, as the engine
// hands an import, and the import's message; the drawing's random id left out.
struct Imported {
    bool ok = false;
    std::u16string message;
    std::vector<unsigned char> image;
};

// Each call makes and deletes its own drawing, so nothing of one import can reach the next; stream
// is the one thing that differs between the two imports a test compares.
Imported Import(const std::u16string& path, bool stream) {
    DrHandle drawing = drCreateDrawing();
    drDrwNew(drawing, path.c_str(), nullptr);
    // Zeroed, so an import that writes no message gives an empty string.
    char16_t message[dxf::kMessageCapacity] = {};
    Imported out;
    out.ok = dxf::ImportDxfFile(drawing, path.c_str(), nullptr, message, stream);
    out.message = message;
    // Must come before the save: the id is part of the image, and two imports of one file would
    // otherwise differ in it.
    drPropPutStr(drawing, 3001, u"1");  // the drawing's id
    // The first save, with no buffer, only gives the size; the second fills the buffer made to
    // that size.
    out.image.resize(size_t(drDrwSaveMem(drawing, nullptr, 0)));
    drDrwSaveMem(drawing, out.image.data(), out.image.size());
    drDeleteDrawing(drawing);
    return out;
}

// Names the layer WALLS without defining it; only kDashed brings a record for that layer.
const std::string kLine = Pairs({{0, "LINE"}, {8, "WALLS"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}});
const std::string kPoint = Pairs({{0, "POINT"}, {8, "0"}, {10, "2"}, {20, "3"}});
// Group 67 with the value 1 puts the point in paper space, so it is no part of model space.
const std::string kPaperPoint = Pairs({{0, "POINT"}, {67, "1"}, {10, "2"}, {20, "3"}});
// A header variable for the whole drawing, not a property of one point, which is why the cases
// below move it before and after the points.
const std::string kPointMode = Section("HEADER", Pairs({{9, "$PDMODE"}, {70, "34"}}));
// The layer WALLS draws with DASHED, a dash of 0.5 and a gap of 0.25, so the order of the records
// matters twice: linetype before layer, and layer before the lines on it.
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
    for (const char* name : {"drawn.dxf", "modern.dxf", "clones.dxf", "layer-colour-min.dxf"})
        files.push_back({name, DataFile(name)});
    const std::string lines = kLine + kLine + kLine;
    // Each case puts something an entity depends on in an awkward place. In "layers after the
    // entities", the three lines name WALLS before the record that gives it colour 3 and DASHED
    // has been read, so entities made by then cannot have used it.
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
        // Both imports read the same path, so the path cannot make the images differ, and both are
        // done before the next round overwrites the file.
        const Imported held = Import(path, false), streamed = Import(path, true);
        // Without this, two imports that fail alike would pass as equal.
        EXPECT_TRUE(held.ok) << name;
        EXPECT_EQ(streamed.ok, held.ok) << name;
        EXPECT_EQ(streamed.message, held.message) << name;
        EXPECT_EQ(streamed.image, held.image) << name;
    }
}

// A sink that takes the first limit entities, noting how many layers the
// document had at each.
class Sink : public dxf::EntitySink {
public:
    explicit Sink(size_t limit) : limit_(limit) {}
    // Once full it refuses every further entity, since taken no longer grows; a limit of 0 refuses
    // from the first. A refused entity is not kept here, and the test expects to find it in the
    // document.
    bool Take(const dxf::Document& doc, const dxf::Entity& e) override {
        if (taken.size() == limit_) return false;
        // No entity may be held in the document before one the sink still takes, or the order of
        // the file would be lost.
        EXPECT_TRUE(doc.entities.empty());
        taken.push_back(e);
        return true;
    }
    // Copies, so they can be compared after the read has ended.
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

// Keeps the order, so comparing two lists also checks the sequence of the entities, and a failure
// prints readable text.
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
        // Refusing all, taking one, and taking up to 1000. With three entities and a limit of 1,
        // the sink has the first and the document the other two.
        for (const size_t limit : {size_t(0), size_t(1), size_t(1000)}) {
            dxf::Document doc;
            Sink sink(limit);
            ASSERT_TRUE(dxf::ReadDxf(bytes.data(), bytes.size(), doc, error, &sink)) << name;
            // The sink's entities go first because it takes from the start of the file; joined
            // with the rest they must give the whole list, none lost or doubled.
            std::vector<std::string> both = Describe(sink.taken);
            for (const std::string& e : Describe(doc.entities)) both.push_back(e);
            EXPECT_EQ(both, Describe(whole.entities)) << name << " " << limit;
            // Records stay with the document whether or not a sink takes the entities; only their
            // number is compared.
            EXPECT_EQ(doc.layers.size(), whole.layers.size()) << name;
            EXPECT_EQ(doc.linetypes.size(), whole.linetypes.size()) << name;
            EXPECT_EQ(doc.layouts.size(), whole.layouts.size()) << name;
        }
    }
    // Files whose read must fail, with the same error text with and without a sink.
    for (const char* name : {"cut-in-entities.dxf", "insert-scale-overflow.dxf"}) {
        const std::string bytes = DataFile(name);
        dxf::Document doc;
        std::string held, streamed;
        EXPECT_FALSE(dxf::ReadDxf(bytes.data(), bytes.size(), doc, held));
        Sink sink(1000);
        // Reads into the document the first read has used; entities left in it would fail the
        // sink's check at its first Take.
        EXPECT_FALSE(dxf::ReadDxf(bytes.data(), bytes.size(), doc, streamed, &sink));
        EXPECT_EQ(streamed, held) << name;
        // Two empty errors would be equal too, so the text itself must be there.
        EXPECT_FALSE(held.empty()) << name;
    }
}

}  // namespace
