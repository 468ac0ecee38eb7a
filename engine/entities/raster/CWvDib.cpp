/*
 * Keeps a picture as an info header, a palette and an owned buffer of rows padded to four bytes.
 * It is filled from raw pixels, a BMP image or a packed DIB, can be written back as a BMP, and can
 * be derived from another picture in grey, at another size or through a quadrilateral. A non-null
 * m_pixels marks a usable picture, since a failed load may leave header fields behind. Methods
 * that build from a source clear their own picture first, so the source must be another object;
 * ToGray and ResizeSelf therefore work from a temporary copy.
 */
#include "entities/raster/CWvDib.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "entities/raster/ImageLibrary.h"
#include "geometry/DrQuadTrans.h"

namespace {

// Returns null instead of throwing when memory runs out, so callers can report false. The bytes
// are uninitialised and must be filled by the caller.
std::unique_ptr<uint8_t[]> AllocatePixels(uint64_t size) {
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size]);
}

uint32_t AbsHeight(int32_t height) {
    // Widening before the negation matters for the smallest 32-bit value, whose negative does not
    // fit in 32 bits; it gives 2147483648.
    return uint32_t(height < 0 ? -int64_t(height) : int64_t(height));
}

}  // namespace

CWvDib::CWvDib() = default;

CWvDib::~CWvDib() = default;

void DeleteDib(CWvDib* dib) { delete dib; }

// Leaves the display options copied by CopyOptionsFrom alone, so they survive a new layout or
// load.
void CWvDib::Clear() {
    m_header = DibInfoHeader{};
    for (DibRgbQuad& q : m_palette) q = DibRgbQuad{};
    m_pixels.reset();
    m_stride = 0;
    m_fileSize = 0;
    m_rowCount = 0;
}

void CWvDib::CopyOptionsFrom(const CWvDib& source) {
    m_transparency = source.m_transparency;
    m_transparentColor = source.m_transparentColor;
    m_alphaLevel = source.m_alphaLevel;
    m_frame = source.m_frame;
    m_angle = source.m_angle;
}

// Sets up header, palette and stride but allocates nothing; m_pixels stays null until Create
// supplies the buffer. On refusal the picture is left cleared, and a width or height of 1 is
// refused too.
bool CWvDib::SetLayout(int32_t width, int32_t height, int32_t bitCount, bool topDown) {
    Clear();
    if (width <= 1 || height <= 1 || !SizeAllowed(width, height)) return false;
    uint64_t rowBytes = 0;
    switch (bitCount) {
        case 1: rowBytes = (uint64_t(width) + 7) / 8; break;
        case 4: rowBytes = (uint64_t(width) + 1) / 2; break;
        case 8: rowBytes = uint64_t(width); break;
        case 24: rowBytes = 3 * uint64_t(width); break;
        case 32: rowBytes = 4 * uint64_t(width); break;
        default: return false;
    }
    // Rows end on a four-byte boundary: 10 pixels at 1 bit need 2 bytes and take 4, while 5 pixels
    // at 24 bits need 15 and take 16.
    const uint64_t stride = (rowBytes + 3) / 4 * 4;
    const uint64_t imageSize = stride * uint64_t(height);

    m_header.size = kDibInfoHeaderSize;
    m_header.width = width;
    // A negative height is how a DIB says that its first stored row is the top one; m_rowCount
    // keeps the positive number.
    m_header.height = topDown ? -height : height;
    m_header.planes = 1;
    m_header.bitCount = uint16_t(bitCount);
    m_header.compression = kDibRgb;
    m_header.sizeImage = uint32_t(imageSize);
    m_header.xPelsPerMeter = kCreateResolution;
    m_header.yPelsPerMeter = kCreateResolution;
    if (bitCount == 1) {
        // Entry 0 is already black from Clear.
        m_palette[1] = DibRgbQuad{255, 255, 255, 0};
    } else if (bitCount == 4 || bitCount == 8) {
        // For 8 bits this is the ramp HasIdentityGreyPalette looks for, which lets Resize
        // interpolate the bytes directly.
        for (int i = 0; i < kDibPaletteSize; ++i) m_palette[i] = DibRgbQuad{uint8_t(i), uint8_t(i), uint8_t(i), 0};
    }
    m_stride = uint32_t(stride);
    m_rowCount = uint32_t(height);
    return true;
}

