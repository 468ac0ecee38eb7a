#include "commands/annotate/CCmd_DIMORD.h"

#include <cmath>

#include "commands/framework/DrNumberText.h"
#include "entities/dims/DimCreate.h"
#include "entities/dims/DrDbDimOrd.h"
#include "view/DrWindow.h"

bool CCmd_DIMORD::Start(uint32_t) {
    if (!StartConstruction()) return false;
    DrDbDimOrd* dim = NewDimOrd(window->GetBlock());
    if (dim) dim->SetXAxis(xDatum != 0);
    return BeginRun(dim);
}

void CCmd_DIMORD::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    auto* dim = Temp<DrDbDimOrd>();
    if (!dim) return;
    if (step == 1) {
        feature = point;
        dim->SetDefPoint(point);
        step = 2;
        window->Invalidate();
        return;
    }
    if (step != 2) return;
    if (!Coincides(point, feature)) {
        // The datum stays as the last mouse move chose it.
        dim->SetTextPoint(point, -1.0);
        Commit();
    }
    window->Invalidate();
}

void CCmd_DIMORD::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    auto* dim = Temp<DrDbDimOrd>();
    if (!dim) return;
    if (step == 1) {
        PointText(u"%s, %s", point);
        return;
    }
    if (step != 2) return;
    dim->SetTextPoint(point, -1.0);
    const double t = 10.0 * window->ScaleX();
    if (std::fabs(point.x - feature.x) <= t && !xDatum) {
        xDatum = 1;
        dim->SetXAxis(true);
        window->Invalidate();
    } else if (std::fabs(point.y - feature.y) <= t && xDatum) {
        xDatum = 0;
        dim->SetXAxis(false);
        window->Invalidate();
    }
    SetCursorText(*window, u"DIM_TEXTPOS");
    DrawRubberBand(dc);
}
