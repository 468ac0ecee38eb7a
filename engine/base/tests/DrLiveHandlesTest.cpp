/*
 * Registers addresses under a kind and asks a process-wide table whether that pair is still there.
 * One test goes through the constructor and destructor of an engine object, the others add and
 * remove by hand or through a scoped entry. Counts are compared with a baseline taken first, so
 * entries held elsewhere in the process do not disturb them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/CWvObject.h"
#include "base/DrLiveHandles.h"

namespace {

TEST(DrLiveHandles, ObjectsAreLiveFromConstructionToDestruction) {
    auto object = std::make_unique<CWvObject>(0, 3, 15349);
    // Taken before the reset, as the later lookup asks about an object that no longer exists.
    const void* address = object.get();
    EXPECT_TRUE(DrLiveHandles::Contains(address, DrLiveKind::ClassObject));
    EXPECT_FALSE(DrLiveHandles::Contains(address, DrLiveKind::Drawing));
    object.reset();
    EXPECT_FALSE(DrLiveHandles::Contains(address, DrLiveKind::ClassObject));
    EXPECT_FALSE(DrLiveHandles::Contains(nullptr, DrLiveKind::ClassObject));
}

TEST(DrLiveHandles, KindsOfOneAddressComeAndGoApart) {
    int storage = 0;
    const size_t before = DrLiveHandles::Count();
    {
        DrLiveEntry drawing(&storage, DrLiveKind::Drawing);
        DrLiveHandles::Add(&storage, DrLiveKind::Window);
        // Two kinds at one address raise the count by one: it tells addresses, not pairs of
        // address and kind.
        EXPECT_EQ(DrLiveHandles::Count(), before + 1);
        DrLiveHandles::Remove(&storage, DrLiveKind::Window);
        EXPECT_FALSE(DrLiveHandles::Contains(&storage, DrLiveKind::Window));
        EXPECT_TRUE(DrLiveHandles::Contains(&storage, DrLiveKind::Drawing));
        // Removing a kind the address does not have changes nothing.
        DrLiveHandles::Remove(&storage, DrLiveKind::EventRecord);
        EXPECT_TRUE(DrLiveHandles::Contains(&storage, DrLiveKind::Drawing));
    }
    EXPECT_FALSE(DrLiveHandles::Contains(&storage, DrLiveKind::Drawing));
    EXPECT_EQ(DrLiveHandles::Count(), before);
}

TEST(DrLiveHandles, ManyAddressesSurviveGrowthAndRemovalsAround) {
    // Neighbouring addresses share probe runs; removing every third one
    // shifts runs back, and the rest must all still be found.
    constexpr size_t kCount = 50000;
    std::vector<char> storage(kCount * 8);
    const size_t before = DrLiveHandles::Count();
    for (size_t i = 0; i < kCount; ++i) DrLiveHandles::Add(&storage[i * 8], DrLiveKind::PointBuffer);
    EXPECT_EQ(DrLiveHandles::Count(), before + kCount);
    for (size_t i = 0; i < kCount; i += 3) DrLiveHandles::Remove(&storage[i * 8], DrLiveKind::PointBuffer);
    // Mismatches are summed and checked once, so a broken table gives one failure, not thousands.
    size_t wrong = 0;
    for (size_t i = 0; i < kCount; ++i)
        wrong += DrLiveHandles::Contains(&storage[i * 8], DrLiveKind::PointBuffer) != (i % 3 != 0);
    EXPECT_EQ(wrong, 0u);
    // Addresses in between were never added.
    EXPECT_FALSE(DrLiveHandles::Contains(&storage[5], DrLiveKind::PointBuffer));
    // A third of these went in the first pass; removing them again must not lower the count twice.
    for (size_t i = 0; i < kCount; ++i) DrLiveHandles::Remove(&storage[i * 8], DrLiveKind::PointBuffer);
    EXPECT_EQ(DrLiveHandles::Count(), before);
}

}  // namespace
