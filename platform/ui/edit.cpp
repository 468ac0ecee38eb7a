// "EDIT": single- and multi-line edits, read-only or not. The text is the
// window text; setting it (WM_SETTEXT) and every change by typing or
// EM_REPLACESEL send EN_UPDATE and EN_CHANGE synchronously. Lines of a
// multi-line text are separated by "\r\n". The clipboard keys are those of
// Win32 edits: Ctrl+C and Ctrl+Insert copy, Ctrl+X and Shift+Delete cut,
// Ctrl+V and Shift+Insert paste, Ctrl+A selects all, Ctrl+Z undoes.

#include <algorithm>
#include <cstring>

#include "sys/clipboard.h"
#include "ui/standard_controls.h"

namespace os::ui {

Edit::Edit(HWND hwnd, const CREATESTRUCT& cs) : Control(hwnd, cs) {}

LRESULT Edit::DialogCode() const {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  if (Multiline() && (Style() & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
  return code;
}

std::u16string Edit::Filter(std::u16string_view typed) const {
  std::u16string out;
  for (char16_t c : typed) {
    if ((Style() & ES_NUMBER) && (c < u'0' || c > u'9')) continue;
    if ((Style() & ES_UPPERCASE) && c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    if ((Style() & ES_LOWERCASE) && c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    if (!Multiline() && (c == u'\r' || c == u'\n')) continue;
    out += c;
  }
  return out;
}

void Edit::SetText(std::u16string text, bool notify) {
  DefWindowProc(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  selStart_ = selEnd_ = std::min(selEnd_, text.size());
  Changed();
  if (notify) {
    Command(EN_UPDATE);
    Command(EN_CHANGE);
  }
}

void Edit::ReplaceSelection(std::u16string_view typed, bool byUser) {
  std::u16string text = Text();
  const std::size_t a = std::min({selStart_, selEnd_, text.size()});
  const std::size_t b = std::min(std::max(selStart_, selEnd_), text.size());
  std::u16string insert = byUser ? Filter(typed) : std::u16string(typed);
  const std::size_t room = limit_ > text.size() - (b - a) ? limit_ - (text.size() - (b - a)) : 0;
  const bool cut = insert.size() > room;
  if (cut) insert.resize(room);
  if (insert.empty() && a == b) {
    if (cut) Command(EN_MAXTEXT);
    return;
  }
  undo_ = text;
  canUndo_ = true;
  text.replace(a, b - a, insert);
  selStart_ = selEnd_ = a + insert.size();
  modified_ = true;
  SetText(std::move(text), true);
  if (cut) Command(EN_MAXTEXT);
}

void Edit::UserSetText(std::u16string_view text) {
  selStart_ = 0;
  selEnd_ = Text().size();
  ReplaceSelection(text, true);
}

void Edit::CopySelection() const {
  const std::u16string text = Text();
  const std::size_t a = std::min({selStart_, selEnd_, text.size()});
  const std::size_t b = std::min(std::max(selStart_, selEnd_), text.size());
  if (a == b || !OpenClipboard(hwnd_)) return;
  const std::u16string piece = text.substr(a, b - a);
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, piece.c_str(), (piece.size() + 1) * sizeof(char16_t));
  CloseClipboard();
}

void Edit::Paste() {
  if (ReadOnly() || !OpenClipboard(hwnd_)) return;
  const auto bytes = GetClipboardData(CF_UNICODETEXT);
  CloseClipboard();
  if (!bytes) return;
  std::u16string text(bytes->size() / sizeof(char16_t), u'\0');
  if (!text.empty()) std::memcpy(text.data(), bytes->data(), text.size() * sizeof(char16_t));
  text.resize(std::min(text.size(), text.find(u'\0')));
  if (Multiline()) {
    // Lines of a multi-line text end in "\r\n", whatever the clipboard's text uses.
    std::u16string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
      if (text[i] == u'\r' || text[i] == u'\n') lines += u"\r\n";
      else lines += text[i];
    }
    text = std::move(lines);
  } else {
    // A single-line edit takes the first line.
    text.resize(std::min(text.size(), text.find_first_of(u"\r\n")));
  }
  ReplaceSelection(text, true);
}

std::vector<std::size_t> Edit::LineStarts() const {
  const std::u16string text = Text();
  std::vector<std::size_t> starts{0};
  if (!Multiline()) return starts;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == u'\n') starts.push_back(i + 1);
  return starts;
}

bool Edit::TakeSelectionToShow(std::size_t& start, std::size_t& end) {
  if (!selectionToShow_) return false;
  selectionToShow_ = false;
  const std::size_t n = Text().size();
  start = std::min(selStart_, n);
  end = std::min(selEnd_, n);
  return true;
}

LRESULT Edit::Proc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SETTEXT: {
      std::u16string text = FromBuffer(lp);
      if (text.size() > limit_) text.resize(limit_);
      selStart_ = selEnd_ = 0;
      modified_ = false;
      canUndo_ = false;
      SetText(std::move(text), true);
      return true;
    }
    case EM_GETSEL: {
      const auto a = static_cast<DWORD>(std::min(selStart_, selEnd_));
      const auto b = static_cast<DWORD>(std::max(selStart_, selEnd_));
      if (auto* p = reinterpret_cast<DWORD*>(wp)) *p = a;
      if (auto* p = reinterpret_cast<DWORD*>(lp)) *p = b;
      return MAKELPARAM(static_cast<int>(std::min<DWORD>(a, 0xFFFF)), static_cast<int>(std::min<DWORD>(b, 0xFFFF)));
    }
    case EM_SETSEL: {
      const std::size_t n = Text().size();
      const auto start = static_cast<std::int64_t>(static_cast<std::int32_t>(wp));
      const auto end = static_cast<std::int64_t>(static_cast<std::int32_t>(lp));
      if (start < 0) {
        selStart_ = selEnd_;
      } else {
        selStart_ = std::min<std::size_t>(static_cast<std::size_t>(start), n);
        selEnd_ = end < 0 ? n : std::min<std::size_t>(static_cast<std::size_t>(end), n);
      }
      selectionToShow_ = true;
      if (view) view->Sync();
      return 0;
    }
    case EM_REPLACESEL:
      ReplaceSelection(FromBuffer(lp), false);
      if (!wp) canUndo_ = false;
      return 0;
    case EM_LIMITTEXT:
      limit_ = wp == 0 ? 0x7FFFFFFE : static_cast<std::size_t>(wp);
      if (view) view->Sync();
      return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(limit_);
    case EM_GETMODIFY: return modified_;
    case EM_SETMODIFY: modified_ = wp != 0; return 0;
    case EM_SETREADONLY: {
      const DWORD style = wp ? (Style() | ES_READONLY) : (Style() & ~ES_READONLY);
      SetWindowLongPtr(hwnd_, GWL_STYLE, static_cast<LONG_PTR>(style));
      Changed();
      return true;
    }
    case EM_CANUNDO: return canUndo_;
    case EM_EMPTYUNDOBUFFER: canUndo_ = false; return 0;
    case EM_UNDO:
    case WM_UNDO:
      if (!canUndo_) return false;
      {
        std::u16string old = undo_;
        undo_ = Text();
        modified_ = true;
        SetText(std::move(old), true);
      }
      return true;
    case EM_GETLINECOUNT: return static_cast<LRESULT>(LineStarts().size());
    case EM_LINEINDEX: {
      const auto starts = LineStarts();
      std::int64_t line = static_cast<std::int32_t>(wp);
      if (line < 0) line = static_cast<std::int64_t>(SendMessage(hwnd_, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0));
      return line < static_cast<std::int64_t>(starts.size()) ? static_cast<LRESULT>(starts[static_cast<std::size_t>(line)]) : -1;
    }
    case EM_LINEFROMCHAR: {
      const auto starts = LineStarts();
      const std::size_t at = static_cast<std::int32_t>(wp) < 0 ? selStart_ : static_cast<std::size_t>(wp);
      return static_cast<LRESULT>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin() - 1);
    }
    case EM_LINELENGTH: {
      const std::u16string text = Text();
      const auto starts = LineStarts();
      const std::size_t at = static_cast<std::int32_t>(wp) < 0 ? selStart_ : std::min<std::size_t>(wp, text.size());
      const std::size_t line = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin() - 1);
      std::size_t end = line + 1 < starts.size() ? starts[line + 1] - 1 : text.size();
      if (end > starts[line] && end <= text.size() && end > 0 && text[end - 1] == u'\r') --end;
      return static_cast<LRESULT>(end - starts[line]);
    }
    case EM_GETLINE: {
      // The buffer's first character holds its capacity; no NUL is added.
      auto* buffer = reinterpret_cast<char16_t*>(lp);
      const auto starts = LineStarts();
      if (!buffer || wp >= starts.size()) return 0;
      const std::size_t capacity = buffer[0];
      const std::u16string text = Text();
      std::size_t end = wp + 1 < starts.size() ? starts[wp + 1] - 1 : text.size();
      if (end > starts[wp] && text[end - 1] == u'\r') --end;
      const std::size_t n = std::min(capacity, end - starts[wp]);
      std::copy_n(text.data() + starts[wp], n, buffer);
      return static_cast<LRESULT>(n);
    }
    case EM_GETFIRSTVISIBLELINE: return firstLine_;
    case EM_LINESCROLL:
      firstLine_ = std::clamp(firstLine_ + static_cast<int>(static_cast<std::int32_t>(lp)), 0,
                              static_cast<int>(LineStarts().size()) - 1);
      InvalidateRect(hwnd_, nullptr, true);
      return true;
    case EM_SCROLLCARET: return true;
    case EM_GETRECT:
      if (auto* r = reinterpret_cast<Rect*>(lp)) {
        GetClientRect(hwnd_, r);
        r->left += 1;
        r->right -= 1;
      }
      return 0;
    case WM_CHAR: {
      const auto c = static_cast<char16_t>(wp);
      switch (c) {
        case 0x01: SendMessage(hwnd_, EM_SETSEL, 0, -1); return 0;  // Ctrl+A
        case 0x03: SendMessage(hwnd_, WM_COPY, 0, 0); return 0;     // Ctrl+C
        case 0x18: SendMessage(hwnd_, WM_CUT, 0, 0); return 0;      // Ctrl+X
        case 0x16: SendMessage(hwnd_, WM_PASTE, 0, 0); return 0;    // Ctrl+V
        case 0x1A: SendMessage(hwnd_, WM_UNDO, 0, 0); return 0;     // Ctrl+Z
        default: break;
      }
      if (ReadOnly()) return 0;
      if (c == u'\b') {
        if (selStart_ == selEnd_ && selStart_ > 0) --selStart_;
        ReplaceSelection(u"", true);
      } else if (c == u'\r') {
        if (Multiline()) ReplaceSelection(u"\r\n", true);
      } else if (c >= 0x20) {
        ReplaceSelection(std::u16string(1, c), true);
      }
      return 0;
    }
    case WM_KEYDOWN: {
      const std::size_t n = Text().size();
      const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
      const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
      if (wp == VK_DELETE && shift && !ctrl) {
        SendMessage(hwnd_, WM_CUT, 0, 0);
        return 0;
      }
      if (wp == VK_INSERT && (shift || ctrl)) {
        SendMessage(hwnd_, shift ? WM_PASTE : WM_COPY, 0, 0);
        return 0;
      }
      std::size_t caret = selEnd_;
      switch (wp) {
        case VK_LEFT: caret = caret > 0 ? caret - 1 : 0; break;
        case VK_RIGHT: caret = std::min(caret + 1, n); break;
        case VK_HOME: caret = 0; break;
        case VK_END: caret = n; break;
        case VK_DELETE:
          if (!ReadOnly()) {
            if (selStart_ == selEnd_) selEnd_ = std::min(selEnd_ + 1, n);
            ReplaceSelection(u"", true);
          }
          return 0;
        default: return 0;
      }
      selEnd_ = caret;
      if (!shift) selStart_ = caret;
      if (view) view->Sync();
      return 0;
    }
    case WM_LBUTTONDOWN:
      SetFocus(hwnd_);
      return 0;
    case WM_SETFOCUS:
      Command(EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      Command(EN_KILLFOCUS);
      return 0;
    case WM_CLEAR:
      if (!ReadOnly()) ReplaceSelection(u"", true);
      return 0;
    case WM_COPY:
      CopySelection();
      return 0;
    case WM_CUT:
      if (ReadOnly()) return 0;
      CopySelection();
      ReplaceSelection(u"", true);
      return 0;
    case WM_PASTE:
      Paste();
      return 0;
    default:
      return Control::Proc(msg, wp, lp);
  }
}

