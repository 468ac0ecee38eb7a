// SVG text to pixels (drawn by QtSvg, sized from the root element at 300 dpi),
// pixels to the saved PNG file, PNG bytes to pixels.
#include "graphics/media/PictureImport.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "graphics/media/StbImageWrite.h"

#include "graphics/media/PngDecoder.h"
#include "graphics/media/WindowText.h"
#include "sys/files.h"

namespace {

// A length of the root element in pixels at kSvgDpi: a number with no unit
// or px, pt, pc, mm, cm, in; NAN for anything else (percentages, em).
double Length(const QStringView text) {
    const QString t = text.trimmed().toString();
    // Pixels per unit: at 300 dpi 72pt, 6pc, 25.4mm and 1in all come to 300, while px ignores the
    // resolution.
    static const struct {
        const char* unit;
        double pixels;
    } units[] = {{"px", 1.0},
                 {"pt", kSvgDpi / 72.0},
                 {"pc", kSvgDpi / 6.0},
                 {"mm", kSvgDpi / 25.4},
                 {"cm", kSvgDpi / 2.54},
                 {"in", kSvgDpi}};
    QString number = t;
    double factor = 1.0;
    for (const auto& u : units)
        if (t.endsWith(QLatin1String(u.unit))) {
            // Every unit in the table has two letters; one of another length would need its own
            // cut here.
            number = t.left(t.size() - 2);
            factor = u.pixels;
            break;
        }
    bool ok = false;
    const double v = number.toDouble(&ok);
    return ok && std::isfinite(v) ? v * factor : NAN;
}

// The root's width and height: its width and height attributes, else its
// view box; false when the text has no svg root.
bool RootSize(const QByteArray& text, double* width, double* height) {
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        // Passes over the declaration, comments and doctype; the first element found is the root
        // and decides the result.
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() != QLatin1String("svg")) return false;
        const auto attributes = xml.attributes();
        double w = Length(attributes.value(QLatin1String("width")));
        double h = Length(attributes.value(QLatin1String("height")));
        const QStringList box = attributes.value(QLatin1String("viewBox"))
                                    .toString()
                                    .split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
        // "0, 0 24 12" splits into four parts, the last two being width and height. Each side
        // falls back separately, and a box unit counts as one pixel.
        if (box.size() == 4) {
            if (std::isnan(w)) w = box[2].toDouble();
            if (std::isnan(h)) h = box[3].toDouble();
        }
        *width = std::isnan(w) ? 0.0 : w;
        *height = std::isnan(h) ? 0.0 : h;
        // True even when no size was found: the sides are then 0, and RasterizeSvg refuses them
        // later.
        return true;
    }
    return false;
}

}  // namespace

// Returns straight-alpha RGBA rows without padding, from calloc, so the caller releases them with
// free. Null means failure; width and height stay unwritten if the SVG itself was refused, but are
// written if only the buffer was.
std::uint8_t* RasterizeSvg(char* svg, int* width, int* height, float scale) {
    const QByteArray text(svg ? svg : "");
    double w = 0, h = 0;
    QSvgRenderer renderer;
    if (!svg || !RootSize(text, &w, &h) || !renderer.load(text) || !renderer.isValid()) {
        std::fputs("Could not open SVG image.\n", stdout);
        return nullptr;
    }
    // The range is tested before the cast, because converting a double that does not fit an int is
    // undefined; such a side becomes 0.
    const double tw = std::trunc(w), th = std::trunc(h);
    *width = tw >= 0 && tw <= 1e9 ? int(tw) : 0;
    *height = th >= 0 && th <= 1e9 ? int(th) : 0;
    // With sides of at most 1e9 the product is at most 1e18, which fits 64 bits but not 32.
    const std::int64_t pixels = std::int64_t(*width) * *height;
    std::uint8_t* buffer = pixels > 0 && pixels <= kMaxSvgPixels
                               ? static_cast<std::uint8_t*>(std::calloc(size_t(pixels), 4))
                               : nullptr;
    if (!buffer) {
        std::fputs("Could not alloc image buffer.\n", stdout);
        return nullptr;
    }
    QImage image(*width, *height, QImage::Format_RGBA8888_Premultiplied);
    // A new QImage has undefined content, and the SVG need not cover all of it.
    image.fill(Qt::transparent);
    {
        // The scope ends the painting before the image is read.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // scale changes the drawing, not the buffer: a 100 x 50 picture at 0.5 fills only the
        // upper left 50 x 25 pixels, and above 1 it is cut at the edges.
        renderer.render(&painter, QRectF(0, 0, w * scale, h * scale));
    }
    // Painting was done with premultiplied alpha; this divides it out again, so red 128 at alpha
    // 128 becomes 255.
    const QImage plain = image.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < *height; ++y)
        std::memcpy(buffer + size_t(y) * size_t(*width) * 4, plain.constScanLine(y), size_t(*width) * 4);
    return buffer;
}

// Empty when there is no user data folder, which callers must check before adding to it.
std::string PictureDataFolder() {
    const std::u16string data = os::GetUserFolder(os::UserFolder::Data);
    return data.empty() ? std::string() : WideToUtf8String(data) + "/Ferrolux";
}

std::string SavedPngPath() {
    // Only builds the path. Neither this nor WritePngFile creates the folders, so a missing one
    // makes the fopen fail.
    return PictureDataFolder() + "/SVG_Saved/NanoSVG_Save_Do3161_Sample_RZT19012021.png";
}

int WritePngFile(int width, int height, const std::uint8_t* pixels, int stride) {
    // stride is in bytes and may exceed width * 4 for padded rows, but may not be less.
    if (!pixels || width <= 0 || height <= 0 || stride < width * 4 || PictureDataFolder().empty()) return 0;
    int length = 0;
    unsigned char* png = stbi_write_png_to_mem(pixels, stride, width, height, 4, &length);
    if (!png) return 0;
    std::FILE* file = std::fopen(SavedPngPath().c_str(), "wb");
    bool written = false;
    if (file) {
        written = std::fwrite(png, 1, size_t(length), file) == size_t(length);
        // fclose stands first so that the file is closed even after a short write, and its own
        // failure counts too.
        written = std::fclose(file) == 0 && written;
    }
    STBIW_FREE(png);
    return written ? 1 : 0;
}

int DecodePngToRgba(std::vector<std::uint8_t>& pixels, int* width, int* height, const std::uint8_t* png,
                    size_t size) {
    PngInfo info;
    // Width and height are copied out whatever the decoder reports, so callers have to look at the
    // returned code.
    DecodePng(info, pixels, png, size);
    *width = int(info.width);
    *height = int(info.height);
    return info.error;
}

const std::uint8_t* StringToByteBuffer(const std::string& bytes) {
    // The pointer belongs to this buffer and holds until the next call on the same thread; the
    // caller must not free it. The added zero ends the bytes even when the string is empty.
    thread_local std::vector<std::uint8_t> buffer;
    buffer.assign(bytes.begin(), bytes.end());
    buffer.push_back(0);
    return buffer.data();
}
