// Layout, painting and hit testing of a grid, and the font measures they
// share. Only the rows and columns in the window are laid out and painted,
// so a grid of any length paints in the same time.

#include "grid_view.h"

#include <algorithm>
#include <string>
#include <utility>

#include "gdi/gdi.h"

namespace zeegrid {
namespace {

using os::Rect;

// Turns a grid model and a client rectangle into part positions, pixels and hits. ComputeLayout
// stacks toolbar, title and header from the top and then lists the columns in view; PaintGrid and
// HitTest both work from that Layout. They also read topRow and the row count from the model
// again, so a Layout must be computed anew after the model changes. Text sizes come from
// FontMeasures, which measures a font on first use and keeps the result. Painting runs from back
// to front: cell backgrounds and texts, then grid lines, then the frame of the current cell.
constexpr int kToolbarHeight = 26;
constexpr int kButtonWidth = 56;
constexpr int kTextPadding = 4;
constexpr int kRowPadding = 4;  // above and below a row's texts together

// Selects the font, or the cells' stock font when the handle is no font (a
// font the caller deleted).
void SelectFont(os::Dc& dc, os::HFONT font) {
  // SelectObject returns null when it cannot select, so one test covers an unset handle and a dead
  // one. Measuring and painting both select through here and so agree on the fallback.
  if (!font || !dc.SelectObject(font))
    dc.SelectObject(static_cast<os::HFONT>(os::GetStockObject(os::DEFAULT_GUI_FONT)));
}

// An empty text still counts as one line, and a trailing newline opens another: "a\n" gives 2.
int LineCount(std::string_view text) { return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')); }
int LineCount(std::u16string_view text) { return 1 + static_cast<int>(std::count(text.begin(), text.end(), u'\n')); }

// Solid brushes of one paint, made on first use.
class Brushes {
 public:
  Brushes() = default;
  // A copy would delete the same brush handles a second time.
  Brushes(const Brushes&) = delete;
  Brushes& operator=(const Brushes&) = delete;
  ~Brushes() {
    for (auto& [colour, brush] : made_) os::DeleteObject(brush);
  }
  // The brush stays owned by this object; callers must not delete it or keep it past the paint.
  os::HBRUSH Of(os::COLORREF colour) {
    for (auto& [c, brush] : made_)
      if (c == colour) return brush;
    made_.emplace_back(colour, os::CreateSolidBrush(colour));
    return made_.back().second;
  }

 private:
  std::vector<std::pair<os::COLORREF, os::HBRUSH>> made_;
};

// The result indexes the colour table directly, so an entry that is set must lie within it.
os::COLORREF Colour(const GridModel& m, std::uint8_t entry, int fallback) {
  return m.colours[entry != kUnset ? entry : fallback];
}

// Draws one paint and holds only references, so the model, layout and device context must outlive
// it. Its brushes are deleted when it goes out of scope.
class Painter {
 public:
  Painter(os::Dc& dc, const GridModel& m, const Layout& layout, FontMeasures& fonts)
      : dc_(dc), m_(m), layout_(layout), fonts_(fonts) {}

  void Fill(const Rect& r, os::COLORREF colour) {
    if (!r.IsEmpty()) dc_.FillRect(&r, brushes_.Of(colour));
  }
  // The four strips lie inside r and overlap at the corners. With top 10, bottom 30 and width 2
  // they cover rows 10 to 11 and 28 to 29.
  void Frame(const Rect& r, int width, os::COLORREF colour) {
    Fill({r.left, r.top, r.right, r.top + width}, colour);
    Fill({r.left, r.bottom - width, r.right, r.bottom}, colour);
    Fill({r.left, r.top, r.left + width, r.bottom}, colour);
    Fill({r.right - width, r.top, r.right, r.bottom}, colour);
  }

  // Texts: left, right or centred on one line, or centred both ways line by line.
  enum class Align { Left, Right, Centred, CentredLines };
  void Text(const Rect& cell, std::u16string_view text, os::HFONT font, os::COLORREF colour, Align align) {
    if (text.empty()) return;
    SelectFont(dc_, font);
    dc_.SetTextColor(colour);
    Rect r{cell.left + kTextPadding, cell.top, cell.right - kTextPadding, cell.bottom};
    if (r.IsEmpty()) return;
    // Without DT_NOPREFIX an ampersand in a cell would vanish and underline the next character.
    os::UINT format = os::DT_NOPREFIX;
    if (align == Align::CentredLines) {
      // DT_VCENTER works only for a single line, so several lines are centred by hand. Two lines
      // of 16 in a cell 40 high start 4 below its top; in a cell 20 high the offset would be -6,
      // and the max keeps the first line in view.
      const int height = LineCount(text) * fonts_.LineHeight(font);
      r.top = std::max(cell.top, cell.top + (cell.Height() - height) / 2);
      format |= os::DT_CENTER;
    } else {
      format |= os::DT_SINGLELINE | os::DT_VCENTER;
      if (align == Align::Right) format |= os::DT_RIGHT;
      if (align == Align::Centred) format |= os::DT_CENTER;
    }
    dc_.DrawText(text.data(), static_cast<int>(text.size()), &r, format);
  }

  void Toolbar() {
    Fill(layout_.toolbar, m_.colours[kColourToolbar]);
    Fill({layout_.toolbar.left, layout_.toolbar.bottom - 1, layout_.toolbar.right, layout_.toolbar.bottom},
         m_.colours[kColourLines]);
    Button(layout_.copyButton, u"Copy", m_.allowCopy);
    Button(layout_.pasteButton, u"Paste", m_.allowPaste);
  }

  void Title() {
    // Cell 0 supplies only the style here; the text itself is the model's title.
    const Cell& cell = m_.cells[0];
    Fill(layout_.title, Colour(m_, cell.backColour, kColourTitle));
    const Align align = cell.format == ZGF_CENTERED_MULTILINE ? Align::CentredLines : Align::Left;
    Text(layout_.title, m_.title, FontOf(m_, cell, kFontTitle), Colour(m_, cell.textColour, kColourText), align);
  }

  void ColumnTitles() {
    const Rect& h = layout_.header;
    Fill({h.left, h.top, h.left + layout_.gutter, h.bottom}, m_.colours[kColourHeader]);
    for (const ColumnSpan& span : layout_.spans) {
      const Cell& cell = *m_.CellAt(0, span.column);
      const Rect r{span.left, h.top, span.right, h.bottom};
      Fill(r, Colour(m_, cell.backColour, kColourHeader));
      // Any format but the default centres a column title, while the grid title and the data cells
      // are centred only for ZGF_CENTERED_MULTILINE.
      const Align align = cell.format == ZGF_DEFAULT ? Align::Left : Align::CentredLines;
      Text(r, ToUtf16(DisplayText(cell)), FontOf(m_, cell, kFontCells), Colour(m_, cell.textColour, kColourText),
           align);
    }
  }

  void Rows() {
    // topRow counts the rows scrolled off above, so the first one shown is topRow + 1.
    for (int row = m_.topRow + 1; row <= m_.rows; ++row) {
      const Rect line = layout_.RowRect(m_, row);
      // An empty rectangle means the row starts below the window, as do all rows after it. This
      // stop keeps the work independent of the row count.
      if (line.IsEmpty()) break;
      if (layout_.gutter > 0) {
        const Rect number{line.left, line.top, line.left + layout_.gutter, line.bottom};
        Fill(number, m_.colours[kColourHeader]);
        Text(number, ToUtf16(std::to_string(row)), m_.fonts[kFontCells], m_.colours[kColourRowNumber], Align::Right);
      }
      for (const ColumnSpan& span : layout_.spans) DataCell(row, span, line);
    }
  }

  // Must run after Rows: each line takes the last pixel column or row of a cell, which the cell's
  // background has already filled.
  void Lines() {
    const os::COLORREF colour = m_.colours[m_.gridLineColour];
    const Rect& h = layout_.header;
    // One more than the full rows, for the row cut off at the bottom. With 100 rows, topRow 95 and
    // 10 full rows, min(5, 11) leaves 5, so no lines are drawn below the last row.
    const int shownRows = std::max(0, std::min(m_.rows - m_.topRow, layout_.fullRows + 1));
    const int bottom = std::min(layout_.client.bottom, layout_.dataTop + shownRows * layout_.rowHeight);
    const int right = layout_.spans.empty() ? h.left + layout_.gutter : layout_.spans.back().right;
    if (!layout_.title.IsEmpty())
      Fill({layout_.title.left, layout_.title.bottom - 1, layout_.title.right, layout_.title.bottom}, colour);
    if (layout_.gutter > 0) Fill({h.left + layout_.gutter - 1, h.top, h.left + layout_.gutter, bottom}, colour);
    for (const ColumnSpan& span : layout_.spans) Fill({span.right - 1, h.top, span.right, bottom}, colour);
    Fill({h.left, h.bottom - 1, right, h.bottom}, colour);
    for (int i = 1; i <= shownRows; ++i) {
      const int y = layout_.dataTop + i * layout_.rowHeight;
      Fill({h.left, y - 1, right, y}, colour);
    }
  }

  void CurrentCell(bool focused) {
    const Rect line = layout_.RowRect(m_, m_.currentRow);
    const ColumnSpan* span = layout_.SpanOf(m_.currentColumn);
    if (line.IsEmpty() || !span) return;
    // Starts one pixel to the left and above, on the neighbours' grid lines, so that the frame
    // covers the lines on all four sides of the cell.
    Frame({span->left - 1, line.top - 1, span->right, line.bottom}, focused ? 2 : 1, m_.colours[kColourCurrent]);
  }

 private:
  void Button(const Rect& r, std::u16string_view text, bool enabled) {
    Fill(r, m_.colours[kColourCell]);
    Frame(r, 1, m_.colours[kColourLines]);
    Text(r, text, m_.fonts[kFontCells], m_.colours[enabled ? kColourText : kColourDisabled], Align::Centred);
  }

  void DataCell(int row, const ColumnSpan& span, const Rect& line) {
    const Cell& cell = *m_.CellAt(row, span.column);
    const Rect r{span.left, line.top, span.right, line.bottom};
    const bool current = row == m_.currentRow && span.column == m_.currentColumn;
    const os::HFONT font = FontOf(m_, cell, kFontCells);
    const os::COLORREF text = Colour(m_, cell.textColour, kColourText);
    if (current && m_.editing) {
      Fill(r, m_.colours[kColourEditor]);
      Text(r, m_.editText, font, text, Align::Left);
      // The caret follows the text but stops inside the cell: with left 100, right 160 and a text
      // 70 wide, 174 is cut to 158.
      const int caret = std::min(r.right - 2, r.left + kTextPadding + fonts_.TextWidth(font, m_.editText));
      const int lineHeight = fonts_.LineHeight(font);
      const int top = r.top + std::max(0, (r.Height() - lineHeight) / 2);
      Fill({caret, top, caret + 1, std::min(r.bottom, top + lineHeight)}, text);
      return;
    }
    // The current cell keeps its own background within a selection; its frame marks it instead.
    const bool selected = !current && m_.IsSelected(row, span.column);
    Fill(r, selected ? m_.colours[kColourSelection] : Colour(m_, cell.backColour, kColourCell));
    // Numbers go to the right so that their digits line up; a centred format overrides this.
    Align align = cell.kind == CellKind::Double || cell.kind == CellKind::Int ? Align::Right : Align::Left;
    if (cell.format == ZGF_CENTERED_MULTILINE) align = Align::CentredLines;
    Text(r, ToUtf16(DisplayText(cell)), font, text, align);
  }

  os::Dc& dc_;
  const GridModel& m_;
  const Layout& layout_;
  FontMeasures& fonts_;
  Brushes brushes_;
};

}  // namespace

FontMeasures::Measures& FontMeasures::Of(os::HFONT font) {
  auto it = fonts_.find(font);
  if (it != fonts_.end()) return it->second;
  // References into an unordered_map survive later insertions, so callers may hold this one while
  // other fonts are added.
  Measures& measures = fonts_[font];
  // A memory device context lets fonts be measured at any time, not just during a paint.
  os::HDC dc = os::CreateCompatibleDC(nullptr);
  SelectFont(*dc, font);
  os::TEXTMETRIC tm;
  dc->GetTextMetrics(&tm);
  // At least 1, so line heights stay positive even if the measuring yields nothing.
  measures.lineHeight = std::max(1, static_cast<int>(tm.tmHeight));
  for (char16_t c = 32; c < 127; ++c) {  // the printable ones: asking for others makes Qt look for fallback fonts
    os::Size size;
    dc->GetTextExtentPoint32(&c, 1, &size);
    measures.ascii[c] = size.cx;
  }
  os::DeleteDC(dc);
  return measures;
}

int FontMeasures::LineHeight(os::HFONT font) { return Of(font).lineHeight; }

// Adds up single advances without kerning. Characters beyond ASCII are measured when first met and
// then remembered for this font; control characters, newline included, add 0.
int FontMeasures::TextWidth(os::HFONT font, std::u16string_view text) {
  Measures& measures = Of(font);
  int width = 0;
  for (char16_t c : text) {
    if (c < 128) {
      width += measures.ascii[c];
      continue;
    }
    auto it = measures.others.find(c);
    if (it == measures.others.end()) {
      os::HDC dc = os::CreateCompatibleDC(nullptr);
      SelectFont(*dc, font);
      os::Size size;
      dc->GetTextExtentPoint32(&c, 1, &size);
      os::DeleteDC(dc);
      it = measures.others.emplace(c, size.cx).first;
    }
    width += it->second;
  }
  return width;
}

int FontMeasures::TextWidth(os::HFONT font, std::string_view utf8) {
  // Pure ASCII needs no conversion, since each byte is one character and indexes the table
  // directly. A single byte of 128 or more sends the whole text through UTF-16.
  if (std::any_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) >= 128; }))
    return TextWidth(font, std::u16string_view(ToUtf16(utf8)));
  const Measures& measures = Of(font);
  int width = 0;
  for (char c : utf8) width += measures.ascii[static_cast<unsigned char>(c)];
  return width;
}

