// Window classes and windows: the model's tree, creation and destruction,
// geometry, styles, text and the default window procedure.

#include <algorithm>
#include <cstring>
#include <optional>

#include "core/constants.h"
#include "core/mapped_surface.h"
#include "core/message.h"
#include "core/model.h"
#include "core/threads.h"
#include "core/window.h"

namespace os {
namespace detail {

// Folds A to Z alone: 'B' becomes 'b', while 'Ä' stays as it is. Class keys and property names
// both go through here, so names that differ just in ASCII case count as the same name.
std::u16string FoldCase(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return out;
}

namespace {

// The longest class name RegisterClassEx takes, not counting the terminator.
constexpr std::size_t kMaxClassName = 255;

// A null pointer gives an empty string. Otherwise at most `limit` characters are read, so an
// overlong name is cut there without searching on for its terminator.
std::u16string FromNullable(const char16_t* s, std::size_t limit = SIZE_MAX) {
  if (!s) return {};
  std::size_t n = 0;
  while (n < limit && s[n]) ++n;
  return std::u16string(s, n);
}

bool IsGlobal(const ClassData& c) { return (c.style & CS_GLOBALCLASS) != 0; }

// As in Win32, a class is local to the module instance that registered it
// unless it is registered with CS_GLOBALCLASS: a lookup finds the instance's
// own class first, then a global class of that name.
std::shared_ptr<ClassData> FindClass(const char16_t* name, HINSTANCE instance) {
  if (!name) return nullptr;
  // One character more than the longest legal name is read. A name of 300 characters becomes a key
  // of 256, which equals no registered key; cut at 255 it could match a class by its first 255
  // characters.
  const std::u16string key = FoldCase(FromNullable(name, kMaxClassName + 1));
  std::shared_ptr<ClassData> global;
  for (auto& c : S().classes) {
    if (c->key != key) continue;
    // The instance's own class wins at once. A global match is only remembered, because the local
    // class may come later in the list.
    if (!IsGlobal(*c) && c->instance == instance) return c;
    if (IsGlobal(*c) && !global) global = c;
  }
  return global;
}

// The list that holds `w` in z-order, from the bottom at the front to the top at the back. Owned
// windows have no parent, so they are among the top-levels. The result refers to the live list,
// which creating, destroying or reordering windows changes.
std::vector<HWND>& SiblingList(WindowData& w) {
  if (w.parent)
    if (WindowData* p = Find(w.parent)) return p->children;
  return S().topLevels;
}

void RemoveFrom(std::vector<HWND>& list, HWND h) { std::erase(list, h); }

}  // namespace

// The space between the window rectangle and the client area. Only child windows have border edges
// inside their rectangle; for other windows just the scroll bars take space here.
Insets ComputeInsets(DWORD style, DWORD exStyle) {
  Insets in;
  int edge = 0;
  if (style & WS_CHILD) {
    // WS_CAPTION covers more than one bit in Win32, so the whole mask is compared. The edges add
    // up: a child with WS_BORDER and WS_EX_CLIENTEDGE gets 1 + 2 = 3 on each side.
    if ((style & WS_CAPTION) == WS_CAPTION || (style & WS_BORDER)) edge += 1;
    else if (style & WS_DLGFRAME) edge += 3;
    if (exStyle & WS_EX_CLIENTEDGE) edge += 2;
    if (exStyle & WS_EX_STATICEDGE) edge += 1;
  }
  in.left = in.top = in.right = in.bottom = edge;
  // The vertical bar lies at the right of the client area and the horizontal one below it, which
  // is where DefaultHitTest looks for them.
  if (style & WS_VSCROLL) in.right += GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) in.bottom += GetSystemMetrics(SM_CYHSCROLL);
  return in;
}

// The insets that windows really use. The menu bar's height comes on top of the style's insets, so
// the bar lies directly above the client area.
Insets InsetsOf(const WindowData& w) {
  Insets in = ComputeInsets(w.style, w.exStyle);
  in.top += w.menuBarHeight;
  return in;
}

// Sorts a screen point into the parts of a window, working in client coordinates first, so that
// the menu bar has negative y and the scroll bars begin at the client width and height.
int DefaultHitTest(const WindowData& w, Point screen) {
  const Point o = ClientOriginOnScreen(w);
  const int x = screen.x - o.x, y = screen.y - o.y;
  const int cw = w.ClientWidth(), ch = w.ClientHeight();
  if (x >= 0 && y >= 0 && x < cw && y < ch) return HTCLIENT;
  const Point wo = WindowOriginOnScreen(w);
  const int wx = screen.x - wo.x, wy = screen.y - wo.y;
  // Points outside the window rectangle are ruled out here, so whatever the tests below do not
  // claim must be border. That includes the corner where two scroll bars meet.
  if (wx < 0 || wy < 0 || wx >= w.rect.Width() || wy >= w.rect.Height()) return HTNOWHERE;
  // With a bar 20 high, y from -20 to -1 is the menu bar.
  if (w.menuBarHeight && y < 0 && y >= -w.menuBarHeight && x >= 0 && x < cw) return HTMENU;
  if ((w.style & WS_VSCROLL) && x >= cw && x < cw + GetSystemMetrics(SM_CXVSCROLL) && y >= 0 && y < ch)
    return HTVSCROLL;
  if ((w.style & WS_HSCROLL) && y >= ch && y < ch + GetSystemMetrics(SM_CYHSCROLL) && x >= 0 && x < cw)
    return HTHSCROLL;
  return HTBORDER;
}

namespace {
// The handler lives in a function-local static and is null until SetScrollBarPress is called, so
// DefWindowProc tests it before each use.
ScrollBarPress& ScrollBarPressHandler() {
  static ScrollBarPress handler = nullptr;
  return handler;
}
}  // namespace

void SetScrollBarPress(ScrollBarPress handler) { ScrollBarPressHandler() = handler; }

namespace {
FramePainter& FramePainterSlot() {
  static FramePainter painter = nullptr;
  return painter;
}
}  // namespace

void SetFramePainter(FramePainter painter) { FramePainterSlot() = painter; }

// Gives an empty list when no painter has been set or the window is unknown.
std::vector<FramePiece> PaintFrame(HWND hwnd) {
  return FramePainterSlot() && IsWindow(hwnd) ? FramePainterSlot()(hwnd) : std::vector<FramePiece>{};
}

namespace {
// The two ways into the menu bar, by mouse and by key. They are set together, and each may be
// null.
struct MenuBarHandlers {
  MenuBarPress press = nullptr;
  MenuBarKey key = nullptr;
};
MenuBarHandlers& MenuBar() {
  static MenuBarHandlers handlers;
  return handlers;
}
}  // namespace

void SetMenuBarHandlers(MenuBarPress press, MenuBarKey key) { MenuBar() = MenuBarHandlers{press, key}; }

// Declared early because a change of the menu bar's height goes through the same path as a move or
// resize.
void ApplyRect(HWND hwnd, const Rect& next, bool redraw, bool frameChanged, bool notifyView);

// Gives a top-level window a menu bar, or takes it away with height 0. The window rectangle stays,
// so the client area gives up or regains the space.
void SetMenuBarHeight(HWND hwnd, int height) {
  WindowData* w = Find(hwnd);
  if (!w || w->IsChild() || w->menuBarHeight == height) return;
  w->menuBarHeight = std::max(0, height);
  if (!height) w->menuBarPixels.reset();
  // The rectangle is the same, but `frameChanged` makes ApplyRect compute the insets anew from the
  // height just stored. The client origin and size change with them, which sends WM_MOVE and
  // WM_SIZE.
  ApplyRect(hwnd, w->rect, true, true, true);
  // The handlers of those messages may have destroyed the window.
  if (IsWindow(hwnd)) S().backend->FrameChanged(hwnd);
}

void SetMenuBarPixels(HWND hwnd, std::shared_ptr<Surface> pixels) {
  WindowData* w = Find(hwnd);
  if (!w) return;
  w->menuBarPixels = std::move(pixels);
  S().backend->FrameChanged(hwnd);
}

// A child's rectangle is relative to its parent's client area, so this and ClientOriginOnScreen
// call each other up the tree. With a parent at (100, 50) that has a top inset of 20, a child at
// (10, 5) lies at (110, 75).
Point WindowOriginOnScreen(const WindowData& w) {
  Point p{w.rect.left, w.rect.top};
  if (w.parent)
    if (const WindowData* parent = Find(w.parent)) {
      const Point o = ClientOriginOnScreen(*parent);
      p.x += o.x;
      p.y += o.y;
    }
  return p;
}

Point ClientOriginOnScreen(const WindowData& w) {
  Point p = WindowOriginOnScreen(w);
  p.x += w.insets.left;
  p.y += w.insets.top;
  return p;
}

// A disabled ancestor disables everything below it, unlike in IsWindowEnabled, which looks at the
// window's own style alone.
bool IsEnabledForInput(HWND hwnd) {
  for (WindowData* w = Find(hwnd); w; w = Find(w->parent))
    if (w->style & WS_DISABLED) return false;
  // An unknown handle skips the loop, so it has to be refused here.
  return Find(hwnd) != nullptr;
}

// Hands over the pending update area and the erase flag, and clears both. The out values are
// copied before the reset, and either pointer may be null. The result tells whether there was
// anything to paint.
bool TakeUpdate(HWND hwnd, Rect* rect, bool* erase) {
  WindowData* w = Find(hwnd);
  if (!w) return false;
  if (rect) *rect = w->update;
  if (erase) *erase = w->erase;
  const bool had = !w->update.IsEmpty();
  w->update = Rect{};
  w->erase = false;
  return had;
}

// Text for messages about a window, such as "HWND 0x1a4 (class Edit)". An unknown handle gives the
// number alone.
std::string Describe(HWND hwnd) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "HWND 0x%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(hwnd)));
  std::string s = buf;
  if (WindowData* w = Find(hwnd)) {
    s += " (class ";
    // The class name is UTF-16 and the result a byte string, so characters outside ASCII become
    // '?'.
    for (char16_t c : w->cls->name) s += c < 0x80 ? static_cast<char>(c) : '?';
    s += ")";
  }
  return s;
}

