// Exported functions of block-reference attributes, viewports, image
// references, rectangles and construction lines. Bad handles give 0, NULL
// or "#" and leave the error code, except the viewport layers dialog and the
// image-reference functions, which keep it.
#include "DraftelCore.h"
#include "api/DrApiError.h"
#include "api/DrApiFrame.h"
#include "api/DrApiHandles.h"
#include "api/create/CreateFlow.h"
#include "commands/framework/DrDialogEntries.h"
#include "database/entity/DrDbEntity.h"
#include "database/props/DrPropSlots.h"
#include "entities/curves/DrDbXline.h"
#include "entities/raster/DrDbImageRef.h"
#include "entities/refs/DrAttrib.h"
#include "entities/refs/DrDbBlockRef.h"
#include "entities/shapes/DrDbRect.h"
#include "entities/viewport/DrDbViewport.h"
#include "entities/viewport/DrVportCmd.h"
#include "geometry/CGePolyline.h"
#include "database/entity/DrEntityTraits.h"

namespace {

// Looks up a handle as the one kind of object the call needs and then reads or changes that object
// directly, answering a neutral value when the lookup fails. Attributes are found by tag or walked
// from the first one, and each walking step is checked against the reference's own list. Attribute
// text is returned through the property slots shared with the property functions, so it must be
// copied before a later call refills them. The viewport calls hand over to the viewport commands,
// and the image-reference calls share one lookup that also sets the error code.
DrDbBlockRef* BlockRef(const void* handle) { return static_cast<DrDbBlockRef*>(ApiEntity(handle, kEntBlockRef)); }

DrAttrib* Attrib(const void* handle) { return static_cast<DrAttrib*>(ApiClassObject(handle, kAttribTag)); }

// The image reference with the error code of the handle: 0 for an entity
// (null for another kind), 1 for anything else.
DrDbImageRef* ImageRefArg(const void* handle) {
    DrDbEntity* e = ApiEntity(handle);
    DrApiError::SetCode(e ? 0 : 1);
    // Tests a trait and not a single type, so each entity kind that counts as a picture reference
    // is accepted. An entity of another kind gives null with code 0.
    return e && EntityTypeHas(e->GetType(), kTraitPictureRef) ? static_cast<DrDbImageRef*>(e) : nullptr;
}

}  // namespace

extern "C" {

// ---- Attributes ----

DrHandle drBlkRefAddAtt(DrHandle hRef, const char16_t* tag, const char16_t* value) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlockRef* ref = BlockRef(hRef);
        // The new attribute is returned as a handle, which the walking functions accept in turn.
        return ref ? ref->AddAttrib(tag, value) : nullptr;
    });
}

DrHandle drBlkRefGetAtt(DrHandle hRef, const char16_t* tag) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlockRef* ref = BlockRef(hRef);
        // A null tag is turned away here and never reaches the search.
        return ref && tag ? ref->FindAttrib(tag) : nullptr;
    });
}

DrHandle drBlkRefGetFirstAtt(DrHandle hRef) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlockRef* ref = BlockRef(hRef);
        return ref ? ref->GetFirstAttrib() : nullptr;
    });
}

DrHandle drBlkRefGetNextAtt(DrHandle hRef, DrHandle hAtt) {
    return ApiCall<DrHandle>(hAtt, [=]() -> DrHandle {
        DrDbBlockRef* ref = BlockRef(hRef);
        // With a bad reference, or a null attribute, the attribute handle itself is handed back.
        // Null thus means the end of the list or an attribute that isn't in it.
        if (!ref || !hAtt) return hAtt;
        DrAttrib* att = Attrib(hAtt);
        // Only an attribute of this reference leads anywhere.
        if (!att || !ref->GetAttribs().Contains(att)) return nullptr;
        return att->Next();
    });
}

// The returned text sits in the shared string slot and lasts only until the slot is filled again.
// A missing attribute gives "#", which can't be told from an attribute whose text is "#".
const char16_t* drBlkRefGetAttVal(DrHandle hRef, const char16_t* tag) {
    return ApiCall<const char16_t*>(PropSlots().stringValue, [=]() -> const char16_t* {
        DrDbBlockRef* ref = BlockRef(hRef);
        DrAttrib* att = ref && tag ? ref->FindAttrib(tag) : nullptr;
        PropSlots().SetString(att ? att->GetValue().c_str() : u"#");
        return PropSlots().stringValue;
    });
}

