// DrWindow: creation and destruction, the window procedure, layout, focus,
// cursors, the commands in progress and the ortho switch.
#include "view/DrWindow.h"

#include <algorithm>
#include <cstring>

#include "base/CWvLangTable.h"
#include "base/DrLiveHandles.h"
#include "base/TextFormat.h"
#include "base/win32/EngineClasses.h"
#include "core/os.h"
#include "database/entity/CDispBuffer.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/undo/DrEvents.h"
#include "edit/selection/DrSelection.h"
#include "entities/raster/CWvDib.h"
#include "entities/refs/DrXrefDrw.h"
#include "gdi/dc.h"
#include "ui/controls.h"
#include "ui/msgbox.h"
#include "view/CPaintObjects.h"
#include "view/DrViewOptions.h"
#include "view/DrWindowGuard.h"
#include "view/DrWindowParts.h"
#include "view/panels/CWndTabs.h"
#include "view/panels/DrFrames.h"
#include "view/panels/DrNavigator.h"

namespace {

// Callers test this before they read any member, because a handle from the host may point to freed
// memory. The short-circuit order in Delete, FromHandle and IsValid depends on it.
bool IsLiveWindow(const DrWindow* w) { return DrLiveHandles::Contains(w, DrLiveKind::Window); }

// Incremented before use and never lowered, so the first window gets 1 and 0 stays the value of a
// window not yet numbered.
uint64_t g_windowsMade = 0;

// SetHintText adds a space on each side and a terminator, so a full hint fills 253 + 3 = 256 units
// of the prompt.
constexpr size_t kHintMax = 253;  // units of a hint text
constexpr const char16_t* kAreaClass = u"ClassBaseWnd";
// The index is shared: RegisterClasses asks FrameWindowProc(i) for the procedure of class i, and
// CreateWindows keeps the window of class i in m_frame.frames[i].
constexpr const char16_t* kFrameClasses[4] = {u"BaseWndFrameL", u"BaseWndFrameT", u"BaseWndFrameR",
                                              u"BaseWndFrameB"};

// Copies text into a fixed buffer of capacity units, cut at max characters.
void CopyText(char16_t* out, size_t capacity, const char16_t* text, size_t max) {
    // Null text gives an empty string. The test n + 1 < capacity keeps one unit for the
    // terminator, so capacity must be at least 1. With capacity 254 and max 253, the longest copy
    // is 253 units and the terminator lands at out[253].
    size_t n = 0;
    if (text)
        while (text[n] && n < max && n + 1 < capacity) ++n;
    if (n) std::memcpy(out, text, n * sizeof(char16_t));
    out[n] = 0;
}

}  // namespace

// Runs as the first step of binding DrWindow's members, when the window's references to its groups
// are not bound yet. A part's constructor may therefore keep the window reference but must not
// call window methods that use those groups.
DrWindowParts::DrWindowParts(DrWindow& window)
    : entityPainter(window),
      draw(window),
      pens(window),
      print(window),
      overlays(window),
      viewports(window),
      rulers(window),
      tabs(window),
      navigation(window),
      blockEdit(window),
      pointer(window),
      pictures(window),
      selProps(window) {}

DrWindowParts::~DrWindowParts() = default;

