// Fillet: joins two curves of a block by an arc of a given radius tangent to
// both, and trims or extends the two curves to the arc's ends; radius 0
// makes the corner without an arc. Lines, circles, open polylines and arcs
// that are not sectors can be filleted.
//
// Changes of the curves go through their setters and are reported once, as
// the change from before to after the fillet; the new arc is reported once
// as added (an undo step of its own when no group is open). A fillet that
// fails leaves everything as it was.
#pragma once

#include "geometry/CGePoint.h"

class DrDbArc;
class DrDbBlock;
class DrDbCircle;
class DrDbEntity;
class DrDbLine;
class DrDbPolyline;

// A line, a circle, an open polyline or an arc that is not a sector.
bool IsFilletable(const DrDbEntity& entity);

// Fillets two different filletable entities, the pick points choosing among
// the candidate arcs (two identical picks make every candidate an arc).
// True when the fillet was made; arc (may be null) receives the new arc when
// exactly one was added, else null.
bool Fillet(DrDbBlock& block, DrDbEntity& first, DrDbEntity& second, const CGePoint& pick1, const CGePoint& pick2,
            double radius, DrDbArc** arc);

// The fillet of two lines near their closest pair of ends (pick points at a
// tenth of each line from that end); false for anything but two lines or
// ends 1e9 or more apart.
bool FilletWithoutPicks(DrDbBlock& block, DrDbEntity& first, DrDbEntity& second, double radius, DrDbArc** arc);

// The routines per pair of kinds, a and b of the kinds named, in that order.
bool FilletLineLine(DrDbBlock& block, DrDbLine& a, DrDbLine& b, const CGePoint& pick1, const CGePoint& pick2,
                    double radius, DrDbArc** arc);
bool FilletLinePolyline(DrDbBlock& block, DrDbLine& a, DrDbPolyline& b, const CGePoint& pick1, const CGePoint& pick2,
                        double radius, DrDbArc** arc);
bool FilletPolylinePolyline(DrDbBlock& block, DrDbPolyline& a, DrDbPolyline& b, const CGePoint& pick1,
                            const CGePoint& pick2, double radius, DrDbArc** arc);
bool FilletLineCircle(DrDbBlock& block, DrDbLine& a, DrDbCircle& b, const CGePoint& pick1, const CGePoint& pick2,
                      double radius, DrDbArc** arc);
bool FilletLineArc(DrDbBlock& block, DrDbLine& a, DrDbArc& b, const CGePoint& pick1, const CGePoint& pick2,
                   double radius, DrDbArc** arc);
bool FilletPolylineCircle(DrDbBlock& block, DrDbPolyline& a, DrDbCircle& b, const CGePoint& pick1,
                          const CGePoint& pick2, double radius, DrDbArc** arc);
bool FilletPolylineArc(DrDbBlock& block, DrDbPolyline& a, DrDbArc& b, const CGePoint& pick1, const CGePoint& pick2,
                       double radius, DrDbArc** arc);
bool FilletCircleCircle(DrDbBlock& block, DrDbCircle& a, DrDbCircle& b, const CGePoint& pick1, const CGePoint& pick2,
                        double radius, DrDbArc** arc);
bool FilletArcCircle(DrDbBlock& block, DrDbArc& a, DrDbCircle& b, const CGePoint& pick1, const CGePoint& pick2,
                     double radius, DrDbArc** arc);
bool FilletArcArc(DrDbBlock& block, DrDbArc& a, DrDbArc& b, const CGePoint& pick1, const CGePoint& pick2,
                  double radius, DrDbArc** arc);