// Given data must hold sizeImage bytes, with rows padded and ordered as in the new layout. It must
// not point into this picture's own buffer, which SetLayout frees before the copy; null data gives
// zeroed pixels.
bool CWvDib::Create(int32_t width, int32_t height, int32_t bitCount, const void* data, bool topDown) {
    if (!SetLayout(width, height, bitCount, topDown)) return false;
    const uint64_t imageSize = m_header.sizeImage;
    std::unique_ptr<uint8_t[]> pixels = AllocatePixels(imageSize);
    if (!pixels) {
        Clear();
        return false;
    }
    if (data) {
        std::memcpy(pixels.get(), data, imageSize);
    } else {
        std::memset(pixels.get(), 0, imageSize);
    }
    m_pixels = std::move(pixels);
    return true;
}

bool CWvDib::Copy(const CWvDib& source) {
    Clear();
    // The options are taken over even when the source has no pixels and the copy then returns
    // false.
    CopyOptionsFrom(source);
    if (!source.m_pixels) return false;
    std::unique_ptr<uint8_t[]> pixels = AllocatePixels(source.m_header.sizeImage);
    if (!pixels) return false;
    std::memcpy(pixels.get(), source.m_pixels.get(), source.m_header.sizeImage);
    // The header and palette follow only after the allocation succeeded, so a failure leaves the
    // picture cleared.
    m_header = source.m_header;
    std::memcpy(m_palette, source.m_palette, sizeof m_palette);
    m_stride = source.m_stride;
    m_fileSize = source.m_fileSize;
    m_rowCount = source.m_rowCount;
    m_pixels = std::move(pixels);
    return true;
}

// The size and depth stay as they are, so data must hold sizeImage bytes at this picture's stride.
// With flags 1 the rows are taken in reverse: of three rows, row 0 receives source row 2.
void CWvDib::SetPixels(const void* data, int flags) {
    if (!m_pixels || !data) return;
    const auto* src = static_cast<const uint8_t*>(data);
    if (flags != 1) {
        std::memcpy(m_pixels.get(), src, m_header.sizeImage);
        return;
    }
    for (uint32_t r = 0; r < m_rowCount; ++r) {
        std::memcpy(m_pixels.get() + uint64_t(r) * m_stride, src + uint64_t(m_rowCount - 1 - r) * m_stride, m_stride);
    }
}

// Counterpart of SetPixels; the destination needs room for sizeImage bytes, row padding included.
void CWvDib::GetPixels(void* destination, bool reverseRows) const {
    if (!m_pixels || !destination) return;
    auto* dst = static_cast<uint8_t*>(destination);
    if (!reverseRows) {
        std::memcpy(dst, m_pixels.get(), m_header.sizeImage);
        return;
    }
    for (uint32_t r = 0; r < m_rowCount; ++r) {
        std::memcpy(dst + uint64_t(m_rowCount - 1 - r) * m_stride, m_pixels.get() + uint64_t(r) * m_stride, m_stride);
    }
}

namespace {

// Where the colour table and the pixels of a packed DIB lie, found from its
// info header and bounded by the bytes available.
struct DibLayout {
    uint64_t tableOffset = 0;   // from the info header's start
    uint32_t tableEntries = 0;  // entries stored in the image
    uint64_t pixelOffset = 0;
};

// Finds where the table ends and the pixels begin, and refuses a table that runs past the
// available bytes. An 8-bit picture with 16 colours used and its table at 40 has its pixels at 40
// + 64 = 104. The 64-bit sum keeps a huge colour count from wrapping.
bool LayoutPalette(const DibInfoHeader& h, uint64_t tableOffset, size_t available, DibLayout& layout) {
    uint32_t entries = 0;
    if (h.bitCount == 1 || h.bitCount == 4 || h.bitCount == 8) {
        entries = h.clrUsed != 0 ? h.clrUsed : DibDefaultColours(h.bitCount);
    } else if (h.bitCount != 16 && h.bitCount != 24 && h.bitCount != 32) {
        return false;
    }
    layout.tableOffset = tableOffset;
    layout.tableEntries = entries;
    layout.pixelOffset = tableOffset + 4 * uint64_t(entries);
    return layout.pixelOffset <= available;
}

}  // namespace

// The table keeps at most 256 entries; a longer one is skipped past. The
// picture then carries a full table, so its header says colours used 0.
static void ReadPalette(CWvDib& dib, const uint8_t* table, uint32_t entries) {
    // Entries beyond those read stay zero from the caller's Clear. The table must already have
    // passed LayoutPalette, as nothing here checks the bytes.
    const uint32_t kept = entries < uint32_t(kDibPaletteSize) ? entries : uint32_t(kDibPaletteSize);
    for (uint32_t i = 0; i < kept; ++i) dib.m_palette[i] = ReadRgbQuad(table + 4 * i);
    dib.m_header.clrUsed = 0;
    dib.m_header.clrImportant = 0;
}

