// The typed block creators of the dimensions and the leader.
#include "entities/dims/DimCreate.h"

#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbDimStyle.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrEntityCreate.h"
#include "database/tables/DrTableType.h"
#include "entities/dims/DrDbDimAli.h"
#include "entities/dims/DrDbDimAng.h"
#include "entities/dims/DrDbDimDia.h"
#include "entities/dims/DrDbDimLin.h"
#include "entities/dims/DrDbDimOrd.h"
#include "entities/dims/DrDbDimRad.h"
#include "entities/dims/DrDbLeader.h"

namespace {

void SeedStyle(DrDbBlock* block, DrDbDim* dim) {
    DrDrawing* drawing = block ? block->GetDrawing() : nullptr;
    DrDbSymbolTable* table = drawing ? drawing->GetTable(kTableDimStyle) : nullptr;
    if (auto* style = dynamic_cast<DrDbDimStyle*>(table ? table->GetCurrentRecord() : nullptr)) dim->SetDimStyle(style);
}

// A seeded dimension; with set, its geometry is set inside the bracket and
// the finished entity regenerated and reported.
template <class D, class F>
D* Make(DrDbBlock* block, F set, bool complete) {
    DrCreateSetup setup(block, D::Create(block));
    auto* d = static_cast<D*>(setup.Entity());
    if (!d) return nullptr;
    SeedStyle(block, d);
    if (complete) {
        set(*d);
        d->Regen();
    }
    return static_cast<D*>(setup.Finish(complete));
}

template <class D>
D* MakeSeeded(DrDbBlock* block) {
    return Make<D>(block, [](D&) {}, false);
}

}  // namespace

DrDbDimLin* NewDimLin(DrDbBlock* block) { return MakeSeeded<DrDbDimLin>(block); }
DrDbDimAli* NewDimAli(DrDbBlock* block) { return MakeSeeded<DrDbDimAli>(block); }
DrDbDimOrd* NewDimOrd(DrDbBlock* block) { return MakeSeeded<DrDbDimOrd>(block); }
DrDbDimRad* NewDimRad(DrDbBlock* block) { return MakeSeeded<DrDbDimRad>(block); }
DrDbDimDia* NewDimDia(DrDbBlock* block) { return MakeSeeded<DrDbDimDia>(block); }
DrDbDimAng* NewDimAng(DrDbBlock* block) { return MakeSeeded<DrDbDimAng>(block); }
DrDbLeader* NewLeader(DrDbBlock* block) { return MakeSeeded<DrDbLeader>(block); }

DrDbLeader* AddLeader(DrDbBlock* block, const CGePoint& origin, const CGePoint& textPoint, double landing,
                      const char16_t* text) {
    return Make<DrDbLeader>(block, [&](DrDbLeader& d) {
        d.SetOriginPoint(origin);
        d.SetLandingDist(landing);
        d.SetTextPoint(textPoint);
        d.SetText(text ? text : u"");
    }, true);
}

DrDbDimLin* AddDimLin(DrDbBlock* block, const CGePoint& dp1, const CGePoint& dp2, const CGePoint& textPoint,
                      double angle) {
    return Make<DrDbDimLin>(block, [&](DrDbDimLin& d) {
        d.SetDefPoint1(dp1);
        d.SetDefPoint2(dp2);
        d.SetTextPoint(textPoint, -1.0, false);
        d.SetAngle(angle);
    }, true);
}

DrDbDimAli* AddDimAli(DrDbBlock* block, const CGePoint& dp1, const CGePoint& dp2, const CGePoint& textPoint) {
    return Make<DrDbDimAli>(block, [&](DrDbDimAli& d) {
        d.SetDefPoint1(dp1);
        d.SetDefPoint2(dp2);
        d.SetTextPoint(textPoint, -1.0, false);
    }, true);
}

DrDbDimOrd* AddDimOrd(DrDbBlock* block, const CGePoint& feature, const CGePoint& leaderEnd, bool xAxis) {
    return Make<DrDbDimOrd>(block, [&](DrDbDimOrd& d) {
        d.SetXAxis(xAxis);
        d.SetDefPoint(feature);
        d.SetTextPoint(leaderEnd, -1.0);
    }, true);
}

DrDbDimRad* AddDimRad(DrDbBlock* block, const CGePoint& centre, const CGePoint& chord, const CGePoint& textPoint) {
    return Make<DrDbDimRad>(block, [&](DrDbDimRad& d) {
        d.SetCenter(centre);
        d.SetChordPoint(chord);
        d.SetTextPoint(textPoint, 0.0);
    }, true);
}

DrDbDimDia* AddDimDia(DrDbBlock* block, const CGePoint& centre, const CGePoint& chord, const CGePoint& textPoint) {
    return Make<DrDbDimDia>(block, [&](DrDbDimDia& d) {
        d.SetCenter(centre);
        d.SetChordPoint(chord);
        d.SetTextPoint(textPoint, 0.0);
    }, true);
}

DrDbDimAng* AddDimAng(DrDbBlock* block, const CGePoint& centre, const CGePoint& dp1, const CGePoint& dp2,
                      const CGePoint& arcPoint, double textOffset) {
    return Make<DrDbDimAng>(block, [&](DrDbDimAng& d) {
        d.SetThreePointMode(true);
        d.SetCenter(centre);
        d.SetDefPoint1(dp1);
        d.SetDefPoint2(dp2);
        d.SetArcPoint(arcPoint);
        d.SetTextPosition(textOffset);
    }, true);
}

DrDbDimAng* AddDimAng2(DrDbBlock* block, const CGePoint& start1, const CGePoint& end1, const CGePoint& start2,
                       const CGePoint& end2, const CGePoint& arcPoint, double textOffset) {
    return Make<DrDbDimAng>(block, [&](DrDbDimAng& d) {
        d.SetThreePointMode(false);
        d.SetLine1End(end1);
        d.SetDefPoint1(start1);
        d.SetLine2End(end2);
        d.SetDefPoint2(start2);
        d.SetArcPoint(arcPoint);
        d.SetTextPosition(textOffset);
    }, true);
}
