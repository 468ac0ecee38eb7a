// A drawing with tables and a model-space block for the basic entity tests,
// and a spy on the change reports of entities.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/DrDbBlock.h"
#include "database/DrDbDimStyle.h"
#include "database/DrDbSymbolTable.h"
#include "database/DrDrawing.h"
#include "database/DrDrawingSettings.h"
#include "database/DrTableType.h"
#include "entities/basic/DrEntChange.h"

class BasicDrawing : public DrDrawing {
public:
    uint64_t NewId() override { return ++nextId; }
    void CountRecordUses() override {}
    const DrDrawingSettings& GetSettings() const override { return settings; }
    bool GetCurrentLayerColor(int32_t&) const override { return false; }
    DrDbSymbolTable* GetTable(int32_t type) override {
        auto& t = tables[type];
        if (!t) t = std::make_unique<DrDbSymbolTable>(this, type);
        return t.get();
    }
    bool IsReadOnly() const override { return readOnly; }

    DrDbDimStyle* AddDimStyle(const char16_t* name) {
        auto* s = new DrDbDimStyle(this);
        s->SetId(NewId());
        s->SetName(name);
        GetTable(4)->Add(s);
        return s;
    }

    uint64_t nextId = 0;
    bool readOnly = false;
    DrDrawingSettings settings;
    std::map<int32_t, std::unique_ptr<DrDbSymbolTable>> tables;
};

// Records every change report while it lives.
class ChangeSpy : public DrEntChangeSink {
public:
    struct Report {
        int id;
        double oldValue;
        double newValue;
        int index;
    };
    ChangeSpy() { m_previous = SetEntChangeSink(this); }
    ~ChangeSpy() override { SetEntChangeSink(m_previous); }

    void PropChangedDouble(DrDbEntity&, int id, double o, double n, int index) override {
        reports.push_back({id, o, n, index});
    }
    void PropChangedInt(DrDbEntity&, int id, int64_t o, int64_t n) override {
        reports.push_back({id, double(o), double(n), 0});
    }
    void PropChangedBool(DrDbEntity&, int id, bool o, bool n) override {
        reports.push_back({id, o ? 1.0 : 0.0, n ? 1.0 : 0.0, 0});
    }
    void PropChangedRef(DrDbEntity&, int id, uint64_t o, uint64_t n) override {
        reports.push_back({id, double(o), double(n), 0});
    }
    void EntityAdded(DrDbEntity&) override { ++added; }

    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const Report& r : reports) ids.push_back(r.id);
        return ids;
    }

    std::vector<Report> reports;
    int added = 0;

private:
    DrEntChangeSink* m_previous = nullptr;
};

// A drawing with a model-space block.
struct BasicFixture : public ::testing::Test {
    BasicDrawing drawing;
    DrDbBlock block{&drawing, kBlockModel};
};
