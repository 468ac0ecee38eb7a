#include "view/DrBlockPaintIndex.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <memory>

#include "base/CWvList.h"
#include "core/workers.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "entities/basic/DrDbLine.h"

namespace {

// A log holds at least this many notes, and a 32nd of the entries: past
// that, reading every entry again along the list is cheaper than looking
// each one up (an update of an entry is a few fetches far apart, reading
// it along the list less than a tenth of that).
constexpr size_t kLogFloor = 4096;
size_t LogLimit(size_t entries) { return std::max(kLogFloor, entries / 32); }

// A line the painter may take from its end points: what the batch of thin
// segments takes, less what depends on the view, the layer or the selection
// (those are worked out once a style). Lines of no length are asked: a pass
// never culls them.
bool PlainLine(const DrDbEntity& e) {
    if (e.GetType() != kEntLine || e.NeedsRegen() || e.IsHidden() || e.HasFlag(kEntFlagFilled) || e.GetFilling())
        return false;
    const auto& line = static_cast<const DrDbLine&>(e);
    if (!(line.GetStartWidth() == 0.0) || !(line.GetEndWidth() == 0.0) || line.GetArrow(0) || line.GetArrow(1))
        return false;
    if (!std::isfinite(line.x1) || !std::isfinite(line.y1) || !std::isfinite(line.x2) || !std::isfinite(line.y2))
        return false;
    return !(line.x1 == line.x2 && line.y1 == line.y2);
}

CGeRect ExtentsOf(const DrBlockPaintIndex::Segment& g) {
    CGeRect x;
    x.SetFromCorners(g.x1, g.y1, g.x2, g.y2);
    return x;
}

constexpr uint64_t Bit(size_t i) { return uint64_t(1) << (i % 64); }

// A coordinate as a float, within the floats' range; beyond it, or in
// rounding, a box of them is put right when it is made a cell's box.
float Narrow(double v) { return float(std::clamp(v, -double(FLT_MAX), double(FLT_MAX))); }

// A box of narrowed coordinates grown to hold what they were narrowed from.
CGeRect Widened(const CGeRect& x) {
    auto down = [](double v) { return v < -1e37 ? -INFINITY : v - (std::fabs(v) * 0x1p-22 + FLT_MIN); };
    auto up = [](double v) { return v > 1e37 ? INFINITY : v + (std::fabs(v) * 0x1p-22 + FLT_MIN); };
    return {down(x.xmin), down(x.ymin), up(x.xmax), up(x.ymax)};
}

}  // namespace

