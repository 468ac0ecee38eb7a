// Numbers read from and written to text in the "C" form: '.' as the decimal
// point and no digit grouping, whatever LC_NUMERIC of the C library says.
// Every file format, setting, typed value and export of the engine, the
// program and its plug-ins reads and writes numbers through these; the C
// library's own strtod, atof, sscanf and printf family follow the process's
// locale, which a host or Qt's application object may have set to one with a
// decimal comma.
//
// Each function behaves exactly as its C library namesake does in the "C"
// locale (the same blanks, signs, hexadecimal forms, rounding, widths and
// flags), so a call is replaced one for one. They hold no state but a "C"
// locale object made once and only change the calling thread's locale for the
// length of the call.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>

// strtod / strtof / atof in the "C" locale. end (when given) is set as strtod
// sets it.
double CStrToD(const char* text, char** end = nullptr);
float CStrToF(const char* text, char** end = nullptr);
inline double CAtoF(const char* text) { return CStrToD(text, nullptr); }
// wcstod in the "C" locale, for wchar_t texts.
double CWcsToD(const wchar_t* text, wchar_t** end = nullptr);

// snprintf / vsnprintf / fprintf / printf in the "C" locale.
int CFormat(char* out, size_t capacity, const char* format, ...) __attribute__((format(printf, 3, 4)));
int CFormatV(char* out, size_t capacity, const char* format, va_list args) __attribute__((format(printf, 3, 0)));
int CPrint(FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The whole formatted text, however long.
std::string CFormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// sscanf in the "C" locale.
int CScan(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));
