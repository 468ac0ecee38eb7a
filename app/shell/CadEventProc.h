// The engine's event procedure of the application: every engine event the
// shell answers comes here with `theApp` as the event's pointer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DraftelCore.h"

int32_t CadEventProc(DrHandle event);

// Event 101: the help page of an engine dialog's help context.
void ShowHelpTopic(DrHandle event);
const char16_t* HelpPageForContext(int32_t context);
// Event 103: cursor, pixel size and visible area into the status bar.
void ShowCursorStatus(DrHandle event);
// Events 115, 116 and 133: the application's copies of the window states.
void UpdateMagnifierState(DrHandle event);
void UpdateNavigatorState(DrHandle event);
void UpdateRulerState(DrHandle event);

// The texts of the status bar's cells 1 to 4; each number is cut to 31
// characters and each cell to 255.
inline constexpr size_t kStatusNumberCapacity = 32;
inline constexpr size_t kStatusCellCapacity = 256;
struct CursorStatusTexts {
    char16_t cells[4][kStatusCellCapacity];
};
void FormatCursorStatus(double x, double y, double pixelSize, double left, double bottom, double right, double top,
                        CursorStatusTexts* out);
