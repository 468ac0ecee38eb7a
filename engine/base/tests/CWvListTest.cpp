/*
 * Drives the doubly linked list CWvList through insertion, deletion, lookup, moves, swaps,
 * rotation and sorting, with one short test for CSimList at the end. ListOf builds a list of
 * numbered items that share one destruction counter, and Ids turns a list back into a vector of
 * ids while checking its backward links. An order assertion made through Ids therefore tests the
 * links in both directions. Many steps also pin which item is current afterwards, because that is
 * a side effect callers can see. The steps of a test build on each other, so an expected order
 * holds only after the calls above it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/CWvList.h"

namespace {

// An item that counts its destructions and carries a sort key.
struct Item : CWvObject {
    Item(uint64_t id, int key = 0, int* deaths = nullptr)
        : CWvObject(id, 0, 0), key(key), deaths(deaths) {}
    // Overrides a virtual base destructor, so a list that deletes through a CWvObject pointer
    // still gets here and is counted.
    ~Item() override {
        if (deaths) ++*deaths;
    }
    int key;
    // Borrowed, may be null. The counter has to outlive the item, since the destructor writes to
    // it.
    int* deaths;
};

// Lists the ids from head to tail. The second walk starts at the tail and inserts at the front, so
// 1, 2, 3 is collected as 3, then 2 3, then 1 2 3, and must equal the forward result. A mismatch
// is a non-fatal failure, and the caller still gets the forward ids.
std::vector<uint64_t> Ids(const CWvList& list) {
    std::vector<uint64_t> ids;
    for (CWvObject* o = list.GetHead(); o; o = o->m_next) ids.push_back(o->m_id);
    // The backward links must mirror the forward ones.
    std::vector<uint64_t> back;
    for (CWvObject* o = list.GetTail(); o; o = o->m_prev) back.insert(back.begin(), o->m_id);
    EXPECT_EQ(ids, back);
    return ids;
}

// Keeps the items by creation order, whatever happens to the list: l[3] is the fourth item made
// even after it has moved to the head. An entry dangles once its item is deleted, so a test must
// not use it after that.
struct ListOf {
    explicit ListOf(std::initializer_list<uint64_t> ids) {
        for (uint64_t id : ids) items.push_back(static_cast<Item*>(list.Add(new Item(id, 0, &deaths))));
    }
    Item* operator[](size_t i) { return items[i]; }
    // Declared before the list because members are destroyed in reverse order: an item destroyed
    // along with the list can still write here.
    int deaths = 0;
    CWvList list;
    std::vector<Item*> items;
};

using Ids_t = std::vector<uint64_t>;

TEST(CWvList, InsertionsSetCurrentAndKeepLinks) {
    CWvList list;
    Item* a = new Item(1);
    Item* b = new Item(2);
    Item* c = new Item(3);
    Item* d = new Item(4);
    // The list grows as 2, then 1 2, then 1 2 4, then 1 2 3 4, so both ends and a middle position
    // are linked once.
    list.Add(b);
    list.AddHead(a);
    EXPECT_EQ(list.GetCurrent(), a);
    list.InsertAfter(b, d);   // after the tail: append
    list.InsertBefore(d, c);
    EXPECT_EQ(list.GetCurrent(), c);
    EXPECT_EQ(Ids(list), (Ids_t{1, 2, 3, 4}));
    Item* e = new Item(5);
    list.InsertAfter(nullptr, e);  // null reference: at the head
    Item* f = new Item(6);
    list.InsertBefore(nullptr, f); // null reference: at the tail
    EXPECT_EQ(Ids(list), (Ids_t{5, 1, 2, 3, 4, 6}));
    EXPECT_EQ(list.GetCount(), 6);
}

TEST(CWvList, DeleteDestroysAndMovesCurrent) {
    ListOf l{1, 2, 3};
    EXPECT_TRUE(l.list.Delete(l[1]));
    EXPECT_EQ(l.deaths, 1);
    EXPECT_EQ(l.list.GetCurrent(), l[2]);          // the successor
    EXPECT_TRUE(l.list.Delete(l[2]));
    EXPECT_EQ(l.list.GetCurrent(), l[0]);          // no successor: predecessor
    // Lives on the stack and was never added. Delete must refuse it without destroying it, yet the
    // failed call still clears the current item although id 1 remains in the list.
    Item stranger(9);
    EXPECT_FALSE(l.list.Delete(&stranger));
    EXPECT_EQ(l.list.GetCurrent(), nullptr);
    EXPECT_EQ(Ids(l.list), (Ids_t{1}));
    EXPECT_TRUE(l.list.Delete(l[0]));
    EXPECT_EQ(l.list.GetHead(), nullptr);
    EXPECT_EQ(l.list.GetTail(), nullptr);
    EXPECT_EQ(l.list.GetCurrent(), nullptr);
}

TEST(CWvList, DeleteByIdAndZeroIds) {
    ListOf l{7, 0, 7, 3, 0};
    // Each match goes, not just the first: 7 0 7 3 0 becomes 0 3 0 and the result is the number
    // deleted. The two zero ids then go the same way, which makes four deaths in total.
    EXPECT_EQ(l.list.DeleteById(7), 2);
    EXPECT_EQ(l.list.GetCurrent(), l.list.GetHead());
    EXPECT_EQ(l.list.DeleteZeroIds(), 2);
    EXPECT_EQ(Ids(l.list), (Ids_t{3}));
    EXPECT_EQ(l.deaths, 4);
}

TEST(CWvList, DeleteHeadTailRemoveAllDetachAll) {
    ListOf l{1, 2, 3, 4};
    // The head is current when it is deleted, so its successor takes over. Below, the current item
    // is 3 while the tail 4 is deleted, and it stays current.
    l.list.SetCurrent(l[0]);
    EXPECT_TRUE(l.list.DeleteHead());
    EXPECT_EQ(l.list.GetCurrent(), l[1]);
    l.list.SetCurrent(l[2]);
    EXPECT_TRUE(l.list.DeleteTail());
    EXPECT_EQ(l.list.GetCurrent(), l[2]);
    EXPECT_EQ(Ids(l.list), (Ids_t{2, 3}));
    l.list.RemoveAll();
    // One death from the head, one from the tail and two from RemoveAll. On the emptied list the
    // end deletions report false.
    EXPECT_EQ(l.deaths, 4);
    EXPECT_FALSE(l.list.DeleteHead());
    EXPECT_FALSE(l.list.DeleteTail());

    int deaths = 0;
    // These items are on the stack, so the list must let go of them before it is destroyed. The
    // counter is declared first because both destructors write to it when the test ends.
    Item a(1, 0, &deaths), b(2, 0, &deaths);
    {
        CWvList borrowed;
        borrowed.Add(&a);
        borrowed.Add(&b);
        borrowed.DetachAll();
        EXPECT_EQ(a.m_next, nullptr);
        EXPECT_EQ(b.m_prev, nullptr);
    }
    EXPECT_EQ(deaths, 0);
}

TEST(CWvList, LookupsAndUnsignedMaxId) {
    CWvList empty;
    EXPECT_EQ(empty.GetMaxId(), 0u);
    // The middle id has its top bit set. Compared as signed it would be negative and lose to 9, so
    // this value shows that the comparison is unsigned.
    ListOf l{5, 0x8000000000000001ull, 9};
    EXPECT_EQ(l.list.GetMaxId(), 0x8000000000000001ull);
    EXPECT_EQ(l.list.FindById(9), l[2]);
    EXPECT_EQ(l.list.FindById(4), nullptr);
    EXPECT_TRUE(l.list.Contains(l[1]));
}

TEST(CWvList, Moves) {
    ListOf l{1, 2, 3, 4, 5};
    EXPECT_FALSE(l.list.MoveToHead(nullptr));
    // An item that is already first still counts as success here, whereas MoveBefore and MoveAfter
    // return false when the item is already in place.
    EXPECT_TRUE(l.list.MoveToHead(l[0]));          // already first
    EXPECT_TRUE(l.list.MoveToHead(l[3]));
    EXPECT_EQ(Ids(l.list), (Ids_t{4, 1, 2, 3, 5}));
    EXPECT_TRUE(l.list.MoveToTail(l[3]));
    EXPECT_EQ(Ids(l.list), (Ids_t{1, 2, 3, 5, 4}));
    EXPECT_FALSE(l.list.MoveBefore(l[1], l[2]));   // already directly before
    EXPECT_FALSE(l.list.MoveBefore(l[1], l[1]));
    // Id 5 goes before id 2, and the moved item becomes current.
    EXPECT_TRUE(l.list.MoveBefore(l[4], l[1]));
    EXPECT_EQ(Ids(l.list), (Ids_t{1, 5, 2, 3, 4}));
    EXPECT_EQ(l.list.GetCurrent(), l[4]);
    EXPECT_TRUE(l.list.MoveBefore(l[3], l[0]));    // before the head
    EXPECT_EQ(Ids(l.list), (Ids_t{4, 1, 5, 2, 3}));
    EXPECT_FALSE(l.list.MoveAfter(l[4], l[0]));    // already directly after
    EXPECT_TRUE(l.list.MoveAfter(l[3], l[2]));     // after the tail
    EXPECT_EQ(Ids(l.list), (Ids_t{1, 5, 2, 3, 4}));
    EXPECT_TRUE(l.list.MoveAfter(l[0], l[1]));
    EXPECT_EQ(Ids(l.list), (Ids_t{5, 2, 1, 3, 4}));
    // MoveBack shifts an item one place towards the head. Id 5 is the head and stays; id 1 then
    // passes id 2, turning 5 2 1 3 4 into 5 1 2 3 4.
    l.list.MoveBack(l[4]);                          // first: nothing
    l.list.MoveBack(l[0]);
    EXPECT_EQ(Ids(l.list), (Ids_t{5, 1, 2, 3, 4}));
}

TEST(CWvList, SwapAdjacentAndDistant) {
    ListOf l{1, 2, 3, 4, 5};
    // Neighbours are the delicate case, because each one's link points at the other. The first
    // call names the earlier item first and the next call names the later one first, so both
    // argument orders are covered.
    EXPECT_TRUE(l.list.Swap(l[0], l[1]));
    EXPECT_EQ(Ids(l.list), (Ids_t{2, 1, 3, 4, 5}));
    EXPECT_TRUE(l.list.Swap(l[4], l[3]));
    EXPECT_EQ(Ids(l.list), (Ids_t{2, 1, 3, 5, 4}));
    EXPECT_TRUE(l.list.Swap(l[1], l[3]));          // head with tail
    EXPECT_EQ(Ids(l.list), (Ids_t{4, 1, 3, 5, 2}));
    // Ids 1 and 5 have only id 3 between them, so that one item needs both of its links changed.
    // Afterwards the head is current, although neither swapped item is the head.
    EXPECT_TRUE(l.list.Swap(l[0], l[4]));
    EXPECT_EQ(Ids(l.list), (Ids_t{4, 5, 3, 1, 2}));
    EXPECT_EQ(l.list.GetCurrent(), l.list.GetHead());
    Item stranger(9);
    EXPECT_FALSE(l.list.Swap(l[0], &stranger));
}

TEST(CWvList, ReverseRotateAndRunMove) {
    ListOf l{1, 2, 3, 4};
    l.list.Reverse();
    EXPECT_EQ(Ids(l.list), (Ids_t{4, 3, 2, 1}));
    EXPECT_EQ(l.list.GetCurrent(), l[3]);
    l.list.SetCurrent(l[2]);
    l.list.RotateHeadToTail();
    EXPECT_EQ(Ids(l.list), (Ids_t{3, 2, 1, 4}));
    EXPECT_EQ(l.list.GetCurrent(), l[2]);          // a middle item stays current
    l.list.SetCurrent(l[2]);                        // now the head
    l.list.RotateHeadToTail();
    EXPECT_EQ(Ids(l.list), (Ids_t{2, 1, 4, 3}));
    EXPECT_EQ(l.list.GetCurrent(), l[1]);          // was the old head: the new head

    // With no current item, rotation makes the new head current.
    ListOf two{1, 2};
    two.list.SetCurrent(nullptr);
    two.list.RotateHeadToTail();
    EXPECT_EQ(Ids(two.list), (Ids_t{2, 1}));
    EXPECT_EQ(two.list.GetCurrent(), two[1]);

    ListOf r{1, 2, 3, 4, 5, 6};
    // The run reaches from the given item to the tail: 5 6 moves behind 2, and 4 becomes the tail.
    // A run cannot be placed after its own first item, which the last call checks.
    EXPECT_TRUE(r.list.MoveRunAfter(r[4], r[1]));
    EXPECT_EQ(Ids(r.list), (Ids_t{1, 2, 5, 6, 3, 4}));
    EXPECT_EQ(r.list.GetTail(), r[3]);
    EXPECT_TRUE(r.list.MoveRunAfter(r[4], r[1]));  // already follows target
    EXPECT_EQ(Ids(r.list), (Ids_t{1, 2, 5, 6, 3, 4}));
    EXPECT_FALSE(r.list.MoveRunAfter(r[2], r[2]));
}

TEST(CWvList, SortIsStable) {
    CWvList list;
    // (id, key): equal keys must keep their id order.
    const std::vector<std::pair<uint64_t, int>> input{
        {1, 3}, {2, 1}, {3, 3}, {4, 0}, {5, 1}, {6, 2}, {7, 0}};
    for (auto [id, key] : input) list.Add(new Item(id, key));
    // A positive result puts a behind b. Subtraction cannot overflow here because the keys are
    // between 0 and 3.
    auto byKey = [](CWvObject* a, CWvObject* b) {
        return static_cast<Item*>(a)->key - static_cast<Item*>(b)->key;
    };
    list.Sort(byKey);
    EXPECT_EQ(Ids(list), (Ids_t{4, 7, 2, 5, 6, 1, 3}));
    // Sorting again must change nothing: with the ties 4 7, 2 5 and 1 3 already in place, a sort
    // that is not stable could still reorder them.
    list.Sort(byKey);
    EXPECT_EQ(Ids(list), (Ids_t{4, 7, 2, 5, 6, 1, 3}));
}

TEST(CWvList, TheOrderCountStaysForAdditionsAtTheTailAndDestroyingRemovals) {
    // Every change moves the change count; only those that may put an item
    // before one that was there, or take one out alive, move the order count.
    struct Case {
        const char* what;
        std::function<void(ListOf&)> change;
        bool reorders;
    };
    // Each change runs on a fresh 1 2 3 4. InsertAfter appears twice because its effect depends on
    // the reference: behind the tail it is a plain addition, behind l[1] it puts an item before 3
    // and 4.
    const Case cases[] = {
        {"added", [](ListOf& l) { l.list.Add(new Item(9)); }, false},
        {"inserted after the tail", [](ListOf& l) { l.list.InsertAfter(l[3], new Item(9)); }, false},
        {"deleted", [](ListOf& l) { l.list.Delete(l[1]); }, false},
        {"deleted by id", [](ListOf& l) { l.list.DeleteById(3); }, false},
        {"head deleted", [](ListOf& l) { l.list.DeleteHead(); }, false},
        {"tail deleted", [](ListOf& l) { l.list.DeleteTail(); }, false},
        {"all removed", [](ListOf& l) { l.list.RemoveAll(); }, false},
        {"added at the head", [](ListOf& l) { l.list.AddHead(new Item(9)); }, true},
        {"inserted before", [](ListOf& l) { l.list.InsertBefore(l[2], new Item(9)); }, true},
        {"inserted after", [](ListOf& l) { l.list.InsertAfter(l[1], new Item(9)); }, true},
        {"moved to the tail", [](ListOf& l) { l.list.MoveToTail(l[0]); }, true},
        {"moved to the head", [](ListOf& l) { l.list.MoveToHead(l[2]); }, true},
        {"moved after", [](ListOf& l) { l.list.MoveAfter(l[0], l[2]); }, true},
        {"swapped", [](ListOf& l) { l.list.Swap(l[0], l[3]); }, true},
        {"reversed", [](ListOf& l) { l.list.Reverse(); }, true},
        {"rotated", [](ListOf& l) { l.list.RotateHeadToTail(); }, true},
        {"run moved", [](ListOf& l) { l.list.MoveRunAfter(l[2], l[0]); }, true},
        {"sorted", [](ListOf& l) { l.list.Sort([](CWvObject* a, CWvObject* b) { return a->m_id < b->m_id ? 1 : 0; }); },
         true},
        {"detached", [](ListOf& l) { l.list.DetachAll(); }, true},
    };
    for (const Case& c : cases) {
        ListOf l{1, 2, 3, 4};
        std::vector<Item*> detached(l.items.begin(), l.items.end());
        // Both counts are read after the list is built, as the additions move them too. Only a
        // difference is tested, not the size of the step.
        const uint64_t changes = l.list.GetChangeCount(), order = l.list.GetOrderChangeCount();
        c.change(l);
        EXPECT_NE(l.list.GetChangeCount(), changes) << c.what;
        EXPECT_EQ(l.list.GetOrderChangeCount() != order, c.reorders) << c.what;
        // After DetachAll the list no longer reaches its items, so the test deletes them from the
        // copy taken beforehand. This must happen inside the loop, while the counter in l still
        // exists.
        if (std::string(c.what) == "detached")
            for (Item* item : detached) delete item;
    }
}

struct Rec : CSimNode {
    int value;
};

TEST(CSimList, AddAndRelease) {
    CSimList list;
    Rec* a = list.AddNew<Rec>();
    a->value = 4;
    Rec* b = list.AddNew<Rec>();
    EXPECT_EQ(list.GetHead(), a);
    EXPECT_EQ(list.GetTail(), b);
    EXPECT_EQ(list.GetCurrent(), b);
    EXPECT_EQ(a->next, b);
    // Rec gives value no initializer and the test never sets it for b, so the zero has to come
    // from AddNew.
    EXPECT_EQ(b->value, 0);
    list.RemoveAll();
    EXPECT_EQ(list.GetHead(), nullptr);
}

}  // namespace
