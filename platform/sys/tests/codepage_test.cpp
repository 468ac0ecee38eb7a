// The system code page: Windows-1252 in both directions, UTF-8, and Win32's
// buffer-size conventions.

#include <gtest/gtest.h>

#include <string>

#include "sys/codepage.h"
#include "sys/error.h"

namespace os {
namespace {

// One unit per byte is enough for both code pages used here, as even 4 UTF-8 bytes give 2 units.
// The extra unit keeps the output size above 0, which would ask for the size instead. A failed
// conversion returns 0 and so gives an empty string.
std::u16string Decode(UINT cp, const std::string& bytes, DWORD flags = 0) {
  std::u16string out(bytes.size() + 1, u'\0');
  const int n = MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int>(bytes.size()), out.data(),
                                    static_cast<int>(out.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

TEST(CodePage, TheSystemPageIsWindows1252) {
  EXPECT_EQ(GetACP(), 1252u);
  // The bytes 81, 8D, 8F, 90 and 9D have no character in Windows-1252 and map to the control
  // character of the same number, so they also survive the way back.
  const struct {
    unsigned char byte;
    char16_t unit;
  } cases[] = {{0x41, u'A'}, {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160}, {0x8D, 0x008D}, {0x8F, 0x008F},
               {0x90, 0x0090}, {0x96, 0x2013}, {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xB0, 0x00B0},
               {0xE9, 0x00E9}, {0xFF, 0x00FF}};
  for (const auto& c : cases) {
    const std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(Decode(CP_ACP, byte), std::u16string(1, c.unit)) << int(c.byte);
    char back = 0;
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, &c.unit, 1, &back, 1, nullptr, nullptr), 1);
    EXPECT_EQ(static_cast<unsigned char>(back), c.byte);
  }
}

TEST(CodePage, CharactersWithoutAByteBecomeTheDefault) {
  // Five units but four characters: the emoji takes two units and yields a single default
  // character.
  const std::u16string text = u"a\u4E2D\U0001F600b";
  char out[8] = {};
  BOOL used = false;
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out, 8, nullptr, &used), 4);
  EXPECT_EQ(std::string(out, 4), "a??b");  // the surrogate pair is one character
  EXPECT_TRUE(used);
  // Two units are converted this time, and the caller's "#" replaces the usual "?".
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text.data(), 2, out, 8, "#", &used), 2);
  EXPECT_EQ(std::string(out, 2), "a#");
}

TEST(CodePage, Utf8WithAndWithoutTheStrictFlag) {
  EXPECT_EQ(Decode(CP_UTF8, "\xC3\xA9t\xC3\xA9"), u"été");
  EXPECT_EQ(Decode(CP_UTF8, "a\xC3"), u"a\uFFFD");
  EXPECT_EQ(Decode(CP_UTF8, "\xED\xA0\x80"), u"\uFFFD");  // an encoded surrogate
  EXPECT_EQ(Decode(CP_UTF8, "\xC0\xAF"), u"\uFFFD");      // an overlong form
  SetLastError(0);
  // The strict flag fails the whole conversion, so even the valid "a" before the cut sequence is
  // not returned.
  EXPECT_EQ(Decode(CP_UTF8, "a\xC3", MB_ERR_INVALID_CHARS), u"");
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
  const std::u16string emoji = u"\U0001F600";
  char out[8];
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, emoji.data(), 2, out, 8, nullptr, nullptr), 4);
  EXPECT_EQ(std::string(out, 4), "\xF0\x9F\x98\x80");
}

TEST(CodePage, SizesFollowWin32) {
  // -1 includes the terminator; an output size of 0 asks for the size.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
  char16_t small[2];
  SetLastError(0);
  // Four units are needed and two are there: the call fails rather than cutting the text.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, small, 2), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  char16_t wide[4];
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 4), 4);
  EXPECT_EQ(std::u16string(wide), u"abc");
  // Two bytes for é and one for the terminator.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9", -1, nullptr, 0, nullptr, nullptr), 3);
  // Code page 437 is not supported and is refused as a bad parameter.
  EXPECT_EQ(MultiByteToWideChar(437, 0, "a", 1, wide, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, 1, wide, 4), 0);
}

}  // namespace
}  // namespace os
