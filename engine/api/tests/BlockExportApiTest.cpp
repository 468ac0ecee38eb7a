// The exported block pictures: the packed bitmap's size and header, the
// handle check, and the SVG text kept until the host takes it.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CreateTestSupport.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/raster/ImageLibrary.h"
#include "support/testing/LocaleScope.h"

namespace {

class BlockExportApi : public DrawingWindowTest {
protected:
    void SetUp() override {
        DrawingWindowTest::SetUp();
        AddLine(model, {0, 0}, {100, 50});
    }
};

int32_t Le32(const std::vector<char>& b, size_t at) {
    int32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

uint64_t Fnv1a(const std::vector<char>& bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : bytes) h = (h ^ uint8_t(c)) * 0x100000001b3ull;
    return h;
}

std::vector<char> FileBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The BMP file is the file header followed by the packed bitmap the memory
// export gives, and its bytes are those the export wrote before it streamed
// its rows (lines, a filled circle, an arc and wide and coloured polylines,
// a width whose rows are padded and one whose rows are not).
TEST_F(BlockExportApi, BmpFileIsTheFileHeaderAndThePackedBitmap) {
    for (int i = 0; i < 40; ++i) AddLine(model, {i * 2.5, 0}, {100 - i * 1.5, 50 - i * 0.7});
    drBlockAddCircle(model, 30, 25, 12, 1);
    DrHandle arc = drBlockAddArc(model, 70, 20, 15, 0.3, 2.5);
    ASSERT_EQ(drPropPutInt(arc, DR_PROP_COLOR_INDEX, 1), 1);
    drPlineAddVer2(nullptr, nullptr, 5, 45, 0.4, 3, 1);
    drPlineAddVer2(nullptr, nullptr, 60, 45, 0, 0, 0);
    DrHandle wide = drBlockAddPolyline(model, 0, 0, 0);
    ASSERT_EQ(drPropPutInt(wide, DR_PROP_COLOR_INDEX, 3), 1);
    const std::string file = std::string(::testing::TempDir()) + "block-export.bmp";
    const std::u16string name(file.begin(), file.end());
    struct Case {
        int32_t width, height;
        uint64_t hash;
    };
    for (const Case& c : {Case{2000, 1500, 0xfa47f74a4bd45167ull}, Case{301, 0, 0x5db2c607a6168ea5ull}}) {
        SCOPED_TRACE(c.width);
        ASSERT_EQ(drBlockRasterize(model, name.c_str(), -2, -2, 102, 52, c.width, c.height), 1);
        const std::vector<char> bytes = FileBytes(file);
        const int32_t size = drBlockRasterizeMem(model, nullptr, -2, -2, 102, 52, c.width, c.height);
        ASSERT_GT(size, 40);
        std::vector<char> packed(static_cast<size_t>(size));
        ASSERT_EQ(drBlockRasterizeMem(model, packed.data(), -2, -2, 102, 52, c.width, c.height), size);
        ASSERT_EQ(bytes.size(), 14 + packed.size());
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(Le32(bytes, 2), int32_t(bytes.size()));
        EXPECT_EQ(Le32(bytes, 6), 0);
        EXPECT_EQ(Le32(bytes, 10), 54);
        EXPECT_TRUE(std::equal(packed.begin(), packed.end(), bytes.begin() + 14));
        // Not one colour: the entities are drawn.
        EXPECT_NE(std::count(bytes.begin() + 54, bytes.end(), bytes[54]), std::ptrdiff_t(bytes.size() - 54));
        EXPECT_EQ(Fnv1a(bytes), c.hash) << std::hex << Fnv1a(bytes);
    }
    std::remove(file.c_str());
}

TEST_F(BlockExportApi, PackedBitmapSizeThenBytes) {
    // 100 x 50 pixels: rows of 300 bytes (already a multiple of 4).
    const int32_t size = drBlockRasterizeMem(model, nullptr, 0, 0, 100, 50, 100, 0);
    ASSERT_EQ(size, 40 + 300 * 50);
    EXPECT_EQ(drGetErrorCode(), 0);
    std::vector<char> bytes(size_t(size), 0);
    ASSERT_EQ(drBlockRasterizeMem(model, bytes.data(), 0, 0, 100, 50, 100, 0), size);
    EXPECT_EQ(Le32(bytes, 0), 40);
    EXPECT_EQ(Le32(bytes, 4), 100);
    EXPECT_EQ(Le32(bytes, 8), 50);

    int notABlock = 0;
    EXPECT_EQ(drBlockRasterizeMem(&notABlock, nullptr, 0, 0, 100, 50, 100, 0), 0);
    EXPECT_EQ(drGetErrorCode(), 1);
    EXPECT_EQ(drBlockRasterize(&notABlock, u"x.bmp", 0, 0, 100, 50, 100, 0), 0);
    EXPECT_EQ(drGetErrorCode(), 1);
}

// A block picture or SVG file that cannot be written (a full disk: a link
// to /dev/full) answers 0 with DR_ERR_SAVE and says why, naming the file.
TEST_F(BlockExportApi, AFileThatCannotBeWrittenFailsAndSaysWhy) {
    const std::string folder = ::testing::TempDir();
    for (const char* name : {"full-block.bmp", "full-block.png", "full-block.svg"}) {
        SCOPED_TRACE(name);
        const std::string file = folder + name;
        if (file.ends_with(".png") && !IsImageLibraryLoaded()) continue;
        std::remove(file.c_str());
        ASSERT_EQ(::symlink("/dev/full", file.c_str()), 0);
        const std::u16string wide(file.begin(), file.end());
        const bool svg = file.ends_with(".svg");
        EXPECT_EQ(svg ? drBlockRasterizeKWRenM(model, file.c_str(), 0, 0, 100, 50, 200, 0, 10, 1, 1.0)
                      : drBlockRasterize(model, wide.c_str(), 0, 0, 100, 50, 200, 0),
                  0);
        EXPECT_EQ(drGetErrorCode(), DR_ERR_SAVE);
        EXPECT_EQ(std::u16string(drGetErrorStr()),
                  u"The file \"" + wide + u"\" could not be written. No space left on device.");
        std::remove(file.c_str());
    }
    ASSERT_GT(drBlockRasterizeKWRenM(model, "Do_Not_Save", 0, 0, 100, 50, 200, 0, 10, 1, 1.0), 0);
    EXPECT_EQ(drGetErrorCode(), 0);
}

TEST_F(BlockExportApi, SvgTextIsKeptUntilTaken) {
    ASSERT_GT(drBlockRasterizeKWRenM(model, "Do_Not_Save", 0, 0, 100, 50, 200, 0, 10, 1, 1.0), 0);
    const int32_t needed = drBlockGetSVGText(nullptr);
    ASSERT_GT(needed, 1);
    std::vector<char> text(size_t(needed), 'x');
    EXPECT_EQ(drBlockGetSVGText(text.data()), 1);
    EXPECT_EQ(text.back(), '\0');
    EXPECT_NE(std::string(text.data()).find("<svg"), std::string::npos);
    EXPECT_EQ(drBlockGetSVGText(nullptr), 1);  // taken: only the NUL is left
}

// Fractional coordinates give the same SVG text, with points, under a locale
// with a decimal comma as under "C".
TEST_F(BlockExportApi, SvgTextIsTheSameUnderEveryLocale) {
    AddLine(model, {0.5, 0.25}, {33.3, 12.75});
    const auto svg = [&] {
        EXPECT_GT(drBlockRasterizeKWRenM(model, "Do_Not_Save", 0, 0, 100, 50, 333, 0, 10, 1, 0.75), 0);
        std::vector<char> text(size_t(std::max(drBlockGetSVGText(nullptr), 1)));
        drBlockGetSVGText(text.data());
        return std::string(text.data());
    };
    const std::string reference = svg();
    ASSERT_NE(reference.find("<svg"), std::string::npos);
    ASSERT_NE(reference.find('.'), std::string::npos);
    for (const char* name : kCommaLocales) {
        LocaleScope locale(name);
        ASSERT_TRUE(locale.ok()) << name << " is missing: run scripts/deps.sh";
        EXPECT_EQ(svg(), reference) << name;
    }
}

// A bulged polyline on a fresh drawing, pictured over its extents: the first
// call sees the same regenerated extents as the next ones, so a host that
// allocates what the size query answered gets exactly that many bytes, each
// time the same.
TEST_F(BlockExportApi, SameArgumentsGiveTheSameSizeAndPixels) {
    DrHandle fresh = drCreateDrawing();
    DrHandle block = drDrwGetFirstObject(fresh, DR_TABLE_BLOCK);
    drPlineAddVer2(nullptr, nullptr, 0, 0, 1.0, 0, 0);
    drPlineAddVer2(nullptr, nullptr, 200, 0, 0, 0, 0);
    ASSERT_NE(drBlockAddPolyline(block, 0, 0, 0), nullptr);
    std::vector<char> first;
    for (int call = 0; call < 3; ++call) {
        SCOPED_TRACE(call);
        const int32_t size = drBlockRasterizeMem(block, nullptr, 0, 0, 0, 0, 400, 0);
        ASSERT_GT(size, 40);
        std::vector<char> bytes(static_cast<size_t>(size));
        ASSERT_EQ(drBlockRasterizeMem(block, bytes.data(), 0, 0, 0, 0, 400, 0), size);
        if (call == 0) first = bytes;
        EXPECT_EQ(bytes, first);
    }
    // A half circle of radius 100 below its chord: 400 x about 200 pixels.
    EXPECT_EQ(Le32(first, 4), 400);
    EXPECT_NEAR(Le32(first, 8), 200, 2);
    drDeleteDrawing(fresh);
}

// When the block grows between the size query and the buffer call, the
// buffer call writes nothing rather than more than the host allocated.
TEST_F(BlockExportApi, BufferCallNeverWritesMoreThanTheQueryAnswered) {
    const int32_t size = drBlockRasterizeMem(model, nullptr, 0, 0, 0, 0, 100, 0);
    ASSERT_GT(size, 40);
    AddLine(model, {0, 0}, {0, 500});
    std::vector<char> bytes(size_t(size), 0x5a);
    EXPECT_EQ(drBlockRasterizeMem(model, bytes.data(), 0, 0, 0, 0, 100, 0), 0);
    EXPECT_EQ(bytes, std::vector<char>(size_t(size), 0x5a));
    // Asked again, the size is the grown picture's, and it is written.
    const int32_t grown = drBlockRasterizeMem(model, nullptr, 0, 0, 0, 0, 100, 0);
    ASSERT_GT(grown, size);
    bytes.assign(size_t(grown), 0);
    EXPECT_EQ(drBlockRasterizeMem(model, bytes.data(), 0, 0, 0, 0, 100, 0), grown);
}
