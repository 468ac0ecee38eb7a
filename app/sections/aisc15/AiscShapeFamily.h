// The shape families of every built-in AISC catalogue (editions v15.0 and
// v14.1, US customary and metric), in table order.
#pragma once

#include <cstdint>

enum AiscShapeFamily : int32_t {
    kAiscW = 0,
    kAiscM = 1,
    kAiscS = 2,
    kAiscHP = 3,
    kAiscC = 4,
    kAiscMC = 5,
    kAiscL = 6,  // single angles
    kAiscWT = 7,
    kAiscMT = 8,
    kAiscST = 9,
    kAiscDblL = 10,      // double angles
    kAiscHssRect = 11,   // rectangular and square HSS
    kAiscHssRound = 12,  // round HSS
    kAiscPipe = 13,
};

inline constexpr int32_t kAiscFamilyCount = 14;
// Text columns of every family: designation, AISC label and the "T"/"F" flag.
inline constexpr int32_t kAiscTextColumnCount = 3;
