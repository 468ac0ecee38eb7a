// Number texts, UTF-8, native paths and the other shared text helpers.
#include "support/TextForms.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "support/CNumbers.h"
#include "support/PathBytes.h"

namespace {

// Turns numbers into UTF-16 text and back, converts paths and strings between UTF-16 and UTF-8,
// and shortens or fills in texts for display. FormatDouble builds its text in ASCII, trims it
// there, and lets StoreAscii widen it into the caller's buffer. TakesOneText and FormatOneText
// share the scanner NextConversion, so the check and the replacement agree on what a conversion
// is.
char16_t LowerAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }
bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

constexpr char16_t kReplacement = 0xFFFD;

size_t Length(const char16_t* text) {
    size_t n = 0;
    while (text && text[n]) ++n;
    return n;
}

// One unit is kept for the terminator, so a capacity of 1 stores an empty text. The result counts
// the units stored, not the length before the cut.
int StoreAscii(const std::string& text, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return 0;
    size_t n = 0;
    for (; n < text.size() && n + 1 < capacity; ++n) out[n] = char16_t(static_cast<unsigned char>(text[n]));
    out[n] = 0;
    return int(n);
}

// Removes the trailing zeros of the fraction; the exponent of an e or g text
// stays as it is.
void TrimFraction(std::string& text, bool keepPointZero) {
    // The mantissa ends at the exponent or at the end of the text: "1.2500e+03" loses its zeros up
    // to index 4 and becomes "1.25e+03". A text without a point returns untouched, so the zeros of
    // "100" stay.
    const size_t exponent = text.find_first_of("eE");
    const size_t mantissaEnd = exponent == std::string::npos ? text.size() : exponent;
    const size_t point = text.find('.');
    if (point == std::string::npos || point > mantissaEnd) return;
    size_t end = mantissaEnd;
    while (end > point + 1 && text[end - 1] == '0') --end;
    // Only zeros behind the point: keep one of them, or drop the point too.
    if (end == point + 1) end = keepPointZero ? point + 2 : point;
    text = text.substr(0, end) + text.substr(mantissaEnd);
}

// The one text conversion of a format: where it starts and ends, its width
// and precision (-1 when not given) and whether it is left-aligned.
struct TextField {
    size_t start = 0, end = 0;
    int width = -1, precision = -1;
    bool left = false;
};

constexpr int kMaxField = 65536;

int ReadNumber(const char16_t* text, size_t& i) {
    int n = 0;
    // The cap applies at each digit, so n * 10 + 9 stays within an int however many digits are
    // given, and it bounds the padding FormatOneText adds. Without a digit the result is 0, so
    // "%.s" has precision 0.
    for (; IsDigit(text[i]); ++i) n = std::min(kMaxField, n * 10 + int(text[i] - u'0'));
    return n;
}

// The next conversion from i on; false at the end of the format. ok is
// cleared for a conversion that is not a plain text one.
bool NextConversion(const char16_t* format, size_t& i, TextField& field, bool& ok) {
    while (format[i] && !(format[i] == u'%' && format[i + 1] != u'%')) i += format[i] == u'%' ? 2 : 1;
    if (!format[i]) return false;
    field = TextField{};
    field.start = i++;
    while (format[i] && std::char_traits<char16_t>::find(u"-+ #0", 5, format[i])) field.left |= format[i++] == u'-';
    // A '*' would take its number from a further argument, which FormatOneText has not got. ok is
    // only ever cleared here, so one unsuitable conversion spoils the whole scan.
    if (format[i] == u'*') ok = false;
    field.width = IsDigit(format[i]) ? ReadNumber(format, i) : -1;
    if (format[i] == u'.') {
        ++i;
        if (format[i] == u'*') ok = false;
        field.precision = ReadNumber(format, i);
    }
    if (format[i] == u'l') ++i;
    if (format[i] != u's') ok = false;
    // A format that ends inside a conversion, as "50%" does, leaves i on the terminator, so the
    // next call stops there instead of reading past it.
    if (format[i]) ++i;
    field.end = i;
    return true;
}

}  // namespace

