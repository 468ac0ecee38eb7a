// Recording the drawing calls of a device context: a recorder attached with
// Dc::SetRecorder is told of every drawing call, with its arguments and the
// DC's state at that moment (pen, brush, font, colours, modes, alignment,
// current position), before the call draws. Owner-drawn cells, previews and
// printed pages are checked this way call by call, without comparing
// pixels; the DC still draws as usual. A memory DC that keeps its initial
// 1 x 1 bitmap draws almost nothing, so it serves as a pure recording DC.
//
// Calls made inside another call (TextOut through ExtTextOut, SetPixelV
// through SetPixel) are reported once, as the outer call. Calls that only
// measure (DrawText with DT_CALCRECT) are not reported. DrawTextEx is
// reported as DrawText with the rectangle inside its margins.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/types.h"
#include "gdi/gdi.h"

namespace os {

enum class DcOp : std::uint8_t {
  MoveToEx,
  LineTo,
  Polyline,
  PolylineTo,
  Polygon,
  PolyPolygon,
  Rectangle,
  Ellipse,
  Arc,
  SetPixel,
  FillRect,
  FrameRect,
  PatBlt,
  FillPath,
  StrokePath,
  StrokeAndFillPath,
  TextOut,
  ExtTextOut,
  DrawText,
  BitBlt,
  StretchBlt,
  AlphaBlend,
  TransparentBlt,
  StretchDIBits,
  SetDIBitsToDevice,
  DrawFrameControl,
};

// One drawing call. Which fields a call fills:
// - points: the points of lines and polygons (for MoveToEx and LineTo the
//   one point given; for Arc its two radial points; for text and blits the
//   reference or destination point);
// - counts: PolyPolygon's polygon sizes, ExtTextOut's advances (dx),
//   DrawFrameControl's type;
// - rect: the box of Rectangle, Ellipse and Arc, the rectangle of FillRect,
//   FrameRect, PatBlt, DrawText and DrawFrameControl, ExtTextOut's rectangle (when given), a
//   blit's destination;
// - source: a blit's source rectangle (left, top, left + width, top + height);
// - text: the characters of text calls;
// - flags: ExtTextOut's options, DrawText's format, DrawFrameControl's
//   state, the raster operation of PatBlt and the blits, AlphaBlend's
//   constant alpha;
// - color: SetPixel's colour, TransparentBlt's transparent colour.
struct DcCall {
  DcOp op = DcOp::MoveToEx;
  std::vector<Point> points;
  // Ellipse and Arc: the points of the curve as the DC draws it (in the
  // DC's arc direction).
  std::vector<Point> outline;
  std::vector<int> counts;
  Rect rect;
  Rect source;
  std::u16string text;
  DWORD flags = 0;
  COLORREF color = 0;

  // The DC's state when the call was made. `brush` is the DC's brush, or
  // for FillRect and FrameRect the brush they were given.
  LOGPEN pen;
  LOGBRUSH brush;
  LOGFONT font;
  COLORREF textColor = 0;
  COLORREF bkColor = 0;
  int bkMode = 0;
  int rop2 = 0;
  int polyFillMode = 0;
  UINT textAlign = 0;
  Point position;      // the current position before the call
  bool inPath = false;  // made while a path was open: it added to the path, drew nothing

  HDC dc = nullptr;      // the DC (an identity: it may be gone when the call is read)
  HWND hwnd = nullptr;   // the window of a window or paint DC, else null
};

class DcRecorder {
 public:
  virtual ~DcRecorder() = default;
  virtual void Record(const DcCall& call) = 0;
};

// Every DC made from now on (memory, window, paint and screen DCs) reports
// to `recorder`, so that drawing done inside the layer or a window's
// WM_PAINT can be checked; null stops it (DCs made meanwhile keep it).
void SetRecorderForNewDcs(DcRecorder* recorder);

// A recorder that keeps every call in order.
class DcRecording : public DcRecorder {
 public:
  void Record(const DcCall& call) override { calls.push_back(call); }
  void Clear() { calls.clear(); }
  // The calls of one kind, in order.
  std::vector<const DcCall*> Of(DcOp op) const {
    std::vector<const DcCall*> out;
    for (const DcCall& c : calls)
      if (c.op == op) out.push_back(&c);
    return out;
  }

  std::vector<DcCall> calls;
};

}  // namespace os
