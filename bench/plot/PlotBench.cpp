// The banners' plot: typesetting the shell's five formulas and writing them
// as SVG outlines, and the layout of one formula alone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "plot/plot.h"
#include "plot/tex_layout.h"

namespace {

// BM_FormulaLayout takes the last formula by its index, 4, so a change of order here changes what
// it measures.
const char* const kFormulas[] = {"$\\overline{x} = \\frac{1}{n} \\sum_{i=1}^n x_i$",
                                 "$\\cos \\phi = \\frac{x}{\\sqrt{x^2 + y^2}}$",
                                 "$\\lim_{x \\to \\infty} (1 + \\frac{1}{x})^x = e$",
                                 "$\\int \\frac{dx}{\\sqrt{1+x^2}} = {\\rm arsinh} x + C$",
                                 "$\\overline{P_1P_2} = \\sqrt{(x_2-x_1)^2 + (y_2-y_1)^2}$"};

void BM_FiveFormulaBanner(benchmark::State& state) {
    // Allocated once, outside the timing, and overwritten by each iteration's SVG.
    std::vector<char> buffer(2048000);
    for (auto _ : state) {
        // A new plot for each iteration, so its set-up is timed and no state carries over from the
        // banner before.
        plot::Plot p;
        p.SetMemoryOutput(buffer.size(), 1);
        p.Begin();
        p.SetPage(2000, 800);
        p.FillPage(plot::Plot::ColourNumber(0.94f, 0.97f, 1.0f));
        p.UseComplexFont();
        p.SetTexMode("on");
        // The formulas are placed at y = 60, 240, 420, 600 and 780, which just fits the page
        // height of 800; a sixth would fall outside it.
        int y = 60;
        for (const char* f : kFormulas) {
            p.SetHeight(40);
            p.Message(f, 25, y);
            y += 180;
        }
        p.End();
        p.CopySvg(buffer.data(), buffer.size());
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_FiveFormulaBanner)->Unit(benchmark::kMillisecond);

// Times LayoutText without a Plot, a page or SVG output, so a change in the banner's time can be
// traced to typesetting or to writing. Reading the width keeps the compiler from dropping the
// result.
void BM_FormulaLayout(benchmark::State& state) {
    for (auto _ : state) {
        plot::TexBox box = plot::LayoutText(kFormulas[4], 55, true, plot::Face::Serif);
        benchmark::DoNotOptimize(box.width);
    }
}
BENCHMARK(BM_FormulaLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
