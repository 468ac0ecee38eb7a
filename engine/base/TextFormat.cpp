// printf-style formatting of UTF-16 texts: each conversion is handed to the C
// library's snprintf in the "C" locale (numbers) or copied (texts and
// characters).
#include "base/TextFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/TextHelpers.h"
#include "support/CNumbers.h"

namespace {

// Collects the output and cuts it at the capacity.
class Output {
public:
    Output(char16_t* out, size_t capacity) : m_out(out), m_capacity(capacity) {}

    void Put(char16_t c) {
        if (m_out && m_length + 1 < m_capacity) m_out[m_length++] = c;
    }
    void Put(const std::u16string& text) {
        for (char16_t c : text) Put(c);
    }
    void PutAscii(const char* text, size_t n) {
        for (size_t i = 0; i < n; ++i) Put(char16_t(static_cast<unsigned char>(text[i])));
    }
    int Finish() {
        if (m_out && m_capacity) m_out[m_length] = 0;
        return int(m_length);
    }

private:
    char16_t* m_out;
    size_t m_capacity;
    size_t m_length = 0;
};

enum class Length { None, Char, Short, Long, LongLong, Int32, Int64, Size, Max, PtrDiff, LongDouble };

struct FieldFormat {
    std::string flags;
    int width = -1;
    int precision = -1;
    Length length = Length::None;
    char conversion = 0;
};

// Widths and precisions beyond this are cut to it: no engine text is longer,
// and a hostile format cannot ask for gigabytes of padding.
constexpr int kMaxField = 65536;

int ReadNumber(const char16_t*& p) {
    int n = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) n = std::min(kMaxField, n * 10 + int(*p - u'0'));
    return n;
}

bool ParseField(const char16_t*& p, FieldFormat& field, va_list& args) {
    while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0') field.flags += char(*p++);
    if (*p == u'*') {
        ++p;
        const int width = va_arg(args, int);
        if (width < 0) field.flags += '-';
        field.width = width < 0 ? (width < -kMaxField ? kMaxField : -width) : std::min(width, kMaxField);
    } else if (*p >= u'0' && *p <= u'9') {
        field.width = ReadNumber(p);
    }
    if (*p == u'.') {
        ++p;
        if (*p == u'*') {
            ++p;
            const int precision = va_arg(args, int);
            field.precision = precision < 0 ? -1 : std::min(precision, kMaxField);
        } else {
            field.precision = ReadNumber(p);
        }
    }
    if (p[0] == u'h' && p[1] == u'h') field.length = Length::Char, p += 2;
    else if (*p == u'h') field.length = Length::Short, ++p;
    else if (p[0] == u'l' && p[1] == u'l') field.length = Length::LongLong, p += 2;
    else if (*p == u'l') field.length = Length::Long, ++p;
    else if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') field.length = Length::Int64, p += 3;
    else if (p[0] == u'I' && p[1] == u'3' && p[2] == u'2') field.length = Length::Int32, p += 3;
    else if (*p == u'z') field.length = Length::Size, ++p;
    else if (*p == u'j') field.length = Length::Max, ++p;
    else if (*p == u't') field.length = Length::PtrDiff, ++p;
    else if (*p == u'L') field.length = Length::LongDouble, ++p;
    if (*p == 0 || *p > 0x7F) return false;
    field.conversion = char(*p++);
    return true;
}

// The printf directive for one conversion, with the width and precision
// resolved; `modifier` is the C length modifier of the argument passed.
std::string Directive(const FieldFormat& field, const char* modifier) {
    // Appended piece by piece: "." + a temporary string inserts at its front,
    // which GCC 12 reports as an overlapping copy (-Wrestrict).
    std::string d = "%";
    d += field.flags;
    if (field.width >= 0) d += std::to_string(field.width);
    if (field.precision >= 0) {
        d += '.';
        d += std::to_string(field.precision);
    }
    d += modifier;
    d += field.conversion;
    return d;
}

template <class T>
void PutNumber(Output& out, const FieldFormat& field, const char* modifier, T value) {
    const std::string d = Directive(field, modifier);
    const int n = CFormat(nullptr, 0, d.c_str(), value);
    if (n <= 0) return;
    std::string text(size_t(n) + 1, '\0');
    CFormat(text.data(), text.size(), d.c_str(), value);
    out.PutAscii(text.data(), size_t(n));
}

void PutPadded(Output& out, const FieldFormat& field, std::u16string text) {
    if (field.precision >= 0 && text.size() > size_t(field.precision)) text.resize(size_t(field.precision));
    const size_t pad = field.width > 0 && size_t(field.width) > text.size() ? size_t(field.width) - text.size() : 0;
    const bool left = field.flags.find('-') != std::string::npos;
    if (!left) out.Put(std::u16string(pad, u' '));
    out.Put(text);
    if (left) out.Put(std::u16string(pad, u' '));
}

std::u16string FromAnsi(const char* text, size_t n) {
    std::string bytes(text, n);
    std::u16string wide(n + 1, u'\0');
    const int units = MultiByteToWideCodePage(bytes.c_str(), wide.data(), wide.size(), 0);
    wide.resize(size_t(std::max(units, 0)));
    return wide;
}

