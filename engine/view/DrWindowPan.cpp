// Moving the kept picture of a pan and painting the strips that came into
// view (see DrWindowPan.h).
//
// Why the strips give the whole paint's pixels: they are painted with the
// new view's transform and the DC clipped to each strip, and the DC's thin
// strokes and fills set the same pixels inside a clip as without it (a thin
// line is walked from its first point with its dash phase, a fill is a mask
// of the whole shape of whole-pixel corners). Pens wider than a pixel are
// stroked as outlines whose rounding follows the stroke's place in the
// window, so a picture holding one is painted whole.
//
// What the painters leave out near the view's edges (entities culled by
// their extents, marks whose point lies outside) differs between the old
// view and the new one only within a few pixels of the edges that moved: a
// band along each of them is painted again too. And a pixel is the
// coordinate plus a half truncated toward zero, so a point that crosses the
// window's left or top edge between the two views (from a column or row >= 0
// to one < 0, or back) lands a pixel off a plain shift, and a line through
// it is stepped differently along its whole length: the strip at that edge
// is widened over every entity with such a point.
#include "view/DrWindowPan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/os.h"
#include "core/surface.h"
#include "database/aids/DrGridSnap.h"
#include "database/aids/DrSelSettings.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/entity/DrSelSet.h"
#include "entities/basic/DrDbLine.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "view/DrBlockPaintIndex.h"
#include "view/DrViewOptions.h"
#include "view/DrWindowParts.h"

namespace {

// Pixels of the band painted again along a moved edge: marks of a few pixels
// at points just outside the view, and the left and top pixel columns, which
// take points up to 1.5 pixels outside.
constexpr int kEdgeBand = 4;
// Wider pens are stroked as outlines whose pixels follow the stroke's place
// in the window by rounding, not only by whole pixels: such pictures are
// painted whole.
constexpr int32_t kWidestMovedPen = 1;
// The period of the hatch brushes' patterns, which are fixed to the
// window's pixels.
constexpr int kHatchPeriod = 8;
// How far a move may lie from whole pixels (at the view's far edge).
constexpr double kWholePixelSlack = 1e-6;

struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
};

// What the picture holds, besides the entities, that the view's state alone
// shows: things drawn at the window's places, patterns fixed to its pixels
// and marks that follow the order of what was drawn before.
bool ViewCanMove(const DrWindow& w) {
    const DrWindowPaintOptions& o = w.PaintOptions();
    if (o.renderMode != 0 || o.rasterImageDib || o.svgRequest || o.showJumps || o.gridView) return false;
    if (w.Buffers().backImageShown || w.Paper().printPreview || w.Paint().printing || w.Paint().rasterRender != 0)
        return false;
    if (ViewOptions().watermarkText[0] || w.Cursor().hover[0] || !w.HostOptions().hostGrips.empty()) return false;
    if ((w.Aids().tin && w.Aids().tin->Draws()) || w.Commands().inputState == 2) return false;
    if (const DrGridSnap* grid = w.Aids().grid;
        grid && grid->IsGridOn() && (grid->AreLinesDotted() || grid->AreBoldLinesDotted()))
        return false;
    DrDbBlock* block = w.GetBlock();
    if (!block || block->IsLayout() || (block->IsOrdinary() && o.showEditFrame)) return false;
    return !(SelSettings().enableGrips && block->GetSelSet().GetGripCount() > 0);
}

// Hatch brushes paint only the selection's fill here.
bool UsesHatchBrush(const DrWindow& w) {
    return SelSettings().hatchFill && w.Commands().twoPassSelection && w.GetBlock()->GetSelSet().GetFirst();
}

// Rows of the picture in from moved by (dx, dy) pixels into the rectangle
// kept of to (the same surface or one of its size and depth), in an order
// that reads each row before it is written.
void MovePixels(const os::Surface& from, os::Surface& to, const PixelRect& kept, int dx, int dy) {
    const int bytes = to.BitsPerPixel() / 8;
    const size_t length = size_t(kept.right - kept.left) * size_t(bytes);
    auto move = [&](int y) {
        std::memmove(to.Row(y) + size_t(kept.left) * bytes, from.Row(y + dy) + size_t(kept.left + dx) * bytes, length);
    };
    if (dy > 0)
        for (int y = kept.top; y < kept.bottom; ++y) move(y);
    else
        for (int y = kept.bottom - 1; y >= kept.top; --y) move(y);
}

