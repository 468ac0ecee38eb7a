// The message queue and the input state around it: posting and sending,
// getting and peeking, dispatch, quit, timers, focus, activation, capture,
// mouse-leave tracking, key state and cursors.
//
// Retrieval order of GetMessage and PeekMessage: posted messages, then the
// quit request, then input (mouse and keys, in arrival order), then WM_PAINT
// of windows with an update area, then WM_TIMER of due timers.
//
// WM_QUIT is sticky: once PostQuitMessage ran, every GetMessage returns 0
// (with msg->message WM_QUIT and wParam the exit code), so a nested loop that
// ends on it leaves the quit request in place for the loop around it.
// PeekMessage never reports WM_QUIT; use IsQuitPending.
//
// Threads. The GUI thread (the one that started the layer) owns the windows
// and the queue above. Any other thread gets a queue of its own the first
// time it calls GetMessage, PeekMessage, PostQuitMessage or a window-less
// SetTimer: posted messages, its quit request and its timers, in the same
// order, on the same clock. Window functions stay on the GUI thread.
#pragma once

#include <vector>

#include "core/types.h"

namespace os {

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A null window posts a message that belongs to no window (DispatchMessage
// ignores it). Posting to a window that does not exist fails.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Posts a message without a window to the queue of a thread, from any
// thread. Fails for a thread without a queue (never asked for a message, or
// ended, or closed its queue): the poster keeps whatever lParam owns.
BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
// Closes the calling thread's queue (not the GUI thread's) and hands back
// what was still posted to it, so that a thread frees what those messages
// own before it ends; posts fail from then on. A queue also closes when its
// thread ends, dropping what is left.
std::vector<Msg> CloseThreadQueue();
void PostQuitMessage(int exitCode);
bool IsQuitPending();

// 1 for a message, 0 for WM_QUIT (and when the headless back-end would block:
// see core/headless.h). A non-null hwnd limits retrieval to that window's
// messages; min/max (both 0 = all) to a range of message ids.
BOOL GetMessage(Msg* msg, HWND hwnd, UINT msgFilterMin, UINT msgFilterMax);
BOOL PeekMessage(Msg* msg, HWND hwnd, UINT msgFilterMin, UINT msgFilterMax, UINT removeFlags);
// Posts WM_CHAR (WM_SYSCHAR) for a key message that carries a character.
BOOL TranslateMessage(const Msg* msg);
LRESULT DispatchMessage(const Msg* msg);
DWORD GetMessageTime();
Point GetMessagePos();

// Timers. A due timer yields one WM_TIMER (wParam id, lParam the callback)
// when nothing else is waiting; its next expiry counts from that moment, so
// a late timer does not fire twice. Intervals are clamped to 10..2^31-1 ms.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Focus and activation. SetFocus sends WM_KILLFOCUS to the old window and
// WM_SETFOCUS to the new one and returns the old one.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
inline constexpr DWORD ASFW_ANY = 0xFFFFFFFF;  // any process
BOOL AllowSetForegroundWindow(DWORD processId);

// Capture: mouse input goes to the capture window, wherever the pointer is.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

struct TRACKMOUSEEVENT {
  DWORD cbSize = sizeof(TRACKMOUSEEVENT);
  DWORD dwFlags = 0;
  HWND hwndTrack = nullptr;
  DWORD dwHoverTime = 0;
};
// TME_LEAVE: one WM_MOUSELEAVE when the pointer leaves the window; TME_CANCEL
// ends the request; TME_QUERY fills the structure. Hover is not supported.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme);

// Key state as of the input message being processed: bit 15 set while the
// key is down, bit 0 toggled by every press (Caps Lock's state).
std::int16_t GetKeyState(int vk);
// The state of the latest input that arrived, queued or not.
std::int16_t GetAsyncKeyState(int vk);

// Cursors are ids: LoadCursor(nullptr, IDC_ARROW) gives the standard arrow;
// LoadCursor(module, n) gives the program's cursor n, shown as the standard
// cursor DefineCursor assigned to it (the arrow when none was assigned).
HCURSOR LoadCursor(HINSTANCE instance, UINT id);
void DefineCursor(HCURSOR cursor, UINT standardId);
UINT CursorStandardId(HCURSOR cursor);  // the IDC_ value it shows; 0 for none
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// A monochrome cursor of the program from two masks of width x height bits,
// each row padded to whole 16-bit words: AND 1 with XOR 0 is transparent, AND
// 0 with XOR 0 black, AND 0 with XOR 1 white, AND 1 with XOR 1 inverted
// (drawn black). Null for a size outside 1-256, a hot spot outside the
// picture or no masks. Created cursors are kept (headless too) until
// DestroyCursor; CursorStandardId gives IDC_ARROW for them.
HCURSOR CreateCursor(HINSTANCE instance, int xHotSpot, int yHotSpot, int width, int height, const void* andMask,
                     const void* xorMask);
BOOL DestroyCursor(HCURSOR cursor);
struct CursorPicture {
  int width = 0, height = 0, hotX = 0, hotY = 0;
  std::vector<std::uint8_t> andMask, xorMask;  // rows padded to 16 bits
};
// The masks and hot spot of a created cursor; false for any other handle.
bool GetCursorPicture(HCURSOR cursor, CursorPicture* picture);

// Icons: pictures of 32-bit pixels (0xAARRGGBB, top row first) that windows
// take with WM_SETICON (ICON_SMALL or ICON_BIG; the old icon is returned) and
// give back with WM_GETICON. Null for a size outside 1-256 or no pixels.
HICON CreateIconFromPixels(int width, int height, const std::uint32_t* pixels);
BOOL DestroyIcon(HICON icon);
// The picture of a live icon; false for any other handle.
bool GetIconPixels(HICON icon, int* width, int* height, std::vector<std::uint32_t>* pixels);
BOOL GetCursorPos(Point* pt);
// Moves the pointer to a screen point (kept on the screen): the back-end's
// pointer follows, and the window under it gets a WM_MOUSEMOVE.
BOOL SetCursorPos(int x, int y);
// Keeps the pointer inside a screen rectangle (null frees it): a pointer
// outside is moved to the nearest point inside, now and whenever input or
// SetCursorPos would take it out. The rectangle is cut to the screen.
BOOL ClipCursor(const Rect* rect);
// The rectangle the pointer is kept in: the screen when it is free.
BOOL GetClipCursor(Rect* rect);

// Keyboard hooks (WH_KEYBOARD). Each key message (WM_KEYDOWN, WM_KEYUP,
// WM_SYSKEYDOWN, WM_SYSKEYUP) that GetMessage or PeekMessage(PM_REMOVE)
// takes from the queue is first given to the newest hook as
// (HC_ACTION, virtual key, the message's lParam); a non-zero answer
// discards the message. A hook passes it on with CallNextHookEx (0 after the
// oldest). Every hook is on the GUI thread: the thread id is not checked.
struct HookTag;
using HHOOK = HookTag*;
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);
inline constexpr int WH_KEYBOARD = 2;
inline constexpr int HC_ACTION = 0;
// Null for another kind of hook or a null procedure.
HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE instance, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
DWORD GetCurrentThreadId();

}  // namespace os
