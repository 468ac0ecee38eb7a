// SectionModel's outline builders: the raw vertices of each shape from the
// section's dimension symbols, their fit into the icon box, and the closed
// contours with the fillet of every rounded corner.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "tools/browser/SectionModel.h"

namespace {

// Turns a section's symbol values into closed contours that can be drawn in an icon. BuildOutline
// picks a builder by catalogue and family; the builder lists raw vertices measured from 0, has
// FitOutlineExtents scale and shift them in place, and stores contours made from the fitted
// vertices. That order matters, because the radii are multiplied by the viewScale that the fit
// sets. A rounded corner is stored as two tangent points with the corner and its CornerArc between
// them, which ExpandOutline later replaces with points along the arc. When the fit fails, the
// contours are emptied.
struct ContourPoint {
    float x, y;
    // A zero radius marks a plain point, which ExpandOutline copies as it stands; with a positive
    // radius the arc's points take the place of the point itself.
    CornerArc arc;
};
using Contour = std::vector<ContourPoint>;

// One entry of a ring of raw vertices: a plain vertex, or a rounded one that
// becomes its in-point, the corner itself and its out-point, the tangent
// points `tangent` away from the corner along the contour's edges.
struct RingVertex {
    int vertex;
    bool rounded = false;
    CornerArc arc = {};
    float tangent = 0;
};

RingVertex Plain(int vertex) { return {vertex}; }

// The sign of turnAngle and the quadrant together fix the direction in which ExpandOutline walks
// the arc, so a ring listed the other way round needs the opposite sign.
RingVertex Rounded(int vertex, float radius, float turnAngle, int quadrant, int steps, float tangent) {
    return {vertex, true, {radius, turnAngle, static_cast<float>(quadrant), static_cast<float>(steps)}, tangent};
}

// The contour points of a ring over the fitted raw vertices.
Contour Ring(const SectionModel& m, std::initializer_list<RingVertex> ring) {
    const std::vector<RingVertex> v(ring);
    const std::size_t n = v.size();
    Contour points;
    const auto at = [&m](int k) {
        return std::pair{m.rawX[static_cast<std::size_t>(k)], m.rawY[static_cast<std::size_t>(k)]};
    };
    // Pk + length * (unit vector from Pk towards Pj).
    const auto towards = [&at](int k, int j, float length) {
        const auto [x, y] = at(k);
        const auto [jx, jy] = at(j);
        const double dx = jx - x, dy = jy - y, d = std::hypot(dx, dy);
        // Coinciding vertices have no direction; returning the vertex itself avoids 0 / 0, which
        // would put NaN into the contour.
        if (d == 0) return std::pair{x, y};
        return std::pair{static_cast<float>(x + length * dx / d), static_cast<float>(y + length * dy / d)};
    };
    for (std::size_t i = 0; i < n; ++i) {
        const RingVertex& r = v[i];
        const auto [x, y] = at(r.vertex);
        if (!r.rounded) {
            points.push_back({x, y, {}});
            continue;
        }
        // The ring is closed, and adding n first keeps the unsigned index from wrapping: with n =
        // 12 and i = 0 the predecessor is entry 11.
        const auto [inX, inY] = towards(r.vertex, v[(i + n - 1) % n].vertex, r.tangent);
        const auto [outX, outY] = towards(r.vertex, v[(i + 1) % n].vertex, r.tangent);
        points.push_back({inX, inY, {}});
        points.push_back({x, y, r.arc});
        points.push_back({outX, outY, {}});
    }
    return points;
}

// The contour arrays run in parallel, one slot per contour and in it one entry per point, so all
// of them are rebuilt together. ExpandOutline looks at contourCorners only when arcs is true.
void SetContours(SectionModel& m, const std::vector<Contour>& contours, bool arcs) {
    m.contourCount = static_cast<int32_t>(contours.size());
    m.contourPointCounts.assign(contours.size(), 0);
    m.contourX.assign(contours.size(), {});
    m.contourY.assign(contours.size(), {});
    m.contourCorners.assign(contours.size(), {});
    for (std::size_t c = 0; c < contours.size(); ++c) {
        m.contourPointCounts[c] = static_cast<int32_t>(contours[c].size());
        for (const ContourPoint& p : contours[c]) {
            m.contourX[c].push_back(p.x);
            m.contourY[c].push_back(p.y);
            m.contourCorners[c].push_back(p.arc);
        }
    }
    m.hasCornerArcs = arcs;
}

// Raw vertices from x, y pairs.
void SetRawVertices(SectionModel& m, const std::vector<float>& xy) {
    m.rawPointCount = static_cast<int32_t>(xy.size() / 2);
    m.rawX.clear();
    m.rawY.clear();
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
        m.rawX.push_back(xy[i]);
        m.rawY.push_back(xy[i + 1]);
    }
}

