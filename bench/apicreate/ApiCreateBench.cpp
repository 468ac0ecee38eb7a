// 1,000,000 lines added through the exported creator (block check, creation,
// update, undo and modified mark per call), and one walk over them with the
// entity handle check.
#include <benchmark/benchmark.h>

#include "DraftelCore.h"
#include "api/DrApiHandles.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "entities/EntityClasses.h"

namespace {

constexpr int kLines = 1000000;

void BM_AddLinesThroughTheApi(benchmark::State& state) {
    RegisterEntityClasses();
    for (auto _ : state) {
        DrDrawing d;
        d.Reset();
        DrDbBlock* model = d.GetModelSpace();
        for (int i = 0; i < kLines; ++i) benchmark::DoNotOptimize(drBlockAddLine(model, i, 0.0, i, 1.0));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLines);
}
BENCHMARK(BM_AddLinesThroughTheApi)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WalkApiLines(benchmark::State& state) {
    RegisterEntityClasses();
    DrDrawing d;
    d.Reset();
    DrDbBlock* model = d.GetModelSpace();
    for (int i = 0; i < kLines; ++i) drBlockAddLine(model, i, 0.0, i, 1.0);
    for (auto _ : state) {
        int64_t found = 0;
        for (CWvObject* o = model->GetFirstEntity(); o; o = o->m_next) found += ApiEntity(o, kEntLine) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLines);
}
BENCHMARK(BM_WalkApiLines)->Unit(benchmark::kMillisecond);

}  // namespace
