// The raster stages: pen strokes (our own Bresenham lines with dash patterns
// for width-1 pens, QPainter stroke coverage for wider ones), fill coverage
// masks from QPainter, and the compositing of masks with brushes, colours
// and raster operations onto a surface, clipped.

#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/workers.h"
#include "gdi/internal.h"
#include "gdi/pen_dashes.h"

namespace os::gdi {

QRegion DcState::Clip() const {
  QRegion r;
  if (surface) r = QRegion(0, 0, surface->Width(), surface->Height());
  if (paintArea) r &= *paintArea;
  if (a.clip) r &= *a.clip;
  return r;
}

void RetainAttributes(const Attributes& a) {
  AddRef(a.pen);
  AddRef(a.brush);
  AddRef(a.font);
  AddRef(a.bitmap);
}

void ReleaseAttributes(const Attributes& a) {
  Release(a.pen);
  Release(a.brush);
  Release(a.font);
  Release(a.bitmap);
}

std::uint32_t ApplyRop2(int rop2, std::uint32_t p, std::uint32_t d) {
  if (rop2 < R2_BLACK || rop2 > R2_WHITE) rop2 = R2_COPYPEN;
  switch (rop2) {
    case R2_COPYPEN: return p;
    case R2_NOTXORPEN: return ~(p ^ d) & 0xFFFFFF;
    case R2_XORPEN: return (p ^ d) & 0xFFFFFF;
    case R2_NOP: return d;
    default: break;
  }
  // The code minus one is the truth table over (pen bit, destination bit).
  const unsigned t = static_cast<unsigned>(rop2 - 1);
  std::uint32_t r = 0;
  if (t & 8) r |= p & d;
  if (t & 4) r |= p & ~d;
  if (t & 2) r |= ~p & d;
  if (t & 1) r |= ~p & ~d;
  return r & 0xFFFFFF;
}

std::uint32_t ApplyRop3(DWORD rop, std::uint32_t pat, std::uint32_t src, std::uint32_t dst) {
  switch (rop) {
    case SRCCOPY: return src;
    case PATCOPY: return pat;
    case BLACKNESS: return 0;
    case WHITENESS: return 0xFFFFFF;
    case DSTINVERT: return ~dst & 0xFFFFFF;
    case SRCINVERT: return (src ^ dst) & 0xFFFFFF;
    case SRCAND: return src & dst;
    case SRCPAINT: return (src | dst) & 0xFFFFFF;
    case PATINVERT: return (pat ^ dst) & 0xFFFFFF;
    default: break;
  }
  // Bit i of the operation index answers the combination P*4 + S*2 + D.
  const unsigned t = (rop >> 16) & 0xFF;
  std::uint32_t r = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (!(t & (1u << i))) continue;
    r |= ((i & 4) ? pat : ~pat) & ((i & 2) ? src : ~src) & ((i & 1) ? dst : ~dst);
  }
  return r & 0xFFFFFF;
}

bool HatchCovers(int hatch, int x, int y) {
  const bool h = (y & 7) == 0;
  const bool v = (x & 7) == 0;
  const bool f = ((x - y) & 7) == 0;
  const bool b = ((x + y) & 7) == 7;
  switch (hatch) {
    case HS_HORIZONTAL: return h;
    case HS_VERTICAL: return v;
    case HS_FDIAGONAL: return f;
    case HS_BDIAGONAL: return b;
    case HS_CROSS: return h || v;
    case HS_DIAGCROSS: return f || b;
    default: return false;
  }
}

bool BrushPixel(const DcState& dc, const BrushObject* brush, int x, int y, std::uint32_t* pixel) {
  if (!brush || brush->style == BS_NULL) return false;
  if (brush->style == BS_HATCHED) {
    if (HatchCovers(brush->hatch, x - dc.a.brushOrigin.x, y - dc.a.brushOrigin.y)) {
      *pixel = ColorToPixel(brush->color);
      return true;
    }
    if (dc.a.bkMode != OPAQUE) return false;
    *pixel = ColorToPixel(dc.a.bkColor);
    return true;
  }
  *pixel = ColorToPixel(brush->color);
  return true;
}

bool PatternPixel(const DcState& dc, const BrushObject* brush, int x, int y, std::uint32_t* pixel) {
  if (!brush || brush->style == BS_NULL) return false;
  if (brush->style == BS_HATCHED && !HatchCovers(brush->hatch, x - dc.a.brushOrigin.x, y - dc.a.brushOrigin.y)) {
    *pixel = ColorToPixel(dc.a.bkColor);
    return true;
  }
  *pixel = ColorToPixel(brush->color);
  return true;
}

