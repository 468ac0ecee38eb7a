#include <algorithm>
#include <cmath>
#include <cstring>

#include "UndoTestSupport.h"
#include "database/entity/DrEntPropIds.h"
#include "database/undo/DrEntReport.h"

namespace {

// A segment that also rotates and mirrors, restores one class property
// (5131: start x), keeps vertices and an image size.
class UndoEntity : public TestEntity {
public:
    using TestEntity::TestEntity;
    double Rotate(const CGePoint* base, double angle) override {
        const CGePoint o = base ? *base : CGePoint{};
        auto turn = [&](CGePoint& p) {
            const double x = p.x - o.x, y = p.y - o.y;
            p = {o.x + x * std::cos(angle) - y * std::sin(angle), o.y + x * std::sin(angle) + y * std::cos(angle)};
        };
        turn(a);
        turn(b);
        return angle;
    }
    void Mirror(const CGeLine& line) override {
        // Lines through x = c only (enough for the test).
        const double c = line.Start().x;
        a.x = 2 * c - a.x;
        b.x = 2 * c - b.x;
    }
    bool RestoreUndoProp(int32_t id, const DrUndoValue& v, int32_t) override {
        if (id != 5131) return false;
        a.x = v.d;
        return true;
    }
    bool InsertVertexBefore(int32_t index, const CGePoint& p) override {
        if (index < 0 || size_t(index) >= pts.size()) pts.push_back(p);
        else pts.insert(pts.begin() + index, p);
        return true;
    }
    bool DeleteVertexAt(int32_t index) override {
        if (index < 0 || size_t(index) >= pts.size()) return false;
        pts.erase(pts.begin() + index);
        return true;
    }
    bool ReverseVertices() override {
        std::reverse(pts.begin(), pts.end());
        return true;
    }
    // The snapshot: the vertices' coordinates.
    int GetGeometrySize() const override { return int(pts.size() * sizeof(CGePoint)); }
    void GetGeometry(uint8_t* buffer) const override {
        if (!pts.empty()) std::memcpy(buffer, pts.data(), pts.size() * sizeof(CGePoint));
    }
    void SetGeometry(const uint8_t* buffer) override {
        if (!pts.empty()) std::memcpy(pts.data(), buffer, pts.size() * sizeof(CGePoint));
    }
    bool GetImageSize(DrImageSize& out) const override { out = size; return true; }
    bool SetImageSize(const DrImageSize& s) override { size = s; return true; }

    std::vector<CGePoint> pts;
    DrImageSize size;
};

UndoEntity* Add(DrDbBlock& block, double x1, double y1, double x2, double y2) {
    auto* e = new UndoEntity(&block);
    e->SetId(block.GetDrawing()->NewId());
    e->a = {x1, y1};
    e->b = {x2, y2};
    block.AppendEntity(e);
    e->Regen();
    return e;
}

// An id list of the entities.
struct Ids {
    CWvList list;
    Ids(std::initializer_list<DrDbEntity*> es) {
        for (DrDbEntity* e : es) list.Add(new DrEntPtr(e));
    }
    Ids(std::initializer_list<uint64_t> ids) {
        for (uint64_t id : ids) list.Add(new CWvObject(id, 0, 0));
    }
};

class UndoList : public EventsFixture {
protected:
    DrDrawing drawing;
    DrUndoList& undo = *drawing.GetUndoList();
    DrDbBlock block{&drawing, kBlockModel};
};

}  // namespace

