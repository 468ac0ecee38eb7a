// os::Dc: object selection, clipping, the state stack, attributes, lines,
// shapes and paths.

#include "gdi/dc.h"

#include <algorithm>
#include <cmath>

#include "core/platform.h"
#include "gdi/internal.h"

namespace os {

using namespace gdi;

// Holds the drawing state of a device context and turns line, shape, rectangle and path calls into
// pixels on its surface. A shape call is reported to the recorder, then either adds points to the
// path while pathOpen is set, or is turned into fill masks and strokes that are painted at once.
// Selected objects are held by reference: the constructor and SaveDC retain them, SelectObject
// swaps them, RestoreDC and the destructor release them. Paths need an order of calls: BeginPath,
// shapes, EndPath, then one drawing or region call, which uses the path up. Lines share dashPhase,
// which decides where a dash pattern goes on.
Dc::Dc(std::unique_ptr<DcState> state) : state_(std::move(state)) {
  DcState& s = *state_;
  s.self = this;
  s.a.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  s.a.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  s.a.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  if (s.kind == DcState::Kind::Memory) {
    // A memory DC starts on the default bitmap, so it has a surface to draw on before the caller
    // selects one.
    s.a.bitmap = DefaultBitmap();
    s.surface = LookupBitmap(s.a.bitmap)->surface;
  }
  // Comes after all the handles are set: the references taken here are the ones SelectObject,
  // RestoreDC and the destructor later give back.
  RetainAttributes(s.a);
}

// The bitmap's owner mark is cleared first, since it points at this state and would otherwise
// dangle and keep other DCs from selecting the bitmap. Each level still on the stack holds
// references of its own, so all of them are released besides the current set.
Dc::~Dc() {
  DcState& s = *state_;
  if (BitmapObject* b = LookupBitmap(s.a.bitmap); b && b->owner == &s) b->owner = nullptr;
  for (const Attributes& a : s.saved) ReleaseAttributes(a);
  ReleaseAttributes(s.a);
}

// The pointer is borrowed from the state's shared surface. Selecting another bitmap, or restoring
// a level that had another one, switches the DC to a different surface.
Surface* Dc::GetSurface() const { return state_->surface.get(); }

// ---- objects -------------------------------------------------------------------

HGDIOBJ Dc::SelectObject(HGDIOBJ obj) {
  DcState& s = *state_;
  Object* o = Lookup(obj);
  if (!o) return nullptr;
  // The new object is retained before the old one is released, so that selecting the object
  // already selected cannot drop its last reference in between.
  auto swap = [](auto& slot, auto value) {
    auto old = slot;
    AddRef(value);
    slot = value;
    Release(old);
    return static_cast<HGDIOBJ>(old);
  };
  switch (o->kind) {
    case Kind::Pen: return swap(s.a.pen, static_cast<HPEN>(obj));
    case Kind::Brush: return swap(s.a.brush, static_cast<HBRUSH>(obj));
    case Kind::Font: return swap(s.a.font, static_cast<HFONT>(obj));
    // A region is not kept as a selected object: its shape goes into the clip, and the returned
    // handle is really the region type as a number.
    case Kind::Region:
      return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(SelectClipRgn(static_cast<HRGN>(obj))));
    case Kind::Bitmap: {
      if (s.kind != DcState::Kind::Memory) return nullptr;
      auto* b = static_cast<BitmapObject*>(o);
      // A bitmap can be selected into one DC at a time, which owner records. Stock bitmaps are
      // exempt and never get an owner here.
      if (b->owner && b->owner != &s && !b->stock) return nullptr;
      // The old bitmap is let go before the new one is marked. When both are the same bitmap, the
      // mark is cleared and then set again.
      if (BitmapObject* old = LookupBitmap(s.a.bitmap); old && old->owner == &s) old->owner = nullptr;
      if (!b->stock) b->owner = &s;
      // Drawing goes through surface, not through the bitmap handle, so the two must change
      // together.
      s.surface = b->surface;
      return swap(s.a.bitmap, static_cast<HBITMAP>(obj));
    }
  }
  return nullptr;
}

HGDIOBJ Dc::GetCurrentObject(UINT type) const {
  const Attributes& a = state_->a;
  switch (type) {
    case OBJ_PEN: return a.pen;
    case OBJ_BRUSH: return a.brush;
    case OBJ_FONT: return a.font;
    case OBJ_BITMAP: return a.bitmap;
    default: return nullptr;
  }
}

// ---- clipping --------------------------------------------------------------------

namespace {
// Stands in for the clip when none is set. Without a surface it is empty, so intersecting with it
// stays empty.
QRegion Bounds(const DcState& s) {
  return s.surface ? QRegion(0, 0, s.surface->Width(), s.surface->Height()) : QRegion();
}
// Corners may come in either order: (10, 0, 0, 10) gives the same region as (0, 0, 10, 10).
QRegion RectRegion(int l, int t, int r, int b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  return QRegion(SafeRect(l, t, r, b));
}
}  // namespace

