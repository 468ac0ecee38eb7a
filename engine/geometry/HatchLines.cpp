// Hatch line generation and the continuous hatch paths.
#include "geometry/HatchLines.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "geometry/CGeLine.h"
#include "geometry/CGePolyline.h"
#include "geometry/CItemPline.h"

namespace {

// A boundary segment lying this flat along the scan line gives no crossing.
constexpr double kParallelLimit = 1e-7;
// Half of the slack that keeps the last row off the top boundary point.
constexpr double kTopSlack = 9.7e-5;
constexpr double kTopSlackMargin = 1.94e-4;
// Rows made by one call at most, so that a spacing far below the outline's
// height cannot stall the caller.
constexpr uint64_t kMaxRows = 1000000;
// How close a line end must come to a boundary segment to split it.
constexpr double kSplitTolerance = 0.001;

struct Extents {
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
};

Extents BoundaryExtents(const std::vector<CGeLine>& segments) {
    Extents e;
    bool first = true;
    for (const CGeLine& s : segments) {
        for (const CGePoint& p : {s.Start(), s.End()}) {
            if (first) {
                e = {p.x, p.y, p.x, p.y};
                first = false;
            } else {
                e.xmin = std::min(e.xmin, p.x);
                e.xmax = std::max(e.xmax, p.x);
                e.ymin = std::min(e.ymin, p.y);
                e.ymax = std::max(e.ymax, p.y);
            }
        }
    }
    return e;
}

// Crossings of the scan line at height y, sorted by x and compacted.
uint64_t ScanCrossings(const std::vector<CGeLine>& segments, const Extents& e, double y, CGePoint* out) {
    uint64_t n = 0;
    const double across = e.xmin - e.xmax - 2.0;
    for (const CGeLine& s : segments) {
        const double dy = s.y2 - s.y1;
        if (std::fabs(dy * across) <= kParallelLimit) continue;
        const double t = (y - s.y1) / dy;
        if (t >= 0.0 && t <= 1.0 && n < kHatchMaxCrossings) out[n++] = {s.x1 + t * (s.x2 - s.x1), y};
    }
    std::sort(out, out + n, [](const CGePoint& a, const CGePoint& b) { return CompareCrossingX(a, b) < 0; });
    CompactCrossings(out, n);
    return n;
}

// Appends the line from a to b at height y, trimmed at both ends; false when
// the line limit is reached.
class LineSink {
public:
    LineSink(const CGeHatchParams& params, CWvList& out) : m_params(params), m_out(out) {}

    // A span from a to b in sweep direction (a < b when running towards
    // larger x); dropped when it, or what the trims leave of it, is not
    // longer than half.
    void AddSpan(double a, double b, double y, double half) {
        const double length = std::fabs(b - a);
        if (length <= half || length - (m_params.startTrim + m_params.endTrim) <= half) return;
        const bool towardsLargerX = a <= b;
        const double from = towardsLargerX ? a + m_params.startTrim : a - m_params.endTrim;
        const double to = towardsLargerX ? b - m_params.endTrim : b + m_params.startTrim;
        m_out.Add(new CItemLine(CGeLine{from, y, to, y}));
        ++m_count;
    }
    bool Full() const { return m_count >= kHatchMaxLines; }
    uint64_t Count() const { return m_count; }

private:
    const CGeHatchParams& m_params;
    CWvList& m_out;
    uint64_t m_count = 0;
};

std::vector<CGeLine> SegmentsOf(const CWvList& list) {
    std::vector<CGeLine> segments;
    for (const CWvObject* item = list.GetHead(); item; item = item->m_next) {
        segments.push_back(static_cast<const CItemLine*>(item)->m_line);
    }
    return segments;
}

// The boundary segments of the closed parts, turned by -angle.
void BoundaryFromParts(const CGePartsView& parts, double angle, CWvList& boundary) {
    uint64_t offset = 0;
    for (uint64_t i = 0; i < parts.partCount; ++i) {
        const uint64_t n = parts.partSizes[i];
        const CGePoint* p = parts.points + offset;
        offset += n;
        if (!(parts.partKinds[i] & kGePartClosed) || n < 2) continue;
        for (uint64_t k = 0; k < n; ++k) {
            const CGePoint& a = p[k];
            const CGePoint& b = p[k + 1 < n ? k + 1 : 0];
            boundary.Add(new CItemLine(CGeLine{a.x, a.y, b.x, b.y}));
        }
    }
    if (angle != 0.0) RotateSegments(boundary, -angle);
}

}  // namespace

