// Small helpers the tool windows, panes and sample drawings share: numbers and
// texts read from edit controls, locale text conversions (the UTF-8 ones come
// with support/TextForms.h, included here), texts compared without regard
// to case, file tests and the named colours as red, green and blue. None of
// them keeps state between calls. Number texts always use '.' as the decimal
// point.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/types.h"
#include "support/TextForms.h"

// At most this many characters of an edit control are read as a number, and
// at most kWindowTextUtf8Units as a text.
inline constexpr int kWindowNumberUnits = 126;
inline constexpr int kWindowTextUtf8Units = 510;

// The window text as a decimal integer (leading blanks, an optional sign,
// digits up to the first other character); 0 without digits, the nearest
// 32-bit limit beyond the range.
int GetWindowInt(os::HWND hwnd);
// The window text as a floating-point number (C conversion rules: fraction,
// exponent, inf, nan and hexadecimal forms); 0.0 without a number. ',' ends
// the number.
double GetWindowDouble(os::HWND hwnd);
// The window text as one finite number read as GetWindowDouble reads it, with
// nothing but blanks around it; nothing for any other text ("abc", "2 m", "").
std::optional<double> GetWindowNumber(os::HWND hwnd);
// The window text (at most kWindowTextUtf8Units units) in UTF-8.
std::string GetWindowTextUtf8(os::HWND hwnd);

// The text in the "C" locale's 8-bit form and back (the caller deletes the
// array with delete[]). Characters up to 255 map to the byte of that value;
// the narrow text ends at the first character beyond.
char* WideToNarrowAlloc(const char16_t* text);
char16_t* NarrowToWideAlloc(const char* text);

// True when both texts are equal after upper-casing each character.
bool EqualsNoCase(std::u16string a, std::u16string b);

// True when the file or folder exists.
bool FileExists(const char* path);
// Removes the file when it exists; the removal's result (0 removed), -1 when
// there was nothing to remove.
int DeleteFileIfPresent(std::string path);

// Exchanges bytes 0 and 2 of each 4-byte pixel (RGBA and BGRA); nothing for a
// length of 0 or less.
void SwapPixelRedBlue(std::uint8_t* bytes, int length);

// Entry (index modulo the table's 1109 entries) of the named-colour table:
// writes its three components and its name, returns 0x00BBGGRR.
std::uint32_t PaletteColourToRgb(int index, std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue,
                                 std::string* name);