// A contour of plain points at the fitted raw vertices.
Contour Plains(const SectionModel& m, std::initializer_list<int> vertices) {
    Contour c;
    for (int k : vertices) c.push_back({m.rawX[static_cast<std::size_t>(k)], m.rawY[static_cast<std::size_t>(k)], {}});
    return c;
}

// The section has no outline: no contour to expand or draw.
void ClearOutline(SectionModel& m) { SetContours(m, {}, m.hasCornerArcs); }

// Sloped flanges: the factor that turns a tangent distance into the fillet
// radius, tan(45 - lambda / 2), and the tangent length of a radius.
struct Slope {
    double lambda;
    float v;
    float degrees;  // 90 - lambda in degrees: the arcs' sweep
    // The edges meet at 90 + lambda degrees, and the circle touches them at radius / tan(half that
    // angle) from the corner. ExpandOutline derives the same distance from the sweep, so the arc
    // ends on the tangent points.
    float Tangent(float radius) const {
        return static_cast<float>(radius / std::tan((std::numbers::pi / 2 + lambda) / 2));
    }
};

Slope SlopeOf(const SectionModel& m, double lambda) {
    // The expression reduces to (1 - sin lambda) / cos lambda. It is 1 for parallel flanges; for a
    // slope of 1 in 6, lambda is about 9.46 degrees, v about 0.847 and the sweep about 80.5
    // degrees.
    const double v = std::cos(lambda) - std::tan(lambda) + std::tan(lambda) * std::sin(lambda);
    return {lambda, static_cast<float>(v), static_cast<float>(90 - lambda * 180 / m.pi)};
}

// The rounded corners of a shape with flanges, sloped by lambda (0 for
// parallel flanges): tips of tipFactor x the tip thickness and web fillets
// from the flange root to k, their tangent points that far from the corners.
struct FlangeCorners {
    Slope slope;
    float tip, fillet;
    RingVertex Tip(int vertex, int quadrant) const {
        return Rounded(vertex, tip, slope.degrees, quadrant, 4, slope.Tangent(tip));
    }
    RingVertex Fillet(int vertex, int quadrant) const {
        return Rounded(vertex, fillet, -slope.degrees, quadrant, 8, slope.Tangent(fillet));
    }
};

FlangeCorners FlangeCornersOf(const SectionModel& m, double lambda, float tTip, float tRoot, float tipFactor) {
    const Slope slope = SlopeOf(m, lambda);
    const float k = m.symbolValues[kSymbolK];
    // The division by v cancels in Slope::Tangent, so the tangent points lie the scaled tip
    // distance and the scaled k - tRoot from their corners. With lambda 0, both thicknesses 20, k
    // = 40, tipFactor 0.2 and viewScale 0.2 the radii are 0.8 and 4.
    return {slope, tipFactor * tTip * m.viewScale / slope.v, (k - tRoot) * m.viewScale / slope.v};
}

// The slope of AISC tapered flanges: 1 in 6.
const double kAiscFlangeSlope = std::atan(1.0 / 6.0);

bool IsAisc(int standard) { return standard == 0 || standard == 1 || standard == 36 || standard == 37; }

