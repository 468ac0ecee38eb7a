// The C library's number conversions under a "C" locale object.
#include "support/CNumbers.h"

#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <locale.h>

namespace {

// Made once, on first use, and kept for the life of the process.
locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

// Puts the calling thread in the "C" locale until the end of the scope; the
// process's locale and other threads' are untouched.
class CLocaleScope {
public:
    CLocaleScope() : previous_(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_;
};

}  // namespace

double CStrToD(const char* text, char** end) { return strtod_l(text, end, CLocale()); }

float CStrToF(const char* text, char** end) { return strtof_l(text, end, CLocale()); }

double CWcsToD(const wchar_t* text, wchar_t** end) { return wcstod_l(text, end, CLocale()); }

int CFormatV(char* out, size_t capacity, const char* format, va_list args) {
    CLocaleScope scope;
    return std::vsnprintf(out, capacity, format, args);
}

int CFormat(char* out, size_t capacity, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = CFormatV(out, capacity, format, args);
    va_end(args);
    return n;
}

int CPrint(FILE* file, const char* format, ...) {
    CLocaleScope scope;
    va_list args;
    va_start(args, format);
    const int n = std::vfprintf(file, format, args);
    va_end(args);
    return n;
}

std::string CFormatString(const char* format, ...) {
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    char small[256];
    const int n = CFormatV(small, sizeof small, format, args);
    va_end(args);
    std::string text;
    if (n < 0) {
        va_end(again);
        return text;
    }
    if (size_t(n) < sizeof small) {
        text.assign(small, size_t(n));
    } else {
        text.resize(size_t(n) + 1);
        CFormatV(text.data(), text.size(), format, again);
        text.resize(size_t(n));
    }
    va_end(again);
    return text;
}

int CScan(const char* text, const char* format, ...) {
    CLocaleScope scope;
    va_list args;
    va_start(args, format);
    const int n = std::vsscanf(text, format, args);
    va_end(args);
    return n;
}