// A null handle removes the clip. Otherwise the region's shape is stored by value, so later
// changes to the region object do not move the clip.
int Dc::SelectClipRgn(HRGN rgn) {
  DcState& s = *state_;
  if (!rgn) {
    s.a.clip.reset();
    return SIMPLEREGION;
  }
  RegionObject* r = LookupRegion(rgn);
  if (!r) return ERROR;
  s.a.clip = r->region;
  return RegionType(s.Clip());
}

// Combines the region with the present clip, or with the whole surface when there is none. A null
// region is accepted only with RGN_COPY, where it removes the clip. An unknown mode returns ERROR
// and leaves the clip as it was.
int Dc::ExtSelectClipRgn(HRGN rgn, int mode) {
  DcState& s = *state_;
  if (!rgn) {
    if (mode != RGN_COPY) return ERROR;
    s.a.clip.reset();
    return RegionType(s.Clip());
  }
  RegionObject* r = LookupRegion(rgn);
  if (!r) return ERROR;
  const QRegion base = s.a.clip ? *s.a.clip : Bounds(s);
  switch (mode) {
    case RGN_AND: s.a.clip = base.intersected(r->region); break;
    case RGN_OR: s.a.clip = base.united(r->region); break;
    case RGN_XOR: s.a.clip = base.xored(r->region); break;
    case RGN_DIFF: s.a.clip = base.subtracted(r->region); break;
    case RGN_COPY: s.a.clip = r->region; break;
    default: return ERROR;
  }
  return RegionType(s.Clip());
}

// Returns -1 for a handle that is no region, 0 when no clip is set (the region is then left
// untouched), and 1 after overwriting the region with the clip.
int Dc::GetClipRgn(HRGN rgn) const {
  RegionObject* r = LookupRegion(rgn);
  if (!r) return -1;
  if (!state_->a.clip) return 0;
  r->region = *state_->a.clip;
  return 1;
}

int Dc::IntersectClipRect(int left, int top, int right, int bottom) {
  DcState& s = *state_;
  const QRegion base = s.a.clip ? *s.a.clip : Bounds(s);
  s.a.clip = base.intersected(RectRegion(left, top, right, bottom));
  return RegionType(s.Clip());
}

int Dc::ExcludeClipRect(int left, int top, int right, int bottom) {
  DcState& s = *state_;
  const QRegion base = s.a.clip ? *s.a.clip : Bounds(s);
  s.a.clip = base.subtracted(RectRegion(left, top, right, bottom));
  return RegionType(s.Clip());
}

