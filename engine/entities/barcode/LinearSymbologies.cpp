// The six linear encoders of CGeBarcode: Code 39, Code 93, Code 128, EAN 13,
// EAN 8 and Interleaved 2 of 5. Each builds its element sequence (bar,
// space, bar ... widths in modules, starting and ending with a bar), sizes
// the module so that the sequence fills the box between the quiet zones and
// draws one rectangle per bar in box coordinates.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "entities/barcode/CGeBarcode.h"

namespace {

// Code 39: the 43 characters in value order, their patterns (nine elements,
// bar first, bit 8 the first element, 1 wide) and the start/stop pattern.
constexpr char16_t kCode39Chars[] = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
constexpr uint16_t kCode39Patterns[43] = {
    0x034, 0x121, 0x061, 0x160, 0x031, 0x130, 0x070, 0x025, 0x124, 0x064, 0x109,
    0x049, 0x148, 0x019, 0x118, 0x058, 0x00D, 0x10C, 0x04C, 0x01C, 0x103, 0x043,
    0x142, 0x013, 0x112, 0x052, 0x007, 0x106, 0x046, 0x016, 0x181, 0x0C1, 0x1C0,
    0x091, 0x190, 0x0D0, 0x085, 0x184, 0x0C4, 0x0A8, 0x0A2, 0x08A, 0x02A};
// Has three wide elements like the characters, which the width formula in EncodeCode39 relies on.
// It has no entry in kCode39Chars, so an asterisk in the code is refused.
constexpr uint16_t kCode39StartStop = 0x094;

// Code 93: the 47 symbol values as nine modules (bit 8 the first, 1 dark);
// values 43-46 are the shifts ($), (%), (/), (+).
constexpr uint16_t kCode93Patterns[47] = {
    0x114, 0x148, 0x144, 0x142, 0x128, 0x124, 0x122, 0x150, 0x112, 0x10A, 0x1A8, 0x1A4,
    0x1A2, 0x194, 0x192, 0x18A, 0x168, 0x164, 0x162, 0x134, 0x11A, 0x158, 0x14C, 0x146,
    0x12C, 0x116, 0x1B4, 0x1B2, 0x1AC, 0x1A6, 0x196, 0x19A, 0x16C, 0x166, 0x136, 0x13A,
    0x12E, 0x1D4, 0x1D2, 0x1CA, 0x16E, 0x176, 0x1AE, 0x126, 0x1DA, 0x1D6, 0x132};
constexpr uint16_t kCode93StartStop = 0x15E;
// The shifts are symbol values themselves: they index kCode93Patterns and count in both check
// sums.
constexpr int kCode93ShiftDollar = 43;
constexpr int kCode93ShiftPercent = 44;
constexpr int kCode93ShiftSlash = 45;
constexpr int kCode93ShiftPlus = 46;
// Tested before each character is added, so a shifted character, which takes two values, can bring
// the list to 101.
constexpr size_t kCode93MaxValues = 100;

// Code 128: the 106 symbol characters (six elements each, 11 modules) and
// the stop pattern (seven elements, 13 modules).
constexpr uint8_t kCode128Patterns[106][6] = {
    {2, 1, 2, 2, 2, 2}, {2, 2, 2, 1, 2, 2}, {2, 2, 2, 2, 2, 1}, {1, 2, 1, 2, 2, 3}, {1, 2, 1, 3, 2, 2},
    {1, 3, 1, 2, 2, 2}, {1, 2, 2, 2, 1, 3}, {1, 2, 2, 3, 1, 2}, {1, 3, 2, 2, 1, 2}, {2, 2, 1, 2, 1, 3},
    {2, 2, 1, 3, 1, 2}, {2, 3, 1, 2, 1, 2}, {1, 1, 2, 2, 3, 2}, {1, 2, 2, 1, 3, 2}, {1, 2, 2, 2, 3, 1},
    {1, 1, 3, 2, 2, 2}, {1, 2, 3, 1, 2, 2}, {1, 2, 3, 2, 2, 1}, {2, 2, 3, 2, 1, 1}, {2, 2, 1, 1, 3, 2},
    {2, 2, 1, 2, 3, 1}, {2, 1, 3, 2, 1, 2}, {2, 2, 3, 1, 1, 2}, {3, 1, 2, 1, 3, 1}, {3, 1, 1, 2, 2, 2},
    {3, 2, 1, 1, 2, 2}, {3, 2, 1, 2, 2, 1}, {3, 1, 2, 2, 1, 2}, {3, 2, 2, 1, 1, 2}, {3, 2, 2, 2, 1, 1},
    {2, 1, 2, 1, 2, 3}, {2, 1, 2, 3, 2, 1}, {2, 3, 2, 1, 2, 1}, {1, 1, 1, 3, 2, 3}, {1, 3, 1, 1, 2, 3},
    {1, 3, 1, 3, 2, 1}, {1, 1, 2, 3, 1, 3}, {1, 3, 2, 1, 1, 3}, {1, 3, 2, 3, 1, 1}, {2, 1, 1, 3, 1, 3},
    {2, 3, 1, 1, 1, 3}, {2, 3, 1, 3, 1, 1}, {1, 1, 2, 1, 3, 3}, {1, 1, 2, 3, 3, 1}, {1, 3, 2, 1, 3, 1},
    {1, 1, 3, 1, 2, 3}, {1, 1, 3, 3, 2, 1}, {1, 3, 3, 1, 2, 1}, {3, 1, 3, 1, 2, 1}, {2, 1, 1, 3, 3, 1},
    {2, 3, 1, 1, 3, 1}, {2, 1, 3, 1, 1, 3}, {2, 1, 3, 3, 1, 1}, {2, 1, 3, 1, 3, 1}, {3, 1, 1, 1, 2, 3},
    {3, 1, 1, 3, 2, 1}, {3, 3, 1, 1, 2, 1}, {3, 1, 2, 1, 1, 3}, {3, 1, 2, 3, 1, 1}, {3, 3, 2, 1, 1, 1},
    {3, 1, 4, 1, 1, 1}, {2, 2, 1, 4, 1, 1}, {4, 3, 1, 1, 1, 1}, {1, 1, 1, 2, 2, 4}, {1, 1, 1, 4, 2, 2},
    {1, 2, 1, 1, 2, 4}, {1, 2, 1, 4, 2, 1}, {1, 4, 1, 1, 2, 2}, {1, 4, 1, 2, 2, 1}, {1, 1, 2, 2, 1, 4},
    {1, 1, 2, 4, 1, 2}, {1, 2, 2, 1, 1, 4}, {1, 2, 2, 4, 1, 1}, {1, 4, 2, 1, 1, 2}, {1, 4, 2, 2, 1, 1},
    {2, 4, 1, 2, 1, 1}, {2, 2, 1, 1, 1, 4}, {4, 1, 3, 1, 1, 1}, {2, 4, 1, 1, 1, 2}, {1, 3, 4, 1, 1, 1},
    {1, 1, 1, 2, 4, 2}, {1, 2, 1, 1, 4, 2}, {1, 2, 1, 2, 4, 1}, {1, 1, 4, 2, 1, 2}, {1, 2, 4, 1, 1, 2},
    {1, 2, 4, 2, 1, 1}, {4, 1, 1, 2, 1, 2}, {4, 2, 1, 1, 1, 2}, {4, 2, 1, 2, 1, 1}, {2, 1, 2, 1, 4, 1},
    {2, 1, 4, 1, 2, 1}, {4, 1, 2, 1, 2, 1}, {1, 1, 1, 1, 4, 3}, {1, 1, 1, 3, 4, 1}, {1, 3, 1, 1, 4, 1},
    {1, 1, 4, 1, 1, 3}, {1, 1, 4, 3, 1, 1}, {4, 1, 1, 1, 1, 3}, {4, 1, 1, 3, 1, 1}, {1, 1, 3, 1, 4, 1},
    {1, 1, 4, 1, 3, 1}, {3, 1, 1, 1, 4, 1}, {4, 1, 1, 1, 3, 1}, {2, 1, 1, 4, 1, 2}, {2, 1, 1, 2, 1, 4},
    {2, 1, 1, 2, 3, 2}};
// The seventh element is the closing bar; the other symbols have six elements and end with a
// space.
constexpr uint8_t kCode128Stop[7] = {2, 3, 3, 1, 1, 1, 2};
// As a symbol inside set C this value switches to set A; it is needed for the last digit of an odd
// count.
constexpr int kCode128CodeA = 101;
constexpr int kCode128StartB = 104;
constexpr int kCode128StartC = 105;
// Counts loop passes in EncodeCode128: digit pairs in set C, single characters in set B.
constexpr size_t kCode128MaxSymbols = 166;

// EAN: number set A digit widths (space first; set C has the same widths
// bar first, set B the reverse), and the set A/B choice of the six left
// digits of EAN 13 by the leading digit (bit 5 the first digit, 1 = set B).
constexpr uint8_t kEanSetA[10][4] = {{3, 2, 1, 1}, {2, 2, 2, 1}, {2, 1, 2, 2}, {1, 4, 1, 1}, {1, 1, 3, 2},
                                     {1, 2, 3, 1}, {1, 1, 1, 4}, {1, 3, 1, 2}, {1, 2, 1, 3}, {3, 1, 1, 2}};
// Example: leading digit 1 gives 0x0B, binary 001011, so the six left digits use sets A A B A B B.
constexpr uint8_t kEan13Parity[10] = {0x00, 0x0B, 0x0D, 0x0E, 0x13, 0x19, 0x1C, 0x15, 0x16, 0x1A};

// Interleaved 2 of 5: the five elements of each digit, bit 4 the first, 1 wide.
constexpr uint8_t kItfPatterns[10] = {0x06, 0x11, 0x09, 0x18, 0x05, 0x14, 0x0C, 0x03, 0x12, 0x0A};
// Limits on the code as entered, before padding: 29 digits become 30 with the leading zero.
constexpr int64_t kItfMinLength = 2;
constexpr int64_t kItfMaxLength = 29;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Returns the position in kCode39Chars, which is also the check value, or -1 for a character
// outside the set, such as a lower-case letter. The fixed bound of 43 keeps the terminating zero
// from matching.
int Code39Value(char16_t c) {
    for (int i = 0; i < 43; ++i)
        if (kCode39Chars[i] == c) return i;
    return -1;
}

// Appends the symbol values of one full-ASCII character (0-127) to values.
void AppendCode93Char(int c, std::vector<int>& values) {
    // Writes a shift followed by a letter; the pair stands for one character that has no symbol of
    // its own.
    auto shifted = [&](int shift, int letter) {
        values.push_back(shift);
        values.push_back(10 + letter);  // the value of capital 'A' + letter
    };
    // The order of the tests matters. Characters with their own symbol are taken first, so the
    // later range tests can be plain upper bounds: by the time c <= ',' is reached, '$', '%' and
    // '+' are gone. Examples: 'a' gives 46, 10 and ';' gives 44, 15. The caller must keep c within
    // 0 to 127.
    if (c >= '0' && c <= '9') values.push_back(c - '0');
    else if (c >= 'A' && c <= 'Z') values.push_back(10 + c - 'A');
    else if (c == '-') values.push_back(36);
    else if (c == '.') values.push_back(37);
    else if (c == ' ') values.push_back(38);
    else if (c == '$') values.push_back(39);
    else if (c == '/') values.push_back(40);
    else if (c == '+') values.push_back(41);
    else if (c == '%') values.push_back(42);
    else if (c == 0) shifted(kCode93ShiftPercent, 'U' - 'A');
    else if (c <= 26) shifted(kCode93ShiftDollar, c - 1);
    else if (c <= 31) shifted(kCode93ShiftPercent, c - 27);
    else if (c <= ',') shifted(kCode93ShiftSlash, c - '!');
    else if (c == ':') shifted(kCode93ShiftSlash, 'Z' - 'A');
    else if (c <= '?') shifted(kCode93ShiftPercent, 'F' - 'A' + c - ';');
    else if (c == '@') shifted(kCode93ShiftPercent, 'V' - 'A');
    else if (c <= '_') shifted(kCode93ShiftPercent, 'K' - 'A' + c - '[');
    else if (c == '`') shifted(kCode93ShiftPercent, 'W' - 'A');
    else if (c <= 'z') shifted(kCode93ShiftPlus, c - 'a');
    else shifted(kCode93ShiftPercent, 'P' - 'A' + c - '{');
}

// Weights run 1, 2, 3 ... from the right and start again at 1 after maxWeight. For the values 10,
// 11 the sum is 11 * 1 + 10 * 2 = 31, so the check value is 31.
int Code93Check(const std::vector<int>& values, int maxWeight) {
    int sum = 0;
    int weight = 1;
    // The decrement sits in the condition because an unsigned index cannot go below 0; an empty
    // list skips the loop.
    for (size_t i = values.size(); i-- > 0;) {
        sum += values[i] * weight;
        weight = weight == maxWeight ? 1 : weight + 1;
    }
    return sum % 47;
}

// An element sequence under construction: runs of one colour merge.
class Elements {
public:
    // Merging keeps the list strictly alternating, which DrawSequence needs, as it takes even
    // positions for bars. The first run added must therefore be dark. The modules 100010100 become
    // the widths 1, 3, 1, 1, 1, 2.
    void Add(bool dark, double w) {
        if (!m_widths.empty() && m_lastDark == dark) {
            m_widths.back() += w;
        } else {
            m_widths.push_back(w);
            m_lastDark = dark;
        }
    }
    // count modules of a pattern, bit count - 1 first, 1 dark.
    void AddModules(uint32_t bits, int count) {
        for (int i = count - 1; i >= 0; --i) Add(((bits >> i) & 1) != 0, 1.0);
    }
    // Alternating elements starting with the given colour.
    void AddWidths(const uint8_t* widths, int count, bool firstDark) {
        for (int i = 0; i < count; ++i) Add(firstDark == (i % 2 == 0), widths[i]);
    }

