// The measurement text of dimensions: numbers in the style's linear and
// angular unit formats, the prefix and suffix template and the override with
// its "<>" placeholder. The dimension classes compose their display text
// from these in their regeneration.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Linear unit formats of a dimension style.
enum DrDimLinearFormat : int32_t {
    kDimUnitScientific = 1,
    kDimUnitDecimal = 2,
    kDimUnitEngineering = 3,
    kDimUnitArchitectural = 4,
    kDimUnitFractional = 5,
};

// Angular unit formats.
enum DrDimAngularFormat : int32_t {
    kDimAngleDegrees = 0,
    kDimAngleDms = 1,
    kDimAngleGrads = 2,
    kDimAngleRadians = 3,
};

// Working limits of the texts.
constexpr size_t kDimNumberMax = 63;    // characters of the number part
constexpr size_t kDimAffixMax = 15;     // of the prefix and of the suffix
constexpr size_t kDimDisplayMax = 255;  // of the composed display text

// Style flag bits: trailing zeros of lengths (linear flags) and of angles
// (angular flags) suppressed.
constexpr int32_t kDimLinearTrimZeros = 0x8;
constexpr int32_t kDimAngularTrimZeros = 0x2;

// The number text of a length in a linear format (engineering: the value in
// inches as feet and inches; architectural and fractional as decimal).
std::u16string FormatDimLength(double value, int32_t format, int32_t precision, bool trim, char16_t separator);
// The number text of an angle (radians) in an angular format.
std::u16string FormatDimAngle(double radians, int32_t format, int32_t precision, bool trim, char16_t separator);

// Splits a template at "<" ... ">": before the first "<" the prefix, after
// the following ">" the suffix; each cut to kDimAffixMax characters.
void SplitDimTemplate(const char16_t* templ, std::u16string& prefix, std::u16string& suffix);

// The display text: with an empty override the prefix (or the default
// prefix when the template gives none), the number and the suffix; else
// the override with its first "<>" replaced by the number. Cut to
// kDimDisplayMax characters.
std::u16string ComposeDimText(const std::u16string& prefix, const std::u16string& number,
                              const std::u16string& suffix, const std::u16string& override,
                              const char16_t* defaultPrefix);

// A length rounded to the round-off step (none when the step is not above 0).
double RoundDimValue(double value, double step);
