// A block's change log: what it hears of its block's entities, in order,
// their ends, its limit, and a block or a log that goes first.
#include <cstdint>
#include <memory>
#include <vector>

#include "EntityTestSupport.h"
#include "database/entity/DrEntityChangeLog.h"

namespace {

using Notes = std::vector<uintptr_t>;

uintptr_t Changed(const DrDbEntity* e) { return reinterpret_cast<uintptr_t>(e); }
uintptr_t Ended(const DrDbEntity* e) { return reinterpret_cast<uintptr_t>(e) | DrEntityChangeLog::kEnded; }

struct ChangeLogTest : DrawingFixture {
    DrDbBlock* watched = NewBlock(drawing, kBlockOrdinary, u"WATCHED");
    DrDbBlock* other = NewBlock(drawing, kBlockOrdinary, u"OTHER");
};

}  // namespace

TEST_F(ChangeLogTest, ALogHearsItsBlocksEntitiesInOrderAndTheirEnds) {
    TestEntity* a = static_cast<TestEntity*>(watched->AppendEntity(new TestEntity(watched)));
    TestEntity* b = static_cast<TestEntity*>(watched->AppendEntity(new TestEntity(watched)));
    TestEntity* elsewhere = static_cast<TestEntity*>(other->AppendEntity(new TestEntity(other)));
    DrEntityChangeLog log;
    log.Watch(watched);
    EXPECT_EQ(log.Block(), watched);
    EXPECT_TRUE(log.Empty());

    a->SetColor(0x0000FF);
    a->SetFlag(kEntFlagSelected, true);  // one note for the same entity twice
    elsewhere->SetColor(0x00FF00);       // another block's: not heard
    b->SetErased(true);
    a->SetWidthRaw(3);
    TestEntity* c = static_cast<TestEntity*>(watched->AppendEntity(new TestEntity(watched)));
    watched->GetEntityList().Delete(b);
    EXPECT_EQ(log.Notes(), (Notes{Changed(a), Changed(b), Changed(a), Changed(c), Ended(b)}));
    EXPECT_FALSE(log.Overflowed());

    // An entity moved to another block is noted to both.
    DrEntityChangeLog otherLog;
    otherLog.Watch(other);
    log.Clear();
    c->SetBlock(other);
    EXPECT_EQ(log.Notes(), Notes{Changed(c)});
    EXPECT_EQ(otherLog.Notes(), Notes{Changed(c)});
    c->SetBlock(watched);
}

TEST_F(ChangeLogTest, PastItsLimitALogKeepsOnlyThatItOverflowed) {
    std::vector<DrDbEntity*> entities;
    for (int i = 0; i < 4; ++i) entities.push_back(watched->AppendEntity(new TestEntity(watched)));
    DrEntityChangeLog log;
    log.Watch(watched);
    log.SetLimit(3);
    // Another log of the block, and one of another block, hear on while the
    // first is overflowed.
    DrEntityChangeLog wide;
    wide.Watch(watched);
    DrDbEntity* outside = other->AppendEntity(new TestEntity(other));
    DrDbEntity* outside2 = other->AppendEntity(new TestEntity(other));
    DrEntityChangeLog elsewhere;
    elsewhere.Watch(other);
    for (int i = 0; i < 3; ++i) entities[size_t(i)]->SetColor(i);
    EXPECT_FALSE(log.Overflowed());
    EXPECT_EQ(log.Notes().size(), 3u);
    entities[3]->SetColor(5);
    EXPECT_TRUE(log.Overflowed());
    EXPECT_TRUE(log.Notes().empty());
    EXPECT_FALSE(log.Empty());
    entities[0]->SetColor(9);
    outside->SetColor(9);
    EXPECT_TRUE(log.Notes().empty());
    EXPECT_EQ(wide.Notes().size(), 5u);
    EXPECT_EQ(elsewhere.Notes(), Notes{Changed(outside)});

    // Every log overflowed: the changes go unheard until one is cleared.
    wide.SetLimit(5);
    elsewhere.SetLimit(1);
    entities[2]->SetColor(4);
    outside2->SetColor(4);
    EXPECT_TRUE(wide.Overflowed() && elsewhere.Overflowed());
    entities[3]->SetColor(6);
    log.Clear();
    EXPECT_TRUE(log.Empty());
    entities[1]->SetColor(7);
    EXPECT_EQ(log.Notes(), Notes{Changed(entities[1])});
    EXPECT_TRUE(wide.Notes().empty());
    // A log that watches another block takes notes there at once.
    elsewhere.Watch(watched);
    entities[0]->SetColor(1);
    EXPECT_EQ(elsewhere.Notes(), Notes{Changed(entities[0])});
}

TEST_F(ChangeLogTest, ABlockOrALogMayGoFirst) {
    // The block goes first: its entities' ends are not written to the log,
    // which watches nothing from then on.
    auto block = std::make_unique<DrDbBlock>(&drawing, kBlockOrdinary);
    block->AppendEntity(new TestEntity(block.get()));
    DrEntityChangeLog log;
    log.Watch(block.get());
    block.reset();
    EXPECT_EQ(log.Block(), nullptr);
    EXPECT_TRUE(log.Empty());

    // The log goes first: the block's entities change and end unheard.
    auto kept = std::make_unique<DrDbBlock>(&drawing, kBlockOrdinary);
    DrDbEntity* e = kept->AppendEntity(new TestEntity(kept.get()));
    {
        DrEntityChangeLog gone;
        gone.Watch(kept.get());
        DrEntityChangeLog watching;
        watching.Watch(kept.get());
        watching.Watch(nullptr);
        EXPECT_EQ(kept->GetChangeLogs().size(), 1u);
    }
    EXPECT_TRUE(kept->GetChangeLogs().empty());
    e->SetColor(3);
    kept.reset();
}
