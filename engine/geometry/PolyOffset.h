// Measures and derived shapes of a vertex list: the nearest point and the
// length along the list, the perpendicular foot for snaps, the signed side
// of a point, the part between two lengths, division into equal pieces,
// parallel offsets with mitred corners, splitting at self-crossings, and the
// filled outline of a wide polyline around the centre line in the
// tessellation buffer.
//
// Mitred corners: at a vertex P with neighbours A and B the offset point lies
// on the bisector at w / cos(|d/2 - pi/2|) (d the angle at P from B to A),
// capped at 10 w for 10 < 1/c <= 100; sharper corners, and 1/c above 100,
// take the perpendicular offset of the incoming segment instead.
#pragma once

#include <cstdint>

#include "base/CWvList.h"
#include "geometry/CGePoint.h"
#include "geometry/GeParts.h"

struct CGeInsXform;
class CGePolyline;
class CGeVertex;

// The smallest distance from p to the segments between consecutive vertices
// (no closing segment); the nearest point and the length along the list up
// to it go to the outputs that are given. Below 2 vertices: 0, length 0,
// nearest point not written.
double GetPolylineDistance(const CGePolyline& list, const CGePoint& p, CGePoint* nearest, double* along);

// Of the perpendicular feet from p on the segments (no closing segment)
// whose line lies more than 1e-4 from p and whose foot falls within the
// segment widened by margin at both ends, the one nearest ref; false when
// there is none.
bool GetPolylinePerpendicularFoot(const CGePolyline& list, const CGePoint& p, const CGePoint& ref, double margin,
                                  CGePoint* foot);

// Signed perpendicular offset of p from the nearest segment (the closing one
// too when closed) onto whose span p projects: positive on the right of the
// segment's direction. 0 when p projects onto no span.
double GetPolylineSignedOffset(const CGePolyline& list, const CGePoint& p);

// The part of the list between the lengths d1 and d2, read from the vertices'
// distance fields (filled by the caller with the cumulative length), into out
// (cleared first). True when d2 was reached.
bool GetPolylinePart(const CGePolyline& list, double d1, double d2, CGePolyline& out);

// Cuts an open list into n pieces of equal length (2 <= n <= 1000, else
// nothing), appended to out as CItemPline items; returns the number of
// pieces.
uint64_t DividePolyline(const CGePolyline& list, int n, CWvList& out);

// True when every vertex strictly between first and last lies within
// tolerance of the line through them (of first when they coincide); true for
// neighbours.
bool IsRunWithinTolerance(const CGeVertex* first, const CGeVertex* last, double tolerance);

// Replaces the list by its parallel at distance (positive to the right),
// keeping the closed flag; false below 2 vertices.
bool OffsetPolyline(CGePolyline& list, double distance);

// Splits the list's segments (the closing one too when closed) at their
// mutual crossings; every resulting segment becomes a 2-point CItemPline in
// out (cleared first). Returns the number appended; 3 segments or fewer give
// nothing.
uint64_t SplitSegmentsAtCrossings(const CGePolyline& list, CWvList& out);

// Cuts the list where its segments (the closing one too when closed) cross
// or touch one another, segments sharing an end point excepted: every run
// between two cuts becomes one open CItemPline in out (cleared first), in
// order along the list; for a closed list the run through its first point is
// one piece. Returns the number of pieces; a list without crossings gives
// none.
uint64_t CutAtCrossings(const CGePolyline& list, CWvList& out);

// Width of one segment of a wide polyline: at the vertex it leaves and at
// the next vertex.
struct CGeSegmentWidth {
    double start = 0.0;
    double end = 0.0;
};

// The filled outline around the centre line in the tessellation buffer: one
// 4-point part of kind 23 per segment (the closing one too when closed),
// written from the sink's first part. With a positive pixel size, a width
// below 2 pixels after the chain gives the centre line as one part (kind =
// the closed flag) instead. Parts that do not fit end the outline.
void AddConstantWidthOutline(CGePartSink& sink, bool closed, double width, const CGeInsXform* chain,
                             double pixelSize);
// The same with a width pair per centre point (widths[i] for the segment that
// leaves point i; count entries, at most the centre points are used). A
// segment whose both ends collapse to the centre line becomes a 2-point part
// of kind 0.
void AddVariableWidthOutline(CGePartSink& sink, bool closed, const CGeSegmentWidth* widths, uint64_t count,
                             const CGeInsXform* chain, double pixelSize);

// Part kinds of the outlines.
constexpr uint8_t kGeOutlineQuadKind = 23;  // a closed part filled solid
