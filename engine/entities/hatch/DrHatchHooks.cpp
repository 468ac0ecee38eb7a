// The installable chaining and block-reference hooks: see DrHatchHooks.h.
#include "entities/hatch/DrHatchHooks.h"

#include "database/entity/DrEntityCreate.h"
#include "entities/refs/DrDbBlockRef.h"

namespace {

// A block reference made like the block's typed adder: set up quietly, then
// reported once as the context says.
DrDbEntity* MakeBlockRef(const DrCreateContext& where, DrDbBlock* definition, const CGePoint& at, double sx, double sy,
                         double angle) {
    DrCreateSetup setup(where, new DrDbBlockRef(where.block, 0));
    auto* ref = static_cast<DrDbBlockRef*>(setup.Entity());
    if (!ref) return nullptr;
    ref->SetRefBlock(definition);
    ref->SetInsPoint(at, true);
    ref->SetScale(sx, sy);
    ref->SetAngle(angle);
    return setup.Finish();
}

DrBlockRefMakerFn g_refMaker = MakeBlockRef;

}  // namespace

DrBlockRefMakerFn SetBlockRefMaker(DrBlockRefMakerFn fn) {
    DrBlockRefMakerFn before = g_refMaker;
    g_refMaker = fn;
    return before;
}

bool ChainCurves(const CWvList& curves, std::vector<DrChainRun>& runs, bool& closed, double tolerance, int flag) {
    runs.clear();
    closed = false;
    const DrChainCurvesFn chain = EntitiesHooks().chainCurves;
    return chain && chain(curves, runs, closed, tolerance, flag);
}

DrBlockRefMakerFn GetBlockRefMaker() { return g_refMaker; }