// ---- strokes -------------------------------------------------------------------

namespace {

using DashPattern = PenDashes;

const DashPattern* PatternFor(int style) { return PenDashPattern(style); }

bool DashOn(const DashPattern& p, int phase) {
  int pos = phase % p.period;
  for (int i = 0; i < p.count; ++i) {
    if (pos < p.lengths[i]) return (i % 2) == 0;
    pos -= p.lengths[i];
  }
  return true;
}

// The steps of the segment a-b without b whose pixel can lie inside a box:
// steps first..last, the pixel (x, y) of step first, and the Bresenham
// walk on from there (see ForEachLinePixel).
struct LineSteps {
  std::int64_t first = 0, last = -1;
  int x = 0, y = 0;
  bool xMajor = true;
  int majorStep = 1, minorStep = 1;
  std::int64_t rem = 0, den = 1, add = 0;
};

// Step i of a line with major extent n and minor extent m moves the minor
// coordinate floor((2 i m + n - 1) / (2 n)) times (the Bresenham line with
// its ties broken towards the start), so steps outside the box are skipped
// without walking them. False when no step's pixel can lie inside.
bool LineStepsIn(Point a, Point b, const QRect& box, LineSteps& out) {
  const std::int64_t dx = std::abs(static_cast<std::int64_t>(b.x) - a.x);
  const std::int64_t dy = std::abs(static_cast<std::int64_t>(b.y) - a.y);
  const int sx = a.x < b.x ? 1 : -1;
  const int sy = a.y < b.y ? 1 : -1;
  const bool xMajor = dx >= dy;
  const std::int64_t n = xMajor ? dx : dy;  // steps
  const std::int64_t m = xMajor ? dy : dx;
  if (n == 0) return false;
  const std::int64_t major0 = xMajor ? a.x : a.y, minor0 = xMajor ? a.y : a.x;
  const int majorStep = xMajor ? sx : sy, minorStep = xMajor ? sy : sx;
  const std::int64_t majorLo = xMajor ? box.left() : box.top(), majorHi = xMajor ? box.right() : box.bottom();
  const std::int64_t minorLo = xMajor ? box.top() : box.left(), minorHi = xMajor ? box.bottom() : box.right();
  auto minorAt = [&](std::int64_t i) { return minor0 + minorStep * ((2 * i * m + n - 1) / (2 * n)); };
  // Steps whose major coordinate lies in the box.
  auto stepOf = [&](std::int64_t coord) { return (coord - major0) * majorStep; };
  std::int64_t first = std::max<std::int64_t>(0, std::min(stepOf(majorLo), stepOf(majorHi)));
  std::int64_t last = std::min<std::int64_t>(n - 1, std::max(stepOf(majorLo), stepOf(majorHi)));
  if (first > last) return false;
  // The minor coordinate is monotonic in the step and runs from a's to b's:
  // when both lie in the box every step does, else narrow by bisection.
  const std::int64_t minor1 = xMajor ? b.y : b.x;
  const bool minorInside = std::min(minor0, minor1) >= minorLo && std::max(minor0, minor1) <= minorHi;
  if (!minorInside) {
    auto inMinor = [&](std::int64_t i, bool below) {
      const std::int64_t v = minorAt(i) * minorStep;
      const std::int64_t lo = std::min(minorLo * minorStep, minorHi * minorStep);
      const std::int64_t hi = std::max(minorLo * minorStep, minorHi * minorStep);
      return below ? v < lo : v > hi;
    };
    std::int64_t lo = first, hi = last + 1;
    while (lo < hi) {  // first step not below the box
      const std::int64_t mid = lo + (hi - lo) / 2;
      if (inMinor(mid, true)) lo = mid + 1;
      else hi = mid;
    }
    first = lo;
    lo = first;
    hi = last + 1;
    while (lo < hi) {  // first step beyond the box
      const std::int64_t mid = lo + (hi - lo) / 2;
      if (inMinor(mid, false)) hi = mid;
      else lo = mid + 1;
    }
    last = lo - 1;
    if (first > last) return false;
  }
  // Walk on with the remainder of the division above: each step adds 2m to
  // the numerator, and since m <= n the quotient grows by at most one.
  const std::int64_t den = 2 * n;
  const std::int64_t num0 = 2 * first * m + n - 1;
  // From the first step (num0 < den) without the division.
  out.first = first;
  out.last = last;
  out.rem = first == 0 ? num0 : num0 % den;
  const int major = static_cast<int>(major0 + majorStep * first);
  const int minor = static_cast<int>(minor0 + minorStep * (first == 0 ? 0 : num0 / den));
  out.x = xMajor ? major : minor;
  out.y = xMajor ? minor : major;
  out.xMajor = xMajor;
  out.majorStep = majorStep;
  out.minorStep = minorStep;
  out.den = den;
  out.add = 2 * m;
  return true;
}

// The pixels of the segment a-b without b, in order, limited to the steps
// whose pixel can lie inside `box`; fn(x, y, step). Steps outside the box
// are skipped, and the dash phase still counts them.
template <typename Fn>
void ForEachLinePixel(Point a, Point b, const QRect& box, Fn&& fn) {
  LineSteps w;
  if (!LineStepsIn(a, b, box, w)) return;
  int major = w.xMajor ? w.x : w.y, minor = w.xMajor ? w.y : w.x;
  std::int64_t rem = w.rem;
  for (std::int64_t i = w.first; i <= w.last; ++i) {
    if (w.xMajor) fn(major, minor, i);
    else fn(minor, major, i);
    major += w.majorStep;
    rem += w.add;
    if (rem >= w.den) {
      rem -= w.den;
      minor += w.minorStep;
    }
  }
}

// The steps of a line set to one ink straight in the surface's memory:
// bytes per pixel 3 or 4 (the fourth byte 0), rows rowStep bytes apart.
template <int kBytes>
void SetLineSteps(std::uint8_t* origin, std::ptrdiff_t rowStep, const LineSteps& w, std::uint32_t ink) {
  std::uint8_t* p = origin + static_cast<std::ptrdiff_t>(w.y) * rowStep + static_cast<std::ptrdiff_t>(w.x) * kBytes;
  const std::ptrdiff_t across = kBytes, down = rowStep;
  const std::ptrdiff_t majorDelta = w.xMajor ? w.majorStep * across : w.majorStep * down;
  const std::ptrdiff_t minorDelta = w.xMajor ? w.minorStep * down : w.minorStep * across;
  std::int64_t rem = w.rem;
  const std::uint8_t b0 = static_cast<std::uint8_t>(ink), b1 = static_cast<std::uint8_t>(ink >> 8),
                     b2 = static_cast<std::uint8_t>(ink >> 16);
  const std::uint32_t word = ink & 0xFFFFFFu;
  for (std::int64_t i = w.first; i <= w.last; ++i) {
    if constexpr (kBytes == 4) {
      std::memcpy(p, &word, 4);
    } else {
      p[0] = b0;
      p[1] = b1;
      p[2] = b2;
    }
    p += majorDelta;
    rem += w.add;
    if (rem >= w.den) {
      rem -= w.den;
      p += minorDelta;
    }
  }
}

// The steps of a line with a thin dashed pen whose pattern begins at step 0:
// the steps that are on set to the ink, the others to the gap's ink where the
// gaps are opaque.
template <int kBytes>
void SetDashedLineSteps(std::uint8_t* origin, std::ptrdiff_t rowStep, const LineSteps& w, const ThinPen& pen) {
  std::uint8_t* p = origin + static_cast<std::ptrdiff_t>(w.y) * rowStep + static_cast<std::ptrdiff_t>(w.x) * kBytes;
  const std::ptrdiff_t across = kBytes, down = rowStep;
  const std::ptrdiff_t majorDelta = w.xMajor ? w.majorStep * across : w.majorStep * down;
  const std::ptrdiff_t minorDelta = w.xMajor ? w.minorStep * down : w.minorStep * across;
  std::int64_t rem = w.rem;
  int phase = static_cast<int>(w.first % pen.period);
  for (std::int64_t i = w.first; i <= w.last; ++i) {
    const bool on = pen.on[phase];
    if (on || pen.opaqueGaps) {
      const std::uint32_t ink = on ? pen.ink : pen.gap;
      if constexpr (kBytes == 4) {
        std::memcpy(p, &ink, 4);
      } else {
        p[0] = static_cast<std::uint8_t>(ink);
        p[1] = static_cast<std::uint8_t>(ink >> 8);
        p[2] = static_cast<std::uint8_t>(ink >> 16);
      }
    }
    if (++phase == pen.period) phase = 0;
    p += majorDelta;
    rem += w.add;
    if (rem >= w.den) {
      rem -= w.den;
      p += minorDelta;
    }
  }
}

// Sets the pixels of a thin line inside a box of the surface (the box inside
// the surface), as ForEachLinePixel walks them: solid in the given colour,
// or with a thin pen from the line's start.
class ThinLineWriter {
 public:
  explicit ThinLineWriter(Surface& target, const ThinPen* pen = nullptr)
      : origin_(target.Row(0)),
        rowStep_(target.Height() > 1 ? target.Row(1) - target.Row(0) : 0),
        four_(target.BitsPerPixel() == 32),
        pen_(pen) {}
  void operator()(Point a, Point b, const QRect& box, COLORREF color) const {
    LineSteps w;
    if (!LineStepsIn(a, b, box, w)) return;
    if (pen_ && pen_->period) {
      if (four_) SetDashedLineSteps<4>(origin_, rowStep_, w, *pen_);
      else SetDashedLineSteps<3>(origin_, rowStep_, w, *pen_);
      return;
    }
    const std::uint32_t ink = pen_ ? pen_->ink : ColorToPixel(color);
    if (four_) SetLineSteps<4>(origin_, rowStep_, w, ink);
    else SetLineSteps<3>(origin_, rowStep_, w, ink);
  }

