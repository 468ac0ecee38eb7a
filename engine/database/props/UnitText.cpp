#include "database/props/UnitText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/TextHelpers.h"
#include "database/drawing/DrDrawingSettings.h"
#include "geometry/GeAngle.h"
#include "support/CNumbers.h"

namespace {


// Builds a text in a caller's buffer, never past its capacity.
class TextOut {
public:
    TextOut(char16_t* out, size_t capacity) : m_out(out), m_capacity(capacity) {
        if (m_capacity) m_out[0] = 0;
    }
    void Add(char16_t c) {
        if (c == 0 || m_length + 1 >= m_capacity) return;
        m_out[m_length++] = c;
        m_out[m_length] = 0;
    }
    void Add(const char16_t* text) {
        while (*text) Add(*text++);
    }
    void AddAscii(const char* text) {
        while (*text) Add(char16_t(*text++));
    }
    void AddNumber(double x, int decimals) {
        char16_t number[kUnitTextCapacity];
        FormatNumber(x, number, kUnitTextCapacity, decimals, false);
        Add(number);
    }
    int Length() const { return int(m_length); }

private:
    char16_t* m_out;
    size_t m_capacity;
    size_t m_length = 0;
};

bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// The number at the start of text (after blanks), 0 when there is none.
double LeadingNumber(const char16_t* text, const char16_t* end) {
    while (text < end && IsBlank(*text)) ++text;
    if (text < end && *text == u'+') ++text;
    char ascii[kMaxAngleTextLength + 1];
    size_t n = 0;
    for (; text < end && n < kMaxAngleTextLength && *text < 0x80; ++text) ascii[n++] = char(*text);
    double value = 0.0;
    std::from_chars(ascii, ascii + n, value);
    return value;
}

// The integer at the start of text (after blanks, with a sign), 0 when there
// is none; held at +-1e9.
double LeadingInteger(const char16_t* text, const char16_t* end) {
    while (text < end && IsBlank(*text)) ++text;
    bool negative = false;
    if (text < end && (*text == u'+' || *text == u'-')) negative = *text++ == u'-';
    double value = 0.0;
    for (; text < end && *text >= u'0' && *text <= u'9'; ++text)
        if (value < 1e9) value = value * 10.0 + (*text - u'0');
    return negative ? -value : value;
}

bool StartsNegative(const char16_t* text, const char16_t* end) {
    while (text < end && IsBlank(*text)) ++text;
    return text < end && *text == u'-';
}

const char16_t* Find(const char16_t* text, const char16_t* end, char16_t c) {
    for (; text < end; ++text)
        if (*text == c) return text;
    return nullptr;
}

// Two digits with a leading zero ("%02d").
void AddTwoDigits(TextOut& out, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    out.AddAscii(text);
}

void AddDegrees(TextOut& out, double degrees) {
    char text[400];
    CFormat(text, sizeof text, "%.0f", degrees);
    out.AddAscii(text);
}

// Degrees, minutes and seconds of m >= 0 degrees with precision p.
void AddDegMinSec(TextOut& out, const DrDrawingSettings& settings, double m, int p) {
    const char16_t degreeSign = settings.angleSymbols[0];
    const char16_t minuteSign = settings.angleSymbols[1];
    const char16_t secondSign = settings.angleSymbols[2];
    if (p < 1) {
        AddDegrees(out, std::round(m));
        out.Add(degreeSign);
        return;
    }
    double degrees = std::floor(m);
    const double minutesRaw = (m - degrees) * 60.0;
    if (p <= 2) {
        // Minutes that would round to 60 carry into the degrees.
        int minutes = int(std::lround(minutesRaw));
        if (minutesRaw >= 59.5) {
            minutes = 0;
            degrees += 1.0;
        }
        AddDegrees(out, degrees);
        out.Add(degreeSign);
        AddTwoDigits(out, minutes);
        out.Add(minuteSign);
        return;
    }
    int minutes = int(std::floor(minutesRaw));
    const double secondsRaw = (minutesRaw - minutes) * 60.0;
    double seconds;
    int decimals = 0;
    if (p <= 4) {
        seconds = std::round(secondsRaw);
    } else {
        decimals = p - 4 > 4 ? 4 : p - 4;
        // Seconds that the text would round to 60 carry into the minutes.
        const double carry = 60.0 - 0.5 * std::pow(10.0, -decimals);
        seconds = secondsRaw >= carry ? 60.0 : secondsRaw;
    }
    if (seconds >= 60.0) {
        seconds = 0.0;
        ++minutes;
    }
    if (minutes >= 60) {
        minutes = 0;
        degrees += 1.0;
    }
    if (degrees == 360.0) degrees = 0.0;
    AddDegrees(out, degrees);
    out.Add(degreeSign);
    AddTwoDigits(out, minutes);
    out.Add(minuteSign);
    if (decimals == 0) {
        AddTwoDigits(out, int(seconds));
    } else {
        char16_t number[kUnitTextCapacity];
        FormatNumber(seconds, number, kUnitTextCapacity, decimals, false);
        // A leading zero when the whole seconds have one digit.
        if (number[1] == 0 || number[1] == u'.') out.Add(u'0');
        out.Add(number);
    }
    out.Add(secondSign);
}

// A degrees-minutes-seconds text: the degree sign (or '_') ends the degrees,
// the minute sign the minutes; each part may be left out from the right.
double ParseDegMinSec(const DrDrawingSettings& settings, const char16_t* text, const char16_t* end) {
    const char16_t* degreeEnd = Find(text, end, settings.angleSymbols[0]);
    if (!degreeEnd) degreeEnd = Find(text, end, u'_');
    double degrees, minutes = 0.0, seconds = 0.0;
    const bool negative = StartsNegative(text, degreeEnd ? degreeEnd : end);
    if (degreeEnd) {
        degrees = LeadingInteger(text, degreeEnd);
        const char16_t* rest = degreeEnd + 1;
        const char16_t* minuteEnd = Find(rest, end, settings.angleSymbols[1]);
        minutes = LeadingInteger(rest, minuteEnd ? minuteEnd : end);
        if (minuteEnd) seconds = LeadingNumber(minuteEnd + 1, end);
    } else {
        degrees = LeadingInteger(text, end);
    }
    // The sign of the degrees holds for the whole angle.
    const double value = std::fabs(degrees) + std::fabs(minutes) / 60.0 + std::fabs(seconds) / 3600.0;
    return negative ? -value : value;
}

}  // namespace

