// DrWindowDraw: the window's draw primitives: point marks, images,
// multipolygons with path and alpha fills, the grid transform, the
// drawing-order path and the raster surface of a paint.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/win32/Win32Helpers.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "entities/curves/DrDbArc.h"
#include "entities/raster/CWvDib.h"
#include "entities/raster/CWvDibDraw.h"
#include "gdi/dc.h"
#include "geometry/CGeLine.h"
#include "geometry/CItemPline.h"
#include "geometry/DrGridTrans.h"
#include "view/DrAaRenderer.h"
#include "view/DrPaintContext.h"
#include "view/DrSvgOutput.h"
#include "view/DrViewOptions.h"
#include "view/DrWindowParts.h"
#include "view/PixelRun.h"
#include "geometry/GeAngle.h"

namespace {

// In screen pixels: DrawImagePlaceholder multiplies it by ScaleX, the drawing units of one pixel,
// so the grid keeps the same density at every zoom.
constexpr double kPlaceholderStep = 20.0;  // pixels

// The points and types of a path read back, grown when a longer path comes
// and kept for the next one.
struct PathBuffer {
    // Parallel arrays: types[i] tells what points[i] does in the path, so Reserve sizes both
    // together.
    std::vector<os::Point> points;
    std::vector<os::BYTE> types;
    // Never shrinks, and points of an earlier, longer path stay behind the current one. A reader
    // must go by its own count, not by the size of the vectors.
    void Reserve(size_t n) {
        if (points.size() < n) {
            points.resize(n);
            types.resize(n);
        }
    }
};

// One buffer for all calls, without a lock; the next path read back overwrites its contents.
PathBuffer& Paths() {
    static PathBuffer buffer;
    return buffer;
}

// A point exactly on the border counts as outside.
bool StrictlyInside(const CGeRect& r, const CGePoint& p) {
    return p.x > r.xmin && p.x < r.xmax && p.y > r.ymin && p.y < r.ymax;
}

// The end point tests are the cheap ones and come first; the crossing test catches a segment with
// both ends outside that still passes through the rectangle.
bool SegmentShows(const CGeRect& r, const CGePoint& a, const CGePoint& b) {
    return StrictlyInside(r, a) || StrictlyInside(r, b) || r.IntersectsSegment(CGeLine{a.x, a.y, b.x, b.y});
}

}  // namespace

// The option only decides how a zero or negative size is read, as pixels or as a percentage; a
// positive size is in drawing units for the ordinary modes.
void DrWindowDraw::DrawPointMark(const DrPaintContext& pc, os::HDC dc, const CGePoint& point, int32_t mode,
                                 double size) {
    DrawMark(pc, dc, point, mode, size, pc.options.pointSizeInPixels);
}

void DrWindowDraw::DrawPixelPointMark(const DrPaintContext& pc, os::HDC dc, const CGePoint& point, int32_t mode,
                                      double size) {
    DrawMark(pc, dc, point, mode, size, true);
}

