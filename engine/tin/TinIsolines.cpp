#include "tin/TinIsolines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "entities/ops/BlockShapes.h"
#include "geometry/CGePolyline.h"
#include "geometry/CItemPline.h"
#include "geometry/CurveFit.h"
#include "geometry/GeAngle.h"
#include "tin/CTinModel.h"
#include "tin/TinMemory.h"

namespace {

constexpr double kJoinTolerance = 1e-4;
// Runs of more levels than this are refused.
constexpr double kMaxLevels = 100000.0;

// The corners of the model's triangles for a run: the points copied into one
// flat array, each once, and the places of every live triangle's corners
// there, in list order. A million point objects (each with its texts) lie
// far apart in memory, so reading them corner by corner misses the cache
// nearly every time, where the copy is read in a few tens of megabytes.
// A point's place comes from its address alone: distinct objects lie at
// least sizeof(CTinPoint) apart, so address / sizeof(CTinPoint) is a number
// of each point's own; its high bits name a block of 2^shift numbers, which
// a small hash maps to its run of places. The shift is the largest of 8, 4
// and 0 whose blocks hold at most four places a point, so the copy stays
// within a few times the points however they are spread (points made one
// after another fill their blocks).
class CornerTable {
public:
    explicit CornerTable(const CTinModel& model) {
        const size_t budget = 4 * static_cast<size_t>(std::max<int64_t>(model.PointCount(), 0)) + 4096;
        for (int shift : {8, 4, 0}) {
            if (Index(model, shift, budget)) break;
        }
        // The points are read once each, in the order of their places, which
        // is their order in memory within a block.
        TinBigVector<const CTinPoint*> pointAt(m_places, nullptr);
        m_corners.reserve(static_cast<size_t>(std::max<int64_t>(model.TrianCount(), 0)));
        for (const TinTriangle& t : model.Trians()) {
            const std::array<uint32_t, 3> c = {Place(t.p[0]), Place(t.p[1]), Place(t.p[2])};
            for (int k = 0; k < 3; ++k) pointAt[c[k]] = t.p[k];
            m_corners.push_back(c);
        }
        m_xyz.resize(m_places);
        m_z.resize(m_places);
        constexpr size_t kAhead = 8;
        for (size_t i = 0; i < m_places; ++i) {
            if (i + kAhead < m_places && pointAt[i + kAhead]) __builtin_prefetch(&pointAt[i + kAhead]->z);
            if (const CTinPoint* p = pointAt[i]) {
                m_xyz[i] = {p->x, p->y, p->z};
                m_z[i] = p->z;
            }
        }
    }

    // The corners of the live triangles, in list order.
    const TinBigVector<std::array<uint32_t, 3>>& Corners() const { return m_corners; }
    const TinXyz& At(uint32_t place) const { return m_xyz[place]; }
    // The elevation alone, for the pass that reads only it.
    const double& ZAt(uint32_t place) const { return m_z[place]; }

private:
    static constexpr uint64_t kEmpty = UINT64_MAX;

    // The place of a corner of the triangles (every one was indexed).
    uint32_t Place(const CTinPoint* p) const {
        const uint64_t number = Number(p);
        return m_bases[Slot(number >> m_shift)] + static_cast<uint32_t>(number & ((uint64_t{1} << m_shift) - 1));
    }

    static uint64_t Number(const CTinPoint* p) { return reinterpret_cast<uintptr_t>(p) / sizeof(CTinPoint); }
    static size_t Hash(uint64_t block) { return static_cast<size_t>((block * 0x9E3779B97F4A7C15ull) >> 17); }

