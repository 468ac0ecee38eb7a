// The tab strip: tab list, layout and scrolling, hit tests, the
// double-buffered paint, the buttons and the strip's tooltip.
#include "tabstrip/CWvCtrlTabs.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "ui/controls.h"

namespace {

// Runs a tab strip as a child window: it places tabs in one row or several, scrolls them, and
// paints them through an off-screen bitmap. Window messages find the object through the window's
// user data and go on to the mouse, timer and paint methods. Tabs are measured first and then
// placed in unscrolled coordinates; hit tests and painting subtract m_origin, so scrolling changes
// nothing but that. Mouse moves record the button under the pointer in m_hotButton, and presses
// and painting act on that record.
constexpr const char16_t kClassName[] = u"CWvTabsClass";
constexpr const char16_t kDefaultFace[] = u"Tahoma";
constexpr size_t kTipCapacity = 32;
constexpr int kEdgeKeep = 15;   // the selected tab's right edge stays this far inside
constexpr int kStartKeep = 13;  // and its left edge this far from the strip's start
constexpr int kRowEndKeep = 5;  // a wrapping row's last tab, raised, ends inside the frame

// The button glyphs, 8 x 9, '#' set in the glyph colour.
const char* const kGlyphScrollLeft[9] = {".....#..", "....##..", "...###..", "..####..", ".#####..",
                                         "..####..", "...###..", "....##..", ".....#.."};
const char* const kGlyphScrollLeftOff[9] = {".....#..", "....##..", "...#.#..", "..#..#..", ".#...#..",
                                            "..#..#..", "...#.#..", "....##..", ".....#.."};
const char* const kGlyphScrollRight[9] = {"..#.....", "..##....", "..###...", "..####..", "..#####.",
                                          "..####..", "..###...", "..##....", "..#....."};
const char* const kGlyphScrollRightOff[9] = {"..#.....", "..##....", "..#.#...", "..#..#..", "..#...#.",
                                             "..#..#..", "..#.#...", "..##....", "..#....."};
const char* const kGlyphClose[9] = {"........", "##....##", ".##..##.", "..####..", "...##...",
                                    "..####..", ".##..##.", "##....##", "........"};

// The terminator is written in every case, so capacity must be at least 1. A capacity of 32 keeps
// 31 characters, and a null text gives an empty one.
void CopyText(char16_t* to, size_t capacity, const char16_t* text) {
    size_t n = 0;
    while (text && n + 1 < capacity && text[n]) {
        to[n] = text[n];
        ++n;
    }
    to[n] = 0;
}

// The text must not be null: its first character is read at once.
size_t TextLength(const char16_t* text) {
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}

os::HFONT MakeFont(const char16_t* face, int height, int weight) {
    os::LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    CopyText(lf.lfFaceName, std::size(lf.lfFaceName), face);
    return os::CreateFontIndirect(&lf);
}

void Line(os::HDC dc, int x0, int y0, int x1, int y1) {
    dc->MoveToEx(x0, y0, nullptr);
    dc->LineTo(x1, y1);
}

}  // namespace

CWvCtrlTabs::CWvCtrlTabs()
    : m_colors{os::RGB(255, 255, 255), os::RGB(245, 241, 211), os::RGB(0, 0, 0), os::RGB(0, 0, 0),
               os::RGB(200, 200, 200), os::RGB(0, 0, 0), os::RGB(0, 0, 0)} {
    // The face has to be set before the first AddTab, which measures the tab with it.
    SetFont();
    CopyText(m_tipLeft, kTipCapacity, u"Scroll left");
    CopyText(m_tipRight, kTipCapacity, u"Scroll right");
    CopyText(m_tipClose, kTipCapacity, u"Close");
}

CWvCtrlTabs::~CWvCtrlTabs() {
    // The window may outlive the object (it dies with its parent): let it
    // forget the object.
    if (os::IsWindow(m_hwnd)) {
        os::KillTimer(m_hwnd, kScrollLeftTimer);
        os::KillTimer(m_hwnd, kScrollRightTimer);
        // With no pointer left in the user data, StaticWinProc gives later messages the default
        // handling.
        os::SetWindowLongPtr(m_hwnd, os::GWLP_USERDATA, 0);
    }
}

// Changes the numbers only: tabs already measured keep their widths until MeasureText runs on them
// again.
void CWvCtrlTabs::SetDefaultMetrics() {
    m_margin = 5;
    m_tabHeight = 17;
    m_selectedExtra = 3;
    m_farSpace = 3;
    m_textOffset = 1;
    m_selectedTextOffset = 3;
    m_fontHeight = 13;
}

void CWvCtrlTabs::SetFont() { CopyText(m_face, std::size(m_face), kDefaultFace); }

bool CWvCtrlTabs::SetColor(int index, os::COLORREF color) {
    // An index out of range changes nothing. A valid one does not repaint, so the colour shows at
    // the next paint.
    if (index < 0 || index >= kColorCount) return false;
    m_colors[index] = color;
    return true;
}

