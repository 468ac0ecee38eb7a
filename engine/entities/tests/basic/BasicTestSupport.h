// A drawing with tables and a model-space block for the basic entity tests,
// and a spy on the change reports of entities.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbDimStyle.h"
#include "database/entity/DrDbEntity.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrUndoList.h"
#include "database/tests/DatabaseTestSupport.h"
#include "database/tests/ReportRecorder.h"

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
    DrUndoList* GetUndoList() override { return &undo; }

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
    // Declared last: destroyed first, after the blocks of a test are gone.
    DrUndoList undo;
};

// Records every change report while it lives.
class ChangeSpy : public ReportRecorder {
public:
    struct Report {
        int id;
        double oldValue;
        double newValue;
        int index;
    };

    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const Report& r : reports) ids.push_back(r.id);
        return ids;
    }

    std::vector<Report> reports;
    int added = 0;

protected:
    void Heard(const DrEntReported& r) override {
        if (r.kind == 'a') ++added;
        else if (r.kind != 't') reports.push_back({r.id, r.oldValue, r.newValue, r.index});
    }
};

// A drawing with a model-space block.
struct BasicFixture : public ::testing::Test {
    // Writes the entity and returns the bytes after its common record.
    template <class E>
    std::vector<uint8_t> ClassBytes(E& e) {
        auto all = WriteToMemory([&](CWvStream& s) { e.WriteToStream(s); });
        auto base = WriteToMemory([&](CWvStream& s) { e.WriteBase(s); });
        return std::vector<uint8_t>(all.begin() + std::ptrdiff_t(base.size()), all.end());
    }
    // A common record as a reader of the version expects it, with the
    // given common elevation where the version carries one.
    static Bytes BaseRecord(int32_t version, double elevation = 0.0) {
        Bytes b;
        b.U64(5).U64(0).U64(0).I32(1).Le(0x3F800000, 4);
        if (version < 41) b.I16(0); else b.I32(0);
        b.I16(-1);
        if (version >= 54) b.F64(elevation);
        if (version >= 104) b.I16(-1);
        if (version >= 106) b.U64(0).I32(1).U8(255);
        if (version >= 63 && version <= 99) b.U8(0);
        b.I32(0);
        if (version >= 41 && version <= 53) b.F64(0).F64(0).F64(0);
        if (version >= 100) b.I32(kEntityEndMarker);
        return b;
    }
    template <class E>
    bool ReadBytes(E& e, Bytes& b, int32_t version) {
        CWvStream s;
        OpenForReading(s, b.v, version);
        return e.ReadFromStream(s);
    }
    CDispBuffer& Buffer() {
        if (!buffer) {
            buffer = std::make_unique<CDispBuffer>();
            buffer->Alloc(64000, 100);
        }
        buffer->Reset();
        buffer->m_chain = nullptr;
        return *buffer;
    }
    static std::vector<CGePoint> Part(const CDispBuffer& b, int64_t part) {
        int64_t first = 0;
        for (int64_t i = 0; i < part; ++i) first += int64_t(b.m_partSizes[i]);
        return std::vector<CGePoint>(b.m_points.get() + first,
                                     b.m_points.get() + first + int64_t(b.m_partSizes[part]));
    }

    BasicDrawing drawing;
    DrDbBlock block{&drawing, kBlockModel};
    ChangeSpy spy;
    std::unique_ptr<CDispBuffer> buffer;
};