// Modes 10000 and 10001 are fixed pixel patterns and return early. Any other mode is a set of
// bits: the low five choose a figure, 0x20 adds a circle, 0x40 a square, 0x80 a diamond, and 0x100
// fills those shapes. Mode 0x22 is thus a circle with a cross in it.
void DrWindowDraw::DrawMark(const DrPaintContext& pc, os::HDC dc, const CGePoint& point, int32_t mode, double size,
                            bool pixels) {
    const os::Point p = m_w.ToPixel(point.x, point.y);
    if (mode == 10000 || mode == 10001) {
        // Two triples in the order centre, inner, outer: entries 0-2 serve mode 10001, entries 3-5
        // mode 10000.
        const os::COLORREF* c = pc.options.nodeColors;
        const os::COLORREF centre = mode == 10000 ? c[3] : c[0], inner = mode == 10000 ? c[4] : c[1],
                           outer = mode == 10000 ? c[5] : c[2];
        // Here the size is in pixels. Size 7 gives f = 4, and the ellipse runs from p - 4 to p + 5
        // because its right and bottom edges are exclusive, which keeps it centred on p.
        if (mode == 10001 && size >= 7) {
            const int f = PixelFromDouble(size * 0.5 + 0.5);
            dc->Ellipse(p.x - f, p.y - f, p.x + f + 1, p.y + f + 1);
        }
        // The middle cell, C, falls on p, so the pattern reaches two pixels each way; the corners
        // marked with a dot keep what is already on the surface.
        static const char* const kPattern[5] = {".OOO.", "OOIOO", "OICIO", "OOIOO", ".OOO."};
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 5; ++col) {
                const char k = kPattern[row][col];
                if (k == '.') continue;
                dc->SetPixel(p.x - 2 + col, p.y - 2 + row, k == 'C' ? centre : k == 'I' ? inner : outer);
            }
        return;
    }
    // Zero stands for the default size: 6 pixels, or 0.9 percent of the reference height.
    if (size == 0.0) size = pixels ? -6.0 : -0.9;
    int h;
    if (size > 0.0) {
        // Drawing units become pixels, then half of them: size 10 at 0.5 units per pixel is 20
        // pixels, so h = 10. Unlike the two cases below there is no minimum, and h can reach 0
        // when zoomed far out.
        h = PixelFromDouble(size / m_w.ScaleX() + 0.5) / 2;
    } else if (pixels) {
        // The size is negative, so subtracting it adds its amount: -6 gives 6.5 and h = 3. At
        // least 1, so that the mark keeps an extent.
        h = std::max(1, PixelFromDouble(0.5 - size) / 2);
    } else {
        // A percentage of the reference height, or of the window's own height when none is set:
        // -0.9 of 900 pixels is 8.1, and h becomes 4.
        const double ref = pc.options.pointReferenceHeight > 0 ? pc.options.pointReferenceHeight : m_w.PixelHeight();
        h = std::max(1, PixelFromDouble(ref * (-size / 100.0) + 0.5) / 2);
    }
    const bool filled = (mode & 0x100) != 0;
    if (mode & 0x40) DrawSquareMarker(dc, p, h, filled);
    if (mode & 0x20) DrawCircleMarker(dc, p, h, filled);
    if (mode & 0x80) DrawDiamondMarker(dc, p, h, filled);
    // Values without a case, 1 among them, add no figure, so that mode 0x21 shows the circle
    // alone.
    switch (mode & 0x1F) {
    case 0: {
        // GDI leaves out the last point of a line, so this lights the single pixel p.
        os::Point dot[2] = {p, {p.x + 1, p.y + 1}};
        dc->Polyline(dot, 2);
        break;
    }
    case 2: DrawCrossMarker(dc, p, h); break;
    case 3: {
        // The ends lie one pixel further out because the last point is not drawn; both strokes
        // then cover -h to +h.
        os::Point a[2] = {{p.x - h, p.y - h}, {p.x + h + 1, p.y + h + 1}};
        os::Point b[2] = {{p.x - h, p.y + h}, {p.x + h + 1, p.y - h - 1}};
        dc->Polyline(a, 2);
        dc->Polyline(b, 2);
        break;
    }
    case 4: {
        // Screen y grows downwards, so the tick points up.
        os::Point tick[2] = {p, {p.x, p.y - h}};
        dc->Polyline(tick, 2);
        break;
    }
    default: break;
    }
}

// Draws only the inner lines of a grid over a rectangle of w by h drawing units, centred on c and
// turned by a radians. The outline is left to the callers.
void DrWindowDraw::DrawImagePlaceholder(os::HDC dc, const CGePoint& c, double w, double h, double a) {
    const double ca = std::cos(a), sa = std::sin(a);
    // The lower left corner after the turn, from which both sets of lines are measured; with a = 0
    // it is c less half the width and half the height.
    const CGePoint k{c.x + (-w / 2) * ca - (-h / 2) * sa, c.y + (-w / 2) * sa + (-h / 2) * ca};
    const double s = kPlaceholderStep * m_w.ScaleX();
    // With a step of zero or less the loops below would never reach their end; the negated test
    // also stops a NaN.
    if (!(s > 0.0)) return;
    // Lines along the width, each moved up the turned height by d. A height of 50 with a step of
    // 20 gets lines at 20 and 40, none on the edges themselves.
    if (h > s)
        for (double d = s; d < h; d += s) {
            const CGePoint from{k.x - d * sa, k.y + d * ca};
            m_w.DrawSegment(dc, from.x, from.y, from.x + w * ca, from.y + w * sa);
        }
    // The same along the height, moved across the turned width.
    if (w > s)
        for (double d = s; d < w; d += s) {
            const CGePoint from{k.x + d * ca, k.y + d * sa};
            m_w.DrawSegment(dc, from.x, from.y, from.x - h * sa, from.y + h * ca);
        }
}

