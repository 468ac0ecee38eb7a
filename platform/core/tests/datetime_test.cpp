// Date and time texts: the fixed pictures, the pattern letters, quoted text,
// invalid times and short buffers.

#include <gtest/gtest.h>

#include <string>

#include "core/datetime.h"

namespace os {
namespace {

// Values outside the calendar are stored as given, so a test can build an invalid date. The
// weekday is not set here, so the names expected below have to come from the date itself.
SYSTEMTIME At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  SYSTEMTIME t;
  t.wYear = static_cast<WORD>(y);
  t.wMonth = static_cast<WORD>(mo);
  t.wDay = static_cast<WORD>(d);
  t.wHour = static_cast<WORD>(h);
  t.wMinute = static_cast<WORD>(mi);
  t.wSecond = static_cast<WORD>(s);
  return t;
}

// A return of 0 becomes "<failed>", a text no expectation holds, so a failed call shows up as a
// plain mismatch.
std::u16string Date(const SYSTEMTIME& t, DWORD flags, const char16_t* picture = nullptr) {
  char16_t out[260] = {};
  return GetDateFormat(LOCALE_USER_DEFAULT, flags, &t, picture, out, 260) ? out : u"<failed>";
}

std::u16string Time(const SYSTEMTIME& t, const char16_t* picture = nullptr) {
  char16_t out[260] = {};
  return GetTimeFormat(LOCALE_USER_DEFAULT, 0, &t, picture, out, 260) ? out : u"<failed>";
}

TEST(DateTimeFormat, PicturesAndFixedFormats) {
  const SYSTEMTIME t = At(2026, 12, 14, 0, 5, 0);
  EXPECT_EQ(Date(t, DATE_SHORTDATE), u"12/14/2026");
  EXPECT_EQ(Date(At(2026, 3, 4), DATE_SHORTDATE), u"3/4/2026");
  EXPECT_EQ(Date(t, DATE_LONGDATE), u"Monday, December 14, 2026");
  EXPECT_EQ(Date(At(2007, 2, 3), 0, u"dd.MM.yy ddd MMM yyyy"), u"03.02.07 Sat Feb 2007");
  // Quoted text is copied, so the D of 'Day' is no pattern letter. A doubled quote stands for one
  // quote, inside quoted text (o'clock) as well as alone at the end.
  EXPECT_EQ(Date(t, 0, u"'Day' d 'o''clock' ''"), u"Day 14 o'clock '");

  const char16_t* picture = u"hh':'mm':'ss tt";
  // On the 12-hour clock hour 0 is written 12 AM, and hour 12 stays 12 PM.
  EXPECT_EQ(Time(t, picture), u"12:05:00 AM");
  EXPECT_EQ(Time(At(2026, 1, 1, 13, 5, 9), picture), u"01:05:09 PM");
  EXPECT_EQ(Time(At(2026, 1, 1, 12, 30, 0), picture), u"12:30:00 PM");
  EXPECT_EQ(Time(At(2026, 1, 1, 13, 5, 9)), u"1:05:09 PM");
  EXPECT_EQ(Time(At(2026, 1, 1, 9, 7, 3), u"HH:m:s t"), u"09:7:3 A");
  EXPECT_EQ(Time(At(0, 0, 0, 9, 7, 3), u"HH"), u"09") << "a time ignores the date";
}

TEST(DateTimeFormat, InvalidValuesAndShortBuffersFail) {
  char16_t out[8] = {};
  const SYSTEMTIME bad[] = {At(2026, 2, 29), At(2026, 13, 1), At(2026, 0, 1), At(1500, 1, 1), At(2026, 4, 31)};
  for (const SYSTEMTIME& t : bad) EXPECT_EQ(GetDateFormat(0, DATE_SHORTDATE, &t, nullptr, out, 8), 0);
  const SYSTEMTIME leap = At(2024, 2, 29);
  // The result counts the NUL: two digits and the NUL make 3.
  EXPECT_EQ(GetDateFormat(0, 0, &leap, u"d", out, 8), 3);
  EXPECT_EQ(std::u16string(out), u"29");
  const SYSTEMTIME late = At(2026, 1, 1, 24, 0, 0);
  EXPECT_EQ(GetTimeFormat(0, 0, &late, nullptr, out, 8), 0);

  const SYSTEMTIME t = At(2026, 12, 14);
  // A size of 0 only asks for the length: "12/14/2026" has 10 characters, and the NUL makes 11.
  EXPECT_EQ(GetDateFormat(0, DATE_SHORTDATE, &t, nullptr, nullptr, 0), 11) << "the count needed, with the NUL";
  EXPECT_EQ(GetDateFormat(0, DATE_SHORTDATE, &t, nullptr, out, 8), 0) << "too small";
  EXPECT_EQ(GetDateFormat(0, DATE_SHORTDATE, &t, nullptr, out, -1), 0);

  SYSTEMTIME now;
  GetLocalTime(&now);
  char16_t today[16] = {};
  EXPECT_GT(GetDateFormat(0, DATE_SHORTDATE, nullptr, nullptr, today, 16), 0) << "null: today";
  EXPECT_GE(now.wYear, 2024);
}

}  // namespace
}  // namespace os
