// Converting a value between two units of one group: the factor table,
// the group test and the temperature formulas.

#include "tools/units/UnitConversion.h"

#include <string>

// How many of each unit make one base unit of its group, in UnitId order.
const double UnitFactorTable[kUnitCount] = {
    // Distance
    1,
    3.280839895,
    0.004970969538,
    39.37007874,
    1.057023411e-16,
    0.0006213711922,
    0.0005399568035,
    3.240778655e-17,
    1.093613298,
    // Flow
    1,
    127.1328002,
    2.118880003,
    0.03531466672,
    19005.33469,
    791.8889455,
    13.19814909,
    0.2199691515,
    22824.46532,
    951.0193885,
    15.85032314,
    0.2641720524,
    86400,
    3600,
    60,
    86.4,
    3.6,
    0.06,
    0.001,
    126702.2313,
    2111.703855,
    35.19506424,
    121730.4817,
    2028.841362,
    33.8140227,
    4.70862223,
    0.07847703716,
    0.001307950619,
    // Density
    1,
    0.0001335264712,
    6.242796058e-05,
    3.6127292e-08,
    8.427774678e-07,
    // Area
    1,
    0.000247104393,
    10.76391042,
    0.0001,
    1550.0031,
    3.861021585e-07,
    1.195990046,
    // Angle
    1,
    0.1591549431,
    57.29577951,
    63.66197724,
    3437.746771,
    1.273239545,
    0.1591549431,
    206264.8062,
    0.1591549431,
    0.6366197724,
    // Acceleration
    1,
    3.280839895,
    0.1019716213,
    39.37007874,
    // Speed
    1,
    60,
    3600,
    3.280839895,
    196.8503937,
    11811.02362,
    1.943844492,
    0.003016955289,
    0.0006213711922,
    0.03728227153,
    2.236936292,
    // Pressure
    1,
    9.869232667e-06,
    1e-05,
    0.0007500616827,
    10,
    0.0002952998751,
    0.02088543423,
    0.0001450377377,
    1.044271712e-05,
    7.251886887e-08,
    0.007500616827,
    0.1019716213,
    // Power
    1,
    3.412141633,
    0.05686902722,
    0.0009478171203,
    0.2388458966,
    0.00134102209,
    44.25372896,
    0.7375621493,
    // Mass
    1,
    5,
    15.43235835,
    0.03527396195,
    0.03215074843,
    0.6430149314,
    0.002204622622,
    0.002679229036,
    0.0001574730444,
    1e-06,
    9.842065276e-07,
    // Light
    1,
    0.02322576,
    0.09290304,
    1,
    // Force
    1,
    101.9716213,
    0.01,
    1,
    3.59694309,
    0.2248089431,
    // Temperature
    1,
    1.8,
    1,
    // Time
    1,
    3.170979198e-10,
    1.157407407e-05,
    3.170979198e-09,
    8.267195767e-07,
    0.0002777777778,
    3.162315321e-08,
    3.170979198e-11,
    0.01666666667,
    3.858024691e-07,
    1.653439153e-06,
    3.170979198e-08,
    // Volume
    1,
    61.02374409,
    0.03531466672,
    0.001307950619,
    4.226752838,
    0.2641720524,
    0.2199691515,
    0.001,
    33.8140227,
    35.19506424,
    2.113376419,
    1.056688209,
    67.6280454,
    202.8841362,
    // Volume_Dry
    1,
    0.008648489387,
    0.02837759187,
    0.1135103675,
    1.81616588,
    0.90808294,
};

// The registry's keys carry the prefix, so it is put before the identifier for the search. The 0
// returned for an unknown key is also the id of the first Distance unit.
std::int32_t LookupUnitId(std::string_view identifier) {
    const UnitNameMap& registry = UnitNameRegistry();
    const auto found = registry.find(kUnitKeyPrefix + std::string(identifier));
    return found == registry.end() ? 0 : found->second;
}

namespace {

// The group of a UnitId in 0-149.
UnitCategory GroupOf(int id) {
    // The search walks down from the last group until a start is not above the id. For 116 it
    // passes the groups starting at 144, 130 and 118 and stops at Temperature, which starts at
    // 115. A negative id would run past the front of the table, so callers check the range first.
    UnitCategory g = kUnitCategoryCount - 1;
    while (id < UnitCategoryStart[g]) --g;
    return g;
}

double ConvertTemperature(double x, int from, int to) {
    // Equal units must return here, because the default case below would take such a pair for
    // kelvin to Fahrenheit.
    if (from == to) return x;
    // Both ids are below 1000, so each pair gives its own number: Celsius to Fahrenheit is 115116.
    switch (from * 1000 + to) {
    case kCelsius * 1000 + kFahrenheit: return x * kDegreeRatio + kFahrenheitOffset;
    case kCelsius * 1000 + kKelvin: return x + kKelvinOffset;
    // With these constants 212 F gives 117.77778 - 17.7777, about 100.00008.
    case kFahrenheit * 1000 + kCelsius: return x / kDegreeRatio - kFahrenheitToCelsiusOffset;
    case kFahrenheit * 1000 + kKelvin: return x / kDegreeRatio + kFahrenheitToKelvinOffset;
    case kKelvin * 1000 + kCelsius: return x - kKelvinOffset;
    default: return (x - kKelvinOffset) * kDegreeRatio + kFahrenheitOffset;  // kelvin to Fahrenheit
    }
}

}  // namespace

// The comparisons are strict, so exactly -273.15 C passes. Units of other groups give false, which
// leaves negative values there to be converted. ConvertText asks this about the input before it
// converts.
bool BelowAbsoluteZero(double value, int unit) {
    switch (unit) {
    case kCelsius: return value < -kKelvinOffset;
    case kFahrenheit: return value < -459.67;
    case kKelvin: return value < 0;
    default: return false;
    }
}

double ConvertUnitValue(double value, int from, int to) {
    // The range test has to come first, since GroupOf and the factor table are only defined for
    // ids 0-149.
    if (from < 0 || from >= kUnitCount || to < 0 || to >= kUnitCount) return kUnitIdError;
    if (GroupOf(from) != GroupOf(to)) return kUnitGroupError;
    // Testing one id is enough, as both are now known to be in the same group. Temperatures need
    // formulas because their scales differ by an offset, which a factor cannot express.
    if (from >= kCelsius && from <= kKelvin) return ConvertTemperature(value, from, to);
    // Dividing gives the amount in the group's base unit and multiplying turns that into the
    // target unit. For 10 from id 1 to id 3: 10 / 3.280839895 = 3.048, times 39.37007874 = 120.
    return value / UnitFactorTable[from] * UnitFactorTable[to];
}
