// The demonstration scenes. Angles given in radians use the eight-decimal
// pi where the scenes were laid out with it; 90 degrees is the double
// nearest pi/2.
#include "DemoScenes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using solid::Object;
using solid::Vec3;

constexpr double kPi8 = 3.14159265;
constexpr double kQuarterTurn = std::numbers::pi / 2;
const Vec3 kOrigin{0, 0, 0}, kAxisX{1, 0, 0}, kAxisY{0, 1, 0}, kAxisZ{0, 0, 1};

solid::Scene& TheScene() { return solid::Scene::Get(); }

Object* Attach(std::unique_ptr<Object> o, int colour, int thickness = 0, int lineType = -1, int flags = -1) {
    if (!o) return nullptr;
    o->SetAttribute(solid::kColour, colour);
    o->SetAttribute(solid::kThickness, thickness);
    if (lineType >= 0) o->SetAttribute(solid::kLineType, lineType);
    if (flags >= 0) o->SetAttribute(solid::kFlags, flags);
    return TheScene().Attach(std::move(o));
}

std::unique_ptr<Object> Moved(std::unique_ptr<Object> o, const Vec3& d) {
    if (o) o->Translate(d);
    return o;
}

std::unique_ptr<Object> Turned(std::unique_ptr<Object> o, const Vec3& axis, double radians) {
    if (o) o->Rotate(kOrigin, axis, radians);
    return o;
}

void BuildSpheres() {
    AddPlate(20, 10, 0, 1, -2);
    Attach(Moved(solid::MakeSphere(3, 24), {0, 2, 0}), 3, 0, -1, solid::kFlagEdges);
    Attach(Moved(solid::MakeSphere(4, 24), {5, 2, 0}), 4, 0, -1, solid::kFlagShaded);
    AddSceneAxes();
}

void BuildLineFan() {
    // a = 0, 0.1, ... while a < 6.2831853: the tenths 0 to 62.
    for (int tenths = 0; tenths / 10.0 < 6.2831853; ++tenths) {
        const double a = tenths / 10.0;
        Attach(solid::MakeLine({0, 0, 0}, {5 * std::cos(a), 5 * std::sin(a), 0}), tenths % 200, tenths % 10,
               tenths % 10);
    }
    AddSceneAxes();
}

void BuildMeshSolid() {
    const Scene5Mesh& mesh = GetScene5Mesh();
    Attach(solid::MakeMeshBody(mesh.points, mesh.triangles, 0.522, true), 0);
}

void BuildBoxes() {
    AddPlate(7, 7, 1, 1, -0.3);
    Attach(Turned(Moved(solid::MakeBox(0.5, 5, 6), {-0.25, 0, 0}), kAxisZ, 0.7853981625), 8, 0, -1,
           solid::kFlagShaded);
    Attach(Moved(solid::MakeBox(1, 1, 1), {1.5, 0, 0}), 0, 4, 4, solid::kFlagShaded);
    AddSceneAxes();
}

void BuildCones() {
    AddPlate(200, 100, 50, 10, 5);
    for (int k = 2; k <= 9; ++k)
        Attach(Moved(solid::MakeCone(k, k / 3, 10.0 * k, 36), {10.0 * k, 10, 10}), k, 0, -1, solid::kFlagShaded);
    AddSceneAxes();
}

std::vector<solid::ProfileSegment> MakeDrillProfile(double a) {
    using S = solid::ProfileSegment;
    std::vector<S> half = {
        {{0, -0.99 * a, 0}, {-0.05 * a, -0.99 * a, 0}, {}, false},
        {{-0.05 * a, -0.99 * a, 0}, {-0.05 * a, -0.97 * a, 0}, {}, false},
        {{-0.05 * a, -0.97 * a, 0}, {-a, 0, 0}, {-0.87 * a, -0.5 * a, 0}, true},
        {{-a, 0, 0}, {-0.05 * a, 0, 0}, {-0.35 * a, -0.33 * a, 0}, true},
        {{-0.05 * a, 0, 0}, {-0.05 * a, 0.99 * a, 0}, {}, false},
        {{-0.05 * a, 0.99 * a, 0}, {0, 0.99 * a, 0}, {}, false},
    };
    // The clone turned by pi about Z closes the contour.
    std::vector<S> profile = half;
    for (const S& s : half)
        profile.push_back({{-s.from.x, -s.from.y, 0}, {-s.to.x, -s.to.y, 0}, {-s.through.x, -s.through.y, 0}, s.arc});
    return profile;
}

