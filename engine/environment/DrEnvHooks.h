// The environment's hooks in the layers below it: the plug-in registry and
// the recent-files list of load and save by file name, and the factory of
// progress boxes; and the environment's load stage (DrEnvStartup.h), which
// runs once. Installed by the engine's start-up.
#pragma once

void RegisterEnvironmentHooks();
