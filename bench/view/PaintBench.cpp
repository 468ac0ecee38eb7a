// Painting many lines through the window's draw primitives and its paint cycle into a memory
// bitmap: 100,000 segments one call each, one long vertex list whose
// repeated pixels are dropped, and a block of 100,000 entities.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "entities/basic/DrDbLine.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/EntityClasses.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/create/DrBlockCreate.h"
#include "gdi/dc.h"
#include "geometry/CGePolyline.h"
#include "view/CCoordSpace.h"
#include "view/DrWindow.h"
#include "view/DrWindowHooks.h"

namespace {

// Reported as the items of each iteration, so the rate counts segments, vertices or entities.
constexpr int kLines = 100000;

// A memory DC and a coordinate space of the same size; with the view at 0 to 1000 on both axes,
// one drawing unit is one pixel.
struct Canvas {
    Canvas() {
        os::HDC screen = os::GetDC(nullptr);
        dc = os::CreateCompatibleDC(screen);
        // Made from the screen DC: in GDI a fresh memory DC holds a monochrome bitmap, and one
        // made compatible with it would be monochrome too.
        bitmap = os::CreateCompatibleBitmap(screen, 1000, 1000);
        old = dc->SelectObject(bitmap);
        os::ReleaseDC(nullptr, screen);
        space.SetPixelSize(1000, 1000, false);
        space.SetView({0, 0, 1000, 1000}, true);
    }
    ~Canvas() {
        // GDI does not delete a bitmap still selected into a DC, so the old one goes back first.
        dc->SelectObject(old);
        os::DeleteObject(bitmap);
        os::DeleteDC(dc);
    }
    os::HDC dc;
    os::HBITMAP bitmap;
    os::HBITMAP old;
    CCoordSpace space;
};

// The fixed seed gives the same values on every run. The range of -100 to 1100 puts about a sixth
// of them outside the 0 to 1000 view, so some segments cross its edge.
std::vector<double> RandomCoords(size_t n) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> d(-100.0, 1100.0);
    std::vector<double> v(n);
    for (double& x : v) x = d(rng);
    return v;
}

void BM_PaintSegments(benchmark::State& state) {
    Canvas canvas;
    // Four values a segment, x and y of both ends: segment 2 takes values 8 to 11.
    const std::vector<double> c = RandomCoords(size_t(kLines) * 4);
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i)
            canvas.space.DrawSegment(canvas.dc, c[size_t(i) * 4], c[size_t(i) * 4 + 1], c[size_t(i) * 4 + 2],
                                     c[size_t(i) * 4 + 3]);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PaintSegments)->Unit(benchmark::kMillisecond);

void BM_PaintDenseVertexList(benchmark::State& state) {
    Canvas canvas;
    CGePolyline list;
    // x climbs from 100 to just under 900 in steps of 0.008, so about 125 successive vertices
    // share a pixel column, while y stays within half a unit above 500.
    for (int i = 0; i < kLines; ++i) list.AddPoint(100.0 + i * 0.008, 500.0 + (i % 50) * 0.01, 0.0);
    for (auto _ : state) canvas.space.DrawVertexList(canvas.dc, list);
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PaintDenseVertexList)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The whole paint of a window whose block painter draws 100,000 lines.
const std::vector<double>& PaintedLines() {
    // Built on the first call and kept, so both benchmarks below draw from the same coordinates.
    static const std::vector<double> lines = RandomCoords(size_t(kLines) * 4);
    return lines;
}

void BM_PaintCycle(benchmark::State& state) {
    DrWindowPainters painters;
    painters.paintBlock = [](DrWindow& w, os::HDC dc) {
        const std::vector<double>& c = PaintedLines();
        for (int i = 0; i < kLines; ++i)
            w.DrawSegment(dc, c[size_t(i) * 4], c[size_t(i) * 4 + 1], c[size_t(i) * 4 + 2], c[size_t(i) * 4 + 3]);
    };
    ViewHooks().painters = painters;
    DrWindow* window = DrWindow::Create(nullptr, 0, 0, 0, 1000, 1000, 0);
    window->SetView({0, 0, 1000, 1000}, true);
    Canvas canvas;
    for (auto _ : state) window->PaintGdi(canvas.dc, 0);
    state.SetItemsProcessed(state.iterations() * kLines);
    DrWindow::Delete(window);
    // The hooks outlive this function; without the reset, this painter would stay set for the
    // windows of later benchmarks.
    ViewHooks().painters = {};
}
BENCHMARK(BM_PaintCycle)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The block painter over a drawing of 100,000 lines and circles in a few
// colours: tessellation, the pen cache and the buffer painter.
void BM_PaintBlockEntities(benchmark::State& state) {
    RegisterEntityClasses();
    DrDrawing drawing;
    drawing.Reset();
    DrDbBlock* model = drawing.GetModelSpace();
    const std::vector<double>& c = PaintedLines();
    for (int i = 0; i < kLines; ++i) {
        const size_t k = size_t(i) * 4;
        // Every tenth entity is a circle, 10,000 in all, with a radius of 5 to 11; it uses only
        // the first two of its four values. The cast gives both branches one type.
        DrDbEntity* e = i % 10 == 0 ? static_cast<DrDbEntity*>(AddCircle(model, {c[k], c[k + 1]}, 5.0 + (i % 7)))
                                    : AddLine(model, {c[k], c[k + 1]}, {c[k + 2], c[k + 3]});
        e->SetColor(i % 3 == 0 ? 0x0000FF : 0x00FF00);
        e->Regen();
    }
    DrWindow* window = DrWindow::Create(nullptr, 0, 0, 0, 1000, 1000, 0);
    window->SetBlock(model, false);
    window->SetView({0, 0, 1000, 1000}, true);
    Canvas canvas;
    for (auto _ : state) window->PaintGdi(canvas.dc, 0);
    state.SetItemsProcessed(state.iterations() * kLines);
    // The window lets go of the block while the drawing that owns it still exists.
    window->SetBlock(nullptr, false);
    DrWindow::Delete(window);
}
BENCHMARK(BM_PaintBlockEntities)->Unit(benchmark::kMillisecond);

}  // namespace
