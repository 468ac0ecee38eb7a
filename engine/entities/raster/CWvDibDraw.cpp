// Drawing a CWvDib on a device context: the routine table, the destination
// and crop arithmetic, and the stretch, transparent and alpha blits.
#include "entities/raster/CWvDibDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "base/C2PassScale.h"
#include "entities/raster/CBitmapEx.h"
#include "entities/raster/CWvDib.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"

namespace {

// A DIB header with a full colour table, handed to the platform's DIB
// transfers as a BITMAPINFO.
struct DibInfo {
    // The header has to come first with the colour table directly behind it: Get() reinterprets
    // the whole struct as a BITMAPINFO, which has that layout but declares room for only one
    // colour.
    os::BITMAPINFOHEADER header;
    os::RGBQUAD colors[kDibPaletteSize];

    const os::BITMAPINFO* Get() const { return reinterpret_cast<const os::BITMAPINFO*>(this); }
};

// Height is passed on with its sign, so a top-down picture (negative height) stays top-down for
// the platform and its rows need no reordering.
void FillInfo(DibInfo& info, const DibInfoHeader& h, const DibRgbQuad* palette) {
    info.header.biSize = 40;
    info.header.biWidth = h.width;
    info.header.biHeight = h.height;
    info.header.biPlanes = 1;
    info.header.biBitCount = h.bitCount;
    info.header.biCompression = h.compression;
    info.header.biSizeImage = h.sizeImage;
    info.header.biXPelsPerMeter = h.xPelsPerMeter;
    info.header.biYPelsPerMeter = h.yPelsPerMeter;
    // Zero means the full table for the depth, which is why all entries are copied below whatever
    // the bit count; a 4-bit picture then uses just the first 16.
    info.header.biClrUsed = 0;
    info.header.biClrImportant = 0;
    for (int i = 0; i < kDibPaletteSize; ++i) {
        info.colors[i].rgbBlue = palette[i].blue;
        info.colors[i].rgbGreen = palette[i].green;
        info.colors[i].rgbRed = palette[i].red;
        info.colors[i].rgbReserved = 0;
    }
}

// Describes 32-bit rows without padding or colour table. Callers pass a positive height, which in
// a DIB header means that the bottom row is stored first.
void FillInfo32(DibInfo& info, int32_t width, int32_t height) {
    info.header = os::BITMAPINFOHEADER{};
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biBitCount = 32;
    info.header.biSizeImage = uint32_t(width) * uint32_t(height) * 4;
}

// The transparency a picture is drawn with and its blend function.
struct DrawTransparency {
    // mode is a CWvDibTransparency value. colour matters only for the colour key, blend only for
    // alpha.
    uint32_t mode = kDibOpaque;
    uint32_t colour = 0;
    os::BLENDFUNCTION blend;
    // Set when the alpha comes from the pixels themselves; TransparentOrAlphaBlit then needs a
    // bitmap that keeps the fourth byte, and DrawTwoPass does not blend at all.
    bool perPixel = false;
};

// Turns the picture's options into what the blits need. A 32-bit picture marked opaque is switched
// to alpha blending with its own alpha; a 32-bit picture with a colour key or constant alpha keeps
// that mode and is handled like the other depths.
DrawTransparency TransparencyOf(const CWvDib& dib) {
    DrawTransparency t;
    t.mode = dib.m_transparency;
    t.colour = uint32_t(dib.m_transparentColor);
    if (dib.GetBitCount() == 32 && t.mode == kDibOpaque) {
        // A 32-bit picture carries its own (premultiplied) alpha.
        t.mode = kDibConstantAlpha;
        t.perPixel = true;
        // 255 leaves the per-pixel alpha unscaled; a lower value would fade the whole picture as
        // well.
        t.blend.SourceConstantAlpha = 255;
        t.blend.AlphaFormat = os::AC_SRC_ALPHA;
    } else {
        t.blend.SourceConstantAlpha = dib.m_alphaLevel;
        t.blend.AlphaFormat = 0;
    }
    return t;
}

// A source for the blits: header and table, bits, size.
struct DibSource {
    // Only borrowed pointers: the DibInfo and the pixel buffer must outlive the DibSource and
    // every blit that uses it.
    const DibInfo* info = nullptr;
    const void* bits = nullptr;
    // width and rows are positive sizes; the row order is told by the sign of the height in info
    // alone.
    int32_t width = 0;
    int32_t rows = 0;
};

// The transparent or alpha blit of source through a device bitmap; false
// when it could not be done.
bool TransparentOrAlphaBlit(os::Dc* dc, const DibSource& src, int32_t x, int32_t y, int32_t w, int32_t h,
                            const DrawTransparency& t) {
    os::HBITMAP bitmap = nullptr;
    if (t.perPixel && src.info->header.biBitCount == 32) {
        // A device bitmap keeps no alpha; a 32-bit section keeps the bytes.
        void* bits = nullptr;
        bitmap = os::CreateDIBSection(dc, src.info->Get(), os::DIB_RGB_COLORS, &bits, nullptr, 0);
        // One copy is enough because 32-bit rows need no padding, and the section is created from
        // the same header, so its rows run in the same order as the source.
        if (bitmap && bits) std::memcpy(bits, src.bits, size_t(src.width) * 4 * size_t(src.rows));
    } else {
        bitmap = os::CreateDIBitmap(dc, &src.info->header, os::CBM_INIT, src.bits, src.info->Get(),
                                    os::DIB_RGB_COLORS);
    }
    // Failing before anything reaches dc lets StretchBlit fall back to a plain copy.
    if (!bitmap) return false;
    bool done = false;
    if (os::HDC memory = os::CreateCompatibleDC(dc)) {
        os::HBITMAP old = memory->SelectObject(bitmap);
        // Any mode other than the colour key is blended here, so callers must keep opaque pictures
        // away from this function.
        if (t.mode == kDibTransparentColor)
            done = dc->TransparentBlt(x, y, w, h, memory, 0, 0, src.width, src.rows, t.colour);
        else
            done = dc->AlphaBlend(x, y, w, h, memory, 0, 0, src.width, src.rows, t.blend);
        // The bitmap must be out of the memory context before DeleteObject below, since GDI does
        // not delete a bitmap that is still selected.
        memory->SelectObject(old);
        os::DeleteDC(memory);
    }
    os::DeleteObject(bitmap);
    return done;
}

void SelectStretchMode(os::Dc* dc, int mode) {
    dc->SetStretchBltMode(mode);
    // GDI asks for the brush origin to be set again after HALFTONE is selected; otherwise the
    // halftone pattern may be misaligned.
    if (mode == os::HALFTONE) dc->SetBrushOrgEx(0, 0, nullptr);
}

// A picture or crop stretched with a stretch mode, honouring transparency.
bool StretchBlit(os::Dc* dc, const DibSource& src, int32_t x, int32_t y, int32_t w, int32_t h, int mode,
                 const DrawTransparency& t) {
    // Must precede the blits, because the mode is state of dc that the stretching calls read. It
    // is not restored afterwards.
    SelectStretchMode(dc, mode);
    if ((t.mode == kDibTransparentColor || t.mode == kDibConstantAlpha) &&
        TransparentOrAlphaBlit(dc, src, x, y, w, h, t))
        return true;
    // Reached for opaque pictures and also when the transparent or alpha blit failed, so the
    // picture is then drawn solid instead of being left out.
    return dc->StretchDIBits(x, y, w, h, 0, 0, src.width, src.rows, src.bits, src.info->Get(), os::DIB_RGB_COLORS,
                             os::SRCCOPY) != 0;
}

// The visible part of a picture, cut out as its own DIB.
struct Crop {
    DibInfo info;
    std::unique_ptr<uint8_t[]> bits;
    uint32_t stride = 0;
    // The result points into this Crop, which must stay alive and in place while it is used. The
    // height is negative for a top-down crop, hence the absolute value.
    DibSource Source() const { return DibSource{&info, bits.get(), info.header.biWidth, std::abs(info.header.biHeight)}; }
};

// Copies the rows and bytes chosen by ComputeDibDrawLayout into a new DIB with the picture's
// depth, palette and row order. It copies whole bytes only, so for 1- and 4-bit pictures the
// layout must already start on a byte boundary.
bool MakeCrop(const CWvDib& dib, const DibDrawLayout& l, Crop& crop) {
    const int32_t n = l.cropWidth, m = l.cropHeight;
    if (n <= 0 || m <= 0) return false;
    // DIB rows are padded to four bytes: 50 bytes of pixels give a stride of 52. The padding stays
    // zero from the memset below.
    crop.stride = (l.rowBytes + 3) / 4 * 4;
    const uint64_t size = uint64_t(m + 2) * (crop.stride + 4);
    crop.bits.reset(new (std::nothrow) uint8_t[size]);
    if (!crop.bits) return false;
    std::memset(crop.bits.get(), 0, size);
    DibInfoHeader h = dib.m_header;
    h.width = n;
    h.height = dib.IsTopDown() ? -m : m;
    // Zero is allowed for uncompressed DIBs; the size of the whole picture would be wrong for the
    // crop.
    h.sizeImage = 0;
    FillInfo(crop.info, h, dib.m_palette);
    const uint32_t rows = dib.GetRowCount();
    const bool topDown = dib.IsTopDown();
    for (int32_t k = 0; k < m; ++k) {
        // Layout rows count from the top, stored rows may count from the bottom. In a bottom-up
        // picture of 100 rows with r0 = 10 and m = 20, k = 0 reads stored row 89 and writes crop
        // row 19, the last one, so the crop is bottom-up too.
        const uint32_t pictureRow = uint32_t(l.r0 + k);  // from the top
        const uint32_t sourceRow = topDown ? pictureRow : rows - 1 - pictureRow;
        const uint32_t targetRow = topDown ? uint32_t(k) : uint32_t(m - 1 - k);
        std::memcpy(crop.bits.get() + uint64_t(targetRow) * crop.stride,
                    dib.GetBits() + uint64_t(sourceRow) * dib.m_stride + l.firstByte, l.rowBytes);
    }
    return true;
}

// Fills the caller's info and returns a source that points to it and to the picture's pixels, so
// both must outlive the result.
DibSource WholeSource(const CWvDib& dib, DibInfo& info) {
    FillInfo(info, dib.m_header, dib.m_palette);
    return DibSource{&info, dib.GetBits(), dib.GetWidth(), int32_t(dib.GetRowCount())};
}

// The stretch-mode path shared by the whole picture and the crop.
bool DrawWithMode(const CWvDib& dib, const CWvDibDrawParams& p, const DibDrawLayout& l, int mode) {
    const DrawTransparency t = TransparencyOf(dib);
    if (l.kind == DibDrawLayout::kWhole) {
        DibInfo info;
        return StretchBlit(p.dc, WholeSource(dib, info), l.left, l.top, l.width, l.height, mode, t);
    }
    Crop crop;
    if (!MakeCrop(dib, l, crop)) return false;
    return StretchBlit(p.dc, crop.Source(), l.drawLeft, l.drawTop, l.drawWidth, l.drawHeight, mode, t);
}

// 32-bit pixels (0x00RRGGBB words, rows bottom-up) set onto the device at
// their own size.
bool SetWords(os::Dc* dc, const uint32_t* words, int32_t w, int32_t h, int32_t x, int32_t y) {
    DibInfo info;
    FillInfo32(info, w, h);
    // Copies pixel for pixel without stretching, so the words must already have the destination
    // size.
    return dc->SetDIBitsToDevice(x, y, uint32_t(w), uint32_t(h), 0, 0, 0, uint32_t(h), words, info.Get(),
                                 os::DIB_RGB_COLORS) != 0;
}

// A bottom-up picture of at least 8 bits with the source's pixels, for the
// working bitmap, which reads neither top-down rows nor 1- and 4-bit ones.
bool BottomUpForWorkingBitmap(const CWvDib& source, CWvDib& target) {
    if (source.GetBitCount() == 1 || source.GetBitCount() == 4) {
        CWvDib expanded;
        if (!ExpandPaletteTo24(source, expanded)) return false;
        // The expanded picture has 24 bits, so this recursion goes one level deep; it deals with
        // the row order that the expansion leaves open.
        return BottomUpForWorkingBitmap(expanded, target);
    }
    if (!source.IsTopDown()) return target.Copy(source);
    if (!target.Create(source.GetWidth(), int32_t(source.GetRowCount()), source.GetBitCount(), nullptr, false))
        return false;
    std::memcpy(target.m_palette, source.m_palette, sizeof target.m_palette);
    // Flag 1 reverses the rows, turning top-down data into the bottom-up order that target was
    // created with. Only palette and pixels are carried over on this path, not the drawing
    // options, so callers read those from the original picture.
    target.SetPixels(source.GetBits(), 1);
    return true;
}

// Scales the whole picture to w by h in a working bitmap and puts the result on dc at its own
// size. The pixels get there as a BMP image in memory, so top-down and low-depth pictures are
// converted first.
bool BilinearWhole(const CWvDib& dib, os::Dc* dc, int32_t x, int32_t y, int32_t w, int32_t h) {
    CWvDib work;
    const CWvDib* source = &dib;
    if (dib.IsTopDown() || dib.GetBitCount() < 8) {
        if (!BottomUpForWorkingBitmap(dib, work)) return false;
        source = &work;
    }
    // The first call only measures, the second writes into a buffer of exactly that size; the
    // picture must not change in between.
    const uint32_t size = source->SaveBmpMemory(nullptr, false);
    if (size == 0) return false;
    std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[size]);
    if (!image) return false;
    source->SaveBmpMemory(image.get(), false);
    CBitmapEx bitmap;
    bitmap.LoadBmpMemory(image.get(), size);
    // A size below 1 is raised to 1, as a narrow crop can round down to nothing.
    if (!bitmap.ScaleBilinear(std::max(w, 1), std::max(h, 1))) return false;
    SelectStretchMode(dc, os::HALFTONE);
    if (dib.m_transparency == kDibTransparentColor) {
        // The key colour is left out of the scaled pixels.
        DibInfo info;
        FillInfo32(info, bitmap.GetWidth(), bitmap.GetHeight());
        // Taken from dib, not from the working copy, which may lack the options. With the colour
        // key set, perPixel is false, so the scaled pixels go through a device bitmap.
        DrawTransparency t = TransparencyOf(dib);
        const DibSource src{&info, bitmap.GetBits(), bitmap.GetWidth(), bitmap.GetHeight()};
        return TransparentOrAlphaBlit(dc, src, x, y, bitmap.GetWidth(), bitmap.GetHeight(), t);
    }
    return SetWords(dc, bitmap.GetBits(), bitmap.GetWidth(), bitmap.GetHeight(), x, y);
}

}  // namespace

