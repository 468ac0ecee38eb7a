// Preparing walls for the Voronoi builder, which takes integer segments that
// meet only at their ends and points that lie on no segment's interior.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace inflarea {

struct IntPoint {
    int64_t x = 0, y = 0;
    friend bool operator==(const IntPoint&, const IntPoint&) = default;
};
using IntSegment = std::array<IntPoint, 2>;

// Splits the walls where they cross (at the crossing rounded to whole units),
// where a wall end or a column lies on another wall's interior, drops
// zero-length pieces and repeated pieces. Rounding can make new crossings, so
// it goes round again, at most maxRounds times; false when crossings remain.
// Pieces keep their wall's direction and the walls' order.
bool SplitWalls(const std::vector<IntPoint>& columns, std::vector<IntSegment>& walls, int maxRounds);

}  // namespace inflarea
