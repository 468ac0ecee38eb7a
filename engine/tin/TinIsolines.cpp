#include "tin/TinIsolines.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "entities/ops/BlockShapes.h"
#include "geometry/CGePolyline.h"
#include "geometry/CItemPline.h"
#include "geometry/CurveFit.h"
#include "geometry/GeAngle.h"
#include "tin/CTinModel.h"

namespace {

constexpr double kJoinTolerance = 1e-4;
// Runs of more levels than this are refused.
constexpr double kMaxLevels = 100000.0;

}  // namespace

TinIsoLabels& IsoLabels() {
    static TinIsoLabels table;
    return table;
}

void TinJoinSegments(const std::vector<CGeLine>& segs, double tol, CWvList& out) {
    const size_t n = segs.size();
    if (n == 0) return;
    double mag = 0.0;
    for (const CGeLine& s : segs) {
        for (double v : {s.x1, s.y1, s.x2, s.y2}) {
            if (std::isfinite(v)) mag = std::max(mag, std::fabs(v));
        }
    }
    // Cells of at least twice the tolerance: a matching end lies in one of
    // the 3 x 3 cells around a position. The ends sit in a sorted array of
    // cells, each with its run of segments (dead ones swapped out of the run
    // as they are met).
    const double cell = std::max({2.0 * tol, mag * 0x1p-50, 1e-300});
    using Key = std::pair<int64_t, int64_t>;
    auto key = [&](double x, double y) {
        return Key{static_cast<int64_t>(std::floor(x / cell)), static_cast<int64_t>(std::floor(y / cell))};
    };
    std::vector<std::pair<Key, size_t>> ends;
    ends.reserve(2 * n);
    for (size_t i = 0; i < n; ++i) {
        const CGeLine& s = segs[i];
        const bool startOk = std::isfinite(s.x1) && std::isfinite(s.y1);
        if (startOk) ends.push_back({key(s.x1, s.y1), i});
        if (std::isfinite(s.x2) && std::isfinite(s.y2) && (!startOk || key(s.x2, s.y2) != key(s.x1, s.y1))) {
            ends.push_back({key(s.x2, s.y2), i});
        }
    }
    std::sort(ends.begin(), ends.end());
    std::vector<Key> cells;
    std::vector<size_t> runStart, runCount, members;
    members.reserve(ends.size());
    for (const auto& [k, i] : ends) {
        if (cells.empty() || cells.back() != k) {
            cells.push_back(k);
            runStart.push_back(members.size());
            runCount.push_back(0);
        }
        members.push_back(i);
        ++runCount.back();
    }
    ends = {};
    // Cell -> its index, open addressing.
    auto hashOf = [](const Key& k) {
        uint64_t h = static_cast<uint64_t>(k.first) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<uint64_t>(k.second) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
        return h * 0xBF58476D1CE4E5B9ull;
    };
    size_t slots = 16;
    while (slots < 2 * cells.size()) slots *= 2;
    std::vector<int64_t> table(slots, -1);
    for (size_t c = 0; c < cells.size(); ++c) {
        size_t h = static_cast<size_t>(hashOf(cells[c]) >> 20) & (slots - 1);
        while (table[h] >= 0) h = (h + 1) & (slots - 1);
        table[h] = static_cast<int64_t>(c);
    }
    auto cellOf = [&](const Key& k) -> int64_t {
        for (size_t h = static_cast<size_t>(hashOf(k) >> 20) & (slots - 1);; h = (h + 1) & (slots - 1)) {
            const int64_t c = table[h];
            if (c < 0 || cells[static_cast<size_t>(c)] == k) return c;
        }
    };
    std::vector<uint8_t> alive(n, 1);
    size_t left = n;
    size_t cursor = 0;

    // First remaining segment in order that meets p; npos when none.
    auto findNext = [&](const CGePoint& p) {
        size_t best = SIZE_MAX;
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
                    if (s < best && (IsPointNear(p, segs[s].Start(), tol) || IsPointNear(p, segs[s].End(), tol))) {
                        best = s;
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
                const CGePoint other = IsPointNear(current, segs[s].Start(), tol) ? segs[s].End() : segs[s].Start();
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

void CTinModel::AddIsoline(CItemPline* item) {
    m_isolines.Add(item);
    if (!m_publishes) return;
    DrLiveHandles::Add(item, DrLiveKind::Isoline);
    for (CGeVertex* v = item->m_pline.GetFirst(); v; v = v->Next()) DrLiveHandles::Add(v, DrLiveKind::IsoVertex);
}

void CTinModel::ClearIsolines() {
    if (m_publishes) {
        for (auto* item = static_cast<CItemPline*>(m_isolines.GetHead()); item; item = item->Next()) {
            DrLiveHandles::Remove(item, DrLiveKind::Isoline);
            for (CGeVertex* v = item->m_pline.GetFirst(); v; v = v->Next()) DrLiveHandles::Remove(v, DrLiveKind::IsoVertex);
        }
    }
    m_isolines.RemoveAll();
}

bool CTinModel::IsLiveIsoline(const void* address) {
    return DrLiveHandles::Contains(address, DrLiveKind::Isoline) && DrLiveHandles::Contains(address, DrLiveKind::ClassObject);
}

bool CTinModel::IsLiveIsoVertex(const void* address) {
    return DrLiveHandles::Contains(address, DrLiveKind::IsoVertex) && DrLiveHandles::Contains(address, DrLiveKind::ClassObject);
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
    // batches of at most kBatch triangle-level pairs.
    std::vector<const TinTriangle*> trians;
    std::vector<double> zhi;
    std::vector<uint32_t> lowLevel;  // the first level at or above the triangle's z min
    const size_t nl = levels.size();
    trians.reserve(static_cast<size_t>(std::max<int64_t>(0, m_trianCount)));
    std::vector<int64_t> perLevel(nl + 1, 0);
    // The points lie far apart in memory: those of a triangle a few records
    // ahead are fetched while this one is read.
    constexpr size_t kAhead = 16;
    for (size_t i = 0; i < m_tris.size(); ++i) {
        if (i + kAhead < m_tris.size()) {
            for (const CTinPoint* p : m_tris[i + kAhead].p) __builtin_prefetch(&p->z);
        }
        const TinTriangle& t = m_tris[i];
        if (!t.live) continue;
        const double z0 = t.p[0]->z, z1 = t.p[1]->z, z2 = t.p[2]->z;
        const double zmin = std::min({z0, z1, z2});
        const double zmax = std::max({z0, z1, z2});
        const size_t lo = static_cast<size_t>(std::lower_bound(levels.begin(), levels.end(), zmin) - levels.begin());
        trians.push_back(&t);
        zhi.push_back(zmax);
        lowLevel.push_back(static_cast<uint32_t>(zmin <= zmax ? lo : nl));
        if (!(zmin <= zmax)) continue;
        const size_t hi = static_cast<size_t>(std::upper_bound(levels.begin(), levels.end(), zmax) - levels.begin());
        if (lo < hi) {
            ++perLevel[lo];
            --perLevel[hi];
        }
    }
    for (size_t i = 1; i <= nl; ++i) perLevel[i] += perLevel[i - 1];
    constexpr int64_t kBatch = INT64_C(8) << 20;
    std::vector<int64_t> start;
    std::vector<uint32_t> members;
    std::vector<CGeLine> segs;
    std::set<std::pair<const CTinPoint*, const CTinPoint*>> flatEdges;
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
        for (size_t i = 0; i < trians.size(); ++i) {
            for (size_t l = std::max<size_t>(lowLevel[i], l0); l < l1 && levels[l] <= zhi[i]; ++l) {
                members[static_cast<size_t>(fill[l - l0]++)] = static_cast<uint32_t>(i);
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
                    const TinTriangle* ahead = trians[members[static_cast<size_t>(m) + kAhead]];
                    for (const CTinPoint* p : ahead->p) __builtin_prefetch(&p->z);
                }
                const TinTriangle* t = trians[members[static_cast<size_t>(m)]];
                CGeLine seg;
                if (!t->CutAtLevel(level, seg)) continue;
                // A level along an edge: the edge once, not once per triangle
                // beside it.
                const CTinPoint* on[3];
                int n = 0;
                for (const CTinPoint* p : t->p) {
                    if (p->z == level) on[n++] = p;
                }
                if (n == 2 && !flatEdges.insert({std::min(on[0], on[1]), std::max(on[0], on[1])}).second) continue;
                segs.push_back(seg);
            }
            CWvList chains;
            TinJoinSegments(segs, kJoinTolerance, chains);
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
