// What the engine knows of an entity class by its type code alone: one row
// per class in DrDbEntity.cpp, so that a new class is described in one place
// instead of in each list of types that asks about it.
#pragma once

#include <cstdint>

enum DrEntityTrait : uint32_t {
    // Text classes: the entity carries kEntFlagTextKind from its creation.
    kTraitText = 0x1,
    // GetLength (property 5060) answers the class's GetCurveLength; a
    // selection of only these holds curves only.
    kTraitMeasured = 0x2,
    // Pairs of these are handed to the engine-wide intersector.
    kTraitIntersected = 0x4,
    // Dropped by the tiny-curve filter (IsTinyCurve).
    kTraitTinyCurve = 0x8,
    // Their extents give the hatch command the area to be hatched.
    kTraitHatchArea = 0x10,
};

// The traits of the class of the type code; 0 for a code no row names.
uint32_t GetEntityTraits(int16_t type);
inline bool EntityTypeHas(int16_t type, uint32_t trait) { return (GetEntityTraits(type) & trait) != 0; }
