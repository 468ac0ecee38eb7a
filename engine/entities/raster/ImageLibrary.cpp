/*
 * Runs CWvDib picture operations through an image library found at run time, and builds the filter
 * texts for file dialogs. An operation looks up its functions, copies the picture into a library
 * bitmap, lets the library work on it and copies the result back, while holder objects release the
 * bitmaps. The library handle and a pending flag are shared by all of them: the first lookup
 * carries out a load that LoadImageLibraryOnUse put off. Saving encodes into memory and then
 * writes the file with the program's own file code.
 */
#include "entities/raster/ImageLibrary.h"

#include <dlfcn.h>

#include <cstring>
#include <string>

#include "base/TextHelpers.h"
#include "base/Win32Files.h"  // OpenReplacementOf for an engine path
#include "entities/raster/CWvDib.h"
#include "geometry/GeAngle.h"

// ---- Binding ----
//
// No address is kept: every use looks its function up by name in the loaded
// module, so a library lacking one function still serves the others. On this
// system the library takes UTF-8 file names through its narrow functions.

namespace {

using LibBool = int32_t;
// Declared but not defined: only pointers to these pass through here, and the two types keep a
// bitmap from being handed over as a memory stream.
struct LibBitmap;
struct LibMemory;

void*& LibraryHandle() {
    static void* handle = nullptr;
    return handle;
}

// Set by LoadImageLibraryOnUse until the first use loads the library.
bool& LoadPending() {
    static bool pending = false;
    return pending;
}

// Reads the handle only after a postponed load has run, so the first use sees the library. Null
// means that none is loaded or that the load failed.
void* LoadedHandle() {
    if (LoadPending()) LoadImageLibrary();
    return LibraryHandle();
}

// Fn is a plain function type, so the result is a pointer to it. It is null when there is no
// library or the library lacks the name, and has to be tested before the call.
template <typename Fn>
Fn* Bind(const char* name) {
    void* handle = LoadedHandle();
    return handle ? reinterpret_cast<Fn*>(dlsym(handle, name)) : nullptr;
}

using InitialiseFn = void(LibBool);
using DeInitialiseFn = void();
using GetFileTypeFn = int32_t(const char*, int32_t);
using GetFifFromFilenameFn = int32_t(const char*);
using SupportsReadingFn = LibBool(int32_t);
using SupportsNoPixelsFn = LibBool(int32_t);
using LoadFn = LibBitmap*(int32_t, const char*, int32_t);
using ColorQuantizeFn = LibBitmap*(LibBitmap*, int32_t);
using GetPaletteFn = uint8_t*(LibBitmap*);
using AllocateFn = LibBitmap*(int32_t, int32_t, int32_t, uint32_t, uint32_t, uint32_t);
using GetBitsFn = uint8_t*(LibBitmap*);
using GetInfoHeaderFn = uint8_t*(LibBitmap*);
using GetColorsUsedFn = uint32_t(LibBitmap*);
using UnloadFn = void(LibBitmap*);
using RescaleFn = LibBitmap*(LibBitmap*, int32_t, int32_t, int32_t);
using RotateFn = LibBitmap*(LibBitmap*, double, const void*);
using FlipFn = LibBool(LibBitmap*);
using OpenMemoryFn = LibMemory*(uint8_t*, uint32_t);
using SaveToMemoryFn = LibBool(int32_t, LibBitmap*, LibMemory*, int32_t);
using AcquireMemoryFn = LibBool(LibMemory*, uint8_t**, uint32_t*);
using CloseMemoryFn = void(LibMemory*);

// The load flag that reads a picture's header and makes no pixels.
constexpr int32_t kLoadHeaderOnly = 0x8000;

// The functions every transfer of a picture needs.
struct Transfer {
    // These initialisers run whenever a Transfer is constructed, so declaring one may load the
    // library. Nothing here reports a failure; the operation asks Complete before it uses a
    // pointer.
    AllocateFn* allocate = Bind<AllocateFn>("FreeImage_Allocate");
    GetBitsFn* getBits = Bind<GetBitsFn>("FreeImage_GetBits");
    GetInfoHeaderFn* getInfoHeader = Bind<GetInfoHeaderFn>("FreeImage_GetInfoHeader");
    GetColorsUsedFn* getColorsUsed = Bind<GetColorsUsedFn>("FreeImage_GetColorsUsed");
    UnloadFn* unload = Bind<UnloadFn>("FreeImage_Unload");

