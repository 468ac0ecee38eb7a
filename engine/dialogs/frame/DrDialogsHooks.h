// The dialogs' hooks table (DrDialogsHooks): the slots through which the
// engine dialogs reach the scanner binding and the API's palette files. The
// engine's start-up (engine/startup/EngineStartup.cpp) fills them through the
// layers' registrations, and each slot names the source that fills it.
#pragma once

#include <cstddef>

#include "core/types.h"

// The scanner binding the image manager drives: acquire starts a scan for
// the window, processMessage takes the messages of the manager's own loop
// first (true: the message was the scanner's), active says whether the
// scanner is still open. Without a binding "From Scanner..." reports the
// missing scanner library and the manager goes on.
struct DrImageScanner {
    void (*acquire)(os::HWND window) = nullptr;
    bool (*processMessage)(os::Msg* message, os::HWND window) = nullptr;
    bool (*active)() = nullptr;
};

// The palette files as the API layer reads and writes them: the file name
// in (empty: the function asks for one, "<default>": the built-in palette)
// and out; true on success.
using DrPaletteFileHook = bool (*)(char16_t* fileName, size_t capacity, os::HWND owner);

struct DrDialogsHooks {
    // The engine's TWAIN binding of the image manager's "From Scanner...".
    // Filled by: dialogs/DrEngineDialogs.cpp (RegisterEngineDialogs)
    DrImageScanner imageScanner;
    // The colour dialog's palette Load and Save (unset: Load resets the
    // built-in palette, Save does nothing).
    // Filled by: api/color/PaletteExports.cpp (RegisterPaletteFileHooks)
    DrPaletteFileHook loadPalette = nullptr;
    // Filled by: api/color/PaletteExports.cpp (RegisterPaletteFileHooks)
    DrPaletteFileHook savePalette = nullptr;
};

// The one table; the layers' registrations fill it at start-up.
DrDialogsHooks& DialogsHooks();