namespace {

// Keeps the back buffer at the client size, keeping the pixels that remain.
// A window has no buffer until it is first painted or shown (BackBuffer):
// the buffer it then gets is the white one it would have kept until then,
// and windows never shown cost no pixels. A size change of a window with a
// buffer (make false) only notes the size: the buffer is made at the next
// read, white with the part every size on the way kept, the pixels resizes
// at each size would have left, so sizes a window passes through while it is
// laid out cost no pictures.
void ResizeBackBuffer(WindowData& w, bool make = false) {
  if (!w.backBuffer && !make) return;
  // The buffer stops at the largest side a surface can have, even if the client area is larger.
  const int cw = std::min(w.ClientWidth(), Surface::kMaxSide);
  const int ch = std::min(w.ClientHeight(), Surface::kMaxSide);
  if (!make) {
    // The first change since the buffer was made records the buffer's own size. Later ones can
    // only lower the kept size.
    if (!w.backBufferResizing) {
      if (w.backBuffer->Width() == cw && w.backBuffer->Height() == ch) return;
      w.backBufferResizing = true;
      w.backBufferKeptWidth = w.backBuffer->Width();
      w.backBufferKeptHeight = w.backBuffer->Height();
    }
    // The kept part is the smallest size passed through. A width going 100, 60, 120 keeps 60
    // columns, and the other 60 of the new buffer are white.
    w.backBufferKeptWidth = std::min(w.backBufferKeptWidth, cw);
    w.backBufferKeptHeight = std::min(w.backBufferKeptHeight, ch);
    return;
  }
  // A matching size is not enough while a resize is pending: after 100, 60, 100 the width fits
  // again, but columns 60 to 99 must turn white.
  if (w.backBuffer && !w.backBufferResizing && w.backBuffer->Width() == cw && w.backBuffer->Height() == ch) return;
  auto next = NewMappedSurface(cw, ch);
  // Without a mapped surface an empty one stands in, so that the steps below have a surface to
  // fill and copy to.
  if (!next) next = Surface::Create(0, 0);
  next->Fill(0xFFFFFF);
  if (w.backBuffer) {
    const Surface& old = *w.backBuffer;
    int keptWidth = std::min(old.Width(), next->Width());
    int keptHeight = std::min(old.Height(), next->Height());
    // Limits the copy to what survived the sizes in between, not just to the overlap of the first
    // and last size.
    if (w.backBufferResizing) {
      keptWidth = std::min(keptWidth, w.backBufferKeptWidth);
      keptHeight = std::min(keptHeight, w.backBufferKeptHeight);
    }
    for (int y = 0; y < keptHeight; ++y)
      for (int x = 0; x < keptWidth; ++x) next->Set(x, y, old.Get(x, y));
  }
  w.backBuffer = std::move(next);
  w.backBufferResizing = false;
}

// Adds `r`, in client coordinates, to the window's update area, which is one bounding rectangle
// and not a region. Adding {50, 50, 60, 60} to {0, 0, 10, 10} gives {0, 0, 60, 60}.
void UnionUpdate(WindowData& w, const Rect& r, bool erase) {
  // Counted before clipping, so a request that lies wholly outside the client area still raises
  // the count.
  ++w.invalidations;
  const Rect client{0, 0, w.ClientWidth(), w.ClientHeight()};
  Rect c{std::max(r.left, client.left), std::max(r.top, client.top), std::min(r.right, client.right),
         std::min(r.bottom, client.bottom)};
  if (c.IsEmpty()) return;
  if (w.update.IsEmpty()) {
    w.update = c;
  } else {
    w.update = Rect{std::min(w.update.left, c.left), std::min(w.update.top, c.top),
                    std::max(w.update.right, c.right), std::max(w.update.bottom, c.bottom)};
  }
  // Once one request has asked for erasing, later ones without it do not take that back.
  w.erase = w.erase || erase;
}

// Marks `rect`, in the client coordinates of `hwnd`, for the window and the windows below it. A
// null `rect` means the whole client area.
void InvalidateTree(HWND hwnd, const Rect* rect, bool erase) {
  WindowData* w = Find(hwnd);
  if (!w) return;
  const Rect all{0, 0, w->ClientWidth(), w->ClientHeight()};
  const Rect r = rect ? *rect : all;
  UnionUpdate(*w, r, erase);
  // A window with WS_CLIPCHILDREN does not paint over its children, so they need no repaint of
  // their own.
  if (w->style & WS_CLIPCHILDREN) return;
  const std::vector<HWND> children = w->children;
  for (HWND c : children) {
    WindowData* cw = Find(c);
    if (!cw) continue;
    // Moves the area into the child's client coordinates. With the child at x 10 and a left inset
    // of 2, x 15 in the parent is x 3 in the child. Parts that fall outside are clipped in
    // UnionUpdate.
    Rect cr{r.left - cw->rect.left - cw->insets.left, r.top - cw->rect.top - cw->insets.top,
            r.right - cw->rect.left - cw->insets.left, r.bottom - cw->rect.top - cw->insets.top};
    InvalidateTree(c, &cr, erase);
  }
}

// Lists a window before its descendants, and among siblings the topmost first. DestroyWindow
// relies on this order: read backwards, it gives children before their parents.
void CollectSubtree(HWND hwnd, std::vector<HWND>& preOrder) {
  preOrder.push_back(hwnd);
  if (WindowData* w = Find(hwnd))
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) CollectSubtree(*it, preOrder);
}

