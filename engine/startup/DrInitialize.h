// drInitialize and drUninitialize: the host's reference-counted start and
// end of the engine. The first drInitialize makes sure the engine's load
// stage ran (StartEngine; the shared library runs it when it is loaded) and
// starts the environment (DrEnvStartup.h). A host that did not start the
// platform layer gets its Qt back-end there when a display is present and
// DRAFTEL_UI is not "headless" (docs/api.md).
#pragma once

#include <cstdint>

#define DR_STARTUP_EXPORT extern "C" __attribute__((visibility("default")))

// 1 for the first reference; 0 for every later one (a host takes that as a
// failed start).
DR_STARTUP_EXPORT int32_t drInitialize(void);
// 0 when the engine was not started or other references remain; 1 at the
// last reference, after writing the environment files when save is set and
// the configuration folder is writable.
DR_STARTUP_EXPORT int32_t drUninitialize(int32_t save);