void CWvCtrlTabs::SetButtonTips(const char16_t* left, const char16_t* right, const char16_t* close) {
    CopyText(m_tipLeft, kTipCapacity, left);
    CopyText(m_tipRight, kTipCapacity, right);
    CopyText(m_tipClose, kTipCapacity, close);
}

// ---- windows --------------------------------------------------------------------

os::HWND CWvCtrlTabs::Create(os::HINSTANCE module, int x, int y, int width, os::HWND parent) {
    // A second call returns the living window and ignores the new position and width. If the
    // window has died with its parent, a new one is made.
    if (m_hwnd && os::IsWindow(m_hwnd)) return m_hwnd;
    m_module = module;
    m_tooltipText[0] = 0;
    // Classes are kept per module, so strips of several modules (the
    // engine's and the program's) each have their own.
    if (os::WNDCLASS existing; !os::GetClassInfo(module, kClassName, &existing)) {
        os::WNDCLASS wc;
        wc.style = 0;
        wc.lpfnWndProc = &CWvCtrlTabs::StaticWinProc;
        wc.hInstance = module;
        wc.hCursor = os::LoadCursor(nullptr, os::IDC_ARROW);
        wc.lpszClassName = kClassName;
        RegisterStripClass(wc);
    }
    m_hwnd = os::CreateWindowEx(0, kClassName, u"", os::WS_CHILD | os::WS_VISIBLE, x, y, width, StripHeight(),
                                parent, nullptr, module, nullptr);
    if (!m_hwnd) return nullptr;
    // Messages sent during creation found no object and took the default path; from here on they
    // reach WinProc.
    os::SetWindowLongPtr(m_hwnd, os::GWLP_USERDATA, reinterpret_cast<os::LONG_PTR>(this));
    os::ShowWindow(m_hwnd, os::SW_SHOW);

    os::RegisterStandardControls();
    m_tooltip = os::CreateWindowEx(os::WS_EX_TOPMOST, os::TOOLTIPS_CLASS, nullptr,
                                   os::WS_POPUP | os::TTS_NOPREFIX | os::TTS_ALWAYSTIP, os::CW_USEDEFAULT,
                                   os::CW_USEDEFAULT, os::CW_USEDEFAULT, os::CW_USEDEFAULT, m_hwnd, nullptr, module,
                                   nullptr);
    if (m_tooltip) {
        os::SetWindowPos(m_tooltip, os::HWND_TOPMOST, 0, 0, 0, 0,
                         os::SWP_NOMOVE | os::SWP_NOSIZE | os::SWP_NOACTIVATE);
        os::TOOLINFO tool;
        // The tooltip control watches the strip's mouse messages itself, so the strip need not
        // relay them.
        tool.uFlags = os::TTF_SUBCLASS;
        tool.hwnd = m_hwnd;
        // The window and this id together name the tool; UpdateToolRect has to use the same pair.
        tool.uId = 0;
        tool.hinst = module;
        // The control asks for the text each time through TTN_GETDISPINFOW, so one tool covering
        // the whole strip can serve all tabs and buttons.
        tool.lpszText = os::LPSTR_TEXTCALLBACK;
        os::GetClientRect(m_hwnd, &tool.rect);
        os::SendMessage(m_tooltip, os::TTM_ADDTOOLW, 0, reinterpret_cast<os::LPARAM>(&tool));
        os::SendMessage(m_tooltip, os::TTM_SETDELAYTIME, os::TTDT_INITIAL, 500);
        os::SendMessage(m_tooltip, os::TTM_ACTIVATE, 1, 0);
    }
    // Sets the widths and button places that creation left unset, and comes after the tooltip so
    // that its rectangle is updated too.
    Resize(x, y, width);
    return m_hwnd;
}

bool CWvCtrlTabs::RegisterStripClass(const os::WNDCLASS& wc) { return os::RegisterClass(&wc) != 0; }

void CWvCtrlTabs::Resize(int x, int y, int width) {
    if (!m_hwnd) return;
    m_width = width;
    // A wrapping strip shows every tab and needs no buttons: its rows take
    // the whole width.
    m_visibleWidth = m_wrap ? width : width - kButtonArea;
    PlaceTabs();  // a wrapping strip's rows follow its width
    os::MoveWindow(m_hwnd, x, y, width, StripHeight(), true);
    // The buttons stay in the first row.
    const int buttonY = (RowHeight() - 15) / 2 + (m_tabsBelow ? 0 : m_margin);
    // Each button answers on 13 x 14 pixels. At width 300 they cover x 254 to 266, 267 to 279 and
    // 282 to 294, so the scroll buttons touch without overlapping.
    m_leftButton = {width - 46, buttonY};
    m_rightButton = {width - 33, buttonY};
    m_closeButton = {width - 18, buttonY};
    // Reads the client area, so it has to follow MoveWindow.
    UpdateToolRect();
}

void CWvCtrlTabs::UpdateToolRect() {
    if (!m_tooltip) return;
    os::TOOLINFO tool;
    tool.hwnd = m_hwnd;
    tool.uId = 0;
    os::GetClientRect(m_hwnd, &tool.rect);
    os::SendMessage(m_tooltip, os::TTM_NEWTOOLRECTW, 0, reinterpret_cast<os::LPARAM>(&tool));
}