int CompareCrossingX(const CGePoint& a, const CGePoint& b) { return a.x < b.x ? -1 : (b.x < a.x ? 1 : 0); }

int CompareBandEventAscending(const CGeBandEvent& a, const CGeBandEvent& b) { return CompareCrossingX(a.point, b.point); }

int CompareBandEventDescending(const CGeBandEvent& a, const CGeBandEvent& b) {
    return CompareCrossingX(b.point, a.point);
}

void CompactCrossings(CGePoint* crossings, uint64_t& count) {
    uint64_t kept = 0;
    for (uint64_t i = 0; i < count; ++i) {
        if (kept > 0 && crossings[i].x == crossings[kept - 1].x && crossings[i].y == crossings[kept - 1].y) continue;
        crossings[kept++] = crossings[i];
    }
    count = kept & ~uint64_t{1};
}

uint64_t GenerateHatchLines(const CGeHatchParams& params, const CWvList& boundary, CWvList& out, bool rotateBack) {
    out.RemoveAll();
    // Rows advance by the spacing; without a positive one there is nothing
    // to generate.
    if (!(params.spacing > 0.0) || !std::isfinite(params.spacing)) return 0;
    const std::vector<CGeLine> segments = SegmentsOf(boundary);
    const Extents e = BoundaryExtents(segments);

    double y0 = e.ymin + (params.firstRow > 0.0 ? params.firstRow : params.spacing);
    if (params.firstRow == 0.0) y0 += params.clearance;
    const double yLimit = params.lastRowMargin > kTopSlackMargin ? e.ymax - params.lastRowMargin + kTopSlack
                                                                 : e.ymax - params.lastRowMargin - kTopSlack;
    if (!std::isfinite(y0) || !std::isfinite(yLimit)) return 0;

    const bool band = params.clearance > 0.0;
    const double c = params.clearance;
    std::unique_ptr<CGePoint[]> centre(new CGePoint[kHatchMaxCrossings]);
    std::unique_ptr<CGePoint[]> upper(band ? new CGePoint[kHatchMaxCrossings] : nullptr);
    std::unique_ptr<CGePoint[]> lower(band ? new CGePoint[kHatchMaxCrossings] : nullptr);
    std::unique_ptr<CGeBandEvent[]> events(band ? new CGeBandEvent[kHatchMaxBandEvents] : nullptr);

    LineSink sink(params, out);
    bool towardsLargerX = true;  // plain rows: the first runs towards larger x
    bool ascending = false;      // band rows: the first runs towards smaller x
    double previousY = 0.0;
    for (uint64_t row = 0; row < kMaxRows && !sink.Full(); ++row) {
        const double y = y0 + static_cast<double>(row) * params.spacing;
        if (row > 0 && (y > yLimit || y == previousY)) break;
        previousY = y;

        if (!band) {
            const uint64_t n = ScanCrossings(segments, e, y, centre.get());
            if (!towardsLargerX) std::reverse(centre.get(), centre.get() + n);
            for (uint64_t k = 0; k + 1 < n && !sink.Full(); k += 2) sink.AddSpan(centre[k].x, centre[k + 1].x, y, 0.0);
            towardsLargerX = !towardsLargerX;
            continue;
        }

        uint64_t count = 0;
        auto addEvents = [&](const CGePoint* crossings, uint64_t n, double shift) {
            if (n < 2) return;
            for (uint64_t k = 0; k < n; ++k) {
                const bool entering = (k % 2) == 0;
                events[count++] = {{crossings[k].x + (entering ? shift : -shift), y}, entering};
            }
        };
        addEvents(centre.get(), ScanCrossings(segments, e, y, centre.get()), c);
        addEvents(upper.get(), ScanCrossings(segments, e, y + c, upper.get()), 0.0);
        addEvents(lower.get(), ScanCrossings(segments, e, y - c, lower.get()), 0.0);
        if (count < 6) continue;
        if (ascending) {
            std::stable_sort(events.get(), events.get() + count, [](const CGeBandEvent& a, const CGeBandEvent& b) {
                return CompareBandEventAscending(a, b) < 0;
            });
        } else {
            std::stable_sort(events.get(), events.get() + count, [](const CGeBandEvent& a, const CGeBandEvent& b) {
                return CompareBandEventDescending(a, b) < 0;
            });
        }
        int depth = 0;
        double start = 0.0;
        for (uint64_t k = 0; k < count && !sink.Full(); ++k) {
            const CGeBandEvent& ev = events[k];
            if (ev.entering == ascending) {
                if (++depth == 3) start = ev.point.x;
            } else {
                if (depth == 3) sink.AddSpan(start, ev.point.x, y, c / 2.0);
                --depth;
            }
        }
        ascending = !ascending;
    }

    if (rotateBack && sink.Count() > 0 && params.angle != 0.0) RotateSegments(out, params.angle);
    return sink.Count();
}

