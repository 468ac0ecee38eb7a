// For a library that runs inside a host program which may not have started
// the layer: whether a screen is there, and starting the Qt back-end on it.
#pragma once

#include <string>

namespace os {

// True when an X display the Qt back-end can show windows on is there:
// DISPLAY names a local server whose socket exists, or a remote one, and
// QT_QPA_PLATFORM, when set, is "xcb".
bool HasScreen();
// Starts the Qt back-end when Initialize has never run, the layer holds no
// window and no window class yet, and HasScreen(). True when it started it.
bool InitializeOnScreen();
// For a program that shows windows: why it cannot reach a display, naming
// the one it tried; empty when it can (the X server of DISPLAY answers, or
// QT_QPA_PLATFORM names a platform other than xcb).
std::string DisplayProblem();

}  // namespace os
