// Moving a large selection as one undo step, and undoing it.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "database/entity/DrDbBlock.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrUndoList.h"
#include "edit/selection/DrSelTransform.h"
#include "entities/basic/DrDbLine.h"

namespace {

class BenchDrawing : public DrDrawing {
public:
    uint64_t NewId() override { return ++m_nextId; }
    void CountRecordUses() override {}
    const DrDrawingSettings& GetSettings() const override { return m_settings; }
    bool GetCurrentLayerColor(int32_t&) const override { return false; }
    DrUndoList* GetUndoList() override { return &undo; }

    uint64_t m_nextId = 0;
    DrDrawingSettings m_settings;
    DrUndoList undo;  // destroyed after the block of the benchmark
};

// A block of n short lines, all selected.
void Fill(DrDbBlock& block, int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
        auto* l = static_cast<DrDbLine*>(block.AddEntity(new DrDbLine(&block, 0)));
        l->x1 = double(i % 1000);
        l->y1 = double(i / 1000);
        l->x2 = l->x1 + 0.5;
        l->y2 = l->y1 + 0.5;
        l->Regen();
        block.GetSelSet().SetSelected(l, true);
    }
}

void BM_SelMove(benchmark::State& state) {
    BenchDrawing drawing;
    DrDbBlock block(&drawing, kBlockModel);
    Fill(block, state.range(0));
    for (auto _ : state) {
        drawing.undo.BeginGroup();
        benchmark::DoNotOptimize(SelMove(block, 1.0, 2.0, false, false));
        drawing.undo.EndGroup();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SelMove)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SelMoveAndUndo(benchmark::State& state) {
    BenchDrawing drawing;
    DrDbBlock block(&drawing, kBlockModel);
    Fill(block, state.range(0));
    for (auto _ : state) {
        drawing.undo.BeginGroup();
        SelMove(block, 1.0, 2.0, false, false);
        drawing.undo.EndGroup();
        benchmark::DoNotOptimize(drawing.undo.Undo(&block));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SelMoveAndUndo)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