// With resampling on, resampleMode alone decides and stretchMode is ignored, even when
// resampleMode is unknown: the answer is then None and Draw paints nothing.
DibDrawRoutine ChooseDibDrawRoutine(const CWvDibDrawParams& p) {
    if (p.resampling) {
        switch (p.resampleMode) {
            case 0: return DibDrawRoutine::StretchedHalftone;
            case 1:
            case 3: return DibDrawRoutine::Bilinear;
            case 2: return DibDrawRoutine::Resampled;
            case 4: return DibDrawRoutine::GdiPlus;
            case 5: return DibDrawRoutine::TwoPass;
            default: return DibDrawRoutine::None;
        }
    }
    switch (p.stretchMode) {
        case 0: return DibDrawRoutine::StretchedBlackOnWhite;
        case 1: return DibDrawRoutine::ColorOnColor;
        case 2: return DibDrawRoutine::StretchedHalftone;
        case 3: return DibDrawRoutine::StretchedWhiteOnBlack;
        default: return DibDrawRoutine::None;
    }
}

// Works out where the picture lies on the device and which part of it survives the clip rectangle.
// The result is the whole picture, a crop with its source bytes and target rectangle, or nothing.
// The drawing routines call it first and touch dc only afterwards.
DibDrawLayout ComputeDibDrawLayout(const CWvDib& dib, const CWvDibDrawParams& p) {
    DibDrawLayout l;
    if (!dib.HasPixels()) return l;
    const int32_t W = dib.GetWidth(), H = int32_t(dib.GetRowCount());
    if (W <= 0 || H <= 0) return l;
    // Both sizes are needed for a stretched picture; if either is zero, the picture is drawn at
    // its own size. Sizes below 2, negative ones included, draw nothing.
    if (p.width != 0 && p.height != 0) {
        if (p.width < 2 || p.height < 2) return l;
        l.width = p.width;
        l.height = p.height;
        // The point (x, y) is the bottom-left pixel and the edges are inclusive: x = 10, y = 200,
        // width 100 and height 50 give columns 10 to 109 and rows 151 to 200.
        l.left = p.x;
        l.right = p.x + p.width - 1;
        l.top = p.y - p.height + 1;
        l.bottom = p.y;
        // Device pixels per source pixel; the crop arithmetic below divides by them to get from
        // device positions to columns and rows.
        l.sx = double(p.width) / W;
        l.sy = double(p.height) / H;
    } else {
        l.width = W;
        l.height = H;
        if (p.anchor) {
            l.left = p.x;
            l.right = p.x + W;
            l.top = p.y - H;
            l.bottom = p.y;
        } else {
            // Here (x, y) is the centre: with W = 5 and x = 10 the picture covers columns 8 to 12.
            l.left = p.x - W / 2;
            l.bottom = p.y + H / 2;
            l.right = l.left + W - 1;
            l.top = l.bottom - H + 1;
        }
    }
    // Without a clip rectangle the limits are the picture's own edges, so the test below always
    // finds it whole.
    int32_t cl = l.left, cr = l.right, ct = l.top, cb = l.bottom;
    if (p.clip) {
        cl = p.clipLeft;
        cr = p.clipRight;
        ct = p.clipTop;
        cb = p.clipBottom;
    }
    if (l.left >= cl && l.right <= cr && l.top >= ct && l.bottom <= cb) {
        l.kind = DibDrawLayout::kWhole;
        return l;
    }
    if (cl >= l.right || l.left >= cr || ct >= l.bottom || l.top >= cb) return l;

    int32_t drawLeft = l.left, drawRight = l.right, drawTop = l.top, drawBottom = l.bottom;
    l.c0 = 0;
    l.c1 = W - 1;
    l.r0 = 0;
    l.r1 = H - 1;
    if (l.left < cl) {
        // Truncation picks the source column that contains the clip edge, and drawing starts where
        // that column starts. With left = 100, sx = 4 and cl = 150, c0 is 12 and drawLeft is 148,
        // slightly outside the clip rectangle but in step with the uncut picture.
        l.c0 = int32_t((cl - l.left) / l.sx);
        drawLeft = l.left + int32_t(l.c0 * l.sx);
    }
    // The drawn part ends on the device pixel in which its last column or
    // row ends, so that a cut picture lies exactly where the whole one would.
    if (cr < l.right) {
        // Continuing with left = 100 and sx = 4, cr = 209 gives c1 = 27, whose last device pixel
        // is 100 + 112 - 1 = 211. The small subtraction keeps a product that is a hair above 112
        // through rounding from becoming 113.
        l.c1 = int32_t((cr - l.left) / l.sx);
        drawRight = l.left + int32_t(std::ceil((l.c1 + 1) * l.sx - 1e-9)) - 1;
    }
    if (l.top < ct) {
        // Rows are counted from the top of the picture here, whatever the storage order; MakeCrop
        // converts them to stored rows.
        l.r0 = int32_t((ct - l.top) / l.sy);
        drawTop = l.top + int32_t(l.r0 * l.sy);
    }
    if (cb < l.bottom) {
        l.r1 = int32_t((cb - l.top) / l.sy);
        drawBottom = l.top + int32_t(std::ceil((l.r1 + 1) * l.sy - 1e-9)) - 1;
    }
    // Bounded by the picture: a clip edge on the last pixel of a stretched
    // picture may name one column or row past it.
    l.c1 = std::min(l.c1, W - 1);
    l.r1 = std::min(l.r1, H - 1);
    // The upper ends have to be limited first, because std::clamp requires its lower bound not to
    // exceed its upper one.
    l.c0 = std::clamp(l.c0, 0, l.c1);
    l.r0 = std::clamp(l.r0, 0, l.r1);
    l.firstColumn = l.c0;
    l.cropWidth = l.c1 - l.c0 + 1;
    l.cropHeight = l.r1 - l.r0 + 1;
    l.drawLeft = drawLeft;
    l.drawTop = drawTop;
    l.drawWidth = drawRight - drawLeft + 1;
    l.drawHeight = drawBottom - drawTop + 1;
    // Turns columns into bytes for MakeCrop's row copies: in 24 bits, c0 = 12 with 16 columns
    // starts at byte 36 and takes 48 bytes.
    switch (dib.GetBitCount()) {
        case 8: l.firstByte = uint32_t(l.c0); l.rowBytes = uint32_t(l.cropWidth); break;
        case 16: l.firstByte = 2u * uint32_t(l.c0); l.rowBytes = 2u * uint32_t(l.cropWidth); break;
        case 24: l.firstByte = 3u * uint32_t(l.c0); l.rowBytes = 3u * uint32_t(l.cropWidth); break;
        case 32: l.firstByte = 4u * uint32_t(l.c0); l.rowBytes = 4u * uint32_t(l.cropWidth); break;
        case 1:
        case 4: {
            // Several pixels share a byte, so the crop is widened to whole bytes. In 1 bit with W
            // = 50, c0 = 13 and c1 = 21 become columns 8 to 23: firstByte 1, cropWidth 16,
            // rowBytes 2.
            const int32_t per = dib.GetBitCount() == 1 ? 8 : 2;
            const int32_t extra = dib.GetBitCount() == 1 ? 7 : 3;
            l.firstColumn = per * (l.c0 / per);
            l.firstByte = uint32_t(l.c0 / per);
            // The limit W - 1 keeps the padding bits after the last column out of the drawn
            // picture.
            const int32_t last = std::min(per * (l.c1 / per) + extra, W - 1);
            l.cropWidth = last - l.firstColumn + 1;
            l.rowBytes = uint32_t((l.cropWidth + per - 1) / per);
            // The target has to grow with the widened crop, or its pixels would be squeezed. For
            // columns 8 to 23 at sx = 4 it is 64 pixels wide and starts 32 to the right of left.
            l.drawWidth = int32_t(l.cropWidth * l.sx + 0.5);
            l.drawLeft = l.left + int32_t(l.firstColumn * l.sx + 0.5);
            break;
        }
        // A fresh layout discards everything computed so far for a depth that cannot be cut.
        default: return DibDrawLayout{};
    }
    l.kind = DibDrawLayout::kCrop;
    return l;
}

