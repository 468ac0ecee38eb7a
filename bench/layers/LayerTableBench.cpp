// The layer table's add path alone: 65,536 layers, their names in scrambled
// order, each looked up first and then added, as an import adds them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "database/drawing/DrDrawing.h"
#include "database/tables/DrDbLayerTable.h"

namespace {

constexpr int kLayers = 65536;

void BM_AddLayersToTheTable(benchmark::State& state) {
    std::vector<std::u16string> names;
    for (int i = 0; i < kLayers; ++i) {
        std::u16string name = u"Layer";
        for (char c : std::to_string(uint32_t(i) * 40503u % kLayers)) name += char16_t(c);
        names.push_back(name);
    }
    for (auto _ : state) {
        DrDrawing d;
        DrDbLayerTable& layers = *d.GetLayerTable();
        for (const std::u16string& name : names) {
            if (!layers.FindByName(name.c_str()))
                benchmark::DoNotOptimize(layers.AddLayer(name.c_str(), 7, nullptr, -3));
            layers.BuildSortedIndex();
        }
        state.PauseTiming();
        layers.ClearAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLayers);
}
BENCHMARK(BM_AddLayersToTheTable)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
