// Internal to the GDI layer: the object table, the device-context state and
// the raster stages (pen strokes, coverage masks, brush and colour
// compositing) that the drawing members of os::Dc are built from. Qt types
// appear here and in the .cpp files only.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/surface.h"
#include "core/types.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "gdi/recorder.h"

namespace os::gdi {

// ---- objects -------------------------------------------------------------------

enum class Kind { Pen, Brush, Font, Bitmap, Region };

struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  Kind kind;
  bool stock = false;
  int selections = 0;  // references from device contexts (current and saved states)
  bool deletePending = false;
};

struct PenObject : Object {
  PenObject() : Object(Kind::Pen) {}
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

struct BrushObject : Object {
  BrushObject() : Object(Kind::Brush) {}
  UINT style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
};

struct FontMetrics;

struct FontObject : Object {
  FontObject() : Object(Kind::Font) {}
  LOGFONT lf;
  mutable std::shared_ptr<const FontMetrics> realized;  // made on first use
};

struct DcState;

struct BitmapObject : Object {
  BitmapObject() : Object(Kind::Bitmap) {}
  std::shared_ptr<Surface> surface;
  bool dibSection = false;
  DcState* owner = nullptr;  // the memory DC it is selected into
};

struct RegionObject : Object {
  RegionObject() : Object(Kind::Region) {}
  QRegion region;
};

HGDIOBJ Insert(std::unique_ptr<Object> obj);
Object* Lookup(HGDIOBJ h);  // null for unknown objects and for deleted ones still selected
PenObject* LookupPen(HGDIOBJ h);
BrushObject* LookupBrush(HGDIOBJ h);
FontObject* LookupFont(HGDIOBJ h);
BitmapObject* LookupBitmap(HGDIOBJ h);
RegionObject* LookupRegion(HGDIOBJ h);
void AddRef(HGDIOBJ h);
void Release(HGDIOBJ h);  // deletes a pending object at its last reference
HBITMAP DefaultBitmap();  // the 1 x 1 bitmap of new memory DCs
// A brush handle, or a system colour index + 1 in its place (as class
// background brushes are often given).
HBRUSH ResolveBrush(HBRUSH brush);
int RegionType(const QRegion& r);

// ---- fonts ---------------------------------------------------------------------

struct FontMetrics {
  QFont font;
  int height = 0;  // ascent + descent
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int averageWidth = 0;
  int maxWidth = 0;
  double escapementDegrees = 0;
};
const FontMetrics& Metrics(const FontObject& font);
int TextWidth(const FontMetrics& m, std::u16string_view text);

// ---- device-context state ----------------------------------------------------------

struct Attributes {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;  // memory DCs
  COLORREF textColor = 0;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int fillMode = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  int arcDirection = AD_COUNTERCLOCKWISE;
  UINT textAlign = TA_LEFT | TA_TOP;
  Point brushOrigin;
  Point position;
  std::optional<QRegion> clip;
};

struct PathFigure {
  std::vector<Point> points;
  bool closed = false;
};

struct DcState {
  enum class Kind { Memory, Window, Paint, Screen };
  Kind kind = Kind::Memory;
  HWND hwnd = nullptr;
  std::shared_ptr<Surface> surface;
  std::optional<QRegion> paintArea;  // BeginPaint DCs
  Attributes a;
  std::vector<Attributes> saved;
  bool pathOpen = false;
  bool pathReady = false;
  std::vector<PathFigure> path;
  int dashPhase = 0;  // position in the pen's dash pattern, carried across LineTo
  Dc* self = nullptr;  // the DC that owns this state
  DcRecorder* recorder = nullptr;
  int reportDepth = 0;  // > 0 inside a reported call: inner calls are not reported
  std::function<int(int)> deviceCaps;  // a DC standing for another device (a printer)

