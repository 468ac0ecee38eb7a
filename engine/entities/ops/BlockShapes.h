// Block operations that convert entities: nearly circular ellipses into
// circles and arcs, polylines and selections into shapes, hatched shapes,
// polylines split at their crossings, and chains of lines and arcs.
#pragma once

#include "base/CWvList.h"
#include "geometry/CGePoint.h"
#include "geometry/CItemPline.h"

class DrDbBlock;
class DrDbEllipse;
class DrDbEntity;
class DrDbPolyline;
class DrDbShape;

// An ellipse whose radii agree within (r1 + r2) / 1000 becomes a circle
// (outKind 1) or an arc (2) with its common properties; the ellipse is
// erased. Null, nothing changed, otherwise.
DrDbEntity* ReplaceEllipse(DrDbBlock* block, DrDbEllipse* ellipse, int& outKind);
// A polyline of several parts (a vertex mark bit 0 ends a part) becomes a
// shape of one polyline per part of two or more vertices; the source is
// erased. Null for a polyline of one part.
DrDbShape* SplitPolylineToShape(DrDbBlock* block, DrDbPolyline* polyline);
// The selected shape-member entities are copied into a new shape (erased,
// and the selection emptied, with eraseSources). Null without a selection or
// when nothing could be copied.
DrDbShape* ShapeFromSelection(DrDbBlock* block, bool eraseSources);
// The shape-member entities added after mark (all when mark is null) move
// into a new shape.
DrDbShape* ShapeFromEntitiesSince(DrDbBlock* block, DrDbEntity* mark);
// A new shape of the hatch lines (kind 1) or zigzag paths (kind 2) that fill
// a shape's outline; null when nothing fills it.
DrDbShape* HatchShapes(DrDbBlock* block, DrDbShape* shape, double spacing, double angle, int kind);
// New unreported polylines of the pieces between the polyline's own
// crossings; the first one, or null.
DrDbPolyline* SplitPolylineAtCrossings(DrDbBlock* block, DrDbPolyline* polyline);
// The first unselected line with an end, or arc with an end, within
// tolerance of point on both axes.
DrDbEntity* FindCurveByEnd(DrDbBlock* block, const CGePoint& point, double tolerance);
// Selects the chain of lines and arcs joined end to end from start,
// numbering their keys 1, 2, ... in chain order; answers 0.
int SelectChain(DrDbBlock* block, DrDbEntity* start);

// Installs the block reference access the block copies use across drawings;
// the engine start-up calls it.
void RegisterBlockContentHooks();

// One vertex list of the engine's polyline export buffer: its points, closed
// flag (the list's) and elevation.
class DrExportPline : public CItemPline {
public:
    double elevation = 0.0;
};
// The engine-wide polyline export buffer (a list of DrExportPline items)
// that the API and the editing operations fill.
CWvList& PolylineExportBuffer();
// A polyline (fit type 0, the list's closed flag and points, its elevation)
// for every vertex list of the export buffer, in order, each reported.
void AddPolylinesFromBuffer(DrDbBlock* block);
// The same for a list of DrExportPline items of the caller's.
void AddPolylinesFromList(DrDbBlock* block, const CWvList& list);

// Installs the services the drawing's explode-all uses (the geometry of an
// entity as polylines, arcs and circles, and the simple entities made of
// it); the engine start-up calls it.
void RegisterExplodeServices();
