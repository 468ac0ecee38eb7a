// The general section properties tool window (the tools pane's first tab):
// three owner-drawn lists of placeholder items in group boxes, an "Info"
// button that opens the sample dialog and four buttons without an action.
// The tools pane creates, sizes, shows and hides it and calls the bound
// selection callback when its tab is chosen; the window never calls it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/types.h"
#include "tools/ToolWindow.h"
#include "tools/ToolWndFrame.h"

namespace os {
struct DRAWITEMSTRUCT;
}

// Control ids.
inline constexpr int kSecPropsLeftBoxId = 101;
inline constexpr int kSecPropsLeftListId = 102;
inline constexpr int kSecPropsMiddleBoxId = 103;
inline constexpr int kSecPropsMiddleListId = 104;
inline constexpr int kSecPropsRightBoxId = 105;
inline constexpr int kSecPropsRightListId = 106;
inline constexpr int kSecPropsInfoId = 114;
inline constexpr int kSecPropsUpdateId = 115;
inline constexpr int kSecPropsPasteId = 116;
inline constexpr int kSecPropsOpenDxfId = 117;
inline constexpr int kSecPropsScaleId = 118;
inline constexpr int kSecPropsRowHeight = 18;

// The place of a control in a window of width W and height H: three columns
// of w = (W - 43) / 3, the remainder going to the right one; buttons along
// the bottom edge. Empty for an id the window does not have.
os::Rect GenSecPropsControlRect(int id, int width, int height);

class CGenSecPropsWndAF : public ToolWindow {
public:
    CGenSecPropsWndAF() = default;
    ~CGenSecPropsWndAF();
    CGenSecPropsWndAF(const CGenSecPropsWndAF&) = delete;
    CGenSecPropsWndAF& operator=(const CGenSecPropsWndAF&) = delete;

    // The tools pane's interface.
    ToolWndFrame& Frame() override { return frame; }
    Callback& Reporter() override { return selectionCallback; }
    void MakeWindow(os::HINSTANCE instance, os::HWND parent, int top, int width, int height) override {
        Create(instance, parent, top, width, height);
    }
    void Layout(int top, int width, int height) override {
        if (ResizeToolWindow(frame, top, width, height)) LayoutControls();
    }

    // The frame's colours and caption height, no texts, and the item lists
    // "ItemLHS-0".."ItemLHS-4", "ItemMid-0".."ItemMid-3", "ItemRHS-0".."ItemRHS-7".
    void InitLists();
    // Creates the window (class "GenSecPropsWndAF") at (0, y, width, height)
    // with its controls, the first item of each list selected, and shows it;
    // an existing window is kept. The window, or null when it cannot be made.
    os::HWND Create(os::HINSTANCE instance, os::HWND parent, int y, int width, int height);
    void CreateControls();
    // Moves the controls to their places for the frame's size.
    void LayoutControls();
    void Paint(os::HDC target);
    void DrawListItem(const os::DRAWITEMSTRUCT& item);

    os::LRESULT WndProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);
    static os::LRESULT StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);

    // The control of `id` (the ids above); null for another id.
    os::HWND Control(int id) const;
    os::HWND Window() const { return frame.window; }
    // The texts of a list's items; null for another id.
    const std::vector<std::string>* ItemsOf(unsigned listId) const;

private:
    ToolWndFrame frame;
    os::HWND leftBox = nullptr;
    os::HWND leftList = nullptr;
    os::HWND middleBox = nullptr;
    os::HWND middleList = nullptr;
    os::HWND rightBox = nullptr;
    os::HWND rightList = nullptr;
    os::HWND infoButton = nullptr;
    os::HWND updateButton = nullptr;
    os::HWND pasteButton = nullptr;
    os::HWND openDxfButton = nullptr;
    os::HWND scaleButton = nullptr;
    int leftCount = 0;
    int middleCount = 0;
    int rightCount = 0;
    std::vector<std::string> leftItems;
    std::vector<std::string> middleItems;
    std::vector<std::string> rightItems;
    // Bound by the application; the tools pane calls it with (0, 0).
    std::function<int(int tool, int kind)> selectionCallback;

    os::HBRUSH leftBoxBrush_ = nullptr;  // made on the left box's first colouring
};
