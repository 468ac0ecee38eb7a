#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "base/CWvList.h"
#include "base/CWvObjectRun.h"
#include "base/DrLiveHandles.h"
#include "base/DrLiveHandleWalk.h"
#include "base/DrObjectPool.h"

namespace {

// An item whose destructor does nothing of its own, and one whose destructor
// counts: a run destroys the first by its live marks alone, the second
// object by object.
class Plain final : public CWvObject {
public:
    explicit Plain(int v) : CWvObject(uint64_t(v), 3, 15349), value(v) {}
    Plain(PoolMarked key, int v) noexcept : CWvObject(key, uint64_t(v), 3, 15349), value(v) {}
    int value;
};

int g_destroyed = 0;
class Counted final : public CWvObject {
public:
    explicit Counted(int v) : CWvObject(uint64_t(v), 3, 15349), value(v) {}
    Counted(PoolMarked key, int v) noexcept : CWvObject(key, uint64_t(v), 3, 15349), value(v) {}
    ~Counted() override { ++g_destroyed; }
    int value;
};

}  // namespace

template <>
inline constexpr bool kPlainObjectRun<Plain> = true;

namespace {

template <class T>
class ObjectRun : public testing::Test {};
using RunClasses = testing::Types<Plain, Counted>;
TYPED_TEST_SUITE(ObjectRun, RunClasses);

// Objects of a run are the objects new makes: pooled, live handles in every
// count and walk, listed and deleted one by one like any; those that lie side
// by side go together, their slots given back.
TYPED_TEST(ObjectRun, MadeAndDestroyedAsObjectsOfNew) {
    using T = TypeParam;
    constexpr bool kCounts = std::is_same_v<T, Counted>;
    DrObjectPool& pool = DrObjectPool::Objects();
    const size_t handles = DrLiveHandles::Count();
    const size_t slabs = pool.SlabsInUse();
    g_destroyed = 0;
    constexpr int kCount = 5000;  // some slabs' worth
    std::vector<T*> made;
    std::vector<int> listed;
    CWvList list;
    {
        CWvObjectRun<T> run;
        for (int i = 0; i < kCount; ++i) {
            made.push_back(run.Make(i));
            list.Add(made.back());
            if (i != 10) listed.push_back(i);
            // Now and then one made with new: of the same slots, between.
            if (i % 1000 == 999) {
                list.Add(new T(-i));
                listed.push_back(-i);
            }
        }
    }
    // The slots the run took and did not use went back.
    EXPECT_EQ(DrLiveHandles::Count(), handles + kCount + kCount / 1000);
    const std::vector<const void*> walked = CollectLiveHandles(DrLiveKind::ClassObject);
    for (int i = 0; i < kCount; ++i) {
        T* p = made[size_t(i)];
        ASSERT_EQ(p->value, i);
        ASSERT_TRUE(p->SameId(uint64_t(i)));
        ASSERT_TRUE(pool.Owns(p));
        ASSERT_TRUE(pool.IsLive(p));
        ASSERT_TRUE(DrLiveHandles::Contains(p, DrLiveKind::ClassObject));
        ASSERT_TRUE(std::find(walked.begin(), walked.end(), p) != walked.end());
    }
    EXPECT_TRUE(CWvObjectRun<T>::Follows(made[0], made[1]));
    // One deleted through the list out of the middle of a run.
    const void* gone = made[10];
    EXPECT_TRUE(list.Delete(made[10]));
    EXPECT_FALSE(DrLiveHandles::Contains(gone, DrLiveKind::ClassObject));
    EXPECT_EQ(g_destroyed, kCounts ? 1 : 0);
    // The rest from the head in runs of objects side by side in the list.
    std::vector<int> order;
    size_t runs = 0;
    while (T* first = static_cast<T*>(list.GetHead())) {
        size_t n = 0;
        for (T* p = first; p;) {
            order.push_back(p->value);
            list.DetachHead();
            ++n;
            T* next = static_cast<T*>(list.GetHead());
            p = next && CWvObjectRun<T>::Follows(p, next) ? next : nullptr;
        }
        CWvObjectRun<T>::DestroyRun(first, n);
        ++runs;
    }
    EXPECT_EQ(order, listed);
    EXPECT_GT(runs, 5u);
    EXPECT_LT(runs, 40u);
    EXPECT_EQ(g_destroyed, kCounts ? int(order.size()) + 1 : 0);
    EXPECT_EQ(DrLiveHandles::Count(), handles);
    for (T* p : made) ASSERT_FALSE(pool.IsLive(p));
    EXPECT_LE(pool.SlabsInUse(), slabs + 1);
}

TYPED_TEST(ObjectRun, ASlotOfADestroyedRunIsPoisoned) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "needs the address sanitizer";
#else
    using T = TypeParam;
    EXPECT_DEATH(
        {
            T* first = nullptr;
            {
                CWvObjectRun<T> run;
                first = run.Make(1);
                run.Make(2);
                run.Make(3);
            }
            CWvObjectRun<T>::DestroyRun(first, 3);
            volatile int v = reinterpret_cast<T*>(reinterpret_cast<char*>(first) + CWvObjectRun<T>::Stride())->value;
            (void)v;
        },
        "use-after-poison");
#endif
}

}  // namespace
