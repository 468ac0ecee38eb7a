// Exported point-buffer, multipolygon and hatch functions: handle checks,
// then the buffer and multipolygon classes. None touches the last-error code.
#include "DraftelCore.h"

#include "api/paint/CMpgon.h"
#include "api/paint/CPtsBuffer.h"
#include "api/DrApiHandles.h"
#include "api/DrPaintOptions.h"
#include "entities/fonts/CWvFont.h"

namespace {

// Runs an appending operation on a live buffer; a bad handle fails and
// resets the last-added count.
template <class F>
int Append(void* handle, F f) {
    // Only the destination handle is checked here. An operation that needs a second handle, such
    // as drPaint_PtbufAddPtbuf, must test that one inside its own lambda.
    CPtsBuffer* b = PtbufFromHandle(handle);
    if (!b) {
        // The count is set without naming a buffer, so it is not tied to this handle. Left alone,
        // it would still show the points of the previous successful append after this failed one.
        SetPtbufLastAdded(0);
        return 0;
    }
    return f(*b);
}

// Shared body of the two point readers. The cursor number tells PtbufStep which of them is asking
// (0 for drPaint_PtbufGetPoint, 1 for drPaint_PtbufGetPoint2), and which selects the vertex to
// fetch. Each output pointer may be null if the caller does not want that value.
int GetPoint(void* handle, int cursor, int which, double* x, double* y, double* value, intptr_t* userData,
             int* kind) {
    CPtsBuffer* b = PtbufFromHandle(handle);
    if (!b) return 0;
    const CGeVertex* v = PtbufStep(*b, cursor, which);
    // On failure no output has been written yet, so the caller's variables keep their old
    // contents. A loop must test the returned 0 rather than the coordinates.
    if (!v) return 0;
    if (x) *x = v->x;
    if (y) *y = v->y;
    if (value) *value = v->value;
    // The vertex keeps the host's number as a pointer. It is converted back here and never
    // followed, reversing the cast in drPaint_PtbufAddPoint.
    if (userData) *userData = reinterpret_cast<intptr_t>(v->user);
    if (kind) *kind = v->kind;
    return 1;
}

}  // namespace