    const std::vector<double>& Widths() const { return m_widths; }

private:
    std::vector<double> m_widths;
    // Read only once a width exists, so the initial value has no effect.
    bool m_lastDark = false;
};

// Weighted check digit over digits: weights first, other, first ... from
// the left; (10 - sum mod 10) mod 10.
int WeightedCheckDigit(std::u16string_view digits, int first, int other) {
    // The characters must already be known to be digits. "1234567" with weights 3, 1 sums to 60;
    // the outer mod 10 then turns 10 - 0 into 0 instead of 10.
    int sum = 0;
    for (size_t i = 0; i < digits.size(); ++i) sum += (digits[i] - u'0') * (i % 2 == 0 ? first : other);
    return (10 - sum % 10) % 10;
}

}  // namespace

// Expects a bar first, strict alternation and a total above 0, since it divides by it. The quiet
// zone is in the units of the box, not in modules: width 100, quiet zone 10 and 40 modules give a
// module of 2.
void CGeBarcode::DrawSequence(const std::vector<double>& widths) {
    double total = 0.0;
    for (double w : widths) total += w;
    moduleSize = (width - 2.0 * quietZone) / total;
    double x = quietZone;
    for (size_t i = 0; i < widths.size(); ++i) {
        const double w = widths[i] * moduleSize;
        // Odd positions are spaces: they draw nothing and only move x on.
        if (i % 2 == 0) AddBar(x, x + w, 0.0);
        x += w;
    }
}