    // Gives every block of the corners its run of places; false when the
    // runs would pass the budget, leaving a smaller shift to try.
    bool Index(const CTinModel& model, int shift, size_t budget) {
        m_shift = shift;
        m_keys.assign(1024, kEmpty);
        m_bases.assign(1024, 0);
        m_mask = 1023;
        size_t blocks = 0;
        for (const TinTriangle& t : model.Trians()) {
            for (const CTinPoint* p : t.p) {
                const uint64_t block = Number(p) >> shift;
                size_t h = Slot(block);
                if (m_keys[h] == block) continue;
                if (shift > 0 && (blocks + 1) << shift > budget) return false;
                if (2 * (blocks + 1) > m_keys.size()) {
                    Grow();
                    h = Slot(block);
                }
                m_keys[h] = block;
                m_bases[h] = static_cast<uint32_t>(blocks++ << shift);
            }
        }
        m_places = blocks << shift;
        return true;
    }

    // The hash slot of the block, or the empty one where it goes.
    size_t Slot(uint64_t block) const {
        size_t h = Hash(block) & m_mask;
        while (m_keys[h] != kEmpty && m_keys[h] != block) h = (h + 1) & m_mask;
        return h;
    }

    void Grow() {
        std::vector<uint64_t> keys(2 * m_keys.size(), kEmpty);
        std::vector<uint32_t> bases(keys.size(), 0);
        keys.swap(m_keys);
        bases.swap(m_bases);
        m_mask = m_keys.size() - 1;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == kEmpty) continue;
            const size_t h = Slot(keys[i]);
            m_keys[h] = keys[i];
            m_bases[h] = bases[i];
        }
    }

    int m_shift = 0;
    size_t m_mask = 0;
    size_t m_places = 0;
    std::vector<uint64_t> m_keys;
    std::vector<uint32_t> m_bases;
    TinBigVector<std::array<uint32_t, 3>> m_corners;
    TinBigVector<TinXyz> m_xyz;
    TinBigVector<double> m_z;
};

}  // namespace

TinIsoLabels& IsoLabels() {
    static TinIsoLabels table;
    return table;
}

void TinJoinSegments(const std::vector<CGeLine>& segments, double tolerance, CWvList& out) {
    TinSegmentJoiner().Join(segments, tolerance, out);
}

