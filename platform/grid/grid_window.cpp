// The "ZeeGrid" window class: its procedure, the user's input (selecting,
// typing into a cell, copying and pasting through the clipboard, scrolling),
// the notices to the parent, and the registration that loading the library
// makes and every start of the platform layer makes again.

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "core/os.h"
#include "core/start_hooks.h"
#include "gdi/gdi.h"
#include "grid_model.h"
#include "grid_view.h"
#include "sys/clipboard.h"
#include "ui/controls.h"

namespace zeegrid {
namespace {

using namespace os;

// Ties grid windows to their models. Library::Proc finds the Grid of a window, and Grid::Proc
// offers a message to the model's own handler before treating it as window input. Input changes
// the model and calls Changed, which only marks the scroll bars stale and invalidates; the next
// paint brings the bars up to date and draws. No layout is kept: each use computes one from the
// model as it stands. Notices reach the parent through SendMessage, so its handler runs before the
// grid's call returns and sees the model already updated.
constexpr const char16_t* kClassName = u"ZeeGrid";
constexpr int kWheelRows = 3;

// State of one window, owned by the library's map and destroyed with its entry. Text being typed
// lives in the model's editText until Commit stores it.
class Grid {
 public:
  explicit Grid(HWND hwnd) : hwnd_(hwnd) { ResetModel(model); }

  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp);

  GridModel model;

 private:
  Layout CurrentLayout() {
    Rect client;
    GetClientRect(hwnd_, &client);
    return ComputeLayout(model, client, fonts_);
  }
  // The bars wait for the next paint, so a table filled by many messages sets them once rather
  // than once for each message.
  void Changed() {
    scrollBarsStale_ = true;
    InvalidateRect(hwnd_, nullptr, false);
  }
  // The parent gets the control id in the low word, the code in the high word and the window in
  // lParam, as from a standard control.
  void Notify(WORD code) const {
    const HWND parent = GetParent(hwnd_);
    if (parent) SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), code), reinterpret_cast<LPARAM>(hwnd_));
  }

  void Paint();
  void SyncScrollBars();
  void Scroll(int bar, WORD action);
  void ScrollTo(int topRow, int leftColumn);
  void EnsureCurrentVisible();
  void Select(int row, int column, bool extend);

  void MouseDown(Point pt, bool shift);
  void KeyDown(UINT vk);
  void Typed(char16_t ch);
  void Commit();
  void Cancel();
  void Copy();
  void Paste();

  HWND hwnd_;
  FontMeasures fonts_;
  bool scrollBarsStale_ = true;
  bool dragging_ = false;
};