// The routines report failure, but their results are dropped here, so a caller that needs to know
// must call the routine itself.
bool CWvDib::Draw(const CWvDibDrawParams& p) const {
    switch (ChooseDibDrawRoutine(p)) {
        case DibDrawRoutine::StretchedHalftone: DrawStretched(p, os::HALFTONE); break;
        case DibDrawRoutine::StretchedBlackOnWhite: DrawStretched(p, os::BLACKONWHITE); break;
        case DibDrawRoutine::StretchedWhiteOnBlack: DrawStretched(p, os::WHITEONBLACK); break;
        case DibDrawRoutine::ColorOnColor: DrawColorOnColor(p); break;
        case DibDrawRoutine::Bilinear: DrawBilinear(p); break;
        case DibDrawRoutine::Resampled: DrawResampled(p, p.resampleParam); break;
        case DibDrawRoutine::GdiPlus: DrawGdiPlus(p); break;
        case DibDrawRoutine::TwoPass: DrawTwoPass(p); break;
        case DibDrawRoutine::None: break;
    }
    return true;
}

bool CWvDib::DrawColorOnColor(const CWvDibDrawParams& p) const {
    if (!p.dc) return false;
    const DibDrawLayout l = ComputeDibDrawLayout(*this, p);
    if (l.kind == DibDrawLayout::kNothing) return false;
    return DrawWithMode(*this, p, l, os::COLORONCOLOR);
}

