// Date and time texts by pictures, with fixed English names so that texts
// read back the same on every machine.

#include "core/datetime.h"

#include <algorithm>
#include <ctime>
#include <string>

namespace os {

namespace {

// Turns a SYSTEMTIME into text and checks its ranges. Both formatters take the given time or read
// the local clock, and refuse values out of range before a table is indexed. Expand then walks the
// picture while a lambda writes the fields it knows, and CopyResult decides whether the finished
// text is measured, refused or written. The weekday is worked out from the date, so wDayOfWeek has
// no influence on the text.
constexpr const char16_t* kMonths[12] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                         u"July",    u"August",   u"September", u"October", u"November", u"December"};
constexpr const char16_t* kDays[7] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};

// Sakamoto's rule: 0 = Sunday.
int DayOfWeek(int y, int m, int d) {
  static constexpr int kOffset[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count as months 13 and 14 of the year before, which puts the leap day
  // last. For 2024-02-29 y becomes 2023: 2023 + 505 - 20 + 5 + 3 + 29 = 2545, and 2545 % 7 = 4, a
  // Thursday.
  if (m < 3) y -= 1;
  return (y + y / 4 - y / 100 + y / 400 + kOffset[m - 1] + d) % 7;
}

// `digits` is a least width, not a limit: 7 with 2 gives "07", 12 with 1 gives "12".
void AppendNumber(std::u16string& out, int value, int digits) {
  std::u16string d;
  // The body runs once even for 0, which would otherwise give no digit.
  do {
    d.insert(d.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value > 0);
  while (static_cast<int>(d.size()) < digits) d.insert(d.begin(), u'0');
  out += d;
}

// Expands a picture: each run of one pattern letter goes to `field` with its
// length; quoted text is copied; other characters stand for themselves.
template <class Field>
std::u16string Expand(const char16_t* picture, Field field) {
  std::u16string out;
  for (const char16_t* p = picture; *p;) {
    if (*p == u'\'') {
      ++p;
      // Two quotes outside quoted text give one quote and open nothing.
      if (*p == u'\'') {
        out += u'\'';
        ++p;
        continue;
      }
      // Quoted text ends at a single quote or at the end of the picture; a doubled quote inside
      // gives one, so 'o''clock' becomes o'clock.
      while (*p && !(*p == u'\'' && p[1] != u'\'')) {
        if (*p == u'\'') ++p;
        out += *p++;
      }
      // An unclosed quote has stopped at the NUL, which must not be stepped over.
      if (*p) ++p;
      continue;
    }
    const char16_t c = *p;
    int run = 0;
    while (p[run] == c) ++run;
    if (!field(out, c, run)) out.append(static_cast<std::size_t>(run), c);
    p += run;
  }
  return out;
}

int CopyResult(const std::u16string& text, char16_t* out, int capacity) {
  const int needed = static_cast<int>(text.size()) + 1;
  // Measuring comes before the test of `out`, so a null buffer is fine with capacity 0.
  if (capacity == 0) return needed;
  if (capacity < needed || !out) return 0;
  text.copy(out, text.size());
  out[text.size()] = 0;
  return needed;
}

}  // namespace

int DaysInMonth(int year, int month) {
  static constexpr int kDaysIn[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The clamp keeps the index inside the table: month 0 reads January, 13 December.
  return month == 2 && leap ? 29 : kDaysIn[std::clamp(month, 1, 12) - 1];
}

bool IsValidDate(const SYSTEMTIME& t) {
  return t.wYear >= 1601 && t.wYear <= 30827 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
         t.wDay <= DaysInMonth(t.wYear, t.wMonth);
}

bool IsValidTime(const SYSTEMTIME& t) { return t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60; }

void GetLocalTime(SYSTEMTIME* time) {
  if (!time) return;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  time->wYear = static_cast<WORD>(local.tm_year + 1900);
  time->wMonth = static_cast<WORD>(local.tm_mon + 1);
  time->wDayOfWeek = static_cast<WORD>(local.tm_wday);
  time->wDay = static_cast<WORD>(local.tm_mday);
  time->wHour = static_cast<WORD>(local.tm_hour);
  time->wMinute = static_cast<WORD>(local.tm_min);
  // tm_sec can be 60 in a leap second, which IsValidTime would refuse.
  time->wSecond = static_cast<WORD>(std::min(local.tm_sec, 59));
  time->wMilliseconds = 0;
}

int GetDateFormat(DWORD, DWORD flags, const SYSTEMTIME* time, const char16_t* picture, char16_t* out, int capacity) {
  if (capacity < 0) return 0;
  SYSTEMTIME t;
  if (time) t = *time;
  else GetLocalTime(&t);
  if (!IsValidDate(t)) return 0;
  if (!picture) picture = (flags & DATE_LONGDATE) ? u"dddd, MMMM d, yyyy" : u"M/d/yyyy";
  const std::u16string text = Expand(picture, [&t](std::u16string& s, char16_t c, int run) {
    switch (c) {
      case u'd':
        if (run <= 2) AppendNumber(s, t.wDay, run);
        else s += run == 3 ? std::u16string(kDays[DayOfWeek(t.wYear, t.wMonth, t.wDay)], 3)
                           : std::u16string(kDays[DayOfWeek(t.wYear, t.wMonth, t.wDay)]);
        return true;
      case u'M':
        if (run <= 2) AppendNumber(s, t.wMonth, run);
        else s += run == 3 ? std::u16string(kMonths[t.wMonth - 1], 3) : std::u16string(kMonths[t.wMonth - 1]);
        return true;
      case u'y':
        // 2005 gives "5" for y and "05" for yy; three or more letters give the whole year, at
        // least four digits wide.
        if (run <= 2) AppendNumber(s, t.wYear % 100, run);
        else AppendNumber(s, t.wYear, 4);
        return true;
      default: return false;
    }
  });
  return CopyResult(text, out, capacity);
}

int GetTimeFormat(DWORD, DWORD, const SYSTEMTIME* time, const char16_t* picture, char16_t* out, int capacity) {
  if (capacity < 0) return 0;
  SYSTEMTIME t;
  if (time) t = *time;
  else GetLocalTime(&t);
  // Only the time fields are tested, so the date may be left at zero.
  if (!IsValidTime(t)) return 0;
  if (!picture) picture = u"h:mm:ss tt";
  const std::u16string text = Expand(picture, [&t](std::u16string& s, char16_t c, int run) {
    const int digits = std::min(run, 2);
    switch (c) {
      // Hours 0 and 12 both show as 12, and 13 as 1.
      case u'h': AppendNumber(s, t.wHour % 12 == 0 ? 12 : t.wHour % 12, digits); return true;
      case u'H': AppendNumber(s, t.wHour, digits); return true;
      case u'm': AppendNumber(s, t.wMinute, digits); return true;
      case u's': AppendNumber(s, t.wSecond, digits); return true;
      case u't': s += run == 1 ? (t.wHour < 12 ? u"A" : u"P") : (t.wHour < 12 ? u"AM" : u"PM"); return true;
      default: return false;
    }
  });
  return CopyResult(text, out, capacity);
}

}  // namespace os
