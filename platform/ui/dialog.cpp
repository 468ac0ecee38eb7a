// Dialog templates, dialog creation, the modal loop, the dialog window's
// default procedure and the dialog manager.

#include "ui/dialog.h"
#include "ui/dialog_units.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <map>
#include <unordered_map>

#include "core/os.h"
#include "gdi/gdi.h"
#include "ui/answers.h"
#include "ui/control.h"
#include "ui/msgbox.h"

namespace os {

namespace {

// Builds dialog windows from templates, runs modal ones in a nested message loop and gives dialogs
// their default and keyboard behaviour. Creation makes the hidden window, its font and its
// controls, sends WM_INITDIALOG, and then hands over to the modal loop or back to a modeless
// caller. State shared by these steps sits in a map keyed by window handle and goes when the
// window gets WM_NCDESTROY. EndDialog only marks that state as ended and hides the window; the
// modal loop sees the mark, reads the result and destroys the window. Messages reach the dialog
// procedure first and the defaults only if it declines them.
constexpr const char16_t* kDialogClass = u"#32770";
// Room for the message result, the procedure pointer and the user value, the last of which starts
// at DWLP_USER.
constexpr int kDialogExtraBytes = DWLP_USER + static_cast<int>(sizeof(LONG_PTR));

// Per-dialog data kept outside the window. The font belongs to this record, and a defaultId of 0
// means that no default button is known.
struct DialogState {
  int templateId = 0;
  bool modal = false;
  bool ended = false;
  INT_PTR result = -1;
  HWND disabledOwner = nullptr;  // the owner a modal dialog disabled
  HFONT font = nullptr;
  int defaultId = 0;
  // Control that ShowDialog focuses; null when there is nothing to set.
  HWND initialFocus = nullptr;
  // Child that had the focus when the dialog was deactivated, so that activation can put it back.
  HWND savedFocus = nullptr;
  HWND focusBefore = nullptr;                      // the focus window when the dialog was made
  Size units{kDialogBaseUnitX, kDialogBaseUnitY};  // the base units of the dialog's font
};

std::map<int, DialogTemplate>& Templates() {
  // A function-local static is built on first use, so templates can be registered even during the
  // start-up of other static objects.
  static std::map<int, DialogTemplate> templates;
  return templates;
}

// Dialog states by handle; stale entries (the layer was shut down) are swept
// when the next dialog is made.
std::unordered_map<HWND, DialogState>& States() {
  // References to elements of an unordered_map survive rehashing, so making a nested dialog does
  // not move the state of an outer one. Erasing an entry does end its references.
  static std::unordered_map<HWND, DialogState> states;
  return states;
}

// Gives null for a window that is not a dialog and for a dialog already destroyed. Look the state
// up again after any call that can run the dialog procedure, since it may have destroyed the
// window.
DialogState* StateOf(HWND dialog) {
  auto& states = States();
  const auto it = states.find(dialog);
  return it == states.end() ? nullptr : &it->second;
}

void ForgetDialog(HWND dialog) {
  auto& states = States();
  const auto it = states.find(dialog);
  if (it == states.end()) return;
  if (it->second.font) DeleteObject(it->second.font);
  states.erase(it);
}

// For these messages the procedure's return value is itself the answer. For others a nonzero
// return only means handled, and the answer is read from DWLP_MSGRESULT.
bool ReturnsDirectly(UINT msg) {
  return (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_COMPAREITEM ||
         msg == WM_VKEYTOITEM || msg == WM_CHARTOITEM || msg == WM_QUERYDRAGICON || msg == WM_INITDIALOG;
}

LRESULT DialogCode(HWND control) { return SendMessage(control, WM_GETDLGCODE, 0, 0); }

bool CanTakeFocus(HWND control) { return IsWindowVisible(control) && IsWindowEnabled(control); }

// Controls that report DLGC_HASSETSEL, such as edit fields, get their whole text selected, so
// typing replaces it.
void FocusControl(HWND control) {
  if (!control) return;
  SetFocus(control);
  if (DialogCode(control) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, -1);
}

HWND FirstTabStop(HWND dialog) {
  for (HWND c : ui::ChildrenInOrder(dialog))
    if ((GetWindowLongPtr(c, GWL_STYLE) & WS_TABSTOP) && CanTakeFocus(c)) return c;
  return nullptr;
}

// Asks by message rather than reading the state, so a dialog procedure can supply its own default
// id. The id counts only when the high word carries DC_HASDEFID; otherwise IDOK is used.
int DefaultId(HWND dialog) {
  const LRESULT r = SendMessage(dialog, DM_GETDEFID, 0, 0);
  return HIWORD(static_cast<std::uint64_t>(r)) == DC_HASDEFID ? LOWORD(static_cast<std::uint64_t>(r)) : IDOK;
}

// The control's button kind when it is a push button; -1 otherwise.
bool IsPushButton(HWND control) {
  return (DialogCode(control) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// A disabled control blocks the command, but a missing one does not: Escape still sends IDCANCEL,
// with a null control handle, in a dialog that has no Cancel button.
void ClickCommand(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  if (control && !IsWindowEnabled(control)) return;
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// Handles what the dialog procedure left unhandled. The state may be null here, because messages
// sent during CreateWindowEx arrive before it is recorded.
LRESULT DialogDefaults(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  DialogState* st = StateOf(dialog);
  switch (msg) {
    case WM_CLOSE:
      ClickCommand(dialog, IDCANCEL);
      return 0;
    case DM_GETDEFID:
      return st && st->defaultId ? MAKELPARAM(st->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID: {
      if (!st) return false;
      // The old default button must lose its heavy border before defaultId is overwritten, as the
      // id is the only way to find it.
      if (HWND old = GetDlgItem(dialog, st->defaultId); old && (DialogCode(old) & DLGC_DEFPUSHBUTTON))
        SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, true);
      st->defaultId = static_cast<int>(wp);
      if (HWND next = GetDlgItem(dialog, st->defaultId); next && (DialogCode(next) & DLGC_UNDEFPUSHBUTTON))
        SendMessage(next, BM_SETSTYLE, BS_DEFPUSHBUTTON, true);
      return true;
    }
    case DM_REPOSITION:
      return 0;
    case WM_NEXTDLGCTL: {
      HWND target = nullptr;
      // A nonzero low word of lp means wp is the handle of the control to focus. Otherwise wp is a
      // direction: zero for the next tab stop, nonzero for the previous one.
      if (LOWORD(static_cast<std::uint64_t>(lp))) target = reinterpret_cast<HWND>(wp);
      else target = GetNextDlgTabItem(dialog, GetFocus(), wp != 0);
      FocusControl(target);
      return 0;
    }
    case WM_ACTIVATE:
      if (!st) break;
      if (LOWORD(wp) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        // Only a focus inside this dialog is remembered; one that has already moved elsewhere
        // leaves the earlier value in place.
        if (focus && IsChild(dialog, focus)) st->savedFocus = focus;
      } else {
        const HWND focus = GetFocus();
        // A focus already inside the dialog is left alone. Otherwise the remembered child is
        // tried, then the first tab stop, then the dialog itself, so that keys still have a
        // target.
        if (!focus || !IsChild(dialog, focus)) {
          HWND target = IsWindow(st->savedFocus) && IsChild(dialog, st->savedFocus) ? st->savedFocus : FirstTabStop(dialog);
          if (target) SetFocus(target);
          else SetFocus(dialog);
        }
      }
      return 0;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORMSGBOX:
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_NCDESTROY:
      // The answer is detached while the state still exists; ForgetDialog then frees the font and
      // drops the entry.
      ui::DetachAnswer(dialog);
      ForgetDialog(dialog);
      return 0;
    default:
      break;
  }
  return DefWindowProc(dialog, msg, wp, lp);
}

// Window procedure of the dialog class. The stored procedure is null until CreateFromTemplate sets
// it, so the earliest messages go straight to the defaults.
LRESULT DialogWindowProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  const auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(dialog, DWLP_DLGPROC));
  if (proc && msg != WM_NCDESTROY) {
    const INT_PTR r = proc(dialog, msg, wp, lp);
    // The procedure may have destroyed the dialog, and then there are no window bytes left to read
    // a result from.
    if (!IsWindow(dialog)) return r;
    if (r) return ReturnsDirectly(msg) ? r : GetWindowLongPtr(dialog, DWLP_MSGRESULT);
  } else if (proc) {
    // The return value is ignored for WM_NCDESTROY, so a procedure that claims the message cannot
    // stop the state from being released.
    proc(dialog, msg, wp, lp);
  }
  return DialogDefaults(dialog, msg, wp, lp);
}

bool RegisterDialogClass() {
  WNDCLASS existing;
  // Creation calls this for every dialog; once the class exists the call succeeds without
  // registering again.
  if (GetClassInfo(nullptr, kDialogClass, &existing)) return true;
  WNDCLASS wc;
  wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
  wc.lpfnWndProc = DialogWindowProc;
  wc.cbWndExtra = kDialogExtraBytes;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = kDialogClass;
  return RegisterClass(&wc) != 0;
}

// Computes du * base / 4 rounded to the nearest pixel, in 64 bits so the product cannot overflow.
// With a base of 6, 7 units are 10.5 pixels: (7 * 6 * 2 + 4) / 8 = 11.
int ToPixelsX(int du, Size units) { return static_cast<int>((static_cast<std::int64_t>(du) * units.cx * 2 + 4) / 8); }
// The same for du * base / 8. With a base of 13, 14 units are 22.75 pixels: (14 * 13 * 2 + 8) / 16
// = 23.
int ToPixelsY(int du, Size units) { return static_cast<int>((static_cast<std::int64_t>(du) * units.cy * 2 + 8) / 16); }

Size DefaultUnits() { return DialogTemplateUnits(u"MS Shell Dlg", 8); }

// Returns the finished but still hidden dialog, or null. The dialog procedure runs at several
// points in here and may destroy the window, hence the repeated IsWindow checks and fresh state
// lookups.
HWND CreateFromTemplate(HINSTANCE instance, const DialogTemplate& t, int templateId, HWND owner,
                        DLGPROC proc, LPARAM param) {
  if (!RegisterStandardControls() || !RegisterDialogClass()) return nullptr;
  std::erase_if(States(), [](const auto& e) { return !IsWindow(e.first); });

  const bool child = (t.style & WS_CHILD) != 0;
  // A child dialog cannot exist without a live parent, while a popup may have no owner.
  if (child && !IsWindow(owner)) return nullptr;
  // The layout follows the metrics of the font the dialog shows.
  HFONT font = CreateDialogFont(t.fontFace, t.pointSize);
  const Size units = DialogFontUnits(font);
  const int width = ToPixelsX(t.cx, units);
  const int height = ToPixelsY(t.cy, units);
  int x = ToPixelsX(t.x, units);
  int y = ToPixelsY(t.y, units);
  if (!child) {
    // Centring replaces the template's position. Without it, a popup's position counts from the
    // top left corner of its owner's client area, and from the screen's when there is no owner.
    if (t.style & DS_CENTER) {
      x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
      y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    } else if (owner) {
      Point origin{};
      ClientToScreen(owner, &origin);
      x += origin.x;
      y += origin.y;
    }
  }
  // The window stays hidden while it is filled, so half-built contents do not show; ShowDialog
  // makes it visible after WM_INITDIALOG.
  const DWORD style = t.style & ~WS_VISIBLE;
  // Read before the window is made, because creation and WM_INITDIALOG can both move the focus.
  const HWND focusBefore = GetFocus();
  HWND dialog = CreateWindowEx(t.exStyle, kDialogClass, t.caption.c_str(), style, x, y, width, height,
                               owner, nullptr, instance, nullptr);
  if (!dialog) {
    // No state owns the font yet, so it has to be deleted here. From the assignment to st.font on,
    // ForgetDialog does that.
    DeleteObject(font);
    return nullptr;
  }
  DialogState& st = States()[dialog];
  st.templateId = templateId;
  st.focusBefore = focusBefore;
  st.units = units;
  // From here on the dialog procedure receives messages, including those sent while the controls
  // are made.
  SetWindowLongPtr(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));

  st.font = font;
  SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(st.font), 0);

  for (const DialogItem& item : t.items) {
    // WS_POPUP is masked out because it conflicts with WS_CHILD.
    const DWORD itemStyle = (item.style | WS_CHILD | (item.hidden ? 0 : WS_VISIBLE)) & ~WS_POPUP;
    HWND control = CreateWindowEx(item.exStyle, item.className.c_str(), item.text.c_str(), itemStyle,
                                  ToPixelsX(item.x, units), ToPixelsY(item.y, units), ToPixelsX(item.cx, units),
                                  ToPixelsY(item.cy, units), dialog, ChildId(item.id), instance, nullptr);
    // Making a control can send messages to the procedure, which may close the dialog. The state
    // is then gone, and the StateOf calls below would give null.
    if (!IsWindow(dialog)) return nullptr;
    if (!control) {
      // With DS_NOFAILCREATE a control that cannot be made is left out; without it the whole
      // dialog fails.
      if (t.style & DS_NOFAILCREATE) continue;
      DestroyWindow(dialog);
      return nullptr;
    }
    SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(StateOf(dialog)->font), 0);
    // The first control that reports itself as a default push button supplies the default id;
    // later ones do not replace it.
    if (StateOf(dialog)->defaultId == 0 && (DialogCode(control) & DLGC_DEFPUSHBUTTON))
      StateOf(dialog)->defaultId = item.id;
  }

