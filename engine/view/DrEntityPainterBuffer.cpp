// DrEntityPainter: painting the painters' display buffer in each output form (GDI,
// anti-aliased, SVG, outlines, the selection fill, filling lines), polyline
// item lists, and the window's polyline and path outputs.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/win32/Win32Helpers.h"
#include "core/os.h"
#include "database/entity/CDispBuffer.h"
#include "database/styles/DrDbFilling.h"
#include "database/styles/DrDbLinetype.h"
#include "gdi/dc.h"
#include "geometry/CGeLine.h"
#include "geometry/CItemPline.h"
#include "geometry/HatchLines.h"
#include "view/DrAaRenderer.h"
#include "view/DrPaintContext.h"
#include "view/DrSvgOutput.h"
#include "view/DrEntityPainter.h"
#include "view/DrWindowParts.h"
#include "view/PixelRun.h"

namespace {

// Turns the points of a display buffer into pixels and paints them by the window's render mode: 0
// is GDI, 10 the anti-aliased engine or, with SVG output on, the SVG document. The buffer forms
// walk the parts of a list in order, with a running pointer into the list's points. In the filling
// forms a part outside a group is a line or dot, while the parts from kDispPartGroupFirst to
// kDispPartGroupLast make one filled path. Pixels pass through one shared point buffer that the
// next part overwrites, so contours needed later go to a shared store.
constexpr int kAaPointLimit = 16350;
constexpr int kDragKind = 279;       // drawn only while dragging (or forced)
constexpr int kFillFromKind = 278;   // this item and all after it form one filled path

// The contours of one filled path, kept between parts and paints.
using ContourStore = PixelContours;

// One store serves every caller, and Clear drops what it held, so only one filled path can be
// gathered at a time.
ContourStore& Contours() {
    static ContourStore store;
    return store;
}

// The pixels of a part in the shared point buffer: repeats of the kept pixel
// dropped (near: within one pixel, the part's last point always kept), at
// most limit pixels, one slot left for closing.
int CollectPixels(const CCoordSpace& space, const CGePoint* p, int64_t n, int limit, bool near) {
    os::Point* out = SharedPointBuffer();
    int count = 0;
    for (int64_t i = 0; i < n; ++i) {
        const os::Point q = space.ToPixel(p[i].x, p[i].y);
        if (count > 0) {
            const os::Point& k = out[count - 1];
            // The comparison is with the last kept pixel, not with the point before, so slow drift
            // still adds up: with near on and (10,10) kept, (11,10) is dropped and (12,10) is
            // kept. As the part's last point (11,10) would stay, while a last point on (10,10)
            // itself is dropped.
            const bool same = near ? std::abs(q.x - k.x) <= 1 && std::abs(q.y - k.y) <= 1 : q == k;
            if (same && !(near && i + 1 == n && !(q == k))) continue;
        }
        // Past the limit the part is cut off at the next differing pixel, its last point included.
        if (count >= limit) break;
        out[count++] = q;
    }
    return count;
}

// Works in place on the shared buffer, so it has to run before anything else refills that buffer.
// A square's 4 pixels become 5; an empty run, a single pixel and a run that already ends on its
// first pixel are left as they are.
int CloseRun(int count) {
    os::Point* out = SharedPointBuffer();
    if (count > 0 && !(out[count - 1] == out[0])) out[count++] = out[0];
    return count;
}

// The lists of the buffer to paint: its sub-buffers in use, else the main
// list.
template <class Visit>
void ForEachList(CDispBuffer& buffer, Visit visit) {
    // The used count is capped by the sub-buffers that exist. With none in use the buffer itself
    // is visited as a part list, so visit runs at least once.
    const int64_t subs = std::min<int64_t>(buffer.m_subBuffersUsed, buffer.SubBufferCount());
    if (subs <= 0) {
        visit(static_cast<CDispPartBuffer&>(buffer));
        return;
    }
    for (int64_t i = 0; i < subs; ++i) visit(buffer.SubBuffer(int(i)));
}

DrLtPattern* PatternOf(DrDbLinetype* linetype, const CDispPartBuffer& list) {
    if (!linetype || list.m_noPattern) return nullptr;
    return static_cast<DrLtPattern*>(linetype->m_rendererPattern);
}

// Every contour of the list's filled paths walked with the pattern.
void DrawPathPatterns(const DrWindow& w, os::HDC dc, const CDispPartBuffer& list, DrLtPattern& pattern, double scale) {
    const CGePoint* p = list.m_points.get();
    bool member = false;
    for (int64_t part = 0; part < list.m_partCount; ++part) {
        const int64_t n = int64_t(list.m_partSizes[size_t(part)]);
        const uint8_t kind = list.m_partKinds[size_t(part)];
        // Membership starts before the part is drawn and ends after it, so the first and last
        // contours of a group are both walked.
        if (kind & kDispPartGroupFirst) member = true;
        if (member && n > 1) w.Primitives().DrawPatternPolyline(dc, pattern, scale, p, n, (kind & kDispPartClosed) != 0);
        if (kind & kDispPartGroupLast) member = false;
        // The points of all parts lie end to end, so the pointer moves on for skipped parts too.
        p += n;
    }
}

// GDI leaves out the end pixel of a line, so with a thin pen the step to (x+1, y+1) sets only p.
void Dot(os::HDC dc, os::Point p) {
    const os::Point dot[2] = {p, {p.x + 1, p.y + 1}};
    dc->Polyline(dot, 2);
}

}  // namespace

