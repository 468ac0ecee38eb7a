// The grid control loaded as the program loads it: a table of 10,000 rows of
// a label and nine numbers filled by messages, styled, and its first screen
// painted (headless, into the window's back buffer).

#include <benchmark/benchmark.h>

#include <string>

#include "core/headless.h"
#include "core/os.h"
#include "grid/zeegrid_messages.h"
#include "sys/library.h"

namespace {

using namespace os;
using namespace zeegrid;

constexpr int kRows = 10000;
constexpr int kColumns = 10;

LRESULT Send(HWND grid, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessage(grid, msg, wp, lp); }

// Each iteration refills the same window, so the grid is emptied first and every pass starts from
// no rows. The messages are sent synchronously, which is why pointers to locals such as label and
// value can be passed in lParam.
void FillAndPaint(HWND grid) {
  Send(grid, ZGM_EMPTYGRID, 1);
  SetWindowText(grid, u"Results");
  Send(grid, ZGM_DIMENSION, MAKEWPARAM(kColumns, kColumns), 1);
  Send(grid, ZGM_ALLOCATEROWS, kRows);
  static const std::string titles[kColumns] = {"Row", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9"};
  // Titles go to cells 1 to 10, as cell indexes start at 1 here.
  for (int c = 0; c < kColumns; ++c) Send(grid, ZGM_SETCELLTEXT, c + 1, reinterpret_cast<LPARAM>(titles[c].c_str()));
  for (int r = 0; r < kRows; ++r) {
    // The append's result serves as the index of the new row's first cell; cell++ then steps over
    // the label and the nine numbers.
    LRESULT cell = Send(grid, ZGM_APPENDROW);
    const std::string label = "Eqn-" + std::to_string(r + 1);
    Send(grid, ZGM_SETCELLTEXT, cell++, reinterpret_cast<LPARAM>(label.c_str()));
    for (int c = 1; c < kColumns; ++c) {
      // For r = 2 and c = 3 this gives 2.5 + 1.5 = 4.0.
      const double value = r * 1.25 + c * 0.5;
      Send(grid, ZGM_SETCELLDOUBLE, cell++, reinterpret_cast<LPARAM>(&value));
    }
  }
  Send(grid, ZGM_SHOWROWNUMBERS, 0);
  Send(grid, ZGM_SETCOLOR, 32, 0xC9E6FC);
  Send(grid, ZGM_SETCOLOR, 36, 0xFFE1CA);
  for (int c = 1; c <= kColumns; ++c) Send(grid, ZGM_SETCOLBCOLOR, c, c == 1 ? 36 : 32);
  Send(grid, ZGM_AUTOSIZECOLUMNS);
  Send(grid, ZGM_SHRINKTOFIT);
  Send(grid, ZGM_REFRESH);
  for (int c = 0; c <= kColumns; ++c) Send(grid, ZGM_SETCOLEDIT, c, 1);
  // Paints at once if an area is invalid, so the painting counts in the timed pass.
  UpdateWindow(grid);
}

void BM_FillTenThousandRowsAndPaintTheFirstScreen(benchmark::State& state) {
  headless::Reset();
  const HMODULE library = LoadLibrary(u"" FERRO_GRID_LIBRARY);
  if (!library) {
    state.SkipWithError("the grid library did not load");
    return;
  }
  const HWND grid = CreateWindow(u"ZeeGrid", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 700, nullptr, nullptr,
                                 nullptr, nullptr);
  // Messages left from creating the window are handled here, outside the timing.
  headless::PumpMessages();
  for (auto _ : state) FillAndPaint(grid);
  DestroyWindow(grid);
  FreeLibrary(library);
  Shutdown();
}
BENCHMARK(BM_FillTenThousandRowsAndPaintTheFirstScreen)->Unit(benchmark::kMillisecond);

}  // namespace
