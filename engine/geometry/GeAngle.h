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
