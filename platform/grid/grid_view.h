// Internal to the grid library: where each part of a grid lies in its
// window, how it is painted through os::Dc, what a point hits, and the
// font measures both need.
#pragma once

#include <array>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gdi/dc.h"
#include "grid_model.h"

namespace zeegrid {

// Line heights and character advances of the fonts a grid uses, measured
// once per font handle (handles are never reused).
class FontMeasures {
 public:
  int LineHeight(os::HFONT font);
  int TextWidth(os::HFONT font, std::u16string_view text);
  int TextWidth(os::HFONT font, std::string_view utf8);

 private:
  struct Measures {
    int lineHeight = 0;
    std::array<int, 128> ascii{};
    std::unordered_map<char16_t, int> others;
  };
  Measures& Of(os::HFONT font);
  std::unordered_map<os::HFONT, Measures> fonts_;
};

// The font a cell is drawn with: its own entry, else the default entry;
// an empty entry falls back to the cells' font.
os::HFONT FontOf(const GridModel& m, const Cell& cell, int defaultEntry);

struct ColumnSpan {
  int column = 0;
  int left = 0;
  int right = 0;  // exclusive
};

struct Layout {
  os::Rect client;
  os::Rect toolbar;  // empty when hidden
  os::Rect copyButton;
  os::Rect pasteButton;
  os::Rect title;   // empty when hidden
  os::Rect header;  // the column-title row, from the left edge
  int gutter = 0;   // width of the row-number column (0 when hidden)
  int dataTop = 0;
  int rowHeight = 1;
  int fullRows = 0;               // data rows shown whole
  int fullScrollingColumns = 0;   // scrolling columns shown whole
  std::vector<ColumnSpan> spans;  // the columns shown, left to right

  // The rectangle of a data row (1-based) that is shown, else empty.
  os::Rect RowRect(const GridModel& m, int row) const;
  const ColumnSpan* SpanOf(int column) const;
};

Layout ComputeLayout(const GridModel& m, const os::Rect& client, FontMeasures& fonts);

void PaintGrid(os::Dc& dc, const GridModel& m, const Layout& layout, FontMeasures& fonts, bool focused);

struct Hit {
  enum Kind { Nothing, CopyButton, PasteButton, Title, ColumnTitle, RowNumber, DataCell } kind = Nothing;
  int row = 0;
  int column = 0;
};
Hit HitTest(const GridModel& m, const Layout& layout, os::Point pt);

// Sets every column's width to its widest text (titles line by line).
void AutoSizeColumns(GridModel& m, FontMeasures& fonts);

}  // namespace zeegrid