// ---- tabs -----------------------------------------------------------------------

CWvBaseTab* CWvCtrlTabs::AddTab(CWvBaseTab* tab) {
    if (!tab || !m_tabs.Add(tab)) return nullptr;
    // Gives the tab its widths but no place: its edges and row are set by the next Layout or
    // Resize, which the caller has to bring about.
    tab->MeasureText(m_face, m_fontHeight, m_selectedExtra);
    return tab;
}

CWvBaseTab* CWvCtrlTabs::FindTab(uint64_t key) const { return m_tabs.Find(key); }

bool CWvCtrlTabs::IsTab(const CWvBaseTab* tab) const { return tab && m_tabs.Contains(tab); }

bool CWvCtrlTabs::Select(CWvBaseTab* tab, bool notify) {
    if (!IsTab(tab)) return false;
    // With notify the owner may refuse, and the selection then stays as it was. Without it the
    // owner is not asked.
    if (notify && !OnSelectTab(tab)) return false;
    m_selected = tab;
    // The selected tab takes its bold width, which moves the tabs after it, so the strip is placed
    // again and scrolled to show the tab.
    Layout();
    return true;
}

bool CWvCtrlTabs::CloseTab(CWvBaseTab* tab) {
    // Null stands for the selected tab; with none selected, the check below returns false.
    if (!tab) tab = m_selected;
    if (!IsTab(tab) || !OnCloseTab(tab)) return false;
    const bool wasSelected = tab == m_selected;
    // The neighbour has to be found while the tab is still in the list. Closing B of A, B, C
    // offers C; closing C offers B.
    CWvBaseTab* next = m_tabs.Next(tab) ? m_tabs.Next(tab) : m_tabs.Prev(tab);
    m_tabs.Remove(tab);
    if (wasSelected) {
        m_selected = nullptr;
        // If the owner refuses the neighbour, the strip is left with no selected tab, a state that
        // Layout and Paint allow for.
        if (next && OnSelectTab(next)) m_selected = next;
    }
    // The tabs after the closed one have moved down an index, so the old number could name the
    // wrong tab; -1 matches none.
    m_hotTab = -1;
    Layout();
    return true;
}

void CWvCtrlTabs::RemoveAllTabs() {
    // The hook runs while the tabs are still listed and the selection is still set. It must not
    // add or remove tabs, since the loop is walking the list.
    for (CWvBaseTab* tab : m_tabs) OnRemoveTab(tab);
    m_tabs.RemoveAll();
    m_selected = nullptr;
    // No Layout follows here, so the row count, total width and picture stay as they were until
    // the caller asks for one.
    m_hotTab = -1;
}

// ---- layout and hit tests -------------------------------------------------------

void CWvCtrlTabs::PlaceTabs() {
    // A row takes the tabs whose widths, with the widest growth of one of
    // them to its bold width, fit between the start and the frame: selecting
    // a tab never moves another to a different row.
    const bool wrap = m_wrap && m_visibleWidth > 0;
    // Tabs are drawn at m_left - m_origin. With m_origin at kLeftOrigin, a right edge at rowEnd
    // therefore lands kRowEndKeep pixels inside the visible width.
    const int rowEnd = m_visibleWidth + kLeftOrigin - kRowEndKeep;
    int x = 0, filled = 0, growth = 0, row = 0;
    m_totalWidth = 0;
    for (CWvBaseTab* tab : m_tabs) {
        const int grows = std::max(0, tab->m_boldWidth - tab->m_width);
        // With rowEnd 200 and tabs of 80, or 95 in bold, the second needs 80 + 80 + 15 = 175 and
        // stays; the third needs 255 and starts a row. The test of filled keeps a tab wider than
        // the strip from leaving an empty row before it.
        if (wrap && filled > 0 && filled + tab->m_width + std::max(growth, grows) > rowEnd) {
            ++row;
            x = filled = growth = 0;
        }
        tab->m_row = row;
        tab->m_left = x;
        tab->m_right = x + (tab == m_selected ? tab->m_boldWidth : tab->m_width);
        x = tab->m_right;
        // Counts the normal width even for the selected tab, whose bold growth is covered by
        // growth; x, in contrast, follows the widths really used.
        filled += tab->m_width;
        growth = std::max(growth, grows);
        // The widest row counts, not the sum of the rows.
        m_totalWidth = std::max(m_totalWidth, x);
    }
    // An empty strip still has one row.
    m_rows = row + 1;
}

int CWvCtrlTabs::RowAt(int y) const {
    if (m_rows <= 1) return 0;
    // A point above the first row or below the last counts as in the nearest one.
    return std::clamp((y - RowTop(0)) / RowHeight(), 0, m_rows - 1);
}

