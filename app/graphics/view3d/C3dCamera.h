// The viewpoint of the 3D view: an eye looking at a target from a distance,
// also described by pitch, roll and yaw in degrees, with a perspective or
// orthographic projection. It loads the OpenGL projection and model-view
// matrices, turns screen points back into world points and fits itself to
// a box.
#pragma once

#include <array>

struct C3dPoint {
    double x = 0, y = 0, z = 0;
};

struct C3dAngles {
    double pitch = 0, roll = 0, yaw = 0;
};

class C3dCamera {
public:
    C3dCamera();
    virtual ~C3dCamera();

    void Reset();
    void SetPosition(double x, double y, double z);
    C3dAngles GetAngles();
    void SetAngles(double pitch, double roll, double yaw);
    void UpdateDistance();
    // (0, 0) re-applies the stored size.
    void SetProjection(int width, int height);
    void ApplyViewMatrix();
    C3dPoint UnprojectPoint(double x, double y, double depthOffset) const;
    void FitToBox(double minX, double minY, double minZ, double maxX, double maxY, double maxZ);
    // A zoom step of `amount`: in perspective the eye moves along its line of
    // sight by amount / 200 of the distance, kept between 1 and the far
    // plane; otherwise the field of view widens by `amount`, the projection
    // re-applied when `apply` (a context is current).
    void Zoom(double amount, bool apply);
    // Moves the eye and the target by -delta.
    void Pan(const C3dPoint& delta);

    int m_nReset = 0;
    int m_bUpdateProjection = 0;
    int m_nDisplayList = 0;
    int m_bPerspective = 1;
    int m_nWidth = 0, m_nHeight = 0;
    double m_fFieldOfView = 45;
    double m_fAspect = 0;
    double m_fLeft = 0, m_fRight = 0, m_fBottom = 0, m_fTop = 0;
    double m_fNear = 1, m_fFar = 10000;
    std::array<int, 4> m_viewport{};
    C3dPoint m_position, m_target, m_up;
    double m_fDistance = 1;
    double m_fPitch = 0, m_fRoll = 0, m_fYaw = 0;
    std::array<double, 16> m_modelView{}, m_projection{};

private:
    // Pitch and yaw of the current eye, target and up vector.
    void ComputeAngles(double& pitch, double& yaw) const;
};

// Degrees to radians with the camera's eight-decimal pi.
double CameraRadians(double degrees);
