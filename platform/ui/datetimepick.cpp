// "SysDateTimePick32": one SYSTEMTIME shown as a short date, a long date or
// a time (DTS_TIMEFORMAT), in the texts GetDateFormat and GetTimeFormat
// write. It starts at the local time now. Left and Right choose a field, Up
// and Down step it (wrapping within its range); each user change sends
// DTN_DATETIMECHANGE.

#include "ui/standard_controls.h"

namespace os::ui {

namespace {

// Brings v back into lo..hi, both ends included. C++ % keeps the sign of a negative operand, so
// the span is added and the remainder taken again: stepping hour 0 down gives -1 % 24 = -1, then
// 23. Stepping month 12 up gives lo + 12 % 12 = 1.
int Wrap(int v, int lo, int hi) { return lo + ((v - lo) % (hi - lo + 1) + (hi - lo + 1)) % (hi - lo + 1); }

}  // namespace

DateTimePick::DateTimePick(HWND hwnd, const CREATESTRUCT& cs) : Control(hwnd, cs) { GetLocalTime(&time_); }

// Painting and WM_GETTEXT both use this, so they agree. The zeroed buffer yields an empty string
// if formatting fails.
std::u16string DateTimePick::Shown() const {
  char16_t text[64] = {};
  if (TimeFormat()) GetTimeFormat(LOCALE_USER_DEFAULT, 0, &time_, nullptr, text, 64);
  else GetDateFormat(LOCALE_USER_DEFAULT, (Style() & DTS_LONGDATEFORMAT) ? DATE_LONGDATE : DATE_SHORTDATE, &time_,
                     nullptr, text, 64);
  return text;
}

// Common end of key steps and view edits. Both date and time must be valid, whichever is shown, or
// the old value stays and no notification goes out. time_ is stored before Notify, so a parent
// that queries the control while handling it reads the new value.
void DateTimePick::UserSetTime(const SYSTEMTIME& time) {
  if (!IsValidDate(time) || !IsValidTime(time)) return;
  time_ = time;
  Changed();
  NMDATETIMECHANGE change;
  change.st = time_;
  Notify(change.hdr, DTN_DATETIMECHANGE);
}

// field_ counts hour, minute, second, half-day or month, day, year, whatever order the locale's
// text uses.
void DateTimePick::Step(int delta) {
  SYSTEMTIME t = time_;
  if (TimeFormat()) {
    switch (field_) {
      case 0: t.wHour = static_cast<WORD>(Wrap(t.wHour + delta, 0, 23)); break;
      case 1: t.wMinute = static_cast<WORD>(Wrap(t.wMinute + delta, 0, 59)); break;
      case 2: t.wSecond = static_cast<WORD>(Wrap(t.wSecond + delta, 0, 59)); break;
      // Moving 12 hours swaps the half of the day, so both directions do the same: 15 becomes 3,
      // and 3 becomes 15.
      default: t.wHour = static_cast<WORD>((t.wHour + 12) % 24); break;
    }
  } else {
    switch (field_) {
      case 0: t.wMonth = static_cast<WORD>(Wrap(t.wMonth + delta, 1, 12)); break;
      case 1: t.wDay = static_cast<WORD>(Wrap(t.wDay + delta, 1, DaysInMonth(t.wYear, t.wMonth))); break;
      // Unlike the other fields, the year stops at its limits.
      default: t.wYear = static_cast<WORD>(std::clamp(t.wYear + delta, 1601, 9999)); break;
    }
    // A new month or year can be too short for the day: January 31 stepped up becomes February 28
    // or 29. Without this, UserSetTime would reject the date and the step would be lost.
    t.wDay = static_cast<WORD>(std::min<int>(t.wDay, DaysInMonth(t.wYear, t.wMonth)));
  }
  UserSetTime(t);
}

LRESULT DateTimePick::Proc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case DTM_GETSYSTEMTIME:
      if (auto* out = reinterpret_cast<SYSTEMTIME*>(lp)) *out = time_;
      return static_cast<LRESULT>(GDT_VALID);
    case DTM_SETSYSTEMTIME: {
      const auto* in = reinterpret_cast<const SYSTEMTIME*>(lp);
      // GDT_NONE is refused, so the control always holds a time.
      if (wp != GDT_VALID || !in) return 0;
      // The picker checks only what it shows; the other fields are kept.
      if (TimeFormat() ? !IsValidTime(*in) : !IsValidDate(*in)) return 0;
      time_ = *in;
      // An invalid half that isn't shown gets a default, since UserSetTime checks both halves and
      // would otherwise refuse later steps. Setting by message sends no DTN_DATETIMECHANGE.
      if (!IsValidDate(time_)) time_.wYear = 1601, time_.wMonth = 1, time_.wDay = 1;
      if (!IsValidTime(time_)) time_.wHour = time_.wMinute = time_.wSecond = 0;
      Changed();
      return 1;
    }
    case WM_GETTEXT: return CopyOut(Shown(), reinterpret_cast<char16_t*>(lp), static_cast<std::size_t>(wp));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(Shown().size());
    case WM_KEYDOWN: {
      const int fields = TimeFormat() ? 4 : 3;
      switch (wp) {
        // Adding fields - 1 moves back one without going negative: from 0 of 3, (0 + 2) % 3 = 2.
        case VK_LEFT: field_ = (field_ + fields - 1) % fields; Changed(); break;
        case VK_RIGHT: field_ = (field_ + 1) % fields; Changed(); break;
        case VK_UP: Step(1); break;
        case VK_DOWN: Step(-1); break;
        default: break;
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
      SetFocus(hwnd_);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Changed();
      return 0;
    default:
      return Control::Proc(msg, wp, lp);
  }
}

void DateTimePick::OnViewInput(ViewEvent e, LPARAM) {
  if (e == ViewEvent::Focused) {
    if (GetFocus() != hwnd_) SetFocus(hwnd_);
    return;
  }
  if (e != ViewEvent::TextEdited) return;
  // The view reports "yyyy-MM-dd HH:mm:ss".
  const std::u16string t = TakePendingText();
  if (t.size() != 19) return;
  // Reads n digits from a fixed offset; separators are skipped, not checked. Ranges are left to
  // UserSetTime.
  auto num = [&t](std::size_t at, std::size_t n) {
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (t[i] - u'0');
    return v;
  };
  // Starting from time_ keeps the members the text doesn't carry, such as milliseconds.
  SYSTEMTIME s = time_;
  s.wYear = static_cast<WORD>(num(0, 4));
  s.wMonth = static_cast<WORD>(num(5, 2));
  s.wDay = static_cast<WORD>(num(8, 2));
  s.wHour = static_cast<WORD>(num(11, 2));
  s.wMinute = static_cast<WORD>(num(14, 2));
  s.wSecond = static_cast<WORD>(num(17, 2));
  UserSetTime(s);
}

void DateTimePick::Paint(Dc& dc, const Rect& client) {
  FillSolid(dc, client, GetSysColor(COLOR_WINDOW));
  DrawEdge3d(dc, client, true);
  dc.SelectObject(ControlFont(*this));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(IsWindowEnabled(hwnd_) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  const std::u16string text = Shown();
  Rect r{client.left + 3, client.top, client.right - 2, client.bottom};
  dc.DrawText(text.c_str(), static_cast<int>(text.size()), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

LRESULT DateTimePickProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<DateTimePick>(h, m, w, l); }

}  // namespace os::ui
