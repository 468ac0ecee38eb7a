// Fixture of the hatch and dimension tests: a drawing with real block,
// dimension-style and text-style tables, its model space, a spy on the
// change reports and the record builders of the entity tests.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "entities/tests/EntitiesFixture.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/styles/DrDbDimStyle.h"
#include "database/styles/DrDbDimStyleTable.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/styles/DrDbTextStyleTable.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/props/DrPropSlots.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrUndoList.h"
#include "database/tests/EntityTestSupport.h"
#include "entities/tests/curves/CurveTestSupport.h"

class HatchDrawing : public FakeDrawing {
public:
    HatchDrawing() {
        blocks = std::make_unique<DrDbBlockTable>(this);
        dimStyles = std::make_unique<DrDbDimStyleTable>(this);
        textStyles = std::make_unique<DrDbTextStyleTable>(this);
    }
    ~HatchDrawing() override {
        blocks.reset();
        plain.clear();
    }
    DrDbSymbolTable* GetTable(int32_t type) override {
        switch (type) {
            case kTableBlock: return blocks.get();
            case kTableDimStyle: return dimStyles.get();
            case kTableTextStyle: return textStyles.get();
            default: {
                auto& t = plain[type];
                if (!t) t = std::make_unique<DrDbSymbolTable>(this, type);
                return t.get();
            }
        }
    }
    DrDbTableRecord* ImportRecord(const DrDbTableRecord* source) override {
        DrDbSymbolTable* table = GetTable(source->GetTableType());
        if (DrDbTableRecord* same = table->FindByName(source->GetName())) return same;
        if (source->GetTableType() == kTableTextStyle)
            return textStyles->ImportStyle(*static_cast<const DrDbTextStyle*>(source));
        return nullptr;
    }
    DrUndoList* GetUndoList() override { return &undo; }

    std::unique_ptr<DrDbBlockTable> blocks;
    std::unique_ptr<DrDbDimStyleTable> dimStyles;
    std::unique_ptr<DrDbTextStyleTable> textStyles;
    std::map<int32_t, std::unique_ptr<DrDbSymbolTable>> plain;
    DrUndoList undo;
};

class HatchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PropSlots().Clear();
    }
    void TearDown() override {
        PropSlots().Clear();
    }
    template <class E>
    std::vector<uint8_t> RecordBytes(E& e) {
        return WriteToMemory([&](CWvStream& s) { e.WriteToStream(s); });
    }

    HatchDrawing drawing;
    DrDbBlock& block = *drawing.blocks->CreateModelSpace();
    RecordingReporter reporter;
};
