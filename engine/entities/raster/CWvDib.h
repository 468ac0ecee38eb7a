// CWvDib: the engine's in-memory raster picture, laid out as a
// device-independent bitmap (info header, 256-entry colour table, rows of
// pixels), with the options that say how the picture is drawn. It creates,
// copies, reads and writes BMP images in memory, makes grey copies, resamples
// and copies a quadrilateral. The operations that need the run-time image
// library are implemented beside its binding (ImageLibrary.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/surface.h"
#include "entities/raster/DibFormat.h"

namespace os {
class Dc;
struct Bitmap;
}  // namespace os
struct CWvDibDrawParams;

enum CWvDibTransparency : uint32_t {
    kDibOpaque = 0,
    kDibTransparentColor = 1,
    kDibConstantAlpha = 2,
};

class CWvDib {
public:
    // Pictures are bounded by the platform's surface limits: a side of
    // os::Surface::kMaxSide pixels and os::Surface::kMaxPixels in all. Every
    // path that makes a picture from stored or given sizes refuses larger ones.
    static bool SizeAllowed(int64_t width, int64_t rows) {
        return width > 0 && rows > 0 && width <= INT32_MAX && rows <= INT32_MAX &&
               os::Surface::SizeAllowed(int(width), int(rows));
    }
    // The largest pixel buffer a picture may have (32 bits at the largest size).
    static constexpr uint64_t kMaxImageSize = 4 * uint64_t(os::Surface::kMaxPixels);
    // The largest BMP file image read: those pixels with room for the headers,
    // a colour table and a gap before the pixels.
    static constexpr uint64_t kMaxBmpFileSize = kMaxImageSize + (uint64_t(1) << 20);
    static constexpr int32_t kCreateResolution = 5905;  // pixels per metre (150 dpi)

    CWvDib();
    ~CWvDib();
    CWvDib(const CWvDib&) = delete;
    CWvDib& operator=(const CWvDib&) = delete;

    // Header, palette, pixels, stride, file size and row count to zero; the
    // drawing options stay.
    void Clear();
    bool HasPixels() const { return m_pixels != nullptr; }

    // A picture of 1, 4, 8, 24 or 32 bits, both sides above 1, pixels copied
    // from data (image-size bytes) or zero without it.
    bool Create(int32_t width, int32_t height, int32_t bitCount, const void* data, bool topDown);
    // Create's header, colour table, stride and row count without the pixels
    // (HasPixels stays false): the layout of a picture written as it is made.
    bool SetLayout(int32_t width, int32_t height, int32_t bitCount, bool topDown);
    // Deep copy of header, palette, pixels and drawing options; false when the
    // source has no pixels to copy or the buffer cannot be made (this picture
    // is then empty).
    bool Copy(const CWvDib& source);

    // Copies image-size bytes from data; flags 1 takes the data's rows in
    // reverse order.
    void SetPixels(const void* data, int flags);
    void GetPixels(void* destination, bool reverseRows) const;

    // Reads a BMP file image (fileHeader) or a packed DIB of length bytes.
    // Every count and size in the image is bounded by length.
    bool LoadBmpMemory(const void* data, size_t length, bool fileHeader, bool to24);
    // Reads a packed DIB handed over as one memory block (as scanners
    // deliver it); the header's own size field says where the table starts.
    bool LoadGlobalMemory(const void* block, size_t blockSize);
    // Byte count of the BMP file image; writes it when destination is given
    // (the caller sizes the buffer with a null destination first).
    uint32_t SaveBmpMemory(uint8_t* destination, bool headerOnly) const;

    static void GrayLevel(uint8_t red, uint8_t green, uint8_t blue, uint8_t* destination);
    bool GrayFrom(const CWvDib& source);
    bool ToGray();

    // Resampled copy of source; filter 0-5 is used by the image library.
    bool Resize(const CWvDib& source, int32_t newWidth, int32_t newHeight, int filter);
    bool ResizeSelf(int32_t newWidth, int32_t newHeight, int filter);

    // 24-bit copy of the quadrilateral with the four corners (x, y pairs in
    // source pixel coordinates: column, buffer row).
    bool CopyQuad(const CWvDib& source, int32_t newWidth, int32_t newHeight, const double corners[8]);

