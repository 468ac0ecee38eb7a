// DrWindow: the block painter. It visits the shown block's entities in list
// order, reduces small ones to a pixel, draws the selection in a second
// pass with the selection pen, gives way to navigation input on long
// paints, and draws what lies over the entities: grips with vertex
// numbers, the block-edit frame, the base-point marker and the jumps. Also
// the SVG picture of a block paint and RenderTo, the whole window picture
// into another DC.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/Win32Files.h"  // NewFilesLikeFile
#include "base/win32/Win32Helpers.h"
#include "core/os.h"
#include "core/workers.h"
#include "database/aids/DrSelSettings.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/entity/DrSelSet.h"
#include "database/drawing/DrDrawing.h"
#include "database/props/Color.h"
#include "database/tables/DrDbLayer.h"
#include "database/undo/DrEvents.h"
#include "gdi/dc.h"
#include "gdi/recorder.h"
#include "view/CPaintObjects.h"
#include "entities/raster/DrDbImageRef.h"
#include "view/DrAaRenderer.h"
#include "view/DrBlockPaintIndex.h"
#include "view/DrLineBatch.h"
#include "view/DrPaintContext.h"
#include "view/DrSvgOutput.h"
#include "view/DrViewOptions.h"
#include "view/DrWindowParts.h"
#include "view/DrWindowHooks.h"
#include "view/SimpleSvg.h"

namespace {

constexpr int64_t kGiveWayCount = 50000;
constexpr uint32_t kGiveWayMs = 100;
constexpr int32_t kShapeEditCommand = 116;
constexpr os::COLORREF kRed = 0x0000FF;
constexpr os::COLORREF kDarkRed = 0x000080;
constexpr os::COLORREF kWhite = 0xFFFFFF;

// The keys that navigate: a waiting one ends a long pass.
bool NavigationKey(os::WPARAM key) {
    switch (key) {
    case os::VK_LEFT: case os::VK_UP: case os::VK_RIGHT: case os::VK_DOWN:
    case '2': case '4': case '6': case '8': case 'A':
    case os::VK_NUMPAD2: case os::VK_NUMPAD4: case os::VK_NUMPAD6: case os::VK_NUMPAD8:
    case os::VK_ADD: case os::VK_SUBTRACT: return true;
    default: return false;
    }
}

bool NavigationWaiting(os::HWND hwnd) {
    os::Msg msg;
    if (os::PeekMessage(&msg, hwnd, os::WM_MOUSEWHEEL, os::WM_MOUSEWHEEL, os::PM_NOREMOVE)) return true;
    return os::PeekMessage(&msg, hwnd, os::WM_KEYDOWN, os::WM_KEYDOWN, os::PM_NOREMOVE) && NavigationKey(msg.wParam);
}

bool WritesSvgFile(const std::string& name) { return name.size() > 5 && name != "Do_Not_Save"; }

// A plain line of the index as a pass works it out (see PaintEntityPass).
struct PreparedEntry {
    os::Point a, b;
    uint32_t style;
    uint8_t kind;
};

// The large buffers of a block paint's passes, kept on this thread from one
// paint to the next, so that their memory is neither cleared nor faulted in
// anew at each pass. A pass begun inside another takes buffers of its own.
struct PassBuffers {
    bool taken = false;
    std::vector<PreparedEntry> prepared[2];
    std::vector<os::Dc::ThinSegment> segments[2];
    DrLineBatch::Buffers batch;
};

PassBuffers& KeptPassBuffers() {
    static thread_local PassBuffers kept;
    return kept;
}

// The colour of an entity drawn as one pixel: its own, its layer's, the
// foreground for ByBlock, white where it has none.
os::COLORREF DotColor(const DrDbEntity& e, const DrDbLayer* layer, os::COLORREF foreground) {
    int32_t c = e.GetColor();
    if (c == kColorByLayer) {
        c = layer ? layer->GetColor() : kColorByLayer;
        if (c == kColorByLayer || c == kColorByBlock) c = kColorByColor;
    }
    if (c == kColorByBlock || c == kColorForeground) return foreground;
    if (c >= 0) return os::COLORREF(c & 0xFFFFFF);
    if (c == kColorByColor || c == kColorBackground) return kWhite;
    return os::COLORREF(GetPaletteEntry(c & 0xFF) & 0xFFFFFF);
}

}  // namespace

