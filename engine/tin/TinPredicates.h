// Exact orientation and in-circle signs for the terrain model's geometry.
// A floating-point evaluation answers when its error bound allows; otherwise
// the determinant is evaluated exactly in expansion arithmetic (sums of
// non-overlapping doubles), so the sign is right for any doubles, at any
// scale or offset of the coordinates.
#pragma once

// +1 when c lies left of the directed line a -> b (a, b, c counter-clockwise
// with y up), -1 right, 0 on the line.
int TinOrient(double ax, double ay, double bx, double by, double cx, double cy);

// For a, b, c counter-clockwise: +1 when d lies inside their circle, -1
// outside, 0 on it (the sign flips for a clockwise a, b, c).
int TinInCircle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy);
