// Angle conventions of the geometry kernel and the operations every angle
// computation of the engine uses. Angles are radians, counter-clockwise from
// +x; direction angles lie in [0, 2pi).
//
// One engine-wide sine/cosine cache (angle, cosine, sine) serves every
// rotation and polar point: a request for the cached angle costs one
// comparison, any other angle replaces the whole entry. GUI thread only.
#pragma once

#include <numbers>

#include "geometry/CGePoint.h"

struct CGeRect;

constexpr double kGePi = std::numbers::pi;
constexpr double kGeTwoPi = 2.0 * std::numbers::pi;
constexpr double kGeHalfPi = std::numbers::pi / 2.0;
// Factors from degrees to radians and back.
constexpr double kGeDegToRad = std::numbers::pi / 180.0;
constexpr double kGeRadToDeg = 180.0 / std::numbers::pi;

// Cosine and sine of angle through the shared cache.
void GetCachedSinCos(double angle, double& cosine, double& sine);
// Puts the cache back to its start entry (0, 1, 0).
void ResetSinCosCache();

// Direction of q - p in [0, 2pi); 0 for equal points.
double GetAngle(const CGePoint& p, const CGePoint& q);
// Direction of the vector v, same rules as GetAngle.
double GetVectorAngle(const CGePoint& v);
// Counter-clockwise angle at centre from the direction to first to the
// direction to second, in [0, 2pi).
double GetSweepAngle(const CGePoint& first, const CGePoint& centre, const CGePoint& second);
// Clockwise angle at centre from first to second, in [0, 2pi).
double GetClockwiseAngle(const CGePoint& first, const CGePoint& centre, const CGePoint& second);
// Deviation from going straight on at vertex when travelling a -> vertex -> b:
// positive for a left turn, negative for a right turn.
double GetTurnAngle(const CGePoint& a, const CGePoint& vertex, const CGePoint& b);

// Turns p about centre by angle (counter-clockwise for a positive angle).
void RotatePoint(CGePoint& p, const CGePoint& centre, double angle);
CGePoint RotatePointTo(const CGePoint& p, const CGePoint& centre, double angle);
// Moves p by distance along angle.
void MovePolar(CGePoint& p, double angle, double distance);
CGePoint GetPolarPoint(const CGePoint& base, double angle, double distance);

// |q - p|, negative when q lies behind p as seen along the direction angle.
double GetSignedDistanceAlong(const CGePoint& p, const CGePoint& q, double angle);

// Full reduction into [0, 2pi): values within 1e-6 of 0 or 2pi and
// magnitudes above 1e6 give 0.
double NormalizeAngle(double angle);

// True when the direction angle lies in the sweep from start (signed:
// positive counter-clockwise), both ends counted; angles are taken modulo
// 2pi, and a sweep of 2pi or more (or not a number) holds every angle.
bool SweepHolds(double start, double sweep, double angle);

// Grows box, which holds the arc's end points, to the arc's extremes in x
// and y that its sweep reaches. The arc is that of the ellipse with
// semi-axes a and b turned by rotation about centre, its points
// centre + R(rotation) (a cos t, b sin t) for t from start over sweep (as
// SweepHolds); a circular arc is a = b = radius with rotation 0, t its
// direction. The extremes are exact: centre +- radius for a circle.
void IncludeArcExtremes(CGeRect& box, const CGePoint& centre, double a, double b, double rotation, double start,
                        double sweep);