int DistanceToText(const DrDrawingSettings& settings, double distance, char16_t* out,
                   size_t capacity) {
    if (capacity == 0) return 0;
    return FormatNumber(distance, out, capacity, settings.linearPrecision, false);
}

int AngleToText(const DrDrawingSettings& settings, double angle, int unit, bool normalise,
                char16_t* out, size_t capacity) {
    TextOut text(out, capacity);
    if (unit == kAngleDrawingUnit) unit = settings.angularUnits;
    double h = settings.angleDirection == 1 ? settings.angleBase - angle : angle - settings.angleBase;
    if (normalise) {
        h = std::fmod(h, kGeTwoPi);
        if (h < 0.0) h += kGeTwoPi;
        if (h >= kGeTwoPi) h = 0.0;
    }
    const int p = settings.angularPrecision;
    const double m = h * kGeRadToDeg;
    switch (unit) {
        case kAngleDegrees:
        case kAngleSurveyor:
            text.AddNumber(m, p);
            break;
        case kAngleDegMinSec:
            if (m < 0.0) text.Add(u'-');
            AddDegMinSec(text, settings, std::fabs(m), p);
            break;
        case kAngleGrads:
            text.AddNumber(h / kGePi * 200.0, p);
            text.Add(u'g');
            break;
        case kAngleRadians:
            text.AddNumber(h, p);
            text.Add(u'r');
            break;
        default:
            break;
    }
    return text.Length();
}

double TextToAngle(const DrDrawingSettings& settings, const char16_t* text, int unit) {
    if (unit == kAngleDrawingUnit) unit = settings.angularUnits;
    size_t length = 0;
    if (text)
        while (length < kMaxAngleTextLength && text[length]) ++length;
    const char16_t* end = text ? text + length : nullptr;
    double value = 0.0;
    switch (unit) {
        case kAngleDegrees:
        case kAngleSurveyor:
            value = LeadingNumber(text, end) / kGeRadToDeg;
            break;
        case kAngleDegMinSec:
            value = ParseDegMinSec(settings, text, end) / kGeRadToDeg;
            break;
        case kAngleGrads:
            value = LeadingNumber(text, end) * kGePi / 200.0;
            break;
        case kAngleRadians:
            value = LeadingNumber(text, end);
            break;
        default:
            break;
    }
    return settings.angleDirection == 1 ? settings.angleBase - value : value + settings.angleBase;
}