TEST_F(UndoList, PropertyChangesUndoAndRedo) {
    UndoEntity* e = Add(block, 0, 0, 1, 1);
    auto* layer = NewRecord(drawing, kTableLayer, u"L");
    undo.BeginGroup();
    e->SetColor(3);
    e->SetColor(4);
    e->SetLayerByName(u"L");
    e->SetLinetypeScale(2.5);
    e->SetWidth(70);
    e->SetHidden(true);
    e->SetFillColor(8);
    undo.RecordEntPropDouble(e, 5131, 0.0, 9.0, 0);
    e->a.x = 9.0;
    undo.RecordEntPropText(e, 5402, u"a", u"b");
    undo.EndGroup();
    ASSERT_TRUE(undo.Undo(&block));
    EXPECT_EQ(e->GetColor(), int32_t(0x80000100u));
    EXPECT_EQ(e->GetLayer(), layer);  // the old id 0 is not found: unchanged
    EXPECT_EQ(e->GetLinetypeScale(), 1.0f);
    EXPECT_EQ(e->GetWidth(), kWidthByLayer);
    EXPECT_FALSE(e->IsHidden());
    EXPECT_EQ(e->GetFillColor(), int32_t(0x80000000u));
    EXPECT_EQ(e->a.x, 0.0);
    EXPECT_EQ(undo.GetRedoPosition(), undo.GetRecords().GetHead());
    EXPECT_FALSE(undo.Undo(&block));
    ASSERT_TRUE(undo.Redo(&block));
    EXPECT_EQ(e->GetColor(), 4);
    EXPECT_EQ(e->GetLayer(), layer);
    EXPECT_EQ(e->GetLinetypeScale(), 2.5f);
    EXPECT_EQ(e->GetWidth(), 70);
    EXPECT_TRUE(e->IsHidden());
    EXPECT_EQ(e->GetFillColor(), 8);
    EXPECT_EQ(e->a.x, 9.0);
    EXPECT_EQ(undo.GetRedoPosition(), nullptr);
    EXPECT_FALSE(undo.Redo(&block));
    // Nothing was recorded while applying.
    EXPECT_EQ(undo.GetRecords().GetCount(), 11);
    auto* text = static_cast<CUndoEntPropVar*>(undo.GetRecords().GetTail()->m_prev);
    EXPECT_EQ(text->m_tag, kUndoValueText);
    EXPECT_EQ(text->oldValue.text, u"a");
}

TEST_F(UndoList, CommonValuesOutsideTheirRangeChangeNothing) {
    UndoEntity* e = Add(block, 0, 0, 1, 1);
    e->SetLinetypeScaleRaw(2.0f);
    e->SetWidthRaw(50);
    undo.BeginGroup();
    undo.RecordEntPropDouble(e, kEntPropLtScale, 0.0005, 2.0, 0);
    undo.RecordEntPropDouble(e, kEntPropLtScale, 1001.0, 2.0, 0);
    undo.RecordEntPropInt(e, kEntPropWidth, 32501, 50);
    undo.RecordEntPropInt(e, kEntPropWidth, kWidthDefault - 1, 50);
    undo.RecordEntPropInt(e, kEntPropKey, -7, 0);
    undo.RecordEntPropInt(e, kEntPropFillAlpha, 40, 255);
    undo.RecordEntPropBool(e, kEntPropNotErasable, 1, 0);
    undo.EndGroup();
    ASSERT_TRUE(undo.Undo(&block));
    EXPECT_EQ(e->GetLinetypeScale(), 2.0f);
    EXPECT_EQ(e->GetWidth(), 50);
    EXPECT_EQ(e->GetKey(), -7);
    EXPECT_EQ(e->GetFillAlpha(), 40);
    EXPECT_TRUE(e->HasFlag(kEntFlagNotErasable));
    ASSERT_TRUE(undo.Redo(&block));
    EXPECT_EQ(e->GetKey(), 0);
    EXPECT_FALSE(e->HasFlag(kEntFlagNotErasable));
}