// m_parts is declared before the references in the class, and members are initialised in
// declaration order, so the parts exist when the references bind to them. Moving m_parts below the
// references in the header would bind them through a null pointer.
DrWindow::DrWindow(os::HINSTANCE instance, os::HWND parent, uint32_t flags, int x, int y, int width, int height,
                   int32_t renderMode, bool svgRequest)
    : m_parts(std::make_unique<DrWindowParts>(*this)),
      m_frame(m_parts->frame),
      m_commands(m_parts->commands),
      m_aids(m_parts->aids),
      m_hostOptions(m_parts->hostOptions),
      m_view(m_parts->view),
      m_paintOptions(m_parts->paintOptions),
      m_inputState(m_parts->inputState),
      m_entityPainter(m_parts->entityPainter),
      m_draw(m_parts->draw),
      m_pens(m_parts->pens),
      m_print(m_parts->print),
      m_overlays(m_parts->overlays),
      m_viewports(m_parts->viewports),
      m_rulers(m_parts->rulers),
      m_tabs(m_parts->tabs),
      m_navigation(m_parts->navigation),
      m_blockEdit(m_parts->blockEdit),
      m_pointer(m_parts->pointer),
      m_pictures(m_parts->pictures),
      m_selProps(m_parts->selProps),
      m_magnifierGroup(m_parts->navigation.Magnifier()),
      m_buffersGroup(m_parts->pictures.Buffers()),
      m_cursorGroup(m_parts->overlays.Cursor()),
      m_paperGroup(m_parts->print.Paper()),
      m_paintGroup(m_parts->pens.State()) {
    m_frame.instance = instance;
    m_frame.parent = parent;
    m_paintOptions.renderMode = renderMode;
    m_paintOptions.svgRequest = svgRequest;
    m_life = ++g_windowsMade;
    // Entered before any window is created, so code that runs during the rest of construction
    // already finds this object among the live windows.
    DrLiveHandles::Add(this, DrLiveKind::Window);
    m_aids.ownGrid.SetLinesColor(0x402020);
    m_aids.ownGrid.SetBoldLinesColor(0x402084);
    // The classes must exist before CreateWindows, which creates windows by these class names.
    RegisterClasses(instance);
    m_frame.cursor = os::LoadCursor(nullptr, os::IDC_ARROW);
    m_frame.handCursor = os::LoadCursor(nullptr, os::IDC_HAND);
    m_frame.controlRect[0] = x;
    m_frame.controlRect[1] = y;
    m_frame.controlRect[2] = width;
    m_frame.controlRect[3] = height;
    m_frame.border = (flags & kWndBorder) != 0;
    m_frame.rulers = (flags & kWndRulers) != 0;
    m_frame.tabs = (flags & kWndTabs) != 0;
    if (m_frame.tabs) m_tabs.MakeStrip();
    CreateWindows(flags, x, y, width, height);
    m_tabs.CreateTabs(x, y, width, height);
    m_print.SetPaperById(6);
    // No command is running yet, so this call only brings selection, preview, typed input and pick
    // mode to their starting state and takes the focus.
    CancelCommand(true);
    Invalidate();
    if (m_frame.hwnd) os::KillTimer(m_frame.hwnd, kTimerPrintPreview);
    TakeFocus();
    // The aids in use start as the window's own records. These pointers lead into the same group,
    // so they hold as long as the window does.
    m_aids.polar = &m_aids.ownPolar;
    m_aids.osnap = &m_aids.ownOsnap;
    m_aids.grid = &m_aids.ownGrid;
    m_aids.limits = &m_aids.ownLimits;
    if (WindowHostHooks().terrainModel) m_aids.tin = WindowHostHooks().terrainModel();
    m_paintOptions.ltViewMin = ViewOptions().ltViewMin;
    m_paintOptions.ltViewMax = ViewOptions().ltViewMax;
    BuildCommands();
    // Raised last, so a handler finds the command list, the aids and the view limits filled in. No
    // member is touched after the call.
    DrEventRaise raise(kEventWindowCreated);
    if (raise.Active()) {
        raise.Data().window = this;
        raise.Call();
    }
}

// Tears down from the outside in: the host is told while everything still exists, then the running
// command ends, then buffers, panels and windows go. The tag and the live entry go last, so
// callbacks made on the way can still identify the window.
DrWindow::~DrWindow() {
    m_deleting = true;
    if (WindowHostHooks().windowDeleted) WindowHostHooks().windowDeleted(*this);
    if (m_frame.hwnd && os::IsWindow(m_frame.hwnd)) {
        os::KillTimer(m_frame.hwnd, kTimerCamera);
        os::KillTimer(m_frame.hwnd, kTimerXrefCheck);
    }
    // A running command is cut short while its window still exists.
    if (m_commands.current && WindowCommandHooks().endCommand) WindowCommandHooks().endCommand(*this, 0);
    // The current command is a plain pointer to an object the list owns, so it is cleared before
    // the list frees that object.
    m_commands.current = nullptr;
    m_commands.list.clear();
    m_pictures.FreeBackBuffers();
    m_pictures.FreeAaBuffers();
    if (Paper().printPreview && m_frame.hwnd && os::IsWindow(m_frame.hwnd))
        os::KillTimer(m_frame.hwnd, kTimerPrintPreview);
    DestroyPanels();
    // The frames are children of the host's parent window, not of the drawing area, so destroying
    // the drawing area would not remove them.
    for (os::HWND frame : m_frame.frames)
        if (frame) os::DestroyWindow(frame);
    if (m_frame.hwnd) {
        // DestroyWindow sends further messages to WndProc. With the user data cleared they find no
        // object and go to DefWindowProc instead of into a half-destroyed window.
        os::SetWindowLongPtr(m_frame.hwnd, os::GWLP_USERDATA, 0);
        os::DestroyWindow(m_frame.hwnd);
    }
    m_nMagic = 0;
    DrLiveHandles::Remove(this, DrLiveKind::Window);
}

