// Property value texts: see DrPropText.h.
#include "entities/basic/DrPropText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/TextHelpers.h"
#include "database/drawing/DrDrawingSettings.h"
#include "geometry/GeAngle.h"
#include "support/CNumbers.h"

namespace {

// Seconds at and above these (for 1 to 4 decimals of seconds) carry.
constexpr double kSecondLimits[4] = {59.95, 59.995, 59.9995, 59.99995};
constexpr double kCarryLimit = 59.5;
// Room for the longest number a parse hands to strtod.
constexpr size_t kNumberScratch = 128;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Length of the text, stopping at limit.
size_t BoundedLength(const char16_t* text, size_t limit) {
    size_t n = 0;
    while (n < limit && text[n]) ++n;
    return n;
}

// Number parse over [p, end).
double ParseNumberRange(const char16_t* p, const char16_t* end) {
    while (p < end && IsBlank(*p)) ++p;
    const char16_t* start = p;
    if (p < end && (*p == u'+' || *p == u'-')) ++p;
    bool digits = false;
    while (p < end && IsDigit(*p)) { ++p; digits = true; }
    if (p < end && *p == u'.') {
        ++p;
        while (p < end && IsDigit(*p)) { ++p; digits = true; }
    }
    if (!digits) return 0.0;
    if (p < end && (*p == u'e' || *p == u'E')) {
        const char16_t* q = p + 1;
        if (q < end && (*q == u'+' || *q == u'-')) ++q;
        if (q < end && IsDigit(*q)) {
            while (q < end && IsDigit(*q)) ++q;
            p = q;
        }
    }
    char scratch[kNumberScratch];
    size_t n = 0;
    for (const char16_t* c = start; c < p && n + 1 < kNumberScratch; ++c) scratch[n++] = char(*c);
    scratch[n] = 0;
    return CStrToD(scratch, nullptr);
}

// Integer parse over [p, end), saturating.
int64_t ParseIntRange(const char16_t* p, const char16_t* end) {
    while (p < end && IsBlank(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == u'+' || *p == u'-')) negative = *p++ == u'-';
    constexpr uint64_t kMax = uint64_t(std::numeric_limits<int64_t>::max());
    uint64_t v = 0;
    while (p < end && IsDigit(*p)) {
        uint64_t d = uint64_t(*p++ - u'0');
        v = v > (kMax + 1 - d) / 10 ? kMax + 1 : v * 10 + d;
    }
    if (negative) return v > kMax ? std::numeric_limits<int64_t>::min() : -int64_t(v);
    return v > kMax ? int64_t(kMax) : int64_t(v);
}

const char16_t* FindUnit(const char16_t* p, const char16_t* end, char16_t c) {
    for (; p < end; ++p)
        if (*p == c) return p;
    return nullptr;
}

// The first c, or without one the first '_'.
const char16_t* FindSeparator(const char16_t* p, const char16_t* end, char16_t c) {
    const char16_t* s = c ? FindUnit(p, end, c) : nullptr;
    return s ? s : FindUnit(p, end, u'_');
}

// Appends text at out[len], keeping the terminator within capacity.
void Append(char16_t* out, size_t capacity, int& len, const char16_t* text) {
    while (*text && size_t(len) + 1 < capacity) out[len++] = *text++;
    out[len] = 0;
}
void AppendChar(char16_t* out, size_t capacity, int& len, char16_t c) {
    const char16_t t[2] = {c, 0};
    Append(out, capacity, len, t);
}
void AppendInt(char16_t* out, size_t capacity, int& len, int64_t v, bool twoDigits) {
    char16_t t[32];
    int n = IntToText(v, t, 32);
    if (twoDigits && n == 1) AppendChar(out, capacity, len, u'0');
    Append(out, capacity, len, t);
}

int DegMinSecText(const DrDrawingSettings& s, double a, char16_t* out, size_t capacity) {
    const int p = s.angularPrecision;
    const char16_t degree = s.angleSymbols[0], minute = s.angleSymbols[1], second = s.angleSymbols[2];
    const double d = a * 180.0 / kGePi;
    int len = 0;
    out[0] = 0;
    if (p <= 0) {
        AppendInt(out, capacity, len, int64_t(d + 0.5), false);
        AppendChar(out, capacity, len, degree);
        return len;
    }
    double f = std::floor(d);
    if (p <= 2) {
        double m = (d - f) * 60.0;
        if (m > kCarryLimit) { f += 1.0; m = 0.0; }
        AppendInt(out, capacity, len, int64_t(f + 0.5), false);
        AppendChar(out, capacity, len, degree);
        AppendInt(out, capacity, len, int64_t(m + 0.5), true);
        AppendChar(out, capacity, len, minute);
        return len;
    }
    const double mm = (d - f) * 60.0;
    double m = std::floor(mm);
    double sec = (mm - m) * 60.0;
    const int decimals = p <= 4 ? 0 : std::min(p - 4, 4);
    const double limit = decimals == 0 ? kCarryLimit : kSecondLimits[decimals - 1];
    if (sec > limit) {
        sec = 0.0;
        m += 1.0;
        if (m >= 60.0) { m = 0.0; f += 1.0; }
        if (f >= 360.0) f = 0.0;
    }
    AppendInt(out, capacity, len, int64_t(f + 0.5), false);
    AppendChar(out, capacity, len, degree);
    AppendInt(out, capacity, len, int64_t(m + 0.5), true);
    AppendChar(out, capacity, len, minute);
    if (decimals == 0) {
        AppendInt(out, capacity, len, int64_t(sec + 0.5), true);
    } else {
        char16_t t[64];
        PropNumberText(sec, decimals, t, 64);
        if (sec < 10.0) AppendChar(out, capacity, len, u'0');
        Append(out, capacity, len, t);
    }
    AppendChar(out, capacity, len, second);
    return len;
}

double Directed(const DrDrawingSettings& s, double theta) {
    return s.angleDirection != 0 ? s.angleBase - theta : theta - s.angleBase;
}

}  // namespace

