// A small program of the layer for the desktop tests: a main window
// "Desktop probe" with a key pad on the left (it takes the focus, shows green
// while it has it and reports its keys) and two lists on the right. Keys on
// the pad open owned windows: D a modal dialog, M a message box with the stop
// icon, O the open dialog (it writes the file opened), T a tool window, P a
// caption-less popup, E a window with an edit and an editable combo box that
// report their texts. What happens is written to standard output, one line
// each, for the tests to wait on.

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "core/os.h"
#include "core/signals.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "ui/commdlg.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"

namespace {

using namespace os;

constexpr int kDialogTemplate = 4001;
constexpr int kListA = 201, kListB = 202, kEdit = 203, kCombo = 204;
HWND g_main = nullptr, g_pad = nullptr, g_listA = nullptr, g_listB = nullptr;

void Report(const char* format, long long a = 0, long long b = 0) {
  std::printf(format, a, b);
  std::printf("\n");
  std::fflush(stdout);
}

// "<what> <text>", the text as UTF-8.
void ReportUtf8(const char* what, const char16_t* text) {
  std::string out;
  for (const char16_t* p = text; *p; ++p) {
    const char32_t c = *p;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  std::printf("%s %s\n", what, out.c_str());
  std::fflush(stdout);
}

// "<what> text <the control's text>".
void ReportText(const char* what, HWND control) {
  char16_t text[1024] = {};
  GetWindowText(control, text, 1024);
  ReportUtf8((std::string(what) + " text").c_str(), text);
}

INT_PTR ProbeDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_INITDIALOG) return true;
  if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wp));
    return true;
  }
  return false;
}

void RegisterProbeDialog() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.cx = 200;
  t.cy = 80;
  t.caption = u"Probe dialog";
  t.items.push_back({IDOK, WC_BUTTON, WS_TABSTOP | BS_DEFPUSHBUTTON, 40, 55, 50, 14, u"OK"});
  t.items.push_back({IDCANCEL, WC_BUTTON, WS_TABSTOP | BS_PUSHBUTTON, 110, 55, 50, 14, u"Cancel"});
  t.items.push_back({-1, WC_STATIC, SS_LEFT, 10, 10, 180, 10, u"A modal dialog of the probe."});
  RegisterDialogTemplate(kDialogTemplate, std::move(t));
}

LRESULT ToolProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CLOSE) {
    DestroyWindow(hwnd);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

// The edits' window: an edit at (10, 10) and an editable combo box at
// (10, 50) of its client area, each 380 wide. Each change takes the probe
// 30 ms, as a program that works on every change, so that keys typed fast
// arrive while it is busy.
LRESULT EditsProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      CreateWindowEx(WS_EX_CLIENTEDGE, WC_EDIT, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 10, 10, 380,
                     24, hwnd, ChildId(kEdit), nullptr, nullptr);
      CreateWindowEx(0, WC_COMBOBOX, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL, 10, 50,
                     380, 120, hwnd, ChildId(kCombo), nullptr, nullptr);
      return 0;
    case WM_COMMAND:
      if ((LOWORD(wp) == kEdit && HIWORD(wp) == EN_CHANGE) || (LOWORD(wp) == kCombo && HIWORD(wp) == CBN_EDITCHANGE)) {
        ReportText(LOWORD(wp) == kEdit ? "edit" : "combo", reinterpret_cast<HWND>(lp));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
      }
      return 0;
    default: return ToolProc(hwnd, msg, wp, lp);
  }
}

void OpenOwned(UINT vk) {
  switch (vk) {
    case 'D': {
      Report("opened dialog");
      const INT_PTR r = DialogBox(nullptr, kDialogTemplate, g_main, ProbeDialogProc);
      Report("closed dialog %lld", r);
      break;
    }
    case 'M': {
      Report("opened box");
      const int r = MessageBox(g_main, u"A message of the probe.", u"Probe box", MB_OKCANCEL | MB_ICONERROR);
      Report("closed box %lld", r);
      break;
    }
    case 'Q': {
      Report("opened question");
      const int r = MessageBox(g_main, u"A question of the probe?", u"Probe question", MB_YESNO | MB_ICONQUESTION);
      Report("closed question %lld", static_cast<long long>(r));
      break;
    }
    case 'O': {
      char16_t file[1024] = {};
      OPENFILENAME ofn;
      ofn.hwndOwner = g_main;
      ofn.lpstrFilter = u"All files\0*.*\0";
      ofn.lpstrFile = file;
      ofn.nMaxFile = 1024;
      ofn.lpstrTitle = u"Probe open";
      Report("opened open");
      const BOOL r = GetOpenFileName(&ofn);
      Report("closed open %lld", r);
      if (r) ReportUtf8("opened file", file);
      break;
    }
    case 'T':
    case 'P': {
      const bool tool = vk == 'T';
      const DWORD style = tool ? WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE : WS_POPUP | WS_BORDER | WS_VISIBLE;
      Rect r{};
      GetWindowRect(g_main, &r);
      CreateWindowEx(tool ? WS_EX_TOOLWINDOW : 0, u"ProbeTool", tool ? u"Probe tool" : u"Probe popup", style,
                     r.left + 60, r.top + 60, 240, 160, g_main, nullptr, nullptr, nullptr);
      Report(tool ? "opened tool" : "opened popup");
      break;
    }
    case 'E': {
      Rect r{};
      GetWindowRect(g_main, &r);
      CreateWindowEx(0, u"ProbeEdits", u"Probe edits", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, r.left + 60,
                     r.top + 60, 400, 200, g_main, nullptr, nullptr, nullptr);
      Report("opened edits");
      break;
    }
    default: break;
  }
}

