// Arrowhead outlines of a dimension style: the unit outline of each kind,
// its placement at a tip, and the trim and length the kinds keep along the
// dimension line.
#include "database/styles/DrDbDimStyle.h"

#include "geometry/GeAngle.h"

namespace {

// The tip sits at the origin and the body runs toward +x, so a direction of 0 draws the arrow to
// the right of its tip. The first point is repeated at the end to close the outline.
constexpr CGePoint kClosed[] = {{0, 0}, {1, 0.33}, {1, -0.33}, {0, 0}};

// Regular 16-gon from (r, 0) clockwise and closed, coordinates as stored.
#define DR_ARROW_CIRCLE(r, c1, c2, c3)                                                    \
    {r, 0}, {c1, -c3}, {c2, -c2}, {c3, -c1}, {0, -r}, {-c3, -c1}, {-c2, -c2}, {-c1, -c3}, \
        {-r, 0}, {-c1, c3}, {-c2, c2}, {-c3, c1}, {0, r}, {c3, c1}, {c2, c2}, {c1, c3}, {r, 0}

// The numbers are the radius times the cosine and sine of 22.5 and 45 degrees: 0.5 * 0.9239 =
// 0.46195, 0.5 * 0.7071 = 0.35355, 0.5 * 0.3827 = 0.19135. A changed radius needs all three
// recomputed.
constexpr CGePoint kCircle05[] = {DR_ARROW_CIRCLE(0.5, 0.46195, 0.35355, 0.19135)};
constexpr CGePoint kCircle03[] = {DR_ARROW_CIRCLE(0.3, 0.27717, 0.21213, 0.11481)};
// Two closed rings of 17 points follow each other with no separator, so the outline has 34 points
// and is the longest here. Code that draws it must split it after point 17.
constexpr CGePoint kOrigin2[] = {DR_ARROW_CIRCLE(0.5, 0.46195, 0.35355, 0.19135),
                                 DR_ARROW_CIRCLE(0.25, 0.230975, 0.176775, 0.095675)};
#undef DR_ARROW_CIRCLE

// A closed bar along the diagonal, about 1.414 long and 0.15 thick, centred on the tip.
constexpr CGePoint kArchTick[] = {{0.447, 0.553}, {0.553, 0.447}, {-0.447, -0.553}, {-0.553, -0.447},
                                  {0.447, 0.553}};
constexpr CGePoint kOblique[] = {{0.5, 0.5}, {-0.5, -0.5}};
constexpr CGePoint kOpen[] = {{1, 0.1667}, {0, 0}, {1, -0.1667}};
constexpr CGePoint kOpen90[] = {{0.5, 0.5}, {0, 0}, {0.5, -0.5}};
// 0.268 is the tangent of 15 degrees, which gives an opening of 30 degrees between the two legs.
constexpr CGePoint kOpen30[] = {{1, 0.268}, {0, 0}, {1, -0.268}};
constexpr CGePoint kBox[] = {{-0.5, 0.5}, {0.5, 0.5}, {0.5, -0.5}, {-0.5, -0.5}, {-0.5, 0.5}};
constexpr CGePoint kDatum[] = {{0, 0.576}, {1, 0}, {0, -0.576}, {0, 0.576}};
constexpr CGePoint kIntegral[] = {{-0.35, -0.353}, {-0.227, -0.307}, {-0.124, -0.23},
                                  {-0.041, -0.117}, {0, 0},          {0.041, 0.117},
                                  {0.124, 0.23},    {0.227, 0.307},  {0.35, 0.353}};

// N is deduced from the array, so the reported count follows the table when points are added or
// removed.
template <size_t N>
int Outline(const CGePoint (&table)[N], const CGePoint*& points) {
    points = table;
    return int(N);
}

}  // namespace

// Kinds can share a table and differ in the fill flag alone, as 14 and 15 do. Kind 0 and unlisted
// values take the default, the filled closed arrow; 19 is the one kind without an outline.
int DrDbDimStyle::ArrowUnitOutline(int32_t kind, const CGePoint*& points, bool& filled) {
    filled = false;
    switch (kind) {
    case 1: case 2: return Outline(kClosed, points);
    case 3: filled = true; return Outline(kCircle05, points);
    case 7: case 12: return Outline(kCircle05, points);
    case 11: filled = true; return Outline(kCircle03, points);
    case 13: return Outline(kCircle03, points);
    case 8: return Outline(kOrigin2, points);
    case 4: filled = true; return Outline(kArchTick, points);
    case 5: return Outline(kOblique, points);
    case 6: return Outline(kOpen, points);
    case 9: return Outline(kOpen90, points);
    case 10: return Outline(kOpen30, points);
    case 14: return Outline(kBox, points);
    case 15: filled = true; return Outline(kBox, points);
    case 16: return Outline(kDatum, points);
    case 17: filled = true; return Outline(kDatum, points);
    case 18: return Outline(kIntegral, points);
    case 19: points = nullptr; return 0;
    default: filled = true; return Outline(kClosed, points);
    }
}

// No capacity is passed in, so the caller's array must have room for the longest outline, 34
// points.
bool DrDbDimStyle::GetArrowShape(int which, const CGePoint& tip, double direction, CGePoint* points,
                                 int& count, bool& filled) const {
    count = 0;
    filled = false;
    if (which < 0 || which > 2 || !points) return false;
    const int32_t kind = which == 0 ? m_v.firstArrow : which == 1 ? m_v.secondArrow : m_v.leaderArrow;
    const CGePoint* unit = nullptr;
    const int n = ArrowUnitOutline(kind, unit, filled);
    if (n == 0) {
        filled = false;
        return false;
    }
    const double s = m_v.arrowSize * m_v.overallScale;
    for (int i = 0; i < n; ++i) {
        // Scaling comes first, then the move to the tip, then the rotation about the tip, so the
        // unit origin stays exactly on the tip. With a size of 2.5 and a scale of 2, the unit
        // point (1, 0.33) lands 5 right and 1.65 above the tip before rotation.
        points[i] = CGePoint{tip.x + s * unit[i].x, tip.y + s * unit[i].y};
        RotatePoint(points[i], tip, direction);
    }
    count = n;
    return true;
}

// Uses the same scaled size as GetArrowShape, so both must change together. Kinds 7 and 12 share
// one circle outline but differ here: with a scaled size of 5, kind 7 gives trim 0 and length 2.5,
// while kind 12 gives 2.5 for both.
void DrDbDimStyle::GetArrowExtent(int which, double& trim, double& length) const {
    trim = 0.0;
    length = 0.0;
    if (which < 0 || which > 2) return;
    const int32_t kind = which == 0 ? m_v.firstArrow : which == 1 ? m_v.secondArrow : m_v.leaderArrow;
    const double s = m_v.arrowSize * m_v.overallScale;
    switch (kind) {
    case 0: case 1: case 16: case 17: trim = s; length = s; break;
    case 2: case 9: case 10: length = s; break;
    case 3: case 8: case 12: case 14: case 15: trim = s / 2; length = s / 2; break;
    case 4: case 5: case 11: case 18: length = s / 3; break;
    case 6: case 7: length = s / 2; break;
    case 13: length = s / 4; break;
    default: break;
    }
}
