// The standard controls headless: their messages, the notifications they
// send for user actions (and not for changes made in code), owner-draw.

#include <cstring>
#include <functional>
#include <tuple>

#include "core/model.h"
#include "core/surface.h"
#include "fixture.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "sys/clipboard.h"
#include "ui/imagelist.h"
#include "ui/standard_controls.h"

namespace os::testing {
namespace {

// A parent that records what its controls tell it.
struct Event {
  // Says which reading of the other fields applies, as each message fills them from different
  // places in ParentProc.
  UINT msg;
  int id;
  UINT code;  // notification code, or the owner-draw action / item id
  // Zero for WM_COMMAND. Owner-draw messages put the item id here, list view notifications the row
  // or, for a column click, the column, and scroll messages the high word of wParam, which is the
  // position for the thumb codes.
  int item;
};

// Shared by ParentProc, which is a plain function with no object to write to, and the tests, which
// read it back. SetUp empties it, so no test sees the events of the one before. The reference is
// to the live vector: handling a further message may grow it and invalidate iterators into it.
std::vector<Event>& Events() {
  static std::vector<Event> events;
  return events;
}
// An optional reply for the parent window. While it is empty, ParentProc falls through to
// DefWindowProc. Tests assign lambdas that capture their locals by reference, so it has to be
// emptied before a message can arrive after those locals are gone.
std::function<LRESULT(UINT, WPARAM, LPARAM)>& Answer() {
  static std::function<LRESULT(UINT, WPARAM, LPARAM)> answer;
  return answer;
}

// Records first and answers afterwards, so an event is in the list even when the reply refuses the
// change or destroys the control that sent it.
LRESULT ParentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_COMMAND: Events().push_back({m, LOWORD(w), HIWORD(w), 0}); break;
    case WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NMHDR*>(l);
      int item = 0;
      char16_t cls[32] = {};
      // Notification codes do not tell which structure lParam points to, so the sender's class
      // decides whether reading beyond the NMHDR is allowed.
      GetClassName(hdr->hwndFrom, cls, 32);
      const bool listView = std::u16string(cls) == WC_LISTVIEW;  // other controls' NM_CLICK is a bare header
      if (listView && (hdr->code == LVN_ITEMCHANGING || hdr->code == LVN_ITEMCHANGED || hdr->code == NM_CLICK))
        item = reinterpret_cast<const NMLISTVIEW*>(l)->iItem;
      // A column click concerns no row; its column is in iSubItem. The header test further down
      // finds it in Event::item.
      if (listView && hdr->code == LVN_COLUMNCLICK) item = reinterpret_cast<const NMLISTVIEW*>(l)->iSubItem;
      Events().push_back({m, static_cast<int>(hdr->idFrom), hdr->code, item});
      break;
    }
    case WM_DRAWITEM: {
      const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
      Events().push_back({m, static_cast<int>(dis->CtlID), dis->itemAction, static_cast<int>(dis->itemID)});
      break;
    }
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
      // The row height that the owner-drawn tests reckon with: a click at y 45 hits row 45 / 20 =
      // 2, and four dropped rows take 80 pixels.
      mis->itemHeight = 20;
      Events().push_back({m, static_cast<int>(mis->CtlID), 0, static_cast<int>(mis->itemID)});
      // Returns before Answer() is asked, so a test's reply cannot replace the measured height.
      return true;
    }
    case WM_HSCROLL:
    // The sender is in lParam for a scroll bar or trackbar control. The test of a window's own
    // bars compares message, code and position but not this id.
    case WM_VSCROLL: Events().push_back({m, GetDlgCtrlID(reinterpret_cast<HWND>(l)), LOWORD(w), HIWORD(w)}); break;
    default: break;
  }
  // A set reply takes over completely: its result goes back to the sender, and DefWindowProc runs
  // only if the reply calls it.
  if (Answer()) return Answer()(m, w, l);
  return DefWindowProc(h, m, w, l);
}

// Gives each test a parent window of 600 x 400 whose procedure records what the controls tell it.
// Tests make controls with Make, act on them by messages or headless input, pump, and compare the
// recorded events.
class Controls : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Emptied before the parent is created, so a test starts with nothing but what its own windows
    // cause.
    Events().clear();
    Answer() = nullptr;
    // A failure here ends SetUp before the parent exists, and GoogleTest then skips the test body,
    // so no test runs with a null parent for this reason.
    ASSERT_TRUE(RegisterStandardControls());
    WNDCLASS wc;
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = u"Parent";
    RegisterClass(&wc);
    parent = CreateWindow(u"Parent", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    // Comes before the base teardown: the test body's locals are already gone, and a message
    // handled from here on must not reach a lambda that refers to them.
    Answer() = nullptr;
    UiTest::TearDown();
  }
  // Each control gets the same corner, 10,10 in the parent, so several made in one test overlap.
  // The size defaults to 200 x 100, which shows five owner-drawn rows of 20 pixels.
  HWND Make(const char16_t* cls, DWORD style, int id, int w = 200, int h = 100) {
    return CreateWindow(cls, u"", WS_CHILD | WS_VISIBLE | style, 10, 10, w, h, parent, ChildId(id), nullptr, nullptr);
  }
  // Keeps the order and the duplicates, as many tests compare whole sequences. It filters by
  // message and not by control, so a test with several controls clears Events() between them.
  std::vector<UINT> Codes(UINT msg) const {
    std::vector<UINT> out;
    for (const Event& e : Events())
      if (e.msg == msg) out.push_back(e.code);
    return out;
  }
  HWND parent = nullptr;
};