void CWvCtrlTabs::Layout() {
    // PlaceTabs overwrites m_rows, so the old count is kept to tell whether the window's height
    // must change.
    const int rows = m_rows;
    PlaceTabs();
    if (m_rows != rows && m_hwnd) {
        os::SetWindowPos(m_hwnd, nullptr, 0, 0, m_width, StripHeight(),
                         os::SWP_NOMOVE | os::SWP_NOZORDER | os::SWP_NOACTIVATE);
        UpdateToolRect();
    }
    if (m_wrap && m_totalWidth - kLeftOrigin <= m_visibleWidth) {
        m_origin = kLeftOrigin;  // every row fits: nothing scrolls
    } else if (m_selected && m_visibleWidth > 0) {
        // With a visible width of 300 and m_origin 0, a right edge at 320 moves m_origin to 320 -
        // 300 + 15 = 35, and the tab ends at 285. With m_origin 60, a left edge at 40 moves it to
        // 27, and the tab starts at 13. A tab already within both limits leaves the view alone.
        if (m_visibleWidth - kEdgeKeep < m_selected->m_right - m_origin)
            m_origin = m_selected->m_right - m_visibleWidth + kEdgeKeep;
        else if (m_selected->m_left - m_origin < kStartKeep)
            m_origin = m_selected->m_left - kStartKeep;
    }
    Invalidate();
}

void CWvCtrlTabs::Invalidate() {
    // No erasing is asked for: Paint covers the whole strip in one copy, and a separate erase
    // would flicker.
    if (m_hwnd) os::InvalidateRect(m_hwnd, nullptr, false);
}

void CWvCtrlTabs::ClearHover() {
    for (CWvBaseTab* tab : m_tabs) tab->m_hover = 0;
    Invalidate();
}

CWvBaseTab* CWvCtrlTabs::TabAt(int x, int y) const {
    // Tabs may reach under the button area, but a point there belongs to no tab.
    if (x >= m_visibleWidth) return nullptr;
    const int row = RowAt(y);
    for (CWvBaseTab* tab : m_tabs) {
        // Both edges are excluded: between tabs at 0 to 80 and 80 to 160, with m_origin 0, x = 80
        // hits neither.
        if (tab->m_row == row && tab->m_left - m_origin < x && x < tab->m_right - m_origin) return tab;
    }
    return nullptr;
}

os::COLORREF CWvCtrlTabs::HoverShade(os::COLORREF fill) {
    int r = os::GetRValue(fill), g = os::GetGValue(fill), b = os::GetBValue(fill);
    // A fill close to white cannot get visibly lighter, so it is darkened: white becomes (244,
    // 243, 242). Other fills are lightened, each channel stopping at 255: (245, 241, 211) becomes
    // (255, 253, 224).
    if (r >= 245 && g > 243 && b > 242) return os::RGB(r - 11, g - 12, b - 13);
    r = r < 245 ? r + 11 : 255;
    g = g > 243 ? 255 : g + 12;
    b = b > 242 ? 255 : b + 13;
    return os::RGB(r, g, b);
}

// ---- messages -------------------------------------------------------------------

os::LRESULT CWvCtrlTabs::StaticWinProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    auto* strip = reinterpret_cast<CWvCtrlTabs*>(os::GetWindowLongPtr(hwnd, os::GWLP_USERDATA));
    // The second test passes over a window that is not, or not yet, the one the strip holds.
    if (!strip || strip->m_hwnd != hwnd) return os::DefWindowProc(hwnd, msg, wParam, lParam);
    return strip->WinProc(msg, wParam, lParam);
}

