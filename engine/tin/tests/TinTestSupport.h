// Helpers of the terrain tests: a fresh model per test, boundaries from
// outlines, and the structural checks of a triangulation.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/CWvStream.h"
#include "geometry/CGePolyline.h"
#include "tin/CTinModel.h"
#include "tin/TinPolygon.h"
#include "sys/tests/temp_folder.h"

// Resetting on both sides means a test neither depends on what ran before nor leaves anything
// behind, even when it fails. Tests that reset in between call M() again afterwards.
class TinTest : public ::testing::Test {
protected:
    void SetUp() override { ResetTinModel(); }
    void TearDown() override { ResetTinModel(); }
    CTinModel& M() { return TinModel(); }
};

// Shoelace formula: positive for a counter-clockwise outline, negative for a clockwise one. The
// square (0,0), (0,1), (1,1), (1,0) sums to -2 and gives -1; an empty outline gives 0.
inline double OutlineArea(const std::vector<CGePoint>& v) {
    double s = 0.0;
    for (size_t i = 0; i < v.size(); ++i) {
        const CGePoint& a = v[i];
        const CGePoint& b = v[(i + 1) % v.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return 0.5 * s;
}

// Works on its own copy. A reversed outline starts at what was its last vertex, so callers must
// not assume that their first vertex stays first.
inline std::vector<CGePoint> Clockwise(std::vector<CGePoint> v) {
    if (OutlineArea(v) > 0.0) std::reverse(v.begin(), v.end());
    return v;
}

// Adds the outline's points and makes them the boundary (clockwise).
inline std::vector<CTinPoint*> SetBoundary(CTinModel& m, const std::vector<CGePoint>& outline, double z = 0.0) {
    std::vector<CTinPoint*> pts;
    CGePolyline pl;
    for (const CGePoint& v : Clockwise(outline)) {
        CTinPoint* p = m.AddPoint(v.x, v.y, z);
        pts.push_back(p);
        // The vertex carries the index of the point just added, which ties the outline to that
        // point and not merely to its coordinates.
        pl.AddVertex(v, static_cast<int32_t>(p->m_index), 0.0, nullptr);
    }
    // A failed expectation does not stop the function, so the points are returned in either case,
    // in clockwise order.
    EXPECT_TRUE(m.BndSetFromPline(pl));
    return pts;
}

// Adds n random points strictly inside the clockwise outline, away from its
// edges.
inline void AddInnerPoints(CTinModel& m, const std::vector<CGePoint>& outline, int n, unsigned seed) {
    const std::vector<CGePoint> cw = Clockwise(outline);
    // The box starts from the first vertex, so the outline must not be empty.
    double x0 = cw[0].x, x1 = cw[0].x, y0 = cw[0].y, y1 = cw[0].y;
    for (const CGePoint& v : cw) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    // The same seed repeats the same points with a given standard library, so a failing case can
    // be run again.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> ux(x0, x1), uy(y0, y1);
    // Draws from the bounding box and rejects what falls outside. The counter rises only for
    // accepted points, so the outline must have room beyond the edge margin or the loop will not
    // end.
    for (int made = 0; made < n;) {
        const double x = ux(rng), y = uy(rng);
        if (!TinInsidePolygon(cw, x, y, 1e-3)) continue;
        m.AddPoint(x, y, std::sin(x) + std::cos(y));
        ++made;
    }
}

// Separating-axis test of two triangles' interiors.
inline bool TrianglesOverlap(const CTinTrian& a, const CTinTrian& b) {
    // Tries only the edge normals of the first triangle as axes, which is why it is called both
    // ways below to cover all six.
    auto separated = [](const CTinTrian& s, const CTinTrian& o) {
        for (int i = 0; i < 3; ++i) {
            const CTinPoint* p = s.P(i);
            const CTinPoint* q = s.P((i + 1) % 3);
            const double nx = q->y - p->y, ny = p->x - q->x;
            double lo1 = 1e300, hi1 = -1e300, lo2 = 1e300, hi2 = -1e300;
            for (const CTinPoint* v : s.Rec().p) {
                const double d = nx * v->x + ny * v->y;
                lo1 = std::min(lo1, d);
                hi1 = std::max(hi1, d);
            }
            for (const CTinPoint* v : o.Rec().p) {
                const double d = nx * v->x + ny * v->y;
                lo2 = std::min(lo2, d);
                hi2 = std::max(hi2, d);
            }
            // The tolerance grows with the size of the projections. Triangles that merely share an
            // edge count as separate: ranges 0..1 and 1..2 meet the first condition because 1 <= 1
            // + eps.
            const double eps = 1e-9 * (std::fabs(hi1) + std::fabs(lo1) + 1.0);
            if (hi1 <= lo2 + eps || hi2 <= lo1 + eps) return true;
        }
        return false;
    };
    return !separated(a, b) && !separated(b, a);
}

// A valid triangulation of the clockwise outline over used points: count,
// orientation, area, edge use and no overlap.
inline void ExpectValidTriangulation(const CTinModel& m, const std::vector<CGePoint>& outline, int64_t used) {
    const std::vector<CGePoint> cw = Clockwise(outline);
    const int64_t b = static_cast<int64_t>(cw.size());
    // Here used counts boundary and inner points together. A square with one inner point has 2 * 5
    // - 4 - 2 = 4 triangles.
    EXPECT_EQ(m.TrianCount(), 2 * used - b - 2);
    double area = 0.0;
    std::map<std::pair<const void*, const void*>, int> edges;
    std::vector<const CTinTrian*> all;
    for (const CTinTrian* t = m.FirstTrian(); t; t = t->Next()) {
        EXPECT_LT(t->SignedArea(), 0.0) << "triangle " << t->Index() << " not clockwise";
        area += -t->SignedArea();
        for (int i = 0; i < 3; ++i) {
            const void* p = t->P(i);
            const void* q = t->P((i + 1) % 3);
            // Neighbours walk a shared edge in opposite directions; ordering the two addresses
            // gives both the same key.
            ++edges[p < q ? std::make_pair(p, q) : std::make_pair(q, p)];
        }
        all.push_back(t);
    }
    EXPECT_NEAR(area, -OutlineArea(cw), 1e-9 * std::fabs(OutlineArea(cw)));
    // Boundary edges once, every other edge twice.
    std::map<std::pair<const void*, const void*>, bool> boundary;
    for (int64_t i = 0; i < b; ++i) {
        // The edges come from the model's boundary, so it must be set already and have as many
        // points as the outline.
        const CTinPoint* p = m.GetBndPoint(i);
        const CTinPoint* q = m.GetBndPoint((i + 1) % b);
        boundary[p < q ? std::make_pair<const void*, const void*>(p, q) : std::make_pair<const void*, const void*>(q, p)] = true;
    }
    for (const auto& [edge, n] : edges) EXPECT_EQ(n, boundary.count(edge) ? 1 : 2);
    // The loop above visits only edges that some triangle uses; this one finds boundary edges that
    // none uses.
    for (const auto& [edge, on] : boundary) EXPECT_EQ(edges.count(edge), 1u);
    // Compares all pairs, so the cost grows with the square of the triangle count.
    for (size_t i = 0; i < all.size(); ++i) {
        for (size_t j = i + 1; j < all.size(); ++j) {
            EXPECT_FALSE(TrianglesOverlap(*all[i], *all[j])) << all[i]->Index() << " and " << all[j]->Index();
        }
    }
}

// A grid of (n+1) x (n+1) points with two clockwise triangles per cell.
inline void MakeGrid(CTinModel& m, int n, double step = 1.0) {
    std::vector<CTinPoint*> p;
    for (int j = 0; j <= n; ++j) {
        // Points are added row by row, which the lookup below relies on. Heights come from the
        // grid numbers, not the coordinates, so they equal x + 2 y only at step 1.
        for (int i = 0; i <= n; ++i) p.push_back(m.AddPoint(i * step, j * step, i + 2.0 * j));
    }
    auto at = [&](int i, int j) { return p[static_cast<size_t>(j * (n + 1) + i)]; };
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            // Both triangles share the diagonal from (i, j) to (i + 1, j + 1). With n = 40 this
            // makes 3200 triangles over 1681 points.
            m.AddTrian(at(i, j), at(i, j + 1), at(i + 1, j + 1));
            m.AddTrian(at(i, j), at(i + 1, j + 1), at(i + 1, j));
        }
    }
    m.UpdateExtents();
}

