/*
 * Checks that the window can query the terrain model through a link found in the shared host
 * hooks. Registration fills the terrainModel hook, each test fetches the link from it once, then
 * changes the model and expects that same link to answer from the model's current state. The
 * fixture saves the hooks before a test and restores them afterwards, so a registration does not
 * carry over into other tests.
 */
#include "TinTestSupport.h"
#include "tin/TinFiles.h"
#include "view/DrWindowHooks.h"

namespace {

const char16_t* Caption() { return u"caption"; }

class TinWindowLink : public TinTest {
protected:
    void SetUp() override {
        TinTest::SetUp();
        m_saved = WindowHostHooks();
    }
    void TearDown() override {
        ViewHooks().host = m_saved;
        TinTest::TearDown();
    }
    DrWindowHostHooks m_saved;
};

}  // namespace

TEST_F(TinWindowLink, TheWindowSeesTheModelAndItsHeights) {
    DrWindowHostHooks others;
    others.engineCaption = Caption;
    // Installed before registering, so the caption check below can tell a registration that adds
    // its own hook from one that replaces the whole set.
    ViewHooks().host = others;
    RegisterTinWindowLink();
    ASSERT_NE(WindowHostHooks().terrainModel, nullptr);
    EXPECT_EQ(WindowHostHooks().engineCaption, &Caption);  // the other hooks stay
    DrTinModelLink* link = WindowHostHooks().terrainModel();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetTag(), DrTinModelLink::kTag);

    EXPECT_FALSE(link->Draws());  // no points: the window's picture holds none of the model
    MakeGrid(M(), 2);  // z = x + 2 y
    EXPECT_TRUE(link->Draws());
    const CGeRect r = link->GetExtents();
    EXPECT_EQ(r.xmax, 2.0);
    EXPECT_EQ(r.ymax, 2.0);
    double z = 0.0;
    EXPECT_TRUE(link->HeightAt(CGePoint{0.75, 0.25}, z));
    // Interpolated between grid points: 0.75 + 2 * 0.25 = 1.25.
    EXPECT_DOUBLE_EQ(z, 1.25);
    EXPECT_FALSE(link->HeightAt(CGePoint{5, 5}, z));
    EXPECT_FALSE(link->ShowsHeights());
    M().m_switches[kTinHoverZ] = 1;  // property 1834
    EXPECT_TRUE(link->ShowsHeights());
}

TEST_F(TinWindowLink, BoundaryPolygonAndSnapPoints) {
    RegisterTinWindowLink();
    DrTinModelLink* link = WindowHostHooks().terrainModel();
    std::vector<CGePoint> polygon;
    EXPECT_FALSE(link->GetBoundaryPolygon(polygon));
    SetBoundary(M(), {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    ASSERT_TRUE(link->GetBoundaryPolygon(polygon));
    ASSERT_EQ(polygon.size(), 4u);
    EXPECT_EQ(polygon[0].x, M().GetBndPoint(0)->x);
    EXPECT_EQ(polygon[2].y, M().GetBndPoint(2)->y);
    M().m_bndDefined = 0;  // points left but not a defined boundary
    EXPECT_FALSE(link->GetBoundaryPolygon(polygon));

    // Strictly inside the rectangle: a point on its edge is not found.
    CGePoint p;
    // Corner (10, 0) lies on this rectangle's xmin; moving xmin to 9 puts it strictly inside.
    EXPECT_FALSE(link->FirstPointInside(CGeRect{10, -1, 12, 1}, p));
    EXPECT_TRUE(link->FirstPointInside(CGeRect{9, -1, 11, 1}, p));
    EXPECT_EQ(p.x, 10.0);
    EXPECT_EQ(p.y, 0.0);
}
