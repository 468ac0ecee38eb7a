// Point sets and their cell grid.
#include "geometry/CGePointSet.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// A count whose fraction exceeds this is rounded up.
constexpr double kRoundUpFraction = 0.001;
// Compared with the exact quotient before any rounding, so a span of 2.9 cells is refused even
// though CellsAcross would make it 3.
constexpr double kMinCellsAcross = 3.0;

// Whole number of cells for a span: 10 / 3 = 3.33 gives 4, while 3.0004 stays 3, so rounding noise
// in the division does not add a nearly empty column.
uint64_t CellsAcross(double span, double s) {
    const double exact = span / s;
    const double whole = std::floor(exact);
    return static_cast<uint64_t>(exact - whole > kRoundUpFraction ? whole + 1.0 : whole);
}

}  // namespace

// Takes the result of a non-throwing new, so null means out of memory and leaves list and count
// alone. The extents are not touched: UpdateExtents has to run before BuildGrid can take new
// points into account.
CItemPoint* CGePointSet::Append(CItemPoint* p) {
    if (!p) return nullptr;
    Add(p);
    ++m_pointCount;
    return p;
}

CItemPoint* CGePointSet::AddPoint(const CGePoint& p) { return Append(new (std::nothrow) CItemPoint(p.x, p.y, 0.0)); }

CItemPoint* CGePointSet::AddPointXYZ(double x, double y, double z) {
    return Append(new (std::nothrow) CItemPoint(x, y, z));
}

void CGePointSet::Clear() {
    RemoveAll();
    m_cells.reset();
    m_pointCount = 0;
    m_columns = 0;
    m_rows = 0;
    m_cellCount = 0;
    m_valuedCells = 0;
}

void CGePointSet::UpdateExtents() {
    m_pointCount = 0;
    m_extents = CGeRect{};
    for (auto* p = static_cast<CItemPoint*>(GetHead()); p; p = p->Next()) {
        if (m_pointCount == 0) {
            // The first point seeds the rectangle; starting from the zero rectangle would pull the
            // origin into the extents of points that lie far from it.
            m_extents = {p->x, p->y, p->x, p->y};
        } else {
            m_extents.xmin = std::min(m_extents.xmin, p->x);
            m_extents.ymin = std::min(m_extents.ymin, p->y);
            m_extents.xmax = std::max(m_extents.xmax, p->x);
            m_extents.ymax = std::max(m_extents.ymax, p->y);
        }
        ++m_pointCount;
    }
}

bool CGePointSet::BuildGrid(double s) {
    const double width = m_extents.GetWidth();
    const double height = m_extents.GetHeight();
    // The negated comparisons here and below also turn away a NaN, which fails every ordering
    // test.
    if (m_extents.IsZero() || !(s > 0.0)) return false;
    if (!(width / s >= kMinCellsAcross) || !(height / s >= kMinCellsAcross)) return false;
    const double maxCells = static_cast<double>(kMaxCells);
    // Bounding each quotient first keeps the conversion to uint64_t in range and the product nx *
    // ny from overflowing.
    if (width / s > maxCells || height / s > maxCells) return false;
    const uint64_t nx = CellsAcross(width, s);
    const uint64_t ny = CellsAcross(height, s);
    if (nx * ny > kMaxCells) return false;

    // Allocated into a local before any member changes, so a failure here leaves the previous grid
    // usable.
    std::unique_ptr<CGePointCell[]> cells(new (std::nothrow) CGePointCell[nx * ny]);
    if (!cells) return false;

    // Rounding up makes the grid wider than the extents, and the surplus is split evenly. With
    // width 10 and s = 3 there are 4 columns spanning 12, so left is xmin - 1.
    const double left = m_extents.xmin - (static_cast<double>(nx) * s - width) / 2.0;
    const double bottom = m_extents.ymin - (static_cast<double>(ny) * s - height) / 2.0;
    m_grid = {left, bottom, left + static_cast<double>(nx) * s, bottom + static_cast<double>(ny) * s};
    m_cellSize = s;
    m_columns = nx;
    m_rows = ny;
    m_cellCount = nx * ny;
    m_valuedCells = 0;
    for (uint64_t r = 0; r < ny; ++r) {
        for (uint64_t c = 0; c < nx; ++c) {
            // Row-major order; GetCell and the point loop below index the same way.
            CGePointCell& cell = cells[r * nx + c];
            cell.column = c;
            cell.row = r;
            const double x0 = left + static_cast<double>(c) * s;
            const double y0 = bottom + static_cast<double>(r) * s;
            cell.rect = {x0, y0, x0 + s, y0 + s};
            cell.centre = {x0 + s / 2.0, y0 + s / 2.0};
        }
    }
    m_cells = std::move(cells);

    for (auto* p = static_cast<CItemPoint*>(GetHead()); p; p = p->Next()) {
        const double fx = std::floor((p->x - left) / s);
        const double fy = std::floor((p->y - bottom) / s);
        // Points on the right or top edge belong to the last column or row;
        // points outside the grid (added after the extents) are left out.
        if (!(fx >= 0.0 && fx <= static_cast<double>(nx)) || !(fy >= 0.0 && fy <= static_cast<double>(ny))) continue;
        // With width 9 and s = 3 a point at xmax gives fx = 3, one past the last column, and is
        // clamped to column 2.
        const uint64_t c = std::min(static_cast<uint64_t>(fx), nx - 1);
        const uint64_t r = std::min(static_cast<uint64_t>(fy), ny - 1);
        CGePointCell& cell = m_cells[r * nx + c];
        // A copy goes into the cell, so the original item stays linked in the set's own list.
        cell.points.Add(new CItemPoint(p->x, p->y, p->z));
        ++cell.pointCount;
    }

    for (uint64_t i = 0; i < m_cellCount; ++i) {
        CGePointCell& cell = m_cells[i];
        if (cell.pointCount == 0) continue;
        CGeRect inner = cell.rect;
        inner.Scale(0.5);
        double best = s;
        for (auto* p = static_cast<CItemPoint*>(cell.points.GetHead()); p; p = p->Next()) {
            const bool strictlyInside = p->x > inner.xmin && p->x < inner.xmax && p->y > inner.ymin && p->y < inner.ymax;
            if (!strictlyInside) continue;
            const double d = PointDistance(p->GetPoint(), cell.centre);
            // Strict, so of two equally near points the earlier in the list supplies the value.
            if (d < best) {
                best = d;
                cell.value = p->z;
            }
        }
        // A cell whose chosen z is 0 or negative is not counted, just like one where no point
        // passed the inner test and value kept its 0.
        if (cell.value > 0.0) ++m_valuedCells;
    }
    return true;
}

// Null before the first successful BuildGrid and after Clear. The pointer refers into the cell
// array, so it holds only until the next successful BuildGrid or Clear.
const CGePointCell* CGePointSet::GetCell(uint64_t column, uint64_t row) const {
    if (!m_cells || column >= m_columns || row >= m_rows) return nullptr;
    return &m_cells[row * m_columns + column];
}
