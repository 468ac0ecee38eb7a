#include "gdi/icon.h"

#include <QImage>
#include <QString>

#include <memory>
#include <string_view>
#include <unordered_map>

namespace os {
namespace {

struct IconImage : Icon {
  QImage image;
};

// The live icons; a handle not in it is never read.
std::unordered_map<const Icon*, std::unique_ptr<IconImage>>& Icons() {
  static std::unordered_map<const Icon*, std::unique_ptr<IconImage>> icons;
  return icons;
}

}  // namespace

HICON LoadIconFile(const char16_t* path, int width, int height) {
  if (!path || !path[0] || width <= 0 || height <= 0) return nullptr;
  std::u16string_view p(path);
  QString name = QString::fromUtf16(p.data(), static_cast<qsizetype>(p.size()));
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  QImage image(name);
  if (image.isNull()) return nullptr;
  auto icon = std::make_unique<IconImage>();
  icon->image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_ARGB32);
  HICON handle = icon.get();
  Icons()[handle] = std::move(icon);
  return handle;
}

bool GetIconSize(HICON icon, int* width, int* height) {
  const auto it = Icons().find(icon);
  if (it == Icons().end()) return false;
  if (width) *width = it->second->image.width();
  if (height) *height = it->second->image.height();
  return true;
}

BOOL DestroyIcon(HICON icon) { return Icons().erase(icon) ? 1 : 0; }

}  // namespace os
