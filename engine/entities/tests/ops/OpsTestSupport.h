// The entities fixture with the standard linetypes, layer "0" current and the
// standard point styles, and a model-space block of its own, for the block
// operations.
#pragma once

#include <memory>
#include <vector>

#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/props/Color.h"
#include "database/styles/DrDbLinetypeTable.h"
#include "database/styles/DrDbPntStyleTable.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "entities/tests/EntitiesFixture.h"

class OpsFixture : public EntitiesFixture {
protected:
    void SetUp() override {
        drawing.GetLinetypeTable()->CreateStandard();
        layers.SetCurrent(layers.CreateStandardLayer());
        pointStyles.CreateStandard();
        // New entities keep the entity's own fill colour, so stamping records nothing.
        drawing.SetFillColor(kColorByBlock);
        block = std::make_unique<DrDbBlock>(&drawing, kBlockModel);
    }
    void TearDown() override { block.reset(); }

    template <class T>
    std::vector<T*> EntitiesOf() {
        std::vector<T*> out;
        for (DrDbEntity* e = block->GetFirstEntity(); e; e = e->Next())
            if (auto* t = dynamic_cast<T*>(e)) out.push_back(t);
        return out;
    }

    DrDbLayerTable& layers = *drawing.GetLayerTable();
    DrDbPntStyleTable& pointStyles = *drawing.GetPntStyleTable();
    std::unique_ptr<DrDbBlock> block;
};
