// A drawing with real layer, linetype, text-style, filling and block tables
// for the tests of those tables, counting layer events.
#pragma once

#include <memory>
#include <vector>

#include "EntityTestSupport.h"
#include "database/styles/DrDbFillingTable.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/styles/DrDbLinetypeTable.h"
#include "database/styles/DrDbTextStyleTable.h"

class StyleDrawing : public FakeDrawing {
public:
    StyleDrawing() : layers(this), linetypes(this), styles(this), fillings(this), blocks(this, kTableBlock) {}

    DrDbSymbolTable* GetTable(int32_t type) override {
        switch (type) {
            case kTableLayer: return &layers;
            case kTableLinetype: return &linetypes;
            case kTableTextStyle: return &styles;
            case kTableFilling: return &fillings;
            case kTableBlock: return &blocks;
            default: return nullptr;
        }
    }
    void RaiseMaxIdRead(uint64_t id) override {
        if (id > maxIdRead) maxIdRead = id;
    }
    void OnLayerEvent(int32_t propId) override { layerEvents.push_back(propId); }
    bool IsLoadingFile() const override { return loading; }

    DrDbBlock* AddBlock() {
        auto* b = new DrDbBlock(this, kBlockOrdinary);
        b->SetId(NewId());
        blocks.Add(b);
        return b;
    }

    DrDbLayerTable layers;
    DrDbLinetypeTable linetypes;
    DrDbTextStyleTable styles;
    DrDbFillingTable fillings;
    DrDbSymbolTable blocks;
    std::vector<int32_t> layerEvents;
    uint64_t maxIdRead = 0;
    bool loading = false;
};
