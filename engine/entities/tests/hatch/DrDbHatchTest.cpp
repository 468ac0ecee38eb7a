// The hatch entity: associative and plain boundaries, the stream record,
// explode, drawing, picking and property rows.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "HatchTestSupport.h"
#include "database/drawing/DrDrawing.h"
#include "database/props/DrPropRowDef.h"
#include "entities/DrEntitiesHooks.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/hatch/DrDbHatch.h"
#include "entities/hatch/DrHatchHooks.h"
#include "entities/refs/DrDbBlockRef.h"
#include "geometry/GeAngle.h"

namespace {

// Vertices go in between SetBuilding(true) and SetBuilding(false), and a single Regen follows for
// all four. With x0 < x1 and y0 < y1 they run counter-clockwise from the lower left corner. An
// open polyline has the same vertices and lacks the edge back to the first.
DrDbPolyline* AddSquarePolyline(DrDbBlock& block, double x0, double y0, double x1, double y1, bool closed) {
    auto* p = static_cast<DrDbPolyline*>(block.AddEntity(DrDbPolyline::Create(&block)));
    p->SetFitType(0);
    p->SetClosed(closed);
    p->SetBuilding(true);
    for (CGePoint q : {CGePoint{x0, y0}, CGePoint{x1, y0}, CGePoint{x1, y1}, CGePoint{x0, y1}}) p->AddVertex(q, 0, 0, 0);
    p->SetBuilding(false);
    p->Regen();
    return p;
}

DrDbHatch* AddHatch(DrDbBlock& block) { return static_cast<DrDbHatch*>(block.AddEntity(DrDbHatch::Create(&block))); }

// The corners belong to the hatch itself and no entity is linked, so it can be moved and has a
// grip. A null pattern leaves the hatch solid; otherwise the text is parsed before the Regen that
// lays its dashes. The area is 100.
DrDbHatch* PlainSquareHatch(DrDbBlock& block, const char16_t* pattern) {
    DrDbHatch* h = AddHatch(block);
    h->BeginBoundary();
    for (CGePoint q : {CGePoint{0, 0}, CGePoint{10, 0}, CGePoint{10, 10}, CGePoint{0, 10}}) h->AddBoundaryPoint(q);
    h->EndBoundaryLoop();
    h->EndBoundary();
    if (pattern) h->ParsePattern(pattern);
    h->Regen();
    return h;
}

// Some dash passes closer to c than r.
bool DashInsideCircle(const DrDbHatch& h, const CGePoint& c, double r) {
    for (const DrHatchDash* d = h.GetFirstDash(); d; d = d->Next()) {
        const double ux = d->ex - d->sx, uy = d->ey - d->sy;
        const double len2 = ux * ux + uy * uy;
        // Finds the point of the dash nearest to c by projection, held to the ends of the dash.
        // For a dash from (0, 0) to (10, 0) and c = (4, 3), t is 40 / 100 = 0.4 and the distance
        // is 3. A dash of no length is measured from its start.
        double t = len2 > 0 ? ((c.x - d->sx) * ux + (c.y - d->sy) * uy) / len2 : 0.0;
        t = std::fmax(0.0, std::fmin(1.0, t));
        // The slack of 0.01 covers the polygon that stands for a circle: with 128 chords and
        // radius 4 the edges cut inside by about 0.0012, and dashes end on those edges.
        if (std::hypot(d->sx + t * ux - c.x, d->sy + t * uy - c.y) < r - 0.01) return true;
    }
    return false;
}

// A block reference stand-in: remembers what it was asked for.
struct RefRequest {
    DrDbBlock* definition = nullptr;
    CGePoint at;
    // The starting values -1 and true differ from what the explode is expected to pass, so the
    // checks for 0 and false cannot succeed without a call of MakeRef.
    double sx = 0, sy = 0, angle = -1;
    bool reported = true;
};
RefRequest g_ref;
DrDbEntity* MakeRef(const DrCreateContext& where, DrDbBlock* definition, const CGePoint& at, double sx, double sy,
                    double a) {
    DrDbBlock* block = where.block;
    // Records the request first, then adds a plain TestEntity at the insertion point, so that the
    // caller gets a real entity of the block back.
    g_ref = {definition, at, sx, sy, a, where.report};
    auto* e = new TestEntity(block);
    e->a = e->b = at;
    return block->AddEntity(e);
}

// Stands in for the chaining hook. It takes the start of each line in list order and does not look
// at the ends or use the last two arguments, so the lines must already be head to tail. The list
// must not be empty, because the first point is read again to close the run.
bool JoinAsSquare(const CWvList& curves, std::vector<DrChainRun>& runs, bool& closed, double, int) {
    DrChainRun run;
    for (const CWvObject* o = curves.GetHead(); o; o = o->m_next) {
        const auto* line = static_cast<const DrDbLine*>(static_cast<const DrEntPtr*>(o)->entity);
        run.push_back(line->Start());
    }
    // Four lines give five points with the closing one; the hatch is expected to keep four.
    run.push_back(run.front());
    runs.push_back(run);
    closed = true;
    return true;
}

}  // namespace

// Gives these tests a suite name of their own; the block, drawing and reporter they use come from
// the fixture.
class HatchEntityTest : public HatchFixture {};

