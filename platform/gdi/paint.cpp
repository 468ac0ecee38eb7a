// Device contexts of memory, windows and paints: creation and release,
// BeginPaint/EndPaint, and the default painting of the window procedure.

#include <unordered_set>

#include "core/backend.h"
#include "core/constants.h"
#include "core/message.h"
#include "core/model.h"
#include "core/window.h"
#include "gdi/internal.h"

namespace os {

using namespace gdi;

namespace {

// The DCs handed out and not yet released: releasing anything else fails.
std::unordered_set<Dc*>& Live() {
  static std::unordered_set<Dc*> live;
  return live;
}

// Holds the recorder that Make attaches to each new DC. Changing it does not affect DCs that
// already exist.
DcRecorder*& RecorderForNewDcs() {
  static DcRecorder* recorder = nullptr;
  return recorder;
}

// The registry entry and the raw pointer are all that track the DC from here on; Forget must be
// called to delete it.
HDC Make(std::unique_ptr<DcState> state) {
  state->recorder = RecorderForNewDcs();
  auto* dc = new Dc(std::move(state));
  Live().insert(dc);
  return dc;
}

bool Forget(HDC dc) {
  // The pointer is looked up by address before it is touched, so an unknown one is refused without
  // being dereferenced.
  if (!dc || !Live().erase(dc)) return false;
  delete dc;
  return true;
}

Rect FullClient(HWND hwnd) {
  Rect r;
  GetClientRect(hwnd, &r);
  return r;
}

}  // namespace

HDC CreateCompatibleDC(HDC) {
  auto s = std::make_unique<DcState>();
  s->kind = DcState::Kind::Memory;
  return Make(std::move(s));
}

BOOL DeleteDC(HDC dc) { return Forget(dc); }

void SetRecorderForNewDcs(DcRecorder* recorder) { RecorderForNewDcs() = recorder; }

BOOL SetDeviceCapsSource(HDC dc, std::function<int(int)> caps) {
  if (!dc || !Live().count(dc)) return false;
  dc->State().deviceCaps = std::move(caps);
  return true;
}

HDC GetDC(HWND hwnd) {
  auto s = std::make_unique<DcState>();
  if (!hwnd) {
    // The screen DC draws into a private 1 x 1 surface, so nothing drawn through it reaches a
    // window.
    s->kind = DcState::Kind::Screen;
    s->surface = Surface::Create(1, 1);
    return Make(std::move(s));
  }
  std::shared_ptr<Surface> buffer = detail::BackBuffer(hwnd);
  if (!buffer) return nullptr;
  s->kind = DcState::Kind::Window;
  s->hwnd = hwnd;
  s->surface = std::move(buffer);
  return Make(std::move(s));
}

int ReleaseDC(HWND hwnd, HDC dc) {
  if (!dc || !Live().count(dc)) return 0;
  const DcState& s = dc->State();
  // A window DC draws into the back buffer, so the whole client area is presented on release. The
  // window may have been destroyed meanwhile, hence the IsWindow test; the DC is freed either way.
  if (s.kind == DcState::Kind::Window && IsWindow(s.hwnd)) CurrentBackend().Present(s.hwnd, FullClient(s.hwnd));
  (void)hwnd;
  return Forget(dc) ? 1 : 0;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  if (!ps) return nullptr;
  *ps = PAINTSTRUCT{};
  std::shared_ptr<Surface> buffer = detail::BackBuffer(hwnd);
  if (!buffer) return nullptr;
  Rect area;
  bool erase = false;
  detail::TakeUpdate(hwnd, &area, &erase);
  auto s = std::make_unique<DcState>();
  s->kind = DcState::Kind::Paint;
  s->hwnd = hwnd;
  s->surface = std::move(buffer);
  // An empty update area is stored as an empty region, not left unset, since an unset paintArea
  // would mean no paint limit at all.
  s->paintArea = area.IsEmpty() ? QRegion() : QRegion(area.left, area.top, area.Width(), area.Height());
  HDC dc = Make(std::move(s));
  ++detail::Find(hwnd)->painting;
  ps->hdc = dc;
  ps->rcPaint = area;
  ps->fErase = false;
  // The handler draws through the same clipped DC. Its result of 0 means it did not erase, so
  // fErase tells the caller to do so.
  if (erase && !area.IsEmpty())
    ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
  return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (!ps || !ps->hdc || !Live().count(ps->hdc)) return false;
  if (detail::WindowData* w = detail::Find(hwnd); w && w->painting > 0) --w->painting;
  // Presents only the painted rectangle, and does so before the DC is deleted.
  if (IsWindow(hwnd) && !ps->rcPaint.IsEmpty()) CurrentBackend().Present(hwnd, ps->rcPaint);
  return Forget(ps->hdc);
}

namespace detail {

void DefaultPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  // Beginning and ending a paint consumes the pending update and still sends the erase message, so
  // the background gets drawn.
  if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
}

LRESULT DefaultEraseBackground(HWND hwnd, HDC dc) {
  if (!dc || !Live().count(dc)) return 0;
  // The class value may be a colour index plus 1 instead of a handle. Without a usable brush the
  // result is 0, which BeginPaint turns into fErase.
  const HBRUSH brush = ResolveBrush(reinterpret_cast<HBRUSH>(GetClassLongPtr(hwnd, GCLP_HBRBACKGROUND)));
  if (!LookupBrush(brush)) return 0;
  Rect box;
  // Filling the clip box confines the work to the area being painted.
  dc->GetClipBox(&box);
  dc->FillRect(&box, brush);
  return 1;
}

}  // namespace detail

}  // namespace os
