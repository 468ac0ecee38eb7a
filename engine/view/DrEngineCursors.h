// The engine's own cursors: cursor ids of the engine module, each shown as a
// standard shape (the platform draws no cursor pictures of its own). The
// engine's load stage defines the looks, and every use defines its own again.
//   101 pan (the view being dragged)   size-all
//   102, 103                           cross
//   104 open hand (navigator)          hand
//   105 grabbing hand (navigator)      size-all
#pragma once

#include "core/types.h"

inline constexpr os::UINT kCursorPan = 101;
inline constexpr os::UINT kCursorOpenHand = 104;
inline constexpr os::UINT kCursorGrabHand = 105;

// Defines the looks of the five cursors.
void DefineEngineCursors();
// The engine cursor of that id (101-105), its look defined; null for any
// other id.
os::HCURSOR EngineCursor(os::UINT id);