int PropNumberText(double value, int decimals, char16_t* out, size_t capacity) {
    return FormatNumber(value, out, capacity, decimals, true);
}

int PropLengthText(const DrDrawingSettings& s, double value, char16_t* out, size_t capacity) {
    return PropNumberText(value, s.linearPrecision, out, capacity);
}

int PropIntText(int64_t value, char16_t* out, size_t capacity) {
    return IntToText(value, out, capacity);
}

int PropAngleRender(const DrDrawingSettings& s, double a, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return 0;
    out[0] = 0;
    const int p = s.angularPrecision;
    int len = 0;
    switch (s.angularUnits) {
    case 0:
    case 4:
        return PropNumberText(a * 180.0 / kGePi, p, out, capacity);
    case 2:
        len = PropNumberText(a * 200.0 / kGePi, p, out, capacity);
        AppendChar(out, capacity, len, u'g');
        return len;
    case 3:
        len = PropNumberText(a, p, out, capacity);
        AppendChar(out, capacity, len, u'r');
        return len;
    case 1:
        return DegMinSecText(s, a, out, capacity);
    default:
        return 0;
    }
}

int PropAngleText(const DrDrawingSettings& s, double theta, char16_t* out, size_t capacity) {
    return PropAngleRender(s, NormalizeAngle(Directed(s, theta)), out, capacity);
}

int PropAngleTextRaw(const DrDrawingSettings& s, double theta, char16_t* out, size_t capacity) {
    return PropAngleRender(s, Directed(s, theta), out, capacity);
}

int PropDegreesText(double a, int decimals, char16_t* out, size_t capacity) {
    return PropNumberText(a * 180.0 / kGePi, decimals, out, capacity);
}

double PropParseNumber(const char16_t* text) {
    if (!text) return 0.0;
    return ParseNumberRange(text, text + BoundedLength(text, std::numeric_limits<size_t>::max()));
}

int32_t PropParseInt(const char16_t* text) {
    int64_t v = PropParseInt64(text);
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

int64_t PropParseInt64(const char16_t* text) {
    if (!text) return 0;
    return ParseIntRange(text, text + BoundedLength(text, std::numeric_limits<size_t>::max()));
}

double PropParseAngle(const DrDrawingSettings& s, const char16_t* text) {
    if (!text) return 0.0;
    const char16_t* begin = text;
    const char16_t* end = text + BoundedLength(text, kPropAngleParseLimit);
    switch (s.angularUnits) {
    case 0:
    case 4:
        return ParseNumberRange(begin, end) * kGePi / 180.0;
    case 2:
        return ParseNumberRange(begin, end) * kGePi / 200.0;
    case 3:
        return ParseNumberRange(begin, end);
    case 1:
        break;
    default:
        return 0.0;
    }
    double degrees = 0.0, minutes = 0.0, seconds = 0.0;
    const char16_t* ds = FindSeparator(begin, end, s.angleSymbols[0]);
    if (!ds) {
        degrees = double(ParseIntRange(begin, end));
    } else {
        degrees = double(ParseIntRange(begin, ds));
        const char16_t* rest = ds + 1;
        const char16_t* ms = FindSeparator(rest, end, s.angleSymbols[1]);
        if (!ms) {
            minutes = double(ParseIntRange(rest, end));
        } else {
            minutes = double(ParseIntRange(rest, ms));
            seconds = ParseNumberRange(ms + 1, end);
        }
    }
    return (degrees + minutes / 60.0 + seconds / 3600.0) * kGePi / 180.0;
}

double PropParseDirection(const DrDrawingSettings& s, const char16_t* text) {
    const double a = PropParseAngle(s, text);
    return s.angleDirection != 0 ? s.angleBase - a : a + s.angleBase;
}

double PropParseDirectionNormalized(const DrDrawingSettings& s, const char16_t* text) {
    return NormalizeAngle(PropParseDirection(s, text));
}
