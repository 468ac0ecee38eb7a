// Window classes and windows: registration by name, creation and
// destruction, the window tree, geometry, text, styles, user data and
// properties, visibility, enabled state, invalidation and painting requests.
// Everything runs on the GUI thread; see docs/platform.md for the message
// order each call produces.
#pragma once

#include <cstdint>
#include <string>

#include "core/types.h"

namespace os {

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  const char16_t* lpszMenuName = nullptr;
  const char16_t* lpszClassName = nullptr;
};

struct WNDCLASSEX {
  UINT cbSize = sizeof(WNDCLASSEX);
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  const char16_t* lpszMenuName = nullptr;
  const char16_t* lpszClassName = nullptr;
  HICON hIconSm = nullptr;
};

// lParam of WM_NCCREATE and WM_CREATE.
struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  HINSTANCE hInstance = nullptr;
  HMENU hMenu = nullptr;
  HWND hwndParent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  DWORD style = 0;
  const char16_t* lpszName = nullptr;
  const char16_t* lpszClass = nullptr;
  DWORD dwExStyle = 0;
};

// The largest extra byte count of a class or window (cbClsExtra, cbWndExtra).
inline constexpr int kMaxExtraBytes = 4096;

// Classes. Names compare case-insensitively (ASCII). A class belongs to the
// module instance that registers it, unless its style has CS_GLOBALCLASS:
// lookups (CreateWindowEx, GetClassInfo, UnregisterClass) find the
// instance's own class first, then a global one. Registering a name that the
// same instance (or, for a global class, any global class) has fails (0).
ATOM RegisterClass(const WNDCLASS* wc);
ATOM RegisterClassEx(const WNDCLASSEX* wc);
BOOL UnregisterClass(const char16_t* className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, const char16_t* className, WNDCLASS* out);
BOOL GetClassInfoEx(HINSTANCE instance, const char16_t* className, WNDCLASSEX* out);
LONG_PTR GetClassLongPtr(HWND hwnd, int index);
LONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value);
int GetClassName(HWND hwnd, char16_t* buffer, int maxCount);

// Creation and destruction. For a child (WS_CHILD) `parent` is the parent and
// `menuOrId` its control id (ChildId(n)); for other windows `parent` is the
// owner. The rectangle of a child is relative to its parent's client area;
// that of a top-level window is its client area in screen coordinates (the
// frame around a top-level window is the desktop's, outside the model).
HWND CreateWindowEx(DWORD exStyle, const char16_t* className, const char16_t* windowName,
                    DWORD style, int x, int y, int width, int height, HWND parent,
                    HMENU menuOrId, HINSTANCE instance, void* param);
HWND CreateWindow(const char16_t* className, const char16_t* windowName, DWORD style, int x,
                  int y, int width, int height, HWND parent, HMENU menuOrId,
                  HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Tree.
HWND GetParent(HWND hwnd);  // the parent of a child, the owner of a top-level window
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetAncestor(HWND hwnd, UINT flags);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
HWND GetDlgItem(HWND parent, int id);
int GetDlgCtrlID(HWND hwnd);

// Window longs: GWLP_WNDPROC, GWLP_USERDATA, GWLP_ID, GWL_STYLE, GWL_EXSTYLE,
// GWLP_HINSTANCE, GWLP_HWNDPARENT, and byte offsets 0..cbWndExtra-8 into the
// window's extra bytes. A bad index returns 0 and changes nothing.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);

// Named window properties.
BOOL SetProp(HWND hwnd, const char16_t* name, HANDLE data);
HANDLE GetProp(HWND hwnd, const char16_t* name);
HANDLE RemoveProp(HWND hwnd, const char16_t* name);

// Text (UTF-16). SetWindowText sends WM_SETTEXT, GetWindowText WM_GETTEXT.
BOOL SetWindowText(HWND hwnd, const char16_t* text);
int GetWindowText(HWND hwnd, char16_t* buffer, int maxCount);
int GetWindowTextLength(HWND hwnd);
std::u16string GetWindowTextString(HWND hwnd);

// Geometry.
BOOL GetWindowRect(HWND hwnd, Rect* rect);  // screen coordinates
// DWMWA_EXTENDED_FRAME_BOUNDS (a Rect): the window's rectangle on the screen
// with the frame the desktop draws around a shown top-level window (its
// title bar, its borders); the window's rectangle where the desktop draws
// none (a child, a hidden window, no window manager). A window being shown
// is waited for, a short while, until the desktop has framed it; E_FAIL when
// it has not by then, E_INVALIDARG for no window, another attribute or a
// value of another size.
inline constexpr DWORD DWMWA_EXTENDED_FRAME_BOUNDS = 9;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
HRESULT DwmGetWindowAttribute(HWND hwnd, DWORD attribute, void* value, DWORD size);
BOOL GetClientRect(HWND hwnd, Rect* rect);  // (0, 0, width, height)
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL ClientToScreen(HWND hwnd, Point* pt);
BOOL ScreenToClient(HWND hwnd, Point* pt);
int MapWindowPoints(HWND from, HWND to, Point* points, UINT count);
HWND WindowFromPoint(Point screenPt);
HWND ChildWindowFromPoint(HWND parent, Point clientPt);

// State.
BOOL ShowWindow(HWND hwnd, int cmd);  // previous visibility
BOOL IsWindowVisible(HWND hwnd);      // the window and all its ancestors
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);  // true when it was disabled
BOOL IsWindowEnabled(HWND hwnd);

// Painting requests. The update area is kept as one rectangle (the union of
// the invalidated rectangles). WM_PAINT is generated by GetMessage and
// PeekMessage for visible windows with a non-empty update area.
BOOL InvalidateRect(HWND hwnd, const Rect* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const Rect* rect);
BOOL GetUpdateRect(HWND hwnd, Rect* rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);  // sends WM_PAINT now when the update area is not empty
// How often anything was added to the window's update area (InvalidateRect,
// a resize that uncovers pixels), so that a painter can tell whether only the
// requests it knows of came since its last paint. 0 for no window.
std::uint64_t GetInvalidationCount(HWND hwnd);

}  // namespace os
