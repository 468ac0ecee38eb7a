// The solid kernel: primitives, subtraction into pieces, meshes and their
// closedness, bounds and the scene.
#include "solid/SolidKernel.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using solid::Vec3;

TEST(SolidKernel, PlateMinusFiveCylindersIsOneSolidOfElevenFaces) {
    auto plate = solid::MakeBox(40, 40, 1);
    plate->Translate({-20, -20, -4});
    const Vec3 holes[] = {{15, 15, -10}, {-15, 15, -10}, {-15, -15, -10}, {15, -15, -10}, {0, 0, -10}};
    for (int i = 0; i < 5; ++i) {
        auto cylinder = solid::MakeCylinder(i < 4 ? 1 : 2.5, 20, 24);
        cylinder->Translate(holes[i]);
        auto pieces = solid::Subtract(*plate, *cylinder);
        ASSERT_EQ(pieces.size(), 1u);
        plate = std::move(pieces.front());
    }
    EXPECT_EQ(plate->FaceCount(), 11);
    EXPECT_TRUE(plate->IsClosed());
    const solid::Box3 box = plate->GetBounds();
    EXPECT_NEAR(box.min.x, -20, 1e-6);
    EXPECT_NEAR(box.max.z, -3, 1e-6);
    EXPECT_FALSE(plate->GetTriangles().empty());
    EXPECT_EQ(plate->GetTriangles().size() % 18, 0u);
}

TEST(SolidKernel, SubtractionOfADisjointToolKeepsTheBody) {
    auto box = solid::MakeBox(1, 1, 1);
    auto far = solid::MakeBox(1, 1, 1);
    far->Translate({5, 5, 5});
    auto pieces = solid::Subtract(*box, *far);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]->FaceCount(), 6);
    // A line is no body: nothing results.
    EXPECT_TRUE(solid::Subtract(*box, *solid::MakeLine({0, 0, 0}, {1, 1, 1})).empty());
}

TEST(SolidKernel, MeshClosednessFollowsWeldedPoints) {
    // A tetrahedron with four separate point copies per face, as mesh tables
    // list them.
    const Vec3 a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0}, d{0, 0, 1};
    std::vector<Vec3> points = {a, c, b, a, b, d, a, d, c, b, c, d};
    std::vector<int32_t> triangles = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    auto closed = solid::MakeMeshBody(points, triangles, 0.522, true);
    ASSERT_TRUE(closed);
    EXPECT_TRUE(closed->IsClosed());
    EXPECT_EQ(closed->GetTriangles().size(), 12u * 6);
    // Without one face the surface is open; a flipped face breaks it too.
    auto open = solid::MakeMeshBody(points, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 0.522, true);
    EXPECT_FALSE(open->IsClosed());
    auto flipped = solid::MakeMeshBody(points, {0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0.522, true);
    EXPECT_FALSE(flipped->IsClosed());
    // Indexes outside the table are refused.
    EXPECT_FALSE(solid::MakeMeshBody(points, {0, 1, 12}, 0.5, true));
    EXPECT_FALSE(solid::MakeMeshBody(points, {0, 1, -1}, 0.5, true));
    EXPECT_FALSE(solid::MakeMeshBody(points, {0, 1}, 0.5, true));
}

TEST(SolidKernel, SceneBoundsCoverItsObjectsAndTurnsMoveThem) {
    solid::Scene& scene = solid::Scene::Get();
    scene.Clear();
    EXPECT_TRUE(scene.GetBounds().empty);
    auto sphere = solid::MakeSphere(3, 24);
    sphere->Translate({0, 2, 0});
    scene.Attach(std::move(sphere));
    auto line = solid::MakeLine({0, 0, 0}, {5, 0, 0});
    line->Rotate({0, 0, 0}, {0, 0, 1}, std::numbers::pi / 2);
    scene.Attach(std::move(line));
    const solid::Box3 box = scene.GetBounds();
    EXPECT_NEAR(box.min.x, -3, 1e-6);
    EXPECT_NEAR(box.max.y, 5, 1e-6);
    EXPECT_NEAR(box.min.z, -3, 1e-6);
    EXPECT_NEAR(scene.Objects()[1]->GetEdges()[4], 5, 1e-9);
    scene.Clear();
    EXPECT_TRUE(scene.Objects().empty());
}

TEST(SolidKernel, LoftAndExtrusionMakeClosedSolids) {
    auto wall = solid::MakeExtrusion({{0, 0, 0}, {15, 0, 0}, {15, 0.5, 0}, {0, 0.5, 0}}, {0, 0, 10});
    ASSERT_TRUE(wall);
    EXPECT_TRUE(wall->IsClosed());
    EXPECT_EQ(wall->FaceCount(), 6);
    std::vector<std::vector<solid::ProfileSegment>> sections;
    for (double z : {0.0, 2.0, 4.0})
        sections.push_back({{{1, 0, z}, {-1, 0, z}, {0, 1, z}, true}, {{-1, 0, z}, {1, 0, z}, {}, false}});
    auto loft = solid::MakeLoft(sections);
    ASSERT_TRUE(loft);
    EXPECT_TRUE(loft->IsClosed());
    EXPECT_FALSE(solid::MakeLoft({}));
    EXPECT_FALSE(solid::MakeBox(0, 1, 1));
}

}  // namespace
