// The control table, the shared window procedure of the standard controls,
// their registration, and the helpers every control uses.

#include "ui/control.h"

#include <algorithm>
#include <unordered_map>

#include "core/model.h"
#include "gdi/gdi.h"

namespace os::ui {

// Window procedures of the classes, each in its control's file.
LRESULT ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ScrollBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT HeaderProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TabControlProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TreeViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TrackbarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT UpDownProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ProgressProc(HWND, UINT, WPARAM, LPARAM);
LRESULT IpAddressProc(HWND, UINT, WPARAM, LPARAM);
LRESULT DateTimePickProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ToolbarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TooltipProc(HWND, UINT, WPARAM, LPARAM);

namespace {

// Controls by handle. Handles are never reused, so an entry whose window is
// gone (the layer was shut down without destroying it) is simply stale and
// swept when the next control is made.
std::unordered_map<HWND, std::unique_ptr<Control>>& Table() {
  // A function-local static is built on first use, so a control made during another file's static
  // initialisation still finds a constructed table.
  static std::unordered_map<HWND, std::unique_ptr<Control>> table;
  return table;
}

void SweepStale() {
  std::erase_if(Table(), [](const auto& entry) { return !IsWindow(entry.first); });
}

// Folds ASCII and Latin-1 capitals only: 0xC4 becomes 0xE4, while 0xD7, the multiplication sign,
// stays as it is. Letters of other scripts come back unchanged, so they compare case-sensitively.
char16_t Fold(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c - u'A' + u'a');
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 0x20);
  return c;
}

}  // namespace

// The table keeps ownership. The pointer is good only until the window's WM_NCDESTROY has been
// handled or a sweep drops its entry.
Control* FindControl(HWND hwnd) {
  auto& table = Table();
  const auto it = table.find(hwnd);
  return it == table.end() ? nullptr : it->second.get();
}

// Body shared by the window procedures: WM_NCCREATE builds the control through make, later
// messages go to its Proc, and WM_NCDESTROY deletes it.
LRESULT DispatchToControl(Control* (*make)(HWND, const CREATESTRUCT&), HWND hwnd, UINT msg,
                          WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    SweepStale();
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
    // Zero in answer to WM_NCCREATE makes the window creation fail.
    if (!cs) return false;
    // The entry exists, still null, while make runs, so FindControl gives null for this window
    // until the constructor has returned.
    Table()[hwnd].reset(make(hwnd, *cs));
  }
  Control* c = FindControl(hwnd);
  // Covers messages that arrive before WM_NCCREATE or after the entry was erased.
  if (!c) return DefWindowProc(hwnd, msg, wp, lp);
  const LRESULT result = c->Proc(msg, wp, lp);
  // The native view waits until the control has handled WM_CREATE itself and not refused it with
  // -1, so the first Sync sees the state set up there.
  if (msg == WM_CREATE && result != -1 && ActiveBackend() == BackendKind::Qt && c->WantsNativeView()) {
    c->view = CreateQtView(*c);
    if (c->view) c->view->Sync();
  }
  // Erased only after Proc has run, so the control still sees its last message. The pointer c
  // dangles from here on, which is why only the saved result is used.
  if (msg == WM_NCDESTROY) Table().erase(hwnd);
  return result;
}

bool RegisterControlClass(const char16_t* name, WNDPROC proc, UINT style, int backgroundColor) {
  WNDCLASS existing;
  // A class already registered under this name counts as success, so registration can be repeated.
  if (GetClassInfo(nullptr, name, &existing)) return true;
  WNDCLASS wc;
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // A negative colour leaves the brush null, and default erasing then paints no background.
  wc.hbrBackground = backgroundColor >= 0 ? GetSysColorBrush(backgroundColor) : nullptr;
  wc.lpszClassName = name;
  return RegisterClass(&wc) != 0;
}

}  // namespace os::ui

