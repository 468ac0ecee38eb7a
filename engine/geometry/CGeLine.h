// Segments: CGeLine (a plain segment), CItemLine (a segment as a list item,
// used by hatch lines, isoline pieces and segment lists), and the operations
// on them: intersection in its modes, classification of a point against a
// directed segment, distances, mirroring, splitting and chaining.
#pragma once

#include <cstdint>

#include "base/CWvList.h"
#include "geometry/CGePoint.h"

struct CGeCircle;
class CGePolyline;

struct CGeLine {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;

    CGePoint Start() const { return {x1, y1}; }
    CGePoint End() const { return {x2, y2}; }
    double GetLength() const { return PointDistance(Start(), End()); }

    // Distance of p from the line through the segment, positive when p lies
    // to the right of start -> end; |p - start| for a zero-length segment.
    double SignedDistance(const CGePoint& p) const;

    // Moves the start back by atStart and the end on by atEnd along the
    // segment's direction; negative lengths shorten it.
    void Extend(double atStart, double atEnd);

    // Splits the segment at p, which must lie on it (within 0.001), away from
    // both ends, leaving both parts longer than minLength.
    bool SplitAt(const CGePoint& p, double minLength, CGeLine& first, CGeLine& second) const;

    // Crossings with a circle, nearer the start first. mode non-zero takes the
    // segment as its infinite line. With out (room for 2 points) the points
    // go there; without, the shared intersection buffer is reset and filled.
    // A line that misses or cuts the circle by no more than tangency touches
    // it in one point. Returns the number of points.
    int IntersectCircle(const CGeCircle& circle, int mode, CGePoint* out = nullptr,
                        double tangency = kGeTolerance) const;
};

// A segment as a list item, with a tag the producer may set.
class CItemLine : public CWvObject {
public:
    CItemLine() : CWvObject(0, 0, 0) {}
    explicit CItemLine(const CGeLine& line, uint64_t tag = 0) : CWvObject(0, 0, 0), m_line(line), m_tag(tag) {}

    CItemLine* Next() const { return static_cast<CItemLine*>(m_next); }

    CGeLine m_line;
    uint64_t m_tag = 0;
};

// Intersection modes of IntersectSegments: which of the two segments are
// limited to their ends.
enum GeIntersectMode : int {
    kGeBothLimited = 0,
    kGeOnlySecondLimited = 1,
    kGeOnlyFirstLimited = 2,
    kGeBothUnlimited = 3,
};

// Intersection of segments a and b in the given mode. Parameters of a limited
// segment are accepted within [-1e-5, 1 + 1e-5]. Parallel segments meet only
// at a shared end point (exact comparison), never when they are the same.
bool IntersectSegments(const CGeLine& a, const CGeLine& b, CGePoint& out, int mode);

// Lines through a and b: 2 when they cross (t = parameter along a), 1 when
// parallel, 0 when they are the same line.
int IntersectLinesParam(const CGeLine& a, const CGeLine& b, double* t);

// Parameter block of IntersectSegmentsRanged: the parameter along a is
// written to t; the ranges bound the parameters along a and b.
struct CGeSegmentRange {
    double t = 0.0;
    double reserved = 0.0;
    double aMin = 0.0;
    double aMax = 1.0;
    double bMin = 0.0;
    double bMax = 1.0;
};

// Results of IntersectSegmentsRanged.
enum GeRangedResult : int {
    kGeRangedNone = 0,      // same line, or a shared end that turns
    kGeRangedParallel = 1,
    kGeRangedHit = 3,
    kGeRangedOutside = 4,   // the lines cross outside a range
};
int IntersectSegmentsRanged(const CGeLine& a, const CGeLine& b, CGePoint* out, CGeSegmentRange& range);

// Codes of ClassifyPointToSegment and ClassifyPointToReference.
enum GePointClass : int {
    kGeLeft = 0,
    kGeRight = 1,
    kGeBehindStart = 2,
    kGeBeyondEnd = 3,
    kGeBetween = 4,
    kGeAtStart = 5,
    kGeAtEnd = 6,
};

// Classifies p against the directed segment (see GePointClass); points within
// sideTolerance of the line (by cross product) count as on it.
int ClassifyPointToSegment(const CGeLine& segment, const CGePoint& p, double sideTolerance);

// Classification used by the copy command against the segment from its base
// point ref to e, with exact comparisons. On the line it answers 3 behind the
// start and 2 beyond the end (the reverse of ClassifyPointToSegment), 5 when
// ref equals e, 6 when p equals e, and 4 otherwise.
int ClassifyPointToReference(const CGePoint& ref, const CGePoint& p, const CGePoint& e);

// Distance from p to its foot on the infinite line of the segment.
double DistPointToLine(const CGePoint& p, const CGeLine& segment);

// Reflects p in the line through the segment.
void MirrorPoint(CGePoint& p, const CGeLine& segment);

// Joins segments of list (CItemLine items) end to end into target within
// tolerance, starting with the first segment and growing the chain at both
// ends; used segments are deleted. A chain whose ends meet is closed.
// count receives the number of points appended. Returns true when segments
// remain for further chains, false when the list ran empty.
bool ChainSegments(CWvList& list, CGePolyline& target, double tolerance, uint64_t& count);

// Turns both ends of every segment of list about the origin.
void RotateSegments(CWvList& list, double angle);

// Sort callback for CGeVertex items by their value field.
int CompareVertexValue(const CWvObject* a, const CWvObject* b);
