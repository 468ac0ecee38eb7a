// The typed block creators of the dimensions and the leader. Seeded ones
// (New...) add the entity with the drawing's current dimension style and
// report nothing; complete ones (Add...) also set the geometry through the
// class setters with events and undo recording off, regenerate, and report
// the finished entity as the creation context says (by default event 132
// and an undo record inside an open group). Null when the entity cannot be
// added.
#pragma once

#include "database/entity/DrCreateContext.h"
#include "geometry/CGePoint.h"

class DrDbBlock;
class DrDbDimAli;
class DrDbDimAng;
class DrDbDimDia;
class DrDbDimLin;
class DrDbDimOrd;
class DrDbDimRad;
class DrDbLeader;

DrDbDimLin* NewDimLin(DrDbBlock* block);
DrDbDimAli* NewDimAli(DrDbBlock* block);
DrDbDimOrd* NewDimOrd(DrDbBlock* block);
DrDbDimRad* NewDimRad(DrDbBlock* block);
DrDbDimDia* NewDimDia(DrDbBlock* block);
DrDbDimAng* NewDimAng(DrDbBlock* block);
DrDbLeader* NewLeader(DrDbBlock* block);

DrDbLeader* AddLeader(const DrCreateContext& at, const CGePoint& origin, const CGePoint& textPoint, double landing,
                      const char16_t* text);
DrDbDimLin* AddDimLin(const DrCreateContext& at, const CGePoint& dp1, const CGePoint& dp2, const CGePoint& textPoint,
                      double angle);
DrDbDimAli* AddDimAli(const DrCreateContext& at, const CGePoint& dp1, const CGePoint& dp2, const CGePoint& textPoint);
DrDbDimOrd* AddDimOrd(const DrCreateContext& at, const CGePoint& feature, const CGePoint& leaderEnd, bool xAxis);
DrDbDimRad* AddDimRad(const DrCreateContext& at, const CGePoint& centre, const CGePoint& chord,
                      const CGePoint& textPoint);
DrDbDimDia* AddDimDia(const DrCreateContext& at, const CGePoint& centre, const CGePoint& chord,
                      const CGePoint& textPoint);
// By centre and two points; the text offset is taken only strictly
// between -10 and 10.
DrDbDimAng* AddDimAng(const DrCreateContext& at, const CGePoint& centre, const CGePoint& dp1, const CGePoint& dp2,
                      const CGePoint& arcPoint, double textOffset);
// From two lines, each from its start to its end.
DrDbDimAng* AddDimAng2(const DrCreateContext& at, const CGePoint& start1, const CGePoint& end1, const CGePoint& start2,
                       const CGePoint& end2, const CGePoint& arcPoint, double textOffset);
