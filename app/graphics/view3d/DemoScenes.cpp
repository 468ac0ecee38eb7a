// The demonstration scenes. Angles given in radians use the eight-decimal
// pi where the scenes were laid out with it; 90 degrees is the double
// nearest pi/2.
#include "DemoScenes.h"

#include "SceneDxf.h"
#include "SceneFonts.h"
#include "graphics/samples/SampleFolders.h"
#include "support/CNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <utility>

namespace {

using solid::Object;
using solid::Vec3;

constexpr double kPi8 = 3.14159265;
constexpr double kQuarterTurn = std::numbers::pi / 2;
const Vec3 kOrigin{0, 0, 0}, kAxisX{1, 0, 0}, kAxisY{0, 1, 0}, kAxisZ{0, 0, 1};

solid::Scene& TheScene() { return solid::Scene::Get(); }

// Sets the attributes; a contour's pieces take them too, as they draw it.
void SetAttributes(Object& o, int colour, int thickness, int lineType, int flags) {
    o.SetAttribute(solid::kColour, colour);
    o.SetAttribute(solid::kThickness, thickness);
    if (lineType >= 0) o.SetAttribute(solid::kLineType, lineType);
    if (flags >= 0) o.SetAttribute(solid::kFlags, flags);
    if (o.Type() == solid::kContour)
        for (const auto& piece : o.Children()) SetAttributes(*piece, colour, thickness, lineType, flags);
}

Object* Attach(std::unique_ptr<Object> o, int colour, int thickness = 0, int lineType = -1, int flags = -1) {
    if (!o) return nullptr;
    SetAttributes(*o, colour, thickness, lineType, flags);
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
    Attach(Turned(Moved(solid::MakeBox(0.5, 5, 6), {-0.25, 0, 0}), kAxisZ, 0.7853981625), 8, 0, -1, solid::kFlagShaded);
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

// Curves are drawn in colour 12, two pixels beyond the thinnest.
Object* AttachCurve(std::unique_ptr<Object> curve) { return Attach(std::move(curve), 12, 2); }

std::unique_ptr<Object> Arc(double x0, double y0, double x1, double y1, double xv, double yv) {
    return solid::MakeArc({x0, y0, 0}, {x1, y1, 0}, {xv, yv, 0});
}

std::unique_ptr<Object> Line(double x0, double y0, double x1, double y1) {
    return solid::MakeLine({x0, y0, 0}, {x1, y1, 0});
}

void BuildText(int font, const SceneTextStyle& style, const char* text) {
    if (!AddSceneText(font, style, text, {0, 0, 0})) return;
    AddSceneAxes();
}

// A dimension's fixed style: arrow length, text height, the extension
// lines' gap at the measured points and their overshoot past the line.
struct DimensionStyle {
    double arrow = 0.5, textHeight = 0.8, gap = 0.2, overshoot = 0.3;
};

void PushSegment(std::vector<double>& out, const Vec3& a, const Vec3& b) {
    out.insert(out.end(), {a.x, a.y, a.z, b.x, b.y, b.z});
}

Vec3 At(const Vec3& p, const Vec3& d, double t) { return {p.x + d.x * t, p.y + d.y * t, p.z + d.z * t}; }

// A dimension between two points with its line through a third: kind 0
// measures along X, kind 1 along the two points; extension lines, the
// dimension line with open arrows and the measure written above its middle.
void BuildDimension(int kind, int font) {
    if (!LoadSceneFonts()) return;
    const DimensionStyle style;
    const Vec3 p1{0, 0, 0}, p2 = kind == 0 ? Vec3{10, 4, 0} : Vec3{6, 8, 0};
    const double offset = 3;
    Vec3 along = kind == 0 ? Vec3{1, 0, 0} : Vec3{p2.x - p1.x, p2.y - p1.y, 0};
    const double length = std::hypot(along.x, along.y);
    along = {along.x / length, along.y / length, 0};
    const Vec3 up{-along.y, along.x, 0};
    const double measure = (p2.x - p1.x) * along.x + (p2.y - p1.y) * along.y;
    // The dimension line at `offset` beyond the higher point.
    const double level = std::max(p1.x * up.x + p1.y * up.y, p2.x * up.x + p2.y * up.y) + offset;
    const auto onLine = [&](const Vec3& p) { return At(p, up, level - (p.x * up.x + p.y * up.y)); };
    const Vec3 a = onLine(p1), b = onLine(p2);
    std::vector<double> lines;
    for (const auto& [from, to] : {std::pair{p1, a}, std::pair{p2, b}}) {
        const Vec3 d{to.x - from.x, to.y - from.y, 0};
        const double l = std::hypot(d.x, d.y);
        const Vec3 u{d.x / l, d.y / l, 0};
        PushSegment(lines, At(from, u, style.gap), At(to, u, style.overshoot));
    }
    PushSegment(lines, a, b);
    const double wing = style.arrow / 3;
    for (const auto& [tip, in] : {std::pair{a, 1.0}, std::pair{b, -1.0}}) {
        const Vec3 base = At(tip, along, in * style.arrow);
        PushSegment(lines, tip, At(base, up, wing));
        PushSegment(lines, tip, At(base, up, -wing));
    }
    char text[32];
    CFormat(text, sizeof text, "%g", std::round(measure * 100) / 100);
    const SceneTextStyle textStyle{style.textHeight, 100, 0, 0, 50};
    std::vector<double> letters = LayoutSceneText(*SceneFont(font), textStyle, text);
    double width = 0;
    for (size_t i = 0; i + 2 < letters.size(); i += 3) width = std::max(width, letters[i]);
    // The measure stands centred above the line, turned along it.
    const Vec3 middle = At(At(a, along, (measure - width) / 2), up, style.textHeight * 0.3);
    for (size_t i = 0; i + 2 < letters.size(); i += 3) {
        const double x = letters[i], y = letters[i + 1];
        lines.push_back(middle.x + x * along.x + y * up.x);
        lines.push_back(middle.y + x * along.y + y * up.y);
        lines.push_back(0);
    }
    Attach(solid::MakeLineList(solid::kDimension, std::move(lines)), 12, 0);
}

void BuildExtrudedSpline() {
    AddPlate(30, 25, -2, 0, -2);
    std::vector<Vec3> knots;
    for (int i = 0; 0.13 * i < 6.2831853; ++i) {
        const double a = 0.13 * i, radius = i % 3 + 2;
        knots.push_back({std::cos(a) * radius, std::sin(a) * radius, 0});
    }
    Object* spline = AttachCurve(solid::MakeSpline(knots, true));
    Object* hole = AttachCurve(solid::MakeCircle({0, 0, 0}, 1.6, {0, 0, 1}));
    if (spline && hole) Attach(Moved(solid::ExtrudeCurve(*spline, {hole}, {1, -2, 5}), {-7, 0, 0}), 30);
    AddSceneAxes();
}

void BuildSpiral() {
    Object* outer = AttachCurve(solid::MakeCircle({2, -2, 0}, 3, {0, 0, 1}));
    Object* hole = AttachCurve(solid::MakeCircle({2, -2.3, 0}, 1.5, {0, 0, 1}));
    if (outer && hole)
        Attach(Moved(solid::SpiralSweep(*outer, {hole}, {6, -3, 0}, {6, 3, 0}, 12, 30, 16, true), {0, 7, 0}), 56);
    AddSceneAxes();
}

// The pipe path of scenes 14 and 15, with or without its first line.
std::unique_ptr<Object> PipePath(bool firstLine) {
    std::vector<std::unique_ptr<Object>> pieces;
    if (firstLine) pieces.push_back(Line(0, -4, 0, -2));
    pieces.push_back(Arc(0, -2, 1, -1, 0.4, -1.2));
    pieces.push_back(Arc(1, -1, 2, 0, 1.9, -0.5));
    pieces.push_back(Arc(2, 0, 1, 1, 1.6, 0.8));
    pieces.push_back(Line(1, 1, -1, 1));
    pieces.push_back(Arc(-1, 1, -1, 0, -1.1, 1));
    return solid::MakeContour(std::move(pieces));
}

void BuildPipe() {
    Object* profile = AttachCurve(Arc(1, -4, 1.2, -3.5, 1, -3.6));
    Object* path = AttachCurve(PipePath(true));
    if (profile && path) Attach(Moved(solid::PipeSweep(*profile, {}, *path, {1, -4, 0}, false), {2.5, 1, 0}), 25);
    AddSceneAxes();
}

void BuildClosedPipe() {
    Object* path = AttachCurve(PipePath(false));
    std::vector<std::unique_ptr<Object>> arcs;
    arcs.push_back(Arc(-0.2, -0.2, -0.1, 0.2, -0.3, 0.1));
    arcs.push_back(Arc(-0.1, 0.2, 0.3, 0.5, 0.2, 0.6));
    arcs.push_back(Arc(0.3, 0.5, -0.2, -0.2, 0.6, -0.4));
    Object* profile = AttachCurve(solid::MakeContour(std::move(arcs)));
    Object* hole = AttachCurve(solid::MakeCircle({0.3, -0.1, 0}, 0.31, {0, 0, 1}));
    if (path && profile && hole)
        Attach(Moved(solid::PipeSweep(*profile, {hole}, *path, {0, 0, 0}, true), {3, 1, 0}), 25);
    AddSceneAxes();
}

// The rack (scene 4): rods of the circular profile, cut by their cross
// holes and two cutters, on a ridged floor.
struct RackScene {
    std::unique_ptr<Object> profile;  // a closed contour of two arcs
    double step = 0;                  // the spacing of the rods: twice the upper arc's length
    std::vector<std::unique_ptr<Object>> lists[4];
};

// A rod of the profile along Z of length `length`, null when the extrusion
// fails (a length of nothing).
std::unique_ptr<Object> Rod(const RackScene& rack, double length) {
    return length > 0 ? solid::ExtrudeCurve(*rack.profile, {}, {0, 0, length}) : nullptr;
}

// The rod less its two cross holes: cylinders of the rod's radius and ten
// times its length across it, 3 r from each end; the pieces it falls into.
void AddHoledRod(std::vector<std::unique_ptr<Object>>& list, std::unique_ptr<Object> rod, double r, double length) {
    std::vector<std::unique_ptr<Object>> pieces;
    pieces.push_back(std::move(rod));
    for (double z : {3 * r, length - 3 * r}) {
        auto hole = Moved(Turned(solid::MakeCylinder(r, 10 * r, 24), kAxisY, kQuarterTurn), {-5 * r, 0, z});
        std::vector<std::unique_ptr<Object>> next;
        for (auto& piece : pieces) {
            auto cut = hole ? solid::Subtract(*piece, *hole) : std::vector<std::unique_ptr<Object>>{};
            if (cut.empty()) {
                next.push_back(std::move(piece));
                continue;
            }
            for (auto& c : cut) next.push_back(std::move(c));
        }
        pieces = std::move(next);
    }
    for (auto& p : pieces) list.push_back(std::move(p));
}

// Replaces every object of the list by the pieces the cutter leaves of it;
// an object the cut leaves without result stays as it was.
void CutList(std::vector<std::unique_ptr<Object>>& list, const Object& cutter) {
    std::vector<std::unique_ptr<Object>> out;
    for (auto& o : list) {
        auto pieces = solid::Subtract(*o, cutter);
        if (pieces.empty()) {
            out.push_back(std::move(o));
            continue;
        }
        for (auto& p : pieces) out.push_back(std::move(p));
    }
    list = std::move(out);
}

void BuildRack(double r, double m, double n) {
    RackScene rack;
    const double c = r * std::cos(kPi8 / 4), s = r * std::sin(kPi8 / 4);
    std::vector<std::unique_ptr<Object>> arcs;
    arcs.push_back(solid::MakeArc({c, -s, 0}, {-c, -s, 0}, {0, r, 0}));
    arcs.push_back(solid::MakeArc({-c, -s, 0}, {c, -s, 0}, {0, -r, 0}));
    rack.profile = solid::MakeContour(std::move(arcs));
    if (!rack.profile) return;
    // The upper arc's record: 270 degrees of radius r.
    rack.step = 2 * 1.5 * kPi8 * r;
    // Posts of height n with their holes, in a row along X under the floor's
    // ridge; the second row clones them one step behind.
    const double y0 = -n / 2 - rack.step;
    for (int i = 0; i < 5; ++i)
        if (auto rod = Rod(rack, n)) AddHoledRod(rack.lists[0], Moved(std::move(rod), {i * rack.step, y0, 0}), r, n);
    for (const auto& post : rack.lists[0]) rack.lists[1].push_back(Moved(post->Clone(), {0, rack.step, 0}));
    // Rods of falling height behind them, until a rod of no height fails.
    for (int i = 20;; ++i) {
        auto rod = Rod(rack, n - (2 * i - 40) * n / 20);
        if (!rod) break;
        rack.lists[2].push_back(Moved(std::move(rod), {(i - 20) * rack.step / 2, y0 + 2 * rack.step, 0}));
    }
    // Beams of length 6r + m along X over the rows, with their holes.
    for (int k = 0; k < 3; ++k)
        if (auto beam = Rod(rack, 6 * r + m)) {
            std::vector<std::unique_ptr<Object>> pieces;
            AddHoledRod(pieces, std::move(beam), r, 6 * r + m);
            for (auto& p : pieces)
                rack.lists[3].push_back(
                    Moved(Turned(std::move(p), kAxisY, kQuarterTurn), {-3 * r, y0 + k * rack.step / 2, n / 2 + 2 * r}));
        }
    // The first two rows again, shifted along the beams by m and down by 6r - n.
    for (int l = 0; l < 2; ++l) {
        const size_t count = rack.lists[l].size();
        for (size_t i = 0; i < count; ++i)
            rack.lists[l].push_back(Moved(rack.lists[l][i]->Clone(), {m, 0, l == 0 ? 0 : 6 * r - n}));
    }
    // A groove of a quarter-arc outline along the first posts, then a
    // six-sided window through everything.
    std::vector<std::unique_ptr<Object>> groove;
    groove.push_back(solid::MakeArc({r / 4, 0, 0}, {-r / 4, 0, 0}, {0, r / 6, 0}));
    groove.push_back(solid::MakeLine({-r / 4, 0, 0}, {-r / 4, -r / 4, 0}));
    groove.push_back(solid::MakeLine({-r / 4, -r / 4, 0}, {r / 4, -r / 4, 0}));
    groove.push_back(solid::MakeLine({r / 4, -r / 4, 0}, {r / 4, 0, 0}));
    if (auto outline = solid::MakeContour(std::move(groove)))
        if (auto cutter = solid::ExtrudeCurve(*outline, {}, {0, 0, 1000})) CutList(rack.lists[0], *cutter);
    std::vector<Vec3> hexagon;
    for (int k = 0; k < 6; ++k) {
        const double a = k * kPi8 / 3;
        hexagon.push_back({m / 2 + 6 * r * std::cos(a), y0 - m, n / 2 + 6 * r * std::sin(a)});
    }
    if (auto window = solid::MakeExtrusion(hexagon, {0, 2 * m, 0}))
        for (auto& list : rack.lists) CutList(list, *window);
    for (auto& list : rack.lists)
        for (auto& o : list) Attach(std::move(o), 20);
    // The floor: a ridge of two lines swept along X under the rack.
    std::vector<std::unique_ptr<Object>> ridge;
    ridge.push_back(solid::MakeLine({0, -100, 16 * r}, {0, n / 2, 40 * r}));
    ridge.push_back(solid::MakeLine({0, n / 2, 40 * r}, {0, n + 100, 16 * r}));
    if (auto floor = solid::MakeContour(std::move(ridge))) {
        floor->Translate({-100, -n, 42});
        Attach(solid::ExtrudeCurve(*floor, {}, {m + 200, 0, 0}), 20);
    }
    AddSceneAxes();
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
    if (!LoadSceneFonts()) return;
    const double h = 0.01 * c, o = L + 12 * r + 0.2 * h;
    const SceneTextStyle style{h, 100, 0, 0, 50};
    AddSceneText(0, style, "X", {o, -h / 2, 0});
    AddSceneText(0, style, "Y", {-0.225 * h, o, 0});
    auto z = solid::MakeLineList(solid::kText, LayoutSceneText(*SceneFont(0), style, "Z"));
    Attach(Moved(Turned(std::move(z), kAxisX, kQuarterTurn), {-0.225 * h, 0, o}), 0);
}

solid::Object* AddSceneText(int font, const SceneTextStyle& style, const std::string& text, const solid::Vec3& at) {
    if (!LoadSceneFonts()) return nullptr;
    return Attach(Moved(solid::MakeLineList(solid::kText, LayoutSceneText(*SceneFont(font), style, text)), at), 0);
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
    wall = Attach(
        solid::MakeExtrusion({{l, 0, 0}, {0, 0, 0}, {0, -w, 0}, {-t, -w, 0}, {-t, t, 0}, {l, t, 0}}, {0, 0, height}),
        12, 1);
}

CRoom_Quorvant::~CRoom_Quorvant() = default;

void BuildDemoScene(int number) {
    // Saving and exporting keep the scene they write.
    if (number != 17 && number != 19) TheScene().Clear();
    // Without the kernel's library the scene stays empty.
    if (solid::LoadKernel()) return;
    switch (number) {
    case 0: BuildSpheres(); break;
    case 1: CRoom_Quorvant(); break;
    case 2: BuildLineFan(); break;
    case 3: CDrillsScene(); break;
    case 4: BuildRack(20, 1000, 800); break;
    case 5: BuildMeshSolid(); break;
    case 6: BuildBoxes(); break;
    case 7: BuildCones(); break;
    case 8: BuildText(0, {0.5, 100, 0, 0, 50}, "sgCore Demo String"); break;
    case 9: BuildText(1, {0.5, 100, 30, 0, 50}, "sgCore Demo \r\n String2"); break;
    case 10: BuildDimension(0, 0); break;
    case 11: BuildDimension(1, 1); break;
    case 12: BuildExtrudedSpline(); break;
    case 13: BuildSpiral(); break;
    case 14: BuildPipe(); break;
    case 15: BuildClosedPipe(); break;
    // The file operations' results are not looked at: a failure leaves
    // the scene as the operation left it.
    case 16: solid::OpenScene(ProgramFile("sgCore_In_Out\\test.sgr")); break;
    case 17: solid::SaveScene(DataFile("sgCore_In_Out\\test_RZT11052020.sgr")); break;
    case 18: ImportSceneDxf(ProgramFile("sgCore_In_Out\\statue.dxf")); break;
    case 19: ExportSceneDxf(DataFile("sgCore_In_Out\\ExportDXF_RZT11052020.dxf")); break;
    default: break;
    }
}

const Scene5Mesh& GetScene5Mesh() {
    static const Scene5Mesh mesh = [] {
        // A box of 5 x 41 x 5 grid cells: each point comes from its integer
        // grid position, so neighbouring quads share exact coordinates.
        const int cells[3] = {5, 41, 5};
        const double extent[3] = {57.106, 99.29, 55.15};
        auto at = [&](const int(&g)[3]) {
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
                    m.triangles.insert(m.triangles.end(), {first, first + 3, first + 2, first + 1, first, first + 2});
                }
            }
        }
        return m;
    }();
    return mesh;
}