// Works in a fixed order: header, colour table, pixel offset, size checks, and only then the copy.
// With to24, 32-bit pixels lose their fourth byte; other depths are kept.
bool CWvDib::LoadBmpMemory(const void* data, size_t length, bool fileHeader, bool to24) {
    Clear();
    if (!data) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    const size_t infoStart = fileHeader ? kBmpFileHeaderSize : 0;
    if (length < infoStart + kDibInfoHeaderSize) return false;
    // Without a file header there is no type to read, so the expected one is filled in and the
    // check below passes.
    const uint16_t type = fileHeader ? GetLe16(bytes) : kBmpType;
    const uint8_t* info = bytes + infoStart;
    const size_t available = length - infoStart;  // bytes from the info header on
    m_header = ReadDibInfoHeader(info);
    m_rowCount = AbsHeight(m_header.height);
    if (type != kBmpType || m_header.size != kDibInfoHeaderSize ||
        (m_header.compression != kDibRgb && m_header.compression != kDibBitFields)) {
        return false;
    }
    // Three 4-byte masks lie between the header and the table in this case. The amount is taken
    // before compression is overwritten, since afterwards the two cases look alike.
    const uint64_t masks = m_header.compression == kDibBitFields ? 12 : 0;
    m_header.compression = kDibRgb;
    DibLayout layout;
    if (!LayoutPalette(m_header, kDibInfoHeaderSize + masks, available, layout)) return false;
    ReadPalette(*this, info + layout.tableOffset, layout.tableEntries);
    // The file header says where the pixels start; an offset inside the
    // headers or the table, or past the end, is not taken (as the platform's
    // own check of packed pictures does).
    if (fileHeader) {
        const uint64_t offBits = GetLe32(bytes + 10);
        // The file's offset counts from the start of the file, the layout's from the info header.
        // For a 24-bit image without masks the smallest accepted offset is 54, stored as 40.
        if (offBits >= infoStart + layout.pixelOffset && offBits <= length) layout.pixelOffset = offBits - infoStart;
    }

    if (!SizeAllowed(m_header.width, m_rowCount)) return false;
    const uint32_t width = uint32_t(m_header.width);
    const bool convert = m_header.bitCount == 32 && to24;
    // Changing the depth first makes the stride and image size describe the result; sourceRow
    // keeps the length of the 32-bit rows being read.
    if (convert) m_header.bitCount = 24;
    const uint64_t stride = DibStride(width, m_header.bitCount);
    const uint64_t imageSize = stride * m_rowCount;
    if (imageSize <= 3) return false;
    const uint64_t sourceRow = convert ? 4 * uint64_t(width) : stride;
    // Both ways of setting pixelOffset keep it within the available bytes, so the subtraction
    // cannot wrap.
    if (sourceRow * m_rowCount > available - layout.pixelOffset) return false;

    std::unique_ptr<uint8_t[]> pixels = AllocatePixels(imageSize);
    if (!pixels) return false;
    const uint8_t* src = info + layout.pixelOffset;
    if (!convert) {
        std::memcpy(pixels.get(), src, imageSize);
    } else {
        // The loop writes three bytes per pixel and leaves the row padding alone; zeroing first
        // gives those bytes a defined value.
        std::memset(pixels.get(), 0, imageSize);
        for (uint32_t r = 0; r < m_rowCount; ++r) {
            const uint8_t* s = src + r * sourceRow;
            uint8_t* d = pixels.get() + r * stride;
            for (uint32_t c = 0; c < width; ++c) {
                d[3 * c] = s[4 * c];
                d[3 * c + 1] = s[4 * c + 1];
                d[3 * c + 2] = s[4 * c + 2];
            }
        }
    }
    m_stride = uint32_t(stride);
    m_header.sizeImage = uint32_t(imageSize);
    m_pixels = std::move(pixels);
    return true;
}