    bool Complete() const { return allocate && getBits && getInfoHeader && getColorsUsed && unload; }
};

// Releases a library bitmap when the operation returns.
class LibBitmapHolder {
public:
    // Keeps its own copy of the unload pointer. A null bitmap is accepted, so the result of a
    // library call can be wrapped first and tested through get() afterwards.
    LibBitmapHolder(const Transfer& t, LibBitmap* bitmap) : m_unload(t.unload), m_bitmap(bitmap) {}
    ~LibBitmapHolder() {
        if (m_bitmap) m_unload(m_bitmap);
    }
    // A copy would unload the same bitmap a second time.
    LibBitmapHolder(const LibBitmapHolder&) = delete;
    LibBitmapHolder& operator=(const LibBitmapHolder&) = delete;
    LibBitmap* get() const { return m_bitmap; }

private:
    UnloadFn* m_unload;
    LibBitmap* m_bitmap;
};

// The picture as a library bitmap, rows bottom-up; null when refused.
LibBitmap* HandOver(const Transfer& t, const CWvDib& dib) {
    // Only the pixels and the resolution are carried over. The colour table is not, which is why
    // SaveFileWithLibrary writes the palette itself and the other operations call KeepPalette.
    if (!dib.HasPixels()) return nullptr;
    LibBitmap* bitmap = t.allocate(dib.GetWidth(), int32_t(dib.GetRowCount()), dib.GetBitCount(), 0, 0, 0);
    if (!bitmap) return nullptr;
    uint8_t* bits = t.getBits(bitmap);
    uint8_t* info = t.getInfoHeader(bitmap);
    if (!bits || !info) {
        // No holder owns the bitmap yet, so it has to be released by hand on this way out.
        t.unload(bitmap);
        return nullptr;
    }
    // The flag is true for a top-down picture, whose rows must be turned over to arrive bottom-up.
    dib.GetPixels(bits, dib.IsTopDown());
    const uint32_t colours = t.getColorsUsed(bitmap);
    // The picture's resolution, which the formats that hold one write.
    if (dib.m_header.xPelsPerMeter > 0 && dib.m_header.yPelsPerMeter > 0) {
        // Offsets into the standard 40-byte bitmap information header: 24 and 28 hold the
        // horizontal and vertical pixels per metre, 32 and 36 the used and important colour
        // counts.
        PutLe32(info + 24, uint32_t(dib.m_header.xPelsPerMeter));
        PutLe32(info + 28, uint32_t(dib.m_header.yPelsPerMeter));
    }
    PutLe32(info + 32, colours);
    PutLe32(info + 36, colours);
    return bitmap;
}

// Makes dib from a library bitmap, by the bitmap's own size and depth.
bool TakeBack(const Transfer& t, LibBitmap* bitmap, CWvDib& dib) {
    const uint8_t* info = t.getInfoHeader(bitmap);
    const uint8_t* bits = t.getBits(bitmap);
    if (!info || !bits) {
        dib.Clear();
        return false;
    }
    // Size and depth come from the result and not from the source, since a rotation can enlarge
    // the picture and the library may answer with another depth.
    const DibInfoHeader h = ReadDibInfoHeader(info);
    // A negative height marks top-down rows: -200 becomes 200 rows with the last argument true.
    if (!dib.Create(h.width, h.height < 0 ? -h.height : h.height, h.bitCount, nullptr, h.height < 0)) return false;
    // One copy serves all rows because both sides pad a row to a multiple of four bytes. A row of
    // 5 pixels at 24 bits has 15 bytes of colour and takes 16.
    std::memcpy(dib.GetBits(), bits, dib.GetImageSize());
    return true;
}

// Library pictures have no palette of ours: a palette picture keeps its
// colours when its depth is unchanged.
void KeepPalette(const CWvDib& source, CWvDib& dib) {
    // An 8-bit picture that comes back with 8 bits gets its table again. One that comes back with
    // 24 bits is left alone, as its pixels hold colours and not indexes.
    if (dib.GetBitCount() == source.GetBitCount() && dib.GetPaletteCount() != 0) {
        std::memcpy(dib.m_palette, source.m_palette, sizeof dib.m_palette);
    }
}

}  // namespace