// The root itself counts as inside, unlike in IsChild.
bool InSubtree(HWND root, HWND h) {
  for (WindowData* w = Find(h); w; w = Find(w->parent))
    if (w->handle == root) return true;
  return false;
}

}  // namespace

// The place where a buffer is really made or brought to the current size, so pixels must be read
// and drawn through here. Gives null for an unknown window.
std::shared_ptr<Surface> BackBuffer(HWND hwnd) {
  WindowData* w = Find(hwnd);
  if (!w) return nullptr;
  ResizeBackBuffer(*w, true);
  return w->backBuffer;
}

// Drops the whole model without sending a message: no window gets WM_DESTROY and the back-end is
// told nothing. The counters for handles and atoms are not set back, so old values do not come to
// mean new objects.
void ClearModel() {
  State& s = S();
  s.windows.clear();
  s.topLevels.clear();
  s.classes.clear();
  s.posted.clear();
  // Messages posted by other threads wait in a queue of their own, which clearing `posted` does
  // not reach.
  ClearGuiThreadPosts();
  s.input.clear();
  s.timers.clear();
  s.keyboardHooks.clear();
  s.quit = false;
  s.exitCode = 0;
  s.stalled = false;
  s.focus = s.active = s.capture = s.tracked = s.mouseWindow = nullptr;
  s.asyncKeys.fill(0);
  s.syncKeys.fill(0);
  s.cursor = nullptr;
  s.cursorLooks.clear();
  s.cursorPos = Point{};
  s.idleHandler = nullptr;
  s.stallHandler = nullptr;
}

}  // namespace detail

using namespace detail;

// ---- classes ---------------------------------------------------------------

ATOM RegisterClassEx(const WNDCLASSEX* wc) {
  // A class needs a procedure and a name that is not empty. Failures give 0, which callers read as
  // "no atom".
  if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || !wc->lpszClassName[0]) return 0;
  if (wc->cbWndExtra < 0 || wc->cbWndExtra > kMaxExtraBytes || wc->cbClsExtra < 0 ||
      wc->cbClsExtra > kMaxExtraBytes)
    return 0;
  std::u16string name;
  for (const char16_t* p = wc->lpszClassName; *p; ++p) {
    // A name of 255 characters passes; the 256th refuses the class instead of cutting the name.
    if (name.size() == 255) return 0;
    name += *p;
  }
  const bool global = (wc->style & CS_GLOBALCLASS) != 0;
  // A global class clashes with another global one of that name, a local class only with one of
  // the same instance. A local and a global class may share a name, and FindClass then prefers the
  // local one.
  for (const auto& c : S().classes)
    if (c->key == FoldCase(name) && IsGlobal(*c) == global && (global || c->instance == wc->hInstance)) return 0;
  State& s = S();
  auto c = std::make_shared<ClassData>();
  c->name = name;
  c->key = FoldCase(name);
  c->atom = s.nextAtom++;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  c->instance = wc->hInstance;
  c->icon = wc->hIcon;
  c->iconSmall = wc->hIconSm;
  c->cursor = wc->hCursor;
  c->background = wc->hbrBackground;
  if (wc->lpszMenuName) c->menuName = wc->lpszMenuName;
  c->cbWndExtra = wc->cbWndExtra;
  // These bytes belong to the class and are shared by its windows, while `cbWndExtra` is allotted
  // for each window in CreateWindowEx.
  c->extra.assign(static_cast<std::size_t>(wc->cbClsExtra), 0);
  s.classes.push_back(c);
  return c->atom;
}

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc) return 0;
  // WNDCLASS has no small icon, so that field keeps the default it has in WNDCLASSEX.
  WNDCLASSEX ex;
  ex.style = wc->style;
  ex.lpfnWndProc = wc->lpfnWndProc;
  ex.cbClsExtra = wc->cbClsExtra;
  ex.cbWndExtra = wc->cbWndExtra;
  ex.hInstance = wc->hInstance;
  ex.hIcon = wc->hIcon;
  ex.hCursor = wc->hCursor;
  ex.hbrBackground = wc->hbrBackground;
  ex.lpszMenuName = wc->lpszMenuName;
  ex.lpszClassName = wc->lpszClassName;
  return RegisterClassEx(&ex);
}

// The lookup falls back to global classes, so an instance can also remove a global class this way.
BOOL UnregisterClass(const char16_t* className, HINSTANCE instance) {
  auto c = FindClass(className, instance);
  // A class in use stays registered. CreateWindowEx and DestroyWindow keep the count.
  if (!c || c->windowCount > 0) return false;
  std::erase(S().classes, c);
  return true;
}

BOOL GetClassInfoEx(HINSTANCE instance, const char16_t* className, WNDCLASSEX* out) {
  auto c = FindClass(className, instance);
  if (!c || !out) return false;
  out->style = c->style;
  out->lpfnWndProc = c->proc;
  out->cbClsExtra = static_cast<int>(c->extra.size());
  out->cbWndExtra = c->cbWndExtra;
  out->hInstance = c->instance;
  out->hIcon = c->icon;
  out->hCursor = c->cursor;
  out->hbrBackground = c->background;
  // These pointers lead into the class data, so they are good only while the class stays
  // registered.
  out->lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
  out->lpszClassName = c->name.c_str();
  out->hIconSm = c->iconSmall;
  // The atom serves as the true result.
  return c->atom;
}

BOOL GetClassInfo(HINSTANCE instance, const char16_t* className, WNDCLASS* out) {
  WNDCLASSEX ex;
  if (!out || !GetClassInfoEx(instance, className, &ex)) return false;
  out->style = ex.style;
  out->lpfnWndProc = ex.lpfnWndProc;
  out->cbClsExtra = ex.cbClsExtra;
  out->cbWndExtra = ex.cbWndExtra;
  out->hInstance = ex.hInstance;
  out->hIcon = ex.hIcon;
  out->hCursor = ex.hCursor;
  out->hbrBackground = ex.hbrBackground;
  out->lpszMenuName = ex.lpszMenuName;
  out->lpszClassName = ex.lpszClassName;
  return true;
}

// Negative indices name fields of the class; others are byte offsets into the class's extra bytes.
// An index that fits neither gives 0.
LONG_PTR GetClassLongPtr(HWND hwnd, int index) {
  WindowData* w = Find(hwnd);
  if (!w) return 0;
  ClassData& c = *w->cls;
  switch (index) {
    case GCLP_HBRBACKGROUND: return reinterpret_cast<LONG_PTR>(c.background);
    case GCLP_HCURSOR: return reinterpret_cast<LONG_PTR>(c.cursor);
    case GCLP_HICON: return reinterpret_cast<LONG_PTR>(c.icon);
    case GCLP_HICONSM: return reinterpret_cast<LONG_PTR>(c.iconSmall);
    case GCLP_HMODULE: return reinterpret_cast<LONG_PTR>(c.instance);
    case GCLP_WNDPROC: return reinterpret_cast<LONG_PTR>(c.proc);
    case GCL_STYLE: return c.style;
    case GCL_CBWNDEXTRA: return c.cbWndExtra;
    case GCL_CBCLSEXTRA: return static_cast<LONG_PTR>(c.extra.size());
    default: break;
  }
  // The whole value must fit. With 16 extra bytes and a value of 8, offsets 0 to 8 are accepted
  // and 9 is not.
  if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= c.extra.size()) {
    LONG_PTR v;
    // Copied bytewise, because the offset need not be aligned for a LONG_PTR.
    std::memcpy(&v, c.extra.data() + index, sizeof v);
    return v;
  }
  return 0;
}

