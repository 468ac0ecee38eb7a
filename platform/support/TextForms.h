// Text helpers of the engine and the program: number texts, UTF-8 texts and
// native paths, the caption form of a long path, case-blind comparison, a
// file's extension, a leading number and a message with one text in it.
// Number texts use '.' as the decimal point whatever the locale unless a
// separator is given. None keeps state between calls.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Number text. decimals 0 (or less): rounded half away from zero and printed
// as an integer. Otherwise printed with min(decimals, 8) decimals and the
// printf conversion letter (f, e, E, g or G; anything else is f); trim
// removes the trailing zeros of the fraction, keeping one behind the point
// when keepPointZero is set, else the point goes too; every '.' and ',' of
// the text becomes separator. The text is cut to capacity (with the
// terminator); returns its length.
int FormatDouble(double x, char16_t* out, size_t capacity, int decimals, bool trim, bool keepPointZero,
                 char16_t separator = u'.', char conversion = 'f');
// FormatDouble with trim, separator '.' and conversion f (1.5 with 4 decimals gives 1.5; 2
// gives 2, or 2.0 with keepPointZero).
int FormatNumber(double x, char16_t* out, size_t capacity, int decimals, bool keepPointZero);
// printf's %g form with at most `digits` significant digits (1 to 17): the
// number's start, with an exponent when it is very large or small.
std::u16string FormatSignificant(double x, int digits);
// A result as a list or field shows it: FormatNumber with `decimals` (1 to
// 8) while that keeps its leading digits (0 and 1e-3 <= |x| < 1e9), else the
// e form with as many decimals, trimmed ("1.1102e-16", "1.0715e+301");
// "nan", "inf" and "-inf" as FormatSignificant writes them.
std::u16string FormatResultNumber(double x, int decimals);

// UTF-8 and UTF-16 of each other, as strings. Malformed
// input (a broken UTF-8 sequence, an unpaired surrogate) never fails: each
// bad unit becomes U+FFFD.
std::u16string Utf8ToWide(const std::string& text);
std::string WideToUtf8String(const std::u16string& text);

// A path of '\' or '/' separators as a file-system path with '/': UTF-8,
// a name's bytes that are no UTF-8 given back (PathBytesOfText,
// support/PathBytes.h). False (out empty) when it does not fit in capacity
// bytes.
bool PathToNative(const char16_t* path, char* out, size_t capacity);

// The path as it stands when it has at most maximum characters, otherwise
// "head\...\name" with as much of the head as fits (a cut never takes the
// first four characters, which hold the drive). At most kShortPathLength
// characters either way.
inline constexpr size_t kShortPathLength = 299;
std::u16string ShortenPathForDisplay(std::u16string_view path, int maximum);

// A text of several lines in at most limit units: its longest line (a
// path, say) loses units in its middle, which become "...", so that every
// other line (the reason under the path) stays whole. A text of one line,
// or one whose other lines alone take the room, is cut at its end.
std::u16string ShortenLongestLine(std::u16string_view text, size_t limit);

// Equal texts when ASCII letters are compared without regard to case.
bool SameTextIgnoringCase(std::u16string_view a, std::u16string_view b);

// Up to five characters after the last '.' of the path, lower-cased; empty
// when there is no '.' or the path has two characters or fewer.
std::u16string FileExtension(std::u16string_view path);

// The leading decimal number of a text ("." as the point, after blanks and
// an optional '+'; at most 63 characters are looked at); 0 when there is none.
double ParseLeadingDouble(const char16_t* text);

// True when the format's one conversion is a text (%s or %ls, with any flags,
// width or precision; "%%" is no conversion), so it may stand in for "%s".
bool TakesOneText(const char16_t* format);
// The format with its one text conversion replaced by text (cut to the
// precision, padded with blanks to the width, on the left unless the '-'
// flag is given) and each "%%" by '%'. For a format of which TakesOneText
// holds.
std::u16string FormatOneText(const char16_t* format, std::u16string_view text);
