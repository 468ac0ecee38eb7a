// The main window's toolbar: its button definitions (the full set and the
// short set the window shows) and the two button orders.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/types.h"

// One definition row: command (0: separator), tooltip key, bitmap of
// resource module 0, and whether the short set has it.
struct MainToolbarRow {
    int32_t commandId;
    const char16_t* tooltipKey;
    int bitmapId;
    bool inShortSet;
};
inline constexpr size_t kMainToolbarRows = 48;
extern const MainToolbarRow kMainToolbarDefinitions[kMainToolbarRows];
// The full order (55 entries) and the short order (29) of command ids.
extern const int32_t kFullToolbarOrder[55];
extern const int32_t kShortToolbarOrder[29];

// The short set and order into the main toolbar, then handed to its control.
void BuildMainToolbar();
// The main toolbar's window, owned by the main window.
void CreateFrameworkToolbar(os::HINSTANCE instance, os::HWND parent);
// The toolbar row's height: the main toolbar's current height.
int ToolbarHeight();