float Sym(const SectionModel& m, SectionPropertySymbol s) { return m.symbolValues[s]; }

// The W and S shapes: two flanges of width bft joined by a centred web, the
// flanges t_tip thick at their tips and t_root at the web.
void BuildWShape(SectionModel& m, double lambda, float tTip, float tRoot, float tipFactor) {
    const float d = Sym(m, kSymbolD), bf = Sym(m, kSymbolBft), tw = Sym(m, kSymbolTw);
    const float l = bf / 2 - tw / 2, r = bf / 2 + tw / 2;
    // Vertex 0 is the top left corner, 1 to 6 go down the right side and 7 to 11 back up the left.
    // The ring below names vertices by these positions, and BuildWelded relies on the same order.
    SetRawVertices(m, {0,  d, bf, d, bf, d - tTip, r, d - tRoot, r, tRoot,     bf, tTip,
                       bf, 0, 0,  0, 0,  tTip,     l, tRoot,     l, d - tRoot, 0,  d - tTip});
    if (!m.FitOutlineExtents()) return ClearOutline(m);
    const FlangeCorners c = FlangeCornersOf(m, lambda, tTip, tRoot, tipFactor);
    // The quadrants fit the drawing after flipY has reversed y. Vertex 2 at (bf, d - tTip) then
    // has its flange to the left and at smaller y, which is quadrant 1, where ExpandOutline
    // subtracts in both x and y.
    SetContours(m,
                {Ring(m, {Plain(0), Plain(1), c.Tip(2, 1), c.Fillet(3, 3), c.Fillet(4, 2), c.Tip(5, 4), Plain(6),
                          Plain(7), c.Tip(8, 3), c.Fillet(9, 1), c.Fillet(10, 4), c.Tip(11, 2)})},
                true);
}

// Channels: web on the left, flanges open to the right.
void BuildChannel(SectionModel& m, double lambda, float tTip, float tRoot) {
    const float d = Sym(m, kSymbolD), bf = Sym(m, kSymbolBft), tw = Sym(m, kSymbolTw);
    // The back of the web is the straight closing edge from 7 to 0. Vertices 2 and 5 are the
    // flange tips, 3 and 4 the roots at the web face.
    SetRawVertices(m, {0, d, bf, d, bf, d - tTip, tw, d - tRoot, tw, tRoot, bf, tTip, bf, 0, 0, 0});
    if (!m.FitOutlineExtents()) return ClearOutline(m);
    const FlangeCorners c = FlangeCornersOf(m, lambda, tTip, tRoot, 0.25f);
    SetContours(
        m,
        {Ring(m, {Plain(0), Plain(1), c.Tip(2, 1), c.Fillet(3, 3), c.Fillet(4, 2), c.Tip(5, 4), Plain(6), Plain(7)})},
        true);
}

// Tees: stem up, flange along the bottom.
void BuildTee(SectionModel& m, double lambda, float tTip, float tRoot) {
    const float d = Sym(m, kSymbolD), bf = Sym(m, kSymbolBft), tw = Sym(m, kSymbolTw);
    const float l = bf / 2 - tw / 2, r = bf / 2 + tw / 2;
    // The flange lies at raw y = 0, so a set flipY moves it to the large y of the fitted outline.
    // Vertices 2 and 7 are the roots, 3 and 6 the tips.
    SetRawVertices(m, {l, d, r, d, r, tRoot, bf, tTip, bf, 0, 0, 0, 0, tTip, l, tRoot});
    if (!m.FitOutlineExtents()) return ClearOutline(m);
    const FlangeCorners c = FlangeCornersOf(m, lambda, tTip, tRoot, 0.25f);
    SetContours(
        m,
        {Ring(m, {Plain(0), Plain(1), c.Fillet(2, 2), c.Tip(3, 4), Plain(4), Plain(5), c.Tip(6, 3), c.Fillet(7, 1)})},
        true);
}

