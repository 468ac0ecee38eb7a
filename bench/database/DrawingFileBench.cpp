// Saving and loading a drawing of 100,000 lines through a memory image.
#include <benchmark/benchmark.h>

#include <vector>

#include "database/entity/DrDbBlock.h"
#include "database/drawing/DrDrawing.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/create/DrBlockCreate.h"

namespace {

constexpr int kLines = 100000;

void FillLines(DrDrawing& d) {
    d.Reset();
    DrDbBlock* model = d.GetModelSpace();
    for (int i = 0; i < kLines; ++i) AddLine(model, {double(i), 0.0}, {double(i), double(i % 100 + 1)});
}

std::vector<uint8_t> Save(DrDrawing& d) {
    std::vector<uint8_t> bytes(d.GetNativeSize(nullptr, 0));
    d.GetNativeSize(bytes.data(), bytes.size());
    return bytes;
}

void BM_SaveDrawing(benchmark::State& state) {
    RegisterBasicEntities();
    DrDrawing d;
    FillLines(d);
    size_t size = 0;
    for (auto _ : state) {
        std::vector<uint8_t> bytes = Save(d);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}
BENCHMARK(BM_SaveDrawing)->Unit(benchmark::kMillisecond);

void BM_LoadDrawing(benchmark::State& state) {
    RegisterBasicEntities();
    DrDrawing source;
    FillLines(source);
    const std::vector<uint8_t> bytes = Save(source);
    DrDrawing d;
    d.Reset();
    for (auto _ : state) {
        if (!d.LoadMem(bytes.data(), bytes.size() - 8)) state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_LoadDrawing)->Unit(benchmark::kMillisecond);

}  // namespace