  HWND first = FirstTabStop(dialog);
  LRESULT wantsFocus = 0;
  try {
    // The procedure gets the first tab stop in wParam and the caller's value in lParam. A nonzero
    // return lets the dialog manager set the focus, zero means the procedure has dealt with it.
    wantsFocus = SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  } catch (...) {
    // The state the procedure was given dies with the caller's frame: so
    // does the dialog.
    DestroyWindow(dialog);
    throw;
  }
  if (DialogState* s = StateOf(dialog)) {
    s->initialFocus = wantsFocus && first && IsWindow(first) ? first : nullptr;
    // A dialog that chose its control itself keeps it: the activation that
    // comes when the desktop shows the dialog gives the focus back to it.
    const HWND focus = GetFocus();
    if (!wantsFocus && focus && IsChild(dialog, focus)) s->initialFocus = s->savedFocus = focus;
  }
  // A procedure that destroyed the dialog during WM_INITDIALOG makes creation report failure.
  return IsWindow(dialog) ? dialog : nullptr;
}

// Showing can activate the dialog and run its procedure, so the state is looked up only
// afterwards. The initial control gets the focus only if no child of the dialog has it yet.
void ShowDialog(HWND dialog) {
  ShowWindow(dialog, SW_SHOW);
  DialogState* st = StateOf(dialog);
  if (!st || !IsWindow(dialog)) return;
  const HWND focus = GetFocus();
  if (st->initialFocus && IsWindow(st->initialFocus) && (!focus || !IsChild(dialog, focus)))
    FocusControl(st->initialFocus);
}

// A dialog without state counts as ended, so the modal loop also stops when the window was
// destroyed directly.
bool Ended(HWND dialog) {
  const DialogState* st = StateOf(dialog);
  return !st || st->ended;
}

// Disables the owner, shows the dialog, pumps messages until it has ended, then restores the owner
// and focus and destroys the window. The dialog must be alive on entry, as its state is used
// unchecked.
INT_PTR RunModal(HWND dialog, HWND owner) {
  DialogState* st = StateOf(dialog);
  st->modal = true;
  // The owner may be a control, but it is the top-level window around it that has to be blocked.
  const HWND ownerRoot = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  // The window that had the focus before the dialog was made gets it back
  // when the dialog ends (disabling the owner takes it away).
  const HWND focusBefore = st->focusBefore;
  // An owner that is already disabled, for instance by an outer modal dialog, is not recorded, so
  // EndDialog does not enable it too early.
  if (ownerRoot && IsWindowEnabled(ownerRoot)) {
    EnableWindow(ownerRoot, false);
    st->disabledOwner = ownerRoot;
  }
  // A procedure's exception leaves the run at once, with the dialog ended
  // and gone: its state lives in the caller's frame, which the exception
  // unwinds, so no message may reach the procedure after it.
  struct EndOnUnwind {
    HWND dialog;
    HWND ownerRoot;
    int pending = std::uncaught_exceptions();
    ~EndOnUnwind() {
      // Comparing counts tells a new exception from one already in flight. If the run starts
      // inside a destructor during unwinding, pending is 1: a normal exit still sees 1 and does
      // nothing, a new exception gives 2.
      if (std::uncaught_exceptions() <= pending) return;
      if (DialogState* s = StateOf(dialog); s && s->disabledOwner && IsWindow(s->disabledOwner))
        EnableWindow(s->disabledOwner, true);
      else if (ownerRoot && IsWindow(ownerRoot)) EnableWindow(ownerRoot, true);
      if (IsWindow(dialog)) DestroyWindow(dialog);
    }
  } endOnUnwind{dialog, ownerRoot};
  // The procedure may have called EndDialog in WM_INITDIALOG; such a dialog is never shown and its
  // result is returned directly.
  if (!st->ended) {
    ShowDialog(dialog);
    // Read from the window, not the template, so that a caption set during WM_INITDIALOG is the
    // one looked up.
    std::u16string caption = GetWindowTextString(dialog);
    const ui::AnswerLookup answer =
        StateOf(dialog) ? ui::AttachAnswer(dialog, StateOf(dialog)->templateId, caption,
                                           StateOf(dialog)->templateId == kMessageBoxTemplate)
                        : ui::AnswerLookup::None;
    if (answer == ui::AnswerLookup::Unexpected) EndDialog(dialog, -1);
    if (answer == ui::AnswerLookup::Declined) {
      // Nobody is there: the dialog is cancelled as its Cancel button (or
      // Escape) would; one that stays open then ends all the same.
      SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                  reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      if (IsWindow(dialog) && !Ended(dialog)) EndDialog(dialog, IDCANCEL);
    }
  }
  Msg msg;
  while (IsWindow(dialog) && !Ended(dialog)) {
    // An answer step runs only when the queue is empty, so the effects of the step before are
    // processed first. PM_NOREMOVE leaves a waiting message for GetMessage below.
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && ui::RunNextAnswerStep(dialog)) continue;
    const BOOL got = GetMessage(&msg, nullptr, 0, 0);
    // Zero means WM_QUIT: the loop stops without EndDialog and the result stays -1.
    if (got == 0) break;
    if (got == -1) continue;
    // The queue serves the whole thread, so messages for windows outside the dialog also arrive
    // here and are dispatched as usual.
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  INT_PTR result = -1;
  if (DialogState* s = StateOf(dialog)) {
    if (s->ended) result = s->result;
    // EndDialog has normally done this already and cleared the field; this covers a loop left
    // through WM_QUIT. It must come before DestroyWindow, so that activation can return to the
    // owner.
    if (s->disabledOwner && IsWindow(s->disabledOwner)) EnableWindow(s->disabledOwner, true);
    s->disabledOwner = nullptr;
  } else if (ownerRoot && IsWindow(ownerRoot)) {
    EnableWindow(ownerRoot, true);
  }
  if (IsWindow(dialog)) DestroyWindow(dialog);
  // The focus goes back only if the old window can take it and lies in the active top-level
  // window; otherwise setting it would pull activation away from another window.
  if (focusBefore && focusBefore != GetFocus() && IsWindow(focusBefore) && IsWindowVisible(focusBefore) &&
      IsWindowEnabled(focusBefore) && GetAncestor(focusBefore, GA_ROOT) == GetActiveWindow())
    SetFocus(focusBefore);
  return result;
}

}  // namespace