LRESULT Grid::Proc(UINT msg, WPARAM wp, LPARAM lp) {
  // Handled here because it needs the font measures, which belong to the window and are not passed
  // to the model's handler.
  if (msg == ZGM_AUTOSIZECOLUMNS) {
    AutoSizeColumns(model, fonts_);
    Changed();
    return 0;
  }
  LRESULT result;
  bool changed;
  if (HandleGridMessage(model, msg, wp, lp, &result, &changed)) {
    if (changed) Changed();
    return result;
  }
  switch (msg) {
    case WM_CREATE: ShowScrollBar(hwnd_, SB_BOTH, true); return 0;
    case WM_SETTEXT: {
      // The default procedure must store the text first, since the title is then read back from
      // the window.
      const LRESULT r = DefWindowProc(hwnd_, msg, wp, lp);
      model.title = GetWindowTextString(hwnd_);
      Changed();
      return r;
    }
    case WM_SIZE: Changed(); return 0;
    // Claims the background is erased; the paint fills the whole client area itself, which avoids
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_GETDLGCODE:
      // A cell being typed into is a text field: it keeps the editing keys.
      return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | (model.editing ? DLGC_HASSETSEL : 0);
    // The current cell's frame is 2 pixels thick with the focus and 1 without, so a change of
    // focus needs a repaint.
    case WM_SETFOCUS: Changed(); return 0;
    case WM_KILLFOCUS:
      // Losing the focus stores what was typed, just as Return does.
      if (model.editing) Commit();
      Changed();
      return 0;
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second press of a quick pair arrives as a double click; treating both
    // alike loses no press.
    case WM_LBUTTONDBLCLK: MouseDown({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, (wp & MK_SHIFT) != 0); return 0;
    case WM_MOUSEMOVE:
      if (dragging_ && (wp & MK_LBUTTON)) {
        const Hit hit = HitTest(model, CurrentLayout(), {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        if (hit.kind == Hit::DataCell) Select(hit.row, hit.column, true);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (dragging_) {
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back into this procedure
        // while it is still running.
        dragging_ = false;
        if (msg == WM_LBUTTONUP) ReleaseCapture();
      }
      return 0;
    case WM_KEYDOWN: KeyDown(static_cast<UINT>(wp)); return 0;
    case WM_CHAR: Typed(static_cast<char16_t>(wp)); return 0;
    case WM_VSCROLL: Scroll(SB_VERT, LOWORD(wp)); return 0;
    case WM_HSCROLL: Scroll(SB_HORZ, LOWORD(wp)); return 0;
    case WM_MOUSEWHEEL:
      // One notch of 120 scrolls up 3 rows, and -240 scrolls down 6; ScrollTo keeps the result in
      // range.
      ScrollTo(model.topRow - GET_WHEEL_DELTA_WPARAM(wp) / 120 * kWheelRows, model.leftColumn);
      return 0;
    default: return DefWindowProc(hwnd_, msg, wp, lp);
  }
}

void Grid::Paint() {
  if (scrollBarsStale_) SyncScrollBars();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  if (!dc) return;
  PaintGrid(*dc, model, CurrentLayout(), fonts_, GetFocus() == hwnd_);
  EndPaint(hwnd_, &ps);
}

// Rows scroll one by one, the columns after the fixed ones column by column.
void Grid::SyncScrollBars() {
  scrollBarsStale_ = false;
  const Layout layout = CurrentLayout();
  SCROLLINFO si;
  // SIF_DISABLENOSCROLL greys out a bar that is not needed instead of hiding it, so the client
  // area keeps its size.
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  // With this range and page the thumb ends where ScrollTo does: for 100 rows and 10 full ones, 99
  // - 10 + 1 = 90 and 100 - 10 = 90.
  si.nMax = std::max(0, model.rows - 1);
  si.nPage = static_cast<UINT>(std::max(1, layout.fullRows));
  si.nPos = model.topRow;
  SetScrollInfo(hwnd_, SB_VERT, &si, true);
  si.nMax = std::max(0, model.columns - model.fixedColumns - 1);
  si.nPage = static_cast<UINT>(std::max(1, layout.fullScrollingColumns));
  si.nPos = model.leftColumn;
  SetScrollInfo(hwnd_, SB_HORZ, &si, true);
}

// Callers may pass positions out of range, negative ones included, because both are clamped here.
// An unchanged position returns early and causes no repaint.
void Grid::ScrollTo(int topRow, int leftColumn) {
  const Layout layout = CurrentLayout();
  topRow = std::clamp(topRow, 0, std::max(0, model.rows - std::max(1, layout.fullRows)));
  // Scrolling sideways may go on until the last column is the first one after the fixed columns.
  leftColumn = std::clamp(leftColumn, 0, std::max(0, model.columns - model.fixedColumns - 1));
  if (topRow == model.topRow && leftColumn == model.leftColumn) return;
  model.topRow = topRow;
  model.leftColumn = leftColumn;
  Changed();
}

void Grid::Scroll(int bar, WORD action) {
  const Layout layout = CurrentLayout();
  const bool vertical = bar == SB_VERT;
  const int pos = vertical ? model.topRow : model.leftColumn;
  const int page = std::max(1, vertical ? layout.fullRows : layout.fullScrollingColumns);
  int next = pos;
  switch (action) {
    case SB_LINEUP: next = pos - 1; break;
    case SB_LINEDOWN: next = pos + 1; break;
    case SB_PAGEUP: next = pos - page; break;
    case SB_PAGEDOWN: next = pos + page; break;
    case SB_TOP: next = 0; break;
    // Overshoots on purpose; ScrollTo cuts it back to the last position.
    case SB_BOTTOM: next = vertical ? model.rows : model.columns; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO si;
      // The message carries only 16 bits of the thumb position, so the full value is asked for,
      // which long tables need.
      si.fMask = SIF_TRACKPOS;
      GetScrollInfo(hwnd_, bar, &si);
      next = si.nTrackPos;
      break;
    }
    default: return;
  }
  vertical ? ScrollTo(next, model.leftColumn) : ScrollTo(model.topRow, next);
}

void Grid::EnsureCurrentVisible() {
  const Layout layout = CurrentLayout();
  int top = model.topRow;
  const int rows = std::max(1, layout.fullRows);
  // With topRow 10 and 5 full rows, rows 11 to 15 are in view. Row 10 moves top to 9, and row 16
  // moves it to 11. A row cut off at the bottom counts as hidden.
  if (model.currentRow <= top) top = model.currentRow - 1;
  if (model.currentRow > top + rows) top = model.currentRow - rows;
  int left = model.leftColumn;
  const int scrolling = model.currentColumn - model.fixedColumns - 1;  // 0-based among the scrolling columns
  // Negative for a fixed column, which is in view wherever the others are scrolled.
  if (scrolling >= 0) {
    const int shown = std::max(1, layout.fullScrollingColumns);
    if (scrolling < left) left = scrolling;
    // With 1 fixed column and 3 shown, column 6 has index 4, so left becomes 4 - 3 + 1 = 2 and
    // columns 4 to 6 are shown.
    if (scrolling >= left + shown) left = scrolling - shown + 1;
  }
  ScrollTo(top, left);
}

void Grid::Select(int row, int column, bool extend) {
  const int oldRow = model.currentRow, oldColumn = model.currentColumn;
  MoveCurrent(model, row, column, extend);
  EnsureCurrentVisible();
  Changed();
  // Compares positions before and after the move, not the arguments, so a step that leaves the
  // current cell in place sends no notice.
  if (model.currentRow != oldRow || model.currentColumn != oldColumn) Notify(ZGN_SELCHANGE);
}

void Grid::MouseDown(Point pt, bool shift) {
  SetFocus(hwnd_);
  const Hit hit = HitTest(model, CurrentLayout(), pt);
  if (hit.kind == Hit::CopyButton) return Copy();
  if (hit.kind == Hit::PasteButton) return Paste();
  if (hit.kind != Hit::DataCell && hit.kind != Hit::RowNumber) return;
  // Must come before Select: Commit writes to the current cell, which Select is about to move.
  if (model.editing) Commit();
  Select(hit.row, hit.kind == Hit::RowNumber ? 1 : hit.column, shift);
  // A row is selected in two steps, from its first cell and then extended to its last, which
  // leaves the last column current.
  if (hit.kind == Hit::RowNumber) Select(hit.row, model.columns, true);
  // With the mouse captured, the release arrives even outside the window and ends the drag.
  SetCapture(hwnd_);
  dragging_ = true;
}

void Grid::KeyDown(UINT vk) {
  // While typing, only Return and Escape act here; characters and backspace arrive through
  // WM_CHAR.
  if (model.editing) {
    if (vk == VK_RETURN) Commit();
    else if (vk == VK_ESCAPE) Cancel();
    return;
  }
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool control = GetKeyState(VK_CONTROL) < 0;
  const int page = std::max(1, CurrentLayout().fullRows);
  const int row = model.currentRow, column = model.currentColumn;
  switch (vk) {
    case VK_UP: Select(row - 1, column, shift); break;
    case VK_DOWN: Select(row + 1, column, shift); break;
    case VK_LEFT: Select(row, column - 1, shift); break;
    case VK_RIGHT: Select(row, column + 1, shift); break;
    case VK_PRIOR: Select(row - page, column, shift); break;
    case VK_NEXT: Select(row + page, column, shift); break;
    case VK_HOME: Select(control ? 1 : row, 1, shift); break;
    case VK_END: Select(control ? model.rows : row, model.columns, shift); break;
    // Ctrl+C and Ctrl+Insert copy, Shift+Insert pastes. A plain C does nothing here and reaches
    // Typed as a character.
    case 'C':
    case VK_INSERT:
      if (control) Copy();
      else if (vk == VK_INSERT && shift) Paste();
      break;
    case 'V':
      if (control) Paste();
      break;
    default: break;
  }
}

void Grid::Typed(char16_t ch) {
  if (model.editing) {
    if (ch == u'\b') {
      if (!model.editText.empty()) model.editText.pop_back();
    } else if (ch >= u' ') {
      model.editText += ch;
    }
    Changed();
    return;
  }
  const Cell* cell = model.CellAt(model.currentRow, model.currentColumn);
  // Control characters start no edit. This matters for Return, whose WM_CHAR follows the key press
  // that has just committed a cell.
  if (ch < u' ' || model.currentRow == 0 || !cell || !cell->editable) return;
  model.editing = true;
  // Typing replaces the cell's text rather than adding to it: the edit starts with this one
  // character.
  model.editText.assign(1, ch);
  Changed();
  Notify(ZGN_EDITBEGIN);
}

void Grid::Commit() {
  model.editing = false;
  StoreUserText(model, model.IndexOf(model.currentRow, model.currentColumn), model.editText);
  model.editText.clear();
  Changed();
  Notify(ZGN_EDITEND);
}

// The cell needs no restoring, since the typed text was held only in editText.
void Grid::Cancel() {
  model.editing = false;
  model.editText.clear();
  Changed();
  Notify(ZGN_EDITCANCEL);
}

void Grid::Copy() {
  if (!model.allowCopy || model.rows == 0) return;
  const std::u16string text = SelectionText(model);
  if (!OpenClipboard(hwnd_)) return;
  // Drops what the clipboard held in other formats, so that no old content stays beside the new
  // text.
  EmptyClipboard();
  // The size is in bytes and includes the terminating null: 5 characters take 12 bytes.
  SetClipboardData(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  CloseClipboard();
  Notify(ZGN_COPIED);
}

void Grid::Paste() {
  // The clipboard is opened by the last condition, so the earlier exits have nothing to close.
  if (!model.allowPaste || model.rows == 0 || !OpenClipboard(hwnd_)) return;
  const auto bytes = GetClipboardData(CF_UNICODETEXT);
  CloseClipboard();
  if (!bytes) return;
  // Rounds down to whole characters, so 7 bytes give 3 and the copy stays within the data.
  std::u16string text(bytes->size() / sizeof(char16_t), u'\0');
  std::memcpy(text.data(), bytes->data(), text.size() * sizeof(char16_t));
  // Cuts at the first null. Without one, find returns npos, the largest value, and min keeps the
  // full length.
  text.resize(std::min(text.size(), text.find(u'\0')));
  if (PasteText(model, text) == 0) return;
  Changed();
  Notify(ZGN_PASTED);
}

// The grids of this library by window. A start of the layer forgets every
// window, and with them the grids; unloading the library leaves its live
// windows to the default procedure so that nothing calls into unmapped code.
class Library {
 public:
  Library() { AddStartHook(&Library::Register); }
  ~Library() {
    // Removed first, so that no later start can call Register once this code is unloaded.
    RemoveStartHook(&Library::Register);
    for (auto& [hwnd, grid] : grids_) {
      if (!IsWindow(hwnd)) continue;
      SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProc));
      // The class gets the default procedure as well, so windows created from it later do not
      // enter the library either.
      SetClassLongPtr(hwnd, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProc));
    }
    UnregisterClass(kClassName, nullptr);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  Grid* Find(HWND hwnd) {
    const auto it = grids_.find(hwnd);
    return it == grids_.end() ? nullptr : it->second.get();
  }

  static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

 private:
  static void Register();

  std::unordered_map<HWND, std::unique_ptr<Grid>> grids_;
};

// Constructed when the library is loaded and destroyed when it is unloaded, which is what adds and
// removes the start hook.
Library g_library;

void Library::Register() {
  g_library.grids_.clear();
  WNDCLASS wc;
  // CS_GLOBALCLASS lets other modules create the window by class name alone.
  wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
  wc.lpfnWndProc = &Library::Proc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kClassName;
  RegisterClass(&wc);
}

LRESULT Library::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto& grids = g_library.grids_;
  if (msg == WM_NCCREATE) {
    // Drops grids whose windows have gone without WM_NCDESTROY reaching this procedure.
    std::erase_if(grids, [](const auto& entry) { return !IsWindow(entry.first); });
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
    auto grid = std::make_unique<Grid>(hwnd);
    if (cs && cs->lpszName) grid->model.title = cs->lpszName;
    // Stored before the lookup below, so the new grid already receives this message. Messages sent
    // before WM_NCCREATE find no grid and go to the default procedure.
    grids[hwnd] = std::move(grid);
  }
  Grid* grid = g_library.Find(hwnd);
  if (!grid) return DefWindowProc(hwnd, msg, wp, lp);
  const LRESULT result = grid->Proc(msg, wp, lp);
  // Erasing destroys the Grid, so it has to wait until its Proc has returned.
  if (msg == WM_NCDESTROY) grids.erase(hwnd);
  return result;
}

}  // namespace
}  // namespace zeegrid

// The model of a grid window, for tests that load the library by name.
extern "C" __attribute__((visibility("default"))) const zeegrid::GridModel* ZeeGridModel(os::HWND hwnd) {
  // The pointer is valid only while the grid's window lives, and is null for a window that is not
  // a grid.
  const zeegrid::Grid* grid = zeegrid::g_library.Find(hwnd);
  return grid ? &grid->model : nullptr;
}
