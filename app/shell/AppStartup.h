// Start-up, the message loop and shutdown of the program. `WinMain` is the
// whole life cycle; the thin `main` of the ferrolux program calls it after
// starting the platform layer.
#pragma once

#include <string>

#include "core/types.h"

// The second half of start-up: window class, menu, splash, main window.
bool InitInstance(os::HINSTANCE instance, int showCommand);
// The message loop with accelerator table 109; the quit message's code.
int RunMessageLoop();
// The main window's keys (Ctrl+N, Ctrl+O) for a key press that reaches any
// window inside the main window, wherever the focus is (the panes and their
// controls do not pass keys on): true when one was pressed and has acted.
bool TranslateMainWindowKey(const os::Msg& msg);
// Releases the engine and its objects, saving the settings unless the
// engine failed to start.
void ShutDown();
// Start-up from the program folder given (the path settings file and the
// data files lie there), the loop and shutdown; the exit code.
int RunFerrolux(os::HINSTANCE instance, const std::u16string& programFolder, int showCommand);
// The program: RunFerrolux from the program's own folder. The previous
// instance and the command line have no effect.
int WinMain(os::HINSTANCE instance, os::HINSTANCE previous, const char16_t* commandLine, int showCommand);
