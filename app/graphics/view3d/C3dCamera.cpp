// The 3D camera. Angles are stored in degrees and turned into radians with
// the eight-decimal pi; stored positions drop components below 1e-5.
#include "C3dCamera.h"

#include <algorithm>
#include <cmath>

#include "GlCalls.h"

namespace {

// Used for degrees to radians only, while the way back uses the longer factor below. An angle sent
// through both can therefore differ in its last digits, so don't expect exact equality.
constexpr double kPi8 = 3.14159265;
constexpr double kToDegrees = 57.2957795130823;
constexpr double kTiny = 1e-5;

// The comparison is strict: 0.000009 becomes 0, while exactly 0.00001 is kept.
double Snap(double v) { return std::fabs(v) < kTiny ? 0.0 : v; }
C3dPoint Snapped(const C3dPoint& p) { return {Snap(p.x), Snap(p.y), Snap(p.z)}; }

// Rotations about the axes through the origin, applied one after another.
C3dPoint RotateX(const C3dPoint& p, double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {p.x, c * p.y - s * p.z, s * p.y + c * p.z};
}
// With positive angles the three turns take +Y towards +Z, +Z towards +X, and +X towards +Y.
C3dPoint RotateY(const C3dPoint& p, double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {c * p.x + s * p.z, p.y, -s * p.x + c * p.z};
}
C3dPoint RotateZ(const C3dPoint& p, double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {c * p.x - s * p.y, s * p.x + c * p.y, p.z};
}

// The camera's frame: pitch about X, then minus the yaw about Z.
C3dPoint Frame(const C3dPoint& p, double pitch, double yaw) {
    // The order matters. With pitch -30 and yaw -30, (0, -9, 0) first becomes (0, -7.79, 4.5) and
    // then (3.90, -6.75, 4.5). Negative pitch thus puts the eye above the target, looking down.
    return RotateZ(RotateX(p, CameraRadians(pitch)), -CameraRadians(yaw));
}

}  // namespace

double CameraRadians(double degrees) { return degrees / 180.0 * kPi8; }

C3dCamera::C3dCamera() { Reset(); }

C3dCamera::~C3dCamera() {
    // Zero stands for no list. Otherwise the GL context that owns the list has to be current here.
    if (m_nDisplayList != 0) glDeleteLists(GLuint(m_nDisplayList), 1);
}

void C3dCamera::Reset() {
    m_target = {};
    SetPosition(9, 9, 9);
    const C3dAngles a = GetAngles();
    // SetPosition has just measured about 15.59 from (9, 9, 9) to the origin. SetAngles places the
    // eye at whatever distance is stored, so 9 must be set after it.
    m_fDistance = 9;
    SetAngles(a.pitch, a.roll, a.yaw);
    SetAngles(-30, 0, -30);
    m_up = {0, 0, 1};
    m_fFieldOfView = 45;
    m_fNear = 1;
    m_fFar = 10000;
    m_fPitch = m_fRoll = m_fYaw = 0;
    m_bPerspective = 1;
    m_nReset = 1;
    // Reset makes no GL calls itself, so a camera can be constructed without a context; the flag
    // leaves the projection to the next ApplyViewMatrix.
    m_bUpdateProjection = 1;
    m_nDisplayList = 0;
    m_modelView.fill(0);
    m_projection.fill(0);
}

void C3dCamera::UpdateDistance() {
    const double dx = m_position.x - m_target.x, dy = m_position.y - m_target.y, dz = m_position.z - m_target.z;
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // An eye exactly on its target counts as distance 1, because ComputeAngles divides by this
    // value.
    m_fDistance = d == 0 ? 1 : d;
}

// Derives both angles from the eye's offset and the sign of m_up.z. The stored distance must match
// the position, so callers run UpdateDistance first.
void C3dCamera::ComputeAngles(double& pitch, double& yaw) const {
    const double dz = Snap(m_position.z - m_target.z);
    // Rounding can push the quotient slightly past 1, where asin would return NaN.
    pitch = std::asin(std::clamp(-dz / m_fDistance, -1.0, 1.0)) * kToDegrees;
    // asin alone cannot tell a camera tipped over the vertical from an upright one. With up
    // pointing down, -30 becomes 210, and the yaw below is then read from the opposite side.
    if (m_up.z < 0) pitch = 180 - pitch;
    if (pitch == 90) {
        yaw = std::atan2(-m_up.x, -m_up.y);
    } else if (pitch == -90) {
        yaw = std::atan2(m_up.x, m_up.y);
    } else {
        const double dx = Snap(m_position.x - m_target.x), dy = Snap(m_position.y - m_target.y);
        yaw = pitch < 90 ? std::atan2(-dx, -dy) : std::atan2(dx, dy);
    }
    yaw *= kToDegrees;
}