bool LoadImageLibrary(const char* fileName) {
    // Cleared before anything else, because Bind below comes back through LoadedHandle, which
    // would call this function again while the flag is set. It also means that a failed load is
    // not repeated at each later use.
    LoadPending() = false;
    if (LibraryHandle()) return true;
    // RTLD_NOW makes a library with unresolved symbols fail here and not in the middle of an
    // operation; RTLD_LOCAL keeps its symbols out of the lookups of other libraries.
    LibraryHandle() = dlopen(fileName ? fileName : kImageLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!LibraryHandle()) return false;
    if (auto* initialise = Bind<InitialiseFn>("FreeImage_Initialise")) initialise(1);
    return true;
}

void LoadImageLibraryOnUse() {
    if (!LibraryHandle()) LoadPending() = true;
}

bool UnloadImageLibrary() {
    LoadPending() = false;
    void* handle = LibraryHandle();
    if (!handle) return false;
    // Has to come before dlclose, as the function lies in the library being closed.
    if (auto* deInitialise = Bind<DeInitialiseFn>("FreeImage_DeInitialise")) deInitialise();
    if (dlclose(handle) != 0) return false;
    LibraryHandle() = nullptr;
    return true;
}

// Asking is itself a use: it performs a postponed load before it answers.
bool IsImageLibraryLoaded() { return LoadedHandle() != nullptr; }

// ---- Picture operations through the library ----

static bool Flip(CWvDib& dib, const char* name) {
    const Transfer t;
    auto* flip = Bind<FlipFn>(name);
    if (!t.Complete() || !flip) return false;
    LibBitmapHolder bitmap(t, HandOver(t, dib));
    // The library flips its own bitmap in place, so the picture is untouched until this call has
    // succeeded. Afterwards only pixels are copied back; header and palette stay as they are.
    if (!bitmap.get() || !flip(bitmap.get())) return false;
    const uint8_t* bits = t.getBits(bitmap.get());
    const uint32_t rows = dib.GetRowCount();
    for (uint32_t r = 0; r < rows; ++r) {
        // The library's rows run bottom-up. For a top-down picture of 3 rows, row 0 is taken from
        // library row 2, row 1 from 1 and row 2 from 0.
        const uint32_t from = dib.IsTopDown() ? rows - 1 - r : r;
        // The row offset is worked out in 64 bits, so a large picture does not wrap the product.
        std::memcpy(dib.GetBits() + uint64_t(r) * dib.m_stride, bits + uint64_t(from) * dib.m_stride, dib.m_stride);
    }
    return true;
}

bool CWvDib::FlipVertical() { return Flip(*this, "FreeImage_FlipVertical"); }

bool CWvDib::FlipHorizontal() { return Flip(*this, "FreeImage_FlipHorizontal"); }

static bool RotateDegrees(CWvDib& dib, const CWvDib& source, double degrees) {
    const Transfer t;
    auto* rotate = Bind<RotateFn>("FreeImage_Rotate");
    if (!t.Complete() || !rotate) return false;
    LibBitmapHolder bitmap(t, HandOver(t, source));
    if (!bitmap.get()) return false;
    // The second holder is destroyed before the first, and each releases its own bitmap. The null
    // argument gives no background colour for the corners that a slanted picture leaves empty.
    LibBitmapHolder rotated(t, rotate(bitmap.get(), degrees, nullptr));
    if (!rotated.get() || !TakeBack(t, rotated.get(), dib)) return false;
    // Reads the source's palette after dib has been remade, so source and dib must be different
    // objects.
    KeepPalette(source, dib);
    return true;
}

bool CWvDib::Rotate(const CWvDib& source, double angle) {
    // The class takes radians and the library degrees: pi / 2 becomes 90.
    return RotateDegrees(*this, source, angle * kGeRadToDeg);
}

bool CWvDib::Rotate180(const CWvDib& source) { return RotateDegrees(*this, source, 180.0); }

bool CWvDib::RotateSelf(double angle) {
    // No turn counts as success even without the library.
    if (angle == 0.0) return true;
    // Tested before the copy, so a missing library does not cost a duplicate of all the pixels.
    if (!IsImageLibraryLoaded()) return false;
    // Rotate remakes this picture while it still needs the source, so the source has to be a
    // separate copy.
    CWvDib copy;
    if (!copy.Copy(*this)) return false;
    return Rotate(copy, angle);
}

