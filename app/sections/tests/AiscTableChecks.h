// Helpers of the AISC catalogue tests: reading one family of a SectionTableSet
// by designation and column name, and expanding compact designation lists.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sections/loader/SectionTableSet.h"

namespace aisc_checks {

// One family of a table set, read in place.
class Family {
public:
    Family(const SectionTableSet& tables, int family)
        : tables_(tables),
          family_(family),
          shapes_(tables.shapeCount[family]),
          columns_(tables.columnCount[family]),
          text_columns_(tables.textColumnCount[family]) {}

    int32_t shapes() const { return shapes_; }
    int32_t columns() const { return columns_; }
    int32_t values_per_row() const { return columns_ - text_columns_; }

    std::vector<std::string> column_names() const {
        const char* const* names = tables_.columnName[family_];
        return {names, names + columns_};
    }
    std::string text(int row, int32_t shape) const { return tables_.textBlock[family_][row * shapes_ + shape]; }
    std::vector<std::string> text_row(int row) const {
        std::vector<std::string> result;
        for (int32_t i = 0; i < shapes_; ++i) result.push_back(text(row, i));
        return result;
    }
    float value(int32_t shape, int32_t k) const { return tables_.values[family_][shape * values_per_row() + k]; }
    std::vector<float> row_values(int32_t shape) const {
        const float* row = tables_.values[family_] + shape * values_per_row();
        return {row, row + values_per_row()};
    }

    // Index of the shape with this designation, or -1.
    int32_t find(const std::string& designation) const {
        for (int32_t i = 0; i < shapes_; ++i)
            if (text(0, i) == designation) return i;
        return -1;
    }
    // Value column of a column name (its list position less the text columns), or
    // -1.
    int32_t value_column(const std::string& name) const {
        const char* const* names = tables_.columnName[family_];
        for (int32_t p = text_columns_; p < columns_; ++p)
            if (name == names[p]) return p - text_columns_;
        return -1;
    }
    float at(const std::string& designation, const std::string& column) const {
        const int32_t shape = find(designation);
        const int32_t k = value_column(column);
        EXPECT_GE(shape, 0) << designation;
        EXPECT_GE(k, 0) << column;
        return shape < 0 || k < 0 ? -1.0f : value(shape, k);
    }

    // Every (designation, column) whose value is exactly 0.
    std::set<std::pair<std::string, std::string>> zero_cells() const {
        std::set<std::pair<std::string, std::string>> zeros;
        const std::vector<std::string> names = column_names();
        for (int32_t i = 0; i < shapes_; ++i)
            for (int32_t k = 0; k < values_per_row(); ++k)
                if (value(i, k) == 0.0f) zeros.emplace(text(0, i), names[text_columns_ + k]);
        return zeros;
    }

    int count_flag(const char* flag) const {
        int count = 0;
        for (int32_t i = 0; i < shapes_; ++i) count += text(2, i) == flag;
        return count;
    }

private:
    const SectionTableSet& tables_;
    int family_;
    int32_t shapes_;
    int32_t columns_;
    int32_t text_columns_;
};

// A row with every value, as listed for the family's numeric columns.
struct FullRow {
    int family;
    const char* designation;
    const char* label;  // text column 1
    const char* flag;   // text column 2
    std::vector<float> values;
};

inline void ExpectFullRow(const SectionTableSet& tables, const FullRow& row) {
    const Family family(tables, row.family);
    const int32_t shape = family.find(row.designation);
    ASSERT_GE(shape, 0) << row.designation;
    EXPECT_EQ(family.text(1, shape), row.label) << row.designation;
    EXPECT_EQ(family.text(2, shape), row.flag) << row.designation;
    ASSERT_EQ(static_cast<int32_t>(row.values.size()), family.values_per_row()) << row.designation;
    const std::vector<std::string> names = family.column_names();
    for (size_t k = 0; k < row.values.size(); ++k)
        EXPECT_EQ(family.value(shape, static_cast<int32_t>(k)), row.values[k])
            << row.designation << " " << names[k + 3];
}

// One cell, addressed by designation and column name.
struct Cell {
    int family;
    const char* designation;
    const char* column;
    float value;
};

inline void ExpectCells(const SectionTableSet& tables, const std::vector<Cell>& cells) {
    for (const Cell& cell : cells)
        EXPECT_EQ(Family(tables, cell.family).at(cell.designation, cell.column), cell.value)
            << cell.designation << " " << cell.column;
}

inline std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    for (char ch : text + separator) {
        if (ch == separator) {
            const size_t first = part.find_first_not_of(' ');
            const size_t last = part.find_last_not_of(' ');
            if (first != std::string::npos) parts.push_back(part.substr(first, last - first + 1));
            part.clear();
        } else {
            part += ch;
        }
    }
    return parts;
}

// Compares two name lists entry by entry, reporting each differing entry.
inline void ExpectSameNames(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
    EXPECT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size() && i < expected.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "entry " << i;
}

// Expands "P1: a, b; P2: c" into P1+joint+a, P1+joint+b, P2+joint+c.
inline std::vector<std::string> Expand(const std::string& groups, const std::string& joint) {
    std::vector<std::string> names;
    for (const std::string& group : Split(groups, ';')) {
        const size_t colon = group.find(':');
        const std::string prefix = group.substr(0, colon);
        for (const std::string& entry : Split(group.substr(colon + 1), ',')) names.push_back(prefix + joint + entry);
    }
    return names;
}

}  // namespace aisc_checks
