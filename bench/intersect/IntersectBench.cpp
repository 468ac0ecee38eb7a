// Intersection of two polylines of 10,000 vertices each: every segment pair
// is tested, and the two zigzags cross only where their bands meet.
#include <benchmark/benchmark.h>

#include "database/entity/DrDbBlock.h"
#include "database/drawing/DrDrawing.h"
#include "edit/intersect/EntityIntersect.h"
#include "entities/basic/DrDbPolyline.h"

namespace {

constexpr int kVertices = 10000;

DrDbPolyline* Zigzag(DrDbBlock& block, bool across) {
    auto* p = new DrDbPolyline(&block, 0);
    block.AddEntity(p);
    for (int i = 0; i < kVertices; ++i) {
        const double along = double(i) - kVertices / 2.0;
        const double side = (i % 2) ? 1.0 : 0.0;
        p->AddVertex(across ? CGePoint{side, along} : CGePoint{along, side}, 0.0, 0.0, 0.0);
    }
    return p;
}

void BM_IntersectPolylines10k(benchmark::State& state) {
    DrDrawing drawing;
    DrDbBlock block(&drawing, kBlockModel);
    const DrDbPolyline* a = Zigzag(block, false);
    const DrDbPolyline* b = Zigzag(block, true);
    const int mode = int(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(IntersectPolylinePolyline(*a, *b, mode));
}
BENCHMARK(BM_IntersectPolylines10k)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
