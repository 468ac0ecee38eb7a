// Hatch pattern line generation over a large boundary: a wavy outer loop of
// several thousand points with a grid of round holes, hatched with a dashed
// pattern of two line families; and loading drawings of many hatches, whose
// dashes are laid while the drawing is read (the regenerations of the load
// keep them).
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "entities/EntityClasses.h"
#include "entities/hatch/DrDbHatch.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void BuildBoundary(DrDbHatch& h, int outerPoints, int holesPerSide) {
    h.BeginBoundary();
    for (int i = 0; i < outerPoints; ++i) {
        const double a = 2 * kPi * i / outerPoints;
        const double r = 500.0 + 20.0 * std::sin(37 * a);
        h.AddBoundaryPoint({r * std::cos(a), r * std::sin(a)});
    }
    h.EndBoundaryLoop();
    const double step = 600.0 / holesPerSide;
    for (int gx = 0; gx < holesPerSide; ++gx) {
        for (int gy = 0; gy < holesPerSide; ++gy) {
            const double cx = -300 + step * (gx + 0.5), cy = -300 + step * (gy + 0.5);
            for (int k = 0; k < 32; ++k) {
                const double a = 2 * kPi * k / 32;
                h.AddBoundaryPoint({cx + step * 0.3 * std::cos(a), cy + step * 0.3 * std::sin(a)});
            }
            h.EndBoundaryLoop();
        }
    }
    h.EndBoundary();
}

void BM_HatchGenerateLines(benchmark::State& state) {
    DrDbHatch h(nullptr, 0);
    BuildBoundary(h, int(state.range(0)), 6);
    h.ParsePattern(u"45, 0,0, 0,2,  3,-1,0,-1\n135, 0,0, 0,2,  3,-1");
    h.SetScale(1.0);
    for (auto _ : state) {
        h.GenerateLines();
        benchmark::DoNotOptimize(h.GetDashCount());
    }
    state.counters["dashes"] = h.GetDashCount();
}
BENCHMARK(BM_HatchGenerateLines)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_HatchContinuousRows(benchmark::State& state) {
    DrDbHatch h(nullptr, 0);
    BuildBoundary(h, 4000, int(state.range(0)));
    h.ParsePattern(u"30, 0,0, 0,1");
    for (auto _ : state) {
        h.GenerateLines();
        benchmark::DoNotOptimize(h.GetDashCount());
    }
    state.counters["dashes"] = h.GetDashCount();
}
BENCHMARK(BM_HatchContinuousRows)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond);

// A drawing of count square hatches with the pattern, saved to memory.
std::vector<uint8_t> HatchDrawing(int count, const char16_t* pattern) {
    DrDrawing d;
    d.Reset();
    DrDbBlock* model = d.GetModelSpace();
    for (int i = 0; i < count; ++i) {
        auto* h = static_cast<DrDbHatch*>(model->AddEntity(DrDbHatch::Create(model)));
        const double x = 12.0 * (i % 100), y = 12.0 * (i / 100);
        h->BeginBoundary();
        for (CGePoint q : {CGePoint{x, y}, CGePoint{x + 10, y}, CGePoint{x + 10, y + 10}, CGePoint{x, y + 10}})
            h->AddBoundaryPoint(q);
        h->EndBoundaryLoop();
        h->EndBoundary();
        h->ParsePattern(pattern);
    }
    std::vector<uint8_t> bytes(d.GetNativeSize(nullptr, 0));
    d.GetNativeSize(bytes.data(), bytes.size());
    bytes.resize(bytes.size() - 8);
    return bytes;
}

void LoadHatches(benchmark::State& state, const char16_t* pattern) {
    RegisterEntityClasses();
    const std::vector<uint8_t> bytes = HatchDrawing(int(state.range(0)), pattern);
    DrDrawing d;
    d.Reset();
    for (auto _ : state) {
        if (!d.LoadMem(bytes.data(), bytes.size())) state.SkipWithError("load failed");
    }
    int64_t dashes = 0;
    for (DrDbEntity* e = d.GetModelSpace()->GetFirstEntity(); e; e = e->Next())
        if (e->GetType() == kEntHatch) dashes += static_cast<DrDbHatch*>(e)->GetDashCount();
    state.counters["dashes"] = double(dashes);
    state.counters["file_bytes"] = double(bytes.size());
}

// Hatches of a plan: a few hundred dashes each.
void BM_LoadManyHatches(benchmark::State& state) { LoadHatches(state, u"45, 0,0, 0,0.5, 0.5,-0.25"); }
BENCHMARK(BM_LoadManyHatches)->Arg(2000)->Unit(benchmark::kMillisecond);

// Hatches of about 125,000 dashes each: the drawing holds at most
// DrHatchBudget::kDrawingDashes of them, the rest is drawn reduced.
void BM_LoadDenseHatches(benchmark::State& state) { LoadHatches(state, u"0, 0,0, 0,0.02, 0.02,-0.02"); }
BENCHMARK(BM_LoadDenseHatches)->Arg(24)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
