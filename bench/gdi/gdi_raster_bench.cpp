// The device context's hot raster paths on a 2000 x 1500 picture, as an
// export draws them: the background fill of a solid brush (32 and 24 bits),
// a hatched fill for comparison, and thin solid and dashed lines, short
// ones inside the picture and long ones clipped to it; and the whole-picture
// copy a window makes from its back buffer on every paint.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "core/headless.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"

namespace {

using namespace os;

constexpr int kWidth = 2000;
constexpr int kHeight = 1500;

struct Picture {
  headless::Session session;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  explicit Picture(int bits) {
    dc = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biWidth = kWidth;
    bi.bmiHeader.biHeight = kHeight;
    bi.bmiHeader.biBitCount = static_cast<WORD>(bits);
    void* pixels = nullptr;
    bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &pixels, nullptr, 0);
    old = dc->SelectObject(bitmap);
  }
  ~Picture() {
    dc->SelectObject(old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

void BM_FillPicture(benchmark::State& state) {
  Picture p(int(state.range(0)));
  HBRUSH brush = state.range(1) ? CreateHatchBrush(HS_CROSS, RGB(0, 0, 255)) : CreateSolidBrush(RGB(30, 60, 90));
  HGDIOBJ old = p.dc->SelectObject(brush);
  for (auto _ : state) p.dc->PatBlt(0, 0, kWidth, kHeight, PATCOPY);
  p.dc->SelectObject(old);
  DeleteObject(brush);
}
BENCHMARK(BM_FillPicture)
    ->ArgNames({"bits", "hatched"})
    ->Args({32, 0})
    ->Args({24, 0})
    ->Args({32, 1})
    ->Unit(benchmark::kMillisecond);

// 100,000 short lines (up to 20 pixels) or 2,000 lines from far outside
// across the picture; solid or dashed.
void BM_ThinLines(benchmark::State& state) {
  Picture p(32);
  const bool longLines = state.range(0) != 0;
  HPEN pen = CreatePen(state.range(1) ? PS_DASH : PS_SOLID, 1, RGB(200, 0, 0));
  HGDIOBJ old = p.dc->SelectObject(pen);
  std::mt19937 rng(5);
  std::vector<Point> ends;
  const int count = longLines ? 2000 : 100000;
  for (int i = 0; i < count; ++i) {
    if (longLines) {
      std::uniform_int_distribution<int> far(-20000, 20000);
      ends.push_back({far(rng), -5000});
      ends.push_back({far(rng), kHeight + 5000});
    } else {
      std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1), d(-20, 20);
      const Point a{x(rng), y(rng)};
      ends.push_back(a);
      ends.push_back({a.x + d(rng), a.y + d(rng)});
    }
  }
  for (auto _ : state)
    for (std::size_t i = 0; i < ends.size(); i += 2) p.dc->Polyline(&ends[i], 2);
  state.SetItemsProcessed(state.iterations() * count);
  p.dc->SelectObject(old);
  DeleteObject(pen);
}
BENCHMARK(BM_ThinLines)
    ->ArgNames({"long", "dashed"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

// A same-size SRCCOPY of the whole picture into another of the same format,
// as a window's paint copies its back buffer.
void BM_BlitPicture(benchmark::State& state) {
  Picture from(int(state.range(0)));
  Picture to(int(state.range(0)));
  HBRUSH brush = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 90, 200));
  HGDIOBJ old = from.dc->SelectObject(brush);
  from.dc->PatBlt(0, 0, kWidth, kHeight, PATCOPY);
  from.dc->SelectObject(old);
  DeleteObject(brush);
  for (auto _ : state) to.dc->BitBlt(0, 0, kWidth, kHeight, from.dc, 0, 0, SRCCOPY);
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_BlitPicture)->ArgNames({"bits"})->Arg(32)->Arg(24)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