// Draws directly instead of using DrawSequence, because the gap between characters is 1.1 modules
// and the total is known from a formula.
bool CGeBarcode::EncodeCode39() {
    const int64_t k = codeLength + (addCheck ? 1 : 0);
    const double r = wideRatio;
    // Each character has three wide and six narrow elements, 3r + 6 modules; start and stop make k
    // + 2 characters with k + 1 gaps between them. With r = 2 and k = 3 that is 12 * 5 + 1.1 * 4 =
    // 64.4 modules.
    const double n = (width - 2.0 * quietZone) / ((3.0 * r + 6.0) * double(k + 2) + 1.1 * double(k + 1));
    moduleSize = n;
    double x = quietZone;
    auto drawCharacter = [&](uint16_t pattern) {
        for (int i = 8; i >= 0; --i) {
            const double w = ((pattern >> i) & 1) ? r * n : n;
            // Bit 8 is the first bar and the colours alternate, so bars fall on even bits.
            if (i % 2 == 0) AddBar(x, x + w, 0.0);
            x += w;
        }
        // Also added after the stop pattern, where it has no effect because nothing is drawn
        // behind it.
        x += 1.1 * n;  // the gap between characters
    };
    drawCharacter(kCode39StartStop);
    int sum = 0;
    for (int64_t i = 0; i < codeLength; ++i) {
        const int value = Code39Value(code[size_t(i)]);
        // The start pattern and the characters before this one have already gone through AddBar,
        // so on false the bars are incomplete.
        if (value < 0) return false;
        sum += value;
        drawCharacter(kCode39Patterns[value]);
    }
    if (addCheck) {
        // "A1" sums to 10 + 1 = 11, which gives the check character B. It is drawn after the data
        // and before the stop pattern, and was counted in k above.
        checkChar = kCode39Chars[sum % 43];
        drawCharacter(kCode39Patterns[sum % 43]);
    }
    drawCharacter(kCode39StartStop);
    // Must come after the last bar, since it works on the bars drawn so far.
    if (invert) InvertBars();
    return true;
}

