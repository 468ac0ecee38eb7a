// The CAD window's interactive terrain operations as the exported terrain
// functions reach them: with a valid window a function runs the window's
// variant (file dialogs, questions, progress, redraw) through these slots,
// which the window's terrain code fills. An empty slot runs the bare model
// operation. The terrain layer's hooks table.
#pragma once

#include <cstdint>

// Filled by: tin/TinWindow.cpp (RegisterTinWindowOps)
struct TinWindowOps {
    // Points added (0 on failure); an empty name or "<Dialog>" asks for a file.
    int32_t (*loadPoints)(void* window, const char16_t* fileName) = nullptr;
    // A distance of 0 or less asks for one.
    int32_t (*bndAuto)(void* window, double distance) = nullptr;
    int32_t (*fileSave)(void* window, const char16_t* fileName, bool boundaryOnly) = nullptr;
    int32_t (*fileLoad)(void* window, const char16_t* fileName) = nullptr;
    // A file dialog of these operations was cancelled (the API sets its
    // "user cancelled" error code).
    // Filled by: api/DrApiStartup.cpp (RegisterApiHooks)
    void (*cancelled)() = nullptr;
};

TinWindowOps& TinWindowHooks();