bool CWvDib::RescaleWithLibrary(const CWvDib& source, int32_t newWidth, int32_t newHeight, int filter) {
    // Indexed by the caller's filter number and giving the library's: 1 is passed as 2, 2 as 3,
    // and 3 as 1.
    static constexpr int32_t kFilters[] = {0, 2, 3, 1, 4, 5};
    // An unknown filter gives a plain copy at the source's own size, with newWidth and newHeight
    // ignored and no library needed.
    if (filter < 0 || filter > 5) return Copy(source);
    const Transfer t;
    auto* rescale = Bind<RescaleFn>("FreeImage_Rescale");
    if (!t.Complete() || !rescale || !source.HasPixels()) return false;
    // The library would make the picture before its size is checked.
    if (!SizeAllowed(newWidth, newHeight)) return false;
    // Palette values are not numbers to interpolate: a picture whose colour
    // table is not its own grey ramp is resampled in colour.
    CWvDib colour;
    const CWvDib* input = &source;
    if (source.GetPaletteCount() != 0 && !HasIdentityGreyPalette(source)) {
        // The 24-bit copy lives in colour, which has to outlast input, so it is declared outside
        // this block.
        if (!ExpandPaletteTo24(source, colour)) return false;
        input = &colour;
    }
    LibBitmapHolder bitmap(t, HandOver(t, *input));
    if (!bitmap.get()) return false;
    LibBitmapHolder scaled(t, rescale(bitmap.get(), newWidth, newHeight, kFilters[filter]));
    if (!scaled.get()) return false;
    const DibInfoHeader h = ReadDibInfoHeader(t.getInfoHeader(scaled.get()));
    // Checked while this picture is still untouched: a result of another size is refused and the
    // old picture stays.
    if (h.width != newWidth || h.height != newHeight) return false;
    if (!TakeBack(t, scaled.get(), *this)) return false;
    // Compares with input and not with source: after an expansion to 24 bits the old colour table
    // no longer belongs to the pixels.
    KeepPalette(*input, *this);
    return true;
}

bool CWvDib::LoadFileWithLibrary(const char16_t* fileName) {
    const Transfer t;
    auto* getFileType = Bind<GetFileTypeFn>("FreeImage_GetFileType");
    auto* getFromName = Bind<GetFifFromFilenameFn>("FreeImage_GetFIFFromFilename");
    auto* supportsReading = Bind<SupportsReadingFn>("FreeImage_FIFSupportsReading");
    auto* load = Bind<LoadFn>("FreeImage_Load");
    std::string name;
    if (!t.Complete() || !supportsReading || !load || !ImageNativeName(fileName, name)) return false;
    // The file is asked for its type first and the name is only the fallback, so a PNG that is
    // named .jpg is still read as a PNG. Either function may be missing from the library.
    int32_t format = getFileType ? getFileType(name.c_str(), 0) : kImageFormatUnknown;
    if (format == kImageFormatUnknown) format = getFromName ? getFromName(name.c_str()) : kImageFormatUnknown;
    if (format == kImageFormatUnknown || !supportsReading(format)) return false;
    // The header first, where the format can give it alone: a picture beyond
    // the limits is refused before the library makes its pixels.
    auto* supportsNoPixels = Bind<SupportsNoPixelsFn>("FreeImage_FIFSupportsNoPixels");
    if (supportsNoPixels && supportsNoPixels(format)) {
        // The holder's scope ends with this block, so the header bitmap is released before the
        // full load starts.
        LibBitmapHolder header(t, load(format, name.c_str(), kLoadHeaderOnly));
        const uint8_t* info = header.get() ? t.getInfoHeader(header.get()) : nullptr;
        if (!info) return false;
        const DibInfoHeader h = ReadDibInfoHeader(info);
        // Negated in 64 bits, because the lowest 32-bit height has no positive counterpart in 32
        // bits.
        if (!SizeAllowed(h.width, h.height < 0 ? -int64_t(h.height) : int64_t(h.height))) return false;
    }
    LibBitmapHolder bitmap(t, load(format, name.c_str(), 0));
    if (!bitmap.get()) return false;

    // Up to this point a refused file leaves the current picture as it was; from here on it is
    // being replaced.
    Clear();
    const uint8_t* info = t.getInfoHeader(bitmap.get());
    const uint8_t* bits = t.getBits(bitmap.get());
    if (!info || !bits) return false;
    m_header = ReadDibInfoHeader(info);
    m_rowCount = uint32_t(m_header.height < 0 ? -int64_t(m_header.height) : int64_t(m_header.height));
    const int bitCount = m_header.bitCount;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) return false;
    if (const uint32_t defaults = DibDefaultColours(bitCount)) {
        // With a default of 256 colours, a stated count of 16 reads 16 entries, while 0 or 300
        // reads 256. The palette array is therefore not overrun by a count taken from the file.
        const uint32_t used = m_header.clrUsed != 0 && m_header.clrUsed < defaults ? m_header.clrUsed : defaults;
        // The colour table directly follows the information header, four bytes to an entry.
        for (uint32_t i = 0; i < used; ++i) m_palette[i] = ReadRgbQuad(info + kDibInfoHeaderSize + 4 * i);
    }
    // The header is brought to the plain form the class keeps: standard size, uncompressed, and a
    // colour count of 0, which stands for the full table of the depth.
    m_header.size = kDibInfoHeaderSize;
    m_header.compression = kDibRgb;
    m_header.clrUsed = 0;
    m_header.clrImportant = 0;
    // Repeated for formats that cannot give their header alone and so skipped the earlier test.
    if (!SizeAllowed(m_header.width, m_rowCount)) return false;
    const uint64_t stride = DibStride(uint32_t(m_header.width), uint32_t(bitCount));
    const uint64_t imageSize = stride * m_rowCount;
    // Rows are padded to four bytes, so a smaller total means that there is no row or no column.
    if (imageSize < 4) return false;
    // The nothrow form turns a lack of memory into a false answer.
    m_pixels.reset(new (std::nothrow) uint8_t[imageSize]);
    if (!m_pixels) return false;
    // The pixels have to be copied, since the holder unloads the library's bitmap on return.
    std::memcpy(m_pixels.get(), bits, imageSize);
    m_stride = uint32_t(stride);
    m_header.sizeImage = uint32_t(imageSize);
    return true;
}