os::HFONT FontOf(const GridModel& m, const Cell& cell, int defaultEntry) {
  const os::HFONT font = m.fonts[cell.font != kUnset ? cell.font : defaultEntry];
  return font ? font : m.fonts[kFontCells];
}

os::Rect Layout::RowRect(const GridModel& m, int row) const {
  if (row <= m.topRow || row > m.rows) return {};
  // With dataTop 70, rowHeight 20 and topRow 10, row 12 starts at 70 + 1 * 20 = 90. A row cut off
  // by the window keeps its full height and may reach below the client area.
  const int top = dataTop + (row - 1 - m.topRow) * rowHeight;
  if (top >= client.bottom) return {};
  return {client.left, top, client.right, top + rowHeight};
}

const ColumnSpan* Layout::SpanOf(int column) const {
  for (const ColumnSpan& span : spans)
    if (span.column == column) return &span;
  return nullptr;
}

Layout ComputeLayout(const GridModel& m, const os::Rect& client, FontMeasures& fonts) {
  Layout l;
  l.client = client;
  int y = client.top;
  if (m.showToolbar) {
    l.toolbar = {client.left, y, client.right, y + kToolbarHeight};
    l.copyButton = {client.left + 4, y + 3, client.left + 4 + kButtonWidth, y + kToolbarHeight - 4};
    l.pasteButton = {l.copyButton.right + 4, y + 3, l.copyButton.right + 4 + kButtonWidth, y + kToolbarHeight - 4};
    y += kToolbarHeight;
  }
  if (m.showTitle) {
    const int lines = LineCount(m.title);
    // The model's height is a minimum: with 22 set, two lines of 16 need 2 * 16 + 4 = 36, and 36
    // is used.
    const int height =
        std::max(m.titleHeight, lines * fonts.LineHeight(FontOf(m, m.cells[0], kFontTitle)) + kRowPadding);
    l.title = {client.left, y, client.right, y + height};
    y += height;
  }
  int headerHeight = m.headerHeight;
  // Looks at all columns, not just those in view, so the header keeps its height while scrolling
  // sideways.
  for (int c = 1; c <= m.columns; ++c) {
    const Cell& cell = *m.CellAt(0, c);
    if (cell.kind != CellKind::Text) continue;
    const int needed = LineCount(cell.text) * fonts.LineHeight(FontOf(m, cell, kFontCells)) + kRowPadding;
    headerHeight = std::max(headerHeight, needed);
  }
  l.header = {client.left, y, client.right, y + headerHeight};
  l.dataTop = y + headerHeight;
  l.rowHeight = std::max(m.rowHeight, fonts.LineHeight(m.fonts[kFontCells]) + kRowPadding);
  // Rounds down, so a cut row does not count: (300 - 70) / 20 gives 11. The max covers a window
  // too low to reach the data.
  l.fullRows = std::max(0, (client.bottom - l.dataTop) / l.rowHeight);

  if (m.showRowNumbers) {
    const auto digits = std::to_string(std::max(m.rows, 1));
    // Sized for the last row number so that the gutter does not change while scrolling. Four
    // digits of 6 pixels need 24 + 12 = 36; one digit gets the minimum of 28.
    l.gutter = std::max(28, fonts.TextWidth(m.fonts[kFontCells], ToUtf16(digits)) + 3 * kTextPadding);
  }
  int x = client.left + l.gutter;
  // Fixed columns are listed whatever leftColumn is, even when they run past the right edge.
  for (int c = 1; c <= m.fixedColumns; ++c) {
    l.spans.push_back({c, x, x + m.columnWidths[c]});
    x += m.columnWidths[c];
  }
  // leftColumn counts the scrolling columns hidden on the left: with 1 fixed column and leftColumn
  // 2 the first one listed is column 4.
  for (int c = m.fixedColumns + 1 + m.leftColumn; c <= m.columns && x < client.right; ++c) {
    l.spans.push_back({c, x, x + m.columnWidths[c]});
    x += m.columnWidths[c];
    // A column cut off at the right edge is listed and painted but not counted, since the count
    // serves as the scrolling page.
    if (x <= client.right) ++l.fullScrollingColumns;
  }
  return l;
}

