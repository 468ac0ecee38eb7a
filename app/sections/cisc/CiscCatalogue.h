// The built-in Canadian steel-section catalogue (CISC Structural Section
// Tables v9.2): 21 families in metric units, each shape with its metric and
// imperial designation. The tables are generated into cisc/tables/ by
// tools/sections/gen_cisc.py; see cisc/NOTICE.txt for their source and terms.
#pragma once

#include <cstdint>

#include "sections/loader/SectionTableSet.h"

// Family index of the Canadian catalogue, in table order.
enum CiscShapeFamily : int32_t {
    kCiscW = 0,
    kCiscS = 1,
    kCiscM = 2,
    kCiscHP = 3,
    kCiscWWF = 4,
    kCiscC = 5,
    kCiscMC = 6,
    kCiscL = 7,
    kCiscWT = 8,
    kCiscWWT = 9,
    kCiscDblLSLBB = 10,
    kCiscDblLLLBB = 11,
    kCiscDblLELBB = 12,
    kCiscWRF = 13,
    kCiscSLB = 14,
    kCiscHssG40Sqr = 15,
    kCiscHssG40Rect = 16,
    kCiscHssG40Rnd = 17,
    kCiscHssA500Sqr = 18,
    kCiscHssA500Rect = 19,
    kCiscHssA500Rnd = 20,
};

inline constexpr int32_t kCiscFamilyCount = 21;
// Text columns of every family: the metric ("Dsg") and imperial ("Ds_i")
// designations.
inline constexpr int32_t kCiscTextColumnCount = 2;

// The compiled-in tables of the catalogue, in the form the loader copies.
const SectionTableSet& CiscSectionTables();