DrPaintContext DrWindow::MakePaintContext() {
    const double s = m_dScaleX;
    const CGeRect& v = m_rcVisible;
    CGeRect cull{v.xmin - s, v.ymin - s, v.xmax + s, v.ymax + s};
    // A strip of a moved picture: only what may reach into it.
    if (const DrKeptPicture& k = Buffers().kept; k.stripCull)
        cull = {std::max(cull.xmin, k.cullXmin), std::max(cull.ymin, k.cullYmin), std::min(cull.xmax, k.cullXmax),
                std::min(cull.ymax, k.cullYmax)};
    return DrPaintContext{m_entityPainter.PaintBuffer(), ViewOptions(), cull, s};
}

bool DrWindow::BlockPaintMayGiveWay() const {
    DrDbBlock* block = m_view.block;
    if (!block) return false;
    // Only a hint (whether a pass looks for input): a block made later at the
    // same address with the same change count may take the old answer.
    const uint64_t changes = block->GetEntityList().GetChangeCount();
    if (m_giveWay.block == block && m_giveWay.listChanges == changes) return m_giveWay.answer;
    int64_t count = 0;
    bool answer = false;
    for (const DrDbEntity* e = block->GetFirstEntity(); e && !answer; e = e->Next()) answer = ++count > kGiveWayCount;
    m_giveWay = {block, changes, answer};
    return answer;
}