  Surface* Target() const { return surface.get(); }
  QRegion Clip() const;  // surface bounds, paint area and clip region
  // The same as one rectangle (empty without a surface); false when the clip
  // is not a single rectangle.
  bool ClipRect(QRect& out) const;
};

void RetainAttributes(const Attributes& a);

// ---- recording -----------------------------------------------------------------

// Gives a call, with the DC's state added, to the DC's recorder.
void Deliver(DcState& s, DcCall& call);

// Reports a drawing call to the DC's recorder, unless none is attached or
// the call is made inside another reported one; `fill` sets its arguments.
template <class Fill>
void Report(DcState& s, DcOp op, Fill&& fill) {
  if (!s.recorder || s.reportDepth > 0) return;
  DcCall call;
  call.op = op;
  fill(call);
  Deliver(s, call);
}

// Held while a reported call runs other drawing members, so that those are
// not reported again.
class ReportScope {
 public:
  explicit ReportScope(DcState& s) : s_(s) { ++s_.reportDepth; }
  ~ReportScope() { --s_.reportDepth; }
  ReportScope(const ReportScope&) = delete;
  ReportScope& operator=(const ReportScope&) = delete;

 private:
  DcState& s_;
};
void ReleaseAttributes(const Attributes& a);

// A QRect from edge coordinates (right and bottom exclusive) without
// overflow: edges are limited to +-2^29, far beyond any surface.
inline constexpr std::int64_t kRectLimit = std::int64_t{1} << 29;
inline int ClampEdge(std::int64_t v) { return static_cast<int>(std::clamp(v, -kRectLimit, kRectLimit)); }
inline QRect SafeRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
  const int l = ClampEdge(left), t = ClampEdge(top), r = ClampEdge(right), b = ClampEdge(bottom);
  return (r > l && b > t) ? QRect(l, t, r - l, b - t) : QRect();
}

// ---- raster stages -----------------------------------------------------------------

// Coverage of a shape: pixels with a non-zero byte are covered.
struct Mask {
  QPoint origin;
  QImage image;  // Format_Alpha8
  bool Covered(int x, int y) const {
    const int mx = x - origin.x(), my = y - origin.y();
    return mx >= 0 && my >= 0 && mx < image.width() && my < image.height() &&
           image.constScanLine(my)[mx] != 0;
  }
  QRect Bounds() const { return QRect(origin, image.size()); }
};

// What a pen draws along a polyline: single pixels for width-1 pens (each on
// or in a dash gap), or a coverage mask for wider pens.
struct Stroke {
  struct Pixel {
    Point p;
    bool on;
  };
  std::vector<Pixel> pixels;
  std::optional<Mask> wide;
  COLORREF color = 0;
  bool empty = true;
};

Stroke StrokePolyline(DcState& dc, const std::vector<Point>& points, bool closed);
void PaintStroke(DcState& dc, const Stroke& stroke);
// StrokePolyline and PaintStroke in one, without collecting the pixels of a
// thin pen in a rectangular clip.
void StrokeAndPaint(DcState& dc, const Point* points, std::size_t count, bool closed);
// What a thin pen sets along a segment begun afresh: its ink, and where it is
// dashed which steps of the pattern are on and what the gaps get (the
// background where it is opaque, nothing where transparent).
struct ThinPen {
  static constexpr int kMaxPeriod = 32;
  std::uint32_t ink = 0, gap = 0;
  int period = 0;  // 0 for a solid pen
  bool opaqueGaps = false;
  bool on[kMaxPeriod] = {};
};
// The DC's pen as a thin pen: false where it is wider than one pixel; a
// null pen gives a pen that sets nothing (`ink` unused, every step off and
// no gaps painted).
bool ThinPenOf(const DcState& dc, ThinPen& out);
// What PaintThinSegments sorts a run's segments into bands with. A caller
// that paints many runs on the workers keeps one for all of them, so the
// memory is taken once rather than by every worker's own heap in turn.
struct ThinBands {
  // Room for a run of `count` segments in a clip of `rows` rows (the
  // members for most runs), taken on the calling thread.
  void Reserve(std::size_t count, int rows);
  std::vector<std::uint8_t> rowBand, firstBand, lastBand;
  std::vector<std::size_t> at, start;
  // A segment's copy in a band it reaches.
  struct Member {
    std::int32_t ax, ay, bx, by;
    COLORREF color;
  };
  std::vector<Member> members;
};
// The bands of the thin-segment paints made from this thread, kept from one
// paint to the next so that a large one neither allocates nor faults in its
// pages again: taken (null where none is kept, or another paint holds them)
// and given back; of two given back, the larger is kept.
std::unique_ptr<ThinBands> TakeThreadBands();
void KeepThreadBands(std::unique_ptr<ThinBands> bands);
// The thin segments of Dc::DrawThinSegments inside the rectangle `clip` of
// the target, in bands on several threads when there are many: solid in
// each segment's colour, or with `pen` (Dc::DrawPenSegments) as that pen
// draws each segment from its start. `bands` (none: the call's own) is
// used while the call runs.
void PaintThinSegments(Surface& target, const QRect& clip, const Dc::ThinSegment* segments, std::size_t count,
                       const ThinPen* pen = nullptr, ThinBands* bands = nullptr);
