// Signed offset of a point from an entity.
#include "edit/intersect/SignedOffset.h"

#include <cmath>

#include "database/entity/DrDbEntity.h"
#include "edit/intersect/EntityIntersect.h"
#include "entities/basic/DrDbLine.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/curves/DrDbEllipse.h"
#include "entities/curves/DrDbXline.h"
#include "geometry/CGePolyline.h"
#include "geometry/GeAngle.h"
#include "geometry/PolyOffset.h"

namespace {

// Offset from the ellipse: the first semi-axis (from which the polar angles
// are measured) times the ratio of the point's distance from the centre to
// the ellipse's distance in the same direction, less one.
bool EllipseOffset(const CGeEllipse& ellipse, const CGePoint& p, double& value) {
    // With semi-axes 10 and 5, a point 10 out along the short axis has d = 10 and e = 5, so the
    // value is 10 * (10 / 5 - 1) = 10, although the curve is only 5 away. The size is therefore a
    // distance measured along the first semi-axis. At the centre d is 0 and the value is -a.
    const CGePoint centre = ellipse.GetCenter();
    const double d = PointDistance(centre, p);
    // GetAngle gives a direction in drawing coordinates, while GetPointAt counts from the
    // ellipse's own first axis, hence the subtraction of the rotation.
    const double e = PointDistance(centre, ellipse.GetPointAt(GetAngle(centre, p) - ellipse.rotation));
    // A collapsed ellipse has no outside.
    value = e > 0.0 && std::isfinite(e) ? ellipse.a * (d / e - 1.0) : 0.0;
    return true;
}

bool Compute(const DrDbEntity& entity, const CGePoint& p, double& value) {
    switch (entity.GetType()) {
        case kEntLine:
            if (const auto* line = dynamic_cast<const DrDbLine*>(&entity)) {
                value = static_cast<const CGeLine&>(*line).SignedDistance(p);
                return true;
            }
            break;
        case kEntXLine:
            if (const auto* x = dynamic_cast<const DrDbXline*>(&entity)) {
                // The second point lies one unit along the angle, which gives the line its
                // direction of travel and so its sign.
                const CGeLine through{x->x, x->y, x->x + std::cos(x->angle), x->y + std::sin(x->angle)};
                value = through.SignedDistance(p);
                return true;
            }
            break;
        case kEntPolyline:
        case kEntRectangle: {
            CGePolyline list;
            if (!GetIntersectVertexList(entity, list, kIsectRectCornerPoints)) break;
            const double offset = GetPolylineSignedOffset(list, p);
            // Both kinds share the list walk; the same outline gives opposite signs as a rectangle
            // and as a polyline.
            value = entity.GetType() == kEntRectangle ? -offset : offset;
            return true;
        }
        case kEntCircle:
            if (const auto* c = dynamic_cast<const DrDbCircle*>(&entity)) {
                value = PointDistance(c->GetCenter(), p) - c->radius;
                return true;
            }
            break;
        case kEntArc:
            if (const auto* a = dynamic_cast<const DrDbArc*>(&entity)) {
                // The sweep plays no part: a point beyond the arc's ends is still measured against
                // the whole circle.
                value = PointDistance({a->cx, a->cy}, p) - a->radius;
                return true;
            }
            break;
        case kEntEllipse:
            if (const auto* e = dynamic_cast<const DrDbEllipse*>(&entity)) return EllipseOffset(*e, p, value);
            break;
        default: break;
    }
    return false;
}

}  // namespace

bool GetEntitySignedOffset(const DrDbEntity& entity, const CGePoint& point, double& value) {
    double v = 0.0;
    // Compute writes to a local, so a refused entity leaves the caller's value untouched.
    if (!Compute(entity, point, v)) return false;
    value = v;
    return v != 0.0;
}
