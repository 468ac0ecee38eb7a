/* Exported functions of DraftelCore: point buffers, multipolygons and hatch
   generation, grid and quadrilateral transforms. Plain C; handles are
   opaque pointers; angles are radians, counter-clockwise. These functions
   return 0 (NULL for handles) on a bad handle or argument and leave the
   last-error code as it was, except drGridSetView, which checks its window
   handle like every window function. */
#ifndef DRAFTEL_BUFFERS_H
#define DRAFTEL_BUFFERS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifndef DRAPI
/* Keeps the functions exported even when the library is built with hidden symbols as the default.
   The #ifndef lets a build supply its own definition first. */
#define DRAPI __attribute__((visibility("default")))
#endif

/* Point buffers. */
DRAPI void* drPaint_CreatePtbuf(void);
/* Handles are plain void*, so the compiler accepts a multipolygon or grid handle here as readily
   as a point buffer. */
DRAPI int drPaint_DeletePtbuf(void* hPtbuf);
DRAPI int drPaint_PtbufClear(void* hPtbuf);
/* Source first, destination second; PtbufAddPtbuf takes them the other way round. Both are void*,
   so a swapped call still compiles. */
DRAPI int drPaint_PtbufCopy(void* hSrc, void* hDst);
DRAPI int drPaint_PtbufAddPtbuf(void* hDst, void* hSrc);
/* The axis is given by two points, which must differ to define a line. */
DRAPI int drPaint_PtbufMirror(void* hPtbuf, double x1, double y1, double x2, double y2);
DRAPI int drPaint_PtbufScale(void* hPtbuf, double x0, double y0, double sx, double sy);
DRAPI int drPaint_PtbufRotate(void* hPtbuf, double cx, double cy, double angle);
DRAPI int drPaint_PtbufMove(void* hPtbuf, double dx, double dy);
DRAPI int drPaint_PtbufGetPoint(void* hPtbuf, int which, double* x, double* y);
/* The outputs follow the order of the values PtbufAddPoint takes. userData is intptr_t so it can
   carry a pointer; an int would cut it short on 64-bit platforms. */
DRAPI int drPaint_PtbufGetPoint2(void* hPtbuf, int which, double* x, double* y, double* value, intptr_t* userData,
                                 int* kind);
DRAPI int drPaint_PtbufAddPoint(void* hPtbuf, double x, double y, double value, intptr_t userData, int kind);
DRAPI int drPaint_PtbufAddPoint2(void* hPtbuf, double x, double y);
/* Takes no base point, unlike PtbufAddLineP, which is given its start. Angle comes before
   distance, and as both are doubles a swap goes unnoticed. */
DRAPI int drPaint_PtbufAddPointP(void* hPtbuf, double angle, double distance);
DRAPI int drPaint_PtbufAddLine(void* hPtbuf, double x1, double y1, double x2, double y2);
DRAPI int drPaint_PtbufAddLineP(void* hPtbuf, double x, double y, double angle, double distance);
DRAPI int drPaint_PtbufAddArc(void* hPtbuf, double cx, double cy, double radius, double start, double sweep, int n);
/* Two angles on a circle bound two arcs, so the flag has to choose: from 0 to pi/2 is a quarter
   turn counter-clockwise but three quarters clockwise. The flag and n are both ints, so keep their
   order. */
DRAPI int drPaint_PtbufAddArcCRAA(void* hPtbuf, double cx, double cy, double radius, double startAngle,
                                  double endAngle, int clockwise, int n);
/* A sweep carries its direction in its sign, positive being counter-clockwise, so the forms that
   take one need no clockwise flag. */
DRAPI int drPaint_PtbufAddArcCSA(void* hPtbuf, double cx, double cy, double sx, double sy, double sweep, int n);
DRAPI int drPaint_PtbufAddArcCSE(void* hPtbuf, double cx, double cy, double sx, double sy, double ex, double ey,
                                 int clockwise, int n);
DRAPI int drPaint_PtbufAddArcCSL(void* hPtbuf, double cx, double cy, double sx, double sy, double chord, int flag,
                                 int n);
DRAPI int drPaint_PtbufAddArcSEA(void* hPtbuf, double sx, double sy, double ex, double ey, double sweep, int n);
DRAPI int drPaint_PtbufAddArcSEB(void* hPtbuf, double sx, double sy, double ex, double ey, double bulge, int n);
DRAPI int drPaint_PtbufAddArcSEL(void* hPtbuf, double sx, double sy, double ex, double ey, double length,
                                 int clockwise, int n);
/* Two points and a radius fit two circles, and none if the radius is below half the distance:
   points 10 apart need at least 5. */
DRAPI int drPaint_PtbufAddArcSER(void* hPtbuf, double sx, double sy, double ex, double ey, double radius,
                                 int clockwise, int n);
DRAPI int drPaint_PtbufAddArcSDAR(void* hPtbuf, double sx, double sy, double direction, double sweep, double radius,
                                  int n);
/* A start point, the direction there and an end point already fix one arc, so neither radius nor
   side is asked for. */
