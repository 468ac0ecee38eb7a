// Quadrilateral and grid transforms.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "geometry/DrGridTrans.h"
#include "geometry/DrQuadTrans.h"
#include "geometry/GeAngle.h"

namespace {

constexpr double kEps = 1e-9;

class QuadGridTrans : public ::testing::Test {
protected:
    void SetUp() override { ResetSinCosCache(); }
    void TearDown() override { DrGridTrans::SetTestNodesFile(""); }
};

void ExpectPoint(const CGePoint& p, double x, double y, double tol = kEps) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

// UVtoXY followed by XYtoUV gives the parameters back, inside and outside.
void ExpectRoundTrip(const DrQuadTrans& q) {
    const CGePoint params[] = {{0.3, 0.6}, {0.5, 0.5}, {0.9, 0.1}, {0.0, 1.0}, {-0.2, 0.4}, {1.3, 0.7}};
    for (const CGePoint& uv : params) {
        const CGePoint xy = q.UVtoXY(uv.x, uv.y);
        const CGePoint back = q.XYtoUV(xy.x, xy.y);
        EXPECT_NEAR(back.x, uv.x, 1e-6) << uv.x << "," << uv.y;
        EXPECT_NEAR(back.y, uv.y, 1e-6) << uv.x << "," << uv.y;
    }
}

TEST_F(QuadGridTrans, DefaultSquare) {
    DrQuadTrans q;
    EXPECT_TRUE(q.IsValid());
    ExpectPoint(q.UVtoXY(0.5, 0.5), 50, 50);
    ExpectPoint(q.XYtoUV(25, 75), 0.25, 0.75);
    EXPECT_TRUE(q.Contains(100, 0));
    EXPECT_FALSE(q.Contains(101, 50));
    q.Invalidate();
    EXPECT_FALSE(q.IsValid());
}

TEST_F(QuadGridTrans, SetOrdersCornersAndRefusesBowTies) {
    DrQuadTrans q;
    ASSERT_TRUE(q.Set({0, 0}, {0, 10}, {10, 10}, {10, 0}));  // clockwise
    ExpectPoint(q.GetCorner(1), 10, 0);
    ExpectPoint(q.GetCorner(3), 0, 10);
    ExpectPoint(q.UVtoXY(1, 0), 10, 0);

    EXPECT_FALSE(q.Set({0, 0}, {10, 10}, {10, 0}, {0, 10}));  // self-crossing
    ExpectPoint(q.GetCorner(1), 10, 0);                      // the corners stay
    EXPECT_FALSE(q.Set({0, 0}, {10, 0}, {20, 0}, {0, 10}));   // three in a row
    EXPECT_FALSE(q.Set({0, 0}, {10, 0}, {3, 3}, {0, 10}));    // concave
    EXPECT_FALSE(q.Set({0, 0}, {1e-8, 0}, {1e-8, 1e-8}, {0, 1e-8}));  // edges too short
}

TEST_F(QuadGridTrans, InversionBranches) {
    DrQuadTrans trapezoid;
    ASSERT_TRUE(trapezoid.Set({0, 0}, {10, 0}, {7, 5}, {3, 5}));
    EXPECT_TRUE(trapezoid.IsBottomParallelTop());
    EXPECT_FALSE(trapezoid.IsLeftParallelRight());
    ExpectRoundTrip(trapezoid);

    DrQuadTrans sides;
    ASSERT_TRUE(sides.Set({0, 0}, {10, 2}, {10, 8}, {0, 10}));
    EXPECT_FALSE(sides.IsBottomParallelTop());
    EXPECT_TRUE(sides.IsLeftParallelRight());
    ExpectRoundTrip(sides);

    DrQuadTrans general;
    ASSERT_TRUE(general.Set({0, 0}, {10, 0}, {12, 8}, {1, 10}));
    EXPECT_FALSE(general.IsBottomParallelTop());
    EXPECT_FALSE(general.IsLeftParallelRight());
    ExpectRoundTrip(general);
    EXPECT_TRUE(general.Contains(6, 5));
    EXPECT_FALSE(general.Contains(11.5, 9.5));

    DrQuadTrans parallelogram;
    ASSERT_TRUE(parallelogram.Set({0, 0}, {10, 0}, {14, 5}, {4, 5}));
    EXPECT_TRUE(parallelogram.IsBottomParallelTop());
    EXPECT_TRUE(parallelogram.IsLeftParallelRight());
    ExpectRoundTrip(parallelogram);
}

TEST_F(QuadGridTrans, GridNodesCellsAndMapping) {
    DrGridTrans grid;
    EXPECT_TRUE(grid.IsValid());
    CGePoint p;
    EXPECT_FALSE(grid.Trans(1, 1, p));
    EXPECT_FALSE(grid.Update());
    ASSERT_TRUE(grid.Set(0, 0, 100, 40, 4, 2));
    const double xs[] = {0, 25, 50, 75, 100};
    for (int c = 0; c <= 4; ++c) {
        ASSERT_TRUE(grid.GetNode(false, c, 2, p));
        EXPECT_NEAR(p.x, xs[c], kEps);
        EXPECT_NEAR(p.y, 40, kEps);
    }
    int64_t column = -1;
    int64_t row = -1;
    ASSERT_TRUE(grid.GetCell(80, 30, column, row));
    EXPECT_EQ(column, 3);
    EXPECT_EQ(row, 1);
    EXPECT_FALSE(grid.GetCell(100, 30, column, row));  // the border is not inside a cell

    ASSERT_TRUE(grid.Trans(100, 40, p));  // cell (3, 1) at u = v = 1
    ExpectPoint(p, 100, 40, 1e-9);
    ASSERT_TRUE(grid.Trans(37, 13, p));   // destinations at the sources: identity
    ExpectPoint(p, 37, 13, 1e-9);
    EXPECT_FALSE(grid.Trans(100.5, 13, p));

    EXPECT_FALSE(grid.SetDest(5, 0, 1, 1));  // beyond the last node
    EXPECT_FALSE(grid.SetDest(0, 3, 1, 1));
    EXPECT_FALSE(grid.SetDestX(-1, 0, 1));
    ASSERT_TRUE(grid.SetDest(1, 1, 30, 25));
    ASSERT_TRUE(grid.Trans(25, 20, p));
    ExpectPoint(p, 25, 20, 1e-9);  // the old cells until Update
    ASSERT_TRUE(grid.Update());
    ASSERT_TRUE(grid.Trans(25, 20, p));
    ExpectPoint(p, 30, 25, 1e-9);
    ASSERT_TRUE(grid.SetDestY(1, 1, 20));
    ASSERT_TRUE(grid.GetNode(true, 1, 1, p));
    ExpectPoint(p, 30, 20);
    ASSERT_TRUE(grid.GetNode(false, 1, 1, p));
    ExpectPoint(p, 25, 20);
}

TEST_F(QuadGridTrans, GridRefusalsAndDegenerateCells) {
    DrGridTrans grid;
    ASSERT_TRUE(grid.Set(0, 0, 100, 40, 4, 2));
    EXPECT_FALSE(grid.Set(0, 0, 100, 40, 257, 2));
    EXPECT_FALSE(grid.GetExtents().IsNonZero());
    CGePoint p;
    EXPECT_FALSE(grid.GetNode(false, 0, 0, p));
    EXPECT_FALSE(grid.SetDest(0, 0, 1, 1));
    EXPECT_FALSE(grid.Trans(0, 0, p));
    EXPECT_FALSE(grid.ApplyTestDistortion());
    EXPECT_FALSE(grid.Set(0, 0, 0, 40, 4, 2));
    EXPECT_FALSE(grid.Set(0, 0, 100, 40, 0, 2));

    // A cell whose destination nodes fold over keeps the default square.
    ASSERT_TRUE(grid.Set(0, 0, 20, 20, 2, 2));
    ASSERT_TRUE(grid.SetDest(1, 1, -50, -50));
    ASSERT_TRUE(grid.Update());
    ASSERT_TRUE(grid.Trans(5, 5, p));  // cell (0, 0) at u = v = 0.5
    ExpectPoint(p, 50, 50, 1e-9);

    grid.Destroy();
    EXPECT_FALSE(grid.IsValid());
    EXPECT_FALSE(grid.GetNode(true, 0, 0, p));
    EXPECT_FALSE(grid.Trans(5, 5, p));
}

TEST_F(QuadGridTrans, TestPatternAndTestNodes) {
    DrGridTrans grid;
    ASSERT_TRUE(grid.Set(0, 0, 20, 20, 2, 2));
    ASSERT_TRUE(grid.ApplyTestDistortion());
    CGePoint p;
    ASSERT_TRUE(grid.GetNode(true, 1, 1, p));
    ExpectPoint(p, 10, 10);  // the centre stays
    const double big = 1.01 * PointDistance({10, 10}, {0, 0});
    const double moved = big * std::sin(PointDistance({10, 10}, {20, 0}) / big * kGeHalfPi);
    ASSERT_TRUE(grid.GetNode(true, 2, 0, p));
    EXPECT_NEAR(PointDistance(p, {10, 10}), moved, 1e-9);
    EXPECT_NEAR(GetAngle({10, 10}, p), 7 * kGePi / 4, 1e-9);

    // The diagnostic hook is off unless a developer names its file.
    DrGridTrans small;
    ASSERT_TRUE(small.Set(0, 0, 10, 10, 1, 1));
    EXPECT_FALSE(small.LoadTestNodes());
    const std::string path = ::testing::TempDir() + "grid_test_nodes.txt";
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("10\n11\n12\n13\n20\n21\n22\n23\n", file);
    std::fclose(file);
    DrGridTrans::SetTestNodesFile(path);
    ASSERT_TRUE(small.LoadTestNodes());
    ASSERT_TRUE(small.GetNode(true, 1, 1, p));
    ExpectPoint(p, 10, 20);
    ASSERT_TRUE(small.GetNode(true, 0, 0, p));
    ExpectPoint(p, 13, 23);

    file = std::fopen(path.c_str(), "w");
    std::fputs("1\n2\n3\n", file);  // too few numbers
    std::fclose(file);
    EXPECT_FALSE(small.LoadTestNodes());
    std::remove(path.c_str());
    EXPECT_FALSE(small.LoadTestNodes());  // the file is gone
}

}  // namespace