bool CWvDib::DrawStretched(const CWvDibDrawParams& p, int stretchMode) const {
    if (!p.dc) return false;
    const DibDrawLayout l = ComputeDibDrawLayout(*this, p);
    if (l.kind == DibDrawLayout::kNothing) return false;
    // Enlarged pictures keep hard pixel edges.
    if (std::min(l.sx, l.sy) > 1.2) stretchMode = os::COLORONCOLOR;
    return DrawWithMode(*this, p, l, stretchMode);
}

bool CWvDib::DrawResampled(const CWvDibDrawParams& p, int filter) const {
    if (!p.dc) return false;
    const DibDrawLayout l = ComputeDibDrawLayout(*this, p);
    if (l.kind == DibDrawLayout::kNothing) return false;
    // The filter applies only to a picture that is fully visible; a cut one takes the halftone
    // path, which needs no resampled copy.
    if (l.kind == DibDrawLayout::kCrop) return DrawWithMode(*this, p, l, os::HALFTONE);
    CWvDib resampled;
    // The copy already has the destination size, so the StretchBlit below places it without
    // further scaling.
    if (!resampled.Resize(*this, l.width, l.height, filter)) return false;
    DibInfo info;
    const DibSource src = WholeSource(resampled, info);
    // The options are read from this picture, not from the resampled copy.
    return StretchBlit(p.dc, src, l.left, l.top, l.width, l.height, os::HALFTONE, TransparencyOf(*this));
}