void TinSegmentJoiner::Join(const std::vector<CGeLine>& segs, double tol, CWvList& out, bool nearest) {
    const size_t n = segs.size();
    if (n == 0) return;
    double mag = 0.0;
    for (const CGeLine& s : segs) {
        for (double v : {s.x1, s.y1, s.x2, s.y2}) {
            if (std::isfinite(v)) mag = std::max(mag, std::fabs(v));
        }
    }
    // Cells of at least twice the tolerance: a matching end lies in one of
    // the 3 x 3 cells around a position. Each cell met has its run of
    // segments in one array (dead ones swapped out of the run as they are
    // met) and its place in an open-addressing hash.
    const double cell = std::max({2.0 * tol, mag * 0x1p-50, 1e-300});
    auto key = [&](double x, double y) {
        return Key{static_cast<int64_t>(std::floor(x / cell)), static_cast<int64_t>(std::floor(y / cell))};
    };
    auto hashOf = [](const Key& k) {
        uint64_t h = static_cast<uint64_t>(k.first) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<uint64_t>(k.second) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
        return h * 0xBF58476D1CE4E5B9ull;
    };
    size_t slots = 16;
    while (slots < 4 * n) slots *= 2;
    std::vector<int64_t>& table = m_table;
    table.assign(slots, -1);
    std::vector<Key>& cells = m_cells;
    cells.clear();
    // The hash slot of a cell key, or the empty one where it goes.
    auto slotOf = [&](const Key& k) {
        size_t h = static_cast<size_t>(hashOf(k) >> 20) & (slots - 1);
        while (table[h] >= 0 && cells[static_cast<size_t>(table[h])] != k) h = (h + 1) & (slots - 1);
        return h;
    };
    std::vector<size_t>& runStart = m_runStart;
    std::vector<size_t>& runCount = m_runCount;
    std::vector<size_t>& members = m_members;
    runCount.clear();
    m_ends.clear();
    auto addEnd = [&](const Key& k, size_t i) {
        const size_t h = slotOf(k);
        if (table[h] < 0) {
            table[h] = static_cast<int64_t>(cells.size());
            cells.push_back(k);
            runCount.push_back(0);
        }
        const size_t c = static_cast<size_t>(table[h]);
        ++runCount[c];
        m_ends.push_back({c, i});
    };
    for (size_t i = 0; i < n; ++i) {
        const CGeLine& s = segs[i];
        const bool startOk = std::isfinite(s.x1) && std::isfinite(s.y1);
        if (startOk) addEnd(key(s.x1, s.y1), i);
        if (std::isfinite(s.x2) && std::isfinite(s.y2) && (!startOk || key(s.x2, s.y2) != key(s.x1, s.y1))) {
            addEnd(key(s.x2, s.y2), i);
        }
    }
    // Each run in segment order: filled from its end, last end first.
    runStart.assign(cells.size(), 0);
    for (size_t c = 0, at = 0; c < cells.size(); ++c) {
        at += runCount[c];
        runStart[c] = at;
    }
    members.resize(m_ends.size());
    for (size_t e = m_ends.size(); e-- > 0;) members[--runStart[m_ends[e].first]] = m_ends[e].second;
    auto cellOf = [&](const Key& k) -> int64_t { return table[slotOf(k)]; };
    std::vector<uint8_t>& alive = m_alive;
    alive.assign(n, 1);
    size_t left = n;
    size_t cursor = 0;

    // How far the nearer end of segment s lies from p, on the wider axis.
    auto gap = [&](const CGePoint& p, size_t s) {
        const double ds = std::max(std::fabs(segs[s].x1 - p.x), std::fabs(segs[s].y1 - p.y));
        const double de = std::max(std::fabs(segs[s].x2 - p.x), std::fabs(segs[s].y2 - p.y));
        return std::min(ds, de);
    };
    // The remaining segment that meets p (the first in order, or the nearest
    // when asked); npos when none.
    auto findNext = [&](const CGePoint& p) {
        size_t best = SIZE_MAX;
        double bestGap = 0.0;
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return best;
        const Key k = key(p.x, p.y);
        for (int64_t i = -1; i <= 1; ++i) {
            for (int64_t j = -1; j <= 1; ++j) {
                const int64_t found = cellOf(Key{k.first + i, k.second + j});
                if (found < 0) continue;
                const size_t ci = static_cast<size_t>(found);
                size_t* run = members.data() + runStart[ci];
                size_t& count = runCount[ci];
                for (size_t m = 0; m < count;) {
                    const size_t s = run[m];
                    if (!alive[s]) {
                        run[m] = run[--count];
                        continue;
                    }
                    ++m;
                    if (!IsPointNear(p, segs[s].Start(), tol) && !IsPointNear(p, segs[s].End(), tol)) continue;
                    if (!nearest) {
                        best = std::min(best, s);
                        continue;
                    }
                    const double g = gap(p, s);
                    if (best == SIZE_MAX || g < bestGap || (g == bestGap && s < best)) {
                        best = s;
                        bestGap = g;
                    }
                }
            }
        }
        return best;
    };

    while (left > 0) {
        while (!alive[cursor]) ++cursor;
        auto* item = new CItemPline;
        out.Add(item);
        CGePolyline& chain = item->m_pline;
        chain.AddVertex(segs[cursor].Start(), 0, 0.0, nullptr);
        chain.AddVertex(segs[cursor].End(), 0, 0.0, nullptr);
        alive[cursor] = 0;
        --left;
        CGePoint current = chain.GetLast() ? chain.GetLast()->GetPoint() : CGePoint{};
        bool reversed = false;
        bool done = false;
        while (left > 0) {
            const size_t s = findNext(current);
            if (s != SIZE_MAX) {
                const CGeLine& seg = segs[s];
                bool fromStart = IsPointNear(current, seg.Start(), tol);
                if (nearest && fromStart && IsPointNear(current, seg.End(), tol)) {
                    fromStart = std::max(std::fabs(seg.x1 - current.x), std::fabs(seg.y1 - current.y)) <=
                                std::max(std::fabs(seg.x2 - current.x), std::fabs(seg.y2 - current.y));
                }
                const CGePoint other = fromStart ? seg.End() : seg.Start();
                chain.AddVertex(other, 0, 0.0, nullptr);
                current = other;
                alive[s] = 0;
                --left;
                continue;
            }
            if (reversed) {
                done = true;
                break;
            }
            if (chain.m_closed) chain.RotateHeadToTail();
            chain.Reverse();
            reversed = true;
            if (chain.GetLast()) current = chain.GetLast()->GetPoint();
        }
        (void)done;
        chain.CloseIfEndsMeet();
    }
}

