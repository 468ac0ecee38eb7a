// The centre setters of a curve on a table whose geometry keeps its centre
// in cx, cy (arc, circle, ellipse; E::kIdCx, E::kIdCy are its ids). Each stores the
// centre, and unless the block records nothing reports each coordinate that
// changed and runs AfterChange: a reported change of the curve's shape, which
// the hatches it bounds follow and which marks it for regeneration.
#pragma once

#include "database/entity/DrDbBlock.h"
#include "entities/basic/DrTableEntity.h"
#include "entities/curves/CurveSupport.h"

template <class E>
class DrCentredCurve : public DrTableEntity<E> {
public:
    using DrTableEntity<E>::DrTableEntity;

    // False when the value is the centre's already.
    bool SetCenterX(double x) {
        return StoreReported(Self(), Self().cx, x, E::kIdCx, [this] { AfterChange(); });
    }
    bool SetCenterY(double y) {
        return StoreReported(Self(), Self().cy, y, E::kIdCy, [this] { AfterChange(); });
    }
    bool SetCenter(const CGePoint& p) {
        return CurveSetCentre(Self(), Self().cx, Self().cy, p, {E::kIdCx, E::kIdCy}, [this] { AfterChange(); });
    }

protected:
    void AfterChange() {
        UpdateHatchesBoundedBy(this);
        this->MarkRegen();
    }

private:
    E& Self() { return static_cast<E&>(*this); }
};
