// The entity library's file readers and writers with each transfer of the
// file (and each buffer a reader sizes by what it read) failing in turn: a
// failed read answers failure and leaves nothing half loaded, a failed save
// keeps the old file byte for byte and leaves no temporary file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/testing/ByteMutations.h"
#include "database/entity/DrDbBlock.h"
#include "entities/civil/DrDbPtArray.h"
#include "entities/civil/DrDbRPlan.h"
#include "entities/fonts/CWvFont.h"
#include "entities/fonts/DrFontCatalogue.h"
#include "entities/hatch/DrHatchPattern.h"
#include "entities/ops/ShapefileImport.h"
#include "entities/raster/CWvDib.h"
#include "entities/tests/EntitiesFixture.h"
#include "fonts/FontImageBuilder.h"
#include "sys/tests/temp_folder.h"

namespace {

// Widens char by char without decoding, which is right for the ASCII names and paths used here.
std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Binary mode keeps the line ends as given, including the mixed ones of the font map. The stream
// is a temporary, so the file is closed before the function returns.
void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A main shapefile of two point records.
std::string TwoPointShapefile() {
    // The header takes 100 bytes; fields not set below stay zero.
    std::string bytes(100, '\0');
    const auto be32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = char(v >> (24 - 8 * i));
    };
    be32(0, 9994);
    // The length counts 16-bit words, not bytes: 100 + 2 * 28 = 156 bytes give 78.
    be32(24, (100 + 2 * 28) / 2);
    // The header mixes byte orders: from here on the values are little-endian, so E8 03 is 1000.
    bytes[28] = char(0xE8);
    bytes[29] = 0x03;
    bytes[32] = 1;
    for (uint32_t n = 1; n <= 2; ++n) {
        // A record is an 8-byte big-endian header and 20 bytes of content: a 4-byte type and two
        // doubles. The content length is again in words, so 10 stands for 20 bytes.
        std::string record(28, '\0');
        record[3] = char(n);
        record[7] = 10;  // 20 bytes of content
        record[8] = 1;
        // The points are (1, 2) and (2, 4). They start at 12, after the header and the type, and
        // are copied in the host's byte order, which must be little-endian to match the format.
        const double xy[2] = {double(n), 2.0 * n};
        std::memcpy(record.data() + 12, xy, sizeof xy);
        bytes += record;
    }
    return bytes;
}

class FileFaultsTest : public EntitiesFixture {
protected:
    void SetUp() override { block = std::make_unique<DrDbBlock>(&drawing, kBlockModel); }
    void TearDown() override {
        // Destroys the block while the fixture's drawing it refers to still exists.
        block.reset();
        // The replacement fonts live in the global catalogue, so they would otherwise carry over
        // into the next test.
        ClearReplacementFonts();
    }
    std::string Path(const char* name) const { return (temp / name).string(); }

    os::testing::TempFolder temp;
    std::unique_ptr<DrDbBlock> block;
};

// One reader under test. The kind chooses what is made to fail, and check receives the number of
// the run and the answer read gave in it.
struct ReaderCase {
    const char* what;
    IoFaultKind kind;
    std::function<bool()> read;                 // answers whether it read the file
    std::function<void(uint64_t, bool)> check;  // what a run with that answer left
};

