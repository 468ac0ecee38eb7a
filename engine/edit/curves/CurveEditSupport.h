// Shared steps of break, trim and extend: the undo bracket of an entry
// point, switching the drawing's recording off around a worker, paths with
// their running lengths, sweeps in a curve's direction and the quiet piece
// creators.
#pragma once

#include "geometry/CGePoint.h"
#include "geometry/CGePolyline.h"

class DrDbBlock;
class DrDbEntity;
class DrDbLine;
class DrDbPolyline;
class DrUndoList;

namespace curve_edit {

DrUndoList* UndoOf(const DrDbEntity& entity);

// Opens an undo group on construction and closes it on destruction (nothing
// without an undo list).
class UndoGroupScope {
public:
    explicit UndoGroupScope(const DrDbEntity& entity);
    ~UndoGroupScope();
    UndoGroupScope(const UndoGroupScope&) = delete;
    UndoGroupScope& operator=(const UndoGroupScope&) = delete;

private:
    DrUndoList* m_undo;
};

// Switches the drawing's undo recording off; Restore (or destruction) puts
// back the state found.
class RecordingOffScope {
public:
    explicit RecordingOffScope(const DrDbEntity& entity);
    ~RecordingOffScope() { Restore(); }
    RecordingOffScope(const RecordingOffScope&) = delete;
    RecordingOffScope& operator=(const RecordingOffScope&) = delete;
    void Restore();

private:
    DrUndoList* m_undo;
    bool m_was = false;
};

// Writes the running length from the first vertex into every vertex.
void FillPathDistances(CGePolyline& path);
// Length along the path up to its point nearest to p; that point to at.
double PathKey(const CGePolyline& path, const CGePoint& p, CGePoint* at);
// The stretch of the path between the lengths a and b (a <= b); false when
// no stretch of at least two points can be taken.
bool PathPart(const CGePolyline& path, double a, double b, CGePolyline& out);

// The angle swept at centre from the direction of from to the direction of
// to, counter-clockwise or clockwise, in [0, 2pi).
double SweepFrom(const CGePoint& from, const CGePoint& centre, const CGePoint& to, bool clockwise);
// b - a brought into [0, 2pi).
double AngleUp(double a, double b);

// A new line appended to the block, not reported; z and widths 0.
DrDbLine* AddPlainLine(DrDbBlock& block, const CGePoint& a, const CGePoint& b);
// A new open polyline of fit kind 0 appended to the block, not reported,
// with the points as plain vertices (bulge and widths 0, z given); the
// vertices are added without undo records. Null (nothing added) for fewer
// than two points.
DrDbPolyline* AddPlainPolyline(DrDbBlock& block, const CGePolyline& points, double z);

}  // namespace curve_edit