// Changes the class for all its windows and returns the value from before.
LONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value) {
  WindowData* w = Find(hwnd);
  if (!w) return 0;
  ClassData& c = *w->cls;
  const LONG_PTR old = GetClassLongPtr(hwnd, index);
  switch (index) {
    case GCLP_HBRBACKGROUND: c.background = reinterpret_cast<HBRUSH>(value); return old;
    case GCLP_HCURSOR: c.cursor = reinterpret_cast<HCURSOR>(value); return old;
    case GCLP_HICON: c.icon = reinterpret_cast<HICON>(value); return old;
    case GCLP_HICONSM: c.iconSmall = reinterpret_cast<HICON>(value); return old;
    case GCLP_WNDPROC:
      // Windows that exist already keep their procedure, since CreateWindowEx copied it; only
      // later ones get the new one. A null value is ignored, so a class always has a procedure.
      if (value) c.proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GCL_STYLE: c.style = static_cast<UINT>(value); return old;
    default: break;
  }
  if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= c.extra.size()) {
    std::memcpy(c.extra.data() + index, &value, sizeof value);
    return old;
  }
  return 0;
}

int GetClassName(HWND hwnd, char16_t* buffer, int maxCount) {
  WindowData* w = Find(hwnd);
  if (!w || !buffer || maxCount <= 0) return 0;
  // One place is kept for the terminator: "Button" with a `maxCount` of 5 gives "Butt" and returns
  // 4.
  const int n = std::min<int>(static_cast<int>(w->cls->name.size()), maxCount - 1);
  std::copy_n(w->cls->name.data(), n, buffer);
  buffer[n] = 0;
  return n;
}

// ---- creation and destruction ------------------------------------------------

HWND CreateWindowEx(DWORD exStyle, const char16_t* className, const char16_t* windowName,
                    DWORD style, int x, int y, int width, int height, HWND parent,
                    HMENU menuOrId, HINSTANCE instance, void* param) {
  State& s = S();
  auto cls = FindClass(className, instance);
  if (!cls) return nullptr;
  const bool child = (style & WS_CHILD) != 0;
  // A child needs a living parent. For other windows the parent is optional, but a handle that is
  // given must be known.
  if (child && !Find(parent)) return nullptr;
  if (!child && parent && !Find(parent)) return nullptr;

  const Size screen = s.backend->ScreenSize();
  if (child) {
    // CW_USEDEFAULT in x or in width decides for the whole pair, so y and height are then ignored.
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
  } else {
    if (x == CW_USEDEFAULT) {
      // New windows cascade in eight steps. With three top-levels present, n is 3 and the window
      // goes to (138, 118); with eight it starts again at (60, 40).
      const int n = static_cast<int>(s.topLevels.size() % 8);
      x = 60 + 26 * n;
      y = 40 + 26 * n;
    }
    if (width == CW_USEDEFAULT) {
      width = screen.cx * 3 / 4;
      height = screen.cy * 3 / 4;
    }
  }
  // 32767 is the most that GET_X_LPARAM and GET_Y_LPARAM can read back from a WM_SIZE parameter,
  // as they take each half as a signed 16-bit number.
  width = std::clamp(width, 0, 32767);
  height = std::clamp(height, 0, 32767);

  auto data = std::make_unique<WindowData>();
  // The handle is just a number that counts on in steps of 4. It points to nothing and must not be
  // dereferenced.
  HWND hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(s.nextHandle));
  s.nextHandle += 4;
  data->handle = hwnd;
  data->cls = cls;
  data->proc = cls->proc;
  // The window starts hidden even if WS_VISIBLE was asked for. ShowWindow at the end sets the bit,
  // so that showing it goes the usual way with its messages.
  data->style = style & ~WS_VISIBLE;
  data->exStyle = exStyle;
  data->rect = Rect{x, y, x + width, y + height};
  // Needs the styles set above, and the client size used below depends on it.
  data->insets = InsetsOf(*data);
  data->instance = instance;
  data->extra.assign(static_cast<std::size_t>(cls->cbWndExtra), 0);
  if (child) {
    data->parent = parent;
    // For a child the menu argument is its id. For other windows it is merely passed on in the
    // CREATESTRUCT.
    data->id = reinterpret_cast<INT_PTR>(menuOrId);
  } else if (parent) {
    // An owner is always a top-level window: if a child is given as parent, its root becomes the
    // owner.
    data->owner = GetAncestor(parent, GA_ROOT);
  }
  ResizeBackBuffer(*data);
  data->update = Rect{0, 0, data->ClientWidth(), data->ClientHeight()};
  data->erase = true;
  // Moving the unique_ptr into the map does not move the object, so this reference stays valid.
  WindowData& w = *data;
  s.windows.emplace(hwnd, std::move(data));
  // The back of the list is the top of the z-order, so a new window lies above its siblings.
  SiblingList(w).push_back(hwnd);
  ++cls->windowCount;
  // The back-end learns of the window before its procedure gets the first message, because
  // handlers may already cause calls to the back-end for it.
  s.backend->WindowCreated(hwnd);

  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menuOrId;
  cs.hwndParent = parent;
  cs.cx = width;
  cs.cy = height;
  cs.x = x;
  cs.y = y;
  cs.style = style;
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;

  // The window is already in the tree when this is sent, so a refusal has to go through
  // DestroyWindow, and the procedure gets WM_DESTROY and WM_NCDESTROY too.
  if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  // The procedure may have destroyed the window itself and still answered true.
  if (!IsWindow(hwnd)) return nullptr;
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  // Looked up again before each message, since any handler may destroy the window or change its
  // size.
  if (WindowData* wd = Find(hwnd)) {
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(wd->ClientWidth(), wd->ClientHeight()));
  }
  if (WindowData* wd = Find(hwnd)) {
    // The position of the client area, relative to the parent's client area or to the screen, and
    // not that of the window's corner.
    Point origin{wd->rect.left + wd->insets.left, wd->rect.top + wd->insets.top};
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  }
  // Tests the argument and not the stored style, from which WS_VISIBLE was removed.
  if (IsWindow(hwnd) && (style & WS_VISIBLE)) {
    if (style & WS_MAXIMIZE) ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    else if (style & WS_MINIMIZE) ShowWindow(hwnd, SW_SHOWMINIMIZED);
    else ShowWindow(hwnd, SW_SHOW);
  }
  return IsWindow(hwnd) ? hwnd : nullptr;
}

HWND CreateWindow(const char16_t* className, const char16_t* windowName, DWORD style, int x,
                  int y, int width, int height, HWND parent, HMENU menuOrId,
                  HINSTANCE instance, void* param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId,
                        instance, param);
}