DrWindow* DrWindow::Create(os::HWND parent, uint32_t flags, int x, int y, int width, int height,
                           int32_t renderMode) {
    // The object is returned even when the drawing area could not be created. Resize then returns
    // false, and FromHandle gives null for this handle.
    auto* w = new DrWindow(nullptr, parent, flags, x, y, width, height, renderMode, false);
    // Comes before ZoomExtents because it sets the pixel size from the laid-out client area, which
    // the zoom has to fit.
    w->Resize(x, y, width, height);
    w->ZoomExtents();
    w->TakeFocus();
    return w;
}

bool DrWindow::Delete(void* handle) {
    auto* w = static_cast<DrWindow*>(handle);
    if (!IsLiveWindow(w) || w->m_nMagic != kTag || w->m_deleting) return false;
    delete w;
    return true;
}

DrWindow* DrWindow::FromHandle(void* handle) {
    auto* w = static_cast<DrWindow*>(handle);
    // Stricter than Delete on purpose of use: once the drawing area has been destroyed, for
    // instance along with its parent, this gives null, while Delete still accepts the handle so
    // the object can be freed.
    if (!IsLiveWindow(w) || w->m_nMagic != kTag || !os::IsWindow(w->Frame().hwnd)) return nullptr;
    return w;
}

bool DrWindow::IsValid(void* handle) {
    auto* w = static_cast<DrWindow*>(handle);
    return IsLiveWindow(w) && w->m_nMagic == kTag;
}

// Called for each window made. A class that is already registered for the instance is left as it
// is, so repeated calls do no harm.
void DrWindow::RegisterClasses(os::HINSTANCE instance) {
    os::WNDCLASSEX wc;
    if (!os::GetClassInfoEx(instance, kAreaClass, &wc)) {
        os::WNDCLASSEX area;
        // Without CS_DBLCLKS the system would send no double-click messages to the drawing area.
        area.style = os::CS_HREDRAW | os::CS_VREDRAW | os::CS_DBLCLKS;
        area.lpfnWndProc = &DrWindow::WndProc;
        area.hInstance = instance;
        area.lpszClassName = kAreaClass;
        RegisterEngineClass(area);
    }
    for (int i = 0; i < 4; ++i) {
        const char16_t* name = kFrameClasses[i];
        if (os::GetClassInfoEx(instance, name, &wc)) continue;
        os::WNDCLASSEX frame;
        frame.style = os::CS_HREDRAW | os::CS_VREDRAW;
        frame.lpfnWndProc = FrameWindowProc(i);
        frame.hInstance = instance;
        frame.hCursor = os::LoadCursor(nullptr, os::IDC_ARROW);
        frame.lpszClassName = name;
        RegisterEngineClass(frame);
    }
}