uint64_t GenerateHatchFromBuffer(const CGeHatchParams& params, const CGePartsView& parts, CWvList& out,
                                 CWvList* boundaryCopy) {
    CWvList boundary;
    BoundaryFromParts(parts, params.angle, boundary);
    if (boundaryCopy) {
        for (const CWvObject* item = boundary.GetHead(); item; item = item->m_next) {
            const auto* segment = static_cast<const CItemLine*>(item);
            boundaryCopy->Add(new CItemLine(segment->m_line, segment->m_tag));
        }
    }
    return GenerateHatchLines(params, boundary, out, boundaryCopy == nullptr);
}

namespace {

// The continuous-path builder over the lines and boundary of the turned
// frame. Lines, boundary pieces and chains are kept in their list order;
// deleted entries stay in place, marked dead.
class PathBuilder {
public:
    PathBuilder(const CWvList& lines, const CWvList& boundary) : m_lines(SegmentsOf(lines)) {
        for (const CGeLine& s : SegmentsOf(boundary)) m_boundary.push_back({s, true});
        m_lineAlive.assign(m_lines.size(), true);
    }

    void SplitBoundaryAtLineEnds();
    void BuildChains();
    // Appends the paths to out as polyline items; returns how many.
    uint64_t BuildPaths(CWvList& out);

private:
    struct Piece {
        CGeLine line;
        bool alive;
    };
    struct Chain {
        std::vector<CGePoint> points;
        bool alive;
    };

    static bool Equal(const CGePoint& a, const CGePoint& b) { return VertexPointsEqual(a, b); }
    bool AnyLineEndAt(const CGePoint& p) const;
    // First live boundary piece with an end at p, or -1.
    int64_t PieceWithEndAt(const CGePoint& p) const;
    static double LowestY(const std::vector<CGePoint>& points);

    std::vector<CGeLine> m_lines;
    std::vector<bool> m_lineAlive;
    std::vector<Piece> m_boundary;
    std::vector<Chain> m_chains;
};

void PathBuilder::SplitBoundaryAtLineEnds() {
    // Line ends by height: a piece is split only by ends within the split
    // tolerance of it, so only ends in its height range need a look.
    struct End {
        double y;
        size_t line;
    };
    std::vector<End> ends;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        ends.push_back({std::min(m_lines[i].y1, m_lines[i].y2), i});
    }
    std::sort(ends.begin(), ends.end(), [](const End& a, const End& b) { return a.y < b.y; });
    const double lineSpan = [&] {
        double span = 0.0;
        for (const CGeLine& l : m_lines) span = std::max(span, std::fabs(l.y2 - l.y1));
        return span;
    }();