// Takes down the owned windows, then the window with its descendants. WM_DESTROY goes from the top
// down while the whole tree still exists; WM_NCDESTROY and the removal go from the bottom up.
BOOL DestroyWindow(HWND hwnd) {
  State& s = S();
  WindowData* w = Find(hwnd);
  // The flag stops a second call from within a handler, such as a child's WM_DESTROY that destroys
  // its parent again.
  if (!w || w->destroying) return false;

  // Owned windows go first, as a whole.
  std::vector<HWND> owned;
  // Collected first, because each DestroyWindow below changes the list of top-levels.
  for (HWND t : s.topLevels)
    if (WindowData* o = Find(t); o && o->owner == hwnd) owned.push_back(t);
  for (HWND o : owned) DestroyWindow(o);

  std::vector<HWND> subtree;
  CollectSubtree(hwnd, subtree);
  for (HWND h : subtree)
    if (WindowData* d = Find(h)) d->destroying = true;

  const bool wasVisible = (w->style & WS_VISIBLE) != 0;
  // Hidden without WM_SHOWWINDOW. Only the back-end hears of it.
  w->style &= ~WS_VISIBLE;
  if (wasVisible) s.backend->WindowVisibilityChanged(hwnd);

  // The focus is cleared before WM_KILLFOCUS goes out, so the handler finds the state already
  // changed. The capture below is treated the same way.
  if (s.focus && InSubtree(hwnd, s.focus)) {
    const HWND old = s.focus;
    s.focus = nullptr;
    s.backend->FocusChanged(nullptr);
    SendMessage(old, WM_KILLFOCUS, 0, 0);
  }
  if (s.capture && InSubtree(hwnd, s.capture)) {
    const HWND old = s.capture;
    s.capture = nullptr;
    s.backend->CaptureChanged(nullptr);
    SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  }
  // The owner becomes active only if this window was the active one, and only at the end, when the
  // window is gone.
  HWND activateAfter = nullptr;
  if (s.active == hwnd) {
    s.active = nullptr;
    activateAfter = Find(hwnd)->owner;
  }

  for (HWND h : subtree)
    if (Find(h)) SendMessage(h, WM_DESTROY, 0, 0);

  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    const HWND h = *it;
    // A handler may already have removed windows from the list collected above.
    if (!Find(h)) continue;
    SendMessage(h, WM_NCDESTROY, 0, 0);
    // Timers, posted messages and input for the window go with it, so nothing arrives later for a
    // dead handle.
    std::erase_if(s.timers, [h](const TimerData& t) { return t.hwnd == h; });
    std::erase_if(s.posted, [h](const Msg& m) { return m.hwnd == h; });
    std::erase_if(s.input, [h](const InputEntry& e) { return e.msg.hwnd == h; });
    if (s.tracked == h) s.tracked = nullptr;
    if (s.mouseWindow == h) s.mouseWindow = nullptr;
    if (s.focus == h) s.focus = nullptr;
    if (s.active == h) s.active = nullptr;
    s.backend->WindowDestroyed(h);
    // Looked up afresh, since the procedure and the back-end have both run since the last check.
    WindowData* d = Find(h);
    if (!d) continue;
    // Must come before the erase, because finding the sibling list needs the window's data.
    RemoveFrom(SiblingList(*d), h);
    --d->cls->windowCount;
    s.windows.erase(h);
  }

  if (activateAfter && IsWindowVisible(activateAfter) && IsWindowEnabled(activateAfter))
    SetActiveWindow(activateAfter);
  return true;
}

BOOL IsWindow(HWND hwnd) { return hwnd && Find(hwnd) != nullptr; }

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

// What a window does with messages its own procedure does not handle. Much of the layer's
// behaviour rests on it: text, icons, closing, the cursor, the menu bar and the focus on
// activation.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowData* w = Find(hwnd);
  if (!w) return 0;
  switch (msg) {
    // The window's title is stored here, so a procedure that keeps WM_NCCREATE to itself leaves
    // the text empty. The answer must be true, or CreateWindowEx destroys the window.
    case WM_NCCREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      if (cs && cs->lpszName) {
        w->text = FromNullable(cs->lpszName);
        S().backend->WindowTextChanged(hwnd);
      }
      return true;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT:
      DefaultPaint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return DefaultEraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_SETTEXT:
      // A null pointer clears the text.
      w->text = FromNullable(reinterpret_cast<const char16_t*>(lParam));
      S().backend->WindowTextChanged(hwnd);
      return true;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char16_t*>(lParam);
      if (!buffer || wParam == 0) return 0;
      // `wParam` is the size of the buffer including the terminator, hence the 1 taken off; the
      // test for 0 above keeps this from wrapping round.
      const std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1);
      std::copy_n(w->text.data(), n, buffer);
      buffer[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_SETICON: {
      HICON& slot = wParam == ICON_SMALL ? w->iconSmall : w->iconBig;
      const HICON old = slot;
      slot = reinterpret_cast<HICON>(lParam);
      S().backend->WindowIconChanged(hwnd);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(wParam == ICON_SMALL ? w->iconSmall : w->iconBig);
    case WM_SETCURSOR:
      // The parent is asked first, and through its own default handling the question climbs the
      // tree. A true answer there means the cursor is settled, and the child's class cursor is not
      // used.
      if (w->parent && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return true;
      if (LOWORD(static_cast<std::uint64_t>(lParam)) == HTCLIENT && w->cls->cursor) {
        SetCursor(w->cls->cursor);
        return true;
      }
      return false;
    case WM_NCHITTEST:
      return DefaultHitTest(*w, Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_SYSCHAR: {
      const HWND root = GetAncestor(hwnd, GA_ROOT);
      // Sent to the root, since the menu bar belongs to the top-level window while the key arrives
      // at the one with the focus. The range check makes sure the character fits one UTF-16 unit.
      if (MenuBar().key && wParam <= 0xFFFF && root) MenuBar().key(root, static_cast<char16_t>(wParam));
      return 0;
    }
    case WM_SYSKEYDOWN: {
      // F10 opens the menu bar's first item (a held key's repeats do not).
      const HWND root = GetAncestor(hwnd, GA_ROOT);
      // Bit 30 of `lParam` is set when the key was already down before this message. Character 0
      // stands for "no letter" to the handler.
      if (wParam == VK_F10 && !(static_cast<std::uint32_t>(lParam) & (1u << 30)) && MenuBar().key && root)
        MenuBar().key(root, 0);
      return 0;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      // `wParam` carries the hit-test result, which DefaultHitTest gives for an ordinary window,
      // and `lParam` holds screen coordinates.
      if (wParam == HTMENU && MenuBar().press)
        MenuBar().press(hwnd, Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if ((wParam == HTVSCROLL || wParam == HTHSCROLL) && ScrollBarPressHandler())
        ScrollBarPressHandler()(hwnd, wParam == HTVSCROLL ? 1 : 0,  // SB_VERT : SB_HORZ
                                Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSEACTIVATE:
      return MA_ACTIVATE;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_CONTEXTMENU:
      // Passed up until some ancestor's procedure handles it. At the top-level window the default
      // answer is 0.
      return w->parent ? SendMessage(w->parent, msg, wParam, lParam) : 0;
    case WM_ACTIVATE:
      // The high word is not zero when the window is minimised, and then the focus is left alone.
      if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) {
        const HWND focus = GetFocus();
        // A focus that lies inside the window already stays where it is.
        if (!focus || !InSubtree(hwnd, focus)) {
          // The child that had the focus when the window was active last
          // takes it again (the drawing, after a dialog or tool window).
          const HWND last = w->lastFocus;
          // The remembered child may since have been destroyed, moved to another parent, hidden or
          // disabled. In each case the window itself takes the focus.
          const bool back = last && last != hwnd && IsWindow(last) && InSubtree(hwnd, last) && IsWindowVisible(last) &&
                            IsEnabledForInput(last);
          SetFocus(back ? last : hwnd);
        }
      }
      return 0;
    case WM_SYSCOMMAND:
      // Win32 uses the low four bits of the command for itself, so they are masked off before
      // comparing.
      switch (wParam & 0xFFF0) {
        // Goes through WM_CLOSE, so the window's procedure can still refuse to close.
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        default: break;
      }
      return 0;
    default:
      return 0;
  }
}

// ---- tree ------------------------------------------------------------------

HWND GetParent(HWND hwnd) {
  WindowData* w = Find(hwnd);
  if (!w) return nullptr;
  // A top-level window answers with its owner. GetAncestor with GA_PARENT does not, and gives null
  // there.
  return w->parent ? w->parent : w->owner;
}

BOOL IsChild(HWND parent, HWND hwnd) {
  if (!Find(parent)) return false;
  for (WindowData* w = Find(hwnd); w && w->parent; w = Find(w->parent))
    if (w->parent == parent) return true;
  return false;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  WindowData* w = Find(hwnd);
  if (!w) return nullptr;
  switch (flags) {
    case GA_PARENT: return w->parent;
    case GA_ROOT:
      while (w->parent) w = Find(w->parent);
      return w->handle;
    // Climbs to the root first, as owners belong to top-level windows, then along the chain of
    // owners.
    case GA_ROOTOWNER: {
      while (w->parent) w = Find(w->parent);
      while (w->owner && Find(w->owner)) w = Find(w->owner);
      return w->handle;
    }
    default: return nullptr;
  }
}

HWND GetWindow(HWND hwnd, UINT relation) {
  WindowData* w = Find(hwnd);
  if (!w) return nullptr;
  if (relation == GW_OWNER) return w->owner;
  // The last entry is the topmost child, which Win32 counts as the first.
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.back();
  const std::vector<HWND>& list = SiblingList(*w);
  const auto it = std::find(list.begin(), list.end(), hwnd);
  if (it == list.end()) return nullptr;
  switch (relation) {
    // Win32 counts from the top down and the lists run from the bottom up, so the directions are
    // reversed. In {A, B, C} the first is C, and the next after C is B.
    case GW_HWNDFIRST: return list.back();
    case GW_HWNDLAST: return list.front();
    case GW_HWNDNEXT: return it == list.begin() ? nullptr : *(it - 1);
    case GW_HWNDPREV: return (it + 1) == list.end() ? nullptr : *(it + 1);
    default: return nullptr;
  }
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  if (!proc || !Find(parent)) return false;
  std::vector<HWND> all;
  CollectSubtree(parent, all);
  // Entry 0 is the parent itself and is skipped. The list is a snapshot, so windows that the
  // callback destroys are passed over. The result is false if the callback ended the walk.
  for (std::size_t i = 1; i < all.size(); ++i)
    if (IsWindow(all[i]) && !proc(all[i], lParam)) return false;
  return true;
}

HWND GetDlgItem(HWND parent, int id) {
  WindowData* w = Find(parent);
  if (!w) return nullptr;
  // Looks at direct children only. If several share the id, the topmost one is found.
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
    if (WindowData* c = Find(*it); c && c->id == id) return *it;
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  WindowData* w = Find(hwnd);
  return w && w->parent ? static_cast<int>(w->id) : 0;
}

// ---- longs and properties --------------------------------------------------------

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  WindowData* w = Find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_USERDATA: return w->userData;
    case GWLP_ID: return w->id;
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    default: break;
  }
  // The same rule as for class extra bytes: the offset plus the size of a LONG_PTR must stay
  // within the window's extra bytes.
  if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
    LONG_PTR v;
    std::memcpy(&v, w->extra.data() + index, sizeof v);
    return v;
  }
  return 0;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  WindowData* w = Find(hwnd);
  if (!w) return 0;
  const LONG_PTR old = GetWindowLongPtr(hwnd, index);
  switch (index) {
    case GWLP_WNDPROC:
      // Replaces the procedure of this window alone; the old one is returned so that the new one
      // can pass messages on to it. Null is ignored.
      if (value) w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_USERDATA: w->userData = value; return old;
    case GWLP_ID: w->id = value; return old;
    case GWL_STYLE: {
      const bool wasVisible = (w->style & WS_VISIBLE) != 0;
      // Sends no WM_SHOWWINDOW and leaves the insets as they are. Added or removed borders and
      // scroll bars take effect with the next SetWindowPos that carries SWP_FRAMECHANGED.
      w->style = static_cast<DWORD>(value);
      if (wasVisible != ((w->style & WS_VISIBLE) != 0)) S().backend->WindowVisibilityChanged(hwnd);
      return old;
    }
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); return old;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); return old;
    case GWLP_HWNDPARENT:
      // Sets the owner and not the parent, so it does nothing for a child. An unknown handle
      // clears the owner.
      if (!w->parent) w->owner = Find(reinterpret_cast<HWND>(value)) ? reinterpret_cast<HWND>(value) : nullptr;
      return old;
    default: break;
  }
  if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
    std::memcpy(w->extra.data() + index, &value, sizeof value);
    return old;
  }
  return 0;
}

