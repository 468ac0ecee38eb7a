/*
 * Turns typed text into numbers, angles and points, and key presses into the characters of such
 * text. ParseTypedPoint looks for '<' and then ',' and hands each part to the number or angle
 * reader as a [text, end) range, so parts are neither copied nor terminated. TypedAngle serves
 * both a whole angle text and the part after '<', applying the drawing's units, base angle and
 * direction. Nothing is kept between calls, but a point also depends on the window's base point,
 * cursor and scale.
 */
#include "commands/framework/DrTypedInput.h"

#include <charconv>
#include <cmath>
#include <string>

#include "commands/framework/DrCommandContext.h"
#include "core/constants.h"
#include "core/message.h"
#include "database/drawing/DrDrawing.h"
#include "geometry/GeAngle.h"
#include "view/CCoordSpace.h"
#include "view/DrWindowView.h"

namespace {

bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// The decimal number at the start of [text, end).
double ReadNumber(const char16_t* text, const char16_t* end) {
    while (text < end && IsBlank(*text)) ++text;
    // std::from_chars accepts a leading '-' but no '+', so the plus is skipped here; the check
    // after it keeps "+-5" from reading as -5.
    if (text < end && *text == u'+') {
        ++text;
        if (text < end && *text == u'-') return 0.0;
    }
    // Room for a full angle text of kTypedAngleLimit characters; copying stops after 63 characters
    // or at the first non-ASCII one.
    char ascii[kTypedAngleLimit + 2];
    size_t n = 0;
    for (; text < end && n + 1 < sizeof ascii && *text < 0x80; ++text) ascii[n++] = char(*text);
    // from_chars leaves value alone when it finds no number or the number overflows, so "abc" and
    // "1e999" both give 0.
    double value = 0.0;
    std::from_chars(ascii, ascii + n, value);
    return value;
}

// The base-10 integer at the start of [text, end), held at +-2^31.
double ReadInteger(const char16_t* text, const char16_t* end) {
    while (text < end && IsBlank(*text)) ++text;
    bool negative = false;
    // One sign is taken; reading then stops at the first non-digit, so "45.9" gives 45.
    if (text < end && (*text == u'+' || *text == u'-')) negative = *text++ == u'-';
    double value = 0.0;
    // Once the value has reached 2^31, further digits are passed over without being added.
    for (; text < end && *text >= u'0' && *text <= u'9'; ++text)
        if (value < 2147483648.0) value = value * 10.0 + (*text - u'0');
    return negative ? -value : value;
}

// A zero c finds nothing, so an unset angle symbol lets DegMinSec go on to '_'.
const char16_t* Find(const char16_t* text, const char16_t* end, char16_t c) {
    for (; c && text < end; ++text)
        if (*text == c) return text;
    return nullptr;
}

size_t Length(const char16_t* text) { return text ? std::char_traits<char16_t>::length(text) : 0; }

// Degrees of a degrees/minutes/seconds text: the degree sign (or '_') ends
// the whole degrees, the minute sign (or '_') the whole minutes, decimal
// seconds follow; a missing separator leaves the later parts 0.
double DegMinSec(const DrDrawingSettings& s, const char16_t* text, const char16_t* end) {
    // "12_30_36" splits into 12, 30 and 36: 12 + 30/60 + 36/3600 = 12.51 degrees. "12_30" ends
    // with the minutes and gives 12.5.
    const char16_t* degreeEnd = Find(text, end, s.angleSymbols[0]);
    if (!degreeEnd) degreeEnd = Find(text, end, u'_');
    if (!degreeEnd) return ReadInteger(text, end);
    const double degrees = ReadInteger(text, degreeEnd);
    const char16_t* rest = degreeEnd + 1;
    const char16_t* minuteEnd = Find(rest, end, s.angleSymbols[1]);
    if (!minuteEnd) minuteEnd = Find(rest, end, u'_');
    if (!minuteEnd) return degrees + ReadInteger(rest, end) / 60.0;
    return degrees + ReadInteger(rest, minuteEnd) / 60.0 + ReadNumber(minuteEnd + 1, end) / 3600.0;
}

// The value is made radians first, then laid off from the base angle, backwards when
// angleDirection is 1. In degrees, with a base of 90 degrees and direction 1, "30" gives 90 - 30 =
// 60 degrees, returned as pi/3. An unknown unit leaves the value 0 and so gives the base angle.
double TypedAngle(const DrDrawingSettings* s, const char16_t* text, size_t length) {
    if (!s) return 0.0;
    const char16_t* end = text + std::min<size_t>(length, kTypedAngleLimit);
    double value = 0.0;
    switch (s->angularUnits) {
    // Units 0 and 4 both read decimal degrees; unit 2 counts 200 to the half circle and unit 3 is
    // radians already.
    case 0:
    case 4: value = ReadNumber(text, end) * kGePi / 180.0; break;
    case 1: value = DegMinSec(*s, text, end) * kGePi / 180.0; break;
    case 2: value = ReadNumber(text, end) * kGePi / 200.0; break;
    case 3: value = ReadNumber(text, end); break;
    default: break;
    }
    return s->angleDirection == 1 ? s->angleBase - value : s->angleBase + value;
}

// One key with its characters without and with Shift; caps marks the letters, where Caps Lock
// reverses the choice.
struct KeyEntry {
    os::UINT key;
    char16_t normal;
    char16_t shifted;
    bool caps;
};

// The US English layout, in the order of the keyboard rows, then Space and
// the numeric keypad.
constexpr KeyEntry kKeys[64] = {
    {os::VK_OEM_3, u'`', u'~', false},      {'1', u'1', u'!', false},
    {'2', u'2', u'@', false},               {'3', u'3', u'#', false},
    {'4', u'4', u'$', false},               {'5', u'5', u'%', false},
    {'6', u'6', u'^', false},               {'7', u'7', u'&', false},
    {'8', u'8', u'*', false},               {'9', u'9', u'(', false},
    {'0', u'0', u')', false},               {os::VK_OEM_MINUS, u'-', u'_', false},
    {os::VK_OEM_PLUS, u'=', u'+', false},   {os::VK_OEM_5, u'\\', u'|', false},
    {'Q', u'q', u'Q', true},                {'W', u'w', u'W', true},
    {'E', u'e', u'E', true},                {'R', u'r', u'R', true},
    {'T', u't', u'T', true},                {'Y', u'y', u'Y', true},
    {'U', u'u', u'U', true},                {'I', u'i', u'I', true},
    {'O', u'o', u'O', true},                {'P', u'p', u'P', true},
    {os::VK_OEM_4, u'[', u'{', false},      {os::VK_OEM_6, u']', u'}', false},
    {'A', u'a', u'A', true},                {'S', u's', u'S', true},
    {'D', u'd', u'D', true},                {'F', u'f', u'F', true},
    {'G', u'g', u'G', true},                {'H', u'h', u'H', true},
    {'J', u'j', u'J', true},                {'K', u'k', u'K', true},
    {'L', u'l', u'L', true},                {os::VK_OEM_1, u';', u':', false},
    {os::VK_OEM_7, u'\'', u'"', false},     {os::VK_RETURN, u'\r', u'\r', false},
    {'Z', u'z', u'Z', true},                {'X', u'x', u'X', true},
    {'C', u'c', u'C', true},                {'V', u'v', u'V', true},
    {'B', u'b', u'B', true},                {'N', u'n', u'N', true},
    {'M', u'm', u'M', true},                {os::VK_OEM_COMMA, u',', u'<', false},
    {os::VK_OEM_PERIOD, u'.', u'>', false}, {os::VK_OEM_2, u'/', u'?', false},
    {os::VK_SPACE, u' ', u' ', false},      {os::VK_DIVIDE, u'/', u'/', false},
    {os::VK_MULTIPLY, u'*', u'*', false},   {os::VK_NUMPAD7, u'7', u'7', false},
    {os::VK_NUMPAD8, u'8', u'8', false},    {os::VK_NUMPAD9, u'9', u'9', false},
    {os::VK_NUMPAD4, u'4', u'4', false},    {os::VK_NUMPAD5, u'5', u'5', false},
    {os::VK_NUMPAD6, u'6', u'6', false},    {os::VK_NUMPAD1, u'1', u'1', false},
    {os::VK_NUMPAD2, u'2', u'2', false},    {os::VK_NUMPAD3, u'3', u'3', false},
    {os::VK_NUMPAD0, u'0', u'0', false},    {os::VK_DECIMAL, u'.', u'.', false},
    {os::VK_SUBTRACT, u'-', u'-', false},   {os::VK_ADD, u'+', u'+', false},
};

}  // namespace

