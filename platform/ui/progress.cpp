// "msctls_progress32": a bar that fills from the range's low end to the
// position. PBM_SETPOS, PBM_DELTAPOS and PBM_STEPIT answer the previous
// position; positions stay inside the range.

#include "ui/standard_controls.h"

namespace os::ui {

Progress::Progress(HWND hwnd, const CREATESTRUCT& cs) : Control(hwnd, cs) {}

int Progress::SetPos(int pos) {
  const int old = pos_;
  pos_ = std::clamp(pos, min_, std::max(min_, max_));
  if (pos_ != old) Changed();
  return old;
}

LRESULT Progress::Proc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
      const LRESULT old = MAKELPARAM(min_, max_);
      if (msg == PBM_SETRANGE) {
        min_ = LOWORD(static_cast<std::uint64_t>(lp));
        max_ = HIWORD(static_cast<std::uint64_t>(lp));
      } else {
        min_ = static_cast<int>(static_cast<std::int32_t>(wp));
        max_ = static_cast<int>(static_cast<std::int32_t>(lp));
      }
      SetPos(pos_);
      Changed();
      return old;
    }
    case PBM_GETRANGE: {
      if (auto* r = reinterpret_cast<PBRANGE*>(lp)) *r = PBRANGE{min_, max_};
      return wp ? min_ : max_;
    }
    case PBM_SETPOS: return SetPos(static_cast<int>(static_cast<std::int32_t>(wp)));
    case PBM_DELTAPOS: return SetPos(pos_ + static_cast<int>(static_cast<std::int32_t>(wp)));
    case PBM_SETSTEP: {
      const int old = step_;
      step_ = static_cast<int>(static_cast<std::int32_t>(wp));
      return old;
    }
    case PBM_STEPIT: {
      // Stepping past the high end starts again from the low end.
      int next = pos_ + step_;
      if (next > max_) next = min_ + (next - max_);
      return SetPos(next);
    }
    case PBM_GETPOS: return pos_;
    case PBM_SETBARCOLOR: {
      const COLORREF old = bar_;
      bar_ = static_cast<COLORREF>(lp);
      Changed();
      return old;
    }
    case PBM_SETBKCOLOR: {
      const COLORREF old = background_;
      background_ = static_cast<COLORREF>(lp);
      Changed();
      return old;
    }
    default:
      return Control::Proc(msg, wp, lp);
  }
}

void Progress::Paint(Dc& dc, const Rect& client) {
  FillSolid(dc, client, background_ == 0xFF000000 ? GetSysColor(COLOR_BTNFACE) : background_);
  DrawEdge3d(dc, client, true);
  const int span = std::max(1, max_ - min_);
  Rect bar{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
  if (Style() & PBS_VERTICAL) bar.top = bar.bottom - (bar.Height() * (pos_ - min_)) / span;
  else bar.right = bar.left + (bar.Width() * (pos_ - min_)) / span;
  if (!bar.IsEmpty()) FillSolid(dc, bar, bar_ == 0xFF000000 ? GetSysColor(COLOR_HIGHLIGHT) : bar_);
}

LRESULT ProgressProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<Progress>(h, m, w, l); }

}  // namespace os::ui