// Names are compared without regard to ASCII case, and a second value under one name replaces the
// first. The window stores just the handle and does not free it.
BOOL SetProp(HWND hwnd, const char16_t* name, HANDLE data) {
  WindowData* w = Find(hwnd);
  if (!w || !name) return false;
  const std::u16string key = FoldCase(FromNullable(name));
  for (auto& [k, v] : w->props)
    if (k == key) {
      v = data;
      return true;
    }
  w->props.emplace_back(key, data);
  return true;
}

HANDLE GetProp(HWND hwnd, const char16_t* name) {
  WindowData* w = Find(hwnd);
  if (!w || !name) return nullptr;
  const std::u16string key = FoldCase(FromNullable(name));
  for (auto& [k, v] : w->props)
    if (k == key) return v;
  return nullptr;
}

// Returns the value so that the caller can release what it stands for. Null can mean an absent
// name or a stored null.
HANDLE RemoveProp(HWND hwnd, const char16_t* name) {
  WindowData* w = Find(hwnd);
  if (!w || !name) return nullptr;
  const std::u16string key = FoldCase(FromNullable(name));
  for (auto it = w->props.begin(); it != w->props.end(); ++it)
    if (it->first == key) {
      HANDLE v = it->second;
      w->props.erase(it);
      return v;
    }
  return nullptr;
}

// ---- text ------------------------------------------------------------------

