// DrTransitionCurve: the curve of a road alignment at one point of
// intersection (PI) of two tangents: an entry clothoid of length L1, a
// circular arc of radius R and an exit clothoid of length L2, fitted into the
// deflection delta. Every derived quantity is computed once and kept in the
// record; points along the curve are evaluated from it.
//
// Points of the record are in the curve's local frame: the PI at the origin,
// the incoming tangent along +x (arriving from negative x), the outgoing
// tangent at +delta for a left turn and -delta for a right turn.
#pragma once

#include <cstdint>

#include "geometry/CGePoint.h"

struct DrTransitionCurve {
    uint8_t leftTurn = 1;        // 1 counter-clockwise, 0 clockwise
    double deflection = 0.0;     // delta, radians, 0 or more
    double radius = 0.0;         // R
    double entryLength = 0.0;    // L1
    double exitLength = 0.0;     // L2
    CGePoint ts;                 // tangent to spiral: (-T1, 0)
    CGePoint sc;                 // spiral to curve (end of the entry clothoid)
    CGePoint cs;                 // curve to spiral (start of the exit clothoid)
    CGePoint st;                 // spiral to tangent: T2 along the outgoing tangent
    CGePoint centre;             // centre of the circular arc
    double curveLength = 0.0;    // L1 + L2 + arc length
    double arcLength = 0.0;
    double entryAngle = 0.0;     // theta1 = L1 / 2R
    double exitAngle = 0.0;      // theta2 = L2 / 2R
    double arcAngle = 0.0;       // delta - theta1 - theta2
    double t1 = 0.0;             // tangent length TS to PI
    double t2 = 0.0;             // tangent length PI to ST
    double k1 = 0.0;             // abscissa of the shifted arc centre, entry side
    double k2 = 0.0;             // the same, exit side
    double p1 = 0.0;             // shift of the arc, entry side
    double p2 = 0.0;             // shift of the arc, exit side
    double external = 0.0;       // distance from the PI to the curve on the bisector
    double tangentExcess = 0.0;  // T1 + T2 - curve length
};

// The point at arc length s of a clothoid of total length lt that reaches the
// curve's radius at its end, in the clothoid's own frame (start at the
// origin, start tangent along +x, bending towards +y). (0, 0) for lt <= 0 or
// s = 0; s below 0 or above lt counts as lt.
CGePoint GetClothoidPoint(const DrTransitionCurve& curve, double lt, double s);

// Fills the record from the turn direction, deflection, radius and the two
// clothoid lengths. A deflection or radius of 0 or less gives a record of
// zeros (straight through the PI) and true. False when the clothoid angles
// together exceed the deflection; the derived values then stay as they were.
bool ComputeTransitionCurve(DrTransitionCurve& curve, bool leftTurn, double deflection, double radius,
                            double entryLength, double exitLength);

// Zeroes the record and computes it as a straight curve (left turn, all 0).
void InitTransitionCurve(DrTransitionCurve& curve);

// The world point at distance s from TS along the curve placed at the PI pi
// with the incoming tangent at world direction dir; s = -1 means ST. With
// outDir the forward tangent direction there. False (point = PI, direction
// 0) for a curve without radius; false for s outside [0, curve length].
bool GetTransitionPointAt(const DrTransitionCurve& curve, const CGePoint& pi, double dir, double s, CGePoint& out,
                          double* outDir);