bool RegisterDialogTemplate(int id, DialogTemplate tmpl) {
  // All checks come before the registry is touched, so a rejected template leaves an earlier one
  // under the same id in place.
  if (tmpl.items.size() > kMaxDialogItems) return false;
  for (const DialogItem& item : tmpl.items)
    if (item.className.empty()) return false;
  Templates()[id] = std::move(tmpl);
  return true;
}

// The pointer leads into the registry: unregistering the id ends it, and registering the id again
// changes what it points to. Callers that go on to run a dialog procedure take a copy first.
const DialogTemplate* FindDialogTemplate(int id) {
  const auto it = Templates().find(id);
  return it == Templates().end() ? nullptr : &it->second;
}

void UnregisterDialogTemplate(int id) { Templates().erase(id); }

HFONT CreateDialogFont(const std::u16string& face, int pointSize) {
  LOGFONT lf;
  // Turns points into pixels at 96 dpi, rounded; the minus sign asks for character height rather
  // than cell height. For 8 points: -(768 + 36) / 72 = -11.
  lf.lfHeight = -(pointSize * 96 + 36) / 72;
  // A face name field holds 32 characters including the terminator, so longer names are cut to 31.
  const std::size_t n = std::min<std::size_t>(face.size(), 31);
  std::copy_n(face.data(), n, lf.lfFaceName);
  return CreateFontIndirect(&lf);
}