TEST_F(UndoList, AddsErasesAndSelectionEdits) {
    UndoEntity* added = Add(block, 0, 0, 1, 1);
    UndoEntity* p = Add(block, 1, 0, 2, 0);
    undo.BeginGroup();
    undo.RecordAddEntity(added);
    p->SetErased(true);  // recorded as property 5031
    undo.EndGroup();
    ASSERT_TRUE(undo.Undo(&block));
    EXPECT_TRUE(added->IsErased());
    EXPECT_FALSE(p->IsErased());
    ASSERT_TRUE(undo.Redo(&block));
    EXPECT_FALSE(added->IsErased());
    EXPECT_TRUE(p->IsErased());
    p->SetErased(false);

    // Move (3, 4), scale by 2 about (1, 0), mirror about x = 5, rotate by
    // 90 degrees about the origin; each recorded after it was done.
    Ids ids{added, p};
    undo.BeginGroup();
    for (UndoEntity* x : {added, p}) x->Move(3, 4);
    undo.RecordSelMove(ids.list, 3, 4);
    const CGePoint base{1, 0};
    for (UndoEntity* x : {added, p}) x->Scale(&base, 2, 2);
    undo.RecordSelScale(ids.list, base, 2.0);
    for (UndoEntity* x : {added, p}) x->Mirror(CGeLine{5, 0, 5, 1});
    undo.RecordSelMirror(ids.list, {5, 0}, {5, 1});
    for (UndoEntity* x : {added, p}) x->Rotate(nullptr, M_PI / 2);
    undo.RecordSelRotate(ids.list, {0, 0}, M_PI / 2);
    undo.EndGroup();
    EXPECT_NEAR(p->a.x, -8.0, 1e-9);
    EXPECT_NEAR(p->a.y, 3.0, 1e-9);
    ASSERT_TRUE(undo.Undo(&block));
    EXPECT_NEAR(p->a.x, 1.0, 1e-9);
    EXPECT_NEAR(p->a.y, 0.0, 1e-9);
    EXPECT_NEAR(p->b.x, 2.0, 1e-9);
    EXPECT_NEAR(added->b.y, 1.0, 1e-9);
    EXPECT_NEAR(block.GetExtents().xmax, 2.0, 1e-9);  // extents rebuilt
    ASSERT_TRUE(undo.Redo(&block));
    EXPECT_NEAR(p->a.x, -8.0, 1e-9);
    EXPECT_NEAR(p->b.y, 1.0, 1e-9);

    UndoEntity* copy = Add(block, 0, 0, 1, 1);
    Ids copies{copy};
    undo.BeginGroup();
    for (UndoEntity* x : {added, p}) x->SetFlag(kEntFlagErased, true);
    undo.RecordSelErase(ids.list);
    undo.RecordSelCopy(copies.list);
    undo.EndGroup();
    ASSERT_TRUE(undo.Undo(&block));
    EXPECT_FALSE(added->IsErased());
    EXPECT_FALSE(p->IsErased());
    EXPECT_TRUE(copy->IsErased());
    ASSERT_TRUE(undo.Redo(&block));
    EXPECT_TRUE(added->IsErased());
    EXPECT_TRUE(p->IsErased());
    EXPECT_FALSE(copy->IsErased());
}

// A record of many ids finds each entity as the list search does (the
// first entity of an id), whether the block's ids and the ids asked for
// grow or not; ids of no entity change nothing.
TEST_F(UndoList, ManyIdsFindTheEntitiesTheListSearchFinds) {
    struct Case {
        const char* what;
        bool idsGrowAlongTheList;
        bool askedInOrder;
        bool duplicate;  // the last entity (not asked for) takes the first one's id
    };
    const Case cases[] = {
        {"both grow", true, true, false},
        {"asked out of order", true, false, false},
        {"list ids fall", false, true, false},
        {"an id twice", true, true, true},
    };
    constexpr int kEntities = 200;  // above the finder's threshold for an index
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        block.DeleteEntities();
        undo.Clear();
        std::vector<UndoEntity*> e;
        for (int i = 0; i < kEntities; ++i) {
            e.push_back(Add(block, i, 0, i + 1, 0));
            e.back()->SetId(c.idsGrowAlongTheList ? uint64_t(1000 + i) : uint64_t(1000 + kEntities - i));
        }
        if (c.duplicate) e.back()->SetId(e.front()->GetId());
        // Every other entity and an id of none, erased by the record.
        std::vector<uint64_t> ids;
        for (int i = 0; i < kEntities; i += 2) ids.push_back(e[size_t(i)]->GetId());
        ids.push_back(5);
        if (!c.askedInOrder) std::reverse(ids.begin(), ids.end());
        undo.BeginGroup();
        undo.RecordSelErase(ids);
        undo.EndGroup();
        ASSERT_TRUE(undo.Undo(&block));
        ASSERT_TRUE(undo.Redo(&block));
        // With the id twice, the first entity is erased, the last (odd) not.
        for (int i = 0; i < kEntities; ++i) EXPECT_EQ(e[size_t(i)]->IsErased(), i % 2 == 0) << i;
        ASSERT_TRUE(undo.Undo(&block));
        for (UndoEntity* x : e) EXPECT_FALSE(x->IsErased());
    }
}

