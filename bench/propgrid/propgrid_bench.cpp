// The property grid's row painting: 200 entries of every kind under ten
// categories, all expanded, and the shown list painted (headless, into the
// window's back buffer) as it is after every scroll or commit.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "PropGrid.h"
#include "core/headless.h"
#include "core/os.h"

namespace {

using namespace os;

void BM_PaintAScreenOfRows(benchmark::State& state) {
  headless::Reset();
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = u"BenchOwner";
  RegisterClass(&wc);
  const HWND owner = CreateWindow(u"BenchOwner", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 420, 820, nullptr, nullptr,
                                  nullptr, nullptr);
  const HWND grid = PropGridCreate(nullptr, owner, 400, 800);
  PropGridFontSpec font;
  font.font.lfHeight = -13;
  // Eleven characters and the terminating zero.
  std::memcpy(font.font.lfFaceName, u"DejaVu Sans", 12 * sizeof(char16_t));
  const PropGridKind kinds[] = {PGK_EDIT, PGK_COLOR, PGK_FONT, PGK_CHECK, PGK_STATIC};
  for (int i = 0; i < 200; ++i) {
    // Entry i goes to group i % 10 and has kind i % 5. As 5 divides 10, each group holds 20
    // entries of a single kind: groups A and F, for instance, hold only PGK_EDIT.
    const std::u16string category = u"Group " + std::u16string(1, static_cast<char16_t>(u'A' + i % 10));
    PropGridEntry e;
    e.category = category.c_str();
    e.label = u"A property";
    e.kind = kinds[i % 5];
    // What value holds depends on the kind: a pointer to the font, a colour, 0 or 1 for a check,
    // or a pointer to text. The font is declared outside the loop, so its pointer stays valid
    // during the painting.
    e.value = e.kind == PGK_FONT    ? reinterpret_cast<std::uintptr_t>(&font)
              : e.kind == PGK_COLOR ? RGB(i, 100, 200)
              : e.kind == PGK_CHECK ? i % 2
                                    : reinterpret_cast<std::uintptr_t>(u"a value of some length");
    SendMessage(grid, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&e));
  }
  SendMessage(grid, PGM_EXPANDCATEGORIES, 0, 0);
  const HWND list = GetDlgItem(grid, 2000);
  headless::PumpMessages();
  // 200 entries and 10 category rows make 210; a smaller count would mean that the list is not
  // fully expanded and the timing covers less.
  if (!list || SendMessage(list, LB_GETCOUNT, 0, 0) != 210) {
    state.SkipWithError("the grid was not filled");
    return;
  }
  for (auto _ : state) {
    // UpdateWindow paints only if some area is marked invalid, so the whole list is marked anew
    // each time. The paint then runs at once, inside the timed loop, without waiting for the
    // message queue.
    InvalidateRect(list, nullptr, true);
    UpdateWindow(list);
  }
  DestroyWindow(owner);
  Shutdown();
}
BENCHMARK(BM_PaintAScreenOfRows)->Unit(benchmark::kMillisecond);

}  // namespace