// Measures the average letter width and the text height of a font. Without a font or a device
// context, or if a measurement fails, the fixed base units stand in.
Size DialogFontUnits(HFONT font) {
  Size units{kDialogBaseUnitX, kDialogBaseUnitY};
  HDC dc = font ? CreateCompatibleDC(nullptr) : nullptr;
  if (!dc) return units;
  HGDIOBJ old = dc->SelectObject(font);
  static constexpr char16_t kLetters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  Size letters{};
  TEXTMETRIC tm;
  // Average width of the 52 letters, rounded: for a total of 310 pixels, 310 / 26 = 11 and (11 +
  // 1) / 2 = 6.
  if (dc->GetTextExtentPoint32(kLetters, 52, &letters) && letters.cx > 0) units.cx = (letters.cx / 26 + 1) / 2;
  if (dc->GetTextMetrics(&tm) && tm.tmHeight > 0) units.cy = tm.tmHeight;
  // The font must be out of the device context before the caller can delete it.
  dc->SelectObject(old);
  DeleteDC(dc);
  return units;
}

Size DialogTemplateUnits(const std::u16string& face, int pointSize) {
  HFONT font = CreateDialogFont(face, pointSize);
  const Size units = DialogFontUnits(font);
  DeleteObject(font);
  return units;
}

