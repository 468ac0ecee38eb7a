// Measurement texts of dimensions: see DrDimText.h.
#include "entities/dims/DrDimText.h"

#include <cmath>
#include <cstdio>

#include "base/TextHelpers.h"
#include "geometry/GeAngle.h"

namespace {

// Builds the text a dimension shows for a measured length or angle. FormatDimLength and
// FormatDimAngle clamp the precision to 0 to 8 and pick a formatter by the style's format code,
// and nearly every number with decimals ends in Number. SplitDimTemplate yields the prefix and
// suffix that ComposeDimText then joins to the finished number, unless an override text takes
// their place. RoundDimValue works on the value itself, so it has to be applied before formatting.
// The functions share no state.
constexpr double kRadToGrad = 63.66197723675814;
constexpr int kMaxDecimals = 8;
// Truncation of degrees and minutes forgives this much below a whole unit,
// so that 30 degrees computed as 29.999999999999996 stays 30.
constexpr double kUnitSlack = 1e-9;

// The buffer holds kDimNumberMax characters and a terminator, and its full size is passed on as
// the limit.
std::u16string Number(double v, int decimals, bool trim, char16_t sep, char form) {
    char16_t out[kDimNumberMax + 1];
    FormatDouble(v, out, sizeof out / sizeof out[0], decimals, trim, false, sep, form);
    return out;
}

std::u16string Ascii(const char* s) { return std::u16string(s, s + std::char_traits<char>::length(s)); }

std::u16string IntText(long long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", v);
    return Ascii(buf);
}

std::u16string TwoDigits(long long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld", v);
    return Ascii(buf);
}

// Exponent form: a sign and three digits, of which a positive exponent below
// 100 drops the first ("1.23E+04", "1.20E-004", "1.00E+100").
std::u16string Scientific(double v, int precision, char16_t sep) {
    // Without decimals the value is written as a plain whole number, with no exponent at all.
    if (precision <= 0) return Number(v, 0, false, sep, 'f');
    std::u16string t = Number(v, precision, false, sep, 'E');
    const size_t e = t.find(u'E');
    // Text without an exponent, or with nothing after the E, has no sign to read and is returned
    // as it stands.
    if (e == std::u16string::npos || e + 2 > t.size()) return t;
    const char16_t sign = t[e + 1];
    std::u16string digits = t.substr(e + 2);
    while (digits.size() > 1 && digits[0] == u'0') digits.erase(0, 1);
    // Leading zeros are gone by now, so the width depends only on the sign and on what is left:
    // "+004" has become "4" and is padded to "04", "-004" goes back to "004", and "100" keeps its
    // three digits.
    const size_t width = (sign == u'-' || digits.size() >= 3) ? 3 : 2;
    while (digits.size() < width) digits.insert(digits.begin(), u'0');
    return t.substr(0, e + 2) + digits;
}

std::u16string Engineering(double v, int precision, bool trim, char16_t sep) {
    const std::u16string sign = v < 0 ? u"-" : u"";
    const double a = std::fabs(v);
    // 30.5 gives 2 feet and leaves 6.5 inches. The sign was taken off before, because floor on a
    // negative value would move away from zero.
    long long feet = (long long)std::floor(a / 12.0);
    // Inches by subtraction, which is exact for whole numbers of inches.
    double inches = a - 12.0 * double(feet);
    std::u16string inchText;
    if (precision <= 0) {
        // Whole inches are truncated, not rounded: 11.9 shows as 11. The slack can lift
        // 11.9999999995 to 12, hence the carry below.
        long long whole = (long long)std::floor(inches + kUnitSlack);
        if (whole >= 12) {
            ++feet;
            whole -= 12;
        }
        inchText = IntText(whole);
    } else {
        const int d = precision < kMaxDecimals ? precision : kMaxDecimals;
        const double unit = std::pow(10.0, d);
        // Rounding comes before formatting so that the carry can still be seen. 23.996 at two
        // decimals is 1 foot and 11.996 inches, which rounds to 12.00 and becomes 2 feet and 0
        // inches instead of 1 foot and 12.
        double rounded = std::round(inches * unit) / unit;
        // Inches that round up to a whole foot carry into the feet.
        if (rounded >= 12.0) {
            ++feet;
            rounded -= 12.0;
        }
        inchText = Number(rounded, d, trim, sep, 'f');
    }
    if (feet == 0) return sign + inchText + u"\"";
    return sign + IntText(feet) + u"'-" + inchText + u"\"";
}

// The precision chooses the fields: 0 gives degrees, 1 adds minutes, 2 adds whole seconds, and
// each step above 2 adds one decimal to the seconds.
std::u16string DegMinSec(double radians, int precision, bool trim, char16_t sep) {
    const double deg = radians * kGeRadToDeg;
    const std::u16string sign = deg < 0 ? u"-" : u"";
    const double a = std::fabs(deg);
    if (precision <= 0) return sign + IntText((long long)std::floor(a + kUnitSlack)) + u"\u00B0";
    if (precision == 1) {
        // Counting in whole minutes keeps the two fields consistent: 30.5 degrees are 1830
        // minutes, split into 30 and 30.
        const long long m = (long long)std::floor(a * 60.0 + kUnitSlack);
        return sign + IntText(m / 60) + u"\u00B0" + TwoDigits(m % 60) + u"'";
    }
    // Seconds are rounded in their last shown digit; the carry runs up
    // through minutes into degrees.
    const int d = precision - 2 < kMaxDecimals ? precision - 2 : kMaxDecimals;
    const double unit = std::pow(10.0, d);
    // The angle becomes an integer count of the smallest shown unit, so 60 seconds can't appear.
    // 29.99999 degrees at precision 2 is 107999.964 seconds, rounded to 108000, which splits into
    // 30 degrees, 0 minutes and 0 seconds.
    const long long total = std::llround(a * 3600.0 * unit);
    const long long perMinute = (long long)(60.0 * unit);
    const long long degrees = total / (60 * perMinute);
    const long long minutes = (total / perMinute) % 60;
    const double seconds = double(total % perMinute) / unit;
    const std::u16string secText = d == 0 ? TwoDigits((long long)seconds) : Number(seconds, d, trim, sep, 'f');
    return sign + IntText(degrees) + u"\u00B0" + TwoDigits(minutes) + u"'" + secText + u"\"";
}

}  // namespace