os::LRESULT CWvCtrlTabs::WinProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    // A local copy, because a handler may end the window or the strip, and the check after the
    // switch must not need a member.
    const os::HWND hwnd = m_hwnd;
    switch (msg) {
        case os::WM_PAINT: {
            os::PAINTSTRUCT ps;
            const os::HDC dc = os::BeginPaint(hwnd, &ps);
            if (dc) Paint(dc);
            // Has to run even without a context: it ends what BeginPaint began.
            os::EndPaint(hwnd, &ps);
            return 0;
        }
        case os::WM_NOTIFY: {
            auto* hdr = reinterpret_cast<os::NMHDR*>(lParam);
            if (!hdr) break;
            if (hdr->code == os::TTN_GETDISPINFOW) {
                auto* info = reinterpret_cast<os::NMTTDISPINFO*>(lParam);
                // Lends the strip's own buffer, which OnMouseMove keeps filled for the place under
                // the pointer.
                info->lpszText = m_tooltipText;
                info->hinst = m_module;
            } else if (hdr->code == os::TTN_SHOW) {
                os::Point cursor;
                os::GetCursorPos(&cursor);
                // Centres the tooltip by a rough 5 pixels a character: 20 characters put its left
                // edge 50 pixels left of the pointer.
                const int half = static_cast<int>(TextLength(m_tooltipText) / 2);
                os::SetWindowPos(hdr->hwndFrom, nullptr, cursor.x - half * 5, cursor.y + 15, 0, 0,
                                 os::SWP_NOSIZE | os::SWP_NOZORDER | os::SWP_NOACTIVATE);
                m_tooltipShown = true;
                // A nonzero answer to TTN_SHOW tells the control that the position has been set,
                // so it does not apply its own.
                return 1;
            } else if (hdr->code == os::TTN_POP) {
                m_tooltipShown = false;
            }
            break;
        }
        case os::WM_COMMAND: OnCommand(os::LOWORD(wParam)); break;
        case os::WM_TIMER:
            if (wParam == kScrollLeftTimer || wParam == kScrollRightTimer) OnScrollTimer(wParam);
            break;
        case os::WM_MOUSEMOVE: OnMouseMove(os::GET_X_LPARAM(lParam), os::GET_Y_LPARAM(lParam)); break;
        case os::WM_LBUTTONDOWN: OnLeftButtonDown(os::GET_X_LPARAM(lParam), os::GET_Y_LPARAM(lParam)); break;
        case os::WM_LBUTTONUP:
            if (m_pressed) {
                m_pressed = 0;
                Invalidate();
            }
            // Both timers are stopped whichever button was held, and the step goes back to 1 so
            // that the next hold starts slowly.
            os::KillTimer(hwnd, kScrollLeftTimer);
            os::KillTimer(hwnd, kScrollRightTimer);
            m_scrollStep = 1;
            break;
        case os::WM_RBUTTONDOWN: {
            const int x = os::GET_X_LPARAM(lParam);
            // m_hotButton comes from the last mouse move; a right press on a button or in the
            // button area opens no menu.
            if (m_hotButton != kNoButton || x >= m_visibleWidth) break;
            if (CWvBaseTab* tab = TabAt(x, os::GET_Y_LPARAM(lParam))) {
                if (tab != m_selected) Select(tab, true);
                // Only a press that began on a tab leads to a menu on release. The menu is for
                // m_selected, which is not the tab pressed if the owner refused the selection.
                m_rightPressed = 1;
            }
            break;
        }
        case os::WM_RBUTTONUP:
            if (m_rightPressed) {
                m_rightPressed = 0;
                os::Point p{os::GET_X_LPARAM(lParam), os::GET_Y_LPARAM(lParam)};
                os::ClientToScreen(hwnd, &p);
                OnTabMenu(m_selected, p);
            }
            break;
        case os::WM_MOUSELEAVE: ClearHover(); break;
        case os::WM_MOUSEWHEEL: {
            // Each notch towards the user shows the next tab, away the one before.
            const int notches = os::GET_WHEEL_DELTA_WPARAM(wParam) / os::WHEEL_DELTA;
            // A delta of -240 is two notches towards the user and scrolls two tabs to the right;
            // less than a full notch divides to 0 and does nothing.
            for (int i = 0; i < std::abs(notches); ++i) ScrollByTab(notches < 0);
            return 0;
        }
        default: break;
    }
    // A command or a closed tab may have destroyed the window, and then there is nothing left for
    // the default handling.
    if (!os::IsWindow(hwnd)) return 0;
    return os::DefWindowProc(hwnd, msg, wParam, lParam);
}

void CWvCtrlTabs::UpdateTooltip() {
    if (m_tooltip) os::SendMessage(m_tooltip, os::TTM_UPDATE, 0, 0);
}

void CWvCtrlTabs::OnMouseMove(int x, int y) {
    // Emptied first and filled again below, so a place with neither tab nor button leaves no old
    // text for the tooltip.
    m_tooltipText[0] = 0;
    CWvBaseTab* hoveredBefore = nullptr;
    for (CWvBaseTab* tab : m_tabs) {
        // The flags are the only record of the tab last hovered, so it has to be noted before they
        // are cleared.
        if (tab->m_hover) hoveredBefore = tab;
        tab->m_hover = 0;
    }
    if (CWvBaseTab* tab = TabAt(x, y)) {
        tab->m_hover = 1;
        if (tab != hoveredBefore) Invalidate();
        CopyText(m_tooltipText, kTooltipCapacity, tab->GetTooltip());
        const int index = m_tabs.IndexOf(tab);
        // A tooltip already on screen has to be told to fetch the new text; a hidden one asks for
        // it when it opens.
        if (index != m_hotTab && m_tooltipShown) UpdateTooltip();
        m_hotTab = index;
    } else if (hoveredBefore) {
        Invalidate();
    }

    const auto over = [x, y](os::Point at) { return x >= at.x && x < at.x + 13 && y >= at.y && y < at.y + 14; };
    // Both scroll buttons react as soon as either direction can scroll. One with nowhere to go
    // still shows its tip, but a press on it does not scroll.
    const bool scrolls = CanScrollLeft() || CanScrollRight();
    int button = kNoButton;
    const char16_t* tip = nullptr;
    if (scrolls && over(m_leftButton)) {
        button = kScrollLeft;
        tip = m_tipLeft;
    } else if (scrolls && over(m_rightButton)) {
        button = kScrollRight;
        tip = m_tipRight;
    } else if (m_closeButtonShown && over(m_closeButton)) {
        button = kClose;
        tip = m_tipClose;
    }
    // The tip text is kept on every move over a button, so that the tooltip
    // finds it when the pointer comes to rest there.
    if (tip) CopyText(m_tooltipText, kTooltipCapacity, tip);
    // Resting on the same button skips this block, so the tooltip is told to update when a button
    // is entered and not on each move over it.
    if (button != m_hotButton || button == kNoButton) {
        m_hotButton = button;
        Invalidate();
        if (button != kNoButton) UpdateTooltip();
    }

    os::TRACKMOUSEEVENT tme;
    tme.dwFlags = os::TME_LEAVE;
    tme.hwndTrack = m_hwnd;
    tme.dwHoverTime = os::HOVER_DEFAULT;
    // A leave request serves once, so each move renews it; the WM_MOUSELEAVE it brings clears the
    // hover marks.
    os::TrackMouseEvent(&tme);
}