 private:
  std::uint8_t* origin_;
  std::ptrdiff_t rowStep_;
  bool four_;
  const ThinPen* pen_;
};

// The thin stroke through the points, segment by segment, limited to the
// pixels that can lie inside `box` (none unless `walk`), carrying the DC's
// dash phase across segments: fn(x, y, on).
template <typename Fn>
void WalkThinStroke(DcState& dc, const DashPattern* pattern, const Point* points, std::size_t count, bool closed,
                    const QRect& box, bool walk, Fn&& fn) {
  auto segment = [&](Point a, Point b) {
    const int phase = dc.dashPhase;
    if (walk) {
      ForEachLinePixel(a, b, box, [&](int x, int y, std::int64_t i) {
        fn(x, y, !pattern || DashOn(*pattern, static_cast<int>((phase + i) % pattern->period)));
      });
    }
    const std::int64_t steps = std::max(std::abs(static_cast<std::int64_t>(b.x) - a.x),
                                        std::abs(static_cast<std::int64_t>(b.y) - a.y));
    dc.dashPhase = static_cast<int>((phase + steps) % (pattern ? pattern->period : 1));
  };
  for (std::size_t i = 0; i + 1 < count; ++i) segment(points[i], points[i + 1]);
  if (closed && count > 1) segment(points[count - 1], points[0]);
}

}  // namespace

