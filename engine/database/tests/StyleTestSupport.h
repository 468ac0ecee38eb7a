// A fake drawing that holds symbol tables, for the tests of the style
// records and tables that look up their neighbours through the drawing.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "DatabaseTestSupport.h"
#include "base/ObjectId.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/props/DrPropSlots.h"
#include "database/tables/RecordCompare.h"

class TableDrawing : public FakeDrawing {
public:
    DrDbSymbolTable* GetTable(int32_t type) override {
        auto it = tables.find(type);
        return it == tables.end() ? nullptr : it->second;
    }
    void RaiseMaxIdRead(uint64_t id) override { idsRead.push_back(id); }
    DrDbTableRecord* ImportRecord(const DrDbTableRecord* source) override {
        ++importCalls;
        DrDbSymbolTable* table = GetTable(source->GetTableType());
        if (!table) return nullptr;
        if (DrDbTableRecord* same = table->FindByName(source->GetName())) return same;
        return AddRecord(source->GetTableType(), source->GetName());
    }

    // Owns a plain table of the type (for tables this test does not build).
    DrDbSymbolTable& PlainTable(int32_t type) {
        auto& owned = ownedTables[type];
        if (!owned) {
            owned = std::make_unique<DrDbSymbolTable>(this, type);
            tables[type] = owned.get();
        }
        return *owned;
    }
    // A record of the smallest kind, with the next id, in the plain table.
    TestRecord* AddRecord(int32_t type, const char16_t* name) {
        auto* record = new TestRecord(this, type);
        record->SetId(NewId());
        record->SetName(name);
        PlainTable(type).Add(record);
        return record;
    }

    std::map<int32_t, DrDbSymbolTable*> tables;
    std::map<int32_t, std::unique_ptr<DrDbSymbolTable>> ownedTables;
    std::vector<uint64_t> idsRead;
    int importCalls = 0;
};

// Bytes written by one call, sized by a counting pass first.
template <class Record>
std::vector<uint8_t> RecordBytes(Record& record) {
    return WriteToMemory([&](CWvStream& s) { record.WriteToStream(s); });
}
template <class Record>
std::vector<uint8_t> BaseBytes(const Record& record) {
    return WriteToMemory([&](CWvStream& s) { record.WriteBase(s); });
}

// Clears the engine-wide value slots around each test.
class SlotsFixture : public ::testing::Test {
protected:
    void SetUp() override { PropSlots().Clear(); }
    void TearDown() override { PropSlots().Clear(); }
};
