// Barcode generation of large matrix symbols: a QR code of version 40 (177
// x 177 modules), plain and inverted, and the outline tracing and chaining
// of such a grid on its own.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "base/CWvList.h"
#include "entities/barcode/CGeBarcode.h"
#include "entities/barcode/MatrixSymbol.h"

namespace {

void BM_QrVersion40(benchmark::State& state) {
    CGeBarcode b;
    b.SetCode(std::u16string(2953, u'x'));
    b.SetEcLevel(0);
    b.SetWidth(100.0);
    b.SetInvert(state.range(0) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(b.Generate(kBarcodeQr, nullptr, kBarcodeModeDraw));
    state.counters["outlines"] = double(b.ownList.GetCount());
}
BENCHMARK(BM_QrVersion40)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ChainOutlines(benchmark::State& state) {
    const int side = int(state.range(0));
    std::mt19937 random(40);
    std::vector<uint8_t> grid(size_t(side) * size_t(side));
    for (uint8_t& m : grid) m = (random() & 1) ? kModuleDark : 0;
    std::vector<ModuleEdge> edges;
    TraceModuleOutlines(grid.data(), side, side, false, edges);
    for (auto _ : state) {
        CWvList out;
        benchmark::DoNotOptimize(ChainOutlines(edges, out));
    }
    state.counters["edges"] = double(edges.size());
}
BENCHMARK(BM_ChainOutlines)->Arg(45)->Arg(89)->Arg(177)->Unit(benchmark::kMillisecond);

}  // namespace
