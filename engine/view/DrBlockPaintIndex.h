// DrBlockPaintIndex: what the block painter keeps of a block's entities
// between paints, so that a repaint neither walks the whole entity list nor
// asks each entity for its extents and pen. Plain lines (no width, arrows,
// filling, regeneration mark, selection or hiding) are kept as their end
// points and a style: the fields their pen and the pass's tests read
// (layer, linetype, colour, width, flags, linetype scale, owner), shared by
// every line that has the same ones. They lie in a grid of cells over the
// drawing, so a view finds them by area. Every other entity is kept as
// itself and asked at each paint as the list walk asks it.
//
// The index holds only while the block's list and every entity are as they
// were when it was made: the list's change count and the entities' change
// count (DrDbEntity::GetChangeCount) must both be those it was made at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/CGeRect.h"

class DrDbBlock;
class DrDbEntity;
class DrDbTableRecord;

class DrBlockPaintIndex {
public:
    // A plain line's end points and style (kAsked for an entry that is asked).
    struct Segment {
        double x1, y1, x2, y2;
        uint32_t style;
    };
    // The style of an entry that is asked (not a plain line).
    static constexpr uint32_t kAsked = 0xFFFFFFFFu;

    // Made of this block as it is now.
    bool Holds(DrDbBlock* block) const;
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
    // The first entity of a style: the one its pen is worked out from.
    DrDbEntity* StyleEntity(uint32_t style) const { return m_styleEntities[style]; }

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

private:
    struct Cell {
        CGeRect box;  // the union of its lines' extents
        uint32_t first = 0, count = 0;
    };
    void BuildGrid();
    void MarkVisible(const CGeRect& view);

    DrDbBlock* m_block = nullptr;
    uint64_t m_listChanges = 0;
    uint64_t m_entityChanges = 0;
    std::vector<DrDbEntity*> m_entities;
    std::vector<Segment> m_segments;  // by entry
    std::vector<DrDbEntity*> m_styleEntities;
    std::vector<uint32_t> m_asked;  // entries always visited
    // The grid: cells of the plain lines, each line in the cell of its
    // extents' centre; the members of cell c are m_members[first, first + count).
    CGeRect m_bounds;
    int m_columns = 0, m_rows = 0;
    std::vector<Cell> m_cells;
    std::vector<uint32_t> m_members;
    std::vector<uint64_t> m_marks;    // one bit an entry: visited in this paint
    std::vector<uint32_t> m_visible;  // the marked entries, in order
};
