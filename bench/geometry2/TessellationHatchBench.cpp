// Tessellating many arcs and splines into the shared buffer, and hatching a
// polygon with holes at fine spacing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "geometry/CGeArc.h"
#include "geometry/CGeCircle.h"
#include "geometry/CGePolyline.h"
#include "geometry/CGeRect.h"
#include "geometry/GeAngle.h"
#include "geometry/HatchLines.h"
#include "geometry/TessBuffer.h"
#include "geometry/Tessellation.h"

namespace {

// A wavy polyline of n vertices whose values are the bulges (kind 0), the
// corner radii (kind 101) or the control-point marks (kind 102).
void MakeWave(CGePolyline& list, int n, double value) {
    list.Clear();
    // Every vertex gets the same value, the last one too. The y coordinate alternates between 0
    // and 10 while x advances by 10, so each segment is a diagonal of a 10 by 10 square.
    for (int i = 0; i < n; ++i) list.AddVertex({10.0 * i, (i % 2) * 10.0}, 0, value, nullptr);
}

// The result only points at the list, so the list must outlive it and stay where it is.
CGeTessPolyline View(const CGePolyline& list, int32_t kind) {
    CGeTessPolyline pl;
    pl.vertices = &list;
    pl.read = ReadGeVertex;
    pl.fitKind = kind;
    pl.circleResolution = 64;
    pl.splineResolution = 10;
    return pl;
}

// Kind 0 with a half circle on every segment: at the drawing's resolution,
// at full precision and by screen size while painting.
void BM_TessellateBulgeArcs(benchmark::State& state) {
    CGePolyline wave;
    MakeWave(wave, 200, 1.0);
    const CGeTessPolyline pl = View(wave, kGeFitBulge);
    const CGeRect view{-1e6, -1e6, 1e6, 1e6};
    const int32_t count = static_cast<int32_t>(state.range(0));
    // The benchmark's argument picks the mode. 0 passes count 0 and step -1, 1 passes count -1 and
    // step -1, and -1 passes count -1 with step 0.05. The 1 is only a label that the call below
    // turns into -1.
    const double step = count < 0 ? 0.05 : -1.0;
    for (auto _ : state) {
        TessellateBulgePolyline(pl, nullptr, count == 1 ? -1 : count, step, &view);
        benchmark::DoNotOptimize(TessBuffer().count);
    }
    // Read after the loop, this is the size of the last tessellation left in the shared buffer,
    // not a sum over iterations.
    state.counters["points"] = static_cast<double>(TessBuffer().count);
}
BENCHMARK(BM_TessellateBulgeArcs)->Arg(0)->Arg(1)->Arg(-1);

// Many separate arcs through the table.
void BM_ArcPoints(benchmark::State& state) {
    std::vector<CGeArc> arcs(1000);
    for (size_t i = 0; i < arcs.size(); ++i) {
        arcs[i].cx = static_cast<double>(i);
        arcs[i].radius = 1.0 + i % 7;
        arcs[i].start = 0.001 * i;
        // Odd arcs turn one way and even ones the other, with sweeps from 0.5 to 4.5 radians: i =
        // 3 gives 3.5 and i = 4 gives -4.5. The radii cycle through 1 to 7.
        arcs[i].included = (i % 2 ? 1.0 : -1.0) * (0.5 + i % 5);
    }
    // All arcs write into this one array in turn, so only the returned counts are kept. Check a
    // larger argument against kArcMaxPoints before adding it.
    CGePoint points[kArcMaxPoints];
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        uint64_t total = 0;
        for (const CGeArc& arc : arcs) total += arc.GetPoints(points, n, true);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(arcs.size()));
}
BENCHMARK(BM_ArcPoints)->Arg(64)->Arg(512);

