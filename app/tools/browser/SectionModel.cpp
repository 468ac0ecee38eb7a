// SectionModel: loading a family, taking a section and mapping its values
// onto the property symbols.
#include "tools/browser/SectionModel.h"

#include "sections/loader/SectionCatalogue.h"

// Holds a copy of one catalogue family and derives the chosen section's values, named properties
// and outline from it. Callers set the public index fields first; LoadFamily then copies the
// tables, while SelectSection moves within those already copied. Both end in TakeSection, whose
// steps build on one another: values, symbols, outline, arcs.
SectionModel::SectionModel() = default;
SectionModel::~SectionModel() = default;

void SectionModel::LoadFamily() {
    SectionCatalogue catalogue;
    LoadSectionCatalogue(standardCode, familyIndex, catalogue);
    // The loader fills the family's parts only for a family of the catalogue;
    // an unknown code leaves the record empty.
    const bool loaded = catalogue.familyCount > 0 && familyIndex >= 0 && familyIndex < catalogue.familyCount &&
                        !catalogue.columnName.empty();
    const auto f = static_cast<std::size_t>(loaded ? familyIndex : 0);
    // Every check comes before the first table is replaced, so a refused request leaves the old
    // data whole and only the indices need restoring.
    if (!loaded || sectionIndex < 0 || sectionIndex >= catalogue.shapeCount[f] || catalogue.textRows.empty()) {
        standardCode = loadedStandard_;
        familyIndex = loadedFamily_;
        sectionIndex = loadedSection_;
        return;
    }

    familyCount = catalogue.familyCount;
    sectionCount = catalogue.shapeCount[f];
    numericColumnCount = catalogue.columnCount[f] - catalogue.textColumnCount[f];

    tableNames = catalogue.tableName;
    designations = catalogue.textRows[0];
    sectionRows.assign(static_cast<std::size_t>(sectionCount), {});
    for (std::size_t i = 0; i < sectionRows.size(); ++i) {
        const std::vector<float>& row = catalogue.valueRows[i];
        // Drops whatever a row holds beyond the family's own numeric columns.
        sectionRows[i].assign(row.begin(), row.begin() + numericColumnCount);
    }
    loadedStandard_ = standardCode;
    loadedFamily_ = familyIndex;
    TakeSection();
}

void SectionModel::SelectSection() {
    if (sectionIndex < 0 || sectionIndex >= sectionCount) {
        sectionIndex = loadedSection_;
        return;
    }
    TakeSection();
}

void SectionModel::TakeSection() {
    loadedSection_ = sectionIndex;
    sectionValues = sectionRows[static_cast<std::size_t>(sectionIndex)];
    MapStandardProperties();
    BuildOutline();
    ExpandOutline();
}

void SectionModel::MapStandardProperties() {
    const uint8_t* map = PropertyColumnMap(standardCode, familyIndex);
    propertyValues.assign(static_cast<std::size_t>(numericColumnCount), 0.0f);
    propertyNames.assign(static_cast<std::size_t>(numericColumnCount), std::string());
    int32_t n = 0;
    for (int s = 0; map && s < kSectionPropertySymbolCount; ++s) {
        const int column = map[s];
        if (column == kPropertyAbsent || column >= static_cast<int>(sectionValues.size()) || n >= numericColumnCount)
            continue;
        const float v = sectionValues[static_cast<std::size_t>(column)];
        propertyNames[static_cast<std::size_t>(n)] = SectionPropertyName(s);
        propertyValues[static_cast<std::size_t>(n)] = v;
        ++n;
        // Writes on to the last slot, and later symbols overwrite their part. If symbols 3 and 6
        // are present with 10 and 20 and 4 and 5 are absent, slots 3 to 5 end as 10 and slot 6 as
        // 20.
        for (int t = s; t < kSectionPropertySymbolCount; ++t) symbolValues[t] = v;
    }
    propertyCount = n;
}
