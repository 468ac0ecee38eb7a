// What the hatch needs of other subsystems: the chaining of boundary curves
// into runs (the editing code installs it at start-up; until then chaining
// fails) and the placing of a block reference (a DrDbBlockRef unless
// another maker is installed).
#pragma once

#include <vector>

#include "database/entity/DrCreateContext.h"
#include "geometry/CGePoint.h"

class CWvList;
class DrDbBlock;
class DrDbEntity;

// One chained run: the vertices from its first to its last point.
using DrChainRun = std::vector<CGePoint>;

// Chains the lines and arcs of curves (DrEntPtr items) whose ends meet
// within tolerance into runs; closed is set when every run's ends meet
// another run. False when nothing can be chained.
using DrChainCurvesFn = bool (*)(const CWvList& curves, std::vector<DrChainRun>& runs, bool& closed,
                                 double tolerance, int flag);
// Adds to the context's block a reference to definition at the point with
// the scales and angle, reported as the context says; answers the new
// entity, or null.
using DrBlockRefMakerFn = DrDbEntity* (*)(const DrCreateContext& where, DrDbBlock* definition, const CGePoint& at,
                                          double sx, double sy, double angle);

// Install (null: none, so nothing chains or explodes); each returns the one
// before.
DrChainCurvesFn SetChainCurves(DrChainCurvesFn fn);
DrBlockRefMakerFn SetBlockRefMaker(DrBlockRefMakerFn fn);

// The installed chaining; false while none is installed.
bool ChainCurves(const CWvList& curves, std::vector<DrChainRun>& runs, bool& closed, double tolerance, int flag);
// The installed reference maker, or null.
DrBlockRefMakerFn GetBlockRefMaker();