namespace {

// The model whose isolines the API may name (the engine's model, while it
// holds isolines).
const CTinModel* g_isoPublisher = nullptr;

}  // namespace

void CTinModel::AddIsoline(CItemPline* item) {
    m_isolines.Add(item);
    if (!m_publishes) return;
    DrLiveHandles::Add(item, DrLiveKind::Isoline);
    g_isoPublisher = this;
    m_isoVertexIndex.clear();
}

void CTinModel::ClearIsolines() {
    if (m_publishes) {
        for (auto* item = static_cast<CItemPline*>(m_isolines.GetHead()); item; item = item->Next()) {
            DrLiveHandles::Remove(item, DrLiveKind::Isoline);
        }
        if (g_isoPublisher == this) g_isoPublisher = nullptr;
        TinRelease(m_isoVertexIndex);
    }
    m_isolines.RemoveAll();
}

bool CTinModel::IsLiveIsoline(const void* address) {
    return DrLiveHandles::Contains(address, DrLiveKind::Isoline) && DrLiveHandles::Contains(address, DrLiveKind::ClassObject);
}

bool CTinModel::IsLiveIsoVertex(const void* address) {
    const CTinModel* model = g_isoPublisher;
    if (!model || !address) return false;
    // The vertices sorted by address, made on the first check after the
    // isolines changed: a run makes a million vertices, and registering
    // each one as a handle cost more than making it.
    std::vector<const void*>& index = model->m_isoVertexIndex;
    if (index.empty()) {
        for (auto* item = static_cast<const CItemPline*>(model->m_isolines.GetHead()); item; item = item->Next()) {
            for (const CGeVertex* v = item->m_pline.GetFirst(); v; v = v->Next()) index.push_back(v);
        }
        std::sort(index.begin(), index.end());
    }
    return std::binary_search(index.begin(), index.end(), address) &&
           DrLiveHandles::Contains(address, DrLiveKind::ClassObject);
}