// ---- Outputs ----

void DrEntityPainter::AaPolyline(os::HDC dc, const os::Point* points, int count) {
    if (count < 2) return;
    // SVG output goes first, whatever the render mode; after that, modes other than 0 and 10 draw
    // nothing. GDI strokes with the pen already selected in dc, the others with the pen key.
    if (SvgState().on) {
        SvgAddPolyline(points, count, os::COLORREF(m_w.Paint().penKeyColor & 0xFFFFFF), m_w.Paint().penKeyWidth);
        return;
    }
    if (m_w.PaintOptions().renderMode == 0) {
        dc->Polyline(points, count);
        return;
    }
    if (m_w.PaintOptions().renderMode != 10) return;
    // Strokes run through the pixel centres.
    DrAaRenderer& r = DrAaRenderer::Engine();
    r.ResetPath();
    r.MoveTo(points[0].x + 0.5, points[0].y + 0.5);
    for (int i = 1; i < count; ++i) r.LineTo(points[i].x + 0.5, points[i].y + 0.5);
    if (m_w.PaintOptions().renderOption) {
        // The rendering option's outline form: one red pixel over a green
        // fill. (No sample text is drawn with it.)
        r.FillColor(os::RGB(0, 255, 0));
        r.LineColor(os::RGB(255, 0, 0));
        r.LineWidth(1.0);
        r.DrawPath(DrAaRenderer::kFillAndStroke);
        return;
    }
    // A pen key width outside 1 to 999999 counts as 1, so a width of 0 strokes one pixel wide.
    const int width = m_w.Paint().penKeyWidth > 0 && m_w.Paint().penKeyWidth < 1000000 ? m_w.Paint().penKeyWidth : 1;
    r.LineColor(os::COLORREF(m_w.Paint().penKeyColor & 0xFFFFFF));
    r.LineWidth(width);
    r.DrawPath(DrAaRenderer::kStrokeOnly);
}

