/*
 * Checks the two tools beneath curve editing: CollectCutPoints, which gathers where selected edges
 * cross a worked entity, and DrReplacement, which swaps that entity for its pieces. The collector
 * gives each crossing a key, filters by key and returns the kept points sorted. A replacement is
 * built on the original, receives its pieces one by one and erases the original on Commit. Whether
 * the swap is recorded for undo depends on a group being open when it is constructed.
 */
#include <vector>

#include "IntersectTestSupport.h"
#include "edit/intersect/CutPoints.h"

namespace {

class CutPointsTest : public IntersectFixture {
public:
    // A zigzag between y = -1 and y = 1 over x = from .. to, crossing the
    // x axis once per segment at x + 0.5.
    DrDbPolyline* Zigzag(int from, int to) {
        std::vector<CGePoint> pts;
        // Odd x lies at 1 and even x at -1, so any two neighbours are on opposite sides of the
        // axis. From 0 to 20 gives 20 segments and 20 crossings.
        for (int x = from; x <= to; ++x) pts.push_back({double(x), (x % 2) ? 1.0 : -1.0});
        return Pline(pts);
    }
    void Select(DrDbEntity* e) { block.GetSelSet().SetSelected(e, true); }

    // The key is the point's position along the worked line; these lines run along the x axis, so
    // x serves.
    static double KeyX(const CGePoint& p) { return p.x; }
    static bool AcceptAll(double) { return true; }
};

TEST_F(CutPointsTest, TheWorkedEntityIsNeverItsOwnEdge) {
    DrDbLine* worked = Line(0, 0, 10, 0);
    Select(worked);
    Select(Line(4, -1, 4, 1));
    CutPointList list;
    // Both lines are selected, yet one point is found: the worked line is skipped as an edge.
    ASSERT_EQ(CollectCutPoints(block, *worked, 0, KeyX, AcceptAll, list), 1);
    EXPECT_POINT(list.points[0], 4, 0);
    EXPECT_EQ(list.points[0].key, 4.0);
}

TEST_F(CutPointsTest, TheFirstFiftyAcceptedPointsInSelectionOrderAreKeptSorted) {
    DrDbLine* worked = Line(-10, 0, 100, 0);
    Select(worked);
    Select(Zigzag(50, 90));  // 40 crossings at 50.5 .. 89.5
    Select(Zigzag(0, 20));   // 20 crossings at 0.5 .. 19.5
    CutPointList list;
    // The limit of 50 applies while collecting, before sorting. The first edge fills 40 places, so
    // crossings 10.5 to 19.5 of the second are dropped although their keys are smaller than 50.5.
    ASSERT_EQ(CollectCutPoints(block, *worked, 0, KeyX, AcceptAll, list), 50);
    // The second edge contributed its first ten points only.
    EXPECT_EQ(list.points[0].x, 0.5);
    EXPECT_EQ(list.points[9].x, 9.5);
    EXPECT_EQ(list.points[10].x, 50.5);
    EXPECT_EQ(list.points[49].x, 89.5);
    for (int i = 1; i < list.count; ++i) EXPECT_LT(list.points[i - 1].key, list.points[i].key);

    // Rejected points take no room.
    ASSERT_EQ(CollectCutPoints(block, *worked, 0, KeyX, [](double k) { return k > 60 || k < 5; }, list), 35);
    EXPECT_EQ(list.points[0].x, 0.5);
    EXPECT_EQ(list.points[5].x, 60.5);
}

TEST_F(CutPointsTest, ExtendReachesTheContinuation) {
    DrDbLine* worked = Line(0, 0, 10, 0);
    Select(Line(20, -1, 20, 1));
    Select(Line(-5, -1, -5, 1));
    CutPointList list;
    EXPECT_EQ(CollectCutPoints(block, *worked, 0, KeyX, AcceptAll, list), 0);
    // With 1 the worked line is also followed beyond its ends, where both edges are met; the
    // filter then keeps the far side and drops x = -5.
    ASSERT_EQ(CollectCutPoints(block, *worked, 1, KeyX, [](double k) { return k > 10; }, list), 1);
    EXPECT_POINT(list.points[0], 20, 0);
}

TEST_F(CutPointsTest, PiecesTakeTheWorkedEntitysCommonProperties) {
    DrDbTableRecord* layer = AddRecord(kTableLayer, u"Walls");
    DrDbLine* worked = Line(0, 0, 10, 0);
    worked->SetLayer(layer);
    worked->SetKey(77);
    worked->SetColor(5);
    worked->SetWidthRaw(30);
    worked->SetLinetypeScaleRaw(2.0f);
    worked->SetFillColor(9);
    worked->SetFillAlpha(100);
    worked->SetElevation(3.0);
    worked->SetFlag(kEntFlagSelected | kEntFlagPicked | kEntFlagHidden | kEntFlagNotErasable, true);
    ASSERT_TRUE(worked->AllocXData(7, 9, 3));
    // A distinct byte makes the later comparison show that the contents were copied, not just the
    // size.
    worked->GetXDataBytes()[1] = 42;

    DrDbLine* piece = Line(0, 0, 4, 0);
    piece->SetKey(5);
    DrReplacement swap(*worked);
    swap.AddPiece(*piece);
    // The key is the exception: the piece takes neither the original's 77 nor its own 5.
    EXPECT_EQ(piece->GetKey(), 0);
    EXPECT_EQ(piece->GetLayer(), layer);
    EXPECT_EQ(piece->GetColor(), 5);
    EXPECT_EQ(piece->GetWidth(), 30);
    EXPECT_EQ(piece->GetLinetypeScale(), 2.0f);
    EXPECT_EQ(piece->GetFillColor(), 9);
    EXPECT_EQ(piece->GetFillAlpha(), 100);
    EXPECT_EQ(piece->GetElevation(), 3.0);
    // Selected and picked are states of the original and are not inherited, while hidden, not
    // erasable and the extended data mark are.
    EXPECT_FALSE(piece->HasFlag(kEntFlagSelected));
    EXPECT_FALSE(piece->HasFlag(kEntFlagPicked));
    EXPECT_TRUE(piece->HasFlag(kEntFlagHidden | kEntFlagNotErasable | kEntFlagXData));
    ASSERT_NE(piece->GetXData(), nullptr);
    // The piece has its own copy of the extended data, so changing or freeing one does not touch
    // the other.
    EXPECT_NE(piece->GetXData(), worked->GetXData());
    EXPECT_EQ(piece->GetXDataTag1(), 7);
    EXPECT_EQ(piece->GetXDataTag2(), 9);
    EXPECT_EQ(piece->GetXData()->bytes, worked->GetXData()->bytes);
    // Adding the piece also regenerates it, so its extents are current without a further call.
    EXPECT_FALSE(piece->NeedsRegen());
    EXPECT_EQ(piece->GetExtents().xmax, 4.0);

    // Without extended data on the worked entity the piece keeps none.
    worked->FreeXData();
    worked->SetFlag(kEntFlagXData, false);
    DrDbLine* other = Line(5, 0, 10, 0);
    ASSERT_TRUE(other->AllocXData(1, 1, 4));
    // The target's own four bytes are dropped too: the transfer replaces extended data and does
    // not merge it.
    TransferPieceProps(*other, *worked);
    EXPECT_EQ(other->GetXData(), nullptr);
    EXPECT_FALSE(other->HasFlag(kEntFlagXData));
}

TEST_F(CutPointsTest, OneExplodeRecordUndoesAndRedoesTheSwap) {
    DrDbLine* worked = Line(0, 0, 10, 0);
    Undo().BeginGroup();
    // Constructed inside the group, which is what makes this swap recorded.
    DrReplacement swap(*worked);
    DrDbLine* a = Line(0, 0, 4, 0);
    DrDbLine* b = Line(6, 0, 10, 0);
    swap.AddPiece(*a);
    swap.AddPiece(*b);
    swap.Commit();
    Undo().EndGroup();
    EXPECT_TRUE(swap.IsRecorded());
    EXPECT_TRUE(worked->IsErased());

    const CUndoExplode* record = nullptr;
    int explodeRecords = 0;
    for (CWvObject* o = Undo().GetRecords().GetHead(); o; o = o->m_next)
        if (o->m_type == kUndoExplode) {
            record = static_cast<const CUndoExplode*>(o);
            ++explodeRecords;
        }
    ASSERT_EQ(explodeRecords, 1);
    // The record's layout is the original's id, the number of pieces, then the piece ids in the
    // order they were added.
    EXPECT_EQ(record->values, (std::vector<uint64_t>{worked->GetId(), 2, a->GetId(), b->GetId()}));

    // Undo and redo only flip the erased marks, so the same pointers can be checked throughout.
    ASSERT_TRUE(Undo().Undo(&block));
    EXPECT_FALSE(worked->IsErased());
    EXPECT_TRUE(a->IsErased());
    EXPECT_TRUE(b->IsErased());
    ASSERT_TRUE(Undo().Redo(&block));
    EXPECT_TRUE(worked->IsErased());
    EXPECT_FALSE(a->IsErased());
    EXPECT_FALSE(b->IsErased());
}

TEST_F(CutPointsTest, WithoutRecordingTheSwapHappensUnrecorded) {
    DrDbLine* worked = Line(0, 0, 10, 0);
    DrReplacement swap(*worked);
    // No group was open at the start; one opened later changes nothing.
    Undo().BeginGroup();
    DrDbLine* piece = Line(0, 0, 4, 0);
    swap.AddPiece(*piece);
    // The original is erased with or without a record; only the chance to undo the swap is lost.
    swap.Commit();
    Undo().EndGroup();
    EXPECT_FALSE(swap.IsRecorded());
    EXPECT_TRUE(worked->IsErased());
    for (CWvObject* o = Undo().GetRecords().GetHead(); o; o = o->m_next) EXPECT_NE(o->m_type, kUndoExplode);
}

TEST_F(CutPointsTest, ANotErasableWorkedEntityStaysBesideItsPieces) {
    DrDbLine* worked = Line(0, 0, 10, 0);
    worked->SetNotErasable(true);
    Undo().BeginGroup();
    DrReplacement swap(*worked);
    DrDbLine* piece = Line(0, 0, 4, 0);
    swap.AddPiece(*piece);
    swap.Commit();
    Undo().EndGroup();
    // Commit respects the protection of the original, but the pieces are still made and recorded.
    EXPECT_FALSE(worked->IsErased());
    EXPECT_TRUE(piece->HasFlag(kEntFlagNotErasable));
    int explodeRecords = 0;
    for (CWvObject* o = Undo().GetRecords().GetHead(); o; o = o->m_next) explodeRecords += o->m_type == kUndoExplode;
    EXPECT_EQ(explodeRecords, 1);
}

}  // namespace