LRESULT PadProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, true);
      Report(msg == WM_SETFOCUS ? "pad focus" : "pad lost focus");
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      Report("pad click");
      return 0;
    case WM_KEYDOWN:
      Report("pad key %lld", static_cast<long long>(wp));
      OpenOwned(static_cast<UINT>(wp));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Rect r;
      GetClientRect(hwnd, &r);
      HBRUSH b = CreateSolidBrush(GetFocus() == hwnd ? RGB(0, 160, 0) : RGB(128, 128, 128));
      dc->FillRect(&r, b);
      DeleteObject(b);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default: return DefWindowProc(hwnd, msg, wp, lp);
  }
}

LRESULT MainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: {
      g_pad = CreateWindowEx(0, u"ProbePad", u"", WS_CHILD | WS_VISIBLE, 0, 0, 380, 560, hwnd, ChildId(100), nullptr,
                             nullptr);
      for (int i = 0; i < 2; ++i) {
        HWND list = CreateWindowEx(WS_EX_CLIENTEDGE, WC_LISTBOX, u"",
                                   WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                                       LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                                   400 + i * 200, 20, 180, 300, hwnd, ChildId(i ? kListB : kListA), nullptr, nullptr);
        for (int k = 0; k < 300; ++k) {
          const std::string s = (i ? "B " : "A ") + std::to_string(k);
          const std::u16string t(s.begin(), s.end());
          SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
        }
        (i ? g_listB : g_listA) = list;
      }
      return 0;
    }
    case WM_MEASUREITEM: reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = 16; return true;
    case WM_DRAWITEM: {
      // Rows as the tool windows draw theirs: the selected row blue, the
      // others white, the row number in black.
      const auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      const bool selected = (di->itemState & ODS_SELECTED) != 0;
      HBRUSH b = CreateSolidBrush(selected ? RGB(0, 0, 200) : RGB(255, 255, 255));
      di->hDC->FillRect(&di->rcItem, b);
      DeleteObject(b);
      char16_t text[32] = {};
      SendMessage(di->hwndItem, LB_GETTEXT, di->itemID, reinterpret_cast<LPARAM>(text));
      di->hDC->SetBkMode(TRANSPARENT);
      di->hDC->SetTextColor(selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
      di->hDC->TextOut(di->rcItem.left + 2, di->rcItem.top, text, static_cast<int>(std::u16string(text).size()));
      return true;
    }
    case WM_COMMAND:
      if (HIWORD(wp) == LBN_SELCHANGE)
        Report("list %lld selected %lld", LOWORD(wp),
               static_cast<long long>(SendMessage(reinterpret_cast<HWND>(lp), LB_GETCURSEL, 0, 0)));
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hwnd, msg, wp, lp);
  }
}

}  // namespace

int main() {
  Initialize(BackendKind::Qt);
  SetTerminationHandler([](int) { PostMessage(g_main, WM_CLOSE, 0, 0); });
  RegisterStandardControls();
  RegisterProbeDialog();
  const struct {
    const char16_t* name;
    WNDPROC proc;
  } classes[] = {
      {u"ProbeMain", MainProc}, {u"ProbePad", PadProc}, {u"ProbeTool", ToolProc}, {u"ProbeEdits", EditsProc}};
  for (const auto& c : classes) {
    WNDCLASS wc;
    wc.lpfnWndProc = c.proc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = c.name;
    RegisterClass(&wc);
  }
  g_main = CreateWindowEx(0, u"ProbeMain", u"Desktop probe", WS_OVERLAPPEDWINDOW, 200, 150, 800, 560, nullptr, nullptr,
                          nullptr, nullptr);
  ShowWindow(g_main, SW_SHOW);
  SetFocus(g_pad);
  Report("ready");
  Msg msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  Shutdown();
  Report("ended");
  return 0;
}
