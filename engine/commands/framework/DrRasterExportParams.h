// The raster export settings of one CAD window's export command: the target
// file, the resolution in image pixels per drawing unit and the region. The
// command owns the record, so every run starts from the last choices.
#pragma once

#include <cstdint>

#include "geometry/CGeRect.h"

struct DrRasterExportParams {
    static constexpr int kFileNameCapacity = 256;
    enum Region : int32_t { kExtents = 0, kDisplay = 1, kRectangle = 2 };

    char16_t fileName[kFileNameCapacity] = {};
    double pixelsPerUnit = 0.0;  // 0 or below: the window's current resolution
    int32_t region = kExtents;
    CGeRect rect;                // the exported region, drawing units

    // "<folder>/Image001.bmp", cut to the capacity.
    void SetDefaultFileName(const char16_t* folder);
};

// Clears the record; its file is "Image001.bmp" in the engine's last-used
// folder ("LASTDIR"), in the current folder while that is empty.
void InitRasterExport(DrRasterExportParams& params);

// The exported region of a picture of the extents: the extents grown by a
// margin of a few pixels on every side. An entity on the extents' edge (a
// text's lowest stroke, a line, a hatch's outline) is drawn into the pixels
// beside the edge, and those of the right and lower edges would lie outside
// the picture. The dialog shows the size of this region and the export draws
// it, so the size announced is the size written.
CGeRect GrowExportExtents(const CGeRect& extents, double pixelsPerUnit);
