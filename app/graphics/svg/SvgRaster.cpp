// SVG text to pixels (drawn by QtSvg, sized from the root element at 300 dpi),
// pixels to the saved PNG file, PNG bytes to pixels. Pictures with text need
// Qt's fonts; where the host runs Qt without a GUI application they are
// refused, since Qt ends the process on the first font it is asked for.
#include "graphics/svg/PictureImport.h"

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

#include "gdi/graphics.h"
#include "gdi/stb_image_writer.h"
#include "support/IoFile.h"

#include "graphics/png/PngDecoder.h"
#include "graphics/window/WindowText.h"
#include "sys/files.h"

namespace {

// A length of the root element in pixels at `dpi`: a number with no unit
// or px, pt, pc, mm, cm, in; NAN for anything else (percentages, em).
double Length(const QStringView text, double dpi) {
    const QString t = text.trimmed().toString();
    const struct {
        const char* unit;
        double pixels;
    } units[] = {{"px", 1.0},        {"pt", dpi / 72.0}, {"pc", dpi / 6.0},
                 {"mm", dpi / 25.4}, {"cm", dpi / 2.54}, {"in", dpi}};
    QString number = t;
    double factor = 1.0;
    for (const auto& u : units)
        if (t.endsWith(QLatin1String(u.unit))) {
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
bool RootSize(const QByteArray& text, double dpi, double* width, double* height) {
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() != QLatin1String("svg")) return false;
        const auto attributes = xml.attributes();
        double w = Length(attributes.value(QLatin1String("width")), dpi);
        double h = Length(attributes.value(QLatin1String("height")), dpi);
        const QStringList box = attributes.value(QLatin1String("viewBox"))
                                    .toString()
                                    .split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
        if (box.size() == 4) {
            if (std::isnan(w)) w = box[2].toDouble();
            if (std::isnan(h)) h = box[3].toDouble();
        }
        *width = std::isnan(w) ? 0.0 : w;
        *height = std::isnan(h) ? 0.0 : h;
        return true;
    }
    return false;
}

// Whether the picture holds an element that QtSvg draws as text.
bool HasText(const QByteArray& text) {
    QXmlStreamReader xml(text);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            (xml.name() == QLatin1String("text") || xml.name() == QLatin1String("textArea")))
            return true;
    return false;
}

// The parsed root and its size in whole pixels at `dpi`; false after
// "Could not open SVG image." when the text is no SVG, or after "Could not
// draw SVG text without a GUI application." for text that no font can draw.
bool ParseSvg(char* svg, double dpi, QSvgRenderer& renderer, double* w, double* h, int* width, int* height) {
    const QByteArray text(svg ? svg : "");
    if (!svg || !RootSize(text, dpi, w, h)) {
        std::fputs("Could not open SVG image.\n", stdout);
        return false;
    }
    if (HasText(text) && !os::EnsureFonts()) {
        std::fputs("Could not draw SVG text without a GUI application.\n", stdout);
        return false;
    }
    if (!renderer.load(text) || !renderer.isValid()) {
        std::fputs("Could not open SVG image.\n", stdout);
        return false;
    }
    const double tw = std::trunc(*w), th = std::trunc(*h);
    *width = tw >= 0 && tw <= 1e9 ? int(tw) : 0;
    *height = th >= 0 && th <= 1e9 ? int(th) : 0;
    return true;
}

// A zeroed RGBA buffer of width x height pixels; null after "Could not
// alloc image buffer." for no pixels or more than kMaxSvgPixels.
std::uint8_t* AllocPixels(std::int64_t width, std::int64_t height) {
    const std::int64_t pixels = width * height;
    std::uint8_t* buffer = width > 0 && height > 0 && pixels <= kMaxSvgPixels
                               ? static_cast<std::uint8_t*>(std::calloc(size_t(pixels), 4))
                               : nullptr;
    if (!buffer) std::fputs("Could not alloc image buffer.\n", stdout);
    return buffer;
}

// Draws the picture into the width x height RGBA buffer, its root's (w, h)
// scaled by `scale`.
void Draw(QSvgRenderer& renderer, double w, double h, float scale, std::uint8_t* buffer, int width, int height) {
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, w * scale, h * scale));
    }
    const QImage plain = image.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y)
        std::memcpy(buffer + size_t(y) * size_t(width) * 4, plain.constScanLine(y), size_t(width) * 4);
}

}  // namespace

std::uint8_t* RasterizeSvg(char* svg, int* width, int* height, float scale) {
    double w = 0, h = 0;
    QSvgRenderer renderer;
    if (!ParseSvg(svg, kSvgDpi, renderer, &w, &h, width, height)) return nullptr;
    std::uint8_t* buffer = AllocPixels(*width, *height);
    if (buffer) Draw(renderer, w, h, scale, buffer, *width, *height);
    return buffer;
}

bool SvgFileToPngDemo(char* svg) {
    double w = 0, h = 0;
    int width = 0, height = 0;
    QSvgRenderer renderer;
    if (!ParseSvg(svg, kSvgFileDpi, renderer, &w, &h, &width, &height)) return false;
    constexpr int kScale = 3;
    std::uint8_t* pixels = AllocPixels(std::int64_t(width) * kScale, std::int64_t(height) * kScale);
    if (!pixels) return false;
    std::printf("rasterizing image %d x %d\n", width, height);
    Draw(renderer, w, h, float(kScale), pixels, width * kScale, height * kScale);
    std::fputs("writing svg.png\n", stdout);
    const bool written = WritePngFile(width * kScale, height * kScale, pixels, width * kScale * 4) == 1;
    std::free(pixels);
    return written;
}

std::string PictureDataFolder() {
    const std::u16string data = os::GetUserFolder(os::UserFolder::Data);
    return data.empty() ? std::string() : WideToUtf8String(data) + "/Ferrolux";
}

std::string SavedPngPath() { return PictureDataFolder() + "/SVG_Saved/NanoSVG_Save_Do3161_Sample_RZT19012021.png"; }

int WritePngFile(int width, int height, const std::uint8_t* pixels, int stride) {
    if (!pixels || width <= 0 || height <= 0 || stride < width * 4 || PictureDataFolder().empty()) return 0;
    int length = 0;
    unsigned char* png = stbi_write_png_to_mem(pixels, stride, width, height, 4, &length);
    if (!png) return 0;
    // An older picture is replaced only by a whole one.
    const std::string path = SavedPngPath();
    IoFile file;
    const bool written = OpenReplacementOf(path, file) && file.Write(png, size_t(length));
    STBIW_FREE(png);
    return CommitReplacementOf(path, file, written) ? 1 : 0;
}

int DecodePngToRgba(std::vector<std::uint8_t>& pixels, int* width, int* height, const std::uint8_t* png, size_t size) {
    PngInfo info;
    DecodePng(info, pixels, png, size);
    *width = int(info.width);
    *height = int(info.height);
    return info.error;
}

const std::uint8_t* StringToByteBuffer(const std::string& bytes) {
    thread_local std::vector<std::uint8_t> buffer;
    buffer.assign(bytes.begin(), bytes.end());
    buffer.push_back(0);
    return buffer.data();
}
