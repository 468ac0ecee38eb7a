// The folders of the engine's environment: the engine folder (the folder of
// the library file), the fonts, templates, string-table and configuration
// folders, and the companion file names built on the base name "Draft".
// Settings, language, recent-files and plug-in state files live in the
// configuration folder, which is the per-user configuration folder.
#pragma once

#include <string>

#include "core/types.h"

struct DrEnvFolders {
    std::u16string engine;
    std::u16string fonts;
    std::u16string templates;
    std::u16string strings;  // language files
    std::u16string config;
    // Off when the configuration folder could not be made: environment
    // files are then read but never written.
    bool writable = true;
};

// The module (library or program) that holds the engine.
os::HMODULE EngineModule();

// The one record of the engine (GUI thread only); empty until InitEnvFolders.
DrEnvFolders& EnvFolders();

// Fixes the folders: the engine folder from the library file; fonts and
// templates its Fonts and Templates sub-folders when they exist and are not
// hidden, else the engine folder; the configuration folder the per-user
// folder "Draftel" (created when missing), else the engine folder; the
// string-table folder the configuration folder.
void InitEnvFolders();

// "<folder>/<name>" with the configuration folder.
std::u16string ConfigFilePath(const char16_t* name);

// Companion file names in the configuration folder.
inline constexpr char16_t kSettingsFileName[] = u"Draft.cfg";
inline constexpr char16_t kRecentFilesFileName[] = u"Draft.mru";
