// A drawing whose block table holds a model space and a paper layout, with
// layers and linetypes, for the viewport and camera tests.
#pragma once

#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbLayer.h"
#include "database/styles/DrDbLinetype.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrUndoList.h"
#include "entities/tests/basic/BasicTestSupport.h"
#include "entities/viewport/DrDbViewport.h"
#include "entities/viewport/DrVportCmd.h"

class VportDrawing : public DrDrawing {
public:
    VportDrawing() {
        model = AddBlock(kBlockModel);
        layout = AddBlock(kBlockLayout);
    }
    uint64_t NewId() override { return ++nextId; }
    void CountRecordUses() override {}
    const DrDrawingSettings& GetSettings() const override { return settings; }
    bool GetCurrentLayerColor(int32_t&) const override { return false; }
    DrUndoList* GetUndoList() override { return &undo; }
    DrDbSymbolTable* GetTable(int32_t type) override {
        auto& t = tables[type];
        if (!t) t = std::make_unique<DrDbSymbolTable>(this, type);
        return t.get();
    }

    DrDbBlock* AddBlock(uint8_t kind) {
        auto* b = new DrDbBlock(this, kind);
        b->SetId(NewId());
        GetTable(kTableBlock)->Add(b);
        return b;
    }
    DrDbLayer* AddLayer(const char16_t* name, int32_t color) {
        auto* l = new DrDbLayer(this, color, nullptr, 25);
        l->SetId(NewId());
        l->SetName(name);
        GetTable(kTableLayer)->Add(l);
        return l;
    }
    DrDbLinetype* AddLinetype(const char16_t* name) {
        auto* l = new DrDbLinetype(this);
        l->SetId(NewId());
        l->SetName(name);
        GetTable(kTableLinetype)->Add(l);
        return l;
    }

    uint64_t nextId = 0;
    DrDrawingSettings settings;
    // Declared before the tables: the entities that go tell it.
    DrUndoList undo;
    std::map<int32_t, std::unique_ptr<DrDbSymbolTable>> tables;
    DrDbBlock* model = nullptr;
    DrDbBlock* layout = nullptr;
};

struct VportFixture : public ::testing::Test {
    void TearDown() override { EndLayerRedirect(); }

    // A viewport in the layout with the paper rectangle and view given.
    DrDbViewport* AddViewport(double l, double b, double r, double t, CGePoint centre = {}, double scale = 1.0,
                              double angle = 0.0) {
        auto* v = static_cast<DrDbViewport*>(drawing.layout->AddEntity(DrDbViewport::Create(drawing.layout)));
        v->SetRect({l, b}, {r, t});
        v->SetView(centre, scale, angle);
        v->Regen();
        return v;
    }
    template <class E>
    std::vector<uint8_t> ClassBytes(E& e) {
        auto all = WriteToMemory([&](CWvStream& s) { e.WriteToStream(s); });
        auto base = WriteToMemory([&](CWvStream& s) { e.WriteBase(s); });
        return std::vector<uint8_t>(all.begin() + std::ptrdiff_t(base.size()), all.end());
    }
    template <class E>
    bool ReadBytes(E& e, Bytes& b, int32_t version) {
        CWvStream s;
        OpenForReading(s, b.v, version);
        return e.ReadFromStream(s);
    }

    VportDrawing drawing;
    ChangeSpy spy;
};

inline void ExpectPoint(const CGePoint& p, double x, double y, double tol = 1e-9) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}