// The welded wide flange and the welded reduced flange: the W shape's twelve
// vertices given, plus the outer corners of the four weld triangles with leg
// k - tft; flanges, web and welds are separate plain contours.
void BuildWelded(SectionModel& m, std::initializer_list<float> shape) {
    // The leg e is measured from the flange face; k equal to tft makes it 0 and shrinks each weld
    // triangle to its corner.
    const float tft = Sym(m, kSymbolTft), e = Sym(m, kSymbolK) - tft;
    std::vector<float> xy(shape);
    const auto x = [&xy](int k) { return xy[static_cast<std::size_t>(2 * k)]; };
    const auto y = [&xy](int k) { return xy[static_cast<std::size_t>(2 * k + 1)]; };
    // Two outer corners per weld, appended as vertices 12 to 19: web corner 3 gets 12 along the
    // flange and 13 along the web, and corners 4, 9 and 10 own the next three pairs. The offsets
    // hold only if shape keeps BuildWShape's vertex order.
    const float welds[] = {x(3) + e, y(3), x(3), y(3) - e, x(4),  y(4) + e,  x(4) + e,  y(4),
                           x(9) - e, y(9), x(9), y(9) + e, x(10), y(10) - e, x(10) - e, y(10)};
    xy.insert(xy.end(), std::begin(welds), std::end(welds));
    SetRawVertices(m, xy);
    if (!m.FitOutlineExtents()) return ClearOutline(m);
    SetContours(m,
                {Plains(m, {0, 1, 2, 11}), Plains(m, {3, 4, 9, 10}), Plains(m, {8, 5, 6, 7}), Plains(m, {12, 3, 13}),
                 Plains(m, {14, 4, 15}), Plains(m, {16, 9, 17}), Plains(m, {18, 10, 19})},
                false);
}

}  // namespace

// The two catalogue groups number their families differently: family 2 builds a W outline in the
// first and an S outline in the second. A code or family outside both ranges changes nothing, and
// contours already stored stay.
void SectionModel::BuildOutline() {
    const int f = familyIndex;
    if ((standardCode == 33 || standardCode > 37) && f >= 0 && f <= 20) {
        switch (f) {
        case 0:
        case 2:
        case 3:
        case 14: return BuildWOutline();
        case 1: return BuildSOutline();
        case 4: return BuildWwfOutline();
        case 5: return BuildSlopedChannelOutline();
        case 6: return BuildChannelOutline();
        case 7: return BuildAngleOutline();
        case 8: return BuildTeeOutline();
        case 9: return BuildWwtOutline();
        case 10:
        case 11:
        case 12: return BuildDoubleAngleOutline();
        case 13: return BuildWrfOutline();
        case 17:
        case 20: return BuildRoundHssOutline();
        default: return BuildRectHssOutline();
        }
    }
    if (IsAisc(standardCode) && f >= 0 && f <= 13) {
        switch (f) {
        case 0:
        case 1:
        case 3: return BuildWOutline();
        case 2: return BuildSOutline();
        case 4:
        case 5: return BuildChannelOutline();
        case 6: return BuildAngleOutline();
        case 7:
        case 8: return BuildTeeOutline();
        case 9: return BuildStOutline();
        case 10: return BuildDoubleAngleOutline();
        case 11: return BuildRectHssOutline();
        default: return BuildRoundHssOutline();
        }
    }
}

