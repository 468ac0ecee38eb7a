// The current-colour commands (plain commands 503 and 504): the colour
// dialog gives a value that goes to the selected entities of the window's
// block or, with nothing selected, becomes the drawing's current colour or
// fill colour; the value joins the drawing's recent colours.
#pragma once

#include <cstdint>

class DrWindow;

inline constexpr int32_t kPropCurrentColor = 3081;
inline constexpr int32_t kPropCurrentFillColor = 3086;

// propId is kPropCurrentColor or kPropCurrentFillColor; false without a
// drawing or when the dialog was cancelled.
bool EditCurrentColor(DrWindow& window, int32_t propId);
