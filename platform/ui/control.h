// Internal to the control layer: the object behind every standard control
// window, the table that finds it by handle, the notification helpers, and
// the hook through which the Qt back-end attaches a native widget.
//
// A control keeps its whole state here, in the model; a view (Qt widget) only
// mirrors it. The view never changes the model directly: it stores what the
// user did in the control and posts kViewInput, so the model reacts in message
// order, outside Qt's event handlers, with the same messages real input gives.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/os.h"
#include "gdi/dc.h"
#include "ui/controls.h"

namespace os::ui {

class Control;

// The native mirror of a control (Qt back-end only).
class ControlView {
 public:
  virtual ~ControlView() = default;
  // Brings the widget up to the model's state.
  virtual void Sync() = 0;
};

// Posted by a view to its control: wParam is a ViewEvent, lParam a value.
inline constexpr UINT kViewInput = 0x7FF0;

enum class ViewEvent : WPARAM {
  Clicked = 1,     // a button or a toolbar button (lParam: toolbar command id)
  TextEdited,      // the next of pendingTexts replaces the text
  Selected,        // lParam: the chosen index
  DoubleClicked,   // lParam: the item index
  Position,        // lParam: a trackbar position
  Step,            // lParam: +1 / -1 for an up-down control
  Checked,         // lParam: list-view item whose check box the user toggled
  ColumnClicked,   // lParam: list-view column
  Focused,         // the widget took the keyboard focus
};

class Control {
 public:
  Control(HWND hwnd, const CREATESTRUCT& cs);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  HWND Handle() const { return hwnd_; }
  HWND Parent() const { return GetParent(hwnd_); }
  int Id() const { return GetDlgCtrlID(hwnd_); }
  DWORD Style() const { return static_cast<DWORD>(GetWindowLongPtr(hwnd_, GWL_STYLE)); }
  std::u16string Text() const;

  // The control's reaction to a message; the default covers fonts, view
  // input and the window layer's defaults.
  virtual LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp);
  // What the view reported (kViewInput).
  virtual void OnViewInput(ViewEvent, LPARAM) {}
  // The dialog code answered to WM_GETDLGCODE.
  virtual LRESULT DialogCode() const { return 0; }
  // Paints the default look; owner-drawn controls send WM_DRAWITEM instead.
  virtual void Paint(Dc& dc, const Rect& client);
  // Whether a view mirrors this control (owner-drawn ones are painted by the
  // model and shown from the window's back buffer).
  virtual bool WantsNativeView() const { return true; }
  // Whether the view shows the control now; when it does not, the model
  // paints the control into the window's back buffer.
  virtual bool ViewShows() const { return view != nullptr; }

  // WM_COMMAND (id, code) to the parent.
  void Command(WORD code) const;
  // WM_NOTIFY to the parent, with hdr filled in.
  LRESULT Notify(NMHDR& hdr, UINT code) const;
  // The state changed: repaint and bring the view up to date (at once, or
  // when WM_SETREDRAW turns redrawing back on).
  void Changed();

  HFONT font = nullptr;
  // Texts a view reported, one per ViewEvent::TextEdited it posted.
  std::deque<std::u16string> pendingTexts;
  std::u16string TakePendingText();
  std::unique_ptr<ControlView> view;

 protected:
  HWND hwnd_;
  // Off between WM_SETREDRAW FALSE and TRUE: a list filled row by row
  // is shown once, when it is whole.
  bool redraw_ = true;
};

Control* FindControl(HWND hwnd);
template <class T>
T* FindControlAs(HWND hwnd) {
  return dynamic_cast<T*>(FindControl(hwnd));
}

// The window procedure of a control class implemented by T.
LRESULT DispatchToControl(Control* (*make)(HWND, const CREATESTRUCT&), HWND hwnd, UINT msg,
                          WPARAM wp, LPARAM lp);
template <class T>
LRESULT ControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DispatchToControl([](HWND h, const CREATESTRUCT& cs) -> Control* { return new T(h, cs); },
                           hwnd, msg, wp, lp);
}

// Registers one class; a class that exists already counts as success.
bool RegisterControlClass(const char16_t* name, WNDPROC proc, UINT style, int backgroundColor);

// Implemented by the Qt binding: a view for the control, or null when the
// control has none (the headless back-end never asks).
std::unique_ptr<ControlView> CreateQtView(Control& control);

// Lets presses on the scroll bars of windows scroll them (done by
// RegisterStandardControls and the scroll-bar functions).
void InstallScrollBarInput();

// Shared drawing helpers of the default looks.
HFONT ControlFont(const Control& control);
void DrawControlText(Dc& dc, const Control& control, std::u16string_view text, Rect rect,
                     UINT format, bool enabled);
void DrawEdge3d(Dc& dc, const Rect& r, bool sunken);
// A small filled triangle in the middle of `box` pointing up (0), down (1),
// left (2) or right (3), in the button text colour (grey when disabled).
void DrawArrow(Dc& dc, const Rect& box, int direction, bool enabled);
void FillSolid(Dc& dc, const Rect& r, COLORREF color);

// Text helpers of the message interface.
std::u16string FromBuffer(LPARAM lp);  // a NUL-terminated text, empty for null
// Copies up to capacity - 1 characters and a NUL; the count copied.
LRESULT CopyOut(const std::u16string& text, char16_t* buffer, std::size_t capacity);
// Whether `text` begins with `prefix`, ignoring case.
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);

}  // namespace os::ui

namespace os::ui {

// Siblings in creation order (the order of the dialog template).
std::vector<HWND> ChildrenInOrder(HWND parent);
// The group of a control: from the nearest sibling at or before it with
// WS_GROUP up to the next sibling with WS_GROUP.
std::vector<HWND> GroupOf(HWND control);
// Asks the parent for the colours of a control (WM_CTLCOLORSTATIC and its
// kin); false when the parent leaves the defaults.
bool QueryControlColors(const Control& control, UINT ctlColorMsg, COLORREF* text, COLORREF* background);
// Sends WM_DRAWITEM for one item to the parent with a device context on the
// control's client area (or `dc` when given).
void SendDrawItem(const Control& control, UINT ctlType, UINT itemId, UINT action, UINT state,
                  const Rect& rect, std::uintptr_t data, HDC dc = nullptr);
// WM_MEASUREITEM to the parent; the item height it answers.
UINT SendMeasureItem(const Control& control, UINT ctlType, UINT itemId, UINT defaultHeight,
                     std::uintptr_t data);

}  // namespace os::ui
