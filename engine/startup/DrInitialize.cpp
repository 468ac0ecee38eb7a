#include "startup/DrInitialize.h"

#include "environment/DrEnvStartup.h"
#include "startup/EngineStartup.h"

int32_t drInitialize(void) {
    if (EnvironmentReferences() == 0) StartEngine();
    return InitializeEnvironment();
}

int32_t drUninitialize(int32_t save) { return UninitializeEnvironment(save); }