TEST_F(HatchEntityTest, AssociativeHoleFollowsTheCircleAndStaysAfterErase) {
    DrDbPolyline* square = AddSquarePolyline(block, 0, 0, 20, 20, true);
    DrDbCircle* circle = AddCircleTo(&block, {10, 10}, 4);
    circle->Regen();
    DrDbHatch* h = AddHatch(block);
    h->ParsePattern(u"0, 0,0, 0,0.5");
    ASSERT_TRUE(h->AddBoundaryEntity(square));
    ASSERT_TRUE(h->AddBoundaryEntity(circle));
    EXPECT_TRUE(circle->HasFlag(kEntFlagHatchBoundary));
    h->Regen();
    ASSERT_EQ(h->GetLoopCount(), 2);
    EXPECT_EQ(h->GetLoopSize(1), 128);
    EXPECT_FALSE(DashInsideCircle(*h, {10, 10}, 4));
    // Both loops run counter-clockwise, so their areas add.
    EXPECT_NEAR(h->GetArea(), 400 + kGePi * 16, 0.1);

    // Moving the boundary regenerates the hatch with the hole in its new place.
    circle->SetCenter({6, 6});
    EXPECT_FALSE(DashInsideCircle(*h, {6, 6}, 4));
    EXPECT_TRUE(DashInsideCircle(*h, {14, 14}, 3));

    // Erasing a boundary ends the association; the hatch keeps its loops.
    circle->SetErased(true);
    EXPECT_TRUE(block.UpdateAssocHatches(circle));
    EXPECT_FALSE(h->IsAssociative());
    EXPECT_EQ(h->GetLinkCount(), 0);
    EXPECT_EQ(h->GetLoopCount(), 2);
    EXPECT_FALSE(DashInsideCircle(*h, {6, 6}, 4));
    DrGrip grip;
    // A hatch has its grip while it is not associative; TransformsMoveThePlainBoundaryOnly checks
    // that a linked one has none.
    EXPECT_TRUE(h->GetGripPoint(0, grip));
}

TEST_F(HatchEntityTest, BoundaryEntityKinds) {
    DrDbHatch* h = AddHatch(block);
    // An open polyline bounds nothing and is refused. So is a bare arc, which must not be left
    // with the boundary flag; as a sector, closed through its centre, the same arc is accepted.
    EXPECT_FALSE(h->AddBoundaryEntity(AddSquarePolyline(block, 0, 0, 1, 1, false)));
    DrDbArc* arc = AddArcTo(&block, {0, 0}, 5, 0, kGePi / 2);
    EXPECT_FALSE(h->AddBoundaryEntity(arc));
    EXPECT_FALSE(arc->HasFlag(kEntFlagHatchBoundary));
    arc->sector = true;
    EXPECT_TRUE(h->AddBoundaryEntity(arc));
    auto* line = static_cast<DrDbLine*>(block.AddEntity(DrDbLine::Create(&block)));
    line->x2 = 5;
    // A line is accepted as a link although it encloses no area. Links and loops can therefore
    // differ in number: two links, one loop.
    EXPECT_TRUE(h->AddBoundaryEntity(line));
    EXPECT_EQ(h->GetLinkCount(), 2);
    h->RebuildBoundary();
    EXPECT_EQ(h->GetLoopCount(), 1);  // the line adds no loop
    EXPECT_TRUE(h->IsLinkedTo(line));
}

