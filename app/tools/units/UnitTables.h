// The unit vocabulary of the unit converter: sixteen unit groups, 150 units
// described by constant records (one table per group), and the registry that
// turns a unit's key ("Units::" and its identifier) into its number, the
// UnitId: the unit's position in the group tables taken in group order.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>

using UnitCategory = int;  // a unit group, 0-15

inline constexpr int kUnitCategoryCount = 16;
inline constexpr int kUnitCount = 150;
inline constexpr const char* kUnitKeyPrefix = "Units::";

// Five narrow texts per unit. The factor text says how many of this unit make
// one base unit of its group (the group's first unit, "1"); the conversion
// uses its own table of the same factors as numbers.
struct UnitRecord {
    const char* pluralName;    // shown in the converter's lists
    const char* singularName;  // carried, read by nothing; may be empty
    const char* abbreviation;  // shown beside the values
    const char* identifier;    // "unit_..."; unique over all units
    const char* factorText;
};

// The display names of the groups, "Distance" to "Volume_Dry".
extern const char* const UnitCategoryNames[kUnitCategoryCount];

// The first UnitId of each group; group g ends where g + 1 starts, the last
// at kUnitCount.
extern const std::int32_t UnitCategoryStart[kUnitCategoryCount];

// The records of a group in UnitId order; empty for a group outside 0-15.
std::span<const UnitRecord> UnitRecordTable(UnitCategory group);

// Keys ordered (and compared) byte by byte, case-sensitive.
using UnitNameMap = std::map<std::string, std::int32_t>;

// The one registry of the run, filled with the 150 keys on first use.
const UnitNameMap& UnitNameRegistry();

// Adds every record's key with its UnitId, in UnitId order.
void FillUnitNameRegistry(UnitNameMap& registry);

// Adds the key unless it is present; a present key keeps its UnitId.
void AddUnitName(UnitNameMap& registry, std::int32_t id, const std::string& key);
