// Entity-entity intersection: the routines for the pairs of lines,
// polylines, rectangles, construction lines and arcs that are worked through
// vertex lists, and the dispatcher that serves every pair of the seven curve
// kinds (line, polyline, circle, arc, construction line, ellipse, rectangle)
// for DrDbEntity::Intersect.
//
// Every routine restarts the engine-wide IntersectBuffer(), appends its
// points in the order found, stops at the buffer's 1000 points and returns
// the count it leaves. The points stay valid until the next intersection.
//
// Mode: bit 0 extends the first entity, bit 1 the second. An extended line is
// its infinite line; an extended open polyline has its first and last
// segments as infinite lines; a closed polyline and a rectangle are never
// extended; a construction line is always its long segment (CGeXline); an
// extended arc is its whole circle.
#pragma once

#include <cstdint>

class CGePolyline;
class DrDbArc;
class DrDbEntity;
class DrDbLine;
class DrDbPolyline;
class DrDbRect;
class DrDbXline;

// Intersection mode bits.
constexpr int kIsectExtendFirst = 0x1;
constexpr int kIsectExtendSecond = 0x2;

// Points per rounded corner of a rectangle's outline: 128 for the routines
// below, 64 where the dispatcher hands the outline to a circle or an arc.
constexpr int kIsectRectCornerPoints = 128;
constexpr int kIsectRectCornerPointsCurve = 64;

// Segment against list.
int64_t IntersectLineLine(const DrDbLine& a, const DrDbLine& b, int mode);
int64_t IntersectLinePolyline(const DrDbLine& line, const DrDbPolyline& pline, int mode);
int64_t IntersectTessellated(const DrDbPolyline& pline, const DrDbLine& line, int mode);
int64_t IntersectLineRect(const DrDbLine& line, const DrDbRect& rect, int mode);
int64_t IntersectXlinePolyline(const DrDbXline& xline, const DrDbPolyline& pline, int mode);
int64_t IntersectPolylineXline(const DrDbPolyline& pline, const DrDbXline& xline, int mode);
int64_t IntersectXlineRect(const DrDbXline& xline, const DrDbRect& rect);
// Line against circle.
int64_t IntersectXlineArc(const DrDbXline& xline, const DrDbArc& arc, int mode);
int64_t IntersectArcXline(const DrDbArc& arc, const DrDbXline& xline, int mode);
// List against list.
int64_t IntersectPolylinePolyline(const DrDbPolyline& a, const DrDbPolyline& b, int mode);
int64_t IntersectPolylineRect(const DrDbPolyline& pline, const DrDbRect& rect, int mode);
int64_t IntersectRectPolyline(const DrDbRect& rect, const DrDbPolyline& pline);
int64_t IntersectRectRect(const DrDbRect& a, const DrDbRect& b);

// The dispatcher: every pair of the seven kinds, 0 points for any other kind
// (and for an entity whose type code does not match its class).
int64_t IntersectEntities(const DrDbEntity& a, const DrDbEntity& b, int mode);

// The vertex list an entity is intersected through: a polyline's drawn shape
// or a rectangle's outline, a closed figure repeating its first point at the
// end. False (list empty) for other kinds.
bool GetIntersectVertexList(const DrDbEntity& entity, CGePolyline& list, int cornerPoints);

// Installs the dispatcher as the engine-wide intersector behind
// DrDbEntity::Intersect. Start-up calls it once; calling it again is harmless.
void RegisterEditIntersector();
