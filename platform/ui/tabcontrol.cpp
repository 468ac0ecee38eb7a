// "SysTabControl32": one row of tabs. TCM_SETCURSEL changes the tab without
// notifying; a click sends TCN_SELCHANGING (a non-zero answer keeps the old
// tab) and TCN_SELCHANGE.

#include "ui/standard_controls.h"

namespace os::ui {

namespace {
constexpr int kTabHeight = 20;
}

TabControl::TabControl(HWND hwnd, const CREATESTRUCT& cs) : Control(hwnd, cs) {}

Rect TabControl::TabRect(int index) const {
  HDC dc = GetDC(hwnd_);
  int x = 2;
  Rect r{};
  for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
    Size s{static_cast<int>(tabs[static_cast<std::size_t>(i)].text.size()) * 6, 13};
    if (dc) {
      HGDIOBJ old = dc->SelectObject(ControlFont(*this));
      dc->GetTextExtentPoint32(tabs[static_cast<std::size_t>(i)].text.c_str(), -1, &s);
      dc->SelectObject(old);
    }
    const int w = s.cx + 12;
    if (i == index) r = Rect{x, 2, x + w, 2 + kTabHeight};
    x += w;
  }
  if (dc) ReleaseDC(hwnd_, dc);
  return r;
}

void TabControl::UserSelect(int index) {
  if (index < 0 || index >= static_cast<int>(tabs.size()) || index == cur_ || !IsWindowEnabled(hwnd_)) return;
  NMHDR hdr;
  if (Notify(hdr, TCN_SELCHANGING)) return;
  cur_ = index;
  Changed();
  Notify(hdr, TCN_SELCHANGE);
}

LRESULT TabControl::Proc(UINT msg, WPARAM wp, LPARAM lp) {
  const auto valid = [this](WPARAM i) { return i < tabs.size(); };
  switch (msg) {
    case TCM_GETITEMCOUNT: return static_cast<LRESULT>(tabs.size());
    case TCM_INSERTITEMW: {
      const auto* item = reinterpret_cast<const TCITEM*>(lp);
      if (!item) return -1;
      TabItem tab;
      if ((item->mask & TCIF_TEXT) && item->pszText) tab.text = item->pszText;
      if (item->mask & TCIF_IMAGE) tab.image = item->iImage;
      if (item->mask & TCIF_PARAM) tab.param = item->lParam;
      const std::size_t at = std::min<std::size_t>(wp, tabs.size());
      tabs.insert(tabs.begin() + static_cast<std::ptrdiff_t>(at), tab);
      if (cur_ < 0) cur_ = 0;
      else if (static_cast<std::size_t>(cur_) >= at && tabs.size() > 1) ++cur_;
      Changed();
      return static_cast<LRESULT>(at);
    }
    case TCM_SETITEMW:
    case TCM_GETITEMW: {
      auto* item = reinterpret_cast<TCITEM*>(lp);
      if (!item || !valid(wp)) return false;
      TabItem& tab = tabs[wp];
      if (msg == TCM_SETITEMW) {
        if ((item->mask & TCIF_TEXT) && item->pszText) tab.text = item->pszText;
        if (item->mask & TCIF_IMAGE) tab.image = item->iImage;
        if (item->mask & TCIF_PARAM) tab.param = item->lParam;
        Changed();
      } else {
        if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0)
          CopyOut(tab.text, item->pszText, static_cast<std::size_t>(item->cchTextMax));
        if (item->mask & TCIF_IMAGE) item->iImage = tab.image;
        if (item->mask & TCIF_PARAM) item->lParam = tab.param;
      }
      return true;
    }
    case TCM_DELETEITEM:
      if (!valid(wp)) return false;
      tabs.erase(tabs.begin() + static_cast<std::ptrdiff_t>(wp));
      if (cur_ == static_cast<int>(wp)) cur_ = tabs.empty() ? -1 : std::min(cur_, static_cast<int>(tabs.size()) - 1);
      else if (cur_ > static_cast<int>(wp)) --cur_;
      Changed();
      return true;
    case TCM_DELETEALLITEMS:
      tabs.clear();
      cur_ = -1;
      Changed();
      return true;
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS:
      return cur_;
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS: {
      const int old = cur_;
      if (!valid(wp)) return -1;
      cur_ = static_cast<int>(wp);
      Changed();
      return old;
    }
    case TCM_GETITEMRECT:
      if (!valid(wp) || !lp) return false;
      *reinterpret_cast<Rect*>(lp) = TabRect(static_cast<int>(wp));
      return true;
    case TCM_HITTEST: {
      const auto* info = reinterpret_cast<const TCHITTESTINFO*>(lp);
      if (!info) return -1;
      for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        const Rect r = TabRect(i);
        if (info->pt.x >= r.left && info->pt.x < r.right && info->pt.y >= r.top && info->pt.y < r.bottom) return i;
      }
      return -1;
    }
    case TCM_ADJUSTRECT: {
      auto* r = reinterpret_cast<Rect*>(lp);
      if (!r) return 0;
      if (wp) {  // display area -> window rectangle
        r->left -= 2; r->right += 2; r->top -= kTabHeight + 4; r->bottom += 2;
      } else {
        r->left += 2; r->right -= 2; r->top += kTabHeight + 4; r->bottom -= 2;
      }
      return 0;
    }
    case WM_LBUTTONDOWN: {
      TCHITTESTINFO info;
      info.pt = Point{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      UserSelect(static_cast<int>(Proc(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info))));
      return 0;
    }
    case WM_KEYDOWN:
      if (wp == VK_LEFT) UserSelect(cur_ - 1);
      if (wp == VK_RIGHT) UserSelect(cur_ + 1);
      return 0;
    default:
      return Control::Proc(msg, wp, lp);
  }
}

void TabControl::OnViewInput(ViewEvent e, LPARAM value) {
  if (e == ViewEvent::Selected) UserSelect(static_cast<int>(value));
}

void TabControl::Paint(Dc& dc, const Rect& client) {
  DrawEdge3d(dc, Rect{client.left, client.top + kTabHeight + 2, client.right, client.bottom}, false);
  for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
    Rect r = TabRect(i);
    if (i == cur_) r.top -= 2;
    FillSolid(dc, r, GetSysColor(i == cur_ ? COLOR_WINDOW : COLOR_BTNFACE));
    DrawEdge3d(dc, r, false);
    DrawControlText(dc, *this, tabs[static_cast<std::size_t>(i)].text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                    IsWindowEnabled(hwnd_) != 0);
  }
}

LRESULT TabControlProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<TabControl>(h, m, w, l); }

}  // namespace os::ui
