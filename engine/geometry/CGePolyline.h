// CGePolyline: the kernel's vertex list. Every curve is tessellated into
// one; intersections, offsets, hatching, text outlines, point buffers and
// multipolygons work on them.
//
// The list owns its CGeVertex items (first vertex at the head) and keeps a
// vertex count in step with every operation of this class; items added or
// deleted through the plain CWvList operations are not counted. The closed
// flag implies a segment from the last vertex back to the first.
//
// Adding is subject to the engine-wide vertex settings (VertexListSettings):
// while duplicate suppression is on, a point equal to the last vertex within
// the point tolerance is not appended and the add returns null.
#pragma once

#include <cstdint>

#include "base/CWvList.h"
#include "geometry/CGePoint.h"
#include "geometry/CGeVertex.h"

struct CGeRect;

// Engine-wide settings of every add operation, and the vertex counter that
// CountPolylineListVertices writes for the inquiry commands. GUI thread only.
struct GeVertexSettings {
    double pointTolerance = kGeTolerance;  // two points are equal within it (inclusive)
    bool suppressDuplicates = true;        // do not append a repeat of the last vertex
    uint64_t vertexCounter = 0;
};
GeVertexSettings& VertexListSettings();

// True when the two points are equal under the engine's point tolerance.
bool VertexPointsEqual(const CGePoint& a, const CGePoint& b);

class CGePolyline : public CWvList {
public:
    CGePolyline() = default;
    ~CGePolyline() override = default;

    CGeVertex* GetFirst() const { return static_cast<CGeVertex*>(GetHead()); }
    CGeVertex* GetLast() const { return static_cast<CGeVertex*>(GetTail()); }

    // Deletes all vertices; count 0, open.
    void Clear();

    // Appends a vertex (distance 0); null when suppressed or out of memory.
    CGeVertex* AddVertex(const CGePoint& p, int32_t kind, double value, void* user);
    // Appends a vertex with kind 0 and no user pointer.
    CGeVertex* AddPoint(double x, double y, double value);
    // Appends a copy of the vertex, distance included.
    CGeVertex* AddVertexCopy(const CGeVertex& v);
    // Appends the points of other in order (kind, value and user 0); returns
    // how many were appended.
    uint64_t AddVertices(const CGePolyline& other);
    // Clears, then adds n points; fewer than 2 leave the list empty. The
    // close request is taken only for more than 2 points.
    void SetPoints(const CGePoint* points, uint64_t n, bool close);
    // Appends a run of display-buffer points, each subject to suppression,
    // under the given tolerance (a negative one keeps the engine's) for the
    // duration of the call; returns how many were appended.
    uint64_t AddBufferPoints(const CGePoint* points, uint64_t n, double tolerance);
    // Makes this list a copy of source: vertices with point, kind, value,
    // user pointer and distance, the closed flag and the trailing value.
    void Copy(const CGePolyline& source);

    // Appends a copy of the first vertex when the ends differ and clears the
    // closed flag; returns the new vertex, or null.
    CGeVertex* CloseExplicitly();
    // Closes the list when its ends meet, dropping the repeated last vertex.
    bool CloseIfEndsMeet();
    // Drops a first vertex repeated later and a last vertex repeated earlier;
    // returns the number of deletions.
    int TrimRepeatedEnds();
    // Deletes the last (first) vertex when at least two remain; the list
    // opens when fewer than 2 are left. Returns the new last (first) vertex.
    CGeVertex* DeleteLastVertex();
    CGeVertex* DeleteFirstVertex();
    // Turns every vertex about centre, counter-clockwise for a positive angle.
    void Rotate(const CGePoint& centre, double angle);
    // Reflects every vertex in the line through (x1, y1) and (x2, y2).
    void Mirror(double x1, double y1, double x2, double y2);
    // Sum of the segment lengths, the closing one included when closed.
    double GetLength() const;
    // Bounding rectangle of all vertices; all zeros for an empty list.
    void GetExtents(CGeRect& out) const;
    // True for a clockwise outline (y up); false below 3 vertices.
    bool IsClockwise() const;
    // Length-weighted mean of the segment midpoints, the closing segment
    // included; the first vertex below 3 vertices or when all coincide.
    void GetCentroid(CGePoint& out) const;
    // Point in polygon on the list taken as closed: 0 outside, 1 inside,
    // 2 on the boundary; 0 with 2 vertices or fewer.
    int ContainsPoint(const CGePoint& p) const;
    // Appends one CItemLine per segment to out, and the closing segment of a
    // closed list of at least 3 vertices; returns the number appended.
    uint64_t ToSegments(CWvList& out) const;

    // Replaces the vertices by the rectangle's corners (xmin, ymin),
    // (xmin, ymax), (xmax, ymax), (xmax, ymin) and closes the list.
    void SetRect(const CGeRect& r);

    uint64_t m_count = 0;
    bool m_closed = false;
    uint64_t m_value = 0;      // trailing value: cleared here, carried by Copy
    uint8_t m_valueFlag = 0;   // trailing flag: cleared here, carried by Copy

private:
    bool IsSuppressed(const CGePoint& p) const;
    CGeVertex* Append(CGeVertex* v);
    void DeleteVertex(CGeVertex* v);
};

// Point in polygon on a plain array, the same rule as
// CGePolyline::ContainsPoint; 0 when n < 3.
int PointInPolygon(const CGePoint* points, uint64_t n, const CGePoint& p);
