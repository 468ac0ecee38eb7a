// InflAreaInput: the influence-area tool's input and result record. The
// application object owns the one instance; the tool's solver reads the
// columns, walls and boundary polylines into it and writes the clipped cells
// of the last run back.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct InflAreaInput {
    using Point = std::array<double, 2>;
    using Polygon = std::vector<Point>;

    uint32_t numBound = 0;  // polylines on the boundary layer
    uint32_t numCol = 0;    // points on the node layer
    uint32_t numWall = 0;   // lines on the wall layer
    std::vector<int32_t> boundaryVertexCounts;
    std::vector<Polygon> boundaryVertices;     // per boundary polyline, in reading order
    std::vector<Point> columns;                // x, y
    std::vector<std::array<double, 4>> walls;  // x1, y1, x2, y2

    uint32_t numCells = 0;                     // cells of the last run
    std::vector<int32_t> clippedVertexCounts;  // per cell, the points of all its pieces
    // Per cell, every polygon its intersection with the boundary gave,
    // relative to the working centre.
    std::vector<std::vector<Polygon>> clippedCells;
};
