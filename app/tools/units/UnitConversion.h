// Unit conversion: a unit's identifier to its UnitId through the name
// registry, and a value from one UnitId to another of the same group.
#pragma once

#include <cstdint>
#include <string_view>

#include "tools/units/UnitTables.h"

inline constexpr int kCelsius = 115;
inline constexpr int kFahrenheit = 116;
inline constexpr int kKelvin = 117;

// The temperature formulas' constants. Fahrenheit to Celsius divides by the
// degree ratio and then subtracts 17.7777 (not 32 / 1.8); Fahrenheit to
// kelvin adds the double that 273.15 - 17.7777 gives.
inline constexpr double kDegreeRatio = 1.8;
inline constexpr double kFahrenheitOffset = 32;
inline constexpr double kKelvinOffset = 273.15;
inline constexpr double kFahrenheitToCelsiusOffset = 17.7777;
inline constexpr double kFahrenheitToKelvinOffset = 255.37229999999997;

// The error results, which travel in the converted value's double.
inline constexpr double kUnitIdError = -2;     // an id outside 0-149
inline constexpr double kUnitGroupError = -1;  // units of two groups

// Entry i: how many units i make one base unit of i's group.
extern const double UnitFactorTable[kUnitCount];

// The UnitId of "Units::" + identifier (compared byte for byte); 0 when the
// registry has no such key.
std::int32_t LookupUnitId(std::string_view identifier);

// Whether `value` in unit `unit` is a temperature below absolute zero
// (-273.15 C, -459.67 F, 0 K), which no conversion can give.
bool BelowAbsoluteZero(double value, int unit);

// value in unit `from` as units `to`: value / factor[from] x factor[to], or
// for temperatures the conversion formula (equal units give the value back).
double ConvertUnitValue(double value, int from, int to);
