// The nearest of the snap points an entity offers for one request: the first
// point offered, then each nearer one, becomes the request's result.
#pragma once

#include <cstdint>

#include "database/entity/DrDbEntity.h"

class CGePolyline;

class DrSnapNearest {
public:
    DrSnapNearest(DrSnapRequest& q, DrDbEntity* entity) : m_q(q), m_entity(entity) {}

    void Offer(int32_t mode, const CGePoint& p);
    // The centre, the corners (even keys) and the side middles (odd keys) of
    // a four-sided frame, as the request asks for them.
    void OfferFrame(const CGePoint& centre, const CGePoint (&keys)[8]);
    // The nearest point of outline and the foot of the perpendicular from the
    // request's base, as the request asks for them.
    void OfferOutline(const CGePolyline& outline);
    bool Found() const { return m_found; }

private:
    DrSnapRequest& m_q;
    DrDbEntity* m_entity;
    bool m_found = false;
    double m_best = 0.0;
};