int Dc::GetClipBox(Rect* rect) const {
  if (!rect) return ERROR;
  const QRegion c = state_->Clip();
  // QRect::right() is the last pixel inside, while Rect ends one past it, so the far edges are
  // left + width and top + height. Pixels 0 to 9 give right = 10.
  const QRect b = c.boundingRect();
  *rect = c.isEmpty() ? Rect{} : Rect{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
  return RegionType(c);
}

// ---- state stack ------------------------------------------------------------------

int Dc::SaveDC() {
  DcState& s = *state_;
  // The saved copy needs its own references, so that its objects outlive their deselection. The
  // size returned below is the level number, counted from 1, that RestoreDC accepts.
  RetainAttributes(s.a);
  s.saved.push_back(s.a);
  return static_cast<int>(s.saved.size());
}

BOOL Dc::RestoreDC(int saved) {
  DcState& s = *state_;
  const int n = static_cast<int>(s.saved.size());
  // Negative values count back from the top, positive ones name a level. With three levels saved,
  // -1 gives index 2 and 1 gives index 0; 0 gives -1 and is refused.
  const int index = saved < 0 ? n + saved : saved - 1;
  if (index < 0 || index >= n) return false;
  const HBITMAP before = s.a.bitmap;
  // Releasing first is fine even for objects that stay selected, because the saved level holds its
  // own references to them.
  ReleaseAttributes(s.a);
  s.a = s.saved[static_cast<std::size_t>(index)];
  // The references of the restored level pass to the current attributes, so only the levels above
  // it are released. The resize then drops the restored level too: after RestoreDC(1) the stack is
  // empty.
  for (int i = index + 1; i < n; ++i) ReleaseAttributes(s.saved[static_cast<std::size_t>(i)]);
  s.saved.resize(static_cast<std::size_t>(index));
  // The attributes carry only the bitmap handle. Its owner mark and the surface drawn on have to
  // be moved by hand when the bitmap differs, as SelectObject does.
  if (s.kind == DcState::Kind::Memory && s.a.bitmap != before) {
    if (BitmapObject* old = LookupBitmap(before); old && old->owner == &s) old->owner = nullptr;
    BitmapObject* b = LookupBitmap(s.a.bitmap);
    // The saved bitmap's handle may no longer resolve; the DC then falls back to the default
    // bitmap so that it still has a surface.
    if (!b) {
      s.a.bitmap = DefaultBitmap();
      b = LookupBitmap(s.a.bitmap);
    }
    if (!b->stock) b->owner = &s;
    s.surface = b->surface;
  }
  return true;
}

// ---- attributes --------------------------------------------------------------------

namespace {
template <typename T>
T Exchange(T& slot, T value) {
  T old = slot;
  slot = value;
  return old;
}
}  // namespace

// Only the low 24 bits are kept, so the flag byte of a COLORREF never reaches the stored colour.
COLORREF Dc::SetTextColor(COLORREF c) { return Exchange(state_->a.textColor, c & 0xFFFFFF); }
COLORREF Dc::GetTextColor() const { return state_->a.textColor; }
COLORREF Dc::SetBkColor(COLORREF c) { return Exchange(state_->a.bkColor, c & 0xFFFFFF); }
COLORREF Dc::GetBkColor() const { return state_->a.bkColor; }

// Here and in the setters below, a value out of range returns 0 and changes nothing. The valid
// modes start at 1, so 0 cannot be mistaken for a former mode.
int Dc::SetBkMode(int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return Exchange(state_->a.bkMode, mode);
}
int Dc::GetBkMode() const { return state_->a.bkMode; }

int Dc::SetROP2(int rop) {
  if (rop < R2_BLACK || rop > R2_WHITE) return 0;
  return Exchange(state_->a.rop2, rop);
}
int Dc::GetROP2() const { return state_->a.rop2; }

UINT Dc::SetTextAlign(UINT align) { return Exchange(state_->a.textAlign, align); }
UINT Dc::GetTextAlign() const { return state_->a.textAlign; }

int Dc::SetPolyFillMode(int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return Exchange(state_->a.fillMode, mode);
}
int Dc::GetPolyFillMode() const { return state_->a.fillMode; }

int Dc::SetStretchBltMode(int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return Exchange(state_->a.stretchMode, mode);
}
int Dc::GetStretchBltMode() const { return state_->a.stretchMode; }

int Dc::SetArcDirection(int direction) {
  if (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE) return 0;
  return Exchange(state_->a.arcDirection, direction);
}
int Dc::GetArcDirection() const { return state_->a.arcDirection; }

// Moves the origin used for brush patterns; the former one is written out before it is
// overwritten.
BOOL Dc::SetBrushOrgEx(int x, int y, Point* old) {
  if (old) *old = state_->a.brushOrigin;
  state_->a.brushOrigin = Point{x, y};
  return true;
}

BOOL Dc::GetCurrentPositionEx(Point* pt) const {
  if (!pt) return false;
  *pt = state_->a.position;
  return true;
}

// ---- lines and shapes ----------------------------------------------------------------

namespace {

// Path recording: the open figure, started at `start` when there is none.
PathFigure& OpenFigure(DcState& s, Point start) {
  // After CloseFigure the last figure takes no more points, so the next line starts a new one at
  // the current position.
  if (s.path.empty() || s.path.back().closed) s.path.push_back(PathFigure{{start}, false});
  return s.path.back();
}

void AddFigure(DcState& s, std::vector<Point> pts, bool closed) {
  if (pts.empty()) return;
  s.path.push_back(PathFigure{std::move(pts), closed});
}

QRect ClipBounds(const DcState& s) { return s.Clip().boundingRect(); }

// Drops points equal to the one before, then trailing points equal to the first, since the outline
// is closed anyway. (0,0) (0,0) (5,0) (0,0) becomes (0,0) (5,0). At least one point of a non-empty
// list stays.
std::vector<Point> WithoutRepeats(const std::vector<Point>& pts) {
  std::vector<Point> out;
  for (const Point& p : pts)
    if (out.empty() || !(out.back() == p)) out.push_back(p);
  while (out.size() > 1 && out.back() == out.front()) out.pop_back();
  return out;
}

// The outline of a closed shape; a shape that collapsed to a point or a
// line still draws its pixels once.
Stroke OutlineStroke(DcState& s, const std::vector<Point>& pts) {
  // Each outline starts its dash pattern afresh.
  s.dashPhase = 0;
  const std::vector<Point> u = WithoutRepeats(pts);
  // An open line leaves out its end point, so a single point is drawn as a line to its right
  // neighbour.
  if (u.size() == 1) return StrokePolyline(s, {u[0], Point{u[0].x + 1, u[0].y}}, false);
  if (u.size() == 2) {
    // The end is moved one step on in the line's direction, so that the pixel of u[1] is drawn
    // too: (0,0) to (5,0) is stroked to (6,0).
    Point beyond = u[1];
    beyond.x += (u[1].x > u[0].x) - (u[1].x < u[0].x);
    beyond.y += (u[1].y > u[0].y) - (u[1].y < u[0].y);
    return StrokePolyline(s, {u[0], beyond}, false);
  }
  return StrokePolyline(s, u, true);
}

// Fills all polygons as one mask, so overlaps follow the fill mode, then strokes the outlines.
// Stroke pixels are taken out of the fill before anything is painted: under an operation such as
// XOR a pixel painted by both brush and pen would come out wrong.
void FillAndOutline(DcState& s, const std::vector<std::vector<Point>>& fills,
                    const std::vector<std::vector<Point>>& outlines, double offset = 0) {
  Mask fill = FillMask(fills, s.a.fillMode, ClipBounds(s), offset);
  std::vector<Stroke> strokes;
  for (const auto& o : outlines) strokes.push_back(OutlineStroke(s, o));
  for (const Stroke& st : strokes) Subtract(fill, st);
  PaintBrush(s, fill, s.a.brush, true);
  for (const Stroke& st : strokes) PaintStroke(s, st);
}

// A pen handle that does not resolve counts as a null pen.
bool PenIsNull(const DcState& s) {
  const PenObject* p = LookupPen(s.a.pen);
  return !p || p->style == PS_NULL;
}

// The angle, in the ellipse's own parameter, at which the ray from the centre through (x, y) cuts
// it. y is turned round, so angles grow counterclockwise on screen. With rx 20 and ry 10, a point
// 20 right and 10 up gives atan2(200, 200), 45 degrees, though the ray itself is flatter. A box
// without extent uses the plain angle.
double RadialAngle(double cx, double cy, double rx, double ry, int x, int y) {
  const double dx = x - cx;
  const double dy = cy - y;
  if (rx <= 0 || ry <= 0) return std::atan2(dy, dx);
  return std::atan2(dy * rx, dx * ry);
}

}  // namespace

BOOL Dc::MoveToEx(int x, int y, Point* old) {
  DcState& s = *state_;
  Report(s, DcOp::MoveToEx, [&](DcCall& c) { c.points = {Point{x, y}}; });
  if (old) *old = s.a.position;
  s.a.position = Point{x, y};
  // A move starts a new line, so its dashes start afresh as well.
  s.dashPhase = 0;
  if (s.pathOpen) {
    // A figure that is still just a start point is replaced, so several moves in a row leave one
    // figure and no stray points.
    if (!s.path.empty() && !s.path.back().closed && s.path.back().points.size() == 1) s.path.pop_back();
    s.path.push_back(PathFigure{{s.a.position}, false});
  }
  return true;
}

BOOL Dc::LineTo(int x, int y) {
  DcState& s = *state_;
  Report(s, DcOp::LineTo, [&](DcCall& c) { c.points = {Point{x, y}}; });
  // The start is read before the position moves on. dashPhase is not reset here, unlike in
  // Polyline, so a chain of LineTo calls does not restart its dashes at every joint.
  const Point from = s.a.position;
  const Point to{x, y};
  s.a.position = to;
  if (s.pathOpen) {
    OpenFigure(s, from).points.push_back(to);
    return true;
  }
  const Point segment[2] = {from, to};
  StrokeAndPaint(s, segment, 2, false);
  return true;
}

// Neither uses nor moves the current position; PolylineTo does both.
BOOL Dc::Polyline(const Point* points, int count) {
  DcState& s = *state_;
  if (!points || count < 2) return false;
  Report(s, DcOp::Polyline, [&](DcCall& c) { c.points.assign(points, points + count); });
  if (s.pathOpen) {
    AddFigure(s, std::vector<Point>(points, points + count), false);
    return true;
  }
  s.dashPhase = 0;
  StrokeAndPaint(s, points, static_cast<std::size_t>(count), false);
  return true;
}

BOOL Dc::PolylineTo(const Point* points, int count) {
  DcState& s = *state_;
  if (!points || count < 1) return false;
  Report(s, DcOp::PolylineTo, [&](DcCall& c) { c.points.assign(points, points + count); });
  std::vector<Point> pts;
  pts.push_back(s.a.position);
  pts.insert(pts.end(), points, points + count);
  s.a.position = points[count - 1];
  if (s.pathOpen) {
    // The open figure already ends at, or is started with, the current position, so only the
    // caller's points are added.
    PathFigure& f = OpenFigure(s, pts[0]);
    f.points.insert(f.points.end(), points, points + count);
    return true;
  }
  StrokeAndPaint(s, pts.data(), pts.size(), false);
  return true;
}

BOOL Dc::Polygon(const Point* points, int count) {
  DcState& s = *state_;
  if (!points || count < 2) return false;
  std::vector<Point> pts(points, points + count);
  Report(s, DcOp::Polygon, [&](DcCall& c) { c.points = pts; });
  if (s.pathOpen) {
    AddFigure(s, std::move(pts), true);
    return true;
  }
  FillAndOutline(s, {pts}, {pts});
  return true;
}

BOOL Dc::PolyPolygon(const Point* points, const int* counts, int polygons) {
  DcState& s = *state_;
  if (!points || !counts || polygons <= 0) return false;
  std::vector<std::vector<Point>> polys;
  const Point* p = points;
  for (int i = 0; i < polygons; ++i) {
    // The counts are checked before anything is reported or drawn, so one polygon with fewer than
    // two points fails the whole call without a trace. With counts 3 and 4, p ends at points + 7,
    // which the report uses as the end.
    if (counts[i] < 2) return false;
    polys.emplace_back(p, p + counts[i]);
    p += counts[i];
  }
  Report(s, DcOp::PolyPolygon, [&](DcCall& c) {
    c.points.assign(points, p);
    c.counts.assign(counts, counts + polygons);
  });
  if (s.pathOpen) {
    for (auto& poly : polys) AddFigure(s, std::move(poly), true);
    return true;
  }
  // The polygons are filled together, not one by one: under ALTERNATE, a polygon inside another
  // leaves a hole.
  FillAndOutline(s, polys, polys);
  return true;
}

BOOL Dc::Rectangle(int left, int top, int right, int bottom) {
  DcState& s = *state_;
  Report(s, DcOp::Rectangle, [&](DcCall& c) { c.rect = Rect{left, top, right, bottom}; });
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (right == left || bottom == top) return true;
  // The right and bottom edges are exclusive, so the outline runs through the last pixels inside:
  // for (0, 0, 10, 10) its corners lie at 0 and 9.
  const std::vector<Point> outline{{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
  if (s.pathOpen) {
    AddFigure(s, outline, true);
    return true;
  }
  // With a null pen the fill uses the outline's corners and so ends one pixel earlier on the right
  // and bottom. With a pen it reaches the full box, whose border pixels the stroke then takes
  // over.
  if (PenIsNull(s)) {
    FillAndOutline(s, {outline}, {});
  } else {
    FillAndOutline(s, {{{left, top}, {right, top}, {right, bottom}, {left, bottom}}}, {outline});
  }
  return true;
}

BOOL Dc::Ellipse(int left, int top, int right, int bottom) {
  DcState& s = *state_;
  std::vector<Point> pts = EllipsePoints(left, top, right, bottom, 0, 2 * M_PI);
  // A full turn ends where it began; the repeated point is dropped because the figure is closed
  // anyway.
  if (pts.size() > 1 && pts.back() == pts.front()) pts.pop_back();
  Report(s, DcOp::Ellipse, [&](DcCall& c) {
    c.rect = Rect{left, top, right, bottom};
    c.outline = pts;
  });
  if (pts.empty()) return true;
  if (s.pathOpen) {
    AddFigure(s, std::move(pts), true);
    return true;
  }
  if (PenIsNull(s)) FillAndOutline(s, {pts}, {}, 0.5);
  else FillAndOutline(s, {pts}, {pts}, 0.5);
  return true;
}

BOOL Dc::Arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  DcState& s = *state_;
  // Kept before the corners are put in order, so the recorder sees the box as the caller gave it.
  const Rect box{left, top, right, bottom};
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // Radii and centre refer to pixel centres, with exclusive far edges: a box from 0 to 11 has
  // radius 5 and centre 5, covering pixels 0 to 10. Working in double keeps extreme coordinates
  // from overflowing.
  const double rx = (double{1} * right - left - 1) / 2.0;
  const double ry = (double{1} * bottom - top - 1) / 2.0;
  const double cx = (double{1} * left + right - 1) / 2.0;
  const double cy = (double{1} * top + bottom - 1) / 2.0;
  const double a0 = RadialAngle(cx, cy, rx, ry, xs, ys);
  const double a1 = RadialAngle(cx, cy, rx, ry, xe, ye);
  double sweep;
  if (s.a.arcDirection == AD_COUNTERCLOCKWISE) {
    // Adding two full turns keeps the argument of fmod positive. From 90 degrees to 0 the
    // counterclockwise sweep is 270 degrees, and the clockwise one below is -90.
    sweep = std::fmod(a1 - a0 + 4 * M_PI, 2 * M_PI);
    // Equal start and end angles mean the whole ellipse, not an empty arc.
    if (sweep <= 1e-12) sweep = 2 * M_PI;
  } else {
    sweep = -std::fmod(a0 - a1 + 4 * M_PI, 2 * M_PI);
    if (sweep >= -1e-12) sweep = -2 * M_PI;
  }
  std::vector<Point> pts = EllipsePoints(left, top, right, bottom, a0, sweep);
  Report(s, DcOp::Arc, [&](DcCall& c) {
    c.rect = box;
    c.points = {Point{xs, ys}, Point{xe, ye}};
    c.outline = pts;
  });
  if (pts.empty()) return true;
  if (s.pathOpen) {
    AddFigure(s, std::move(pts), false);
    return true;
  }
  s.dashPhase = 0;
  // An arc that shrank to one point gets a right neighbour, so that one pixel is drawn.
  if (pts.size() == 1) pts.push_back(Point{pts[0].x + 1, pts[0].y});
  StrokeAndPaint(s, pts.data(), pts.size(), false);
  return true;
}

// Returns the colour asked for, not one read back from the surface. With its top byte masked off
// it can never equal CLR_INVALID, which SetPixelV relies on.
COLORREF Dc::SetPixel(int x, int y, COLORREF color) {
  DcState& s = *state_;
  Report(s, DcOp::SetPixel, [&](DcCall& c) {
    c.points = {Point{x, y}};
    c.color = color & 0xFFFFFF;
  });
  if (!s.surface || !s.Clip().contains(QPoint(x, y))) return CLR_INVALID;
  s.surface->Set(x, y, ColorToPixel(color));
  return color & 0xFFFFFF;
}

BOOL Dc::SetPixelV(int x, int y, COLORREF color) { return SetPixel(x, y, color) != CLR_INVALID; }

BOOL Dc::DrawThinSegments(const ThinSegment* segments, std::size_t count) {
  DcState& s = *state_;
  QRect clip;
  // False means nothing was drawn and the caller must draw the segments another way. This path
  // knows only plain copying inside a rectangular clip, and it neither reports to a recorder nor
  // adds to a path.
  if (s.recorder || s.pathOpen || s.a.rop2 != R2_COPYPEN || !s.ClipRect(clip)) return false;
  if (!segments || count == 0) return true;
  if (s.surface) {
    // The working bands are borrowed from the thread's store and handed back afterwards, so that
    // repeated calls can use them again.
    std::unique_ptr<ThinBands> bands = TakeThreadBands();
    PaintThinSegments(*s.surface, clip, segments, count, nullptr, bands.get());
    KeepThreadBands(std::move(bands));
  }
  s.dashPhase = 0;
  return true;
}

BOOL Dc::DrawPenSegments(const ThinSegment* segments, std::size_t count) {
  DcState& s = *state_;
  QRect clip;
  ThinPen pen;
  // Also refuses when ThinPenOf cannot describe the selected pen; otherwise works as
  // DrawThinSegments, but passes that pen on.
  if (s.recorder || s.pathOpen || s.a.rop2 != R2_COPYPEN || !s.ClipRect(clip) || !ThinPenOf(s, pen)) return false;
  if (!segments || count == 0) return true;
  if (s.surface) {
    std::unique_ptr<ThinBands> bands = TakeThreadBands();
    PaintThinSegments(*s.surface, clip, segments, count, &pen, bands.get());
    KeepThreadBands(std::move(bands));
  }
  s.dashPhase = 0;
  return true;
}

namespace {

// Records the brush passed by the caller, which need not be the selected one; Deliver leaves
// call.brush alone for these two operations.
void ReportBrushRect(DcState& s, DcOp op, const Rect& r, HBRUSH brush) {
  Report(s, op, [&](DcCall& c) {
    c.rect = r;
    GetObject(brush, sizeof(LOGBRUSH), &c.brush);
  });
}

}  // namespace

// The clip limits reading as well: a pixel outside it gives CLR_INVALID even if it is on the
// surface.
COLORREF Dc::GetPixel(int x, int y) const {
  const DcState& s = *state_;
  if (!s.surface || !s.Clip().contains(QPoint(x, y))) return CLR_INVALID;
  return PixelToColor(s.surface->Get(x, y));
}

namespace {

// Fills a rectangle with a raster operation over the pattern and the
// destination, clipped.
// True when the operation's result does not depend on the destination: its
// truth table answers the same for D = 0 and D = 1.
bool IgnoresDestination(DWORD rop) {
  // Odd bits of the table are the results for D = 1, even bits those for D = 0. PATCOPY (0xF0)
  // gives 0x50 on both sides, so it ignores D; PATINVERT (0x5A) gives 0x05 against 0x50 and needs
  // it.
  const unsigned t = (rop >> 16) & 0xFF;
  return ((t >> 1) & 0x55) == (t & 0x55);
}

void PatternRect(DcState& s, const Rect& r, const BrushObject* brush, DWORD rop) {
  Surface* surface = s.Target();
  if (!surface || r.IsEmpty()) return;
  const QRegion area = s.Clip() & SafeRect(r.left, r.top, r.right, r.bottom);
  // A solid brush (or none, for operations without the pattern) under an
  // operation that ignores the destination gives one colour: fill rows.
  const bool usesPattern = (((rop >> 16) & 0xFF) >> 4) != (((rop >> 16) & 0xFF) & 0x0F);
  const bool solid = brush && brush->style != BS_NULL && brush->style != BS_HATCHED;
  if (IgnoresDestination(rop) && (solid || !usesPattern)) {
    // Without a solid brush the operation does not use the pattern, so 0 serves as well as any
    // value.
    const std::uint32_t pat = solid ? ColorToPixel(brush->color) : 0;
    const std::uint32_t pixel = ApplyRop3(rop, pat, 0, 0);
    // q.right() is the last pixel, while FillSpan takes an exclusive end, hence the + 1.
    for (const QRect& q : area)
      for (int y = q.top(); y <= q.bottom(); ++y) surface->FillSpan(y, q.left(), q.right() + 1, pixel);
    return;
  }
  for (const QRect& q : area)
    for (int y = q.top(); y <= q.bottom(); ++y)
      for (int x = q.left(); x <= q.right(); ++x) {
        std::uint32_t pat = 0;
        const bool hasPattern = PatternPixel(s, brush, x, y, &pat);
        const bool usesPattern = (((rop >> 16) & 0xFF) >> 4) != (((rop >> 16) & 0xFF) & 0x0F);
        // Where the brush yields no pixel, an operation that needs the pattern leaves the
        // destination as it is.
        if (usesPattern && !hasPattern) continue;
        surface->Set(x, y, ApplyRop3(rop, pat, 0, surface->Get(x, y)));
      }
}

}  // namespace

// Draws with the brush given, not the selected one, and ignores the DC's ROP2 mode. Returns 1 even
// if the clip hides the whole rectangle.
int Dc::FillRect(const Rect* rect, HBRUSH brush) {
  if (!rect) return 0;
  const BrushObject* b = LookupBrush(ResolveBrush(brush));
  if (!b) return 0;
  ReportBrushRect(*state_, DcOp::FillRect, *rect, ResolveBrush(brush));
  PatternRect(*state_, *rect, b, PATCOPY);
  return 1;
}

int Dc::FrameRect(const Rect* rect, HBRUSH brush) {
  if (!rect || rect->IsEmpty()) return 0;
  const BrushObject* b = LookupBrush(ResolveBrush(brush));
  if (!b) return 0;
  ReportBrushRect(*state_, DcOp::FrameRect, *rect, ResolveBrush(brush));
  const Rect& r = *rect;
  // Four bands one pixel wide, inside the rectangle: for (0, 0, 10, 5) rows 0 and 4 and columns 0
  // and 9. The corners are painted twice, which does no harm because PATCOPY ignores the
  // destination.
  PatternRect(*state_, Rect{r.left, r.top, r.right, r.top + 1}, b, PATCOPY);
  PatternRect(*state_, Rect{r.left, r.bottom - 1, r.right, r.bottom}, b, PATCOPY);
  PatternRect(*state_, Rect{r.left, r.top, r.left + 1, r.bottom}, b, PATCOPY);
  PatternRect(*state_, Rect{r.right - 1, r.top, r.right, r.bottom}, b, PATCOPY);
  return 1;
}

BOOL Dc::PatBlt(int x, int y, int width, int height, DWORD rop) {
  Report(*state_, DcOp::PatBlt, [&](DcCall& c) {
    c.rect = Rect{x, y, x + width, y + height};
    c.flags = rop;
  });
  // A negative extent reaches back from the origin: x 10 with width -4 becomes x 6 with width 4.
  // The recorder has already been given the values as passed.
  if (width < 0) {
    x += width;
    width = -width;
  }
  if (height < 0) {
    y += height;
    height = -height;
  }
  PatternRect(*state_, Rect{x, y, x + width, y + height}, LookupBrush(state_->a.brush), rop);
  return true;
}

// ---- paths ----------------------------------------------------------------------

BOOL Dc::BeginPath() {
  DcState& s = *state_;
  s.path.clear();
  s.pathOpen = true;
  s.pathReady = false;
  return true;
}

// Exactly one of the flags describes a usable path: pathOpen while shapes are being recorded,
// pathReady once it may be drawn or read.
BOOL Dc::EndPath() {
  DcState& s = *state_;
  if (!s.pathOpen) return false;
  s.pathOpen = false;
  s.pathReady = true;
  return true;
}

BOOL Dc::AbortPath() {
  DcState& s = *state_;
  s.path.clear();
  s.pathOpen = false;
  s.pathReady = false;
  return true;
}

BOOL Dc::CloseFigure() {
  DcState& s = *state_;
  if (!s.pathOpen || s.path.empty()) return false;
  // Only marks the figure. No closing point is added, and the current position does not move.
  s.path.back().closed = true;
  return true;
}

namespace {

// Figures of a single point, such as a move with no line after it, enclose nothing and are left
// out.
std::vector<std::vector<Point>> FigurePoints(const DcState& s) {
  std::vector<std::vector<Point>> out;
  for (const PathFigure& f : s.path)
    if (f.points.size() >= 2) out.push_back(f.points);
  return out;
}

// Works like FillAndOutline, but keeps open figures open when stroking. All strokes are taken out
// of the fill before painting starts.
void DrawPath(DcState& s, bool fill, bool stroke) {
  Mask mask = fill ? FillMask(FigurePoints(s), s.a.fillMode, ClipBounds(s)) : Mask{};
  std::vector<Stroke> strokes;
  if (stroke)
    for (const PathFigure& f : s.path) {
      if (f.points.size() < 2) continue;
      s.dashPhase = 0;
      strokes.push_back(StrokePolyline(s, f.points, f.closed));
    }
  for (const Stroke& st : strokes) Subtract(mask, st);
  if (fill) PaintBrush(s, mask, s.a.brush, true);
  for (const Stroke& st : strokes) PaintStroke(s, st);
  // The path is used up: another FillPath or StrokePath fails until a new path has been recorded.
  s.path.clear();
  s.pathReady = false;
}

}  // namespace

BOOL Dc::FillPath() {
  if (!state_->pathReady) return false;
  Report(*state_, DcOp::FillPath, [](DcCall&) {});
  DrawPath(*state_, true, false);
  return true;
}

BOOL Dc::StrokePath() {
  if (!state_->pathReady) return false;
  Report(*state_, DcOp::StrokePath, [](DcCall&) {});
  DrawPath(*state_, false, true);
  return true;
}

BOOL Dc::StrokeAndFillPath() {
  if (!state_->pathReady) return false;
  Report(*state_, DcOp::StrokeAndFillPath, [](DcCall&) {});
  DrawPath(*state_, true, true);
  return true;
}

// A count of 0 asks for the number of points needed. A path that is not finished, or buffers too
// small for all of it, give -1 with nothing written. Unlike the drawing calls, this keeps the
// path.
int Dc::GetPath(Point* points, BYTE* types, int count) const {
  const DcState& s = *state_;
  if (!s.pathReady) return -1;
  int total = 0;
  for (const PathFigure& f : s.path) total += static_cast<int>(f.points.size());
  if (count == 0) return total;
  if (!points || !types || count < total) return -1;
  int i = 0;
  for (const PathFigure& f : s.path) {
    for (std::size_t k = 0; k < f.points.size(); ++k, ++i) {
      points[i] = f.points[k];
      types[i] = k == 0 ? PT_MOVETO : PT_LINETO;
    }
    // i has already moved past the figure, so i - 1 is its last point. A closed triangle gives
    // PT_MOVETO, PT_LINETO, PT_LINETO | PT_CLOSEFIGURE.
    if (f.closed && !f.points.empty()) types[i - 1] |= PT_CLOSEFIGURE;
  }
  return total;
}

HRGN Dc::PathToRegion() {
  DcState& s = *state_;
  if (!s.pathReady) return nullptr;
  // The region must not depend on the DC's clip, so the mask is bounded by a fixed square reaching
  // kMaxSide to each side of the origin.
  const QRect limit(-Surface::kMaxSide, -Surface::kMaxSide, 2 * Surface::kMaxSide, 2 * Surface::kMaxSide);
  auto r = std::make_unique<RegionObject>();
  r->region = ToRegion(FillMask(FigurePoints(s), s.a.fillMode, limit));
  s.path.clear();
  s.pathReady = false;
  return static_cast<HRGN>(Insert(std::move(r)));
}

// While a recorder is set, DrawThinSegments and DrawPenSegments refuse, so their callers use the
// calls that report.
void Dc::SetRecorder(DcRecorder* recorder) { state_->recorder = recorder; }

DcRecorder* Dc::GetRecorder() const { return state_->recorder; }

namespace gdi {

// Completes a call with the DC's attributes as they are now. Line methods report before they move
// the current position, so call.position is where the line starts.
void Deliver(DcState& s, DcCall& call) {
  const Attributes& a = s.a;
  GetObject(a.pen, sizeof(LOGPEN), &call.pen);
  // FillRect and FrameRect have already put in the brush they were given; the selected one must
  // not overwrite it.
  if (call.op != DcOp::FillRect && call.op != DcOp::FrameRect) GetObject(a.brush, sizeof(LOGBRUSH), &call.brush);
  GetObject(a.font, sizeof(LOGFONT), &call.font);
  call.textColor = a.textColor;
  call.bkColor = a.bkColor;
  call.bkMode = a.bkMode;
  call.rop2 = a.rop2;
  call.polyFillMode = a.fillMode;
  call.textAlign = a.textAlign;
  call.position = a.position;
  call.inPath = s.pathOpen;
  call.dc = s.self;
  call.hwnd = s.hwnd;
  // A recorder that draws on the DC it watches is not told of its own calls.
  ReportScope scope(s);
  s.recorder->Record(call);
}

}  // namespace gdi

int Dc::GetDeviceCaps(int index) const {
  const DcState& s = *state_;
  // A callback, where one is set, answers for every index; nothing below is consulted.
  if (s.deviceCaps) return s.deviceCaps(index);
  int w = s.surface ? s.surface->Width() : 0;
  int h = s.surface ? s.surface->Height() : 0;
  if (s.kind == DcState::Kind::Screen) {
    w = GetSystemMetrics(0);
    h = GetSystemMetrics(1);
  }
  switch (index) {
    case TECHNOLOGY: return 1;
    case HORZRES: return w;
    case VERTRES: return h;
    // Millimetres at 96 pixels per inch: 1920 pixels give 1920 * 25.4 / 96 = 508.
    case HORZSIZE: return static_cast<int>(std::lround(w * 25.4 / 96));
    case VERTSIZE: return static_cast<int>(std::lround(h * 25.4 / 96));
    // Only a memory DC reports the depth of its bitmap; others answer 32 whatever their surface
    // has.
    case BITSPIXEL: return s.surface && s.kind == DcState::Kind::Memory ? s.surface->BitsPerPixel() : 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return 0x0001 | 0x0080 | 0x0200 | 0x0800 | 0x2000;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    default: return 0;
  }
}

}  // namespace os