// Works on the raw vertices in place, so each SetRawVertices allows one call; a second would scale
// the fitted values again. The checks come before any change, so false leaves the vertices
// unfitted and the callers clear the outline.
bool SectionModel::FitOutlineExtents() {
    // Only the maxima are measured, so builders have to place the section's smallest x and y at 0.
    float xmax = 0, ymax = 0;
    for (int i = 0; i < rawPointCount; ++i) {
        const float x = rawX[static_cast<std::size_t>(i)], y = rawY[static_cast<std::size_t>(i)];
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        xmax = std::max(xmax, x);
        ymax = std::max(ymax, y);
    }
    // Scaling a section without width or depth into the box would divide by 0.
    if (xmax <= 0 || ymax <= 0) return false;
    if (fitToIconBox) {
        // The 8 leaves a margin of 4 on each side along the tighter axis, and the offsets centre
        // the section. In a 68 x 68 box a section 150 wide and 300 deep gets min(60 / 150, 60 /
        // 300) = 0.2 and the offsets 34 - 15 = 19 and 34 - 30 = 4.
        viewScale = std::min((iconWidth - 8) / xmax, (iconHeight - 8) / ymax);
        viewOffsetX = iconWidth / 2.0f - viewScale * xmax / 2;
        viewOffsetY = iconHeight / 2.0f - viewScale * ymax / 2;
    } else {
        viewScale = 1;
        viewOffsetX = viewOffsetY = 0;
    }
    for (int i = 0; i < rawPointCount; ++i) {
        float& x = rawX[static_cast<std::size_t>(i)];
        float& y = rawY[static_cast<std::size_t>(i)];
        // The flip uses the unscaled ymax and so has to come before the scaling.
        if (flipY) y = ymax - y;
        x = viewScale * x + viewOffsetX;
        y = viewScale * y + viewOffsetY;
    }
    return true;
}

void SectionModel::BuildWOutline() {
    const float tft = Sym(*this, kSymbolTft);
    BuildWShape(*this, 0, tft, tft, 0.2f);
}

void SectionModel::BuildSOutline() {
    const float bf = Sym(*this, kSymbolBft), tw = Sym(*this, kSymbolTw);
    if (IsAisc(standardCode)) {
        // Takes tft as the thickness halfway along the overhang; half an overhang at 1 in 6
        // changes it by overhang / 12. With bf = 6 and tw = 0.6 that is 2.7 / 12 = 0.225, so tft =
        // 0.6 becomes 0.375 at the tip and 0.825 at the web.
        const float tft = Sym(*this, kSymbolTft), m = (bf / 2 - tw / 2) / 12;
        return BuildWShape(*this, kAiscFlangeSlope, tft - m, tft + m, 0.25f);
    }
    const float t1 = Sym(*this, kSymbolT1), t2 = Sym(*this, kSymbolT2);
    BuildWShape(*this, std::atan2(t2 - t1, (bf - tw) / 2), t1, t2, 0.25f);
}

void SectionModel::BuildChannelOutline() {
    // A channel has a single overhang of bf - tw, so nothing is halved: bf = 3.5 and tw = 0.5 give
    // 0.25.
    const float tft = Sym(*this, kSymbolTft), m = (Sym(*this, kSymbolBft) - Sym(*this, kSymbolTw)) / 12;
    BuildChannel(*this, kAiscFlangeSlope, tft - m, tft + m);
}

void SectionModel::BuildSlopedChannelOutline() {
    const float t1 = Sym(*this, kSymbolT1), t2 = Sym(*this, kSymbolT2);
    BuildChannel(*this, std::atan2(t2 - t1, Sym(*this, kSymbolBft) - Sym(*this, kSymbolTw)), t1, t2);
}

void SectionModel::BuildAngleOutline() {
    const float d = Sym(*this, kSymbolD), b = Sym(*this, kSymbolBfb), t = Sym(*this, kSymbolTangle);
    const float k = Sym(*this, kSymbolK);
    SetRawVertices(*this, {0, d, b, d, b, d - t, t, d - t, t, 0, 0, 0});
    if (!FitOutlineExtents()) return ClearOutline(*this);
    // At a right angle the tangent length equals the radius, so the same value is passed for both
    // below.
    const float tip = 0.5f * t * viewScale, fillet = (k - t) * viewScale;
    SetContours(*this,
                {Ring(*this, {Plain(0), Plain(1), Rounded(2, tip, 90, 1, 4, tip), Rounded(3, fillet, -90, 3, 8, fillet),
                              Rounded(4, tip, 90, 1, 4, tip), Plain(5)})},
                true);
}

