// Graphics over QPainter: a QImage wrapping the caller's pixels, so drawing
// lands in place with no copy.

#include "gdi/graphics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "core/model.h"
#include "core/surface.h"
#include "gdi/dc.h"
#include "gdi/faces_qt.h"

namespace os {

namespace {

// The alpha byte must survive here: QColor's plain QRgb constructor would ignore it and make each
// colour opaque.
QColor ToQColor(ARGB c) { return QColor::fromRgba(c); }

// Points become pixels at 96 per inch, so size 12 gives 16 pixels. Qt rejects a pixel size of zero
// or less, hence the minimum of 1 after rounding.
QFont ToQFont(const GraphicsFont& f) {
  QFont font = gdi::PictureFont(f.family);
  const float pixels = f.inPixels ? f.size : f.size * 96.0f / 72.0f;
  font.setPixelSize(std::max(1, qRound(pixels)));
  font.setBold(f.bold);
  font.setItalic(f.italic);
  return font;
}

// Blank lines stay in the list as empty strings, so they still move the baseline down in the text
// calls.
QStringList Lines(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).split(u'\n');
}

}  // namespace

bool EnsureFonts() { return detail::EnsureQtApplication(); }

// Member order matters: the painter is declared after the image, so it is destroyed before the
// pixels it paints on.
struct Graphics::Impl {
  bool fonts = detail::EnsureQtApplication();  // first: Qt's application before its painter
  QImage image;
  QPainter painter;
  Surface* surface = nullptr;  // a DC's pixels, whose fourth byte the layer keeps 0

  // Text is drawn on a surface with Qt's fonts.
  bool CanDrawText() const { return painter.isActive() && fonts; }
};

Graphics::Graphics(std::uint32_t* pixels, int width, int height) : impl_(std::make_unique<Impl>()) {
  // An early return leaves the painter inactive, which the other methods test before they draw.
  if (!pixels || width <= 0 || height <= 0) return;
  impl_->image = QImage(reinterpret_cast<uchar*>(pixels), width, height, qsizetype(width) * 4, QImage::Format_ARGB32);
  impl_->painter.begin(&impl_->image);
}

Graphics::Graphics(HDC dc) : impl_(std::make_unique<Impl>()) {
  Surface* s = dc ? dc->GetSurface() : nullptr;
  // The QImage below reads rows downwards from the first byte, four bytes a pixel, so other
  // layouts cannot be wrapped.
  if (!s || s->BitsPerPixel() != 32 || s->BottomUp()) return;
  impl_->image = QImage(s->Bits(), s->Width(), s->Height(), s->Stride(), QImage::Format_RGB32);
  impl_->surface = s;
  impl_->painter.begin(&impl_->image);
}

Graphics::~Graphics() {
  if (!impl_->painter.isActive()) return;
  // Painting ends before the bytes are touched. Qt writes 0xFF into the unused byte of RGB32
  // pixels, so the whole surface is reset to 0.
  impl_->painter.end();
  if (Surface* s = impl_->surface)
    for (int y = 0; y < s->Height(); ++y) {
      std::uint8_t* row = s->Row(y);
      for (int x = 0; x < s->Width(); ++x) row[4 * x + 3] = 0;
    }
}

void Graphics::SetAntiAlias(bool on) {
  if (!impl_->painter.isActive()) return;
  impl_->painter.setRenderHint(QPainter::Antialiasing, on);
  impl_->painter.setRenderHint(QPainter::TextAntialiasing, on);
  impl_->painter.setRenderHint(QPainter::SmoothPixmapTransform, on);
}

void Graphics::RotateTransform(float degrees) {
  if (!impl_->painter.isActive()) return;
  QTransform rotation;
  rotation.rotate(degrees);
  // Qt applies the left operand first, so the rotation acts on coordinates before the existing
  // transform.
  impl_->painter.setWorldTransform(rotation * impl_->painter.worldTransform());
}

bool Graphics::DrawString(std::u16string_view text, const GraphicsFont& font, float x, float y, ARGB color) {
  QPainter& p = impl_->painter;
  if (!impl_->CanDrawText()) return false;
  if (text.empty()) return true;
  const QFont f = ToQFont(font);
  const QFontMetricsF fm(f);
  p.setFont(f);
  p.setPen(ToQColor(color));
  // Qt places text by its baseline, while y is the top of the line: y 10 with an ascent of 15
  // draws at 25.
  float baseline = y + float(fm.ascent());
  for (const QString& line : Lines(text)) {
    p.drawText(QPointF(x, baseline), line);
    baseline += float(fm.lineSpacing());
  }
  return true;
}

bool Graphics::DrawOutlinedText(std::u16string_view text, const GraphicsFont& font, float x, float y, ARGB pen,
                                float penWidth, const VerticalGradient& fill) {
  QPainter& p = impl_->painter;
  if (!impl_->CanDrawText()) return false;
  if (text.empty()) return true;
  const QFont f = ToQFont(font);
  const QFontMetricsF fm(f);
  QPainterPath path;
  float baseline = y + float(fm.ascent());
  for (const QString& line : Lines(text)) {
    path.addText(QPointF(x, baseline), f, line);
    baseline += float(fm.lineSpacing());
  }
  // The bands are fixed by fill.y, not by the text's y: with y 10 and height 20, row 35 is
  // coloured like row 15. The minimum height keeps the two ends apart.
  QLinearGradient gradient(QPointF(0, fill.y), QPointF(0, fill.y + std::max(1.0f, fill.height)));
  gradient.setColorAt(0, ToQColor(fill.top));
  gradient.setColorAt(1, ToQColor(fill.bottom));
  gradient.setSpread(QGradient::RepeatSpread);
  QPen outline(ToQColor(pen), penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  // The stroke is centred on the outline and the fill then covers its inner half, so a pen 4 wide
  // shows about 2 outside the glyph.
  p.strokePath(path, outline);
  p.fillPath(path, QBrush(gradient));
  return true;
}

void Graphics::DrawImage(const std::uint32_t* pixels, int width, int height, int x, int y) {
  QPainter& p = impl_->painter;
  if (!p.isActive() || !pixels || width <= 0 || height <= 0) return;
  const QImage source(reinterpret_cast<const uchar*>(pixels), width, height, qsizetype(width) * 4,
                      QImage::Format_ARGB32);
  p.drawImage(QPoint(x, y), source);
}

}  // namespace os