void CWvCtrlTabs::OnLeftButtonDown(int x, int y) {
    // Buttons go by the last mouse move and not by x and y; the point is used for tabs alone.
    if (m_hotButton == kNoButton) {
        CWvBaseTab* tab = TabAt(x, y);
        if (tab && tab != m_selected) Select(tab, true);
        return;
    }
    m_pressed = 1;
    Invalidate();
    // A press scrolls one tab at once, so a click scrolls; held, the timer
    // runs on.
    if (m_hotButton == kScrollLeft && CanScrollLeft()) {
        ScrollByTab(false);
        // The timer's interval is fixed at the press. A held button speeds up because
        // OnScrollTimer moves further at each tick.
        os::SetTimer(m_hwnd, kScrollLeftTimer, static_cast<os::UINT>(m_scrollStep), nullptr);
    } else if (m_hotButton == kScrollRight && CanScrollRight()) {
        ScrollByTab(true);
        os::SetTimer(m_hwnd, kScrollRightTimer, static_cast<os::UINT>(m_scrollStep), nullptr);
    } else if (m_hotButton == kClose && m_selected) {
        // OnCloseButton may deal with the click itself by returning true; otherwise CloseTab runs
        // and asks OnCloseTab.
        if (!OnCloseButton(m_selected)) CloseTab(m_selected);
    }
}

void CWvCtrlTabs::ScrollByTab(bool right) {
    int origin = m_origin;
    if (right) {
        // The next tab's left edge becomes the start of the view, no further
        // than the end of the strip shows.
        const int last = std::max(kLeftOrigin, m_totalWidth - m_visibleWidth);
        origin = last;
        // With tabs starting at 0, 80, 160 and 240, a total of 320 and 200 visible, last is 120:
        // the view goes from 0 to 80, then to 120 instead of 160. Taking at least 0 for m_origin
        // passes over the first tab, which already starts the view.
        for (const CWvBaseTab* tab : m_tabs)
            if (const int left = tab->m_left; left > std::max(m_origin, 0)) {
                origin = std::min(left, last);
                break;
            }
    } else {
        origin = kLeftOrigin;
        // The search runs on to the last match, so in a single row the nearest start to the left
        // wins: from 120 with tabs at 0, 80 and 160 the view goes to 80. A tab at 0 is left out,
        // and kLeftOrigin serves for it.
        for (const CWvBaseTab* tab : m_tabs)
            if (const int left = tab->m_left; left > 0 && left < m_origin) origin = left;
    }
    if (origin == m_origin) return;
    m_origin = origin;
    Invalidate();
}

void CWvCtrlTabs::OnScrollTimer(os::UINT_PTR id) {
    // Scrolling left stops at kLeftOrigin, while scrolling right checks before each step that
    // there is more to show.
    if (id == kScrollLeftTimer)
        m_origin = std::max(m_origin - m_scrollStep, kLeftOrigin);
    else if (CanScrollRight())
        m_origin += m_scrollStep;
    Invalidate();
    // The step grows by one pixel a tick up to kMaxScrollStep, so the first three ticks move 1, 2
    // and 3 pixels.
    m_scrollStep = std::min(m_scrollStep + 1, kMaxScrollStep);
}

// ---- painting -------------------------------------------------------------------

