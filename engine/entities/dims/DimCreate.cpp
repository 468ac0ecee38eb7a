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

// Gives the dimension the drawing's current dimension style. If the block, drawing, table or
// current record is missing, or the record is of another type, the dimension keeps the style it
// was constructed with.
void SeedStyle(DrDbBlock* block, DrDbDim* dim) {
    DrDrawing* drawing = block ? block->GetDrawing() : nullptr;
    DrDbSymbolTable* table = drawing ? drawing->GetTable(kTableDimStyle) : nullptr;
    if (auto* style = dynamic_cast<DrDbDimStyle*>(table ? table->GetCurrentRecord() : nullptr)) dim->SetDimStyle(style);
}

// A seeded dimension; with set, its geometry is set inside the bracket and
// the finished entity regenerated and reported.
template <class D, class F>
D* Make(const DrCreateContext& at, bool complete, F set) {
    // The style is seeded before the geometry, so the setters and Regen already work with it.
    // Regen comes after the last setter and before Finish, so what is handed over is up to date.
    DrCreateSetup setup(at, D::Create(at.block));
    auto* d = static_cast<D*>(setup.Entity());
    // Without an entity there is nothing to seed or finish, so callers of every creator here must
    // expect null.
    if (!d) return nullptr;
    SeedStyle(at.block, d);
    if (complete) {
        set(*d);
        d->Regen();
    }
    return static_cast<D*>(setup.Finish(complete));
}

template <class D>
D* MakeSeeded(DrDbBlock* block) {
    // The empty callable only satisfies the template; with complete false it is not called. The
    // block converts implicitly to a creation context.
    return Make<D>(block, false, [](D&) {});
}

}  // namespace

// The New creators leave the geometry at its constructed defaults and skip Regen, so the caller
// has to set the points and regenerate.
DrDbDimLin* NewDimLin(DrDbBlock* block) { return MakeSeeded<DrDbDimLin>(block); }
DrDbDimAli* NewDimAli(DrDbBlock* block) { return MakeSeeded<DrDbDimAli>(block); }
DrDbDimOrd* NewDimOrd(DrDbBlock* block) { return MakeSeeded<DrDbDimOrd>(block); }
DrDbDimRad* NewDimRad(DrDbBlock* block) { return MakeSeeded<DrDbDimRad>(block); }
DrDbDimDia* NewDimDia(DrDbBlock* block) { return MakeSeeded<DrDbDimDia>(block); }
DrDbDimAng* NewDimAng(DrDbBlock* block) { return MakeSeeded<DrDbDimAng>(block); }
DrDbLeader* NewLeader(DrDbBlock* block) { return MakeSeeded<DrDbLeader>(block); }

DrDbLeader* AddLeader(const DrCreateContext& at, const CGePoint& origin, const CGePoint& textPoint, double landing,
                      const char16_t* text) {
    return Make<DrDbLeader>(at, true, [&](DrDbLeader& d) {
        d.SetOriginPoint(origin);
        d.SetLandingDist(landing);
        d.SetTextPoint(textPoint);
        // A null text is replaced by an empty string, so SetText never receives null from here.
        d.SetText(text ? text : u"");
    });
}

DrDbDimLin* AddDimLin(const DrCreateContext& at, const CGePoint& dp1, const CGePoint& dp2, const CGePoint& textPoint,
                      double angle) {
    return Make<DrDbDimLin>(at, true, [&](DrDbDimLin& d) {
        d.SetDefPoint1(dp1);
        d.SetDefPoint2(dp2);
        // The linear and aligned creators pass -1.0 as the second argument, the radial and
        // diametric ones 0.0. Keep that difference when copying a creator.
        d.SetTextPoint(textPoint, -1.0, false);
        d.SetAngle(angle);
    });
}

DrDbDimAli* AddDimAli(const DrCreateContext& at, const CGePoint& dp1, const CGePoint& dp2, const CGePoint& textPoint) {
    return Make<DrDbDimAli>(at, true, [&](DrDbDimAli& d) {
        d.SetDefPoint1(dp1);
        d.SetDefPoint2(dp2);
        d.SetTextPoint(textPoint, -1.0, false);
    });
}

DrDbDimOrd* AddDimOrd(const DrCreateContext& at, const CGePoint& feature, const CGePoint& leaderEnd, bool xAxis) {
    return Make<DrDbDimOrd>(at, true, [&](DrDbDimOrd& d) {
        // The axis is chosen before the points are stored, so the point setters run with the final
        // axis in place.
        d.SetXAxis(xAxis);
        d.SetDefPoint(feature);
        d.SetTextPoint(leaderEnd, -1.0);
    });
}

DrDbDimRad* AddDimRad(const DrCreateContext& at, const CGePoint& centre, const CGePoint& chord,
                      const CGePoint& textPoint) {
    return Make<DrDbDimRad>(at, true, [&](DrDbDimRad& d) {
        d.SetCenter(centre);
        d.SetChordPoint(chord);
        d.SetTextPoint(textPoint, 0.0);
    });
}

DrDbDimDia* AddDimDia(const DrCreateContext& at, const CGePoint& centre, const CGePoint& chord,
                      const CGePoint& textPoint) {
    return Make<DrDbDimDia>(at, true, [&](DrDbDimDia& d) {
        d.SetCenter(centre);
        d.SetChordPoint(chord);
        d.SetTextPoint(textPoint, 0.0);
    });
}

// Measures the angle at an explicit centre between two points. The mode is switched first, so the
// points are set on a dimension already in its final mode.
DrDbDimAng* AddDimAng(const DrCreateContext& at, const CGePoint& centre, const CGePoint& dp1, const CGePoint& dp2,
                      const CGePoint& arcPoint, double textOffset) {
    return Make<DrDbDimAng>(at, true, [&](DrDbDimAng& d) {
        d.SetThreePointMode(true);
        d.SetCenter(centre);
        d.SetDefPoint1(dp1);
        d.SetDefPoint2(dp2);
        d.SetArcPoint(arcPoint);
        d.SetTextPosition(textOffset);
    });
}

DrDbDimAng* AddDimAng2(const DrCreateContext& at, const CGePoint& start1, const CGePoint& end1, const CGePoint& start2,
                       const CGePoint& end2, const CGePoint& arcPoint, double textOffset) {
    return Make<DrDbDimAng>(at, true, [&](DrDbDimAng& d) {
        d.SetThreePointMode(false);
        d.SetLine1End(end1);
        d.SetDefPoint1(start1);
        d.SetLine2End(end2);
        d.SetDefPoint2(start2);
        d.SetArcPoint(arcPoint);
        d.SetTextPosition(textOffset);
    });
}
