// Basic value and handle types of the platform layer: the integer types that
// window procedures and messages use, points and rectangles, the message
// record, and the opaque handle types of windows, modules, cursors and GDI
// objects. No function is declared here.
#pragma once

#include <cstdint>

namespace os {

using UINT = std::uint32_t;
using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using BYTE = std::uint8_t;
using BOOL = int;
using ATOM = std::uint16_t;
using WPARAM = std::uint64_t;
using LPARAM = std::int64_t;
using LRESULT = std::int64_t;
using HRESULT = std::int32_t;  // S_OK, or a failure (negative)
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using LONG_PTR = std::intptr_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR

// Opaque handle types. The values are identities handed out by the layer and
// never reused; they are never dereferenced. A handle of a destroyed object is
// simply unknown to the layer (IsWindow answers false, GDI calls fail).
struct Window {};
struct Module {};
struct Menu {};
struct Cursor {};
struct Icon {};
struct GdiObject {};
struct Pen : GdiObject {};
struct Brush : GdiObject {};
struct Font : GdiObject {};
struct Bitmap : GdiObject {};
struct Region : GdiObject {};

using HWND = Window*;
using HINSTANCE = Module*;
using HMODULE = Module*;
using HMENU = Menu*;
using HCURSOR = Cursor*;
using HICON = Icon*;
using HGDIOBJ = GdiObject*;
using HPEN = Pen*;
using HBRUSH = Brush*;
using HFONT = Font*;
using HBITMAP = Bitmap*;
using HRGN = Region*;
using HANDLE = void*;

class Dc;
using HDC = Dc*;

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  std::int32_t cx = 0;
  std::int32_t cy = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Right and bottom are exclusive, as in Win32.
struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  std::int32_t Width() const { return right - left; }
  std::int32_t Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Msg {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  Point pt;
  DWORD lPrivate = 0;  // the character of a key press, used by TranslateMessage
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

// Word and colour helpers with Win32's bit layouts.
constexpr WORD LOWORD(std::uint64_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uint64_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr LPARAM MAKELPARAM(int lo, int hi) {
  return static_cast<LPARAM>(static_cast<std::int32_t>(
      (static_cast<std::uint32_t>(lo) & 0xFFFF) | ((static_cast<std::uint32_t>(hi) & 0xFFFF) << 16)));
}
constexpr WPARAM MAKEWPARAM(int lo, int hi) {
  return (static_cast<std::uint32_t>(lo) & 0xFFFF) | ((static_cast<std::uint32_t>(hi) & 0xFFFF) << 16);
}
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<std::int16_t>(LOWORD(static_cast<std::uint64_t>(lp))); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<std::int16_t>(HIWORD(static_cast<std::uint64_t>(lp))); }
constexpr int GET_WHEEL_DELTA_WPARAM(WPARAM wp) { return static_cast<std::int16_t>(HIWORD(wp)); }
constexpr int GET_KEYSTATE_WPARAM(WPARAM wp) { return LOWORD(wp); }

constexpr COLORREF RGB(int r, int g, int b) {
  return (static_cast<COLORREF>(r) & 0xFF) | ((static_cast<COLORREF>(g) & 0xFF) << 8) |
         ((static_cast<COLORREF>(b) & 0xFF) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// The integer value carried by a window handle parameter that holds a child
// id (the HMENU argument of CreateWindowEx for child windows).
inline HMENU ChildId(INT_PTR id) { return reinterpret_cast<HMENU>(id); }

}  // namespace os