BOOL SetWindowText(HWND hwnd, const char16_t* text) {
  if (!IsWindow(hwnd)) return false;
  // Sent as a message, so a procedure that handles WM_SETTEXT itself decides what happens to the
  // text. Reading goes through messages in the same way.
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

int GetWindowText(HWND hwnd, char16_t* buffer, int maxCount) {
  if (!IsWindow(hwnd) || !buffer || maxCount <= 0) return 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                      reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  return IsWindow(hwnd) ? static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

std::u16string GetWindowTextString(HWND hwnd) {
  const int n = GetWindowTextLength(hwnd);
  if (n <= 0) return {};
  // Room for the terminator, which the copy writes as well. For "abc" n is 3, the buffer holds 4
  // and the result is cut back to 3.
  std::u16string s(static_cast<std::size_t>(n) + 1, u'\0');
  const int got = GetWindowText(hwnd, s.data(), n + 1);
  // The window's procedure may answer with any number, so the length is held between 0 and n.
  s.resize(static_cast<std::size_t>(std::clamp(got, 0, n)));
  return s;
}

// ---- geometry ----------------------------------------------------------------

BOOL GetWindowRect(HWND hwnd, Rect* rect) {
  WindowData* w = Find(hwnd);
  if (!w || !rect) return false;
  const Point o = WindowOriginOnScreen(*w);
  *rect = Rect{o.x, o.y, o.x + w->rect.Width(), o.y + w->rect.Height()};
  return true;
}

HRESULT DwmGetWindowAttribute(HWND hwnd, DWORD attribute, void* value, DWORD size) {
  WindowData* w = Find(hwnd);
  Rect r;
  // One attribute is supported, and the size must match exactly. GetWindowRect comes last in the
  // chain because it also fills `r`.
  if (!w || attribute != DWMWA_EXTENDED_FRAME_BOUNDS || !value || size != sizeof r || !GetWindowRect(hwnd, &r))
    return E_INVALIDARG;
  // Only a visible top-level window can have a frame around it from the back-end; others answer
  // with their plain rectangle.
  if (!w->parent && (w->style & WS_VISIBLE)) {
    const std::optional<Rect> framed = S().backend->FrameBounds(hwnd, r);
    if (!framed) return E_FAIL;
    r = *framed;
  }
  std::memcpy(value, &r, sizeof r);
  return S_OK;
}

BOOL GetClientRect(HWND hwnd, Rect* rect) {
  WindowData* w = Find(hwnd);
  if (!w || !rect) return false;
  *rect = Rect{0, 0, w->ClientWidth(), w->ClientHeight()};
  return true;
}

namespace detail {

// Applies a new window rectangle and sends WM_MOVE and WM_SIZE for what
// changed. `notifyView` is false when the view itself reported the change.
void ApplyRect(HWND hwnd, const Rect& next, bool redraw, bool frameChanged, bool notifyView) {
  WindowData* w = Find(hwnd);
  if (!w) return;
  const Rect old = w->rect;
  const int oldCw = w->ClientWidth();
  const int oldCh = w->ClientHeight();
  const Insets oldInsets = w->insets;
  w->rect = next;
  // Styles may have changed long before. Their effect on the client area is taken up only when the
  // caller says the frame changed.
  if (frameChanged) w->insets = InsetsOf(*w);
  const int cw = w->ClientWidth();
  const int ch = w->ClientHeight();
  // Compares where the client area starts, not the window's corner, so a new menu bar counts as a
  // move even with the same rectangle.
  const bool moved = old.left + oldInsets.left != next.left + w->insets.left ||
                     old.top + oldInsets.top != next.top + w->insets.top;
  const bool sized = oldCw != cw || oldCh != ch;
  if (!moved && !sized && old == next) return;
  // Done before any message goes out, so handlers that draw get a buffer of the new size.
  ResizeBackBuffer(*w);
  if (sized && redraw) {
    const UINT cs = w->cls->style;
    // These cases repaint everything. Otherwise only the strips gained are marked: growing from
    // 100 to 120 wide at height 50 marks {100, 0, 120, 50}, and shrinking marks nothing.
    if (((cs & CS_HREDRAW) && oldCw != cw) || ((cs & CS_VREDRAW) && oldCh != ch) || frameChanged) {
      InvalidateTree(hwnd, nullptr, true);
    } else {
      if (cw > oldCw) UnionUpdate(*w, Rect{oldCw, 0, cw, ch}, true);
      if (ch > oldCh) UnionUpdate(*w, Rect{0, oldCh, cw, ch}, true);
    }
  }
  if (notifyView) S().backend->WindowGeometryChanged(hwnd);
  if (moved) SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(next.left + w->insets.left, next.top + w->insets.top));
  // The WM_MOVE handler may have destroyed the window.
  if (sized && IsWindow(hwnd)) {
    WindowData* wd = Find(hwnd);
    // Read from the show state, which is why ShowWindow sets `show` before it calls here.
    const WPARAM kind = wd->show == ShowState::Maximized ? SIZE_MAXIMIZED
                        : wd->show == ShowState::Minimized ? SIZE_MINIMIZED
                                                           : SIZE_RESTORED;
    SendMessage(hwnd, WM_SIZE, kind, MAKELPARAM(cw, ch));
  }
}

void HostMovedWindow(HWND hwnd, const Rect& screenRect) {
  WindowData* w = Find(hwnd);
  if (!w || w->parent) return;
  // The view made this change, so it is not reported back to it.
  ApplyRect(hwnd, screenRect, true, false, false);
}

}  // namespace detail

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WindowData* w = Find(hwnd);
  if (!w) return false;
  // Takes the window out of its sibling list and puts it back in at its new place; the end of the
  // list is the top.
  if (!(flags & SWP_NOZORDER)) {
    std::vector<HWND>& list = SiblingList(*w);
    if (insertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
    // A window placed after itself keeps its place. Taken out first, it would not be found and
    // would land on top.
    if (insertAfter != hwnd) {
      RemoveFrom(list, hwnd);
      if (insertAfter == HWND_BOTTOM) {
        list.insert(list.begin(), hwnd);
      } else {
        // Inserting in front of `insertAfter` puts the window just beneath it: in {A, B, C},
        // moving A after C gives {B, A, C}. Values that are no sibling, such as HWND_TOPMOST, put
        // it on top.
        auto it = std::find(list.begin(), list.end(), insertAfter);
        list.insert(it == list.end() ? list.end() : it, hwnd);
      }
    }
  }
  Rect next = w->rect;
  if (!(flags & SWP_NOMOVE)) {
    // Right and bottom come first, because Width() and Height() still need the old left and top.
    // From left 10, right 30, a move to x 50 gives right 70 and then left 50.
    next.right = x + next.Width();
    next.bottom = y + next.Height();
    next.left = x;
    next.top = y;
  }
  if (!(flags & SWP_NOSIZE)) {
    // Measured from the left edge set above, so moving and sizing work together in one call.
    next.right = next.left + std::clamp(cx, 0, 32767);
    next.bottom = next.top + std::clamp(cy, 0, 32767);
  }
  ApplyRect(hwnd, next, !(flags & SWP_NOREDRAW), (flags & SWP_FRAMECHANGED) != 0, true);
  // Showing comes after the new geometry, so the window does not appear at its old place first.
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  return true;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

BOOL ClientToScreen(HWND hwnd, Point* pt) {
  WindowData* w = Find(hwnd);
  if (!w || !pt) return false;
  const Point o = ClientOriginOnScreen(*w);
  pt->x += o.x;
  pt->y += o.y;
  return true;
}

BOOL ScreenToClient(HWND hwnd, Point* pt) {
  WindowData* w = Find(hwnd);
  if (!w || !pt) return false;
  const Point o = ClientOriginOnScreen(*w);
  pt->x -= o.x;
  pt->y -= o.y;
  return true;
}

// Shifts points from one window's client coordinates to another's; a null window means the screen.
// From a client origin of (100, 50) to one of (30, 20), each point gains (70, 30).
int MapWindowPoints(HWND from, HWND to, Point* points, UINT count) {
  Point a{}, b{};
  if (from && !ClientToScreen(from, &a)) return 0;
  if (to && !ClientToScreen(to, &b)) return 0;
  const int dx = a.x - b.x;
  const int dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // The packed offset is also the result, so 0 can mean failure or two equal origins.
  return MAKELPARAM(dx, dy);
}

namespace {

// Right and bottom are exclusive: {0, 0, 10, 10} contains 9 but not 10, so adjoining windows do
// not both claim a point.
bool ContainsPoint(const Rect& r, Point p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Goes down from the topmost child that takes the point, and gives `hwnd` itself if none does.
// `hwnd` must be a living window.
HWND DeepestChildAt(HWND hwnd, Point screen) {
  WindowData* w = Find(hwnd);
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    WindowData* c = Find(*it);
    // Hidden and disabled children let the point through to whatever lies beneath them.
    if (!c || !(c->style & WS_VISIBLE) || (c->style & WS_DISABLED)) continue;
    Rect r;
    GetWindowRect(*it, &r);
    if (!ContainsPoint(r, screen)) continue;
    // A child that answers HTTRANSPARENT (a label, a group box) leaves the
    // point to what lies beneath it, as Win32 does.
    if (SendMessage(*it, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == HTTRANSPARENT) continue;
    return DeepestChildAt(*it, screen);
  }
  return hwnd;
}

}  // namespace

HWND WindowFromPoint(Point screenPt) {
  const std::vector<HWND>& tops = S().topLevels;
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    WindowData* w = Find(*it);
    if (!w || !(w->style & WS_VISIBLE)) continue;
    // A top-level window's rectangle is already in screen coordinates. A disabled one still takes
    // the point here, unlike a disabled child.
    if (ContainsPoint(w->rect, screenPt)) return DeepestChildAt(*it, screenPt);
  }
  return nullptr;
}

// Looks one level down only, and hidden, disabled and transparent children count too. A point on
// no child gives the parent, one outside its client area gives null.
HWND ChildWindowFromPoint(HWND parent, Point clientPt) {
  WindowData* w = Find(parent);
  if (!w) return nullptr;
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    WindowData* c = Find(*it);
    if (c && ContainsPoint(c->rect, clientPt)) return *it;
  }
  const Rect client{0, 0, w->ClientWidth(), w->ClientHeight()};
  return ContainsPoint(client, clientPt) ? parent : nullptr;
}

// ---- state -------------------------------------------------------------------

BOOL ShowWindow(HWND hwnd, int cmd) {
  State& s = S();
  WindowData* w = Find(hwnd);
  if (!w) return false;
  const bool wasVisible = (w->style & WS_VISIBLE) != 0;
  if (cmd == SW_HIDE) {
    if (!wasVisible) return false;
    SendMessage(hwnd, WM_SHOWWINDOW, false, 0);
    // The WM_SHOWWINDOW handler may have destroyed the window, so the pointer is fetched anew
    // before it is used.
    if (!(w = Find(hwnd))) return true;
    w->style &= ~WS_VISIBLE;
    s.backend->WindowVisibilityChanged(hwnd);
    // The focus must not stay in a hidden window. It goes to the parent, or to no window for a
    // top-level one.
    if (s.focus && InSubtree(hwnd, s.focus)) SetFocus(w->parent);
    if (s.active == hwnd) {
      s.active = nullptr;
      if (w->owner && IsWindowVisible(w->owner)) SetActiveWindow(w->owner);
    }
    return true;
  }
  if (!wasVisible) {
    // Sent while the style bit is still clear, so the handler sees the window as hidden.
    SendMessage(hwnd, WM_SHOWWINDOW, true, 0);
    if (!(w = Find(hwnd))) return false;
    w->style |= WS_VISIBLE;
    s.backend->WindowVisibilityChanged(hwnd);
    // The whole client area has to be painted, since a hidden window's content may be out of date.
    InvalidateTree(hwnd, nullptr, true);
  }
  const bool topLevel = !w->IsChild();
  const ShowState before = w->show;
  switch (cmd) {
    case SW_SHOWMAXIMIZED:
      if (topLevel && w->show != ShowState::Maximized) {
        // Saved only when leaving the normal state. Going from maximised to minimised thus keeps
        // the normal rectangle, not the full-screen one.
        if (w->show == ShowState::Normal) w->restoreRect = w->rect;
        w->show = ShowState::Maximized;
        const Size screen = s.backend->ScreenSize();
        ApplyRect(hwnd, Rect{0, 0, screen.cx, screen.cy}, true, false, true);
      }
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
      if (topLevel && w->show != ShowState::Minimized) {
        if (w->show == ShowState::Normal) w->restoreRect = w->rect;
        w->show = ShowState::Minimized;
        s.backend->WindowGeometryChanged(hwnd);
        // Minimising leaves the window rectangle as it was; only the message gives the size as 0.
        SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
      }
      break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
      if (w->show != ShowState::Normal) {
        w->show = ShowState::Normal;
        ApplyRect(hwnd, w->restoreRect, true, false, true);
        // After a plain minimise the rectangle equals `restoreRect` and ApplyRect returns early,
        // so the back-end has to be told here.
        if (IsWindow(hwnd)) s.backend->WindowGeometryChanged(hwnd);
      }
      break;
    default:
      break;
  }
  if (!IsWindow(hwnd)) return wasVisible;
  w = Find(hwnd);
  if (w->show != before) s.backend->WindowVisibilityChanged(hwnd);  // the view shows the new state
  const bool activates = cmd == SW_SHOWNORMAL || cmd == SW_SHOW || cmd == SW_SHOWMAXIMIZED ||
                         cmd == SW_RESTORE || cmd == SW_SHOWDEFAULT;
  // Commands such as SW_SHOWNA show the window without making it active. Children and minimised
  // windows are not activated either.
  if (topLevel && activates && !(w->exStyle & WS_EX_NOACTIVATE) && w->show != ShowState::Minimized)
    SetActiveWindow(hwnd);
  return wasVisible;
}

// A window counts as visible only if all its ancestors are too, even when its own style bit is
// set.
BOOL IsWindowVisible(HWND hwnd) {
  WindowData* w = Find(hwnd);
  if (!w) return false;
  for (; w; w = Find(w->parent))
    if (!(w->style & WS_VISIBLE)) return false;
  return true;
}

BOOL IsIconic(HWND hwnd) {
  WindowData* w = Find(hwnd);
  return w && w->show == ShowState::Minimized;
}

BOOL IsZoomed(HWND hwnd) {
  WindowData* w = Find(hwnd);
  return w && w->show == ShowState::Maximized;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  State& s = S();
  WindowData* w = Find(hwnd);
  if (!w) return false;
  const bool wasDisabled = (w->style & WS_DISABLED) != 0;
  // Nothing to change, so no WM_ENABLE goes out. The result is the former disabled state, not
  // success.
  if (wasDisabled == !enable) return wasDisabled;
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    // A disabled window and its descendants must not go on getting keys or captured mouse input,
    // so both are given up before WM_ENABLE is sent.
    if (s.focus && InSubtree(hwnd, s.focus)) SetFocus(nullptr);
    if (s.capture && InSubtree(hwnd, s.capture)) ReleaseCapture();
  }
  if (IsWindow(hwnd)) SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  WindowData* w = Find(hwnd);
  return w && !(w->style & WS_DISABLED);
}

