// Wall splitting with exact integer predicates (coordinates are 32-bit, so
// cross products fit in 128 bits).
#include "inflarea/SiteSplitting.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <utility>

namespace inflarea {
namespace {

using Wide = __int128;

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a, zero when the three are in line. Differences of 32-bit coordinates reach 2^32, so their
// products can pass 64 bits; widening comes before multiplying.
Wide Cross(const IntPoint& o, const IntPoint& a, const IntPoint& b) {
    return Wide(a.x - o.x) * Wide(b.y - o.y) - Wide(a.y - o.y) * Wide(b.x - o.x);
}

// Reduced to -1, 0 or 1 so that two signs can be multiplied without overflow.
int Sign(Wide v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// p on the segment, not at either end.
bool OnInterior(const IntSegment& s, const IntPoint& p) {
    if (p == s[0] || p == s[1] || Cross(s[0], s[1], p) != 0) return false;
    // The zero cross product has already put p on the segment's line, so lying within its box is
    // enough.
    return std::min(s[0].x, s[1].x) <= p.x && p.x <= std::max(s[0].x, s[1].x) && std::min(s[0].y, s[1].y) <= p.y &&
           p.y <= std::max(s[0].y, s[1].y);
}

struct Box {
    int64_t xMin, xMax, yMin, yMax;
};

Box BoxOf(const IntSegment& s) {
    return {std::min(s[0].x, s[1].x), std::max(s[0].x, s[1].x), std::min(s[0].y, s[1].y), std::max(s[0].y, s[1].y)};
}

// Records where segments i and j must be split.
void SplitPair(const std::vector<IntSegment>& w, size_t i, size_t j, std::vector<std::vector<IntPoint>>& cuts) {
    const IntSegment& a = w[i];
    const IntSegment& b = w[j];
    const int d1 = Sign(Cross(b[0], b[1], a[0])), d2 = Sign(Cross(b[0], b[1], a[1]));
    const int d3 = Sign(Cross(a[0], a[1], b[0])), d4 = Sign(Cross(a[0], a[1], b[1]));
    // Strictly opposite signs on both sides mean a true crossing, never a touch or parallel walls.
    // For (0,0)-(10,10) and (0,10)-(10,0), t = -100 / -200 = 0.5, which gives (5,5).
    if (d1 * d2 < 0 && d3 * d4 < 0) {
        const double rx = double(a[1].x - a[0].x), ry = double(a[1].y - a[0].y);
        const double sx = double(b[1].x - b[0].x), sy = double(b[1].y - b[0].y);
        const double t = (double(b[0].x - a[0].x) * sy - double(b[0].y - a[0].y) * sx) / (rx * sy - ry * sx);
        const IntPoint x{std::llround(double(a[0].x) + t * rx), std::llround(double(a[0].y) + t * ry)};
        // A rounded crossing may land on a wall's own end. A cut there would split nothing, yet
        // would count as a cut and cost another round.
        if (x != a[0] && x != a[1]) cuts[i].push_back(x);
        if (x != b[0] && x != b[1]) cuts[j].push_back(x);
        return;
    }
    // Touching and collinear overlapping walls end up here: (0,0)-(10,0) and (8,0)-(20,0) are cut
    // at 8 and at 10.
    for (const IntPoint& p : b)
        if (OnInterior(a, p)) cuts[i].push_back(p);
    for (const IntPoint& p : a)
        if (OnInterior(b, p)) cuts[j].push_back(p);
}

// All cuts of one round; false when there are none.
bool FindCuts(const std::vector<IntPoint>& columns, const std::vector<IntSegment>& w,
              std::vector<std::vector<IntPoint>>& cuts) {
    cuts.assign(w.size(), {});
    std::vector<Box> boxes(w.size());
    for (size_t i = 0; i < w.size(); ++i) boxes[i] = BoxOf(w[i]);
    std::vector<size_t> order(w.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Sorted by left edge, the inner loop can stop at the first box that starts beyond wall i's
    // right edge, as later ones start no earlier.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return boxes[a].xMin < boxes[b].xMin; });
    for (size_t oi = 0; oi < order.size(); ++oi) {
        const size_t i = order[oi];
        for (size_t oj = oi + 1; oj < order.size() && boxes[order[oj]].xMin <= boxes[i].xMax; ++oj) {
            const size_t j = order[oj];
            // Strict comparisons keep boxes that merely touch, since walls may meet there.
            if (boxes[j].yMin > boxes[i].yMax || boxes[j].yMax < boxes[i].yMin) continue;
            SplitPair(w, i, j, cuts);
        }
    }
    std::vector<IntPoint> byX = columns;
    std::sort(byX.begin(), byX.end(), [](const IntPoint& a, const IntPoint& b) { return a.x < b.x; });
    for (size_t i = 0; i < w.size(); ++i) {
        auto it = std::lower_bound(byX.begin(), byX.end(), boxes[i].xMin,
                                   [](const IntPoint& p, int64_t x) { return p.x < x; });
        for (; it != byX.end() && it->x <= boxes[i].xMax; ++it)
            if (OnInterior(w[i], *it)) cuts[i].push_back(*it);
    }
    return std::any_of(cuts.begin(), cuts.end(), [](const auto& c) { return !c.empty(); });
}

// Pieces of every wall at its cuts, without zero-length or repeated pieces.
std::vector<IntSegment> ApplyCuts(const std::vector<IntSegment>& w, std::vector<std::vector<IntPoint>>& cuts) {
    std::vector<IntSegment> out;
    std::set<std::pair<std::pair<int64_t, int64_t>, std::pair<int64_t, int64_t>>> seen;
    auto add = [&](const IntPoint& a, const IntPoint& b) {
        if (a == b) return;
        auto ka = std::make_pair(a.x, a.y), kb = std::make_pair(b.x, b.y);
        // The key ignores direction, so a reversed copy counts as a repeat; the piece added first
        // keeps its own direction.
        if (kb < ka) std::swap(ka, kb);
        if (seen.insert({ka, kb}).second) out.push_back({a, b});
    };
    for (size_t i = 0; i < w.size(); ++i) {
        const IntPoint a = w[i][0], b = w[i][1];
        const double dx = double(b.x - a.x), dy = double(b.y - a.y);
        auto along = [&](const IntPoint& p) { return double(p.x - a.x) * dx + double(p.y - a.y) * dy; };
        std::vector<IntPoint>& c = cuts[i];
        // Cuts arrive in the order they were found. On (0,0)-(10,0), cuts at 5, 8 and 2 project to
        // 50, 80 and 20, giving pieces 0-2, 2-5, 5-8 and 8-10. Equal cuts make zero-length pieces,
        // which add drops.
        std::sort(c.begin(), c.end(), [&](const IntPoint& p, const IntPoint& q) { return along(p) < along(q); });
        IntPoint from = a;
        for (const IntPoint& p : c) {
            add(from, p);
            from = p;
        }
        add(from, b);
    }
    return out;
}

}  // namespace

bool SplitWalls(const std::vector<IntPoint>& columns, std::vector<IntSegment>& walls, int maxRounds) {
    // Empty cut lists make this pass a plain clean-up, so zero-length and repeated walls go even
    // when maxRounds is 0.
    std::vector<std::vector<IntPoint>> none(walls.size());
    walls = ApplyCuts(walls, none);
    std::vector<std::vector<IntPoint>> cuts;
    for (int round = 0; round < maxRounds; ++round) {
        if (!FindCuts(columns, walls, cuts)) return true;
        walls = ApplyCuts(walls, cuts);
    }
    // The last round's pieces have not been checked yet. On false, walls still holds the partly
    // split pieces.
    return !FindCuts(columns, walls, cuts);
}

}  // namespace inflarea