void PutInteger(Output& out, const FieldFormat& field, va_list& args) {
    const bool isSigned = field.conversion == 'd' || field.conversion == 'i';
    switch (field.length) {
        case Length::Char:
            if (isSigned) PutNumber(out, field, "", int(static_cast<signed char>(va_arg(args, int))));
            else PutNumber(out, field, "", unsigned(static_cast<unsigned char>(va_arg(args, unsigned))));
            break;
        case Length::Short:
            if (isSigned) PutNumber(out, field, "", int(static_cast<short>(va_arg(args, int))));
            else PutNumber(out, field, "", unsigned(static_cast<unsigned short>(va_arg(args, unsigned))));
            break;
        case Length::Long:
            if (isSigned) PutNumber(out, field, "l", va_arg(args, long));
            else PutNumber(out, field, "l", va_arg(args, unsigned long));
            break;
        case Length::LongLong:
        case Length::Int64:
        case Length::Max:
            if (isSigned) PutNumber(out, field, "ll", va_arg(args, long long));
            else PutNumber(out, field, "ll", va_arg(args, unsigned long long));
            break;
        case Length::Size:
        case Length::PtrDiff:
            if (isSigned) PutNumber(out, field, "ll", static_cast<long long>(va_arg(args, ptrdiff_t)));
            else PutNumber(out, field, "ll", static_cast<unsigned long long>(va_arg(args, size_t)));
            break;
        default:
            if (isSigned) PutNumber(out, field, "", va_arg(args, int));
            else PutNumber(out, field, "", va_arg(args, unsigned));
            break;
    }
}

}  // namespace

int FormatTextV(char16_t* out, size_t capacity, const char16_t* format, va_list args) {
    Output result(out, capacity);
    if (!format) return result.Finish();
    va_list ap;
    va_copy(ap, args);
    for (const char16_t* p = format; *p;) {
        if (*p != u'%') {
            result.Put(*p++);
            continue;
        }
        const char16_t* start = p++;
        if (*p == u'%') {
            result.Put(u'%');
            ++p;
            continue;
        }
        FieldFormat field;
        if (!ParseField(p, field, ap)) {
            // An unknown directive is printed as it stands.
            while (start < p) result.Put(*start++);
            continue;
        }
        const bool narrow = field.length == Length::Short;
        switch (field.conversion) {
            case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
                PutInteger(result, field, ap);
                break;
            case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
                if (field.length == Length::LongDouble) PutNumber(result, field, "L", va_arg(ap, long double));
                else PutNumber(result, field, "", va_arg(ap, double));
                break;
            case 'p':
                PutNumber(result, FieldFormat{field.flags, field.width, -1, Length::None, 'p'}, "", va_arg(ap, void*));
                break;
            case 's':
            case 'S': {
                if (field.conversion == 'S' || narrow) {
                    const char* text = va_arg(ap, const char*);
                    PutPadded(result, field, text ? FromAnsi(text, std::char_traits<char>::length(text)) : u"(null)");
                } else {
                    const char16_t* text = va_arg(ap, const char16_t*);
                    PutPadded(result, field, text ? std::u16string(text) : u"(null)");
                }
                break;
            }
            case 'c':
            case 'C': {
                const int c = va_arg(ap, int);
                if (field.conversion == 'C' || narrow) {
                    const char byte = char(c);
                    PutPadded(result, FieldFormat{field.flags, field.width, -1, Length::None, 'c'}, FromAnsi(&byte, 1));
                } else {
                    PutPadded(result, FieldFormat{field.flags, field.width, -1, Length::None, 'c'},
                              std::u16string(1, char16_t(c)));
                }
                break;
            }
            case 'n':
                (void)va_arg(ap, void*);
                break;
            default:
                while (start < p) result.Put(*start++);
                break;
        }
    }
    va_end(ap);
    return result.Finish();
}

int FormatText(char16_t* out, size_t capacity, const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = FormatTextV(out, capacity, format, args);
    va_end(args);
    return n;
}

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsConversion(char16_t c) {
    return c && std::char_traits<char16_t>::find(u"diouxXfFeEgGaAcCsSpn", 20, c) != nullptr;
}

// The next conversion from text on, as what it takes from the arguments:
// "*" for each star width or precision, the length modifiers and the letter
// ("ls", "I64d", "*d"). Empty at the end; "?" for a broken one.
std::u16string NextConversion(const char16_t*& text) {
    while (*text && !(text[0] == u'%' && text[1] != u'%')) text += text[0] == u'%' ? 2 : 1;
    if (!*text) return {};
    ++text;
    std::u16string conv;
    while (*text && std::char_traits<char16_t>::find(u"-+ #0", 5, *text)) ++text;
    auto field = [&] {
        if (*text == u'*') {
            conv += u'*';
            ++text;
        }
        while (IsDigit(*text)) ++text;
    };
    field();
    if (*text == u'.') {
        ++text;
        field();
    }
    while (*text && std::char_traits<char16_t>::find(u"hlLIzjt", 7, *text)) {
        const char16_t m = *text++;
        conv += m;
        if (m == u'I')
            while (IsDigit(*text)) conv += *text++;
    }
    if (!IsConversion(*text)) return u"?";
    const char16_t letter = *text++;
    // The wide and narrow spellings of one conversion are the same.
    if ((letter == u's' || letter == u'c') && !conv.empty() && conv.back() == u'l') conv.pop_back();
    if (letter == u'S' || letter == u'C') conv += u'h';
    conv += letter == u'S' ? u's' : letter == u'C' ? u'c' : letter;
    return conv;
}

}  // namespace

bool SameConversions(const char16_t* text, const char16_t* reference) {
    if (!text || !reference) return false;
    for (;;) {
        const std::u16string a = NextConversion(text), b = NextConversion(reference);
        if (a != b || a == u"?") return false;
        if (a.empty()) return true;
    }
}
