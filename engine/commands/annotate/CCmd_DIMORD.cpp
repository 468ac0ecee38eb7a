/*
 * Takes a feature point, then a leader end, and keeps the datum axis up to date while the cursor
 * moves. OnPoint does not choose the axis; it commits what OnMouseMove last left in xDatum and in
 * the dimension, and the two must change together.
 */
#include "commands/annotate/CCmd_DIMORD.h"

#include <cmath>

#include "commands/framework/DrNumberText.h"
#include "entities/dims/DimCreate.h"
#include "entities/dims/DrDbDimOrd.h"
#include "view/CCoordSpace.h"

bool CCmd_DIMORD::Start(uint32_t) {
    if (!StartConstruction()) return false;
    DrDbDimOrd* dim = NewDimOrd(Context().GetBlock());
    if (dim) dim->SetXAxis(xDatum != 0);
    return BeginRun(dim);
}

void CCmd_DIMORD::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    auto* dim = Temp<DrDbDimOrd>();
    if (!dim) return;
    if (At(Step::FeaturePoint)) {
        feature = point;
        dim->SetDefPoint(point);
        GoTo(Step::LeaderEnd);
        Context().Invalidate();
        return;
    }
    if (!At(Step::LeaderEnd)) return;
    // A click back on the feature point keeps the step, so a double click does not commit a leader
    // of no length.
    if (!Coincides(point, feature)) {
        // The datum stays as the last mouse move chose it.
        dim->SetTextPoint(point, -1.0);
        Commit();
    }
    Context().Invalidate();
}

void CCmd_DIMORD::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    auto* dim = Temp<DrDbDimOrd>();
    if (!dim) return;
    if (At(Step::FeaturePoint)) {
        PointText(u"%s, %s", point);
        return;
    }
    if (!At(Step::LeaderEnd)) return;
    dim->SetTextPoint(point, -1.0);
    // The tolerance follows the view scale: with ScaleX 0.5 it is 5, so a cursor at x 104 selects
    // the X datum for a feature at x 100. Away from both bands the datum stays.
    const double t = 10.0 * Context().Space().ScaleX();
    if (std::fabs(point.x - feature.x) <= t && !xDatum) {
        xDatum = 1;
        dim->SetXAxis(true);
        Context().Invalidate();
    } else if (std::fabs(point.y - feature.y) <= t && xDatum) {
        xDatum = 0;
        dim->SetXAxis(false);
        Context().Invalidate();
    }
    SetCursorText(*Window(), u"DIM_TEXTPOS");
    DrawRubberBand(dc);
}
