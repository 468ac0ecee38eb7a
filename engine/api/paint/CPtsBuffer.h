// CPtsBuffer: a host-owned point list in drawing units. The host appends
// points, segments, arcs, circles, ellipses, rectangles and wide-line
// outlines, smooths and transforms the list, reads it back with two cursors,
// and hands it to the painting, multipolygon and polyline functions.
//
// Appending shapes follows the run rule: into an empty buffer every point of
// the shape goes (each under the vertex list's duplicate rule); into a buffer
// with points the shape's first point is left out when it repeats the last
// point within 1e-7. Appending never changes the closed flag.
//
// The engine keeps every buffer in the live-handle set (kind PointBuffer),
// one last-added count (engine-wide property 131) and two read cursors. All
// of it is GUI-thread state.
#pragma once

#include <cstdint>

#include "base/CWvObject.h"
#include "geometry/CGePolyline.h"

struct CGeArc;

class CPtsBuffer : public CWvObject {
public:
    static constexpr uint64_t kTag = 0x0A4BC01C;

    CPtsBuffer();
    // Drops the read cursors that point into the buffer.
    ~CPtsBuffer() override;

    // Removes every point and opens the list; last-added count 0.
    void Clear();
    // Replaces the points by a copy of source's (extras and closed flag).
    void CopyFrom(const CPtsBuffer& source);
    // Appends source's points by the run rule; 0 when this buffer has points
    // and source none.
    int AddBuffer(const CPtsBuffer& source);

    // Single points and segments; results as the exports.
    int AddPoint(double x, double y, double value, void* user, int32_t kind);
    int AddPointPolar(double angle, double distance);
    int AddLine(double x1, double y1, double x2, double y2);
    int AddLinePolar(double x, double y, double angle, double distance);

    // Arcs; n is the segment count of a full turn, 16..512.
    int AddArc(double cx, double cy, double radius, double start, double sweep, int n);
    int AddArcCRAA(double cx, double cy, double radius, double startAngle, double endAngle, bool clockwise, int n);
    int AddArcCSA(double cx, double cy, double sx, double sy, double sweep, int n);
    int AddArcCSE(double cx, double cy, double sx, double sy, double ex, double ey, bool clockwise, int n);
    int AddArcCSL(double cx, double cy, double sx, double sy, double chord, bool flag, int n);
    int AddArcSEA(double sx, double sy, double ex, double ey, double sweep, int n);
    int AddArcSEB(double sx, double sy, double ex, double ey, double bulge, int n);
    int AddArcSEL(double sx, double sy, double ex, double ey, double length, bool clockwise, int n);
    int AddArcSER(double sx, double sy, double ex, double ey, double radius, bool clockwise, int n);
    int AddArcSDAR(double sx, double sy, double direction, double sweep, double radius, int n);
    int AddArcSDE(double sx, double sy, double direction, double ex, double ey, int n);
    int AddArc3p(double x1, double y1, double x2, double y2, double x3, double y3, int n);

    // Circles (n 8..512), ellipses (n 16..512), rectangles and wide lines.
    int AddCircle(double cx, double cy, double radius, int n);
    int AddCircle2(double x1, double y1, double x2, double y2, int n);
    int AddCircle3(double x1, double y1, double x2, double y2, double x3, double y3, int reserved, int n);
    int AddEllipse(double cx, double cy, double a, double b, double rotation, double start, double sweep, int n);
    int AddEllipse2(double x1, double y1, double x2, double y2, int n);
    int AddRect(double cx, double cy, double width, double height, double angle, double radius, int n);
    int AddRect2(double x1, double y1, double x2, double y2, double radius, int n);
    int AddRect3(double x1, double y1, double x2, double y2, double height, int type, double radius, int n);
    int AddWline(double x1, double y1, double x2, double y2, double width, int type, int round, int n);

    // Transforms of every point.
    int Mirror(double x1, double y1, double x2, double y2);
    void Scale(double x0, double y0, double sx, double sy);
    void Rotate(double cx, double cy, double angle);
    void Move(double dx, double dy);

    // The curve of the given fit kind over the points, into target (null:
    // this buffer). Kinds 0, 5, 6, 7, 99, 101, 102; another kind computes
    // nothing and leaves an empty result in this buffer when target is null.
    void Interpolate(bool closed, CPtsBuffer* target, int type, int n);

    // Marks the points as replaced: the cursors that point into the buffer
    // are cleared.
    void PointsReplaced();

    CGePolyline m_points;

private:
    int AppendRun(const CGePolyline& run);
    int AppendArc(const CGeArc& arc, int n);
    int AppendOutline(const CGePoint* points, uint64_t count, double angle, double cx, double cy);
};

// The engine's buffers are the point-buffer kind of the live-handle set: a
// handle is valid from CreatePtbuf until its buffer is deleted.
CPtsBuffer* CreatePtbuf();
// The buffer of a live handle, else null.
CPtsBuffer* PtbufFromHandle(const void* handle);
// Deletes the buffer of a live handle; false for any other value.
bool DeletePtbuf(const void* handle);
// Deletes every buffer and resets the count and the cursors (library unload).
void DeleteAllPtbufs();

// Number of points the last appending call stored (property 131).
int32_t PtbufLastAdded();
void SetPtbufLastAdded(int32_t count);

// The read cursors: 0 for drPaint_PtbufGetPoint, 1 for GetPoint2. which: 0
// first, 1 after the cursor, 2 last, 3 before the cursor; another value
// clears the cursor. The vertex returned becomes the cursor; null when there
// is no such point.
const CGeVertex* PtbufStep(CPtsBuffer& buffer, int cursor, int which);
