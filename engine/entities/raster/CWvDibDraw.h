// Drawing a CWvDib on a device context of the platform layer: the argument
// record of every drawing routine, the choice of routine by the window's
// resampling settings, and the destination and crop arithmetic the routines
// share (exposed so that callers and tests can see where a picture goes).
#pragma once

#include <cstdint>

namespace os {
class Dc;
struct Bitmap;
}  // namespace os

class CWvDib;

struct CWvDibDrawParams {
    os::Dc* dc = nullptr;
    int32_t x = 0;       // device column of the reference point
    int32_t y = 0;       // device row; the picture extends upwards from it
    int32_t width = 0;   // destination size; 0 = the picture's own size
    int32_t height = 0;
    int32_t anchor = 0;  // own size only: nonzero = (x, y) is the lower-left corner, else the centre
    int32_t clip = 0;    // nonzero = the clip rectangle applies
    int32_t clipLeft = 0;
    int32_t clipRight = 0;
    int32_t clipTop = 0;
    int32_t clipBottom = 0;  // edges inclusive
    uint8_t resampling = 0;  // nonzero = the resampling mode chooses the routine
    int32_t resampleMode = 1;
    int32_t resampleParam = 1;
    int32_t stretchMode = 2;
};

// The routine CWvDib::Draw picks for a set of params.
enum class DibDrawRoutine {
    None,
    StretchedHalftone,
    StretchedBlackOnWhite,
    StretchedWhiteOnBlack,
    ColorOnColor,
    Bilinear,
    Resampled,
    GdiPlus,
    TwoPass,
};
DibDrawRoutine ChooseDibDrawRoutine(const CWvDibDrawParams& params);

// Where a picture lands and which part of it is drawn.
struct DibDrawLayout {
    enum Kind { kNothing, kWhole, kCrop };
    Kind kind = kNothing;
    // Destination rectangle of the whole picture and its size.
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t width = 0, height = 0;
    double sx = 1.0, sy = 1.0;
    // The crop: source columns and rows (rows from the picture's top), the
    // first column actually taken (1- and 4-bit crops start on a byte), its
    // size, the drawn rectangle and the bytes taken from each row.
    int32_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    int32_t firstColumn = 0;
    int32_t cropWidth = 0, cropHeight = 0;
    int32_t drawLeft = 0, drawTop = 0, drawWidth = 0, drawHeight = 0;
    uint32_t firstByte = 0, rowBytes = 0;
};
DibDrawLayout ComputeDibDrawLayout(const CWvDib& dib, const CWvDibDrawParams& params);

// A bottom-up 32-bit DIB section of width x height whose pixels are copied
// from data (width x height words); null when it cannot be made.
os::Bitmap* CreateDibSection32(int32_t width, int32_t height, const void* data);