TEST_F(FileFaultsTest, FailedReadsAnswerFailureAndLoadNothing) {
    const std::string pattern = Path("faults.pat");
    WriteFile(pattern, "; ours\n*GRID,grid\n0, 0,0, 0,1\n90, 0,0, 0,1\n*NEXT,n\n0, 0,0, 0,2\n");
    std::vector<char16_t> text(200);
    std::u16string patternText;
    // A read without faults first, to record the text that each successful run below has to
    // reproduce.
    ASSERT_TRUE(ReadHatchPattern(Wide(pattern).c_str(), u"GRID", text.data(), text.size()));
    patternText = text.data();

    const std::string points = Path("points.txt");
    std::string grid;
    // A 5 by 5 grid with the index as height; i = 7 gives the line "2 1 7".
    for (int i = 0; i < 25; ++i)
        grid += std::to_string(i % 5) + " " + std::to_string(i / 5) + " " + std::to_string(i) + "\n";
    WriteFile(points, grid);
    const std::string oldPoints = Path("old.txt");
    // The cases capture this pointer by reference, because the loop below puts a new array in its
    // place before each run.
    DrDbPtArray* array = DrDbPtArray::Create(block.get());
    block->AddEntity(array);

    const std::string shapes = Path("two.shp");
    WriteFile(shapes, TwoPointShapefile());

    TestFontImage image;
    image.name = "faultfont";
    image.glyphs = {LineGlyph(u'A', 600, 700), LineGlyph(u'C', 500, 650), LineGlyph(u'E', 400, 500)};
    const std::vector<uint8_t> fontBytes = image.Build();
    const std::string font = Path("fault.drf");
    WriteFile(font, std::string(fontBytes.begin(), fontBytes.end()));
    CWvFont loaded;

    const std::string map = Path("fonts.fmp");
    WriteFile(map, "Helv;Arial\nTms Rmn;Times New Roman\r\nCourier;Mono\n");

    const ReaderCase cases[] = {
        {"hatch pattern", IoFaultKind::kTransfer,
         [&] { return ReadHatchPattern(Wide(pattern).c_str(), u"GRID", text.data(), text.size()); },
         [&](uint64_t n, bool ok) { EXPECT_EQ(std::u16string(text.data()), ok ? patternText : u"") << n; }},
        {"points array", IoFaultKind::kTransfer,
         [&] {
             // Set before each load, so that a failed one can be seen to leave the former path in
             // place.
             array->SetPath(Wide(oldPoints).c_str());
             return array->LoadPoints(Wide(points).c_str(), nullptr);
         },
         [&](uint64_t n, bool ok) {
             EXPECT_EQ(array->GetPointCount(), ok ? 25u : 0u) << n;
             EXPECT_EQ(array->IsLoaded(), ok) << n;
             EXPECT_EQ(std::u16string(array->GetPath()), Wide(ok ? points : oldPoints)) << n;
         }},
        {"shapefile", IoFaultKind::kTransfer,
         [&] { return ImportShapefile(block.get(), Wide(shapes).c_str(), nullptr) == 2; },
         [&](uint64_t n, bool ok) {
             // The array plus the two points on success, the array alone on failure: a first point
             // read before the fault must not remain.
             EXPECT_EQ(block->CountEntities(), ok ? 3 : 1) << n;  // the points array stays
         }},
        {"shapefile buffer", IoFaultKind::kBuffer,
         [&] { return ImportShapefile(block.get(), Wide(shapes).c_str(), nullptr) == 2; },
         [&](uint64_t n, bool ok) { EXPECT_EQ(block->CountEntities(), ok ? 3 : 1) << n; }},
        {"stroke font at once", IoFaultKind::kTransfer, [&] { return loaded.LoadFromFile(Wide(font), true); },
         [&](uint64_t n, bool ok) {
             // The font object is shared by the runs and the font cases, so an empty index after a
             // failure also means that nothing of an earlier load is left.
             EXPECT_EQ(loaded.Index().size(), ok ? 3u : 0u) << n;
             EXPECT_FALSE(loaded.IsFileOpen()) << n;
             if (ok) {
                 EXPECT_NE(loaded.GetGlyph(u'E', false), nullptr) << n;
             }
         }},
        {"stroke font index", IoFaultKind::kBuffer, [&] { return loaded.LoadFromFile(Wide(font), true); },
         [&](uint64_t n, bool ok) { EXPECT_EQ(loaded.Index().size(), ok ? 3u : 0u) << n; }},
        // A glyph whose read on demand failed is missing for now and read at
        // the next lookup.
        {"stroke font on demand", IoFaultKind::kTransfer,
         [&] { return loaded.LoadFromFile(Wide(font), false) && loaded.GetGlyph(u'C', false) != nullptr; },
         [&](uint64_t n, bool ok) {
             // An open file after a failure means that the index was read and just the glyph's own
             // read failed. The same lookup must then succeed, so the failure may not be
             // remembered as a missing glyph.
             if (!ok && loaded.IsFileOpen()) {
                 ASSERT_NE(loaded.GetGlyph(u'C', false), nullptr) << n;
             }
             if (loaded.IsFileOpen()) {
                 EXPECT_DOUBLE_EQ(loaded.GetGlyph(u'C', false)->m_inkWidth, 0.5) << n;
             }
         }},
        {"stroke font name", IoFaultKind::kTransfer,
         [&] {
             std::u16string name;
             return ReadFontFileName(Wide(font), name) && name == u"faultfont";
         },
         [](uint64_t, bool) {}},
        {"font map", IoFaultKind::kTransfer, [&] { return ReadReplacementMap(Wide(map)); },
         [&](uint64_t n, bool ok) { EXPECT_EQ(DrFontCatalogue::Get().m_replacements.GetCount(), ok ? 3 : 0) << n; }},
    };
    for (const ReaderCase& c : cases) {
        const uint64_t events = FeedFaults(
            c.kind,
            [&] {
                // Each run starts from a block holding one fresh array, which the counts in the
                // checks rely on.
                block->DeleteEntities();
                block->AddEntity(array = DrDbPtArray::Create(block.get()));
                return c.read();
            },
            [&](uint64_t n, bool ok, bool fired) {
                // A run must fail exactly when its fault fired: a success would hide the fault,
                // and a failure without one would be a broken reader.
                EXPECT_EQ(ok, !fired) << c.what << " " << n;
                c.check(n, ok);
            });
        // Without a single event no fault was tried, and the case would pass without testing
        // anything.
        EXPECT_GT(events, 0u) << c.what;
    }
}

// The path must name the very file that save writes, as that is where the old content is placed
// and looked for.
struct WriterCase {
    const char* what;
    std::string path;
    std::function<bool()> save;
};

TEST_F(FileFaultsTest, FailedSavesKeepTheOldFileWhole) {
    DrDbRPlan* plan = AddRPlan(block.get());
    for (CGePoint p : {CGePoint{0, 0}, CGePoint{100, 0}, CGePoint{100, 100}}) plan->AddVertex(p);
    CWvDib picture;
    ASSERT_TRUE(picture.Create(5, 3, 24, nullptr, true));
    const std::string map = Path("map.fmp");
    WriteFile(map, "Old;Font\n");
    // WriteReplacementMap takes no path, so the map is read from this file first and the save is
    // expected to go back to it. The added font gives it something new to write.
    ASSERT_TRUE(ReadReplacementMap(Wide(map)));
    AddReplacementFont(u"New", u"Face");

    const WriterCase cases[] = {
        {"road plan", Path("plan.csv"), [&] { return plan->WriteCSV(Wide(Path("plan.csv")).c_str()); }},
        {"bitmap", Path("picture.bmp"), [&] { return picture.SaveBmpFile(Wide(Path("picture.bmp")).c_str()); }},
        {"font map", map, [] { return WriteReplacementMap(); }},
    };
    const std::string old = "the old file\n";
    for (const WriterCase& c : cases) {
        // The content handed back must differ from the old text, which shows that the save does
        // replace the file once it gets through.
        EXPECT_NE(FeedWriteFaults(IoFaultKind::kTransfer, c.path, old, c.save), old) << c.what;
    }
}

}  // namespace
