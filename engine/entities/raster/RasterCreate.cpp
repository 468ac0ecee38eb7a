/*
 * Creates image references, clip rectangles and ECW entities in a block. The functions check their
 * arguments, give the new entity to a DrCreateSetup, set it up while it is held there, and return
 * what Finish answers; null means that nothing was created. AddImageRefPixels only works out a
 * size and passes it to AddImageRef, and AddECW opens its file before it asks NewECW for the
 * entity.
 */
#include "entities/raster/RasterCreate.h"

#include <cmath>

#include "database/entity/DrDbBlock.h"
#include "database/entity/DrEntityCreate.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrDbTableRecord.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/tables/DrTableType.h"
#include "entities/raster/CWvDib.h"
#include "entities/raster/DrDbClipRect.h"
#include "entities/raster/DrDbECW.h"
#include "entities/raster/EcwLibrary.h"
#include "entities/raster/DrDbImage.h"
#include "entities/raster/DrDbImageRef.h"

namespace {

// For entities that need no further setting before Finish. The caller goes on with the returned
// pointer, which can be null, and not with the one it passed in.
template <class T>
T* AddBare(DrDbBlock* block, T* entity) {
    DrCreateSetup setup(block, entity, false);
    return static_cast<T*>(setup.Finish(false));
}

}  // namespace

DrDbImageRef* NewImageRef(DrDbBlock* block) { return AddBare(block, new DrDbImageRef(block, 0)); }

DrDbImageRef* AddImageRef(const DrCreateContext& at, DrDbImage* image, const CGePoint& corner, double width,
                          double height, bool border) {
    DrDbBlock* const block = at.block;
    // One positive side is enough, the other is worked out below. The negated comparisons here and
    // in the next two lines also catch NaN, which then counts as a side not given.
    if (!block || !image || !(width > 0.0 || height > 0.0)) return nullptr;
    if (!(width > 0.0)) width = 0.0;
    if (!(height > 0.0)) height = 0.0;
    DrCreateSetup setup(at, new DrDbImageRef(block, 0));
    auto* ref = static_cast<DrDbImageRef*>(setup.Entity());
    if (!ref) return nullptr;
    // Has to come before GetShownPicture, which asks the reference for the picture of its image.
    ref->SetImage(image);
    const CWvDib* shown = ref->GetShownPicture();
    if (shown) {
        const double pw = shown->GetWidth(), ph = shown->GetRowCount();
        // Width over height: 800 by 400 pixels give 2, so a width of 100 alone makes the height
        // 50, and a height of 50 alone makes the width 100.
        const double g = ph != 0.0 ? pw / ph : 1e9;
        bool square = true;
        if (width > 0.0 && height > 0.0) {
            // With both sides given they are kept. For that picture 100 by 50 counts as true to
            // shape, while 100 by 60 gives 1.67 against 2 and is stored as stretched.
            square = std::fabs(width / height - g) < 0.001;
        } else if (width > 0.0) {
            height = width / g;
        } else {
            width = height * g;
        }
        ref->SetFrameRaw(ref->GetCentre(), width, height, square);
        // The scale is taken along the longer side: 100 / 800 = 0.125.
        if (square) ref->SetScale(ph < pw ? width / pw : height / ph);
    } else {
        // Without a picture there are no proportions to follow, so a single given side makes a
        // square: a width of 40 becomes 40 by 40.
        if (width == 0.0) width = height;
        if (height == 0.0) height = width;
        ref->SetFrameRaw(ref->GetCentre(), width, height, ref->GetKeepAspect());
    }
    ref->SetBorder(border);
    // The frame is stored by its centre, so the corner is moved by half the size: corner (10, 20)
    // with 100 by 50 gives the centre (60, 45).
    ref->SetFrameRaw({corner.x + ref->GetWidth() / 2, corner.y + ref->GetHeight() / 2}, ref->GetWidth(),
                     ref->GetHeight(), ref->GetKeepAspect());
    ref->Regen();
    return static_cast<DrDbImageRef*>(setup.Finish(true));
}

