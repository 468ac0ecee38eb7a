// The curves a result chart is drawn from, as the shell hands them to the
// chart builder: the curves in use and the three titles.
#pragma once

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