void CWvCtrlTabs::Paint(os::HDC target) {
    const int w = m_width, h = StripHeight();
    if (w <= 0 || h <= 0) return;
    // Everything is drawn into a bitmap and copied to the window in one go, so the layers below
    // never show half finished.
    const os::HDC dc = os::CreateCompatibleDC(target);
    const os::HBITMAP bitmap = os::CreateCompatibleBitmap(target, w, h);
    const os::HGDIOBJ oldBitmap = dc->SelectObject(bitmap);
    // Set only while a paint is running, and cleared again before the context is deleted.
    m_dc = dc;

    const os::Rect all{0, 0, w, h};
    const os::HBRUSH background = os::CreateSolidBrush(m_colors[kBackground]);
    dc->FillRect(&all, background);
    const os::HPEN linePen = os::CreatePen(os::PS_SOLID, 1, m_colors[kLine]);
    const os::HGDIOBJ oldPen = dc->SelectObject(linePen);
    const os::HFONT normalFont = MakeFont(m_face, m_fontHeight, os::FW_NORMAL);
    const os::HFONT boldFont = MakeFont(m_face, m_fontHeight, os::FW_BOLD);
    const os::HGDIOBJ oldFont = dc->SelectObject(normalFont);
    // Kept so that each tab's own brush can be taken out of the context before it is deleted.
    const os::HGDIOBJ oldBrush = dc->GetCurrentObject(os::OBJ_BRUSH);
    dc->SetBkMode(os::TRANSPARENT);

    // Baseline b, the far edge f of a tab and g of the selected tab, where
    // the captions stand, in the first row; each further row lies one row
    // height lower.
    int b, f, g, textY, selectedTextY;
    if (!m_tabsBelow) {
        // With the default metrics b = 5, f = 21 and g = 24, and the captions stand at 6 and 8.
        b = m_margin;
        f = m_margin + m_tabHeight - 1;
        g = m_margin + m_tabHeight + m_selectedExtra - 1;
        textY = m_margin + m_textOffset;
        selectedTextY = m_margin + m_selectedTextOffset;
        dc->SetTextAlign(os::TA_CENTER | os::TA_TOP);
    } else {
        // Counted from the other side: with the default metrics b = 22, f = 6 and g = 3, so the
        // tabs grow upwards from the baseline.
        b = m_tabHeight + m_selectedExtra + m_farSpace - 1;
        f = m_selectedExtra + m_farSpace;
        g = m_farSpace;
        textY = b - m_textOffset;
        selectedTextY = b - m_selectedTextOffset;
        dc->SetTextAlign(os::TA_CENTER | os::TA_BOTTOM);
    }
    // The sign turns the vertical offsets of the outlines round, so the same points serve both
    // directions.
    const int s = m_tabsBelow ? -1 : 1;

    dc->SetTextColor(m_colors[kText]);
    // Last to first: each tab is drawn over the one after it.
    for (int i = m_tabs.Count() - 1; i >= 0; --i) {
        const CWvBaseTab* tab = m_tabs.At(i);
        const int l = tab->m_left - m_origin, r = tab->m_right - m_origin;
        // Tabs wholly out of view are skipped. One partly in view is drawn in full, and
        // PaintButtons later covers what runs into its area.
        if (r <= 0 || l >= m_visibleWidth) continue;
        const int dy = tab->m_row * RowHeight(), rb = b + dy, rf = f + dy;
        // The two far corners are cut by 2 pixels: for l = 0, r = 80, b = 5 and f = 21 the points
        // run (80, 5), (80, 19), (78, 21), (2, 21), (0, 19), (0, 5).
        const os::Point outline[6] = {{r, rb}, {r, rf - 2 * s}, {r - 2, rf}, {l + 2, rf}, {l, rf - 2 * s}, {l, rb}};
        const os::HBRUSH fill =
            os::CreateSolidBrush(tab->m_hover ? HoverShade(m_colors[kTabFill]) : m_colors[kTabFill]);
        dc->SelectObject(fill);
        dc->Polygon(outline, 6);
        dc->SelectObject(oldBrush);
        os::DeleteObject(fill);
        const std::u16string caption = tab->ShownCaption();
        dc->TextOut((l + r) / 2 + 2, textY + dy, caption.c_str(), static_cast<int>(caption.size()));
    }

    const os::HPEN selectedPen = os::CreatePen(os::PS_SOLID, 1, m_colors[kSelectedOutline]);
    const os::HBRUSH selectedFill = os::CreateSolidBrush(m_colors[kSelectedFill]);
    dc->SelectObject(selectedPen);
    dc->SelectObject(selectedFill);
    dc->SetTextColor(m_colors[kSelectedText]);
    dc->SelectObject(boldFont);
    // Drawn after the plain tabs and before the selected one, whose fill then breaks the line at
    // its foot.
    for (int row = 0; row < m_rows; ++row) Line(dc, 0, b + row * RowHeight(), w - 1, b + row * RowHeight());
    if (m_edge) {
        // The side edges close the band between the strip's edge and the
        // row next to it.
        const int e = m_tabsBelow ? h - 1 : -1, edge = m_tabsBelow ? b + (m_rows - 1) * RowHeight() : b;
        dc->MoveToEx(w - 1, edge, nullptr);
        dc->LineTo(w - 1, e);
        dc->LineTo(0, e);
        dc->LineTo(0, edge);
    }
    // Also false when nothing is selected, so no raised tab is drawn then.
    if (IsTab(m_selected)) {
        const int l = m_selected->m_left - m_origin, r = m_selected->m_right - m_origin;
        const int dy = m_selected->m_row * RowHeight(), rb = b + dy, rg = g + dy;
        // The foot spreads 3 pixels to each side and reaches one pixel past the baseline, so that
        // the tab runs into the band.
        const os::Point outline[8] = {{r + 3, rb - s}, {r, rb + 2 * s}, {r, rg - 2 * s}, {r - 2, rg},
                                      {l + 2, rg},     {l, rg - 2 * s}, {l, rb + 2 * s}, {l - 3, rb - s}};
        dc->Polygon(outline, 8);
        const std::u16string caption = m_selected->ShownCaption();
        dc->TextOut((l + r) / 2 + 2, selectedTextY + dy, caption.c_str(), static_cast<int>(caption.size()));
    }
    // Has to follow the selected tab. With tabs above and a margin of 5, the band covers y 0 to 4,
    // which paints over the closing edge of a first-row outline at y = 4 and joins tab and band in
    // one colour.
    if (m_margin != 0) {
        const int top = m_tabsBelow ? h - m_margin : 0;
        // With m_edge the band leaves a pixel free on each side for the edge lines drawn above.
        const os::Rect band = m_edge ? os::Rect{1, top, w - 1, top + m_margin} : os::Rect{0, top, w, top + m_margin};
        dc->FillRect(&band, selectedFill);
    }

    // Comes after the tabs because it clears its area of any that reach under the buttons.
    PaintButtons(dc);
    if (m_frame) {
        dc->SelectObject(linePen);
        // Three sides only: the frame stays open at the top when the tabs hang down and at the
        // bottom when they stand up.
        const os::Point frame[4] = {!m_tabsBelow ? os::Point{0, 0} : os::Point{0, h - 1},
                                    !m_tabsBelow ? os::Point{0, h - 1} : os::Point{0, 0},
                                    !m_tabsBelow ? os::Point{w - 1, h - 1} : os::Point{w - 1, 0},
                                    !m_tabsBelow ? os::Point{w - 1, 0} : os::Point{w - 1, h - 1}};
        dc->Polyline(frame, 4);
    }

    target->BitBlt(0, 0, w, h, dc, 0, 0, os::SRCCOPY);
    m_dc = nullptr;
    // The first objects go back into the context before it is deleted, so that none of the strip's
    // own is still selected when it is deleted below.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldFont);
    dc->SelectObject(oldBitmap);
    os::DeleteDC(dc);
    for (os::HGDIOBJ object : {os::HGDIOBJ(bitmap), os::HGDIOBJ(background), os::HGDIOBJ(linePen),
                               os::HGDIOBJ(normalFont), os::HGDIOBJ(boldFont), os::HGDIOBJ(selectedPen),
                               os::HGDIOBJ(selectedFill)})
        os::DeleteObject(object);
}

