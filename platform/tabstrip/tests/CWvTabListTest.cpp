// The strip's list of tabs: what it takes it owns and deletes once, what it
// does not hold it neither walks from nor deletes.
#include <gtest/gtest.h>

#include <vector>

#include "tabstrip/CWvTabList.h"

namespace {

struct CountedTab : CWvBaseTab {
    CountedTab(uint64_t key, int& deleted) : CWvBaseTab(key, u"t", nullptr, nullptr), deleted_(deleted) {}
    ~CountedTab() override { ++deleted_; }
    // A reference, so the counter must outlive each tab: both tests declare it before the list,
    // whose destructor may still delete tabs.
    int& deleted_;
};

std::vector<uint64_t> Keys(const CWvTabList& list) {
    std::vector<uint64_t> keys;
    for (const CWvBaseTab* tab : list) keys.push_back(tab->m_id);
    return keys;
}

}  // namespace

TEST(TabList, WalksInOrderAndFindsTheFirstTabOfAKey) {
    int deleted = 0;
    CWvTabList list;
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    CWvBaseTab* a = list.Add(new CountedTab(1, deleted));
    CWvBaseTab* b = list.Add(new CountedTab(2, deleted));
    // Repeats key 2 on purpose: the list keeps both tabs, and Find(2) below has to return the
    // earlier one, b.
    CWvBaseTab* c = list.Add(new CountedTab(2, deleted));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(Keys(list), (std::vector<uint64_t>{1, 2, 2}));
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.First(), a);
    EXPECT_EQ(list.Last(), c);
    EXPECT_EQ(list.Next(a), b);
    EXPECT_EQ(list.Prev(b), a);
    EXPECT_EQ(list.Next(c), nullptr);
    EXPECT_EQ(list.Prev(a), nullptr);
    EXPECT_EQ(list.At(-1), nullptr);
    EXPECT_EQ(list.At(3), nullptr);
    EXPECT_EQ(list.Find(2), b);
    EXPECT_EQ(list.Find(9), nullptr);

    // Shares key 1 with a, so a lookup that compared keys would give index 0; -1 shows that tabs
    // are matched by address.
    CWvBaseTab stranger(1, u"s", nullptr, nullptr);
    EXPECT_EQ(list.IndexOf(&stranger), -1);
    EXPECT_EQ(list.Next(&stranger), nullptr);
    EXPECT_EQ(list.Prev(&stranger), nullptr);
    EXPECT_EQ(list.Next(nullptr), nullptr);
}

TEST(TabList, DeletesWhatItTakesOutAndTakesATabOnce) {
    int deleted = 0;
    {
        CWvTabList list;
        CWvBaseTab* a = list.Add(new CountedTab(1, deleted));
        CWvBaseTab* b = list.Add(new CountedTab(2, deleted));
        list.Add(new CountedTab(3, deleted));
        EXPECT_EQ(list.Add(nullptr), nullptr);
        EXPECT_EQ(list.Add(b), nullptr);  // held already: not taken twice
        EXPECT_EQ(list.Count(), 3);

        // Deletes the tab at once, so b dangles from here on and only a may still be passed to the
        // list.
        EXPECT_TRUE(list.Remove(b));
        EXPECT_EQ(deleted, 1);
        EXPECT_EQ(Keys(list), (std::vector<uint64_t>{1, 3}));
        EXPECT_EQ(list.Next(a), list.Last());
        // Lives on the stack, so the list must refuse it without deleting it; the count stays at
        // 1.
        CountedTab stranger(7, deleted);
        EXPECT_FALSE(list.Remove(&stranger));
        EXPECT_EQ(deleted, 1);

        list.RemoveAll();
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(deleted, 3);
        // Left in the list on purpose, so that the end of the block tests the list's destructor: 3
        // deleted so far, plus the stranger, plus this tab, makes 5.
        list.Add(new CountedTab(4, deleted));
    }
    EXPECT_EQ(deleted, 5);  // the tab left with the list, and the stranger itself
}