// points holds the contours end to end and contours their lengths: with {4, 3} the second begins
// at points + 4. Only the SVG and mode 10 outputs use fill; in GDI the brush selected in dc does
// the filling, so callers select the matching brush first.
void DrEntityPainter::AaFillContours(os::HDC dc, const os::Point* points, const int* contours, int contourCount,
                              os::COLORREF fill) {
    if (contourCount <= 0) return;
    if (SvgState().on) {
        SvgAddMultiPath(points, contours, contourCount, os::COLORREF(m_w.Paint().penKeyColor & 0xFFFFFF), fill);
        return;
    }
    if (m_w.PaintOptions().renderMode == 10) {
        int k = 0;
        for (int c = 0; c < contourCount; ++c) {
            AaAddPath(points + k, contours[c], true, c == 0 ? 0 : 10);
            k += contours[c];
        }
        AaDrawPath(2, fill, fill, 1.0);
        return;
    }
    if (m_w.PaintOptions().renderMode != 0) return;
    // The alternate rule leaves a contour inside another as a hole. The old mode is put back
    // because dc belongs to the caller.
    const int mode = dc->SetPolyFillMode(os::ALTERNATE);
    dc->BeginPath();
    int k = 0;
    for (int c = 0; c < contourCount; ++c) {
        dc->Polyline(points + k, contours[c]);
        k += contours[c];
    }
    // FillPath closes open figures itself, so the contours need no repeated first point. It also
    // uses up the path.
    dc->EndPath();
    dc->FillPath();
    dc->SetPolyFillMode(mode);
}

// ---- The buffer in each form ----

void DrEntityPainter::DrawBuffer(const DrPaintContext& pc, os::HDC dc, DrDbLinetype* linetype) {
    if (m_w.PaintOptions().renderMode == 0)
        DrawBufferGdi(pc, dc, linetype);
    else if (m_w.PaintOptions().renderMode == 10) {
        if (SvgState().on)
            DrawBufferSvg(pc, dc, linetype);
        else
            DrawBufferAA(pc, dc, linetype);
    }
}

// Filled groups are recorded as a GDI path and filled at their last part; the same pixels are kept
// in the contour store because FillPath discards the path before the outline is drawn. Patterned
// outlines wait until the whole list is done, so they lie over its fills.
void DrEntityPainter::DrawBufferGdi(const DrPaintContext& pc, os::HDC dc, DrDbLinetype* linetype) {
    CDispBuffer& buffer = pc.buffer;
    const double ltScale = pc.linetypeScale;
    const bool transparency = m_w.PaintOptions().rasterImageDib;
    ForEachList(buffer, [&](CDispPartBuffer& list) {
        DrLtPattern* pattern = PatternOf(linetype, list);
        ContourStore& contours = Contours();
        bool inPath = false, patternOutlines = false;
        const int polyMode = dc->SetPolyFillMode(os::ALTERNATE);
        const CGePoint* p = list.m_points.get();
        for (int64_t part = 0; part < list.m_partCount; ++part) {
            const int64_t n = int64_t(list.m_partSizes[size_t(part)]);
            const uint8_t kind = list.m_partKinds[size_t(part)];
            const CGePoint* pts = p;
            p += n;
            if (n == 0) continue;
            // The group flag is tested as well because inPath is not yet set for a group's first
            // part, and a one-point contour must reach the path code below.
            if (n == 1 && !inPath && !(kind & kDispPartGroupFirst)) {
                Dot(dc, m_w.ToPixel(pts[0].x, pts[0].y));
                continue;
            }
            if (kind & kDispPartGroupFirst) {
                dc->BeginPath();
                inPath = true;
                contours.Clear();
            }
            // Inside a group the pattern is left to DrawPathPatterns, since drawing it now would
            // fall between BeginPath and EndPath.
            if (!inPath && pattern) {
                m_w.Primitives().DrawPatternPolyline(dc, *pattern, ltScale, pts, n, (kind & kDispPartClosed) != 0);
                continue;
            }
            int count = CollectPixels(m_w, pts, n, CCoordSpace::kPointBufferSize, false);
            os::Point* px = SharedPointBuffer();
            if (inPath) {
                // A contour shrunk to one pixel has no area, so it becomes a small triangle: (5,5)
                // gives (5,5), (6,5), (5,6).
                if (count < 2) {
                    const os::Point q = px[0];
                    px[1] = {q.x + 1, q.y};
                    px[2] = {q.x, q.y + 1};
                    count = 3;
                }
                dc->Polyline(px, count);
                contours.Add(px, count);
                // The stored copy is closed by hand for the later outline, so 4 pixels are stored
                // as 5; the path itself needs no closing.
                contours.points.push_back(px[0]);
                ++contours.sizes.back();
            } else {
                // A line whose points all fall on one pixel is drawn as a dot instead of
                // vanishing.
                if (count < 2) {
                    px[1] = {px[0].x + 1, px[0].y + 1};
                    count = 2;
                } else if (kind & kDispPartClosed) {
                    count = CloseRun(count);
                }
                dc->Polyline(px, count);
            }
            if (inPath && (kind & kDispPartGroupLast)) {
                dc->EndPath();
                inPath = false;
                // Solid groups take the pen's brush. If none is cached, the brush already selected
                // stays in use.
                if (kind & kDispPartSolid) {
                    os::HBRUSH old = m_w.Paint().cachePenBrush ? dc->SelectObject(m_w.Paint().cachePenBrush) : nullptr;
                    dc->FillPath();
                    if (old) dc->SelectObject(old);
                } else if (m_w.Paint().fillKeyAlpha < 255 && transparency) {
                    m_w.Primitives().FillPathAlpha(dc, m_w.Paint().viewportClip, os::COLORREF(m_w.Paint().fillKeyColor & 0xFFFFFF),
                                  m_w.Paint().fillKeyAlpha, false);
                } else {
                    dc->FillPath();
                }
                if (pattern) {
                    patternOutlines = true;
                } else if (kind & kDispPartOutline) {
                    size_t k = 0;
                    for (int size : contours.sizes) {
                        dc->Polyline(contours.points.data() + k, size);
                        k += size_t(size);
                    }
                }
            }
        }
        // A list that ends inside a group leaves the path open, and later drawing on dc would be
        // recorded instead of shown.
        if (inPath) dc->AbortPath();
        dc->SetPolyFillMode(polyMode);
        if (patternOutlines) DrawPathPatterns(m_w, dc, list, *pattern, ltScale);
    });
}

