// 65,536 layers, their names in scrambled order: added through drDrwAddLayer,
// and loaded from a DXF file (a point on each layer) through drDrwLoad, which
// hands the file to the DXF plug-in.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DraftelCore.h"

namespace {

// A power of two: LayerNames relies on this to give distinct names.
constexpr int kLayers = 65536;

// The local static runs the lambda on the first call, and later calls return the stored result, so
// both benchmarks share one engine and a failed start is not tried again. The environment is set
// before drInitialize so that it is in place while the engine starts.
bool StartEngine() {
    static const bool started = [] {
        setenv("DRAFTEL_UI", "headless", 1);
        setenv("XDG_CONFIG_HOME", "/tmp/layers_bench_config", 1);
        return drInitialize() == 1;
    }();
    return started;
}

// Layer names in an order that is neither sorted nor reversed.
std::vector<std::string> LayerNames() {
    std::vector<std::string> names;
    // 40503 is odd and kLayers is a power of two, so the product modulo 65536 meets each number
    // from 0 to 65535 exactly once and no name repeats: i = 1 gives Layer40503, i = 2 gives
    // Layer15470 (81006 - 65536).
    for (int i = 0; i < kLayers; ++i) names.push_back("Layer" + std::to_string(uint32_t(i) * 40503u % kLayers));
    return names;
}

// Widens char by char, which is right only for ASCII text such as these names and the path.
std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

void BM_AddLayersThroughTheApi(benchmark::State& state) {
    if (!StartEngine()) return state.SkipWithError("the engine did not start");
    std::vector<std::u16string> names;
    // The names are widened before the loop so that the conversion is not timed.
    for (const std::string& name : LayerNames()) names.push_back(Wide(name));
    for (auto _ : state) {
        DrHandle drawing = drCreateDrawing();
        for (const std::u16string& name : names)
            benchmark::DoNotOptimize(drDrwAddLayer(drawing, name.c_str(), u"7", nullptr, -3));
        // Deleting the drawing is left out of the time; creating it is counted.
        state.PauseTiming();
        drDeleteDrawing(drawing);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLayers);
}
BENCHMARK(BM_AddLayersThroughTheApi)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadLayersOfADxfFile(benchmark::State& state) {
    if (!StartEngine()) return state.SkipWithError("the engine did not start");
    // DXF text is pairs of lines, a group code and then its value: 0 starts an entity or section,
    // 2 gives a name, 62 a colour and 8 the layer.
    std::string text = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n";
    const std::vector<std::string> names = LayerNames();
    for (const std::string& name : names) text += "0\nLAYER\n2\n" + name + "\n62\n3\n";
    text += "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    // Point i lies at (i, 0) on the layer names[i], so each layer is used by one entity.
    for (size_t i = 0; i < names.size(); ++i)
        text += "0\nPOINT\n8\n" + names[i] + "\n10\n" + std::to_string(i) + "\n20\n0\n";
    text += "0\nENDSEC\n0\nEOF\n";
    const std::string path = "/tmp/layers_bench.dxf";
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    const std::u16string wide = Wide(path);
    for (auto _ : state) {
        DrHandle drawing = drCreateDrawing();
        // SkipWithError does not leave the loop body, so the drawing is still deleted below before
        // the loop ends.
        if (drDrwLoad(drawing, wide.c_str(), nullptr) != 1) state.SkipWithError("the file did not load");
        state.PauseTiming();
        drDeleteDrawing(drawing);
        state.ResumeTiming();
    }
    std::remove(path.c_str());
    state.SetItemsProcessed(int64_t(state.iterations()) * kLayers);
}
BENCHMARK(BM_LoadLayersOfADxfFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
