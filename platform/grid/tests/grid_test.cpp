// Headless tests of the grid control: the library loaded by name registers
// its class for every start of the layer, messages build the model and
// ignore bad indices, typing edits a cell, copying and pasting go through
// the clipboard as tab-separated text, the mouse and keys select and scroll,
// and the painted cells take their colours.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/headless.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "grid_fixture.h"
#include "sys/clipboard.h"
#include "ui/controls.h"

namespace zeegrid::testing {
namespace {

using namespace os;

constexpr int kGridId = 811;

class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Library());
    headless::Reset();
    Notices().clear();
    WNDCLASS wc;
    wc.lpfnWndProc = &RecordingParentProc;
    wc.lpszClassName = u"GridTestParent";
    RegisterClass(&wc);
    parent = CreateWindow(u"GridTestParent", u"Tables", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 420, 320, nullptr,
                          nullptr, nullptr, nullptr);
    grid = CreateWindow(u"ZeeGrid", u"Provide X & Y Coordinates", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 400, 300,
                        parent, ChildId(kGridId), nullptr, nullptr);
    ASSERT_TRUE(grid);
  }
  void TearDown() override { Shutdown(); }

  // Three rows under "Label", "X", "Y": Rw0 (3, 2.5), Rw1 (4.5, 5.5), Rw2 (6, 8.5).
  void FillOutline(int rows = 3) {
    std::vector<Row> data;
    for (int i = 0; i < rows; ++i) data.push_back({{"Rw" + std::to_string(i)}, {1.5 * i + 3.0, 3.0 * i + 2.5}});
    Fill(grid, u"Demo_Title", {"Label", "X", "Y"}, data);
  }
  // A layout the tests can point into: no title or row numbers, a 40-pixel
  // column-title row, 20-pixel rows and 80-pixel columns.
  void PlainLayout() {
    Send(grid, ZGM_SHOWTITLE, 0);
    Send(grid, ZGM_SHOWROWNUMBERS, 0);
    Send(grid, ZGM_SETHEADERHEIGHT, 40);
  }
  Point CellCentre(int row, int column) const { return {(column - 1) * 80 + 40, 40 + (row - 1) * 20 + 10}; }
  void Press(UINT vk, UINT modifier = 0) {
    if (modifier) headless::KeyDown(modifier);
    headless::KeyPress(vk);
    if (modifier) headless::KeyUp(modifier);
    headless::PumpMessages();
  }
  void Type(const char* keys) {
    for (const char* k = keys; *k; ++k) headless::KeyPress(static_cast<UINT>(*k));
    headless::PumpMessages();
  }
  const GridModel& Model() const { return ModelOf(grid); }
  std::string TextAt(int row, int column) const { return DisplayTextOf(*Model().CellAt(row, column)); }
  static std::string DisplayTextOf(const Cell& cell) {
    return cell.kind == CellKind::Double ? std::to_string(cell.number) : cell.text;
  }
  std::vector<unsigned> Codes() const {
    std::vector<unsigned> codes;
    for (const Notice& n : Notices()) {
      EXPECT_EQ(n.id, kGridId);
      EXPECT_EQ(n.from, grid);
      codes.push_back(n.code);
    }
    return codes;
  }

  HWND parent = nullptr;
  HWND grid = nullptr;
};

std::u16string ClipboardText() {
  if (!OpenClipboard(nullptr)) return u"(busy)";
  const auto bytes = GetClipboardData(CF_UNICODETEXT);
  CloseClipboard();
  if (!bytes || bytes->size() < 2) return {};
  return std::u16string(reinterpret_cast<const char16_t*>(bytes->data()), bytes->size() / 2 - 1);
}

void SetClipboardText(const std::u16string& text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * 2);
  CloseClipboard();
}

