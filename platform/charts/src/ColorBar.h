// Drawing a colour axis (the bar of colours with its labels and title), for
// contour layers and surface charts alike.
#pragma once

#include "Canvas.h"
#include "charts/XYChart.h"

namespace charts {

void PaintColorAxis(Canvas& canvas, ColorAxis& axis, ColorTable& colors);

}  // namespace charts