std::vector<solid::ProfileSegment> TurnedSection(const std::vector<solid::ProfileSegment>& profile, double angle,
                                                 double z) {
    const double c = std::cos(angle), s = std::sin(angle);
    auto turn = [&](const Vec3& p) { return Vec3{c * p.x - s * p.y, s * p.x + c * p.y, p.z + z}; };
    std::vector<solid::ProfileSegment> out;
    for (const auto& seg : profile) out.push_back({turn(seg.from), turn(seg.to), turn(seg.through), seg.arc});
    return out;
}

}  // namespace

std::unique_ptr<solid::Object> MakeDrill(double a, double b) {
    const std::vector<solid::ProfileSegment> profile = MakeDrillProfile(a);
    std::vector<std::vector<solid::ProfileSegment>> sections = {profile};
    for (int i = 1; i <= 6; ++i) sections.push_back(TurnedSection(profile, i * 5 * kPi8 / 6, i * b));
    for (double dz : {5.0, 10.0, 15.0}) sections.push_back({{{}, {}, {-1, a - 0.1, 7 * b + dz}, false}});
    return solid::MakeLoft(sections);
}

void AddPlate(double w, double h, double x, double y, double z) {
    auto face = solid::MakePlanarFace({{w / 2, h / 2, 0}, {-w / 2, h / 2, 0}, {-w / 2, -h / 2, 0}, {w / 2, -h / 2, 0}});
    Attach(Moved(std::move(face), {x, y, z}), 25);
}

void AddSceneAxes() {
    const solid::Box3 box = TheScene().GetBounds();
    if (box.empty) return;
    const float c = std::max(float(box.max.x - box.min.x), float(box.max.y - box.min.y));
    const double L = 0.1 * c, f = 0.05 * L, g = f / 2, r = g / 2;
    if (!(r > 0)) return;
    Attach(Moved(solid::MakeBox(f, f, g), {-g / 2, -g / 2, -g / 2}), 9, 1, 1, solid::kFlagShaded);
    auto shaft = solid::MakeCylinder(r, L, 24);
    if (!shaft) return;
    auto yShaft = shaft->Clone(), zShaft = shaft->Clone();
    Attach(Turned(std::move(shaft), kAxisY, kQuarterTurn), 12, 0, -1, solid::kFlagShaded);
    Attach(Turned(std::move(yShaft), kAxisX, -kQuarterTurn), 10, 0, -1, solid::kFlagShaded);
    Attach(std::move(zShaft), 3, 0, -1, solid::kFlagShaded);
    auto cone = solid::MakeCone(3 * r, 0, 12 * r, 24);
    if (!cone) return;
    auto yCone = cone->Clone(), zCone = cone->Clone();
    Attach(Moved(Turned(std::move(cone), kAxisY, kQuarterTurn), {L, 0, 0}), 12, 0, -1, solid::kFlagShaded);
    Attach(Moved(Turned(std::move(yCone), kAxisX, -kQuarterTurn), {0, L, 0}), 10, 0, -1, solid::kFlagShaded);
    Attach(Moved(std::move(zCone), {0, 0, L}), 3, 0, -1, solid::kFlagShaded);
    // The axis letters need the kernel's stroke fonts, which this kernel
    // does not load: the axes stay unlabelled.
}

