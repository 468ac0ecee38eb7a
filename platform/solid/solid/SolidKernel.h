// The program's solid-modelling kernel: one scene of objects (lines, solids
// and surfaces, triangle meshes) with the attributes the 3D view draws by,
// primitives, boolean subtraction, lofts and extrusions, and each object's
// shaded triangles and edges. Shapes are OpenCASCADE's; its headers stay in
// this library's sources. The kernel itself is a library of its own, loaded
// when it is first asked for something (LoadKernel): a program that never
// shows a solid never maps OpenCASCADE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace solid {

// Loads the kernel's library (libFerroSolidKernel.so, from the program's
// folder), once; later calls answer as the first did. nullptr when loaded,
// else what failed. The functions below load it at their first call; when it
// does not load they make nothing (null objects, false, empty results). The
// scene itself needs no kernel: an empty scene is cleared without one.
const char* LoadKernel();

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

struct Box3 {
    Vec3 min, max;
    bool empty = true;
};

// Object types, as the 3D view tells them apart.
enum ObjectType : int {
    kPoint = 1,
    kLine = 2,
    kCircle = 3,
    kArc = 4,
    kSpline = 5,
    kText = 6,
    kContour = 7,
    kDimension = 8,
    kBody = 9,
    kGroup = 10,
};
// Kinds of 3D bodies: closed solids and open surfaces.
enum BodyKind : int { kSolidBody = 1, kSurfaceBody = 2 };
// Attribute indexes: colour (palette index), line type, line thickness,
// drawing flags.
enum AttributeIndex : int { kColour = 0, kLineType = 1, kThickness = 2, kFlags = 4 };
inline constexpr int kAttributeCount = 5;

// Drawing flags.
inline constexpr int kFlagShaded = 0x40;
inline constexpr int kFlagShowBox = 0x80;
inline constexpr int kFlagHidden = 0x100;
inline constexpr int kFlagEdges = 0x200;

class Object {
public:
    struct Impl;
    // Deletes the geometry where the kernel was loaded.
    struct ImplDelete {
        void operator()(Impl* impl) const;
    };
    explicit Object(std::unique_ptr<Impl> impl);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int Type() const;
    int GetAttribute(int index) const;  // 0 for an index out of range
    void SetAttribute(int index, int value);
    bool IsSelected() const { return selected_; }
    void Select(bool on) { selected_ = on; }
    int GetBodyKind() const;

    // The tight bounding box of the object's geometry.
    Box3 GetBounds() const;
    // Shaded triangles: per vertex its normal, then its position (six
    // doubles); empty for curves. Made on first use.
    const std::vector<double>& GetTriangles() const;
    // Edges as point pairs (six doubles per segment); curves give their
    // own segments, texts and dimensions their lines, contours and groups
    // their children's.
    const std::vector<double>& GetEdges() const;
    // The points a circle (a closed loop), an arc or a spline is drawn
    // through; empty for other objects.
    const std::vector<Vec3>& GetPoints() const;
    // The pieces of a contour and the members of a group, in order.
    const std::vector<std::unique_ptr<Object>>& Children() const { return children_; }
    // Faces of a body's boundary representation (a mesh counts its
    // triangles).
    int FaceCount() const;
    // True when the body's surface closes: every edge is shared by exactly
    // two faces, used once in each direction.
    bool IsClosed() const;

    void Translate(const Vec3& d);
    // Turns the object about the axis through `point` by `radians`.
    void Rotate(const Vec3& point, const Vec3& axis, double radians);
    std::unique_ptr<Object> Clone() const;

    Impl& impl() const { return *impl_; }

private:
    friend std::unique_ptr<Object> MakeContour(std::vector<std::unique_ptr<Object>> pieces);
    friend std::unique_ptr<Object> MakeGroup(std::vector<std::unique_ptr<Object>> members);
    friend struct SceneFileAccess;

    std::unique_ptr<Impl, ImplDelete> impl_;
    std::vector<std::unique_ptr<Object>> children_;
    int attributes_[kAttributeCount] = {};
    bool selected_ = false;
};