void SectionModel::BuildDoubleAngleOutline() {
    const float d = Sym(*this, kSymbolD), b = Sym(*this, kSymbolBfb), t = Sym(*this, kSymbolTangle);
    const float k = Sym(*this, kSymbolK);
    // The gap between the two backs, in the section's own units. With b = 4, t = 0.5 and g = 0.5
    // the upright legs span 3.5 to 4 and 4.5 to 5 of a total width of 8.5.
    const float g = standardCode == 0 || standardCode == 1 ? 0.5f : 12.0f;
    SetRawVertices(*this, {b + g, d, b + g + t, d, b + g + t, t, 2 * b + g, t, 2 * b + g, 0, b + g, 0,
                           b,     d, b - t,     d, b - t,     t, 0,         t, 0,         0, b,     0});
    if (!FitOutlineExtents()) return ClearOutline(*this);
    const float tip = 0.5f * t * viewScale, fillet = (k - t) * viewScale;
    // The left angle mirrors the right one and is listed anticlockwise, so its sweeps have the
    // opposite signs: -90 at the tips and 90 at the fillet.
    SetContours(*this,
                {Ring(*this, {Plain(0), Rounded(1, tip, 90, 4, 4, tip), Rounded(2, fillet, -90, 2, 8, fillet),
                              Rounded(3, tip, 90, 4, 4, tip), Plain(4), Plain(5)}),
                 Ring(*this, {Plain(6), Rounded(7, tip, -90, 3, 4, tip), Rounded(8, fillet, 90, 1, 8, fillet),
                              Rounded(9, tip, -90, 3, 4, tip), Plain(10), Plain(11)})},
                true);
}

void SectionModel::BuildTeeOutline() {
    const float tft = Sym(*this, kSymbolTft);
    BuildTee(*this, 0, tft, tft);
}

void SectionModel::BuildStOutline() {
    const float tft = Sym(*this, kSymbolTft), m = (Sym(*this, kSymbolBft) / 2 - Sym(*this, kSymbolTw) / 2) / 12;
    BuildTee(*this, kAiscFlangeSlope, tft - m, tft + m);
}

void SectionModel::BuildWwtOutline() {
    const float d = Sym(*this, kSymbolD), bf = Sym(*this, kSymbolBft), tft = Sym(*this, kSymbolTft);
    const float tw = Sym(*this, kSymbolTw), k = Sym(*this, kSymbolK), e = k - tft;
    const float l = bf / 2 - tw / 2, r = bf / 2 + tw / 2;
    // Vertices 0 to 7 follow BuildTee's order with a flat flange; 8 to 11 are the outer weld
    // corners, at height k on the stem and e away from it on the flange.
    SetRawVertices(*this,
                   {l, d, r, d, r, tft, bf, tft, bf, 0, 0, 0, 0, tft, l, tft, r, k, r + e, tft, l - e, tft, l, k});
    if (!FitOutlineExtents()) return ClearOutline(*this);
    SetContours(*this,
                {Plains(*this, {0, 1, 2, 7}), Plains(*this, {6, 3, 4, 5}), Plains(*this, {8, 2, 9}),
                 Plains(*this, {10, 7, 11})},
                false);
}

void SectionModel::BuildWwfOutline() {
    const float d = Sym(*this, kSymbolD), bf = Sym(*this, kSymbolBft), tft = Sym(*this, kSymbolTft);
    const float tw = Sym(*this, kSymbolTw);
    const float l = bf / 2 - tw / 2, r = bf / 2 + tw / 2;
    BuildWelded(*this, {0,  d, bf, d, bf, d - tft, r, d - tft, r, tft,     bf, tft,
                        bf, 0, 0,  0, 0,  tft,     l, tft,     l, d - tft, 0,  d - tft});
}

