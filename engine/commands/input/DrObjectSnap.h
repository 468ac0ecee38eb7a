// Object snap and the drawing aids of a CAD window: the snap search every
// cursor point passes (viewport frame handles, the host, the drawing's snap
// points, grips, object snap on the entities under the cursor, polar
// tracking, orthogonal mode, the limits and the snap grid), and the marks
// the cursor overlay draws for it. The search draws nothing and allocates
// nothing: it runs on every mouse move.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "geometry/CGePoint.h"

class DrWindow;

// Host event of the snap search: window, drawing, block, 12021/12022 the
// current pixel, 12023 the click flag, 12031/12032 the point, 12033 the
// search distance. A nonzero answer takes 12031/12032 as the point.
constexpr int32_t kEventSnapPoint = 114;

// The snap search for a cursor point (click 1 for a press): true with the
// snapped point in out.
bool SnapPoint(DrWindow& window, const CGePoint& point, CGePoint& out, bool click);
// Object snap on at most 8 entities under the aperture (drawing units): true
// with the point, its mode and whether it lies within the aperture.
bool FindObjectSnap(DrWindow& window, CGePoint& point, double aperture, int32_t& mode, bool& inside);
// Polar tracking from the last entered point within tolerance; with
// intersect set it looks for an entity crossing the tracking ray first and
// leaves intersect set when it found one.
bool PolarTrack(DrWindow& window, CGePoint& point, double tolerance, bool& intersect);

// One snap marker of a mode bit, size s pixels (half width), about a pixel;
// the preview flag draws it thin and black without its centre dot.
void DrawSnapMarker(os::HDC dc, os::Point pixel, int32_t mode, int32_t size, os::COLORREF color, bool preview);
// The aperture box: an L-shaped mark at each corner of pixel +/- half size.
void DrawCornerMarks(os::HDC dc, os::Point pixel, int halfSize);
// A line from the first point through the second, on by the length of the
// visible rectangle's diagonal.
void DrawTrackingRay(DrWindow& window, os::HDC dc, const CGePoint& from, const CGePoint& through, os::COLORREF color);
// Empties the drawing's extra snap points.
void ClearSnapPoints(DrWindow& window);
// Fills the limits rectangle in the colour of model space or of layouts.
void FillLimits(DrWindow& window, os::HDC dc);
