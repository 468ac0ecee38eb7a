// The label point of an outline: the centre of its edges weighted by their
// lengths, the closing edge included.
#pragma once

#include <cstddef>

// Points within this of the point before them (in x and in y) repeat it and
// are left out.
inline constexpr double kOutlinePointTolerance = 1e-7;

// Writes the centroid of the n points (x, y) into cx, cy. Fewer than three
// points once repeats are left out, or points that all coincide, give the
// first point; no points leave cx and cy as they are.
void OutlineCentroid(const double* x, const double* y, size_t n, double& cx, double& cy);