int32_t drBlkRefPutAttVal(DrHandle hRef, const char16_t* tag, const char16_t* value) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbBlockRef* ref = BlockRef(hRef);
        DrAttrib* att = ref && tag ? ref->FindAttrib(tag) : nullptr;
        if (!att) return 0;
        // A null value empties the text.
        att->SetValue(value ? value : u"");
        // The reference is only marked here; its regeneration is left for later.
        ref->MarkRegen();
        // Answers 0 for a null value even though the attribute has just been emptied, so 0 doesn't
        // prove that nothing changed.
        return value ? 1 : 0;
    });
}

// ---- Viewports ----

int32_t drVportSetView(DrHandle hVport, double cx, double cy, double scale, double angle) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        return VportSetView(static_cast<CWvObject*>(hVport), cx, cy, scale, angle) ? 1 : 0;
    });
}

// Passes on the command's own number, unlike the neighbouring calls, which reduce their result to
// 1 or 0.
int32_t drVportLayerCmd(DrHandle hVport, int32_t command, DrHandle hLayer) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        // The viewport layer checks both handles through the live-handle set.
        return VportLayerCommand(static_cast<CWvObject*>(hVport), command, static_cast<CWvObject*>(hLayer));
    });
}

int32_t drVportLayerDlg(DrHandle hVport, DrHandle hWnd) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrWindow* window = ApiWindow(hWnd);
        // The code speaks of the window only: a good window with a bad viewport handle leaves code
        // 0 and still answers 0.
        DrApiError::SetCode(window ? 0 : 1);
        auto* viewport = static_cast<DrDbViewport*>(ApiEntity(hVport, kEntViewport));
        if (!window || !viewport) return 0;
        return RunLayersDialog(window, viewport) ? 1 : 0;
    });
}

// ---- Image references ----

int32_t drImgRefResize(DrHandle hImgRef, int32_t pixelWidth, int32_t pixelHeight, int32_t filter) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbImageRef* ref = ImageRefArg(hImgRef);
        if (!ref) return 0;
        // Filters 0 to 5 pass through and any other number becomes 3, so both -1 and 9 resize with
        // filter 3.
        return ref->SetPixelSize(pixelWidth, pixelHeight, filter >= 0 && filter <= 5 ? filter : 3) ? 1 : 0;
    });
}

int32_t drImgRefGetPixel(DrHandle hImgRef, int32_t column, int32_t row, double* x, double* y, int32_t* colour) {
    // The outputs are cleared before anything is looked up, so each failure leaves zeros and not
    // old values.
    if (x) *x = 0.0;
    if (y) *y = 0.0;
    if (colour) *colour = 0;
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbImageRef* ref = ImageRefArg(hImgRef);
        CGePoint at;
        int32_t c = 0;
        // The pixel is read into locals first; the caller's outputs are written only once it has
        // succeeded.
        if (!ref || !ref->GetPixel(column, row, at, c)) return 0;
        if (x) *x = at.x;
        if (y) *y = at.y;
        if (colour) *colour = c;
        return 1;
    });
}

// ---- Rectangles and construction lines ----

int32_t drRectGetPolyline(DrHandle hRect, double* xs, double* ys, double* bulges, int32_t capacity) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        auto* rect = static_cast<DrDbRect*>(ApiEntity(hRect, kEntRectangle));
        CGePolyline list;
        // The vertices are those the rectangle would explode into, built in a local list that ends
        // with the call.
        if (!rect || !rect->GetExplodeVertices(list)) return 0;
        const int32_t n = int32_t(list.m_count);
        // Arrays too small for every vertex are left alone.
        if (!xs || !ys || !bulges || capacity < n) return n;
        int32_t i = 0;
        for (const CGeVertex* v = list.GetFirst(); v && i < n; v = v->Next(), ++i) {
            xs[i] = v->x;
            ys[i] = v->y;
            bulges[i] = v->value;
        }
        return n;
    });
}

int32_t drXlinePutDir(DrHandle hXline, double dx, double dy) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        auto* xline = static_cast<DrDbXline*>(ApiEntity(hXline, kEntXLine));
        if (!xline) return 0;
        // Only the direction of (dx, dy) counts, so (0, 1) and (0, 5) set the same angle. The
        // line's position isn't touched.
        xline->SetAngle(DirectionAngle(0.0, 0.0, dx, dy));
        return 1;
    });
}

}  // extern "C"
