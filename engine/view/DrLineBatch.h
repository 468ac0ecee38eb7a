// DrLineBatch: the thin solid segments of a block paint, gathered in entity
// order and handed to the device context in runs, which paints them in
// bands on several threads (os::Dc::DrawThinSegments): the plain lines and
// the one-pixel dots of entities too small to draw; or the selected lines
// and dots with the selection pen (os::Dc::DrawPenSegments). A full run is painted
// while the next one is gathered (os::ThinSegmentRuns), so the entity walk
// and the pixels go on side by side. Whatever is gathered is painted, and
// the painting waited for, before anything else draws on the DC, so the
// picture is that of drawing them one by one.
#pragma once

#include <cstddef>
#include <vector>

#include "core/types.h"
#include "gdi/dc.h"
#include "gdi/thin_runs.h"

class DrLineBatch {
public:
    // On when the DC takes segments in bulk (no recorder, no open path, one
    // clip rectangle, copying raster operation). With `withPen` the segments
    // are drawn with the DC's pen as it is when they are painted (their
    // colours unused: os::Dc::DrawPenSegments), which must be thin.
    // The segments' vectors, taken by a batch and given back emptied with
    // their memory, so that the next batch neither allocates nor faults in
    // its pages again.
    struct Buffers {
        std::vector<os::Dc::ThinSegment> gathered, painting;
    };
    explicit DrLineBatch(os::HDC dc, bool withPen = false, Buffers* kept = nullptr);
    // Paints what is left; a failure of the painting (out of memory on a
    // worker) is dropped here, where it cannot be thrown on.
    ~DrLineBatch();
    DrLineBatch(const DrLineBatch&) = delete;
    DrLineBatch& operator=(const DrLineBatch&) = delete;

    bool On() const { return m_on; }
    // The pixels of Polyline({a, b}) with a thin solid pen of this colour.
    void Add(os::Point a, os::Point b, os::COLORREF color) {
        m_segments.push_back({a, b, color});
        if (m_segments.size() >= m_run) HandOver();
    }
    // Segments in order, as Add takes them one by one.
    void Append(const os::Dc::ThinSegment* segments, std::size_t count);
    // The pixel p, as SetPixel sets it.
    void AddDot(os::Point p, os::COLORREF color) { Add(p, {p.x + 1, p.y + 1}, color); }
    // Paints what is gathered and waits until it is painted.
    void Flush();
    // Waits until the run handed over is painted (before anything that may
    // paint on the DC from elsewhere, such as a look at the message queue).
    void WaitForPaint() { m_runs.Finish(); }

private:
    // Starts painting the gathered run and gathers the next one apart.
    void HandOver();
    // Paints segments at once on this DC.
    void Draw(const std::vector<os::Dc::ThinSegment>& segments);

    // Segments painted at once: the first run few, so that the painting
    // starts soon; each next one twice as many up to the largest, enough to
    // keep the bands' threads busy between the waits for a run, few enough
    // that a million lines add little to the paint's memory.
    static constexpr std::size_t kFirstRun = 1 << 16, kLargestRun = 1 << 18;
    std::size_t m_run = kFirstRun;
    os::HDC m_dc;
    bool m_withPen = false;
    bool m_on = false;
    std::vector<os::Dc::ThinSegment> m_segments;
    std::vector<os::Dc::ThinSegment> m_painting;  // the run being painted
    Buffers* m_kept = nullptr;
    os::ThinSegmentRuns m_runs;
};