// The walk is that of DrawBufferGdi, but the contours collect in the engine's path. AaPolyline
// resets that path, so outlines may be stroked only after the group has been filled, from the
// stored contours.
void DrEntityPainter::DrawBufferAA(const DrPaintContext& pc, os::HDC dc, DrDbLinetype* linetype) {
    CDispBuffer& buffer = pc.buffer;
    const double ltScale = pc.linetypeScale;
    const bool transparency = m_w.PaintOptions().rasterImageDib;
    const os::COLORREF pen = os::COLORREF(m_w.Paint().penKeyColor & 0xFFFFFF);
    const os::COLORREF fill = os::COLORREF(m_w.Paint().fillKeyColor & 0xFFFFFF);
    const double width = m_w.Paint().penKeyWidth > 0 && m_w.Paint().penKeyWidth < 1000000 ? m_w.Paint().penKeyWidth : 1.0;
    m_w.Pens().ClearAaPathState();
    ForEachList(buffer, [&](CDispPartBuffer& list) {
        DrLtPattern* pattern = PatternOf(linetype, list);
        ContourStore& contours = Contours();
        bool inPath = false, patternOutlines = false, outlines = false;
        int contourIndex = 0;
        const CGePoint* p = list.m_points.get();
        for (int64_t part = 0; part < list.m_partCount; ++part) {
            const int64_t n = int64_t(list.m_partSizes[size_t(part)]);
            const uint8_t kind = list.m_partKinds[size_t(part)];
            const CGePoint* pts = p;
            p += n;
            if (n == 0) continue;
            if (kind & kDispPartGroupFirst) {
                inPath = true;
                contourIndex = 0;
                contours.Clear();
            }
            if (!inPath) {
                if (n == 1) {
                    const os::Point q = m_w.ToPixel(pts[0].x, pts[0].y);
                    const os::Point dot[2] = {q, {q.x + 1, q.y + 1}};
                    AaPolyline(dc, dot, 2);
                    continue;
                }
                if (pattern) {
                    m_w.Primitives().DrawPatternPolyline(dc, *pattern, ltScale, pts, n, (kind & kDispPartClosed) != 0);
                    continue;
                }
                int count = CollectPixels(m_w, pts, n, kAaPointLimit, false);
                if (kind & kDispPartClosed) count = CloseRun(count);
                m_w.Pens().SetAaPathState(0, (kind & kDispPartClosed) != 0);
                if (count >= 2) AaPolyline(dc, SharedPointBuffer(), count);
                continue;
            }
            int count = CollectPixels(m_w, pts, n, kAaPointLimit, false);
            m_w.Pens().SetAaPathState(4, contourIndex == 0);
            m_w.Pens().SetAaPathState(5, contourIndex > 0);
            // Added before CloseRun changes the shared buffer, and so without the repeated first
            // pixel, which only the stored copy for the outline needs.
            AaAddPath(SharedPointBuffer(), count, true, contourIndex == 0 ? 0 : 10);
            contours.Add(SharedPointBuffer(), CloseRun(count));
            ++contourIndex;
            if (kind & kDispPartGroupLast) {
                inPath = false;
                m_w.Pens().SetAaPathState(0, 1);
                m_w.Pens().SetAaPathState(2, 1);
                if (kind & kDispPartSolid) {
                    AaDrawPath(2, pen, pen, width);
                } else if (m_w.Paint().fillKeyAlpha < 255 && transparency) {
                    // The alpha goes straight to the engine with a fill-only draw, so no edge is
                    // stroked here; the outline step below adds one if the part asks for it.
                    DrAaRenderer::Engine().FillColor(fill, m_w.Paint().fillKeyAlpha);
                    DrAaRenderer::Engine().DrawPath(DrAaRenderer::kFillOnly);
                } else {
                    AaDrawPath(2, pen, fill, width);
                }
                if (pattern) patternOutlines = true;
                else if (kind & kDispPartOutline) outlines = true;
                if (outlines) {
                    size_t k = 0;
                    for (int size : contours.sizes) {
                        AaPolyline(dc, contours.points.data() + k, size);
                        k += size_t(size);
                    }
                    outlines = false;
                }
            }
        }
        if (patternOutlines) DrawPathPatterns(m_w, dc, list, *pattern, ltScale);
    });
}

