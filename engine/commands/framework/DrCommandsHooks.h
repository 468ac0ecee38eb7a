// The commands layer's hooks table (DrCommandsHooks): every slot through
// which the commands reach the layers above them (the environment, the
// dialogs, the terrain) or a later part of their own layer. The engine's
// start-up (engine/startup/EngineStartup.cpp) fills the slots through the
// layers' registrations, and each slot names the source that fills it.
// Whatever is not installed is skipped or answered by the layer's own
// default, as each slot says.
#pragma once

#include "commands/framework/DrCommandText.h"
#include "commands/framework/DrDialogEntries.h"
#include "commands/framework/DrPlainCommands.h"
#include "commands/framework/DrSettingsReach.h"

class DrDbPolyline;
class DrWindow;

// Fills a polyline from a points file the user picks ("From File"); true
// when it holds at least two points.
using DrPointsFileHook = bool (*)(DrWindow& window, DrDbPolyline& polyline);
// The engine-wide Tab input option (on unless the environment says
// otherwise).
using DrTabInputQuery = bool (*)();
// Enter while the polyline command runs: true when it finished the polyline.
using DrPolylineEnter = bool (*)(DrWindow& window);

struct DrCommandsHooks {
    // The engine dialogs' entry points (each entry unset: the dialog is
    // answered as cancelled).
    // Filled by: dialogs/DrEngineDialogs.cpp (RegisterEngineDialogs)
    DrDialogEntries dialogEntries;
    // The built-in text of a UI string key (unset: none).
    // Filled by: environment/DrBuiltInText.cpp (RegisterBuiltInTexts)
    DrBuiltInTextLookup builtInText = nullptr;
    // The settings the commands read and write (a field unlinked: the
    // layer's own value).
    // Filled by: environment/DrEnvHooks.cpp (RegisterEnvironmentHooks)
    DrSettingsReach settingsReach;
    // The plain commands' engine folder and undo messages.
    // Filled by: environment/DrEnvHooks.cpp (RegisterEnvironmentHooks)
    DrPlainCommandEnvironment plainEnvironment;
    // The plug-ins dialog of command 141.
    // Filled by: environment/DrEnvHooks.cpp (RegisterEnvironmentHooks)
    DrWindowDialogHook pluginsDialog = nullptr;
    // The Tab input option (unset: on).
    // Filled by: environment/DrEnvHooks.cpp (RegisterEnvironmentHooks)
    DrTabInputQuery tabInput = nullptr;
    // The terrain's plain commands 251-273 and the keys of step-by-step
    // triangulation.
    // Filled by: tin/TinWindow.cpp (RegisterTinWindowOps)
    DrTerrainCommandHook terrainCommand = nullptr;
    // Filled by: tin/TinWindow.cpp (RegisterTinWindowOps)
    DrTerrainKeyHook terrainKey = nullptr;
    // The polyline's "From File".
    // Filled by: commands/DrCommandLayer.cpp (RegisterCommandLayer)
    DrPointsFileHook pointsFile = nullptr;
    // Enter while the polyline command runs.
    // Filled by: commands/DrCommandLayer.cpp (RegisterCommandLayer)
    DrPolylineEnter polylineEnter = nullptr;
};

// The one table; the layers' registrations fill it at start-up.
DrCommandsHooks& CommandsHooks();
