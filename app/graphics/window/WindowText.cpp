// Edit-control readers, text conversions and the small helpers beside them.
#include "graphics/window/WindowText.h"

#include <locale.h>
#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwctype>

#include "core/window.h"
#include "tools/NamedColourTable.h"

namespace {

bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// The window text cut to `units` characters.
std::u16string WindowTextUpTo(os::HWND hwnd, int units) {
    std::u16string buffer(size_t(units) + 1, u'\0');
    int n = os::GetWindowText(hwnd, buffer.data(), units + 1);
    buffer.resize(size_t(n < 0 ? 0 : n > units ? units : n));
    return buffer;
}

// The "C" locale, whatever the process's locale is (Qt sets the user's).
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

}  // namespace

int GetWindowInt(os::HWND hwnd) {
    const std::u16string text = WindowTextUpTo(hwnd, kWindowNumberUnits);
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > 1LL + INT_MAX) value = 1LL + INT_MAX;  // saturated; more digits change nothing
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

namespace {

// The window text up to its first character that is not ASCII (no
// character of a number is), and whether that was its end.
std::string AsciiWindowText(os::HWND hwnd, bool* whole = nullptr) {
    const std::u16string text = WindowTextUpTo(hwnd, kWindowNumberUnits);
    std::string narrow;
    for (char16_t c : text) {
        if (c == 0 || c > 0x7F) break;
        narrow += char(c);
    }
    if (whole) *whole = narrow.size() == text.size();
    return narrow;
}

bool Blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

double GetWindowDouble(os::HWND hwnd) { return strtod_l(AsciiWindowText(hwnd).c_str(), nullptr, CLocale()); }

std::optional<double> GetWindowNumber(os::HWND hwnd) {
    bool whole = false;
    const std::string text = AsciiWindowText(hwnd, &whole);
    char* end = nullptr;
    const double value = strtod_l(text.c_str(), &end, CLocale());
    if (!whole || end == text.c_str() || !std::isfinite(value)) return std::nullopt;
    while (*end && Blank(*end)) ++end;
    if (*end) return std::nullopt;
    return value;
}

std::string GetWindowTextUtf8(os::HWND hwnd) { return WideToUtf8String(WindowTextUpTo(hwnd, kWindowTextUtf8Units)); }

char* WideToNarrowAlloc(const char16_t* text) {
    size_t n = 0;
    while (text[n]) ++n;
    char* out = new char[n + 1];
    size_t i = 0;
    for (; i < n && text[i] <= 0xFF; ++i) out[i] = char(text[i]);
    out[i] = '\0';
    return out;
}

char16_t* NarrowToWideAlloc(const char* text) {
    size_t n = 0;
    while (text[n]) ++n;
    char16_t* out = new char16_t[n + 1];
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
    return ::stat(path, &st) == 0;
}

int DeleteFileIfPresent(std::string path) {
    if (!FileExists(path.c_str())) return -1;
    return std::remove(path.c_str());
}

void SwapPixelRedBlue(std::uint8_t* bytes, int length) {
    for (int i = 0; i + 3 < length; i += 4) std::swap(bytes[i], bytes[i + 2]);
}

std::uint32_t PaletteColourToRgb(int index, std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue,
                                 std::string* name) {
    const NamedColour entry = NamedColourAt(index);
    *name = entry.name;
    *red = entry.red;
    *green = entry.green;
    *blue = entry.blue;
    return std::uint32_t(entry.blue) * 65536 + std::uint32_t(entry.green) * 256 + entry.red;
}
