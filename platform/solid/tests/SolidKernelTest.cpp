// The solid kernel: primitives, subtraction into pieces, meshes and their
// closedness, bounds and the scene.
#include "solid/SolidKernel.h"

#include <gtest/gtest.h>

#include <cmath>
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
    // The shaded mesh encloses the plate's volume less the holes': 40 x 40 x 1
    // less pi (4 x 1 + 2.5^2) x 1 = 1567.80; the facets of the holes' walls
    // leave a little more (a missing small hole would add pi).
    const std::vector<double>& t = plate->GetTriangles();
    ASSERT_FALSE(t.empty());
    ASSERT_EQ(t.size() % 18, 0u);
    double volume = 0;
    for (std::size_t i = 0; i < t.size(); i += 18) {
        const double* a = &t[i + 3];
        const double* b = &t[i + 9];
        const double* c = &t[i + 15];
        volume += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                  a[2] * (b[0] * c[1] - b[1] * c[0]);
    }
    volume = std::fabs(volume) / 6;
    EXPECT_GT(volume, 1600 - 10.25 * std::numbers::pi - 0.01);
    EXPECT_LT(volume, 1600 - 10.25 * std::numbers::pi + 1.5);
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

TEST(SolidKernel, CurvesJoinIntoContoursAndSweep) {
    // Three points in a line make no arc; a circle needs a radius.
    EXPECT_FALSE(solid::MakeArc({0, 0, 0}, {2, 0, 0}, {1, 0, 0}));
    EXPECT_FALSE(solid::MakeCircle({0, 0, 0}, 0, {0, 0, 1}));
    auto circle = solid::MakeCircle({0, 0, 0}, 2, {0, 0, 1});
    ASSERT_TRUE(circle);
    EXPECT_TRUE(solid::IsClosedCurve(*circle));
    // The loop's points lie on the circle, the closing one left to the loop.
    const auto& points = circle->GetPoints();
    ASSERT_GT(points.size(), 16u);
    for (const Vec3& p : points) EXPECT_NEAR(std::hypot(p.x, p.y), 2, 1e-9);
    EXPECT_GT(std::hypot(points.back().x - points.front().x, points.back().y - points.front().y), 1e-3);

    // A half disc from an arc and a line given end to end the wrong way.
    std::vector<std::unique_ptr<solid::Object>> pieces;
    pieces.push_back(solid::MakeArc({1, 0, 0}, {-1, 0, 0}, {0, 1, 0}));
    pieces.push_back(solid::MakeLine({1, 0, 0}, {-1, 0, 0}));
    auto halfDisc = solid::MakeContour(std::move(pieces));
    ASSERT_TRUE(halfDisc);
    EXPECT_EQ(halfDisc->Children().size(), 2u);
    EXPECT_TRUE(solid::IsClosedCurve(*halfDisc));
    auto solidBody = solid::ExtrudeCurve(*halfDisc, {}, {0, 0, 3});
    ASSERT_TRUE(solidBody);
    EXPECT_EQ(solidBody->GetBodyKind(), solid::kSolidBody);
    EXPECT_TRUE(solidBody->IsClosed());
    EXPECT_NEAR(solidBody->GetBounds().max.y, 1, 1e-6);
    // Moving the contour moves its pieces.
    halfDisc->Translate({0, 0, 5});
    EXPECT_NEAR(halfDisc->Children()[1]->GetBounds().min.z, 5, 1e-9);
    EXPECT_NEAR(halfDisc->GetBounds().max.z, 5, 1e-9);

    // An open curve extrudes into a surface; pieces that don't meet make
    // no contour.
    auto arc = solid::MakeArc({1, 0, 0}, {-1, 0, 0}, {0, 1, 0});
    auto wall = solid::ExtrudeCurve(*arc, {}, {0, 0, 1});
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->GetBodyKind(), solid::kSurfaceBody);
    std::vector<std::unique_ptr<solid::Object>> apart;
    apart.push_back(solid::MakeLine({0, 0, 0}, {1, 0, 0}));
    apart.push_back(solid::MakeLine({5, 5, 0}, {6, 5, 0}));
    EXPECT_FALSE(solid::MakeContour(std::move(apart)));

    // A ring swept a full turn about a far axis: a capped solid whose
    // triangles face outwards (a positive enclosed volume).
    auto ring = solid::MakeCircle({5, 0, 0}, 1, {0, 0, 1});
    auto hole = solid::MakeCircle({5, 0, 0}, 0.5, {0, 0, 1});
    auto coil = solid::SpiralSweep(*ring, {hole.get()}, {0, 0, 0}, {0, 1, 0}, 4, 4, 32, true);
    ASSERT_TRUE(coil);
    const std::vector<double>& t = coil->GetTriangles();
    double volume = 0;
    for (size_t i = 0; i + 17 < t.size(); i += 18) {
        const Vec3 a{t[i + 3], t[i + 4], t[i + 5]}, b{t[i + 9], t[i + 10], t[i + 11]},
            c{t[i + 15], t[i + 16], t[i + 17]};
        volume += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x)) / 6;
    }
    // A torus-like tube of cross-section pi (1 - 0.25) around a radius of 5.
    EXPECT_NEAR(volume, 2 * std::numbers::pi * 5 * std::numbers::pi * 0.75, 2.5);
    EXPECT_NEAR(coil->GetBounds().max.y, 4 + 1, 0.05);
    EXPECT_FALSE(solid::SpiralSweep(*ring, {}, {0, 0, 0}, {0, 0, 0}, 4, 4, 32, true)) << "no axis";
    EXPECT_FALSE(solid::SpiralSweep(*ring, {}, {0, 0, 0}, {0, 1, 0}, 1e-9, 1e9, 32, true)) << "too many turns";
}

}  // namespace
