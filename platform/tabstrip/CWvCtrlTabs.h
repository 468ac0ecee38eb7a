// CWvCtrlTabs: a self-drawn strip of tabs in a child window of class
// "CWvTabsClass": one row of CWvBaseTab, the selected one raised and bold,
// scroll-left, scroll-right and close buttons at the right end, and one
// tooltip for the tabs and buttons. The strip draws, scrolls and hit-tests;
// what selecting, closing or right-clicking a tab means is answered by the
// owner's derived class through six virtual operations. The CAD window's
// layout tabs and the program's tools pane both derive from it.
//
// Strip coordinates: x = 0 is the start of the first tab; a tab is drawn at
// its left/right minus the scroll origin (-13 when scrolled fully left).
// A wrapping strip (m_wrap) puts the tabs that do not fit its width into
// further rows below the first, each row as high as the one-row strip, so
// that every tab shows without scrolling: its rows take the whole width (no
// button area), and its window grows by a row each.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "tabstrip/CWvBaseTab.h"
#include "tabstrip/CWvTabList.h"

namespace os {
struct WNDCLASS;
}

class CWvCtrlTabs {
public:
    // Indexes of SetColor.
    enum Color : int {
        kBackground = 0,
        kTabFill = 1,
        kLine = 2,
        kText = 3,  // glyphs and tab captions
        kSelectedFill = 4,
        kSelectedOutline = 5,
        kSelectedText = 6,
        kColorCount = 7
    };
    // Hot button values.
    enum Button : int { kNoButton = -1, kScrollLeft = 0, kScrollRight = 1, kClose = 2 };

    static constexpr os::UINT_PTR kScrollLeftTimer = 101;
    static constexpr os::UINT_PTR kScrollRightTimer = 102;
    static constexpr int kLeftOrigin = -13;    // origin when scrolled fully left
    static constexpr int kButtonArea = 50;     // width kept for the buttons
    static constexpr int kMaxScrollStep = 50;  // pixels per tick at most
    static constexpr size_t kTooltipCapacity = 256;

    CWvCtrlTabs();
    virtual ~CWvCtrlTabs();
    CWvCtrlTabs(const CWvCtrlTabs&) = delete;
    CWvCtrlTabs& operator=(const CWvCtrlTabs&) = delete;

    // The owner's answers.
    virtual void OnRemoveTab(CWvBaseTab* tab) = 0;
    virtual bool OnCloseTab(CWvBaseTab* tab) = 0;
    virtual bool OnSelectTab(CWvBaseTab* tab) = 0;
    virtual bool OnCloseButton(CWvBaseTab* tab) = 0;
    virtual void OnTabMenu(CWvBaseTab* tab, os::Point screenPoint) = 0;
    virtual void OnCommand(int id) = 0;

    // Margin 5, tab height 17, selected extra 3, far space 3, text offsets 1
    // and 3, font height 13.
    void SetDefaultMetrics();
    void SetFont();  // back to "Tahoma"
    void SetFrame(bool frame) { m_frame = frame; }
    bool SetColor(int index, os::COLORREF color);
    os::COLORREF GetColor(int index) const { return index >= 0 && index < kColorCount ? m_colors[index] : 0; }
    void SetButtonTips(const char16_t* left, const char16_t* right, const char16_t* close);

    // Creates the strip window (or returns the existing one) and its
    // tooltip; null when the strip cannot be created.
    os::HWND Create(os::HINSTANCE module, int x, int y, int width, os::HWND parent);
    void Resize(int x, int y, int width);
    os::HWND GetWindow() const { return m_hwnd; }
    // One row of tabs, and the strip: the margin and every row.
    int RowHeight() const { return m_tabHeight + m_selectedExtra + m_farSpace; }
    int StripHeight() const { return m_margin + m_rows * RowHeight(); }
    int Rows() const { return m_rows; }