// A group is gathered whole and written as one path of several contours at its last part, so a
// hole and its surround end up in the same path.
void DrEntityPainter::DrawBufferSvg(const DrPaintContext& pc, os::HDC dc, DrDbLinetype* linetype) {
    CDispBuffer& buffer = pc.buffer;
    const double ltScale = pc.linetypeScale;
    const os::COLORREF pen = os::COLORREF(m_w.Paint().penKeyColor & 0xFFFFFF);
    const os::COLORREF fill = os::COLORREF(m_w.Paint().fillKeyColor & 0xFFFFFF);
    ForEachList(buffer, [&](CDispPartBuffer& list) {
        DrLtPattern* pattern = PatternOf(linetype, list);
        ContourStore& contours = Contours();
        bool inPath = false;
        const CGePoint* p = list.m_points.get();
        for (int64_t part = 0; part < list.m_partCount; ++part) {
            const int64_t n = int64_t(list.m_partSizes[size_t(part)]);
            const uint8_t kind = list.m_partKinds[size_t(part)];
            const CGePoint* pts = p;
            p += n;
            if (n == 0) continue;
            if (kind & kDispPartGroupFirst) {
                inPath = true;
                contours.Clear();
            }
            if (!inPath) {
                if (n == 1) {
                    // Dots are written too, as one-pixel polylines.
                    const os::Point q = m_w.ToPixel(pts[0].x, pts[0].y);
                    const os::Point dot[2] = {q, {q.x + 1, q.y + 1}};
                    SvgAddPolyline(dot, 2, pen);
                    continue;
                }
                if (pattern) {
                    // The pattern's dashes reach the document through the
                    // DC's SVG translation of the block paint.
                    m_w.Primitives().DrawPatternPolyline(dc, *pattern, ltScale, pts, n, (kind & kDispPartClosed) != 0);
                    continue;
                }
                int count = CollectPixels(m_w, pts, n, kAaPointLimit, false);
                if (kind & kDispPartClosed) count = CloseRun(count);
                if (count >= 2) SvgAddPolyline(SharedPointBuffer(), count, pen, m_w.Paint().penKeyWidth);
                continue;
            }
            const int count = CollectPixels(m_w, pts, n, kAaPointLimit, false);
            contours.Add(SharedPointBuffer(), count);
            if (kind & kDispPartGroupLast) {
                inPath = false;
                const os::COLORREF f = (kind & kDispPartSolid) ? pen : fill;
                SvgAddMultiPath(contours.points.data(), contours.sizes.data(), int(contours.sizes.size()), pen, f);
                if ((kind & kDispPartOutline) && !pattern) {
                    size_t k = 0;
                    for (int size : contours.sizes) {
                        // CloseRun works only on the shared buffer, so each contour is copied back
                        // there first. That also leaves the stored points unchanged while k steps
                        // through them.
                        os::Point* out = SharedPointBuffer();
                        std::copy_n(contours.points.data() + k, size, out);
                        const int c = CloseRun(size);
                        if (c >= 2) SvgAddPolyline(out, c, pen, m_w.Paint().penKeyWidth);
                        k += size_t(size);
                    }
                }
            }
        }
        // In a list without groups DrawPathPatterns finds nothing to walk, so no flag is needed to
        // guard this.
        if (pattern) DrawPathPatterns(m_w, dc, list, *pattern, ltScale);
    });
}

