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
    // Keeps nothing regenerated, so a reported change never marks it.
    kTraitNoRegenMark = 0x20,
    // Kept out of its block's extents.
    kTraitOutOfExtents = 0x40,
    // A point mark: drawn where it stands without size, its fill colour
    // offered while filled though it is not closed.
    kTraitPointMark = 0x80,
    // No elevation row among the common properties.
    kTraitNoElevationRow = 0x100,
    // Colour and fill colour are one value.
    kTraitOneColour = 0x200,
    // A shape whose members a block may be editing.
    kTraitShape = 0x400,
    // Shown while its layer is off.
    kTraitShownOnLayerOff = 0x800,
    // A block reference: inserts a block of its drawing.
    kTraitBlockRef = 0x1000,
    // An attribute definition: its block then defines attributes.
    kTraitAttDef = 0x2000,
    // An external reference: shows a drawing of the reference cache.
    kTraitXref = 0x4000,
    // A picture reference: places a record of the image table.
    kTraitPictureRef = 0x8000,
    // Drawn by the drawing's solid-barcode setting.
    kTraitBarcode = 0x10000,
    // A straight line, kept in its block's line grid and overlap removal.
    kTraitLine = 0x20000,
    // Keeps nothing its regeneration computes (its extents follow from its
    // geometry), so regenerating it only clears its mark.
    kTraitRegenKeepsNothing = 0x40000,
};

// The traits of the class of the type code; 0 for a code no row names.
uint32_t GetEntityTraits(int16_t type);
inline bool EntityTypeHas(int16_t type, uint32_t trait) { return (GetEntityTraits(type) & trait) != 0; }