TEST_F(Controls, ComboBoxSearchesByPrefixWithoutCaseKeepsItemDataAndNotifiesOnlyForTheUser) {
  HWND combo = Make(WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_SORT, 101);
  // Added out of order: CBS_SORT places them as angle 0, beam 1, Brace 2, Column 3, and the
  // indices below refer to that order.
  for (const char16_t* s : {u"beam", u"Column", u"angle", u"Brace"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  char16_t text[16];
  SendMessage(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(std::u16string(text), u"angle") << "sorted without regard to case";
  // A start of -1 searches from the first entry. "BR" passes angle and beam and meets Brace at 2.
  EXPECT_EQ(SendMessage(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"BR")), 2);
  // The search begins after the start index: from 2 it looks at Column (3), goes round to angle
  // (0) and stops at beam (1), before it would come back to Brace.
  EXPECT_EQ(SendMessage(combo, CB_FINDSTRING, 2, reinterpret_cast<LPARAM>(u"b")), 1) << "search wraps past the start";
  // The exact search wants the whole text, so "bea" does not match beam although the prefix search
  // would accept it.
  EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"bea")), CB_ERR);
  SendMessage(combo, CB_SETITEMDATA, 3, 77);
  EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 3, 0), 77);
  EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 9, 0), CB_ERR);

  EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 3, 0), 3);
  EXPECT_EQ(GetWindowTextString(combo), u"Column");
  // An index past the end reports an error and also clears the selection, which the next line
  // checks. The key presses below then start from no selection.
  EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 9, 0), CB_ERR);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_TRUE(Codes(WM_COMMAND).empty()) << "changes in code send nothing";

  SetFocus(combo);
  // Both keys count as user actions: Down goes from nothing to row 0, and B searches on from there
  // to beam at 1. Each sends one CBN_SELCHANGE, hence the two counted below.
  headless::KeyPress(VK_DOWN);
  headless::KeyPress('B');
  headless::PumpMessages();
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1) << "Down from no selection picks the first, B jumps to beam";
  std::vector<UINT> changes;
  for (const Event& e : Events())
    if (e.code == CBN_SELCHANGE) changes.push_back(e.code);
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(Controls, OwnerDrawnComboBoxDropsItsListInAWindowThatTakesClicksAndKeys) {
  HWND combo = Make(WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 105, 150, 200);
  for (const char16_t* s : {u"0", u"1", u"2", u"3"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessage(combo, CB_SETCURSEL, 1, 0);
  SetFocus(combo);
  // Asked afresh at each use, since the list window exists only while the list is dropped; a
  // handle kept from one opening would be stale at the next.
  const auto list = [combo] { return ui::FindControlAs<ui::ComboBox>(combo)->ListWindow(); };
  // Takes only whole-item draws, leaving out the redraws for a changed selection or focus, so the
  // result is the rows in the order they were painted.
  const auto drawnItems = [] {
    std::vector<int> drawn;
    for (const Event& e : Events())
      if (e.msg == WM_DRAWITEM && e.code == ODA_DRAWENTIRE) drawn.push_back(e.item);
    return drawn;
  };

  // Dropped, the list is an owned popup below the field, drawn by the owner
  // item by item, and holds the mouse.
  Events().clear();
  SendMessage(combo, CB_SHOWDROPDOWN, 1, 0);
  ASSERT_TRUE(list());
  Rect field, shown;
  GetWindowRect(combo, &field);
  GetWindowRect(list(), &shown);
  EXPECT_EQ(shown.left, field.left);
  // Index -1 asks for the height of the selection field and not of a list row. The list begins
  // where the field ends, which is that height plus 4 pixels.
  EXPECT_EQ(shown.top, field.top + static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, WPARAM(-1), 0)) + 4);
  // Four rows at the owner's 20 pixels, plus 2: 82 in all. The list is fitted to its entries and
  // does not fill the 200 pixels given to the control.
  EXPECT_EQ(shown.Height(), 4 * 20 + 2);
  EXPECT_EQ(GetCapture(), list());
  // Paints at once instead of waiting for the queue, so the WM_DRAWITEM events are recorded before
  // the next line reads them.
  UpdateWindow(list());
  EXPECT_EQ(drawnItems(), (std::vector<int>{0, 1, 2, 3}));
  // While the list is down the combo box asks for all keys; otherwise a dialog would take Enter
  // and Escape for its default and cancel buttons.
  EXPECT_EQ(SendMessage(combo, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);

  // Arrows move the highlight only; Enter picks it and closes the list.
  Events().clear();
  // The selection was set to 1, so two steps bring the highlight to 3. No WM_COMMAND may go out
  // until Enter.
  headless::KeyPress(VK_DOWN);
  headless::KeyPress(VK_DOWN);
  headless::PumpMessages();
  EXPECT_TRUE(Codes(WM_COMMAND).empty());
  headless::KeyPress(VK_RETURN);
  headless::PumpMessages();
  // The order matters to owners: the new selection is announced first, then that it was accepted,
  // then that the list has closed.
  EXPECT_EQ(Codes(WM_COMMAND), (std::vector<UINT>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 3);
  EXPECT_FALSE(list());
  EXPECT_FALSE(GetCapture());

  // Escape, or a press outside, closes it and changes nothing.
  for (bool byEscape : {true, false}) {
    SendMessage(combo, CB_SHOWDROPDOWN, 1, 0);
    ASSERT_TRUE(list());
    // Cleared after the opening, so the comparison sees only what the closing sends.
    Events().clear();
    if (byEscape) headless::KeyPress(VK_ESCAPE);
    else headless::Click(parent, 500, 300);
    headless::PumpMessages();
    // No CBN_SELCHANGE here: a cancelled list reports the cancel and the closing, and row 3 from
    // the earlier pick stays selected.
    EXPECT_EQ(Codes(WM_COMMAND), (std::vector<UINT>{CBN_SELENDCANCEL, CBN_CLOSEUP})) << byEscape;
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 3);
    EXPECT_FALSE(list());
  }

  // A press on the field opens it; the release there keeps it open; a click
  // on an entry picks that entry.
  headless::Click(combo, 20, 5);
  headless::PumpMessages();
  ASSERT_TRUE(list());
  // Drops what the press on the field caused, leaving the pick from the list to be compared alone.
  Events().clear();
  // y 30 lies in the middle of the second 20-pixel row, so entry 1 is picked.
  headless::Click(list(), 20, 20 + 10);
  headless::PumpMessages();
  EXPECT_EQ(Codes(WM_COMMAND), (std::vector<UINT>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_FALSE(list());
}

TEST_F(Controls, MouseGoesThroughLabelsGroupBoxesAndTheRoomBelowAComboField) {
  // Takes the parent's client coordinates, as the controls below are placed in them, and converts
  // them because WindowFromPoint works in screen coordinates.
  const auto at = [this](int x, int y) {
    Point p{x, y};
    ClientToScreen(parent, &p);
    return WindowFromPoint(p);
  };
  // Encloses the other three controls, from 10,10 to 310,210. Each point tested below lies inside
  // it, so a group box that caught the mouse would spoil the other cases too.
  HWND group = CreateWindow(WC_BUTTON, u"Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 10, 10, 300, 200, parent,
                            ChildId(201), nullptr, nullptr);
  HWND field = CreateWindow(WC_STATIC, u"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 20, 30, 100, 50, parent, ChildId(202),
                            nullptr, nullptr);
  HWND link = CreateWindow(WC_STATIC, u"link", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOTIFY, 20, 100, 100, 20, parent,
                           ChildId(203), nullptr, nullptr);
  // Its 150 pixels of height, y 30 to 180, include the room for the dropped list. 200,35 is in the
  // field at the top; 200,120 is inside the window's rectangle but below the field.
  HWND combo = CreateWindow(WC_COMBOBOX, u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 150, 30, 100, 150, parent,
                            ChildId(204), nullptr, nullptr);
  (void)group;
  (void)field;
  EXPECT_EQ(at(50, 50), parent) << "an owner-drawn static without SS_NOTIFY";
  EXPECT_EQ(at(200, 20), parent) << "a group box";
  EXPECT_EQ(at(50, 110), link) << "a static with SS_NOTIFY";
  EXPECT_EQ(at(200, 35), combo) << "a combo box's field";
  EXPECT_EQ(at(200, 120), parent) << "the room of its dropped list";
}

TEST_F(Controls, OwnerDrawnListBoxMeasuresFirstDrawsRowsAndRedrawsChangedSelections) {
  HWND list = Make(WC_LISTBOX, LBS_OWNERDRAWFIXED | LBS_NODATA | LBS_NOTIFY, 104);
  // An assertion and not an expectation, because front() on an empty vector is undefined. The
  // events come from the creation of the list, before it has any rows.
  ASSERT_FALSE(Events().empty());
  EXPECT_EQ(Events().front().msg, static_cast<UINT>(WM_MEASUREITEM));
  // LB_SETCOUNT is for lists without data: it gives the number of rows directly, with nothing
  // stored for them.
  SendMessage(list, LB_SETCOUNT, 3, 0);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 20) << "the owner's measure";
  Events().clear();
  UpdateWindow(list);
  std::vector<int> drawn;
  for (const Event& e : Events())
    if (e.msg == WM_DRAWITEM && e.code == ODA_DRAWENTIRE) drawn.push_back(e.item);
  EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2}));

  // Selects row 0 in code so that the click has an old selection to take away; only then do two
  // rows need a selection redraw.
  SendMessage(list, LB_SETCURSEL, 0, 0);
  Events().clear();
  headless::Click(list, 5, 45);  // row 2
  headless::PumpMessages();
  std::vector<std::pair<UINT, int>> draws;
  for (const Event& e : Events())
    if (e.msg == WM_DRAWITEM && e.code != ODA_DRAWENTIRE) draws.push_back({e.code, e.item});
  // Row 0 gets a focus redraw, then one as it loses the selection, and row 2 one as it gains it.
  // The changed rows are redrawn singly; row 1 is not touched.
  EXPECT_EQ(draws, (std::vector<std::pair<UINT, int>>{{ODA_FOCUS, 0}, {ODA_SELECT, 0}, {ODA_SELECT, 2}}));
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Codes(WM_COMMAND).back(), static_cast<UINT>(LBN_SELCHANGE));
  // The result packs the row into the low word and a flag into the high word: 0 for a point on a
  // row, 1 for one outside.
  EXPECT_EQ(SendMessage(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 45)), MAKELPARAM(2, 0));
  // Three rows end at y 60, so 95 is below them. The nearest row, 2, is still returned, with the
  // flag set.
  EXPECT_EQ(SendMessage(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 95)), MAKELPARAM(2, 1)) << "below the rows";
}

TEST_F(Controls, ListBoxKeyboardMovesScrollTheNewRowIntoView) {
  HWND list = Make(WC_LISTBOX, LBS_OWNERDRAWFIXED | LBS_NODATA | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 104);
  SendMessage(list, LB_SETCOUNT, 30, 0);  // 20-pixel rows, five in view
  SetFocus(list);
  SendMessage(list, LB_SETCURSEL, 0, 0);
  // Each move goes on from where the last one ended, and the list scrolls no further than needed.
  // Row 7 at the bottom of five needs top 3; End shows 25 to 29; six steps up from 29 reach 23,
  // above the top, which becomes the top itself. A changed entry shifts all that follow.
  const struct {
    UINT key;
    int times, row, top;
  } moves[] = {{VK_DOWN, 4, 4, 0}, {VK_DOWN, 3, 7, 3}, {VK_END, 1, 29, 25}, {VK_UP, 6, 23, 23}, {VK_HOME, 1, 0, 0}};
  for (const auto& m : moves) {
    for (int i = 0; i < m.times; ++i) headless::KeyPress(m.key);
    headless::PumpMessages();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), m.row) << m.key;
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), m.top) << m.key << " to row " << m.row;
  }
}

// The keys in lists of more than one selection, from row 1 selected by a
// click: a multiple-selection list moves its caret with the arrows and
// toggles with Space; an extended one selects the row reached, extends a
// range from the anchor with Shift, moves the caret alone with Ctrl and
// toggles with Ctrl+Space.
TEST_F(Controls, MultipleAndExtendedListBoxesMoveTheCaretAndSelectAsTheirKindHasIt) {
  // Each case runs on a new list of six rows, with row 1 selected and holding the caret. In the
  // second case two Downs bring the caret to 3, Space adds 3, End goes to 5 and Space adds 5: rows
  // 1, 3 and 5 are selected after two changes, as the caret moves alone do not count.
  const struct {
    DWORD style;
    std::vector<std::pair<std::vector<UINT>, UINT>> keys;  // the modifiers held, the key
    // In ascending order, as LB_GETSELITEMS delivers the rows, and not in the order they were
    // selected.
    std::vector<int> selected;
    // One notification is counted for each key that acts on the selection, not for each row:
    // Shift+End from row 1 adds four rows and sends one. Ctrl with an arrow moves only the caret
    // and sends none.
    int caret, changes;  // LBN_SELCHANGE sent for the keys
  } cases[] = {
      {LBS_MULTIPLESEL, {{{}, VK_DOWN}, {{}, VK_DOWN}}, {1}, 3, 0},
      {LBS_MULTIPLESEL, {{{}, VK_DOWN}, {{}, VK_DOWN}, {{}, VK_SPACE}, {{}, VK_END}, {{}, VK_SPACE}}, {1, 3, 5}, 5, 2},
      {LBS_MULTIPLESEL, {{{}, VK_SPACE}, {{}, VK_HOME}}, {}, 0, 1},
      {LBS_MULTIPLESEL, {{{VK_SHIFT}, VK_UP}}, {1}, 0, 0},
      {LBS_EXTENDEDSEL, {{{}, VK_DOWN}, {{}, VK_DOWN}}, {3}, 3, 2},
      {LBS_EXTENDEDSEL, {{{VK_SHIFT}, VK_DOWN}, {{VK_SHIFT}, VK_DOWN}, {{VK_SHIFT}, VK_DOWN}}, {1, 2, 3, 4}, 4, 3},
      {LBS_EXTENDEDSEL, {{{VK_SHIFT}, VK_DOWN}, {{VK_SHIFT}, VK_UP}, {{VK_SHIFT}, VK_UP}}, {0, 1}, 0, 3},
      {LBS_EXTENDEDSEL, {{{VK_SHIFT}, VK_END}}, {1, 2, 3, 4, 5}, 5, 1},
      {LBS_EXTENDEDSEL, {{{VK_CONTROL}, VK_DOWN}, {{VK_CONTROL}, VK_DOWN}, {{VK_CONTROL}, VK_SPACE}}, {1, 3}, 3, 1},
      // Shift after Ctrl+Space: the range from the row toggled on.
      {LBS_EXTENDEDSEL,
       {{{VK_CONTROL}, VK_DOWN}, {{VK_CONTROL}, VK_DOWN}, {{VK_CONTROL}, VK_SPACE}, {{VK_SHIFT}, VK_DOWN}},
       {3, 4},
       4,
       2},
      {LBS_EXTENDEDSEL, {{{VK_SHIFT}, VK_DOWN}, {{}, VK_UP}}, {1}, 1, 2},
  };
  for (const auto& c : cases) {
    // Names the style and the index of the case in a failure message. The index comes from the
    // element's address, so the loop variable has to stay a reference.
    SCOPED_TRACE(::testing::Message() << "style " << c.style << ", case " << (&c - cases));
    // LBS_NOTIFY is what makes the list send LBN_SELCHANGE to its parent at all. The 200 pixels
    // hold all six rows, so scrolling plays no part.
    HWND list = Make(WC_LISTBOX, c.style | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 104, 200, 200);
    for (const char16_t* row : {u"a", u"b", u"c", u"d", u"e", u"f"})
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    // These rows hold text and are 16 pixels high, unlike the owner-drawn 20; y 24 is the middle
    // of the second one.
    headless::Click(list, 5, 16 + 8);  // row 1
    headless::PumpMessages();
    ASSERT_EQ(SendMessage(list, LB_GETSEL, 1, 0), 1);
    // Removes the notifications of the preparing click, so that the number of changes belongs to
    // the keys alone.
    Events().clear();
    for (const auto& [held, key] : c.keys) {
      // The modifiers go down before the key and up after it, so each key is pressed with exactly
      // its own set held.
      for (UINT m : held) headless::KeyDown(m);
      headless::KeyPress(key);
      for (UINT m : held) headless::KeyUp(m);
      headless::PumpMessages();
    }
    // Room for all six rows first, then cut to the number the message returns, so that the vector
    // compares directly with the expected rows.
    std::vector<int> selected(6);
    selected.resize(
        static_cast<std::size_t>(SendMessage(list, LB_GETSELITEMS, 6, reinterpret_cast<LPARAM>(selected.data()))));
    EXPECT_EQ(selected, c.selected);
    EXPECT_EQ(SendMessage(list, LB_GETCARETINDEX, 0, 0), c.caret);
    // Compares against as many copies of LBN_SELCHANGE as the case expects, so a different code
    // among them fails as well as a wrong number.
    EXPECT_EQ(Codes(WM_COMMAND), std::vector<UINT>(static_cast<std::size_t>(c.changes), LBN_SELCHANGE));
    // The next case makes its list with the same id in the same place, so the old one has to go
    // first.
    DestroyWindow(list);
  }
}

