// Pictures placed in the drawing of a CAD window: the first page of a PDF
// file rendered by the PDF library, and pixels as an image record.
#pragma once

#include <cstdint>
#include <string>

#include "DraftelCore.h"

struct PdfImportSettings {
    std::u16string library = u"FerroPdf.dll";  // the renderer, loaded by name
    std::string password = "byyklco3008";      // the open password; never shown or logged
    double dpi = 150.0;
};

// Caption of the import's messages.
inline constexpr char16_t kPdfImportCaption[] = u"PDF import";

// Places page 1 of the PDF file at 150 dpi, one drawing unit per pixel, with
// its lower-left corner at the origin of the window's current block, as an
// image record of its own, and zooms to the extents. A missing library, a
// file that cannot be opened, no page 1 or a page that cannot be decoded
// each show one message and place nothing. False when nothing was placed.
bool ImportPdfPage(DrHandle window, const std::u16string& path, const PdfImportSettings& settings = {});

// Places the pixels (bytes per pixel x 8 bits, topDown 1 = first row on top)
// as the image record "Sample image" (made from them when the drawing has no
// record of that name, else the existing one) at the origin.
void AddSampleImage(DrHandle window, const std::uint8_t* pixels, int width, int height, int bytesPerPixel, int topDown);

// Places the image file as an underlay: locks the drawing's standard layer,
// adds the layer "Quad", empties the window's current block and references
// the file as image record "SourceImg" at its pixel size on the standard
// layer, then zooms to the extents.
void AddImageUnderlay(DrHandle window, const std::u16string& path);