bool DrWindow::PaintEntityPass(os::HDC dc, bool selectedPass, int64_t* selectedCount) {
    const DrPaintContext pc = MakePaintContext();
    const double s = pc.pixelSize;
    // Entities outside this rectangle are skipped; the entity painter hands
    // it to the tessellation, so bulge arcs outside it stay chords.
    const CGeRect& cull = pc.viewRect;
    const int oldMode = selectedPass ? dc->SetBkMode(os::OPAQUE) : 0;
    const bool filter = selectedPass || selectedCount;
    uint32_t start = os::GetTickCount();
    int64_t drawn = 0, selected = 0;
    bool finished = true;
    // Plain lines and dots go to the DC in runs, in bands on several threads;
    // in the selected pass the dots and the outlines of selected lines, with
    // the selection pen and background; not in other forms than plain GDI.
    const bool raster = Paint().rasterRender != 0;
    const bool outline = raster && !pc.options.rasterNotFast ? true : Cursor().panning;
    PassBuffers own;
    PassBuffers& buffers = KeptPassBuffers().taken ? own : KeptPassBuffers();
    struct Taken {
        PassBuffers& b;
        explicit Taken(PassBuffers& buffers) : b(buffers) { b.taken = true; }
        ~Taken() { b.taken = false; }
    } taken(buffers);
    DrLineBatch batch(m_paintOptions.renderMode == 0 && !SvgState().on && !pc.options.extentsOutlines ? dc : nullptr,
                      selectedPass, &buffers.batch);
    // A dot or a line's ends with the selection pen, as Polyline draws them.
    auto selectionStroke = [&](os::Point a, os::Point b) {
        if (batch.On()) {
            batch.Add(a, b, 0);
        } else {
            const os::Point ends[2] = {a, b};
            dc->Polyline(ends, 2);
        }
    };
    // What the batch holds is painted, and its last pen made current, before
    // anything else draws.
    auto settle = [&] {
        batch.Flush();
        const DrWindowPaintState::BatchPen& pen = Paint().batchPen;
        if (!pen.pending) return;
        m_pens.ClearBatchPen();
        m_entityPainter.SetEntityPen(dc, pen.color, pen.width, pen.style);
    };
    // Every so many entities a long pass looks for navigation input; false
    // when some is waiting (the pass ends).
    auto giveWayAfter = [&](int64_t entities) {
        if (!Paint().mayGiveWay) return true;
        drawn += entities;
        if (drawn <= kGiveWayCount) return true;
        drawn = 0;
        const uint32_t now = os::GetTickCount();
        if (now - start <= kGiveWayMs) return true;
        batch.WaitForPaint();
        if (NavigationWaiting(m_frame.hwnd)) return false;
        start = os::GetTickCount();
        return true;
    };
    auto giveWay = [&] { return giveWayAfter(1); };
    // A top-level entity drawn by its type's painter; the pens worked out for
    // the index's styles may no longer be those of the paint state after it.
    uint64_t drawnEntities = 0;
    PixelMap toPixel = GetPixelMap();
    auto drawEntity = [&](DrDbEntity* e) {
        settle();
        m_entityPainter.DrawEntity(pc, dc, e, false, nullptr);
        ++drawnEntities;
        toPixel = GetPixelMap();
    };
    // The rules the list walk and the index pass share: extents wholly
    // outside the cull, and the longer side of extents w x h (the size's
    // lower bound; 0 when neither side is the longer, NaN among them).
    auto outsideCull = [&](const CGeRect& x) {
        return x.xmax < cull.xmin || x.xmin > cull.xmax || x.ymin > cull.ymax || x.ymax < cull.ymin;
    };
    auto longerSide = [](double w, double h) {
        const double aw = std::fabs(w), ah = std::fabs(h);
        return aw >= ah ? aw : (ah > aw ? ah : 0.0);
    };
    // One entity as the list walk paints it, asking it for everything; false
    // when the pass leaves it out.
    auto paintAsked = [&](DrDbEntity* e) {
        if (e->IsErased()) return false;
        const auto* layer = static_cast<const DrDbLayer*>(e->GetLayer());
        const bool layerOff = layer && !layer->IsOn() && e->GetType() != kEntViewport;
        if ((e->IsHidden() || layerOff) && !m_paintOptions.showHidden) return false;
        if (layer && !layer->IsPrinted() &&
            (Paint().printing || (Paint().rasterRender != 0 && pc.options.rasterSkipsNonPrinting)))
            return false;
        if (filter) {
            if (selectedPass && !e->IsSelected()) return false;
            if (!selectedPass && e->IsSelected()) {
                ++selected;
                return false;
            }
        }
        // A line's sizes are the entity's defaults, taken from its extents:
        // they are worked out here from the one call.
        const bool line = e->GetType() == kEntLine;
        const CGeRect x = e->GetExtents();
        const double w = x.GetWidth(), h = x.GetHeight();
        const bool sized = line ? !(w == 0.0 && h == 0.0) : !e->HasNoSize();
        if (sized && outsideCull(x)) return false;
        auto sizeFloor = [&] { return line ? longerSide(w, h) : e->GetSizeFloor(); };
        auto size = [&] { return line ? std::hypot(w, h) : e->GetSize(); };
        // The size's lower bound settles most entities without the size.
        if (!sized || sizeFloor() / s > 3.0 || size() / s > 3.0) {
            if (selectedPass || !batch.On() || !m_entityPainter.BatchPlainLine(pc, *e, outline, batch)) drawEntity(e);
        } else {
            const os::Point p = ToPixel((x.xmin + x.xmax) / 2, (x.ymin + x.ymax) / 2);
            if (selectedPass) {
                selectionStroke(p, {p.x + 1, p.y + 1});
            } else {
                const os::COLORREF rgb = DotColor(*e, layer, m_paintOptions.foregroundColor);
                if (batch.On())
                    batch.AddDot(p, rgb);
                else
                    dc->SetPixel(p.x, p.y, rgb);
            }
        }
        return true;
    };
    DrBlockPaintIndex* index = m_entityPainter.PaintIndexFor(m_view.block);
    if (!index) {
        for (DrDbEntity* e = m_view.block ? m_view.block->GetFirstEntity() : nullptr; e; e = e->Next()) {
            if (paintAsked(e) && !giveWay()) {
                finished = false;
                break;
            }
        }
    } else {
        // The plain lines of the index: what paintAsked does for them, from
        // their end points and their style's pen, worked out once a style.
        struct StylePen {
            uint64_t at = ~uint64_t(0);  // drawnEntities when worked out
            bool skipped = false, thin = false;
            bool outline = false;  // a selected line the selected pass draws as the outline of its ends
            DrEntityPainter::EntityPen pen;
            os::COLORREF dot = 0;
        };
        std::vector<StylePen> pens(index->StyleCount());
        // What paintAsked asks of a plain line's layer (it is never hidden).
        auto styleShown = [&](const DrDbEntity& e) {
            const auto* layer = static_cast<const DrDbLayer*>(e.GetLayer());
            return !((layer && !layer->IsOn() && !m_paintOptions.showHidden) ||
                     (layer && !layer->IsPrinted() &&
                      (Paint().printing || (Paint().rasterRender != 0 && pc.options.rasterSkipsNonPrinting))));
        };
        auto workOutPen = [&](uint32_t style, StylePen& p) {
            p.at = drawnEntities;
            // A style no line has any more is never asked for.
            const DrDbEntity* line = index->StyleEntity(style);
            if (!line) {
                p.skipped = true;
                return;
            }
            const DrDbEntity& e = *line;
            const auto* layer = static_cast<const DrDbLayer*>(e.GetLayer());
            p.skipped = !styleShown(e) || (filter && e.IsSelected() != selectedPass);
            // A selected line is drawn by its type's painter, highlighted.
            p.thin = !e.IsSelected() && m_entityPainter.ThinPlainPen(pc, e, p.pen);
            p.outline = selectedPass && m_paintOptions.renderMode == 0 && !SvgState().on &&
                        !pc.options.extentsOutlines && !m_entityPainter.ShownLinetype(e);
            p.dot = DotColor(e, layer, m_paintOptions.foregroundColor);
        };
        // The selected lines the list walk counts, in view or not.
        if (filter && !selectedPass)
            for (uint32_t style = 0; style < index->StyleCount(); ++style)
                if (const DrDbEntity* line = index->StyleEntity(style); line && line->IsSelected() && styleShown(*line))
                    selected += index->StyleLines(style);
        auto penOf = [&](uint32_t style) -> const StylePen& {
            StylePen& p = pens[style];
            if (p.at != drawnEntities) workOutPen(style, p);
            return p;
        };
        bool imageScale = false;
        // A plain line as the pass takes it: outside the cull, a line from a
        // to b, or a dot at a. Worked out from the index's packed copy alone,
        // so the workers do it for ranges of the visible entries while this
        // thread paints the range before, in list order.
        enum : uint8_t { kAskedEntry, kOutside, kLine, kDot };
        using Prepared = PreparedEntry;
        auto pixelsOf = [&](const DrBlockPaintIndex::Segment& g, const PixelMap& map, Prepared& out) {
            if (out.kind == kLine) {
                out.a = map(g.x1, g.y1);
                out.b = map(g.x2, g.y2);
            } else if (out.kind == kDot) {
                out.a = map((std::min(g.x1, g.x2) + std::max(g.x1, g.x2)) / 2,
                            (std::min(g.y1, g.y2) + std::max(g.y1, g.y2)) / 2);
            }
        };
        // Whether hypot(w, h) / s > 3, the squares settling it where they lie
        // clear of the bound (the hypot is within an ulp of their root).
        const double bound = 9.0 * s * s;
        const bool squaresExact = bound > 1e-280 && bound < 1e280;
        auto diagonalAbove = [&](double w, double h) {
            const double d2 = w * w + h * h;
            if (squaresExact && d2 > 1e-280 && d2 < 1e280) {
                if (d2 > bound * (1.0 + 1e-9)) return true;
                if (d2 < bound * (1.0 - 1e-9)) return false;
            }
            return std::hypot(w, h) / s > 3.0;
        };
        auto prepare = [&](uint32_t i, const PixelMap& map, Prepared& out) {
            const DrBlockPaintIndex::Segment& g = index->SegmentAt(i);
            out.style = g.style;
            if (g.style == DrBlockPaintIndex::kAsked) {
                out.kind = kAskedEntry;
                return;
            }
            const CGeRect x{std::min(g.x1, g.x2), std::min(g.y1, g.y2), std::max(g.x1, g.x2), std::max(g.y1, g.y2)};
            if (outsideCull(x)) {
                out.kind = kOutside;
                return;
            }
            const double w = x.GetWidth(), h = x.GetHeight();
            const double floor = longerSide(w, h);
            // The diagonal is below 1.5 times the longer side: well below 3
            // pixels it needs no hypot (the answer is that of the walk's test).
            const bool shortSides = floor * 1.5 < 3.0 * s * (1.0 - 1e-9);
            out.kind = floor / s > 3.0 || (!shortSides && diagonalAbove(w, h)) ? kLine : kDot;
            pixelsOf(g, map, out);
        };
        // The entry as the list walk paints it, from what was worked out of
        // it; false when the pass ends.
        auto paintPrepared = [&](uint32_t i, Prepared& e, const PixelMap& preparedWith) {
            if (e.kind == kAskedEntry) return !paintAsked(index->Entity(i)) || giveWay();
            const StylePen& p = penOf(e.style);
            if (p.skipped || e.kind == kOutside) return true;
            // An entity drawn before may have moved the pixel map.
            if (!(toPixel == preparedWith)) pixelsOf(index->SegmentAt(i), toPixel, e);
            if (e.kind == kLine) {
                if (batch.On() && p.thin) {
                    if (e.a == e.b) {
                        if (!outline) batch.AddDot(e.a, p.pen.color);
                        if (outline && Cursor().panning) m_pictures.NotePanForm();
                    } else {
                        batch.Add(e.a, e.b, p.pen.color);
                    }
                    m_pens.SetBatchPen(p.pen.color, p.pen.width, p.pen.style);
                    if (!imageScale) SetImageWindowScale(ScaleX());
                    imageScale = true;
                } else {
                    drawEntity(index->Entity(i));
                }
            } else if (batch.On()) {
                batch.AddDot(e.a, p.dot);
            } else {
                dc->SetPixel(e.a.x, e.a.y, p.dot);
            }
            return giveWay();
        };
        // The selected pass's entry: a selected line with the selection pen,
        // a dot, or the line between its ends' pixels as the highlighted
        // outline draws it; false when the pass ends.
        auto paintSelected = [&](uint32_t i, Prepared& e, const PixelMap& preparedWith) {
            if (e.kind == kAskedEntry) return !paintAsked(index->Entity(i)) || giveWay();
            const StylePen& p = penOf(e.style);
            if (p.skipped || e.kind == kOutside) return true;
            if (!(toPixel == preparedWith)) pixelsOf(index->SegmentAt(i), toPixel, e);
            if (e.kind == kDot) {
                selectionStroke(e.a, {e.a.x + 1, e.a.y + 1});
            } else if (!p.outline) {
                drawEntity(index->Entity(i));
            } else {
                if (!imageScale) SetImageWindowScale(ScaleX());
                imageScale = true;
                if (!(e.a == e.b)) selectionStroke(e.a, e.b);
            }
            return giveWay();
        };
        // The pass that leaves the selection out never visits its lines.
        const std::vector<uint32_t>& visible = selectedPass ? index->SelectedIn(cull)
                                               : filter     ? index->UnselectedIn(cull)
                                                            : index->VisibleIn(cull);
        // Ranges of entries worked out on the workers while the range
        // before is painted. While no entity drawn by its type's painter
        // may have changed the pens, the workers also make a range's
        // plain lines into the batch's segments (a quick part), from a
        // copy of the styles' pens taken while no worker runs; a part
        // with an asked entry, or a line its type's painter draws, is
        // left as prepared entries for this thread.
        // The first range is small, so that the painting starts soon; each
        // next one twice as large up to the largest, fewer waits for a range.
        constexpr size_t kRange = 32768, kLargestRange = 1 << 17, kTask = 2048, kQuickStyles = 4096;
        constexpr uint32_t kNoStyle = DrBlockPaintIndex::kAsked;
        // A zoomed view's lines lie all over the index: each is fetched
        // some way ahead of its turn.
        constexpr size_t kAhead = 16;
        struct Part {
            bool quick = false;
            bool drawsNothing = true;  // by the pens copied: no asked entry, no line drawn by its painter
            uint32_t segments = 0, painted = 0;
            uint32_t lastLineStyle = kNoStyle;
        };
        struct Range {
            size_t from = 0, count = 0;
            bool quick = false;
            uint64_t pensAt = 0;  // drawnEntities when the pens were copied
            PixelMap map{};
            std::vector<Prepared>* prepared;             // the kept buffers
            std::vector<os::Dc::ThinSegment>* segments;  // the quick parts' segments
            std::vector<Part> parts;
        };
        const size_t n = visible.size();
        const bool quickPass = batch.On() && index->StyleCount() <= kQuickStyles;
        std::vector<StylePen> quickPens(quickPass ? index->StyleCount() : 0);
        uint64_t quickPensAt = ~uint64_t(0);
        auto work = [&](Range& r, size_t t) {
            Part& part = r.parts[t];
            part = Part{};
            const size_t begin = t * kTask, end = std::min(r.count, begin + kTask);
            if (r.quick) {
                os::Dc::ThinSegment* out = r.segments->data() + begin;
                uint32_t made = 0, painted = 0;
                part.quick = true;
                for (size_t k = begin; k < end && part.quick; ++k) {
                    if (k + kAhead < end) index->Prefetch(visible[r.from + k + kAhead]);
                    const DrBlockPaintIndex::Segment& g = index->SegmentAt(visible[r.from + k]);
                    if (g.style == DrBlockPaintIndex::kAsked) {
                        part.quick = false;
                        break;
                    }
                    const StylePen& p = quickPens[g.style];
                    if (p.skipped) continue;
                    Prepared e;
                    prepare(visible[r.from + k], r.map, e);
                    if (e.kind == kOutside) continue;
                    ++painted;
                    if (e.kind == kDot) {
                        out[made++] = {e.a, {e.a.x + 1, e.a.y + 1}, selectedPass ? 0 : p.dot};
                    } else if (selectedPass) {
                        // The selection pen's outline, or the line drawn
                        // highlighted by its type's painter.
                        if (!p.outline) {
                            part.quick = false;
                        } else {
                            if (!(e.a == e.b)) out[made++] = {e.a, e.b, 0};
                            part.lastLineStyle = g.style;
                        }
                    } else if (!p.thin) {
                        part.quick = false;
                    } else {
                        if (!(e.a == e.b))
                            out[made++] = {e.a, e.b, p.pen.color};
                        else if (!outline)
                            out[made++] = {e.a, {e.a.x + 1, e.a.y + 1}, p.pen.color};
                        else
                            part.quick = false;  // left out: this thread notes it
                        part.lastLineStyle = g.style;
                    }
                }
                if (part.quick) {
                    part.segments = made;
                    part.painted = painted;
                    return;
                }
                part.lastLineStyle = kNoStyle;
            }
            for (size_t k = begin; k < end; ++k) {
                if (k + kAhead < end) index->Prefetch(visible[r.from + k + kAhead]);
                Prepared& e = (*r.prepared)[k];
                prepare(visible[r.from + k], r.map, e);
                if (e.kind == kAskedEntry ||
                    (e.kind == kLine &&
                     (quickPens.empty() || !(selectedPass ? quickPens[e.style].outline : quickPens[e.style].thin))))
                    part.drawsNothing = false;
            }
        };
        Range ranges[2];
        for (int k = 0; k < 2; ++k) {
            ranges[k].prepared = &buffers.prepared[k];
            ranges[k].segments = &buffers.segments[k];
        }
        os::WorkGroup workers;
        // Range c + 1 is started once range c is worked out, before it is
        // painted: quick only where painting c draws no entity (as far as
        // the pens copied tell; a part is worked out again here if one did).
        auto startRange = [&](Range& r, size_t from, size_t size, const Range* before) {
            r.from = from;
            r.count = std::min(size, n - from);
            // Grown only: the kept buffers are not cleared again.
            if (r.prepared->size() < r.count) r.prepared->resize(r.count);
            if (quickPass && r.segments->size() < r.count) r.segments->resize(r.count);
            if (r.parts.size() * kTask < r.count) r.parts.resize((r.count + kTask - 1) / kTask);
            r.map = toPixel;
            r.quick =
                quickPass &&
                (!before || std::all_of(before->parts.begin(),
                                        before->parts.begin() + std::ptrdiff_t((before->count + kTask - 1) / kTask),
                                        [](const Part& p) { return p.drawsNothing; }));
            if (r.quick && quickPensAt != drawnEntities) {
                for (uint32_t style = 0; style < quickPens.size(); ++style) workOutPen(style, quickPens[style]);
                quickPensAt = drawnEntities;
            }
            r.pensAt = quickPensAt;
            const size_t tasks = (r.count + kTask - 1) / kTask;
            // A small drawing's few entries are not worth waking a worker.
            if (tasks == 1)
                work(r, 0);
            else
                workers.Start(tasks, [&r, &work](size_t t) { work(r, t); });
        };
        // One range's parts painted in order; false when the pass ends.
        auto paintRange = [&](Range& r) {
            for (size_t t = 0, tasks = (r.count + kTask - 1) / kTask; t < tasks; ++t) {
                Part& part = r.parts[t];
                const size_t begin = t * kTask, end = std::min(r.count, begin + kTask);
                PixelMap preparedWith = r.map;
                if (part.quick && (drawnEntities != r.pensAt || !(toPixel == r.map))) {
                    // An entity drawn before changed what the part was made with.
                    for (size_t k = begin; k < end; ++k) prepare(visible[r.from + k], toPixel, (*r.prepared)[k]);
                    part.quick = false;
                    preparedWith = toPixel;
                }
                if (part.quick) {
                    batch.Append(r.segments->data() + begin, part.segments);
                    if (part.lastLineStyle != kNoStyle) {
                        const StylePen& p = quickPens[part.lastLineStyle];
                        if (!selectedPass) m_pens.SetBatchPen(p.pen.color, p.pen.width, p.pen.style);
                        if (!imageScale) SetImageWindowScale(ScaleX());
                        imageScale = true;
                    }
                    if (!giveWayAfter(part.painted)) return false;
                    continue;
                }
                for (size_t k = begin; k < end; ++k) {
                    const uint32_t i = visible[r.from + k];
                    if (!(selectedPass ? paintSelected(i, (*r.prepared)[k], preparedWith)
                                       : paintPrepared(i, (*r.prepared)[k], preparedWith)))
                        return false;
                }
            }
            return true;
        };
        if (n) startRange(ranges[0], 0, kRange, nullptr);
        for (size_t from = 0, c = 0, size = kRange; from < n && finished; from += size, ++c) {
            workers.Wait();
            Range& r = ranges[c % 2];
            size = r.count;
            const size_t next = std::min(2 * size, kLargestRange);
            if (from + size < n) startRange(ranges[(c + 1) % 2], from + size, next, &r);
            finished = paintRange(r);
        }
    }
    settle();
    if (!finished) m_pictures.NotePaintCut();
    if (selectedPass) dc->SetBkMode(oldMode);
    if (selectedCount) *selectedCount = selected;
    return finished;
}