double ReadTypedNumber(const char16_t* text) { return text ? ReadNumber(text, text + Length(text)) : 0.0; }

// A null text has length 0 and reads as 0, which gives the base angle when there are settings.
double ParseTypedAngle(const DrDrawingSettings* settings, const char16_t* text) {
    return TypedAngle(settings, text ? text : u"", Length(text));
}

// The first form that matches decides, so a text with '<' is not tried as "x,y". out is written
// just before a true return; on false the caller's point is unchanged.
bool ParseTypedPoint(const DrWindow& window, const char16_t* text, CGePoint& out, bool valueOnly, bool angleOnly) {
    // The context only reads the window here.
    const DrCommandContext c(const_cast<DrWindow&>(window));
    if (!text) return false;
    // Without a base point, relative texts, plain angles and distances count from the origin.
    const CGePoint last = c.View().hasBasePoint ? c.View().basePoint : CGePoint{};
    const size_t length = Length(text);
    const char16_t* end = text + length;
    if (text[0] == u'b') {
        if (!c.View().hasBasePoint) return false;
        out = last;
        return true;
    }
    const bool relative = text[0] == u'@';
    if (const char16_t* lt = Find(text, end, u'<')) {
        const double angle = TypedAngle(c.GetDrawingSettings(), lt + 1, size_t(end - (lt + 1)));
        const double distance = ReadNumber(relative ? text + 1 : text, lt);
        // A polar text without '@' is measured from the origin even when there is a base point.
        out = relative ? last : CGePoint{};
        MovePolar(out, angle, distance);
        return true;
    }
    if (Find(text, end, u',')) {
        const char16_t* x = relative ? text + 1 : text;
        const char16_t* comma = Find(x, end, u',');
        if (!comma || comma == x) return false;
        const char16_t* y = comma + 1;
        // A second comma ends y, so "3,4,7" gives (3,4). Empty parts are refused: ",4", "3," and
        // "3,4," all fail. "@3,4" from (10,20) gives (13,24).
        const char16_t* second = Find(y, end, u',');
        const char16_t* yEnd = second ? second : end;
        if (yEnd == y) return false;
        if (second && second + 1 == end) return false;
        out = {ReadNumber(x, comma), ReadNumber(y, yEnd)};
        if (relative) out = {out.x + last.x, out.y + last.y};
        return true;
    }
    if (valueOnly) return false;
    if (angleOnly) {
        out = GetPolarPoint(last, TypedAngle(c.GetDrawingSettings(), text, length), 1000.0);
        return true;
    }
    const double distance = ReadNumber(text, end);
    const CGePoint cursor = c.View().cursor;
    const double closeBy = 5.0 * c.Space().ScaleX();
    // A cursor too near the last point gives no usable direction. With ScaleX() 0.1 the limit is
    // 0.5: an offset of (0.4,0.3) fails, while (0.4,0.6) passes because both axes must be within
    // it.
    if (distance == 0.0 || (std::fabs(cursor.x - last.x) <= closeBy && std::fabs(cursor.y - last.y) <= closeBy)) return false;
    out = GetPolarPoint(last, GetAngle(last, cursor), distance);
    return true;
}

// A text without a number still returns true, with out set to 0.
bool ParseTypedValue(const char16_t* text, double& out) {
    if (!text) return false;
    const char16_t* end = text + Length(text);
    if (Find(text, end, u',') || Find(text, end, u'<') || Find(text, end, u'@')) return false;
    out = ReadNumber(text, end);
    return true;
}

char16_t KeyToChar(os::UINT key, bool shift) {
    // The low bit of GetKeyState is the toggle state of Caps Lock, not whether the key is held
    // down.
    const bool capsLock = (os::GetKeyState(int(os::VK_CAPITAL)) & 1) != 0;
    for (const KeyEntry& e : kKeys) {
        if (e.key != key) continue;
        const bool swap = capsLock && e.caps;
        // On a letter, Shift and Caps Lock cancel each other: both together give 'a'. On '1' Caps
        // Lock has no effect, so Shift gives '!' either way.
        return shift != swap ? e.shifted : e.normal;
    }
    return 0;
}
