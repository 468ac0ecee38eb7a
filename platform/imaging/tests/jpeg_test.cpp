// JPEG from memory: a picture written by stb_image_write comes back with its
// size and colours; bytes that are no JPEG, damaged bytes (the fixtures, every
// cut of a good file) and a header that declares a picture beyond the limits
// give an empty picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "imaging/imaging.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

// A 32 x 16 JPEG: red on the left half, blue on the right.
std::vector<std::uint8_t> TwoColourJpeg() {
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool left = x < 16;
            rgb.insert(rgb.end(), {std::uint8_t(left ? 220 : 20), 30, std::uint8_t(left ? 40 : 210)});
        }
    std::vector<std::uint8_t> out;
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
            bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &out, 32, 16, 3, rgb.data(), 95);
    return out;
}

bool Near(std::uint32_t pixel, std::uint32_t expected) {
    for (int shift : {0, 8, 16, 24})
        if (std::abs(int((pixel >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 12) return false;
    return true;
}

TEST(Jpeg, DecodesSizeAndColoursOpaque) {
    const os::imaging::Picture p = os::imaging::DecodeJpeg(TwoColourJpeg());
    ASSERT_EQ(p.width, 32);
    ASSERT_EQ(p.height, 16);
    EXPECT_TRUE(Near(p.At(4, 8), 0xFFDC1E28u)) << std::hex << p.At(4, 8);
    EXPECT_TRUE(Near(p.At(28, 8), 0xFF141ED2u)) << std::hex << p.At(28, 8);
}

TEST(Jpeg, ForeignDamagedAndOversizedBytesGiveNoPicture) {
    const std::vector<std::uint8_t> good = TwoColourJpeg();
    std::vector<std::uint8_t> oversized = good;  // the same bytes, a larger frame
    // The frame header (SOF0: FF C0, length, precision, height, width).
    for (std::size_t i = 0; i + 8 < oversized.size(); ++i)
        if (oversized[i] == 0xFF && oversized[i + 1] == 0xC0) {
            oversized[i + 5] = 0x4E, oversized[i + 6] = 0x20;  // height 20000
            oversized[i + 7] = 0x4E, oversized[i + 8] = 0x20;  // width 20000
            break;
        }
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0};
    std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + 20);
    for (const std::vector<std::uint8_t>* bytes : {&oversized, &png, &headerOnly})
        EXPECT_TRUE(os::imaging::DecodeJpeg(*bytes).Empty());
    EXPECT_TRUE(os::imaging::DecodeJpeg({}).Empty());
}

std::vector<std::uint8_t> Fixture(const std::string& name) {
    std::ifstream in(std::string(FERRO_IMAGING_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A Huffman table declaring 260 codes (a table holds at most 256), and a
// greyscale scan whose data ends in a marker before its blocks are complete.
TEST(Jpeg, DamagedFixturesGiveNoPicture) {
    for (const char* name : {"huffman-table-of-260-codes.jpg", "scan-cut-by-a-marker.jpg"}) {
        const std::vector<std::uint8_t> bytes = Fixture(name);
        ASSERT_GT(bytes.size(), 200u) << name;
        EXPECT_TRUE(os::imaging::DecodeJpeg(bytes).Empty()) << name;
    }
}

TEST(Jpeg, EveryCutOfAGoodFileGivesNoPicture) {
    const std::vector<std::uint8_t> good = TwoColourJpeg();
    ASSERT_FALSE(os::imaging::DecodeJpeg(good).Empty());
    for (std::size_t n = 1; n < good.size(); ++n)
        EXPECT_TRUE(os::imaging::DecodeJpeg(std::span(good.data(), n)).Empty()) << n;
}

}  // namespace