ImageFileFormat ImageSaveFormatFromName(const char16_t* fileName) {
    if (!fileName) return kImageFormatUnknown;
    size_t n = 0;
    while (fileName[n]) ++n;
    if (n <= 2) return kImageFormatUnknown;
    size_t dot = n;
    // The search runs back from the end and stops at index 1, so a leading dot does not count:
    // ".png" has no extension, while "a.png" gives "png".
    for (size_t i = n; i-- > 1;) {
        if (fileName[i] == u'.') {
            dot = i;
            break;
        }
    }
    // A dot in a folder name does no harm: "v1.2/pic" leaves "2/pic", which matches no type below.
    if (dot == n || n - dot - 1 > 5) return kImageFormatUnknown;
    std::u16string ext(fileName + dot + 1, fileName + n);
    for (char16_t& c : ext) {
        // Only the letters A to Z are lowered, by their fixed distance of 32; other characters
        // stay and match nothing.
        if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
    }
    if (ext == u"bmp") return kImageFormatBmp;
    if (ext == u"png") return kImageFormatPng;
    if (ext == u"gif") return kImageFormatGif;
    if (ext == u"jpg" || ext == u"jpeg" || ext == u"jif" || ext == u"jpe") return kImageFormatJpeg;
    if (ext == u"tif" || ext == u"tiff") return kImageFormatTiff;
    return kImageFormatUnknown;
}

std::u16string ImageSaveProblem(const char16_t* fileName) {
    if (!fileName || !fileName[0]) return u"No file name is given.";
    const ImageFileFormat format = ImageSaveFormatFromName(fileName);
    // Answered before the library is asked for, so saving a BMP does not set off a postponed load.
    if (format == kImageFormatBmp) return {};
    const char16_t* types = IsImageLibraryLoaded() ? u"BMP, PNG, JPEG, TIFF or GIF" : u"BMP";
    // Without the library a .png name is refused as well, and the message then offers BMP alone.
    if (format == kImageFormatUnknown || !IsImageLibraryLoaded())
        return std::u16string(u"The file type of \"") + fileName +
               u"\" is not a raster image type; the export writes " + types + u" files.";
    return {};
}