Stroke StrokePolyline(DcState& dc, const std::vector<Point>& points, bool closed) {
  Stroke s;
  const PenObject* pen = LookupPen(dc.a.pen);
  if (!pen || pen->style == PS_NULL || points.empty()) return s;
  s.color = pen->color;
  if (pen->width <= 1) {
    const DashPattern* pattern = PatternFor(pen->style);
    // One pixel of slack: pixels outside the clip are dropped later anyway.
    const QRect box = dc.Clip().boundingRect().adjusted(-1, -1, 1, 1);
    WalkThinStroke(dc, pattern, points.data(), points.size(), closed, box, true,
                   [&](int x, int y, bool on) { s.pixels.push_back({Point{x, y}, on}); });
    s.empty = s.pixels.empty();
    return s;
  }
  if (points.size() < 2) return s;
  QPainterPath path;
  path.moveTo(points[0].x + 0.5, points[0].y + 0.5);
  for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i].x + 0.5, points[i].y + 0.5);
  if (closed) path.closeSubpath();
  QPainterPathStroker stroker;
  stroker.setWidth(pen->width);
  stroker.setCapStyle(Qt::RoundCap);
  stroker.setJoinStyle(Qt::RoundJoin);
  QPainterPath outline = stroker.createStroke(path);
  outline.setFillRule(Qt::WindingFill);
  s.wide = PathMask(outline, dc.Clip().boundingRect());
  s.empty = s.wide->image.isNull();
  return s;
}

namespace {

// Visits the covered pixels of a mask inside the DC's clip.
template <typename Fn>
void ForEachCovered(DcState& dc, const Mask& mask, Fn&& fn) {
  if (mask.image.isNull() || !dc.Target()) return;
  const QRegion clip = dc.Clip() & mask.Bounds();
  for (const QRect& r : clip) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      const uchar* row = mask.image.constScanLine(y - mask.origin.y());
      for (int x = r.left(); x <= r.right(); ++x)
        if (row[x - mask.origin.x()]) fn(x, y);
    }
  }
}

class ClipTest {
 public:
  explicit ClipTest(const QRegion& r) : region_(r), single_(r.rectCount() == 1), box_(r.boundingRect()) {}
  bool operator()(int x, int y) const {
    if (!box_.contains(x, y)) return false;
    return single_ || region_.contains(QPoint(x, y));
  }

 private:
  QRegion region_;
  bool single_;
  QRect box_;
};

}  // namespace

