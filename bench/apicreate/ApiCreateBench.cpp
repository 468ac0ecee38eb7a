// 1,000,000 lines added through the exported creator (block check, creation,
// update, undo and modified mark per call), one walk over them with the
// entity handle check, and a host erasing them one by one in one undo group,
// then undoing that and deleting the drawing.
#include <benchmark/benchmark.h>

#include <ctime>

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

// A host's erase of every line, one drEntErase a line inside one undo group
// (drDrwUndoRecord begin and end), as a host erasing by its own rule does;
// step 0 times the erase, 1 its undo, 2 the drawing's deletion after both.
// Each iteration builds its drawing (not timed); the time is the thread's
// CPU time (all of it runs on this thread), which a loaded machine's other
// work leaves out.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_EraseLinesOneByOneThroughTheApi(benchmark::State& state) {
    RegisterEntityClasses();
    for (auto _ : state) {
        DrHandle drawing = drCreateDrawing();
        DrHandle model = drDrwGetObjectByName(drawing, DR_TABLE_BLOCK, u"*Model_Space");
        for (int i = 0; i < kLines; ++i) drBlockAddLine(model, i, 0.0, i, 1.0);
        // The layout undo works on, as a host's window showing model space sets it.
        static_cast<DrDrawing*>(drawing)->SetCurrentLayout(static_cast<DrDbBlock*>(model), true);
        drDrwUndoRecord(drawing, 2);
        double start = ThreadSeconds();
        drDrwUndoRecord(drawing, 0);
        for (DrHandle e = drBlockGetFirstEnt(model); e; e = drBlockGetNextEnt(model, e)) drEntErase(e, 1);
        drDrwUndoRecord(drawing, 1);
        double seconds = ThreadSeconds() - start;
        if (state.range(0) >= 1) {
            start = ThreadSeconds();
            if (!drDrwUndo(drawing, 0)) state.SkipWithError("the erase was not undone");
            seconds = ThreadSeconds() - start;
        }
        if (state.range(0) == 2) start = ThreadSeconds();
        drDeleteDrawing(drawing);
        if (state.range(0) == 2) seconds = ThreadSeconds() - start;
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_EraseLinesOneByOneThroughTheApi)
    ->ArgName("step")
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