// Takes a packed DIB, which has no file header and so no stored pixel offset: the pixels are
// expected right after the table. Info headers longer than the basic one are accepted, but 16-bit
// pictures are refused.
bool CWvDib::LoadGlobalMemory(const void* block, size_t blockSize) {
    Clear();
    if (!block || blockSize < kDibInfoHeaderSize) return false;
    const auto* bytes = static_cast<const uint8_t*>(block);
    m_header = ReadDibInfoHeader(bytes);
    m_rowCount = AbsHeight(m_header.height);
    if (m_header.bitCount == 16) return false;
    if (m_header.compression != kDibRgb && m_header.compression != kDibBitFields) return false;
    if (m_header.size < kDibInfoHeaderSize || m_header.size > blockSize) return false;
    const uint64_t masks = m_header.compression == kDibBitFields ? 12 : 0;
    DibLayout layout;
    if (!LayoutPalette(m_header, m_header.size + masks, blockSize, layout)) return false;
    ReadPalette(*this, bytes + layout.tableOffset, layout.tableEntries);
    // The stored size was needed to find the table. From here on the picture carries just the
    // basic header, so the size is brought in line with that.
    m_header.size = kDibInfoHeaderSize;
    m_header.compression = kDibRgb;

    if (!SizeAllowed(m_header.width, m_rowCount)) return false;
    const uint64_t stride = DibStride(uint32_t(m_header.width), m_header.bitCount);
    const uint64_t imageSize = stride * m_rowCount;
    if (imageSize <= 3) return false;
    if (imageSize > blockSize - layout.pixelOffset) return false;
    std::unique_ptr<uint8_t[]> pixels = AllocatePixels(imageSize);
    if (!pixels) return false;
    std::memcpy(pixels.get(), bytes + layout.pixelOffset, imageSize);
    m_stride = uint32_t(stride);
    m_header.sizeImage = uint32_t(imageSize);
    m_pixels = std::move(pixels);
    return true;
}

// Returns the offset of the pixels, and with a null destination writes nothing, so it also serves
// to measure. With 256 table entries the pixels start at 14 + 40 + 1024 = 1078.
uint32_t CWvDib::WriteBmpHeaders(uint8_t* destination) const {
    const uint32_t entries = DibDefaultColours(m_header.bitCount);
    const uint32_t pixelOffset = uint32_t(kBmpHeadersSize) + 4 * entries;
    if (!destination) return pixelOffset;
    PutLe16(destination, kBmpType);
    PutLe32(destination + 2, pixelOffset + m_header.sizeImage);
    PutLe16(destination + 6, 0);
    PutLe16(destination + 8, 0);
    PutLe32(destination + 10, pixelOffset);
    // Colours used must agree with the table written: a value other
    // than 0 (all) or the entries written becomes 0.
    DibInfoHeader header = m_header;
    if (header.clrUsed != 0 && header.clrUsed != entries) header.clrUsed = 0;
    WriteDibInfoHeader(destination + kBmpFileHeaderSize, header);
    for (uint32_t i = 0; i < entries; ++i) WriteRgbQuad(destination + kBmpHeadersSize + 4 * i, m_palette[i]);
    return pixelOffset;
}

// Call it with a null destination to learn the size, then again with a buffer of at least that
// many bytes. With headerOnly both the size and the writing stop before the pixels; a picture
// without pixels gives 0.
uint32_t CWvDib::SaveBmpMemory(uint8_t* destination, bool headerOnly) const {
    if (!m_pixels) return 0;
    const uint32_t pixelOffset = WriteBmpHeaders(destination);
    if (destination && !headerOnly) std::memcpy(destination + pixelOffset, m_pixels.get(), m_header.sizeImage);
    return headerOnly ? pixelOffset : pixelOffset + m_header.sizeImage;
}

void CWvDib::GrayLevel(uint8_t red, uint8_t green, uint8_t blue, uint8_t* destination) {
    // The weights add up to 1 and the 0.5 rounds to the nearest level: pure red gives 76.245 +
    // 0.5, stored as 76. White reaches 255.5, which the limit below brings to 255.
    const double g = 0.299 * red + 0.587 * green + 0.114 * blue + 0.5;
    *destination = g > 255.0 ? 255 : uint8_t(int(g));
}