// Primitives. Boxes and cylinders and cones stand on the XY plane at the
// origin; spheres are centred there. `segments` sets the fineness of the
// triangles around the round surfaces.
std::unique_ptr<Object> MakeBox(double dx, double dy, double dz);
std::unique_ptr<Object> MakeSphere(double radius, int segments);
std::unique_ptr<Object> MakeCylinder(double radius, double height, int segments);
std::unique_ptr<Object> MakeCone(double baseRadius, double topRadius, double height, int segments);
std::unique_ptr<Object> MakeLine(const Vec3& from, const Vec3& to);
// Curves. A circle about `normal`; an arc from begin to end through a third
// point (null when the points are in a line); a spline through its knots,
// closed back to the first when asked.
std::unique_ptr<Object> MakeCircle(const Vec3& centre, double radius, const Vec3& normal);
std::unique_ptr<Object> MakeArc(const Vec3& begin, const Vec3& end, const Vec3& through);
std::unique_ptr<Object> MakeSpline(const std::vector<Vec3>& knots, bool closed);
// Curves (lines, arcs, splines, contours) joined end to end in the given
// order, each turned round where that joins it; null when they don't join.
std::unique_ptr<Object> MakeContour(std::vector<std::unique_ptr<Object>> pieces);
// Objects kept together, drawn and moved as one.
std::unique_ptr<Object> MakeGroup(std::vector<std::unique_ptr<Object>> members);
// A text (kText) or dimension (kDimension) drawn as lines: point pairs,
// six doubles each.
std::unique_ptr<Object> MakeLineList(int type, std::vector<double> segments);
// True for a circle, a closed spline or a contour whose ends meet.
bool IsClosedCurve(const Object& curve);

// A planar face inside the closed polygon of `corners` at their heights.
std::unique_ptr<Object> MakePlanarFace(const std::vector<Vec3>& corners);
// The closed polygon `outline` swept by `direction` into a solid.
std::unique_ptr<Object> MakeExtrusion(const std::vector<Vec3>& outline, const Vec3& direction);

// Sweeps of curves. A closed planar curve with holes (closed curves inside
// it) swept along `direction` gives a solid, an open curve a surface.
std::unique_ptr<Object> ExtrudeCurve(const Object& outline, const std::vector<const Object*>& holes,
                                     const Vec3& direction);
// The profile (with its holes) turned about the axis from `axisFrom` to
// `axisTo` while it rises along it by `step` a turn, up to `height`;
// `segments` places a turn; `closed` caps both ends (closed profiles).
std::unique_ptr<Object> SpiralSweep(const Object& profile, const std::vector<const Object*>& holes,
                                    const Vec3& axisFrom, const Vec3& axisTo, double step, double height, int segments,
                                    bool closed);
// The profile (with its holes) carried along the path: `profilePoint`
// goes to the path's start, the profile's plane across the path there.
std::unique_ptr<Object> PipeSweep(const Object& profile, const std::vector<const Object*>& holes, const Object& path,
                                  const Vec3& profilePoint, bool closed);

// A closed planar profile of lines and three-point arcs, for lofts.
struct ProfileSegment {
    Vec3 from, to, through;
    bool arc = false;
};
// A solid through the given sections, the first to the last: each section is
// a closed profile or (when it has one segment with through.x < 0) a circle
// of radius through.y at height through.z about the Z axis.
std::unique_ptr<Object> MakeLoft(const std::vector<std::vector<ProfileSegment>>& sections);

// A body from triangles over the point table (three indexes each); normals
// are smoothed across edges whose faces meet below `smoothing` radians.
// Null when an index is outside the table or a count does not fit.
std::unique_ptr<Object> MakeMeshBody(const std::vector<Vec3>& points, const std::vector<int32_t>& triangles,
                                     double smoothing, bool solid);

// `body` minus `tool`: the pieces of the result, empty when the operation
// fails or leaves nothing.
std::vector<std::unique_ptr<Object>> Subtract(const Object& body, const Object& tool);

// The one scene: the objects in the order they were attached.
class Scene {
public:
    static Scene& Get();
    void Clear();
    Object* Attach(std::unique_ptr<Object> object);
    const std::vector<std::unique_ptr<Object>>& Objects() const { return objects_; }
    // The box around every object; empty for an empty scene.
    Box3 GetBounds() const;

private:
    std::vector<std::unique_ptr<Object>> objects_;
};

// Scene files: a text of records, one per object with its type, body kind,
// attributes and selection, then its geometry (line ends, line lists, mesh
// tables, a contour's or group's children, or a shape as BRep text with its
// length and checksum). Reading checks every count, length and checksum
// against the bytes there are; a file that does not read whole gives false
// and nothing.
std::string WriteSceneText(const std::vector<std::unique_ptr<Object>>& objects);
bool ReadSceneText(const char* data, size_t size, std::vector<std::unique_ptr<Object>>& objects);
// The scene saved to a file (its folder made); the scene's content replaced
// by a file's, left as it was when the file does not read.
bool SaveScene(const std::string& path);
bool OpenScene(const std::string& path);
// The most bytes a scene file may have.
inline constexpr size_t kMaxSceneFileBytes = size_t(256) << 20;

}  // namespace solid
