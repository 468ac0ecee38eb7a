// The 3D camera: its reset frame, angles, zoom and orbit steps, the
// orthographic field of view, and fitting to a box as seen on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "C3dCamera.h"
#include "CadView3d.h"
#include "GlCalls.h"
#include "GlView.h"

namespace {

constexpr double kDeg = 3.14159265358979 / 180;

TEST(C3dCamera, ResetPlacesTheEyeNineUnitsOutAtThirtyDegrees) {
    C3dCamera camera;
    EXPECT_EQ(camera.Distance(), 9);
    const double s = std::sin(30 * kDeg), c = std::cos(30 * kDeg);
    EXPECT_NEAR(camera.Position().x, 9 * s * c, 1e-6);
    EXPECT_NEAR(camera.Position().y, -9 * c * c, 1e-6);
    EXPECT_NEAR(camera.Position().z, 9 * s, 1e-6);
    // A 45-degree view nine units out: a 400 x 300 frame spans 9 tan(22.5)
    // above and below the target, 4/3 of that to either side.
    camera.SetProjection(400, 300);
    EXPECT_NEAR(camera.FrustumTop(), 3.727922061357855, 1e-9);
    EXPECT_NEAR(camera.FrustumBottom(), -3.727922061357855, 1e-9);
    EXPECT_NEAR(camera.FrustumRight(), 4.970562748477141, 1e-9);
    EXPECT_NEAR(camera.FrustumLeft(), -4.970562748477141, 1e-9);
    // The stored angles read 0 until they are asked for.
    EXPECT_EQ(camera.StoredPitch(), 0);
    EXPECT_EQ(camera.StoredYaw(), 0);
    const C3dAngles a = camera.GetAngles();
    EXPECT_NEAR(a.pitch, -30, 1e-6);
    EXPECT_NEAR(a.yaw, -30, 1e-6);

    camera.PlaceEye(camera.Target());
    camera.UpdateDistance();
    EXPECT_EQ(camera.Distance(), 1);
}

TEST(C3dCamera, ZoomAndOrbitSteps) {
    Cad3dView view;
    C3dCamera& camera = view.glView.camera;
    Zoom3DView(view, 0, -15);
    EXPECT_NEAR(camera.Distance(), 8.325, 1e-9);
    camera.Reset();
    Zoom3DView(view, 0, 15);
    EXPECT_NEAR(camera.Distance(), 9.675, 1e-9);
    // The eye stays on its line of sight; the distance stays within 1 and far.
    for (int i = 0; i < 200; ++i) Zoom3DView(view, 0, -15);
    EXPECT_EQ(camera.Distance(), 1);
    EXPECT_NEAR(camera.GetAngles().pitch, -30, 1e-4);
    camera.SetFarPlane(20);
    for (int i = 0; i < 200; ++i) Zoom3DView(view, 0, 15);
    EXPECT_EQ(camera.Distance(), 20);

    // A 10-pixel drag to the right raises the yaw by 5; down lowers the pitch.
    camera.Reset();
    const C3dAngles before = camera.GetAngles();
    Orbit3DView(view, -10, 0);
    EXPECT_NEAR(camera.GetAngles().yaw, before.yaw + 5, 1e-6);
    Orbit3DView(view, 0, -10);
    EXPECT_NEAR(camera.GetAngles().pitch, before.pitch - 5, 1e-6);

    camera.SetPerspective(false);
    Zoom3DView(view, 0, 15);
    EXPECT_EQ(camera.FieldOfView(), 60);
    Zoom3DView(view, 0, -15);
    EXPECT_EQ(camera.FieldOfView(), 45);
}

// Every corner of a fitted box lands inside the viewport, whatever the
// camera's angles.
TEST(C3dCamera, FitToBoxShowsTheWholeBox) {
    GlView gl;
    ASSERT_TRUE(InitGlContext(gl, 400, 300));
    struct Case {
        double pitch, yaw;
        double box[6];
    } cases[] = {
        {-30, -30, {-20, -20, -4, 20, 20, 45}},
        {-60, 40, {0, 0, 0, 57.106, 99.29, 55.15}},
        {-10, 120, {-1, -5, 0, 1, 5, 0.5}},
    };
    for (const Case& c : cases) {
        C3dCamera& camera = gl.camera;
        camera.Reset();
        camera.SetAngles(c.pitch, 0, c.yaw);
        camera.SetProjection(400, 300);
        camera.FitToBox(c.box[0], c.box[1], c.box[2], c.box[3], c.box[4], c.box[5]);
        const C3dAngles a = camera.GetAngles();
        EXPECT_NEAR(a.pitch, c.pitch, 1e-6);
        EXPECT_NEAR(a.yaw, c.yaw, 1e-6);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        camera.RequestProjection();
        camera.ApplyViewMatrix();
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (int i = 0; i < 8; ++i) {
            double x, y, z;
            ASSERT_EQ(
                gluProject(c.box[i & 1 ? 3 : 0], c.box[i & 2 ? 4 : 1], c.box[i & 4 ? 5 : 2], camera.ModelView().data(),
                           camera.Projection().data(), camera.Viewport().data(), &x, &y, &z),
                GL_TRUE)
                << c.pitch << " " << camera.Distance() << " " << camera.Projection()[0] << " " << camera.Viewport()[2];
            EXPECT_GT(z, 0) << "corner " << i << " " << camera.Distance() << " " << camera.Projection()[0] << " "
                            << camera.ModelView()[0] << " behind the near plane";
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        EXPECT_GE(minX, -1) << c.pitch << " " << c.yaw;
        EXPECT_LE(maxX, 401) << c.pitch << " " << c.yaw;
        EXPECT_GE(minY, -1) << c.pitch << " " << c.yaw;
        EXPECT_LE(maxY, 301) << c.pitch << " " << c.yaw;
        // And the box fills a fair part of the view.
        EXPECT_GT(std::max((maxX - minX) / 400, (maxY - minY) / 300), 0.5) << c.pitch << " " << c.yaw;
    }
    EXPECT_EQ(ReleaseGlContext(gl), 1);
    EXPECT_EQ(ReleaseGlContext(gl), 0);
}

// The view's projection and view matrices are GLU's to the bit: GLU runs
// here on the context the view made (the test links it before libOpenGL).
TEST(C3dCamera, MatricesAreGlusOwn) {
    GlView gl;
    ASSERT_TRUE(InitGlContext(gl, 400, 300));
    auto matrix = [](GLenum which, auto multiply) {
        glMatrixMode(which == GL_PROJECTION_MATRIX ? GL_PROJECTION : GL_MODELVIEW);
        glLoadIdentity();
        multiply();
        std::array<double, 16> m{};
        glGetDoublev(which, m.data());
        return m;
    };
    const double perspectives[][4] = {{45, 4.0 / 3, 1, 10000}, {60, 0.75, 0.5, 37.25}, {10, 2.5, 3, 3.5}};
    for (const auto& p : perspectives) {
        const auto ours = matrix(GL_PROJECTION_MATRIX, [&] { GlPerspective(p[0], p[1], p[2], p[3]); });
        const auto glus = matrix(GL_PROJECTION_MATRIX, [&] { gluPerspective(p[0], p[1], p[2], p[3]); });
        EXPECT_EQ(ours, glus) << p[0];
        EXPECT_NE(ours[0], 1) << p[0];
    }
    const double lookAts[][9] = {{3.897, -6.75, 4.5, 0, 0, 0, 0, 0, 1},
                                 {10.5, 2.25, -7, 1.5, 3, 0.25, 0.3, 0.1, 0.9},
                                 {0, 0, 9, 0, 0, 0, 0, 1, 0}};
    for (const auto& v : lookAts) {
        const auto ours =
            matrix(GL_MODELVIEW_MATRIX, [&] { GlLookAt(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]); });
        const auto glus =
            matrix(GL_MODELVIEW_MATRIX, [&] { gluLookAt(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]); });
        EXPECT_EQ(ours, glus) << v[0];
        EXPECT_NE(ours[14], 0) << v[0];
    }
    EXPECT_EQ(ReleaseGlContext(gl), 1);
}

}  // namespace