    // A piece is split by the first line (in list order) whose start, or else
    // its end, lies on it; its two pieces go to the end of the list and are
    // looked at in their turn. Earlier pieces are never split again, so one
    // pass in list order gives what repeated passes from the front give.
    for (size_t k = 0; k < m_boundary.size(); ++k) {
        const CGeLine segment = m_boundary[k].line;
        const double lo = std::min(segment.y1, segment.y2) - kSplitTolerance - lineSpan;
        const double hi = std::max(segment.y1, segment.y2) + kSplitTolerance;
        auto it = std::lower_bound(ends.begin(), ends.end(), lo, [](const End& e, double y) { return e.y < y; });
        size_t best = m_lines.size();
        CGeLine first, second;
        for (; it != ends.end() && it->y <= hi; ++it) {
            if (it->line >= best) continue;
            const CGeLine& l = m_lines[it->line];
            CGeLine a, b;
            if (segment.SplitAt(l.Start(), kSplitTolerance, a, b) || segment.SplitAt(l.End(), kSplitTolerance, a, b)) {
                best = it->line;
                first = a;
                second = b;
            }
        }
        if (best == m_lines.size()) continue;
        m_boundary[k].alive = false;
        m_boundary.push_back({first, true});
        m_boundary.push_back({second, true});
    }
}

bool PathBuilder::AnyLineEndAt(const CGePoint& p) const {
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lineAlive[i] && (Equal(m_lines[i].Start(), p) || Equal(m_lines[i].End(), p))) return true;
    }
    return false;
}

int64_t PathBuilder::PieceWithEndAt(const CGePoint& p) const {
    for (size_t k = 0; k < m_boundary.size(); ++k) {
        const Piece& piece = m_boundary[k];
        if (piece.alive && (Equal(piece.line.Start(), p) || Equal(piece.line.End(), p))) {
            return static_cast<int64_t>(k);
        }
    }
    return -1;
}

void PathBuilder::BuildChains() {
    // A line end that touches no live piece never touches one later (pieces
    // are only deleted here), so the search for the next starting end goes
    // forward only.
    size_t line = 0;
    int end = 0;
    while (line < m_lines.size()) {
        const CGePoint start = end == 0 ? m_lines[line].Start() : m_lines[line].End();
        int64_t k = PieceWithEndAt(start);
        if (k < 0) {
            if (++end == 2) {
                end = 0;
                ++line;
            }
            continue;
        }
        Chain chain{{start}, true};
        for (;;) {
            Piece& piece = m_boundary[static_cast<size_t>(k)];
            piece.alive = false;
            const CGePoint far = Equal(piece.line.Start(), chain.points.back()) ? piece.line.End() : piece.line.Start();
            chain.points.push_back(far);
            if (AnyLineEndAt(far)) break;
            k = PieceWithEndAt(far);
            if (k < 0) return;  // an unfinished chain ends chain building
        }
        m_chains.push_back(std::move(chain));
    }
}

double PathBuilder::LowestY(const std::vector<CGePoint>& points) {
    if (points.empty()) return 0.0;
    double y = points.front().y;
    for (const CGePoint& p : points) y = std::min(y, p.y);
    return y;
}

