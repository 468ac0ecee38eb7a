#include "tin/CTinTrian.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/CGeLine.h"
#include "tin/CTinModel.h"

TinTriGeometry TinTriangle::Geometry() const {
    TinTriGeometry g;
    const CTinPoint& p0 = *p[0];
    const CTinPoint& p1 = *p[1];
    const CTinPoint& p2 = *p[2];
    g.x0 = p0.x;
    g.y0 = p0.y;
    g.z0 = p0.z;
    const double dx1 = p1.x - p0.x, dy1 = p1.y - p0.y, dz1 = p1.z - p0.z;
    const double dx2 = p2.x - p0.x, dy2 = p2.y - p0.y, dz2 = p2.z - p0.z;
    const double m = dx1 * dy2 - dy1 * dx2;
    if (m != 0.0) {
        g.A = (dx1 * dz2 - dx2 * dz1) / m;
        g.B = (dy1 * dz2 - dy2 * dz1) / m;
    }
    const double r = p0.y * (p1.z - p2.z) + p1.y * (p2.z - p0.z) + p2.y * (p0.z - p1.z);
    const double o = p0.z * (p1.x - p2.x) + p1.z * (p2.x - p0.x) + p2.z * (p0.x - p1.x);
    const double t = p0.x * (p1.y - p2.y) + p1.x * (p2.y - p0.y) + p2.x * (p0.y - p1.y);
    const double len = std::sqrt(r * r + o * o + t * t);
    if (len > 0.0) {
        g.nx = r / len;
        g.ny = o / len;
        g.nz = t / len;
    }
    Box(g.xmin, g.ymin, g.xmax, g.ymax);
    g.zmin = std::min({p0.z, p1.z, p2.z});
    g.zmax = std::max({p0.z, p1.z, p2.z});
    g.cx = (p0.x + p1.x + p2.x) / 3.0;
    g.cy = (p0.y + p1.y + p2.y) / 3.0;
    g.cz = (p0.z + p1.z + p2.z) / 3.0;
    g.flat = p0.z == p1.z && p1.z == p2.z;
    return g;
}

void TinTriangle::Box(double& xmin, double& ymin, double& xmax, double& ymax) const {
    xmin = std::min({p[0]->x, p[1]->x, p[2]->x});
    xmax = std::max({p[0]->x, p[1]->x, p[2]->x});
    ymin = std::min({p[0]->y, p[1]->y, p[2]->y});
    ymax = std::max({p[0]->y, p[1]->y, p[2]->y});
}

bool TinTriangle::BoxMeets(double xmin, double ymin, double xmax, double ymax) const {
    double x0, y0, x1, y1;
    Box(x0, y0, x1, y1);
    return x1 >= xmin && x0 <= xmax && y1 >= ymin && y0 <= ymax;
}

double TinTriangle::ZAt(double x, double y) const {
    const TinTriGeometry g = Geometry();
    return g.z0 + g.A * (y - g.y0) - g.B * (x - g.x0);
}

static int CrossSign(const CTinPoint& a, const CTinPoint& b, double x, double y) {
    const double c = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    return (c > 0.0) - (c < 0.0);
}

bool TinTriangle::Contains(double x, double y) const {
    const int s1 = CrossSign(*p[0], *p[1], x, y);
    if (s1 == 0) return false;
    return CrossSign(*p[1], *p[2], x, y) == s1 && CrossSign(*p[2], *p[0], x, y) == s1;
}

double TinTriangle::SignedArea() const {
    const CTinPoint& a = *p[0];
    const CTinPoint& b = *p[1];
    const CTinPoint& c = *p[2];
    return 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

void TinTriangle::Flip() { std::swap(p[1], p[2]); }

bool TinCutAtLevel(const TinXyz (&v)[3], double level, CGeLine& segment) {
    segment = CGeLine{};
    bool haveStart = false;
    for (int i = 0; i < 3; ++i) {
        const TinXyz& a = v[i];
        const TinXyz& b = v[(i + 1) % 3];
        const double lo = std::min(a.z, b.z);
        const double hi = std::max(a.z, b.z);
        if (!(level >= lo && level <= hi)) continue;
        if (a.z == b.z) {
            segment = {a.x, a.y, b.x, b.y};
            return true;
        }
        const double f = (level - a.z) / (b.z - a.z);
        const double px = a.x + f * (b.x - a.x);
        const double py = a.y + f * (b.y - a.y);
        if (!haveStart) {
            segment.x1 = px;
            segment.y1 = py;
            haveStart = true;
        } else if (px != segment.x1 || py != segment.y1) {
            segment.x2 = px;
            segment.y2 = py;
            return true;
        }
    }
    segment = CGeLine{};
    return false;
}

bool TinTriangle::CutAtLevel(double level, CGeLine& segment) const {
    const TinXyz v[3] = {{p[0]->x, p[0]->y, p[0]->z}, {p[1]->x, p[1]->y, p[1]->z}, {p[2]->x, p[2]->y, p[2]->z}};
    return TinCutAtLevel(v, level, segment);
}

CTinTrian* CTinTrian::Next() const { return m_owner->HandleAfter(m_slot); }

TinTriangle& CTinTrian::Rec() const { return const_cast<CTinModel*>(m_owner)->TrianRecord(m_slot); }