BOOL MapDialogRect(HWND dialog, Rect* rect) {
  if (!rect) return false;
  const DialogState* st = StateOf(dialog);
  // A window without dialog state is converted with the units of the default 8-point dialog font.
  const Size units = st ? st->units : DefaultUnits();
  *rect = Rect{ToPixelsX(rect->left, units), ToPixelsY(rect->top, units), ToPixelsX(rect->right, units),
               ToPixelsY(rect->bottom, units)};
  return true;
}

LONG_PTR GetDialogBaseUnits() {
  const Size units = DefaultUnits();
  return MAKELPARAM(units.cx, units.cy);
}

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc,
                               LPARAM param) {
  // Here -1 stands for failure, so a procedure that ends its dialog with -1 cannot be told apart
  // from it.
  if (!tmpl) return -1;
  const DialogTemplate copy = *tmpl;  // a procedure may re-register the template while it runs
  HWND dialog = CreateFromTemplate(instance, copy, 0, owner, proc, param);
  return dialog ? RunModal(dialog, owner) : -1;
}

INT_PTR DialogBoxParam(HINSTANCE instance, int templateId, HWND owner, DLGPROC proc, LPARAM param) {
  const DialogTemplate* tmpl = FindDialogTemplate(templateId);
  if (!tmpl) return -1;
  const DialogTemplate copy = *tmpl;
  HWND dialog = CreateFromTemplate(instance, copy, templateId, owner, proc, param);
  return dialog ? RunModal(dialog, owner) : -1;
}