bool DcState::ClipRect(QRect& out) const {
  if (!surface) {
    out = QRect();
    return true;
  }
  if ((paintArea && paintArea->rectCount() > 1) || (a.clip && a.clip->rectCount() > 1)) return false;
  out = QRect(0, 0, surface->Width(), surface->Height());
  if (paintArea) out &= paintArea->boundingRect();
  if (a.clip) out &= a.clip->boundingRect();
  return true;
}

void StrokeAndPaint(DcState& dc, const Point* points, std::size_t count, bool closed) {
  const PenObject* pen = LookupPen(dc.a.pen);
  QRect clip;
  if (!pen || pen->style == PS_NULL || count == 0) return;
  if (pen->width > 1 || !dc.ClipRect(clip)) {
    PaintStroke(dc, StrokePolyline(dc, std::vector<Point>(points, points + count), closed));
    return;
  }
  // A thin pen inside a rectangular clip: the pixels are set as they are
  // walked, in the order the collected stroke would paint them.
  Surface* target = dc.Target();
  const DashPattern* pattern = PatternFor(pen->style);
  const QRect box = clip.adjusted(-1, -1, 1, 1);
  const std::uint32_t ink = ColorToPixel(pen->color);
  const std::uint32_t bk = ColorToPixel(dc.a.bkColor);
  const bool opaque = dc.a.bkMode == OPAQUE;
  const int rop = dc.a.rop2;
  const bool walk = target && !clip.isEmpty();
  if (walk && !pattern && rop == R2_COPYPEN) {
    // A solid pen that copies: only the ink, the walk limited to the clip
    // itself (the pixels of a step range inside it are those in it).
    const ThinLineWriter set(*target);
    for (std::size_t i = 0; i + 1 < count; ++i) set(points[i], points[i + 1], clip, pen->color);
    if (closed && count > 1) set(points[count - 1], points[0], clip, pen->color);
    dc.dashPhase = 0;
    return;
  }
  WalkThinStroke(dc, pattern, points, count, closed, box, walk, [&](int x, int y, bool on) {
    if ((!on && !opaque) || !clip.contains(x, y)) return;
    target->Set(x, y, ApplyRop2(rop, on ? ink : bk, target->Get(x, y)));
  });
}

bool ThinPenOf(const DcState& dc, ThinPen& out) {
  out = ThinPen{};
  const PenObject* pen = LookupPen(dc.a.pen);
  if (!pen || pen->style == PS_NULL) {
    out.period = 1;  // every step off, no gaps painted
    return true;
  }
  if (pen->width > 1) return false;
  out.ink = ColorToPixel(pen->color);
  if (const DashPattern* pattern = PatternFor(pen->style)) {
    if (pattern->period > ThinPen::kMaxPeriod) return false;
    out.period = pattern->period;
    for (int i = 0; i < pattern->period; ++i) out.on[i] = DashOn(*pattern, i);
    out.gap = ColorToPixel(dc.a.bkColor);
    out.opaqueGaps = dc.a.bkMode == OPAQUE;
  }
  return true;
}

// The most bands a run is painted in: a band's number fits a byte.
constexpr std::size_t kMaxThinBands = 64;

void ThinBands::Reserve(std::size_t count, int rows) {
  rowBand.reserve(static_cast<std::size_t>(std::max(rows, 0)));
  firstBand.reserve(count);
  lastBand.reserve(count);
  // A segment lies in one band mostly, in two where it crosses a border.
  members.reserve(count + count / 2);
  at.reserve(kMaxThinBands * kMaxThinBands);
  start.reserve(kMaxThinBands + 1);
}

namespace {
thread_local std::unique_ptr<ThinBands> t_keptBands;
}  // namespace

std::unique_ptr<ThinBands> TakeThreadBands() { return std::move(t_keptBands); }

void KeepThreadBands(std::unique_ptr<ThinBands> bands) {
  if (bands && (!t_keptBands || t_keptBands->members.capacity() < bands->members.capacity()))
    t_keptBands = std::move(bands);
}