void DrWindow::PaintBlock(os::HDC dc) {
    // The SVG picture: the document is started afresh and the painters'
    // drawing calls on the DC are written into it too.
    DrSvgState& svg = SvgState();
    svg.on = m_paintOptions.svgRequest;
    os::DcRecorder* previousRecorder = dc->GetRecorder();
    std::unique_ptr<os::DcRecorder> writer;
    if (svg.on) {
        simple_svg::SvgLayout layout;
        layout.width = m_paintOptions.svg.width > 0.0 ? m_paintOptions.svg.width : double(m_nWidth);
        layout.height = m_paintOptions.svg.height > 0.0 ? m_paintOptions.svg.height : double(m_nHeight);
        layout.scale = m_paintOptions.svg.scale;
        layout.origin = simple_svg::SvgLayout::kBottomLeft;
        simple_svg::EngineDocument().Reset(m_paintOptions.svg.fileName, layout);
        svg.xOffset = m_paintOptions.svg.xOffset;
        svg.yReference = layout.height;
        SvgAddBackground(m_paintOptions.backgroundColor);
        writer = MakeSvgCallWriter(previousRecorder);
        dc->SetRecorder(writer.get());
    }

    // The terrain model lies under the entities.
    if (m_aids.tin && m_aids.tin->GetTag() == DrTinModelLink::kTag) m_aids.tin->Draw(*this, MakePaintContext(), dc);

    if (m_view.block) {
        DrDrawing* drawing = GetDrawing();
        m_draw.BuildLinetypePatterns(drawing, true);
        const DrSelSettings& sel = SelSettings();
        if (m_commands.twoPassSelection) {
            int64_t count = 0;
            PaintEntityPass(dc, false, &count);
            if (count > 0) {
                const os::COLORREF c1 = os::COLORREF(sel.lineColor1), c2 = os::COLORREF(sel.lineColor2);
                os::HPEN pen = os::CreatePen(os::PS_DOT, 1, c1);
                os::HPEN oldPen = dc->SelectObject(pen);
                const os::COLORREF oldBk = dc->SetBkColor(c2);
                const int oldMode = dc->SetBkMode(os::OPAQUE);
                const uint32_t fillKey = Paint().fillKeyColor;
                m_pens.BeginSelectionPass(c1, os::COLORREF(sel.fillColor),
                                          sel.hatchFill
                                              ? os::CreateHatchBrush(os::HS_DIAGCROSS, os::COLORREF(sel.fillColor))
                                              : os::CreateSolidBrush(os::COLORREF(sel.fillColor)));
                PaintEntityPass(dc, true, nullptr);
                dc->SelectObject(oldPen);
                os::DeleteObject(pen);
                m_pens.EndSelectionPass(fillKey);
                dc->SetBkColor(oldBk);
                dc->SetBkMode(oldMode);
                bool grips = false;
                if (sel.enableGrips && WindowPainters().selectionGrips) grips = WindowPainters().selectionGrips(*this, dc);
                if (grips && count == 1 && m_view.block->GetSelSet().GetFirst())
                    m_entityPainter.DrawSelectedVertexNumbers(dc, *m_view.block->GetSelSet().GetFirst()->entity);
            }
        } else {
            PaintEntityPass(dc, false, nullptr);
        }

        // The frame and caption of a block being edited.
        if (m_view.block->GetKind() == kBlockOrdinary && m_paintOptions.showEditFrame && m_commands.inputState != 2 &&
            !(m_commands.current && m_commands.current->GetCommandId() == kShapeEditCommand)) {
            os::HPEN pen = os::CreatePen(os::PS_SOLID, 3, kRed);
            os::HPEN old = dc->SelectObject(pen);
            const int w = int(m_nWidth), h = int(m_nHeight);
            const os::Point frame[5] = {{1, 1}, {w - 2, 1}, {w - 2, h - 2}, {1, h - 2}, {1, 1}};
            dc->Polyline(frame, 5);
            dc->SelectObject(old);
            os::DeleteObject(pen);
            std::u16string caption = u"  ";
            caption += m_view.block->GetEditedShape() ? u"Edit Shape object" : m_view.block->GetName();
            caption += u"  ";
            const os::HFONT oldFont = dc->SelectObject(static_cast<os::HFONT>(os::GetStockObject(os::DEFAULT_GUI_FONT)));
            const os::UINT align = dc->SetTextAlign(os::TA_LEFT | os::TA_TOP);
            const os::COLORREF text = dc->SetTextColor(kDarkRed), back = dc->SetBkColor(kWhite);
            const int mode = dc->SetBkMode(os::OPAQUE);
            dc->TextOut(4, 3, caption.c_str(), int(caption.size()));
            dc->SetBkMode(mode);
            dc->SetBkColor(back);
            dc->SetTextColor(text);
            dc->SetTextAlign(align);
            dc->SelectObject(oldFont);
        }
        if (m_paintOptions.showBasePoint) {
            const CGePoint b = m_view.block->GetBasePoint();
            const os::Point p = ToPixel(b.x, b.y);
            os::HPEN red = os::CreatePen(os::PS_SOLID, 1, kRed);
            os::HPEN old = dc->SelectObject(red);
            DrawCrossMarker(dc, p, 10);
            os::HPEN fore = os::CreatePen(os::PS_SOLID, 1, m_paintOptions.foregroundColor);
            dc->SelectObject(fore);
            const os::Point sq[5] = {{p.x - 3, p.y - 3}, {p.x + 3, p.y - 3}, {p.x + 3, p.y + 3}, {p.x - 3, p.y + 3},
                                     {p.x - 3, p.y - 3}};
            dc->Polyline(sq, 5);
            const os::Point dot[2] = {p, {p.x + 1, p.y + 1}};
            dc->Polyline(dot, 2);
            dc->SelectObject(old);
            os::DeleteObject(red);
            os::DeleteObject(fore);
        }
        m_draw.BuildLinetypePatterns(drawing, false);
        if (m_paintOptions.showJumps) m_draw.DrawJumps(dc);
    }

    if (svg.on) {
        dc->SetRecorder(previousRecorder);
        simple_svg::SvgDocument& doc = simple_svg::EngineDocument();
        m_pens.SetSvgText(doc.Text());
        doc.ReleaseBody();
        m_pens.SetSvgFileFailed(false);
        if (WritesSvgFile(m_paintOptions.svg.fileName)) {
            // As private as the drawing it shows.
            const DrDrawing* shown = GetDrawing();
            const NewFilesLikeFile like(shown ? shown->GetFileName() : nullptr);
            m_pens.SetSvgFileFailed(!doc.Save(Paint().svgText));
        }
        svg.on = false;
    }
}