namespace os {

bool RegisterStandardControls() {
  using namespace ui;
  InstallScrollBarInput();
  // The &= operator does not short-circuit: after one failure the remaining classes are still
  // registered, and the result is false.
  bool ok = true;
  ok &= RegisterControlClass(WC_BUTTON, ButtonProc, CS_DBLCLKS, COLOR_BTNFACE);
  ok &= RegisterControlClass(WC_EDIT, EditProc, CS_DBLCLKS, COLOR_WINDOW);
  ok &= RegisterControlClass(WC_STATIC, StaticProc, CS_DBLCLKS, COLOR_BTNFACE);
  ok &= RegisterControlClass(WC_COMBOBOX, ComboBoxProc, CS_DBLCLKS, COLOR_WINDOW);
  ok &= RegisterControlClass(WC_LISTBOX, ListBoxProc, CS_DBLCLKS, COLOR_WINDOW);
  ok &= RegisterControlClass(WC_SCROLLBAR, ScrollBarProc, 0, COLOR_SCROLLBAR);
  ok &= RegisterControlClass(WC_LISTVIEW, ListViewProc, CS_DBLCLKS, COLOR_WINDOW);
  ok &= RegisterControlClass(WC_HEADER, HeaderProc, CS_DBLCLKS, COLOR_BTNFACE);
  ok &= RegisterControlClass(WC_TABCONTROL, TabControlProc, CS_DBLCLKS, COLOR_BTNFACE);
  ok &= RegisterControlClass(WC_TREEVIEW, TreeViewProc, CS_DBLCLKS, COLOR_WINDOW);
  ok &= RegisterControlClass(TRACKBAR_CLASS, TrackbarProc, 0, COLOR_BTNFACE);
  ok &= RegisterControlClass(UPDOWN_CLASS, UpDownProc, 0, COLOR_BTNFACE);
  ok &= RegisterControlClass(PROGRESS_CLASS, ProgressProc, 0, COLOR_BTNFACE);
  ok &= RegisterControlClass(TOOLBARCLASSNAME, ToolbarProc, CS_DBLCLKS, COLOR_BTNFACE);
  ok &= RegisterControlClass(TOOLTIPS_CLASS, TooltipProc, CS_SAVEBITS, COLOR_INFOBK);
  ok &= RegisterControlClass(WC_IPADDRESS, IpAddressProc, CS_DBLCLKS, COLOR_WINDOW);
  ok &= RegisterControlClass(DATETIMEPICK_CLASS, DateTimePickProc, CS_DBLCLKS, COLOR_WINDOW);
  return ok;
}

// Only the size field is checked. Whatever classes the caller asks for, the whole standard set is
// registered.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) return false;
  return RegisterStandardControls();
}

LRESULT SetWindowTheme(HWND, const char16_t*, const char16_t*) { return 0; }

}  // namespace os

namespace os::ui {

Control::Control(HWND hwnd, const CREATESTRUCT&) : hwnd_(hwnd) {}
Control::~Control() = default;

// Takes queued texts oldest first, one per call, and falls back to the window's current text once
// the queue is empty.
std::u16string Control::TakePendingText() {
  if (pendingTexts.empty()) return Text();
  std::u16string t = std::move(pendingTexts.front());
  pendingTexts.pop_front();
  return t;
}

// Reads the window record directly instead of sending WM_GETTEXT, and gives an empty string when
// the window no longer exists.
std::u16string Control::Text() const {
  const detail::WindowData* w = detail::Find(hwnd_);
  return w ? w->text : std::u16string();
}

// Common handling for all controls. Messages not listed here end in DefWindowProc.
LRESULT Control::Proc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SETFONT:
      // Only the handle is stored and nothing here deletes it, so the font must outlive its use by
      // the control.
      font = reinterpret_cast<HFONT>(wp);
      // The low word of lParam is the redraw flag. The native view below is synced whatever its
      // value.
      if (LOWORD(static_cast<std::uint64_t>(lp))) InvalidateRect(hwnd_, nullptr, true);
      if (view) view->Sync();
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font);
    case WM_GETDLGCODE:
      return DialogCode();
    case kViewInput:
      OnViewInput(static_cast<ViewEvent>(wp), lp);
      return 0;
    case WM_SETTEXT: {
      // The default procedure stores the new text first, so that the repaint and the view's Sync
      // in Changed read it and not the old one.
      const LRESULT r = DefWindowProc(hwnd_, msg, wp, lp);
      Changed();
      return r;
    }
    case WM_ENABLE:
      Changed();
      return 0;
    case WM_SETREDRAW:
      // Set before Changed is called: switching off makes that call return at once, switching on
      // makes it repaint everything held back meanwhile.
      redraw_ = wp != 0;
      Changed();
      return 0;
    case WM_PAINT: {
      // Called even when the native widget does the showing, since BeginPaint validates the update
      // region and WM_PAINT would otherwise keep coming.
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      // A control mirrored by a native widget is shown by the widget.
      if (dc && !ViewShows()) {
        Rect client;
        GetClientRect(hwnd_, &client);
        HGDIOBJ oldFont = dc->SelectObject(ControlFont(*this));
        Paint(*dc, client);
        dc->SelectObject(oldFont);
      }
      EndPaint(hwnd_, &ps);
      return 0;
    }
    default:
      return DefWindowProc(hwnd_, msg, wp, lp);
  }
}

