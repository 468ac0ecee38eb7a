// Fixture of the hatch and dimension tests: a drawing with real block,
// dimension-style and text-style tables, its model space, a spy on the
// change reports and the record builders of the entity tests.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
    // A common record as a reader of the version expects it.
    static Bytes BaseRecord(int32_t version) {
        Bytes b;
        b.U64(5).U64(0).U64(0).I32(1).Le(0x3F800000, 4);
        if (version < 41) b.I16(0); else b.I32(0);
        b.I16(-1);
        if (version >= 54) b.F64(0.0);
        if (version >= 104) b.I16(-1);
        if (version >= 106) b.U64(0).I32(1).U8(255);
        if (version >= 63 && version <= 99) b.U8(0);
        b.I32(0);
        if (version >= 41 && version <= 53) b.F64(0).F64(0).F64(0);
        if (version >= 100) b.I32(kEntityEndMarker);
        return b;
    }
    template <class E>
    std::vector<uint8_t> ClassBytes(E& e) {
        auto all = WriteToMemory([&](CWvStream& s) { e.WriteToStream(s); });
        auto base = WriteToMemory([&](CWvStream& s) { e.WriteBase(s); });
        return std::vector<uint8_t>(all.begin() + std::ptrdiff_t(base.size()), all.end());
    }
    template <class E>
    bool ReadBytes(E& e, const std::vector<uint8_t>& bytes, int32_t version) {
        CWvStream s;
        std::vector<uint8_t> copy = bytes;
        OpenForReading(s, copy, version);
        return e.ReadFromStream(s);
    }
    template <class E>
    std::vector<uint8_t> RecordBytes(E& e) {
        return WriteToMemory([&](CWvStream& s) { e.WriteToStream(s); });
    }

    HatchDrawing drawing;
    DrDbBlock& block = *drawing.blocks->CreateModelSpace();
    RecordingReporter reporter;
};