// One strip of the new view painted as the whole paint paints it there, the
// window's kept picture k culling it and its viewport clip set to it.
void PaintStrip(DrWindow& w, DrKeptPicture& k, os::HDC dc, const PixelRect& r, int margin) {
    const double s = w.ScaleX();
    const int grow = margin + 2;
    k.stripCull = true;
    k.cullXmin = w.Left() + (r.left - grow) * s;
    k.cullXmax = w.Left() + (r.right + grow) * s;
    k.cullYmin = w.Top() - (r.bottom + grow) * s;
    k.cullYmax = w.Top() - (r.top - grow) * s;
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(r.left, r.top, r.right, r.bottom);
    // Painters that clip a picture of their own put this clip back after it.
    os::HRGN clip = os::CreateRectRgn(r.left, r.top, r.right, r.bottom);
    const os::HRGN previousClip = w.Paint().viewportClip;
    w.Pens().SetViewportClip(clip);
    os::HBRUSH background = os::CreateSolidBrush(w.PaintOptions().backgroundColor);
    os::HBRUSH oldBrush = dc->SelectObject(background);
    dc->PatBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, os::PATCOPY);
    dc->SelectObject(oldBrush);
    os::DeleteObject(background);
    w.PaintGdi(dc, 0);
    w.Pens().SetViewportClip(previousClip);
    os::DeleteObject(clip);
    dc->RestoreDC(saved);
    k.stripCull = false;
}

}  // namespace

DrPanScope::DrPanScope(DrWindow& window) : m_window(window), m_guard(window) {
    window.Pictures().BeginPan(os::GetInvalidationCount(window.Frame().hwnd));
}

DrPanScope::~DrPanScope() {
    if (!m_guard.Alive()) return;
    m_window.Pictures().EndPan(os::GetInvalidationCount(m_window.Frame().hwnd));
}

void DrWindowPictures::BeginPan(uint64_t invalidations) {
    DrKeptPicture& k = m_buffers.kept;
    if (k.panDepth++ > 0) return;
    k.panStart = invalidations;
    k.panSpoiled = false;
}

void DrWindowPictures::EndPan(uint64_t invalidations) {
    DrKeptPicture& k = m_buffers.kept;
    if (--k.panDepth > 0) return;
    if (!k.panSpoiled && k.panStart == k.invalidations) k.invalidations = invalidations;
}

DrDrawnCheck::DrDrawnCheck(os::HDC dc) : m_dc(dc) {
    if (!dc) return;
    if (dc->GetRecorder()) {
        m_drawn = true;
        return;
    }
    dc->SetRecorder(this);
    m_attached = true;
}

DrDrawnCheck::~DrDrawnCheck() {
    if (m_attached) m_dc->SetRecorder(nullptr);
}

// How far (pixels of the new view, from its left or top edge) the entities
// reach that have a point in the band where the pixel's rounding changes
// side: x drawing units in [x0, x1) for the columns, y in (y0, y1] for the
// rows, with extents that reach the span of the other axis both views show. -1 when
// none does.
// A line drawn as one thin or wide stroke between its ends (no widths,
// arrows, fill or shown linetype), else null.
const DrDbLine* PlainLine(const DrWindow& w, const DrDbEntity& e) {
    if (e.GetType() != kEntLine || e.HasFlag(kEntFlagFilled) || e.GetFilling()) return nullptr;
    const auto& line = static_cast<const DrDbLine&>(e);
    if (line.GetStartWidth() != 0.0 || line.GetEndWidth() != 0.0 || line.GetArrow(0) || line.GetArrow(1) ||
        w.EntityPainter().ShownLinetype(e))
        return nullptr;
    return &line;
}

struct EdgeReach {
    double columns = -1.0, rows = -1.0;
};