// Ids that grow along the list up to its last entity, whose id falls back
// between the first two: the ids asked for in order find it (as the list
// search does) though the walk along the list passed where it would be,
// beside an id asked twice and an id of none.
TEST_F(UndoList, ManyIdsFindAnEntityPastWhereTheListIdsFall) {
    constexpr int kEntities = 200;  // above the finder's threshold for an index
    std::vector<UndoEntity*> e;
    for (int i = 0; i < kEntities; ++i) {
        e.push_back(Add(block, i, 0, i + 1, 0));
        e.back()->SetId(uint64_t(1000 + 2 * i));
    }
    e.back()->SetId(1001);
    std::vector<uint64_t> ids;
    for (UndoEntity* x : e) ids.push_back(x->GetId());
    ids.push_back(1003);
    ids.push_back(1002);
    std::sort(ids.begin(), ids.end());
    for (UndoEntity* x : e) x->SetFlag(kEntFlagErased, true);
    undo.BeginGroup();
    undo.RecordSelErase(ids);
    undo.EndGroup();
    ASSERT_TRUE(undo.Undo(&block));
    for (int i = 0; i < kEntities; ++i) EXPECT_FALSE(e[size_t(i)]->IsErased()) << i;
    ASSERT_TRUE(undo.Redo(&block));
    for (int i = 0; i < kEntities; ++i) EXPECT_TRUE(e[size_t(i)]->IsErased()) << i;
}

TEST_F(UndoList, AlignJoinExplodeAndUnknownIds) {
    std::vector<UndoEntity*> e;
    for (int i = 0; i < 6; ++i) e.push_back(Add(block, i, 0, i + 1, 0));
    // Groups (A, 2, B, C), (D, 0), (E, 1, F).
    const std::vector<uint64_t> v = {e[0]->GetId(), 2, e[1]->GetId(), e[2]->GetId(), e[3]->GetId(), 0,
                                     e[4]->GetId(), 1, e[5]->GetId()};
    for (int i : {0, 3, 4}) e[size_t(i)]->SetFlag(kEntFlagErased, true);
    undo.BeginGroup();
    undo.RecordExplode(v);
    undo.EndGroup();
    ASSERT_TRUE(undo.Undo(&block));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(e[size_t(i)]->IsErased(), i == 1 || i == 2 || i == 5) << i;
    ASSERT_TRUE(undo.Redo(&block));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(e[size_t(i)]->IsErased(), i == 0 || i == 3 || i == 4) << i;

    // A count running past the values stops at the end.
    undo.BeginGroup();
    undo.RecordExplode(std::vector<uint64_t>{e[0]->GetId(), 1000, e[1]->GetId(), 999999});
    Ids join{e[2]->GetId(), e[3]->GetId(), 424242};
    undo.RecordJoin(join.list, 0);
    CWvList moves;
    moves.Add(new CUndoEntMove(e[5]->GetId(), 2, 1));
    moves.Add(new CUndoEntMove(777, 9, 9));
    undo.RecordSelAlign(moves);
    undo.EndGroup();
    ASSERT_TRUE(undo.Undo(&block));
    EXPECT_EQ(e[5]->a.x, 3.0);
    EXPECT_EQ(e[5]->a.y, -1.0);
    EXPECT_TRUE(e[2]->IsErased());
    EXPECT_FALSE(e[3]->IsErased());
    EXPECT_FALSE(e[0]->IsErased());
    EXPECT_TRUE(e[1]->IsErased());
}

