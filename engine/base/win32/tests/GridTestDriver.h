// A headless driver for a CWvCtrlGrid, for the tests of the dialogs that
// hold one: it causes the input a user would (cell clicks and double
// clicks, heading clicks, right clicks, keys, typing into the in-place
// editor) and pumps the messages it causes.
#pragma once

#include <functional>
#include <string>

#include "base/win32/CWvCtrlGrid.h"
#include "core/headless.h"
#include "core/os.h"
#include "ui/controls.h"

class GridTestDriver {
public:
    static constexpr int kHeaderHeight = 20;

    explicit GridTestDriver(CWvCtrlGrid& grid) : m_grid(grid) {}

    // The middle of the cell of a shown item and a column index, in the
    // list's client pixels.
    os::Point CellPoint(int item, int column) const {
        int x = 0;
        for (int i = 0; i < column; ++i) x += m_grid.GetColumn(i)->m_width;
        return {x + m_grid.GetColumn(column)->m_width / 2,
                kHeaderHeight + item * CWvCtrlGrid::kRowHeight + CWvCtrlGrid::kRowHeight / 2};
    }
    void Click(int item, int column, os::input::Button button = os::input::Button::Left) {
        const os::Point p = CellPoint(item, column);
        os::headless::MouseMove(m_grid.m_list, p.x, p.y);
        os::headless::Click(m_grid.m_list, p.x, p.y, button);
        os::headless::PumpMessages();
    }
    void RightClick(int item, int column) { Click(item, column, os::input::Button::Right); }
    void DoubleClick(int item, int column) {
        const os::Point p = CellPoint(item, column);
        os::headless::MouseMove(m_grid.m_list, p.x, p.y);
        os::headless::DoubleClick(m_grid.m_list, p.x, p.y);
        os::headless::PumpMessages();
    }
    // A click below the last row.
    void ClickEmpty(os::input::Button button = os::input::Button::Left) {
        const os::Point p = CellPoint(m_grid.m_rowCount + 1, 0);
        os::headless::MouseMove(m_grid.m_list, p.x, p.y);
        os::headless::Click(m_grid.m_list, p.x, p.y, button);
        os::headless::PumpMessages();
    }
    void ClickHeader(int column) {
        os::headless::Click(m_grid.m_header, CellPoint(0, column).x, kHeaderHeight / 2);
        os::headless::PumpMessages();
    }
    // Clicks with a key (Shift, Ctrl) held down.
    void ClickWith(os::UINT vk, int item, int column) {
        WithKey(vk, [&] { Click(item, column); });
    }
    void WithKey(os::UINT vk, const std::function<void()>& action) {
        os::headless::KeyDown(vk);
        os::headless::PumpMessages();
        action();
        os::headless::KeyUp(vk);
        os::headless::PumpMessages();
    }
    void Press(os::UINT vk) {
        os::headless::KeyPress(vk);
        os::headless::PumpMessages();
    }
    void SelectAll() {
        os::SetFocus(m_grid.m_list);
        WithKey(os::VK_CONTROL, [&] { Press('A'); });
    }
    // Replaces the open editor's text and presses Enter (or Escape).
    void TypeInEditor(const std::u16string& text, bool enter = true) {
        if (!m_grid.m_edit) return;
        // The editor's hook lets the first key event through untouched.
        Press(os::VK_SHIFT);
        os::SetWindowText(m_grid.m_edit, text.c_str());
        Press(enter ? os::VK_RETURN : os::VK_ESCAPE);
    }
    // The shown item whose cell text in the column equals text; -1 if none.
    int FindItem(int32_t columnId, const std::u16string& text) const {
        for (int i = 0; i < m_grid.m_rowCount; ++i) {
            char16_t buffer[CWvCtrlGrid::kTextCapacity + 1] = {};
            if (CWvTRow* row = m_grid.GetRowOfItem(i)) row->GetText(&m_grid, columnId, buffer, CWvCtrlGrid::kTextCapacity);
            if (text == buffer) return i;
        }
        return -1;
    }
    std::u16string CellText(int item, int32_t columnId) const {
        char16_t buffer[CWvCtrlGrid::kTextCapacity + 1] = {};
        if (CWvTRow* row = m_grid.GetRowOfItem(item)) row->GetText(&m_grid, columnId, buffer, CWvCtrlGrid::kTextCapacity);
        return buffer;
    }

private:
    CWvCtrlGrid& m_grid;
};
