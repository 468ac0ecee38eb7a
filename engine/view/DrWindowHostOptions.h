// What hosts set on a CAD window through its properties and functions
// besides the paint options: the grips they place, the look of measurements, the prompt beside the cursor, the
// transparent fill and the option byte of the rendering mode. A value held
// by the window (DrWindow::HostOptions()).
#pragma once

#include <cstdint>
#include <vector>

#include "core/types.h"
#include "geometry/CGePoint.h"

// A grip the host placed in the window.
struct DrHostGrip {
    intptr_t userValue = 0;
    int32_t key = 0;
    CGePoint point;
    CGePoint base;
    uint8_t kind = 0;  // 0..6
    double angle = 0.0;
    bool hot = false;  // part of the grip drag
    // Where the marker is drawn and hit, for u drawing units per pixel and
    // the grip size g in pixels (kinds 1-3 away from the point along the angle).
    CGePoint GetMarkerPos(double u, double g) const;
};

struct DrWindowHostOptions {
    std::vector<DrHostGrip> hostGrips;
    os::COLORREF measureTextColor = 0xFF;
    os::COLORREF measureLineColor = 0xFF0000;
    int32_t measureLineWidth = 2;
    int32_t measureTextHeight = -12;
    bool measureFill = true;
    bool cursorPrompt = false;
    bool transparentFill = false;
    uint8_t optionByte = 0;

    void AddHostGrip(const DrHostGrip& grip) { hostGrips.push_back(grip); }
    void ClearHostGrips() { hostGrips.clear(); }
    void SetOptionByte(uint8_t value) { optionByte = value; }
};
