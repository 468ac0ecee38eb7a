// The grammar of typed points, values and angles that every command shares,
// and the key table that builds the typed text from key presses.
//
// Numbers are read in the "C" locale whatever the process locale: leading
// blanks skipped, an optional sign, digits with '.' as decimal point and an
// optional exponent; reading stops at the first character that does not
// fit, and no number reads as 0.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "geometry/CGePoint.h"

class DrWindow;
struct DrDrawingSettings;

// Longest angle text that is read.
constexpr int kTypedAngleLimit = 62;

// The decimal number at the start of text (0 when there is none).
double ReadTypedNumber(const char16_t* text);

// A typed angle in the drawing's angular units, made internal with its base
// angle and direction; 0 without settings (no drawing).
double ParseTypedAngle(const DrDrawingSettings* settings, const char16_t* text);

// A point from a typed text, tried in this order: "b" the last point;
// "d<a" or "@d<a" polar; "x,y" or "@x,y" Cartesian (a third number is
// ignored); with angleOnly a plain number is an angle (1000 units from the
// last point); a plain distance towards the cursor. valueOnly makes a plain
// number fail so that the caller can read it as a value.
bool ParseTypedPoint(const DrWindow& window, const char16_t* text, CGePoint& out, bool valueOnly, bool angleOnly);

// False when text holds ",", "<" or "@"; otherwise its number and true.
bool ParseTypedValue(const char16_t* text, double& out);

// The character of a key on the US layout with Shift and Caps Lock, or 0
// for a key outside the table.
char16_t KeyToChar(os::UINT key, bool shift);
