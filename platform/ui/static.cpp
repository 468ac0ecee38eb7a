// "STATIC": text labels (left, centred, right), frames and rectangles,
// pictures (a bitmap or an icon, SS_CENTERIMAGE centres it) and owner-drawn
// statics. The parent may colour a label through WM_CTLCOLORSTATIC.

#include "ui/standard_controls.h"

#include "core/message.h"

namespace os::ui {

Static::Static(HWND hwnd, const CREATESTRUCT& cs) : Control(hwnd, cs) {}

bool Static::WantsNativeView() const {
  switch (Kind()) {
    case SS_LEFT: case SS_CENTER: case SS_RIGHT: case SS_SIMPLE: case SS_LEFTNOWORDWRAP:
      return true;
    default:
      return false;
  }
}

LRESULT Static::Proc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case STM_SETIMAGE:
    case STM_SETICON: {
      const LRESULT old = reinterpret_cast<LRESULT>(image_);
      image_ = reinterpret_cast<HANDLE>(msg == STM_SETICON ? wp : static_cast<WPARAM>(lp));
      imageType_ = msg == STM_SETICON ? IMAGE_ICON : static_cast<UINT>(wp);
      Changed();
      return old;
    }
    case STM_GETIMAGE:
    case STM_GETICON:
      return reinterpret_cast<LRESULT>(image_);
    case WM_NCHITTEST:
      // Without SS_NOTIFY a static takes no mouse input: it goes to the
      // window beneath (a dialog picking from an owner-drawn field).
      if (!(Style() & SS_NOTIFY)) return HTTRANSPARENT;
      return Control::Proc(msg, wp, lp);
    case WM_LBUTTONDOWN:
      if (Style() & SS_NOTIFY) Command(STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (Style() & SS_NOTIFY) Command(STN_DBLCLK);
      return 0;
    default:
      return Control::Proc(msg, wp, lp);
  }
}

void Static::Paint(Dc& dc, const Rect& client) {
  const bool enabled = IsWindowEnabled(hwnd_) != 0;
  switch (Kind()) {
    case SS_OWNERDRAW:
      SendDrawItem(*this, ODT_STATIC, 0, ODA_DRAWENTIRE, enabled ? 0 : ODS_DISABLED, client, 0, &dc);
      return;
    case SS_BLACKRECT: FillSolid(dc, client, GetSysColor(COLOR_WINDOWFRAME)); return;
    case SS_GRAYRECT: FillSolid(dc, client, GetSysColor(COLOR_BTNSHADOW)); return;
    case SS_WHITERECT: FillSolid(dc, client, GetSysColor(COLOR_WINDOW)); return;
    case SS_BLACKFRAME: case SS_GRAYFRAME: case SS_WHITEFRAME: case SS_ETCHEDFRAME:
    case SS_ETCHEDHORZ: case SS_ETCHEDVERT:
      DrawEdge3d(dc, client, true);
      return;
    case SS_BITMAP: {
      const auto bitmap = static_cast<HBITMAP>(image_);
      BITMAP bm;
      if (imageType_ != IMAGE_BITMAP || !bitmap || !GetObject(bitmap, sizeof bm, &bm)) return;
      HDC mem = CreateCompatibleDC(&dc);
      if (!mem) return;
      HGDIOBJ old = mem->SelectObject(bitmap);
      int x = 0, y = 0;
      if (Style() & SS_CENTERIMAGE) {
        x = (client.Width() - bm.bmWidth) / 2;
        y = (client.Height() - bm.bmHeight) / 2;
      }
      dc.BitBlt(x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
      mem->SelectObject(old);
      DeleteDC(mem);
      return;
    }
    case SS_ICON: {
      // The icon's pixels over the face colour, at the top left or centred.
      int width = 0, height = 0;
      std::vector<std::uint32_t> pixels;
      if (imageType_ != IMAGE_ICON || !GetIconPixels(static_cast<HICON>(image_), &width, &height, &pixels)) return;
      COLORREF text = 0, back = GetSysColor(COLOR_BTNFACE);
      if (QueryControlColors(*this, WM_CTLCOLORSTATIC, &text, &back)) FillSolid(dc, client, back);
      for (std::uint32_t& p : pixels) {
        const std::uint32_t a = p >> 24;
        auto mix = [a](std::uint32_t over, std::uint32_t under) { return (over * a + under * (255 - a) + 127) / 255; };
        p = mix((p >> 16) & 0xFF, GetRValue(back)) << 16 | mix((p >> 8) & 0xFF, GetGValue(back)) << 8 |
            mix(p & 0xFF, GetBValue(back));
      }
      BITMAPINFO bmi{};
      bmi.bmiHeader.biWidth = width;
      bmi.bmiHeader.biHeight = -height;
      bmi.bmiHeader.biBitCount = 32;
      int x = 0, y = 0;
      if (Style() & SS_CENTERIMAGE) {
        x = (client.Width() - width) / 2;
        y = (client.Height() - height) / 2;
      }
      dc.SetDIBitsToDevice(x, y, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                           static_cast<UINT>(height), pixels.data(), &bmi, DIB_RGB_COLORS);
      return;
    }
    default:
      break;
  }
  COLORREF text = GetSysColor(COLOR_BTNTEXT);
  COLORREF back = GetSysColor(COLOR_BTNFACE);
  if (QueryControlColors(*this, WM_CTLCOLORSTATIC, &text, &back)) FillSolid(dc, client, back);
  UINT format = Kind() == SS_CENTER ? DT_CENTER : Kind() == SS_RIGHT ? DT_RIGHT : DT_LEFT;
  if (Style() & SS_CENTERIMAGE) format |= DT_VCENTER | DT_SINGLELINE;
  if (Kind() == SS_SIMPLE || Kind() == SS_LEFTNOWORDWRAP) format |= DT_SINGLELINE;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(enabled ? text : GetSysColor(COLOR_GRAYTEXT));
  std::u16string shown = Text();
  if (!(Style() & SS_NOPREFIX)) {
    std::u16string plain;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (shown[i] == u'&' && i + 1 < shown.size()) ++i;
      plain += shown[i];
    }
    shown = plain;
  }
  Rect r = client;
  dc.DrawText(shown.c_str(), static_cast<int>(shown.size()), &r, format | DT_NOPREFIX | DT_WORDBREAK);
}

LRESULT StaticProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<Static>(h, m, w, l); }

}  // namespace os::ui