namespace {

// A missing width or height of a picture follows from the other by the
// picture's aspect; false when neither is given.
bool CompleteImageSize(const CWvDib& dib, double& width, double& height) {
    // The negated comparisons make a NaN count as missing, as zero and negative sizes do.
    if (!(width > 0.0) && !(height > 0.0)) return false;
    // Without rows a huge aspect stands in for the division by zero, and a given width then yields
    // next to no height.
    const double r = dib.GetRowCount() ? double(dib.GetWidth()) / dib.GetRowCount() : 1e9;
    // At most one of the two is filled in, since one was given. A picture of 200 by 100 pixels
    // with height 5 has r = 2 and gets width 10.
    if (!(width > 0.0)) width = r * height;
    if (!(height > 0.0)) height = width / r;
    return true;
}

// The picture as an SVG image over the pixels its rectangle covers.
void WriteSvgImage(const DrWindow& w, const CWvDib& dib, const CGePoint& ins, double width, double height) {
    // Pixel y grows downwards, so the top of the image is the y of the upper right corner and the
    // height is the lower y less the upper one.
    const os::Point lowLeft = w.ToPixel(ins.x, ins.y), upRight = w.ToPixel(ins.x + width, ins.y + height);
    SvgAddImage(dib, lowLeft.x, upRight.y, upRight.x - lowLeft.x, lowLeft.y - upRight.y);
}

}  // namespace

// The outline is the clip polygon if there is one, otherwise the rectangle. Without a picture, a
// four-cornered clip also gets its diagonals, as a sign that the image is absent.
void DrWindowDraw::DrawImageFrame(os::HDC dc, const CWvDib* dib, const CGePoint& ins, double width, double height,
                                  const CGePolyline* clip) {
    if (clip) {
        m_w.DrawPtbuf(dc, *clip, clip->m_closed);
        if (!dib && clip->GetCount() == 4) {
            const CGeVertex* v0 = clip->GetFirst();
            const CGeVertex* v1 = v0->Next();
            const CGeVertex* v2 = v1->Next();
            const CGeVertex* v3 = v2->Next();
            m_w.DrawSegment(dc, v0->x, v0->y, v2->x, v2->y);
            m_w.DrawSegment(dc, v1->x, v1->y, v3->x, v3->y);
        }
    } else if (width > 0.0 || height > 0.0) {
        // Without a picture there is no aspect to go by, so a missing side takes the other's
        // length and the frame is a square.
        const double w = width > 0.0 ? width : height, h = height > 0.0 ? height : width;
        m_w.DrawRect(dc, ins.x, ins.y, ins.x + w, ins.y + h);
    }
}

