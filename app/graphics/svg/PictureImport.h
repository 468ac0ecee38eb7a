// Pictures into pixels and into drawings: SVG text rasterised in memory, PNG
// files written from pixels, PNG bytes decoded, and (PictureImport of the
// drawing side) PDF pages and image files placed in a CAD window's drawing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Dots per inch at which an SVG's physical units become pixels.
inline constexpr double kSvgDpi = 300.0;
// Most pixels of a rasterised SVG; larger pictures are refused.
inline constexpr std::int64_t kMaxSvgPixels = std::int64_t(1) << 26;

// The SVG picture as width x height RGBA pixels (not premultiplied, rows top
// down, width x 4 bytes each), released with free(); null after a message on
// standard output (a picture with text is refused where Qt runs without a GUI
// application). Width and height are the root's size in pixels truncated,
// written as soon as the text is parsed. A scale other than 1 draws the
// picture scaled into the same buffer, cut at its edges.
std::uint8_t* RasterizeSvg(char* svg, int* width, int* height, float scale);

// Dots per inch of the saved picture's SVG units.
inline constexpr double kSvgFileDpi = 96.0;
// The SVG picture, sized at kSvgFileDpi, drawn three times as large and
// written as SavedPngPath(): true when written. Prints "rasterizing image
// <w> x <h>" (the unscaled size) and "writing svg.png" on standard output, or
// the failure messages of RasterizeSvg; pictures of more than kMaxSvgPixels
// once enlarged are refused as "Could not alloc image buffer.".
bool SvgFileToPngDemo(char* svg);

// The per-user data folder that files of the pictures go into:
// $XDG_DATA_HOME/Ferrolux (or ~/.local/share/Ferrolux).
std::string PictureDataFolder();
// The PNG file WritePngFile writes, in the folder "SVG_Saved" of it.
std::string SavedPngPath();
// Writes the RGBA pixels as SavedPngPath(): 1 when written, 0 when encoding
// failed or the file could not be created (the folder must exist).
int WritePngFile(int width, int height, const std::uint8_t* pixels, int stride);

// The PNG decoder's pixels of the bytes: its error number, 0 on success.
int DecodePngToRgba(std::vector<std::uint8_t>& pixels, int* width, int* height, const std::uint8_t* png, size_t size);

// A copy of the bytes and a 0 byte in this thread's buffer, valid until the
// thread's next call.
const std::uint8_t* StringToByteBuffer(const std::string& bytes);
