// What the hatch needs of other subsystems: the chaining of boundary curves
// into runs (EntitiesHooks().chainCurves, entities/DrEntitiesHooks.h: the
// editing code installs it at start-up; until then chaining fails) and the
// placing of a block reference (a DrDbBlockRef unless another maker is
// installed).
#pragma once

#include <vector>

#include "database/entity/DrCreateContext.h"
#include "entities/DrEntitiesHooks.h"
#include "geometry/CGePoint.h"

class CWvList;
class DrDbBlock;
class DrDbEntity;

// Adds to the context's block a reference to definition at the point with
// the scales and angle, reported as the context says; answers the new
// entity, or null.
using DrBlockRefMakerFn = DrDbEntity* (*)(const DrCreateContext& where, DrDbBlock* definition, const CGePoint& at,
                                          double sx, double sy, double angle);

// Installs a reference maker (null: none, so nothing explodes); returns the
// one before. Tests replace the default.
DrBlockRefMakerFn SetBlockRefMaker(DrBlockRefMakerFn fn);

// The installed chaining; false while none is installed.
bool ChainCurves(const CWvList& curves, std::vector<DrChainRun>& runs, bool& closed, double tolerance, int flag);
// The installed reference maker, or null.
DrBlockRefMakerFn GetBlockRefMaker();