// Groups mean nothing here: each part is drawn as a line or dot of its own and nothing is filled.
// Near pixels are dropped, so without a pattern the line may be off by a pixel between its kept
// points.
void DrEntityPainter::DrawBufferOutline(const DrPaintContext& pc, os::HDC dc, DrDbLinetype* linetype) {
    CDispBuffer& buffer = pc.buffer;
    const double ltScale = pc.linetypeScale;
    ForEachList(buffer, [&](CDispPartBuffer& list) {
        DrLtPattern* pattern = PatternOf(linetype, list);
        const CGePoint* p = list.m_points.get();
        for (int64_t part = 0; part < list.m_partCount; ++part) {
            const int64_t n = int64_t(list.m_partSizes[size_t(part)]);
            const uint8_t kind = list.m_partKinds[size_t(part)];
            const CGePoint* pts = p;
            p += n;
            if (n == 0) continue;
            if (n == 1) {
                const os::Point q = m_w.ToPixel(pts[0].x, pts[0].y);
                const os::Point dot[2] = {q, {q.x + 1, q.y + 1}};
                if (SvgState().on)
                    SvgAddPolyline(dot, 2, os::COLORREF(m_w.Paint().penKeyColor & 0xFFFFFF));
                else dc->Polyline(dot, 2);
                continue;
            }
            if (pattern) {
                m_w.Primitives().DrawPatternPolyline(dc, *pattern, ltScale, pts, n, (kind & (kDispPartClosed | kDispPartSolid)) != 0);
                continue;
            }
            int count = CollectPixels(m_w, pts, n, CCoordSpace::kPointBufferSize, true);
            if (kind & kDispPartClosed) count = CloseRun(count);
            if (count >= 2) AaPolyline(dc, SharedPointBuffer(), count);
        }
    });
}

