// The program's owning list of objects: what it removes it deletes, and an
// object it does not hold is left alone.
#include <gtest/gtest.h>

#include <cstdint>

#include "tools/CWvList.h"

namespace {

struct Counted : CWvObject {
    explicit Counted(uint64_t id, int& deleted) : CWvObject(id, 0, 0), deleted_(deleted) {}
    ~Counted() override { ++deleted_; }
    int& deleted_;
};

}  // namespace

TEST(OwningList, DeletesWhatItRemoves) {
    int deleted = 0;
    {
        CWvList list;
        CWvObject* a = list.Add(new Counted(1, deleted));
        CWvObject* b = list.Add(new Counted(2, deleted));
        list.Add(new Counted(2, deleted));
        EXPECT_EQ(list.GetCount(), 3);
        EXPECT_EQ(list.FindById(2), b);
        EXPECT_EQ(list.GetCurrent(), list.GetTail());
        EXPECT_TRUE(list.Delete(b));
        EXPECT_EQ(deleted, 1);
        EXPECT_FALSE(list.Contains(b));
        EXPECT_EQ(a->m_next, list.GetTail());
        EXPECT_EQ(list.GetTail()->m_prev, a);
        Counted stranger(9, deleted);
        EXPECT_FALSE(list.Delete(&stranger));
        EXPECT_EQ(deleted, 1);
    }
    EXPECT_EQ(deleted, 4);  // the two left, and the stranger itself
}
