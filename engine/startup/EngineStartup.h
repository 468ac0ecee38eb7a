// The engine's start-up: installs the hooks of every layer, lowest first, so
// that a lower layer reaches the code of a higher one (entity classes for the
// block reader, the intersector and the polyline offset for the entities).
// The shared library calls it when it is loaded; hosts and test fixtures may
// call it again: each call installs the same hooks, so calling it twice
// leaves the engine as one call does.
#pragma once

void StartEngine();

// The unload stage: frees what the layers keep for the host (the API's point
// buffers, multipolygons, grid and quad transforms), what the start-up
// bound (the image and ECW libraries) and, last, the live-handle table. The
// shared library runs it when it is unloaded; calling it again frees nothing
// more.
void StopEngine();
