// DrProgressBox: what the drawing's progress reporting needs of the
// engine's progress window, and the factory by which layers below the
// environment open one (the environment installs it at start-up).
#pragma once

#include <cstdint>
#include <memory>

class DrProgressBox {
public:
    virtual ~DrProgressBox() = default;
    // At most 80 characters.
    virtual void SetTitle(const char16_t* title) = 0;
    // Equal values: counting mode; else percentage mode over the range from
    // the smaller to the larger, at its start.
    virtual void SetRange(int64_t start, int64_t end) = 0;
    virtual void SetPosition(int64_t position) = 0;
    // Switches the mode of the range already set.
    virtual void SetCountingMode(bool on) = 0;
    virtual void Paint() = 0;
    // True when the box was repainted.
    virtual bool Step() = 0;
};

// Opens a box of width x height with a caption, centred on owner (a native
// window; null: the active window). Null while no factory is installed
// (DatabaseHooks().progressBoxes) or when the box cannot be shown; the box
// closes when it is deleted.
std::unique_ptr<DrProgressBox> OpenProgressBox(void* owner, int32_t width, int32_t height, const char16_t* caption);