// Gives an 8-bit picture with the grey ramp Create sets up and the same row order as the source. A
// 4-bit source is refused, and any refusal leaves this picture cleared.
bool CWvDib::GrayFrom(const CWvDib& source) {
    const int bits = source.m_header.bitCount;
    if (!source.m_pixels || (bits != 1 && bits != 8 && bits != 24 && bits != 32)) {
        Clear();
        return false;
    }
    if (!Create(source.m_header.width, int32_t(source.m_rowCount), 8, nullptr, source.IsTopDown())) return false;
    const uint32_t width = uint32_t(m_header.width);
    for (uint32_t r = 0; r < m_rowCount; ++r) {
        const uint8_t* s = source.m_pixels.get() + uint64_t(r) * source.m_stride;
        uint8_t* d = m_pixels.get() + uint64_t(r) * m_stride;
        for (uint32_t c = 0; c < width; ++c) {
            switch (bits) {
                // The leftmost pixel is the highest bit: column 10 is in byte 1 under the mask
                // 0x20.
                case 1: d[c] = (s[c / 8] & (0x80 >> (c % 8))) ? 255 : 0; break;
                case 8: {
                    const DibRgbQuad& q = source.m_palette[s[c]];
                    GrayLevel(q.red, q.green, q.blue, d + c);
                    break;
                }
                // Pixels are stored blue, green, red, so the indexes run backwards for the red,
                // green, blue arguments.
                case 24: GrayLevel(s[3 * c + 2], s[3 * c + 1], s[3 * c], d + c); break;
                default: GrayLevel(s[4 * c + 2], s[4 * c + 1], s[4 * c], d + c); break;
            }
        }
    }
    return true;
}

// GrayFrom clears this picture before reading its source, hence the copy. If the copy fails
// nothing has changed; if the depth is refused, this picture ends up empty.
bool CWvDib::ToGray() {
    CWvDib copy;
    if (!copy.Copy(*this)) return false;
    return GrayFrom(copy);
}

// When entry i is the grey i, a pixel byte is its own brightness and can be averaged like a
// number. A count of 0 also gives true.
bool HasIdentityGreyPalette(const CWvDib& dib) {
    const uint32_t entries = dib.GetPaletteCount();
    for (uint32_t i = 0; i < entries; ++i) {
        const DibRgbQuad& q = dib.m_palette[i];
        if (q.red != i || q.green != i || q.blue != i) return false;
    }
    return true;
}

// Packed pixels start at the high end of the byte: for 4 bits, the byte 0xA3 holds 10 for the even
// column and 3 for the odd one.
static uint32_t PaletteIndex(const uint8_t* row, uint32_t column, int bits) {
    switch (bits) {
        case 1: return (row[column / 8] >> (7 - column % 8)) & 1u;
        case 4: return (row[column / 2] >> (column % 2 ? 0 : 4)) & 0xFu;
        default: return row[column];
    }
}

// Target is created anew and so must not be the source. Indexes are looked up unchecked, which
// works because the palette has 256 entries at all depths.
bool ExpandPaletteTo24(const CWvDib& source, CWvDib& target) {
    const int bits = source.GetBitCount();
    if (!source.HasPixels() || (bits != 1 && bits != 4 && bits != 8)) return false;
    if (!target.Create(source.GetWidth(), int32_t(source.GetRowCount()), 24, nullptr, source.IsTopDown())) return false;
    const uint32_t width = uint32_t(source.GetWidth());
    for (uint32_t r = 0; r < source.GetRowCount(); ++r) {
        const uint8_t* s = source.GetBits() + uint64_t(r) * source.m_stride;
        uint8_t* d = target.GetBits() + uint64_t(r) * target.m_stride;
        for (uint32_t c = 0; c < width; ++c) {
            const DibRgbQuad& q = source.m_palette[PaletteIndex(s, c, bits)];
            d[3 * c] = q.blue;
            d[3 * c + 1] = q.green;
            d[3 * c + 2] = q.red;
        }
    }
    return true;
}

// A loaded image library takes over for any depth. Without it the filter is ignored and only 8-bit
// sources are handled; others return false with this picture untouched. A grey ramp stays 8-bit,
// while any other palette gives a 24-bit result.
bool CWvDib::Resize(const CWvDib& source, int32_t newWidth, int32_t newHeight, int filter) {
    if (IsImageLibraryLoaded()) return RescaleWithLibrary(source, newWidth, newHeight, filter);
    if (!source.m_pixels || source.m_header.bitCount != 8) return false;
    if (HasIdentityGreyPalette(source)) return ResampleOwn(source, newWidth, newHeight);
    // Palette values are not numbers to interpolate: resample the colours.
    CWvDib colour;
    if (!ExpandPaletteTo24(source, colour)) return false;
    return ResampleOwn(colour, newWidth, newHeight);
}

bool CWvDib::ResizeSelf(int32_t newWidth, int32_t newHeight, int filter) {
    CWvDib copy;
    if (!copy.Copy(*this)) return false;
    return Resize(copy, newWidth, newHeight, filter);
}