// Unlike the functions above, this takes no copy, so the template must stay alive and unchanged
// until the controls are made.
INT_PTR ui::RunDialogTemplate(const DialogTemplate& tmpl, int templateId, HINSTANCE instance, HWND owner,
                              DLGPROC proc, LPARAM param) {
  HWND dialog = CreateFromTemplate(instance, tmpl, templateId, owner, proc, param);
  return dialog ? RunModal(dialog, owner) : -1;
}

INT_PTR DialogBox(HINSTANCE instance, int templateId, HWND owner, DLGPROC proc) {
  return DialogBoxParam(instance, templateId, owner, proc, 0);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc,
                               LPARAM param) {
  if (!tmpl) return nullptr;
  const DialogTemplate copy = *tmpl;
  HWND dialog = CreateFromTemplate(instance, copy, 0, owner, proc, param);
  // A dialog that ended itself in WM_INITDIALOG stays hidden, yet its handle is still returned and
  // the caller has to destroy it.
  if (dialog && (copy.style & WS_VISIBLE) && !Ended(dialog)) ShowDialog(dialog);
  return dialog;
}

HWND CreateDialogParam(HINSTANCE instance, int templateId, HWND owner, DLGPROC proc, LPARAM param) {
  const DialogTemplate* tmpl = FindDialogTemplate(templateId);
  if (!tmpl) return nullptr;
  const DialogTemplate copy = *tmpl;
  HWND dialog = CreateFromTemplate(instance, copy, templateId, owner, proc, param);
  if (dialog && (copy.style & WS_VISIBLE) && !Ended(dialog)) ShowDialog(dialog);
  return dialog;
}

// Leaves the window alive, so the procedure that called this can finish its message; RunModal
// destroys it later. A second call before then replaces the result.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogState* st = StateOf(dialog);
  if (!st) return false;
  st->ended = true;
  st->result = result;
  // The owner is enabled before the dialog is hidden, because a disabled window cannot take over
  // the activation. Clearing the field first keeps RunModal from enabling it again.
  if (st->modal && st->disabledOwner) {
    const HWND owner = st->disabledOwner;
    st->disabledOwner = nullptr;
    if (IsWindow(owner)) EnableWindow(owner, true);
  }
  ShowWindow(dialog, SW_HIDE);
  return true;
}

int GetDialogTemplateId(HWND dialog) {
  const DialogState* st = StateOf(dialog);
  return st ? st->templateId : 0;
}

// This calls the window's dialog procedure first, so that procedure must not pass the message it
// is handling back here, or the two would call each other without end.
LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DialogWindowProc(dialog, msg, wParam, lParam);
}

// Finds the nearest tab stop after or before a control, wrapping at the ends; the control need not
// be a stop itself. With children A, B, C, D and stops B and D, C leads to D, D wraps to B, and B
// backwards wraps to D.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> stops;
  for (HWND c : ui::ChildrenInOrder(dialog))
    if ((GetWindowLongPtr(c, GWL_STYLE) & WS_TABSTOP) && CanTakeFocus(c)) stops.push_back(c);
  // With no usable stop the control itself comes back, so the focus stays where it was.
  if (stops.empty()) return control;
  const std::vector<HWND> all = ui::ChildrenInOrder(dialog);
  const auto at = std::find(all.begin(), all.end(), control);
  // Covers a null focus and a focus on the dialog itself: Tab then enters at the first stop,
  // Shift+Tab at the last.
  if (at == all.end()) return previous ? stops.back() : stops.front();
  // The next stop after (or before) the control's place in creation order.
  const std::ptrdiff_t pos = at - all.begin();
  auto order = [&all](HWND h) { return std::find(all.begin(), all.end(), h) - all.begin(); };
  if (!previous) {
    for (HWND s : stops)
      if (order(s) > pos) return s;
    return stops.front();
  }
  for (auto it = stops.rbegin(); it != stops.rend(); ++it)
    if (order(*it) < pos) return *it;
  return stops.back();
}