EdgeReach ReachOverEdges(DrWindow& w, const DrKeptPicture& k, int dx, int dy, int margin) {
    EdgeReach reach;
    DrDbBlock* block = w.GetBlock();
    if (!block || (dx == 0 && dy == 0)) return reach;
    const double s = w.ScaleX(), slack = (margin + 2) * s;
    const CGeRect& v = w.VisibleRect();
    const double oldBottom = k.top - k.height * s, oldRight = k.left + k.width * s;
    const double spanXmin = std::min(v.xmin, k.left) - slack, spanXmax = std::max(v.xmax, oldRight) + slack;
    const double spanYmin = std::min(v.ymin, oldBottom) - slack, spanYmax = std::max(v.ymax, k.top) + slack;
    // The old view's columns [min(0, dx), max(0, dx)) and rows likewise,
    // a pixel wider on each side.
    const CGeRect columns{k.left + (std::min(0, dx) - 1.5) * s, spanYmin, k.left + (std::max(0, dx) + 0.5) * s,
                          spanYmax};
    const CGeRect rows{spanXmin, k.top - (std::max(0, dy) + 0.5) * s, spanXmax, k.top - (std::min(0, dy) - 1.5) * s};
    auto touches = [](const CGeRect& r, const CGeRect& x) {
        return x.xmax >= r.xmin && x.xmin <= r.xmax && x.ymax >= r.ymin && x.ymin <= r.ymax;
    };
    // Marks drawn about a point without extents reach this far.
    const double markReach = 32.0 * s;
    // A plain line is stepped from its two ends alone; anything else by any
    // point within its extents. A line's end counts wherever it lies along
    // the edge (one beyond the other axis's span steps the line across the
    // view all the same): its extents must touch the span.
    auto note = [&](const CGeRect& x, const DrBlockPaintIndex::Segment* ends) {
        auto reaches = [&](const CGeRect& band, bool columnsBand) {
            if (!touches(band, x)) return false;
            if (!ends) return true;
            auto in = [&](double px, double py) {
                return columnsBand ? px >= band.xmin && px <= band.xmax : py >= band.ymin && py <= band.ymax;
            };
            return in(ends->x1, ends->y1) || in(ends->x2, ends->y2);
        };
        if (dx != 0 && reaches(columns, true)) reach.columns = std::max(reach.columns, (x.xmax - w.Left()) / s);
        if (dy != 0 && reaches(rows, false)) reach.rows = std::max(reach.rows, (w.Top() - x.ymin) / s);
    };
    auto noteEntity = [&](const DrDbEntity& e) {
        if (e.IsErased()) return;
        CGeRect x = e.GetExtents();
        if (const DrDbLine* line = PlainLine(w, e)) {
            const DrBlockPaintIndex::Segment ends{line->x1, line->y1, line->x2, line->y2, 0, 0};
            note(x, &ends);
            return;
        }
        if (e.HasNoSize()) x = {x.xmin - markReach, x.ymin - markReach, x.xmax + markReach, x.ymax + markReach};
        note(x, nullptr);
    };
    DrBlockPaintIndex* index = w.EntityPainter().PaintIndexFor(block);
    if (!index) {
        for (const DrDbEntity* e = block->GetFirstEntity(); e; e = e->Next()) noteEntity(*e);
        return reach;
    }
    // The index finds what lies in each band.
    for (const CGeRect* band : {dx != 0 ? &columns : nullptr, dy != 0 ? &rows : nullptr}) {
        if (!band) continue;
        index->ForEachIn(*band, [&](size_t i) {
            if (index->Style(i) == DrBlockPaintIndex::kAsked) {
                noteEntity(*index->Entity(i));
            } else {
                const DrBlockPaintIndex::Segment& g = index->SegmentAt(i);
                const CGeRect x{std::min(g.x1, g.x2), std::min(g.y1, g.y2), std::max(g.x1, g.x2), std::max(g.y1, g.y2)};
                const bool dashed = w.EntityPainter().ShownLinetype(*index->StyleEntity(index->Style(i)));
                note(x, dashed ? nullptr : &g);
            }
            return true;
        });
    }
    return reach;
}

