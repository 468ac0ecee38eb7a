// DxfImport: a DXF file into a drawing through the engine's C interface: the
// file's linetypes, layers and point style, the entities of model space and
// of the layouts, and the multiline styles and images they name.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DraftelCore.h"

namespace dxf {

// The capacity of the message buffer the engine hands an import.
inline constexpr size_t kMessageCapacity = 256;

struct ImportOptions {
    // A closed polyline of two half-circle arcs comes in as a circle.
    bool polylineCircles = true;
    int32_t lastUnits = 0;  // $INSUNITS of the last file read
};

// The options of the imports of this process.
ImportOptions& PluginOptions();

using ImportProgress = int32_t (*)(int32_t, int64_t, DrHandle);

// Reads the DXF file into drawing, a drawing the engine has cleared, and
// writes into message (of kMessageCapacity units, or null) why it failed or
// what it left out. With stream the entities of model space are made as the
// file is read, without holding them all; the drawing is the same either way
// (a file that names records only after the entities that the import makes
// them before is read again whole). A failed import leaves drawing part
// built, for the engine to drop.
bool ImportDxfFile(DrHandle drawing, const char16_t* fileName, ImportProgress progress, char16_t* message,
                   bool stream = true);

}  // namespace dxf
