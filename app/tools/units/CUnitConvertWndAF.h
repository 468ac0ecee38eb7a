// The unit converter tool window: a group combo, input and output unit lists
// drawn by the window from the current group's names, an input edit and the
// converted value with both abbreviations. The tools pane creates, resizes,
// shows and hides it; the conversion runs on Update, on a list selection and
// after every group choice, never on typing alone.
#pragma once

#include <functional>

#include "core/types.h"
#include "tools/ToolWindow.h"
#include "tools/ToolWndFrame.h"
#include "tools/units/UnitConverterModel.h"

namespace os {
struct DRAWITEMSTRUCT;
}

class CUnitConvertWndAF : public ToolWindowOf<CUnitConvertWndAF> {
public:
    CUnitConvertWndAF() = default;
    ~CUnitConvertWndAF();
    CUnitConvertWndAF(const CUnitConvertWndAF&) = delete;
    CUnitConvertWndAF& operator=(const CUnitConvertWndAF&) = delete;

    // The tools pane's interface.
    Callback& Reporter() override { return selectionCallback; }

    // Creates the window (class "UnitConvertWndAF") at (0, y, width, height) in
    // `parent` with its controls, the group combo and both lists filled, unless
    // it exists; either way sets the title "CONVERT UNIT". False when there is
    // no window.
    bool Create(os::HINSTANCE instance, os::HWND parent, int y, int width, int height);
    // Moves an existing window and lays its controls out again.
    void Resize(int y, int width, int height);

    void FillUnitTables();
    void CreateControls();
    void FillGroupCombo();
    void ResetInputUnitList();
    void ResetOutputUnitList();
    void LayoutControls();
    void Convert();
    void OnGroupChanged();
    void Paint(os::HDC target);
    void DrawInputUnitRow(const os::DRAWITEMSTRUCT& item);
    void DrawOutputUnitRow(const os::DRAWITEMSTRUCT& item);

    os::LRESULT WndProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);
    static os::LRESULT StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);

    // The control of `id` (UnitConverterModel.h's ids); null for another id.
    os::HWND Control(int id) const;
    const UnitConverterModel& Model() const { return model; }
    os::HWND Window() const { return frame.window; }

private:
    os::HWND groupLabel = nullptr;
    os::HWND groupCombo = nullptr;
    os::HWND inputBox = nullptr;
    os::HWND inputList = nullptr;
    os::HWND outputBox = nullptr;
    os::HWND outputList = nullptr;
    os::HWND conversionBox = nullptr;
    os::HWND inputLabel = nullptr;
    os::HWND inputEdit = nullptr;
    os::HWND inputUnitLabel = nullptr;
    os::HWND outputLabel = nullptr;
    os::HWND outputEdit = nullptr;
    os::HWND outputUnitLabel = nullptr;
    UnitConverterModel model;
    os::HWND updateButton = nullptr;
    os::HWND infoButton = nullptr;
    // Bound by the application; called by the tools pane with (2, 0) when the
    // converter's tab is chosen, never by the window itself.
    std::function<int(int tool, int kind)> selectionCallback;

    void DrawUnitRow(const os::DRAWITEMSTRUCT& item);
    void ResetUnitList(os::HWND list);
    void ShowAbbreviations();

    os::HBRUSH inputUnitBrush_ = nullptr;  // made on the label's first colouring
};
