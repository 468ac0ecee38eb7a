/*
 * Holds the geometry common to dimensions between two definition points. The dimension line is not
 * set directly: it passes through the text point at m_angle, and its ends are the definition
 * points projected onto it. Grips, centring and text placement all start from that projection, so
 * moving the text moves the line.
 */
#include "entities/dims/DrDbDimTwoPoint.h"

#include "database/entity/DrSelSet.h"
#include "geometry/GeAngle.h"
#include "geometry/GeSnapshot.h"

void DrDbDimTwoPoint::ComputeLineEnds(const CGePoint& through, CGePoint& start, CGePoint& end) const {
    // Turns the point into the line's frame, flattens it onto the line and turns it back. With a
    // vertical line through (5, 0), the point (0, 3) lands on (5, 3).
    auto project = [&](CGePoint p) {
        RotatePoint(p, through, -m_angle);
        p.y = through.y;
        RotatePoint(p, through, m_angle);
        return p;
    };
    start = project(m_dp1);
    end = project(m_dp2);
}

void DrDbDimTwoPoint::CentreText() {
    if (!IsTextCentred()) return;
    CGePoint s, e;
    ComputeLineEnds(m_tp, s, e);
    m_tp = {(s.x + e.x) / 2, (s.y + e.y) / 2};
}

void DrDbDimTwoPoint::PlaceTextPoint(const CGePoint& p, double snap, bool rule) {
    // Cleared first, so that a text stays centred only if this very placement snaps to the middle;
    // with snap 0 it ends up uncentred.
    SetDimFlags(GetDimFlags() & ~kFlagTextCentred);
    if (snap < 0.0) snap = DefaultSnapDistance();
    if (snap == 0.0) {
        m_tp = p;
    } else {
        CGePoint s, e;
        ComputeLineEnds(m_tp, s, e);
        bool centred = false;
        m_tp = DimSnapTextPoint(s, e, p, snap, rule, centred);
        if (centred) SetDimFlags(GetDimFlags() | kFlagTextCentred);
    }
    MarkRegen();
}

// The line's stored ends and angle are not copied, only what they derive from.
void DrDbDimTwoPoint::CopyPointsFrom(const DrDbDimTwoPoint& source) {
    m_dp1 = source.m_dp1;
    m_dp2 = source.m_dp2;
    m_tp = source.m_tp;
    m_angle = source.m_angle;
}

bool DrDbDimTwoPoint::GetGripPoint(int index, DrGrip& grip) {
    CGePoint s, e;
    // Projected anew instead of read from m_lineStart and m_lineEnd, so the grips fit the present
    // points even before a regeneration.
    ComputeLineEnds(m_tp, s, e);
    const CGePoint pts[5] = {m_dp1, m_dp2, m_tp, s, e};
    if (index < 0 || index > 4) return false;
    grip.point = grip.refPoint = pts[index];
    grip.kind = kGripSquare;
    return true;
}

void DrDbDimTwoPoint::GetGeometry(uint8_t* b) const {
    SnapSetPointAt(b, m_dp1);
    SnapSetPointAt(b + 16, m_dp2);
    SnapSetPointAt(b + 32, m_tp);
    SnapSetPointAt(b + 48, m_lineStart);
    SnapSetPointAt(b + 64, m_lineEnd);
    SnapSetDoubleAt(b + 80, m_angle);
    SnapSetDoubleAt(b + 88, m_lineAngle);
    // The last of the 97 bytes carries no field; writing it keeps the snapshot's content defined.
    // SetGeometry ignores it.
    b[96] = 0;
}

void DrDbDimTwoPoint::SetGeometry(const uint8_t* b) {
    m_dp1 = SnapPointAt(b);
    m_dp2 = SnapPointAt(b + 16);
    m_tp = SnapPointAt(b + 32);
    m_lineStart = SnapPointAt(b + 48);
    m_lineEnd = SnapPointAt(b + 64);
    m_angle = SnapDoubleAt(b + 80);
    m_lineAngle = SnapDoubleAt(b + 88);
}