TEST_F(UndoList, GroupsStepsAndDiscarding) {
    UndoEntity* e = Add(block, 0, 0, 1, 1);
    // Empty step.
    undo.BeginGroup();
    undo.EndGroup();
    EXPECT_EQ(Kinds(undo), (std::vector<int>{kUndoBegin, kUndoEnd}));
    EXPECT_TRUE(undo.Undo(&block));
    EXPECT_TRUE(undo.Redo(&block));

    // A second begin drops the open group's records.
    undo.BeginGroup();
    e->SetColor(1);
    e->SetColor(2);
    undo.BeginGroup();
    EXPECT_EQ(Kinds(undo), (std::vector<int>{kUndoBegin, kUndoEnd, kUndoBegin}));
    EXPECT_FALSE(undo.Undo(&block));  // uncommitted tail
    e->SetColor(3);
    undo.EndGroup();
    ASSERT_TRUE(undo.Undo(&block));
    EXPECT_EQ(e->GetColor(), 2);  // only the second group's change is reverted

    // Two groups undone, then new work: both are gone.
    undo.Clear();
    for (int c : {10, 11}) {
        undo.BeginGroup();
        e->SetColor(c);
        undo.EndGroup();
    }
    ASSERT_TRUE(undo.Undo(&block));
    ASSERT_TRUE(undo.Undo(&block));
    EXPECT_EQ(e->GetColor(), 2);
    undo.BeginGroup();
    EXPECT_EQ(Kinds(undo), (std::vector<int>{kUndoBegin}));
    undo.EndGroup();
    EXPECT_FALSE(undo.Redo(&block));

    // An end without a begin after undo does not let a group be undone twice.
    undo.Clear();
    undo.BeginGroup();
    e->SetColor(20);
    undo.EndGroup();
    ASSERT_TRUE(undo.Undo(&block));
    EXPECT_EQ(e->GetColor(), 2);
    e->SetColor(5);
    undo.EndGroup();
    undo.Undo(&block);
    EXPECT_EQ(e->GetColor(), 5);
}

TEST_F(UndoList, RecordingSwitchAndHostCalls) {
    undo.BeginGroup();
    EXPECT_FALSE(undo.SetRecording(false));
    EXPECT_FALSE(UndoFromHost(undo, &block, false));
    EXPECT_FALSE(RecordFromHost(undo, 0));
    EXPECT_FALSE(RecordFromHost(undo, 2));
    EXPECT_TRUE(RecordFromHost(undo, 1));
    EXPECT_FALSE(RecordFromHost(undo, 1));
    EXPECT_FALSE(RecordFromHost(undo, 3));
    EXPECT_FALSE(UndoFromHost(undo, nullptr, false));
    EXPECT_TRUE(UndoFromHost(undo, &block, false));
    EXPECT_TRUE(UndoFromHost(undo, &block, true));
    EXPECT_TRUE(RecordFromHost(undo, 2));
    EXPECT_TRUE(undo.GetRecords().IsEmpty());
    ASSERT_TRUE(undo.SetRecording(false));
    undo.BeginGroup();
    undo.EndGroup();
    EXPECT_TRUE(undo.GetRecords().IsEmpty());
    EXPECT_TRUE(RecordFromHost(undo, 0));  // nothing opened, still accepted
}

TEST_F(UndoList, DrawingPropertiesAreRestored) {
    drawing.SetWidthDisplayMode(0);
    drawing.SetWidthScale(1.0);
    ASSERT_EQ(drawing.GetDefaultLineWidth(), 250);
    // The drawing's setters report their changes; 3010 has no effect on undo.
    undo.BeginGroup();
    drawing.SetWidthDisplayMode(2);
    drawing.SetWidthScale(4.0);
    drawing.SetDefaultLineWidth(500);
    drawing.DrwPropChangedInt(3010, 1, 2);
    undo.EndGroup();
    ASSERT_TRUE(undo.Undo(&block));
    EXPECT_EQ(drawing.GetWidthDisplayMode(), 0);
    EXPECT_EQ(drawing.GetWidthScale(), 1.0);
    EXPECT_EQ(drawing.GetDefaultLineWidth(), 250);
    ASSERT_TRUE(undo.Redo(&block));
    EXPECT_EQ(drawing.GetWidthDisplayMode(), 2);
    EXPECT_EQ(drawing.GetWidthScale(), 4.0);
    EXPECT_EQ(drawing.GetDefaultLineWidth(), 500);
    EXPECT_EQ(static_cast<CUndoDrwPropVar*>(undo.GetRecords().GetHead()->m_next->m_next)->propId, 3064);
}

