// What the exported raster pictures show a user: the arcs of bulged
// polyline segments, the bands of wide segments, and small texts drawn as
// glyphs, checked by the pixels drawn.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CreateTestSupport.h"
#include "entities/fonts/DrFontCatalogue.h"

namespace {

// A packed 24-bit picture of the rectangle (x1, y1)-(x2, y2), read by world
// points.
struct Picture {
    double x1 = 0, y2 = 0, unit = 1;
    int32_t width = 0, height = 0;
    std::vector<uint8_t> bytes;

    uint32_t At(int px, int py) const {
        if (px < 0 || py < 0 || px >= width || py >= height) return 0;
        const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
        const uint8_t* p = bytes.data() + 40 + size_t(height - 1 - py) * stride + size_t(px) * 3;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    }
    // Ink within one pixel of the world point: any pixel unlike the corner.
    bool Inked(double x, double y) const {
        const int px = int((x - x1) / unit), py = int((y2 - y) / unit);
        const uint32_t background = At(0, 0);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (At(px + dx, py + dy) != background) return true;
        return false;
    }
    int InkCount() const {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) n += At(x, y) != At(0, 0);
        return n;
    }
};

class RasterPicture : public CreateApiTest {
protected:
    void SetUp() override {
        DrFontCatalogue::Get().Init();
        ASSERT_TRUE(LoadBuiltInFonts());
        CreateApiTest::SetUp();
    }
    // (x1, y1)-(x2, y2) at `width` pixels across.
    Picture Render(double x1, double y1, double x2, double y2, int32_t width) {
        Picture p;
        p.x1 = x1;
        p.y2 = y2;
        p.unit = (x2 - x1) / width;
        const int32_t size = drBlockRasterizeMem(model, nullptr, x1, y1, x2, y2, width, 0);
        EXPECT_GT(size, 40);
        if (size <= 40) return p;
        p.bytes.resize(size_t(size));
        drBlockRasterizeMem(model, p.bytes.data(), x1, y1, x2, y2, width, 0);
        std::memcpy(&p.width, p.bytes.data() + 4, 4);
        std::memcpy(&p.height, p.bytes.data() + 8, 4);
        if (const char* folder = std::getenv("RASTER_PICTURE_DIR")) {
            const std::string name = std::string(folder) + "/" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bmp";
            const std::u16string wide(name.begin(), name.end());
            drBlockRasterize(model, wide.c_str(), x1, y1, x2, y2, width, 0);
        }
        return p;
    }
};

}  // namespace

TEST_F(RasterPicture, BulgedSegmentsAreDrawnAsArcs) {
    // A half-bulge from (10, 25) to (90, 25): the arc sags 20 below the
    // chord, through (50, 5).
    drPlineAddVer2(nullptr, nullptr, 10, 25, 0.5, 0, 0);
    drPlineAddVer2(nullptr, nullptr, 90, 25, 0, 0, 0);
    ASSERT_NE(drBlockAddPolyline(model, 0, 0, 0), nullptr);
    const Picture p = Render(0, 0, 100, 50, 400);
    EXPECT_TRUE(p.Inked(50, 5));
    EXPECT_TRUE(p.Inked(10, 25));
    EXPECT_FALSE(p.Inked(50, 25));
}

TEST_F(RasterPicture, WideSegmentsAreFilledBands) {
    // Widths of 6 given per vertex about y = 40, a constant width of 6 about
    // y = 25, and a taper from 2 to 10 about y = 10.
    drPlineAddVer2(nullptr, nullptr, 10, 40, 0, 6, 6);
    drPlineAddVer2(nullptr, nullptr, 90, 40, 0, 6, 6);
    ASSERT_NE(drBlockAddPolyline(model, 0, 0, 0), nullptr);
    drPlineAddVer(nullptr, nullptr, 10, 25);
    drPlineAddVer(nullptr, nullptr, 90, 25);
    DrHandle constant = drBlockAddPolyline(model, 0, 0, 0);
    ASSERT_EQ(drPropPutFloat(constant, 5305, 6.0), 1);
    drPlineAddVer2(nullptr, nullptr, 10, 10, 0, 2, 10);
    drPlineAddVer2(nullptr, nullptr, 90, 10, 0, 0, 0);
    ASSERT_NE(drBlockAddPolyline(model, 0, 0, 0), nullptr);
    // A constant width of 4 along an arc from (10, 60) to (90, 60) that
    // rises 10 above the chord.
    drPlineAddVer2(nullptr, nullptr, 10, 60, -0.25, 0, 0);
    drPlineAddVer2(nullptr, nullptr, 90, 60, 0, 0, 0);
    DrHandle arc = drBlockAddPolyline(model, 0, 0, 0);
    ASSERT_EQ(drPropPutFloat(arc, 5305, 4.0), 1);
    const Picture p = Render(0, 0, 100, 75, 400);
    for (double y : {40.0, 25.0}) {
        EXPECT_TRUE(p.Inked(50, y + 2)) << y;
        EXPECT_TRUE(p.Inked(50, y - 2)) << y;
        EXPECT_FALSE(p.Inked(50, y + 4.5)) << y;
        EXPECT_FALSE(p.Inked(50, y - 4.5)) << y;
    }
    EXPECT_TRUE(p.Inked(80, 13.5));   // 9.2 wide at x = 80
    EXPECT_FALSE(p.Inked(20, 13.5));  // 2.8 wide at x = 20
    EXPECT_TRUE(p.Inked(50, 71.5));
    EXPECT_TRUE(p.Inked(50, 68.5));
    EXPECT_FALSE(p.Inked(50, 73.5));
    EXPECT_FALSE(p.Inked(50, 60));  // no chord
}

TEST_F(RasterPicture, TextsJustAboveTheBoxHeightAreDrawnAsGlyphs) {
    // Attribute definitions "L" of 7.6, 8.4 and 9 pixels at 4 pixels per
    // unit. A box has ink at the top right corner of its ink; the glyph
    // "L" has none there.
    struct Case {
        double pixels;
        bool box;
    };
    const Case cases[] = {{7.6, true}, {8.4, false}, {9.0, false}};
    double x = 10;
    for (const Case& c : cases) {
        ASSERT_NE(drBlockAddAttDef(model, 0, u"L", u"", u"", x, 10, 0, c.pixels / 4, 1, 0, 0), nullptr);
        x += 30;
    }
    const Picture p = Render(0, 0, 100, 25, 400);
    x = 10;
    for (const Case& c : cases) {
        int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
        const int x0 = int(x * 4) - 4, x1 = int(x * 4) + 40, y0 = 60 - 20, y1 = 60 + 4;
        for (int py = y0; py <= y1; ++py)
            for (int px = x0; px <= x1; ++px)
                if (p.At(px, py) != p.At(0, 0)) {
                    left = std::min(left, px), right = std::max(right, px);
                    top = std::min(top, py), bottom = std::max(bottom, py);
                }
        ASSERT_GE(right, 0) << c.pixels;
        EXPECT_NEAR(bottom - top + 1, c.pixels, 1.5) << c.pixels;
        EXPECT_EQ(p.At(right, top) != p.At(0, 0), c.box) << c.pixels;
        x += 30;
    }
}
