// The curves a result chart is drawn from, as the shell hands them to the
// chart builder: the curves in use and the three titles; and the display
// pane's curve data, which the math tools fill.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A point is (x, y, z); further elements are ignored. A curve is its points
// in order.
using ChartPoint = std::vector<double>;
using ChartCurve = std::vector<ChartPoint>;

struct ChartCurveSet {
    int curveCount = 0;
    std::vector<ChartCurve> curves;
    std::string xAxisTitle;
    std::string yAxisTitle;
    std::string chartTitle;
};

// The display pane's current curves: one curve of ten points (0, 0, 0) at
// the start.
struct CurveData {
    std::int32_t curveCount = 1;
    std::vector<std::int32_t> pointsPerCurve = {10};
    std::vector<ChartCurve> curves = {ChartCurve(10, ChartPoint(3, 0.0))};
};