void DrWindow::CreateWindows(uint32_t flags, int x, int y, int width, int height) {
    uint32_t style = os::WS_CHILD | os::WS_VISIBLE;
    if (flags & kWndHScroll) style |= os::WS_HSCROLL;
    if (flags & kWndVScroll) style |= os::WS_VSCROLL;
    if (flags & kWndBorder) style |= os::WS_BORDER;
    uint32_t exStyle = 0;
    if (flags & kWndClientEdge) exStyle |= os::WS_EX_CLIENTEDGE;
    if (flags & kWndStaticEdge) exStyle |= os::WS_EX_STATICEDGE;
    m_frame.hwnd = os::CreateWindowEx(exStyle, kAreaClass, u"", style, x, y, width, height, m_frame.parent, nullptr,
                                      m_frame.instance, nullptr);
    // The object lives on without a window. Style 0 makes Invalidate and UpdateScrollBars treat it
    // as having no scroll bars, and no frames are created.
    if (!m_frame.hwnd) {
        m_frame.style = 0;
        return;
    }
    // The requested width and height include border and scroll bars, so the drawing's pixel size
    // is taken from the client area instead.
    os::Rect client;
    os::GetClientRect(m_frame.hwnd, &client);
    SetPixelSize(client.right, client.bottom, false);
    m_view.scrollDisableNoScroll = true;
    m_frame.style = uint32_t(os::GetWindowLongPtr(m_frame.hwnd, os::GWL_STYLE));
    // Set only after CreateWindowEx has returned, so messages sent during creation find no object
    // in WndProc and get the default handling.
    os::SetWindowLongPtr(m_frame.hwnd, os::GWLP_USERDATA, reinterpret_cast<os::LONG_PTR>(this));
    // Tabs take precedence over rulers: with both flags set, or tabs alone, three frames are made,
    // with rulers alone two, otherwise none. They are created with the full control rectangle and
    // get their real places from PlaceFrames in Resize.
    const int frames = (flags & kWndTabs) ? 3 : (flags & kWndRulers) ? 2 : 0;
    for (int i = 0; i < frames; ++i) {
        m_frame.frames[i] = os::CreateWindowEx(0, kFrameClasses[i], u"", os::WS_CHILD | os::WS_VISIBLE, x, y, width,
                                               height, m_frame.parent, nullptr, m_frame.instance, nullptr);
        if (m_frame.frames[i])
            os::SetWindowLongPtr(m_frame.frames[i], os::GWLP_USERDATA, reinterpret_cast<os::LONG_PTR>(this));
    }
    os::AllowSetForegroundWindow(os::ASFW_ANY);
}

void DrWindow::BuildCommands() {
    for (const DrCommandTableEntry& e : ViewHooks().commandTable) {
        // Tests the table's id before creating, so a duplicate entry costs no object. AddCommand
        // tests again with the id the object itself reports and may return null, hence the checks
        // of c below.
        if (!e.create || FindCommand(e.id)) continue;
        DrWindowCommand* c = AddCommand(e.create(*this, e));
        if (c && e.id == kDrDistanceCommandId) m_commands.distance = c;
        if (c && e.id == kDrAreaCommandId) m_commands.area = c;
    }
}

// Takes ownership in every case. A command whose id is already in the list is deleted here, so
// after a null return the caller must not use its pointer.
DrWindowCommand* DrWindow::AddCommand(DrWindowCommand* command) {
    if (!command) return nullptr;
    if (FindCommand(command->GetCommandId())) {
        delete command;
        return nullptr;
    }
    m_commands.list.emplace_back(command);
    return command;
}

DrWindowCommand* DrWindow::FindCommand(int32_t id) const {
    for (const auto& c : m_commands.list)
        if (c->GetCommandId() == id) return c.get();
    return nullptr;
}

os::LRESULT DrWindow::WndProc(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam) {
    auto* w = reinterpret_cast<DrWindow*>(os::GetWindowLongPtr(hwnd, os::GWLP_USERDATA));
    // Both tests are needed: the user data may still be empty, and the object answers only for its
    // drawing area, not for another window that carries the same pointer.
    if (w && w->Frame().hwnd == hwnd) {
        if (message == os::WM_PAINT) {
            w->OnPaintMessage();
            return 0;
        }
        // A set hook replaces HandleOwnMessage entirely; the two are not chained here. The handler
        // may delete the window, so after it returns only the handle and the message arguments are
        // used.
        const auto handler = WindowCommandHooks().handleMessage;
        const bool handled = handler ? handler(*w, message, wParam, lParam) : w->HandleOwnMessage(message, wParam, lParam);
        if (handled) return 0;
    }
    return os::DefWindowProc(hwnd, message, wParam, lParam);
}

void DrWindow::TakeFocus() {
    // When the window already has the focus, the cursor and the picture are left alone, so
    // repeated calls cause no extra drawing.
    if (m_frame.hwnd && os::GetFocus() != m_frame.hwnd) {
        os::SetFocus(m_frame.hwnd);
        m_pointer.RestoreCursor();
        m_pictures.ShowBackBuffer();
    }
    // A running command keeps its pick mode when the focus comes back in the middle of it.
    if (!m_commands.current) m_commands.ResetPickMode();
}

void DrWindow::ShowBackBuffer() { m_pictures.ShowBackBuffer(); }

void DrWindow::Invalidate() {
    if (!m_frame.hwnd) return;
    os::InvalidateRect(m_frame.hwnd, nullptr, true);
    m_rulers.InvalidateRulers();
    // m_frame.style is the style read once at creation, so a bar is shown again only if the window
    // was created with it.
    if (m_frame.style & os::WS_HSCROLL) os::ShowScrollBar(m_frame.hwnd, os::SB_HORZ, true);
    if (m_frame.style & os::WS_VSCROLL) os::ShowScrollBar(m_frame.hwnd, os::SB_VERT, true);
}

