// The unit converter apart from its windows: the chosen group and units,
// the texts of the group's units, reading the input, converting it into the
// output text, and where each control sits for a window size.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/types.h"

// Control ids of the converter window.
enum UnitConverterControl : int {
    kGroupLabelId = 101,
    kGroupComboId = 102,
    kInputBoxId = 103,
    kInputListId = 104,
    kOutputBoxId = 105,
    kOutputListId = 106,
    kConversionBoxId = 107,
    kInputLabelId = 108,
    kInputEditId = 109,
    kInputUnitLabelId = 110,
    kOutputLabelId = 111,
    kOutputEditId = 112,
    kOutputUnitLabelId = 113,
    kInfoButtonId = 121,
    kUpdateButtonId = 122,
};

inline constexpr int kUnitRowHeight = 18;
inline constexpr int kInputTextLimit = 126;  // characters of the input that are read

inline constexpr const char16_t* kBelowAbsoluteZero = u"Below absolute zero";

struct UnitConverterModel {
    int groupCount = 0;
    int unitCount = 0;
    int currentGroup = 0;
    int inputUnitIndex = 0;  // rows within the current group
    int outputUnitIndex = 0;
    std::vector<std::string> groupNames;
    std::vector<std::string> unitNames;  // plural names, shown in the lists
    std::vector<std::string> unitAbbreviations;
    std::vector<std::string> unitIdentifiers;

    // The 16 group names, and the names, abbreviations and identifiers of the
    // current group's units; a current group outside 0-15 keeps the unit texts.
    void FillUnitTables();
    // A group chosen in the combo (none: below 0) becomes current, with the
    // first unit on both sides.
    void ChooseGroup(int group);
    // The output text for an input text converted between the chosen units;
    // kBelowAbsoluteZero for a temperature below absolute zero.
    std::u16string ConvertText(std::u16string_view input) const;
    std::u16string InputAbbreviation() const;
    std::u16string OutputAbbreviation() const;
};

// The number the input starts with, as the C library reads it in the "C"
// locale (white space, sign, digits and point, exponent; the rest ignored);
// 0 when it does not start with one. Only the first kInputTextLimit
// characters count.
double ReadInputNumber(std::u16string_view text);

// The result's start in kResultDigits significant digits, with an exponent
// when it is very large or small, so the output field shows where it begins:
// "3.280839895", "405041958.7", "1.234e-09"; a whole number as "212.0".
inline constexpr int kResultDigits = 10;
std::u16string ConvertedValueText(double value);

// The UTF-8 text as UTF-16, for the controls.
std::u16string WideText(const std::string& text);

// The width of the input and output fields: room for the longest result.
inline constexpr int kConverterFieldWidth = 150;

// The rectangle (left, top, right, bottom) of a control in a window of that
// size; the two lists and their boxes share the width between them.
os::Rect ConverterControlRect(int id, int width, int height);