void Control::Paint(Dc&, const Rect&) {}

// Sent synchronously, so the parent's handler has finished, and may have changed this control, by
// the time the call returns.
void Control::Command(WORD code) const {
  const HWND parent = Parent();
  if (parent)
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(Id(), code), reinterpret_cast<LPARAM>(hwnd_));
}

// Fills in the header and returns the parent's answer, or 0 without a parent. hdr may be the first
// member of a larger record, whose other fields the caller sets beforehand.
LRESULT Control::Notify(NMHDR& hdr, UINT code) const {
  hdr.hwndFrom = hwnd_;
  hdr.idFrom = static_cast<UINT_PTR>(Id());
  hdr.code = code;
  const HWND parent = Parent();
  return parent ? SendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(Id()), reinterpret_cast<LPARAM>(&hdr)) : 0;
}

// To be called after a change of visible state. While redraw is off it does nothing, and
// WM_SETREDRAW catches up later.
void Control::Changed() {
  if (!redraw_ || !IsWindow(hwnd_)) return;
  InvalidateRect(hwnd_, nullptr, true);
  if (view) view->Sync();
}

HFONT ControlFont(const Control& control) {
  return control.font ? control.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Removes the mnemonic marks before drawing, without underlining the letter: "&Open && Close" is
// shown as "Open & Close". A single '&' at the very end has nothing to mark and is kept.
void DrawControlText(Dc& dc, const Control&, std::u16string_view text, Rect rect, UINT format,
                     bool enabled) {
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  std::u16string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // '&' marks the mnemonic; "&&" is one ampersand.
    if (text[i] == u'&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != u'&') {
        shown += text[i];
        continue;
      }
    }
    shown += text[i];
  }
  // DT_NOPREFIX is needed because the marks are already resolved; without it the remaining '&'
  // would be taken for a mnemonic again.
  dc.DrawText(shown.c_str(), static_cast<int>(shown.size()), &rect, format | DT_NOPREFIX);
}

void FillSolid(Dc& dc, const Rect& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  dc.FillRect(&r, brush);
  DeleteObject(brush);
}

// Right and bottom are exclusive, hence the -1: for a rectangle from 0,0 to 10,10 the lines run
// along coordinates 0 and 9. Swapping the two colours turns a raised edge into a sunken one.
void DrawEdge3d(Dc& dc, const Rect& r, bool sunken) {
  if (r.IsEmpty()) return;
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
  HPEN topLeft = CreatePen(PS_SOLID, 1, sunken ? dark : light);
  HPEN bottomRight = CreatePen(PS_SOLID, 1, sunken ? light : dark);
  HGDIOBJ old = dc.SelectObject(topLeft);
  dc.MoveToEx(r.left, r.bottom - 1, nullptr);
  dc.LineTo(r.left, r.top);
  dc.LineTo(r.right - 1, r.top);
  dc.SelectObject(bottomRight);
  dc.LineTo(r.right - 1, r.bottom - 1);
  dc.LineTo(r.left, r.bottom - 1);
  // The pens have to be out of the DC before they are deleted.
  dc.SelectObject(old);
  DeleteObject(topLeft);
  DeleteObject(bottomRight);
}

std::u16string FromBuffer(LPARAM lp) {
  const auto* p = reinterpret_cast<const char16_t*>(lp);
  return p ? std::u16string(p) : std::u16string();
}

// Copies what fits and always ends it with a NUL. "hello" with capacity 4 gives "hel" and returns
// 3, the count without the NUL.
LRESULT CopyOut(const std::u16string& text, char16_t* buffer, std::size_t capacity) {
  if (!buffer || capacity == 0) return 0;
  const std::size_t n = std::min(text.size(), capacity - 1);
  std::copy_n(text.data(), n, buffer);
  buffer[n] = 0;
  return static_cast<LRESULT>(n);
}