size_t DrBlockPaintIndex::StyleHash::operator()(const StyleKey& k) const {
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

bool DrBlockPaintIndex::Update(DrDbBlock& block) {
    if (m_block == &block && m_log.Block() == &block && UpdateFromLog(block)) return false;
    Build(block);
    return true;
}

void DrBlockPaintIndex::Build(DrDbBlock& block) {
    m_marksKept = false;
    m_block = &block;
    m_log.Watch(&block);
    const CWvList& list = block.GetEntityList();
    m_listChanges = list.GetChangeCount();
    m_listOrder = list.GetOrderChangeCount();
    m_entities.clear();
    m_segments.clear();
    m_gone = 0;
    ClearStyles();
    m_lookup.clear();
    for (DrDbEntity* e = block.GetFirstEntity(); e; e = e->Next()) {
        m_entities.push_back(e);
        m_segments.push_back(Read(*e));
    }
    const size_t n = m_entities.size();
    m_asked.assign((n + 63) / 64, 0);
    m_selected.assign(m_asked.size(), 0);
    for (size_t i = 0; i < n; ++i) Mark(i);
    m_marks.assign(m_asked.size(), 0);
    BuildGrid();
    m_log.SetLimit(LogLimit(n));
    // What the index's own reading noted (the lines it regenerated).
    m_log.Clear();
}

// ---- Entries ----

void DrBlockPaintIndex::ClearStyles() {
    m_styleEntities.clear();
    m_styleKeys.clear();
    m_styleLines.clear();
    m_freeStyles.clear();
    m_styles.clear();
    m_lastStyle = kAsked;
    m_orphans.clear();
}

bool DrBlockPaintIndex::ReadRegenerates(const DrDbEntity& e) {
    return !e.IsErased() && e.GetType() == kEntLine && e.NeedsRegen();
}

DrBlockPaintIndex::Segment DrBlockPaintIndex::ReadEnds(const DrDbEntity& e) {
    // An erased entity is never painted; it is kept for its unerasing.
    if (e.IsErased()) return {0.0, 0.0, 0.0, 0.0, kSkipped, 0};
    if (!PlainLine(e)) return {0.0, 0.0, 0.0, 0.0, kAsked, 0};
    const auto& line = static_cast<const DrDbLine&>(e);
    return {line.x1, line.y1, line.x2, line.y2, 0, 0};
}

DrBlockPaintIndex::StyleKey DrBlockPaintIndex::KeyOf(const DrDbEntity& e) {
    return {e.GetLayer(), e.GetLinetype(), e.GetBlock(),        e.GetColor(),
            e.GetFlags(), e.GetWidth(),    e.GetLinetypeScale()};
}

DrBlockPaintIndex::Segment DrBlockPaintIndex::Read(DrDbEntity& e) {
    // A line keeps nothing regenerated (its extents come from its ends): its
    // mark is cleared here, as painting it would, and it is taken as plain.
    if (ReadRegenerates(e)) e.RegenOnly();
    Segment g = ReadEnds(e);
    if (g.style != kAsked && g.style != kSkipped) g.style = StyleOf(e);
    return g;
}

uint32_t DrBlockPaintIndex::StyleOf(DrDbEntity& e) { return StyleOf(KeyOf(e), &e, 1); }

uint32_t DrBlockPaintIndex::StyleOf(const StyleKey& key, DrDbEntity* e, uint32_t lines) {
    if (m_lastStyle == kAsked || !(key == m_lastKey)) {
        auto [at, added] = m_styles.try_emplace(key, 0);
        if (added) {
            if (m_freeStyles.empty()) {
                at->second = uint32_t(m_styleEntities.size());
                m_styleEntities.push_back(nullptr);
                m_styleKeys.push_back(key);
                m_styleLines.push_back(0);
            } else {
                at->second = m_freeStyles.back();
                m_freeStyles.pop_back();
                m_styleKeys[at->second] = key;
            }
        }
        m_lastKey = key;
        m_lastStyle = at->second;
    }
    if (!m_styleEntities[m_lastStyle]) m_styleEntities[m_lastStyle] = e;
    m_styleLines[m_lastStyle] += lines;
    return m_lastStyle;
}

void DrBlockPaintIndex::ReleaseStyle(uint32_t style, size_t entry) {
    if (--m_styleLines[style] == 0) {
        // The style's number goes to the next new one.
        m_styles.erase(m_styleKeys[style]);
        m_styleEntities[style] = nullptr;
        m_freeStyles.push_back(style);
        if (m_lastStyle == style) m_lastStyle = kAsked;
    } else if (m_styleEntities[style] == m_entities[entry]) {
        m_styleEntities[style] = nullptr;
        m_orphans.emplace_back(style, entry);
    }
}

void DrBlockPaintIndex::FindStyleEntities() {
    const size_t n = m_segments.size();
    for (const auto& [style, from] : m_orphans) {
        if (m_styleEntities[style] || m_styleLines[style] == 0) continue;
        // The lines of a style are often neighbours: from the entry after.
        for (size_t k = 1; k <= n; ++k) {
            const size_t i = (from + k) % n;
            if (m_segments[i].style == style) {
                m_styleEntities[style] = m_entities[i];
                break;
            }
        }
    }
    m_orphans.clear();
}

void DrBlockPaintIndex::Unplace(size_t i) {
    Segment& g = m_segments[i];
    if (g.style != kAsked && g.style != kSkipped) {
        RemoveFromGrid(i);
        ReleaseStyle(g.style, i);
    } else if (IsHeld(i)) {
        RemoveFromGrid(i);
        SetHeld(i, false);
    }
    g.style = kSkipped;
    Mark(i);
}

void DrBlockPaintIndex::SetHeld(size_t i, bool on) {
    m_heldBits[i / 64] = on ? m_heldBits[i / 64] | Bit(i) : m_heldBits[i / 64] & ~Bit(i);
}

void DrBlockPaintIndex::Mark(size_t i) {
    const uint32_t style = m_segments[i].style;
    const bool asked = style == kAsked;
    const bool selected = !asked && style != kSkipped && (m_styleKeys[style].flags & kEntFlagSelected);
    m_asked[i / 64] = asked ? m_asked[i / 64] | Bit(i) : m_asked[i / 64] & ~Bit(i);
    m_selected[i / 64] = selected ? m_selected[i / 64] | Bit(i) : m_selected[i / 64] & ~Bit(i);
}

void DrBlockPaintIndex::Place(size_t i) {
    DrDbEntity* e = m_entities[i];
    if (!e) return;
    const Segment g = Read(*e);
    m_segments[i] = g;
    Mark(i);
    if (g.style != kAsked && g.style != kSkipped) AddToGrid(i);
}

void DrBlockPaintIndex::Refresh(size_t i) {
    Unplace(i);
    Place(i);
}

void DrBlockPaintIndex::Append(DrDbEntity* e) {
    const size_t i = m_entities.size();
    m_entities.push_back(e);
    m_segments.push_back({0.0, 0.0, 0.0, 0.0, kSkipped, 0});
    if (m_asked.size() * 64 < m_entities.size()) {
        m_asked.push_back(0);
        m_selected.push_back(0);
        m_marks.push_back(0);
        m_looseBits.push_back(0);
        m_heldBits.push_back(0);
    }
    AddToLookup(i);
    Place(i);
}

bool DrBlockPaintIndex::UpdateFromLog(DrDbBlock& block) {
    const CWvList& list = block.GetEntityList();
    const bool listChanged = list.GetChangeCount() != m_listChanges;
    if (!listChanged && m_log.Empty()) return true;
    m_marksKept = false;
    // Another order: made afresh. More changes than the log keeps, or more
    // entities gained than it would: every entry read again in place.
    if (list.GetOrderChangeCount() != m_listOrder) return false;
    if ((m_log.Overflowed() || !UpdateEntries(block)) && !Reread(block)) return false;
    // Many gone entries, or many lines placed outside their cells: made
    // afresh, or the grid made again.
    if (m_gone > std::max(kLogFloor, m_entities.size() / 4)) return false;
    if (m_loose.size() > std::max(kLogFloor, m_lines / 8)) BuildGrid();
    FindStyleEntities();
    m_listChanges = list.GetChangeCount();
    m_log.Clear();
    m_log.SetLimit(LogLimit(m_entities.size()));
    return true;
}

bool DrBlockPaintIndex::UpdateEntries(DrDbBlock& block) {
    const CWvList& list = block.GetEntityList();
    const bool listChanged = list.GetChangeCount() != m_listChanges;
    if (m_lookup.empty()) MakeLookup();
    // Taken out: reading the entities again may note them (regenerated lines).
    m_log.TakeNotes(m_notes);
    const std::vector<uintptr_t>& notes = m_notes;
    // Ends first: an entry whose address ended is gone, even where another
    // entity was made there since.
    for (const uintptr_t note : notes) {
        if (!(note & DrEntityChangeLog::kEnded)) continue;
        const size_t i = Find(reinterpret_cast<const DrDbEntity*>(note & ~DrEntityChangeLog::kEnded));
        if (i == kNoEntry) continue;
        Unplace(i);
        m_entities[i] = nullptr;
        ++m_gone;
    }
    // The entries that remain are their entities, alive: read again.
    for (const uintptr_t note : notes) {
        if (note & DrEntityChangeLog::kEnded) continue;
        const size_t i = Find(reinterpret_cast<const DrDbEntity*>(note));
        if (i != kNoEntry) Refresh(i);
    }
    if (listChanged) {
        // The list kept its order: what it gained lies behind the last
        // entity it had.
        const size_t limit = LogLimit(m_entities.size());
        m_added.clear();
        for (DrDbEntity* e = block.GetLastEntity(); e && Find(e) == kNoEntry; e = e->Prev()) {
            if (m_added.size() >= limit) return false;
            m_added.push_back(e);
        }
        for (auto e = m_added.rbegin(); e != m_added.rend(); ++e) Append(*e);
        m_added.clear();
    }
    return true;
}

bool DrBlockPaintIndex::Reread(DrDbBlock& block) {
    // The list kept its order, so it holds the entries' entities that were
    // not destroyed, in order, and behind them what it gained; where it did
    // not change at all since (its change count says so) it holds just
    // those, and is not walked. Each entry is read again where it is; a line
    // whose ends stayed keeps its place. The lines that leave, join or change
    // their cells are placed after the reading, one by one (each a fetch of a
    // cell far from the last), or, past a 32nd of the lines, by making the
    // grid again at once. The styles are numbered afresh.
    ClearStyles();
    const size_t n = m_entities.size();
    size_t kept = n;
    DrDbEntity* gained = nullptr;
    if (block.GetEntityList().GetChangeCount() != m_listChanges) {
        size_t i = 0;
        DrDbEntity* e = block.GetFirstEntity();
        for (; e; e = e->Next(), ++i) {
            while (i < n && !m_entities[i]) ++i;
            if (i == n) break;
            // Another entity here: one was destroyed (its address may be
            // that of a new one): made afresh.
            if (m_entities[i] != e) return false;
        }
        kept = i;
        gained = e;
    }
    const size_t moveLimit = LogLimit(m_lines);
    auto isLine = [](uint32_t style) { return style != kAsked && style != kSkipped; };

    // The entries before kept are read on the workers, in parts of whole
    // words of the bits (the GUI thread waits, so the entities are only
    // read). A part numbers its own styles in the order of their first
    // lines, and they are numbered in order of the parts after, which gives
    // the numbers reading along the list gives. A part with a line to
    // regenerate is read again once the GUI thread regenerated it.
    struct Part {
        std::vector<StyleKey> keys;       // the part's styles, by its own number
        std::vector<DrDbEntity*> firsts;  // the first line of each
        std::vector<uint32_t> lines;      // and its count of lines
        std::vector<uint32_t> numbers;    // the style numbers they took
        // Entries to place again and the cell each was in, at most one more
        // than the limit.
        std::vector<std::pair<uint32_t, uint32_t>> moves;
        bool regenerates = false;  // not read: a line to regenerate first
    };
    const size_t chunk = m_readChunk;
    const size_t parts = (kept + chunk - 1) / chunk;
    std::vector<Part> read(parts);
    auto readPart = [&](size_t c, bool regenerated) {
        Part& part = read[c];
        part = Part{};
        const size_t from = c * chunk, to = std::min(kept, from + chunk);
        if (!regenerated) {
            for (size_t i = from; i < to; ++i) {
                if (m_entities[i] && ReadRegenerates(*m_entities[i])) {
                    part.regenerates = true;
                    return;
                }
            }
        }
        std::unordered_map<StyleKey, uint32_t, StyleHash> styles;
        StyleKey lastKey{};
        uint32_t last = kAsked;
        for (size_t i = from; i < to; ++i) {
            DrDbEntity* e = m_entities[i];
            if (!e) continue;
            Segment& g = m_segments[i];
            Segment now = ReadEnds(*e);
            if (isLine(now.style)) {
                const StyleKey key = KeyOf(*e);
                if (last == kAsked || !(key == lastKey)) {
                    auto [at, added] = styles.try_emplace(key, uint32_t(part.keys.size()));
                    if (added) {
                        part.keys.push_back(key);
                        part.firsts.push_back(e);
                        part.lines.push_back(0);
                    }
                    lastKey = key;
                    last = at->second;
                }
                ++part.lines[last];
                now.style = last;
            }
            const uint32_t place = g.place;
            const Segment old = g;
            const bool held = IsHeld(i);
            const bool wasLine = isLine(old.style) || held, line = isLine(now.style);
            // An erased line keeps its place and its ends, held.
            const bool hold = wasLine && now.style == kSkipped && e->IsErased();
            if (hold) {
                now = {old.x1, old.y1, old.x2, old.y2, kSkipped, 0};
                if (!held) SetHeld(i, true);
            } else if (held) {
                SetHeld(i, false);
            }
            g = now;
            g.place = place;
            const bool sameEnds = old.x1 == now.x1 && old.y1 == now.y1 && old.x2 == now.x2 && old.y2 == now.y2;
            // A loose line is tested by its own extents wherever it lies.
            if (!hold && (wasLine || line) && !(wasLine && line && (sameEnds || IsLoose(i))) &&
                part.moves.size() <= moveLimit) {
                const bool inCell = wasLine && !IsLoose(i);
                part.moves.emplace_back(uint32_t(i), inCell ? uint32_t(CellOf(old)) : kNoEntry);
            }
        }
    };
    os::ParallelFor(parts, [&](size_t c) { readPart(c, false); });
    std::vector<size_t> regenerating;
    for (size_t c = 0; c < parts; ++c) {
        if (!read[c].regenerates) continue;
        regenerating.push_back(c);
        for (size_t i = c * chunk, end = std::min(kept, i + chunk); i < end; ++i)
            if (m_entities[i] && ReadRegenerates(*m_entities[i])) m_entities[i]->RegenOnly();
    }
    os::ParallelFor(regenerating.size(), [&](size_t k) { readPart(regenerating[k], true); });

    // The parts' styles numbered in order; their lines take the numbers and
    // their bits.
    size_t moves = 0;
    for (Part& part : read) {
        for (size_t s = 0; s < part.keys.size(); ++s)
            part.numbers.push_back(StyleOf(part.keys[s], part.firsts[s], part.lines[s]));
        moves += part.moves.size();
    }
    os::ParallelFor(parts, [&](size_t c) {
        const std::vector<uint32_t>& numbers = read[c].numbers;
        for (size_t i = c * chunk, end = std::min(kept, i + chunk); i < end; ++i) {
            if (!m_entities[i]) continue;
            Segment& g = m_segments[i];
            if (isLine(g.style)) g.style = numbers[g.style];
            Mark(i);
        }
    });
    bool regrid = moves > moveLimit;
    m_moves.clear();
    if (!regrid) {
        m_moves.reserve(moves);
        for (const Part& part : read) m_moves.insert(m_moves.end(), part.moves.begin(), part.moves.end());
    }
    std::vector<Part>().swap(read);

    // The entries behind the list's last old entity: destroyed.
    for (size_t i = kept; i < n; ++i) {
        if (!m_entities[i]) continue;
        Segment& g = m_segments[i];
        if (!regrid && (isLine(g.style) || IsHeld(i))) {
            if (m_moves.size() >= moveLimit)
                regrid = true;
            else
                m_moves.emplace_back(uint32_t(i), IsLoose(i) ? kNoEntry : uint32_t(CellOf(g)));
        }
        SetHeld(i, false);
        g.style = kSkipped;
        Mark(i);
        m_entities[i] = nullptr;
        ++m_gone;
    }
    if (!regrid) {
        for (const auto& [entry, oldCell] : m_moves) {
            const Segment& g = m_segments[entry];
            const bool line = isLine(g.style);
            if (line && oldCell != kNoEntry && CellOf(g) == oldCell) {
                GrowCell(entry);
                continue;
            }
            Leave(entry, oldCell);
            if (line) AddToGrid(entry);
        }
    }
    std::vector<std::pair<uint32_t, uint32_t>>().swap(m_moves);
    for (DrDbEntity* e = gained; e; e = e->Next()) Append(e);
    if (regrid) BuildGrid();
    return true;
}

// ---- Entity lookup ----

namespace {

size_t SlotOf(const void* p, size_t mask) {
    uint64_t h = (uint64_t(reinterpret_cast<uintptr_t>(p)) >> 3) * 0x9e3779b97f4a7c15ull;
    h ^= h >> 29;
    return size_t(h) & mask;
}

}  // namespace

void DrBlockPaintIndex::MakeLookup() {
    size_t slots = 1024;
    while (slots < 2 * m_entities.size()) slots *= 2;
    m_lookup.assign(slots, kNoEntry);
    const size_t mask = slots - 1;
    for (size_t i = 0; i < m_entities.size(); ++i) {
        if (!m_entities[i]) continue;
        size_t s = SlotOf(m_entities[i], mask);
        while (m_lookup[s] != kNoEntry) s = (s + 1) & mask;
        m_lookup[s] = uint32_t(i);
    }
}

void DrBlockPaintIndex::AddToLookup(size_t i) {
    // At most half full; the slots of gone entries are never reused.
    if (2 * m_entities.size() > m_lookup.size()) {
        MakeLookup();
        return;
    }
    const size_t mask = m_lookup.size() - 1;
    size_t s = SlotOf(m_entities[i], mask);
    while (m_lookup[s] != kNoEntry) s = (s + 1) & mask;
    m_lookup[s] = uint32_t(i);
}

size_t DrBlockPaintIndex::Find(const DrDbEntity* e) const {
    const size_t mask = m_lookup.size() - 1;
    for (size_t s = SlotOf(e, mask);; s = (s + 1) & mask) {
        const uint32_t i = m_lookup[s];
        if (i == kNoEntry) return kNoEntry;
        if (m_entities[i] == e) return i;
    }
}

// ---- The grid ----

size_t DrBlockPaintIndex::CellOf(const Segment& g) const {
    const double mx = (std::min(g.x1, g.x2) + std::max(g.x1, g.x2)) / 2;
    const double my = (std::min(g.y1, g.y2) + std::max(g.y1, g.y2)) / 2;
    const int c = std::clamp(int((mx - m_bounds.xmin) * m_columnScale), 0, m_columns - 1);
    const int r = std::clamp(int((my - m_bounds.ymin) * m_rowScale), 0, m_rows - 1);
    return size_t(r) * size_t(m_columns) + size_t(c);
}

void DrBlockPaintIndex::BuildGrid() {
    // The entries' packed copy alone is read, on the workers. In chunks of
    // entries: the bounds and count of the lines; then each line's cell and
    // a copy of the chunk's lines sorted by bands of rows of cells (entry
    // order kept within a band). By band: the cells' counts and boxes, and
    // then their members, each band reading its own copies in order.
    const size_t n = m_entities.size();
    constexpr size_t kChunk = 16384;
    const size_t chunks = (n + kChunk - 1) / kChunk;
    auto isLine = [this](size_t i) { return m_segments[i].style != kAsked && m_segments[i].style != kSkipped; };
    struct Part {
        CGeRect bounds;
        size_t lines = 0;
    };
    std::vector<Part> parts(chunks);
    os::ParallelFor(chunks, [&](size_t c) {
        Part& part = parts[c];
        for (size_t i = c * kChunk, end = std::min(n, i + kChunk); i < end; ++i) {
            if (!isLine(i)) continue;
            const CGeRect x = ExtentsOf(m_segments[i]);
            if (part.lines++ == 0)
                part.bounds = x;
            else
                part.bounds.Include(x);
        }
    });
    size_t lines = 0;
    for (const Part& part : parts) {
        if (!part.lines) continue;
        if (lines == 0)
            m_bounds = part.bounds;
        else
            m_bounds.Include(part.bounds);
        lines += part.lines;
    }
    m_lines = lines;
    ++m_gridBuilds;
    m_loose.clear();
    m_looseBits.assign((n + 63) / 64, 0);
    m_heldBits.assign((n + 63) / 64, 0);
    // About 16 lines a cell, at most 1024 columns and rows.
    const int side = std::clamp(int(std::sqrt(double(lines) / 16.0)), 1, 1024);
    m_columns = m_rows = lines ? side : 0;
    const double w = m_bounds.GetWidth(), h = m_bounds.GetHeight();
    m_columnScale = w > 0.0 ? m_columns / w : 0.0;
    m_rowScale = h > 0.0 ? m_rows / h : 0.0;
    m_cells.assign(size_t(m_columns) * size_t(m_rows), Cell{});
    m_columnMin.assign(size_t(m_columns), INFINITY);
    m_columnMax.assign(size_t(m_columns), -INFINITY);
    m_rowMin.assign(size_t(m_rows), INFINITY);
    m_rowMax.assign(size_t(m_rows), -INFINITY);
    m_members.assign(lines, kNoEntry);
    if (!lines) return;

    const size_t rows = size_t(m_rows), columns = size_t(m_columns);
    const size_t bands = std::min<size_t>(rows, 4 * os::WorkThreads());
    std::vector<uint32_t> bandOfRow(rows);
    for (size_t b = 0; b < bands; ++b)
        for (size_t r = b * rows / bands; r < (b + 1) * rows / bands; ++r) bandOfRow[r] = uint32_t(b);
    // Chunk c's lines take copies [first[c], first[c + 1]), band by band from
    // bandAt[c * (bands + 1) + b].
    std::vector<size_t> first(chunks + 1, 0);
    for (size_t c = 0; c < chunks; ++c) first[c + 1] = first[c] + parts[c].lines;
    std::vector<size_t> bandAt(chunks * (bands + 1), 0);
    // A line's extents as floats: the cells' boxes are widened for their
    // rounding, a little larger, never smaller.
    struct Copy {
        float xmin, ymin, xmax, ymax;
        uint32_t entry, cell;
    };
    std::unique_ptr<Copy[]> sorted(new Copy[lines]);
    os::ParallelFor(chunks, [&](size_t c) {
        const size_t from = c * kChunk, to = std::min(n, from + kChunk);
        std::vector<uint32_t> cellOf(to - from);
        size_t* at = bandAt.data() + c * (bands + 1);
        for (size_t i = from; i < to; ++i) {
            if (!isLine(i)) continue;
            const size_t cell = CellOf(m_segments[i]);
            cellOf[i - from] = uint32_t(cell);
            ++at[bandOfRow[uint32_t(cell) / uint32_t(columns)] + 1];
        }
        at[0] = first[c];
        for (size_t b = 0; b < bands; ++b) at[b + 1] += at[b];
        std::vector<size_t> next(at, at + bands);
        for (size_t i = from; i < to; ++i) {
            if (!isLine(i)) continue;
            const uint32_t cell = cellOf[i - from];
            const Segment& g = m_segments[i];
            sorted[next[bandOfRow[cell / uint32_t(columns)]]++] = {Narrow(std::min(g.x1, g.x2)),
                                                                   Narrow(std::min(g.y1, g.y2)),
                                                                   Narrow(std::max(g.x1, g.x2)),
                                                                   Narrow(std::max(g.y1, g.y2)),
                                                                   uint32_t(i),
                                                                   cell};
        }
    });
    auto eachOfBand = [&](size_t b, auto visit) {
        for (size_t c = 0; c < chunks; ++c) {
            const size_t* at = bandAt.data() + c * (bands + 1);
            for (size_t k = at[b]; k < at[b + 1]; ++k) visit(sorted[k]);
        }
    };
    os::ParallelFor(bands, [&](size_t b) {
        eachOfBand(b, [&](const Copy& copy) {
            Cell& cell = m_cells[copy.cell];
            const CGeRect x{copy.xmin, copy.ymin, copy.xmax, copy.ymax};
            if (cell.count++ == 0)
                cell.box = x;
            else
                cell.box.Include(x);
        });
    });
    uint32_t start = 0;
    for (size_t c = 0; c < m_cells.size(); ++c) {
        Cell& cell = m_cells[c];
        if (cell.count) {
            cell.box = Widened(cell.box);
            NoteSpans(c);
        }
        cell.first = start;
        start += cell.count;
        cell.count = 0;
    }
    os::ParallelFor(bands, [&](size_t b) {
        eachOfBand(b, [&](const Copy& copy) {
            Cell& cell = m_cells[copy.cell];
            m_members[cell.first + cell.count++] = copy.entry;
        });
    });
}

void DrBlockPaintIndex::AddToGrid(size_t i) {
    ++m_lines;
    Segment& g = m_segments[i];
    if (m_columns > 0) {
        // The place of a line that left the cell.
        const size_t c = CellOf(g);
        const Cell& cell = m_cells[c];
        const auto begin = m_members.begin() + cell.first, end = begin + cell.count;
        const auto free = std::find(begin, end, kNoEntry);
        if (free != end) {
            *free = uint32_t(i);
            IncludeInCell(c, ExtentsOf(g));
            return;
        }
    }
    g.place = uint32_t(m_loose.size());
    m_looseBits[i / 64] |= Bit(i);
    m_loose.push_back(uint32_t(i));
}

void DrBlockPaintIndex::RemoveFromGrid(size_t i) { Leave(i, IsLoose(i) ? kNoEntry : uint32_t(CellOf(m_segments[i]))); }

void DrBlockPaintIndex::Leave(size_t i, uint32_t cell) {
    if (IsLoose(i)) {
        // The last loose line takes its slot.
        --m_lines;
        const uint32_t slot = m_segments[i].place, last = m_loose.back();
        m_loose[slot] = last;
        m_segments[last].place = slot;
        m_loose.pop_back();
        m_looseBits[i / 64] &= ~Bit(i);
        return;
    }
    if (cell == kNoEntry) return;
    --m_lines;
    const Cell& c = m_cells[cell];
    const auto begin = m_members.begin() + c.first, end = begin + c.count;
    const auto at = std::find(begin, end, uint32_t(i));
    if (at != end) *at = kNoEntry;
}

void DrBlockPaintIndex::GrowCell(size_t i) {
    const Segment& g = m_segments[i];
    IncludeInCell(CellOf(g), ExtentsOf(g));
}

void DrBlockPaintIndex::IncludeInCell(size_t cell, const CGeRect& x) {
    m_cells[cell].box.Include(x);
    NoteSpans(cell);
}

void DrBlockPaintIndex::NoteSpans(size_t cell) {
    const CGeRect& box = m_cells[cell].box;
    const size_t column = cell % size_t(m_columns), row = cell / size_t(m_columns);
    m_columnMin[column] = std::min(m_columnMin[column], box.xmin);
    m_columnMax[column] = std::max(m_columnMax[column], box.xmax);
    m_rowMin[row] = std::min(m_rowMin[row], box.ymin);
    m_rowMax[row] = std::max(m_rowMax[row], box.ymax);
}

const std::vector<uint32_t>& DrBlockPaintIndex::VisibleIn(const CGeRect& view) {
    return Collect(view, Selection::kAll);
}

const std::vector<uint32_t>& DrBlockPaintIndex::SelectedIn(const CGeRect& view) {
    return Collect(view, Selection::kSelected);
}

const std::vector<uint32_t>& DrBlockPaintIndex::UnselectedIn(const CGeRect& view) {
    return Collect(view, Selection::kUnselected);
}

const std::vector<uint32_t>& DrBlockPaintIndex::Collect(const CGeRect& view, Selection which) {
    MarkVisible(view);
    m_visible.clear();
    for (size_t w = 0; w < m_marks.size(); ++w) {
        const uint64_t wanted = (which == Selection::kSelected     ? m_asked[w] | m_selected[w]
                                 : which == Selection::kUnselected ? ~m_selected[w]
                                                                   : ~uint64_t(0)) &
                                ~m_heldBits[w];
        for (uint64_t bits = m_marks[w] & wanted; bits; bits &= bits - 1)
            m_visible.push_back(uint32_t(w * 64 + size_t(__builtin_ctzll(bits))));
    }
    return m_visible;
}

void DrBlockPaintIndex::MarkVisible(const CGeRect& view) {
    // The marks of the view before stand while the index has not changed
    // since (the two passes of a paint mark the same view).
    if (m_marksKept && view.xmin == m_marksView.xmin && view.ymin == m_marksView.ymin &&
        view.xmax == m_marksView.xmax && view.ymax == m_marksView.ymax)
        return;
    m_marksKept = true;
    m_marksView = view;
    std::copy(m_asked.begin(), m_asked.end(), m_marks.begin());
    // Only the cells of the columns and rows whose spans reach the view can.
    m_reachedColumns.clear();
    for (size_t c = 0; c < size_t(m_columns); ++c)
        if (m_columnMax[c] >= view.xmin && m_columnMin[c] <= view.xmax) m_reachedColumns.push_back(uint32_t(c));
    // Many lines are marked by bands of rows on the workers: the bits are
    // set by atomic or, as one row's members share words with another's.
    auto markRows = [&](size_t from, size_t to, bool shared) {
        for (size_t r = from; r < to && !m_reachedColumns.empty(); ++r) {
            if (!(m_rowMax[r] >= view.ymin && m_rowMin[r] <= view.ymax)) continue;
            for (const uint32_t c : m_reachedColumns) {
                const Cell& cell = m_cells[r * size_t(m_columns) + c];
                if (cell.count == 0 || !cell.box.Overlaps(view)) continue;
                for (uint32_t k = cell.first, end = cell.first + cell.count; k < end; ++k) {
                    const uint32_t i = m_members[k];
                    if (i == kNoEntry) continue;
                    if (shared)
                        std::atomic_ref<uint64_t>(m_marks[i / 64]).fetch_or(Bit(i), std::memory_order_relaxed);
                    else
                        m_marks[i / 64] |= Bit(i);
                }
            }
        }
    };
    constexpr size_t kLinesForWorkers = 1 << 16;
    const size_t bands = m_lines < kLinesForWorkers ? 1 : std::min<size_t>(size_t(m_rows), 4 * os::WorkThreads());
    if (bands <= 1) {
        markRows(0, size_t(m_rows), false);
    } else {
        const size_t rows = (size_t(m_rows) + bands - 1) / bands;
        os::ParallelFor(bands, [&](size_t b) { markRows(b * rows, std::min(size_t(m_rows), (b + 1) * rows), true); });
    }
    for (const uint32_t i : m_loose)
        if (ExtentsOf(m_segments[i]).Overlaps(view)) m_marks[i / 64] |= Bit(i);
}
