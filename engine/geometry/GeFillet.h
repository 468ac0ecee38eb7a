// Rounding corners and filleting two curves: the tangent arc of a polyline
// corner, the candidate fillet arcs between two segments, a segment and a
// circle, or two circles, and the inverse relations that turn a tangent
// length or a corner gap into a radius.
//
// A corner p1-p2-p3 turns by its deflection f = GetAngle(p2, p3) -
// GetAngle(p1, p2), brought into [-pi, pi]; f > 0 is a left turn.
#pragma once

#include "geometry/CGeArc.h"
#include "geometry/CGeCircle.h"
#include "geometry/CGeLine.h"
#include "geometry/CGePoint.h"

// The arc rounding the corner at p2 with radius r (r <= 0: the largest arc
// that leaves 5% of the shorter leg). A radius slightly too large (by less
// than 1e-4 of tangent length) is reduced until it fits. False for legs
// shorter than 1e-4, collinear legs, or a radius that does not fit. A
// deflection of 1e-4 or less succeeds without touching arc.
bool ComputeCornerArc(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, double r, CGeArc& arc);

// The tangent points of a fillet of radius r at p2 (t1 on p1-p2, t2 on
// p2-p3), and when asked the bulge of the fillet arc and its midpoint.
bool ComputeCornerFillet(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, double r, CGePoint& t1,
                         CGePoint& t2, double* bulge, CGePoint* mid);

// Radius whose tangent length at the corner is tangent (0 for tangent <= 0
// or a straight corner).
double GetFilletRadiusFromTangent(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, double tangent);
// Radius whose arc passes gap away from the corner point (0 for gap <= 0 or
// a straight corner).
double GetFilletRadiusFromGap(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, double gap);

// Candidate fillet arcs of radius r between two curves. Each candidate
// takes the next slot of out; a candidate whose arc came out degenerate
// takes its slot without writing it, so callers clear out first. Returns the
// number of slots taken. The arcs run the short way from the tangent point
// on the first curve to the one on the second (negative: clockwise).
constexpr int kMaxLineLineFillets = 4;
constexpr int kMaxCurveCircleFillets = 8;
int ComputeFilletLineLine(const CGeLine& a, const CGeLine& b, double r, CGeArc out[kMaxLineLineFillets]);
int ComputeFilletLineCircle(const CGeLine& a, const CGeCircle& b, double r, CGeArc out[kMaxCurveCircleFillets]);
int ComputeFilletCircleCircle(const CGeCircle& a, const CGeCircle& b, double r,
                              CGeArc out[kMaxCurveCircleFillets]);
