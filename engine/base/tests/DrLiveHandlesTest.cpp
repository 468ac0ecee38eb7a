#include <gtest/gtest.h>

#include <memory>

#include "base/CWvObject.h"
#include "base/DrLiveHandles.h"

namespace {

TEST(DrLiveHandles, ObjectsAreLiveFromConstructionToDestruction) {
    auto object = std::make_unique<CWvObject>(0, 3, 15349);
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

}  // namespace