void Edit::OnViewInput(ViewEvent e, LPARAM) {
  if (e == ViewEvent::TextEdited) {
    std::u16string text = TakePendingText();
    if (ReadOnly()) {
      if (view) view->Sync();
      return;
    }
    text = Filter(text);
    if (text.size() > limit_) text.resize(limit_);
    if (text == Text()) return;
    undo_ = Text();
    canUndo_ = true;
    modified_ = true;
    selStart_ = selEnd_ = text.size();
    SetText(std::move(text), true);
  } else if (e == ViewEvent::Focused && GetFocus() != hwnd_) {
    SetFocus(hwnd_);
  }
}

void Edit::Paint(Dc& dc, const Rect& client) {
  const bool enabled = IsWindowEnabled(hwnd_) != 0;
  COLORREF text = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
  COLORREF back = GetSysColor(enabled && !ReadOnly() ? COLOR_WINDOW : COLOR_BTNFACE);
  QueryControlColors(*this, ReadOnly() || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, &text, &back);
  FillSolid(dc, client, back);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(text);
  Rect r{client.left + 2, client.top + 1, client.right - 2, client.bottom - 1};
  std::u16string shown = Text();
  if (Multiline()) {
    std::erase(shown, u'\r');
    const auto starts = LineStarts();
    if (firstLine_ > 0 && static_cast<std::size_t>(firstLine_) < starts.size()) {
      std::size_t skip = 0;
      for (int i = 0; i < firstLine_; ++i) skip = shown.find(u'\n', skip) + 1;
      shown.erase(0, skip);
    }
  }
  const UINT align = (Style() & ES_CENTER) ? DT_CENTER : (Style() & ES_RIGHT) ? DT_RIGHT : DT_LEFT;
  dc.DrawText(shown.c_str(), static_cast<int>(shown.size()), &r,
              align | DT_NOPREFIX | (Multiline() ? 0u : DT_SINGLELINE | DT_VCENTER));
}

LRESULT EditProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<Edit>(h, m, w, l); }

}  // namespace os::ui
