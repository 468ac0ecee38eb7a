// A drawing with real layer and point style tables, an undo history and a
// model-space block, for the block operations.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/styles/DrDbLinetypeTable.h"
#include "database/styles/DrDbPntStyleTable.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrUndoList.h"

class OpsDrawing : public DrDrawing {
public:
    OpsDrawing() : linetypes(this), layers(this), pointStyles(this) {
        linetypes.CreateStandard();
        layers.SetCurrent(layers.CreateStandardLayer());
        pointStyles.CreateStandard();
    }
    uint64_t NewId() override { return ++nextId; }
    void CountRecordUses() override {}
    const DrDrawingSettings& GetSettings() const override { return settings; }
    bool GetCurrentLayerColor(int32_t&) const override { return false; }
    DrDbSymbolTable* GetTable(int32_t type) override {
        if (type == kTableLayer) return &layers;
        if (type == kTableLinetype) return &linetypes;
        if (type == kTablePntStyle) return &pointStyles;
        auto& t = others[type];
        if (!t) t = std::make_unique<DrDbSymbolTable>(this, type);
        return t.get();
    }
    DrUndoList* GetUndoList() override { return &undo; }
    void MarkModified() override { modified = true; }
    // New entities keep the entity's own fill colour, so stamping records nothing.
    int32_t GetCurrentFillColor() const override { return int32_t(0x80000000u); }

    uint64_t nextId = 0;
    bool modified = false;
    DrDrawingSettings settings;
    DrUndoList undo;
    DrDbLinetypeTable linetypes;
    DrDbLayerTable layers;
    DrDbPntStyleTable pointStyles;
    std::map<int32_t, std::unique_ptr<DrDbSymbolTable>> others;
};

class OpsFixture : public ::testing::Test {
protected:
    void SetUp() override { block = std::make_unique<DrDbBlock>(&drawing, kBlockModel); }
    void TearDown() override { block.reset(); }

    template <class T>
    std::vector<T*> EntitiesOf() {
        std::vector<T*> out;
        for (DrDbEntity* e = block->GetFirstEntity(); e; e = e->Next())
            if (auto* t = dynamic_cast<T*>(e)) out.push_back(t);
        return out;
    }

    OpsDrawing drawing;
    std::unique_ptr<DrDbBlock> block;
};
