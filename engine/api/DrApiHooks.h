// What the API needs of layers that fill it in at start-up: the one-value
// input box. Without it the call answers as if the box was cancelled.
#pragma once

#include <string>

#include "core/types.h"

// Placement of the one-value box: centred on a rectangle, or its top-left
// corner at a screen point.
struct DrValueBoxPlace {
    bool centred = false;
    os::Rect centreOn;
    os::Point topLeft;
};

// Shows the box modally over owner with caption and prompt; text holds the
// initial text and, when the box is confirmed (true), the text entered.
using DrValueBoxHook = bool (*)(os::HWND owner, const DrValueBoxPlace& place, const char16_t* caption,
                                const char16_t* prompt, std::u16string& text);

struct DrApiHooks {
    DrValueBoxHook valueBox = nullptr;
};

// The one set of hooks (start-up fills it; tests may replace entries).
DrApiHooks& ApiHooks();