void DrWindow::RenderTo(os::HDC dc, int mode) {
    const os::COLORREF foreground = m_paintOptions.foregroundColor;
    const os::HDC paintDc = m_pens.SetPaintDC(dc);
    m_pens.ResetPenCache();
    m_pens.ResetFillCache();
    if (Paint().printing) m_paintOptions.foregroundColor = 0;
    const DrWindowPens::Selected old = m_pens.BeginPaintObjects(dc, m_paintOptions.foregroundColor);
    dc->SetBkMode(os::TRANSPARENT);
    if (DrEventRecord* record = GetEventRecord(kEventPaint)) {
        record->data = DrEventRecord::Data{};
        record->data.window = this;
        record->data.drawing = GetDrawing();
        record->data.block = m_view.block;
        record->data.dc = dc;
    }
    if (m_paintOptions.gridView)
        m_draw.DrawMeshGrid(dc, *m_paintOptions.gridView, m_paintOptions.gridViewKind == 2,
                            m_paintOptions.gridViewColor, m_paintOptions.gridLabelColor);
    const bool frame = m_paintOptions.showEditFrame, basePoint = m_paintOptions.showBasePoint;
    if (mode == 1) m_paintOptions.showEditFrame = m_paintOptions.showBasePoint = false;
    PaintBlock(dc);
    m_paintOptions.showEditFrame = frame;
    m_paintOptions.showBasePoint = basePoint;
    if (!m_paintOptions.svgRequest) {
        if (!m_hostOptions.hostGrips.empty()) DrawHostGrips(dc);
        m_viewports.DrawActiveViewportFrames(dc);
        if (m_aids.grid && m_aids.grid->IsGridOn()) m_overlays.DrawGridNodes(dc);
        m_overlays.DrawHoverText(dc);
    }
    m_pens.EndPaintObjects(dc, old.pen, old.brush, foreground);
    m_pens.SetPaintDC(paintDc);
    m_pens.SetLastTick(os::GetTickCount());
}