void PaintThinSegments(Surface& target, const QRect& clip, const Dc::ThinSegment* segments, std::size_t count,
                       const ThinPen* pen, ThinBands* kept) {
  if (clip.isEmpty() || count == 0) return;
  // Rows top..bottom of the clip: the segments of a band walked in order
  // with their pixels limited to those rows. The pixels of a step range are
  // those of the whole line inside the box, so bands give the pixels of one
  // walk. The clip lies inside the surface: its pixels are set in memory.
  ThinLineWriter set(target, pen);
  auto outsideColumns = [&](const Dc::ThinSegment& g) {
    return std::max(g.a.x, g.b.x) < clip.left() || std::min(g.a.x, g.b.x) > clip.right();
  };
  // Below this a band costs more than it saves; a few bands a thread, so
  // that one slowed by the machine's load holds the others up little.
  constexpr std::size_t kSegmentsPerBand = 2048;
  constexpr int kRowsPerBand = 16;
  constexpr std::size_t kBandsPerThread = 2;
  const std::size_t threads = WorkThreads();
  int bands = static_cast<int>(
      std::min<std::size_t>({threads == 1 ? 1 : kBandsPerThread * threads, kMaxThinBands, count / kSegmentsPerBand + 1,
                             static_cast<std::size_t>(clip.height() / kRowsPerBand + 1)}));
  if (bands <= 1) {
    for (std::size_t i = 0; i < count; ++i) {
      const Dc::ThinSegment& g = segments[i];
      if (std::max(g.a.y, g.b.y) < clip.top() || std::min(g.a.y, g.b.y) > clip.bottom() || outsideColumns(g)) continue;
      set(g.a, g.b, clip, g.color);
    }
    return;
  }
  // Bands of equal rows (the last one shorter).
  const int rowsPerBand = (clip.height() + bands - 1) / bands;
  bands = (clip.height() + rowsPerBand - 1) / rowsPerBand;
  ThinBands own;
  ThinBands& sort = kept ? *kept : own;
  // The band of each row, looked up rather than divided for twice a segment.
  std::vector<std::uint8_t>& rowBand = sort.rowBand;
  rowBand.resize(static_cast<std::size_t>(clip.height()));
  for (int r = 0; r < clip.height(); ++r)
    rowBand[static_cast<std::size_t>(r)] = static_cast<std::uint8_t>(r / rowsPerBand);
  auto bandOf = [&](int y) { return rowBand[static_cast<std::size_t>(y - clip.top())]; };
  // Each band's segments in order, sorted out once instead of by every band:
  // the run cut into parts, each part's segments counted by band, then
  // placed, the parts side by side.
  const std::size_t parts = static_cast<std::size_t>(bands);
  const std::size_t perPart = (count + parts - 1) / parts;
  const std::size_t nb = static_cast<std::size_t>(bands);
  std::vector<std::uint8_t>& firstBand = sort.firstBand;
  std::vector<std::uint8_t>& lastBand = sort.lastBand;
  firstBand.resize(count);
  lastBand.resize(count);
  std::vector<std::size_t>& at = sort.at;  // part p's first place in band k: at[p * nb + k]
  at.assign(parts * nb, 0);
  ParallelFor(parts, [&](std::size_t p) {
    std::size_t* counts = &at[p * nb];
    for (std::size_t i = p * perPart, end = std::min(count, i + perPart); i < end; ++i) {
      const Dc::ThinSegment& g = segments[i];
      const int top = std::min(g.a.y, g.b.y), bottom = std::max(g.a.y, g.b.y);
      if (bottom < clip.top() || top > clip.bottom() || outsideColumns(g)) {
        firstBand[i] = 1;
        lastBand[i] = 0;
        continue;
      }
      firstBand[i] = bandOf(std::max(top, clip.top()));
      lastBand[i] = bandOf(std::min(bottom, clip.bottom()));
      for (unsigned k = firstBand[i]; k <= lastBand[i]; ++k) ++counts[k];
    }
  });
  std::vector<std::size_t>& start = sort.start;
  start.assign(nb + 1, 0);
  std::size_t placed = 0;
  for (std::size_t k = 0; k < nb; ++k) {
    start[k] = placed;
    for (std::size_t p = 0; p < parts; ++p) {
      const std::size_t n = at[p * nb + k];
      at[p * nb + k] = placed;
      placed += n;
    }
  }
  start[nb] = placed;
  // The segments themselves are copied into their bands, so that a band
  // reads its own one after the other rather than one here and there in
  // the whole run (a fetch from memory each).
  std::vector<ThinBands::Member>& members = sort.members;
  members.resize(placed);
  ParallelFor(parts, [&](std::size_t p) {
    std::size_t* fill = &at[p * nb];
    for (std::size_t i = p * perPart, end = std::min(count, i + perPart); i < end; ++i) {
      const Dc::ThinSegment& g = segments[i];
      for (unsigned k = firstBand[i]; k <= lastBand[i]; ++k) members[fill[k]++] = {g.a.x, g.a.y, g.b.x, g.b.y, g.color};
    }
  });
  ParallelFor(static_cast<std::size_t>(bands), [&](std::size_t k) {
    const int top = clip.top() + static_cast<int>(k) * rowsPerBand;
    const int bottom = std::min(clip.bottom(), top + rowsPerBand - 1);
    const QRect box(clip.left(), top, clip.width(), bottom - top + 1);
    for (std::size_t j = start[k]; j < start[k + 1]; ++j) {
      const ThinBands::Member& g = members[j];
      set({g.ax, g.ay}, {g.bx, g.by}, box, g.color);
    }
  });
}