TEST_F(Controls, ListBoxWithoutDataCountsAddedRowsAndKeepsNoData) {
  HWND list = Make(WC_LISTBOX, LBS_OWNERDRAWFIXED | LBS_NODATA | LBS_NOTIFY, 104);
  EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"row 0")), 0);
  // 77 is no usable string address: the list must count the row without reading lParam as text.
  EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, 77), 1);
  SendMessage(list, LB_SETCURSEL, 1, 0);
  EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 0, 0), 0) << "inserted in front of the selection";
  EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), 0), 3) << "-1 appends";
  // Refused without adding a row. The count below is therefore 4: two added, one inserted in front
  // and one appended.
  EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 9, 0), LB_ERR) << "past the end";
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 4);
  // The selection belongs to the row and not to the index: it was 1, and the insertion at 0 pushed
  // it to 2.
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2) << "the selected row moved down";
  Events().clear();
  // Four rows of 20 pixels fit into the list's 100, so each is painted and its index recorded.
  UpdateWindow(list);
  std::vector<int> drawn;
  for (const Event& e : Events())
    if (e.msg == WM_DRAWITEM && e.code == ODA_DRAWENTIRE) drawn.push_back(e.item);
  EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2, 3}));
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, 0), 0) << "counting starts again after a reset";
}

TEST_F(Controls, EditTextLimitLinesAndTyping) {
  HWND edit = Make(WC_EDIT, ES_AUTOHSCROLL, 102);
  SetWindowText(edit, u"12.5mm");
  EXPECT_EQ(Codes(WM_COMMAND), (std::vector<UINT>{EN_UPDATE, EN_CHANGE})) << "setting the text notifies at once";
  // Limits what the user types and what EM_REPLACESEL inserts: 8 characters for the whole text,
  // not for each insertion.
  SendMessage(edit, EM_LIMITTEXT, 8, 0);
  SetFocus(edit);
  // 0 to -1 selects everything, so the first typed letter replaces "12.5mm" instead of being added
  // to it.
  SendMessage(edit, EM_SETSEL, 0, -1);
  // Pressed without Shift, the keys give lower-case letters. Backspace then takes the c and leaves
  // "ab".
  for (UINT vk : {'A', 'B', 'C'}) headless::KeyPress(vk);
  headless::KeyPress(VK_BACK);
  headless::PumpMessages();
  EXPECT_EQ(GetWindowTextString(edit), u"ab");
  EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
  // The insertion point is after "ab", which leaves 8 - 2 = 6 characters of room: "012345" goes in
  // and the rest is dropped, which EN_MAXTEXT reports.
  SendMessage(edit, EM_REPLACESEL, true, reinterpret_cast<LPARAM>(u"0123456789"));
  EXPECT_EQ(GetWindowTextString(edit), u"ab012345") << "cut to the limit";
  EXPECT_EQ(Codes(WM_COMMAND).back(), static_cast<UINT>(EN_MAXTEXT));

  HWND memo = Make(WC_EDIT, ES_MULTILINE | ES_READONLY, 103);
  SetWindowText(memo, u"first\r\nsecond line\r\n");
  // The final CR LF opens a third line, which is empty.
  EXPECT_EQ(SendMessage(memo, EM_GETLINECOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessage(memo, EM_LINEINDEX, 1, 0), 7);
  // EM_LINELENGTH takes a character index and not a line number: 7 is the start of "second line",
  // which has 11 characters.
  EXPECT_EQ(SendMessage(memo, EM_LINELENGTH, 7, 0), 11);
  // EM_GETLINE reads the capacity of the buffer from its first element, so 7 is stored there
  // before the call. The line is cut to that many characters and gets no terminator, which is why
  // the text is compared by length.
  char16_t line[8] = {7};
  EXPECT_EQ(SendMessage(memo, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line)), 7);
  EXPECT_EQ(std::u16string(line, 7), u"second ");
  SetFocus(memo);
  headless::KeyPress('X');
  headless::PumpMessages();
  EXPECT_EQ(GetWindowTextString(memo), u"first\r\nsecond line\r\n") << "read-only edits take no typing";
}

// Keys held with another: down, the key pressed, up.
void Chord(UINT modifier, UINT vk) {
  // The modifier is held across the whole key press, and messages are pumped once, after it has
  // been released.
  headless::KeyDown(modifier);
  headless::KeyPress(vk);
  headless::KeyUp(modifier);
  headless::PumpMessages();
}

// Returns a marker in angle brackets when the clipboard cannot be opened or holds no text, so that
// a failed comparison shows which of the two it was.
std::u16string ClipboardText() {
  if (!OpenClipboard(nullptr)) return u"<closed>";
  const auto bytes = GetClipboardData(CF_UNICODETEXT);
  CloseClipboard();
  // Less than one character cannot hold even the terminator; without this check the subtraction
  // below would wrap round for an empty block.
  if (!bytes || bytes->size() < 2) return u"<none>";
  // The block includes the terminating null, which is not part of the text: "beam" takes 10 bytes,
  // and 10 / 2 - 1 gives 4 characters.
  return std::u16string(reinterpret_cast<const char16_t*>(bytes->data()), bytes->size() / 2 - 1);
}

// A failed ASSERT leaves this function but not the test that called it.
void SetClipboardText(std::u16string_view text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // A string_view need not end in a null, but CF_UNICODETEXT data must; the copy supplies one, and
  // the size given below counts it.
  const std::u16string copy(text);
  SetClipboardData(CF_UNICODETEXT, copy.c_str(), (copy.size() + 1) * 2);
  CloseClipboard();
}

