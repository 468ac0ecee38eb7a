// CGeInsXform: one level of a block-insertion transform chain. A point of a
// block definition becomes R(S(p - base)) + insertion at each level, from the
// innermost level outwards. The block-reference drawing code builds chains.
#pragma once

#include <cstdint>

#include "geometry/CGePoint.h"

struct CGeInsXform {
    CGePoint base;                      // base point of the inserted block
    CGePoint insertion;                 // where the base point lands
    double sx = 1.0;                    // x scale
    double sy = 1.0;                    // y scale
    double cosA = 1.0;                  // cosine of the insertion rotation
    double sinA = 0.0;                  // sine of the insertion rotation
    const CGeInsXform* outer = nullptr; // next outer level, none at the top
};

// Carries p through the chain from the given level outwards; no chain leaves
// it unchanged.
void ApplyInsXform(CGePoint& p, const CGeInsXform* chain);

// Number of steps of size step that a length of length takes after the
// chain, rounded to the nearest whole number; 0 for step <= 0. With unequal
// scales at the given level the larger of the x and y images counts.
uint64_t GetSegmentCount(double length, const CGeInsXform* chain, double step);
// The same count before rounding: the length after the chain in steps; 0
// for step <= 0.
double GetPixelLength(double length, const CGeInsXform* chain, double step);