bool DrWindow::Resize(int x, int y, int width, int height) {
    if (!m_frame.hwnd || !os::IsWindow(m_frame.hwnd)) return false;
    // The order matters: the frames take their share first, the client area left over gives the
    // pixel size, and the buffers are then made for that size.
    PlaceFrames(x, y, width, height);
    os::Rect client;
    os::GetClientRect(m_frame.hwnd, &client);
    SetPixelSize(client.right, client.bottom, true);
    m_pictures.CreateBackBuffers();
    if (m_paintOptions.renderMode != 0)
        m_pictures.CreateAaBuffers();
    else
        m_pictures.FreeAaBuffers();
    // Elements 2 and 3 hold width and height, not the right and bottom edges.
    m_frame.controlRect[0] = x;
    m_frame.controlRect[1] = y;
    m_frame.controlRect[2] = width;
    m_frame.controlRect[3] = height;
    UpdateScrollBars();
    Invalidate();
    return true;
}

// Gives the focus back to the window that had it before the box. If no window of this thread had
// it, the focus stays where the system puts it.
int DrWindow::MessageBox(const char16_t* text, os::UINT type) {
    os::HWND focus = os::GetFocus();
    const auto caption = WindowHostHooks().engineCaption;
    int answer = os::MessageBox(m_frame.hwnd, text, caption ? caption() : nullptr, type);
    if (focus) os::SetFocus(focus);
    return answer;
}

void DrWindow::UpdateScrollBars() {
    const bool h = (m_frame.style & os::WS_HSCROLL) != 0, v = (m_frame.style & os::WS_VSCROLL) != 0;
    if (!h && !v) return;
    // The scroll range covers the extents joined with the visible rectangle, so the thumb stays on
    // the bar even when the view lies outside the drawing.
    CGeRect u = m_rcVisible;
    if (m_rcExtents.IsNonZero()) {
        u.xmin = std::min(u.xmin, m_rcExtents.xmin);
        u.ymin = std::min(u.ymin, m_rcExtents.ymin);
        u.xmax = std::max(u.xmax, m_rcExtents.xmax);
        u.ymax = std::max(u.ymax, m_rcExtents.ymax);
    }
    const double s = m_dScaleX;
    auto px = [s](double value) { return PixelFromDouble(value / s + 0.5); };
    // Turns page, range and position in pixels into scroll bar values. A position past range -
    // page goes to the end: range 1000, page 400, position 700 gives 1000. When the page covers
    // the whole range, the position is the middle.
    auto bar = [](int32_t page, int32_t range, int32_t pos, int32_t out[3]) {
        if (page < range) {
            if (pos < 0) pos = 0;
            if (pos > range - page) pos = range;
        } else {
            pos = range / 2;
        }
        // Halving all three together keeps their proportions while bringing the range within 16
        // bits: 200000, 50000, 80000 becomes 100000, 25000, 40000 and then 50000, 12500, 20000.
        while (range > 65535) {
            range /= 2;
            page /= 2;
            pos /= 2;
        }
        out[0] = range;
        out[1] = page;
        out[2] = pos;
    };
    int32_t hb[3], vb[3];
    bar(px(m_rcVisible.GetWidth()), px(u.GetWidth()), px(m_rcVisible.xmin - u.xmin), hb);
    // Drawing y grows upwards but the bar's position grows downwards, so the vertical position is
    // measured from the top edge: a range top of 100 and a visible top of 80 leave 20 units above
    // the view.
    bar(px(m_rcVisible.GetHeight()), px(u.GetHeight()), px(u.ymax - m_rcVisible.ymax), vb);
    auto set = [this](int which, const int32_t b[3]) {
        os::SCROLLINFO si;
        si.fMask = os::SIF_RANGE | os::SIF_PAGE | os::SIF_POS | os::SIF_TRACKPOS;
        // Keeps a bar that has nothing to scroll visible but disabled; hiding it would change the
        // client area.
        if (m_view.scrollDisableNoScroll) si.fMask |= os::SIF_DISABLENOSCROLL;
        si.nMin = 1;
        si.nMax = b[0];
        si.nPage = os::UINT(b[1]);
        si.nPos = b[2];
        os::SetScrollInfo(m_frame.hwnd, which, &si, true);
    };
    if (h && m_frame.hwnd) set(os::SB_HORZ, hb);
    if (v && m_frame.hwnd) set(os::SB_VERT, vb);
    // Horizontal values sit at even indexes and vertical ones at odd: range, page, position. They
    // are the values after halving, and both axes are stored even if only one bar exists.
    m_view.scrollInfo[0] = hb[0];
    m_view.scrollInfo[1] = vb[0];
    m_view.scrollInfo[2] = hb[1];
    m_view.scrollInfo[3] = vb[1];
    m_view.scrollInfo[4] = hb[2];
    m_view.scrollInfo[5] = vb[2];
}

