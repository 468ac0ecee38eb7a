// The array modes of COPY outside the command object: the agreement of the
// circular parameters, the values the picks give and the rubber-band
// pictures of a whole array drawn as frames of the selection.
#pragma once

#include "core/types.h"
#include "geometry/CGePoint.h"

class DrWindow;
struct DrArrayParams;

// The bounding rectangle of the selection as four corners and its centre.
struct DrSelFrame {
    CGePoint corners[4];
    CGePoint centre;
};

// Brings items, angle to fill and angle between items into agreement by
// the method. A method-2 step that is not above 0 (or not finite) gives no
// count: the record stays as it is and the array makes no copies.
void NormalizePolarArray(DrArrayParams& params);
// The method-2 step gives no finite count.
bool HasNoPolarCount(const DrArrayParams& params);

// The column and row spacing a point gives, seen from the object point
// along the array angle (negative to the left of and below it).
void ArraySpacingAt(const DrArrayParams& params, const CGePoint& point, double& column, double& row);
// The magnitude of the angle from the object point's direction to the
// point's about the centre (clockwise with the flag); 1.0 when that arc
// cannot be made.
double PolarPickAngle(const DrArrayParams& params, const CGePoint& point);

// Every copy of a column x row grid (spacings c and r, angle a) drawn as
// the frame; the first position is the selection itself.
void DrawGridPreview(DrWindow& window, os::HDC dc, const DrArrayParams& params, const DrSelFrame& frame, double c,
                     double r, double a);
// Every copy of the circular array drawn as the frame, with a line from the
// centre and a small cross at each position.
void DrawPolarPreview(DrWindow& window, os::HDC dc, const DrArrayParams& params, const DrSelFrame& frame);
// A dotted line of the rubber-band colour.
void DrawDottedRubberLine(DrWindow& window, os::HDC dc, const CGePoint& a, const CGePoint& b, os::COLORREF color);
// The cross mark of the array steps (half size 2 pixels) at a point.
void DrawArrayCross(DrWindow& window, os::HDC dc, const CGePoint& point);