bool CGeBarcode::EncodeCode93() {
    std::vector<int> values;
    for (int64_t i = 0; i < codeLength && values.size() < kCode93MaxValues; ++i) {
        const char16_t c = code[size_t(i)];
        // Full ASCII is the limit of AppendCode93Char; nothing has been drawn yet at this point.
        if (c > 127) return false;
        AppendCode93Char(c, values);
    }
    // The order is essential: the second check value, with weights up to 20 replaced by 15, also
    // covers the first one. For 10, 11 the first is 31 and the second (31 * 1 + 11 * 2 + 10 * 3)
    // mod 47 = 36.
    values.push_back(Code93Check(values, 20));
    values.push_back(Code93Check(values, 15));

    Elements e;
    e.AddModules(kCode93StartStop, 9);
    for (int v : values) e.AddModules(kCode93Patterns[v], 9);
    e.AddModules(kCode93StartStop, 9);
    // The stop pattern ends with a light module, so this bar stands apart and the sequence ends
    // dark. One unshifted character makes five symbols of 9 modules plus 1, 46 in all.
    e.Add(true, 1.0);  // termination bar
    DrawSequence(e.Widths());
    if (invert) InvertBars();
    return true;
}

bool CGeBarcode::EncodeCode128() {
    // Also true for an empty code, which then takes the set C branch and consists of start, check
    // and stop.
    const bool digitsOnly = std::all_of(code.begin(), code.end(), IsDigit);
    std::vector<int> values;
    if (digitsOnly) {
        values.push_back(kCode128StartC);
        size_t i = 0;
        for (size_t symbols = 0; i < code.size() && symbols < kCode128MaxSymbols; ++symbols) {
            // Set C packs two digits into one symbol. "12345" becomes 105, 12, 34, then 101 to
            // switch to set A and 21 for the single 5. The switch can only come at the end, so no
            // way back to set C is needed.
            if (i + 1 < code.size()) {
                values.push_back((code[i] - u'0') * 10 + (code[i + 1] - u'0'));
                i += 2;
            } else {
                values.push_back(kCode128CodeA);
                values.push_back(code[i] - 32);
                i += 1;
            }
        }
    } else {
        values.push_back(kCode128StartB);
        for (size_t i = 0; i < code.size() && i < kCode128MaxSymbols; ++i) {
            const char16_t c = code[i];
            // Set B covers 32 to 127, giving the values 0 to 95.
            if (c < 32 || c > 127) return false;
            values.push_back(c - 32);
        }
    }
    // The start symbol counts once and each later symbol by its position, starting at 1. For
    // "12345": 105 + 12 + 2 * 34 + 3 * 101 + 4 * 21 = 572, and 572 mod 103 = 57.
    int sum = values[0];
    for (size_t i = 1; i < values.size(); ++i) sum += int(i) * values[i];
    values.push_back(sum % 103);

    Elements e;
    for (int v : values) e.AddWidths(kCode128Patterns[v], 6, true);
    // Supplies the final bar, so that the sequence ends dark as DrawSequence expects.
    e.AddWidths(kCode128Stop, 7, true);
    DrawSequence(e.Widths());
    if (invert) InvertBars();
    return true;
}

