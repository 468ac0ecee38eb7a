// DrWindowGuard: a weak handle of a window. A stage of a dispatch makes one
// at its start and asks it after each host callback or command operation,
// which may have destroyed the window. It reads nothing of a freed window
// (the live-handle set first, then the window's life number), and a later
// window at the same address is not the one it was made from.
#pragma once

#include <cstdint>

class DrWindow;

class DrWindowGuard {
public:
    explicit DrWindowGuard(DrWindow& window);
    // The window still lives (until its destructor ends).
    bool Alive() const;
    // The window while it lives; else null.
    DrWindow* Window() const { return Alive() ? m_window : nullptr; }
    // The window while it lives and is not being destroyed (its tag still
    // set): what a panel holding a window may still work on; else null.
    DrWindow* Tagged() const;

private:
    DrWindow* m_window;
    uint64_t m_life;
};