TEST_F(UndoList, VerticesAndImageSize) {
    UndoEntity* pl = Add(block, 0, 0, 1, 1);
    pl->pts = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    DrImageSize before{400, 200, 1, 100.0, 50.0};
    pl->size = before;
    undo.BeginGroup();
    undo.RecordPlineVertexDeleted(pl, 2, {2, 0});
    pl->pts.erase(pl->pts.begin() + 2);
    undo.RecordPlineVertex(pl, 3, {9, 9});
    pl->pts.push_back({9, 9});
    pl->size = {800, 400, 2, 10.0, 5.0};
    drawing.ImageResized(pl, before);
    undo.EndGroup();
    ASSERT_TRUE(undo.Undo(&block));
    ASSERT_EQ(pl->pts.size(), 4u);
    EXPECT_EQ(pl->pts[2].x, 2.0);
    EXPECT_EQ(pl->pts[3].x, 3.0);
    EXPECT_EQ(pl->size.pixelWidth, 400);
    ASSERT_TRUE(undo.Redo(&block));
    ASSERT_EQ(pl->pts.size(), 4u);
    EXPECT_EQ(pl->pts[3].x, 9.0);
    EXPECT_EQ(pl->size.pixelWidth, 800);
    EXPECT_EQ(pl->size.filter, 2);
}

TEST_F(UndoList, GeometrySnapshotsFitTheVertexCountFirst) {
    UndoEntity* e = Add(block, 0, 0, 1, 1);
    e->pts = {{0, 0}, {1, 0}, {2, 0}};
    std::vector<uint8_t> before(size_t(e->GetGeometrySize()));
    e->GetGeometry(before.data());
    undo.BeginGroup();
    e->pts = {{5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}};
    undo.RecordEntGeometry(e, before);
    undo.EndGroup();
    ASSERT_TRUE(undo.Undo(&block));
    ASSERT_EQ(e->pts.size(), 3u);
    EXPECT_EQ(e->pts[2].x, 2.0);
    ASSERT_TRUE(undo.Redo(&block));
    ASSERT_EQ(e->pts.size(), 5u);
    EXPECT_EQ(e->pts[0].x, 5.0);
    EXPECT_EQ(e->pts[4].y, 9.0);

    // An entity whose count cannot be fitted is left alone.
    TestEntity* plain = new TestEntity(&block);
    block.AppendEntity(plain);
    undo.BeginGroup();
    undo.RecordEntGeometry(plain, std::vector<uint8_t>(8));
    undo.EndGroup();
    EXPECT_TRUE(undo.Undo(&block));
}

// Undo and redo of a group of many geometry records update the block's
// extents once, not once a record (each update walks the block).
TEST_F(UndoList, AGroupOfGeometryRecordsUpdatesTheExtentsOnce) {
    constexpr int kEntities = 2000;
    std::vector<UndoEntity*> made;
    for (int i = 0; i < kEntities; ++i) made.push_back(Add(block, i, 0, i + 1, 1));
    block.UpdateExtents(nullptr);
    undo.BeginGroup();
    for (UndoEntity* e : made) {
        undo.RecordEntPropDouble(e, 5131, e->a.x, e->a.x - 10000.0, 0);
        e->a.x -= 10000.0;
    }
    undo.EndGroup();
    const uint64_t before = undo.GetExtentsWalks();
    ASSERT_TRUE(undo.Undo(&block));
    EXPECT_EQ(undo.GetExtentsWalks(), before + 1);
    EXPECT_NEAR(block.GetExtents().xmin, 0.0, 1e-9);
    ASSERT_TRUE(undo.Redo(&block));
    EXPECT_EQ(undo.GetExtentsWalks(), before + 2);
    EXPECT_NEAR(block.GetExtents().xmin, -10000.0, 1e-9);
}

