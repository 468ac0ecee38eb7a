#include "startup/DrInitialize.h"

#include <cstdlib>
#include <cstring>

#include "core/screen.h"
#include "environment/DrEnvStartup.h"
#include "startup/EngineStartup.h"

namespace {

// A host that did not start the platform layer gets real windows, message
// boxes and dialogs when a display is there, unless DRAFTEL_UI is "headless".
// Headless, nobody answers a box or dialog: each is declined (ui/script.h).
void StartPlatformForHost() {
    const char* ui = std::getenv("DRAFTEL_UI");
    if (ui && std::strcmp(ui, "headless") == 0) return;
    os::InitializeOnScreen();
}

}  // namespace

int32_t drInitialize(void) {
    if (EnvironmentReferences() == 0) {
        StartEngine();
        StartPlatformForHost();
    }
    return InitializeEnvironment();
}

int32_t drUninitialize(int32_t save) { return UninitializeEnvironment(save); }