int64_t CTinModel::GenIsolines(IsoCallback callback, uint64_t user) {
    ClearIsolines();
    const int32_t nb = m_boldStep == 0 ? 1 : m_boldStep;
    const double s = m_isoStep;
    const double L = static_cast<double>(nb) * s;
    if (!(s > 0.0) || !(L > 0.0) || !std::isfinite(L)) return 0;
    double f = std::floor(m_zmin / L) * L;
    if (!std::isfinite(f) || !((m_zmax - f) / s <= kMaxLevels)) return 0;
    // The levels to cut (those from z min on) with their counters.
    std::vector<double> levels;
    std::vector<int64_t> counters;
    for (int64_t k = 0; f <= m_zmax; ++k) {
        if (f >= m_zmin) {
            levels.push_back(f);
            counters.push_back(k);
        }
        const double next = f + s;
        if (next == f) break;
        f = next;
    }
    if (levels.empty()) return 0;
    // Each triangle goes to the levels its z range spans (the levels rise,
    // so they are a run found by a binary search); levels are cut in
    // batches of at most kBatch triangle-level pairs. Only triangles that
    // span a level are kept.
    const CornerTable table(*this);
    const TinBigVector<std::array<uint32_t, 3>>& corners = table.Corners();
    TinBigVector<uint32_t> kept;  // the triangles that span a level, in list order
    TinBigVector<double> zhi;
    TinBigVector<uint32_t> lowLevel;  // the first level at or above the triangle's z min
    const size_t nl = levels.size();
    std::vector<int64_t> perLevel(nl + 1, 0);
    kept.reserve(corners.size());
    zhi.reserve(corners.size());
    lowLevel.reserve(corners.size());
    // The corners of a triangle a few ahead are fetched while this one is
    // read.
    constexpr size_t kAhead = 16;
    for (size_t i = 0; i < corners.size(); ++i) {
        if (i + kAhead < corners.size()) {
            for (const uint32_t c : corners[i + kAhead]) __builtin_prefetch(&table.ZAt(c));
        }
        const std::array<uint32_t, 3>& c = corners[i];
        const double z0 = table.ZAt(c[0]), z1 = table.ZAt(c[1]), z2 = table.ZAt(c[2]);
        const double zmin = std::min({z0, z1, z2});
        const double zmax = std::max({z0, z1, z2});
        if (!(zmin <= zmax)) continue;
        const size_t lo = static_cast<size_t>(std::lower_bound(levels.begin(), levels.end(), zmin) - levels.begin());
        const size_t hi = static_cast<size_t>(std::upper_bound(levels.begin(), levels.end(), zmax) - levels.begin());
        if (lo >= hi) continue;
        kept.push_back(static_cast<uint32_t>(i));
        zhi.push_back(zmax);
        lowLevel.push_back(static_cast<uint32_t>(lo));
        ++perLevel[lo];
        --perLevel[hi];
    }
    for (size_t i = 1; i <= nl; ++i) perLevel[i] += perLevel[i - 1];
    constexpr int64_t kBatch = INT64_C(8) << 20;
    std::vector<int64_t> start;
    std::vector<uint32_t> members;
    std::vector<CGeLine> segs;
    std::set<std::pair<uint32_t, uint32_t>> flatEdges;
    TinSegmentJoiner joiner;
    int64_t made = 0;
    for (size_t l0 = 0; l0 < nl;) {
        size_t l1 = l0;
        int64_t pairs = 0;
        while (l1 < nl && (l1 == l0 || pairs + perLevel[l1] <= kBatch)) pairs += perLevel[l1++];
        // Triangle positions per level of the batch, in list order.
        start.assign(l1 - l0 + 1, 0);
        for (size_t l = l0; l < l1; ++l) start[l - l0 + 1] = start[l - l0] + perLevel[l];
        members.assign(static_cast<size_t>(pairs), 0);
        std::vector<int64_t> fill(start.begin(), start.end() - 1);
        for (size_t i = 0; i < kept.size(); ++i) {
            for (size_t l = std::max<size_t>(lowLevel[i], l0); l < l1 && levels[l] <= zhi[i]; ++l) {
                members[static_cast<size_t>(fill[l - l0]++)] = kept[i];
            }
        }
        for (size_t l = l0; l < l1; ++l) {
            const double level = levels[l];
            if (callback && callback(level, made, this, user) == 0) return made;
            segs.clear();
            flatEdges.clear();
            const int64_t end = start[l - l0 + 1];
            for (int64_t m = start[l - l0]; m < end; ++m) {
                if (m + static_cast<int64_t>(kAhead) < end) {
                    for (const uint32_t c : corners[members[static_cast<size_t>(m) + kAhead]]) {
                        __builtin_prefetch(&table.At(c));
                    }
                }
                const std::array<uint32_t, 3>& c = corners[members[static_cast<size_t>(m)]];
                const TinXyz v[3] = {table.At(c[0]), table.At(c[1]), table.At(c[2])};
                CGeLine seg;
                if (!TinCutAtLevel(v, level, seg)) continue;
                // A level along an edge: the edge once, not once per triangle
                // beside it.
                uint32_t on[3];
                int n = 0;
                for (int k = 0; k < 3; ++k) {
                    if (v[k].z == level) on[n++] = c[k];
                }
                if (n == 2 && !flatEdges.insert({std::min(on[0], on[1]), std::max(on[0], on[1])}).second) continue;
                segs.push_back(seg);
            }
            CWvList chains;
            joiner.Join(segs, kJoinTolerance, chains, true);
            // The chains become the isolines themselves (smoothed ones are
            // new items).
            std::vector<CItemPline*> joined;
            for (CWvObject* o = chains.GetHead(); o; o = o->m_next) joined.push_back(static_cast<CItemPline*>(o));
            chains.DetachAll();
            for (CItemPline* chain : joined) {
                if (chain->m_pline.m_count <= 1) {
                    delete chain;
                    continue;
                }
                CItemPline* item = chain;
                if (m_smooth) {
                    item = new CItemPline;
                    FitQuadBSpline(chain->m_pline, item->m_pline, chain->m_pline.m_closed, 7);
                    item->m_pline.m_closed = chain->m_pline.m_closed;
                    delete chain;
                }
                TinSetIsoHeight(*item, level, counters[l] % nb == 0);
                AddIsoline(item);
                ++made;
            }
        }
        l0 = l1;
    }
    return made;
}