// Draws the picture through GDI, then its grid and outline if it has a frame. Without a picture
// only the outline is drawn. restoreClip is the clipping the caller wants back after a clip
// polygon was used.
void DrWindowDraw::DrawImage(const DrPaintContext& pc, os::HDC dc, const CWvDib* dib, const CGePoint& ins, double width,
                             double height, const CGePolyline* clip, os::HRGN restoreClip) {
    if (dib) {
        if (!CompleteImageSize(*dib, width, height)) return;
        // A picture is cut to the window: a pan does not move it.
        m_w.Pictures().NotePaintNotMovable();
        // While panning with this option on, the picture itself is left out and its frame and grid
        // stand in for it.
        const bool framesOnly = m_w.Cursor().panning && pc.options.panSuppressesEcw;
        os::HRGN region = nullptr;
        if (clip) {
            PixelRun run(false);
            for (const CGeVertex* v = clip->GetFirst(); v; v = v->Next()) run.Add(m_w.ToPixel(v->x, v->y));
            // ALTERNATE is the even-odd rule, so areas the polygon encloses twice stay open.
            // RGN_AND then narrows the current clipping and never widens it.
            region = os::CreatePolygonRgn(run.Points(), run.Count(), os::ALTERNATE);
            if (region) dc->ExtSelectClipRgn(region, os::RGN_AND);
        }
        // The SVG output gets its image in addition to the drawing on the device context, not in
        // place of it.
        if (!framesOnly && SvgState().on && dib->HasPixels()) WriteSvgImage(m_w, *dib, ins, width, height);
        if (!framesOnly) {
            const os::Point p = m_w.ToPixel(ins.x, ins.y);
            CWvDibDrawParams params;
            params.dc = dc;
            params.x = p.x;
            params.y = p.y;
            // Both sides use ScaleX, so a pixel counts for the same length in either direction.
            params.width = PixelFromDouble(width / m_w.ScaleX() + 0.5);
            params.height = PixelFromDouble(height / m_w.ScaleX() + 0.5);
            params.anchor = 1;
            params.clip = 1;
            // Inclusive limits: the last column and row of the window.
            params.clipRight = int32_t(m_w.PixelWidth()) - 1;
            params.clipBottom = int32_t(m_w.PixelHeight()) - 1;
            params.resampling = m_w.PaintOptions().dibResample ? 1 : 0;
            params.resampleMode = m_w.PaintOptions().dibResampleModes[0];
            params.resampleParam = m_w.PaintOptions().dibResampleModes[1];
            params.stretchMode = m_w.PaintOptions().dibResampleModes[2];
            dib->Draw(params);
        }
        const bool frame = dib->m_frame != 0 || framesOnly;
        // Drawn while the clip polygon is still selected, so the grid is cut to it. The outline
        // follows after the clipping is restored and shows whole.
        if (frame) DrawImagePlaceholder(dc, {ins.x + width / 2, ins.y + height / 2}, width, height, dib->m_angle);
        if (clip) {
            // SelectClipRgn replaces the clipping, and null removes it altogether. GDI works on a
            // copy of the region, so the handle has to be deleted here.
            dc->SelectClipRgn(restoreClip);
            if (region) os::DeleteObject(region);
        }
        // A picture without a frame is done; a missing picture skips this block and goes straight
        // to the outline.
        if (!frame) return;
    }
    DrawImageFrame(dc, dib, ins, width, height, clip);
}

// Render mode 0 draws through GDI and 10 through the antialiasing renderer; in other modes nothing
// is drawn. The second path needs no restoreClip, as it hands the clip polygon to the renderer and
// leaves the clipping of dc alone.
void DrWindowDraw::DrawImageByMode(const DrPaintContext& pc, os::HDC dc, const CWvDib* dib, const CGePoint& ins,
                                   double width, double height, const CGePolyline* clip, os::HRGN restoreClip) {
    if (m_w.PaintOptions().renderMode == 0)
        DrawImage(pc, dc, dib, ins, width, height, clip, restoreClip);
    else if (m_w.PaintOptions().renderMode == 10)
        DrawImageAA(dc, dib, ins, width, height, clip);
}

void DrWindowDraw::DrawImageAA(os::HDC dc, const CWvDib* dib, const CGePoint& ins, double width, double height,
                               const CGePolyline* clip) {
    if (dib) {
        if (!CompleteImageSize(*dib, width, height)) return;
        if (dib->HasPixels()) {
            const os::Point lowLeft = m_w.ToPixel(ins.x, ins.y), upRight = m_w.ToPixel(ins.x + width, ins.y + height);
            DrAaRenderer& aa = DrAaRenderer::Engine();
            // Here SVG output replaces the drawing. Otherwise the renderer draws only if its
            // surface is the very one dc paints on; if not, the pixels are skipped and only a
            // frame can show.
            if (SvgState().on) {
                WriteSvgImage(m_w, *dib, ins, width, height);
            } else if (aa.GetSurface() && aa.GetSurface() == dc->GetSurface()) {
                // As through GDI, the picture shows only inside its clip
                // polygon (even-odd).
                PixelRun run(false);
                if (clip)
                    for (const CGeVertex* v = clip->GetFirst(); v; v = v->Next()) run.Add(m_w.ToPixel(v->x, v->y));
                aa.TransformImage(*dib, lowLeft.x, upRight.y, upRight.x, lowLeft.y, clip ? run.Points() : nullptr,
                                  run.Count());
            }
        }
        if (dib->m_frame == 0) return;
        // No clip polygon is selected into dc on this path, so the grid covers the whole
        // rectangle, unlike in DrawImage.
        DrawImagePlaceholder(dc, {ins.x + width / 2, ins.y + height / 2}, width, height, dib->m_angle);
    }
    DrawImageFrame(dc, dib, ins, width, height, clip);
}

