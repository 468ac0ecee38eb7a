// The text forms of property values shared by every entity class: lengths,
// integers, list keys and angles as the property window shows them, and the
// parses of what the user types back. Lengths and angles follow the unit
// settings of the entity's drawing; the functions keep no state.
#pragma once

#include <cstddef>
#include <cstdint>

struct DrDrawingSettings;

// Longest angle text the angle parse looks at.
constexpr size_t kPropAngleParseLimit = 62;

// ---- Rendering: each writes into out (capacity units with the terminator)
// and returns the text's length. ----

// Fixed-point with at most 8 decimals, trailing zeros removed but one kept
// ("12.0"); 0 decimals round half away from zero.
int PropNumberText(double value, int decimals, char16_t* out, size_t capacity);
// Number text with the drawing's linear precision.
int PropLengthText(const DrDrawingSettings& s, double value, char16_t* out, size_t capacity);
// Decimal integer (also yes/no values as "0" and "1" and list keys).
int PropIntText(int64_t value, char16_t* out, size_t capacity);
// An angle a (radians) in the drawing's angular units and precision, taken
// as it is: no base, no direction, no normalisation.
int PropAngleRender(const DrDrawingSettings& s, double a, char16_t* out, size_t capacity);
// The absolute direction theta as shown: base and direction applied, then
// normalised into [0, 2 pi).
int PropAngleText(const DrDrawingSettings& s, double theta, char16_t* out, size_t capacity);
// The same without the normalisation.
int PropAngleTextRaw(const DrDrawingSettings& s, double theta, char16_t* out, size_t capacity);
// Plain degrees with fixed decimals, whatever the angular units.
int PropDegreesText(double a, int decimals, char16_t* out, size_t capacity);

// ---- Parsing ----

// The longest leading decimal number (blanks skipped, sign, point and
// exponent allowed); 0 when the text does not begin with one.
double PropParseNumber(const char16_t* text);
// The longest leading integer, 0 when there is none; out-of-range values
// saturate.
int32_t PropParseInt(const char16_t* text);
int64_t PropParseInt64(const char16_t* text);
// An angle in the drawing's units (radians, relative: no base applied).
double PropParseAngle(const DrDrawingSettings& s, const char16_t* text);
// The absolute direction of a typed angle: base and direction applied.
double PropParseDirection(const DrDrawingSettings& s, const char16_t* text);
// The same, then normalised into [0, 2 pi).
double PropParseDirectionNormalized(const DrDrawingSettings& s, const char16_t* text);
