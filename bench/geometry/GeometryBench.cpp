// Segment intersection and point-in-polygon on large inputs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "geometry/CGeLine.h"
#include "geometry/CGePolyline.h"

namespace {

// The fixed seed makes a run repeat the same segments. Starts lie in the square from 0 to extent,
// but ends may stick out by up to length, so with 1000 and 50 coordinates run from about -50 to
// 1050.
std::vector<CGeLine> RandomSegments(size_t n, double extent, double length, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> where(0.0, extent);
    std::uniform_real_distribution<double> angle(0.0, 6.283185307179586);
    std::vector<CGeLine> segments(n);
    for (CGeLine& s : segments) {
        // The order of the draws is part of the input: x, y, then angle, each taking the
        // generator's next values. Swapping them gives other segments and times that can't be
        // compared with earlier ones.
        const double x = where(rng);
        const double y = where(rng);
        const double a = angle(rng);
        s = {x, y, x + length * std::cos(a), y + length * std::sin(a)};
    }
    return segments;
}

// A star-shaped outline of n vertices: a wobbly circle, concave in places.
std::vector<CGePoint> StarPolygon(size_t n) {
    std::vector<CGePoint> points(n);
    for (size_t i = 0; i < n; ++i) {
        // Dividing by n rather than n - 1 stops one step short of the full turn, so the last
        // vertex doesn't repeat the first.
        const double t = 6.283185307179586 * static_cast<double>(i) / static_cast<double>(n);
        // The radius swings between 80 and 120 in 37 waves round the outline. With 10,000 vertices
        // that is about 270 vertices to a wave.
        const double r = 100.0 + 20.0 * std::sin(37.0 * t);
        points[i] = {r * std::cos(t), r * std::sin(t)};
    }
    return points;
}

// The square reaches from -extent to extent round the origin, where StarPolygon is centred. At 130
// it goes past the largest radius of 120, so queries can fall outside the outline as well as
// inside.
std::vector<CGePoint> RandomPoints(size_t n, double extent, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> where(-extent, extent);
    std::vector<CGePoint> points(n);
    for (CGePoint& p : points) p = {where(rng), where(rng)};
    return points;
}

// Every pair of n segments, bounded on both sides.
void BM_IntersectSegmentsAllPairs(benchmark::State& state) {
    const auto segments = RandomSegments(static_cast<size_t>(state.range(0)), 1000.0, 50.0, 7);
    for (auto _ : state) {
        uint64_t hits = 0;
        CGePoint out;
        for (size_t i = 0; i < segments.size(); ++i) {
            // Starting at i + 1 takes each pair once and never a segment with itself.
            for (size_t j = i + 1; j < segments.size(); ++j) {
                hits += IntersectSegments(segments[i], segments[j], out, kGeBothLimited) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(hits);
    }
    // This matches the loops' pair count, 1000 * 999 / 2 = 499,500 for the smaller size. The
    // counter takes it as work per iteration, so it must follow any change to the loops.
    const double pairs = static_cast<double>(state.range(0)) * static_cast<double>(state.range(0) - 1) / 2.0;
    state.counters["pairs/s"] = benchmark::Counter(pairs, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_IntersectSegmentsAllPairs)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// The ranged form the self-crossing split uses, over the same pairs.
void BM_IntersectSegmentsRanged(benchmark::State& state) {
    // Seed 11 gives a different set of segments from the benchmark above, and 2000 of them make
    // 1,999,000 pairs.
    const auto segments = RandomSegments(static_cast<size_t>(state.range(0)), 1000.0, 50.0, 11);
    for (auto _ : state) {
        uint64_t hits = 0;
        CGeSegmentRange range;
        CGePoint out;
        for (size_t i = 0; i < segments.size(); ++i) {
            for (size_t j = i + 1; j < segments.size(); ++j) {
                // Only kGeRangedHit counts; every other result adds nothing. One range and one out
                // serve all pairs, and neither is read here.
                hits += IntersectSegmentsRanged(segments[i], segments[j], &out, range) == kGeRangedHit ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_IntersectSegmentsRanged)->Arg(2000)->Unit(benchmark::kMillisecond);

// Many query points against a plain point array of n vertices.
void BM_PointInPolygonArray(benchmark::State& state) {
    const auto polygon = StarPolygon(static_cast<size_t>(state.range(0)));
    const auto queries = RandomPoints(1000, 130.0, 3);
    for (auto _ : state) {
        int inside = 0;
        // The comparison with 1 counts that one result only, so any other value, not just 0,
        // leaves the sum alone.
        for (const CGePoint& q : queries) inside += PointInPolygon(polygon.data(), polygon.size(), q) == 1;
        benchmark::DoNotOptimize(inside);
    }
    // The 1000 is the number of queries made above and has to change with it. 10,000 vertices
    // count as 10 million edges per iteration.
    state.counters["edges/s"] = benchmark::Counter(static_cast<double>(state.range(0)) * 1000.0,
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PointInPolygonArray)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same test walking a vertex list.
void BM_PointInPolygonVertexList(benchmark::State& state) {
    const auto polygon = StarPolygon(static_cast<size_t>(state.range(0)));
    CGePolyline list;
    // The list is filled before the timed loop, from the same outline and the same seed 3 queries
    // as the array benchmark, so the two differ only in how the polygon is stored and walked.
    list.SetPoints(polygon.data(), polygon.size(), true);
    const auto queries = RandomPoints(1000, 130.0, 3);
    for (auto _ : state) {
        int inside = 0;
        for (const CGePoint& q : queries) inside += list.ContainsPoint(q) == 1;
        benchmark::DoNotOptimize(inside);
    }
    state.counters["edges/s"] = benchmark::Counter(static_cast<double>(state.range(0)) * 1000.0,
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PointInPolygonVertexList)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