DrDbImageRef* AddImageRefScaled(const DrCreateContext& at, DrDbImage* image, const CGePoint& point, double scale,
                                int32_t alignment, bool border) {
    DrDbBlock* const block = at.block;
    if (!block || !image) return nullptr;
    DrCreateSetup setup(at, new DrDbImageRef(block, 0));
    auto* ref = static_cast<DrDbImageRef*>(setup.Entity());
    if (!ref) return nullptr;
    ref->SetImage(image);
    ref->SetInsPoint(point);
    ref->SetPlaced(true);
    // A scale that is zero, negative or NaN becomes 1, and an alignment outside 0 to 4 becomes 0,
    // so bad values do not stop the creation.
    ref->SetPlacedScale(scale > 0.0 ? scale : 1.0);
    ref->SetAlignment(alignment >= 0 && alignment <= 4 ? alignment : 0);
    ref->SetBorder(border);
    ref->Regen();
    return static_cast<DrDbImageRef*>(setup.Finish(true));
}

DrDbImageRef* AddImagePlace(const DrCreateContext& at, int32_t number, const CGePoint& corner, double width,
                            double height, bool border) {
    DrDbBlock* const block = at.block;
    if (!block || number == 0 || !(width > 0.0) || !(height > 0.0)) return nullptr;
    DrCreateSetup setup(at, new DrDbImageRef(block, 0));
    auto* ref = static_cast<DrDbImageRef*>(setup.Entity());
    if (!ref) return nullptr;
    // There is no image record here: the number alone tells which picture belongs in the frame,
    // and 0 was refused above.
    ref->SetHostPictureRaw(number);
    // Both sides are taken as given, so the aspect flag is false.
    ref->SetFrameRaw({corner.x + width / 2, corner.y + height / 2}, width, height, false);
    ref->SetBorder(border);
    ref->Regen();
    return static_cast<DrDbImageRef*>(setup.Finish(true));
}

DrDbImageRef* AddImageRefPixels(const DrCreateContext& at, DrDbImage* image, double dpi, const CGePoint& corner,
                                bool border) {
    const CWvDib* dib = image ? image->GetDib() : nullptr;
    if (!dib || !dib->HasPixels() || !(dpi > 0.0)) return nullptr;
    // Pixels over dots per inch give inches, and 25.4 turns them into millimetres: 300 pixels at
    // 150 dpi are 50.8.
    const double width = dib->GetWidth() / dpi * 25.4, height = dib->GetRowCount() / dpi * 25.4;
    return AddImageRef(at, image, corner, width, height, border);
}

DrDbClipRect* NewClipRect(DrDbBlock* block) {
    if (!block || !block->IsModelSpace()) return nullptr;
    DrCreateSetup setup(block, new DrDbClipRect(block, 0), false);
    auto* clip = static_cast<DrDbClipRect*>(setup.Entity());
    if (!clip) return nullptr;
    if (DrDrawing* drawing = block->GetDrawing()) {
        // Keeps the 24 colour bits and drops the top byte.
        clip->SetColor(drawing->GetSettings().clipColor & 0xFFFFFF);
        if (DrDbSymbolTable* layers = drawing->GetTable(kTableLayer)) {
            // The first layer with flag 0x80 is taken; when none has it, the layer the setup gave
            // stays.
            for (DrDbTableRecord* r = layers->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
                if (r->GetFlags() & 0x80) {
                    clip->SetLayer(r);
                    break;
                }
        }
    }
    clip->SetWidthRaw(0);
    return static_cast<DrDbClipRect*>(setup.Finish(false));
}

DrDbECW* NewECW(DrDbBlock* block) { return AddBare(block, new DrDbECW(block, 0)); }

DrDbECW* AddECW(DrDbBlock* block, const char16_t* path, void* extra) {
    const EcwBinding& binding = GetEcwBinding();
    if (!block || !path || !binding.usable) return nullptr;
    void* view = nullptr;
    // Success needs both the answer 0 and a view that is not null.
    if (binding.openFileView(path, &view, nullptr, extra) != 0 || !view) return nullptr;
    DrDbECW* ecw = NewECW(block);
    if (!ecw) {
        // The view still belongs to this function until OpenView receives it, so it is closed here
        // or it would leak.
        binding.closeFileView(view, 0);
        return nullptr;
    }
    ecw->OpenView(path, view);
    ecw->Regen();
    return ecw;
}
