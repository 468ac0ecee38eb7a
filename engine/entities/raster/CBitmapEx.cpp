/*
 * Converts a BMP image to one 32-bit word per pixel and scales the result with integer bilinear
 * weights. LoadBmpMemory checks the sizes and sets the palette, pitch and bytes per pixel that
 * ConvertTo32 needs to read the source rows; ConvertTo32 then rewrites those fields to describe
 * the converted picture. ScaleBilinear works on the converted words and likewise swaps in a
 * finished buffer at the end.
 */
#include "entities/raster/CBitmapEx.h"

#include <algorithm>

void CBitmapEx::LoadBmpMemory(const void* image, size_t length) {
    if (!image) return;
    // The old pixels go before the checks, so a load that fails from here on leaves the bitmap
    // without pixels.
    m_pixels.clear();
    m_imageSize = 0;
    if (length < kBmpHeadersSize) return;
    const auto* bytes = static_cast<const uint8_t*>(image);
    m_fileType = GetLe16(bytes);
    m_fileSize = GetLe32(bytes + 2);
    m_pixelOffset = GetLe32(bytes + 10);
    m_info = ReadDibInfoHeader(bytes + kBmpFileHeaderSize);
    m_bytesPerPixel = m_info.bitCount / 8u;
    if (m_info.bitCount < 8 || m_info.width <= 0 || m_info.height <= 0) return;
    if (m_info.bitCount != 8 && m_info.bitCount != 16 && m_info.bitCount != 24 && m_info.bitCount != 32) return;
    // Rows are padded to four bytes: a 24-bit row of 5 pixels takes 15 bytes and a pitch of 16.
    const uint64_t pitch = (uint64_t(m_info.width) * m_bytesPerPixel + 3) / 4 * 4;
    uint64_t offset = kBmpHeadersSize;
    m_paletteCount = 0;
    if (m_info.bitCount == 8) {
        // A table longer than 256 entries is skipped past, not read into ours.
        const uint64_t entries = m_info.clrUsed != 0 ? m_info.clrUsed : kDibPaletteSize;
        // Length is known to cover the headers, so the subtraction cannot wrap, and the 64-bit
        // product holds for a huge entry count.
        if (entries * 4 > length - offset) return;
        m_paletteCount = int32_t(entries < kDibPaletteSize ? entries : kDibPaletteSize);
        for (int i = 0; i < m_paletteCount; ++i) m_palette[i] = ReadRgbQuad(bytes + offset + 4 * i);
        offset += entries * 4;
    }
    const uint64_t imageSize = pitch * uint64_t(m_info.height);
    if (imageSize > length - offset) return;
    m_pitch = uint32_t(pitch);
    m_imageSize = uint32_t(imageSize);
    ConvertTo32(bytes + offset);
}

void CBitmapEx::ConvertTo32(const uint8_t* source) {
    const auto width = size_t(m_info.width);
    const auto height = size_t(m_info.height);
    std::vector<uint32_t> words(width * height);
    for (size_t r = 0; r < height; ++r) {
        const uint8_t* row = source + r * m_pitch;
        for (size_t c = 0; c < width; ++c) {
            const uint8_t* p = row + c * m_bytesPerPixel;
            uint32_t word = 0;
            switch (m_info.bitCount) {
                case 8: {
                    const DibRgbQuad& q = m_palette[*p];
                    word = uint32_t(q.red) << 16 | uint32_t(q.green) << 8 | q.blue;
                    break;
                }
                case 16: {
                    const uint32_t v = GetLe16(p);
                    word = ((v >> 10) & 31) << 16 | ((v >> 5) & 31) << 8 | (v & 31);
                    break;
                }
                case 24: word = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; break;
                default: word = GetLe32(p); break;
            }
            words[r * width + c] = word;
        }
    }
    // The source pitch, depth and bytes per pixel steer the loop above, so they may change only
    // after it.
    m_pixels = std::move(words);
    m_pitch = uint32_t(4 * width);
    m_bytesPerPixel = 4;
    m_imageSize = uint32_t(4 * width * height);
    m_info.bitCount = 32;
    m_fileSize = m_imageSize + uint32_t(kBmpHeadersSize);
    m_pixelOffset = uint32_t(kBmpHeadersSize);
}