bool DrWindowPictures::PaintMovedPicture(os::HDC dc, os::HBITMAP keptPicture) {
    DrWindow& w = m_w;
    DrKeptPicture& k = m_buffers.kept;
    const bool kept = k.valid;

    k.valid = false;
    const int width = int(w.PixelWidth()), height = int(w.PixelHeight());
    // A picture painted while panning serves the settled view where nothing
    // of it was drawn in the panning form.
    const bool panningAsNow = k.panning == w.Cursor().panning || (k.panning && !k.panForm);
    if (!kept || k.width != width || k.height != height || k.block != w.GetBlock() || !panningAsNow ||
        k.widestPen > kWidestMovedPen)
        return false;
    if (k.invalidations != os::GetInvalidationCount(w.Frame().hwnd) || !ViewCanMove(w)) return false;
    const double s = w.ScaleX();
    if (!(std::fabs(s / k.scale - 1.0) * std::max(width, height) <= kWholePixelSlack)) return false;
    const double fx = (w.Left() - k.left) / k.scale, fy = (k.top - w.Top()) / k.scale;
    const double rx = std::round(fx), ry = std::round(fy);
    if (!(std::fabs(fx - rx) <= kWholePixelSlack && std::fabs(fy - ry) <= kWholePixelSlack)) return false;
    if (!(std::fabs(rx) < width && std::fabs(ry) < height)) return false;
    const int dx = int(rx), dy = int(ry);
    const bool hatched = UsesHatchBrush(w);
    if (hatched && (dx % kHatchPeriod != 0 || dy % kHatchPeriod != 0)) return false;
    os::Surface* surface = dc->GetSurface();
    if (!surface || surface->Width() < width || surface->Height() < height) return false;
    const std::shared_ptr<os::Surface> from = os::GetBitmapSurface(keptPicture);
    if (!from || from->Width() != surface->Width() || from->Height() != surface->Height() ||
        from->BitsPerPixel() != surface->BitsPerPixel())
        return false;
    // The view it shows (the end of a drag): the picture as it is.
    if (dx == 0 && dy == 0) {
        if (from.get() != surface) MovePixels(*from, *surface, {0, 0, width, height}, 0, 0);
        return true;
    }

    // The part of the old picture that stays exact: what still lies in the
    // view, less the band along each edge that moved.
    const int margin = kEdgeBand;
    PixelRect keep{std::max(0, -dx), std::max(0, -dy), std::min(width, width - dx), std::min(height, height - dy)};
    if (dx != 0) {
        keep.left += margin;
        keep.right -= margin;
    }
    if (dy != 0) {
        keep.top += margin;
        keep.bottom -= margin;
    }
    const EdgeReach reach = ReachOverEdges(w, k, dx, dy, margin);
    if (reach.columns >= 0.0) keep.left = std::max(keep.left, int(std::min(reach.columns, double(width))) + 1 + margin);
    if (reach.rows >= 0.0) keep.top = std::max(keep.top, int(std::min(reach.rows, double(height))) + 1 + margin);
    if (keep.Empty()) return false;
    MovePixels(*from, *surface, keep, dx, dy);

    const PixelRect strips[4] = {{0, 0, width, keep.top},
                                 {0, keep.bottom, width, height},
                                 {0, keep.top, keep.left, keep.bottom},
                                 {keep.right, keep.top, width, keep.bottom}};
    for (const PixelRect& r : strips) {
        if (r.Empty()) continue;
        PaintStrip(w, k, dc, r, margin);
        // A strip that drew something the margin does not cover: the whole
        // paint instead.
        if (k.paintNotMovable || k.paintCut || k.paintWidestPen > kWidestMovedPen) return false;
    }
    return true;
}

void DrWindowPictures::KeepPicture(bool moved, uint64_t asked) {
    const DrWindow& w = m_w;
    DrKeptPicture& k = m_buffers.kept;
    k.valid = !k.paintNotMovable && !k.paintCut && w.PaintOptions().renderMode == 0;
    if (!k.valid) return;
    k.scale = w.ScaleX();
    k.left = w.Left();
    k.top = w.Top();
    k.width = int32_t(w.PixelWidth());
    k.height = int32_t(w.PixelHeight());
    k.block = w.GetBlock();
    k.panning = w.Cursor().panning;
    k.invalidations = asked;
    k.widestPen = moved ? std::max(k.widestPen, k.paintWidestPen) : k.paintWidestPen;
    k.panForm = moved ? k.panForm || k.paintPanForm : k.paintPanForm;
}