bool CWvDib::DrawBilinear(const CWvDibDrawParams& p) const {
    if (!p.dc) return false;
    const DibDrawLayout l = ComputeDibDrawLayout(*this, p);
    if (l.kind == DibDrawLayout::kNothing) return false;
    if (l.kind == DibDrawLayout::kWhole) return BilinearWhole(*this, p.dc, l.left, l.top, l.width, l.height);
    Crop crop;
    if (!MakeCrop(*this, l, crop)) return false;
    CWvDib part;
    // BilinearWhole takes a CWvDib, so the crop is wrapped in one. It is created with the same row
    // order as the crop, which lets SetPixels below copy the rows unreversed.
    if (!part.Create(l.cropWidth, l.cropHeight, GetBitCount(), nullptr, IsTopDown())) return false;
    // The crop keeps the picture's colours and drawing options.
    std::memcpy(part.m_palette, m_palette, sizeof part.m_palette);
    // BilinearWhole reads the colour key from the picture it is given; without these lines a cut
    // picture would lose its transparency.
    part.m_transparency = m_transparency;
    part.m_transparentColor = m_transparentColor;
    part.m_alphaLevel = m_alphaLevel;
    part.SetPixels(crop.bits.get(), 0);
    return BilinearWhole(part, p.dc, l.drawLeft, l.drawTop, l.drawWidth, l.drawHeight);
}