int FormatDouble(double x, char16_t* out, size_t capacity, int decimals, bool trim, bool keepPointZero,
                 char16_t separator, char conversion) {
    // The longest fixed text, a sign, 309 digits, the point and 8 decimals, fits with its
    // terminator.
    char text[400];
    if (decimals <= 0) {
        const double rounded = std::round(x);  // half away from zero
        // The limit lies below 2^63, so the cast is defined; larger values, NaN and infinities go
        // through "%.0f". The integer form also turns the -0.0 that -0.4 rounds to into "0".
        if (std::isfinite(rounded) && std::fabs(rounded) < 9.2e18)
            CFormat(text, sizeof text, "%lld", static_cast<long long>(rounded));
        else
            CFormat(text, sizeof text, "%.0f", rounded);
        return StoreAscii(text, out, capacity);
    }
    const int digits = std::min(decimals, 8);
    switch (conversion) {
    case 'e': CFormat(text, sizeof text, "%.*e", digits, x); break;
    case 'E': CFormat(text, sizeof text, "%.*E", digits, x); break;
    case 'g': CFormat(text, sizeof text, "%.*g", digits, x); break;
    case 'G': CFormat(text, sizeof text, "%.*G", digits, x); break;
    default: CFormat(text, sizeof text, "%.*f", digits, x); break;
    }
    std::string result(text);
    // Trimming comes before the separator is put in, because TrimFraction looks for '.'.
    if (trim) TrimFraction(result, keepPointZero);
    const int n = StoreAscii(result, out, capacity);
    for (int i = 0; i < n; ++i)
        if (out[i] == u'.') out[i] = separator;
    return n;
}

int FormatNumber(double x, char16_t* out, size_t capacity, int decimals, bool keepPointZero) {
    return FormatDouble(x, out, capacity, decimals, true, keepPointZero, u'.', 'f');
}

std::u16string FormatSignificant(double x, int digits) {
    if (!std::isfinite(x)) return std::isnan(x) ? u"nan" : x > 0 ? u"inf" : u"-inf";
    char text[64];
    // to_chars ignores the locale, and 17 digits with sign, point and exponent fit well within the
    // buffer, so end needs no error check.
    const auto end = std::to_chars(text, text + sizeof text, x, std::chars_format::general, std::clamp(digits, 1, 17));
    return std::u16string(text, end.ptr);
}

std::u16string FormatResultNumber(double x, int decimals) {
    // printf writes a NaN with its sign bit ("-nan" for sqrt(-1)); every
    // number text of the program shows it as "nan".
    if (!std::isfinite(x)) return FormatSignificant(x, 1);
    const double size = std::fabs(x);
    // Outside this range a fixed text would lose its digits or grow long: 0.0001234 with 4
    // decimals would read 0.0001, while the e form gives "1.234e-04".
    const bool fixed = x == 0 || (size >= 1e-3 && size < 1e9);
    char16_t text[400];
    FormatDouble(x, text, std::size(text), std::clamp(decimals, 1, 8), true, true, u'.', fixed ? 'f' : 'e');
    return text;
}

bool PathToNative(const char16_t* path, char* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    std::u16string copy(path ? path : u"", Length(path));
    std::replace(copy.begin(), copy.end(), u'\\', u'/');
    const std::string utf8 = PathBytesOfText(copy);
    // A path that does not fit is refused whole, since a shortened one could name another file.
    if (utf8.size() + 1 > capacity) {
        out[0] = 0;
        return false;
    }
    std::memcpy(out, utf8.c_str(), utf8.size() + 1);
    return true;
}

std::u16string ShortenPathForDisplay(std::u16string_view path, int maximum) {
    const size_t limit = size_t(std::max(maximum, 0));
    std::u16string result(path.substr(0, kShortPathLength));
    if (path.size() <= limit) return result;
    size_t nameStart = path.size();
    while (nameStart > 0 && !IsSeparator(path[nameStart - 1])) --nameStart;
    if (nameStart == 0) return result;  // a bare name has nothing to shorten
    const size_t nameLength = path.size() - nameStart;
    // Walk the separators from the file name towards the start; a cut at
    // position 3 or less would lose the drive.
    size_t cut = 0;
    // The 5 counts the two separators and the three dots. For "C:\alpha\beta\gamma\file.txt" and
    // limit 24, the cuts at 19 and 13 give 32 and 26 units; the cut at 8 gives 21,
    // "C:\alpha\...\file.txt". When none fits, the cut nearest the drive remains and the result is
    // longer than limit.
    for (size_t p = nameStart - 1; p > 3; --p) {
        if (!IsSeparator(path[p])) continue;
        cut = p;
        if (p + nameLength + 5 <= limit) break;
    }
    if (cut == 0) return result;  // no cut keeps the drive: shown as it stands
    const char16_t sep = path[nameStart - 1];
    result.assign(path.substr(0, cut));
    result.push_back(sep);
    result.append(u"...");
    result.push_back(sep);
    result.append(path.substr(nameStart));
    if (result.size() > kShortPathLength) result.resize(kShortPathLength);
    return result;
}