// The model's stream as bytes.
inline std::vector<uint8_t> StreamBytes(CTinModel& m) {
    // The first pass runs without a buffer and yields the length; the second writes into a buffer
    // of that size. The extra byte keeps the buffer from being empty and is cut off at the end.
    CWvStream count;
    count.OpenMemory(nullptr, 1);
    m.WriteStream(count);
    std::vector<uint8_t> bytes(static_cast<size_t>(count.Close()) + 1);
    CWvStream s;
    s.OpenMemory(bytes.data(), bytes.size());
    EXPECT_TRUE(m.WriteStream(s));
    bytes.resize(static_cast<size_t>(s.Close()));
    return bytes;
}

// Position of the first byte where a and b differ (their common length
// when one is a prefix of the other), or -1 when they are equal.
inline long FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // For {1, 2} and {1, 2, 3} the loop finds no difference and the result is 2, where the shorter
    // one ends.
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return long(i);
    }
    return a.size() == b.size() ? -1 : long(n);
}

inline bool ReadBytes(CTinModel& m, const std::vector<uint8_t>& bytes) {
    CWvStream s;
    std::vector<uint8_t> copy = bytes;
    copy.push_back(0);  // a memory stream needs a non-zero capacity
    // The added zero lies outside the stated capacity, so a read past the real data still fails.
    // For empty input it has to be counted, and the error set next keeps it from passing as data.
    s.OpenMemory(copy.data(), bytes.size() ? bytes.size() : 1);
    if (bytes.empty()) s.SetError();
    return m.ReadStream(s);
}

// A scratch folder of its own per test, removed afterwards.
class TinFileTest : public TinTest {
protected:
    void SetUp() override {
        TinTest::SetUp();
        m_dir = m_temp.path();
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(m_dir);
        TinTest::TearDown();
    }
    std::u16string Path(const char* name) const { return (m_dir / name).u16string(); }
    void WriteText(const char* name, const std::string& text) const {
        // Binary mode keeps line ends as given, so the file holds exactly the bytes of the text.
        FILE* f = std::fopen((m_dir / name).c_str(), "wb");
        // A fatal assertion leaves only this function; the calling test goes on unless it checks
        // for the failure.
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    std::string ReadText(const char* name) const {
        std::string out;
        // A file that cannot be opened gives an empty string, just as an empty file does.
        if (FILE* f = std::fopen((m_dir / name).c_str(), "rb")) {
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
            std::fclose(f);
        }
        return out;
    }
    os::testing::TempFolder m_temp;
    std::filesystem::path m_dir;
};
