// The window classes the engine registers in the platform layer, remembered
// so that unloading the engine unregisters them: the platform outlives the
// engine, and a class left behind would point at code that is gone.
#pragma once

#include "core/types.h"

namespace os {
struct WNDCLASS;
struct WNDCLASSEX;
}  // namespace os

// Registers the class and remembers its name and instance; the platform's
// answer (0 on failure).
os::ATOM RegisterEngineClass(const os::WNDCLASSEX& wc);
os::ATOM RegisterEngineClass(const os::WNDCLASS& wc);
// Unregisters every class remembered (run when the engine is unloaded); a
// class that still has windows stays registered. The count unregistered.
int UnregisterEngineClasses();
