#include "sys/print_vectors.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cstdlib>

#include "core/surface.h"
#include "gdi/dc.h"
#include "gdi/internal.h"

namespace os::detail {

namespace {

QColor ColorOf(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The pen as the layer draws it: width-1 pens with their dash patterns (in
// pixels), wider ones solid with round ends and joins.
QPen PenOf(const LOGPEN& lp) {
  const UINT style = lp.lopnStyle & PS_STYLE_MASK;
  if (style == PS_NULL) return QPen(Qt::NoPen);
  const int width = std::max(1, lp.lopnWidth.x);
  QPen pen(ColorOf(lp.lopnColor), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  if (width > 1) return pen;
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  switch (style) {
    case PS_DASH: pen.setDashPattern({18, 6}); break;
    case PS_DOT: pen.setDashPattern({3, 3}); break;
    case PS_DASHDOT: pen.setDashPattern({9, 6, 3, 6}); break;
    case PS_DASHDOTDOT: pen.setDashPattern({9, 3, 3, 3, 3, 3}); break;
    default: break;
  }
  return pen;
}

// Solid, hollow and hatched brushes have a vector form; pattern brushes not.
bool BrushOf(const LOGBRUSH& lb, QBrush& out) {
  if (lb.lbStyle == BS_NULL) {
    out = QBrush(Qt::NoBrush);
    return true;
  }
  if (lb.lbStyle == BS_SOLID) {
    out = QBrush(ColorOf(lb.lbColor));
    return true;
  }
  if (lb.lbStyle != BS_HATCHED) return false;
  static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  if (lb.lbHatch >= std::size(kHatches)) return false;
  out = QBrush(ColorOf(lb.lbColor), kHatches[lb.lbHatch]);
  return true;
}

QRect BoundsOf(const std::vector<Point>& points, int grow) {
  if (points.empty()) return QRect();
  int l = points[0].x, t = points[0].y, r = l, b = t;
  for (const Point& p : points) {
    l = std::min(l, p.x);
    t = std::min(t, p.y);
    r = std::max(r, p.x);
    b = std::max(b, p.y);
  }
  return gdi::SafeRect(std::int64_t{l} - grow, std::int64_t{t} - grow, std::int64_t{r} + grow + 1,
                       std::int64_t{b} + grow + 1);
}

QRect RectOf(const Rect& r) {
  return gdi::SafeRect(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                       std::max(r.top, r.bottom));
}

// Lines run through the pixels' centres.
QPolygonF Centred(const std::vector<Point>& points, std::size_t first = 0, std::size_t count = SIZE_MAX) {
  QPolygonF out;
  const std::size_t end = std::min(points.size(), count == SIZE_MAX ? points.size() : first + count);
  for (std::size_t i = first; i < end; ++i) out << QPointF(points[i].x + 0.5, points[i].y + 0.5);
  return out;
}

}  // namespace

PageVectors::PageVectors(QPainter& painter, HDC page, DcRecorder* next) : painter_(painter), page_(page), next_(next) {}

void PageVectors::Record(const DcCall& call) {
  if (next_) next_->Record(call);
  Flush();
  if (call.inPath) return;
  Rect box;
  page_->GetClipBox(&box);
  clip_ = RectOf(box);
  if (const Surface* s = page_->GetSurface()) clip_ &= QRect(0, 0, s->Width(), s->Height());
  if (clip_.isEmpty()) return;
  painter_.setClipRect(clip_);
  Draw(call);
}

void PageVectors::KeepAsPicture(const QRect& area) {
  const QRect r = area.normalized();
  if (!r.isEmpty()) pending_.push_back(r);
}

void PageVectors::Flush() {
  if (pending_.empty()) return;
  const Surface* s = page_->GetSurface();
  painter_.setClipping(false);
  for (const QRect& wanted : pending_) {
    const QRect r = s ? wanted & QRect(0, 0, s->Width(), s->Height()) : QRect();
    if (r.isEmpty()) continue;
    QImage image(r.size(), QImage::Format_RGB32);
    for (int y = 0; y < r.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < r.width(); ++x) line[x] = 0xFF000000u | s->Get(r.left() + x, r.top() + y);
    }
    painter_.drawImage(r.topLeft(), image);
  }
  pending_.clear();
}

void PageVectors::Draw(const DcCall& c) {
  const QPen pen = PenOf(c.pen);
  const int reach = std::max(1, c.pen.lopnWidth.x) + 2;
  auto picture = [&](const QRect& r) { KeepAsPicture(r & clip_); };
  QBrush brush;
  const bool brushOk = BrushOf(c.brush, brush);
  const bool copying = c.rop2 == R2_COPYPEN;
  auto stroke = [&](const QPainterPath& path) {
    if (pen.style() == Qt::NoPen) return;
    painter_.strokePath(path, pen);
  };
  auto fill = [&](const QPainterPath& path) {
    if (brush.style() == Qt::NoBrush) return;
    if (brush.style() != Qt::SolidPattern && c.bkMode == OPAQUE) painter_.fillPath(path, ColorOf(c.bkColor));
    painter_.fillPath(path, brush);
  };
  auto line = [&](std::vector<Point> points) {
    if (!copying) return picture(BoundsOf(points, reach));
    QPainterPath path;
    path.addPolygon(Centred(points));
    stroke(path);
  };
  // A filled figure: the fill takes the pixels inside the outline, the pen
  // draws the outline through the pixels' centres.
  auto figures = [&](const std::vector<Point>& points, const std::vector<int>& counts) {
    if (!copying || !brushOk) return picture(BoundsOf(points, reach));
    QPainterPath inside, outline;
    inside.setFillRule(c.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    std::size_t at = 0;
    for (int n : counts) {
      if (n <= 0 || at + std::size_t(n) > points.size()) break;
      QPolygonF f;
      for (std::size_t i = at; i < at + std::size_t(n); ++i) f << QPointF(points[i].x, points[i].y);
      inside.addPolygon(f);
      inside.closeSubpath();
      QPolygonF o = Centred(points, at, std::size_t(n));
      outline.addPolygon(o);
      outline.closeSubpath();
      at += std::size_t(n);
    }
    fill(inside);
    stroke(outline);
  };

  switch (c.op) {
    case DcOp::MoveToEx: return;
    case DcOp::LineTo: return line({c.position, c.points.empty() ? c.position : c.points[0]});
    case DcOp::Polyline: return line(c.points);
    case DcOp::PolylineTo: {
      std::vector<Point> points{c.position};
      points.insert(points.end(), c.points.begin(), c.points.end());
      return line(points);
    }
    case DcOp::Arc: return line(c.outline);
    case DcOp::Polygon: return figures(c.points, {int(c.points.size())});
    case DcOp::PolyPolygon: return figures(c.points, c.counts);
    case DcOp::Ellipse: return figures(c.outline, {int(c.outline.size())});
    case DcOp::Rectangle: {
      const QRect r = RectOf(c.rect);
      if (r.isEmpty()) return;
      if (!copying || !brushOk) return picture(r.adjusted(-reach, -reach, reach, reach));
      QPainterPath inside, outline;
      inside.addRect(QRectF(r));
      outline.addRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
      fill(inside);
      stroke(outline);
      return;
    }
    case DcOp::SetPixel: {
      if (c.points.empty()) return;
      painter_.fillRect(QRectF(c.points[0].x, c.points[0].y, 1, 1), ColorOf(c.color));
      return;
    }
    case DcOp::FillRect:
    case DcOp::PatBlt: {
      const QRect r = RectOf(c.rect);
      if (r.isEmpty()) return;
      const bool plain = c.op == DcOp::FillRect || c.flags == PATCOPY;
      if (!plain || !brushOk) return picture(r);
      QPainterPath area;
      area.addRect(QRectF(r));
      fill(area);
      return;
    }
    case DcOp::TextOut:
    case DcOp::ExtTextOut: return Text(c);
    case DcOp::FillPath:
    case DcOp::StrokePath:
    case DcOp::StrokeAndFillPath: {
      const int n = page_->GetPath(nullptr, nullptr, 0);
      if (n <= 0) return;
      std::vector<Point> points(static_cast<std::size_t>(n));
      std::vector<BYTE> types(static_cast<std::size_t>(n));
      page_->GetPath(points.data(), types.data(), n);
      return picture(BoundsOf(points, reach));
    }
    default:
      // Blits, DIB transfers, framed and formatted text: as drawn.
      return picture(RectOf(c.rect));
  }
}

void PageVectors::Text(const DcCall& c) {
  if (c.text.empty() || c.points.empty()) return;
  gdi::FontObject font;
  font.lf = c.font;
  const gdi::FontMetrics& m = gdi::Metrics(font);
  const bool hasRect = c.op == DcOp::ExtTextOut && !RectOf(c.rect).isEmpty();
  const bool opaqueRect = hasRect && (c.flags & ETO_OPAQUE);
  if (opaqueRect) painter_.fillRect(RectOf(c.rect), ColorOf(c.bkColor));
  const QString text = QString::fromUtf16(c.text.data(), static_cast<qsizetype>(c.text.size()));
  const bool advances = c.op == DcOp::ExtTextOut && c.counts.size() >= c.text.size();
  int width = 0;
  std::vector<int> offsets;
  if (advances) {
    for (std::size_t i = 0; i < c.text.size(); ++i) {
      offsets.push_back(width);
      width += c.counts[i];
    }
  } else {
    width = gdi::TextWidth(m, c.text);
  }
  const UINT align = c.textAlign;
  double x0 = 0;
  if ((align & TA_CENTER) == TA_CENTER) x0 = -width / 2.0;
  else if (align & TA_RIGHT) x0 = -width;
  double baseline = m.ascent;
  if ((align & TA_BASELINE) == TA_BASELINE) baseline = 0;
  else if (align & TA_BOTTOM) baseline = -m.descent;
  const Point ref = (align & TA_UPDATECP) ? c.position : c.points[0];

  painter_.save();
  if (hasRect && (c.flags & ETO_CLIPPED)) painter_.setClipRect(RectOf(c.rect) & clip_);
  QTransform t;
  t.translate(ref.x, ref.y);
  t.rotate(-m.escapementDegrees);
  painter_.setTransform(t, true);
  if (c.bkMode == OPAQUE && !opaqueRect)
    painter_.fillRect(QRectF(x0, baseline - m.ascent, width, m.height), ColorOf(c.bkColor));
  painter_.setFont(m.font);
  painter_.setPen(ColorOf(c.textColor));
  if (advances) {
    for (qsizetype i = 0; i < text.size(); ++i)
      painter_.drawText(QPointF(x0 + offsets[static_cast<std::size_t>(i)], baseline), QString(text[i]));
  } else {
    painter_.drawText(QPointF(x0, baseline), text);
  }
  painter_.restore();
}

}  // namespace os::detail