// Not a plain getter: it overwrites the stored distance, pitch and yaw from the position. A new
// distance must be assigned after this call, as Zoom and FitToBox do. Roll cannot be derived from
// the position and is returned as stored.
C3dAngles C3dCamera::GetAngles() {
    UpdateDistance();
    ComputeAngles(m_fPitch, m_fYaw);
    return {m_fPitch, m_fRoll, m_fYaw};
}

// Swings the eye around the fixed target at the stored distance. Pitch and yaw are not stored
// here, and m_up is built without the roll, which ApplyViewMatrix adds.
void C3dCamera::SetAngles(double pitch, double roll, double yaw) {
    const C3dPoint eye = Frame({0, -m_fDistance, 0}, pitch, yaw);
    m_position = Snapped({m_target.x + eye.x, m_target.y + eye.y, m_target.z + eye.z});
    m_up = Snapped(Frame({0, 0, 1}, pitch, yaw));
    m_fRoll = roll;
}

void C3dCamera::SetPosition(double x, double y, double z) {
    m_position = Snapped({x, y, z});
    UpdateDistance();
    // This reads the sign of the old m_up before the next line replaces it, so an upside-down
    // camera stays upside down when moved.
    ComputeAngles(m_fPitch, m_fYaw);
    m_up = Snapped(Frame({0, 0, 1}, m_fPitch, m_fYaw));
}

void C3dCamera::Zoom(double amount, bool apply) {
    if (m_bPerspective) {
        // In perspective, amount is half a percent of the distance per unit: 20 at distance 100
        // gives 110. The result stays between 1 and the far plane.
        const double d = std::min(std::max(m_fDistance + amount * 0.01 * m_fDistance / 2, 1.0), m_fFar);
        const C3dAngles a = GetAngles();
        m_fDistance = d;
        SetAngles(a.pitch, a.roll, a.yaw);
    } else {
        // Without perspective, distance does not change the drawn size by itself, so the angle is
        // widened instead. With apply false the change shows only after a later SetProjection.
        m_fFieldOfView += amount;
        if (apply) SetProjection(0, 0);
    }
}

void C3dCamera::Pan(const C3dPoint& delta) {
    // Moving target and eye by the same amount keeps distance and direction. The target goes first
    // because SetPosition measures from it.
    m_target = {m_target.x - delta.x, m_target.y - delta.y, m_target.z - delta.z};
    SetPosition(m_position.x - delta.x, m_position.y - delta.y, m_position.z - delta.z);
}

