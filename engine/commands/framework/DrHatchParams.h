// The settings of one CAD window's hatch command, which the hatch dialog
// edits: the pattern file and pattern, the angle and the scale. The command
// owns the record, so every run starts from the last choices; before the
// dialog runs it stores the extents of the area to be hatched, by which the
// dialog shows the density.
#pragma once

#include <cstddef>
#include <string>

#include "geometry/CGePoint.h"

struct DrHatchParams {
    // The pattern entry, terminator included.
    static constexpr size_t kPatternCapacity = 64;

    std::u16string patternFile;             // empty before the first run
    char16_t pattern[kPatternCapacity] = {};  // empty: a solid fill
    double angle = 0.0;                     // radians
    double scale = 1.0;
    // The area to be hatched: the smaller and the larger corner.
    CGePoint minCorner;
    CGePoint maxCorner;
};
