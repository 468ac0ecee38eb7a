// Polar and rectangular arrays of a block's selection: every selected
// entity is cloned once per array position and each clone is reported as
// added. The arrays write no undo record of their own: inside the caller's
// undo group the add records of the clones (and the property records of a
// final rotation of the selection) make them undoable. The selection is
// left as it was.
#pragma once

#include <cstdint>

#include "geometry/CGePoint.h"
#include "geometry/GeAngle.h"

class DrDbBlock;

// Polar modes.
enum : int32_t {
    kPolarCountFill = 0,  // count and fill angle
    kPolarCountStep = 1,  // count and step angle
    kPolarStepFill = 2,   // step angle and fill angle
};

// Rectangular orders: row by row or column by column, each line in
// alternating direction or always from its start.
enum : int32_t {
    kRectRowsAlternating = 0,
    kRectRows = 1,
    kRectColumnsAlternating = 2,
    kRectColumns = 3,
};

struct DrArrayParams {
    uint8_t commandFlag = 0;     // the COPY command's own
    int32_t columns = 2;         // positions along x, the selection's included
    int32_t rows = 2;            // positions along y
    double columnSpacing = 1.0;
    double rowSpacing = 1.0;
    double gridAngle = 0.0;      // rotation of the grid, radians
    CGePoint basePoint;          // polar: travels around the centre
    CGePoint centre;
    int32_t polarMode = kPolarCountFill;
    int32_t count = 4;           // polar positions, the selection's included
    double fillAngle = kGeTwoPi;
    double stepAngle = kGeHalfPi;
    uint8_t clockwise = 0;
    uint8_t rotateItems = 1;     // copies turn with their position
    int32_t orderMode = kRectRowsAlternating;
};

// A fill angle above this closes the full circle (2 pi - 0.01).
constexpr double kPolarFullCircle = 6.2731853071795864;

// Number of copies and the signed step of a polar array. Copies never reach
// a full turn: one there would lie on the selection itself.
void PolarSteps(const DrArrayParams& params, int& copies, double& step);

void CopyPolarArray(DrDbBlock& block, const DrArrayParams& params);
void CopyRectArray(DrDbBlock& block, const DrArrayParams& params);