// An empty prefix matches every text.
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (Fold(text[i]) != Fold(prefix[i])) return false;
  return true;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && StartsWithNoCase(a, b);
}

}  // namespace os::ui

namespace os::ui {

// Returns a copy, so a caller can go on iterating while messages it sends create or destroy
// children.
std::vector<HWND> ChildrenInOrder(HWND parent) {
  const detail::WindowData* w = detail::Find(parent);
  return w ? w->children : std::vector<HWND>{};
}

// A group runs from a child with WS_GROUP up to the next one that has it. With children A
// (WS_GROUP), B, C (WS_GROUP), D, asking for B gives A and B, asking for D gives C and D.
std::vector<HWND> GroupOf(HWND control) {
  const std::vector<HWND> all = ChildrenInOrder(GetParent(control));
  const auto it = std::find(all.begin(), all.end(), control);
  if (it == all.end()) return {control};
  auto first = it;
  while (first != all.begin() && !(GetWindowLongPtr(*first, GWL_STYLE) & WS_GROUP)) --first;
  auto last = it + 1;
  while (last != all.end() && !(GetWindowLongPtr(*last, GWL_STYLE) & WS_GROUP)) ++last;
  return std::vector<HWND>(first, last);
}

// Asks the parent for colours as a WM_CTLCOLOR message does. The outputs are written only when the
// result is true, so callers need their own defaults.
bool QueryControlColors(const Control& control, UINT ctlColorMsg, COLORREF* text, COLORREF* background) {
  const HWND parent = control.Parent();
  if (!parent) return false;
  // A scratch memory DC, there only for the parent to set its text colour on; nothing is drawn.
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return false;
  dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
  const auto brush = reinterpret_cast<HBRUSH>(
      SendMessage(parent, ctlColorMsg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control.Handle())));
  bool answered = false;
  LOGBRUSH lb;
  // Only a solid brush can be reduced to one background colour. A pattern brush or a null answer
  // counts as no answer.
  if (brush && GetObject(brush, sizeof lb, &lb) == sizeof lb && lb.lbStyle == BS_SOLID) {
    *text = dc->GetTextColor();
    *background = lb.lbColor;
    answered = true;
  }
  DeleteDC(dc);
  return answered;
}

// Lets the parent draw an item. Without a dc the control's own window DC is fetched and released
// here; a given one stays the caller's.
void SendDrawItem(const Control& control, UINT ctlType, UINT itemId, UINT action, UINT state,
                  const Rect& rect, std::uintptr_t data, HDC dc) {
  const HWND parent = control.Parent();
  if (!parent) return;
  HDC use = dc ? dc : GetDC(control.Handle());
  if (!use) return;
  // Saving and restoring the state undoes the font selected here and whatever the parent's handler
  // changes in the DC.
  const int saved = use->SaveDC();
  use->SelectObject(ControlFont(control));
  DRAWITEMSTRUCT dis;
  dis.CtlType = ctlType;
  dis.CtlID = static_cast<UINT>(control.Id());
  dis.itemID = itemId;
  dis.itemAction = action;
  dis.itemState = state;
  dis.hwndItem = control.Handle();
  dis.hDC = use;
  dis.rcItem = rect;
  dis.itemData = data;
  SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(control.Id()), reinterpret_cast<LPARAM>(&dis));
  use->RestoreDC(saved);
  if (!dc) ReleaseDC(control.Handle(), use);
}

// The parent may overwrite the height in the record; with no parent, or one that leaves it alone,
// defaultHeight comes back.
UINT SendMeasureItem(const Control& control, UINT ctlType, UINT itemId, UINT defaultHeight,
                     std::uintptr_t data) {
  MEASUREITEMSTRUCT mis;
  mis.CtlType = ctlType;
  mis.CtlID = static_cast<UINT>(control.Id());
  mis.itemID = itemId;
  Rect r;
  GetClientRect(control.Handle(), &r);
  // Clamped because a negative width would turn into a huge unsigned number.
  mis.itemWidth = static_cast<UINT>(std::max(0, r.Width()));
  mis.itemHeight = defaultHeight;
  mis.itemData = data;
  if (const HWND parent = control.Parent())
    SendMessage(parent, WM_MEASUREITEM, static_cast<WPARAM>(control.Id()), reinterpret_cast<LPARAM>(&mis));
  return mis.itemHeight;
}

}  // namespace os::ui