    // By file name (CWvDibFile.cpp): the extension "bmp" (GetFileExtension)
    // goes to the engine's own reader and writer, any other to the image
    // library (false without it). Loading empties the picture first and keeps
    // the file's size.
    bool LoadFile(const char16_t* fileName);
    bool SaveFile(const char16_t* fileName) const;
    // The engine's own BMP reader (the file mapped, every count bounded by its
    // size, a valid pixel offset honoured, 32-bit pixels with alpha 0 made
    // opaque) and writer (the full colour table of the depth).
    bool LoadBmpFile(const char16_t* fileName);
    bool SaveBmpFile(const char16_t* fileName) const;
    // The BMP file of a picture with this layout (SetLayout) whose pixels are
    // not held: rows(first, count, out) writes `count` stored rows from row
    // `first` (stride bytes each, the first stored row first) into out and
    // answers whether it did; the file is written a few rows at a time and
    // replaces fileName only when every row was written.
    using RowSource = bool (*)(void* context, uint32_t first, uint32_t count, uint8_t* out);
    bool SaveBmpFileRows(const char16_t* fileName, RowSource rows, void* context) const;

    // Through the image library (false without it).
    bool FlipVertical();
    bool FlipHorizontal();
    bool Rotate180(const CWvDib& source);
    bool Rotate(const CWvDib& source, double angle);
    bool RotateSelf(double angle);
    bool RescaleWithLibrary(const CWvDib& source, int32_t newWidth, int32_t newHeight, int filter);
    bool LoadFileWithLibrary(const char16_t* fileName);
    bool SaveFileWithLibrary(const char16_t* fileName) const;

    // Drawing on a device context (CWvDibDraw.cpp). Draw picks the routine
    // by the params' resampling settings and always answers true; the
    // routines' own results are for tests.
    bool Draw(const CWvDibDrawParams& params) const;
    bool DrawStretched(const CWvDibDrawParams& params, int stretchMode) const;
    bool DrawColorOnColor(const CWvDibDrawParams& params) const;
    bool DrawResampled(const CWvDibDrawParams& params, int filter) const;
    bool DrawBilinear(const CWvDibDrawParams& params) const;
    bool DrawGdiPlus(const CWvDibDrawParams& params) const;
    bool DrawTwoPass(const CWvDibDrawParams& params) const;
    // The plain blit of a background picture: source (0, 0, min(width of
    // picture, width), min(rows, height)) onto (0, 0, width, height).
    bool DrawAt(os::Dc* dc, int32_t width, int32_t height) const;
    // A device bitmap of the picture for dc; null when it cannot be made.
    os::Bitmap* CreateDDB(os::Dc* dc) const;

    int32_t GetWidth() const { return m_header.width; }
    uint32_t GetRowCount() const { return m_rowCount; }
    int32_t GetBitCount() const { return m_header.bitCount; }
    bool IsTopDown() const { return m_header.height < 0; }
    uint32_t GetImageSize() const { return m_header.sizeImage; }
    uint8_t* GetBits() { return m_pixels.get(); }
    const uint8_t* GetBits() const { return m_pixels.get(); }
    // Entries of the colour table a 1-, 4- or 8-bit picture uses; 0 otherwise.
    uint32_t GetPaletteCount() const { return DibDefaultColours(m_header.bitCount); }

    DibInfoHeader m_header;
    DibRgbQuad m_palette[kDibPaletteSize];
    std::unique_ptr<uint8_t[]> m_pixels;
    uint32_t m_stride = 0;
    uint32_t m_fileSize = 0;
    uint32_t m_rowCount = 0;
    uint32_t m_transparency = kDibOpaque;
    int32_t m_transparentColor = 0xFFFFFF;
    uint8_t m_alphaLevel = 128;
    int32_t m_frame = 0;
    double m_angle = 0.0;

private:
    // The file and info headers and the colour table of the BMP file image;
    // answers the pixels' offset.
    uint32_t WriteBmpHeaders(uint8_t* destination) const;
    bool ResampleOwn(const CWvDib& source, int32_t newWidth, int32_t newHeight);
    void CopyOptionsFrom(const CWvDib& source);
};

// The extension of a file name: none for a name under 3 characters or
// without a "." after its first character; else the text after the last ".",
// cut to 5 characters and lower-cased. The result lives in one shared buffer
// (valid until the next call) and is also copied to out when given (room for
// 6 characters).
constexpr size_t kFileExtensionChars = 5;
const char16_t* GetFileExtension(const char16_t* fileName, char16_t* out);
// Whether that extension is "bmp" (the engine's own reader and writer).
bool IsBmpFileName(const char16_t* fileName);

// Frees a heap picture made with new, with its pixels.
void DeleteDib(CWvDib* dib);

// True when entry i of the colour table is (i, i, i) for every entry the
// picture uses: its pixel values are then grey levels and may be
// interpolated as numbers.
bool HasIdentityGreyPalette(const CWvDib& dib);
// The picture in 24 bits through its colour table (1, 4 and 8 bits).
bool ExpandPaletteTo24(const CWvDib& source, CWvDib& target);