void DrWindow::OnViewChanged() {
    // Suppresses the whole reaction, including the repaint and the update of the block's stored
    // view rectangle.
    if (m_view.noViewNotify) return;
    if (DrNavigator* navigator = m_navigation.Navigator()) navigator->OnViewChanged();
    Invalidate();
    if (m_frame.propWnd && WindowHostHooks().updatePropWnd) WindowHostHooks().updatePropWnd(m_frame.propWnd, false);
    DrEventRaise raise(kEventViewChanged);
    if (raise.Active()) {
        // What the host asks to be painted from here is no part of a pan.
        const uint64_t asked = os::GetInvalidationCount(m_frame.hwnd);
        raise.Data().window = this;
        // A handler may delete this window. The guard notices, and the method must then return
        // without touching any member.
        const DrWindowGuard guard(*this);
        raise.Call();
        if (!guard.Alive()) return;
        if (os::GetInvalidationCount(m_frame.hwnd) != asked) m_pictures.SpoilPan();
    }
    // Reads the block after the event, so a handler that switched blocks gets the rectangle stored
    // in the new one.
    if (m_view.block) m_view.block->SetViewRect(m_rcVisible);
}

bool DrWindow::HandleOwnMessage(os::UINT message, os::WPARAM wParam, os::LPARAM) {
    switch (message) {
    case os::WM_TIMER:
        if (wParam == kTimerPrintPreview) {
            m_print.DrawPrintPreviewBlink();
            return true;
        }
        if (wParam == kTimerXrefCheck) {
            if (XrefCheckTick(GetDrawing())) Invalidate();
            return true;
        }
        // Timers not known here are reported as not taken, so WndProc passes them on to
        // DefWindowProc.
        return false;
    default: return false;
    }
}

// Ends the running command and brings the window back to its idle state. The command object stays
// in the list and can be found again by id; only the current pointer is cleared.
void DrWindow::CancelCommand(bool selectMode) {
    m_commands.selectMode = selectMode;
    m_commands.ResetPickMode();
    m_commands.step = 0;
    if (m_commands.current) {
        DrWindowCommand* c = m_commands.current;
        // The finishing flag brackets CutShort, so code called from it can tell that the command
        // is already ending. The object must survive CutShort, because the flag is reset on it
        // afterwards.
        c->SetFinishing(true);
        c->CutShort(selectMode ? 1 : 0);
        c->SetFinishing(false);
        m_commands.current = nullptr;
        m_commands.input[0] = 0;
        m_commands.prompt[0] = 0;
        m_view.hasBasePoint = false;
        m_view.hasPreviousBasePoint = false;
    }
    ClearSelection(0);
    m_print.EndPreview();
    if (m_frame.hwnd) os::KillTimer(m_frame.hwnd, kTimerPrintPreview);
    m_commands.input[0] = 0;
    // Comes after current is cleared, so TakeFocus also resets the pick mode.
    TakeFocus();
}

// Lighter than CancelCommand: a command is ended only through the hook and only when cancel is
// set. The method itself leaves the current command, the prompt and the focus alone.
void DrWindow::Escape(int32_t code, bool cancel) {
    m_commands.step = 0;
    m_commands.ResetPickMode();
    if (cancel && WindowCommandHooks().endCommand) WindowCommandHooks().endCommand(*this, code);
    ClearSelection(code);
    m_print.EndPreview();
    if (m_frame.hwnd) os::KillTimer(m_frame.hwnd, kTimerPrintPreview);
    m_commands.input[0] = 0;
}

