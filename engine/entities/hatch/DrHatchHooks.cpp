// The installable chaining and block-reference hooks: see DrHatchHooks.h.
#include "entities/hatch/DrHatchHooks.h"

namespace {
DrChainCurvesFn g_chain = nullptr;
DrBlockRefMakerFn g_refMaker = nullptr;
}  // namespace

DrChainCurvesFn SetChainCurves(DrChainCurvesFn fn) {
    DrChainCurvesFn before = g_chain;
    g_chain = fn;
    return before;
}

DrBlockRefMakerFn SetBlockRefMaker(DrBlockRefMakerFn fn) {
    DrBlockRefMakerFn before = g_refMaker;
    g_refMaker = fn;
    return before;
}

bool ChainCurves(const CWvList& curves, std::vector<DrChainRun>& runs, bool& closed, double tolerance, int flag) {
    runs.clear();
    closed = false;
    return g_chain && g_chain(curves, runs, closed, tolerance, flag);
}

DrBlockRefMakerFn GetBlockRefMaker() { return g_refMaker; }
