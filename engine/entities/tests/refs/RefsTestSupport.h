// A drawing with tables, blocks kept in its block table, a stroke-font text
// style, and helpers that build lines and references for the reference
// entity tests.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "../../../database/tests/DatabaseTestSupport.h"
#include "../basic/BasicTestSupport.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/styles/DrDbTextStyleTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/tables/DrTableType.h"
#include "entities/basic/DrDbLine.h"
#include "entities/fonts/CWvStyleFont.h"
#include "entities/fonts/DrFontCatalogue.h"
#include "entities/refs/DrAttrib.h"
#include "entities/refs/DrDbAttdef.h"
#include "entities/refs/DrDbBlockRef.h"
#include "entities/refs/RefKit.h"

class RefsDrawing : public DrDrawing {
public:
    RefsDrawing() {
        tables[kTableTextStyle] = std::make_unique<DrDbTextStyleTable>(this);
    }
    uint64_t NewId() override { return ++nextId; }
    void CountRecordUses() override {}
    const DrDrawingSettings& GetSettings() const override { return settings; }
    bool GetCurrentLayerColor(int32_t&) const override { return false; }
    DrDbSymbolTable* GetTable(int32_t type) override {
        auto& t = tables[type];
        if (!t) t = std::make_unique<DrDbSymbolTable>(this, type);
        return t.get();
    }

    DrDbBlock* AddBlock(const char16_t* name, uint8_t kind = kBlockOrdinary) {
        auto* b = new DrDbBlock(this, kind);
        b->SetId(NewId());
        b->SetName(name);
        GetTable(kTableBlock)->Add(b);
        return b;
    }
    DrDbTextStyle* AddStyle(const char16_t* name) {
        auto* s = new DrDbTextStyle(this);
        s->SetId(NewId());
        s->SetName(name);
        s->UpdateFont();
        GetTable(kTableTextStyle)->Add(s);
        return s;
    }

    uint64_t nextId = 0;
    DrDrawingSettings settings;
    std::map<int32_t, std::unique_ptr<DrDbSymbolTable>> tables;
};

// Intersections of line pairs for the snap tests.
class LinePairIntersector : public DrEntityIntersector {
public:
    int Intersect(const DrDbEntity& a, const DrDbEntity& b, int) override;
};

class RefsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        DrFontCatalogue::Get().Init();
        ASSERT_TRUE(LoadBuiltInFonts());
        BuildFontCatalogue();
        RegisterStyleFontLink();
        model = drawing.AddBlock(u"*Model_Space", kBlockModel);
        style = drawing.AddStyle(u"Standard");
        SetEntityIntersector(&intersector);
    }
    void TearDown() override {
        SetEntityIntersector(nullptr);
        drawing.tables.clear();
        SetFontServices(DrFontServices());
        DrFontCatalogue::Get().Init();
    }

    DrDbLine* AddLine(DrDbBlock* block, double x1, double y1, double x2, double y2) {
        auto* line = static_cast<DrDbLine*>(block->AddEntity(new DrDbLine(block, 0)));
        line->SetSegment(CGeLine{x1, y1, x2, y2});
        line->Regen();
        return line;
    }
    DrDbAttdef* AddAttdef(DrDbBlock* block, const char16_t* tag, const char16_t* value, CGePoint at = {}) {
        auto* def = static_cast<DrDbAttdef*>(block->AddEntity(new DrDbAttdef(block, 0)));
        def->TakeStyleDefaults(style);
        def->SetTag(tag);
        def->SetValue(value);
        def->SetPosition(at);
        def->Regen();
        return def;
    }
    DrDbBlockRef* AddRef(DrDbBlock* holder, DrDbBlock* block, CGePoint at = {}) {
        auto* ref = static_cast<DrDbBlockRef*>(holder->AddEntity(new DrDbBlockRef(holder, 0)));
        ref->SetRefBlock(block);
        ref->SetInsPoint(at, true);
        return ref;
    }
    // Settles the definitions, then the references that show them.
    static void Settle(std::initializer_list<DrDbBlock*> blocks) {
        for (int pass = 0; pass < 3; ++pass) {
            for (DrDbBlock* b : blocks) b->Regen();
        }
    }

    RefsDrawing drawing;
    DrDbBlock* model = nullptr;
    DrDbTextStyle* style = nullptr;
    LinePairIntersector intersector;
};
