// Grid transforms (rubber sheets).
#include "geometry/DrGridTrans.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "geometry/GeAngle.h"
#include "support/CNumbers.h"

namespace {

constexpr double kTestRadiusShare = 1.01;

std::string& TestNodesFile() {
    static std::string path;
    return path;
}

}  // namespace

void DrGridTrans::SetTestNodesFile(const std::string& path) { TestNodesFile() = path; }

const std::string& DrGridTrans::GetTestNodesFile() { return TestNodesFile(); }

bool DrGridTrans::Set(double x0, double y0, double width, double height, int64_t columns, int64_t rows) {
    m_extents = CGeRect{};
    if (!(width > 0.0) || !(height > 0.0)) return false;
    if (columns < 1 || columns > static_cast<int64_t>(kMaxCells) || rows < 1 ||
        rows > static_cast<int64_t>(kMaxCells)) {
        return false;
    }
    const uint64_t nodes = static_cast<uint64_t>(columns + 1) * static_cast<uint64_t>(rows + 1);
    std::unique_ptr<CGePoint[]> source(new (std::nothrow) CGePoint[nodes]);
    std::unique_ptr<CGePoint[]> dest(new (std::nothrow) CGePoint[nodes]);
    if (!source || !dest) return false;

    m_extents = {x0, y0, x0 + width, y0 + height};
    m_columns = static_cast<uint64_t>(columns);
    m_rows = static_cast<uint64_t>(rows);
    m_nodeCount = nodes;
    m_cells.reset();
    const double dx = width / static_cast<double>(columns);
    const double dy = height / static_cast<double>(rows);
    double y = y0;
    for (uint64_t r = 0; r <= m_rows; ++r) {
        double x = x0;
        for (uint64_t c = 0; c <= m_columns; ++c) {
            source[NodeIndex(c, r)] = dest[NodeIndex(c, r)] = {x, y};
            x += dx;
        }
        y += dy;
    }
    m_source = std::move(source);
    m_dest = std::move(dest);
    return Update();
}

bool DrGridTrans::Update() {
    if (!HasGrid()) return false;
    std::unique_ptr<DrQuadTrans[]> cells(new (std::nothrow) DrQuadTrans[m_columns * m_rows]);
    if (!cells) return false;
    for (uint64_t r = 0; r < m_rows; ++r) {
        for (uint64_t c = 0; c < m_columns; ++c) {
            cells[r * m_columns + c].Set(m_dest[NodeIndex(c, r)], m_dest[NodeIndex(c + 1, r)],
                                         m_dest[NodeIndex(c + 1, r + 1)], m_dest[NodeIndex(c, r + 1)]);
        }
    }
    m_cells = std::move(cells);
    return true;
}

bool DrGridTrans::Trans(double x, double y, CGePoint& out) const {
    if (!HasGrid() || !m_cells || !(x >= m_extents.xmin && x <= m_extents.xmax && y >= m_extents.ymin && y <= m_extents.ymax)) {
        return false;
    }
    const double w = m_extents.GetWidth() / static_cast<double>(m_columns);
    const double h = m_extents.GetHeight() / static_cast<double>(m_rows);
    uint64_t c = static_cast<uint64_t>(std::floor((x - m_extents.xmin) / w));
    uint64_t r = static_cast<uint64_t>(std::floor((y - m_extents.ymin) / h));
    if (c >= m_columns) c = m_columns - 1;
    if (r >= m_rows) r = m_rows - 1;
    const double u = (x - m_extents.xmin - static_cast<double>(c) * w) / w;
    const double v = (y - m_extents.ymin - static_cast<double>(r) * h) / h;
    out = m_cells[r * m_columns + c].UVtoXY(u, v);
    return true;
}

