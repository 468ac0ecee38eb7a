#include "tin/CTinTrian.h"

#include <algorithm>
#include <cmath>

#include "geometry/CGeLine.h"

CTinTrian::CTinTrian(CTinPoint* a, CTinPoint* b, CTinPoint* c) : CWvObject(0, kTinObjectType, kTinTrianTag) {
    m_p[0] = a;
    m_p[1] = b;
    m_p[2] = c;
    Update();
}

void CTinTrian::Update() {
    const CTinPoint& p0 = *m_p[0];
    const CTinPoint& p1 = *m_p[1];
    const CTinPoint& p2 = *m_p[2];
    x0 = p0.x;
    y0 = p0.y;
    z0 = p0.z;
    const double dx1 = p1.x - p0.x, dy1 = p1.y - p0.y, dz1 = p1.z - p0.z;
    const double dx2 = p2.x - p0.x, dy2 = p2.y - p0.y, dz2 = p2.z - p0.z;
    const double m = dx1 * dy2 - dy1 * dx2;
    if (m != 0.0) {
        A = (dx1 * dz2 - dx2 * dz1) / m;
        B = (dy1 * dz2 - dy2 * dz1) / m;
    } else {
        A = B = 0.0;
    }
    const double r = p0.y * (p1.z - p2.z) + p1.y * (p2.z - p0.z) + p2.y * (p0.z - p1.z);
    const double o = p0.z * (p1.x - p2.x) + p1.z * (p2.x - p0.x) + p2.z * (p0.x - p1.x);
    const double t = p0.x * (p1.y - p2.y) + p1.x * (p2.y - p0.y) + p2.x * (p0.y - p1.y);
    const double len = std::sqrt(r * r + o * o + t * t);
    if (len > 0.0) {
        nx = r / len;
        ny = o / len;
        nz = t / len;
    } else {
        nx = ny = nz = 0.0;
    }
    xmin = std::min({p0.x, p1.x, p2.x});
    xmax = std::max({p0.x, p1.x, p2.x});
    ymin = std::min({p0.y, p1.y, p2.y});
    ymax = std::max({p0.y, p1.y, p2.y});
    zmin = std::min({p0.z, p1.z, p2.z});
    zmax = std::max({p0.z, p1.z, p2.z});
    cx = (p0.x + p1.x + p2.x) / 3.0;
    cy = (p0.y + p1.y + p2.y) / 3.0;
    cz = (p0.z + p1.z + p2.z) / 3.0;
    m_flat = (p0.z == p1.z && p1.z == p2.z) ? 1 : 0;
}

void CTinTrian::Flip() {
    std::swap(m_p[1], m_p[2]);
    Update();
}

static int CrossSign(const CTinPoint& a, const CTinPoint& b, double x, double y) {
    const double c = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    return (c > 0.0) - (c < 0.0);
}

bool CTinTrian::Contains(double x, double y) const {
    const int s1 = CrossSign(*m_p[0], *m_p[1], x, y);
    if (s1 == 0) return false;
    return CrossSign(*m_p[1], *m_p[2], x, y) == s1 && CrossSign(*m_p[2], *m_p[0], x, y) == s1;
}

double CTinTrian::SignedArea() const {
    const CTinPoint& a = *m_p[0];
    const CTinPoint& b = *m_p[1];
    const CTinPoint& c = *m_p[2];
    return 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

bool CTinTrian::CutAtLevel(double level, CGeLine& segment) const {
    segment = CGeLine{};
    bool haveStart = false;
    for (int i = 0; i < 3; ++i) {
        const CTinPoint& a = *m_p[i];
        const CTinPoint& b = *m_p[(i + 1) % 3];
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
