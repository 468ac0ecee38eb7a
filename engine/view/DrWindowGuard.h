// DrWindowGuard: a weak handle of a window, taken at the start of a stage
// of a dispatch (a message, the command loop, an input handler, an API call)
// and asked after each host callback or command operation, which may have
// destroyed the window. It answers from the live-handle set and the
// window's life number, so it reads nothing of a freed window and does not
// take a later window made at the same address for the one it was made from.
#pragma once

#include <cstdint>

class DrWindow;

class DrWindowGuard {
public:
    explicit DrWindowGuard(DrWindow& window);

    // The window it was made from still lives (until its destructor ends).
    bool Alive() const;
    // That window while it lives; else null.
    DrWindow* Window() const { return Alive() ? m_window : nullptr; }

private:
    DrWindow* m_window;
    uint64_t m_life;
};