// The changes an edit reports inside its undo group leave the extents of
// the blocks they touched made again once, when the group ends, recorded or
// not, each changed entity regenerated on the way; a walk of the edit's own
// inside the group leaves nothing for its end, and outside a group nothing is
// noted.
TEST_F(UndoList, AnEditGroupRebuildsTheExtentsOfTheBlocksItChangedOnceAtItsEnd) {
    constexpr int kEntities = 200;
    std::vector<TestEntity*> made;
    for (int i = 0; i < kEntities; ++i) {
        auto* e = new TestEntity(&block, kEntCircle);
        e->a = {double(i), 0};
        e->b = {i + 1.0, 1};
        block.AppendEntity(e);
        e->Regen();
        made.push_back(e);
    }
    block.UpdateExtents(nullptr);
    DrDbBlock other{&drawing, kBlockModel};
    for (const bool recording : {true, false}) {
        ASSERT_TRUE(undo.SetRecording(recording));
        const uint64_t walks = block.GetExtentsWalks();
        undo.BeginGroup();
        // The rightmost goes and the leftmost shrinks: both shrink the box.
        made.back()->SetErased(true);
        made.pop_back();
        TestEntity* left = made.front();
        ReportPropDouble(*left, 5131, left->a.x, left->a.x + 0.5);
        left->a.x += 0.5;
        EXPECT_EQ(block.GetExtentsWalks(), walks);
        undo.EndGroup();
        EXPECT_EQ(block.GetExtentsWalks(), walks + 1) << recording;
        EXPECT_EQ(block.GetExtents().xmin, left->a.x) << recording;
        EXPECT_EQ(block.GetExtents().xmax, double(made.size())) << recording;
        EXPECT_EQ(other.GetExtentsWalks(), 0u);
    }
    ASSERT_TRUE(undo.SetRecording(true));
    const uint64_t walks = block.GetExtentsWalks();
    undo.BeginGroup();
    made.back()->SetErased(true);
    block.UpdateExtents(nullptr);
    undo.EndGroup();
    EXPECT_EQ(block.GetExtentsWalks(), walks + 1);
    made.pop_back();
    made.back()->SetErased(true);
    EXPECT_EQ(block.GetExtentsWalks(), walks + 1);
    EXPECT_FALSE(block.IsExtentsStale());
}

// Destroying entities after an edit history visits each entity's own
// records, not the whole history for each entity: the step count grows with
// the records, not with entities times records.
TEST_F(UndoList, DestroyingEntitiesVisitsEachRecordAFewTimes) {
    constexpr int kEntities = 3000;
    std::vector<UndoEntity*> made;
    undo.BeginGroup();
    for (int i = 0; i < kEntities; ++i) {
        made.push_back(Add(block, i, 0, i + 1, 1));
        undo.RecordAddEntity(made.back());
    }
    undo.EndGroup();
    undo.BeginGroup();
    for (UndoEntity* e : made) {
        e->SetColor(5);
        e->SetErased(true);
    }
    undo.EndGroup();
    ASSERT_TRUE(undo.Undo(&block));
    ASSERT_TRUE(undo.Redo(&block));
    ASSERT_TRUE(undo.Undo(&block));
    const int records = undo.GetRecords().GetCount();  // 3 per entity and 4 markers
    ASSERT_EQ(records, 3 * kEntities + 4);
    // Half of them go first, then a new step drops the undone one (which
    // points at the rest), then the rest go.
    CWvObject* half = block.GetEntityList().GetHead();
    for (int i = 0; i < kEntities / 2; ++i) half = half->m_next;
    while (block.GetEntityList().GetHead() != half) block.GetEntityList().DeleteHead();
    undo.BeginGroup();
    undo.EndGroup();
    block.DeleteEntities();
    EXPECT_LE(undo.GetChainVisits(), uint64_t(4 * records));
    for (CWvObject* o = undo.GetRecords().GetHead(); o; o = o->m_next)
        if (o->m_type == kUndoEntProp || o->m_type == kUndoAddEntity) {
            EXPECT_EQ(static_cast<CUndoEntityRecord*>(o)->entity, nullptr);
        }
    EXPECT_TRUE(undo.Undo(&block));
}