// The spline kinds over one polyline of 1000 vertices at 10 steps a piece.
void BM_TessellateSplines(benchmark::State& state) {
    CGePolyline wave;
    // The value stays 1.0 for every kind, so the runs share their vertices and differ only in the
    // kind given to View.
    MakeWave(wave, 1000, 1.0);
    const CGeTessPolyline pl = View(wave, static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        TessellatePolyline(pl, nullptr, 10, -1.0);
        benchmark::DoNotOptimize(TessBuffer().count);
    }
    state.counters["points"] = static_cast<double>(TessBuffer().count);
}
BENCHMARK(BM_TessellateSplines)
    ->Arg(kGeFitQuadBSpline)
    ->Arg(kGeFitCubicBSpline)
    ->Arg(kGeFitBezier)
    ->Arg(kGeFitSpline)
    ->Arg(kGeFitRounded)
    ->Arg(kGeFitLinQuad);

// A disc of radius 100 (512 points) with 24 round holes (64 points each), as
// display-buffer parts.
struct HoledDisc {
    std::vector<CGePoint> points;
    std::vector<uint64_t> sizes;
    std::vector<uint8_t> kinds;

    // The 12 inner holes have radius 6 at distance 35, the 12 outer ones radius 9 at distance 70,
    // turned by 0.26 radians. They cover distances 29 to 41 and 61 to 79, so the rings don't meet
    // and all holes stay inside the disc.
    HoledDisc() {
        AddCircle({0, 0}, 100, 512);
        for (int ring = 0; ring < 2; ++ring) {
            for (int k = 0; k < 12; ++k) {
                const double a = k * kGeTwoPi / 12 + ring * 0.26;
                const double d = 35.0 + ring * 35.0;
                AddCircle({d * std::cos(a), d * std::sin(a)}, 6.0 + ring * 3.0, 64);
            }
        }
    }
    void AddCircle(const CGePoint& c, double r, int n) {
        CGePoint circle[kCircleMaxPoints];
        const CGeCircle shape{r, c.x, c.y};
        const uint64_t m = shape.GetPoints(circle, n, 0.0, false);
        // The same m - 1 goes into sizes, since a part is found in the flat point array by adding
        // up the sizes before it. The closing edge is left to the part's kind.
        points.insert(points.end(), circle, circle + m - 1);  // without the closing point
        sizes.push_back(m - 1);
        kinds.push_back(kGePartClosed);
    }
    // The view borrows the three vectors' storage, so the disc must outlive it, and a later
    // AddCircle may leave its pointers dangling.
    CGePartsView View() const { return {points.data(), sizes.data(), kinds.data(), sizes.size()}; }
};

void BM_HatchDiscWithHoles(benchmark::State& state) {
    const HoledDisc disc;
    CGeHatchParams params;
    // Benchmark arguments are integers, so spacing comes in thousandths: 100 means 0.1, or about
    // 2000 rows across the disc's diameter of 200.
    params.spacing = static_cast<double>(state.range(0)) / 1000.0;
    params.angle = 0.5;
    params.clearance = state.range(1) ? 0.5 : 0.0;
    CWvList lines;
    uint64_t made = 0;
    for (auto _ : state) {
        made = GenerateHatchFromBuffer(params, disc.View(), lines);
        benchmark::DoNotOptimize(made);
    }
    state.counters["lines"] = static_cast<double>(made);
}
BENCHMARK(BM_HatchDiscWithHoles)->Args({100, 0})->Args({50, 0})->Args({200, 1})->Unit(benchmark::kMillisecond);

void BM_HatchPathsDiscWithHoles(benchmark::State& state) {
    const HoledDisc disc;
    CGeHatchParams params;
    params.spacing = static_cast<double>(state.range(0)) / 1000.0;
    // Half a spacing goes to the first row and to the margin of the last, so argument 2000 gives
    // spacing 2 with 1 at either end.
    params.firstRow = params.spacing / 2;
    params.lastRowMargin = params.spacing / 2;
    CWvList paths;
    uint64_t made = 0;
    for (auto _ : state) {
        // The list is emptied within the timed loop, so every iteration starts from no paths and
        // the emptying counts towards the time.
        paths.RemoveAll();
        made = GenerateHatchPaths(params, disc.View(), paths);
        benchmark::DoNotOptimize(made);
    }
    state.counters["paths"] = static_cast<double>(made);
}
BENCHMARK(BM_HatchPathsDiscWithHoles)->Arg(2000)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