bool CGeBarcode::EncodeEan(bool ean13) {
    const size_t dataDigits = ean13 ? 12 : 7;
    // Digits past the data length are dropped, so a check digit typed with the code is computed
    // afresh.
    std::u16string digits = code.substr(0, dataDigits);
    if (!std::all_of(digits.begin(), digits.end(), IsDigit)) return false;
    // A short code is filled with zeros on the right: "123" becomes "1230000" for EAN 8.
    digits.resize(dataDigits, u'0');
    // The weights swap because they are counted from the left, while the last data digit must have
    // weight 3 in both: position 12 is even, position 7 odd.
    const int check = ean13 ? WeightedCheckDigit(digits, 1, 3) : WeightedCheckDigit(digits, 3, 1);
    digits.push_back(char16_t(u'0' + check));
    SetCodeDigits(digits);

    // Elements with the guard bars marked; the left half starts after the
    // start guard, the right half after the centre guard.
    std::vector<double> widths;
    std::vector<bool> guard;
    // widths and guard grow together, so one index serves both.
    auto add = [&](double w, bool isGuard) {
        widths.push_back(w);
        guard.push_back(isGuard);
    };
    auto addGuard = [&](int count) {
        for (int i = 0; i < count; ++i) add(1.0, true);
    };
    const size_t half = ean13 ? 6 : 4;
    // The first digit of EAN 13 has no bars of its own; it is carried by the choice of sets in the
    // left half. EAN 8 draws all its digits and uses parity 0, set A throughout.
    const size_t leftStart = ean13 ? 1 : 0;
    const int parity = ean13 ? kEan13Parity[digits[0] - u'0'] : 0;
    addGuard(3);
    for (size_t i = 0; i < half; ++i) {
        const uint8_t* w = kEanSetA[digits[leftStart + i] - u'0'];
        const bool setB = (parity >> (half - 1 - i)) & 1;
        for (int j = 0; j < 4; ++j) add(setB ? w[3 - j] : w[j], false);
    }
    // Five elements, an odd number, shift the colours: left digits begin with a space, right
    // digits with a bar. That turns the same widths from set A into set C.
    addGuard(5);
    for (size_t i = 0; i < half; ++i) {
        const uint8_t* w = kEanSetA[digits[leftStart + half + i] - u'0'];
        for (int j = 0; j < 4; ++j) add(w[j], false);
    }
    addGuard(3);

    double total = 0.0;
    for (double w : widths) total += w;
    moduleSize = (width - 2.0 * quietZone) / total;
    // Guard bars reach below the box bottom by the extension, unless it is negative or the symbol
    // is inverted.
    const double guardBottom = (guardExtension >= 0.0 && !invert) ? -guardExtension : 0.0;
    // EAN 13 uses the first four anchors, EAN 8 the four after them.
    double* anchors = ean13 ? textAnchors : textAnchors + 4;
    // Element 27 for EAN 13 and 19 for EAN 8; the end guard starts at 56 and 40. These follow from
    // the adding order above and must change with it.
    const size_t centre = 3 + 4 * half;     // first element of the centre guard
    const size_t endGuard = centre + 5 + 4 * half;
    double x = quietZone;
    for (size_t i = 0; i < widths.size(); ++i) {
        const double w = widths[i] * moduleSize;
        if (i % 2 == 0) AddBar(x, x + w, guard[i] ? guardBottom : 0.0);
        // The anchors enclose the two digit halves: from the right edge of the start guard to the
        // first centre bar, and from the second centre bar to the first bar of the end guard.
        if (i == 2) anchors[0] = x + w;
        if (i == centre + 1) anchors[1] = x;
        if (i == centre + 3) anchors[2] = x + w;
        if (i == endGuard) anchors[3] = x;
        x += w;
    }
    return true;
}

