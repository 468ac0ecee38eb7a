// CGePointSet: the point set of the points-array entity, a list of
// CItemPoint with its extents and a regular grid of cells over them. Each
// cell holds copies of its points and a value taken from the point nearest
// its centre.
#pragma once

#include <cstdint>
#include <memory>

#include "base/CWvList.h"
#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"

struct CGePointCell {
    CWvList points;          // copies of the cell's points
    uint64_t pointCount = 0;
    uint64_t column = 0;
    uint64_t row = 0;
    CGeRect rect;
    CGePoint centre;
    double value = 0.0;
};

class CGePointSet : public CWvList {
public:
    // Grids larger than this are refused: cells are allocated up front.
    static constexpr uint64_t kMaxCells = 1u << 22;

    CGePointSet() = default;

    CItemPoint* AddPoint(const CGePoint& p);
    CItemPoint* AddPointXYZ(double x, double y, double z);
    // Deletes the points and the cells and zeroes the counts; the extents,
    // grid rectangle and cell size keep their values.
    void Clear();
    // Recounts the points and recomputes the extents over them.
    void UpdateExtents();
    // Builds the cell grid of cell size s centred on the extents. False (the
    // old grid stays) for zero extents, s <= 0, fewer than 3 cells across or
    // up, or more than kMaxCells cells.
    bool BuildGrid(double s);

    const CGePointCell* GetCell(uint64_t column, uint64_t row) const;

    uint64_t m_pointCount = 0;
    CGeRect m_extents;
    CGeRect m_grid;
    double m_cellSize = 0.0;
    uint64_t m_columns = 0;
    uint64_t m_rows = 0;
    uint64_t m_cellCount = 0;
    uint64_t m_valuedCells = 0;   // cells whose value is above 0

private:
    CItemPoint* Append(CItemPoint* p);
    std::unique_ptr<CGePointCell[]> m_cells;
};
