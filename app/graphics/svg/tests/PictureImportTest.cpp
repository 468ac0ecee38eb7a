// SVG rasterising, the saved PNG file and the per-thread byte buffer.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/IoFile.h"
#include "graphics/svg/PictureImport.h"
#include "support/testing/ByteMutations.h"

namespace {

namespace fs = std::filesystem;

// Runs RasterizeSvg once with stdout captured, so a test can check the pixels, the reported size
// and the printed message together. The sizes start at -1 to show whether the call wrote them at
// all. The text is taken by value because RasterizeSvg wants a writable char*.
struct Raster {
    std::uint8_t* pixels = nullptr;
    int width = -1, height = -1;
    std::string out;
    Raster(std::string svg, float scale = 1.0f) {
        ::testing::internal::CaptureStdout();
        pixels = RasterizeSvg(svg.data(), &width, &height, scale);
        out = ::testing::internal::GetCapturedStdout();
    }
    // The buffer comes from calloc, so it goes back through free; after a refused picture the
    // pointer is null, which free accepts.
    ~Raster() { std::free(pixels); }
    // Needs non-null pixels and a point inside the picture, so tests assert the pointer first.
    // Rows are packed without padding: in a picture 200 wide, (10, 10) starts at byte (10 * 200 +
    // 10) * 4 = 8040. Ints make a failed comparison print numbers instead of characters.
    std::vector<int> At(int x, int y) const {
        const std::uint8_t* p = pixels + (size_t(y) * size_t(width) + size_t(x)) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

TEST(SvgRasterTest, RootSizeTruncatedAndPixelsUnpremultiplied) {
    const Raster r(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200.7\" height=\"80.2px\">"
        "<rect x=\"0\" y=\"0\" width=\"100\" height=\"80.2\" fill=\"#ff0000\"/>"
        "<rect x=\"100\" y=\"0\" width=\"50\" height=\"40\" fill=\"#0000ff\" fill-opacity=\"0.5\"/></svg>");
    ASSERT_NE(r.pixels, nullptr);
    EXPECT_EQ(r.width, 200);
    EXPECT_EQ(r.height, 80);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.At(10, 10), (std::vector<int>{255, 0, 0, 255}));
    // A point in the half-opaque blue rectangle, which spans x 100 to 150 and y 0 to 40. Were the
    // colour still multiplied by alpha, blue would read about 128.
    const std::vector<int> half = r.At(120, 10);
    EXPECT_EQ(half[2], 255);  // not premultiplied
    // Half of 255 is 127.5, so either neighbouring value is accepted.
    EXPECT_NEAR(half[3], 128, 1);
    EXPECT_EQ(r.At(180, 70), (std::vector<int>{0, 0, 0, 0}));
    // The picture beside the test program, for a look.
    QImage(r.pixels, r.width, r.height, r.width * 4, QImage::Format_RGBA8888)
        .save(QString::fromStdString((fs::read_symlink("/proc/self/exe").parent_path() / "svg-raster.png").string()));
}

// Text needs Qt's fonts: under the headless back-end the layer makes the
// application they need, and the text is drawn where it stands.
TEST(SvgRasterTest, TextIsDrawnUnderTheHeadlessBackEnd) {
    const Raster r(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"80\" height=\"40\">"
        "<text x=\"4\" y=\"24\" font-family=\"DejaVu Sans\" font-size=\"20\">Text</text></svg>");
    ASSERT_NE(r.pixels, nullptr) << r.out;
    // The baseline is at y = 24 and the word has no descenders, so its ink belongs in rows 4 to
    // 29. Only pixels more than half opaque count, which leaves out faint edges; the conditional
    // picks the counter that the comparison's 0 or 1 is added to.
    int inked = 0, outside = 0;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) (y >= 4 && y < 30 ? inked : outside) += r.At(x, y)[3] > 128;
    EXPECT_GT(inked, 40);
    EXPECT_EQ(outside, 0);
}

TEST(SvgRasterTest, UnitsViewBoxesScalesAndFailures) {
    // Physical units at 300 dpi; a view box where the size is missing.
    const Raster mm("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"25.4mm\" height=\"1in\"/>");
    // Sizes are truncated, not rounded, so a conversion landing just under 300 would show up here
    // as 299.
    EXPECT_EQ(mm.width, 300);
    EXPECT_EQ(mm.height, 300);
    const Raster box("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64.9 32\"/>");
    EXPECT_EQ(box.width, 64);
    EXPECT_EQ(box.height, 32);
    // Scale 2 keeps the buffer's size and draws the picture twice as large.
    const Raster twice(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
        "<rect width=\"30\" height=\"30\" fill=\"#00ff00\"/></svg>",
        2.0f);
    ASSERT_NE(twice.pixels, nullptr);
    EXPECT_EQ(twice.width, 100);
    // The 30-unit square now reaches 60, so (50, 50) is inside it and (70, 70) is outside.
    EXPECT_EQ(twice.At(50, 50), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(twice.At(70, 70)[3], 0);

    // The reader stops on a parse error before any root element, so the size outputs are never
    // reached.
    const Raster bad("this is no svg <");
    EXPECT_EQ(bad.pixels, nullptr);
    EXPECT_EQ(bad.out, "Could not open SVG image.\n");
    EXPECT_EQ(bad.width, -1);  // left unchanged
    // Well-formed XML whose first element is not svg is refused too.
    const Raster other("<html xmlns=\"http://www.w3.org/1999/xhtml\"/>");
    EXPECT_EQ(other.pixels, nullptr);
    EXPECT_EQ(other.out, "Could not open SVG image.\n");
    // 1e14 pixels exceed the limit, though each side alone is an acceptable int. The size is
    // stored before the buffer is requested, so the width is reported even with null pixels.
    const Raster huge("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1e7\" height=\"1e7\"/>");
    EXPECT_EQ(huge.pixels, nullptr);
    EXPECT_EQ(huge.out, "Could not alloc image buffer.\n");
    EXPECT_EQ(huge.width, 10000000);
}

TEST(SavedPngTest, WrittenOnlyIntoAnExistingFolderAndDecodedBack) {
    const fs::path data = fs::path(::testing::TempDir()) / "media_png_data";
    fs::remove_all(data);
    fs::create_directories(data);
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the string that getenv returned; afterwards the
    // old pointer only tells whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", data.c_str(), 1);

    std::vector<std::uint8_t> pixels(3 * 2 * 4);
    // All 24 bytes differ, from 0 to 230, so a swapped channel, pixel or row cannot go unnoticed
    // after decoding.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint8_t(i * 10);
    // The SVG_Saved folder is missing, and the writer must fail without creating it or its parent.
    EXPECT_EQ(WritePngFile(3, 2, pixels.data(), 12), 0);
    EXPECT_FALSE(fs::exists(data / "Ferrolux"));
    fs::create_directories(data / "Ferrolux" / "SVG_Saved");
    EXPECT_EQ(WritePngFile(3, 2, pixels.data(), 12), 1);
    ASSERT_EQ(SavedPngPath(), (data / "Ferrolux/SVG_Saved/NanoSVG_Save_Do3161_Sample_RZT19012021.png").string());

    std::string bytes;
    {
        std::FILE* f = std::fopen(SavedPngPath().c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
        std::fclose(f);
    }
    std::vector<std::uint8_t> back;
    int w = 0, h = 0;
    // The size leaves out the zero that StringToByteBuffer appends. Its pointer holds only until
    // this thread's next call, which is long enough for the decoder.
    EXPECT_EQ(DecodePngToRgba(back, &w, &h, StringToByteBuffer(bytes), bytes.size()), 0);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(back, pixels);
    EXPECT_EQ(WritePngFile(3, 2, pixels.data(), 8), 0);  // a stride shorter than a row

    // Each write failing in turn keeps the picture saved before.
    const std::string before = bytes;
    // The reversed bytes make a different picture, so the file's content tells whether the old or
    // the new one is in place.
    std::vector<std::uint8_t> other(pixels.rbegin(), pixels.rend());
    FeedFaults(
        IoFaultKind::kTransfer, [&] { return WritePngFile(3, 2, other.data(), 12) == 1; },
        [&](uint64_t n, bool ok, bool fired) {
            // The write may succeed only in a run where no fault fired, and neither outcome may
            // leave a temporary file behind.
            EXPECT_EQ(ok, !fired) << n;
            EXPECT_TRUE(TemporaryFilesBeside(SavedPngPath()).empty()) << n;
            std::ifstream in(SavedPngPath(), std::ios::binary);
            const std::string now{std::istreambuf_iterator<char>(in), {}};
            if (ok) {
                EXPECT_NE(now, before) << n;
            } else {
                EXPECT_EQ(now, before) << n;
            }
            // Puts the first picture back so that each run starts from the same file.
            std::ofstream(SavedPngPath(), std::ios::binary) << before;
        });

    // An unset variable has to be unset again, since setting it to an empty string would leave a
    // different environment.
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    fs::remove_all(data);
}

TEST(SavedPngTest, SvgPictureIsWrittenThreeTimesAsLargeAndHugeOnesRefused) {
    const fs::path data = fs::path(::testing::TempDir()) / "media_svg_png";
    fs::remove_all(data);
    fs::create_directories(data / "Ferrolux" / "SVG_Saved");
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    // Returns the printed text and hands the result back through the pointer, so one call yields
    // both.
    const auto run = [](std::string svg, bool* written) {
        ::testing::internal::CaptureStdout();
        *written = SvgFileToPngDemo(svg.data());
        return ::testing::internal::GetCapturedStdout();
    };

    bool written = false;
    // 1 in is 96 px here: a 0.5 in square is 48 px, written 144 x 144.
    EXPECT_EQ(run("<svg xmlns='http://www.w3.org/2000/svg' width='0.5in' height='0.5in'>"
                  "<rect width='100%' height='100%' fill='#ff0000'/></svg>",
                  &written),
              "rasterizing image 48 x 48\nwriting svg.png\n");
    EXPECT_TRUE(written);
    QImage png(QString::fromStdString(SavedPngPath()));
    EXPECT_EQ(png.size(), QSize(144, 144));
    // QImage::pixel gives alpha, red, green, blue from the top byte down, so this is opaque red.
    EXPECT_EQ(png.pixel(70, 70), 0xFFFF0000u);
    // Removed so that the last check proves neither refused picture wrote a file.
    fs::remove(SavedPngPath());
    // Enlarged three times it would be more than 2^26 pixels.
    EXPECT_EQ(run("<svg xmlns='http://www.w3.org/2000/svg' width='3000' height='3000'/>", &written),
              "Could not alloc image buffer.\n");
    // 9000 x 9000 is 81,000,000 pixels against 67,108,864 allowed, while the unscaled 9,000,000
    // would fit. The limit therefore applies to the enlarged size.
    EXPECT_FALSE(written);
    EXPECT_EQ(run("no svg", &written), "Could not open SVG image.\n");
    EXPECT_FALSE(fs::exists(SavedPngPath()));

    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    fs::remove_all(data);
}

TEST(ByteBufferTest, OnePerThreadEndedByAZero) {
    const std::uint8_t* empty = StringToByteBuffer("");
    // Must be read before the next call on this thread, which refills the same buffer.
    EXPECT_EQ(empty[0], 0);
    // The explicit length keeps the zero in the middle, which a plain literal would end at. Four
    // bytes are then compared to include the added one.
    const std::uint8_t* mine = StringToByteBuffer(std::string("a\0b", 3));
    EXPECT_EQ(std::vector<int>(mine, mine + 4), (std::vector<int>{'a', 0, 'b', 0}));
    std::thread([] { EXPECT_EQ(StringToByteBuffer("xyz")[3], 0); }).join();
    EXPECT_EQ(mine[2], 'b');  // another thread's call leaves this one's alone
}

}  // namespace