bool CGeBarcode::EncodeItf() {
    if (codeLength < kItfMinLength || codeLength > kItfMaxLength) return false;
    std::u16string text = code;
    // Digits are coded in pairs, so an odd count gets a leading zero.
    if (text.size() % 2 != 0) text.insert(text.begin(), u'0');
    const std::u16string_view data = std::u16string_view(text).substr(0, text.size() - 1);
    if (!std::all_of(data.begin(), data.end(), IsDigit)) return false;
    // The last place belongs to the check digit and is overwritten: for "1234" the data is "123",
    // the sum 3 + 2 + 9 = 14 and the result "1236". The last character entered is therefore not
    // tested for being a digit.
    text.back() = char16_t(u'0' + WeightedCheckDigit(data, 3, 1));
    SetCodeDigits(text);

    const double r = wideRatio;
    // The start pattern, four narrow elements. Their even number lets each pair begin with a bar.
    std::vector<double> widths = {1, 1, 1, 1};
    // The first digit of a pair sets the five bars, the second the five spaces between them. "12"
    // gives r, 1, 1, r, 1, 1, 1, 1, r, r.
    for (size_t i = 0; i < text.size(); i += 2) {
        const uint8_t bars = kItfPatterns[text[i] - u'0'];
        const uint8_t spaces = kItfPatterns[text[i + 1] - u'0'];
        for (int j = 4; j >= 0; --j) {
            widths.push_back(((bars >> j) & 1) ? r : 1.0);
            widths.push_back(((spaces >> j) & 1) ? r : 1.0);
        }
    }
    // The stop pattern: wide bar, narrow space, narrow bar. Every pair adds ten elements, so it
    // starts on a bar.
    widths.insert(widths.end(), {r, 1.0, 1.0});

    DrawSequence(widths);
    return true;
}