void C3dCamera::SetProjection(int width, int height) {
    // Passing 0, 0 keeps the last size and only rebuilds the projection.
    if (width != 0 || height != 0) {
        m_nWidth = width;
        m_nHeight = height;
    }
    const double w = m_nWidth, h = m_nHeight;
    m_fAspect = h == 0 ? w : w / h;
    // Half the extent that the shorter window side shows at the target. A 45 degree field at
    // distance 9 gives 3.73, so an 800 x 400 window spans 7.46 to each side and 3.73 up and down.
    const double c = std::tan(m_fFieldOfView / 2 * 0.0174532925199433) * m_fDistance;
    if (h < w) {
        m_fLeft = -c * w / h;
        m_fRight = c * w / h;
        m_fBottom = -c;
        m_fTop = c;
    } else {
        m_fLeft = -c;
        m_fRight = c;
        m_fBottom = w == 0 ? -c : -c * h / w;
        m_fTop = w == 0 ? c : c * h / w;
    }
    glViewport(0, 0, m_nWidth, m_nHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (m_bPerspective)
        GlPerspective(m_fFieldOfView, m_fAspect, m_fNear, m_fFar);
    else
        glOrtho(m_fLeft, m_fRight, m_fBottom, m_fTop, m_fNear, m_fFar);
    glGetDoublev(GL_PROJECTION_MATRIX, m_projection.data());
    glGetIntegerv(GL_VIEWPORT, m_viewport.data());
    // The identity discards any view set earlier, so ApplyViewMatrix has to come after this call.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void C3dCamera::ApplyViewMatrix() {
    if (m_bUpdateProjection) {
        SetProjection(0, 0);
        m_bUpdateProjection = 0;
    }
    C3dPoint up = m_up;
    if (m_fRoll != 0)
        up = RotateZ(RotateY(RotateX({0, 0, 1}, CameraRadians(m_fPitch)), CameraRadians(m_fRoll)),
                     -CameraRadians(m_fYaw));
    GlLookAt(m_position.x, m_position.y, m_position.z, m_target.x, m_target.y, m_target.z, up.x, up.y, up.z);
    glGetDoublev(GL_MODELVIEW_MATRIX, m_modelView.data());
}

// Uses the matrices and viewport saved by SetProjection and ApplyViewMatrix, so both must reflect
// the current view. An offset of 0 picks the plane through the target, square to the line of
// sight.
C3dPoint C3dCamera::UnprojectPoint(double x, double y, double depthOffset) const {
    const double z = m_fDistance + depthOffset;
    // Turns eye distance into window depth, 0 at the near plane and 1 at the far one. Perspective
    // depth is not linear: with planes at 1 and 10000, distance 2 already gives about 0.5.
    const double depth = m_bPerspective
                             ? ((m_fFar + m_fNear) - 2 * m_fFar * m_fNear / z) / (2 * (m_fFar - m_fNear)) + 0.5
                             : (z - m_fNear) / (m_fFar - m_fNear);
    C3dPoint p;
    // Window y runs down while GL's runs up, hence the subtraction. Matrices that cannot be
    // inverted, such as the zeroed ones after Reset, yield the target.
    if (gluUnProject(x, m_viewport[3] - y, depth, m_modelView.data(), m_projection.data(), m_viewport.data(), &p.x,
                     &p.y, &p.z) != GL_TRUE)
        return m_target;
    return Snapped(p);
}

void C3dCamera::FitToBox(double minX, double minY, double minZ, double maxX, double maxY, double maxZ) {
    // Taken before the target moves, since GetAngles measures from it; the last line restores this
    // direction.
    const C3dAngles saved = GetAngles();
    const float t = std::tan(float(CameraRadians(m_fFieldOfView) / 2));
    const C3dPoint extent{std::fabs(maxX - minX), std::fabs(maxY - minY), std::fabs(maxZ - minZ)};
    const C3dPoint centre{maxX - extent.x / 2, maxY - extent.y / 2, maxZ - extent.z / 2};
    const double aspect = m_fAspect > 0 ? m_fAspect : 1;
    double D = 0, E = 0, G = 0, H = 0, I = 0, J = 0, K = 0;
    for (int i = 0; i < 8; ++i) {
        const C3dPoint corner{(i & 1 ? 0.5 : -0.5) * extent.x, (i & 2 ? 0.5 : -0.5) * extent.y,
                              (i & 4 ? 0.5 : -0.5) * extent.z};
        // Into the camera's frame: the inverse of the turn that placed the
        // eye, so y runs along the line of sight away from the eye.
        const C3dPoint c = RotateX(RotateZ(corner, CameraRadians(saved.yaw)), -CameraRadians(saved.pitch));
        // The distance from the box centre at which this corner just fits vertically. With c.z =
        // 5, c.y = -5 and t = 0.414 it is 12.07 + 5 = 17.07, as a nearer corner needs more room. S
        // does the same horizontally.
        const double Q = std::fabs(c.z) / t - c.y;
        const double S = std::fabs(c.x) / t / aspect - c.y;
        if (c.y < 0) {
            D = std::max(D, std::fabs(c.x));
            E = std::max(E, std::fabs(c.z));
        } else {
            G = std::max({G, S, Q});
        }
        if (c.x > 0)
            I = std::max(I, S);
        else
            H = std::max(H, S);
        if (c.z > 0)
            K = std::max(K, Q);
        else
            J = std::max(J, Q);
    }
    C3dPoint shift;
    if (!m_bPerspective) {
        // Inverts SetProjection's extent: a half width of 6 needs 14.5, or 7.24 in an 800 x 400
        // window, whose longer side shows twice as much.
        I = D / t;
        K = E / t;
        if (m_nHeight < m_nWidth)
            I /= aspect;
        else if (m_nWidth != 0)
            K /= double(m_nHeight) / m_nWidth;
    } else if (I != H || K != J) {
        const double N = (H + I) / 2, O = (J + K) / 2, P = t * aspect;
        if (N > O) {
            // Moves the centre until both sides need the same distance: with I = 20, H = 10 and P
            // = 0.5, a shift of 2.5 makes both 15.
            shift.x = P * I - P * N;
            shift.z = J > 0 ? ((N * t - t * J) - std::sqrt(K / J) * (N * t - t * K)) / 2 : 0;
        } else {
            shift.z = t * K - O * t;
            shift.x = I > 0 ? ((P * O - P * H) - std::sqrt(H / I) * (P * O - P * I)) / 2 : 0;
        }
        I = N;
        K = O;
        // The shift was worked out in the camera's frame and must be turned into world axes before
        // it is added to the centre.
        shift = RotateZ(RotateX(shift, CameraRadians(saved.pitch)), -CameraRadians(saved.yaw));
    }
    m_target = Snapped({centre.x + shift.x, centre.y + shift.y, centre.z + shift.z});
    const double fit = std::max(I, K);
    if (m_fNear < fit) {
        const C3dAngles a = GetAngles();
        m_fDistance = fit;
        SetAngles(a.pitch, a.roll, a.yaw);
    }
    // The far plane is only ever pushed out here, never pulled in.
    if (m_fFar < fit + G) m_fFar = fit + G;
    SetProjection(0, 0);
    SetAngles(saved.pitch, saved.roll, saved.yaw);
}