TEST_F(Controls, EditClipboardKeysCopyCutPasteAndUndo) {
  HWND edit = Make(WC_EDIT, ES_AUTOHSCROLL, 102);
  SetWindowText(edit, u"beam 12");
  SetFocus(edit);
  SendMessage(edit, EM_SETSEL, 0, 4);
  Chord(VK_CONTROL, 'C');
  EXPECT_EQ(ClipboardText(), u"beam");
  EXPECT_EQ(GetWindowTextString(edit), u"beam 12");

  // Selects "12"; the space at index 4 stays, so the text after the cut is "beam " with its blank.
  SendMessage(edit, EM_SETSEL, 5, 7);
  Events().clear();
  Chord(VK_CONTROL, 'X');
  EXPECT_EQ(ClipboardText(), u"12");
  EXPECT_EQ(GetWindowTextString(edit), u"beam ");
  // A cut is one change and sends one pair, although it both copies and deletes.
  EXPECT_EQ(Codes(WM_COMMAND), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
  Chord(VK_CONTROL, 'Z');
  EXPECT_EQ(GetWindowTextString(edit), u"beam 12") << "Ctrl+Z undoes the cut";

  Chord(VK_CONTROL, 'A');
  // Shift+Delete, Shift+Insert and Ctrl+Insert are the older keys for cut, paste and copy; they
  // have to do the same as Ctrl with X, V and C.
  Chord(VK_SHIFT, VK_DELETE);
  EXPECT_EQ(ClipboardText(), u"beam 12");
  EXPECT_EQ(GetWindowTextString(edit), u"");
  SetClipboardText(u"column\r\nsecond line");
  Chord(VK_SHIFT, VK_INSERT);
  EXPECT_EQ(GetWindowTextString(edit), u"column") << "a single-line edit pastes the first line";
  SendMessage(edit, EM_SETSEL, 0, 3);
  Chord(VK_CONTROL, VK_INSERT);
  EXPECT_EQ(ClipboardText(), u"col");
  // An empty selection at the end only places the caret, so the paste adds to "column" and
  // replaces nothing.
  SendMessage(edit, EM_SETSEL, 6, 6);
  Chord(VK_CONTROL, 'V');
  EXPECT_EQ(GetWindowTextString(edit), u"columncol");

  HWND memo = Make(WC_EDIT, ES_MULTILINE, 103);
  SetFocus(memo);
  // A lone LF and a lone CR: each has to become a full CR LF, as the multi-line edit separates its
  // lines that way.
  SetClipboardText(u"a\nb\rc");
  Chord(VK_CONTROL, 'V');
  EXPECT_EQ(GetWindowTextString(memo), u"a\r\nb\r\nc") << "pasted lines end in CR LF";

  HWND fixed = Make(WC_EDIT, ES_READONLY, 104);
  // Read-only keeps the user from editing; the text can still be set in code.
  SetWindowText(fixed, u"fixed");
  SetFocus(fixed);
  Chord(VK_CONTROL, 'A');
  Chord(VK_CONTROL, 'X');
  Chord(VK_CONTROL, 'V');
  EXPECT_EQ(GetWindowTextString(fixed), u"fixed") << "a read-only edit neither cuts nor pastes";
  // The refused cut must leave the clipboard alone too, so the text from the step before is still
  // there.
  EXPECT_EQ(ClipboardText(), u"a\nb\rc");
  Chord(VK_CONTROL, 'C');
  EXPECT_EQ(ClipboardText(), u"fixed") << "but copies";
}

// Presses on a window's own scroll bars: a child 200 x 100 in its client area
// with both bars, range 0..99, page 20 (a 13-pixel thumb on a 66-pixel track).
TEST_F(Controls, WindowScrollBarsSendScrollCodesForArrowsTrackAndThumb) {
  // Made of the class "Parent", so ParentProc records what its own bars send. Bars 17 pixels thick
  // leave 200 x 100 of the 217 x 117.
  HWND view = CreateWindow(u"Parent", u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, 217, 117, parent,
                           ChildId(300), nullptr, nullptr);
  Rect client;
  GetClientRect(view, &client);
  ASSERT_EQ(client, (Rect{0, 0, 200, 100}));
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = 99;
  si.nPage = 20;
  si.nPos = 0;
  SetScrollInfo(view, SB_VERT, &si, false);
  SetScrollInfo(view, SB_HORZ, &si, false);
  headless::PumpMessages();
  // Reads and empties the list in one go, so each call returns what happened since the last.
  auto scrolls = [] {
    std::vector<std::pair<UINT, UINT>> out;
    for (const Event& e : Events())
      if (e.msg == WM_VSCROLL || e.msg == WM_HSCROLL) out.emplace_back(e.msg, e.code);
    Events().clear();
    return out;
  };
  // x 208 is 8 pixels into the vertical bar, past the client area's right edge at 200; y 5 is on
  // the upper arrow.
  Point screen{208, 5};
  ClientToScreen(view, &screen);
  EXPECT_EQ(SendMessage(view, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)), HTVSCROLL);

  // The bars as the view shows them: arrows, the track and the thumb (17..29).
  const std::vector<detail::FramePiece> pieces = detail::PaintFrame(view);
  // One piece for each bar, the vertical one first. The square where they would meet, from 200,100
  // to 217,117, belongs to neither.
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].rect, (Rect{200, 0, 217, 100}));
  EXPECT_EQ(pieces[1].rect, (Rect{0, 100, 200, 117}));
  const Surface& vertical = *pieces[0].pixels;
  EXPECT_NE(vertical.Get(8, 22), vertical.Get(8, 60)) << "the thumb stands out from the track";
  EXPECT_EQ(vertical.Get(8, 60), vertical.Get(8, 40));
  // Only the lowest colour byte is looked at; below half it counts as dark.
  EXPECT_LT(vertical.Get(8, 8) & 0xFF, 0x80u) << "the up arrow's glyph";

  struct Case {
    int x, y;
    UINT msg;
    UINT code;
  };
  // The arrows take 17 pixels at each end. In the vertical bar 60 is below the thumb, so it pages
  // down. The horizontal track has 200 - 34 = 166 pixels and a thumb of about 33 from 17 on, so
  // 150 is to its right.
  const Case cases[] = {
      {208, 5, WM_VSCROLL, SB_LINEUP},   {208, 95, WM_VSCROLL, SB_LINEDOWN}, {208, 60, WM_VSCROLL, SB_PAGEDOWN},
      {5, 108, WM_HSCROLL, SB_LINELEFT}, {150, 108, WM_HSCROLL, SB_PAGERIGHT},
  };
  for (const Case& c : cases) {
    Events().clear();
    headless::Click(view, c.x, c.y);
    headless::PumpMessages();
    EXPECT_EQ(scrolls(), (std::vector<std::pair<UINT, UINT>>{{c.msg, c.code}, {c.msg, SB_ENDSCROLL}}))
        << c.x << "," << c.y;
  }
  // 80 is the last position: 99 - 20 + 1. The thumb then lies 66 - 13 = 53 pixels down the track,
  // at 70 to 82, which makes a press at 20 a page up.
  SetScrollPos(view, SB_VERT, 80, false);
  headless::Click(view, 208, 20);
  headless::PumpMessages();
  EXPECT_EQ(scrolls(), (std::vector<std::pair<UINT, UINT>>{{WM_VSCROLL, SB_PAGEUP}, {WM_VSCROLL, SB_ENDSCROLL}}))
      << "the thumb at the end leaves the track above it";
  // The steps below count on the thumb being at 17 to 29 again.
  SetScrollPos(view, SB_VERT, 0, false);

  // Held on an arrow: the code again after the delay, then at the repeat rate.
  int idle = 0;
  // Acts while PumpMessages has nothing left to handle: 400 ms pass for the first repeat, 50 more
  // for the second, then the button is released. Returning false at last lets the pump end. The
  // three SB_LINEDOWN are the press and these two repeats.
  headless::SetIdleHandler([&] {
    ++idle;
    if (idle == 1) headless::AdvanceClock(400);
    else if (idle == 2) headless::AdvanceClock(50);
    else if (idle == 3) headless::MouseUp(view, 208, 95);
    else return false;
    return true;
  });
  headless::MouseDown(view, 208, 95);
  headless::PumpMessages();
  // The handler refers to the local idle, so it must not stay installed past its use.
  headless::SetIdleHandler(nullptr);
  EXPECT_EQ(scrolls(), (std::vector<std::pair<UINT, UINT>>{
                           {WM_VSCROLL, SB_LINEDOWN}, {WM_VSCROLL, SB_LINEDOWN}, {WM_VSCROLL, SB_LINEDOWN},
                           {WM_VSCROLL, SB_ENDSCROLL}}));
  // The bar holds the mouse while it is pressed and has to give it back on release.
  EXPECT_EQ(GetCapture(), nullptr);

  // Dragging the thumb (at 17..29) by 26 pixels, then far past the end; the
  // thumb is drawn where it is dragged.
  const std::uint32_t track = vertical.Get(8, 60), thumbLook = vertical.Get(8, 22);
  std::uint32_t draggedAt48 = 0, draggedAt22 = 0;
  idle = 0;
  headless::SetIdleHandler([&] {
    ++idle;
    if (idle == 1) {
      // From 20 to 46 is 26 pixels of the 53 the thumb can travel: 26 / 53 x 80 is 39.2, so
      // position 39 is reported.
      headless::MouseMove(view, 208, 46);
    } else if (idle == 2) {
      // Painted while the button is still down, before the second move, to see the thumb at the
      // dragged place. 48 has to look like thumb now and 22 like track.
      const std::vector<detail::FramePiece> dragged = detail::PaintFrame(view);
      draggedAt48 = dragged[0].pixels->Get(8, 48);
      draggedAt22 = dragged[0].pixels->Get(8, 22);
      // Far below the bar: the position stops at 80, the last one, and does not go on to nMax.
      headless::MouseMove(view, 208, 300);
    }
    else if (idle == 3) headless::MouseUp(view, 208, 300);
    else return false;
    return true;
  });
  headless::MouseDown(view, 208, 20);
  headless::PumpMessages();
  headless::SetIdleHandler(nullptr);
  std::vector<std::pair<UINT, int>> thumb;
  for (const Event& e : Events())
    if (e.msg == WM_VSCROLL) thumb.emplace_back(e.code, e.item);
  // Each move sends a track code, and the release sends the final position and the end code. The
  // end code carries no position.
  EXPECT_EQ(thumb, (std::vector<std::pair<UINT, int>>{
                       {SB_THUMBTRACK, 39}, {SB_THUMBTRACK, 80}, {SB_THUMBPOSITION, 80}, {SB_ENDSCROLL, 0}}));
  EXPECT_EQ(draggedAt48, thumbLook) << "the thumb at track position 39 covers 42..54";
  EXPECT_EQ(draggedAt22, track);
  SCROLLINFO t;
  t.fMask = SIF_TRACKPOS | SIF_POS;
  GetScrollInfo(view, SB_VERT, &t);
  EXPECT_EQ(t.nTrackPos, 80);
  // The view only records the codes and sets nothing, so nPos stays 0 while nTrackPos keeps the
  // dragged 80.
  EXPECT_EQ(GetScrollPos(view, SB_VERT), 0) << "the window moves its bar itself";
}

// What a tree view tells its parent.
struct TreeEvent {
  UINT code;
  // How the selection or expansion came about. Zero for TVN_KEYDOWN, whose structure has no such
  // field.
  UINT action;
  LPARAM param;  // itemNew's data, or itemOld's for TVN_DELETEITEM, or the key of TVN_KEYDOWN
  // Lets whole logs be compared in one expectation, with order and number included.
  bool operator==(const TreeEvent&) const = default;
};

// Inserts an item and returns its handle. A null parent means the top level, just as TVI_ROOT
// does; the test uses both.
HTREEITEM InsertTreeItem(HWND tree, HTREEITEM parent, HTREEITEM after, const char16_t* text, LPARAM data) {
  TVINSERTSTRUCT in;
  in.hParent = parent;
  in.hInsertAfter = after;
  in.item.mask = TVIF_TEXT | TVIF_PARAM;
  // pszText is not const because the same structure also receives text in queries; for an
  // insertion it is the source.
  in.item.pszText = const_cast<char16_t*>(text);
  in.item.lParam = data;
  return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&in)));
}

