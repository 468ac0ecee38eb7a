// What the API needs of layers that fill it in at start-up: the one-value
// input box and the file dialogs of the drawing functions (the dialogs layer
// points these at the command framework's dialog entry points). Without an
// entry the call answers as if the dialog was cancelled; without its own
// entry the recent-files question goes to the environment's dialog.
#pragma once

#include <string>

#include "core/types.h"

class DrCommandLineLink;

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

// The open and recent-files dialogs: true with the file the user chose.
using DrOpenDrawingHook = bool (*)(os::HWND owner, std::u16string& fileName);
// The save dialog, starting from the drawing's name: true with the file.
using DrSaveDrawingHook = bool (*)(os::HWND owner, const char16_t* currentName, std::u16string& fileName);

// The API layer's hooks table.
// Filled by: api/DrApiStartup.cpp (RegisterApiHooks, each slot a test has
// not set already)
struct DrApiHooks {
    DrValueBoxHook valueBox = nullptr;
    DrOpenDrawingHook openDrawing = nullptr;
    DrSaveDrawingHook saveDrawing = nullptr;
    DrOpenDrawingHook recentFile = nullptr;
    // The command-line window behind a live command-line window handle, as
    // drWndSetCmdwin attaches it.
    // Filled by: api/objects/PanelExports.cpp (RegisterPanelHooks)
    DrCommandLineLink* (*commandLine)(void* handle) = nullptr;
};

// The one set of hooks (start-up fills it; tests may replace entries).
DrApiHooks& ApiHooks();
