// The family icons: one round tube (the outline with the most arc points)
// loaded, expanded and stroked into its bitmap, and the three image lists
// of all 49 families that every creation of the browser renders.
#include <benchmark/benchmark.h>

#include "gdi/gdi.h"
#include "tools/browser/SectionIcons.h"
#include "tools/browser/SectionModel.h"

namespace {

void BM_RoundTubeIcon(benchmark::State& state) {
    SectionModel model;
    model.standardCode = 0;
    model.familyIndex = 12;
    model.fitToIconBox = true;
    model.LoadFamily();
    for (auto _ : state) {
        model.SelectSection();
        const os::HBITMAP icon = model.RenderOutlineBitmap();
        benchmark::DoNotOptimize(icon);
        os::DeleteObject(icon);
    }
}
BENCHMARK(BM_RoundTubeIcon)->Unit(benchmark::kMicrosecond);

void BM_AllFamilyIcons(benchmark::State& state) {
    SectionModel model;
    for (auto _ : state) {
        SectionIconLists lists = BuildSectionIconLists(model);
        state.PauseTiming();
        for (os::HIMAGELIST& list : lists) os::ImageList_Destroy(list);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AllFamilyIcons)->Unit(benchmark::kMillisecond);

}  // namespace