TEST_F(Controls, TreeViewItemsSelectionExpansionKeysAndDeletion) {
  std::vector<TreeEvent> log;
  bool refuse = false;
  // Logs the notifications of interest with the data of their item, which serves as its name in
  // the comparisons. Other notifications are answered with 0, which permits them.
  Answer() = [&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_NOTIFY) {
      const auto* hdr = reinterpret_cast<const NMHDR*>(l);
      // Handled apart because a key notification comes with NMTVKEYDOWN, in which the fields of
      // NMTREEVIEW do not exist.
      if (hdr->code == TVN_KEYDOWN) {
        log.push_back({hdr->code, 0, reinterpret_cast<const NMTVKEYDOWN*>(l)->wVKey});
      } else if (hdr->code == TVN_SELCHANGING || hdr->code == TVN_SELCHANGED || hdr->code == TVN_ITEMEXPANDING ||
                 hdr->code == TVN_ITEMEXPANDED || hdr->code == TVN_DELETEITEM) {
        const auto* nm = reinterpret_cast<const NMTREEVIEW*>(l);
        log.push_back({hdr->code, nm->action, hdr->code == TVN_DELETEITEM ? nm->itemOld.lParam : nm->itemNew.lParam});
        // A nonzero answer to TVN_SELCHANGING forbids the change. The attempt has been logged by
        // then, but no TVN_SELCHANGED follows.
        if (hdr->code == TVN_SELCHANGING && refuse) return 1;
      }
      return 0;
    }
    return DefWindowProc(parent, m, w, l);
  };
  HWND tree = Make(WC_TREEVIEW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_TABSTOP, 101);
  const HTREEITEM file = InsertTreeItem(tree, TVI_ROOT, TVI_LAST, u"File", 1000);
  const HTREEITEM colors = InsertTreeItem(tree, nullptr, TVI_LAST, u"Colors", 2000);
  // Inserted before "backup" to make the sorting visible. By plain character codes the capital P
  // would come first; without regard to case b does.
  const HTREEITEM paths = InsertTreeItem(tree, file, TVI_SORT, u"Paths", 1001);
  const HTREEITEM backup = InsertTreeItem(tree, file, TVI_SORT, u"backup", 1002);
  ASSERT_TRUE(file && colors && paths && backup);
  EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 4);
  auto next = [tree](WPARAM how, HTREEITEM item) {
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
  };
  EXPECT_EQ(next(TVGN_ROOT, nullptr), file);
  EXPECT_EQ(next(TVGN_CHILD, file), backup) << "sorted without regard to case";
  EXPECT_EQ(next(TVGN_NEXT, backup), paths);
  EXPECT_EQ(next(TVGN_PARENT, paths), file);
  EXPECT_EQ(next(TVGN_NEXTVISIBLE, file), colors) << "the children of a collapsed item are not shown";
  EXPECT_EQ(next(TVGN_CARET, nullptr), nullptr);
  char16_t text[4];
  TVITEM item;
  item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
  item.hItem = colors;
  item.pszText = text;
  // Counts the terminator, so "Colors" is cut to three letters.
  item.cchTextMax = 4;
  ASSERT_TRUE(SendMessage(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(std::u16string(text), u"Col");
  EXPECT_EQ(item.lParam, 2000);
  EXPECT_EQ(item.cChildren, 0);

  // Selection in code is reported too, and a refusal keeps the old item.
  EXPECT_TRUE(SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(colors)));
  EXPECT_EQ(log, (std::vector<TreeEvent>{{TVN_SELCHANGING, TVC_UNKNOWN, 2000}, {TVN_SELCHANGED, TVC_UNKNOWN, 2000}}));
  log.clear();
  refuse = true;
  EXPECT_FALSE(SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(file)));
  EXPECT_EQ(next(TVGN_CARET, nullptr), colors);
  refuse = false;
  log.clear();

  // Rows are 18 pixels; with lines at the root the button of "File" is at x 10.
  headless::Click(tree, 30, 9);
  // The button expands the item and leaves the selection alone, so the log has one selection pair
  // from the first click and one expansion pair from this one.
  headless::Click(tree, 10, 9);
  headless::PumpMessages();
  EXPECT_EQ(log, (std::vector<TreeEvent>{{TVN_SELCHANGING, TVC_BYMOUSE, 1000}, {TVN_SELCHANGED, TVC_BYMOUSE, 1000},
                                         {TVN_ITEMEXPANDING, TVE_EXPAND, 1000}, {TVN_ITEMEXPANDED, TVE_EXPAND, 1000}}));
  EXPECT_EQ(SendMessage(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(file), TVIS_EXPANDED | TVIS_SELECTED),
            static_cast<LRESULT>(TVIS_EXPANDED | TVIS_SELECTED));
  TVHITTESTINFO hit;
  // y 27 is in the second row, 18 to 35, which "File" opened for its first child.
  hit.pt = Point{40, 18 + 9};
  EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))), backup);
  EXPECT_EQ(hit.flags, TVHT_ONITEMLABEL);
  Rect r;
  std::memcpy(static_cast<void*>(&r), &paths, sizeof paths);  // the handle in the first bytes
  ASSERT_TRUE(SendMessage(tree, TVM_GETITEMRECT, true, reinterpret_cast<LPARAM>(&r)));
  // Third row: "File", "backup", then "Paths", so 2 x 18.
  EXPECT_EQ(r.top, 36);
  EXPECT_EQ(r.left, 38) << "one indent for the root lines and one for the depth";

  log.clear();
  // Moves from "File" to the row below, "backup" with data 1002. F1 does nothing in the tree but
  // is reported as well.
  headless::KeyPress(VK_DOWN);
  headless::KeyPress(VK_F1);
  headless::PumpMessages();
  // The key is reported before the selection change it causes.
  EXPECT_EQ(log, (std::vector<TreeEvent>{{TVN_KEYDOWN, 0, VK_DOWN}, {TVN_SELCHANGING, TVC_BYKEYBOARD, 1002},
                                         {TVN_SELCHANGED, TVC_BYKEYBOARD, 1002}, {TVN_KEYDOWN, 0, VK_F1}}));

  // Deleting the selected item selects its next sibling first.
  log.clear();
  EXPECT_TRUE(SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(backup)));
  EXPECT_EQ(log, (std::vector<TreeEvent>{{TVN_SELCHANGING, TVC_UNKNOWN, 1001}, {TVN_SELCHANGED, TVC_UNKNOWN, 1001},
                                         {TVN_DELETEITEM, 0, 1002}}));
  // Deleting a parent over the selection moves it once, to the parent's next sibling.
  log.clear();
  EXPECT_TRUE(SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(file)));
  EXPECT_EQ(log, (std::vector<TreeEvent>{{TVN_SELCHANGING, TVC_UNKNOWN, 2000}, {TVN_SELCHANGED, TVC_UNKNOWN, 2000},
                                         {TVN_DELETEITEM, 0, 1001}, {TVN_DELETEITEM, 0, 1000}}))
      << "children before their parents";
  // The handle outlives its item here; the tree has to recognise that and refuse it.
  EXPECT_FALSE(SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(file))) << "a deleted item";
  InsertTreeItem(tree, colors, TVI_LAST, u"Pens", 2001);
  log.clear();
  // TVI_ROOT stands for the whole content. "Colors" was selected, but there is nothing left to
  // move the selection to.
  EXPECT_TRUE(SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
  EXPECT_EQ(log, (std::vector<TreeEvent>{{TVN_DELETEITEM, 0, 2001}, {TVN_DELETEITEM, 0, 2000}}))
      << "no selection change when all go";
  EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(next(TVGN_CARET, nullptr), nullptr);
  EXPECT_FALSE(SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(file))) << "a deleted item";
  // The lambda refers to log and refuse, which end with this test.
  Answer() = nullptr;
}

// The SCROLLBAR control takes presses as a window's bar does and tells its parent.
TEST_F(Controls, ScrollBarControlTracksArrowsAndThumbForItsParent) {
  // 17 x 100, the same measures as the vertical bar in the test before, so the same thumb, 17 to
  // 29, and the same drag arithmetic apply.
  HWND bar = Make(WC_SCROLLBAR, SBS_VERT, 400, 17, 100);
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMax = 99;
  si.nPage = 20;
  SendMessage(bar, SBM_SETSCROLLINFO, true, reinterpret_cast<LPARAM>(&si));
  headless::PumpMessages();
  HDC dc = GetDC(bar);
  EXPECT_NE(dc->GetPixel(8, 22), dc->GetPixel(8, 60)) << "the thumb (17..29) is drawn on the track";
  ReleaseDC(bar, dc);

  Events().clear();
  headless::Click(bar, 8, 95);
  headless::PumpMessages();
  int idle = 0;
  // Drags the thumb by 26 pixels and releases it there, which gives position 39 for both the track
  // and the final code.
  headless::SetIdleHandler([&] {
    ++idle;
    if (idle == 1) headless::MouseMove(bar, 8, 46);
    else if (idle == 2) headless::MouseUp(bar, 8, 46);
    else return false;
    return true;
  });
  headless::MouseDown(bar, 8, 20);
  headless::PumpMessages();
  headless::SetIdleHandler(nullptr);
  std::vector<std::tuple<int, UINT, int>> scrolls;
  // The position means something only with the thumb codes, so it is set to 0 for the others and
  // cannot decide the comparison.
  for (const Event& e : Events())
    if (e.msg == WM_VSCROLL) scrolls.emplace_back(e.id, e.code, e.code == SB_ENDSCROLL || e.code == SB_LINEDOWN ? 0 : e.item);
  EXPECT_EQ(scrolls, (std::vector<std::tuple<int, UINT, int>>{{400, SB_LINEDOWN, 0}, {400, SB_ENDSCROLL, 0},
                                                               {400, SB_THUMBTRACK, 39}, {400, SB_THUMBPOSITION, 39},
                                                               {400, SB_ENDSCROLL, 0}}));
}

