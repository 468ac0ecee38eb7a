#include "commands/input/DrGrips.h"

#include <cmath>

#include "database/aids/DrSelSettings.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrSelSet.h"
#include "edit/selection/DrSelection.h"
#include "view/DrGripPainter.h"
#include "view/DrWindow.h"

namespace {

// Grips nearer than this many pixel widths to the last one drawn are not
// drawn again.
constexpr double kGripSpacing = 11.0;

}  // namespace

bool DrawGrips(DrWindow& w, os::HDC dc) {
    DrDbBlock* block = w.GetBlock();
    if (!block) return false;
    DrSelSet& set = block->GetSelSet();
    if (set.GetGripCount() == 0) return false;
    const double u = w.m_dScaleX, g = SelSettings().gripSize;
    DrGripPainter painter(dc, w);
    CGeRect bounds;
    if (set.IsBoxMode() && GetSelBounds(*block, bounds)) painter.DrawFrame(bounds);
    const CGeRect& v = w.m_rcVisible;
    CGePoint last{1e300, 1e300};
    for (const DrGrip* grip = set.GetFirstGrip(); grip; grip = grip->Next()) {
        const CGePoint m = grip->GetMarkerPos(u, g);
        if (!(m.x > v.xmin && m.x < v.xmax && m.y > v.ymin && m.y < v.ymax)) continue;
        if (!(std::hypot(m.x - last.x, m.y - last.y) > kGripSpacing * u)) continue;
        if (grip->locked) {
            if (grip->kind != kGripSquare) continue;
            painter.DrawHidden(m);
        } else {
            painter.Draw(grip->kind, m, grip->refPoint, grip->angle);
        }
        last = m;
    }
    return true;
}
