// os::Dc: a device context drawing on a surface (a memory bitmap, a DIB
// section or a window's back buffer) with GDI's state and pixel rules.
//
// Pixel rules that callers rely on:
// - Lines and polylines of width-1 pens do not draw their last point:
//   (x, y)-(x + 1, y + 1) sets exactly the pixel (x, y). The pixels of a
//   segment are those of the Bresenham line from the first point.
// - Polygon, Rectangle and Ellipse fill the pixels whose centres lie inside
//   the shape (the right and bottom edges of a rectangle are outside), then
//   draw the outline with the pen; fill and outline never touch a pixel
//   twice. Rectangle(l, t, r, b) outlines l..r-1 x t..b-1; with the null pen
//   it fills l..r-2 x t..b-2.
// - Ellipses and arcs are traced as polylines of short segments.
// - SetROP2 applies to pens and to brush interiors of shapes, not to text,
//   FillRect or blits (those take their own raster operation).
// - AlphaBlend with a constant alpha a (AC_SRC_OVER, no per-pixel alpha)
//   gives (src x a + dst x (255 - a) + 127) / 255 per channel.
// Coordinates are device pixels (MM_TEXT); clipping is the intersection of
// the surface, the paint area of a BeginPaint DC and the clip region.
#pragma once

#include <cstddef>
#include <memory>

#include "core/types.h"
#include "gdi/gdi.h"

namespace os {

namespace gdi {
struct DcState;
}
class DcRecorder;

class Dc {
 public:
  ~Dc();
  Dc(const Dc&) = delete;
  Dc& operator=(const Dc&) = delete;

  // Objects: the previous object of the same kind, null on failure. Selecting
  // a region sets the clip region (returns the region type as a handle value,
  // as in Win32). A bitmap can be selected into a memory DC only.
  HGDIOBJ SelectObject(HGDIOBJ obj);
  HPEN SelectObject(HPEN pen) { return static_cast<HPEN>(SelectObject(static_cast<HGDIOBJ>(pen))); }
  HBRUSH SelectObject(HBRUSH brush) { return static_cast<HBRUSH>(SelectObject(static_cast<HGDIOBJ>(brush))); }
  HFONT SelectObject(HFONT font) { return static_cast<HFONT>(SelectObject(static_cast<HGDIOBJ>(font))); }
  HBITMAP SelectObject(HBITMAP bitmap) { return static_cast<HBITMAP>(SelectObject(static_cast<HGDIOBJ>(bitmap))); }
  HGDIOBJ GetCurrentObject(UINT type) const;

  // Clipping.
  int SelectClipRgn(HRGN rgn);  // a copy; null removes the clip region
  int ExtSelectClipRgn(HRGN rgn, int mode);
  int GetClipRgn(HRGN rgn) const;  // 1 and a copy when a clip region is set, else 0
  int IntersectClipRect(int left, int top, int right, int bottom);
  int ExcludeClipRect(int left, int top, int right, int bottom);
  int GetClipBox(Rect* rect) const;

  // State stack: SaveDC returns the new level; RestoreDC(n) goes back to
  // level n, RestoreDC(-1) to the previous one.
  int SaveDC();
  BOOL RestoreDC(int saved);

  // Attributes.
  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const;
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const;
  int SetBkMode(int mode);
  int GetBkMode() const;
  int SetROP2(int rop);
  int GetROP2() const;
  UINT SetTextAlign(UINT align);
  UINT GetTextAlign() const;
  int SetPolyFillMode(int mode);
  int GetPolyFillMode() const;
  int SetStretchBltMode(int mode);
  int GetStretchBltMode() const;
  int SetArcDirection(int direction);
  int GetArcDirection() const;
  BOOL SetBrushOrgEx(int x, int y, Point* old);
  BOOL GetCurrentPositionEx(Point* pt) const;

