// Crossings of two curves of the kinds a drawing holds: segments, vertex
// lists, circles, arcs, ellipses (as their 256-point vertex lists) and
// construction lines. Every function resets the engine-wide intersection
// buffer (IntersectBuffer.h), leaves its points there for the caller to read
// at once and returns their count; no function writes past the buffer's 1000
// points. The segment-circle and circle-circle crossings are
// CGeLine::IntersectCircle and CGeCircle::IntersectCircle.
//
// Extension flags: to extend a curve replaces it by its unbounded carrier (a
// segment by its line, an arc by its circle), so trim and extend can find
// where it would meet the other curve. Each function gives the bits' meaning
// in terms of its own two operands.
#pragma once

#include <cstdint>

#include "geometry/CGePoint.h"

struct CGeArc;
struct CGeCircle;
struct CGeEllipse;
struct CGeLine;
struct CGeXline;
class CGePolyline;

// Extension flag bits.
constexpr unsigned kGeExtendFirst = 0x1;
constexpr unsigned kGeExtendSecond = 0x2;

// Points an ellipse is tessellated into before it is intersected.
constexpr int kEllipseIntersectPoints = 256;

// Segment with an arc: flags non-zero take both unbounded (the segment's
// line, the arc's circle), 0 keeps only the points within the arc. With out
// (room for 2) the points go there and the buffer is not touched.
int IntersectSegmentArc(const CGeLine& segment, const CGeArc& arc, unsigned flags, CGePoint* out = nullptr);
// Circle with an arc: all circle-circle points with bit 1, else only those
// within the arc.
int IntersectCircleArc(const CGeCircle& circle, const CGeArc& arc, unsigned flags);
// Two arcs: flags 0 keeps the points within both, bit 0 or 1 keeps all,
// other flags give none.
int IntersectArcs(const CGeArc& arc, const CGeArc& other, unsigned flags);
// Construction line with a circle (its bounded segment form).
int IntersectXlineCircle(const CGeXline& xline, const CGeCircle& circle);
// Construction line with an ellipse; only bit 1 of the flags is used.
int IntersectXlineEllipse(const CGeXline& xline, const CGeEllipse& ellipse, unsigned flags);
// Segment with a construction line; bit 0 takes the segment as its line.
int IntersectSegmentXline(const CGeLine& segment, const CGeXline& xline, unsigned flags);

// Vertex list with a circle: every segment in list order (the closing one of
// a closed list last), each segment's points in their order along it. Bit 0
// on an open list takes its two end segments unbounded at their free ends.
int IntersectPolylineCircle(const CGePolyline& list, const CGeCircle& circle, unsigned flags);
// Vertex list with an arc: as with a circle, then per segment only the
// points within the arc unless bit 1 extends the arc to its circle.
int IntersectPolylineArc(const CGePolyline& list, const CGeArc& arc, unsigned flags);
// Two vertex lists: every segment of a against every segment of b. Bit 0 on
// an open a, bit 1 on an open b take that list's end segments unbounded.
int IntersectPolylines(const CGePolyline& a, const CGePolyline& b, unsigned flags);

// Segment with an ellipse: at most 2 distinct points. Bit 0 takes the segment
// as its line; bit 1 on an elliptic arc takes its end chords unbounded.
int IntersectSegmentEllipse(const CGeLine& segment, const CGeEllipse& ellipse, unsigned flags);
int IntersectCircleEllipse(const CGeCircle& circle, const CGeEllipse& ellipse);
// Bit 0 extends the ends of an elliptic arc; bit 1 is not used.
int IntersectArcEllipse(const CGeArc& arc, const CGeEllipse& ellipse, unsigned flags);
// Bit 0 extends the ends of an open list; bit 1 is not used.
int IntersectPolylineEllipse(const CGePolyline& list, const CGeEllipse& ellipse, unsigned flags);
int IntersectEllipses(const CGeEllipse& ellipse, const CGeEllipse& other);
