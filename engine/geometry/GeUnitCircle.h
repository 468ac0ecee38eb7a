// Circle and arc points from the stored table of 512 unit-circle points
// (angle k 2pi/512 with its cosine and sine; the table itself is generated
// into UnitCircleTable.cpp). Arc, circle and ellipse point generation steps
// through the table instead of calling sine and cosine.
#pragma once

#include <cstdint>

#include "geometry/CGePoint.h"

// Request of GetUnitCirclePoints.
struct CGeArcPoints {
    double cx = 0.0;
    double cy = 0.0;
    double radius = 0.0;     // x semi-axis
    double ratio = 0.0;      // y semi-axis = ratio * radius when 0 < ratio < 1000
    double start = 0.0;      // the unit points are turned by it before scaling
    double sweep = 0.0;      // not negative; 0, negative or above 6.283: full circle
    bool clockwise = false;  // the unit points run clockwise
    double rotation = 0.0;   // the scaled points are turned by it about the centre
    int32_t level = 0;       // table step 2^level for 0..6, else 1
};

// Most points GetUnitCirclePoints writes: a full turn at step 1 plus the
// closing point.
constexpr uint64_t kUnitCircleMaxPoints = 513;

constexpr int kUnitCircleEntries = 512;

struct CGeUnitCircleEntry {
    double angle;
    double cosine;
    double sine;
};
const CGeUnitCircleEntry& UnitCircleEntry(int k);

// Writes the circle or arc points into out (room for kUnitCircleMaxPoints)
// and returns their number. A full circle ends with its first point again;
// an arc ends exactly at its sweep.
uint64_t GetUnitCirclePoints(const CGeArcPoints& request, CGePoint* out);