// The size depends on the picture's pixels and zoom, not on the view: zoom 1 shows one picture
// pixel per screen pixel at any scale. A missing or empty picture leaves a square mark at the
// point.
void DrWindowDraw::DrawDibZoomed(const DrPaintContext& pc, os::HDC dc, const CWvDib* dib, const CGePoint& point,
                                 double zoom) {
    if (!dib || dib->GetWidth() <= 0 || dib->GetRowCount() == 0) {
        DrawPointMark(pc, dc, point, 0x40, 7);
        return;
    }
    const int32_t w = PixelFromDouble(dib->GetWidth() * zoom + 0.5), h = PixelFromDouble(dib->GetRowCount() * zoom + 0.5);
    const os::Point p = m_w.ToPixel(point.x, point.y);
    CWvDibDrawParams params;
    params.dc = dc;
    params.x = p.x;
    params.y = p.y;
    params.width = w;
    params.height = h;
    params.anchor = 1;
    dib->Draw(params);
    if (dib->m_frame != 0 || (m_w.Cursor().panning && pc.options.panSuppressesEcw)) {
        // The pixel size goes back to drawing units because the grid and the rectangle are both
        // given in those.
        const double wu = w * m_w.ScaleX(), hu = h * m_w.ScaleX();
        DrawImagePlaceholder(dc, {point.x + wu / 2, point.y + hu / 2}, wu, hu, 0.0);
        m_w.DrawRect(dc, point.x, point.y, point.x + wu, point.y + hu);
    }
}

// When filling, all rings are gathered in one path and filled together, so that inner rings can
// act as holes; otherwise each ring is drawn as a line of its own.
void DrWindowDraw::DrawMpgon(const DrPaintContext& pc, os::HDC dc, const CWvList& mpgon, bool filled, bool border) {
    const bool fill = filled && !(m_w.Cursor().panning && pc.options.panUnfilledMpgons);
    // True only when panning has turned a fill into outlines; Pictures is told that this paint
    // shows the pan form.
    if (fill != filled) m_w.Pictures().NotePanForm();
    // Until EndPath the drawing calls are recorded, not shown.
    if (fill) dc->BeginPath();
    for (const CWvObject* o = mpgon.GetHead(); o; o = o->m_next) {
        PixelRun run(false);
        for (const CGeVertex* v = static_cast<const CItemPline*>(o)->m_pline.GetFirst(); v; v = v->Next())
            run.Add(m_w.ToPixel(v->x, v->y));
        // A ring that comes down to one pixel has no line to draw. In outline form the dash lights
        // that one pixel, so a tiny polygon does not vanish.
        if (run.Count() == 1) {
            const os::Point p = run.Points()[0];
            os::Point dash[2] = {p, {p.x + 1, p.y}};
            dc->Polyline(dash, 2);
            continue;
        }
        // Only outlines need closing by hand, as filling a path closes its open figures. With
        // neither fill nor border asked for, the run is drawn as it stands.
        if (!fill && (filled || border)) run.Close();
        run.Draw(dc);
    }
    if (!fill) return;
    dc->EndPath();
    // Only a plain fill below full opacity is blended; hatches take the ordinary fill.
    // StrokeAndFillPath does both in one call because either operation uses up the path.
    if (m_w.Paint().fillHatch == 0 && m_w.Paint().fillAlpha < 255)
        FillPathAlpha(dc, nullptr, m_w.Paint().fillColor, m_w.Paint().fillAlpha, border);
    else if (border) dc->StrokeAndFillPath();
    else dc->FillPath();
}

