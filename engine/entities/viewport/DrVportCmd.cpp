/*
 * Carries out the viewport and camera commands on handles and blocks, checking what each handle is
 * before casting it. One shared redirect object points at a single viewport at a time; while it is
 * installed, layer property access goes to that viewport's layer states. Commands that change
 * those states also end the redirect. New viewports and cameras are made through DrCreateSetup:
 * create the entity, set its geometry, call Regen, then Finish.
 */
#include "entities/viewport/DrVportCmd.h"

#include <algorithm>

#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/tables/DrDbLayer.h"
#include "database/entity/DrEntityCreate.h"
#include "database/tables/DrLayerPropRedirect.h"
#include "database/tables/DrTableType.h"
#include "entities/viewport/DrActVport.h"
#include "entities/viewport/DrDbCamera.h"
#include "entities/viewport/DrDbViewport.h"
#include "entities/viewport/DrVpLayer.h"

namespace {

// The scale margin of a viewport fitted to the model.
constexpr double kFitMargin = 1.02;

// Answers layer property access from the states of one viewport. Without a viewport, or when the
// layer has no state there, both methods answer false and the layer is not consulted.
class ViewportLayerRedirect : public DrLayerPropRedirect {
public:
    bool GetLayerProp(DrDbLayer& layer, int id, DrPropValue& value) override {
        DrVpLayer* state = viewport ? viewport->FindVpLayer(&layer) : nullptr;
        return state && state->GetProp(id, value);
    }
    bool SetLayerProp(DrDbLayer& layer, int id, const DrPropValue& value) override {
        DrVpLayer* state = viewport ? viewport->FindVpLayer(&layer) : nullptr;
        return state && state->SetProp(id, value);
    }

    DrDbViewport* viewport = nullptr;
};

// The single instance, created on first use. It holds a bare viewport pointer, so
// EndLayerRedirectFor has to be called before that viewport is deleted.
ViewportLayerRedirect& Redirect() {
    static ViewportLayerRedirect redirect;
    return redirect;
}

DrDbViewport* AsViewport(CWvObject* o) {
    // The order matters: the handle must be found among the live objects before its fields are
    // looked at.
    if (!DrLiveHandles::Contains(o, DrLiveKind::ClassObject) || !DrDbEntity::IsEntity(o) ||
        o->m_type != uint16_t(kEntViewport))
        return nullptr;
    return static_cast<DrDbViewport*>(o);
}

DrDbLayer* AsLayer(CWvObject* o) {
    if (!DrDbTableRecord::IsTableRecord(o) || o->m_type != kTableLayer) return nullptr;
    return static_cast<DrDbLayer*>(o);
}

}  // namespace

// Sets the viewport and installs the redirect together; null clears both, which is how
// EndLayerRedirect works.
void StartLayerRedirect(DrDbViewport* viewport) {
    Redirect().viewport = viewport;
    SetLayerPropRedirect(viewport ? &Redirect() : nullptr);
}

void EndLayerRedirect() { StartLayerRedirect(nullptr); }

void EndLayerRedirectFor(const DrDbViewport* viewport) {
    // A redirect to some other viewport stays in force.
    if (viewport && Redirect().viewport == viewport) EndLayerRedirect();
}

DrDbViewport* GetLayerRedirectViewport() { return Redirect().viewport; }

int VportLayerCommand(CWvObject* handle, int32_t command, CWvObject* layerHandle) {
    DrDbViewport* viewport = AsViewport(handle);
    if (!viewport) return 0;
    switch (command) {
        case kVportLayersClear:
            viewport->ClearVpLayers();
            EndLayerRedirect();
            return 1;
        case kVportLayerAdd:
        case kVportLayerRemove: {
            // A state refers to a layer of the viewport's own drawing: one of
            // another drawing would be stored as an id the file does not hold.
            DrDbLayer* layer = AsLayer(layerHandle);
            if (!layer || layer->GetDrawing() != viewport->GetDrawing()) {
                EndLayerRedirect();
                return 0;
            }
            bool done = true;
            // AddVpLayer's null for an existing state is not treated as a failure, so adding the
            // same layer twice answers 1 both times.
            if (command == kVportLayerAdd) viewport->AddVpLayer(layer);
            else done = viewport->RemoveLayerState(layer);
            EndLayerRedirect();
            return done ? 1 : 0;
        }
        case kVportRedirectStart: StartLayerRedirect(viewport); return 1;
        case kVportRedirectEnd: EndLayerRedirect(); return 1;
        default: return 0;
    }
}

// Builds the viewport on the layout, sets its rectangle first because the fit below needs its
// width and height, then the view. In the fitted case the given centre and angle are not used.
DrDbViewport* BlockAddViewport(const DrCreateContext& at, const CGeRect& paper, const CGePoint& centre, double scale,
                               double angle) {
    DrDbBlock* const layout = at.block;
    if (!layout || !layout->IsLayout()) return nullptr;
    DrCreateSetup setup(at, DrDbViewport::Create(layout));
    auto* viewport = static_cast<DrDbViewport*>(setup.Entity());
    if (!viewport) return nullptr;
    viewport->SetRect({paper.xmin, paper.ymin}, {paper.xmax, paper.ymax});
    if (scale > 0.0) {
        viewport->SetView(centre, scale, angle);
    } else {
        DrDbBlock* model = FindModelBlock(*viewport);
        CGeRect m = model ? model->GetExtents() : CGeRect{};
        // Without a model block, or with zero extents, a square of 100 by 100 stands in, so the
        // fit has a size to work with.
        if (m.IsZero()) m = {0.0, 0.0, 100.0, 100.0};
        // Only the directions in which the paper has a size give a factor.
        double fit = 0.0;
        if (viewport->GetWidth() > 0.0) fit = std::max(fit, m.GetWidth() / viewport->GetWidth());
        if (viewport->GetHeight() > 0.0) fit = std::max(fit, m.GetHeight() / viewport->GetHeight());
        // The larger factor wins, so the whole model fits. Paper 10 by 5 and model 100 by 100 give
        // factors 10 and 20, hence scale 20.4 and a visible area of 204 by 102. If neither side
        // has a size, fit is 0 and SetView keeps the scale.
        viewport->SetView(m.GetCenter(), kFitMargin * fit, 0.0);
    }
    viewport->Regen();
    return static_cast<DrDbViewport*>(setup.Finish());
}

bool VportSetView(CWvObject* handle, double cx, double cy, double scale, double angle) {
    DrDbViewport* viewport = AsViewport(handle);
    if (!viewport) return false;
    viewport->SetView({cx, cy}, scale, angle);
    return true;
}

DrDbCamera* BlockAddCamview(CWvObject* handle, double x, double y, double width, double height) {
    if (!DrDbTableRecord::IsTableRecord(handle) || handle->m_type != kTableBlock) return nullptr;
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(width > 0.0) || !(height > 0.0)) return nullptr;
    auto* block = static_cast<DrDbBlock*>(handle);
    DrCreateSetup setup(block, DrDbCamera::Create(block));
    auto* camera = static_cast<DrDbCamera*>(setup.Entity());
    if (!camera) return nullptr;
    CGeRect frame;
    frame.SetFromCorners(x, y, x + width, y + height);
    camera->SetFrame(frame);
    camera->Regen();
    return static_cast<DrDbCamera*>(setup.Finish());
}
