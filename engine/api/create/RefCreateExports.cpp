// Exported creators of image references, ECW rasters, block and external
// references, camera views, viewports, barcodes and points arrays: the block
// check, the further handles checked through the live-handle set, then the
// typed creators of the entity layer.
#include <algorithm>

#include "DraftelCore.h"
#include "api/DrApiFrame.h"
#include "api/DrApiHandles.h"
#include "api/create/ApiCreateState.h"
#include "api/create/CreateFlow.h"
#include "base/ObjectId.h"
#include "core/window.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrTableType.h"
#include "entities/barcode/BarcodeCreate.h"
#include "entities/barcode/DrDbBarcode.h"
#include "entities/civil/DrDbPtArray.h"
#include "entities/create/DrCivilCreate.h"
#include "entities/create/DrRefTextCreate.h"
#include "entities/create/DrViewCreate.h"
#include "entities/raster/DrDbECW.h"
#include "entities/raster/DrDbImage.h"
#include "entities/raster/DrDbImageRef.h"
#include "entities/raster/RasterCreate.h"
#include "entities/refs/DrDbBlockRef.h"
#include "entities/refs/DrDbXref.h"
#include "entities/viewport/DrDbCamera.h"
#include "entities/viewport/DrDbViewport.h"
#include "environment/DrEnvFolders.h"
#include "environment/ProgressBox.h"

namespace {

// The downcast relies on the lookup being asked for kTableImage. A null result stays null through
// the cast, so callers test the pointer they get.
DrDbImage* ImageRecord(const void* h) { return static_cast<DrDbImage*>(ApiTableRecord(h, kTableImage)); }

// A reference to definition in block, refused when the block would hold
// itself.
DrHandle MakeBlockRef(DrDbBlock* block, DrDbBlock* definition, double x, double y, double scale, double angle,
                      bool byId) {
    // The comparison catches a block inserted into itself, and BlockHolds the indirect case: if A
    // holds B, a reference to A inside B is refused, since the nesting would never end. A null
    // definition skips both tests and goes on to the creator; it can only come from the id
    // callers, because drBlockAddBlockRef rejects it first.
    if (definition && (definition == block || BlockHolds(definition, block))) return nullptr;
    DrDbEntity* ref = byId ? AddBlockRefById(Notifying(block), definition, {x, y}, scale, angle)
                           : AddBlockRefUniform(Notifying(block), definition, {x, y}, scale, angle);
    if (!ref) return nullptr;
    // A reference by id is linked when references are resolved: no update.
    if (byId) return ref;
    return FinishNotified(ref);
}

// The search runs in the block table of the drawing that owns the given block, so an id is
// resolved within that drawing only. A block without a drawing, or a drawing without a block
// table, gives null.
DrDbBlock* BlockById(DrDbBlock* block, uint64_t id) {
    DrDrawing* d = block->GetDrawing();
    DrDbSymbolTable* blocks = d ? d->GetTable(kTableBlock) : nullptr;
    return blocks ? static_cast<DrDbBlock*>(blocks->FindById(id)) : nullptr;
}

}  // namespace

extern "C" {

DrHandle drBlockAddImageRef(DrHandle hBlock, DrHandle hImage, double x, double y, double w, double h,
                            int32_t border) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        DrDbImage* image = ImageRecord(hImage);
        // One positive side is enough: 50 by 0 passes, 0 by 0 is refused. Written as a negated
        // test, it also refuses two NaN sizes, because comparisons with NaN are false.
        if (!image || !(w > 0.0 || h > 0.0)) return nullptr;
        return Notified(block, [&](const DrCreateContext& at) {
            return AddImageRef(at, image, {x, y}, w, h, border != 0);
        });
    });
}

DrHandle drBlockAddImageRefUns(DrHandle hBlock, DrHandle hImage, double x, double y, double scale, int32_t align,
                               int32_t border) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        DrDbImage* image = ImageRecord(hImage);
        if (!image) return nullptr;
        // Scale and alignment are handed on as given; only the block and the image record are
        // tested in this function.
        return Notified(block, [&](const DrCreateContext& at) {
            return AddImageRefScaled(at, image, {x, y}, scale, align, border != 0);
        });
    });
}

DrHandle drBlockAddImagePlace(DrHandle hBlock, int32_t number, double x, double y, double w, double h,
                              int32_t border) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        // The place is identified by its number alone, so no image record is looked up, and the
        // sizes reach the creator untested.
        return AddImagePlace(Notifying(block), number, {x, y}, w, h, border != 0);
    });
}

DrHandle drBlockAddEcw(DrHandle hBlock, const char16_t* file, int32_t, void* extra) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        // An ECW needs a non-empty file name; drBlockAddXref, in contrast, turns a null name into
        // an empty one and carries on.
        if (!block || !file || !*file) return nullptr;
        return AddECW(block, file, extra);
    });
}

