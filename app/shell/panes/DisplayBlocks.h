// The section-outline input the display pane keeps for the general section
// properties tool and the design-input window.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct SectionOutlineInput {
    using Point = std::array<double, 2>;
    std::int32_t boundaryPointCount = 5;
    std::int32_t threeValueCount = 2;
    std::int32_t fiveValueCount = 2;
    std::int32_t polygonCount = 2;
    std::vector<Point> boundary = std::vector<Point>(5, Point{0, 0});
    std::vector<std::array<double, 3>> threeValueRecords = std::vector<std::array<double, 3>>(2, {0, 0, 0});
    std::vector<std::array<double, 5>> fiveValueRecords = std::vector<std::array<double, 5>>(2, {0, 0, 0, 0, 0});
    std::vector<std::int32_t> polygonPointCounts = std::vector<std::int32_t>(2, 0);
    std::vector<std::vector<Point>> polygons = std::vector<std::vector<Point>>(2);
};
