/*
 * Checks a shape entity that is built from copies of lines, arcs, rectangles and circles and joins
 * them into paths. The fixture keeps the originals in a block of their own, and Take hands each
 * one to the shape. Regen then chains the members into paths and sets the extents, and Draw
 * tessellates the result into a buffer whose part kinds and sizes the tests compare. Further tests
 * cover rotation by grip, explosion, the stored record and property texts, and a last one checks
 * that the shape classes register their creators.
 */
#include <cmath>
#include <vector>

#include "ShapesTestSupport.h"
#include "database/entity/CDispBuffer.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "entities/basic/DrDbLine.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/shapes/DrDbBezier.h"
#include "entities/shapes/DrDbRect.h"
#include "entities/shapes/DrDbShape.h"

namespace {

class ShapeTest : public ShapesFixture {
protected:
    void SetUp() override {
        ShapesFixture::SetUp();
        shape = new DrDbShape(block.get(), 0);
        block->AppendEntity(shape);
    }
    // Sources live in a block of their own; the shape takes copies.
    DrDbLine* Line(CGePoint a, CGePoint b) {
        auto* line = new DrDbLine(sources.get(), 0);
        sources->AppendEntity(line);
        line->SetStart(a);
        line->SetEnd(b);
        line->Regen();
        return line;
    }
    // Returns the shape's own copy, or null when the type is not accepted. Flags meant for a
    // member must be set on this copy, not on the source.
    DrDbEntity* Take(DrDbEntity* e) { return shape->AddEntityCopy(e); }
    // Starts the buffer afresh on each call and returns a reference to the one shared buffer, so a
    // second Draw replaces what an earlier reference showed.
    CDispBuffer& Draw() {
        buffer.Init();
        shape->Tessellate(buffer);
        return buffer;
    }