bool DrGridTrans::GetCell(double x, double y, int64_t& column, int64_t& row) const {
    if (!HasGrid() || !(x > m_extents.xmin && x < m_extents.xmax && y > m_extents.ymin && y < m_extents.ymax)) {
        return false;
    }
    const double w = m_extents.GetWidth() / static_cast<double>(m_columns);
    const double h = m_extents.GetHeight() / static_cast<double>(m_rows);
    column = static_cast<int64_t>(std::floor((x - m_extents.xmin) / w));
    row = static_cast<int64_t>(std::floor((y - m_extents.ymin) / h));
    return true;
}

bool DrGridTrans::GetNode(bool destination, int64_t column, int64_t row, CGePoint& out) const {
    if (!HasGrid() || column < 0 || row < 0 || static_cast<uint64_t>(column) > m_columns ||
        static_cast<uint64_t>(row) > m_rows) {
        return false;
    }
    const uint64_t i = NodeIndex(static_cast<uint64_t>(column), static_cast<uint64_t>(row));
    out = destination ? m_dest[i] : m_source[i];
    return true;
}

CGePoint* DrGridTrans::DestNode(int64_t column, int64_t row) {
    if (!HasGrid() || column < 0 || row < 0 || static_cast<uint64_t>(column) > m_columns ||
        static_cast<uint64_t>(row) > m_rows) {
        return nullptr;
    }
    return &m_dest[NodeIndex(static_cast<uint64_t>(column), static_cast<uint64_t>(row))];
}

bool DrGridTrans::SetDest(int64_t column, int64_t row, double x, double y) {
    CGePoint* node = DestNode(column, row);
    if (!node) return false;
    *node = {x, y};
    return true;
}

bool DrGridTrans::SetDestX(int64_t column, int64_t row, double x) {
    CGePoint* node = DestNode(column, row);
    if (!node) return false;
    node->x = x;
    return true;
}

bool DrGridTrans::SetDestY(int64_t column, int64_t row, double y) {
    CGePoint* node = DestNode(column, row);
    if (!node) return false;
    node->y = y;
    return true;
}

bool DrGridTrans::ApplyTestDistortion() {
    if (!HasGrid()) return false;
    const CGePoint m = m_extents.GetCenter();
    const double big = kTestRadiusShare * PointDistance(m, m_source[0]);
    for (uint64_t i = 0; i < m_nodeCount; ++i) {
        m_dest[i] = m_source[i];
        const double d = PointDistance(m, m_dest[i]);
        const double radius = big * std::sin(d / big * kGeHalfPi);
        if (radius > 0.0) m_dest[i] = GetPolarPoint(m, GetAngle(m, m_dest[i]), radius);
    }
    return Update();
}

bool DrGridTrans::LoadTestNodes() {
    if (!HasGrid() || TestNodesFile().empty()) return false;
    FILE* file = std::fopen(TestNodesFile().c_str(), "r");
    if (!file) return false;
    const uint64_t wanted = 2 * m_nodeCount;
    uint64_t read = 0;
    char line[kTestLineCapacity + 2];
    while (read <= wanted && std::fgets(line, sizeof line, file)) {
        const double value = CAtoF(line);
        if (read < wanted) {
            // Each series runs j from rows down to 0 and, within it, i from
            // columns down to 0; the value goes to node (column j, row i).
            const bool isY = read >= m_nodeCount;
            const uint64_t k = isY ? read - m_nodeCount : read;
            const uint64_t j = m_rows - k / (m_columns + 1);
            const uint64_t i = m_columns - k % (m_columns + 1);
            if (j <= m_columns && i <= m_rows) {
                CGePoint& node = m_dest[NodeIndex(j, i)];
                (isY ? node.y : node.x) = value;
            }
        }
        ++read;
    }
    std::fclose(file);
    return read == wanted && Update();
}

void DrGridTrans::Destroy() {
    m_tag = 0;
    m_extents = CGeRect{};
    m_columns = m_rows = m_nodeCount = 0;
    m_source.reset();
    m_dest.reset();
    m_cells.reset();
}
