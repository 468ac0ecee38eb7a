// What the drawing information and the options dialogs share: a tree of
// pages on the left, a two-column grid of the chosen page's rows on the
// right, and a 3-pixel splitter between them that the mouse drags to change
// the tree's width. The dialog owns the width (a setting or module memory)
// and lays out its own buttons.
#pragma once

#include <cstdint>

#include "base/win32/CWvCtrlGrid.h"
#include "core/types.h"

class DrPropertySheet {
public:
    static constexpr int kMargin = 6;
    static constexpr int kSplitterWidth = 3;
    static constexpr int kMinTreeWidth = 30;     // a tree must be wider
    static constexpr int kMinRestWidth = 200;    // and leave more than this
    static constexpr os::UINT kSplitterCursor = 134;

    DrPropertySheet(int treeId, int gridId) : m_treeId(treeId), m_gridId(gridId) {}

    // WM_INITDIALOG: the cursors, the grid at (tree width + 9, 6).
    void Create(os::HWND dialog, int32_t* treeWidth);
    // The tree at (6, 6), tree width wide, height - bottomSpace high; the
    // grid 9 pixels right of the tree's width up to 6 pixels from the right.
    void LayoutPanes(int width, int height, int bottomSpace);
    void Detach();

    // The tree's pages: item data = the page id.
    void ClearPages();
    void AddPage(const char16_t* text, int32_t page);
    // Selects the page's item (TVN_SELCHANGED follows); false when missing.
    bool SelectPage(int32_t page);
    // The page of a TVN_SELCHANGED notification of the tree; -1 otherwise.
    int32_t ChangedPage(const os::NMHDR* header) const;

    // The splitter: WM_MOUSEMOVE, WM_LBUTTONDOWN and WM_LBUTTONUP of the
    // dialog. A release takes the tree width plus the movement when it stays
    // above 30 pixels and leaves more than 200 of the client width, then the
    // dialog is laid out again (WM_SIZE with its client size). True when the
    // message was the splitter's.
    bool OnMouse(os::UINT message, os::LPARAM lParam);
    bool Dragging() const { return m_dragging; }

    CWvCtrlGrid m_grid;
    os::HWND m_dialog = nullptr;
    os::HWND m_tree = nullptr;

private:
    bool OverGap(int x, int y) const;
    void DrawBar(int x);

    const int m_treeId;
    const int m_gridId;
    int32_t* m_treeWidth = nullptr;
    os::HCURSOR m_arrow = nullptr;
    os::HCURSOR m_splitter = nullptr;
    bool m_armed = false;
    bool m_dragging = false;
    int m_startX = 0;
    int m_startY = 0;
    int m_barX = -111;  // the bar drawn last, -111 for none
    os::HDC m_dc = nullptr;
};