// Fills only the groups; lines and dots outside them are passed over. Both the brush and the
// colour argument are given because AaFillContours uses the brush in GDI and the colour elsewhere.
void DrEntityPainter::DrawSelectionFill(const DrPaintContext& pc, os::HDC dc) {
    CDispBuffer& buffer = pc.buffer;
    ForEachList(buffer, [&](CDispPartBuffer& list) {
        ContourStore& contours = Contours();
        bool inPath = false;
        const CGePoint* p = list.m_points.get();
        for (int64_t part = 0; part < list.m_partCount; ++part) {
            const int64_t n = int64_t(list.m_partSizes[size_t(part)]);
            const uint8_t kind = list.m_partKinds[size_t(part)];
            const CGePoint* pts = p;
            p += n;
            if (kind & kDispPartGroupFirst) {
                inPath = true;
                contours.Clear();
            }
            if (!inPath) continue;
            // An empty part is not skipped earlier, since it may carry the group's last flag; it
            // adds no contour here.
            const int count = CollectPixels(m_w, pts, n, CCoordSpace::kPointBufferSize, true);
            if (count > 0) contours.Add(SharedPointBuffer(), count);
            if (!(kind & kDispPartGroupLast)) continue;
            inPath = false;
            if (contours.sizes.empty()) continue;
            // With a transparent background the gaps of a hatched brush keep what is already
            // drawn.
            const int mode = dc->SetBkMode(os::TRANSPARENT);
            os::HBRUSH old = m_w.Paint().selectionFillBrush ? dc->SelectObject(m_w.Paint().selectionFillBrush) : nullptr;
            AaFillContours(dc, contours.points.data(), contours.sizes.data(), int(contours.sizes.size()),
                           os::COLORREF(m_w.Paint().fillKeyColor & 0xFFFFFF));
            if (old) dc->SelectObject(old);
            dc->SetBkMode(mode);
        }
    });
}

// Each enabled family is generated in drawing coordinates from the list's parts and only then
// turned into pixels, one two-point polyline per hatch line. AaPolyline draws them, so they appear
// in the current pen.
void DrEntityPainter::DrawFillingLines(const DrPaintContext& pc, os::HDC dc, const DrDbFilling& filling) {
    CDispBuffer& buffer = pc.buffer;
    ForEachList(buffer, [&](CDispPartBuffer& list) {
        for (int family = 0; family < 2; ++family) {
            if (!filling.GetEnabled(family)) continue;
            CWvList lines;
            GenerateHatchFromBuffer(filling.GetHatchParams(family), list.GetParts(), lines);
            for (const CWvObject* o = lines.GetHead(); o; o = o->m_next) {
                const CItemLine* line = static_cast<const CItemLine*>(o);
                const os::Point seg[2] = {m_w.ToPixel(line->m_line.x1, line->m_line.y1),
                                          m_w.ToPixel(line->m_line.x2, line->m_line.y2)};
                AaPolyline(dc, seg, 2);
            }
            lines.RemoveAll();
        }
    });
}

// GDI leaves out a line's end pixel, so the arms run from -2 to +3: at (10,10) the horizontal arm
// covers x 8 to 12, five pixels centred on the mark.
void DrEntityPainter::DrawOutlineCrossMark(os::HDC dc, os::Point p) {
    const os::Point arms[2][2] = {{{p.x - 2, p.y}, {p.x + 3, p.y}}, {{p.x, p.y - 2}, {p.x, p.y + 3}}};
    if (SvgState().on) {
        for (const auto& arm : arms) SvgAddPolyline(arm, 2, kOutlineCrossColor);
        return;
    }
    if (m_w.PaintOptions().renderMode == 0) {
        for (const auto& arm : arms) dc->Polyline(arm, 2);
        return;
    }
    if (m_w.PaintOptions().renderMode != 10) return;
    // The stroke width no setting gives: the back end's thinnest line.
    DrAaRenderer& r = DrAaRenderer::Engine();
    r.LineColor(kOutlineCrossColor);
    r.LineWidth(0.0);
    for (const auto& arm : arms) {
        r.ResetPath();
        r.MoveTo(arm[0].x + 0.5, arm[0].y + 0.5);
        r.LineTo(arm[1].x + 0.5, arm[1].y + 0.5);
        r.DrawPath(DrAaRenderer::kStrokeOnly);
    }
}

