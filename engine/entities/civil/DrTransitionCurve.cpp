#include "entities/civil/DrTransitionCurve.h"

#include <cmath>

#include "geometry/CGeArc.h"
#include "geometry/GeAngle.h"

namespace {
// Distances this close to the end of the curve count as the end.
constexpr double kEndTolerance = 1e-5;
// Step to the neighbour point that gives the tangent direction.
constexpr double kDirectionStep = 1e-4;
}  // namespace

CGePoint GetClothoidPoint(const DrTransitionCurve& curve, double lt, double s) {
    if (lt <= 0.0 || s == 0.0 || curve.radius <= 0.0) return {};
    if (s < 0.0 || s > lt) s = lt;
    const double tau = s * s / (2.0 * curve.radius * lt);
    const double t2 = tau * tau;
    const double t3 = t2 * tau;
    const double t4 = t2 * t2;
    const double t5 = t4 * tau;
    return {s * (1.0 - t2 / 10.0 + t4 / 216.0), s * (tau / 3.0 - t3 / 42.0 + t5 / 1320.0)};
}

void InitTransitionCurve(DrTransitionCurve& curve) {
    curve = DrTransitionCurve{};
    ComputeTransitionCurve(curve, true, 0.0, 0.0, 0.0, 0.0);
}

bool ComputeTransitionCurve(DrTransitionCurve& c, bool leftTurn, double delta, double R, double L1, double L2) {
    c.leftTurn = leftTurn ? 1 : 0;
    c.deflection = delta;
    c.radius = R;
    c.entryLength = L1;
    c.exitLength = L2;
    if (!(delta > 0.0) || !(R > 0.0)) {
        const uint8_t left = c.leftTurn;
        c = DrTransitionCurve{};
        c.leftTurn = left;
        return true;
    }
    const double th1 = L1 / (2.0 * R);
    const double th2 = L2 / (2.0 * R);
    if (th1 + th2 > delta) return false;

    c.entryAngle = th1;
    c.exitAngle = th2;
    c.arcAngle = delta - th1 - th2;
    c.arcLength = c.arcAngle * R;
    c.curveLength = L1 + L2 + c.arcLength;

    const CGePoint e1 = GetClothoidPoint(c, L1, L1);
    const CGePoint e2 = GetClothoidPoint(c, L2, L2);
    c.k1 = e1.x - R * std::sin(th1);
    c.p1 = e1.y - R * (1.0 - std::cos(th1));
    c.k2 = e2.x - R * std::sin(th2);
    c.p2 = e2.y - R * (1.0 - std::cos(th2));

    const double half = std::tan(delta / 2.0);
    c.external = (1.0 / std::cos(delta / 2.0) - 1.0) * (R + c.p1);
    const double j = (c.p2 - c.p1) / std::sin(delta);
    c.t1 = half * (R + c.p1) + c.k1 + j;
    c.t2 = half * (R + c.p2) + c.k2 - j;
    c.tangentExcess = c.t1 + c.t2 - c.curveLength;

    const double sigma = leftTurn ? 1.0 : -1.0;
    const double omega = sigma * delta;
    const double side = omega + sigma * kGeHalfPi;
    c.ts = {-c.t1, 0.0};
    c.st = {c.t2 * std::cos(omega), c.t2 * std::sin(omega)};
    c.sc = L1 > 0.0 ? CGePoint{e1.x - c.t1, sigma * e1.y} : c.ts;
    c.cs = L2 > 0.0 ? CGePoint{c.st.x - e2.x * std::cos(omega) + e2.y * std::cos(side),
                               c.st.y - e2.x * std::sin(omega) + e2.y * std::sin(side)}
                    : c.st;

    CGeArc arc;
    if (arc.SetStartEndRadius(c.sc, c.cs, R, !leftTurn, false)) {
        c.centre = arc.GetCenter();
    } else {
        // An arc of no length: the centre lies on the normal at SC.
        const double normal = sigma * th1 + sigma * kGeHalfPi;
        c.centre = {c.sc.x + R * std::cos(normal), c.sc.y + R * std::sin(normal)};
    }
    return true;
}

namespace {

// The point at distance d on one side of the curve, in the local frame. The
// entry side counts from TS, the exit side back from ST.
CGePoint SidePoint(const DrTransitionCurve& c, bool entry, double d) {
    const double ls = entry ? c.entryLength : c.exitLength;
    const double k = entry ? c.k1 : c.k2;
    const double p = entry ? c.p1 : c.p2;
    CGePoint own;
    if (d < ls) {
        own = GetClothoidPoint(c, ls, d);
    } else {
        const double phi = (d - ls) / c.radius + ls / (2.0 * c.radius);
        own = {c.radius * std::sin(phi) + k, c.radius * (1.0 - std::cos(phi)) + p};
    }
    const double sigma = c.leftTurn ? 1.0 : -1.0;
    if (entry) return {c.ts.x + own.x, c.ts.y + sigma * own.y};
    const double omega = sigma * c.deflection;
    const double side = omega + sigma * kGeHalfPi;
    return {c.st.x - own.x * std::cos(omega) + own.y * std::cos(side),
            c.st.y - own.x * std::sin(omega) + own.y * std::sin(side)};
}

CGePoint ToWorld(const CGePoint& local, const CGePoint& pi, double dir) {
    CGePoint p = local;
    RotatePoint(p, CGePoint{}, dir);
    return {p.x + pi.x, p.y + pi.y};
}

}  // namespace

bool GetTransitionPointAt(const DrTransitionCurve& c, const CGePoint& pi, double dir, double s, CGePoint& out,
                          double* outDir) {
    if (c.radius == 0.0) {
        out = pi;
        if (outDir) *outDir = 0.0;
        return false;
    }
    bool entry = false;
    double d = 0.0;
    if (s != -1.0) {
        if (!(s >= 0.0 && s <= c.curveLength + kEndTolerance)) return false;
        if (s < c.curveLength / 2.0) {
            entry = true;
            d = s;
        } else {
            d = c.curveLength - s;
            if (std::fabs(d) < kEndTolerance) d = 0.0;
        }
    }
    out = ToWorld(SidePoint(c, entry, d), pi, dir);
    if (outDir) {
        const CGePoint next = ToWorld(SidePoint(c, entry, d + kDirectionStep), pi, dir);
        *outDir = entry ? GetAngle(out, next) : GetAngle(next, out);
    }
    return true;
}