bool CWvDib::DrawGdiPlus(const CWvDibDrawParams& p) const {
    if (!p.dc) return false;
    const DibDrawLayout l = ComputeDibDrawLayout(*this, p);
    if (l.kind == DibDrawLayout::kNothing) return false;
    if (l.kind == DibDrawLayout::kCrop) return DrawWithMode(*this, p, l, os::HALFTONE);
    // The device bitmap smoothed onto the destination.
    os::HBITMAP bitmap = CreateDDB(p.dc);
    if (!bitmap) return false;
    bool done = false;
    if (os::HDC memory = os::CreateCompatibleDC(p.dc)) {
        os::HBITMAP old = memory->SelectObject(bitmap);
        SelectStretchMode(p.dc, os::HALFTONE);
        if (m_transparency == kDibTransparentColor)
            done = p.dc->TransparentBlt(l.left, l.top, l.width, l.height, memory, 0, 0, GetWidth(),
                                        int32_t(GetRowCount()), uint32_t(m_transparentColor));
        else
            done = p.dc->StretchBlt(l.left, l.top, l.width, l.height, memory, 0, 0, GetWidth(),
                                    int32_t(GetRowCount()), os::SRCCOPY);
        memory->SelectObject(old);
        os::DeleteDC(memory);
    }
    os::DeleteObject(bitmap);
    return done;
}