bool CBitmapEx::ScaleBilinear(int32_t newWidth, int32_t newHeight) {
    if (m_pixels.empty()) return false;
    const int32_t w2 = newWidth > 1 ? newWidth : 1;
    const int32_t h2 = newHeight > 1 ? newHeight : 1;
    const int32_t w = m_info.width;
    const int32_t h = m_info.height;
    // Steps are 8.8 fixed point, cut downwards: 100 to 50 pixels gives 512, or 2.0, and 100 to 300
    // gives 85.
    const auto xs = int32_t(float(w) / float(w2) * 256);
    const auto ys = int32_t(float(h) / float(h2) * 256);
    std::vector<uint32_t> out(size_t(w2) * size_t(h2));
    auto at = [&](int32_t row, int32_t column) { return m_pixels[size_t(row) * size_t(w) + size_t(column)]; };
    for (int32_t i = 0; i < h2; ++i) {
        // With ys = 128 and i = 3, py is 384: source row 1 with fraction 128, halfway to row 2.
        const int64_t py = (int64_t(i) * 256 * ys) >> 8;
        // The clamp only guards against float rounding at the last row.
        const auto sy = int32_t(std::min<int64_t>(py >> 8, h - 1));
        const auto fy = (py >> 8) > sy ? 0 : int32_t(py - int64_t(sy) * 256);
        for (int32_t j = 0; j < w2; ++j) {
            const int64_t px = (int64_t(j) * 256 * xs) >> 8;
            const auto sx = int32_t(std::min<int64_t>(px >> 8, w - 1));
            const auto fx = (px >> 8) > sx ? 0 : int32_t(px - int64_t(sx) * 256);
            const bool hasRight = sx < w - 1;
            const bool hasBelow = sy < h - 1;
            const uint32_t base = at(sy, sx);
            // At the right or lower edge the missing neighbours are replaced by the base pixel,
            // which keeps the reads inside the buffer.
            const uint32_t right = hasRight ? at(sy, sx + 1) : base;
            const uint32_t below = hasBelow ? at(sy + 1, sx) : base;
            const uint32_t diag = hasRight && hasBelow ? at(sy + 1, sx + 1) : base;
            // The four weights sum to at most 256. Fractions of 128 give 64 each; cutting can lose
            // a little, as fractions of 1 give 254 in total.
            const int32_t wBase = ((256 - fx) * (256 - fy)) >> 8;
            const int32_t wRight = (fx * (256 - fy)) >> 8;
            const int32_t wBelow = (fy * (256 - fx)) >> 8;
            const int32_t wDiag = (fx * fy) >> 8;
            uint32_t word = 0;
            for (int shift = 16; shift >= 0; shift -= 8) {
                // Four equal channels of 200 with weight 64 give 12800 each, and 51200 >> 8 is 200
                // again.
                auto part = [shift](uint32_t v, int32_t weight) { return (int32_t((v >> shift) & 0xFF) * 256 * weight) >> 8; };
                const int32_t sum = (part(base, wBase) + part(right, wRight) + part(below, wBelow) + part(diag, wDiag)) >> 8;
                word |= uint32_t(sum & 0xFF) << shift;
            }
            out[size_t(i) * size_t(w2) + size_t(j)] = word;
        }
    }
    // The lambda reads m_pixels with the old width, so buffer and size are replaced only after the
    // loops.
    m_pixels = std::move(out);
    m_pitch = uint32_t(4 * w2);
    m_info.width = w2;
    m_info.height = h2;
    m_imageSize = uint32_t(size_t(h2) * m_pitch);
    return true;
}