void DrWindow::ClearSelection(int32_t code) {
    // A set hook takes over the whole job, including grips and the property window. The code is
    // passed only to it; the fallback below ignores it.
    if (WindowCommandHooks().clearSelection) {
        WindowCommandHooks().clearSelection(*this, code);
        return;
    }
    if (m_view.block) UnselectAll(*m_view.block);
    m_hostOptions.hostGrips.clear();
    if (m_frame.propWnd && WindowHostHooks().updatePropWnd) WindowHostHooks().updatePropWnd(m_frame.propWnd, false);
}

// Shows the language table's text for the key with a space on each side; a null key leaves the
// prompt empty. A text of 4 units goes to prompt[1] to prompt[4], the closing space to prompt[5]
// and the terminator to prompt[6].
void DrWindow::SetHintText(const char16_t* key) {
    m_commands.prompt[0] = 0;
    if (!key) return;
    char16_t text[kHintMax + 1];
    CopyText(text, sizeof text / sizeof text[0], LangTable().GetText(key), kHintMax);
    size_t n = std::char_traits<char16_t>::length(text);
    m_commands.prompt[0] = u' ';
    std::memcpy(m_commands.prompt + 1, text, n * sizeof(char16_t));
    m_commands.prompt[n + 1] = u' ';
    m_commands.prompt[n + 2] = 0;
}

bool DrWindow::SetOrtho(bool on) {
    // An unchanged value returns false and raises no event, so a handler that sets the same value
    // again does not start a loop.
    if (on == m_aids.ortho) return false;
    // Set before the event, so a handler that asks IsOrtho sees the new value.
    m_aids.ortho = on;
    DrEventRaise raise(kEventOrtho);
    if (raise.Active()) {
        raise.Data().window = this;
        raise.Data().block = m_view.block;
        raise.Data().drawing = GetDrawing();
        raise.Data().ints[1] = on ? 1 : 0;
        raise.Call();
    }
    return true;
}

// Requests no repaint. Going back to mode 0 keeps an existing 32-bit picture until the next Resize
// frees it. Without back buffers nothing is made here, since Resize creates both.
void DrWindow::SetRenderingParameters(int32_t mode, bool option) {
    m_paintOptions.renderMode = mode;
    m_paintOptions.renderOption = option;
    // The modes other than GDI draw into (or show) the 32-bit picture.
    if (mode != 0 && Buffers().back && !Buffers().aaDib) m_pictures.CreateAaBuffers();
}

void DrWindow::ZoomRect(double x0, double y0, double x1, double y1) {
    if (m_bViewLocked) return;
    CGeRect r;
    r.SetFromCorners(x0, y0, x1, y1);
    ShowRect(r);
}

// The result tells whether there were selection bounds, not whether the view moved: with a locked
// view it is still true. The factor 1.5 leaves room around the selection.
bool DrWindow::ZoomToSelection() {
    CGeRect r;
    if (!m_view.block || !GetSelBounds(*m_view.block, r)) return false;
    r.Scale(1.5);
    if (!m_bViewLocked) ShowRect(r);
    return true;
}

void DrWindowCommandState::SetPromptTitle(const char16_t* title) {
    FormatText(prompt, kDrWindowTextCapacity, u" %.254s ", title);
}

// Bits 0 and 1 plus bit 4 (worth 4) give a, from 0 to 7; bits 2 and 3 give b, from 0 to 3. Flags
// 0x1B give a = 3 + 4 = 7 and b = 2. A caller that needs only b may pass null for a.
void DecodeLineFlags(uint32_t flags, int32_t* a, int32_t& b) {
    b = int32_t((flags >> 2) & 3);
    if (a) *a = int32_t(flags & 3) + ((flags & 0x10) ? 4 : 0);
}

int DrWindow::CountCommands() const { return int(m_commands.list.size()); }
bool DrWindow::IsOrtho() const { return m_aids.ortho; }
// Switching off writes 0 whatever the state was before; an earlier value is not restored.
void DrWindow::SetInputDisabled(bool on) { m_commands.inputState = on ? 2 : 0; }
DrDbBlock* DrWindow::GetBlock() const { return m_view.block; }
os::HDC DrWindow::GetPaintDC() const { return Paint().dc; }
// Takes ownership and frees the previous state, so pointers obtained earlier from GetInputState
// are no longer valid.
void DrWindow::SetInputState(std::unique_ptr<DrWindowLayerState> state) { m_inputState = std::move(state); }
DrWindowChanges DrWindow::Change() {
    return DrWindowChanges({m_view, m_frame, m_commands, m_aids, m_hostOptions, m_paintOptions, m_overlays});
}
