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

    // What the camera holds, for the view's tests and pictures.
    bool Perspective() const { return m_bPerspective != 0; }
    void SetPerspective(bool on) { m_bPerspective = on ? 1 : 0; }
    double Distance() const { return m_fDistance; }
    double FarPlane() const { return m_fFar; }
    void SetFarPlane(double distance) { m_fFar = distance; }
    double FieldOfView() const { return m_fFieldOfView; }
    const C3dPoint& Position() const { return m_position; }
    const C3dPoint& Target() const { return m_target; }
    // Puts the eye at `p` as it is, without the angles and the up vector
    // that SetPosition derives.
    void PlaceEye(const C3dPoint& p) { m_position = p; }
    // The projection's frustum at the near plane, as SetProjection left it.
    double FrustumLeft() const { return m_fLeft; }
    double FrustumRight() const { return m_fRight; }
    double FrustumBottom() const { return m_fBottom; }
    double FrustumTop() const { return m_fTop; }
    // The angles as last stored (GetAngles derives and stores them).
    double StoredPitch() const { return m_fPitch; }
    double StoredYaw() const { return m_fYaw; }
    // The next ApplyViewMatrix loads the projection again.
    void RequestProjection() { m_bUpdateProjection = 1; }
    const std::array<double, 16>& ModelView() const { return m_modelView; }
    const std::array<double, 16>& Projection() const { return m_projection; }
    const std::array<int, 4>& Viewport() const { return m_viewport; }

private:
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

    // Pitch and yaw of the current eye, target and up vector.
    void ComputeAngles(double& pitch, double& yaw) const;
};

// Degrees to radians with the camera's eight-decimal pi.
double CameraRadians(double degrees);
