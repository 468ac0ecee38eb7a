// DrEntityPainter: plain lines into the batch of thin segments, and the batch
// itself. A plain line takes the pen, the pixels and the colour that
// DrawEntity would give it; every other entity is drawn by DrawEntity.
#include <algorithm>
#include <cmath>

#include "base/CWvList.h"
#include "database/entity/DrDbBlock.h"

#include "entities/basic/DrDbLine.h"
#include "entities/raster/DrDbImageRef.h"
#include "view/DrBlockPaintIndex.h"
#include "view/DrLineBatch.h"
#include "view/DrPaintContext.h"
#include "view/DrViewOptions.h"
#include "view/DrEntityPainter.h"
#include "view/DrWindowParts.h"

// Gathers plain thin lines into runs of segments and passes each full run on for painting.
// BatchPlainLine either refuses a line with nothing drawn or adds its pixels; Append hands a run
// over once it is full, and Flush, which the destructor also calls, draws what is left. One vector
// fills while the other may still be read by a started run, so a run has to be finished before the
// vectors are swapped.
DrEntityPainter::DrEntityPainter(DrWindow& window) : m_w(window) {}
DrEntityPainter::~DrEntityPainter() = default;

// One index serves whichever block is passed: it is made on first use, updated for that block and
// stays owned by the painter. The pointer dies when SetPaintIndexOn(false) resets the index.
DrBlockPaintIndex* DrEntityPainter::PaintIndexFor(DrDbBlock* block) {
    if (!m_indexOn || !block) return nullptr;
    if (!m_index) m_index = std::make_unique<DrBlockPaintIndex>();
    if (m_index->Update(*block)) ++m_indexBuilds;
    ++m_indexedPasses;
    return m_index.get();
}

void DrEntityPainter::SetPaintIndexOn(bool on) {
    m_indexOn = on;
    if (!on) m_index.reset();
}

DrLineBatch::DrLineBatch(os::HDC dc, bool withPen, Buffers* kept)
    : m_dc(dc),
      m_withPen(withPen),
      m_on(dc && (withPen ? dc->DrawPenSegments(nullptr, 0) : dc->DrawThinSegments(nullptr, 0))),
      m_kept(m_on ? kept : nullptr),
      m_runs(dc) {
    // The empty draw call in the initialisers asks dc whether it can draw segments at all; if not,
    // the kept buffers stay untouched.
    if (!m_on) return;
    if (m_kept) {
        m_segments.swap(m_kept->gathered);
        m_painting.swap(m_kept->painting);
        m_segments.clear();
        m_painting.clear();
    }
    m_segments.reserve(m_run);
}

DrLineBatch::~DrLineBatch() {
    try {
        Flush();
    } catch (...) {
    }
    // Flush may have thrown before ending a run, and the vectors must not go back to m_kept while
    // a run still reads them.
    m_runs.Finish();
    if (!m_kept) return;
    m_segments.clear();
    m_painting.clear();
    m_kept->gathered.swap(m_segments);
    m_kept->painting.swap(m_painting);
}

void DrLineBatch::Draw(const std::vector<os::Dc::ThinSegment>& segments) {
    if (m_withPen)
        m_dc->DrawPenSegments(segments.data(), segments.size());
    else
        m_dc->DrawThinSegments(segments.data(), segments.size());
}

// m_painting must stay unchanged until the run started on it finishes, so Finish comes before the
// swap. Runs double in length up to kLargestRun.
void DrLineBatch::HandOver() {
    m_runs.Finish();
    m_painting.swap(m_segments);
    m_run = std::min(2 * m_run, kLargestRun);
    m_segments.clear();
    m_segments.reserve(m_run);
    if (!m_runs.Start(m_painting.data(), m_painting.size(), m_withPen)) Draw(m_painting);
}

void DrLineBatch::Append(const os::Dc::ThinSegment* segments, std::size_t count) {
    while (count) {
        // With m_run at 8 and 6 segments held, 5 more are split: 2 fill the run, HandOver empties
        // it, and 3 open the next.
        const std::size_t take = std::min(count, m_run - m_segments.size());
        m_segments.insert(m_segments.end(), segments, segments + take);
        segments += take;
        count -= take;
        if (m_segments.size() >= m_run) HandOver();
    }
}

void DrLineBatch::Flush() {
    m_runs.Finish();
    if (m_segments.empty()) return;
    // As a run, with the runs' bands, whose memory the runs before took.
    if (m_runs.Start(m_segments.data(), m_segments.size(), m_withPen))
        m_runs.Finish();
    else
        Draw(m_segments);
    m_segments.clear();
}

bool DrEntityPainter::ThinPlainPen(const DrPaintContext& pc, const DrDbEntity& e, EntityPen& pen) const {
    if (ShownLinetype(e)) return false;
    pen = ComputeEntityPen(pc, e);
    return pen.style == os::PS_SOLID && pen.width <= 1 && !pen.gap;
}

// False means nothing was added and the caller has to draw the entity; true also covers the
// outline form's one-pixel line, which adds nothing.
bool DrEntityPainter::BatchPlainLine(const DrPaintContext& pc, DrDbEntity& e, bool outline, DrLineBatch& batch) {
    if (e.GetType() != kEntLine || e.NeedsRegen() || e.IsHidden() || e.IsSelected() || e.HasFlag(kEntFlagFilled))
        return false;
    const auto& line = static_cast<const DrDbLine&>(e);
    if (line.GetStartWidth() != 0.0 || line.GetEndWidth() != 0.0 || line.GetArrow(0) || line.GetArrow(1)) return false;
    // Far-off ends are drawn from the tessellated points, which may differ.
    if (!std::isfinite(line.x1) || !std::isfinite(line.y1) || !std::isfinite(line.x2) || !std::isfinite(line.y2))
        return false;
    if (e.GetFilling()) return false;
    EntityPen pen;
    if (!ThinPlainPen(pc, e, pen)) return false;
    const os::Point a = m_w.ToPixel(line.x1, line.y1), b = m_w.ToPixel(line.x2, line.y2);
    // One pixel: a dot, except in the outline form, which leaves it out.
    if (a == b) {
        if (!outline) batch.AddDot(a, pen.color);
        if (outline && m_w.Cursor().panning) m_w.Pictures().NotePanForm();
    } else {
        batch.Add(a, b, pen.color);
    }
    m_w.Pens().SetBatchPen(pen.color, pen.width, pen.style);
    SetImageWindowScale(m_w.ScaleX());
    return true;
}