// Every setter of a sector arc's shape regenerates the hatch it bounds.
TEST_F(HatchEntityTest, AssociativeSectorFollowsEachSetterOfItsArc) {
    // Static, so that the lambdas below can use it without a capture; with a capture they would no
    // longer convert to the plain function pointer in Case.
    static constexpr CGePoint kMoved{3, 4};
    struct Case {
        const char* what;
        bool (*edit)(DrDbArc&);
        double xmin, xmax, ymax;
    };
    // The sector starts as the quarter from 0 to 90 degrees with radius 5, so it fills 0 to 5 in x
    // and y. Moving the centre to (3, 4) gives x from 3 to 8 and a top of 9. The new start angle
    // keeps the sweep: the quarter from 90 to 180 degrees fills x from -5 to 0.
    const Case cases[] = {
        {"centre", [](DrDbArc& a) { return a.SetCenter(kMoved); }, 3, 8, 9},
        {"centre x", [](DrDbArc& a) { return a.SetCenterX(3); }, 3, 8, 5},
        {"centre y", [](DrDbArc& a) { return a.SetCenterY(4); }, 0, 5, 9},
        {"radius", [](DrDbArc& a) { return a.SetRadius(2); }, 0, 2, 2},
        {"sweep", [](DrDbArc& a) { return a.SetArcAngle(kGePi); }, -5, 5, 5},
        {"start", [](DrDbArc& a) { return a.SetStartAngle(kGePi / 2); }, -5, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new arc and hatch for each case, so the edits do not add up.
        DrDbArc* arc = AddArcTo(&block, {0, 0}, 5, 0, kGePi / 2);
        arc->sector = true;
        DrDbHatch* h = AddHatch(block);
        ASSERT_TRUE(h->AddBoundaryEntity(arc));
        h->Regen();
        ASSERT_NEAR(h->GetBoundaryExtents().xmax, 5, 1e-9);
        // The extents are read right after the edit, without a Regen in between: the setter itself
        // must have brought the hatch up to date.
        ASSERT_TRUE(c.edit(*arc));
        const CGeRect& r = h->GetBoundaryExtents();
        EXPECT_NEAR(r.xmin, c.xmin, 1e-6);
        EXPECT_NEAR(r.xmax, c.xmax, 1e-6);
        EXPECT_NEAR(r.ymax, c.ymax, 1e-6);
    }
}

TEST_F(HatchEntityTest, ApiBoundaryLoops) {
    DrDbHatch* h = AddHatch(block);
    h->BeginBoundary();
    EXPECT_FALSE(h->IsAssociative());
    EXPECT_TRUE(h->AddBoundaryPoint({0, 0}));
    EXPECT_TRUE(h->AddBoundaryPoint({4, 0}));
    EXPECT_FALSE(h->AddBoundaryPoint({4, 0.00000005}));  // repeated within the tolerance
    EXPECT_TRUE(h->AddBoundaryPoint({4, 3}));
    EXPECT_TRUE(h->AddBoundaryPoint({0, 3}));
    // The result tells whether pending edges were chained. Points added one by one are already in
    // the loop, so false is no failure here and EndBoundary still yields the loop.
    EXPECT_FALSE(h->EndBoundaryLoop());  // no pending edges
    h->EndBoundary();
    ASSERT_EQ(h->GetLoopCount(), 1);
    EXPECT_EQ(h->GetLoopSize(0), 4);
    // Centre of the 4 x 3 rectangle.
    EXPECT_EQ(h->GetReferencePoint().x, 2.0);
    EXPECT_EQ(h->GetReferencePoint().y, 1.5);

    // Lines queue as edges and become points through the chaining.
    DrDbHatch* chained = AddHatch(block);
    chained->BeginBoundary();
    CGePoint corners[4] = {{0, 0}, {5, 0}, {5, 5}, {0, 5}};
    for (int i = 0; i < 4; ++i) {
        auto* l = static_cast<DrDbLine*>(block.AddEntity(DrDbLine::Create(&block)));
        l->x1 = corners[i].x;
        l->y1 = corners[i].y;
        l->x2 = corners[(i + 1) % 4].x;
        l->y2 = corners[(i + 1) % 4].y;
        // False for a line, which waits in the queue until EndBoundaryLoop; a circle is a loop by
        // itself and returns true at once, as in TwoCirclesSaveAsTwoLoops.
        EXPECT_FALSE(chained->AddBoundaryGeometry(l));
    }
    // Nothing chains without the editing code (which the start-up installs).
    DrChainCurvesFn& chain = EntitiesHooks().chainCurves;
    const DrChainCurvesFn installed = std::exchange(chain, nullptr);
    EXPECT_FALSE(chained->EndBoundaryLoop());
    EXPECT_EQ(chained->GetPointCount(), 0);
    DrChainCurvesFn before = std::exchange(chain, JoinAsSquare);
    // The failed call has dropped the waiting edges, so the lines are queued again. Had the first
    // four stayed, the run would hold eight corners and not the four expected below.
    for (DrDbEntity* e = block.GetFirstEntity(); e; e = e->Next())
        if (e->GetType() == kEntLine) chained->AddBoundaryGeometry(e);
    EXPECT_TRUE(chained->EndBoundaryLoop());
    chain = before;
    // before holds the null set above; installed is what returns the hook to its start-up state.
    chain = installed;
    chained->EndBoundary();
    EXPECT_EQ(chained->GetLoopCount(), 2);
    // The chained square is loop 1, not loop 0.
    EXPECT_EQ(chained->GetLoopSize(1), 4);
}

TEST_F(HatchEntityTest, TwoCirclesSaveAsTwoLoops) {
    DrDbHatch* h = AddHatch(block);
    h->BeginBoundary();
    EXPECT_TRUE(h->AddBoundaryGeometry(AddCircleTo(&block, {0, 0}, 5)));
    EXPECT_TRUE(h->AddBoundaryGeometry(AddCircleTo(&block, {20, 0}, 5)));
    h->EndBoundary();
    // An empty loop stands between the circles. Each circle added as geometry becomes 64 points,
    // while a linked circle makes a loop of 128.
    ASSERT_EQ(h->GetLoopCount(), 3);
    EXPECT_EQ(h->GetLoopSize(0), 64);
    EXPECT_EQ(h->GetLoopSize(1), 0);
    EXPECT_EQ(h->GetLoopSize(2), 64);
    CGePoint p;
    ASSERT_TRUE(h->GetBoundaryPoint(1, p));
    EXPECT_LT(p.y, 0.0);  // clockwise from angle 0
    h->ParsePattern(u"45, 0,0, 0,1");
    h->Regen();

    // Reads the record back into a hatch that was not added to the block; 130 is the record
    // version to read it as.
    DrDbHatch copy(&block, 0);
    ASSERT_TRUE(ReadBytes(copy, RecordBytes(*h), 130));
    EXPECT_FALSE(copy.IsAssociative());
    ASSERT_EQ(copy.GetLoopCount(), 2);
    EXPECT_EQ(copy.GetLoopSize(0), 64);
    EXPECT_EQ(copy.GetLoopSize(1), 64);
    EXPECT_EQ(copy.GetPatternLineCount(), 1);
    EXPECT_EQ(std::u16string(copy.GetPatternName()), u"CUSTOM");
    EXPECT_EQ(copy.GetDashCount(), h->GetDashCount());
    // The empty loop is gone: the written record is 4 bytes shorter.
    EXPECT_EQ(ClassBytes(copy).size() + 4, ClassBytes(*h).size());
    CGePoint q;
    // Point 100 belongs to the second circle, points 64 to 127. It shows that dropping the empty
    // loop did not shift the points behind it.
    ASSERT_TRUE(copy.GetBoundaryPoint(100, q));
    ASSERT_TRUE(h->GetBoundaryPoint(100, p));
    EXPECT_EQ(q.x, p.x);
    EXPECT_EQ(q.y, p.y);
}

TEST_F(HatchEntityTest, RecordLayoutAndVersionGates) {
    DrDbHatch* h = PlainSquareHatch(block, u"90, 0,0, 0,1,  0.5,-0.5");
    h->SetPatternName(u"LINES");
    const std::vector<uint8_t> bytes = ClassBytes(*h);
    Bytes expect;
    // Spells out the bytes field by field, so a change of order or width in the writer fails here.
    // The pattern text gives the angle in degrees, the record holds radians: 90 becomes pi / 2.
    // Behind the four points come the loop count in 16 bits and the size of each loop in 32.
    expect.Str(u"LINES").U8(0).U8(0).U8(0).U8(1).F64(1.0).F64(0.0).F64(h->GetScale());
    expect.I16(1).F64(kGePi / 2).F64(0).F64(0).F64(0).F64(1).F64(1.0).I16(2).F64(0.5).F64(-0.5);
    expect.I32(4).F64(0).F64(0).F64(10).F64(0).F64(10).F64(10).F64(0).F64(10).I16(1).I32(4);
    EXPECT_EQ(bytes, expect.v);

    // Version 110 keeps the line count in a byte; version 53 has Z.
    auto record = [&](int32_t version) {
        Bytes b = BaseRecord(version);
        b.Str(u"").U8(0).U8(0).U8(0).U8(1).F64(1).F64(0).F64(1);
        // The two gates: records before 54 carry the elevation ahead of the line count, and
        // versions 100 to 117 store that count in one byte. Reading either with the wrong width
        // would shift all the fields after it.
        if (version < 54) b.F64(7.5);
        if (version >= 100 && version <= 117) b.U8(1); else b.I16(1);
        b.F64(0).F64(0).F64(0).F64(0).F64(1).F64(0).I16(0);
        // Two loops are declared, of sizes 3 and 0. The reader drops the empty one, hence a loop
        // count of 1 for each version below.
        b.I32(3).F64(0).F64(0).F64(4).F64(0).F64(4).F64(4).I16(2).I32(3).I32(0);
        return b.v;
    };
    for (int32_t version : {53, 110, 130}) {
        DrDbHatch r(&block, 0);
        ASSERT_TRUE(ReadBytes(r, record(version), version)) << version;
        EXPECT_EQ(r.GetPatternLineCount(), 1);
        EXPECT_EQ(r.GetLoopCount(), 1);
        EXPECT_EQ(r.GetElevation(), version < 54 ? 7.5 : 0.0);
    }
}

TEST_F(HatchEntityTest, DamagedRecordsFailToRead) {
    // Builds a record whose declared counts may be larger than what it holds: at most two lines
    // and three points are written, whatever lines and points say. The cases below each spoil one
    // count of the valid first record.
    auto record = [&](int16_t lines, int16_t dashes, int32_t points, int32_t loopSize) {
        Bytes b = BaseRecord(130);
        b.Str(u"X").U8(0).U8(0).U8(0).U8(1).F64(1).F64(0).F64(1).I16(lines);
        for (int i = 0; i < std::min<int>(lines, 2); ++i) {
            b.F64(0).F64(0).F64(0).F64(0).F64(1).F64(0).I16(dashes);
            for (int k = 0; k < dashes; ++k) b.F64(1);
        }
        b.I32(points);
        for (int i = 0; i < std::min(points, 3); ++i) b.F64(i).F64(i * i);
        b.I16(1).I32(loopSize);
        return b.v;
    };
    DrDbHatch r(&block, 0);
    // Eight dashes are the most that a line can have; the next case goes one beyond.
    EXPECT_TRUE(ReadBytes(r, record(1, 8, 3, 3), 130));
    EXPECT_FALSE(ReadBytes(r, record(1, 9, 3, 3), 130));     // more dashes than slots
    EXPECT_FALSE(ReadBytes(r, record(301, 0, 3, 3), 130));   // more lines than a hatch holds
    EXPECT_FALSE(ReadBytes(r, record(1, 0, 3, 4), 130));     // a loop beyond the points
    EXPECT_FALSE(ReadBytes(r, record(1, 0, 1000000, 3), 130));  // points the record does not hold
    EXPECT_FALSE(ReadBytes(r, record(1, -1, 3, 3), 130));
    // The first read left three points in r. After the failed reads there are none, so a failure
    // does not leave old contents behind.
    EXPECT_EQ(r.GetPointCount(), 0);
}

TEST_F(HatchEntityTest, EveryTruncatedRecordFailsCleanly) {
    // Two pattern lines, separated by a newline, one with dashes and one without, so that the cuts
    // fall into both forms as well as into the points and loop sizes.
    DrDbHatch* h = PlainSquareHatch(block, u"0, 0,0, 0,1,  1,-0.5,0\n90, 0,0, 0,1");
    const std::vector<uint8_t> full = RecordBytes(*h);
    // Cuts after each possible number of bytes, from none to one short of the whole record. A
    // fresh hatch for each cut keeps one result from hiding another.
    for (size_t n = 0; n < full.size(); ++n) {
        DrDbHatch r(&block, 0);
        EXPECT_FALSE(ReadBytes(r, std::vector<uint8_t>(full.begin(), full.begin() + std::ptrdiff_t(n)), 130)) << n;
        EXPECT_EQ(r.GetDashCount(), 0);
    }
}

TEST_F(HatchEntityTest, ResolvingLinksAfterLoading) {
    DrDbPolyline* square = AddSquarePolyline(block, 0, 0, 10, 10, true);
    DrDbHatch* h = AddHatch(block);
    h->ParsePattern(u"0, 0,0, 0,1");
    h->AddBoundaryEntity(square);
    h->Regen();
    auto* loaded = static_cast<DrDbHatch*>(block.AddEntity(DrDbHatch::Create(&block)));
    ASSERT_TRUE(ReadBytes(*loaded, RecordBytes(*h), 130));
    // Reading leaves just the id of the boundary entity in the hatch. ResolveLinks then finds the
    // entity and builds loops and dashes, with no Regen called here.
    ASSERT_EQ(loaded->GetPendingIds().size(), 1u);
    EXPECT_EQ(loaded->GetPendingIds()[0], square->GetId());
    EXPECT_TRUE(loaded->ResolveLinks());
    EXPECT_EQ(loaded->GetLoopCount(), 1);
    EXPECT_EQ(loaded->GetDashCount(), h->GetDashCount());

    DrDbHatch missing(&block, 0);
    std::vector<uint8_t> bytes = RecordBytes(*h);
    ASSERT_TRUE(ReadBytes(missing, bytes, 130));
    // The record still names the old id, so the lookup finds no entity and the hatch cannot be
    // linked.
    square->SetId(9999);
    EXPECT_FALSE(missing.ResolveLinks());
}

TEST_F(HatchEntityTest, ExplodeMakesABlockOfLines) {
    DrDbHatch* solid = PlainSquareHatch(block, nullptr);
    // The maker is shared by the whole program. It is swapped for MakeRef to see the request, and
    // before is kept so that the installed one can be put back.
    DrBlockRefMakerFn before = SetBlockRefMaker(MakeRef);
    EXPECT_FALSE(solid->Explode());
    // A pattern that makes no dash lines leaves nothing in place of the hatch.
    DrDbHatch* empty = PlainSquareHatch(block, u"0, 0,0, 0,0");
    EXPECT_FALSE(empty->Explode());
    EXPECT_EQ(drawing.GetBlockTable()->FindBlock(u"Hatch_1"), nullptr);

    DrDbHatch* h = PlainSquareHatch(block, u"0, 0,0, 0,1");
    // Colour and selection are set to tell them apart afterwards: the lines take over the colour
    // but not the selected state.
    h->SetFlag(kEntFlagSelected, true);
    h->SetColor(3);
    DrDbEntity* made = nullptr;
    // Cleared so that the log holds what the explode reports: a single entry of kind 'a', not one
    // for each line.
    reporter.log.clear();
    ASSERT_TRUE(h->ExplodeToBlock(made));
    SetBlockRefMaker(before);
    // Found by a lower-case name here and as Hatch_2 further down: block names are looked up
    // without regard to case.
    DrDbBlock* def = drawing.GetBlockTable()->FindBlock(u"hatch_1");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(g_ref.definition, def);
    EXPECT_FALSE(g_ref.reported);  // the explode reports the reference itself
    EXPECT_EQ(g_ref.at.x, h->GetReferencePoint().x);
    EXPECT_EQ(g_ref.sx, 1.0);
    EXPECT_EQ(g_ref.angle, 0.0);
    // The base point of the block and the insertion point of the reference are both the reference
    // point of the hatch. With scale 1 and angle 0 the lines therefore stay where the dashes were.
    EXPECT_EQ(def->GetBasePoint().x, h->GetReferencePoint().x);
    EXPECT_EQ(def->CountEntities(), h->GetDashCount());
    for (DrDbEntity* e = def->GetFirstEntity(); e; e = e->Next()) {
        EXPECT_EQ(e->GetType(), kEntLine);
        EXPECT_EQ(e->GetColor(), 3);
        EXPECT_FALSE(e->IsSelected());
    }
    EXPECT_EQ(made->GetBlock(), &block);
    ASSERT_EQ(reporter.log.size(), 1u);
    EXPECT_EQ(reporter.log[0].kind, 'a');
    // A second explode takes the next free name.
    SetBlockRefMaker(MakeRef);
    EXPECT_TRUE(h->ExplodeToBlock(made));
    SetBlockRefMaker(before);
    EXPECT_NE(drawing.GetBlockTable()->FindBlock(u"Hatch_2"), nullptr);
    // The installed maker places a block reference to the new block.
    ASSERT_TRUE(h->ExplodeToBlock(made));
    ASSERT_EQ(made->GetType(), kEntBlockRef);
    auto* ref = static_cast<DrDbBlockRef*>(made);
    EXPECT_EQ(ref->GetRefBlock(), drawing.GetBlockTable()->FindBlock(u"Hatch_3"));
    EXPECT_EQ(ref->GetInsPoint().x, h->GetReferencePoint().x);
    EXPECT_EQ(ref->GetScaleX(), 1.0);
    // Without a reference maker nothing is made.
    SetBlockRefMaker(nullptr);
    EXPECT_FALSE(h->Explode());
    SetBlockRefMaker(before);
}

TEST_F(HatchEntityTest, DrawingAndPicking) {
    DrDbHatch* solid = PlainSquareHatch(block, nullptr);
    CDispBuffer& b = TestBuffer();
    solid->Tessellate(b);
    ASSERT_EQ(b.m_partCount, 1);
    // A lone loop is first (2) and last (4) of its group besides bit 1. Bit 16 goes with the
    // opaque fill: after SetFillAlpha(100) the kind drops to 7.
    EXPECT_EQ(b.m_partKinds[0], 3 | 4 | 16);
    EXPECT_EQ(b.m_partSizes[0], 4u);
    solid->SetFillAlpha(100);
    CDispBuffer& translucent = TestBuffer();
    solid->Tessellate(translucent);
    EXPECT_EQ(translucent.m_partKinds[0], 7);
    // The last argument decides whether the inside of the fill counts. Without it the rectangle
    // must cross an edge, as the one around x = 10 does, or enclose the hatch.
    EXPECT_TRUE(solid->HitRect({4, 4, 5, 5}, false, true));
    EXPECT_FALSE(solid->HitRect({4, 4, 5, 5}, false, false));
    EXPECT_TRUE(solid->HitRect({9.5, 4, 10.5, 5}, false, false));
    EXPECT_TRUE(solid->HitRect({-1, -1, 11, 11}, false, false));
    EXPECT_FALSE(solid->HitRect({20, 20, 21, 21}, false, true));

    // Loops with a hole fill as one group: first, last; an empty loop makes
    // no part.
    DrDbHatch* holed = AddHatch(block);
    holed->BeginBoundary();
    holed->AddBoundaryGeometry(AddCircleTo(&block, {0, 0}, 5));
    holed->AddBoundaryGeometry(AddCircleTo(&block, {0, 0}, 2));
    holed->EndBoundary();
    holed->Regen();
    CDispBuffer& two = TestBuffer();
    holed->Tessellate(two);
    ASSERT_EQ(two.m_partCount, 2);
    // Here bit 16 is on both parts, unlike in AddTextToDispBuffer, which sets it on the last one.
    EXPECT_EQ(two.m_partKinds[0], 3 | 16);
    EXPECT_EQ(two.m_partKinds[1], 1 | 4 | 16);
    // x from 3 to 3.2 lies in the ring between the radii 2 and 5; the rectangle around the centre
    // lies in the hole and must miss even though the inside counts.
    EXPECT_TRUE(holed->HitRect({3, -0.1, 3.2, 0.1}, false, true));
    EXPECT_FALSE(holed->HitRect({-0.1, -0.1, 0.1, 0.1}, false, true));

    DrDbHatch* lines = PlainSquareHatch(block, u"0, 0,0, 0,1");
    CDispBuffer& c = TestBuffer();
    lines->Tessellate(c);
    // A pattern hatch adds no parts to the buffer; it leaves a marker in m_spare instead.
    EXPECT_EQ(c.m_spare, DrDbHatch::kDashMarker);
    EXPECT_EQ(c.m_partCount, 0);
    // The lines lie at whole values of y: 3.9 to 4.1 catches the one at 4, while 4.2 to 4.8 falls
    // between two lines.
    EXPECT_TRUE(lines->HitRect({4, 3.9, 5, 4.1}, false, true));
    EXPECT_FALSE(lines->HitRect({4, 4.2, 5, 4.8}, false, true));
    CWvList exported;
    lines->ExportDashes(exported);
    EXPECT_EQ(exported.GetCount(), lines->GetDashCount());
}

TEST_F(HatchEntityTest, TransformsMoveThePlainBoundaryOnly) {
    DrDbHatch* h = PlainSquareHatch(block, u"0, 0,0, 0,1");
    h->SetAngle(0.5);
    h->Move(5, 0);
    EXPECT_EQ(h->GetBoundaryExtents().xmin, 5.0);
    // Without a base point the origin is used: x from 5 to 15 becomes 10 to 30, and the area grows
    // from 100 to 400.
    h->Scale(nullptr, 2, 2);
    EXPECT_EQ(h->GetBoundaryExtents().xmax, 30.0);
    EXPECT_DOUBLE_EQ(h->GetArea(), 400.0);
    h->Rotate(nullptr, kGePi / 2);
    // A quarter turn about the origin takes y from 0 to 20 into x from -20 to 0. The pattern angle
    // of 0.5 does not turn with the boundary.
    EXPECT_NEAR(h->GetBoundaryExtents().xmin, -20.0, 1e-9);
    EXPECT_EQ(h->GetAngle(), 0.5);
    DrGrip grip;
    ASSERT_TRUE(h->GetGripPoint(0, grip));
    // The one grip sits at index 0 and carries the hatch by its reference point; index 1 is
    // refused.
    EXPECT_TRUE(h->MoveGrip(0, {grip.point.x + 1, grip.point.y}, 0));
    EXPECT_NEAR(h->GetReferencePoint().x, grip.point.x + 1, 1e-9);
    EXPECT_FALSE(h->MoveGrip(1, {0, 0}, 0));

    // An associative hatch follows its boundary instead.
    DrDbPolyline* square = AddSquarePolyline(block, 0, 0, 10, 10, true);
    DrDbHatch* a = AddHatch(block);
    a->AddBoundaryEntity(square);
    a->Regen();
    // Moving the hatch alone has no effect, since its shape comes from the square, which stays in
    // place.
    a->Move(100, 0);
    EXPECT_EQ(a->GetBoundaryExtents().xmin, 0.0);
    EXPECT_FALSE(a->GetGripPoint(0, grip));
}

TEST_F(HatchEntityTest, PropertyRowsAndValues) {
    DrPropValue pv;
    DrDbHatch* h = PlainSquareHatch(block, u"0, 0,0, 0,1");
    // Seven rows, so the valid indices are 0 to 6 and GetPropRow(7) fails.
    EXPECT_EQ(h->GetPropCount(), 7);
    DrPropRowDef def;
    ASSERT_TRUE(h->GetPropRow(1, def));
    EXPECT_EQ(def.id, 5631);
    EXPECT_EQ(def.kind, DrPropRowDef::kPattern);
    ASSERT_TRUE(h->GetPropRow(2, def));
    EXPECT_EQ(def.disabled, 1);  // transparency only for solid hatches
    ASSERT_TRUE(h->GetPropRow(5, def));
    EXPECT_EQ(def.readOnly, 1);
    EXPECT_FALSE(h->GetPropRow(7, def));

    // Scale 0 or below through the row leaves the scale unchanged.
    h->SetScale(2.0);
    // The row answers true even when it ignores the value, so the scale has to be read back to see
    // whether it was taken.
    EXPECT_TRUE(h->SetPropText(5633, u"0"));
    EXPECT_TRUE(h->SetPropText(5633, u"-3"));
    EXPECT_EQ(h->GetScale(), 2.0);
    EXPECT_TRUE(h->SetPropText(5633, u"1.5"));
    EXPECT_EQ(h->GetScale(), 1.5);
    // No pattern file published yet: a pattern name is ignored.
    EXPECT_TRUE(h->SetPropText(5631, u"ANSI31"));
    EXPECT_EQ(h->GetPatternLineCount(), 1);

    ASSERT_TRUE(h->GetPropValue(5642, pv));
    EXPECT_EQ(pv.intValue, 1);
    pv.intValue = 0;
    EXPECT_EQ(h->SetPropValue(5643, AsPut(pv, kPropInt)), 1);
    ASSERT_TRUE(h->GetPropValue(5655, pv));
    EXPECT_EQ(pv.doubleValue, 1.0);
    pv.intValue = 3;
    // SetPropValue returns 1 for a value it takes and 0 for one it refuses: 0 was accepted for
    // this id, 3 is not.
    EXPECT_EQ(h->SetPropValue(5643, AsPut(pv, kPropInt)), 0);
    pv.boolValue = true;
    EXPECT_EQ(h->SetPropValue(5636, AsPut(pv, kPropBool)), 0);
    // Setting this one to true makes the hatch solid.
    EXPECT_EQ(h->SetPropValue(5637, AsPut(pv, kPropBool)), 1);
    EXPECT_TRUE(h->IsSolid());
    ASSERT_TRUE(h->GetPropValue(5645, pv));
    EXPECT_EQ(pv.doubleValue, 100.0);
}

TEST_F(HatchEntityTest, PreviewBoundaryAndSnapshots) {
    DrDbHatch* h = PlainSquareHatch(block, u"0, 0,0, 0,1");
    // Two points enclose no area. The call fails before it touches the hatch, which still has its
    // four corners.
    EXPECT_FALSE(h->SetPreviewHatchBoundary({{0, 0}, {1, 1}}));
    EXPECT_EQ(h->GetPointCount(), 4);
    ASSERT_TRUE(h->SetPreviewHatchBoundary({{0, 0}, {4, 0}, {0, 4}}));
    EXPECT_EQ(h->GetLoopCount(), 1);
    // The stored extents and the dashes follow the new loop at once: the
    // block (and a preview window zoomed to it) reads them.
    const CGeRect e = h->GetExtents();
    EXPECT_EQ((std::vector<double>{e.xmin, e.ymin, e.xmax, e.ymax}), (std::vector<double>{0, 0, 4, 4}));
    block.UpdateExtents(nullptr);
    EXPECT_EQ(block.GetExtents().xmax, 4.0);
    ASSERT_NE(h->GetFirstDash(), nullptr);
    // The slanted side of the triangle is x + y = 4, so no end of a dash may have a larger sum.
    for (const DrHatchDash* d = h->GetFirstDash(); d; d = d->Next())
        EXPECT_LE(std::max(d->sx + d->sy, d->ex + d->ey), 4.0 + 1e-9);
    // Three points of two doubles: 3 x 16 = 48 bytes.
    EXPECT_EQ(h->GetGeometrySize(), 48);
    // A buffer too small for the points leaves the copy in the hatch.
    uint8_t small[16];
    h->GetGeometrySized(small, sizeof small);
    h->Move(10, 0);
    // With a null pointer the copy kept in the hatch is put back: point 1 returns from x = 14 to
    // 4.
    h->SetGeometry(nullptr);
    CGePoint p;
    ASSERT_TRUE(h->GetBoundaryPoint(1, p));
    EXPECT_EQ(p.x, 4.0);
}

TEST_F(HatchEntityTest, SetPatternFromTextOrSolid) {
    DrDbHatch* h = PlainSquareHatch(block, nullptr);
    EXPECT_TRUE(h->SetPattern(nullptr, u"0, 0,0, 0,1", 2.0, -kGePi / 2));
    EXPECT_FALSE(h->IsSolid());
    EXPECT_EQ(h->GetScale(), 2.0);
    // The angle is brought into the range of one positive turn: -90 degrees becomes 270.
    EXPECT_DOUBLE_EQ(h->GetAngle(), 1.5 * kGePi);
    EXPECT_GE(h->GetDashCount(), 3);
    EXPECT_TRUE(h->SetPattern(nullptr, u"solid", 1.0, 0));
    EXPECT_TRUE(h->IsSolid());
    // A named pattern from a file that cannot be read is refused. Whatever LoadPattern answers
    // below, the hatch must stay solid.
    EXPECT_FALSE(h->SetPattern(u"/nonexistent/file.pat", u"X", 1.0, 0));
    EXPECT_TRUE(h->LoadPattern(u"/nonexistent/file.pat", u"", false));
    EXPECT_FALSE(h->LoadPattern(u"/nonexistent/file.pat", u"X", true));
    EXPECT_TRUE(h->IsSolid());
}

namespace {

using DashList = std::vector<std::array<double, 4>>;

// Copies the dashes in list order, so comparing two lists also compares the order in which they
// were laid.
DashList Dashes(const DrDbHatch& h) {
    DashList out;
    for (const DrHatchDash* d = h.GetFirstDash(); d; d = d->Next()) out.push_back({d->sx, d->sy, d->ex, d->ey});
    return out;
}

// What a generation of h's values lays in a drawing of its own.
struct FreshHatch {
    explicit FreshHatch(DrDbHatch& h) {
        // Sets up the second drawing before the clone goes into its model space. Regen then has to
        // lay the dashes of the clone there, and their number does not add to those of the drawing
        // under test.
        other.Reset();
        hatch = static_cast<DrDbHatch*>(h.CloneInto(other.GetModelSpace()));
        hatch->Regen();
    }
    DrDrawing other;
    DrDbHatch* hatch = nullptr;
};

void ExpectLaidAfresh(DrDbHatch& h, const char* what) {
    SCOPED_TRACE(what);
    FreshHatch fresh(h);
    EXPECT_EQ(h.IsTooDense(), fresh.hatch->IsTooDense());
    EXPECT_EQ(h.GetDashCount(), fresh.hatch->GetDashCount());
    // Compared without a tolerance: a regeneration must give the very same doubles as a first
    // generation.
    EXPECT_EQ(Dashes(h), Dashes(*fresh.hatch));
}

}  // namespace

// A regeneration keeps the dashes of a hatch whose values are those they
// were laid for, and lays them again when anything they depend on changed.
TEST_F(HatchEntityTest, RegenerationLaysDashesAgainOnlyWhenTheirValuesChanged) {
    DrDbHatch* h = PlainSquareHatch(block, u"0, 0,0, 0,1, 0.5,-0.5");
    const int count = h->GetDashCount();
    ASSERT_GT(count, 50);
    const DrHatchDash* first = h->GetFirstDash();
    EXPECT_GE(h->Regen(), 0.0);
    // The same address shows that the dashes were kept. Equal counts alone would also fit dashes
    // laid again.
    EXPECT_EQ(h->GetFirstDash(), first);
    EXPECT_EQ(h->GetDashCount(), count);
    ExpectLaidAfresh(*h, "unchanged");

    // Taken before the changes, so that "points put back" can undo the move made just ahead of it.
    std::vector<uint8_t> snapshot(size_t(h->GetGeometrySize()));
    h->GetGeometry(snapshot.data());
    // The changes run in this order on the same hatch and build on each other. "Solid and back"
    // ends with the pattern it began with, so only the loss of the dashes in between calls for
    // laying them again. "Dashes added" puts in dashes that no pattern line made; the next Regen
    // has to remove them.
    const struct {
        const char* what;
        void (*change)(DrDbHatch&, const std::vector<uint8_t>&);
    } changes[] = {
        {"scale", [](DrDbHatch& x, const std::vector<uint8_t>&) { x.SetScale(2.0); }},
        {"angle", [](DrDbHatch& x, const std::vector<uint8_t>&) { x.SetAngle(0.3); }},
        {"pattern", [](DrDbHatch& x, const std::vector<uint8_t>&) { x.ParsePattern(u"90, 0,0, 0,1, 0.25,-0.25"); }},
        {"moved", [](DrDbHatch& x, const std::vector<uint8_t>&) { x.Move(0.3, 0.1); }},
        {"points put back", [](DrDbHatch& x, const std::vector<uint8_t>& s) { x.SetGeometry(s.data()); }},
        {"solid and back", [](DrDbHatch& x, const std::vector<uint8_t>&) {
             x.SetSolid();
             x.ParsePattern(u"90, 0,0, 0,1, 0.25,-0.25");
         }},
        {"dashes added", [](DrDbHatch& x, const std::vector<uint8_t>&) {
             const double e[] = {1.0};
             x.AddDashes({0, 0}, {3, 0}, e, 1, 0.5);
         }},
    };
    for (const auto& c : changes) {
        c.change(*h, snapshot);
        h->Regen();
        ExpectLaidAfresh(*h, c.what);
    }
    h->SetSolid();
    h->Regen();
    EXPECT_EQ(h->GetFirstDash(), nullptr);
}

// The room a regeneration has decides as it would for a fresh generation,
// also where the estimate of a dashed line and not the dashes it lays ask
// for more: a square of 100 with a hole of 81 is estimated at 181 dashes
// (room for 91 needed) and lays far fewer.
TEST_F(HatchEntityTest, RegenerationWithLessRoomAnswersAsAFreshGeneration) {
    // The hole leaves a frame 0.5 wide. Both loops run counter-clockwise, so their areas add to
    // 100 + 81 = 181 in the estimate, although the frame itself covers 19.
    DrDbHatch* h = AddHatch(block);
    h->BeginBoundary();
    for (CGePoint q : {CGePoint{0, 0}, CGePoint{10, 0}, CGePoint{10, 10}, CGePoint{0, 10}}) h->AddBoundaryPoint(q);
    h->EndBoundaryLoop();
    for (CGePoint q : {CGePoint{0.5, 0.5}, CGePoint{9.5, 0.5}, CGePoint{9.5, 9.5}, CGePoint{0.5, 9.5}})
        h->AddBoundaryPoint(q);
    h->EndBoundaryLoop();
    h->EndBoundary();
    ASSERT_TRUE(h->ParsePattern(u"0, 0,0, 0,1, 0.5,-0.5"));
    h->Regen();
    const uint64_t count = uint64_t(h->GetDashCount());
    ASSERT_GT(count, 3u);
    // Below 80, so that the limits count and count - 1 fall under the 91 needed: there the dashes
    // actually laid would fit, or nearly, but the estimate still refuses them.
    ASSERT_LT(count, 80u);
    const uint64_t before = GetHatchDrawingDashes();
    // Goes down across the border between 91 and 90 and up again, so the hatch has to drop its
    // dashes and later lay them anew. The limit in force at the start must itself be at least 91
    // for the check on density to hold.
    for (uint64_t limit : {before, uint64_t(91), uint64_t(90), uint64_t(91), count, count - 1, before}) {
        SetHatchDrawingDashes(limit);
        h->Regen();
        ExpectLaidAfresh(*h, ("room " + std::to_string(limit)).c_str());
        EXPECT_EQ(h->IsTooDense(), limit < 91);
    }
    // The limit applies beyond this hatch, to the fresh clones as well, so it is set back for the
    // tests that follow.
    SetHatchDrawingDashes(before);
}
