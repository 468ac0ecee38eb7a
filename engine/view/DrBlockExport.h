// Pictures of a block without a visible CAD window: a bitmap file, a packed
// device-independent bitmap (a 40-byte info header and the 24-bit rows,
// bottom row first), and the SVG document of an anti-aliased render, kept
// engine-wide until it is handed out. Each call renders in a temporary
// window of the picture's size that it deletes again.
//
// The rectangle (x1, y1)-(x2, y2) is in drawing units, corners in any order;
// all four 0 takes the block's extents, widened by 1 %. A width or height
// below 1 follows from the other and the rectangle's aspect. The error code
// is 1 when the handle is not a block, kBlockExportNotWritten when its file
// could not be written (support/IoFile.h's LastFileError says why), else 0.
#pragma once

#include <cstdint>

constexpr int32_t kBlockExportNotWritten = 6;  // the API's DR_ERR_SAVE

struct DrBlockExportRect {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    int32_t width = 0, height = 0;
};

// 1 when the picture was rendered and written to the file, else 0.
int32_t BlockRasterizeToFile(const void* block, const char16_t* fileName, const DrBlockExportRect& rect,
                             int32_t& error);
// The packed bitmap's size (0 on failure); with a buffer (room for that
// many bytes) the bitmap is copied into it. A buffer call with the arguments
// of the last size query writes at most the size that query answered (0 when
// the block's picture has grown since).
int32_t BlockRasterizeToMemory(const void* block, void* buffer, const DrBlockExportRect& rect, int32_t& error);
// Renders in the render mode with SVG output on (written to svgFile as well,
// unless it is "Do_Not_Save" or 5 characters or fewer), keeps the SVG text
// and answers the packed bitmap's size (0 on failure).
int32_t BlockRasterizeSvg(const void* block, const char* svgFile, const DrBlockExportRect& rect, int32_t renderMode,
                          uint8_t svgFlag, double strokeScale, int32_t& error);
// With a buffer: the kept SVG text and its NUL copied into it, the text
// emptied, 1. Without: the bytes it needs (text and NUL), the text kept.
int32_t BlockGetSvgText(char* buffer);
