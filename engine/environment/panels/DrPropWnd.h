// DrPropWnd: the engine's docked property window. A drop-down list at the
// top chooses the part of a CAD window's selection that is shown (all
// selected entities or the entities of one type); the grid below lists the
// property rows of that choice under collapsible headings, or the drawing's
// rows when nothing is selected. Three tool buttons switch the pick-add
// setting and start the selection options and the selection filter.
//
// The window knows no property itself: rows, value texts and changes go
// through the CAD window's selection-property operations. The value cells,
// the in-place editors and the value dialogs are in DrPropWndEditors.cpp.
//
// The handle is the object: its magic is its first word and it is in the
// live-handle set while it exists. GUI thread only; the keyboard hook of the
// in-place editors is engine-wide, so one property window edits at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/DrLiveHandles.h"
#include "core/types.h"
#include "view/DrWindowGuard.h"

class DrDbBlock;
class DrDbEntity;
class DrDrawing;
class DrPropRowDef;
class DrWindow;

// One row of the grid: a heading (property id 0) or a value row.
struct DrPropRow {
    std::u16string label;
    std::u16string valueText;
    int64_t id = 0;
    int64_t kind = 0;
    int64_t value = 0;
    int32_t headingIndex = 0;
    uint8_t readOnly = 0;
    uint8_t hiddenValue = 0;
    uint8_t rebuildAfterChange = 0;
    uint8_t varies = 0;
    std::vector<int64_t> listValues;
    std::u16string choice[3];
    int32_t top = 0;
    int32_t defIndex = 0;  // the row definition it came from

    bool IsValueRow() const { return id != 0; }
    void Clear() { *this = DrPropRow(); }
};

// One entry of the selection summary: the selected entities of one type.
struct DrPropGroup {
    int64_t type = 0;
    char16_t name[32] = {};
    int64_t count = 0;
    DrDbEntity* firstEntity = nullptr;
};

class DrPropWnd {
public:
    static constexpr uint32_t kMagic = 0x016D8F95;
    static constexpr int kMaxRows = 300;
    static constexpr int kMaxGroups = 30;
    static constexpr int kHeadingFlags = 500;
    static constexpr int kGroupListId = 701;
    static constexpr int kDropListId = 702;
    static constexpr int kGridId = 707;
    static constexpr int32_t kAllTypes = 0x7FFF;
    static constexpr int kHeadingGap = 8;
    static constexpr int kValueCapacity = 8000;  // value texts: 7999 characters
    static constexpr const char16_t* kPanelClass = u"DrPropWnd";
    static constexpr const char16_t* kGridClass = u"DrPropGridWnd";
    static constexpr const char16_t* kVariesMarker = u"#_VaRiEs_#";

    // Resource ids: the tool button pictures, the colour chooser and drop
    // arrow pictures of the value cells, the divider cursor.
    enum : unsigned {
        kBitmapPickAdd = 102,
        kBitmapPickShift = 103,
        kBitmapSelOptions = 104,
        kBitmapFilter = 106,
        kBitmapSelectColor = 110,
        kBitmapDropArrow = 111,
        kCursorDivider = 134,
    };

    // Colours (0x00BBGGRR).
    static constexpr os::COLORREF kBackColor = 0xEAECED;
    static constexpr os::COLORREF kGridLineColor = 0xBAC2C6;
    static constexpr os::COLORREF kHeadingColor = 0x968080;
    static constexpr os::COLORREF kLightTextColor = 0xFFFFFF;
    static constexpr os::COLORREF kTextColor = 0x000000;
    static constexpr os::COLORREF kNameBackColor = 0xEAECED;
    static constexpr os::COLORREF kCurrentColor = 0x6A240A;
    static constexpr os::COLORREF kValueBackColor = 0xFFFFFF;
    static constexpr os::COLORREF kReadOnlyColor = 0xEAECED;

    DrPropWnd();
    // Destroys the windows first, so that no message reaches a freed object.
    ~DrPropWnd();
    DrPropWnd(const DrPropWnd&) = delete;
    DrPropWnd& operator=(const DrPropWnd&) = delete;

    // A live property window behind a handle (the set first, then the magic).
    static bool IsValid(const void* handle);
    static DrPropWnd* FromHandle(void* handle) { return IsValid(handle) ? static_cast<DrPropWnd*>(handle) : nullptr; }

    // Builds the windows as children of parent; the panel window.
    os::HWND Create(os::HWND parent);
    // Empties the rows and groups, closes the editor and removes its hook,
    // destroys the windows.
    void Destroy();
    // Remembers the CAD window (null detaches).
    void Attach(DrWindow* window);
    // Refreshes the panel; with rebuild the selection summary and the rows
    // are rebuilt.
    void Update(bool rebuild);
    void Resize(int x, int y, int width, int height);
    void Show(bool visible);
    // Taken only when 0.2 < fraction < 0.8; the panel is not repainted.
    void SetDivider(double fraction);
    void RebuildRows();
    void RefreshValues();

    // The CAD window while it is alive, else null.
    DrWindow* GetCadWindow() const;
    // The CAD window's drawing, or null.
    DrDrawing* GetDrawing() const;
    bool IsVisible() const { return m_bVisible != 0; }
    double GetDivider() const { return m_dDivider; }

