// The environment's hooks table (DrEnvironmentHooks): the slot through which
// the environment's drawing memory reaches the window's rendering. The
// engine's start-up (engine/startup/EngineStartup.cpp) fills it through the
// layers' registrations, and the slot names the source that fills it.
#pragma once

#include "environment/DrRememberDrawing.h"

struct DrEnvironmentHooks {
    // The window's view as a BMP image: the recent-files pictures and the
    // drawing files' previews (unset: none).
    // Filled by: environment/DrEnvHooks.cpp (RegisterEnvironmentHooks)
    DrWindowPictureFn windowPicture = nullptr;
};

// The one table; the layers' registrations fill it at start-up.
DrEnvironmentHooks& EnvironmentHooks();