extern "C" {

// The host holds the handle until it passes it to drPaint_DeletePtbuf.
void* drPaint_CreatePtbuf(void) { return CreatePtbuf(); }

int drPaint_DeletePtbuf(void* hPtbuf) { return DeletePtbuf(hPtbuf) ? 1 : 0; }

int drPaint_PtbufClear(void* hPtbuf) {
    CPtsBuffer* b = PtbufFromHandle(hPtbuf);
    if (!b) return 0;
    b->Clear();
    return 1;
}

// The source comes first here, while drPaint_PtbufAddPtbuf takes the destination first. Swapping
// the two handles would overwrite the wrong buffer without any error.
int drPaint_PtbufCopy(void* hSrc, void* hDst) {
    CPtsBuffer* src = PtbufFromHandle(hSrc);
    CPtsBuffer* dst = PtbufFromHandle(hDst);
    // Both handles are tested before the destination is touched, so a bad source leaves the
    // destination's points as they were.
    if (!src || !dst) return 0;
    dst->CopyFrom(*src);
    return 1;
}

int drPaint_PtbufAddPtbuf(void* hDst, void* hSrc) {
    CPtsBuffer* src = PtbufFromHandle(hSrc);
    return Append(hDst, [&](CPtsBuffer& b) {
        // Append has only vouched for the destination. A bad source therefore repeats the same
        // failure steps, so that both kinds of bad handle look alike to the host: answer 0 and a
        // last-added count of 0.
        if (!src) {
            SetPtbufLastAdded(0);
            return 0;
        }
        return b.AddBuffer(*src);
    });
}

int drPaint_PtbufMirror(void* hPtbuf, double x1, double y1, double x2, double y2) {
    CPtsBuffer* b = PtbufFromHandle(hPtbuf);
    // Mirror's own result is the answer, so a live buffer can still give 0 if Mirror does. The
    // scale, rotate and move functions below give 1 for any live buffer.
    return b ? b->Mirror(x1, y1, x2, y2) : 0;
}

int drPaint_PtbufScale(void* hPtbuf, double x0, double y0, double sx, double sy) {
    CPtsBuffer* b = PtbufFromHandle(hPtbuf);
    if (!b) return 0;
    b->Scale(x0, y0, sx, sy);
    return 1;
}

int drPaint_PtbufRotate(void* hPtbuf, double cx, double cy, double angle) {
    CPtsBuffer* b = PtbufFromHandle(hPtbuf);
    if (!b) return 0;
    b->Rotate(cx, cy, angle);
    return 1;
}

int drPaint_PtbufMove(void* hPtbuf, double dx, double dy) {
    CPtsBuffer* b = PtbufFromHandle(hPtbuf);
    if (!b) return 0;
    b->Move(dx, dy);
    return 1;
}

int drPaint_PtbufGetPoint(void* hPtbuf, int which, double* x, double* y) {
    // The short form asks for coordinates only. The null pointers make GetPoint skip the value,
    // user data and kind.
    return GetPoint(hPtbuf, 0, which, x, y, nullptr, nullptr, nullptr);
}

int drPaint_PtbufGetPoint2(void* hPtbuf, int which, double* x, double* y, double* value, intptr_t* userData,
                           int* kind) {
    // Passing 1 instead of 0 keeps this reader's requests apart from those of
    // drPaint_PtbufGetPoint when they reach PtbufStep.
    return GetPoint(hPtbuf, 1, which, x, y, value, userData, kind);
}

int drPaint_PtbufAddPoint(void* hPtbuf, double x, double y, double value, intptr_t userData, int kind) {
    return Append(hPtbuf, [&](CPtsBuffer& b) {
        // The user data is carried as an opaque number in pointer form; nothing here reads through
        // it, so the host may store an index as well as an address.
        return b.AddPoint(x, y, value, reinterpret_cast<void*>(userData), kind);
    });
}

int drPaint_PtbufAddPoint2(void* hPtbuf, double x, double y) {
    // A plain point gets value 0, no user data and kind 0, the same as calling
    // drPaint_PtbufAddPoint with zeros in those places.
    return Append(hPtbuf, [&](CPtsBuffer& b) { return b.AddPoint(x, y, 0.0, nullptr, 0); });
}

int drPaint_PtbufAddPointP(void* hPtbuf, double angle, double distance) {
    // No start point is passed, so the origin of the polar step is left to the buffer.
    // drPaint_PtbufAddLineP differs in taking its start as x and y.
    return Append(hPtbuf, [&](CPtsBuffer& b) { return b.AddPointPolar(angle, distance); });
}

int drPaint_PtbufAddLine(void* hPtbuf, double x1, double y1, double x2, double y2) {
    return Append(hPtbuf, [&](CPtsBuffer& b) { return b.AddLine(x1, y1, x2, y2); });
}

int drPaint_PtbufAddLineP(void* hPtbuf, double x, double y, double angle, double distance) {
    return Append(hPtbuf, [&](CPtsBuffer& b) { return b.AddLinePolar(x, y, angle, distance); });
}

int drPaint_PtbufAddArc(void* hPtbuf, double cx, double cy, double radius, double start, double sweep, int n) {
    return Append(hPtbuf, [&](CPtsBuffer& b) { return b.AddArc(cx, cy, radius, start, sweep, n); });
}

int drPaint_PtbufAddArcCRAA(void* hPtbuf, double cx, double cy, double radius, double startAngle, double endAngle,
                            int clockwise, int n) {
    // Any non-zero clockwise counts as true, so 1 and -1 mean the same. The arc functions that
    // take a sweep have no such flag.
    return Append(hPtbuf,
                  [&](CPtsBuffer& b) { return b.AddArcCRAA(cx, cy, radius, startAngle, endAngle, clockwise != 0, n); });
}

int drPaint_PtbufAddArcCSA(void* hPtbuf, double cx, double cy, double sx, double sy, double sweep, int n) {
    return Append(hPtbuf, [&](CPtsBuffer& b) { return b.AddArcCSA(cx, cy, sx, sy, sweep, n); });
}

int drPaint_PtbufAddArcCSE(void* hPtbuf, double cx, double cy, double sx, double sy, double ex, double ey,
                           int clockwise, int n) {
    return Append(hPtbuf, [&](CPtsBuffer& b) { return b.AddArcCSE(cx, cy, sx, sy, ex, ey, clockwise != 0, n); });
}

int drPaint_PtbufAddArcCSL(void* hPtbuf, double cx, double cy, double sx, double sy, double chord, int flag, int n) {
    return Append(hPtbuf, [&](CPtsBuffer& b) { return b.AddArcCSL(cx, cy, sx, sy, chord, flag != 0, n); });
}

int drPaint_PtbufAddArcSEA(void* hPtbuf, double sx, double sy, double ex, double ey, double sweep, int n) {
    return Append(hPtbuf, [&](CPtsBuffer& b) { return b.AddArcSEA(sx, sy, ex, ey, sweep, n); });
}

int drPaint_PtbufAddArcSEB(void* hPtbuf, double sx, double sy, double ex, double ey, double bulge, int n) {
    return Append(hPtbuf, [&](CPtsBuffer& b) { return b.AddArcSEB(sx, sy, ex, ey, bulge, n); });
}

int drPaint_PtbufAddArcSEL(void* hPtbuf, double sx, double sy, double ex, double ey, double length, int clockwise,
                           int n) {
    return Append(hPtbuf, [&](CPtsBuffer& b) { return b.AddArcSEL(sx, sy, ex, ey, length, clockwise != 0, n); });
}

int drPaint_PtbufAddArcSER(void* hPtbuf, double sx, double sy, double ex, double ey, double radius, int clockwise,
                           int n) {
    return Append(hPtbuf, [&](CPtsBuffer& b) { return b.AddArcSER(sx, sy, ex, ey, radius, clockwise != 0, n); });
}

int drPaint_PtbufAddArcSDAR(void* hPtbuf, double sx, double sy, double direction, double sweep, double radius,
                            int n) {
    return Append(hPtbuf, [&](CPtsBuffer& b) { return b.AddArcSDAR(sx, sy, direction, sweep, radius, n); });
}

int drPaint_PtbufAddArcSDE(void* hPtbuf, double sx, double sy, double direction, double ex, double ey, int n) {
    return Append(hPtbuf, [&](CPtsBuffer& b) { return b.AddArcSDE(sx, sy, direction, ex, ey, n); });
}

int drPaint_PtbufAddArc3p(void* hPtbuf, double x1, double y1, double x2, double y2, double x3, double y3, int n) {
    return Append(hPtbuf, [&](CPtsBuffer& b) { return b.AddArc3p(x1, y1, x2, y2, x3, y3, n); });
}

int drPaint_PtbufAddCircle(void* hPtbuf, double cx, double cy, double radius, int n) {
    return Append(hPtbuf, [&](CPtsBuffer& b) { return b.AddCircle(cx, cy, radius, n); });
}

int drPaint_PtbufAddCircle2(void* hPtbuf, double x1, double y1, double x2, double y2, int n) {
    return Append(hPtbuf, [&](CPtsBuffer& b) { return b.AddCircle2(x1, y1, x2, y2, n); });
}

int drPaint_PtbufAddCircle3(void* hPtbuf, double x1, double y1, double x2, double y2, double x3, double y3,
                            int reserved, int n) {
    // The reserved argument is not dropped here: it reaches the buffer class unchanged, so a
    // host's value there may matter.
    return Append(hPtbuf, [&](CPtsBuffer& b) { return b.AddCircle3(x1, y1, x2, y2, x3, y3, reserved, n); });
}

int drPaint_PtbufAddEllipse(void* hPtbuf, double cx, double cy, double a, double b, double rotation, double start,
                            double sweep, int n) {
    // The lambda calls its buffer buf because b is already an argument of this export. A buffer
    // named b, as in the neighbouring functions, would hide that number, and the fourth value
    // passed to AddEllipse would be the buffer instead.
    return Append(hPtbuf,
                  [&](CPtsBuffer& buf) { return buf.AddEllipse(cx, cy, a, b, rotation, start, sweep, n); });
}

int drPaint_PtbufAddEllipse2(void* hPtbuf, double x1, double y1, double x2, double y2, int n) {
    return Append(hPtbuf, [&](CPtsBuffer& b) { return b.AddEllipse2(x1, y1, x2, y2, n); });
}

int drPaint_PtbufAddRect(void* hPtbuf, double cx, double cy, double width, double height, double angle,
                         double radius, int n) {
    return Append(hPtbuf, [&](CPtsBuffer& b) { return b.AddRect(cx, cy, width, height, angle, radius, n); });
}

int drPaint_PtbufAddRect2(void* hPtbuf, double x1, double y1, double x2, double y2, double radius, int n) {
    return Append(hPtbuf, [&](CPtsBuffer& b) { return b.AddRect2(x1, y1, x2, y2, radius, n); });
}

int drPaint_PtbufAddRect3(void* hPtbuf, double x1, double y1, double x2, double y2, double height, int type,
                          double radius, int n) {
    return Append(hPtbuf, [&](CPtsBuffer& b) { return b.AddRect3(x1, y1, x2, y2, height, type, radius, n); });
}

int drPaint_PtbufAddWline(void* hPtbuf, double x1, double y1, double x2, double y2, double width, int type,
                          int round, int n) {
    // Both type and round go through as full integers. Unlike clockwise in the arc functions,
    // round is not reduced to true or false, so different non-zero values stay distinct.
    return Append(hPtbuf, [&](CPtsBuffer& b) { return b.AddWline(x1, y1, x2, y2, width, type, round, n); });
}

// A null destination fits the source in place; any other destination must be
// a live buffer, as for every buffer function.
int drPaint_PtbufInterpolate(void* hSrc, int closed, void* hDst, int type, int n) {
    CPtsBuffer* src = PtbufFromHandle(hSrc);
    CPtsBuffer* dst = PtbufFromHandle(hDst);
    // A null dst can mean either no destination or a dead handle, and hDst tells them apart. With
    // hDst null the call goes on and works in place; with a non-null hDst that is not live it
    // stops before the source could be changed by mistake.
    if (!src || (hDst && !dst)) return 0;
    // This call does not go through Append, so its failures above leave the last-added count as it
    // was.
    src->Interpolate(closed != 0, dst, type, n);
    return 1;
}

void* drPaint_CreateMpgon(void) { return CreateMpgon(); }

int drPaint_DeleteMpgon(void* hMpgon) { return DeleteMpgon(hMpgon) ? 1 : 0; }

int drPaint_MpgonClear(void* hMpgon) {
    CMpgon* m = MpgonFromHandle(hMpgon);
    if (!m) return 0;
    m->Clear();
    return 1;
}

// Adds the buffer's points as one more polygon of the multipolygon. If either handle is bad,
// neither object changes and the buffer keeps its points.
int drPaint_MpgonAddPgon(void* hMpgon, void* hPtbuf) {
    CMpgon* m = MpgonFromHandle(hMpgon);
    CPtsBuffer* b = PtbufFromHandle(hPtbuf);
    if (!m || !b) return 0;
    m->AddPolygon(*b);
    // The option applies to this hand-over as well as to drPaint_DrawPtbuf. The clearing must
    // follow AddPolygon, which needs the points. With the option off, the host has to clear the
    // buffer itself before building the next polygon, or the new points join the old ones.
    if (PaintOptions().clearPtbufAfterDraw) b->Clear();
    return 1;
}

int drPaint_MpgonCopy(void* hSrc, void* hDst) {
    CMpgon* src = MpgonFromHandle(hSrc);
    CMpgon* dst = MpgonFromHandle(hDst);
    if (!src || !dst) return 0;
    // CopyFrom's number is reduced to yes or no, so two live handles can still answer 0.
    // drPaint_PtbufCopy, by contrast, answers 1 whenever both of its handles are live.
    return dst->CopyFrom(*src) > 0 ? 1 : 0;
}

int drPaint_MpgonMirror(void* hMpgon, double x1, double y1, double x2, double y2) {
    CMpgon* m = MpgonFromHandle(hMpgon);
    return m ? m->Mirror(x1, y1, x2, y2) : 0;
}

int drPaint_MpgonScale(void* hMpgon, double x0, double y0, double sx, double sy) {
    CMpgon* m = MpgonFromHandle(hMpgon);
    if (!m) return 0;
    m->Scale(x0, y0, sx, sy);
    return 1;
}

int drPaint_MpgonRotate(void* hMpgon, double cx, double cy, double angle) {
    CMpgon* m = MpgonFromHandle(hMpgon);
    if (!m) return 0;
    m->Rotate(cx, cy, angle);
    return 1;
}

int drPaint_MpgonMove(void* hMpgon, double dx, double dy) {
    CMpgon* m = MpgonFromHandle(hMpgon);
    if (!m) return 0;
    m->Move(dx, dy);
    return 1;
}

int drPaint_MpgonAddText(void* hMpgon, void* hFont, double x, double y, const char16_t* text, int level) {
    CMpgon* m = MpgonFromHandle(hMpgon);
    // Fonts are class objects of the live-handle set: a freed or foreign
    // handle is refused unread.
    auto* font = static_cast<CWvFont*>(ApiClassObject(hFont, CWvFont::kTag));
    if (!m || !font) return 0;
    // The text parameters are taken from the engine-wide paint options at this moment, so the host
    // must set them before the call.
    m->AddText(*font, x, y, text, level, PaintOptions().TextParams());
    return 1;
}

int drPaint_MpgonAddBarcode(void* hMpgon, int type, double x, double y, double width, double height,
                            const char16_t* code) {
    CMpgon* m = MpgonFromHandle(hMpgon);
    if (!m) return 0;
    // Barcode settings also come from the engine-wide options, read now. A 0 can mean a bad handle
    // or a barcode that AddBarcode refused.
    return m->AddBarcode(type, x, y, width, height, code, PaintOptions().BarcodeOptions()) ? 1 : 0;
}

int drPaint_HatchGen(void* hSrc, void* hDst, double spacing, double angle, double clearance) {
    CMpgon* src = MpgonFromHandle(hSrc);
    CMpgon* dst = MpgonFromHandle(hDst);
    if (!src || !dst) return 0;
    // The source does the work and writes into the destination, whereas in drPaint_MpgonCopy the
    // destination pulls from the source. A result of 0 or less becomes 0, so a live pair can still
    // answer 0.
    return src->HatchInto(*dst, spacing, angle, clearance) > 0 ? 1 : 0;
}

}  // extern "C"
