/*
 * Draws small generated pictures onto a white memory DC and checks which pixels changed, and to
 * what colour. A CWvDibDrawParams carries the destination, the clip and the mode choices.
 * ComputeDibDrawLayout and ChooseDibDrawRoutine are tested on their own, partly without a DC, and
 * the draw methods are judged by reading the canvas back. Destination rows count downwards and y
 * names the bottom edge, while picture rows may be stored in either order, so many expected values
 * come from converting between the two.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/headless.h"
#include "entities/raster/CBitmapEx.h"
#include "entities/raster/CWvDib.h"
#include "entities/raster/CWvDibDraw.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"

namespace {

// A white memory DC for pixel checks.
struct TestCanvas {
    os::HDC dc = nullptr;
    os::HBITMAP bitmap = nullptr;
    os::HGDIOBJ old = nullptr;
    int w, h;
    TestCanvas(int width, int height) : w(width), h(height) {
        dc = os::CreateCompatibleDC(nullptr);
        bitmap = os::CreateCompatibleBitmap(dc, width, height);
        // The DC's first bitmap is kept because it has to be selected back before the canvas goes
        // away.
        old = dc->SelectObject(bitmap);
        os::HBRUSH b = os::CreateSolidBrush(os::RGB(255, 255, 255));
        const os::Rect all{0, 0, width, height};
        dc->FillRect(&all, b);
        os::DeleteObject(b);
    }
    ~TestCanvas() {
        // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
        // first and the canvas bitmap is deleted last.
        dc->SelectObject(old);
        os::DeleteDC(dc);
        os::DeleteObject(bitmap);
    }
    os::COLORREF At(int x, int y) const { return dc->GetPixel(x, y); }
    // Bounding box of the pixels that are not white; false when none.
    bool Inked(int& l, int& t, int& r, int& b) const {
        // The box starts inside out, so the first inked pixel sets all four sides and r stays -1
        // on a blank canvas. Right and bottom are inclusive: 100 columns from 150 end at 249.
        l = w, t = h, r = -1, b = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (At(x, y) != os::RGB(255, 255, 255)) {
                    l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
                }
        return r >= 0;
    }
    int Count(os::COLORREF c) const {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) n += At(x, y) == c;
        return n;
    }
};

// A 24-bit picture whose pixel at (column c, row r from the top) is
// (c, r, 7) so that every pixel says where it came from.
void MakeCoded24(CWvDib& dib, int w, int h, bool topDown) {
    ASSERT_TRUE(dib.Create(w, h, 24, nullptr, topDown));
    for (int r = 0; r < h; ++r) {
        // Bottom-up storage begins with the lowest picture row: with h = 20, picture row 0 goes to
        // buffer row 19.
        const int bufferRow = topDown ? r : h - 1 - r;
        uint8_t* row = dib.GetBits() + size_t(bufferRow) * dib.m_stride;
        for (int c = 0; c < w; ++c) {
            row[3 * c] = 7;
            row[3 * c + 1] = uint8_t(r);
            row[3 * c + 2] = uint8_t(c);
        }
    }
}

void MakeSolid24(CWvDib& dib, int w, int h, uint8_t red, uint8_t green, uint8_t blue) {
    ASSERT_TRUE(dib.Create(w, h, 24, nullptr, false));
    for (int r = 0; r < h; ++r) {
        uint8_t* row = dib.GetBits() + size_t(r) * dib.m_stride;
        for (int c = 0; c < w; ++c) row[3 * c] = blue, row[3 * c + 1] = green, row[3 * c + 2] = red;
    }
}

// Leaving width and height at 0 asks for the picture's own size. With a size given, x is the left
// column and y the bottom row, inclusive: y = 49 with height 20 covers rows 30 to 49.
CWvDibDrawParams At(os::HDC dc, int x, int y, int w = 0, int h = 0) {
    CWvDibDrawParams p;
    p.dc = dc;
    p.x = x;
    p.y = y;
    p.width = w;
    p.height = h;
    return p;
}

class DibDraw : public ::testing::Test {
protected:
    // A member of the fixture outlives the locals of a test body, so canvases are torn down while
    // the session still exists.
    os::headless::Session session;
};

}  // namespace

TEST_F(DibDraw, OwnSizeByCentreOrLowerLeftCorner) {
    CWvDib dib;
    MakeSolid24(dib, 100, 50, 255, 0, 0);
    TestCanvas canvas(400, 400);
    CWvDibDrawParams p = At(canvas.dc, 200, 300);
    const DibDrawLayout l = ComputeDibDrawLayout(dib, p);
    EXPECT_EQ(l.kind, DibDrawLayout::kWhole);
    EXPECT_TRUE(dib.Draw(p));
    int left, top, right, bottom;
    ASSERT_TRUE(canvas.Inked(left, top, right, bottom));
    // Centred on (200, 300), the left edge is 200 - 100 / 2 = 150. The bottom row is 300 + 50 / 2
    // = 325, and 50 rows upwards start at 276.
    EXPECT_EQ(left, 150);
    EXPECT_EQ(right, 249);
    EXPECT_EQ(top, 276);
    EXPECT_EQ(bottom, 325);
    // 100 x 50 pixels of the exact colour show that nothing was scaled or blended.
    EXPECT_EQ(canvas.Count(os::RGB(255, 0, 0)), 5000);

    TestCanvas anchored(400, 400);
    p = At(anchored.dc, 200, 300);
    // Now x is the left column and y lies just below the last row, so the picture fills rows 250
    // to 299. This differs from a sized destination, where row y itself is drawn.
    p.anchor = 1;
    dib.Draw(p);
    ASSERT_TRUE(anchored.Inked(left, top, right, bottom));
    EXPECT_EQ(left, 200);
    EXPECT_EQ(right, 299);
    EXPECT_EQ(top, 250);
    EXPECT_EQ(bottom, 299);
}

TEST_F(DibDraw, TooSmallDestinationsEmptyPicturesAndUnknownModesDrawNothing) {
    CWvDib dib;
    MakeSolid24(dib, 100, 50, 255, 0, 0);
    TestCanvas canvas(300, 300);
    int l, t, r, b;
    // A width of 1 is refused with false, whereas Draw below returns true even when an unknown
    // mode or an empty picture leaves it nothing to do.
    EXPECT_FALSE(dib.DrawStretched(At(canvas.dc, 100, 100, 1, 50), os::HALFTONE));
    CWvDibDrawParams p = At(canvas.dc, 100, 100);
    p.resampling = 1;
    p.resampleMode = 6;
    EXPECT_EQ(ChooseDibDrawRoutine(p), DibDrawRoutine::None);
    EXPECT_TRUE(dib.Draw(p));
    p.resampling = 0;
    p.stretchMode = 4;
    EXPECT_EQ(ChooseDibDrawRoutine(p), DibDrawRoutine::None);
    EXPECT_TRUE(dib.Draw(p));
    CWvDib empty;
    p.stretchMode = 2;
    EXPECT_TRUE(empty.Draw(p));
    // One look at the end covers all four attempts, since they share this canvas and any of them
    // would have left ink.
    EXPECT_FALSE(canvas.Inked(l, t, r, b));
}

TEST_F(DibDraw, RoutineTable) {
    // The 9 sits in the field that the switch makes irrelevant: resampleMode counts when
    // resampling is 1, stretchMode when it is 0. The stretch numbers are not GDI's own constants:
    // 1 selects ColorOnColor, while GDI's COLORONCOLOR is 3.
    struct Case {
        uint8_t sw;
        int mode, stretch;
        DibDrawRoutine routine;
    } cases[] = {
        {1, 0, 9, DibDrawRoutine::StretchedHalftone}, {1, 1, 9, DibDrawRoutine::Bilinear},
        {1, 3, 9, DibDrawRoutine::Bilinear},          {1, 2, 9, DibDrawRoutine::Resampled},
        {1, 4, 9, DibDrawRoutine::GdiPlus},           {1, 5, 9, DibDrawRoutine::TwoPass},
        {0, 9, 0, DibDrawRoutine::StretchedBlackOnWhite}, {0, 9, 1, DibDrawRoutine::ColorOnColor},
        {0, 9, 2, DibDrawRoutine::StretchedHalftone}, {0, 9, 3, DibDrawRoutine::StretchedWhiteOnBlack},
    };
    for (const Case& c : cases) {
        CWvDibDrawParams p;
        p.resampling = c.sw;
        p.resampleMode = c.mode;
        p.stretchMode = c.stretch;
        EXPECT_EQ(ChooseDibDrawRoutine(p), c.routine) << int(c.sw) << " " << c.mode << " " << c.stretch;
    }
}

TEST_F(DibDraw, CropStartColumnFollowsScaleAndByteBoundaries) {
    // The cut is in destination pixels and is divided by the scale: 10 at scale 2 gives source
    // column 5. The crop must then start on a whole byte, so column 13 moves back to 8 at 1 bit
    // (byte 1) and to 12 at 4 bits (byte 6). At 24 bits no move is needed: column 10 is byte 30.
    struct Case {
        int bits, scale, cut;
        int c0, firstColumn;
        uint32_t firstByte;
    } cases[] = {
        {24, 1, 10, 10, 10, 30}, {24, 2, 10, 5, 5, 15}, {1, 1, 13, 13, 8, 1},
        {4, 1, 13, 13, 12, 6},   {8, 1, 13, 13, 13, 13},
    };
    for (const Case& c : cases) {
        CWvDib dib;
        ASSERT_TRUE(dib.Create(40, 20, c.bits, nullptr, false));
        // The layout is pure arithmetic on the parameters, so no DC is needed.
        CWvDibDrawParams p = At(nullptr, 100, 200, 40 * c.scale, 20 * c.scale);
        p.clip = 1;
        p.clipLeft = 100 + c.cut;
        p.clipRight = 1000;
        p.clipTop = 0;
        p.clipBottom = 1000;
        const DibDrawLayout l = ComputeDibDrawLayout(dib, p);
        ASSERT_EQ(l.kind, DibDrawLayout::kCrop) << c.bits;
        EXPECT_EQ(l.c0, c.c0) << c.bits;
        EXPECT_EQ(l.firstColumn, c.firstColumn) << c.bits;
        EXPECT_EQ(l.firstByte, c.firstByte) << c.bits;
        EXPECT_EQ(l.c1, 39);
        // The crop runs to the picture's last column, so moving its start back to a byte boundary
        // widens it: 40 - 8 = 32 for the 1-bit case.
        EXPECT_EQ(l.cropWidth, 40 - c.firstColumn);
    }
    // A 4-bit crop ends three columns past the last visible even column.
    CWvDib dib;
    ASSERT_TRUE(dib.Create(40, 20, 4, nullptr, false));
    CWvDibDrawParams p = At(nullptr, 100, 200, 40, 20);
    p.clip = 1;
    p.clipLeft = 0;
    // The right clip edge is inclusive: 110 - 100 makes column 10 the last visible one. The crop
    // then holds columns 0 to 13, 14 pixels in 7 bytes.
    p.clipRight = 110;
    p.clipTop = 0;
    p.clipBottom = 1000;
    const DibDrawLayout l = ComputeDibDrawLayout(dib, p);
    EXPECT_EQ(l.c1, 10);
    EXPECT_EQ(l.cropWidth, 14);
    EXPECT_EQ(l.rowBytes, 7u);
    // Shrunk to half: the cut ends in the pixel where its last column ends.
    CWvDib wide;
    ASSERT_TRUE(wide.Create(40, 20, 24, nullptr, false));
    CWvDibDrawParams half = p;
    half.width = 20;
    half.height = 10;
    // At half size, destination column 10 begins at source column 20. Source columns 0 to 20 cover
    // 10.5 destination pixels, which are drawn as 11, from 100 to 110.
    const DibDrawLayout h = ComputeDibDrawLayout(wide, half);
    ASSERT_EQ(h.kind, DibDrawLayout::kCrop);
    EXPECT_EQ(h.c1, 20);
    EXPECT_EQ(h.drawLeft, 100);
    EXPECT_EQ(h.drawWidth, 11);
    // Wholly outside.
    p.clipLeft = 200;
    p.clipRight = 300;
    EXPECT_EQ(ComputeDibDrawLayout(dib, p).kind, DibDrawLayout::kNothing);
}

TEST_F(DibDraw, CroppedPixelsComeFromTheirOwnPlaceInBothRowOrders) {
    for (bool topDown : {false, true}) {
        CWvDib dib;
        MakeCoded24(dib, 30, 20, topDown);
        TestCanvas canvas(100, 100);
        CWvDibDrawParams p = At(canvas.dc, 10, 39, 30, 20);  // columns 10-39, rows 20-39
        p.clip = 1;
        p.clipLeft = 17;
        p.clipRight = 33;
        p.clipTop = 25;
        p.clipBottom = 36;
        EXPECT_TRUE(dib.DrawColorOnColor(p));
        // The drawing is 1:1, so a canvas pixel less the origin (10, 20) must equal the column and
        // row coded in its colour. A wrong crop offset or a flipped row order shows up at once.
        for (int y = 25; y <= 36; ++y)
            for (int x = 17; x <= 33; ++x)
                ASSERT_EQ(canvas.At(x, y), os::RGB(x - 10, y - 20, 7)) << topDown << " " << x << "," << y;
        // This pixel and the next lie inside the destination but one step outside the clip, so
        // they must stay white.
        EXPECT_EQ(canvas.At(16, 30), os::RGB(255, 255, 255));
        EXPECT_EQ(canvas.At(30, 24), os::RGB(255, 255, 255));
    }
}

TEST_F(DibDraw, HalftoneGivesWayToColorOnColorOnlyWhenBothScalesExceedTheLimit) {
    CWvDib dib;
    MakeSolid24(dib, 100, 50, 0, 0, 255);
    TestCanvas canvas(400, 400);
    // A known mode that none of the checks expects is set first, so the values read back must come
    // from the draws, which leave their mode on the DC.
    canvas.dc->SetStretchBltMode(os::BLACKONWHITE);
    // 150 / 100 and 75 / 50 both scale by 1.5 and trigger the change. In the next call the height
    // scales by only 55 / 50 = 1.1, which keeps HALFTONE.
    dib.DrawStretched(At(canvas.dc, 10, 200, 150, 75), os::HALFTONE);
    EXPECT_EQ(canvas.dc->GetStretchBltMode(), os::COLORONCOLOR);
    dib.DrawStretched(At(canvas.dc, 10, 200, 150, 55), os::HALFTONE);
    EXPECT_EQ(canvas.dc->GetStretchBltMode(), os::HALFTONE);
    dib.DrawStretched(At(canvas.dc, 10, 200, 100, 50), os::WHITEONBLACK);
    EXPECT_EQ(canvas.dc->GetStretchBltMode(), os::WHITEONBLACK);
}

TEST_F(DibDraw, ThirtyTwoBitPicturesBlendWithTheirOwnPremultipliedAlpha) {
    CWvDib dib;
    ASSERT_TRUE(dib.Create(4, 2, 32, nullptr, false));
    // Left half: fully transparent; right half: opaque red.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) {
            uint8_t* px = dib.GetBits() + r * dib.m_stride + 4 * c;
            // Premultiplied red at full alpha is 255 in both bytes. The other pixels keep the
            // zeros from Create, which add no colour and leave the white background.
            if (c >= 2) px[2] = 255, px[3] = 255;
        }
    TestCanvas canvas(20, 20);
    dib.Draw(At(canvas.dc, 5, 10, 0, 0));  // own size, centred: columns 3-6, rows 10-11
    EXPECT_EQ(canvas.At(3, 10), os::RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(4, 11), os::RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(5, 10), os::RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(6, 11), os::RGB(255, 0, 0));
}

TEST_F(DibDraw, TransparentColourAndConstantAlpha) {
    CWvDib dib;
    MakeSolid24(dib, 10, 10, 0, 0, 0);
    uint8_t* key = dib.GetBits();  // bottom row, first pixel
    // Equal channels make the key colour the same in COLORREF and in blue-first byte order.
    key[0] = key[1] = key[2] = 0x40;
    dib.m_transparency = kDibTransparentColor;
    dib.m_transparentColor = int32_t(os::RGB(0x40, 0x40, 0x40));
    TestCanvas canvas(40, 40);
    dib.DrawColorOnColor(At(canvas.dc, 0, 19, 10, 10));
    EXPECT_EQ(canvas.At(0, 19), os::RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(1, 19), os::RGB(0, 0, 0));

    dib.m_transparency = kDibConstantAlpha;
    // 51 / 255 is one fifth, so black over white leaves (255 * 204 + 127) / 255 = 204; the 127
    // rounds to nearest. The pixel checked lies away from the key pixel, which lands at (20, 39).
    dib.m_alphaLevel = 51;
    dib.DrawColorOnColor(At(canvas.dc, 20, 39, 10, 10));
    const int expected = (0 * 51 + 255 * 204 + 127) / 255;
    EXPECT_EQ(canvas.At(25, 35), os::RGB(expected, expected, expected));
}

TEST_F(DibDraw, EveryRoutineFillsItsDestination) {
    using Fn = bool (*)(const CWvDib&, const CWvDibDrawParams&);
    // Captureless lambdas convert to plain function pointers, which gives methods with different
    // arguments one signature. The order matters, because index 2 is singled out below as the
    // resampler.
    const Fn routines[] = {
        [](const CWvDib& d, const CWvDibDrawParams& p) { return d.DrawStretched(p, os::HALFTONE); },
        [](const CWvDib& d, const CWvDibDrawParams& p) { return d.DrawColorOnColor(p); },
        [](const CWvDib& d, const CWvDibDrawParams& p) { return d.DrawResampled(p, 1); },
        [](const CWvDib& d, const CWvDibDrawParams& p) { return d.DrawBilinear(p); },
        [](const CWvDib& d, const CWvDibDrawParams& p) { return d.DrawGdiPlus(p); },
        [](const CWvDib& d, const CWvDibDrawParams& p) { return d.DrawTwoPass(p); },
    };
    // An 8-bit grey picture of one value, and a 1-bit one of a single colour.
    CWvDib grey;
    ASSERT_TRUE(grey.Create(20, 10, 8, nullptr, false));
    // The fill uses the image size, so row padding is covered too. The palette of a new 8-bit
    // picture is a grey ramp, which turns index 90 into RGB(90, 90, 90).
    std::memset(grey.GetBits(), 90, grey.GetImageSize());
    CWvDib mono;
    ASSERT_TRUE(mono.Create(20, 10, 1, nullptr, false));
    mono.m_palette[0] = DibRgbQuad{0, 0, 200, 0};  // red
    int index = 0;
    for (Fn draw : routines) {
        for (const CWvDib* dib : {&grey, &mono}) {
            // Resampling a 1-bit picture needs the image library; the own
            // resampler shades the edges.
            const bool resampled = index == 2;
            if (resampled && dib == &mono) continue;
            const os::COLORREF ink = dib == &grey ? os::RGB(90, 90, 90) : os::RGB(200, 0, 0);
            TestCanvas canvas(80, 80);
            EXPECT_TRUE(draw(*dib, At(canvas.dc, 10, 49, 40, 20))) << index;
            int l, t, r, b;
            ASSERT_TRUE(canvas.Inked(l, t, r, b)) << index;
            EXPECT_EQ(l, 10) << index;
            EXPECT_EQ(t, 30) << index;
            EXPECT_EQ(r, 49) << index;
            EXPECT_EQ(b, 49) << index;
            if (!resampled) {
                // Twice 20 x 10 is 40 x 20 = 800 pixels, all in the exact ink, so even the
                // smoothing routines may not darken or lighten a picture of one colour.
                EXPECT_EQ(canvas.Count(ink), 800) << index;
            }
        }
        ++index;
    }
}

TEST_F(DibDraw, CroppedBilinearAndTwoPassStayInsideTheirPart) {
    CWvDib dib;
    MakeSolid24(dib, 20, 10, 0, 120, 0);
    for (int routine = 0; routine < 2; ++routine) {
        TestCanvas canvas(100, 100);
        CWvDibDrawParams p = At(canvas.dc, 10, 49, 40, 20);
        p.clip = 1;
        // The destination spans columns 10 to 49, so this clip keeps the right half. Ink anywhere
        // else would widen the box.
        p.clipLeft = 30;
        p.clipRight = 99;
        p.clipTop = 0;
        p.clipBottom = 99;
        EXPECT_TRUE(routine == 0 ? dib.DrawBilinear(p) : dib.DrawTwoPass(p));
        int l, t, r, b;
        ASSERT_TRUE(canvas.Inked(l, t, r, b));
        EXPECT_EQ(l, 30);
        EXPECT_EQ(r, 49);
        EXPECT_EQ(t, 30);
        EXPECT_EQ(b, 49);
    }
}

TEST_F(DibDraw, DrawAtTakesTheBottomLeftOfALargerPicture) {
    CWvDib dib;
    MakeCoded24(dib, 100, 100, false);
    TestCanvas canvas(60, 60);
    // The 50 x 50 area shows part of the picture unscaled, so the top 50 of its 100 rows are left
    // out.
    EXPECT_TRUE(dib.DrawAt(canvas.dc, 50, 50));
    // Destination (0, 0) shows picture row 50 from the top, column 0.
    EXPECT_EQ(canvas.At(0, 0), os::RGB(0, 50, 7));
    EXPECT_EQ(canvas.At(49, 49), os::RGB(49, 99, 7));
    EXPECT_EQ(canvas.At(50, 50), os::RGB(255, 255, 255));
}

TEST_F(DibDraw, DeviceBitmapsAndSectionsRoundTripThroughTheWorkingBitmap) {
    CWvDib dib;
    MakeCoded24(dib, 6, 4, true);
    TestCanvas canvas(10, 10);
    os::HBITMAP ddb = dib.CreateDDB(canvas.dc);
    ASSERT_NE(ddb, nullptr);
    CBitmapEx bitmap;
    bitmap.LoadHBitmap(ddb);
    // The handle is deleted before any pixel is read, so the bitmap must have copied the data.
    os::DeleteObject(ddb);
    ASSERT_TRUE(bitmap.HasPixels());
    EXPECT_EQ(bitmap.GetWidth(), 6);
    EXPECT_EQ(bitmap.GetHeight(), 4);
    // Rows bottom-up: row 0 of the working bitmap is the picture's last row.
    EXPECT_EQ(bitmap.GetPixel(2, 0) & 0xFFFFFF, 0x020307u);
    EXPECT_EQ(bitmap.GetPixel(5, 3) & 0xFFFFFF, 0x050007u);

    // The words are handed over bottom-up, as the bitmap stores them, and must come back in the
    // same order.
    os::HBITMAP section = CreateDibSection32(bitmap.GetWidth(), bitmap.GetHeight(), bitmap.GetBits());
    ASSERT_NE(section, nullptr);
    CBitmapEx again;
    again.LoadHBitmap(section);
    os::DeleteObject(section);
    ASSERT_TRUE(again.HasPixels());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(again.GetPixel(x, y) & 0xFFFFFF, bitmap.GetPixel(x, y) & 0xFFFFFF);

    CBitmapEx none;
    none.LoadHBitmap(nullptr);
    EXPECT_FALSE(none.HasPixels());
    EXPECT_EQ(CreateDibSection32(0, 4, bitmap.GetBits()), nullptr);
}