HWND GetNextDlgGroupItem(HWND, HWND control, BOOL previous) {
  const std::vector<HWND> group = ui::GroupOf(control);
  const auto at = std::find(group.begin(), group.end(), control);
  if (at == group.end()) return control;
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(group.size());
  std::ptrdiff_t i = at - group.begin();
  for (std::ptrdiff_t k = 1; k < n; ++k) {
    // Adding n before the second remainder keeps the index from going negative: in a group of 4,
    // one step back from 0 gives (-1 + 4) % 4 = 3.
    const std::ptrdiff_t j = ((i + (previous ? -k : k)) % n + n) % n;
    if (CanTakeFocus(group[static_cast<std::size_t>(j)])) return group[static_cast<std::size_t>(j)];
  }
  return control;
}

namespace {

// Folds only a to z; other letters must match exactly.
char16_t FoldCase(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// The character after the first single '&' of a label; 0 when there is none.
char16_t Mnemonic(HWND control) {
  const LRESULT code = DialogCode(control);
  if (!(code & (DLGC_BUTTON | DLGC_STATIC))) return 0;
  // With SS_NOPREFIX an ampersand in a label is plain text and marks no key.
  if ((code & DLGC_STATIC) && (GetWindowLongPtr(control, GWL_STYLE) & SS_NOPREFIX)) return 0;
  char16_t text[256];
  const int n = GetWindowText(control, text, 256);
  for (int i = 0; i + 1 < n; ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] != u'&') return FoldCase(text[i + 1]);
    // Skips both halves of "&&", which shows a literal ampersand: "Save && &Exit" yields E.
    ++i;
  }
  return 0;
}

// The control a label stands for: the next sibling after it that is not a
// label and can take the focus.
HWND LabelledControl(HWND dialog, HWND label) {
  const std::vector<HWND> order = ui::ChildrenInOrder(dialog);
  // The label has to be in the dialog's child list, since the loop steps past its position without
  // checking for the end.
  auto it = std::find(order.begin(), order.end(), label);
  for (++it; it != order.end(); ++it)
    if (!(DialogCode(*it) & DLGC_STATIC) && CanTakeFocus(*it)) return *it;
  return nullptr;
}

// Alt+letter (or the letter alone where the focus takes no characters):
// the next control after the focus whose label underlines it. A label moves
// the focus to the control it stands for, a push button is clicked, a check
// box or radio button takes the focus and is clicked.
bool ActivateMnemonic(HWND dialog, char16_t c) {
  const char16_t key = FoldCase(c);
  // Refuses blanks and control characters. It also keeps out 0, the value Mnemonic returns for a
  // control without a key, which would otherwise match.
  if (key <= u' ') return false;
  const std::vector<HWND> order = ui::ChildrenInOrder(dialog);
  if (order.empty()) return false;
  const auto focusAt = std::find(order.begin(), order.end(), GetFocus());
  // The search starts behind the focus and reaches the focused control last, so pressing a shared
  // letter again moves on. With 5 children and the focus at index 3 the order is 4, 0, 1, 2, 3.
  const std::size_t start = focusAt == order.end() ? 0 : static_cast<std::size_t>(focusAt - order.begin()) + 1;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const HWND control = order[(start + k) % order.size()];
    if (!IsWindowVisible(control) || !IsWindowEnabled(control) || Mnemonic(control) != key) continue;
    const LRESULT code = DialogCode(control);
    if (code & DLGC_STATIC) {
      // The key counts as used even when no control follows the label; FocusControl ignores the
      // null.
      FocusControl(LabelledControl(dialog, control));
    } else if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
      SendMessage(control, BM_CLICK, 0, 0);
    } else {
      SetFocus(control);
      SendMessage(control, BM_CLICK, 0, 0);
    }
    return true;
  }
  return false;
}

}  // namespace

