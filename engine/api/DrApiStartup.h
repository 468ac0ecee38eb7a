// What the API installs at the engine's start-up and frees at its stop.
#pragma once

// The window layer tells the API of deleted windows (a grid shown in one is
// forgotten with it).
void RegisterApiHooks();
// Deletes every point buffer, multipolygon, grid and quad transform the host
// left behind.
void ReleaseApiObjects();
