// The raster export dialog (template 1908): the target file, the region (the
// extents, the display or a picked rectangle) and the resolution in dots per
// inch (one drawing unit counts as one millimetre), with the image size it
// gives.
#pragma once

#include <cstdint>

class DrWindow;
struct CGeRect;
struct DrRasterExportParams;

inline constexpr int kRasterExportTemplate = 1908;

// The runners behind the command framework's dialog entry points.
namespace dlg {

// 1 OK, 2 "< Pick" (the caller picks the rectangle and runs the dialog
// again), 0 Cancel or the close box. A resolution at or below 0 is replaced
// by the window's own before the dialog opens.
int32_t RunRasterExportDialog(DrWindow* window, DrRasterExportParams* params);

// The image size of a region at a resolution: each side times the pixels per
// unit, rounded half up.
void RasterExportImageSize(const CGeRect& region, double pixelsPerUnit, int32_t* width, int32_t* height);

void RegisterRasterExportTemplate();

}  // namespace dlg
