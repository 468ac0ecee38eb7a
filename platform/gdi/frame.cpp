// DrawFrameControl: the faces of push buttons and check boxes, drawn with
// the same one-pixel edges and system colours as the layer's own buttons.

#include <algorithm>
#include <cstdint>

#include "core/constants.h"
#include "core/platform.h"
#include "gdi/internal.h"

namespace os {

using namespace gdi;

namespace {

// The low bits of a button state name the kind of button.
constexpr UINT kButtonKindMask = 0x1F;

void Fill(Dc& dc, const Rect& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  dc.FillRect(&r, brush);
  DeleteObject(brush);
}

// Light top and left edges, dark bottom and right ones (reversed when sunken),
// the pixels the layer's button edge lights.
void Edge(Dc& dc, const Rect& r, bool sunken) {
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF topLeft = sunken ? dark : light;
  const COLORREF bottomRight = sunken ? light : dark;
  Fill(dc, Rect{r.left, r.top, r.left + 1, r.bottom}, topLeft);
  Fill(dc, Rect{r.left + 1, r.top, r.right - 1, r.top + 1}, topLeft);
  Fill(dc, Rect{r.right - 1, r.top, r.right, r.bottom - 1}, bottomRight);
  Fill(dc, Rect{r.left + 1, r.bottom - 1, r.right, r.bottom}, bottomRight);
}

void PushFace(Dc& dc, const Rect& r, UINT state) {
  Fill(dc, r, GetSysColor(COLOR_BTNFACE));
  Edge(dc, r, (state & (DFCS_PUSHED | DFCS_CHECKED)) != 0);
}

// The check mark: a tick of vertical runs `thick` pixels high, falling from
// the left to its lowest point at a third of the width and rising from there
// to the top right corner (the 7 x 7 mark of a 13-pixel box is the familiar
// one, three pixels thick).
void CheckMark(Dc& dc, const Rect& mark, COLORREF color) {
  const std::int64_t w = mark.Width();
  const std::int64_t h = mark.Height();
  const std::int64_t thick = std::max<std::int64_t>(1, w * 3 / 7);
  const std::int64_t valley = (w - 1) / 3;
  // Only the columns inside the clip are drawn, so a huge box costs nothing.
  Rect clip;
  dc.GetClipBox(&clip);
  const std::int64_t first = std::max<std::int64_t>(0, std::int64_t{clip.left} - mark.left);
  const std::int64_t last = std::min<std::int64_t>(w, std::int64_t{clip.right} - mark.left);
  for (std::int64_t c = first; c < last; ++c) {
    const std::int64_t top = h - thick - (c <= valley ? valley - c : c - valley);
    const std::int64_t from = std::max<std::int64_t>(0, top);
    const std::int64_t to = std::min(h, top + thick);
    if (from < to)
      Fill(dc, Rect{int(mark.left + c), int(mark.top + from), int(mark.left + c + 1), int(mark.top + to)}, color);
  }
}

// The box is the largest square that fits, centred in the rectangle; a
// checked box shows a tick inset by about a quarter of the box.
void CheckBox(Dc& dc, const Rect& r, UINT state) {
  const int side = std::min(r.Width(), r.Height());
  const int left = r.left + (r.Width() - side) / 2;
  const int top = r.top + (r.Height() - side) / 2;
  const Rect box{left, top, left + side, top + side};
  const bool inactive = (state & (DFCS_INACTIVE | DFCS_PUSHED)) != 0;
  Fill(dc, box, GetSysColor(inactive ? COLOR_BTNFACE : COLOR_WINDOW));
  Edge(dc, box, true);
  if (state & DFCS_CHECKED) {
    const int inset = int(std::max<std::int64_t>(2, std::int64_t{side} * 3 / 13));
    const Rect mark{box.left + inset, box.top + inset, box.right - inset, box.bottom - inset};
    if (!mark.IsEmpty())
      CheckMark(dc, mark, GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
  }
}

}  // namespace

BOOL Dc::DrawFrameControl(const Rect* rect, UINT type, UINT state) {
  if (!rect || type != DFC_BUTTON) return false;
  const UINT kind = state & kButtonKindMask;
  if (kind != DFCS_BUTTONPUSH && kind != DFCS_BUTTONCHECK) return false;
  Report(*state_, DcOp::DrawFrameControl, [&](DcCall& c) {
    c.rect = *rect;
    c.counts = {static_cast<int>(type)};
    c.flags = state;
  });
  // Edges far outside any surface are pulled in, so that the arithmetic of
  // the faces cannot overflow.
  const Rect r{ClampEdge(rect->left), ClampEdge(rect->top), ClampEdge(rect->right), ClampEdge(rect->bottom)};
  if (r.IsEmpty()) return true;
  ReportScope scope(*state_);
  if (kind == DFCS_BUTTONPUSH) PushFace(*this, r, state);
  else CheckBox(*this, r, state);
  return true;
}

}  // namespace os
