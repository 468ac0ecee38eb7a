// The environment's part of the engine's two start-up stages.
//
// Load: once per process, inside the engine's start-up (StartEngine): the
// folders and file names and the optional outside libraries (the ECW reader;
// FreeImage is loaded at its first use). The recent-files list and the plug-in host are engine-wide
// objects made at first use; they free their entries and plug-in libraries
// when the library goes.
//
// drInitialize / drUninitialize: a 64-bit reference count. The first
// reference reads the settings, loads the built-in stroke fonts (the font
// catalogue is built at its first lookup) and the replacement map, discovers the plug-ins and reads their
// state, builds the file-dialog filters and the default UI strings, asks for
// the default printer and reads the recent-files list. The last reference
// writes the map, the settings, the plug-in state and the list when asked
// and the configuration folder is writable; it frees nothing. A start after
// the count went back to 0 leaves the engine as the first start did: font
// slots are reused, plug-in interfaces are not added twice and the string
// table is rebuilt whole.
#pragma once

#include <cstdint>

// File names of the environment in the configuration folder.
inline constexpr char16_t kFontMapFileName[] = u"Draft.fmp";
inline constexpr char16_t kPluginStateFileName[] = u"Draft.plc";

// The load stage; later calls do nothing.
void LoadEnvironment();
// Frees what the load stage bound: FreeImage and the ECW reader.
void UnloadEnvironment();

// 1 for the first reference, 0 for every later one.
int32_t InitializeEnvironment();
// 0 when the count was 0 or is still above 0; 1 at the last reference.
int32_t UninitializeEnvironment(int32_t save);
uint64_t EnvironmentReferences();

// Set when the print dialog found no default printer at the first start.
bool NoDefaultPrinter();