// ---- painting requests --------------------------------------------------------

BOOL InvalidateRect(HWND hwnd, const Rect* rect, BOOL erase) {
  // A null window means every top-level window, and then `rect` is ignored.
  if (!hwnd) {
    const std::vector<HWND> tops = S().topLevels;
    for (HWND t : tops) InvalidateTree(t, nullptr, erase);
    return true;
  }
  if (!Find(hwnd)) return false;
  InvalidateTree(hwnd, rect, erase);
  return true;
}

BOOL ValidateRect(HWND hwnd, const Rect* rect) {
  WindowData* w = Find(hwnd);
  if (!w) return false;
  Rect& u = w->update;
  if (!rect || u.IsEmpty()) {
    u = Rect{};
    w->erase = false;
    return true;
  }
  const Rect& r = *rect;
  // The update area is a single rectangle, so a part can be taken off only if a rectangle remains,
  // which needs full cover in one direction.
  const bool coversX = r.left <= u.left && r.right >= u.right;
  const bool coversY = r.top <= u.top && r.bottom >= u.bottom;
  if (coversX && coversY) {
    u = Rect{};
  } else if (coversX) {
    // From {0, 0, 100, 100}, validating {0, 0, 100, 40} leaves {0, 40, 100, 100}. A strip in the
    // middle, from 30 to 60, would leave two pieces, so the area stays whole.
    if (r.top <= u.top && r.bottom > u.top) u.top = r.bottom;
    else if (r.bottom >= u.bottom && r.top < u.bottom) u.bottom = r.top;
  } else if (coversY) {
    if (r.left <= u.left && r.right > u.left) u.left = r.right;
    else if (r.right >= u.right && r.left < u.right) u.right = r.left;
  }
  // With nothing left to paint, a pending erase lapses too.
  if (u.IsEmpty()) {
    u = Rect{};
    w->erase = false;
  }
  return true;
}

// Only looks at the area; TakeUpdate is what clears it. The last argument is not used.
BOOL GetUpdateRect(HWND hwnd, Rect* rect, BOOL) {
  WindowData* w = Find(hwnd);
  if (!w) return false;
  if (rect) *rect = w->update;
  return !w->update.IsEmpty();
}

std::uint64_t GetInvalidationCount(HWND hwnd) {
  const WindowData* w = Find(hwnd);
  return w ? w->invalidations : 0;
}

BOOL UpdateWindow(HWND hwnd) {
  WindowData* w = Find(hwnd);
  if (!w) return false;
  // Sends WM_PAINT directly instead of leaving it to the message loop, and only if there is
  // something to paint and the window can be seen.
  if (!w->update.IsEmpty() && IsWindowVisible(hwnd)) SendMessage(hwnd, WM_PAINT, 0, 0);
  return true;
}

}  // namespace os
