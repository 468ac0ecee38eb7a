// DrDbDimRad: the radial dimension, type 134: the radius of a circle or
// arc, from the centre to the radial point, with the "R" prefix. Built on
// the shared circle dimension of DrDbDimDia.h.
#pragma once

#include "entities/dims/DrDbDimDia.h"

class DrDbDimRad : public DrDbDimCircular {
public:
    enum : int { kIdCpX = 6086, kIdCpY, kIdRpX, kIdRpY, kIdTpX, kIdTpY };

    DrDbDimRad(DrDbBlock* block, uint64_t id) : DrDbDimCircular(kEntDimRadial, block, id) {}
    static DrDbDimRad* Create(DrDbBlock* block) { return new DrDbDimRad(block, 0); }
    static void Register();

    const char16_t* GetTypeName() const override { return u"Radial Dimension"; }
    const char16_t* DefaultPrefix() const override { return u"R"; }
    bool GetGripPoint(int index, DrGrip& grip) override;
    bool MoveGrip(int index, const CGePoint& point, uint32_t keys) override;
    int GetPropCount() override { return 10; }

protected:
    DrDbDimCircular* MakeEmpty(DrDbBlock* block) const override { return Create(block); }
    bool IsDiametric() const override { return false; }
};
