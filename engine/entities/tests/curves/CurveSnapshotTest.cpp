// Geometry snapshots of the curve entities: a preview takes one, changes the
// entity without reporting and puts the snapshot back.
#include <cstring>
#include <memory>

#include "CurveTestSupport.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbArrow.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/curves/DrDbEllipse.h"
#include "entities/curves/DrDbSpiral.h"
#include "entities/curves/DrDbXline.h"
#include "geometry/GeAngle.h"
#include "database/entity/DrEntityCreate.h"

namespace {

class CurveSnapshot : public CurveFixture {};

TEST_F(CurveSnapshot, PreviewChangesAreSilentAndUndone) {
    std::vector<DrDbEntity*> all = {
        AddArcTo(&block, {1, 2}, 3, 0.5, 1.5),
        AddCircleTo(&block, {1, 2}, 3),
        AddXlineTo(&block, {1, 2}, 0.5, true),
        AddEllipseTo(&block, {1, 2}, 3, 1, 0.2, 0.5, 1.5),
        AddEntityToBlock(&block, DrDbSpiral::Create(&block)),
        AddEntityToBlock(&block, DrDbArrow::Create(&block)),
    };
    static_cast<DrDbArrow*>(all[5])->SetEnd({4, 5});
    const int sizes[] = {41, 24, 49, 57, 40, 45};
    for (size_t i = 0; i < all.size(); ++i) {
        DrDbEntity* e = all[i];
        ASSERT_EQ(e->GetGeometrySize(), sizes[i]);
        std::vector<uint8_t> before(size_t(e->GetGeometrySize()), 0), after(before.size(), 0);
        e->GetGeometry(before.data());
        e->Regen();
        reporter.log.clear();
        BeginPreview();
        e->Move(2, 3);
        e->Rotate(nullptr, 0.7);
        e->Mirror(CGeLine{0, 0, 1, 2});
        e->Scale(nullptr, 2, -1);
        EndPreview();
        EXPECT_TRUE(reporter.log.empty()) << i;
        EXPECT_FALSE(e->NeedsRegen()) << i;
        e->SetGeometry(before.data());
        e->GetGeometry(after.data());
        EXPECT_EQ(before, after) << i;
    }
}

TEST_F(CurveSnapshot, EllipseQuadrantsWithinTheSweep) {
    DrDbEllipse* e = AddEllipseTo(&block, {0, 0}, 2, 1, kGePi / 2, 0, 2.0);
    DrSnapRequest q;
    q.modes = kSnapQuadrant;
    q.cursor = {-1.5, 0.5};  // near (-1, 0), the second axis' end, inside the sweep
    ASSERT_TRUE(e->GetSnap(q));
    EXPECT_NEAR(q.resultPoint.x, -1, 1e-12);
    EXPECT_NEAR(q.resultPoint.y, 0, 1e-12);
    q.cursor = {0.9, -1.9};  // (1, 0) and (0, -2) lie outside the sweep and are not offered
    ASSERT_TRUE(e->GetSnap(q));
    EXPECT_NEAR(q.resultPoint.x, -1, 1e-12);
    EXPECT_NEAR(q.resultPoint.y, 0, 1e-12);
    q.cursor = {0.2, 1.5};
    ASSERT_TRUE(e->GetSnap(q));
    EXPECT_NEAR(q.resultPoint.y, 2, 1e-12);  // the first axis end at the start
}

}  // namespace