// m_user chooses how an item is drawn. While dragging, or with force, kinds 278 and 279 are
// ordinary polylines; otherwise 279 is skipped and 278 ends the walk by filling itself and the
// items behind it.
void DrEntityPainter::DrawPolylineList(const DrPaintContext& pc, os::HDC dc, const CWvList& list, bool force) {
    const bool dragging = pc.dragPreview || m_w.Cursor().gripDrag;
    for (const CWvObject* o = list.GetHead(); o; o = o->m_next) {
        const auto* item = static_cast<const CItemPline*>(o);
        const CGePolyline& pl = item->m_pline;
        const int kind = int(item->m_user);
        if (kind == kDragKind && !dragging && !force) continue;
        if (kind == kFillFromKind && !dragging && !force) {
            // This item and all after it: one path filled in the pen colour.
            std::vector<os::Point>& pts = Contours().points;
            std::vector<int>& sizes = Contours().sizes;
            Contours().Clear();
            int total = 0;
            // Kinds are not looked at here, so a drag-only item behind this one joins the fill
            // too.
            for (const CWvObject* f = o; f; f = f->m_next) {
                const CGePolyline& fl = static_cast<const CItemPline*>(f)->m_pline;
                PixelRun run(true);
                for (const CGeVertex* v = fl.GetFirst(); v; v = v->Next()) run.Add(m_w.ToPixel(v->x, v->y));
                // Two pixels or fewer enclose no area. A contour that would overfill the limit is
                // skipped, but not those behind it: with room for 100 and 90 taken, 20 pixels are
                // passed over and a following 8 still fit.
                if (run.Count() <= 2 || total + run.Count() > CCoordSpace::kPointBufferSize) continue;
                pts.insert(pts.end(), run.Points(), run.Points() + run.Count());
                sizes.push_back(run.Count());
                total += run.Count();
            }
            os::HBRUSH brush = os::CreateSolidBrush(os::COLORREF(m_w.Paint().penKeyColor & 0xFFFFFF));
            os::HBRUSH old = dc->SelectObject(brush);
            AaFillContours(dc, pts.data(), sizes.data(), int(sizes.size()),
                           os::COLORREF(m_w.Paint().penKeyColor & 0xFFFFFF));
            // The brush must leave dc before it is deleted, as GDI does not delete a selected
            // object.
            dc->SelectObject(old);
            os::DeleteObject(brush);
            return;
        }
        const CGeVertex* first = pl.GetFirst();
        if (!first) continue;
        if (!first->Next()) {
            const os::Point q = m_w.ToPixel(first->x, first->y);
            const os::Point dot[2] = {q, {q.x + 1, q.y + 1}};
            AaPolyline(dc, dot, 2);
            continue;
        }
        os::Point* out = SharedPointBuffer();
        int count = 0;
        for (const CGeVertex* v = first; v; v = v->Next()) {
            const os::Point q = m_w.ToPixel(v->x, v->y);
            // Thins as CollectPixels does with near, except that the last vertex is added even on
            // the kept pixel itself, so a polyline of several vertices keeps at least two points
            // however small it is.
            if (count > 0 && std::abs(q.x - out[count - 1].x) <= 1 && std::abs(q.y - out[count - 1].y) <= 1 &&
                v->Next())
                continue;
            if (count >= CCoordSpace::kPointBufferSize) break;
            out[count++] = q;
        }
        if (pl.m_closed) count = CloseRun(count);
        if (count >= 2) {
            AaPolyline(dc, out, count);
        } else if (count == 1 && pc.highlight && out[0].x >= 0 && out[0].y >= 0 &&
                   out[0].x < os::GetSystemMetrics(os::SM_CXSCREEN) &&
                   out[0].y < os::GetSystemMetrics(os::SM_CYSCREEN)) {
            DrawOutlineCrossMark(dc, out[0]);
        }
    }
}