void ExportIsolines(const CTinModel& model, CWvList& out) {
    for (const CWvObject* o = model.Isolines().GetHead(); o; o = o->m_next) {
        const auto& isoline = *static_cast<const CItemPline*>(o);
        auto* item = new DrExportPline;
        item->m_pline.Copy(isoline.m_pline);
        item->m_pline.m_closed = isoline.m_pline.m_closed;
        item->elevation = TinIsoHeight(isoline);
        out.Add(item);
    }
}

int64_t MakeIsoLabels(const CGePolyline& list) {
    TinIsoLabels& table = IsoLabels();
    table = TinIsoLabels{};
    const CGeVertex* first = list.GetFirst();
    if (!first) return 0;
    auto turn = [](double a, bool& turned) {
        turned = a > kGeHalfPi && a < 3.0 * kGeHalfPi;
        return turned ? NormalizeAngle(a + kGePi) : a;
    };
    bool turned = false;
    const int64_t n = static_cast<int64_t>(list.m_count);
    int64_t threshold;
    if (list.m_closed) {
        const CGeVertex* last = list.GetLast();
        if (last != first && std::fabs(last->x - first->x) <= 1e-7 && std::fabs(last->y - first->y) <= 1e-7) {
            last = last->Prev();
        }
        TinIsoLabel& l = table.labels[0];
        l.x = 0.5 * (last->x + first->x);
        l.y = 0.5 * (last->y + first->y);
        l.angle = turn(GetAngle(last->GetPoint(), first->GetPoint()), turned);
        l.kind = kTinLabelCentred;
        table.count = 1;
        threshold = 8;
    } else {
        const CGeVertex* second = first->Next();
        TinIsoLabel& a = table.labels[0];
        a.x = first->x;
        a.y = first->y;
        a.angle = second ? turn(GetAngle(first->GetPoint(), second->GetPoint()), turned) : 0.0;
        a.kind = (second && turned) ? kTinLabelStarts : kTinLabelEnds;
        const CGeVertex* last = list.GetLast();
        const CGeVertex* before = last->Prev();
        TinIsoLabel& b = table.labels[1];
        b.x = last->x;
        b.y = last->y;
        turned = false;
        b.angle = before ? turn(GetAngle(before->GetPoint(), last->GetPoint()), turned) : 0.0;
        b.kind = turned ? kTinLabelEnds : kTinLabelStarts;
        table.count = 2;
        threshold = 6;
    }
    if (n >= threshold) {
        const CGeVertex* v = first;
        for (int64_t i = 0; i < n / 2 - 1 && v; ++i) v = v->Next();
        const CGeVertex* w = v ? v->Next() : nullptr;
        if (v && w) {
            TinIsoLabel& m = table.labels[table.count];
            m.x = 0.5 * (v->x + w->x);
            m.y = 0.5 * (v->y + w->y);
            m.angle = turn(GetAngle(v->GetPoint(), w->GetPoint()), turned);
            m.kind = kTinLabelCentred;
            ++table.count;
        }
    }
    return table.count;
}
