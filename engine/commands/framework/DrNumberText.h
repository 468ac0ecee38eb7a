// Numbers and angles as every command shows them (cursor texts, prompts,
// read-outs, prefilled boxes), in the settings of the drawing shown in the
// window, and the conversions of internal angles into the user's
// convention that the callers apply before the angle text.
#pragma once

#include <string>

#include "database/drawing/DrDrawingSettings.h"

class DrWindow;
struct CGePoint;

// The settings of the window's drawing, or the defaults without one.
const DrDrawingSettings& TextSettings(const DrWindow& window);

// The linear precision as decimals, trailing zeros dropped but one kept
// behind the point ("12.0"); precision 0 gives the rounded integer.
std::u16string NumberText(const DrDrawingSettings& settings, double value);
// An angle already in the user's convention (radians) in the angular units
// and precision; an unknown unit gives the empty text.
std::u16string AngleText(const DrDrawingSettings& settings, double value);
// "x, y" as number texts.
std::u16string CoordText(const DrDrawingSettings& settings, const CGePoint& point);

// A direction (as GetAngle gives it) measured from the base angle in the
// drawing's direction, in [0, 2 pi).
double DirectionToUser(const DrDrawingSettings& settings, double direction);
// A rotation, first brought into (-pi, pi], then measured from the base
// angle; not normalised.
double RotationToUser(const DrDrawingSettings& settings, double rotation);
// An arc's included angle measured as a direction, not normalised.
double SweepToUser(const DrDrawingSettings& settings, double sweep);

// Writes the window's cursor text from a format of "%s" conversions (a
// language key or a finished text; at most 255 characters are kept).
void SetCursorText(DrWindow& window, const char16_t* format, const std::u16string& a = {},
                   const std::u16string& b = {}, const std::u16string& c = {}, const std::u16string& d = {},
                   const std::u16string& e = {});
