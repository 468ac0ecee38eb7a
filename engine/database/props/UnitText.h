// A drawing's distances and angles as text and back, in the drawing's unit
// settings (DrDrawingSettings).
#pragma once

#include <cstddef>

struct DrDrawingSettings;

// Angular units.
constexpr int kAngleDegrees = 0;
constexpr int kAngleDegMinSec = 1;
constexpr int kAngleGrads = 2;
constexpr int kAngleRadians = 3;
constexpr int kAngleSurveyor = 4;  // written and read as decimal degrees
// Pass for the unit to take the drawing's angular units.
constexpr int kAngleDrawingUnit = -1;

// Longest angle text TextToAngle reads.
constexpr size_t kMaxAngleTextLength = 62;
// Room for every text AngleToText and DistanceToText write.
constexpr size_t kUnitTextCapacity = 64;

// The drawing's number text of a length, with its linear precision.
int DistanceToText(const DrDrawingSettings& settings, double distance, char16_t* out,
                   size_t capacity);

// An angle (radians) relative to the drawing's base angle and direction, in
// the given unit; with normalise it is first brought into [0, 2 pi). Returns
// the text's length; an unknown unit gives the empty text.
int AngleToText(const DrDrawingSettings& settings, double angle, int unit, bool normalise,
                char16_t* out, size_t capacity);

// Reads an angle text (at most 62 characters are looked at) in the given
// unit and answers the absolute angle in radians, taking the drawing's base
// angle and direction into account.
double TextToAngle(const DrDrawingSettings& settings, const char16_t* text, int unit);
