// The PDF page renderer over Qt's PDF module: one page of a file drawn on
// white at the asked resolution, handed out as PNG bytes. The module needs
// no Qt application object (nor makes one): its documents and QImage do
// without, so a host with or without the platform's application can call it.
#include "pdf/pdf_library.h"

#include <QImage>
#include <QPdfDocument>
#include <QSizeF>
#include <QString>

#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "gdi/stb_image_writer.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

#define FERRO_PDF_EXPORT extern "C" __attribute__((visibility("default")))

// Pixels of one side of the page: its length in points at dpi, rounded to
// the nearest; 0 when it is not a usable length.
std::int64_t Pixels(double points, double dpi) {
    const double v = std::round(points * dpi / 72.0);
    return std::isfinite(v) && v >= 1 && v <= double(kFerroPdfMaxPixels) ? std::int64_t(v) : 0;
}

// Qt's PDF module holds the renderer's state for the life of the process:
// unloaded with this library and loaded again, it would be made anew at
// each load and the old one lost. It stays mapped.
void KeepQtPdfLoaded() {
    Dl_info info;
    if (!::dladdr(&QPdfDocument::staticMetaObject, &info) || !info.dli_fname) return;
    if (void* module = ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) ::dlclose(module);
}

}  // namespace

FERRO_PDF_EXPORT int FerroPdfRenderPage(const char* path, const char* password, int page, double dpi,
                                        unsigned char** png, size_t* size) {
    if (png) *png = nullptr;
    if (size) *size = 0;
    if (!path || !png || !size) return kFerroPdfOpenFailed;
    KeepQtPdfLoaded();
    QPdfDocument document;
    document.setPassword(QString::fromUtf8(password ? password : ""));
    QPdfDocument::Error error;
    {
#if defined(__SANITIZE_ADDRESS__)
        // Qt 6.4's module loses about 1 KiB of its renderer's state at each
        // file it fails to open (a refused password, a damaged file); the
        // leak checker is told to pass over what the load allocates.
        __lsan::ScopedDisabler upstreamLeak;
#endif
        error = document.load(QString::fromUtf8(path));
    }
    if (error != QPdfDocument::Error::None) return kFerroPdfOpenFailed;
    // A document of no pages loads without error but is not ready.
    if (page < 1 || page > document.pageCount()) return kFerroPdfNoPage;
    if (document.status() != QPdfDocument::Status::Ready) return kFerroPdfRenderFailed;
    const QSizeF points = document.pagePointSize(page - 1);
    const std::int64_t width = Pixels(points.width(), dpi), height = Pixels(points.height(), dpi);
    if (width == 0 || height == 0 || width * height > kFerroPdfMaxPixels) return kFerroPdfRenderFailed;
    QImage image = document.render(page - 1, QSize(int(width), int(height)))
                       .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (image.width() != width || image.height() != height) return kFerroPdfRenderFailed;
    // What the page leaves uncovered is transparent: lay it over white.
    for (int y = 0; y < image.height(); ++y) {
        unsigned char* p = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x, p += 4) {
            const int uncovered = 255 - p[3];
            for (int c = 0; c < 3; ++c) p[c] = static_cast<unsigned char>(p[c] + uncovered);
            p[3] = 255;
        }
    }
    int length = 0;
    unsigned char* bytes =
        stbi_write_png_to_mem(image.constBits(), int(image.bytesPerLine()), int(width), int(height), 4, &length);
    if (!bytes || length <= 0) {
        std::free(bytes);
        return kFerroPdfRenderFailed;
    }
    *png = bytes;
    *size = size_t(length);
    return kFerroPdfOk;
}

// The bytes come from stb_image_write's allocator, malloc.
FERRO_PDF_EXPORT void FerroPdfFree(unsigned char* png) { STBIW_FREE(png); }
