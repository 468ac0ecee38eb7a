// The terrain model's place in the drawing file: installs the terrain section
// through which the drawing reader and writer reach the engine's model stream.
#pragma once

void RegisterTinSection();
