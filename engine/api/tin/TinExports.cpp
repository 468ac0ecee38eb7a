// The exported terrain functions. They act on the engine's one terrain model;
// points, triangles, isolines and isoline vertices cross as handles, and a
// handle that is not live in the model gives 0, 0.0 or null. Only the five
// functions that take a window touch the last-error code.
#include "api/tin/TinApi.h"

#include "DraftelCore.h"
#include "api/DrApiError.h"
#include "api/DrApiFrame.h"
#include "api/DrApiHandles.h"
#include "api/DrPropValue.h"
#include "database/entity/DrDbEntity.h"
#include "entities/basic/DrDbPolyline.h"
#include "geometry/CGePolyline.h"
#include "geometry/CItemPline.h"
#include "tin/CTinModel.h"
#include "tin/TinIsolines.h"
#include "tin/TinProps.h"
#include "tin/TinWindowOps.h"

namespace {

// ApiEntity is asked for this type before drTIN_DelTriansByPline casts its result to DrDbPolyline.
// The cast has no check of its own, so the number and the class must keep matching.
constexpr int32_t kPolylineType = 102;

CTinModel& Model() { return TinModel(); }

// The boundary input list: vertices with the index of their point as kind
// and z as value; it lives as long as the engine library.
CGePolyline& BndInput() {
    // Built on the first call and then the same list each time, which lets drTIN_BndAddPoint
    // gather vertices over many calls until drTIN_BndUpdate passes them to the model.
    static CGePolyline list;
    return list;
}

int32_t Clamp32(int64_t v) {
    // The comparison is made in 64 bits, before narrowing: 3000000000 becomes 2147483647, where a
    // plain cast would wrap to -1294967296. Values already in range, such as -5, pass unchanged.
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

// The window rule of the five window-taking functions: the handle becomes
// the current window; a valid one sets error 0 and is returned, anything
// else sets error 1 and gives null (the bare operation runs).
DrWindow* WindowRule(void* handle) {
    // Stored before the check, so a null or dead handle also replaces the previous current window.
    ApiCurrentWindow() = handle;
    DrWindow* window = ApiWindow(handle);
    DrApiError::SetCode(window ? DR_ERR_NONE : DR_ERR_WRONG_OBJECT);
    return window;
}

int32_t FileSave(const char16_t* name, void* hWindow, bool boundaryOnly) {
    DrWindow* window = WindowRule(hWindow);
    const TinWindowOps& ops = TinWindowHooks();
    // The hook runs only when the window is valid and the hook is installed, and its result goes
    // back unchanged. In every other case the model saves by itself and its success is reduced to
    // 1 or 0, so an invalid window does not stop the save.
    if (window && ops.fileSave) return ops.fileSave(window, name, boundaryOnly);
    return Model().FileSave(name, boundaryOnly) ? 1 : 0;
}

}  // namespace

// Point handles from callers pass through here before use, so the functions below need only test
// for null.
CTinPoint* TinApiPoint(const void* handle) { return Model().PointOf(handle); }

CTinTrian* TinApiTrian(const void* handle) { return Model().TrianOf(handle); }

CItemPline* TinApiIsoline(const void* handle) {
    // The liveness test comes before the cast, and no member is read through the handle until it
    // has passed. The const_cast only undoes the const of the parameter.
    return CTinModel::IsLiveIsoline(handle) ? static_cast<CItemPline*>(const_cast<void*>(handle)) : nullptr;
}

CGeVertex* TinApiIsoVertex(const void* handle) {
    return CTinModel::IsLiveIsoVertex(handle) ? static_cast<CGeVertex*>(const_cast<void*>(handle)) : nullptr;
}

// The third parameter has no name because a read does not need the kind; it keeps the signature
// equal to that of TinApiPointPut. For a dead handle the && stops before SlotsAnswer is called.
bool TinApiPointGet(void* handle, int id, int) {
    CTinPoint* p = TinApiPoint(handle);
    return p && SlotsAnswer([&](DrPropValue& v) { return TinPointGetProp(p, id, v); });
}

bool TinApiPointPut(void* handle, int id, int kind) {
    CTinPoint* p = TinApiPoint(handle);
    // The new value is taken from SlotsPut only once the point is known to be live. Any nonzero
    // result of TinPointSetProp counts as success.
    return p && TinPointSetProp(p, id, SlotsPut(kind)) != 0;
}

extern "C" {

// ---- points ----

void* drTIN_AddPoint(double x, double y, double z) {
    return ApiCall<void*>(nullptr, [&]() -> void* { return Model().AddPoint(x, y, z); });
}

void* drTIN_AddPoint2(double x, double y, double z, const char16_t* name, const char16_t* description,
                      uint8_t colour) {
    return ApiCall<void*>(nullptr, [&]() -> void* {
        // A null name or description becomes empty text. The argument order differs from the
        // exported one: the name comes first, and the colour stands before the description.
        return Model().AddPoint2(name ? name : u"", x, y, z, colour, description ? description : u"");
    });
}

int32_t drTIN_DelPoint(void* point) {
    return ApiCall<int32_t>(0, [&] {
        CTinPoint* p = TinApiPoint(point);
        // && binds tighter than ?:, so this reads as (p && DelPoint(p)) ? 1 : 0, and a dead handle
        // gives 0 without the model being asked to delete anything.
        return p && Model().DelPoint(p) ? 1 : 0;
    });
}

int32_t drTIN_DelDupPoints(double delta) {
    return ApiCall<int32_t>(0, [&] { return Clamp32(Model().DelDupPoints(delta)); });
}

void* drTIN_GetFirstPoint(void) { return ApiCall<void*>(nullptr, [] { return Model().FirstPoint(); }); }

void* drTIN_GetNextPoint(void* point) {
    return ApiCall<void*>(nullptr, [&]() -> void* {
        // The step starts from the given point, so a caller that deletes points during a walk has
        // to fetch the next handle before the delete. A handle that is no longer live ends the
        // walk with null.
        CTinPoint* p = TinApiPoint(point);
        return p ? p->Next() : nullptr;
    });
}

void* drTIN_GetPointI(int32_t index) {
    return ApiCall<void*>(nullptr, [&] { return Model().GetPointI(index); });
}

void* drTIN_GetNearPoint(double x, double y) {
    return ApiCall<void*>(nullptr, [&] { return Model().GetNearPoint(x, y); });
}

int32_t drTIN_LoadPoints(const char16_t* fileName, void* hWindow) {
    return ApiCall<int32_t>(0, [&] {
        DrWindow* window = WindowRule(hWindow);
        const TinWindowOps& ops = TinWindowHooks();
        if (window && ops.loadPoints) return ops.loadPoints(window, fileName);
        // Without a hook the result is the number of points gained: 120 before and 165 after the
        // load give 45. A load that succeeds but adds nothing gives 0, the same value as a failed
        // one.
        const int64_t before = Model().PointCount();
        if (!Model().LoadPoints(fileName)) return 0;
        return Clamp32(Model().PointCount() - before);
    });
}

// ---- triangles ----

void* drTIN_AddTrian(void* p1, void* p2, void* p3) {
    return ApiCall<void*>(nullptr, [&]() -> void* {
        CTinPoint* a = TinApiPoint(p1);
        CTinPoint* b = TinApiPoint(p2);
        CTinPoint* c = TinApiPoint(p3);
        // Each corner was resolved by itself, so a handle that is not live arrives here as null
        // and the model decides what to do with it.
        return Model().AddTrian(a, b, c);
    });
}

void* drTIN_AddTrianI(int32_t i1, int32_t i2, int32_t i3) {
    return ApiCall<void*>(nullptr, [&] { return Model().AddTrianI(i1, i2, i3, true); });
}

int32_t drTIN_DelTrian(void* trian) {
    return ApiCall<int32_t>(0, [&] {
        CTinTrian* t = TinApiTrian(trian);
        return t && Model().DelTrian(t) ? 1 : 0;
    });
}

int32_t drTIN_DelTriansByPline(void* polyline) {
    return ApiCall<int32_t>(0, [&] {
        auto* pline = static_cast<DrDbPolyline*>(ApiEntity(polyline, kPolylineType));
        if (!pline) return 0;
        // The vertices go into a local list that lives only for this call. The model is given that
        // list and never the drawing's entity.
        CGePolyline list;
        pline->GetVertexList(list, false);
        return Clamp32(Model().DelTriansByPline(list));
    });
}

void* drTIN_GetFirstTrian(void) { return ApiCall<void*>(nullptr, [] { return Model().FirstTrian(); }); }

void* drTIN_GetNextTrian(void* trian) {
    return ApiCall<void*>(nullptr, [&]() -> void* {
        CTinTrian* t = TinApiTrian(trian);
        return t ? t->Next() : nullptr;
    });
}

int32_t drTIN_NormTrians(void) {
    return ApiCall<int32_t>(0, [] {
        Model().NormTrians();
        // NormTrians reports nothing that is tested here, so 1 means only that the call ran to its
        // end. drTIN_Update and drTIN_Clear answer in the same way.
        return 1;
    });
}

int32_t drTIN_Update(void) {
    return ApiCall<int32_t>(0, [] {
        Model().Update();
        return 1;
    });
}

// ---- boundary ----

int32_t drTIN_BndClear(void) {
    return ApiCall<int32_t>(0, [] {
        // Two lists have to be emptied: the model's boundary and the input gathered by
        // drTIN_BndAddPoint. If the input stayed, the next drTIN_BndUpdate would start with the
        // old vertices and the new ones would follow them.
        Model().BndClear();
        BndInput().Clear();
        return 1;
    });
}

int32_t drTIN_BndAddPoint(void* point) {
    return ApiCall<int32_t>(0, [&] {
        CTinPoint* p = TinApiPoint(point);
        if (!p) return 0;
        // Position, z and index are taken from the point at this moment, so moving the point later
        // does not alter the entry. The model's boundary stays as it is until drTIN_BndUpdate.
        return BndInput().AddVertex({p->x, p->y}, static_cast<int32_t>(p->m_index), p->z, nullptr) ? 1 : 0;
    });
}

int32_t drTIN_BndUpdate(void) {
    return ApiCall<int32_t>(0, [] {
        // The boundary is emptied before the input is checked.
        Model().BndClear();
        // When this gives 0 the earlier boundary is gone as well. The input list is not cleared by
        // this function; drTIN_BndClear does that.
        return Model().BndSetFromPline(BndInput()) ? 1 : 0;
    });
}

void* drTIN_BndGetPoint(int32_t i) {
    return ApiCall<void*>(nullptr, [&] { return Model().GetBndPoint(i); });
}

int32_t drTIN_BndAuto(double distance, void* hWindow) {
    return ApiCall<int32_t>(0, [&] {
        DrWindow* window = WindowRule(hWindow);
        const TinWindowOps& ops = TinWindowHooks();
        // The same choice as in FileSave: the hook's number is returned as it is, while the direct
        // path gives only 1 or 0.
        if (window && ops.bndAuto) return ops.bndAuto(window, distance);
        return Model().BndAuto(distance) ? 1 : 0;
    });
}

int32_t drTIN_BndOffset(double dx, double dy, double dz) {
    return ApiCall<int32_t>(0, [&] { return Clamp32(Model().BndOffset(dx, dy, dz)); });
}

int32_t drTIN_BndFileSave(const char16_t* fileName, void* hWindow) {
    return ApiCall<int32_t>(0, [&] { return FileSave(fileName, hWindow, true); });
}

// ---- isolines and labels ----

int32_t drTIN_GenIsolines(void) {
    return ApiCall<int32_t>(0, [] { return Clamp32(Model().GenIsolines(nullptr, 0)); });
}

void* drTIN_GetFirstIso(void) {
    return ApiCall<void*>(nullptr, [] { return Model().Isolines().GetHead(); });
}

void* drTIN_GetNextIso(void* iso) {
    return ApiCall<void*>(nullptr, [&]() -> void* {
        CItemPline* item = TinApiIsoline(iso);
        return item ? item->Next() : nullptr;
    });
}

double drTIN_IsoGetHeight(void* iso) {
    return ApiCall<double>(0.0, [&] {
        CItemPline* item = TinApiIsoline(iso);
        return item ? TinIsoHeight(*item) : 0.0;
    });
}

int32_t drTIN_IsoIsClosed(void* iso) {
    return ApiCall<int32_t>(0, [&] {
        CItemPline* item = TinApiIsoline(iso);
        // The null test comes first, so a dead handle reads as not closed. A caller cannot tell
        // that from an open isoline by the result alone.
        return item && item->m_pline.m_closed ? 1 : 0;
    });
}

int32_t drTIN_IsoGetNumVers(void* iso) {
    return ApiCall<int32_t>(0, [&] {
        CItemPline* item = TinApiIsoline(iso);
        return item ? Clamp32(static_cast<int64_t>(item->m_pline.m_count)) : 0;
    });
}

void* drTIN_IsoGetFirstVer(void* iso) {
    return ApiCall<void*>(nullptr, [&]() -> void* {
        CItemPline* item = TinApiIsoline(iso);
        return item ? item->m_pline.GetFirst() : nullptr;
    });
}

void* drTIN_IsoGetNextVer(void* iso, void* vertex) {
    return ApiCall<void*>(nullptr, [&]() -> void* {
        CGeVertex* v = TinApiIsoVertex(vertex);
        // The step is taken from the vertex alone; the isoline has only to be live.
        return TinApiIsoline(iso) && v ? v->Next() : nullptr;
    });
}

int32_t drTIN_IsoGetVerXY(void* vertex, double* x, double* y) {
    return ApiCall<int32_t>(0, [&] {
        CGeVertex* v = TinApiIsoVertex(vertex);
        // Both outputs are written even when the vertex is not live, so the caller finds 0.0 there
        // and not an old value. The return value tells a real 0.0 from a failure. Either pointer
        // may be null.
        if (x) *x = v ? v->x : 0.0;
        if (y) *y = v ? v->y : 0.0;
        return v ? 1 : 0;
    });
}

int32_t drTIN_IsoMakeLabels(void* iso) {
    return ApiCall<int32_t>(0, [&] {
        CItemPline* item = TinApiIsoline(iso);
        return item ? Clamp32(MakeIsoLabels(item->m_pline)) : 0;
    });
}

int32_t drTIN_GetIsoLabel(int32_t i, double* x, double* y, double* angle, int32_t* kind) {
    return ApiCall<int32_t>(0, [&] {
        const TinIsoLabels& table = IsoLabels();
        // The index is held against the array's size as well as the count, so a count larger than
        // the array cannot lead the read past its end. The cast keeps that comparison signed.
        const bool ok = i >= 0 && i < table.count && i < static_cast<int64_t>(std::size(table.labels));
        const TinIsoLabel none;
        // The reference needs something to bind to when the index is refused; with none standing
        // in, labels[i] is evaluated only for a valid index. Both operands are const objects of
        // one type, so no label is copied.
        const TinIsoLabel& l = ok ? table.labels[i] : none;
        if (x) *x = ok ? l.x : 0.0;
        if (y) *y = ok ? l.y : 0.0;
        if (angle) *angle = ok ? l.angle : 0.0;
        if (kind) *kind = ok ? l.kind : 0;
        return ok ? 1 : 0;
    });
}

// ---- elevation and section queries ----

int32_t drTIN_GetZ(double x, double y, double* z) {
    return ApiCall<int32_t>(0, [&] { return Model().GetZ(x, y, z) ? 1 : 0; });
}

int32_t drTIN_InterLine(double x1, double y1, double x2, double y2) {
    return ApiCall<int32_t>(0, [&] { return Clamp32(Model().InterLine(x1, y1, x2, y2)); });
}

int32_t drTIN_InterGetPoint(int32_t i, double* x, double* y, double* z) {
    return ApiCall<int32_t>(0, [&] {
        // The model writes through references, while the caller's pointers may be null, hence the
        // locals. They start at 0.0 and are copied out whether or not a point was found.
        double px = 0.0, py = 0.0, pz = 0.0;
        const bool ok = Model().InterGetPoint(i, px, py, pz);
        if (x) *x = px;
        if (y) *y = py;
        if (z) *z = pz;
        return ok ? 1 : 0;
    });
}

// ---- files and the whole model ----

int32_t drTIN_FileSave(const char16_t* fileName, void* hWindow) {
    return ApiCall<int32_t>(0, [&] { return FileSave(fileName, hWindow, false); });
}

int32_t drTIN_FileLoad(const char16_t* fileName, void* hWindow) {
    return ApiCall<int32_t>(0, [&] {
        DrWindow* window = WindowRule(hWindow);
        const TinWindowOps& ops = TinWindowHooks();
        if (window && ops.fileLoad) return ops.fileLoad(window, fileName);
        return Model().FileLoad(fileName) ? 1 : 0;
    });
}

int32_t drTIN_Triangulate(void) {
    return ApiCall<int32_t>(0, [] { return Model().Triangulate(nullptr, nullptr, nullptr, 0) ? 1 : 0; });
}

int32_t drTIN_Clear(void) {
    return ApiCall<int32_t>(0, [] {
        // This reaches the model alone. The vertices gathered for the boundary are kept in this
        // file, outside the model, and stay until drTIN_BndClear.
        Model().Clear();
        return 1;
    });
}

}  // extern "C"
