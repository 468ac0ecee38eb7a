// Adding 1,000,000 entities to a drawing and walking them with a handle
// check each, with every entity in the set of live handles.
#include <benchmark/benchmark.h>

#include "api/DrApiHandles.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/drawing/DrDrawing.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"

namespace {

constexpr int kEntities = 1000000;

// The drawing is created and destroyed within the timed loop, so its teardown counts along with
// the million additions.
void BM_AddEntities(benchmark::State& state) {
    RegisterBasicEntities();
    for (auto _ : state) {
        DrDrawing d;
        d.Reset();
        DrDbBlock* model = d.GetModelSpace();
        // Line i stands upright from (i, 0) to (i, 1), so no two lines coincide.
        for (int i = 0; i < kEntities; ++i) AddLine(model, {double(i), 0.0}, {double(i), 1.0});
        benchmark::DoNotOptimize(model);
    }
    // Widened before multiplying: 3,000 iterations would already exceed 32 bits.
    state.SetItemsProcessed(int64_t(state.iterations()) * kEntities);
}
BENCHMARK(BM_AddEntities)->Unit(benchmark::kMillisecond);

// The drawing is filled once before the loop, so only the walk is timed.
void BM_WalkCheckedEntities(benchmark::State& state) {
    RegisterBasicEntities();
    DrDrawing d;
    d.Reset();
    DrDbBlock* model = d.GetModelSpace();
    for (int i = 0; i < kEntities; ++i) AddLine(model, {double(i), 0.0}, {double(i), 1.0});
    for (auto _ : state) {
        int64_t found = 0;
        // Counts the entities for which ApiEntity returns non-null; using the sum keeps the checks
        // from being optimized away.
        for (CWvObject* o = model->GetFirstEntity(); o; o = o->m_next) found += ApiEntity(o) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kEntities);
}
BENCHMARK(BM_WalkCheckedEntities)->Unit(benchmark::kMillisecond);

}  // namespace