// Expects a finished path in dc. The path becomes a clip region, a surface of plain colour is
// blended over the window through it, and the border is then drawn from points read back
// beforehand.
void DrWindowDraw::FillPathAlpha(os::HDC dc, os::HRGN restoreClip, os::COLORREF color, int32_t alpha, bool border) {
    if (!m_w.Buffers().rasterDC) {
        // Without the raster surface nothing can be blended; the path is dropped so that it does
        // not linger in dc.
        dc->AbortPath();
        return;
    }
    // The border's points must be read now, because PathToRegion below discards the path.
    PathBuffer& path = Paths();
    int count = 0;
    if (border) {
        // The whole path, however long: its size first, then its points.
        count = std::max(0, dc->GetPath(nullptr, nullptr, 0));
        path.Reserve(size_t(count));
        // GetPath reports failure as -1; taken as 0, it leaves the fill without a border.
        if (count > 0) count = std::max(0, dc->GetPath(path.points.data(), path.types.data(), count));
    }
    os::HRGN region = dc->PathToRegion();
    if (region) dc->ExtSelectClipRgn(region, os::RGN_AND);
    m_w.Pictures().FillRasterSurface(color);
    os::BLENDFUNCTION blend;
    // One opacity for the whole fill: 128 mixes about half of the colour into what is already
    // there.
    blend.SourceConstantAlpha = os::BYTE(alpha);
    dc->AlphaBlend(0, 0, int(m_w.PixelWidth()), int(m_w.PixelHeight()), m_w.Buffers().rasterDC, 0, 0,
                   int(m_w.PixelWidth()), int(m_w.PixelHeight()), blend);
    // Restored before the border is drawn, otherwise the part of a thick line outside the filled
    // area would be cut off.
    dc->SelectClipRgn(restoreClip);
    if (region) os::DeleteObject(region);
    if (count <= 0) return;
    // Each figure of more than two points is closed with its first point.
    os::Point* pts = SharedPointBuffer();
    int n = 0;
    // Draws the figure gathered so far and starts an empty one; calling it with nothing gathered
    // is harmless.
    auto flush = [&]() {
        if (n > 2) {
            pts[n++] = pts[0];
            dc->Polyline(pts, n);
        }
        n = 0;
    };
    for (int i = 0; i < count; ++i) {
        // PT_MOVETO shares its bits with the line and curve types, so a test for any set bit would
        // match those too; all of its bits must be present. A move begins a new figure, hence the
        // flush first.
        if ((path.types[size_t(i)] & os::PT_MOVETO) == os::PT_MOVETO) flush();
        if (n < DrWindow::kPointBufferSize) pts[n++] = path.points[size_t(i)];
    }
    // No move follows the last figure, so it is drawn here.
    flush();
}

