// DrLtPattern: building a display pattern and walking it along a polyline.
#include "view/DrLtPattern.h"

#include <cmath>

#include "gdi/dc.h"
#include "view/CCoordSpace.h"

// Returns false when the pattern is full. The total length is not touched, so UpdateTotal must
// follow the last Add.
bool DrLtPattern::Add(int32_t kind, double length) {
    if (m_count >= kMaxElements) return false;
    DrLtElement& e = m_elements[m_count++];
    e.kind = kind;
    e.length = length;
    e.points.clear();
    e.pointCount = 0;
    // Shape points set after a plain element are thereby ignored and cannot alter an earlier
    // shape.
    m_current = nullptr;
    return true;
}

bool DrLtPattern::AddShape(int64_t count) {
    if (!Add(DrLtElement::kShape, 0.0)) return false;
    DrLtElement& e = m_elements[m_count - 1];
    e.pointCount = count;
    // A shape of fewer than two points keeps an empty list and draws nothing.
    if (count >= 2) e.points.assign(size_t(count), CGePoint{});
    // Set after Add, which clears it.
    m_current = &e;
    return true;
}

void DrLtPattern::SetShapePoint(int64_t index, double x, double y) {
    if (!m_current || index < 0 || index >= int64_t(m_current->points.size())) return;
    m_current->points[size_t(index)] = CGePoint{x, y};
}

void DrLtPattern::UpdateTotal() {
    m_totalLength = 0.0;
    for (int64_t i = 0; i < m_count; ++i) m_totalLength += m_elements[i].length;
}

void DrLtPattern::Reset() {
    for (DrLtElement& e : m_elements) {
        e = DrLtElement{};
    }
    m_count = 0;
    m_totalLength = 0.0;
    m_current = nullptr;
    m_index = 0;
    m_remaining = 0.0;
}

void DrLtPattern::Begin(const CGePoint& p, double scale) {
    m_index = 0;
    m_endPiece[0] = m_endPiece[1] = true;
    m_point = p;
    m_scale = scale;
    m_halfWidth = 0.0;
    // Scaled once here; DrawTo then counts it down in drawing units.
    m_remaining = m_count > 0 ? scale * m_elements[0].length : 0.0;
}

bool DrLtPattern::CanWalk(double scale, double length) const {
    // With scale 2 and a total of 5 one repeat is 10 long, so a length of 1000 needs 100 repeats,
    // which must not exceed kMaxRepeats.
    const double repeat = scale * m_totalLength;
    return m_count > 0 && repeat > 0.0 && std::isfinite(repeat) && length / repeat <= kMaxRepeats;
}

// s and p are the piece's start and end, and (dx, dy) is the unit direction. Dots sit at p, shapes
// at s.
void DrLtPattern::DrawPiece(os::HDC dc, const CCoordSpace& space, const DrLtElement& e, const CGePoint& s,
                            const CGePoint& p, double dx, double dy) const {
    switch (e.kind) {
        case DrLtElement::kDot: {
            const os::Point q = space.ToPixel(p.x, p.y);
            const os::Point mark[2] = {q, {q.x + 1, q.y + 1}};
            dc->Polyline(mark, 2);
            break;
        }
        case DrLtElement::kDash: {
            const os::Point line[2] = {space.ToPixel(s.x, s.y), space.ToPixel(p.x, p.y)};
            dc->Polyline(line, 2);
            break;
        }
        case DrLtElement::kShape: {
            constexpr size_t kMaxShape = 128;
            os::Point out[kMaxShape];
            int n = 0;
            for (const CGePoint& v : e.points) {
                if (size_t(n) >= kMaxShape) break;
                const double x = v.x * m_scale, y = v.y * m_scale;
                // Rotates the shape into the line's direction: along (0, 1) the point (1, 0) lands
                // one unit above s.
                out[n++] = space.ToPixel(s.x + x * dx - y * dy, s.y + x * dy + y * dx);
            }
            if (n >= 2) dc->Polyline(out, n);
            break;
        }
        default:
            break;
    }
}

// Index and remaining length carry over between calls, so the pattern runs on round corners. Begin
// must come first.
void DrLtPattern::DrawTo(os::HDC dc, const CCoordSpace& space, const CGePoint& target, bool closing) {
    const double ex = target.x - m_point.x, ey = target.y - m_point.y;
    const double len = std::hypot(ex, ey);
    // The current point stays put here, so tiny steps add up until they are long enough to draw.
    if (len < 1e-6 || m_count == 0) return;
    // A pattern without length would never reach the target and the loop would not end, so a plain
    // line is drawn.
    if (!(m_scale * m_totalLength > 0.0)) {
        const os::Point line[2] = {space.ToPixel(m_point.x, m_point.y), space.ToPixel(target.x, target.y)};
        dc->Polyline(line, 2);
        m_point = target;
        return;
    }
    const double dx = ex / len, dy = ey / len;
    CGePoint s = m_point, p = m_point;
    for (;;) {
        bool last = false;
        if (m_remaining > 0.0) {
            p.x += m_remaining * dx;
            p.y += m_remaining * dy;
            const bool past = (dx > 0 && p.x > target.x) || (dx < 0 && p.x < target.x) ||
                              (dy > 0 && p.y > target.y) || (dy < 0 && p.y < target.y);
            if (past) {
                // The overshoot is what the element still has to run: with 5 left and the target 3
                // away, 2 pass to the next call.
                m_remaining = std::hypot(p.x - target.x, p.y - target.y);
                p = target;
                last = true;
            }
        }
        const DrLtElement& e = m_elements[m_index];
        if (e.kind == DrLtElement::kGap) {
            // A closed outline that would end in a gap gets a dot or dash up to its end instead,
            // chosen by the first element.
            if (last && closing && m_endPiece[0] && m_endPiece[1]) {
                DrLtElement piece;
                piece.kind = m_elements[0].kind == DrLtElement::kDot ? DrLtElement::kDot : DrLtElement::kDash;
                DrawPiece(dc, space, piece, s, p, dx, dy);
                break;
            }
        } else {
            DrawPiece(dc, space, e, s, p, dx, dy);
        }
        // Leaves before the index advances, so the next segment resumes the same element.
        if (last) break;
        m_index = m_index + 1 < m_count ? m_index + 1 : 0;
        m_remaining = m_scale * m_elements[m_index].length;
        s = p;
    }
    m_point = target;
}