  // Lines and shapes. While a path is open (BeginPath) they add to the path
  // instead of drawing.
  BOOL MoveToEx(int x, int y, Point* old);
  BOOL LineTo(int x, int y);
  BOOL Polyline(const Point* points, int count);
  BOOL PolylineTo(const Point* points, int count);
  BOOL Polygon(const Point* points, int count);
  BOOL PolyPolygon(const Point* points, const int* counts, int polygons);
  BOOL Rectangle(int left, int top, int right, int bottom);
  BOOL Ellipse(int left, int top, int right, int bottom);
  // Counter-clockwise (as seen on the screen) from the radial through
  // (xs, ys) to the radial through (xe, ye); equal radials give the whole
  // ellipse. SetArcDirection(AD_CLOCKWISE) reverses it.
  BOOL Arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
  COLORREF SetPixel(int x, int y, COLORREF color);
  BOOL SetPixelV(int x, int y, COLORREF color);
  // Many thin lines at once: each segment sets the pixels Polyline({a, b})
  // sets with a solid pen of width 1 and the segment's colour, in order (a
  // later segment's pixel covers an earlier one's); a to (a.x + 1, a.y + 1)
  // sets the pixel a, as SetPixel does. Large batches are painted in
  // horizontal bands on several threads, which give the same pixels. Fails
  // with nothing drawn when the DC cannot take this way (a recorder
  // attached, a path open, a clip of more than one rectangle, a raster
  // operation other than R2_COPYPEN); the caller then draws them one by one.
  // With no segments it only answers whether it could draw them.
  struct ThinSegment {
    Point a, b;
    COLORREF color;
  };
  BOOL DrawThinSegments(const ThinSegment* segments, std::size_t count);
  // As DrawThinSegments, with the DC's pen: each segment sets the pixels
  // Polyline({a, b}) sets with the selected pen (its colour, its dashes begun
  // at a, the gaps in the background colour where the background mode is
  // OPAQUE); the segments' colours are not used. Fails as DrawThinSegments
  // does, and where the pen is wider than one pixel.
  BOOL DrawPenSegments(const ThinSegment* segments, std::size_t count);
  COLORREF GetPixel(int x, int y) const;
  int FillRect(const Rect* rect, HBRUSH brush);
  int FrameRect(const Rect* rect, HBRUSH brush);
  BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
  // A button face (DFC_BUTTON with DFCS_BUTTONPUSH or DFCS_BUTTONCHECK) in the
  // system colours of the layer's buttons: DFCS_PUSHED or DFCS_CHECKED sinks
  // a push face; a check box is the largest centred square, filled with the
  // window colour (button face when DFCS_INACTIVE or DFCS_PUSHED) with a tick
  // when DFCS_CHECKED. Other kinds draw nothing and fail.
  BOOL DrawFrameControl(const Rect* rect, UINT type, UINT state);

  // Paths. A path holds line figures; GetPath returns them (count and
  // types) or, with count 0, the number of points.
  BOOL BeginPath();
  BOOL EndPath();
  BOOL AbortPath();
  BOOL CloseFigure();
  BOOL FillPath();
  BOOL StrokePath();
  BOOL StrokeAndFillPath();
  int GetPath(Point* points, BYTE* types, int count) const;
  HRGN PathToRegion();

  // Text. Characters are UTF-16; `count` -1 means NUL-terminated.
  BOOL TextOut(int x, int y, const char16_t* text, int count);
  BOOL ExtTextOut(int x, int y, UINT options, const Rect* rect, const char16_t* text, UINT count,
                  const int* dx);
  // Lines split at '\n'; DT_WORDBREAK is not applied. Returns the text height.
  int DrawText(const char16_t* text, int count, Rect* rect, UINT format);
  // DrawText inside the rectangle narrowed by the margins (params may be
  // null); with DT_CALCRECT the measured rectangle includes them. Params of
  // another cbSize fail (0).
  int DrawTextEx(const char16_t* text, int count, Rect* rect, UINT format, DRAWTEXTPARAMS* params);
  BOOL GetTextMetrics(TEXTMETRIC* tm) const;
  BOOL GetTextExtentPoint32(const char16_t* text, int count, Size* size) const;
  int GetTextFace(int count, char16_t* face) const;

  // Blits from another device context's surface. Source pixels outside the
  // source surface are left out.
  BOOL BitBlt(int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
  BOOL StretchBlt(int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int wSrc,
                  int hSrc, DWORD rop);
  BOOL AlphaBlend(int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int wSrc,
                  int hSrc, BLENDFUNCTION blend);
  BOOL TransparentBlt(int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int wSrc,
                      int hSrc, UINT transparent);
  // DIB transfers: the caller vouches for `bits` holding the image the
  // header describes (stride x |height| bytes), as in Win32.
  int StretchDIBits(int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc,
                    int hSrc, const void* bits, const BITMAPINFO* bmi, UINT usage, DWORD rop);
  int SetDIBitsToDevice(int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                        UINT startScan, UINT lines, const void* bits, const BITMAPINFO* bmi,
                        UINT usage);

  int GetDeviceCaps(int index) const;

  // Every drawing call is reported to the recorder before it draws, with the
  // DC's state (gdi/recorder.h); null detaches it. The recorder is the
  // caller's and must outlive its attachment.
  void SetRecorder(DcRecorder* recorder);
  DcRecorder* GetRecorder() const;

  // The surface this DC draws on (null for a memory DC whose bitmap is gone).
  Surface* GetSurface() const;

  // Internal to the layer.
  explicit Dc(std::unique_ptr<gdi::DcState> state);
  gdi::DcState& State() const { return *state_; }

 private:
  std::unique_ptr<gdi::DcState> state_;
};

}  // namespace os