// Draws the cell edges in view, and on larger cells also dots and index labels at the nodes.
// destination chooses which of the two positions of each node is used.
void DrWindowDraw::DrawMeshGrid(os::HDC dc, const DrGridTrans& grid, bool destination, os::COLORREF lineColor,
                                os::COLORREF labelColor) {
    if (grid.GetExtents().IsZero()) return;
    // Counts of cells: node indices run from 0 to nx and 0 to ny inclusive.
    const int64_t nx = int64_t(grid.GetColumns()), ny = int64_t(grid.GetRows());
    auto node = [&](int64_t i, int64_t j, CGePoint& out) { return grid.GetNode(destination, i, j, out); };
    // The mean diagonal of two sample cells, from the nodes that exist.
    double sum = 0.0;
    int diagonals = 0;
    // Adds both diagonals of cell (i, j), or nothing if the cell lies outside the grid or lacks a
    // corner.
    auto sample = [&](int64_t i, int64_t j) {
        CGePoint a, b, c, d;
        if (i < 0 || j < 0 || i + 1 > nx || j + 1 > ny) return;
        if (!node(i, j, a) || !node(i + 1, j + 1, b) || !node(i + 1, j, c) || !node(i, j + 1, d)) return;
        sum += std::hypot(b.x - a.x, b.y - a.y) + std::hypot(d.x - c.x, d.y - c.y);
        diagonals += 2;
    };
    sample(3, 3);
    sample(nx / 2, ny / 2);
    // The first cell is the fallback when neither of the others could be measured.
    if (diagonals == 0) sample(0, 0);
    // In pixels: two diagonals totalling 20 units at 0.25 units per pixel average 40, enough for
    // dots (above 30) but not for labels (above 90). Zero when no cell could be measured, which
    // turns both off.
    const double cell = diagonals ? sum / diagonals / m_w.ScaleX() : 0.0;

    os::HPEN pen = os::CreatePen(os::PS_SOLID, 1, lineColor);
    os::HPEN oldPen = dc->SelectObject(pen);
    const CGeRect& v = m_w.VisibleRect();
    // An edge with a missing node is left out, as is one that does not show in the view.
    auto segment = [&](int64_t i0, int64_t j0, int64_t i1, int64_t j1) {
        CGePoint a, b;
        if (!node(i0, j0, a) || !node(i1, j1, b) || !SegmentShows(v, a, b)) return;
        const os::Point pa = m_w.ToPixel(a.x, a.y), pb = m_w.ToPixel(b.x, b.y);
        dc->MoveToEx(pa.x, pa.y, nullptr);
        dc->LineTo(pb.x, pb.y);
    };
    // Edges along the rows, then along the columns, so that an edge shared by two cells is drawn
    // once.
    for (int64_t j = 0; j <= ny; ++j)
        for (int64_t i = 1; i <= nx; ++i) segment(i - 1, j, i, j);
    for (int64_t i = 0; i <= nx; ++i)
        for (int64_t j = 1; j <= ny; ++j) segment(i, j - 1, i, j);
    os::HFONT oldFont = nullptr;
    if (cell > 30.0) {
        dc->SetTextColor(labelColor);
        dc->SetBkMode(os::TRANSPARENT);
        dc->SetTextAlign(os::TA_BASELINE | os::TA_LEFT);
        oldFont = dc->SelectObject(static_cast<os::HFONT>(os::GetStockObject(os::DEFAULT_GUI_FONT)));
        for (int64_t j = 0; j <= ny; ++j)
            for (int64_t i = 0; i <= nx; ++i) {
                CGePoint a;
                if (!node(i, j, a) || !StrictlyInside(v, a)) continue;
                const os::Point p = m_w.ToPixel(a.x, a.y);
                // A dot of 3 by 3 pixels centred on the node.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) dc->SetPixel(p.x + dx, p.y + dy, labelColor);
                if (cell > 90.0) {
                    char text[48];
                    // Two 64-bit numbers and the separator take at most 42 characters, so the text
                    // fits. It is plain ASCII and can be widened unit by unit; TextOut takes the
                    // count, so no terminator is copied.
                    const int n = std::snprintf(text, sizeof text, "%lld, %lld", (long long)i, (long long)j);
                    char16_t wide[48];
                    for (int k = 0; k < n; ++k) wide[k] = char16_t(text[k]);
                    dc->TextOut(p.x + 5, p.y - 5, wide, n);
                }
            }
    }
    // The pen must be out of dc before it can be deleted. The font is a stock object and is only
    // put back.
    dc->SelectObject(oldPen);
    if (oldFont) dc->SelectObject(oldFont);
    os::DeleteObject(pen);
}