DRAPI int drPaint_PtbufAddArcSDE(void* hPtbuf, double sx, double sy, double direction, double ex, double ey, int n);
/* Three points on one line lie on no circle, so they define no arc. */
DRAPI int drPaint_PtbufAddArc3p(void* hPtbuf, double x1, double y1, double x2, double y2, double x3, double y3,
                                int n);
DRAPI int drPaint_PtbufAddCircle(void* hPtbuf, double cx, double cy, double radius, int n);
DRAPI int drPaint_PtbufAddCircle2(void* hPtbuf, double x1, double y1, double x2, double y2, int n);
/* reserved sits between the coordinates and n. Leaving it out is a compile error, but swapping the
   two ints is not. */
DRAPI int drPaint_PtbufAddCircle3(void* hPtbuf, double x1, double y1, double x2, double y2, double x3, double y3,
                                  int reserved, int n);
DRAPI int drPaint_PtbufAddEllipse(void* hPtbuf, double cx, double cy, double a, double b, double rotation,
                                  double start, double sweep, int n);
DRAPI int drPaint_PtbufAddEllipse2(void* hPtbuf, double x1, double y1, double x2, double y2, int n);
/* This form starts from a centre, a size and an angle; PtbufAddRect2 takes two points and has no
   angle. */
DRAPI int drPaint_PtbufAddRect(void* hPtbuf, double cx, double cy, double width, double height, double angle,
                               double radius, int n);
DRAPI int drPaint_PtbufAddRect2(void* hPtbuf, double x1, double y1, double x2, double y2, double radius, int n);
DRAPI int drPaint_PtbufAddRect3(void* hPtbuf, double x1, double y1, double x2, double y2, double height, int type,
                                double radius, int n);
DRAPI int drPaint_PtbufAddWline(void* hPtbuf, double x1, double y1, double x2, double y2, double width, int type,
                                int round, int n);
/* Source first again, but with closed between the two handles. */
DRAPI int drPaint_PtbufInterpolate(void* hSrc, int closed, void* hDst, int type, int n);

/* Multipolygons and hatch generation. */
DRAPI void* drPaint_CreateMpgon(void);
DRAPI int drPaint_DeleteMpgon(void* hMpgon);
DRAPI int drPaint_MpgonClear(void* hMpgon);
DRAPI int drPaint_MpgonAddPgon(void* hMpgon, void* hPtbuf);
/* Source first, as in PtbufCopy. */
DRAPI int drPaint_MpgonCopy(void* hSrc, void* hDst);
DRAPI int drPaint_MpgonMirror(void* hMpgon, double x1, double y1, double x2, double y2);
DRAPI int drPaint_MpgonScale(void* hMpgon, double x0, double y0, double sx, double sy);
DRAPI int drPaint_MpgonRotate(void* hMpgon, double cx, double cy, double angle);
DRAPI int drPaint_MpgonMove(void* hMpgon, double dx, double dy);
/* The text has no length parameter, so it must end with a zero unit. Height, angle and slant are
   not passed either; the engine keeps such text settings as properties 142-148. */
DRAPI int drPaint_MpgonAddText(void* hMpgon, void* hFont, double x, double y, const char16_t* text, int level);
/* Rotation, quiet zone, check digit and the like have no parameters here; they are held as
   properties 161-169, so set those before the call. */
DRAPI int drPaint_MpgonAddBarcode(void* hMpgon, int type, double x, double y, double width, double height,
                                  const char16_t* code);
/* Reads the source handle first and the destination second, like the copy functions. */
DRAPI int drPaint_HatchGen(void* hSrc, void* hDst, double spacing, double angle, double clearance);

/* Grid transforms (rubber sheets) and quadrilateral transforms. */
DRAPI void* drGridCreate(void);
DRAPI int drGridDelete(void* hGrid);
DRAPI int drGridSet(void* hGrid, double x, double y, double width, double height, int nx, int ny);
DRAPI int drGridSetDest(void* hGrid, int i, int j, double x, double y);
DRAPI int drGridUpdate(void* hGrid);
/* Input and output are separate, so the caller's x and y stay unchanged. Check the result before
   using the outputs, as 0 reports a bad handle or argument. */
DRAPI int drGridTrans(void* hGrid, double x, double y, double* outX, double* outY);
DRAPI int drGridGetCell(void* hGrid, double x, double y, int* column, int* row);
DRAPI int drGridGetNode(void* hGrid, int which, int i, int j, double* outX, double* outY);
DRAPI int drGridSetView(void* hGrid, int mode, void* hWindow, uint32_t colour1, uint32_t colour2);
DRAPI void* drQuadCreate(void);
DRAPI int drQuadDelete(void* hQuad);
DRAPI int drQuadSet(void* hQuad, double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                    double y3);
/* Has the same parameter types as drQuadTransXYtoUV, so calling the wrong direction compiles
   without complaint. */
DRAPI int drQuadTransUVtoXY(void* hQuad, double u, double v, double* outX, double* outY);
DRAPI int drQuadTransXYtoUV(void* hQuad, double x, double y, double* outU, double* outV);
/* A 0 can also mean a bad handle, and the last-error code does not tell the two apart. */
DRAPI int drQuadContains(void* hQuad, double x, double y);

#ifdef __cplusplus
}
#endif

#endif
