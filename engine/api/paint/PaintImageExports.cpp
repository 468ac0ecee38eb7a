// Exported paint-image functions: pictures of the host, kept in the
// engine-wide list of the view layer. Every function but drPaint_ImageSetPixel
// finds the handle in the list first; none touches the last-error code.
#include "DraftelCore.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "api/DrApiFrame.h"
#include "api/paint/CPtsBuffer.h"
#include "entities/raster/CWvDib.h"
#include "view/CPaintObjects.h"

namespace {

// The image of a handle that is in the list, else null.
CPaintImage* Listed(const void* handle) {
    // The cast is made only once the list has accepted the handle. The functions below that change
    // or delete a picture all get it from here.
    return CPaintImage::IsImage(handle) ? static_cast<CPaintImage*>(const_cast<void*>(handle)) : nullptr;
}

}  // namespace

extern "C" {

void* drPaint_ImageAdd(int32_t id) {
    return ApiCall<void*>(nullptr, [&]() -> void* { return AddPaintImage(id); });
}

int32_t drPaint_ImageCreate(void* hImage, int32_t width, int32_t height) {
    return ApiCall(0, [&] {
        CPaintImage* image = Listed(hImage);
        if (!image) return 0;
        // The old picture goes before the size is looked at.
        image->m_dib.Clear();
        // A refused size therefore still costs the old picture: a call with width 1 answers 0 and
        // leaves the image in the list but empty.
        if (width < 2 || height < 2) return 0;
        return image->m_dib.Create(width, height, 24, nullptr, false) ? 1 : 0;
    });
}

int32_t drPaint_ImageCopy(void* hSrc, void* hDst) {
    return ApiCall(0, [&] {
        CPaintImage* src = Listed(hSrc);
        CPaintImage* dst = Listed(hDst);
        if (!src || !dst) return 0;
        // Copying an image onto itself counts as done, and returning here keeps the picture from
        // being copied over itself.
        if (src == dst) return 1;
        if (src->m_dib.HasPixels()) dst->m_dib.Copy(src->m_dib);
        else dst->m_dib.Clear();
        // The name goes along with the pixels, so a later drPaint_ImageLoad on the target without
        // a file name reads the source's file.
        std::memcpy(dst->m_szName, src->m_szName, sizeof dst->m_szName);
        return 1;
    });
}

int32_t drPaint_ImageLoad(void* hImage, const char16_t* fileName) {
    return ApiCall(0, [&] {
        CPaintImage* image = Listed(hImage);
        if (!image) return 0;
        const char16_t* name = fileName && *fileName ? fileName : image->m_szName;
        // The file is read into a local picture first, so a load that fails leaves the image's
        // present pixels alone. A null or empty fileName falls back to the image's stored name.
        CWvDib loaded;
        if (!*name || !loaded.LoadFile(name) || !loaded.HasPixels()) return 0;
        return image->m_dib.Copy(loaded) ? 1 : 0;
    });
}

int32_t drPaint_ImageDelete(void* hImage) {
    return ApiCall(0, [&] {
        CPaintImage* image = Listed(hImage);
        return image && DeletePaintImage(image) ? 1 : 0;
    });
}

void* drPaint_ImageGetFirst(void) {
    return ApiCall<void*>(nullptr, [&]() -> void* { return GetFirstPaintImage(); });
}

// To delete images while walking the list, fetch the next one before deleting the current one,
// whose handle is no longer valid afterwards.
void* drPaint_ImageGetNext(void* hImage) {
    return ApiCall<void*>(nullptr, [&]() -> void* { return GetNextPaintImage(hImage); });
}

void* drPaint_ImageGetByID(int32_t id) {
    return ApiCall<void*>(nullptr, [&]() -> void* { return FindPaintImage(id); });
}

int32_t drPaint_ImageSetPixel(void* hImage, int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue) {
    return ApiCall(0, [&] {
        CPaintImage* image = Listed(hImage);
        if (!image) return 0;
        CWvDib& dib = image->m_dib;
        if (!dib.HasPixels() || dib.GetBitCount() != 24) return 0;
        // The sign of y is tested before the cast, which would turn a negative row into a huge
        // one.
        if (x < 0 || x >= dib.GetWidth() || y < 0 || uint32_t(y) >= dib.GetRowCount()) return 0;
        // Rows are m_stride bytes apart and a pixel takes 3 bytes. With a stride of 300, x = 10
        // and y = 2 give offset 630. The 64-bit product keeps large pictures from overflowing. The
        // bytes are stored as blue, green, red, and the casts keep only the low 8 bits, so 256 is
        // stored as 0.
        uint8_t* p = dib.GetBits() + uint64_t(y) * dib.m_stride + 3 * uint64_t(x);
        p[0] = uint8_t(blue);
        p[1] = uint8_t(green);
        p[2] = uint8_t(red);
        return 1;
    });
}

int32_t drPaint_ImageFlip(void* hImage, int32_t horizontal, int32_t vertical) {
    return ApiCall(0, [&] {
        CPaintImage* image = Listed(hImage);
        if (!image) return 0;
        // The two flags are independent: both together turn the picture by half a turn, and
        // neither leaves it as it is and still answers 1.
        if (horizontal) image->m_dib.FlipHorizontal();
        if (vertical) image->m_dib.FlipVertical();
        return 1;
    });
}

int32_t drPaint_ImageRotate(void* hImage, double angle) {
    return ApiCall(0, [&] {
        CPaintImage* image = Listed(hImage);
        // An angle of exactly 0 answers 0 with the picture unchanged, the same answer as for an
        // unlisted handle.
        if (!image || angle == 0.0) return 0;
        image->m_dib.RotateSelf(angle);
        return 1;
    });
}

int32_t drPaint_ImageGray(void* hImage) {
    return ApiCall(0, [&] {
        CPaintImage* image = Listed(hImage);
        if (!image) return 0;
        image->m_dib.ToGray();
        return 1;
    });
}

int32_t drPaint_ImageResize(void* hImage, int32_t width, int32_t height, int32_t filter) {
    return ApiCall(0, [&] {
        CPaintImage* image = Listed(hImage);
        if (!image || width <= 1 || height <= 1) return 0;
        // A filter outside the table resamples nothing.
        if (filter < 0 || filter > 5) return 1;
        return image->m_dib.ResizeSelf(width, height, filter) ? 1 : 0;
    });
}

// Builds the outline of the picture turned by angle (in radians), scaled to the unit square of its
// own bounding box. That is the form in which drPaint_DrawImage takes a clip polygon. The host
// owns the new buffer and frees it with drPaint_DeletePtbuf.
void* drPaint_ImageGetPtbuf(void* hImage, double angle) {
    return ApiCall<void*>(nullptr, [&]() -> void* {
        CPaintImage* image = Listed(hImage);
        if (!image || angle == 0.0) return nullptr;
        const double w = image->m_dib.GetWidth(), h = image->m_dib.GetRowCount();
        const double c = std::cos(angle), s = std::sin(angle);
        const double corners[4][2] = {{-w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2}, {w / 2, -h / 2}};
        double pts[4][2];
        double xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;
        for (int i = 0; i < 4; ++i) {
            // Turns each corner about the picture's centre. For 200 by 100 pixels and a quarter
            // turn, (-100, -50) goes to about (50, -100); the box is then 100 wide and 200 high,
            // and the corner becomes (1, 0).
            pts[i][0] = corners[i][0] * c - corners[i][1] * s;
            pts[i][1] = corners[i][0] * s + corners[i][1] * c;
            xmin = std::min(xmin, pts[i][0]);
            xmax = std::max(xmax, pts[i][0]);
            ymin = std::min(ymin, pts[i][1]);
            ymax = std::max(ymax, pts[i][1]);
        }
        // The clamp takes off rounding errors, since a clip point even slightly outside 0 to 1
        // would make the image functions ignore the whole polygon. A box without extent, as for an
        // empty picture, gives 0 instead of dividing by zero.
        auto unit = [](double v, double lo, double hi) { return hi > lo ? std::clamp((v - lo) / (hi - lo), 0.0, 1.0) : 0.0; };
        CPtsBuffer* buffer = CreatePtbuf();
        if (!buffer) return nullptr;
        for (const auto& p : pts) buffer->AddPoint(unit(p[0], xmin, xmax), unit(p[1], ymin, ymax), 0.0, nullptr, 0);
        return buffer;
    });
}

}  // extern "C"
