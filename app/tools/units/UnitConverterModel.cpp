// The converter's state and texts: the group tables copied for the current
// group, the input read as a number, the converted value as text, and the
// layout of the controls.

#include "tools/units/UnitConverterModel.h"

#include <locale.h>
#include <algorithm>
#include <cmath>
#include <clocale>
#include <cstdlib>

#include "support/TextForms.h"
#include "tools/units/UnitConversion.h"
#include "tools/units/UnitTables.h"

namespace {

constexpr int kMaxWindowExtent = 1 << 20;

const std::string& At(const std::vector<std::string>& texts, int index) {
    static const std::string none;
    return index >= 0 && static_cast<std::size_t>(index) < texts.size() ? texts[static_cast<std::size_t>(index)] : none;
}

}  // namespace

void UnitConverterModel::FillUnitTables() {
    groupCount = kUnitCategoryCount;
    groupNames.assign(UnitCategoryNames, UnitCategoryNames + kUnitCategoryCount);
    if (currentGroup < 0 || currentGroup >= kUnitCategoryCount) return;
    const std::span<const UnitRecord> records = UnitRecordTable(currentGroup);
    unitCount = static_cast<int>(records.size());
    unitNames.clear();
    unitAbbreviations.clear();
    unitIdentifiers.clear();
    for (const UnitRecord& record : records) {
        unitNames.emplace_back(record.pluralName);
        unitAbbreviations.emplace_back(record.abbreviation);
        unitIdentifiers.emplace_back(record.identifier);
    }
}

void UnitConverterModel::ChooseGroup(int group) {
    if (group < 0) return;
    currentGroup = group;
    inputUnitIndex = 0;
    outputUnitIndex = 0;
}

std::u16string UnitConverterModel::ConvertText(std::u16string_view input) const {
    const int from = LookupUnitId(At(unitIdentifiers, inputUnitIndex));
    const int to = LookupUnitId(At(unitIdentifiers, outputUnitIndex));
    const double value = ReadInputNumber(input);
    if (BelowAbsoluteZero(value, from)) return kBelowAbsoluteZero;
    return ConvertedValueText(ConvertUnitValue(value, from, to));
}

std::u16string UnitConverterModel::InputAbbreviation() const { return WideText(At(unitAbbreviations, inputUnitIndex)); }

std::u16string UnitConverterModel::OutputAbbreviation() const {
    return WideText(At(unitAbbreviations, outputUnitIndex));
}

std::u16string WideText(const std::string& text) { return Utf8ToWide(text); }

double ReadInputNumber(std::u16string_view text) {
    // Characters outside ASCII end the number, as they cannot belong to it.
    std::string narrow;
    for (char16_t c : text.substr(0, kInputTextLimit)) {
        if (c == 0 || c > 0x7F) break;
        narrow += static_cast<char>(c);
    }
    // The "C" locale, so that the user's locale cannot turn ',' into a point.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    return cLocale ? strtod_l(narrow.c_str(), nullptr, cLocale) : 0.0;
}

std::u16string ConvertedValueText(double value) {
    std::u16string text = FormatSignificant(value, kResultDigits);
    // A whole number keeps one zero behind the point, as the start value shows.
    if (std::isfinite(value) && text.find_first_of(u".e") == std::u16string::npos) text += u".0";
    return text;
}

os::Rect ConverterControlRect(int id, int width, int height) {
    // Sizes far beyond any screen are held back, so the arithmetic stays in range.
    const int W = std::clamp(width, 0, kMaxWindowExtent), H = std::clamp(height, 0, kMaxWindowExtent);
    const int c = (W - 32) / 2;
    auto box = [](int x, int y, int w, int h) { return os::Rect{x, y, x + w, y + h}; };
    switch (id) {
    case kGroupLabelId: return box(10, 32, 86, 20);
    case kGroupComboId: return box(92, 32, 150, 200);
    case kInputBoxId: return box(10, 64, c, H - 160);
    case kInputListId: return box(18, 88, c - 16, H - 192);
    case kOutputBoxId: return box(c + 22, 64, c, H - 160);
    case kOutputListId: return box(c + 30, 88, c - 16, H - 192);
    case kConversionBoxId: return box(10, H - 84, W - 20, 76);
    case kInputLabelId: return box(18, H - 60, 48, 20);
    // The fields hold the longest result whole ("-1.797693135e+308", "Below
    // absolute zero"), the unit labels follow them.
    case kInputEditId: return box(66, H - 60, kConverterFieldWidth, 20);
    case kInputUnitLabelId:
        return box(70 + kConverterFieldWidth, H - 60, std::max(40, W - 88 - kConverterFieldWidth), 20);
    case kOutputLabelId: return box(18, H - 36, 48, 20);
    case kOutputEditId: return box(66, H - 36, kConverterFieldWidth, 20);
    case kOutputUnitLabelId:
        return box(70 + kConverterFieldWidth, H - 36, std::max(40, W - 88 - kConverterFieldWidth), 20);
    case kInfoButtonId: return box(W - 52, 3, 36, 18);
    case kUpdateButtonId: return box(W - 108, 3, 56, 18);
    default: return {};
    }
}
