// Moving a large selection as one undo step, and undoing it; the grips of a
// long selected polyline.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "database/entity/DrDbBlock.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrUndoList.h"
#include "edit/selection/DrSelTransform.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"

namespace {

// A block of n short lines, all selected.
void Fill(DrDbBlock& block, int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
        auto* l = static_cast<DrDbLine*>(block.AddEntity(new DrDbLine(&block, 0)));
        // Integer division lays the lines out in rows of 1000, one unit apart each way, so i =
        // 2500 starts at (500, 2). At half a unit each way, no line reaches its neighbour.
        l->x1 = double(i % 1000);
        l->y1 = double(i / 1000);
        l->x2 = l->x1 + 0.5;
        l->y2 = l->y1 + 0.5;
        // The end points are written straight into the fields, so Regen comes after the last of
        // them and before the line is selected.
        l->Regen();
        block.GetSelSet().SetSelected(l, true);
    }
}

// Nothing here takes a move back, so the lines drift by (1, 2) per iteration and each iteration
// closes another undo group.
void BM_SelMove(benchmark::State& state) {
    DrDrawing drawing;
    DrDbBlock block(&drawing, kBlockModel);
    Fill(block, state.range(0));
    for (auto _ : state) {
        drawing.GetUndoList()->BeginGroup();
        benchmark::DoNotOptimize(SelMove(block, 1.0, 2.0, false, false));
        drawing.GetUndoList()->EndGroup();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SelMove)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The undo is timed together with the move and reverses it, so the lines do not drift as they do
// in BM_SelMove.
void BM_SelMoveAndUndo(benchmark::State& state) {
    DrDrawing drawing;
    DrDbBlock block(&drawing, kBlockModel);
    Fill(block, state.range(0));
    for (auto _ : state) {
        drawing.GetUndoList()->BeginGroup();
        SelMove(block, 1.0, 2.0, false, false);
        drawing.GetUndoList()->EndGroup();
        benchmark::DoNotOptimize(drawing.GetUndoList()->Undo(&block));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SelMoveAndUndo)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The grips of one selected straight polyline of n vertices.
void BM_LongPolylineGrips(benchmark::State& state) {
    DrDrawing drawing;
    DrDbBlock block(&drawing, kBlockModel);
    auto* pl = static_cast<DrDbPolyline*>(block.AddEntity(new DrDbPolyline(&block, 0)));
    pl->SetBuilding(true);
    // The vertices zigzag between y = 0 and y = 1, added between the two SetBuilding calls, with a
    // single Regen once all are in.
    for (int64_t i = 0; i < state.range(0); ++i) pl->AddVertex({double(i), double(i % 2)}, 0, 0, 0);
    pl->SetBuilding(false);
    pl->Regen();
    block.GetSelSet().SetSelected(pl, true);
    for (auto _ : state) {
        // The selection does not change between iterations, so each pass builds the grips of the
        // same polyline again.
        block.GetSelSet().BuildGrips(false);
        benchmark::DoNotOptimize(block.GetSelSet().GetGripCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LongPolylineGrips)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
