// CWvCtrlGrid: the table control of the engine's dialogs. A child window of
// class "WvGridWnd" hosts an owner-drawn report list view (control 101) that
// supplies scrolling, the header, selection and focus; the grid draws every
// cell from CWvTRow objects, keeps a current cell, lets the user mark several
// rows (Ctrl, Shift, Ctrl+A), sorts by a header click and edits one cell in
// place (edit 102) with a thread keyboard hook and a 100 ms watch timer.
//
// The grid object lives as long as its dialog's definition; its windows
// exist while the dialog is open and Create makes fresh ones each time.
#pragma once

#include <cstdint>

#include "base/CWvList.h"
#include "base/win32/CWvGridColumn.h"
#include "base/win32/CWvTRow.h"
#include "core/types.h"

namespace os {
struct DRAWITEMSTRUCT;
struct NMHDR;
struct NMITEMACTIVATE;
}  // namespace os

class CWvCtrlGrid {
public:
    using CellPainter = void (*)(os::HDC dc, const os::Rect* cell, CWvCtrlGrid* grid, CWvTRow* row, int32_t columnId);
    using CellClick = void (*)(CWvCtrlGrid* grid, CWvTRow* row, int32_t columnId, uint8_t* startEdit);
    using CellRightClick = void (*)(CWvCtrlGrid* grid, CWvTRow* row, int32_t columnId);
    using SelectionChanged = void (*)(CWvCtrlGrid* grid, CWvTRow* row);

    static constexpr int kListId = 101;
    static constexpr int kEditId = 102;
    static constexpr os::UINT_PTR kEditTimer = 102;
    static constexpr os::UINT kEditWatchMs = 100;
    static constexpr int32_t kMaxColumns = 100;
    static constexpr int32_t kTextCapacity = 2047;  // characters of a cell text
    static constexpr int kRowHeight = 18;
    static constexpr os::COLORREF kSelectedBackground = os::RGB(10, 36, 106);
    static constexpr os::COLORREF kMarkedBackground = os::RGB(20, 46, 116);
    static constexpr os::COLORREF kGridLine = os::RGB(191, 192, 193);

    CWvCtrlGrid();
    ~CWvCtrlGrid();
    CWvCtrlGrid(const CWvCtrlGrid&) = delete;
    CWvCtrlGrid& operator=(const CWvCtrlGrid&) = delete;

    // Registers the class for the module (once), creates the grid window and
    // its list and builds the sort images; false when any of it fails.
    bool Create(int x, int y, int width, int height, os::HWND parent, int controlId, os::HINSTANCE module);
    void Move(int x, int y, int width, int height);

    bool AddColumn(int32_t id, const char16_t* heading, int32_t width, uint32_t kind, bool sortable);
    CWvGridColumn* GetColumn(int32_t index);
    void SetSortColumn(int32_t index);
    bool SetCurrentColumn(int32_t index);
    int32_t GetSortColumnId() const;

    void AddRow(CWvTRow* row);
    void Clear();
    void Refresh();
    bool SelectRow(CWvTRow* row);
    CWvTRow* GetRowOfItem(int32_t item) const;
    void MarkAll(bool marked);
    void ClearMarks() { MarkAll(false); }

    void StartEdit(int32_t item, int32_t column);
    void StartEditAtCurrent();
    void EndEdit(bool save);
    bool IsEditing() const { return m_edit != nullptr; }

    void SetCellPainter(CellPainter f) { m_cellPainter = f; }
    void SetCellClick(CellClick f) { m_cellClick = f; }
    void SetCellRightClick(CellRightClick f) { m_cellRightClick = f; }
    void SetCellDoubleClick(CellClick f) { m_cellDoubleClick = f; }
    void SetSelectionChanged(SelectionChanged f) { m_selectionChanged = f; }

    void Focus();
    void Invalidate();

    static os::LRESULT StaticWinProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);
    os::LRESULT WinProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);

    os::HINSTANCE m_module = nullptr;
    os::HWND m_hwnd = nullptr;
    os::HWND m_list = nullptr;
    os::HWND m_header = nullptr;
    os::HWND m_edit = nullptr;
    uint32_t m_listExStyle;
    uint32_t m_gridStyle = 0;  // only WS_BORDER is used: passed on to the list
    int32_t m_editItem = -1;
    int32_t m_editColumn = -1;
    os::Rect m_editRect;
    CWvGridColumn* m_columns;
    int32_t m_columnCount = 0;
    int32_t m_columnCapacity = kMaxColumns;
    CWvList m_rows;
    int32_t m_rowCount = 0;
    CWvTRow* m_currentRow = nullptr;
    int32_t m_currentItem = 0;
    int32_t m_currentColumn = 0;
    int32_t m_sortColumn = -1;
    uint8_t m_sortAscending = 1;
    os::HBITMAP m_ascendingImage = nullptr;
    os::HBITMAP m_descendingImage = nullptr;
    CellPainter m_cellPainter = nullptr;
    CellClick m_cellClick = nullptr;
    CellRightClick m_cellRightClick = nullptr;
    CellClick m_cellDoubleClick = nullptr;
    SelectionChanged m_selectionChanged = nullptr;

private:
    static int CompareItems(os::LPARAM first, os::LPARAM second, os::LPARAM grid);
    static os::LRESULT KeyboardHook(int code, os::WPARAM wParam, os::LPARAM lParam);

    int32_t ItemOfRow(const CWvTRow* row) const;
    int32_t ColumnUnderCursor() const;
    void SetSortImage(int32_t column, bool shown);
    void SortItems();
    void NotifySelection(CWvTRow* before);
    void DrawRow(const os::DRAWITEMSTRUCT& item);
    os::LRESULT OnListNotify(const os::NMHDR& header);
    void OnKeyDown(os::UINT key);
    void OnClick(const os::NMITEMACTIVATE& click, bool right);
    void OnDoubleClick(const os::NMITEMACTIVATE& click);
    void OnEditTimer();
    void RemoveHook();
    void BuildSortImages();
};