void PaintStroke(DcState& dc, const Stroke& stroke) {
  Surface* s = dc.Target();
  if (stroke.empty || !s) return;
  const std::uint32_t pen = ColorToPixel(stroke.color);
  const int rop = dc.a.rop2;
  if (stroke.wide) {
    ForEachCovered(dc, *stroke.wide, [&](int x, int y) { s->Set(x, y, ApplyRop2(rop, pen, s->Get(x, y))); });
    return;
  }
  const ClipTest inClip(dc.Clip());
  const std::uint32_t bk = ColorToPixel(dc.a.bkColor);
  const bool opaque = dc.a.bkMode == OPAQUE;
  for (const Stroke::Pixel& px : stroke.pixels) {
    if (!px.on && !opaque) continue;
    if (!inClip(px.p.x, px.p.y)) continue;
    s->Set(px.p.x, px.p.y, ApplyRop2(rop, px.on ? pen : bk, s->Get(px.p.x, px.p.y)));
  }
}

void Subtract(Mask& fill, const Stroke& stroke) {
  if (fill.image.isNull() || stroke.empty) return;
  const QRect b = fill.Bounds();
  if (stroke.wide) {
    const Mask& w = *stroke.wide;
    const QRect both = b & w.Bounds();
    for (int y = both.top(); y <= both.bottom(); ++y)
      for (int x = both.left(); x <= both.right(); ++x)
        if (w.Covered(x, y)) fill.image.scanLine(y - fill.origin.y())[x - fill.origin.x()] = 0;
    return;
  }
  for (const Stroke::Pixel& px : stroke.pixels)
    if (b.contains(px.p.x, px.p.y)) fill.image.scanLine(px.p.y - fill.origin.y())[px.p.x - fill.origin.x()] = 0;
}

// ---- fills ----------------------------------------------------------------------

