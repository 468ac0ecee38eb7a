// Naming helpers shared by the style and image tables: the default names
// "Style%d" and "%s_%02d", bounded name copies and the rename check.
#pragma once

#include <cstddef>

class DrDbSymbolTable;

// Copies at most capacity - 1 units of text (null gives the empty text).
void CopyRecordText(char16_t* out, size_t capacity, const char16_t* text);

// The first of prefix + "1" ... prefix + maxNumber that no record of the
// table bears (ignoring case); false (out empty) when all are taken. out
// holds 256 units.
bool MakeFirstFreeName(const DrDbSymbolTable& table, const char16_t* prefix, int maxNumber,
                       char16_t* out);

// The name a new record takes: name cut to a record name, or, when name is
// null or empty, the first free prefix + number (see MakeFirstFreeName).
// False when the name is taken or no default name is free.
bool ChooseNewRecordName(const DrDbSymbolTable& table, const char16_t* name, const char16_t* prefix,
                         int maxNumber, char16_t* out);

// The first of "Style1" ... "Style99" that no record of the table bears
// (ignoring case); false when all 99 are taken. out holds 256 units.
bool MakeDefaultStyleName(const DrDbSymbolTable& table, char16_t* out);

// The first of base + "_01" ... base + "_99" that no record of the table
// bears (ignoring case); false (out empty) when all 99 are taken. out holds
// 256 units; base is cut so that the suffix always fits.
bool MakeNumberedName(const DrDbSymbolTable& table, const char16_t* base, char16_t* out);

// True when some record of the table bears the name, ignoring case.
bool TableHasName(const DrDbSymbolTable& table, const char16_t* name);
