// DrBlockPaintIndex: what the block painter keeps of a block's entities
// between paints, so that a repaint neither walks the whole entity list nor
// asks each entity for its extents and pen. Plain lines (no width, arrows,
// filling, regeneration mark or hiding) are kept as their end points and a
// style: the fields their pen and the pass's tests read (layer, linetype,
// colour, width, flags with the selection, linetype scale, owner), shared by
// every line that has the same ones. They lie in a grid of cells over the
// drawing, so a view finds them by area. Every other entity is kept as
// itself and asked at each paint as the list walk asks it; erased ones are
// kept and never visited (a line erased among many keeps its place in its
// cell, held, so that its undo finds it there).
//
// The index follows the block through its change log (DrEntityChangeLog):
// at each paint the entries of the entities that changed, ended or were
// added at the end of the list are read again, in place. Where the log
// overflowed (more entities changed than looking them up one by one would
// pay for) every entry is read again in place, in parts on the workers (the
// list walked only where it changed), and the grid is made again only where
// many lines leave their cells. It is made afresh
// when the list's order changed, when an entity the list had is gone in an
// overflowed log, and at the first paint of a block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "database/entity/DrEntityChangeLog.h"
#include "geometry/CGeRect.h"

class DrDbBlock;
class DrDbEntity;
class DrDbTableRecord;

class DrBlockPaintIndex {
public:
    // A plain line's end points and style (kAsked for an entry that is
    // asked, kSkipped for one never painted: an erased entity or one gone).
    struct Segment {
        double x1, y1, x2, y2;
        uint32_t style;
        uint32_t place;  // a loose line's slot among the loose lines
    };
    static constexpr uint32_t kAsked = 0xFFFFFFFFu;
    static constexpr uint32_t kSkipped = 0xFFFFFFFEu;

    // Brings the index up to the block as it is now; true where it was made
    // afresh rather than updated.
    bool Update(DrDbBlock& block);
    // Made afresh of the block's entities as they are now.
    void Build(DrDbBlock& block);

    size_t Count() const { return m_entities.size(); }
    DrDbEntity* Entity(size_t i) const { return m_entities[i]; }
    uint32_t Style(size_t i) const { return m_segments[i].style; }
    const Segment& SegmentAt(size_t i) const { return m_segments[i]; }
    // Asks for entry i's segment to be fetched (both cache lines it may span).
    void Prefetch(size_t i) const {
        __builtin_prefetch(&m_segments[i]);
        __builtin_prefetch(reinterpret_cast<const char*>(&m_segments[i]) + sizeof(Segment) - 1);
    }
    size_t StyleCount() const { return m_styleEntities.size(); }
    // A line of the style, the one its pen is worked out from; null for a
    // style no line has any more.
    DrDbEntity* StyleEntity(uint32_t style) const { return m_styleEntities[style]; }
    // The number of lines of the style.
    uint32_t StyleLines(uint32_t style) const { return m_styleLines[style]; }

    // Calls visit(i) in list order for every asked entry and every plain line
    // whose cell reaches view (a superset of those whose extents touch it);
    // stops, answering false, at the first visit that answers false.
    template <class Visit>
    bool ForEachIn(const CGeRect& view, Visit visit) {
        const std::vector<uint32_t>& visible = VisibleIn(view);
        // A zoomed view's lines lie all over the arrays: their entries are
        // fetched some way ahead of their visit.
        constexpr size_t kAhead = 24;
        const size_t n = visible.size();
        for (size_t k = 0; k < n; ++k) {
            if (k + kAhead < n) __builtin_prefetch(&m_segments[visible[k + kAhead]]);
            if (!visit(size_t(visible[k]))) return false;
        }
        return true;
    }
    // The entries ForEachIn visits, in list order; valid until the next call.
    const std::vector<uint32_t>& VisibleIn(const CGeRect& view);
    // Of those, the asked entries and the selected lines.
    const std::vector<uint32_t>& SelectedIn(const CGeRect& view);
    // Of those, all but the selected lines.
    const std::vector<uint32_t>& UnselectedIn(const CGeRect& view);
    // How many times the grid was made.
    uint64_t GridBuilds() const { return m_gridBuilds; }

private:
    friend struct DrBlockPaintIndexTestAccess;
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
    struct Cell {
        CGeRect box;  // holds the extents of every line placed in it
        uint32_t first = 0, count = 0;
    };
    struct StyleHash {
        size_t operator()(const StyleKey& k) const;
    };
    static constexpr uint32_t kNoEntry = 0xFFFFFFFFu;

