// DrawFrameControl: the faces of push buttons and check boxes, drawn with
// the same one-pixel edges and system colours as the layer's own buttons.

#include <algorithm>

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

// The box is the largest square that fits, centred in the rectangle; the
// check is a filled square inset by a quarter of the box.
void CheckBox(Dc& dc, const Rect& r, UINT state) {
  const int side = std::min(r.Width(), r.Height());
  const int left = r.left + (r.Width() - side) / 2;
  const int top = r.top + (r.Height() - side) / 2;
  const Rect box{left, top, left + side, top + side};
  const bool inactive = (state & (DFCS_INACTIVE | DFCS_PUSHED)) != 0;
  Fill(dc, box, GetSysColor(inactive ? COLOR_BTNFACE : COLOR_WINDOW));
  Edge(dc, box, true);
  if (state & DFCS_CHECKED) {
    const int inset = std::max(2, side / 4);
    const Rect mark{box.left + inset, box.top + inset, box.right - inset, box.bottom - inset};
    if (!mark.IsEmpty())
      Fill(dc, mark, GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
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