    CWvBaseTab* AddTab(CWvBaseTab* tab);
    CWvBaseTab* FindTab(uint64_t key) const;
    bool IsTab(const CWvBaseTab* tab) const;
    bool Select(CWvBaseTab* tab, bool notify);
    CWvBaseTab* GetSelected() const { return m_selected; }
    bool CloseTab(CWvBaseTab* tab);  // null: the selected tab
    void RemoveAllTabs();
    CWvTabList& Tabs() { return m_tabs; }
    const CWvTabList& Tabs() const { return m_tabs; }

    void Layout();
    void Invalidate();
    void ClearHover();

    // Hit test at window x, y: the tab drawn there inside the visible tab
    // area, or null. Only a wrapping strip of several rows looks at y.
    CWvBaseTab* TabAt(int x, int y = 0) const;
    bool CanScrollLeft() const { return m_origin > kLeftOrigin; }
    bool CanScrollRight() const { return m_visibleWidth < m_totalWidth - m_origin; }

    // The hovered tab's fill: each component lightened, or darkened when the
    // fill is already nearly white.
    static os::COLORREF HoverShade(os::COLORREF fill);

    // The strip's window procedure and the object's reaction to a message.
    static os::LRESULT StaticWinProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);
    os::LRESULT WinProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);

    // The text this strip's tooltip shows: the tip of the tab or button
    // last under the pointer.
    const char16_t* TooltipText() const { return m_tooltipText; }

    os::HINSTANCE m_module = nullptr;
    os::HWND m_hwnd = nullptr;
    uint8_t m_frame = 1;
    uint8_t m_edge = 1;
    int32_t m_margin = 0;
    int32_t m_tabHeight = 17;
    int32_t m_selectedExtra = 3;
    int32_t m_farSpace = 3;
    int32_t m_textOffset = 1;
    int32_t m_selectedTextOffset = 3;
    int32_t m_fontHeight = 13;
    int32_t m_width = 0;
    int32_t m_origin = kLeftOrigin;
    int32_t m_visibleWidth = 0;
    int32_t m_totalWidth = 0;
    uint8_t m_tabsBelow = 0;
    uint8_t m_wrap = 0;   // tabs that do not fit go on to further rows
    int32_t m_rows = 1;   // rows of tabs, set by Layout and Resize
    char16_t m_face[32] = {};
    os::HDC m_dc = nullptr;  // valid only while painting
    os::HWND m_tooltip = nullptr;
    int32_t m_hotTab = -1;
    os::Point m_leftButton;
    os::Point m_rightButton;
    os::Point m_closeButton;
    int32_t m_hotButton = kNoButton;
    int32_t m_scrollStep = 1;
    char16_t m_tipLeft[32] = {};
    char16_t m_tipRight[32] = {};
    char16_t m_tipClose[32] = {};
    uint8_t m_rightPressed = 0;
    uint8_t m_closeButtonShown = 1;
    uint8_t m_pressed = 0;  // a left press on a hot button is held
    CWvTabList m_tabs;
    CWvBaseTab* m_selected = nullptr;
    os::COLORREF m_colors[kColorCount];
    char16_t m_tooltipText[kTooltipCapacity] = {};
    bool m_tooltipShown = false;  // between the tooltip's show and pop notices

protected:
    // Registers the strip's window class for its module (once: a class the
    // module has is kept). An owner whose classes must be unregistered with
    // its library registers them its own way.
    virtual bool RegisterStripClass(const os::WNDCLASS& wc);

private:
    void Paint(os::HDC target);
    void PaintButtons(os::HDC dc);
    void PaintButton(os::HDC dc, os::Point at, bool framed, const char* const* glyph);
    void OnMouseMove(int x, int y);
    void OnLeftButtonDown(int x, int y);
    // Places the tabs left to right, in rows when the strip wraps; sets the
    // total width and the row count.
    void PlaceTabs();
    // The row a window y falls in, and the top of a row in the strip.
    int RowAt(int y) const;
    int RowTop(int row) const { return (m_tabsBelow ? 0 : m_margin) + row * RowHeight(); }
    void OnScrollTimer(os::UINT_PTR id);
    void ScrollByTab(bool right);  // brings the next (or previous) tab to the start of the view
    void UpdateTooltip();
    void UpdateToolRect();  // the tooltip's tool covers the strip's client area
};