// Goes from the picture to a device bitmap, to 32-bit words, through the scaler and into a 32-bit
// section of the destination size. The section feeds the transparent and alpha blits, and its
// words read back into result serve the plain copy.
bool CWvDib::DrawTwoPass(const CWvDibDrawParams& p) const {
    if (!p.dc) return false;
    const DibDrawLayout l = ComputeDibDrawLayout(*this, p);
    if (l.kind == DibDrawLayout::kNothing) return false;
    if (l.kind == DibDrawLayout::kCrop) return DrawWithMode(*this, p, l, os::HALFTONE);
    CBitmapEx source;
    {
        os::HBITMAP ddb = CreateDDB(p.dc);
        if (!ddb) return false;
        source.LoadHBitmap(ddb);
        // LoadHBitmap has copied the pixels into source, so the device bitmap is no longer needed.
        os::DeleteObject(ddb);
    }
    // LoadHBitmap reports nothing; a bitmap of 8 bits or less, or a failed read, shows only as
    // missing pixels.
    if (!source.HasPixels()) return false;
    C2PassScale scaler;
    std::unique_ptr<uint32_t[]> scaled = scaler.Scale(source.GetBits(), uint32_t(source.GetWidth()),
                                                      uint32_t(source.GetHeight()), uint32_t(l.width),
                                                      uint32_t(l.height));
    if (!scaled) return false;
    os::HBITMAP section = CreateDibSection32(l.width, l.height, scaled.get());
    if (!section) return false;
    CBitmapEx result;
    result.LoadHBitmap(section);
    SelectStretchMode(p.dc, os::HALFTONE);
    const DrawTransparency t = TransparencyOf(*this);
    bool done = false;
    // The scaler leaves no alpha, so a picture's own alpha cannot be blended.
    if ((t.mode == kDibTransparentColor || t.mode == kDibConstantAlpha) && !t.perPixel) {
        if (os::HDC memory = os::CreateCompatibleDC(p.dc)) {
            os::HBITMAP old = memory->SelectObject(section);
            if (t.mode == kDibTransparentColor)
                done = p.dc->TransparentBlt(l.left, l.top, l.width, l.height, memory, 0, 0, l.width, l.height, t.colour);
            else
                done = p.dc->AlphaBlend(l.left, l.top, l.width, l.height, memory, 0, 0, l.width, l.height, t.blend);
            memory->SelectObject(old);
            os::DeleteDC(memory);
        }
    }
    // Serves opaque pictures, those with their own alpha, and those whose blit failed; they are
    // drawn solid.
    if (!done && result.HasPixels())
        done = SetWords(p.dc, result.GetBits(), result.GetWidth(), result.GetHeight(), l.left, l.top);
    os::DeleteObject(section);
    return done;
}

