// A window class whose procedure records every message it receives, for the
// message-order tests of the window layer and of code that drives windows by
// messages (a test can also read what a message points to while it is sent,
// and answer messages in place of the default procedure).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/os.h"
#include "gdi/gdi.h"

namespace os::testing {

struct Received {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  bool shiftDown;  // GetKeyState(VK_SHIFT) while the message was handled
  std::string payload;  // what `Recorder::capture` read from the message, if set
};

// Messages the tests leave out of recordings unless asked: the queries the
// layer sends on its own while handling others.
inline bool IsQuery(UINT m) { return m == WM_GETTEXT || m == WM_GETTEXTLENGTH; }

class Recorder {
 public:
  static Recorder& Get() {
    static Recorder r;
    return r;
  }

  static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Recorder& r = Get();
    if (!IsQuery(msg))
      r.log.push_back(Received{hwnd, msg, wp, lp, (GetKeyState(VK_SHIFT) & 0x8000) != 0,
                               r.capture ? r.capture(msg, wp, lp) : std::string()});
    if (r.handler) {
      LRESULT result = 0;
      if (r.handler(hwnd, msg, wp, lp, result)) return result;
    }
    if (msg == WM_PAINT) {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    return DefWindowProc(hwnd, msg, wp, lp);
  }

  // Registers the recording class (once per layer session).
  static void Register(const char16_t* name = u"Recorder", UINT style = 0) {
    WNDCLASS wc;
    wc.style = style;
    wc.lpfnWndProc = &Recorder::Proc;
    wc.lpszClassName = name;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClass(&wc);
  }

  void Reset() {
    log.clear();
    handler = nullptr;
    capture = nullptr;
  }

  std::vector<UINT> Messages(HWND only = nullptr) const {
    std::vector<UINT> out;
    for (const Received& r : log)
      if (!only || r.hwnd == only) out.push_back(r.msg);
    return out;
  }

  std::vector<Received> log;
  // Return true to answer a message with `result` instead of the default.
  std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> handler;
  // Reads what a message carries by pointer (texts, numbers) while it is
  // sent, into Received::payload.
  std::function<std::string(UINT, WPARAM, LPARAM)> capture;
};

}  // namespace os::testing