bool CWvDib::SaveFileWithLibrary(const char16_t* fileName) const {
    const ImageFileFormat format = ImageSaveFormatFromName(fileName);
    if (format == kImageFormatUnknown) return false;
    const Transfer t;
    auto* getPalette = Bind<GetPaletteFn>("FreeImage_GetPalette");
    auto* quantize = Bind<ColorQuantizeFn>("FreeImage_ColorQuantize");
    auto* openMemory = Bind<OpenMemoryFn>("FreeImage_OpenMemory");
    auto* saveToMemory = Bind<SaveToMemoryFn>("FreeImage_SaveToMemory");
    auto* acquireMemory = Bind<AcquireMemoryFn>("FreeImage_AcquireMemory");
    auto* closeMemory = Bind<CloseMemoryFn>("FreeImage_CloseMemory");
    std::string name;
    if (!t.Complete() || !getPalette || !quantize || !openMemory || !saveToMemory || !acquireMemory || !closeMemory ||
        !ImageNativeName(fileName, name))
        return false;
    LibBitmapHolder bitmap(t, HandOver(t, *this));
    if (!bitmap.get()) return false;
    if (GetBitCount() == 8) {
        uint8_t* palette = getPalette(bitmap.get());
        if (!palette) return false;
        // Written straight into the library's bitmap, because HandOver left the picture's colours
        // behind.
        for (int i = 0; i < kDibPaletteSize; ++i) WriteRgbQuad(palette + 4 * i, m_palette[i]);
    }
    // A GIF holds at most 256 colours, so a picture of another depth than 8 bits is reduced into a
    // second bitmap.
    LibBitmapHolder reduced(t, format == kImageFormatGif && GetBitCount() != 8 ? quantize(bitmap.get(), 0) : nullptr);
    // A null reduced also stands for "not needed", so the condition is repeated to tell a failure
    // from that.
    if (format == kImageFormatGif && GetBitCount() != 8 && !reduced.get()) return false;
    // Encoded in memory, then written as the program writes every file: the
    // old file is replaced only by a whole new one, and a failed write says
    // why (the library's own writes are not checked).
    LibMemory* memory = openMemory(nullptr, 0);
    if (!memory) return false;
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    const bool encoded = saveToMemory(format, reduced.get() ? reduced.get() : bitmap.get(), memory, 0) != 0 &&
                         acquireMemory(memory, &bytes, &size) != 0 && bytes && size > 0;
    IoFile file;
    const bool written = encoded && OpenReplacementOf(fileName, file) && file.Write(bytes, size);
    // Closed only after the write, because bytes points into this stream's memory. No holder
    // guards it, so a return added above would leak it.
    closeMemory(memory);
    // Also reached after a failure, with written false, so the replacement is always brought to an
    // end here.
    return CommitReplacementOf(fileName, file, written);
}

// ---- File-type filters ----

namespace {

constexpr const char16_t* kBmpOnlyFilter = u"Windows bitmap  (*.bmp)|*.bmp";

struct FilterEntry {
    const char16_t* description;
    const char16_t* patterns;
};

// The order is that of the dialog's list after "All image files". The patterns are repeated in the
// joined list in GetImageOpenFilter, so a new format has to be added in both places.
constexpr FilterEntry kOpenFormats[] = {
    {u"Windows or OS/2 Bitmap File (*.BMP)", u"*.bmp"},
    {u"Dr. Halo (*.CUT)", u"*.cut"},
    {u"DirectDraw Surface (*.DDS)", u"*.dds"},
    {u"ILM OpenEXR (*.EXR)", u"*.exr"},
    {u"Raw Fax format CCITT G3 (*.G3)", u"*.g3"},
    {u"Graphics Interchange Format (*.GIF)", u"*.gif"},
    {u"High Dynamic Range (*.HDR)", u"*.hdr"},
    {u"Windows Icon (*.ICO)", u"*.ico"},
    {u"Amiga IFF (*.IFF, *.LBM)", u"*.iff;*.lbm"},
    {u"JPEG-2000 codestream (*.J2K, *.J2C)", u"*.j2k;*.j2c"},
    {u"JPEG Network Graphics (*.JNG)", u"*.jng"},
    {u"JPEG-2000 File Format (*.JP2)", u"*.jp2"},
    {u"Independent JPEG Group (*.JPG, *.JIF, *.JPEG, *.JPE)", u"*.jpg;*.jpeg;*.jif;*.jpe"},
    {u"Commodore 64 Koala format (*.KOA)", u"*.koa"},
    {u"Multiple Network Graphics (*.MNG)", u"*.mng"},
    {u"Portable Bitmap (ASCII) (*.PBM)", u"*.pbm"},
    {u"Portable Bitmap (BINARY) (*.PBM)", u"*.pbm"},
    {u"Kodak PhotoCD (*.PCD)", u"*.pcd"},
    {u"Zsoft Paintbrush PCX bitmap format (*.PCX)", u"*.pcx"},
    {u"Portable Floatmap (*.PFM)", u"*.pfm"},
    {u"Portable Graymap (ASCII) (*.PGM)", u"*.pgm"},
    {u"Portable Graymap (BINARY) (*.PGM)", u"*.pgm"},
    {u"Macintosh PICT (*.PCT, *.PICT, *.PIC)", u"*.pct;*.pict;*.pic"},
    {u"Portable Network Graphics (*.PNG)", u"*.png"},
    {u"Portable Pixelmap (ASCII) (*.PPM)", u"*.ppm"},
    {u"Portable Pixelmap (BINARY) (*.PPM)", u"*.ppm"},
    {u"Adobe Photoshop (*.PSD)", u"*.psd"},
    {u"Sun Rasterfile (*.RAS)", u"*.ras"},
    {u"RAW camera image (*.RAW)", u"*.raw"},
    {u"Silicon Graphics SGI image format (*.SGI)", u"*.sgi"},
    {u"Truevision Targa files (*.TGA, *.TARGA)", u"*.tga;*.targa"},
    {u"Tagged Image File Format (*.TIF, *.TIFF)", u"*.tif;*.tiff"},
    {u"Wireless Bitmap (*.WBMP)", u"*.wbmp"},
    {u"X11 Bitmap Format (*.XBM)", u"*.xbm"},
    {u"X11 Pixmap Format (*.XPM)", u"*.xpm"},
};

// Both filter functions share this text: a pointer from GetImageOpenFilter must not be used once
// GetImageSaveFilter has been called, and the other way round.
std::u16string& FilterBuffer() {
    static std::u16string buffer;
    return buffer;
}

}  // namespace