BOOL IsDialogMessage(HWND dialog, Msg* msg) {
  if (!msg || !IsWindow(dialog)) return false;
  // False tells the caller to translate and dispatch the message itself. Past this point the
  // message is consumed, either as a navigation key or by the dispatch at the end.
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return false;
  const HWND target = msg->hwnd;
  if (msg->message == WM_KEYDOWN) {
    // The message goes along with the query, so a control can answer for this very key. Leaving
    // the switch with break sends the key on to the control.
    const LRESULT code = SendMessage(target, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    switch (msg->wParam) {
      case VK_TAB:
        if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) break;
        FocusControl(GetNextDlgTabItem(dialog, GetFocus(), shift));
        return true;
      case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: {
        if (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)) break;
        const bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
        HWND next = GetNextDlgGroupItem(dialog, GetFocus(), back);
        if (next && next != GetFocus()) {
          SetFocus(next);
          // An arrow key in a radio group selects as well as moves, so the click follows the
          // focus.
          if (DialogCode(next) & DLGC_RADIOBUTTON) SendMessage(next, BM_CLICK, 0, 0);
        }
        return true;
      }
      case VK_RETURN: {
        if (code & DLGC_WANTALLKEYS) break;
        const HWND focus = GetFocus();
        // Enter presses the push button that has the focus; from any other control it presses the
        // dialog's default button.
        ClickCommand(dialog, focus && IsChild(dialog, focus) && IsPushButton(focus) ? GetDlgCtrlID(focus) : DefaultId(dialog));
        return true;
      }
      case VK_ESCAPE:
        if (code & DLGC_WANTALLKEYS) break;
        ClickCommand(dialog, IDCANCEL);
        return true;
      default:
        break;
    }
  } else if (msg->message == WM_CHAR) {
    const LRESULT code = SendMessage(target, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
    const auto c = msg->wParam;
    // Swallows the characters of the navigation keys, which WM_KEYDOWN stands for, so they do not
    // reach a control that did not ask for them.
    if ((c == u'\t' && !(code & DLGC_WANTTAB)) || ((c == u'\r' || c == 0x1B) && !(code & DLGC_WANTALLKEYS)))
      return true;
    // A plain letter works as a mnemonic only while the target takes no characters, otherwise
    // typing in an edit field would press buttons.
    if (!(code & DLGC_WANTCHARS) && c <= 0xFFFF && ActivateMnemonic(dialog, static_cast<char16_t>(c))) return true;
  } else if (msg->message == WM_SYSCHAR) {
    // An Alt key that matches no label is dispatched below, which leaves it to the window's own
    // handling.
    if (msg->wParam <= 0xFFFF && ActivateMnemonic(dialog, static_cast<char16_t>(msg->wParam))) return true;
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return true;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  // A missing control gives 0, which cannot be told apart from a control that answers 0.
  return control ? SendMessage(control, msg, wParam, lParam) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, const char16_t* text) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SetWindowText(control, text ? text : u"") : false;
}

UINT GetDlgItemText(HWND dialog, int id, char16_t* buffer, int maxCount) {
  // Cleared first, so the caller gets an empty string even when the control does not exist.
  if (buffer && maxCount > 0) buffer[0] = 0;
  HWND control = GetDlgItem(dialog, id);
  return control ? static_cast<UINT>(GetWindowText(control, buffer, maxCount)) : 0;
}

std::u16string GetDlgItemTextString(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  return control ? GetWindowTextString(control) : std::u16string();
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  const std::string digits =
      isSigned ? std::to_string(static_cast<std::int32_t>(value)) : std::to_string(value);
  // The digits and the minus sign are ASCII, so each char widens directly to UTF-16. The value
  // 0xFFFFFFFF is written as -1 when signed and as 4294967295 when not.
  return SetDlgItemText(dialog, id, std::u16string(digits.begin(), digits.end()).c_str());
}

// Accepts blanks, an optional sign when signed, digits and blanks, and nothing else. Failures
// return 0 with translated false, so only that flag separates them from a real zero.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = false;
  const std::u16string text = GetDlgItemTextString(dialog, id);
  std::size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = false;
  if (isSigned && i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  const std::size_t digitsStart = i;
  std::uint64_t v = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    v = v * 10 + static_cast<std::uint64_t>(text[i] - u'0');
    // Checked after every digit, so the 64-bit value cannot overflow however long the text is.
    if (v > 0xFFFFFFFFull) return 0;
  }
  // Rejects empty text, a lone sign, and a sign in unsigned mode, where it is not skipped above.
  if (i == digitsStart) return 0;
  while (i < text.size() && text[i] == u' ') ++i;
  if (i != text.size()) return 0;
  // The negative side reaches one further: -2147483648 is accepted, 2147483648 is not.
  if (isSigned && v > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
  if (translated) *translated = true;
  // A negative number comes back as its two's complement bits, so -5 is 0xFFFFFFFB and the caller
  // casts it to int.
  return negative ? static_cast<UINT>(-static_cast<std::int64_t>(v)) : static_cast<UINT>(v);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return false;
  SendMessage(control, BM_SETCHECK, check, 0);
  return true;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  // A missing button reads as 0, the same as BST_UNCHECKED.
  return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  // Both ends of the range are included and ids without a control are skipped. A checkId outside
  // the range clears every button in it.
  for (int id = firstId; id <= lastId; ++id)
    if (HWND control = GetDlgItem(dialog, id)) SendMessage(control, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
  return true;
}

}  // namespace os
