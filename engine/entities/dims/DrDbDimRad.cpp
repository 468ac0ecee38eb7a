// The radial dimension: what differs from the shared circle dimension.
#include "entities/dims/DrDbDimRad.h"

#include "database/entity/DrDbBlock.h"
#include "database/entity/DrSelSet.h"

void DrDbDimRad::Register() {
    RegisterEntityClass(kEntDimRadial, [](DrDbBlock* b) -> DrDbEntity* { return DrDbDimRad::Create(b); });
}

// Grip numbers are shared with MoveGrip: 0 the centre, 1 the chord point, 2 the text point.
// Another index leaves grip untouched.
bool DrDbDimRad::GetGripPoint(int index, DrGrip& grip) {
    if (index < 0 || index > 2) return false;
    const CGePoint p = index == 0 ? m_centre : index == 1 ? m_chord : m_tp;
    grip.point = grip.refPoint = p;
    grip.kind = kGripSquare;
    return true;
}

// Goes through the point setters instead of writing the fields; an unknown index changes nothing.
bool DrDbDimRad::MoveGrip(int index, const CGePoint& p, uint32_t) {
    switch (index) {
        case 0: SetCenter(p); return true;
        case 1: SetChordPoint(p); return true;
        case 2: SetTextPoint(p, -1.0); return true;
        default: return false;
    }
}