const char16_t* GetImageOpenFilter() {
    std::u16string& text = FilterBuffer();
    if (!IsImageLibraryLoaded()) {
        text = kBmpOnlyFilter;
        return text.c_str();
    }
    const std::u16string gap(31, u' ');
    text = u"All image files|";
    text += u"*.bmp;*.cut;*.dds;*.exr;*.g3;*.gif;*.hdr;*.ico;*.iff;*.lbm;" + gap;
    text += u"*.j2k;*.j2c;*.jng;*.jp2;*.jpg;*.jpeg;*.jif;*.jpe;*.koa;*.mng;" + gap;
    text += u"*.pbm;*.pcd;*.pcx;*.pfm;*.pgm;*.pct;*.pict;*.pic;*.png;*.ppm;*.psd;" + gap;
    text += u"*.ras;*.raw;*.sgi;*.tga;*.targa;*.tif;*.tiff;*.wbmp;*.xbm;*.xpm|";
    for (const FilterEntry& e : kOpenFormats) {
        text += e.description;
        text += u'|';
        text += e.patterns;
        text += u'|';
    }
    return text.c_str();
}

const char16_t* GetImageSaveFilter() {
    std::u16string& text = FilterBuffer();
    if (!IsImageLibraryLoaded()) {
        text = kBmpOnlyFilter;
        return text.c_str();
    }
    // These patterns match the extensions ImageSaveFormatFromName accepts; a type offered here but
    // unknown there could be chosen and then not saved.
    text = u"Windows bitmap  (*.bmp)|*.bmp|";
    text += u"Portable Network Graphics (*.PNG)|*.png|";
    text += u"Graphics Interchange Format (*.GIF)|*.gif|";
    text += u"JPEG (*.JPG, *.JIF, *.JPEG, *.JPE)|*.jpg;*.jpeg;*.jif;*.jpe|";
    text += u"Tagged Image File Format (*.TIF, *.TIFF)|*.tif;*.tiff|";
    return text.c_str();
}

bool ImageNativeName(const char16_t* fileName, std::string& out) {
    if (!fileName || !*fileName) return false;
    size_t n = 0;
    while (fileName[n]) ++n;
    // One UTF-16 unit needs at most 3 bytes in UTF-8, and a surrogate pair needs 4 for its two
    // units. A name of 10 units thus gets 31 bytes with the closing zero.
    out.assign(3 * n + 1, '\0');
    if (!PathToNative(fileName, out.data(), out.size())) return false;
    // Cuts the unused zeros off, so the string's size is the length of the name.
    out.resize(std::strlen(out.c_str()));
    return true;
}
