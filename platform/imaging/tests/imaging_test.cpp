// The picture effects on small pictures: the pixel combination's cases, the
// 60 % blend of an opaque picture over another, emboss and the raised frame.
#include <gtest/gtest.h>

#include "imaging/imaging.h"

namespace {

using os::imaging::Picture;

Picture Filled(int w, int h, std::uint32_t pixel) { return Picture{w, h, std::vector<std::uint32_t>(std::size_t(w * h), pixel)}; }

TEST(Imaging, CombinePixelCases) {
    struct Case {
        std::uint32_t destination, source, expected;
    };
    const Case cases[] = {
        {0x00123456, 0x00654321, 0x00FFFFFF},  // both transparent: white, alpha 0
        {0xFF102030, 0x00FFFFFF, 0xFF102030},  // transparent source keeps the destination
        {0x00102030, 0x80405060, 0x80405060},  // transparent destination takes the source
        {0xFF102030, 0xFF405060, 0xFF405060},  // opaque source
        // 60 % of 0xC8 over 40 % of 0x64 and so on: ws = 153 x 255, wd = 102 x 255.
        {0xFF640000, 0x99C80032, 0xFFA0001E},
    };
    for (const Case& c : cases) EXPECT_EQ(os::imaging::CombinePixel(c.destination, c.source), c.expected) << std::hex << c.source;
}

TEST(Imaging, BlendGivesSixtyPercentOfAnOpaquePictureOverTheOverlapOnly) {
    Picture a = Filled(3, 2, 0xFF000000 | (100 << 16) | (0 << 8) | 250);
    const Picture b = Filled(2, 3, 0xFF000000 | (200 << 16) | (50 << 8) | 0);
    os::imaging::BlendInto(a, b, 60);
    EXPECT_EQ(a.At(0, 0), 0xFF000000u | (160u << 16) | (30u << 8) | 100u);  // 0.6 B + 0.4 A per channel
    EXPECT_EQ(a.At(1, 1), a.At(0, 0));
    EXPECT_EQ(a.At(2, 0), 0xFF000000u | (100u << 16) | 250u) << "outside B's width";
    Picture empty;
    os::imaging::BlendInto(empty, b, 60);
    EXPECT_TRUE(empty.Empty());
}

TEST(Imaging, EmbossGreysFlatAreasAndMarksEdges) {
    Picture p = Filled(4, 4, 0xFF808080);
    for (int y = 0; y < 4; ++y) p.At(3, y) = 0xFFC0C0C0;  // a brighter right column
    os::imaging::Emboss(p);
    EXPECT_EQ(p.At(0, 0), 0xFF808080u) << "flat: mid grey";
    EXPECT_EQ(p.At(2, 1), 0xFFC0C0C0u) << "brighter below right: lighter";
    EXPECT_EQ(p.At(3, 0), 0xFFC0C0C0u);
    EXPECT_EQ(p.At(0, 3), 0xFF808080u) << "edges repeat";
}

TEST(Imaging, EmbossReadsTheRowsAboveAndBelowAsTheyWere) {
    Picture p = Filled(4, 4, 0xFF808080);
    for (int x = 0; x < 4; ++x) p.At(x, 3) = 0xFFC0C0C0;  // a brighter bottom row
    p.At(1, 1) = 0x40808080;                              // its own alpha is kept
    os::imaging::Emboss(p);
    EXPECT_EQ(p.At(1, 1), 0x40808080u);
    EXPECT_EQ(p.At(1, 2), 0xFFC0C0C0u) << "brighter below right";
    EXPECT_EQ(p.At(1, 3), 0xFFC0C0C0u) << "the last row repeats below, the row above is the original";
    EXPECT_EQ(p.At(0, 0), 0xFF808080u);
}

TEST(Imaging, RaisedFrameLightensTopLeftAndDarkensBottomRight) {
    Picture p = Filled(12, 10, 0xFF808080);
    os::imaging::RaisedFrame(p, 4);
    EXPECT_EQ(p.At(1, 5), 0xFFBFBFBFu);  // left band
    EXPECT_EQ(p.At(6, 0), 0xFFBFBFBFu);  // top band
    EXPECT_EQ(p.At(11, 5), 0xFF404040u); // right band
    EXPECT_EQ(p.At(6, 9), 0xFF404040u);  // bottom band
    EXPECT_EQ(p.At(6, 5), 0xFF808080u) << "inside the frame";
    EXPECT_EQ(p.At(5, 4), 0xFF808080u);
}

}  // namespace
