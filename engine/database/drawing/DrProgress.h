// DrProgressBox: what the drawing's progress reporting needs of the
// engine's progress window.
#pragma once

#include <cstdint>

class DrProgressBox {
public:
    virtual ~DrProgressBox() = default;
    // At most 80 characters.
    virtual void SetTitle(const char16_t* title) = 0;
    virtual void SetRange(int64_t start, int64_t end) = 0;
    virtual void SetPosition(int64_t position) = 0;
    virtual void SetCountingMode(bool on) = 0;
    virtual void Paint() = 0;
    virtual void Step() = 0;
};
