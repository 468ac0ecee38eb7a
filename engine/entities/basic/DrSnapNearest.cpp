/*
 * Keeps a running nearest point for one snap request: the frame and outline methods filter
 * candidates by the request's mode bits and hand each to Offer, which alone writes the result.
 */
#include "entities/basic/DrSnapNearest.h"

#include "geometry/CGePolyline.h"
#include "geometry/PolyOffset.h"

void DrSnapNearest::Offer(int32_t mode, const CGePoint& p) {
    const double d = PointDistance(p, m_q.cursor);
    // A tie keeps the earlier point, so the order of offers decides between equal distances. The
    // negated test also turns away a NaN distance once a point is held.
    if (m_found && !(d < m_best)) return;
    m_found = true;
    m_best = d;
    m_q.resultMode = mode;
    m_q.resultPoint = p;
    m_q.resultDistance = d;
    m_q.resultEntity = m_entity;
}

void DrSnapNearest::OfferFrame(const CGePoint& centre, const CGePoint (&keys)[8]) {
    if (m_q.modes & kSnapCentre) Offer(kSnapCentre, centre);
    if (m_q.modes & kSnapEnd)
        for (int i = 0; i < 8; i += 2) Offer(kSnapEnd, keys[i]);
    if (m_q.modes & kSnapMiddle)
        for (int i = 1; i < 8; i += 2) Offer(kSnapMiddle, keys[i]);
}

void DrSnapNearest::OfferOutline(const CGePolyline& outline) {
    CGePoint p;
    if ((m_q.modes & kSnapNearest) && outline.m_count >= 2) {
        GetPolylineDistance(outline, m_q.cursor, &p, nullptr);
        Offer(kSnapNearest, p);
    }
    if ((m_q.modes & kSnapPerpendicular) && m_q.hasBase &&
        GetPolylinePerpendicularFoot(outline, m_q.base, m_q.cursor, m_q.aperture, &p))
        Offer(kSnapPerpendicular, p);
}
