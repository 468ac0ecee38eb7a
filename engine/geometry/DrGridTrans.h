// DrGridTrans: a rubber sheet. A rectangle of the drawing is covered by a
// grid of cells; the grid's nodes can be moved to destination points, and a
// point of the rectangle maps through the quadrilateral transform of its
// cell. Destination changes take effect at Update. An engine handle: the
// tag is its first word.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"
#include "geometry/DrQuadTrans.h"

class DrGridTrans {
public:
    static constexpr int32_t kTag = 11003535;
    static constexpr uint64_t kMaxCells = 256;  // per direction

    DrGridTrans() = default;

    // Covers (x0, y0)-(x0 + width, y0 + height) with columns x rows cells,
    // destinations at the source nodes. False, with the extents cleared, for
    // a non-positive size or a count outside 1..256.
    bool Set(double x0, double y0, double width, double height, int64_t columns, int64_t rows);
    // Rebuilds the cells from the destination nodes; a cell whose nodes are
    // not a strictly convex quadrilateral keeps the default square.
    bool Update();
    // Maps a point of the extents (bounds included) through its cell.
    bool Trans(double x, double y, CGePoint& out) const;
    // The cell strictly containing the point.
    bool GetCell(double x, double y, int64_t& column, int64_t& row) const;
    // A node of the destination (destination set) or source grid.
    bool GetNode(bool destination, int64_t column, int64_t row, CGePoint& out) const;
    bool SetDest(int64_t column, int64_t row, double x, double y);
    bool SetDestX(int64_t column, int64_t row, double x);
    bool SetDestY(int64_t column, int64_t row, double y);
    // A built-in test pattern: every destination node is pulled towards the
    // centre along a sine profile; then Update.
    bool ApplyTestDistortion();
    // Diagnostic hook: reads destination nodes from the text file named by
    // the test-nodes setting (one number a line: all x, then all y). Off
    // while the setting is empty, which it is unless a developer sets it.
    bool LoadTestNodes();
    // Clears the tag and frees the nodes and cells.
    void Destroy();

    bool IsValid() const { return m_tag == kTag; }

    const CGeRect& GetExtents() const { return m_extents; }
    uint64_t GetColumns() const { return m_columns; }
    uint64_t GetRows() const { return m_rows; }

    // The file LoadTestNodes reads (a file-system path); empty turns the
    // hook off.
    static void SetTestNodesFile(const std::string& path);
    static const std::string& GetTestNodesFile();

private:
    static constexpr size_t kTestLineCapacity = 250;

    bool HasGrid() const { return m_extents.IsNonZero(); }
    CGePoint* DestNode(int64_t column, int64_t row);
    uint64_t NodeIndex(uint64_t column, uint64_t row) const { return row * (m_columns + 1) + column; }

    int32_t m_tag = kTag;
    CGeRect m_extents;
    uint64_t m_columns = 0;
    uint64_t m_rows = 0;
    uint64_t m_nodeCount = 0;
    std::unique_ptr<CGePoint[]> m_source;
    std::unique_ptr<CGePoint[]> m_dest;
    std::unique_ptr<DrQuadTrans[]> m_cells;
};
