/*
 * Creates viewports and camera views in a block, either bare, ending in Finish(false), or with
 * their geometry supplied by the caller.
 */
#include "entities/create/DrViewCreate.h"

#include "database/entity/DrDbBlock.h"
#include "database/entity/DrEntityCreate.h"
#include "entities/viewport/DrDbCamera.h"
#include "entities/viewport/DrDbViewport.h"
#include "entities/viewport/DrVportCmd.h"

DrDbViewport* NewViewport(DrDbBlock* block) {
    // Tested before Create, so no viewport is allocated for a block that is refused.
    if (!block || !block->IsLayout()) return nullptr;
    DrCreateSetup setup(block, DrDbViewport::Create(block), false);
    return static_cast<DrDbViewport*>(setup.Finish(false));
}

DrDbViewport* AddViewport(DrDbBlock* block, const CGeRect& paper, const CGePoint& centre, double scale,
                          double angle) {
    // The block creator leaves the report to its caller.
    return BlockAddViewport(Unreported(block), paper, centre, scale, angle);
}

DrDbCamera* NewCamera(DrDbBlock* block) {
    DrCreateSetup setup(block, DrDbCamera::Create(block), false);
    return static_cast<DrDbCamera*>(setup.Finish(false));
}

DrDbCamera* AddCamera(const DrCreateContext& at, const CGeRect& frame) {
    DrCreateSetup setup(at, DrDbCamera::Create(at.block));
    auto* camera = static_cast<DrDbCamera*>(setup.Entity());
    if (!camera) return nullptr;
    // The frame is set between setup and Finish(true), so the camera already has its geometry when
    // it is finished.
    camera->SetFrame(frame);
    return static_cast<DrDbCamera*>(setup.Finish(true));
}