TEST_F(Controls, AutoRadioButtonsClearOnlyTheirGroup) {
  // WS_GROUP starts a group that runs up to the next control with that style: 201 and 202 are one,
  // 203 begins another.
  HWND a = Make(WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, 201);
  HWND b = Make(WC_BUTTON, BS_AUTORADIOBUTTON, 202);
  HWND c = Make(WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, 203);
  // Checked in code, which sends nothing; the single BN_CLICKED at the end therefore comes from
  // the click on b.
  SendMessage(a, BM_SETCHECK, BST_CHECKED, 0);
  SendMessage(c, BM_SETCHECK, BST_CHECKED, 0);
  headless::Click(b, 2, 2);
  headless::PumpMessages();
  EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED)) << "another group";
  EXPECT_EQ(Codes(WM_COMMAND), (std::vector<UINT>{BN_CLICKED}));
}

TEST_F(Controls, ListViewColumnsItemsCheckBoxesAndRefusedChanges) {
  HWND lv = Make(WC_LISTVIEW, LVS_REPORT | LVS_SINGLESEL, 105, 300, 200);
  SendMessage(lv, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  for (int c = 0; c < 2; ++c) {
    LVCOLUMN col;
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.cx = 100;
    col.pszText = const_cast<char16_t*>(c ? u"Size" : u"Name");
    EXPECT_EQ(SendMessage(lv, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col)), c);
  }
  for (int i = 0; i < 3; ++i) {
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = i;
    // 30, 20, 10: falling data for rising rows, so the sort by data below has to turn the order
    // round.
    item.lParam = 30 - i * 10;
    const std::u16string name = u"row" + std::u16string(1, static_cast<char16_t>(u'0' + i));
    item.pszText = const_cast<char16_t*>(name.c_str());
    SendMessage(lv, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    // The same structure is used again for the second column's text; the first column's name has
    // been handed over by then.
    item.iSubItem = 1;
    item.pszText = const_cast<char16_t*>(u"IPE 200");
    SendMessage(lv, LVM_SETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
  EXPECT_EQ(SendMessage(lv, LVM_GETITEMCOUNT, 0, 0), 3);
  HWND header = reinterpret_cast<HWND>(SendMessage(lv, LVM_GETHEADER, 0, 0));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), 2);

  // Row 1 starts 20 (header) + 17 pixels down; its check box is at the left.
  LVHITTESTINFO hit;
  // Columns are 100 wide, so x 150 is in column 1; y 42 less the header's 20 is 22, which is in
  // the second 17-pixel row.
  hit.pt = Point{150, 20 + 17 + 5};
  EXPECT_EQ(SendMessage(lv, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
  EXPECT_EQ(hit.iSubItem, 1);
  Events().clear();
  headless::Click(lv, 5, 20 + 17 + 5);
  headless::PumpMessages();
  // The check mark is kept as a state image: 1 is unchecked, 2 is checked.
  EXPECT_EQ(SendMessage(lv, LVM_GETITEMSTATE, 1, LVIS_STATEIMAGEMASK), static_cast<LRESULT>(INDEXTOSTATEIMAGEMASK(2)));
  EXPECT_EQ(SendMessage(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
  // One click changes two things, the check mark and the selection, and each asks first and
  // reports afterwards. NM_CLICK comes last.
  EXPECT_EQ(Codes(WM_NOTIFY), (std::vector<UINT>{LVN_ITEMCHANGING, LVN_ITEMCHANGED, LVN_ITEMCHANGING, LVN_ITEMCHANGED, NM_CLICK}));

  // A parent answering LVN_ITEMCHANGING with true keeps the state.
  Answer() = [](UINT m, WPARAM, LPARAM l) -> LRESULT {
    return m == WM_NOTIFY && reinterpret_cast<const NMHDR*>(l)->code == LVN_ITEMCHANGING;
  };
  LVITEM state;
  state.stateMask = LVIS_SELECTED;
  state.state = LVIS_SELECTED;
  EXPECT_FALSE(SendMessage(lv, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&state)));
  // Row 1 from the click is still the one selected; row 2 was refused.
  EXPECT_EQ(SendMessage(lv, LVM_GETSELECTEDCOUNT, 0, 0), 1);
  Answer() = nullptr;

  // The plus turns the lambda into a plain function pointer, which can travel in an LPARAM.
  // Sorting by data 10, 20, 30 brings "row2" to the top.
  SendMessage(lv, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(+[](LPARAM a, LPARAM b, LPARAM) { return static_cast<int>(a - b); }));
  char16_t text[8];
  LVITEM get;
  get.pszText = text;
  get.cchTextMax = 8;
  SendMessage(lv, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&get));
  EXPECT_EQ(std::u16string(text), u"row2");
  Events().clear();
  headless::Click(header, 150, 5);
  headless::PumpMessages();
  EXPECT_EQ(Codes(WM_NOTIFY), (std::vector<UINT>{LVN_COLUMNCLICK}));
}

// The heading of a sort column: text, format and a bitmap on its right.
TEST_F(Controls, ListViewHeaderItemsKeepTheirFormatAndShowTheirBitmap) {
  HWND list = Make(WC_LISTVIEW, LVS_REPORT | LVS_OWNERDRAWFIXED, 110, 300, 100);
  LVCOLUMN col;
  col.mask = LVCF_TEXT | LVCF_WIDTH;
  col.cx = 150;
  col.pszText = const_cast<char16_t*>(u"Name");
  SendMessage(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
  HWND header = reinterpret_cast<HWND>(SendMessage(list, LVM_GETHEADER, 0, 0));
  ASSERT_NE(header, nullptr);
  // An 8 x 8 red sort image.
  HDC screen = GetDC(nullptr);
  HBITMAP arrow = CreateCompatibleBitmap(screen, 8, 8);
  // The screen's DC is needed just for the bitmap's format.
  ReleaseDC(nullptr, screen);
  HDC paint = CreateCompatibleDC(nullptr);
  HGDIOBJ old = paint->SelectObject(arrow);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const Rect all{0, 0, 8, 8};
  paint->FillRect(&all, red);
  // A bitmap can be selected into one DC at a time, so the arrow is taken out of this one before
  // the header is given it to draw.
  paint->SelectObject(old);
  DeleteDC(paint);
  DeleteObject(red);

  HDITEM item;
  item.mask = HDI_FORMAT | HDI_BITMAP;
  item.fmt = HDF_STRING | HDF_BITMAP | HDF_BITMAP_ON_RIGHT;
  item.hbm = arrow;
  ASSERT_TRUE(SendMessage(header, HDM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  HDITEM back;
  char16_t text[8];
  back.mask = HDI_FORMAT | HDI_BITMAP | HDI_TEXT | HDI_WIDTH;
  back.pszText = text;
  back.cchTextMax = 8;
  ASSERT_TRUE(SendMessage(header, HDM_GETITEMW, 0, reinterpret_cast<LPARAM>(&back)));
  EXPECT_EQ(back.fmt, HDF_STRING | HDF_BITMAP | HDF_BITMAP_ON_RIGHT);
  EXPECT_EQ(back.hbm, arrow);
  EXPECT_EQ(back.cxy, 150);
  EXPECT_EQ(std::u16string(text), u"Name");
  // The list has one column, so index 3 must be refused.
  EXPECT_FALSE(SendMessage(header, HDM_SETITEMW, 3, reinterpret_cast<LPARAM>(&item))) << "no such column";

  // Lets the header paint itself before its pixels are read.
  headless::PumpMessages();
  HDC dc = GetDC(header);
  // 1000 is beyond every x looked at, so the first red pixel found replaces it.
  int redPixels = 0, firstRed = 1000;
  // One scan line at y 10, halfway down the 20-pixel header, crosses the image once: 8 red pixels
  // if it is drawn whole and unscaled.
  for (int x = 0; x < 150; ++x)
    if (dc->GetPixel(x, 10) == RGB(255, 0, 0)) {
      ++redPixels;
      firstRed = std::min(firstRed, x);
    }
  ReleaseDC(header, dc);
  EXPECT_EQ(redPixels, 8);
  EXPECT_GT(firstRed, 20) << "after the text";
  // The heading lets go of the bitmap, and then the list is destroyed, before the bitmap itself is
  // deleted.
  item.mask = HDI_FORMAT;
  item.fmt = HDF_STRING;
  SendMessage(header, HDM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  DestroyWindow(list);
  DeleteObject(arrow);
}

// Columns wider than the list: the horizontal bar appears, and the rows,
// their hit tests and the header follow it; wide enough, the bar goes.
TEST_F(Controls, ListViewColumnsPastItsEdgeScrollWithAHorizontalBar) {
  // The columns will take 3 x 150 = 450 pixels in a list 300 wide.
  HWND list = Make(WC_LISTVIEW, LVS_REPORT | LVS_OWNERDRAWFIXED, 111, 300, 100);
  for (int c = 0; c < 3; ++c) {
    LVCOLUMN col;
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.cx = 150;
    col.pszText = const_cast<char16_t*>(u"Heading");
    SendMessage(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
  }
  LVITEM item;
  item.mask = LVIF_TEXT;
  item.iItem = 0;
  item.pszText = const_cast<char16_t*>(u"row");
  SendMessage(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  HWND header = reinterpret_cast<HWND>(SendMessage(list, LVM_GETHEADER, 0, 0));
  ASSERT_NE(header, nullptr);
  ASSERT_TRUE(GetWindowLongPtr(list, GWL_STYLE) & WS_HSCROLL);
  SCROLLINFO bar;
  bar.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(list, SB_HORZ, &bar));
  // The range runs from 0 to the last pixel, 450 - 1, and the page is the visible width.
  EXPECT_EQ(bar.nMax, 449);
  EXPECT_EQ(bar.nPage, 300u);

  // A page to the right shows the last column at the left edge's 150.
  SendMessage(list, WM_HSCROLL, SB_PAGERIGHT, 0);
  // LVM_GETSUBITEMRECT takes its input in the rectangle it fills: the column in top and the part
  // wanted in left.
  const auto subItemLeft = [list](int sub) {
    Rect r;
    r.top = sub;
    r.left = LVIR_LABEL;
    SendMessage(list, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r.left;
  };
  // A page would be 300, but the scroll ends at 450 - 300 = 150. Column 2 starts at 300 and is
  // thus seen at 150, column 0 at -150.
  EXPECT_EQ(subItemLeft(2), 150);
  EXPECT_EQ(subItemLeft(0), -150);
  GetScrollInfo(list, SB_HORZ, &bar);
  EXPECT_EQ(bar.nPos, 150);
  LVHITTESTINFO hit;
  // Scrolled by 150, x 10 is the columns' 160 and falls into column 1, though column 0 starts the
  // row.
  hit.pt = Point{10, 20 + 5};
  EXPECT_EQ(SendMessage(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 0);
  EXPECT_EQ(hit.iSubItem, 1);
  Rect heading;
  SendMessage(header, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&heading));
  EXPECT_EQ(heading.left, 150);
  Events().clear();
  headless::Click(header, 160, 5);
  headless::PumpMessages();
  // Asserted, so that the search below is sure to find an entry to read.
  ASSERT_EQ(Codes(WM_NOTIFY), (std::vector<UINT>{LVN_COLUMNCLICK}));
  const auto notice = std::find_if(Events().begin(), Events().end(), [](const Event& e) { return e.msg == WM_NOTIFY; });
  EXPECT_EQ(notice->item, 2) << "the column under the press";
  // Further right than the columns reach stays at their end.
  SendMessage(list, WM_HSCROLL, SB_RIGHT, 0);
  EXPECT_EQ(subItemLeft(2), 150);

  // 500 pixels hold all 450, so the bar goes and the scroll offset with it: column 2 is back at
  // its own 300.
  MoveWindow(list, 10, 10, 500, 100, true);
  EXPECT_FALSE(GetWindowLongPtr(list, GWL_STYLE) & WS_HSCROLL);
  EXPECT_EQ(subItemLeft(2), 300);
  DestroyWindow(list);
}

TEST_F(Controls, TabTrackbarUpDownAndProgress) {
  HWND tab = Make(WC_TABCONTROL, 0, 106, 300, 100);
  for (const char16_t* t : {u"General", u"Lines", u"Text"}) {
    TCITEM item;
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char16_t*>(t);
    // An index past the end appends, so the tabs keep the order of the loop.
    SendMessage(tab, TCM_INSERTITEMW, 9, reinterpret_cast<LPARAM>(&item));
  }
  SendMessage(tab, TCM_SETCURSEL, 1, 0);
  EXPECT_TRUE(Codes(WM_NOTIFY).empty());
  Rect third;
  SendMessage(tab, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&third));
  // Clicks 2 pixels inside the rectangle the control reports, as a tab's width depends on its
  // text.
  headless::Click(tab, third.left + 2, third.top + 2);
  headless::PumpMessages();
  EXPECT_EQ(SendMessage(tab, TCM_GETCURSEL, 0, 0), 2);
  // Asks the parent before the change and tells it afterwards; the TCM_SETCURSEL above sent
  // neither.
  EXPECT_EQ(Codes(WM_NOTIFY), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
  Events().clear();

  HWND track = Make(TRACKBAR_CLASS, 0, 103, 200, 30);
  // The low word is the lower end and the high word the upper, so 2 to 15.
  SendMessage(track, TBM_SETRANGE, true, MAKELPARAM(2, 15));
  SendMessage(track, TBM_SETPOS, true, 40);
  EXPECT_EQ(SendMessage(track, TBM_GETPOS, 0, 0), 15) << "kept inside the range";
  SetFocus(track);
  headless::KeyPress(VK_LEFT);
  headless::PumpMessages();
  EXPECT_EQ(SendMessage(track, TBM_GETPOS, 0, 0), 14);
  // A single key press runs through the same codes as a whole drag: moving, final position, end.
  EXPECT_EQ(Codes(WM_HSCROLL), (std::vector<UINT>{TB_THUMBTRACK, TB_THUMBPOSITION, TB_ENDTRACK}));
  EXPECT_EQ(Codes(WM_NOTIFY), (std::vector<UINT>{NM_RELEASEDCAPTURE}));
  Events().clear();

  HWND buddy = Make(WC_EDIT, 0, 107, 60, 20);
  // UDS_SETBUDDYINT makes the control write its position into the edit; UDS_WRAP carries it from 3
  // on to 1 instead of stopping.
  HWND spin = Make(UPDOWN_CLASS, UDS_SETBUDDYINT | UDS_WRAP, 108, 16, 20);
  SendMessage(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
  SendMessage(spin, UDM_SETRANGE32, 1, 3);
  SendMessage(spin, UDM_SETPOS32, 0, 3);
  EXPECT_EQ(GetWindowTextString(buddy), u"3");
  headless::Click(spin, 8, 2);  // upper half: up
  headless::PumpMessages();
  EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), 1) << "wraps past the top";
  EXPECT_EQ(GetWindowTextString(buddy), u"1");
  // The parent is asked once, before the step is made.
  EXPECT_EQ(Codes(WM_NOTIFY), (std::vector<UINT>{UDN_DELTAPOS}));

  HWND bar = Make(PROGRESS_CLASS, 0, 109, 200, 16);
  SendMessage(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  SendMessage(bar, PBM_SETSTEP, 40, 0);
  // The message returns the position before the step, so the first returns 0.
  EXPECT_EQ(SendMessage(bar, PBM_STEPIT, 0, 0), 0);
  SendMessage(bar, PBM_STEPIT, 0, 0);
  // Two steps of 40 make 80, which is returned as the old position; 250 is beyond the range and
  // becomes 100.
  EXPECT_EQ(SendMessage(bar, PBM_SETPOS, 250, 0), 80);
  EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 100);
}

// Supplies tooltip texts when they are asked for, made from the last digit of the command: 503
// gives "Command 3". A plain function with nothing captured, so it may stay installed until
// teardown.
LRESULT TipParent(UINT m, WPARAM, LPARAM l) {
  if (m == WM_NOTIFY) {
    auto* info = reinterpret_cast<NMTTDISPINFO*>(l);
    // The text field exists only in this notification's structure, so the code is checked before
    // anything but the header is touched.
    if (info->hdr.code == TTN_GETDISPINFOW) {
      const std::u16string text = u"Command " + std::u16string(1, static_cast<char16_t>(u'0' + info->hdr.idFrom % 10));
      std::copy(text.begin(), text.end(), info->szText);
    }
  }
  return 0;
}

TEST_F(Controls, ToolbarButtonsCommandsCheckGroupsAndTooltipsAfterTheDelay) {
  HWND bar = Make(TOOLBARCLASSNAME, TBSTYLE_TOOLTIPS | TBSTYLE_FLAT, 0, 300, 30);
  TBBUTTON buttons[4];
  // Id 0 belongs to the separator, which is no command. 502 and 503 are neighbours and form the
  // check group.
  const int ids[4] = {501, 0, 502, 503};
  for (int i = 0; i < 4; ++i) {
    buttons[i].iBitmap = i;
    buttons[i].idCommand = ids[i];
    buttons[i].fsState = TBSTATE_ENABLED;
    buttons[i].fsStyle = static_cast<BYTE>(i == 1 ? TBSTYLE_SEP : i >= 2 ? TBSTYLE_CHECKGROUP : TBSTYLE_BUTTON);
  }
  // Comes before the buttons are added, as it tells the toolbar which layout of TBBUTTON the
  // caller uses.
  SendMessage(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessage(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(24, 22));
  SendMessage(bar, TB_ADDBUTTONSW, 4, reinterpret_cast<LPARAM>(buttons));
  EXPECT_EQ(SendMessage(bar, TB_BUTTONCOUNT, 0, 0), 4);
  Rect r;
  SendMessage(bar, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.left, 24 + 8) << "after one button and a separator";

  headless::Click(bar, r.left + 4, r.top + 4);
  // r holds the rectangle of button 503 from here on; the tooltip part below moves the mouse into
  // it again.
  SendMessage(bar, TB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&r));
  headless::Click(bar, r.left + 4, r.top + 4);
  headless::PumpMessages();
  // Pressing 503 released 502: in a check group one button stays down at a time.
  EXPECT_FALSE(SendMessage(bar, TB_ISBUTTONCHECKED, 502, 0));
  EXPECT_TRUE(SendMessage(bar, TB_ISBUTTONCHECKED, 503, 0));
  std::vector<int> commands;
  for (const Event& e : Events())
    if (e.msg == WM_COMMAND) commands.push_back(e.id);
  EXPECT_EQ(commands, (std::vector<int>{502, 503}));

  SendMessage(bar, TB_ENABLEBUTTON, 501, false);
  headless::Click(bar, 4, 4);
  headless::PumpMessages();
  EXPECT_EQ(commands.size(), 2u) << "a disabled button sends nothing";

  Answer() = TipParent;
  HWND tip = reinterpret_cast<HWND>(SendMessage(bar, TB_GETTOOLTIPS, 0, 0));
  ASSERT_NE(tip, nullptr);
  headless::MouseMove(bar, r.left + 4, r.top + 4);
  headless::PumpMessages();
  // The mouse rests on the button, but the clock has not moved, so the tip must still be hidden.
  EXPECT_FALSE(IsWindowVisible(tip));
  headless::AdvanceClock(500);
  headless::PumpMessages();
  EXPECT_TRUE(IsWindowVisible(tip));
  EXPECT_EQ(GetWindowTextString(tip), u"Command 3");
  // The buttons end at 24 + 8 + 24 + 24 = 80, so x 290 is on the bare toolbar, where the tip has
  // to disappear.
  headless::MouseMove(bar, 290, 10);
  headless::PumpMessages();
  EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(Controls, AToolbarItsOwnerDestroysInTheClicksCommandIsLeftAlone) {
  HWND bar = Make(TOOLBARCLASSNAME, TBSTYLE_FLAT, 0, 300, 30);
  TBBUTTON button{};
  button.idCommand = 501;
  button.fsState = TBSTATE_ENABLED;
  button.fsStyle = TBSTYLE_BUTTON;
  SendMessage(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessage(bar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
  // The owner ends the toolbar while it answers the command (a window closed
  // from a message box the command shows).
  const HWND owner = GetParent(bar);
  // Runs inside the toolbar's own handling of the click. When it returns, the window is gone, and
  // the control must not touch its state any more.
  Answer() = [&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    // IsWindow keeps a repeated command from destroying the window a second time.
    if (m == WM_COMMAND && LOWORD(w) == 501 && IsWindow(bar)) DestroyWindow(bar);
    return DefWindowProc(owner, m, w, l);
  };
  headless::Click(bar, 4, 4);
  headless::PumpMessages();
  EXPECT_FALSE(IsWindow(bar));
}

TEST_F(Controls, MaskedImageListsLeaveTheMaskColourUndrawn) {
  HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR24 | ILC_MASK, 4, 0);
  HDC mem = CreateCompatibleDC(nullptr);
  // 4 x 2 pixels make two pictures of 2 x 2, side by side.
  HBITMAP strip = CreateCompatibleBitmap(mem, 4, 2);
  mem->SelectObject(strip);
  // A chequerboard: pixels with an odd x + y get the mask colour, the others a dark one, so each
  // picture has both kinds.
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 2; ++y) mem->SetPixelV(x, y, (x + y) % 2 ? RGB(255, 0, 255) : RGB(10, 20, 30));
  // Takes the strip out of the DC before the image list reads it.
  mem->SelectObject(static_cast<HBITMAP>(nullptr));
  DeleteDC(mem);
  // Returns the index of the first picture added; the strip's width makes it two.
  EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(255, 0, 255)), 0);
  EXPECT_EQ(ImageList_GetImageCount(list), 2);

  HDC target = CreateCompatibleDC(nullptr);
  HBITMAP canvas = CreateCompatibleBitmap(target, 4, 4);
  target->SelectObject(canvas);
  Rect all{0, 0, 4, 4};
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  target->FillRect(&all, white);
  EXPECT_TRUE(ImageList_Draw(list, 1, target, 1, 1, ILD_TRANSPARENT));
  // Indices are 0 and 1, so 2 draws nothing and says so.
  EXPECT_FALSE(ImageList_Draw(list, 2, target, 1, 1, ILD_TRANSPARENT));
  // Picture 1 is columns 2-3: (2,0) opaque, (3,0) masked.
  EXPECT_EQ(target->GetPixel(1, 1), RGB(10, 20, 30));
  // Strip pixel 3,0 has the mask colour, so the white painted beforehand shows through.
  EXPECT_EQ(target->GetPixel(2, 1), RGB(255, 255, 255));
  // The DC goes first, so that the canvas is no longer selected anywhere when it is deleted.
  DeleteDC(target);
  DeleteObject(canvas);
  DeleteObject(strip);
  DeleteObject(white);
  EXPECT_TRUE(ImageList_Destroy(list));
}

TEST_F(Controls, ListBoxWithoutStringsFindsItemsByTheirData) {
  // Owner-drawn without LBS_HASSTRINGS: lParam is kept as the item's data, and the find messages
  // compare that value and no text.
  HWND list = Make(WC_LISTBOX, LBS_OWNERDRAWFIXED, 105);
  int records[3] = {};
  for (int& r : records) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&r));
  // The first record a second time, as row 3, so that the start of a search decides which of the
  // two is found.
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&records[0]));
  for (UINT msg : {LB_FINDSTRING, LB_FINDSTRINGEXACT}) {
    EXPECT_EQ(SendMessage(list, msg, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&records[2])), 2);
    // Row 0 matches as well, but the search begins at row 1 and so meets row 3 first.
    EXPECT_EQ(SendMessage(list, msg, 0, reinterpret_cast<LPARAM>(&records[0])), 3) << "after the start";
    EXPECT_EQ(SendMessage(list, msg, 3, reinterpret_cast<LPARAM>(&records[0])), 0) << "wrapping round";
    EXPECT_EQ(SendMessage(list, msg, static_cast<WPARAM>(-1), 12345), LB_ERR);
  }
}

TEST_F(Controls, IpAddressFieldsSetGetCountAndMoveOn) {
  HWND ip = Make(WC_IPADDRESS, 0, 106, 120, 20);
  ASSERT_TRUE(ip);
  SendMessage(ip, IPM_SETADDRESS, 0, static_cast<LPARAM>(MAKEIPADDRESS(192, 168, 0, 1)));
  DWORD address = 0;
  // Returns how many fields are filled in, not whether the call succeeded.
  EXPECT_EQ(SendMessage(ip, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)), 4);
  EXPECT_EQ(address, 0xC0A80001u);
  EXPECT_EQ(GetWindowTextString(ip), u"192.168.0.1");

  // The four fields are child windows with the ids 1 to 4 from left to right.
  HWND first = GetDlgItem(ip, 1), second = GetDlgItem(ip, 2), fourth = GetDlgItem(ip, 4);
  ASSERT_TRUE(first && second && fourth);
  SetWindowText(fourth, u"");
  EXPECT_EQ(SendMessage(ip, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)), 3) << "one field empty";
  // An empty field counts as 0 in the address; just the returned number tells it from a typed 0.
  EXPECT_EQ(address, 0xC0A80000u);
  EXPECT_FALSE(SendMessage(ip, IPM_ISBLANK, 0, 0));

  // Typing: digits only, at most 255, '.' and a third digit go to the next field.
  SendMessage(ip, IPM_CLEARADDRESS, 0, 0);
  EXPECT_TRUE(SendMessage(ip, IPM_ISBLANK, 0, 0));
  Events().clear();
  SetFocus(ip);
  EXPECT_EQ(GetFocus(), first);
  // x is ignored, so "10" stands in the first field when the point moves on. The third 9 makes
  // 999, which becomes 255, and the focus goes to the third field.
  for (char c : std::string("1x0.999")) {  // keys go to the focus of the moment they are pressed
    // A letter's key code is its capital, hence the 32 taken off; digits have their own character
    // code, and the point has a key of its own.
    headless::KeyPress(static_cast<UINT>(c >= 'a' ? c - 32 : c == '.' ? VK_OEM_PERIOD : c));
    headless::PumpMessages();
  }
  EXPECT_EQ(GetWindowTextString(first), u"10");
  EXPECT_EQ(GetWindowTextString(second), u"255");
  EXPECT_EQ(GetFocus(), GetDlgItem(ip, 3)) << "the third digit moved on";
  EXPECT_FALSE(Codes(WM_COMMAND).empty());
  // The parent hears of changes alone; the moves of the focus between the inner fields are not
  // passed on.
  for (UINT code : Codes(WM_COMMAND)) EXPECT_EQ(code, static_cast<UINT>(EN_CHANGE));
}