void PaintGrid(os::Dc& dc, const GridModel& m, const Layout& layout, FontMeasures& fonts, bool focused) {
  Painter p(dc, m, layout, fonts);
  dc.SetBkMode(os::TRANSPARENT);
  // Covers the whole client area first, so the space beside and below the cells is painted too.
  p.Fill(layout.client, m.colours[kColourCell]);
  if (!layout.toolbar.IsEmpty()) p.Toolbar();
  if (!layout.title.IsEmpty()) p.Title();
  p.ColumnTitles();
  p.Rows();
  p.Lines();
  if (!m.editing) p.CurrentCell(focused);
}

Hit HitTest(const GridModel& m, const Layout& layout, os::Point pt) {
  auto inside = [&](const Rect& r) { return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom; };
  // The buttons lie inside the toolbar, so they must be tested before it.
  if (inside(layout.copyButton)) return {Hit::CopyButton};
  if (inside(layout.pasteButton)) return {Hit::PasteButton};
  if (inside(layout.toolbar)) return {};
  if (inside(layout.title)) return {Hit::Title};
  int column = 0;
  for (const ColumnSpan& span : layout.spans)
    if (pt.x >= span.left && pt.x < span.right) column = span.column;
  if (inside(layout.header)) return {column ? Hit::ColumnTitle : Hit::Nothing, 0, column};
  // Division rounds toward zero, so a point just above the data would otherwise count as the first
  // row.
  if (pt.y < layout.dataTop) return {};
  // The window's bottom edge is not tested: during a captured drag a point below it gives a row
  // further down, and selecting that row scrolls it into view.
  const int row = m.topRow + 1 + (pt.y - layout.dataTop) / layout.rowHeight;
  if (row > m.rows) return {};
  if (pt.x >= layout.client.left && pt.x < layout.client.left + layout.gutter) return {Hit::RowNumber, row, 0};
  return column ? Hit{Hit::DataCell, row, column} : Hit{};
}

// Measures every cell of every row, title row 0 included, so the time grows with the table.
// Layouts computed before are out of date afterwards.
void AutoSizeColumns(GridModel& m, FontMeasures& fonts) {
  for (int c = 1; c <= m.columns; ++c) {
    int widest = 0;
    for (int r = 0; r <= m.rows; ++r) {
      const Cell& cell = *m.CellAt(r, c);
      if (cell.kind == CellKind::Empty) continue;
      const std::string text = DisplayText(cell);
      const os::HFONT font = FontOf(m, cell, kFontCells);
      std::string_view rest = text;
      for (;;) {
        const std::size_t end = rest.find('\n');
        // On the last line end is npos, and substr then takes all that remains.
        widest = std::max(widest, fonts.TextWidth(font, rest.substr(0, end)));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
      }
    }
    // Two paddings surround the text and a third leaves some room: a text 60 wide gives 72 before
    // the limits apply.
    m.columnWidths[c] = std::clamp(widest + 3 * kTextPadding, kMinColumnWidth, kMaxColumnWidth);
  }
}

}  // namespace zeegrid
