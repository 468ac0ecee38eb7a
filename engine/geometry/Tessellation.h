// Curve tessellation: the polyline tessellators, one per fit kind, that write
// a polyline's points into the engine-wide tessellation buffer (TessBuffer.h),
// and the segment-count rules that decide how many points a curve gets. The
// arc, circle and ellipse point generators are the GetPoints operations of
// CGeArc, CGeCircle and CGeEllipse.
//
// The tessellators read the polyline through CGeTessPolyline, so the entity
// that owns the vertices keeps its own list type. All of it runs on the GUI
// thread.
#pragma once

#include <cstdint>

#include "base/CWvList.h"
#include "geometry/CGePoint.h"

struct CGeInsXform;
struct CGeRect;
class CGePolyline;

// Fit kinds of a polyline.
enum GeFitKind : int32_t {
    kGeFitBulge = 0,       // lines and bulge arcs
    kGeFitQuadBSpline = 5,
    kGeFitCubicBSpline = 6,
    kGeFitBezier = 7,      // anchor, two control points, anchor, ...
    kGeFitSpline = 99,     // spline through the vertices
    kGeFitRounded = 101,   // rounded or chamfered corners
    kGeFitLinQuad = 102,   // lines mixed with quadratic curve pieces
};

// Polyline flag bits the tessellators read.
constexpr uint32_t kGePlineClosed = 0x1;
constexpr uint32_t kGePlineChamfer = 0x10;       // kind 101: cut corners straight
constexpr uint32_t kGePlineStartTangent = 0x20;  // kind 99: a start tangent is given
constexpr uint32_t kGePlineEndTangent = 0x40;    // kind 99: an end tangent is given

// One vertex as the tessellators see it. value is the bulge of the segment
// that starts here (kind 0), the corner radius (kind 101), or non-zero for a
// curve control point (kind 102).
struct CGeTessVertex {
    double x = 0.0;
    double y = 0.0;
    double value = 0.0;
};

// Reads one vertex item of the owner's list.
using GeTessVertexReader = CGeTessVertex (*)(const CWvObject& item);

// A polyline to tessellate: its vertex list (first to last) with the reader
// for its items, the fit kind, the flag word, the tangent angles of a fit
// spline and the drawing's two resolutions.
struct CGeTessPolyline {
    const CWvList* vertices = nullptr;
    GeTessVertexReader read = nullptr;
    int32_t fitKind = kGeFitBulge;
    uint32_t flags = 0;
    double startTangent = 0.0;
    double endTangent = 0.0;
    uint32_t circleResolution = 0;  // segments of an arc ("Circle, Arc, Ellipse")
    uint32_t splineResolution = 0;  // steps of a curve piece ("Spline segment (3-50)")

    bool IsClosed() const { return (flags & kGePlineClosed) != 0; }
};

// Reader for lists of CGeVertex (value as the vertex value).
CGeTessVertex ReadGeVertex(const CWvObject& item);

// Kind 0 stops after the vertex that brings the buffer to this many points.
constexpr uint64_t kTessVertexLimit = 64000;

// The segment count last chosen for a Bezier piece; a negative step asks for
// it again.
uint64_t& LastBezierCount();

// Puts the tessellation state back to its start: empty buffer, last Bezier
// count 0.
void ResetTessellationState();

// Segment count of one Bezier piece of 3 or 4 control points (p3 is read
// only for 4). explicitCount > 0 is the count, 0 gives defaultCount; a
// negative one takes defaultCount for step 0, the last count for a negative
// step, and otherwise 3 to 50 by the control polygon's size on screen.
uint64_t GetCurveSegmentCount(int pointCount, const CGePoint& p0, const CGePoint& p1, const CGePoint& p2,
                              const CGePoint& p3, const CGeInsXform* chain, int32_t explicitCount, double step,
                              int32_t defaultCount);

// The polyline tessellators. Each empties the tessellation buffer and leaves
// the polyline's points there. chain: the insertion chain or none; step: the
// size of one screen pixel in drawing units (0 no view, negative: the
// drawing's resolutions). Whatever does not fit the buffer is left out.
// view: the culling rectangle of the picture being painted; kind 0 leaves
// bulge arcs wholly outside it as chords, but only while painting (a view, a
// positive pixel step and no insertion chain): vertex lists, explode and
// extents pass none and always get the full arcs.
void TessellateBulgePolyline(const CGeTessPolyline& pl, const CGeInsXform* chain, int32_t explicitCount, double step,
                             const CGeRect* view = nullptr);
void TessellateQuadBSpline(const CGeTessPolyline& pl, const CGeInsXform* chain, int32_t explicitCount,
                           double step);
void TessellateCubicBSpline(const CGeTessPolyline& pl, const CGeInsXform* chain, int32_t explicitCount,
                            double step);
void TessellateBezierPolyline(const CGeTessPolyline& pl, const CGeInsXform* chain, int32_t explicitCount,
                              double step);
void TessellateFitSpline(const CGeTessPolyline& pl, int32_t explicitCount, double step);
void TessellateRoundedPolyline(const CGeTessPolyline& pl, const CGeInsXform* chain, int32_t explicitCount,
                               double step);
void TessellateLinQuadCurve(const CGeTessPolyline& pl, const CGeInsXform* chain, int32_t explicitCount,
                            double step);

// Runs the tessellator of the polyline's fit kind; false (empty buffer) for a
// kind outside the seven. view goes to kind 0.
bool TessellatePolyline(const CGeTessPolyline& pl, const CGeInsXform* chain, int32_t explicitCount, double step,
                        const CGeRect* view = nullptr);

// The polyline's drawn shape as a vertex list: tessellated at full precision
// (count -1) or at the drawing's resolutions (count 0), without culling.
// closeExplicitly repeats the first point of a closed polyline at the end and
// leaves the list open; otherwise a closed polyline gives a closed list. A
// fit kind outside the seven leaves target untouched.
void GetTessellatedVertexList(const CGeTessPolyline& pl, CGePolyline& target, bool fullPrecision,
                              bool closeExplicitly);