namespace {

// Limits a mask's rectangle to what the layer allocates.
QRect CapArea(QRect r) {
  if (r.isEmpty()) return r;
  if (r.width() > Surface::kMaxSide) r.setWidth(Surface::kMaxSide);
  if (r.height() > Surface::kMaxSide) r.setHeight(Surface::kMaxSide);
  while (static_cast<std::int64_t>(r.width()) * r.height() > Surface::kMaxPixels) r.setHeight(r.height() / 2);
  return r;
}

Mask Render(const QPainterPath& path, const QRect& limit) {
  Mask m;
  const QRectF bf = path.boundingRect();
  if (bf.isEmpty() && path.elementCount() == 0) return m;
  const QRect box(QPoint(static_cast<int>(std::floor(bf.left())) - 1, static_cast<int>(std::floor(bf.top())) - 1),
                  QPoint(static_cast<int>(std::ceil(bf.right())) + 1, static_cast<int>(std::ceil(bf.bottom())) + 1));
  const QRect r = CapArea(box & limit);
  if (r.isEmpty()) return m;
  m.origin = r.topLeft();
  m.image = QImage(r.size(), QImage::Format_Alpha8);
  m.image.fill(0);
  QPainter p(&m.image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.translate(-r.left(), -r.top());
  p.fillPath(path, QColor(255, 255, 255, 255));
  return m;
}

}  // namespace

Mask PathMask(const QPainterPath& path, const QRect& limit) { return Render(path, limit); }

Mask FillMask(const std::vector<std::vector<Point>>& polygons, int fillMode, const QRect& limit, double offset) {
  QPainterPath path;
  path.setFillRule(fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  for (const auto& poly : polygons) {
    if (poly.size() < 3) continue;
    path.moveTo(poly[0].x + offset, poly[0].y + offset);
    for (std::size_t i = 1; i < poly.size(); ++i) path.lineTo(poly[i].x + offset, poly[i].y + offset);
    path.closeSubpath();
  }
  return Render(path, limit);
}

void PaintBrush(DcState& dc, const Mask& mask, HBRUSH brush, bool useRop2) {
  Surface* s = dc.Target();
  const BrushObject* b = LookupBrush(brush);
  if (!s || !b || b->style == BS_NULL) return;
  const int rop = useRop2 ? dc.a.rop2 : R2_COPYPEN;
  ForEachCovered(dc, mask, [&](int x, int y) {
    std::uint32_t px;
    if (BrushPixel(dc, b, x, y, &px)) s->Set(x, y, ApplyRop2(rop, px, s->Get(x, y)));
  });
}

void PaintColor(DcState& dc, const Mask& mask, COLORREF color) {
  Surface* s = dc.Target();
  if (!s) return;
  const std::uint32_t px = ColorToPixel(color);
  ForEachCovered(dc, mask, [&](int x, int y) { s->Set(x, y, px); });
}

QRegion ToRegion(const Mask& mask) {
  // Runs of each row; a row whose runs repeat the previous row's extends
  // those rectangles downwards, so a rectangle stays one rectangle.
  std::vector<QRect> rects;
  std::vector<std::pair<int, int>> previous;
  std::size_t bandStart = 0;
  for (int y = 0; y < mask.image.height(); ++y) {
    std::vector<std::pair<int, int>> runs;
    const uchar* row = mask.image.constScanLine(y);
    const int w = mask.image.width();
    for (int x = 0; x < w;) {
      while (x < w && !row[x]) ++x;
      const int start = x;
      while (x < w && row[x]) ++x;
      if (x > start) runs.emplace_back(start, x);
    }
    if (!runs.empty() && runs == previous) {
      for (std::size_t i = bandStart; i < rects.size(); ++i) rects[i].setBottom(rects[i].bottom() + 1);
    } else {
      bandStart = rects.size();
      for (const auto& [a0, a1] : runs) rects.emplace_back(a0 + mask.origin.x(), y + mask.origin.y(), a1 - a0, 1);
    }
    previous = std::move(runs);
  }
  QRegion r;
  if (!rects.empty()) r.setRects(rects.data(), static_cast<int>(rects.size()));
  return r;
}

namespace {

// An outline point for parameter t, rounded in the right-hand upper quarter
// and mirrored by integer reflection, so that outlines are symmetric.
Point EllipsePoint(int left, int top, int right, int bottom, double t) {
  const double rx = (double{1} * right - left - 1) / 2.0;
  const double ry = (double{1} * bottom - top - 1) / 2.0;
  const double cx = (double{1} * left + right - 1) / 2.0;
  const double cy = (double{1} * top + bottom - 1) / 2.0;
  const double c = std::cos(t), s = std::sin(t);
  const int x = static_cast<int>(std::floor(cx + rx * std::abs(c) + 0.5));
  const int y = static_cast<int>(std::floor(cy - ry * std::abs(s) + 0.5));
  const std::int64_t mirrorX = std::int64_t{left} + right - 1, mirrorY = std::int64_t{top} + bottom - 1;
  return Point{c < 0 ? static_cast<int>(mirrorX - x) : x, s < 0 ? static_cast<int>(mirrorY - y) : y};
}

}  // namespace

std::vector<Point> EllipsePoints(int left, int top, int right, int bottom, double from, double sweep) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  std::vector<Point> pts;
  const double rx = (double{1} * right - left - 1) / 2.0;
  const double ry = (double{1} * bottom - top - 1) / 2.0;
  if (rx < 0 || ry < 0) return pts;
  const double h = std::pow(rx - ry, 2) / std::max(std::pow(rx + ry, 2), 1e-9);
  const double perimeter = M_PI * (rx + ry) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h)));
  // A ring of 4m parameter steps, the same for every arc of this ellipse.
  // Steps of at most half a pixel keep successive points 8-connected, so
  // the outline needs no line pixels between them and stays symmetric.
  const int m = std::clamp(static_cast<int>(std::ceil(perimeter / 2.0)), 1, 16384);
  const int n = 4 * m;
  const double step = 2 * M_PI / n;
  auto add = [&](Point p) {
    if (pts.empty() || !(pts.back() == p)) pts.push_back(p);
  };
  add(EllipsePoint(left, top, right, bottom, from));
  const double dir = sweep < 0 ? -1 : 1;
  const double span = std::abs(sweep);
  // Ring steps strictly inside the sweep, walking from `from`.
  if (dir > 0) {
    for (double k = std::floor(from / step) + 1, i = 0; i <= n + 1; ++k, ++i) {
      if (k * step - from >= span - 1e-9) break;
      if (k * step - from > 1e-9) add(EllipsePoint(left, top, right, bottom, k * step));
    }
  } else {
    for (double k = std::ceil(from / step) - 1, i = 0; i <= n + 1; --k, ++i) {
      if (from - k * step >= span - 1e-9) break;
      if (from - k * step > 1e-9) add(EllipsePoint(left, top, right, bottom, k * step));
    }
  }
  add(EllipsePoint(left, top, right, bottom, from + sweep));
  return pts;
}

}  // namespace os::gdi