std::u16string ShortenLongestLine(std::u16string_view text, size_t limit) {
    if (text.size() <= limit) return std::u16string(text);
    constexpr std::u16string_view kEllipsis = u"...";
    size_t start = 0, length = 0;  // the longest line
    for (size_t at = 0; at <= text.size();) {
        size_t end = text.find(u'\n', at);
        if (end == std::u16string_view::npos) end = text.size();
        // The strict comparison picks the first of equally long lines.
        if (end - at > length) start = at, length = end - at;
        at = end + 1;
    }
    // The line feeds count among the others, since they are kept too.
    const size_t others = text.size() - length;
    if (length == text.size() || others + kEllipsis.size() + 2 > limit) return std::u16string(text.substr(0, limit));
    // The line keeps its head and its tail, the tail (a file's name) the
    // larger half.
    const size_t kept = limit - others - kEllipsis.size();
    // With limit 20 and 8 other units, 9 are kept: 4 in the head and 5 in the tail. The line is
    // longer than kept because the text exceeds limit, so the two parts cannot overlap.
    const size_t head = kept / 2, tail = kept - head;
    std::u16string out(text.substr(0, start + head));
    out += kEllipsis;
    out += text.substr(start + length - tail);
    return out;
}

bool SameTextIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

std::u16string FileExtension(std::u16string_view path) {
    if (path.size() <= 2) return {};
    const size_t dot = path.rfind(u'.');
    if (dot == std::u16string_view::npos) return {};
    // A '.' at the very end gives an empty extension, and a longer one is cut: "backup" becomes
    // "backu".
    std::u16string extension(path.substr(dot + 1, 5));
    for (char16_t& c : extension) c = LowerAscii(c);
    return extension;
}

double ParseLeadingDouble(const char16_t* text) {
    if (!text) return 0.0;
    while (*text == u' ' || *text == u'\t') ++text;
    // from_chars accepts neither leading blanks nor a '+', so both are skipped first.
    if (*text == u'+') ++text;
    constexpr size_t kLongest = 64;
    char ascii[kLongest] = {};
    size_t n = 0;
    for (; text[n] && text[n] < 0x80 && n + 1 < kLongest; ++n) ascii[n] = char(text[n]);
    double value = 0.0;
    // Reading stops at the first character that does not belong to the number, so "12.5mm" gives
    // 12.5; without a number value keeps its 0.
    std::from_chars(ascii, ascii + n, value);
    return value;
}

bool TakesOneText(const char16_t* format) {
    if (!format) return false;
    size_t i = 0, count = 0;
    bool ok = true;
    TextField field;
    while (NextConversion(format, i, field, ok)) ++count;
    // The whole format is scanned: "%s of %s" fails by its count, "%d" by ok, and "100%% %s"
    // passes.
    return ok && count == 1;
}

std::u16string FormatOneText(const char16_t* format, std::u16string_view text) {
    std::u16string out;
    if (!format) return out;
    size_t i = 0;
    bool ok = true;
    TextField field;
    const bool found = NextConversion(format, i, field, ok);
    auto copy = [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            out.push_back(format[k]);
            if (format[k] == u'%' && format[k + 1] == u'%') ++k;
        }
    };
    if (!found) {
        copy(0, Length(format));
        return out;
    }
    copy(0, field.start);
    std::u16string value(text);
    if (field.precision >= 0 && value.size() > size_t(field.precision)) value.resize(size_t(field.precision));
    // The precision cuts before the width pads: "%-6.3s" with "abcdef" gives "abc" and three
    // blanks. The size test keeps the unsigned subtraction from wrapping.
    const size_t pad = field.width > 0 && size_t(field.width) > value.size() ? size_t(field.width) - value.size() : 0;
    if (!field.left) out.append(pad, u' ');
    out += value;
    if (field.left) out.append(pad, u' ');
    copy(field.end, Length(format));
    return out;
}

std::u16string Utf8ToWide(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        size_t taken = 0;
        // A broken sequence: one replacement for the lead and the
        // continuation bytes it took.
        AppendUtf16(out, NextUtf8Character(s, text.size(), i, cp, taken) ? cp : kReplacement);
        // taken is at least 1, so the loop moves on even over bad bytes: E2 82 41 gives one U+FFFD
        // and then 'A'.
        i += taken;
    }
    return out;
}

// Unlike PathBytesOfText, this turns a path byte unit into U+FFFD, so a file name passed through
// here may no longer open its file.
std::string WideToUtf8String(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) AppendUtf8(out, NextUtf16Character(text, i));
    return out;
}