    // ---- Summary and rows ----
    int GetGroupCount() const { return m_nGroups; }
    const DrPropGroup& GetGroup(int i) const { return m_groups[size_t(i)]; }
    int32_t GetShownType() const { return m_nShownType; }
    int GetRowCount() const { return m_nRows; }
    const DrPropRow& GetRow(int i) const { return m_rows[size_t(i)]; }
    int GetCurrentRow() const { return m_nCurrentRow; }
    void SetCurrentRow(int i) { m_nCurrentRow = i; }
    // The next value row after (step 1) or before (step -1) the current one
    // that is not read-only; -1 for none.
    int NextEditableRow(int step) const;
    // Sets a row's value text (the varies marker shows as "PROP_VARIES").
    void SetRowValueText(DrPropRow& row, const char16_t* text);
    // Lays the rows out: tops, content height, scroll bar.
    void LayoutRows();
    // Whether a row is shown (not under a collapsed heading).
    bool IsRowShown(int i) const;
    // The visible value row under a grid point, or -1.
    int ValueRowAt(int y) const;

    // ---- Values and editors (DrPropWndEditors.cpp) ----
    // Applies a text to the current row's property; rebuild asks for a row
    // rebuild when the row wants one.
    void ApplyValue(const char16_t* text, bool rebuild);
    void ApplyValueTo(int64_t id, const char16_t* text);
    void OpenEditor(bool activated);
    void CloseEditor(bool apply);
    // The open drop-down list took an item.
    void OnListPick();
    // The open drop-down list closed without taking one.
    void OnListCancel();
    // The editors' Enter, Escape, Up and Down while one is open.
    void OnEditorKey(os::UINT key);
    void RunAttributeDialog(int row);
    // The value cell of a row, from x = the divider + 2.
    void PaintValue(const DrPropRow& row, os::HDC dc, const os::Rect& cell);
    // One list value of a row (the ListPainter).
    void PaintListValue(const DrPropRow& row, int64_t value, os::HDC dc, const os::Rect& cell, bool selected,
                        bool listItem);
    os::HWND GetEditor() const { return m_hEditor; }
    // True while the keyboard focus is in the panel or one of its windows.
    bool HasFocus() const;

    // ---- Input ----
    void OnGridLButtonDown(int x, int y);
    void OnGridMouseMove(int x, int y);
    void OnGridLButtonUp();
    void OnGridRButtonDown(int x, int y);
    void OnGridKeyDown(os::UINT key);
    void OnScroll(int code, int position);
    void OnPanelLButtonDown(int x, int y);
    void OnPanelLButtonUp(int x, int y);
    void OnPanelMouseMove(int x, int y);
    void RightClickAction(int row);

    // ---- Painting ----
    void PaintPanel(os::HDC dc);
    void PaintGrid(os::HDC dc);

    static os::LRESULT WndProc(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam);

    uint32_t m_nMagic = kMagic;  // first: handle tests read it at offset 0

private:
    DrLiveEntry m_live{this, DrLiveKind::PropWindow};

    void ClearRows();
    void ClearGroups();
    void FillGroupList();
    void AddRow(const DrPropRowDef& def, int32_t type);
    void Repaint();
    os::LRESULT PanelProc(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam);
    os::LRESULT GridProc(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam);
    int ButtonAt(int x, int y) const;
    void PaintButtons(os::HDC dc);
    void DrawHeading(os::HDC dc, const DrPropRow& row, int top);
    void DrawValueRow(os::HDC dc, int index, const DrPropRow& row, int top);
    void ExecuteCadCommand(int32_t id);
    void RunTextDialog();
    void RunPatternDialog();
    void RunConfirmedChoice();
    void RunColorChooser();
    void MoveToRow(int step);

public:
    os::HINSTANCE m_hInstance = nullptr;
    uint8_t m_bVisible = 1;
    os::HWND m_hWnd = nullptr;
    os::HWND m_hGroupList = nullptr;
    os::HWND m_hGrid = nullptr;
    os::HWND m_hScrollBar = nullptr;
    int32_t m_x = 0, m_y = 0, m_nWidth = 200, m_nHeight = 300;
    int32_t m_nScrollBarWidth = 15;
    uint8_t m_bScrollBar = 0;
    int32_t m_gridX = 0, m_gridY = 0, m_gridWidth = 0, m_gridHeight = 0;
    int32_t m_nScroll = 0;
    double m_dDivider = 0.5;
    int32_t m_nCurrentRow = -1;
    int32_t m_nRowHeight = 0;
    int32_t m_nContentHeight = 0;
    os::HCURSOR m_hArrowCursor = nullptr;
    os::HCURSOR m_hDividerCursor = nullptr;
    uint8_t m_bOverDivider = 0;
    uint8_t m_bDragging = 0;
    int32_t m_nDragStartX = 0;
    os::HWND m_hEditor = nullptr;
    int32_t m_nValueX = 0;
    int32_t m_nButtonSize = 10;
    int32_t m_nButtonsX = 0;
    int32_t m_nGroups = 0;
    int32_t m_nCurrentGroup = 0;
    int32_t m_nTotal = 0;
    os::HWND m_hToolTip = nullptr;
    int32_t m_nShownType = 0;
    int32_t m_nRowDefs = 0;
    uint8_t m_collapsed[kHeadingFlags] = {};
    char16_t m_szToolTip[256] = {};
    int32_t m_nPressedButton = -1;
    uint8_t m_buttonDown[3] = {};

private:
    // The attached window as a weak handle: a later window at the same
    // address is not taken for it.
    std::optional<DrWindowGuard> m_window;
    // The block and its selection's change count when the summary was made.
    const DrDbBlock* m_summaryBlock = nullptr;
    uint64_t m_summaryChanges = 0;
    std::unique_ptr<DrPropRow[]> m_rows;
    int32_t m_nRows = 0;
    std::unique_ptr<DrPropGroup[]> m_groups;
};

// Installs the CAD window's refresh hook for attached property windows.
void RegisterPropWndHooks();