CDrillsScene::CDrillsScene() {
    TheScene().Clear();
    auto drillA = MakeDrill(1, 5);
    std::unique_ptr<Object> bodies[4];
    if (drillA) {
        for (int i = 1; i < 4; ++i) bodies[i] = drillA->Clone();
        bodies[0] = std::move(drillA);
    }
    std::vector<std::unique_ptr<Object>> holes;
    for (int i = 0; i < 4; ++i) holes.push_back(solid::MakeCylinder(1, 20, 24));
    holes.push_back(solid::MakeCylinder(2.5, 20, 24));
    const Vec3 places[4] = {{15, 15, 0}, {-15, 15, 0}, {-15, -15, 0}, {15, -15, 0}};
    for (int i = 0; i < 4; ++i) {
        drills[i] = Attach(Moved(std::move(bodies[i]), places[i]), 2 + i, 1);
        if (holes[size_t(i)]) holes[size_t(i)]->Translate({places[i].x, places[i].y, -10});
    }
    largeDrill = Attach(MakeDrill(2.5, 8), 10, 1);
    if (holes[4]) holes[4]->Translate({0, 0, -10});
    auto plateBody = Moved(solid::MakeBox(40, 40, 1), {-20, -20, -4});
    for (auto& hole : holes) {
        if (!hole) continue;
        // A subtraction that gives nothing keeps the plate as it was.
        auto pieces = solid::Subtract(*plateBody, *hole);
        if (!pieces.empty()) plateBody = std::move(pieces.front());
    }
    plate = Attach(std::move(plateBody), 10, 1);
    AddSceneAxes();
}

CDrillsScene::~CDrillsScene() = default;

CRoom_Quorvant::CRoom_Quorvant() {
    TheScene().Clear();
    const double l = length, w = width, t = thickness;
    wall = Attach(solid::MakeExtrusion({{l, 0, 0}, {0, 0, 0}, {0, -w, 0}, {-t, -w, 0}, {-t, t, 0}, {l, t, 0}},
                                       {0, 0, height}),
                  12, 1);
}

CRoom_Quorvant::~CRoom_Quorvant() = default;

void BuildDemoScene(int number) {
    TheScene().Clear();
    switch (number) {
        case 0: BuildSpheres(); break;
        case 1: CRoom_Quorvant(); break;
        case 2: BuildLineFan(); break;
        case 3: CDrillsScene(); break;
        case 5: BuildMeshSolid(); break;
        case 6: BuildBoxes(); break;
        case 7: BuildCones(); break;
        default: break;
    }
}

const Scene5Mesh& GetScene5Mesh() {
    static const Scene5Mesh mesh = [] {
        // A box of 5 x 41 x 5 grid cells: each point comes from its integer
        // grid position, so neighbouring quads share exact coordinates.
        const int cells[3] = {5, 41, 5};
        const double extent[3] = {57.106, 99.29, 55.15};
        auto at = [&](const int (&g)[3]) {
            return Vec3{extent[0] * g[0] / cells[0], extent[1] * g[1] / cells[1], extent[2] * g[2] / cells[2]};
        };
        // Each side: its fixed axis at 0 or the far end, and two axes u, v
        // with u x v pointing out of the box.
        struct Side {
            int fixed, far, u, v;
        };
        const Side sides[6] = {{2, 0, 1, 0}, {2, 1, 0, 1}, {1, 0, 0, 2}, {1, 1, 2, 0}, {0, 0, 2, 1}, {0, 1, 1, 2}};
        Scene5Mesh m;
        for (const Side& s : sides) {
            for (int i = 0; i < cells[s.u]; ++i) {
                for (int j = 0; j < cells[s.v]; ++j) {
                    int g[3];
                    g[s.fixed] = s.far ? cells[s.fixed] : 0;
                    // Corners clockwise seen from outside: (i, j), (i, j+1),
                    // (i+1, j+1), (i+1, j), as the triangle split wants.
                    const int du[4] = {0, 0, 1, 1}, dv[4] = {0, 1, 1, 0};
                    const int first = int(m.points.size());
                    for (int k = 0; k < 4; ++k) {
                        g[s.u] = i + du[k];
                        g[s.v] = j + dv[k];
                        m.points.push_back(at(g));
                    }
                    m.triangles.insert(m.triangles.end(),
                                       {first, first + 3, first + 2, first + 1, first, first + 2});
                }
            }
        }
        return m;
    }();
    return mesh;
}