void CWvCtrlTabs::PaintButtons(os::HDC dc) {
    // A wrapping strip's first row reaches under the buttons: they show
    // only when a tab is too wide for the strip, and the close button.
    const bool scrolls = CanScrollLeft() || CanScrollRight();
    if (m_wrap && !scrolls && !m_closeButtonShown) return;
    const int y = m_tabsBelow ? 1 : m_margin + 1;
    // Clears the last 51 pixels of the first row, or with m_frame all of them but the outermost
    // column.
    const os::Rect area{m_width - 51, y, m_width - 51 + (m_frame ? 50 : 51),
                        y + m_tabHeight + m_selectedExtra + m_farSpace - 2};
    const os::HBRUSH background = os::CreateSolidBrush(m_colors[kBackground]);
    dc->FillRect(&area, background);
    os::DeleteObject(background);
    if (scrolls) {
        // A direction with nothing left to show gets the hollow glyph and no frame, even under the
        // pointer.
        PaintButton(dc, m_leftButton, m_hotButton == kScrollLeft && CanScrollLeft(),
                    CanScrollLeft() ? kGlyphScrollLeft : kGlyphScrollLeftOff);
        PaintButton(dc, m_rightButton, m_hotButton == kScrollRight && CanScrollRight(),
                    CanScrollRight() ? kGlyphScrollRight : kGlyphScrollRightOff);
    }
    if (m_closeButtonShown) PaintButton(dc, m_closeButton, m_hotButton == kClose, kGlyphClose);
}

void CWvCtrlTabs::PaintButton(os::HDC dc, os::Point at, bool framed, const char* const* glyph) {
    // Only the framed button, the one under the pointer, can look pressed, since m_pressed does
    // not say which button is held.
    const bool pressed = framed && m_pressed;
    if (framed) {
        const os::HPEN light = os::CreatePen(os::PS_SOLID, 1, m_colors[kTabFill]);
        const os::HPEN dark = os::CreatePen(os::PS_SOLID, 1, os::RGB(0, 0, 0));
        // Light above and dark below makes the button look raised; a press swaps the two pens and
        // it looks sunk.
        const os::HGDIOBJ old = dc->SelectObject(pressed ? dark : light);
        dc->MoveToEx(at.x, at.y + 13, nullptr);
        dc->LineTo(at.x, at.y);
        dc->LineTo(at.x + 14, at.y);
        dc->SelectObject(pressed ? light : dark);
        dc->MoveToEx(at.x, at.y + 14, nullptr);
        dc->LineTo(at.x + 13, at.y + 14);
        dc->LineTo(at.x + 13, at.y);
        dc->SelectObject(old);
        os::DeleteObject(light);
        os::DeleteObject(dark);
    }
    // A pressed glyph moves one pixel right and down along with the sunken frame.
    const int gx = at.x + 3 + (pressed ? 1 : 0), gy = at.y + 2 + (pressed ? 1 : 0);
    for (int row = 0; row < 9; ++row)
        for (int column = 0; column < 8; ++column)
            if (glyph[row][column] == '#') dc->SetPixelV(gx + column, gy + row, m_colors[kText]);
}
