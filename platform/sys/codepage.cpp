// Windows-1252 and UTF-8 conversions.

#include "sys/codepage.h"

#include <cstring>
#include <string>
#include <string_view>

#include "sys/error.h"
#include "sys/internal.h"

namespace os {

namespace {

// Windows-1252 bytes 0x80..0x9F; the undefined five map to themselves.
constexpr char16_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Bytes outside 0x80..0x9F already equal their code points; byte 0x80 reads entry 0 and gives
// U+20AC.
char16_t From1252(unsigned char b) { return (b >= 0x80 && b < 0xA0) ? kHigh1252[b - 0x80] : b; }

// The inverse of From1252. U+20AC is found at index 0 and gives byte 0x80, U+0178 at index 31
// gives 0x9F. U+0080 is absent from the table and fails. On failure *out is left unwritten, so the
// caller must supply a byte itself.
bool To1252(char16_t c, char* out) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
    *out = static_cast<char>(c);
    return true;
  }
  for (int i = 0; i < 32; ++i) {
    if (kHigh1252[i] == c) {
      *out = static_cast<char>(0x80 + i);
      return true;
    }
  }
  return false;
}

bool KnownCodePage(UINT cp) { return cp == CP_ACP || cp == CP_WINDOWS_1252 || cp == CP_UTF8; }

// Copies a result into the caller's buffer with Win32's size rules.
template <class Unit, class Text>
int Deliver(const Text& result, Unit* out, int outCount) {
  // The size query comes before the null test, so a caller asking for the size may pass a null
  // buffer.
  if (outCount == 0) return static_cast<int>(result.size());
  // The sign test must precede the cast, which would turn -1 into a huge capacity. A result that
  // does not fit is refused whole, with nothing written.
  if (!out || outCount < 0 || result.size() > static_cast<std::size_t>(outCount)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, result.data(), result.size() * sizeof(Unit));
  return static_cast<int>(result.size());
}

// An encoded U+FFFD in the input counts as valid, since it comes back as the same bytes.
bool ValidUtf8(std::string_view bytes) {
  // Malformed sequences decode to U+FFFD; a text is valid when decoding and
  // encoding give the same bytes back.
  return sys::ToUtf8(sys::FromUtf8(bytes)) == bytes;
}

}  // namespace

UINT GetACP() { return CP_WINDOWS_1252; }

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* bytes, int count, char16_t* out,
                        int outCount) {
  if (!KnownCodePage(codePage) || !bytes || count < -1 || outCount < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // With -1 the terminator is part of the text: "abc" gives n = 4, and the returned count includes
  // the zero. Any other count is taken as given, zeros inside the text included.
  const std::size_t n = count == -1 ? std::strlen(bytes) + 1 : static_cast<std::size_t>(count);
  const std::string_view in(bytes, n);
  std::u16string result;
  if (codePage == CP_UTF8) {
    // The flag matters for UTF-8 alone, as every Windows-1252 byte has a mapping.
    if ((flags & MB_ERR_INVALID_CHARS) && !ValidUtf8(in)) {
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
      return 0;
    }
    result = sys::FromUtf8(in);
  } else {
    result.reserve(n);
    for (const char c : in) result += From1252(static_cast<unsigned char>(c));
  }
  return Deliver(result, out, outCount);
}

int WideCharToMultiByte(UINT codePage, DWORD, const char16_t* text, int count, char* out,
                        int outBytes, const char* defaultChar, BOOL* usedDefault) {
  // Cleared before the arguments are checked, so the caller reads a defined value even after a
  // failure. The UTF-8 branch leaves it false.
  if (usedDefault) *usedDefault = false;
  if (!KnownCodePage(codePage) || !text || count < -1 || outBytes < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::size_t n = 0;
  if (count == -1) {
    while (text[n]) ++n;
    ++n;
  } else {
    n = static_cast<std::size_t>(count);
  }
  const std::u16string_view in(text, n);
  std::string result;
  if (codePage == CP_UTF8) {
    result = sys::ToUtf8(in);
  } else {
    const char fallback = defaultChar ? *defaultChar : '?';
    result.reserve(n);
    // Indexed rather than range-based because a replaced surrogate pair uses up two units: D83D
    // DE00 yields one fallback byte, and so does a lone D83D.
    for (std::size_t i = 0; i < in.size(); ++i) {
      char b;
      if (!To1252(in[i], &b)) {
        b = fallback;
        if (usedDefault) *usedDefault = true;
        // A surrogate pair is one character.
        if (in[i] >= 0xD800 && in[i] <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) ++i;
      }
      result += b;
    }
  }
  return Deliver(result, out, outBytes);
}

}  // namespace os