DrHandle drBlockAddBlockRef(DrHandle hBlock, DrHandle hBlockRec, double x, double y, double scale, double angle) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        auto* definition = static_cast<DrDbBlock*>(ApiTableRecord(hBlockRec, kTableBlock));
        // Both blocks must belong to the same drawing, as a definition from another drawing's
        // table may not be referenced here. This test comes before the self-holding check in
        // MakeBlockRef.
        if (!definition || definition->GetDrawing() != block->GetDrawing()) return nullptr;
        return MakeBlockRef(block, definition, x, y, scale, angle, false);
    });
}

DrHandle drBlockAddBlockRefID(DrHandle hBlock, int32_t id, double x, double y, double scale, double angle) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block || id == 0) return nullptr;
        // Widening keeps the sign: 26 stays 26, while -1 becomes 0xFFFFFFFFFFFFFFFF, so a negative
        // id is searched for at the top of the 64-bit range.
        const uint64_t wide = uint64_t(int64_t(id));
        return MakeBlockRef(block, BlockById(block, wide), x, y, scale, angle, true);
    });
}

DrHandle drBlockAddBlockRefIDH(DrHandle hBlock, const char16_t* idText, double x, double y, double scale,
                               double angle) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block || !idText || !*idText) return nullptr;
        uint64_t id = 0;
        ParseHexId(idText, &id);
        // Zero counts as no id, so the table search is skipped and a null definition is passed on.
        // drBlockAddBlockRefID instead returns null at once for an id of 0.
        return MakeBlockRef(block, id ? BlockById(block, id) : nullptr, x, y, scale, angle, true);
    });
}

DrHandle drBlockAddXref(DrHandle hBlock, const char16_t* file, double x, double y, double sx, double sy,
                        double angle) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        return AddXref(Notifying(block), file ? file : u"", {x, y}, sx, sy, angle);
    });
}

DrHandle drBlockAddCamview(DrHandle hBlock, double x, double y, double w, double h) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        // Unlike an image reference, a camera view needs both sides positive; NaN is refused too.
        // This also keeps the corners of the frame below in order without any min or max.
        if (!block || !(w > 0.0) || !(h > 0.0)) return nullptr;
        DrDbCamera* camera = NewCamera(block);
        if (!camera) return nullptr;
        // The point is the minimum corner: x 10, y 20, w 30, h 40 give the frame 10, 20, 40, 60.
        // It is set before Regen so that the regenerated view already has its frame.
        camera->SetFrame(CGeRect{x, y, x + w, y + h});
        camera->Regen();
        // NewCamera gets the bare block and no notifying context, so the drawing is marked
        // modified here, and only once a camera exists.
        if (DrDrawing* d = block->GetDrawing()) d->MarkModified();
        return camera;
    });
}

DrHandle drBlockAddViewport(DrHandle hBlock, double x, double y, double w, double h, double cx, double cy,
                            double scale, double angle) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        // Viewports are accepted only in layout blocks; any other block gives null.
        if (!block || !block->IsLayout()) return nullptr;
        // Negative sizes are allowed and the corners are sorted: x 10 with w -4 spans 6 to 10.
        const CGeRect frame{std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
        return AddViewport(block, frame, {cx, cy}, scale, angle);
    });
}

DrHandle drBlockAddBarcode(DrHandle hBlock, int32_t kind, double x, double y, double w, double h,
                           const char16_t* code) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        return Notified(block, [&](const DrCreateContext& at) {
            // The exported function has no parameter for the fixed 0.0. A null code becomes an
            // empty string, so the creator gets a valid pointer.
            return AddBarcode(at, {x, y}, w, h, 0.0, kind, code ? code : u"");
        });
    });
}

DrHandle drBlockAddPtArray(DrHandle hBlock, const char16_t* file, DrNativeWindow hParentWnd) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        // The points are read under a counting progress box over the host's
        // window, which gets the focus back afterwards.
        auto parent = static_cast<os::HWND>(hParentWnd);
        ProgressBox box;
        // The host's handle is used as parent only if it is a live window; otherwise the box is
        // created without one. The flag also decides below whether the loader is given the box at
        // all.
        const bool shown = box.Create(EngineModule(), os::IsWindow(parent) ? parent : nullptr, 300, 100, u"Draft");
        if (shown) {
            box.SetText(u"Loading the points...");
            box.Paint(nullptr);
            box.SetRange(1000, 1000);
            box.Paint(nullptr);
        }
        // Failing to create the box does not stop the load: the points are then read with a null
        // progress pointer.
        DrDbPtArray* points = AddPtArray(block, file ? file : u"", shown ? &box : nullptr);
        // The box is closed before the result is returned, whether or not the array was created.
        box.Close();
        return points;
    });
}

}  // extern "C"