    // The drawing comes from the base fixture, which is constructed before this member and
    // destroyed after it.
    std::unique_ptr<DrDbBlock> sources = std::make_unique<DrDbBlock>(&drawing, kBlockOrdinary);
    DrDbShape* shape = nullptr;
    CDispBuffer buffer;
};

TEST_F(ShapeTest, FourLinesFormOneClosedFilledPath) {
    const CGePoint c[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The index wraps at 4, so the last line runs from (0, 10) back to (0, 0) and closes the path.
    for (int i = 0; i < 4; ++i) ASSERT_NE(Take(Line(c[i], c[(i + 1) % 4])), nullptr);
    EXPECT_EQ(shape->GetMemberCount(), 4);
    EXPECT_EQ(sources->CountEntities(), 4);  // the sources stay where they are
    shape->SetFlag(kEntFlagFilled, true);
    shape->SetWidthRaw(0);
    shape->Regen();
    EXPECT_EQ(shape->GetPathCount(), 1);
    EXPECT_TRUE(shape->GetAllClosed());
    EXPECT_TRUE(shape->HasFlag(kEntFlagClosed));
    CDispBuffer& b = Draw();
    ASSERT_EQ(b.m_partCount, 1);
    EXPECT_EQ(b.m_partKinds[0], 7);
    EXPECT_EQ(b.m_partSizes[0], 5u);  // the closing point repeats the first
    EXPECT_EQ(shape->GetExtents().xmax, 10.0);
}

TEST_F(ShapeTest, ABackwardsLineIsReversedIntoTheChain) {
    Take(Line({0, 0}, {5, 0}));
    // This line ends where the first one ends, so it can join only when turned round. The path is
    // then (0, 0), (5, 0), (5, 5).
    Take(Line({5, 5}, {5, 0}));
    shape->SetFlag(kEntFlagFilled, true);
    shape->Regen();
    EXPECT_EQ(shape->GetPathCount(), 1);
    EXPECT_FALSE(shape->GetAllClosed());
    CDispBuffer& b = Draw();
    ASSERT_EQ(b.m_partCount, 1);
    // The path is open, so it is drawn with kind 0 although the shape is flagged as filled.
    EXPECT_EQ(b.m_partKinds[0], 0);
    ASSERT_EQ(b.m_partSizes[0], 3u);
    EXPECT_EQ(b.m_points[2].y, 5.0);
}

TEST_F(ShapeTest, JoinTolerance) {
    // The two gaps lie just either side of 0.001, so the first still joins the lines and the
    // second leaves two paths.
    const struct { double gap; int paths; } cases[] = {{0.0009, 1}, {0.0011, 2}};
    for (const auto& c : cases) {
        // Members of the previous case would otherwise join in and change the count.
        shape->GetMembers().RemoveAll();
        Take(Line({0, 0}, {5, 0}));
        Take(Line({5 + c.gap, 0}, {5, 5}));
        shape->Regen();
        EXPECT_EQ(shape->GetPathCount(), c.paths) << c.gap;
    }
}

TEST_F(ShapeTest, LinesAndAnArcCloseOnePath) {
    // Three lines run from (-5, 0) round below to (5, 0), and the half circle leads from there
    // over (0, 5) back to the start, which puts the top at 5.
    Take(Line({-5, 0}, {-5, -5}));
    Take(Line({-5, -5}, {5, -5}));
    Take(Line({5, -5}, {5, 0}));
    auto* arc = new DrDbArc(sources.get(), 0);
    sources->AppendEntity(arc);
    arc->SetCenter({0, 0});
    arc->SetRadius(5);
    arc->SetStartAngle(0);
    arc->SetArcAngle(kGePi);
    arc->Regen();
    ASSERT_NE(Take(arc), nullptr);
    shape->Regen();
    EXPECT_EQ(shape->GetPathCount(), 1);
    EXPECT_TRUE(shape->GetAllClosed());
    EXPECT_NEAR(shape->GetExtents().ymax, 5.0, 1e-9);
}

// Both outlines are closed, and the circle of radius 2 lies inside the 20 by 10 rectangle. The two
// parts of the filled area get kinds 3 and 5, not 7 as a single outline does.
TEST_F(ShapeTest, RectangleWithACircleInsideFillsWithAHole) {
    auto* rect = new DrDbRect(sources.get(), 0);
    sources->AppendEntity(rect);
    rect->SetParams({0, 0}, 20, 10, 0, 0, false, false);
    auto* circle = new DrDbCircle(sources.get(), 0);
    sources->AppendEntity(circle);
    circle->SetCenter({0, 0});
    circle->SetRadius(2);
    ASSERT_NE(Take(rect), nullptr);
    ASSERT_NE(Take(circle), nullptr);
    shape->SetFlag(kEntFlagFilled, true);
    shape->SetWidthRaw(0);
    CDispBuffer& b = Draw();
    ASSERT_EQ(b.m_partCount, 2);
    EXPECT_EQ(b.m_partKinds[0], 3);
    EXPECT_EQ(b.m_partKinds[1], 5);
    shape->SetWidthRaw(30);
    // Cleared so that parts 0 and 1 come from the second drawing. A width of 30 adds 8 to both
    // kinds.
    b.Clear();
    shape->Tessellate(b);
    EXPECT_EQ(b.m_partKinds[0], 11);
    EXPECT_EQ(b.m_partKinds[1], 13);
}

// The left-out members lie far to either side, so if one were counted, the extents would leave the
// range 0 to 1.
TEST_F(ShapeTest, HiddenAndErasedMembersAreLeftOut) {
    Take(Line({0, 0}, {1, 0}));
    DrDbEntity* far = Take(Line({100, 100}, {101, 100}));
    DrDbEntity* gone = Take(Line({-50, -50}, {-51, -50}));
    far->SetFlag(kEntFlagHidden, true);
    gone->SetFlag(kEntFlagErased, true);
    shape->Regen();
    EXPECT_EQ(shape->GetPathCount(), 1);
    EXPECT_EQ(shape->GetExtents().xmax, 1.0);
    EXPECT_EQ(shape->GetExtents().xmin, 0.0);
}

TEST_F(ShapeTest, OnlyMemberTypesAreTaken) {
    auto* curve = new DrDbBezier(sources.get(), 0);
    sources->AppendEntity(curve);
    EXPECT_EQ(Take(curve), nullptr);
    EXPECT_EQ(shape->GetMemberCount(), 0);
    for (int t : {101, 102, 103, 104, 109, 118}) EXPECT_TRUE(DrDbShape::IsMemberType(t)) << t;
    for (int t : {105, 107, 110, 127, 160, 306}) EXPECT_FALSE(DrDbShape::IsMemberType(t)) << t;
}

// The extents are 4 wide, so the base point is at x 2, and the direction point starts 100 to its
// right. Dragging grip 1 straight up turns the shape by a quarter, which makes the width the old
// height of 2.
TEST_F(ShapeTest, RotatingAboutTheBasePointKeepsIt) {
    Take(Line({0, 0}, {4, 0}));
    Take(Line({4, 0}, {4, 2}));
    shape->Regen();
    shape->InitBasePoint();
    const CGePoint base = shape->GetBasePoint();
    EXPECT_EQ(base.x, 2.0);
    EXPECT_EQ(shape->GetDirectionPoint().x, 102.0);
    ASSERT_TRUE(shape->MoveGrip(1, {base.x, base.y + 10}, 0));
    EXPECT_EQ(shape->GetBasePoint().x, base.x);
    EXPECT_EQ(shape->GetBasePoint().y, base.y);
    // The drag went just 10 up, yet the direction point keeps its distance of 100; the grip gives
    // the angle alone.
    EXPECT_NEAR(shape->GetDirectionPoint().y, base.y + 100, 1e-9);
    shape->Regen();
    EXPECT_NEAR(shape->GetExtents().xmax - shape->GetExtents().xmin, 2.0, 1e-9);
}

// The shape itself is in the count taken before, and it keeps its two members, so the block grows
// by exactly two. A shape without members refuses to explode.
TEST_F(ShapeTest, ExplodeCopiesTheMembersIntoTheBlock) {
    Take(Line({0, 0}, {4, 0}));
    Take(Line({4, 0}, {4, 2}));
    const int before = block->CountEntities();
    ASSERT_TRUE(shape->Explode());
    EXPECT_EQ(block->CountEntities(), before + 2);
    EXPECT_EQ(shape->GetMemberCount(), 2);
    DrDbShape empty(block.get(), 0);
    EXPECT_FALSE(empty.Explode());
}

TEST_F(ShapeTest, RecordReadsMembersAndRefusesOtherTypes) {
    // Reading creates members from their type codes, so the line class has to be registered first.
    // The last line of the test removes it again.
    DrDbLine::Register();
    Take(Line({0, 0}, {4, 0}));
    Take(Line({4, 0}, {4, 2}));
    shape->Regen();
    shape->InitBasePoint();
    auto bytes = ShapesWrite([&](CWvStream& s) { shape->WriteToStream(s); });
    {
        DrDbShape back(block.get(), 0);
        CWvStream s;
        s.OpenMemory(bytes.data(), bytes.size());
        s.m_fileVersion = 157;
        ASSERT_TRUE(back.ReadFromStream(s));
        EXPECT_EQ(back.GetMemberCount(), 2);
        EXPECT_EQ(back.GetBasePoint().x, 2.0);
        // Paths are worked out by Regen, so the count is checked after it.
        back.Regen();
        EXPECT_EQ(back.GetPathCount(), 1);
    }
    // The first member's type code follows the common record and the count.
    const size_t common = ShapesWrite([&](CWvStream& s) { shape->WriteBase(s); }).size();
    // The member count takes four bytes. Type 110 is one that IsMemberType refuses, so the whole
    // read fails.
    bytes[common + 4] = 110;
    DrDbShape bad(block.get(), 0);
    CWvStream s;
    s.OpenMemory(bytes.data(), bytes.size());
    s.m_fileVersion = 157;
    EXPECT_FALSE(bad.ReadFromStream(s));
    RegisterEntityClass(kEntLine, nullptr);
}

TEST_F(ShapeTest, PropertyTexts) {
    DrPropValue pv;
    Take(Line({0, 0}, {4, 0}));
    shape->Regen();
    char16_t text[64];
    ASSERT_TRUE(shape->GetPropText(6341, text, 64));
    EXPECT_EQ(std::u16string(text), u"1");
    shape->SetXDataText(u"tag");
    ASSERT_TRUE(shape->GetPropText(5045, text, 64));
    EXPECT_EQ(std::u16string(text), u"tag");
    // With the data of the same tag replaced by this block, the property is still handled but its
    // text is empty.
    shape->AllocXData(kXDataTagText, 0, 1200);
    ASSERT_TRUE(shape->GetPropText(5045, text, 64));
    EXPECT_EQ(std::u16string(text), u"");
    ASSERT_TRUE(shape->GetPropValue(6341, pv));
    EXPECT_EQ(pv.intValue, 1);
}
}  // namespace

#include "entities/shapes/ShapeEntities.h"
#include "geometry/GeAngle.h"

namespace {
TEST(ShapeEntitiesTest, RegistrationCoversTheFiveClasses) {
    RegisterShapeEntities();
    DrDrawing drawing;
    DrDbBlock block(&drawing, kBlockModel);
    for (int16_t type : {kEntRectangle, kEntBezier, kEntPoint, kEntShape, kEntMline}) {
        DrEntityCreator create = FindEntityClass(type);
        ASSERT_NE(create, nullptr) << type;
        // The entity is not added to the block, so the test owns it and deletes it here.
        std::unique_ptr<DrDbEntity> e(create(&block));
        EXPECT_EQ(e->GetType(), type);
        // Takes the creator out again, so that later tests do not find it registered.
        RegisterEntityClass(type, nullptr);
    }
}
}  // namespace
