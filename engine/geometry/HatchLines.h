// Hatch line generation: fills closed outlines with parallel straight lines
// (even-odd), or with continuous zigzag paths that run along the boundary
// between the lines. Generation works in a frame turned by -angle so that the
// lines are horizontal, row by row from the bottom, and turns the result back.
#pragma once

#include <cstdint>

#include "base/CWvList.h"
#include "geometry/CGePoint.h"
#include "geometry/GeParts.h"

// A hatch request (drawing units, radians).
struct CGeHatchParams {
    double spacing = 0.0;    // distance between rows, across the lines
    double angle = 0.0;      // direction of the lines
    double clearance = 0.0;  // > 0: band mode, every line keeps this far from the boundary
    double startTrim = 0.0;  // cut off each line at its smaller-x end (turned frame)
    double endTrim = 0.0;    // cut off each line at its larger-x end
    double firstRow = 0.0;   // > 0: the first row this far above the lowest point
    double lastRowMargin = 0.0;  // the last row at most this far below the highest point
};

// Limits of one call.
constexpr uint64_t kHatchMaxCrossings = 1000;  // per scan line; more are ignored
constexpr uint64_t kHatchMaxBandEvents = 3000;
constexpr uint64_t kHatchMaxLines = 5000;      // generation stops at the 5000th line

// Fills out (cleared first) with one CItemLine per hatch line of the boundary
// (CItemLine segments in any order and direction, already in the turned
// frame), each running in its row's sweep direction; returns the count. With
// rotateBack the lines are turned by +angle afterwards. A spacing that is not
// above 0 gives no lines.
uint64_t GenerateHatchLines(const CGeHatchParams& params, const CWvList& boundary, CWvList& out, bool rotateBack);

// Hatch lines of the closed parts (kind bit 0x1, at least 2 points) of a
// display buffer, turned back by +angle. With boundaryCopy the turned
// boundary segments are appended to it and the lines stay in the turned
// frame. Returns the number of lines.
uint64_t GenerateHatchFromBuffer(const CGeHatchParams& params, const CGePartsView& parts, CWvList& out,
                                 CWvList* boundaryCopy = nullptr);

// Continuous paths through the hatch lines of the closed parts, linked along
// the boundary, appended to out as CItemPline items and turned back by
// +angle; returns the number of items in out.
uint64_t GenerateHatchPaths(const CGeHatchParams& params, const CGePartsView& parts, CWvList& out);

// Drops from a sorted crossing array every entry exactly equal to the one
// kept before it and evens the count down (a lone crossing gives 0).
void CompactCrossings(CGePoint* crossings, uint64_t& count);

// Three-way comparisons by x for the crossing and band-event sorts.
int CompareCrossingX(const CGePoint& a, const CGePoint& b);
struct CGeBandEvent {
    CGePoint point;
    bool entering = false;
};
int CompareBandEventAscending(const CGeBandEvent& a, const CGeBandEvent& b);
int CompareBandEventDescending(const CGeBandEvent& a, const CGeBandEvent& b);