// Bilinear resampling of an 8-bit grey or a 24-bit source, channel by
// channel. The steps divide by the new size, so every read stays inside.
bool CWvDib::ResampleOwn(const CWvDib& source, int32_t newWidth, int32_t newHeight) {
    const int channels = source.m_header.bitCount / 8;
    if (!Create(newWidth, newHeight, channels * 8, nullptr, source.IsTopDown())) return false;
    // Going from 5 to 10 columns gives a step of 4 / 10 = 0.4, so the last column reads at 3.6,
    // between source columns 3 and 4.
    const double sx = double(source.m_header.width - 1) / newWidth;
    const double sy = double(int64_t(source.m_rowCount) - 1) / newHeight;
    const uint32_t lastRow = source.m_rowCount - 1;
    const uint32_t lastColumn = uint32_t(source.m_header.width) - 1;
    for (uint32_t i = 0; i < m_rowCount; ++i) {
        const double y = i * sy;
        const double r = std::floor(y);
        const double fy = y - r;
        const uint32_t r0 = uint32_t(r);
        // The limit matters for a source of one row, where both rows read are row 0.
        const uint32_t r1 = r0 < lastRow ? r0 + 1 : lastRow;
        const uint8_t* row0 = source.m_pixels.get() + uint64_t(r0) * source.m_stride;
        const uint8_t* row1 = source.m_pixels.get() + uint64_t(r1) * source.m_stride;
        uint8_t* d = m_pixels.get() + uint64_t(i) * m_stride;
        for (uint32_t j = 0; j < uint32_t(newWidth); ++j) {
            const double x = j * sx;
            const double c = std::floor(x);
            const double fx = x - c;
            const uint32_t c0 = uint32_t(c);
            const uint32_t c1 = c0 < lastColumn ? c0 + 1 : lastColumn;
            for (int k = 0; k < channels; ++k) {
                // The four weights add up to 1, so the result stays within 0 to 255 before the
                // fraction is cut. Neighbours 100 and 200 with fx = 0.25 and fy = 0 give 75 + 50 =
                // 125.
                const double v = row0[c1 * channels + k] * fx * (1 - fy) + row0[c0 * channels + k] * (1 - fx) * (1 - fy) +
                                 row1[c0 * channels + k] * fy * (1 - fx) + row1[c1 * channels + k] * fy * fx;
                d[j * channels + k] = uint8_t(int(v));
            }
        }
    }
    return true;
}

// Goes through the target pixels and asks the quadrilateral where each one lies in the source, so
// no target pixel is left unset. The corners are in source pixels, and the result has 24 bits for
// 32-bit sources as well.
bool CWvDib::CopyQuad(const CWvDib& source, int32_t newWidth, int32_t newHeight, const double corners[8]) {
    const int bits = source.m_header.bitCount;
    if (!source.m_pixels || (bits != 24 && bits != 32)) {
        Clear();
        return false;
    }
    if (!Create(newWidth, newHeight, 24, nullptr, source.IsTopDown())) return false;
    DrQuadTrans quad;
    if (!quad.Set(CGePoint{corners[0], corners[1]}, CGePoint{corners[2], corners[3]}, CGePoint{corners[4], corners[5]},
                  CGePoint{corners[6], corners[7]})) {
        // The target has already been created at this point; clearing it keeps a refused
        // quadrilateral from leaving a black picture behind.
        Clear();
        return false;
    }
    const int bytes = bits / 8;
    const double width = double(source.m_header.width);
    const double rows = double(source.m_rowCount);
    for (uint32_t i = 0; i < m_rowCount; ++i) {
        uint8_t* d = m_pixels.get() + uint64_t(i) * m_stride;
        for (uint32_t j = 0; j < uint32_t(newWidth); ++j) {
            // The halves aim at pixel centres: in a target 100 wide, column 0 asks for u = 0.005.
            const CGePoint p = quad.UVtoXY((j + 0.5) / newWidth, (i + 0.5) / newHeight);
            const double x = std::trunc(p.x);
            const double y = std::trunc(p.y);
            uint8_t* out = d + 3 * uint64_t(j);
            // The range is tested on doubles because converting a negative or oversized value to
            // an unsigned integer is undefined. Positions outside the source become white.
            if (x >= 0 && y >= 0 && x < width && y < rows) {
                const uint8_t* s = source.m_pixels.get() + uint64_t(y) * source.m_stride + uint64_t(x) * bytes;
                out[0] = s[0];
                out[1] = s[1];
                out[2] = s[2];
            } else {
                out[0] = out[1] = out[2] = 255;
            }
        }
    }
    return true;
}
