// Surface charts: the data gridded and resampled, projected through the view
// angle and perspective, and painted back to front (walls, then the surface's
// cells sorted by depth, then contour lines and axes).
#include "charts/SurfaceChart.h"

#include <agg_path_storage.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "ColorBar.h"
#include "Grid.h"
#include "Text.h"

namespace charts {

namespace {

// The convex hull of points, counter-clockwise on the screen (monotone chain).
std::vector<PointD> ConvexHull(std::vector<PointD> pts) {
    std::sort(pts.begin(), pts.end(),
              [](const PointD& a, const PointD& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (pts.size() < 3) return pts;
    const auto cross = [](const PointD& o, const PointD& a, const PointD& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<PointD> hull(2 * pts.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxSteps = 400;
constexpr std::size_t kMaxSide = 2000;
constexpr int kScatterGrid = 21;

bool Valid(double v) { return std::isfinite(v) && v != NoValue; }

double CatmullRom(double p0, double p1, double p2, double p3, double t) {
    const double t2 = t * t, t3 = t2 * t;
    return 0.5 * (2 * p1 + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 + (-p0 + 3 * p1 - 3 * p2 + p3) * t3);
}

Color Shade(Color c, double f) {
    auto ch = [&](int s) { return Color(std::clamp(std::lround(((c >> s) & 0xFF) * f), 0L, 255L)) << s; };
    return (c & 0xFF000000) | ch(16) | ch(8) | ch(0);
}

}  // namespace

SurfaceChart::SurfaceChart(int width, int height, Color bg, Color edge, int raised)
    : BaseChart(width, height, bg, edge, raised) {
    xAxis_.id_ = "x";
    yAxis_.id_ = "y";
    zAxis_.id_ = "z";
    zAxis_.vertical_ = true;
    colorAxis_.vertical_ = true;
}

SurfaceChart::~SurfaceChart() = default;

void SurfaceChart::setPlotRegion(int cx, int cy, int width, int depth, int height) {
    cx_ = cx, cy_ = cy, w_ = std::clamp(width, 0, 16384), d_ = std::clamp(depth, 0, 16384),
    h_ = std::clamp(height, 0, 16384);
    invalidate();
}

void SurfaceChart::setViewAngle(double elevation, double rotation, double twist) {
    if (Valid(elevation) && Valid(rotation) && Valid(twist))
        elevation_ = elevation, rotation_ = rotation, twist_ = twist;
    invalidate();
}

void SurfaceChart::setPerspective(double perspective) {
    perspective_ = Valid(perspective) ? std::clamp(perspective, 0.0, 100.0) : 0;
    invalidate();
}

void SurfaceChart::setWallThickness(int x, int, int) {
    wallThickness_ = std::clamp(x, 0, 100);
    invalidate();
}

void SurfaceChart::setWallColor(Color x, Color y, Color z, Color) {
    wallColor_[0] = x, wallColor_[1] = y == DefaultColor ? x : y, wallColor_[2] = z == DefaultColor ? x : z;
    invalidate();
}

void SurfaceChart::setWallGrid(Color majorX, Color majorY, Color majorZ, Color, Color, Color) {
    wallGrid_[0] = majorX, wallGrid_[1] = majorY == DefaultColor ? majorX : majorY;
    wallGrid_[2] = majorZ == DefaultColor ? majorX : majorZ;
    invalidate();
}

void SurfaceChart::setWallVisibility(bool x, bool y, bool z) {
    wallVisible_[0] = x, wallVisible_[1] = y, wallVisible_[2] = z;
    invalidate();
}

void SurfaceChart::setData(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z) {
    x_ = x, y_ = y, z_ = z;
    invalidate();
}

void SurfaceChart::setInterpolation(int xSteps, int ySteps, bool smooth) {
    xSteps_ = std::clamp(xSteps, 0, kMaxSteps), ySteps_ = std::clamp(ySteps, 0, kMaxSteps), smooth_ = smooth;
    invalidate();
}

void SurfaceChart::setShadingMode(int mode, int wireWidth) {
    shading_ = mode, wireWidth_ = std::clamp(wireWidth, 0, 20);
    invalidate();
}
void SurfaceChart::setContourColor(Color major, Color) {
    contourMajor_ = major;
    invalidate();
}
void SurfaceChart::setSurfaceAxisGrid(Color majorX, Color, Color, Color) {
    surfaceGrid_ = majorX;
    invalidate();
}

ColorAxis* SurfaceChart::setColorAxis(int x, int y, int alignment, int length, int orientation) {
    colorAxis_.x_ = x, colorAxis_.y_ = y, colorAxis_.align_ = alignment;
    colorAxis_.length_ = std::clamp(length, 0, 16384), colorAxis_.orient_ = orientation;
    colorAxisShown_ = true;
    invalidate();
    return &colorAxis_;
}

void SurfaceChart::grid() {
    gxv_.clear(), gyv_.clear(), gz_.clear();
    std::vector<double> xs = x_, ys = y_, zs = z_;
    if (xs.size() > kMaxSide) xs.resize(kMaxSide);
    labelRows_ = false;
    if (ys.empty() && !xs.empty() && zs.size() >= xs.size() * 2) {
        // Rows without y values: 0, 1, ... (a label axis).
        const std::size_t rows = std::min(zs.size() / xs.size(), kMaxSide);
        for (std::size_t j = 0; j < rows; ++j) ys.push_back(double(j));
        labelRows_ = true;
    }
    if (ys.size() > kMaxSide) ys.resize(kMaxSide);
    if (xs.size() >= 2 && ys.size() >= 2 && zs.size() >= xs.size() * ys.size() &&
        !(xs.size() == ys.size() && ys.size() == zs.size())) {
        zs.resize(xs.size() * ys.size());
        gxv_ = xs, gyv_ = ys, gz_ = zs;
    } else {
        // Scattered points onto a grid over their extent, by inverse distance weighting.
        const std::size_t n = std::min({xs.size(), ys.size(), zs.size(), std::size_t(20000)});
        if (n < 3) return;
        const auto [xlo, xhi] = std::minmax_element(xs.begin(), xs.begin() + std::ptrdiff_t(n));
        const auto [ylo, yhi] = std::minmax_element(ys.begin(), ys.begin() + std::ptrdiff_t(n));
        for (int i = 0; i < kScatterGrid; ++i) gxv_.push_back(*xlo + (*xhi - *xlo) * i / (kScatterGrid - 1));
        for (int j = 0; j < kScatterGrid; ++j) gyv_.push_back(*ylo + (*yhi - *ylo) * j / (kScatterGrid - 1));
        for (double gy : gyv_)
            for (double gx : gxv_) {
                double sw = 0, sz = 0, exact = NAN;
                for (std::size_t k = 0; k < n; ++k) {
                    const double dx = gx - xs[k], dy = gy - ys[k], d2 = dx * dx + dy * dy;
                    if (d2 < 1e-18) {
                        exact = zs[k];
                        break;
                    }
                    const double w = 1 / (d2 * d2);
                    sw += w, sz += w * zs[k];
                }
                gz_.push_back(std::isnan(exact) ? sz / sw : exact);
            }
    }
    if (xSteps_ < 2 || ySteps_ < 2) return;
    // Resampling: on grid indices, a Catmull-Rom spline or straight lines.
    const int nx = int(gxv_.size()), ny = int(gyv_.size());
    auto at = [&](int i, int j) {
        return gz_[std::size_t(std::clamp(j, 0, ny - 1)) * std::size_t(nx) + std::size_t(std::clamp(i, 0, nx - 1))];
    };
    std::vector<double> rx, ry, rz;
    for (int i = 0; i < xSteps_; ++i) rx.push_back(gxv_.front() + (gxv_.back() - gxv_.front()) * i / (xSteps_ - 1));
    for (int j = 0; j < ySteps_; ++j) ry.push_back(gyv_.front() + (gyv_.back() - gyv_.front()) * j / (ySteps_ - 1));
    for (int j = 0; j < ySteps_; ++j) {
        const double fy = double(j) * (ny - 1) / (ySteps_ - 1);
        const int j0 = std::min(int(fy), ny - 2);
        const double ty = fy - j0;
        for (int i = 0; i < xSteps_; ++i) {
            const double fx = double(i) * (nx - 1) / (xSteps_ - 1);
            const int i0 = std::min(int(fx), nx - 2);
            const double tx = fx - i0;
            if (smooth_) {
                double col[4];
                for (int k = -1; k <= 2; ++k)
                    col[k + 1] =
                        CatmullRom(at(i0 - 1, j0 + k), at(i0, j0 + k), at(i0 + 1, j0 + k), at(i0 + 2, j0 + k), tx);
                rz.push_back(CatmullRom(col[0], col[1], col[2], col[3], ty));
            } else {
                rz.push_back((at(i0, j0) * (1 - tx) + at(i0 + 1, j0) * tx) * (1 - ty) +
                             (at(i0, j0 + 1) * (1 - tx) + at(i0 + 1, j0 + 1) * tx) * ty);
            }
        }
    }
    gxv_ = std::move(rx), gyv_ = std::move(ry), gz_ = std::move(rz);
}

void SurfaceChart::layoutContent() {
    grid();
    double zlo = INFINITY, zhi = -INFINITY;
    for (double v : gz_)
        if (Valid(v)) zlo = std::min(zlo, v), zhi = std::max(zhi, v);
    const bool any = !gxv_.empty();
    xAxis_.scale(any ? gxv_.front() : 0, any ? gxv_.back() : 1, w_, !labelRows_, *this);
    yAxis_.scale(any ? gyv_.front() : 0, any ? gyv_.back() : 1, d_, true, *this);
    // Labelled rows span the surface from the first row to the last.
    if (labelRows_ && yAxis_.isLabelAxis()) yAxis_.lo_ = gyv_.front(), yAxis_.hi_ = gyv_.back();
    if (any && gxv_.front() > 1e10 && gxv_.back() - gxv_.front() < 86400.0 * 4000) {
        // Date values (seconds from year 1): labels on whole days, as many
        // as the tick density allows.
        const double day = 86400, span = gxv_.back() - gxv_.front();
        const int density = xAxis_.density_ > 0 ? xAxis_.density_ : 60;
        const double step = std::max(1.0, std::ceil(span / day / std::max(1, w_ / density))) * day;
        xAxis_.ticks_.clear();
        xAxis_.tickTexts_.clear();
        for (double t = std::ceil(gxv_.front() / day) * day; t <= gxv_.back(); t += step) {
            xAxis_.ticks_.push_back(t);
            xAxis_.tickTexts_.push_back(formatValue(t, "{value|mmm dd}"));
        }
    }
    zAxis_.scale(zlo, zhi, h_, false, *this);
    colorAxis_.dataLo_ = zlo, colorAxis_.dataHi_ = zhi;
    colorAxis_.scale(zAxis_.lo_, zAxis_.hi_, colorAxis_.length_, true, *this);
}

SurfaceChart::Point3 SurfaceChart::toScreen(double u, double v, double w) const {
    const double X = u * w_, Y = v * d_, Z = w * h_;
    const double a = rotation_ * kPi / 180, e = elevation_ * kPi / 180;
    const double xr = X * std::cos(a) - Y * std::sin(a);
    const double yr = X * std::sin(a) + Y * std::cos(a);
    const double sy = Z * std::cos(e) + yr * std::sin(e);
    const double depth = yr * std::cos(e) - Z * std::sin(e);
    double f = 1;
    if (perspective_ > 0) {
        const double eye = std::max({w_, d_, h_, 1}) * 100.0 / perspective_ + std::max({w_, d_, h_, 1});
        f = eye / (eye + depth);
    }
    const double t = twist_ * kPi / 180;
    const double px = xr * f, py = sy * f;
    return {cx_ + px * std::cos(t) - py * std::sin(t), cy_ - (px * std::sin(t) + py * std::cos(t)), depth};
}

PointD SurfaceChart::project(double x, double y, double z) {
    ensureLayout();
    auto unit = [](const Axis& a, double v) { return a.hi_ != a.lo_ ? (v - a.lo_) / (a.hi_ - a.lo_) - 0.5 : 0; };
    const Point3 p = toScreen(unit(xAxis_, x), unit(yAxis_, y), unit(zAxis_, z));
    return {p.x, p.y};
}

double SurfaceChart::surfaceZ(double x, double y) {
    ensureLayout();
    if (gxv_.size() < 2 || gyv_.size() < 2) return NoValue;
    return GridBilinear(gxv_, gyv_, gz_, x, y);
}

void SurfaceChart::paintWalls(Canvas& canvas) {
    // The back walls: the sides of the box farther from the eye.
    const double uf = toScreen(0.5, 0, 0).z > toScreen(-0.5, 0, 0).z ? 0.5 : -0.5;
    const double vf = toScreen(0, 0.5, 0).z > toScreen(0, -0.5, 0).z ? 0.5 : -0.5;
    auto poly = [&](std::initializer_list<std::array<double, 3>> pts) {
        std::vector<PointD> out;
        for (const auto& p : pts) {
            const Point3 s = toScreen(p[0], p[1], p[2]);
            out.push_back({s.x, s.y});
        }
        return out;
    };
    auto unit = [](const Axis& a, double v) { return a.hi_ != a.lo_ ? (v - a.lo_) / (a.hi_ - a.lo_) - 0.5 : 0; };
    const Color border = 0x888888;
    // A wall is a slab wallThickness_ pixels thick: its outer face lies that
    // far out along the wall's outward normal as it shows on the screen. What
    // shows of the slab around the inner face (the hull of both faces less the
    // inner face) is filled in the wall's colour, a light grey for a wall
    // without one, and edged with the border colour.
    auto slab = [&](int k, const std::vector<PointD>& inner, const std::array<double, 3>& normal) {
        if (!wallVisible_[k] || wallThickness_ <= 0 || inner.size() < 3) return;
        const Point3 centre = toScreen(normal[0] * 0.5, normal[1] * 0.5, normal[2] * 0.5);
        const Point3 out = toScreen(normal[0], normal[1], normal[2]);
        const double len = std::hypot(out.x - centre.x, out.y - centre.y);
        if (len < 1e-9) return;
        const double ox = (out.x - centre.x) / len * wallThickness_, oy = (out.y - centre.y) / len * wallThickness_;
        std::vector<PointD> points = inner;
        for (const PointD& p : inner) points.push_back({p.x + ox, p.y + oy});
        const std::vector<PointD> hull = ConvexHull(points);
        const Color fill = wallColor_[k] == DefaultColor || wallColor_[k] == Transparent ? 0xE0E0E0 : wallColor_[k];
        agg::path_storage path;
        for (const std::vector<PointD>* ring : {&hull, &inner}) {
            path.move_to((*ring)[0].x, (*ring)[0].y);
            for (std::size_t i = 1; i < ring->size(); ++i) path.line_to((*ring)[i].x, (*ring)[i].y);
            path.close_polygon();
        }
        agg::rasterizer_scanline_aa<>& ras = canvas.rasterizer();
        ras.filling_rule(agg::fill_even_odd);
        ras.add_path(path);
        canvas.fill(fill);
        ras.filling_rule(agg::fill_non_zero);
        canvas.strokePolyline(hull, true, border, 1);
    };
    auto wall = [&](int k, const std::vector<PointD>& outline, const std::array<double, 3>& normal) {
        if (!wallVisible_[k]) return;
        slab(k, outline, normal);
        canvas.fillPolygon(outline, wallColor_[k] == DefaultColor ? Transparent : wallColor_[k]);
        canvas.strokePolyline(outline, true, border, 1);
    };
    const Color g0 = wallGrid_[0] == DefaultColor ? 0xCCCCCC : wallGrid_[0];
    // Floor (x-y), the wall at u = uf (y-z) and the wall at v = vf (x-z).
    wall(0, poly({{-0.5, -0.5, -0.5}, {0.5, -0.5, -0.5}, {0.5, 0.5, -0.5}, {-0.5, 0.5, -0.5}}), {0, 0, -1});
    if (wallVisible_[0]) {
        for (double t : xAxis_.ticks_) {
            const double u = unit(xAxis_, t);
            canvas.strokePolyline(poly({{u, -0.5, -0.5}, {u, 0.5, -0.5}}), false, g0, 1);
        }
        for (double t : yAxis_.ticks_) {
            const double v = unit(yAxis_, t);
            canvas.strokePolyline(poly({{-0.5, v, -0.5}, {0.5, v, -0.5}}), false, g0, 1);
        }
    }
    wall(1, poly({{uf, -0.5, -0.5}, {uf, 0.5, -0.5}, {uf, 0.5, 0.5}, {uf, -0.5, 0.5}}), {2 * uf, 0, 0});
    wall(2, poly({{-0.5, vf, -0.5}, {0.5, vf, -0.5}, {0.5, vf, 0.5}, {-0.5, vf, 0.5}}), {0, 2 * vf, 0});
    const Color g1 = wallGrid_[1] == DefaultColor ? 0xCCCCCC : wallGrid_[1];
    for (double t : zAxis_.ticks_) {
        const double w = unit(zAxis_, t);
        if (wallVisible_[1]) canvas.strokePolyline(poly({{uf, -0.5, w}, {uf, 0.5, w}}), false, g1, 1);
        if (wallVisible_[2]) canvas.strokePolyline(poly({{-0.5, vf, w}, {0.5, vf, w}}), false, g1, 1);
    }
}

void SurfaceChart::paintSurface(Canvas& canvas) {
    const std::size_t nx = gxv_.size(), ny = gyv_.size();
    if (nx < 2 || ny < 2) return;
    auto unit = [](const Axis& a, double v) { return a.hi_ != a.lo_ ? (v - a.lo_) / (a.hi_ - a.lo_) - 0.5 : 0; };
    std::vector<Point3> s(nx * ny);
    for (std::size_t j = 0; j < ny; ++j)
        for (std::size_t i = 0; i < nx; ++i) {
            const double z = gz_[j * nx + i];
            s[j * nx + i] =
                toScreen(unit(xAxis_, gxv_[i]), unit(yAxis_, gyv_[j]), unit(zAxis_, Valid(z) ? z : zAxis_.lo_));
        }
    struct Cell {
        std::size_t i, j;
        double depth;
    };
    std::vector<Cell> cells;
    cells.reserve((nx - 1) * (ny - 1));
    for (std::size_t j = 0; j + 1 < ny; ++j)
        for (std::size_t i = 0; i + 1 < nx; ++i) {
            const double d = s[j * nx + i].z + s[j * nx + i + 1].z + s[(j + 1) * nx + i].z + s[(j + 1) * nx + i + 1].z;
            cells.push_back({i, j, d});
        }
    std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.depth > b.depth; });
    for (const Cell& c : cells) {
        const std::size_t k[4] = {c.j * nx + c.i, c.j * nx + c.i + 1, (c.j + 1) * nx + c.i + 1, (c.j + 1) * nx + c.i};
        std::vector<PointD> quad;
        double zsum = 0;
        for (std::size_t q : k) {
            quad.push_back({s[q].x, s[q].y});
            zsum += gz_[q];
        }
        const Color base = colors().resolve(colorAxis_.colorOf(zsum / 4), Transparent);
        if (shading_ == 3 || shading_ == 4) {
            const Color wire = base;
            canvas.strokePolyline(quad, true, wire, wireWidth_);
            if (shading_ == 3) canvas.line(quad[0].x, quad[0].y, quad[2].x, quad[2].y, wire, wireWidth_);
            continue;
        }
        // Light from the eye: the cell's tilt towards the screen shades it.
        const double ax = quad[2].x - quad[0].x, ay = quad[2].y - quad[0].y;
        const double bx = quad[3].x - quad[1].x, by = quad[3].y - quad[1].y;
        const double area = std::fabs(ax * by - ay * bx) / 2;
        const double full = std::max(1e-9, (double(w_) / (nx - 1)) * (double(d_) / (ny - 1)));
        const double f = 0.7 + 0.3 * std::clamp(area / full, 0.0, 1.0);
        canvas.fillPolygon(quad, Shade(base, f));
        canvas.strokePolyline(quad, true, Shade(base, f * 0.97), 0.6);
        if (surfaceGrid_ != DefaultColor && surfaceGrid_ != Transparent) {
            // The axes' grid on the surface: where a tick's line crosses the cell.
            auto between = [&](std::size_t p, std::size_t q, double t) {
                return PointD{s[p].x + (s[q].x - s[p].x) * t, s[p].y + (s[q].y - s[p].y) * t};
            };
            // Lines of an axis' ticks between the values v0 and v1 at the cell's
            // two edges from p0 to p1 and from q0 to q1.
            auto ticks = [&](const Axis& axis, double v0, double v1, std::size_t p0, std::size_t p1, std::size_t q0,
                             std::size_t q1) {
                for (double t : axis.ticks_) {
                    if (t < std::min(v0, v1) || t >= std::max(v0, v1) || v0 == v1) continue;
                    const double f = (t - v0) / (v1 - v0);
                    const PointD a = between(p0, p1, f), b = between(q0, q1, f);
                    canvas.line(a.x, a.y, b.x, b.y, surfaceGrid_);
                }
            };
            ticks(xAxis_, gxv_[c.i], gxv_[c.i + 1], k[0], k[1], k[3], k[2]);
            ticks(yAxis_, gyv_[c.j], gyv_[c.j + 1], k[0], k[3], k[1], k[2]);
        }
        if (contourMajor_ != DefaultColor && contourMajor_ != Transparent) {
            // Contour lines: where the cell's edges cross a z tick.
            for (double lv : zAxis_.ticks_) {
                std::vector<PointD> cross;
                for (int e = 0; e < 4; ++e) {
                    const std::size_t p = k[e], q = k[(e + 1) % 4];
                    const double za = gz_[p], zb = gz_[q];
                    if ((za < lv) != (zb < lv)) {
                        const double t = (lv - za) / (zb - za);
                        cross.push_back({s[p].x + (s[q].x - s[p].x) * t, s[p].y + (s[q].y - s[p].y) * t});
                    }
                }
                if (cross.size() >= 2) canvas.line(cross[0].x, cross[0].y, cross[1].x, cross[1].y, contourMajor_);
            }
        }
    }
}

void SurfaceChart::paintAxes(Canvas& canvas) {
    auto unit = [](const Axis& a, double v) { return a.hi_ != a.lo_ ? (v - a.lo_) / (a.hi_ - a.lo_) - 0.5 : 0; };
    // Labels along the floor's near edges and the left vertical edge, pushed
    // away from the box's centre.
    const double un = toScreen(0.5, 0, 0).z > toScreen(-0.5, 0, 0).z ? -0.5 : 0.5;
    const double vn = toScreen(0, 0.5, 0).z > toScreen(0, -0.5, 0).z ? -0.5 : 0.5;
    const Point3 centre = toScreen(0, 0, -0.5);
    // Each label is laid out first and drawn only where it keeps clear of
    // those drawn before it (the floor's x and y labels, then z): where two
    // axes meet at a corner, their end labels would stand on one another.
    tickLabels_.clear();
    auto place = [&](const Axis& a, int axis, const std::string& text, double x, double y, int alignment) {
        LaidOutText t(text, TextStyle{a.labelFont_, a.labelSize_, a.labelColor_});
        double dx = 0, dy = 0;
        AlignOffset(alignment, t.width(), t.height(), &dx, &dy);
        const TickLabel box{axis, text, x - dx, y - dy, x - dx + t.width(), y - dy + t.height()};
        constexpr double kGap = 2;
        for (const TickLabel& o : tickLabels_)
            if (box.left < o.right + kGap && o.left < box.right + kGap && box.top < o.bottom + kGap &&
                o.top < box.bottom + kGap)
                return;
        tickLabels_.push_back(box);
        t.draw(canvas, x, y, alignment);
    };
    auto label = [&](const Axis& a, int axis, const std::string& text, const Point3& p, double push) {
        double dx = p.x - centre.x, dy = p.y - centre.y;
        const double len = std::max(1e-9, std::hypot(dx, dy));
        dx = dx / len * push, dy = dy / len * push;
        place(a, axis, text, p.x + dx, p.y + dy, Center);
    };
    for (std::size_t i = 0; i < xAxis_.ticks_.size(); ++i)
        label(xAxis_, 0, xAxis_.tickTexts_[i], toScreen(unit(xAxis_, xAxis_.ticks_[i]), vn, -0.5), 14);
    for (std::size_t i = 0; i < yAxis_.ticks_.size(); ++i)
        label(yAxis_, 1, yAxis_.tickTexts_[i], toScreen(un, unit(yAxis_, yAxis_.ticks_[i]), -0.5), 14);
    // z labels at the vertical edge farthest left on screen.
    double bestX = INFINITY, eu = -0.5, ev = -0.5;
    for (double u : {-0.5, 0.5})
        for (double v : {-0.5, 0.5}) {
            const double x = toScreen(u, v, 0).x;
            if (x < bestX) bestX = x, eu = u, ev = v;
        }
    for (std::size_t i = 0; i < zAxis_.ticks_.size(); ++i) {
        const Point3 p = toScreen(eu, ev, unit(zAxis_, zAxis_.ticks_[i]));
        place(zAxis_, 2, zAxis_.tickTexts_[i], p.x - 6, p.y, Right);
    }
    auto title = [&](Axis& a, const Point3& p, double push, double angle) {
        if (a.title_.text().empty()) return;
        double dx = p.x - centre.x, dy = p.y - centre.y;
        const double len = std::max(1e-9, std::hypot(dx, dy));
        LaidOutText t(a.title_.text(), TextStyle{a.title_.font(), a.title_.fontSize(), a.title_.fontColor()});
        t.draw(canvas, p.x + dx / len * push, p.y + dy / len * push, Center, angle);
    };
    title(xAxis_, toScreen(0, vn, -0.5), 40, 0);
    title(yAxis_, toScreen(un, 0, -0.5), 40, 0);
    const Point3 zt = toScreen(eu, ev, 0);
    if (!zAxis_.title_.text().empty()) {
        LaidOutText t(zAxis_.title_.text(),
                      TextStyle{zAxis_.title_.font(), zAxis_.title_.fontSize(), zAxis_.title_.fontColor()});
        t.draw(canvas, zt.x - 40, zt.y, Center, 90);
    }
}

void SurfaceChart::paintContent(Canvas& canvas) {
    paintWalls(canvas);
    paintSurface(canvas);
    paintAxes(canvas);
    if (colorAxisShown_) PaintColorAxis(canvas, colorAxis_, colors());
}

std::string SurfaceChart::contentMetrics() const {
    return "plot " + std::to_string(cx_ - w_ / 2) + " " + std::to_string(cy_ - h_ / 2) + " " + std::to_string(w_) +
           " " + std::to_string(h_) + "\n";
}

}  // namespace charts
