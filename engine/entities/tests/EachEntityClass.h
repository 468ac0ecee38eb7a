// One entity of every registered class, each in a drawing of its own (a
// viewport on a layout, the others in model space), handed to `use` with
// its type code.
#pragma once

#include <cstdint>
#include <functional>

#include <gtest/gtest.h>

#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/entity/DrEntPropIds.h"
#include "database/tables/DrDbBlockTable.h"
#include "entities/EntityClasses.h"

inline void ForEachEntityClass(const std::function<void(int16_t type, DrDbEntity& entity)>& use) {
    for (int16_t type = 100; type < 1100; ++type) {
        DrEntityCreator make = FindEntityClass(type);
        if (!make) continue;
        DrDrawing d;
        d.Reset();
        DrDbBlock* block = type == kEntViewport ? d.GetBlockTable()->AddLayout(u"Sheet") : d.GetModelSpace();
        ASSERT_NE(block, nullptr) << type;
        DrDbEntity* e = block->AddEntity(make(block));
        ASSERT_NE(e, nullptr) << type;
        use(type, *e);
    }
}
