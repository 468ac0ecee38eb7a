// Calendar time of the local clock and the date and time texts of the
// controls. Every machine formats the same way: the short date is
// "M/d/yyyy", the long date "dddd, MMMM d, yyyy", the time "h:mm:ss tt" with
// the designators "AM" and "PM", whatever the system's locale.
#pragma once

#include "core/types.h"

namespace os {

struct SYSTEMTIME {
  WORD wYear = 0;
  WORD wMonth = 0;  // 1-12
  WORD wDayOfWeek = 0;  // 0 = Sunday
  WORD wDay = 0;
  WORD wHour = 0;
  WORD wMinute = 0;
  WORD wSecond = 0;
  WORD wMilliseconds = 0;
};

inline constexpr DWORD LOCALE_USER_DEFAULT = 0x0400;
inline constexpr DWORD LOCALE_SYSTEM_DEFAULT = 0x0800;
inline constexpr DWORD DATE_SHORTDATE = 0x00000001;
inline constexpr DWORD DATE_LONGDATE = 0x00000002;

// The calendar rules every reader of a SYSTEMTIME applies: years 1601-30827,
// real months and days; hours, minutes and seconds in range.
int DaysInMonth(int year, int month);  // month 1-12
bool IsValidDate(const SYSTEMTIME& t);
bool IsValidTime(const SYSTEMTIME& t);

// The local time now (the day of the week filled in).
void GetLocalTime(SYSTEMTIME* time);

// Formats a date (year, month and day of `time`; null: today) by `picture`
// (d dd ddd dddd, M MM MMM MMMM, y yy yyyy, text in single quotes, '' a
// quote; null: the short or long date by `flags`) into `out` of `capacity`
// characters. The count written with the NUL; with capacity 0 the count
// needed. 0 for an invalid date or a buffer too small.
int GetDateFormat(DWORD locale, DWORD flags, const SYSTEMTIME* time, const char16_t* picture, char16_t* out,
                  int capacity);
// Formats a time (hour, minute and second) by `picture` (h hh H HH, m mm,
// s ss, t tt; null: "h:mm:ss tt"); otherwise as GetDateFormat.
int GetTimeFormat(DWORD locale, DWORD flags, const SYSTEMTIME* time, const char16_t* picture, char16_t* out,
                  int capacity);

}  // namespace os
