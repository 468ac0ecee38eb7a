/*
 * Reads a picture file through Qt, stretches it to exactly the requested size and passes the
 * pixels to CreateIconFromPixels as one packed 32-bit array.
 */
#include "gdi/icon.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/message.h"

namespace os {

HICON LoadIconFile(const char16_t* path, int width, int height) {
  if (!path || !path[0] || width <= 0 || height <= 0) return nullptr;
  std::u16string_view p(path);
  QString name = QString::fromUtf16(p.data(), static_cast<qsizetype>(p.size()));
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QImage image(name);
  if (image.isNull()) return nullptr;
  const QImage scaled = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_ARGB32);
  std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  // Copying through constScanLine avoids relying on QImage's stride. Row y lands at index y *
  // width: in a 16-wide icon, row 2 starts at 32.
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(scaled.constScanLine(y));
    std::copy(row, row + width, pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
  }
  return CreateIconFromPixels(width, height, pixels.data());
}

}  // namespace os