TEST_F(Controls, DateTimePickerHoldsItsTimeShowsItsFormatAndStepsFields) {
  HWND date = Make(DATETIMEPICK_CLASS, DTS_SHORTDATEFORMAT, 107, 120, 20);
  HWND time = Make(DATETIMEPICK_CLASS, DTS_TIMEFORMAT, 108, 120, 20);
  ASSERT_TRUE(date && time);
  SYSTEMTIME t;
  t.wYear = 2026, t.wMonth = 12, t.wDay = 14, t.wHour = 0, t.wMinute = 5;
  EXPECT_EQ(SendMessage(date, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t)), 1);
  EXPECT_EQ(SendMessage(time, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t)), 1);
  EXPECT_EQ(GetWindowTextString(date), u"12/14/2026");
  EXPECT_EQ(GetWindowTextString(time), u"12:05:00 AM");
  SYSTEMTIME back;
  EXPECT_EQ(SendMessage(time, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&back)), static_cast<LRESULT>(GDT_VALID));
  // The time picker shows no date but keeps the one it was given and returns it.
  EXPECT_EQ(back.wDay, 14);
  EXPECT_EQ(back.wMinute, 5);

  SYSTEMTIME bad = t;
  bad.wMonth = 13;
  // 0 means refused: there is no month 13, and the old date stays both held and shown.
  EXPECT_EQ(SendMessage(date, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&bad)), 0);
  EXPECT_EQ(GetWindowTextString(date), u"12/14/2026") << "a bad date is refused";
  EXPECT_EQ(Codes(WM_NOTIFY).size(), 0u) << "changes in code send nothing";

  SetFocus(date);
  headless::KeyPress(VK_UP);  // month 12 -> 1
  headless::KeyPress(VK_RIGHT);
  headless::KeyPress(VK_DOWN);  // day 14 -> 13
  headless::PumpMessages();
  // Each field wraps by itself: going from month 12 to 1 leaves the year at 2026.
  EXPECT_EQ(GetWindowTextString(date), u"1/13/2026");
  EXPECT_EQ(Codes(WM_NOTIFY), (std::vector<UINT>{DTN_DATETIMECHANGE, DTN_DATETIMECHANGE}));
  SetFocus(time);
  // Left from the first field goes round to the last one, AM/PM; Up then turns AM into PM and
  // leaves 12:05 as it is.
  headless::KeyPress(VK_LEFT);  // the day half
  headless::KeyPress(VK_UP);
  headless::PumpMessages();
  EXPECT_EQ(GetWindowTextString(time), u"12:05:00 PM");
}