bool CWvDib::DrawAt(os::Dc* dc, int32_t width, int32_t height) const {
    if (!dc || !HasPixels()) return false;
    DibInfo info;
    FillInfo(info, m_header, m_palette);
    // A picture larger than the target is cut to it and drawn at its own size, a smaller one is
    // stretched: with width 200, a 300-pixel picture gives 200 source columns, a 100-pixel one is
    // doubled.
    const int32_t sw = std::min(GetWidth(), width), sh = std::min(int32_t(GetRowCount()), height);
    return dc->StretchDIBits(0, 0, width, height, 0, 0, sw, sh, GetBits(), info.Get(), os::DIB_RGB_COLORS,
                             os::SRCCOPY) != 0;
}

// The caller owns the result and frees it with os::DeleteObject, as DrawGdiPlus and DrawTwoPass
// do.
os::Bitmap* CWvDib::CreateDDB(os::Dc* dc) const {
    if (!HasPixels()) return nullptr;
    DibInfo info;
    FillInfo(info, m_header, m_palette);
    return os::CreateDIBitmap(dc, &info.header, os::CBM_INIT, GetBits(), info.Get(), os::DIB_RGB_COLORS);
}

// data holds width * height 32-bit words, bottom row first. They are copied, so the caller may
// free them afterwards; the returned section is the caller's to delete.
os::Bitmap* CreateDibSection32(int32_t width, int32_t height, const void* data) {
    if (width <= 0 || height <= 0 || !data) return nullptr;
    DibInfo info;
    FillInfo32(info, width, height);
    void* bits = nullptr;
    os::HBITMAP section = os::CreateDIBSection(nullptr, info.Get(), os::DIB_RGB_COLORS, &bits, nullptr, 0);
    // A section without a pixel pointer is useless here, so it is released before null is
    // returned.
    if (!section || !bits) {
        if (section) os::DeleteObject(section);
        return nullptr;
    }
    std::memcpy(bits, data, size_t(width) * size_t(height) * 4);
    return section;
}

// Reads a device bitmap into 32-bit words and sets the header fields as if a BMP file had been
// loaded. The bitmap stays the caller's. A null bitmap leaves the present content alone; any later
// failure leaves the picture without pixels.
void CBitmapEx::LoadHBitmap(os::Bitmap* bitmap) {
    if (!bitmap) return;
    m_pixels.clear();
    m_imageSize = 0;
    os::BITMAP description;
    if (os::GetObject(bitmap, sizeof description, &description) == 0) return;
    if (description.bmBitsPixel <= 8 || description.bmWidth <= 0 || description.bmHeight <= 0) return;
    const int32_t w = description.bmWidth, h = description.bmHeight;
    std::vector<uint32_t> words(size_t(w) * size_t(h));
    DibInfo info;
    FillInfo32(info, w, h);  // bottom-up rows, as the headers describe them
    // The platform converts whatever depth the bitmap has to the 32 bits described in info. It
    // answers the number of rows copied, so anything but h means an incomplete picture, which is
    // dropped.
    if (os::GetDIBits(nullptr, bitmap, 0, uint32_t(h), words.data(), const_cast<os::BITMAPINFO*>(info.Get()),
                      os::DIB_RGB_COLORS) != h)
        return;
    m_fileType = kBmpType;
    m_fileSize = uint32_t(words.size() * 4 + kBmpHeadersSize);
    m_pixelOffset = uint32_t(kBmpHeadersSize);
    m_info = DibInfoHeader{};
    m_info.size = uint32_t(kDibInfoHeaderSize);
    m_info.width = w;
    m_info.height = h;
    m_info.planes = 1;
    m_info.bitCount = 32;
    m_paletteCount = 0;
    m_bytesPerPixel = 4;
    m_pitch = uint32_t(4 * w);
    // The sizes are taken from words before the move below, which hands its storage to m_pixels.
    m_imageSize = uint32_t(words.size() * 4);
    m_pixels = std::move(words);
}
