#include "view/DrBlockPaintIndex.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "base/CWvList.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "entities/basic/DrDbLine.h"

namespace {

// What a plain line's pen and the pass's tests read of it.
struct StyleKey {
    const DrDbTableRecord* layer;
    const DrDbTableRecord* linetype;
    const DrDbBlock* owner;
    int32_t color;
    uint32_t flags;
    int16_t width;
    float linetypeScale;
    bool operator==(const StyleKey&) const = default;
};

struct StyleHash {
    size_t operator()(const StyleKey& k) const {
        size_t h = std::hash<const void*>()(k.layer);
        auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        mix(std::hash<const void*>()(k.linetype));
        mix(std::hash<const void*>()(k.owner));
        mix(size_t(uint32_t(k.color)));
        mix(size_t(k.flags));
        mix(size_t(uint16_t(k.width)));
        mix(std::hash<float>()(k.linetypeScale));
        return h;
    }
};

StyleKey KeyOf(const DrDbEntity& e) {
    return {e.GetLayer(), e.GetLinetype(), e.GetBlock(),        e.GetColor(),
            e.GetFlags(), e.GetWidth(),    e.GetLinetypeScale()};
}

// A line the painter may take from its end points: what the batch of thin
// segments takes, less what depends on the view or the layer (those are
// worked out once a style). Lines of no length are asked: a pass never
// culls them.
bool PlainLine(const DrDbEntity& e) {
    if (e.GetType() != kEntLine || e.NeedsRegen() || e.IsHidden() || e.IsSelected() || e.HasFlag(kEntFlagFilled) ||
        e.GetFilling())
        return false;
    const auto& line = static_cast<const DrDbLine&>(e);
    if (!(line.GetStartWidth() == 0.0) || !(line.GetEndWidth() == 0.0) || line.GetArrow(0) || line.GetArrow(1))
        return false;
    if (!std::isfinite(line.x1) || !std::isfinite(line.y1) || !std::isfinite(line.x2) || !std::isfinite(line.y2))
        return false;
    return !(line.x1 == line.x2 && line.y1 == line.y2);
}

}  // namespace

bool DrBlockPaintIndex::Holds(DrDbBlock* block) const {
    return block && block == m_block && block->GetEntityList().GetChangeCount() == m_listChanges &&
           DrDbEntity::GetChangeCount() == m_entityChanges;
}

void DrBlockPaintIndex::Build(DrDbBlock& block) {
    m_block = &block;
    m_listChanges = block.GetEntityList().GetChangeCount();
    m_entityChanges = DrDbEntity::GetChangeCount();
    m_entities.clear();
    m_segments.clear();
    m_styleEntities.clear();
    m_asked.clear();
    std::unordered_map<StyleKey, uint32_t, StyleHash> styles;
    StyleKey lastKey{};
    uint32_t lastStyle = kAsked;
    for (DrDbEntity* e = block.GetFirstEntity(); e; e = e->Next()) {
        // An erased entity is never painted; unerasing it changes the count.
        if (e->IsErased()) continue;
        const auto index = uint32_t(m_entities.size());
        m_entities.push_back(e);
        if (!PlainLine(*e)) {
            m_segments.push_back({0.0, 0.0, 0.0, 0.0, kAsked});
            m_asked.push_back(index);
            continue;
        }
        const StyleKey key = KeyOf(*e);
        if (lastStyle == kAsked || !(key == lastKey)) {
            auto [at, added] = styles.try_emplace(key, uint32_t(m_styleEntities.size()));
            if (added) m_styleEntities.push_back(e);
            lastKey = key;
            lastStyle = at->second;
        }
        const auto& line = static_cast<const DrDbLine&>(*e);
        m_segments.push_back({line.x1, line.y1, line.x2, line.y2, lastStyle});
    }
    m_marks.assign((m_entities.size() + 63) / 64, 0);
    BuildGrid();
}

void DrBlockPaintIndex::BuildGrid() {
    const size_t n = m_entities.size();
    size_t lines = 0;
    bool first = true;
    for (size_t i = 0; i < n; ++i) {
        if (m_segments[i].style == kAsked) continue;
        const Segment& g = m_segments[i];
        CGeRect x;
        x.SetFromCorners(g.x1, g.y1, g.x2, g.y2);
        if (first)
            m_bounds = x;
        else
            m_bounds.Include(x);
        first = false;
        ++lines;
    }
    // About 16 lines a cell, at most 1024 columns and rows.
    const int side = std::clamp(int(std::sqrt(double(lines) / 16.0)), 1, 1024);
    m_columns = m_rows = lines ? side : 0;
    m_cells.assign(size_t(m_columns) * size_t(m_rows), Cell{});
    m_members.assign(lines, 0);
    if (!lines) return;
    const double w = m_bounds.GetWidth(), h = m_bounds.GetHeight();
    const double cx = w > 0.0 ? m_columns / w : 0.0, cy = h > 0.0 ? m_rows / h : 0.0;
    auto cellOf = [&](const Segment& g) {
        const double mx = (std::min(g.x1, g.x2) + std::max(g.x1, g.x2)) / 2;
        const double my = (std::min(g.y1, g.y2) + std::max(g.y1, g.y2)) / 2;
        const int c = std::clamp(int((mx - m_bounds.xmin) * cx), 0, m_columns - 1);
        const int r = std::clamp(int((my - m_bounds.ymin) * cy), 0, m_rows - 1);
        return size_t(r) * size_t(m_columns) + size_t(c);
    };
    std::vector<uint32_t> cellOfEntry(n, 0);
    for (size_t i = 0; i < n; ++i) {
        if (m_segments[i].style == kAsked) continue;
        const Segment& g = m_segments[i];
        const size_t c = cellOf(g);
        cellOfEntry[i] = uint32_t(c);
        Cell& cell = m_cells[c];
        CGeRect x;
        x.SetFromCorners(g.x1, g.y1, g.x2, g.y2);
        if (cell.count == 0)
            cell.box = x;
        else
            cell.box.Include(x);
        ++cell.count;
    }
    uint32_t at = 0;
    for (Cell& cell : m_cells) {
        cell.first = at;
        at += cell.count;
        cell.count = 0;
    }
    for (size_t i = 0; i < n; ++i) {
        if (m_segments[i].style == kAsked) continue;
        Cell& cell = m_cells[cellOfEntry[i]];
        m_members[cell.first + cell.count++] = uint32_t(i);
    }
}

const std::vector<uint32_t>& DrBlockPaintIndex::VisibleIn(const CGeRect& view) {
    MarkVisible(view);
    m_visible.clear();
    for (size_t w = 0; w < m_marks.size(); ++w)
        for (uint64_t bits = m_marks[w]; bits; bits &= bits - 1)
            m_visible.push_back(uint32_t(w * 64 + size_t(__builtin_ctzll(bits))));
    return m_visible;
}

void DrBlockPaintIndex::MarkVisible(const CGeRect& view) {
    std::fill(m_marks.begin(), m_marks.end(), 0);
    for (uint32_t i : m_asked) m_marks[i / 64] |= uint64_t(1) << (i % 64);
    for (const Cell& cell : m_cells) {
        if (cell.count == 0 || !cell.box.Overlaps(view)) continue;
        for (uint32_t k = cell.first, end = cell.first + cell.count; k < end; ++k) {
            const uint32_t i = m_members[k];
            m_marks[i / 64] |= uint64_t(1) << (i % 64);
        }
    }
}
