// The drawing aids a CAD window works with: its own grid, object snap,
// polar tracking and limits records, the ones in use (the shown drawing's or
// the window's own), ortho mode, and the terrain model with whether it is
// shown. A value held by the window (DrWindow::Aids()).
#pragma once

#include "database/aids/DrGridSnap.h"
#include "database/aids/DrOsnap.h"
#include "database/aids/DrPolarTrack.h"
#include "database/aids/DrRectSnap.h"

class DrTinModelLink;

struct DrWindowAids {
    DrGridSnap ownGrid;
    DrOsnap ownOsnap;
    DrPolarTrack ownPolar;
    DrRectSnap ownLimits;
    DrPolarTrack* polar = nullptr;
    DrOsnap* osnap = nullptr;
    DrGridSnap* grid = nullptr;
    DrRectSnap* limits = nullptr;
    bool ortho = false;
    DrTinModelLink* tin = nullptr;
    bool tinShown = false;

    void ShowTin(bool on) { tinShown = on; }
    // The polar tracking in use takes these settings (none in use: nothing).
    void SetPolar(const DrPolarTrack& settings) {
        if (polar) *polar = settings;
    }
};
