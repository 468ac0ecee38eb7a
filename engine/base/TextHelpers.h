// Text helpers shared by the whole engine: path pieces, number texts, UTF-8,
// 8-bit code pages, byte order and a few array and field helpers.
//
// Engine texts are NUL-terminated UTF-16. Every helper that writes into a
// caller's buffer takes its capacity in units (or bytes) including the
// terminator and never writes past it. Helpers that return a text keep it in
// one static buffer per helper, valid until the next call of the same helper;
// they are for the GUI thread only. The number texts, native paths, the
// caption form of a path and the other helpers the program uses as well are
// support/TextForms.h's, included here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "support/TextForms.h"

// Sizes of the static result buffers, in UTF-16 units with the terminator.
constexpr size_t kFileNamePartCapacity = 260;
constexpr size_t kDirPartCapacity = 260;
constexpr size_t kFileExtCapacity = 6;
constexpr size_t kShortPathCapacity = kShortPathLength + 1;  // ShortenPathForDisplay's longest, with a terminator

// ---- Paths ('\' and '/' both separate) ----

bool IsPathSeparator(char16_t c);

// The part after the last separator. Without the extension it is cut at its
// last '.'; a path without any separator only loses an extension of at most
// four characters (a '.' among its last five characters).
const char16_t* GetFileNamePart(const char16_t* path, bool withExtension);

// The path up to its last separator, with or without it; empty when there is
// none.
const char16_t* GetDirPart(const char16_t* path, bool withSeparator);

// Up to five characters after the last '.' of the whole path, lower-cased;
// also copied to out when given. Null (and out empty) when there is no '.' or
// the path has two characters or fewer.
const char16_t* GetFileExt(const char16_t* path, char16_t* out = nullptr, size_t outCapacity = 0);

// Replaces the extension of the file name in path (capacity units with the
// terminator) by extension, given without the dot. False, path unchanged,
// when the file name has no '.' after its first character, the path has two
// characters or fewer, or the result would not fit.
bool ReplaceFileExt(char16_t* path, size_t capacity, const char16_t* extension);

// The path without one trailing separator, cut at its last separator: true.
// Without a separator out is the path unchanged and the result false. False
// with an empty out when the result does not fit.
bool GetParentPath(const char16_t* path, char16_t* out, size_t outCapacity);

// Resolves name against baseFolder: ".\x" and "..\x" relative to the base,
// a name with a separator as it stands, a bare name inside the base. False
// (out empty) for an empty name, a name starting with any other dot form, a
// base without parent for "..", or a result that does not fit.
bool ResolvePath(const char16_t* name, const char16_t* baseFolder, char16_t* out,
                 size_t outCapacity);

// Same length (at most 318), equal ignoring ASCII case, '\' equal to '/'.
bool IsSamePath(const char16_t* a, const char16_t* b);

// Removes trailing blanks in place; returns the last remaining unit, 0 for an
// all-blank text.
char16_t TrimTrailingSpaces(char16_t* text);

// ---- Numbers ----

// Decimal text; returns its length.
int IntToText(int64_t value, char16_t* out, size_t capacity);

// ---- UTF-8 ----

// UTF-8 of a UTF-16 text into limit bytes with the terminator; a character
// that does not fit ends the output. Returns the byte count; a limit below 3
// writes nothing and gives 0.
int WideToUtf8(const char16_t* text, char* out, size_t limit);

// Decodes at most capacity - 1 bytes of UTF-8; malformed sequences produce
// nothing. Always terminated; returns the unit count.
int Utf8ToWide(const char* bytes, char16_t* out, size_t capacity);

// Decodes UTF-8 bytes that were read as Windows-1252 text into UTF-16 units
// (each unit is taken back to its byte), up to a zero unit or length units;
// out holds length units. A length below 5 gives 0.
int Utf8UnitsToWide(const char16_t* units, char16_t* out, size_t length);

// ---- Code pages ----

// Converts NUL-terminated 8-bit text of the code page with the given index
// (0 system ANSI page, 1-8 Windows-1250..1257, 9 DOS 862, 10 Hebrew keyboard
// transliteration, 11 Windows-874, 13 Shift-JIS 932, 14 GBK 936, 15 Korean
// 949, 16 Big5 950) into out (capacity units with the terminator). Returns
// the number of units written; for an unknown index out is empty and the
// result is index - 1.
// The system page is Windows-1252 and maps every byte (its five undefined
// bytes give the control characters of the same value). On the other
// single-byte pages an undefined byte ends the text; on the double-byte pages
// a lead byte with a trail it does not hold ends it, and a high byte that is
// neither character nor lead is skipped. The tables come from glibc's iconv.
int MultiByteToWideCodePage(const char* bytes, char16_t* out, size_t capacity, int codePageIndex);

// ---- Arrays, byte order, Galois fields ----

// Opens a gap of one element at position by moving the elements from there up
// by one; count grows by 1. Nothing (false) when position is not below count
// or the array (capacity elements) is full.
bool InsertArrayGap(void* array, size_t elementSize, int& count, int position, int capacity);

// The 4 or 8 bytes of value, most significant first; false when out holds
// fewer bytes.
bool StoreInt32BigEndian(int32_t value, uint8_t* out, size_t capacity);
bool StoreDoubleBigEndian(double value, uint8_t* out, size_t capacity);

// Product in GF(fieldSize) through log and antilog tables; 0 when a or b is
// 0 or lies outside the tables.
int GaloisMultiply(int a, int b, std::span<const int> logTable, std::span<const int> antilogTable,
                   int fieldSize);