// The line grid's mark shares the entity's byte of marks with the undo
// mark: setting and clearing it keeps the entity's records found.
TEST_F(UndoList, TheGridMarkLeavesTheUndoMark) {
    UndoEntity* e = Add(block, 0, 0, 1, 1);
    undo.BeginGroup();
    undo.RecordAddEntity(e);
    undo.EndGroup();
    e->SetGridMark(1);
    EXPECT_EQ(e->GetGridMark(), 1);
    e->SetGridMark(0);
    EXPECT_EQ(e->GetGridMark(), 0);
    EXPECT_TRUE(e->HasUndoRecords());
    block.DeleteEntities();
    EXPECT_EQ(static_cast<CUndoEntityRecord*>(undo.GetRecords().GetHead()->m_next)->entity, nullptr);
}

// Records dropped while the index is kept leave their entities' chains:
// the entities destroyed afterwards touch no freed record (ASan).
TEST_F(UndoList, DroppedRecordsLeaveTheChains) {
    UndoEntity* a = Add(block, 0, 0, 1, 1);
    UndoEntity* b = Add(block, 0, 0, 1, 1);
    UndoEntity* c = Add(block, 0, 0, 1, 1);
    undo.BeginGroup();
    a->SetColor(1);
    b->SetColor(1);
    undo.EndGroup();
    undo.BeginGroup();
    a->SetColor(2);
    b->SetColor(2);
    c->SetColor(2);
    undo.EndGroup();
    ASSERT_TRUE(undo.Undo(&block));
    block.GetEntityList().Delete(c);  // the index is made here
    undo.EndGroup();                  // drops the undone step, a's and b's newest records
    block.GetEntityList().Delete(a);
    ASSERT_TRUE(undo.Undo(&block));
    EXPECT_EQ(b->GetColor(), int32_t(0x80000100u));
    block.DeleteEntities();
    EXPECT_TRUE(undo.Redo(&block));
}

// A new drawing, a close and an open start by dropping the history, so the
// entities that go leave no record to forget.
TEST_F(UndoList, ResetDropsTheHistoryBeforeTheEntities) {
    drawing.Reset();
    DrDbBlock* model = drawing.GetModelSpace();
    undo.BeginGroup();
    for (int i = 0; i < 100; ++i) undo.RecordAddEntity(Add(*model, i, 0, i + 1, 1));
    undo.EndGroup();
    drawing.Reset();
    EXPECT_EQ(undo.GetChainVisits(), 0u);
    EXPECT_TRUE(undo.GetRecords().IsEmpty());
}

TEST_F(UndoList, DestroyedEntitiesAreNeverTouched) {
    UndoEntity* e = Add(block, 0, 0, 1, 1);
    UndoEntity* keep = Add(block, 0, 0, 1, 1);
    undo.BeginGroup();
    undo.RecordAddEntity(e);
    e->SetColor(6);
    keep->SetColor(6);
    undo.RecordPlineReverse(e);
    undo.EndGroup();
    block.DeleteEntities();  // frees e (and keep)
    keep = Add(block, 0, 0, 1, 1);
    for (CWvObject* o = undo.GetRecords().GetHead(); o; o = o->m_next)
        if (o->m_type == kUndoEntProp || o->m_type == kUndoAddEntity || o->m_type == kUndoPlineVer) {
            EXPECT_EQ(static_cast<CUndoEntityRecord*>(o)->entity, nullptr);
        }
    // ASan reports any use of the freed entity.
    EXPECT_TRUE(undo.Undo(&block));
    EXPECT_TRUE(undo.Redo(&block));
    EXPECT_EQ(keep->GetColor(), int32_t(0x80000100u));
}
