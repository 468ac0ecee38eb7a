// The place of a pane or bar in the main window while the pane's own window
// does not exist yet: a plain bordered child window that the layout moves
// like the pane it stands for, so the window stays whole.
#pragma once

#include "core/types.h"

class PaneSlot {
public:
    PaneSlot() = default;
    PaneSlot(const PaneSlot&) = delete;
    PaneSlot& operator=(const PaneSlot&) = delete;

    // Creates the slot window once (later calls keep the one there is).
    void Create(os::HINSTANCE instance, os::HWND parent, int x, int y, int width, int height);
    // Moves the slot window when it exists.
    void Move(int x, int y, int width, int height);
    os::HWND Window() const { return window_; }

private:
    os::HWND window_ = nullptr;
};
