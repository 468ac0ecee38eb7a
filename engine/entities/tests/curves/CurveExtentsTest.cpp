// The boxes of the entities that are built from angles, against the boxes
// worked out apart: arcs, elliptic arcs and polyline bulges whose sweeps
// start or end on quadrant angles, 0 and 360 degrees.
#include <gtest/gtest.h>

#include <cmath>

#include "CurveTestSupport.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbEllipse.h"
#include "geometry/tests/QuadrantCases.h"

namespace {

class CurveExtentsTest : public CurveFixture {};

double Tolerance(const QuadrantCase& c) { return 1e-9 * (1.0 + c.radius); }

TEST_F(CurveExtentsTest, ArcsReachTheQuadrantPointsTheirSweepsPass) {
    for (const QuadrantCase& c : kQuadrantCases) {
        DrDbArc* arc = AddArcTo(&block, {c.cx, c.cy}, c.radius, c.StartAngle(), c.SweepAngle());
        ASSERT_NE(arc, nullptr) << CaseName(c);
        arc->Regen();
        ExpectBox(arc->DrDbBoundedEntity::GetExtents(), QuadrantBox(c), Tolerance(c), "arc " + CaseName(c));
    }
}

TEST_F(CurveExtentsTest, CircularEllipticArcsReachTheQuadrantPointsTheirSweepsPass) {
    for (const QuadrantCase& c : kQuadrantCases) {
        DrDbEllipse* e = AddEllipse(&block, {c.cx, c.cy}, c.radius, c.radius, 0.0, c.StartAngle(),
                                    c.IsFull() ? 0.0 : c.SweepAngle());
        ASSERT_NE(e, nullptr) << CaseName(c);
        e->Regen();
        ExpectBox(e->DrDbBoundedEntity::GetExtents(), QuadrantBox(c), Tolerance(c), "ellipse " + CaseName(c));
    }
}

TEST_F(CurveExtentsTest, PolylineBulgesReachTheQuadrantPointsTheirArcsPass) {
    for (const QuadrantCase& c : kQuadrantCases) {
        if (c.IsFull()) continue;  // a bulge spans less than a turn
        const CGePoint centre{c.cx, c.cy};
        auto* pl = static_cast<DrDbPolyline*>(block.AddEntity(new DrDbPolyline(&block, 0)));
        pl->AddVertex(GetPolarPoint(centre, c.StartAngle(), c.radius), std::tan(c.SweepAngle() / 4.0), 0, 0);
        pl->AddVertex(GetPolarPoint(centre, c.StartAngle() + c.SweepAngle(), c.radius), 0, 0, 0);
        pl->Regen();
        ExpectBox(pl->GetExtents(), QuadrantBox(c), 1e-8 * (1.0 + c.radius), "bulge " + CaseName(c));
    }
    // A closed polyline's closing bulge counts as well: a half circle over
    // the chord from (10, 0) back to (0, 0).
    auto* pl = static_cast<DrDbPolyline*>(block.AddEntity(new DrDbPolyline(&block, 0)));
    pl->AddVertex({0, 0}, 0, 0, 0);
    pl->AddVertex({10, 0}, 1.0, 0, 0);
    pl->SetClosed(true);
    pl->Regen();
    ExpectBox(pl->GetExtents(), {0, 0, 10, 5}, 1e-9, "closing bulge");
}

}  // namespace
