// printf-style formatting of engine texts (UTF-16), with the conversions of
// the wide printf the engine's format texts are written for:
//   %s, %ls   a char16_t text          %hs, %S  an 8-bit text (system code page)
//   %c, %lc   a char16_t               %hc, %C  an 8-bit character
//   %d %i %u %o %x %X with h, hh, l, ll, I32, I64, z, j, t
//   %f %F %e %E %g %G %a %A (L for long double), %p, %%
// with flags, width and precision ('*' taken from the arguments). %n writes
// nothing. A null text prints "(null)". The arguments must match the format,
// as with printf.
#pragma once

#include <cstdarg>
#include <cstddef>

// Formats into out (capacity units with the terminator), cutting what does
// not fit; returns the units written, without the terminator.
int FormatText(char16_t* out, size_t capacity, const char16_t* format, ...);
int FormatTextV(char16_t* out, size_t capacity, const char16_t* format, va_list args);

// True when both texts have the same printf conversions in the same order
// (flags, width and precision may differ; "%%" is no conversion): a
// translated format may stand in for its reference only then.
bool SameConversions(const char16_t* text, const char16_t* reference);
