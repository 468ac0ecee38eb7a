/*
 * Turns numbers, angles and points into text by the drawing's precision, units and angle symbols,
 * and writes finished texts to the window's cursor. Callers first bring an internal angle into the
 * user's convention with one of the three conversions, then pass it to AngleText, which does not
 * apply the base angle or direction itself. All the conversions rest on SweepToUser and differ in
 * what they do before or after it.
 */
#include "commands/framework/DrNumberText.h"

#include <cmath>
#include <cstdio>

#include "base/CWvLangTable.h"
#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "commands/framework/DrCommandContext.h"
#include "database/drawing/DrDrawing.h"
#include "geometry/CGePoint.h"
#include "geometry/GeAngle.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowView.h"

namespace {

constexpr size_t kNumberCapacity = 64;

std::u16string Number(double value, int decimals) {
    char16_t text[kNumberCapacity];
    FormatNumber(value, text, kNumberCapacity, decimals, true);
    return text;
}

// Widens each char to one UTF-16 unit, which is right for ASCII alone; here it gets the digits and
// sign that snprintf writes.
std::u16string Ascii(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

// With twoDigits 5 becomes "05", as minutes and whole seconds need; 24 chars hold every 32-bit int
// with its sign and terminator.
std::u16string Integer(int value, bool twoDigits) {
    char text[24];
    std::snprintf(text, sizeof text, twoDigits ? "%02d" : "%d", value);
    return Ascii(text);
}

// Degrees, minutes and seconds of d degrees with precision p.
std::u16string DegMinSec(const DrDrawingSettings& s, double d, int p) {
    const char16_t degreeSign = s.angleSymbols[0];
    const char16_t minuteSign = s.angleSymbols[1];
    const char16_t secondSign = s.angleSymbols[2];
    double degrees = std::floor(d);
    const double minutes = (d - degrees) * 60.0;
    if (p <= 0) return Integer(int(d + 0.5), false) + degreeSign;
    if (p <= 2) {
        int wholeMinutes = int(minutes + 0.5);
        // Minutes that would round to 60 carry into the degrees: 12.995 degrees has 59.7 minutes
        // and shows 13 degrees 00 minutes.
        if (minutes > 59.5) {
            degrees += 1.0;
            wholeMinutes = 0;
        }
        return Integer(int(degrees), false) + degreeSign + Integer(wholeMinutes, true) + minuteSign;
    }
    // Seconds that their text would round to 60 carry into the minutes, and
    // minutes of 60 into the degrees.
    const int decimals = p <= 4 ? 0 : std::min(p - 4, 4);
    // The limit is half a unit of the last shown decimal below 60: 59.5 without decimals, 59.95
    // with one. At precision 4, 12.99999 degrees splits into 12, 59 and 59.964; the seconds pass
    // 59.5, the minutes become 60, and the text shows 13 degrees 00 minutes 00 seconds.
    const double carry = 60.0 - 0.5 * std::pow(10.0, -decimals);
    double wholeMinutes = std::floor(minutes);
    double seconds = (minutes - wholeMinutes) * 60.0;
    if (seconds > carry) {
        seconds = 0.0;
        wholeMinutes += 1.0;
    }
    // Must follow the seconds' carry, which can itself raise the minutes from 59 to 60.
    if (wholeMinutes >= 60.0) {
        wholeMinutes = 0.0;
        degrees += 1.0;
    }
    // Must follow both carries: 359.99999 degrees at precision 4 rounds up to a full turn and
    // shows as 0.
    if (degrees >= 360.0) degrees = 0.0;
    std::u16string text = Integer(int(degrees + 0.5), false) + degreeSign + Integer(int(wholeMinutes + 0.5), true) +
                          minuteSign;
    if (decimals == 0) return text + Integer(int(seconds + 0.5), true) + secondSign;
    if (seconds < 10.0) text += u'0';
    return text + Number(seconds, decimals) + secondSign;
}

}  // namespace

const DrDrawingSettings& TextSettings(const DrWindow& window) {
    // Static because the function returns a reference, which must outlive the call.
    static const DrDrawingSettings defaults;
    // The context only reads the window here.
    const DrDrawing* drawing = DrCommandContext(const_cast<DrWindow&>(window)).GetDrawing();
    return drawing ? drawing->GetSettings() : defaults;
}

std::u16string NumberText(const DrDrawingSettings& settings, double value) {
    return Number(value, settings.linearPrecision);
}

std::u16string AngleText(const DrDrawingSettings& settings, double value) {
    const int p = settings.angularPrecision;
    const double degrees = value * kGeRadToDeg;
    // For pi / 2, units 0, 4 and 1 start from 90 degrees, unit 2 from 100 and unit 3 from the
    // unchanged 1.5708.
    switch (settings.angularUnits) {
    case 0:
    case 4: return Number(degrees, p);
    case 1: return DegMinSec(settings, degrees, p);
    case 2: return Number(value * 200.0 / kGePi, p) + u'g';
    case 3: return Number(value, p) + u'r';
    default: return {};
    }
}

std::u16string CoordText(const DrDrawingSettings& settings, const CGePoint& point) {
    return NumberText(settings, point.x) + u", " + NumberText(settings, point.y);
}

// With the base at pi / 2 and a direction setting other than 1, direction 0 gives -pi / 2, which
// normalising turns into 3 pi / 2.
double DirectionToUser(const DrDrawingSettings& settings, double direction) {
    return NormalizeAngle(SweepToUser(settings, direction));
}

double RotationToUser(const DrDrawingSettings& settings, double rotation) {
    // At most one turn is taken off, so the input must lie above -pi and not beyond 3 pi; 3 pi / 2
    // becomes -pi / 2 and keeps its sense of turning.
    if (rotation > kGePi) rotation -= kGeTwoPi;
    return SweepToUser(settings, rotation);
}

double SweepToUser(const DrDrawingSettings& settings, double sweep) {
    // Setting 1 reverses the sense of counting: with the base at 0, a sweep of 1 radian gives -1
    // there and 1 otherwise.
    return settings.angleDirection == 1 ? settings.angleBase - sweep : sweep - settings.angleBase;
}

void SetCursorText(DrWindow& window, const char16_t* format, const std::u16string& a, const std::u16string& b,
                   const std::u16string& c, const std::u16string& d, const std::u16string& e) {
    // Roomier than the shown text, so the language lookup gets the formatted key or text before it
    // is cut to the window's capacity.
    char16_t text[kDrWindowTextCapacity * 2];
    FormatText(text, sizeof text / sizeof text[0], format, a.c_str(), b.c_str(), c.c_str(), d.c_str(), e.c_str());
    char16_t shown[kDrWindowTextCapacity];
    // The looked-up text goes in as an argument, not as the format, so a percent sign in it is not
    // read as a conversion.
    FormatText(shown, kDrWindowTextCapacity, u"%s", LangTable().GetText(text));
    DrCommandContext(window).Change().SetCursorText(shown);
}