uint64_t PathBuilder::BuildPaths(CWvList& out) {
    uint64_t made = 0;
    for (;;) {
        int64_t lowestChain = -1;
        double chainY = 0.0;
        for (size_t i = 0; i < m_chains.size(); ++i) {
            if (!m_chains[i].alive) continue;
            const double y = LowestY(m_chains[i].points);
            if (lowestChain < 0 || y < chainY) {
                lowestChain = static_cast<int64_t>(i);
                chainY = y;
            }
        }
        int64_t lowestLine = -1;
        double lineY = 0.0;
        for (size_t i = 0; i < m_lines.size(); ++i) {
            if (!m_lineAlive[i]) continue;
            const double y = std::min(m_lines[i].y1, m_lines[i].y2);
            if (lowestLine < 0 || y < lineY) {
                lowestLine = static_cast<int64_t>(i);
                lineY = y;
            }
        }
        if (lowestChain < 0 && lowestLine < 0) break;

        auto* item = new CItemPline(0);
        CGePolyline& path = item->m_pline;
        CGePoint current;
        bool atLine = false;  // true: continue at (i), having just used a line
        size_t used = 0;
        if (lowestLine >= 0 && (lowestChain < 0 || lineY < chainY)) {
            used = static_cast<size_t>(lowestLine);
            path.AddVertex(m_lines[used].Start(), 0, 0.0, nullptr);
            path.AddVertex(m_lines[used].End(), 0, 0.0, nullptr);
            current = m_lines[used].End();
            atLine = true;
        } else {
            used = static_cast<size_t>(lowestChain);
            for (const CGePoint& p : m_chains[used].points) path.AddVertex(p, 0, 0.0, nullptr);
            current = m_chains[used].points.back();
        }

        for (;;) {
            if (atLine) {
                // (i): leave the line, follow a chain from its end.
                m_lineAlive[used] = false;
                int64_t found = -1;
                bool forward = true;
                for (size_t i = 0; i < m_chains.size() && found < 0; ++i) {
                    const Chain& ch = m_chains[i];
                    if (!ch.alive || ch.points.empty()) continue;
                    if (Equal(ch.points.front(), current)) {
                        found = static_cast<int64_t>(i);
                    } else if (Equal(ch.points.back(), current)) {
                        found = static_cast<int64_t>(i);
                        forward = false;
                    }
                }
                if (found < 0) break;
                used = static_cast<size_t>(found);
                const std::vector<CGePoint>& pts = m_chains[used].points;
                if (forward) {
                    for (size_t k = 1; k < pts.size(); ++k) path.AddVertex(pts[k], 0, 0.0, nullptr);
                    current = pts.back();
                } else {
                    for (size_t k = pts.size() - 1; k-- > 0;) path.AddVertex(pts[k], 0, 0.0, nullptr);
                    current = pts.front();
                }
            }
            // (ii): leave the chain, take the line that starts or ends here.
            m_chains[used].alive = false;
            const size_t live = static_cast<size_t>(
                std::count_if(m_chains.begin(), m_chains.end(), [](const Chain& ch) { return ch.alive; }));
            if (live != 1) {
                for (Chain& ch : m_chains) {
                    if (ch.alive && !ch.points.empty() &&
                        (Equal(ch.points.front(), current) || Equal(ch.points.back(), current))) {
                        ch.alive = false;
                    }
                }
            }
            int64_t next = -1;
            CGePoint other;
            for (size_t i = 0; i < m_lines.size() && next < 0; ++i) {
                if (!m_lineAlive[i]) continue;
                if (Equal(m_lines[i].Start(), current)) {
                    next = static_cast<int64_t>(i);
                    other = m_lines[i].End();
                } else if (Equal(m_lines[i].End(), current)) {
                    next = static_cast<int64_t>(i);
                    other = m_lines[i].Start();
                }
            }
            if (next < 0) break;
            path.AddVertex(other, 0, 0.0, nullptr);
            current = other;
            used = static_cast<size_t>(next);
            atLine = true;
        }

        if (path.m_count < 2) {
            delete item;
            break;
        }
        path.TrimRepeatedEnds();
        out.Add(item);
        ++made;
    }
    return made;
}

}  // namespace

uint64_t GenerateHatchPaths(const CGeHatchParams& params, const CGePartsView& parts, CWvList& out) {
    CWvList lines;
    CWvList boundary;
    if (GenerateHatchFromBuffer(params, parts, lines, &boundary) > 0) {
        PathBuilder builder(lines, boundary);
        builder.SplitBoundaryAtLineEnds();
        builder.BuildChains();
        CWvObject* before = out.GetTail();
        builder.BuildPaths(out);
        if (params.angle != 0.0) {
            for (CWvObject* item = before ? before->m_next : out.GetHead(); item; item = item->m_next) {
                static_cast<CItemPline*>(item)->m_pline.Rotate({0.0, 0.0}, params.angle);
            }
        }
    }
    return static_cast<uint64_t>(out.GetCount());
}