// Takes the stroke's pixels out of a fill mask, so that no pixel is drawn
// twice under an XOR-like raster operation.
void Subtract(Mask& fill, const Stroke& stroke);

// Pixels whose centres lie inside the polygons, limited to `limit`. The
// vertices sit at pixel corners, or with offset 0.5 at pixel centres (for
// outlines traced through pixels, such as ellipses).
Mask FillMask(const std::vector<std::vector<Point>>& polygons, int fillMode, const QRect& limit,
              double offset = 0);
Mask PathMask(const QPainterPath& path, const QRect& limit);
// Paints a mask with a brush (solid or hatched; a null brush paints nothing).
void PaintBrush(DcState& dc, const Mask& mask, HBRUSH brush, bool useRop2);
void PaintColor(DcState& dc, const Mask& mask, COLORREF color);

std::uint32_t ApplyRop2(int rop2, std::uint32_t pen, std::uint32_t dest);
std::uint32_t ApplyRop3(DWORD rop, std::uint32_t pattern, std::uint32_t source, std::uint32_t dest);
bool HatchCovers(int hatch, int x, int y);  // x, y relative to the brush origin
// The colour a brush gives at a pixel: false for none (null brush, or a
// hatch gap in transparent mode).
bool BrushPixel(const DcState& dc, const BrushObject* brush, int x, int y, std::uint32_t* pixel);
// The pattern pixel of blits (PatBlt, FillRect, BitBlt with a pattern):
// hatch gaps take the background colour whatever the background mode.
bool PatternPixel(const DcState& dc, const BrushObject* brush, int x, int y, std::uint32_t* pixel);

QRegion ToRegion(const Mask& mask);

// Points of an ellipse outline inside (left, top)-(right, bottom), the way
// Ellipse and Arc trace it; `fromAngle`/`toAngle` in radians (counter-
// clockwise, y up) select an arc; a full turn closes the figure.
std::vector<Point> EllipsePoints(int left, int top, int right, int bottom, double fromAngle,
                                 double sweep);

// ---- DIBs ----------------------------------------------------------------------

// A surface view of a DIB: the caller's memory for 24- and 32-bit BI_RGB
// images, a 32-bit copy for other formats. Null for a header the layer
// refuses (sizes beyond Surface limits, unknown depth or compression).
std::shared_ptr<Surface> DibSurface(const BITMAPINFO* bmi, const void* bits);
// The same for a buffer that holds only `lines` rows of the image (the rows
// from a start scan line on).
std::shared_ptr<Surface> PartialDibSurface(const BITMAPINFO* bmi, const void* bits, UINT lines);
// Header checks shared by every DIB reader.
bool DibHeaderValid(const BITMAPINFOHEADER& h);

}  // namespace os::gdi