double RoundDimValue(double value, double step) {
    // Written as a negated test so that a NaN step also leaves the value alone.
    if (!(step > 0.0)) return value;
    // Halves go upward: 2.5 with step 1 gives 3, and -2.5 gives -2. 7.3 with step 0.5 gives 7.5.
    return std::floor(value / step + 0.5) * step;
}

std::u16string FormatDimLength(double v, int32_t format, int32_t precision, bool trim, char16_t sep) {
    const int p = precision < 0 ? 0 : (precision > kMaxDecimals ? kMaxDecimals : precision);
    switch (format) {
        case kDimUnitScientific: return Scientific(v, p, sep);
        case kDimUnitEngineering: return Engineering(v, p, trim, sep);
        default: return Number(v, p, trim, sep, 'f');
    }
}

std::u16string FormatDimAngle(double radians, int32_t format, int32_t precision, bool trim, char16_t sep) {
    const int c = precision < 0 ? 0 : (precision > kMaxDecimals ? kMaxDecimals : precision);
    switch (format) {
        case kDimAngleDegrees: return Number(radians * kGeRadToDeg, c, trim, sep, 'f') + u"\u00B0";
        case kDimAngleDms: return DegMinSec(radians, c, trim, sep);
        case kDimAngleGrads: return Number(radians * kRadToGrad, c, trim, sep, 'f') + u"g";
        case kDimAngleRadians: return Number(radians, c, trim, sep, 'f') + u"r";
        // An unknown format code falls back to radians without a unit mark.
        default: return Number(radians, c, trim, sep, 'f');
    }
}

void SplitDimTemplate(const char16_t* templ, std::u16string& prefix, std::u16string& suffix) {
    prefix.clear();
    suffix.clear();
    if (!templ) return;
    // 0 before the first "<", 1 inside "<...>", 2 after it.
    int state = 0;
    for (const char16_t* p = templ; *p; ++p) {
        if (*p == u'<') {
            // A "<" opens a skipped part from any state, even within the suffix: "a<b>c<d>e" gives
            // the prefix "a" and the suffix "ce".
            state = 1;
        } else if (*p == u'>' && state == 1) {
            state = 2;
        } else if (state == 0) {
            // Characters past the limit are dropped but the scan goes on, so a long prefix doesn't
            // lose the suffix.
            if (prefix.size() < kDimAffixMax) prefix += *p;
        } else if (state == 2) {
            if (suffix.size() < kDimAffixMax) suffix += *p;
        }
    }
}

std::u16string ComposeDimText(const std::u16string& prefix, const std::u16string& number,
                              const std::u16string& suffix, const std::u16string& override,
                              const char16_t* defaultPrefix) {
    std::u16string text;
    if (override.empty()) {
        text = (prefix.empty() && defaultPrefix ? std::u16string(defaultPrefix) : prefix) + number + suffix;
    } else {
        const size_t at = override.find(u"<>");
        // Prefix, suffix and default prefix play no part here. "R<> typ" with the number 5 gives
        // "R5 typ"; an override without the placeholder hides the measurement entirely.
        text = at == std::u16string::npos ? override : override.substr(0, at) + number + override.substr(at + 2);
    }
    if (text.size() > kDimDisplayMax) text.resize(kDimDisplayMax);
    return text;
}
