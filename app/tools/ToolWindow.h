// The one interface through which the tools pane drives each tool window:
// making it in the pane, laying it out, showing or hiding it, its caption,
// the callback it reports through, and what it does when its tab is chosen.
#pragma once

#include <functional>

#include "core/types.h"
#include "tools/ToolWndFrame.h"

class ToolWindow {
public:
    // (tool, kind): kind 0 when the tab is chosen, the tool's own codes after
    // it recomputes.
    using Callback = std::function<int(int tool, int kind)>;

    virtual ~ToolWindow() = default;

    virtual ToolWndFrame& Frame() = 0;
    virtual Callback& Reporter() = 0;
    // Makes the window at (0, top, width, height) in `parent` unless it exists.
    virtual void MakeWindow(os::HINSTANCE instance, os::HWND parent, int top, int width, int height) = 0;
    // Moves the window to (0, top, width, height) and lays its controls out.
    virtual void Layout(int top, int width, int height) = 0;
    // Its tab was chosen; by default the tool reports (tool, 0).
    virtual void Chosen(int tool);

    // Shows or hides the window (none: nothing).
    void Show(bool shown);
    // The caption band's title (SetToolTitle).
    void SetCaption(const char16_t* title);
    // Calls the bound callback; an empty one does nothing.
    void Report(int tool, int kind);
};

// The interface for a tool class that makes its window with
// Create(instance, parent, top, width, height) and lays it out with
// Resize(top, width, height); the class keeps its frame here.
template <class Tool>
class ToolWindowOf : public ToolWindow {
public:
    ToolWndFrame& Frame() override { return frame; }
    void MakeWindow(os::HINSTANCE instance, os::HWND parent, int top, int width, int height) override {
        static_cast<Tool&>(*this).Create(instance, parent, top, width, height);
    }
    void Layout(int top, int width, int height) override { static_cast<Tool&>(*this).Resize(top, width, height); }

protected:
    ToolWndFrame frame;
};
