// Polyline fitting and interpolation: the curve pieces (quadratic and cubic
// Bezier, rational cubic, uniform cubic B-spline), the natural cubic spline
// through points, and the seven fits that turn a vertex list into a dense
// one. Pieces add the points at t = i/n of their n steps.
//
// Vertex-list output goes through CGePolyline::AddVertex, so the duplicate
// rule of the vertex lists applies to every point.
#pragma once

#include <cstdint>

#include "geometry/CGePoint.h"

class CGePolyline;

// P0 unless the list's last point equals it exactly, then the interior
// points of the quadratic piece P0, c, p2.
void AddQuadPiece(const CGePoint& p0, const CGePoint& c, const CGePoint& p2, int n, CGePolyline& list);
// The interior points (i = 1..n-1) of a quadratic Bezier piece.
void AddQuadBezierInterior(const CGePoint& p0, const CGePoint& c, const CGePoint& p2, int n, CGePolyline& list);
// The interior points of a cubic Bezier piece.
void AddCubicBezierInterior(const CGePoint& p0, const CGePoint& c1, const CGePoint& c2, const CGePoint& p3, int n,
                            CGePolyline& list);
// p0, then the interior points of the rational cubic piece with the given
// weights (a weight of exactly 0 counts as 1).
void AddRationalCubicPiece(const CGePoint& p0, double w0, const CGePoint& c1, double w1, const CGePoint& c2,
                           double w2, const CGePoint& p3, double w3, int n, CGePolyline& list);
// The n points B(i/n), i = 0..n-1, of a uniform cubic B-spline piece.
void AddCubicBSplinePiece(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, int n,
                          CGePolyline& list);
// The same n points written to array at count; false, with nothing written,
// when count + n reaches capacity.
bool CubicBSplinePieceToArray(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3,
                              int n, CGePoint* array, uint64_t& count, uint64_t capacity);

// Steps above this are refused by NaturalSplineToBuffer.
constexpr uint64_t kSplineStepLimit = 63989;

// Points the natural spline through m points writes at n steps per interval:
// 1 + (m - 1) max(n, 1); 0 for no points.
uint64_t NaturalSplinePointCount(uint64_t m, int n);

// The natural cubic spline through the list's vertices (chord-length
// parameter, zero second derivatives at the ends): the first vertex, then
// per interval n - 1 inner points and the interval's end vertex. out is
// cleared first; fewer than 2 vertices, or exactly 2, copy the list and give
// false.
bool FitNaturalSpline(const CGePolyline& list, CGePolyline& out, int n);
// The same curve through m points written into the tessellation buffer from
// count. Refused (false, nothing written, count unchanged) when count + n
// passes kSplineStepLimit or the whole curve does not fit the buffer.
bool NaturalSplinePointsToBuffer(const CGePoint* points, uint64_t m, int n, uint64_t& count);
bool NaturalSplineToBuffer(const CGePolyline& list, int n, uint64_t& count);

// The fits of a vertex list. Each clears out; exactly 2 vertices, or n < 2
// (kinds 5, 6, 7 and 102), copy the list and give false. closed makes the
// neighbours wrap around. Every fit is true otherwise.
bool FitBulgeArcs(const CGePolyline& list, CGePolyline& out, bool closed, int n);      // kind 0
bool FitQuadBSpline(const CGePolyline& list, CGePolyline& out, bool closed, int n);    // kind 5
bool FitCubicBSpline(const CGePolyline& list, CGePolyline& out, bool closed, int n);   // kind 6
bool FitBezierChain(const CGePolyline& list, CGePolyline& out, bool closed, int n);    // kind 7
bool FitRoundedCorners(const CGePolyline& list, CGePolyline& out, bool closed, int n); // kind 101
bool FitLinQuadCurve(const CGePolyline& list, CGePolyline& out, bool closed, int n);   // kind 102

// Longest run SmoothPointRun writes.
constexpr uint64_t kSmoothRunLimit = 140;

// Smooths a run of m glyph outline points with n steps per piece (a
// quadratic B-spline pass; n <= 1 copies at most kSmoothRunLimit points),
// appending at outCount. A pass that would reach kSmoothRunLimit points, or
// that does not fit below capacity, is refused and outCount stays.
void SmoothPointRun(const CGePoint* points, uint64_t m, int n, CGePoint* out, uint64_t& outCount,
                    uint64_t capacity);