// Joins the centres of successive entities of the block in drawing order with dotted lines and
// arrowheads, then marks the direction of each visible arc with a chevron.
void DrWindowDraw::DrawJumps(os::HDC dc) {
    if (!m_w.View().block) return;
    const CGeRect& v = m_w.VisibleRect();
    os::HPEN dot = os::CreatePen(os::PS_DOT, 1, 0x0080FF);
    os::HPEN solid = os::CreatePen(os::PS_SOLID, 1, 0x0080FF);
    os::HBRUSH brush = os::CreateSolidBrush(0x0080FF);
    os::HPEN oldPen = dc->SelectObject(dot);
    os::HBRUSH oldBrush = dc->SelectObject(brush);
    bool havePrev = false;
    CGePoint prev;
    for (DrDbEntity* e = m_w.View().block->GetFirstEntity(); e; e = e->Next()) {
        // Erased and hidden entities take no part in the order, nor do those on a layer that is
        // off, except type 116.
        if (e->IsErased() || e->IsHidden() || (!e->IsLayerOn() && e->GetType() != 116)) continue;
        const CGePoint q = e->GetExtents().GetCenter();
        // An entity centred on the previous one adds no jump; prev stays, and the next jump starts
        // from there.
        if (havePrev && std::fabs(q.x - prev.x) <= 1e-7 && std::fabs(q.y - prev.y) <= 1e-7) continue;
        if (havePrev && SegmentShows(v, prev, q)) {
            // The arrowhead of an earlier jump may have left the solid pen selected.
            dc->SelectObject(dot);
            m_w.DrawSegment(dc, prev.x, prev.y, q.x, q.y);
            const os::Point pq = m_w.ToPixel(q.x, q.y), pp = m_w.ToPixel(prev.x, prev.y);
            const double len = std::hypot(double(pq.x - pp.x), double(pq.y - pp.y));
            // The arrowhead is 15 pixels long, so it needs a jump of more than 30; this also keeps
            // the divisions by len away from zero.
            if (StrictlyInside(v, q) && len > 30.0) {
                const double ux = (pq.x - pp.x) / len, uy = (pq.y - pp.y) / len;
                // For a jump from pixel (0, 0) to (100, 0) the base lies at (85, 0) and the
                // corners at (85, 4) and (85, -4), with the tip on the target.
                const double bx = pq.x - 15 * ux, by = pq.y - 15 * uy;
                os::Point head[3] = {pq, {PixelFromDouble(bx - 4 * uy), PixelFromDouble(by + 4 * ux)},
                                     {PixelFromDouble(bx + 4 * uy), PixelFromDouble(by - 4 * ux)}};
                dc->SelectObject(solid);
                dc->BeginPath();
                dc->Polygon(head, 3);
                dc->EndPath();
                dc->FillPath();
            }
        }
        // Moves on even when the jump was out of view, so the chain follows the order of the
        // entities and not just the visible ones.
        prev = q;
        havePrev = true;
    }
    dc->SelectObject(solid);
    for (DrDbEntity* e = m_w.View().block->GetFirstEntity(); e; e = e->Next()) {
        // Type 104 is what makes the cast to DrDbArc below valid.
        if (e->GetType() != 104 || e->IsErased() || e->IsHidden() || !e->IsLayerOn()) continue;
        const auto* arc = static_cast<const DrDbArc*>(e);
        // included is signed, negative for a clockwise arc, so half of it leads to the middle from
        // the start in either case.
        const double mid = arc->start + arc->included / 2;
        const CGePoint m{arc->cx + arc->radius * std::cos(mid), arc->cy + arc->radius * std::sin(mid)};
        if (!StrictlyInside(v, m)) continue;
        // The tangent in the direction of travel: a quarter turn ahead of the radius, or behind it
        // when clockwise. With start 0 and included pi, mid is pi/2 and dir is pi: at the top of
        // the circle the arc runs left.
        const double dir = mid + (arc->included >= 0 ? kGePi / 2 : -kGePi / 2);
        const os::Point pm = m_w.ToPixel(m.x, m.y);
        const double ux = std::cos(dir), uy = -std::sin(dir);  // screen y grows downwards
        const double bx = pm.x - 20 * ux, by = pm.y - 20 * uy;
        os::Point chevron[3] = {{PixelFromDouble(bx - 7 * uy), PixelFromDouble(by + 7 * ux)},
                                pm,
                                {PixelFromDouble(bx + 7 * uy), PixelFromDouble(by - 7 * ux)}};
        dc->Polyline(chevron, 3);
    }
    // The old objects go back first, since GDI cannot delete a pen or brush that is still
    // selected.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    os::DeleteObject(dot);
    os::DeleteObject(solid);
    os::DeleteObject(brush);
}

// The raster surface is managed by Pictures, which also fills it with colour for FillPathAlpha.
bool DrWindowDraw::CreateRasterDC(os::HDC reference) { return m_w.Pictures().CreateRasterDC(reference); }

void DrWindowDraw::FreeRasterDC() { m_w.Pictures().FreeRasterDC(); }
