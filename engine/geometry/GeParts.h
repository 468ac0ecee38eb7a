// How the kernel reads and writes point parts without knowing the display
// buffer that holds them: a read-only view of a run of parts (points part
// after part, a point count and a kind byte per part), and a sink that takes
// whole parts. The display buffer of the drawing database offers both.
#pragma once

#include <cstdint>

#include "geometry/CGePoint.h"

// Part kind bit: a closing segment joins the part's last point to its first.
constexpr uint8_t kGePartClosed = 0x1;

struct CGePartsView {
    const CGePoint* points = nullptr;     // all parts' points, part after part
    const uint64_t* partSizes = nullptr;  // number of points of each part
    const uint8_t* partKinds = nullptr;   // kind bits of each part
    uint64_t partCount = 0;
};

class CGePartSink {
public:
    // Drops every part: the next part is written from the first point.
    virtual void RestartParts() = 0;
    // Appends one part of n points; false, with nothing written, when it does
    // not fit.
    virtual bool AddPart(const CGePoint* points, uint64_t n, uint8_t kind) = 0;

protected:
    ~CGePartSink() = default;
};