    // The entry as its entity is now, its style counted.
    Segment Read(DrDbEntity& e);
    // Whether reading e regenerates it (on the GUI thread, then).
    static bool ReadRegenerates(const DrDbEntity& e);
    // The entry as e is now but for its style (a plain line's is 0): a pure
    // read, for the workers, of an entity whose read does not regenerate it.
    static Segment ReadEnds(const DrDbEntity& e);
    static StyleKey KeyOf(const DrDbEntity& e);
    uint32_t StyleOf(DrDbEntity& e);
    // The style's number, its lines counted, e its line where it has none.
    uint32_t StyleOf(const StyleKey& key, DrDbEntity* e, uint32_t lines);
    void ReleaseStyle(uint32_t style, size_t entry);
    // Entry i's segment read again from its entity (gone: never painted).
    void Refresh(size_t i);
    void Unplace(size_t i);
    // Entry i's asked and selected bits set by its segment's style.
    void Mark(size_t i);
    void Place(size_t i);
    void Append(DrDbEntity* e);
    // The log read: false where the index must be made afresh.
    bool UpdateFromLog(DrDbBlock& block);
    // The entries the log names read again, what the list gained appended.
    bool UpdateEntries(DrDbBlock& block);
    // Every entry read again in place (the log overflowed).
    bool Reread(DrDbBlock& block);
    void ClearStyles();
    void FindStyleEntities();

    void BuildGrid();
    size_t CellOf(const Segment& g) const;
    void AddToGrid(size_t i);
    void RemoveFromGrid(size_t i);
    // Entry i's line leaves the loose lines, or else the cell given (none:
    // kNoEntry).
    void Leave(size_t i, uint32_t cell);
    // The cell's box grown to hold entry i's line.
    void GrowCell(size_t i);
    // The cell's box grown to hold x, and its column's and row's spans with it.
    void IncludeInCell(size_t cell, const CGeRect& x);
    // The cell's column's and row's spans grown to hold its box.
    void NoteSpans(size_t cell);
    void MarkVisible(const CGeRect& view);
    // The entries marked visible in view, in order: all of them, the asked
    // entries and the selected lines, or all but the selected lines.
    enum class Selection { kAll, kSelected, kUnselected };
    const std::vector<uint32_t>& Collect(const CGeRect& view, Selection which);

    // Entity address to entry, made at the first update.
    void MakeLookup();
    void AddToLookup(size_t i);
    size_t Find(const DrDbEntity* e) const;

    DrDbBlock* m_block = nullptr;
    DrEntityChangeLog m_log;
    uint64_t m_listChanges = 0;
    uint64_t m_listOrder = 0;
    std::vector<DrDbEntity*> m_entities;  // null where gone
    std::vector<Segment> m_segments;      // by entry
    size_t m_gone = 0;
    std::vector<uint64_t> m_asked;     // one bit an entry: always visited
    std::vector<uint64_t> m_selected;  // one bit an entry: a line of a selected style

    // The styles: their line, key and count of lines, the free numbers; the
    // style numbers by key, and the last one looked up.
    std::vector<DrDbEntity*> m_styleEntities;
    std::vector<StyleKey> m_styleKeys;
    std::vector<uint32_t> m_styleLines;
    std::vector<uint32_t> m_freeStyles;
    std::unordered_map<StyleKey, uint32_t, StyleHash> m_styles;
    StyleKey m_lastKey{};
    uint32_t m_lastStyle = kAsked;
    // Styles whose line left them: the entry it had.
    std::vector<std::pair<uint32_t, size_t>> m_orphans;

    // The grid: cells of the plain lines, each line in the cell of its
    // extents' centre; the members of cell c are m_members[first, first +
    // count), kNoEntry where one left. Lines placed since the grid was made
    // that found no free place in their cell are m_loose, marked in
    // m_looseBits (one bit an entry).
    CGeRect m_bounds;
    int m_columns = 0, m_rows = 0;
    double m_columnScale = 0.0, m_rowScale = 0.0;  // cells per unit
    size_t m_lines = 0;
    std::vector<Cell> m_cells;
    // The span of the cells' boxes of each column along x and of each row
    // along y, so that a view visits the cells of the columns and rows it
    // reaches rather than every cell.
    std::vector<double> m_columnMin, m_columnMax, m_rowMin, m_rowMax;
    std::vector<uint32_t> m_reachedColumns;
    std::vector<uint32_t> m_members;
    std::vector<uint32_t> m_loose;
    uint64_t m_gridBuilds = 0;
    std::vector<uint64_t> m_looseBits;
    bool IsLoose(size_t i) const { return (m_looseBits[i / 64] >> (i % 64)) & 1; }
    // Lines erased while every entry was read again keep their place (in a
    // cell or among the loose lines) and their end points, held (one bit an
    // entry), and are never visited: unerased where they were, they need no
    // placing, so the undo of a large erase does not make the grid again.
    std::vector<uint64_t> m_heldBits;
    bool IsHeld(size_t i) const { return (m_heldBits[i / 64] >> (i % 64)) & 1; }
    void SetHeld(size_t i, bool on);

    std::vector<uint32_t> m_lookup;    // open addressing by address, kNoEntry empty
    std::vector<uintptr_t> m_notes;    // the log's notes an update reads
    std::vector<DrDbEntity*> m_added;  // work list of an update
    // Work list of a rereading: an entry and the cell it was in.
    std::vector<std::pair<uint32_t, uint32_t>> m_moves;
    // The entries a worker reads again at a time: whole words of the bits.
    size_t m_readChunk = 4096;
    std::vector<uint64_t> m_marks;  // one bit an entry: visited in this paint
    bool m_marksKept = false;       // m_marks are those of m_marksView
    CGeRect m_marksView;
    std::vector<uint32_t> m_visible;  // the marked entries, in order
};
