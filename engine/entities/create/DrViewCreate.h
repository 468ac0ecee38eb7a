// The typed creators of a block for viewports and camera views (the rules
// of DrBlockCreate.h).
#pragma once

#include "database/entity/DrCreateContext.h"
#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"

class DrDbBlock;
class DrDbCamera;
class DrDbViewport;

// Null unless the block is a paper layout.
DrDbViewport* NewViewport(DrDbBlock* block);
// A viewport with the paper rectangle showing centre at scale and angle, or
// fitting model space when the scale is not above 0; not reported.
DrDbViewport* AddViewport(DrDbBlock* block, const CGeRect& paper, const CGePoint& centre, double scale,
                          double angle);
DrDbCamera* NewCamera(DrDbBlock* block);
DrDbCamera* AddCamera(const DrCreateContext& at, const CGeRect& frame);
