#include "ui/standard_controls.h"
namespace os::ui {
LRESULT ScrollBarProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
LRESULT ListViewProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
LRESULT HeaderProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
LRESULT TabControlProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
LRESULT TrackbarProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
LRESULT UpDownProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
LRESULT ProgressProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
LRESULT ToolbarProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
LRESULT TooltipProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
}
namespace os::ui {
void ListView::UserClick(int, int, bool, bool) {}
void TabControl::UserSelect(int) {}
}
namespace os::ui {
LRESULT ListView::Proc(UINT m, WPARAM w, LPARAM l) { return Control::Proc(m, w, l); }
void ListView::OnViewInput(ViewEvent, LPARAM) {}
void ListView::Paint(Dc&, const Rect&) {}
LRESULT TabControl::Proc(UINT m, WPARAM w, LPARAM l) { return Control::Proc(m, w, l); }
void TabControl::OnViewInput(ViewEvent, LPARAM) {}
void TabControl::Paint(Dc&, const Rect&) {}
}
