#include <gtest/gtest.h>

#include <memory>

#include "CivilTestSupport.h"
#include "database/entity/DrDbEntity.h"
#include "entities/civil/CivilEntities.h"

namespace {

TEST(CivilEntitiesTest, BlockReaderMakesEveryClassByItsTypeCode) {
    RegisterCivilEntities();
    DrDrawing drawing;
    DrDbBlock block(&drawing, kBlockModel);
    for (int16_t type : {int16_t(kEntRoadPlan), int16_t(kEntFace3D), int16_t(kEntPointsArray)}) {
        DrEntityCreator create = FindEntityClass(type);
        ASSERT_NE(create, nullptr) << type;
        std::unique_ptr<DrDbEntity> e(create(&block));
        EXPECT_EQ(e->GetType(), type);
    }
}

}  // namespace