TEST_F(GridTest, LoadingRegistersTheClassForEveryStartAndUnloadingLeavesLiveGridsHarmless) {
  WNDCLASS info;
  EXPECT_TRUE(GetClassInfo(nullptr, u"ZEEGRID", &info));  // class names ignore case
  EXPECT_TRUE(info.style & CS_GLOBALCLASS);
  Initialize(BackendKind::Headless);  // a start forgets every class; the hook registers it again
  EXPECT_TRUE(GetClassInfo(nullptr, u"zeegrid", &info));
  EXPECT_TRUE(ModelOf(nullptr).cells.size() == 1);  // no grid: the empty model

  // A second handle of the library; freeing both unloads it.
  const HMODULE again = LoadLibrary(u"ZeeGridx64.dll");
  ASSERT_EQ(again, Library());
  grid = CreateWindow(u"ZeeGrid", u"", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(grid);  // the start took the fixture's windows
  ASSERT_TRUE(FreeLibrary(again));
  ASSERT_TRUE(FreeLibrary(Library()));
  EXPECT_EQ(SendMessage(grid, ZGM_APPENDROW, 0, 0), 0);  // the default procedure answers now
  headless::PumpMessages();
  DestroyWindow(grid);
  headless::Reset();
  EXPECT_FALSE(GetClassInfo(nullptr, u"ZeeGrid", &info));
  const HMODULE reloaded = LoadLibrary(u"ZeeGridx64.dll");  // for the tests that follow
  ASSERT_TRUE(reloaded);
  EXPECT_TRUE(GetClassInfo(nullptr, u"ZeeGrid", &info));
  Library() = reloaded;
}

TEST_F(GridTest, FillingByMessagesBuildsTheModelAsTheProgramSendsThem) {
  EXPECT_EQ(Model().title, u"Provide X & Y Coordinates");  // the creation text
  FillOutline();
  const GridModel& m = Model();
  EXPECT_EQ(m.title, u"Demo_Title");
  EXPECT_EQ(m.columns, 3);
  EXPECT_EQ(m.fixedColumns, 1);
  EXPECT_EQ(m.rows, 3);
  EXPECT_EQ(m.CellAt(0, 2)->text, "X");
  EXPECT_EQ(m.CellAt(3, 1)->text, "Rw2");
  EXPECT_EQ(m.CellAt(3, 3)->kind, CellKind::Double);
  EXPECT_DOUBLE_EQ(m.CellAt(3, 3)->number, 8.5);
  EXPECT_EQ(Send(grid, ZGM_GETCELLINDEX, 2, 3), 9);  // row x columns + column
  std::int32_t count = -7;
  Send(grid, ZGM_SETCELLINT, 9, reinterpret_cast<LPARAM>(&count));
  EXPECT_EQ(m.CellAt(9)->kind, CellKind::Int);
  EXPECT_EQ(DisplayText(*m.CellAt(9)), "-7");
  SetDouble(grid, 8, 11659.84);
  EXPECT_EQ(DisplayText(*m.CellAt(8)), "11659.84");
  SetDouble(grid, 8, 738.0);
  EXPECT_EQ(DisplayText(*m.CellAt(8)), "738");

  // Styling: tables, heights, switches; column colours and editing reach the rows there are.
  const HFONT font = CreateFont(-16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
  StyleLikeTheProgram(grid, 3, true, font);
  EXPECT_EQ(m.colours[52], 0xE97AEEu);
  EXPECT_EQ(m.colours[kColourText], RGB(0, 0, 0));  // our defaults below 20
  EXPECT_EQ(m.fonts[31], font);
  EXPECT_EQ(m.cells[0].font, 31);
  EXPECT_EQ(m.cells[0].textColour, 61);
  EXPECT_EQ(m.cells[0].format, ZGF_CENTERED_MULTILINE);
  EXPECT_EQ(m.gridLineColour, 31);
  EXPECT_EQ(m.titleHeight, 22);
  EXPECT_EQ(m.headerHeight, 24);
  EXPECT_TRUE(m.showToolbar && m.showTitle && !m.showRowNumbers && m.allowCopy && m.allowPaste);
  EXPECT_EQ(m.CellAt(0, 3)->backColour, 52);
  EXPECT_EQ(m.CellAt(0, 3)->textColour, 35);
  EXPECT_EQ(m.CellAt(2, 1)->backColour, 36);
  EXPECT_EQ(m.CellAt(2, 2)->backColour, 32);
  EXPECT_EQ(m.CellAt(3, 3)->textColour, 33);
  EXPECT_TRUE(m.CellAt(3, 3)->editable && m.CellAt(1, 1)->editable);
  EXPECT_FALSE(m.CellAt(0, 1)->editable);
  EXPECT_GT(m.columnWidths[1], kMinColumnWidth);  // fitted to "Label" and "Rw2"
  const LRESULT added = Send(grid, ZGM_APPENDROW);
  EXPECT_EQ(added, 13);
  EXPECT_EQ(m.CellAt(added)->backColour, kUnset);  // appended after the column colours
  EXPECT_FALSE(m.CellAt(added)->editable);

  // Emptying keeps the title and the tables and removes rows and column titles.
  Send(grid, ZGM_EMPTYGRID, 1);
  EXPECT_EQ(m.rows, 0);
  EXPECT_EQ(m.CellAt(0, 2)->kind, CellKind::Empty);
  EXPECT_EQ(m.title, u"Demo_Title");
  EXPECT_EQ(m.colours[52], 0xE97AEEu);
  DeleteObject(font);
}

TEST_F(GridTest, BadIndicesAreIgnoredOrAnswerMinusOne) {
  FillOutline();
  const GridModel before = Model();
  const auto huge = std::numeric_limits<WPARAM>::max();
  const LPARAM minusOne = -1;
  const struct {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
  } ignored[] = {
      {ZGM_SETCELLFONT, 13, 1},    {ZGM_SETCELLFONT, huge, 1},
      {ZGM_SETCELLFONT, 1, 128},   {ZGM_SETCELLFCOLOR, 1, minusOne},
      {ZGM_SETCELLBCOLOR, 1, 300}, {ZGM_SETCELLBCOLOR, 40, 5},
      {ZGM_SETCELLFORMAT, 13, 10}, {ZGM_SETCELLTEXT, 13, reinterpret_cast<LPARAM>("x")},
      {ZGM_SETCELLDOUBLE, 4, 0},   {ZGM_SETCELLINT, huge, 0},
      {ZGM_SETCOLOR, 128, 0xFF},   {ZGM_SETCOLOR, huge, 0xFF},
      {ZGM_SETFONT, 200, 1},       {ZGM_SETGRIDLINECOLOR, 128, 0},
      {ZGM_SETCOLBCOLOR, 0, 5},    {ZGM_SETCOLBCOLOR, 4, 5},
      {ZGM_SETCOLFCOLOR, 1, 128},  {ZGM_SETCOLFCOLOR, huge, 5},
      {ZGM_SETCOLEDIT, 4, 1},      {ZGM_SETCOLEDIT, huge, 1},
  };
  for (const auto& c : ignored) EXPECT_EQ(Send(grid, c.msg, c.wp, c.lp), 0) << c.msg;
  const GridModel& m = Model();
  EXPECT_EQ(m.colours, before.colours);
  EXPECT_EQ(m.fonts, before.fonts);
  EXPECT_EQ(m.gridLineColour, before.gridLineColour);
  ASSERT_EQ(m.cells.size(), before.cells.size());
  for (std::size_t i = 0; i < m.cells.size(); ++i) {
    EXPECT_EQ(m.cells[i].text, before.cells[i].text) << i;
    EXPECT_EQ(m.cells[i].kind, before.cells[i].kind) << i;
    EXPECT_EQ(m.cells[i].backColour, before.cells[i].backColour) << i;
    EXPECT_EQ(m.cells[i].textColour, before.cells[i].textColour) << i;
    EXPECT_EQ(m.cells[i].font, before.cells[i].font) << i;
    EXPECT_EQ(m.cells[i].editable, before.cells[i].editable) << i;
  }

  for (const auto& [row, column] : {std::pair<WPARAM, LPARAM>{1, 0}, {1, 4}, {4, 1}, {huge, 1}, {1, minusOne}})
    EXPECT_EQ(Send(grid, ZGM_GETCELLINDEX, row, column), -1) << row << " " << column;
  EXPECT_EQ(Send(grid, ZGM_GETCELLINDEX, 0, 3), 3);

  // Sizes are bounded: a huge reservation or column count asks for no more than the limits.
  Send(grid, ZGM_ALLOCATEROWS, huge);
  EXPECT_LE(m.cells.capacity(), static_cast<std::size_t>(kMaxReservedCells + 2 * 3 + 1));
  Send(grid, ZGM_DIMENSION, MAKEWPARAM(0xFFFF, 0xFFFF), 1);
  EXPECT_EQ(m.columns, kMaxColumns);
  EXPECT_EQ(m.rows, 0);
  Send(grid, ZGM_DIMENSION, 0, 0);
  EXPECT_EQ(Send(grid, ZGM_APPENDROW), -1);  // no columns, no row
  EXPECT_EQ(Send(grid, ZGM_SETTITLEHEIGHT, huge), 0);
  EXPECT_EQ(m.titleHeight, kMaxHeight);
  headless::PumpMessages();  // and it paints
}

TEST_F(GridTest, TypingAndEnterChangeACellAndEscapeDoesNot) {
  FillOutline();
  for (int c = 0; c <= 3; ++c) Send(grid, ZGM_SETCOLEDIT, c, 1);
  Send(grid, ZGM_SETCOLEDIT, 3, 0);  // column 3 read-only
  SetFocus(grid);
  headless::PumpMessages();
  const GridModel& m = Model();
  EXPECT_EQ(m.currentRow, 1);
  EXPECT_EQ(m.currentColumn, 1);

  // Only a cell being typed into is a text field, which keeps the editing keys.
  EXPECT_EQ(SendMessage(grid, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL, 0);
  Press(VK_RIGHT);  // the number 3 at row 1, column 2
  Type("42");
  EXPECT_TRUE(m.editing);
  EXPECT_NE(SendMessage(grid, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL, 0);
  EXPECT_EQ(m.editText, u"42");
  EXPECT_DOUBLE_EQ(m.CellAt(1, 2)->number, 3.0);  // not stored yet
  Press(VK_RETURN);
  EXPECT_FALSE(m.editing);
  EXPECT_EQ(m.CellAt(1, 2)->kind, CellKind::Double);  // a number stays a number
  EXPECT_DOUBLE_EQ(m.CellAt(1, 2)->number, 42.0);
  // The owner reads the edited number back; a text cell or a bad index gives none.
  const auto readNumber = [&](int row, int column, double* value) {
    const LRESULT cell = SendMessage(grid, ZGM_GETCELLINDEX, WPARAM(row), column);
    return SendMessage(grid, ZGM_GETCELLDOUBLE, WPARAM(cell), reinterpret_cast<LPARAM>(value));
  };
  double read = 0;
  EXPECT_EQ(readNumber(1, 2, &read), 1);
  EXPECT_EQ(read, 42.0);
  EXPECT_EQ(SendMessage(grid, ZGM_GETCELLDOUBLE, WPARAM(1 << 30), reinterpret_cast<LPARAM>(&read)), 0);
  EXPECT_EQ(SendMessage(grid, ZGM_GETCELLDOUBLE, WPARAM(4), 0), 0);

  Press(VK_DOWN);
  Type("9");
  Press(VK_ESCAPE);
  EXPECT_FALSE(m.editing);
  EXPECT_DOUBLE_EQ(m.CellAt(2, 2)->number, 4.5);

  Press(VK_LEFT);  // a text, with Backspace and Shift
  Type("AB\bC");
  Press('D', VK_SHIFT);
  Press(VK_RETURN);
  EXPECT_EQ(m.CellAt(2, 1)->text, "acD");

  Press(VK_UP);  // a number cell given a word becomes text
  Press(VK_RIGHT);
  Type("N");
  Press(VK_RETURN);
  EXPECT_EQ(m.CellAt(1, 2)->kind, CellKind::Text);
  EXPECT_EQ(m.CellAt(1, 2)->text, "n");
  read = 7;
  EXPECT_EQ(readNumber(1, 2, &read), 0);
  EXPECT_EQ(read, 7.0);

  Press(VK_RIGHT);  // read-only: typing opens nothing
  Type("5");
  EXPECT_FALSE(m.editing);
  EXPECT_DOUBLE_EQ(m.CellAt(1, 3)->number, 2.5);

  EXPECT_EQ(Codes(), (std::vector<unsigned>{ZGN_SELCHANGE, ZGN_EDITBEGIN, ZGN_EDITEND, ZGN_SELCHANGE, ZGN_EDITBEGIN,
                                            ZGN_EDITCANCEL, ZGN_SELCHANGE, ZGN_EDITBEGIN, ZGN_EDITEND, ZGN_SELCHANGE,
                                            ZGN_SELCHANGE, ZGN_EDITBEGIN, ZGN_EDITEND, ZGN_SELCHANGE}));
}

TEST_F(GridTest, CopyingAndPastingUseTabSeparatedTextOnTheClipboard) {
  FillOutline(4);
  PlainLayout();
  for (int c = 1; c <= 3; ++c) Send(grid, ZGM_SETCOLEDIT, c, 1);
  SetText(grid, Send(grid, ZGM_GETCELLINDEX, 1, 1), "a");
  SetText(grid, Send(grid, ZGM_GETCELLINDEX, 1, 2), "b");
  SetClipboardText(u"untouched");
  SetFocus(grid);
  Press(VK_RIGHT, VK_SHIFT);
  Press('C', VK_CONTROL);
  EXPECT_EQ(ClipboardText(), u"untouched");  // copying not allowed yet

  Send(grid, ZGM_ALLOWCOPY, 1);
  Press('C', VK_CONTROL);
  EXPECT_EQ(ClipboardText(), u"a\tb");
  ASSERT_TRUE(OpenClipboard(nullptr));
  const auto narrow = GetClipboardData(CF_TEXT);
  CloseClipboard();
  ASSERT_TRUE(narrow);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(narrow->data())), "a\tb");

  const Point from = CellCentre(2, 2), to = CellCentre(3, 3);  // a block dragged with the mouse
  headless::MouseDown(grid, from.x, from.y);
  headless::MouseMove(grid, to.x, to.y);
  headless::MouseUp(grid, to.x, to.y);
  headless::PumpMessages();
  Press('C', VK_CONTROL);
  EXPECT_EQ(ClipboardText(), u"4.5\t5.5\r\n6\t8.5");

  // Pasting fills editable cells from the current one, as far as the grid reaches.
  Send(grid, ZGM_SETCOLEDIT, 3, 0);
  SetClipboardText(u"x\t1e3\tlost\r\n-2.25\tw\r\n\r\n");
  Press('V', VK_CONTROL);
  EXPECT_DOUBLE_EQ(Model().CellAt(3, 2)->number, 6.0);  // pasting not allowed yet: nothing changed
  Send(grid, ZGM_ALLOWPASTE, 1);
  const Point at = CellCentre(3, 1);
  headless::Click(grid, at.x, at.y);
  Press('V', VK_CONTROL);
  const GridModel& m = Model();
  EXPECT_EQ(m.CellAt(3, 1)->text, "x");
  EXPECT_EQ(m.CellAt(3, 2)->kind, CellKind::Double);
  EXPECT_DOUBLE_EQ(m.CellAt(3, 2)->number, 1000.0);
  EXPECT_DOUBLE_EQ(m.CellAt(3, 3)->number, 8.5);  // read-only
  EXPECT_EQ(m.CellAt(4, 1)->text, "-2.25");       // a label cell takes the text as it is
  EXPECT_EQ(m.CellAt(4, 2)->text, "w");
  EXPECT_EQ(m.rows, 4);
  EXPECT_EQ(Notices().back().code, ZGN_PASTED);
}

TEST_F(GridTest, MouseAndKeysSelectAndTheViewFollowsTheCurrentCell) {
  FillOutline(100);
  PlainLayout();
  SetFocus(grid);
  headless::PumpMessages();
  const Point a = CellCentre(2, 3), b = CellCentre(4, 2);
  headless::Click(grid, a.x, a.y);
  headless::KeyDown(VK_SHIFT);
  headless::Click(grid, b.x, b.y);
  headless::KeyUp(VK_SHIFT);
  headless::PumpMessages();
  const GridModel& m = Model();
  EXPECT_EQ(std::pair(m.currentRow, m.currentColumn), std::pair(4, 2));
  EXPECT_EQ(std::pair(m.anchorRow, m.anchorColumn), std::pair(2, 3));
  EXPECT_TRUE(m.IsSelected(3, 2) && m.IsSelected(2, 3) && !m.IsSelected(1, 2) && !m.IsSelected(3, 1));

  Press(VK_END, VK_CONTROL);  // the last row comes into view
  EXPECT_EQ(m.currentRow, 100);
  EXPECT_EQ(m.currentColumn, 3);
  const int shown = (300 - 2 - 17 - 40) / 20;  // rows wholly shown: client height below the column titles
  EXPECT_EQ(m.topRow, 100 - shown);
  const Point wheelAt = CellCentre(2, 2);
  headless::Wheel(grid, wheelAt.x, wheelAt.y, 120);
  headless::PumpMessages();
  EXPECT_EQ(m.topRow, 100 - shown - 3);
  Press(VK_HOME, VK_CONTROL);
  EXPECT_EQ(m.topRow, 0);
  EXPECT_EQ(std::pair(m.currentRow, m.currentColumn), std::pair(1, 1));
  Press(VK_UP);  // stays in the grid
  EXPECT_EQ(m.currentRow, 1);
}

TEST_F(GridTest, PaintedCellsShowTheirColoursAndTheGridLines) {
  FillOutline();
  const HFONT font = CreateFont(-16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
  StyleLikeTheProgram(grid, 3, false, font);
  PlainLayout();
  Send(grid, ZGM_SETCOLOR, 72, 0xEBF2D1);
  Send(grid, ZGM_SETCELLBCOLOR, Send(grid, ZGM_GETCELLINDEX, 3, 2), 72);
  headless::PumpMessages();
  const GridModel& m = Model();
  const int w1 = m.columnWidths[1], w2 = m.columnWidths[2];
  HDC dc = GetDC(grid);
  auto at = [&dc](int x, int y) { return dc->GetPixel(x, y); };
  EXPECT_EQ(at(w1 + w2 / 2, 4), RGB(238, 122, 233));       // column titles: entry 52
  EXPECT_EQ(at(w1 + 3, 40 + 20 + 3), RGB(252, 230, 201));  // row 2, column 2: entry 32
  EXPECT_EQ(at(3, 40 + 20 + 3), RGB(202, 225, 255));       // column 1: entry 36
  EXPECT_EQ(at(w1 + 3, 40 + 40 + 3), RGB(209, 242, 235));  // the one highlighted cell: entry 72
  EXPECT_EQ(at(w1 - 1, 40 + 30), RGB(0, 100, 0));          // grid lines: entry 31
  EXPECT_EQ(at(w1 + 10, 40 + 40 - 1), RGB(0, 100, 0));
  EXPECT_EQ(at(w1 + w2 + m.columnWidths[3] + 20, 50), RGB(255, 255, 255));  // beyond the columns
  int textPixels = 0;                                                       // the purple text of "Rw1" in column 1
  for (int y = 60; y < 80; ++y)
    for (int x = 0; x < w1 - 1; ++x) textPixels += at(x, y) == RGB(148, 0, 211);
  EXPECT_GT(textPixels, 10);
  ReleaseDC(grid, dc);

  // A title font the caller has deleted is drawn as the grid's own font.
  DeleteObject(font);
  Send(grid, ZGM_SHOWTITLE, 1);
  headless::PumpMessages();
  dc = GetDC(grid);
  int titlePixels = 0;  // the navy text of "Demo_Title"
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 380; ++x) titlePixels += at(x, y) == RGB(0, 0, 128);
  EXPECT_GT(titlePixels, 10);
  ReleaseDC(grid, dc);
}

}  // namespace
}  // namespace zeegrid::testing
