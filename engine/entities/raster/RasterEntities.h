// Registers the picture entity classes (image references, clip rectangles,
// ECW images) with the block reader.
#pragma once

void RegisterRasterEntities();
