// The typed creators of a block for the geometric entity classes. Bare
// creators add an entity with its class defaults and report nothing; seeded
// ones (New...) also copy the drawing's current style settings of the class;
// complete ones (Add...) check and set the geometry and report the finished
// entity as their creation context says (by default event 132 and an undo
// record inside an open group; a block converts to that context). Null when
// a check fails or the entity cannot be added.
#pragma once

#include <cstddef>
#include <cstdint>

#include "database/entity/DrCreateContext.h"
#include "geometry/CGePoint.h"

class DrDbArc;
class DrDbArrow;
class DrDbBezier;
class DrDbBlock;
class DrDbCircle;
class DrDbCustom;
class DrDbEllipse;
class DrDbLine;
class DrDbMline;
class DrDbPoint;
class DrDbPolyline;
class DrDbRect;
class DrDbShape;
class DrDbSpiral;
class DrDbXline;
struct CGeArc;

DrDbLine* NewLine(DrDbBlock* block);
DrDbLine* AddLine(DrDbBlock* block, const CGePoint& start, const CGePoint& end);
DrDbCircle* NewCircle(DrDbBlock* block);
DrDbCircle* AddCircle(DrDbBlock* block, const CGePoint& centre, double radius);
DrDbArc* NewArc(DrDbBlock* block);
DrDbXline* NewXline(DrDbBlock* block);
DrDbEllipse* NewEllipse(DrDbBlock* block);
DrDbRect* NewRect(DrDbBlock* block);
DrDbShape* NewShape(DrDbBlock* block);
DrDbArrow* NewArrow(DrDbBlock* block);
DrDbArrow* AddArrow(DrDbBlock* block, const CGePoint& start, const CGePoint& end);
DrDbBezier* NewBezier(DrDbBlock* block);
DrDbCustom* NewCustom(DrDbBlock* block, int32_t value);
DrDbPoint* NewPoint(DrDbBlock* block, bool seed);
DrDbSpiral* NewSpiral(DrDbBlock* block);
DrDbMline* NewMline(DrDbBlock* block);
DrDbMline* NewMlineTyped(DrDbBlock* block, int32_t fitType, bool closed);
// Without a source the polyline is returned unreported and marked as
// still being built; with one its vertices and closed flag are copied and
// it is reported.
DrDbPolyline* NewPolyline(const DrCreateContext& at, int32_t fitType, bool closed, const DrDbPolyline* source);
DrDbArc* AddArcGeom(const DrCreateContext& at, const CGeArc& arc);
DrDbArc* AddArc(const DrCreateContext& at, const CGePoint& centre, double radius, double startAngle,
                double includedAngle);
DrDbArc* AddArc3P(const DrCreateContext& at, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3);
DrDbEllipse* AddEllipse(const DrCreateContext& at, const CGePoint& centre, double radius1, double radius2,
                        double rotation, double startAngle, double includedAngle);
DrDbXline* AddXline(const DrCreateContext& at, const CGePoint& point, double angle, bool ray);
DrDbRect* AddRect(const DrCreateContext& at, const CGePoint& centre, double width, double height, double angle,
                  double radius, bool chamfer);
DrDbSpiral* AddSpiral(const DrCreateContext& at, const CGePoint& centre, double radius, double turns, bool clockwise,
                      double angle, double ratio);
DrDbPoint* AddPoint(const DrCreateContext& at, const CGePoint& position);
DrDbPoint* AddPoint2(const DrCreateContext& at, const CGePoint& position, int32_t mode, double size);
DrDbPolyline* AddPolylineFromPoints(const DrCreateContext& at, const CGePoint* points, size_t count, bool closed);
