// JoinAll over 100,000 lines that form 1,000 chains of 100 segments each: the
// lines lie in shuffled order, half of them pointing against their chain.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "database/entity/DrDbBlock.h"
#include "database/drawing/DrDrawing.h"
#include "edit/join/DrJoin.h"
#include "entities/basic/DrDbLine.h"

namespace {

constexpr int kChains = 1000;
constexpr int kSegmentsPerChain = 100;
constexpr double kField = 10000.0;
constexpr double kTolerance = 1e-6;

struct Segment {
    CGePoint a, b;
};

// Random walks, shuffled, every other one turned around.
std::vector<Segment> MakeSegments() {
    // The fixed seed repeats the same segments on each run with the same standard library.
    std::mt19937_64 rng(20261215);
    std::uniform_real_distribution<double> where(0.0, kField);
    std::uniform_real_distribution<double> step(1.0, 5.0);
    std::uniform_real_distribution<double> turn(0.0, 6.283185307179586);
    std::vector<Segment> segments;
    segments.reserve(size_t(kChains) * kSegmentsPerChain);
    for (int c = 0; c < kChains; ++c) {
        CGePoint p{where(rng), where(rng)};
        for (int s = 0; s < kSegmentsPerChain; ++s) {
            const double a = turn(rng), l = step(rng);
            const CGePoint q{p.x + l * std::cos(a), p.y + l * std::sin(a)};
            segments.push_back({p, q});
            // The next segment starts at exactly this end point, so neighbours in a chain meet
            // with no gap, well inside kTolerance.
            p = q;
        }
    }
    std::shuffle(segments.begin(), segments.end(), rng);
    // Turns the segments at even positions, 50,000 of the 100,000. Coming after the shuffle, this
    // bears no relation to a segment's place in its chain.
    for (size_t i = 0; i < segments.size(); i += 2) std::swap(segments[i].a, segments[i].b);
    return segments;
}

void BM_JoinAll100kSegments(benchmark::State& state) {
    const std::vector<Segment> segments = MakeSegments();
    int64_t made = 0;
    for (auto _ : state) {
        // JoinAll changes the block, so each iteration needs a new one, built from the same
        // segments while the clock is stopped.
        state.PauseTiming();
        DrDrawing drawing;
        auto* block = new DrDbBlock(&drawing, kBlockModel);
        for (const Segment& s : segments) {
            auto* line = static_cast<DrDbLine*>(block->AddEntity(new DrDbLine(block, 0)));
            line->x1 = s.a.x;
            line->y1 = s.a.y;
            line->x2 = s.b.x;
            line->y2 = s.b.y;
            // The coordinates are written straight to the fields, so Regen comes after all four
            // are set.
            line->Regen();
        }
        state.ResumeTiming();
        int64_t joined = 0;
        JoinAll(*block, kTolerance, joined, made);
        state.PauseTiming();
        // The block was built on this iteration's drawing and is deleted before that drawing
        // leaves scope.
        delete block;
        state.ResumeTiming();
    }
    state.counters["polylines"] = double(made);
}
// The count is fixed at three, so the library doesn't pick one from the timed part alone and
// repeat the untimed rebuild many times.
BENCHMARK(BM_JoinAll100kSegments)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
