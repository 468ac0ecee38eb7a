// The display buffer: capacities, measures, point containment, polyline
// items and its use as the kernel's part source and sink.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <vector>

#include "database/entity/CDispBuffer.h"
#include "geometry/CGeInsXform.h"
#include "geometry/CGePolyline.h"
#include "geometry/CGeRect.h"
#include "geometry/CItemPline.h"
#include "geometry/HatchLines.h"
#include "geometry/PolyOffset.h"
#include "geometry/TessBuffer.h"

namespace {

class DispBuffer : public ::testing::Test {
protected:
    void SetUp() override {
        VertexListSettings() = GeVertexSettings{};
        buffer.Init();
    }
    void TearDown() override { VertexListSettings() = GeVertexSettings{}; }

    void AddSquare(double x0, double y0, double side, uint8_t kind) {
        const CGePoint square[] = {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
        ASSERT_TRUE(buffer.AddPoints(square, 4, kind));
    }

    CDispBuffer buffer;
};

TEST_F(DispBuffer, StartsEmptyWithItsParameters) {
    EXPECT_EQ(buffer.m_pointCapacity, 64000);
    EXPECT_EQ(buffer.m_partCapacity, 30000);
    EXPECT_EQ(buffer.SubBufferCount(), 500);
    EXPECT_EQ(buffer.SubBuffer(499).m_pointCapacity, 2000);
    EXPECT_EQ(buffer.SubBuffer(499).m_partCapacity, 100);
    EXPECT_EQ(buffer.m_charFilter, -1);
    EXPECT_EQ(buffer.m_curveResolution, -1);
    CGeRect extents{1, 1, 1, 1};
    buffer.GetExtents(extents);
    EXPECT_TRUE(extents.IsZero());
    EXPECT_EQ(buffer.GetLength(), 0.0);
    EXPECT_EQ(buffer.GetArea(), 0.0);
    EXPECT_EQ(buffer.ContainsPoint({0, 0}, true, true), 0);

    // Without arrays every add is refused.
    CDispBuffer bare;
    EXPECT_FALSE(bare.AddPoint({0, 0}));
    EXPECT_FALSE(bare.AddSegment({0, 0}, {1, 1}));
}

// Pages of [p, p + bytes) that are resident.
size_t ResidentPages(const void* p, size_t bytes) {
    const uintptr_t start = reinterpret_cast<uintptr_t>(p) & ~uintptr_t(4095);
    const size_t pages = (reinterpret_cast<uintptr_t>(p) + bytes - start + 4095) / 4096;
    std::vector<unsigned char> in(pages);
    if (mincore(reinterpret_cast<void*>(start), pages * 4096, in.data()) != 0) return SIZE_MAX;
    size_t n = 0;
    for (unsigned char c : in) n += c & 1;
    return n;
}

TEST(DispBufferArrays, AreZeroedAndTakeMemoryOnlyWhereWritten) {
    CDispBuffer buffer;
    buffer.Init();
    const size_t pointBytes = size_t(CDispBuffer::kPointCapacity + CDispPartBuffer::kSparePoints) * sizeof(CGePoint);
    const size_t sizeBytes = size_t(CDispBuffer::kPartCapacity + CDispPartBuffer::kSpareParts) * sizeof(uint64_t);
    EXPECT_EQ(ResidentPages(buffer.m_points.get(), pointBytes), 0u);
    EXPECT_EQ(ResidentPages(buffer.m_partSizes.get(), sizeBytes), 0u);
    ASSERT_TRUE(buffer.AddSegment({1, 2}, {3, 4}));
    EXPECT_LE(ResidentPages(buffer.m_points.get(), pointBytes), 1u);
    EXPECT_LE(ResidentPages(buffer.m_partSizes.get(), sizeBytes), 1u);
    // What was not written reads as zeros, the spare room included.
    const int64_t last = CDispBuffer::kPointCapacity + CDispPartBuffer::kSparePoints - 1;
    EXPECT_EQ(buffer.m_points[1].y, 4.0);
    EXPECT_EQ(buffer.m_points[2].x, 0.0);
    EXPECT_EQ(buffer.m_points[static_cast<size_t>(last)].y, 0.0);
    EXPECT_EQ(buffer.m_partSizes[CDispBuffer::kPartCapacity + 1], 0u);
    EXPECT_EQ(buffer.m_partKinds[CDispBuffer::kPartCapacity + 1], 0u);

    // Made again at other sizes (small arrays on the heap), and freed.
    buffer.Alloc(100, 3);
    EXPECT_EQ(buffer.m_points[109].x, 0.0);
    EXPECT_TRUE(buffer.AddPoint({5, 6}));
    buffer.Alloc(200000, 0);
    EXPECT_EQ(buffer.m_points[200009].x, 0.0);
    buffer.Free();
    EXPECT_FALSE(buffer.AddPoint({5, 6}));
    EXPECT_EQ(buffer.SubBuffer(3).m_points[2009].y, 0.0);
}

// A part longer than the capacity fits once room is reserved for it; what
// the buffer held stays, and the reserve has a ceiling.
TEST_F(DispBuffer, ReservedRoomTakesALongPart) {
    AddSquare(0, 0, 1, 1);
    std::vector<CGePoint> run(100000, CGePoint{1, 2});
    run.back() = {5, 6};
    EXPECT_FALSE(buffer.AddPoints(run.data(), run.size(), 0));
    ASSERT_TRUE(buffer.ReservePoints(buffer.m_pointCount + int64_t(run.size()) + 1));
    ASSERT_TRUE(buffer.AddPoints(run.data(), run.size(), 0));
    EXPECT_EQ(buffer.m_pointCount, 100004);
    EXPECT_EQ(buffer.m_points[2].x, 1.0);
    CGeRect r;
    buffer.GetExtents(r);
    EXPECT_EQ(r.xmax, 5.0);
    EXPECT_TRUE(buffer.ReservePoints(10));  // already room
    EXPECT_FALSE(buffer.ReservePoints(CDispBuffer::kMaxReservedPoints + 1));
}

TEST_F(DispBuffer, AddsRespectThePointAndPartCapacities) {
    std::vector<CGePoint> run(63999, CGePoint{1, 2});
    ASSERT_TRUE(buffer.AddPoints(run.data(), run.size() - 1, 0));
    EXPECT_FALSE(buffer.AddPoints(run.data(), 2, 0));  // count + n must stay below the capacity
    ASSERT_TRUE(buffer.AddPoint({3, 4}));
    EXPECT_TRUE(buffer.AddSegment({5, 6}, {7, 8}));  // the 64001st point lands in the spare room
    EXPECT_EQ(buffer.m_pointCount, 64001);
    EXPECT_FALSE(buffer.AddSegment({5, 6}, {7, 8}));
    EXPECT_FALSE(buffer.AddPoint({5, 6}));

    // A vertex list is cut at the capacity.
    buffer.Reset();
    ASSERT_TRUE(buffer.AddPoints(run.data(), 63990, 0));
    CGePolyline list;
    for (int i = 0; i < 20; ++i) list.AddPoint(i, 0, 0);
    EXPECT_TRUE(buffer.AddVertexList(list, 1));
    EXPECT_EQ(buffer.m_pointCount, 64000);
    EXPECT_EQ(buffer.m_partSizes[1], 10u);

    CDispBuffer small;
    small.Alloc(100, 3);
    EXPECT_EQ(small.m_pointCapacity, 100);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(small.AddPoint({0, 0}));
    EXPECT_FALSE(small.AddPoint({0, 0}));
    small.Alloc(5, 0);
    EXPECT_EQ(small.m_pointCapacity, 64000);
    EXPECT_EQ(small.m_partCapacity, 30000);
}

TEST_F(DispBuffer, LengthAreaAndExtentsOfParts) {
    AddSquare(0, 0, 1, kDispPartClosed);
    EXPECT_DOUBLE_EQ(buffer.GetLength(), 4.0);
    EXPECT_DOUBLE_EQ(buffer.GetArea(), 1.0);
    buffer.Reset();
    AddSquare(0, 0, 1, 0);
    EXPECT_DOUBLE_EQ(buffer.GetLength(), 3.0);
    EXPECT_DOUBLE_EQ(buffer.GetArea(), 1.0);

    // Opposite orientations subtract.
    const CGePoint inner[] = {{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.75}, {0.75, 0.25}};
    ASSERT_TRUE(buffer.AddPoints(inner, 4, kDispPartClosed));
    EXPECT_DOUBLE_EQ(buffer.GetArea(), 0.75);
    CGeRect extents;
    buffer.GetExtents(extents);
    EXPECT_EQ(extents.xmax, 1.0);
    EXPECT_EQ(extents.ymin, 0.0);
}

TEST_F(DispBuffer, ContainsPointByPartsAndBoundaries) {
    AddSquare(0, 0, 10, kDispPartClosed);
    AddSquare(3, 3, 4, kDispPartClosed);
    EXPECT_EQ(buffer.ContainsPoint({1, 5}, true, false), 1);
    EXPECT_EQ(buffer.ContainsPoint({5, 5}, true, false), 0);
    EXPECT_EQ(buffer.ContainsPoint({1, 5}, false, false), 1);
    EXPECT_EQ(buffer.ContainsPoint({5, 5}, false, false), 1);

    buffer.Reset();
    AddSquare(0, 0, 1, kDispPartClosed);
    EXPECT_EQ(buffer.ContainsPoint({0.5, 0}, false, true), 1);  // bottom edge: horizontal, not a boundary
    EXPECT_EQ(buffer.ContainsPoint({0.5, 1}, false, true), 0);
    EXPECT_EQ(buffer.ContainsPoint({1, 0.5}, false, true), 2);
    EXPECT_EQ(buffer.ContainsPoint({1, 0.5}, false, false), 0);
    // A boundary point of one part leaves the answer to the others.
    AddSquare(-5, -5, 20, kDispPartClosed);
    EXPECT_EQ(buffer.ContainsPoint({1, 0.5}, false, false), 1);
    EXPECT_EQ(buffer.ContainsPoint({1, 0.5}, true, false), 1);
}

TEST_F(DispBuffer, RectanglesTransformsAndPolylineItems) {
    AddSquare(0, 0, 10, kDispPartClosed | kDispPartMarked);
    ASSERT_TRUE(buffer.AddSegment({20, 20}, {30, 20}));
    EXPECT_TRUE(buffer.IntersectsRect({-1, 4, 1, 6}));   // the closing segment
    EXPECT_FALSE(buffer.IntersectsRect({2, 2, 8, 8}));   // inside, touching nothing
    EXPECT_TRUE(buffer.IntersectsRect({25, 19, 26, 21}));

    CWvList items;
    EXPECT_EQ(buffer.GetPolylines(items), 2u);
    const auto* first = static_cast<const CItemPline*>(items.GetHead());
    EXPECT_EQ(first->m_pline.m_count, 4u);
    EXPECT_TRUE(first->m_pline.m_closed);
    EXPECT_EQ(first->m_user, 1u);
    EXPECT_EQ(first->Next()->m_user, 0u);
    EXPECT_FALSE(first->Next()->m_pline.m_closed);

    CGeInsXform inner;
    inner.sx = 2;
    inner.sy = 2;
    inner.insertion = {100, 0};
    CGeInsXform outer;
    outer.cosA = 0;
    outer.sinA = 1;
    inner.outer = &outer;
    buffer.ApplyInsXform(&inner);
    EXPECT_DOUBLE_EQ(buffer.m_points[1].x, 0.0);  // (10, 0) -> (120, 0) -> (0, 120)
    EXPECT_DOUBLE_EQ(buffer.m_points[1].y, 120.0);
}

TEST_F(DispBuffer, PolylineGroupsAndAppend) {
    CWvList list;
    for (int i = 0; i < 3; ++i) {
        auto* item = new CItemPline(0);
        item->m_pline.AddPoint(i, 0, 0);
        item->m_pline.AddPoint(i, 1, 0);
        item->m_pline.AddPoint(i + 0.5, 1, 0);
        list.Add(item);
    }
    EXPECT_EQ(buffer.AddPolylines(list, kDispPartSolid), 3u);
    EXPECT_EQ(buffer.m_partKinds[0], kDispSolidGroupKind | kDispPartGroupFirst);
    EXPECT_EQ(buffer.m_partKinds[1], kDispSolidGroupKind);
    EXPECT_EQ(buffer.m_partKinds[2], kDispSolidGroupKind | kDispPartGroupLast);
    EXPECT_EQ(buffer.AddPolylines(list, 0x3), 3u);
    EXPECT_EQ(buffer.m_partKinds[3], kDispPartClosed);

    // A group cut short by the capacity still closes.
    CDispBuffer small;
    small.Alloc(100, 2);
    EXPECT_EQ(small.AddPolylines(list, kDispPartSolid), 2u);
    EXPECT_EQ(small.m_partKinds[1], kDispSolidGroupKind | kDispPartGroupLast);

    CDispBuffer other;
    other.Alloc(100, 5);
    ASSERT_TRUE(other.AddSegment({1, 1}, {2, 2}));
    EXPECT_TRUE(buffer.Append(other));
    EXPECT_EQ(buffer.m_partCount, 7);
    EXPECT_EQ(buffer.m_pointCount, 20);
    EXPECT_FALSE(other.Append(buffer));  // 1 + 7 parts do not fit 5
    EXPECT_EQ(other.m_partCount, 1);
}

TEST_F(DispBuffer, ClearEmptiesSubBuffersAndResetsParameters) {
    AddSquare(0, 0, 1, 1);
    buffer.m_content = 1;
    buffer.m_viewScale = 0.5;
    buffer.m_curveResolution = 32;
    buffer.m_resolutionMode = 1;
    buffer.m_charFilter = 3;
    CGeInsXform chain;
    buffer.m_chain = &chain;
    ASSERT_TRUE(buffer.SubBuffer(7).AddPoint({1, 1}));
    buffer.SubBuffer(7).m_content = 1;
    buffer.Clear();
    EXPECT_EQ(buffer.m_pointCount, 0);
    EXPECT_EQ(buffer.m_partCount, 0);
    EXPECT_EQ(buffer.m_content, 0);
    EXPECT_EQ(buffer.m_viewScale, 0.0);
    EXPECT_EQ(buffer.m_curveResolution, -1);
    EXPECT_EQ(buffer.m_resolutionMode, 0);
    EXPECT_EQ(buffer.m_charFilter, -1);
    EXPECT_EQ(buffer.m_chain, nullptr);
    EXPECT_EQ(buffer.SubBuffer(7).m_pointCount, 0);
    EXPECT_EQ(buffer.SubBuffer(7).m_content, 0);
}

TEST_F(DispBuffer, FeedsHatchingAndTakesWideOutlines) {
    AddSquare(0, 0, 10, kDispPartClosed);
    CGeHatchParams params;
    params.spacing = 1;
    CWvList lines;
    EXPECT_EQ(GenerateHatchFromBuffer(params, buffer.GetParts(), lines), 9u);

    // An outline needs a part per segment: a full buffer keeps what fits.
    CGeTessBuffer& centre = TessBuffer();
    centre.count = 0;
    for (int i = 0; i < 40000; ++i) centre.points[centre.count++] = {static_cast<double>(i), (i % 2) * 5.0};
    AddConstantWidthOutline(buffer, false, 1.0, nullptr, 0.0);
    EXPECT_EQ(buffer.m_pointCount, 4 * 15999);
    EXPECT_EQ(buffer.m_partCount, 15999);
    EXPECT_EQ(buffer.m_partKinds[0], kGeOutlineQuadKind);
    centre.count = 0;
}

}  // namespace