void SectionModel::BuildWrfOutline() {
    const float d = Sym(*this, kSymbolD), bt = Sym(*this, kSymbolBft), bb = Sym(*this, kSymbolBfb);
    const float tft = Sym(*this, kSymbolTft), tw = Sym(*this, kSymbolTw);
    // The web and the bft flange are centred on the bfb flange, whose left end is at 0. The fit
    // measures from 0, so bft must not exceed bfb or c - bt / 2 falls below it.
    const float c = bb / 2, l = c - tw / 2, r = c + tw / 2;
    BuildWelded(*this,
                {0,          d, bb,         d, bb,         d - tft, r, d - tft, r, tft,     c + bt / 2, tft,
                 c + bt / 2, 0, c - bt / 2, 0, c - bt / 2, tft,     l, tft,     l, d - tft, 0,          d - tft});
}

void SectionModel::BuildRectHssOutline() {
    const float ht = Sym(*this, kSymbolHt), bt = Sym(*this, kSymbolBt), t = Sym(*this, kSymbolTnom);
    float outer, inner;
    // In this group the OD and ID symbols are used as the outer and inner corner radii, not as
    // diameters.
    if (standardCode == 33 || standardCode > 37) {
        outer = Sym(*this, kSymbolOD);
        inner = Sym(*this, kSymbolID);
    } else {
        // The depth outside h is two corner radii, and taking t off keeps the inner arc on the
        // same centre. Ht = 10, h = 9 and t = 0.25 give 0.5 and 0.25.
        outer = (ht - Sym(*this, kSymbolH)) / 2;
        inner = outer - t;
    }
    SetRawVertices(
        *this, {0, ht, bt, ht, bt, 0, 0, 0, t, ht - t, bt - t, ht - t, bt - t, t, t, t, bt / 2, ht, bt / 2, ht - t});
    if (!FitOutlineExtents()) return ClearOutline(*this);
    // Every corner rounded; the contour starts at the out-point of its first
    // corner and ends with that corner.
    const auto box = [this](int first, float radius) {
        const float r = radius * viewScale;
        Contour c = Ring(*this, {Rounded(first, r, 90, 3, 8, r), Rounded(first + 1, r, 90, 4, 8, r),
                                 Rounded(first + 2, r, 90, 1, 8, r), Rounded(first + 3, r, 90, 2, 8, r)});
        // Each corner fills three slots, so moving the first two to the end starts the contour at
        // the out-point in slot 2.
        std::rotate(c.begin(), c.begin() + 2, c.end());
        return c;
    };
    SetContours(*this, {box(0, outer), box(4, inner)}, true);
}

void SectionModel::BuildRoundHssOutline() {
    const float od = Sym(*this, kSymbolOD), t = Sym(*this, kSymbolTnom);
    SetRawVertices(*this, {0, od, od, od, od, 0, 0, 0, t, od - t, od - t, od - t, od - t, t, t, t, od / 2, od / 2});
    if (!FitOutlineExtents()) return ClearOutline(*this);
    // A circle: a square whose corners are rounded with half its side, the
    // tangent points of neighbouring corners meeting at the side midpoints.
    const auto circle = [this](int first, float radius) {
        const float r = radius * viewScale;
        const auto P = [this](int k) {
            return std::pair{rawX[static_cast<std::size_t>(k)], rawY[static_cast<std::size_t>(k)]};
        };
        const auto [x0, y0] = P(first);
        const auto [x1, y1] = P(first + 1);
        const auto [x2, y2] = P(first + 2);
        const auto [x3, y3] = P(first + 3);
        const float steps = static_cast<float>(roundArcSteps);
        // Neighbouring corners share one midpoint, so eight points do where Ring would give
        // twelve. Adding r to y1 and taking it from y3 follows the flipped y, in which the side
        // from vertex 0 to 1 has the smaller y.
        return Contour{{x0 + r, y0, {}}, {x1, y1, {r, 90, 4, steps}}, {x1, y1 + r, {}}, {x2, y2, {r, 90, 1, steps}},
                       {x2 - r, y2, {}}, {x3, y3, {r, 90, 2, steps}}, {x3, y3 - r, {}}, {x0, y0, {r, 90, 3, steps}}};
    };
    SetContours(*this, {circle(0, 0.5f * od), circle(4, 0.5f * od - t)}, true);
}
