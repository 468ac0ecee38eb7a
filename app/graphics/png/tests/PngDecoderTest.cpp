// The PNG decoder on images the tests make: colour types, keys, palettes,
// filters, Adam7, chunk order, every error code, and mutated images.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "PngFixtures.h"
#include "graphics/png/PngDecoder.h"
#include "support/testing/ByteMutations.h"

// Checks the decoder through DecodePng on images assembled in memory. Rows of samples get filter
// bytes, are packed into a PNG by the fixtures and come back through Decode as a record and pixels
// to compare. Filtered and Adam7Scanlines do forwards what the decoder undoes, so a round trip
// must return the samples. Fixed, Dynamic and Zeros write deflate streams bit by bit, to reach
// particular inflate errors. The last two tests refuse buffers and feed mutated images, the
// mutated ones through FuzzPngDecoder, which traps when a success has the wrong number of pixel
// bytes.
int FuzzPngDecoder(const uint8_t* data, size_t size);

namespace {

using namespace png_fixtures;

// Keeps the record and the pixels of one call together, so a test can check the error first and
// then the output.
struct Decoded {
    PngInfo info;
    Bytes pixels;
};

Decoded Decode(const Bytes& png) {
    Decoded d;
    DecodePng(d.info, d.pixels, png.data(), png.size());
    return d;
}

// Rows of filter type 0.
Bytes Unfiltered(const std::vector<Bytes>& rows) {
    Bytes out;
    for (const Bytes& r : rows) {
        // The filter byte that the decoder expects in front of each row: a row of 10, 20, 30, 40
        // becomes 0, 10, 20, 30, 40.
        out.push_back(0);
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

TEST(PngDecoderTest, ColourTypesKeysAndPalettes) {
    // RGBA 8-bit is taken as it is.
    Decoded rgba = Decode(PngOfRows({}, Unfiltered({{10, 20, 30, 40}})));
    ASSERT_EQ(rgba.info.error, 0);
    EXPECT_EQ(rgba.pixels, (Bytes{10, 20, 30, 40}));

    // 16-bit RGB with a key: only the exact 16-bit match is transparent.
    const Bytes key = {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc};
    Bytes near = key;
    // Changes only the lowest bit of blue, 0xbc to 0xbd. The high bytes stay equal, so a
    // comparison of the 8-bit output could not tell the two pixels apart.
    near[5] ^= 1;
    Bytes row = key;
    row.insert(row.end(), near.begin(), near.end());
    Decoded rgb16 = Decode(PngOfRows({2, 1, 16, 2}, Unfiltered({row}), {Chunk("tRNS", key)}));
    ASSERT_EQ(rgb16.info.error, 0);
    EXPECT_TRUE(rgb16.info.keyDefined);
    EXPECT_EQ(rgb16.pixels, (Bytes{0x12, 0x56, 0x9a, 0, 0x12, 0x56, 0x9a, 255}));

    // 2-bit grey, key 1: samples 0 1 2 3 show 0 85 170 255, the 1 transparent.
    Decoded grey2 = Decode(PngOfRows({4, 1, 2, 0}, Unfiltered({{0b00011011}}), {Chunk("tRNS", {0, 1})}));
    ASSERT_EQ(grey2.info.error, 0);
    // Each sample is multiplied by 255 / 3 = 85. The key is the raw sample 1, not the shown value
    // 85.
    EXPECT_EQ(grey2.pixels, (Bytes{0, 0, 0, 255, 85, 85, 85, 0, 170, 170, 170, 255, 255, 255, 255, 255}));

    // 16-bit grey with a key, grey + alpha at 8 and 16 bits.
    Decoded grey16 =
        Decode(PngOfRows({2, 1, 16, 0}, Unfiltered({{0xAB, 0x01, 0xAB, 0x02}}), {Chunk("tRNS", {0xAB, 0x02})}));
    ASSERT_EQ(grey16.info.error, 0);
    // Both samples show 0xAB; only the second equals the key 0xAB02 in full.
    EXPECT_EQ(grey16.pixels, (Bytes{0xAB, 0xAB, 0xAB, 255, 0xAB, 0xAB, 0xAB, 0}));
    Decoded greyAlpha = Decode(PngOfRows({1, 2, 8, 4}, Unfiltered({{7, 8}, {9, 10}})));
    EXPECT_EQ(greyAlpha.pixels, (Bytes{7, 7, 7, 8, 9, 9, 9, 10}));
    Decoded greyAlpha16 = Decode(PngOfRows({1, 1, 16, 4}, Unfiltered({{7, 1, 8, 2}})));
    // The high bytes 7 and 8 are kept as grey and alpha, and the low bytes 1 and 2 are dropped.
    EXPECT_EQ(greyAlpha16.pixels, (Bytes{7, 7, 7, 8}));
    Decoded rgba16 = Decode(PngOfRows({1, 1, 16, 6}, Unfiltered({{1, 0, 2, 0, 3, 0, 4, 0}})));
    EXPECT_EQ(rgba16.pixels, (Bytes{1, 2, 3, 4}));

    // A palette of 4 with 3 alphas; 2-bit indices 3 2 1 0.
    const Bytes plte = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Decoded pal = Decode(
        PngOfRows({4, 1, 2, 3}, Unfiltered({{0b11100100}}), {Chunk("PLTE", plte), Chunk("tRNS", {100, 110, 120})}));
    ASSERT_EQ(pal.info.error, 0);
    // Four entries of four bytes, as the palette in the record holds the alphas too.
    ASSERT_EQ(pal.info.palette.size(), 16u);
    // Entry 3 has no alpha in the tRNS chunk and stays at 255.
    EXPECT_EQ(pal.pixels, (Bytes{10, 11, 12, 255, 7, 8, 9, 120, 4, 5, 6, 110, 1, 2, 3, 100}));
}

// Filters each row with its type (row index modulo 5), as an encoder would.
Bytes Filtered(const std::vector<Bytes>& rows, size_t bytewidth) {
    Bytes out;
    Bytes prev(rows[0].size(), 0);
    for (size_t y = 0; y < rows.size(); ++y) {
        const Bytes& r = rows[y];
        // Takes the filter types in turn, so at least five rows are needed to reach all of them.
        const int type = int(y % 5);
        out.push_back(uint8_t(type));
        for (size_t i = 0; i < r.size(); ++i) {
            // Left, above and upper left come from the unfiltered samples, the same bytes the
            // decoder has restored by the time it needs them. Outside the image they count as 0.
            const int a = i >= bytewidth ? r[i - bytewidth] : 0, b = prev[i],
                      c = i >= bytewidth ? prev[i - bytewidth] : 0;
            int predictor = 0;
            if (type == 1) predictor = a;
            if (type == 2) predictor = b;
            if (type == 3) predictor = (a + b) / 2;
            if (type == 4) {
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            // The difference wraps modulo 256: 3 - 10 is stored as 249, and the decoder's 249 + 10
            // = 259 comes back as 3.
            out.push_back(uint8_t(r[i] - predictor));
        }
        prev = r;
    }
    return out;
}

// The rows carry no filter byte, which Filtered adds. bytesPerPixel is 4 for 8-bit RGBA and 6 for
// 16-bit RGB.
std::vector<Bytes> NoiseRows(size_t width, size_t height, size_t bytesPerPixel, uint64_t seed) {
    MutationRng rng{seed};
    std::vector<Bytes> rows(height, Bytes(width * bytesPerPixel));
    for (Bytes& r : rows) {
        for (uint8_t& b : r) b = uint8_t(rng.Next());
    }
    return rows;
}

// For 8-bit RGBA the decoder's output is just the rows end to end, so this is the expected result
// itself.
Bytes Concat(const std::vector<Bytes>& rows) {
    Bytes out;
    for (const Bytes& r : rows) out.insert(out.end(), r.begin(), r.end());
    return out;
}

TEST(PngDecoderTest, FiltersSplitDataAndAncillaryChunks) {
    // Ten rows use each of the five filter types twice.
    const std::vector<Bytes> rows = NoiseRows(7, 10, 4, 5);
    const Bytes stream = Zlib(Filtered(rows, 4));
    Decoded one = Decode(Png({7, 10, 8, 6}, {Chunk("IDAT", stream)}));
    ASSERT_EQ(one.info.error, 0);
    EXPECT_EQ(one.pixels, Concat(rows));

    // Split over three IDAT chunks with a text chunk among them.
    const size_t third = stream.size() / 3;
    // The third is rounded down, so the last piece takes what is left over. The cuts fall wherever
    // the length puts them, without regard to the stream's contents.
    const Bytes a(stream.begin(), stream.begin() + long(third)),
        b(stream.begin() + long(third), stream.begin() + long(2 * third)),
        c(stream.begin() + long(2 * third), stream.end());
    // The text chunk has a lower-case first letter and is skipped; the empty IDAT adds nothing to
    // the joined data.
    Decoded split = Decode(Png({7, 10, 8, 6}, {Chunk("tEXt", {'a', 0, 'b'}), Chunk("IDAT", a), Chunk("IDAT", b),
                                               Chunk("IDAT", {}), Chunk("IDAT", c)}));
    ASSERT_EQ(split.info.error, 0);
    EXPECT_EQ(split.pixels, one.pixels);

    // 16-bit RGB: the filters work on bytes 6 apart.
    const std::vector<Bytes> rows16 = NoiseRows(3, 5, 6, 9);
    // Five rows, so each filter type is used once with its left neighbour six bytes back.
    Decoded rgb16 = Decode(PngOfRows({3, 5, 16, 2}, Filtered(rows16, 6)));
    ASSERT_EQ(rgb16.info.error, 0);
    Bytes expected;
    for (const Bytes& r : rows16) {
        // The high bytes of the three samples are at offsets 0, 2 and 4 of a pixel. Without a key,
        // alpha is 255.
        for (size_t x = 0; x < 3; ++x) expected.insert(expected.end(), {r[6 * x], r[6 * x + 2], r[6 * x + 4], 255});
    }
    EXPECT_EQ(rgb16.pixels, expected);
}

// The pixels of an Adam7 image: each pass's rows, filter 0, packed at bpp.
Bytes Adam7Scanlines(size_t w, size_t h, size_t bpp, const std::function<uint32_t(size_t, size_t)>& sample) {
    // The same starts and steps as in the decoder, but the rows come from walking the coordinates,
    // not from its formulas for the pass sizes. A wrong size there therefore shows up as misplaced
    // pixels.
    const size_t x0[7] = {0, 4, 0, 2, 0, 1, 0}, y0[7] = {0, 0, 4, 0, 2, 0, 1};
    const size_t dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
    Bytes out;
    for (int p = 0; p < 7; ++p) {
        for (size_t y = y0[p]; y < h; y += dy[p]) {
            // A pass that starts right of the image writes nothing, not even a filter byte.
            if (x0[p] >= w) break;
            out.push_back(0);
            size_t bits = 0;
            for (size_t x = x0[p]; x < w; x += dx[p], bits += bpp) {
                // Opens a new byte at each multiple of 8 bits. For pixels of whole bytes that is
                // each pixel, and the byte is taken off again before the sample goes in.
                if (bits % 8 == 0) out.push_back(0);
                if (bpp >= 8) {
                    out.pop_back();
                    // High byte first: at 24 bits k runs 2, 1, 0, so 0x55GGBB is written as red,
                    // green, blue.
                    for (size_t k = bpp / 8; k-- > 0;) out.push_back(uint8_t(sample(x, y) >> (8 * k)));
                } else {
                    // The leftmost sample goes into the highest bits: with 2 bits per sample the
                    // third one has bits = 4 and is shifted by 8 - 2 - 4 = 2.
                    out.back() = uint8_t(out.back() | sample(x, y) << (8 - bpp - bits % 8));
                }
            }
        }
    }
    return out;
}

TEST(PngDecoderTest, Adam7PlacesEveryPassItsPixels) {
    // 1 x 1: pass 1 alone.
    Decoded tiny = Decode(PngOfRows({1, 1, 8, 2, 1}, {0, 9, 8, 7}));
    ASSERT_EQ(tiny.info.error, 0);
    // The other passes are empty: 2, 4 and 6 have no columns and 3, 5 and 7 no rows. The data is
    // thus one filter byte and one pixel.
    EXPECT_EQ(tiny.pixels, (Bytes{9, 8, 7, 255}));

    // 13 x 11 RGB and 1-bit grey: every pixel from its pass.
    auto rgb = [](size_t x, size_t y) { return uint32_t(x * 16 + y) << 8 | uint32_t(x ^ y); };
    // Red is fixed at 0x55. Green is x * 16 + y, at most 12 * 16 + 10 = 202, so it differs for
    // each pixel and a failure shows where a pixel came from.
    Decoded big = Decode(PngOfRows({13, 11, 8, 2, 1}, Adam7Scanlines(13, 11, 24, [&](size_t x, size_t y) {
                                       return uint32_t(rgb(x, y)) | 0x550000u;
                                   })));
    // Has to stop the test on an error, because pixels is then empty and the loop below indexes
    // it.
    ASSERT_EQ(big.info.error, 0);
    for (size_t y = 0; y < 11; ++y) {
        for (size_t x = 0; x < 13; ++x) {
            const uint8_t* p = &big.pixels[(y * 13 + x) * 4];
            ASSERT_EQ(p[0], 0x55) << x << "," << y;
            ASSERT_EQ(p[1], uint8_t(x * 16 + y)) << x << "," << y;
            ASSERT_EQ(p[2], uint8_t(x ^ y)) << x << "," << y;
        }
    }
    auto bit = [](size_t x, size_t y) { return uint32_t((x * 7 + y * 3) % 5 == 0); };
    // At 1 bit the pass rows end within a byte, and the decoder must place single bits. A sample
    // of 1 shows as 255.
    Decoded mono = Decode(PngOfRows({13, 11, 1, 0, 1}, Adam7Scanlines(13, 11, 1, bit)));
    ASSERT_EQ(mono.info.error, 0);
    for (size_t y = 0; y < 11; ++y) {
        for (size_t x = 0; x < 13; ++x) ASSERT_EQ(mono.pixels[(y * 13 + x) * 4], bit(x, y) ? 255 : 0) << x << "," << y;
    }
}

// Deflate streams for the inflate's errors.
Bytes Fixed(const std::function<void(BitWriter&)>& body) {
    BitWriter w;
    w.Bits(1, 1);
    // Type 1, the fixed code, after the flag for the final block.
    w.Bits(1, 2);
    body(w);
    return w.Stream();
}

// A dynamic block whose code-length code gives 0, 16, 17 and 18 two bits
// each (codes 00, 01, 10, 11); 257 + 1 lengths follow.
Bytes Dynamic(const std::function<void(BitWriter&)>& lengths) {
    BitWriter w;
    w.Bits(1, 1);
    w.Bits(2, 2);
    w.Bits(0, 5);
    w.Bits(0, 5);
    // The three zeros stand for 257 literal lengths, 1 distance length and 4 code-length lengths.
    // Those four belong to 16, 17, 18 and 0, in the order of kCodeLengthOrder.
    w.Bits(0, 4);
    for (int i = 0; i < 4; ++i) w.Bits(2, 3);
    lengths(w);
    // Extra zero bits keep the data from running out, so a case meets its own error and not one
    // for missing bits.
    for (int i = 0; i < 4; ++i) w.Bits(0, 8);
    return w.Stream();
}

void Zeros(BitWriter& w, uint32_t count) {  // with code 18
    w.Code(3, 2);
    // Seven bits added to 11, so one call can write 11 to 138 zeros.
    w.Bits(count - 11, 7);
}

// The image needs only two bytes of output, and errors inside the stream come up before that size
// is checked.
Bytes WithStream(const Bytes& stream) { return Png({1, 1, 8, 0}, {Chunk("IDAT", stream)}); }

// The change is made in the finished file. The decoder does not check CRCs, so the altered byte
// alone decides the error. Byte 12 starts the type of the first chunk, and 24 to 28 are depth,
// colour type, compression, filter method and interlace.
Bytes Header(std::function<void(Bytes&)> change) {
    Bytes png = PngOfRows({1, 1, 8, 0}, {0, 0});
    change(png);
    return png;
}

TEST(PngDecoderTest, EveryErrorComesFromItsInput) {
    const Bytes good = PngOfRows({1, 1, 8, 0}, {0, 0});
    const Bytes idat = Chunk("IDAT", Zlib({0, 0}));
    // what names the case in a failure message, as all cases share one loop.
    const struct {
        const char* what;
        Bytes png;
        int error;
    } cases[] = {
        {"28 bytes", Bytes(good.begin(), good.begin() + 28), 27},
        {"signature", Header([](Bytes& p) { p[1] = 'Q'; }), 28},
        {"first chunk", Header([](Bytes& p) { p[12] = 'J'; }), 29},
        {"header and 29 bytes", Bytes(good.begin(), good.begin() + 29), 30},
        {"no IEND", Bytes(good.begin(), good.end() - 12), 30},
        {"colour type", Header([](Bytes& p) { p[25] = 5; }), 31},
        {"compression", Header([](Bytes& p) { p[26] = 1; }), 32},
        {"filter method", Header([](Bytes& p) { p[27] = 1; }), 33},
        {"interlace", Header([](Bytes& p) { p[28] = 2; }), 34},
        {"chunk past the input", Png({1, 1, 8, 0}, {Bytes{0, 0, 0, 200, 't', 'E', 'X', 't'}}), 35},
        {"filter type", PngOfRows({1, 1, 8, 0}, {5, 0}), 36},
        {"depth", Header([](Bytes& p) { p[24] = 4, p[25] = 2; }), 37},
        {"257 entries", Png({1, 1, 8, 3}, {Chunk("PLTE", Bytes(771, 0)), idat}), 38},
        {"tRNS before PLTE", Png({1, 1, 8, 3}, {Chunk("tRNS", {0}), Chunk("PLTE", {1, 2, 3}), idat}), 39},
        {"grey tRNS", Png({1, 1, 8, 0}, {Chunk("tRNS", {0, 0, 0}), idat}), 40},
        {"RGB tRNS", Png({1, 1, 8, 2}, {Chunk("tRNS", {0, 0}), idat}), 41},
        {"alpha tRNS", Png({1, 1, 8, 4}, {Chunk("tRNS", {0, 0}), idat}), 42},
        {"8-bit index", PngOfRows({1, 1, 8, 3}, {0, 1}, {Chunk("PLTE", {1, 2, 3})}), 46},
        {"1-bit index", PngOfRows({2, 1, 1, 3}, {0, 0x40}, {Chunk("PLTE", {1, 2, 3})}), 47},
        {"no IDAT", Png({1, 1, 8, 0}, {}), 53},
        {"length top bit", Png({1, 1, 8, 0}, {Bytes{0x80, 0, 0, 0, 'I', 'D', 'A', 'T', 0, 0, 0, 0}}), 63},
        {"critical chunk", Png({1, 1, 8, 0}, {Chunk("ABCD", {}), idat}), 69},
        {"second IHDR", Png({1, 1, 8, 0}, {Ihdr({}), idat}), 69},
        {"zlib check", WithStream({0x78, 0x02, 3, 0}), 24},
        {"zlib method", WithStream({0x79, 0x18, 3, 0}), 25},
        {"zlib window", WithStream({0x88, 0x1c, 3, 0}), 25},
        {"zlib dictionary", WithStream({0x78, 0xBB, 3, 0}), 26},
        {"fixed block cut", WithStream(Fixed([](BitWriter&) {})), 10},
        {"block type 3", WithStream({0x78, 0x01, 0x07}), 20},
        {"stored complement", WithStream({0x78, 0x01, 0x01, 1, 0, 0, 0, 9}), 21},
        {"stored past data", WithStream({0x78, 0x01, 0x01, 5, 0, 0xFA, 0xFF, 9}), 23},
        {"no block", WithStream({0x78, 0x01}), 52},
        {"stored header cut", WithStream({0x78, 0x01, 0x01, 1, 0}), 52},
        {"no final block", WithStream({0x78, 0x01, 0x00, 0, 0, 0xFF, 0xFF}), 52},
        {"dynamic header cut", WithStream({0x78, 0x01, 0x05, 0}), 49},
        {"code lengths cut", WithStream({0x78, 0x01, 0x05, 0xC0, 0x03, 0}), kPngErrorCodeLengthsPastData},
        {"leaves the tree", WithStream([] {
             BitWriter w;  // only symbol 0 has a code
             // Four code-length lengths: 0 for 16, 17 and 18, and 1 for symbol 0, whose code is
             // then the single bit 0. The 1 that follows matches no code.
             w.Bits(1, 1), w.Bits(2, 2), w.Bits(0, 14), w.Bits(0, 9), w.Bits(1, 3), w.Bits(1, 1), w.Bits(0, 32);
             return w.Stream();
         }()),
         11},
        {"over-full code", WithStream([] {
             BitWriter w;  // 16, 17 and 18 of length 1
             // One bit has room for two codes, so the third symbol finds its place taken.
             w.Bits(1, 1), w.Bits(2, 2), w.Bits(0, 14), w.Bits(1, 3), w.Bits(1, 3), w.Bits(1, 3), w.Bits(0, 3),
                 w.Bits(0, 32);
             return w.Stream();
         }()),
         55},
        {"repeat first", WithStream(Dynamic([](BitWriter& w) { w.Code(1, 2); })), kPngErrorRepeatWithoutLength},
        {"repeat past", WithStream(Dynamic([](BitWriter& w) {
             // One length and 138 + 118 zeros make 257 of the 258 lengths. A single place is left,
             // and the shortest repeat is 3.
             w.Code(0, 2), Zeros(w, 138), Zeros(w, 118), w.Code(1, 2), w.Bits(0, 2);
         })),
         13},
        {"zeros past", WithStream(Dynamic([](BitWriter& w) {
             // Again one place is left, this time for a run of at least 3 zeros by code 17.
             w.Code(0, 2), Zeros(w, 138), Zeros(w, 118), w.Code(2, 2), w.Bits(0, 3);
         })),
         14},
        {"long zeros past",
         WithStream(Dynamic([](BitWriter& w) { w.Code(0, 2), Zeros(w, 138), Zeros(w, 118), Zeros(w, 11); })), 15},
        {"end code unused", WithStream(Dynamic([](BitWriter& w) { Zeros(w, 138), Zeros(w, 120); })), 64},
        {"repeat bits cut", WithStream([] {
             BitWriter w;
             w.Bits(1, 1), w.Bits(2, 2), w.Bits(0, 14);
             for (int i = 0; i < 4; ++i) w.Bits(2, 3);
             // The header takes 3 + 14 + 12 = 29 bits, and the code and one more bit make 32, four
             // whole bytes. Symbol 18 needs seven bits after its code and finds one.
             w.Code(3, 2), w.Bits(0, 1);
             return w.Stream();
         }()),
         50},
        {"length bits cut", WithStream(Fixed([](BitWriter& w) {
             // The count of six matters: 3 header bits, six codes of 9 and one of 7 make 64 bits,
             // so no padding is left to serve as the extra bit. 0x190 is the 9-bit code of literal
             // 144, and the code here is that of 200.
             for (int i = 0; i < 6; ++i) w.Code(0x190 + 200 - 144, 9);
             // The 7-bit codes start at 0 for symbol 256. Symbol 265 is the first length with an
             // extra bit.
             w.Code(265 - 256, 7);
         })),
         51},
        {"distance 30",
         WithStream(Fixed([](BitWriter& w) { w.Code(0x30 + 'A', 8), w.Code(1, 7), w.Code(30, 5), w.Bits(0, 16); })),
         18},
        {"distance before output", WithStream(Fixed([](BitWriter& w) { w.Code(1, 7), w.Code(0, 5), w.Bits(0, 16); })),
         kPngErrorDistanceBeforeOutput},
        {"rows short", PngOfRows({1, 2, 8, 0}, {0, 0}), kPngErrorShortData},
        {"data too long", PngOfRows({1, 1, 8, 0}, Bytes(2 + kMaxPngInflateSlack + 1, 0)), kPngErrorTooMuchData},
        {"width 0", PngOfRows({0, 1, 8, 0}, {0}), kPngErrorImageSize},
        {"too many pixels", PngOfRows({1u << 13, (1u << 13) + 1, 8, 0}, {0}), kPngErrorImageSize},
        {"palette of 4 bytes", Png({1, 1, 8, 3}, {Chunk("PLTE", {1, 2, 3, 4}), idat}), kPngErrorPaletteLength},
    };
    for (const auto& c : cases) {
        Decoded d = Decode(c.png);
        // Does not stop the loop, so one wrong case leaves the others to be checked.
        EXPECT_EQ(d.info.error, c.error) << c.what;
    }
    PngInfo info;
    Bytes pixels;
    // A null pointer with a size and a valid pointer with size 0 give the same error. Both calls
    // reuse info and pixels, which DecodePng resets.
    DecodePng(info, pixels, nullptr, 100);
    EXPECT_EQ(info.error, 48);
    DecodePng(info, pixels, good.data(), 0);
    EXPECT_EQ(info.error, 48);

    // The header's size stays when a later step fails.
    Decoded late = Decode(PngOfRows({3, 2, 8, 0}, {0, 0}));
    // Two rows of 1 + 3 bytes need 8, and the stream holds 2.
    EXPECT_EQ(late.info.error, kPngErrorShortData);
    EXPECT_EQ(late.info.width, 3u);
    EXPECT_EQ(late.info.height, 2u);
}

// Each buffer the decoder grows refused in turn (an interlaced image and one
// of several data chunks): the decode fails with kPngErrorNoMemory and no
// pixels, and the runs with every buffer decode the image.
TEST(PngDecoderTest, RefusedBuffersFailTheDecodeWithoutPixels) {
    const Bytes rows = Filtered(NoiseRows(9, 7, 4, 4), 4);
    const Bytes stream = Zlib(rows, 9);
    const size_t third = stream.size() / 3;
    // The first image takes the Adam7 path with its extra buffer; the second makes the joined data
    // grow more than once.
    const Bytes images[] = {
        PngOfRows({5, 4, 2, 3, 1}, Adam7Scanlines(5, 4, 2, [](size_t x, size_t y) { return uint32_t(x + y) % 3; }),
                  {Chunk("PLTE", {1, 2, 3, 4, 5, 6, 7, 8, 9})}),
        Png({9, 7, 8, 6}, {Chunk("IDAT", Bytes(stream.begin(), stream.begin() + long(third))),
                           Chunk("IDAT", Bytes(stream.begin() + long(third), stream.end()))}),
    };
    for (const Bytes& png : images) {
        // The decode without refused buffers gives the pixels that the successful runs are
        // compared with.
        const Decoded whole = Decode(png);
        ASSERT_EQ(whole.info.error, 0);
        Decoded d;
        const uint64_t events = FeedFaults(
            IoFaultKind::kBuffer,
            [&] {
                // d is shared by reference, so the check that follows sees the result of this run.
                d = Decode(png);
                return d.info.error == 0;
            },
            [&](uint64_t n, bool ok, bool fired) {
                // A refused buffer must fail the decode, and without one it must succeed; neither
                // may be hidden.
                EXPECT_EQ(ok, !fired) << n;
                EXPECT_EQ(d.info.error, ok ? 0 : kPngErrorNoMemory) << n;
                EXPECT_EQ(d.pixels, ok ? whole.pixels : Bytes()) << n;
            });
        // Joining the data, reserving the inflate's output and sizing the pixels already make
        // three.
        EXPECT_GE(events, 3u);
    }
}

TEST(PngDecoderTest, MutatedImagesDecodeOrFailWithinTheirBytes) {
    const std::vector<Bytes> seeds = {
        PngOfRows({5, 4, 2, 3, 1}, Adam7Scanlines(5, 4, 2, [](size_t x, size_t y) { return uint32_t(x + y) % 3; }),
                  {Chunk("PLTE", {1, 2, 3, 4, 5, 6, 7, 8, 9}), Chunk("tRNS", {0, 128})}),
        PngOfRows({6, 5, 16, 2}, Filtered(NoiseRows(6, 5, 6, 3), 6), {Chunk("tRNS", {0, 1, 0, 2, 0, 3})}),
        Png({9, 7, 8, 6}, {Chunk("IDAT", Zlib(Filtered(NoiseRows(9, 7, 4, 4), 4), 9))}),
        WithStream(Zlib(Bytes(2, 0), 0)),
    };
    uint64_t salt = 1;
    for (const Bytes& seed : seeds) {
        // A seed that failed to decode would leave its mutations stuck at the same early error.
        ASSERT_EQ(Decode(seed).info.error, 0);
        // Each seed gets its own salt. The return value is not looked at: errors are allowed for
        // mutated images, and a wrong size on success traps.
        FeedMutations(seed, salt++, 3000, [](const Bytes& m) { FuzzPngDecoder(m.data(), m.size()); });
    }
}

}  // namespace
