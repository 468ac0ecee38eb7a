// Edit-control readers, text conversions and the small helpers beside them.
#include "graphics/media/WindowText.h"

#include <locale.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cwctype>

#include "core/window.h"
#include "tools/NamedColourTable.h"

namespace {

// Space and the range from tab to carriage return, independent of the locale.
bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// The window text cut to `units` characters.
std::u16string WindowTextUpTo(os::HWND hwnd, int units) {
    // One unit more for the terminator, which the call counts in its size but the result drops.
    std::u16string buffer(size_t(units) + 1, u'\0');
    int n = os::GetWindowText(hwnd, buffer.data(), units + 1);
    buffer.resize(size_t(n < 0 ? 0 : n > units ? units : n));
    return buffer;
}

// The "C" locale, whatever the process's locale is (Qt sets the user's).
locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

constexpr char16_t kReplacement = 0xFFFD;

}  // namespace

// Reads blanks, one sign and digits, and ignores the rest: " -12px" gives -12, a text without
// digits 0, and 99999999999 gives INT_MAX.
int GetWindowInt(os::HWND hwnd) {
    const std::u16string text = WindowTextUpTo(hwnd, kWindowNumberUnits);
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    // The index moves past either sign, though only '-' sets the flag.
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        // The cap is 2147483648, one above INT_MAX, so that its negative is exactly INT_MIN. It
        // also keeps value * 10 far from overflowing.
        if (value > 1LL + INT_MAX) value = 1LL + INT_MAX;  // saturated; more digits change nothing
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

double GetWindowDouble(os::HWND hwnd) {
    const std::u16string text = WindowTextUpTo(hwnd, kWindowNumberUnits);
    // Every character of a number is ASCII: the first other one ends it.
    std::string narrow;
    for (char16_t c : text) {
        if (c == 0 || c > 0x7F) break;
        narrow += char(c);
    }
    // "12.5 mm" gives 12.5 and a text with no number gives 0. In a locale with a decimal comma,
    // plain strtod would stop at the point and give 12.
    return strtod_l(narrow.c_str(), nullptr, CLocale());
}

std::string GetWindowTextUtf8(os::HWND hwnd) { return WideToUtf8String(WindowTextUpTo(hwnd, kWindowTextUtf8Units)); }

// Never fails: each broken piece becomes U+FFFD and decoding goes on after it. A NUL is an
// ordinary character here.
std::u16string Utf8ToWide(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned c = s[i];
        int extra = 0;
        // least is the smallest code point that needs this many bytes, so longer spellings are
        // refused: E0 80 80 decodes to 0, below 0x800.
        char32_t cp = 0, least = 0;
        if (c < 0x80) {
            out += char16_t(c);
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1, cp = c & 0x1F, least = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2, cp = c & 0x0F, least = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3, cp = c & 0x07, least = 0x10000;
        } else {
            out += kReplacement;
            ++i;
            continue;
        }
        size_t j = i + 1;
        // Stops before the first byte that is no continuation, which is then decoded afresh: C3 41
        // gives U+FFFD and 'A'.
        for (int k = 0; k < extra && j < n && (s[j] & 0xC0) == 0x80; ++k, ++j) cp = (cp << 6) | (s[j] & 0x3F);
        if (j - i - 1 != size_t(extra) || cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // A broken sequence: one replacement for the lead and the
            // continuation bytes it took.
            out += kReplacement;
            i = j;
            continue;
        }
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200,
            // give DE00.
            cp -= 0x10000;
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp);
        }
        i = j;
    }
    return out;
}

// The output is always well-formed UTF-8, because a surrogate without its partner is written as
// U+FFFD.
std::string WideToUtf8String(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600; the step after it skips the low
            // half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            // U+20AC becomes E2 82 AC: four bits in the lead byte, then six and six.
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// The caller releases the result with delete[]. The text must be terminated and not null.
char* WideToNarrowAlloc(const char16_t* text) {
    size_t n = 0;
    while (text[n]) ++n;
    char* out = new char[n + 1];
    size_t i = 0;
    // Ends at the first unit above 0xFF, so the rest of the text is dropped, not replaced.
    for (; i < n && text[i] <= 0xFF; ++i) out[i] = char(text[i]);
    out[i] = '\0';
    return out;
}

char16_t* NarrowToWideAlloc(const char* text) {
    size_t n = 0;
    while (text[n]) ++n;
    char16_t* out = new char16_t[n + 1];
    // Without the unsigned cast, a byte such as 0xE9 would become 0xFFE9 where char is signed.
    for (size_t i = 0; i < n; ++i) out[i] = char16_t(static_cast<unsigned char>(text[i]));
    out[n] = u'\0';
    return out;
}

bool EqualsNoCase(std::u16string a, std::u16string b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Surrogate halves are compared as they are.
        const auto up = [](char16_t c) {
            return (c >= 0xD800 && c <= 0xDFFF) ? c : char16_t(std::towupper(wint_t(c)));
        };
        if (up(a[i]) != up(b[i])) return false;
    }
    return true;
}

bool FileExists(const char* path) {
    struct stat st;
    // True for folders as well. stat follows links, so a link to nothing counts as absent, as does
    // a path that may not be searched.
    return ::stat(path, &st) == 0;
}

int DeleteFileIfPresent(std::string path) {
    // Only 0 means the file was removed; an absent file and a failed removal both give a non-zero
    // value.
    if (!FileExists(path.c_str())) return -1;
    return std::remove(path.c_str());
}

void SwapPixelRedBlue(std::uint8_t* bytes, int length) {
    // Works on whole 4-byte pixels and leaves a shorter tail alone. A second call restores the
    // bytes.
    for (int i = 0; i + 3 < length; i += 4) std::swap(bytes[i], bytes[i + 2]);
}

std::uint32_t PaletteColourToRgb(int index, std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue,
                                 std::string* name) {
    const NamedColour entry = NamedColourAt(index);
    *name = entry.name;
    *red = entry.red;
    *green = entry.green;
    *blue = entry.blue;
    // Red is the lowest byte: red 255, green 128, blue 0 gives 128 * 256 + 255 = 33023.
    return std::uint32_t(entry.blue) * 65536 + std::uint32_t(entry.green) * 256 + entry.red;
}
