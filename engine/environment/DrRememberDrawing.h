// Remembering the drawing a CAD window shows in the recent-files list: a
// picture of the window's view and the view rectangle go to the entry of the
// drawing's file (the entry must exist: load and save add it).
#pragma once

#include <cstdint>
#include <vector>

class DrWindow;

// Renders the window's current view into a BMP file image of width x height
// pixels; empty when it cannot (EnvironmentHooks().windowPicture,
// environment/DrEnvironmentHooks.h).
using DrWindowPictureFn = std::vector<uint8_t> (*)(DrWindow& window, int32_t width, int32_t height);

inline constexpr int32_t kRecentPictureWidth = 246;
inline constexpr int32_t kRecentPictureHeight = 190;

// 0 without a shown block, drawing or file name, and when the drawing's
// recent-files flag is set, force is off and the entry already has a
// picture; else stores the picture (the block's view rectangle kept as it
// was) and the window's view rectangle, and returns 1.
int RememberDrawingInRecentFiles(DrWindow* window, bool force);