TEST_F(Controls, TooltipEnumeratesItsToolsWithTheirTexts) {
  HWND tip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, parent,
                            nullptr, nullptr, nullptr);
  TOOLINFO ti;
  ti.uFlags = TTF_SUBCLASS;
  ti.hwnd = parent;
  ti.lpszText = const_cast<char16_t*>(u"first");
  ASSERT_TRUE(SendMessage(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
  char16_t text[80] = {};
  TOOLINFO out;
  // The message writes the text to where lpszText points, so the caller provides the room.
  out.lpszText = text;
  ASSERT_TRUE(SendMessage(tip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&out)));
  EXPECT_EQ(std::u16string(text), u"first");
  EXPECT_EQ(out.hwnd, parent);
  ti.lpszText = const_cast<char16_t*>(u"second");
  // ti still names the same tool, so its text is replaced and no second tool is added.
  SendMessage(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
  out.lpszText = text;
  SendMessage(tip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&out));
  EXPECT_EQ(std::u16string(text), u"second");
  // One tool has index 0 only; a false result is how a caller counting upwards learns where to
  // stop.
  EXPECT_FALSE(SendMessage(tip, TTM_ENUMTOOLSW, 1, reinterpret_cast<LPARAM>(&out)));
}

}  // namespace
}  // namespace os::testing
